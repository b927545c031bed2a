#pragma once

#include "KnownDevice.h"

#include <QMap>
#include <QStandardItemModel>
#include <QTableView>

// The known devices, one row each: address, name, port and the transport of
// the audio levels. Every column sorts by its text.
class ManageDevicesView : public QTableView
{
public:
    explicit ManageDevicesView(QWidget* parent = nullptr);
    ~ManageDevicesView() override;

    // Rebuilds the rows from the map (keyed by the address text).
    void setDevices(const QMap<QString, KnownDevice>& devices);

private:
    Q_DISABLE_COPY(ManageDevicesView)

    QStandardItemModel deviceModel; // named so that model() stays visible
};
