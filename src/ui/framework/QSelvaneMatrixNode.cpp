/*
 * Paints one matrix cell from its direction bits and from whether it was built checkable. A
 * junction draws lines from the centre. A cross-point draws a centred circle, lines that stop at
 * it, and a red dot while checked. setState repaints only when the bits change, and everything
 * takes the disabled colour when the widget is disabled.
 */
#include "QSelvaneMatrixNode.h"

#include "QSelvaneColours.h"

#include <QPainter>

namespace {

constexpr int CircleSize = 44;
constexpr int DotSize = 20;

// Zero means every direction; otherwise the bit is tested, so Left|Down (9) shows only the left
// and down lines.
bool shows(int directions, int direction)
{
    return directions == QSelvaneMatrixNode::AllDirections || (directions & direction);
}

} // namespace

QSelvaneMatrixNode::QSelvaneMatrixNode(bool crossPoint, QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setCheckable(crossPoint);
}

QSelvaneMatrixNode::~QSelvaneMatrixNode() = default;

void QSelvaneMatrixNode::setState(int directions)
{
    if (directions == m_directions)
        return;
    m_directions = directions;
    update();
}

void QSelvaneMatrixNode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor colour = isEnabled() ? QColor(Qt::white) : QSelvaneColours::disabled();
    painter.setPen(QPen(colour, 2));
    const int w = width() - 1;
    const int h = height() - 1;
    const int cx = w / 2;
    const int cy = h / 2;

    if (!isCheckable()) {
        // A junction: half lines from the centre, or a full cross.
        if (shows(m_directions, Left))
            painter.drawLine(0, cy, cx, cy);
        if (shows(m_directions, Right))
            painter.drawLine(cx, cy, w, cy);
        if (shows(m_directions, Up))
            painter.drawLine(cx, 0, cx, cy);
        if (shows(m_directions, Down))
            painter.drawLine(cx, cy, cx, h);
        return;
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    // For a cell 101 pixels wide, w is 100 and the circle spans x 28..72, so the left line ends at
    // 28 and the right one starts at 72.
    const int left = (w - CircleSize) / 2;
    const int top = (h - CircleSize) / 2;
    painter.drawEllipse(left, top, CircleSize, CircleSize);
    // The lines end at the circle.
    if (shows(m_directions, Left))
        painter.drawLine(0, cy, left, cy);
    if (shows(m_directions, Right))
        painter.drawLine((w + CircleSize) / 2, cy, w, cy);
    if (shows(m_directions, Up))
        painter.drawLine(cx, 0, cx, top);
    if (shows(m_directions, Down))
        painter.drawLine(cx, (h + CircleSize) / 2, cx, h);

    if (isChecked()) {
        const QColor dot = isEnabled() ? QColor(Qt::red) : QSelvaneColours::disabled();
        painter.setPen(dot);
        painter.setBrush(dot);
        painter.drawEllipse((w - DotSize) / 2, (h - DotSize) / 2, DotSize, DotSize);
    }
}
