/*
 * Hand-drawn pictograms and images for the catalogue's recipes. Each public function first marks
 * the canvas as drawn, then opens its own QPainter on the canvas image, so several can be called
 * on one canvas and each painter ends with its scope. Grid drawings let Canvas::grid set up the
 * painter and work in 22-unit design coordinates with 1-unit lines; the rest work in canvas
 * pixels. Pictograms take their colour from the canvas ink, except switchImage, emblem and
 * recordButton, and several cut holes with CompositionMode_Clear so the transparent canvas shows
 * through.
 */
#include "Drawings.h"

#include "Canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Angles run clockwise from straight up because y grows downward: 0 degrees gives (cx, cy - r), 90
// gives (cx + r, cy).
QPointF polar(const QPointF& centre, qreal radius, qreal degreesFromUp)
{
    const qreal a = qDegreesToRadians(degreesFromUp);
    return centre + QPointF(radius * qSin(a), -radius * qCos(a));
}

// Flat caps end a stroke exactly at its end points instead of extending half a width beyond them,
// and miter joins keep corners square.
QPen line(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// setPixelSize takes an int, so the size is rounded: a box 18 pixels high gives an 18-pixel font.
QFont boldFont(qreal pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(qRound(pixels));
    return font;
}

} // namespace

namespace Drawings {

// The track fills the image; the knob sits at the end of the state. A bar
// (on) or a ring (off) repeats the state for those who cannot tell the colours.
void switchImage(Canvas& canvas, bool on, bool enabled)
{
    // The 1.5 inset keeps the 3-pixel border, centred on the track's edge, inside the image: on
    // 244 x 102 the track is 241 x 99 and its border reaches exactly 0 and 244. A radius of half
    // the height makes both ends semicircles.
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(1.5, 1.5, canvas.width() - 3, canvas.height() - 3);
    const qreal radius = track.height() / 2;
    QColor fill, border, knob, mark;
    if (on) {
        fill = border = enabled ? Ink::accent : QColor(0, 74, 106);
        knob = enabled ? Ink::white : QColor(150, 150, 150);
        mark = enabled ? Ink::white : QColor(150, 150, 150);
    } else {
        fill = enabled ? QColor(64, 64, 64) : QColor(36, 36, 36);
        border = enabled ? QColor(150, 150, 150) : QColor(80, 80, 80);
        knob = enabled ? QColor(230, 230, 230) : QColor(100, 100, 100);
        mark = enabled ? QColor(170, 170, 170) : QColor(90, 90, 90);
    }
    painter.setPen(line(border, 3));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal middle = track.center().y();
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark);
        // A 6 x 36 bar centred on the track's left end centre, the spot the knob leaves free when
        // on.
        painter.drawRect(QRectF(track.left() + radius - 3, middle - 18, 6, 36));
    } else {
        painter.setPen(line(mark, 6));
        painter.setBrush(Qt::NoBrush);
        // The ring sits at the right end centre, where the knob would be when on, so knob and mark
        // never overlap.
        painter.drawEllipse(QPointF(track.right() - radius, middle), 15, 15);
    }
    // On a 102-pixel switch the radius is 49.5, so the knob is 40.5 and leaves a 9-pixel gap to
    // the border's centre line.
    const qreal knobRadius = radius - 9;
    painter.setPen(Qt::NoPen);
    painter.setBrush(knob);
    painter.drawEllipse(QPointF(on ? track.right() - radius : track.left() + radius, middle),
                        knobRadius, knobRadius);
}

void padlock(Canvas& canvas, bool open)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    painter.setRenderHint(QPainter::Antialiasing);
    // The shackle: closed, both legs enter the body; open, it is lifted and
    // its right leg stands free above the body.
    QPainterPath shackle;
    // Closed: the legs run from y 58 up to 40, the arc's centre height. Open: everything rises 10
    // pixels and the right leg stops at y 38, 16 pixels above the body's top at 54, while the left
    // leg still reaches y 58.
    const qreal lift = open ? 10 : 0;
    shackle.moveTo(40, 58);
    shackle.lineTo(40, 40 - lift);
    // Starting at 180 degrees with a -180 sweep runs the arc clockwise over the top, from the left
    // leg to x 88.
    shackle.arcTo(QRectF(40, 16 - lift, 48, 48), 180, -180);
    shackle.lineTo(88, open ? 38 : 58);
    painter.setPen(line(canvas.ink(), 10));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shackle);

    painter.setPen(Qt::NoPen);
    painter.setBrush(canvas.ink());
    // The body starts at y 54, so it covers the leg ends at y 58.
    painter.drawRoundedRect(QRectF(22, 54, 84, 62), 8, 8);
    QPainterPath keyhole;
    keyhole.addEllipse(QPointF(64, 78), 8, 8);
    keyhole.addRoundedRect(QRectF(60, 80, 8, 20), 2, 2);
    // simplified() merges the circle and slot into one outline before it is filled; in Clear mode
    // the fill makes those pixels transparent whatever its colour, so black only supplies a brush.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(keyhole.simplified(), Qt::black);
}

// The program's emblem, the about box's logo and the desktop icon at every
// size: a codec's dial in the accent colour on a dark tile, with a level meter
// on it and the signal leaving it on both sides. Everything is a fraction of
// the tile, so the 48-pixel icon is the same drawing as the 256-pixel one.
void emblem(QPainter& painter, const QRectF& area)
{
    // The painter belongs to the caller, so its state is saved here and restored at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Coordinates are written for a 256-unit tile and scaled by u; only the width is read. For the
    // 96-pixel logo u is 0.375, so the 232-unit tile becomes 87 pixels, 4.5 pixels in from each
    // edge.
    const qreal u = area.width() / 256.0;
    auto at = [&](qreal x, qreal y) { return area.topLeft() + QPointF(x * u, y * u); };

    const QRectF tile(at(12, 12), QSizeF(232 * u, 232 * u));
    QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
    shade.setColorAt(0, QColor(40, 48, 64));
    shade.setColorAt(1, QColor(10, 12, 18));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(tile, 48 * u, 48 * u);

    const QPointF centre = at(128, 128);
    // The gradient's centre is shifted up and left of the dial's, so the lighter shade lies
    // towards the top left.
    QRadialGradient dial(centre - QPointF(20 * u, 24 * u), 90 * u);
    dial.setColorAt(0, Ink::accent.lighter(125));
    dial.setColorAt(1, Ink::accent.darker(115));
    painter.setBrush(dial);
    painter.drawEllipse(centre, 72 * u, 72 * u);

    // The signal: two arcs either side of the dial, fading outwards.
    for (int side = -1; side <= 1; side += 2) {
        for (int ring = 0; ring < 2; ++ring) {
            const qreal radius = (88 + ring * 18) * u;
            QColor colour = Ink::white;
            colour.setAlpha(ring == 0 ? 230 : 140);
            painter.setPen(QPen(colour, 9 * u, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            // Qt angles count anticlockwise from three o'clock in sixteenths of a degree: the left
            // arcs cover 150 to 210 degrees, the right ones -30 to 30. Radii 88u and 106u lie just
            // outside the dial's 72u.
            const int start = side < 0 ? 150 : -30;
            painter.drawArc(
                QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)),
                start * 16, 60 * 16);
        }
    }

    // The meter: five bars, the loudest in the middle.
    const qreal heights[] = {44, 76, 104, 64, 36};
    const qreal barWidth = 15 * u, pitch = 24 * u;
    // Five bars span four pitches plus one bar, 111u, so the first starts 55.5u left of the
    // centre.
    const qreal left = centre.x() - (4 * pitch + barWidth) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink::white);
    for (int i = 0; i < 5; ++i) {
        const qreal h = heights[i] * u;
        painter.drawRoundedRect(QRectF(left + i * pitch, centre.y() - h / 2, barWidth, h),
                                barWidth / 2, barWidth / 2);
    }
    painter.restore();
}

void logo(Canvas& canvas)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    emblem(painter, QRectF(0, 0, canvas.width(), canvas.height()));
}

// A dot and three arcs; the elements above `bars` are shown faint.
void wifiFan(Canvas& canvas, int bars)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    painter.setRenderHint(QPainter::Antialiasing);
    // The dot is element 1 and the arcs elements 2 to 4; with bars 2 the dot and the smallest arc
    // are solid and the other two arcs drop to alpha 70.
    auto inkOf = [&](int element) {
        QColor colour = canvas.ink();
        if (element > bars)
            colour.setAlpha(70);
        return colour;
    };
    // On the 44 x 36 status canvas the apex is (22, 28.5). The arcs have radii 9, 15 and 21 and
    // cover 45 to 135 degrees, so the largest reaches up to y 7.5 before its half pen width.
    const QPointF apex(canvas.width() / 2.0, canvas.height() / 2.0 + 10.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(inkOf(1));
    painter.drawEllipse(apex - QPointF(0, 1.5), 3, 3);
    painter.setBrush(Qt::NoBrush);
    for (int arc = 1; arc <= 3; ++arc) {
        const qreal r = 3 + 6 * arc;
        painter.setPen(line(inkOf(arc + 1), 3));
        painter.drawArc(QRectF(apex.x() - r, apex.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
}

void recordButton(Canvas& canvas, const QColor& ring, const QColor& dot)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    // In grid units the ring's outer edge is 9 from the centre (11, 11), filling units 2 to 20;
    // the dot's radius of 5.5 becomes 16.5 pixels at 3x.
    canvas.grid(painter);
    painter.setPen(line(ring, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(11, 11), 8.5, 8.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QPointF(11, 11), 5.5, 5.5);
}

void gear(Canvas& canvas)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    canvas.grid(painter);
    const QPointF centre(11, 11);
    const qreal outer = 8.5, root = 6.5;
    QPainterPath outline;
    // Each of the eight teeth, 45 degrees apart, runs from the root circle at plus and minus 16
    // degrees out to the tip circle at plus and minus 9; each tooth's first point is joined to the
    // previous tooth's last by a straight line across the root.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const qreal a = tooth * 45.0;
        const QPointF points[] = {polar(centre, root, a - 16), polar(centre, outer, a - 9),
                                  polar(centre, outer, a + 9), polar(centre, root, a + 16)};
        if (tooth == 0)
            outline.moveTo(points[0]);
        else
            outline.lineTo(points[0]);
        for (int i = 1; i < 4; ++i)
            outline.lineTo(points[i]);
    }
    // Closing joins the last tooth back to the first; the outline is stroked only, with a hub
    // circle of radius 2.5.
    outline.closeSubpath();
    painter.setPen(line(canvas.ink(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.drawEllipse(centre, 2.5, 2.5);
}

// Wide on purpose: the mixer pages write "1", "2 / B" or "A" on the button,
// centred over the image, and the text sits between the ear cups.
void headphones(Canvas& canvas)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = canvas.width();
    const qreal cupWidth = 15, cupTop = 37, cupHeight = 30;
    // On the 108-pixel canvas the cups are centred at x 13.5 and 94.5, 6 pixels from each edge.
    const qreal leftCentre = 6 + cupWidth / 2, rightCentre = w - 6 - cupWidth / 2;
    QPainterPath band;
    band.moveTo(leftCentre, cupTop + 8);
    // The band starts 8 pixels below the cup tops (y 45); an ellipse 76 high starting at y 7 puts
    // its equator at y 45, so the half-ellipse rises from both cups to y 7.
    band.arcTo(QRectF(leftCentre, 7, rightCentre - leftCentre, 2 * (cupTop + 8 - 7)), 180, -180);
    painter.setPen(line(canvas.ink(), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(band);
    painter.setPen(Qt::NoPen);
    painter.setBrush(canvas.ink());
    painter.drawRoundedRect(QRectF(6, cupTop, cupWidth, cupHeight), 4, 4);
    painter.drawRoundedRect(QRectF(w - 6 - cupWidth, cupTop, cupWidth, cupHeight), 4, 4);
}

// A signal arrow entering a socket (input) or leaving one (output).
void port(Canvas& canvas, bool output)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    canvas.grid(painter);
    // Output: socket at x 6, shaft from 11.5 to 18.5, tip at 21.5 pointing away. Input: shaft from
    // 1 to 8, tip at 11, which meets the socket ring's left edge at x 16 minus 5.
    const qreal socketX = output ? 6 : 16;
    const qreal shaftLeft = output ? 11.5 : 1;
    const qreal tip = shaftLeft + 10;
    painter.setPen(line(canvas.ink(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(socketX, 10.5), 5, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(canvas.ink());
    painter.drawEllipse(QPointF(socketX, 10.5), 2, 2);
    // A one-unit shaft centred on y 10.5, the socket's centre line, ending where the 3.5-unit
    // arrow head begins.
    painter.drawRect(QRectF(shaftLeft, 10, 7, 1));
    const QPointF head[] = {{tip - 3.5, 7}, {tip, 10.5}, {tip - 3.5, 14}};
    painter.drawPolygon(head, 3);
}

// A rotary knob with its pointer, inside the arc of its scale.
void potentiometer(Canvas& canvas)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    painter.setRenderHint(QPainter::Antialiasing);
    // On 75 x 75 the centre is (37.5, 40.5), 3 pixels low because the scale's open gap is at the
    // bottom.
    const QPointF centre(canvas.width() / 2.0, canvas.height() / 2.0 + 3);
    const qreal scale = 31;
    painter.setPen(line(canvas.ink(), 3));
    painter.setBrush(Qt::NoBrush);
    // From 225 degrees the -270 sweep runs clockwise over the top to -45, leaving the bottom
    // quarter open; the end ticks at -135 and 135 from up mark those ends, from radius 25 to 32.5.
    painter.drawArc(QRectF(centre.x() - scale, centre.y() - scale, 2 * scale, 2 * scale), 225 * 16,
                    -270 * 16);
    for (const qreal end : {-135.0, 135.0})
        painter.drawLine(polar(centre, scale - 6, end), polar(centre, scale + 1.5, end));
    painter.setPen(Qt::NoPen);
    painter.setBrush(canvas.ink());
    painter.drawEllipse(centre, 19, 19);
    // The pointer is cut out of the knob, showing as transparent, from radius 4 to 15 towards the
    // upper left.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(line(Qt::black, 4));
    painter.drawLine(polar(centre, 4, -45), polar(centre, 15, -45));
}

void stepFactor(Canvas& canvas, const QString& text)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    canvas.grid(painter);
    painter.setPen(line(canvas.ink(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.5, 5.5, 17, 11), 2, 2);
    // The frame is drawn in grid units; the transform is then dropped so the text can be placed in
    // canvas pixels.
    painter.resetTransform();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(boldFont(24));
    painter.setPen(canvas.ink());
    // The offset of the centred 66-pixel area, 3 on a 72-pixel canvas; the text box (12, 21, 48,
    // 30) then lies inside the frame, whose pixels run from 10.5 to 61.5 across and 19.5 to 52.5
    // down.
    const qreal origin = (canvas.width() - 66) / 2;
    painter.drawText(QRectF(origin + 9, origin + 18, 48, 30), Qt::AlignCenter, text);
}

void ethernetPort(Canvas& canvas, const QRectF& box)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    painter.setRenderHint(QPainter::Antialiasing);
    // The socket seen from the front: the latch slot below, eight contacts
    // (drawn as four) above.
    const qreal l = box.left() + 1, r = box.right() - 1, t = box.top() + 1, b = box.bottom() - 1;
    // With that box the slot is 6 wide and its top is at 22.5; the outline runs along the top,
    // down the right side, in along the slot top, down, across the slot bottom and back up and out
    // to the left.
    const qreal slot = box.width() / 4;
    const qreal slotTop = b - box.height() / 4;
    const QPointF outline[] = {
        {l, t},        {r, t},        {r, slotTop},        {r - slot, slotTop},
        {r - slot, b}, {l + slot, b}, {l + slot, slotTop}, {l, slotTop}};
    painter.setPen(line(canvas.ink(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outline, 8);
    // Four pins at fifths of the inner width: 4.4 apart, centred at x 8.4, 12.8, 17.2 and 21.6 for
    // that box.
    const qreal pitch = (r - l) / 5;
    for (int pin = 1; pin <= 4; ++pin)
        painter.fillRect(QRectF(l + pin * pitch - 1, t + 3, 2, 6), canvas.ink());
}

void strike(Canvas& canvas, const QPointF& from, const QPointF& to)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    painter.setRenderHint(QPainter::Antialiasing);
    // A 6-pixel cut goes first so the 2-pixel ink line has a transparent gap around it; SourceOver
    // must be restored before the second stroke, or the line would clear instead of paint.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(canvas.ink(), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
}

void digit(Canvas& canvas, int value, const QRectF& box)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The font's pixel size is the box height, 18 for the microphone box and 20 for the network
    // one, and the digit is centred in the box.
    painter.setFont(boldFont(box.height()));
    painter.setPen(canvas.ink());
    painter.drawText(box, Qt::AlignCenter, QString::number(value));
}

void zoomSign(Canvas& canvas, bool plus)
{
    canvas.markDrawn();
    // edit-find's lens is centred at (9, 9) of its 22-pixel design.
    QPainter painter(&canvas.image());
    // No grid here: the lens centre (9, 9) at 3x is 27 pixels, plus the 3-pixel offset on a
    // 72-pixel canvas gives 30.
    const qreal origin = (canvas.width() - 66) / 2;
    const qreal c = origin + 27;
    // fillRect sets whole pixels: a 16 x 3 bar from x 22 to 38, y 29 to 32, and for plus a 3 x 16
    // bar crossing it, the same 3-pixel weight as the icon's lines.
    painter.fillRect(QRectF(c - 8, c - 1, 16, 3), canvas.ink());
    if (plus)
        painter.fillRect(QRectF(c - 1, c - 8, 3, 16), canvas.ink());
}

void checkBadge(Canvas& canvas, const QPointF& centre, qreal radius)
{
    canvas.markDrawn();
    QPainter painter(&canvas.image());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Clearing a disc 3 pixels wider than the badge separates it from the icon below; for the
    // drive badge at (52, 52), radius 12, the cleared disc spans 37 to 67.
    painter.drawEllipse(centre, radius + 3, radius + 3);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(canvas.ink());
    painter.drawEllipse(centre, radius, radius);
    QPainterPath tick;
    // The tick is cut out of the filled disc, so it shows as transparent; with radius 12 it runs
    // from (46, 52) down to (50.56, 56.8) and up to (58.6, 47.2).
    tick.moveTo(centre + QPointF(-radius * 0.5, 0));
    tick.lineTo(centre + QPointF(-radius * 0.12, radius * 0.4));
    tick.lineTo(centre + QPointF(radius * 0.55, -radius * 0.4));
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(line(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

} // namespace Drawings
