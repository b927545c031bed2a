#pragma once

// One entry of a waveform model's lists: a file track, a project element, a
// separator or a mark. Positions are sample counts at 48 samples per
// millisecond, kept in 64 bits so that a long recording or a sum of elements
// never overflows.

#include "WaveColumns.h"

#include <QtGlobal>

#include <string>

class WaveTrack
{
public:
    void clear();
    void setRange(qint64 rangeStart, qint64 rangeEnd, int rangeChannel);

    qint64 start() const { return startPos; }
    void setStart(qint64 value) { startPos = value; }
    qint64 end() const { return endPos; }
    void setEnd(qint64 value) { endPos = value; }
    int channel() const { return requestedChannel; }
    void setChannel(int value) { requestedChannel = value; }
    int sharedWith() const { return sharedIndex; }
    void setSharedWith(int value) { sharedIndex = value; }
    int highestLevel() const { return highest; }
    void setHighestLevel(int value) { highest = value; }
    bool isStereo() const { return stereo; }
    void setStereo(bool value) { stereo = value; }
    int shownChannel() const { return shown; }
    void setShownChannel(int value) { shown = value; }
    const std::string& name() const { return trackName; }
    void setName(const std::string& value) { trackName = value; }
    const std::string& path() const { return filePath; }
    void setPath(const std::string& value) { filePath = value; }
    // The recording's length in milliseconds as of the last successful load
    // (its finest level's column count), whatever the level shown.
    qint64 lengthMs() const { return length; }
    void setLengthMs(qint64 value) { length = value; }

    qint64 upperCount() const { return qint64(upper.size()); }
    qint64 lowerCount() const { return qint64(lower.size()); }
    int upperAt(qint64 k) const { return k >= 0 && k < upperCount() ? upper[std::size_t(k)] : 0; }
    int lowerAt(qint64 k) const { return k >= 0 && k < lowerCount() ? lower[std::size_t(k)] : 0; }
    void appendUpper(int value) { upper.push_back(quint8(value)); }
    void appendLower(int value) { lower.push_back(quint8(value)); }
    void clearUpper() { WaveColumns().swap(upper); }
    void clearLower() { WaveColumns().swap(lower); }

    // Direct access for the loads and the painting, which work on whole
    // column ranges.
    WaveColumns upper;
    WaveColumns lower;

private:
    std::string trackName;
    std::string filePath;
    bool stereo = false;
    int shown = 0;
    int requestedChannel = 0;
    int highest = 0;
    qint64 startPos = 0;
    qint64 endPos = 0;
    qint64 length = 0;
    int sharedIndex = -1;
};
