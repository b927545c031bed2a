#pragma once

#include <QtGlobal>

// Numbers from the device shown where only a range makes sense. A device
// that sends nonsense (a battery with 2147483647 minutes left, an upload at
// 250 %) sees it shown at the end of the range, in the display's own format,
// never as an absurd, overlong or negative figure.
namespace QSelvaneDisplayRange {

constexpr qint64 MaxPercent = 100;
// Two-digit hours: 99 hours 59 minutes (and 59 seconds, 999 ms where the
// display has them).
constexpr qint64 MaxMinutes = 99 * 60 + 59;
constexpr qint64 MaxSeconds = MaxMinutes * 60 + 59;
constexpr qint64 MaxMilliseconds = MaxSeconds * 1000 + 999;

// Progress and charge: 0 to 100.
inline int percent(qint64 value)
{
    return int(qBound<qint64>(0, value, MaxPercent));
}
// Remaining and elapsed times.
inline int minutes(qint64 value)
{
    return int(qBound<qint64>(0, value, MaxMinutes));
}
inline qint64 seconds(qint64 value)
{
    return qBound<qint64>(0, value, MaxSeconds);
}
inline qint64 milliseconds(qint64 value)
{
    return qBound<qint64>(0, value, MaxMilliseconds);
}

} // namespace QSelvaneDisplayRange
