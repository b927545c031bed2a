// The RPC client connection against the fake device: connect and reconnect on
// the tenth tick, close, protocol errors that drop the link, and frames the
// client does not expect.
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "RpcClientConnection.h"
#include "RpcFrame.h"
#include "RpcServerConnection.h"
#include "TestParams.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct Recorder
{
    std::vector<int> states;
    std::vector<int> errors;
    std::vector<RpcMessage> received;

    void attach(RpcConnection& connection, QObject* context)
    {
        QObject::connect(&connection, &RpcConnection::stateChanged, context,
                         [this](RpcConnection::ConnectionState state) { states.push_back(state); });
        QObject::connect(&connection, &RpcConnection::errorOccurred, context,
                         [this](RpcConnection::ConnectionError error) { errors.push_back(error); });
        QObject::connect(&connection, &RpcConnection::messageReceived, context,
                         [this](const RpcMessage& message) { received.push_back(message); });
    }
};

enum BrokenStream
{
    BadMagic,
    Oversized,
    Garbage
};

} // namespace

class tst_RpcConnection : public QObject
{
    Q_OBJECT

private slots:
    void refusedConnectionIsRetriedOnTenthTick();
    void dropCancelsCallsAndReconnectsOnTenthTick();
    void brokenStreamDropsLink_data();
    void brokenStreamDropsLink();
    void closeWhileConnecting();
    void closeWhileConnected();
    void closeOnTheShortZeroOfAConnect();
    void secondConnectKeepsFirstPeer();
    void unexpectedFrames();
    void serverConnectionAdoptsOnlyValidSockets();
};

void tst_RpcConnection::refusedConnectionIsRetriedOnTenthTick()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    const quint16 port = dev.port();
    dev.stopListening();

    RpcClientConnection connection;
    Recorder recorder;
    recorder.attach(connection, this);
    // ConnectionRefusedError is socket error 0.
    QTest::ignoreMessage(
        QtCriticalMsg,
        qPrintable(QStringLiteral("\"RpcConnection::socketError(address=127.0.0.1:%1, "
                                  "error=0)\"")
                       .arg(port)));
    // Each expected log line is registered once per occurrence, so the second failed attempt below
    // registers both lines again.
    QTest::ignoreMessage(
        QtCriticalMsg,
        qPrintable(QStringLiteral("\"RpcConnection::notifyErrorOccurred(address=127.0.0.1:%1, "
                                  "error=-4)\"")
                       .arg(port)));
    connection.connectToHost(QStringLiteral("127.0.0.1"), port);
    // A refused connect is reported as a single error -4 on errorOccurred.
    QTRY_COMPARE(recorder.errors, std::vector<int>{-4});
    QTRY_COMPARE(connection.state(), RpcConnection::UnconnectedState);
    QElapsedTimer sinceFailure;
    sinceFailure.start();
    // Right after a failure the countdown stands at 10 ticks and the connection stays active,
    // which means a retry is pending rather than given up.
    QCOMPARE(connection.reconnectCountdown(), 10);
    QVERIFY(connection.isActive());

    // The retry fails as well and sets the next one ten ticks on.
    QTest::ignoreMessage(
        QtCriticalMsg,
        qPrintable(QStringLiteral("\"RpcConnection::socketError(address=127.0.0.1:%1, "
                                  "error=0)\"")
                       .arg(port)));
    QTest::ignoreMessage(
        QtCriticalMsg,
        qPrintable(QStringLiteral("\"RpcConnection::notifyErrorOccurred(address=127.0.0.1:%1, "
                                  "error=-4)\"")
                       .arg(port)));
    // The 13-second wait leaves room beyond the 11.5 s upper bound checked next.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.errors.size() == 2, 13000);
    qint64 waited = sinceFailure.elapsed();
    // Ten ticks should take about ten seconds; the window of 8.9 to 11.5 s allows for timer drift
    // on either side.
    QVERIFY2(waited >= 8900 && waited <= 11500, qPrintable(QString::number(waited)));
    QTRY_COMPARE(connection.state(), RpcConnection::UnconnectedState);
    sinceFailure.start();
    QCOMPARE(connection.reconnectCountdown(), 10);
    // Each failed attempt goes Connecting (2) then Unconnected (0), and nothing else is announced
    // between attempts.
    QCOMPARE(recorder.states, (std::vector<int>{2, 0, 2, 0}));

    QVERIFY2(dev.start(port), qPrintable(dev.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(connection.state() == RpcConnection::ConnectedState, 13000);
    waited = sinceFailure.elapsed();
    QVERIFY2(waited >= 8900 && waited <= 11500, qPrintable(QString::number(waited)));
    // The successful third attempt announces 2, a brief 0, then Connected (3).
    QCOMPARE(recorder.states, (std::vector<int>{2, 0, 2, 0, 2, 0, 3}));
    // Once connected, the countdown is -1: no retry is scheduled.
    QCOMPARE(connection.reconnectCountdown(), -1);
}

void tst_RpcConnection::dropCancelsCallsAndReconnectsOnTenthTick()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    // Scripting DO with no reply keeps the call below pending, so only the drop can end it.
    dev.on("DO").noReply();
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);

    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 30);
    QTRY_COMPARE(int(dev.requests().size()), 1);
    // Losing the link has to finish the pending call with CanceledError well before its 30-second
    // time-out.
    dev.dropConnections();
    QTRY_VERIFY(call.isFinished());
    QCOMPARE(call.error(), int(RpcConnection::CanceledError));
    QTRY_COMPARE(connection.state(), RpcConnection::UnconnectedState);
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    // A dropped link arms the same ten-tick countdown as a refused connect.
    QCOMPARE(connection.reconnectCountdown(), 10);

    QTRY_VERIFY_WITH_TIMEOUT(connection.state() == RpcConnection::ConnectedState, 13000);
    const qint64 waited = sinceDrop.elapsed();
    QVERIFY2(waited >= 8900 && waited <= 11500, qPrintable(QString::number(waited)));
    // Two accepts on the device: the original link and the automatic reconnect.
    QTRY_COMPARE(dev.acceptedCount(), 2);
    QCOMPARE(recorder.states.back(), 3);
    // The new link carries calls again.
    dev.clearScripts();
    const RpcAsyncCall again = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "y"}})), 5);
    QTRY_VERIFY(again.isFinished());
    QVERIFY(again.hasReply());
}

void tst_RpcConnection::brokenStreamDropsLink_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("bad magic") << int(BadMagic);
    QTest::newRow("oversized length") << int(Oversized);
    QTest::newRow("garbage") << int(Garbage);
}

// Each row scripts the device to answer DO with one kind of malformed stream; every kind must end
// the link the same way.
void tst_RpcConnection::brokenStreamDropsLink()
{
    QFETCH(int, kind);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    FakeDevice::Script& script = dev.on("DO");
    if (kind == BadMagic)
        script.badMagic();
    else if (kind == Oversized)
        script.oversized(RpcFrame::MaxLength + 1);
    else
        script.garbage();
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);
    // The client logs error -8 once for the broken stream; the regex matches whatever address and
    // port the log line carries.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("notifyErrorOccurred.*error=-8\\)"));

    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 30);
    // The call ends now, not on its 30-second time-out.
    QTRY_VERIFY_WITH_TIMEOUT(call.isFinished(), 3000);
    QCOMPARE(call.error(), int(RpcConnection::CanceledError));
    // One error only, whichever kind of breakage it was.
    QCOMPARE(recorder.errors, std::vector<int>{-8});
    QCOMPARE(connection.state(), RpcConnection::UnconnectedState);
    // Unlike close(), a broken stream leaves the connection active and counting down to a
    // reconnect.
    QVERIFY(connection.isActive());
    QCOMPARE(connection.reconnectCountdown(), 10);
    // The client closes its side, and the device sees that as its connection count falling to
    // zero.
    QTRY_COMPARE(dev.connectionCount(), 0);
}

void tst_RpcConnection::closeWhileConnecting()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    RpcClientConnection connection;
    Recorder recorder;
    recorder.attach(connection, this);
    connection.connectToHost(QStringLiteral("127.0.0.1"), dev.port());
    QCOMPARE(connection.state(), RpcConnection::ConnectingState);
    // close() takes effect at once: the state checks right after it are plain QCOMPARE, not QTRY.
    connection.close();
    QCOMPARE(connection.state(), RpcConnection::UnconnectedState);
    QVERIFY(!connection.isActive());
    QCOMPARE(connection.reconnectCountdown(), -1);
    // No 3 follows the close, so a socket that connects after close() is never announced.
    QCOMPARE(recorder.states, (std::vector<int>{2, 0}));
}

void tst_RpcConnection::closeWhileConnected()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").noReply();
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));
    // The call is left pending; the DO script sends no reply, so only close() can end it.
    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 30);
    connection.close();
    // close() cancels pending calls synchronously, but the state may reach Unconnected only after
    // the event loop runs, hence QTRY below.
    QCOMPARE(call.error(), int(RpcConnection::CanceledError));
    QTRY_COMPARE(connection.state(), RpcConnection::UnconnectedState);
    QTRY_COMPARE(dev.connectionCount(), 0);
    QVERIFY(!connection.isActive());
    // An explicit close turns reconnecting off: the connection is inactive and the countdown is
    // -1.
    QCOMPARE(connection.reconnectCountdown(), -1);
    // closeIfActive on a closed connection changes nothing.
    connection.closeIfActive();
    QCOMPARE(connection.state(), RpcConnection::UnconnectedState);
}

void tst_RpcConnection::closeOnTheShortZeroOfAConnect()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    RpcClientConnection connection;
    Recorder recorder;
    recorder.attach(connection, this);
    // A receiver that gives up on the 0 between 2 and 3 closes a socket that has
    // just connected; the connection must not announce 3 for it afterwards.
    connect(&connection, &RpcConnection::stateChanged, this,
            [&](RpcConnection::ConnectionState state) {
                // closeIfActive runs on every 0; on the later 0s the connection is already
                // inactive, so it does nothing there.
                if (state == RpcConnection::UnconnectedState)
                    connection.closeIfActive();
            });
    connection.connectToHost(QStringLiteral("127.0.0.1"), dev.port());
    // Closing on the short 0 shows up as a 1 and then a final 0, with no 3.
    QTRY_COMPARE(recorder.states, (std::vector<int>{2, 0, 1, 0}));
    QCOMPARE(connection.state(), RpcConnection::UnconnectedState);
    QVERIFY(!connection.isActive());
    QCOMPARE(connection.reconnectCountdown(), -1);
    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 5);
    // With the link closed, asyncCall fails at once with NotConnectedError instead of queueing the
    // request.
    QCOMPARE(call.error(), int(RpcConnection::NotConnectedError));
}

void tst_RpcConnection::secondConnectKeepsFirstPeer()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    RpcClientConnection connection;
    // Before any connect the host reads as 0.0.0.0.
    QCOMPARE(connection.host(), QStringLiteral("0.0.0.0"));
    QVERIFY(dev.connectClient(connection));
    // A connectToHost on a connected client is ignored: host, port and state stay those of the
    // first peer.
    connection.connectToHost(QStringLiteral("127.0.0.2"), quint16(dev.port() + 1));
    QCOMPARE(connection.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(connection.port(), dev.port());
    QCOMPARE(connection.state(), RpcConnection::ConnectedState);
}

void tst_RpcConnection::unexpectedFrames()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    RpcClientConnection connection;
    connection.setHoldNotifications(true);
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);
    // Three errors are expected from this stream: -9 once and -10 twice, one for each of the three
    // frames that carry no usable message.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("notifyErrorOccurred.*error=-9\\)"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("notifyErrorOccurred.*error=-10\\)"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("notifyErrorOccurred.*error=-10\\)"));

    const RpcParams action = makeParams(RpcParams::DoVerb, {{"action", "ping"}});
    QByteArray stream;
    // A request from the device is passed on, never answered.
    stream += FakeDevice::frame(12, RpcMessage::RequestMessage, action);
    // A type the protocol does not know.
    QByteArray unknown = FakeDevice::frame(13, RpcMessage::RequestMessage, action);
    // Overwriting byte 16 of the composed frame is how this frame gets the unknown type that the
    // comment above names.
    unknown[16] = 5;
    stream += unknown;
    // A notification without payload, and one whose payload is no message.
    stream += FakeDevice::frame(14, RpcMessage::NotificationMessage, RpcParams());
    // Composed directly rather than through FakeDevice::frame, so the payload text can be one that
    // does not parse as params.
    stream += RpcFrame::compose(15, RpcMessage::NotificationMessage, 0, "NOVERB;a:b;");
    // Replies for calls nobody made are dropped quietly.
    stream += FakeDevice::frame(99, RpcMessage::ReplyMessage,
                                makeParams(RpcParams::DoVerb, {{"return", "OK"}}));
    stream += FakeDevice::frame(98, RpcMessage::ErrorMessage, RpcParams(), 7);
    // The link is still in step: the next notification arrives.
    stream += FakeDevice::frame(-1, RpcMessage::NotificationMessage,
                                makeParams(RpcParams::EventVerb, {{"event_type", "after"}}));
    // All frames go out in one write, so the client must split them from one buffer and stay
    // aligned after every rejected frame.
    QVERIFY(dev.sendRaw(stream));

    // Only two frames reach messageReceived: the device's request and the final notification.
    QTRY_COMPARE(recorder.received.size(), size_t(2));
    QCOMPARE(recorder.received[0].type(), RpcMessage::RequestMessage);
    QCOMPARE(recorder.received[0].id(), 12);
    QCOMPARE(*recorder.received[0].params().value("action"), std::string("ping"));
    QCOMPARE(recorder.received[1].type(), RpcMessage::NotificationMessage);
    QCOMPARE(*recorder.received[1].params().value("event_type"), std::string("after"));
    // The three errors arrive in the order their frames were sent.
    QCOMPARE(recorder.errors, (std::vector<int>{-9, -10, -10}));
    QCOMPARE(connection.state(), RpcConnection::ConnectedState);
    // The device got nothing back, so the client sent no reply to request 12.
    QVERIFY(dev.requests().empty());
}

void tst_RpcConnection::serverConnectionAdoptsOnlyValidSockets()
{
    RpcServerConnection server;
    // An invalid descriptor is refused and the server connection stays inactive and unconnected.
    QVERIFY(!server.setSocketDescriptor(-1));
    QVERIFY(!server.isActive());
    QCOMPARE(server.state(), RpcConnection::UnconnectedState);
}

QTEST_GUILESS_MAIN(tst_RpcConnection)
#include "tst_rpcconnection.moc"
