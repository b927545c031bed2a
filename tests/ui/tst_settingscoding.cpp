// The Coding menu (2), the codec menus (99, 100) and the auto bit rate menu
// (101) against the demo device over loopback: the links for the codec
// mode, default network and level; the chain algorithm, channel mode,
// sampling rate and bit rate, each list asked for the choices above it; the
// codec text and the relay switch sent by the apply, refused during a call
// on that codec; and the auto bit rate rows, each written at once and put
// back when the device refuses it or the range would be empty.

#include "QSelvaneLocalize.h"
#include "RequestText.h"
#include "RpcParams.h"
#include "SettingsRig.h"
#include "WindowRig.h"

#include <QGridLayout>
#include <QRegularExpression>
#include <QtTest>

namespace {

// "PARAM alg=MPA2 codec_mode=double_codec target=audio LIST:mode": the verb,
// every value, then the GET and LIST names.
QString describe(const FakeDevice::Request& request)
{
    // The verb comes first, then the key=value pairs in the order the request holds them.
    // listRequest sorts its own pairs so that its text matches this.
    QStringList parts{QString::fromStdString(request.verb)};
    for (const auto& pair : request.params.values)
        parts << QString::fromStdString(pair.first + "=" + pair.second);
    for (const std::string& name : request.params.gets)
        parts << QString::fromStdString("GET:" + name);
    for (const std::string& name : request.params.lists)
        parts << QString::fromStdString("LIST:" + name);
    return parts.join(' ');
}

// Describes every recorded request, in the order the fake device received them.
QStringList described(const FakeDevice& device)
{
    QStringList found;
    for (const FakeDevice::Request& request : device.requests())
        found << describe(request);
    return found;
}

// The writes carry no GET or LIST names, so they read the same either way.
using RequestText::writes;

// A capability question as the device receives it, in double codec mode.
QString listRequest(const QString& list, QStringList narrowing = {})
{
    // Every capability question carries codec_mode and target. After sorting, {"alg=MPA2"} with
    // list "mode" gives "PARAM alg=MPA2 codec_mode=double_codec target=audio LIST:mode". narrowing
    // is a copy, so the caller's list is unchanged.
    narrowing << QStringLiteral("codec_mode=double_codec") << QStringLiteral("target=audio");
    narrowing.sort();
    return QStringLiteral("PARAM %1 LIST:%2").arg(narrowing.join(' '), list);
}

// Codec 1's menu ends its opening, and each re-read after an apply, with this read. Codec 2's menu
// never sends it.
const QString kRelayRead = QStringLiteral("PARAM target=audio GET:relay");

} // namespace

// init starts a fresh SettingsRig and calls setModel with its defaults before every slot. Tests
// that need another model call setModel again before opening a menu.
class TestSettingsCoding : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void codingRows_data();
    void codingRows();
    void codingRowsFollowEvents();
    void codecChain();
    void singleCodecMode();
    void unofferedValuesTakeTheFirstOffered();
    void fixedRateAlgorithms_data();
    void fixedRateAlgorithms();
    void shownAlgorithmAskedFirst();
    void listsNotDelivered();
    void codecTwoHasNoRelay();
    void relayAlone();
    void relayNotReadable();
    void codecRefused();
    void mpegExtraAsRead_data();
    void mpegExtraAsRead();
    void applyRefusedDuringCall_data();
    void applyRefusedDuringCall();
    void callPagesOpenCodecMenus();

    void autoBitRateRows_data();
    void autoBitRateRows();
    void autoBitRateRowWritesAtOnce_data();
    void autoBitRateRowWritesAtOnce();
    void autoBitRateRefusalPutsRowBack_data();
    void autoBitRateRefusalPutsRowBack();
    void autoBitRateEmptyRangeRefused_data();
    void autoBitRateEmptyRangeRefused();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    FakeDevice& fake() { return m_rig.fake(); }
    // The model as the demo device's start-up leaves it: double codec mode
    // on Ethernet, codec 1 MPEG at 128 kbit/s, codec 2 G.722.
    void setModel(int codecMode = 1, const std::string& network = "eth.0",
                  const std::string& codec1 = "MPA2/48000/stereo/128000/0");
    // Returns true only if the path opened and its last menu is shown. Requests sent while opening
    // are cleared; tests that check the opening requests call openPath directly instead.
    bool open(const QList<int>& path);
    // A missing row reads as "<id> absent", so row lists can be compared even when a row is not
    // built.
    QString rowText(int id) const;
    // Taps Apply only when the mark is set and returns false otherwise, so QVERIFY(apply()) also
    // checks that an edit set the mark.
    bool apply();

    SettingsRig m_rig;
};

void TestSettingsCoding::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    setModel();
}

void TestSettingsCoding::cleanup()
{
    m_rig.stop();
}

void TestSettingsCoding::setModel(int codecMode, const std::string& network,
                                  const std::string& codec1)
{
    TComDevice* device = TComDevice::instance();
    device->codecMode = codecMode;
    device->defaultNetwork = network;
    // Dual streaming is cleared here; autoBitRateRows sets it again where it should lock the rows.
    device->dualStream = 0;
    device->codec1 = parseCodec(codec1);
    device->codec2 = parseCodec("G722");
}

bool TestSettingsCoding::open(const QList<int>& path)
{
    if (!page()->openPath(path))
        return false;
    fake().clearRequests();
    return m_rig.shownMenu() == path.last();
}

QString TestSettingsCoding::rowText(int id) const
{
    QSelvaneMenuItem* row = m_rig.row(id);
    if (!row)
        return QStringLiteral("%1 absent").arg(id);
    return SettingsRig::rowText(row);
}

bool TestSettingsCoding::apply()
{
    if (!page()->header->modified())
        return false;
    SettingsRig::tap(page()->header->applyButton);
    return true;
}

// ---- Coding menu ----

void TestSettingsCoding::codingRows_data()
{
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<QString>("network");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("rows");

    // The expected values go through codingText, so these rows do not depend on how a codec is
    // worded.
    const QString mpeg = QSelvaneLocalize::codingText(parseCodec("MPA2/48000/stereo/128000/0"));
    const QString g722 = QSelvaneLocalize::codingText(parseCodec("G722"));
    const QString abr =
        QStringLiteral("101 Auto Bit Rate (Opus) = Configure the auto bitrate for Opus algorithm");
    QTest::newRow("double codec on Ethernet")
        << 1 << "eth.0" << int(QSelvane::ExpertLevel)
        << QStringList{"99 Codec 1 [ Ethernet ] = " + mpeg, "100 Codec 2 [ Ethernet ] = " + g722,
                       abr};
    // In single codec mode the Codec 2 link stays but is locked, with an explanation as its value.
    QTest::newRow("single codec on Wi-Fi")
        << 0 << "wifi.0" << int(QSelvane::AdministratorLevel)
        << QStringList{"99 Codec 1 [ Wi-Fi ] = " + mpeg,
                       "100 Codec 2 = Not applicable in single codec mode (locked)", abr};
    // At operator level, all three links are locked.
    QTest::newRow("operator") << 1 << "mobile.0" << int(QSelvane::OperatorLevel)
                              << QStringList{
                                     "99 Codec 1 [ Mobile (int 1) ] = " + mpeg + " (locked)",
                                     "100 Codec 2 [ Mobile (int 1) ] = " + g722 + " (locked)",
                                     abr + " (locked)"};
    // On ISDN and AoIP no auto bit rate row is built, and rowText reports "101 absent".
    QTest::newRow("ISDN: no auto bit rate")
        << 1 << "isdn.0" << int(QSelvane::ExpertLevel)
        << QStringList{"99 Codec 1 [ ISDN ] = " + mpeg, "100 Codec 2 [ ISDN ] = " + g722,
                       "101 absent"};
    // For AoIP, the network name shows up in the title as the raw key "aoip".
    QTest::newRow("AoIP: no auto bit rate")
        << 1 << "aoip" << int(QSelvane::ExpertLevel)
        << QStringList{"99 Codec 1 [ aoip ] = " + mpeg, "100 Codec 2 [ aoip ] = " + g722,
                       "101 absent"};
}

void TestSettingsCoding::codingRows()
{
    QFETCH(int, codecMode);
    QFETCH(QString, network);
    QFETCH(int, level);
    QFETCH(QStringList, rows);
    setModel(codecMode, network.toStdString());
    QSelvane::accessLevel = level;

    // Id -1 opens the Coding entry itself, menu 2.
    QVERIFY(page()->selectEntryById(QSelvaneSettingsPage::EntryCoding, -1));

    QCOMPARE(m_rig.shownMenu(), 2);
    QCOMPARE((QStringList{rowText(99), rowText(100), rowText(101)}), rows);
    if (m_rig.row(101))
        QCOMPARE(m_rig.row(101)->gridLayout->contentsMargins(), QMargins(10, 20, 10, 0));
}

void TestSettingsCoding::codingRowsFollowEvents()
{
    QVERIFY(open({2}));
    TComDevice* device = TComDevice::instance();
    device->defaultNetwork = "eth.1";
    device->codec2 = parseCodec("OPUS/48000/mono/64000");

    // The event names only the default network. The rows are refreshed from the device model set
    // above, including codec 2's new value.
    RpcParams event(RpcParams::ParamVerb);
    event.setValue("event_type", "default_network");
    page()->processEventMessage(event);

    QCOMPARE(m_rig.row(99)->titleLabel->text(), QString("Codec 1 [ Ethernet (aux) ]"));
    QCOMPARE(m_rig.valueText(100),
             QSelvaneLocalize::codingText(parseCodec("OPUS/48000/mono/64000")));
    // The link to the auto bit rate follows at the next build only.
    QVERIFY(m_rig.row(101));
    // The refresh reads only the model and sends nothing to the device.
    QVERIFY(fake().requests().empty());
}

// ---- Codec menus ----

void TestSettingsCoding::codecChain()
{
    // openPath is used instead of open, so the opening requests stay recorded.
    QVERIFY(page()->openPath({2, 99}));
    const QStringList opened = described(fake());
    // The last five requests ask for the algorithm list, then modes narrowed by the algorithm,
    // sampling rates by algorithm and mode, and bit rates by all three, followed by the relay
    // read.
    QCOMPARE(opened.mid(opened.size() - 5),
             (QStringList{listRequest("alg"), listRequest("mode", {"alg=MPA2"}),
                          listRequest("samplerate", {"alg=MPA2", "mode=stereo"}),
                          listRequest("bitrate", {"alg=MPA2", "mode=stereo", "samplerate=48000"}),
                          kRelayRead}));
    QCOMPARE(m_rig.choiceTexts(102).size(), 7);
    QCOMPARE(m_rig.valueText(102), QSelvaneLocalize::codecName(CodecMPA2));
    QCOMPARE(m_rig.choiceTexts(103), (QStringList{"Mono", "Dual Mono", "Stereo", "J-Stereo"}));
    QCOMPARE(m_rig.valueText(103), QString("Stereo"));
    QCOMPARE(m_rig.choiceTexts(104), (QStringList{"32 kHz", "48 kHz"}));
    QCOMPARE(m_rig.choiceTexts(105), (QStringList{"128 kbit/s", "192 kbit/s", "256 kbit/s"}));
    QCOMPARE(m_rig.valueText(105), QString("128 kbit/s"));
    QCOMPARE(rowText(106), QString("106 Relay transmission = Disabled"));
    QVERIFY(!page()->header->modified());
    fake().clearRequests();

    // A new algorithm asks again for everything below it.
    QVERIFY(m_rig.choose(m_rig.row(102), CodecOPUS));
    QCOMPARE(described(fake()),
             (QStringList{listRequest("alg"), listRequest("mode", {"alg=OPUS"}),
                          listRequest("samplerate", {"alg=OPUS", "mode=stereo"}),
                          listRequest("bitrate", {"alg=OPUS", "mode=stereo", "samplerate=48000"}),
                          kRelayRead}));
    QVERIFY(page()->header->modified());
    fake().clearRequests();

    // A channel mode asks again for the rates below it, with the mode.
    QVERIFY(m_rig.choose(m_rig.row(103), MonoMode));
    // The first two requests repeat the algorithm and mode lists; the ones after them carry
    // mode=mono.
    QCOMPARE(described(fake()).mid(2, 2),
             (QStringList{listRequest("samplerate", {"alg=OPUS", "mode=mono"}),
                          listRequest("bitrate", {"alg=OPUS", "mode=mono", "samplerate=48000"})}));
    QVERIFY(m_rig.choose(m_rig.row(105), 96000));
    fake().clearRequests();

    QVERIFY(apply());

    // Double codec mode writes codec 1 under dcodec_1, with the rates chosen: Opus, 48 kHz, mono,
    // 96 kbit/s.
    QCOMPARE(writes(fake()), QStringList{"PARAM dcodec_1=OPUS/48000/mono/96000 target=audio"});
    QVERIFY(!page()->header->modified());
    // After a successful apply the device model holds the written codec.
    QCOMPARE(codecToString(TComDevice::instance()->codecInfo(1)),
             std::string("OPUS/48000/mono/96000"));
    // The menu reads the lists again for what it now holds.
    QCOMPARE(described(fake()).last(), kRelayRead);
    QCOMPARE(m_rig.valueText(105), QString("96 kbit/s"));
}

void TestSettingsCoding::singleCodecMode()
{
    setModel(0, "eth.0", "OPUS/48000/mono/64000");
    QVERIFY(page()->openPath({2, 99}));
    // In single codec mode the questions carry codec_mode=single_codec.
    QVERIFY(described(fake()).contains("PARAM codec_mode=single_codec target=audio LIST:alg"));
    fake().clearRequests();

    QVERIFY(m_rig.choose(m_rig.row(103), StereoMode));
    QVERIFY(described(fake()).contains("PARAM alg=OPUS codec_mode=single_codec mode=stereo "
                                       "samplerate=48000 target=audio LIST:bitrate"));
    fake().clearRequests();
    QVERIFY(apply());
    // In single codec mode the codec is written under "codec" instead of dcodec_1.
    QCOMPARE(writes(fake()), QStringList{"PARAM codec=OPUS/48000/stereo/64000 target=audio"});
}

void TestSettingsCoding::unofferedValuesTakeTheFirstOffered()
{
    QVERIFY(open({2, 99}));
    // L16 keeps stereo and 48 kHz, but has no 128 kbit/s: its first rate.
    QVERIFY(m_rig.choose(m_rig.row(102), CodecL16));
    QCOMPARE(m_rig.valueText(103), QString("Stereo"));
    QCOMPARE(m_rig.valueText(104), QString("48 kHz"));
    // L16 is 16-bit samples, so 48000 Hz × 16 × 2 channels = 1536000 bit/s, the one rate offered,
    // shown as 1536 kbit/s.
    QCOMPARE(m_rig.valueText(105), QString("1536 kbit/s"));
    // One rate offered: nothing to choose.
    QVERIFY(m_rig.row(105)->disabled());
    QVERIFY(!m_rig.row(104)->disabled());

    QVERIFY(apply());
    QCOMPARE(writes(fake()), QStringList{"PARAM dcodec_1=L16/48000/stereo/1536000 target=audio"});
}

void TestSettingsCoding::fixedRateAlgorithms_data()
{
    QTest::addColumn<int>("alg");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("sent");

    QTest::newRow("G.711 A-law") << int(CodecPCMA) << "8 kHz"
                                 << "PCMA";
    QTest::newRow("G.722") << int(CodecG722) << "16 kHz"
                           << "G722";
}

void TestSettingsCoding::fixedRateAlgorithms()
{
    QFETCH(int, alg);
    QFETCH(QString, rate);
    QFETCH(QString, sent);
    QVERIFY(open({2, 99}));

    QVERIFY(m_rig.choose(m_rig.row(102), alg));

    QCOMPARE(rowText(104), QString("104 Sampling Rate = %1 (locked)").arg(rate));
    // The row shows 8 or 16 kHz, but its only choice id is 48000, the rate used to narrow the bit
    // rate question.
    QCOMPARE(m_rig.row(104)->choices().at(0).id, 48000);
    const QString name = QString::fromStdString(codecName(alg));
    // No sampling rates are asked for; the bit rates at 48 kHz are.
    QCOMPARE(
        described(fake()).mid(1, 2),
        (QStringList{listRequest("mode", {"alg=" + name}),
                     listRequest("bitrate", {"alg=" + name, "mode=mono", "samplerate=48000"})}));
    QCOMPARE(rowText(105), QString("105 Bit Rate = 64 kbit/s (locked)"));
    fake().clearRequests();

    QVERIFY(apply());
    // Fixed-rate algorithms are written as their bare name, with no rates.
    QCOMPARE(writes(fake()), QStringList{"PARAM dcodec_1=" + sent + " target=audio"});
}

void TestSettingsCoding::shownAlgorithmAskedFirst()
{
    // The device's codec is one the device no longer offers.
    setModel(1, "eth.0", "AAC-eld/48000/mono/64000");
    QVERIFY(page()->openPath({2, 99}));

    // The codec held is AAC-eld. The menu shows PCMA in its place and narrows the mode question by
    // PCMA.
    QCOMPARE(m_rig.valueText(102), QSelvaneLocalize::codecName(CodecPCMA));
    const QStringList opened = described(fake());
    const int modes = opened.indexOf(QRegularExpression(".*LIST:mode$"));
    QVERIFY(modes > 0);
    QCOMPARE(opened.at(modes), listRequest("mode", {"alg=PCMA"}));
    // Showing another algorithm does not by itself set the mark.
    QVERIFY(!page()->header->modified());
    fake().clearRequests();

    // Any apply now sends the algorithm shown, with its own settings.
    SettingsRig::tap(m_rig.row(106)->switchButton);
    QVERIFY(apply());
    QCOMPARE(writes(fake()),
             (QStringList{"PARAM dcodec_1=PCMA target=audio", "PARAM relay=on target=audio"}));
}

void TestSettingsCoding::listsNotDelivered()
{
    // The algorithm list is refused, and afterwards every codec row is empty and locked.
    fake().on("PARAM", "", "alg").fail("104-not available");
    QVERIFY(open({2, 99}));

    for (int id : {102, 103, 104, 105}) {
        QVERIFY2(m_rig.row(id)->choices().isEmpty(), qPrintable(QString::number(id)));
        QVERIFY(m_rig.row(id)->disabled());
    }
    // What the codec holds stays shown.
    QCOMPARE(m_rig.valueText(103), QString("Stereo"));
    QCOMPARE(m_rig.valueText(105), QString("128 kbit/s"));
    SettingsRig::tap(m_rig.row(106)->switchButton);
    QVERIFY(apply());
    // Only the relay is written; the codec is left as held.
    QCOMPARE(writes(fake()), QStringList{"PARAM relay=on target=audio"});
}

void TestSettingsCoding::codecTwoHasNoRelay()
{
    QVERIFY(page()->openPath({2, 100}));
    QCOMPARE(m_rig.shownMenu(), 100);
    // Codec 2's menu builds no relay row and does not read the relay.
    QCOMPARE(m_rig.row(106), nullptr);
    QVERIFY(!described(fake()).contains(kRelayRead));
    QCOMPARE(m_rig.valueText(102), QSelvaneLocalize::codecName(CodecG722));
    fake().clearRequests();

    QVERIFY(m_rig.choose(m_rig.row(102), CodecOPUS));
    QVERIFY(apply());
    // Choosing Opus on codec 2 takes mono and 64 kbit/s, and writes under dcodec_2.
    QCOMPARE(writes(fake()), QStringList{"PARAM dcodec_2=OPUS/48000/mono/64000 target=audio"});
    QCOMPARE(TComDevice::instance()->codecInfo(2).alg, int(CodecOPUS));
}

void TestSettingsCoding::relayAlone()
{
    QVERIFY(open({2, 99}));
    SettingsRig::tap(m_rig.row(106)->switchButton);
    // The switch shows Active and sets the mark before anything is sent.
    QCOMPARE(m_rig.valueText(106), QString("Active"));
    QVERIFY(page()->header->modified());

    QVERIFY(apply());

    QCOMPARE(writes(fake()), QStringList{"PARAM relay=on target=audio"});
    // After the write the relay is read again. It stays Active and the mark clears.
    QCOMPARE(described(fake()).last(), kRelayRead);
    QVERIFY(!page()->header->modified());
    QCOMPARE(m_rig.valueText(106), QString("Active"));
}

void TestSettingsCoding::relayNotReadable()
{
    // An unreadable relay value locks the row as "Not available" and leaves the mark clear.
    fake().setParam("audio", "", "relay", "unknown");
    QVERIFY(open({2, 99}));
    QCOMPARE(rowText(106), QString("106 Relay transmission = Not available (locked)"));
    QVERIFY(!m_rig.menuModified());
}

void TestSettingsCoding::codecRefused()
{
    // The device refuses dcodec_1 with a cause, while the relay stays accepted.
    fake().refuseKey("audio", "", "dcodec_1", "109-not supported");
    QVERIFY(open({2, 99}));
    QVERIFY(m_rig.choose(m_rig.row(104), 32000));
    SettingsRig::tap(m_rig.row(106)->switchButton);

    QVERIFY(apply());

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // Only the codec write appears: after the refusal, the relay change is not sent.
    QCOMPARE(writes(fake()), QStringList{"PARAM dcodec_1=MPA2/32000/stereo/128000/0 target=audio"});
    // The mark and the 32 kHz shown are kept, while the model keeps 48000 because the device
    // refused.
    QVERIFY(page()->header->modified());
    QCOMPARE(m_rig.valueText(104), QString("32 kHz"));
    QCOMPARE(TComDevice::instance()->codecInfo(1).samplerate, 48000);
}

void TestSettingsCoding::mpegExtraAsRead_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("sent");
    QTest::newRow("with an extra value") << "MPA2/48000/stereo/128000/1"
                                         << "MPA2/32000/stereo/128000/1";
    // MPEG always carries one; "-1" says that there is none.
    QTest::newRow("without one") << "MPA2/48000/stereo/128000"
                                 << "MPA2/32000/stereo/128000/-1";
}

void TestSettingsCoding::mpegExtraAsRead()
{
    QFETCH(QString, read);
    QFETCH(QString, sent);
    setModel(1, "eth.0", read.toStdString());
    QVERIFY(open({2, 99}));

    QVERIFY(m_rig.choose(m_rig.row(104), 32000));
    QVERIFY(apply());

    QCOMPARE(writes(fake()), QStringList{"PARAM dcodec_1=" + sent + " target=audio"});
    // The device keeps what it was sent, and read back it is the codec the
    // menu wrote, with the extra value it was read with.
    TComDevice* device = TComDevice::instance();
    // Reads the codec settings back from the fake device into the model.
    QVERIFY(device->readCodecSettings());
    QVERIFY(codecEquals(device->codecInfo(1), parseCodec(sent.toStdString())));
    // The extra value read back matches the one parsed from the text first read, so "-1" reads
    // back the same as having no fifth field.
    QCOMPARE(device->codecInfo(1).extra, parseCodec(read.toStdString()).extra);
}

void TestSettingsCoding::applyRefusedDuringCall_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("callType");
    QTest::addColumn<bool>("refused");

    // A call on the codec whose menu is open blocks its apply; a call on the other codec does not.
    QTest::newRow("codec 1 in a call") << 99 << int(TComBaseConnection::AudioCodec1) << true;
    QTest::newRow("codec 2 in a call") << 100 << int(TComBaseConnection::AudioCodec2) << true;
    QTest::newRow("the other codec in a call")
        << 99 << int(TComBaseConnection::AudioCodec2) << false;
}

void TestSettingsCoding::applyRefusedDuringCall()
{
    QFETCH(int, menu);
    QFETCH(int, callType);
    QFETCH(bool, refused);
    QVERIFY(open({2, menu}));
    // The call is added after the menu opened, so the check happens at apply time.
    SettingsRig::addCall(callType, "eth.0");
    QVERIFY(m_rig.choose(m_rig.row(102), CodecOPUS));
    fake().clearRequests();

    QVERIFY(apply());

    if (refused) {
        QCOMPARE(SettingsRig::messageText(),
                 QString("Cannot apply changes\n(a connection is established)"));
        // A refused apply sends nothing and keeps the mark.
        QCOMPARE(writes(fake()), QStringList());
        QVERIFY(page()->header->modified());
    } else {
        QCOMPARE(writes(fake()).size(), 1);
        QVERIFY(!page()->header->modified());
    }
}

void TestSettingsCoding::callPagesOpenCodecMenus()
{
    // The call pages ask the device window for a codec's menu; the Operator,
    // for whom the links are locked, gets there too.
    m_rig.stop();
    WindowRig rig;
    QVERIFY2(rig.start(), qPrintable(rig.error()));
    // The operator logs in with the demo password and the device is initialised, as the window
    // would do.
    QVERIFY(rig.logIn(QSelvane::OperatorLevel, QString::fromLatin1(DemoOperatorPassword)));
    QVERIFY(TComDevice::instance()->initialize());
    QSelvaneSettingsPage* settings = rig.window()->settingsPage;

    // Activating codec 2's page opens menu 100, showing G.722, and activating codec 1's opens menu
    // 99, even though the Coding links are locked at operator level.
    rig.window()->pageActivated(QSelvane::PageCodec2);

    QCOMPARE(rig.window()->currentPage, int(QSelvane::PageSettings));
    QCOMPARE(settings->currentPage()->menuId, 100);
    QCOMPARE(settings->currentPage()->findItem(102)->valueLabel->text(),
             QSelvaneLocalize::codecName(CodecG722));
    rig.window()->pageActivated(QSelvane::PageCodec1);
    QCOMPARE(settings->currentPage()->menuId, 99);
    QCOMPARE(settings->currentPage()->findItem(105)->valueLabel->text(), QString("128 kbit/s"));
}

// ---- Auto bit rate ----

void TestSettingsCoding::autoBitRateRows_data()
{
    QTest::addColumn<QStringList>("values"); // key=value
    QTest::addColumn<bool>("readRefused");
    QTest::addColumn<int>("lockedBy"); // 0 none, 1 dual streaming, 2 a call on codec 2
    QTest::addColumn<QStringList>("rows");

    // The demo values are active, Standard, 24 and 128 kbit/s.
    QTest::newRow("the demo device")
        << QStringList{} << false << 0
        << QStringList{"107 Auto Adapt = Active", "108 Adapt Policy = Standard",
                       "109 Minimum Bit Rate = 24 kbit/s", "110 Maximum Bit Rate = 128 kbit/s"};
    // Values that the lists lack are shown anyway: punchy as Punchy, 20000 as 20 kbit/s, and 6500
    // as 6 kbit/s, cut rather than rounded.
    QTest::newRow("values the lists lack are shown as they are")
        << QStringList{"abr_calls=off", "abr_profile=punchy", "abr_minbr=20000", "abr_maxbr=6500"}
        << false << 0
        << QStringList{"107 Auto Adapt = Disabled", "108 Adapt Policy = Punchy",
                       "109 Minimum Bit Rate = 20 kbit/s", "110 Maximum Bit Rate = 6 kbit/s"};
    // Empty values fall back to Disabled, Standard, 12 kbit/s and 64 kbit/s.
    QTest::newRow("no values")
        << QStringList{"abr_calls=", "abr_profile=", "abr_minbr=", "abr_maxbr="} << false << 0
        << QStringList{"107 Auto Adapt = Disabled", "108 Adapt Policy = Standard",
                       "109 Minimum Bit Rate = 12 kbit/s", "110 Maximum Bit Rate = 64 kbit/s"};
    // A refused read falls back to the same values as empty ones.
    QTest::newRow("values refused")
        << QStringList{} << true << 0
        << QStringList{"107 Auto Adapt = Disabled", "108 Adapt Policy = Standard",
                       "109 Minimum Bit Rate = 12 kbit/s", "110 Maximum Bit Rate = 64 kbit/s"};
    QTest::newRow("double streaming locks")
        << QStringList{} << false << 1
        << QStringList{"107 Auto Adapt = Active (locked)", "108 Adapt Policy = Standard (locked)",
                       "109 Minimum Bit Rate = 24 kbit/s (locked)",
                       "110 Maximum Bit Rate = 128 kbit/s (locked)"};
    QTest::newRow("a call locks") << QStringList{} << false << 2
                                  << QStringList{"107 Auto Adapt = Active (locked)",
                                                 "108 Adapt Policy = Standard (locked)",
                                                 "109 Minimum Bit Rate = 24 kbit/s (locked)",
                                                 "110 Maximum Bit Rate = 128 kbit/s (locked)"};
}

void TestSettingsCoding::autoBitRateRows()
{
    QFETCH(QStringList, values);
    QFETCH(bool, readRefused);
    QFETCH(int, lockedBy);
    QFETCH(QStringList, rows);
    // section splits at the first '=', so everything after it becomes the value.
    for (const QString& pair : values)
        fake().setParam("audio", "", pair.section('=', 0, 0).toStdString(),
                        pair.section('=', 1).toStdString());
    if (readRefused)
        fake().on("PARAM", "", "abr_calls").fail("115-resource busy");
    TComDevice::instance()->dualStream = lockedBy == 1 ? 1 : 0;
    // A call on codec 2 locks the rows in the same way that dual streaming does.
    if (lockedBy == 2)
        SettingsRig::addCall(TComBaseConnection::AudioCodec2, "eth.0");

    QVERIFY(open({2, 101}));

    QCOMPARE((QStringList{rowText(107), rowText(108), rowText(109), rowText(110)}), rows);
    // Both lists are fixed: neither depends on the values held.
    QCOMPARE(m_rig.choiceTexts(108), (QStringList{"Safe", "Standard", "Punchy"}));
    QCOMPARE(m_rig.choiceTexts(110),
             (QStringList{"64 kbit/s", "96 kbit/s", "128 kbit/s", "192 kbit/s", "256 kbit/s"}));
    QVERIFY(!page()->header->modified());
}

void TestSettingsCoding::autoBitRateRowWritesAtOnce_data()
{
    QTest::addColumn<int>("rowId");
    QTest::addColumn<int>("choice"); // -1: the switch
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("shown");

    // The demo switch starts Active, so a tap sends off and the row shows Disabled.
    QTest::newRow("auto adapt") << 107 << -1 << "abr_calls=off"
                                << "Disabled";
    // Policy choices are indexes 0 to 2; rate choices are bit/s values, for example 48000 shown as
    // 48 kbit/s.
    QTest::newRow("policy safe") << 108 << 0 << "abr_profile=safe"
                                 << "Safe";
    QTest::newRow("policy punchy") << 108 << 2 << "abr_profile=punchy"
                                   << "Punchy";
    QTest::newRow("minimum") << 109 << 48000 << "abr_minbr=48000"
                             << "48 kbit/s";
    QTest::newRow("maximum") << 110 << 256000 << "abr_maxbr=256000"
                             << "256 kbit/s";
}

void TestSettingsCoding::autoBitRateRowWritesAtOnce()
{
    QFETCH(int, rowId);
    QFETCH(int, choice);
    QFETCH(QString, sent);
    QFETCH(QString, shown);
    QVERIFY(open({2, 101}));

    if (choice < 0)
        SettingsRig::tap(m_rig.row(rowId)->switchButton);
    else
        QVERIFY(m_rig.choose(m_rig.row(rowId), choice));

    // Each change writes only its own key, as a single request.
    QCOMPARE(writes(fake()), QStringList{"PARAM " + sent + " target=audio"});
    QCOMPARE(m_rig.valueText(rowId), shown);
    // No confirmation popup appears for these rows.
    QCOMPARE(PopupHelper::openPopup(), nullptr);
    // Nothing waits for a check button here.
    QVERIFY(!page()->header->modified());
    const QString key = sent.section('=', 0, 0);
    // The fake device now holds the sent value under that key.
    QCOMPARE(QString::fromStdString(fake().param("audio", "", key.toStdString())),
             sent.section('=', 1));
}

void TestSettingsCoding::autoBitRateRefusalPutsRowBack_data()
{
    // These rows reuse the same data as the write-at-once test, now with the device refusing.
    autoBitRateRowWritesAtOnce_data();
}

void TestSettingsCoding::autoBitRateRefusalPutsRowBack()
{
    QFETCH(int, rowId);
    QFETCH(int, choice);
    QFETCH(QString, sent);
    QVERIFY(open({2, 101}));
    const QString before = m_rig.valueText(rowId);
    const std::string key = sent.section('=', 0, 0).toStdString();
    // The ERROR answer is given once, so any later request to this key is answered as usual.
    fake().on("PARAM", "", key).reply({{key, "103-parameter set error"}}, "ERROR").times(1);

    if (choice < 0)
        SettingsRig::tap(m_rig.row(rowId)->switchButton);
    else
        QVERIFY(m_rig.choose(m_rig.row(rowId), choice));

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // The refused change is sent once and not retried.
    QCOMPARE(writes(fake()).size(), 1);
    QCOMPARE(m_rig.valueText(rowId), before);
    if (choice < 0)
        QVERIFY(m_rig.row(rowId)->switchButton->isChecked());
    else
        QVERIFY(m_rig.row(rowId)->choices().at(m_rig.row(rowId)->currentChoice()).id != choice);
}

void TestSettingsCoding::autoBitRateEmptyRangeRefused_data()
{
    QTest::addColumn<QString>("held"); // key=value on the device
    QTest::addColumn<int>("rowId");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("shown");

    // The held maximum is 16000. A minimum of 24000 would make the range empty, so it is refused
    // and 12 kbit/s stays shown.
    QTest::newRow("minimum above the maximum held")
        << "abr_maxbr=16000" << 109 << 24000 << "Invalid value\n(Minimum Bit Rate)"
        << "12 kbit/s";
    // The held minimum is 96000, so a 64000 maximum is refused and the demo's 128 kbit/s stays.
    QTest::newRow("maximum below the minimum held")
        << "abr_minbr=96000" << 110 << 64000 << "Invalid value\n(Maximum Bit Rate)"
        << "128 kbit/s";
}

void TestSettingsCoding::autoBitRateEmptyRangeRefused()
{
    QFETCH(QString, held);
    QFETCH(int, rowId);
    QFETCH(int, choice);
    QFETCH(QString, refusal);
    QFETCH(QString, shown);
    fake().setParam("audio", "", held.section('=', 0, 0).toStdString(),
                    held.section('=', 1).toStdString());
    // The demo minimum of 24000 would already lie above the 16000 maximum held, so it is lowered
    // to 12000 first.
    if (rowId == 109)
        fake().setParam("audio", "", "abr_minbr", "12000");
    QVERIFY(open({2, 101}));

    QVERIFY(m_rig.choose(m_rig.row(rowId), choice));

    QCOMPARE(SettingsRig::messageText(), refusal);
    // An empty range is refused before anything is sent to the device.
    QCOMPARE(writes(fake()), QStringList());
    QCOMPARE(m_rig.valueText(rowId), shown);
    // A range that holds is taken.
    PopupHelper::closeAllPopups();
    // For the minimum, 16000 equals the held maximum, so a range with equal ends is accepted.
    const int fits = rowId == 109 ? 16000 : 128000;
    if (rowId == 110)
        QVERIFY(m_rig.choose(m_rig.row(rowId), 192000));
    else
        QVERIFY(m_rig.choose(m_rig.row(rowId), fits));
    QCOMPARE(writes(fake()).size(), 1);
}

QTEST_MAIN(TestSettingsCoding)
#include "tst_settingscoding.moc"
