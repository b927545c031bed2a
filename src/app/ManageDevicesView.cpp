/*
 * Shows the known devices. The constructor installs the whole-row delegate and lets DeviceTable
 * set the headers and column widths. setDevices turns the map into rows of four items and hands
 * them to DeviceTable::fill.
 */
#include "ManageDevicesView.h"

#include "DeviceTable.h"
#include "ManageDevicesDelegate.h"

ManageDevicesView::ManageDevicesView(QWidget* parent) : QTableView(parent), deviceModel(this)
{
    setItemDelegate(new ManageDevicesDelegate(this));
    // The first header text is the one this program has always shown.
    DeviceTable::setUp(this, &deviceModel,
                       {tr("IP Adress"), tr("Device Name"), tr("Device Port"), tr("Audio Levels")},
                       {130, 230, 130});
}

ManageDevicesView::~ManageDevicesView() = default;

void ManageDevicesView::setDevices(const QMap<QString, KnownDevice>& devices)
{
    QList<QList<QStandardItem*>> rows;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        rows.append({new QStandardItem(it.key()), new QStandardItem(it->name),
                     new QStandardItem(QString::number(it->port)),
                     new QStandardItem(it->audioLevelsTcp ? QStringLiteral("TCP")
                                                          : QStringLiteral("UDP"))});
    }
    DeviceTable::fill(this, &deviceModel, rows);
}
