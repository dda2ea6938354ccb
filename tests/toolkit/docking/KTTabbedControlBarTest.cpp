// Tabbed panes: panes as tabs with the caption following the active tab,
// closing, floating a tab out, removing and merging, the archive of tab ids
// and the look change that reaches every live tabbed pane.
#include <gtest/gtest.h>

#include "DockingFixture.h"
#include "TabWndFixture.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "platform/testkit/InputScript.h"

namespace dockingtest {
namespace {

// Holds one frame per test as a raw pointer. The base SetUp runs first because MakeFrame relies on
// what it prepares, and the panes made by the helpers are children of that frame.
class TabbedPaneTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 600, 400));
    }
    // A self-deleting tabbed pane in the frame.
    CKTTabbedControlBar* MakeTabbed(UINT id = 500)
    {
        auto* pane = new CKTTabbedControlBar(TRUE);
        EXPECT_TRUE(pane->CreatePane("Tabbed", frame, CRect(0, 0, 300, 200), TRUE, id,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        return pane;
    }
    CKTDockingControlBar* MakePane(UINT id, const char* text)
    {
        CKTDockingControlBar* pane = MakeGroupPane(frame, id, CRect(0, 0, 100, 100));
        pane->SetWindowText(text);
        return pane;
    }
    // Null when the pane's tab window is of another class. The first test asserts on this; the
    // later ones dereference the result directly.
    static CKTTabWnd* TabsOf(CKTBaseTabbedBar* pane) { return dynamic_cast<CKTTabWnd*>(pane->GetTabWnd()); }
    static CString TextOf(CWnd* window)
    {
        CString text;
        window->GetWindowText(text);
        return text;
    }

    TestFrame* frame = nullptr;
};

TEST_F(TabbedPaneTest, PanesBecomeTabsAndTheCaptionFollowsTheActiveTab)
{
    CKTTabbedControlBar* tabbed = MakeTabbed();
    CKTTabWnd* tabs = TabsOf(tabbed);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabbed->IsTabLocationBottom());
    EXPECT_TRUE(tabbed->AddTab(MakePane(601, "Inputs")));
    // The row is measured before and after the second AddTab, so the change from zero to a
    // positive height can be put down to the second tab.
    EXPECT_EQ(tabs->GetTabsHeight(), 0) << "one tab: no tab row";
    EXPECT_TRUE(tabbed->AddTab(MakePane(602, "Outputs")));
    EXPECT_GT(tabs->GetTabsHeight(), 0);
    EXPECT_EQ(tabs->GetTabLabel(0), "Inputs");
    // Adding a tab also reparents the pane: it was made as a child of the frame and is now a child
    // of the tab window.
    EXPECT_EQ(tabbed->GetTab(1)->GetParent(), tabs) << "the pane lives in the tab window";
    EXPECT_EQ(TextOf(tabbed), "Outputs") << "the caption follows the activated tab";
    CRect first;
    // GetTabRect answers in client coordinates of the tab window, while the scripted click takes
    // screen coordinates, hence the conversion. Tab 0 is chosen because adding "Outputs" left tab
    // 1 active, so a click that did nothing would be noticed.
    tabs->GetTabRect(0, first);
    tabs->ClientToScreen(&first);
    marlevo::testkit::RightClickAt(first.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabs->GetActiveTab(), 0) << "a right click activates in tabbed panes";
    EXPECT_EQ(TextOf(tabbed), "Inputs");
    EXPECT_EQ(tabbed->FindPaneByID(602), tabbed->GetTab(1));
    CRect top, bottom;
    // The tabs sit at the bottom, as checked above, so just the bottom rectangle may have an area.
    tabbed->GetTabAreaRects(top, bottom);
    EXPECT_TRUE(top.IsRectEmpty());
    EXPECT_FALSE(bottom.IsRectEmpty());
}

TEST_F(TabbedPaneTest, ClosingHidesTheActiveTabWhileAnotherIsVisible)
{
    CKTTabbedControlBar* tabbed = MakeTabbed();
    tabbed->AddTab(MakePane(601, "Inputs"));
    tabbed->AddTab(MakePane(602, "Outputs"));
    CKTTabWnd* tabs = TabsOf(tabbed);
    frame->vetoClose = TRUE;
    // Hiding asks the frame first. With the veto on, both tabs must still count as visible, so the
    // refusal has to come before any tab is touched.
    tabbed->OnHideCommand();
    EXPECT_EQ(tabs->GetVisibleTabCount(), 2) << "the frame said no";
    frame->vetoClose = FALSE;
    tabbed->OnHideCommand();
    // Tab 1 is the one hidden because it was added last and is therefore active.
    EXPECT_FALSE(tabs->IsTabVisible(1));
    EXPECT_EQ(tabs->GetActiveTab(), 0) << "the other tab takes over";
    EXPECT_TRUE(tabbed->IsWindowVisible());
    tabbed->OnHideCommand();
    EXPECT_FALSE(tabbed->IsWindowVisible()) << "with one visible tab the whole pane closes";
    // The second hide goes to the pane window and leaves the tab's own flag on, so tab 0 still
    // counts as visible inside a hidden pane.
    EXPECT_TRUE(tabs->IsTabVisible(0));
}

// FloatTab takes the pane, its tab index and the detach method. Both refusals, a lone tab and a
// pane whose style lacks floating, must return FALSE and leave the tabs alone.
TEST_F(TabbedPaneTest, ATabThatCannotFloatStaysWhereItWas)
{
    CKTTabbedControlBar* tabbed = MakeTabbed();
    CKTDockingControlBar* inputs = MakePane(601, "Inputs");
    tabbed->AddTab(inputs);
    EXPECT_FALSE(tabbed->FloatTab(inputs, 0, 2)) << "a single tab never floats out";
    CKTDockingControlBar* outputs = MakePane(602, "Outputs");
    tabbed->AddTab(outputs);
    // A bar that cannot float: the tab must not be lost.
    outputs->SetControlBarStyle(kBarCanResize | kBarCanClose);
    // The count, the position and the active tab are all checked, so a tab that was taken out and
    // put back elsewhere, or put back without being activated, would fail too.
    EXPECT_FALSE(tabbed->FloatTab(outputs, 1, 2));
    ASSERT_EQ(tabbed->GetTabCount(), 2);
    EXPECT_EQ(tabbed->GetTab(1), outputs);
    EXPECT_EQ(TabsOf(tabbed)->GetActiveTab(), 1);
}

// RemovePane returns FALSE in two different cases: the window is not a tab, and the last tab was
// removed and the pane destroyed with it. A caller must not read FALSE as "nothing happened".
TEST_F(TabbedPaneTest, RemovingTheLastTabDestroysThePane)
{
    CKTTabbedControlBar* tabbed = MakeTabbed();
    CKTDockingControlBar* inputs = MakePane(601, "Inputs");
    CKTDockingControlBar* outputs = MakePane(602, "Outputs");
    tabbed->AddTab(inputs);
    tabbed->AddTab(outputs);
    // The pane deletes itself with its window, so the handle is kept to ask about the window once
    // the pointer can no longer be used.
    const HWND handle = tabbed->GetSafeHwnd();
    // Whoever takes a pane out gives it a new parent.
    EXPECT_TRUE(tabbed->RemovePane(inputs));
    inputs->SetParent(frame);
    EXPECT_FALSE(tabbed->RemovePane(inputs)) << "no longer a tab";
    EXPECT_TRUE(::IsWindow(handle));
    // From here on tabbed may not be touched; just the saved handle is.
    EXPECT_FALSE(tabbed->RemovePane(outputs)) << "the last tab took the pane with it";
    EXPECT_FALSE(::IsWindow(handle));
}

TEST_F(TabbedPaneTest, AddingATabbedPaneMergesItsTabs)
{
    CKTTabbedControlBar* first = MakeTabbed(500);
    CKTTabbedControlBar* second = MakeTabbed(501);
    first->AddTab(MakePane(601, "Inputs"));
    second->AddTab(MakePane(602, "Outputs"));
    second->AddTab(MakePane(603, "Log"));
    const HWND secondHandle = second->GetSafeHwnd();
    // FALSE here does not mean the tabs were refused: second did not become a tab itself, but its
    // two panes moved over and it was destroyed. One tab plus two makes three, and "Log", which
    // was tab 1 of second, ends up at index 2.
    EXPECT_FALSE(first->AddTab(second));
    EXPECT_FALSE(::IsWindow(secondHandle));
    ASSERT_EQ(first->GetTabCount(), 3);
    EXPECT_EQ(TabsOf(first)->GetTabLabel(2), "Log");
    // Windows destroys child windows with their parent, so the moved panes must hang under the
    // first tab window before the second one goes.
    EXPECT_EQ(first->GetTab(2)->GetParent(), first->GetTabWnd());
}

TEST_F(TabbedPaneTest, TheTabIdsArchiveHoldsOneIdPerTab)
{
    CKTTabbedControlBar* tabbed = MakeTabbed();
    tabbed->AddTab(MakePane(601, "Inputs"));
    tabbed->AddTab(MakePane(602, "Outputs"));
    CMemFile file;
    {
        // The archive buffers what it is given. Its scope ends before the file's length is read,
        // so that the last bytes have been flushed into the file.
        CArchive archive(&file, CArchive::store);
        tabbed->StoreTabIds(archive);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // Low byte first: the count 2 is 02 00, the id 601 is 0x259 and gives 59 02 00 00, and 602 is
    // 0x25A and gives 5A 02 00 00. That makes 10 bytes.
    const std::vector<BYTE> expected = {2, 0, 0x59, 2, 0, 0, 0x5A, 2, 0, 0};
    EXPECT_EQ(bytes, expected) << "a 16-bit count, then 32-bit ids";
}

TEST_F(TabbedPaneTest, ALookChangeReachesEveryLiveTabbedPane)
{
    CKTTabbedControlBar* first = MakeTabbed(500);
    CKTTabbedControlBar* second = MakeTabbed(501);
    CKTTabbedControlBar* gone = MakeTabbed(502);
    gone->DestroyWindow();
    // Three panes were made and one destroyed. The exact count also requires that destroying a
    // window takes its pane off the list, and that no pane of an earlier test is still on it.
    EXPECT_EQ(CKTTabbedControlBar::LivePanes().size(), 2u);
    // Both settings are statics shared by all tabbed panes, so they are saved here and put back at
    // the end. The checks in between are EXPECTs, which do not leave the test early and so cannot
    // skip the restore.
    const int savedStyle = CKTTabbedControlBar::s_tabStyle;
    const BOOL savedColours = CKTTabbedControlBar::s_autoColours;
    CKTTabbedControlBar::s_tabStyle = CKTTabWnd::TabStyleSlantedCompact;
    CKTTabbedControlBar::s_autoColours = TRUE;
    // Assigning the statics tells no pane about them; the look switch makes the live panes read
    // them again.
    CKTVisualManager::SetDefaultManager(nullptr);  // a look switch
    for (CKTTabbedControlBar* pane : {first, second}) {
        EXPECT_EQ(TabsOf(pane)->GetStyle(), CKTTabWnd::TabStyleSlantedCompact);
        EXPECT_TRUE(TabsOf(pane)->IsAutoColor());
    }
    CKTTabbedControlBar::s_tabStyle = savedStyle;
    CKTTabbedControlBar::s_autoColours = savedColours;
}

// A look that leaves the tab area of tabbed panes unfilled.
class UnfilledTabsLook : public CKTVisualManager {
public:
    BOOL GetDockingTabAreaFill() override { return FALSE; }
};

// Whether the tab windows of tabbed panes fill the bands around their
// windows is the look's, at creation and at every look change.
TEST_F(TabbedPaneTest, TheLookDecidesWhetherTheTabAreaIsFilled)
{
    CKTTabbedControlBar* before = MakeTabbed(500);
    EXPECT_TRUE(TabsOf(before)->IsBorderBandFill()) << "the base look fills";
    CKTVisualManager::DestroyCurrent();
    // The pointer is not kept: constructing a look makes it the current one, provided the previous
    // look has been destroyed first, as in the line above.
    new UnfilledTabsLook;
    CKTTabbedControlBar* made = MakeTabbed(501);
    EXPECT_FALSE(TabsOf(made)->IsBorderBandFill()) << "made under the look";
    // This call brings the pane made earlier to the new look. After SetDefaultManager below no
    // such call is needed, because the switch resets the tabs itself.
    CKTTabbedControlBar::ResetAllTabStyles();
    EXPECT_FALSE(TabsOf(before)->IsBorderBandFill()) << "after the look change";
    CKTVisualManager::SetDefaultManager(nullptr);  // back to the base look
    EXPECT_TRUE(TabsOf(made)->IsBorderBandFill());
    EXPECT_TRUE(TabsOf(before)->IsBorderBandFill());
}

TEST_F(TabbedPaneTest, SavedTabStateRestoresOrderVisibilityAndTheActiveTab)
{
    CKTTabbedControlBar* tabbed = MakeTabbed();
    for (auto [id, text] : {std::pair{601u, "Inputs"}, std::pair{602u, "Outputs"}, std::pair{603u, "Log"}}) {
        tabbed->AddTab(MakePane(id, text));
    }
    CKTTabWnd* tabs = TabsOf(tabbed);
    // The saved state differs from a fresh pane in visibility, text colour and active tab, each on
    // a different tab, so a value restored to the wrong tab shows up.
    tabs->ShowTab(1, FALSE);
    tabs->SetTabTextColor(0, RGB(9, 8, 7));
    tabs->ActivateTab(2);
    CMemFile file;
    SaveTabState(tabs, file);
    // The live layout drifts away from the saved one.
    tabs->ShowTab(1, TRUE);
    // Each entry names the old index that moves to that place: {2, 0, 1} turns Inputs, Outputs,
    // Log into Log, Inputs, Outputs. The coloured tab is then at index 1, which is why the next
    // line clears the colour there.
    ASSERT_TRUE(tabs->SetTabsOrder({2, 0, 1}));
    tabs->SetTabTextColor(1, CKTTabInfo::kNoColour);
    tabs->ActivateTab(1);
    LoadTabState(tabs, file);
    EXPECT_EQ(tabs->GetTabLabel(0), "Log") << "loading alone changes no tab";
    // Loading just keeps the saved list; this call applies it to the live tabs.
    tabs->RestoreTabsFromList(TRUE);
    CString order;
    // One string covers order and visibility together: each label is followed by + when shown and
    // - when hidden.
    for (int tab = 0; tab < 3; ++tab) order += tabs->GetTabLabel(tab) + (tabs->IsTabVisible(tab) ? "+" : "-");
    EXPECT_EQ(order, "Inputs+Outputs-Log+");
    EXPECT_EQ(tabs->GetActiveTab(), 2);
    EXPECT_EQ(TextOf(tabbed), "Log");
    EXPECT_EQ(tabs->GetTabTextColor(0), RGB(9, 8, 7));
    EXPECT_TRUE(tabbed->IsWindowVisible());
}

TEST_F(TabbedPaneTest, RestoringWithoutAVisibleTabHidesThePane)
{
    CKTTabbedControlBar* tabbed = MakeTabbed();
    tabbed->AddTab(MakePane(601, "Inputs"));
    tabbed->AddTab(MakePane(602, "Outputs"));
    CKTTabWnd* tabs = TabsOf(tabbed);
    CMemFile file;
    tabs->ShowTab(0, FALSE);
    tabs->ShowTab(1, FALSE);
    SaveTabState(tabs, file);
    // Both tabs are shown again before loading, so the hidden tabs and the hidden pane at the end
    // can come from nothing but the saved state.
    tabs->ShowTab(0, TRUE);
    tabs->ShowTab(1, TRUE);
    LoadTabState(tabs, file);
    tabs->RestoreTabsFromList(FALSE);
    EXPECT_EQ(tabs->GetVisibleTabCount(), 0);
    EXPECT_FALSE(tabbed->IsWindowVisible());
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

// Records the tabs asked to float out.
class RecordingTabbedBar : public CKTTabbedControlBar {
public:
    RecordingTabbedBar() : CKTTabbedControlBar(TRUE) {}
    // The request is noted and then passed on, so the tab really floats out and the tab count can
    // be checked as well.
    BOOL FloatTab(CWnd* window, int tab, int method, BOOL hide) override
    {
        floats.push_back(method);
        return CKTTabbedControlBar::FloatTab(window, tab, method, hide);
    }
    // One detach method per request, noted whether or not the base class then floats the tab.
    std::vector<int> floats;
};

TEST_F(TabbedPaneTest, ADetachableTabDraggedBeyondTheDragDistanceIsFloatedOut)
{
    auto* tabbed = new RecordingTabbedBar;
    ASSERT_TRUE(tabbed->CreatePane("Tabbed", frame, CRect(0, 0, 300, 200), TRUE, 500,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    tabbed->AddTab(MakePane(601, "Inputs"));
    tabbed->AddTab(MakePane(602, "Outputs"), TRUE, TRUE, FALSE);
    CKTTabWnd* tabs = TabsOf(tabbed);
    EXPECT_TRUE(tabs->IsTabDetachable(0));
    EXPECT_FALSE(tabs->IsTabDetachable(1)) << "added as not detachable";
    // Worked out afresh for each use, since tabs can move when the row changes.
    auto screenCentre = [&](int tab) {
        CRect rect;
        tabs->GetTabRect(tab, rect);
        tabs->ClientToScreen(&rect);
        return rect.CenterPoint();
    };
    const CRect area = [&] {
        CRect rect = tabs->GetTabAreaRect();
        tabs->ClientToScreen(&rect);
        return rect;
    }();
    const int dragY = ::GetSystemMetrics(SM_CYDRAG);
    const struct {
        const char* why;
        int tab;
        int below;  // pixels above the tab row the drag ends
        bool floats;
    } cases[] = {
        {"within the drag distance", 0, dragY - 1 - (screenCentre(0).y - area.top), false},
        {"a tab that is not detachable", 1, 40, false},
        {"beyond the drag distance", 0, 40, true},
    };
    // The case that floats must stay last: it takes a tab away, while the others expect two tabs
    // and use the original indices.
    for (const auto& c : cases) {
        tabbed->floats.clear();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        const CPoint from = screenCentre(c.tab);
        // The drag first goes one pixel above the tab area, then to its end, counted upwards from
        // the tab's centre and at least one pixel from it. With a drag distance of 4 and a centre
        // 10 pixels below the area's top, the first case gives 4 - 1 - 10 = -7 and so ends 1 pixel
        // above the centre; the others end 40 above it.
        marlevo::testkit::Drag(from, {CPoint(from.x, area.top - 1), CPoint(from.x, from.y - std::max(c.below, 1))});
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(!tabbed->floats.empty(), c.floats) << c.why;
        for (int method : tabbed->floats) EXPECT_EQ(method, CKTTabWnd::kDetachByDrag) << c.why;
        EXPECT_EQ(tabbed->GetTabCount(), c.floats ? 1 : 2) << c.why;
        if (c.floats) {
            EXPECT_EQ(tabbed->FindPaneByID(601), nullptr) << "the dragged tab floated out";
        }
    }
}

}  // namespace
}  // namespace dockingtest
