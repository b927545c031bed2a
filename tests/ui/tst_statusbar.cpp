// The status bar and its network and upload indicators: call-state colours,
// the battery, the microphones, and the network indicators following their
// own controllers through the fake device.

#include "ImageProbes.h"
#include "ProcessDeviceRig.h"
#include "QSelvaneBattery.h"
#include "QSelvaneButton.h"
#include "QSelvaneSigQuality.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneStatusFtp.h"
#include "QSelvaneStatusNet.h"
#include "TComNetworkController.h"
#include "ToolkitProbes.h"

#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using ImageProbes::iconShows;

namespace {

const QColor grey(127, 127, 127);
const QColor green(Qt::green);
const QColor red(Qt::red);

// A colour inside the frame of a button or indicator, clear of its text.
QColor frameColour(QWidget* widget)
{
    // Renders the widget through grab() and samples the pixel two columns in from the left at half
    // its height, so the result is the colour actually painted, not only what the palette holds.
    return widget->grab().toImage().pixelColor(2, widget->height() / 2);
}

// One call of setBattery.
struct BatteryCall
{
    // Fields follow setBattery's argument order; the rows use -1 minutes when no time estimate is
    // given and pair status 0 with a hidden gauge.
    int percent;
    int status;
    int minutes;
};

} // namespace

// Registers BatteryCall with the meta-type system so that QList<BatteryCall> can serve as a QTest
// data column in battery_data.
Q_DECLARE_METATYPE(BatteryCall)

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after every test function and every data row, so each
    // one starts with a freshly started device and a newly built bar.
    void init();
    void cleanup();

    // The tests from here down to toldBeforeItFirstShows drive the bar directly through its
    // setters.
    void builtState();
    void callStateColours_data();
    void callStateColours();
    void sameCallStateChangesNothing();
    void battery_data();
    void battery();
    void micState();
    void voiceAndResetNetworks();
    void clock();
    void toldBeforeItFirstShows_data();
    void toldBeforeItFirstShows();

    // These tests go through the fake device and the indicators' own controllers rather than the
    // bar's setters.
    void indicatorsFollowTheirControllers();
    void refreshOnlyOnInitialisation();
    void notificationNobodyTakes();
    void mobileSignal_data();
    void mobileSignal();
    void wifiIcon_data();
    void wifiIcon();
    void noControllerForOtherNetworks_data();
    void noControllerForOtherNetworks();

    // The upload tests feed the FTP indicator upload_progress notifications and upload_state
    // events through the device.
    void upload_data();
    void upload();
    void uploadHidesAfterItEnded();
    void uploadTextIsPlain();

private:
    // Finds a child by object name at any depth under the bar and returns null when no child has
    // that name.
    template <typename T> T* child(const char* name) const
    {
        return m_bar->findChild<T*>(QLatin1String(name));
    }
    // Indicators are found by object names such as "mobile1", not by the network names such as
    // "mobile.0" that the device uses.
    QSelvaneStatusNet* net(const char* name) const { return child<QSelvaneStatusNet>(name); }
    // Has the fake device build the RpcParams for a notification of this type and source and hand
    // them to the bar's handleInfo; the rig's result is returned so that each caller can wrap it
    // in QVERIFY.
    bool deliverInfo(const std::string& type, const std::string& source,
                     const FakeDevice::Values& values)
    {
        return m_device.deliverInfo(type, source, values,
                                    [this](const RpcParams& p) { m_bar->handleInfo(p); });
    }
    // Same as deliverInfo for events, which carry no source and reach the bar through handleEvent.
    bool deliverEvent(const std::string& type, const FakeDevice::Values& values)
    {
        return m_device.deliverEvent(type, values,
                                     [this](const RpcParams& p) { m_bar->handleEvent(p); });
    }
    // Requests the network indicators sent, as "<network> GET <keys>".
    QStringList networkReads() const;

    // Runs the fake device; its fake() side records every request sent to it, and networkReads and
    // the empty-request checks read that record.
    ProcessDeviceRig m_device;
    // Owns the top-level window; resetting it in cleanup deletes the bar with it, so m_bar is only
    // valid between init and cleanup.
    std::unique_ptr<Host> m_host;
    // Owned by m_host through Qt's parent-child ownership and never deleted here.
    QSelvaneStatusBar* m_bar = nullptr;
};

void TestStatusBar::init()
{
    // If the device fails to start, the rig's error text becomes the failure message.
    QVERIFY2(m_device.start(), qPrintable(m_device.error()));
    // The window is exactly one bar high and the bar fills it, so the bar is the only thing
    // grabbed or painted.
    m_host = std::make_unique<Host>(QSize(1280, QSelvaneStatusBar::BarHeight));
    m_bar = new QSelvaneStatusBar(m_host.get());
    m_bar->setGeometry(0, 0, 1280, QSelvaneStatusBar::BarHeight);
    // Waits until the window is exposed, so that later grabs and paint counts see a painted bar.
    QVERIFY(m_host->showExposed());
}

void TestStatusBar::cleanup()
{
    // Deletes the window, and with it the bar and its indicators, before the device is stopped.
    m_host.reset();
    m_device.stop();
}

QStringList TestStatusBar::networkReads() const
{
    // Builds one line per recorded request, in request order; for example, a request on mobile.0
    // that reads signal_quality and technology becomes "mobile.0 GET signal_quality,technology".
    QStringList lines;
    for (const FakeDevice::Request& r : m_device.fake().requests()) {
        // A request is skipped if it names no network, reads no keys, or is for aoip.
        if (r.network.empty() || r.params.gets.empty() || r.network == "aoip")
            continue;
        QStringList keys;
        for (const std::string& key : r.params.gets)
            keys << QString::fromStdString(key);
        lines << QString::fromStdString(r.network) + " GET " + keys.join(',');
    }
    return lines;
}

void TestStatusBar::builtState()
{
    // These are the fixed sizes, fonts and background the bar is built with.
    QCOMPARE(m_bar->height(), 44);
    QCOMPARE(m_bar->palette().color(QPalette::Window), QColor(207, 196, 226));
    for (const char* name : {"stream1Button", "stream2Button", "voiceButton"}) {
        QCOMPARE(child<QSelvaneButton>(name)->size(), QSize(66, 38));
        QCOMPARE(child<QSelvaneButton>(name)->font().pixelSize(), 32);
    }
    // The voice button starts hidden and appears only through setVoiceVisible.
    QVERIFY(child<QSelvaneButton>("voiceButton")->isHidden());
    QCOMPARE(child<QSelvaneButton>("mic1Button")->size(), QSize(34, 38));

    // networkIndicators() returns the indicators in the order eth.0, eth.1, mobile.0, mobile.1,
    // wifi.0; each already has a controller and a grey frame, and only the first is shown.
    const QList<QSelvaneStatusNet*> nets = m_bar->networkIndicators();
    QCOMPARE(nets.size(), 5);
    const char* names[] = {"eth.0", "eth.1", "mobile.0", "mobile.1", "wifi.0"};
    for (int i = 0; i < nets.size(); ++i) {
        QCOMPARE(nets[i]->networkName(), std::string(names[i]));
        QCOMPARE(nets[i]->isHidden(), i != 0);
        QVERIFY(nets[i]->controller());
        QCOMPARE(nets[i]->palette().color(QPalette::Window), grey);
    }
    // The FTP indicator, the time and percent labels and the battery gauge all start hidden.
    QVERIFY(child<QSelvaneStatusFtp>("ftp")->isHidden());
    for (const char* name : {"timeLabel", "percentLabel"})
        QVERIFY(child<QLabel>(name)->isHidden());
    QVERIFY(child<QSelvaneBattery>("battery")->isHidden());

    // Everything the bar shows at once fits on it, left and right apart.
    m_bar->setVoiceVisible(true);
    // According to the battery rows, a battery present with a positive estimate shows the gauge
    // and both labels, so every child that can be hidden is on the bar for the layout check.
    m_bar->setBattery(100, 2, 600);
    for (QSelvaneStatusNet* indicator : nets)
        indicator->show();
    // Lets pending layout and paint events run so that the geometries read below are final.
    QVERIFY(flushPaints(m_bar));
    QRect used;
    // Only direct children are checked, because nested widgets lie inside their parent's rectangle
    // and would always overlap it.
    for (QWidget* widget : m_bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (widget->isHidden())
            continue;
        QVERIFY2(m_bar->rect().contains(widget->geometry()), qPrintable(widget->objectName()));
        // Each visible child must lie inside the bar and clear of the rectangle that spans every
        // child checked before it.
        QVERIFY2(!used.intersects(widget->geometry()), qPrintable(widget->objectName()));
        used = used.united(widget->geometry());
    }
}

void TestStatusBar::callStateColours_data()
{
    // codec selects the button: 1 maps to stream1Button and 2 to stream2Button, while every other
    // value in the rows (0, 3, 7) maps to voiceButton; an indication not listed, such as 9, reads
    // grey.
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("indication");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("S1 idle") << 1 << 1 << "stream1Button" << QColor(170, 255, 170);
    QTest::newRow("S1 ready") << 1 << 2 << "stream1Button" << green;
    QTest::newRow("S1 progress") << 1 << 3 << "stream1Button" << QColor(Qt::yellow);
    QTest::newRow("S1 established") << 1 << 4 << "stream1Button" << red;
    QTest::newRow("S1 sync lost") << 1 << 5 << "stream1Button" << QColor(240, 101, 101);
    QTest::newRow("S1 releasing") << 1 << 6 << "stream1Button" << QColor(234, 177, 102);
    QTest::newRow("S1 unknown 9") << 1 << 9 << "stream1Button" << grey;
    QTest::newRow("S2 established") << 2 << 4 << "stream2Button" << red;
    QTest::newRow("Vo for codec 3") << 3 << 2 << "voiceButton" << green;
    QTest::newRow("Vo for codec 0") << 0 << 3 << "voiceButton" << QColor(Qt::yellow);
    QTest::newRow("Vo for codec 7") << 7 << 4 << "voiceButton" << red;
}

void TestStatusBar::callStateColours()
{
    QFETCH(int, codec);
    QFETCH(int, indication);
    QFETCH(QString, button);
    QFETCH(QColor, colour);

    // The voice button has to be visible for its frame to be painted with the call colour.
    m_bar->setVoiceVisible(true);
    // From a colour of its own, so that a grey result is a change too.
    m_bar->setCallState(codec, 1);
    // The second call is the one the row is about, and callState returns the indication exactly as
    // it was set.
    m_bar->setCallState(codec, indication);
    QCOMPARE(m_bar->callState(codec), indication);
    auto* target = child<QSelvaneButton>(qPrintable(button));
    QCOMPARE(frameColour(target), colour);
    // The text stays black whatever the frame colour is.
    QCOMPARE(target->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The other indicators stay as they were.
    for (const char* other : {"stream1Button", "stream2Button", "voiceButton"}) {
        // The other buttons were never set on this freshly built bar, so they keep their grey.
        if (button != QLatin1String(other))
            QCOMPARE(frameColour(child<QSelvaneButton>(other)), grey);
    }
}

void TestStatusBar::sameCallStateChangesNothing()
{
    auto* s1 = child<QSelvaneButton>("stream1Button");
    // Palette changes and paints of s1 are counted from this point on.
    PaletteCounter palettes(s1);
    PaintCounter paints(s1);
    m_bar->setCallState(1, 4);
    QVERIFY(flushPaints(m_bar));
    // The first change of state sets the palette once and causes at least one paint.
    QCOMPARE(palettes.count, 1);
    const int painted = paints.count;
    QVERIFY(painted > 0);

    // Repeating the state the button already has must neither set a palette nor repaint, so both
    // counts stay where they were.
    m_bar->setCallState(1, 4);
    QVERIFY(flushPaints(m_bar));
    QCOMPARE(palettes.count, 1);
    QCOMPARE(paints.count, painted);
    // Indication 0 after the first call is grey again: a change.
    m_bar->setCallState(1, 0);
    // The palette changes inside setCallState itself, so the count is checked without flushing
    // paints first.
    QCOMPARE(palettes.count, 2);
    QCOMPARE(frameColour(s1), grey);
}

void TestStatusBar::battery_data()
{
    // timeText is the time label's text, which is kept even while the label is hidden, so rows can
    // check the last value formatted.
    QTest::addColumn<QList<BatteryCall>>("calls");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<bool>("timeShown");
    QTest::addColumn<QString>("percentText");
    QTest::addColumn<bool>("gaugeShown");
    QTest::addColumn<int>("gaugeLevel");

    using Calls = QList<BatteryCall>;
    // Sending (0, 0, -1) leaves the built state in place: the labels keep "1H00" and "100%" and
    // everything stays hidden.
    QTest::newRow("first call with the initial values changes nothing")
        << Calls{{0, 0, -1}} << "1H00" << false << "100%" << false << 100;
    // Minutes are shown as hours, "H" and two-digit minutes: 125 gives 2H05, 61 gives 1H01 and
    // 1439 gives 23H59.
    QTest::newRow("battery appears")
        << Calls{{50, 1, 125}} << "2H05" << true << "50%" << true << 50;
    // An estimate of -1 hides the time label but keeps its last text; status 0 hides the gauge and
    // the percent label as well.
    QTest::newRow("estimate gone: text kept, hidden")
        << Calls{{50, 1, 125}, {50, 1, -1}} << "2H05" << false << "50%" << true << 50;
    QTest::newRow("battery gone") << Calls{{50, 1, 125}, {50, 1, -1}, {50, 0, -1}} << "2H05"
                                  << false << "50%" << false << 50;
    // Zero minutes still formats as 0H00, but the time label stays hidden.
    QTest::newRow("no time left reads 0H00, hidden")
        << Calls{{3, 1, 0}} << "0H00" << false << "3%" << true << 3;
    QTest::newRow("estimate comes back")
        << Calls{{80, 2, -1}, {80, 2, 61}} << "1H01" << true << "80%" << true << 80;
    QTest::newRow("new estimate while present keeps visibilities")
        << Calls{{80, 2, 61}, {79, 2, 1439}} << "23H59" << true << "79%" << true << 79;
    // A device's nonsense shows the end of the range, in the bar's format.
    QTest::newRow("charge above 100 reads 100%")
        << Calls{{150, 3, 30}} << "0H30" << true << "100%" << true << 100;
    QTest::newRow("negative charge reads 0%")
        << Calls{{-20, 1, 30}} << "0H30" << true << "0%" << true << 0;
    // 99 * 60 + 59 = 5999 minutes gives 99H59, and both 6000 and the largest int clamp to that
    // same text.
    QTest::newRow("last minute of the range")
        << Calls{{50, 1, 99 * 60 + 59}} << "99H59" << true << "50%" << true << 50;
    QTest::newRow("one minute beyond the range")
        << Calls{{50, 1, 100 * 60}} << "99H59" << true << "50%" << true << 50;
    QTest::newRow("largest 32-bit minutes")
        << Calls{{50, 1, 2147483647}} << "99H59" << true << "50%" << true << 50;
}

void TestStatusBar::battery()
{
    QFETCH(QList<BatteryCall>, calls);
    QFETCH(QString, timeText);
    QFETCH(bool, timeShown);
    QFETCH(QString, percentText);
    QFETCH(bool, gaugeShown);
    QFETCH(int, gaugeLevel);

    // The calls are applied in order, and the expectations describe the state after the last one.
    for (const BatteryCall& call : calls)
        m_bar->setBattery(call.percent, call.status, call.minutes);
    auto* time = child<QLabel>("timeLabel");
    auto* percent = child<QLabel>("percentLabel");
    auto* gauge = child<QSelvaneBattery>("battery");
    QCOMPARE(time->text(), timeText);
    // isVisible also depends on the window being shown, which init made sure of.
    QCOMPARE(time->isVisible(), timeShown);
    QCOMPARE(percent->text(), percentText);
    QCOMPARE(percent->isVisible(), gaugeShown);
    QCOMPARE(gauge->isVisible(), gaugeShown);
    QCOMPARE(gauge->level(), gaugeLevel);
    // The gauge's state follows the status of the last call even when the gauge is hidden; in the
    // "battery gone" row that status is 0.
    QCOMPARE(gauge->batteryState(), calls.last().status);
}

void TestStatusBar::micState()
{
    auto* mic1 = child<QSelvaneButton>("mic1Button");
    auto* mic2 = child<QSelvaneButton>("mic2Button");
    // Microphones are indexed from 0: index 0 drives mic1Button and index 1 drives mic2Button.
    QVERIFY(iconShows(mic1->icon(), ":/images/mic1_off.png"));

    m_bar->setMicState(1, true);
    QVERIFY(m_bar->micOn(1));
    QVERIFY(iconShows(mic2->icon(), ":/images/mic2_on.png"));
    // An unchanged cacheKey after the repeated call means no new icon was set for a state the
    // button already had.
    const qint64 key = mic2->icon().cacheKey();
    m_bar->setMicState(1, true);
    QCOMPARE(mic2->icon().cacheKey(), key);

    const qint64 key1 = mic1->icon().cacheKey();
    // Indices 2 and -1 match no microphone: neither icon changes and micOn(0) stays false.
    m_bar->setMicState(2, true);
    m_bar->setMicState(-1, true);
    QCOMPARE(mic1->icon().cacheKey(), key1);
    QCOMPARE(mic2->icon().cacheKey(), key);
    QVERIFY(!m_bar->micOn(0));

    m_bar->setMicState(0, true);
    QVERIFY(iconShows(mic1->icon(), ":/images/mic1_on.png"));
    m_bar->setMicState(1, false);
    QVERIFY(iconShows(mic2->icon(), ":/images/mic2_off.png"));
}

void TestStatusBar::voiceAndResetNetworks()
{
    m_bar->setVoiceVisible(true);
    QVERIFY(child<QSelvaneButton>("voiceButton")->isVisible());
    const QList<QSelvaneStatusNet*> nets = m_bar->networkIndicators();
    // Every indicator is first made green and visible, so that resetNetworks' effect on each of
    // them can be seen.
    for (QSelvaneStatusNet* indicator : nets) {
        QPalette colours = indicator->palette();
        colours.setColor(QPalette::Window, green);
        indicator->setPalette(colours);
        indicator->show();
    }
    // Setting technology text shows the label, which resetNetworks must then clear and hide.
    net("mobile1")->setTechnologyText("4G");
    QVERIFY(net("mobile1")->technologyLabel()->isVisible());

    // resetNetworks hides the voice button and every network indicator except the first, turns all
    // of them grey, and empties and hides the mobile technology label.
    m_bar->resetNetworks();
    QVERIFY(child<QSelvaneButton>("voiceButton")->isHidden());
    QVERIFY(nets[0]->isVisible());
    for (int i = 1; i < nets.size(); ++i)
        QVERIFY(nets[i]->isHidden());
    for (QSelvaneStatusNet* indicator : nets)
        QCOMPARE(indicator->palette().color(QPalette::Window), grey);
    QVERIFY(net("mobile1")->technologyLabel()->text().isEmpty());
    QVERIFY(net("mobile1")->technologyLabel()->isHidden());
    // The mobile indicators keep their (empty) signal bars for when they come back.
    QVERIFY(!net("mobile1")->signalBars()->isHidden());
}

void TestStatusBar::clock()
{
    auto* label = child<QLabel>("clockLabel");
    // The clock shows two digits, a colon and two digits.
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d$").match(label->text()).hasMatch());
    // findChild returns the first QTimer under the bar; it must be running and fire every 10000
    // ms.
    auto* timer = m_bar->findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 10000);
}

// The bar stays hidden until the first login: whatever it is told before
// that, and a font its window takes meanwhile, show as on a bar that was on
// screen all along.
void TestStatusBar::toldBeforeItFirstShows_data()
{
    QTest::addColumn<QString>("told");

    // Each row names one thing told to both bars; "nothing" compares the bars as built.
    for (const char* row : {"nothing", "call states", "battery", "microphones", "voice shown",
                            "networks reset", "notification", "window font changed"})
        QTest::newRow(row) << QString::fromLatin1(row);
}

void TestStatusBar::toldBeforeItFirstShows()
{
    QFETCH(QString, told);

    // The window is two bars high: the upper bar is on screen from the start, and the lower one
    // stays hidden until it has been told the same things.
    Host host(QSize(1280, 2 * QSelvaneStatusBar::BarHeight));
    auto* shown = new QSelvaneStatusBar(&host);
    shown->setGeometry(0, 0, 1280, QSelvaneStatusBar::BarHeight);
    auto* hidden = new QSelvaneStatusBar(&host);
    hidden->setGeometry(0, QSelvaneStatusBar::BarHeight, 1280, QSelvaneStatusBar::BarHeight);
    hidden->hide();
    QVERIFY(host.showExposed());

    bool delivered = true;
    // Applies the same calls to whichever bar it is given; the notification goes through the
    // device to that bar's handleInfo, and &= keeps any failed delivery in delivered.
    const auto tell = [&](QSelvaneStatusBar* bar) {
        if (told == "call states") {
            bar->setCallState(1, 4);
            bar->setCallState(2, 3);
            bar->setCallState(3, 2);
            // Showing the voice button makes the third codec's call colour visible in the picture.
            bar->setVoiceVisible(true);
        } else if (told == "battery") {
            bar->setBattery(50, 1, 125);
        } else if (told == "microphones") {
            bar->setMicState(1, true);
        } else if (told == "voice shown") {
            bar->setVoiceVisible(true);
        } else if (told == "networks reset") {
            bar->setVoiceVisible(true);
            bar->resetNetworks();
        } else if (told == "notification") {
            delivered &= m_device.deliverInfo("network_info", "wifi.0",
                                              {{"signal_quality_dbm", "-52"}},
                                              [bar](const RpcParams& p) { bar->handleInfo(p); });
        }
    };
    tell(shown);
    tell(hidden);
    QVERIFY(delivered);
    // The font is changed on the window after both bars were told and while one is still hidden,
    // so both bars inherit it.
    if (told == "window font changed") {
        QFont font = host.font();
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setBold(true);
        host.setFont(font);
    }
    // The hidden bar is shown only now, and flushPaints lets it lay out and paint before the
    // grabs.
    hidden->show();
    QVERIFY(flushPaints(&host));

    // The clock may have turned between the two bars: it is left out.
    const auto picture = [](QSelvaneStatusBar* bar) {
        // The grab is a copy, so painting over the clock changes only the image being compared.
        QImage image = bar->grab().toImage();
        QPainter painter(&image);
        painter.fillRect(bar->findChild<QLabel*>(QStringLiteral("clockLabel"))->geometry(),
                         Qt::black);
        return image;
    };
    // The pictures must match pixel for pixel, and the getters must agree on state that the
    // picture alone might not show.
    QCOMPARE(picture(hidden), picture(shown));
    for (int codec : {1, 2, 3})
        QCOMPARE(hidden->callState(codec), shown->callState(codec));
    QCOMPARE(hidden->micOn(1), shown->micOn(1));
    QCOMPARE(hidden->batteryPercent(), shown->batteryPercent());
}

void TestStatusBar::indicatorsFollowTheirControllers()
{
    // initialize() on the device singleton is what makes each indicator's controller open and read
    // its network; refreshOnlyOnInitialisation checks that nothing is read before this call.
    QVERIFY(TComDevice::instance()->initialize());

    // Each indicator opened its own controller and read its two values.
    const QStringList reads = networkReads();
    for (const char* line :
         {"eth.0 GET mode,cable", "eth.1 GET mode,cable", "mobile.0 GET signal_quality,technology",
          "mobile.1 GET signal_quality,technology",
          "wifi.0 GET data_connection_state,signal_quality"})
        QVERIFY2(reads.contains(QLatin1String(line)), qPrintable(reads.join(" | ")));
    // Each indicator has its own controller rather than the device's shared ethernet member, and
    // that controller carries the same network name.
    for (QSelvaneStatusNet* indicator : m_bar->networkIndicators()) {
        QVERIFY(indicator->controller() != &TComDevice::instance()->ethernet);
        QCOMPARE(indicator->controller()->networkName, indicator->networkName());
    }

    // Values shown, visibility as built: only eth.0 is on the bar so far.
    QCOMPARE(frameColour(net("ethernet1")), green);
    QCOMPARE(net("ethernet2")->palette().color(QPalette::Window), grey);
    QVERIFY(net("ethernet2")->isHidden());
    // mobile1 already holds 4 bars and "4G" from that read while it is still hidden.
    QCOMPARE(net("mobile1")->signalBars()->barCount(), 4);
    QCOMPARE(net("mobile1")->technologyLabel()->text(), QString("4G"));
    QVERIFY(net("mobile1")->isHidden());
    QVERIFY(iconShows(net("wifi")->iconButton()->icon(), ":/images/wifi_3bar.png"));

    // The data links are registered once the model is initialised: the next
    // notification about the network finds them connected.
    QVERIFY(deliverInfo(
        "network_info", "mobile.0",
        {{"signal_quality", "26"}, {"technology", "5G"}, {"registration_state", "registered"}}));
    QSelvaneStatusNet* mobile = net("mobile1");
    // This notification shows the indicator with a green frame; quality 26 gives 5 bars, and
    // signal state 0 goes with "registered".
    QVERIFY(mobile->isVisible());
    QCOMPARE(frameColour(mobile), green);
    QCOMPARE(mobile->signalBars()->barCount(), 5);
    QCOMPARE(mobile->signalBars()->signalState(), 0);
    QCOMPARE(mobile->technologyLabel()->text(), QString("5G"));
    QVERIFY(net("mobile2")->isHidden());

    QVERIFY(deliverInfo("network_info", "wifi.0", {{"signal_quality_dbm", "-52"}}));
    // -52 dBm gives the four-bar icon and shows the wifi indicator with a green frame.
    QVERIFY(net("wifi")->isVisible());
    QCOMPARE(frameColour(net("wifi")), green);
    QVERIFY(iconShows(net("wifi")->iconButton()->icon(), ":/images/wifi_4bar.png"));

    // The cable comes out: the Ethernet controller takes the event.
    QVERIFY(deliverEvent("config info", {{"network", "eth.0"}, {"cable", "unplugged"}}));
    // Unplugging the cable turns ethernet1 grey.
    QCOMPARE(frameColour(net("ethernet1")), grey);
    // Making eth.1 the default network shows ethernet2, and it stays grey.
    QVERIFY(deliverEvent("default_network", {{"network", "eth.1"}}));
    QVERIFY(net("ethernet2")->isVisible());
    QCOMPARE(frameColour(net("ethernet2")), grey);

    // The mobile link goes down: grey at the next notification.
    TComDevice::instance()->removeConnection(41);
    QVERIFY(deliverInfo("network_info", "mobile.0",
                        {{"signal_quality", "3"}, {"registration_state", "registered"}}));
    QCOMPARE(frameColour(mobile), grey);
    QCOMPARE(mobile->signalBars()->barCount(), 1);
    QVERIFY(mobile->technologyLabel()->isHidden());
}

void TestStatusBar::refreshOnlyOnInitialisation()
{
    // State-change signals before initialize must neither send a request nor move any controller
    // out of StateClosed.
    for (TComDevice::DeviceState state :
         {TComDevice::DefaultNetworkChanged, TComDevice::EthernetChanged,
          TComDevice::MobileSignalChanged, TComDevice::BatteryChanged})
        emit TComDevice::instance()->deviceStateChanged(state);
    QVERIFY(m_device.fake().requests().empty());
    for (QSelvaneStatusNet* indicator : m_bar->networkIndicators())
        QCOMPARE(indicator->controller()->state(), int(TComController::StateClosed));

    // Before the first refresh the controllers know no network: a
    // notification about one is nobody's.
    QVERIFY(deliverInfo("network_info", "mobile.0", {{"signal_quality", "26"}}));
    // The indicator stays hidden as built.
    QVERIFY(net("mobile1")->isHidden());
}

void TestStatusBar::notificationNobodyTakes()
{
    QVERIFY(TComDevice::instance()->initialize());
    const QList<QSelvaneStatusNet*> nets = m_bar->networkIndicators();
    QList<QColor> colours;
    // The colours are recorded after initialisation, so they are the values the deliveries below
    // must leave alone.
    for (QSelvaneStatusNet* indicator : nets)
        colours << indicator->palette().color(QPalette::Window);

    // The deliveries cover a network with no indicator, info to Ethernet, an upload notification,
    // an event for an unknown wifi, and an event type the indicators do not take.
    QVERIFY(deliverInfo("network_info", "mobile.3", {{"signal_quality", "26"}}));
    QVERIFY(
        deliverInfo("network_info", "eth.0", {{"cable", "unplugged"}})); // Ethernet takes no info
    QVERIFY(deliverInfo("upload_progress", "", {{"percent", ""}}));
    QVERIFY(deliverEvent("config info", {{"network", "wifi.7"}}));
    QVERIFY(deliverEvent("call_state", {{"network", "eth.0"}}));

    // Visibility stays as built and every colour stays as recorded.
    for (int i = 0; i < nets.size(); ++i) {
        QCOMPARE(nets[i]->isHidden(), i != 0);
        QCOMPARE(nets[i]->palette().color(QPalette::Window), colours[i]);
    }
}

void TestStatusBar::mobileSignal_data()
{
    // The rows give quality thresholds: 26 gives 5 bars, 20–25 give 4, 14–19 give 3, 6–13 give 2,
    // 1–5 give 1, and 0, negative or non-numeric values give none.
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QString>("technology");
    QTest::addColumn<QString>("registration");
    QTest::addColumn<int>("bars");
    // GPRS is shown as 2G, UMTS as 3G, LTE as 4G and 5G as 5G; an empty technology shows nothing.
    QTest::addColumn<QString>("shownTechnology");
    QTest::addColumn<int>("state");

    QTest::newRow("26: 5 bars, 2G") << "26"
                                    << "GPRS"
                                    << "registered" << 5 << "2G" << 0;
    QTest::newRow("25: 4 bars, 3G") << "25"
                                    << "UMTS"
                                    << "registered" << 4 << "3G" << 0;
    QTest::newRow("20: 4 bars, 4G") << "20"
                                    << "LTE"
                                    << "registered" << 4 << "4G" << 0;
    QTest::newRow("19: 3 bars") << "19"
                                << "5G"
                                << "registered" << 3 << "5G" << 0;
    QTest::newRow("14: 3 bars") << "14"
                                << "5G"
                                << "registered" << 3 << "5G" << 0;
    QTest::newRow("13: 2 bars") << "13"
                                << ""
                                << "registered" << 2 << "" << 0;
    QTest::newRow("6: 2 bars") << "6"
                               << "LTE"
                               << "registered" << 2 << "4G" << 0;
    QTest::newRow("5: 1 bar") << "5"
                              << "LTE"
                              << "registered" << 1 << "4G" << 0;
    QTest::newRow("1: 1 bar") << "1"
                              << "LTE"
                              << "registered" << 1 << "4G" << 0;
    QTest::newRow("0: no bar") << "0"
                               << "LTE"
                               << "registered" << 0 << "4G" << 0;
    QTest::newRow("negative: no bar") << "-4"
                                      << "LTE"
                                      << "registered" << 0 << "4G" << 0;
    QTest::newRow("garbage: no bar") << "x7"
                                     << "LTE"
                                     << "registered" << 0 << "4G" << 0;
    // The registration strings the rows name set signal state 4 for a missing SIM and 6 for a
    // required PIN; "registered" gives 0.
    QTest::newRow("SIM missing") << "0"
                                 << ""
                                 << "010-sim missing" << 0 << "" << 4;
    QTest::newRow("PIN required") << "0"
                                  << ""
                                  << "122-pin required" << 0 << "" << 6;
}

void TestStatusBar::mobileSignal()
{
    QFETCH(QString, quality);
    QFETCH(QString, technology);
    QFETCH(QString, registration);
    QFETCH(int, bars);
    QFETCH(QString, shownTechnology);
    QFETCH(int, state);

    QSelvaneStatusNet* mobile = net("mobile1");
    // Refreshing first lets the controller know mobile.0; without it, the notification would be
    // nobody's, as refreshOnlyOnInitialisation shows.
    mobile->refresh();
    QVERIFY(deliverInfo("network_info", "mobile.0",
                        {{"signal_quality", quality.toStdString()},
                         {"technology", technology.toStdString()},
                         {"registration_state", registration.toStdString()}}));
    QCOMPARE(mobile->signalBars()->barCount(), bars);
    QCOMPARE(mobile->signalBars()->signalState(), state);
    QCOMPARE(mobile->technologyLabel()->text(), shownTechnology);
    // The technology label is visible exactly when its text is not empty.
    QCOMPARE(mobile->technologyLabel()->isVisible(), !shownTechnology.isEmpty());
    // A notification shows the indicator even though it was hidden when built.
    QVERIFY(mobile->isVisible());
}

void TestStatusBar::wifiIcon_data()
{
    // The rows give the icon thresholds: 29 gives four bars, 23–28 give three, 17–22 give two,
    // 12–16 give one, and 11 or an empty value give none; the " dBm" suffix is accepted, and a
    // bare "-50" gives four bars.
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("image");

    QTest::newRow("29: 4 bars") << "29 dBm"
                                << ":/images/wifi_4bar.png";
    QTest::newRow("28: 3 bars") << "28 dBm"
                                << ":/images/wifi_3bar.png";
    QTest::newRow("23: 3 bars") << "23 dBm"
                                << ":/images/wifi_3bar.png";
    QTest::newRow("22: 2 bars") << "22 dBm"
                                << ":/images/wifi_2bar.png";
    QTest::newRow("17: 2 bars") << "17 dBm"
                                << ":/images/wifi_2bar.png";
    QTest::newRow("16: 1 bar") << "16 dBm"
                               << ":/images/wifi_1bar.png";
    QTest::newRow("12: 1 bar") << "12 dBm"
                               << ":/images/wifi_1bar.png";
    QTest::newRow("11: no bar") << "11 dBm"
                                << ":/images/wifi_0bar.png";
    QTest::newRow("-50 dBm bare: 4 bars") << "-50"
                                          << ":/images/wifi_4bar.png";
    QTest::newRow("empty: no bar") << ""
                                   << ":/images/wifi_0bar.png";
}

void TestStatusBar::wifiIcon()
{
    QFETCH(QString, signal);
    QFETCH(QString, image);

    QSelvaneStatusNet* wifi = net("wifi");
    // Refreshing first lets the controller know wifi.0 before the notification arrives.
    wifi->refresh();
    QVERIFY(deliverInfo("network_info", "wifi.0", {{"signal_quality_dbm", signal.toStdString()}}));
    QVERIFY(iconShows(wifi->iconButton()->icon(), image));
    QVERIFY(wifi->isVisible());
    // Wifi shows its level through the icon, and its signal bars stay hidden.
    QVERIFY(wifi->signalBars()->isHidden());
}

void TestStatusBar::noControllerForOtherNetworks_data()
{
    QTest::addColumn<QString>("network");
    // None of these names, including the empty one, gets a controller.
    QTest::newRow("aoip") << "aoip";
    QTest::newRow("isdn") << "isdn.0";
    QTest::newRow("unknown") << "serial.0";
    QTest::newRow("empty") << "";
}

void TestStatusBar::noControllerForOtherNetworks()
{
    QFETCH(QString, network);
    // The indicator lives on the stack with m_bar as its parent; its destructor detaches it from
    // the bar when the function ends, before cleanup deletes the bar.
    QSelvaneStatusNet indicator(network.toStdString(), m_bar);
    indicator.hide();
    const QColor before = indicator.palette().color(QPalette::Window);
    QVERIFY(!indicator.controller());

    // Neither refresh, updateDisplay, an event through the bar, nor info and events delivered
    // straight to the indicator may send a request, show it or change its colour.
    indicator.refresh();
    indicator.updateDisplay();
    QVERIFY(deliverEvent("config info", {{"network", network.toStdString()}}));
    QVERIFY(m_device.deliverInfo("network_info", network.toStdString(), {},
                                 [&](const RpcParams& p) { indicator.handleInfo(p); }));
    QVERIFY(m_device.deliverEvent("default_network", {{"network", network.toStdString()}},
                                  [&](const RpcParams& p) { indicator.handleEvent(p); }));
    QVERIFY(m_device.fake().requests().empty());
    QVERIFY(indicator.isHidden());
    QCOMPARE(indicator.palette().color(QPalette::Window), before);
}

void TestStatusBar::upload_data()
{
    // Each step: "info <percent>" or "event <state>".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("labelShown");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("hideAfterMs"); // 0: no hide timer running

    // "started" shows "FTP 0%" on green without a hide timer; "finished" forces 100% and "stopped"
    // keeps the percent, both with a 2000 ms timer; "error" shows "FTP Error" on red with a 4000
    // ms timer.
    QTest::newRow("started") << QStringList{"event started"} << "FTP 0%" << true << green << 0;
    QTest::newRow("progress") << QStringList{"event started", "info 42"} << "FTP 42%" << true
                              << green << 0;
    QTest::newRow("empty percent changes nothing")
        << QStringList{"event started", "info 42", "info "} << "FTP 42%" << true << green << 0;
    // Progress sets the text before any start, but the label stays hidden and the frame stays
    // grey.
    QTest::newRow("progress before any start: label still hidden")
        << QStringList{"info 7"} << "FTP 7%" << false << grey << 0;
    QTest::newRow("finished") << QStringList{"event started", "info 90", "event finished"}
                              << "FTP 100%" << true << green << 2000;
    QTest::newRow("stopped") << QStringList{"event started", "info 30", "event stopped"}
                             << "FTP 30%" << true << green << 2000;
    QTest::newRow("error") << QStringList{"event started", "event error"} << "FTP Error" << true
                           << red << 4000;
    // Starting again after an error restores green and 0%, but the 4000 ms timer from the error
    // keeps running.
    QTest::newRow("green again after an error")
        << QStringList{"event started", "event error", "event started"} << "FTP 0%" << true << green
        << 4000;
    // Percentages are clamped: 250 reads 100, -7 reads 0, and a value too large for any int reads
    // 100.
    QTest::newRow("progress above 100 reads 100")
        << QStringList{"event started", "info 250"} << "FTP 100%" << true << green << 0;
    QTest::newRow("negative progress reads 0")
        << QStringList{"event started", "info 42", "info -7"} << "FTP 0%" << true << green << 0;
    QTest::newRow("progress beyond any int reads 100")
        << QStringList{"event started", "info 99999999999999999999"} << "FTP 100%" << true << green
        << 0;
    // An unknown state shows the indicator with the bare text "FTP" and its label hidden.
    QTest::newRow("unknown state only shows it")
        << QStringList{"event paused"} << "FTP" << false << grey << 0;
}

void TestStatusBar::upload()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(bool, labelShown);
    QFETCH(QColor, colour);
    QFETCH(int, hideAfterMs);

    auto* ftp = child<QSelvaneStatusFtp>("ftp");
    for (const QString& step : steps) {
        // section(' ', 1) takes everything after the first space: "info 42" gives "42" and "info "
        // gives an empty string.
        const std::string value = step.section(' ', 1).toStdString();
        if (step.startsWith("info"))
            QVERIFY(deliverInfo("upload_progress", "", {{"percent", value}}));
        else
            QVERIFY(deliverEvent("upload_state", {{"state", value}}));
    }
    // Every row leaves the indicator itself visible.
    QVERIFY(ftp->isVisible());
    QCOMPARE(ftp->label()->text(), text);
    // isVisibleTo(ftp) checks the label relative to the indicator, independent of whether the
    // window is shown.
    QCOMPARE(ftp->label()->isVisibleTo(ftp), labelShown);
    QCOMPARE(frameColour(ftp), colour);
    // hideTimer() can be null before any ending state, so it is checked for null before isActive.
    QCOMPARE(ftp->hideTimer() && ftp->hideTimer()->isActive(), hideAfterMs > 0);
    if (hideAfterMs > 0)
        QCOMPARE(ftp->hideTimer()->interval(), hideAfterMs);
}

void TestStatusBar::uploadHidesAfterItEnded()
{
    auto* ftp = child<QSelvaneStatusFtp>("ftp");
    QVERIFY(deliverEvent("upload_state", {{"state", "started"}}));
    QVERIFY(deliverEvent("upload_state", {{"state", "finished"}}));
    // A new upload does not stop the timer of the one that ended: the
    // indicator goes, and its next notification brings it back.
    QVERIFY(deliverEvent("upload_state", {{"state", "started"}}));
    QVERIFY(ftp->isVisible());
    // "finished" started a 2000 ms hide timer; QTRY_VERIFY_WITH_TIMEOUT runs the event loop for up
    // to 5000 ms until the indicator hides.
    QTRY_VERIFY_WITH_TIMEOUT(ftp->isHidden(), 5000);
    QVERIFY(!ftp->hideTimer()->isActive());
    // The next progress notification shows the indicator again with its new percentage.
    QVERIFY(deliverInfo("upload_progress", "", {{"percent", "12"}}));
    QVERIFY(ftp->isVisible());
    QCOMPARE(ftp->label()->text(), QString("FTP 12%"));
}

void TestStatusBar::uploadTextIsPlain()
{
    auto* ftp = child<QSelvaneStatusFtp>("ftp");
    QVERIFY(deliverEvent("upload_state", {{"state", "started"}}));
    // A non-numeric percent is put into the text as it was sent, not clamped.
    QVERIFY(deliverInfo("upload_progress", "", {{"percent", "<b>5</b>"}}));
    // Plain text format makes the label show the markup literally instead of rendering it.
    QCOMPARE(ftp->label()->textFormat(), Qt::PlainText);
    QCOMPARE(ftp->label()->text(), QString("FTP <b>5</b>%"));
}

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
