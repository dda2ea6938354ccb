// The month calendar's geometry without its window: how many months fit the
// client area, where each month, its 42 day cells and the arrow buttons lie,
// and which cells show days of the neighbouring months.
#pragma once

#include "platform/base/Types.h"
#include "toolkit/planner/calendar/KTCalendarMonths.h"

constexpr int kCalendarDayCells = 42;
constexpr int kCalendarDaysPerWeek = 7;

// What the layout measures from fonts and options.
struct KTCalendarMetrics {
    int marginX = 5;
    int marginY = 2;
    SIZE cell{0, 0};
    int weekColumnWidth = 0;
    int rightInnerMargin = 0;
    int outerMarginV = 2;
    int outerMarginH = 2;
    bool controlMode = false;  // one month stretched over the area
};

// The arrangement of the months in the months area.
struct KTCalendarGrid {
    SIZE monthSize{0, 0};
    int columns = 1;
    int rows = 1;
    int shownMonths = 1;
    RECT previousButton{0, 0, 0, 0};
    RECT nextButton{0, 0, 0, 0};
};

// Stretches the cells in control mode, then sizes a month and fits as many
// as the area takes (at least one), with the arrows in the first row.
KTCalendarGrid KTCalendarArrange(const RECT& area, KTCalendarMetrics& metrics);
// Month `index`: false and an empty rectangle outside the shown months or
// for a month that starts after `latest`.
bool KTCalendarMonthRect(const RECT& client, const KTCalendarGrid& grid, const KTCalendarMonth& first, int index,
                         const COleDateTime& latest, RECT& rect);

// The day cells of one shown month.
struct KTCalendarMonthDays {
    RECT cells[kCalendarDayCells];
    int firstCellIndex = 0;       // the position of day 1
    int previousMonthLength = 0;  // for the first shown month only
};

// Cells of the days of `month` in its rectangle; days of the month before
// appear only in the first shown month, days of the month after only in the
// last, other positions are empty.
KTCalendarMonthDays KTCalendarLayoutMonthDays(const RECT& monthRect, const KTCalendarMetrics& metrics,
                                              const KTCalendarMonth& month, int firstDayOfWeek, bool firstShown,
                                              bool lastShown);
// The week number of a row of days whose first cell is `rowStart`.
int KTCalendarRowWeek(const COleDateTime& rowStart, int firstDayOfWeek, int rule);
// The date at a cell position of `month`'s layout (neighbouring days
// included), or the empty date where no date can be built (past 9999-12-31
// or before the year 100).
COleDateTime KTCalendarCellDate(const KTCalendarMonth& month, int firstCellIndex, int position);
