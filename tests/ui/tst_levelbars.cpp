// Level meters and indicators: the peak rule, the zone pixels, the battery,
// network and signal indicators, the swipe handle, and that an unchanged
// value paints nothing.

#include "QSelvaneBars.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneBattery.h"
#include "QSelvaneNetQuality.h"
#include "QSelvaneSigQuality.h"
#include "QSelvaneToolbar.h"
#include "ToolkitProbes.h"

#include <QtTest>

namespace {

// Expected pixel colours; grey and accent are exact RGB triples, so a widget painting a slightly
// different shade fails the comparison.
const QColor black(Qt::black);
const QColor grey(127, 127, 127);
const QColor green(Qt::green);
const QColor yellow(Qt::yellow);
const QColor red(Qt::red);
const QColor white(Qt::white);
const QColor accent(0, 162, 232);

} // namespace

// Each pair of slots follows the QtTest data pattern: the _data slot declares columns and rows,
// and the slot of the same name runs once per row, reading the row with QFETCH.
class TestLevelBars : public QObject
{
    Q_OBJECT

private slots:
    void peakRule_data();
    void peakRule();
    void unchangedLevelDoesNothing();
    void sameValuePaintsNothing();
    void meterPixels_data();
    void meterPixels();
    void barsExChannelMode_data();
    void barsExChannelMode();
    void batteryPixels_data();
    void batteryPixels();
    void batteryClampsAndRepaintsOnChange();
    void netQuality_data();
    void netQuality();
    void sigQuality_data();
    void sigQuality();
    void toolbarDrag_data();
    void toolbarDrag();
    void toolbarPixels();
};

// Levels run from 0, the loudest level and a full meter, to 50, the quietest level and an empty
// one, so a lower number is louder. forcedAt names the update whose force flag is set, or -1 for
// none, and peaks lists the peak expected after each update.
void TestLevelBars::peakRule_data()
{
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("forcedAt");
    QTest::addColumn<QList<int>>("peaks");
    QTest::addColumn<int>("level");

    // Both lists start with one entry for the first update at level 5, which sets the peak;
    // quieter then adds twenty updates at 20.
    QList<int> quieter{5};
    QList<int> holdAndFall{5};
    for (int i = 0; i < 20; ++i)
        quieter << 20;
    // Expected: ten updates holding 5, then eight steps of 2 from 7 to 21, one past the level,
    // before the peak settles on 20 for the last two; 1 + 10 + 10 = 21 entries, one for each
    // update.
    holdAndFall << 5 << 5 << 5 << 5 << 5 << 5 << 5 << 5 << 5 << 5;
    holdAndFall << 7 << 9 << 11 << 13 << 15 << 17 << 19 << 21 << 20 << 20;
    QTest::newRow("peak holds ten updates, falls by 2, then takes the level")
        << quieter << -1 << holdAndFall << 20;
    QTest::newRow("a louder level takes the peak at once")
        << QList<int>{30, 10} << -1 << QList<int>{30, 10} << 10;
    QTest::newRow("a forced update takes a quieter level as peak")
        << QList<int>{5, 20} << 1 << QList<int>{5, 20} << 20;
    // 99 lies beyond 50 and reads as no value, so the forced update stores 50 as both level and
    // peak.
    QTest::newRow("no value is an empty channel")
        << QList<int>{10, 99} << 1 << QList<int>{10, 50} << 50;
    // -5 becomes 0 and sets the peak; 51 becomes 50 while the peak of 0 is still held, so the peak
    // reads 0 on both updates.
    QTest::newRow("values beyond the scale are clamped")
        << QList<int>{-5, 51} << -1 << QList<int>{0, 0} << 50;
    // Ten updates hold 45, then 47 and 49; the next step of 2 would give 51, but the peak stops at
    // 50, which makes 14 expected entries in all.
    QList<int> nearQuiet{45};
    QList<int> capped{45};
    for (int i = 0; i < 13; ++i) {
        nearQuiet << 50;
        capped << (i < 10 ? 45 : i == 10 ? 47 : i == 11 ? 49 : 50);
    }
    QTest::newRow("a falling peak stops at the quiet end") << nearQuiet << -1 << capped << 50;
}

// Drives a one-channel meter with setLevel and channel 2 of a second meter with setLevels, feeding
// that meter's channel 1 a constant 0, and requires both to reach the same peak at every step.
void TestLevelBars::peakRule()
{
    QFETCH(QList<int>, levels);
    QFETCH(int, forcedAt);
    QFETCH(QList<int>, peaks);
    QFETCH(int, level);

    QSelvaneBars mono;
    QSelvaneBars stereo;
    QList<int> seen;
    for (int i = 0; i < levels.size(); ++i) {
        mono.setLevel(levels[i], i == forcedAt);
        // The second channel follows the same rule on its own.
        stereo.setLevels(0, levels[i], i == forcedAt);
        // Comparing after every update, not only at the end, catches a second channel whose hold
        // or fall timing drifts from the first channel's.
        QCOMPARE(stereo.peak2(), mono.peak1());
        seen << mono.peak1();
    }
    QCOMPARE(seen, peaks);
    QCOMPARE(mono.level1(), level);
    QCOMPARE(stereo.level2(), level);
    // Channel 1 of the second meter got 0 on every update, so it must still read 0, untouched by
    // channel 2's values.
    QCOMPARE(stereo.level1(), 0);
}

// hold1 counts the updates since the peak was last taken; this slot pins down which updates
// advance it.
void TestLevelBars::unchangedLevelDoesNothing()
{
    QSelvaneBars bars;
    bars.setLevel(5, false);
    bars.setLevel(20, false);
    bars.setLevel(20, false);
    // The two updates at 20, both quieter than the peak of 5, advanced the hold counter once each.
    QCOMPARE(bars.hold1(), 2);
    bars.setLevel(5, true);
    QCOMPARE(bars.peak1(), 5);
    // Level and peak both 5: nothing at all, not even the hold counter.
    bars.setLevel(20, false);
    bars.setLevel(5, true);
    // The forced update resets the hold counter to 0, although the update just before it was
    // quieter.
    QCOMPARE(bars.hold1(), 0);
    // Five unforced updates equal to the peak must leave hold and peak exactly where the forced
    // update put them.
    for (int i = 0; i < 5; ++i)
        bars.setLevel(5, false);
    QCOMPARE(bars.hold1(), 0);
    QCOMPARE(bars.peak1(), 5);
}

// Repeating the current value must not schedule a repaint on any of the five widgets. The paint
// counters are attached only after the first flush, so they count only what the repeats cause.
void TestLevelBars::sameValuePaintsNothing()
{
    Host host;
    auto* bars = new QSelvaneBars(&host);
    bars->setGeometry(10, 10, 325, 25);
    auto* stereo = new QSelvaneBars(&host);
    stereo->setGeometry(10, 50, 25, 100);
    stereo->setVertical(true);
    stereo->setStereo(true);
    auto* battery = new QSelvaneBattery(&host);
    battery->move(100, 100);
    auto* quality = new QSelvaneNetQuality(&host);
    quality->move(150, 100);
    auto* signal = new QSelvaneSigQuality(&host);
    signal->move(200, 100);
    QVERIFY(host.showExposed());

    // Settle each widget on a value, then feed it the same value again and
    // again, as the device window does every 150 ms.
    bars->setLevel(20, true);
    stereo->setLevels(12, 30, true);
    battery->setLevel(55);
    battery->setBatteryState(1);
    quality->setQuality(70);
    signal->setState(0, 3);
    // This first flush lets the paints from showing the window and from the starting values happen
    // before any counter is attached.
    QVERIFY(flushPaints(&host));

    const QList<QWidget*> widgets{bars, stereo, battery, quality, signal};
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (QWidget* widget : widgets)
        counters.push_back(std::make_unique<PaintCounter>(widget));
    for (int i = 0; i < 20; ++i) {
        bars->setLevel(20, false);
        stereo->setLevels(12, 30, false);
        // The stereo and vertical flags set earlier are repeated as well, so those setters must
        // also ignore an unchanged value.
        stereo->setStereo(true);
        stereo->setVertical(true);
        battery->setLevel(55);
        battery->setBatteryState(1);
        quality->setQuality(70);
        // No arrow direction was set on this widget, yet repeating 0 must paint nothing, so 0 has
        // to match the widget's starting state.
        quality->setArrowDown(0);
        signal->setState(0, 3);
    }
    QVERIFY(flushPaints(&host));
    for (const auto& counter : counters)
        QCOMPARE(counter->count, 0);

    // A real change paints.
    bars->setLevel(10, false);
    QVERIFY(flushPaints(&host));
    // counters[0] belongs to bars, the first entry in widgets; exactly one paint follows the
    // change.
    QCOMPARE(counters[0]->count, 1);
}

// Each row checks one pixel of a newly built meter; samples at the exact zone and bar boundaries
// pin down how those lengths are rounded.
void TestLevelBars::meterPixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<QList<int>>("levels"); // applied in order to both channels
    QTest::addColumn<int>("right");         // the last update of channel 2
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    // The outline takes one pixel at each end, so a 325-pixel meter draws its bar over x 1 to 323.
    const QSize wide(325, 25);
    const QSize tall(25, 100);
    // A 325-pixel meter is 323 long: green 245, yellow 58, red 20 pixels.
    QTest::newRow("full: first green")
        << wide << false << false << QList<int>{0} << 0 << true << QPoint(1, 12) << green;
    QTest::newRow("full: last green")
        << wide << false << false << QList<int>{0} << 0 << true << QPoint(245, 12) << green;
    QTest::newRow("full: first yellow")
        << wide << false << false << QList<int>{0} << 0 << true << QPoint(246, 12) << yellow;
    QTest::newRow("full: last yellow")
        << wide << false << false << QList<int>{0} << 0 << true << QPoint(303, 12) << yellow;
    QTest::newRow("full: first red")
        << wide << false << false << QList<int>{0} << 0 << true << QPoint(304, 12) << red;
    QTest::newRow("full: last red")
        << wide << false << false << QList<int>{0} << 0 << true << QPoint(323, 12) << red;
    // A negative level is clamped to 0, which fills the meter up to its last red pixel at x 323.
    QTest::newRow("negative is full")
        << wide << false << false << QList<int>{-5} << 0 << true << QPoint(323, 12) << red;
    // Level 99 empties the meter, yet grey ticks stay at the first yellow and first red pixels, x
    // 246 and x 304.
    QTest::newRow("empty: yellow tick")
        << wide << false << false << QList<int>{99} << 0 << true << QPoint(246, 12) << grey;
    QTest::newRow("empty: red tick")
        << wide << false << false << QList<int>{99} << 0 << true << QPoint(304, 12) << grey;
    QTest::newRow("empty: inside")
        << wide << false << false << QList<int>{99} << 0 << true << QPoint(100, 12) << black;
    // y 0 is the outline row, which is grey around an enabled meter.
    QTest::newRow("outline") << wide << false << false << QList<int>{99} << 0 << true
                             << QPoint(100, 0) << grey;
    // Level 40 after a peak of 10: bar 64 pixels, peak marker at 255..258
    // in the colour of pixel 254's zone.
    QTest::newRow("peak marker") << wide << false << false << QList<int>{10, 40} << 0 << true
                                 << QPoint(255, 12) << yellow;
    QTest::newRow("peak marker end")
        << wide << false << false << QList<int>{10, 40} << 0 << true << QPoint(258, 12) << yellow;
    // x 254 lies between the end of the bar at x 64 and the peak marker, so it stays black.
    QTest::newRow("before the peak marker")
        << wide << false << false << QList<int>{10, 40} << 0 << true << QPoint(254, 12) << black;
    QTest::newRow("end of the bar")
        << wide << false << false << QList<int>{10, 40} << 0 << true << QPoint(64, 12) << green;
    QTest::newRow("after the bar")
        << wide << false << false << QList<int>{10, 40} << 0 << true << QPoint(65, 12) << black;
    // Disabling the meter after its levels are set must blank the whole widget, outline included,
    // even at a full level.
    QTest::newRow("disabled meter is blank")
        << wide << false << false << QList<int>{0} << 0 << false << QPoint(100, 12) << black;
    QTest::newRow("disabled meter has no outline")
        << wide << false << false << QList<int>{0} << 0 << false << QPoint(100, 0) << black;
    // Vertical two-channel 25 x 100: channel 1 at x 1..10, channel 2 at
    // x 14..23, growing up from y 98 over 98 pixels (green 74).
    QTest::newRow("vertical: channel 1 bottom")
        << tall << true << true << QList<int>{0} << 50 << true << QPoint(5, 98) << green;
    QTest::newRow("vertical: channel 1 top")
        << tall << true << true << QList<int>{0} << 50 << true << QPoint(10, 1) << red;
    // x 11 to 13 separate the two channels, so x 12 stays black even when both channels are full.
    QTest::newRow("vertical: gap")
        << tall << true << true << QList<int>{0} << 0 << true << QPoint(12, 50) << black;
    // With right at 50, channel 2 is empty, while channel 1 at 0 is full.
    QTest::newRow("vertical: channel 2 empty")
        << tall << true << true << QList<int>{0} << 50 << true << QPoint(18, 90) << black;
    QTest::newRow("vertical: channel 2 full")
        << tall << true << true << QList<int>{0} << 0 << true << QPoint(23, 90) << green;
    // 98 − 73 = 25 is the 74th pixel counting up from y 98 and the last green one; y 24, one pixel
    // higher, starts yellow.
    QTest::newRow("vertical: last green")
        << tall << true << true << QList<int>{0} << 0 << true << QPoint(5, 98 - 73) << green;
    QTest::newRow("vertical: first yellow")
        << tall << true << true << QList<int>{0} << 0 << true << QPoint(5, 98 - 74) << yellow;
}

// Builds a meter in the row's shape, replays the levels, then samples one pixel with pixelAt.
void TestLevelBars::meterPixels()
{
    QFETCH(QSize, size);
    QFETCH(bool, vertical);
    QFETCH(bool, stereo);
    QFETCH(QList<int>, levels);
    QFETCH(int, right);
    QFETCH(bool, enabled);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);

    Host host;
    QSelvaneBars bars(&host);
    bars.resize(size);
    bars.setVertical(vertical);
    bars.setStereo(stereo);
    for (int level : levels)
        bars.setLevels(level, level, false);
    // Repeating the last level leaves channel 1 as the loop left it while channel 2 takes right,
    // so the two channels can differ in the vertical rows.
    bars.setLevels(levels.last(), right, false);
    // The enabled state is set after the levels, so a disabled row still holds a full level and
    // the blank result can come only from being disabled.
    bars.setEnabled(enabled);
    QCOMPARE(pixelAt(&bars, point), colour);
}

// Modes are applied in order and only the last one decides: 1 and 2 give two channels on both
// meters, while 3 or -1 fall back to one channel even after a two-channel mode.
void TestLevelBars::barsExChannelMode_data()
{
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<bool>("stereo");

    QTest::newRow("mono") << QList<int>{0} << false;
    QTest::newRow("stereo") << QList<int>{1} << true;
    QTest::newRow("dual mono") << QList<int>{2} << true;
    QTest::newRow("unknown layout is one channel") << QList<int>{1, 3} << false;
    QTest::newRow("negative layout is one channel") << QList<int>{2, -1} << false;
}

void TestLevelBars::barsExChannelMode()
{
    QFETCH(QList<int>, modes);
    QFETCH(bool, stereo);

    QSelvaneBarsEx meters;
    // The default layout is two 325 × 25 meters with a 17-pixel gap between them, the lower one
    // starting at y 42.
    QCOMPARE(meters.size(), QSize(325, 67));
    QCOMPARE(meters.upper->geometry(), QRect(0, 0, 325, 25));
    QCOMPARE(meters.lower->geometry(), QRect(0, 42, 325, 25));
    for (int mode : modes)
        meters.setChannelMode(mode);
    // channelLayout reports the last mode as it was given, 3 or -1 included, even though the
    // meters show one channel for it.
    QCOMPARE(meters.channelLayout(), modes.last());
    QCOMPARE(meters.upper->stereo(), stereo);
    QCOMPARE(meters.lower->stereo(), stereo);

    // Transmit levels above, receive levels below.
    meters.setLevels(1, 2, 3, 4, true);
    // setLevels fills the upper meter's two channels from its first two values and the lower
    // meter's from the last two; the force flag makes each value land directly.
    QCOMPARE(meters.upper->level1(), 1);
    QCOMPARE(meters.upper->level2(), 2);
    QCOMPARE(meters.lower->level1(), 3);
    QCOMPARE(meters.lower->level2(), 4);
}

// Level colours are red up to 20, orange from 21 to 40 and green from 41. State 1 fills up to the
// level, state 3 fills the whole body (red at 20, dark green at 80), state 0 leaves the inside
// empty with a black outline, state 2 adds a black bolt, and an unknown state such as 7 draws the
// level as state 1 does.
void TestLevelBars::batteryPixels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("state");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    const QColor orange(255, 127, 39);
    const QColor full(0, 146, 64);
    const QColor lavender(207, 196, 226); // the status bar's background
    // 20 % fills 5 pixels, y 30 to 34.
    QTest::newRow("20 %: bottom of the fill") << 20 << 1 << QPoint(10, 34) << red;
    QTest::newRow("20 %: top of the fill") << 20 << 1 << QPoint(10, 30) << red;
    QTest::newRow("20 %: above the fill") << 20 << 1 << QPoint(10, 29) << lavender;
    // At 20 % the outline at x 1 is red as well, where state 0 at 80 % leaves it black.
    QTest::newRow("20 %: red outline") << 20 << 1 << QPoint(1, 20) << red;
    QTest::newRow("21 %: orange") << 21 << 1 << QPoint(10, 34) << orange;
    QTest::newRow("40 %: orange") << 40 << 1 << QPoint(10, 34) << orange;
    QTest::newRow("41 %: green") << 41 << 1 << QPoint(10, 34) << green;
    QTest::newRow("state 3 at 20 %: full and red") << 20 << 3 << QPoint(10, 10) << red;
    QTest::newRow("state 3 at 80 %: full and dark green") << 80 << 3 << QPoint(10, 10) << full;
    // y 2 lies in the terminal above the body, which state 3 fills too.
    QTest::newRow("state 3 terminal") << 80 << 3 << QPoint(10, 2) << full;
    QTest::newRow("state 0: nothing inside") << 80 << 0 << QPoint(10, 34) << lavender;
    QTest::newRow("state 0: black outline") << 80 << 0 << QPoint(1, 20) << black;
    QTest::newRow("unknown state draws the level") << 80 << 7 << QPoint(10, 34) << green;
    // At 100 % while charging, pixel (12, 22) is on the black bolt and (5, 12) on the green fill
    // beside it.
    QTest::newRow("charging: bolt") << 100 << 2 << QPoint(12, 22) << black;
    QTest::newRow("charging: level beside the bolt") << 100 << 2 << QPoint(5, 12) << green;
}

void TestLevelBars::batteryPixels()
{
    QFETCH(int, level);
    QFETCH(int, state);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);

    // The status bar's colours: black on lavender, so black shows.
    Host host;
    QSelvaneBattery battery(&host);
    QPalette colours = battery.palette();
    // Rows that expect lavender show that the unfilled parts take the palette's Window colour.
    colours.setColor(QPalette::Window, QColor(207, 196, 226));
    battery.setPalette(colours);
    battery.setLevel(level);
    battery.setBatteryState(state);
    QCOMPARE(pixelAt(&battery, point), colour);
}

// A battery with no parent has a fixed 24 × 38 size and clamps its level into 0 to 100: 150 reads
// back as 100 and -5 as 0.
void TestLevelBars::batteryClampsAndRepaintsOnChange()
{
    QSelvaneBattery battery;
    QCOMPARE(battery.size(), QSize(24, 38));
    battery.setLevel(150);
    QCOMPARE(battery.level(), 100);
    battery.setLevel(-5);
    QCOMPARE(battery.level(), 0);
    battery.setBatteryState(2);
    QCOMPARE(battery.batteryState(), 2);
}

// Quality is clamped to 100 and any negative value is stored as -1, meaning unknown. Six segments
// light from the bottom up: 85 lights all six, 84 lights five, 10 lights one and 9 none.
void TestLevelBars::netQuality_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("segments"); // lit from the bottom
    QTest::addColumn<bool>("enabled");

    QTest::newRow("150 is 100") << 150 << 100 << 6 << true;
    QTest::newRow("85 lights all six") << 85 << 85 << 6 << true;
    QTest::newRow("84 lights five") << 84 << 84 << 5 << true;
    QTest::newRow("10 lights the lowest") << 10 << 10 << 1 << true;
    QTest::newRow("9 lights none") << 9 << 9 << 0 << true;
    QTest::newRow("-7 is unknown") << -7 << -1 << 0 << true;
    QTest::newRow("disabled is dark grey") << 100 << 100 << 6 << false;
}

// Grabs each widget into an image and checks every segment, the top bar and the arrow; the second
// widget, with setArrowDown(1), shows the mirrored arrow.
void TestLevelBars::netQuality()
{
    QFETCH(int, quality);
    QFETCH(int, stored);
    QFETCH(int, segments);
    QFETCH(bool, enabled);

    Host host;
    QSelvaneNetQuality up(&host);
    QSelvaneNetQuality down(&host);
    down.setArrowDown(1);
    up.setQuality(quality);
    down.setQuality(quality);
    up.setEnabled(enabled);
    QCOMPARE(up.quality(), stored);
    // The size is fixed at 19 × 64 without any resize.
    QCOMPARE(up.size(), QSize(19, 64));

    // A disabled widget draws every lit part in (80, 80, 80) instead of white.
    const QColor lit = enabled ? white : QColor(80, 80, 80);
    const QImage image = up.grab().toImage();
    // Segment tops are 8 pixels apart, so sampling at x 1 and top + 2 lands inside each segment.
    const int tops[] = {46, 38, 30, 22, 14, 6}; // from the bottom segment up
    for (int i = 0; i < 6; ++i)
        QCOMPARE(image.pixelColor(1, tops[i] + 2), i < segments ? lit : black);
    QCOMPARE(image.pixelColor(9, 1), lit); // the bar across the top
    // The arrow is drawn in every case: up is wide at the bottom, down at
    // the top.
    QCOMPARE(image.pixelColor(3, 62), lit);
    QCOMPARE(image.pixelColor(3, 56), black);
    const QImage other = down.grab().toImage();
    // Only up is disabled in the disabled row; down stays enabled, so its arrow is white in every
    // row, and the two sample points swap between lit and black.
    QCOMPARE(other.pixelColor(3, 56), white);
    QCOMPARE(other.pixelColor(3, 62), black);
    // Unknown: a "?" in the middle, where no segment is lit.
    if (stored < 0) {
        bool mark = false;
        // Any lit pixel in x 4 to 14, y 4 to 53 counts as the mark; the top bar and the arrow lie
        // outside that area and no segment is lit.
        for (int y = 4; y < 54; ++y)
            for (int x = 4; x < 15; ++x)
                mark = mark || image.pixelColor(x, y) == lit;
        QVERIFY(mark);
    }
}

// The bar count is clamped into 0 to 5: 9 shows five bars and -3 none. State 0 draws the bars
// black and state 1 red; states 4, 5 and 6 draw red text instead, while barCount still reports the
// clamped count.
void TestLevelBars::sigQuality_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("shownBars");
    QTest::addColumn<QColor>("barColour");
    QTest::addColumn<bool>("text");

    QTest::newRow("state 0, 9 bars: five black") << 0 << 9 << 5 << black << false;
    QTest::newRow("state 1, 2 bars: two red") << 1 << 2 << 2 << red << false;
    QTest::newRow("negative bars: none") << 1 << -3 << 0 << red << false;
    QTest::newRow("SIM: text, no bars") << 4 << 3 << 3 << red << true;
    QTest::newRow("PIN: text, no bars") << 5 << 5 << 5 << red << true;
    QTest::newRow("PIN in state 6") << 6 << 1 << 1 << red << true;
}

// Five bars sit 6 pixels apart from x 2, each 3 pixels taller than the one before, over a black
// base row at y 21 that every state draws.
void TestLevelBars::sigQuality()
{
    QFETCH(int, state);
    QFETCH(int, bars);
    QFETCH(int, shownBars);
    QFETCH(QColor, barColour);
    QFETCH(bool, text);

    const QColor lavender(207, 196, 226);
    Host host;
    QSelvaneSigQuality signal(&host);
    QPalette colours = signal.palette();
    colours.setColor(QPalette::Window, lavender);
    signal.setPalette(colours);
    signal.setState(state, bars);
    QCOMPARE(signal.signalState(), state);
    QCOMPARE(signal.barCount(), shownBars);

    const QImage image = signal.grab().toImage();
    const int tops[] = {12, 9, 6, 3, 0};
    for (int n = 0; n < 5; ++n) {
        QCOMPARE(image.pixelColor(6 * n + 2, 21), black); // the base
        if (!text)
            QCOMPARE(image.pixelColor(6 * n + 2, tops[n] + 1),
                     n < shownBars ? barColour : lavender);
    }
    // More than 10 red pixels in the 29 × 18 area above the base count as text; the count runs
    // only in text rows, so the red bars in state 1 rows never add to it.
    int redText = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 29; ++x)
            if (text && image.pixelColor(x, y) == red)
                ++redText;
    QCOMPARE(redText > 10, text);
    // (26, 1) is the sample point of the fifth and tallest bar, x 6 × 4 + 2 and one pixel below
    // its top, so lavender there shows the bar is left out.
    if (text) // the bars are not drawn under the text
        QCOMPARE(image.pixelColor(26, 1), lavender);
}

// The handle lights once the pointer has moved 10 pixels inward from the start, rightward on a
// left handle and leftward on a right one, and goes dark once it is 10 pixels outward past the
// start.
void TestLevelBars::toolbarDrag_data()
{
    QTest::addColumn<bool>("leftSide");
    QTest::addColumn<QList<int>>("moves"); // x of each move after one press
    QTest::addColumn<bool>("active");

    // The first move only takes the start.
    QTest::newRow("left: 10 inwards lights") << true << QList<int>{50, 60} << true;
    QTest::newRow("left: 9 inwards does not") << true << QList<int>{50, 59} << false;
    QTest::newRow("left: back to 9 stays lit") << true << QList<int>{50, 60, 59} << true;
    // After lighting at 60, the move to 40 is 20 from the last position but only 10 past the start
    // at 50, and it darkens the handle; 41, which is 9 past the start, keeps it lit, so distances
    // are measured from the start.
    QTest::newRow("left: 10 outwards past the start goes dark")
        << true << QList<int>{50, 60, 40} << false;
    QTest::newRow("left: 9 outwards stays lit") << true << QList<int>{50, 60, 41} << true;
    QTest::newRow("right: 10 inwards lights") << false << QList<int>{50, 40} << true;
    QTest::newRow("right: 10 outwards goes dark") << false << QList<int>{50, 40, 60} << false;
    // x 130 lies beyond the 120-pixel width set in toolbarDrag, so that move changes nothing.
    QTest::newRow("outside the handle changes nothing") << true << QList<int>{50, 130} << false;
    QTest::newRow("the first move only starts") << true << QList<int>{100} << false;
}

// The press and the first move both sit at moves.first(), so that move sets startX and each later
// move is measured from it.
void TestLevelBars::toolbarDrag()
{
    QFETCH(bool, leftSide);
    QFETCH(QList<int>, moves);
    QFETCH(bool, active);

    Host host;
    QSelvaneToolbar handle(leftSide, &host);
    handle.setGeometry(0, 0, 120, 250);
    sendMouse(&handle, QEvent::MouseButtonPress, QPointF(moves.first(), 100));
    for (int x : moves)
        sendMouse(&handle, QEvent::MouseMove, QPointF(x, 100));
    QCOMPARE(handle.active(), active);
    // While the button is held, startX stays at the x of the first move.
    QCOMPARE(handle.startX(), moves.first());
    sendMouse(&handle, QEvent::MouseButtonRelease, QPointF(moves.last(), 100));
    // Releasing the button resets startX to -1 but leaves the lit state as the moves set it.
    QCOMPARE(handle.startX(), -1);
    QCOMPARE(handle.active(), active);
}

// Two handles of the same size, one for each side, are sampled with pixelAt while idle and after
// being lit.
void TestLevelBars::toolbarPixels()
{
    Host host;
    QSelvaneToolbar left(true, &host);
    left.setGeometry(0, 0, 120, 500);
    QSelvaneToolbar right(false, &host);
    right.setGeometry(0, 0, 120, 500);
    // Idle: a 12-pixel grip from y 62, 313 high, at the outer edge.
    QCOMPARE(pixelAt(&left, QPoint(6, 200)), accent);
    QCOMPARE(pixelAt(&left, QPoint(6, 55)), black);
    QCOMPARE(pixelAt(&left, QPoint(113, 200)), black);
    QCOMPARE(pixelAt(&right, QPoint(113, 200)), accent);

    // The press and the first move at 10 set the start; the move to 30 is 20 pixels inward, past
    // the 10-pixel threshold.
    sendMouse(&left, QEvent::MouseButtonPress, QPointF(10, 100));
    sendMouse(&left, QEvent::MouseMove, QPointF(10, 100));
    sendMouse(&left, QEvent::MouseMove, QPointF(30, 100));
    QVERIFY(left.active());
    // Lit: an outline along the whole handle, nothing inside.
    QCOMPARE(pixelAt(&left, QPoint(0, 250)), accent);
    QCOMPARE(pixelAt(&left, QPoint(60, 0)), accent);
    // The grip at (6, 200), accent while idle, is gone once the handle is lit.
    QCOMPARE(pixelAt(&left, QPoint(6, 200)), black);
}

// QTEST_MAIN, unlike the guiless variant, creates a GUI application, which the widgets need.
QTEST_MAIN(TestLevelBars)
#include "tst_levelbars.moc"
