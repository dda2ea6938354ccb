// The day view's time grid, areas, columns, scroll ranges, caption
// pictures and activation in a planner window.
#include <gtest/gtest.h>

#include "DayViewFixture.h"
#include "platform/user/Hooks.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerResourceDescription.h"

namespace kt_planner_view_day_test {

using day_view_test::Date;
using day_view_test::DayStage;

TEST(KTPlannerViewDayTest, TimeGridFollowsViewHoursAndScale)
{
    struct Row {
        const char* why;
        int scale;
        double first, last;
        int minutes, rows, firstRow;
    };
    // The last hour counts in full: 8 to 17 is ten hours, so quarter hours give 40 rows. The first
    // row counts from midnight: 8 * 4 = 32. Likewise 7 to 20 is 14 hours, 28 half-hour rows
    // starting at row 14.
    const Row rows[] = {
        {"defaults", 0, 0, 23, 60, 24, 0},
        {"quarter hours from 8 to 17", 3, 8, 17, 15, 40, 32},
        {"half hours from 7 to 20", 1, 7, 20, 30, 28, 14},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day([&row](CKTPlannerManagerCtrl& planner) {
            planner.SetTimeDelta(row.scale, FALSE);
            planner.SetViewHourInterval(row.first, row.last, FALSE);
        });
        EXPECT_EQ(row.minutes, day.view().GetTimeScaleMinutes());
        EXPECT_EQ(row.rows, day.view().GetRowsPerDay());
        EXPECT_EQ(row.rows - 1, day.view().GetScrollMax());
        // The scroll position counts from the first shown hour, the first visible row from
        // midnight. In the quarter-hour case position 3 is row 35, which is 8:45.
        day.view().m_nScrollPos = 3;
        EXPECT_EQ(row.firstRow + 3, day.view().GetFirstVisibleRow());
    }
}

TEST(KTPlannerViewDayTest, TallClientStretchesRowsAndGivesTheRestToTheAllDayArea)
{
    // Hours 9 to 12 make four rows, few enough for this client to have height left over.
    DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetViewHourInterval(9, 12, FALSE); },
                 CRect(0, 0, 400, 404));
    day_view_test::DayProbe& view = day.view();
    // A position left from an earlier, smaller layout: once the rows fit on one page, AdjustLayout
    // must bring it back to 0, or the first rows would stay out of reach.
    view.m_nScrollPos = 2;
    view.AdjustLayout(FALSE);
    // Rows have whole-pixel heights, so stretching them can leave a few pixels over. The all-day
    // height takes those up, which is why the sum below comes out exact.
    const int h = view.GetRowHeight();
    const int rows = view.GetRowsPerDay();
    ASSERT_EQ(4, rows);
    // The caption and all-day heights and the rows fill the client exactly.
    EXPECT_EQ(404, view.GetHeaderHeight() + view.GetAllDayHeight() + rows * h);
    EXPECT_EQ(view.GetHeaderHeight() + view.GetAllDayHeight(), view.GetViewRect().top);
    EXPECT_GT(h, 60);
    EXPECT_EQ(0, view.GetScrollPos());
    EXPECT_EQ(rows, view.GetScrollPage());
}

TEST(KTPlannerViewDayTest, ColumnsShareTheWidthAndTheLastTakesTheRest)
{
    DayStage day;
    day.Show(Date(2027, 3, 10), Date(2027, 3, 12));
    day_view_test::DayProbe& view = day.view();
    ASSERT_EQ(3, view.GetViewDayCount());
    // 301 pixels over three days is 100 each with one left, so the last column is 101 wide. The
    // width is set by hand and AdjustRects called directly, so the columns are worked out from
    // exactly this width.
    view.m_rectView.right = view.m_rectView.left + 301;
    view.AdjustRects();
    ASSERT_EQ(3, view.GetViewRects().GetSize());
    EXPECT_EQ(100, view.GetViewRects()[0].Width());
    EXPECT_EQ(100, view.GetViewRects()[1].Width());
    EXPECT_EQ(101, view.GetViewRects()[2].Width());
    // Working out the columns also leaves one cleared selection entry for each day.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0, view.m_DaySelection[i]);
}

TEST(KTPlannerViewDayTest, AllDayAreaScrollsWhenItWouldTakeMoreThanHalf)
{
    DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetScrollBars(TRUE, TRUE, FALSE); },
                 CRect(0, 0, 400, 160));
    // The flag is set after the appointment is in the planner, so the layout is run again below
    // before anything is measured.
    for (int i = 0; i < 5; ++i) {
        day.Add(Date(2027, 3, 10), Date(2027, 3, 11), "All day")->SetAllDay(TRUE);
    }
    day_view_test::DayProbe& view = day.view();
    view.AdjustLayout(FALSE);
    // As with the time rows, the maximum is the index of the last row: five appointments on the
    // same day need five rows, 0 to 4.
    EXPECT_EQ(4, view.GetHeaderScrollMax());
    // The all-day area may take half of the height below the captions, and each row needs its
    // height plus 2 pixels. With captions of 20 and rows of 18 that is 140 / 40, so 3 rows fit.
    const int fit = (160 - view.GetHeaderHeight()) / (2 * (view.GetRowHeight() + 2));
    // However short the client, the page is at least one row.
    EXPECT_EQ(std::max(1, fit), view.GetHeaderScrollPage());
}

TEST(KTPlannerViewDayTest, MultiDayAppointmentCountsItsFinishDayOnlyWhenAllDay)
{
    struct Row {
        const char* why;
        BOOL allDay;
        int rowsOnThirdDay;
    };
    // Two overlapping long appointments: the first from the 10th to the
    // 12th at 00:00, the second on the 12th alone (all-day).
    const Row rows[] = {{"timed, ending at midnight", FALSE, 1}, {"flagged all-day", TRUE, 2}};
    // Timed, the first appointment ends as the 12th begins and does not touch that day, so the
    // second stands alone in one row. Flagged all-day, its finish day counts as well, the two meet
    // on the 12th and a second row is needed.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day;
        CKTAppointment* first = day.Add(Date(2027, 3, 10), Date(2027, 3, 12));
        first->SetAllDay(row.allDay);
        day.Add(Date(2027, 3, 12), Date(2027, 3, 12))->SetAllDay(TRUE);
        day.Show(Date(2027, 3, 10), Date(2027, 3, 12));
        EXPECT_EQ(row.rowsOnThirdDay, day.view().CountAllDayRows());
    }
}

TEST(KTPlannerViewDayTest, CaptionPicturesFollowTheLocaleAndOptions)
{
    planner_test::UseDayFirst24HourLocale();
    DayStage day;
    CStringArray pictures;
    day.view().GetCaptionFormatStrings(pictures);
    // The pictures run from the longest to the shortest.
    ASSERT_EQ(4, pictures.GetSize());
    EXPECT_STREQ("dddd d MMMM", pictures[0]);
    EXPECT_STREQ("d.M", pictures[3]);
    // This flag swaps in a shorter set with the day number on a line above the weekday.
    day.planner().SetDrawFlags(0x800, FALSE);
    // The array still holds four pictures from the call before. A size of three shows that the
    // call refills it rather than adding to it.
    day.view().GetCaptionFormatStrings(pictures);
    ASSERT_EQ(3, pictures.GetSize());
    EXPECT_STREQ("d\ndddd", pictures[0]);
    EXPECT_STREQ("d", pictures[2]);
    // The same view follows a locale changed after it was made, with the order of day and month
    // and the separator both taken from it.
    planner_test::UseUnitedStatesLocale();
    day.planner().SetDrawFlags(0, FALSE);
    day.view().GetCaptionFormatStrings(pictures);
    EXPECT_STREQ("dddd MMMM d", pictures[0]);
    EXPECT_STREQ("M/d", pictures[3]);
}

TEST(KTPlannerViewDayTest, ActivationSelectsTheFirstWorkingSlot)
{
    // The digits after the point are minutes, so 8.45 means 8:45, which lies in the half-hour row
    // starting at 8:30. Read as a decimal fraction it would be 8:27 and select the 8:00 row.
    DayStage day([](CKTPlannerManagerCtrl& planner) {
        planner.SetTimeDelta(1, FALSE);
        planner.SetWorkingHourInterval(8.45, 17, FALSE);
    });
    // The stage already shows the day view, so the planner goes to the week and back to make the
    // day view activate again.
    day.planner().SetType(CKTPlannerManagerCtrl::kWeek, FALSE);
    day.planner().SetType(CKTPlannerManagerCtrl::kDay, FALSE);
    const CKTPlannerViewDay& view = day.view();
    EXPECT_EQ(Date(2027, 3, 10, 8, 30), view.GetSelectionStart());
    // A selection ends on the last second of its last row, not on the start of the next one. The
    // message prints the seconds, where a slip would show.
    EXPECT_EQ(Date(2027, 3, 10, 8, 59, 59), view.GetSelectionEnd()) << view.GetSelectionEnd().Format("%H:%M:%S").GetString();
}

// The working time as the view hours show it: the resource's, or the
// window's when the resource is ignored, each cut to the view hours.
TEST(KTPlannerViewDayTest, TheWorkingTimeShownIsCutToTheViewHours)
{
    DayStage day(
        [](CKTPlannerManagerCtrl& planner) {
            // The cast holds because the stage is given CKTAppointmentMultiStorage as its storage
            // class in the last argument below.
            auto* storage = static_cast<CKTAppointmentMultiStorage*>(planner.GetStorage());
            // 30 December 1899 is day zero of COleDateTime, so these values are plain times of
            // day.
            storage->AddResource(1, new CKTAppointmentStorage,
                                 new CKTPlannerResourceDescription("Ann", Date(1899, 12, 30, 7, 30),
                                                                   Date(1899, 12, 30, 15, 15)));
            // The last value is where the last shown hour begins: 16.40 means a row from 16:40, so
            // the view ends at 17:40.
            planner.SetViewHourInterval(8.20, 16.40, FALSE);
        },
        CRect(10, 10, 430, 310), false, RUNTIME_CLASS(CKTAppointmentMultiStorage));
    const CKTPlannerViewDay& view = day.view();
    // The shown time runs from the later start to the earlier end. Ann: 7:30 against 8:20 gives
    // 8:20, and 15:15 against 17:40 gives 15:15. The window: 9:00 against 8:20 gives 9:00, and
    // 18:00 against 17:40 gives 17:40.
    const struct {
        const char* why;
        BOOL ignoreResource;
        int hourStart, minuteStart, hourEnd, minuteEnd, workingStart;
    } rows[] = {
        {"Ann's 7:30-15:15 starts before the view: 8:20-15:15", FALSE, 8, 20, 15, 15, 7},
        {"the window's 9:00-18:00 ends after the view: 9:00-17:40", TRUE, 9, 0, 17, 40, 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(view.GetWorkingHourStart(row.ignoreResource), row.hourStart);
        EXPECT_EQ(view.GetWorkingMinuteStart(row.ignoreResource), row.minuteStart);
        EXPECT_EQ(view.GetWorkingHourEnd(row.ignoreResource), row.hourEnd);
        EXPECT_EQ(view.GetWorkingMinuteEnd(row.ignoreResource), row.minuteEnd);
        // This one is the whole hour of the working time itself, 7 for Ann's 7:30, though the view
        // starts at 8:20.
        EXPECT_EQ(view.GetFirstWorkingHour(row.ignoreResource), row.workingStart) << "the working hours are not cut";
    }
}

// Right on the last day there is and Left on the first do nothing: the
// view's date, the planner's date and the selection stay valid.
TEST(KTPlannerViewDayTest, LeftAndRightStopAtTheFirstAndTheLastDay)
{
    struct Row {
        const char* why;
        COleDateTime day;
        UINT key;
    };
    // COleDateTime covers the years 100 to 9999, so one step further from either day would give an
    // invalid date.
    const Row rows[] = {
        {"Right on 9999-12-31", Date(9999, 12, 31), VK_RIGHT},
        {"Left on 0100-01-01", Date(100, 1, 1), VK_LEFT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day;
        day.planner().SetDate(row.day, FALSE);
        CKTPlannerViewDay& view = day.view();
        ASSERT_EQ(row.day, view.GetDateStart());
        view.SetSelection(row.day + COleDateTimeSpan(0, 9, 0, 0), row.day + COleDateTimeSpan(0, 9, 29, 59), FALSE);
        ASSERT_EQ(COleDateTime::valid, view.GetSelectionStart().GetStatus());
        ASSERT_EQ(COleDateTime::valid, view.GetSelectionEnd().GetStatus());
        // The second press shows that the refused first one left nothing half moved behind.
        for (int press = 0; press < 2; ++press) {
            view.OnKeyDown(row.key, 1, 0);
            EXPECT_EQ(row.day, view.GetDate());
            EXPECT_EQ(row.day, view.GetDateStart());
            EXPECT_EQ(row.day, day.planner().GetDate());
            EXPECT_EQ(COleDateTime::valid, view.GetSelectionStart().GetStatus());
            EXPECT_EQ(COleDateTime::valid, view.GetSelectionEnd().GetStatus());
            // A valid status alone would not show that the selection had slipped to another day,
            // so its day is compared too.
            EXPECT_EQ(row.day, PlannerMidnightOf(view.GetSelectionEnd()));
        }
        // The other way still moves.
        view.OnKeyDown(row.key == VK_RIGHT ? VK_LEFT : VK_RIGHT, 1, 0);
        // One day back inside the range: 30 December 9999 after Right was refused, 2 January 100
        // after Left was.
        EXPECT_EQ(row.day + COleDateTimeSpan(row.key == VK_RIGHT ? -1 : 1, 0, 0, 0), view.GetDate());
    }
}

TEST(KTPlannerViewDayTest, FirstViewDateOfOneDayStepsAwayFromTheStart)
{
    DayStage day;
    const CKTPlannerViewDay& view = day.view();
    ASSERT_EQ(Date(2027, 3, 10), view.GetDateStart());
    // Asked with the day already on show, a view of one day answers with the day after it, the
    // same as GetNextDate, not with the day itself.
    EXPECT_EQ(Date(2027, 3, 11), view.GetFirstViewDate(view.GetDate()));
    EXPECT_EQ(Date(2027, 3, 11), view.GetNextDate());
    EXPECT_EQ(Date(2027, 3, 9), view.GetPrevDate());
    EXPECT_EQ(CString("Day View"), view.GetViewName());
}

}  // namespace kt_planner_view_day_test

namespace {

// A hook procedure gets no argument of the caller's own, so the window to watch and the count are
// kept in globals, which the test sets before installing the hook.
HWND g_paintedWindow = nullptr;
int g_paints = 0;

// Counts the paints the planner window receives.
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The hook covers the whole thread, so messages of other windows have to be filtered out.
    if (code == HC_ACTION && call->hwnd == g_paintedWindow && call->message == WM_PAINT) ++g_paints;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

namespace kt_planner_view_day_test {

TEST(KTPlannerViewDayTest, SelectionSnapsToWholeRows)
{
    struct Row {
        const char* why;
        COleDateTime start, end, wantStart, wantEnd;
    };
    // With half-hour rows, 10:07 goes down to 10:00 and 11:10:59 up to 11:29:59. Dragged backward,
    // the start takes the end of its row and the end the beginning. Equal anchors are extended
    // instead: 10:07 keeps its start and ends at 10:36:59, while 10:29:59, the last second of a
    // row, reaches back to 10:00.
    const Row rows[] = {
        {"forward", Date(2027, 3, 10, 10, 7), Date(2027, 3, 10, 11, 10, 59), Date(2027, 3, 10, 10, 0),
         Date(2027, 3, 10, 11, 29, 59)},
        {"backward", Date(2027, 3, 10, 11, 10, 59), Date(2027, 3, 10, 10, 7), Date(2027, 3, 10, 11, 29, 59),
         Date(2027, 3, 10, 10, 0)},
        {"equal anchors give the row", Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 10, 0),
         Date(2027, 3, 10, 10, 29, 59)},
        {"equal anchors off the row start: one row's length from the start", Date(2027, 3, 10, 10, 7),
         Date(2027, 3, 10, 10, 7), Date(2027, 3, 10, 10, 7), Date(2027, 3, 10, 10, 36, 59)},
        {"equal anchors on a row's last second: back one row's length", Date(2027, 3, 10, 10, 29, 59),
         Date(2027, 3, 10, 10, 29, 59), Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 10, 29, 59)},
        {"a whole day", Date(2027, 3, 10), Date(2027, 3, 10, 23, 59, 59), Date(2027, 3, 10),
         Date(2027, 3, 10, 23, 59, 59)},
    };
    DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetTimeDelta(1, FALSE); });
    // One view serves all cases, so each selection must fully replace the one before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        day.view().SetSelection(row.start, row.end, FALSE);
        EXPECT_EQ(row.wantStart, day.view().GetSelectionStart());
        EXPECT_EQ(row.wantEnd, day.view().GetSelectionEnd());
    }
    // This relies on the whole day being the last case in the table; keep it last when adding
    // others.
    EXPECT_TRUE(day.view().IsDaySelected(0));
}

}  // namespace kt_planner_view_day_test

namespace kt_planner_view_day_test {

// A second click on the day's caption finds the day selected and neither
// selects nor redraws again; a click after a row was selected takes the day.
TEST(KTPlannerViewDayTest, ASecondClickOnTheSameDayCaptionChangesNothing)
{
    DayStage day;
    CKTPlannerViewDay& view = day.view();
    // The middle of the first column, halfway down the captions; the hit test confirms the area
    // before the clicks depend on it.
    const CPoint caption(view.GetViewRects()[0].CenterPoint().x, view.GetHeaderHeight() / 2);
    ASSERT_EQ(CKTPlannerViewDay::kHitDayCaptions, view.HitTestArea(caption));
    EXPECT_TRUE(view.OnLButtonDown(0, caption));
    const COleDateTime first = PlannerMidnightOf(view.GetSelectionStart());
    EXPECT_EQ(first, view.GetSelectionStart());
    // The end is the last second of the day, since midnight would already belong to the next one.
    EXPECT_EQ(first + COleDateTimeSpan(0, 23, 59, 59), view.GetSelectionEnd());

    g_paintedWindow = day.planner().GetSafeHwnd();
    g_paints = 0;
    // Installed after the first click, so the paints of that click are not counted. The hook is
    // for the current thread and its procedure is in this process, so no module handle is needed.
    HHOOK hook = ::SetWindowsHookEx(WH_CALLWNDPROC, CountPaints, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_TRUE(view.OnLButtonDown(0, caption));
    EXPECT_EQ(g_paints, 0) << "the same day again: nothing redrawn";
    EXPECT_EQ(first + COleDateTimeSpan(0, 23, 59, 59), view.GetSelectionEnd());

    // The count is still 0 and is not reset, so the paints checked at the end came after the
    // second click.
    view.SetSelection(first + COleDateTimeSpan(0, 10, 0, 0), first + COleDateTimeSpan(0, 10, 29, 59), FALSE);
    EXPECT_TRUE(view.OnLButtonDown(0, caption));
    EXPECT_EQ(first, view.GetSelectionStart()) << "a row was selected: the click takes the whole day";
    EXPECT_EQ(first + COleDateTimeSpan(0, 23, 59, 59), view.GetSelectionEnd());
    EXPECT_GT(g_paints, 0) << "and shows it";
    ::UnhookWindowsHookEx(hook);
}

// An owner's text for one span is not carried into the next question.
TEST(KTPlannerViewDayTest, EveryIntervalQuestionStartsFromTheDefaults)
{
    DayStage day;
    // The owner's answer is stored under the start hour, so the question from 9 to 10 gets it and
    // the one from 10 to 11 does not.
    day.planner().intervals[9] = {2, "Standup", RGB(1, 2, 3)};
    // The same object goes into both questions on purpose: the text and colour from the first must
    // be gone after the second, so GetIntervalType has to reset it before asking the owner.
    CKTPlannerTimeIntervalInfo info;
    EXPECT_EQ(2, day.view().GetIntervalType(0, Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), info));
    EXPECT_STREQ("Standup", info.m_strText);
    EXPECT_EQ(0, day.view().GetIntervalType(0, Date(2027, 3, 10, 10), Date(2027, 3, 10, 11), info));
    EXPECT_TRUE(info.m_strText.IsEmpty());
    EXPECT_EQ(CKTPlannerTimeIntervalInfo::kNoColor, info.m_clrText);
    EXPECT_EQ(CKTPlannerTimeIntervalInfo::kNoColor, info.m_clrWorking);
    EXPECT_EQ(CRect(4, 4, 4, 4), info.m_rectTextMargins);
    // The view is filled in with the defaults, so it is there even when the owner has no answer.
    EXPECT_EQ(&day.view(), info.m_pView);
}

}  // namespace kt_planner_view_day_test

namespace kt_planner_view_day_test {

// The wall clock decides whether the current time lies in the shown hours;
// the time-line timer runs only then.
TEST(KTPlannerViewDayTest, CurrentTimeVisibleWithinTheShownHours)
{
    struct Row {
        int hour, minute, second;
        BOOL visible;
    };
    // The last hour is shown in full, so hours 8 to 17 cover 8:00:00 up to but not including
    // 18:00:00. The cases stand one second apart on each side of both limits.
    const Row rows[] = {{7, 59, 59, FALSE}, {8, 0, 0, TRUE}, {17, 59, 59, TRUE}, {18, 0, 0, FALSE}};
    DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetViewHourInterval(8, 17, FALSE); });
    for (const Row& row : rows) {
        // The time reads as digits in the trace: 7:59:59 shows as 75959.
        SCOPED_TRACE(row.hour * 10000 + row.minute * 100 + row.second);
        SYSTEMTIME now = planner_test::UtcTime(2027, 3, 10, row.hour, row.minute);
        now.wSecond = static_cast<WORD>(row.second);
        marlevo::base::SetVirtualSystemTime(now);
        EXPECT_EQ(row.visible, day.view().IsCurrentTimeVisible());
        // IsCurrentTimeVisible reads the clock when asked, but the timer is started or stopped by
        // the layout, which therefore has to run after each change of the clock.
        day.view().AdjustLayout(FALSE);
        EXPECT_EQ(row.visible, day.view().IsTimeLineRunning());
    }
}

}  // namespace kt_planner_view_day_test
