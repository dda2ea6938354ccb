// Sleeping, monotonic tick counts and calendar time (SYSTEMTIME / FILETIME).
#include <ctime>
#include <sched.h>
#include <unistd.h>

#include "platform/base/Kernel.h"
#include "platform/base/ProgramClock.h"
#include "platform/base/VirtualClock.h"

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;
constexpr int64_t kSecondsPerDay = 86400;
// FILETIME values at or beyond this are rejected by FileTimeToSystemTime on Win32.
constexpr uint64_t kFileTimeLimit = 0x8000000000000000ULL;

int64_t FileTimeValue(const FILETIME& time)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 bits is
    // undefined.
    return static_cast<int64_t>((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME MakeFileTime(int64_t value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(uint64_t(value) & 0xFFFFFFFFu);
    // Shifting as unsigned keeps the bit pattern of negative values, so FileTimeValue gets the
    // same number back.
    time.dwHighDateTime = static_cast<DWORD>(uint64_t(value) >> 32);
    return time;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day)
{
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    // Day of the year counted from March 1, which gives 0. For 1970-01-01 the year is 1969, era 4
    // and yoe 369; doy is 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, through the same years starting in March. Day 0 gives era 4, doe
// 135080, yoe 369, doy 306 and mp 10, which is January 1; the year is then raised by one to 1970.
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down and keep
    // doe within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2);
}

bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysInMonth(unsigned year, unsigned month)
{
    static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table; SystemTimeToFileTime tests the month
    // before it calls this.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t NowAsFileTime()
{
    return marlevo::base::CurrentUtcFileTime();
}

// Offset of local time from UTC at the given UTC instant, in seconds, in the
// zone TZ names now.
int64_t LocalOffsetAt(time_t utcSeconds)
{
    // localtime_r is not required to read TZ itself, so without this call a changed zone could go
    // unnoticed.
    tzset();
    tm local;
    localtime_r(&utcSeconds, &local);
    return local.tm_gmtoff;
}

}  // namespace

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    if (milliseconds == INFINITE) {
        // pause returns after a signal handler has run, so only the loop makes the wait endless.
        for (;;)
            pause();
    }
    marlevo::base::SleepFor(std::chrono::milliseconds(milliseconds));
}

// GetTickCount64 lives with the virtual clock (VirtualClock.cpp).

DWORD GetTickCount()
{
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(GetTickCount64());
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Counts nanoseconds; QueryPerformanceFrequency must report the same unit.
    count->QuadPart = LONGLONG(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
{
    const SYSTEMTIME& st = *systemTime;
    // The month is tested before the day because DaysInMonth needs a valid one. wDayOfWeek is
    // ignored.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
        st.wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay);
    const int64_t seconds = days * kSecondsPerDay + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    *fileTime = MakeFileTime(kUnixEpochAsFileTime + seconds * kTicksPerSecond + int64_t(st.wMilliseconds) * 10000);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    const uint64_t raw = uint64_t(FileTimeValue(*fileTime));
    if (raw >= kFileTimeLimit) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t sinceUnix = int64_t(raw) - kUnixEpochAsFileTime;
    int64_t seconds = sinceUnix / kTicksPerSecond;
    int64_t rest = sinceUnix % kTicksPerSecond;
    // Rounds down for times before 1970. One tick before the epoch gives seconds 0 and rest -1,
    // corrected to -1 and 9999999; the day step below then yields 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += kTicksPerSecond;
        --seconds;
    }
    int64_t days = seconds / kSecondsPerDay;
    int64_t secondOfDay = seconds % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    int64_t year;
    unsigned month, day;
    CivilFromDays(days, year, month, day);
    SYSTEMTIME& st = *systemTime;
    st.wYear = WORD(year);
    st.wMonth = WORD(month);
    st.wDay = WORD(day);
    // 11 is Thursday's 4 plus 7, which keeps the sum positive for negative days. FILETIME 0 is day
    // -134774: the remainder is -3, and 8 % 7 = 1, a Monday.
    st.wDayOfWeek = WORD(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    st.wHour = WORD(secondOfDay / 3600);
    st.wMinute = WORD(secondOfDay / 60 % 60);
    st.wSecond = WORD(secondOfDay % 60);
    st.wMilliseconds = WORD(rest / 10000);
    return TRUE;
}

void GetSystemTimeAsFileTime(LPFILETIME time)
{
    *time = MakeFileTime(NowAsFileTime());
}

void GetSystemTime(LPSYSTEMTIME time)
{
    const FILETIME now = MakeFileTime(NowAsFileTime());
    FileTimeToSystemTime(&now, time);
}

void GetLocalTime(LPSYSTEMTIME time)
{
    FILETIME utc = MakeFileTime(NowAsFileTime());
    FILETIME local;
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, time);
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime)
{
    const int64_t value = FileTimeValue(*fileTime);
    // Whole seconds serve only to look up the offset; it is added to the full value, so fractions
    // of a second survive.
    const time_t utcSeconds = static_cast<time_t>((value - kUnixEpochAsFileTime) / kTicksPerSecond);
    *localFileTime = MakeFileTime(value + LocalOffsetAt(utcSeconds) * kTicksPerSecond);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime)
{
    const int64_t value = FileTimeValue(*localFileTime);
    const time_t guess = static_cast<time_t>((value - kUnixEpochAsFileTime) / kTicksPerSecond);
    // The offset in force at the local instant: estimate, then correct once for DST edges.
    int64_t offset = LocalOffsetAt(guess);
    // Say the offset goes from -5 h to -4 h at 07:00 UTC and the local time is 03:30. The first
    // lookup, at 03:30 UTC, gives -5 h; the second, at 08:30 UTC, gives -4 h, so the result is
    // 07:30 UTC.
    offset = LocalOffsetAt(static_cast<time_t>(guess - offset));
    *fileTime = MakeFileTime(value - offset * kTicksPerSecond);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* first, const FILETIME* second)
{
    // Compared as unsigned, so values with the top bit set sort last rather than as negative.
    const uint64_t a = uint64_t(FileTimeValue(*first));
    const uint64_t b = uint64_t(FileTimeValue(*second));
    return a < b ? -1 : (a > b ? 1 : 0);
}
