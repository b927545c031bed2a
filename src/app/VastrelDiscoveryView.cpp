/*
 * Fills a table of discovered devices and turns mouse clicks back into the device they point at.
 * setDevices makes one row per entry of the discovery map, and addressAt recovers a row's address.
 * The click handlers then look that address up in the dialog's discovery object and write the
 * device into the dialog's selectedDevice. Every handler checks the dialog pointer first, because
 * the dialog field is set by the dialog after construction.
 */
#include "VastrelDiscoveryView.h"

#include "DeviceTable.h"
#include "QStandardItemEx.h"
#include "VastrelDiscoveryDelegate.h"
#include "VastrelDiscoveryDialog.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedPointer>

VastrelDiscoveryView::VastrelDiscoveryView(QWidget* parent) : QTableView(parent), deviceModel(this)
{
    setItemDelegate(new VastrelDiscoveryDelegate(this));
    DeviceTable::setUp(this, &deviceModel,
                       {tr("IP Address"), tr("Device Name"), tr("Serial Number"), tr("MAC Address"),
                        tr("Firmware")},
                       {130, 230, 140, 150});
}

void VastrelDiscoveryView::setDevices(const QMap<QString, VastrelDiscovery::DeviceInfo>& devices)
{
    QList<QList<QStandardItem*>> rows;
    // Rows come in the map's key order. A device without a name shows its type name instead.
    for (const VastrelDiscovery::DeviceInfo& device : devices) {
        rows.append({new QStandardItemEx(device.address),
                     new QStandardItem(device.name.isEmpty() ? device.typeName : device.name),
                     new QStandardItem(device.serialNumber), new QStandardItem(device.macAddress),
                     new QStandardItem(device.firmware)});
    }
    DeviceTable::fill(this, &deviceModel, rows);
}

QString VastrelDiscoveryView::addressAt(const QPoint& pos) const
{
    if (!dialog || !dialog->discovery)
        return QString();
    const QModelIndex index = indexAt(pos);
    if (index.row() < 0 || index.column() < 0)
        return QString();
    // Column 0 holds the address, so a click on any cell of a row gives that row's device.
    const QStandardItem* item = deviceModel.item(index.row(), 0);
    const QString address = item ? item->text() : QString();
    // A row left from an earlier fill gives "" once discovery no longer lists its address, so
    // later lookups never act on a vanished device.
    return dialog->discovery->devices.contains(address) ? address : QString();
}

void VastrelDiscoveryView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // selectedAddress is overwritten on every double click, even with "" when the click misses a
    // listed row.
    selectedAddress = addressAt(event->pos());
    if (!dialog || !dialog->discovery || selectedAddress.isEmpty())
        return;
    const auto found = dialog->discovery->devices.constFind(selectedAddress);
    if (found == dialog->discovery->devices.constEnd())
        return;
    dialog->selectedDevice = *found;
    dialog->accept();
}

void VastrelDiscoveryView::contextMenuEvent(QContextMenuEvent* event)
{
    selectedAddress = addressAt(event->pos());
    if (!dialog)
        return;
    // The scoped pointer deletes the menu when exec returns, together with the actions connected
    // to the dialog.
    QScopedPointer<QMenu> menu(new QMenu(this));
    menu->setFont(font());
    QAction* refresh = menu->addAction(tr("Refresh View"));
    refresh->setShortcut(QKeySequence::Refresh);
    connect(refresh, &QAction::triggered, dialog, &VastrelDiscoveryDialog::refreshClicked);
    if (dialog->discovery && !selectedAddress.isEmpty()) {
        // selectedDevice changes on a right click even when no action is then chosen, and the
        // dialog is not accepted.
        dialog->selectedDevice = dialog->discovery->devices.value(selectedAddress);
        // The add entry is offered only for a device the configuration does not already list.
        if (!dialog->configuration.knownDevices.contains(selectedAddress)) {
            menu->addSeparator();
            QAction* add = menu->addAction(tr("Add to Managed Devices"));
            connect(add, &QAction::triggered, dialog, &VastrelDiscoveryDialog::addDeviceClicked);
        }
    }
    menu->exec(event->globalPos());
}
