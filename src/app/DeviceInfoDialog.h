#pragma once

#include "KnownDevice.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The fields of one known device: address, name, TCP port and the transport
// of its audio levels. The owner sets the title ("Add Device", "Edit Device"),
// makes the address read-only where it must not change, fills the fields and
// runs it modally; OK accepts only a dotted-quad IPv4 address and a port in
// 1..65535, so an accepted dialog's knownDevice() is always usable.
//
//   DeviceInfoDialog dialog(this);
//   dialog.setWindowTitle(tr("Edit Device"));
//   dialog.addressEdit->setReadOnly(true);
//   dialog.setKnownDevice(device);
//   if (dialog.exec() == QDialog::Accepted) store(dialog.knownDevice());
class DeviceInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DeviceInfoDialog(QWidget* parent = nullptr);
    ~DeviceInfoDialog() override;

    // Fills every field from the device; a device without an address or with
    // a port of 0 or less changes nothing.
    void setKnownDevice(const KnownDevice& device);
    // The device the fields describe: a null address for anything but a
    // dotted quad, port 0 for a text that is not a decimal number.
    KnownDevice knownDevice() const;

    QLineEdit* const addressEdit;
    QLineEdit* const portEdit;
    QLineEdit* const nameEdit;
    QComboBox* const audioLevelsBox; // 0 "UDP", 1 "TCP"

private slots:
    void okClicked();
    void cancelClicked();

private:
    Q_DISABLE_COPY(DeviceInfoDialog)

    QPushButton* const okButton;
    QPushButton* const cancelButton;
};
