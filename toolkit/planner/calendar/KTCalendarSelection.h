// The month calendar's selected days without its window: the selection rules
// (single or multiple days, a maximum, whole weeks), the allowed range, the
// focus date, and the selection following the shown months. Days are keyed
// on their day number, kept in date order, so the first selected day is the
// earliest. The calendar redraws and notifies from the results.
#pragma once

#include <set>
#include <vector>

#include "platform/mfc/COleDateTime.h"

class KTCalendarSelection {
public:
    enum class Result { kRefused, kAlreadySelected, kChanged };

    KTCalendarSelection();

    // Selects a day, adding it in multiple selection when `add` is set.
    Result Select(const COleDateTime& date, bool add);
    bool Unselect(const COleDateTime& date);
    bool Clear();
    // Multiple selection only: the listed days replace the selection.
    bool SetDates(const std::vector<COleDateTime>& dates);
    bool SelectRange(const COleDateTime& first, const COleDateTime& second);
    // True when turning multiple selection off emptied the selection.
    bool SetMultiple(bool multiple, int maximumDays, bool wholeWeeks);
    // Moves every selected day (and a focus date on one of them) by whole days.
    void Shift(long days);
    // After the shown months changed: selected days outside them move in
    // (single days by months keeping their day, weeks by weeks); true when moved.
    bool FollowShownMonths(const COleDateTime& firstShown, const COleDateTime& lastShown, int firstDayOfWeek);

    // The earliest selected day, else the empty date.
    COleDateTime GetDate() const;
    bool IsSelected(const COleDateTime& date) const;
    std::vector<COleDateTime> SortedDates() const;
    size_t Count() const { return m_days.size(); }

    const COleDateTime& MinDate() const { return m_min; }
    const COleDateTime& MaxDate() const { return m_max; }
    // 0.0 restores the default; the focus date is kept within the range.
    void SetMinDate(const COleDateTime& date);
    void SetMaxDate(const COleDateTime& date);
    bool InRange(const COleDateTime& date) const;

    const COleDateTime& FocusDate() const { return m_focus; }
    void SetFocusDate(const COleDateTime& date, bool followsSelection);
    bool FocusFollowsSelection() const { return m_focusFollowsSelection; }

private:
    void TakeFocus(const COleDateTime& date);
    long ShiftForWeeks(long low, const COleDateTime& target, bool singleWeek) const;

    std::set<long> m_days;  // day numbers of the selected days
    COleDateTime m_focus;
    bool m_focusFollowsSelection = true;
    COleDateTime m_min;
    COleDateTime m_max;
    bool m_multiple = false;
    bool m_wholeWeeks = false;
    int m_maximumDays = -1;
    int m_firstDayOfWeek = 1;
};
