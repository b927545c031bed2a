// The routing matrix's widgets: node lines and states, the matrix knob's
// keys, arrows, rotated labels, the position bar with an empty range, the
// drag-stepped scroll area and the thin scroll-bar style.

#include "QSelvaneMatrixArrow.h"
#include "QSelvaneMatrixKnob.h"
#include "QSelvaneMatrixLabel.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMatrixScrollArea.h"
#include "QSelvaneMatrixScrollBar.h"
#include "QSelvaneSlideStyle.h"
#include "ToolkitProbes.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QtTest>

namespace {

// Pixel checks compare exact colours, so these values must match what the widgets paint: grey is
// the disabled and groove colour, and accent is the scroll-bar handle colour.
const QColor black(Qt::black);
const QColor white(Qt::white);
const QColor red(Qt::red);
const QColor grey(127, 127, 127);
const QColor accent(0, 162, 232);

// Sample points of a 104 x 74 node (centre 51, 36; circle 29..73 x 14..58).
const QPoint leftLine(10, 36);
const QPoint rightLine(90, 36);
const QPoint upLine(51, 5);
const QPoint downLine(51, 68);
const QPoint centre(51, 36);
// The circle point lies on the circle's left edge at x 29; insideCircle lies between that edge and
// the centre, where a cross-point leaves a gap but a junction draws its line through.
const QPoint circle(29, 36);
const QPoint insideCircle(38, 36);

} // namespace

// Each slot with a _data partner runs once for every row the partner adds, and reads the row's
// columns by name with QFETCH; the column types must match the QFETCH types exactly.
class TestMatrixWidgets : public QObject
{
    Q_OBJECT

private slots:
    void nodePixels_data();
    void nodePixels();
    void nodeClicks();
    void nodeRepaintsOnlyOnChange();
    void matrixKnobKeys_data();
    void matrixKnobKeys();
    void matrixKnobSetters();
    void matrixKnobFocusOut();
    void matrixKnobEmptyRange();
    void arrows_data();
    void arrows();
    void labelAngle();
    void scrollBarPixels_data();
    void scrollBarPixels();
    void scrollAreaBuild();
    void scrollAreaDrag_data();
    void scrollAreaDrag();
    void slideStyle();
};

// Each row builds one node and samples one pixel. The first column picks a cross-point or a
// junction, and the second is the state passed to setState. The expected colour is white for drawn
// parts, black for background, red for a checked dot and grey for the dot, line and circle of a
// disabled node.
void TestMatrixWidgets::nodePixels_data()
{
    QTest::addColumn<bool>("crossPoint");
    QTest::addColumn<int>("directions");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("cross-point, 0: left line") << true << 0 << false << true << leftLine << white;
    QTest::newRow("cross-point, 0: right line") << true << 0 << false << true << rightLine << white;
    QTest::newRow("cross-point, 0: up line") << true << 0 << false << true << upLine << white;
    QTest::newRow("cross-point, 0: down line") << true << 0 << false << true << downLine << white;
    QTest::newRow("cross-point: circle") << true << 0 << false << true << circle << white;
    QTest::newRow("cross-point: no line inside the circle")
        << true << 0 << false << true << insideCircle << black;
    QTest::newRow("cross-point: no dot unchecked") << true << 0 << false << true << centre << black;
    QTest::newRow("cross-point, 14: no left line")
        << true << 14 << false << true << leftLine << black;
    QTest::newRow("cross-point, 14: right line")
        << true << 14 << false << true << rightLine << white;
    QTest::newRow("cross-point, 14: up line") << true << 14 << false << true << upLine << white;
    QTest::newRow("cross-point, 14: down line") << true << 14 << false << true << downLine << white;
    QTest::newRow("checked: red dot") << true << 0 << true << true << centre << red;
    QTest::newRow("disabled: grey dot") << true << 0 << true << false << centre << grey;
    QTest::newRow("disabled: grey line") << true << 0 << true << false << leftLine << grey;
    QTest::newRow("disabled: grey circle") << true << 0 << true << false << circle << grey;
    // A junction with state 0 draws a full cross, including the stretch inside the circle, unlike
    // a cross-point.
    QTest::newRow("junction, 0: full cross") << false << 0 << false << true << centre << white;
    QTest::newRow("junction, 0: through the middle")
        << false << 0 << false << true << insideCircle << white;
    QTest::newRow("junction, 1: left half") << false << 1 << false << true << leftLine << white;
    QTest::newRow("junction, 1: no right half")
        << false << 1 << false << true << rightLine << black;
    QTest::newRow("junction, 1: no up line") << false << 1 << false << true << upLine << black;
    QTest::newRow("junction, 12: down") << false << 12 << false << true << downLine << white;
    QTest::newRow("junction, 12: no left") << false << 12 << false << true << leftLine << black;
}

void TestMatrixWidgets::nodePixels()
{
    QFETCH(bool, crossPoint);
    QFETCH(int, directions);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);

    Host host;
    QSelvaneMatrixNode node(crossPoint, &host);
    node.setGeometry(0, 0, 104, 74);
    node.setState(directions);
    node.setChecked(checked);
    node.setEnabled(enabled);
    // setState stores the value as given, and directions() returns it unchanged in every row,
    // including 0.
    QCOMPARE(node.directions(), directions);
    QCOMPARE(pixelAt(&node, point), colour);
}

void TestMatrixWidgets::nodeClicks()
{
    Host host;
    QSelvaneMatrixNode crossPoint(true, &host);
    crossPoint.setGeometry(0, 0, 104, 74);
    QSelvaneMatrixNode junction(false, &host);
    // The junction sits beside the cross-point at x 104, so the two 104-wide nodes do not overlap
    // and each click reaches its own node.
    junction.setGeometry(104, 0, 104, 74);
    QVERIFY(host.showExposed());
    QCOMPARE(crossPoint.focusPolicy(), Qt::ClickFocus);
    // Both indices start at -1 on a fresh node.
    QCOMPARE(crossPoint.input, -1);
    QCOMPARE(crossPoint.output, -1);

    QSignalSpy toggled(&crossPoint, &QAbstractButton::toggled);
    QSignalSpy clicked(&crossPoint, &QAbstractButton::clicked);
    // A click on a cross-point checks it and emits toggled and clicked once each; clicked carries
    // the new checked state, true here.
    QTest::mouseClick(&crossPoint, Qt::LeftButton);
    QVERIFY(crossPoint.isChecked());
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toBool(), true);

    QSignalSpy junctionClicked(&junction, &QAbstractButton::clicked);
    // A junction still emits clicked but does not become checked.
    QTest::mouseClick(&junction, Qt::LeftButton);
    QVERIFY(!junction.isChecked());
    QCOMPARE(junctionClicked.count(), 1);
}

void TestMatrixWidgets::nodeRepaintsOnlyOnChange()
{
    Host host;
    QSelvaneMatrixNode node(true, &host);
    node.setGeometry(10, 10, 104, 74);
    node.setState(14);
    QVERIFY(host.showExposed());
    // Paints from showing the host are flushed before the counter is attached, so it counts only
    // what the later setState calls cause.
    QVERIFY(flushPaints(&host));
    PaintCounter counter(&node);
    // Setting the state the node already holds must cause no repaint; changing 14 to 0 must cause
    // exactly one.
    node.setState(14);
    QVERIFY(flushPaints(&host));
    QCOMPARE(counter.count, 0);
    node.setState(0);
    QVERIFY(flushPaints(&host));
    QCOMPARE(counter.count, 1);
}

// Rows with editing set click the knob first so it is checked. Rows with wheel set send a 120-unit
// angle delta instead of the key, upward for Key_Plus and downward otherwise. The value column is
// the knob's value afterwards.
void TestMatrixWidgets::matrixKnobKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("wheel");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("value");

    // Range -3..3, step 1.
    QTest::newRow("plus") << 0 << true << false << int(Qt::Key_Plus) << 1;
    QTest::newRow("minus") << 0 << true << false << int(Qt::Key_Minus) << -1;
    // At either end of the range the step is clamped away, so the value stays and no signal
    // follows.
    QTest::newRow("plus at the maximum") << 3 << true << false << int(Qt::Key_Plus) << 3;
    QTest::newRow("minus at the minimum") << -3 << true << false << int(Qt::Key_Minus) << -3;
    QTest::newRow("wheel up") << 0 << true << true << int(Qt::Key_Plus) << 1;
    QTest::newRow("wheel down") << 0 << true << true << int(Qt::Key_Minus) << -1;
    // Without the click the knob is not checked, and it ignores both keys and the wheel.
    QTest::newRow("idle: plus ignored") << 0 << false << false << int(Qt::Key_Plus) << 0;
    QTest::newRow("idle: wheel ignored") << 0 << false << true << int(Qt::Key_Minus) << 0;
    QTest::newRow("other keys dropped") << 0 << true << false << int(Qt::Key_Enter) << 0;
}

void TestMatrixWidgets::matrixKnobKeys()
{
    QFETCH(int, start);
    QFETCH(bool, editing);
    QFETCH(bool, wheel);
    QFETCH(int, keyCode);
    QFETCH(int, value);

    // Created first, so the recorder is in place before any key is sent; its keys are checked at
    // the end.
    KeyRecorder recorder;
    Host host;
    QSelvaneMatrixKnob knob(&host);
    knob.setGeometry(0, 0, 74, 74);
    QVERIFY(host.showExposed());
    // The range is set before the start value; otherwise a start of -3 would be clamped by the
    // default minimum of 0.
    knob.setMinimum(-3);
    knob.setMaximum(3);
    knob.setValue(start);
    if (editing) {
        // Focus is given before the click, so the knob already holds it when the click puts it
        // into the checked, editing state.
        knob.setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(&knob, Qt::LeftButton);
        QVERIFY(knob.isChecked());
    }
    // The spy is attached after the setup, so the setValue call above is not counted.
    QSignalSpy changed(&knob, &QSelvaneMatrixKnob::valueChanged);
    if (wheel)
        sendWheel(&knob, QPoint(0, keyCode == Qt::Key_Plus ? 120 : -120));
    else
        QTest::keyPress(&knob, Qt::Key(keyCode));
    QCOMPARE(knob.value(), value);
    // There is one signal when the value moved and none otherwise: plus from 3 leaves 3 with a
    // count of 0, and plus from 0 gives 1 with a count of 1.
    QCOMPARE(changed.count(), value == start ? 0 : 1);
    // The matrix knob never passes a key press on to the device window.
    QVERIFY(recorder.keys().empty());
}

void TestMatrixWidgets::matrixKnobSetters()
{
    QSelvaneMatrixKnob knob;
    // A default knob steps by 1 and, as the clamp to 0 below shows, starts with a minimum of 0.
    QCOMPARE(knob.step(), 1);
    knob.setMaximum(10);
    QSignalSpy changed(&knob, &QSelvaneMatrixKnob::valueChanged);
    // Out-of-range values are clamped rather than refused, and the clamped change still emits
    // valueChanged: 20 becomes 10, then -5 becomes 0.
    knob.setValue(20);
    QCOMPARE(knob.value(), 10);
    QCOMPARE(changed.count(), 1);
    knob.setValue(-5);
    QCOMPARE(knob.value(), 0);
    QCOMPARE(changed.count(), 2);
    // Moving the range moves the value without a signal.
    knob.setMinimum(4);
    QCOMPARE(knob.value(), 4);
    // A maximum below the current minimum still sets the value: with minimum 4 and maximum 2, the
    // value ends at 2.
    knob.setMaximum(2);
    QCOMPARE(knob.value(), 2);
    QCOMPARE(changed.count(), 2);
}

void TestMatrixWidgets::matrixKnobFocusOut()
{
    Host host;
    QSelvaneMatrixKnob knob(&host);
    knob.setGeometry(0, 0, 74, 74);
    QLineEdit other(&host);
    other.setGeometry(200, 0, 100, 30);
    QVERIFY(host.showExposed());
    knob.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(&knob, Qt::LeftButton);
    QVERIFY(knob.isChecked());
    // Moving focus to another widget ends editing, so the knob is unchecked without any click on
    // it.
    other.setFocus(Qt::MouseFocusReason);
    QVERIFY(!knob.isChecked());
}

void TestMatrixWidgets::matrixKnobEmptyRange()
{
    Host host;
    // 100 x 100 so that the start pointer passes through (30, 84).
    QSelvaneMatrixKnob ranged(&host);
    ranged.setGeometry(0, 0, 100, 100);
    // Only the first knob gets a range; the second keeps the default range, which is the empty
    // case under test.
    ranged.setMaximum(10);
    QCOMPARE(pixelAt(&ranged, QPoint(30, 84)), white);

    QSelvaneMatrixKnob empty(&host);
    empty.setGeometry(0, 0, 100, 100);
    // With an empty range, the pointer sample at (30, 84) stays black while a white mark is still
    // drawn at (50, 8).
    QCOMPARE(pixelAt(&empty, QPoint(30, 84)), black);
    QCOMPARE(pixelAt(&empty, QPoint(50, 8)), white);
}

// filled must be white and empty must be black; direction 4 has no filled point, which is marked
// by a negative x.
void TestMatrixWidgets::arrows_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("filled");
    QTest::addColumn<QPoint>("empty");

    // A 40 x 40 arrow.
    QTest::newRow("left") << 0 << QPoint(35, 20) << QPoint(3, 3);
    QTest::newRow("right") << 1 << QPoint(5, 20) << QPoint(36, 3);
    QTest::newRow("up") << 2 << QPoint(20, 35) << QPoint(3, 3);
    QTest::newRow("down") << 3 << QPoint(20, 5) << QPoint(3, 36);
    QTest::newRow("4 draws nothing") << 4 << QPoint(-1, -1) << QPoint(20, 20);
}

void TestMatrixWidgets::arrows()
{
    QFETCH(int, direction);
    QFETCH(QPoint, filled);
    QFETCH(QPoint, empty);

    Host host;
    QSelvaneMatrixArrow arrow(direction, &host);
    arrow.setGeometry(0, 0, 40, 40);
    // The arrow is grabbed without showing the host; grab renders the widget directly.
    const QImage image = arrow.grab().toImage();
    if (filled.x() >= 0)
        QCOMPARE(image.pixelColor(filled), white);
    QCOMPARE(image.pixelColor(empty), black);
    // For direction 4, each of the 1600 pixels must be black, not just the sample point.
    if (direction == 4) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(image.pixelColor(x, y), black);
    }
}

void TestMatrixWidgets::labelAngle()
{
    Host host;
    // Returns the leftmost and rightmost columns holding any pixel with lightness above 128; an
    // all-dark image gives first equal to the width and last equal to -1.
    const auto whiteColumns = [](QWidget* widget) {
        const QImage image = widget->grab().toImage();
        int first = image.width();
        int last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() > 128) {
                    first = qMin(first, x);
                    last = qMax(last, x);
                }
        struct Span
        {
            int first;
            int last;
        };
        return Span{first, last};
    };

    // Straight: the text keeps its alignment.
    QSelvaneMatrixLabel straight(0, &host);
    straight.setGeometry(0, 0, 200, 40);
    straight.setText(QStringLiteral("<i>AES</i>"));
    straight.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto right = whiteColumns(&straight);
    // Right-aligned, the text reaches within 10 pixels of the right edge and starts past column
    // 60.
    QVERIFY(right.first > 60);
    QVERIFY(right.last >= 190);
    straight.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto left = whiteColumns(&straight);
    // Left-aligned, it starts within 2 pixels of the left edge and ends before column 140.
    QVERIFY(left.first <= 2);
    QVERIFY(left.last < 140);
    // The text is drawn as it is: the markup shows, wider than "AES".
    QVERIFY(left.last - left.first > 60);

    // Turned a quarter: the text stands in a narrow column about the centre.
    QSelvaneMatrixLabel turned(90, &host);
    turned.setGeometry(0, 0, 200, 200);
    turned.setText(QStringLiteral("Stream"));
    turned.setAlignment(Qt::AlignCenter);
    const auto column = whiteColumns(&turned);
    // Turned 90 degrees in a 200-pixel square, the text stays inside columns 81 to 119, around the
    // centre at 100.
    QVERIFY(column.first > 80);
    QVERIFY(column.last < 120);

    turned.setEnabled(false);
    const QImage disabled = turned.grab().toImage();
    // Disabled, the label draws the exact grey somewhere in that column band; the outer loop stops
    // at the first row where a match is found.
    bool greyText = false;
    for (int y = 0; y < 200 && !greyText; ++y)
        for (int x = 80; x < 120; ++x)
            greyText = greyText || disabled.pixelColor(x, y) == grey;
    QVERIFY(greyText);
}

// Worked example: maximum 200 and value 100 give 80 * 100 / 200 = 40, so the handle covers 40 to
// 59. Maximum 0 leaves no handle, which is marked by -1.
void TestMatrixWidgets::scrollBarPixels_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("handleStart"); // -1: no handle

    // A bar 100 long: the handle is 20, starting at 80 * value / maximum.
    QTest::newRow("empty range: only the groove") << true << 0 << 0 << -1;
    QTest::newRow("vertical at the top") << true << 200 << 0 << 0;
    QTest::newRow("vertical in the middle") << true << 200 << 100 << 40;
    QTest::newRow("vertical at the end") << true << 200 << 200 << 80;
    QTest::newRow("horizontal in the middle") << false << 200 << 100 << 40;
    QTest::newRow("horizontal empty range") << false << 0 << 0 << -1;
}

void TestMatrixWidgets::scrollBarPixels()
{
    QFETCH(bool, vertical);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, handleStart);

    Host host;
    QSelvaneMatrixScrollBar bar(vertical, &host);
    // The bar is 10 thick and 100 long in either orientation, matching the 100-pixel length the
    // expected handle positions assume.
    bar.setGeometry(0, 0, vertical ? 10 : 100, vertical ? 100 : 10);
    bar.setRange(0, maximum);
    bar.setValue(value);
    const QImage image = bar.grab().toImage();
    // Every pixel along the bar's middle line, 5 across, is checked: accent inside the handle's 20
    // pixels and grey for the groove elsewhere.
    for (int along = 0; along < 100; ++along) {
        const bool handle = handleStart >= 0 && along >= handleStart && along < handleStart + 20;
        const QPoint point = vertical ? QPoint(5, along) : QPoint(along, 5);
        QCOMPARE(image.pixelColor(point), handle ? accent : grey);
    }
}

void TestMatrixWidgets::scrollAreaBuild()
{
    // Each pass builds a fresh area for one orientation.
    for (bool vertical : {true, false}) {
        QSelvaneMatrixScrollArea area(vertical);
        // A new area has a drag step of 10 and no drag in progress, shown by lastX and lastY of
        // -1.
        QCOMPARE(area.dragStep, 10);
        QCOMPARE(area.lastX(), -1);
        QCOMPARE(area.lastY(), -1);
        QSelvaneMatrixScrollBar* bar = area.scrollBar();
        // With no content the bar is disabled. It is 10 thick across, it is the inner scroll
        // area's own bar for the chosen axis, and its style reports a 10-pixel extent.
        QVERIFY(!bar->isEnabled());
        QCOMPARE(vertical ? bar->maximumWidth() : bar->maximumHeight(), 10);
        QCOMPARE(vertical ? area.scrollArea()->verticalScrollBar()
                          : area.scrollArea()->horizontalScrollBar(),
                 static_cast<QScrollBar*>(bar));
        QCOMPARE(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent), 10);
        // The inner scroll area takes no focus and does not resize its widget, so the grid keeps
        // its own size and can be larger than the view.
        QCOMPARE(area.scrollArea()->focusPolicy(), Qt::NoFocus);
        QVERIFY(!area.scrollArea()->widgetResizable());
        QCOMPARE(area.widget(), nullptr);
        auto* grid = new QWidget;
        area.setWidget(grid);
        QCOMPARE(area.widget(), grid);
    }
}

void TestMatrixWidgets::scrollAreaDrag_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("moves");  // positions along the axis, after one press
    QTest::addColumn<QList<int>>("values"); // the bar's value after each move
    QTest::addColumn<bool>("viaGrid");      // events sent to the grid, as a finger on it
    QTest::addColumn<int>("gridLength");    // along the axis

    // dragStep 74, a 300 x 500 area over a 2000 x 2000 grid; the bar starts
    // at 500 so that both directions can scroll.
    QTest::newRow("60 pixels do not scroll")
        << true << 500 << QList<int>{450, 390} << QList<int>{500, 500} << false << 2000;
    // A scroll happens once the pointer is dragStep or more from where the last scroll happened,
    // and moves the bar by one step only. From 450 to 250 is 200 pixels but gives one step, 500 to
    // 574, and 250 becomes the new reference.
    QTest::newRow("200 pixels in one event scroll one step")
        << true << 500 << QList<int>{450, 390, 250} << QList<int>{500, 500, 574} << false << 2000;
    // From the new reference 250, the moves to 176 and 102 are each 74 further, so each adds one
    // step: 648, then 722.
    QTest::newRow("then 74 pixels twice scroll a step each")
        << true << 500 << QList<int>{450, 390, 250, 176, 102} << QList<int>{500, 500, 574, 648, 722}
        << false << 2000;
    // Dragging the other way, 100 to 180, covers 80 pixels and lowers the value by one step, from
    // 500 to 426.
    QTest::newRow("dragging down scrolls back")
        << true << 500 << QList<int>{100, 180} << QList<int>{500, 426} << false << 2000;
    // In the 500-high frame, 600 lies outside: that move does nothing and keeps 300 as the
    // reference. So 240 is only 60 away, and 226, 74 away, scrolls to 648.
    QTest::newRow("outside the frame: no scroll, last position kept")
        << true << 500 << QList<int>{450, 300, 600, 240, 226} << QList<int>{500, 574, 574, 574, 648}
        << false << 2000;
    // From 0 a backward step would reach -74; the bar's range holds the value at 0.
    QTest::newRow("the range is kept")
        << true << 0 << QList<int>{100, 200} << QList<int>{0, 0} << false << 2000;
    QTest::newRow("horizontal: along x")
        << false << 500 << QList<int>{250, 150} << QList<int>{500, 574} << false << 2000;
    QTest::newRow("a finger on the grid drags it")
        << true << 500 << QList<int>{450, 350} << QList<int>{500, 574} << true << 2000;
    // A 400-high grid fits the 500-high view, so the bar has no room to move and stays at 0
    // whatever the drag.
    QTest::newRow("a grid that fits does not scroll")
        << true << 0 << QList<int>{450, 300, 100} << QList<int>{0, 0, 0} << false << 400;
}

void TestMatrixWidgets::scrollAreaDrag()
{
    QFETCH(bool, vertical);
    QFETCH(int, start);
    QFETCH(QList<int>, moves);
    QFETCH(QList<int>, values);
    QFETCH(bool, viaGrid);
    QFETCH(int, gridLength);

    // The host is 600 square, so the 300 x 500 area fits inside it in either orientation.
    Host host(QSize(600, 600));
    QSelvaneMatrixScrollArea area(vertical, &host);
    area.setGeometry(0, 0, vertical ? 300 : 500, vertical ? 500 : 300);
    // The data's worked values assume this drag step of 74.
    area.dragStep = 74;
    auto* grid = new QWidget;
    grid->resize(gridLength, gridLength);
    area.setWidget(grid);
    QVERIFY(host.showExposed());
    QScrollBar* bar = area.scrollBar();
    // The bar's maximum follows the grid: above 1000 for the 2000 grid, below it for the 400 grid.
    QCOMPARE(bar->maximum() > 1000, gridLength > 1000);
    bar->setValue(start);

    // at turns a position along the axis into a point 150 across. For viaGrid it maps that frame
    // point into the grid's coordinates, so both targets see the same spot.
    const auto at = [&](int along) {
        const QPointF inFrame = vertical ? QPointF(150, along) : QPointF(along, 150);
        return viaGrid ? QPointF(grid->mapFrom(&area, inFrame.toPoint())) : inFrame;
    };
    QWidget* target = viaGrid ? grid : static_cast<QWidget*>(&area);
    // The press happens at the first move's position, so the first move travels zero pixels and
    // the first expected value equals the start.
    sendMouse(target, QEvent::MouseButtonPress, at(moves.first()));
    QList<int> seen;
    for (int along : moves) {
        sendMouse(target, QEvent::MouseMove, at(along));
        seen << bar->value();
    }
    QCOMPARE(seen, values);
    sendMouse(target, QEvent::MouseButtonRelease, at(moves.last()));
    // After the release no drag is in progress, so both last positions are back to -1.
    QCOMPARE(area.lastX(), -1);
    QCOMPARE(area.lastY(), -1);
}

void TestMatrixWidgets::slideStyle()
{
    auto* style = new QSelvaneSlideStyle;
    QScrollBar bar;
    // Parenting the style to the bar means the bar deletes it when the bar is destroyed.
    style->setParent(&bar);
    bar.setStyle(style);
    // The scroll-bar extent is 10, while another metric, the button margin, matches the
    // application style.
    QCOMPARE(style->pixelMetric(QStyle::PM_ScrollBarExtent), 10);
    QCOMPARE(style->pixelMetric(QStyle::PM_ButtonMargin),
             QApplication::style()->pixelMetric(QStyle::PM_ButtonMargin));
    QStyleOptionSlider option;
    // sizeFromContents hands the contents size back unchanged for a scroll bar.
    QCOMPARE(style->sizeFromContents(QStyle::CT_ScrollBar, &option, QSize(7, 9), &bar),
             QSize(7, 9));
    // A default QScrollBar is vertical, so the width of its size hint is the 10-pixel extent.
    QCOMPARE(bar.sizeHint().width(), 10);
}

// QTEST_MAIN supplies main, creating the application object the widgets need and running each
// private slot in declaration order.
QTEST_MAIN(TestMatrixWidgets)
#include "tst_matrixwidgets.moc"
