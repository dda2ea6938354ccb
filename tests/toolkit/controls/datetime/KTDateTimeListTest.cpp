// The date-time list: its columns by mode and locale, the values its rows
// show and scrolling them (with the 12-hour and day-clamp rules), its date
// and time texts, its size, drags that snap to rows, the click that glides
// a value into the centre, and the keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DateTimeFixture.h"
#include "platform/base/Locale.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/controls/datetime/KTDateTimeList.h"
#include "toolkit/graphics/KTAnimationStepper.h"

namespace kt_datetime_list_test {

using namespace datetimetest;
using L = CKTDateTimeList;
using Kinds = std::vector<int>;
using marlevo::testkit::PumpAppUntilIdle;

// The status is checked first, so an invalid date gives a readable word in a failure message.
// Seconds are left out, as the tests compare to the minute.
std::string Text(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid) return "invalid";
    return date.Format("%Y-%m-%d %H:%M").GetString();
}

Kinds Columns(CKTDateTimeList& list)
{
    Kinds kinds;
    for (int i = 0; i < list.GetColumnCount(); ++i) kinds.push_back(list.GetColumnKind(i));
    return kinds;
}

// Turns a kind into a position, or -1 if the column is not shown. ScrollColumn expects the
// position, while GetColumnValue expects the kind, so the two are not interchangeable.
int ColumnOf(CKTDateTimeList& list, int kind)
{
    for (int i = 0; i < list.GetColumnCount(); ++i)
        if (list.GetColumnKind(i) == kind) return i;
    return -1;
}

// A list with 12-pixel rows.
class TwelvePixelList : public CKTDateTimeList {
public:
    // Makes pixel distances independent of the font: two and a half rows are exactly 30 pixels.
    int GetRowHeight(CDC*) override { return 12; }
};

TEST(KTDateTimeListTest, ColumnsByModeAndLocale)
{
    struct Row {
        const char* name;
        Locale locale;
        int mode;
        bool timePage;
        bool singleTime;
        // 1 asks for a 12-hour clock, 0 for a 24-hour clock and -1 follows the locale, which gives
        // 24 hours in the German rows and 12 in the English ones.
        int twelveHours;
        Kinds kinds;
    };
    // Mode 2 shows date and time side by side, mode 3 one of them per page, and mode 1 the time
    // alone. The locale decides the order of the date columns: day first in German, month first in
    // English.
    const Row rows[] = {
        {"mode 2, day-month-year, 12 hours", Locale::kGerman, 2, false, false, 1,
         {L::kDay, L::kMonth, L::kYear, L::kHour, L::kMinute, L::kAmPm}},
        {"mode 2, locale clock (24 hours)", Locale::kGerman, 2, false, false, -1,
         {L::kDay, L::kMonth, L::kYear, L::kHour, L::kMinute}},
        {"mode 3 time page, single time column", Locale::kEnglish, 3, true, true, -1, {L::kWholeTime}},
        {"mode 3 date page", Locale::kEnglish, 3, false, false, -1, {L::kMonth, L::kDay, L::kYear}},
        {"mode 1, locale clock (12 hours)", Locale::kEnglish, 1, false, false, -1, {L::kHour, L::kMinute, L::kAmPm}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseLocale(row.locale);
        CKTDateTimeList list;
        list.Set12HourClock(row.twelveHours, FALSE);
        list.SetSingleTimeColumn(row.singleTime, FALSE);
        list.SetMode(row.mode, FALSE, row.timePage);
        EXPECT_EQ(row.kinds, Columns(list));
    }
    // The locale is overridden outside the list object, so it is put back for the tests that
    // follow.
    ResetLocaleOverrides();
}

TEST(KTDateTimeListTest, RowValuesAndScrolling)
{
    ResetLocaleOverrides();
    CKTDateTimeList list;
    list.SetMode(0, FALSE);
    // 9998 is the last year the list offers. The row above it shows 9997, the row below has no
    // value, and scrolling towards it is refused with the date unchanged.
    list.SetDate(Local(9998, 6, 10, 8, 0, 0), FALSE);
    const int year = ColumnOf(list, L::kYear);
    EXPECT_EQ(9997, list.GetColumnValue(L::kYear, -1));
    EXPECT_EQ(-1, list.GetColumnValue(L::kYear, 1)) << "no rows below the last year";
    EXPECT_FALSE(list.ScrollColumn(year, -1));
    EXPECT_EQ("9998-06-10 08:00", Text(list.GetValue()));

    // Row offsets count downwards, so -1 is the row above and 1 the row below. Three rows above
    // March wrap to December.
    list.SetDate(Local(2024, 3, 31, 8, 0, 0), FALSE);
    EXPECT_EQ(30, list.GetColumnValue(L::kDay, -1));
    EXPECT_EQ(1, list.GetColumnValue(L::kDay, 1)) << "days wrap within the month";
    EXPECT_EQ(12, list.GetColumnValue(L::kMonth, -3));
    // ScrollColumn counts the other way from the row offsets: 1 brings the value above into the
    // centre. March becomes February, and day 31 is cut to 29 because 2024 is a leap year.
    EXPECT_TRUE(list.ScrollColumn(ColumnOf(list, L::kMonth), 1));
    EXPECT_EQ("2024-02-29 08:00", Text(list.GetValue())) << "31 March one month up";
}

TEST(KTDateTimeListTest, TwelveHourColumnKeepsTheHalfOfTheDay)
{
    ResetLocaleOverrides();
    CKTDateTimeList list;
    list.Set12HourClock(1, FALSE);
    list.SetMode(1, FALSE);
    // Half past midnight shows 12 in the hour column, with 11 above and 1 below.
    list.SetDate(Local(2024, 3, 15, 0, 30, 0), FALSE);
    EXPECT_EQ(11, list.GetColumnValue(L::kHour, -1));
    EXPECT_EQ(12, list.GetColumnValue(L::kHour, 0));
    EXPECT_EQ(1, list.GetColumnValue(L::kHour, 1));
    const int hour = ColumnOf(list, L::kHour);
    // One row up from 12 gives 11 and stays in the morning of the same day, so 00:30 becomes 11:30
    // and not 23:30 of the day before. Scrolling back returns to hour 0.
    EXPECT_TRUE(list.ScrollColumn(hour, 1));
    EXPECT_EQ("2024-03-15 11:30", Text(list.GetValue()));
    EXPECT_TRUE(list.ScrollColumn(hour, -1));
    EXPECT_EQ("2024-03-15 00:30", Text(list.GetValue())) << "12 in the morning is hour 0";

    // 13:30 shows 1; the row above is 12, which in the afternoon is hour 12. Switching the half of
    // the day then takes 12 hours off, giving 00:30 on the same date.
    list.SetDate(Local(2024, 3, 15, 13, 30, 0), FALSE);
    EXPECT_TRUE(list.ScrollColumn(hour, 1));
    EXPECT_EQ("2024-03-15 12:30", Text(list.GetValue())) << "12 in the afternoon is noon";
    EXPECT_TRUE(list.ScrollColumn(ColumnOf(list, L::kAmPm), 1));
    EXPECT_EQ("2024-03-15 00:30", Text(list.GetValue()));
}

TEST(KTDateTimeListTest, DateAndTimeTexts)
{
    struct Row {
        Locale locale;
        int order;
        int twelveHours;
        const char* date;
        const char* time;
    };
    // Order 0 is month-day-year, 1 day-month-year and 2 year-month-day. It is set explicitly, so
    // the locale contributes only the month name; the bytes in the German row are the UTF-8 form
    // of an a with two dots. 14:07 becomes 02:07 PM on the 12-hour clock.
    const Row rows[] = {
        {Locale::kEnglish, 1, 1, "05/Mar/2024", "02:07 PM"},
        {Locale::kGerman, 1, 0, "05.M\xC3\xA4r.2024", "14:07"},
        {Locale::kEnglish, 2, 1, "2024/Mar/05", "02:07 PM"},
        {Locale::kEnglish, 0, 1, "Mar/05/2024", "02:07 PM"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.date);
        UseLocale(row.locale);
        CKTDateTimeList list;
        list.SetDateOrder(row.order, FALSE);
        list.Set12HourClock(row.twelveHours, FALSE);
        const COleDateTime date = Local(2024, 3, 5, 14, 7, 0);
        EXPECT_STREQ(row.date, list.FormatDate(date).GetString());
        EXPECT_STREQ(row.time, list.FormatTime(date).GetString());
    }
    ResetLocaleOverrides();
}

TEST(KTDateTimeListTest, YearRangeMovesTheValueIntoIt)
{
    struct Row {
        const char* name;
        COleDateTime start;
        int first;
        int last;
        const char* after;
    };
    // A year outside the range moves to the nearer end: 2024 to 2010, 1990 to 2000. A range whose
    // first year is above its last is ignored. 29 February moved to 2025 becomes the 28th, as that
    // year has no 29th.
    const Row rows[] = {
        {"into 2000..2010", Local(2024, 5, 6, 7, 8, 0), 2000, 2010, "2010-05-06 07:08"},
        {"reversed changes nothing", Local(2024, 5, 6, 7, 8, 0), 2010, 2000, "2024-05-06 07:08"},
        {"up to the first year", Local(1990, 5, 6, 7, 8, 0), 2000, 2010, "2000-05-06 07:08"},
        {"29 February into a common year", Local(2024, 2, 29, 7, 8, 0), 2025, 2030, "2025-02-28 07:08"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CKTDateTimeList list;
        // The date goes in before the range, because the test is about SetYearRange moving a value
        // the list already holds.
        list.SetDate(row.start, FALSE);
        list.SetYearRange(row.first, row.last);
        EXPECT_EQ(row.after, Text(list.GetValue()));
    }
}

// A list made as a child control of the stage.
struct ListStage {
    // Mode and date are set before the window is created. The recorded commands are cleared at the
    // end, so a test counts only those its own input causes.
    explicit ListStage(int mode, int width = 240, int height = 120) : stage(96, Locale::kGerman)
    {
        list = std::make_unique<TwelvePixelList>();
        list->SetMode(mode, FALSE);
        list->SetDate(Local(2024, 3, 15, 14, 30, 0), FALSE);
        EXPECT_TRUE(list->CreateList(&stage.Parent(), CRect(10, 10, 10 + width, 10 + height), 9));
        PumpAppUntilIdle();
        stage.Parent().commands.clear();
    }
    // Destroys the window while the list object and its parent are still there.
    ~ListStage() { list->DestroyWindow(); }
    POINT ScreenAt(int x, int y) const
    {
        CPoint point(x, y);
        list->ClientToScreen(&point);
        return point;
    }
    // The middle of a column at the centre band's middle plus rows.
    POINT ColumnPoint(int column, double rows) const
    {
        // Sums the widths of the columns to the left and adds half of the wanted one. Positive
        // rows lie below the centre band: 2 means 24 pixels down. The factor 12 has to match the
        // row height of TwelvePixelList.
        CRect rowsRect = list->GetRowsRect();
        int left = 0;
        for (int i = 0; i < column; ++i) left += list->GetColumnWidth(i);
        const int x = left + list->GetColumnWidth(column) / 2;
        const int y = rowsRect.top + rowsRect.Height() / 2 + static_cast<int>(rows * 12);
        return ScreenAt(x, y);
    }
    // Declared before the list, so the list object is destroyed first and does not outlive the
    // stage it was created on.
    Stage stage;
    std::unique_ptr<TwelvePixelList> list;
};

TEST(KTDateTimeListTest, SizeByModeWithTwelvePixelRows)
{
    for (const int mode : {0, 3}) {
        ListStage s(mode);
        // Mode 3 is one 12-pixel row taller than mode 0; it is the mode with page headers along
        // its top.
        EXPECT_EQ(mode == 3 ? 108 : 96, s.list->CalcSize().cy);
    }
}

TEST(KTDateTimeListTest, DragSnapsToWholeRows)
{
    struct Row {
        const char* name;
        double rows;  // dragged down by
        const char* after;
        bool focusOnly;
    };
    // Dragging down brings earlier values into the centre. 2.5 rows are 30 pixels and snap to
    // three rows, so 14:30 becomes 14:27. 0.4 rows are cut to 4 pixels, less than the 6 of half a
    // row, so the value stays.
    const Row rows[] = {
        {"two and a half rows down", 2.5, "2024-03-15 14:27", false},
        {"one row up", -1.0, "2024-03-15 14:31", false},
        {"under half a row", 0.4, "2024-03-15 14:30", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ListStage s(1);
        const int minute = ColumnOf(*s.list, L::kMinute);
        const POINT from = s.ColumnPoint(minute, 0);
        POINT to = from;
        to.y += static_cast<int>(row.rows * 12);
        // The pointer passes a midpoint first, so the list sees the drag in more than one move.
        marlevo::testkit::Drag(from, {POINT{from.x, (from.y + to.y) / 2}, to});
        PumpAppUntilIdle();
        EXPECT_EQ(row.after, Text(s.list->GetValue()));
        if (row.focusOnly) EXPECT_EQ(minute, s.list->GetFocusedColumn()) << "a short drag only focuses";
        EXPECT_EQ(-1, s.list->GetDraggedColumn());
        // A changed value sends the parent one command for the whole drag, not one per row; a drag
        // that ends up only focusing sends none.
        EXPECT_EQ(row.focusOnly ? 0 : 1, static_cast<int>(s.stage.Parent().commands.size()));
    }
}

TEST(KTDateTimeListTest, ClickGlidesTheValueIntoTheCentre)
{
    // Lets the test advance the animation by hand, so the outcome does not depend on real time.
    // Declared before the stage, it also outlives the list.
    CKTAnimationStepper stepper;
    ListStage s(1);
    const int minute = ColumnOf(*s.list, L::kMinute);
    // Two rows below the centre is the minute 32, which has to travel 24 pixels up.
    marlevo::testkit::ClickAt(s.ColumnPoint(minute, 2));
    PumpAppUntilIdle();
    ASSERT_TRUE(s.list->IsAnimationRunning()) << s.list->GetDraggedColumn() << " " << s.list->GetStartRequestCount()
                                              << " " << s.list->IsDragging();
    EXPECT_EQ(0.5, s.list->GetLastRequest().seconds);
    stepper.Step(0.5);
    // Half of the 24 pixels, negative because the rows move up. The value itself does not change
    // until the glide has ended.
    EXPECT_NEAR(-12.0, s.list->GetDragOffset(), 1.0) << "half way";
    EXPECT_EQ("2024-03-15 14:30", Text(s.list->GetValue()));
    // Presses, drags and the wheel wait for the animation.
    marlevo::testkit::WheelAt(s.ColumnPoint(minute, 0), 120);
    PumpAppUntilIdle();
    EXPECT_EQ("2024-03-15 14:30", Text(s.list->GetValue()));
    stepper.Finish();
    EXPECT_FALSE(s.list->IsAnimationRunning());
    EXPECT_EQ("2024-03-15 14:32", Text(s.list->GetValue()));
    EXPECT_EQ(-1, s.list->GetDraggedColumn());
}

// The drop-down's wheel goes through the toolkit's one wheel normalisation:
// fine steps (a touch pad's) add up to whole rows, a turn back drops what had
// not yet made a row, and a wide step moves as many rows as it holds.
TEST(KTDateTimeListTest, FineWheelStepsAddUpToWholeRows)
{
    ListStage s(1);
    const int minute = ColumnOf(*s.list, L::kMinute);
    s.list->SetFocus();
    // The steps build on each other in one list, so their order matters. 120 is one notch and one
    // row: four times 30 make a row. The first -60 drops the 60 waiting from before but counts
    // itself, so the next -60 completes a row.
    const struct {
        int delta;
        const char* after;
        const char* why;
    } steps[] = {
        {30, "2024-03-15 14:30", "a quarter notch moves nothing yet"},
        {30, "2024-03-15 14:30", "half a notch"},
        {30, "2024-03-15 14:30", "three quarters"},
        {30, "2024-03-15 14:29", "the fourth quarter makes one row away from the user"},
        {60, "2024-03-15 14:29", "half a notch on"},
        {-60, "2024-03-15 14:29", "turning back drops the half notch, not a row back"},
        {-60, "2024-03-15 14:30", "a whole notch back"},
        {-240, "2024-03-15 14:32", "two notches in one step, two rows"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.why);
        marlevo::testkit::WheelAt(s.ColumnPoint(minute, 0), step.delta);
        PumpAppUntilIdle();
        EXPECT_EQ(step.after, Text(s.list->GetValue()));
    }
}

TEST(KTDateTimeListTest, CancelModeEndsTheAnimationOnce)
{
    CKTAnimationStepper stepper;
    ListStage s(1);
    const int minute = ColumnOf(*s.list, L::kMinute);
    marlevo::testkit::ClickAt(s.ColumnPoint(minute, -1));
    PumpAppUntilIdle();
    ASSERT_TRUE(s.list->IsAnimationRunning());
    // At nine tenths the glide is not finished. Cancelling completes it to the clicked row, 14:29,
    // instead of returning to 14:30.
    stepper.Step(0.9);
    s.list->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(s.list->IsAnimationRunning());
    // The second message finds no animation running and must not send the parent another command.
    s.list->SendMessage(WM_CANCELMODE);
    EXPECT_EQ(-1, s.list->GetDraggedColumn());
    EXPECT_EQ(1, static_cast<int>(s.stage.Parent().commands.size())) << "the end handler ran once";
    EXPECT_EQ("2024-03-15 14:29", Text(s.list->GetValue()));
}

TEST(KTDateTimeListTest, KeysScrollAndMoveTheFocus)
{
    ListStage s(0, 240, 96);
    CKTDateTimeList& list = *s.list;
    list.SetFocus();
    EXPECT_EQ(ColumnOf(list, L::kDay), list.GetFocusedColumn());
    // Page Down moves by the number of whole rows that fit the rows area, so the expected day is
    // computed from the layout instead of being fixed.
    const int rows = list.GetRowsRect().Height() / 12;
    list.SendMessage(WM_KEYDOWN, VK_NEXT);
    COleDateTime expected = Local(2024, 3, 15 + rows, 14, 30, 0);
    EXPECT_EQ(Text(expected), Text(list.GetValue())) << rows << " rows";
    list.SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Text(Local(2024, 3, 14 + rows, 14, 30, 0)), Text(list.GetValue()));
    // Left from the first column wraps round to the last one; Home then returns to the first.
    list.SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(list.GetColumnCount() - 1, list.GetFocusedColumn());
    list.SendMessage(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(0, list.GetFocusedColumn());
    EXPECT_FALSE(list.OnListKey(VK_TAB)) << "mode 0 outside a popup passes Tab on";
}

TEST(KTDateTimeListTest, PageDownWrapsTheDayWithinTheMonth)
{
    ListStage s(0, 240, 96);
    CKTDateTimeList& list = *s.list;
    list.SetDate(Local(2024, 2, 27, 9, 0, 0), FALSE);
    const int rows = list.GetRowsRect().Height() / 12;
    // From the 27th at least three rows are needed to pass the 29th and show the wrap.
    ASSERT_GE(rows, 3);
    list.OnListKey(VK_NEXT);
    // Days count from 1, so one is taken off before the remainder and added again after it. With
    // three rows (27 + 3 - 1) % 29 + 1 is 1: the list goes to 1 February, not into March.
    EXPECT_EQ(Text(Local(2024, 2, (27 + rows - 1) % 29 + 1, 9, 0, 0)), Text(list.GetValue()));
}

TEST(KTDateTimeListTest, HeaderPressSlidesTheUnderlineAndPressesWaitForIt)
{
    CKTAnimationStepper stepper;
    ListStage s(3, 240, 120);
    CKTDateTimeList& list = *s.list;
    ASSERT_EQ(0, list.GetPage());
    CRect client;
    list.GetClientRect(client);
    // Four pixels from the top and near the right edge hits the header of the second page, the
    // time page.
    marlevo::testkit::ClickAt(s.ScreenAt(client.right - 20, 4));
    PumpAppUntilIdle();
    // The page and its columns change at once; only the underline is still on its way, ending at
    // half the client width.
    EXPECT_EQ(1, list.GetPage());
    EXPECT_EQ(CKTDateTimeList::kHour, list.GetColumnKind(0)) << "the time page's columns";
    ASSERT_TRUE(list.IsAnimationRunning());
    EXPECT_EQ(0.3, list.GetLastRequest().seconds);
    EXPECT_EQ(client.Width() / 2, list.GetLastRequest().end);
    // A press on a column while the underline slides is ignored.
    marlevo::testkit::ClickAt(s.ColumnPoint(0, 1));
    PumpAppUntilIdle();
    EXPECT_EQ(-1, list.GetDraggedColumn());
    EXPECT_EQ("2024-03-15 14:30", Text(list.GetValue()));
    stepper.Finish();
    EXPECT_FALSE(list.IsAnimationRunning());
    // Once the underline has arrived, presses count again, and the left header leads back to the
    // date page.
    marlevo::testkit::ClickAt(s.ScreenAt(client.left + 20, 4));
    PumpAppUntilIdle();
    EXPECT_EQ(0, list.GetPage());
    stepper.Finish();
}

TEST(KTDateTimeListTest, TabSwitchesPagesOnlyInModeThree)
{
    for (const int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        ListStage s(mode);
        CKTDateTimeList& list = *s.list;
        // The starting page is read rather than assumed, and 1 - page is the other one of the two.
        const int page = list.GetPage();
        // The chord is played as keyboard input, which goes to the window with the focus.
        list.SetFocus();
        // Ctrl+Tab outside a popup: mode 3 switches its page, mode 2 passes it on.
        marlevo::testkit::PressChord(marlevo::testkit::kChordControl, VK_TAB);
        PumpAppUntilIdle();
        EXPECT_EQ(mode == 3 ? 1 - page : page, list.GetPage());
    }
}

}  // namespace kt_datetime_list_test
