/*
 * Holds the timer map and its lock, each created on first use.
 */
#include "toolkit/controls/KTScrollBarTimers.h"

KTScrollBarTimerMap& KTScrollBarTimers()
{
    static KTScrollBarTimerMap timers;
    return timers;
}

CCriticalSection& KTScrollBarTimersLock()
{
    static CCriticalSection lock;
    return lock;
}
