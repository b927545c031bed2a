#pragma once

#include <QtGlobal>

#include <cmath>

// One axis of a finger drag, shared by the touch-style widgets (the swipe
// handles, the matrix grid, the sliding lists). The widget keeps its own
// "last position" member, -1 while no position has been taken since the last
// press or release; the axis reads and moves it, and each widget applies its
// own rule (a threshold, a fixed step, following the finger) to the result.
//
//   QSelvaneDragAxis axis(lastY);
//   if (axis.feed(event->localPos().y(), height()) == QSelvaneDragAxis::Inside) ...
class QSelvaneDragAxis
{
public:
    enum Move
    {
        Anchored, // the first move after a press: only the starting point is taken
        Outside,  // the pointer is off the widget along the axis
        Inside    // the pointer is on the widget; distance() is measured from the anchor
    };

    explicit QSelvaneDragAxis(int& anchor) : anchor(anchor) {}

    // A press or a release ends the drag.
    void release() { anchor = -1; }

    // Feeds one pointer position along the axis of a widget extent pixels long.
    Move feed(qreal position, int extent)
    {
        current = pixel(position);
        if (anchor == -1) {
            anchor = current;
            return Anchored;
        }
        if (current < 0 || current > extent - 1)
            return Outside;
        return Inside;
    }

    // The last position fed, in whole pixels.
    int position() const { return current; }
    // Pixels from the anchor to the last position fed.
    int distance() const { return current - anchor; }
    // The last position fed becomes the anchor.
    void follow() { anchor = current; }

    // A pointer position in whole pixels, halves upwards (2.5 gives 3, -2.5
    // gives -2). Positions far off any screen are pinned so that the
    // conversion stays defined.
    static int pixel(qreal position)
    {
        return int(std::floor(qBound(qreal(-1e6), position, qreal(1e6)) + 0.5));
    }

private:
    int& anchor;
    int current = -1;
};
