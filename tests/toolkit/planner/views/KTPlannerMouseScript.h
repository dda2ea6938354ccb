// One mouse script for a planner window showing three days, run headless
// and on a private X server: an appointment is made longer by its bottom
// edge. The driver presses, moves and releases the left button at screen
// points and lets the window take what it was given.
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

}  // namespace planner_mouse_script
