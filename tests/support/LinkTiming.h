#pragma once

// LinkTiming: how late a time-out of the link may end in a test. The link
// checks its calls on a 1 s tick, so a time-out of T ends between T and
// T + 1 s; a sanitizer build on a loaded two-core machine delays the event
// loop by up to a second more. Bounds built from these keep what they prove
// (one time-out, not two; a check once per period, not per tick) without
// failing on a slow machine.

#include "RpcConnection.h"

#include <QtGlobal>

namespace LinkTiming {

constexpr qint64 TickMs = RpcConnection::TickMs;
// What a slow, busy machine adds to the event loop's delay.
constexpr qint64 LoadMarginMs = 1000;

// The latest a wait of waitMs, ended on the tick, is over.
constexpr qint64 latestEnd(qint64 waitMs)
{
    return waitMs + TickMs + LoadMarginMs;
}

// A device reply scripted to come after a wait of waitMs has certainly
// ended: the fake device's timers may fire up to 5 % early.
constexpr int lateReplyMs(qint64 waitMs)
{
    return int((latestEnd(waitMs) * 100 + 94) / 95) + 100;
}

} // namespace LinkTiming
