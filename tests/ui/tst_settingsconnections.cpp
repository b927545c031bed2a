// The settings page's audio connection status (menu 243) and statistics
// (menus 254, 255) against the demo device over loopback: the groups by call
// status and network family, the voice line never reaching codec 2's group,
// and the statistics pages, filled from the stored reports without asking
// the device.

#include "StatusMenuRig.h"
#include "status/StatusArea.h"

#include "QSelvaneLocalize.h"

#include <QtTest>

namespace {

using Page = StatusArea;

// Grey is the colour both for idle groups and for every call status that ends as "Call released",
// so one constant serves idleConnections and the rows with status 0 and 12 to 15 in
// callStates_data.
const QColor kGrey(127, 127, 127);

// Expected network texts come from the same localizer the page uses, so the checks follow the
// translation instead of hard-coding it.
QString networkName(int code)
{
    return QSelvaneLocalize::networkName(code);
}

} // namespace

// QTest::addColumn and QFETCH need the report types registered with Q_DECLARE_METATYPE; without
// these two lines statisticsPages_data would not compile.
Q_DECLARE_METATYPE(TComAudioConnection::RxReport)
Q_DECLARE_METATYPE(TComAudioConnection::TxReport)

class TestSettingsConnections : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function, so every test gets a freshly started rig; a
    // failed start reports the rig's own error text.
    void init() { QVERIFY2(m_rig.start(), qPrintable(m_rig.error())); }
    // Stopping after each test function keeps calls added through SettingsRig and delivered
    // reports from carrying into the next one.
    void cleanup() { m_rig.stop(); }

    void idleConnections();
    void callStates_data();
    void callStates();
    void liveIpCall();
    void nonIpCallShowsNoQuality();
    void voiceLineLeavesCodec2Alone();
    void statisticsPages_data();
    void statisticsPages();
    void statisticsFollowReports();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    FakeDevice& fake() { return m_rig.fake(); }

    // The rig owns the page and the fake device; page() and fake() only hand out what it holds, so
    // they are valid only between init and cleanup.
    StatusMenuRig m_rig;
};

// ---- Audio connections ----

void TestSettingsConnections::idleConnections()
{
    // The status menu is opened before the requests are cleared, so only requests caused by the
    // tap on the audio connections row would remain.
    QVERIFY(m_rig.openStatus());
    fake().clearRequests();
    m_rig.tapInView(m_rig.row(Page::RowAudioConnections));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuAudioConnections));
    QVERIFY(page()->header->refreshVisible());
    // Going by the other tests, a "~" prefix marks a row that is hidden: with no call, the rows
    // 248 to 252 are hidden and only the latest statistics row 253 shows.
    const QStringList group{"246!", "247!", "~248!", "~249", "~250!", "~251!", "~252", "253"};
    // A "-1" entry precedes each group, so the list is codec 1's eight rows followed by codec 2's;
    // the other tests use mid(1, 8) to pick codec 1's group.
    QCOMPARE(m_rig.rowIds(), QStringList{"-1"} + group + QStringList{"-1"} + group);
    for (int index : {Page::Connection1Group, Page::Connection2Group}) {
        QCOMPARE(m_rig.groupText(Page::RowCallState, index), QStringLiteral("Idle"));
        QCOMPARE(m_rig.groupColour(Page::RowCallState, index), kGrey);
        QCOMPARE(m_rig.groupText(Page::RowCallNetwork, index), networkName(0x100));
    }
    // Opening the connections menu must be served from the model alone, without any request to the
    // device.
    QVERIFY(fake().requests().empty());
}

void TestSettingsConnections::callStates_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("live");

    const QColor yellow(Qt::yellow);
    // Each row gives a raw call status, the text and colour expected in codec 2's group, and
    // whether the call counts as live; only 1 to 11 are live, and 15 shows that a status past the
    // known range falls back to "Call released".
    QTest::newRow("none") << 0 << "Call released" << kGrey << false;
    QTest::newRow("dialling") << 1 << "Call in progress..." << yellow << true;
    QTest::newRow("accepting") << 2 << "Call in progress..." << yellow << true;
    QTest::newRow("auto redial") << 3 << "Call redial pending..." << yellow << true;
    QTest::newRow("proceeding") << 4 << "Call in progress..." << yellow << true;
    QTest::newRow("ringing") << 5 << "Incoming call..." << yellow << true;
    QTest::newRow("active") << 6 << "Call in progress (negociating)" << yellow << true;
    QTest::newRow("negotiating") << 7 << "Call in progress (negociating)" << yellow << true;
    QTest::newRow("waiting for sync")
        << 8 << "Call in progress (waiting for sync)" << yellow << true;
    QTest::newRow("in sync") << 9 << "Call established (synchronized)" << QColor(Qt::red) << true;
    QTest::newRow("sync lost") << 10 << "Call established (sync lost)" << QColor(240, 101, 101)
                               << true;
    QTest::newRow("disconnected") << 11 << "Releasing call..." << QColor(234, 177, 102) << true;
    QTest::newRow("released") << 12 << "Call released" << kGrey << false;
    QTest::newRow("error") << 13 << "Call released" << kGrey << false;
    QTest::newRow("lost") << 14 << "Call released" << kGrey << false;
    QTest::newRow("beyond") << 15 << "Call released" << kGrey << false;
}

void TestSettingsConnections::callStates()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(bool, live);
    QVERIFY(m_rig.openConnections());
    // The call is added on codec 2 and the network "eth.1", which is why the network row is
    // expected to match networkName(0x101) rather than codec 1's 0x100.
    TComAudioConnection* call = SettingsRig::addCall(TComBaseConnection::AudioCodec2, "eth.1");
    call->remoteList = "sip:desk@10.0.0.9";
    call->setStatus(TComBaseConnection::ConnectionSettingUp, status);
    if (status == 0) // no change of status: as the refresh finds it
        page()->refresh();

    const int group = Page::Connection2Group;
    QCOMPARE(m_rig.groupText(Page::RowCallState, group), text);
    QCOMPARE(m_rig.groupColour(Page::RowCallState, group), colour);
    QCOMPARE(m_rig.groupText(Page::RowCallNetwork, group), networkName(0x101));
    // The remote address row shows only for live statuses, and its text is empty otherwise, even
    // though remoteList is set on the call.
    QCOMPARE(m_rig.groupRow(Page::RowCallRemote, group)->isHidden(), !live);
    QCOMPARE(m_rig.groupText(Page::RowCallRemote, group),
             live ? QStringLiteral("sip:desk@10.0.0.9") : QString());
    // The latest statistics row is the opposite of the remote row: hidden while a call is live,
    // shown once it is released or never started.
    QCOMPARE(m_rig.groupRow(Page::RowLatestStatistics, group)->isHidden(), live);
    // Codec 1's group is not touched.
    QCOMPARE(m_rig.groupText(Page::RowCallState, Page::Connection1Group), QStringLiteral("Idle"));
}

void TestSettingsConnections::liveIpCall()
{
    QVERIFY(m_rig.openConnections());
    fake().clearRequests();
    // Each delivered message names the call by id and network; the call's codec_tx ends up as a
    // second line under the network name.
    QVERIFY(m_rig.deliver("1000-call active", {{"id", "71"},
                                               {"network", "eth.0"},
                                               {"remote_addr", "sip:studio@10.0.0.5"},
                                               {"codec_tx", "OPUS/48000/mono/64000"}}));
    QVERIFY(m_rig.deliver("dsp_status", {{"id", "71"}, {"network", "eth.0"}, {"state", "sync"}}));
    const int group = Page::Connection1Group;
    QCOMPARE(m_rig.groupText(Page::RowCallState, group),
             QStringLiteral("Call established (synchronized)"));
    QCOMPARE(m_rig.groupText(Page::RowCallNetwork, group),
             networkName(0x100) + QLatin1Char('\n') +
                 QSelvaneLocalize::codingText(parseCodec("OPUS/48000/mono/64000")));
    QCOMPARE(m_rig.groupText(Page::RowCallRemote, group), QStringLiteral("sip:studio@10.0.0.5"));
    // No report yet: no quality rows.
    const QStringList before{"246!", "247!", "248!", "~249", "~250!", "~251!", "~252", "~253"};
    // With the call established but no report, 248 is now shown while the quality rows 249 and 250
    // stay hidden and the latest statistics row 253 is hidden again.
    QCOMPARE(m_rig.rowIds().mid(1, 8), before);

    QVERIFY(m_rig.deliver("tx-quality-report",
                          {{"id", "71"}, {"network", "eth.0"}, {"net-quality", "95"}}));
    // The first transmit report shows the transmission row 249 and the statistics row 252; the
    // reception row 250 stays hidden until a receive report arrives.
    QCOMPARE(m_rig.rowIds().mid(1, 8),
             (QStringList{"246!", "247!", "248!", "249", "250!", "~251!", "252", "~253"}));
    QCOMPARE(m_rig.groupText(Page::RowCallTransmission, group), QStringLiteral("95%"));

    // The second stream counts once the call streams twice.
    QVERIFY(m_rig.deliver(
        "tx-quality-report",
        {{"id", "71"}, {"network", "eth.0"}, {"stream_id", "2"}, {"net-quality", "90"}}));
    // A report for stream 2 is stored but not shown while the call has one stream, so the text
    // stays "95%".
    QCOMPARE(m_rig.groupText(Page::RowCallTransmission, group), QStringLiteral("95%"));
    QVERIFY(m_rig.deliver("9900-call info", {{"id", "71"},
                                             {"network", "eth.0"},
                                             {"stream_id", "2"},
                                             {"remote_addr", "sip:studio@10.0.1.5"}}));
    QVERIFY(m_rig.deliver("rx-quality-report",
                          {{"id", "71"}, {"network", "eth.0"}, {"net-quality", "97"}}));
    // Once "9900-call info" names stream 2, the stored 90 joins the first stream's 95 as "95% /
    // 90%".
    QCOMPARE(m_rig.groupText(Page::RowCallTransmission, group), QStringLiteral("95% / 90%"));
    QCOMPARE(m_rig.groupText(Page::RowCallReception, group), QStringLiteral("97%"));
    QVERIFY(!m_rig.groupRow(Page::RowCallReception, group)->isHidden());

    // Qualities beyond a percentage are shown at the end of the range.
    QVERIFY(m_rig.deliver("rx-quality-report",
                          {{"id", "71"}, {"network", "eth.0"}, {"net-quality", "250"}}));
    // The quality is clamped to the percentage range: 250 shows as "100%".
    QCOMPARE(m_rig.groupText(Page::RowCallReception, group), QStringLiteral("100%"));
    QVERIFY(m_rig.deliver(
        "tx-quality-report",
        {{"id", "71"}, {"network", "eth.0"}, {"stream_id", "2"}, {"net-quality", "180"}}));
    // The clamp applies to the second stream as well: 180 on stream 2 shows as "100%" after the
    // first stream's "95%".
    QCOMPARE(m_rig.groupText(Page::RowCallTransmission, group), QStringLiteral("95% / 100%"));

    // The device is never asked: the page shows what the model heard.
    QVERIFY(fake().requests().empty());

    // Released: back to the network alone and the latest statistics.
    QVERIFY(m_rig.deliver("1900-call released", {{"id", "71"}, {"network", "eth.0"}}));
    // After the release only the network name remains, without the codec line, and the rows return
    // to the idle set with 253 shown.
    QCOMPARE(m_rig.groupText(Page::RowCallState, group), QStringLiteral("Call released"));
    QCOMPARE(m_rig.groupText(Page::RowCallNetwork, group), networkName(0x100));
    QCOMPARE(m_rig.rowIds().mid(1, 8),
             (QStringList{"246!", "247!", "~248!", "~249", "~250!", "~251!", "~252", "253"}));
}

void TestSettingsConnections::nonIpCallShowsNoQuality()
{
    QVERIFY(m_rig.openConnections());
    // The call is on "isdn.0" with stored quality values on both sides; these must not show for a
    // network that is not IP.
    TComAudioConnection* call = SettingsRig::addCall(TComBaseConnection::AudioCodec1, "isdn.0");
    call->rxReports[0][0] = 80;
    call->txReports[0][0] = 85;
    call->setStatus(TComBaseConnection::ConnectionConnected, TComAudioConnection::CallActive);
    QCOMPARE(m_rig.groupText(Page::RowCallState, Page::Connection1Group),
             QStringLiteral("Call in progress (negociating)"));
    // Unlike liveIpCall's ethernet call, the rows 249 and 250 stay hidden here despite the stored
    // reports, and the statistics row 252 stays hidden too.
    QCOMPARE(m_rig.rowIds().mid(1, 8),
             (QStringList{"246!", "247!", "248!", "~249", "~250!", "~251!", "~252", "~253"}));
}

void TestSettingsConnections::voiceLineLeavesCodec2Alone()
{
    QVERIFY(m_rig.openConnections());
    const QStringList before = m_rig.rowIds();
    // A call on the voice line, given a remote, a report and an in-sync status, must not be shown
    // in either codec group.
    TComAudioConnection* voice =
        SettingsRig::addCall(TComBaseConnection::AudioCoordLine, "mobile.0");
    voice->remoteList = "+441632960123";
    voice->txReports[0][0] = 70;
    voice->setStatus(TComBaseConnection::ConnectionConnected, TComAudioConnection::CallInSync);
    // The statistics signal and a full refresh are both sent by hand, so both paths are checked
    // for leaving the groups untouched.
    page()->audioCallStatisticChanged(voice);
    page()->refresh();

    QCOMPARE(m_rig.rowIds(), before);
    for (int index : {Page::Connection1Group, Page::Connection2Group}) {
        QCOMPARE(m_rig.groupText(Page::RowCallState, index), QStringLiteral("Idle"));
        QCOMPARE(m_rig.groupText(Page::RowCallRemote, index), QString());
    }
}

// ---- Statistics ----

void TestSettingsConnections::statisticsPages_data()
{
    using Rx = TComAudioConnection::RxReport;
    using Tx = TComAudioConnection::TxReport;
    QTest::addColumn<int>("group");
    QTest::addColumn<Tx>("tx0");
    QTest::addColumn<Tx>("tx1");
    QTest::addColumn<Rx>("rx0");
    QTest::addColumn<Rx>("rx1");
    QTest::addColumn<QStringList>("values");

    // The field order can be read from the expected texts: a transmit report is quality, duration,
    // total, lost, average and maximum; a receive report adds discarded, duplicated and reordered
    // after lost, and ends with latency and initial latency. A quality of -1 marks a stream that
    // was never reported.
    const Tx noTx{-1, 0, 0, 0, 0, 0};
    const Rx noRx{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Durations are seconds: 3725 s shows as 01:02:05 and 90061 s as 25:01:01, so hours run past
    // 24. Transmit loss is lost over total (3 / 200 = 1.50%), receive loss is lost over total plus
    // lost (3 / 203 = 1.48%), and the initial latency is added only when it is not zero.
    QTest::newRow("codec 1, one stream")
        << int(Page::Connection1Group) << Tx{95, 3725, 200, 3, 2, 7} << noTx
        << Rx{90, 90061, 200, 3, 1, 2, 4, 5, 9, 60, 80} << noRx
        << QStringList{"01:02:05",
                       "Total: 200, Lost: 3 (1.50%)",
                       "Average: 2 ms, Maximum: 7 ms",
                       "25:01:01",
                       "Total: 200, Lost: 3 (1.48%)\nDiscarded: 1, Duplicated: 2, Reordered: 4",
                       "Average: 5 ms, Maximum: 9 ms",
                       "Latency: 60 ms, Initial: 80 ms"};
    QTest::newRow("codec 2, nothing reported")
        << int(Page::Connection2Group) << noTx << noTx << noRx << noRx
        << QStringList{"00:00:00",
                       "Total: 0, Lost: 0 (0.00%)",
                       "Average: 0 ms, Maximum: 0 ms",
                       "00:00:00",
                       "Total: 0, Lost: 0 (0.00%)\nDiscarded: 0, Duplicated: 0, Reordered: 0",
                       "Average: 0 ms, Maximum: 0 ms",
                       "Latency: 0 ms"};
    // A second transmit stream of quality 0 counts, a receive one does not.
    QTest::newRow("codec 2, second streams of quality 0")
        << int(Page::Connection2Group) << Tx{80, 10, 100, 0, 1, 2} << Tx{0, 12, 50, 5, 3, 4}
        << Rx{80, 10, 0, 4, 0, 0, 0, 1, 2, 40, 0} << Rx{0, 12, 50, 5, 0, 0, 0, 3, 4, 0, 0}
        << QStringList{"00:00:10\n00:00:12",
                       "Total: 100, Lost: 0 (0.00%)\nTotal: 50, Lost: 5 (10.00%)",
                       "Average: 1 ms, Maximum: 2 ms\nAverage: 3 ms, Maximum: 4 ms",
                       "00:00:10",
                       "Total: 0, Lost: 4 (0.00%)\nDiscarded: 0, Duplicated: 0, Reordered: 0",
                       "Average: 1 ms, Maximum: 2 ms",
                       "Latency: 40 ms"};
    // Here the second receive stream has quality 1, so it shows (20 / 300 = 6.67%), while the
    // latency row shows only the first stream's 50 ms and ignores the second's initial 70 ms.
    QTest::newRow("codec 1, two streams each")
        << int(Page::Connection1Group) << Tx{95, 60, 300, 1, 1, 2} << Tx{92, 59, 290, 2, 2, 3}
        << Rx{97, 60, 297, 3, 0, 0, 0, 3, 5, 50, 0} << Rx{1, 59, 280, 20, 2, 1, 0, 4, 6, 55, 70}
        << QStringList{"00:01:00\n00:00:59",
                       "Total: 300, Lost: 1 (0.33%)\nTotal: 290, Lost: 2 (0.69%)",
                       "Average: 1 ms, Maximum: 2 ms\nAverage: 2 ms, Maximum: 3 ms",
                       "00:01:00\n00:00:59",
                       "Total: 297, Lost: 3 (1.00%)\nDiscarded: 0, Duplicated: 0, Reordered: 0\n"
                       "Total: 280, Lost: 20 (6.67%)\nDiscarded: 2, Duplicated: 1, Reordered: 0",
                       "Average: 3 ms, Maximum: 5 ms\nAverage: 4 ms, Maximum: 6 ms",
                       "Latency: 50 ms"};
    // A device that sends nonsense sees it at the end of the display's range.
    QTest::newRow("durations beyond two-digit hours")
        << int(Page::Connection1Group) << Tx{95, 2147483647, 0, 0, 0, 0} << noTx
        << Rx{90, 360000, 0, 0, 0, 0, 0, 0, 0, 0, 0} << noRx
        << QStringList{"99:59:59",
                       "Total: 0, Lost: 0 (0.00%)",
                       "Average: 0 ms, Maximum: 0 ms",
                       "99:59:59",
                       "Total: 0, Lost: 0 (0.00%)\nDiscarded: 0, "
                       "Duplicated: 0, Reordered: 0",
                       "Average: 0 ms, Maximum: 0 ms",
                       "Latency: 0 ms"};
    // A negative duration is shown as 00:00:00; 2147483647 s and 360000 s in the row above both
    // reach the 99:59:59 ceiling.
    QTest::newRow("negative duration")
        << int(Page::Connection1Group) << Tx{50, -5, 0, 0, 0, 0} << noTx << noRx << noRx
        << QStringList{"00:00:00",
                       "Total: 0, Lost: 0 (0.00%)",
                       "Average: 0 ms, Maximum: 0 ms",
                       "00:00:00",
                       "Total: 0, Lost: 0 (0.00%)\nDiscarded: 0, "
                       "Duplicated: 0, Reordered: 0",
                       "Average: 0 ms, Maximum: 0 ms",
                       "Latency: 0 ms"};
}

void TestSettingsConnections::statisticsPages()
{
    using Rx = TComAudioConnection::RxReport;
    using Tx = TComAudioConnection::TxReport;
    QFETCH(int, group);
    QFETCH(Tx, tx0);
    QFETCH(Tx, tx1);
    QFETCH(Rx, rx0);
    QFETCH(Rx, rx1);
    QFETCH(QStringList, values);
    // The stored records are indexed per codec: 0 and 1 hold the first stream of codec 1 and codec
    // 2, and 2 and 3 hold their second streams.
    const std::size_t slot = group == Page::Connection1Group ? 0 : 1;
    page()->txStatistics[slot] = tx0;
    page()->txStatistics[2 + slot] = tx1;
    page()->rxStatistics[slot] = rx0;
    page()->rxStatistics[2 + slot] = rx1;
    // The other codec's records must not show.
    page()->txStatistics[1 - slot] = Tx{99, 99, 99, 99, 99, 99};

    // The records are written before the menu opens, so the statistics page is built from them
    // alone, without asking the device.
    QVERIFY(m_rig.openConnections());
    fake().clearRequests();
    m_rig.tapInView(m_rig.groupRow(Page::RowLatestStatistics, group));
    const int menu =
        group == Page::Connection1Group ? Page::MenuStatistics1 : Page::MenuStatistics2;
    QCOMPARE(m_rig.shownMenu(), menu);
    // The statistics menus hide the refresh button, and each of their seven rows 256 to 262 is
    // shown.
    QVERIFY(!page()->header->refreshVisible());
    QCOMPARE(m_rig.rowIds(), (QStringList{"256!", "257!", "258!", "259!", "260!", "261!", "262!"}));
    QStringList shown;
    // The loop assumes the row ids from RowTxDuration to RowRxBuffer are consecutive and in the
    // order of the expected values.
    for (int id = Page::RowTxDuration; id <= Page::RowRxBuffer; ++id)
        shown << m_rig.valueText(id);
    QCOMPARE(shown, values);
    QVERIFY(fake().requests().empty());

    // Back on the connections, the refresh button and the groups come back.
    page()->back();
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuAudioConnections));
    QVERIFY(page()->header->refreshVisible());
    QVERIFY(fake().requests().empty());
}

void TestSettingsConnections::statisticsFollowReports()
{
    // The call, with id 72, is added and put in sync before the menu is opened, so its first
    // report is stored before anything is shown.
    TComAudioConnection* call = SettingsRig::addCall(TComBaseConnection::AudioCodec2, "eth.0", 72);
    call->setStatus(TComBaseConnection::ConnectionConnected, TComAudioConnection::CallInSync);
    QVERIFY(m_rig.deliver("tx-quality-report", {{"id", "72"},
                                                {"network", "eth.0"},
                                                {"net-quality", "93"},
                                                {"duration", "20"},
                                                {"pkts-total", "400"},
                                                {"pkts-lost", "2"}}));
    QVERIFY(m_rig.openConnections());
    // While the call is live, the statistics row of codec 2 is shown in place of the latest
    // statistics row.
    QVERIFY(!m_rig.groupRow(Page::RowCallStatistics, Page::Connection2Group)->isHidden());
    m_rig.tapInView(m_rig.groupRow(Page::RowCallStatistics, Page::Connection2Group));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuStatistics2));
    // 2 lost of 400 gives 0.50%.
    QCOMPARE(m_rig.valueText(Page::RowTxPackets), QStringLiteral("Total: 400, Lost: 2 (0.50%)"));

    QVERIFY(m_rig.deliver("tx-quality-report", {{"id", "72"},
                                                {"network", "eth.0"},
                                                {"net-quality", "91"},
                                                {"duration", "22"},
                                                {"pkts-total", "440"},
                                                {"pkts-lost", "11"}}));
    // A report arriving while the statistics page is open updates it in place: 22 s and 11 of 440
    // lost (2.50%).
    QCOMPARE(m_rig.valueText(Page::RowTxDuration), QStringLiteral("00:00:22"));
    QCOMPARE(m_rig.valueText(Page::RowTxPackets), QStringLiteral("Total: 440, Lost: 11 (2.50%)"));

    // The call ends; the latest statistics still show its last report.
    QVERIFY(m_rig.deliver("1900-call released", {{"id", "72"}, {"network", "eth.0"}}));
    page()->back();
    // Once back on the connections, codec 2's group reads "Idle" after the release.
    QCOMPARE(m_rig.groupText(Page::RowCallState, Page::Connection2Group), QStringLiteral("Idle"));
    m_rig.tapInView(m_rig.groupRow(Page::RowLatestStatistics, Page::Connection2Group));
    // The latest statistics keep the released call's last report: still 11 of 440 lost.
    QCOMPARE(m_rig.valueText(Page::RowTxPackets), QStringLiteral("Total: 440, Lost: 11 (2.50%)"));
}

// QTEST_MAIN supplies main, and the moc include is needed because the test class with Q_OBJECT is
// declared in this source file.
QTEST_MAIN(TestSettingsConnections)
#include "tst_settingsconnections.moc"
