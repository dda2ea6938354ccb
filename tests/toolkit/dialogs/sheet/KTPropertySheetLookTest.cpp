// The looks of the sheet: the navigation control each makes (its id, style
// and tab style), stacked tabs, the wizard flag, the back button's id kept
// from theming, and switching from the tree and the themed tabs with a
// refused validation keeping both on the active page.
#include <gtest/gtest.h>

#include <afx.h>

#include <map>
#include <vector>

#include "platform/controls/CommCtrl.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using sheettest::MemoryPage;
using sheettest::ScriptedSheet;

// Creates sheets in different looks and checks which navigation control each makes, then drives
// the tree and the themed tabs to see that control and active page stay in step. The table of
// cases feeds one test, in which a thread hook records the creation styles of child windows
// through a global map. The switching tests run the same steps on either control through Choose
// and Chosen. The remaining tests cover the tab window's page area and the tree's colours under a
// substitute visual manager. Looks and theming are set before pages are added and the window is
// made.
struct LookCase {
    int look;
    BOOL themed;
    UINT controlId;  // 0: no navigation window
    DWORD style;     // window style of the control (tree and list)
    int tabStyle;    // themed tabs' style, -1 for none
    BOOL tabsOnTop;
    BOOL wizard;
};

// A style of 0 or a tab style of -1 switches the matching check off, so only the tree and the list
// have their window style compared, and it must match in full. The first row is the only unthemed
// one.
const std::vector<LookCase> kLookCases = {
    {CKTPropertySheet::LookTabs, FALSE, 0, 0, -1, TRUE, FALSE},
    {CKTPropertySheet::LookTabs, TRUE, CKTPropertySheet::kTabsId, 0, CKTTabWnd::TabStyle3D, TRUE, FALSE},
    {CKTPropertySheet::LookOutlookPane, TRUE, CKTPropertySheet::kOutlookBarId, 0, -1, TRUE, FALSE},
    {CKTPropertySheet::LookTree, TRUE, CKTPropertySheet::kTreeId, 0x50010227, -1, TRUE, FALSE},
    {CKTPropertySheet::LookSlantedTabs, TRUE, CKTPropertySheet::kTabsId, 0, CKTTabWnd::TabStyleSlanted, TRUE, FALSE},
    {CKTPropertySheet::LookList, TRUE, CKTPropertySheet::kListId, 0x50210151, -1, TRUE, FALSE},
    {CKTPropertySheet::LookWizard, TRUE, 0, 0, -1, TRUE, TRUE},
    {CKTPropertySheet::LookWizardBand, TRUE, 0, 0, -1, TRUE, TRUE},
    {CKTPropertySheet::LookStripTabs, TRUE, CKTPropertySheet::kTabsId, 0, CKTTabWnd::TabStyleStrip, TRUE, FALSE},
    {CKTPropertySheet::LookButtonTabs, TRUE, CKTPropertySheet::kTabsId, 0, CKTTabWnd::TabStyleButtons, FALSE, FALSE},
    {CKTPropertySheet::LookDividerTabs, TRUE, CKTPropertySheet::kTabsId, 0, CKTTabWnd::TabStyleDivider, TRUE, FALSE},
};

// The style each child window of the thread was made with, by control id.
std::map<UINT, DWORD>* g_createdStyles = nullptr;

// A hook procedure gets no user data, so the map is reached through the global, and nothing is
// recorded while that is null. The hook sees WM_NCCREATE with the style as passed to the creation
// call, so later changes to the window do not appear.
LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_NCCREATE && g_createdStyles != nullptr) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(sent->lParam);
        // For a child window the menu field carries the control id. If an id is used twice, the
        // later window replaces the earlier entry.
        if ((create->style & WS_CHILD) != 0) (*g_createdStyles)[UINT(reinterpret_cast<UINT_PTR>(create->hMenu))] = DWORD(create->style);
    }
    // Passed on in every case, so that other hooks on the thread still see the message.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(KTPropertySheetLookTest, EachLookMakesItsNavigationControl)
{
    HeadlessDesktop desktop{1024, 768};
    std::map<UINT, DWORD> created;
    // The global points to a local map, so the hook has to be removed and the pointer cleared
    // before the test returns.
    g_createdStyles = &created;
    // The hook covers this thread only, and its procedure lies in this process, so no module
    // handle is needed.
    const HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordCreation, nullptr, ::GetCurrentThreadId());
    for (const LookCase& c : kLookCases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << (c.themed ? " themed" : ""));
        ScriptedSheet sheet("Look");
        MemoryPage first("First"), second("Second");
        sheet.SetLook(c.look, 120);
        if (c.themed) sheet.EnableThemedLook(TRUE);
        sheet.AddSheetPage(&first);
        sheet.AddSheetPage(&second);
        // Stacked tabs remain only for the plain tab look; theming the same look turns them off.
        EXPECT_EQ(sheet.IsStackedTabs() != FALSE, c.look == CKTPropertySheet::LookTabs && !c.themed);
        EXPECT_EQ(sheet.IsWizard() != FALSE, c.wizard != FALSE) << "looks 5 and 6 make a wizard unasked";
        EXPECT_EQ(sheet.Impl().m_lstExcludedIds.Find(ID_WIZBACK) != nullptr, c.look == CKTPropertySheet::LookWizardBand);
        // Emptied just before the window is made, so the styles found afterwards belong to this
        // sheet and not to the previous look.
        created.clear();
        // A failure is noted and the loop goes on. A fatal assertion would leave the test with the
        // hook still installed and the global pointing to a dead map.
        if (!sheettest::MakeModeless(sheet)) {
            ADD_FAILURE() << "the sheet was not made";
            continue;
        }

        const HWND control = c.controlId != 0 ? ::GetDlgItem(sheet.GetSafeHwnd(), int(c.controlId)) : nullptr;
        EXPECT_EQ(control != nullptr, c.controlId != 0);
        // Each look may make only its own control, so the other ids must be absent; for looks with
        // id 0 all four must be.
        for (UINT id : {CKTPropertySheet::kTreeId, CKTPropertySheet::kTabsId, CKTPropertySheet::kListId,
                        CKTPropertySheet::kOutlookBarId}) {
            if (id != c.controlId) {
                EXPECT_EQ(::GetDlgItem(sheet.GetSafeHwnd(), int(id)), nullptr) << id;
            }
        }
        if (control != nullptr && c.style != 0) {
            // If the creation was never recorded, the lookup inserts 0, which cannot equal the
            // nonzero style and so fails the test.
            EXPECT_EQ(created[c.controlId], c.style);
        }
        if (c.tabStyle >= 0) {
            EXPECT_EQ(control, sheet.GetThemedTabs().GetSafeHwnd());
            EXPECT_EQ(sheet.GetThemedTabs().GetStyle(), c.tabStyle);
            EXPECT_EQ(sheet.GetThemedTabs().IsTabsOnTop() != FALSE, c.tabsOnTop != FALSE);
            EXPECT_EQ(sheet.GetThemedTabs().GetTabsNum(), 2);
            EXPECT_FALSE(::IsWindowVisible(sheet.Tabs())) << "the platform's tabs stay, hidden";
        }
        // The wizard looks are left out here; for them only the absence of the four control ids is
        // checked.
        if (c.controlId == 0 && !c.wizard) {
            EXPECT_EQ(sheet.GetNavigationControl(), nullptr);
        }
        sheet.DestroyWindow();
    }
    ::UnhookWindowsHookEx(hook);
    g_createdStyles = nullptr;
}

class SheetNavigationSwitchTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The test parameter is the look, and Choose and Chosen use it again to pick the control
        // they work on.
        sheet.SetLook(GetParam(), 120);
        sheet.EnableThemedLook(TRUE);
        sheet.AddSheetPage(&one);
        sheet.AddSheetPage(&two);
        sheet.AddSheetPage(&three);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
    }
    void TearDown() override { sheet.DestroyWindow(); }
    // A click on the page's entry of the look's control.
    void Choose(int index)
    {
        if (GetParam() == CKTPropertySheet::LookTree) {
            // The tree item is known to the page only once the sheet has built its tree, so this
            // needs the window made in SetUp.
            sheet.GetNavigationTree().SelectItem(pages[index]->GetTreeItem());
        } else {
            sheet.GetThemedTabs().ActivateTab(index);
        }
    }
    // The page the control shows as chosen.
    int Chosen()
    {
        if (GetParam() == CKTPropertySheet::LookTree) {
            const HTREEITEM item = sheet.GetNavigationTree().GetSelectedItem();
            for (int i = 0; i < 3; ++i)
                if (pages[i]->GetTreeItem() == item) return i;
            // No page owns the selected item, or nothing is selected. The value matches no page
            // index, so a comparison with one fails.
            return -1;
        }
        return sheet.GetThemedTabs().GetActiveTab();
    }

    // Declared before the sheet and the pages, so the desktop is there first and goes last.
    HeadlessDesktop desktop{1024, 768};
    ScriptedSheet sheet{"Switch"};
    MemoryPage one{"One"}, two{"Two"}, three{"Three"};
    MemoryPage* pages[3]{&one, &two, &three};
};

TEST_P(SheetNavigationSwitchTest, TheControlSwitchesPagesAndARefusalKeepsItOnTheActivePage)
{
    Choose(2);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(Chosen(), 2);
    EXPECT_TRUE(three.IsWindowVisible());
    three.refuseToLeave = TRUE;
    // The control is asked for page 0 while page 2 refuses to leave. Both the active index and the
    // control's own selection must then read 2, so a control left on the refused entry fails the
    // test.
    Choose(0);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(Chosen(), 2);
    three.refuseToLeave = FALSE;
    // Page 1 is chosen this time, which shows that the control still switches after a refusal.
    Choose(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(Chosen(), 1);
}

TEST(KTPropertySheetTabsTest, TheTabWindowKnowsItLiesOnASheetAndLeavesThePagesToIt)
{
    HeadlessDesktop desktop{1024, 768};
    ScriptedSheet sheet("Tabs");
    MemoryPage one("One"), two("Two");
    sheet.SetLook(CKTPropertySheet::LookSlantedTabs, 120);
    sheet.EnableThemedLook(TRUE);
    sheet.AddSheetPage(&one);
    sheet.AddSheetPage(&two);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    CKTPropSheetTab& tabs = sheet.GetThemedTabs();
    EXPECT_TRUE(tabs.IsButtonFaceColors()) << "the looks paint it in the dialog's colours";
    EXPECT_FALSE(tabs.IsSizingTabWindows());
    EXPECT_EQ(tabs.ButtonsAreaExtent(), 0) << "the scroll buttons fit in the tab row";
    // The tab window's own layout leaves the page where the sheet put it.
    one.SetWindowPos(nullptr, 3, 4, 50, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect placed = sheettest::RectIn(sheet.GetSafeHwnd(), one.GetSafeHwnd());
    tabs.RecalcTabLayout();
    EXPECT_EQ(sheettest::RectIn(sheet.GetSafeHwnd(), one.GetSafeHwnd()), placed);
    // A page the program activates goes into the tab window's page area.
    ASSERT_TRUE(sheet.SetActivePage(1));
    CRect area = tabs.GetWindowsAreaRect();
    // The page area comes in the tab window's coordinates and is mapped to the sheet's, in which
    // the page rectangle is measured.
    tabs.MapWindowPoints(&sheet, &area);
    EXPECT_EQ(sheettest::RectIn(sheet.GetSafeHwnd(), two.GetSafeHwnd()), area);
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    sheet.DestroyWindow();
}

// A look that colours trees: the sheet's tree navigation takes its colours.
class NavigationTreeLook : public CKTVisualManager {
public:
    static constexpr COLORREF kBack = RGB(0xF0, 0xE8, 0xD0);
    static constexpr COLORREF kSelectedBack = RGB(0xA0, 0x20, 0x30);
    // Only the selected state decides the colour; the window and the other two flags are ignored.
    COLORREF GetTreeItemBackgroundColor(CWnd*, BOOL selected, BOOL, BOOL) override
    {
        return selected ? kSelectedBack : kBack;
    }
    COLORREF GetTreeItemTextColor(CWnd*, BOOL selected, BOOL, BOOL) override
    {
        return selected ? RGB(255, 255, 255) : RGB(0, 0, 0x50);
    }
};

TEST(KTPropertySheetTreeTest, TheNavigationTreeIsThemedWithTheSheet)
{
    HeadlessDesktop desktop{1024, 768};
    // The current manager is removed first. The new one is not kept in a variable: the colours
    // expected below show that constructing it is enough to make it the current one.
    CKTVisualManager::DestroyCurrent();
    new NavigationTreeLook;
    for (const BOOL themed : {TRUE, FALSE}) {
        SCOPED_TRACE(themed);
        ScriptedSheet sheet("Tree");
        MemoryPage one("One"), two("Two");
        sheet.SetLook(CKTPropertySheet::LookTree, 120);
        sheet.EnableThemedLook(themed);
        sheet.AddSheetPage(&one);
        sheet.AddSheetPage(&two);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        // Lets pending painting finish, since a pixel is read from the screen further down.
        marlevo::testkit::PumpUntilIdle();
        CKTTreeCtrl& tree = sheet.GetNavigationTree();
        ASSERT_EQ(sheet.GetNavigationControl(), &tree);
        EXPECT_EQ(tree.m_bVisualManagerStyle, themed);
        const COLORREF back = COLORREF(tree.SendMessage(TVM_GETBKCOLOR));
        // A tree without a background colour of its own answers -1, which means it uses the
        // system's window colour.
        EXPECT_EQ(back, themed ? NavigationTreeLook::kBack : COLORREF(-1));
        // Below the last item the tree shows its background.
        CRect client;
        tree.GetClientRect(client);
        // Two items at the top leave the lower part of the tree empty, so a point three pixels
        // above the bottom edge lies on bare background. It is converted to screen coordinates for
        // reading the pixel.
        CPoint probe(client.CenterPoint().x, client.bottom - 3);
        tree.ClientToScreen(&probe);
        const COLORREF pixel = HeadlessDesktop::Pixel(probe.x, probe.y);
        if (themed) {
            EXPECT_EQ(pixel, NavigationTreeLook::kBack);
        }
        else EXPECT_NE(pixel, NavigationTreeLook::kBack);
        // No item carries an image.
        TVITEMA item{};
        item.mask = TVIF_IMAGE | TVIF_HANDLE;
        item.hItem = one.GetTreeItem();
        tree.SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        // The index was zeroed beforehand, so an untouched 0 counts as no image only if the tree
        // has no image list; with a list the index has to be negative.
        EXPECT_TRUE(item.iImage < 0 || tree.GetImageList(TVSIL_NORMAL) == nullptr);
        sheet.DestroyWindow();
    }
    // Removes the test's manager so that its colours do not carry over into later tests.
    CKTVisualManager::DestroyCurrent();
}

// The casts give both looks the fixture's parameter type, int. Every switching test runs once for
// each control.
INSTANTIATE_TEST_SUITE_P(TreeAndTabs, SheetNavigationSwitchTest,
                         ::testing::Values(int(CKTPropertySheet::LookTree), int(CKTPropertySheet::LookSlantedTabs)));

}  // namespace
