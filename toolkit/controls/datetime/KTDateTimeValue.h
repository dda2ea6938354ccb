// The value rules the date-time control and its list share: a date built
// from six fields (invalid unless they come back unchanged, so 31 April or
// hour 24 is refused), the empty date that means "no date", comparisons on
// the linear day count, and the user locale's texts (read from the locale
// tables, never through the process-wide C locale).
// Thread contract: any thread.
#pragma once

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"

struct KTDateFields {
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = -1;
    int minute = -1;
    int second = -1;
};

// The six fields of a value; -1 each when it is not valid.
KTDateFields KTDateFieldsOf(const COleDateTime& date);
// The value of six fields: invalid when they do not make a date.
COleDateTime KTDateFromFields(const KTDateFields& fields);
// The empty date: the valid value 0 (within half a second).
bool KTIsEmptyDate(const COleDateTime& date);
// Linear day counts (time runs forwards also before 1900); both must be valid.
bool KTDateEarlier(const COleDateTime& a, const COleDateTime& b);
bool KTDateLater(const COleDateTime& a, const COleDateTime& b);

// A value of the user locale, empty when it cannot be read.
CString KTUserLocaleText(DWORD type);
// Month 1..12 as the locale names it: full or abbreviated; with the C
// run-time names kept, those of the current C locale (read, never switched).
CString KTLocaleMonthName(int month, bool full, bool keepRuntimeLocale);
// LOCALE_S1159 / LOCALE_S2359 upper-cased, "AM" / "PM" when empty.
CString KTLocaleDesignator(bool afternoon);
