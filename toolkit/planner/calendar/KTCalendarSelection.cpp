/*
 * Keeps a calendar's selected days as an ordered set of day numbers, with the allowed range and
 * the focus date beside it. Single days enter through Select. Ranges are turned into a list and go
 * through SetDates, so both meet the same multiple-selection and maximum rules. TakeFocus runs
 * from both paths and decides whether a newly selected date also becomes the focus. When the shown
 * months change, FollowShownMonths works out one shift in days and Shift applies it to the whole
 * set, so the gaps between selected days stay as they were.
 */
#include "toolkit/planner/calendar/KTCalendarSelection.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/calendar/KTCalendarMonths.h"

namespace {

// Both spans are last day minus first day, hence one less than the number of days: a week of seven
// days has span 6.
constexpr long kWeekSpan = 6;      // Monday to Sunday
constexpr long kWorkWeekSpan = 4;  // Monday to Friday

// The value 0.0 stands for "no date" here, both for the focus and for a limit that is to return to
// its default.
bool IsEmptyDate(const COleDateTime& date)
{
    return date == COleDateTime(0.0);
}

long WeekStartDay(long day, int firstDayOfWeek)
{
    return PlannerDayNumber(CKTGlobalUtils::GetWeekStart(PlannerDateOfDay(day), firstDayOfWeek));
}

long MonthStartDay(long day)
{
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    PlannerSplitDay(day, year, month, dayOfMonth);
    return PlannerDayOfDate(year, month, 1);
}

}  // namespace

KTCalendarSelection::KTCalendarSelection()
    : m_focus(0.0), m_min(KTCalendarDefaultMinDate()), m_max(KTCalendarDefaultMaxDate())
{
}

// Both ends count as inside. The status is tested first, so an invalid date is refused before any
// comparison.
bool KTCalendarSelection::InRange(const COleDateTime& date) const
{
    return date.GetStatus() == COleDateTime::valid && !(date < m_min) && !(date > m_max);
}

// The follow flag works once: the first date taken clears it, and later selections leave the focus
// alone until SetFocusDate sets the flag again or the focus is empty.
void KTCalendarSelection::TakeFocus(const COleDateTime& date)
{
    if (IsEmptyDate(m_focus) || m_focusFollowsSelection) {
        m_focusFollowsSelection = false;
        m_focus = date;
    }
}

void KTCalendarSelection::SetFocusDate(const COleDateTime& date, bool followsSelection)
{
    m_focus = date;
    m_focusFollowsSelection = followsSelection;
}

KTCalendarSelection::Result KTCalendarSelection::Select(const COleDateTime& date, bool add)
{
    if (!InRange(date)) {
        return Result::kRefused;
    }
    // The focus is taken before the tests below, so it can move even when the day turns out to be
    // selected already or the maximum refuses it.
    TakeFocus(date);
    const long day = PlannerDayNumber(date);
    // Caught before the clearing below, so choosing the sole selected day again reports no change.
    // With several days selected and no add, the same click reduces the selection to that day and
    // counts as a change.
    if (m_days.size() == 1 && *m_days.begin() == day) {
        return Result::kAlreadySelected;
    }
    if (m_multiple && add) {
        if (m_days.count(day) != 0) {
            return Result::kAlreadySelected;
        }
    } else {
        m_days.clear();
    }
    // A replacing selection has emptied the set by now and so passes. With a maximum of 3 and
    // three days selected, adding a fourth is refused and the three stay. A maximum below 1 means
    // no limit.
    if (m_maximumDays >= 1 && m_days.size() >= static_cast<size_t>(m_maximumDays)) {
        return Result::kRefused;
    }
    m_days.insert(day);
    return Result::kChanged;
}

bool KTCalendarSelection::Unselect(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && m_days.erase(PlannerDayNumber(date)) != 0;
}

bool KTCalendarSelection::Clear()
{
    const bool had = !m_days.empty();
    m_days.clear();
    return had;
}

bool KTCalendarSelection::SetDates(const std::vector<COleDateTime>& dates)
{
    if (!m_multiple || (m_maximumDays > 0 && dates.size() > static_cast<size_t>(m_maximumDays))) {
        return false;
    }
    // The whole list is checked before the old selection is dropped, so a failed call changes
    // nothing.
    for (const COleDateTime& date : dates) {
        if (date.GetStatus() != COleDateTime::valid) {
            return false;
        }
    }
    m_days.clear();
    for (const COleDateTime& date : dates) {
        // Just the first listed date can move a focus that follows the selection, as taking it
        // clears the flag.
        TakeFocus(KTCalendarTruncateToDate(date));
        m_days.insert(PlannerDayNumber(date));
    }
    return true;
}

bool KTCalendarSelection::SelectRange(const COleDateTime& first, const COleDateTime& second)
{
    if (first.GetStatus() != COleDateTime::valid || second.GetStatus() != COleDateTime::valid) {
        return false;
    }
    // The two ends may come in either order, and both belong to the range.
    const long from = std::min(PlannerDayNumber(first), PlannerDayNumber(second));
    const long to = std::max(PlannerDayNumber(first), PlannerDayNumber(second));
    std::vector<COleDateTime> dates;
    for (long day = from; day <= to; ++day) {
        dates.push_back(PlannerDateOfDay(day));
    }
    // The maximum applies to the range as a whole: ten days against a maximum of seven return
    // false and leave the selection as it was, not cut short.
    return SetDates(dates);
}

bool KTCalendarSelection::SetMultiple(bool multiple, int maximumDays, bool wholeWeeks)
{
    m_multiple = multiple;
    m_maximumDays = maximumDays;
    m_wholeWeeks = wholeWeeks;
    // A single selected day is valid in both modes and survives. Two or more are dropped
    // altogether, since none of them has precedence.
    if (!multiple && m_days.size() >= 2) {
        m_days.clear();
        return true;
    }
    return false;
}

void KTCalendarSelection::Shift(long days)
{
    if (m_days.empty()) {
        return;
    }
    // The elements of a set cannot be altered in place, so the moved days are collected in a
    // second set.
    std::set<long> moved;
    const long focusDay = IsEmptyDate(m_focus) ? kPlannerNoDay : PlannerDayNumber(m_focus);
    for (long day : m_days) {
        moved.insert(day + days);
    }
    // This looks the focus up among the old days, so it has to come before m_days is replaced.
    if (focusDay != kPlannerNoDay && m_days.count(focusDay) != 0) {
        m_focus = PlannerDateOfDay(focusDay + days);
    }
    m_days = std::move(moved);
}

// For a single week the distance is measured from the first week row of its month, which keeps the
// week's position in the month. With Monday first, the week of 17 June 2024 is measured from 27
// May; for a target of 1 July the shift is 35 days, giving 22 July, the fourth row in both months.
// Longer blocks are measured from their own start and land on the target's week.
long KTCalendarSelection::ShiftForWeeks(long low, const COleDateTime& target, bool singleWeek) const
{
    const long from = singleWeek ? WeekStartDay(MonthStartDay(low), m_firstDayOfWeek) : low;
    return WeekStartDay(PlannerDayNumber(target), m_firstDayOfWeek) - from;
}

bool KTCalendarSelection::FollowShownMonths(const COleDateTime& firstShown, const COleDateTime& lastShown,
                                            int firstDayOfWeek)
{
    if (m_days.empty()) {
        return false;
    }
    m_firstDayOfWeek = firstDayOfWeek;
    const long first = PlannerDayNumber(firstShown);
    const long last = PlannerDayNumber(lastShown);
    const long low = *m_days.begin();
    const long high = *m_days.rbegin();
    const long span = high - low;
    // The selection moves by weeks if it starts on the first day of a week and spans a full week
    // or more, or exactly a working week. Anything else moves by months.
    const bool weeks = m_wholeWeeks && m_multiple && low == WeekStartDay(low, firstDayOfWeek) &&
                       (span >= kWeekSpan || span == kWorkWeekSpan);
    const bool singleWeek = weeks && (span == kWeekSpan || span == kWorkWeekSpan);
    const bool partlyOutside = weeks && (low < first || high > last);
    const long anchor = low;  // the earliest day is the calendar's date
    long shift = 0;
    if (anchor < first) {
        if (weeks) {
            shift = ShiftForWeeks(low, firstShown, singleWeek);
        } else {
            COleDateTime moved = PlannerDateOfDay(anchor);
            // Each try counts from the original date and not from the previous try, so an
            // adjustment for a short month does not carry over. From 15 January 2023 with 1 April
            // as the first shown day, the tries are 15 February, 15 March and 15 April, a shift of
            // 90 days.
            for (int months = 1; PlannerDayNumber(moved) < first; ++months) {
                moved = KTCalendarAddMonths(PlannerDateOfDay(anchor), months);
            }
            shift = PlannerDayNumber(moved) - anchor;
        }
    } else if (anchor > last || partlyOutside) {
        if (weeks) {
            int year = 0;
            int month = 0;
            int day = 0;
            PlannerSplitDay(last, year, month, day);
            // The target is the first day of the last shown month. A week that begins in that
            // month and runs past its end is already in place, gets shift 0 and stays.
            shift = ShiftForWeeks(low, PlannerDateOfDay(PlannerDayOfDate(year, month, 1)), singleWeek);
        } else {
            COleDateTime moved = PlannerDateOfDay(anchor);
            for (int months = -1; PlannerDayNumber(moved) > last; --months) {
                moved = KTCalendarAddMonths(PlannerDateOfDay(anchor), months);
            }
            shift = PlannerDayNumber(moved) - anchor;
        }
    }
    if (shift == 0) {
        return false;
    }
    Shift(shift);
    return true;
}

COleDateTime KTCalendarSelection::GetDate() const
{
    return m_days.empty() ? COleDateTime(0.0) : PlannerDateOfDay(*m_days.begin());
}

bool KTCalendarSelection::IsSelected(const COleDateTime& date) const
{
    return date.GetStatus() == COleDateTime::valid && m_days.count(PlannerDayNumber(date)) != 0;
}

std::vector<COleDateTime> KTCalendarSelection::SortedDates() const
{
    std::vector<COleDateTime> dates;
    for (long day : m_days) {
        dates.push_back(PlannerDateOfDay(day));
    }
    return dates;
}

void KTCalendarSelection::SetMinDate(const COleDateTime& date)
{
    m_min = IsEmptyDate(date) ? KTCalendarDefaultMinDate() : KTCalendarTruncateToDate(date);
    // An empty focus must be left out: 0.0 could lie before the minimum and would turn into a real
    // focus date.
    if (m_focus.GetStatus() == COleDateTime::valid && !IsEmptyDate(m_focus) && m_focus < m_min) {
        m_focus = m_min;
    }
}

void KTCalendarSelection::SetMaxDate(const COleDateTime& date)
{
    // The limit is the last second of the day, so a date with a time of day on the last allowed
    // day still passes InRange.
    m_max = IsEmptyDate(date) ? KTCalendarDefaultMaxDate()
                              : KTCalendarTruncateToDate(date) + COleDateTimeSpan(0, 23, 59, 59);
    if (m_focus.GetStatus() == COleDateTime::valid && m_focus > m_max) {
        m_focus = m_max;
    }
}
