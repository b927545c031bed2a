// Codec settings and the device's coding capabilities against the fake device.
#include "CCom.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "RpcVocabulary.h"
#include "TComAudioConnection.h"
#include "TComDevice.h"

#include <QtTest>


namespace {

// Index of the capability query that runQuery issues. failedQueryLeavesNoChoices also uses it to
// index its key table, so the order Algorithms, Modes, SampleRates, Bitrates must match "alg",
// "mode", "samplerate", "bitrate".
enum Query
{
    Algorithms,
    Modes,
    SampleRates,
    Bitrates,
};

// "key=value" pairs as a value map.
RpcParams::ValueMap valueMap(const QStringList& pairs)
{
    // Splits each pair at its first '=', so a value may itself contain '='. A repeated key keeps
    // the last value given.
    RpcParams::ValueMap values;
    for (const QString& pair : pairs) {
        const int at = pair.indexOf('=');
        values[pair.left(at).toStdString()] = pair.mid(at + 1).toStdString();
    }
    return values;
}

// Each request the device received as "VERB key=value;..." (keys sorted).
QStringList requestLines(const FakeDevice& dev)
{
    // Only the request's values go into the line, not its lists or gets. Every pair ends in ';',
    // including the last, so lines read like "PARAM double_codec=off;network=aoip;target=network;"
    // in setCodecMode_data.
    QStringList lines;
    for (const FakeDevice::Request& request : dev.requests()) {
        QString line = QString::fromStdString(request.verb) + " ";
        for (const auto& pair : request.params.values)
            line += QString::fromStdString(pair.first + "=" + pair.second + ";");
        lines << line;
    }
    return lines;
}

} // namespace

// DeviceRig supplies m_dev, the fake device, and m_com, the client link to it. A single fake
// device serves every test in this class, so init must wipe whatever the previous row left on it.
class tst_CodecSettings : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void capabilityQuery_data();
    void capabilityQuery();
    void failedQueryLeavesNoChoices_data();
    void failedQueryLeavesNoChoices();
    void setCodec_data();
    void setCodec();
    void setCodecMode_data();
    void setCodecMode();
    void readCodecSettings_data();
    void readCodecSettings();
    void setCoordModeAndDualStream();
    void codecInfoOfEachIndex();
    void channelLayout_data();
    void channelLayout();

private:
    bool runQuery(TComDevice& device, int query, int mode, std::vector<int>& out, int network);
};

void tst_CodecSettings::initTestCase()
{
    START_FAKE_DEVICE();
}

void tst_CodecSettings::cleanupTestCase()
{
    stopDevice();
}

void tst_CodecSettings::init()
{
    // Scripts, refusals and the request log all survive between rows unless cleared. Tests count
    // requests with size() and lastRequest(), so anything left over from an earlier row would
    // break those counts.
    m_dev->clearScripts();
    m_dev->clearRefusals();
    m_dev->clearRequests();
}

// Each query narrows by what the one before it chose: OPUS, then stereo or
// joint stereo, then 48 kHz.
bool tst_CodecSettings::runQuery(TComDevice& device, int query, int mode, std::vector<int>& out,
                                 int network)
{
    // A query value outside the enum falls to the default branch and asks for bit rates. mode is
    // the codec mode (0 single, 1 double), passed through unchanged.
    switch (query) {
    case Algorithms:
        return device.queryAlgorithms(mode, out, network);
    case Modes:
        return device.queryModes(mode, CodecOPUS, out, network);
    case SampleRates:
        return device.querySampleRates(mode, CodecOPUS, StereoMode, out, network);
    default:
        return device.queryBitrates(mode, CodecOPUS, JointStereoMode, 48000, out, network);
    }
}

void tst_CodecSettings::capabilityQuery_data()
{
    QTest::addColumn<int>("query");
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<int>("networkType");
    // Unknown names decode to -1 and non-numeric rates to 0. Matching is case-sensitive, so
    // "Stereo" gives -1 while "stereo" is StereoMode.
    QTest::addColumn<QString>("listed");   // what the device lists
    QTest::addColumn<QStringList>("sent"); // the request's values
    QTest::addColumn<QString>("listKey");
    QTest::addColumn<QList<int>>("offered");

    // Codec mode 1 is sent as double_codec and 0 as single_codec. Network types 0x100, 0x300 and
    // 0x400 are all sent as network=ip, and 0x200 as isdn.
    QTest::newRow("algorithms, double codec, ethernet")
        << int(Algorithms) << 1 << 0x100 << "G722,OPUS,NOPE,L24"
        << QStringList{"codec_mode=double_codec", "network=ip", "target=audio"} << "alg"
        << QList<int>{CodecG722, CodecOPUS, -1, CodecL24};
    // Network type 0x000 sends no network key at all.
    QTest::newRow("algorithms, aoip has no network key")
        << int(Algorithms) << 0 << 0x000 << "PCMA"
        << QStringList{"codec_mode=single_codec", "target=audio"} << "alg" << QList<int>{CodecPCMA};
    // An invalid network type still succeeds: no network key is sent, and an empty listing gives
    // an empty list.
    QTest::newRow("algorithms, invalid network")
        << int(Algorithms) << 0 << 0xFFFF << ""
        << QStringList{"codec_mode=single_codec", "target=audio"} << "alg" << QList<int>{};
    QTest::newRow("modes of OPUS, isdn")
        << int(Modes) << 0 << 0x200 << "mono,stereo,Stereo,surround"
        << QStringList{"alg=OPUS", "codec_mode=single_codec", "network=isdn", "target=audio"}
        << "mode" << QList<int>{MonoMode, StereoMode, -1, -1};
    QTest::newRow("sample rates of OPUS stereo, mobile")
        << int(SampleRates) << 1 << 0x300 << "48000,32000,fast"
        << QStringList{"alg=OPUS", "codec_mode=double_codec", "mode=stereo", "network=ip",
                       "target=audio"}
        << "samplerate" << QList<int>{48000, 32000, 0};
    QTest::newRow("bit rates of OPUS jstereo 48 kHz, wifi")
        << int(Bitrates) << 0 << 0x400 << "64000,96000,128000"
        << QStringList{"alg=OPUS",   "codec_mode=single_codec", "mode=jstereo",
                       "network=ip", "samplerate=48000",        "target=audio"}
        << "bitrate" << QList<int>{64000, 96000, 128000};
}

void tst_CodecSettings::capabilityQuery()
{
    QFETCH(int, query);
    QFETCH(int, codecMode);
    QFETCH(int, networkType);
    QFETCH(QString, listed);
    QFETCH(QStringList, sent);
    QFETCH(QString, listKey);
    QFETCH(QList<int>, offered);

    const RpcParams::ValueMap request = valueMap(sent);
    // Puts the listing in the scope named by the request's network key, or in the unscoped one
    // when the request has no network key.
    const std::string scope = request.count("network") ? request.at("network") : std::string();
    m_dev->setParam("audio", scope, listKey.toStdString(), listed.toStdString());

    TComDevice device(m_com.get());
    std::vector<int> out{99}; // whatever the caller had is replaced
    QVERIFY(runQuery(device, query, codecMode, out, networkType));
    QCOMPARE(QList<int>(out.begin(), out.end()), offered);

    // Exactly one PARAM request: the expected values, a list of only the queried key, and nothing
    // fetched through gets.
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    const FakeDevice::Request asked = m_dev->lastRequest();
    QCOMPARE(asked.verb, std::string("PARAM"));
    QCOMPARE(asked.params.values, request);
    QCOMPARE(asked.params.lists, RpcParams::NameList{listKey.toStdString()});
    QVERIFY(asked.params.gets.empty());
}

void tst_CodecSettings::failedQueryLeavesNoChoices_data()
{
    QTest::addColumn<int>("query");
    QTest::addColumn<bool>("partly");

    QTest::newRow("algorithms refused") << int(Algorithms) << false;
    QTest::newRow("algorithms broken off") << int(Algorithms) << true;
    QTest::newRow("modes refused") << int(Modes) << false;
    QTest::newRow("sample rates broken off") << int(SampleRates) << true;
    QTest::newRow("bit rates refused") << int(Bitrates) << false;
}

void tst_CodecSettings::failedQueryLeavesNoChoices()
{
    QFETCH(int, query);
    QFETCH(bool, partly);

    // Indexed by the Query value. These are also the keys the scripts match.
    const char* keys[] = {"alg", "mode", "samplerate", "bitrate"};
    FakeDevice::Script& script = m_dev->on("PARAM", "", keys[query]);
    // The partial case sends "1,2" for the key and then an ERROR reply. The test requires out to
    // be emptied even though some values did arrive.
    if (partly)
        script.partial({{keys[query], "1,2"}}).reply({}, "ERROR");
    else
        script.fail("109-not supported");

    TComDevice device(m_com.get());
    // out is pre-filled so the check shows that a failure clears the caller's contents rather than
    // leaving them in place.
    std::vector<int> out{7, 8};
    QVERIFY(!runQuery(device, query, 0, out, 0x100));
    QVERIFY(out.empty());

    // Without a link to the device, no choices either.
    TComDevice offline(nullptr);
    out = {7};
    QVERIFY(!runQuery(offline, query, 0, out, 0x100));
    QVERIFY(out.empty());
}

void tst_CodecSettings::setCodec_data()
{
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("send");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("result");
    // Which key the request uses: index 1 sends "codec" in single-codec mode and "dcodec_1" in
    // double-codec mode; index 2 always sends "dcodec_2".
    QTest::addColumn<QString>("key"); // the key sent; empty for no request
    // Announced device states: 3 when codec 1 changes, 4 when codec 2 changes.
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("codec1");
    QTest::addColumn<QString>("codec2");

    const QString opus = "OPUS/48000/stereo/96000";
    QTest::newRow("codec 1, single codec")
        << 0 << 1 << opus << true << false << true << "codec" << QList<int>{3} << opus << "G722";
    QTest::newRow("codec 1, double codec")
        << 1 << 1 << opus << true << false << true << "dcodec_1" << QList<int>{3} << opus << "G722";
    QTest::newRow("codec 2, single codec")
        << 0 << 2 << opus << true << false << true << "dcodec_2" << QList<int>{4} << "G711" << opus;
    // With send false there is no request, but the codec is still stored and announced.
    QTest::newRow("stored only") << 1 << 2 << opus << false << false << true << "" << QList<int>{4}
                                 << "G711" << opus;
    // A refused request returns false, stores nothing and announces nothing.
    QTest::newRow("refused") << 0 << 1 << opus << true << true << false << "codec" << QList<int>{}
                             << "G711"
                             << "G722";
    // Index 3 never changes and returns false without a request.
    QTest::newRow("coordination line is fixed")
        << 0 << 3 << "G722" << true << false << false << "" << QList<int>{} << "G711"
        << "G722";
    // Text without a known algorithm returns true but changes nothing.
    QTest::newRow("no known algorithm")
        << 0 << 1 << "FLAC/48000" << true << false << true << "" << QList<int>{} << "G711"
        << "G722";
    QTest::newRow("same as stored")
        << 0 << 2 << "G722" << true << false << true << "" << QList<int>{} << "G711"
        << "G722";
    // Indexes other than 1 to 3 compare the text with the GSM descriptor that codecInfo returns
    // for them. "GSM" matches, so nothing is sent.
    QTest::newRow("other index compares with GSM")
        << 0 << 0 << "GSM" << true << false << true << "" << QList<int>{} << "G711"
        << "G722";
    // Index 4 with text that differs from GSM writes codec 1 through the "codec" key and announces
    // state 3.
    QTest::newRow("other index sets codec 1")
        << 0 << 4 << "G722" << true << false << true << "codec" << QList<int>{3} << "G722"
        << "G722";
}

void tst_CodecSettings::setCodec()
{
    QFETCH(int, codecMode);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(bool, send);
    QFETCH(bool, refuse);
    QFETCH(bool, result);
    QFETCH(QString, key);
    QFETCH(QList<int>, states);
    QFETCH(QString, codec1);
    QFETCH(QString, codec2);

    // Refuses only the key the row expects to be sent; in the refusing row that key is "codec".
    if (refuse)
        m_dev->refuseKey("audio", "", key.toStdString(), "105-invalid value");
    TComDevice device(m_com.get());
    device.codecMode = codecMode;
    // The rows' expected codec1 and codec2 columns are measured against this start: G711 and G722.
    device.codec1 = parseCodec("G711");
    device.codec2 = parseCodec("G722");
    QList<int> announced;
    connect(&device, &TComDevice::deviceStateChanged, this,
            [&](TComDevice::DeviceState state) { announced << int(state); });

    QCOMPARE(device.setCodec(index, text.toStdString(), send), result);
    if (key.isEmpty()) {
        QVERIFY(m_dev->requests().empty());
    } else {
        QCOMPARE(m_dev->requests().size(), std::size_t(1));
        // The text goes out as given, not re-encoded.
        QCOMPARE(
            m_dev->lastRequest().params.values,
            (RpcParams::ValueMap{{key.toStdString(), text.toStdString()}, {"target", "audio"}}));
    }
    QCOMPARE(announced, states);
    QCOMPARE(QString::fromStdString(codecToString(device.codec1)), codec1);
    QCOMPARE(QString::fromStdString(codecToString(device.codec2)), codec2);
}

void tst_CodecSettings::setCodecMode_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // With send false the mode is only stored: no request is sent, yet the change is still
    // announced.
    QTest::addColumn<bool>("send");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("refuse"); // the key or action the device turns down
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<int>("codecMode");

    // Step one: the network target for aoip. audio_mode=SIP is added only when switching to double
    // codec.
    const QString toDouble = "PARAM audio_mode=SIP;double_codec=on;network=aoip;target=network;";
    // Step two, on the audio target. With OptIsdnDualCodec the same request also carries
    // isdn-codec_mode.
    const QString ipDouble = "PARAM ip-codec_mode=cmode_double;target=audio;";
    // Step three asks the device to reinitialise the network.
    const QString reinit = "DO action=reinit;network=aoip;target=network;";
    QTest::newRow("to double codec")
        << 0 << 1 << true << 0 << "" << true << QStringList{toDouble, ipDouble, reinit} << 1;
    QTest::newRow("to double codec with isdn")
        << 0 << 1 << true << int(TComDevice::OptIsdnDualCodec) << "" << true
        << QStringList{toDouble,
                       "PARAM ip-codec_mode=cmode_double;isdn-codec_mode=cmode_double;"
                       "target=audio;",
                       reinit}
        << 1;
    QTest::newRow("back to single codec")
        << 1 << 0 << true << 0 << "" << true
        << QStringList{"PARAM double_codec=off;network=aoip;target=network;",
                       "PARAM ip-codec_mode=cmode_normal;target=audio;", reinit}
        << 0;
    // Any mode other than 1 is sent to the device as single codec, but the stored mode becomes the
    // value given, here 2.
    QTest::newRow("any other mode is single")
        << 0 << 2 << true << 0 << "" << true
        << QStringList{"PARAM double_codec=off;network=aoip;target=network;",
                       "PARAM ip-codec_mode=cmode_normal;target=audio;", reinit}
        << 2;
    // A refused step ends the sequence. The request list stops at that step and the stored mode
    // stays 0.
    QTest::newRow("first refused")
        << 0 << 1 << true << 0 << "double_codec" << false << QStringList{toDouble} << 0;
    // audio_mode travels in the same request as double_codec, so refusing it fails step one as a
    // whole.
    QTest::newRow("audio mode refused")
        << 0 << 1 << true << 0 << "audio_mode" << false << QStringList{toDouble} << 0;
    QTest::newRow("second refused")
        << 0 << 1 << true << 0 << "ip-codec_mode" << false << QStringList{toDouble, ipDouble} << 0;
    QTest::newRow("isdn key refused")
        << 0 << 1 << true << int(TComDevice::OptIsdnDualCodec) << "isdn-codec_mode" << false
        << QStringList{toDouble, "PARAM ip-codec_mode=cmode_double;isdn-codec_mode=cmode_double;"
                                 "target=audio;"}
        << 0;
    QTest::newRow("reinit refused")
        << 0 << 1 << true << 0 << "reinit" << false << QStringList{toDouble, ipDouble, reinit} << 0;
    // When from equals to, nothing is sent and the call succeeds.
    QTest::newRow("unchanged") << 1 << 1 << true << 0 << "" << true << QStringList{} << 1;
    QTest::newRow("stored only") << 0 << 1 << false << 0 << "" << true << QStringList{} << 1;
}

// Three steps on the device; one that fails leaves the earlier ones applied
// there and the stored mode as it was.
void tst_CodecSettings::setCodecMode()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, send);
    QFETCH(int, options);
    QFETCH(QString, refuse);
    QFETCH(bool, result);
    QFETCH(QStringList, requests);
    QFETCH(int, codecMode);

    // Seeds a known value so the check at the end can tell whether step one reached the device.
    m_dev->setParam("network", "aoip", "double_codec", "unset");
    // Sends each refusal to where its key lives: reinit is a DO action, the codec_mode keys are on
    // the audio target, and the rest are on the aoip network scope.
    if (refuse == "reinit")
        m_dev->on("DO", "reinit").fail("115-resource busy");
    else if (refuse.contains("codec_mode"))
        m_dev->refuseKey("audio", "", refuse.toStdString(), "105-invalid value");
    else if (!refuse.isEmpty())
        m_dev->refuseKey("network", "aoip", refuse.toStdString(), "105-invalid value");
    TComDevice device(m_com.get());
    device.codecMode = from;
    device.options = options;
    QList<int> announced;
    connect(&device, &TComDevice::deviceStateChanged, this,
            [&](TComDevice::DeviceState state) { announced << int(state); });

    QCOMPARE(device.setCodecMode(to, send), result);
    QCOMPARE(requestLines(*m_dev), requests);
    QCOMPARE(device.codecMode, codecMode);
    // The stored mode changes only on success, and any change, even with send false, is announced
    // once.
    QCOMPARE(announced,
             codecMode != from ? QList<int>{TComDevice::CodecModeChanged} : QList<int>{});
    // Refusing step two leaves step one applied on the device: double_codec is now "on" there.
    if (refuse == "ip-codec_mode")
        QCOMPARE(m_dev->param("network", "aoip", "double_codec"), std::string("on"));
}

void tst_CodecSettings::readCodecSettings_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<QStringList>("device"); // key=value on target "audio"; key=! refused
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("model"); // codecMode, coordMode, dualStream, codec1, codec2

    // The order matters: the refusing row below overwrites entry 2, "codec", and the double-codec
    // row overwrites entries 0 and 1.
    const QStringList single{
        "codec_mode=cmode_normal", "coord_mode=enabled", "codec=OPUS/48000/mono/64000",
        "dcodec_1=G711",           "dcodec_2=G722",      "dstream_mode=enabled"};
    // In single-codec mode codec 1 comes from "codec" and dcodec_1 is ignored, while codec 2 is
    // still read from dcodec_2. Dual streaming reads as 0 without the option, even though the
    // device reports it as enabled.
    QTest::newRow("single codec keeps codec 2 too")
        << 0 << single << true << QStringList{"0", "1", "0", "OPUS/48000/mono/64000", "G722"};
    QTest::newRow("dual streaming read with its option")
        << int(TComDevice::OptDualStream) << single << true
        << QStringList{"0", "1", "1", "OPUS/48000/mono/64000", "G722"};
    QStringList doubled = single;
    doubled[0] = "codec_mode=cmode_double";
    doubled[1] = "coord_mode=disabled";
    // In double-codec mode codec 1 comes from dcodec_1 instead.
    QTest::newRow("double codec") << 0 << doubled << true
                                  << QStringList{"1", "0", "0", "G711", "G722"};
    QStringList refused = single;
    refused[2] = "codec=!";
    // One refused key fails the whole read, and every value keeps its starting state: modes 0 and
    // codecs PCMA.
    QTest::newRow("one key refused")
        << 0 << refused << false << QStringList{"0", "0", "0", "PCMA", "PCMA"};
}

void tst_CodecSettings::readCodecSettings()
{
    QFETCH(int, options);
    QFETCH(QStringList, device);
    QFETCH(bool, result);
    QFETCH(QStringList, model);

    for (const QString& pair : device) {
        const int at = pair.indexOf('=');
        const std::string key = pair.left(at).toStdString();
        const std::string value = pair.mid(at + 1).toStdString();
        if (value == "!")
            m_dev->refuseKey("audio", "", key, "109-not supported");
        else
            m_dev->setParam("audio", "", key, value);
    }
    TComDevice subject(m_com.get());
    subject.options = options;
    // PCMA stands apart from every codec the device lists, so the expected model shows which
    // fields were overwritten.
    subject.codec1 = parseCodec("PCMA");
    subject.codec2 = parseCodec("PCMA");
    QList<int> announced;
    connect(&subject, &TComDevice::deviceStateChanged, this,
            [&](TComDevice::DeviceState state) { announced << int(state); });

    QCOMPARE(subject.readCodecSettings(), result);
    const QStringList seen{QString::number(subject.codecMode), QString::number(subject.coordMode),
                           QString::number(subject.dualStream),
                           QString::fromStdString(codecToString(subject.codec1)),
                           QString::fromStdString(codecToString(subject.codec2))};
    QCOMPARE(seen, model);
    // The values are stored quietly; only a changed codec mode is announced.
    QCOMPARE(announced,
             subject.codecMode == 1 ? QList<int>{TComDevice::CodecModeChanged} : QList<int>{});
    // All keys are fetched in a single request: five, plus dstream_mode when these rows set an
    // option.
    QCOMPARE(m_dev->lastRequest().params.gets.size(), std::size_t(options ? 6 : 5));
}

void tst_CodecSettings::setCoordModeAndDualStream()
{
    TComDevice device(m_com.get());
    QList<int> announced;
    connect(&device, &TComDevice::deviceStateChanged, this,
            [&](TComDevice::DeviceState state) { announced << int(state); });

    // Mode 1 is sent as "enabled" on the audio target and stored.
    QVERIFY(device.setCoordMode(1, true));
    QCOMPARE(m_dev->lastRequest().params.values,
             (RpcParams::ValueMap{{"coord_mode", "enabled"}, {"target", "audio"}}));
    // A repeat call sees that the stored value already matches and sends nothing.
    QVERIFY(device.setCoordMode(1, true)); // unchanged: nothing sent
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    m_dev->refuseKey("audio", "", "coord_mode", "116-invalid state");
    // Any value other than 1 is sent as "disabled". When that is refused the call fails and the
    // stored mode stays 1.
    QVERIFY(!device.setCoordMode(5, true));
    QCOMPARE(m_dev->lastRequest().value("coord_mode"), std::string("disabled"));
    QCOMPARE(device.coordMode, 1);
    // With send false the mode is stored without a request.
    QVERIFY(device.setCoordMode(0, false));
    QCOMPARE(device.coordMode, 0);

    QVERIFY(device.setDualStream(1));
    QVERIFY(device.setDualStream(1));
    QVERIFY(device.setDualStream(0));
    QCOMPARE(m_dev->requests().size(), std::size_t(2)); // dual streaming is never sent
    // States 6 and 7 come from the two real coordination-mode changes and the two real dual-stream
    // changes. The repeated setDualStream(1) announces nothing.
    QCOMPARE(announced, (QList<int>{6, 6, 7, 7}));
}

void tst_CodecSettings::codecInfoOfEachIndex()
{
    TComDevice device(nullptr);
    device.codec1 = parseCodec("OPUS/48000/mono/64000");
    device.codec2 = parseCodec("G722");
    QCOMPARE(codecToString(device.codecInfo(1)), std::string("OPUS/48000/mono/64000"));
    QCOMPARE(codecToString(device.codecInfo(2)), std::string("G722"));
    // Every index other than 1 and 2, negative ones included, gets the same GSM mono descriptor,
    // with -1 for sample rate, bit rate and extra.
    for (int index : {0, 3, 4, -1}) {
        const CodecDescriptor& voice = device.codecInfo(index);
        QCOMPARE(voice.alg, int(CodecGSM));
        QCOMPARE(voice.samplerate, -1);
        QCOMPARE(voice.mode, int(MonoMode));
        QCOMPARE(voice.bitrate, -1);
        QCOMPARE(int(voice.extra), -1);
    }
}

void tst_CodecSettings::channelLayout_data()
{
    QTest::addColumn<bool>("initialised");
    QTest::addColumn<int>("index");
    // The layout values used here: 0 for mono, 1 for stereo or joint stereo, 2 for dual mono.
    QTest::addColumn<QString>("callSends"); // empty: no call on that codec
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("layoutOfDevice");

    // The device's own settings: codec 1 mono, codec 2 dual mono.
    QTest::newRow("not initialised") << false << 1 << "OPUS/48000/stereo/96000" << 0 << 0;
    QTest::newRow("codec 1 from the device") << true << 1 << "" << 0 << 0;
    QTest::newRow("codec 2 from the device") << true << 2 << "" << 2 << 2;
    QTest::newRow("call in joint stereo wins") << true << 1 << "OPUS/48000/jstereo/96000" << 1 << 0;
    QTest::newRow("call in stereo on codec 2") << true << 2 << "MPA2/48000/stereo/128000" << 1 << 2;
    QTest::newRow("call in mono on codec 2") << true << 2 << "G722/16000/mono/64000" << 0 << 2;
    // A call whose sending codec is unset falls back to the device's own setting for that codec,
    // here dual mono (2).
    QTest::newRow("call without codec yet") << true << 2 << "-" << 2 << 2;
    // An unknown channel mode counts as mono.
    QTest::newRow("call with unknown mode") << true << 1 << "OPUS/48000/quad/96000" << 0 << 0;
    QTest::newRow("coordination line") << true << 3 << "" << 0 << 0;
}

void tst_CodecSettings::channelLayout()
{
    QFETCH(bool, initialised);
    QFETCH(int, index);
    QFETCH(QString, callSends);
    QFETCH(int, layout);
    QFETCH(int, layoutOfDevice);

    TComDevice device(nullptr);
    device.initialised = initialised;
    device.codec1 = parseCodec("OPUS/48000/mono/64000");
    device.codec2 = parseCodec("OPUS/48000/dmono/128000");
    if (!callSends.isEmpty()) {
        // index - 1 picks the connection's codec slot, so codec 1 gets slot 0 and codec 2 gets
        // slot 1. Once added, the call is held by the registry and the test never deletes it.
        auto* call = new TComAudioConnection(nullptr, index - 1);
        call->start(0, 1, "eth.0");
        if (callSends != "-")
            call->txCodec = parseCodec(callSends.toStdString());
        QVERIFY(device.addConnection(call));
    }
    QCOMPARE(device.codecChannelLayout(index), layout);
    // This query ignores connections and reports only the device's own codec setting.
    QCOMPARE(device.codecChannelLayoutOfDevice(index), layoutOfDevice);
}

QTEST_GUILESS_MAIN(tst_CodecSettings)
#include "tst_codecsettings.moc"
