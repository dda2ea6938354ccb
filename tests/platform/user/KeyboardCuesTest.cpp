/*
 * Checks how the flags that hide focus rectangles and accelerator underlines start out, spread
 * through a window tree and react to input. A change request climbs from the window that got it to
 * the top-level window, which sends an update down the tree only if something would change. The
 * tests read the resulting state with WM_QUERYUISTATE and the path from the spy's record. Windows
 * take their state when they are created, so a test that alters the system setting does so before
 * it builds the tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "platform/user/SystemProfile.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectClick;
using marlevo::user::InjectKey;
using Sequence = std::vector<std::string>;

namespace {

const std::vector<UINT> kCueMessages = {WM_CHANGEUISTATE, WM_UPDATEUISTATE};
// The state of a new window while cues are off: 1 | 2 = 3, both focus and accelerators hidden.
constexpr LRESULT kHidden = UISF_HIDEFOCUS | UISF_HIDEACCEL;

// Holds a tree of three levels plus a sibling, enough to tell a whole-tree update from one that
// covers a subtree. Build is called by the tests instead of running as SetUp, so that they can
// change the settings first or build twice.
class KeyboardCues : public ::testing::Test {
protected:
    void Build()
    {
        frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
        child = spy.Create("child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, frame);
        grandchild = spy.Create("grandchild", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, child);
        sibling = spy.Create("sibling", WS_CHILD | WS_VISIBLE, 150, 10, 20, 20, frame);
        PumpUntilIdle();
        spy.Clear();
    }
    void TearDown() override
    {
        // Destroying the frame takes its children along. The check covers a test that ended before
        // Build.
        if (frame)
            DestroyWindow(frame);
    }
    static LRESULT State(HWND window) { return SendMessageA(window, WM_QUERYUISTATE, 0, 0); }

    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND frame = nullptr;
    HWND child = nullptr;
    HWND grandchild = nullptr;
    HWND sibling = nullptr;
};

TEST_F(KeyboardCues, WindowsStartHiddenUnlessTheUserAskedForCues)
{
    Build();
    EXPECT_EQ(State(frame), kHidden);
    EXPECT_EQ(State(grandchild), kHidden) << "a child starts with its parent's state";
    DestroyWindow(frame);
    // The set action takes the value itself in the pointer argument, while the get action below
    // writes through a real pointer.
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<LPVOID>(TRUE), 0));
    BOOL cues = FALSE;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0));
    EXPECT_TRUE(cues);
    Build();
    EXPECT_EQ(State(frame), 0);
    EXPECT_EQ(State(grandchild), 0);
}

TEST_F(KeyboardCues, ChangeClimbsToTheTopAndTheUpdateGoesDownToEveryWindow)
{
    Build();
    SendMessageA(grandchild, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    // The request climbs three levels by default handling. The update then visits each parent
    // before its children, and a child's whole subtree before the next sibling.
    EXPECT_EQ(spy.Take(kCueMessages),
              (Sequence{"grandchild:WM_CHANGEUISTATE", "child:WM_CHANGEUISTATE", "frame:WM_CHANGEUISTATE",
                        "frame:WM_UPDATEUISTATE", "child:WM_UPDATEUISTATE", "grandchild:WM_UPDATEUISTATE",
                        "sibling:WM_UPDATEUISTATE"}));
    // Clearing the accelerator flag from 3 leaves 1, UISF_HIDEFOCUS, in the sibling branch too.
    for (HWND window : {frame, child, grandchild, sibling})
        EXPECT_EQ(State(window), UISF_HIDEFOCUS);
    SendMessageA(child, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    EXPECT_EQ(spy.Take(kCueMessages), (Sequence{"child:WM_CHANGEUISTATE", "frame:WM_CHANGEUISTATE"}))
        << "nothing would change: no update";
    // The actions are 1 to 3 and the flags 1, 2 and 4, so action 4 and flag 0x8 are both unknown.
    SendMessageA(frame, WM_CHANGEUISTATE, MAKEWPARAM(4, UISF_HIDEFOCUS), 0);
    SendMessageA(frame, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, 0x8), 0);
    EXPECT_EQ(spy.Take({WM_UPDATEUISTATE}), Sequence{}) << "unknown actions and flags are ignored";
    EXPECT_EQ(State(frame), UISF_HIDEFOCUS);
}

TEST_F(KeyboardCues, UpdateSentToOneWindowChangesItsSubtreeOnly)
{
    Build();
    // An update sent directly does not climb first: it starts at the window that receives it, so
    // frame and sibling keep their state.
    SendMessageA(child, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    EXPECT_EQ(State(child), 0);
    EXPECT_EQ(State(grandchild), 0);
    EXPECT_EQ(State(frame), kHidden);
    EXPECT_EQ(State(sibling), kHidden);
    SendMessageA(child, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_ACTIVE), 0);
    EXPECT_EQ(State(grandchild), UISF_ACTIVE);
}

TEST_F(KeyboardCues, PressingAltShowsTheCuesOnce)
{
    Build();
    SetFocus(grandchild);
    PumpUntilIdle();
    spy.Clear();
    InjectKey(VK_MENU, true);
    PumpUntilIdle();
    EXPECT_EQ(State(frame), 0);
    EXPECT_EQ(State(grandchild), 0);
    // Counted at the frame, where updates start. Later presses find the flags already clear, so
    // the count stays at 1.
    EXPECT_EQ(spy.Count("frame", WM_UPDATEUISTATE), 1);
    InjectKey(VK_MENU, true);  // auto-repeat
    InjectKey(VK_MENU, false);
    InjectKey(VK_MENU, true);
    InjectKey(VK_MENU, false);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_UPDATEUISTATE), 1) << "already shown";
}

TEST_F(KeyboardCues, WithCuesOnNothingIsHiddenButActiveStillChanges)
{
    // Changed before Build, since the windows take their starting state from this setting.
    marlevo::user::UserProfile profile = marlevo::user::GetUserProfile();
    profile.keyboardCues = true;
    marlevo::user::SetUserProfile(profile);
    Build();
    SendMessageA(child, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    EXPECT_EQ(spy.Take({WM_UPDATEUISTATE}), Sequence{});
    EXPECT_EQ(State(child), 0);
    // The hide flag is dropped while cues are on, and UISF_ACTIVE alone goes through, down to the
    // grandchild.
    SendMessageA(child, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_ACTIVE), 0);
    EXPECT_EQ(State(grandchild), UISF_ACTIVE);
}

TEST_F(KeyboardCues, InitializeFollowsTheLastInput)
{
    Build();
    InjectKey(VK_TAB, true);
    InjectKey(VK_TAB, false);
    PumpUntilIdle();
    SendMessageA(frame, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    EXPECT_EQ(State(child), 0) << "after the keyboard, the cues show";
    // The point lies on the bare frame: the child ends at 110, and the sibling covers only y 10 to
    // 30.
    InjectClick(POINT{150, 150});
    PumpUntilIdle();
    SendMessageA(frame, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    EXPECT_EQ(State(child), kHidden) << "after the mouse, they hide";
}

}  // namespace
