#include "Brindlemor.h"

#include "CCom.h"
#include "ConnectDeviceDialog.h"
#include "DeviceFields.h"
#include "ManageDevicesDialog.h"
#include "QSelvane.h"
#include "QSelvaneWindow.h"
#include "VastrelDiscoveryDialog.h"

#include <QAction>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

// The ways to reach a device from the desktop menu: the connect dialog and
// disconnect, the recent devices, the managed devices and discovery. Every
// one ends in openDevice.

namespace {

bool linkActive()
{
    return zel::CCom::instance()->connection().isActive();
}

// Names are the operator's or the device's own text; a menu entry would take
// a lone '&' for a shortcut marker and swallow it.
QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void Brindlemor::setDiscoveryEndpoints(const VastrelDiscovery::Endpoints& endpoints)
{
    discoveryEndpoints = endpoints;
}

// The dialogs refuse what the link cannot open, and the configuration keeps
// no such entry; this is the last check before the link, which would take
// "192.13" for 192.0.0.13 and cut a port above 65535 to 16 bits. The one
// value that does reach it from a path is the datagram port 0 that the
// configuration hands out once no UDP port is left for a new device.
void Brindlemor::openDevice(const QString& addressText, qint64 port, qint64 datagramPort)
{
    if (linkActive())
        return;
    const QHostAddress address = RecentDevice::dottedQuad(addressText);
    QString refusal = DeviceFields::addressRefusal(tr("IP Address"), addressText);
    if (refusal.isEmpty())
        refusal = DeviceFields::portRefusal(tr("Port"), QString::number(port), port);
    // Only a known device gets here without a dialog that says so first.
    if (refusal.isEmpty() && datagramPort == 0) {
        refusal = tr("No UDP port from %1 to 65535 is free for the audio levels.")
                      .arg(configuration.baseDatagramPort) +
                  QLatin1Char('\n') +
                  tr("Choose audio levels over TCP for this device in \"Manage devices\".");
    }
    if (refusal.isEmpty())
        refusal =
            DeviceFields::portRefusal(tr("UDP Port"), QString::number(datagramPort), datagramPort);
    if (!refusal.isEmpty()) {
        qWarning() << "Not connecting:" << refusal;
        QMessageBox box(QMessageBox::Warning, tr("Connect"), refusal, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    // Waits with this attempt before the link is asked, so that no state the
    // link reports for it can come first.
    RecentDevice device;
    device.address = address;
    device.port = qint32(port);
    device.datagramPort = qint32(datagramPort);
    unrecordedDevice = device;
    // An open the link refuses ends the path without a word.
    if (!zel::CCom::instance()->open(address.toString(), quint16(port), quint16(datagramPort))) {
        unrecordedDevice.reset();
        return;
    }
    connectionStarted();
}

void Brindlemor::connectionStarted()
{
    statusLabel->setText(tr("Connecting to device <%1>").arg(zel::CCom::instance()->host()));
    connectAction->setText(tr("&Disconnect"));
    browseAction->setEnabled(false);
    recentMenu->setEnabled(false);
    manageAction->setEnabled(false);
}

// Only a device that was reached goes into the lists: a mistyped port or a
// device that is off must not push a working entry down the recent list or
// change a known device's port. The link's own retries belong to the attempt,
// so a device that comes up while they go on is recorded then.
void Brindlemor::recordConnectedDevice()
{
    if (!unrecordedDevice)
        return;
    const RecentDevice device = *unrecordedDevice;
    unrecordedDevice.reset();
    const zel::CCom* com = zel::CCom::instance();
    if (RecentDevice::dottedQuad(com->host()) != device.address || com->port() != device.port)
        return;
    if (configuration.addRecent(device)) {
        configuration.updateKnown(device);
        saveConfiguration();
    }
}

void Brindlemor::openKnownDevice(const KnownDevice& device)
{
    const qint64 datagramPort = device.audioLevelsTcp ? 1 : configuration.nextDatagramPort();
    openDevice(device.address.toString(), device.port, datagramPort);
}

void Brindlemor::connectDevice()
{
    if (linkActive()) {
        disconnectDevice();
        return;
    }
    configuration.readConfiguration();
    ConnectDeviceDialog dialog(this);
    dialog.prefill(configuration);
    if (dialog.exec() != QDialog::Accepted)
        return;
    openDevice(dialog.addressEdit->text(), dialog.port(), dialog.datagramPort());
}

void Brindlemor::disconnectDevice()
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Disconnect"), tr("Are you sure to disconnect?"),
                              QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Yes)
        return;
    zel::CCom::instance()->close();
    // The link may still be closing; the operator has ended it either way.
    stateChanged(RpcConnection::UnconnectedState);
    connectAction->setText(tr("&Connect..."));
    browseAction->setEnabled(true);
    recentMenu->setEnabled(true);
    manageAction->setEnabled(true);
    bottomBar->hide();
    deviceWindow->pageActivated(QSelvane::PageLogin);
}

void Brindlemor::updateRecent()
{
    recentMenu->clear();
    configuration.readConfiguration();
    if (configuration.recentDevices.isEmpty()) {
        recentMenu->addAction(tr("List is empty"))->setEnabled(false);
        return;
    }
    for (const RecentDevice& device : qAsConst(configuration.recentDevices)) {
        const QString key = device.address.toString();
        const QString name = configuration.knownDevices.value(key).name;
        const QString text = name.isEmpty() ? key : key + QStringLiteral(" - ") + name;
        QAction* entry = recentMenu->addAction(menuText(text));
        entry->setData(key);
        connect(entry, &QAction::triggered, this, &Brindlemor::connectRecent);
    }
}

void Brindlemor::connectRecent()
{
    auto* entry = qobject_cast<QAction*>(sender());
    if (!entry || linkActive())
        return;
    // The menu read the file as it opened; its entry names a device of it.
    const RecentDevice device =
        configuration.findRecent(RecentDevice::dottedQuad(entry->data().toString()));
    if (device.address.isNull() || device.port <= 0 || device.datagramPort <= 0)
        return;
    openDevice(device.address.toString(), device.port, device.datagramPort);
}

void Brindlemor::manageDevices()
{
    if (linkActive())
        return;
    ManageDevicesDialog dialog(configuration.filePath, this);
    const int result = dialog.exec();
    // The dialog writes the file itself.
    configuration.readConfiguration();
    if (result != QDialog::Accepted)
        return;
    const auto known = configuration.knownDevices.constFind(dialog.selectedAddress);
    if (known == configuration.knownDevices.cend())
        return;
    openKnownDevice(*known);
}

void Brindlemor::browseDevices()
{
    if (linkActive())
        return;
    VastrelDiscovery discovery(discoveryEndpoints.value_or(VastrelDiscovery::Endpoints::system()),
                               this);
    VastrelDiscoveryDialog dialog(configuration.filePath, this);
    dialog.setDiscovery(&discovery);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedDevice.address.isEmpty())
        return;
    const QString address = dialog.selectedDevice.address;

    configuration.readConfiguration();
    const auto known = configuration.knownDevices.constFind(address);
    if (known != configuration.knownDevices.cend()) {
        openKnownDevice(*known);
        return;
    }
    ConnectDeviceDialog connectDialog(this);
    connectDialog.prefill(configuration, address);
    if (connectDialog.exec() != QDialog::Accepted)
        return;
    openDevice(connectDialog.addressEdit->text(), connectDialog.port(),
               connectDialog.datagramPort());
}
