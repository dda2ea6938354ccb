#include "processors/RecorderScheduleRules.h"

#include <algorithm>

namespace {

// The window covers at most kMaxCatchUpSeconds, so at most two local dates.
constexpr int kMaxDaysInWindow = 3;
constexpr int kNoon = 12;
// Daylight-saving changes move the clock by at most this much.
constexpr time_t kLongestClockJump = 3 * 3600;

std::tm LocalTime(time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

// Monday bit 0 .. Sunday bit 6.
int DayBit(int weekday)
{
    return 1 << ((weekday + 6) % 7);
}

int TimeOfDay(const std::tm& local)
{
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// A time of day the clock skips (the spring change) falls due when the clock
// jumps over it: the first second of that date at or after the time of day.
// `resolved` is what mktime made of the skipped time, later than the jump.
time_t ClockJumpOver(time_t resolved, int timeOfDay, int date)
{
    time_t before = resolved - kLongestClockJump;
    time_t after = resolved;
    while (after - before > 1) {
        const time_t middle = before + (after - before) / 2;
        const std::tm local = LocalTime(middle);
        if (LocalDateNumber(local) == date && TimeOfDay(local) >= timeOfDay)
            after = middle;
        else
            before = middle;
    }
    return after;
}

bool IsRepeatingDue(const CRecorderSchedule& item, const CScheduleRunState& state, time_t from, time_t now, int& date)
{
    const std::tm start = LocalTime(static_cast<time_t>(item.StartDateTime));
    std::tm day = LocalTime(from + 1);
    const int lastDate = LocalDateNumber(LocalTime(now));
    for (int i = 0; i < kMaxDaysInWindow; ++i) {
        day.tm_hour = kNoon;
        day.tm_min = day.tm_sec = 0;
        day.tm_isdst = -1;
        if (mktime(&day) == -1)
            return false;
        const int dayDate = LocalDateNumber(day);
        if (dayDate > lastDate)
            return false;
        std::tm occurrence = day;
        occurrence.tm_hour = start.tm_hour;
        occurrence.tm_min = start.tm_min;
        occurrence.tm_sec = start.tm_sec;
        occurrence.tm_isdst = -1;
        time_t at = mktime(&occurrence);
        if (at != -1 && TimeOfDay(occurrence) != TimeOfDay(start))
            at = ClockJumpOver(at, TimeOfDay(start), dayDate);
        const bool dayAllowed = item.ScheduleMode == kScheduleDaily || (item.CheckDay & DayBit(day.tm_wday)) != 0;
        if (at != -1 && at > from && at <= now && dayAllowed && dayDate != state.lastStartDate) {
            date = dayDate;
            return true;
        }
        ++day.tm_mday;
    }
    return false;
}

}  // namespace

int LocalDateNumber(const std::tm& local)
{
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool IsScheduleDue(const CRecorderSchedule& item, const CScheduleRunState& state, time_t previous, time_t now,
                   int& date)
{
    date = 0;
    if (!item.Enabled || state.started)
        return false;
    const time_t from = std::max(previous, now - kMaxCatchUpSeconds);
    switch (item.ScheduleMode) {
    case kScheduleSingle:
        return from < now && item.StartDateTime > from && item.StartDateTime <= now;
    case kScheduleDaysOfWeek:
    case kScheduleDaily:
        return from < now && IsRepeatingDue(item, state, from, now, date);
    case kScheduleAlways:
        return !state.startedOnce;
    default:
        return false;
    }
}

bool CrossesPeriodBoundary(time_t previous, time_t now, int periodSeconds)
{
    if (periodSeconds <= 0 || now <= previous)
        return false;
    const auto period = static_cast<time_t>(periodSeconds);
    // Floor division, also for times before 1970.
    auto index = [period](time_t t) { return t >= 0 ? t / period : -((-t + period - 1) / period); };
    return index(now) > index(previous);
}
