// An absolute time in whole seconds since 1 January 1970 UTC (signed
// 64-bit). Components are read in local time (the host's time zone), or in
// UTC through the Gmt forms. Components out of range (years 1970-3000) are
// refused with CInvalidArgException, as the class library does.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/base/Types.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTimeSpan.h"

class CArchive;

class CTime {
public:
    CTime() = default;
    CTime(int64_t time) : m_time(time) {}  // NOLINT: converts implicitly, as the class library does
    // Local time; dst: 1 summer time, 0 standard time, -1 let the C library decide.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    CTime(const SYSTEMTIME& time, int dst = -1);  // NOLINT
    CTime(const FILETIME& time, int dst = -1);    // NOLINT: a UTC file time, shown in local time

    static CTime GetCurrentTime();
    // A file time a CTime can hold.
    static BOOL IsValidFILETIME(const FILETIME& time);

    int64_t GetTime() const { return m_time; }
    // Null (and *out untouched) for a time the C library cannot break down.
    struct tm* GetLocalTm(struct tm* out) const;
    struct tm* GetGmtTm(struct tm* out) const;
    bool GetAsSystemTime(SYSTEMTIME& time) const;

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday .. 7 = Saturday

    // strftime formats, on the local or the UTC breakdown.
    CString Format(LPCSTR format) const;
    CString FormatGmt(LPCSTR format) const;

    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span)
    {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span)
    {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    auto operator<=>(const CTime&) const = default;

    // The archive form: the seconds as a 64-bit little-endian number.
    CArchive& Serialize64(CArchive& archive);

private:
    int64_t m_time = 0;
};

CArchive& operator<<(CArchive& archive, CTime time);
CArchive& operator>>(CArchive& archive, CTime& time);
CArchive& operator<<(CArchive& archive, CTimeSpan span);
CArchive& operator>>(CArchive& archive, CTimeSpan& span);
