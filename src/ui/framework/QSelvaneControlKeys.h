#pragma once

#include <QKeyEvent>

class QWheelEvent;

// The input rules that the device UI's dial controls (knobs, the choice wheel,
// the matrix knob) share: a turn of the mouse wheel types '+' or '-', the
// right button types Enter, and keys a control does not use go on to the
// device window.
namespace QSelvaneControlKeys {

// One key press per wheel event, whatever its size: '+' for a turn away from
// the user, '-' for any other (towards, none, sideways).
QKeyEvent wheelKey(const QWheelEvent* event);

// The key press that a right click on a control stands for.
QKeyEvent enterKey();

// Posts the key press or release to the device window, marked as coming from
// a control; dropped while there is no device window.
void forward(const QKeyEvent* event);

} // namespace QSelvaneControlKeys
