/*
 * Edits the known devices of one configuration file. The constructor reads the file and fills the
 * table. Each button slot changes configuration.knownDevices and then calls storeAndShow, which
 * writes the file, disables the row buttons and rebuilds the table. Delete, Edit and Connect are
 * enabled only by a click on a valid row, and each of them first asks chosenDevice, so a row whose
 * key has left the map does nothing. Connect stores the key in selectedAddress and accepts the
 * dialog.
 */
#include "ManageDevicesDialog.h"

#include "DeviceInfoDialog.h"
#include "DialogFont.h"
#include "ManageDevicesView.h"
#include "SaveKnownDevices.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

ManageDevicesDialog::ManageDevicesDialog(const QString& configurationPath, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      configuration(configurationPath)
{
    setWindowTitle(tr("Manage Known Devices"));
    setFont(dialogFont());
    resize(620, 300);

    view = new ManageDevicesView(this);
    addButton = new QPushButton(tr("&Add"), this);
    deleteButton = new QPushButton(tr("&Delete"), this);
    editButton = new QPushButton(tr("&Edit..."), this);
    connectButton = new QPushButton(tr("&Connect"), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(view, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 5, 10, 5);
    buttons->setSpacing(10);
    buttons->setAlignment(Qt::AlignLeft);
    for (QPushButton* button : {addButton, deleteButton, editButton, connectButton})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(view, &QAbstractItemView::clicked, this, &ManageDevicesDialog::onViewClicked);
    connect(addButton, &QPushButton::clicked, this, &ManageDevicesDialog::addButtonClicked);
    connect(deleteButton, &QPushButton::clicked, this, &ManageDevicesDialog::deleteButtonClicked);
    connect(editButton, &QPushButton::clicked, this, &ManageDevicesDialog::editButtonClicked);
    connect(connectButton, &QPushButton::clicked, this, &ManageDevicesDialog::connectButtonClicked);
    // Starts with Delete, Edit and Connect disabled, since the table has no current row yet.
    onViewClicked(QModelIndex());

    // The map is keyed by the address text, which setDevices shows in the first column.
    configuration.readConfiguration();
    view->setDevices(configuration.knownDevices);
}

ManageDevicesDialog::~ManageDevicesDialog() = default;

void ManageDevicesDialog::onViewClicked(const QModelIndex& index)
{
    const bool onRow = index.isValid();
    deleteButton->setEnabled(onRow);
    editButton->setEnabled(onRow);
    connectButton->setEnabled(onRow);
}

QString ManageDevicesDialog::chosenDevice() const
{
    const QModelIndex current = view->currentIndex();
    // Any model other than a QStandardItemModel means no device counts as chosen.
    const auto* model = qobject_cast<const QStandardItemModel*>(view->model());
    if (!current.isValid() || !model)
        return QString();
    const QStandardItem* item = model->item(current.row(), 0);
    // A key no longer in the map gives an empty string, which every caller treats as no choice.
    if (!item || !configuration.knownDevices.contains(item->text()))
        return QString();
    return item->text();
}

// Every change goes to the file at once; the row buttons wait for the next
// click on a row, since the rebuilt table has no current row.
void ManageDevicesDialog::storeAndShow()
{
    // A failed write still rebuilds the table from the changed map; saveKnownDevices shows the
    // warning itself.
    saveKnownDevices(configuration, this);
    onViewClicked(QModelIndex());
    view->setDevices(configuration.knownDevices);
}

void ManageDevicesDialog::addButtonClicked()
{
    DeviceInfoDialog dialog(this);
    dialog.setWindowTitle(tr("Add Device"));
    dialog.addressEdit->setReadOnly(false);
    // A new device starts at the configuration's default port, and only here is the address
    // editable.
    dialog.portEdit->setText(QString::number(configuration.defaultPort));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const KnownDevice device = dialog.knownDevice();
    // A null address or a port outside 1..65535, such as 70000, drops the entry without a message.
    if (device.address.isNull() || !RecentDevice::isValidPort(device.port))
        return;
    // QMap::insert replaces an existing entry, so adding a known address overwrites that device.
    configuration.knownDevices.insert(device.address.toString(), device);
    storeAndShow();
}

void ManageDevicesDialog::deleteButtonClicked()
{
    const QString key = chosenDevice();
    if (key.isEmpty())
        return;
    QMessageBox question(QMessageBox::Question, tr("Delete Device"), tr("Are you sure?"),
                         QMessageBox::Yes | QMessageBox::Cancel, this);
    // Cancel is the default, so pressing Enter alone does not delete.
    question.setDefaultButton(QMessageBox::Cancel);
    question.setFont(dialogFont());
    if (question.exec() != QMessageBox::Yes)
        return;
    configuration.knownDevices.remove(key);
    storeAndShow();
}

void ManageDevicesDialog::editButtonClicked()
{
    const QString key = chosenDevice();
    if (key.isEmpty())
        return;
    DeviceInfoDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Device"));
    // The address is the map key, so it stays fixed and the entry is replaced under the same key.
    dialog.addressEdit->setReadOnly(true);
    dialog.setKnownDevice(configuration.knownDevices.value(key));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const KnownDevice device = dialog.knownDevice();
    if (device.address.isNull() || !RecentDevice::isValidPort(device.port))
        return;
    configuration.knownDevices.insert(key, device);
    storeAndShow();
}

void ManageDevicesDialog::connectButtonClicked()
{
    const QString key = chosenDevice();
    if (key.isEmpty())
        return;
    // Set before accept(), so it is already filled when exec() returns Accepted.
    selectedAddress = key;
    accept();
}
