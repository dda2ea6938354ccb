// The two locale profiles the date and time tests run under (24-hour
// day-first and 12-hour month-first), OLE dates from calendar parts, and
// the virtual clock's UTC instant set from them.
#pragma once

#include "platform/base/Locale.h"
#include "platform/base/VirtualClock.h"
#include "platform/com/Variant.h"

enum DateTimeProfile { kDayFirst24, kMonthFirst12 };

inline void UseProfile(DateTimeProfile profile)
{
    ResetLocaleOverrides();
    const bool dayFirst = profile == kDayFirst24;
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, dayFirst ? "1" : "0");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITIME, dayFirst ? "1" : "0");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICENTURY, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDAYLZERO, dayFirst ? "1" : "0");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMONLZERO, dayFirst ? "1" : "0");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITLZERO, "0");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITIMEMARKPOSN, "0");
}

inline SYSTEMTIME SystemTimeOf(int y, int mo, int d, int h, int mi, int s)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    return st;
}

inline double OleDate(int y, int mo, int d, int h, int mi, int s)
{
    const SYSTEMTIME st = SystemTimeOf(y, mo, d, h, mi, s);
    DATE date = 0;
    SystemTimeToVariantTime(&st, &date);
    return date;
}

// The virtual clock's UTC instant (local time too, with TZ at UTC).
inline bool SetVirtualUtcTime(int y, int mo, int d, int h, int mi, int s)
{
    return marlevo::base::SetVirtualSystemTime(SystemTimeOf(y, mo, d, h, mi, s)) != FALSE;
}
