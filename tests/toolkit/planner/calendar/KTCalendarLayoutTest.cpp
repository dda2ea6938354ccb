/*
 * Checks the arithmetic that places months and days in the calendar, with plain rectangles and no
 * window. KTCalendarArrange turns an area and cell metrics into a grid of months,
 * KTCalendarMonthRect places one month of that grid, and KTCalendarLayoutMonthDays splits a month
 * into 42 day cells. KTCalendarCellDate and KTCalendarRowWeek then give a cell its date and a row
 * its week number. Arranging in control mode writes the enlarged cell size back into the metrics,
 * so each arrangement here starts from new ones.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/mfc/COleDateTime.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/calendar/KTCalendarLayout.h"

namespace {

// Cells of 20 x 16 with a right inner margin of 10: a month is 150 x 134.
KTCalendarMetrics SmallCells()
{
    // Width is 7 * 20 + 10 = 150. Height is 8 * 16 + 6 = 134: the caption, the day names and six
    // weeks, plus 6 pixels of margins.
    KTCalendarMetrics metrics;
    metrics.cell = SIZE{20, 16};
    metrics.rightInnerMargin = 10;
    return metrics;
}

// RECT has no comparison operator, so its edges go into a tuple, which gtest can compare and
// print.
std::tuple<int, int, int, int> Edges(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

std::tuple<int, int> Extent(const SIZE& s)
{
    return {s.cx, s.cy};
}

// Cells and months that are not shown come back as empty rectangles; no width or no height is
// enough to count as one.
bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

int ShownCells(const KTCalendarMonthDays& days)
{
    int shown = 0;
    for (const RECT& cell : days.cells) {
        shown += IsEmpty(cell) ? 0 : 1;
    }
    return shown;
}

TEST(KTCalendarLayoutTest, MonthsFitTheArea)
{
    struct Row {
        const char* why;
        RECT area;
        int columns;
        int rows;
    };
    // Whole months are counted and the rest is left over: 460 / 150 gives 3 and 280 / 134 gives 2.
    // An area of 100 x 60 would give 0 by 0 and is raised to one month.
    const Row rows[] = {
        {"narrower and lower than one month still one month", {0, 0, 100, 60}, 1, 1},
        {"exactly one month", {0, 0, 150, 134}, 1, 1},
        {"two rows of three", {0, 0, 460, 280}, 3, 2},
        {"one row of two", {0, 0, 310, 200}, 2, 1},
    };
    for (const Row& row : rows) {
        KTCalendarMetrics metrics = SmallCells();
        const KTCalendarGrid grid = KTCalendarArrange(row.area, metrics);
        EXPECT_EQ(150, grid.monthSize.cx) << row.why;
        EXPECT_EQ(134, grid.monthSize.cy) << row.why;
        EXPECT_EQ(row.columns, grid.columns) << row.why;
        EXPECT_EQ(row.rows, grid.rows) << row.why;
        EXPECT_EQ(row.columns * row.rows, grid.shownMonths) << row.why;
    }
}

TEST(KTCalendarLayoutTest, ArrowsSitInTheFirstRowOfCentredMonths)
{
    KTCalendarMetrics metrics = SmallCells();
    const RECT area{0, 0, 460, 280};
    const KTCalendarGrid grid = KTCalendarArrange(area, metrics);
    // (460 - 3 * 150) / 2 = 5 pixels each side; month 2 is the last of the first row
    EXPECT_EQ(Edges(RECT{5, 0, 25, 18}), Edges(grid.previousButton));
    // The right arrow ends where the centred months end, at 460 - 5 = 455, and is one cell wide
    // like the left one.
    EXPECT_EQ(Edges(RECT{435, 0, 455, 18}), Edges(grid.nextButton));
    RECT month{};
    // Offset 4 with three columns is column 1 of row 1: left 5 + 150 = 155, top 134. Only the
    // columns are centred; the spare 280 - 268 = 12 pixels stay below.
    ASSERT_TRUE(KTCalendarMonthRect(area, grid, KTCalendarMonth{3, 2027}, 4, KTCalendarDefaultMaxDate(), month));
    EXPECT_EQ(Edges(RECT{155, 134, 305, 268}), Edges(month));
}

TEST(KTCalendarLayoutTest, ControlModeStretchesOneMonth)
{
    KTCalendarMetrics metrics = SmallCells();
    metrics.controlMode = true;
    const KTCalendarGrid grid = KTCalendarArrange(RECT{0, 0, 300, 250}, metrics);
    // half as large again, within (300 - 4 - 10) / 7 = 40 and (250 - 4) / 8 = 30
    EXPECT_EQ(Extent(SIZE{30, 24}), Extent(metrics.cell));
    EXPECT_EQ(1, grid.shownMonths);
    // The month follows the enlarged cell: 7 * 30 + 10 = 220 wide and 8 * 24 + 6 = 198 high.
    EXPECT_EQ(Extent(SIZE{220, 198}), Extent(grid.monthSize));

    KTCalendarMetrics tight = SmallCells();
    tight.controlMode = true;
    KTCalendarArrange(RECT{0, 0, 120, 100}, tight);
    // (120 - 4 - 10) / 7 = 15 and (100 - 4) / 8 = 12, so a small area can push the cells even
    // below the 20 x 16 they started with.
    EXPECT_EQ(Extent(SIZE{15, 12}), Extent(tight.cell));  // the area's limit wins
}

TEST(KTCalendarLayoutTest, MonthsAfterTheLatestDateOrOutsideTheGridAreEmpty)
{
    KTCalendarMetrics metrics = SmallCells();
    const RECT area{0, 0, 310, 200};
    const KTCalendarGrid grid = KTCalendarArrange(area, metrics);
    // The last month the default latest date allows, so offset 1 would be January 9998 although
    // the grid has a second column for it.
    const KTCalendarMonth first{12, 9997};
    RECT month{1, 1, 1, 1};
    EXPECT_TRUE(KTCalendarMonthRect(area, grid, first, 0, KTCalendarDefaultMaxDate(), month));
    EXPECT_FALSE(KTCalendarMonthRect(area, grid, first, 1, KTCalendarDefaultMaxDate(), month));
    // The successful call before left a real rectangle in month, so finding it empty now shows
    // that the refused call cleared it.
    EXPECT_TRUE(IsEmpty(month));
    // The area holds two columns by one row, so the valid offsets are 0 and 1; 2 and -1 lie just
    // outside on either side.
    EXPECT_FALSE(KTCalendarMonthRect(area, grid, KTCalendarMonth{3, 2027}, 2, KTCalendarDefaultMaxDate(), month));
    EXPECT_FALSE(KTCalendarMonthRect(area, grid, KTCalendarMonth{3, 2027}, -1, KTCalendarDefaultMaxDate(), month));
}

TEST(KTCalendarLayoutTest, NeighbouringDaysOnlyBeforeTheFirstAndAfterTheLastMonth)
{
    struct Row {
        const char* why;
        KTCalendarMonth month;
        int firstDay;
        bool firstShown;
        bool lastShown;
        int firstCellIndex;
        int shownCells;
        int previousLength;
    };
    // With both neighbours all 42 cells are shown. Leading days only gives firstCellIndex plus the
    // month's length, as in 1 + 31 = 32; trailing days only gives 42 less the index, as in 42 - 3
    // = 39. The previous month's length is 0 where no leading days are shown.
    const Row rows[] = {
        // 1 March 2027 is a Monday; February 2027 has 28 days
        {"one month shows both neighbours", {3, 2027}, 1, true, true, 0, 42, 28},
        {"Sunday first moves day 1 along", {3, 2027}, 0, true, true, 1, 42, 28},
        {"first of several: leading days only", {3, 2027}, 0, true, false, 1, 32, 28},
        // 1 April 2027 is a Thursday
        {"middle month: its own days only", {4, 2027}, 1, false, false, 3, 30, 0},
        {"last month: trailing days only", {4, 2027}, 1, false, true, 3, 39, 0},
        // 1 January 2027 is a Friday; the month before is December 2026
        {"January looks back to December", {1, 2027}, 1, true, false, 4, 35, 31},
    };
    KTCalendarMetrics metrics = SmallCells();
    metrics.weekColumnWidth = 12;
    // An origin away from zero shows that the cells are offset by the month's own corner; the
    // width includes the 12 pixels of the week column.
    const RECT monthRect{100, 50, 100 + 7 * 20 + 10 + 12, 50 + 134};
    for (const Row& row : rows) {
        const KTCalendarMonthDays days =
            KTCalendarLayoutMonthDays(monthRect, metrics, row.month, row.firstDay, row.firstShown, row.lastShown);
        EXPECT_EQ(row.firstCellIndex, days.firstCellIndex) << row.why;
        EXPECT_EQ(row.shownCells, ShownCells(days)) << row.why;
        EXPECT_EQ(row.previousLength, days.previousMonthLength) << row.why;
        // The index is below 7, so day 1 is in the top row: index 3 puts its left edge at 100 + 12
        // + 60 = 172, and its top is 50 + 4 + 32 = 86 in each case.
        const RECT& dayOne = days.cells[days.firstCellIndex];
        // below the caption and the day names, right of the week numbers
        EXPECT_EQ(100 + 12 + days.firstCellIndex * 20, dayOne.left) << row.why;
        EXPECT_EQ(50 + 2 * 2 + 2 * 16, dayOne.top) << row.why;
    }
}

TEST(KTCalendarLayoutTest, WeekNumbersOfTheRowAcrossTheYearEnd)
{
    // December 2026 with Monday first: 1 December is a Tuesday, so 28 December
    // (a Monday) starts the fifth row
    KTCalendarMetrics metrics = SmallCells();
    const KTCalendarMonthDays days = KTCalendarLayoutMonthDays(RECT{0, 0, 150, 134}, metrics, KTCalendarMonth{12, 2026},
                                                               1, true, true);
    ASSERT_EQ(1, days.firstCellIndex);
    // Day 28 sits at position 28 + 1 - 1 = 28, a multiple of 7, which confirms that the date used
    // below starts a row.
    const int rowStartPosition = 28 + days.firstCellIndex - 1;
    ASSERT_EQ(0, rowStartPosition % kCalendarDaysPerWeek);
    const COleDateTime rowStart(2026, 12, 28, 0, 0, 0);
    // The row runs from 28 December to 3 January, so it holds 1 January 2027 and is week 1 by the
    // first rule. Counting full weeks from Monday 5 January 2026 makes it the 52nd. By the
    // four-day rule it has only three days in 2027 and stays in 2026, whose week 1 began on 29
    // December 2025, which makes it the 53rd.
    EXPECT_EQ(1, KTCalendarRowWeek(rowStart, 1, CKTGlobalUtils::kWeekOfJanuaryFirst));
    EXPECT_EQ(52, KTCalendarRowWeek(rowStart, 1, CKTGlobalUtils::kFirstFullWeek));
    EXPECT_EQ(53, KTCalendarRowWeek(rowStart, 1, CKTGlobalUtils::kFirstFourDayWeek));
}

TEST(KTCalendarLayoutTest, CellDatesIncludeNeighboursButNeverAnUnbuildableDate)
{
    struct Row {
        const char* why;
        KTCalendarMonth month;
        int firstCellIndex;
        int position;
        COleDateTime expected;
    };
    // Zero is itself a valid date value, so the status check below holds for the empty rows too: a
    // cell beyond the calendar's end answers zero, not an invalid date.
    const COleDateTime empty(0.0);
    const Row rows[] = {
        // 1 March 2027 is a Monday: with Sunday first it sits at position 1
        {"day 1", {3, 2027}, 1, 1, COleDateTime(2027, 3, 1, 0, 0, 0)},
        {"a leading day of February", {3, 2027}, 1, 0, COleDateTime(2027, 2, 28, 0, 0, 0)},
        {"a trailing day of April", {3, 2027}, 1, 41, COleDateTime(2027, 4, 10, 0, 0, 0)},
        // 1 December 9999 is a Wednesday: with Monday first it sits at position 2
        {"the last date there is", {12, 9999}, 2, 32, COleDateTime(9999, 12, 31, 0, 0, 0)},
        {"after 31 December 9999", {12, 9999}, 2, 33, empty},
        {"the end of the last row", {12, 9999}, 2, 41, empty},
    };
    for (const Row& row : rows) {
        // The day is position - firstCellIndex + 1: position 41 with index 1 is day 41, and 41 -
        // 31 gives 10 April. Position 0 gives day 0, the last of February. In December 9999
        // position 32 is the 31st, and 33 would need the year 10000.
        const COleDateTime date = KTCalendarCellDate(row.month, row.firstCellIndex, row.position);
        EXPECT_EQ(COleDateTime::valid, date.GetStatus()) << row.why;
        EXPECT_EQ(row.expected, date) << row.why;
    }
}

}  // namespace
