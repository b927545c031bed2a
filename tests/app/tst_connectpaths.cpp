// Every way the main window reaches a device, against fake devices on
// loopback and discovery answers from test peers: the connect dialog, the
// recent menu, the managed devices, discovery; the disconnect question; and
// the bad input that must never reach the link from any of them.
#include "AppProbes.h"
#include "Brindlemor.h"
#include "CCom.h"
#include "ConnectDeviceDialog.h"
#include "DeviceRig.h"
#include "DialogDriver.h"
#include "FakeDevice.h"
#include "ManageDevicesDialog.h"
#include "ManageDevicesView.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"
#include "VastrelDiscoveryDialog.h"
#include "VastrelDiscoveryView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <memory>
#include <vector>

using namespace DialogDriver;

namespace {

// Far from the ports other programs on the machine are likely to hold.
constexpr int kBaseDatagramPort = 47310;
// The loopback address the discovered fake device listens on and the first discovery peer answers
// from; tests find that device's row in the discovery dialog by this exact text.
const QString kDiscovered = QStringLiteral("127.0.0.10");

// Devices that answer discovery, each from a loopback address of its own
// (any 127/8 address is local on Linux), to whichever port asked.
struct DiscoveryPeer
{
    // Binds the request socket first and records in bound whether that worked, which init checks;
    // every datagram that arrives later is answered once by each registered device socket.
    DiscoveryPeer()
    {
        // Port 0 lets the system pick a free port; endpoints() later hands it to the window as the
        // request port.
        bound = requests.bind(QHostAddress(QHostAddress::LocalHost), 0);
        // The handler captures this but is tied to requests as its context object, so it goes away
        // together with the peer's socket.
        QObject::connect(&requests, &QUdpSocket::readyRead, &requests, [this] {
            while (requests.hasPendingDatagrams()) {
                const QNetworkDatagram request = requests.receiveDatagram();
                // With the two devices added in init, one request brings two answers, each
                // "KwelDiscoveryResponse;device:brindlemor;" followed by that device's own fields.
                for (const auto& device : devices) {
                    device.first->writeDatagram(
                        "KwelDiscoveryResponse;device:brindlemor;" + device.second,
                        QHostAddress(QHostAddress::LocalHost), quint16(request.senderPort()));
                }
            }
        });
    }
    // Adds a device that answers from the given address on a system-chosen port; on a failed bind
    // it returns false and the device list is left as it was.
    bool addDevice(const QString& address, const QByteArray& fields)
    {
        auto socket = std::make_unique<QUdpSocket>();
        if (!socket->bind(QHostAddress(address), 0))
            return false;
        devices.emplace_back(std::move(socket), fields);
        return true;
    }
    VastrelDiscovery::Endpoints endpoints() const
    {
        VastrelDiscovery::Endpoints endpoints;
        endpoints.localAddresses = {QHostAddress(QHostAddress::LocalHost)};
        endpoints.localPort = 0;
        endpoints.requestAddress = QHostAddress(QHostAddress::LocalHost);
        endpoints.requestPort = requests.localPort();
        return endpoints;
    }

    QUdpSocket requests;
    bool bound = false;
    // Each device pairs its socket with the field text appended to its answer; the socket is held
    // by pointer so its address stays fixed as the vector grows.
    std::vector<std::pair<std::unique_ptr<QUdpSocket>, QByteArray>> devices;
};

// Answers every message box that shows while it lives (with the button
// given; NoButton presses Escape), keeping what each said.
class MessageBoxes
{
public:
    // Polls every 5 ms for an open message box; each box is handled at most once, and the object
    // only answers boxes while it is alive.
    explicit MessageBoxes(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this, answer] {
            auto* box = PopupHelper::openPopup<QMessageBox>();
            // A box that has just been answered can stay visible for a moment; the seen list keeps
            // it from being recorded and clicked twice.
            if (!box || !box->isVisible() || seen.contains(box))
                return;
            seen << box;
            // Each entry is the title and text joined by "|", for example "Disconnect|Are you sure
            // to disconnect?".
            said << box->windowTitle() + QLatin1Char('|') + box->text();
            // One entry per box, true when Cancel is the default button, so a plain Enter on that
            // box would not accept the question.
            cancelIsDefault << (box->defaultButton() == box->button(QMessageBox::Cancel));
            // When the box has no such button (NoButton never matches one), Escape is sent
            // instead, which closes it as a refusal.
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        poll.start();
    }
    QStringList said;
    QList<bool> cancelIsDefault;

private:
    QTimer poll;
    QList<QPointer<QMessageBox>> seen;
};

// Rejects every modal dialog of type T that shows while it lives: a dialog
// that must not be asked for is counted instead of blocking the test.
template <class T> class Unwanted
{
public:
    // Polls every 5 ms; each poll that finds a visible modal widget of type T counts it and
    // rejects it, so a dialog that must not appear cannot hold the test in its event loop.
    Unwanted()
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            // The cast takes subclasses too: Unwanted<QDialog> counts any dialog, the connect,
            // manage and discovery dialogs included.
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++shown;
            dialog->reject();
        });
        poll.start();
    }
    int shown = 0;

private:
    QTimer poll;
};

// Returns an empty array when the file cannot be opened; tests compare these bytes before and
// after an action, so any rewrite that changes the file fails them.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList recentInFile(const QString& path)
{
    Configuration file(path);
    // A single "unreadable" row makes a failed read show up plainly in a compare instead of
    // looking like an empty list.
    if (!file.readConfiguration())
        return {QStringLiteral("unreadable")};
    QStringList rows;
    for (const RecentDevice& device : qAsConst(file.recentDevices))
        rows << QStringLiteral("%1:%2:%3")
                    .arg(device.address.toString())
                    .arg(device.port)
                    .arg(device.datagramPort);
    return rows;
}

// Builds a managed device entry; tcp fills audioLevelsTcp, which the tests treat as levels over
// TCP, with datagram port 1 expected on the link.
KnownDevice known(const QString& address, int port, const QString& name, bool tcp)
{
    KnownDevice device;
    device.address = QHostAddress(address);
    device.port = port;
    device.name = name;
    device.audioLevelsTcp = tcp;
    return device;
}

// Builds a recent entry; a datagramPort of 1 stands for levels over TCP, as verifyConnecting
// expects no audio socket for it.
RecentDevice recent(const QString& address, int port, int datagramPort)
{
    RecentDevice device;
    device.address = QHostAddress(address);
    device.port = port;
    device.datagramPort = datagramPort;
    return device;
}

// A port that nothing listens on: the system's choice, let go again.
quint16 unusedPort()
{
    // The server closes when it goes out of scope, freeing the port again; 0 comes back when
    // listening fails, and the caller rejects that value.
    QTcpServer server;
    return server.listen(QHostAddress::Any, 0) ? server.serverPort() : 0;
}

// Double-clicks the discovered device's row once discovery has shown it.
void chooseDiscovered(VastrelDiscoveryDialog* dialog, const QString& address)
{
    // QVERIFY inside this void helper only returns from it, so a missing view makes the later wait
    // on the caller's side fail instead.
    auto* view = dialog->findChild<VastrelDiscoveryView*>();
    QVERIFY(view);
    QModelIndex row;
    // QTRY_VERIFY reruns the lambda until an exact match on the address text in column 0 appears,
    // keeping the found index in row for the click below.
    QTRY_VERIFY((row =
                     [&] {
                         const QModelIndexList found =
                             view->model()->match(view->model()->index(0, 0), Qt::DisplayRole,
                                                  address, 1, Qt::MatchExactly);
                         return found.value(0);
                     }())
                    .isValid());
    // Double-clicks the centre of column 1 of the found row, the column connectFromDiscovery reads
    // the shown name from.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       view->visualRect(row.sibling(row.row(), 1)).center());
}

} // namespace

// Each test gets a fresh temporary directory, the two fake devices and the discovery peer from
// init; com is a singleton shared by every test, so cleanup must close it and wait until it is
// unconnected before the next one starts.
class TestConnectPaths : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectThroughTheDialog_data();
    void connectThroughTheDialog();
    void cancelledDialogChangesNothing();
    void recentMenuEntries();
    void connectFromRecent_data();
    void connectFromRecent();
    void connectFromManaged_data();
    void connectFromManaged();
    void connectFromDiscovery_data();
    void connectFromDiscovery();
    void failedAttemptRecordsNothing_data();
    void failedAttemptRecordsNothing();
    void disconnectAsksFirst_data();
    void disconnectAsksFirst();
    void messageTypedOnTheKeyboard();
    void badInputNeverReachesTheLink_data();
    void badInputNeverReachesTheLink();

private:
    // Lives in the fresh temporary directory, which is also the folder the window is built on in
    // makeWindow.
    QString configPath() const { return dir->filePath(QStringLiteral("MyBrindlemorLE.xml")); }
    void writeFile(const QList<KnownDevice>& knownDevices, const QList<RecentDevice>& recents,
                   int baseDatagramPort = kBaseDatagramPort);
    void makeWindow();
    QStringList openRecentMenu();
    // Connect on the first row of Manage devices; true when the dialog came
    // (a dialog that lists nothing is closed without a choice).
    bool connectFirstManaged();
    void verifyConnecting(const QString& host, int port, int datagramPort);
    void verifyIdle();
    // The main window's own widget of that name.
    template <class T> T* child(const char* name) const
    {
        // Looks the widget up under the main window by object name through AppProbes::ownChild.
        return AppProbes::ownChild<T>(window.get(), name);
    }

    // All of these are reset in cleanup in a set order rather than left to member destruction.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeDevice> dev;
    std::unique_ptr<FakeDevice> discoveredDev; // listens on kDiscovered
    std::unique_ptr<DiscoveryPeer> peer;
    std::unique_ptr<Brindlemor> window;
    // Fetched once per test object; since the instance is shared, its host, ports and state
    // outlive any single window.
    zel::CCom* com = zel::CCom::instance();
};

bool TestConnectPaths::connectFirstManaged()
{
    // The handler is set up before the action is triggered, so it is in place when the dialog
    // appears; chosen reports afterwards whether it ran.
    const auto chosen = whenModal<ManageDevicesDialog>([](ManageDevicesDialog* dialog) {
        auto* view = dialog->findChild<ManageDevicesView*>();
        // With no rows there is nothing to choose, so the dialog is rejected and the caller gets
        // false.
        if (view->model()->rowCount() == 0) {
            dialog->reject();
            return;
        }
        // Selects the first row by clicking its first column, then presses "&Connect" for that
        // selection.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(view->model()->index(0, 0)).center());
        QVERIFY(PopupHelper::clickButton(dialog, QStringLiteral("&Connect")));
    });
    child<QAction>("manageAction")->trigger();
    return *chosen;
}

// Any failed check here stops init, and Qt Test then skips the test function for that row.
void TestConnectPaths::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    dev = std::make_unique<FakeDevice>();
    FAKE_DEVICE_START(*dev);
    discoveredDev = std::make_unique<FakeDevice>();
    // Port 0 lets the system choose; the chosen port is read back later through
    // discoveredDev->port().
    QVERIFY2(discoveredDev->start(0, QHostAddress(kDiscovered)),
             qPrintable(discoveredDev->errorString()));
    peer = std::make_unique<DiscoveryPeer>();
    QVERIFY(peer->bound);
    QVERIFY(peer->addDevice(kDiscovered, "serialno:S10;sw_version:1.02.00"));
    QVERIFY(peer->addDevice(QStringLiteral("127.0.0.11"), "serialno:S11"));
}

void TestConnectPaths::cleanup()
{
    // Open popups go first so no dialog or box is left holding an event loop when the window is
    // destroyed.
    PopupHelper::closeAllPopups();
    window.reset();
    com->close();
    // Waiting for the unconnected state keeps the next test from seeing a link still closing from
    // this one.
    QTRY_COMPARE(com->connectionState(), RpcConnection::UnconnectedState);
    // The peer and fake devices go last, only after the link to them is down.
    peer.reset();
    discoveredDev.reset();
    dev.reset();
}

// The file the window finds at start: the fake device's port is the default.
void TestConnectPaths::writeFile(const QList<KnownDevice>& knownDevices,
                                 const QList<RecentDevice>& recents, int baseDatagramPort)
{
    // defaultPort is the port the connect dialog offers; connectThroughTheDialog checks that it
    // shows the fake device's port.
    Configuration stored(configPath());
    stored.defaultPort = dev->port();
    stored.baseDatagramPort = baseDatagramPort;
    for (const KnownDevice& device : knownDevices)
        stored.knownDevices.insert(device.address.toString(), device);
    stored.recentDevices = recents;
    QVERIFY(stored.writeConfiguration());
}

void TestConnectPaths::makeWindow()
{
    // The window is built on the temporary directory, so it reads the file written by writeFile.
    window = std::make_unique<Brindlemor>(dir->path());
    // Discovery endpoints are set before start() and show(), so the window has the peer's request
    // port from the start.
    window->setDiscoveryEndpoints(peer->endpoints());
    window->start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Opens "&Recent" as the menu bar does and reads its entries; a disabled
// entry is marked "(disabled)".
QStringList TestConnectPaths::openRecentMenu()
{
    // The popup position is just a point inside the window; the wait below gives up with a
    // one-entry list naming the failure.
    auto* menu = child<QMenu>("recentMenu");
    menu->popup(window->mapToGlobal(QPoint(100, 30)));
    QStringList entries;
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return {QStringLiteral("menu did not open")};
    for (const QAction* action : menu->actions()) {
        // The text as the menu shows it, without shortcut markers.
        QString shown = action->text();
        // A doubled "&" is a literal ampersand and a single one marks a shortcut; the placeholder
        // keeps the literal ones through the removal, so "R&&D" ends as "R&D" and "&Recent" as
        // "Recent".
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        shown.remove(QLatin1Char('&'));
        shown.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        entries << shown + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    }
    // Closing the menu again leaves its actions in place for the tests that trigger them
    // afterwards.
    menu->close();
    return entries;
}

// The link is on its way with these values and the window says so.
void TestConnectPaths::verifyConnecting(const QString& host, int port, int datagramPort)
{
    // The first checks run at once, before the link completes; only then does it wait for the
    // connected state and the final status text.
    QVERIFY(com->connection().isActive());
    QCOMPARE(com->host(), host);
    QCOMPARE(int(com->port()), port);
    QCOMPARE(int(com->audioPort()), datagramPort);
    // Datagram port 1 means levels over TCP, so no audio socket is expected; any other value
    // expects one.
    QCOMPARE(bool(com->audioSocket()), datagramPort != 1);
    QCOMPARE(child<QAction>("connectAction")->text(), QStringLiteral("&Disconnect"));
    QVERIFY(child<QAction>("connectAction")->isEnabled());
    // While a link is active, browse, recent and manage must all be disabled and only the
    // Disconnect action stays usable.
    QVERIFY(!child<QAction>("browseAction")->isEnabled());
    QVERIFY(!child<QMenu>("recentMenu")->isEnabled());
    QVERIFY(!child<QAction>("manageAction")->isEnabled());
    QTRY_COMPARE(com->connectionState(), RpcConnection::ConnectedState);
    QCOMPARE(child<QLabel>("statusLabel")->text(),
             QStringLiteral("Connected to device <%1>").arg(host));
}

void TestConnectPaths::verifyIdle()
{
    // Checks that no link is active, the idle status and Connect texts are shown, and browse,
    // recent and manage can be used again.
    QVERIFY(!com->connection().isActive());
    QCOMPARE(child<QLabel>("statusLabel")->text(), QStringLiteral("No active connection"));
    QCOMPARE(child<QAction>("connectAction")->text(), QStringLiteral("&Connect..."));
    for (QAction* entry : {child<QAction>("browseAction"), child<QMenu>("recentMenu")->menuAction(),
                           child<QAction>("manageAction")})
        QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
}

void TestConnectPaths::connectThroughTheDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<int>("datagramPort");

    // 127.0.0.5 holds the base port, so the next free one is offered.
    QTest::newRow("levels over UDP") << "127.0.0.1" << false << kBaseDatagramPort + 1;
    // With levels over TCP the link is given datagram port 1 instead of a UDP port, although the
    // dialog still offers the next free one.
    QTest::newRow("levels over TCP") << "127.0.0.1" << true << 1;
    // Blanks around the text and leading zeros in the parts are still expected to reach the link
    // as host 127.0.0.1.
    QTest::newRow("leading zeros and blanks") << " 127.000.0.01 " << false << kBaseDatagramPort + 1;
}

void TestConnectPaths::connectThroughTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(bool, tcp);
    QFETCH(int, datagramPort);

    writeFile({known("127.0.0.1", 7005, QString(), !tcp)},
              {recent("127.0.0.5", 7001, kBaseDatagramPort), recent("127.0.0.1", 7005, 3)});
    makeWindow();

    QStringList offered;
    const auto answered = whenModal<ConnectDeviceDialog>([&](ConnectDeviceDialog* dialog) {
        // The fields are recorded before being overwritten, to prove what the dialog offers: an
        // empty address, the default port and the next free datagram port.
        offered << dialog->windowTitle() << dialog->addressEdit->text() << dialog->portEdit->text()
                << dialog->datagramPortEdit->text();
        dialog->addressEdit->setText(typed);
        dialog->tcpCheckBox->setChecked(tcp);
        QVERIFY(PopupHelper::clickButton(dialog, QStringLiteral("OK")));
    });
    child<QAction>("connectAction")->trigger();
    // True only if the handler ran, that is, the dialog was shown and answered.
    QVERIFY(*answered);
    QCOMPARE(offered, (QStringList{"Connect Remote Device", "", QString::number(dev->port()),
                                   QString::number(kBaseDatagramPort + 1)}));
    // Read straight after the dialog closes, while the link is still being set up;
    // verifyConnecting then waits for the "Connected to" text.
    QCOMPARE(child<QLabel>("statusLabel")->text(),
             QStringLiteral("Connecting to device <127.0.0.1>"));
    verifyConnecting(QStringLiteral("127.0.0.1"), dev->port(), datagramPort);

    // First in the file, once, and the known device takes the port and the
    // choice of levels.
    QCOMPARE(recentInFile(configPath()),
             (QStringList{QStringLiteral("127.0.0.1:%1:%2").arg(dev->port()).arg(datagramPort),
                          QStringLiteral("127.0.0.5:7001:%1").arg(kBaseDatagramPort)}));
    // A fresh read shows what the window has written to disk, not what the test wrote.
    Configuration file(configPath());
    QVERIFY(file.readConfiguration());
    QCOMPARE(file.knownDevices.value("127.0.0.1").port, int(dev->port()));
    QCOMPARE(file.knownDevices.value("127.0.0.1").audioLevelsTcp, tcp);

    // The login names the known device by the address the link was given.
    emit window->findChild<QSelvaneWindow*>()->loginClicked(QStringLiteral("Studio 1"));
    // The same Configuration object reads again to pick up the name stored by the login.
    QVERIFY(file.readConfiguration());
    QCOMPARE(file.knownDevices.value("127.0.0.1").name, QStringLiteral("Studio 1"));
    QCOMPARE(child<QLabel>("deviceNameLabel")->text(), QStringLiteral("Studio 1"));
}

void TestConnectPaths::cancelledDialogChangesNothing()
{
    writeFile({}, {recent("127.0.0.5", 7001, kBaseDatagramPort)});
    const QByteArray before = fileBytes(configPath());
    makeWindow();
    const auto answered = whenModal<ConnectDeviceDialog>([](ConnectDeviceDialog* dialog) {
        dialog->addressEdit->setText(QStringLiteral("127.0.0.1"));
        // Escape rejects the dialog although an address was typed; the untouched file and the zero
        // accept count show that nothing was stored or dialled.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    child<QAction>("connectAction")->trigger();
    QVERIFY(*answered);
    verifyIdle();
    QCOMPARE(dev->acceptedCount(), 0);
    QCOMPARE(fileBytes(configPath()), before);
}

void TestConnectPaths::recentMenuEntries()
{
    writeFile({}, {});
    makeWindow();
    // An empty recent list shows one disabled placeholder entry instead of nothing.
    QCOMPARE(openRecentMenu(), QStringList{"List is empty (disabled)"});

    // The menu reads the file each time it opens; names are plain text.
    writeFile({known("127.0.0.3", 7001, QStringLiteral("R&D <b>Van</b>"), false),
               known("127.0.0.2", 7001, QString(), false),
               known("127.0.0.9", 7001, QStringLiteral("Not recent"), false)},
              {recent("127.0.0.1", 7001, 1), recent("127.0.0.3", 7002, 3001),
               recent("127.0.0.2", 7003, 3002)});
    QCOMPARE(openRecentMenu(),
             (QStringList{"127.0.0.1", "127.0.0.3 - R&D <b>Van</b>", "127.0.0.2"}));
    QStringList keys;
    // Each entry carries its address as data, which is what identifies the device when the entry
    // is chosen.
    for (const QAction* action : child<QMenu>("recentMenu")->actions())
        keys << action->data().toString();
    QCOMPARE(keys, (QStringList{"127.0.0.1", "127.0.0.3", "127.0.0.2"}));

    // The file is rewritten while the window runs, and the next opening of the menu already
    // reflects it.
    writeFile({}, {});
    QCOMPARE(openRecentMenu(), QStringList{"List is empty (disabled)"});
}

void TestConnectPaths::connectFromRecent_data()
{
    QTest::addColumn<int>("datagramPort");
    // A datagram port stored with a recent entry is expected on the link as stored, not worked out
    // again from the base port.
    QTest::newRow("its own UDP port") << kBaseDatagramPort + 7;
    QTest::newRow("levels over TCP") << 1;
}

void TestConnectPaths::connectFromRecent()
{
    QFETCH(int, datagramPort);
    writeFile({}, {recent("127.0.0.5", 7001, kBaseDatagramPort),
                   recent("127.0.0.1", dev->port(), datagramPort)});
    makeWindow();
    // The menu must be opened first: it is filled from the file each time it opens, so its actions
    // exist only afterwards.
    QCOMPARE(openRecentMenu(), (QStringList{"127.0.0.5", "127.0.0.1"}));
    child<QMenu>("recentMenu")->actions().at(1)->trigger();
    verifyConnecting(QStringLiteral("127.0.0.1"), dev->port(), datagramPort);
    // The chosen entry moves to the front of the file and the other keeps its values.
    QCOMPARE(recentInFile(configPath()),
             (QStringList{QStringLiteral("127.0.0.1:%1:%2").arg(dev->port()).arg(datagramPort),
                          QStringLiteral("127.0.0.5:7001:%1").arg(kBaseDatagramPort)}));

    // An entry of a menu read before is no way round the connection.
    child<QMenu>("recentMenu")->actions().at(0)->trigger();
    // Triggering the first, older entry while connected must leave the link on 127.0.0.1.
    QCOMPARE(com->host(), QStringLiteral("127.0.0.1"));
}

void TestConnectPaths::connectFromManaged_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<int>("datagramPort");
    QTest::newRow("next free UDP port") << false << kBaseDatagramPort + 1;
    QTest::newRow("levels over TCP") << true << 1;
}

void TestConnectPaths::connectFromManaged()
{
    QFETCH(bool, tcp);
    QFETCH(int, datagramPort);
    writeFile({known("127.0.0.1", dev->port(), QStringLiteral("Desk"), tcp)},
              {recent("127.0.0.5", 7001, kBaseDatagramPort)});
    makeWindow();

    QVERIFY(connectFirstManaged());
    verifyConnecting(QStringLiteral("127.0.0.1"), dev->port(), datagramPort);
    // Only the front entry is checked; value(0) gives an empty string when the list is empty,
    // which then fails the compare.
    QCOMPARE(recentInFile(configPath()).value(0),
             QStringLiteral("127.0.0.1:%1:%2").arg(dev->port()).arg(datagramPort));

    // Nothing opens another dialog while the link is active.
    Unwanted<QDialog> dialogs;
    // Both actions are triggered while connected; the Unwanted object above counts any dialog they
    // open, and none may appear.
    child<QAction>("manageAction")->trigger();
    child<QAction>("browseAction")->trigger();
    QCOMPARE(dialogs.shown, 0);
    QVERIFY(com->connection().isActive());
}

void TestConnectPaths::connectFromDiscovery_data()
{
    QTest::addColumn<bool>("isKnown");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<int>("datagramPort");
    // With no recent entries the base port is free, so a new device with levels over UDP is
    // offered the base port itself.
    QTest::newRow("new device, ports asked") << false << false << kBaseDatagramPort;
    QTest::newRow("new device, levels over TCP") << false << true << 1;
    // A known device goes straight to connecting with its stored port and choice, without the
    // connect dialog.
    QTest::newRow("known device connects at once") << true << true << 1;
    QTest::newRow("known device, next free UDP port") << true << false << kBaseDatagramPort;
}

void TestConnectPaths::connectFromDiscovery()
{
    QFETCH(bool, isKnown);
    QFETCH(bool, tcp);
    QFETCH(int, datagramPort);
    // All ports in this test are the discovered fake device's, so a link that reaches dev instead
    // is caught by its accept count.
    const int port = discoveredDev->port();
    QList<KnownDevice> knownDevices;
    if (isKnown)
        knownDevices << known(kDiscovered, port, QStringLiteral("<i>Van</i>"), tcp);
    writeFile(knownDevices, {});
    // The default port of a new device is the discovered fake device's.
    Configuration stored(configPath());
    QVERIFY(stored.readConfiguration());
    // Only the default port changes from what writeFile stored; the rest of the file stays as
    // written.
    stored.defaultPort = port;
    QVERIFY(stored.writeConfiguration());
    makeWindow();

    QString nameShown;
    // After choosing the row, the handler reads the name column for the discovered address: the
    // stored name for a known device, shown literally, or "Brindlemor" for a new one.
    const auto chosen = whenModal<VastrelDiscoveryDialog>([&](VastrelDiscoveryDialog* dialog) {
        chooseDiscovered(dialog, kDiscovered);
        auto* view = dialog->findChild<VastrelDiscoveryView*>();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, 0).data().toString() == kDiscovered)
                nameShown = view->model()->index(row, 1).data().toString();
        }
    });
    if (isKnown) {
        // A known device takes its stored port and choice of levels.
        Unwanted<ConnectDeviceDialog> asked;
        // The Unwanted object declared just above counts a connect dialog if one appears; for a
        // known device the count must stay at zero.
        child<QAction>("browseAction")->trigger();
        QCOMPARE(asked.shown, 0);
    } else {
        QStringList asked;
        // For a new device the dialog comes prefilled with the discovered address, the default
        // port and the base datagram port; only the levels choice is changed here.
        const auto answered = whenModal<ConnectDeviceDialog>([&](ConnectDeviceDialog* dialog) {
            asked << dialog->addressEdit->text() << dialog->portEdit->text()
                  << dialog->datagramPortEdit->text();
            dialog->tcpCheckBox->setChecked(tcp);
            QVERIFY(PopupHelper::clickButton(dialog, QStringLiteral("OK")));
        });
        child<QAction>("browseAction")->trigger();
        QVERIFY(*answered);
        QCOMPARE(asked, (QStringList{kDiscovered, QString::number(port),
                                     QString::number(kBaseDatagramPort)}));
    }
    // Checked only after the trigger returns, since the handler runs while the dialog is shown.
    QVERIFY(*chosen);
    QCOMPARE(nameShown, isKnown ? QStringLiteral("<i>Van</i>") : QStringLiteral("Brindlemor"));
    verifyConnecting(kDiscovered, port, datagramPort);
    // The link must have gone to the discovered device only, never to the fake device on
    // 127.0.0.1.
    QCOMPARE(dev->acceptedCount(), 0);
    // The recent list then holds exactly this one entry, with the values the link was given.
    QCOMPARE(recentInFile(configPath()),
             QStringList{QStringLiteral("%1:%2:%3").arg(kDiscovered).arg(port).arg(datagramPort)});
}

void TestConnectPaths::failedAttemptRecordsNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("connect dialog") << "dialog";
    QTest::newRow("recent entry") << "recent";
    QTest::newRow("managed device") << "managed";
    QTest::newRow("discovered known device") << "discovered known";
    QTest::newRow("discovered device, ports asked") << "discovered new";
}

// Each path aims at a port where nothing listens; the working entries of the
// file must survive the attempt and the disconnect that gives it up.
void TestConnectPaths::failedAttemptRecordsNothing()
{
    QFETCH(QString, path);
    // A port that was free a moment ago; a zero means no port could be found, and the test stops
    // there.
    const quint16 dead = unusedPort();
    QVERIFY(dead != 0);
    QList<KnownDevice> knownDevices{
        known("127.0.0.1", path == "managed" ? dead : dev->port(), "Demo box", false)};
    // The discovered known device is stored with the dead port and levels over TCP, so choosing it
    // in discovery connects at once to a refusing port.
    if (path == "discovered known")
        knownDevices << known(kDiscovered, dead, QStringLiteral("Van"), true);
    writeFile(knownDevices,
              {recent("127.0.0.5", 7001, kBaseDatagramPort),
               recent("127.0.0.1", path == "recent" ? dead : dev->port(), kBaseDatagramPort + 1)});
    const QByteArray before = fileBytes(configPath());
    makeWindow();
    // The menu is read once before the attempt, to be compared with a second reading after the
    // disconnect.
    const QStringList recentBefore = openRecentMenu();

    const auto typePort = [dead](ConnectDeviceDialog* dialog) {
        // Discovery fills in the address.
        if (dialog->addressEdit->text().isEmpty())
            dialog->addressEdit->setText(QStringLiteral("127.0.0.1"));
        dialog->portEdit->setText(QString::number(dead));
        dialog->tcpCheckBox->setChecked(true);
        QVERIFY(PopupHelper::clickButton(dialog, QStringLiteral("OK")));
    };
    std::shared_ptr<bool> typed;
    // The typing handler is armed only for the two paths that show the connect dialog.
    if (path == "dialog" || path == "discovered new")
        typed = whenModal<ConnectDeviceDialog>(typePort);
    if (path == "dialog") {
        child<QAction>("connectAction")->trigger();
    } else if (path == "recent") {
        child<QMenu>("recentMenu")->actions().at(1)->trigger();
    } else if (path == "managed") {
        QVERIFY(connectFirstManaged());
    } else {
        const auto chosen = whenModal<VastrelDiscoveryDialog>(
            [](VastrelDiscoveryDialog* dialog) { chooseDiscovered(dialog, kDiscovered); });
        child<QAction>("browseAction")->trigger();
        QVERIFY(*chosen);
    }
    if (typed)
        QVERIFY(*typed);

    // The link is active even though nothing answers, and it carries the dead port, which shows
    // the attempt went through the chosen path.
    QVERIFY(com->connection().isActive());
    QCOMPARE(int(com->port()), int(dead));
    // Refused, and the link waits to try again.
    QTRY_VERIFY(com->connection().reconnectCountdown() > 0);
    // The file is still byte-identical: a failed attempt neither moves a recent entry nor updates
    // a known device.
    QCOMPARE(fileBytes(configPath()), before);

    // Yes accepts the disconnect question; the compare below shows it was the only box.
    MessageBoxes boxes{QMessageBox::Yes};
    child<QAction>("connectAction")->trigger();
    QCOMPARE(boxes.said, QStringList{"Disconnect|Are you sure to disconnect?"});
    verifyIdle();
    QCOMPARE(fileBytes(configPath()), before);
    QCOMPARE(openRecentMenu(), recentBefore);
    // Neither fake device received a connection at any point of the attempt.
    QCOMPARE(dev->acceptedCount(), 0);
    QCOMPARE(discoveredDev->acceptedCount(), 0);
}

void TestConnectPaths::disconnectAsksFirst_data()
{
    // Answers are stored as int for the data table and cast back to a button when used; NoButton
    // makes MessageBoxes press Escape instead.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("disconnects");
    QTest::newRow("cancel keeps the connection") << int(QMessageBox::Cancel) << false;
    QTest::newRow("closing the question keeps it") << int(QMessageBox::NoButton) << false;
    QTest::newRow("yes disconnects") << int(QMessageBox::Yes) << true;
}

void TestConnectPaths::disconnectAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, disconnects);
    // Datagram port 1 sets levels over TCP, so no UDP port is needed for this link.
    writeFile({}, {recent("127.0.0.1", dev->port(), 1)});
    makeWindow();
    // Opening the menu fills it from the file; only then does the first action exist to trigger.
    openRecentMenu();
    child<QMenu>("recentMenu")->actions().at(0)->trigger();
    QTRY_COMPARE(com->connectionState(), RpcConnection::ConnectedState);
    auto* deviceWindow = window->findChild<QSelvaneWindow*>();
    // Logging in and going to the main page gives a state the answer must either keep or reset to
    // the login page.
    emit deviceWindow->loginClicked(QStringLiteral("Studio 1"));
    deviceWindow->pageActivated(QSelvane::PageMain);
    QCOMPARE(deviceWindow->currentPage, int(QSelvane::PageMain));

    MessageBoxes boxes{QMessageBox::StandardButton(answer)};
    child<QAction>("connectAction")->trigger();
    QCOMPARE(boxes.said, QStringList{"Disconnect|Are you sure to disconnect?"});
    // Cancel is the default button, so pressing Enter on the question keeps the connection.
    QCOMPARE(boxes.cancelIsDefault, QList<bool>{true});

    // A kept connection leaves the device window on its page and the fake device with exactly one
    // connection.
    if (!disconnects) {
        QVERIFY(com->connection().isActive());
        QCOMPARE(com->connectionState(), RpcConnection::ConnectedState);
        QCOMPARE(child<QAction>("connectAction")->text(), QStringLiteral("&Disconnect"));
        QVERIFY(child<QWidget>("bottomBar")->isVisible());
        QCOMPARE(deviceWindow->currentPage, int(QSelvane::PageMain));
        QCOMPARE(dev->connectionCount(), 1);
        return;
    }
    // After Yes the window goes idle, the status text turns red, the bottom bar hides and the
    // device window returns to the login page.
    verifyIdle();
    QCOMPARE(child<QLabel>("statusLabel")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(!child<QWidget>("bottomBar")->isVisible());
    QCOMPARE(deviceWindow->currentPage, int(QSelvane::PageLogin));
    // The fake device sees the close only after events are processed, hence the waiting compare.
    QTRY_COMPARE(dev->connectionCount(), 0);
    // And the device can be reached again from the menu.
    openRecentMenu();
    child<QMenu>("recentMenu")->actions().at(0)->trigger();
    QTRY_COMPARE(com->connectionState(), RpcConnection::ConnectedState);
}

void TestConnectPaths::messageTypedOnTheKeyboard()
{
    writeFile({}, {});
    makeWindow();
    // The client is connected straight to the fake device, without any of the window's connect
    // paths.
    QVERIFY(dev->connectClient(*com, 1));
    emit window->findChild<QSelvaneWindow*>()->loginClicked(QStringLiteral("Studio 1"));
    QTest::mouseClick(child<QAbstractButton>("messageButton"), Qt::LeftButton);
    // The keyboard must block the whole application and start with an empty line.
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->windowModality(), Qt::ApplicationModal);
    QCOMPARE(keyboard->lineEdit.text(), QString());
    QTest::keyClicks(&keyboard->lineEdit, QStringLiteral("Back in 5"));
    QVERIFY(PopupHelper::closePopup(keyboard, 0));
    // The typed text must reach the device as exactly one "DO" request to "display" carrying the
    // text as its message.
    QTRY_COMPARE(dev->count("DO", "display"), 1);
    QCOMPARE(dev->lastRequest().value("message"), std::string("Back in 5"));
}

void TestConnectPaths::badInputNeverReachesTheLink_data()
{
    // The path, what the file holds (PORT: the fake device's), what the
    // operator types in the connect dialog ("-" leaves the field), and a
    // part of the message shown ("" when nothing is said).
    QTest::addColumn<QString>("path");
    // knownXml and recentXml are pasted into the file as raw XML, so they can hold values a
    // written configuration would never contain.
    QTest::addColumn<QString>("knownXml");
    QTest::addColumn<QString>("recentXml");
    // The base datagram port written into the file; 65535 leaves a single port to hand out.
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    // Matched as a substring of the one box's "title|text"; an empty value means no box may appear
    // at all.
    QTest::addColumn<QString>("says");

    // A null string leaves a section of the file empty and, as says, means no box is expected.
    const QString none;
    const int base = kBaseDatagramPort;
    // The only UDP port the configuration could hand out is taken.
    const QString portsTaken =
        QStringLiteral("<device address=\"127.0.0.5\" port=\"7001\" datagramPort=\"65535\"/>");
    // A managed device at the discovered address with levels over UDP, so connecting to it needs a
    // free datagram port.
    const QString knownUdp = QStringLiteral(
        "<device address=\"127.0.0.10\" port=\"PORT\" name=\"\" audioLevels=\"UDP\"/>");

    QTest::newRow("dialog: host name") << "dialog" << none << none << base << "localhost"
                                       << "-"
                                       << "\"localhost\" is not an IPv4 address";
    QTest::newRow("dialog: short form") << "dialog" << none << none << base << "127.1"
                                        << "-"
                                        << "\"127.1\" is not an IPv4 address";
    QTest::newRow("dialog: IPv6") << "dialog" << none << none << base << "::1"
                                  << "-"
                                  << "not an IPv4 address";
    QTest::newRow("dialog: port 0") << "dialog" << none << none << base << "127.0.0.1"
                                    << "0"
                                    << "\"0\" is not a port number";
    QTest::newRow("dialog: port 65536") << "dialog" << none << none << base << "127.0.0.1"
                                        << "65536"
                                        << "\"65536\" is not a port number";
    // 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits; the row checks it is still
    // refused as a port.
    QTest::newRow("dialog: port beyond 32 bits") << "dialog" << none << none << base << "127.0.0.1"
                                                 << "4294967297"
                                                 << "not a port number";
    // With 65535 taken by the recent entry, the dialog has no free port to offer and its datagram
    // field holds "0", which OK then refuses.
    QTest::newRow("dialog: no UDP port left")
        << "dialog" << none << portsTaken << 65535 << "127.0.0.1"
        << "-"
        << "UDP Port \"0\" is not a port number";
    QTest::newRow("discovered: address changed to a name")
        << "discovered" << none << none << base << "studio-a.example.net"
        << "-"
        << "not an IPv4 address";
    QTest::newRow("discovered: port 70001") << "discovered" << none << none << base << "-"
                                            << "70001"
                                            << "not a port number";
    // Choosing a known device in discovery opens no dialog, so the window itself must report the
    // missing port.
    QTest::newRow("discovered known: no UDP port left")
        << "discovered" << knownUdp << portsTaken << 65535 << "-"
        << "-"
        << "No UDP port from 65535 to 65535 is free";
    QTest::newRow("managed: no UDP port left")
        << "managed" << knownUdp << portsTaken << 65535 << "-"
        << "-"
        << "No UDP port from 65535 to 65535 is free";
    // A bad stored address or port must stop the managed path without any box and without
    // dialling.
    QTest::newRow("managed: host name in the file")
        << "managed"
        << "<device address=\"localhost\" port=\"PORT\" name=\"\" audioLevels=\"TCP\"/>" << none
        << base << "-"
        << "-" << none;
    QTest::newRow("managed: port above 65535 in the file")
        << "managed"
        << "<device address=\"127.0.0.1\" port=\"70001\" name=\"\" audioLevels=\"TCP\"/>" << none
        << base << "-"
        << "-" << none;
    // Bad recent entries are not listed: the test expects only the disabled placeholder for every
    // recent row.
    QTest::newRow("recent: short form in the file")
        << "recent" << none << "<device address=\"127.1\" port=\"PORT\" datagramPort=\"1\"/>"
        << base << "-"
        << "-" << none;
    QTest::newRow("recent: port above 65535 in the file")
        << "recent" << none << "<device address=\"127.0.0.1\" port=\"70001\" datagramPort=\"1\"/>"
        << base << "-"
        << "-" << none;
    QTest::newRow("recent: datagram port 0 in the file")
        << "recent" << none << "<device address=\"127.0.0.1\" port=\"PORT\" datagramPort=\"0\"/>"
        << base << "-"
        << "-" << none;
}

void TestConnectPaths::badInputNeverReachesTheLink()
{
    QFETCH(QString, path);
    QFETCH(QString, knownXml);
    QFETCH(QString, recentXml);
    QFETCH(int, base);
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, says);

    // %1 takes the known devices and %2 the recent ones, then %3 the base port; every PORT becomes
    // the discovered fake device's port, the default port included.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\"?>\n<settings version=\"1\"><knownDevices>%1"
                       "</knownDevices><recentDevices maxDevices=\"10\" defaultPort=\"PORT\" "
                       "baseDatagramPort=\"%3\">%2</recentDevices></settings>\n")
            .arg(knownXml, recentXml)
            .arg(base)
            .replace(QStringLiteral("PORT"), QString::number(discoveredDev->port()));
    {
        // The file is closed at the end of the block, so its content is on disk before the window
        // reads it.
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
    }
    makeWindow();

    // Answers each error box with Ok; after the box, the connect dialog must still be open.
    MessageBoxes boxes;
    // The connect dialog refuses and stays; the operator then gives up.
    const bool asksPorts = path == QLatin1String("dialog") ||
                           (path == QLatin1String("discovered") && knownXml.isEmpty());
    // Set only for the paths where the connect dialog is expected to appear.
    std::shared_ptr<bool> typed;
    if (asksPorts)
        typed = whenModal<ConnectDeviceDialog>([&](ConnectDeviceDialog* dialog) {
            // "-" keeps what the dialog offers in that field.
            if (address != QLatin1String("-"))
                dialog->addressEdit->setText(address);
            if (port != QLatin1String("-"))
                dialog->portEdit->setText(port);
            QVERIFY(PopupHelper::clickButton(dialog, QStringLiteral("OK")));
            // Waits until a box has been answered and none is open any more, then proves the
            // refused dialog stayed open before giving up on it.
            QTRY_VERIFY(!boxes.said.isEmpty() && !PopupHelper::openPopup<QMessageBox>());
            QVERIFY(dialog->isVisible());
            dialog->reject();
        });
    if (path == QLatin1String("dialog")) {
        child<QAction>("connectAction")->trigger();
    } else if (path == QLatin1String("discovered")) {
        const auto chosen = whenModal<VastrelDiscoveryDialog>(
            [](VastrelDiscoveryDialog* dialog) { chooseDiscovered(dialog, kDiscovered); });
        child<QAction>("browseAction")->trigger();
        QVERIFY(*chosen);
    } else if (path == QLatin1String("managed")) {
        QVERIFY(connectFirstManaged());
    } else {
        // Only the placeholder is listed, and triggering it must do nothing.
        const QStringList entries = openRecentMenu();
        QCOMPARE(entries, QStringList{"List is empty (disabled)"});
        child<QMenu>("recentMenu")->actions().at(0)->trigger();
    }

    // Checked only after the trigger returns, since the handler runs while the dialog is shown.
    if (asksPorts)
        QVERIFY(*typed);
    if (says.isEmpty()) {
        QCOMPARE(boxes.said, QStringList());
    } else {
        QCOMPARE(boxes.said.size(), 1);
        QVERIFY2(boxes.said.at(0).contains(says), qPrintable(boxes.said.at(0)));
    }
    verifyIdle();
    QCOMPARE(dev->acceptedCount(), 0);
    QCOMPARE(discoveredDev->acceptedCount(), 0);
    // The window must not have rewritten the file, not even to clean up the values it refused.
    QCOMPARE(fileBytes(configPath()), xml.toUtf8());
}

// Creates the application object Qt Test needs and runs every slot; the moc include is needed
// because this file declares a Q_OBJECT class.
QTEST_MAIN(TestConnectPaths)
#include "tst_connectpaths.moc"
