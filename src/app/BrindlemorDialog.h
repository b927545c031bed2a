#pragma once

#include <QDialog>

struct ConfigurationFolders;
class QLabel;

// The about box: logo, title with version, the product line and a link to the
// folder that holds the configuration and the log files (two links when the
// logs are kept apart). It has no buttons; the title bar's close button or
// Escape closes it.
//
//   BrindlemorDialog about(folders, this);
//   about.exec();
class BrindlemorDialog : public QDialog
{
    Q_OBJECT
public:
    // The program's name and version, also the main window's title and the
    // version the login page compares with the device's firmware.
    static constexpr const char* kProgramTitle = "My Brindlemor (Local Edition)";
    static constexpr const char* kProgramVersion = "1.01.04.0";

    explicit BrindlemorDialog(const ConfigurationFolders& folders, QWidget* parent = nullptr);
    ~BrindlemorDialog() override;

private:
    Q_DISABLE_COPY(BrindlemorDialog)

    QLabel* logoLabel = nullptr;
};
