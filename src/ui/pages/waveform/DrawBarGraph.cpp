// Set-up, loading and zoom, and the mouse of the waveform view.
#include "DrawBarGraph.h"

#include "Conversions.h"

#include <QMetaObject>
#include <QWheelEvent>

#include <climits>
#include <cmath>

namespace {

// Rounds to the nearest integer, halves up.
int roundHalfUp(double value)
{
    // Halves round upward on both signs: 2.5 gives 3 and −2.5 gives −2.
    return int(std::floor(value + 0.5));
}

} // namespace

DrawBarGraph::DrawBarGraph(QWidget* parent) : QWidget(parent)
{
    reset();
    setMouseTracking(true);
    // The parent is inspected once, here; a view parented later gets no connections.
    connectToParent();
}

DrawBarGraph::DrawBarGraph(int zoomLevel, QWidget* parent) : QWidget(parent)
{
    reset();
    // The view starts in fit mode, then the given level is set.
    tracksModel.setZoomFit();
    tracksModel.setZoomLevel(zoomLevel);
    setMouseTracking(true);
    connectToParent();
}

DrawBarGraph::~DrawBarGraph() = default;

// The page's receivers are known only by signature; a parent without them
// (a test harness, the gallery) simply gets no connection.
void DrawBarGraph::connectToParent()
{
    QObject* owner = parent();
    if (!owner)
        return;
    const QMetaObject* meta = owner->metaObject();
    // indexOfSlot needs the normalised signature with no spaces, which is why this string differs
    // from the SLOT text. Qt normalises the text given to the SIGNAL and SLOT macros itself.
    if (meta->indexOfSlot("receiveCustomMessage_ChildIsClic(int)") >= 0)
        connect(this, SIGNAL(sendCustomMessage_IsClic(int)), owner,
                SLOT(receiveCustomMessage_ChildIsClic(int)));
    if (meta->indexOfSlot("receiveCustomMessage_ChildIsWheeled(int,int,int)") >= 0)
        connect(this, SIGNAL(sendCustomMessage_IsWheel(int, int, int)), owner,
                SLOT(receiveCustomMessage_ChildIsWheeled(int, int, int)));
}

void DrawBarGraph::reset()
{
    tracksModel.reset();
    marksModel.reset();
    initialZoomDone = false;
    // reset marks the positions as drawn at x 0, unlike resetPositions, which marks them as not
    // drawn at −1.
    fileStartX = projectStartX = projectOriginX = cursorPosition = 0;
    fileDrawn = projectDrawn = true;
    initialLevel = -1;
    viewId = 0;
    folder.clear();
    unselectedLook = false;
    composed = false;
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // With the defaults, the minimum size is 1000 × 150.
    setMinimumSize(viewWidth + 2 * margin, viewHeight);
}

void DrawBarGraph::setFileMode()
{
    tracksModel.setFileMode(true);
    tracksModel.setWidth(viewWidth);
}

void DrawBarGraph::setProjectMode()
{
    tracksModel.setFileMode(false);
    tracksModel.setWidth(viewWidth);
}

void DrawBarGraph::setSource(const std::string& path, qint64 start, qint64 end, int channel)
{
    tracksModel.setWidth(viewWidth);
    // File mode replaces the single file; project mode appends a track with its range and channel.
    if (tracksModel.isFileMode())
        tracksModel.setFile(path);
    else
        tracksModel.addTrack(path, start, end, channel);
}

void DrawBarGraph::setSource(const std::string& path)
{
    // The path is added with a zero range on channel 0.
    setSource(path, 0, 0, 0);
}

void DrawBarGraph::addElement(const std::string& path, qint64 start, qint64 end, int channel)
{
    tracksModel.setWidth(viewWidth);
    tracksModel.addElement(path, start, end, channel);
}

void DrawBarGraph::setTrackName(const std::string& name)
{
    tracksModel.setTrackName(0, name);
}

void DrawBarGraph::setTrackName(const std::string& name, int index)
{
    tracksModel.setTrackName(index, name);
}

void DrawBarGraph::setElementName(const std::string& name, int index)
{
    tracksModel.setElementName(index, name);
}

bool DrawBarGraph::addMark(const std::string& text)
{
    // The mark lists are read as written, text after the digits ignored; a
    // position beyond the int range is no mark.
    qint64 position = 0;
    // For example, "480000 intro" adds a mark at 480000, while "x12", or a value past INT_MAX,
    // returns false without adding a mark.
    if (!readLeadingDecimal(text, position) || position < INT_MIN || position > INT_MAX)
        return false;
    marksModel.addTrackAt(position);
    return true;
}

void DrawBarGraph::clearMarks()
{
    marksModel.resetToProjectMode();
}

void DrawBarGraph::clearTracks()
{
    tracksModel.clearTracks();
}

void DrawBarGraph::clearAll()
{
    tracksModel.clearTracks();
    tracksModel.clearElements();
    tracksModel.clearSeparators();
}

void DrawBarGraph::resetModels()
{
    tracksModel.reset();
    // Both models are left in file mode, unlike reset, which does not set the mode.
    tracksModel.setFileMode(true);
    marksModel.reset();
    marksModel.setFileMode(true);
}

void DrawBarGraph::resetPositions()
{
    // The drawn flags, not the −1 values, tell a reader that nothing has been painted yet.
    fileStartX = projectStartX = projectOriginX = -1;
    fileDrawn = projectDrawn = false;
    cursorPosition = 0;
}

void DrawBarGraph::loadModels()
{
    tracksModel.setFolder(folder);
    if (tracksModel.isFileMode())
        tracksModel.loadTrack(0);
    else
        tracksModel.loadElements();
}

// The first reload after clearInitialZoom shows the whole recording in at
// most half the view: one level above levelForSeconds, as far as the file
// has levels.
void DrawBarGraph::reload()
{
    loadModels();
    if (initialZoomDone)
        return;
    // Milliseconds are converted to whole seconds and clamped to INT_MAX. For example, a 600 s
    // recording gives base 10 (600 > 512), so level 11 is requested, bounded by the highest level
    // the file has.
    const qint64 seconds = totalLength() / 1000;
    const int base = levelForSeconds(seconds > INT_MAX ? INT_MAX : int(seconds));
    // The flag is set before the second load so that later reloads keep the user's zoom.
    // initialLevel records base, not the level requested.
    initialZoomDone = true;
    initialLevel = base;
    const int highest = tracksModel.isFileMode() ? tracksModel.highestTrackLevel()
                                                 : tracksModel.highestElementLevel();
    // The comparison is with the bounded level, so when the view already sits there, no second
    // load is made.
    if (zoomLevel() == qBound(0, base + 1, highest))
        return;
    tracksModel.requestZoomLevel(base + 1);
    loadModels();
}

void DrawBarGraph::zoomToFit()
{
    tracksModel.setZoomFit();
    reload();
    update();
}

void DrawBarGraph::zoomIn()
{
    tracksModel.setZoomIn();
    reload();
    update();
}

void DrawBarGraph::zoomOut()
{
    tracksModel.setZoomOut();
    reload();
    update();
}

void DrawBarGraph::refresh()
{
    tracksModel.setZoomKeep();
    reload();
    update();
}

void DrawBarGraph::reloadPending()
{
    reload();
}

// One load at the wanted level (as far as the files have it); the level
// changes only when that load succeeds.
void DrawBarGraph::setZoomLevel(int level)
{
    // The unbounded level is compared, so a level beyond the file's range still triggers a load.
    if (level == zoomLevel())
        return;
    tracksModel.requestZoomLevel(level);
    loadModels();
    update();
}

// Each halving of the length lowers the level by one. More than 8192 s gives 14, and more than 4 s
// gives at least 3. For example, 100 s gives 7 (100 > 64), 3 or 4 s gives 2, 2 s gives 1, and
// anything lower, including zero or negative values, gives 0.
int DrawBarGraph::levelForSeconds(int s)
{
    if (s > 8192)
        return 14;
    int level = 13;
    for (int limit = 4096; limit >= 4; limit /= 2, --level) {
        if (s > limit)
            return level;
    }
    if (s == 3 || s == 4)
        return 2;
    return s == 2 ? 1 : 0;
}

int DrawBarGraph::zoomFactorOf(int level)
{
    // For example, level 10 gives a factor of 1024; levels outside 1 to 17 give 1.
    return level >= 1 && level <= 17 ? 1 << level : 1;
}

bool DrawBarGraph::isAtHighestLevel() const
{
    // This compares against the track levels even in project mode; elements use
    // isElementAtHighestLevel.
    return zoomLevel() >= tracksModel.highestTrackLevel();
}

bool DrawBarGraph::isElementAtHighestLevel() const
{
    return zoomLevel() >= tracksModel.highestElementLevel();
}

void DrawBarGraph::mousePressEvent(QMouseEvent* event)
{
    emit sendCustomMessage_IsClic(viewId);
    event->accept();
}

void DrawBarGraph::wheelEvent(QWheelEvent* event)
{
    const QPoint pixels = event->pixelDelta();
    // angleDelta is in eighths of a degree, and each 15 degrees is one step. For example, y 120
    // gives 15° and 1 step, and −240 gives −2 steps.
    const QPointF angle = QPointF(event->angleDelta()) / 8.0;
    const QPoint degrees(roundHalfUp(angle.x()), roundHalfUp(angle.y()));
    int steps = 0;
    // Wheels that report a pixel delta, such as touchpads, give 0 steps, yet the signal below is
    // still emitted.
    if (pixels.isNull() && !degrees.isNull())
        steps = roundHalfUp(degrees.y() / 15.0);
    emit sendCustomMessage_IsWheel(viewId, steps, zoomFactor());
    event->accept();
}

void DrawBarGraph::resizeEvent(QResizeEvent*) {}
