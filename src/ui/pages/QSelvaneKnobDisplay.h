#pragma once

#include <QString>

class QSelvaneKnob;

// Puts device values on a knob so that the knob never has to change them.
//
// A knob position stands for one device value: the number of the text listed
// for it, else the position itself. The device may hold a value that no
// position stands for: one between the listed steps, or one outside the
// knob's range. Moving the knob to the nearest position would show, and on
// the operator's next touch send, a value the device does not have. Instead
// the knob goes to the nearest position and shows the device's own number
// there, until the operator turns it (restore) or another value is shown.
//
// The knob's valueChanged still fires when show moves it; the owner blocks
// that echo while it fills its controls.
class QSelvaneKnobDisplay
{
public:
    explicit QSelvaneKnobDisplay(QSelvaneKnob* knob = nullptr);

    // The device value that position stands for on the knob.
    static int deviceValue(const QSelvaneKnob& knob, int position);

    // Shows value; true when a position of the knob stands for it.
    bool show(int value);
    // Gives the knob back its own texts. Owners call it before they change
    // the knob's range or value list, and when the operator turns the knob.
    void restore();

private:
    enum class Place
    {
        None,
        Minimum,
        Maximum,
        List
    };

    int nearestPosition(int value, bool& exact) const;

    QSelvaneKnob* m_knob;
    Place m_place = Place::None;
    QString m_savedText;
};
