// Placing, accepting and ending calls and data links against the fake device,
// and a call's whole life as the device model sees it through its events.
#include "CCom.h"
#include "ConnectionRecorder.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "LogCapture.h"
#include "RpcVocabulary.h"
#include "TComAudioConnection.h"
#include "TComDataConnection.h"
#include "TComDevice.h"

#include <QtTest>

#include <algorithm>


namespace {

using Values = FakeDevice::Values;

// What the device model said, in order, with what the connection showed then:
// statistics by their first rows, relays by the first output.
struct Recorder : ConnectionRecorder
{
    explicit Recorder(TComDevice& device) : ConnectionRecorder(device)
    {
        // Connecting with `context` as the receiver means these lambdas run only while `context`
        // exists. Each statistic change logs two entries. "rx" is the first value of the first
        // receive row. "tx2" is the first value of the second send row, which stays -1 until a
        // send report with stream_id 2 arrives. In placedCallLivesUntilReleased the receive report
        // gives "rx 7 4" and "tx2 7 -1"; the later send report gives "rx 7 4" and "tx2 7 5".
        QObject::connect(&device, &TComDevice::audioCallStatisticChanged, &context,
                         [this](TComAudioConnection* c) {
                             add("rx", c->id, c->rxReports[0][0]);
                             add("tx2", c->id, c->txReports[1][0]);
                         });
        // A relay change logs only the first relay output.
        QObject::connect(&device, &TComDevice::audioCallRelayChanged, &context,
                         [this](TComAudioConnection* c) { add("relay", c->id, c->relay1); });
    }
};

// Hands the device's notifications to the device model, as the device window does.
struct Router
{
    // Counts every message handed on, whether or not the device model accepted it. Events arrive
    // asynchronously, so the tests wait on this count with QTRY_COMPARE before reading anything.
    int delivered = 0;
    // One entry per delivered message, in arrival order: what handleEvent or handleInfo returned
    // for it.
    std::vector<bool> results;
    // Receiver for the connection made in attach, so the lambda goes away with the Router.
    QObject context;

    // Must run before the fake device sends anything, or those messages are never counted. The
    // device is captured by reference, so it has to outlive the Router; every test declares the
    // Router after the device, so the Router is destroyed first.
    void attach(zel::CCom& com, TComDevice& device)
    {
        QObject::connect(&com, &zel::CCom::messageReceived, &context,
                         [this, &device](const RpcMessage& message) {
                             const RpcParams& params = message.params();
                             // Messages with the event verb go to handleEvent; every other verb
                             // goes to handleInfo.
                             results.push_back(params.verb == RpcParams::EventVerb
                                                   ? device.handleEvent(params)
                                                   : device.handleInfo(params));
                             ++delivered;
                         });
    }
};

// Returns `more` extended by the pairs of `where`. Each event can then carry the call's id and
// network next to its own fields without repeating them.
Values with(Values more, const Values& where)
{
    more.insert(where.begin(), where.end());
    return more;
}

} // namespace

// DeviceRig supplies `m_com`, the facade the connections talk through, and `m_dev`, the fake
// device whose replies each test scripts and whose requests it inspects.
class tst_CallControl : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void placedCallLivesUntilReleased();
    void incomingCallFromEventsUntilLost();
    void connectCallSendsAddressKeys_data();
    void connectCallSendsAddressKeys();
    void connectCallOutcome_data();
    void connectCallOutcome();
    void connectCallOnCoordinationLine();
    void connectCallRefusedWhenNotIdleOrOffline();
    void acceptCall_data();
    void acceptCall();
    void disconnectCallOnlyWhileRunning();
    void disconnectById();
    void dataLinkRequests_data();
    void dataLinkRequests();
    void dataLinkLife();
    void callEventWithoutValidIdMakesNothing_data();
    void callEventWithoutValidIdMakesNothing();
    void floodOfNewIdsStaysWithinTheBound_data();
    void floodOfNewIdsStaysWithinTheBound();
};

// Qt runs this before every test function, so each one starts with a fresh fake device and no
// leftover scripted replies or requests.
void tst_CallControl::init()
{
    START_FAKE_DEVICE();
}

// Runs after every test function, including failed ones, so the next init starts from a stopped
// device.
void tst_CallControl::cleanup()
{
    stopDevice();
}

// Follows one outgoing call from "con" to release. It checks the fields the pages read and the
// exact order of signals the device model emitted.
void tst_CallControl::placedCallLivesUntilReleased()
{
    TComDevice device(m_com.get());
    Recorder recorder(device);
    Router router;
    router.attach(*m_com, device);

    // The scripted reply gives the call its id 7, which every later event must name to reach it.
    m_dev->on("DO", "con").reply({{"id", "7"}});
    // Created with new because the device takes it over in addConnection and removes it on
    // release. The test never deletes it.
    auto* call = new TComAudioConnection(m_com.get(), 0);
    // Zero means the device accepted the request; connectCallOutcome shows that a refusal returns
    // a cause number instead.
    QCOMPARE(call->connectCall("eth.0", "sip:a@b"), 0);
    // Registering only after "con" succeeded is why the log opens with "added 7 1".
    QVERIFY(device.addConnection(call));

    const Values where{{"id", "7"}, {"network", "eth.0"}};
    // Nine events are sent from here to the "sync lost" report, and the Router must count exactly
    // nine.
    QVERIFY(m_dev->sendEvent("0100-call proceeding", where));
    QVERIFY(m_dev->sendEvent("1000-call active", with({{"codec_rx", "OPUS/48000/stereo/96000"},
                                                     {"codec_tx", "OPUS/48000/jstereo/64000"},
                                                     {"auto_bitrate", "on"},
                                                     {"remote_addr", "sip:a@b"}},
                                                    where)));
    QVERIFY(m_dev->sendEvent("dsp_status", with({{"state", "negotiating"}}, where)));
    QVERIFY(m_dev->sendEvent("dsp_status", with({{"state", "waiting for sync"}}, where)));
    QVERIFY(m_dev->sendEvent("dsp_status", with({{"state", "sync"}}, where)));
    // A second "sync" in a row checks that an unchanged status is still announced, which gives the
    // log its repeated "status 7 9".
    QVERIFY(m_dev->sendEvent("dsp_status", with({{"state", "sync"}}, where)));
    QVERIFY(
        m_dev->sendEvent("rx-quality-report",
                       with({{"net-quality", "4"}, {"pkts-lost", "3"}, {"jb-mark", "60"}}, where)));
    QVERIFY(m_dev->sendEvent("tx-quality-report",
                           with({{"net-quality", "5"}, {"stream_id", "2"}}, where)));
    QVERIFY(m_dev->sendEvent("dsp_status", with({{"state", "sync lost"}}, where)));
    // Every one of the nine messages must have been accepted, not just delivered.
    QTRY_COMPARE(router.delivered, 9);
    QCOMPARE(router.results, std::vector<bool>(9, true));

    // What the pages read after the signals.
    QCOMPARE(call->direction, 0);
    QCOMPARE(call->remoteList, std::string("sip:a@b"));
    QVERIFY(call->autoBitrate);
    QCOMPARE(codecToString(call->txCodec), std::string("OPUS/48000/jstereo/64000"));
    // The receive report's pkts-lost of 3 lands in column 3 of the first receive row, and its
    // jb-mark of 60 lands in column 10.
    QCOMPARE(call->rxReports[0][3], 3);
    QCOMPARE(call->rxReports[0][10], 60);
    // Even after "sync lost" was reported, the stored previous status is still the in-sync value.
    QCOMPARE(call->previousStatus, int(TComAudioConnection::CallInSync));

    // Hanging up: the call waits in "disconnected" for the device's release.
    m_dev->clearRequests();
    // Hanging up sends "dcon" with the call's own id and network. The call stays registered, as
    // the next lookup shows, until the device reports the release.
    QVERIFY(call->disconnectCall());
    const FakeDevice::Request hangUp = m_dev->lastRequest();
    QCOMPARE(hangUp.params.values,
             (RpcParams::ValueMap{{"action", "dcon"}, {"id", "7"}, {"network", "eth.0"}}));
    QCOMPARE(device.findConnectionById(7), call);
    // The release is the tenth delivered message. Its handling removes the call from the registry.
    QVERIFY(m_dev->sendEvent("1900-call released", with({{"cause", "normal clearing"}}, where)));
    QTRY_COMPARE(router.delivered, 10);
    QVERIFY(router.results.back());

    // Each entry is the signal kind, the connection id, then a status or state value as the
    // connection showed it at that moment.
    const std::vector<std::string> expected{"added 7 1",  // registered by the caller after "con"
                                            "status 7 4", // proceeding
                                            "status 7 6",  "state 7 2", // active: connected
                                            "status 7 7",               // negotiating
                                            "status 7 8",               // waiting for sync
                                            "status 7 9",               // in sync
                                            "status 7 9", // in sync again counts as news
                                            "rx 7 4",      "tx2 7 -1",  // receive report, stream 1
                                            "rx 7 4",      "tx2 7 5",   // send report, stream 2
                                            "status 7 10",              // sync lost
                                            "status 7 11", "state 7 3", // hung up
                                            "status 7 12", "state 7 4", // released
                                            "removed 7 4"};
    QCOMPARE(recorder.log, expected);
    // After the release nothing is left in the registry, so the object created at the start was
    // taken out by the device model.
    QVERIFY(device.connections.empty());
}

// An incoming call is created purely from events, never from a request, and ends with "call lost"
// instead of a normal release.
void tst_CallControl::incomingCallFromEventsUntilLost()
{
    std::string remoteSeen;
    int ringsSeen = 0;
    std::string causeSeen;
    TComDevice device(m_com.get());
    Recorder recorder(device);
    Router router;
    router.attach(*m_com, device);
    // Overwritten on every status change, so after both events it holds what the "call ring" event
    // left behind.
    connect(&device, &TComDevice::audioCallStatusChanged, this, [&](TComAudioConnection* c) {
        remoteSeen = c->remoteList;
        ringsSeen = c->ringCount;
    });

    // "audio2" as comm_link makes the created call a codec 2 call.
    const Values where{{"id", "12"}, {"network", "isdn.0"}, {"comm_link", "audio2"}};
    QVERIFY(m_dev->sendEvent("0600-call received", where));
    QVERIFY(m_dev->sendEvent("call ring", with({{"remote_addr", "0301234"}}, where)));
    QTRY_COMPARE(router.delivered, 2);
    // The cast relies on the "call received" event having created an audio connection under id 12.
    auto* call = static_cast<TComAudioConnection*>(device.findConnectionById(12));
    QVERIFY(call);
    QCOMPARE(call->type, int(TComBaseConnection::AudioCodec2));
    QCOMPARE(call->direction, 1);
    // Codec numbers count from 1, while constructor kinds count from 0. Kind 0 sends comm_link
    // "audio" and is codec 1; kind 1 sends "audio2" and is codec 2.
    QCOMPARE(device.audioConnectionForCodec(2), call);
    // The received event counts as the first ring, so the single "call ring" event brings the
    // count to 2.
    QCOMPARE(ringsSeen, 2);
    QCOMPARE(remoteSeen, std::string("0301234"));

    // Connected only now, so the cause is read at removal, while the connection still exists
    // during the signal.
    connect(&device, &TComDevice::connectionRemoved, this, [&](TComBaseConnection* c) {
        causeSeen = static_cast<TComAudioConnection*>(c)->cause;
    });
    QVERIFY(m_dev->sendEvent("1000-call active", where));
    // "call lost" ends an active call without any hang-up, and the log goes straight to status 14
    // and removal.
    QVERIFY(m_dev->sendEvent("1901-call lost", with({{"cause", "no answer"}}, where)));
    QTRY_COMPARE(router.delivered, 4);
    QCOMPARE(router.results, std::vector<bool>(4, true));
    QCOMPARE(causeSeen, std::string("no answer"));

    const std::vector<std::string> expected{
        "added 12 1",   "state 12 1", "status 12 5", // created ringing, incoming
        "status 12 5",                               // rung again
        "status 12 6",  "state 12 2",                // answered
        "status 12 14", "state 12 4", "removed 12 4"};
    QCOMPARE(recorder.log, expected);
    QVERIFY(device.connections.empty());
}

void tst_CallControl::connectCallSendsAddressKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("sent"); // key=value beyond action and network

    // Each "key=value" string is one field the "con" request must carry besides action and
    // network.
    QTest::newRow("three numbers") << 0 << "111,222,333"
                                   << QStringList{"comm_link=audio", "remote_addr=111",
                                                  "remote_addr2=222", "remote_addr3=333"};
    // Even an empty list sends remote_addr, with an empty value.
    QTest::newRow("empty list still names the first address")
        << 0 << "" << QStringList{"comm_link=audio", "remote_addr="};
    QTest::newRow("one number on codec 2")
        << 1 << "sip:x@y" << QStringList{"comm_link=audio2", "remote_addr=sip:x@y"};
    // At most four addresses are sent. Here the fifth and sixth numbers are dropped.
    QTest::newRow("six numbers, four sent")
        << 2 << "1,2,3,4,5,6"
        << QStringList{"comm_link=coord_line", "remote_addr=1", "remote_addr2=2", "remote_addr3=3",
                       "remote_addr4=4"};
    // Empty items are skipped without using up a slot, so ",111,,222," sends 111 and 222 as the
    // first and second address.
    QTest::newRow("empty items skipped")
        << 0 << ",111,,222,"
        << QStringList{"comm_link=audio", "remote_addr=111", "remote_addr2=222"};
}

void tst_CallControl::connectCallSendsAddressKeys()
{
    QFETCH(int, kind);
    QFETCH(QString, list);
    QFETCH(QStringList, sent);

    m_dev->on("DO", "con").reply({{"id", "3"}});
    TComAudioConnection call(m_com.get(), kind);
    QCOMPARE(call.connectCall("eth.1", list.toStdString()), 0);

    // Exactly one request, so connectCall asks the device only once, whatever the list holds.
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    RpcParams::ValueMap expected{{"action", "con"}, {"network", "eth.1"}};
    for (const QString& pair : sent) {
        // Splits at the first '=' only. "remote_addr=" yields an empty value, and
        // "remote_addr=sip:x@y" keeps the whole address.
        const int at = pair.indexOf('=');
        expected[pair.left(at).toStdString()] = pair.mid(at + 1).toStdString();
    }
    QCOMPARE(m_dev->lastRequest().params.values, expected);
    // Checking the whole value map also proves no address keys beyond the expected ones were sent.
    QCOMPARE(m_dev->lastRequest().verb, std::string("DO"));
    // The addresses come back with the call events, not from the dialled list.
    QVERIFY(call.remoteList.empty());
    QVERIFY(call.remoteAddresses[0].empty());
}

void tst_CallControl::connectCallOutcome_data()
{
    QTest::addColumn<QString>("ret");
    QTest::addColumn<QString>("replyId");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("id");

    // A result of 0 means accepted, with the reply's id taken over.
    QTest::newRow("accepted") << "OK"
                              << "41"
                              << "" << 0 << 41;
    // An id of 0 is a valid id; only -1 marks "no id".
    QTest::newRow("id zero is an id") << "OK"
                                      << "0"
                                      << "" << 0 << 0;
    // A cause starting with a number gives that number, here 119. A missing cause or one without a
    // leading number gives 200.
    QTest::newRow("refused with cause") << "ERROR"
                                        << ""
                                        << "119-remote address missing" << 119 << -1;
    QTest::newRow("refused without cause") << "ERROR"
                                           << ""
                                           << "" << 200 << -1;
    QTest::newRow("refused with unknown cause") << "ERROR"
                                                << ""
                                                << "line busy" << 200 << -1;
    // A reply that names no usable id registers nothing.
    QTest::newRow("ok without id") << "OK"
                                   << "<none>"
                                   << "" << 200 << -1;
    QTest::newRow("ok with empty id") << "OK"
                                      << ""
                                      << "" << 200 << -1;
    QTest::newRow("ok with word id") << "OK"
                                     << "abc"
                                     << "" << 200 << -1;
    QTest::newRow("ok with negative id") << "OK"
                                         << "-3"
                                         << "" << 200 << -1;
    QTest::newRow("ok with signed id") << "OK"
                                       << "+7"
                                       << "" << 200 << -1;
    QTest::newRow("ok with fraction id") << "OK"
                                         << "7.5"
                                         << "" << 200 << -1;
    // 99999999999 exceeds the largest int, 2147483647, so the id is rejected instead of being
    // truncated.
    QTest::newRow("ok with id beyond int") << "OK"
                                           << "99999999999"
                                           << "" << 200 << -1;
}

void tst_CallControl::connectCallOutcome()
{
    QFETCH(QString, ret);
    QFETCH(QString, replyId);
    QFETCH(QString, cause);
    QFETCH(int, result);
    QFETCH(int, id);

    Values reply;
    if (replyId != "<none>")
        reply["id"] = replyId.toStdString();
    if (!cause.isEmpty())
        reply["cause"] = cause.toStdString();
    // The second argument is the reply's return word, "OK" or "ERROR".
    m_dev->on("DO", "con").reply(reply, ret.toStdString());

    // An accepted request whose id cannot be used is refused and logged.
    if (ret == "OK" && result != 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no valid id"));
    // The device is used only to check whether its registry takes the call.
    TComDevice device(m_com.get());
    // On success release() hands ownership to the registry. On refusal the unique_ptr still owns
    // the call and deletes it at the end.
    auto call = std::make_unique<TComAudioConnection>(m_com.get(), 0);
    QCOMPARE(call->connectCall("eth.0", "123"), result);
    QCOMPARE(call->id, id);
    if (result == 0) {
        QCOMPARE(call->state, int(TComBaseConnection::ConnectionSettingUp));
        QCOMPARE(call->callStatus, int(TComAudioConnection::CallDialling));
        QCOMPARE(call->network, std::string("eth.0"));
        QVERIFY(device.addConnection(call.release()));
    } else {
        // Left as it was: idle, no network, and refused by the registry.
        QCOMPARE(call->state, int(TComBaseConnection::ConnectionIdle));
        QCOMPARE(call->callStatus, int(TComAudioConnection::CallNone));
        QVERIFY(call->network.empty());
        // A call left at id -1 is refused by the registry and never added.
        QVERIFY(!device.addConnection(call.get()));
        QVERIFY(device.connections.empty());
    }
}

// The coordination line (kind 2) sends comm_link "coord_line" and sets both codecs to GSM as soon
// as the request succeeds, before any event.
void tst_CallControl::connectCallOnCoordinationLine()
{
    m_dev->on("DO", "con").reply({{"id", "2"}});
    TComAudioConnection line(m_com.get(), 2);
    QCOMPARE(line.connectCall("mobile.0", "+49301234"), 0);
    QCOMPARE(m_dev->lastRequest().value("comm_link"), std::string("coord_line"));
    QCOMPARE(line.txCodec.alg, int(CodecGSM));
    QCOMPARE(line.rxCodec.alg, int(CodecGSM));
    QCOMPARE(line.callStatus, int(TComAudioConnection::CallDialling));
    QCOMPARE(line.direction, 0);
    QVERIFY(line.remoteList.empty());
}

// The three refusals below all return the unknown cause 200, without sending anything and without
// changing the call.
void tst_CallControl::connectCallRefusedWhenNotIdleOrOffline()
{
    m_dev->on("DO", "con").reply({{"id", "2"}});
    TComAudioConnection busy(m_com.get(), 0);
    QCOMPARE(busy.connectCall("eth.0", "1"), 0);
    // Cleared here, so the empty request list checked after the detached call shows that neither
    // the second connect nor the null-facade call sent anything.
    m_dev->clearRequests();
    QCOMPARE(busy.connectCall("eth.0", "2"), 200);

    TComAudioConnection detached(nullptr, 0);
    QCOMPARE(detached.connectCall("eth.0", "3"), 200);
    QVERIFY(m_dev->requests().empty());

    // The facade cannot reach the device: the same unknown cause.
    zel::CCom offline;
    TComAudioConnection unreachable(&offline, 0);
    QCOMPARE(unreachable.connectCall("eth.0", "4"), 200);
    QCOMPARE(unreachable.state, int(TComBaseConnection::ConnectionIdle));
}

void tst_CallControl::acceptCall_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("ret");
    QTest::addColumn<QString>("replyId");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("codec 1") << 0 << "OK"
                             << "12" << true;
    // Kind 2 rows check that accepting on the coordination line also sets the codec to GSM.
    QTest::newRow("coordination line") << 2 << "OK"
                                       << "12" << true;
    QTest::newRow("no incoming call") << 0 << "ERROR"
                                      << "" << false;
    QTest::newRow("ok without id") << 0 << "OK"
                                   << "<none>" << false;
    QTest::newRow("ok with word id") << 0 << "OK"
                                     << "twelve" << false;
}

// Accepting sends "conacc" for the given id and network. The id is taken over only when the reply
// names it as a valid id.
void tst_CallControl::acceptCall()
{
    QFETCH(int, kind);
    QFETCH(QString, ret);
    QFETCH(QString, replyId);
    QFETCH(bool, accepted);

    Values reply;
    if (replyId != "<none>")
        reply["id"] = replyId.toStdString();
    m_dev->on("DO", "conacc").reply(reply, ret.toStdString());

    if (ret == "OK" && !accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no valid id"));
    TComAudioConnection call(m_com.get(), kind);
    QCOMPARE(call.acceptCall(12, "isdn.0"), accepted);
    // The same request is sent whether or not it is accepted, so the id and network come from the
    // arguments, not from the call.
    QCOMPARE(m_dev->lastRequest().params.values,
             (RpcParams::ValueMap{{"action", "conacc"}, {"id", "12"}, {"network", "isdn.0"}}));
    if (accepted) {
        QCOMPARE(call.id, 12);
        QCOMPARE(call.direction, 1);
        QCOMPARE(call.state, int(TComBaseConnection::ConnectionSettingUp));
        QCOMPARE(call.callStatus, int(TComAudioConnection::CallAccepting));
        QCOMPARE(call.txCodec.alg, kind == 2 ? int(CodecGSM) : int(CodecNone));
        // Accepting again is refused without a request.
        m_dev->clearRequests();
        // A call already accepting is not idle, so the second accept is refused without asking the
        // device.
        QVERIFY(!call.acceptCall(12, "isdn.0"));
        QVERIFY(m_dev->requests().empty());
    } else {
        // Refusal leaves id and direction at -1 and the call idle with no network.
        QCOMPARE(call.id, -1);
        QCOMPARE(call.direction, -1);
        QCOMPARE(call.state, int(TComBaseConnection::ConnectionIdle));
        QVERIFY(call.network.empty());
    }
}

// Hanging up is allowed only from setting-up or connected. A refused or failed attempt leaves the
// call as it was.
void tst_CallControl::disconnectCallOnlyWhileRunning()
{
    TComAudioConnection call(m_com.get(), 0);
    QVERIFY(!call.disconnectCall()); // idle
    QVERIFY(m_dev->requests().empty());

    // Puts the call into setting-up under id 5 on eth.0.
    call.start(0, 5, "eth.0");
    // times(1) limits the failure to the next "dcon"; the following one gets the default
    // successful reply.
    m_dev->on("DO", "dcon").times(1).fail("120-no connection");
    // The device refused, so neither state nor call status changes.
    QVERIFY(!call.disconnectCall());
    QCOMPARE(call.state, int(TComBaseConnection::ConnectionSettingUp));
    QCOMPARE(call.callStatus, int(TComAudioConnection::CallNone));

    QVERIFY(call.disconnectCall());
    QCOMPARE(call.state, int(TComBaseConnection::ConnectionDisconnecting));
    QCOMPARE(call.callStatus, int(TComAudioConnection::CallDisconnected));
    // Two "dcon" requests: the failed one and the successful one. The refusals before and after
    // send none.
    QCOMPARE(m_dev->count("DO", "dcon"), 2);
    QVERIFY(!call.disconnectCall()); // already disconnecting

    // Forcing the released status shows that a released call is refused too, still without a
    // request.
    call.setStatus(TComBaseConnection::ConnectionReleased, TComAudioConnection::CallReleased);
    QVERIFY(!call.disconnectCall());
    QCOMPARE(m_dev->count("DO", "dcon"), 2);
}

// Hangs up any connection by id and network, independent of the object it is called on.
void tst_CallControl::disconnectById()
{
    TComDataConnection anyConnection(m_com.get());
    QVERIFY(anyConnection.disconnectById(23, "mobile.0"));
    QCOMPARE(m_dev->lastRequest().params.values,
             (RpcParams::ValueMap{{"action", "dcon"}, {"id", "23"}, {"network", "mobile.0"}}));
    QCOMPARE(anyConnection.id, -1); // the object itself does not change
    QCOMPARE(anyConnection.state, int(TComBaseConnection::ConnectionIdle));

    // The failing reply makes disconnectById return false. A null facade fails the same way.
    m_dev->on("DO", "dcon").fail("106-invalid id");
    QVERIFY(!anyConnection.disconnectById(24, "mobile.0"));
    TComAudioConnection detached(nullptr, 0);
    QVERIFY(!detached.disconnectById(23, "eth.0"));
}

void tst_CallControl::dataLinkRequests_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("mode");

    // In these rows a wifi network sends mode "wifi" and a mobile network sends mode "data".
    QTest::newRow("wifi") << "wifi.0"
                          << "wifi";
    QTest::newRow("mobile") << "mobile.1"
                            << "data";
}

void tst_CallControl::dataLinkRequests()
{
    QFETCH(QString, network);
    QFETCH(QString, mode);
    const std::string net = network.toStdString();
    const std::string word = mode.toStdString();

    m_dev->on("DO", "con").reply({{"id", "31"}});
    TComDataConnection link(m_com.get());
    // Opening a link sends "con" with comm_link "data". The reply id 31 is taken over, and the
    // link waits in setting-up.
    QVERIFY(link.connectData(net));
    QCOMPARE(m_dev->lastRequest().params.values,
             (RpcParams::ValueMap{
                 {"action", "con"}, {"comm_link", "data"}, {"mode", word}, {"network", net}}));
    QCOMPARE(link.id, 31);
    QCOMPARE(link.state, int(TComBaseConnection::ConnectionSettingUp));
    QVERIFY(!link.connectData(net)); // only from idle

    // Taking over a running link asks the network for its id.
    m_dev->setParam("network", net, "id", "44");
    TComDataConnection running(m_com.get());
    // Attaching asks the network for its id through a PARAM get, then goes straight to connected,
    // unlike connectData.
    QVERIFY(running.attachData(net));
    const FakeDevice::Request asked = m_dev->lastRequest();
    QCOMPARE(asked.verb, std::string("PARAM"));
    QCOMPARE(asked.params.values,
             (RpcParams::ValueMap{{"mode", word}, {"network", net}, {"target", "network"}}));
    QCOMPARE(asked.params.gets, RpcParams::NameList{"id"});
    QCOMPARE(running.id, 44);
    QCOMPARE(running.network, net);
    QCOMPARE(running.state, int(TComBaseConnection::ConnectionConnected));
}

// One data link opened at our request and closed again, followed by replies whose ids cannot be
// used.
void tst_CallControl::dataLinkLife()
{
    TComDevice device(m_com.get());
    Recorder recorder(device);
    Router router;
    router.attach(*m_com, device);

    // A link the device opened at our request, then closed.
    m_dev->on("DO", "con").reply({{"id", "8"}});
    auto* link = new TComDataConnection(m_com.get());
    QVERIFY(link->connectData("mobile.0"));
    // Ownership passes to the device, which removes the link on "data disconnected".
    QVERIFY(device.addConnection(link));
    const Values where{{"id", "8"}, {"network", "mobile.0"}};
    QVERIFY(m_dev->sendEvent("data connected", where));
    QTRY_COMPARE(router.delivered, 1);
    // Sends "dcon" with the link's id and network. A second call is refused while the link is
    // already disconnecting.
    QVERIFY(link->disconnectData());
    QCOMPARE(m_dev->lastRequest().params.values,
             (RpcParams::ValueMap{{"action", "dcon"}, {"id", "8"}, {"network", "mobile.0"}}));
    QVERIFY(!link->disconnectData()); // already disconnecting
    QVERIFY(m_dev->sendEvent("data disconnected", where));
    QTRY_COMPARE(router.delivered, 2);
    QCOMPARE(router.results, (std::vector<bool>{true, true}));

    // The three data entries follow the connected event, the hang-up request and the disconnected
    // event.
    const std::vector<std::string> expected{"added 8 1", "data 8 2", "data 8 3", "data 8 4",
                                            "removed 8 4"};
    QCOMPARE(recorder.log, expected);

    // Replies that name no usable link take nothing over.
    TComDataConnection idle(m_com.get());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"con\".*no valid id \\(\"x1\"\\)"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"con\".*no valid id \\(\"\"\\)"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no valid id \\(\"-2\"\\)"));
    m_dev->on("DO", "con").reply({{"id", "x1"}});
    QVERIFY(!idle.connectData("wifi.0"));
    m_dev->on("DO", "con").reply({});
    QVERIFY(!idle.connectData("wifi.0"));
    // Scripts the answer to id queries. The empty id makes both attachData and queryLink fail, and
    // queryLink reports that as -1.
    m_dev->on("PARAM", "", "id").reply({{"id", ""}});
    QVERIFY(!idle.attachData("wifi.0"));
    QCOMPARE(idle.queryLink("wifi.0"), -1);
    m_dev->on("PARAM", "", "id").reply({{"id", "-2"}});
    QVERIFY(!idle.attachData("wifi.0"));
    QCOMPARE(idle.id, -1);
    QCOMPARE(idle.state, int(TComBaseConnection::ConnectionIdle));
    // A link that never got an id sends nothing and reports failure.
    QVERIFY(!idle.disconnectData()); // never connected: nothing sent
}

void tst_CallControl::callEventWithoutValidIdMakesNothing_data()
{
    QTest::addColumn<QString>("eventType");
    QTest::addColumn<QString>("id"); // "<none>" leaves the key out
    QTest::addColumn<bool>("result");

    // These four events may create connections. A garbled id is accepted with a warning but
    // creates nothing, so the expected result is true.
    for (const char* type :
         {"0600-call received", "1000-call active", "dsp_status", "data connected"}) {
        const QByteArray name(type);
        QTest::newRow(name + ", missing id") << type << "<none>" << true;
        QTest::newRow(name + ", empty id") << type << "" << true;
        QTest::newRow(name + ", word id") << type << "seven" << true;
        // "0x7" and "-1" are refused, so only plain non-negative decimals name a connection.
        QTest::newRow(name + ", hex id") << type << "0x7" << true;
        QTest::newRow(name + ", negative id") << type << "-1" << true;
    }
    // Events that only reach registered connections: none is named.
    QTest::newRow("released, empty id") << "1900-call released"
                                        << "" << false;
    // "7 " is not treated as 7, even though call 7 is registered.
    QTest::newRow("released, trailing text") << "1900-call released"
                                             << "7 " << false;
    QTest::newRow("report, signed id") << "rx-quality-report"
                                       << "+7" << false;
}

void tst_CallControl::callEventWithoutValidIdMakesNothing()
{
    QFETCH(QString, eventType);
    QFETCH(QString, id);
    QFETCH(bool, result);

    TComDevice device(m_com.get());
    Recorder recorder(device);
    Router router;
    router.attach(*m_com, device);
    // A running call 7: nothing addressed with a garbled id may reach it.
    auto* call = new TComAudioConnection(m_com.get(), 0);
    // A running call 7 on the same network; the checks below show no garbled id reached it.
    call->start(0, 7, "eth.0");
    QVERIFY(device.addConnection(call));
    // Cleared so only what the event caused can appear in the log.
    recorder.log.clear();

    // net-quality is included so a report that did reach the call would change its first receive
    // value from -1.
    Values values{{"network", "eth.0"}, {"net-quality", "3"}};
    if (id != "<none>")
        values["id"] = id.toStdString();
    // Only the creating event types warn, matching the rows whose result is true.
    if (result)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no valid connection id"));
    QVERIFY(m_dev->sendEvent(eventType.toStdString(), values));
    QTRY_COMPARE(router.delivered, 1);
    QCOMPARE(bool(router.results.front()), result);
    QCOMPARE(device.connections.size(), std::size_t(1));
    QCOMPARE(device.findConnectionById(7), call);
    QCOMPARE(call->callStatus, int(TComAudioConnection::CallNone));
    QCOMPARE(call->rxReports[0][0], -1);
    QVERIFY(recorder.log.empty());
}

void tst_CallControl::floodOfNewIdsStaysWithinTheBound_data()
{
    QTest::addColumn<QString>("eventType");
    // The data-link row sends no comm_link at all.
    QTest::addColumn<QString>("commLink"); // empty: no "comm_link"
    QTest::addColumn<QString>("network");

    QTest::newRow("incoming calls on codec 1") << "0600-call received"
                                               << "audio"
                                               << "eth.0";
    QTest::newRow("active calls on codec 2") << "1000-call active"
                                             << "audio2"
                                             << "eth.0";
    QTest::newRow("rings on the coordination line") << "call ring"
                                                    << "coord_line"
                                                    << "mobile.0";
    QTest::newRow("data links") << "data connected"
                                << ""
                                << "mobile.0";
}

// A device announcing calls under ever new ids and never releasing them.
void tst_CallControl::floodOfNewIdsStaysWithinTheBound()
{
    QFETCH(QString, eventType);
    QFETCH(QString, commLink);
    QFETCH(QString, network);

    // Collects log lines so the overflow warning can be counted.
    LogCapture log;
    const QString overflow = QStringLiteral("more connections than the registry holds");
    TComDevice device(m_com.get());
    Recorder recorder(device);
    Router router;
    router.attach(*m_com, device);
    // Records the registry size after each addition, to prove it never went above the bound even
    // briefly.
    std::size_t largest = 0;
    connect(&device, &TComDevice::connectionAdded, this,
            [&] { largest = std::max(largest, device.connections.size()); });

    // The operator's call on codec 1, last spoken of before the flood.
    m_dev->on("DO", "con").reply({{"id", "7"}});
    auto* call = new TComAudioConnection(m_com.get(), 0);
    QCOMPARE(call->connectCall("eth.0", "sip:a@b"), 0);
    QVERIFY(device.addConnection(call));
    const Values where{{"id", "7"}, {"network", "eth.0"}};
    // The operator's call is made active just before the flood. The checks below show it survives
    // every eviction.
    QVERIFY(m_dev->sendEvent("1000-call active", where));

    const auto announce = [&](int id) {
        Values values{{"id", std::to_string(id)}, {"network", network.toStdString()}};
        if (!commLink.isEmpty())
            values["comm_link"] = commLink.toStdString();
        return m_dev->sendEvent(eventType.toStdString(), values);
    };
    // With a bound of B, 3B new ids arrive on top of call 7, so 1 + 3B connections are added in
    // all.
    const int bound = int(TComDevice::MaxConnections);
    const int flood = 3 * bound;
    for (int i = 0; i < flood; ++i)
        QVERIFY(announce(1000 + i));
    // Waits for the "call active" event plus all 3B announcements; the longer timeout covers that
    // many messages.
    QTRY_COMPARE_WITH_TIMEOUT(router.delivered, 1 + flood, 20000);
    QCOMPARE(router.results, std::vector<bool>(std::size_t(1 + flood), true));

    QCOMPARE(device.connections.size(), std::size_t(bound));
    QCOMPARE(largest, std::size_t(bound));
    // The newest id, 1000 + flood - 1, is still registered, so eviction does not refuse late
    // arrivals.
    QVERIFY(device.findConnectionById(1000 + flood - 1));
    // Each connection that made room went once, announced like any removal.
    std::vector<std::string> removed;
    for (const std::string& line : recorder.log) {
        // Drops the trailing state value, so "removed 1003 4" becomes "removed 1003". After
        // sorting, adjacent_find shows no id was removed twice.
        if (line.rfind("removed ", 0) == 0)
            removed.push_back(line.substr(0, line.rfind(' ')));
    }
    // Added 1 + 3B, kept B, so exactly 1 + 2B removals.
    QCOMPARE(int(removed.size()), 1 + flood - bound);
    std::sort(removed.begin(), removed.end());
    QVERIFY(std::adjacent_find(removed.begin(), removed.end()) == removed.end());
    // However long the registry stays full, the overflow is warned about only once.
    QCOMPARE(LogCapture::lines().filter(overflow).size(), 1);

    // The operator's call is still the one shown, and still answers to its id.
    QCOMPARE(device.findConnectionById(7), call);
    QCOMPARE(device.audioConnectionForCodec(1), call);
    QCOMPARE(call->state, int(TComBaseConnection::ConnectionConnected));
    // Call 7 survived the flood and can still be hung up under its own id and network.
    QVERIFY(call->disconnectCall());
    QCOMPARE(m_dev->lastRequest().params.values,
             (RpcParams::ValueMap{{"action", "dcon"}, {"id", "7"}, {"network", "eth.0"}}));
    QVERIFY(m_dev->sendEvent("1900-call released", where));
    QTRY_COMPARE(router.delivered, 2 + flood);
    QVERIFY(!device.findConnectionById(7));

    // The registry had room again: the next overflow is news again.
    QVERIFY(announce(5000));
    QVERIFY(announce(5001));
    QTRY_COMPARE(router.delivered, 4 + flood);
    QCOMPARE(device.connections.size(), std::size_t(bound));
    QCOMPARE(LogCapture::lines().filter(overflow).size(), 2);
}

// Runs the tests with a core application and no GUI, since only signals and the event loop are
// needed.
QTEST_GUILESS_MAIN(tst_CallControl)
#include "tst_callcontrol.moc"
