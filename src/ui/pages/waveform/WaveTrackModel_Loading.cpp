// Widths at the current level, loading peak files into columns, and the
// composite track of a project.
#include "WaveBitmap.h"
#include "WaveTrackModel.h"

#include <algorithm>
#include <cstring>

qint64 WaveTrackModel::widthOf(const WaveTrack* t) const
{
    if (!t)
        return 0;
    const float d = float(t->end() - t->start()) / 48.0f;
    // 2^level; a level beyond any peak file reads as a factor no length
    // reaches, one below 0 as no factor at all.
    if (level < 0)
        return qint64(d);
    if (level > 30)
        return 0;
    return qint64(d / float(1 << level));
}

qint64 WaveTrackModel::trackWidth(int n) const
{
    return widthOf(entry(tracks, n));
}

qint64 WaveTrackModel::elementWidth(int n) const
{
    return widthOf(entry(elements, n));
}

qint64 WaveTrackModel::totalTrackWidth() const
{
    return trackWidthBefore(trackCount());
}

qint64 WaveTrackModel::trackWidthBefore(int count) const
{
    qint64 sum = 0;
    for (int i = 0; i < count && i < trackCount(); ++i)
        sum += trackWidth(i);
    return sum;
}

int WaveTrackModel::takeZoomTarget(int highest, bool clampKeep)
{
    const int pending = command;
    const int requested = requestedLevel;
    command = ZoomKeep;
    requestedLevel = -1;
    int target;
    switch (pending) {
    case ZoomIn:
        target = level - 1;
        break;
    case ZoomOut:
        target = level + 1;
        break;
    case ZoomFinest:
        target = 0;
        break;
    case ZoomKeep:
        if (requested >= 0) {
            target = requested;
        } else if (!clampKeep) {
            // The elements after the first keep the level the first one
            // chose; a file without that level cannot show it.
            return level >= 0 && level <= highest ? level : -1;
        } else {
            target = level;
        }
        break;
    default:
        target = highest;
        break;
    }
    return qBound(0, target, highest);
}

void WaveTrackModel::copyColumns(WaveTrack& t, const WaveColumns& table, int step, bool second,
                                 qint64 total)
{
    const qint64 columns = qint64(table.size()) / step;
    const qint64 copied = std::min(columns, total);
    // Release the previous level before the new one is built, so a load
    // never holds two levels' columns at once.
    t.clearUpper();
    t.clearLower();
    t.upper.resize(std::size_t(total));
    t.lower.resize(std::size_t(total));
    const quint8* in = table.data() + (second ? 2 : 0);
    quint8* up = t.upper.data();
    quint8* down = t.lower.data();
    for (qint64 k = 0; k < copied; ++k, in += step) {
        up[k] = in[0];
        down[k] = in[1];
    }
    if (total > copied) {
        std::memset(up + copied, 0, std::size_t(total - copied));
        std::memset(down + copied, 0, std::size_t(total - copied));
    }
    if (copied > 0)
        lastCopied = (copied - 1) * step;
}

void WaveTrackModel::loadTrack(int n)
{
    WaveTrack* t = entry(tracks, n);
    if (!t) {
        reset();
        return;
    }
    WaveBitmap reader;
    reader.setPath(peakFolder, t->path());
    if (reader.path().empty() || !reader.readHeader())
        return;
    const int highest = reader.highestLevel();
    t->setHighestLevel(highest);
    const int target = takeZoomTarget(highest, true);
    t->setStereo(reader.isStereo());
    if (!t->isStereo())
        t->setShownChannel(0);
    if (!reader.readLevel(target) || !reader.level(target))
        return;

    const int step = reader.stepSize();
    const WaveColumns& table = *reader.level(target);
    const bool second = t->isStereo() && (fileMode ? t->shownChannel() != 0 : t->channel() != 0);
    const qint64 columns = qint64(table.size()) / step;
    copyColumns(*t, table, step, second, std::max<qint64>(viewWidth, columns) + 1);
    t->setLengthMs((qint64(reader.levelSize(0)) + step - 1) / step);
    level = target;
    touch();
}

void WaveTrackModel::loadElement(int n)
{
    WaveTrack* e = entry(elements, n);
    if (!e)
        return;
    WaveBitmap reader;
    reader.setPath(peakFolder, e->path());
    if (reader.path().empty() || !reader.readHeader())
        return;
    const int highest = reader.highestLevel();
    e->setHighestLevel(highest);
    const int target = takeZoomTarget(highest, false);
    e->setStereo(reader.isStereo());
    if (!e->isStereo())
        e->setShownChannel(0);
    if (target < 0)
        return;

    const int shown = fileMode ? e->shownChannel() : (e->channel() != 0 ? 1 : 0);
    // An element cut from the same recording and channel as an earlier one
    // shows that one's columns: its level need not be read at all.
    const int shared = findSharedElement(n, e->channel(), e->path());
    if (shared >= 0) {
        e->setShownChannel(shown);
        e->clearUpper();
        e->clearLower();
        e->setSharedWith(shared);
        touch();
        return;
    }
    if (!reader.readLevel(target) || !reader.level(target))
        return;

    e->setSharedWith(-1);
    e->setShownChannel(e->isStereo() ? shown : 0);
    const int step = reader.stepSize();
    const WaveColumns& table = *reader.level(target);
    const qint64 columns = qint64(table.size()) / step;
    copyColumns(*e, table, step, e->shownChannel() != 0, std::max<qint64>(viewWidth, columns));
    e->setLengthMs((qint64(reader.levelSize(0)) + step - 1) / step);
    level = target;
    touch();
}

void WaveTrackModel::loadElements()
{
    for (int i = 0; i < elementCount(); ++i)
        loadElement(i);
}

int WaveTrackModel::findSharedElement(int n, int channel, const std::string& path) const
{
    for (int i = 0; i < n && i < elementCount(); ++i) {
        const WaveTrack& e = *elements[std::size_t(i)];
        if (e.path() == path && e.shownChannel() == channel)
            return i;
    }
    return -1;
}

void WaveTrackModel::compose(int n, qint64 startColumn, qint64 count)
{
    const WaveTrack* e = entry(elements, n);
    if (!e || count <= 0 || tracks.empty())
        return;
    if (const WaveTrack* source = entry(elements, e->sharedWith()))
        e = source;
    WaveTrack& composite = *tracks.front();
    // Element ranges come from the device: an absurd one must not make the
    // composite grow without bound.
    const qint64 room = kMaxCompositeColumns - composite.lowerCount();
    count = std::min(count, room);
    if (count <= 0)
        return;
    appendStretch(composite.lower, e->lower, startColumn, count);
    appendStretch(composite.upper, e->upper, startColumn, count);
    touch();
}

void WaveTrackModel::appendStretch(WaveColumns& to, const WaveColumns& from, qint64 first,
                                   qint64 count)
{
    const std::size_t at = to.size();
    to.resize(at + std::size_t(count));
    quint8* out = to.data() + at;
    std::memset(out, 0, std::size_t(count));
    // Columns the source does not have read as 0.
    const qint64 begin = std::max<qint64>(first, 0);
    const qint64 end = std::min<qint64>(first + count, qint64(from.size()));
    if (begin < end)
        std::memcpy(out + (begin - first), from.data() + begin, std::size_t(end - begin));
}
