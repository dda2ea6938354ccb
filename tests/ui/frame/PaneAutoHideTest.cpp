// A pane auto-hidden out of a tab group in the running main window: it
// leaves the group, so its toolbar is no longer drawn there, and the group
// shows the tab left, toolbar and all, once; restored, it is a tab again.
#include "MainFrameFixture.h"

#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockingControlBar.h"

namespace frametest {
namespace {

bool IsToolBar(HWND window)
{
    // The zeroed buffer leaves an empty name if the call fails, so a dead window counts as no
    // toolbar.
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    // A match anywhere in the class name is enough, so both "ToolBar" and "ToolBarWindow32" pass;
    // the case of the letters counts.
    return std::string(name).find("ToolBar") != std::string::npos;
}

// The toolbars under a window, and which of them show.
void ToolBarsUnder(HWND window, std::vector<HWND>& all, std::vector<HWND>& shown)
{
    // Depth first: each child is looked at, then its own children, so a toolbar nested inside a
    // pane is found as well. Results are appended; the caller empties the vectors.
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (IsToolBar(child)) {
            all.push_back(child);
            // IsWindowVisible also asks the parents, so a toolbar inside a hidden pane lands in
            // "all" but not in "shown".
            if (::IsWindowVisible(child)) shown.push_back(child);
        }
        ToolBarsUnder(child, all, shown);
    }
}

struct AutoHideCase {
    const char* name;
    bool outputsLeaves;  // else the inputs pane leaves
};

const AutoHideCase kCases[] = {
    {"the active tab leaves", true},
    {"a tab behind it leaves", false},
};

class PaneAutoHideTest : public MainFrameFixture, public ::testing::WithParamInterface<AutoHideCase> {};

TEST_P(PaneAutoHideTest, APaneAutoHiddenOutOfItsTabGroupLeavesNoToolbarBehind)
{
    const AutoHideCase& c = GetParam();
    MakeFrame();
    Frame().ShowWindow(SW_SHOWNORMAL);
    Frame().UpdateWindow();
    marlevo::testkit::PumpUntilIdle();
    ASSERT_NE(Frame().OutputsPane().DockAsTab(&Frame().InputsPane(), kDockShow, TRUE), nullptr);
    Frame().RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    CKTBaseTabbedBar* group = Frame().InputsPane().GetParentTabbedBar();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(Frame().OutputsPane().GetParentTabbedBar(), group);
    // The handle is kept beside the pointer so that IsWindow can confirm the group still exists
    // before the pointer is used again.
    const HWND groupWindow = group->GetSafeHwnd();

    CKTDockingControlBar& leaving = c.outputsLeaves ? static_cast<CKTDockingControlBar&>(Frame().OutputsPane())
                                                    : static_cast<CKTDockingControlBar&>(Frame().InputsPane());
    CKTDockingControlBar& staying = c.outputsLeaves ? static_cast<CKTDockingControlBar&>(Frame().InputsPane())
                                                    : static_cast<CKTDockingControlBar&>(Frame().OutputsPane());
    // The toolbar's control id goes with the pane, not with its role: 184 in the outputs pane, 165
    // in the inputs pane.
    const HWND leavingBar = ::GetDlgItem(leaving.GetSafeHwnd(), c.outputsLeaves ? 184 : 165);
    const HWND stayingBar = ::GetDlgItem(staying.GetSafeHwnd(), c.outputsLeaves ? 165 : 184);
    ASSERT_TRUE(IsToolBar(leavingBar));
    ASSERT_TRUE(IsToolBar(stayingBar));

    ASSERT_NE(leaving.SetAutoHideMode(TRUE, kBarAlignLeft, nullptr, FALSE), nullptr);
    // Layout and queued messages must be through before the checks, or they would see the group as
    // it was halfway.
    Frame().RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(leaving.IsAutoHideMode());
    EXPECT_EQ(leaving.GetParentTabbedBar(), nullptr) << "it left the group";
    ASSERT_TRUE(::IsWindow(groupWindow));
    EXPECT_EQ(group->GetTabCount(), 1);
    std::vector<HWND> all, shown;
    ToolBarsUnder(groupWindow, all, shown);
    // Comparing whole vectors checks number and identity at once: a leftover bar, a duplicate or
    // the wrong bar fails.
    EXPECT_EQ(all, std::vector<HWND>{stayingBar}) << "no second toolbar stays in the group";
    EXPECT_EQ(shown, std::vector<HWND>{stayingBar}) << "the tab left shows its own toolbar";
    EXPECT_TRUE(staying.IsWindowVisible());

    leaving.SetAutoHideMode(FALSE, kBarAlignLeft, nullptr, FALSE);
    Frame().RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(leaving.IsAutoHideMode());
    EXPECT_EQ(leaving.GetParentTabbedBar(), group) << "back among the tabs";
    // Without clearing, the one bar found earlier would be added to the two found now, giving 3.
    all.clear();
    shown.clear();
    ToolBarsUnder(groupWindow, all, shown);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(shown.size(), 1u) << "one tab shows, with its toolbar";
}

INSTANTIATE_TEST_SUITE_P(Tabs, PaneAutoHideTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AutoHideCase>& info) {
                             // GoogleTest allows no spaces in these names, so the readable texts
                             // of kCases can't serve here.
                             return info.param.outputsLeaves ? std::string("ActiveTab") : std::string("TabBehind");
                         });

}  // namespace
}  // namespace frametest
