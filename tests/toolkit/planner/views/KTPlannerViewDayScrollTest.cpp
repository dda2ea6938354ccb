// The day view's points and dates, bringing slots and appointments into
// sight, scrolling, and its feedback while appointments are dragged over it.
#include <gtest/gtest.h>

#include <vector>

#include "DayViewFixture.h"
#include "platform/testkit/InputScript.h"

namespace kt_planner_view_day_scroll_test {

using day_view_test::Date;
using day_view_test::DayStage;

TEST(KTPlannerViewDayScrollTest, PointsGiveRowStartsAndRowsGiveRectangles)
{
    // No setup callback is given, so the default grid applies: one row an hour from midnight, row
    // 14 being 14:00.
    DayStage day;
    day.Show(Date(2027, 3, 10), Date(2027, 3, 12));
    // The focus day is the middle of the three, so the time bar case can tell the focus day from
    // the first day shown.
    day.planner().SetDate(Date(2027, 3, 11), FALSE);
    day_view_test::DayProbe& view = day.view();
    ASSERT_EQ(3, view.GetViewDayCount());
    // How many rows fit depends on the row height, so the two asserts check that the 14:00 row is
    // on the page before pixel positions are derived from it.
    view.OnVScroll(SB_BOTTOM, 0, nullptr);
    const int top = view.GetScrollPos();
    ASSERT_LE(top, 14);
    ASSERT_GT(top + view.GetScrollPage(), 14) << "14:00 in sight";
    const CRect third = view.GetViewRects()[2];
    const int h = view.GetRowHeight();
    // Rows on the page count from the scroll position: with the top row at 10, 14:00 starts four
    // row heights below the top of the column.
    const int row14 = (14 - top) * h;
    struct Row {
        const char* why;
        CPoint point;
        COleDateTime date;
    };
    // The first two points are one pixel into the row and on its last pixel (h - 1). Both must
    // give 14:00, so the time is rounded down to the start of the row. In the all-day area the
    // result carries no time.
    const Row rows[] = {
        {"the time bar level with 14:00 gives the focus day", CPoint(view.GetTimeBarRect().left + 3, third.top + row14 + 1),
         Date(2027, 3, 11, 14, 0)},
        {"a row of the third day", CPoint(third.left + 5, third.top + row14 + h - 1), Date(2027, 3, 12, 14, 0)},
        {"the all-day area gives the day alone", CPoint(third.left + 5, view.GetHeaderHeight() + 2), Date(2027, 3, 12)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.date, view.GetDateFromPoint(row.point));
    }
    // 14:30 lies inside the hour row of 14:00, so the rectangle is that whole row, not one
    // starting at the half hour.
    EXPECT_EQ(CRect(third.left, third.top + row14, third.right, third.top + row14 + h),
              view.GetDayRect(Date(2027, 3, 12, 14, 30)));
    EXPECT_TRUE(view.GetDayRect(Date(2027, 3, 13, 9, 0)).IsRectEmpty()) << "a day not shown";
    EXPECT_TRUE(view.GetDayRect(Date(2027, 3, 9, 23, 0)).IsRectEmpty());
}

// A client short enough for a page of a few rows.
const CRect kShortClient(10, 10, 430, 190);

TEST(KTPlannerViewDayScrollTest, SlotsComeIntoSightAsTheLastRow)
{
    DayStage day({}, kShortClient);
    day_view_test::DayProbe& view = day.view();
    // A page of 3 to 10 rows keeps the test meaningful: page / 2 is at least 1, so the slot is
    // below the top row, and position 10 can be reached, since the last start is 24 - page, at
    // least 14.
    const int page = view.GetScrollPage();
    ASSERT_GT(page, 2);
    ASSERT_LE(page, 10);
    view.OnVScroll(SB_THUMBPOSITION, 10, nullptr);
    ASSERT_EQ(10, view.GetScrollPos());
    const COleDateTime middle = Date(2027, 3, 10, 10 + page / 2, 0);
    EXPECT_TRUE(view.EnsureVisible(middle, TRUE)) << "partly shown is enough";
    EXPECT_EQ(10, view.GetScrollPos());
    // Without partial visibility the view scrolls although the slot was already on the page. For a
    // page of 6 the slot is 13:00, and the position goes from 10 to 10 + 3 + 1 - 6 = 8, so rows 8
    // to 13 show and 13:00 is the last.
    EXPECT_TRUE(view.EnsureVisible(middle, FALSE));
    EXPECT_EQ(10 + page / 2 + 1 - page, view.GetScrollPos());
    EXPECT_EQ(view.GetViewRects()[0].top + page * view.GetRowHeight(), view.GetDayRect(middle).bottom);
    // For a slot, FALSE with an unchanged position means there was nothing to scroll. The overload
    // for appointments differs: it answers TRUE for one already in sight.
    EXPECT_FALSE(view.EnsureVisible(middle, FALSE)) << "already the last row";
    // Zero is a valid COleDateTime, 30 December 1899, but not a day on show.
    EXPECT_FALSE(view.EnsureVisible(COleDateTime(0.0), FALSE));
}

TEST(KTPlannerViewDayScrollTest, AnUnreadableTimeBringsNothingIntoSight)
{
    // With hours from 8, row 0 is 8:00 and position 6 puts 14:00 at the top. Midnight, the time
    // given below, has no row here.
    DayStage day([](day_view_test::DayPlanner& planner) { planner.SetViewHourInterval(8, 23, FALSE); }, kShortClient);
    day_view_test::DayProbe& view = day.view();
    view.OnVScroll(SB_THUMBPOSITION, 6, nullptr);
    ASSERT_EQ(6, view.GetScrollPos());
    // 30 February does not exist, so the constructor sets the status to invalid instead of
    // throwing.
    COleDateTime unreadable(2027, 2, 30, 0, 0, 0);
    // The two settings can end differently for a good slot, so the refusal is checked for both,
    // along with the position staying put.
    for (const BOOL partial : {TRUE, FALSE}) {
        EXPECT_FALSE(view.EnsureVisible(unreadable, partial)) << partial;
        EXPECT_EQ(6, view.GetScrollPos()) << partial;
    }
}

TEST(KTPlannerViewDayScrollTest, KindsOfTimeComeIntoSight)
{
    struct Row {
        const char* why;
        int kind;
        int firstRow;
    };
    // Rows of an hour; the page ends up starting at the row shown.
    const Row rows[] = {
        {"the earliest time of the appointments", 6, 8},
        {"the last timed appointment", 5, 10},
        {"the first view hour", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day({}, kShortClient);
        // The later appointment is added first, so the earliest time must come from comparing
        // times, not from the order of adding.
        day.Add(Date(2027, 3, 10, 10, 15), Date(2027, 3, 10, 11, 0));
        day.Add(Date(2027, 3, 10, 8, 30), Date(2027, 3, 10, 9, 0));
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        day_view_test::DayProbe& view = day.view();
        // Starting at the bottom, below row 11, leaves the expected rows 8, 10 and 0 above the
        // page. The view must scroll up, which makes the wanted row the first one: 8:30 gives row
        // 8, 10:15 gives row 10.
        view.OnVScroll(SB_BOTTOM, 0, nullptr);
        ASSERT_GT(view.GetScrollPos(), 11);
        EXPECT_TRUE(view.EnsureVisibleTime(row.kind, FALSE));
        EXPECT_EQ(row.firstRow, view.GetScrollPos());
    }
    DayStage empty;
    EXPECT_FALSE(empty.view().EnsureVisibleTime(6, FALSE)) << "no timed appointments";
}

TEST(KTPlannerViewDayScrollTest, ScrollCodesMoveWithinTheRange)
{
    DayStage day({}, kShortClient);
    day_view_test::DayProbe& view = day.view();
    // The highest position that still fills the page. With 24 rows the maximum is 23, so a page of
    // 6 gives 18, showing rows 18 to 23.
    const int last = view.GetScrollMax() - view.GetScrollPage() + 1;
    struct Row {
        UINT code;
        UINT position;
        int from, to;
        BOOL moved;
    };
    // The return value says whether the position changed: a step up from 0 or down from the last
    // position stays put and gives FALSE, as does the end of scrolling. The position argument
    // carries a value just for the thumb code.
    const Row rows[] = {
        {SB_LINEDOWN, 0, 3, 4, TRUE},     {SB_LINEUP, 0, 0, 0, FALSE},
        {SB_LINEDOWN, 0, last, last, FALSE}, {SB_PAGEDOWN, 0, 0, view.GetScrollPage(), TRUE},
        {SB_TOP, 0, 5, 0, TRUE},          {SB_BOTTOM, 0, 0, last, TRUE},
        {SB_THUMBTRACK, 6, 0, 6, TRUE},   {SB_ENDSCROLL, 0, 3, 3, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "code " << row.code << " from " << row.from);
        // The position is set directly, so each case starts from its own row and does not depend
        // on the case before it.
        view.m_nScrollPos = row.from;
        EXPECT_EQ(row.moved, view.OnVScroll(row.code, row.position, nullptr));
        EXPECT_EQ(row.to, view.GetScrollPos());
    }
}

TEST(KTPlannerViewDayScrollTest, AppointmentsComeIntoSight)
{
    DayStage day({}, kShortClient);
    CKTAppointment* early = day.Add(Date(2027, 3, 10, 2, 0), Date(2027, 3, 10, 3, 0));
    CKTAppointment* late = day.Add(Date(2027, 3, 10, 21, 0), Date(2027, 3, 10, 22, 0));
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    day_view_test::DayProbe& view = day.view();
    view.OnVScroll(SB_THUMBPOSITION, 6, nullptr);
    const int page = view.GetScrollPage();
    EXPECT_TRUE(view.EnsureVisible(late, FALSE));
    // The appointment fills row 21, so the page must end there: for a page of 6 the position is 22
    // - 6 = 16, showing rows 16 to 21.
    EXPECT_EQ(22 - page, view.GetScrollPos()) << "its bottom row becomes the last one shown";
    EXPECT_TRUE(view.EnsureVisible(late, FALSE)) << "already in sight";
    // Coming from below, the view scrolls no further than needed, so 2:00 lands in the top row.
    EXPECT_TRUE(view.EnsureVisible(early, FALSE));
    EXPECT_EQ(2, view.GetScrollPos()) << "its top row becomes the first one shown";
    EXPECT_FALSE(view.EnsureVisible(nullptr, FALSE));
}

// Drags from another window (the planner's data on the clipboard) and from
// this one, step by step.
class DragOver : public testing::Test {
protected:
    DragOver() : day({}, CRect(10, 10, 430, 310), true) {}

    // Puts the appointment on the clipboard through the planner and attaches the data object to
    // it, which gives OnDragOver planner data without a running drag. The selection is cleared
    // afterwards. A failed ASSERT in here leaves this helper, not the calling test.
    void Copy(CKTAppointment* appointment)
    {
        day.planner().SelectAppointment(appointment, TRUE, FALSE);
        ASSERT_TRUE(day.planner().Copy());
        day.planner().ClearAppointmentSelection(FALSE);
        ASSERT_TRUE(data.AttachClipboard());
    }
    // Worked out from the current layout at each call, so scroll first and then ask for the point.
    CPoint RowPoint(int hour) { return day.view().GetDayRect(Date(2027, 3, 10, hour, 0)).TopLeft() + CPoint(10, 2); }
    CPoint AllDayPoint() { return CPoint(day.view().GetViewRect().left + 10, day.view().GetHeaderHeight() + 2); }
    // No key asks for a move, MK_CONTROL for a copy. The feedback describes the change since the
    // previous step, so the order of these calls matters.
    DROPEFFECT Over(CPoint point, DWORD keys = 0) { return day.planner().OnDragOver(&data, keys, point); }
    // Call it after a step that was accepted; once the drag has left, the view holds no preview.
    const CKTAppointment& Preview()
    {
        EXPECT_EQ(1, day.view().GetDragAppointments().GetSize());
        return *day.view().GetDragAppointments()[0];
    }

    // Members are destroyed in reverse order, so the data object lets go of the clipboard data
    // before the planner window goes.
    DayStage day;
    COleDataObject data;
};

TEST_F(DragOver, AnAllDayAppointmentTakesOneRowOverTheRowsAndStaysAllDayAbove)
{
    auto* holiday = new CKTAppointment(Date(2027, 3, 10), Date(2027, 3, 10), "Holiday");
    holiday->SetAllDay(TRUE);
    ASSERT_TRUE(day.planner().AddAppointment(holiday, TRUE, FALSE));
    Copy(holiday);
    // Row 8 at the top brings 10:00 and 11:00, the rows dragged over below, onto the page.
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    EXPECT_EQ(DROPEFFECT_MOVE, Over(RowPoint(10)));
    EXPECT_EQ(CKTPlannerView::kFeedbackAdjust, day.view().GetDragFeedback());
    EXPECT_FALSE(Preview().IsAllDay());
    EXPECT_EQ(Date(2027, 3, 10, 10, 0), Preview().GetStart());
    // The holiday starts and finishes at the same midnight, so its length is zero and start and
    // finish both become 10:00. It is still drawn one row high.
    EXPECT_EQ(Date(2027, 3, 10, 10, 0), Preview().GetFinish());
    EXPECT_EQ(day.view().GetRowHeight(), Preview().GetDrawRectForDate(Date(2027, 3, 10)).Height());

    EXPECT_EQ(DROPEFFECT_MOVE, Over(AllDayPoint()));
    EXPECT_EQ(CKTPlannerView::kFeedbackLayout, day.view().GetDragFeedback()) << "from the rows into the all-day area";
    EXPECT_TRUE(Preview().IsAllDay());
    // Five pixels to the right is the same day in the same area, so the preview need not be
    // touched.
    EXPECT_EQ(DROPEFFECT_MOVE, Over(AllDayPoint() + CPoint(5, 0)));
    EXPECT_EQ(CKTPlannerView::kFeedbackNone, day.view().GetDragFeedback()) << "nothing changed";
    EXPECT_EQ(DROPEFFECT_MOVE, Over(RowPoint(11)));
    EXPECT_EQ(CKTPlannerView::kFeedbackLayout, day.view().GetDragFeedback()) << "out of the all-day area";
    // The point is the same as in the step before; the Control key alone changes the effect from
    // move to copy.
    EXPECT_EQ(DROPEFFECT_COPY, Over(RowPoint(11), MK_CONTROL));
    EXPECT_EQ(CKTPlannerView::kFeedbackAdjust, day.view().GetDragFeedback()) << "another effect over the rows";
}

// A move dragged by the mouse from 9:00 to 11:00 and back, step by step
// inside the drag's own loop.
TEST_F(DragOver, BackAtTheStartOfAMoveThePreviewHides)
{
    using marlevo::user::InjectMouseButton;
    using marlevo::user::InjectMouseMove;
    using marlevo::user::MouseButton;
    CKTAppointment* meeting = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0));
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    day.planner().SelectAppointment(meeting, TRUE, FALSE);
    // Injected mouse input takes screen coordinates, while the row points are client ones.
    auto screen = [this](CPoint point) {
        day.planner().ClientToScreen(&point);
        return point;
    };
    // Both points have the same offset within their rows, so the distance dragged is exactly two
    // rows, or two hours.
    const CPoint start = screen(RowPoint(9) + CPoint(20, 4));
    const CPoint later = screen(RowPoint(11) + CPoint(20, 4));
    InjectMouseMove(start);
    InjectMouseButton(MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    struct Step {
        int feedback;
        BOOL shown;
        COleDateTime previewStart;
    };
    // StartDragDrop does not return until the drag is over, so the states are noted from inside
    // its loop and checked afterwards.
    std::vector<Step> steps;
    day_view_test::DayProbe& view = day.view();
    auto record = [&] {
        const CKTAppointmentArray& copies = view.GetDragAppointments();
        steps.push_back({view.GetDragFeedback(), view.IsDragFeedbackShown(),
                         copies.IsEmpty() ? COleDateTime(0.0) : copies[0]->GetStart()});
    };
    // Each handler notes the outcome of the move before it, injects the next move and installs its
    // successor. Installing comes last, because it replaces the handler that is running.
    day.planner().duringDrag = [&] {
        record();
        InjectMouseMove(later);
        day.planner().duringDrag = [&] {
            record();
            InjectMouseMove(start);
            day.planner().duringDrag = [&] {
                record();
                // Escape comes before the button is released, since releasing it first would end
                // the drag with a drop.
                marlevo::user::InjectKey(VK_ESCAPE, true);
                marlevo::user::InjectKey(VK_ESCAPE, false);
                InjectMouseButton(MouseButton::Left, false);
            };
        };
    };
    // Moves of one and two pixels stay inside the 9:00 row, so the first step is noted over the
    // appointment's own place.
    InjectMouseMove(start + CPoint(1, 0));
    InjectMouseMove(start + CPoint(2, 0));
    EXPECT_EQ(DROPEFFECT_NONE, day.planner().StartDragDrop());
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(3u, steps.size());
    EXPECT_FALSE(steps[0].shown) << "over its own place";
    EXPECT_EQ(CKTPlannerView::kFeedbackAdjust, steps[1].feedback);
    EXPECT_TRUE(steps[1].shown);
    EXPECT_EQ(Date(2027, 3, 10, 11, 0), steps[1].previewStart) << "moved by two hours";
    // The feedback kind is the same as at 11:00; what tells the two steps apart is whether the
    // preview is shown.
    EXPECT_EQ(CKTPlannerView::kFeedbackAdjust, steps[2].feedback);
    EXPECT_FALSE(steps[2].shown) << "back where it started";
    EXPECT_EQ(Date(2027, 3, 10, 10, 0), meeting->GetFinish()) << "nothing dropped";
}

TEST_F(DragOver, LeavingForNowhereOrDataOfOthersGivesNoEffect)
{
    CKTAppointment* meeting = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0));
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    Copy(meeting);
    EXPECT_EQ(DROPEFFECT_MOVE, Over(AllDayPoint()));
    EXPECT_TRUE(Preview().IsAllDay());
    // The point is two pixels from the top in the time bar's column, level with the captions,
    // where there is no slot to drop on. The preview goes, and the space it took above the rows
    // has to be laid out again.
    EXPECT_EQ(DROPEFFECT_NONE, Over(CPoint(day.view().GetTimeBarRect().left + 2, 2)));
    EXPECT_EQ(CKTPlannerView::kFeedbackLayout, day.view().GetDragFeedback()) << "left from the all-day area";
    EXPECT_TRUE(day.view().GetDragAppointments().IsEmpty());

    // An emptied clipboard can still be attached to, but offers no planner data, so a point over a
    // good row is refused too.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    COleDataObject other;
    ASSERT_TRUE(other.AttachClipboard());
    EXPECT_EQ(DROPEFFECT_NONE, day.planner().OnDragOver(&other, 0, RowPoint(12)));
    EXPECT_TRUE(day.view().GetDragAppointments().IsEmpty());
}

TEST_F(DragOver, TheScrollAreaTakesInTheTimeBar)
{
    const CKTPlannerViewDay& view = day.view();
    CRect area;
    day.planner().GetDragScrollRect(area);
    // The top is that of the rows, so the captions and the all-day area lie outside the scroll
    // area.
    EXPECT_EQ(CRect(view.GetTimeBarRect().left, view.GetViewRect().top, view.GetViewRect().right,
                    view.GetViewRect().bottom),
              area);
    CRect inset;
    EXPECT_EQ(view.GetRowHeight() / 2, view.GetDragScrollInset(inset));
    // The rectangle holds four margins, not a place: a row height of 40 gives 20 above and below
    // and 0 at the sides, so dragging scrolls up and down but not sideways.
    EXPECT_EQ(CRect(0, view.GetRowHeight() / 2, 0, view.GetRowHeight() / 2), inset);
    EXPECT_EQ(DROPEFFECT_SCROLL, day.planner().OnDragScroll(0, CPoint(50, 50)));
}

}  // namespace kt_planner_view_day_scroll_test
