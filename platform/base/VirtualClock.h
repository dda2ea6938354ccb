// The clock behind GetTickCount64/GetTickCount: the monotonic clock in the
// running system, or a virtual one that tests advance explicitly, so that
// timers, double-click timing and caret blinking are deterministic.
//
// Thread contract: any thread may read the clock; switching and advancing are
// meant for the test's main thread. Listeners run on the advancing thread.
#pragma once

#include "platform/base/Types.h"

namespace marlevo::base {

// From now on GetTickCount64 answers `startMs` until the clock is advanced.
void UseVirtualClock(ULONGLONG startMs);
// Back to the monotonic clock.
void UseRealClock();
bool IsVirtualClock();
// Moves the virtual clock forward and tells the listener (the window manager
// wakes every message queue so due timers are seen). No effect on the real clock.
void AdvanceVirtualClock(ULONGLONG milliseconds);

using ClockAdvanceListener = void (*)();
void SetClockAdvanceListener(ClockAdvanceListener listener);

}  // namespace marlevo::base
