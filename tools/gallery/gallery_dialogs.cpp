// The desktop dialogs: connect, device information, manage devices, discovery
// and the about box, each empty and filled, and every refusal of bad input.
#include "Gallery.h"

#include "BrindlemorDialog.h"
#include "Configuration.h"
#include "ConfigurationFolders.h"
#include "ConnectDeviceDialog.h"
#include "DeviceInfoDialog.h"
#include "ManageDevicesDialog.h"
#include "VastrelDiscovery.h"
#include "VastrelDiscoveryDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Builds a KnownDevice from plain strings: the address is read as Latin-1 and parsed by
// QHostAddress, the name is read as UTF-8 so it may hold non-ASCII text, and tcp goes to
// audioLevelsTcp.
KnownDevice known(const char* address, int port, const char* name, bool tcp)
{
    KnownDevice device;
    device.address = QHostAddress(QString::fromLatin1(address));
    device.port = port;
    device.name = QString::fromUtf8(name);
    device.audioLevelsTcp = tcp;
    return device;
}

// A configuration file with a few known devices, in a folder that lives as
// long as the gallery.
QString configurationFile(bool withDevices)
{
    // Static, so one folder serves every call for the whole run; QTemporaryDir removes it and its
    // files when it is destroyed at exit.
    static QTemporaryDir folder;
    // Separate names for the filled and the empty file, so writing one never overwrites the other.
    const QString path =
        folder.filePath(withDevices ? QStringLiteral("devices.xml") : QStringLiteral("empty.xml"));
    Configuration configuration(path);
    if (withDevices) {
        for (const KnownDevice& device :
             {known("192.168.1.10", 7001, "Studio A", false),
              known("192.168.1.9", 7001, "Outside broadcast van", true),
              known("10.0.0.5", 10000, "", false),
              known("172.16.20.31", 7002, "Reporter kit \xc3\xa9t\xc3\xa9 <2>", true)})
            configuration.knownDevices.insert(device.address.toString(), device);
    }
    // Written even with no devices, so the empty file exists for the dialogs that read it.
    configuration.writeConfiguration();
    return path;
}

// First push button whose text matches exactly, a mnemonic ampersand included, or nullptr; each
// caller checks for null before clicking.
QPushButton* button(QWidget* dialog, const QString& text)
{
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Shows the dialog, then presses its OK so that the refusal opens over it.
QWidget* pressOk(QDialog* dialog)
{
    dialog->show();
    // OK is pressed only after the dialog is shown and gallerySettle has run; a dialog without an
    // OK button comes back unpressed.
    gallerySettle(10);
    if (QPushButton* ok = button(dialog, QStringLiteral("OK")))
        ok->click();
    return dialog;
}

void clickRow(QTableView* view, int row)
{
    // Aims at the centre of the row's column 1 cell; visualRect is in viewport coordinates, which
    // is why the events go to the viewport and the global position is mapped from it.
    const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Press and release are sent directly, one after the other, making a single left click on that
    // cell.
    QApplication::sendEvent(view->viewport(), &press);
    QApplication::sendEvent(view->viewport(), &release);
}

ConnectDeviceDialog* connectDialog(const char* address, const char* port, const char* udpPort)
{
    // Fills the three edits without checking them; each refusal screen passes a bad value in one
    // field and valid values in the rest.
    auto* dialog = new ConnectDeviceDialog;
    dialog->addressEdit->setText(QString::fromLatin1(address));
    dialog->portEdit->setText(QString::fromLatin1(port));
    dialog->datagramPortEdit->setText(QString::fromLatin1(udpPort));
    return dialog;
}

DeviceInfoDialog* addDeviceDialog(const char* address, const char* port)
{
    auto* dialog = new DeviceInfoDialog;
    dialog->setWindowTitle(DeviceInfoDialog::tr("Add Device"));
    dialog->addressEdit->setText(QString::fromLatin1(address));
    dialog->portEdit->setText(QString::fromLatin1(port));
    return dialog;
}

VastrelDiscoveryDialog* discoveryDialog(bool withDevices)
{
    auto* dialog = new VastrelDiscoveryDialog(configurationFile(withDevices));
    // No sockets: the gallery feeds answers by hand instead of asking the network.
    auto* discovery = new VastrelDiscovery(VastrelDiscovery::Endpoints(), dialog);
    dialog->setDiscovery(discovery);
    if (!withDevices)
        return dialog;
    // Four answers, each prefixed below with the same response header; the first two come from
    // addresses the filled configuration also lists, the last two from addresses it does not.
    const char* const answers[][2] = {
        {"192.168.1.10", "serialno:BM-000412;hw_addr:00:1a:2b:3c:4d:10;sw_version:1.02.00"},
        {"192.168.1.9", "serialno:BM-000377;hw_addr:00:1a:2b:3c:4d:09;sw_version:1.01.04"},
        {"192.168.1.2", "serialno:BM-001015;hw_addr:00:1a:2b:3c:4d:02;sw_version:1.02.00"},
        {"10.0.0.77", "serialno:BM-000021;hw_addr:00:1a:2b:3c:4d:77;sw_version:0.98.12"},
    };
    for (const auto& answer : answers) {
        discovery->parseResponse(QString::fromLatin1(answer[0]), 2382,
                                 QStringLiteral("KwelDiscoveryResponse;device:brindlemor;") +
                                     QString::fromLatin1(answer[1]));
    }
    return dialog;
}

} // namespace

GALLERY_SCREEN(about, "dialogs-about")
{
    Q_UNUSED(context)
    return new BrindlemorDialog(
        ConfigurationFolders::beside(QStringLiteral("/opt/MyBrindlemorLE")));
}

// Installed: the configuration and the logs in the user's folders, two links.
GALLERY_SCREEN(aboutInstalled, "dialogs-about-installed")
{
    Q_UNUSED(context)
    return new BrindlemorDialog(
        ConfigurationFolders::user(QStringLiteral("/home/operator/.config/MyBrindlemorLE"),
                                   QStringLiteral("/home/operator/.local/share/MyBrindlemorLE")));
}

GALLERY_SCREEN(connectEmpty, "dialogs-connect-empty")
{
    Q_UNUSED(context)
    return new ConnectDeviceDialog;
}

GALLERY_SCREEN(connectFilled, "dialogs-connect-filled")
{
    Q_UNUSED(context)
    Configuration configuration(configurationFile(true));
    configuration.readConfiguration();
    auto* dialog = new ConnectDeviceDialog;
    // Prefilled from the configuration written with devices, plus one further address passed
    // beside it.
    dialog->prefill(configuration, QStringLiteral("192.168.100.200"));
    dialog->tcpCheckBox->setChecked(true);
    return dialog;
}

GALLERY_SCREEN(connectBadAddress, "dialogs-connect-refused-address")
{
    // An address with only two of its four dotted parts.
    Q_UNUSED(context)
    return pressOk(connectDialog("192.13", "7001", "3000"));
}

GALLERY_SCREEN(connectBadPort, "dialogs-connect-refused-port")
{
    // A port above 65535.
    Q_UNUSED(context)
    return pressOk(connectDialog("192.168.1.10", "70001", "3000"));
}

GALLERY_SCREEN(connectEmptyPort, "dialogs-connect-refused-port-empty")
{
    Q_UNUSED(context)
    return pressOk(connectDialog("192.168.1.10", "", "3000"));
}

GALLERY_SCREEN(connectBadUdpPort, "dialogs-connect-refused-udp-port")
{
    Q_UNUSED(context)
    // Every UDP port from the base up is taken: the operator can only switch to TCP.
    return pressOk(connectDialog("192.168.1.10", "7001", "0"));
}

GALLERY_SCREEN(connectEmptyAddress, "dialogs-connect-refused-address-empty")
{
    Q_UNUSED(context)
    return pressOk(connectDialog("", "7001", "3000"));
}

GALLERY_SCREEN(infoAdd, "dialogs-deviceinfo-add-empty")
{
    // Empty address with the port prefilled: the dialog as it opens for a new device.
    Q_UNUSED(context)
    return addDeviceDialog("", "7001");
}

GALLERY_SCREEN(infoEdit, "dialogs-deviceinfo-edit-filled")
{
    Q_UNUSED(context)
    auto* dialog = new DeviceInfoDialog;
    dialog->setWindowTitle(DeviceInfoDialog::tr("Edit Device"));
    // In edit the address cannot be changed, and the other fields come from one known device
    // through setKnownDevice.
    dialog->addressEdit->setReadOnly(true);
    dialog->setKnownDevice(known("192.168.1.9", 7001, "Outside broadcast van", true));
    return dialog;
}

GALLERY_SCREEN(infoBadAddress, "dialogs-deviceinfo-refused-address")
{
    Q_UNUSED(context)
    return pressOk(addDeviceDialog("studio-a.example.net", "7001"));
}

GALLERY_SCREEN(infoBadIpv6, "dialogs-deviceinfo-refused-address-ipv6")
{
    Q_UNUSED(context)
    return pressOk(addDeviceDialog("fe80::1:2ff:fe3c:4d5e%eth0-with-a-long-scope", "7001"));
}

GALLERY_SCREEN(infoBadPort, "dialogs-deviceinfo-refused-port")
{
    Q_UNUSED(context)
    return pressOk(addDeviceDialog("192.168.1.20", "7001x"));
}

GALLERY_SCREEN(manageEmpty, "dialogs-manage-empty")
{
    Q_UNUSED(context)
    return new ManageDevicesDialog(configurationFile(false));
}

GALLERY_SCREEN(manageFilled, "dialogs-manage-filled")
{
    Q_UNUSED(context)
    auto* dialog = new ManageDevicesDialog(configurationFile(true));
    dialog->show();
    gallerySettle(10);
    if (auto* view = dialog->findChild<QTableView*>())
        clickRow(view, 2);
    return dialog;
}

GALLERY_SCREEN(manageSaveFailed, "dialogs-manage-save-failed")
{
    Q_UNUSED(context)
    // A folder that does not exist: nothing can be written there.
    static QTemporaryDir folder;
    auto* dialog =
        new ManageDevicesDialog(folder.filePath(QStringLiteral("gone/MyBrindlemorLE.xml")));
    dialog->show();
    gallerySettle(10);
    // Queued, so it runs only on a later pass of the event loop, after the Add click below has
    // started; it then fills and accepts whatever DeviceInfoDialog child the dialog has, and does
    // nothing if there is none.
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
            if (auto* info = dialog->findChild<DeviceInfoDialog*>()) {
                info->addressEdit->setText(QStringLiteral("192.168.1.30"));
                info->nameEdit->setText(QStringLiteral("Studio B"));
                info->accept();
            }
        },
        Qt::QueuedConnection);
    // The translated text keeps its ampersand, which button compares as part of the text.
    if (QPushButton* add = button(dialog, ManageDevicesDialog::tr("&Add")))
        add->click();
    return dialog;
}

GALLERY_SCREEN(discoveryEmpty, "dialogs-discovery-empty")
{
    // Empty configuration and no answers: discoveryDialog returns before any response is parsed.
    Q_UNUSED(context)
    return discoveryDialog(false);
}

GALLERY_SCREEN(discoveryFilled, "dialogs-discovery-filled")
{
    Q_UNUSED(context)
    auto* dialog = discoveryDialog(true);
    dialog->show();
    gallerySettle(10);
    // Selects the table's second row once the dialog is shown and settled.
    if (auto* view = dialog->findChild<QTableView*>())
        clickRow(view, 1);
    return dialog;
}
