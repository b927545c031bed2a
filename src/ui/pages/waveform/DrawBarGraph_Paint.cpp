// Painting of the waveform view. The cost of a paint follows the view's
// width, not the recording's length: only the 1000 columns around the cursor
// are drawn, and the project's composite track is rebuilt only when the
// project or the zoom level changed.
#include "DrawBarGraph.h"

#include <QPainter>
#include <QVector>

namespace {

const QColor kSelectedBackground(255, 255, 255);
const QColor kUnselectedBackground(202, 202, 202);
const QColor kColumns(0, 0, 0);
const QColor kOutside(255, 0, 255);
const QColor kSeparators(255, 0, 255);
const QColor kEnds(0, 0, 255);
const QColor kCursor(255, 0, 0);
constexpr int kCentreY = 75;
constexpr int kLineTop = 0;
constexpr int kLineBottom = 150;
constexpr int kThickPen = 5;

void verticalLine(QVector<QLine>& lines, int x)
{
    lines.append(QLine(x, kLineTop, x, kLineBottom));
}

} // namespace

void DrawBarGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (tracksModel.isFileMode()) {
        paintFile(painter);
        paintEnds(painter);
    } else {
        tracksModel.setCurrent(0);
        paintProject(painter);
        paintSeparators(painter);
        paintEnds(painter);
    }
    painter.setPen(QPen(kCursor, kThickPen));
    const int x = viewWidth / 2 - 2;
    painter.drawLine(x, kLineTop, x, kLineBottom);
}

void DrawBarGraph::paintBackground(QPainter& painter)
{
    painter.setBrush(QBrush(unselectedLook ? kUnselectedBackground : kSelectedBackground));
    painter.drawRect(0, 0, width(), height());
    painter.setBrush(Qt::NoBrush);
}

// Each column is a one-pixel-wide rectangle from 75 - up to 75 + down, the
// pixels a line of a one-pixel pen covers; filled rectangles cost far less
// than stroked lines, and the cost of a paint is what playback pays every
// tick.
bool DrawBarGraph::paintColumns(QPainter& painter, int& startX)
{
    const WaveTrack* track = tracksModel.track(0);
    const qint64 count = tracksModel.columnCount();
    const int c = cursorPosition / zoomFactor();
    const int half = viewWidth / 2;
    const QBrush outside(kOutside);
    const QBrush columns(kColumns);
    int outsideFrom = -1; // the first x of a run of points outside the data
    bool drawn = false;
    for (int x = 0; x <= viewWidth; ++x) {
        const qint64 m = qint64(c) - half + x;
        const bool isOutside = x < viewWidth && (m < 0 || m > count);
        if (isOutside) {
            if (outsideFrom < 0)
                outsideFrom = x;
            continue;
        }
        if (outsideFrom >= 0) {
            painter.fillRect(outsideFrom, kCentreY, x - outsideFrom, 1, outside);
            outsideFrom = -1;
        }
        if (x == viewWidth)
            break;
        if (!drawn) {
            startX = half - c;
            drawn = true;
        }
        const int up = track->upperAt(m);
        const int down = track->lowerAt(m);
        painter.fillRect(x, kCentreY - up, 1, up + down + 1, columns);
    }
    if (!drawn)
        startX = -1;
    return drawn;
}

void DrawBarGraph::paintFile(QPainter& painter)
{
    paintBackground(painter);
    if (tracksModel.columnCount() == 0)
        return;
    fileDrawn = paintColumns(painter, fileStartX);
}

// Track 0 becomes the project's columns, element after element, with one
// separator per element; redone only when the model moved since.
void DrawBarGraph::composeProject()
{
    if (composed && composedChanges == tracksModel.changeCount() && tracksModel.trackCount() > 0)
        return;
    const int f = zoomFactor();
    tracksModel.clearTracks();
    tracksModel.clearSeparators();
    for (int i = 0; i < tracksModel.elementCount(); ++i) {
        const double start = double(tracksModel.elementStart(i)) / 48.0 / f;
        const qint64 startColumn = qint64(float(start));
        const qint64 w = tracksModel.elementWidth(i);
        tracksModel.addSeparatorWidth(w);
        if (tracksModel.trackCount() == 0)
            tracksModel.addTrack();
        tracksModel.compose(i, startColumn, w);
    }
    tracksModel.setCurrent(0);
    composedChanges = tracksModel.changeCount();
    composed = true;
}

void DrawBarGraph::paintProject(QPainter& painter)
{
    if (tracksModel.elementCount() == 0) {
        tracksModel.reset();
        paintBackground(painter);
        return;
    }
    composeProject();
    paintBackground(painter);
    if (tracksModel.columnCount() == 0)
        return;
    projectDrawn = paintColumns(painter, projectStartX);
    if (projectDrawn)
        projectOriginX = projectStartX;
}

void DrawBarGraph::paintSeparators(QPainter& painter)
{
    if (tracksModel.separatorCount() == 0) {
        tracksModel.reset();
        return;
    }
    if (tracksModel.isFileMode())
        return;
    QVector<QLine> lines;
    qint64 x = projectStartX;
    for (int i = 0; i < tracksModel.separatorCount(); ++i) {
        x += tracksModel.separatorStart(i);
        if (x >= 1 && x <= viewWidth - 1)
            verticalLine(lines, int(x));
    }
    painter.setPen(QPen(kSeparators, 1));
    painter.drawLines(lines);
}

void DrawBarGraph::paintEnds(QPainter& painter)
{
    const bool fileMode = tracksModel.isFileMode();
    if (fileMode ? !fileDrawn : !projectDrawn)
        return;
    const qint64 f = zoomFactor();
    const qint64 s = fileMode ? fileStartX : projectStartX;
    const qint64 e =
        fileMode ? fileStartX + fileLength() / f : projectLength() / f + projectOriginX;
    if (marksModel.trackCount() == 0)
        marksModel.reset();

    QVector<QLine> lines;
    if (s >= 0 && s <= viewWidth - 1)
        verticalLine(lines, int(s) - 2);
    if (e >= 1 && e <= viewWidth)
        verticalLine(lines, int(e) - 2);
    marksModel.setZoomLevel(tracksModel.zoomLevel());
    for (int i = 0; i < marksModel.trackCount(); ++i) {
        const qint64 x = marksModel.trackStart(i) / 48 / f + s;
        if (x >= 1 && x <= viewWidth)
            verticalLine(lines, int(x) - 2);
    }
    painter.setPen(QPen(kEnds, kThickPen));
    painter.drawLines(lines);
}
