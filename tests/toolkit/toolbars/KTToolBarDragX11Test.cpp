// A button dragged from one toolbar to another with the real mouse of a
// private X server in customise mode: pressed on the first bar's first
// button, moved over the second bar and released there, it leaves the first
// bar and ends the second. Each step waits for the state the bars report.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XClicks.h"
#include "tests/platform/x11/XTestKit.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace toolbardragx11test {
namespace {

using marlevo::testing::XvfbServer;

constexpr UINT kAdd = 32860;
constexpr auto kStep = std::chrono::milliseconds(5);
constexpr auto kBound = std::chrono::seconds(10);

// What the user's thread waits for, set by the window thread as it sees it.
struct Shared {
    std::atomic<unsigned long> frameWindow{0};
    std::atomic<bool> dragging{false}, overTarget{false}, dropped{false}, quit{false};
    POINT from{}, beside{}, to{};
};

// A bar that tells the user's thread what the drag over it does.
class WatchedBar : public CKTToolBar {
public:
    Shared* shared = nullptr;
    bool target = false;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override
    {
        const DROPEFFECT effect = CKTToolBar::OnDragOver(data, keyState, point);
        (target ? shared->overTarget : shared->dragging) = effect != DROPEFFECT_NONE;
        return effect;
    }
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override
    {
        const DROPEFFECT effect = CKTToolBar::OnDragEnter(data, keyState, point);
        (target ? shared->overTarget : shared->dragging) = effect != DROPEFFECT_NONE;
        return effect;
    }
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        const BOOL done = CKTToolBar::OnDrop(data, effect, point);
        if (target) shared->dropped = done != FALSE;
        return done;
    }
};

// Waits for the flag, at most the bound; true when it came.
bool WaitFor(const std::atomic<bool>& flag)
{
    return marlevo::testing::WaitUntil([&] { return flag.load(); });
}

// Whether the X window is viewable, asked until the bound.
bool WaitViewable(Display* x, const std::atomic<unsigned long>& window)
{
    return marlevo::testing::WaitUntil([&] { return marlevo::testing::IsViewableOnX(x, Window(window.load())); });
}

// Moves the pointer to the point, nudging it by a pixel each step until the
// flag comes (the drag answers moves, not positions), within the bound.
bool MoveUntil(Display* x, POINT at, const std::atomic<bool>& flag)
{
    const auto end = std::chrono::steady_clock::now() + kBound;
    for (int step = 0; !flag && std::chrono::steady_clock::now() < end; ++step) {
        XTestFakeMotionEvent(x, 0, at.x + (step & 1), at.y, CurrentTime);
        XFlush(x);
        std::this_thread::sleep_for(kStep * 4);
    }
    return flag;
}

class ToolBarDragOnX : public toolbartest::ToolbarResourcesTest {};

TEST_F(ToolBarDragOnX, AButtonDraggedToTheOtherBarMovesThere)
{
    XvfbServer server(640, 480);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    {
        Shared shared;
        auto* frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_POPUP | WS_VISIBLE, CRect(40, 40, 540, 240)));
        WatchedBar inputs, log;
        inputs.shared = log.shared = &shared;
        log.target = true;
        ASSERT_TRUE(toolbartest::MakePaneBars(frame, inputs, log));
        inputs.MoveWindow(0, 0, 400, 40);
        log.MoveWindow(0, 80, 400, 40);
        inputs.LayoutButtons();
        log.LayoutButtons();
        ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
        const int logCount = log.GetCount();
        CPoint from = inputs.GetButton(0)->Rect().CenterPoint();
        inputs.ClientToScreen(&from);
        const CRect last = log.GetButton(logCount - 1)->Rect();
        CPoint to(last.right + 30, last.CenterPoint().y);
        log.ClientToScreen(&to);
        CPoint beside = inputs.GetButton(1)->Rect().CenterPoint();
        inputs.ClientToScreen(&beside);
        shared.from = from;
        shared.beside = beside;
        shared.to = to;

        Display* x = server.display();  // the user's thread alone uses it from here
        std::thread user([&] {
            if (WaitViewable(x, shared.frameWindow)) {
                XTestFakeMotionEvent(x, 0, shared.from.x, shared.from.y, CurrentTime);
                XTestFakeButtonEvent(x, 1, True, CurrentTime);
                XFlush(x);
                if (MoveUntil(x, shared.beside, shared.dragging) &&
                    MoveUntil(x, shared.to, shared.overTarget)) {
                    XTestFakeButtonEvent(x, 1, False, CurrentTime);
                    XFlush(x);
                    WaitFor(shared.dropped);
                } else {
                    XTestFakeButtonEvent(x, 1, False, CurrentTime);
                    XFlush(x);
                }
            }
            shared.quit = true;
        });
        const auto end = std::chrono::steady_clock::now() + 4 * kBound;
        while (!shared.quit && std::chrono::steady_clock::now() < end) {
            marlevo::testkit::PumpAppUntilIdle();
            marlevo::x11::FlushX11Display();
            if (shared.frameWindow == 0) shared.frameWindow = marlevo::x11::X11WindowOf(frame->GetSafeHwnd());
            std::this_thread::sleep_for(kStep);  // the X server answers on its own clock
        }
        user.join();
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_NE(shared.frameWindow.load(), 0ul) << "the frame reached the display";
        EXPECT_TRUE(shared.dragging) << "the press on the button started a drag";
        EXPECT_TRUE(shared.overTarget) << "the other bar admitted the button";
        EXPECT_TRUE(shared.dropped) << "the release dropped it there";
        EXPECT_EQ(log.GetCount(), logCount + 1);
        EXPECT_EQ(log.GetItemID(logCount), kAdd);
        EXPECT_NE(inputs.GetItemID(0), kAdd) << "moved, not copied";
        CKTToolBar::SetCustomizeMode(FALSE);
        log.DestroyWindow();
        inputs.DestroyWindow();
        frame->DestroyWindow();
    }
    marlevo::testkit::PumpAppUntilIdle();
    ::OleUninitialize();
    marlevo::x11::StopX11Display();
}

}  // namespace
}  // namespace toolbardragx11test
