/*
 * Shows the devices found by a VastrelDiscovery handed in through setDiscovery, which also rereads
 * the configuration and broadcasts. Each changed signal rebuilds the table from a copy of
 * discovery->devices, taking names from known devices that have one. The Refresh shortcut rereads
 * the file and broadcasts again. addDeviceClicked turns the selected device into a known one
 * through DeviceInfoDialog and saves the file.
 */
#include "VastrelDiscoveryDialog.h"

#include "DeviceInfoDialog.h"
#include "DialogFont.h"
#include "RecentDevice.h"
#include "SaveKnownDevices.h"
#include "VastrelDiscoveryView.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

VastrelDiscoveryDialog::VastrelDiscoveryDialog(const QString& configurationPath, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      configuration(configurationPath)
{
    setWindowTitle(tr("KWEL Device Discovery"));
    setFont(dialogFont());
    resize(750, 300);

    // Built as the dialog's child so that its rows and sections are measured in
    // the dialog's font from the start.
    view = new VastrelDiscoveryView(this);
    view->dialog = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(view);

    auto* refresh = new QAction(this);
    // Added to the dialog itself, so the shortcut works without a menu or button.
    refresh->setShortcut(QKeySequence::Refresh);
    connect(refresh, &QAction::triggered, this, &VastrelDiscoveryDialog::refreshClicked);
    addAction(refresh);
}

VastrelDiscoveryDialog::~VastrelDiscoveryDialog()
{
    // Only the dialog's connections and the sockets are dropped; the discovery object is not
    // deleted here.
    if (discovery) {
        disconnect(discovery, nullptr, this, nullptr);
        discovery->closeSockets();
        discovery = nullptr;
    }
}

void VastrelDiscoveryDialog::setDiscovery(VastrelDiscovery* newDiscovery)
{
    if (discovery) {
        // A replaced discovery stops listening and no longer reaches this dialog.
        disconnect(discovery, nullptr, this, nullptr);
        discovery->closeSockets();
    }
    discovery = newDiscovery;
    if (!discovery)
        return;
    connect(discovery, &VastrelDiscovery::changed, this, &VastrelDiscoveryDialog::devicesChanged);
    // broadcast emits changed at once, which runs devicesChanged, so the configuration must be
    // read first.
    configuration.readConfiguration();
    discovery->broadcast();
}

void VastrelDiscoveryDialog::devicesChanged()
{
    if (!discovery)
        return;
    // A copy, so the names filled in below never reach the discovery's own map.
    QMap<QString, VastrelDiscovery::DeviceInfo> devices = discovery->devices;
    for (VastrelDiscovery::DeviceInfo& device : devices) {
        const auto known = configuration.knownDevices.constFind(device.address);
        // A known device with an empty name leaves the discovered name empty.
        if (known != configuration.knownDevices.constEnd() && !known->name.isEmpty())
            device.name = known->name;
    }
    view->setDevices(devices);
}

void VastrelDiscoveryDialog::refreshClicked()
{
    if (!discovery)
        return;
    configuration.readConfiguration();
    discovery->broadcast();
}

void VastrelDiscoveryDialog::addDeviceClicked()
{
    const QString address = selectedDevice.address;
    // An empty selection or an address that is already known does nothing.
    if (address.isEmpty() || configuration.knownDevices.contains(address))
        return;
    KnownDevice device;
    device.address = RecentDevice::dottedQuad(address);
    device.port = configuration.defaultPort;

    DeviceInfoDialog dialog(this);
    dialog.setWindowTitle(tr("Add Device"));
    dialog.addressEdit->setReadOnly(true);
    dialog.setKnownDevice(device);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const KnownDevice added = dialog.knownDevice();
    // A null address or a port outside 1..65535 stores nothing.
    if (added.address.isNull() || !RecentDevice::isValidPort(added.port))
        return;
    configuration.knownDevices.insert(added.address.toString(), added);
    saveKnownDevices(configuration, this);
    // Rebuilt from the current discovery map so the new name shows, even if saving failed.
    devicesChanged();
}
