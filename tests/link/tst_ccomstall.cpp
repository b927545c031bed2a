// A device that stops answering costs one time-out, not one per request: the
// facade against a hung fake device over loopback, how it recovers, and what
// it writes to the log while this happens.
#include "CCom.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "LinkCheck.h"
#include "LinkTiming.h"
#include "LogCapture.h"
#include "TestParams.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

enum Recovery
{
    LateReply,
    Notification,
    ErrorReplyFrame,
    Reopened,
};

RpcParams doRequest(const std::string& action, const FakeDevice::Values& more = {})
{
    FakeDevice::Values values = more;
    values["action"] = action;
    return makeParams(RpcParams::DoVerb, values);
}

} // namespace

class tst_CComStall : public QObject
{
    Q_OBJECT

private slots:
    void laterRequestsFailAtOnce_data();
    void laterRequestsFailAtOnce();
    void otherFailuresDoNotStall_data();
    void otherFailuresDoNotStall();
    void hangIsLoggedWithoutValues();
    void oneLostAnswerCostsOneTimeOut_data();
    void oneLostAnswerCostsOneTimeOut();
    void silentDeviceIsAskedOncePerPeriod();
    void longRequestOnABusyDevice();
};

// After one time-out nothing more is sent and nothing waits, until the device
// is heard from again or the link is opened anew.
void tst_CComStall::laterRequestsFailAtOnce_data()
{
    QTest::addColumn<int>("recovery");
    QTest::newRow("late reply to the timed-out call") << int(LateReply);
    QTest::newRow("a notification") << int(Notification);
    QTest::newRow("an error reply to the timed-out call") << int(ErrorReplyFrame);
    QTest::newRow("close and open") << int(Reopened);
}

void tst_CComStall::laterRequestsFailAtOnce()
{
    QFETCH(int, recovery);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    dev.setHung(true);

    RpcParams reply;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(com.sendSyncMsg(doRequest("first"), reply, 1000, 1000),
             int(RpcConnection::TimeoutError));
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    const qint32 timedOutId = dev.lastRequest().id;
    const std::size_t sent = dev.requests().size();

    QSignalSpy busy(&com, &zel::CCom::busyStateChanged);
    QSignalSpy completed(&com, &zel::CCom::sendSyncMsgCompleted);
    for (int i = 0; i < 3; ++i) {
        RpcParams untouched(RpcParams::DoVerb);
        untouched.setValue("kept", "yes");
        clock.restart();
        QCOMPARE(com.sendSyncMsg(doRequest("next"), untouched, 5000, 5000),
                 int(RpcConnection::TimeoutError));
        // At once: far below the shortest time-out the facade waits for.
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(*untouched.value("kept"), std::string("yes"));
    }
    QCOMPARE(dev.requests().size(), sent);
    QCOMPARE(busy.size(), 0);
    QCOMPARE(completed.size(), 0);
    QVERIFY(com.isIdle());
    QCOMPARE(com.connectionState(), RpcConnection::ConnectedState);
    // Fire-and-forget messages are not requests that wait: they still go out.
    QCOMPARE(com.sendMsg(doRequest("told"), 1000), 0);
    QVERIFY(dev.waitForRequests(int(sent) + 1));

    dev.setHung(false);
    const int accepted = dev.acceptedCount();
    switch (recovery) {
    case LateReply:
        QVERIFY(dev.sendRaw(FakeDevice::frame(timedOutId, RpcMessage::ReplyMessage,
                                              makeParams(RpcParams::DoVerb, {{"return", "OK"}}))));
        break;
    case Notification: {
        QSignalSpy received(&com, &zel::CCom::messageReceived);
        QVERIFY(dev.sendEvent("alive"));
        QVERIFY(received.wait());
        break;
    }
    case ErrorReplyFrame:
        QVERIFY(dev.sendRaw(FakeDevice::frame(timedOutId, RpcMessage::ErrorMessage,
                                              RpcParams(RpcParams::DoVerb), 27)));
        break;
    case Reopened:
        com.close();
        QVERIFY(dev.connectClient(com));
        QVERIFY(dev.acceptedCount() > accepted);
        break;
    }
    // Once the frame has been read, the next request goes out and is answered.
    QTRY_VERIFY(!com.connection().isStalled());
    QCOMPARE(com.sendSyncMsg(doRequest("again"), reply, 5000, 5000), 0);
    QCOMPARE(*reply.value("return"), std::string("OK"));
    QCOMPARE(dev.lastRequest().action, std::string("again"));
}

// Only a time-out means the device stopped answering: a refusal or a bad
// reply leaves the next request to go out as usual.
void tst_CComStall::otherFailuresDoNotStall_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");
    QTest::newRow("error reply") << 0 << 27;
    QTest::newRow("refused") << 1 << 0;
    QTest::newRow("malformed reply") << 2 << int(RpcConnection::InvalidReplyError);
}

void tst_CComStall::otherFailuresDoNotStall()
{
    QFETCH(int, kind);
    QFETCH(int, result);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    FakeDevice::Script& script = dev.on("DO", "first").times(1);
    if (kind == 0)
        script.errorReply(27);
    else if (kind == 1)
        script.fail("115-resource busy");
    else
        script.reply({}, "NOK");
    zel::CCom com;
    QVERIFY(dev.connectClient(com));

    RpcParams reply;
    QCOMPARE(com.sendSyncMsg(doRequest("first"), reply, 5000, 5000), result);
    QVERIFY(!com.connection().isStalled());
    QCOMPARE(com.sendSyncMsg(doRequest("second"), reply, 5000, 5000), 0);
    QCOMPARE(dev.lastRequest().action, std::string("second"));
}

// The log of a hang tells when the device stopped answering, what was given
// up, when it was heard from again and when the link was opened anew: one
// line each, naming verb, target and action, never a value.
void tst_CComStall::hangIsLoggedWithoutValues()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO", "reboot").fail("115-resource busy");
    dev.refuseKey("db", "", "password_ol", "100-wrong password");
    zel::CCom com;
    LogCapture log;
    QVERIFY(dev.connectClient(com));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(dev.port());
    QVERIFY(LogCapture::find(QStringLiteral("state=3.*%1|%1.*state=3").arg(address)) >= 0);

    dev.setHung(true);
    RpcParams reply;
    const RpcParams secretWrite = makeParams(
        RpcParams::ParamVerb, {{"target", "db"}, {"password_ol", "Secret-1"}, {"pin", "4711"}});
    QCOMPARE(com.sendSyncMsg(secretWrite, reply, 1000, 1000), int(RpcConnection::TimeoutError));
    QCOMPARE(com.sendSyncMsg(doRequest("reboot", {{"code", "Secret-2"}}), reply, 1000, 1000),
             int(RpcConnection::TimeoutError));
    dev.setHung(false);
    QVERIFY(dev.sendEvent("alive", {{"note", "Secret-3"}}));
    QTRY_VERIFY(!com.connection().isStalled());
    QCOMPARE(com.sendSyncMsg(doRequest("reboot", {{"code", "Secret-4"}}), reply, 5000, 5000), 0);
    QCOMPARE(com.sendSyncMsg(secretWrite, reply, 5000, 5000), 0);
    QCOMPARE(*reply.value("return"), std::string("PROGRESS"));
    com.close();
    QVERIFY(dev.connectClient(com));

    // In this order, each once where it happened once.
    const QStringList expected = {
        QStringLiteral("\\(verb=PARAM, target=db, action=\\) timed out"),
        QStringLiteral("stopped answering"),
        QStringLiteral("\\(verb=DO, target=, action=reboot\\) not sent"),
        QStringLiteral("answers again"),
        QStringLiteral("\\(verb=DO, target=, action=reboot\\) refused"),
        QStringLiteral("\\(verb=PARAM, target=db, action=\\) refused"),
        QStringLiteral("close\\(address=%1").arg(address),
        QStringLiteral("state=0"),
        QStringLiteral("connectToHost\\(address=%1").arg(address),
        QStringLiteral("state=3"),
    };
    int at = 0;
    for (const QString& pattern : expected) {
        const int found = LogCapture::find(pattern, at);
        QVERIFY2(found >= 0,
                 qPrintable(pattern + QStringLiteral(" after line ") + QString::number(at) +
                            QStringLiteral(" of\n") + LogCapture::lines().join(QLatin1Char('\n'))));
        at = found + 1;
    }
    for (const char* once : {"timed out", "stopped answering", "not sent", "answers again"}) {
        const QStringList matching = LogCapture::lines().filter(QLatin1String(once));
        QVERIFY2(matching.size() == 1, qPrintable(matching.join(QLatin1Char('\n'))));
    }
    for (const QString& line : LogCapture::lines()) {
        for (const char* value : {"Secret", "4711", "wrong password", "resource busy", "alive"})
            QVERIFY2(!line.contains(QLatin1String(value)), qPrintable(line));
    }
}

// A device that lost one answer but answers the rest costs the operator that
// one time-out: the link asked it while the request waited, so the next
// request goes out as usual. Nobody but the link hears of its question.
void tst_CComStall::oneLostAnswerCostsOneTimeOut_data()
{
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("1 s") << 1000;
    QTest::newRow("5 s") << 5000;
}

void tst_CComStall::oneLostAnswerCostsOneTimeOut()
{
    QFETCH(int, timeoutMs);
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO", "first").noReply().times(1);
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    LogCapture log;
    QSignalSpy busy(&com, &zel::CCom::busyStateChanged);
    QSignalSpy completed(&com, &zel::CCom::messageCompleted);

    RpcParams reply;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(com.sendSyncMsg(doRequest("first"), reply, 0, timeoutMs),
             int(RpcConnection::TimeoutError));
    QVERIFY(clock.elapsed() >= timeoutMs);
    QVERIFY(!com.connection().isStalled());
    clock.restart();
    QCOMPARE(com.sendSyncMsg(doRequest("second"), reply, 0, 5000), 0);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(dev.lastRequest().action, std::string("second"));

    // One question, between the two requests.
    const std::vector<FakeDevice::Request>& requests = dev.requests();
    QCOMPARE(requests.size(), std::size_t(3));
    QCOMPARE(requests.at(0).action, std::string("first"));
    QVERIFY(LinkCheck::isLinkCheck(requests.at(1)));
    QCOMPARE(busy.size(), 4);
    QCOMPARE(completed.size(), 2);
    QCOMPARE(LogCapture::find(QStringLiteral("stopped answering|not sent")), -1);
}

// A silent device is asked again once per time-out period, without anybody
// waiting for it; once it answers (it sends nothing of its own), the stall is
// over within that period. One slow test (about twelve seconds).
void tst_CComStall::silentDeviceIsAskedOncePerPeriod()
{
    // The facade's period: one default time-out.
    constexpr qint64 kPeriodMs = 5000;
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    dev.setHung(true);
    QSignalSpy completed(&com, &zel::CCom::messageCompleted);

    RpcParams reply;
    QCOMPARE(com.sendSyncMsg(doRequest("first"), reply, 0, 1000), int(RpcConnection::TimeoutError));
    QVERIFY(com.connection().isStalled());
    QCOMPARE(completed.size(), 1);
    QSignalSpy busy(&com, &zel::CCom::busyStateChanged);
    QTRY_VERIFY_WITH_TIMEOUT(LinkCheck::checkTimes(dev).size() >= 2,
                             int(LinkTiming::latestEnd(kPeriodMs)) + 2000);
    std::vector<qint64> asked = LinkCheck::checkTimes(dev);
    QCOMPARE(asked.size(), std::size_t(2));
    // Once per period, not once per tick.
    const qint64 gap = asked.at(1) - asked.at(0);
    QVERIFY2(gap >= kPeriodMs - LinkTiming::TickMs / 2 && gap <= LinkTiming::latestEnd(kPeriodMs),
             qPrintable(QString::number(gap)));
    QVERIFY(com.connection().isStalled());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(com.sendSyncMsg(doRequest("refused"), reply, 0, 5000),
             int(RpcConnection::TimeoutError));
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));

    // It answers again, but only what it is asked.
    dev.setHung(false);
    clock.restart();
    QTRY_VERIFY_WITH_TIMEOUT(!com.connection().isStalled(),
                             int(LinkTiming::latestEnd(kPeriodMs)) + 2000);
    QVERIFY2(clock.elapsed() <= LinkTiming::latestEnd(kPeriodMs),
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(LinkCheck::checkTimes(dev).size(), std::size_t(3));
    QCOMPARE(com.sendSyncMsg(doRequest("again"), reply, 0, 5000), 0);
    QCOMPARE(dev.lastRequest().action, std::string("again"));
    // Its questions kept nobody waiting and were announced to nobody.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(completed.size(), 2);
    QCOMPARE(com.connectionState(), RpcConnection::ConnectedState);
}

// A long request on a busy device (a format, a conversion) that answers
// nothing else until it is done: the link asks once while the request waits,
// and the check's own silence stalls nothing. One slow test (about twenty-two
// seconds).
void tst_CComStall::longRequestOnABusyDevice()
{
    // Long enough that the check, sent at half of it, has given up on its
    // own before the answer comes.
    // The check goes out on the first tick after half the wait (13 to 14 s)
    // and gives up about five seconds later; the answer (at least 20.9 s,
    // the fake device's timers may fire 5 % early) leaves more than a second
    // of load margin after that, and four seconds before the time-out.
    constexpr int kTimeoutMs = 26000;
    constexpr int kAnswerMs = 22000;
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.on("DO", "format").reply().delay(kAnswerMs);
    dev.on("PARAM", "", "device").noReply();
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    LogCapture log;
    bool stalled = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this,
            [&] { stalled = stalled || com.connection().isStalled(); });
    watch.start(100);

    RpcParams reply;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(com.sendSyncMsg(doRequest("format"), reply, 0, kTimeoutMs), 0);
    QCOMPARE(*reply.value("return"), std::string("OK"));
    QVERIFY2(clock.elapsed() >= kAnswerMs * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!stalled);
    QVERIFY(!com.connection().isStalled());
    const std::vector<qint64> checks = LinkCheck::checkTimes(dev);
    QCOMPARE(checks.size(), std::size_t(1));
    // The check went out at half the wait and had given up before the
    // answer came (it waits one period less half a tick).
    const qint64 asked = dev.requests().at(0).receivedMs;
    QCOMPARE(dev.requests().at(0).action, std::string("format"));
    QVERIFY2(checks.front() - asked >= kTimeoutMs / 2 &&
                 checks.front() - asked + 5000 + LinkTiming::TickMs / 2 < kAnswerMs * 95 / 100,
             qPrintable(QString::number(checks.front() - asked)));
    QCOMPARE(LogCapture::find(QStringLiteral("stopped answering|answers again|not sent")), -1);

    // The next request goes out and is answered as usual.
    QCOMPARE(com.sendSyncMsg(doRequest("next"), reply, 0, 5000), 0);
    QCOMPARE(dev.lastRequest().action, std::string("next"));
}

QTEST_MAIN(tst_CComStall)
#include "tst_ccomstall.moc"
