// Connection objects and the device's connection registry. Call events come
// off the fake device's wire and reach the connection registered under their id.
#include "CCom.h"
#include "ConnectionRecorder.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "RpcVocabulary.h"
#include "TComAudioConnection.h"
#include "TComDataConnection.h"
#include "TComDevice.h"

#include <QtTest>

namespace {

// What the device said, in order; statistics and relay changes only by name.
struct Recorder : ConnectionRecorder
{
    explicit Recorder(TComDevice& device) : ConnectionRecorder(device)
    {
        // Tied to the recorder's context object. Each entry is logged as "name id 0", since these
        // events carry no state worth comparing.
        QObject::connect(&device, &TComDevice::audioCallStatisticChanged, &context,
                         [this](TComAudioConnection* c) { add("statistic", c->id, 0); });
        QObject::connect(&device, &TComDevice::audioCallRelayChanged, &context,
                         [this](TComAudioConnection* c) { add("relay", c->id, 0); });
    }
};

// An IP call registered under id on network. What the registration said is
// dropped, so a test sees only what its events cause.
TComAudioConnection* addCall(TComDevice& device, Recorder& recorder, int id,
                             const std::string& network)
{
    // Type 0 makes it a codec 1 call.
    auto* call = new TComAudioConnection(nullptr, 0);
    call->start(0, id, network);
    if (!device.addConnection(call)) {
        // The registry did not take it, so the object is still this function's to free.
        delete call;
        return nullptr;
    }
    recorder.log.clear();
    return call;
}

RpcParams callEvent(const std::string& type, int id, const std::string& network,
                    const FakeDevice::Values& more = {})
{
    // The extra pairs are set after the three fixed keys, so an extra pair with the same key would
    // overwrite them.
    RpcParams params(RpcParams::EventVerb);
    params.setValue(Rpc::KeyEventType, type);
    params.setValue(Rpc::KeyId, std::to_string(id));
    params.setValue(Rpc::KeyNetwork, network);
    for (const auto& pair : more)
        params.setValue(pair.first, pair.second);
    return params;
}

} // namespace

class tst_Connections : public QObject
{
    Q_OBJECT

private slots:
    void callLivesFromAddedToRemoved();
    void coordinationLineGoesActiveThenInSync();
    void repeatedRingingCounts();
    void dataLinkLivesFromAddedToRemoved();
    void registryRefusesUnusableConnections();
    void resetKeepsOrRemovesConnections();
    void lookups();
    void eventForOtherConnectionIsRefused_data();
    void eventForOtherConnectionIsRefused();
    void idFromText_data();
    void idFromText();
    void qualityReportFillsItsRow();
    void relayOutputsAnnouncedOnChange();
    void remoteAddresses_data();
    void remoteAddresses();
    void remoteListKeepsFirstFour();
    void fullRegistryDropsTheStalest_data();
    void fullRegistryDropsTheStalest();
};

void tst_Connections::callLivesFromAddedToRemoved()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    TComDevice device(&com);
    Recorder recorder(device);

    // Hand each call event to the connection of its id; a released call leaves.
    int handled = 0;
    // Acts as a small router. idFromText gives -1 for unreadable ids, so findConnectionById finds
    // nothing and the event is dropped. handled counts only events a connection accepted, and a
    // connection is removed once it reports released.
    connect(&com, &zel::CCom::messageReceived, this, [&](const RpcMessage& message) {
        const RpcParams& params = message.params();
        const int id = TComBaseConnection::idFromText(*params.value(Rpc::KeyId));
        TComBaseConnection* connection = device.findConnectionById(id);
        if (connection && connection->handleEvent(params)) {
            ++handled;
            if (connection->state == TComBaseConnection::ConnectionReleased)
                device.removeConnection(id);
        }
    });

    auto* call = new TComAudioConnection(&com, 1);
    // Type argument 1 makes an AudioCodec2 call, which audioConnectionForCodec(2) then finds.
    QCOMPARE(call->type, int(TComBaseConnection::AudioCodec2));
    QVERIFY(call->start(0, 7, "eth.1"));
    QVERIFY(device.addConnection(call));
    QCOMPARE(device.audioConnectionForCodec(2), call);

    const FakeDevice::Values where{{"id", "7"}, {"network", "eth.1"}};
    auto with = [&](FakeDevice::Values more) {
        more.insert(where.begin(), where.end());
        return more;
    };
    QVERIFY(dev.sendEvent("0100-call proceeding", where));
    QVERIFY(dev.sendEvent("1000-call active", with({{"codec_rx", "MPA2/48000/stereo/128000"},
                                                    {"codec_tx", "OPUS/48000/mono/64000"},
                                                    {"auto_bitrate", "on"},
                                                    {"remote_addr", "sip:a@b"}})));
    QVERIFY(dev.sendEvent("dsp_status", with({{"state", "sync"}})));
    QVERIFY(dev.sendEvent("1200-call disconnected", where));
    QVERIFY(dev.sendEvent("1900-call released", with({{"cause", "normal"}})));
    // Events arrive asynchronously over the wire, so the test waits until all five have been
    // handled.
    QTRY_COMPARE(handled, 5);

    // Trace: added in state 1. Proceeding gives status 4. Active gives status 6 and state 2. DSP
    // sync gives status 9. Disconnect gives status 11 and state 3. Release gives status 12 and
    // state 4. Removal then reports the final state 4.
    const std::vector<std::string> expected{
        "added 7 1",   "status 7 4", "status 7 6",  "state 7 2", "status 7 9",
        "status 7 11", "state 7 3",  "status 7 12", "state 7 4", "removed 7 4"};
    QCOMPARE(recorder.log, expected);
    QVERIFY(device.connections.empty());
    QVERIFY(!device.hasAudioConnection());
}

void tst_Connections::coordinationLineGoesActiveThenInSync()
{
    TComDevice device(nullptr);
    Recorder recorder(device);
    auto* line = new TComAudioConnection(nullptr, 5);
    QCOMPARE(line->type, int(TComBaseConnection::AudioCoordLine));
    line->start(1, 3, "mobile.0");
    // A coordination line starts out sending GSM.
    QCOMPARE(line->txCodec.alg, int(CodecGSM));
    QVERIFY(device.addConnection(line));
    QCOMPARE(TComDevice::connectionNetworkFamily(line), TComDevice::VoiceFamily);

    // Active on this line goes straight on to in-sync, and the codec_tx in the event is ignored:
    // txCodec stays GSM.
    QVERIFY(line->handleEvent(
        callEvent("1000-call active", 3, "mobile.0", {{"codec_tx", "OPUS/48000/mono/64000"}})));
    QCOMPARE(line->callStatus, int(TComAudioConnection::CallInSync));
    QCOMPARE(line->previousStatus, int(TComAudioConnection::CallActive));
    QCOMPARE(line->txCodec.alg, int(CodecGSM));
    const std::vector<std::string> expected{"added 3 1", "status 3 6", "state 3 2", "status 3 9"};
    QCOMPARE(recorder.log, expected);
}

void tst_Connections::repeatedRingingCounts()
{
    TComDevice device(nullptr);
    Recorder recorder(device);
    auto* call = new TComAudioConnection(nullptr, 0);
    call->start(1, 2, "eth.0");
    QVERIFY(device.addConnection(call));

    // Each ring is counted and announced. Repeated proceeding events are announced only once.
    QVERIFY(call->handleEvent(callEvent("call ring", 2, "eth.0")));
    QVERIFY(call->handleEvent(callEvent("call ring", 2, "eth.0")));
    QCOMPARE(call->ringCount, 2);
    QCOMPARE(call->previousStatus, int(TComAudioConnection::CallRinging));
    QVERIFY(call->handleEvent(callEvent("0100-call proceeding", 2, "eth.0")));
    QVERIFY(call->handleEvent(callEvent("0100-call proceeding", 2, "eth.0")));
    const std::vector<std::string> expected{"added 2 1", "status 2 5", "status 2 5", "status 2 4"};
    QCOMPARE(recorder.log, expected);
}

void tst_Connections::dataLinkLivesFromAddedToRemoved()
{
    TComDevice device(nullptr);
    Recorder recorder(device);
    auto* link = new TComDataConnection(nullptr);
    // A second start on a link that is already started is refused.
    QVERIFY(link->start(4, "wifi.0", TComBaseConnection::ConnectionSettingUp));
    QVERIFY(!link->start(5, "wifi.0", TComBaseConnection::ConnectionSettingUp));
    QVERIFY(device.addConnection(link));

    QVERIFY(link->handleEvent(callEvent("data connected", 4, "wifi.0")));
    // The duplicate "data connected" is accepted but logged once. An event on another network, or
    // an audio call event, is refused.
    QVERIFY(link->handleEvent(callEvent("data connected", 4, "wifi.0")));
    QVERIFY(!link->handleEvent(callEvent("data connected", 4, "wifi.1")));
    QVERIFY(!link->handleEvent(callEvent("1000-call active", 4, "wifi.0")));
    QVERIFY(link->handleEvent(callEvent("data disconnected", 4, "wifi.0")));
    QCOMPARE(link->state, int(TComBaseConnection::ConnectionReleased));
    device.removeConnection(4);
    // Removing an id that is already gone adds nothing to the log.
    device.removeConnection(4);
    const std::vector<std::string> expected{"added 4 1", "data 4 2", "data 4 4", "removed 4 4"};
    QCOMPARE(recorder.log, expected);
}

void tst_Connections::registryRefusesUnusableConnections()
{
    TComDevice device(nullptr);
    Recorder recorder(device);
    // Refused here: null, no id, a negative id, an empty network, and an id already taken, even on
    // another network.
    QVERIFY(!device.addConnection(nullptr));

    // These stack objects are never handed over, because the registry refuses them.
    TComDataConnection noId(nullptr);
    noId.network = "mobile.0";
    QVERIFY(!device.addConnection(&noId));
    TComDataConnection negative(nullptr);
    negative.start(-5, "mobile.0", 1);
    QVERIFY(!device.addConnection(&negative));
    TComAudioConnection noNetwork(nullptr, 0);
    noNetwork.start(0, 1, "");
    QVERIFY(!device.addConnection(&noNetwork));

    auto* first = new TComAudioConnection(nullptr, 0);
    first->start(0, 1, "eth.0");
    QVERIFY(device.addConnection(first));
    TComAudioConnection twin(nullptr, 1);
    twin.start(0, 1, "eth.1");
    QVERIFY(!device.addConnection(&twin));
    // Refused objects stay the caller's and say nothing.
    QVERIFY(!twin.listener);
    // twin has no listener, so its status change reaches no recorder.
    twin.setStatus(2, 6);
    QCOMPARE(recorder.log, std::vector<std::string>{"added 1 1"});
    QCOMPARE(device.findConnectionById(1), first);
}

void tst_Connections::resetKeepsOrRemovesConnections()
{
    TComDevice device(nullptr);
    Recorder recorder(device);
    for (int id : {9, 2, 5}) {
        auto* link = new TComDataConnection(nullptr);
        link->start(id, "mobile.0", 0);
        QVERIFY(device.addConnection(link));
    }
    recorder.log.clear();
    // reset(false) keeps every connection.
    device.reset(false);
    QCOMPARE(device.connections.size(), std::size_t(3));

    device.reset(true);
    // Removals come in ascending id order, not the order of adding, and report state 0.
    const std::vector<std::string> expected{"removed 2 0", "removed 5 0", "removed 9 0"};
    QCOMPARE(recorder.log, expected);
    QVERIFY(device.connections.empty());
}

void tst_Connections::lookups()
{
    TComDevice device(nullptr);
    auto* link = new TComDataConnection(nullptr);
    link->start(1, "mobile.0", 2);
    auto* isdn = new TComAudioConnection(nullptr, 0);
    isdn->start(0, 2, "isdn.0");
    auto* ip = new TComAudioConnection(nullptr, 0);
    ip->start(0, 3, "eth.0");
    auto* line = new TComAudioConnection(nullptr, 2);
    line->start(0, 4, "eth.0");
    for (TComBaseConnection* c : std::initializer_list<TComBaseConnection*>{link, isdn, ip, line})
        QVERIFY(device.addConnection(c));

    // Both isdn (id 2) and ip (id 3) are codec 1 calls, and the type lookup returns isdn.
    QCOMPARE(device.findConnectionByType(TComBaseConnection::AudioCodec1), isdn);
    QCOMPARE(device.findConnection(TComBaseConnection::AudioCodec1, "eth.0"), ip);
    QVERIFY(!device.findConnection(TComBaseConnection::AudioCodec2, "eth.0"));
    QCOMPARE(device.findAudioConnectionByNetwork("eth.0"), ip);
    QVERIFY(!device.findAudioConnectionByNetwork("mobile.0"));
    QCOMPARE(device.findAudioConnectionByFamily(TComDevice::IsdnFamily), isdn);
    QCOMPARE(device.findAudioConnectionByFamily(TComDevice::IpFamily), ip);
    QCOMPARE(device.findAudioConnectionByFamily(TComDevice::VoiceFamily), line);
    // Codec 1 gives the first codec 1 call. Codec 2 gives nothing, because no call of type 1 was
    // added. Codec 3 gives the type 2 line. Codecs 0 and 4 give nothing.
    QCOMPARE(device.audioConnectionForCodec(1), isdn);
    QVERIFY(!device.audioConnectionForCodec(2));
    QCOMPARE(device.audioConnectionForCodec(3), line);
    QVERIFY(!device.audioConnectionForCodec(0));
    QVERIFY(!device.audioConnectionForCodec(4));
    QVERIFY(device.hasAudioConnection());

    // A GSM sending codec makes an IP call a voice call.
    ip->txCodec = parseCodec("GSM");
    QCOMPARE(TComDevice::connectionNetworkFamily(ip), TComDevice::VoiceFamily);
    QCOMPARE(TComDevice::connectionNetworkFamily(nullptr), TComDevice::InvalidFamily);
}

void tst_Connections::eventForOtherConnectionIsRefused_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("type");

    // Each row differs from the registered call (id 7 on eth.1, valid type) in exactly one field.
    QTest::newRow("other id") << "8"
                              << "eth.1"
                              << "0100-call proceeding";
    QTest::newRow("empty id") << ""
                              << "eth.1"
                              << "0100-call proceeding";
    QTest::newRow("id with letters") << "7x"
                                     << "eth.1"
                                     << "0100-call proceeding";
    QTest::newRow("id with sign") << "+7"
                                  << "eth.1"
                                  << "0100-call proceeding";
    QTest::newRow("other network") << "7"
                                   << "eth.2"
                                   << "0100-call proceeding";
    QTest::newRow("empty network") << "7"
                                   << ""
                                   << "0100-call proceeding";
    QTest::newRow("empty type") << "7"
                                << "eth.1"
                                << "";
    QTest::newRow("unknown type") << "7"
                                  << "eth.1"
                                  << "2000-call jumped";
}

void tst_Connections::eventForOtherConnectionIsRefused()
{
    QFETCH(QString, id);
    QFETCH(QString, network);
    QFETCH(QString, type);
    TComDevice device(nullptr);
    Recorder recorder(device);
    TComAudioConnection* call = addCall(device, recorder, 7, "eth.1");
    QVERIFY(call);

    RpcParams params(RpcParams::EventVerb);
    params.setValue(Rpc::KeyEventType, type.toStdString());
    params.setValue(Rpc::KeyId, id.toStdString());
    params.setValue(Rpc::KeyNetwork, network.toStdString());
    QVERIFY(!call->handleEvent(params));
    // A refused event leaves the status at CallNone and announces nothing.
    QCOMPARE(call->callStatus, int(TComAudioConnection::CallNone));
    QVERIFY(recorder.log.empty());
}

void tst_Connections::idFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");

    // Only plain decimal digits within int range are read; a sign, a space, a fraction or an
    // overflow gives -1. Leading zeros are allowed.
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("number") << "42" << 42;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("trailing letter") << "5a" << -1;
    QTest::newRow("fraction") << "5.0" << -1;
    QTest::newRow("negative") << "-3" << -1;
    QTest::newRow("plus") << "+3" << -1;
    QTest::newRow("space") << " 3" << -1;
    QTest::newRow("too large") << "2147483648" << -1;
    QTest::newRow("far too large") << "99999999999999999999999" << -1;
}

void tst_Connections::idFromText()
{
    QFETCH(QString, text);
    QFETCH(int, id);
    QCOMPARE(TComBaseConnection::idFromText(text.toStdString()), id);
}

void tst_Connections::qualityReportFillsItsRow()
{
    TComDevice device(nullptr);
    Recorder recorder(device);
    TComAudioConnection* call = addCall(device, recorder, 1, "eth.0");
    QVERIFY(call);

    // stream_id is 1-based, so stream 2 fills row 1. In an Rx row, net-quality goes first and
    // jb-mark goes at index 10. A row no report has touched keeps -1 in its first field.
    QVERIFY(call->handleEvent(
        callEvent("rx-quality-report", 1, "eth.0",
                  {{"stream_id", "2"}, {"net-quality", "4"}, {"jb-mark", "80"}})));
    const TComAudioConnection::RxReport second{4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 80};
    QCOMPARE(call->rxReports[1], second);
    QCOMPARE(call->rxReports[0][0], -1);

    // Without a network quality the report carries nothing.
    QVERIFY(call->handleEvent(callEvent("tx-quality-report", 1, "eth.0", {{"jtr-max", "9"}})));
    QCOMPARE(call->txReports[0][0], -1);
    QCOMPARE(call->txReports[0][5], 0);
    QVERIFY(
        call->handleEvent(callEvent("tx-quality-report", 1, "eth.0",
                                    {{"net-quality", "3"}, {"jtr-avg", "2"}, {"jtr-max", "9"}})));
    // In a Tx row, jtr-avg goes at index 4 and jtr-max at index 5.
    const TComAudioConnection::TxReport first{3, 0, 0, 0, 2, 9};
    QCOMPARE(call->txReports[0], first);
    QCOMPARE(recorder.log, (std::vector<std::string>{"statistic 1 0", "statistic 1 0"}));

    // reset clears each report row back to -1 followed by zeros and returns the connection to
    // idle.
    call->reset();
    QCOMPARE(call->rxReports[1][0], -1);
    QCOMPARE(call->rxReports[1][10], 0);
    QCOMPARE(call->state, int(TComBaseConnection::ConnectionIdle));
}

void tst_Connections::relayOutputsAnnouncedOnChange()
{
    TComDevice device(nullptr);
    Recorder recorder(device);
    TComAudioConnection* call = addCall(device, recorder, 1, "eth.0");
    QVERIFY(call);

    // Relay events need no network.
    QVERIFY(call->handleEvent(callEvent("relay_out", 1, "", {{"relay1", "off"}})));
    QVERIFY(call->handleEvent(callEvent("relay_out", 1, "", {{"relay1", "off"}})));
    QVERIFY(call->handleEvent(callEvent("relay_out", 1, "", {{"relay2", "on"}})));
    QVERIFY(call->relay2);
    QCOMPARE(recorder.log, (std::vector<std::string>{"relay 1 0", "relay 1 0"}));
}

void tst_Connections::remoteAddresses_data()
{
    QTest::addColumn<bool>("doubleCodec");
    QTest::addColumn<QStringList>("events"); // key=value pairs joined by '&', one per event
    QTest::addColumn<QString>("remoteList");
    QTest::addColumn<bool>("dualStream");

    QTest::newRow("one address") << false << QStringList{"remote_addr=a"} << "a" << false;
    // Numbered keys add further addresses, and a missing number is simply skipped: a, b, d.
    QTest::newRow("four addresses")
        << false << QStringList{"remote_addr=a&remote_addr2=b&remote_addr4=d"} << "a,b,d" << false;
    // An address on stream 2 is appended and turns dual streaming on.
    QTest::newRow("second stream")
        << false << QStringList{"remote_addr=a&stream_id=1", "remote_addr=b&stream_id=2"} << "a,b"
        << true;
    // Without remote_addr itself, the numbered keys give nothing.
    QTest::newRow("no address") << false << QStringList{"remote_addr2=b"} << "" << false;
    // On ISDN a later address on the same bus does not replace the first one.
    QTest::newRow("isdn bus 1 keeps first")
        << false
        << QStringList{"remote_addr=x&bchannelno=2&sb=1", "remote_addr=y&bchannelno=2&sb=1"} << "x"
        << false;
    // The bus 0 address comes before the bus 1 address. B channel 3 is ignored.
    QTest::newRow("isdn both buses")
        << false
        << QStringList{"remote_addr=c&bchannelno=1&sb=1", "remote_addr=a&bchannelno=1&sb=0",
                       "remote_addr=z&bchannelno=3"}
        << "a,c" << false;
    // In double-codec mode only the first address is kept.
    QTest::newRow("double codec first only")
        << true << QStringList{"remote_addr=a&bchannelno=2", "remote_addr=b&bchannelno=1"} << "a"
        << false;
}

void tst_Connections::remoteAddresses()
{
    QFETCH(bool, doubleCodec);
    QFETCH(QStringList, events);
    QFETCH(QString, remoteList);
    QFETCH(bool, dualStream);
    TComAudioConnection call(nullptr, 0);
    call.doubleCodec = doubleCodec;
    for (const QString& text : events) {
        RpcParams params(RpcParams::EventVerb);
        for (const QString& pair : text.split('&')) {
            const QStringList kv = pair.split('=');
            // Splits at every '='; none of the rows has '=' inside a value.
            params.setValue(kv.at(0).toStdString(), kv.at(1).toStdString());
        }
        call.pickRemoteAddress(params);
    }
    QCOMPARE(QString::fromStdString(call.remoteList), remoteList);
    QCOMPARE(call.dualStream, dualStream);
}

void tst_Connections::remoteListKeepsFirstFour()
{
    TComAudioConnection call(nullptr, 0);
    // The text is kept as given, but only the first four non-empty entries fill the address array.
    call.setRemoteList("1,,2,3,4,5,6");
    QCOMPARE(call.remoteList, std::string("1,,2,3,4,5,6"));
    const std::array<std::string, 4> first{"1", "2", "3", "4"};
    QCOMPARE(call.remoteAddresses, first);
    call.setRemoteList("");
    QVERIFY(call.remoteList.empty());
    QVERIFY(call.remoteAddresses[0].empty());
}

void tst_Connections::fullRegistryDropsTheStalest_data()
{
    // A full registry: a call on codec 1 (id 1), then calls on codec 2 (ids 2
    // up), or, with distinctKinds, a data link on a Wi-Fi interface of its
    // own for each id. Of each kind the pages show the lowest id.
    QTest::addColumn<bool>("distinctKinds");
    QTest::addColumn<QList<int>>("released");
    QTest::addColumn<QList<int>>("idle");
    QTest::addColumn<QList<int>>("news"); // ids the device spoke of again, in order
    QTest::addColumn<int>("dropped");

    // Hidden codec 2 calls are ids 3 and up to the limit. Id 2 is the lowest codec 2 id, so it is
    // the one shown.
    const int last = int(TComDevice::MaxConnections);
    QList<int> allHidden;
    for (int id = 3; id <= last; ++id)
        allHidden << id;

    // Order of eviction: released connections first, then idle ones, then hidden ones, and within
    // each group the one whose news is oldest. A connection never spoken of counts as oldest, and
    // ties go to the lowest id.
    QTest::newRow("hidden call with the oldest news")
        << false << QList<int>{} << QList<int>{} << QList<int>{} << 3;
    QTest::newRow("news keeps a call")
        << false << QList<int>{} << QList<int>{} << QList<int>{3, 4} << 5;
    QTest::newRow("shown calls outlast older news")
        << false << QList<int>{} << QList<int>{} << allHidden << 3;
    QTest::newRow("released first, however new")
        << false << QList<int>{last} << QList<int>{} << QList<int>{} << last;
    // Both are released; 6 had news more recently, so 11 goes.
    QTest::newRow("oldest released of two")
        << false << QList<int>{11, 6} << QList<int>{} << QList<int>{6} << 11;
    QTest::newRow("idle next, however new")
        << false << QList<int>{} << QList<int>{last - 1} << QList<int>{} << last - 1;
    // Being idle outranks being shown, so id 2 goes even though it is on the pages.
    QTest::newRow("idle even when shown")
        << false << QList<int>{} << QList<int>{2} << QList<int>{2} << 2;
    QTest::newRow("released before idle")
        << false << QList<int>{12} << QList<int>{4} << QList<int>{12} << 12;
    // With every kind on its own interface, every link is shown, so the oldest news alone decides.
    QTest::newRow("every one shown: the oldest news")
        << true << QList<int>{} << QList<int>{} << QList<int>{} << 1;
    QTest::newRow("every one shown, news keeps one")
        << true << QList<int>{} << QList<int>{} << QList<int>{1, 2} << 3;
}

void tst_Connections::fullRegistryDropsTheStalest()
{
    QFETCH(bool, distinctKinds);
    QFETCH(QList<int>, released);
    QFETCH(QList<int>, idle);
    QFETCH(QList<int>, news);
    QFETCH(int, dropped);

    TComDevice device(nullptr);
    Recorder recorder(device);
    const auto networkOf = [distinctKinds](int id) {
        return distinctKinds ? "wifi." + std::to_string(id) : std::string("eth.0");
    };
    for (int id = 1; id <= int(TComDevice::MaxConnections); ++id) {
        TComBaseConnection* connection = nullptr;
        if (distinctKinds) {
            auto* link = new TComDataConnection(nullptr);
            link->start(id, networkOf(id), TComBaseConnection::ConnectionConnected);
            connection = link;
        } else {
            // Id 1 is the codec 1 call and every later id is a codec 2 call, all on eth.0.
            auto* call = new TComAudioConnection(nullptr, id == 1 ? 0 : 1);
            call->start(0, id, networkOf(id));
            connection = call;
        }
        QVERIFY(device.addConnection(connection));
    }
    // News goes first: the device speaks of a released or idle connection
    // before it comes to that state.
    for (int id : news) {
        const std::string type = distinctKinds ? "data connected" : "rx-quality-report";
        // The device routes each event by its id, and a report carrying net-quality counts as news
        // for that connection.
        QVERIFY(device.handleEvent(callEvent(type, id, networkOf(id), {{"net-quality", "80"}})));
    }
    // released and idle are only filled when distinctKinds is false, so these ids always belong to
    // audio calls and the casts hold.
    for (int id : released)
        static_cast<TComAudioConnection*>(device.findConnectionById(id))
            ->setStatus(TComBaseConnection::ConnectionReleased, TComAudioConnection::CallReleased);
    for (int id : idle)
        static_cast<TComAudioConnection*>(device.findConnectionById(id))
            ->setStatus(TComBaseConnection::ConnectionIdle, TComAudioConnection::CallNone);
    recorder.log.clear();

    // A new call makes room for itself; the pages hear of the one that went.
    QVERIFY(device.handleEvent(callEvent("0600-call received", 100, "eth.0")));
    QCOMPARE(device.connections.size(), TComDevice::MaxConnections);
    QVERIFY(device.findConnectionById(100));
    QVERIFY(!device.findConnectionById(dropped));
    const std::string gone = "removed " + std::to_string(dropped);
    // The removal comes first and the addition second. The two remaining entries are not checked.
    QCOMPARE(recorder.log.size(), std::size_t(4));
    QCOMPARE(recorder.log.front().substr(0, gone.size()), gone);
    QCOMPARE(recorder.log[1], std::string("added 100 1"));
}

QTEST_GUILESS_MAIN(tst_Connections)
#include "tst_connections.moc"
