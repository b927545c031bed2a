#pragma once

#include "QSelvaneDial.h"

#include <QtGlobal>

// The value of a dial control and the range it is kept in, with the rules
// the value knob and the matrix knob share. Each operation says whether the
// value moved; the control repaints (and emits) for itself.
struct QSelvaneKnobRange
{
    int value = 0;
    int minimum = 0;
    int maximum = 0;

    // Clamped into the range; true when the value changed.
    bool setValue(int wanted)
    {
        if (wanted < minimum)
            wanted = minimum;
        else if (wanted >= maximum)
            wanted = maximum;
        if (wanted == value)
            return false;
        value = wanted;
        return true;
    }

    // A new end of the range pulls the value along; true when it moved.
    bool setMinimum(int end)
    {
        minimum = end;
        if (value >= end)
            return false;
        value = end;
        return true;
    }
    bool setMaximum(int end)
    {
        maximum = end;
        if (value <= end)
            return false;
        value = end;
        return true;
    }

    // Steps the value by delta unless that would leave the range; true when
    // it moved. In 64 bits: a range may span the whole int range.
    bool step(qint64 delta)
    {
        const qint64 next = value + delta;
        if (next > maximum || next < minimum)
            return false;
        value = int(next);
        return true;
    }

    // Where the dial's pointer stands for the value.
    std::optional<qreal> angle() const
    {
        return QSelvaneDial::angle(qreal(value) - minimum, qreal(maximum) - minimum);
    }
};
