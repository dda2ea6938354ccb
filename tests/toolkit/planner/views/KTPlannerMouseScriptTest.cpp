// The mouse script of KTPlannerMouseScript.h run headless, with input
// injected as the display would deliver it.
#include <gtest/gtest.h>

#include "KTPlannerMouseScript.h"
#include "platform/testkit/InputScript.h"

namespace kt_planner_mouse_script_test {

using day_view_test::Date;
using day_view_test::DayStage;

namespace {

// Input injected as the display would deliver it; the window takes it when
// the thread pumps.
planner_mouse_script::MouseDriver HeadlessMouse()
{
    using marlevo::user::MouseButton;
    planner_mouse_script::MouseDriver mouse;
    mouse.move = [](POINT at) { marlevo::user::InjectMouseMove(at); };
    // The point is ignored, because the button goes down wherever the last injected move left the
    // pointer. A script must therefore move to the point before it presses, as both scripts do;
    // the release relies on the last move in the same way.
    mouse.press = [](POINT) { marlevo::user::InjectMouseButton(MouseButton::Left, true); };
    mouse.release = [](POINT) { marlevo::user::InjectMouseButton(MouseButton::Left, false); };
    mouse.settle = [](const std::function<bool()>& condition) {
        // The input is already queued when this runs, so one pump is enough and the condition is
        // read once, with no waiting or second try.
        marlevo::testkit::PumpUntilIdle();
        return condition();
    };
    return mouse;
}

}  // namespace

TEST(KTPlannerMouseScriptTest, ResizeByTheBottomEdge)
{
    DayStage day({}, CRect(10, 10, 430, 310), true);
    CKTAppointment* meeting = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0));
    day.Show(Date(2027, 3, 9), Date(2027, 3, 11));
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    // Row 8 of the hourly rows comes to the top, giving the view from 8:00 that the script
    // expects, with the 9:00 box one row below.
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    ASSERT_NO_FATAL_FAILURE(planner_mouse_script::RunResize(day.planner(), *meeting, HeadlessMouse()));
}

TEST(KTPlannerMouseScriptTest, MoveToAnotherDayByDragging)
{
    DayStage day({}, CRect(10, 10, 430, 310), true);
    CKTAppointment* meeting = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0));
    day.Show(Date(2027, 3, 9), Date(2027, 3, 11));
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    ASSERT_NO_FATAL_FAILURE(planner_mouse_script::RunMoveToAnotherDay(day.planner(), *meeting, HeadlessMouse()));
}

}  // namespace kt_planner_mouse_script_test
