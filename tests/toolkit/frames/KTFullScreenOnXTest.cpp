// Full-screen mode on a private X server: the frame's X window covers the
// X screen, and leaving puts it back on its rectangle. Every step waits for
// the X side to show the state it needs (bounded), never for a fixed time.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <afx.h>

#include <string>

#include "FrameFixture.h"
#include "OnXFixture.h"
#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTFullScreenImpl.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// The same id is used twice: the message map of OnXFrame ties it to OnFullScreen, and SetUp hands
// it to EnableFullScreenMode as the mode's command.
constexpr UINT kOnXFullScreenCommand = 0x8510;
constexpr int kScreenWidth = 640, kScreenHeight = 480;
// Left, top, right, bottom: a frame of 400 by 300 at (40, 30). It lies well inside the 640 by 480
// screen, so both covering the screen and coming back are changes the X side can show.
const CRect kOnXFrameRect(40, 30, 440, 330);

// A frame with a view and a docked toolbar; its command switches full-screen mode.
class OnXFrame : public CKTFrameWnd {
public:
    CKTToolBar toolbar;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        // A -1 from any step makes the window's creation fail, so Create in SetUp returns FALSE
        // and its assertion ends the test before the body runs.
        if (CKTFrameWnd::OnCreate(cs) == -1) return -1;
        if (!AddPlainView(this)) return -1;
        EnableDockSides(0xF000);
        if (!toolbar.CreateToolBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR)) return -1;
        auto* button = new CKTToolbarButton(0x8511, -1, "Go");
        button->m_bText = TRUE;
        toolbar.InsertButtonObject(button);
        toolbar.EnableDocking(0xF000);
        DockBarAt(&toolbar, 0xE81B);
        RecalcLayout();
        return 0;
    }
    // One command for both directions: the test sends it once to enter the mode and once more to
    // leave it.
    void OnFullScreen() { Impl().FullScreen().Toggle(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OnXFrame, CKTFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(kOnXFullScreenCommand, OnFullScreen)
END_MESSAGE_MAP()

class FullScreenOnXTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        // The skip returns from SetUp here. The test body does not run, but TearDown still does,
        // with started false and frame null.
        if (!server.problem().empty()) GTEST_SKIP() << server.problem();
        ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
        started = true;
        frame = new OnXFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Full", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kOnXFrameRect));
        frame->Impl().EnableFullScreenMode(kOnXFullScreenCommand);
    }
    void TearDown() override
    {
        // The order matters: the window is destroyed and its messages are pumped while the X
        // display is still connected. The display is stopped afterwards, and only if SetUp got as
        // far as starting it.
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
        if (started) marlevo::x11::StopX11Display();
        FrameHooksTest::TearDown();
    }
    Window ViewableXWindow() { return onxtest::ViewableXWindow(server, frame->GetSafeHwnd()); }
    bool XRectBecomes(Window window, const CRect& wanted) { return onxtest::XRectBecomes(server, window, wanted); }
    // The X screen shows what the layer painted at the point.
    bool ShowsFrameAt(int x, int y)
    {
        // Both pixels are read again in each round, after a flush, so a late X server catches up
        // within kWaitRounds. Comparing with the layer's own pixel spares the test a fixed colour.
        return marlevo::testing::PumpUntil(
            [&] {
                marlevo::x11::FlushX11Display();
                return server.Pixel(x, y) == marlevo::testkit::HeadlessDesktop::Pixel(x, y);
            },
            onxtest::kWaitRounds);
    }

    // As a member the server exists before SetUp and outlives TearDown, so the display is stopped
    // before its server goes.
    marlevo::testing::XvfbServer server{kScreenWidth, kScreenHeight};
    bool started = false;
    OnXFrame* frame = nullptr;
};

TEST_F(FullScreenOnXTest, TheFrameCoversTheXScreenAndComesBackToItsRectangle)
{
    const Window window = ViewableXWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(XRectBecomes(window, kOnXFrameRect));

    // SendMessage returns after the handler has run, so the mode can be asked at once, while the X
    // rectangle has to be waited for.
    frame->SendMessage(WM_COMMAND, kOnXFullScreenCommand);
    ASSERT_TRUE(frame->Impl().IsFullScreen());
    EXPECT_TRUE(XRectBecomes(window, CRect(0, 0, kScreenWidth, kScreenHeight))) << "covers the X screen";
    CKTMiniFrameWnd* floated = frame->toolbar.GetParentMiniFrame();
    EXPECT_TRUE(floated == nullptr || !floated->IsWindowVisible()) << "the floated toolbar hides with its frame";
    EXPECT_TRUE(ShowsFrameAt(2, 2));
    // The point (637, 477), opposite the corner checked above: together they show that the
    // painting spans the whole screen.
    EXPECT_TRUE(ShowsFrameAt(kScreenWidth - 3, kScreenHeight - 3));
    // The picture is for people to look at; without a shot the test goes on.
    if (auto shot = server.RootArea(RECT{0, 0, kScreenWidth, kScreenHeight}))
        marlevo::display::WritePng(*shot, marlevo::testkit::TestOutputFolder() + "/full_screen_on_x.png", false);

    frame->SendMessage(WM_COMMAND, kOnXFullScreenCommand);
    ASSERT_FALSE(frame->Impl().IsFullScreen());
    EXPECT_TRUE(XRectBecomes(window, kOnXFrameRect)) << "back on its rectangle";
    EXPECT_TRUE(ShowsFrameAt(kOnXFrameRect.left + 5, kOnXFrameRect.top + 5));
}

}  // namespace
