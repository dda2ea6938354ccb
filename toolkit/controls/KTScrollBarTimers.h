// The collapse timers of compact scroll bars: timer id to the bar that set
// it. The timer procedure finds its bar here; no other timer map is asked.
// Thread contract: the map is read and written under the lock; the lock
// is taken on the user-interface thread and by the timer procedure.
#pragma once

#include <afx.h>

#include <map>

#include "platform/mfc/Sync.h"

class CKTScrollBarImpl;

using KTScrollBarTimerMap = std::map<UINT_PTR, CKTScrollBarImpl*>;

// Empty until the first compact bar sets a timer.
KTScrollBarTimerMap& KTScrollBarTimers();
CCriticalSection& KTScrollBarTimersLock();
