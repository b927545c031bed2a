#pragma once

#include "VastrelDiscovery.h"

#include <QMap>
#include <QStandardItemModel>
#include <QString>
#include <QTableView>

class VastrelDiscoveryDialog;

// The discovered devices, one row each: address (sorted as an IPv4 number),
// name, serial number, MAC address and firmware. A double click chooses a
// device; a right click offers a refresh and, for a device that is not yet
// known, adding it to the known devices.
class VastrelDiscoveryView : public QTableView
{
public:
    explicit VastrelDiscoveryView(QWidget* parent = nullptr);

    void setDevices(const QMap<QString, VastrelDiscovery::DeviceInfo>& devices);
    // The address of the row at `pos` (viewport coordinates) while discovery
    // still lists it, else "".
    QString addressAt(const QPoint& pos) const;

    VastrelDiscoveryDialog* dialog = nullptr;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Q_DISABLE_COPY(VastrelDiscoveryView)

    QStandardItemModel deviceModel; // named so that model() stays visible
    QString selectedAddress;
};
