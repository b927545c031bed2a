// The fake device's frames checked against bytes written out by hand, so that a
// fault shared by the fake device and the link code cannot hide.
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "RpcClientConnection.h"

#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

namespace {

// The magic and the four header words, written as hex with spaces between words.
QByteArray header(const char* lengthIdTypeCodeHex)
{
    return QByteArray("KWELRpcM") + QByteArray::fromHex(lengthIdTypeCodeHex);
}

QByteArray readExactly(QTcpSocket& socket, int size)
{
    QByteArray data;
    (void)QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            return data.size() >= size;
        },
        5000);
    return data;
}

} // namespace

class tst_FakeDevice : public QObject
{
    Q_OBJECT

private slots:
    void replyBytes();
    void notificationAndErrorReplyBytes();
    void datagramBytes();
    void logClearedWhileServing_data();
    void logClearedWhileServing();
    void floodAndHang();
};

void tst_FakeDevice::replyBytes()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.setParam("general", "", "name", "Bri");

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, dev.port());
    QVERIFY(client.waitForConnected(5000));
    // id 7, type 1, code 0, payload of 30 bytes: length 54 = 0x36.
    const QByteArray request =
        header("36000000 07000000 01000000 00000000") + "PARAM;target:general;GET:name;";
    QCOMPARE(request.size(), 54);
    client.write(request);

    // id 7, type 2, code 0, payload of 25 bytes: length 49 = 0x31.
    const QByteArray expected =
        header("31000000 07000000 02000000 00000000") + "PARAM;name:Bri;return:OK;";
    QCOMPARE(readExactly(client, expected.size()), expected);

    QCOMPARE(int(dev.requests().size()), 1);
    const FakeDevice::Request logged = dev.lastRequest();
    QCOMPARE(logged.id, 7);
    QCOMPARE(logged.verb, std::string("PARAM"));
    QCOMPARE(logged.target, std::string("general"));
    QCOMPARE(logged.params.gets, std::vector<std::string>{"name"});
    QCOMPARE(dev.count("PARAM"), 1);
}

void tst_FakeDevice::notificationAndErrorReplyBytes()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO", "reboot").errorReply(27);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, dev.port());
    QVERIFY(client.waitForConnected(5000));
    QTRY_COMPARE(dev.connectionCount(), 1);

    QVERIFY(dev.sendEvent("x", {{"id", "3"}}));
    // id -1, type 4, code 0, payload "EVENT;event_type:x;id:3;" (24 bytes): length 48.
    const QByteArray event =
        header("30000000 ffffffff 04000000 00000000") + "EVENT;event_type:x;id:3;";
    QCOMPARE(readExactly(client, event.size()), event);

    client.write(header("29000000 09000000 01000000 00000000") + "DO;action:reboot;");
    // A header-only error reply: id 9, type 3, code 27.
    const QByteArray error = header("18000000 09000000 03000000 1b000000");
    QCOMPARE(readExactly(client, error.size()), error);
    QCOMPARE(dev.count("DO", "reboot"), 1);
}

void tst_FakeDevice::datagramBytes()
{
    FakeDevice dev;
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(dev.sendLevels(receiver.localPort(), {{"in1", "-20"}}));
    QTRY_VERIFY(receiver.hasPendingDatagrams());
    QByteArray datagram(int(receiver.pendingDatagramSize()), '\0');
    receiver.readDatagram(datagram.data(), datagram.size());
    // "EVENT;event_type:audio_levels;in1:-20;" is 38 bytes: length 62 = 0x3e.
    QCOMPARE(datagram, header("3e000000 ffffffff 04000000 00000000") +
                           "EVENT;event_type:audio_levels;in1:-20;");
}

// Entries cleared from the log lend their storage to later requests, and a
// receiver of requestReceived may clear the log while the request is still
// being answered: neither may leak one request's fields into another, or into
// its reply.
void tst_FakeDevice::logClearedWhileServing_data()
{
    QTest::addColumn<bool>("clearBetween");
    QTest::addColumn<bool>("clearInReceiver");
    QTest::newRow("kept") << false << false;
    QTest::newRow("cleared between requests") << true << false;
    QTest::newRow("cleared by a receiver") << false << true;
}

void tst_FakeDevice::logClearedWhileServing()
{
    QFETCH(bool, clearBetween);
    QFETCH(bool, clearInReceiver);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.setParam("general", "", "name", "Bri");
    if (clearInReceiver)
        connect(&dev, &FakeDevice::requestReceived, this, [&] { dev.clearRequests(); });

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, dev.port());
    QVERIFY(client.waitForConnected(5000));
    // id 7: 53 bytes of payload, length 77 = 0x4d.
    client.write(header("4d000000 07000000 01000000 00000000") +
                 "DO;action:reboot;network:eth.0;target:x;GET:a;LIST:b;");
    const QByteArray done = header("25000000 07000000 02000000 00000000") + "DO;return:OK;";
    QCOMPARE(readExactly(client, done.size()), done);
    if (clearBetween)
        dev.clearRequests();

    client.write(header("36000000 08000000 01000000 00000000") + "PARAM;target:general;GET:name;");
    const QByteArray expected =
        header("31000000 08000000 02000000 00000000") + "PARAM;name:Bri;return:OK;";
    QCOMPARE(readExactly(client, expected.size()), expected);

    const std::size_t logged = clearInReceiver ? 0 : clearBetween ? 1 : 2;
    QCOMPARE(dev.requests().size(), logged);
    if (logged == 0)
        return;
    const FakeDevice::Request last = dev.lastRequest();
    QCOMPARE(last.id, 8);
    QCOMPARE(last.verb, std::string("PARAM"));
    QCOMPARE(last.action, std::string());
    QCOMPARE(last.target, std::string("general"));
    QCOMPARE(last.network, std::string());
    QCOMPARE(last.params.values.size(), std::size_t(1));
    QCOMPARE(last.params.gets, std::vector<std::string>{"name"});
    QVERIFY(last.params.lists.empty());
    if (logged == 2) {
        const FakeDevice::Request& first = dev.requests().front();
        QCOMPARE(first.action, std::string("reboot"));
        QCOMPARE(first.network, std::string("eth.0"));
        QCOMPARE(first.params.lists, std::vector<std::string>{"b"});
    }
    QCOMPARE(dev.count("DO", "reboot"), 1);
    QCOMPARE(dev.count("PARAM"), 1);
}

// The flood sends "reinit" events and padded INFOs in turn; a hung device
// sends nothing at all, flood included, until it is woken up.
void tst_FakeDevice::floodAndHang()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    RpcClientConnection link;
    QVERIFY(dev.connectClient(link));
    std::vector<RpcParams> received;
    connect(&link, &RpcConnection::messageReceived, this,
            [&](const RpcMessage& message) { received.push_back(message.params()); });

    dev.startFlood(400, 1000);
    QTRY_VERIFY(received.size() >= 20);
    dev.stopFlood();
    for (std::size_t i = 0; i < received.size(); ++i) {
        const RpcParams& params = received[i];
        if (i % 2 == 0) {
            QCOMPARE(params.verb, int(RpcParams::EventVerb));
            QCOMPARE(*params.value("event_type", true), std::string("reinit"));
        } else {
            QCOMPARE(params.verb, int(RpcParams::InfoVerb));
            QCOMPARE(params.value("padding", true)->size(), std::size_t(1000));
        }
    }

    dev.setHung(true);
    received.clear();
    dev.startFlood(400, 1000);
    QVERIFY(!dev.sendEvent("while hung"));
    QTRY_VERIFY(dev.floodSkipped() >= 20);
    QCOMPARE(dev.floodSent(), qint64(0));
    dev.stopFlood();
    RpcAsyncCall call = link.asyncCall(RpcMessage::request(RpcParams(RpcParams::DoVerb)), 0);
    QVERIFY(dev.waitForRequests(1));
    dev.setHung(false);
    // The stream is ordered: whatever the hung device had sent would come first.
    QVERIFY(dev.sendEvent("awake"));
    QTRY_COMPARE(received.size(), std::size_t(1));
    QCOMPARE(*received[0].value("event_type", true), std::string("awake"));
    QVERIFY(!call.isFinished());
}

QTEST_GUILESS_MAIN(tst_FakeDevice)
#include "tst_fakedevice.moc"
