// The home page against the demo device over loopback: the tiles and the
// pages they ask for, the locks by access level and by the recorder option,
// the F1..F4 captions by docked state and key category, the indicators, the
// Stream 2 tile by codec mode, and what the page passes on to the status
// panel and the status bar.

#include "QSelvaneBars.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneButton.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneNetQuality.h"
#include "QSelvaneSipPanel.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneStreamerPanel.h"
#include "ProcessDeviceRig.h"
#include "TAudioSettings.h"
#include "ToolkitProbes.h"

#include <QLabel>
#include <QtTest>

using Tile = QSelvaneMainPage::Tile;

namespace {

// Reference colours: white for active text, grey 127,127,127 for locked tile captions, and red for
// indicators that are switched on.
const QColor white(Qt::white);
const QColor grey(127, 127, 127);
const QColor red(Qt::red);

// Reads the WindowRole text colour from the widget's palette, which is the role the tests compare
// for tile captions, indicators and F buttons.
QColor textColour(QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// Builds the info message the soft key handler takes when keys change: type config_changeset,
// source hcc, plus one parameter for each pair in values. The keys used are "softkeyN".
RpcParams softkeyChangeSet(const FakeDevice::Values& values)
{
    RpcParams info(RpcParams::InfoVerb);
    info.setValue("info_type", "config_changeset");
    info.setValue("info_source", "hcc");
    for (const auto& pair : values)
        info.setValue(pair.first, pair.second);
    return info;
}

} // namespace

// Each test function builds its own page through buildPage(). init() resets the soft keys and the
// access level first, and cleanup() deletes the host and resets the audio singleton before the
// device rig stops.
class TestMainPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void tiles_data();
    void tiles();
    void accessLevelLocks();
    void recorderTilesByOption_data();
    void recorderTilesByOption();
    void softKeyCaptions_data();
    void softKeyCaptions();
    void talkKeyTwins();
    void dockedChangeAloneChangesNoCaption();
    void indicators();
    void stream2TileByCodecMode_data();
    void stream2TileByCodecMode();
    void microphones();
    void audioLevels();
    void statusGoesToPanelAndBar();

private:
    void buildPage();
    bool initialise(const std::string& options = std::string());
    void setDocked(bool docked);
    bool assignKey(int number, const std::string& value);
    // Each F slot has two buttons, named "click" or "press" followed by "F" and slot+1, e.g.
    // "pressF1" for slot 0. The tests check that only one of the two is shown and enabled at a
    // time.
    QSelvaneButton* twin(const char* kind, int slot) const
    {
        return m_page->findChild<QSelvaneButton*>(QString("%1F%2").arg(kind).arg(slot + 1));
    }

    ProcessDeviceRig m_device;
    // The bar and the page are created as Qt children of this host, so resetting it in cleanup()
    // deletes both.
    std::unique_ptr<Host> m_host;
    QSelvaneStatusBar* m_bar = nullptr;
    QSelvaneMainPage* m_page = nullptr;
    // Every page the main page asks for through pageActivated, in order. Tests compare it to prove
    // that a click asked for the right page, or for none.
    QList<int> m_pages;
};

void TestMainPage::init()
{
    QVERIFY2(m_device.start(), qPrintable(m_device.error()));
    // Every key unassigned, before any page listens.
    FakeDevice::Values none;
    // Blanks softkey1..KeyCount through the same handler a device change set uses, so every test
    // starts with the plain F1..F4 captions.
    for (int i = 1; i <= QSelvaneSoftkeys::KeyCount; ++i)
        none["softkey" + std::to_string(i)] = "";
    QSelvaneSoftkeys::instance()->handleInfo(softkeyChangeSet(none));
    // Tests start at administrator level, so no tile is locked by level unless a test lowers it.
    // cleanup() sets the level back to operator.
    QSelvane::accessLevel = QSelvane::AdministratorLevel;
    m_pages.clear();
}

void TestMainPage::cleanup()
{
    m_host.reset();
    // Resets the shared audio settings so microphone states from one test do not reach the next.
    TAudioSettings::instance()->reset();
    m_device.stop();
    QSelvane::accessLevel = QSelvane::OperatorLevel;
}

void TestMainPage::buildPage()
{
    // The host is 1280x720. The bar takes the top 44 px and the page the remaining 676 below it.
    // The page gets the bar pointer so it can pass status on to it.
    m_host = std::make_unique<Host>(QSize(1280, 720));
    m_bar = new QSelvaneStatusBar(m_host.get());
    m_bar->setGeometry(0, 0, 1280, 44);
    m_page = new QSelvaneMainPage(m_host.get(), m_bar);
    m_page->setGeometry(0, 44, 1280, 676);
    connect(m_page, &QSelvaneMainPage::pageActivated, this,
            [this](QSelvane::Page page) { m_pages << page; });
    // Waits until the window is exposed, so visibility checks and grab() reflect a shown window.
    QVERIFY(m_host->showExposed());
}

bool TestMainPage::initialise(const std::string& options)
{
    // Only a non-empty options string overrides device_opts. The default keeps the demo device's
    // own options, which include the recorder.
    if (!options.empty())
        m_device.fake().setParam("general", "", "device_opts", options);
    return TComDevice::instance()->initialize();
}

void TestMainPage::setDocked(bool docked)
{
    // The docked state is read together with the battery values, so the parameter alone has no
    // effect. readBattery() must run, and the check confirms that docked was picked up.
    m_device.fake().setParam("general", "", "docking_detected", docked ? "yes" : "no");
    QVERIFY(TComDevice::instance()->readBattery());
    QCOMPARE(TComDevice::instance()->docked, docked);
}

bool TestMainPage::assignKey(int number, const std::string& value)
{
    // Sends one key change through the device rig's delivery path and handles it with the soft key
    // singleton. Returns false when the delivery does not arrive.
    return m_device.deliver(
        softkeyChangeSet({{"softkey" + std::to_string(number), value}}),
        [](const RpcParams& p) { QSelvaneSoftkeys::instance()->handleInfo(p); });
}

void TestMainPage::layout()
{
    buildPage();
    QCOMPARE(m_page->statusPanel()->geometry(), QRect(182, 7, 915, 95));
    // The four indicators share one row at y=120 and one size of 150x45. They are outlined only:
    // white text and no window brush.
    const std::pair<const char*, QRect> indicators[] = {
        {"info1Button", QRect(469, 120, 150, 45)},
        {"info2Button", QRect(661, 120, 150, 45)},
        {"contact1Button", QRect(295, 120, 150, 45)},
        {"contact2Button", QRect(835, 120, 150, 45)},
    };
    for (const auto& indicator : indicators) {
        auto* button = m_page->findChild<QSelvaneButton*>(indicator.first);
        QCOMPARE(button->geometry(), indicator.second);
        QCOMPARE(textColour(button), white);
        QCOMPARE(button->palette().brush(QPalette::Window).style(), Qt::NoBrush);
    }
    for (int slot = 0; slot < 4; ++slot) {
        // The four F slots are 230 px apart, starting at x=200, so slot 3 covers 890..1070 at
        // y=586.
        const QRect place(200 + 230 * slot, 586, 180, 64);
        QCOMPARE(twin("click", slot)->geometry(), place);
        QCOMPARE(twin("press", slot)->geometry(), place);
        QVERIFY(twin("click", slot)->isVisible());
        QVERIFY(twin("press", slot)->isHidden());
        // The press twin stays hidden and disabled until a key assignment needs it.
        QVERIFY(!twin("press", slot)->isEnabled());
        QCOMPARE(twin("click", slot)->text(), QString("F%1").arg(slot + 1));
        QCOMPARE(textColour(twin("click", slot)), QColor(0, 204, 255));
        QCOMPARE(m_page->softKeyButton(slot), twin("click", slot));
    }
    // Only slots 0..3 exist, so slot 4 must give a null pointer.
    QVERIFY(!m_page->softKeyButton(4));
    // Before the first login: Voice hidden, Stream 2 shown.
    QVERIFY(m_page->tileButton(QSelvaneMainPage::TileVoice)->isHidden());
    QVERIFY(m_page->tileCaption(QSelvaneMainPage::TileVoice)->isHidden());
    QVERIFY(m_page->tileButton(QSelvaneMainPage::TileStream2)->isVisible());
}

void TestMainPage::tiles_data()
{
    QTest::addColumn<int>("tile");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("page");

    // The top row is at y=220 with tiles 166 px apart from x=145. The bottom row at y=382 reuses
    // the same columns but has nothing under Voice. Settings asks for the network page.
    QTest::newRow("Stream 1") << int(QSelvaneMainPage::TileStream1) << QRect(145, 220, 160, 90)
                              << "Stream 1" << int(QSelvane::PageAoIPCall1);
    QTest::newRow("Voice") << int(QSelvaneMainPage::TileVoice) << QRect(311, 220, 160, 90)
                           << "Voice" << int(QSelvane::PageVoiceCall);
    QTest::newRow("Mixer") << int(QSelvaneMainPage::TileMixer) << QRect(477, 220, 160, 90)
                           << "Mixer" << int(QSelvane::PageMixerInput);
    QTest::newRow("Audio") << int(QSelvaneMainPage::TileAudio) << QRect(643, 220, 160, 90)
                           << "Audio" << int(QSelvane::PageAudio);
    QTest::newRow("Settings") << int(QSelvaneMainPage::TileSettings) << QRect(809, 220, 160, 90)
                              << "Settings" << int(QSelvane::PageNetwork);
    QTest::newRow("Tools") << int(QSelvaneMainPage::TileTools) << QRect(975, 220, 160, 90)
                           << "Tools" << int(QSelvane::PageTools);
    QTest::newRow("Stream 2") << int(QSelvaneMainPage::TileStream2) << QRect(145, 382, 160, 90)
                              << "Stream 2" << int(QSelvane::PageAoIPCall2);
    QTest::newRow("Recorder") << int(QSelvaneMainPage::TileRecorder) << QRect(477, 382, 160, 90)
                              << "Recorder" << int(QSelvane::PageRecording);
    QTest::newRow("Files") << int(QSelvaneMainPage::TileFiles) << QRect(643, 382, 160, 90)
                           << "Files" << int(QSelvane::PageFolder);
    QTest::newRow("Editor") << int(QSelvaneMainPage::TileEditor) << QRect(809, 382, 160, 90)
                            << "Editor" << int(QSelvane::PageEditor);
    QTest::newRow("Status") << int(QSelvaneMainPage::TileStatus) << QRect(975, 382, 160, 90)
                            << "Status" << int(QSelvane::PageStatus);
}

void TestMainPage::tiles()
{
    QFETCH(int, tile);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, page);

    buildPage();
    QVERIFY(initialise()); // the demo device has the recorder
    // Voice is hidden until a login, so it is shown here to check its geometry and its click.
    m_page->setVoiceVisible(true);
    QSelvaneButton* button = m_page->tileButton(Tile(tile));
    QLabel* label = m_page->tileCaption(Tile(tile));
    QCOMPARE(button->geometry(), geometry);
    QVERIFY(!button->icon().isNull());
    // The caption starts 106 px below the tile, has the same width and is 45 px high. For Stream 1
    // that gives 145,326,160,45.
    QCOMPARE(label->geometry(), geometry.translated(0, 106).adjusted(0, 0, 0, 45 - 90));
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->font().pixelSize(), 34);
    QCOMPARE(textColour(label), white);

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_pages, QList<int>{page});
    // Asking is all a tile does: nothing goes to the device.
    QCOMPARE(m_device.fake().count("PARAM") + m_device.fake().count("DO"),
             int(m_device.fake().requests().size()));
}

void TestMainPage::accessLevelLocks()
{
    // The level is set before buildPage(), because the locks are applied when the page is shown.
    QSelvane::accessLevel = QSelvane::OperatorLevel;
    buildPage();
    for (Tile tile : {QSelvaneMainPage::TileMixer, QSelvaneMainPage::TileAudio}) {
        QVERIFY(!m_page->tileButton(tile)->isEnabled());
        QCOMPARE(textColour(m_page->tileCaption(tile)), grey);
        // Clicking a disabled tile asks for no page, which the isEmpty() check after the loop
        // confirms.
        QTest::mouseClick(m_page->tileButton(tile), Qt::LeftButton);
    }
    QVERIFY(m_pages.isEmpty());
    // The others stay open to the operator.
    QVERIFY(m_page->tileButton(QSelvaneMainPage::TileSettings)->isEnabled());

    // A higher level takes effect on the next show, not before.
    QSelvane::accessLevel = QSelvane::ExpertLevel;
    // Raising the global level alone unlocks nothing. The hide()/show() pair below is what makes
    // the page read the level again.
    QVERIFY(!m_page->tileButton(QSelvaneMainPage::TileMixer)->isEnabled());
    m_page->hide();
    m_page->show();
    for (Tile tile : {QSelvaneMainPage::TileMixer, QSelvaneMainPage::TileAudio}) {
        QVERIFY(m_page->tileButton(tile)->isEnabled());
        QCOMPARE(textColour(m_page->tileCaption(tile)), white);
    }
    QTest::mouseClick(m_page->tileButton(QSelvaneMainPage::TileAudio), Qt::LeftButton);
    QCOMPARE(m_pages, QList<int>{QSelvane::PageAudio});

    QSelvane::accessLevel = QSelvane::OperatorLevel;
    m_page->hide();
    m_page->show();
    QVERIFY(!m_page->tileButton(QSelvaneMainPage::TileAudio)->isEnabled());
}

void TestMainPage::recorderTilesByOption_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("enabled");
    // device_opts is a comma-separated list. record_1 or record_2 unlocks the recorder tiles,
    // while record_0 or no record entry keeps them locked.
    QTest::newRow("recorder") << "ip_dcodec,record_1" << true;
    QTest::newRow("two recorders") << "record_2" << true;
    QTest::newRow("no recorder") << "ip_dcodec,mobile_1" << false;
    QTest::newRow("record_0") << "record_0" << false;
}

void TestMainPage::recorderTilesByOption()
{
    QFETCH(QString, options);
    QFETCH(bool, enabled);
    const Tile recorderTiles[] = {QSelvaneMainPage::TileRecorder, QSelvaneMainPage::TileFiles,
                                  QSelvaneMainPage::TileEditor};

    // Before the device is known the tiles are locked.
    buildPage();
    for (Tile tile : recorderTiles) {
        QVERIFY(!m_page->tileButton(tile)->isEnabled());
        QCOMPARE(textColour(m_page->tileCaption(tile)), grey);
    }
    QVERIFY(initialise(options.toStdString()));
    for (Tile tile : recorderTiles) {
        QCOMPARE(m_page->tileButton(tile)->isEnabled(), enabled);
        QCOMPARE(textColour(m_page->tileCaption(tile)), enabled ? white : grey);
        QTest::mouseClick(m_page->tileButton(tile), Qt::LeftButton);
    }
    QCOMPARE(m_pages.size(), enabled ? 3 : 0);

    // Checked again at the next initialisation, and only then.
    m_device.fake().setParam("general", "", "device_opts", enabled ? "ip_dcodec" : "record_1");
    QVERIFY(TComDevice::instance()->readOptions());
    emit TComDevice::instance()->deviceStateChanged(TComDevice::CodecModeChanged);
    QCOMPARE(m_page->tileButton(QSelvaneMainPage::TileFiles)->isEnabled(), enabled);
    QVERIFY(initialise());
    for (Tile tile : recorderTiles)
        QCOMPARE(m_page->tileButton(tile)->isEnabled(), !enabled);
}

void TestMainPage::softKeyCaptions_data()
{
    QTest::addColumn<bool>("docked");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("values"); // applied in order
    // The existing comment holds. In the rows, keys 1..4 land on F1..F4 when undocked and keys
    // 5..8 when docked. Keys outside that range never change a caption, and the last value applied
    // wins.
    QTest::addColumn<int>("slot");           // -1: no F button changes
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("press");

    QTest::newRow("undocked: key 1 on F1")
        << false << 1 << QStringList{"C00F02B03"} << 0 << "Mixer" << false;
    QTest::newRow("undocked: key 4 on F4")
        << false << 4 << QStringList{"C02F02B00"} << 3 << "Info 2" << false;
    // Key 5 belongs to the docked set, so while undocked its caption appears on no F button.
    QTest::newRow("undocked: key 5 not shown")
        << false << 5 << QStringList{"C00F09B03"} << -1 << "" << false;
    QTest::newRow("undocked: key 10 never")
        << false << 10 << QStringList{"C03F0DB01"} << -1 << "" << false;
    QTest::newRow("docked: key 1 not shown")
        << true << 1 << QStringList{"C00F02B03"} << -1 << "" << false;
    QTest::newRow("docked: key 5 on F1")
        << true << 5 << QStringList{"C00F09B03"} << 0 << "Status" << false;
    QTest::newRow("docked: key 8 on F4")
        << true << 8 << QStringList{"C01F01B02"} << 3 << "Contact 1" << false;
    QTest::newRow("docked: key 9 never")
        << true << 9 << QStringList{"C03F09B01"} << -1 << "" << false;
    // Talk assignments use the press twin. The speaker caption differs by docked state: "2/B" when
    // docked, "2" when undocked.
    QTest::newRow("talk to stream: press twin")
        << false << 2 << QStringList{"C03F01B01"} << 1 << "1 Talk Stream1R" << true;
    QTest::newRow("talk to speaker, docked name")
        << true << 5 << QStringList{"C04F01B01"} << 0 << "1 Talk 2/B" << true;
    QTest::newRow("talk to speaker, undocked name")
        << false << 2 << QStringList{"C04F01B01"} << 1 << "1 Talk 2" << true;
    QTest::newRow("talk to output")
        << true << 6 << QStringList{"C05F02B01"} << 1 << "A Talk LINE2" << true;
    // A later empty or garbled value puts the plain F caption back on that slot and returns it to
    // the click twin.
    QTest::newRow("key cleared: F caption")
        << false << 3 << QStringList{"C00F02B03", ""} << 2 << "F3" << false;
    QTest::newRow("garbled value: F caption")
        << true << 7 << QStringList{"C01F02B02", "C0"} << 2 << "F3" << false;
}

void TestMainPage::softKeyCaptions()
{
    QFETCH(bool, docked);
    QFETCH(int, key);
    QFETCH(QStringList, values);
    QFETCH(int, slot);
    QFETCH(QString, caption);
    QFETCH(bool, press);

    setDocked(docked);
    buildPage();
    for (const QString& value : values)
        QVERIFY(assignKey(key, value.toStdString()));

    // Every slot is checked. The changed slot shows the row's caption on the expected twin, and
    // the others keep their F caption on the click twin with the press twin hidden and disabled.
    for (int s = 0; s < 4; ++s) {
        const bool changed = s == slot;
        QSelvaneButton* shown = m_page->softKeyButton(s);
        QCOMPARE(shown, twin(changed && press ? "press" : "click", s));
        QVERIFY(shown->isVisible());
        QVERIFY(shown->isEnabled());
        QSelvaneButton* other = twin(changed && press ? "click" : "press", s);
        QVERIFY(other->isHidden());
        QVERIFY(!other->isEnabled());
        QCOMPARE(shown->text(), changed ? caption : QString("F%1").arg(s + 1));
    }
}

void TestMainPage::talkKeyTwins()
{
    buildPage();
    QVERIFY(assignKey(1, "C03F02B01"));
    QSelvaneButton* press = twin("press", 0);
    QSelvaneButton* click = twin("click", 0);
    QCOMPARE(m_page->softKeyButton(0), press);
    QCOMPARE(press->text(), QString("1 Talk Stream2L"));
    QVERIFY(click->isHidden());

    // Holding the key here talks to nothing: the device's own key does.
    const std::size_t requests = m_device.fake().requests().size();
    QTest::mousePress(press, Qt::LeftButton);
    QTest::mouseRelease(press, Qt::LeftButton);

    // Reassigning a non-talk key moves the slot back to the click twin. The hidden press twin
    // keeps its old caption but stays disabled.
    QVERIFY(assignKey(1, "C00F05B03"));
    QCOMPARE(m_page->softKeyButton(0), click);
    QVERIFY(click->isVisible());
    QCOMPARE(click->text(), QString("Coding"));
    QVERIFY(press->isHidden());
    QVERIFY(!press->isEnabled());
    QCOMPARE(press->text(), QString("1 Talk Stream2L"));
    QTest::mouseClick(click, Qt::LeftButton);
    QCOMPARE(m_device.fake().requests().size(), requests);
    // The "Coding" caption asks for no page when clicked.
    QVERIFY(m_pages.isEmpty());
}

void TestMainPage::dockedChangeAloneChangesNoCaption()
{
    buildPage();
    QVERIFY(assignKey(1, "C00F02B03"));
    // Key 5 is stored while undocked, so it is held but not shown.
    QVERIFY(assignKey(5, "C00F09B03")); // undocked: not shown
    QCOMPARE(m_page->softKeyButton(0)->text(), QString("Mixer"));

    setDocked(true);
    // Docking plus a DeviceInitialized notice does not recompute the captions. F1 keeps "Mixer"
    // even though key 5 now owns that slot.
    emit TComDevice::instance()->deviceStateChanged(TComDevice::DeviceInitialized);
    QCOMPARE(m_page->softKeyButton(0)->text(), QString("Mixer"));

    // The next change to key 5 redraws F1 with its caption. A change to key 1 no longer shows
    // while docked.
    QVERIFY(assignKey(5, "C00F08B03"));
    QCOMPARE(m_page->softKeyButton(0)->text(), QString("Tools"));
    QVERIFY(assignKey(1, "C00F03B03")); // docked: key 1 no longer shows
    QCOMPARE(m_page->softKeyButton(0)->text(), QString("Tools"));
}

void TestMainPage::indicators()
{
    buildPage();
    auto* info1 = m_page->findChild<QSelvaneButton*>("info1Button");
    auto* info2 = m_page->findChild<QSelvaneButton*>("info2Button");
    auto* contact1 = m_page->findChild<QSelvaneButton*>("contact1Button");
    auto* contact2 = m_page->findChild<QSelvaneButton*>("contact2Button");
    // Counts palette changes on info1, to prove that each change gives exactly one update and a
    // no-op call gives none.
    PaletteCounter changes(info1);

    // As the checks show, index 5 lights info1 in red text and red window colour without a fill,
    // while index 0 leaves the palette untouched.
    m_page->setInfoActive(5, true);
    QCOMPARE(textColour(info1), red);
    QCOMPARE(info1->palette().color(QPalette::Window), red);
    QCOMPARE(info1->palette().brush(QPalette::Window).style(), Qt::NoBrush);
    QCOMPARE(textColour(info2), white);
    QCOMPARE(changes.count, 1);
    m_page->setInfoActive(0, true);
    QCOMPARE(changes.count, 1);

    m_page->setInfoActive(1, true);
    m_page->setContactActive(-3, true);
    m_page->setContactActive(1, true);
    for (QSelvaneButton* button : {info2, contact1, contact2})
        QCOMPARE(textColour(button), red);
    // An outline in the indicator colour, nothing filled inside.
    const QImage picture = info2->grab().toImage();
    // On the 150x45 button, pixel 75,1 lies on the top edge and is red, while 20,22 inside it is
    // fully transparent.
    QCOMPARE(picture.pixelColor(75, 1), red);
    QCOMPARE(picture.pixelColor(20, 22).alpha(), 0);

    m_page->setVoiceVisible(true);
    QVERIFY(m_page->tileButton(QSelvaneMainPage::TileVoice)->isVisible());
    QVERIFY(m_page->tileCaption(QSelvaneMainPage::TileVoice)->isVisible());
    // resetView() puts every indicator back to white and hides the Voice tile and its caption
    // again.
    m_page->resetView();
    for (QSelvaneButton* button : {info1, info2, contact1, contact2})
        QCOMPARE(textColour(button), white);
    QVERIFY(m_page->tileButton(QSelvaneMainPage::TileVoice)->isHidden());
    QVERIFY(m_page->tileCaption(QSelvaneMainPage::TileVoice)->isHidden());
}

void TestMainPage::stream2TileByCodecMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("shown");
    QTest::newRow("double codec") << "cmode_double" << true;
    QTest::newRow("single codec") << "cmode_normal" << false;
}

void TestMainPage::stream2TileByCodecMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, shown);

    buildPage();
    m_device.fake().setParam("audio", "", "codec_mode", mode.toStdString());
    QVERIFY(initialise());
    QSelvaneButton* tile = m_page->tileButton(QSelvaneMainPage::TileStream2);
    QCOMPARE(tile->isVisible(), shown);
    QCOMPARE(m_page->tileCaption(QSelvaneMainPage::TileStream2)->isVisible(), shown);

    // Another state leaves the tile; the next channel mode looks again.
    TComDevice::instance()->codecMode = shown ? 0 : 1;
    emit TComDevice::instance()->deviceStateChanged(TComDevice::CodecModeChanged);
    QCOMPARE(tile->isVisible(), shown);
    m_page->setChannelMode(2, 1);
    QCOMPARE(tile->isVisible(), !shown);
    QCOMPARE(m_page->statusPanel()->stream(2)->bars()->channelLayout(), 1);
}

void TestMainPage::microphones()
{
    buildPage();
    // Sends an audio_changeset from source aic and handles it with the audio settings singleton,
    // as a device change would be.
    auto deliverAudio = [this](const FakeDevice::Values& values) {
        return m_device.deliverInfo("audio_changeset", "aic", values, [](const RpcParams& p) {
            TAudioSettings::instance()->handleInfo(p);
        });
    };
    // Each input flag reaches the bar's matching microphone. The gain value in the second delivery
    // does not touch the microphone states.
    QVERIFY(deliverAudio({{"input1", "on"}}));
    QVERIFY(m_bar->micOn(0));
    QVERIFY(!m_bar->micOn(1));
    QVERIFY(deliverAudio({{"input2", "on"}, {"input1_gain", "12"}}));
    QVERIFY(m_bar->micOn(1));
    QVERIFY(deliverAudio({{"input2", "off"}}));
    QVERIFY(!m_bar->micOn(1));

    // A controller that becomes ready shows both inputs as it holds them;
    // other states leave the indicators.
    m_bar->setMicState(0, false);
    m_bar->setMicState(1, true);
    // The controller still holds input1 on and input2 off from the deliveries above. start()
    // applies those values over the states set by hand.
    QVERIFY(TAudioSettings::instance()->start(false));
    QVERIFY(m_bar->micOn(0));
    QVERIFY(!m_bar->micOn(1));
    m_bar->setMicState(0, false);
    // reset() is not a ready state, so microphone 0 stays off as set by hand.
    TAudioSettings::instance()->reset();
    QVERIFY(!m_bar->micOn(0));
}

void TestMainPage::audioLevels()
{
    buildPage();
    // levels[i] = i + 2, so every value shows its index, e.g. index 24 holds 26.
    int levels[ISelvaneAudioLevels::LevelCount];
    for (int i = 0; i < ISelvaneAudioLevels::LevelCount; ++i)
        levels[i] = i + 2;
    m_page->setAudioLevels(levels, ISelvaneAudioLevels::LevelCount, true);
    QSelvaneBarsEx* stream1 = m_page->statusPanel()->stream(1)->bars();
    QSelvaneBarsEx* stream2 = m_page->statusPanel()->stream(2)->bars();
    // Stream 1 takes indices 24,25 for its upper meter and 20,21 for its lower. Stream 2 takes
    // 26,27 and 22,23.
    QCOMPARE(stream1->upper->level1(), levels[24]);
    QCOMPARE(stream1->upper->level2(), levels[25]);
    QCOMPARE(stream1->lower->level1(), levels[20]);
    QCOMPARE(stream1->lower->level2(), levels[21]);
    QCOMPARE(stream2->upper->level1(), levels[26]);
    QCOMPARE(stream2->upper->level2(), levels[27]);
    QCOMPARE(stream2->lower->level1(), levels[22]);
    QCOMPARE(stream2->lower->level2(), levels[23]);

    // No value is a silent meter; a short array and the interface's own
    // setLevels are not read.
    for (int& level : levels)
        level = ISelvaneAudioLevels::NoLevel;
    // A 27-entry array is shorter than LevelCount, since index 27 is read above, and setLevels()
    // is ignored. Stream 1's upper meter therefore still shows 26 afterwards.
    m_page->setAudioLevels(levels, 27, true);
    m_page->setLevels(1, 99, 99, 99, 99, true);
    QCOMPARE(stream1->upper->level1(), 26);
    m_page->setAudioLevels(levels, ISelvaneAudioLevels::LevelCount, true);
    // A full array of NoLevel reads back as 50 on the meter.
    QCOMPARE(stream1->upper->level1(), 50);
}

void TestMainPage::statusGoesToPanelAndBar()
{
    buildPage();
    // Call states for channels 1 and 3 go through the page to the status bar.
    m_page->setCallState(1, ISelvaneStatusPanel::CallIndicationEstablished);
    m_page->setCallState(3, ISelvaneStatusPanel::CallIndicationProgress);
    QCOMPARE(m_bar->callState(1), int(ISelvaneStatusPanel::CallIndicationEstablished));
    QCOMPARE(m_bar->callState(3), int(ISelvaneStatusPanel::CallIndicationProgress));

    // The SIP state, quality and enabled flag for stream 2, account 1 reach that stream's SIP
    // panel in the status panel.
    m_page->setSipAccountState(2, 1, ISelvaneStatusPanel::SipAccountRefused);
    m_page->setSipQuality(2, 1, 35, 70);
    m_page->setSipAccountEnabled(2, 1, true);
    QSelvaneSipPanel* sip = m_page->statusPanel()->stream(2)->sipPanel(1);
    QCOMPARE(sip->accountState(), int(ISelvaneStatusPanel::SipAccountRefused));
    QCOMPARE(sip->txQuality()->quality(), 35);
    QVERIFY(sip->accountEnabled());
    m_page->setChannelMode(1, 2);
    QCOMPARE(m_page->statusPanel()->stream(1)->bars()->channelLayout(), 2);

    // remoteNumber() returns a reference. The page hands back the same empty string object for
    // (2,1) as for (1,0), and setRemoteNumber() with index -1 leaves it empty.
    const QString& number = m_page->remoteNumber(1, 0);
    QVERIFY(number.isEmpty());
    m_page->setRemoteNumber(1, "+4930123", -1);
    QCOMPARE(&m_page->remoteNumber(2, 1), &number);
    QVERIFY(number.isEmpty());

    // Without a status bar (a rig, or the bar gone first) the page goes on.
    QSelvaneMainPage alone(m_host.get(), nullptr);
    alone.setCallState(1, 2);
    alone.setVoiceVisible(true);
    // With no bar, calls that would reach it still return, and the status panel keeps account
    // state 0.
    QCOMPARE(alone.statusPanel()->stream(1)->sipPanel(1)->accountState(), 0);
}

QTEST_MAIN(TestMainPage)
#include "tst_mainpage.moc"
