// The settings page's hooks against the demo device over loopback: which
// shown menu hears of which device event, info, model signal and call report
// (probe menus stand for the menus of the other areas), the "config info"
// handling of the page's Ethernet copy, and the call statistics kept at their
// record indexes.

#include "SettingsRig.h"

#include <QMetaEnum>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QtTest>

class TestSettingsHooks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void notificationRouting_data();
    void notificationRouting();
    void configInfo_data();
    void configInfo();
    void statisticsRecords();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }

    SettingsRig m_rig;
};

void TestSettingsHooks::init()
{
    // QVERIFY2 in init stops the run of the test function when the rig fails to start, and the
    // rig's own error text is shown as the reason.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSettingsHooks::cleanup()
{
    // QtTest calls cleanup after each run of a test function, each data row included, so every row
    // starts from a freshly started rig and not from the last row's menus or log.
    m_rig.stop();
}

void TestSettingsHooks::notificationRouting_data()
{
    // A path of menu indexes handed to openPath. The last index is the number the log names, so
    // the path {1, 243} is logged as 243.
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QString>("kind");  // event, info, audio, status, statistic
    QTest::addColumn<QString>("type");  // event or info type; audio parameter
    QTest::addColumn<QString>("heard"); // what the shown menu is told; empty: nothing

    // Single-element paths are top-level menus. The expected log lines carry these same numbers,
    // for example "notified 6 DefaultNetwork" for the status path {6}.
    const QList<int> network{1}, coding{2}, audio{3}, book{4}, status{6};
    // Both sub-menus sit under menu 1. They differ only in which call reports they hear, as the
    // last rows of this table show.
    const QList<int> connections{1, 243}, statistics{1, 254};
    // The default network event reaches menus 1, 2 and 6. The book menu (4) in the fourth row
    // hears nothing.
    QTest::newRow("default network, network menu") << network << "event"
                                                   << "default_network"
                                                   << "notified 1 DefaultNetwork";
    QTest::newRow("default network, coding menu") << coding << "event"
                                                  << "default_network"
                                                  << "notified 2 DefaultNetwork";
    QTest::newRow("default network, status menu") << status << "event"
                                                  << "default_network"
                                                  << "notified 6 DefaultNetwork";
    QTest::newRow("default network, book menu") << book << "event"
                                                << "default_network"
                                                << "";
    // The secondary network event reaches only the network menu. The coding menu row below expects
    // an empty log.
    QTest::newRow("secondary network, network menu") << network << "event"
                                                     << "secondary_network"
                                                     << "notified 1 SecondaryNetwork";
    QTest::newRow("secondary network, coding menu") << coding << "event"
                                                    << "secondary_network"
                                                    << "";
    QTest::newRow("default codec, network menu") << network << "event"
                                                 << "default_codec"
                                                 << "notified 1 DefaultCodec";
    QTest::newRow("default codec, coding menu") << coding << "event"
                                                << "default_codec"
                                                << "notified 2 DefaultCodec";
    QTest::newRow("default codec, status menu") << status << "event"
                                                << "default_codec"
                                                << "notified 6 DefaultCodec";
    // The codec change event reaches the network menu and not the status menu, although the status
    // menu does hear the default codec event.
    QTest::newRow("codec change, network menu") << network << "event"
                                                << "codec_change"
                                                << "notified 1 CodecChange";
    QTest::newRow("codec change, status menu") << status << "event"
                                               << "codec_change"
                                               << "";
    // An event type that no row routes, such as "rebooting", reaches no shown menu.
    QTest::newRow("other event, network menu") << network << "event"
                                               << "rebooting"
                                               << "";
    // An event sent with an empty type string must be ignored and must not notify the menu.
    QTest::newRow("event without type, network menu") << network << "event"
                                                      << ""
                                                      << "";
    // For the info kind, the type column is the source of the audio_changeset info. Only the
    // "core" source, with the audio menu shown, is passed on.
    QTest::newRow("audio change set from core, audio menu") << audio << "info"
                                                            << "core"
                                                            << "notified 3 AudioChangeset";
    QTest::newRow("audio change set from AES67, audio menu") << audio << "info"
                                                             << "aes67"
                                                             << "";
    QTest::newRow("audio change set from core, network menu") << network << "info"
                                                              << "core"
                                                              << "";
    // The two DRC parameters notify the audio menu. The input gain and the network menu rows
    // expect nothing.
    QTest::newRow("limiter threshold, audio menu") << audio << "audio"
                                                   << "ParamDrcLimThreshold"
                                                   << "notified 3 AudioParameter";
    QTest::newRow("compressor attack, audio menu") << audio << "audio"
                                                   << "ParamDrcAttack"
                                                   << "notified 3 AudioParameter";
    QTest::newRow("input gain, audio menu") << audio << "audio"
                                            << "ParamInput1Gain"
                                            << "";
    QTest::newRow("limiter threshold, network menu") << network << "audio"
                                                     << "ParamDrcLimThreshold"
                                                     << "";
    // A status change reaches the connections menu (243) but not the statistics menu (254). A
    // quality report reaches both. "call 61" is the id the test gives the call below.
    QTest::newRow("call status, audio connections") << connections << "status"
                                                    << ""
                                                    << "notified 243 CallStatus call 61";
    QTest::newRow("call status, statistics") << statistics << "status"
                                             << ""
                                             << "";
    QTest::newRow("quality report, audio connections") << connections << "statistic"
                                                       << ""
                                                       << "notified 243 CallStatistic call 61";
    QTest::newRow("quality report, statistics") << statistics << "statistic"
                                                << ""
                                                << "notified 254 CallStatistic call 61";
    QTest::newRow("quality report, network menu") << network << "statistic"
                                                  << ""
                                                  << "";
}

void TestSettingsHooks::notificationRouting()
{
    QFETCH(QList<int>, shown);
    QFETCH(QString, kind);
    QFETCH(QString, type);
    QFETCH(QString, heard);
    // The menu tree must be installed before openPath can find the paths used above. What the
    // shown menu is told ends up in m_rig.log, which is compared at the end.
    m_rig.installMenuTree();
    QVERIFY(page()->openPath(shown));
    // Opening the path can itself add log entries. Clearing the log here leaves only what the
    // notification causes.
    m_rig.log.clear();
    // The stack count is taken after opening so that the final check can prove the notification
    // added no pages.
    const int pages = page()->pageStack->count();

    if (kind == "event") {
        // The fake device builds the event message, with no extra values, and hands it to the
        // callback. A false return means delivery failed, and the row fails.
        QVERIFY(m_rig.device().deliverEvent(type.toStdString(), {}, [this](const RpcParams& p) {
            page()->processEventMessage(p);
        }));
    } else if (kind == "info") {
        // The info carries drc_state=on. The row's type column becomes the info's source argument,
        // for example "core" or "aes67".
        QVERIFY(m_rig.device().deliverInfo(
            "audio_changeset", type.toStdString(), {{"drc_state", "on"}},
            [this](const RpcParams& p) { page()->processInfoMessage(p); }));
    } else if (kind == "audio") {
        // QMetaEnum looks up the parameter by its key name, so each audio row's type must match a
        // CtlrParam enumerator exactly.
        const auto parameter = TAudioSettings::CtlrParam(
            QMetaEnum::fromType<TAudioSettings::CtlrParam>().keyToValue(qPrintable(type)));
        // The singleton is passed as the sender argument. The page then sees the signal as if the
        // audio settings had emitted it themselves.
        emit TAudioSettings::instance()->controllerParamChanged(TAudioSettings::instance(),
                                                                parameter);
    } else {
        // A local call object with id 61 is enough. The page only receives its address, and the
        // expected log text reads "call 61" back from it.
        TComAudioConnection call(zel::CCom::instance(), 0);
        call.id = 61;
        if (kind == "status")
            page()->audioCallStatusChanged(&call);
        else
            page()->audioCallStatisticChanged(&call);
    }

    // An empty "heard" means the log must stay empty. Otherwise the log must hold that one entry
    // and nothing more.
    QCOMPARE(m_rig.log, heard.isEmpty() ? QStringList{} : QStringList{heard});
    // A notification never opens or builds a menu.
    QCOMPARE(page()->pageStack->count(), pages);
}

void TestSettingsHooks::configInfo_data()
{
    // These paths lead to the status menu {6}, a sub-menu 12 under the network menu {1, 12}, and
    // the network menu itself.
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QString>("copyOpenOn"); // empty: the page's Ethernet copy stays closed
    QTest::addColumn<QString>("network");    // of the event
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QString>("copyOn"); // the copy's interface afterwards

    // The status menu takes any parseable Ethernet interface. The page's copy switches to the
    // event's network even when the copy was closed before.
    QTest::newRow("status menu, second LAN") << QList<int>{6} << ""
                                             << "eth.1"
                                             << "notified 6 EthernetConfig"
                                             << "eth.1";
    // A copy already open on eth.0 is moved to eth.1 by the event.
    QTest::newRow("status menu, copy on another LAN") << QList<int>{6} << "eth.0"
                                                      << "eth.1"
                                                      << "notified 6 EthernetConfig"
                                                      << "eth.1";
    // Interfaces outside the eth family, and eth names without a number, leave the copy's name
    // empty and notify no menu.
    QTest::newRow("status menu, mobile interface") << QList<int>{6} << ""
                                                   << "mobile.0"
                                                   << ""
                                                   << "";
    QTest::newRow("status menu, malformed interface") << QList<int>{6} << ""
                                                      << "eth.x"
                                                      << ""
                                                      << "";
    // Under the LAN menu, an event is heard only when the copy is open on the same interface as
    // the event. A closed copy or another interface is ignored, and the copy keeps eth.0 in the
    // latter case.
    QTest::newRow("LAN menu, copy closed") << QList<int>{1, 12} << ""
                                           << "eth.0"
                                           << ""
                                           << "";
    QTest::newRow("LAN menu, its interface") << QList<int>{1, 12} << "eth.0"
                                             << "eth.0"
                                             << "notified 12 EthernetConfig"
                                             << "eth.0";
    QTest::newRow("LAN menu, another interface") << QList<int>{1, 12} << "eth.0"
                                                 << "eth.1"
                                                 << ""
                                                 << "eth.0";
    // The network menu itself never hears a config info event.
    QTest::newRow("network menu") << QList<int>{1} << ""
                                  << "eth.0"
                                  << ""
                                  << "";
}

void TestSettingsHooks::configInfo()
{
    QFETCH(QList<int>, shown);
    QFETCH(QString, copyOpenOn);
    QFETCH(QString, network);
    QFETCH(QString, heard);
    QFETCH(QString, copyOn);
    m_rig.installMenuTree();
    QVERIFY(page()->openPath(shown));
    // The copy is opened only for rows that name an interface. The other rows test the closed
    // copy.
    if (!copyOpenOn.isEmpty())
        QVERIFY(page()->ethernetController.open(copyOpenOn.toStdString(), 0, false));
    m_rig.log.clear();

    QVERIFY(m_rig.device().deliverEvent(
        "config info",
        {{"network", network.toStdString()}, {"mode", "manual"}, {"local_addr", "10.1.1.7"}},
        [this](const RpcParams& p) { page()->processEventMessage(p); }));

    QCOMPARE(m_rig.log, heard.isEmpty() ? QStringList{} : QStringList{heard});
    // A closed copy that the event did not touch reads back as an empty name, which matches the
    // empty copyOn column.
    QCOMPARE(QString::fromStdString(page()->ethernetController.networkName), copyOn);
    if (!heard.isEmpty())
        QCOMPARE(page()->ethernetController.localAddr, std::string("10.1.1.7"));
}

void TestSettingsHooks::statisticsRecords()
{
    TComDevice* device = TComDevice::instance();
    // The page hears quality reports only through this connection. The reports below go to the
    // device and not to the page.
    connect(device, &TComDevice::audioCallStatisticChanged, page(),
            &QSelvaneSettingsPage::audioCallStatisticChanged);
    // The spy counts every emission, including those for calls that keep no record.
    QSignalSpy statistics(device, &TComDevice::audioCallStatisticChanged);
    // The calls are codec 1 on eth.0 with id 41, codec 2 on eth.0 with id 42, and the coordination
    // line on isdn.0 with id 43. The reports below find their call by these ids.
    SettingsRig::addCall(TComBaseConnection::AudioCodec1, "eth.0", 41);
    SettingsRig::addCall(TComBaseConnection::AudioCodec2, "eth.0", 42);
    SettingsRig::addCall(TComBaseConnection::AudioCoordLine, "isdn.0", 43);
    // The fake device's event goes to TComDevice::handleEvent. The device then emits
    // audioCallStatisticChanged, which the page receives through the connection above.
    const auto deliver = [this, device](const char* type, const FakeDevice::Values& values) {
        return m_rig.device().deliverEvent(
            type, values, [device](const RpcParams& p) { device->handleEvent(p); });
    };
    using Rx = TComAudioConnection::RxReport;
    using Tx = TComAudioConnection::TxReport;
    // A first field of -1 marks a record that no report has filled. The other fields are zero.
    const Rx noRx{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Tx noTx{-1, 0, 0, 0, 0, 0};

    // Codec 2, second stream: record 3.
    QVERIFY(deliver("rx-quality-report", {{"id", "42"},
                                          {"network", "eth.0"},
                                          {"stream_id", "2"},
                                          {"net-quality", "87"},
                                          {"duration", "90061"},
                                          {"pkts-total", "200"},
                                          {"pkts-lost", "3"},
                                          {"pkts-discarded", "1"},
                                          {"pkts-duplicated", "2"},
                                          {"pkts-reorderd", "4"},
                                          {"jtr-avg", "5"},
                                          {"jtr-max", "9"},
                                          {"jb-curr", "60"},
                                          {"jb-mark", "80"}}));
    // The eleven values follow the report's keys in order, from net-quality 87 through jb-mark 80.
    QCOMPARE(page()->rxStatistics[3], (Rx{87, 90061, 200, 3, 1, 2, 4, 5, 9, 60, 80}));
    for (int record : {0, 1, 2})
        QCOMPARE(page()->rxStatistics[record], noRx);

    // Codec 1, first stream: record 0.
    QVERIFY(deliver("tx-quality-report", {{"id", "41"},
                                          {"network", "eth.0"},
                                          {"net-quality", "95"},
                                          {"duration", "30"},
                                          {"pkts-total", "100"},
                                          {"pkts-lost", "1"},
                                          {"jtr-avg", "2"},
                                          {"jtr-max", "7"}}));
    // A report without stream_id for codec 1 fills record 0. The six fields are net-quality,
    // duration, pkts-total, pkts-lost, jtr-avg and jtr-max.
    QCOMPARE(page()->txStatistics[0], (Tx{95, 30, 100, 1, 2, 7}));
    for (int record : {1, 2, 3})
        QCOMPARE(page()->txStatistics[record], noTx);
    // The rx and tx records are kept apart. The tx report leaves the earlier rx record 3 as it
    // was.
    QCOMPARE(page()->rxStatistics[3][0], 87);

    // The voice line keeps no record.
    const auto rxBefore = page()->rxStatistics;
    const auto txBefore = page()->txStatistics;
    const FakeDevice::Values voice{{"id", "43"}, {"network", "isdn.0"}, {"net-quality", "50"}};
    QVERIFY(deliver("rx-quality-report", voice));
    QVERIFY(deliver("tx-quality-report", voice));
    // The four emissions are the two earlier reports plus the two voice-line ones. The signal
    // still fires for the coordination line, but no record changes.
    QCOMPARE(statistics.count(), 4);
    QCOMPARE(page()->rxStatistics, rxBefore);
    QCOMPARE(page()->txStatistics, txBefore);

    // The records outlive the calls.
    device->removeAllConnections();
    QCOMPARE(page()->rxStatistics[3][0], 87);
    QCOMPARE(page()->txStatistics[0][0], 95);
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSettingsHooks)
#include "tst_settingshooks.moc"
