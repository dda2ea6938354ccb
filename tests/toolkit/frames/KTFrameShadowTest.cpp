// The toolkit frame's shadow: made when the look that draws the frame wants
// shadows, shown while the frame is active, hidden by minimising and shown
// again by restoring, gone with a look that wants none; the class's drop
// shadow without the shadow-windows option; none in plain full screen, and
// no caption hit codes of the frame's own under a ribbon caption there.
#include <gtest/gtest.h>

#include <set>

#include "FrameFixture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/frames/KTFullScreenImpl.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/frames/KTShadowSideWnd.h"
#include "toolkit/themes/KTVisualManager.h"

// A look that draws the frames' borders, and so wants their shadows.
class CShadowedFrameLook : public CKTVisualManager {
    // SetDefaultManager takes a runtime class and not an object, so the look needs the class data
    // that this macro and IMPLEMENT_DYNCREATE supply.
    DECLARE_DYNCREATE(CShadowedFrameLook)

public:
    BOOL IsOwnerDrawnFrame() override { return TRUE; }
    // The window is ignored: every frame asked about gets the same answer.
    BOOL IsFrameCaptionOwnerDrawn(CWnd*) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CShadowedFrameLook, CKTVisualManager)

namespace {

// Each test starts with a visible, active 400 by 300 frame that already has the shadowed look
// applied. Tests that change the look or the shadow option send VIVI_CHANGEVISUALMANAGER
// afterwards, because the frame's shadow is checked only once it has handled that message.
class FrameShadowTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CShadowedFrameLook));
        // Made with new and not deleted here: a CFrameWnd deletes itself once its window is
        // destroyed.
        frame = new CKTFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 50, 460, 350)));
        frame->SetActiveWindow();
        frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        // TearDown also runs when the ASSERT in SetUp fails; the handle is then null and there is
        // no window to destroy.
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
        // The default look is shared by the whole program, so it is reset to keep the next test
        // from inheriting this one.
        CKTVisualManager::SetDefaultManager(nullptr);
        FrameHooksTest::TearDown();
    }
    // Counts the sides that exist and are visible. A frame without a shadow manager gives 0 too,
    // so 0 alone does not tell a hidden shadow from a missing one.
    int VisibleSides() const
    {
        CKTShadowManager* shadow = frame->Impl().GetShadowManager();
        int count = 0;
        for (int side = 0; shadow != nullptr && side < 4; ++side)
            count += shadow->GetSide(side) != nullptr && shadow->GetSide(side)->IsWindowVisible() ? 1 : 0;
        return count;
    }

    CKTFrameWnd* frame = nullptr;
};

TEST_F(FrameShadowTest, ALookThatWantsShadowsGivesTheActiveFrameFourSides)
{
    CKTShadowManager* shadow = frame->Impl().GetShadowManager();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->IsResizable()) << "the frame has a sizing border";
    EXPECT_EQ(VisibleSides(), 4);
    CRect window, left;
    frame->GetWindowRect(window);
    shadow->GetSide(CKTShadowSideWnd::kLeft)->GetWindowRect(left);
    // A rectangle's right edge is exclusive, so equal values mean the side touches the frame
    // without overlapping it: both are 60 here.
    EXPECT_EQ(left.right, window.left);
    EXPECT_EQ(left.Height(), window.Height());
    frame->MoveWindow(80, 70, 400, 300);
    // No messages are pumped after MoveWindow, so the side has to follow within that call.
    shadow->GetSide(CKTShadowSideWnd::kLeft)->GetWindowRect(left);
    EXPECT_EQ(left.right, 80) << "the shadow moves with the frame";

    CKTVisualManager::SetDefaultManager(nullptr);
    frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
    EXPECT_EQ(frame->Impl().GetShadowManager(), nullptr) << "the base look wants no shadow";
}

TEST_F(FrameShadowTest, SystemCommandsHideAndShowTheShadow)
{
    const struct {
        UINT command;
        // The rows run in order on one frame, each starting from the state the last one left. The
        // low four bits of a WM_SYSCOMMAND command belong to the system: SC_MINIMIZE | 2 is
        // 0xF022, and masked with 0xFFF0 it is 0xF020, SC_MINIMIZE again.
        int visible;
    } rows[] = {{SC_MINIMIZE, 0}, {SC_RESTORE, 4}, {SC_MINIMIZE | 2, 0}, {SC_RESTORE, 4}};
    for (const auto& row : rows) {
        frame->SendMessage(WM_SYSCOMMAND, row.command, 0);
        if (row.command == SC_RESTORE) frame->SetActiveWindow();
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(VisibleSides(), row.visible) << std::hex << row.command;
    }
}

TEST_F(FrameShadowTest, WithoutTheShadowWindowsOptionTheClassCastsTheShadow)
{
    const BOOL saved = globalData.bShadowsAllowed;
    // CS_DROPSHADOW is a style of the window class, not of the window, so it is read from the
    // class afresh at each call.
    const auto dropShadow = [this] { return (::GetClassLongPtrA(frame->GetSafeHwnd(), GCL_STYLE) & CS_DROPSHADOW) != 0; };
    for (const BOOL windows : {FALSE, TRUE}) {
        SCOPED_TRACE(windows ? "shadow windows" : "class drop shadow");
        globalData.bShadowsAllowed = windows;
        frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
        EXPECT_EQ(frame->Impl().GetShadowManager() != nullptr, bool(windows));
        // Exactly one kind of shadow is present: with the option off the class style and no
        // manager, with it on the manager and no class style.
        EXPECT_EQ(dropShadow(), !windows);
        CKTVisualManager::SetDefaultManager(nullptr);
        frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
        EXPECT_EQ(frame->Impl().GetShadowManager(), nullptr) << "a look that wants no frame shadows";
        EXPECT_FALSE(dropShadow());
        // Only sets the look for the next round; the message at the top of the loop applies it.
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CShadowedFrameLook));
    }
    globalData.bShadowsAllowed = saved;
}

TEST_F(FrameShadowTest, PlainFullScreenCastsNoShadow)
{
    const BOOL saved = globalData.bShadowsAllowed;
    CKTFullScreenImpl& fullScreen = frame->Impl().FullScreen();
    fullScreen.SetRestoreCommand(0x8500);
    for (const BOOL windows : {TRUE, FALSE}) {
        SCOPED_TRACE(windows ? "shadow windows" : "class drop shadow");
        globalData.bShadowsAllowed = windows;
        frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
        fullScreen.ShowFullScreen(frame);
        ASSERT_TRUE(frame->Impl().IsFullScreen());
        frame->SendMessage(VIVI_CHANGEVISUALMANAGER);  // the look applied again while the mode runs
        EXPECT_EQ(frame->Impl().GetShadowManager(), nullptr);
        EXPECT_FALSE(::GetClassLongPtrA(frame->GetSafeHwnd(), GCL_STYLE) & CS_DROPSHADOW);
        fullScreen.RestoreState(frame);
        // No look message is sent in between, so RestoreState itself has to bring the shadow
        // windows back.
        EXPECT_EQ(frame->Impl().GetShadowManager() != nullptr, bool(windows)) << "back with the frame's borders";
    }
    globalData.bShadowsAllowed = saved;
    frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
}

// The look's caption codes over the top of the frame (a scan of its upper
// band), and none once full screen runs under a ribbon caption.
TEST_F(FrameShadowTest, FullScreenUnderARibbonCaptionLeavesHitTestingToTheSystem)
{
    CKTRibbonBar ribbon(TRUE);
    ribbon.AddCategory("Home", 0, 0);
    ASSERT_TRUE(ribbon.CreateBar(frame, 0x50002800, 59398));
    // Sent after the ribbon is created, so that the look's caption buttons are there for the check
    // below.
    frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
    ASSERT_NE(frame->Impl().FindCaptionButton(19), nullptr) << "the look's caption buttons";
    // Collects the distinct hit codes on a grid, 2 pixels apart down and 3 across; a frame 400
    // wide gives 40 rows of 134 points. The rectangle is read at each call because full screen
    // changes it.
    const auto codesOnTop = [this] {
        std::set<UINT> codes;
        CRect window;
        frame->GetWindowRect(window);
        for (int y = window.top; y < window.top + 80; y += 2)
            for (int x = window.left; x < window.right; x += 3) codes.insert(frame->Impl().OnNcHitTest(CPoint(x, y)));
        // 0 is HTNOWHERE, no code of the frame's own, so an empty set means that no sampled point
        // was claimed.
        codes.erase(0u);
        return codes;
    };
    EXPECT_FALSE(codesOnTop().empty()) << "out of full screen the look answers";
    CKTFullScreenImpl& fullScreen = frame->Impl().FullScreen();
    fullScreen.SetRestoreCommand(0x8500);
    fullScreen.ShowFullScreen(frame);
    ASSERT_TRUE(frame->Impl().IsFullScreen());
    ribbon.ShowWindow(SW_HIDE);  // a ribbon out of sight still counts in full screen
    EXPECT_TRUE(codesOnTop().empty());
    fullScreen.RestoreState(frame);
    // The ribbon is a local and is gone before TearDown destroys the frame, so the frame has to
    // drop its pointer first.
    frame->ForgetRibbonBar(&ribbon);
    ribbon.DestroyWindow();
}

}  // namespace
