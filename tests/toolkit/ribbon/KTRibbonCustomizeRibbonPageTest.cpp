// The "Customize Ribbon" page in the ribbon customisation sheet, opened
// modally over the application's ribbon (two main tabs, a context of two
// tabs, a user tab) and driven step by step: the combos, the button states
// by the selected row, adding, removing (the removed element never named
// again), new tabs and groups, moves, reset, and what OK and Cancel leave on
// the live bar and its data.
#include <gtest/gtest.h>

#include <afx.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/MessageBoxAnswerer.h"
#include "tests/toolkit/ribbon/CustomizeRibbonFixture.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRenameDlg.h"
#include "toolkit/ribbon/customize/KTRibbonCustomCategory.h"
#include "toolkit/ribbon/customize/KTRibbonCustomPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"
#include "toolkit/ribbon/customize/KTRibbonCustomize.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeQATPage.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeRibbonPage.h"
#include "toolkit/ribbon/customize/KTRibbonItemDlg.h"
#include "toolkit/ribbon/customize/KTRibbonTreeCtrl.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace customize_ribbon_page_test {
namespace {

namespace rf = ribbon_fixture;
namespace tk = marlevo::testkit;
using Page = CKTRibbonCustomizeRibbonPage;
using Strings = std::vector<std::string>;

constexpr MessageBoxAnswer kYes{IDYES, 0};
constexpr MessageBoxAnswer kOk{IDOK, 0};

// Reads the entries in the order shown, so a comparison checks the order as well as the texts.
Strings ComboItems(CKTComboBox& combo)
{
    Strings items;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        items.emplace_back(text.GetString());
    }
    return items;
}

// Lists the groups the category holds, including those hidden in the customisation data, which
// have no row in the tree. Each name ends in a semicolon: View gives "Show;Extras;" although
// Extras is hidden, and a category without groups gives an empty string.
std::string PanelNames(const CKTRibbonCategory* category)
{
    std::string names;
    for (int i = 0; i < category->GetPanelCount(); ++i) names += std::string(category->GetPanel(i)->GetName()) + ";";
    return names;
}

using DialogStep = std::function<void(HWND dialog)>;

// The sheet owns the dialogs its pages open (rename, item): each time one
// of them waits for input, the next queued step runs on it.
class DrivenSheet : public CKTRibbonCustomize {
public:
    // The queue is held by reference and belongs to the caller, so a test can add steps while the
    // sheet is already open.
    DrivenSheet(CWnd* parent, CKTRibbonBar* bar, BOOL startOnToolbarPage, std::deque<DialogStep>& steps)
        : CKTRibbonCustomize(parent, bar, startOnToolbarPage), m_steps(steps)
    {
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Windows sends WM_ENTERIDLE to a modal dialog's owner when the dialog has no messages
        // left to handle. The handle in lParam is that dialog, by then up and ready for input.
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !m_steps.empty()) {
            // The step leaves the queue before it runs. It may lead to further idle messages, and
            // those must find the next step and not this one again.
            DialogStep step = std::move(m_steps.front());
            m_steps.pop_front();
            step(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        return CKTRibbonCustomize::WindowProc(message, wParam, lParam);
    }

private:
    std::deque<DialogStep>& m_steps;
};

// The rename dialog's step: the name typed, then OK (or Cancel).
DialogStep TypeName(const char* name, UINT button = IDOK)
{
    // The step runs later, so it keeps copies of its arguments. For the name only the pointer is
    // copied, so the text has to live until the dialog opens; the callers pass string literals.
    return [name, button](HWND dialog) {
        char caption[64] = {};
        ::GetWindowTextA(dialog, caption, sizeof caption);
        // Tells the plain rename dialog from the item dialog, which a command gets when there are
        // images to choose from.
        EXPECT_STREQ(caption, "Rename");
        ::SetDlgItemTextA(dialog, CKTRenameDlg::kNameEdit, name);
        ::SendMessageA(dialog, WM_COMMAND, button, 0);
    };
}

// Fixture that opens the sheet over a ribbon with a user tab. Run blocks until the sheet closes,
// so everything a test does to the page happens inside its step, and what follows Run sees the
// result of OK or Cancel.
class KTRibbonCustomizeRibbonPageTest : public testing::Test {
protected:
    explicit KTRibbonCustomizeRibbonPageTest(BOOL contexts = TRUE) : ribbon(contexts, TRUE)
    {
        // Persistence is switched on before the bar's data is used. The copy then gives the sheet
        // the fixture's customisations to start from.
        ribbon.Bar()->EnableCustomizationPersistence(TRUE);
        ribbon.Bar()->GetCustomizationData()->CopyFrom(ribbon.data);
    }
    // The sheet run modally; the step gets the page (the start page unless on the toolbar page).
    void Run(const std::function<void(CKTRibbonCustomize&, Page&)>& step, BOOL startOnToolbarPage = FALSE)
    {
        DrivenSheet sheet(ribbon.host.frame, ribbon.Bar(), startOnToolbarPage, ownedDialogSteps);
        ASSERT_NE(sheet.GetRibbonPage(), nullptr);
        bool ran = false;
        // The step has to press OK or Cancel itself, since Run does nothing to close the sheet.
        // The flag shows that the sheet really opened.
        ribbon.host.frame->dialogSteps = {[&](HWND) {
            step(sheet, *sheet.GetRibbonPage());
            ran = true;
        }};
        sheet.DoModal();
        EXPECT_TRUE(ran);
        // A step left over means that a dialog the test expected never opened.
        EXPECT_TRUE(ownedDialogSteps.empty()) << "every dialog the page was to open opened";
    }
    // Selects an object's row through the page and not through the tree alone, so the page tracks
    // the selection and updates its buttons.
    static void Select(Page& page, CKTRibbonTreeCtrl* tree, const CObject* object)
    {
        // An object without a row in the current view, such as a tab the chosen view leaves out,
        // makes the tree fill again with all tabs. Row pointers taken before that must not be used
        // afterwards.
        if (tree->FindObjectRow(object) == nullptr) {
            // Open the row's ancestors first.
            tree->FillFromRibbon(CKTRibbonTreeCtrl::kAllTabs, "Main Tabs");
        }
        ASSERT_TRUE(page.SelectInTree(tree, object));
    }
    // Gives the object behind the current row, so tests compare identity and not labels.
    static CObject* Current(CKTRibbonTreeCtrl* tree) { return CKTRibbonTreeCtrl::GetRowObject(tree->GetCurSel()); }

    // Declared before the queue, and alive for the whole test, so pointers such as view and show
    // can be checked after the sheet has closed.
    rf::CustomizeRibbonHost ribbon;
    // Steps for the dialogs the pages open over the sheet, in order.
    std::deque<DialogStep> ownedDialogSteps;
};

// Records the tree's menu (text and greyed state of each item) and answers with one command.
class RecordedMenu : public CKTContextMenuManager {
public:
    explicit RecordedMenu(UINT choice) : m_choice(choice) {}
    // The items are read during the call, while the menu handle is certain to be valid. The stored
    // choice is returned whatever its state in the menu.
    UINT TrackPopupMenu(HMENU menu, int x, int y, CWnd*, BOOL) override
    {
        at = CPoint(x, y);
        // Only the latest menu is kept.
        items.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            const UINT state = ::GetMenuState(menu, UINT(i), MF_BYPOSITION);
            // A separator has no text and is written as "-". A greyed item gets a suffix, so
            // "Delete" becomes "Delete (off)", while the mnemonic mark "&" stays in the text.
            items.push_back((state & MF_SEPARATOR) != 0 ? std::string("-")
                                                         : std::string(text) + ((state & MF_GRAYED) != 0 ? " (off)" : ""));
        }
        return m_choice;
    }
    Strings items;
    CPoint at;

private:
    UINT m_choice;
};

// The same ribbon without context tabs, which leaves the page no tool tabs to offer.
class WithoutContexts : public KTRibbonCustomizeRibbonPageTest {
protected:
    WithoutContexts() : KTRibbonCustomizeRibbonPageTest(FALSE) {}
};

TEST_F(WithoutContexts, BothCombosOfferMainTabsOnly)
{
    Run([](CKTRibbonCustomize& sheet, Page& page) {
        EXPECT_EQ(sheet.GetActivePage(), &page) << "the ribbon entry starts on the ribbon page";
        EXPECT_EQ(ComboItems(page.m_wndViewCombo), (Strings{"Main Tabs"}));
        // The source list has one more kind of entry than the view list: categories of commands
        // come before the views.
        EXPECT_EQ(ComboItems(page.m_wndSourceCombo), (Strings{"Marlevo", "Main Tabs"}))
            << "the application's category, then the one view";
        sheet.PressButton(PSBTN_CANCEL);
    });
}

TEST_F(KTRibbonCustomizeRibbonPageTest, ButtonStatesFollowTheSelectedRow)
{
    Run([this](CKTRibbonCustomize& sheet, Page& page) {
        // With context tabs there are three views; without them only "Main Tabs" is left.
        EXPECT_EQ(ComboItems(page.m_wndViewCombo), (Strings{"All Tabs", "Main Tabs", "Tool Tabs"}));
        EXPECT_EQ(page.GetSelectedCategory(), ribbon.Bar()->GetActiveCategory()) << "the active tab starts selected";
        CKTBaseRibbonElement* zoom = ribbon.show->GetElement(0);
        CKTBaseRibbonElement* login = ribbon.myGroup->GetElement(0);
        // Each row names an object and the state expected of all six buttons once it is selected.
        // Show and the user's group are each first in their tab, yet only the user's group can
        // move up, because it may cross into the tab before.
        const struct {
            const CObject* object;
            bool newTab, rename, newGroup, remove, up, down;
            const char* why;
        } rows[] = {
            {ribbon.home, true, true, true, false, false, true, "the first built-in tab"},
            {ribbon.mine, true, true, true, true, true, false, "a user tab, last of the main tabs"},
            {ribbon.show, true, true, true, true, false, false, "a built-in group alone in its tab"},
            {ribbon.myGroup, true, true, true, true, true, false, "a user group moves up into View"},
            {zoom, true, false, true, false, false, false, "a built-in command is not editable"},
            {login, true, true, true, true, false, false, "a command of a user group"},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.why);
            Select(page, page.GetRibbonTree(), row.object);
            // IsWindowEnabled returns a BOOL, where any nonzero value means enabled. Comparing
            // with FALSE turns it into a bool that can be matched with the table.
            EXPECT_EQ(page.m_wndNewTab.IsWindowEnabled() != FALSE, row.newTab);
            EXPECT_EQ(page.m_wndRename.IsWindowEnabled() != FALSE, row.rename);
            EXPECT_EQ(page.m_wndNewGroup.IsWindowEnabled() != FALSE, row.newGroup);
            EXPECT_EQ(page.m_wndRemove.IsWindowEnabled() != FALSE, row.remove);
            EXPECT_EQ(page.m_wndUp.IsWindowEnabled() != FALSE, row.up);
            EXPECT_EQ(page.m_wndDown.IsWindowEnabled() != FALSE, row.down);
        }
        // A row of the source tree leaves no move.
        Select(page, page.GetSourceTree(), ribbon.view);
        EXPECT_FALSE(page.m_wndUp.IsWindowEnabled());
        EXPECT_FALSE(page.m_wndDown.IsWindowEnabled());
        sheet.PressButton(PSBTN_CANCEL);
    });
}

TEST_F(KTRibbonCustomizeRibbonPageTest, AnExistingGroupLandsBeforeTheLastGroupOrAfterTheSelectedOne)
{
    Run([this](CKTRibbonCustomize& sheet, Page& page) {
        CKTRibbonPanel* tools = ribbon.home->GetPanel(rf::kToolsPanel);
        CKTRibbonPanel* inputs = ribbon.home->GetPanel(rf::kInputsPanel);
        CKTRibbonCustomizationData& data = page.GetWorkingData();

        // The target is chosen in the ribbon tree first, then the group to add in the source tree.
        // Add works with both selections.
        Select(page, page.GetRibbonTree(), ribbon.view);
        Select(page, page.GetSourceTree(), tools);
        ASSERT_TRUE(page.CanAdd());
        page.OnAdd();
        // Add leaves the new group selected in the ribbon tree, which is how the test gets hold of
        // it.
        CKTRibbonPanel* copy = CKTRibbonTreeCtrl::GetRowPanel(page.GetRibbonTree()->GetCurSel());
        ASSERT_NE(copy, nullptr);
        // Adding a group to another tab makes a copy that remembers its source; Home keeps its own
        // group.
        EXPECT_EQ(copy->m_pCopiedFrom, tools);
        EXPECT_EQ(copy->GetParentCategory(), ribbon.view);
        // View holds Show at 0 and Extras at 1. The copy takes the place of the last one, so the
        // order becomes Show 0, copy 1, Extras 2. Extras counts although it is hidden.
        EXPECT_EQ(data.GetPanelOrder(copy), 1) << "a tab selected: before its last group";
        EXPECT_EQ(Current(page.GetSourceTree()), inputs) << "the source moves on after Add";

        Select(page, page.GetRibbonTree(), ribbon.show);
        // Read just before the second Add, so the expected place does not depend on what the first
        // one shifted.
        const int show = data.GetPanelOrder(ribbon.show);
        Select(page, page.GetSourceTree(), inputs);
        page.OnAdd();
        CKTRibbonPanel* second = CKTRibbonTreeCtrl::GetRowPanel(page.GetRibbonTree()->GetCurSel());
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(data.GetPanelOrder(second), show + 1) << "a group selected: right after it";
        sheet.PressButton(PSBTN_CANCEL);
    });
    // The groups were added to the live tab while the sheet was open, so this checks that Cancel
    // undid work on the bar itself.
    EXPECT_EQ(PanelNames(ribbon.view), "Show;Extras;") << "Cancel takes the added groups away";
}

TEST_F(KTRibbonCustomizeRibbonPageTest, RemovingABuiltInGroupHidesItAndAddingShowsItAgain)
{
    Run([this](CKTRibbonCustomize& sheet, Page& page) {
        CKTRibbonCustomizationData& data = page.GetWorkingData();
        Select(page, page.GetRibbonTree(), ribbon.home);
        EXPECT_FALSE(page.m_wndRemove.IsWindowEnabled()) << "a built-in tab cannot go";
        CKTRibbonPanel* tools = ribbon.home->GetPanel(rf::kToolsPanel);
        Select(page, page.GetRibbonTree(), tools);
        // Removing a built-in group only marks it hidden in the working data. Its row goes from
        // the tree, while the panel stays in its category and the pointer remains valid.
        page.OnRemove();
        EXPECT_TRUE(data.IsPanelHidden(tools));
        EXPECT_EQ(page.GetRibbonTree()->FindObjectRow(tools), nullptr);
        EXPECT_TRUE(ribbon.home->HasPanel(tools)) << "hidden, not deleted";
        // The group's row is gone, so its tab is selected as the target before the group is picked
        // again in the source tree.
        Select(page, page.GetRibbonTree(), ribbon.home);
        Select(page, page.GetSourceTree(), tools);
        page.OnAdd();
        EXPECT_FALSE(data.IsPanelHidden(tools)) << "added again, it shows";
        // The same panel comes back. A group returned to its own tab is shown again and not
        // copied, unlike a group added to a different tab.
        EXPECT_EQ(Current(page.GetRibbonTree()), tools);
        sheet.PressButton(PSBTN_CANCEL);
    });
}

// A tab copied from the source is a new inactive custom tab: the active tab stays the only active one.
TEST_F(KTRibbonCustomizeRibbonPageTest, ACopiedActiveTabIsNotActiveItself)
{
    Run([this](CKTRibbonCustomize& sheet, Page& page) {
        CKTRibbonBar* bar = ribbon.Bar();
        // Home has to be active here, or the copy could not have taken over the active state and
        // the test would prove nothing.
        ASSERT_EQ(bar->GetActiveCategory(), ribbon.home);
        // The new tab is appended, so the old count is also its index.
        const int before = bar->GetCategoryCount();
        Select(page, page.GetRibbonTree(), ribbon.view);
        Select(page, page.GetSourceTree(), ribbon.home);
        page.OnAdd();
        ASSERT_EQ(bar->GetCategoryCount(), before + 1);
        CKTRibbonCategory* made = bar->GetCategory(before);
        EXPECT_TRUE(made->m_bIsCustom);
        EXPECT_FALSE(made->IsActive());
        EXPECT_EQ(bar->GetActiveCategory(), ribbon.home);
        sheet.PressButton(PSBTN_CANCEL);
    });
}

TEST_F(KTRibbonCustomizeRibbonPageTest, ANewTabGetsOneNewGroupAndOkKeepsIt)
{
    // Kept outside the step so that the tab can be checked after the sheet has closed. That works
    // because the step presses OK, and the tab therefore stays on the bar.
    CKTRibbonCategory* made = nullptr;
    Run([&](CKTRibbonCustomize& sheet, Page& page) {
        Select(page, page.GetRibbonTree(), ribbon.view);
        const int before = ribbon.Bar()->GetCategoryCount();
        page.OnNewTab();
        ASSERT_EQ(ribbon.Bar()->GetCategoryCount(), before + 1);
        made = ribbon.Bar()->GetCategory(before);
        EXPECT_EQ(std::string(made->GetName()), "New Tab");
        EXPECT_TRUE(made->m_bIsCustom);
        // A new tab does not start empty: it brings one group, which gives commands somewhere to
        // go at once.
        EXPECT_EQ(PanelNames(made), "New Group;");
        EXPECT_EQ(Current(page.GetRibbonTree()), made->GetPanel(0)) << "the new group is selected";
        sheet.PressButton(PSBTN_OK);
    });
    ASSERT_NE(made, nullptr);
    // The flag marks what Cancel would take away, so OK has to clear it.
    EXPECT_FALSE(made->m_bAddedInDialog) << "OK keeps what was added";
    // The record is looked up by the tab's key and not by its name.
    EXPECT_NE(ribbon.Bar()->GetCustomizationData()->FindCustomCategory(made->m_nKey), nullptr)
        << "the bar's data records the tab";
}

TEST_F(KTRibbonCustomizeRibbonPageTest, MovingAFirstGroupUpOnlyWhenUserDefined)
{
    Run([this](CKTRibbonCustomize& sheet, Page& page) {
        Select(page, page.GetRibbonTree(), ribbon.show);
        EXPECT_FALSE(page.m_wndUp.IsWindowEnabled()) << "a built-in first group stays";
        Select(page, page.GetRibbonTree(), ribbon.myGroup);
        ASSERT_TRUE(page.m_wndUp.IsWindowEnabled());
        // The group is the first in its tab, so there is no place above it there. It moves to the
        // tab before, which is View, and goes to the end.
        page.OnMoveUp();
        EXPECT_EQ(ribbon.myGroup->GetParentCategory(), ribbon.view) << "to the previous tab";
        const CKTGridRow* view = page.GetRibbonTree()->FindObjectRow(ribbon.view);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(CKTRibbonTreeCtrl::GetRowObject(view->SubRows().GetTail()), ribbon.myGroup) << "at its end";
        // The tab now holds three groups, but the hidden one has no row: the two rows are Show and
        // the user's group.
        EXPECT_EQ(view->SubRows().GetCount(), 2) << "after Show (Extras stays hidden)";
        EXPECT_EQ(Current(page.GetRibbonTree()), ribbon.myGroup) << "still selected";
        sheet.PressButton(PSBTN_CANCEL);
    });
}

TEST_F(KTRibbonCustomizeRibbonPageTest, ResetThenCancelStaysReset)
{
    // Puts a name into the bar's data before the sheet opens, so that the reset has something to
    // delete besides the user tab.
    ribbon.Bar()->GetCustomizationData()->SetCategoryName(ribbon.view, "Looks");
    // Stands in for the user at the confirmation. The answer must be ready before the step runs,
    // because the question blocks the reset until it is answered.
    tk::ScriptedMessageBoxAnswerer boxes({{"Delete all Ribbon customizations for this program?", kYes}});
    Run([](CKTRibbonCustomize& sheet, Page& page) {
        page.OnResetCustomizations();
        EXPECT_TRUE(page.GetWorkingData().m_arCustomCategories.empty());
        sheet.PressButton(PSBTN_CANCEL);
    });
    // Nothing left over means that the question was really asked.
    EXPECT_EQ(boxes.Remaining(), 0u);
    CString name;
    // GetCategoryName returns FALSE when no name is recorded for the tab.
    EXPECT_FALSE(ribbon.Bar()->GetCustomizationData()->GetCategoryName(ribbon.view, name))
        << "the reset applied at once; Cancel only takes away what was added";
    // The check goes over the tabs the bar has now and not through the fixture's pointer to the
    // user tab, which the reset took off the bar.
    for (int i = 0; i < ribbon.Bar()->GetCategoryCount(); ++i)
        EXPECT_FALSE(ribbon.Bar()->GetCategory(i)->m_bIsCustom) << "the user tab went";
}

TEST_F(KTRibbonCustomizeRibbonPageTest, AddWithoutAUserGroupExplains)
{
    tk::ScriptedMessageBoxAnswerer boxes({{"Commands need to be added to custom group", kOk}});
    Run([this](CKTRibbonCustomize& sheet, Page& page) {
        Select(page, page.GetRibbonTree(), ribbon.show);
        Select(page, page.GetSourceTree(), ribbon.home->GetPanel(rf::kPrivilegePanel)->GetElement(0));
        // The target is a built-in group, and a single command can only go into a user's group.
        EXPECT_FALSE(page.CanAdd());
        const int before = ribbon.show->GetElementCount();
        // Called although CanAdd is false: Add then explains with a message box and leaves the
        // group as it was.
        page.OnAdd();
        EXPECT_EQ(ribbon.show->GetElementCount(), before);
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(boxes.Remaining(), 0u);
}

TEST_F(KTRibbonCustomizeRibbonPageTest, RemovingAnAddedCommandLeavesNoTraceOfIt)
{
    Run([this](CKTRibbonCustomize& sheet, Page& page) {
        Select(page, page.GetRibbonTree(), ribbon.myGroup);
        Select(page, page.GetSourceTree(), ribbon.home->GetPanel(rf::kPrivilegePanel)->GetElement(1));
        ASSERT_TRUE(page.CanAdd());
        page.OnAdd();
        // Add selects the new element, so the page's selection is the element just made.
        CKTBaseRibbonElement* added = page.GetSelectedElement();
        ASSERT_NE(added, nullptr);
        ASSERT_TRUE(added->m_bAddedInCustomization);
        // Login was there before, and the added command makes two.
        EXPECT_EQ(ribbon.myGroup->GetElementCount(), 2);
        page.OnRemove();
        EXPECT_EQ(ribbon.myGroup->GetElementCount(), 1) << "deleted from its group";
        // The removed element has been deleted, so its pointer is only compared here and never
        // followed.
        EXPECT_NE(page.GetSelectedElement(), added) << "the selection was tracked again";
        EXPECT_EQ(Current(page.GetRibbonTree()), ribbon.myGroup->GetElement(0)) << "the sibling is selected";
        // A second press works on the row now selected, never on the freed element.
        page.OnRemove();
        // The two presses take different paths. The first command carries the mark of an addition
        // and is deleted; Login does not, so the count stays at one.
        EXPECT_EQ(ribbon.myGroup->GetElementCount(), 1) << "Login is no addition: its record goes, it stays";
        sheet.PressButton(PSBTN_CANCEL);
    });
}

TEST_F(KTRibbonCustomizeRibbonPageTest, FromTheToolbarEntryTheRibbonPageAppliesOnlyOnceShown)
{
    // This name serves as a marker: if the ribbon page applied anything without having been shown,
    // the name could be lost.
    ribbon.Bar()->GetCustomizationData()->SetCategoryName(ribbon.view, "Looks");
    Run(
        [](CKTRibbonCustomize& sheet, Page& page) {
            EXPECT_EQ(sheet.GetActivePage(), sheet.GetToolbarPage());
            // A property sheet makes a page's window when the page is first shown. The page object
            // exists from the start, but it has no handle yet.
            EXPECT_EQ(page.GetSafeHwnd(), nullptr) << "not made yet";
            sheet.PressButton(PSBTN_OK);
        },
        TRUE);
    CString name;
    EXPECT_TRUE(ribbon.Bar()->GetCustomizationData()->GetCategoryName(ribbon.view, name));
    EXPECT_EQ(std::string(name), "Looks") << "an unmade page applies nothing";
}

TEST_F(KTRibbonCustomizeRibbonPageTest, TheTreesMenuOffersTheButtonsAndRunsTheChoice)
{
    // The menu uses the button ids as its commands, so one id stands for both the button and the
    // menu entry.
    RecordedMenu menus(Page::kNewGroupButton);
    Run([&](CKTRibbonCustomize& sheet, Page& page) {
        Select(page, page.GetRibbonTree(), ribbon.view);
        // From the keyboard the menu stands below the current row.
        CPoint expected(page.GetRibbonTree()->GetCurSel()->GetRect().left,
                        page.GetRibbonTree()->GetCurSel()->GetRect().bottom + 1);
        // The row's rectangle is in the tree's client coordinates and the menu is placed in screen
        // coordinates. The point is worked out before the message is sent, because the chosen
        // command moves the selection.
        page.GetRibbonTree()->ClientToScreen(&expected);
        // Both coordinates set to -1, here 0xFFFF in each half, are how WM_CONTEXTMENU says that
        // the menu was asked for from the keyboard.
        page.GetRibbonTree()->SendMessage(WM_CONTEXTMENU, WPARAM(page.GetRibbonTree()->GetSafeHwnd()),
                                          MAKELPARAM(0xFFFF, 0xFFFF));
        // Both moves are on, because View stands between Home and the user's tab.
        EXPECT_EQ(menus.items, (Strings{"Ne&w Tab", "&New Group", "-", "Rena&me...", "Delete (off)", "-",
                                        "Move Item Up", "Move Item Down"}))
            << "a built-in tab: Delete greyed";
        EXPECT_EQ(menus.at, expected);
        // A new group goes to the very end of the selected tab, while an existing group added to a
        // tab lands before the last one.
        EXPECT_EQ(PanelNames(ribbon.view), "Show;Extras;New Group;") << "the choice ran New Group";
        // The source tree has no menu.
        menus.items.clear();
        Select(page, page.GetSourceTree(), ribbon.home);
        // The recorder still answers with a command, but the list was cleared just before, so it
        // stays empty unless a menu is really opened.
        page.GetSourceTree()->SendMessage(WM_CONTEXTMENU, WPARAM(page.GetSourceTree()->GetSafeHwnd()),
                                          MAKELPARAM(0xFFFF, 0xFFFF));
        EXPECT_TRUE(menus.items.empty());
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(PanelNames(ribbon.view), "Show;Extras;") << "Cancel takes the group away";
}

TEST_F(KTRibbonCustomizeRibbonPageTest, SpaceOnATabRowHidesAndShowsTheTab)
{
    Run([this](CKTRibbonCustomize& sheet, Page& page) {
        Select(page, page.GetRibbonTree(), ribbon.view);
        // Each press flips the state: hidden, shown, hidden. The third press leaves the tab
        // hidden, so that OK has a change to hand over.
        page.GetRibbonTree()->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        EXPECT_TRUE(page.GetWorkingData().IsCategoryHidden(ribbon.view));
        page.GetRibbonTree()->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        EXPECT_FALSE(page.GetWorkingData().IsCategoryHidden(ribbon.view));
        page.GetRibbonTree()->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_TRUE(ribbon.Bar()->GetCustomizationData()->IsCategoryHidden(ribbon.view)) << "OK hands the hiding to the bar";
}

TEST_F(KTRibbonCustomizeRibbonPageTest, RenamesThroughThePageReachTheDataTheTreeAndTheBar)
{
    Run([this](CKTRibbonCustomize& sheet, Page& page) {
        CKTRibbonCustomizationData& data = page.GetWorkingData();
        // Taken while the sheet is open and used only until OK. After that the test asks the group
        // for its element again.
        CKTBaseRibbonElement* login = ribbon.myGroup->GetElement(0);
        // The typed text and the row's label are separate columns because a user's tab or group
        // shows " (Custom)" after its name: typing "Tools" gives the row "Tools (Custom)".
        const struct {
            const CObject* object;
            const char* typed;
            UINT button;
            std::string row;
            const char* why;
        } rows[] = {
            {ribbon.view, "Looks", IDOK, "Looks", "a built-in tab"},
            {ribbon.mine, "Ours", IDOK, "Ours (Custom)", "a user tab keeps its mark"},
            {ribbon.show, "Display", IDCANCEL, "Show", "Cancel leaves the group's name"},
            {ribbon.myGroup, "Tools", IDOK, "Tools (Custom)", "a user group keeps its mark"},
            {login, "Sign in", IDOK, "Sign in", "a command of a user group"},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.why);
            Select(page, page.GetRibbonTree(), row.object);
            ASSERT_TRUE(page.m_wndRename.IsWindowEnabled());
            // Queued before the call, because OnRename does not return until the dialog has
            // closed.
            ownedDialogSteps.push_back(TypeName(row.typed, row.button));
            page.OnRename();
            EXPECT_TRUE(ownedDialogSteps.empty()) << "the rename dialog opened over the sheet";
            EXPECT_EQ(rf::CustomizeRibbonHost::Label(page.GetRibbonTree()->GetCurSel()), row.row);
        }
        CString name;
        EXPECT_TRUE(data.GetCategoryName(ribbon.view, name));
        EXPECT_EQ(std::string(name), "Looks");
        // GetPanelName returns FALSE, so a cancelled rename leaves no record at all, not even one
        // with the old name.
        EXPECT_FALSE(data.GetPanelName(ribbon.show, name)) << "cancelled";
        EXPECT_TRUE(data.GetPanelName(ribbon.myGroup, name));
        // The recorded name lacks the " (Custom)" mark, which belongs to the tree's label only.
        EXPECT_EQ(std::string(name), "Tools");
        ASSERT_NE(data.GetCustomName(login), nullptr);
        EXPECT_STREQ(data.GetCustomName(login), "Sign in");
        // No images were loaded into the bar here, so the plain rename dialog opened and the image
        // index stayed at -1, meaning none.
        EXPECT_EQ(data.GetCustomImageIndex(login), -1) << "without customisation images no image is asked for";
        sheet.PressButton(PSBTN_OK);
    });
    CString name;
    ASSERT_TRUE(ribbon.Bar()->GetCustomizationData()->GetCategoryName(ribbon.view, name));
    EXPECT_EQ(std::string(name), "Looks") << "OK hands the names to the bar";
    EXPECT_EQ(std::string(ribbon.view->GetDisplayName()), "Looks");
    ASSERT_EQ(ribbon.mine->GetPanelCount(), 1);
    // Applying the data keeps the same panel object in the tab; these checks guard the element
    // lookup that follows.
    ASSERT_EQ(ribbon.mine->GetPanel(0), ribbon.myGroup) << "the user tab keeps its group";
    ASSERT_GT(ribbon.myGroup->GetElementCount(), 0);
    EXPECT_STREQ(ribbon.myGroup->GetElement(0)->GetText(), "Sign in") << "the user group's command renamed on the bar";
}

// A user tab's group recorded both in the tab's record and on its own (as
// the data of an older session may hold it): the rename goes to the group's
// own record, and that is the record the bar applies.
TEST_F(KTRibbonCustomizeRibbonPageTest, AUserGroupRecordedTwiceTakesTheRecordTheRenameWentTo)
{
    CKTRibbonCustomizationData data;
    // Works on a copy, so the double record exists only in the data handed to ApplyCustomization.
    data.CopyFrom(ribbon.data);
    CKTRibbonCustomCategory* tab = data.FindCustomCategory(ribbon.mine->m_nKey);
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->FindCustomPanel(ribbon.myGroup->m_nKey), nullptr) << "the fixture records the group once";
    // The second record is made from the live group before the rename, so it still holds the old
    // text. Both records share the group's key, and only the text shows which one the bar used.
    tab->m_arPanels.push_back(std::make_unique<CKTRibbonCustomPanel>(*ribbon.myGroup, 0));
    CKTBaseRibbonElement* login = ribbon.myGroup->GetElement(0);
    ASSERT_NE(login, nullptr);
    // Changes the group's own record. If the bar took the one inside the tab's record, the label
    // checked at the end would still be the old one.
    data.SetElementName(login, "Sign in");
    ASSERT_STREQ(data.GetCustomName(login), "Sign in");
    ribbon.Bar()->ApplyCustomization(data);
    ASSERT_EQ(ribbon.mine->GetPanelCount(), 1);
    ASSERT_GT(ribbon.mine->GetPanel(0)->GetElementCount(), 0);
    // The group and its element are fetched from the bar again, since applying the data may have
    // rebuilt them.
    EXPECT_STREQ(ribbon.mine->GetPanel(0)->GetElement(0)->GetText(), "Sign in");
}

TEST_F(KTRibbonCustomizeRibbonPageTest, ACommandIsRenamedWithAnImageThroughTheItemDialog)
{
    // This is the bar's own list, held by reference. With images in it, renaming a command opens
    // the item dialog and not the plain one.
    CKTToolBarImages& images = ribbon.Bar()->GetCustomizationImages();
    images.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(images.LoadById(rf::kHomeSmallStrip, AfxGetResourceHandle()));
    // The steps pick images 3 and 1, so at least four are needed.
    ASSERT_GT(images.GetCount(), 3);
    // Starts at -2, which is neither an image index nor the -1 for no selection, so a step that
    // never ran would show up.
    int shownFirst = -2;
    CKTRibbonPanel* group = nullptr;
    Run([&](CKTRibbonCustomize& sheet, Page& page) {
        // A new group of View gets a command, which is then renamed.
        Select(page, page.GetRibbonTree(), ribbon.view);
        page.OnNewGroup();
        // The new group is selected as soon as it is made. It becomes the target of the following
        // Add and is kept for the checks after OK.
        group = CKTRibbonTreeCtrl::GetRowPanel(page.GetRibbonTree()->GetCurSel());
        ASSERT_NE(group, nullptr);
        Select(page, page.GetSourceTree(), ribbon.home->GetPanel(rf::kPrivilegePanel)->GetElement(0));
        ASSERT_TRUE(page.CanAdd());
        page.OnAdd();
        CKTBaseRibbonElement* login = page.GetSelectedElement();
        ASSERT_NE(login, nullptr);
        // The step runs inside OnRename, so the locals it holds by reference are still alive.
        ownedDialogSteps.push_back([&](HWND window) {
            // FromHandlePermanent gives the C++ object already attached to the window and makes no
            // temporary one. The cast then yields null for any other kind of dialog.
            auto* dialog = dynamic_cast<CKTRibbonItemDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(dialog, nullptr) << "the item dialog, not the plain rename dialog";
            const CKTToolbarButton* selected = dialog->ImagesList().GetSelectedButton();
            shownFirst = selected != nullptr ? selected->GetImage() : -1;
            EXPECT_EQ(dialog->ImagesList().GetCount(), images.GetCount()) << "the bar's customisation images";
            dialog->ImagesList().SelectButton(dialog->ImagesList().GetButton(3));
            ::SetDlgItemTextA(window, CKTRibbonItemDlg::kNameEdit, "Sign in");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
        });
        page.OnRename();
        EXPECT_EQ(page.GetWorkingData().GetCustomImageIndex(login), 3);
        EXPECT_STREQ(page.GetWorkingData().GetCustomName(login), "Sign in");
        EXPECT_EQ(rf::CustomizeRibbonHost::Label(page.GetRibbonTree()->GetCurSel()), "Sign in");

        // Opened again, the dialog starts on the image chosen; an emptied name keeps the last one.
        ownedDialogSteps.push_back([&](HWND window) {
            auto* dialog = dynamic_cast<CKTRibbonItemDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(dialog, nullptr);
            const CKTToolbarButton* selected = dialog->ImagesList().GetSelectedButton();
            EXPECT_EQ(selected != nullptr ? selected->GetImage() : -1, 3);
            dialog->ImagesList().SelectButton(dialog->ImagesList().GetButton(1));
            ::SetDlgItemTextA(window, CKTRibbonItemDlg::kNameEdit, "");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
        });
        page.OnRename();
        EXPECT_EQ(page.GetWorkingData().GetCustomImageIndex(login), 1);
        EXPECT_STREQ(page.GetWorkingData().GetCustomName(login), "Sign in");
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(shownFirst, -1) << "a command without an image starts with none selected";
    ASSERT_NE(group, nullptr);
    // OK rebuilds the group's elements, so the element is fetched from the group again and the
    // pointer used inside the step is left alone.
    CKTBaseRibbonElement* live = group->GetElement(0);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(std::string(live->GetText()), "Sign in") << "the bar's group rebuilt from the record";
    EXPECT_EQ(live->m_nCustomImageIndex, 1);
}

TEST_F(KTRibbonCustomizeRibbonPageTest, RemovingUserTabsAndGroupsTakesTheirCommandsOffTheToolbarPage)
{
    // Both rows start from the same three toolbar entries: Zoom of a built-in group, Login of the
    // user's group and that group's collapsed button. Removing the tab leaves Zoom alone; removing
    // only the group leaves Zoom and Login.
    const struct {
        bool removeTab;
        Strings left;
        const char* why;
    } rows[] = {
        {true, {"Zoom"}, "a user tab: its commands and its group's collapsed button go"},
        {false, {"Zoom", "Login"}, "a user group: only its collapsed button goes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Removing changes the ribbon, so each row gets one of its own and the fixture's ribbon is
        // not used.
        rf::CustomizeRibbonHost fresh(TRUE, TRUE);
        fresh.Bar()->EnableCustomizationPersistence(TRUE);
        fresh.Bar()->GetCustomizationData()->CopyFrom(fresh.data);
        Strings left;
        CKTRibbonCustomize sheet(fresh.host.frame, fresh.Bar(), FALSE);
        fresh.host.frame->dialogSteps = {[&](HWND) {
            Page& page = *sheet.GetRibbonPage();
            CKTRibbonCustomizeQATPage* toolbar = sheet.GetToolbarPage();
            // A page has no window until it is first shown. Going to the toolbar page and back
            // makes its list exist before the ribbon page removes anything from it.
            sheet.SetActivePage(toolbar);
            sheet.SetActivePage(&page);
            ASSERT_NE(toolbar->GetSafeHwnd(), nullptr);
            // Clears what the page loaded by itself, so the list holds exactly the three commands
            // added below.
            toolbar->m_wndQATCommands.ResetContent();
            CKTBaseRibbonElement* collapsed = fresh.myGroup->GetDefaultButton();
            ASSERT_NE(collapsed, nullptr);
            // The collapsed button gets a text of its own, so that it could be recognised in the
            // result if it were left behind.
            collapsed->SetText("My Group");
            for (CKTBaseRibbonElement* command : {fresh.show->GetElement(0), fresh.myGroup->GetElement(0), collapsed})
                ASSERT_TRUE(toolbar->m_wndQATCommands.AddCommand(command));
            ASSERT_EQ(toolbar->m_wndQATCommands.GetCount(), 3);
            // The two objects have different types, and the cast gives both branches the common
            // type CObject*.
            Select(page, page.GetRibbonTree(), row.removeTab ? static_cast<CObject*>(fresh.mine) : fresh.myGroup);
            page.OnRemove();
            // The list is read before Cancel, because its window goes with the sheet.
            for (int i = 0; i < toolbar->m_wndQATCommands.GetCount(); ++i) {
                CString text;
                toolbar->m_wndQATCommands.GetText(i, text);
                // Drops the mnemonic mark so that the plain names can be compared.
                text.Remove('&');
                left.emplace_back(text.GetString());
            }
            EXPECT_EQ(toolbar->m_wndQATCommands.GetCurSel(), 0) << "the removed selection moves to the first entry";
            sheet.PressButton(PSBTN_CANCEL);
        }};
        sheet.DoModal();
        EXPECT_EQ(left, row.left);
    }
}

}  // namespace
}  // namespace customize_ribbon_page_test
