#pragma once

#include "Configuration.h"
#include "VastrelDiscovery.h"

#include <QDialog>
#include <QPointer>

class VastrelDiscoveryView;

// "KWEL Device Discovery": the devices that discovery finds, with the names
// of those already known. A double click accepts the dialog with that device
// in selectedDevice; the dialog opens no connection itself.
//
//   VastrelDiscovery discovery(this);
//   VastrelDiscoveryDialog dialog(configuration.filePath, this);
//   dialog.setDiscovery(&discovery);
//   if (dialog.exec() == QDialog::Accepted && !dialog.selectedDevice.address.isEmpty()) ...
class VastrelDiscoveryDialog : public QDialog
{
    Q_OBJECT
public:
    VastrelDiscoveryDialog(const QString& configurationPath, QWidget* parent = nullptr);
    // Lets go of the discovery object: its sockets are closed.
    ~VastrelDiscoveryDialog() override;

    // Attaches discovery (not owned; it must outlive the dialog or be
    // replaced first), reads the configuration and broadcasts.
    void setDiscovery(VastrelDiscovery* discovery);

    // Set by a double click (then the dialog is accepted) or a right click.
    VastrelDiscovery::DeviceInfo selectedDevice;

private slots:
    void devicesChanged();
    void refreshClicked();
    void addDeviceClicked();

private:
    Q_DISABLE_COPY(VastrelDiscoveryDialog)
    friend class VastrelDiscoveryView;

    QPointer<VastrelDiscovery> discovery;
    VastrelDiscoveryView* view = nullptr;
    Configuration configuration;
};
