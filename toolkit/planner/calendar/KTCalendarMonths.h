// The date side of the month calendar without its window: the shown months
// stepped within the allowed range, day keys, today from the wall clock, the
// locale's first day of week, and the week numbers of a row of days.
#pragma once

#include "platform/mfc/COleDateTime.h"

// First shown month and its year.
struct KTCalendarMonth {
    int month = 1;
    int year = 1;
};

// Earliest and latest dates a calendar allows by default.
COleDateTime KTCalendarDefaultMinDate();
COleDateTime KTCalendarDefaultMaxDate();

// A date cut to 00:00:00 of its day; an invalid date stays as it is.
COleDateTime KTCalendarTruncateToDate(const COleDateTime& date);
// Today's day key from the wall clock in the local time zone.
COleDateTime KTCalendarToday();

// The first day of week (0 = Sunday .. 6 = Saturday) from the locale's digit
// ('0' = Monday .. '6' = Sunday).
int KTCalendarFirstDayFromLocaleDigit(char digit);

// Day 1 at 00:00:00 of the month `index` months after `first` (invalid past
// December 9999, the last month there is).
COleDateTime KTCalendarMonthFirstDate(const KTCalendarMonth& first, int index);
// How many months follow `first` up to December 9999.
int KTCalendarMonthsToLast(const KTCalendarMonth& first);
// The month after `first`, never past the latest date's month.
KTCalendarMonth KTCalendarNextMonth(const KTCalendarMonth& first, const COleDateTime& latest);
// The month before `first`, never before the earliest date's month.
KTCalendarMonth KTCalendarPreviousMonth(const KTCalendarMonth& first, const COleDateTime& earliest);

// A date moved by whole months, its day of month limited to the month's length.
COleDateTime KTCalendarAddMonths(const COleDateTime& date, int months);
