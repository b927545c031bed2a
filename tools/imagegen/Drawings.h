#pragma once

// The pictograms that no Breeze icon fits, drawn with QPainter in the Breeze
// weight (3-pixel lines on the 3x grid of `Canvas::grid`), and the small
// additions that turn a Breeze icon into one of ours (a digit, a sign, a badge).

#include <QColor>
#include <QRectF>
#include <QString>

class Canvas;
class QPainter;

namespace Ink {
// The device UI is light on black; the variants take the colours its pages
// use for the same states (the blue and grey of the mixer captions).
const QColor white(255, 255, 255);
const QColor grey(128, 128, 128);
const QColor blue(102, 153, 255);
const QColor red(235, 50, 50);
const QColor green(60, 200, 90);
// For the few images shown on light buttons (white or mid-grey fills).
const QColor dark(0, 0, 0);
// The UI's accent (values in the menus, scroll bars).
const QColor accent(0, 162, 232);
} // namespace Ink

namespace Drawings {

void switchImage(Canvas& canvas, bool on, bool enabled);
void padlock(Canvas& canvas, bool open);
// The program's emblem filling the square `area`; `logo` draws it on a canvas.
void emblem(QPainter& painter, const QRectF& area);
void logo(Canvas& canvas);
void wifiFan(Canvas& canvas, int bars);
void recordButton(Canvas& canvas, const QColor& ring, const QColor& dot);
void gear(Canvas& canvas);
void headphones(Canvas& canvas);
void port(Canvas& canvas, bool output);
void potentiometer(Canvas& canvas);
void stepFactor(Canvas& canvas, const QString& text);
void ethernetPort(Canvas& canvas, const QRectF& box);

// A stroke across what is already drawn, with a clear gap either side
// (a muted microphone), 2 pixels wide, in pixels.
void strike(Canvas& canvas, const QPointF& from, const QPointF& to);

// A bold digit in the canvas ink, centred in `box` (pixels).
void digit(Canvas& canvas, int value, const QRectF& box);
// The plus or minus inside the lens of Breeze's edit-find, drawn at 3x.
void zoomSign(Canvas& canvas, bool plus);
// A round badge with a check mark cut out of it, centred at `centre` (pixels).
void checkBadge(Canvas& canvas, const QPointF& centre, qreal radius);

} // namespace Drawings
