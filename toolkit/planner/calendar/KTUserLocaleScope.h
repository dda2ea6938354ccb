// The names the month calendar and its month picker show: weekday and month
// names of the user's locale (as SetLocaleInfo may have changed them), or of
// the current C run-time locale when the calendar keeps that one. Nothing
// here switches a process-wide locale: the C run-time names are formatted
// through a locale object made for the scope alone, so threads formatting
// numbers meanwhile are not disturbed.
// Thread contract: any thread; a scope belongs to the thread that made it.
#pragma once

#include <locale.h>

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"

class CUserLocaleScope {
public:
    explicit CUserLocaleScope(bool keepRuntimeLocale);
    ~CUserLocaleScope();
    CUserLocaleScope(const CUserLocaleScope&) = delete;
    CUserLocaleScope& operator=(const CUserLocaleScope&) = delete;

    // The abbreviated weekday name of the date ("Mon").
    CString AbbreviatedDayName(const COleDateTime& date) const;
    // The full month name (1..12, "January").
    CString MonthName(int month) const;
    // The abbreviated month name (1..12, "Jan").
    CString AbbreviatedMonthName(int month) const;

private:
    CString FormatRuntime(const char* picture, int weekday, int month) const;

    locale_t m_runtime = static_cast<locale_t>(0);  // only while the C run-time names are kept
};
