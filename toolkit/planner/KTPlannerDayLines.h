// The lines of a month cell's bars, the rule the month view stacks them by:
// the printed month page places its bars through it, so the page and the
// view stack a day's bars alike.
#pragma once

#include <vector>

class CKTPlannerDayLines {
public:
    // No line the day before: the bar starts on this day.
    static constexpr int kStartsHere = -1;
    // Gives each bar of a day its line. linesBefore holds, per bar in the
    // day's order, the line the bar had the day before (kStartsHere when it
    // starts here). Continuing bars keep their lines first, so a bar that
    // starts here never takes a line a continuing one still holds; the
    // others take the lowest lines left free, in order.
    static std::vector<int> Assign(const std::vector<int>& linesBefore);
};
