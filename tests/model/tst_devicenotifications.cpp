// The device's notifications against the device model: each row brings the
// model into a state with earlier notifications, injects one more through the
// fake device and checks what the model answered, which device states it
// announced, and every field that changed (and so, that nothing else did).
#include "CCom.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "RpcVocabulary.h"
#include "TComAudioConnection.h"
#include "TComDataConnection.h"
#include "TComDevice.h"

#include <QtTest>


namespace {

using Snapshot = std::map<std::string, std::string>;

// Renders a flag as "1" or "0", so every snapshot value is text and two snapshots compare field by
// field as plain strings.
std::string onOff(bool on)
{
    return on ? "1" : "0";
}

// Joins state, current and previous configuration with "|". For example, relay 1 switched on with
// config b after config a reads "1|b|a", and a relay switched on with no config reads "1||".
std::string relayText(const TComDevice::RelayRecord& relay)
{
    return onOff(relay.state) + "|" + relay.config + "|" + relay.previousConfig;
}

// "id:type:state[:status]" of every registered connection, in id order.
std::string connectionsText(const TComDevice& device)
{
    std::string text;
    for (const auto& entry : device.connections) {
        const TComBaseConnection* c = entry.second;
        // The separator goes in only once text is non-empty, so entries are separated by single
        // spaces with none leading. The std::map keeps them in ascending id order.
        text += (text.empty() ? "" : " ") + std::to_string(c->id) + ":" + std::to_string(c->type) +
                ":" + std::to_string(c->state);
        // Audio connections add call status and direction, and add the remote list only when it is
        // non-empty. So "7:1:2:6:0:1234" is id 7, type 1, state 2, status 6, direction 0 and
        // remote 1234. A data link stops at "8:3:2", and a call without remote stops at
        // "5:0:1:4:0".
        if (c->isAudio()) {
            const auto* call = static_cast<const TComAudioConnection*>(c);
            text += ":" + std::to_string(call->callStatus) + ":" + std::to_string(call->direction);
            if (!call->remoteList.empty())
                text += ":" + call->remoteList;
        }
    }
    return text;
}

// Captures every field the notification rows check, keyed by name. A field left out here can
// change without any row noticing, and a field added here is checked by every row at once.
Snapshot snapshot(const TComDevice& device)
{
    return {
        {"defaultNetwork", device.defaultNetwork},
        {"secondaryNetwork", device.secondaryNetwork},
        {"codecMode", std::to_string(device.codecMode)},
        {"coordMode", std::to_string(device.coordMode)},
        {"dualStream", std::to_string(device.dualStream)},
        {"codec1", codecToString(device.codec1)},
        {"codec2", codecToString(device.codec2)},
        {"relaysKnown", onOff(device.relaysKnown)},
        {"relay1", relayText(device.relay1)},
        {"relay2", relayText(device.relay2)},
        {"batteryLevel", std::to_string(device.batteryLevel)},
        {"batteryStatus", std::to_string(device.batteryStatus)},
        {"batteryRemaining", std::to_string(device.batteryRemaining)},
        {"aes67Reset", onOff(device.aes67Reset)},
        {"mobileBars", std::to_string(device.mobileBars)},
        {"wifiBars", std::to_string(device.wifiBars)},
        {"sip1", onOff(device.aoip.account1.registered) + "|" + device.aoip.account1.cause},
        {"sip2", onOff(device.aoip.account2.registered) + "|" + device.aoip.account2.cause},
        {"jitterab", onOff(device.aoip.jitterab)},
        {"connections", connectionsText(device)},
    };
}

// Lists "name=value", with the new value, for each key whose text differs. before.at cannot throw
// because both maps come from snapshot and share every key. The order follows the map's key order,
// which the caller sorts anyway.
QStringList changes(const Snapshot& before, const Snapshot& after)
{
    QStringList changed;
    for (const auto& field : after) {
        if (before.at(field.first) != field.second)
            changed << QString::fromStdString(field.first + "=" + field.second);
    }
    return changed;
}

// Parses a table payload into parameters. A nonzero return from fromPayload aborts the whole run
// through qFatal, so a typo in one row stops everything instead of failing only that row.
RpcParams fromText(const QString& payload)
{
    RpcParams params;
    const std::string text = payload.toStdString();
    if (params.fromPayload(text) != 0)
        qFatal("unreadable notification in the test table: %s", text.c_str());
    return params;
}

} // namespace

// Draws on the rig's fake device (m_dev) and the communication facade (m_com) that every model in
// these tests is built on.
class tst_DeviceNotifications : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void notificationLeavesState_data();
    void notificationLeavesState();
    void codecEventsFollowOneAnother();
    void configInfoReachesOnlyTheOpenInterface();
    void networkInfoMovesSignalBars();
    void receiverMayResetTheModel_data();
    void receiverMayResetTheModel();

private:
    bool deliver(TComDevice& device, const QStringList& payloads, std::vector<bool>* results);
};

// One fake device serves every test function and row of this class; it is stopped only after the
// last one.
void tst_DeviceNotifications::initTestCase()
{
    START_FAKE_DEVICE();
}

void tst_DeviceNotifications::cleanupTestCase()
{
    stopDevice();
}

void tst_DeviceNotifications::init()
{
    // Each row starts with no scripted answers and an empty request log.
    // codecEventsFollowOneAnother relies on this when it expects no request at all.
    m_dev->clearScripts();
    m_dev->clearRequests();
}

// Sends the notifications through the fake device and hands each that arrives
// to the model, as the device window does; true when all arrived.
bool tst_DeviceNotifications::deliver(TComDevice& device, const QStringList& payloads,
                                      std::vector<bool>* results)
{
    // Context of the connection below. It is destroyed when deliver returns, which disconnects the
    // handler, so a later message cannot reach a lambda whose captured locals are gone.
    QObject context;
    int delivered = 0;
    // Hands each arriving message to the model and counts the arrivals. When asked, it records the
    // model's answer, one entry per message in arrival order.
    connect(m_com.get(), &zel::CCom::messageReceived, &context, [&](const RpcMessage& message) {
        const RpcParams& params = message.params();
        // Only the event verb goes to handleEvent; every other verb, INFO included, goes to
        // handleInfo.
        const bool handled = params.verb == RpcParams::EventVerb ? device.handleEvent(params)
                                                                 : device.handleInfo(params);
        // Setup deliveries pass null, since only the notification under test has an expected
        // answer.
        if (results)
            results->push_back(handled);
        ++delivered;
    });
    // All payloads are sent before any waiting. A send that the fake device rejects ends deliver
    // with false at once.
    for (const QString& payload : payloads) {
        if (!m_dev->sendNotification(fromText(payload)))
            return false;
    }
    // Waits up to five seconds until as many messages have arrived as were sent. An empty list
    // needs no arrival, so a row without setup still delivers true.
    return QTest::qWaitFor([&] { return delivered == payloads.size(); }, 5000);
}

void tst_DeviceNotifications::notificationLeavesState_data()
{
    QTest::addColumn<QStringList>("before");   // brings the model into the row's state
    QTest::addColumn<QString>("notification"); // the one under test
    QTest::addColumn<bool>("result");          // what handleEvent / handleInfo answer
    QTest::addColumn<QList<int>>("states");    // deviceStateChanged, in order
    QTest::addColumn<QStringList>("changed");  // every field that changed

    // A single codec on IP with dual stream and coordination enabled. Used as setup, it lets a row
    // start from dualStream and coordMode both at 1.
    const QString codecNormal =
        "EVENT;event_type:default_codec;codec_mode:cmode_normal;type:ip;dstream_mode:enabled;"
        "coord_mode:enabled;codec:G722;";
    const QString relayA = "EVENT;event_type:relay_in;relay1:on;config1:a;";
    // Call 4 names comm_link audio2 and call 5 names no link. The relay rows expect relay news
    // carrying id 4 to be dropped and relay news carrying id 5 to be taken.
    const QString call4 =
        "EVENT;event_type:0100-call proceeding;id:4;network:eth.0;comm_link:audio2;";
    const QString call5 = "EVENT;event_type:0100-call proceeding;id:5;network:eth.0;";

    // Networks.
    QTest::newRow("default network")
        << QStringList() << "EVENT;event_type:default_network;network:isdn.0;" << true
        << QList<int>{1} << QStringList{"defaultNetwork=isdn.0"};
    // A default network event without a name still stores an empty name and announces the change.
    QTest::newRow("default network without name")
        << QStringList{"EVENT;event_type:default_network;network:isdn.0;"}
        << "EVENT;event_type:default_network;" << true << QList<int>{1}
        << QStringList{"defaultNetwork="};
    // Repeating the stored network is answered true but announces nothing.
    QTest::newRow("default network unchanged")
        << QStringList{"EVENT;event_type:default_network;network:isdn.0;"}
        << "EVENT;event_type:default_network;network:isdn.0;" << true << QList<int>{}
        << QStringList();
    QTest::newRow("secondary network")
        << QStringList() << "EVENT;event_type:secondary_network;network:aoip;" << true
        << QList<int>{2} << QStringList{"secondaryNetwork=aoip"};

    // Codecs.
    QTest::newRow("single codec on ip")
        << QStringList() << codecNormal << true << QList<int>{7, 6, 3}
        << QStringList{"codec1=G722", "coordMode=1", "dualStream=1"};
    // Going from single to double mode sets both codecs and codecMode. It also clears the dual
    // stream and coordination that codecNormal had set, with five announcements in the listed
    // order.
    QTest::newRow("double codec ends dual stream and coordination")
        << QStringList{codecNormal}
        << "EVENT;event_type:default_codec;codec_mode:cmode_double;"
           "dcodec_1:L24/48000/stereo/2304000;dcodec_2:OPUS/48000/mono/64000;"
        << true << QList<int>{7, 6, 5, 3, 4}
        << QStringList{"codec1=L24/48000/stereo/2304000", "codec2=OPUS/48000/mono/64000",
                       "codecMode=1", "coordMode=0", "dualStream=0"};
    // On isdn an enabled dual stream mode is not taken, so only codec 1 changes.
    QTest::newRow("single codec on isdn keeps dual stream")
        << QStringList()
        << "EVENT;event_type:default_codec;codec_mode:cmode_normal;type:isdn;"
           "dstream_mode:enabled;codec:G722;"
        << true << QList<int>{3} << QStringList{"codec1=G722"};
    // coord_mode:other is no recognised value, so coordination stays as it was and only the mode
    // returns to 0.
    QTest::newRow("double codec back to single")
        << QStringList{"EVENT;event_type:default_codec;codec_mode:cmode_double;dcodec_2:G722;"}
        << "EVENT;event_type:default_codec;codec_mode:cmode_normal;coord_mode:other;" << true
        << QList<int>{5} << QStringList{"codecMode=0"};
    // A codec text the model cannot read is still answered true, and codec 1 stays as it was.
    QTest::newRow("codec naming no algorithm")
        << QStringList() << "EVENT;event_type:default_codec;codec_mode:cmode_normal;codec:XYZ;"
        << true << QList<int>{} << QStringList();
    // An unknown codec mode is answered true and touches neither codec, although both codec keys
    // are present.
    QTest::newRow("unknown codec mode")
        << QStringList()
        << "EVENT;event_type:default_codec;codec_mode:cmode_triple;codec:G722;dcodec_1:G722;"
        << true << QList<int>{} << QStringList();
    // A codec change event updates only dual stream: it announces one state and sets neither
    // codec.
    QTest::newRow("codec change starts dual stream")
        << QStringList()
        << "EVENT;event_type:codec_change;type:ip;codec_mode:cmode_normal;dstream_mode:enabled;"
        << true << QList<int>{7} << QStringList{"dualStream=1"};
    // Changing to double mode clears the dual stream that codecNormal had set; coordination is not
    // touched by this event.
    QTest::newRow("codec change to double ends dual stream")
        << QStringList{codecNormal}
        << "EVENT;event_type:codec_change;type:ip;codec_mode:cmode_double;coord_mode:disabled;"
        << true << QList<int>{7} << QStringList{"dualStream=0"};
    // Off IP a codec change is answered true but changes nothing.
    QTest::newRow("codec change off ip")
        << QStringList()
        << "EVENT;event_type:codec_change;type:isdn;codec_mode:cmode_normal;dstream_mode:enabled;"
        << true << QList<int>{} << QStringList();

    // Interfaces and AoIP.
    QTest::newRow("config info for no open interface")
        << QStringList() << "EVENT;event_type:config info;network:eth.3;mode:dhcp;" << true
        << QList<int>{} << QStringList();
    QTest::newRow("aoip jitter buffer on")
        << QStringList() << "EVENT;event_type:aoip_config;auto_jbuffer:on;" << true << QList<int>{}
        << QStringList{"jitterab=1"};
    // A later aoip_config without auto_jbuffer turns the flag back off rather than keeping it.
    QTest::newRow("aoip jitter buffer absent is off")
        << QStringList{"EVENT;event_type:aoip_config;auto_jbuffer:on;"}
        << "EVENT;event_type:aoip_config;" << true << QList<int>{} << QStringList{"jitterab=0"};

    // Relays.
    QTest::newRow("relays first time") << QStringList() << "EVENT;event_type:relay_in;" << true
                                       << QList<int>{15} << QStringList{"relaysKnown=1"};
    // The same relay news a second time announces nothing.
    QTest::newRow("relays unchanged")
        << QStringList{relayA} << relayA << true << QList<int>{} << QStringList();
    // The new config pushes the old one into previousConfig, so a becomes the previous config of
    // b. Relay 2, switched on without a config, reads "1||".
    QTest::newRow("relay configuration moves on")
        << QStringList{relayA} << "EVENT;event_type:relay_in;relay1:on;config1:b;relay2:on;" << true
        << QList<int>{15} << QStringList{"relay1=1|b|a", "relay2=1||"};
    // Relay news carrying the id of the audio2 call is answered true and ignored.
    QTest::newRow("relays of a codec 2 call ignored")
        << QStringList{call4} << "EVENT;event_type:relay_in;id:4;relay1:on;" << true << QList<int>{}
        << QStringList();
    // Relay news for call 5 is taken like relay news without an id, and it sets relaysKnown as
    // well.
    QTest::newRow("relays of a codec 1 call taken")
        << QStringList{call5} << "EVENT;event_type:relay_in;id:5;relay1:on;" << true
        << QList<int>{15} << QStringList{"relay1=1||", "relaysKnown=1"};

    // Calls and data links.
    QTest::newRow("active call unknown before")
        << QStringList()
        << "EVENT;event_type:1000-call active;id:7;network:eth.1;comm_link:audio2;"
           "remote_addr:1234;"
        << true << QList<int>{} << QStringList{"connections=7:1:2:6:0:1234"};
    // An unknown ringing call is registered from the event itself, with remote 55.
    QTest::newRow("ringing call unknown before")
        << QStringList() << "EVENT;event_type:call ring;id:9;network:isdn.0;remote_addr:55;" << true
        << QList<int>{} << QStringList{"connections=9:0:1:5:1:55"};
    // A dsp_status for an unknown coordination line registers it too, keeping remote_addr 77.
    QTest::newRow("dsp status of unknown coordination line")
        << QStringList()
        << "EVENT;event_type:dsp_status;id:3;network:mobile.0;comm_link:coord_line;"
           "state:sync;remote_addr:77;stream_id:2;"
        << true << QList<int>{} << QStringList{"connections=3:2:2:9:0:77"};
    // Id 0 is registered like any other id.
    QTest::newRow("auto redial unknown before")
        << QStringList() << "EVENT;event_type:call auto redial;id:0;network:eth.0;" << true
        << QList<int>{} << QStringList{"connections=0:0:1:3:0"};
    // Data links carry no status, direction or remote, so their entry has only three parts.
    QTest::newRow("data link unknown before")
        << QStringList() << "EVENT;event_type:data connected;id:8;network:wifi.0;" << true
        << QList<int>{} << QStringList{"connections=8:3:2"};
    // A call event without a network is answered true but registers nothing.
    QTest::newRow("call without network not kept")
        << QStringList() << "EVENT;event_type:0600-call received;id:6;" << true << QList<int>{}
        << QStringList();
    // call info for a known call on its own network only adds the remote address to its entry.
    QTest::newRow("call info of a known call")
        << QStringList{call5}
        << "EVENT;event_type:9900-call info;id:5;network:eth.0;remote_addr:42;" << true
        << QList<int>{} << QStringList{"connections=5:0:1:4:0:42"};
    // The same id on a different network is not matched to the known call: it is answered false
    // and nothing changes.
    QTest::newRow("call info on another network")
        << QStringList{call5}
        << "EVENT;event_type:9900-call info;id:5;network:eth.1;remote_addr:42;" << false
        << QList<int>{} << QStringList();
    // Releasing call 4 removes it and leaves call 5 as it was. The cause is not part of the
    // snapshot.
    QTest::newRow("release removes the call")
        << QStringList{call4, call5}
        << "EVENT;event_type:1900-call released;id:4;network:eth.0;cause:busy;" << true
        << QList<int>{} << QStringList{"connections=5:0:1:4:0"};
    // An event for an id that is not registered is answered false.
    QTest::newRow("event for no registered call")
        << QStringList{call5} << "EVENT;event_type:1200-call disconnected;id:6;network:eth.0;"
        << false << QList<int>{} << QStringList();
    // Without an event_type the event is answered false, even with a known id and network.
    QTest::newRow("event without type") << QStringList{call5} << "EVENT;id:5;network:eth.0;"
                                        << false << QList<int>{} << QStringList();
    // An unknown event type is answered false and changes nothing.
    QTest::newRow("event nobody knows") << QStringList() << "EVENT;event_type:time_stamp;" << false
                                        << QList<int>{} << QStringList();

    // Battery.
    QTest::newRow("battery level clamped")
        << QStringList() << "INFO;info_type:battery_level;level:120;" << true << QList<int>{16}
        << QStringList{"batteryLevel=100"};
    // Level 0 equals the starting value, so only status and remaining show as changed, yet the
    // battery state is still announced once.
    QTest::newRow("battery status with remaining time")
        << QStringList() << "INFO;info_type:battery_level;level:0;status:charging;remaining:75;"
        << true << QList<int>{16} << QStringList{"batteryRemaining=75", "batteryStatus=2"};
    // Level and status together produce one announcement, not one per field.
    QTest::newRow("battery level and status once")
        << QStringList() << "INFO;info_type:battery_level;level:30;status:discharging;" << true
        << QList<int>{16} << QStringList{"batteryLevel=30", "batteryStatus=1"};
    // A negative level clamps to 0, just as 120 clamps to 100 above.
    QTest::newRow("battery level below zero")
        << QStringList{"INFO;info_type:battery_level;level:30;"}
        << "INFO;info_type:battery_level;level:-4;" << true << QList<int>{16}
        << QStringList{"batteryLevel=0"};
    // A change in remaining time alone is enough for the battery announcement.
    QTest::newRow("battery remaining alone")
        << QStringList{"INFO;info_type:battery_level;level:50;status:charging;remaining:75;"}
        << "INFO;info_type:battery_level;level:50;status:charging;remaining:70;" << true
        << QList<int>{16} << QStringList{"batteryRemaining=70"};
    // An identical battery info announces nothing.
    QTest::newRow("battery unchanged")
        << QStringList{"INFO;info_type:battery_level;level:50;status:charging;remaining:75;"}
        << "INFO;info_type:battery_level;level:50;status:charging;remaining:75;" << true
        << QList<int>{} << QStringList();
    // An unknown status word and an empty remaining change nothing and announce nothing, yet the
    // info is answered true.
    QTest::newRow("battery word unknown")
        << QStringList() << "INFO;info_type:battery_level;status:empty;remaining:;" << true
        << QList<int>{} << QStringList();

    // SIP registration and the AES67 flag.
    QTest::newRow("sip account 1 registered")
        << QStringList() << "INFO;info_type:sip_registration;sip_state:registered;" << true
        << QList<int>{13} << QStringList{"sip1=1|"};
    // Repeating the registration state announces nothing.
    QTest::newRow("sip account 1 unchanged")
        << QStringList{"INFO;info_type:sip_registration;sip_state:registered;"}
        << "INFO;info_type:sip_registration;sip_state:registered;" << true << QList<int>{}
        << QStringList();
    // Account 2 is read from the keys ending in 2, and its cause text is stored as given, spaces
    // included.
    QTest::newRow("sip account 2 cause")
        << QStringList()
        << "INFO;info_type:sip_registration2;sip_state2:failed;sip_state_cause2:403 forbidden;"
        << true << QList<int>{14} << QStringList{"sip2=0|403 forbidden"};
    QTest::newRow("aes67 reset on")
        << QStringList() << "INFO;info_type:audio_changeset;info_source:core;aes67_reset:on;"
        << true << QList<int>{17} << QStringList{"aes67Reset=1"};
    // A change set without aes67_reset leaves the flag as it was and announces nothing.
    QTest::newRow("change set without aes67 reset")
        << QStringList() << "INFO;info_type:audio_changeset;info_source:core;gain:3;" << true
        << QList<int>{} << QStringList();

    // Signal quality and infos that are not ours.
    QTest::newRow("network info for no open interface")
        << QStringList() << "INFO;info_type:network_info;info_source:mobile.0;signal_quality:20;"
        << true << QList<int>{} << QStringList();
    // An unknown info type is answered false.
    QTest::newRow("info nobody knows") << QStringList() << "INFO;info_type:upload_state;" << false
                                       << QList<int>{} << QStringList();
    // An info without info_type is answered false.
    QTest::newRow("info without type")
        << QStringList() << "INFO;level:3;" << false << QList<int>{} << QStringList();
}

void tst_DeviceNotifications::notificationLeavesState()
{
    QFETCH(QStringList, before);
    QFETCH(QString, notification);
    QFETCH(bool, result);
    QFETCH(QList<int>, states);
    QFETCH(QStringList, changed);

    // A fresh model per row, bound to the shared facade, so no row carries state into another.
    TComDevice device(m_com.get());
    // Setup notifications take the same path, but their answers are not checked.
    QVERIFY(deliver(device, before, nullptr));
    // The baseline is taken after setup, so only the notification under test counts as a change.
    const Snapshot start = snapshot(device);

    QList<int> announced;
    // Connected only after setup, so setup announcements are not counted.
    connect(&device, &TComDevice::deviceStateChanged, this,
            [&](TComDevice::DeviceState state) { announced << int(state); });
    std::vector<bool> results;
    QVERIFY(deliver(device, {notification}, &results));
    // Exactly one recorded answer shows that the one message arrived and was handled once.
    QCOMPARE(results.size(), std::size_t(1));
    QCOMPARE(bool(results.front()), result);
    QCOMPARE(announced, states);
    QStringList seen = changes(start, snapshot(device));
    // Both lists are sorted, since only which fields changed matters, not the order.
    seen.sort();
    changed.sort();
    QCOMPARE(seen, changed);
}

void tst_DeviceNotifications::codecEventsFollowOneAnother()
{
    // Five codec events go to one model in a single delivery. Each announcement is checked against
    // the codec value it can read at that moment.
    TComDevice device(m_com.get());
    QList<int> announced;
    QStringList codecs;
    connect(&device, &TComDevice::deviceStateChanged, this, [&](TComDevice::DeviceState state) {
        announced << int(state);
        // Each announcement already sees its own value stored.
        if (state == TComDevice::Codec1Changed)
            codecs << QString::fromStdString(codecToString(device.codecInfo(1)));
        if (state == TComDevice::Codec2Changed)
            codecs << QString::fromStdString(codecToString(device.codecInfo(2)));
    });
    QVERIFY(deliver(
        device,
        {"EVENT;event_type:default_codec;codec_mode:cmode_normal;type:ip;codec:G722;",
         "EVENT;event_type:default_codec;codec_mode:cmode_normal;type:ip;codec:G722;",
         "EVENT;event_type:default_codec;codec_mode:cmode_normal;type:ip;"
         "codec:OPUS/48000/stereo/96000;",
         "EVENT;event_type:default_codec;codec_mode:cmode_double;dcodec_1:OPUS/48000/stereo/"
         "96000;dcodec_2:L24/48000/stereo/2304000;",
         "EVENT;event_type:default_codec;codec_mode:cmode_double;dcodec_2:G722;"},
        nullptr));
    // The repeated second event adds nothing. The double-mode event does not announce codec 1
    // again, because codec 1 already holds that OPUS codec.
    QCOMPARE(announced, (QList<int>{3, 3, 5, 4, 4}));
    // Codec 2 goes from L24 to G722 in the last event, while codec 1 stays OPUS.
    QCOMPARE(codecs,
             (QStringList{"G722", "OPUS/48000/stereo/96000", "L24/48000/stereo/2304000", "G722"}));
    // The last event keeps double mode, so codecMode ends at 1.
    QCOMPARE(device.codecMode, 1);
    // Events never talk back to the device.
    QVERIFY(m_dev->requests().empty());
}

void tst_DeviceNotifications::configInfoReachesOnlyTheOpenInterface()
{
    // Scripts eth.0's mode as static before the model opens the interface, so the dhcp in the
    // first event differs from it.
    m_dev->setParam("network", "eth.0", "mode", "static");
    TComDevice device(m_com.get());
    QVERIFY(device.setDefaultNetwork("eth.0", false));
    QList<int> announced;
    connect(&device, &TComDevice::deviceStateChanged, this,
            [&](TComDevice::DeviceState state) { announced << int(state); });

    std::vector<bool> results;
    QVERIFY(deliver(device,
                    {"EVENT;event_type:config info;network:eth.0;mode:dhcp;local_addr:10.0.0.9;",
                     "EVENT;event_type:config info;network:eth.1;mode:dhcp;",
                     "EVENT;event_type:config info;mode:dhcp;"},
                    &results));
    // All three events are answered true, including the one for eth.1 and the one without a
    // network, neither of which reaches an open interface.
    QCOMPARE(results, (std::vector<bool>{true, true, true}));
    // Only the eth.0 config info announces anything.
    QCOMPARE(announced, QList<int>{TComDevice::EthernetChanged});
    // The local address from the event reaches the open interface.
    QCOMPARE(device.ethernet.localAddr, std::string("10.0.0.9"));
}

void tst_DeviceNotifications::networkInfoMovesSignalBars()
{
    // Quality 3 is scripted so that opening mobile.0 starts the model at one bar.
    m_dev->setParam("network", "mobile.0", "signal_quality", "3");
    TComDevice device(m_com.get());
    QVERIFY(device.setDefaultNetwork("mobile.0", false));
    QCOMPARE(device.mobileBars, 1);
    QList<int> announced;
    connect(&device, &TComDevice::deviceStateChanged, this,
            [&](TComDevice::DeviceState state) { announced << int(state); });

    const QString info = "INFO;info_type:network_info;info_source:mobile.0;signal_quality:20;"
                         "registration_state:Operator;operator_long:Operator;";
    std::vector<bool> results;
    QVERIFY(deliver(device, {info}, &results));
    // Quality 20 gives four bars, against one bar for quality 3.
    QCOMPARE(device.mobileBars, 4);
    // The controller's own state change comes first, then the signal news.
    QCOMPARE(device.mobile.state(), 0);
    QCOMPARE(announced, (QList<int>{TComDevice::MobileChanged, TComDevice::MobileSignalChanged}));

    // Unchanged bars are news all the same; the Wi-Fi interface is not asked.
    announced.clear();
    // results still holds the earlier answer, so three answers are expected after two more
    // deliveries.
    QVERIFY(deliver(device, {info, "INFO;info_type:network_info;info_source:wifi.0;"}, &results));
    QCOMPARE(results, (std::vector<bool>{true, true, true}));
    // The mobile info announces its signal again although the bars stay at 4. The wifi.0 info
    // announces nothing because this model has not opened Wi-Fi.
    QCOMPARE(announced, QList<int>{TComDevice::MobileSignalChanged});
    QCOMPARE(device.mobileBars, 4);
    QCOMPARE(device.wifiBars, 0);

    // A second model, with wifi.0 opened, checks the dBm form of the signal.
    m_dev->setParam("network", "wifi.0", "signal_quality", "12");
    TComDevice wifiDevice(m_com.get());
    QVERIFY(wifiDevice.setDefaultNetwork("wifi.0", false));
    connect(&wifiDevice, &TComDevice::deviceStateChanged, this,
            [&](TComDevice::DeviceState state) { announced << int(state); });
    announced.clear();
    QVERIFY(deliver(wifiDevice,
                    {"INFO;info_type:network_info;info_source:wifi.0;signal_quality_dbm:-40;"},
                    nullptr));
    QCOMPARE(announced, QList<int>{TComDevice::WifiSignalChanged});
    // Checks only that the dBm value gave a nonzero quality and that the bars follow
    // wifiBarsOfQuality, without fixing either number.
    QVERIFY(wifiDevice.wifi.signalQuality != 0);
    QCOMPARE(wifiDevice.wifiBars, TComDevice::wifiBarsOfQuality(wifiDevice.wifi.signalQuality));
}

void tst_DeviceNotifications::receiverMayResetTheModel_data()
{
    QTest::addColumn<QString>("event");
    // "added", "state" (the new call's first state signal), "status" (the
    // call's status signal inside its own event), "active state" (the state
    // signal of a call whose status is already active)
    QTest::addColumn<QString>("on");
    QTest::addColumn<bool>("resetAll"); // else the receiver drops only that connection
    // How many call status or data link state signals the row sees, counting the one that
    // triggered the drop.
    QTest::addColumn<int>("statusSignals");

    const QString call = "EVENT;event_type:call ring;id:7;network:eth.0;remote_addr:5;";
    const QString link = "EVENT;event_type:data connected;id:8;network:mobile.0;";
    const QString active = "EVENT;event_type:1000-call active;id:7;network:eth.0;";
    const QString coordActive =
        "EVENT;event_type:1000-call active;id:7;network:eth.0;comm_link:coord_line;";
    // The reset on connectionAdded comes before any status signal, so none is seen.
    QTest::newRow("call, reset on added") << call << "added" << true << 0;
    QTest::newRow("call, reset on its state") << call << "state" << true << 0;
    // A data link raises no status signal here, because it is reset as soon as it is added.
    QTest::newRow("data link, reset on added") << link << "added" << true << 0;
    // The status signal comes before the state signal of the same change.
    QTest::newRow("active call, reset on its status") << active << "status" << true << 1;
    QTest::newRow("active call, dropped on its status") << active << "status" << false << 1;
    // The coordination line goes on to its sync status after going active.
    QTest::newRow("coordination line, dropped when active")
        << coordActive << "active state" << false << 1;
}

// A page may reset the model from a signal of the registry (as the device
// window does on a device restart), or drop a call from the call's own
// signals; the event then ends with the connection.
void tst_DeviceNotifications::receiverMayResetTheModel()
{
    QFETCH(QString, event);
    QFETCH(QString, on);
    QFETCH(bool, resetAll);
    QFETCH(int, statusSignals);

    TComDevice device(m_com.get());
    int removed = 0;
    // Every row expects exactly one removal signal, whether the whole model is reset or only the
    // one connection is dropped.
    connect(&device, &TComDevice::connectionRemoved, this, [&] { ++removed; });
    // resetAll is copied into the lambda; the device is captured by reference.
    auto drop = [&device, resetAll](TComBaseConnection* connection) {
        if (resetAll)
            device.reset(true);
        else
            device.removeConnection(connection->id);
    };
    // Chooses which signal triggers the drop. The last branch drops the call only once its status
    // is already CallActive.
    if (on == "added")
        connect(&device, &TComDevice::connectionAdded, this, drop);
    else if (on == "state")
        connect(&device, &TComDevice::audioConnectionStateChanged, this, drop);
    else if (on == "status")
        connect(&device, &TComDevice::audioCallStatusChanged, this, drop);
    else
        connect(&device, &TComDevice::audioConnectionStateChanged, this,
                [&](TComAudioConnection* call) {
                    if (call->callStatus == TComAudioConnection::CallActive)
                        drop(call);
                });
    int statusSeen = 0;
    // Connected after drop, so on the same emission drop runs first and this counter still sees
    // the triggering signal.
    connect(&device, &TComDevice::audioCallStatusChanged, this, [&] { ++statusSeen; });
    connect(&device, &TComDevice::dataConnectionStateChanged, this, [&] { ++statusSeen; });

    std::vector<bool> results;
    QVERIFY(deliver(device, {event}, &results));
    // The event is still answered true, although its connection is gone.
    QCOMPARE(results, std::vector<bool>{true});
    QCOMPARE(removed, 1);
    QCOMPARE(statusSeen, statusSignals);
    QVERIFY(device.connections.empty());
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_DeviceNotifications)
#include "tst_devicenotifications.moc"
