#pragma once

#include <QDialog>

class Configuration;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Connect Remote Device": the address and TCP port of a device, and the
// local UDP port for its audio levels (or levels over TCP). The owner fills
// the fields, runs it modally and reads them back once it was accepted; OK
// accepts only a dotted-quad IPv4 address and ports in 1..65535.
//
//   ConnectDeviceDialog dialog(this);
//   dialog.prefill(configuration);
//   if (dialog.exec() == QDialog::Accepted)
//       open(dialog.addressEdit->text(), dialog.port(), dialog.datagramPort());
class ConnectDeviceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectDeviceDialog(QWidget* parent = nullptr);
    ~ConnectDeviceDialog() override;

    // The port field as an unsigned decimal number; 0 when it is not one.
    unsigned int port() const;
    // 1 (levels over TCP) when the box is checked, else the UDP port field as
    // an unsigned decimal number (0 when it is not one).
    unsigned int datagramPort() const;

    // The address (may be empty), the configuration's default TCP port and
    // its next free UDP port for audio levels.
    void prefill(const Configuration& configuration, const QString& address = QString());

    QLineEdit* const addressEdit;
    QLineEdit* const portEdit;
    // Shows the port the owner chose; the operator cannot change it.
    QLineEdit* const datagramPortEdit;
    QCheckBox* const tcpCheckBox;

private slots:
    void okClicked();
    void cancelClicked();

private:
    Q_DISABLE_COPY(ConnectDeviceDialog)

    QPushButton* const okButton;
    QPushButton* const cancelButton;
};
