// Docking a pane onto another as a tab: a tabbed pane takes the target's
// place (or the target's tabbed pane takes the pane), a refused tab changes
// nothing, a drag over a caption docks as a tab, and a tabbed pane left with
// one tab gives its place back to that tab's pane.
#include <gtest/gtest.h>

#include <algorithm>

#include "FloatingFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/docking/KTOutlookBarDockingPane.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "platform/testkit/MenuItems.h"

namespace dockingtest {
namespace {

// Refuses to be tabbed and otherwise behaves as Pane, so a refusal in a test can be put down to
// CanBeTabbed alone. ARefusedTabChangesNothing uses it on both sides, as the target and as the
// pane being docked.
class Untabbable : public Pane {
public:
    BOOL CanBeTabbed() const override { return FALSE; }
};

class DockAsTabTest : public FloatingTest {
protected:
    // Searches by pointer the panes listed by the container manager behind the slider. Both the
    // slider and its manager must exist, as neither is tested for null. A tabbed pane can be
    // looked up like a single pane, which is how the tests tell who holds a slot.
    static BOOL InGroup(CKTSlider* slider, const CKTDockingControlBar* pane)
    {
        const auto& panes = slider->GetContainerManager()->Panes();
        return std::find(panes.begin(), panes.end(), pane) != panes.end();
    }
    static CString TextOf(CWnd* window)
    {
        CString text;
        window->GetWindowText(text);
        return text;
    }
};

TEST_F(DockAsTabTest, ATabbedPaneTakesTheTargetsPlaceWithTheTargetFirst)
{
    Pane* target = MakePane("Inputs", 430, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 431, CSize(150, 120), kBarAlignRight);
    CKTSlider* group = target->GetDefaultSlider();
    // The handle is kept instead of the slider pointer because the slider is expected to be
    // destroyed by the docking; a handle can still be given to IsWindow afterwards.
    const HWND paneGroup = pane->GetDefaultSlider()->GetSafeHwnd();
    // Read before docking, because as a tab the target no longer has this rectangle; the tabbed
    // pane is compared with it at the end.
    const CRect place = WindowRect(target);
    CKTBaseTabbedBar* tabbed = nullptr;
    // On success DockAsTab returns the docked pane itself and hands out the tabbed pane through
    // the last argument; on refusal it returns null.
    EXPECT_EQ(pane->DockAsTab(target, kDockMouse, TRUE, &tabbed), pane);
    ASSERT_NE(tabbed, nullptr);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabbed->GetTabCount(), 2);
    EXPECT_EQ(tabbed->GetTab(0), target) << "the target is the first tab";
    EXPECT_EQ(tabbed->GetTab(1), pane);
    // The third argument of DockAsTab was TRUE, so the newcomer at index 1 is active. With FALSE
    // the active tab stays as it was, as the next test but one shows.
    EXPECT_EQ(tabbed->GetTabWnd()->GetActiveTab(), 1);
    EXPECT_EQ(TextOf(tabbed), "Outputs") << "the caption follows the active tab";
    EXPECT_EQ(target->GetParentTabbedPane(), tabbed);
    EXPECT_EQ(target->GetCaptionHeight(), 0);
    EXPECT_EQ(pane->GetCaptionHeight(), 0);
    EXPECT_TRUE(InGroup(group, tabbed)) << "the tabbed pane holds the target's slot";
    EXPECT_FALSE(InGroup(group, target));
    EXPECT_FALSE(::IsWindow(paneGroup)) << "the pane's emptied group went with its slider";
    EXPECT_EQ(tabbed->GetDefaultSlider(), group);
    EXPECT_EQ(target->GetDefaultSlider(), nullptr);
    // Only the left edge and the height are held to the old place; the width is left open.
    EXPECT_EQ(WindowRect(tabbed).left, place.left);
    EXPECT_EQ(WindowRect(tabbed).Height(), place.Height());
}

// A pane renamed while it is a tab shows its new name on its tab.
TEST_F(DockAsTabTest, ARenamedTabPaneShowsItsNewNameOnItsTab)
{
    Pane* target = MakePane("Inputs", 430, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 431, CSize(150, 120), kBarAlignRight);
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(pane->DockAsTab(target, kDockMouse, TRUE, &tabbed), pane);
    ASSERT_NE(tabbed, nullptr);
    // The target is tab 0 and not the active one, since docking activated tab 1, so this also
    // covers the renaming of a tab in the background.
    target->SetWindowText("Signals");
    CString label;
    ASSERT_TRUE(tabbed->GetTabWnd()->GetTabLabel(0, label));
    EXPECT_EQ(label, "Signals");
    // The same string is filled again, so the call has to be asserted: a failed read could leave
    // the label of tab 0 in it.
    ASSERT_TRUE(tabbed->GetTabWnd()->GetTabLabel(1, label));
    EXPECT_EQ(label, "Outputs") << "the other tab keeps its name";
}

TEST_F(DockAsTabTest, APaneDockedOntoATabJoinsThatTabbedPane)
{
    Pane* target = MakePane("Inputs", 432, CSize(200, 300), kBarAlignLeft);
    Pane* second = MakePane("Outputs", 433, CSize(150, 120), kBarAlignRight);
    Pane* third = MakePane("Alarms", 434, CSize(150, 120), kBarAlignBottom);
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(second->DockAsTab(target, kDockMouse, TRUE, &tabbed), second);
    // The list of live tabbed panes is reached through the class and not through a frame, so the
    // test compares it with an earlier count and assumes no absolute number.
    const size_t live = CKTTabbedControlBar::LivePanes().size();
    CKTBaseTabbedBar* joined = nullptr;
    EXPECT_EQ(third->DockAsTab(target, kDockMouse, FALSE, &joined), third) << "onto a pane inside tabs";
    EXPECT_EQ(joined, tabbed);
    EXPECT_EQ(CKTTabbedControlBar::LivePanes().size(), live) << "no new tabbed pane";
    EXPECT_EQ(tabbed->GetTabCount(), 3);
    EXPECT_EQ(tabbed->GetTabWnd()->GetActiveTab(), 1) << "added without activation";
    // The 2 is the tab index of the third pane: the target is 0, the second pane 1, and the third
    // was appended after them.
    ASSERT_TRUE(tabbed->FloatTab(third, 2, kDockMouse));
    ASSERT_NE(third->GetParentMiniFrame(), nullptr);
    // The pane floats in a frame of its own now, and it is this frame that sends it back. The
    // recent position has to name the tabbed pane, not just a side of the main frame.
    third->GetParentMiniFrame()->DockToRecentPos();
    EXPECT_EQ(third->GetParentTabbedPane(), tabbed) << "back into the tabbed pane it left";
    // Docking onto a fellow tab is refused with null, and the count below shows that the pane is
    // neither added twice nor dropped.
    ASSERT_EQ(third->DockAsTab(second, kDockMouse, TRUE), nullptr) << "already in that tabbed pane";
    EXPECT_EQ(tabbed->GetTabCount(), 3);
}

TEST_F(DockAsTabTest, OntoAFloatingPaneTheTabbedPaneTakesItsFrame)
{
    Pane* target = MakePane("Inputs", 445, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 446, CSize(150, 120), kBarAlignRight);
    // Floated first, so the target has a mini frame and no docked slot for the tabbed pane to take
    // over.
    ASSERT_TRUE(target->FloatBar(CRect(300, 100, 500, 260), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = target->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(pane->DockAsTab(target, kDockMouse, TRUE, &tabbed), pane);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(::IsWindow(mini->GetSafeHwnd())) << "the frame stays for the tabbed pane";
    // The link is checked from both ends: the frame names the tabbed pane as its bar, and the
    // tabbed pane names the frame as its parent.
    EXPECT_EQ(mini->GetControlBar(), tabbed);
    EXPECT_EQ(tabbed->GetParentMiniFrame(), mini);
    EXPECT_TRUE(tabbed->IsFloating());
    EXPECT_EQ(tabbed->GetTab(0), target);
    EXPECT_EQ(tabbed->GetTab(1), pane);
}

TEST_F(DockAsTabTest, ARefusedTabChangesNothing)
{
    Pane* target = MakePane("Inputs", 435, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 436, CSize(150, 120), kBarAlignRight);
    CKTSlider* group = pane->GetDefaultSlider();
    const size_t live = CKTTabbedControlBar::LivePanes().size();
    // Starts as a non-null marker that is never dereferenced, so the null found below must have
    // been written by the refused call itself.
    CKTBaseTabbedBar* tabbed = reinterpret_cast<CKTBaseTabbedBar*>(1);
    EXPECT_EQ(pane->DockAsTab(pane, kDockMouse, TRUE, &tabbed), nullptr) << "onto itself";
    EXPECT_EQ(tabbed, nullptr);
    EXPECT_EQ(pane->DockAsTab(nullptr, kDockMouse, TRUE), nullptr);
    auto* fixed = new Untabbable;
    DockCaptionedPane(fixed, frame, "Fixed", 437, CSize(120, 120), kBarAlignBottom, 0x0F);
    EXPECT_EQ(pane->DockAsTab(fixed, kDockMouse, TRUE), nullptr) << "the target cannot be tabbed";
    EXPECT_EQ(fixed->DockAsTab(target, kDockMouse, TRUE), nullptr) << "the pane cannot be tabbed";
    EXPECT_EQ(target->GetParentTabbedPane(), nullptr);
    // An unchanged count shows that no refused attempt left a tabbed pane behind, not even an
    // empty one.
    EXPECT_EQ(CKTTabbedControlBar::LivePanes().size(), live);
    EXPECT_EQ(pane->GetDefaultSlider(), group);
    EXPECT_TRUE(InGroup(group, pane));
    // A pane inside tabs has a caption height of 0, so a positive height shows that the pane was
    // not half converted.
    EXPECT_GT(pane->GetCaptionHeight(), 0);
}

TEST_F(DockAsTabTest, AFloatingPaneDraggedOverACaptionDocksAsATab)
{
    // The docking mode is a static setting of the manager class, so it is chosen before the drag
    // for the whole gesture to run under it.
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    Pane* target = MakePane("Inputs", 441, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 442, CSize(150, 120), kBarAlignRight);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 450, 220), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    // The drag moves the floating frame until the cursor is over the target's caption. The button
    // stays down until Release, so the wait in between is spent hovering there.
    DragFrameTo(mini, CaptionPoint(target, target->GetCaptionHeight(), 0));
    Wait(250);
    Release();
    // The mouse does the docking here, so no call hands out the tabbed pane; it is read from the
    // target, and the dragged pane must name the same one.
    CKTBaseTabbedBar* tabbed = target->GetParentTabbedPane();
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(pane->GetParentTabbedPane(), tabbed);
    EXPECT_EQ(pane->GetParentMiniFrame(), nullptr);
    EXPECT_TRUE(pane->IsDocked());
}

TEST_F(DockAsTabTest, DetachingTheLastButOneTabDissolvesTheTabbedPaneInPlace)
{
    Pane* target = MakePane("Inputs", 439, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 440, CSize(150, 120), kBarAlignRight);
    CKTSlider* group = target->GetDefaultSlider();
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(pane->DockAsTab(target, kDockMouse, TRUE, &tabbed), pane);
    marlevo::testkit::PumpUntilIdle();
    // Place and handle are taken while the tabbed pane is alive. Once a tab is detached its object
    // may be gone, so the later checks use these copies and not the pointer.
    const CRect place = WindowRect(tabbed);
    const HWND tabbedWindow = tabbed->GetSafeHwnd();
    auto* tabs = dynamic_cast<CKTTabWnd*>(tabbed->GetTabWnd());
    ASSERT_NE(tabs, nullptr);
    // Detaches tab 1, the docked pane, which leaves one tab; that is the point at which a tabbed
    // pane dissolves.
    ASSERT_TRUE(tabs->DetachTab(CKTTabWnd::kDetachByDoubleClick, 1, FALSE));
    EXPECT_NE(pane->GetParentMiniFrame(), nullptr) << "the detached tab floats";
    EXPECT_EQ(target->GetParent(), frame) << "the last tab's pane is back in the frame";
    EXPECT_EQ(target->GetParentTabbedPane(), nullptr);
    EXPECT_EQ(target->GetDefaultSlider(), group);
    EXPECT_TRUE(InGroup(group, target));
    EXPECT_GT(target->GetCaptionHeight(), 0);
    EXPECT_TRUE(target->IsWindowVisible());
    // Checked before messages are pumped: the target has to be back with the exact rectangle of
    // the tabbed pane when DetachTab returns. Only the end of the emptied window is allowed to
    // wait for the pump.
    EXPECT_EQ(WindowRect(target), place);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(tabbedWindow)) << "the emptied tabbed pane goes";
    // Docked back, it is a tab beside the pane it left again.
    pane->GetParentMiniFrame()->DockToRecentPos();
    marlevo::testkit::PumpUntilIdle();
    CKTBaseTabbedBar* again = pane->GetParentTabbedPane();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(target->GetParentTabbedPane(), again);
    // The tabbed pane formed by docking back takes the slot in the same group, so the group
    // outlives both changes.
    EXPECT_TRUE(InGroup(group, again));
}

TEST_F(DockAsTabTest, APaneIsDetachedOnlyFromTheTabbedPaneThatHoldsIt)
{
    Pane* target = MakePane("Inputs", 439, CSize(200, 300), kBarAlignLeft);
    Pane* second = MakePane("Outputs", 440, CSize(150, 120), kBarAlignRight);
    Pane* third = MakePane("Log", 441, CSize(150, 120), kBarAlignRight);
    Pane* stranger = MakePane("Alarms", 442, CSize(150, 120), kBarAlignBottom);
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(second->DockAsTab(target, kDockMouse, TRUE, &tabbed), second);
    // The target is already a tab, so the third pane joins the existing tabbed pane and the order
    // becomes target, second, third.
    ASSERT_EQ(third->DockAsTab(target, kDockMouse, TRUE, &tabbed), third);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(tabbed->GetTabCount(), 3);
    // The stranger is docked in the same frame but is no tab of this pane. The call must fail
    // without floating it, which the check that it is still docked confirms.
    EXPECT_FALSE(tabbed->DetachPane(stranger, CKTTabWnd::kDetachByDoubleClick)) << "not a tab here";
    EXPECT_FALSE(tabbed->DetachPane(nullptr, CKTTabWnd::kDetachByDoubleClick));
    EXPECT_EQ(tabbed->GetTabCount(), 3);
    EXPECT_TRUE(stranger->IsDocked());

    // Detaching goes by pane here and not by index. Three tabs become two, so the tabbed pane
    // stays and keeps the other two, unlike the test above where two become one.
    ASSERT_TRUE(tabbed->DetachPane(second, CKTTabWnd::kDetachByDoubleClick));
    EXPECT_NE(second->GetParentMiniFrame(), nullptr) << "the detached pane floats";
    EXPECT_EQ(second->GetParentTabbedPane(), nullptr);
    EXPECT_EQ(tabbed->GetTabCount(), 2);
    EXPECT_EQ(target->GetParentTabbedPane(), tabbed);
    EXPECT_EQ(third->GetParentTabbedPane(), tabbed);
}

TEST_F(DockAsTabTest, ATabDraggedOutOfADockedTabbedPaneFloatsAndTheOtherTakesThePlace)
{
    Pane* target = MakePane("Inputs", 443, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 444, CSize(150, 120), kBarAlignRight);
    CKTSlider* group = target->GetDefaultSlider();
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(pane->DockAsTab(target, kDockMouse, TRUE, &tabbed), pane);
    marlevo::testkit::PumpUntilIdle();
    auto* tabs = dynamic_cast<CKTTabWnd*>(tabbed->GetTabWnd());
    ASSERT_NE(tabs, nullptr);
    CRect tab;
    tabs->GetTabRect(1, tab);
    // GetTabRect answers in client coordinates of the tab window, while the injected mouse works
    // in screen coordinates.
    tabs->ClientToScreen(&tab);
    const CPoint from = tab.CenterPoint();
    Wait(1000);
    // The path is relative to the middle of the tab. From (400, 500) it would go to (400, 440) and
    // end at (600, 380).
    marlevo::testkit::Drag(from, {CPoint(from.x, from.y - 60), CPoint(from.x + 200, from.y - 120)});
    marlevo::testkit::PumpUntilIdle();
    ASSERT_NE(pane->GetParentMiniFrame(), nullptr) << "the dragged tab floats";
    // The new frame holds the pane itself, not a tabbed pane with a single tab.
    EXPECT_EQ(pane->GetParentMiniFrame()->GetControlBar(), pane);
    EXPECT_EQ(target->GetParentTabbedPane(), nullptr) << "the tabbed pane dissolved";
    EXPECT_EQ(target->GetDefaultSlider(), group);
    EXPECT_TRUE(InGroup(group, target));
    EXPECT_EQ(::GetCapture(), nullptr) << "no drag left running";
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

// The tabbed style a pane is made with chooses the class of the tabbed pane
// that forms when another pane docks onto it.
TEST_F(DockAsTabTest, TheTargetsTabbedStyleChoosesTheClassOfTheTabbedPane)
{
    // Each style is paired with the class it must form. A style of 0 gives the same class as the
    // plain style, so only the Outlook style changes the result.
    const struct {
        DWORD tabbedStyle;
        CRuntimeClass* formed;
    } cases[] = {
        {CKTDockingControlBar::kOutlookTabbedStyle, RUNTIME_CLASS(CKTOutlookBar)},
        {CKTDockingControlBar::kPlainTabbedStyle, RUNTIME_CLASS(CKTTabbedControlBar)},
        {0, RUNTIME_CLASS(CKTTabbedControlBar)},
    };
    // Each round uses two ids, 440 and 441 in the first, so no id is used twice even though the
    // rounds share one frame.
    UINT id = 440;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tabbedStyle);
        auto* target = new Pane;
        // The target is created by hand because MakePane takes no tabbed style. The guest comes
        // from MakePane, so only the target's style varies between the rounds.
        ASSERT_TRUE(target->CreatePaneSized("Target", frame, CSize(200, 300), TRUE, id++,
                                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignLeft,
                                            c.tabbedStyle, 0x0F));
        target->EnableDocking(0xF000);
        ASSERT_TRUE(target->DockAtFrameSide(kBarAlignLeft));
        Pane* pane = MakePane("Guest", id++, CSize(150, 120), kBarAlignRight);
        CKTBaseTabbedBar* tabbed = nullptr;
        ASSERT_EQ(pane->DockAsTab(target, kDockMouse, TRUE, &tabbed), pane);
        ASSERT_NE(tabbed, nullptr);
        // The runtime classes are compared for identity, so a class derived from the expected one
        // would not pass.
        EXPECT_EQ(tabbed->GetRuntimeClass(), c.formed);
        EXPECT_TRUE(tabbed->IsAutoDestroy());
        EXPECT_EQ(tabbed->GetTabCount(), 2);
        EXPECT_EQ(tabbed->GetTab(0), target);
        // The formed pane is removed and the queue emptied, so the next round docks into a frame
        // without it.
        tabbed->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
    // The page is never created as a window; it answers for the class from the object alone.
    CKTOutlookBarDockingPane page;
    EXPECT_EQ(page.GetTabbedPaneClass(), RUNTIME_CLASS(CKTOutlookBar)) << "panes docked onto an Outlook page";
}

// Panes gathered in an Outlook bar are listed as the bar, once.
TEST_F(DockAsTabTest, TheBarsMenuListsAFormedOutlookBarOnceAsItself)
{
    auto* target = new Pane;
    ASSERT_TRUE(target->CreatePaneSized("Shortcuts", frame, CSize(200, 300), TRUE, 450,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignLeft,
                                        CKTDockingControlBar::kOutlookTabbedStyle, 0x0F));
    target->EnableDocking(0xF000);
    ASSERT_TRUE(target->DockAtFrameSide(kBarAlignLeft));
    Pane* pane = MakePane("Folders", 451, CSize(150, 120), kBarAlignRight);
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(pane->DockAsTab(target, kDockMouse, TRUE, &tabbed), pane);
    ASSERT_TRUE(tabbed->IsKindOf(RUNTIME_CLASS(CKTOutlookBar)));
    marlevo::testkit::PumpUntilIdle();

    HMENU menu = CreatePopupMenu();
    frame->dockManager.BuildBarsMenu(menu, FALSE);
    const std::vector<marlevo::testkit::MenuItem> items = marlevo::testkit::MenuItemsOf(menu);
    // The entries have been copied out, so the menu can go before the assertions, and one that
    // ends the test early does not leak it.
    DestroyMenu(menu);
    // The test chose the ids 450 and 451 for the panes but not that of the formed bar, so this one
    // has to be read from it.
    const UINT barId = UINT(tabbed->GetDlgCtrlID());
    int asBar = 0, asTabs = 0;
    // Entries are counted and not just searched for, so a bar listed twice fails as well as one
    // that is absent.
    for (const auto& item : items) {
        asBar += item.id == barId ? 1 : 0;
        asTabs += item.id == 450 || item.id == 451 ? 1 : 0;
    }
    EXPECT_EQ(asTabs, 0) << "its pages are not listed one by one";
    EXPECT_EQ(asBar, 1) << "listed as itself, once";
    CString caption;
    tabbed->GetWindowText(caption);
    // Must hold before items[0] is read. It also rules out further entries that neither counter
    // would notice.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, std::string(caption)) << "under the bar's caption";
}

}  // namespace
}  // namespace dockingtest
