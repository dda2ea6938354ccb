/*
 * Drives docked and floating panes through injected mouse input on the headless desktop. SetUp
 * makes a 640 by 480 frame in the standard docking mode, and the pane makers dock into it. The
 * mouse helpers pump the thread after their input, so the toolkit has reacted before a test looks
 * at the result. DragFrameTo leaves the button down: a test moves on with MoveInSteps, lets time
 * pass with Wait, and drops with Release.
 */
#include "FloatingFixture.h"

#include <algorithm>
#include <cstdlib>


#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"

namespace dockingtest {

void FloatingTest::SetUp()
{
    DockingTest::SetUp();
    // The mode belongs to the manager class, not to one frame, so it would outlive the test. It is
    // saved before the change and set before the frame exists.
    savedMode = CKTDockManager::GetDockingMode();
    CKTDockManager::SetDockingMode(kDockModeStandard);
    frame = MakeFrame(CRect(0, 0, 640, 480));
}

void FloatingTest::TearDown()
{
    // A test may end in the middle of a drag. The button and the capture are let go before the
    // base fixture destroys the frames.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    ::ReleaseCapture();
    DockingTest::TearDown();
    // Messages left by the destruction are handled while the test's docking mode still holds.
    marlevo::testkit::PumpUntilIdle();
    CKTDockManager::SetDockingMode(savedMode);
}

Pane* FloatingTest::MakePane(const char* caption, UINT id, CSize size, DWORD side, DWORD capabilities)
{
    // Nobody frees the pane: it deletes itself when its window is gone.
    auto* pane = new Pane;
    DockCaptionedPane(pane, frame, caption, id, size, side, capabilities);
    return pane;
}

Pane* FloatingTest::MakeMultiPane(const char* caption, UINT id, CSize size, DWORD side)
{
    auto* pane = new Pane;
    EXPECT_TRUE(pane->CreatePaneSized(caption, frame, size, TRUE, id,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side | kBarFloatMulti,
                                      0x20, 0x0F));
    pane->EnableDocking(0xF000);
    EXPECT_TRUE(pane->DockAtFrameSide(side));
    return pane;
}

void FloatingTest::ClickButton(CKTMiniFrameWnd* mini, UINT hit)
{
    CKTCaptionButton* button = mini->FindButton(hit);
    ASSERT_NE(button, nullptr);
    CRect rect;
    button->GetRect(rect);
    const CRect window = WindowRect(mini);
    rect.OffsetRect(window.TopLeft());
    // The cursor first enters the button near its corner, so the button meets the mouse before the
    // click in its middle.
    marlevo::user::InjectMouseMove({rect.left + 1, rect.top + 1});
    marlevo::testkit::PumpUntilIdle();
    marlevo::testkit::ClickAt(rect.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
}

CPoint FloatingTest::CaptionPoint(CWnd* window, int captionHeight, int topInset)
{
    const CRect rect = WindowRect(window);
    return CPoint(rect.left + 30, rect.top + topInset + captionHeight / 2);
}

void FloatingTest::DragFrameTo(CKTMiniFrameWnd* mini, CPoint to)
{
    const CPoint from = CaptionPoint(mini, mini->GetCaptionHeight(), 4);
    marlevo::user::InjectMouseMove(from);
    marlevo::testkit::PumpUntilIdle();
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    CPoint at = from;
    MoveInSteps(at, to);
}

void FloatingTest::MoveInSteps(CPoint& at, CPoint to)
{
    // The longer axis sets the count, at least one step. From (100, 100) to (145, 120) it is 45 /
    // 10 = 4 steps: (111, 105), (122, 110), (133, 115), (145, 120). Each point is worked out from
    // the fixed start, so rounding does not add up and the last step lands exactly on the target.
    const int steps = std::max(1, static_cast<int>(std::max(std::abs(to.x - at.x), std::abs(to.y - at.y))) / 10);
    const CPoint from = at;
    for (int i = 1; i <= steps; ++i) {
        at = CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        marlevo::user::InjectMouseMove(at);
        marlevo::testkit::PumpUntilIdle();
    }
}

void FloatingTest::Release()
{
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
}

void FloatingTest::Wait(DWORD milliseconds)
{
    // Time is rounded up to whole steps: 25 runs the clock for 30 ms.
    for (DWORD passed = 0; passed < milliseconds; passed += 10) {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(10);
        marlevo::testkit::PumpUntilIdle();
    }
}

void CopyScreen(const CRect& rect, marlevo::testkit::PixelCanvas& canvas)
{
    // Copies the part that rectangle and canvas share; canvas pixels beyond it keep their values.
    for (int y = 0; y < rect.Height() && y < canvas.height(); ++y)
        for (int x = 0; x < rect.Width() && x < canvas.width(); ++x)
            canvas.bits()[y * canvas.width() + x] =
                0xFF000000u | marlevo::testkit::PixelOf(marlevo::testkit::HeadlessDesktop::Pixel(rect.left + x, rect.top + y));
}

CRect WindowRect(const CWnd* window)
{
    CRect rect;
    window->GetWindowRect(rect);
    return rect;
}

}  // namespace dockingtest
