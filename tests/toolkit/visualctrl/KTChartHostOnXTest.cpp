// The chart's drag-zoom through a real display: the X pointer drags the
// rectangle over a chart in a container control on a private X server, and
// the axes end where the same script leaves them headless.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ChartHostFixture.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"

namespace {

using marlevo::testing::XvfbServer;

// The application's loop until the condition holds, in real time up to 10 s.
bool PumpChartAppUntil(const std::function<bool()>& condition)
{
    for (int round = 0; round < 1000; ++round) {
        PumpTranslated();
        marlevo::x11::FlushX11Display();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    PumpTranslated();
    return condition();
}

}  // namespace

TEST(KTChartHostOnX, ADragZoomByTheXPointerEndsAsHeadless)
{
    // At the headless desktop's 96 DPI: a chart scales for its display's DPI.
    XvfbServer server{640, 480, 96};
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    KTRebuildGlobalDataForTest();
    {
        marlevo::testkit::MessageSpy spy;
        const HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240);
        ::SetActiveWindow(parent);
        CKTVisualContainerCtrl ctrl;
        ctrl.Create(CRect(0, 0, 300, 200), CWnd::FromHandle(parent), 1);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        CKTChartVisualObject* chart = AddLineChart(ctrl);
        BindDragZoom(*chart);
        // Shown and painted (laid out) before the pointer comes.
        ASSERT_TRUE(PumpChartAppUntil([&] { return marlevo::x11::X11WindowOf(parent) != 0; }));
        ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(PumpChartAppUntil([&] { return !chart->IsDirty(); }));

        Display* x = server.display();
        for (const ChartDragStep& step : kChartDragScript) {
            POINT at{step.x, step.y};
            ::ClientToScreen(ctrl.GetSafeHwnd(), &at);
            if (step.kind == ChartDragStep::kMove) XTestFakeMotionEvent(x, -1, at.x, at.y, CurrentTime);
            else XTestFakeButtonEvent(x, 1, step.kind == ChartDragStep::kPress, CurrentTime);
            XSync(x, False);
            POINT cursor{};
            const bool pressed = step.kind == ChartDragStep::kPress;
            const bool released = step.kind == ChartDragStep::kRelease;
            ASSERT_TRUE(PumpChartAppUntil([&] {
                if (pressed) return chart->m_bSelecting != 0;
                if (released) return chart->m_bSelecting == 0;
                ::GetCursorPos(&cursor);
                return cursor.x == at.x && cursor.y == at.y &&
                       (!chart->m_bSelecting || chart->m_ptSelEnd == CKTPoint(step.x, step.y));
            })) << "step at " << step.x << ", " << step.y;
        }
        ExpectDragZoomRanges(RangesOf(*chart));
        EXPECT_FALSE(ctrl.IsCaptured());
        ctrl.GetVisualContainer()->RemoveAll();
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
        PumpTranslated();
    }
    marlevo::x11::StopX11Display();
}
