/*
 * A checkable dial control. A click checks it for editing; while it is checked, '+' and '-' (also
 * typed by the mouse wheel) step the value within m_range, and Enter (also typed by a right click)
 * cycles the routing when panning is on. Keys it does not use, and all key releases, go to the
 * device window. The paint event draws the value text, the routing letters and the dial.
 */
#include "QSelvaneKnob.h"

#include "QSelvaneColours.h"
#include "QSelvaneControlKeys.h"
#include "QSelvaneDial.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A key code of the device's own keyboard that confirms like Enter.
constexpr int DeviceEnterKey = 352;

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == DeviceEnterKey;
}

// Cycles Both, Left, Right, None and back to Both; PanNone and any other value go to Both.
QSelvane::PanCtrl nextPanning(QSelvane::PanCtrl pan)
{
    switch (pan) {
    case QSelvane::PanBoth:
        return QSelvane::PanLeft;
    case QSelvane::PanLeft:
        return QSelvane::PanRight;
    case QSelvane::PanRight:
        return QSelvane::PanNone;
    default:
        return QSelvane::PanBoth;
    }
}

} // namespace

QSelvaneKnob::QSelvaneKnob(bool panning, QWidget* parent)
    : QAbstractButton(parent), m_panning(panning)
{
    setFocusPolicy(Qt::ClickFocus);
    // Checkable so that a click toggles editing; the key handler acts only while the knob is
    // checked.
    setCheckable(true);
}

QSelvaneKnob::~QSelvaneKnob() = default;

void QSelvaneKnob::setMinimumText(int minimum, const QString& text)
{
    m_minimumText = text;
    // The text is stored either way, but a repaint follows only when m_range reports a changed
    // bound.
    if (m_range.setMinimum(minimum))
        update();
}

void QSelvaneKnob::setMaximumText(int maximum, const QString& text)
{
    m_maximumText = text;
    if (m_range.setMaximum(maximum))
        update();
}

void QSelvaneKnob::setStep(int step)
{
    m_step = step;
}

void QSelvaneKnob::setValue(int value)
{
    // No repaint and no signal when m_range reports no change.
    if (!m_range.setValue(value))
        return;
    update();
    emit valueChanged(m_range.value);
}

void QSelvaneKnob::setPanning(QSelvane::PanCtrl pan)
{
    // Routing changes are ignored on a knob built without panning.
    if (!m_panning || pan == m_pan)
        return;
    m_pan = pan;
    update();
    emit panningChanged(m_pan);
}

void QSelvaneKnob::addValue(int value, const QString& text)
{
    // Duplicates are kept; the lookups below return the first match.
    m_values.append(ValueText{value, text});
}

int QSelvaneKnob::indexOfValue(int value) const
{
    for (int i = 0; i < m_values.size(); ++i)
        if (m_values[i].value == value)
            return i;
    return -1;
}

int QSelvaneKnob::indexOfText(const QString& text) const
{
    for (int i = 0; i < m_values.size(); ++i)
        if (m_values[i].text == text)
            return i;
    return -1;
}

int QSelvaneKnob::valueAt(int index) const
{
    // An out-of-range index gives -1 here, or an empty string in textAt, rather than failing.
    return index >= 0 && index < m_values.size() ? m_values[index].value : -1;
}

QString QSelvaneKnob::textAt(int index) const
{
    return index >= 0 && index < m_values.size() ? m_values[index].text : QString();
}

void QSelvaneKnob::clearValues()
{
    m_values.clear();
}

QString QSelvaneKnob::valueText() const
{
    const int value = m_range.value;
    // The order is: minimum text, maximum text, listed text, then the number. With "Off" for
    // minimum 0, a value of 0 shows "Off"; after addValue(5, "Mid"), 5 shows "Mid"; an unlisted 7
    // shows "7".
    if (value == m_range.minimum && !m_minimumText.isEmpty())
        return m_minimumText;
    if (value == m_range.maximum && !m_maximumText.isEmpty())
        return m_maximumText;
    const int index = indexOfValue(value);
    if (index >= 0)
        return m_values[index].text;
    return QString::number(value);
}

void QSelvaneKnob::stepValue(qint64 delta)
{
    // The knob repaints and emits only when m_range.step reports a change.
    if (!m_range.step(delta))
        return;
    update();
    emit valueChanged(m_range.value);
}

void QSelvaneKnob::cyclePanning()
{
    if (!m_panning)
        return;
    m_pan = nextPanning(m_pan);
    update();
    emit panningChanged(m_pan);
}

void QSelvaneKnob::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    QKeyEvent enter = QSelvaneControlKeys::enterKey();
    // The right click goes through keyPressEvent, so it cycles the routing only while the knob is
    // checked and is forwarded otherwise.
    keyPressEvent(&enter);
    event->accept();
}

void QSelvaneKnob::wheelEvent(QWheelEvent* event)
{
    QKeyEvent key = QSelvaneControlKeys::wheelKey(event);
    // The wheel key passes the same checked test as a typed key.
    keyPressEvent(&key);
    event->accept();
}

void QSelvaneKnob::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isChecked()) {
        if (key == Qt::Key_Plus) {
            stepValue(m_step);
            return;
        }
        if (key == Qt::Key_Minus) {
            // Negating as qint64 keeps a step equal to the smallest int from overflowing.
            stepValue(-qint64(m_step));
            return;
        }
        if (isEnterKey(key)) {
            cyclePanning();
            return;
        }
    }
    QSelvaneControlKeys::forward(event);
}

void QSelvaneKnob::keyReleaseEvent(QKeyEvent* event)
{
    QSelvaneControlKeys::forward(event);
}

void QSelvaneKnob::focusOutEvent(QFocusEvent* event)
{
    setChecked(false);
    QAbstractButton::focusOutEvent(event);
}

void QSelvaneKnob::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPen pen = QSelvaneDial::setOutlinePen(painter, this, QSelvaneColours::disabled());

    const QRect frame = QSelvaneDial::frame(size());
    painter.drawText(frame, Qt::AlignCenter, valueText());
    if (m_panning) {
        paintRouting(painter, frame, pen.color());
        // paintRouting changes the pen, so the outline pen is restored before the circle is drawn.
        painter.setPen(pen);
    }
    QSelvaneDial::draw(painter, frame, m_range.angle());
}

// The routing letters in the lower half of the circle: L on the left, R on
// the right, "=" on both sides when the channel is routed nowhere.
void QSelvaneKnob::paintRouting(QPainter& painter, const QRect& frame,
                                const QColor& penColour) const
{
    QFont letters = painter.font();
    const int pixels =
        letters.pixelSize() > 0 ? letters.pixelSize() : QFontInfo(letters).pixelSize();
    // The letters are four fifths of the font size: 20 pixels gives 16. pixelSize() is -1 for a
    // font set in points, hence the QFontInfo fallback.
    letters.setPixelSize(qMax(1, pixels * 4 / 5));
    letters.setWeight(63);
    painter.setFont(letters);

    const int halfWidth = frame.width() / 2;
    const int middle = frame.top() + frame.height() / 2;
    // The boxes cover the lower half and stay one pixel off the centre: a frame 86 wide at x 7
    // gives a left box ending at x 48 and a right box starting at x 51.
    const QRect leftBox(QPoint(frame.left(), middle),
                        QPoint(frame.right() - halfWidth - 1, frame.bottom()));
    const QRect rightBox(QPoint(frame.left() + halfWidth + 1, middle), frame.bottomRight());
    const auto letterColour = [&](const QColor& routed) {
        // A disabled knob takes the disabled grey first; a checked one takes the pen colour;
        // otherwise the routing colour is used.
        if (!isEnabled())
            return QSelvaneColours::disabled();
        return isChecked() ? penColour : routed;
    };

    // PanRight draws only R, PanLeft only L and PanBoth both letters; any other value draws "=" on
    // both sides in the pen colour.
    if (m_pan != QSelvane::PanRight) {
        const bool none = m_pan != QSelvane::PanLeft && m_pan != QSelvane::PanBoth;
        painter.setPen(none ? penColour : letterColour(QSelvaneColours::leftRouting()));
        painter.drawText(leftBox, Qt::AlignRight | Qt::AlignVCenter,
                         none ? QStringLiteral("=") : QStringLiteral("L"));
    }
    if (m_pan != QSelvane::PanLeft) {
        const bool none = m_pan != QSelvane::PanRight && m_pan != QSelvane::PanBoth;
        painter.setPen(none ? penColour : letterColour(QSelvaneColours::rightRouting()));
        painter.drawText(rightBox, Qt::AlignLeft | Qt::AlignVCenter,
                         none ? QStringLiteral("=") : QStringLiteral("R"));
    }
}
