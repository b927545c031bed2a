/*
 * Tests RpcMessage construction, its serialization into 24-byte-header frames and parsing, and
 * sending through RpcClientConnection to a FakeDevice. The local header() and frame() write the
 * same layout as the reader tests but fill the fourth word with a signed code. That lets tests
 * build frames, malformed ones included, without using the writer under test. Most tests compare
 * serialize() with such hand-built bytes and parse them back through the QByteArray constructor or
 * readFrame. The last two open a real loopback connection and count what the device received.
 */
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "RpcClientConnection.h"
#include "RpcFrame.h"
#include "RpcMessage.h"
#include "TestParams.h"

#include <QtTest>

namespace {

// A header written byte by byte, independent of the code under test, so that
// tests can also write what our writer never would.
QByteArray header(quint32 length, qint32 id, quint32 type, qint32 code,
                  const QByteArray& magic = "KWELRpcM")
{
    QByteArray h = magic;
    // The signed id and code are stored as their 32-bit two's-complement bits, least significant
    // byte first, so -10 and negative ids round-trip.
    for (quint32 word : {length, quint32(id), type, quint32(code)})
        for (int i = 0; i < 4; ++i)
            h.append(char((word >> (8 * i)) & 0xFF));
    return h;
}

QByteArray frame(qint32 id, quint32 type, qint32 code, const QByteArray& payload)
{
    return header(quint32(24 + payload.size()), id, type, code) + payload;
}

// The parse status is ignored. Callers compare the result, and a payload that fails to decode
// gives an empty RpcParams, as the params tests check.
RpcParams paramsOf(const char* payload)
{
    RpcParams p;
    p.fromPayload(payload);
    return p;
}

} // namespace

class tst_RpcMessage : public QObject
{
    Q_OBJECT

private slots:
    void constructors();
    void requestFrameBytes();
    void headerOnlyFrames_data();
    void headerOnlyFrames();
    void serializeRefused();
    void parseRoundTrip_data();
    void parseRoundTrip();
    void parseRefused_data();
    void parseRefused();
    void parseEveryMagicBitFlip();
    void parseUndecodablePayload();
    void parseStopsAtLength();
    void readFrameIntoUsedMessage();
    void sendMessageOnlyWhenConnected();
    void sendMessageRefusesWhatDoesNotEncode();
};

void tst_RpcMessage::constructors()
{
    // A default message has id -1, code 0, no params and the invalid type.
    const RpcMessage none;
    QCOMPARE(none.id(), -1);
    QCOMPARE(none.code(), 0);
    QCOMPARE(none.type(), RpcMessage::InvalidMessage);
    QVERIFY(none.params() == RpcParams());

    const RpcParams p = paramsOf("PARAM;a:1;");
    // Each row pairs a factory call with the id, code and type it must produce. Only errorReply
    // carries no params.
    struct Row
    {
        RpcMessage m;
        qint32 id;
        qint32 code;
        RpcMessage::Type type;
        bool hasParams;
    };
    // Factories called without an id leave it at -1.
    const Row rows[] = {
        {RpcMessage::request(p), -1, 0, RpcMessage::RequestMessage, true},
        {RpcMessage::request(9, p), 9, 0, RpcMessage::RequestMessage, true},
        {RpcMessage::notification(p), -1, 0, RpcMessage::NotificationMessage, true},
        {RpcMessage::notification(3, p), 3, 0, RpcMessage::NotificationMessage, true},
        {RpcMessage::reply(5, p), 5, 0, RpcMessage::ReplyMessage, true},
        {RpcMessage::errorReply(5, 27), 5, 27, RpcMessage::ErrorMessage, false},
    };
    for (const Row& r : rows) {
        QCOMPARE(r.m.id(), r.id);
        QCOMPARE(r.m.code(), r.code);
        QCOMPARE(r.m.type(), r.type);
        QVERIFY(r.m.params() == (r.hasParams ? p : RpcParams()));
    }

    // setParams on a copy keeps the copied id and leaves rows[1] with its original params.
    RpcMessage copy = rows[1].m;
    copy.setParams(paramsOf("DO;b:2;"));
    QCOMPARE(copy.id(), 9);
    QVERIFY(copy.params() == paramsOf("DO;b:2;"));
    QVERIFY(rows[1].m.params() == p);
}

void tst_RpcMessage::requestFrameBytes()
{
    // The whole frame is fixed byte for byte, so any change to field order, byte order or padding
    // fails here.
    const QByteArray expected = QByteArray::fromHex("4B57454C5270634D"
                                                    "1E000000"
                                                    "07000000"
                                                    "01000000"
                                                    "00000000"
                                                    "504152414D3B");
    QCOMPARE(RpcMessage::request(7, RpcParams(RpcParams::ParamVerb)).serialize(), expected);

    // request() without an id writes -1 into the id word at offset 12, right after the 8-byte
    // magic and the length word.
    const QByteArray noCall = RpcMessage::request(RpcParams(RpcParams::ParamVerb)).serialize();
    QCOMPARE(noCall.size(), 30);
    QCOMPARE(noCall.mid(12, 4), QByteArray::fromHex("FFFFFFFF"));
}

void tst_RpcMessage::headerOnlyFrames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("bytes");

    // Each row is a bare 24-byte header with no payload. Together they cover a nonzero code and an
    // id with only the top bit set.
    QTest::newRow("request without verb")
        << 1 << 7 << 0 << QByteArray::fromHex("4B57454C5270634D180000000700000001000000"
                                              "00000000");
    QTest::newRow("error reply -10")
        << 3 << 0x01020304 << -10
        << QByteArray::fromHex("4B57454C5270634D1800000004030201030000"
                               "00F6FFFFFF");
    QTest::newRow("notification, negative id")
        << 4 << int(0x80000000) << 0
        << QByteArray::fromHex("4B57454C5270634D18000000000000800400000000000000");
}

void tst_RpcMessage::headerOnlyFrames()
{
    QFETCH(int, type);
    QFETCH(int, id);
    QFETCH(int, code);
    QFETCH(QByteArray, bytes);

    // Built with empty params, the message writes no payload at all and parses back to empty
    // params.
    const RpcMessage m(RpcMessage::Type(type), id, code, RpcParams());
    QCOMPARE(m.serialize(), bytes);

    const RpcMessage back(bytes);
    QCOMPARE(back.type(), RpcMessage::Type(type));
    QCOMPARE(back.id(), id);
    QCOMPARE(back.code(), code);
    QVERIFY(back.params() == RpcParams());
}

void tst_RpcMessage::serializeRefused()
{
    // An invalid type, a key that would inject extra items, and an unknown verb each make
    // serialize() return an empty array instead of a frame.
    QVERIFY(RpcMessage().serialize().isEmpty());
    QVERIFY(RpcMessage(RpcMessage::InvalidMessage, 1, 0, paramsOf("DO;a:1;")).serialize().isEmpty());

    RpcParams injected(RpcParams::ParamVerb);
    // The key contains a semicolon, which the params encoder refuses.
    injected.setValue("a;action", "reboot");
    QVERIFY(RpcMessage::request(1, injected).serialize().isEmpty());

    RpcParams badVerb(9);
    QVERIFY(RpcMessage::request(1, badVerb).serialize().isEmpty());
}

void tst_RpcMessage::parseRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("request") << 1 << 1 << 0 << QByteArray("PARAM;target:network;GET:state;");
    QTest::newRow("reply") << 2 << 2147483647 << 0 << QByteArray("PARAM;return:OK;x:a\\;b;");
    QTest::newRow("error reply with payload") << 3 << 4 << 27 << QByteArray("DO;cause:117-timeout;");
    QTest::newRow("notification") << 4 << -1 << 0
                                  << QByteArray("EVENT;event_type:audio_levels;in1:-20;ou1:-6;");
}

void tst_RpcMessage::parseRoundTrip()
{
    QFETCH(int, type);
    QFETCH(int, id);
    QFETCH(int, code);
    QFETCH(QByteArray, payload);

    // The frames are built by hand, and serialize() must reproduce them exactly, including a
    // nonzero code next to a payload and the largest int id.
    const QByteArray bytes = frame(id, quint32(type), code, payload);
    const RpcMessage m(bytes);
    QCOMPARE(int(m.type()), type);
    QCOMPARE(m.id(), id);
    QCOMPARE(m.code(), code);
    // The expected params come from decoding the same payload on its own, so the message must pass
    // the payload bytes through unchanged.
    QVERIFY(m.params() == paramsOf(payload.constData()));
    QCOMPARE(m.serialize(), bytes);
}

void tst_RpcMessage::parseRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // good is a well-formed reply. The rows break one thing at a time: size, magic, length field,
    // type, or a length that reaches past the bytes given.
    const QByteArray good = frame(5, 2, 0, "PARAM;return:OK;");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("23 bytes") << good.left(23);
    QTest::newRow("wrong magic") << header(24, 1, 2, 0, "KWELRpcm");
    QTest::newRow("magic shifted") << QByteArray("xKWELRpcM") + good.mid(8);
    QTest::newRow("length 23") << header(23, 1, 2, 0);
    QTest::newRow("length 0") << header(0, 1, 2, 0);
    QTest::newRow("type 0") << frame(1, 0, 0, "PARAM;");
    QTest::newRow("type 5") << frame(1, 5, 0, "PARAM;");
    QTest::newRow("type 0xFFFFFFFF") << frame(1, 0xFFFFFFFFu, 0, "PARAM;");
    QTest::newRow("length beyond bytes") << good.left(good.size() - 1);
    QTest::newRow("length 0xFFFFFFF0") << header(0xFFFFFFF0u, 1, 2, 0) + "PARAM;";
    QTest::newRow("length just above 16 MiB") << header(16u * 1024 * 1024 + 1, 1, 2, 0);
}

void tst_RpcMessage::parseRefused()
{
    QFETCH(QByteArray, bytes);
    // Every refused input leaves all fields at the values a default-constructed message has.
    const RpcMessage m(bytes);
    QCOMPARE(m.type(), RpcMessage::InvalidMessage);
    QCOMPARE(m.id(), -1);
    QCOMPARE(m.code(), 0);
    QVERIFY(m.params() == RpcParams());
}

void tst_RpcMessage::parseEveryMagicBitFlip()
{
    // good is checked first, so each failure below can only come from the flipped bit.
    const QByteArray good = frame(5, 4, 0, "INFO;info_type:x;");
    QCOMPARE(RpcMessage(good).type(), RpcMessage::NotificationMessage);
    for (int bit = 0; bit < 64; ++bit) {
        QByteArray bad = good;
        bad[bit / 8] = char(bad[bit / 8] ^ (1 << (bit % 8)));
        QVERIFY2(!RpcMessage(bad).isValid(), qPrintable(QString::number(bit)));
    }
}

void tst_RpcMessage::parseUndecodablePayload()
{
    // NOTIFY; does not decode as params. The header's type, id and code are still kept, and only
    // the params are empty.
    const RpcMessage m(frame(12, 4, 3, "NOTIFY;a:1;"));
    QCOMPARE(m.type(), RpcMessage::NotificationMessage);
    QCOMPARE(m.id(), 12);
    QCOMPARE(m.code(), 3);
    QVERIFY(m.params() == RpcParams());
}

void tst_RpcMessage::readFrameIntoUsedMessage()
{
    // Audio levels are read frame after frame into one message: whatever came
    // before must leave no trace, whatever the next frame's shape.
    QByteArray levels("EVENT;event_type:audio_levels;");
    // Builds a long notification with 24 level items, so a shorter frame that follows would show
    // leftovers if readFrame merged into the old params.
    for (int i = 1; i <= 24; ++i)
        levels += "in" + QByteArray::number(i) + ":" + QByteArray::number(i % 50) + ";";
    // The shapes vary: long and short notifications, a reply with duplicate keys and GET and LIST
    // names, a header-only error reply, an undecodable payload, type 9, and an escaped semicolon.
    const QList<QByteArray> frames{
        frame(-1, 4, 0, levels),
        frame(-1, 4, 0, "EVENT;event_type:audio_levels;in3:7;zz:1;"),
        frame(7, 2, 0, "PARAM;b:2;a:1;a:3;GET:x;LIST:y;"),
        frame(8, 2, 0, "PARAM;return:OK;"),
        header(24, 9, 3, 117),
        frame(10, 4, 0, "NOTIFY;a:1;"),
        frame(5, 9, 0, "PARAM;return:OK;"),
        frame(-1, 4, 0, levels),
        frame(11, 4, 0, R"(INFO;k:a\;b;in1:x;)"),
    };
    RpcMessage used;
    for (int i = 0; i < frames.size(); ++i) {
        // readFrame into the reused message must give exactly what a fresh parse of the same bytes
        // gives, for accepted and refused frames alike.
        used.readFrame(frames[i].constData(), std::size_t(frames[i].size()));
        const RpcMessage fresh(frames[i]);
        QVERIFY2(used.type() == fresh.type() && used.id() == fresh.id() &&
                     used.code() == fresh.code() && used.params() == fresh.params(),
                 qPrintable(QStringLiteral("frame %1").arg(i)));
    }
}

void tst_RpcMessage::parseStopsAtLength()
{
    // A datagram may carry bytes after the frame; they are not payload.
    const QByteArray bytes = frame(1, 4, 0, "EVENT;a:1;") + "b:2;";
    // The length field is 34, so the trailing b:2; is not read as part of the payload.
    const RpcMessage m(bytes);
    QVERIFY(m.params() == paramsOf("EVENT;a:1;"));

    // A length of 24 means no payload, so the text that follows is not parsed at all.
    const RpcMessage headerOnly(header(24, 1, 4, 0) + "EVENT;a:1;");
    QCOMPARE(headerOnly.type(), RpcMessage::NotificationMessage);
    QVERIFY(headerOnly.params() == RpcParams());

    // The parser sees only the bytes it is given, even inside a larger buffer.
    const QByteArray big = frame(1, 4, 0, "EVENT;a:1;b:2;");
    // The window stops four bytes short of what the length field announces, so the message is
    // refused rather than read past its end.
    const RpcMessage window = RpcMessage::fromFrame(big.constData(), std::size_t(big.size() - 4));
    QVERIFY(!window.isValid());
}

// A message sent without a call goes out only on an established link, as one
// frame with the message's own id; before that nothing reaches the device.
void tst_RpcMessage::sendMessageOnlyWhenConnected()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    // The device takes DO ping without replying, so only sendMessage is exercised here.
    dev.on("DO", "ping").noReply();
    const RpcMessage early =
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "early"}}));
    const RpcMessage ping = RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "ping"}}));

    RpcClientConnection connection;
    // Before connectToHost and while still connecting, sendMessage returns false. The request
    // count below shows that nothing was queued for later either.
    QVERIFY(!connection.sendMessage(early));

    connection.connectToHost(QStringLiteral("127.0.0.1"), dev.port());
    QCOMPARE(connection.state(), RpcConnection::ConnectingState);
    QVERIFY(!connection.sendMessage(early));

    // QTRY_COMPARE runs the event loop until the connection is up or the timeout expires.
    QTRY_COMPARE(connection.state(), RpcConnection::ConnectedState);
    QVERIFY(connection.sendMessage(ping));
    QVERIFY(dev.waitForRequests(1));
    // Only the message sent once connected arrived, and it carries no call id.
    QCOMPARE(int(dev.requests().size()), 1);
    QCOMPARE(dev.lastRequest().action, std::string("ping"));
    QCOMPARE(dev.lastRequest().id, -1);
    QCOMPARE(dev.badRequests(), 0);
}

void tst_RpcMessage::sendMessageRefusesWhatDoesNotEncode()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO", "ping").noReply();
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));

    // Each refused message matches a serializeRefused case: default, invalid type, injected key
    // and unknown verb.
    QVERIFY(!connection.sendMessage(RpcMessage()));
    QVERIFY(!connection.sendMessage(
        RpcMessage(RpcMessage::InvalidMessage, 1, 0, makeParams(RpcParams::DoVerb, {{"a", "1"}}))));
    RpcParams injected(RpcParams::DoVerb);
    injected.setValue("a;action", "reboot");
    QVERIFY(!connection.sendMessage(RpcMessage::request(7, injected)));
    QVERIFY(!connection.sendMessage(RpcMessage::request(7, RpcParams(9))));

    // The link is still usable, and the refused messages never reached the device.
    QVERIFY(connection.sendMessage(
        RpcMessage::request(8, makeParams(RpcParams::DoVerb, {{"action", "ping"}}))));
    QVERIFY(dev.waitForRequests(1));
    QCOMPARE(int(dev.requests().size()), 1);
    // id 8 is the only request that arrives, which shows none of the four refused sends wrote any
    // bytes and the stream stayed in step.
    QCOMPARE(dev.lastRequest().id, 8);
    QCOMPARE(dev.badRequests(), 0);
}

QTEST_GUILESS_MAIN(tst_RpcMessage)
#include "tst_rpcmessage.moc"
