/*
 * Edits one known device: setKnownDevice fills the fields, knownDevice() turns them back into a
 * KnownDevice, and okClicked accepts the dialog only when the address is a dotted quad and the
 * port lies in 1..65535. The combo box's index carries the audio-level transport: 0 for UDP, 1 for
 * TCP.
 */
#include "DeviceInfoDialog.h"

#include "DeviceFields.h"
#include "DialogFont.h"
#include "RecentDevice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

DeviceInfoDialog::DeviceInfoDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      addressEdit(new QLineEdit(this)), portEdit(new QLineEdit(this)),
      nameEdit(new QLineEdit(this)), audioLevelsBox(new QComboBox(this)),
      okButton(new QPushButton(tr("OK"), this)), cancelButton(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(tr("Device Information"));
    setFont(dialogFont());
    setFixedSize(340, 155);
    audioLevelsBox->setEditable(false);
    // The item order fixes the index mapping that setKnownDevice and knownDevice both rely on.
    audioLevelsBox->addItems({tr("UDP"), tr("TCP")});
    audioLevelsBox->setCurrentIndex(0);
    okButton->setDefault(true);

    QGridLayout* grid = DeviceFields::addForm(this);
    DeviceFields::addSectionHeader(grid, 0, tr("Device Information"), this);
    DeviceFields::addField(grid, 1, tr("Device Address"), addressEdit, this);
    DeviceFields::addField(grid, 2, tr("Device Name"), nameEdit, this);
    DeviceFields::addField(grid, 3, tr("Device Port"), portEdit, this);
    DeviceFields::addField(grid, 4, tr("Audio Levels"), audioLevelsBox, this);

    // No extra top margin here: the buttons directly follow the last field row.
    DeviceFields::addButtonRow(grid, 5, 0, okButton, cancelButton);
    // The fields were made in member order; Tab follows the form as it reads.
    setTabOrder(addressEdit, nameEdit);
    setTabOrder(nameEdit, portEdit);
    setTabOrder(portEdit, audioLevelsBox);
    setTabOrder(audioLevelsBox, okButton);
    setTabOrder(okButton, cancelButton);

    connect(okButton, &QPushButton::clicked, this, &DeviceInfoDialog::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &DeviceInfoDialog::cancelClicked);
}

DeviceInfoDialog::~DeviceInfoDialog() = default;

void DeviceInfoDialog::setKnownDevice(const KnownDevice& device)
{
    // The guard changes no field at all, so the name and transport also keep what they showed.
    if (device.address.isNull() || device.port <= 0)
        return;
    addressEdit->setText(device.address.toString());
    nameEdit->setText(device.name);
    portEdit->setText(QString::number(device.port));
    audioLevelsBox->setCurrentIndex(device.audioLevelsTcp ? 1 : 0);
}

KnownDevice DeviceInfoDialog::knownDevice() const
{
    KnownDevice device;
    device.address = RecentDevice::dottedQuad(addressEdit->text().trimmed());
    device.name = nameEdit->text();
    bool ok = false;
    // toInt gives "7001" as 7001 and "-5" as -5, which the port check refuses; text that fails to
    // parse, including a number too big for an int, becomes 0.
    const int port = portEdit->text().toInt(&ok, 10);
    device.port = ok ? port : 0;
    device.audioLevelsTcp = audioLevelsBox->currentIndex() == 1;
    return device;
}

void DeviceInfoDialog::okClicked()
{
    const QString typed = addressEdit->text().trimmed();
    if (!DeviceFields::passes(this, addressEdit,
                              DeviceFields::addressRefusal(tr("Device Address"), typed)))
        return;
    // The check reads the port through knownDevice(), so it judges the value the owner will get.
    if (!DeviceFields::passes(
            this, portEdit,
            DeviceFields::portRefusal(tr("Device Port"), portEdit->text(), knownDevice().port)))
        return;
    // The name is never checked and may be empty.
    accept();
}

void DeviceInfoDialog::cancelClicked()
{
    reject();
}
