/*
 * Resets a track to its defaults, or sets range and channel together.
 */
#include "WaveTrack.h"

void WaveTrack::clear()
{
    *this = WaveTrack();
}

void WaveTrack::setRange(qint64 rangeStart, qint64 rangeEnd, int rangeChannel)
{
    startPos = rangeStart;
    endPos = rangeEnd;
    requestedChannel = rangeChannel;
}
