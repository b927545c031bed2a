/*
 * Drives discovery over loopback UDP. A peer socket stands in for the network that receives the
 * request, and TestDevice sockets bound to distinct 127/8 addresses send answers back to the port
 * discovery bound. Each test gets a fresh discovery object from init, aimed at the peer's port.
 * Cleanup deletes it before checking that no warning was logged while it lived. Answers arrive
 * either as real datagrams, waited for with QTRY, or straight through parseResponse, which the
 * tests call synchronously. Many tests send a known good answer from a second address last, so
 * seeing it in devices proves every datagram sent before it on that path was already read.
 */
#include "VastrelDiscovery.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Broadcast address of the loopback network; the peer, bound to the any-address, receives requests
// sent here.
const QHostAddress kLoopbackBroadcast(QStringLiteral("127.255.255.255"));
// An answer discovery accepts as a brindlemor device; tests send it last from a separate address
// to know the datagrams before it have been processed.
const QByteArray kAnswer = "KwelDiscoveryResponse;device:brindlemor;serialno:SENTINEL";

// A device on loopback: any address of 127/8 is local on Linux, so each
// test device answers from an address of its own.
struct TestDevice
{
    // Port 0 lets the system pick a free port; bound records the result so each test can QVERIFY
    // it before sending.
    explicit TestDevice(const char* address)
    {
        bound = socket.bind(QHostAddress(QString::fromLatin1(address)), 0);
    }
    // True only when the whole datagram went out, since writeDatagram returns -1 on failure.
    bool send(const QByteArray& datagram, const QHostAddress& to, quint16 port)
    {
        return socket.writeDatagram(datagram, to, port) == datagram.size();
    }
    QUdpSocket socket;
    bool bound = false;
};

// Discovery must never reach the log file, not even through a warning Qt
// logs on its behalf: every test ends with none recorded.
QStringList warnings;
// Set by init when recordWarnings is installed and restored by cleanup; recordWarnings forwards to
// it unconditionally.
QtMessageHandler previousHandler = nullptr;

// Which signal listenerDeletesDiscovery hangs its deleting slot on, kept as int in the data table.
enum DiscoverySignal { LogString, DeviceAdded, Changed };
// Records every message above debug and info level, then still forwards it, so the run's output is
// unchanged.
void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
    previousHandler(type, context, message);
}

} // namespace

// Each slot gets a fresh discovery and peer from init, and cleanup fails any test during which a
// warning was logged.
class TestDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void usableAddresses_data();
    void usableAddresses();
    void deviceTypeNames_data();
    void deviceTypeNames();
    void requestReachesPeerAndAnswersComeBack();
    void answersFromPeer_data();
    void answersFromPeer();
    void firstAnswerStandsUntilNextBroadcast();
    void keepsAtMostMaxDevices();
    void floodIsReadInBoundedSteps();
    void closingFromSlotWhileReading();
    void failedBindIsPassedOverQuietly();
    void listenerDeletesDiscovery_data();
    void listenerDeletesDiscovery();

private:
    VastrelDiscovery::Endpoints loopbackEndpoints(quint16 requestPort) const;
    QScopedPointer<VastrelDiscovery> discovery;
    QScopedPointer<QUdpSocket> peer; // where requests arrive
};

VastrelDiscovery::Endpoints TestDiscovery::loopbackEndpoints(quint16 requestPort) const
{
    VastrelDiscovery::Endpoints endpoints;
    endpoints.localAddresses = {QHostAddress(QHostAddress::LocalHost)};
    endpoints.localPort = 0;
    endpoints.requestAddress = kLoopbackBroadcast;
    endpoints.requestPort = requestPort;
    return endpoints;
}

void TestDiscovery::init()
{
    // warnings is shared global state, so it is emptied before any message of this test can be
    // recorded.
    warnings.clear();
    previousHandler = qInstallMessageHandler(recordWarnings);
    peer.reset(new QUdpSocket);
    QVERIFY(peer->bind(QHostAddress(QHostAddress::AnyIPv4), 0));
    discovery.reset(new VastrelDiscovery(loopbackEndpoints(peer->localPort()), nullptr));
    // One local address yields one socket, and a non-zero localPort shows it was bound to the port
    // the system chose for localPort 0.
    QCOMPARE(discovery->sockets.size(), 1);
    QVERIFY(discovery->localPort() != 0);
}

void TestDiscovery::cleanup()
{
    // Discovery is deleted while recordWarnings is still installed, so a warning raised by its
    // teardown also fails the test.
    discovery.reset();
    peer.reset();
    qInstallMessageHandler(previousHandler);
    // The recorded messages become the failure text, one per line.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void TestDiscovery::usableAddresses_data()
{
    QTest::addColumn<QStringList>("all");
    QTest::addColumn<QStringList>("usable");
    QTest::newRow("mixed") << QStringList{"127.0.0.1",   "10.0.0.7",     "::1",         "fe80::1",
                                          "169.254.3.4", "192.168.1.20", "169.255.0.1", "127.0.1.1"}
                           << QStringList{"10.0.0.7", "192.168.1.20", "169.255.0.1", "127.0.1.1"};
    // With nothing usable the result is empty, not the input.
    QTest::newRow("none") << QStringList{"127.0.0.1", "::1"} << QStringList();
}

void TestDiscovery::usableAddresses()
{
    QFETCH(QStringList, all);
    QFETCH(QStringList, usable);
    QList<QHostAddress> addresses;
    for (const QString& a : all)
        addresses << QHostAddress(a);
    QStringList result;
    for (const QHostAddress& a : VastrelDiscovery::Endpoints::usableAddresses(addresses))
        result << a.toString();
    QCOMPARE(result, usable);

    // A default-constructed Endpoints uses port 2382 at both ends and the all-ones broadcast
    // address.
    const VastrelDiscovery::Endpoints defaults;
    QCOMPARE(defaults.localPort, quint16(2382));
    QCOMPARE(defaults.requestPort, quint16(2382));
    QCOMPARE(defaults.requestAddress, QHostAddress(QHostAddress::Broadcast));
}

void TestDiscovery::deviceTypeNames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typeName");
    // Only the exact lower-case key maps to the display name; the display name itself, other case,
    // a leading blank or an empty key all give Unknown.
    QTest::newRow("own type") << "brindlemor" << "Brindlemor";
    QTest::newRow("display name as key") << "Brindlemor" << "Unknown";
    QTest::newRow("upper case") << "BRINDLEMOR" << "Unknown";
    QTest::newRow("blanks kept") << " brindlemor" << "Unknown";
    QTest::newRow("empty") << "" << "Unknown";
}

void TestDiscovery::deviceTypeNames()
{
    QFETCH(QString, key);
    QFETCH(QString, typeName);
    QCOMPARE(VastrelDiscovery::deviceTypeName(key), typeName);

    // What an answer leaves unsaid keeps these values.
    const VastrelDiscovery::DeviceInfo blank;
    // Fields an answer does not carry: empty strings, type Unknown and an all-zero MAC address.
    QCOMPARE((QStringList{blank.address, blank.typeName, blank.name, blank.serialNumber,
                          blank.macAddress, blank.firmware}),
             (QStringList{"", "Unknown", "", "", "00:00:00:00:00:00", ""}));
}

void TestDiscovery::requestReachesPeerAndAnswersComeBack()
{
    QSignalSpy changed(discovery.data(), &VastrelDiscovery::changed);
    QSignalSpy logged(discovery.data(), &VastrelDiscovery::logString);
    // Seeds one device synchronously so the test can watch broadcast clear it.
    discovery->parseResponse(QStringLiteral("10.0.0.1"), 2382, QString::fromLatin1(kAnswer));
    QCOMPARE(discovery->devices.size(), 1);

    discovery->broadcast();
    // Emptied and announced at once, before any answer.
    QVERIFY(discovery->devices.isEmpty());
    // Two changed signals: one from the parseResponse above, one from broadcast clearing the list.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(logged.last().first().toString(), QStringLiteral("Broadcasting discovery request."));

    // The request travels through the event loop, so QTRY waits for it on the peer.
    QTRY_VERIFY(peer->hasPendingDatagrams());
    const QNetworkDatagram request = peer->receiveDatagram();
    // The request is the tag and a separator with no fields.
    QCOMPARE(request.data(), QByteArray("KwelDiscoveryRequest;"));
    QCOMPARE(request.senderAddress(), QHostAddress(QHostAddress::LocalHost));
    // The request leaves from discovery's own bound socket, so an answer sent back to the sender's
    // address and port reaches discovery.
    QCOMPARE(request.senderPort(), int(discovery->localPort()));

    // One device answers the sender directly, another by broadcast: on Linux
    // only the any-address socket gets the latter.
    peer->writeDatagram(kAnswer, request.senderAddress(), quint16(request.senderPort()));
    TestDevice second("127.0.0.9");
    QVERIFY(second.bound);
    QVERIFY(second.send(kAnswer, kLoopbackBroadcast, discovery->localPort()));
    // Devices are keyed by the sender's address: both answers carry the same serial number, yet
    // both are kept.
    QTRY_COMPARE(discovery->devices.keys(), (QStringList{"127.0.0.1", "127.0.0.9"}));
}

void TestDiscovery::answersFromPeer_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("byBroadcast");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QStringList>("fields"); // typeName, serialNumber, macAddress, firmware

    // Fields padded with blanks and a lower-case MAC; the expected values show blanks trimmed and
    // the MAC upper-cased.
    const QByteArray full = "KwelDiscoveryResponse;device: brindlemor ;hw_addr: 00:1a:2b:3c:4d:5e;"
                            "sw_version:1.02.00;serialno:A1";
    const QStringList fullFields{"Brindlemor", "A1", "00:1A:2B:3C:4D:5E", "1.02.00"};
    QTest::newRow("full answer") << full << false << true << fullFields;
    QTest::newRow("full answer by broadcast") << full << true << true << fullFields;
    // The unknown field foo is ignored, the later sw_version wins over 0.9, and its value keeps
    // everything after the first colon, 1.0:beta, with the trailing blank trimmed.
    QTest::newRow("any order, unknown and repeated fields")
        << QByteArray("KwelDiscoveryResponse;serialno:S1;foo:bar;sw_version:0.9;device:brindlemor;"
                      "sw_version: 1.0:beta ")
        << false << true << QStringList{"Brindlemor", "S1", "00:00:00:00:00:00", "1.0:beta"};
    // Empty parts between separators are skipped without rejecting the answer.
    QTest::newRow("empty parts") << QByteArray("KwelDiscoveryResponse;;;device:brindlemor;;")
                                 << true << true
                                 << QStringList{"Brindlemor", "", "00:00:00:00:00:00", ""};
    // " sw_version" with a leading blank is not taken as sw_version, so firmware stays empty;
    // serialno:\t gives an empty serial number once trimmed.
    QTest::newRow("blank before key")
        << QByteArray("KwelDiscoveryResponse;device:brindlemor; sw_version:2;serialno:\t") << false
        << true << QStringList{"Brindlemor", "", "00:00:00:00:00:00", ""};
    // The explicit length 67 keeps every byte after the zero (22 for the tag, 18 for the device
    // field, 11 for serialno:AB, 1 zero, 15 for CD;sw_version:9), yet the serial number ends at AB
    // and firmware stays empty.
    QTest::newRow("zero byte ends the text")
        << QByteArray("KwelDiscoveryResponse;device:brindlemor;serialno:AB\0CD;sw_version:9", 67)
        << false << true << QStringList{"Brindlemor", "AB", "00:00:00:00:00:00", ""};
    // Byte 0xe9 is read as Latin-1 é, and the trailing carriage return and line feed do not end up
    // in the serial number.
    QTest::newRow("latin-1 and line end")
        << QByteArray("KwelDiscoveryResponse;device:brindlemor;serialno:N\xe9\r\n") << false << true
        << QStringList{"Brindlemor", "N\u00e9", "00:00:00:00:00:00", ""};
    // Type matching is case-sensitive, so a capital B drops the answer.
    QTest::newRow("type in other case")
        << QByteArray("KwelDiscoveryResponse;device:Brindlemor;serialno:A1") << false << false
        << QStringList();
    QTest::newRow("no device field")
        << QByteArray("KwelDiscoveryResponse;serialno:A1") << true << false << QStringList();
    QTest::newRow("other device type")
        << QByteArray("KwelDiscoveryResponse;device:kwelphone") << false << false << QStringList();
    // The tag is matched case-sensitively too.
    QTest::newRow("tag in other case")
        << QByteArray("kweldiscoveryresponse;device:brindlemor") << false << false << QStringList();
    // A blank in place of the separator after the tag rejects the whole answer.
    QTest::newRow("tag without separator")
        << QByteArray("KwelDiscoveryResponse device:brindlemor") << false << false << QStringList();
    // Discovery's own request, should it come back by broadcast, is not taken as an answer.
    QTest::newRow("our own request")
        << QByteArray("KwelDiscoveryRequest;") << true << false << QStringList();
    QTest::newRow("empty datagram") << QByteArray() << false << false << QStringList();
    // Length 40 spans the whole text, but reading stops at the zero after KwelDiscovery, so no
    // valid tag is found.
    QTest::newRow("zero byte in tag") << QByteArray("KwelDiscovery\0Response;device:brindlemor", 40)
                                      << false << false << QStringList();
}

void TestDiscovery::answersFromPeer()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, byBroadcast);
    QFETCH(bool, kept);
    QFETCH(QStringList, fields);

    QSignalSpy added(discovery.data(), &VastrelDiscovery::deviceAdded);
    QSignalSpy changed(discovery.data(), &VastrelDiscovery::changed);
    QSignalSpy logged(discovery.data(), &VastrelDiscovery::logString);
    // Separate addresses keep the answer under test and the sentinel apart in devices.
    TestDevice device("127.0.0.2");
    TestDevice sentinel("127.0.0.3");
    QVERIFY(device.bound && sentinel.bound);
    // byBroadcast picks the loopback broadcast path instead of a direct send to 127.0.0.1.
    const QHostAddress to =
        byBroadcast ? kLoopbackBroadcast : QHostAddress(QHostAddress::LocalHost);
    QVERIFY(device.send(datagram, to, discovery->localPort()));
    // The same path behind it: once this answer is in, the one before it was read.
    QVERIFY(sentinel.send(kAnswer, to, discovery->localPort()));
    // Only the sentinel is waited for; sent after the datagram under test on the same path, its
    // arrival means that one was handled.
    QTRY_VERIFY(discovery->devices.contains(QStringLiteral("127.0.0.3")));

    QCOMPARE(discovery->devices.contains(QStringLiteral("127.0.0.2")), kept);
    // The sentinel always adds one deviceAdded and one changed; a kept answer adds one more of
    // each, a dropped one none.
    QCOMPARE(added.size(), kept ? 2 : 1);
    QCOMPARE(changed.size(), kept ? 2 : 1);
    if (!kept)
        return;
    const VastrelDiscovery::DeviceInfo info = discovery->devices.value(QStringLiteral("127.0.0.2"));
    QCOMPARE((QStringList{info.typeName, info.serialNumber, info.macAddress, info.firmware}),
             fields);
    // The address comes from the sender; the name stays empty because answers carry none.
    QCOMPARE(info.address, QStringLiteral("127.0.0.2"));
    QVERIFY(info.name.isEmpty());
    // The deviceAdded argument carries the same info that was stored.
    const auto first = added.first().first().value<VastrelDiscovery::DeviceInfo>();
    QCOMPARE(first.serialNumber, info.serialNumber);
    // The expected log line holds the sender's address and port and the decoded text with carriage
    // returns and line feeds removed.
    QString shown = VastrelDiscovery::decodeDatagram(datagram);
    shown.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    QCOMPARE(logged.first().first().toString(),
             QStringLiteral("Discovery<127.0.0.2:%1> Received <%2>.")
                 .arg(device.socket.localPort())
                 .arg(shown));
}

void TestDiscovery::firstAnswerStandsUntilNextBroadcast()
{
    QSignalSpy added(discovery.data(), &VastrelDiscovery::deviceAdded);
    TestDevice device("127.0.0.2");
    TestDevice sentinel("127.0.0.3");
    const QHostAddress to(QHostAddress::LocalHost);
    // Two answers from one address before the sentinel: only the first is stored.
    QVERIFY(device.send("KwelDiscoveryResponse;device:brindlemor;serialno:FIRST", to,
                        discovery->localPort()));
    QVERIFY(device.send("KwelDiscoveryResponse;device:brindlemor;serialno:SECOND", to,
                        discovery->localPort()));
    QVERIFY(sentinel.send(kAnswer, to, discovery->localPort()));
    QTRY_VERIFY(discovery->devices.contains(QStringLiteral("127.0.0.3")));
    QCOMPARE(discovery->devices.value(QStringLiteral("127.0.0.2")).serialNumber,
             QStringLiteral("FIRST"));
    QCOMPARE(added.size(), 2);

    // broadcast empties devices synchronously, so the next answer from the same address counts as
    // new.
    discovery->broadcast();
    QVERIFY(discovery->devices.isEmpty());
    QVERIFY(device.send("KwelDiscoveryResponse;device:brindlemor;serialno:THIRD", to,
                        discovery->localPort()));
    QTRY_COMPARE(discovery->devices.value(QStringLiteral("127.0.0.2")).serialNumber,
                 QStringLiteral("THIRD"));
}

void TestDiscovery::keepsAtMostMaxDevices()
{
    QSignalSpy added(discovery.data(), &VastrelDiscovery::deviceAdded);
    for (int i = 0; i < 300; ++i) {
        discovery->parseResponse(QStringLiteral("10.0.%1.%2").arg(i / 200).arg(i % 200), 2382,
                                 QString::fromLatin1(kAnswer));
    }
    // Both the map and deviceAdded stop at kMaxDevices; answers past the limit are dropped without
    // a signal.
    QCOMPARE(discovery->devices.size(), VastrelDiscovery::kMaxDevices);
    QCOMPARE(added.size(), VastrelDiscovery::kMaxDevices);
    // The first ones answered are the ones kept.
    QVERIFY(discovery->devices.contains(QStringLiteral("10.0.0.0")));
    QVERIFY(!discovery->devices.contains(QStringLiteral("10.0.1.99")));

    // After broadcast the count starts from zero, so the address refused before is accepted.
    discovery->broadcast();
    discovery->parseResponse(QStringLiteral("10.0.1.99"), 2382, QString::fromLatin1(kAnswer));
    QCOMPARE(discovery->devices.keys(), QStringList{"10.0.1.99"});
}

void TestDiscovery::floodIsReadInBoundedSteps()
{
    // init checked there is a single socket, so this is the one the flood reaches.
    QUdpSocket* socket = discovery->sockets.first();
    int wakeUps = 0;
    // Counts readyRead emissions on that socket; the test asks for at least two.
    connect(socket, &QUdpSocket::readyRead, this, [&wakeUps] { ++wakeUps; });
    TestDevice flood("127.0.0.2");
    TestDevice sentinel("127.0.0.3");
    const QHostAddress to(QHostAddress::LocalHost);
    // Forty more than one read pass takes, so the sentinel still waits behind them after the first
    // pass.
    const int junk = VastrelDiscovery::kMaxDatagramsPerRead + 40;
    for (int i = 0; i < junk; ++i)
        QVERIFY(flood.send("KwelDiscoveryResponse;device:other", to, discovery->localPort()));
    QVERIFY(sentinel.send(kAnswer, to, discovery->localPort()));
    // Nothing is stranded in the socket although one pass reads only part of it.
    QTRY_VERIFY(discovery->devices.contains(QStringLiteral("127.0.0.3")));
    QVERIFY2(wakeUps >= 2, qPrintable(QString::number(wakeUps)));
    // Only the sentinel is stored: every flood answer was rejected.
    QCOMPARE(discovery->devices.size(), 1);
}

void TestDiscovery::closingFromSlotWhileReading()
{
    // A listener that lets go of discovery as soon as a device shows up, while
    // more datagrams wait in the same read.
    connect(discovery.data(), &VastrelDiscovery::deviceAdded, discovery.data(),
            [this] { discovery->closeSockets(); });
    // Both answers are sent before the event loop runs, so they can wait in the same read.
    TestDevice a("127.0.0.2");
    TestDevice b("127.0.0.3");
    const QHostAddress to(QHostAddress::LocalHost);
    QVERIFY(a.send(kAnswer, to, discovery->localPort()));
    QVERIFY(b.send(kAnswer, to, discovery->localPort()));
    QTRY_VERIFY(discovery->sockets.isEmpty());
    QCOMPARE(discovery->devices.keys(), QStringList{"127.0.0.2"});
    // Closed for good: a later broadcast sends nothing and needs no socket.
    discovery->broadcast();
    // With no socket left, broadcast still clears the list.
    QVERIFY(discovery->devices.isEmpty());
}

void TestDiscovery::failedBindIsPassedOverQuietly()
{
    // Another program holds the discovery port on one of the local addresses.
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0,
                        QAbstractSocket::DontShareAddress));
    VastrelDiscovery::Endpoints endpoints = loopbackEndpoints(peer->localPort());
    endpoints.localAddresses = {QHostAddress(QStringLiteral("127.0.0.2")),
                                QHostAddress(QStringLiteral("127.0.0.3"))};
    endpoints.localPort = holder.localPort();
    discovery.reset(new VastrelDiscovery(endpoints, nullptr));
    // The failed socket is still listed, in localAddresses order, but left unconnected; cleanup
    // also checks that the failure logged no warning.
    QCOMPARE(discovery->sockets.size(), 2);
    QCOMPARE(discovery->sockets.at(1)->state(), QAbstractSocket::UnconnectedState);

    // The network that could be bound still finds its devices.
    TestDevice device("127.0.0.4");
    // Sent to the address that did bind, on the shared port.
    QVERIFY(device.send(kAnswer, QHostAddress(QStringLiteral("127.0.0.2")), holder.localPort()));
    QTRY_COMPARE(discovery->devices.keys(), QStringList{"127.0.0.4"});
}

void TestDiscovery::listenerDeletesDiscovery_data()
{
    // Which signal the deleting slot hangs on, and whether broadcast or parseResponse emits it.
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("byBroadcast");
    QTest::newRow("logString on answer") << int(LogString) << false;
    QTest::newRow("deviceAdded on answer") << int(DeviceAdded) << false;
    QTest::newRow("changed on answer") << int(Changed) << false;
    QTest::newRow("changed on broadcast") << int(Changed) << true;
    QTest::newRow("logString on broadcast") << int(LogString) << true;
}

// A dialog that lets go of discovery as soon as it hears from it: the object
// must not touch itself once a listener has deleted it.
void TestDiscovery::listenerDeletesDiscovery()
{
    QFETCH(int, signal);
    QFETCH(bool, byBroadcast);
    int deleted = 0;
    // take() releases the object so the QScopedPointer does not delete it again; cleanup's reset
    // then acts on a null pointer.
    VastrelDiscovery* target = discovery.take();
    // Captured by reference so the test sees target nulled and the count raised once the slot
    // runs.
    const auto drop = [&target, &deleted] {
        delete target;
        target = nullptr;
        ++deleted;
    };
    // Only one signal is connected per row: logString, deviceAdded and changed from an answer,
    // changed and logString from a broadcast.
    if (signal == LogString)
        connect(target, &VastrelDiscovery::logString, this, drop);
    else if (signal == DeviceAdded)
        connect(target, &VastrelDiscovery::deviceAdded, this, drop);
    else
        connect(target, &VastrelDiscovery::changed, this, drop);

    // The slot is connected directly in the same thread, so it runs and deletes the object before
    // the call returns.
    if (byBroadcast)
        target->broadcast();
    else
        target->parseResponse(QStringLiteral("10.0.0.1"), 2382, QString::fromLatin1(kAnswer));
    // The slot ran exactly once and nulled target.
    QCOMPARE(deleted, 1);
    QVERIFY(!target);
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
