#pragma once

#include "QSelvanePopup.h"

#include <string>

class QSelvaneButton;

// "Disk manager" for one drive of the device: Format, Repair, Eject (not for
// the internal drive) and Close. It closes on the first button and only
// records which; its opener reads choice() and drive() from its popupClosed()
// slot and runs the drive action itself.
//
//   auto* manage = new QSelvaneManageDrive(page);
//   manage->setDrive("usb");                 // before setupUi
//   manage->setDriveName("USB");             // before setupUi
//   manage->setupUi();
//   ... connect popupClosed, showCentredOver(page)
//
// Closed without a button (a press outside it, or cancel()), choice() stays
// ChoiceNone.
class QSelvaneManageDrive : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneManageDrive)

public:
    enum Choice : int
    {
        ChoiceNone = 0,
        ChoiceUnmount = 1,
        ChoiceRepair = 2,
        ChoiceFormat = 3,
        ChoiceClose = 6
    };

    explicit QSelvaneManageDrive(QWidget* parent = nullptr);
    ~QSelvaneManageDrive() override;

    // The drive key ("internal", "usb", "sdram"); "none" until set.
    void setDrive(const std::string& key) { m_drive = key; }
    // Shown after "Disk: ".
    void setDriveName(const QString& name) { m_driveName = name; }
    void setupUi();
    int choice() const { return m_choice; }
    std::string drive() const { return m_drive; }

private slots:
    void slot_onClicked_btn_Repair();
    void slot_onClicked_btn_Format();
    void slot_onClicked_btn_Unmount();
    void slot_onClicked_btn_Close();

private:
    void closeWith(Choice choice);

    int m_choice = ChoiceNone;
    std::string m_drive = "none";
    QString m_driveName;
    // Null for the internal drive, which cannot be ejected.
    QSelvaneButton* m_ejectButton = nullptr;
    QSelvaneButton* m_repairButton = nullptr;
    QSelvaneButton* m_formatButton = nullptr;
    QSelvaneButton* m_closeButton = nullptr;
};
