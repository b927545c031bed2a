// The widget toolkit: level meters and indicators, knobs, wheels, channel
// controls and a small routing matrix, each in the states the pages use.

#include "Gallery.h"
#include "GallerySupport.h"

#include "QSelvaneAudioKnob.h"
#include "QSelvaneAudioPadlock.h"
#include "QSelvaneBars.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneBattery.h"
#include "QSelvaneKnob.h"
#include "QSelvaneKnobMinimal.h"
#include "QSelvaneMatrixArrow.h"
#include "QSelvaneMatrixKnob.h"
#include "QSelvaneMatrixLabel.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMatrixScrollArea.h"
#include "QSelvaneMatrixScrollBar.h"
#include "QSelvaneNetQuality.h"
#include "QSelvaneSigQuality.h"
#include "QSelvaneToolbar.h"
#include "QSelvaneWheel.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Builds a centred, word-wrapped label as a child of parent at a fixed geometry, with its font set
// to `pixels` pixels (16 unless given); the parent owns it, and every caller here ignores the
// returned pointer.
QLabel* caption(QWidget* parent, const QString& text, QRect geometry, int pixels = 16)
{
    auto* label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPixelSize(pixels);
    label->setFont(small);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A meter fed a peak first and then a quieter level, so the marker shows.
void feed(QSelvaneBars* bars, int peak, int level, int peak2 = -1, int level2 = -1)
{
    // A negative peak2 or level2 makes the right channel copy the left, so feed(bars, 5, 12) sends
    // (5, 5, true) and then (12, 12, false). The values are read as the captions in addMeters read
    // them: 12 is drawn as -12, and 99 as no value.
    bars->setLevels(peak, peak2 < 0 ? peak : peak2, true);
    bars->setLevels(level, level2 < 0 ? level : level2, false);
}

// The status bar's colours, for the indicators that stand on it.
QWidget* statusStrip(QWidget* parent, QRect geometry)
{
    // Without auto-fill the Window brush is never painted and the strip would show the black
    // screen behind it.
    auto* strip = new QWidget(parent);
    QPalette colours = strip->palette();
    colours.setBrush(QPalette::Window, QColor(207, 196, 226));
    colours.setBrush(QPalette::WindowText, Qt::black);
    strip->setPalette(colours);
    strip->setAutoFillBackground(true);
    strip->setGeometry(geometry);
    return strip;
}

// Sends a press at fromX and two moves, the last at toX, all at y 100 and with the left button
// held. No release follows, so the target is left in the middle of a drag. Move events carry
// NoButton as their button but LeftButton in the held buttons, as Qt expects for moves, and
// sendEvent delivers each one before returning.
void drag(QWidget* target, int fromX, int toX)
{
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(x, 100), target->mapToGlobal(QPoint(x, 100)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, fromX, Qt::LeftButton);
    send(QEvent::MouseMove, fromX, Qt::LeftButton);
    send(QEvent::MouseMove, toX, Qt::LeftButton);
}

void addMeters(QWidget* screen)
{
    struct Meter
    {
        const char* text;
        int peak;
        int level;
    };
    // Rows of 25 pixels placed 35 apart from y 20, so the five meters end at 160 and the disabled
    // one that follows sits at 195.
    const Meter meters[] = {{"full scale", 0, 0},
                            {"-3, peak 0", 0, 3},
                            {"-12, peak -5", 5, 12},
                            {"-30, peak -20", 20, 30},
                            {"no value (99)", 99, 99}};
    int y = 20;
    for (const Meter& meter : meters) {
        auto* bars = new QSelvaneBars(screen);
        bars->setGeometry(150, y, 325, 25);
        feed(bars, meter.peak, meter.level);
        caption(screen, QString::fromLatin1(meter.text), QRect(0, y, 140, 25));
        y += 35;
    }
    auto* disabled = new QSelvaneBars(screen);
    disabled->setGeometry(150, y, 325, 25);
    // Only the peak is set, with the true flag, and no level follows.
    disabled->setLevel(0, true);
    disabled->setEnabled(false);
    caption(screen, QStringLiteral("disabled"), QRect(0, y, 140, 25));

    // Vertical meters as the channel controls show them.
    const int levels[][4] = {{0, 0, 2, 4}, {5, 12, 5, 20}, {30, 40, 25, 30}, {99, 99, 99, 99}};
    // Each step of 80 places a 25-wide two-channel meter at x and a 12-wide one-channel meter at x
    // + 40, giving four pairs from 520 to 760.
    int x = 520;
    for (const auto& level : levels) {
        auto* stereo = new QSelvaneBars(screen);
        stereo->setGeometry(x, 20, 25, 100);
        stereo->setVertical(true);
        stereo->setStereo(true);
        // The two-channel meter gets its own right-channel values. For {5, 12, 5, 20} the left
        // channel has peak 5 and level 12, and the right channel has peak 5 and level 20.
        feed(stereo, level[0], level[1], level[2], level[3]);
        auto* mono = new QSelvaneBars(screen);
        mono->setGeometry(x + 40, 20, 12, 100);
        mono->setVertical(true);
        feed(mono, level[0], level[1]);
        x += 80;
    }
    caption(screen, QStringLiteral("vertical, two channels and one"), QRect(520, 125, 320, 20));
}

void addBarsEx(QWidget* screen)
{
    // Only moved, never resized, so these meters keep the size they give themselves. As with
    // feed(), the call with true comes before the call with false.
    auto* mono = new QSelvaneBarsEx(screen);
    mono->move(150, 280);
    mono->setLevels(8, 8, 15, 15, true);
    mono->setLevels(14, 14, 22, 22, false);
    caption(screen, QStringLiteral("codec meters, mono"), QRect(0, 280, 140, 67));
    auto* stereo = new QSelvaneBarsEx(screen);
    stereo->move(150, 360);
    // Only this meter changes its channel mode; the first one keeps its default mode.
    stereo->setChannelMode(1);
    stereo->setLevels(2, 6, 10, 30, true);
    stereo->setLevels(4, 9, 18, 40, false);
    caption(screen, QStringLiteral("codec meters, stereo"), QRect(0, 360, 140, 67));
}

void addStatusIndicators(QWidget* screen)
{
    // The batteries and signal bars below are children of the strip, so their positions are
    // relative to the strip's corner at (520, 170).
    QWidget* strip = statusStrip(screen, QRect(520, 170, 740, 110));
    struct Battery
    {
        int level;
        int state;
        const char* text;
    };
    // The captions read the states as 0 none, 1 a level, 2 charging and 3 full. The last entry
    // shows state 3 with a 10 % level. The seven columns are 75 pixels apart, from 10 to 460.
    const Battery batteries[] = {{60, 0, "none"},      {15, 1, "15 %"},     {30, 1, "30 %"},
                                 {80, 1, "80 %"},      {60, 2, "charging"}, {100, 3, "full"},
                                 {10, 3, "full, 10 %"}};
    int x = 10;
    for (const Battery& battery : batteries) {
        auto* symbol = new QSelvaneBattery(strip);
        symbol->move(x + 23, 8);
        symbol->setLevel(battery.level);
        symbol->setBatteryState(battery.state);
        caption(strip, QString::fromLatin1(battery.text), QRect(x, 48, 70, 20), 14);
        x += 75;
    }
    // Each pair goes to setState as given. The bars sit in a row under the battery captions and
    // use the same 75-pixel columns.
    const int strengths[][2] = {{0, 0}, {0, 2}, {0, 5}, {1, 3}, {4, 3}, {5, 0}};
    x = 10;
    for (const auto& signal : strengths) {
        auto* bars = new QSelvaneSigQuality(strip);
        bars->move(x + 20, 75);
        bars->setState(signal[0], signal[1]);
        x += 75;
    }
}

void addNetQuality(QWidget* screen)
{
    // Each value is shown twice: with the default arrow, and with setArrowDown(1) 22 pixels to the
    // right. The nine columns run 60 pixels apart from 520 to 1000, so the disabled indicator
    // lands at 1060.
    const int qualities[] = {-1, 0, 10, 25, 40, 55, 70, 85, 100};
    int x = 520;
    for (int quality : qualities) {
        auto* up = new QSelvaneNetQuality(screen);
        up->move(x, 300);
        up->setQuality(quality);
        auto* down = new QSelvaneNetQuality(screen);
        down->move(x + 22, 300);
        down->setArrowDown(1);
        down->setQuality(quality);
        caption(screen, QString::number(quality), QRect(x - 5, 368, 50, 20));
        x += 60;
    }
    auto* disabled = new QSelvaneNetQuality(screen);
    disabled->move(x, 300);
    disabled->setEnabled(false);
    caption(screen, QStringLiteral("off"), QRect(x - 15, 368, 50, 20));
}

void addToolbars(QWidget* screen)
{
    // The true and false constructor arguments are the only difference between the two handles
    // before the drag.
    auto* idle = new QSelvaneToolbar(true, screen);
    idle->setGeometry(0, 440, 120, 260);
    auto* lit = new QSelvaneToolbar(false, screen);
    lit->setGeometry(1160, 440, 120, 260);
    // A leftward drag from 100 to 60 that is never released, so the right-hand handle is captured
    // while still held.
    drag(lit, 100, 60);
    caption(screen, QStringLiteral("swipe handles: idle (left), dragged (right)"),
            QRect(400, 560, 480, 30));
}

QFont knobFont(const QWidget* screen)
{
    QFont font = screen->font();
    // A copy of the screen's font at 26 pixels, set on each knob.
    font.setPixelSize(26);
    return font;
}

void addKnobs(QWidget* screen)
{
    // A gain knob of -10..42 dB with "Off" at the bottom, at several values.
    const int values[] = {-10, 0, 20, 42};
    // x carries on across the loops. The gain knobs sit at 10 to 340 and the panning knobs at 450
    // to 780, which puts the disabled and empty knobs at 890 and 1000, under their shared caption.
    int x = 10;
    for (int value : values) {
        auto* knob = new QSelvaneKnob(false, screen);
        knob->setGeometry(x, 10, 100, 100);
        knob->setFont(knobFont(screen));
        // The range is -10 to 42. The minimum is labelled Off and the maximum has no text.
        knob->setMinimumText(-10, QStringLiteral("Off"));
        knob->setMaximumText(42, QString());
        knob->setValue(value);
        x += 110;
    }
    caption(screen, QStringLiteral("gain -10..42, Off at the minimum"), QRect(10, 112, 430, 20));

    const QSelvane::PanCtrl pans[] = {QSelvane::PanNone, QSelvane::PanLeft, QSelvane::PanRight,
                                      QSelvane::PanBoth};
    for (QSelvane::PanCtrl pan : pans) {
        auto* knob = new QSelvaneKnob(true, screen);
        knob->setGeometry(x, 10, 100, 100);
        knob->setFont(knobFont(screen));
        // Each panning knob has the same range of -30 to 10 and the same value of -6, so only the
        // panning mode differs.
        knob->setMinimumText(-30, QString());
        knob->setMaximumText(10, QString());
        knob->setValue(-6);
        knob->setPanning(pan);
        x += 110;
    }
    caption(screen, QStringLiteral("panning: none, left, right, both"), QRect(450, 112, 430, 20));

    auto* disabled = new QSelvaneKnob(true, screen);
    disabled->setGeometry(x, 10, 100, 100);
    disabled->setFont(knobFont(screen));
    // Only a maximum is set here, and the knob beside it gets no range or value at all; this is
    // the empty range in the caption.
    disabled->setMaximumText(10, QString());
    disabled->setValue(5);
    disabled->setPanning(QSelvane::PanBoth);
    disabled->setEnabled(false);
    auto* empty = new QSelvaneKnob(false, screen);
    empty->setGeometry(x + 110, 10, 100, 100);
    empty->setFont(knobFont(screen));
    caption(screen, QStringLiteral("disabled, empty range"), QRect(x, 112, 210, 20));
}

// Returns the wheel shown being turned, which needs the focus once shown.
QSelvaneWheel* addWheels(QWidget* screen)
{
    // Three wheels of range 0 to 4 at x 10, 90 and 170. The turning wheel follows at 250 and the
    // light panel at 330.
    const int positions[] = {0, 2, 4};
    int x = 10;
    for (int position : positions) {
        auto* wheel = new QSelvaneWheel(screen);
        wheel->setGeometry(x, 150, 70, 70);
        wheel->setMaximum(4);
        wheel->setValue(position);
        x += 80;
    }
    // Being turned: checked and focused, in the editing colour.
    auto* editing = new QSelvaneWheel(screen);
    editing->setGeometry(x, 150, 70, 70);
    editing->setMaximum(4);
    editing->setValue(1);
    // Checked here but focused only in toolkitKnobs, after the window is shown and active, because
    // focus set on a hidden widget would not show.
    editing->setChecked(true);
    x += 80;
    // The minimal knob is drawn in black, for the editor's light panel.
    auto* panel = new QWidget(screen);
    panel->setGeometry(x, 145, 80, 80);
    panel->setAutoFillBackground(true);
    QPalette light = panel->palette();
    // The same colour as the status strip's.
    light.setBrush(QPalette::Window, QColor(207, 196, 226));
    panel->setPalette(light);
    auto* minimal = new QSelvaneKnobMinimal(panel);
    minimal->setGeometry(5, 5, 70, 70);
    caption(screen, QStringLiteral("wheel 0, 2, 4 of 4; turning; minimal knob"),
            QRect(10, 240, 450, 20));
    return editing;
}

void addChannelControls(QWidget* screen)
{
    struct Control
    {
        const char* title;
        bool panning;
        bool stereo;
        int state;
        int left;
        int right;
    };
    // The one-channel controls get 99 for their right level, which the meters show as no value.
    const Control controls[] = {{"MIC 1", false, false, 0, 12, 99},
                                {"USB", false, true, 0, 4, 9},
                                {"AES67 1", false, false, 1, 20, 99},
                                {"LINE 1", false, false, 2, 30, 99},
                                {"Stream 1 TX", true, true, 0, 2, 6}};
    // Five controls, 160 pixels apart from 420 to 1060, just left of the padlocks at 1220.
    int x = 420;
    for (const Control& control : controls) {
        auto* channel = new QSelvaneAudioKnob(control.panning, screen);
        channel->move(x, 140);
        channel->setText(QString::fromLatin1(control.title));
        // The same -10 to 42 gain range, with Off at the minimum, as the knobs above.
        channel->setMinimum(-10, QStringLiteral("Off"));
        channel->setMaximum(42, QString());
        channel->setValue(6);
        channel->setStereo(control.stereo);
        channel->setLevels(control.left, control.right, true);
        channel->setState(control.state);
        if (control.panning)
            channel->setPanning(QSelvane::PanBoth);
        x += 160;
    }
    caption(screen, QStringLiteral("channel controls: states 0, 0, 1, 2; with panning"),
            QRect(420, 302, 790, 20));
    auto* open = new QSelvaneAudioPadlock(screen);
    open->setGeometry(1220, 150, 56, 60);
    // The padlock named open is checked and the one named closed is left unchecked.
    open->setChecked(true);
    auto* closed = new QSelvaneAudioPadlock(screen);
    closed->setGeometry(1220, 230, 56, 60);
}

// A grid of 3 inputs by 10 outputs in cells of 104 x 74, with slanted output
// titles above and a row of gain knobs below, wider than its area.
constexpr int Cell = 104;
constexpr int Row = 74;
constexpr int TitleHeight = 70;
constexpr int Outputs = 10;
constexpr int Inputs = 3;

QWidget* matrixGrid()
{
    auto* grid = new QWidget;
    // 1040 by 366: ten columns, the title band of 70, then three input rows plus one row for the
    // knobs.
    grid->resize(Outputs * Cell, TitleHeight + (Inputs + 1) * Row);
    QFont titles = grid->font();
    titles.setPixelSize(20);

    for (int out = 0; out < Outputs; ++out) {
        const int x = out * Cell;
        // The output titles get -45 and the input names in addMatrix get 0; these are the slanted
        // titles in the header comment.
        auto* title = new QSelvaneMatrixLabel(-45, grid);
        title->setGeometry(x, 0, Cell, TitleHeight);
        title->setFont(titles);
        title->setAlignment(Qt::AlignCenter);
        title->setText(QStringLiteral("Out %1").arg(out + 1));
        for (int in = 0; in < Inputs; ++in) {
            auto* node = new QSelvaneMatrixNode(true, grid);
            node->setGeometry(x, TitleHeight + in * Row, Cell, Row);
            // The lines run along the rows and down the columns, not above
            // the first row.
            node->setState(in == 0 ? QSelvaneMatrixNode::Left | QSelvaneMatrixNode::Right |
                                         QSelvaneMatrixNode::Down
                                   : QSelvaneMatrixNode::AllDirections);
            // Every third crossing is checked. For example out 0 / in 0, out 1 / in 2 and out 2 /
            // in 1 are on, while out 1 / in 0 is off.
            node->setChecked((in + out) % 3 == 0);
            // Exactly one node, output 6 on input 3, is disabled.
            node->setEnabled(!(out == 5 && in == 2));
        }
        auto* knob = new QSelvaneMatrixKnob(grid);
        // Centred in its column at x + 22, and 7 pixels into the knob row at y 299.
        knob->setGeometry(x + (Cell - 60) / 2, TitleHeight + Inputs * Row + 7, 60, 60);
        knob->setMaximum(20);
        // Range 0 to 20, with values rising by 2 per output from 0 to 18.
        knob->setValue(out * 2);
    }
    return grid;
}

void addMatrix(QWidget* screen)
{
    QFont names = screen->font();
    names.setPixelSize(20);
    for (int in = 0; in < Inputs; ++in) {
        // The input names line up with the grid rows: 330 is the top of the scroll area, plus 10,
        // plus the title band, giving 410, 484 and 558.
        const int y = 330 + 10 + TitleHeight + in * Row;
        auto* name = new QSelvaneMatrixLabel(0, screen);
        name->setGeometry(0, y, 80, Row);
        name->setFont(names);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        name->setText(QStringLiteral("Input %1").arg(in + 1));
        auto* arrow = new QSelvaneMatrixArrow(1, screen);
        // Centred on its row: half a row down, minus half of its 20-pixel height.
        arrow->setGeometry(86, y + Row / 2 - 10, 18, 20);
    }
    auto* area = new QSelvaneMatrixScrollArea(false, screen);
    // The scroll area keeps room for its horizontal bar below the grid.
    area->setGeometry(110, 330, 780, 20 + TitleHeight + (Inputs + 1) * Row);
    // Set to one column's width. The vertical area below sets it to one row's height.
    area->dragStep = Cell;
    area->setWidget(matrixGrid());
    // Scrolled by one cell, so the first output column is out of view and Out 2 is at the left
    // edge.
    area->scrollBar()->setValue(Cell);
    // The four arrow directions.
    for (int direction = 0; direction < 4; ++direction) {
        auto* arrow = new QSelvaneMatrixArrow(direction, screen);
        arrow->setGeometry(1100 + direction * 40, 600, 24, 24);
    }
    // A vertical list of knobs, as the headphone pages scroll them.
    auto* column = new QSelvaneMatrixScrollArea(true, screen);
    column->setGeometry(930, 340, 120, 370);
    column->dragStep = Row;
    auto* knobs = new QWidget;
    // 8 rows of 74, or 592 pixels of knobs, in an area 370 high.
    knobs->resize(100, 8 * Row);
    for (int i = 0; i < 8; ++i) {
        auto* knob = new QSelvaneMatrixKnob(knobs);
        knob->setGeometry(20, i * Row + 7, 60, 60);
        // Range 0 to 7, with each knob showing its own index.
        knob->setMaximum(7);
        knob->setValue(i);
    }
    column->setWidget(knobs);
    // Two rows down, at 148, so the third knob is at the top.
    column->scrollBar()->setValue(2 * Row);
    caption(screen, QStringLiteral("matrix areas: horizontal, vertical"),
            QRect(1070, 500, 200, 60));
}

} // namespace

GALLERY_SCREEN(toolkitBars, "toolkit-bars")
{
    QWidget* screen = galleryBlackScreen();
    addMeters(screen);
    addBarsEx(screen);
    addStatusIndicators(screen);
    addNetQuality(screen);
    addToolbars(screen);
    return screen;
}

GALLERY_SCREEN(toolkitKnobs, "toolkit-knobs-matrix")
{
    QWidget* screen = galleryBlackScreen();
    addKnobs(screen);
    QSelvaneWheel* turning = addWheels(screen);
    addChannelControls(screen);
    addMatrix(screen);
    // Shown, activated and settled before the focus is set, so the turning wheel is drawn with the
    // focus when the picture is taken.
    screen->show();
    screen->activateWindow();
    gallerySettle();
    turning->setFocus(Qt::OtherFocusReason);
    return screen;
}
