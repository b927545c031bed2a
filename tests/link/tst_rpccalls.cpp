// Calls on an RPC connection against the fake device: ids, immediate failures,
// merging of partial replies, final ERROR replies, error replies, time-outs,
// cancellation and the notifications held back while calls are pending.
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "LinkTiming.h"
#include "RpcAsyncCallWatcher.h"
#include "RpcClientConnection.h"
#include "RpcDelegateCall.h"
#include "TestParams.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

// Only the data tables of this test carry messages in QVariants.
Q_DECLARE_METATYPE(RpcMessage)

namespace {

// An EVENT carrying only event_type, used for the notifications the fake device sends; the
// Recorder logs each one by this value.
RpcParams eventParams(const std::string& type)
{
    return makeParams(RpcParams::EventVerb, {{"event_type", type}});
}

// Records, in order, what a connection tells its receivers.
struct Recorder
{
    // All three signals are logged here as strings in arrival order, so a test can check their
    // sequence, e.g. "completed" before "received n1".
    std::vector<std::string> events;
    std::vector<RpcMessage> completed;
    std::vector<RpcMessage> received;
    std::vector<int> errors;

    // The lambdas capture this raw, so the Recorder must live as long as the connection can emit;
    // context ties each connection to the test object.
    void attach(RpcConnection& connection, QObject* context)
    {
        QObject::connect(&connection, &RpcConnection::messageCompleted, context,
                         [this](const RpcMessage& message) {
                             completed.push_back(message);
                             events.push_back("completed");
                         });
        QObject::connect(&connection, &RpcConnection::messageReceived, context,
                         [this](const RpcMessage& message) {
                             received.push_back(message);
                             // The label dereferences event_type directly, so every notification
                             // in these tests is built with one, as eventParams does.
                             events.push_back("received " +
                                              *message.params().value("event_type", true));
                         });
        QObject::connect(&connection, &RpcConnection::errorOccurred, context,
                         [this](RpcConnection::ConnectionError error) { errors.push_back(error); });
    }
};

// Reads "a", then "b", and answers with both.
class TwoStepCall : public RpcDelegateCall
{
public:
    using RpcDelegateCall::RpcDelegateCall;
    // A test clears this so prepareRequest refuses, which makes start fail with InvalidCallError.
    bool offerRequest = true;
    // Counts the replies handled: at 0 the request asks for "a", at 1 for "b"; delegateCall shows
    // the device gets two requests, the second with GET b.
    int step = 0;

protected:
    // Returning false refuses to send; otherwise builds a PARAM request on target general with one
    // GET name chosen by step and a 5-second time-out.
    bool prepareRequest(RpcParams& request, int& timeoutSeconds) override
    {
        if (!offerRequest)
            return false;
        request =
            makeParams(RpcParams::ParamVerb, {{"target", "general"}}, {step == 0 ? "a" : "b"});
        timeoutSeconds = 5;
        return true;
    }
    // Any message that is not a reply ends the call with that message's code; the first reply
    // stores "a" and returns without finishing, so a second request follows; the second reply has
    // "a" added and ends the call.
    void handleReply(const RpcMessage& reply) override
    {
        if (reply.type() != RpcMessage::ReplyMessage) {
            finishWithError(reply.code());
            return;
        }
        // step is compared before it is incremented, so the first reply sees 0 and the second sees
        // 1.
        if (step++ == 0) {
            m_first = *reply.params().value("a");
            return;
        }
        RpcParams both = reply.params();
        both.setValue("a", m_first);
        finishWithReply(both);
    }

private:
    // The value of "a" from the first reply, held until the second reply is answered.
    std::string m_first;
};

// Selects, per finalReplies row, how the device's script answers the PARAM call.
enum ReplyKind
{
    ErrorOnlyNotSet,
    ErrorWithValue,
    BareError,
    ReturnNok,
    NoReturn,
    ErrorReply27,
    ErrorReplyZero,
    // A reply frame with no params, written as raw bytes by garbage.
    HeaderOnlyReply,
};

} // namespace

class tst_RpcCalls : public QObject
{
    Q_OBJECT

private slots:
    void callIds();
    void immediateFailures_data();
    void immediateFailures();
    void callBeforeConnected();
    void partialReplies_data();
    void partialReplies();
    void finalReplies_data();
    void finalReplies();
    void notificationsHeldUntilCallCompletes();
    void heldNotificationsDroppedOnDrop();
    void heldNotificationsAreBounded();
    void mergedReplyIsBounded();
    void manyPartsInReverseKeyOrder_data();
    void manyPartsInReverseKeyOrder();
    void timeoutsAndLateReplies();
    void cancelCall();
    void watcherOfFinishedCallReportsOnce();
    void destroyingConnectionCancelsCalls();
    void delegateCall();
    void delegateCallFailsAtOnce();
};

// nextCallId wraps from the largest int32 to 0; on a new connection ids start at 1 and rise by one
// per call, and the device log shows the same ids in the same order.
void tst_RpcCalls::callIds()
{
    QCOMPARE(RpcConnection::nextCallId(0), 1);
    QCOMPARE(RpcConnection::nextCallId(41), 42);
    QCOMPARE(RpcConnection::nextCallId(2147483647), 0);

    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));
    const RpcParams request = makeParams(RpcParams::DoVerb, {{"action", "x"}});
    RpcAsyncCall first = connection.asyncCall(RpcMessage::request(request), 5);
    RpcAsyncCall second = connection.asyncCall(RpcMessage::request(request), 5);
    QCOMPARE(first.id(), 1);
    QCOMPARE(second.id(), 2);
    QTRY_VERIFY(second.isFinished());
    QCOMPARE(int(dev.requests().size()), 2);
    QCOMPARE(dev.requests()[0].id, 1);
    QCOMPARE(dev.requests()[1].id, 2);
}

// Requests asyncCall refuses before sending: a notification or reply gives InvalidRequestError; a
// missing verb, or a ';' (the wire format's field separator) in a key or GET name, gives
// EncodingError.
void tst_RpcCalls::immediateFailures_data()
{
    QTest::addColumn<RpcMessage>("request");
    QTest::addColumn<int>("error");
    const RpcParams good = makeParams(RpcParams::DoVerb, {{"action", "x"}});
    QTest::newRow("notification") << RpcMessage::notification(good)
                                  << int(RpcConnection::InvalidRequestError);
    QTest::newRow("reply") << RpcMessage::reply(3, good) << int(RpcConnection::InvalidRequestError);
    QTest::newRow("no verb") << RpcMessage::request(RpcParams())
                             << int(RpcConnection::EncodingError);
    QTest::newRow("key with ;") << RpcMessage::request(
                                       makeParams(RpcParams::ParamVerb, {{"a;b", "1"}}))
                                << int(RpcConnection::EncodingError);
    QTest::newRow("GET name with ;")
        << RpcMessage::request(makeParams(RpcParams::ParamVerb, {}, {"a;b"}))
        << int(RpcConnection::EncodingError);
}

void tst_RpcCalls::immediateFailures()
{
    QFETCH(RpcMessage, request);
    QFETCH(int, error);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);

    // A refused call carries its error at once, yet does not count as finished and is never
    // pending.
    const RpcAsyncCall call = connection.asyncCall(request, 5);
    QCOMPARE(call.error(), error);
    QVERIFY(!call.isFinished());
    QCOMPARE(connection.pendingCallCount(), 0);
    // Nothing went out: the next good call is the first request the device sees.
    const RpcAsyncCall next = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "y"}})), 5);
    QTRY_VERIFY(next.isFinished());
    QCOMPARE(int(dev.requests().size()), 1);
    QCOMPARE(dev.lastRequest().action, std::string("y"));
    // Only the good call emits messageCompleted; the refused one emits nothing.
    QCOMPARE(recorder.completed.size(), size_t(1));
}

// A call made while the socket is still connecting fails with NotConnectedError and is not queued:
// once connected, the device has still seen no request.
void tst_RpcCalls::callBeforeConnected()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    RpcClientConnection connection;
    connection.connectToHost(QStringLiteral("127.0.0.1"), dev.port());
    QCOMPARE(connection.state(), RpcConnection::ConnectingState);
    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 5);
    QCOMPARE(call.error(), int(RpcConnection::NotConnectedError));
    QVERIFY(!call.isFinished());
    QTRY_COMPARE(connection.state(), RpcConnection::ConnectedState);
    QTRY_COMPARE(dev.connectionCount(), 1);
    QVERIFY(dev.requests().empty());
}

void tst_RpcCalls::partialReplies_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("ext");
    QTest::addColumn<QByteArray>("expected");
    // expected is the merged alg value: a LIST call joins the four parts with ',' or, with
    // returnFmt EXT, with byte 0x1D; a GET call keeps the first part's value.
    QTest::newRow("LIST, returnFmt EXT") << true << true
                                         << QByteArray("a\x1D"
                                                       "b\x1D"
                                                       "c\x1D"
                                                       "d");
    QTest::newRow("LIST") << true << false << QByteArray("a,b,c,d");
    QTest::newRow("GET keeps the first") << false << false << QByteArray("a");
    QTest::newRow("GET, returnFmt EXT") << false << true << QByteArray("a");
}

void tst_RpcCalls::partialReplies()
{
    QFETCH(bool, list);
    QFETCH(bool, ext);
    QFETCH(QByteArray, expected);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    // Three partials and a final reply carry alg a, b, c, d in turn; "other" appears only in the
    // third part, yet must survive into the merged reply.
    dev.on("PARAM", "", "alg")
        .partial({{"alg", "a"}})
        .partial({{"alg", "b"}})
        .partial({{"alg", "c"}, {"other", "1"}})
        .ext(ext)
        .reply({{"alg", "d"}});
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));

    const RpcParams request =
        list ? makeParams(RpcParams::ParamVerb, {{"target", "audio"}}, {}, {"alg"})
             : makeParams(RpcParams::ParamVerb, {{"target", "audio"}}, {"alg"});
    const RpcAsyncCall call = connection.asyncCall(RpcMessage::request(request), 5);
    QTRY_VERIFY(call.isFinished());
    QVERIFY(call.hasReply());
    const RpcParams reply = call.reply().params();
    QCOMPARE(reply.verb, qint32(RpcParams::ParamVerb));
    QCOMPARE(QByteArray::fromStdString(*reply.value("alg")), expected);
    QCOMPARE(*reply.value("other"), std::string("1"));
    QCOMPARE(*reply.value("return"), std::string("OK"));
    // returnFmt comes from the final reply, and is empty when ext is false.
    QCOMPARE(*reply.value("returnFmt"), std::string(ext ? "EXT" : ""));
}

// error is the call's final error, returned the "return" value of a successful reply, and reported
// the code passed to errorOccurred, 0 for none.
void tst_RpcCalls::finalReplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<int>("reported");
    // A final ERROR whose values all say "101-parameter not set" becomes a reply with return OK
    // and that value emptied; any other ERROR stays a successful reply with return ERROR.
    QTest::newRow("ERROR, all not set") << int(ErrorOnlyNotSet) << 0 << "OK" << 0;
    QTest::newRow("ERROR with a value") << int(ErrorWithValue) << 0 << "ERROR" << 0;
    QTest::newRow("bare ERROR stays ERROR") << int(BareError) << 0 << "ERROR" << 0;
    // -10 is InvalidReplyError, as mergedReplyIsBounded shows: NOK, a missing return, an error
    // reply with code 0 and a header-only reply each fail the call with it and also report it
    // through errorOccurred.
    QTest::newRow("return NOK") << int(ReturnNok) << -10 << "" << -10;
    QTest::newRow("no return") << int(NoReturn) << -10 << "" << -10;
    // An error reply with a nonzero code fails the call with that code but reports nothing.
    QTest::newRow("error reply 27") << int(ErrorReply27) << 27 << "" << 0;
    QTest::newRow("error reply, code 0") << int(ErrorReplyZero) << -10 << "" << -10;
    QTest::newRow("header-only reply") << int(HeaderOnlyReply) << -10 << "" << -10;
}

void tst_RpcCalls::finalReplies()
{
    QFETCH(int, kind);
    QFETCH(int, error);
    QFETCH(QString, returned);
    QFETCH(int, reported);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    FakeDevice::Script& script = dev.on("PARAM");
    switch (kind) {
    case ErrorOnlyNotSet:
        script.reply({{"alg", "101-parameter not set"}}, "ERROR");
        break;
    case ErrorWithValue:
        script.reply({{"alg", "105-invalid value"}}, "ERROR");
        break;
    case BareError:
        script.reply({}, "ERROR");
        break;
    case ReturnNok:
        script.reply({{"alg", "x"}}, "NOK");
        break;
    case NoReturn:
        script.reply({{"alg", "x"}}, "");
        break;
    case ErrorReply27:
        script.errorReply(27);
        break;
    case ErrorReplyZero:
        script.errorReply(0);
        break;
    case HeaderOnlyReply:
        // The first call of a connection has id 1.
        script.garbage(FakeDevice::frame(1, RpcMessage::ReplyMessage, RpcParams()));
        break;
    }
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);
    // A reported error is logged at critical level naming its code; ignoreMessage makes the test
    // expect exactly that line.
    if (reported != 0)
        QTest::ignoreMessage(
            QtCriticalMsg,
            QRegularExpression(QStringLiteral("notifyErrorOccurred.*error=%1\\)").arg(reported)));

    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::ParamVerb, {{"target", "audio"}}, {"alg"})), 5);
    QTRY_VERIFY(call.isFinished());
    QCOMPARE(call.error(), error);
    QCOMPARE(recorder.completed.size(), size_t(1));
    const RpcMessage completed = recorder.completed.front();
    QCOMPARE(completed.id(), call.id());
    if (error == 0) {
        QVERIFY(call.hasReply());
        QCOMPARE(completed.type(), RpcMessage::ReplyMessage);
        QCOMPARE(QString::fromStdString(*completed.params().value("return")), returned);
        if (kind == ErrorOnlyNotSet)
            QCOMPARE(*completed.params().value("alg", false), std::string());
    } else {
        QVERIFY(call.isError());
        QCOMPARE(completed.type(), RpcMessage::ErrorMessage);
        QCOMPARE(completed.code(), error);
    }
    // Exactly one report for the failing kinds and none for the others.
    QCOMPARE(recorder.errors, reported ? std::vector<int>{reported} : std::vector<int>{});
}

// With holding on, notifications that arrive while a call is pending are delivered only after the
// call's watcher and messageCompleted, in arrival order.
void tst_RpcCalls::notificationsHeldUntilCallCompletes()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").notifyBefore(eventParams("n1")).notifyBefore(eventParams("n2")).reply();
    RpcClientConnection connection;
    connection.setHoldNotifications(true);
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);

    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 5);
    RpcAsyncCallWatcher watcher(call);
    connect(&watcher, qOverload<RpcAsyncCallWatcher*>(&RpcAsyncCallWatcher::finished), this,
            [&](RpcAsyncCallWatcher*) { recorder.events.push_back("finished"); });
    QTRY_COMPARE(recorder.received.size(), size_t(2));
    QCOMPARE(recorder.events,
             (std::vector<std::string>{"finished", "completed", "received n1", "received n2"}));
    // The held queue is empty again once its notifications are delivered.
    QCOMPARE(connection.heldNotificationCount(), 0);

    // Without a pending call a notification goes out at once.
    QVERIFY(dev.sendNotification(eventParams("n3")));
    QTRY_COMPARE(recorder.received.size(), size_t(3));
}

// When the device drops the call it ends with CanceledError, and the notification held for it is
// discarded, not delivered.
void tst_RpcCalls::heldNotificationsDroppedOnDrop()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").notifyBefore(eventParams("n1")).drop();
    RpcClientConnection connection;
    connection.setHoldNotifications(true);
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);

    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 5);
    QTRY_VERIFY(call.isFinished());
    QCOMPARE(call.error(), int(RpcConnection::CanceledError));
    QVERIFY(recorder.received.empty());
    QCOMPARE(connection.heldNotificationCount(), 0);
}

// With extra 5, notifications 0 to Max+4 arrive while the call is pending; the oldest five, 0 to
// 4, are dropped, so delivery starts at "5" and ends at Max+4.
void tst_RpcCalls::heldNotificationsAreBounded()
{
    const int extra = 5;
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    FakeDevice::Script& script = dev.on("DO");
    for (int i = 0; i < RpcConnection::MaxHeldNotifications + extra; ++i)
        script.notifyBefore(eventParams(std::to_string(i)));
    script.reply();
    RpcClientConnection connection;
    connection.setHoldNotifications(true);
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);
    // Expects both warnings; the second must name the number dropped, 5.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the oldest are dropped"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^RpcConnection: %1 "
                                                                         "notifications dropped")
                                                              .arg(extra)));

    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 10);
    QTRY_VERIFY_WITH_TIMEOUT(call.isFinished(), 10000);
    QVERIFY(call.hasReply());
    QCOMPARE(int(recorder.received.size()), int(RpcConnection::MaxHeldNotifications));
    QCOMPARE(*recorder.received.front().params().value("event_type"), std::to_string(extra));
    QCOMPARE(*recorder.received.back().params().value("event_type"),
             std::to_string(RpcConnection::MaxHeldNotifications + extra - 1));
}

// Five LIST parts of 4 MiB, 20 MiB in all, push the merged reply over its bound: the call fails
// with InvalidReplyError and -10 is reported once.
void tst_RpcCalls::mergedReplyIsBounded()
{
    const std::string chunk(4 * 1024 * 1024, 'x');
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    FakeDevice::Script& script = dev.on("PARAM");
    for (int i = 0; i < 5; ++i)
        script.partial({{"alg", chunk}});
    script.reply();
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("notifyErrorOccurred.*error=-10\\)"));

    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::ParamVerb, {{"target", "audio"}}, {}, {"alg"})),
        10);
    QTRY_VERIFY_WITH_TIMEOUT(call.isFinished(), 10000);
    QCOMPARE(call.error(), int(RpcConnection::InvalidReplyError));
    QCOMPARE(recorder.errors, std::vector<int>{-10});
    // The rest of the stream for that id is dropped quietly; the link stays usable.
    const RpcAsyncCall next = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "y"}})), 5);
    QTRY_VERIFY(next.isFinished());
    QVERIFY(next.hasReply());
    // The error list is unchanged after the next call, so the leftover parts and final reply for
    // the failed id raised no second report.
    QCOMPARE(recorder.errors, std::vector<int>{-10});
}

void tst_RpcCalls::manyPartsInReverseKeyOrder_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<QString>("ending");
    QTest::newRow("GET, ends OK") << false << "OK";
    QTest::newRow("LIST, ends OK") << true << "OK";
    QTest::newRow("GET, ends with a refused key") << false << "ERROR";
}

// A device may send a reply in many parts whose keys each fall before all
// those already received: every part is merged at the cost of a lookup, so
// the reply ends long before the call's time-out, complete and in key order.
void tst_RpcCalls::manyPartsInReverseKeyOrder()
{
    QFETCH(bool, list);
    QFETCH(QString, ending);
    // 40000 parts with keys k000000 to k039999; padding to six digits makes string order match
    // number order, e.g. keyOf(7) is "k000007".
    constexpr int parts = 40000;
    const auto keyOf = [](int i) {
        std::string key = std::to_string(i);
        return "k" + std::string(6 - key.size(), '0') + key;
    };
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    FakeDevice::Script& script = dev.on("PARAM");
    // The first part carries both the highest key and k000000 as "early"; the rest come from 39998
    // down to 0, each key before all received ones, so k000000 comes again, last, as v0.
    script.partial({{keyOf(parts - 1), "v" + std::to_string(parts - 1)}, {keyOf(0), "early"}});
    for (int i = parts - 2; i >= 0; --i)
        script.partial({{keyOf(i), "v" + std::to_string(i)}});
    if (ending == "OK")
        script.reply({{keyOf(parts - 1), "last"}});
    else
        script.reply({{"refused", "100-wrong password"}}, "ERROR");
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));

    const RpcParams request =
        list ? makeParams(RpcParams::ParamVerb, {{"target", "audio"}}, {}, {"k"})
             : makeParams(RpcParams::ParamVerb, {{"target", "audio"}}, {"k"});
    const RpcAsyncCall call = connection.asyncCall(RpcMessage::request(request), 60);
    QTRY_VERIFY_WITH_TIMEOUT(call.isFinished(), 10000);
    QVERIFY(call.hasReply());
    const RpcParams reply = call.reply().params();
    // 40000 keys plus "return"; an ERROR ending also adds "refused", giving 40002.
    QCOMPARE(int(reply.values.size()), parts + (ending == "OK" ? 1 : 2));
    QVERIFY(std::is_sorted(reply.values.begin(), reply.values.end()));
    QCOMPARE(*reply.value(keyOf(7)), std::string("v7"));
    // The first value of a key stays; a LIST call appends the later ones.
    QCOMPARE(*reply.value(keyOf(0)), std::string(list ? "early,v0" : "early"));
    const bool last = list && ending == "OK";
    // Only an OK ending under LIST appends "last"; under GET the first value stays, and an ERROR
    // ending does not carry that key.
    QCOMPARE(*reply.value(keyOf(parts - 1)), std::string(last ? "v39999,last" : "v39999"));
    QCOMPARE(*reply.value("return"), ending.toStdString());
}

// "late" times out after 1 s and "never" after 3 s; each must end no sooner than its time-out and
// before LinkTiming::latestEnd of it.
void tst_RpcCalls::timeoutsAndLateReplies()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    // The reply to "late" comes once its 1-second wait has certainly ended,
    // just after a notification that tells the test it was sent.
    dev.on("DO", "late")
        .notifyBefore(eventParams("late"))
        .delay(LinkTiming::lateReplyMs(1000))
        .reply();
    dev.on("DO", "never").noReply();
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);

    QElapsedTimer clock;
    clock.start();
    const RpcAsyncCall late = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "late"}})), 1);
    const RpcAsyncCall never = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "never"}})), 3);
    QTRY_VERIFY_WITH_TIMEOUT(late.isFinished(), int(LinkTiming::latestEnd(1000)));
    const qint64 lateEnded = clock.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(never.isFinished(), int(LinkTiming::latestEnd(3000)));
    const qint64 neverEnded = clock.elapsed();

    QCOMPARE(late.error(), int(RpcConnection::TimeoutError));
    QCOMPARE(never.error(), int(RpcConnection::TimeoutError));
    QVERIFY2(lateEnded >= 1000 && lateEnded < LinkTiming::latestEnd(1000),
             qPrintable(QString::number(lateEnded)));
    QVERIFY2(neverEnded >= 3000 && neverEnded < LinkTiming::latestEnd(3000),
             qPrintable(QString::number(neverEnded)));

    // The late reply is dropped without a report: it was on its way once the
    // notification arrived, so it has been read by the time a call made now
    // is answered.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.received.size(), size_t(1), 10000);
    // The "late" notification shows its reply was sent; once this later call is answered, that
    // reply has been read and dropped, with no error recorded.
    const RpcAsyncCall after = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "after"}})), 5);
    QTRY_VERIFY(after.isFinished());
    QCOMPARE(after.error(), int(RpcConnection::NoError));
    // Three completions: the two time-outs and "after"; the late reply added none.
    QCOMPARE(recorder.completed.size(), size_t(3));
    QVERIFY(recorder.errors.empty());
}

// Canceling a pending call completes it with CanceledError at once, and the held notification is
// then delivered.
void tst_RpcCalls::cancelCall()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").notifyBefore(eventParams("n1")).noReply();
    RpcClientConnection connection;
    connection.setHoldNotifications(true);
    QVERIFY(dev.connectClient(connection));
    Recorder recorder;
    recorder.attach(connection, this);

    const RpcAsyncCall call = connection.asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 5);
    QTRY_COMPARE(connection.heldNotificationCount(), 1);
    connection.cancelCall(call);
    QCOMPARE(call.error(), int(RpcConnection::CanceledError));
    // Checked without waiting, so both events happen within cancelCall itself.
    QCOMPARE(recorder.events, (std::vector<std::string>{"completed", "received n1"}));
    // A second cancel of the same call does nothing.
    connection.cancelCall(call);
    QCOMPARE(recorder.completed.size(), size_t(1));
}

// A call made from an error code alone is already finished, has id -1 and shows its code in
// errorString; a watcher on it reports finished once, later.
void tst_RpcCalls::watcherOfFinishedCallReportsOnce()
{
    const RpcAsyncCall failed{qint32(RpcConnection::TimeoutError)};
    QVERIFY(failed.isFinished());
    QCOMPARE(failed.id(), -1);
    QCOMPARE(failed.errorString(), QStringLiteral("errorCode -5"));
    int reports = 0;
    {
        RpcAsyncCallWatcher watcher(failed);
        connect(&watcher, qOverload<RpcAsyncCallWatcher*>(&RpcAsyncCallWatcher::finished), this,
                [&](RpcAsyncCallWatcher* self) {
                    QCOMPARE(self, &watcher);
                    ++reports;
                });
        // Zero right after connect shows the report is queued to the event loop rather than sent
        // from the watcher's constructor.
        QCOMPARE(reports, 0);
        QTRY_COMPARE(reports, 1);
        // One more pass of the event loop shows no second report follows.
        QCoreApplication::processEvents();
        QCOMPARE(reports, 1);
    }
    // A default-made call counts as finished with error -1, and its reply is an error message with
    // code -1.
    const RpcAsyncCall none;
    QVERIFY(none.isFinished());
    QVERIFY(none.isError());
    QCOMPARE(none.error(), -1);
    QCOMPARE(none.reply().type(), RpcMessage::ErrorMessage);
    QCOMPARE(none.reply().code(), -1);
}

// Deleting a connection with a pending call cancels the call at once and emits messageCompleted
// for it.
void tst_RpcCalls::destroyingConnectionCancelsCalls()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO").noReply();
    auto* connection = new RpcClientConnection;
    QVERIFY(dev.connectClient(*connection));
    Recorder recorder;
    recorder.attach(*connection, this);
    const RpcAsyncCall call = connection->asyncCall(
        RpcMessage::request(makeParams(RpcParams::DoVerb, {{"action", "x"}})), 5);
    // Waits until the device has the request, so the call is truly pending when the connection is
    // deleted.
    QTRY_COMPARE(int(dev.requests().size()), 1);
    delete connection;
    QCOMPARE(call.error(), int(RpcConnection::CanceledError));
    QCOMPARE(recorder.completed.size(), size_t(1));
}

void tst_RpcCalls::delegateCall()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.setParam("general", "", "a", "1");
    dev.setParam("general", "", "b", "2");
    RpcClientConnection connection;
    QVERIFY(dev.connectClient(connection));

    // 42 becomes the call's id and its reply's id, in place of an id from the connection.
    TwoStepCall call(42);
    RpcAsyncCallWatcher watcher(call);
    std::vector<std::string> events;
    connect(&watcher, qOverload<RpcAsyncCallWatcher*>(&RpcAsyncCallWatcher::finished), this,
            [&] { events.push_back("watcher"); });
    connect(&call, &RpcDelegateCall::finished, this, [&](RpcDelegateCall* self) {
        QCOMPARE(self, &call);
        events.push_back("delegate");
    });
    call.start(&connection);
    QTRY_VERIFY(call.isFinished());
    // The watcher hears of the end before the delegate's own finished signal.
    QCOMPARE(events, (std::vector<std::string>{"watcher", "delegate"}));
    QVERIFY(call.hasReply());
    QCOMPARE(call.id(), 42);
    QCOMPARE(call.reply().id(), 42);
    QCOMPARE(*call.reply().params().value("a"), std::string("1"));
    QCOMPARE(*call.reply().params().value("b"), std::string("2"));
    QCOMPARE(int(dev.requests().size()), 2);
    // The second request asks only for "b", built after the first reply was handled.
    QCOMPARE(dev.requests()[1].params.gets, std::vector<std::string>{"b"});
}

// start fails at once with InvalidCallError on a null connection or when prepareRequest refuses;
// on an unconnected connection it fails with NotConnectedError and still emits finished exactly
// once.
void tst_RpcCalls::delegateCallFailsAtOnce()
{
    TwoStepCall withoutConnection(1);
    withoutConnection.start(nullptr);
    QCOMPARE(withoutConnection.error(), int(RpcConnection::InvalidCallError));

    RpcClientConnection connection;
    TwoStepCall withoutRequest(2);
    withoutRequest.offerRequest = false;
    withoutRequest.start(&connection);
    QCOMPARE(withoutRequest.error(), int(RpcConnection::InvalidCallError));

    int reports = 0;
    TwoStepCall unconnected(3);
    connect(&unconnected, &RpcDelegateCall::finished, this, [&] { ++reports; });
    unconnected.start(&connection);
    QVERIFY(unconnected.isError());
    QCOMPARE(unconnected.error(), int(RpcConnection::NotConnectedError));
    QCOMPARE(reports, 1);
}

QTEST_GUILESS_MAIN(tst_RpcCalls)
#include "tst_rpccalls.moc"
