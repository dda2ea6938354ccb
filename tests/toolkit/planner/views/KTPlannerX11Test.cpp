// The mouse scripts of KTPlannerMouseScript.h on a private X server, driven
// by real X input: a planner in a frame window shows three days; an
// appointment is made longer by its bottom edge, and one is dragged to
// another day.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "KTPlannerMouseScript.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/planner/PlannerOnX.h"

namespace kt_planner_x11_test {

using day_view_test::Date;
using marlevo::testing::XvfbServer;

namespace {

using planner_on_x::PumpUntil;
using planner_on_x::Viewable;

}  // namespace

// A planner in a frame on the X server shows 9 to 11 March from 8:00 with
// a meeting of 9:00-10:00 on the 10th; the script runs with real X input.
void RunOnX(const std::function<void(planner_test::TestPlanner&, CKTAppointment&,
                                     const planner_mouse_script::MouseDriver&)>& script)
{
    XvfbServer server(640, 480);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    const marlevo::testkit::ScopedTimeZone zone("UTC");
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    marlevo::base::SetVirtualSystemTime(planner_test::UtcTime(2027, 3, 10, 12, 0));
    KTRebuildGlobalDataForTest();
    KTStartPlanner();
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    Display* x = server.display();
    {
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_WINDOW + 1)), "frame",
                                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(40, 40, 500, 400), nullptr, 0));
        auto planner = std::make_unique<day_view_test::DayPlanner>();
        ASSERT_TRUE(planner->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 430, 310), &frame, 7));
        ASSERT_TRUE(PumpUntil([&] { return Viewable(x, frame.GetSafeHwnd()); })) << "the frame is shown";
        auto* meeting = new CKTAppointment(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), "Meeting");
        ASSERT_TRUE(planner->AddAppointment(meeting, TRUE, FALSE));
        planner->SetDateInterval(Date(2027, 3, 9), Date(2027, 3, 11), FALSE);
        planner->SetDate(Date(2027, 3, 10), FALSE);
        planner->GetCurrentView()->OnVScroll(SB_THUMBPOSITION, 8, nullptr);

        planner_mouse_script::MouseDriver mouse;
        mouse.move = [x](POINT at) {
            XTestFakeMotionEvent(x, 0, at.x, at.y, CurrentTime);
            XFlush(x);
        };
        mouse.press = [x](POINT) {
            XTestFakeButtonEvent(x, 1, True, CurrentTime);
            XFlush(x);
        };
        mouse.release = [x](POINT) {
            XTestFakeButtonEvent(x, 1, False, CurrentTime);
            XFlush(x);
        };
        mouse.settle = PumpUntil;
        // A failed step still closes the display below.
        script(*planner, *meeting, mouse);
        planner->DestroyWindow();
        frame.DestroyWindow();
    }
    marlevo::testkit::PumpAppUntilIdle();
    marlevo::x11::StopX11Display();
    ::OleUninitialize();
    KTRebuildGlobalDataForTest();
}

TEST(KTPlannerOnX, ResizeByTheBottomEdge)
{
    RunOnX(planner_mouse_script::RunResize);
}

TEST(KTPlannerOnX, MoveToAnotherDayByDragging)
{
    RunOnX(planner_mouse_script::RunMoveToAnotherDay);
}

}  // namespace kt_planner_x11_test
