#pragma once

// What one waveform view shows, and the loading of peak files into columns.
// In file mode: one recording (track 0). In project mode: the elements of an
// edit project, each a stretch of a recording, with the composite track that
// lines them up and one separator per element. A second model per view
// holds the marks (one track each, its start being the mark's position).
//
// Positions are sample counts at 48 samples per millisecond; a column covers
// 2^level milliseconds. Index accessors never fail: an index outside its
// list reads as the stated default.

#include "WaveTrack.h"

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

class WaveTrackModel
{
public:
    // The most columns a composite track takes (about 37 hours at the
    // finest level).
    static constexpr qint64 kMaxCompositeColumns = qint64(1) << 27;

    enum ZoomCommand
    {
        ZoomFit = 0,
        ZoomIn = 1,
        ZoomOut = 2,
        ZoomFinest = 3,
        ZoomKeep = 4,
    };

    WaveTrackModel();
    ~WaveTrackModel();
    WaveTrackModel(const WaveTrackModel&) = delete;
    WaveTrackModel& operator=(const WaveTrackModel&) = delete;

    // Empties the three lists and the fields; the first keeps the mode, the
    // second ends in project mode.
    void reset();
    void resetToProjectMode();
    void clearTracks();
    void clearElements();
    void clearSeparators();

    // Adding entries; each returns the new entry's index.
    int addTrack();
    int addTrackAt(qint64 start);
    int addTrack(const std::string& path, qint64 start, qint64 end, int channel);
    int setFile(const std::string& path);
    int addElement();
    int addElement(const std::string& path, qint64 start, qint64 end, int channel);
    int addSeparator();
    int addSeparatorWidth(qint64 width);

    void setTrackPath(int n, const std::string& text);
    void setElementPath(int n, const std::string& text);
    void setSeparatorPath(int n, const std::string& text);
    void setTrackName(int n, const std::string& text);
    void setElementName(int n, const std::string& text);

    int trackCount() const { return int(tracks.size()); }
    int elementCount() const { return int(elements.size()); }
    int separatorCount() const { return int(separators.size()); }
    const WaveTrack* track(int n) const { return entry(tracks, n); }
    const WaveTrack* element(int n) const { return entry(elements, n); }
    const WaveTrack* separator(int n) const { return entry(separators, n); }

    qint64 trackStart(int n, qint64 fallback = 0) const;
    qint64 trackEnd(int n, qint64 fallback = 0) const;
    qint64 elementStart(int n, qint64 fallback = 0) const;
    qint64 elementEnd(int n, qint64 fallback = 0) const;
    qint64 separatorStart(int n, qint64 fallback = 0) const;
    bool isTrackStereo(int n) const;
    bool isElementStereo(int n) const;
    int trackShownChannel(int n) const;
    void setTrackShownChannel(int n, int value);
    int elementChannel(int n) const;
    std::string trackPath(int n) const;
    std::string trackName(int n) const;
    std::string elementName(int n) const;
    int trackUpperAt(int n, qint64 k) const;
    int trackLowerAt(int n, qint64 k) const;

    // Columns of track 0 (0 without tracks).
    qint64 columnCount() const;
    // Columns copied by the latest load, less one (the index of the last
    // copied step over the step size).
    qint64 fileColumns() const;
    // The current track's length in milliseconds, the same at every level.
    qint64 fileLengthMs() const;
    // An entry's length in columns at the current level.
    qint64 trackWidth(int n) const;
    qint64 elementWidth(int n) const;
    qint64 totalTrackWidth() const;
    qint64 trackWidthBefore(int count) const;
    qint64 elementLength(int n) const;
    qint64 elementLengthMs(int n) const;
    int highestTrackLevel() const;
    int highestElementLevel() const;
    bool hasTrackAt(qint64 ms) const;
    int trackNumberAt(qint64 ms) const;

    int current() const { return currentIndex; }
    void setCurrent(int value) { currentIndex = value; }
    int zoomLevel() const { return level; }
    void setZoomLevel(int value);
    int zoomCommand() const { return command; }
    void setZoomCommand(int value) { command = value; }
    void setZoomFit() { command = ZoomFit; }
    void setZoomIn() { command = ZoomIn; }
    void setZoomOut() { command = ZoomOut; }
    void setZoomFinest() { command = ZoomFinest; }
    void setZoomKeep() { command = ZoomKeep; }
    // Asks the next load for this level, clamped to the file's levels; the
    // level becomes the model's zoom level only once that load succeeded.
    void requestZoomLevel(int value);
    int width() const { return viewWidth; }
    void setWidth(int value) { viewWidth = value; }
    qint64 lastIndex() const { return lastCopied; }
    void setLastIndex(qint64 value) { lastCopied = value; }
    bool isFileMode() const { return fileMode; }
    void setFileMode(bool value);
    const std::string& folder() const { return peakFolder; }
    void setFolder(const std::string& text);
    int selectedElement() const { return selected; }
    void setSelectedElement(int value) { selected = value; }

    // Loading from the peak files under folder(). A failed load leaves the
    // entry's columns as they were.
    void loadTrack(int n);
    void loadElement(int n);
    void loadElements();
    int findSharedElement(int n, int channel, const std::string& path) const;
    // Appends columns startColumn .. startColumn + count - 1 of element n (or
    // of the element it shares) to track 0, which must exist.
    void compose(int n, qint64 startColumn, qint64 count);

    // Grows on every change of the lists, the columns or the zoom level: a
    // view rebuilds what it derives from the model only when this moved.
    quint64 changeCount() const { return changes; }

private:
    using List = std::vector<std::unique_ptr<WaveTrack>>;

    static const WaveTrack* entry(const List& list, int n);
    static WaveTrack* entry(List& list, int n);
    static int append(List& list);
    qint64 widthOf(const WaveTrack* t) const;
    // The level the pending command or request asks for on a file whose
    // highest level is given; -1 when an element's level is not there.
    int takeZoomTarget(int highest, bool clampKeep);
    void copyColumns(WaveTrack& t, const WaveColumns& table, int step, bool second, qint64 total);
    static void appendStretch(WaveColumns& to, const WaveColumns& from, qint64 first, qint64 count);
    void touch() { ++changes; }

    int currentIndex = 0;
    int level = 0;
    int command = ZoomFit;
    int requestedLevel = -1;
    int viewWidth = 0;
    qint64 lastCopied = 0;
    List tracks;
    List elements;
    List separators;
    bool fileMode = true;
    std::string peakFolder;
    int selected = 0;
    quint64 changes = 0;
};
