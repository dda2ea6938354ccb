/*
 * Turns calendar fields and file times into one signed second count and back. The field and
 * SYSTEMTIME constructors go through LocalSeconds, which checks ranges and lets mktime apply the
 * host's time zone, while the FILETIME constructor is plain arithmetic. Every reader of local
 * parts starts from GetLocalTm, and FormatGmt from GetGmtTm. A null breakdown becomes -1, false or
 * an empty string depending on the caller, so only the constructors here throw. Archive operators
 * carry nothing but the second count.
 */
#include "platform/mfc/CTime.h"

#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/TimeFormat.h"

namespace {

constexpr int64_t kFileTimeTicksPerSecond = 10000000;
constexpr int64_t kFileTimeToUnixSeconds = 11644473600;  // 1601-01-01 to 1970-01-01
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 3000;

int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second, int dst)
{
    // The day is tested only against 31, not against the month's length: mktime carries 31 April
    // over to 1 May.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        AfxThrowInvalidArgException();
    }
    struct tm parts{};
    // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    const time_t seconds = mktime(&parts);
    // mktime returns -1 on failure, but also for 23:59:59 UTC on 31 December 1969, so -1 is let
    // through only when the fields name that day.
    if (seconds == time_t(-1) && (year != 1969 || month != 12 || day != 31)) AfxThrowInvalidArgException();
    return int64_t(seconds);
}

}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
    : m_time(LocalSeconds(year, month, day, hour, minute, second, dst))
{
}

CTime::CTime(const SYSTEMTIME& time, int dst)
    : m_time(LocalSeconds(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, dst))
{
}

CTime::CTime(const FILETIME& time, int)
{
    if (!IsValidFILETIME(time)) AfxThrowInvalidArgException();
    // Joins the halves into one count of 100 ns ticks since 1601. 116444736000000000 ticks divide
    // to 11644473600 seconds, which the subtraction brings to 0. The count is never negative here,
    // so the division rounds down even for times before 1970.
    const int64_t ticks = int64_t((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    m_time = ticks / kFileTimeTicksPerSecond - kFileTimeToUnixSeconds;
}

CTime CTime::GetCurrentTime() { return CTime(int64_t(std::time(nullptr))); }

BOOL CTime::IsValidFILETIME(const FILETIME& time)
{
    // The top bit would make the tick count negative.
    return (time.dwHighDateTime & 0x80000000u) == 0 ? TRUE : FALSE;
}

struct tm* CTime::GetLocalTm(struct tm* out) const
{
    const time_t seconds = time_t(m_time);
    // localtime_r need not read the time zone setting itself, so it is loaded first.
    tzset();
    return out != nullptr ? localtime_r(&seconds, out) : nullptr;
}

struct tm* CTime::GetGmtTm(struct tm* out) const
{
    const time_t seconds = time_t(m_time);
    return out != nullptr ? gmtime_r(&seconds, out) : nullptr;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    struct tm parts{};
    // The year must fit a WORD and be no earlier than 1601, where SYSTEMTIME begins; on failure
    // the caller's structure stays unwritten.
    if (GetLocalTm(&parts) == nullptr || parts.tm_year + 1900 > 0xFFFF || parts.tm_year + 1900 < 1601) return false;
    time = SYSTEMTIME{WORD(parts.tm_year + 1900), WORD(parts.tm_mon + 1), WORD(parts.tm_wday), WORD(parts.tm_mday),
                      WORD(parts.tm_hour),        WORD(parts.tm_min),     WORD(parts.tm_sec),  0};
    return true;
}

// The expression reads the local named parts, so that name must stay. Each getter breaks the time
// down afresh; -1 means it could not be done.
#define MARLEVO_CTIME_PART(name, expression)        \
    int CTime::name() const                         \
    {                                               \
        struct tm parts{};                          \
        if (GetLocalTm(&parts) == nullptr) return -1; \
        return expression;                          \
    }
MARLEVO_CTIME_PART(GetYear, parts.tm_year + 1900)
MARLEVO_CTIME_PART(GetMonth, parts.tm_mon + 1)
MARLEVO_CTIME_PART(GetDay, parts.tm_mday)
MARLEVO_CTIME_PART(GetHour, parts.tm_hour)
MARLEVO_CTIME_PART(GetMinute, parts.tm_min)
MARLEVO_CTIME_PART(GetSecond, parts.tm_sec)
MARLEVO_CTIME_PART(GetDayOfWeek, parts.tm_wday + 1)
#undef MARLEVO_CTIME_PART

CString CTime::Format(LPCSTR format) const
{
    struct tm parts{};
    return GetLocalTm(&parts) == nullptr ? CString() : FormatBrokenDownTime(parts, format);
}

CString CTime::FormatGmt(LPCSTR format) const
{
    struct tm parts{};
    return GetGmtTm(&parts) == nullptr ? CString() : FormatBrokenDownTime(parts, format);
}

CArchive& CTime::Serialize64(CArchive& archive)
{
    // One method serves both directions; when loading, m_time changes only after the read has
    // returned.
    if (archive.IsStoring()) return archive << LONGLONG(m_time);
    LONGLONG stored = 0;
    archive >> stored;
    m_time = stored;
    return archive;
}

CArchive& operator<<(CArchive& archive, CTime time) { return time.Serialize64(archive); }
CArchive& operator>>(CArchive& archive, CTime& time) { return time.Serialize64(archive); }
CArchive& operator<<(CArchive& archive, CTimeSpan span) { return archive << LONGLONG(span.GetTimeSpan()); }

CArchive& operator>>(CArchive& archive, CTimeSpan& span)
{
    LONGLONG stored = 0;
    archive >> stored;
    span = CTimeSpan(stored);
    return archive;
}
