// The 2012 studio look's frame activation map on real frames: a stored
// state repaints the frame's non-client area; an MDI frame whose state
// changes repaints its visible, restored children (or, with MDI tabs, its
// client), an unchanged state nothing; a frame that goes leaves no entry.
#include <gtest/gtest.h>

#include "MDIFixture.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_mdi_frame_look_state_test {

using Look = CKTVisualManagerVS2012;
using CountingChild = MessageCounting<CKTMDIChildWnd, WM_NCPAINT>;

namespace {

class KTMDIFrameLookStateTest : public mditest::MDITest {
protected:
    void SetUp() override
    {
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        mditest::MDITest::SetUp();
    }
    void TearDown() override
    {
        mditest::MDITest::TearDown();
        CKTVisualManager::SetDefaultManager(nullptr);
    }
    static Look& TheLook() { return dynamic_cast<Look&>(*CKTVisualManager::Current()); }
};

}  // namespace

// The state is stored and the window gets WM_NCPAINT; every window is a
// frame the look draws.
TEST_F(KTMDIFrameLookStateTest, StoredStatesRepaintTheNonClientArea)
{
    marlevo::testkit::MessageSpy spy;
    const HWND window = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    CWnd* frameObject = CWnd::FromHandle(window);
    Look& look = TheLook();
    EXPECT_TRUE(look.IsFrameDrawnByLook(frameObject));
    EXPECT_FALSE(look.IsFrameDrawnByLook(nullptr));
    CWnd unmade;
    EXPECT_FALSE(look.IsFrameDrawnByLook(&unmade));
    EXPECT_EQ(look.GetStoredFrameState(frameObject), 1) << "no entry yet";
    for (int state : {0, 1, 0}) {
        spy.Clear();
        look.SetFrameActiveState(frameObject, state);
        EXPECT_EQ(look.GetStoredFrameState(frameObject), state);
        EXPECT_EQ(spy.Count("frame", WM_NCPAINT), 1);
    }
    ::DestroyWindow(window);
}

// A changed state repaints the visible children that are not maximised;
// an unchanged one repaints none.
TEST_F(KTMDIFrameLookStateTest, AChangedStateRepaintsTheRestoredChildren)
{
    auto* shown = mditest::NewChild<CountingChild>(*frame, "Shown");
    auto* hidden = mditest::NewChild<CountingChild>(*frame, "Hidden");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    hidden->ShowWindow(SW_HIDE);
    marlevo::testkit::PumpUntilIdle();
    Look& look = TheLook();
    look.SetFrameActiveState(frame, 1);
    struct Step {
        const char* name;
        int state;
        int shownRepaints;
    };
    const Step steps[] = {{"to inactive", 0, 1}, {"unchanged", 0, 0}, {"to active", 1, 1}};
    for (const Step& step : steps) {
        shown->count = hidden->count = 0;
        look.SetFrameActiveState(frame, step.state);
        EXPECT_EQ(shown->count, step.shownRepaints) << step.name;
        EXPECT_EQ(hidden->count, 0) << step.name;
    }
    shown->MDIMaximize();
    marlevo::testkit::PumpUntilIdle();
    shown->count = 0;
    look.SetFrameActiveState(frame, 0);
    EXPECT_EQ(shown->count, 0) << "a maximised child";
}

// With MDI tabs the client is invalidated with its children instead.
TEST_F(KTMDIFrameLookStateTest, WithMDITabsTheClientIsRedrawn)
{
    frame->EnableMDITabs(TRUE);
    auto* child = mditest::NewChild<CountingChild>(*frame, "Tabbed");
    ASSERT_NE(child, nullptr);
    marlevo::testkit::PumpUntilIdle();
    Look& look = TheLook();
    look.SetFrameActiveState(frame, 1);
    const HWND client = frame->m_hWndMDIClient;
    for (int state : {1, 0}) {
        ::ValidateRect(client, nullptr);
        child->count = 0;
        look.SetFrameActiveState(frame, state);
        RECT update{};
        EXPECT_EQ(::GetUpdateRect(client, &update, FALSE) != FALSE, state == 0) << state;
        EXPECT_EQ(child->count, 0) << "no frame repaint of the tabbed children";
    }
}

// A toolkit frame that goes takes its entry with it, as an MDI child does.
TEST_F(KTMDIFrameLookStateTest, ADestroyedFrameLeavesNoEntry)
{
    Look& look = TheLook();
    auto* plain = new CKTFrameWnd;
    ASSERT_TRUE(plain->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    auto* child = mditest::NewChild(*frame, "Child");
    ASSERT_NE(child, nullptr);
    const HWND plainHandle = plain->GetSafeHwnd(), childHandle = child->GetSafeHwnd();
    look.SetFrameActiveState(plain, 0);
    look.SetFrameActiveState(child, 0);
    ASSERT_EQ(look.m_mapFrameActive.count(plainHandle), 1u);
    ASSERT_EQ(look.m_mapFrameActive.count(childHandle), 1u);
    const size_t before = look.m_mapFrameActive.size();
    plain->DestroyWindow();
    child->MDIDestroy();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(look.m_mapFrameActive.count(plainHandle), 0u);
    EXPECT_EQ(look.m_mapFrameActive.count(childHandle), 0u);
    EXPECT_EQ(look.m_mapFrameActive.size(), before - 2);
}

}  // namespace kt_mdi_frame_look_state_test
