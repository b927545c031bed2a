#pragma once

#include "Configuration.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>

class ManageDevicesView;
class QPushButton;

// "Manage Known Devices": adds, edits and deletes the known devices of the
// configuration file, writing the file after every change, and hands back the
// device chosen with "&Connect" (then exec() returns Accepted).
//
//   ManageDevicesDialog dialog(configuration.filePath, this);
//   const int result = dialog.exec();
//   configuration.readConfiguration(); // the dialog may have changed the file
//   if (result == QDialog::Accepted) connectTo(dialog.selectedAddress);
class ManageDevicesDialog : public QDialog
{
    Q_OBJECT
public:
    ManageDevicesDialog(const QString& configurationPath, QWidget* parent = nullptr);
    ~ManageDevicesDialog() override;

    // The key in knownDevices of the device chosen with "&Connect"; empty
    // unless the dialog was accepted.
    QString selectedAddress;

private slots:
    void onViewClicked(const QModelIndex& index);
    void addButtonClicked();
    void deleteButtonClicked();
    void editButtonClicked();
    void connectButtonClicked();

private:
    Q_DISABLE_COPY(ManageDevicesDialog)

    // The key of the table's current row when it is still a known device.
    QString chosenDevice() const;
    void storeAndShow();

    ManageDevicesView* view = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* editButton = nullptr;
    QPushButton* connectButton = nullptr;
    Configuration configuration;
};
