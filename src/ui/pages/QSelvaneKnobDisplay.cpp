/*
 * Places device values on a knob without altering them. deviceValue reads the number a position
 * stands for: its listed text when that text is numeric, else the position itself. nearestPosition
 * finds the position whose device value lies closest to the wanted one. show moves the knob there
 * and, when the match is not exact, temporarily puts the device's number on the minimum text, the
 * maximum text or the front of the value list, recording in m_place and m_savedText what to undo.
 * restore undoes that. show calls restore first, so at most one such override exists at a time.
 */
#include "QSelvaneKnobDisplay.h"

#include "QSelvaneKnob.h"

#include <QList>

namespace {

// Past this many positions a knob is searched only at its ends and its list
// (the minimal knob spans the whole int range).
constexpr qint64 SearchLimit = 4096;

qint64 distance(qint64 a, qint64 b)
{
    // The difference is taken in 64 bits, so values at opposite ends of the int range cannot
    // overflow.
    return a > b ? a - b : b - a;
}

} // namespace

QSelvaneKnobDisplay::QSelvaneKnobDisplay(QSelvaneKnob* knob) : m_knob(knob) {}

int QSelvaneKnobDisplay::deviceValue(const QSelvaneKnob& knob, int position)
{
    // A position with no list entry, or whose text is not a number, stands for itself. For
    // example, text "10" listed at position 3 makes position 3 stand for 10.
    const int index = knob.indexOfValue(position);
    if (index < 0)
        return position;
    bool ok = false;
    const int listed = knob.textAt(index).toInt(&ok);
    return ok ? listed : position;
}

int QSelvaneKnobDisplay::nearestPosition(int value, bool& exact) const
{
    const int minimum = m_knob->minimum();
    const int maximum = m_knob->maximum();
    // The clamped value is the first candidate. Because only a strictly smaller distance replaces
    // it, earlier candidates win ties.
    const int clamped = value < minimum ? minimum : value > maximum ? maximum : value;
    int best = clamped;
    qint64 bestDistance = distance(deviceValue(*m_knob, clamped), value);
    const auto consider = [&](int position) {
        const qint64 d = distance(deviceValue(*m_knob, position), value);
        if (d < bestDistance) {
            best = position;
            bestDistance = d;
        }
    };
    // A small range is scanned position by position and the scan stops at the first exact match. A
    // large range is checked only at its listed values, with the ends covered by the clamped
    // start. For example, in range 0..10 with "50" at position 5, the value 48 starts at 10
    // (distance 38), then position 5 gives distance 2, so the result is not exact.
    if (qint64(maximum) - minimum <= SearchLimit) {
        for (qint64 position = minimum; position <= maximum && bestDistance > 0; ++position)
            consider(int(position));
    } else {
        for (const QSelvaneKnob::ValueText& entry : m_knob->values())
            if (entry.value >= minimum && entry.value <= maximum)
                consider(entry.value);
    }
    exact = bestDistance == 0;
    return best;
}

bool QSelvaneKnobDisplay::show(int value)
{
    if (!m_knob)
        return false;
    restore();
    bool exact = false;
    const int position = nearestPosition(value, exact);
    if (!exact) {
        const QString text = QString::number(value);
        // Picks where the device's number is shown: on the end text when the nearest position is
        // an end, otherwise as a list entry.
        if (position == m_knob->minimum()) {
            m_place = Place::Minimum;
            m_savedText = m_knob->minimumText();
            m_knob->setMinimumText(m_knob->minimum(), text);
        } else if (position == m_knob->maximum()) {
            m_place = Place::Maximum;
            m_savedText = m_knob->maximumText();
            m_knob->setMaximumText(m_knob->maximum(), text);
        } else {
            // The first entry for a value wins: put the device's text in front.
            m_place = Place::List;
            // The list is copied before it is cleared, and the device's entry is added first so it
            // takes precedence at that position.
            const QList<QSelvaneKnob::ValueText> own = m_knob->values();
            m_knob->clearValues();
            m_knob->addValue(position, text);
            for (const QSelvaneKnob::ValueText& entry : own)
                m_knob->addValue(entry.value, entry.text);
        }
    }
    m_knob->setValue(position);
    // setValue repaints only when the position changes; the text may have.
    m_knob->update();
    return exact;
}

void QSelvaneKnobDisplay::restore()
{
    if (!m_knob || m_place == Place::None)
        return;
    switch (m_place) {
    case Place::Minimum:
        m_knob->setMinimumText(m_knob->minimum(), m_savedText);
        break;
    case Place::Maximum:
        m_knob->setMaximumText(m_knob->maximum(), m_savedText);
        break;
    case Place::List: {
        const QList<QSelvaneKnob::ValueText> shown = m_knob->values();
        m_knob->clearValues();
        // Rebuilds the list without entry 0, the one show put in front.
        for (int i = 1; i < shown.size(); ++i)
            m_knob->addValue(shown[i].value, shown[i].text);
        break;
    }
    case Place::None:
        break;
    }
    m_place = Place::None;
    m_savedText.clear();
    m_knob->update();
}
