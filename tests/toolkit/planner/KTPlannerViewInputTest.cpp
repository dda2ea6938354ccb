// The view base's mouse work in a planner window of test views: clicks on
// cells and appointments, resizing an appointment by its edges, the delay
// before an in-place edit, and removed entries the consumers skip.
#include <gtest/gtest.h>

#include "PlannerWindowFixture.h"
#include "platform/afxgdi/Dc.h"
#include "platform/user/Inject.h"

namespace kt_planner_view_input_test {

using marlevo::testkit::HeadlessDesktop;
using planner_test::Date;
using planner_test::PlannerStage;
using planner_test::TestView;

// A work week from Monday 8 March 2027: A on Wednesday, B on Thursday.
struct Week {
    PlannerStage stage;
    // Bound to the planner inside stage, so it has to stay declared after it: members are
    // initialised in declaration order.
    CKTPlannerManagerCtrl& planner = *stage.planner;
    TestView* view = nullptr;
    CKTAppointment* a = nullptr;
    CKTAppointment* b = nullptr;
    Week()
    {
        // The type is set first and the view fetched last, so that view is the one showing the
        // work week. A and B each lie within a single day, which On relies on.
        planner.SetType(CKTPlannerManagerCtrl::kWorkWeek);
        a = stage.Add(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11), "A");
        b = stage.Add(Date(2027, 3, 11, 10), Date(2027, 3, 11, 11), "B");
        view = stage.planner->Current();
        stage.Told();
    }
    // Client point in the cell of a day, counted from Monday as 0. It lies five pixels above the
    // bottom edge instead of at the centre, because A and B share the Wednesday and Thursday cells
    // and a click meant for the cell has to miss them.
    CPoint Cell(int day) const
    {
        const CRect cell = view->GetViewRects()[day];
        return CPoint(cell.CenterPoint().x, cell.bottom - 5);
    }
    // Centre of the appointment's drawn rectangle. In the work week the rectangles are looked up
    // by the midnight of the day they belong to, so the start is cut to its midnight first; for an
    // appointment over several days this would give the piece of the first day only.
    CPoint On(const CKTAppointment* appointment) const
    {
        return appointment->GetDrawRectForDate(PlannerMidnightOf(appointment->GetStart())).CenterPoint();
    }
    std::vector<const CKTAppointment*> Selected() const
    {
        std::vector<const CKTAppointment*> selected;
        // GetNextSelectedAppointment moves the position on itself, so the loop has no step of its
        // own. The order is the planner's, and the test compares whole vectors, so a row has to
        // list its appointments in that order.
        for (POSITION at = planner.GetFirstSelectedAppointment(); at != nullptr;) {
            selected.push_back(planner.GetNextSelectedAppointment(at));
        }
        return selected;
    }
};

TEST(KTPlannerViewInputTest, ClicksSelectDatesAndAppointments)
{
    // The days come first because their values, 0 to 3, double as indexes for Week::Cell; kOnA and
    // kOnB have to be resolved before that cast.
    enum Target { kMonday, kTuesday, kWednesday, kThursday, kOnA, kOnB };
    struct Click {
        bool right;
        UINT flags;
        Target target;
    };
    struct Row {
        const char* why;
        std::vector<Click> clicks;
        std::vector<Target> selected;
        int firstDay, lastDay;  // the date selection, days from Monday
    };
    // The dates follow the last plain or right click, not the Control clicks: in the toggling row
    // A sets Wednesday (2, 2), Control adds B and then takes A out again, and the dates still say
    // Wednesday although only B on Thursday is left. Shift on B after Monday gives 3, 3 and not 0,
    // 3, so only Shift on a cell extends.
    const Row rows[] = {
        {"a cell selects its day and drops the appointments", {{false, 0, kOnA}, {false, 0, kWednesday}}, {}, 2, 2},
        {"an appointment", {{false, 0, kOnA}}, {kOnA}, 2, 2},
        {"Control adds and toggles", {{false, 0, kOnA}, {false, MK_CONTROL, kOnB}, {false, MK_CONTROL, kOnA}},
         {kOnB}, 2, 2},
        {"Shift on a cell extends from the start", {{false, 0, kMonday}, {false, MK_SHIFT, kThursday}}, {}, 0, 3},
        {"Shift on an appointment does not extend", {{false, 0, kMonday}, {false, MK_SHIFT, kOnB}}, {kOnB}, 3, 3},
        {"right on another appointment selects only it", {{false, 0, kOnA}, {true, 0, kOnB}}, {kOnB}, 3, 3},
        {"right on a selected one keeps the others",
         {{false, 0, kOnA}, {false, MK_CONTROL, kOnB}, {true, 0, kOnA}}, {kOnA, kOnB}, 2, 2},
        {"right inside the date selection keeps it", {{false, 0, kMonday}, {false, MK_SHIFT, kThursday}, {true, 0, kTuesday}},
         {}, 0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Week week;
        // Points are worked out at the moment of each click, so they come from the rectangles the
        // view holds after the clicks before it.
        auto point = [&week](Target target) {
            if (target == kOnA) return week.On(week.a);
            if (target == kOnB) return week.On(week.b);
            return week.Cell(static_cast<int>(target));
        };
        // Only button-down handlers are called, with no release in between: the selection has to
        // be complete at the press.
        for (const Click& click : row.clicks) {
            if (click.right) {
                week.view->OnRButtonDown(click.flags, point(click.target));
            } else {
                week.view->OnLButtonDown(click.flags, point(click.target));
            }
        }
        std::vector<const CKTAppointment*> expected;
        for (Target target : row.selected) expected.push_back(target == kOnA ? week.a : week.b);
        EXPECT_EQ(expected, week.Selected());
        // Day 0 is Monday the 8th, so a lastDay of 3 means the 11th.
        EXPECT_EQ(Date(2027, 3, 8 + row.firstDay), week.view->GetSelectionStart());
        EXPECT_EQ(Date(2027, 3, 8 + row.lastDay), week.view->GetSelectionEnd());
    }
}

// One day with ten pixels an hour; the appointment under resize.
struct Day {
    PlannerStage stage;
    TestView* view = stage.planner->Current();
    CKTAppointment* meeting = nullptr;
    Day(const COleDateTime& start, const COleDateTime& finish, int type = CKTPlannerManagerCtrl::kDay)
    {
        stage.planner->SetType(type);
        view = stage.planner->Current();
        // Has to agree with the factor in Y, which turns hours into pixels.
        view->m_nPixelsPerHour = 10;
        meeting = stage.Add(start, finish, "Meeting");
        stage.Told();
    }
    // StartCapture takes no point, so the place of the press is given through the cursor.
    // SetCursorPos wants screen coordinates, hence the converted copy; the planner is marked as
    // captured before the view starts its own capture.
    void Press(CPoint point)
    {
        CPoint screen = point;
        stage.planner->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        stage.planner->SetCaptured(TRUE);
        view->StartCapture();
    }
    // Moves the cursor and sends the matching move message, so that both name the same place: the
    // cursor in screen coordinates, the message in client coordinates.
    void Drag(CPoint point)
    {
        CPoint screen = point;
        stage.planner->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        view->OnMouseMove(MK_LBUTTON, point);
    }
    // Undoes Press in reverse: the view ends its capture, and with it the resize, while the
    // planner still counts as captured.
    void Release()
    {
        view->StopCapture();
        stage.planner->SetCaptured(FALSE);
    }
    // Middle of an hour's row in client coordinates, five pixels into its ten. Hour 13 gives 135
    // pixels below the top of the view, inside the row from 13:00 to 14:00.
    int Y(int hour) const { return view->GetViewRect().top + hour * 10 + 5; }
};

TEST(KTPlannerViewInputTest, DraggingAnEdgeResizesTheAppointment)
{
    struct Row {
        const char* why;
        int type;
        COleDateTime start, finish;
        bool bottomEdge;  // else the right edge of the last piece
        int toDay, toHour;
        // What the owner returns to BEFORE_UPDATE_APPOINTMENT: 0 lets the change through, -1
        // refuses it and the old interval has to come back.
        LRESULT ownerAnswer;
        bool escape;
        COleDateTime newStart, newFinish;
    };
    // A dragged edge snaps to the end of the slot under the mouse. Dropping the bottom edge in the
    // 13 o'clock row makes the finish 14:00; dropping the right edge on day 3, Thursday the 11th,
    // makes it midnight of the 12th. Above the start, at 7 for a start of 10, the finish stops at
    // the start instead of passing it.
    const Row rows[] = {
        {"the bottom edge above the start: no length", CKTPlannerManagerCtrl::kDay, Date(2027, 3, 10, 10),
         Date(2027, 3, 10, 12), true, 0, 7, 0, false, Date(2027, 3, 10, 10), Date(2027, 3, 10, 10)},
        {"the bottom edge two hours down", CKTPlannerManagerCtrl::kDay, Date(2027, 3, 10, 10), Date(2027, 3, 10, 12),
         true, 0, 13, 0, false, Date(2027, 3, 10, 10), Date(2027, 3, 10, 14)},
        {"the right edge onto Thursday: the midnight after it", CKTPlannerManagerCtrl::kWorkWeek,
         Date(2027, 3, 8, 10), Date(2027, 3, 9, 11), false, 3, 0, 0, false, Date(2027, 3, 8, 10), Date(2027, 3, 12)},
        {"refused by the owner", CKTPlannerManagerCtrl::kDay, Date(2027, 3, 10, 10), Date(2027, 3, 10, 12), true, 0,
         15, -1, false, Date(2027, 3, 10, 10), Date(2027, 3, 10, 12)},
        {"Esc", CKTPlannerManagerCtrl::kDay, Date(2027, 3, 10, 10), Date(2027, 3, 10, 12), true, 0, 15, 0, true,
         Date(2027, 3, 10, 10), Date(2027, 3, 10, 12)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Day day(row.start, row.finish, row.type);
        day.stage.owner->answers = {{"BEFORE_UPDATE_APPOINTMENT", row.ownerAnswer}};
        const CKTAppointmentDSExMap& pieces = day.meeting->GetDrawMap();
        // One second is taken off so that a finish at midnight would still name the day before,
        // where the last piece is drawn. For a finish on 9 March at 11:00 the key is midnight of
        // the 9th.
        CRect last = day.meeting->GetDrawRectForDate(PlannerMidnightOf(row.finish - COleDateTimeSpan(0, 0, 0, 1)));
        // The single-day view keeps its rectangle under the zero date and not under the day's
        // midnight, so the first lookup can come back empty.
        if (last.IsRectEmpty()) last = day.meeting->GetDrawRectForDate(COleDateTime(0.0));
        // The right and bottom of a CRect lie just outside it, so one pixel is taken off to land
        // on the edge itself.
        const CPoint edge = row.bottomEdge ? CPoint(last.CenterPoint().x, last.bottom - 1)
                                           : CPoint(last.right - 1, last.CenterPoint().y);
        // Makes sure the press will catch the intended edge; from any other spot the drag would
        // not be a resize and the row would prove nothing.
        ASSERT_EQ(row.bottomEdge ? CKTPlannerView::kHitAppointmentBottom : CKTPlannerView::kHitAppointmentRight,
                  day.view->HitTest(edge))
            << pieces.GetCount();
        day.Press(edge);
        const CRect target = day.view->GetViewRects()[row.toDay];
        // A bottom edge is moved by hour only and a right edge by day only, so the other
        // coordinate is merely kept at a plausible place: the middle of the target day, or the
        // height of the press.
        day.Drag(CPoint(target.CenterPoint().x, row.bottomEdge ? day.Y(row.toHour) : edge.y));
        // Stands for Esc during the drag: the interval is restored while the capture still runs,
        // and the release after it must not apply the dragged finish again.
        if (row.escape) day.view->RestoreCapturedAppointment();
        day.Release();
        EXPECT_EQ(row.newStart, day.meeting->GetStart());
        EXPECT_EQ(row.newFinish, day.meeting->GetFinish());
        if (!row.escape) {
            EXPECT_EQ(row.newStart, day.view->GetSelectionStart()) << "the selection is the (restored) range";
        }
    }
}

TEST(KTPlannerViewInputTest, AnEditStartsADoubleClickThirdAfterTheReleaseUnlessDoubleClicked)
{
    struct Row {
        const char* why;
        bool doubleClick;
        bool edits;
    };
    const Row rows[] = {{"a release on the text", false, true}, {"a double click in between", true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Day day(Date(2027, 3, 10, 10), Date(2027, 3, 10, 12));
        // A third of 300 ms is the 100 ms the steps below check on both sides: nothing after 99,
        // the timer message after one more.
        marlevo::user::SetDoubleClickTime(300);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CRect client;
        day.stage.planner->GetClientRect(client);
        // Paints into a memory DC before the text rectangle is read, since the release below has
        // to hit the text as it was drawn.
        day.view->OnPaint(&dc, client);
        const CRect text = day.meeting->GetTextRectForDate(COleDateTime(0.0));
        day.stage.planner->SelectAppointment(day.meeting, TRUE, FALSE);
        day.view->OnLButtonUp(0, text.CenterPoint());
        ASSERT_TRUE(day.view->IsEditTimerRunning());
        // The double click comes while the timer is already running, so it has to cancel the
        // waiting edit and not merely keep one from being scheduled.
        if (row.doubleClick) day.view->OnLButtonDblClk(0, text.CenterPoint());
        MSG message{};
        HeadlessDesktop::AdvanceTime(99);
        EXPECT_FALSE(::PeekMessageA(&message, day.stage.planner->GetSafeHwnd(), WM_TIMER, WM_TIMER, PM_REMOVE));
        HeadlessDesktop::AdvanceTime(1);
        const BOOL due = ::PeekMessageA(&message, day.stage.planner->GetSafeHwnd(), WM_TIMER, WM_TIMER, PM_REMOVE);
        EXPECT_EQ(row.edits, due != FALSE);
        // No message loop runs here, so the timer message taken from the queue is handed to the
        // view by the test. Without that call no edit would open even when the timer is due.
        if (due) {
            EXPECT_EQ(CKTPlannerView::kEditTimerId, message.wParam);
            EXPECT_TRUE(day.view->OnTimer(message.wParam));
        }
        EXPECT_EQ(row.edits, day.meeting->GetEdit() != nullptr);
        EXPECT_FALSE(day.view->IsEditTimerRunning());
        day.meeting->EndEdit(TRUE);
    }
}

TEST(KTPlannerViewInputTest, NoEditForAnAppointmentScrolledAboveTheView)
{
    Day day(Date(2027, 3, 10, 10), Date(2027, 3, 10, 12));
    day.stage.planner->SelectAppointment(day.meeting, TRUE, FALSE);
    // Replaces the laid-out rectangle by one from 30 to 10 pixels above the view's top, wholly out
    // of sight. The piece is still flagged as visible, so it is the position, and not that flag,
    // that has to keep the edit from opening.
    day.meeting->ResetDraw();
    const int top = day.view->GetViewRect().top;
    day.meeting->SetDrawRect(CRect(2, top - 30, 200, top - 10), COleDateTime(0.0));
    day.meeting->SetVisibleDraw(TRUE, COleDateTime(0.0));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    day.meeting->OnDraw(&dc, day.view);
    day.view->EditAppointment(day.meeting);
    EXPECT_EQ(nullptr, day.meeting->GetEdit());
    // A new layout puts the appointment back at its real place and the painting refreshes what is
    // drawn, after which the same call does open the edit.
    day.stage.planner->AdjustLayout(FALSE);
    CRect client;
    day.stage.planner->GetClientRect(client);
    day.view->OnPaint(&dc, client);
    day.view->EditAppointment(day.meeting);
    EXPECT_NE(nullptr, day.meeting->GetEdit()) << "back in sight";
    day.meeting->EndEdit(TRUE);
}

TEST(KTPlannerViewInputTest, EveryConsumerSkipsTheEntryOfARemovedAppointment)
{
    Week week;
    week.planner.SelectAppointment(week.a, TRUE, FALSE);
    // Taken before A is removed, so the hit tests further down use the place where B was drawn
    // while both were there.
    const CPoint onB = week.On(week.b);
    // A's entry is emptied but keeps its place in the query, which the next check confirms. The
    // calls after it therefore meet a null entry ahead of B.
    week.planner.RemoveSelectedAppointments(FALSE, TRUE);
    ASSERT_EQ(nullptr, week.planner.GetQueryAppointment(1));
    // These four calls have no result to check; the test is that each walks the query past the
    // null entry.
    week.view->AdjustAppointments();
    week.view->CheckVisibleAppointments(COleDateTime(0.0), week.view->GetViewRect(), FALSE);
    week.view->AdjustOverflowIcons(FALSE);
    week.view->EndEditing();
    EXPECT_EQ(week.b, week.view->GetAppointmentFromPoint(onB));
    EXPECT_EQ(CKTPlannerView::kHitAppointment, week.view->HitTest(onB));
    // B moves from Thursday to Tuesday, and the update is given its former start, 11 March at
    // 10:00. The update sorts the query again, which brings B in front of the empty entry.
    week.b->SetInterval(Date(2027, 3, 9, 8), Date(2027, 3, 9, 9));
    EXPECT_TRUE(week.planner.UpdateAppointment(week.b, Date(2027, 3, 11, 10), FALSE, TRUE));
    EXPECT_EQ(week.b, week.planner.GetQueryAppointment(1)) << "sorted first, the removed entry last";
    EXPECT_EQ(nullptr, week.planner.GetQueryAppointment(2));
    CKTAppointmentList again;
    again.AddTail(week.b);
    week.planner.RestoreAppointmentSelection(again, FALSE);
    EXPECT_TRUE(week.b->IsSelected());
    EXPECT_TRUE(week.planner.EnsureVisible(week.b, FALSE) == FALSE) << "the base view scrolls to nothing";
}

}  // namespace kt_planner_view_input_test
