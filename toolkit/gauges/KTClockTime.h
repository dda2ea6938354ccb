// The local time now in whole seconds, as the clocks show it: read through
// the system's local time, so that tests drive it with the virtual clock.
#pragma once

#include "platform/mfc/COleDateTime.h"

COleDateTime KTLocalTimeInSeconds();

// A time as the system writes a date, for accessibility clients; S_FALSE
// when it cannot be written.
HRESULT KTClockAccessibleValue(const COleDateTime& time, BSTR* value);

// Whether a new time offset changes nothing: the same status, and either
// both null or both valid and less than half a second apart.
BOOL KTIsSameClockOffset(const COleDateTimeSpan& next, const COleDateTimeSpan& current);
