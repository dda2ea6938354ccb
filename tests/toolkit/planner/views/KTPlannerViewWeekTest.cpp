// The week view in a planner window: its day cells by the first day of
// the week, the keys, whole-week scrolling with the thumb resting in the
// middle, the bars and down icons of full days and which edges resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WeekViewsFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/RecordingCanvas.h"

namespace kt_planner_view_week_test {

using week_views_test::Date;
using week_views_test::ViewsStage;
using week_views_test::WeekProbe;
namespace testkit = marlevo::testkit;

// Both tests' settings and the locale itself are overrides that outlive a test, so TearDown drops
// them. SetUp runs once per test, not once per table row, so a loop that changes the locale or the
// first day must set it again for its later rows.
class KTPlannerViewWeekTest : public ::testing::Test {
protected:
    void SetUp() override { planner_test::UseUnitedStatesLocale(); }
    void TearDown() override { ResetLocaleOverrides(); }
};

// Which cells share the split cell and where the right column starts.
TEST_F(KTPlannerViewWeekTest, CellsFollowTheFirstDayOfTheWeek)
{
    struct Row {
        const char* why;
        int localeFirst;  // 0 Monday .. 6 Sunday
        COleDateTime start;
        int split;     // index of the upper half of the split cell
        int rightTop;  // index of the first cell of the right column
    };
    // The dates follow from Wednesday 10 March 2027. With Tuesday first the week starts on the
    // 9th, so index 4 is Saturday the 13th and index 6 is Monday the 15th. With Saturday first the
    // week starts on the 6th: the left column holds Saturday over Sunday, Monday and Tuesday, four
    // cells, so the right column starts at index 4 instead of 3.
    const Row rows[] = {
        {"Sunday first shows Monday first", 6, Date(2027, 3, 8), 5, 3},
        {"Monday first: Saturday over Sunday last", 0, Date(2027, 3, 8), 5, 3},
        {"Tuesday first: Saturday over Sunday, Monday last", 1, Date(2027, 3, 9), 4, 3},
        {"Saturday first: the first cell is split", 5, Date(2027, 3, 6), 0, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        week_views_test::UseFirstDayOfWeek(row.localeFirst);
        ViewsStage stage(CKTPlannerManagerCtrl::kWeek);
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        WeekProbe& view = stage.planner().Week();
        // The indexes below run up to split + 1, which is 6 in the Monday-first rows, so a shorter
        // array has to stop the test here.
        ASSERT_EQ(7, view.GetViewRects().GetSize());
        EXPECT_EQ(row.start, view.GetDateStart());
        // The end is the last second of the seventh day, not the next midnight: a week from 8
        // March ends on 14 March at 23:59:59.
        EXPECT_EQ(row.start + COleDateTimeSpan(6, 23, 59, 59), view.GetDateEnd());
        // The two weekend halves sit next to each other in the array, Saturday before Sunday.
        // COleDateTime counts weekdays from Sunday as 1, so the 7 expected further down is
        // Saturday.
        const CRect& upper = view.GetViewRects()[row.split];
        const CRect& lower = view.GetViewRects()[row.split + 1];
        EXPECT_EQ(upper.left, lower.left);
        // One pixel separates the bottom of the upper half from the top of the lower one.
        EXPECT_EQ(upper.bottom + 1, lower.top);
        // Saturday and Sunday are the split cell.
        EXPECT_EQ(7, (row.start + COleDateTimeSpan(row.split, 0, 0, 0)).GetDayOfWeek());
        const CRect& right = view.GetViewRects()[row.rightTop];
        EXPECT_EQ(view.GetViewRect().top, right.top);
        // The left column ends at half the width, rounded down, and the right one starts a pixel
        // further. A view 401 pixels wide from 0 would put the right column at 201.
        EXPECT_EQ(view.GetViewRect().left + view.GetViewRect().Width() / 2 + 1, right.left);
        EXPECT_EQ(view.GetViewRect().right, right.right);
    }
}

// A third of 100 pixels is 33, and one pixel lies between a row's bottom and the next top: 0 to
// 33, 34 to 67, and from 68 on. The last row ends at the view's own bottom, 100, and so takes up
// what the division leaves over.
TEST_F(KTPlannerViewWeekTest, RowsOfAHundredPixelsStartAtZeroThirtyFourAndSixtyEight)
{
    week_views_test::UseFirstDayOfWeek(0);
    ViewsStage stage(CKTPlannerManagerCtrl::kWeek, {}, CRect(0, 0, 420, 100));
    WeekProbe& view = stage.planner().Week();
    // The row numbers hold only if the view has the window's full height, so this is settled
    // before any cell is compared.
    ASSERT_EQ(100, view.GetViewRect().Height());
    const auto& cells = view.GetViewRects();
    // The width is read from the view, not taken from the window's 420, so this test fixes the
    // rows alone.
    EXPECT_EQ(CRect(0, 0, view.GetViewRect().Width() / 2, 33), cells[0]);
    EXPECT_EQ(34, cells[1].top);
    EXPECT_EQ(67, cells[1].bottom);
    EXPECT_EQ(68, cells[2].top);
    EXPECT_EQ(100, cells[2].bottom);
    // The split cell: Saturday in the upper half of the last cell, Sunday under it.
    EXPECT_EQ(68, cells[5].top);
    // The last row is halved: 68 + (100 - 68) / 2 = 84, and Sunday starts one pixel below at 85.
    EXPECT_EQ(84, cells[5].bottom);
    EXPECT_EQ(85, cells[6].top);
    EXPECT_EQ(100, cells[6].bottom);
}

// The keys through the window, from Wednesday 10 March 2027 (Monday first).
TEST_F(KTPlannerViewWeekTest, KeysMoveTheSelectionAndScrollByWeeks)
{
    // The start is the fixed end of a selection stretched with Shift+Up or Shift+Down, so it may
    // lie after the end. The date is the view's current day, which need not move with the
    // selection.
    struct Row {
        const char* why;
        COleDateTime from;
        UINT modifiers;
        BYTE key;
        COleDateTime start, end, date, firstShown;
    };
    const COleDateTime wed = Date(2027, 3, 10);
    const COleDateTime mon = Date(2027, 3, 8);
    // From Friday the 12th, Right goes four days on to Tuesday the 16th, which is outside the
    // shown week and scrolls it to the 15th. Shift+Up turns the selection round: it starts at the
    // last second of the 10th and ends at midnight of the 9th. Shift+Home instead leaves the
    // earlier moment as the start.
    const Row rows[] = {
        {"Right from Friday: next week's Tuesday, a week scrolled", Date(2027, 3, 12), 0, VK_RIGHT, Date(2027, 3, 16),
         Date(2027, 3, 16, 23, 59, 59), Date(2027, 3, 16), Date(2027, 3, 15)},
        {"Right from Thursday: the week's Sunday", Date(2027, 3, 11), 0, VK_RIGHT, Date(2027, 3, 14),
         Date(2027, 3, 14, 23, 59, 59), Date(2027, 3, 14), mon},
        {"Left from Monday: last week's Thursday", mon, 0, VK_LEFT, Date(2027, 3, 4), Date(2027, 3, 4, 23, 59, 59),
         Date(2027, 3, 4), Date(2027, 3, 1)},
        {"Shift+Down keeps the current date", wed, testkit::kChordShift, VK_DOWN, wed, Date(2027, 3, 11, 23, 59, 59),
         wed, mon},
        {"Shift+Up past the current date moves it", wed, testkit::kChordShift, VK_UP, Date(2027, 3, 10, 23, 59, 59),
         Date(2027, 3, 9), Date(2027, 3, 9), mon},
        {"Home: the week's first day", wed, 0, VK_HOME, mon, Date(2027, 3, 8, 23, 59, 59), mon, mon},
        {"End: the week's last day", wed, 0, VK_END, Date(2027, 3, 14), Date(2027, 3, 14, 23, 59, 59),
         Date(2027, 3, 14), mon},
        {"Shift+Home: from the first day to the current date", wed, testkit::kChordShift, VK_HOME, mon,
         Date(2027, 3, 10, 23, 59, 59), mon, mon},
        {"Shift+End: from the selection's end to the last day", wed, testkit::kChordShift, VK_END, wed,
         Date(2027, 3, 14, 23, 59, 59), wed, mon},
        {"Page Down: the next week, the date alone", wed, 0, VK_NEXT, Date(2027, 3, 17),
         Date(2027, 3, 17, 23, 59, 59), Date(2027, 3, 17), Date(2027, 3, 15)},
    };
    week_views_test::UseFirstDayOfWeek(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new window for each row keeps the scrolling and selection of one key out of the next.
        ViewsStage stage(CKTPlannerManagerCtrl::kWeek);
        // No selection is set here: the rows with Shift expect the one that goes with this date,
        // the whole day.
        stage.planner().SetDate(row.from, FALSE);
        stage.planner().SetFocus();
        if (row.modifiers != 0) {
            testkit::PressChord(row.modifiers, row.key);
        } else {
            testkit::PressKey(row.key);
        }
        // The key has to be handled by the window before the view is read.
        testkit::PumpUntilIdle();
        WeekProbe& view = stage.planner().Week();
        EXPECT_EQ(row.start, view.GetSelectionStart());
        EXPECT_EQ(row.end, view.GetSelectionEnd());
        EXPECT_EQ(row.date, view.GetDate());
        EXPECT_EQ(row.firstShown, view.GetDateStart());
        // This holds for the rows that scroll a week as well as for those that stay.
        EXPECT_EQ(WeekProbe::kScrollMiddle, view.m_nScrollPos);
    }
}

// The position is not a place in the calendar but a distance from the middle, 25 of 50, with one
// step to a week. That lets the view scroll on without reaching an end of the bar.
TEST_F(KTPlannerViewWeekTest, ScrollCodesMoveWholeWeeksAndTheThumbGoesBackToTheMiddle)
{
    week_views_test::UseFirstDayOfWeek(0);
    ViewsStage stage(CKTPlannerManagerCtrl::kWeek);
    stage.planner().SetDate(Date(2027, 3, 10), FALSE);
    WeekProbe& view = stage.planner().Week();
    EXPECT_EQ(25, view.m_nScrollPos);
    EXPECT_EQ(50, view.m_nScrollTotal);
    EXPECT_EQ(1, view.m_nScrollPage);

    // The current date moves with the week and keeps its weekday: Wednesday the 10th becomes
    // Wednesday the 17th.
    EXPECT_TRUE(view.OnVScroll(SB_PAGEDOWN, 0, nullptr));
    EXPECT_EQ(Date(2027, 3, 15), view.GetDateStart());
    EXPECT_EQ(Date(2027, 3, 17), view.GetDate());

    // The top is 25 steps above the middle, so the view goes back 25 weeks, or 175 days, from the
    // week now shown: from 15 March 2027 to 21 September 2026.
    EXPECT_TRUE(view.OnVScroll(SB_TOP, 0, nullptr));
    EXPECT_EQ(Date(2027, 3, 15) - COleDateTimeSpan(7 * 25, 0, 0, 0), view.GetDateStart());
    EXPECT_EQ(25, view.m_nScrollPos);
    // The end of a scroll moves nothing and is answered with FALSE.
    EXPECT_FALSE(view.OnVScroll(SB_ENDSCROLL, 0, nullptr));

    // Thirty weeks down, then the thumb dragged one step down from where
    // the scroll bar shows it: one more week, not 29 weeks back.
    view.SetDate(Date(2027, 3, 10));
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(view.OnVScroll(SB_LINEDOWN, 0, nullptr));
    EXPECT_EQ(Date(2027, 3, 8) + COleDateTimeSpan(7 * 30, 0, 0, 0), view.GetDateStart());
    // The window's scroll bar is read as well as the view's own field, since a drag starts from
    // the position the bar shows.
    CScrollBar* bar = stage.planner().GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(25, bar->GetScrollPos());
    EXPECT_TRUE(view.OnVScroll(SB_THUMBTRACK, 26, nullptr));
    EXPECT_EQ(Date(2027, 3, 8) + COleDateTimeSpan(7 * 31, 0, 0, 0), view.GetDateStart());
    // While the thumb is held it stays where it is dragged to.
    EXPECT_EQ(26, view.m_nScrollPos);
    // Letting go at 26, where tracking has already taken the view, adds no further week, hence
    // FALSE.
    EXPECT_FALSE(view.OnVScroll(SB_THUMBPOSITION, 26, nullptr));
}

// Ten meetings on Wednesday and on Friday, one on Thursday: each full cell
// shows what fits, hides the rest and gets one down icon at its
// bottom-right corner; Thursday gets none.
TEST_F(KTPlannerViewWeekTest, EachFullDayHidesItsLastBarsAndGetsOneDownIcon)
{
    week_views_test::UseFirstDayOfWeek(0);
    ViewsStage stage(CKTPlannerManagerCtrl::kWeek);
    // Wednesday's meetings are kept to compare them bar by bar; Friday's serve only for the second
    // icon.
    std::vector<CKTAppointment*> meetings;
    for (int i = 0; i < 10; ++i) meetings.push_back(stage.Add(Date(2027, 3, 10, 8 + i, 0), Date(2027, 3, 10, 8 + i, 30)));
    for (int i = 0; i < 10; ++i) stage.Add(Date(2027, 3, 12, 8 + i, 0), Date(2027, 3, 12, 8 + i, 30));
    stage.Add(Date(2027, 3, 11, 9, 0), Date(2027, 3, 11, 10, 0));
    stage.planner().SetDate(Date(2027, 3, 10), FALSE);
    WeekProbe& view = stage.planner().Week();
    // The bars' rectangles come from the layout, so it is asked for here and not left to a later
    // paint.
    view.AdjustLayout(FALSE);
    // The week starts on Monday the 8th, so index 2 is Wednesday the 10th.
    const CRect cell = view.GetViewRects()[2];
    // Tops are the row height plus 2 apart: a row height of 18 would give a step of 20.
    const int step = view.GetRowHeight() - 1 + 3;
    const int firstTop = cell.top + view.GetCaptionHeight() + 1;
    int visible = 0;
    for (size_t i = 0; i < meetings.size(); ++i) {
        // Rectangle and visibility are asked for by date, as an appointment can be drawn on
        // several days. The hidden bars are given their place in the column too, so all ten are
        // compared.
        const CRect bar = meetings[i]->GetDrawRectForDate(Date(2027, 3, 10));
        EXPECT_EQ(firstTop + static_cast<int>(i) * step, bar.top);
        EXPECT_EQ(cell.left + 1, bar.left);
        EXPECT_EQ(cell.right - 1, bar.right);
        // The comparison is strict: a bar whose bottom touches the cell's bottom counts as hidden.
        const BOOL fits = bar.bottom < cell.bottom;
        EXPECT_EQ(fits, meetings[i]->IsVisibleDraw(Date(2027, 3, 10)));
        visible += fits ? 1 : 0;
    }
    // Without these two bounds the loop would also pass if every bar fitted or none did.
    EXPECT_GT(visible, 0);
    EXPECT_LT(visible, 10);
    const CSize icon = stage.planner().GetImageSize();
    // An icon of no size would make the expected rectangles below empty and prove nothing.
    ASSERT_NE(CSize(0, 0), icon);
    ASSERT_EQ(2, view.GetDownRects().GetSize());
    // Indexes 2 and 4 are Wednesday and Friday. The order of the two icons is left open; with the
    // count of two above, Thursday can have none.
    for (const int day : {2, 4}) {
        const CRect full = view.GetViewRects()[day];
        const CRect expected(full.right - icon.cx, full.bottom - icon.cy, full.right, full.bottom);
        EXPECT_TRUE(expected == view.GetDownRects()[0] || expected == view.GetDownRects()[1]) << day;
    }
    EXPECT_EQ(0, view.GetUpRects().GetSize());
}

// One window serves all rows, so the read-only state is set for each of them, also when it is
// false. The last row repeats the left edge, which the third row offers, to show that read-only
// alone withdraws it.
TEST_F(KTPlannerViewWeekTest, OnlyTheLeftAndRightEdgesResize)
{
    struct Row {
        int hit;
        bool readOnly;
        BOOL offered;
    };
    const Row rows[] = {
        {CKTPlannerView::kHitAppointmentTop, false, FALSE},   {CKTPlannerView::kHitAppointmentBottom, false, FALSE},
        {CKTPlannerView::kHitAppointmentLeft, false, TRUE},   {CKTPlannerView::kHitAppointmentRight, false, TRUE},
        {CKTPlannerView::kHitAppointmentMove, false, FALSE},  {CKTPlannerView::kHitAppointmentLeft, true, FALSE},
    };
    ViewsStage stage(CKTPlannerManagerCtrl::kWeek);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hit);
        stage.planner().SetReadOnly(row.readOnly);
        EXPECT_EQ(row.offered, stage.planner().Week().CanResizeAppointment(row.hit));
    }
}

// A click on a day's caption switches the window to the day view of that
// day, unless the owner answers the click.
TEST_F(KTPlannerViewWeekTest, ADayCaptionClickShowsThatDayUnlessTheOwnerTakesIt)
{
    week_views_test::UseFirstDayOfWeek(0);
    for (const LRESULT answer : {LRESULT(0), LRESULT(1)}) {
        SCOPED_TRACE(answer);
        ViewsStage stage(CKTPlannerManagerCtrl::kWeek);
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        // The answer has to be in place before the click; zero leaves the click to the planner,
        // anything else here means the owner took it.
        stage.stage.owner->answers["DAYCAPTION_CLICK"] = answer;
        const CRect friday = stage.planner().Week().GetViewRects()[4];
        // The hit test makes sure that the point lies on the caption, so that a failure further
        // down is about the click and not about where it landed.
        EXPECT_EQ(WeekProbe::kHitDayCaption, stage.planner().Week().HitTestArea(CPoint(friday.left + 4, friday.top + 2)));
        CPoint point(friday.left + 4, friday.top + 2);
        // The click is given in screen coordinates, while the cells are in the window's client
        // coordinates.
        stage.planner().ClientToScreen(&point);
        testkit::ClickAt(point);
        testkit::PumpUntilIdle();
        EXPECT_EQ(answer == 0 ? CKTPlannerManagerCtrl::kDay : CKTPlannerManagerCtrl::kWeek, stage.planner().GetType());
        EXPECT_EQ(answer == 0 ? Date(2027, 3, 12) : Date(2027, 3, 10), stage.planner().GetDate());
        // The owner is told exactly once, whichever way it answers.
        EXPECT_EQ(1u, stage.stage.Told({"DAYCAPTION_CLICK"}).size());
    }
}

// The caption pictures, longest first, by the locale's order and the
// two-line flag; with two lines the day number stands left and the
// weekday in the middle of the caption.
TEST_F(KTPlannerViewWeekTest, CaptionPicturesAndTwoLineCaptions)
{
    struct Row {
        const char* why;
        bool dayFirst;
        DWORD flags;
        std::vector<std::string> pictures;
    };
    const Row rows[] = {
        {"month first", false, 0, {"dddd MMMM d", "dddd MMM d", "ddd MMM d", "ddd d"}},
        {"day first", true, 0, {"dddd d MMMM", "dddd d MMM", "ddd d MMM", "ddd d"}},
        {"two lines", false, CKTPlannerView::kFlagWideCaptions, {"d\ndddd", "d\nddd", "d"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        if (row.dayFirst) {
            planner_test::UseDayFirst24HourLocale();
        } else {
            // The two-line row comes after the day-first one, so the locale from SetUp has to be
            // put back here.
            planner_test::UseUnitedStatesLocale();
        }
        week_views_test::UseFirstDayOfWeek(0);
        ViewsStage stage(CKTPlannerManagerCtrl::kWeek,
                         [&row](week_views_test::ViewsPlanner& planner) { planner.SetDrawFlags(row.flags, FALSE); });
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        WeekProbe& view = stage.planner().Week();
        CStringArray pictures;
        view.GetCaptionFormatStrings(pictures);
        std::vector<std::string> got;
        for (INT_PTR i = 0; i < pictures.GetSize(); ++i) {
            got.push_back(pictures[i].GetString());
        }
        EXPECT_EQ(row.pictures, got);
        // Only the two-line row goes on to paint; for the others the list of pictures is the whole
        // check.
        if (row.flags == 0) continue;
        CRect client;
        stage.planner().GetClientRect(client);
        marlevo::testkit::RecordingCanvas canvas(client.Width(), client.Height());
        // The view paints straight into a canvas of the client area's size that records its calls,
        // so the texts can be read back without comparing pixels.
        view.OnPaint(CDC::FromHandle(canvas.dc()), client);
        std::vector<std::string> texts;
        for (const auto& call : canvas.calls()) {
            if (call.name == "DrawText" && !call.text.empty()) texts.push_back(call.text);
        }
        // The picture "d\ndddd" is drawn as two texts, split at the line break, so Wednesday the
        // 10th gives "10" and "Wednesday" and not one string.
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "10"));
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Wednesday"));
    }
}

}  // namespace kt_planner_view_week_test
