// The schedule view's bars (place, minimum width, cut at the first hour,
// one bar over midnight, stacking, more icons), the areas, dates and
// resources under a point, keys, scrolling, clicks on the names through a
// real window, resizing by the edges and the drag preview.
#include <gtest/gtest.h>

#include <vector>

#include "ScheduleViewFixture.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CScrollBar.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/RecordingCanvas.h"

namespace kt_planner_view_schedule_input_test {

using schedule_view_test::Date;
using schedule_view_test::NoTime;
using schedule_view_test::ScheduleProbe;
using schedule_view_test::ScheduleStage;
using schedule_view_test::ThreeResources;

constexpr int kLine = 16;
const CRect kClient(0, 0, 700, 264);  // names 0..100, captions 0..16, band 16..64, rows 64..264

// View hours 8 to 17 at 30 minutes: slots of 48 pixels (three lines).
void WorkingDayScale(CKTPlannerManagerCtrl& planner)
{
    // Both hours are shown whole: 8 to 17 makes ten hours, or 20 slots and 960 pixels a day, and
    // the last slot starts at 17:30.
    planner.SetViewHourInterval(8, 17, FALSE);
    planner.SetTimeDelta(1, FALSE);
}

// The canvas is thrown away. The function is called for what painting leaves behind in the view
// and its bars, which the hit tests then read.
void Paint(ScheduleProbe& view)
{
    marlevo::testkit::RecordingCanvas canvas(kClient.Width(), kClient.Height());
    view.OnPaint(CDC::FromHandle(canvas.dc()), kClient);
}

// Asks with date zero instead of a day, because this view keeps one rectangle per appointment for
// the whole timeline, even when the bar crosses midnight.
CRect Bar(const CKTAppointment* appointment) { return appointment->GetDrawRectForDate(COleDateTime(0.0)); }

// ---- bars ----

TEST(KTPlannerViewSchedulePlacementTest, BarsRunFromStartToFinishOnTheTimeline)
{
    struct Row {
        const char* why;
        COleDateTime start, finish;
        int left, right;  // from the timeline's left (100)
    };
    // Half an hour is 48 pixels, counted from 8:00. For 10:00 to 11:30 that is 4 slots and 7
    // slots, so 192 and 336. The finish at 21:00 would lie at 1248 but stops at 960, where the
    // shown day ends.
    const Row rows[] = {
        {"10:00-11:30, first hour 8, 30-minute slots of 48", Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 11, 30), 192,
         336},
        {"zero length keeps 3 pixels", Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 10, 0), 192, 195},
        {"a start before the first hour is cut", Date(2027, 3, 10, 7, 0), Date(2027, 3, 10, 9, 0), 0, 96},
        {"a finish after the last hour is cut at the day's end", Date(2027, 3, 10, 16, 0), Date(2027, 3, 10, 21, 0),
         768, 960},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A fresh stage for each row keeps the bars from stacking on one another, so the top is
        // the first line each time.
        ScheduleStage schedule(ThreeResources(), WorkingDayScale);
        CKTAppointment* appointment = schedule.Add(row.start, row.finish, 2);
        ScheduleProbe& view = schedule.view();
        view.LayOut(kClient, kLine);
        ASSERT_EQ(48, view.GetSlotWidth());
        const CRect bar = Bar(appointment);
        EXPECT_EQ(100 + row.left, bar.left);
        EXPECT_EQ(100 + row.right, bar.right);
        const CRect& cell = view.GetResources()[1].m_Cells[0];
        // The bar leaves one pixel free under the row's upper border and ends with the first line,
        // which makes it 15 pixels tall for a line of 16.
        EXPECT_EQ(cell.top + 1, bar.top) << "Boris's row";
        EXPECT_EQ(cell.top + kLine, bar.bottom);
    }
}

TEST(KTPlannerViewSchedulePlacementTest, ABarOverMidnightIsOneRectangleOverBothDays)
{
    ScheduleStage schedule;
    schedule.Show(Date(2027, 3, 10), Date(2027, 3, 11));
    CKTAppointment* late = schedule.Add(Date(2027, 3, 10, 22, 0), Date(2027, 3, 11, 2, 0), 1);
    CKTAppointment* stranger = schedule.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 1);
    // The resource is changed after the appointment was added, so the planner still holds it while
    // the view has no row to place it in.
    stranger->SetResourceID(42);  // a resource the view does not list
    ScheduleProbe& view = schedule.view();
    view.LayOut(kClient, kLine);
    ASSERT_EQ(48, view.GetSlotWidth());
    const int dayWidth = 24 * 48;
    // 22:00 is slot 22, so the left is 100 + 1056 = 1156. 2:00 on the next day lies at 100 + 1152
    // + 96 = 1348. Anna's row starts at 64, which gives 65 and 80.
    EXPECT_EQ(CRect(100 + 22 * 48, 65, 100 + dayWidth + 2 * 48, 80), Bar(late));
    EXPECT_TRUE(Bar(stranger).IsRectEmpty()) << "no row, no bar";

    // Scrolled to the second day (through the window's own layout) the bar
    // keeps its place on the timeline.
    view.OnHScroll(SB_THUMBPOSITION, 1000, nullptr);
    // 1000 is no multiple of 48, so a snapped position would be 960 instead.
    EXPECT_EQ(1000, view.m_nHScrollPos) << "no scroll bar window: no snapping";
    // The slot width is read again because scrolling may lay the view out anew. With 48 pixels the
    // bar now starts at 156 instead of 1156.
    EXPECT_EQ(view.GetViewRect().left + 22 * view.GetSlotWidth() - 1000, Bar(late).left);
    EXPECT_TRUE(late->IsVisibleDraw(COleDateTime(0.0)));
}

TEST(KTPlannerViewSchedulePlacementTest, OverlappingBarsStackDownTheRow)
{
    ScheduleStage schedule(ThreeResources(), WorkingDayScale);
    // A takes the first line. B overlaps A and takes the second, C overlaps both and takes the
    // third. D starts at 11:30, after B and C have ended, so it overlaps A alone and reuses the
    // second line.
    CKTAppointment* a = schedule.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 12, 0), 3, "A");
    CKTAppointment* b = schedule.Add(Date(2027, 3, 10, 9, 30), Date(2027, 3, 10, 10, 30), 3, "B");
    CKTAppointment* c = schedule.Add(Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 11, 0), 3, "C");
    CKTAppointment* d = schedule.Add(Date(2027, 3, 10, 11, 30), Date(2027, 3, 10, 12, 30), 3, "D");
    CKTAppointment* other = schedule.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 12, 0), 1, "Other row");
    ScheduleProbe& view = schedule.view();
    view.LayOut(kClient, kLine);
    const int top = view.GetResources()[2].m_Cells[0].top + 1;
    EXPECT_EQ(top, Bar(a).top);
    EXPECT_EQ(top + kLine, Bar(b).top);
    EXPECT_EQ(top + 2 * kLine, Bar(c).top);
    EXPECT_EQ(top + kLine, Bar(d).top) << "overlaps only the first";
    EXPECT_EQ(view.GetResources()[0].m_Cells[0].top + 1, Bar(other).top) << "rows stack on their own";
}

// Rows four lines tall: the fifth bar of a row hides below it, and a down
// icon sits at the row's bottom right.
TEST(KTPlannerViewSchedulePlacementTest, AHiddenBarGetsADownIconAtItsRowsCorner)
{
    ScheduleStage schedule(ThreeResources(), WorkingDayScale);
    std::vector<CKTAppointment*> bars;
    for (int i = 0; i < 5; ++i) bars.push_back(schedule.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 1));
    ScheduleProbe& view = schedule.view();
    // The rows get 128 pixels, while three rows at the height of 64 need 192, so the third row
    // lies below the client until the view is scrolled.
    view.LayOut(CRect(0, 0, 700, 64 + 2 * 64), kLine);  // two resources' worth: rows of 4 lines
    ASSERT_EQ((std::vector<int>{64, 64, 64}), view.RowHeights());
    int hidden = 0;
    for (const CKTAppointment* bar : bars) {
        if (bar->IsVisibleDraw(COleDateTime(0.0))) continue;
        ++hidden;
        // A hidden bar still gets its place in the stack: four lines of 16 below the first one,
        // which is just past the row's 64 pixels. Visibility is what tells it apart, not an empty
        // rectangle.
        EXPECT_EQ(view.GetResources()[0].m_Cells[0].top + 1 + 4 * kLine, Bar(bar).top) << "the fifth line";
    }
    EXPECT_EQ(1, hidden);
    const CSize icon = schedule.planner().GetImageSize();
    ASSERT_GT(icon.cx, 0);
    const CRect& cell = view.GetResources()[0].m_Cells[0];
    // Takes its height from the row and its width from the visible timeline, since the icon
    // belongs at the right edge of what is in sight, not at the end of the day.
    const CRect shownCell(view.GetViewRect().left, cell.top, view.GetViewRect().right, cell.bottom);
    ASSERT_EQ(1, view.GetDownRects().GetSize());
    EXPECT_EQ(CRect(CPoint(shownCell.right - icon.cx, shownCell.bottom - icon.cy - 1), icon), view.GetDownRects()[0]);
    EXPECT_EQ(0, view.GetUpRects().GetSize());
    const CPoint onIcon = view.GetDownRects()[0].CenterPoint();
    EXPECT_EQ(CKTPlannerView::kHitDownIcon, view.HitTestArea(onIcon));
    // The flag does not remove the rectangle from the list; it changes the answer of the hit test.
    // That is why the count is checked again after the new layout.
    schedule.planner().SetDrawFlags(CKTPlannerView::kFlagNoOverflowIcons, FALSE);
    view.LayOut(CRect(0, 0, 700, 64 + 2 * 64), kLine);
    ASSERT_EQ(1, view.GetDownRects().GetSize());
    EXPECT_EQ(CKTPlannerView::kHitClient, view.HitTestArea(onIcon)) << "0x1000: no icons to hit";
}

// ---- areas, dates and resources under a point ----

TEST(KTPlannerViewScheduleHitTest, AreasDatesAndResourcesUnderAPoint)
{
    // Four slots share the timeline less the scroll bar: the day ends left of its right edge.
    ScheduleStage schedule(ThreeResources(), [](CKTPlannerManagerCtrl& planner) {
        // 8 to 9 includes the whole of hour 9, so two hours at 30 minutes give four slots: 8:00,
        // 8:30, 9:00 and 9:30.
        planner.SetViewHourInterval(8, 9, FALSE);
        planner.SetTimeDelta(1, FALSE);
    });
    CKTAppointment* bar = schedule.Add(Date(2027, 3, 10, 8, 0), Date(2027, 3, 10, 9, 30), 2);
    ScheduleProbe& view = schedule.view();
    view.LayOut(kClient, kLine);
    // The division drops the remainder. With a scroll bar 17 pixels wide a slot is 583 / 4 = 145
    // pixels, and the day ends at 100 + 580 = 680.
    const int slot = (600 - ::GetSystemMetrics(SM_CXVSCROLL)) / 4;
    ASSERT_EQ(slot, view.GetSlotWidth());
    // Guarantees a strip between the day's end and the client's right edge; the row for a point
    // right of the last day needs it.
    ASSERT_LT(100 + 4 * slot, 700);
    Paint(view);  // the text rectangles the part codes read
    // The area is the coarse answer and the hit the fine one: over a bar the area stays 6, as in
    // an empty cell, while the hit tells the body, the strip and the two edges apart.
    struct Row {
        const char* why;
        CPoint point;
        int area, hit;
        COleDateTime date;
        UINT resource;
    };
    const CRect b = Bar(bar);
    // Dates are the start of the slot under the point. The bar ends at 9:30, but the last pixel
    // inside it belongs to the 9:00 slot, so the finish edge reads 9:00. The names have no time
    // and give date zero, and points above the rows still answer resource 1.
    const Row rows[] = {
        {"names at caption height", CPoint(50, 5), 0, 0, COleDateTime(0.0), 1},
        {"names at band height", CPoint(50, 40), 0, 0, COleDateTime(0.0), 1},
        {"Clara's name", CPoint(50, 64 + 140), 5, 5, COleDateTime(0.0), 3},
        {"captions", CPoint(150, 5), 3, 3, Date(2027, 3, 10), 1},
        {"band", CPoint(100 + slot + 5, 30), 1, 1, Date(2027, 3, 10, 8, 30), 1},
        {"Anna's 9:00", CPoint(100 + 2 * slot, 70), 6, 6, Date(2027, 3, 10, 9, 0), 1},
        {"right of the last day", CPoint(100 + 4 * slot + 5, 100), 0, 0, Date(2027, 3, 10, 8, 0), 1},
        {"the bar's body", CPoint(b.CenterPoint().x, b.top + 5), 6, 11, Date(2027, 3, 10, 8, 30), 2},
        {"the bar's start edge", CPoint(b.left + 1, b.top + 5), 6, 15, Date(2027, 3, 10, 8, 0), 2},
        {"the bar's finish edge", CPoint(b.right - 1, b.top + 5), 6, 16, Date(2027, 3, 10, 9, 0), 2},
        {"the bar's strip", CPoint(b.left + 6, b.top + 5), 6, 12, Date(2027, 3, 10, 8, 0), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.area, view.HitTestArea(row.point));
        EXPECT_EQ(row.hit, view.HitTest(row.point));
        EXPECT_EQ(row.date, view.GetDateFromPoint(row.point));
        EXPECT_EQ(row.resource, view.GetResourceIDFromPoint(row.point));
        // Areas 0 and 3 refuse a drop. The names, the band and the rows take one, and with no key
        // held it is a move.
        EXPECT_EQ(row.area == 0 || row.area == 3 ? DROPEFFECT_NONE : DROPEFFECT_MOVE, view.GetDropEffectAt(0, row.point));
    }
    // A slot's rectangle spans the full height of the rows, not a single resource's row. 8:30 is
    // the second slot, so it runs from one slot width to two.
    EXPECT_EQ(CRect(100 + slot, 64, 100 + 2 * slot, 264), view.GetDayRect(Date(2027, 3, 10, 8, 30)));
    EXPECT_TRUE(view.GetDayRect(Date(2027, 3, 10, 12, 0)).IsRectEmpty()) << "outside the view hours";
    EXPECT_TRUE(view.GetDayRect(Date(2027, 3, 11, 8, 0)).IsRectEmpty()) << "a day not shown";
}

// ---- keys ----

TEST(KTPlannerViewScheduleKeyTest, UpAndDownWalkTheResources)
{
    ScheduleStage schedule;
    ScheduleProbe& view = schedule.view();
    struct Row {
        const char* why;
        UINT from, key, to;
        size_t told;
    };
    // The last column counts the change notifications: a key that leaves the resource where it is
    // sends none. Page up and page down move by one resource, just as the arrows do.
    const Row rows[] = {
        {"down from Anna", 1, VK_DOWN, 2, 1},
        {"page down acts as down", 2, VK_NEXT, 3, 1},
        {"down on the last resource stays", 3, VK_DOWN, 3, 0},
        {"up with a resource not listed picks the first", 99, VK_UP, 1, 1},
        {"up on the first stays", 1, VK_PRIOR, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        view.SetCurrentResourceID(row.from, FALSE, FALSE);
        // Empties the notifications gathered so far, so that the count below belongs to this key
        // press.
        schedule.stage.Told();
        // The key counts as handled even at the first or last resource, where nothing changes.
        EXPECT_TRUE(view.OnKeyDown(row.key, 1, 0));
        EXPECT_EQ(row.to, view.GetCurrentResourceID());
        EXPECT_EQ(row.told, schedule.stage.Told({"RESOURCEID_CHANGED"}).size());
    }
    // A letter is left to others: the view reports it as not handled.
    EXPECT_FALSE(view.OnKeyDown('A', 1, 0));
}

TEST(KTPlannerViewScheduleKeyTest, LeftRightHomeAndEndMoveTheSelectionBySlots)
{
    ScheduleStage schedule(ThreeResources(), WorkingDayScale);
    schedule.Show(Date(2027, 3, 10), Date(2027, 3, 11));
    ScheduleProbe& view = schedule.view();
    // The hours are fractions, so 9.5 is 9:30. Home goes to that slot, and End to 15:30, the last
    // half hour that still ends by 16:00.
    schedule.planner().SetWorkingHourInterval(9.5, 16, FALSE);
    view.SetCurrentResourceID(2, FALSE, FALSE);  // Boris keeps the owner's working hours
    view.LayOut(kClient, kLine);
    struct Row {
        const char* why;
        COleDateTime from;
        UINT key;
        COleDateTime to;
    };
    // The hidden hours are skipped: the slot after 17:30 on the 10th is 8:00 on the 11th, and back
    // again. The outer limits are the first slot of the first shown day and the last slot of the
    // last one.
    const Row rows[] = {
        {"right one slot", Date(2027, 3, 10, 9, 0), VK_RIGHT, Date(2027, 3, 10, 9, 30)},
        {"left one slot", Date(2027, 3, 10, 9, 0), VK_LEFT, Date(2027, 3, 10, 8, 30)},
        {"right past the last hour wraps to the next day", Date(2027, 3, 10, 17, 30), VK_RIGHT, Date(2027, 3, 11, 8, 0)},
        {"left before the first hour wraps back", Date(2027, 3, 11, 8, 0), VK_LEFT, Date(2027, 3, 10, 17, 30)},
        {"never before the first slot", Date(2027, 3, 10, 8, 0), VK_LEFT, Date(2027, 3, 10, 8, 0)},
        {"never after the last slot", Date(2027, 3, 11, 17, 30), VK_RIGHT, Date(2027, 3, 11, 17, 30)},
        {"home: the working day's start", Date(2027, 3, 10, 13, 0), VK_HOME, Date(2027, 3, 10, 9, 30)},
        {"end: the last slot before the working day's end", Date(2027, 3, 10, 9, 0), VK_END, Date(2027, 3, 10, 15, 30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Date and selection are both set afresh, since the row before may have left them on the
        // other day.
        view.SetCurrentDate(row.from);
        view.SetSelection(row.from, row.from, FALSE);
        EXPECT_TRUE(view.OnKeyDown(row.key, 1, 0));
        EXPECT_EQ(row.to, view.GetSelectionStart()) << "without Shift the start follows";
        // The selection's end is the last second of its slot, not the start of the next one: a
        // slot from 9:30 ends at 9:59:59.
        EXPECT_EQ(row.to + COleDateTimeSpan(0, 0, 29, 59), view.GetSelectionEnd());
        // The view's date follows the selection when a key crosses into the other day.
        EXPECT_TRUE(CKTPlannerView::IsSameDay(row.to, view.GetDate()));
    }
}

// ---- scrolling ----

TEST(KTPlannerViewScheduleScrollTest, ADraggedThumbSnapsToWholeSlotsExceptAtTheEnd)
{
    ScheduleStage schedule;
    schedule.Show(Date(2027, 3, 10), Date(2027, 3, 12));
    ScheduleProbe& view = schedule.view();
    // Lays out through the planner instead of the probe, because the test needs the window's own
    // horizontal scroll bar, which is asked for next.
    schedule.planner().AdjustLayout(FALSE);
    CScrollBar* bar = schedule.planner().GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(nullptr, bar);
    const int slot = view.GetSlotWidth();
    // The furthest position a Windows scroll bar allows, as its range includes the maximum. For a
    // range of 0 to 3455 and a page of 600 it is 2856.
    const int last = view.GetHScrollMax() - view.GetHScrollPage() + 1;
    ASSERT_GT(last, 3 * slot);
    struct Row {
        int thumb, expected;
    };
    // Positions round down to a slot. With slots of 48 pixels a thumb at 53 gives 48, and one at
    // 143 gives 96. The end position is kept even where it is no multiple of a slot, as the last
    // pixels could not be reached otherwise, and a thumb beyond it is held there.
    const Row rows[] = {{slot + 5, slot}, {3 * slot - 1, 2 * slot}, {last, last}, {last + 40, last}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.thumb);
        // The position is put on the bar and 0 is passed as the argument, so the expected results
        // show that the view reads the thumb from the bar.
        bar->SetScrollPos(row.thumb, FALSE);
        view.OnHScroll(SB_THUMBPOSITION, 0, bar);
        EXPECT_EQ(row.expected, view.m_nHScrollPos);
    }
    view.OnHScroll(SB_LEFT, 0, nullptr);
    EXPECT_EQ(0, view.m_nHScrollPos);
    view.OnHScroll(SB_LINERIGHT, 0, nullptr);
    EXPECT_EQ(slot, view.m_nHScrollPos);
    // SB_LINELEFT is 0, so the code passed is 8, the end-of-scroll message, which asks for no
    // movement.
    EXPECT_FALSE(view.OnHScroll(SB_LINELEFT + 8, 0, nullptr)) << "not a scroll code";
}

TEST(KTPlannerViewScheduleScrollTest, EnsureVisibleScrollsABarOutOfSightIntoThePage)
{
    ScheduleStage schedule;
    CKTAppointment* late = schedule.Add(Date(2027, 3, 10, 22, 0), Date(2027, 3, 10, 23, 0), 2, "Late");
    CKTAppointment* early = schedule.Add(Date(2027, 3, 10, 1, 0), Date(2027, 3, 10, 2, 0), 2, "Early");
    ScheduleProbe& view = schedule.view();
    schedule.planner().AdjustLayout(FALSE);
    const int slot = view.GetSlotWidth();
    const int page = view.GetViewRect().Width();
    ASSERT_GT(22 * slot, page) << "22:00 starts out of sight";
    EXPECT_TRUE(view.EnsureVisible(late, FALSE));
    // The view scrolls just far enough. With slots of 48 pixels and a page of 600, the bar's right
    // edge at 1104 gives a position of 504.
    EXPECT_EQ(23 * slot - page, view.m_nHScrollPos) << "its right edge at the page's end";
    EXPECT_TRUE(view.EnsureVisible(late, FALSE)) << "in sight now: nothing moves";
    EXPECT_EQ(23 * slot - page, view.m_nHScrollPos);
    EXPECT_TRUE(view.EnsureVisible(early, FALSE));
    // This time the bar lies to the left of the page, so its left edge decides: 1:00 is one slot
    // in.
    EXPECT_EQ(slot, view.m_nHScrollPos) << "its left edge at the page's start";
    EXPECT_FALSE(view.EnsureVisible(nullptr, FALSE));
}

// ---- clicks on the names, through the window ----

POINT ScreenPoint(CWnd& window, CPoint point)
{
    // The point is passed by value, so the caller's client coordinates stay as they were and can
    // be used again.
    window.ClientToScreen(&point);
    return point;
}

TEST(KTPlannerViewScheduleMouseTest, AFirstClickOnANameOnlyClearsTheSelection)
{
    ScheduleStage schedule;
    CKTAppointment* meeting = schedule.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 1);
    // The clicks below travel through the real window, so the layout must be the window's own and
    // not one made by the probe for a chosen rectangle.
    schedule.planner().AdjustLayout(FALSE);
    schedule.planner().SelectAppointment(meeting, TRUE, FALSE);
    ScheduleProbe& view = schedule.view();
    const CRect& clara = view.GetResources()[2].m_Cells[0];
    const CPoint name(view.GetResourceRect().left + 20, clara.top + 5 - view.m_nScrollPos);
    ASSERT_EQ(5, view.HitTest(name));
    // Drops what the selection above has sent, so that the count at the end holds nothing from the
    // setup.
    schedule.stage.Told();

    marlevo::testkit::ClickAt(ScreenPoint(schedule.planner(), name));
    // The click arrives as window messages. They have to be handled before the planner's state is
    // read.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(0, schedule.planner().GetSelectedAppointmentsCount());
    EXPECT_EQ(1u, schedule.planner().GetCurrentResourceID()) << "still Anna";

    // A little further along the name, so that the two clicks are no double click.
    marlevo::testkit::ClickAt(ScreenPoint(schedule.planner(), name + CSize(20, 0)));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(3u, schedule.planner().GetCurrentResourceID()) << "the second click picks Clara";
    EXPECT_EQ(1u, schedule.stage.Told({"RESOURCEID_CHANGED"}).size());
}

// ---- resizing ----

TEST(KTPlannerViewScheduleMouseTest, ResizingClampsAtTheOtherEndAndMakesAllDayTimed)
{
    struct Row {
        const char* why;
        bool allDay;
        COleDateTime start, finish;
        int part;
        // Part 15 is the start edge and part 16 the finish edge.
        COleDateTime to;
        COleDateTime newStart, newFinish;
    };
    // An edge that passes the other one stops there, which leaves a zero-length appointment. A
    // finish taken from an all-day bar includes the slot under the pointer, so 12:00 becomes
    // 12:30, while the start that is not dragged stays at midnight.
    const Row rows[] = {
        {"the start dragged past the finish stops there", false, Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 15,
         Date(2027, 3, 10, 12, 0), Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 10, 0)},
        {"the finish dragged before the start stops there", false, Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 16,
         Date(2027, 3, 10, 7, 0), Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 9, 0)},
        {"the finish of an all-day appointment: timed to the next slot", true, Date(2027, 3, 10), Date(2027, 3, 10), 16,
         Date(2027, 3, 10, 12, 0), Date(2027, 3, 10), Date(2027, 3, 10, 12, 30)},
        {"the start of an all-day appointment: timed to the day's end", true, Date(2027, 3, 10), Date(2027, 3, 10), 15,
         Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 9, 0), Date(2027, 3, 11)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Six view hours: a whole day's bar ends inside the client.
        ScheduleStage schedule(ThreeResources(), [](CKTPlannerManagerCtrl& planner) {
            // 8 to 13 gives six hours, or twelve slots and 576 pixels, which fit into the
            // timeline's 600. The finish edge can therefore be grabbed without scrolling.
            planner.SetViewHourInterval(8, 13, FALSE);
            planner.SetTimeDelta(1, FALSE);
        });
        CKTAppointment* appointment = schedule.Add(row.start, row.finish, 1);
        if (row.allDay) appointment->SetAllDay(TRUE);
        // Queries again because the appointment became all-day after it was added; the layout then
        // works on its present state.
        schedule.planner().QueryAppointments();
        ScheduleProbe& view = schedule.view();
        view.LayOut(kClient, kLine);
        const CRect bar = Bar(appointment);
        // One pixel inside the bar at either end, where the hit test answers with an edge instead
        // of the body.
        const CPoint grip(row.part == 15 ? bar.left + 1 : bar.right - 1, bar.top + 4);
        ASSERT_EQ(row.part, view.HitTest(grip));
        // The window's capture of a press on the grip.
        CPoint screen = grip;
        schedule.planner().ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        // StartCapture is given no point, so the cursor must already be on the grip and the window
        // marked as captured before it runs.
        schedule.planner().SetCaptured(TRUE);
        view.StartCapture();
        ASSERT_EQ(appointment, view.GetCapturedAppointment());
        // Turns the target time into a pixel. 12:00 is 240 minutes after 8:00, so 100 + 384 + 2 =
        // 486. 7:00 would give 6, which lies over the names, and is moved to 101 in the first
        // slot; that is 8:00 and still before the start at 9:00.
        const int minutes = (row.to.GetHour() - 8) * 60 + row.to.GetMinute();
        const CPoint target(std::max(101, 100 + minutes * 48 / 30 + 2), bar.top + 4);
        screen = target;
        schedule.planner().ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        view.OnMouseMove(MK_LBUTTON, target);
        EXPECT_FALSE(appointment->IsAllDay());
        EXPECT_EQ(row.newStart, appointment->GetStart());
        EXPECT_EQ(row.newFinish, appointment->GetFinish());
        // The view's capture ends before the window's flag is cleared and before the stage goes
        // away at the end of the pass.
        view.CancelCapture();
        schedule.planner().SetCaptured(FALSE);
    }
}

// Grabs an edge of the appointment's bar as the window's press would.
void GrabEdge(ScheduleStage& schedule, CKTAppointment* appointment, int part)
{
    const CRect bar = Bar(appointment);
    const CPoint grip(part == 15 ? bar.left + 1 : bar.right - 1, bar.top + 4);
    ASSERT_EQ(part, schedule.view().HitTest(grip));
    CPoint screen = grip;
    schedule.planner().ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    schedule.planner().SetCaptured(TRUE);
    schedule.view().StartCapture();
    ASSERT_EQ(appointment, schedule.view().GetCapturedAppointment());
}

TEST(KTPlannerViewScheduleMouseTest, AnAllDayBarStaysAllDayWhileItsEdgeIsWhereItWas)
{
    // The whole day shown from midnight.
    ScheduleStage schedule(ThreeResources(), [](CKTPlannerManagerCtrl& planner) {
        // 0 to 23 includes the whole last hour, so the bar's left edge really is the midnight at
        // which the appointment starts and nothing is cut off there.
        planner.SetViewHourInterval(0, 23, FALSE);
        planner.SetTimeDelta(1, FALSE);
    });
    CKTAppointment* appointment = schedule.Add(Date(2027, 3, 10), Date(2027, 3, 10), 1);
    appointment->SetAllDay(TRUE);
    schedule.planner().QueryAppointments();
    ScheduleProbe& view = schedule.view();
    view.LayOut(kClient, kLine);
    ASSERT_NO_FATAL_FAILURE(GrabEdge(schedule, appointment, 15));
    // The pointer comes back to the first slot of the day after the view
    // had taken another date from the cursor.
    const CRect bar = Bar(appointment);
    const CPoint first(bar.left + 2, bar.top + 4);
    ASSERT_EQ(Date(2027, 3, 10), view.GetDateFromPoint(first));
    // Sets the remembered date to noon, so that the move back to the first slot is a change from
    // noon to midnight and not a repeat of the same date.
    view.m_dtCaptureCurrent = Date(2027, 3, 10, 12, 0);
    view.OnMouseMove(MK_LBUTTON, first);
    EXPECT_TRUE(appointment->IsAllDay()) << "its start and its end (the next midnight) are where they were";
    EXPECT_EQ(Date(2027, 3, 10), appointment->GetStart());
    // Still all-day, the finish keeps naming the day itself. A timed version would have 11 March
    // here.
    EXPECT_EQ(Date(2027, 3, 10), appointment->GetFinish());
    view.CancelCapture();
    schedule.planner().SetCaptured(FALSE);
}

TEST(KTPlannerViewScheduleMouseTest, ResizingScrollsTheRowsAtTheBottomEdge)
{
    std::vector<schedule_view_test::ResourceSpec> many = ThreeResources();
    // Eleven more resources make fourteen rows, too many for the 200 pixels below the band.
    for (UINT id = 4; id <= 14; ++id) many.push_back({id, "Extra", NoTime(), NoTime()});
    ScheduleStage schedule(many, WorkingDayScale);
    // Scrolling while dragging is an option of the planner, and it has to be on for the rows to
    // move.
    schedule.planner().SetDragScroll(TRUE);
    CKTAppointment* appointment = schedule.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 1);
    schedule.planner().QueryAppointments();
    ScheduleProbe& view = schedule.view();
    view.LayOut(kClient, kLine);
    ASSERT_GT(view.m_nScrollTotal, view.m_nScrollPage) << "more rows than room";
    // Starts at the top, so that a position above zero afterwards can come only from the drag.
    ASSERT_EQ(0, view.m_nScrollPos);
    ASSERT_NO_FATAL_FAILURE(GrabEdge(schedule, appointment, 16));
    const CRect bar = Bar(appointment);
    // Down to the bottom edge of the rows, in the same slot.
    view.OnMouseMove(MK_LBUTTON, CPoint(bar.right - 1, view.m_rectView.bottom - 2));
    EXPECT_GT(view.m_nScrollPos, 0) << "the rows scroll while the end is dragged";
    // The pointer moved straight down. Its x is still the bar's last pixel, in the 9:30 slot, and
    // that slot's end is the finish the appointment already had.
    EXPECT_EQ(Date(2027, 3, 10, 10, 0), appointment->GetFinish()) << "the same slot keeps the finish";
    view.CancelCapture();
    schedule.planner().SetCaptured(FALSE);
}

}  // namespace kt_planner_view_schedule_input_test
