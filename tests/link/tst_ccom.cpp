// The facade against the fake device over loopback sockets.
#include "CCom.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "RpcFrame.h"
#include "RpcVocabulary.h"
#include "TestParams.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Flattens the params into "key=value" strings in the order `values` iterates them, so the
// expected lists in the tests are written in that same order: "location=studio 2" comes before
// "name=Bri", which comes before "return=OK".
QStringList itemsOf(const RpcParams& params)
{
    QStringList items;
    for (const auto& pair : params.values)
        items << QString::fromStdString(pair.first + '=' + pair.second);
    return items;
}

// Binding to port 0 lets the system choose a free port. The socket is destroyed on return, so the
// port is only free at the moment it is read and may be taken again before use. An unbound socket
// reports port 0, which callers check for.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    return probe.localPort();
}

// The ways a scripted device misbehaves in hostilePeerNeverHangs. Each kind is turned into a
// FakeDevice script by the switch there, and the data rows give the kind as a plain int.
enum Hostile
{
    Stall,
    Flood,
    Late,
    EndlessProgress,
    GarbageBytes,
    Drop
};

} // namespace

// Each test builds its own FakeDevice and its own facade, so no state carries over from one test
// to the next. The only exception is instanceIsOneObject, which reads the shared instance.
class tst_CCom : public QObject
{
    Q_OBJECT

private slots:
    void connectReportsStateSequence();
    void syncCallReadsTable();
    void completionSeenWholeByEveryone();
    void syncCallWhenNotConnected();
    void instanceIsOneObject();
    void openRefusesBadArguments();
    void audioSocketLifecycle();
    void replySorting_data();
    void replySorting();
    void errorReplies_data();
    void errorReplies();
    void databaseRecords();
    void databaseFailuresPassThrough_data();
    void databaseFailuresPassThrough();
    void shortTimeoutWaitsFiveSeconds();
    void closeCancelsWaitingCall_data();
    void closeCancelsWaitingCall();
    void destroyingForwardsNothing();
    void onlyOneSyncRequestAtATime();
    void notificationsHeldUntilCompleted();
    void levelDatagramsDeliveredDuringCall();
    void levelReportsDeliveredAsSent();
    void hostilePeerNeverHangs_data();
    void hostilePeerNeverHangs();
    void fireAndForget();
};

// States are stored as plain ints, so the expected sequence is compared by number. After the
// connection is up, the countdown reads -1.
void tst_CCom::connectReportsStateSequence()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    std::vector<int> states;
    connect(&com, &zel::CCom::stateChanged, this,
            [&](RpcConnection::ConnectionState state) { states.push_back(state); });
    QVERIFY(com.open(dev.host(), dev.port(), 0));
    QTRY_COMPARE(com.connectionState(), RpcConnection::ConnectedState);
    QCOMPARE(states, (std::vector<int>{2, 0, 3}));
    QCOMPARE(com.connection().reconnectCountdown(), -1);
}

// Checks one PARAM round trip end to end. The device's table value comes back with return=OK, the
// busy signal rises and falls exactly once, one completion is emitted, and the device logs the
// request under id 1, with the network and the requested key taken from the request.
void tst_CCom::syncCallReadsTable()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.setParam("network", "eth.0", "mode", "dhcp");
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    QSignalSpy busy(&com, &zel::CCom::busyStateChanged);
    QSignalSpy completed(&com, &zel::CCom::sendSyncMsgCompleted);

    RpcParams reply;
    const RpcParams request =
        makeParams(RpcParams::ParamVerb, {{"target", "network"}, {"network", "eth.0"}}, {"mode"});
    QCOMPARE(com.sendSyncMsg(request, reply, 1000, 5000), 0);
    QCOMPARE(*reply.value("mode"), std::string("dhcp"));
    QCOMPARE(*reply.value("return"), std::string("OK"));
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    QCOMPARE(completed.size(), 1);
    QVERIFY(com.isIdle());

    const FakeDevice::Request logged = dev.lastRequest();
    QCOMPARE(logged.id, 1);
    QCOMPARE(logged.network, std::string("eth.0"));
    QCOMPARE(logged.params.gets, std::vector<std::string>{"mode"});
}

// The waiting request takes the reply for its caller; receivers of the
// completion still see all of it, as does a second request after it.
void tst_CCom::completionSeenWholeByEveryone()
{
    // Two rounds are run, so a reply taken by the first call cannot leave the second call, or the
    // later completion receivers, with a partial reply.
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.setParam("general", "", "name", "Bri");
    dev.setParam("general", "", "location", "studio 2");
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    std::vector<QStringList> relayed;
    std::vector<QStringList> completed;
    connect(&com, &zel::CCom::messageCompleted, this,
            [&](const RpcMessage& message) { relayed.push_back(itemsOf(message.params())); });
    connect(&com.connection(), &RpcConnection::messageCompleted, this,
            [&](const RpcMessage& message) { completed.push_back(itemsOf(message.params())); });

    const QStringList whole{"location=studio 2", "name=Bri", "return=OK"};
    const RpcParams request =
        makeParams(RpcParams::ParamVerb, {{"target", "general"}}, {"name", "location"});
    for (int round = 0; round < 2; ++round) {
        RpcParams reply;
        QCOMPARE(com.sendSyncMsg(request, reply, 1000, 5000), 0);
        QCOMPARE(itemsOf(reply), whole);
    }
    QCOMPARE(relayed, (std::vector<QStringList>{whole, whole}));
    QCOMPARE(completed, (std::vector<QStringList>{whole, whole}));
}

// The facade is never opened. The call must fail at once with NotConnectedError, emit no busy
// signal, and leave the caller's reply as it was. Contrast errorReplies, where the reply is
// cleared.
void tst_CCom::syncCallWhenNotConnected()
{
    zel::CCom com;
    QSignalSpy busy(&com, &zel::CCom::busyStateChanged);
    RpcParams reply(RpcParams::DoVerb);
    reply.setValue("untouched", "yes");
    QCOMPARE(com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), reply, 1000, 5000),
             int(RpcConnection::NotConnectedError));
    QCOMPARE(busy.size(), 0);
    QCOMPARE(*reply.value("untouched"), std::string("yes"));
}

// instance() hands out one shared object on every call, and that object starts idle.
void tst_CCom::instanceIsOneObject()
{
    QVERIFY(zel::CCom::instance() != nullptr);
    QCOMPARE(zel::CCom::instance(), zel::CCom::instance());
    QVERIFY(zel::CCom::instance()->isIdle());
}

// A host name, an IPv6 address and port 0 are each refused, and none of them leaves the connection
// active. Once an open is accepted, further opens are refused both while connecting and once
// connected, and the first host and port stay in place.
void tst_CCom::openRefusesBadArguments()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    QVERIFY(!com.open(QStringLiteral("localhost"), dev.port(), 0));
    QVERIFY(!com.open(QStringLiteral("::1"), dev.port(), 0));
    QVERIFY(!com.open(QStringLiteral("127.0.0.1"), 0, 0));
    QVERIFY(!com.connection().isActive());
    QVERIFY(com.open(QStringLiteral("127.0.0.1"), dev.port(), 0));
    QCOMPARE(com.connectionState(), RpcConnection::ConnectingState);
    QVERIFY(!com.open(QStringLiteral("127.0.0.1"), dev.port(), 0));
    QTRY_COMPARE(com.connectionState(), RpcConnection::ConnectedState);
    QVERIFY(!com.open(QStringLiteral("127.0.0.1"), dev.port(), 0));
    QCOMPARE(com.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(com.port(), dev.port());
}

// Traces the third argument of a connect through several reopenings. A real port binds a socket on
// that port, and close drops the socket. Port 0 binds nothing and keeps the previous port, so
// `second` is still reported. Port 1 binds nothing and is itself stored.
void tst_CCom::audioSocketLifecycle()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    const quint16 first = freeUdpPort();
    const quint16 second = freeUdpPort();
    QVERIFY(first != 0 && second != 0);

    QVERIFY(dev.connectClient(com, first));
    QVERIFY(com.audioSocket());
    QCOMPARE(com.audioSocket()->localPort(), first);
    QCOMPARE(com.audioPort(), first);
    com.close();
    QVERIFY(!com.audioSocket());

    QVERIFY(dev.connectClient(com, second));
    QCOMPARE(com.audioSocket()->localPort(), second);
    com.close();

    // A port of 0 binds nothing and does not overwrite the stored port, so audioPort still reads
    // `second`.
    QVERIFY(dev.connectClient(com, 0));
    QVERIFY(!com.audioSocket());
    QCOMPARE(com.audioPort(), second);
    com.close();

    // 1 stands for "levels over TCP": nothing is bound, the value is kept for reopening.
    QVERIFY(dev.connectClient(com, 1));
    QVERIFY(!com.audioSocket());
    QCOMPARE(com.audioPort(), quint16(1));
    com.close();
    // close of an inactive facade does nothing.
    com.close();
    // The second close, on an already closed facade, leaves the stored port of 1 in place.
    QCOMPARE(com.audioPort(), quint16(1));
}

// Each row gives the verb, the values the device returns, the device's return word, the reply the
// caller receives, and what lastErrors then yields. For example, in the first row the key a=1 goes
// into the reply with return=PROGRESS. The key b with "100-wrong password" goes into the errors
// with return=ERROR. A PARAM value of "101-parameter not set" becomes an empty value. DO replies
// are passed on without any sorting.
void tst_CCom::replySorting_data()
{
    QTest::addColumn<int>("verb");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("deviceReturn");
    QTest::addColumn<QStringList>("reply");
    QTest::addColumn<QStringList>("errors");
    const int param = RpcParams::ParamVerb;
    const int action = RpcParams::DoVerb;
    QTest::newRow("PARAM, one key refused") << param << QStringList{"a=1", "b=100-wrong password"}
                                            << "OK" << QStringList{"a=1", "return=PROGRESS"}
                                            << QStringList{"b=100-wrong password", "return=ERROR"};
    QTest::newRow("PARAM, not set") << param << QStringList{"a=101-parameter not set", "b="} << "OK"
                                    << QStringList{"a=", "b=", "return=OK"} << QStringList{};
    QTest::newRow("PARAM, 200-unknown error refuses")
        << param << QStringList{"a=200-unknown error"} << "OK" << QStringList{"return=PROGRESS"}
        << QStringList{"a=200-unknown error", "return=ERROR"};
    QTest::newRow("PARAM, ERROR without a known text stays ERROR")
        << param << QStringList{"a=it broke"} << "ERROR"
        << QStringList{"a=it broke", "return=ERROR"} << QStringList{};
    QTest::newRow("PARAM, bare ERROR stays ERROR")
        << param << QStringList{} << "ERROR" << QStringList{"return=ERROR"} << QStringList{};
    QTest::newRow("DO, ERROR") << action << QStringList{"a=x", "cause=115-resource busy"} << "ERROR"
                               << QStringList{"a=x", "cause=115-resource busy", "return=ERROR"}
                               << QStringList{};
    QTest::newRow("DO, OK with an error text")
        << action << QStringList{"a=100-wrong password"} << "OK"
        << QStringList{"a=100-wrong password", "return=OK"} << QStringList{};
    QTest::newRow("PARAM, plain values") << param << QStringList{"a=1", "b=", "c=2"} << "OK"
                                         << QStringList{"a=1", "b=", "c=2", "return=OK"}
                                         << QStringList{};
}

// Sends a PARAM request for keys a and b, or a DO request, depending on the row. It then compares
// the reply and the errors that were split out of it against the row's expectations.
void tst_CCom::replySorting()
{
    QFETCH(int, verb);
    QFETCH(QStringList, sent);
    QFETCH(QString, deviceReturn);
    QFETCH(QStringList, reply);
    QFETCH(QStringList, errors);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("").reply(valuesOf(sent), deviceReturn.toStdString());
    zel::CCom com;
    QVERIFY(dev.connectClient(com));

    RpcParams received;
    const RpcParams request = verb == RpcParams::ParamVerb
                                  ? makeParams(verb, {{"target", "general"}}, {"a", "b"})
                                  : makeParams(verb, {{"action", "x"}});
    QCOMPARE(com.sendSyncMsg(request, received, 1000, 5000), 0);
    // The caller's reply comes back with no verb set.
    QCOMPARE(received.verb, qint32(RpcParams::NoVerb));
    QCOMPARE(itemsOf(received), reply);
    RpcParams refused;
    // lastErrors returns 0 when keys were refused and -1 when there is nothing to report. In the
    // second case `refused` stays empty.
    QCOMPARE(com.lastErrors(refused, 1000), errors.isEmpty() ? -1 : 0);
    QCOMPARE(itemsOf(refused), errors);
}

// A nonzero device code is returned to the caller unchanged. Code 0 cannot mean success here, so
// it becomes InvalidReplyError.
void tst_CCom::errorReplies_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::newRow("device code 27") << 27 << 27;
    QTest::newRow("code 0 is no success") << 0 << int(RpcConnection::InvalidReplyError);
}

void tst_CCom::errorReplies()
{
    QFETCH(int, code);
    QFETCH(int, result);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").errorReply(code);
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    // For code 0 the connection logs a critical message. ignoreMessage requires that message to
    // appear and keeps it out of the test output.
    if (code == 0)
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("notifyErrorOccurred.*error=-10\\)"));
    RpcParams reply(RpcParams::DoVerb);
    reply.setValue("stale", "1");
    QCOMPARE(com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), reply, 1000, 5000),
             result);
    // Whatever the failure, the reply is cleared, so the "stale" entry set beforehand is gone.
    QCOMPARE(reply, RpcParams());
    // The facade stays usable; a refused database write reads as -1 too.
    QCOMPARE(com.setIdentity("ui", "brindlemor_ui"), 0);
    // Drops the scripted error reply, so the write that follows meets a device that answers
    // normally.
    dev.clearScripts();
    QCOMPARE(com.setParams({{"k", "v"}}, 5000), 0);
}

// Without an identity, a write returns -1. With empty key sets, both calls return 0 without
// sending anything, as the empty request log shows. A real write targets "db" and carries cat,
// type and controller_id from setIdentity("ui", "brindlemor_ui"), with type and controller_id both
// set to the second argument.
void tst_CCom::databaseRecords()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    QVERIFY(dev.connectClient(com));

    QCOMPARE(com.setParams({{"k", "v"}}, 5000), -1); // no identity yet
    QCOMPARE(com.setIdentity("ui", "brindlemor_ui"), 0);
    QCOMPARE(com.setParams({}, 5000), 0);
    std::map<std::string, std::string> none;
    QCOMPARE(com.getParams({}, none, 5000), 0);
    QVERIFY(dev.requests().empty());

    QCOMPARE(com.setParams({{"k", "v"}}, 5000), 0);
    const FakeDevice::Request written = dev.lastRequest();
    QCOMPARE(written.target, std::string("db"));
    QCOMPARE(written.value("cat"), std::string("ui"));
    QCOMPARE(written.value("type"), std::string("brindlemor_ui"));
    QCOMPARE(written.value("controller_id"), std::string("brindlemor_ui"));
    QCOMPARE(dev.param("db", "", "k"), std::string("v"));

    dev.refuseKey("db", "", "bad", "105-invalid value");
    // The device refuses this key with an error text, so the whole write reports -1.
    QCOMPARE(com.setParams({{"bad", "x"}}, 5000), -1);

    std::map<std::string, std::string> values{{"k", "old"}};
    dev.setParam("db", "", "j", "new");
    // All four keys are requested in order. Because "bad" is refused, the call returns -1. Even
    // so, j is filled with "new" and "missing" comes back empty, while k keeps the caller's "old"
    // and "bad" is not added to the map.
    QCOMPARE(com.getParams({"k", "j", "bad", "missing"}, values, 5000), -1);
    const std::map<std::string, std::string> expected{{"k", "old"}, {"j", "new"}, {"missing", ""}};
    QCOMPARE(values, expected);
    QCOMPARE(dev.lastRequest().params.gets, (std::vector<std::string>{"k", "j", "bad", "missing"}));

    // A key the caller gives itself is not overwritten by the identity.
    QCOMPARE(com.setParams({{"controller_id", "web"}, {"k", "w"}}, 5000), 0);
    QCOMPARE(dev.lastRequest().value("controller_id"), std::string("web"));
    QCOMPARE(dev.lastRequest().value("type"), std::string("brindlemor_ui"));
}

void tst_CCom::databaseFailuresPassThrough_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("result");
    QTest::newRow("not connected") << false << int(RpcConnection::NotConnectedError);
    // An error reply's own code is positive: the record calls report it as
    // a plain failure so that no caller testing for < 0 takes it for success.
    QTest::newRow("device error reply") << true << -1;
}

// setIdentity succeeds even without a connection. Both record calls then fail with the row's
// result and leave the caller's map untouched. When connected, exactly two PARAM requests reach
// the device, one for the set and one for the get; when not connected, none do.
void tst_CCom::databaseFailuresPassThrough()
{
    QFETCH(bool, connected);
    QFETCH(int, result);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("PARAM").errorReply(27);
    zel::CCom com;
    if (connected)
        QVERIFY(dev.connectClient(com));
    QCOMPARE(com.setIdentity("ui", "brindlemor_ui"), 0);

    QCOMPARE(com.setParams({{"k", "v"}}, 5000), result);
    std::map<std::string, std::string> values{{"k", "old"}};
    QCOMPARE(com.getParams({"k", "j"}, values, 5000), result);
    const std::map<std::string, std::string> untouched{{"k", "old"}};
    QCOMPARE(values, untouched);
    QCOMPARE(dev.count("PARAM"), connected ? 2 : 0);
}

// timeoutSeconds drops the fraction of a second, so 1500 gives 1. Anything under one second, 300
// or 0 for example, becomes 5. The call below then uses 300 against a silent device and must wait
// at least 5000 ms, ending before 6600 ms.
void tst_CCom::shortTimeoutWaitsFiveSeconds()
{
    QCOMPARE(zel::CCom::timeoutSeconds(5000), 5);
    QCOMPARE(zel::CCom::timeoutSeconds(1500), 1);
    QCOMPARE(zel::CCom::timeoutSeconds(120000), 120);
    QCOMPARE(zel::CCom::timeoutSeconds(300), 5);
    QCOMPARE(zel::CCom::timeoutSeconds(0), 5);

    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").noReply();
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    QElapsedTimer clock;
    clock.start();
    RpcParams reply;
    QCOMPARE(com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), reply, 300, 300),
             int(RpcConnection::TimeoutError));
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= 5000 && waited < 6600, qPrintable(QString::number(waited)));
    QCOMPARE(reply, RpcParams());
}

void tst_CCom::closeCancelsWaitingCall_data()
{
    QTest::addColumn<bool>("onBusy");
    QTest::newRow("from a timer while waiting") << false;
    // The call ends before the facade has a watcher on it.
    QTest::newRow("from the busy signal") << true;
}

// close from inside the wait ends the call with CanceledError well before its 30000 allowance,
// after less than 1500 ms. The busy signal still pairs true with false, and the connection ends
// unconnected.
void tst_CCom::closeCancelsWaitingCall()
{
    QFETCH(bool, onBusy);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").noReply();
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    std::vector<bool> busy;
    connect(&com, &zel::CCom::busyStateChanged, this, [&](bool b) {
        busy.push_back(b);
        if (b && onBusy)
            com.close();
    });
    if (!onBusy)
        QTimer::singleShot(50, &com, [&] { com.close(); });
    QElapsedTimer clock;
    clock.start();
    RpcParams reply;
    QCOMPARE(com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), reply, 1000, 30000),
             int(RpcConnection::CanceledError));
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(busy, (std::vector<bool>{true, false}));
    QVERIFY(com.isIdle());
    QTRY_COMPARE(com.connectionState(), RpcConnection::UnconnectedState);
}

// The call is made on the connection directly. waitForRequests makes sure the device already holds
// the request before the facade is deleted. The receivers are connected only after that, so they
// count only what destruction itself emits. Deleting must cancel the call, forward nothing, and
// close the device's side.
void tst_CCom::destroyingForwardsNothing()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").noReply();
    auto* com = new zel::CCom;
    QVERIFY(dev.connectClient(*com, freeUdpPort()));
    const RpcAsyncCall call = com->connection().asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 30);
    QVERIFY(dev.waitForRequests(1));
    int forwarded = 0;
    connect(com, &zel::CCom::messageCompleted, this, [&] { ++forwarded; });
    connect(com, &zel::CCom::stateChanged, this, [&] { ++forwarded; });
    delete com;
    QCOMPARE(call.error(), int(RpcConnection::CanceledError));
    QCOMPARE(forwarded, 0);
    QTRY_COMPARE(dev.connectionCount(), 0);
}

// The timer fires 50 ms into a 300 ms call, inside the wait. Nested sendSyncMsg and sendMsg both
// return -1, emit no busy signal, and send nothing, so the device never sees action "other".
// innerBusy ends as the number of busy signals emitted during the nested calls.
void tst_CCom::onlyOneSyncRequestAtATime()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO", "slow").delay(300).reply({{"v", "1"}});
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    int busySignals = 0;
    connect(&com, &zel::CCom::busyStateChanged, this, [&] { ++busySignals; });
    int innerSync = 0, innerSend = 0, innerBusy = -1;
    bool innerIdle = true;
    QTimer::singleShot(50, &com, [&] {
        RpcParams reply;
        innerBusy = busySignals;
        innerIdle = com.isIdle();
        innerSync = com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "other"}}), reply,
                                    1000, 5000);
        innerSend = com.sendMsg(makeParams(RpcParams::DoVerb, {{"action", "other"}}), 1000);
        innerBusy = busySignals - innerBusy;
    });
    RpcParams reply;
    QCOMPARE(
        com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "slow"}}), reply, 1000, 5000), 0);
    QCOMPARE(*reply.value("v"), std::string("1"));
    QVERIFY(!innerIdle);
    QCOMPARE(innerSync, -1);
    QCOMPARE(innerSend, -1);
    QCOMPARE(innerBusy, 0);
    QCOMPARE(busySignals, 2);
    QCOMPARE(dev.count("DO", "other"), 0);
}

// The device sends an EVENT and an INFO before its reply. Both are held back until the completion
// and delivered while the facade still reports busy, before busy drops and the sync call reports
// done.
void tst_CCom::notificationsHeldUntilCompleted()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO")
        .notifyBefore(makeParams(RpcParams::EventVerb, {{"event_type", "n1"}}))
        .notifyBefore(makeParams(RpcParams::InfoVerb, {{"info_type", "n2"}}))
        .reply();
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    std::vector<std::string> events;
    connect(&com, &zel::CCom::messageReceived, this, [&](const RpcMessage& message) {
        events.push_back((com.isIdle() ? "idle " : "busy ") +
                         *message.params().value("event_type") +
                         *message.params().value("info_type"));
    });
    connect(&com, &zel::CCom::messageCompleted, this,
            [&](const RpcMessage&) { events.push_back("completed"); });
    connect(&com, &zel::CCom::busyStateChanged, this,
            [&](bool busy) { events.push_back(busy ? "busy" : "not busy"); });
    connect(&com, &zel::CCom::sendSyncMsgCompleted, this, [&] { events.push_back("sync done"); });
    RpcParams reply;
    QCOMPARE(com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), reply, 1000, 5000),
             0);
    QCOMPARE(events, (std::vector<std::string>{"busy", "completed", "busy n1", "busy n2",
                                               "not busy", "sync done"}));
}

// While the reply is delayed by 1 s, four datagrams reach the level port: a notification that is
// not a level report, bytes that are not a valid frame, an empty datagram, and a level report.
// Only the level report is delivered, and it arrives during the call (busy), without waiting for
// the completion.
void tst_CCom::levelDatagramsDeliveredDuringCall()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").delay(1000).reply();
    zel::CCom com;
    const quint16 levelPort = freeUdpPort();
    QVERIFY(dev.connectClient(com, levelPort));
    std::vector<std::string> received;
    connect(&com, &zel::CCom::messageReceived, this, [&](const RpcMessage& message) {
        received.push_back((com.isIdle() ? "idle " : "busy ") +
                           *message.params().value("event_type") + ' ' +
                           *message.params().value("in1"));
    });
    QTimer::singleShot(50, &dev, [&] {
        RpcParams call = makeParams(RpcParams::EventVerb, {{"event_type", "call"}});
        dev.sendDatagram(levelPort, FakeDevice::frame(-1, RpcMessage::NotificationMessage, call));
        dev.sendDatagram(levelPort, QByteArray("KWELRpcM garbage"));
        dev.sendDatagram(levelPort, QByteArray());
        dev.sendLevels(levelPort, {{"in1", "-20"}});
    });
    RpcParams reply;
    QCOMPARE(com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), reply, 1000, 5000),
             0);
    QCOMPARE(received, std::vector<std::string>{"busy audio_levels -20"});
}

// Each level report must arrive with the id and items that RpcMessage::fromFrame reads from its
// bytes, and in sending order. This covers repeated and changed reports, escaped separators, id 9,
// a repeated key, and an empty value.
void tst_CCom::levelReportsDeliveredAsSent()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    const quint16 levelPort = freeUdpPort();
    QVERIFY(dev.connectClient(com, levelPort));
    const auto frame = [](const std::string& payload, qint32 id = -1) {
        return RpcFrame::compose(id, RpcMessage::NotificationMessage, 0, payload);
    };
    const auto report = [&frame](const std::string& items, qint32 id = -1) {
        return frame("EVENT;event_type:audio_levels;" + items, id);
    };
    // One shape repeated, changed, escaped, in another order and under
    // another header, between datagrams that are no level report.
    const QList<QByteArray> sent = {
        report("in1:-20;in2:3;ou1:12;"),
        report("in1:-21;in2:3;ou1:9;"),
        report("in1:-21;in2:3;ou1:9;in3:1;"),
        frame("EVENT;event_type:call;in1:5;in2:3;ou1:9;in3:1;"),
        report("in1:-22;in2:4;ou1:9;in3:1;"),
        report("in1:-22;in2:4\\\\;ou1:9;in3:1;"),
        report("in1:1\\;2;in2:4;ou1:9;in3:1;"),
        QByteArray("KWELRpcM garbage"),
        report("in1:7;in2:4;ou1:9;in3:1;", 9),
        report("in1:8;in2:4;ou1:9;in3:1;", 9),
        report("in2:4;in1:7;in1:9;"),
        report("in2:5;in1:8;in1:6;"),
        report("in2:6;in1:;"),
    };
    std::vector<RpcMessage> received;
    connect(&com, &zel::CCom::messageReceived, this,
            [&](const RpcMessage& message) { received.push_back(message); });
    std::vector<RpcMessage> expected;
    for (const QByteArray& bytes : sent) {
        QVERIFY(dev.sendDatagram(levelPort, bytes));
        const RpcMessage parsed =
            RpcMessage::fromFrame(bytes.constData(), std::size_t(bytes.size()));
        if (parsed.isValid() && *parsed.params().value("event_type") == "audio_levels")
            expected.push_back(parsed);
    }
    // Of the 13 datagrams, the "call" event and the bytes that do not parse are not level reports,
    // which leaves 11.
    QCOMPARE(expected.size(), std::size_t(11));
    QTRY_COMPARE(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(received[i].id(), expected[i].id());
        QCOMPARE(itemsOf(received[i].params()), itemsOf(expected[i].params()));
    }
}

// With a timeout argument of 1000, the timeout cases must end within 3000 ms. The cases where the
// device breaks the connection or sends garbage must end in cancellation within 1500 ms.
void tst_CCom::hostilePeerNeverHangs_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("withinMs");
    QTest::newRow("stall") << int(Stall) << int(RpcConnection::TimeoutError) << 3000;
    QTest::newRow("notification flood") << int(Flood) << int(RpcConnection::TimeoutError) << 3000;
    QTest::newRow("late reply") << int(Late) << int(RpcConnection::TimeoutError) << 3000;
    QTest::newRow("progress without end")
        << int(EndlessProgress) << int(RpcConnection::TimeoutError) << 3000;
    QTest::newRow("garbage") << int(GarbageBytes) << int(RpcConnection::CanceledError) << 1500;
    QTest::newRow("drop") << int(Drop) << int(RpcConnection::CanceledError) << 1500;
}

void tst_CCom::hostilePeerNeverHangs()
{
    QFETCH(int, kind);
    QFETCH(int, result);
    QFETCH(int, withinMs);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    FakeDevice::Script& script = dev.on("DO");
    switch (kind) {
    case Stall:
    case Flood:
        script.noReply();
        break;
    // The reply comes after 2500 ms, too late for the 1000 allowance.
    case Late:
        script.delay(2500).reply();
        break;
    case EndlessProgress:
        // Partial replies keep coming but never the final one.
        script.partial({{"a", "1"}}).reply({{"a", "2"}}, "PROGRESS");
        break;
    case GarbageBytes:
        // The connection's critical log for the unreadable bytes is required, and kept out of the
        // output.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("notifyErrorOccurred.*error=-8\\)"));
        script.garbage();
        break;
    case Drop:
        script.drop();
        break;
    }
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    int delivered = 0;
    connect(&com, &zel::CCom::messageReceived, this, [&] { ++delivered; });
    QTimer flood;
    int flooded = 0;
    // With an interval of 0, every pass of the event loop during the wait sends another 200
    // events.
    connect(&flood, &QTimer::timeout, &dev, [&] {
        for (int i = 0; i < 200; ++i, ++flooded)
            dev.sendEvent("flood");
    });
    if (kind == Flood)
        flood.start(0);

    QElapsedTimer clock;
    clock.start();
    RpcParams reply;
    QCOMPARE(com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), reply, 1000, 1000),
             result);
    const qint64 waited = clock.elapsed();
    flood.stop();
    QVERIFY2(waited < withinMs, qPrintable(QString::number(waited)));
    if (kind == Flood) {
        QVERIFY(flooded > 0);
        // A flood delivers no more notifications than the hold limit, and the held queue drains to
        // zero afterwards.
        QVERIFY(delivered <= RpcConnection::MaxHeldNotifications);
        QTRY_COMPARE(com.connection().heldNotificationCount(), 0);
    }
}

// sendMsg returns -1 when unconnected and 0 once connected. The request goes out with id -1. The
// only completion counted is the later sync call's, so the reply to the id -1 request completes
// nothing.
void tst_CCom::fireAndForget()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    QCOMPARE(com.sendMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), 1000), -1);
    QVERIFY(dev.connectClient(com));
    int completed = 0;
    connect(&com, &zel::CCom::messageCompleted, this, [&] { ++completed; });
    QCOMPARE(com.sendMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), 1000), 0);
    QVERIFY(dev.waitForRequests(1));
    QCOMPARE(dev.lastRequest().id, -1);
    QCOMPARE(dev.count("DO", "x"), 1);
    // The device's reply carries id -1 and completes nothing; a later call still works.
    RpcParams reply;
    QCOMPARE(com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "y"}}), reply, 1000, 5000),
             0);
    QCOMPARE(completed, 1);
}

// Runs the tests under QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(tst_CCom)
#include "tst_ccom.moc"
