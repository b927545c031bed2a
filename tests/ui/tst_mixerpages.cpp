// The routing grids of the mixer (the streams page and the line/USB and
// AES67 output pages) against the fake device, in the page rig: which
// nodes the device's equipment opens, the words a click sends, the send
// levels, the navigation, and that what the model reports is shown without
// being sent back.

#include "DemoDevice.h"
#include "MixerProbes.h"
#include "QSelvaneAudioChannels.h"
#include "QSelvaneBars.h"
#include "QSelvaneMatrixLabel.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMatrixScrollArea.h"
#include "QSelvaneMatrixScrollBar.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerOutput1Page.h"
#include "QSelvaneMixerOutput2Page.h"
#include "TMatrixSettings.h"
#include "ToolkitProbes.h"

#include <QScrollArea>
#include <QtTest>

#include <algorithm>

using namespace MixerProbes;

namespace {

// Builds the inclusive run of input indices from first to last, so span(14, 17) gives 14, 15, 16
// and 17; with first above last the list comes back empty.
QList<int> span(int first, int last)
{
    QList<int> inputs;
    for (int in = first; in <= last; ++in)
        inputs << in;
    return inputs;
}

// Scrolls the node into view and clicks it, as the operator does.
void click(QSelvaneMatrixNode* node)
{
    // Walks up the parents to the nearest QScrollArea and scrolls only that one, with zero
    // margins, so the node is on screen before the click reaches it.
    for (QWidget* up = node->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(node, 0, 0);
            break;
        }
    QTest::mouseClick(node, Qt::LeftButton);
}

// Flattens every write the fake device recorded into "key=value" strings, in the order they
// arrived, so a data row's expected list is compared word by word and order counts; no writes
// gives an empty list.
QStringList sentTexts(const FakeDevice& device)
{
    QStringList texts;
    for (const Values& values : writes(device))
        for (const auto& [key, value] : values)
            texts << QString::fromStdString(key + "=" + value);
    return texts;
}

} // namespace

// Each test function and each data row runs against a freshly started rig, because init and
// cleanup wrap every row.
class TestMixerPages : public QObject
{
    Q_OBJECT

private slots:
    // Registers QSelvane::Page so that the QSignalSpy in navigation can record pageActivated and
    // read its argument back with value<QSelvane::Page>().
    void initTestCase();
    // Runs before every row: it starts the rig and loads an empty matrix into the fake device, so
    // no route from an earlier row is left and only a row's own preset is routed.
    void init();
    // Stops the rig after every row, so pages created on its host do not carry over.
    void cleanup();

    void enableRules_data();
    void enableRules();
    void clickSendsWords_data();
    void clickSendsWords();
    void sendLevelsReachTheBars();
    void navigation_data();
    void navigation();
    void modelChangesAreShownNotSentBack();
    void dragMovesByWholeCells();
    void demoDeviceRoutesAreShown();

private:
    // Restarted in init and stopped in cleanup, so its device, host and pages belong to one row
    // only.
    PageRig m_rig;
};

void TestMixerPages::initTestCase()
{
    qRegisterMetaType<QSelvane::Page>();
}

void TestMixerPages::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    load(m_rig.device(), emptyMatrix());
}

void TestMixerPages::cleanup()
{
    m_rig.stop();
}

// Each row gives the equipment and, for each grid, the inputs whose nodes must be enabled; an
// input that is not listed must come out disabled.
void TestMixerPages::enableRules_data()
{
    QTest::addColumn<bool>("docked");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QList<int>>("streams"); // page 6, every output
    QTest::addColumn<QList<int>>("lines");   // page 7, LINE 1 and LINE 2
    QTest::addColumn<QList<int>>("usb");     // page 7, USB L and USB R
    QTest::addColumn<QList<int>>("aes67");   // page 8, every output
    // True only in the docked rows whose options include "ravenna"; every undocked row keeps the
    // AES67 button disabled, even with the option.
    QTest::addColumn<bool>("aes67Navigation");

    // What a device offers without its docking station: MIC 1, MIC 2, USB,
    // the streams and the voice call (and the player with the recorder).
    const QList<int> builtIn = span(0, 1) + span(19, 23);
    // Enabled page 8 inputs for rows without the recorder: 0 to 5, 14, 15 and 19 to 28, eighteen
    // in all; every row expects these, whether docked or not.
    const QList<int> page8 = span(0, 5) + span(14, 15) + span(19, 28);
    QTest::newRow("undocked") << false << "" << builtIn + span(14, 15) << QList<int>()
                              << span(0, 1) + span(19, 28) << page8 << false;
    // The recorder option adds inputs 16 and 17 to every list of the row.
    QTest::newRow("undocked, recorder")
        << false << "record_1" << builtIn + span(14, 17) << QList<int>()
        << span(0, 1) + span(16, 17) + span(19, 28) << page8 + span(16, 17) << false;
    // Undocked, adding "ravenna" changes nothing: every list matches the recorder row above.
    QTest::newRow("undocked, AES67, recorder")
        << false << "ravenna,record_1" << builtIn + span(14, 17) << QList<int>()
        << span(0, 1) + span(16, 17) + span(19, 28) << page8 + span(16, 17) << false;
    // Docked without options, the line and USB nodes follow the same eighteen inputs as page 8,
    // and the streams page gains inputs 2 to 5.
    QTest::newRow("docked") << true << "" << span(0, 5) + span(14, 15) + span(19, 23) << page8
                            << page8 << page8 << false;
    QTest::newRow("docked, recorder")
        << true << "record_1" << span(0, 5) + span(14, 17) + span(19, 23) << page8 + span(16, 17)
        << page8 + span(16, 17) << page8 + span(16, 17) << false;
    // Docked with the AES67 option, inputs 6 to 13 join the streams and line/USB grids, but page 8
    // stays on its eighteen inputs.
    QTest::newRow("docked, AES67")
        << true << "ravenna" << span(0, 15) + span(19, 23) << span(0, 15) + span(19, 28)
        << span(0, 15) + span(19, 28) << page8 << true;
    QTest::newRow("docked, AES67, recorder")
        << true << "ravenna,record_1" << span(0, 17) + span(19, 23) << span(0, 17) + span(19, 28)
        << span(0, 17) + span(19, 28) << page8 + span(16, 17) << true;
}

void TestMixerPages::enableRules()
{
    QFETCH(bool, docked);
    QFETCH(QString, options);
    QFETCH(QList<int>, streams);
    QFETCH(QList<int>, lines);
    QFETCH(QList<int>, usb);
    QFETCH(QList<int>, aes67);
    QFETCH(bool, aes67Navigation);

    // The equipment is set before the pages are built, and the device start below is where the
    // pages are expected to apply it.
    PageRig::setDeviceEquipment(m_rig.device(), docked, options.toStdString());
    auto* page6 = new QSelvaneMixerInputPage(m_rig.host());
    auto* page7 = new QSelvaneMixerOutput1Page(m_rig.host());
    auto* page8 = new QSelvaneMixerOutput2Page(m_rig.host());
    // Page 7 is never passed to show, so it gets a fixed 1280 by 720 frame of its own.
    page7->setGeometry(0, 0, 1280, 720);
    QVERIFY(m_rig.show(page6));
    // Every page is first put into its starting state, so whatever the start enables has to come
    // from the equipment.
    page6->resetView();
    page7->resetView();
    page8->resetView();
    QVERIFY(m_rig.initializeDevice());
    QVERIFY(m_rig.startMatrix());
    QVERIFY(m_rig.startAudio());

    // Mismatches are collected rather than failing at the first one, so a single run names every
    // wrong widget; a null widget is reported as missing, never dereferenced.
    QStringList wrong;
    const auto check = [&wrong](const QWidget* widget, bool expected, const QString& what) {
        if (!widget)
            wrong << what + " missing";
        else if (widget->isEnabled() != expected)
            wrong << what + (expected ? " disabled" : " enabled");
    };
    // A column's caption follows its left input. Outputs 1 and 3 take the column's right input,
    // while outputs 0, 2 and 4 take the left one.
    for (const QSelvane::InputColumnDef& column : QSelvane::inputColumns()) {
        check(page6->columnLabel(column.left), streams.contains(column.left),
              QStringLiteral("page 6 caption %1").arg(column.left));
        for (int o = 0; o < 5; ++o) {
            const int in = (o == 1 || o == 3) ? column.right : column.left;
            check(page6->node(in, o), streams.contains(in),
                  QStringLiteral("page 6 node %1/%2").arg(in).arg(o));
        }
    }
    // Outputs 12 and 13 are checked against the lines list and 22 and 23 against the usb list,
    // because o < 22 picks the list.
    for (const QSelvane::MatrixRowDef& row : QSelvane::output1Rows())
        for (int o : {12, 13, 22, 23})
            check(page7->node(row.input, o), (o < 22 ? lines : usb).contains(row.input),
                  QStringLiteral("page 7 node %1/%2").arg(row.input).arg(o));
    // Outputs 14 to 21, the eight AES67 outputs, are all checked against the same list.
    for (const QSelvane::MatrixRowDef& row : QSelvane::output2Rows())
        for (int o = 14; o <= 21; ++o)
            check(page8->node(row.input, o), aes67.contains(row.input),
                  QStringLiteral("page 8 node %1/%2").arg(row.input).arg(o));
    // The player's captions follow the recorder on both output pages.
    const bool recorder = options.contains("record_1");
    // Page 7 is checked on the Player L caption and page 8 on the Player R caption; both are
    // enabled only when "record_1" is among the options.
    check(page7->rowLabel(16), recorder, "page 7 Player L caption");
    check(page8->rowLabel(17), recorder, "page 8 Player R caption");
    // Index 3 of the navigation row is the AES67 button on both pages.
    check(buttonAt(page6, navPoint(514, 3)), aes67Navigation, "page 6 AES67 button");
    check(buttonAt(page7, navPoint(514, 3)), aes67Navigation, "page 7 AES67 button");
    // One failure lists every mismatch, joined with commas.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));

    // The next login starts over: the optional sources grey again.
    page6->resetView();
    // Only pages 6 and 7 are reset here. Page 7's node(0, 22) must turn disabled, although every
    // row above expects input 0 enabled on USB after the start.
    page7->resetView();
    QCOMPARE(page6->node(2, 0)->isEnabled(), false);
    QCOMPARE(page6->node(0, 0)->isEnabled(), true);
    QCOMPARE(page7->node(0, 22)->isEnabled(), false);
    QCOMPARE(buttonAt(page6, navPoint(514, 3))->isEnabled(), false);
}

// The preset is written into the device before the page opens, and "on" is the state the model
// must hold for the node after the click.
void TestMixerPages::clickSendsWords_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("preset"); // key=value the device holds before
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("on");

    // On page 6 the key is matrix_in followed by the input index plus one, so input 0 gives
    // matrix_in1 and input 21 gives matrix_in22.
    QTest::newRow("streams: MIC 1 to stream 1 L")
        << 6 << 0 << 0 << "" << QStringList{"matrix_in1=0060,in1"} << true;
    QTest::newRow("streams: stream 1 Rx R to stream 2 R")
        << 6 << 21 << 3 << "" << QStringList{"matrix_in22=0220,in22"} << true;
    QTest::newRow("streams: MIC 1 to voice, one input")
        << 6 << 0 << 4 << "" << QStringList{"matrix_in1=0420,in1"} << true;
    // On output 4 one click on the Player, USB or stream 2 Rx sends two words, one for each side's
    // input, while MIC 1 sends a single word.
    QTest::newRow("streams: Player to voice, both sides")
        << 6 << 16 << 4 << "" << QStringList{"matrix_in17=0420,in17", "matrix_in18=0420,in18"}
        << true;
    QTest::newRow("streams: USB to voice, both sides")
        << 6 << 14 << 4 << "" << QStringList{"matrix_in15=0420,in15", "matrix_in16=0420,in16"}
        << true;
    QTest::newRow("streams: stream 2 Rx to voice, both sides")
        << 6 << 22 << 4 << "" << QStringList{"matrix_in23=0420,in23", "matrix_in24=0420,in24"}
        << true;
    QTest::newRow("streams: routed node switched off")
        << 6 << 1 << 2 << "matrix_in2=0120,in2" << QStringList{"matrix_in2=0020,in2"} << false;
    QTest::newRow("streams: stream 1 Rx on its own send asks for off")
        << 6 << 20 << 0 << "matrix_in21=0060,in21" << QStringList{"matrix_in21=0020,in21"} << false;
    // A node already off on that send produces no word at all, and the model keeps it off.
    QTest::newRow("streams: voice Rx on the voice send, already off")
        << 6 << 19 << 4 << "" << QStringList() << false;
    // On pages 7 and 8 the key is matrix_ou followed by the output index plus one, so output 12
    // gives matrix_ou13; the word covers the whole output, not only the clicked input.
    QTest::newRow("line/usb: MIC 1 to LINE 1")
        << 7 << 0 << 12 << "" << QStringList{"matrix_ou13=00000001"} << true;
    QTest::newRow("line/usb: stream 1 Tx R to USB R")
        << 7 << 25 << 23 << "" << QStringList{"matrix_ou24=02000000"} << true;
    QTest::newRow("line/usb: AES67 TB8 to LINE 2, last row")
        << 7 << 13 << 13 << "" << QStringList{"matrix_ou14=00002000"} << true;
    QTest::newRow("line/usb: USB L back to USB L asks for off")
        << 7 << 14 << 22 << "matrix_ou23=00004001" << QStringList{"matrix_ou23=00000001"} << false;
    QTest::newRow("aes67: MIC 2 to AES67 8")
        << 8 << 1 << 21 << "" << QStringList{"matrix_ou22=00000002"} << true;
    QTest::newRow("aes67: voice Rx off AES67 1")
        << 8 << 19 << 14 << "matrix_ou15=00080000" << QStringList{"matrix_ou15=00000000"} << false;
}

void TestMixerPages::clickSendsWords()
{
    QFETCH(int, page);
    QFETCH(int, input);
    QFETCH(int, output);
    QFETCH(QString, preset);
    QFETCH(QStringList, sent);
    QFETCH(bool, on);

    // The preset is split at '=' into key and value, so the value may hold commas but no further
    // '='.
    if (!preset.isEmpty()) {
        const QStringList pair = preset.split('=');
        m_rig.device().setParam("audio", "", pair[0].toStdString(), pair[1].toStdString());
    }
    QSelvaneMatrixNode* node = nullptr;
    // All three branches open their page docked with "ravenna,record_1", the widest equipment in
    // enableRules, so every node in the data is enabled.
    if (page == 6) {
        auto* shown = openPage(m_rig, new QSelvaneMixerInputPage(m_rig.host()), true,
                               "ravenna,record_1");
        QVERIFY(shown);
        node = shown->node(input, output);
    } else if (page == 7) {
        auto* shown = openPage(m_rig, new QSelvaneMixerOutput1Page(m_rig.host()), true,
                               "ravenna,record_1");
        QVERIFY(shown);
        node = shown->node(input, output);
    } else {
        auto* shown = openPage(m_rig, new QSelvaneMixerOutput2Page(m_rig.host()), true,
                               "ravenna,record_1");
        QVERIFY(shown);
        node = shown->node(input, output);
    }
    QVERIFY(node);
    QVERIFY(node->isEnabled());
    // A preset route is shown (where the node can show one).
    QCOMPARE(node->isChecked(), node->isCheckable() && !preset.isEmpty());

    click(node);
    QCOMPARE(sentTexts(m_rig.device()), sent);
    // The model singleton must agree with the node after the click, not only the words sent.
    const TMatrixSettings* matrix = TMatrixSettings::instance();
    QCOMPARE(matrix->node(QSelvane::Inputs(input), QSelvane::Outputs(output)).on, on);
    QCOMPARE(node->isChecked(), on);
}

void TestMixerPages::sendLevelsReachTheBars()
{
    // Opened docked with no options; the page is expected to hold exactly three send meters.
    auto* page = openPage(m_rig, new QSelvaneMixerInputPage(m_rig.host()), true, "");
    QVERIFY(page);
    QList<QSelvaneBars*> bars = page->findChildren<QSelvaneBars*>();
    QCOMPARE(bars.size(), 3);
    // findChildren gives no order on screen, so the bars are sorted from top to bottom to make
    // bars[0] to bars[2] stable.
    std::sort(bars.begin(), bars.end(),
              [](QSelvaneBars* a, QSelvaneBars* b) { return a->y() < b->y(); });
    // Until the device reports levels, the meters show none.
    for (QSelvaneBars* each : bars)
        QCOMPARE(each->level1(), 50);

    // Connects the page to the level reports before any are sent.
    m_rig.feedLevels(page);
    // Only the ou1 to ou5 values reach the bars: the top bar pairs ou1 and ou2, the middle one ou3
    // and ou4, and the bottom one shows ou5 alone, as a mono bar.
    QVERIFY(m_rig.sendLevels({{"in1", "1"},
                                  {"in21", "2"},
                                  {"ou1", "5"},
                                  {"ou2", "7"},
                                  {"ou3", "12"},
                                  {"ou4", "14"},
                                  {"ou5", "20"}}));
    // Level reports arrive asynchronously, so the first check retries and the rest are read once
    // after it.
    QTRY_COMPARE(bars[0]->level1(), 5);
    QCOMPARE(bars[0]->level2(), 7);
    QCOMPARE(bars[1]->level1(), 12);
    QCOMPARE(bars[1]->level2(), 14);
    QCOMPARE(bars[2]->level1(), 20);
    QVERIFY(bars[0]->stereo());
    QVERIFY(!bars[2]->stereo());

    // A send the device stops reporting empties its bar.
    QVERIFY(m_rig.sendLevels({{"ou1", "5"}, {"ou2", "7"}}));
    // The second report carries only ou1 and ou2, so the middle and bottom bars drop back to 50
    // while the top bar keeps its values.
    QTRY_COMPARE(bars[1]->level1(), 50);
    QCOMPARE(bars[2]->level1(), 50);
}

// On page 6 button 1 leads to the page itself, on page 7 button 2 does, and on page 8 button 3
// does; all of these give no request.
void TestMixerPages::navigation_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("button"); // navigation row index, 4 = home
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("headphoneMixer");
    QTest::addColumn<int>("target"); // -1: no request

    // The headphones button asks for page 9 in selection mode and page 10 when the headphone mixer
    // option is set.
    QTest::newRow("streams: headphones, selection mode") << 6 << 0 << "ravenna" << false << 9;
    QTest::newRow("streams: headphones, mixer mode") << 6 << 0 << "ravenna" << true << 10;
    QTest::newRow("streams: itself") << 6 << 1 << "ravenna" << false << -1;
    QTest::newRow("streams: line/usb") << 6 << 2 << "ravenna" << false << 7;
    QTest::newRow("streams: aes67") << 6 << 3 << "ravenna" << false << 8;
    // Without "ravenna" the AES67 button requests nothing.
    QTest::newRow("streams: aes67 without module") << 6 << 3 << "" << false << -1;
    QTest::newRow("streams: home") << 6 << 4 << "" << false << 1;
    QTest::newRow("line/usb: headphones, mixer mode") << 7 << 0 << "ravenna" << true << 10;
    QTest::newRow("line/usb: streams") << 7 << 1 << "ravenna" << false << 6;
    QTest::newRow("line/usb: itself") << 7 << 2 << "ravenna" << false << -1;
    QTest::newRow("line/usb: aes67") << 7 << 3 << "ravenna" << false << 8;
    QTest::newRow("line/usb: aes67 without module") << 7 << 3 << "" << false << -1;
    QTest::newRow("line/usb: home") << 7 << 4 << "" << false << 1;
    QTest::newRow("aes67: headphones, selection mode") << 8 << 0 << "ravenna" << false << 9;
    QTest::newRow("aes67: streams") << 8 << 1 << "ravenna" << false << 6;
    QTest::newRow("aes67: line/usb") << 8 << 2 << "ravenna" << false << 7;
    QTest::newRow("aes67: itself") << 8 << 3 << "ravenna" << false << -1;
    QTest::newRow("aes67: home") << 8 << 4 << "ravenna" << false << 1;
}

void TestMixerPages::navigation()
{
    QFETCH(int, page);
    QFETCH(int, button);
    QFETCH(QString, options);
    QFETCH(bool, headphoneMixer);
    QFETCH(int, target);

    // This matrix_opt value, written before the page opens, turns the headphone mode to mixer.
    if (headphoneMixer)
        m_rig.device().setParam("audio", "", "matrix_opt", "00000001");
    QSelvaneMixerBasePage* shown = nullptr;
    if (page == 6)
        shown = openPage(m_rig, new QSelvaneMixerInputPage(m_rig.host()), true,
                         options.toStdString());
    else if (page == 7)
        shown = openPage(m_rig, new QSelvaneMixerOutput1Page(m_rig.host()), true,
                         options.toStdString());
    else
        shown = openPage(m_rig, new QSelvaneMixerOutput2Page(m_rig.host()), true,
                         options.toStdString());
    QVERIFY(shown);
    // The spy is attached before the click, so exactly one request can be counted.
    QSignalSpy requests(shown, &QSelvaneMixerBasePage::pageActivated);
    QSelvaneButton* pressed =
        buttonAt(shown, button == 4 ? QPoint(1214, 593) : navPoint(514, button));
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    if (target < 0) {
        QCOMPARE(requests.count(), 0);
        return;
    }
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.first().first().value<QSelvane::Page>(), QSelvane::Page(target));
    // Moving between pages sends nothing to the device.
    QVERIFY(writes(m_rig.device()).empty());
}

void TestMixerPages::modelChangesAreShownNotSentBack()
{
    PageRig::setDeviceEquipment(m_rig.device(), true, "ravenna,record_1");
    auto* page6 = new QSelvaneMixerInputPage(m_rig.host());
    auto* page7 = new QSelvaneMixerOutput1Page(m_rig.host());
    auto* page8 = new QSelvaneMixerOutput2Page(m_rig.host());
    QVERIFY(openPage(m_rig, page6, true, "ravenna,record_1"));
    page7->resetView();
    // Emitted directly on the device singleton, outside the rig's start sequence.
    emit TComDevice::instance()->deviceStateChanged(TComDevice::DeviceInitialized);

    // The device routes MIC 1 to both stream 1 sides and stream 2 left,
    // MIC 1 and 2 to LINE 1, stream 1 Rx L to AES67 2, and changes outputs
    // that no grid shows (the headphones, the recorder).
    QVERIFY(m_rig.sendAudioChangeset({{"matrix_in1", "00E0,in1"},
                                          {"matrix_in2", "0120,in2"},
                                          {"matrix_ou13", "00000003"},
                                          {"matrix_ou16", "00100000"},
                                          {"matrix_ba1", "0016"},
                                          {"matrix_rec1", "00080000"}}));
    // The changeset is applied asynchronously; once the first node shows it, the rest are checked
    // directly.
    QTRY_VERIFY(page6->node(0, 0)->isChecked());
    QVERIFY(page6->node(0, 1)->isChecked());
    QVERIFY(!page6->node(0, 2)->isChecked());
    QVERIFY(page6->node(1, 2)->isChecked());
    QVERIFY(page7->node(0, 12)->isChecked());
    QVERIFY(page7->node(1, 12)->isChecked());
    QVERIFY(!page7->node(0, 13)->isChecked());
    QVERIFY(page8->node(20, 15)->isChecked());
    QVERIFY(!page8->node(20, 14)->isChecked());
    // On failure the message shows the writes that were sent.
    QVERIFY2(writes(m_rig.device()).empty(), qPrintable(describe(writes(m_rig.device()))));

    // And back off, still without a word.
    QVERIFY(
        m_rig.sendAudioChangeset({{"matrix_in1", "0020,in1"}, {"matrix_ou13", "00000000"}}));
    // Turning routes off through the model also sends nothing back.
    QTRY_VERIFY(!page6->node(0, 0)->isChecked());
    QVERIFY(!page7->node(1, 12)->isChecked());
    QVERIFY(writes(m_rig.device()).empty());

    // A reset model (the connection dropped) leaves the grids as they were
    // until the next start fills them.
    TMatrixSettings::instance()->reset();
    // After the model reset the nodes keep their checked state.
    QVERIFY(page6->node(1, 2)->isChecked());
    QVERIFY(page8->node(20, 15)->isChecked());
}

void TestMixerPages::dragMovesByWholeCells()
{
    auto* page6 = openPage(m_rig, new QSelvaneMixerInputPage(m_rig.host()), true, "");
    QVERIFY(page6);
    auto* area = page6->findChild<QSelvaneMatrixScrollArea*>();
    QVERIFY(area);
    // The grid is 19 columns of 104 pixels in a view of 936: nine visible.
    QCOMPARE(area->scrollBar()->maximum(), 19 * 104 - 936);

    // A finger on the column captions; the grid moves under it, so each
    // event is placed where the finger is on the area.
    QWidget* caption = page6->columnLabel(4);
    // Every event is mapped from area coordinates into the caption again, because the caption
    // moves with the grid.
    const auto finger = [&](QEvent::Type type, int x) {
        sendMouse(caption, type, caption->mapFrom(area, QPoint(x, 85)));
    };
    finger(QEvent::MouseButtonPress, 500);
    // The first move at the press point sets where the drag starts.
    finger(QEvent::MouseMove, 500);
    finger(QEvent::MouseMove, 350); // 150 pixels left: one column
    QCOMPARE(area->scrollBar()->value(), 104);
    finger(QEvent::MouseMove, 330); // less than a column: nothing
    QCOMPARE(area->scrollBar()->value(), 104);
    finger(QEvent::MouseMove, 80); // 270 pixels at once: still one column
    // 270 pixels would cover two columns, yet the value rises by 104 only, so each move advances
    // by at most one cell.
    QCOMPARE(area->scrollBar()->value(), 208);
    finger(QEvent::MouseButtonRelease, 80);

    // Shown outside the rig, so the check waits for the layout to settle.
    auto* page7 = new QSelvaneMixerOutput1Page(m_rig.host());
    page7->setGeometry(0, 0, 1280, 720);
    page7->show();
    QSelvaneMatrixScrollArea* rows = page7->matrixArea();
    // 28 rows of 74 pixels make 2072, less the 444-pixel view: a maximum of 1628.
    QTRY_COMPARE(rows->scrollBar()->maximum(), 28 * 74 - 444);
    QWidget* mic2 = page7->rowLabel(1);
    const auto rowFinger = [&](QEvent::Type type, int y) {
        sendMouse(mic2, type, mic2->mapFrom(rows, QPoint(50, y)));
    };
    rowFinger(QEvent::MouseButtonPress, 110);
    rowFinger(QEvent::MouseMove, 110);
    rowFinger(QEvent::MouseMove, 20); // 90 pixels up: one row
    // 90 pixels is more than one row of 74 but less than two, so the grid moves by one row.
    QCOMPARE(rows->scrollBar()->value(), 74);
    rowFinger(QEvent::MouseButtonRelease, 20);
}

void TestMixerPages::demoDeviceRoutesAreShown()
{
    // The demo device's matrix replaces the empty one that init loaded.
    loadDemoDevice(m_rig.device());
    PageRig::setDeviceEquipment(m_rig.device(), true, "ravenna,record_1");
    auto* page6 = new QSelvaneMixerInputPage(m_rig.host());
    auto* page7 = new QSelvaneMixerOutput1Page(m_rig.host());
    auto* page8 = new QSelvaneMixerOutput2Page(m_rig.host());
    page7->resetView();
    page8->resetView();
    QVERIFY(openPage(m_rig, page6, true, "ravenna,record_1"));
    m_rig.device().clearRequests();

    // Loading sends nothing back, however many nodes it sets.
    QVERIFY(writes(m_rig.device()).empty());
    // MIC 1 is routed to all five outputs of page 6.
    for (int o = 0; o < 5; ++o)
        QVERIFY(page6->node(0, o)->isChecked());
    QVERIFY(page6->node(16, 4)->isChecked());
    QVERIFY(page6->node(14, 2)->isChecked());
    QVERIFY(page7->node(20, 12)->isChecked());
    QVERIFY(page7->node(19, 13)->isChecked());
    QVERIFY(page7->node(1, 23)->isChecked());
    QVERIFY(page8->node(24, 16)->isChecked());
    QVERIFY(!page8->node(24, 17)->isChecked());

    // The demo device keeps what the page writes.
    click(page7->node(2, 12));
    // The demo device stores the word the click sent, so reading the parameter back returns the
    // new value.
    QCOMPARE(m_rig.device().param("audio", "", "matrix_ou13"), std::string("00180004"));
}

// Creates the application object and runs every private slot in order, each data row separately.
QTEST_MAIN(TestMixerPages)
#include "tst_mixerpages.moc"
