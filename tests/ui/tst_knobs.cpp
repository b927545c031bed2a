// Knobs, the minimal knob and the choice wheel: stepping at the limits, the
// panning cycle, value texts, focus and key forwarding to the device window,
// the wheel's revert, and the pointer of an empty range. Also the audio
// channel control and its padlock.

#include "QSelvaneAudioKnob.h"
#include "QSelvaneAudioPadlock.h"
#include "QSelvaneBars.h"
#include "QSelvaneKnob.h"
#include "QSelvaneKnobMinimal.h"
#include "QSelvaneWheel.h"
#include "ToolkitProbes.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>


namespace {

// Colours compared against grabbed pixels: black is the background, white is the pointer and
// circle. grey is the title colour a disabled channel control shows.
const QColor black(Qt::black);
const QColor white(Qt::white);
const QColor grey(127, 127, 127);

// A 100 x 100 dial's pointer at the start of its range (30 degrees past
// straight down) passes through this pixel, 39 pixels from the centre.
const QPoint startPointer(30, 84);

// Sends a press then a release, so a recorder sees both halves of the key.
void key(QWidget* widget, Qt::Key code)
{
    QTest::keyPress(widget, code);
    QTest::keyRelease(widget, code);
}

// Puts a control into editing: focused and checked, as a click does.
void edit(QAbstractButton* control)
{
    // Focus comes first, and the click happens only when the control is unchecked. Clicking a
    // checked knob ends editing again, as focusOutEndsEditing shows.
    control->setFocus(Qt::MouseFocusReason);
    if (!control->isChecked())
        QTest::mouseClick(control, Qt::LeftButton);
}

} // namespace

// Tests for the knob controls and the audio channel widgets. Each private slot runs as one QtTest
// function, and each _data slot supplies rows for its partner.
class TestKnobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void knobStepping_data();
    void knobStepping();
    void knobSetValue_data();
    void knobSetValue();
    void knobRangeSettersDoNotEmit();
    void knobValueText_data();
    void knobValueText();
    void knobValueList();
    void panningCycle();
    void enterAndRightClick_data();
    void enterAndRightClick();
    void wheelTypesPlusOrMinus_data();
    void wheelTypesPlusOrMinus();
    void focusOutEndsEditing();
    void knobPaintsOnlyOnChange();
    void emptyRangeHasNoPointer();
    void minimalKnob();
    void wheelStepping_data();
    void wheelStepping();
    void wheelRevertsOnFocusOut();
    void wheelSetters();
    void audioKnobLayout();
    void audioKnobStates_data();
    void audioKnobStates();
    void audioKnobForwards();
    void padlock();
};

// Registers PanCtrl so QSignalSpy can store panningChanged arguments and
// value<QSelvane::PanCtrl>() can read them back.
void TestKnobs::initTestCase()
{
    qRegisterMetaType<QSelvane::PanCtrl>();
}

void TestKnobs::knobStepping_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("posted");

    // Range -10..10, step 3.
    QTest::newRow("plus") << 0 << true << int(Qt::Key_Plus) << 3 << false;
    QTest::newRow("minus") << 0 << true << int(Qt::Key_Minus) << -3 << false;
    QTest::newRow("plus up to the maximum") << 7 << true << int(Qt::Key_Plus) << 10 << false;
    // 9 + 3 = 12 would pass 10. The press is used up without moving the value, unlike 7 + 3, which
    // lands exactly on 10.
    QTest::newRow("plus past the maximum is used up")
        << 9 << true << int(Qt::Key_Plus) << 9 << false;
    // -9 - 3 = -12 lies below -10, so the value stays at -9 and nothing is passed on.
    QTest::newRow("minus past the minimum is used up")
        << -9 << true << int(Qt::Key_Minus) << -9 << false;
    // Without editing, the knob hands plus and minus to the window instead of stepping.
    QTest::newRow("idle: plus goes to the window") << 0 << false << int(Qt::Key_Plus) << 0 << true;
    // While editing, only the stepping keys are used. Any other key is passed on.
    QTest::newRow("editing: other keys go to the window")
        << 0 << true << int(Qt::Key_A) << 0 << true;
}

void TestKnobs::knobStepping()
{
    QFETCH(int, start);
    QFETCH(bool, editing);
    QFETCH(int, keyCode);
    QFETCH(int, value);
    QFETCH(bool, posted);

    // recorder.keys() lists what the controls passed on, each entry with kind, key and flag. The
    // checks below compare against it.
    KeyRecorder recorder;
    Host host;
    // The first constructor argument turns panning on or off. Here it is off, so Enter has no
    // panning role.
    QSelvaneKnob knob(false, &host);
    knob.setGeometry(0, 0, 100, 100);
    QVERIFY(host.showExposed());
    // The range is set before the start value because setValue clamps to the range, as
    // knobSetValue shows.
    knob.setMinimumText(-10, QString());
    knob.setMaximumText(10, QString());
    knob.setStep(3);
    knob.setValue(start);
    if (editing)
        edit(&knob);
    // The spy starts after setup, so only the key's own change is counted.
    QSignalSpy changed(&knob, &QSelvaneKnob::valueChanged);

    key(&knob, Qt::Key(keyCode));
    QCOMPARE(knob.value(), value);
    // A change emits exactly once, carrying the new value. An unchanged value emits nothing.
    QCOMPARE(changed.count(), value == start ? 0 : 1);
    if (value != start)
        QCOMPARE(changed.first().first().toInt(), value);

    // Releases always go on; presses only when the knob did not use them.
    std::vector<PostedKey> expected;
    if (posted)
        expected.push_back({QSelvaneEvent::KeyPress, keyCode, 1});
    // The release is always last and always posted, even when the press was used.
    expected.push_back({QSelvaneEvent::KeyRelease, keyCode, 1});
    const auto& keys = recorder.keys();
    QCOMPARE(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QCOMPARE(keys[i].kind, expected[i].kind);
        QCOMPARE(keys[i].key, expected[i].key);
        QCOMPARE(keys[i].flag, 1);
    }
}

void TestKnobs::knobSetValue_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("value");

    // Range -10..10.
    QTest::newRow("inside") << 0 << 4 << 4;
    QTest::newRow("above the maximum stores the maximum") << 0 << 50 << 10;
    QTest::newRow("below the minimum stores the minimum") << 0 << -50 << -10;
    // 50 clamps to 10, which is already the value, so no signal is sent.
    QTest::newRow("above the maximum at the maximum: no change") << 10 << 50 << 10;
    QTest::newRow("same value: no change") << 4 << 4 << 4;
}

void TestKnobs::knobSetValue()
{
    QFETCH(int, start);
    QFETCH(int, set);
    QFETCH(int, value);

    // No parent and no showing, because value handling needs no window.
    QSelvaneKnob knob(false);
    knob.setMinimumText(-10, QString());
    knob.setMaximumText(10, QString());
    knob.setValue(start);
    QSignalSpy changed(&knob, &QSelvaneKnob::valueChanged);
    knob.setValue(set);
    QCOMPARE(knob.value(), value);
    QCOMPARE(changed.count(), value == start ? 0 : 1);
}

void TestKnobs::knobRangeSettersDoNotEmit()
{
    QSelvaneKnob knob(false);
    knob.setMaximumText(10, QString());
    knob.setValue(2);
    QSignalSpy changed(&knob, &QSelvaneKnob::valueChanged);
    // Raising the minimum to 5 pulls the value from 2 up to 5. Lowering the maximum to 4 then
    // pulls it down to 4, leaving minimum above maximum. Neither setter emits valueChanged.
    knob.setMinimumText(5, QStringLiteral("low"));
    QCOMPARE(knob.value(), 5);
    knob.setMaximumText(4, QStringLiteral("high"));
    QCOMPARE(knob.value(), 4);
    QCOMPARE(changed.count(), 0);
}

void TestKnobs::knobValueText_data()
{
    QTest::addColumn<QString>("minimumText");
    QTest::addColumn<QString>("maximumText");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");

    // Range -20..20 with an entry for -20 ("Off") and 0 ("Unity").
    QTest::newRow("minimum text over the entry") << "Min"
                                                 << "Max" << -20 << "Min";
    QTest::newRow("entry when the minimum text is empty") << ""
                                                          << "Max" << -20 << "Off";
    QTest::newRow("maximum text") << ""
                                  << "Max" << 20 << "Max";
    // An empty maximum text with no entry for 20 falls back to the number.
    QTest::newRow("number at an empty maximum text") << ""
                                                     << "" << 20 << "20";
    QTest::newRow("entry") << "Min"
                           << "Max" << 0 << "Unity";
    QTest::newRow("number without an entry") << "Min"
                                             << "Max" << -12 << "-12";
}

void TestKnobs::knobValueText()
{
    QFETCH(QString, minimumText);
    QFETCH(QString, maximumText);
    QFETCH(int, value);
    QFETCH(QString, shown);

    QSelvaneKnob knob(false);
    knob.setMinimumText(-20, minimumText);
    knob.setMaximumText(20, maximumText);
    knob.addValue(-20, QStringLiteral("Off"));
    knob.addValue(0, QStringLiteral("Unity"));
    knob.setValue(value);
    QCOMPARE(knob.valueText(), shown);
}

void TestKnobs::knobValueList()
{
    QSelvaneKnob knob(false);
    knob.addValue(3, QStringLiteral("a"));
    knob.addValue(5, QStringLiteral("b"));
    // Duplicate values are kept and appended. indexOfValue(3) returns the first match at index 0,
    // while text "c" sits at index 2.
    knob.addValue(3, QStringLiteral("c"));
    QCOMPARE(knob.indexOfValue(3), 0);
    QCOMPARE(knob.indexOfValue(4), -1);
    QCOMPARE(knob.indexOfText(QStringLiteral("c")), 2);
    QCOMPARE(knob.indexOfText(QStringLiteral("x")), -1);
    QCOMPARE(knob.valueAt(1), 5);
    QCOMPARE(knob.textAt(1), QStringLiteral("b"));
    // An index outside 0..size-1 gives -1 for the value and a null string for the text.
    QCOMPARE(knob.valueAt(-1), -1);
    QCOMPARE(knob.textAt(-1), QString());
    QCOMPARE(knob.valueAt(3), -1);
    QCOMPARE(knob.textAt(3), QString());
    knob.clearValues();
    QCOMPARE(knob.indexOfValue(3), -1);
    QCOMPARE(knob.values().size(), 0);
}

void TestKnobs::panningCycle()
{
    KeyRecorder recorder;
    Host host;
    QSelvaneKnob knob(true, &host);
    knob.setGeometry(0, 0, 100, 100);
    QVERIFY(host.showExposed());
    edit(&knob);
    QSignalSpy panned(&knob, &QSelvaneKnob::panningChanged);

    // Each of the four presses advances the cycle one step from PanNone: Both, Left, Right and
    // back to None. Enter, Return and the device key all count.
    QTest::keyPress(&knob, Qt::Key_Enter);
    QTest::keyPress(&knob, Qt::Key_Return);
    QKeyEvent deviceEnter(QEvent::KeyPress, 352, Qt::NoModifier); // the device's own Enter
    QApplication::sendEvent(&knob, &deviceEnter);
    QTest::keyPress(&knob, Qt::Key_Enter);
    QCOMPARE(panned.count(), 4);
    const QSelvane::PanCtrl cycle[] = {QSelvane::PanBoth, QSelvane::PanLeft, QSelvane::PanRight,
                                       QSelvane::PanNone};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(panned.at(i).first().value<QSelvane::PanCtrl>(), cycle[i]);
    // Every panning press is used by the knob, so none reaches the window.
    QVERIFY(recorder.keys().empty());

    // setPanning emits only on a change, and only on a knob with panning.
    knob.setPanning(QSelvane::PanNone);
    QCOMPARE(panned.count(), 4);
    knob.setPanning(QSelvane::PanLeft);
    QCOMPARE(panned.count(), 5);
    QCOMPARE(knob.pan(), QSelvane::PanLeft);

    // A knob built without panning ignores setPanning: its pan stays PanNone and no signal is
    // sent.
    QSelvaneKnob plain(false);
    QSignalSpy plainPanned(&plain, &QSelvaneKnob::panningChanged);
    plain.setPanning(QSelvane::PanBoth);
    QCOMPARE(plain.pan(), QSelvane::PanNone);
    QCOMPARE(plainPanned.count(), 0);
}

void TestKnobs::enterAndRightClick_data()
{
    QTest::addColumn<bool>("panning");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("rightClick");
    QTest::addColumn<bool>("posted");
    // The pan is compared as an int. 3 is what one Enter or right click on an editing panning knob
    // reaches, the first step that panningCycle sees as PanBoth.
    QTest::addColumn<int>("pan");

    QTest::newRow("idle knob: Enter goes to the window") << false << false << false << true << 0;
    QTest::newRow("editing knob without panning: Enter is used up")
        << false << true << false << false << 0;
    QTest::newRow("editing knob with panning: Enter cycles") << true << true << false << false << 3;
    // An idle knob turns a right click into an Enter press for the window, instead of toggling or
    // cycling.
    QTest::newRow("idle knob: right click posts Enter") << true << false << true << true << 0;
    QTest::newRow("editing knob with panning: right click cycles")
        << true << true << true << false << 3;
}

void TestKnobs::enterAndRightClick()
{
    QFETCH(bool, panning);
    QFETCH(bool, editing);
    QFETCH(bool, rightClick);
    QFETCH(bool, posted);
    QFETCH(int, pan);

    KeyRecorder recorder;
    Host host;
    QSelvaneKnob knob(panning, &host);
    knob.setGeometry(0, 0, 100, 100);
    QVERIFY(host.showExposed());
    if (editing)
        edit(&knob);
    if (rightClick) {
        QTest::mousePress(&knob, Qt::RightButton);
        QTest::mouseRelease(&knob, Qt::RightButton);
    } else {
        QTest::keyPress(&knob, Qt::Key_Enter);
    }
    QCOMPARE(int(knob.pan()), pan);
    QCOMPARE(knob.isChecked(), editing); // the right button never toggles
    const auto& keys = recorder.keys();
    // At most one press is posted, and no release is checked here, since the Enter case sends only
    // a press.
    QCOMPARE(keys.size(), std::size_t(posted ? 1 : 0));
    if (posted) {
        QCOMPARE(keys[0].kind, int(QSelvaneEvent::KeyPress));
        QCOMPARE(keys[0].key, int(Qt::Key_Enter));
    }
}

void TestKnobs::wheelTypesPlusOrMinus_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("keyCode");

    // Only the sign of the vertical delta counts. Positive gives plus, zero or negative gives
    // minus, and a purely sideways turn counts as zero.
    QTest::newRow("away from the user") << QPoint(0, 120) << int(Qt::Key_Plus);
    // 960 is eight notches of 120 and still gives a single step.
    QTest::newRow("a large turn is still one step") << QPoint(0, 960) << int(Qt::Key_Plus);
    QTest::newRow("towards the user") << QPoint(0, -120) << int(Qt::Key_Minus);
    QTest::newRow("no vertical delta") << QPoint(0, 0) << int(Qt::Key_Minus);
    QTest::newRow("sideways") << QPoint(120, 0) << int(Qt::Key_Minus);
}

void TestKnobs::wheelTypesPlusOrMinus()
{
    QFETCH(QPoint, delta);
    QFETCH(int, keyCode);

    KeyRecorder recorder;
    Host host;
    QSelvaneKnob knob(false, &host);
    knob.setGeometry(0, 0, 100, 100);
    QSelvaneWheel wheel(&host);
    wheel.setGeometry(100, 0, 100, 100);
    QVERIFY(host.showExposed());
    knob.setMinimumText(-5, QString());
    knob.setMaximumText(5, QString());
    wheel.setMaximum(4);
    wheel.setValue(2);

    // Idle controls pass the wheel on as key presses.
    sendWheel(&knob, delta);
    sendWheel(&wheel, delta);
    const auto& keys = recorder.keys();
    QCOMPARE(keys.size(), std::size_t(2));
    QCOMPARE(keys[0].key, keyCode);
    QCOMPARE(keys[1].key, keyCode);
    QCOMPARE(keys[0].kind, int(QSelvaneEvent::KeyPress));

    // Editing controls step once per event.
    edit(&knob);
    sendWheel(&knob, delta);
    QCOMPARE(knob.value(), keyCode == Qt::Key_Plus ? 1 : -1);
    edit(&wheel);
    sendWheel(&wheel, delta);
    QCOMPARE(wheel.value(), keyCode == Qt::Key_Plus ? 3 : 1);
    // No new entries: editing controls use the wheel themselves.
    QCOMPARE(recorder.keys().size(), std::size_t(2));
}

void TestKnobs::focusOutEndsEditing()
{
    Host host;
    QSelvaneKnob knob(false, &host);
    knob.setGeometry(0, 0, 100, 100);
    QLineEdit other(&host);
    other.setGeometry(200, 0, 100, 30);
    QVERIFY(host.showExposed());
    // The window must be active, so that moving the focus delivers a real focus-out to the knob.
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    QTest::mouseClick(&knob, Qt::LeftButton);
    QVERIFY(knob.isChecked());
    QVERIFY(knob.hasFocus());
    QSignalSpy toggled(&knob, &QAbstractButton::toggled);
    other.setFocus(Qt::MouseFocusReason);
    // Losing the focus unchecks the knob and emits toggled exactly once.
    QVERIFY(!knob.isChecked());
    QCOMPARE(toggled.count(), 1);

    // A second click ends editing too.
    QTest::mouseClick(&knob, Qt::LeftButton);
    QTest::mouseClick(&knob, Qt::LeftButton);
    QVERIFY(!knob.isChecked());
}

void TestKnobs::knobPaintsOnlyOnChange()
{
    Host host;
    QSelvaneKnob knob(true, &host);
    knob.setGeometry(0, 0, 100, 100);
    knob.setMaximumText(10, QString());
    knob.setValue(4);
    QVERIFY(host.showExposed());
    // Pending paints from showing are flushed first, so the counter sees only later repaints.
    QVERIFY(flushPaints(&host));
    PaintCounter counter(&knob);
    // Setting the same value and the same pan repeatedly must not schedule any repaint.
    for (int i = 0; i < 10; ++i) {
        knob.setValue(4);
        knob.setPanning(QSelvane::PanNone);
    }
    QVERIFY(flushPaints(&host));
    QCOMPARE(counter.count, 0);
    // A real change schedules exactly one paint.
    knob.setValue(5);
    QVERIFY(flushPaints(&host));
    QCOMPARE(counter.count, 1);
}

void TestKnobs::emptyRangeHasNoPointer()
{
    Host host;
    // With a range, the start of the range has its pointer.
    QSelvaneKnob ranged(false, &host);
    ranged.setGeometry(0, 0, 100, 100);
    // Pixels are checked without the host being shown. Only the maximum is set here, so the
    // pointer is drawn at the start of the range.
    ranged.setMaximumText(10, QString());
    QCOMPARE(pixelAt(&ranged, startPointer), white);

    // Minimum equal to maximum: circle and text, no pointer, no division.
    QSelvaneKnob knob(false, &host);
    knob.setGeometry(0, 0, 100, 100);
    knob.setMinimumText(5, QString());
    knob.setMaximumText(5, QString());
    // The pointer pixel shows background, while the top of the circle at (50, 8) is still drawn.
    QCOMPARE(pixelAt(&knob, startPointer), black);
    QCOMPARE(pixelAt(&knob, QPoint(50, 8)), white); // the circle

    QSelvaneKnob extreme(false, &host);
    extreme.setGeometry(0, 0, 100, 100);
    // The width of this range does not fit in an int, yet the circle must still be drawn.
    extreme.setMinimumText(std::numeric_limits<int>::min(), QString());
    extreme.setMaximumText(std::numeric_limits<int>::max(), QString());
    QCOMPARE(pixelAt(&extreme, QPoint(50, 8)), white);

    QSelvaneWheel wheel(&host); // maximum 0
    wheel.setGeometry(0, 0, 100, 100);
    QCOMPARE(pixelAt(&wheel, startPointer), black);
    QCOMPARE(pixelAt(&wheel, QPoint(50, 8)), white);
    // Once the wheel has positions 0..3, its pointer appears at the start.
    wheel.setMaximum(3);
    QCOMPARE(pixelAt(&wheel, startPointer), white);
}

void TestKnobs::minimalKnob()
{
    KeyRecorder recorder;
    Host host;
    // Owned by host and deleted with it. Unlike the knob, the minimal knob starts checked, takes
    // strong focus and spans the whole int range.
    auto* knob = new QSelvaneKnobMinimal(&host);
    knob->setGeometry(0, 0, 100, 100);
    QLineEdit other(&host);
    other.setGeometry(200, 0, 100, 30);
    QVERIFY(host.showExposed());
    QVERIFY(knob->isChecked());
    QCOMPARE(knob->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(knob->minimum(), std::numeric_limits<int>::min());
    QCOMPARE(knob->maximum(), std::numeric_limits<int>::max());
    QCOMPARE(knob->value(), 0);

    QSignalSpy changed(knob, &QSelvaneKnob::valueChanged);
    // Before key stepping is enabled, plus is passed on rather than stepping, so nothing is
    // emitted.
    QTest::keyPress(knob, Qt::Key_Plus);
    QVERIFY(changed.isEmpty());
    QCOMPARE(recorder.keys().size(), std::size_t(1));

    knob->enableKeyStepping();
    QTest::keyPress(knob, Qt::Key_Plus);
    QTest::keyPress(knob, Qt::Key_Minus);
    sendWheel(knob, QPoint(0, 120));
    QTest::keyPress(knob, Qt::Key_A);
    // Plus, minus and the wheel each emit the step's direction, 1 or -1, while value() stays 0:
    // the signal reports the step, not a stored value.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(0).first().toInt(), 1);
    QCOMPARE(changed.at(1).first().toInt(), -1);
    QCOMPARE(changed.at(2).first().toInt(), 1);
    QCOMPARE(knob->value(), 0);
    QCOMPARE(recorder.keys().size(), std::size_t(2)); // only the 'A'

    // Losing the focus keeps it checked; stepping does not need it.
    other.setFocus(Qt::MouseFocusReason);
    QVERIFY(knob->isChecked());
    // With stepping disabled, plus is posted again, so the count grows to three while the signal
    // count stays at three.
    knob->disableKeyStepping();
    QTest::keyPress(knob, Qt::Key_Plus);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(recorder.keys().size(), std::size_t(3));
}

void TestKnobs::wheelStepping_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("value");

    // Positions 0..4, editing.
    QTest::newRow("plus") << 2 << int(Qt::Key_Plus) << 3;
    QTest::newRow("minus") << 2 << int(Qt::Key_Minus) << 1;
    QTest::newRow("minus at 0 is used up") << 0 << int(Qt::Key_Minus) << 0;
    QTest::newRow("plus at the maximum is used up") << 4 << int(Qt::Key_Plus) << 4;
}

void TestKnobs::wheelStepping()
{
    QFETCH(int, start);
    QFETCH(int, keyCode);
    QFETCH(int, value);

    KeyRecorder recorder;
    Host host;
    QSelvaneWheel wheel(&host);
    wheel.setGeometry(0, 0, 100, 100);
    QVERIFY(host.showExposed());
    wheel.setMaximum(4);
    wheel.setValue(start);
    edit(&wheel);
    QSignalSpy changed(&wheel, &QSelvaneWheel::valueChanged);
    QTest::keyPress(&wheel, Qt::Key(keyCode));
    QCOMPARE(wheel.value(), value);
    // The displayed value moves at once, but committedValue keeps the start while editing.
    QCOMPARE(wheel.committedValue(), start);
    QCOMPARE(changed.count(), value == start ? 0 : 1);
    // Editing wheel keys, including the ones used up at the ends, are never passed on.
    QVERIFY(recorder.keys().empty());
}

void TestKnobs::wheelRevertsOnFocusOut()
{
    Host host;
    QSelvaneWheel reverting(&host);
    reverting.setGeometry(0, 0, 100, 100);
    QSelvaneWheel keeping(&host);
    keeping.setGeometry(100, 0, 100, 100);
    QLineEdit other(&host);
    other.setGeometry(200, 0, 100, 30);
    QVERIFY(host.showExposed());

    // Only this wheel reverts. The other keeps the default behaviour for comparison.
    reverting.revertOnFocusOut = true;
    for (QSelvaneWheel* wheel : {&reverting, &keeping}) {
        wheel->setMaximum(5);
        wheel->setValue(2);
        edit(wheel);
        QTest::keyPress(wheel, Qt::Key_Plus);
        QTest::keyPress(wheel, Qt::Key_Plus);
        QCOMPARE(wheel->value(), 4);
        // The spy starts after the two steps, so it checks only that leaving editing itself emits
        // nothing.
        QSignalSpy changed(wheel, &QSelvaneWheel::valueChanged);
        other.setFocus(Qt::MouseFocusReason);
        QVERIFY(!wheel->isChecked());
        QVERIFY(changed.isEmpty());
    }
    // The reverting wheel falls back to its committed value 2, while the other keeps 4.
    QCOMPARE(reverting.value(), 2);
    QCOMPARE(keeping.value(), 4);
}

void TestKnobs::wheelSetters()
{
    QSelvaneWheel wheel;
    wheel.setMaximum(5);
    wheel.setValue(3);
    // Values outside 0..maximum are ignored rather than clamped, unlike the knob's setValue.
    wheel.setValue(-1);
    QCOMPARE(wheel.value(), 3);
    wheel.setValue(6);
    QCOMPARE(wheel.value(), 3);
    QCOMPARE(wheel.committedValue(), 3);
    // Lowering the maximum below the value pulls both the value and the committed value down to
    // it.
    wheel.setMaximum(1);
    QCOMPARE(wheel.value(), 1);
    QCOMPARE(wheel.committedValue(), 1);
    QCOMPARE(wheel.maximum(), 1);
}

void TestKnobs::audioKnobLayout()
{
    QSelvaneAudioKnob control(false);
    // The label sits beside the bars at x 25 across the remaining 125 pixels. Below it the knob
    // occupies 100 x 100 at (38, 60).
    QCOMPARE(control.size(), QSize(150, 160));
    QCOMPARE(control.label->geometry(), QRect(25, 0, 125, 60));
    QCOMPARE(control.knob->geometry(), QRect(38, 60, 100, 100));
    QCOMPARE(control.knob->font().pixelSize(), 26);
    QVERIFY(control.bars->vertical());
    QVERIFY(control.bars->stereo());
    QCOMPARE(control.bars->geometry(), QRect(0, 60, 25, 100));

    control.setStereo(false);
    // One channel halves the bars to 12 wide and shifts them so their right edge stays at x 25 (13
    // + 12).
    QCOMPARE(control.bars->geometry(), QRect(13, 60, 12, 100));
    control.bars->move(0, 0); // so that a repeated setStereo would show
    // The stereo setting is unchanged, so the bars keep the position set just above.
    control.setStereo(false);
    QCOMPARE(control.bars->pos(), QPoint(0, 0));

    // A one-channel control ignores the right level.
    control.setLevels(10, 20, true);
    QCOMPARE(control.bars->level1(), 10);
    QCOMPARE(control.bars->level2(), 0);
    control.setStereo(true);
    QCOMPARE(control.bars->geometry(), QRect(0, 60, 25, 100));
    control.setLevels(10, 20, true);
    QCOMPARE(control.bars->level2(), 20);

    // Captions are shown as they are.
    control.setText(QStringLiteral("<b>MIC 1</b>"));
    // Plain text format, so markup in a caption is shown as characters.
    QCOMPARE(control.label->textFormat(), Qt::PlainText);
    QCOMPARE(control.label->text(), QStringLiteral("<b>MIC 1</b>"));
}

void TestKnobs::audioKnobStates_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("knobEnabled");
    QTest::addColumn<QColor>("title");

    QTest::newRow("new control") << QList<int>{} << true << white;
    // State 1 disables only the knob. State 2 also greys the title. A later 1 keeps whatever title
    // colour was there.
    QTest::newRow("1: knob disabled, title unchanged") << QList<int>{1} << false << white;
    QTest::newRow("2: knob disabled, title grey") << QList<int>{2} << false << grey;
    QTest::newRow("1 after 2 keeps the title grey") << QList<int>{2, 1} << false << grey;
    QTest::newRow("0 after 2: white and enabled") << QList<int>{2, 0} << true << white;
    // Any other state disables the knob but sets the title white.
    QTest::newRow("another state: white, disabled") << QList<int>{2, 7} << false << white;
}

void TestKnobs::audioKnobStates()
{
    QFETCH(QList<int>, states);
    QFETCH(bool, knobEnabled);
    QFETCH(QColor, title);

    Host host;
    QSelvaneAudioKnob control(false, &host);
    for (int state : states)
        control.setState(state);
    QCOMPARE(control.state(), states.isEmpty() ? 0 : states.last());
    QCOMPARE(control.knob->isEnabled(), knobEnabled);
    // The title colour must match in all three palette groups, so it does not change when the
    // window loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(control.label->palette().color(group, QPalette::WindowText), title);
    // The meter keeps showing levels whatever the state.
    QVERIFY(control.bars->isEnabled());
}

void TestKnobs::audioKnobForwards()
{
    QSelvaneAudioKnob control(true);
    control.setMinimum(-10, QStringLiteral("Off"));
    control.setMaximum(10, QString());
    QSignalSpy gain(&control, &QSelvaneAudioKnob::knobGainChanged);
    QSignalSpy panning(&control, &QSelvaneAudioKnob::knobPanningChanged);

    // The control passes values and pans to its knob and re-emits them. Repeating the same value
    // or pan emits nothing.
    control.setValue(3);
    control.setValue(3);
    QCOMPARE(gain.count(), 1);
    QCOMPARE(gain.first().first().toInt(), 3);
    control.setPanning(QSelvane::PanRight);
    control.setPanning(QSelvane::PanRight);
    QCOMPARE(panning.count(), 1);
    QCOMPARE(panning.first().first().value<QSelvane::PanCtrl>(), QSelvane::PanRight);

    control.addValue(0, QStringLiteral("Unity"));
    QCOMPARE(control.indexOfValue(0), 0);
    QCOMPARE(control.indexOfText(QStringLiteral("Unity")), 0);
    QCOMPARE(control.valueAt(0), 0);
    QCOMPARE(control.textAt(0), QStringLiteral("Unity"));
    control.clearValues();
    QCOMPARE(control.valueAt(0), -1);
    // Clearing the value list leaves the minimum text set through setMinimum.
    QCOMPARE(control.knob->minimumText(), QStringLiteral("Off"));
    // Defaults of a new control: id 0 and tag1 -1.
    QCOMPARE(control.id, 0);
    QCOMPARE(control.tag1, -1);
}

void TestKnobs::padlock()
{
    Host host;
    QSelvaneAudioPadlock lock(&host);
    lock.setGeometry(0, 0, 64, 60);
    QVERIFY(host.showExposed());
    // The padlock never takes focus. index starts at 0, and input and output at -1.
    QCOMPARE(lock.focusPolicy(), Qt::NoFocus);
    QCOMPARE(lock.index, 0);
    QCOMPARE(lock.input, -1);
    QCOMPARE(lock.output, -1);
    QSignalSpy toggled(&lock, &QAbstractButton::toggled);
    // One left click checks the padlock and emits toggled once.
    QTest::mouseClick(&lock, Qt::LeftButton);
    QVERIFY(lock.isChecked());
    QCOMPARE(toggled.count(), 1);
    // Both pictures paint (or, without the images, nothing) without trouble.
    QVERIFY(!lock.grab().isNull());
    // Grabs the unchecked state too, so both pictures are painted once.
    lock.setChecked(false);
    QVERIFY(!lock.grab().isNull());
}

// Creates the application object the widget tests need and runs every slot. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestKnobs)
#include "tst_knobs.moc"
