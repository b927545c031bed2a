/*
 * Keeps the model's three lists of owned WaveTrack entries (tracks, elements and separators),
 * index lookups that fall back to defaults, and a change counter. Changes to the lists, paths of
 * tracks and elements, the folder, the mode or the zoom level call touch, so changeCount grows. A
 * view that caches work on that counter rebuilds after these changes. Setters of names, shown
 * channels, separator paths and zoom commands leave the counter alone, so they never force such a
 * rebuild.
 */
#include "WaveTrackModel.h"

WaveTrackModel::WaveTrackModel()
{
    reset();
}

WaveTrackModel::~WaveTrackModel() = default;

void WaveTrackModel::reset()
{
    const bool mode = fileMode;
    tracks.clear();
    elements.clear();
    separators.clear();
    currentIndex = 0;
    level = 0;
    selected = 0;
    lastCopied = 0;
    viewWidth = 0;
    command = ZoomFit;
    requestedLevel = -1;
    peakFolder.clear();
    fileMode = mode;
    // The counter moves even when the lists were already empty, so any cached composite is
    // rebuilt.
    touch();
}

void WaveTrackModel::resetToProjectMode()
{
    reset();
    // reset has already moved the counter, so the mode change needs no touch of its own.
    fileMode = false;
}

void WaveTrackModel::clearTracks()
{
    tracks.clear();
    touch();
}

void WaveTrackModel::clearElements()
{
    elements.clear();
    touch();
}

void WaveTrackModel::clearSeparators()
{
    separators.clear();
    touch();
}

const WaveTrack* WaveTrackModel::entry(const List& list, int n)
{
    // A negative or too large index gives null, which every accessor turns into its default.
    return n >= 0 && n < int(list.size()) ? list[std::size_t(n)].get() : nullptr;
}

WaveTrack* WaveTrackModel::entry(List& list, int n)
{
    return n >= 0 && n < int(list.size()) ? list[std::size_t(n)].get() : nullptr;
}

int WaveTrackModel::append(List& list)
{
    list.push_back(std::make_unique<WaveTrack>());
    return int(list.size()) - 1;
}

int WaveTrackModel::addTrack()
{
    // The new track becomes the current one.
    currentIndex = append(tracks);
    touch();
    return currentIndex;
}

int WaveTrackModel::addTrackAt(qint64 start)
{
    const int n = addTrack();
    tracks.back()->setRange(start, 0, 0);
    return n;
}

int WaveTrackModel::addTrack(const std::string& path, qint64 start, qint64 end, int channel)
{
    const int n = addTrack();
    tracks.back()->setPath(path);
    tracks.back()->setRange(start, end, channel);
    return n;
}

int WaveTrackModel::setFile(const std::string& path)
{
    // Track 0 gets the path and range and becomes current. The returned index is the appended
    // track's, which is 0 only when the list was empty.
    const int n = addTrack();
    currentIndex = 0;
    tracks.front()->setPath(path);
    tracks.front()->setRange(0, -1, 0);
    return n;
}

int WaveTrackModel::addElement()
{
    touch();
    return append(elements);
}

int WaveTrackModel::addElement(const std::string& path, qint64 start, qint64 end, int channel)
{
    const int n = addElement();
    elements.back()->setPath(path);
    elements.back()->setRange(start, end, channel);
    return n;
}

int WaveTrackModel::addSeparator()
{
    touch();
    return append(separators);
}

int WaveTrackModel::addSeparatorWidth(qint64 width)
{
    const int n = addSeparator();
    // The width is stored as the separator's start; painting adds these widths one after another
    // to place each separator.
    separators.back()->setRange(width, 0, 0);
    return n;
}

void WaveTrackModel::setTrackPath(int n, const std::string& text)
{
    if (WaveTrack* t = entry(tracks, n)) {
        t->setPath(text);
        touch();
    }
}

void WaveTrackModel::setElementPath(int n, const std::string& text)
{
    if (WaveTrack* t = entry(elements, n)) {
        t->setPath(text);
        touch();
    }
}

void WaveTrackModel::setSeparatorPath(int n, const std::string& text)
{
    // Separator paths do not move the change counter.
    if (WaveTrack* t = entry(separators, n))
        t->setPath(text);
}

void WaveTrackModel::setTrackName(int n, const std::string& text)
{
    if (WaveTrack* t = entry(tracks, n))
        t->setName(text);
}

void WaveTrackModel::setElementName(int n, const std::string& text)
{
    if (WaveTrack* t = entry(elements, n))
        t->setName(text);
}

void WaveTrackModel::setFolder(const std::string& text)
{
    // The counter moves only on a real change, as in setFileMode and setZoomLevel, so repeated
    // equal calls cause no rebuild.
    if (peakFolder != text) {
        peakFolder = text;
        touch();
    }
}

void WaveTrackModel::setFileMode(bool value)
{
    if (fileMode != value) {
        fileMode = value;
        touch();
    }
}

void WaveTrackModel::setZoomLevel(int value)
{
    if (level != value) {
        level = value;
        touch();
    }
}

void WaveTrackModel::requestZoomLevel(int value)
{
    // A negative level is taken as 0. The counter is not touched, since the zoom level itself
    // changes only when a load succeeds.
    command = ZoomKeep;
    requestedLevel = value < 0 ? 0 : value;
}

qint64 WaveTrackModel::trackStart(int n, qint64 fallback) const
{
    const WaveTrack* t = entry(tracks, n);
    return t ? t->start() : fallback;
}

qint64 WaveTrackModel::trackEnd(int n, qint64 fallback) const
{
    const WaveTrack* t = entry(tracks, n);
    return t ? t->end() : fallback;
}

qint64 WaveTrackModel::elementStart(int n, qint64 fallback) const
{
    const WaveTrack* t = entry(elements, n);
    return t ? t->start() : fallback;
}

qint64 WaveTrackModel::elementEnd(int n, qint64 fallback) const
{
    const WaveTrack* t = entry(elements, n);
    return t ? t->end() : fallback;
}

qint64 WaveTrackModel::separatorStart(int n, qint64 fallback) const
{
    const WaveTrack* t = entry(separators, n);
    return t ? t->start() : fallback;
}

bool WaveTrackModel::isTrackStereo(int n) const
{
    const WaveTrack* t = entry(tracks, n);
    return t && t->isStereo();
}

bool WaveTrackModel::isElementStereo(int n) const
{
    const WaveTrack* t = entry(elements, n);
    return t && t->isStereo();
}

int WaveTrackModel::trackShownChannel(int n) const
{
    const WaveTrack* t = entry(tracks, n);
    return t ? t->shownChannel() : 0;
}

void WaveTrackModel::setTrackShownChannel(int n, int value)
{
    if (WaveTrack* t = entry(tracks, n))
        t->setShownChannel(value);
}

int WaveTrackModel::elementChannel(int n) const
{
    const WaveTrack* t = entry(elements, n);
    return t ? t->channel() : 0;
}

std::string WaveTrackModel::trackPath(int n) const
{
    const WaveTrack* t = entry(tracks, n);
    return t ? t->path() : std::string();
}

std::string WaveTrackModel::trackName(int n) const
{
    const WaveTrack* t = entry(tracks, n);
    return t ? t->name() : std::string();
}

std::string WaveTrackModel::elementName(int n) const
{
    const WaveTrack* t = entry(elements, n);
    return t ? t->name() : std::string();
}

int WaveTrackModel::trackUpperAt(int n, qint64 k) const
{
    const WaveTrack* t = entry(tracks, n);
    return t ? t->upperAt(k) : 0;
}

int WaveTrackModel::trackLowerAt(int n, qint64 k) const
{
    const WaveTrack* t = entry(tracks, n);
    return t ? t->lowerAt(k) : 0;
}

qint64 WaveTrackModel::columnCount() const
{
    // Counts the lower extents of track 0.
    return tracks.empty() ? 0 : tracks.front()->lowerCount();
}

qint64 WaveTrackModel::fileColumns() const
{
    // Example: lastCopied 4000 gives 1000 columns in stereo (4 bytes a step) and 2000 in mono.
    return isTrackStereo(currentIndex) ? lastCopied / 4 : lastCopied / 2;
}

qint64 WaveTrackModel::fileLengthMs() const
{
    const WaveTrack* t = entry(tracks, currentIndex);
    return t ? t->lengthMs() : 0;
}

qint64 WaveTrackModel::elementLength(int n) const
{
    const WaveTrack* t = entry(elements, n);
    // In samples; elementLengthMs truncates, so 95 samples give 1 ms.
    return t ? t->end() - t->start() : 0;
}

qint64 WaveTrackModel::elementLengthMs(int n) const
{
    return elementLength(n) / 48;
}

int WaveTrackModel::highestTrackLevel() const
{
    // Starts at 0, so an empty list gives level 0.
    int highest = 0;
    for (const auto& t : tracks)
        highest = qMax(highest, t->highestLevel());
    return highest;
}

int WaveTrackModel::highestElementLevel() const
{
    int highest = 0;
    for (const auto& t : elements)
        highest = qMax(highest, t->highestLevel());
    return highest;
}

bool WaveTrackModel::hasTrackAt(qint64 ms) const
{
    return trackNumberAt(ms) != -1;
}

int WaveTrackModel::trackNumberAt(qint64 ms) const
{
    // Only an exact match in samples counts. The result is 1-based in list order, so a first track
    // starting at 480 samples gives 1 for ms 10; no match gives -1.
    const qint64 samples = ms * 48;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i]->start() == samples)
            return int(i) + 1;
    }
    return -1;
}
