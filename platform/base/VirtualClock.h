// The clock behind GetTickCount64/GetTickCount: the monotonic clock in the
// running system, or a virtual one that tests advance explicitly, so that
// timers, double-click timing and caret blinking are deterministic.
//
// The date and time of day follow the same clock: while it is virtual,
// time(), GetSystemTime, GetSystemTimeAsFileTime, GetLocalTime and the MFC
// GetCurrentTime functions read a UTC instant that advances with it (local
// time still follows TZ); with the real clock they read the system's time.
//
// Thread contract: any thread may read the clock; switching and advancing are
// meant for the test's main thread. Listeners run on the advancing thread.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace marlevo::base {

// From now on GetTickCount64 answers `startMs` until the clock is advanced.
// The virtual UTC instant starts at the system's time of this call.
void UseVirtualClock(ULONGLONG startMs);
// Back to the monotonic clock and the system's time of day.
void UseRealClock();
bool IsVirtualClock();
// Moves the virtual clock (and its UTC instant) forward and tells the listener
// (the window manager wakes every message queue so due timers are seen). No
// effect on the real clock.
void AdvanceVirtualClock(ULONGLONG milliseconds);

// The same in microseconds, and the virtual clock's reading.
void AdvanceVirtualClockMicroseconds(int64_t microseconds);
int64_t VirtualClockMicroseconds();
// Moves the clock without telling the listener, for a caller that holds a
// lock the listener's work may need; it calls NotifyClockAdvance after.
void MoveVirtualClockQuietly(int64_t microseconds);
void NotifyClockAdvance();

// Sets the virtual clock's UTC instant, in milliseconds since 1970-01-01.
// No effect on the real clock.
void SetVirtualUtc(int64_t unixMilliseconds);
// The same from a UTC calendar time; FALSE (ERROR_INVALID_PARAMETER) for a
// date SystemTimeToFileTime refuses.
BOOL SetVirtualSystemTime(const SYSTEMTIME& utc);
// The UTC instant the date and time functions read, in 100-ns intervals since
// 1601-01-01 (the FILETIME scale).
int64_t CurrentUtcFileTime();

using ClockAdvanceListener = void (*)();
void SetClockAdvanceListener(ClockAdvanceListener listener);

}  // namespace marlevo::base
