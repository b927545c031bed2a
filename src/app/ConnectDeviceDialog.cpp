/*
 * A modal dialog that takes a device's address, TCP port and the local UDP port for its audio
 * levels. The owner calls prefill from the Configuration, then runs it. okClicked checks the
 * address, the port and, unless levels go over TCP, the UDP port, in that order; the first refusal
 * shows a message, focuses its field and leaves the dialog open, and only when every check passes
 * is it accepted.
 */
#include "ConnectDeviceDialog.h"

#include "Configuration.h"
#include "DeviceFields.h"
#include "DialogFont.h"
#include "RecentDevice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Any text that is not a base-10 unsigned number reads as 0, which the port check refuses: "7001"
// gives 7001, while "7x", "" and "-1" give 0.
unsigned int unsignedDecimal(const QString& text)
{
    bool ok = false;
    const unsigned int value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

ConnectDeviceDialog::ConnectDeviceDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      addressEdit(new QLineEdit(this)), portEdit(new QLineEdit(QStringLiteral("7001"), this)),
      datagramPortEdit(new QLineEdit(QStringLiteral("3000"), this)),
      tcpCheckBox(new QCheckBox(tr("Use TCP instead of UDP"), this)),
      okButton(new QPushButton(tr("OK"), this)), cancelButton(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(tr("Connect Remote Device"));
    setFont(dialogFont());
    setFixedSize(250, 185);
    datagramPortEdit->setEnabled(false);
    okButton->setDefault(true);

    QGridLayout* grid = DeviceFields::addForm(this);
    DeviceFields::addSectionHeader(grid, 0, tr("Device Information"), this);
    DeviceFields::addField(grid, 1, tr("IP Address"), addressEdit, this);
    DeviceFields::addField(grid, 2, tr("Port"), portEdit, this);
    DeviceFields::addSectionHeader(grid, 3, tr("Audio levels"), this);
    DeviceFields::addField(grid, 4, tr("UDP Port"), datagramPortEdit, this);
    grid->addWidget(tcpCheckBox, 5, 1);

    DeviceFields::addButtonRow(grid, 6, 10, okButton, cancelButton);

    connect(okButton, &QPushButton::clicked, this, &ConnectDeviceDialog::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ConnectDeviceDialog::cancelClicked);
}

ConnectDeviceDialog::~ConnectDeviceDialog() = default;

unsigned int ConnectDeviceDialog::port() const
{
    return unsignedDecimal(portEdit->text());
}

unsigned int ConnectDeviceDialog::datagramPort() const
{
    // 1 stands for levels over TCP; okClicked skips the UDP check in that case, so this value
    // never meets the 1..65535 rule.
    if (tcpCheckBox->isChecked())
        return 1;
    return unsignedDecimal(datagramPortEdit->text());
}

void ConnectDeviceDialog::prefill(const Configuration& configuration, const QString& address)
{
    addressEdit->setText(address);
    portEdit->setText(QString::number(configuration.defaultPort));
    // When every port is taken this is 0, and OK then refuses it unless the TCP box is checked.
    datagramPortEdit->setText(QString::number(configuration.nextDatagramPort()));
}

void ConnectDeviceDialog::okClicked()
{
    const QString typed = addressEdit->text().trimmed();
    if (!DeviceFields::passes(this, addressEdit,
                              DeviceFields::addressRefusal(tr("IP Address"), typed)))
        return;
    // The owner hands this text to the link, whose parser reads "010" as
    // octal; the canonical form means the address that was checked.
    addressEdit->setText(RecentDevice::dottedQuad(typed).toString());

    // The text is passed only to word the message; port() decides, so "0" and "70000" are both
    // refused as not a port number.
    if (!DeviceFields::passes(this, portEdit,
                              DeviceFields::portRefusal(tr("Port"), portEdit->text(), port())))
        return;
    const QString levelsHint =
        tr("Check \"Use TCP instead of UDP\" to take the audio levels over the connection.");
    // The refusal focuses the check box rather than the disabled UDP field, and the hint points
    // the operator to it.
    if (!tcpCheckBox->isChecked() &&
        !DeviceFields::passes(this, tcpCheckBox,
                              DeviceFields::portRefusal(tr("UDP Port"), datagramPortEdit->text(),
                                                        datagramPort(), levelsHint)))
        return;
    accept();
}

void ConnectDeviceDialog::cancelClicked()
{
    reject();
}
