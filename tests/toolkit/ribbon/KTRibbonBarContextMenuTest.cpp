// The ribbon's right-click menus through a context-menu manager whose
// choices the tests script: the items offered for each kind of element, what
// each of the bar's own commands does, the customise form of the quick
// access toolbar, the routing of a right click, and the edit menu.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxwin/CCmdUI.h"
#include "platform/testkit/InputScript.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/customize/KTRibbonCustomize.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"

namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// One menu entry copied out as plain data, so a test can still check it after the bar has
// destroyed the real menu.
struct MenuItem {
    int id;
    std::string text;
    bool checked, grayed;
};
using Menu = std::vector<MenuItem>;

// Tracks nothing: records the menu and answers the scripted choice.
class ScriptedMenus : public CKTContextMenuManager {
public:
    // Stands in for the blocking popup loop. It returns the chosen id as the real call would, and
    // 0, meaning nothing was chosen, when no choice is scripted. Negative ids pass through the
    // UINT cast and come back intact when cast to int again.
    UINT TrackPopupMenu(HMENU menu, int, int, CWnd* owner, BOOL) override
    {
        // The menu is recorded before the choice is made, so a choice function gets the same items
        // the test will check, and may itself run messages as if the menu were open.
        shown.push_back(Read(menu));
        owners.push_back(owner);
        return choose ? UINT(choose(shown.back())) : 0;
    }
    // Walks by position, because separators have no id to look up.
    static Menu Read(HMENU menu)
    {
        Menu items;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const UINT state = ::GetMenuState(menu, UINT(i), MF_BYPOSITION);
            // Zeroed, so an entry without text reads as an empty string. Texts are cut at 127
            // characters.
            char text[128] = {};
            ::GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            // A separator gets id 0, which the expected lists spell kSep. Other ids are cast to
            // int so that the negated ids of the customise form stay negative.
            if ((state & MF_SEPARATOR) != 0)
                items.push_back({0, "-", false, false});
            else
                items.push_back({int(::GetMenuItemID(menu, i)), text, (state & MF_CHECKED) != 0,
                                 (state & MF_GRAYED) != 0});
        }
        return items;
    }
    // Grows in step with owners: entry i of both belongs to the same call.
    std::vector<Menu> shown;
    std::vector<CWnd*> owners;
    // Stays set until it is replaced, so one script answers every later menu too. Empty means each
    // menu is dismissed.
    std::function<int(const Menu&)> choose;
};

// Keeps order and separators, so comparing the result checks the grouping of a menu as well as its
// content.
std::vector<int> Ids(const Menu& menu)
{
    std::vector<int> ids;
    for (const MenuItem& item : menu) ids.push_back(item.id);
    return ids;
}

// Returns null when the id is absent. The pointer leads into the given menu and is good only as
// long as that menu lives.
const MenuItem* Item(const Menu& menu, int id)
{
    for (const MenuItem& item : menu)
        if (item.id == id) return &item;
    return nullptr;
}

// Each test gets its own frame, ribbon and scripted manager, with two commands already on the
// quick access toolbar.
class KTRibbonBarContextMenuTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Later counts rest on these two commands. The layout pass gives their buttons the
        // rectangles that the click points are computed from.
        bar().SetQuickAccessCommands({rf::kPreferences, rf::kLogin});
        bar().RecalcLayout();
    }
    CKTRibbonBar& bar() { return *host.bar; }
    // Searches the active category alone, so it yields the original element and not the toolbar's
    // copy with the same id. OnQAT is its counterpart for the copy.
    CKTBaseRibbonElement* InPanel(UINT id) { return bar().GetActiveCategory()->FindElementByID(id); }
    CKTRibbonQuickAccessToolbar& qat() { return *bar().GetQuickAccessToolbar(); }
    // Looks the copy up afresh on each call, because a command that changes the toolbar may
    // replace its buttons. Null means the command is not there.
    CKTBaseRibbonElement* OnQAT(UINT id)
    {
        for (int i = 0; i < qat().GetCount(); ++i)
            if (qat().GetButton(i)->GetID() == id) return qat().GetButton(i);
        return nullptr;
    }
    // The registered messages of one kind the frame got, as (wParam, lParam).
    std::vector<std::pair<WPARAM, LPARAM>> Told(UINT message) const
    {
        // Keeps the order of arrival, so one comparison checks the number, the order and the
        // content of the messages.
        std::vector<std::pair<WPARAM, LPARAM>> told;
        for (const auto& entry : host.frame->registered)
            if (entry.message == message) told.emplace_back(entry.wParam, entry.lParam);
        return told;
    }
    // Shows the ribbon menu for the element at its centre and answers the choice.
    Menu MenuFor(CKTBaseRibbonElement* element, int choice = 0)
    {
        // Captured by value, since the script outlives this call. The id is returned whether or
        // not the menu offers it.
        menus.choose = [choice](const Menu&) { return choice; };
        const CPoint at = element != nullptr ? element->GetRect().CenterPoint() : CPoint(5, 5);
        const POINT screen = host.ScreenPoint(at);
        bar().ShowContextMenu(&bar(), screen.x, screen.y, element);
        // Some choices take effect through posted messages. They are delivered here, so the caller
        // can check the result at once.
        RibbonFrameHost::Pump();
        // This is the last menu recorded so far. If this call showed none, an earlier menu comes
        // back, so tests that expect no menu call ShowContextMenu themselves and compare the
        // count.
        return menus.shown.empty() ? Menu{} : menus.shown.back();
    }

    RibbonFrameHost host;
    ScriptedMenus menus;
};

constexpr int kSep = 0;
using B = CKTRibbonBar;

TEST_F(KTRibbonBarContextMenuTest, TheItemsFollowTheElementAndTheToolbarsFlags)
{
    struct Case {
        const char* what;
        // A function rather than a pointer, so the element is looked up after the case's flags
        // have been set on the bar.
        std::function<CKTBaseRibbonElement*(KTRibbonBarContextMenuTest&)> element;
        // A sum of bits: 4 offers moving the toolbar below the ribbon, 1 hiding it and 2 its
        // labels. So 7 = 1 + 2 + 4 offers all three, and 0 none of them.
        int editFlags;
        // Adds the entry for customising the ribbon itself, as the last case shows.
        BOOL persistence;
        std::vector<int> ids;
    } cases[] = {
        {"a toolbar copy", [](auto& t) { return t.OnQAT(rf::kPreferences); }, 4, FALSE,
         {B::kMenuRemoveFromQAT, kSep, B::kMenuCustomizeQAT, B::kMenuShowBelow, kSep, B::kMenuMinimize}},
        {"the customise button", [](auto& t) { return t.qat().GetCustomizeButton(); }, 4, FALSE,
         {B::kMenuCustomizeQAT, B::kMenuShowBelow, kSep, B::kMenuMinimize}},
        {"an element that can be added", [](auto& t) { return t.InPanel(rf::kAddInput); }, 4, FALSE,
         {B::kMenuAddToQAT, kSep, B::kMenuCustomizeQAT, B::kMenuShowBelow, kSep, B::kMenuMinimize}},
        {"no element", [](auto&) { return nullptr; }, 4, FALSE,
         {B::kMenuCustomizeQAT, B::kMenuShowBelow, kSep, B::kMenuMinimize}},
        // Labels only inside the toolbar's rectangle.
        {"every flag on a copy", [](auto& t) { return t.OnQAT(rf::kLogin); }, 7, FALSE,
         {B::kMenuRemoveFromQAT, kSep, B::kMenuCustomizeQAT, B::kMenuShowBelow, B::kMenuToggleQAT,
          B::kMenuToggleLabels, kSep, B::kMenuMinimize}},
        {"every flag outside the toolbar", [](auto& t) { return t.InPanel(rf::kLogout); }, 7, FALSE,
         {B::kMenuAddToQAT, kSep, B::kMenuCustomizeQAT, B::kMenuShowBelow, B::kMenuToggleQAT, kSep,
          B::kMenuMinimize}},
        {"no flags, with persistence", [](auto&) { return nullptr; }, 0, TRUE,
         {B::kMenuCustomizeQAT, kSep, B::kMenuCustomizeRibbon, B::kMenuMinimize}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are written for every case, so none depends on what the one before it left
        // behind.
        bar().SetQATEditFlags(c.editFlags);
        bar().EnableCustomizationPersistence(c.persistence);
        CKTBaseRibbonElement* element = c.element(*this);
        // A lookup that failed would quietly test the menu for no element and might pass. Null is
        // therefore accepted only from cases whose name starts with "no ".
        if (c.element(*this) == nullptr) {
            ASSERT_EQ(std::string(c.what).find("no "), 0u);
        }
        EXPECT_EQ(Ids(MenuFor(element)), c.ids);
        // The element may be highlighted while its menu is open, but not once the menu has gone.
        if (element != nullptr) {
            EXPECT_FALSE(element->IsHighlighted());
        }
    }
    // The texts of the normal form.
    bar().SetQATEditFlags(7);
    const Menu menu = MenuFor(OnQAT(rf::kLogin));
    EXPECT_EQ(Item(menu, B::kMenuRemoveFromQAT)->text, "Remove from Quick Access Toolbar");
    EXPECT_EQ(Item(menu, B::kMenuCustomizeQAT)->text, "Customize Quick Access Toolbar...");
    EXPECT_EQ(Item(menu, B::kMenuShowBelow)->text, "Show Quick Access Toolbar Below the Ribbon");
    EXPECT_EQ(Item(menu, B::kMenuToggleQAT)->text, "Hide Quick Access Toolbar");
    EXPECT_EQ(Item(menu, B::kMenuToggleLabels)->text, "Show Command Labels");
    EXPECT_EQ(Item(menu, B::kMenuMinimize)->text, "Minimize the Ribbon");
    EXPECT_FALSE(Item(menu, B::kMenuMinimize)->checked);
}

TEST_F(KTRibbonBarContextMenuTest, AnElementAlreadyOnTheToolbarIsOfferedDisabled)
{
    // The fixture has put Preferences on the toolbar, so its original in the panel still gets the
    // entry, but greyed.
    const Menu menu = MenuFor(InPanel(rf::kPreferences));
    ASSERT_NE(Item(menu, B::kMenuAddToQAT), nullptr);
    EXPECT_TRUE(Item(menu, B::kMenuAddToQAT)->grayed);
    EXPECT_EQ(Item(menu, B::kMenuAddToQAT)->text, "Add to Quick Access Toolbar");
    // The temporary menu lives to the end of the full expression, so the pointer Item returns into
    // it is still good when grayed is read.
    EXPECT_FALSE(Item(MenuFor(InPanel(rf::kAddInput)), B::kMenuAddToQAT)->grayed);
}

// The steps build on each other: each starts from the state the one before it left, so their order
// matters.
TEST_F(KTRibbonBarContextMenuTest, EachCommandOfTheMenuDoesItsJob)
{
    // These message ids come from functions and are not constants, so they are read once and used
    // as keys below.
    const UINT toggle = VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE(), customize = VIVI_ON_RIBBON_CUSTOMIZE();
    const LPARAM self = reinterpret_cast<LPARAM>(&bar());
    bar().SetQATEditFlags(7);

    MenuFor(nullptr, B::kMenuShowBelow);
    EXPECT_FALSE(bar().IsQuickAccessToolbarOnTop());
    MenuFor(nullptr, B::kMenuShowAbove);
    EXPECT_TRUE(bar().IsQuickAccessToolbarOnTop());
    MenuFor(OnQAT(rf::kLogin), B::kMenuToggleLabels);
    EXPECT_TRUE(bar().AreQATLabelsShown());
    // The same id carries the opposite text once the labels are shown.
    EXPECT_EQ(Item(MenuFor(OnQAT(rf::kLogin)), B::kMenuToggleLabels)->text, "Hide Command Labels");
    MenuFor(nullptr, B::kMenuToggleQAT);
    EXPECT_FALSE(bar().IsQATVisible());
    EXPECT_EQ(Item(MenuFor(nullptr), B::kMenuToggleQAT)->text, "Show Quick Access Toolbar");

    // Adding to a hidden toolbar with flag 1 shows it.
    MenuFor(InPanel(rf::kAddInput), B::kMenuAddToQAT);
    EXPECT_TRUE(bar().IsQATVisible());
    ASSERT_NE(OnQAT(rf::kAddInput), nullptr);
    // The toolbar holds a separate object with the same id, and GetOriginal leads back from it to
    // the element in the panel.
    EXPECT_NE(OnQAT(rf::kAddInput), InPanel(rf::kAddInput));
    EXPECT_EQ(OnQAT(rf::kAddInput)->GetOriginal(), InPanel(rf::kAddInput));

    MenuFor(OnQAT(rf::kAddInput), B::kMenuRemoveFromQAT);
    EXPECT_EQ(OnQAT(rf::kAddInput), nullptr);
    // Back to the two commands of the fixture: the copy added above is gone and nothing else went
    // with it.
    EXPECT_EQ(qat().GetCommandCount(), 2);

    // Minimise, then restore from the checked item; the frame hears each.
    MenuFor(nullptr, B::kMenuMinimize);
    EXPECT_TRUE(bar().IsMinimized());
    const Menu minimised = MenuFor(nullptr);
    ASSERT_NE(Item(minimised, B::kMenuRestore), nullptr);
    // While minimised the entry keeps its text but changes its id and gains a tick, so choosing it
    // leads back to the full ribbon.
    EXPECT_TRUE(Item(minimised, B::kMenuRestore)->checked);
    EXPECT_EQ(Item(minimised, B::kMenuRestore)->text, "Minimize the Ribbon");
    MenuFor(nullptr, B::kMenuRestore);
    EXPECT_FALSE(bar().IsMinimized());
    // wParam is 1 for minimising and 0 for restoring. Two messages in all, so the menu opened in
    // between without a choice sent none.
    EXPECT_EQ(Told(toggle), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}, {0, 0}}));

    // The customisation goes to the frame first; this frame takes it over.
    bar().EnableCustomizationPersistence(TRUE);
    // A non-zero answer tells the bar that the frame has dealt with the customisation.
    host.frame->answers[customize] = 1;
    MenuFor(nullptr, B::kMenuCustomizeQAT);
    MenuFor(nullptr, B::kMenuCustomizeRibbon);
    // wParam tells the two entries apart, 0 for the toolbar and 1 for the ribbon, and lParam
    // carries the bar.
    EXPECT_EQ(Told(customize), (std::vector<std::pair<WPARAM, LPARAM>>{{0, self}, {1, self}}));
    EXPECT_TRUE(host.frame->dialogCaptions.empty()) << "an answering frame replaces the toolkit's sheet";
}

TEST_F(KTRibbonBarContextMenuTest, AFrameThatDoesNotAnswerGetsTheToolkitsSheet)
{
    // What a sheet looked like while it was open. The sheet is gone by the time the values are
    // checked, so they are copied out.
    struct Seen {
        int pages;
        bool toolbarPageActive, ribbonPageActive, listNavigation, applyShown;
        int navigationWidth;
    };
    std::vector<Seen> seen;
    // Runs inside the sheet's modal loop. A failed ASSERT leaves just this function, which has to
    // return void for it to compile.
    const auto look = [&seen](HWND dialog) {
        // Finds the existing C++ object for the handle. FromHandle could make a temporary plain
        // CWnd, on which the cast would fail.
        auto* sheet = dynamic_cast<CKTRibbonCustomize*>(CWnd::FromHandlePermanent(dialog));
        ASSERT_NE(sheet, nullptr);
        // The button may be missing or merely hidden; either counts as not shown.
        const HWND apply = ::GetDlgItem(dialog, ID_APPLY_NOW);
        seen.push_back({sheet->GetPageCount(), sheet->GetActivePage() == sheet->GetToolbarPage(),
                        sheet->GetRibbonPage() != nullptr && sheet->GetActivePage() == sheet->GetRibbonPage(),
                        sheet->GetLook() == CKTPropertySheet::LookList,
                        apply != nullptr && (::GetWindowLongA(apply, GWL_STYLE) & WS_VISIBLE) != 0,
                        sheet->GetNavigationWidth()});
        // Ends the modal loop. Without it the call that opened the sheet would not return.
        sheet->PressButton(PSBTN_CANCEL);
    };
    const std::vector<UINT> before = {rf::kPreferences, rf::kLogin};
    // One step for each sheet that is about to open, used in order.
    host.frame->dialogSteps = {look};
    MenuFor(nullptr, B::kMenuCustomizeQAT);  // without ribbon customisation: the toolbar page alone
    bar().EnableCustomizationPersistence(TRUE);
    host.frame->dialogSteps = {look, look};
    MenuFor(nullptr, B::kMenuCustomizeQAT);
    MenuFor(nullptr, B::kMenuCustomizeRibbon);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].pages, 1);
    EXPECT_TRUE(seen[0].toolbarPageActive);
    EXPECT_EQ(seen[1].pages, 2) << "the ribbon page joins";
    EXPECT_TRUE(seen[1].toolbarPageActive) << "the toolbar entry starts on the toolbar page";
    EXPECT_EQ(seen[2].pages, 2);
    EXPECT_TRUE(seen[2].ribbonPageActive) << "the ribbon entry on the ribbon page";
    for (const Seen& sheet : seen) {
        EXPECT_TRUE(sheet.listNavigation);
        EXPECT_EQ(sheet.navigationWidth, CKTRibbonCustomize::kNavigationWidth);
        EXPECT_FALSE(sheet.applyShown);
    }
    const CString title = AfxGetAppName() != nullptr ? AfxGetAppName() : "";
    EXPECT_EQ(host.frame->dialogCaptions, (std::vector<std::string>(3, title.GetString())));
    std::vector<UINT> after;
    // The vector is filled again further down without being cleared, so the call has to replace
    // its content and not append.
    qat().GetElementCommandIDs(after);
    EXPECT_EQ(after, before) << "Cancel leaves the toolbar";

    // OK hands the page's toolbar to the bar, which rebuilds it after the sheet has closed.
    host.frame->dialogSteps = {[](HWND dialog) {
        auto* sheet = dynamic_cast<CKTRibbonCustomize*>(CWnd::FromHandlePermanent(dialog));
        ASSERT_NE(sheet, nullptr);
        CKTRibbonCustomizeQATPage& page = *sheet->GetToolbarPage();
        // The page lists the toolbar's commands in order, Preferences at 0 and Login at 1, so
        // Login is the one removed.
        page.m_wndQATCommands.SetCurSel(1);
        // Setting the selection from code sends no change notification, so the page's handler is
        // called by hand before the removal.
        page.OnSelChangeQATCommands();
        page.OnRemove();
        sheet->PressButton(PSBTN_OK);
    }};
    MenuFor(nullptr, B::kMenuCustomizeQAT);
    RibbonFrameHost::Pump();
    qat().GetElementCommandIDs(after);
    EXPECT_EQ(after, std::vector<UINT>{rf::kPreferences});
}

TEST(KTRibbonBarContextMenu, ItemsAHookAddsArePostedToTheFrame)
{
    // Appends its own entry through the bar's hook for changing the menu before it is shown.
    struct HookBar : CKTRibbonBar {
        HookBar() : CKTRibbonBar(TRUE) {}
        void CustomizeContextMenu(HMENU menu) override { ::AppendMenuA(menu, MF_STRING, 40001, "Extra"); }
    };
    RibbonFrameHost host(96, 900, 500, FALSE);
    host.MakeRibbon(std::make_unique<HookBar>());
    ScriptedMenus menus;
    // The hook's entry comes after the bar's own, so the last item is the one to choose.
    menus.choose = [](const Menu& menu) { return menu.back().id; };
    const POINT screen = host.ScreenPoint(CPoint(5, 5));
    // FALSE although a menu was shown: the choice was not one of the bar's own commands. The
    // result alone does not tell whether a menu came up.
    EXPECT_FALSE(host.bar->ShowContextMenu(host.bar.get(), screen.x, screen.y, nullptr));
    RibbonFrameHost::Pump();
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].back().text, "Extra");
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{40001});
}

TEST_F(KTRibbonBarContextMenuTest, TheCustomiseFormTicksTheDefaultCommands)
{
    // The first list is the default state; a later one leaves it.
    bar().SetQuickAccessCommands({rf::kLogin});
    // The toolbar now holds Login, while the default state still lists Preferences and Login. That
    // gives the form one unticked and one ticked entry.
    bar().RecalcLayout();
    menus.choose = [](const Menu&) { return 0; };
    CKTRibbonQuickAccessCustomizeButton* button = qat().GetCustomizeButton();
    ASSERT_NE(button, nullptr);
    const POINT screen = host.CenterOf(button->GetRect());
    bar().ShowQATCustomizeMenu(&bar(), screen.x, screen.y, button);
    EXPECT_FALSE(bar().IsQATCustomizeMenuShown());
    ASSERT_EQ(menus.shown.size(), 1u);
    const Menu& menu = menus.shown[0];
    ASSERT_GE(menu.size(), 3u);
    EXPECT_EQ(menu[0].id, B::kMenuTitle);
    EXPECT_EQ(menu[0].text, "Customize Quick Access Toolbar");
    // Default commands are listed under their negated ids, which keeps a chosen command apart from
    // the bar's own menu commands.
    EXPECT_EQ(menu[1].id, -int(rf::kPreferences));
    EXPECT_EQ(menu[1].text, "Preferences");
    EXPECT_FALSE(menu[1].checked);
    EXPECT_EQ(menu[2].id, -int(rf::kLogin));
    EXPECT_TRUE(menu[2].checked);
    // The form uses the same ids as the ordinary menu, with shorter texts that fit under its
    // title.
    EXPECT_EQ(Item(menu, B::kMenuCustomizeQAT)->text, "More Commands...");
    EXPECT_EQ(Item(menu, B::kMenuShowBelow)->text, "Show Below the Ribbon");
    EXPECT_EQ(Item(menu, B::kMenuCustomizeRibbon), nullptr);

    // Choosing a command ticks it on, choosing it again off.
    for (const bool expectOn : {true, false}) {
        menus.choose = [](const Menu&) { return -int(rf::kPreferences); };
        // Button and position are read again on each pass, since the change made by the first
        // choice can move or replace the button.
        const POINT at = host.CenterOf(qat().GetCustomizeButton()->GetRect());
        bar().ShowQATCustomizeMenu(&bar(), at.x, at.y, qat().GetCustomizeButton());
        EXPECT_EQ(qat().HasCommand(rf::kPreferences), expectOn);
        // Ticking an entry changes the toolbar and does not run the command.
        EXPECT_TRUE(host.frame->commands.empty());
    }
}

TEST_F(KTRibbonBarContextMenuTest, ARightClickIsRoutedByWhatLiesUnderIt)
{
    // An element: the ribbon menu, for it.
    marlevo::testkit::RightClickAt(host.CenterOf(InPanel(rf::kAddInput)->GetRect()));
    RibbonFrameHost::Pump();
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_NE(Item(menus.shown[0], B::kMenuAddToQAT), nullptr);
    EXPECT_EQ(menus.owners[0], &bar());

    // A caption button: nothing.
    bar().ShowBarsContextMenu(host.frame, host.CenterOf(bar().GetCaptionButton(2).GetRect()));
    // Still the one menu from the first click.
    EXPECT_EQ(menus.shown.size(), 1u);

    // The bare caption: the frame's system menu, whose choice the frame gets.
    const CRect caption = bar().GetCaptionRect();
    const CPoint bare(caption.CenterPoint().x - 100, caption.CenterPoint().y);
    // Proves that the point, 100 pixels left of the centre, really is bare caption before the
    // click relies on it.
    ASSERT_EQ(bar().HitTest(bare), nullptr);
    menus.choose = [](const Menu&) { return int(SC_MAXIMIZE); };
    bar().ShowBarsContextMenu(host.frame, host.ScreenPoint(bare));
    RibbonFrameHost::Pump();
    ASSERT_EQ(menus.shown.size(), 2u);
    EXPECT_NE(Item(menus.shown[1], int(SC_CLOSE)), nullptr);
    EXPECT_EQ(host.frame->systemCommands, std::vector<UINT>{SC_MAXIMIZE});
    // Undoes the maximising, so that the category rectangle read next belongs to the normal
    // layout.
    host.frame->ShowWindow(SW_RESTORE);
    RibbonFrameHost::Pump();

    // Below the caption with nothing under it: the ribbon menu without an element.
    menus.choose = nullptr;
    const CRect category = bar().GetActiveCategory()->GetRect();
    // Three pixels in from the bottom right corner: inside the category but clear of its panels.
    bar().ShowBarsContextMenu(host.frame, host.ScreenPoint(CPoint(category.right - 3, category.bottom - 3)));
    ASSERT_EQ(menus.shown.size(), 3u);
    EXPECT_EQ(Item(menus.shown[2], B::kMenuAddToQAT), nullptr);
    EXPECT_NE(Item(menus.shown[2], B::kMenuMinimize), nullptr);
}

TEST_F(KTRibbonBarContextMenuTest, NoMenuWithoutAManagerOrInAutoHideMode)
{
    bar().m_bAutoHideMode = TRUE;
    EXPECT_FALSE(bar().ShowBarsContextMenu(host.frame, host.CenterOf(InPanel(rf::kAddInput)->GetRect())));
    // Cleared before the next check, so that the open backstage alone must stop that menu.
    bar().m_bAutoHideMode = FALSE;
    bar().m_bBackstageShown = TRUE;
    EXPECT_FALSE(bar().ShowContextMenu(&bar(), 10, 10, nullptr));
    bar().m_bBackstageShown = FALSE;
    EXPECT_TRUE(menus.shown.empty());
}

TEST(KTRibbonBarContextMenu, NoMenuWithoutAManager)
{
    RibbonFrameHost host;
    // The manager is a global, so it is put back at the end. The checks in between are non-fatal,
    // so the test cannot return before that happens.
    CKTContextMenuManager* const saved = std::exchange(g_pContextMenuManager, nullptr);
    CKTBaseRibbonElement* add = host.bar->GetActiveCategory()->FindElementByID(rf::kAddInput);
    const POINT at = host.CenterOf(add->GetRect());
    EXPECT_FALSE(host.bar->ShowContextMenu(host.bar.get(), at.x, at.y, add));
    EXPECT_FALSE(add->IsHighlighted());
    g_pContextMenuManager = saved;
}

TEST_F(KTRibbonBarContextMenuTest, ACopyRebuiltAwayWhileItsMenuRunsIsNotTouchedAgain)
{
    CKTBaseRibbonElement* copy = OnQAT(rf::kPreferences);
    ASSERT_NE(copy, nullptr);
    // Computed before the menu opens, because the copy will no longer exist when the call returns.
    const POINT at = host.CenterOf(copy->GetRect());
    // Inside the menu's loop a posted list replaces the toolbar's commands.
    menus.choose = [this](const Menu&) {
        // The new list lacks Preferences, so delivering it destroys the copy while ShowContextMenu
        // is still running for it.
        bar().PostQuickAccessCommands({rf::kLogin}, TRUE);
        RibbonFrameHost::Pump();
        // Asks to remove the element that has just gone. The toolbar must keep its one new
        // command, and the highlight must not point at the dead copy.
        return int(B::kMenuRemoveFromQAT);
    };
    bar().ShowContextMenu(&bar(), at.x, at.y, copy);
    RibbonFrameHost::Pump();
    EXPECT_EQ(qat().GetCommandCount(), 1);
    EXPECT_NE(OnQAT(rf::kLogin), nullptr);
    EXPECT_EQ(bar().GetHighlighted(), nullptr);
}

TEST_F(KTRibbonBarContextMenuTest, TheEditMenuFollowsTheEditsState)
{
    // A plain edit control placed on the bar, so that its real selection, read-only style and text
    // decide which entries are enabled.
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(600, 60, 700, 80), &bar(), 4242));
    struct Case {
        const char* what;
        const char* text;
        int from, to;
        BOOL readOnly;
        bool cut, copy, paste, selectAll;  // enabled
    } cases[] = {
        {"a selection", "Input 1", 0, 5, FALSE, true, true, true, true},
        {"no selection", "Input 1", 3, 3, FALSE, false, false, true, true},
        {"read-only", "Input 1", 0, 5, TRUE, false, true, false, true},
        {"empty", "", 0, 0, FALSE, false, false, true, false},
    };
    // Something to paste.
    ASSERT_TRUE(::OpenClipboard(edit.GetSafeHwnd()));
    ::EmptyClipboard();
    // Four bytes hold "abc" and its terminating zero. The clipboard needs movable memory and owns
    // it once SetClipboardData succeeds, so it is not freed here.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(::GlobalLock(memory), "abc", 4);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text goes in first because setting it resets the selection, which is therefore made
        // last.
        edit.SetWindowText(c.text);
        edit.SetReadOnly(c.readOnly);
        edit.SetSel(c.from, c.to);
        bar().ShowEditContextMenu(&edit, CPoint(610, 70));
        const Menu& menu = menus.shown.back();
        EXPECT_EQ(Ids(menu), (std::vector<int>{B::kEditCut, B::kEditCopy, B::kEditPaste, kSep, B::kEditSelectAll}));
        EXPECT_EQ(menu[0].text, "Cut");
        EXPECT_EQ(menu[4].text, "Select All");
        // Cut needs a selection and a writable edit, copy a selection, paste a writable edit and
        // text on the clipboard, and select all some text.
        EXPECT_EQ(!menu[0].grayed, c.cut);
        EXPECT_EQ(!menu[1].grayed, c.copy);
        EXPECT_EQ(!menu[2].grayed, c.paste);
        EXPECT_EQ(!menu[4].grayed, c.selectAll);
        EXPECT_EQ(menus.owners.back(), &edit);
    }
    EXPECT_FALSE(bar().m_bEditContextMenuOpen);

    // Select all, then cut: the text goes to the clipboard.
    edit.SetReadOnly(FALSE);
    edit.SetWindowText("Input 1");
    // Only a caret, so the range 0 to 7 checked below, the full length of "Input 1", can come from
    // Select All alone.
    edit.SetSel(2, 2);
    menus.choose = [](const Menu&) { return int(B::kEditSelectAll); };
    bar().ShowEditContextMenu(&edit, CPoint(610, 70));
    int from = -1, to = -1;
    edit.GetSel(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 7);
    // Works on the selection left by the step before, so cutting empties the edit.
    menus.choose = [](const Menu&) { return int(B::kEditCut); };
    bar().ShowEditContextMenu(&edit, CPoint(610, 70));
    RibbonFrameHost::Pump();
    CString left;
    edit.GetWindowText(left);
    EXPECT_EQ(std::string(left), "");
    edit.DestroyWindow();
    // Leaves nothing of this test on the clipboard, which is shared by the whole session.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
}

TEST_F(KTRibbonBarContextMenuTest, ADefaultStateGivesTheToolbarItsShownCommands)
{
    CKTRibbonQATDefaultState state;
    state.AddCommand(rf::kAddInput);
    // FALSE keeps the command in the state without putting it on the toolbar.
    state.AddCommand(rf::kLogout, FALSE);
    state.AddCommand(rf::kLogin);
    bar().SetQuickAccessDefaultState(state);
    std::vector<UINT> shown;
    qat().GetElementCommandIDs(shown);
    EXPECT_EQ(shown, (std::vector<UINT>{rf::kAddInput, rf::kLogin}));
    EXPECT_EQ(qat().GetDefaultState().m_ids, (std::vector<UINT>{rf::kAddInput, rf::kLogout, rf::kLogin}));
    // The customise form lists the whole state, the hidden command unticked.
    menus.choose = nullptr;
    bar().ShowQATCustomizeMenu(&bar(), 10, 10, nullptr);
    // The title and the three commands of the state make 4, and the fixed entries below them,
    // separators included, make 5.
    EXPECT_EQ(Ids(menus.shown.back()).size(), 4u + 5u);
    EXPECT_FALSE(Item(menus.shown.back(), -int(rf::kLogout))->checked);
    EXPECT_TRUE(Item(menus.shown.back(), -int(rf::kLogin))->checked);
}

TEST(KTRibbonBarContextMenu, KeysFollowOnFromThoseInUseAndCaptionButtonsTakeTheirTarget)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    home->m_nKey = 7;
    for (int i = 0; i < home->GetPanelCount(); ++i) home->GetPanel(i)->m_nKey = i + 1;
    // A key out of sequence. The next one follows the highest in use, 9 + 1 = 10, and not the
    // number of panels.
    home->GetPanel(1)->m_nKey = 9;
    // The two flags choose what is recomputed: the first the category keys, the second the panel
    // keys.
    bar.RecomputeKeys(TRUE, FALSE);
    EXPECT_EQ(bar.GetNextCategoryKey(), 8);
    bar.RecomputeKeys(FALSE, TRUE);
    EXPECT_EQ(bar.GetNextPanelKey(), 10);
    // The counter can also go down: it is worked out from the keys in use now, so 1 gives 2 and
    // the earlier 8 is forgotten.
    home->m_nKey = 1;
    bar.RecomputeKeys(TRUE, FALSE);
    EXPECT_EQ(bar.GetNextCategoryKey(), 2);

    auto* close = new CKTRibbonCaptionButton(SC_CLOSE);
    bar.AddToTabRow(close);
    bar.SetCaptionButtonsTarget(host.frame);
    EXPECT_EQ(close->GetTargetWnd(), host.frame->GetSafeHwnd());
    bar.SetCaptionButtonsTarget(nullptr);
    EXPECT_EQ(close->GetTargetWnd(), nullptr);
}

constexpr UINT kGalleryId = 32990;

// A gallery in the tools panel, laid out.
CKTRibbonPaletteButton* AddGallery(CKTRibbonBar& bar)
{
    auto* gallery = new CKTRibbonPaletteButton(kGalleryId, "Styles", -1, -1, CSize(20, 20), 6);
    bar.GetActiveCategory()->GetPanel(rf::kToolsPanel)->Add(gallery);
    // Gives the new gallery a rectangle, from which the tests compute where to click.
    bar.RecalcLayout();
    return gallery;
}

TEST_F(KTRibbonBarContextMenuTest, AGalleryOffersOnlyItselfAfterAskingTheFrame)
{
    CKTRibbonPaletteButton* gallery = AddGallery(bar());
    const UINT asked = VIVI_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU();
    Menu menu = MenuFor(gallery);
    ASSERT_EQ(Ids(menu), std::vector<int>{B::kMenuAddToQAT}) << "no standard items";
    EXPECT_EQ(menu[0].text, "&Add Gallery to Quick Access Toolbar");
    EXPECT_FALSE(menu[0].grayed);
    // Asked once for one menu, with the gallery in lParam.
    ASSERT_EQ(Told(asked).size(), 1u);
    EXPECT_EQ(Told(asked)[0].second, reinterpret_cast<LPARAM>(gallery));
    EXPECT_NE(Told(asked)[0].first, WPARAM(0)) << "the menu travels with the question";

    // An icon of the gallery stands for it: its command adds the gallery.
    CKTRibbonPaletteIcon icon(gallery, 0);
    // Taken before the choice, so the check below shows that exactly one command was added.
    const int count = qat().GetCommandCount();
    menus.choose = [](const Menu&) { return int(B::kMenuAddToQAT); };
    const POINT at = host.CenterOf(gallery->GetRect());
    EXPECT_TRUE(bar().ShowContextMenu(&bar(), at.x, at.y, &icon));
    RibbonFrameHost::Pump();
    EXPECT_EQ(Ids(menus.shown.back()), std::vector<int>{B::kMenuAddToQAT});
    EXPECT_EQ(qat().GetCommandCount(), count + 1);
    CKTBaseRibbonElement* copy = OnQAT(kGalleryId);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dynamic_cast<CKTRibbonPaletteIcon*>(copy), nullptr) << "the gallery went on the toolbar, not the icon";
    menu = MenuFor(gallery);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_TRUE(menu[0].grayed) << "already on the toolbar";

    // The icons of the toolbar's copy offer nothing; a frame that refuses leaves no menu.
    auto* copyGallery = dynamic_cast<CKTRibbonPaletteButton*>(copy);
    ASSERT_NE(copyGallery, nullptr);
    CKTRibbonPaletteIcon onToolbar(copyGallery, 0);
    // Neither of the next two calls may add a menu to this count.
    const size_t shown = menus.shown.size();
    EXPECT_FALSE(bar().ShowContextMenu(&bar(), at.x, at.y, &onToolbar));
    // A non-zero answer refuses the menu, so the gallery that had one before now gets none.
    host.frame->answers[asked] = 1;
    EXPECT_FALSE(bar().ShowContextMenu(&bar(), at.x, at.y, gallery));
    EXPECT_EQ(menus.shown.size(), shown);
    host.frame->answers.erase(asked);
}

TEST_F(KTRibbonBarContextMenuTest, TheCustomiseFormsTitleIsNoCommand)
{
    // A command whose id the title's negation would name.
    auto* two = new CKTRibbonButton(UINT(-B::kMenuTitle), "Two");
    bar().GetActiveCategory()->GetPanel(rf::kToolsPanel)->Add(two);
    bar().RecalcLayout();
    const int count = qat().GetCommandCount();
    // Chooses the title itself. Command entries come back as negated ids, so unless the title is
    // treated apart, the choice would be read as the command "Two".
    menus.choose = [](const Menu& menu) { return menu.front().id; };
    bar().ShowQATCustomizeMenu(&bar(), 10, 10, nullptr);
    RibbonFrameHost::Pump();
    EXPECT_EQ(menus.shown.back().front().id, int(B::kMenuTitle));
    EXPECT_EQ(qat().GetCommandCount(), count);
    // "Two" is a real command in the panel, so mistaking the title for it would put it on the
    // toolbar and show up here.
    EXPECT_FALSE(qat().HasCommand(UINT(-B::kMenuTitle)));
}

TEST_F(KTRibbonBarContextMenuTest, TheEditMenuReadsInTheBarsDirection)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(600, 60, 700, 80), &bar(), 4243));
    std::vector<BOOL> rightToLeft;
    menus.choose = [&rightToLeft](const Menu&) {
        // Read while the menu is open, because the flag is set back before the call returns.
        rightToLeft.push_back(CKTPopupMenu::m_bForceRTL);
        return 0;
    };
    bar().ShowEditContextMenu(&edit, CPoint(610, 70));
    // The style goes on the bar and not on the edit, whose menu has to follow it all the same.
    bar().ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    bar().ShowEditContextMenu(&edit, CPoint(610, 70));
    bar().ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    EXPECT_EQ(rightToLeft, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_FALSE(CKTPopupMenu::m_bForceRTL) << "only for the menu's time";
    edit.DestroyWindow();
}

TEST_F(KTRibbonBarContextMenuTest, OnTheWholeRibbonsPopupAToolbarReshapeReopensItAndOtherCommandsKeepIt)
{
    CKTDisableMenuAnimation noAnimation;
    // Bit 1 allows hiding the toolbar, which the second half of the test chooses.
    bar().SetQATEditFlags(1);
    bar().SetAutoHideMode(TRUE);
    RibbonFrameHost::Pump();
    bar().ShowRibbonPopup(TRUE);
    RibbonFrameHost::Pump();
    CKTRibbonPanelMenuBar* popupBar = bar().GetRibbonPopupBar();
    ASSERT_NE(popupBar, nullptr);
    // The popup window is the parent of the bar inside it, and it is what GetActiveMenu is
    // compared with below.
    CWnd* popup = popupBar->GetParent();

    // A command off the toolbar: the popup stays the active one, its commands updated at once.
    int updates = 0;
    host.frame->onUpdate = [&updates](CCmdUI*) {
        // Counts the update requests and returns false, so that the frame goes on handling them as
        // usual.
        ++updates;
        return false;
    };
    CKTBaseRibbonElement* login = OnQAT(rf::kLogin);
    ASSERT_NE(login, nullptr);
    menus.choose = [](const Menu&) { return int(B::kMenuRemoveFromQAT); };
    // The menu belongs to the popup's bar here. Windows uses -1, -1 for a context menu asked for
    // from the keyboard, with no mouse position.
    bar().ShowContextMenu(popupBar, -1, -1, login);
    // Checked before any messages are pumped, so the update has to happen within the call.
    EXPECT_GT(updates, 0);
    RibbonFrameHost::Pump();
    // The function refers to a local of this test and must not stay behind in the frame, which
    // outlives it.
    host.frame->onUpdate = nullptr;
    EXPECT_EQ(OnQAT(rf::kLogin), nullptr);
    // The same pointer as before: the popup was neither closed nor rebuilt.
    EXPECT_EQ(bar().GetRibbonPopupBar(), popupBar);
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), popup);

    // Hiding the toolbar reshapes the ribbon: the popup closes and comes up again.
    menus.choose = [](const Menu&) { return int(B::kMenuToggleQAT); };
    bar().ShowContextMenu(popupBar, -1, -1, nullptr);
    RibbonFrameHost::Pump();
    EXPECT_FALSE(bar().IsQATVisible());
    // Asked for again, since the earlier pointer belongs to the popup that was closed.
    ASSERT_NE(bar().GetRibbonPopupBar(), nullptr) << "open again";
    EXPECT_TRUE(::IsWindow(bar().GetRibbonPopupBar()->GetSafeHwnd()));
    bar().ShowRibbonPopup(FALSE);
    RibbonFrameHost::Pump();
    EXPECT_EQ(bar().GetRibbonPopupBar(), nullptr);
}

}  // namespace
