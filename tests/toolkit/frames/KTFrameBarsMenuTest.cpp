// The bars menu of a frame (the dock manager's list, its commands and
// command updates through the frame's routing, the popup of the bars-menu
// command), the accessibility events of the frame's popups and what the
// frame does when it loses the activation (to any window but one of the
// toolkit's popup windows).
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MenuItems.h"
#include "platform/user/WinEvent.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// SetUp and DockPlain both pass this id to DockBarAt, so the toolbar and the plain bars all go to
// the same dock bar.
constexpr UINT kTopDockBar = 0xE81B;
// The ids of the bars double as command ids: a bar's item in the menu carries the bar's own id,
// and a WM_COMMAND with that id shows or hides the bar.
constexpr UINT kStandard = 0xE800, kFormat = 0x9101, kOutput = 0x9201, kFixed = 0x9202, kHidden = 0x9203;
// These ids are kept apart from the ids of the bars, because the manager's routing tells a listed
// bar by the id alone. The accessibility test also uses kOpen + 1, so that value must stay free
// too.
constexpr UINT kCustomize = 0x9300, kBarsCommand = 0x9400, kWindowCommand = 0x9401, kOpen = 0x9402;

// A bar of a fixed size (deletes itself with its window); it may refuse to
// be listed.
class PlainBar : public CKTControlBar {
public:
    // Read only when a list is built, so DockPlain's caller can still clear it after the bar is
    // docked.
    BOOL listable = TRUE;
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override { return horizontal ? CSize(120, 26) : CSize(26, 120); }
    BOOL AllowsListingInBarsMenu() const override { return listable; }
    // The object is gone once its window is destroyed, so a test that destroys a bar must drop its
    // pointer, and no test deletes one.
    void PostNcDestroy() override { delete this; }
};

// The frame's menu: "&View" holds the bars-menu command, "&Window" the
// window-menu command.
HMENU MakeMenu()
{
    // The order of the two popups matters: OpenMenuBarItem(0) means "&View" and OpenMenuBarItem(1)
    // means "&Window". MF_POPUP hands each submenu to the menu it is appended to, so neither is
    // destroyed separately.
    HMENU view = CreatePopupMenu();
    AppendMenuA(view, MF_STRING, kBarsCommand, "&Toolbars");
    HMENU window = CreatePopupMenu();
    AppendMenuA(window, MF_STRING, kWindowCommand, "&Windows");
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    return menu;
}

using Item = marlevo::testkit::MenuItem;
using marlevo::testkit::MenuItemsOf;

// The items of a popup's bar.
std::vector<Item> ItemsOf(const CKTPopupMenu& popup)
{
    // Reads the buttons the popup really shows, not the menu handle it was made from, so a popup
    // whose items were replaced is seen with its new ones. The popup must be open, as its bar is
    // used without a null check.
    std::vector<Item> items;
    const CKTPopupMenuBar& bar = *popup.GetMenuBar();
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CKTToolbarButton* button = bar.GetButton(i);
        items.push_back({button->m_nID, std::string(button->m_strText)});
    }
    return items;
}

// Records what a command update sets. Both fields start at -1, so an update that never calls
// SetCheck or Enable differs from one that sets 0. The overrides do not call the base, so no menu
// or control has to stand behind the update.
class CheckSpy : public CCmdUI {
public:
    int check = -1;
    int enabled = -1;
    void SetCheck(int value) override { check = value; }
    void Enable(BOOL on) override { enabled = on; }
};

// The menu events among the accessibility events raised since the last
// take (of the window only, when one is given).
std::vector<DWORD> MenuEvents(HWND window = nullptr)
{
    // Taking the events empties the record, including events the filter drops. A call whose result
    // is ignored therefore serves to clear the record.
    std::vector<DWORD> events;
    for (const auto& record : marlevo::user::TakeWinEvents())
        if (record.event >= EVENT_SYSTEM_MENUSTART && record.event <= EVENT_SYSTEM_MENUPOPUPEND &&
            (window == nullptr || record.window == window))
            events.push_back(record.event);
    return events;
}

// Gives each test a frame with four docked bars of which two qualify for the list: Standard, a
// closable toolbar, and Output, a closable plain bar. The default list is thus Standard, a
// separator, Output. TearDown undoes the global state the tests change.
class BarsMenuTest : public FramePopupsTest {
protected:
    void SetUp() override
    {
        FramePopupsTest::SetUp();
        frame = new CKTFrameWnd;
        // With automatic enabling on, the class library disables menu items that have no handler,
        // and the fixture adds no handlers for its commands.
        frame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
        frameWindow = frame->GetSafeHwnd();
        ::SetMenu(frameWindow, MakeMenu());
        ASSERT_TRUE(frame->EnableDockSides(0xF000));
        // The menu is already on the frame here; the tests rely on the bar's buttons following its
        // order.
        ASSERT_TRUE(frame->Impl().CreateMenuBar());
        menuBar = frame->Impl().GetMenuBar();

        standard = new CKTToolBar;
        ASSERT_TRUE(standard->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kStandard));
        standard->SetWindowText("Standard");
        // Enabling docking leaves a toolbar only its float capability: the
        // close capability comes after it.
        standard->EnableDocking(0xF000);
        standard->SetControlBarStyle(kBarCanFloat | kBarCanClose);
        frame->RegisterBar(standard);
        frame->DockBarAt(standard, kTopDockBar);
        output = DockPlain(kOutput, "Output", kBarCanClose);
        // Without the close capability this bar must stay off the list, which the routing test
        // uses as its unlisted id.
        DockPlain(kFixed, "Fixed", 0);
        // This bar is closable, so only its own refusal can keep it off the list.
        DockPlain(kHidden, "Unlisted", kBarCanClose)->listable = FALSE;
        frame->RecalcLayout();
        app.m_pMainWnd = frame;
        ::SetActiveWindow(frameWindow);
        PumpTranslated();
        manager().EnableBarsMenu(TRUE);
    }
    void TearDown() override
    {
        // Cleared before the frame's window is destroyed, because the frame deletes itself with it
        // and the application would be left with a dangling pointer.
        app.m_pMainWnd = nullptr;
        CloseOpenPopup();
        // The customise mode and the accessibility flag outlive the frame, so a test that ends
        // early on a failed assertion would otherwise pass them on to the next one.
        KTToolBarClass::SetCustomizeMode(FALSE);
        globalData.bAccessibility = FALSE;
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        // The toolbar does not delete itself as the plain bars do. It is deleted after the frame's
        // window, and with it the toolbar's own child window, is gone; if SetUp stopped early the
        // pointer is null and nothing happens.
        delete standard;
        FramePopupsTest::TearDown();
    }

    PlainBar* DockPlain(UINT id, LPCSTR name, DWORD controlBarStyle)
    {
        auto* bar = new PlainBar;
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(bar->CreateBar(nullptr, WS_CHILD | WS_VISIBLE | 0x2000, CRect(0, 0, 0, 0), frame, id,
                                   controlBarStyle));
        bar->SetWindowText(name);
        bar->EnableDocking(0xF000);
        frame->DockBarAt(bar, kTopDockBar);
        return bar;
    }
    CKTDockManager& manager() { return frame->DockManager(); }
    // A popup of the frame with the menu's items (the handle stays ours).
    CKTPopupMenu* OpenOnFrame(HMENU menu)
    {
        auto* popup = new CKTPopupMenu;
        // The caller keeps the menu handle, can open several popups from it in turn, and must
        // destroy it after the last one has closed.
        popup->KeepMenuHandle();
        popup->m_bTrackMode = TRUE;
        // Creation can be refused, as in customise mode. A refused popup is deleted here and
        // reported as null; one that opened is closed by the caller with WM_CLOSE and never
        // deleted by hand.
        if (!popup->CreatePopup(frame, 20, 20, menu, FALSE, TRUE)) {
            delete popup;
            return nullptr;
        }
        return popup;
    }
    // Clicks the menu bar's item and answers the popup it opened.
    CKTPopupMenu* OpenMenuBarItem(int index)
    {
        // The button's rectangle is in the bar's client coordinates while the click needs screen
        // coordinates. The click only takes effect once the messages are pumped, so the popup is
        // looked up after that.
        CPoint centre = menuBar->GetButton(index)->Rect().CenterPoint();
        menuBar->ClientToScreen(&centre);
        marlevo::testkit::ClickAt(centre);
        PumpTranslated();
        return OpenPopup();
    }
    // The frame's routing of a command update.
    CheckSpy Update(UINT id)
    {
        CheckSpy ui;
        ui.m_nID = id;
        // Fails the test when nobody answers the update, so this helper suits only ids that are
        // listed while the bars menu is shown. Refusals are tested by calling RouteBarCommand
        // directly.
        EXPECT_TRUE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        return ui;
    }

    CKTFrameWnd* frame = nullptr;
    HWND frameWindow = nullptr;  // the frame deletes itself with its window
    CKTMenuBar* menuBar = nullptr;
    // Owned by the fixture and deleted in TearDown.
    CKTToolBar* standard = nullptr;
    // Deletes itself with its window; a test that destroys it sets this to null.
    PlainBar* output = nullptr;
};

// A separator reads back as id 0 with no text, both from a menu and from a popup's buttons.
const Item kSeparator{0, ""};

// ---- the list --------------------------------------------------------------------------------------------------

TEST_F(BarsMenuTest, TheListHoldsClosableListableBarsToolbarsFirst)
{
    struct Case {
        const char* name;
        BOOL toolbarsOnly;
        UINT customize;
        std::vector<Item> expected;
    };
    // Four bars are docked but only Standard and Output appear: Fixed cannot be closed and
    // Unlisted refuses. The separator needs something on both sides, so it goes away when only
    // toolbars are asked for.
    const Case cases[] = {
        {"all bars", FALSE, 0, {{kStandard, "Standard"}, kSeparator, {kOutput, "Output"}}},
        {"toolbars only", TRUE, 0, {{kStandard, "Standard"}}},
        {"with a customize item",
         FALSE,
         kCustomize,
         {{kStandard, "Standard"}, kSeparator, {kOutput, "Output"}, kSeparator, {kCustomize, "Customize..."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The label is passed in every case, but with id 0 it must add neither an item nor a
        // separator at the end.
        manager().EnableBarsMenu(TRUE, c.customize, "Customize...");
        HMENU menu = CreatePopupMenu();
        manager().BuildBarsMenu(menu, c.toolbarsOnly);
        EXPECT_EQ(MenuItemsOf(menu), c.expected);
        DestroyMenu(menu);
    }
}

TEST_F(BarsMenuTest, NoSeparatorLeadsTheListWithoutToolbars)
{
    // Taking away the close capability drops the only toolbar from the list, which leaves Output
    // alone with nothing to be separated from.
    standard->SetControlBarStyle(0);
    HMENU menu = CreatePopupMenu();
    manager().BuildBarsMenu(menu, FALSE);
    EXPECT_EQ(MenuItemsOf(menu), (std::vector<Item>{{kOutput, "Output"}}));
    DestroyMenu(menu);
}

// ---- commands and updates ---------------------------------------------------------------------------------------

TEST_F(BarsMenuTest, TheContextMenuOpensThroughTheFrameAndItsItemsToggleTheirBars)
{
    CRect rect;
    output->GetWindowRect(rect);
    ASSERT_TRUE(output->ShowBarsContextMenu(frame, rect.CenterPoint()));
    CKTPopupMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ItemsOf(*popup), (std::vector<Item>{{kStandard, "Standard"}, kSeparator, {kOutput, "Output"}}));
    EXPECT_TRUE(manager().IsBarsMenuShown());

    // The update has to come before the command, because the command empties the list and Update
    // expects an answer.
    const CheckSpy shown = Update(kOutput);
    EXPECT_EQ(shown.check, 1) << "a visible bar is checked";
    EXPECT_EQ(shown.enabled, TRUE);

    // SendMessage returns after the command is handled, so the result can be checked at once
    // without pumping.
    frame->SendMessage(WM_COMMAND, kOutput, 0);
    EXPECT_FALSE(output->IsVisible()) << "the command hides the bar";
    EXPECT_FALSE(frame->OnCmdMsg(kOutput, CN_COMMAND, nullptr, nullptr))
        << "a command empties the list until the menu is built again";

    popup->SendMessage(WM_CLOSE);
    EXPECT_FALSE(manager().IsBarsMenuShown()) << "updates stop with the popup";
}

TEST_F(BarsMenuTest, RoutingAnswersOnlyForListedIdsWhileAllowed)
{
    HMENU menu = CreatePopupMenu();
    manager().BuildBarsMenu(menu, FALSE);
    // The manager keeps its own list of bars from the build, so routing works on after the menu
    // handle is gone.
    DestroyMenu(menu);
    CheckSpy ui;
    ui.m_nID = kOutput;
    EXPECT_FALSE(manager().RouteBarCommand(kOutput, -1, &ui)) << "no updates before the menu shows";
    // Stands in for the popup's opening, which normally marks the menu as shown and so lets
    // updates through.
    manager().SetBarsMenuShown();
    EXPECT_FALSE(manager().RouteBarCommand(kFixed, -1, &ui)) << "an unlisted bar";
    // The id is listed and the menu counts as shown, so only the notification code can cause this
    // refusal.
    EXPECT_FALSE(manager().RouteBarCommand(kOutput, 0x4E0000, &ui)) << "a notification with data";
    manager().EnableBarsMenu(FALSE);
    EXPECT_FALSE(manager().RouteBarCommand(kOutput, CN_COMMAND, nullptr)) << "the menu is off";
    EXPECT_TRUE(output->IsVisible());

    // Switching the menu off and on again keeps both the list and the shown mark: the update below
    // is answered without a new build.
    manager().EnableBarsMenu(TRUE);
    output->ShowBar(FALSE, FALSE, FALSE);
    // Update first and command second, as the command uses up the list.
    EXPECT_TRUE(manager().RouteBarCommand(kOutput, -1, &ui));
    EXPECT_EQ(ui.check, 0) << "a hidden bar is not checked";
    EXPECT_TRUE(manager().RouteBarCommand(kOutput, CN_COMMAND, nullptr));
    EXPECT_TRUE(output->IsVisible()) << "the command shows a hidden bar";
}

TEST_F(BarsMenuTest, ABarDestroyedAfterTheMenuWasBuiltIsLeftAlone)
{
    HMENU menu = CreatePopupMenu();
    manager().BuildBarsMenu(menu, FALSE);
    DestroyMenu(menu);
    manager().SetBarsMenuShown();
    // The bar leaves the manager before its window goes, yet its id stays in the list that was
    // already built. That leftover entry is what the test is about.
    manager().RemoveBar(output);
    output->DestroyWindow();
    output = nullptr;

    CheckSpy ui;
    ui.m_nID = kOutput;
    // The id still counts as listed, so the update is answered, but as disabled and unchecked
    // because no bar is found for it.
    EXPECT_TRUE(manager().RouteBarCommand(kOutput, -1, &ui));
    EXPECT_EQ(ui.enabled, FALSE);
    EXPECT_EQ(ui.check, 0);
    EXPECT_TRUE(manager().RouteBarCommand(kOutput, CN_COMMAND, nullptr)) << "taken, and nothing is touched";
}

TEST_F(BarsMenuTest, NoMenuOpensWhenItIsOffInPrintPreviewOrWithoutPopups)
{
    manager().EnableBarsMenu(FALSE);
    EXPECT_FALSE(manager().ShowBarsMenu(CPoint(50, 50)));
    EXPECT_EQ(OpenPopup(), nullptr);

    manager().EnableBarsMenu(TRUE);
    // This frame never gets a window; it is enough that the pointer to a preview frame is not
    // null.
    CFrameWnd preview;
    frame->m_pPrintPreviewFrame = &preview;
    EXPECT_FALSE(manager().ShowBarsMenu(CPoint(50, 50))) << "a print preview runs";
    EXPECT_EQ(OpenPopup(), nullptr);
    // If the refused menu had left a list behind, this command would be taken and would hide
    // Output, so the next check covers the same rule from the other side.
    EXPECT_FALSE(frame->OnCmdMsg(kOutput, CN_COMMAND, nullptr, nullptr)) << "no list is left behind";
    EXPECT_TRUE(output->IsVisible());
    // The preview frame is a local and the fixture's frame outlives it, so the pointer must be
    // reset before the test returns.
    frame->m_pPrintPreviewFrame = nullptr;
    EXPECT_FALSE(manager().IsBarsMenuShown());
}

// ---- the popups of the bars-menu and window-menu commands -------------------------------------------------------

TEST_F(BarsMenuTest, ThePopupOfTheBarsCommandListsTheBars)
{
    // A popup holding this command shows the list of bars in place of its own items: "&Toolbars"
    // is not among the expected ones.
    frame->Impl().m_nBarsMenuCommand = kBarsCommand;
    CKTPopupMenu* popup = OpenMenuBarItem(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ItemsOf(*popup), (std::vector<Item>{{kStandard, "Standard"}, kSeparator, {kOutput, "Output"}}));
    EXPECT_TRUE(manager().IsBarsMenuShown());
    // No call to SetBarsMenuShown is needed here, since opening the popup did that, and Update
    // would fail without it.
    EXPECT_EQ(Update(kStandard).check, 1);
}

// A docking pane that deletes itself with its window.
class LogPane : public CKTDockingControlBar {
public:
    void PostNcDestroy() override { delete this; }
};

TEST_F(BarsMenuTest, HiddenBarsAndPanesStayListedUnchecked)
{
    constexpr UINT kLog = 0x9204;
    auto* pane = new LogPane;
    ASSERT_TRUE(pane->CreatePaneSized("Log", frame, CSize(120, 120), TRUE, kLog,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x1000, 0x20,
                                      kBarCanFloat | kBarCanClose));
    pane->EnableDocking(0xF000);
    ASSERT_TRUE(pane->DockAtFrameSide(0x1000));
    // Both are hidden before the popup opens, which shows that being visible is no condition for
    // being listed. It only decides the check mark.
    output->ShowBar(FALSE, FALSE, FALSE);
    pane->ShowBar(FALSE, FALSE, FALSE);
    frame->RecalcLayout();
    ASSERT_FALSE(pane->IsVisible());

    frame->Impl().m_nBarsMenuCommand = kBarsCommand;
    CKTPopupMenu* popup = OpenMenuBarItem(0);
    ASSERT_NE(popup, nullptr);
    // The panes come in the frame's list order: the log, docked after the
    // output, is listed after it.
    EXPECT_EQ(ItemsOf(*popup),
              (std::vector<Item>{{kStandard, "Standard"}, kSeparator, {kOutput, "Output"}, {kLog, "Log"}}));
    EXPECT_EQ(Update(kStandard).check, 1);
    EXPECT_EQ(Update(kOutput).check, 0);
    EXPECT_EQ(Update(kLog).check, 0);
    // Chosen from the popup, the hidden pane shows again.
    popup->SendMessage(WM_CLOSE);
    // Closing the popup stops the updates but leaves the list, so a command that arrives
    // afterwards still finds its pane.
    frame->SendMessage(WM_COMMAND, kLog, 0);
    EXPECT_TRUE(pane->IsVisible());
}

TEST_F(BarsMenuTest, CustomisationRefusesTheBarsAndWindowPopupsOnly)
{
    frame->Impl().m_nBarsMenuCommand = kBarsCommand;
    frame->Impl().m_nWindowMenuCommand = kWindowCommand;
    struct Case {
        UINT command;
        BOOL customizing;
        bool opens;
    };
    // The third case shows that customising alone refuses nothing, the fourth that the window
    // command is refused only while customising.
    const Case cases[] = {{kBarsCommand, TRUE, false}, {kWindowCommand, TRUE, false},
                          {kOpen, TRUE, true},         {kWindowCommand, FALSE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The mode must be set before the popup is created, since the refusal happens at creation.
        KTToolBarClass::SetCustomizeMode(c.customizing);
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, c.command, "Item");
        CKTPopupMenu* popup = OpenOnFrame(menu);
        EXPECT_EQ(popup != nullptr, c.opens);
        if (popup != nullptr) {
            EXPECT_EQ(ItemsOf(*popup), (std::vector<Item>{{c.command, "Item"}})) << "the items are kept";
            popup->SendMessage(WM_CLOSE);
        }
        DestroyMenu(menu);
    }
}

// ---- accessibility events ---------------------------------------------------------------------------------------

TEST_F(BarsMenuTest, PopupsRaiseStartAndEndEventsTheMenuBarsRootTheMenuEndToo)
{
    globalData.bAccessibility = TRUE;
    // Drops what was recorded so far, so that only the events of the steps below are compared.
    marlevo::user::TakeWinEvents();
    CKTPopupMenu* popup = OpenMenuBarItem(1);
    ASSERT_NE(popup, nullptr);
    // The handle is taken now because the popup object must not be used after WM_CLOSE.
    const HWND window = popup->GetSafeHwnd();
    EXPECT_EQ(MenuEvents(), (std::vector<DWORD>{EVENT_SYSTEM_MENUPOPUPSTART}));
    popup->SendMessage(WM_CLOSE);
    EXPECT_EQ(MenuEvents(window), (std::vector<DWORD>{EVENT_SYSTEM_MENUEND, EVENT_SYSTEM_MENUPOPUPEND}))
        << "both for the popup's window";

    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, kOpen, "Open");
    popup = OpenOnFrame(menu);
    ASSERT_NE(popup, nullptr);
    popup->SendMessage(WM_CLOSE);
    EXPECT_EQ(MenuEvents(), (std::vector<DWORD>{EVENT_SYSTEM_MENUPOPUPSTART, EVENT_SYSTEM_MENUPOPUPEND}))
        << "a context popup is no menu of the menu bar";

    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, kOpen + 1, "Inner");
    // The submenu now belongs to the menu, so the single DestroyMenu at the end frees both.
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");
    popup = OpenOnFrame(menu);
    ASSERT_NE(popup, nullptr);
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    // Button 0 is "Open", so button 1 is the "More" item that opens the submenu.
    CPoint more = popup->GetMenuBar()->GetButton(1)->Rect().CenterPoint();
    popup->GetMenuBar()->ClientToScreen(&more);
    marlevo::testkit::ClickAt(more);
    PumpTranslated();
    CKTPopupMenu* inner = OpenPopup();
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(CKTPopupMenu::GetParentPopupMenu(inner), popup);
    // Closes the inner popup only. The three events expected below are then the outer start, the
    // inner start and the inner end; a second start for the outer popup on its return would make
    // four.
    CKTPopupMenu::CloseMenu(inner);
    PumpTranslated();
    ASSERT_EQ(OpenPopup(), popup) << "the outer popup is active again";
    EXPECT_EQ(MenuEvents(), (std::vector<DWORD>{EVENT_SYSTEM_MENUPOPUPSTART, EVENT_SYSTEM_MENUPOPUPSTART,
                                                EVENT_SYSTEM_MENUPOPUPEND}))
        << "the outer popup starts once";
    popup->SendMessage(WM_CLOSE);
    // Discards the outer popup's end event, which would otherwise turn up in the last check.
    MenuEvents();

    globalData.bAccessibility = FALSE;
    popup = OpenOnFrame(menu);
    ASSERT_NE(popup, nullptr);
    popup->SendMessage(WM_CLOSE);
    EXPECT_TRUE(MenuEvents().empty()) << "no events with the accessibility support off";
    DestroyMenu(menu);
}

TEST_F(BarsMenuTest, AFocusedMenuBarTellsOfItsFocusWhenItsPopupCloses)
{
    globalData.bAccessibility = TRUE;
    CKTPopupMenu* popup = OpenMenuBarItem(1);
    ASSERT_NE(popup, nullptr);
    menuBar->SetFocus();
    // Taken after SetFocus, so a focus event raised by that call is dropped and the one found
    // below must come from closing the popup.
    marlevo::user::TakeWinEvents();
    popup->SendMessage(WM_CLOSE);
    const auto events = marlevo::user::TakeWinEvents();
    const bool focusTold = std::any_of(events.begin(), events.end(), [&](const auto& record) {
        return record.event == EVENT_OBJECT_FOCUS && record.window == menuBar->GetSafeHwnd();
    });
    EXPECT_TRUE(focusTold);
}

// ---- activation -------------------------------------------------------------------------------------------------

TEST_F(BarsMenuTest, LosingTheActivationClosesTheMenuBarsMenuOutsideCustomisation)
{
    for (const BOOL customizing : {TRUE, FALSE}) {
        SCOPED_TRACE(customizing);
        // The popup opens before the mode is set, so both passes start from the same state and
        // differ only in how the deactivation is handled.
        ASSERT_NE(OpenMenuBarItem(1), nullptr);
        KTToolBarClass::SetCustomizeMode(customizing);
        // The last parameter is 0, so no window is named as the one being activated, and this
        // counts as a loss to something other than a toolkit popup.
        frame->SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
        PumpTranslated();
        EXPECT_EQ(OpenPopup() != nullptr, customizing == TRUE);
        KTToolBarClass::SetCustomizeMode(FALSE);
        // While customising the popup survives, so it is closed here and the next pass starts with
        // none open.
        if (CKTPopupMenu* popup = OpenPopup()) popup->SendMessage(WM_CLOSE);
    }
}


// The other window of an activation change: an owned popup of the frame
// that counts the class library's floating-state question.
template <class Base>
std::unique_ptr<MessageCounting<Base, WM_FLOATSTATUS>> OwnedPopup(CWnd* owner)
{
    auto window = std::make_unique<MessageCounting<Base, WM_FLOATSTATUS>>();
    // The frame is passed as the owner of a WS_POPUP window, which makes it one of the owned
    // windows the class library asks when the activation changes.
    EXPECT_TRUE(window->CreateEx(0, AfxRegisterWndClass(0), "Other", WS_POPUP, CRect(10, 10, 60, 60), owner, 0));
    return window;
}

TEST_F(BarsMenuTest, TheToolkitsPopupWindowsLeaveTheFramesActivationAsItIs)
{
    for (const bool toolkitPopup : {false, true}) {
        SCOPED_TRACE(toolkitPopup ? "toolkit popup window" : "plain popup window");
        auto plain = OwnedPopup<CWnd>(frame);
        auto toolkit = OwnedPopup<CKTPopupWindow>(frame);
        // Both windows exist in each pass and only the one named in WM_ACTIVATE changes. A
        // difference in the counts thus comes from the activated window's kind, not from which
        // windows the frame owns.
        const HWND other = toolkitPopup ? toolkit->GetSafeHwnd() : plain->GetSafeHwnd();
        ASSERT_NE(OpenMenuBarItem(1), nullptr);
        frame->SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(other));
        PumpTranslated();
        // The class library tells the frame's owned windows of a change, and
        // hears nothing of one to a toolkit popup window.
        EXPECT_EQ(plain->count > 0, !toolkitPopup);
        // The question goes to all owned windows or to none: with the plain window activated both
        // counts rise, with the toolkit's popup both stay 0 and the menu stays open.
        EXPECT_EQ(toolkit->count > 0, !toolkitPopup);
        EXPECT_EQ(OpenPopup() != nullptr, toolkitPopup);
        CloseOpenPopup();
        plain->DestroyWindow();
        toolkit->DestroyWindow();
    }
}

}  // namespace
