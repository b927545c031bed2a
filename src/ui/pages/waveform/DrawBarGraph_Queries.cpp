// What the editor page asks a view: the current track or element, lengths,
// what lies at a position, and the marks and boundaries around it.
#include "DrawBarGraph.h"

#include <algorithm>

namespace {

// The text after the last path separator found at index 1 or later; the
// whole text when there is none. Device names may use either separator.
std::string afterLastSeparator(const std::string& text)
{
    // Example: "dir/take.wav" gives "take.wav", and "a\b/c" gives "c". A text that ends in a
    // separator gives an empty string, and "/x" comes back whole because its only separator is at
    // index 0.
    const std::size_t at = text.find_last_of("/\\");
    if (at == std::string::npos || at == 0)
        return text;
    return text.substr(at + 1);
}

} // namespace

bool DrawBarGraph::isStereo() const
{
    // Looks in the tracks list at the current index, and is false when no track sits there.
    return tracksModel.isTrackStereo(tracksModel.current());
}

bool DrawBarGraph::isElementStereo() const
{
    return tracksModel.isElementStereo(tracksModel.current());
}

void DrawBarGraph::setFirstChannel(bool first)
{
    // Channel 0 is the first channel and 1 the second; nothing changes when the current index is
    // outside the track list.
    tracksModel.setTrackShownChannel(tracksModel.current(), first ? 0 : 1);
}

bool DrawBarGraph::isFirstChannel() const
{
    return tracksModel.trackShownChannel(tracksModel.current()) == 0;
}

bool DrawBarGraph::isElementFirstChannel() const
{
    return tracksModel.elementChannel(tracksModel.current()) == 0;
}

void DrawBarGraph::setCurrentElement(int index)
{
    // In file mode the current index is left alone, and currentElement reports 0 there.
    if (!tracksModel.isFileMode())
        tracksModel.setCurrent(index);
}

int DrawBarGraph::currentElement() const
{
    return tracksModel.isFileMode() ? 0 : tracksModel.current();
}

qint64 DrawBarGraph::elementStart() const
{
    return tracksModel.elementStart(tracksModel.current());
}

qint64 DrawBarGraph::elementEnd() const
{
    return tracksModel.elementEnd(tracksModel.current());
}

qint64 DrawBarGraph::elementLength(int i) const
{
    return tracksModel.elementLength(i);
}

// The recording's length from its finest level, so that it is the same at
// every zoom level and reaches the file's last column.
qint64 DrawBarGraph::fileLength() const
{
    return tracksModel.fileLengthMs();
}

qint64 DrawBarGraph::projectLength() const
{
    // Each element is truncated to whole milliseconds before summing, as in elementEndTime and
    // collectBoundaries, so the project's end and the last element boundary agree. Example: two
    // elements of 95 samples give 1 + 1 = 2 ms, not 190 / 48 = 3.
    qint64 sum = 0;
    for (int i = 0; i < tracksModel.elementCount(); ++i)
        sum += elementLength(i) / 48;
    return sum;
}

qint64 DrawBarGraph::totalLength() const
{
    return tracksModel.isFileMode() ? fileLength() : projectLength();
}

qint64 DrawBarGraph::elementEndTime(int i) const
{
    // An index outside the elements gives 0; otherwise the end in ms of element i, counting
    // elements 0 through i.
    if (i < 0 || i >= tracksModel.elementCount())
        return 0;
    qint64 sum = 0;
    for (int k = 0; k <= i; ++k)
        sum += elementLength(k) / 48;
    return sum;
}

std::string DrawBarGraph::fileName() const
{
    return tracksModel.isFileMode() ? afterLastSeparator(tracksModel.trackPath(0)) : std::string();
}

std::string DrawBarGraph::trackName(int i) const
{
    return tracksModel.isFileMode() ? afterLastSeparator(tracksModel.trackName(i)) : std::string();
}

std::string DrawBarGraph::elementName() const
{
    return tracksModel.isFileMode()
               ? std::string()
               : afterLastSeparator(tracksModel.elementName(tracksModel.current()));
}

int DrawBarGraph::positionKind(qint64 ms) const
{
    // Position 0 is checked first, so an empty recording whose total length is 0 reports a start,
    // never an end. The start kind depends on whether the view has any tracks (file mode) or
    // elements (project mode).
    if (ms == 0) {
        const int count = tracksModel.isFileMode() ? trackCount() : elementCount();
        return count > 0 ? StartWithContent : StartWithoutContent;
    }
    if (ms == totalLength())
        return EndPosition;
    // A mark matches only when its start in samples equals ms * 48 exactly.
    return marksModel.hasTrackAt(ms) ? MarkPosition : PlainPosition;
}

int DrawBarGraph::markNumberAt(qint64 ms) const
{
    // The start and the end never count as marks; otherwise this is the 1-based number of the
    // first mark at ms, or -1.
    if (ms == 0 || ms == totalLength())
        return -1;
    return marksModel.trackNumberAt(ms);
}

// Marks are walked in the order they were added, not sorted.
int DrawBarGraph::markIndexAfter(qint64 ms, int step) const
{
    // A mark at exactly p moves p by step samples. With +1 that mark is passed over; with -1 it is
    // returned itself. Example: marks at 480 and 960 samples with ms 10 give index 1 for step +1
    // and index 0 for step -1. markCount() means no mark qualifies.
    qint64 p = ms * 48;
    for (int i = 0; i < markCount(); ++i) {
        const qint64 mark = marksModel.trackStart(i);
        if (mark == p)
            p += step;
        if (mark > p)
            return i;
    }
    return markCount();
}

int DrawBarGraph::nextMarkIndex(qint64 ms) const
{
    return markIndexAfter(ms, +1);
}

int DrawBarGraph::previousMarkIndex(qint64 ms, bool enabled) const
{
    return enabled ? markIndexAfter(ms, -1) : 0;
}

qint64 DrawBarGraph::markPosition(int index) const
{
    return marksModel.trackStart(index, -1);
}

qint64 DrawBarGraph::markPositionBefore(int index) const
{
    // Valid for 1 through markCount(); anything else gives -1.
    if (index <= 0 || index > markCount())
        return -1;
    return marksModel.trackStart(index - 1, -1);
}

void DrawBarGraph::collectBoundaries(std::vector<qint64>& boundaries) const
{
    // The boundaries are mark positions and cumulative element ends, both in ms, sorted with
    // duplicates kept; 0 is not among them unless a mark sits there.
    boundaries.clear();
    for (int i = 0; i < markCount(); ++i)
        boundaries.push_back(marksModel.trackStart(i) / 48);
    qint64 sum = 0;
    for (int i = 0; i < elementCount(); ++i) {
        sum += elementLength(i) / 48;
        boundaries.push_back(sum);
    }
    std::sort(boundaries.begin(), boundaries.end());
}

qint64 DrawBarGraph::boundaryBefore(qint64 ms, int step) const
{
    std::vector<qint64> boundaries;
    collectBoundaries(boundaries);
    // Example: boundaries {10, 20, 30} give 10 for ms 20, since the boundary at 20 shifts p to 19,
    // and 20 for ms 25. The result is 0 when no boundary lies before ms.
    qint64 p = ms;
    qint64 result = 0;
    for (const qint64 b : boundaries) {
        if (b == p)
            p += step;
        if (b > p)
            break;
        result = b;
    }
    return result;
}

qint64 DrawBarGraph::previousBoundary(qint64 ms) const
{
    return boundaryBefore(ms, -1);
}

qint64 DrawBarGraph::boundaryAfter(qint64 ms, int step) const
{
    std::vector<qint64> boundaries;
    collectBoundaries(boundaries);
    // Example: boundaries {10, 20, 30} give 30 for ms 20. For ms 35 the last boundary, 30, is
    // returned, and an empty list gives 0.
    qint64 p = ms;
    qint64 result = 0;
    for (const qint64 b : boundaries) {
        result = b;
        if (b == p)
            p += step;
        if (b > p)
            break;
    }
    return result;
}

qint64 DrawBarGraph::nextBoundary(qint64 ms) const
{
    return boundaryAfter(ms, +1);
}
