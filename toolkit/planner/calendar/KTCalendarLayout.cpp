/*
 * Turns an area and a set of measures into rectangles without touching a window. KTCalendarArrange
 * comes first: it may enlarge the cell size in the caller's metrics, and it returns the grid that
 * KTCalendarMonthRect needs to place a month. That rectangle and the same metrics go on to
 * KTCalendarLayoutMonthDays for the day cells, and KTCalendarCellDate maps a cell back to a date
 * by the firstCellIndex found there. No state is kept here, so metrics and grid have to come from
 * the same arrangement.
 */
#include "toolkit/planner/calendar/KTCalendarLayout.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"

namespace {

constexpr int kMonthRowsOfCells = 8;  // caption, day names and six weeks

// Cells grow by half at most, and less where seven columns or eight rows would not fit. The result
// overwrites m.cell, so a second call on the same metrics would stretch it again; measure the cell
// afresh before each call.
void StretchCellsForControl(const RECT& area, KTCalendarMetrics& m)
{
    const int width = area.right - 2 * m.outerMarginH - m.rightInnerMargin - area.left - m.weekColumnWidth;
    const int height = area.bottom - 2 * m.outerMarginV - area.top;
    m.cell.cx = std::min(m.cell.cx * 3 / 2, width / kCalendarDaysPerWeek);
    m.cell.cy = std::min(m.cell.cy * 3 / 2, height / kMonthRowsOfCells);
}

RECT MonthRectAt(const RECT& client, const KTCalendarGrid& grid, int index)
{
    // Months fill the grid row by row, centred across the client. With a width of 500 and three
    // columns of 150 the offset is 25, so index 4 lies in column 1 of row 1 with its left edge at
    // 175.
    const int clientWidth = client.right - client.left;
    const int offset = std::max(0, (clientWidth - grid.columns * grid.monthSize.cx) / 2);
    const int left = client.left + offset + (index % grid.columns) * grid.monthSize.cx;
    const int top = client.top + (index / grid.columns) * grid.monthSize.cy;
    return RECT{left, top, left + grid.monthSize.cx, top + grid.monthSize.cy};
}

}  // namespace

KTCalendarGrid KTCalendarArrange(const RECT& area, KTCalendarMetrics& metrics)
{
    // Has to run before the month size is computed, which is built from the cell size.
    if (metrics.controlMode) {
        StretchCellsForControl(area, metrics);
    }
    KTCalendarGrid grid;
    grid.monthSize.cx = kCalendarDaysPerWeek * metrics.cell.cx + metrics.rightInnerMargin + metrics.weekColumnWidth;
    grid.monthSize.cy = 3 * metrics.marginY + kMonthRowsOfCells * metrics.cell.cy;
    // Keeps an unmeasured month of size zero out of the divisions; the grid then stays at its
    // default of one month, as it does in control mode.
    if (!metrics.controlMode && grid.monthSize.cx > 0 && grid.monthSize.cy > 0) {
        grid.columns = std::max(1, static_cast<int>((area.right - area.left) / grid.monthSize.cx));
        grid.rows = std::max(1, static_cast<int>((area.bottom - area.top) / grid.monthSize.cy));
    }
    grid.shownMonths = grid.columns * grid.rows;
    const int buttonBottom = metrics.marginY + metrics.cell.cy;
    const RECT first = MonthRectAt(area, grid, 0);
    grid.previousButton = RECT{first.left, first.top, first.left + metrics.cell.cx, first.top + buttonBottom};
    const RECT last = MonthRectAt(area, grid, grid.columns - 1);
    grid.nextButton = RECT{last.right - metrics.cell.cx, last.top, last.right, last.top + buttonBottom};
    return grid;
}

bool KTCalendarMonthRect(const RECT& client, const KTCalendarGrid& grid, const KTCalendarMonth& first, int index,
                         const COleDateTime& latest, RECT& rect)
{
    // Cleared first, so that a failing call leaves an empty rectangle.
    rect = RECT{0, 0, 0, 0};
    // A month past the last there is has no first date: nothing to lay out.
    const COleDateTime monthStart = KTCalendarMonthFirstDate(first, index);
    if (index < 0 || index >= grid.shownMonths || monthStart.GetStatus() != COleDateTime::valid ||
        monthStart > latest) {
        return false;
    }
    rect = MonthRectAt(client, grid, index);
    return true;
}

KTCalendarMonthDays KTCalendarLayoutMonthDays(const RECT& monthRect, const KTCalendarMetrics& metrics,
                                              const KTCalendarMonth& month, int firstDayOfWeek, bool firstShown,
                                              bool lastShown)
{
    const int left = monthRect.left + metrics.weekColumnWidth;
    const int top = monthRect.top + 2 * metrics.marginY + 2 * metrics.cell.cy;
    const COleDateTime dayOne(month.year, month.month, 1, 0, 0, 0);
    const int length = CKTGlobalUtils::GetDaysInMonth(month.month, month.year);
    KTCalendarMonthDays days;
    // GetDayOfWeek counts from 1 for Sunday, firstDayOfWeek from 0. A month starting on Wednesday
    // (4) with Monday first (1) gives (4 - 1 + 6) % 7 = 2, the third column.
    days.firstCellIndex = (dayOne.GetDayOfWeek() - firstDayOfWeek + 6) % kCalendarDaysPerWeek;
    for (int position = 0; position < kCalendarDayCells; ++position) {
        const int day = position - days.firstCellIndex + 1;
        const bool shown = (day >= 1 || firstShown) && (day <= length || lastShown);
        const int x = left + (position % kCalendarDaysPerWeek) * metrics.cell.cx;
        const int y = top + (position / kCalendarDaysPerWeek) * metrics.cell.cy;
        days.cells[position] = shown ? RECT{x, y, x + metrics.cell.cx, y + metrics.cell.cy} : RECT{0, 0, 0, 0};
    }
    if (firstShown) {
        const KTCalendarMonth before = month.month == 1 ? KTCalendarMonth{12, month.year - 1}
                                                        : KTCalendarMonth{month.month - 1, month.year};
        days.previousMonthLength = CKTGlobalUtils::GetDaysInMonth(before.month, before.year);
    }
    return days;
}

int KTCalendarRowWeek(const COleDateTime& rowStart, int firstDayOfWeek, int rule)
{
    return CKTGlobalUtils::GetWeekOfYear(rowStart, firstDayOfWeek, rule);
}

COleDateTime KTCalendarCellDate(const KTCalendarMonth& month, int firstCellIndex, int position)
{
    // Counting in day numbers crosses month and year ends by itself: March 2024 with
    // firstCellIndex 4 has February 26 at position 0.
    const long dayOne = PlannerDayOfDate(month.year, month.month, 1);
    const long first = PlannerDayOfDate(100, 1, 1);
    const long last = PlannerDayOfDate(9999, 12, 31);
    if (dayOne == kPlannerNoDay) {
        return COleDateTime(0.0);
    }
    const long day = dayOne + position - firstCellIndex;
    return day < first || day > last ? COleDateTime(0.0) : PlannerDateOfDay(day);
}
