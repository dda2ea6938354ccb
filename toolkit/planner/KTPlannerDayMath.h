// Day arithmetic on wall-clock OLE dates shared by the appointments, the
// recurrence rules and the storages. Dates carry no zone: nothing here goes
// through time_t or the C library's local time, so the process's time zone
// changes no result. Day numbers are whole days of the linear day count
// (0 is 30 December 1899, -1 the day before).
#pragma once

#include "platform/mfc/COleDateTime.h"

// Half a second in days: the tolerance of date equality.
constexpr double kPlannerHalfSecond = 1.0 / (2.0 * 24.0 * 60.0 * 60.0);

// The linear day count of a date (before the epoch the OLE value runs
// backwards within a day; this one does not).
double PlannerLinearDays(const COleDateTime& date);
// The day a date lies on (a time within half a second of the next midnight
// belongs to the next day).
long PlannerDayNumber(const COleDateTime& date);
// Midnight of a day number, valid.
COleDateTime PlannerDateOfDay(long day);
// Midnight of a date's own day; an invalid date stays as it is.
COleDateTime PlannerMidnightOf(const COleDateTime& date);
// A span in days moved half a second away from zero and cut to whole days.
long PlannerWholeDays(double span);
constexpr int kPlannerSaturday = 6;
constexpr int kPlannerSunday = 7;
// Weekday index from Monday: 1 = Monday ... 7 = Sunday.
int PlannerMondayIndex(long day);
// No day: a year outside the dates (PlannerDateOfDay makes it invalid).
constexpr long kPlannerNoDay = -0x7FFFFFFFFFFFFFFFL;
// The day of a year, month and day (the day clamped to the month's length),
// or kPlannerNoDay for a year outside 100..9999.
long PlannerDayOfDate(long long year, int month, int day);
// Year, month and day of a day number.
void PlannerSplitDay(long day, int& year, int& month, int& dayOfMonth);
// A date or span read from outside: a valid value that is not finite or
// lies outside the valid range becomes invalid.
COleDateTime PlannerCheckedDate(const COleDateTime& date);
COleDateTimeSpan PlannerCheckedSpan(const COleDateTimeSpan& span);
