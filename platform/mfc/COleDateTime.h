// An OLE automation date: days since 30 December 1899 00:00 as a double,
// the time of day as the fraction, plus a status. Before the epoch the day
// part counts backwards while the fraction still adds time (-1.25 is
// 29 December 1899 06:00), so arithmetic goes through a linear day count.
// Valid dates lie between 1 January 100 and 31 December 9999.
#pragma once

#include <ctime>

#include "platform/base/Types.h"
#include "platform/mfc/COleDateTimeSpan.h"
#include "platform/mfc/CString.h"

typedef double DATE;

#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY 0x00000001u
#define VAR_DATEVALUEONLY 0x00000002u
#endif

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    static constexpr DATE kMinDate = -657434.0;   // 100-01-01
    static constexpr DATE kMaxDate = 2958465.99998843;  // 9999-12-31 23:59:59

    COleDateTime() = default;
    COleDateTime(DATE date);  // NOLINT: the class library converts implicitly
    explicit COleDateTime(time_t time);  // local time
    COleDateTime(const SYSTEMTIME& time);
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    // The local date and time now, in whole seconds.
    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // Components, rounded to the nearest second; -1 unless valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday .. 7 = Saturday
    int GetDayOfYear() const;  // 1 = 1 January
    bool GetAsSystemTime(SYSTEMTIME& time) const;

    // 0 on success; out-of-range components make the value invalid.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day);
    int SetTime(int hour, int minute, int second);  // on 30 December 1899

    COleDateTime& operator=(DATE date);
    COleDateTime& operator=(const SYSTEMTIME& time);

    // Same status, and for valid values less than half a second apart.
    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    // False unless both are valid.
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const;
    bool operator<=(const COleDateTime& other) const;
    bool operator>=(const COleDateTime& other) const;

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    // Text in the formats of the C library's strftime; "Invalid DateTime"
    // for an invalid value, the empty text for a null one.
    CString Format(LPCSTR format) const;

    // Reads "2024-03-05[ T]13:02[:03]", "3/5/2024 1:02 PM" (month first; two-digit
    // years 00-29 are 20xx) or a time alone (on 30 December 1899). Anything
    // else, or a date outside the valid range, gives false and an invalid value.
    bool ParseDateTime(LPCSTR text, DWORD flags = 0, LCID locale = 0);

    // Linear day count for a date value and back (identity from the epoch on).
    static double DoubleFromDate(DATE date);
    static DATE DateFromDouble(double days);

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    void CheckRange();
};
