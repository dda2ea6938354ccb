// Mouse scripts for a planner window showing three days, run headless and
// on a private X server: an appointment is made longer by its bottom edge,
// and one is dragged to another day. The driver presses, moves and releases
// the left button at screen points and lets the window take what it was
// given. A drag runs its own loop until the button goes up, so the whole
// gesture after the press is given before the window takes any of it.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "DayViewFixture.h"

namespace planner_mouse_script {

using day_view_test::Date;

struct MouseDriver {
    std::function<void(POINT)> press;
    std::function<void(POINT)> move;
    std::function<void(POINT)> release;
    // Lets the window take the input; FALSE when it did not reach the state.
    std::function<bool(const std::function<bool()>&)> settle;
};

inline POINT OnScreen(CWnd& window, CPoint point)
{
    window.ClientToScreen(&point);
    return point;
}

// The planner shows 9 to 11 March from 8:00; the meeting runs 9:00-10:00 on the 10th.
inline void RunResize(planner_test::TestPlanner& planner, CKTAppointment& meeting, const MouseDriver& mouse)
{
    CKTPlannerView& view = *planner.GetCurrentView();
    const int h = view.GetRowHeight();
    const CRect box = meeting.GetDrawRectForDate(Date(2027, 3, 10));
    ASSERT_FALSE(box.IsRectEmpty());

    // Its bottom edge two rows down: it ends at 12:00.
    const CPoint edge(box.CenterPoint().x, box.bottom - 1);
    mouse.move(OnScreen(planner, edge));
    mouse.press(OnScreen(planner, edge));
    ASSERT_TRUE(mouse.settle([&] { return ::GetCapture() == planner.GetSafeHwnd(); })) << "the press captures the mouse";
    mouse.move(OnScreen(planner, edge + CPoint(0, h)));
    mouse.move(OnScreen(planner, edge + CPoint(0, 2 * h)));
    mouse.release(OnScreen(planner, edge + CPoint(0, 2 * h)));
    ASSERT_TRUE(mouse.settle([&] { return ::GetCapture() == nullptr && meeting.GetFinish() == Date(2027, 3, 10, 12, 0); }))
        << "the release ends the resize at 12:00";
    EXPECT_EQ(Date(2027, 3, 10, 9, 0), meeting.GetStart());
}

// The meeting of 9:00-10:00 on the 10th is dragged by its middle one day to
// the right: an OLE drag within the window moves it to the 11th.
inline void RunMoveToAnotherDay(planner_test::TestPlanner& planner, CKTAppointment& meeting, const MouseDriver& mouse)
{
    const CRect box = meeting.GetDrawRectForDate(Date(2027, 3, 10));
    ASSERT_FALSE(box.IsRectEmpty());
    const CArray<CRect, CRect>& days = planner.GetCurrentView()->GetViewRects();
    ASSERT_EQ(3, days.GetSize());
    const CPoint grip = box.CenterPoint();
    const CPoint there(grip.x + days[2].left - days[1].left, grip.y);
    mouse.move(OnScreen(planner, grip));
    mouse.press(OnScreen(planner, grip));
    ASSERT_TRUE(mouse.settle([&] { return ::GetCapture() == planner.GetSafeHwnd() && meeting.IsSelected(); }))
        << "the press selects the meeting and captures the mouse";
    mouse.move(OnScreen(planner, grip + CPoint(8, 0)));
    mouse.move(OnScreen(planner, there));
    mouse.move(OnScreen(planner, there + CPoint(1, 0)));
    mouse.release(OnScreen(planner, there + CPoint(1, 0)));
    ASSERT_TRUE(mouse.settle([&] {
        return ::GetCapture() == nullptr && !planner.IsDragDrop() && planner.GetQueryAppointmentsCount() == 1 &&
               planner.GetQueryAppointment(1)->GetStart() == Date(2027, 3, 11, 9, 0);
    })) << "the drop moves the meeting to the 11th";
    EXPECT_EQ(Date(2027, 3, 11, 10, 0), planner.GetQueryAppointment(1)->GetFinish());
}

}  // namespace planner_mouse_script
