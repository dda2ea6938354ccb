// The ribbon's popups in the application's frame: a tab-row button's menu
// of sub-items opened by a click or by key tips, where it opens, commands
// chosen by the mouse and by keys (posted once, the popup closed after the
// message, the whole chain of a nested menu closed), a popup kept open, and
// sizes of sub-item menus.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "platform/user/WinEvent.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTDlgPopupMenu.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTShadowWnd.h"
#include "toolkit/toolbars/KTToolBarClass.h"

// An item that repeats its action every 50 ms while held, up to a limit; its copies share the count.
class CRepeatingMenuItem : public CFakeRibbonElement {
    // DECLARE_DYNCREATE, with IMPLEMENT_DYNCREATE below, gives the class a CreateObject, so that
    // code holding only its runtime class can make another one. That needs a constructor without
    // arguments.
    DECLARE_DYNCREATE(CRepeatingMenuItem)
public:
    // The interval goes out through the reference and TRUE asks for the repetition. With 50 ms, a
    // hold of 120 ms gives two steps, at 50 and at 100.
    BOOL QueryAutoRepeat(int& delay) override
    {
        delay = 50;
        return TRUE;
    }
    // The count goes up before the comparison, so the call that declines is counted too. With
    // s_limit 4 and s_repeats at 3, the next call makes it 4, returns FALSE and the count stays at
    // 4.
    BOOL OnAutoRepeat() override { return ++s_repeats < s_limit; }
    // Static, because the test creates one object while the popup repeats the action on its copy.
    // The values outlive a menu, so a test sets both before it presses the button.
    static int s_repeats, s_limit;
};
IMPLEMENT_DYNCREATE(CRepeatingMenuItem, CFakeRibbonElement)
int CRepeatingMenuItem::s_repeats = 0;
int CRepeatingMenuItem::s_limit = 1000;

// The dialog a ribbon button drops down (template 171 of the tests' resources).
class CRibbonDropDialog : public CKTDialog {
    // The runtime class is what a test stores in m_pPopupDialogClass through RUNTIME_CLASS. The
    // button then creates the dialog itself, and the test reaches it only through the popup.
    DECLARE_DYNCREATE(CRibbonDropDialog)
};
IMPLEMENT_DYNCREATE(CRibbonDropDialog, CKTDialog)

namespace {

namespace rf = ribbon_fixture;
using marlevo::testkit::ClickAt;
using marlevo::testkit::PressKey;
using rf::RibbonFrameHost;

// Commands of the Style menu's first and second visible items. Home therefore lands on kBlue and
// one Down on kBlack, which the keyboard tests rely on.
constexpr UINT kBlue = 32831, kBlack = 32832;
constexpr UINT kDropDialog = 171;

// The tab-row button with the label.
CKTRibbonButton* TabRowButton(CKTRibbonBar& bar, const char* label)
{
    CKTRibbonButtonsGroup& row = bar.GetTabRowGroup();
    for (int i = 0; i < row.GetCount(); ++i) {
        // The row may hold elements of other classes, so the cast filters them out before the text
        // is read. The text must match exactly, and the first match wins; without one the result
        // is null.
        auto* button = dynamic_cast<CKTRibbonButton*>(row.GetButton(i));
        if (button != nullptr && button->GetText() == label) return button;
    }
    return nullptr;
}

// The result is null both when no menu is open and when the active menu is of another class, such
// as a dialog popup. With nested menus it is the one opened last, so a test keeps the outer
// popup's pointer before it opens the next.
CKTRibbonPanelMenu* OpenPopup()
{
    return dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
}

// The copy of the sub-item with the command on the popup.
CKTBaseRibbonElement* Item(CKTRibbonPanelMenu* popup, UINT id)
{
    // The popup's own panel is searched, so the result belongs to the popup and must not be used
    // once that has closed. The first element with the command is returned; rows made with
    // UINT(-1), which run no command, can be found the same way as long as there is one of them.
    CKTRibbonPanel* panel = popup->GetPanelMenuBar().GetPanel();
    for (int i = 0; i < panel->GetElementCount(); ++i)
        if (panel->GetElement(i)->GetID() == id) return panel->GetElement(i);
    return nullptr;
}

// An item's rectangle is in client coordinates of the popup's bar, while injected mouse input
// takes screen coordinates. The item must be one of this popup's copies and not null, or the
// conversion starts from the wrong window.
POINT ItemPoint(CKTRibbonPanelMenu* popup, CKTBaseRibbonElement* item)
{
    CPoint centre = item->GetRect().CenterPoint();
    popup->GetPanelMenuBar().ClientToScreen(&centre);
    return centre;
}

// The ribbon in its frame with the Style button looked up, ready for clicks and keys. The
// animation type belongs to the class CKTPopupMenu and not to one popup, so the host saves it on
// construction and puts it back on destruction; otherwise the setting would reach later tests.
struct MenuHost : RibbonFrameHost {
    // Popups show at once: no animation waits for the clock.
    MenuHost() : savedAnimation(CKTPopupMenu::GetAnimationType())
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        // Injected keys go to the window with the focus, so the frame takes it before a test types
        // anything.
        frame->SetFocus();
        // Null if the row has no such button. The tests that go on to use it unchecked would then
        // crash instead of failing, so keep the label in step with the fixture.
        style = TabRowButton(*bar, "Style");
        Pump();
    }
    // Only for elements on the ribbon bar itself, since the bar's client area is the origin. Items
    // of a popup go through ItemPoint, which uses the popup's bar.
    CRect ScreenRect(const CKTBaseRibbonElement* element) const
    {
        CRect rect = element->GetRect();
        bar->ClientToScreen(&rect);
        return rect;
    }
    ~MenuHost() { CKTPopupMenu::SetAnimationType(savedAnimation); }
    int savedAnimation;
    CKTRibbonButton* style = nullptr;
};

// Runs the same open and close sequence twice, each time with a fresh host, so that the fields
// changed on the button for the right-aligned case cannot reach the other one.
TEST(KTRibbonPanelMenu, AClickOpensTheSubItemsBelowTheButtonAndASecondClickClosesThem)
{
    for (BOOL rightAligned : {FALSE, TRUE}) {
        MenuHost host;
        ASSERT_NE(host.style, nullptr);
        // Both fields are set together for the right-aligned case. They have to be in place before
        // the click, because the popup's position is settled when it opens.
        host.style->m_nMenuOption = rightAligned;
        host.style->m_bMenuFromResource = rightAligned;
        ClickAt(host.CenterOf(host.style->GetRect()));
        RibbonFrameHost::PumpTranslated();
        CKTRibbonPanelMenu* popup = OpenPopup();
        ASSERT_NE(popup, nullptr) << rightAligned;
        EXPECT_TRUE(host.style->IsDroppedDown());
        EXPECT_EQ(popup->GetParentRibbonElement(), host.style);
        CRect window;
        popup->GetWindowRect(&window);
        const CRect button = host.ScreenRect(host.style);
        // In both cases the popup starts exactly where the button ends: the button's bottom is the
        // first row below it, as a rectangle's bottom edge is exclusive.
        EXPECT_EQ(window.top, button.bottom) << rightAligned;
        if (rightAligned) {
            // Within the popup's one-pixel border.
            EXPECT_LE(std::abs(window.right - popup->GetShadowDepth() - button.right), 1);
        } else {
            EXPECT_EQ(window.left, button.left);
        }
        // The items are copies, never the button's own sub-items.
        CKTBaseRibbonElement* blue = Item(popup, kBlue);
        ASSERT_NE(blue, nullptr);
        EXPECT_NE(blue, host.style->GetSubItems()[0]);
        EXPECT_FALSE(blue->GetRect().IsRectEmpty());
        // A second click on the button (past the double-click time) closes
        // the menu and opens no other.
        const HWND popupWindow = popup->GetSafeHwnd();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        ClickAt(host.CenterOf(host.style->GetRect()));
        RibbonFrameHost::PumpTranslated();
        EXPECT_FALSE(::IsWindow(popupWindow));
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
        EXPECT_FALSE(host.style->IsDroppedDown());
        // Opening and closing the menu are not commands, so neither click may leave anything in
        // the frame's list.
        EXPECT_TRUE(host.frame->commands.empty());
    }
}

// Turns menu shadows on and checks that the shadow is a separate window, that it lies offset from
// the popup, and that it is destroyed with it.
TEST(KTRibbonPanelMenu, APopupOfARibbonElementCastsItsShadowFromAWindowOfItsOwn)
{
    // MenuShadows returns a reference to a setting shared by all menus, so the old value is kept
    // and written back at the end. The inner block makes the host and its windows go first, while
    // the setting is still the one they were made with.
    const BOOL savedShadows = KTMenuOptions::MenuShadows();
    KTMenuOptions::MenuShadows() = TRUE;
    {
        MenuHost host;
        ASSERT_NE(host.style, nullptr);
        ClickAt(host.CenterOf(host.style->GetRect()));
        RibbonFrameHost::PumpTranslated();
        CKTRibbonPanelMenu* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        CKTShadowWnd* shadow = popup->GetShadowWindow();
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(popup->GetShadowDepth(), 0) << "the popup draws no shadow around itself";
        EXPECT_GT(shadow->GetDepth(), 0);
        EXPECT_TRUE(shadow->IsWindowVisible());
        CRect window, cast;
        popup->GetWindowRect(window);
        shadow->GetWindowRect(cast);
        // The expected shadow has the popup's size and is moved right and down by its depth. With
        // a depth of 4, a popup at (100, 50, 200, 150) has its shadow at (104, 54, 204, 154).
        window.OffsetRect(shadow->GetDepth(), shadow->GetDepth());
        EXPECT_EQ(cast, window);
        const HWND shadowWindow = shadow->GetSafeHwnd();
        popup->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
        EXPECT_FALSE(::IsWindow(shadowWindow)) << "the shadow goes with its popup";
    }
    KTMenuOptions::MenuShadows() = savedShadows;
}

// One sequence for three rows: open the menu, choose the Black item by mouse or by keys, and
// compare the state before and after the queue is pumped. The row that keeps the popup open
// expects the same single command but a living window.
TEST(KTRibbonPanelMenu, AChosenItemPostsItsCommandOnceAndTheMenuClosesAfterIt)
{
    const struct {
        const char* how;
        bool byKey;
        BOOL keepOpen;
    } rows[] = {{"clicked", false, FALSE}, {"Down and Enter", true, FALSE}, {"kept open", false, TRUE}};
    for (const auto& row : rows) {
        MenuHost host;
        // Set before the menu opens, because the popup is filled with copies of the sub-items and
        // works with those from then on.
        host.style->SetDontCloseParentPopup(row.keepOpen, TRUE);
        ClickAt(host.CenterOf(host.style->GetRect()));
        RibbonFrameHost::PumpTranslated();
        CKTRibbonPanelMenu* popup = OpenPopup();
        ASSERT_NE(popup, nullptr) << row.how;
        const HWND window = popup->GetSafeHwnd();
        if (row.byKey) {
            // Home focuses the first item, Down moves to Black and Enter chooses it. SendMessage
            // returns only after each key was handled, so no pumping is needed between them.
            popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
            popup->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
            popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        } else {
            ClickAt(ItemPoint(popup, Item(popup, kBlack)));
        }
        // In the keyboard row Enter has been handled by now, so a living window shows that the
        // close waits in the queue. Destroying the popup inside its own message handler would pull
        // the object away from under the running code.
        EXPECT_TRUE(::IsWindow(window)) << "the popup goes after the message, " << row.how;
        RibbonFrameHost::PumpTranslated();
        // Comparing the whole list checks three things at once: the command arrived, it arrived
        // once, and no other came with it.
        EXPECT_EQ(host.frame->commands, std::vector<UINT>{kBlack}) << row.how;
        // IsWindow and the row's flag are BOOL values, where any nonzero number means true.
        // Comparing each with FALSE first makes the two sides plain bool values that can be equal.
        EXPECT_EQ(::IsWindow(window) != FALSE, row.keepOpen != FALSE) << row.how;
        EXPECT_EQ(host.style->IsDroppedDown() != FALSE, row.keepOpen != FALSE) << row.how;
        // Only the row that keeps the popup open gets here with a window. It is closed by handle,
        // and the queue is pumped before the host is destroyed, so that no menu stays active for
        // the next row.
        if (::IsWindow(window)) ::SendMessage(window, WM_CLOSE, 0, 0);
        RibbonFrameHost::Pump();
    }
}

// Opens a menu from the ribbon and a second one from its More row, then chooses a command in the
// inner one. Both windows must go, the button must come up again and the command must arrive once.
TEST(KTRibbonPanelMenu, ACommandInASubMenuOfASubMenuClosesTheWholeChain)
{
    MenuHost host;
    // UINT(-1) marks a row that has no command of its own and only opens its sub-items. The test
    // uses the same value to find the row's copy on the popup.
    auto* more = new CKTRibbonButton(UINT(-1), "&More");
    more->InsertSubItem(new CKTRibbonButton(4701, "&Deep"));
    host.style->InsertSubItem(more);
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* first = OpenPopup();
    ASSERT_NE(first, nullptr);
    // A click opens the sub-menu without the hover delay, so pumping is enough and the clock does
    // not have to move.
    ClickAt(ItemPoint(first, Item(first, UINT(-1))));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* second = OpenPopup();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetParentPanelMenu(), first);
    // Both handles are saved before the click, since choosing the command ends both popups and
    // neither pointer may be used afterwards.
    const HWND firstWindow = first->GetSafeHwnd(), secondWindow = second->GetSafeHwnd();
    ClickAt(ItemPoint(second, Item(second, 4701)));
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{4701});
    EXPECT_FALSE(::IsWindow(secondWindow));
    EXPECT_FALSE(::IsWindow(firstWindow));
    EXPECT_FALSE(host.style->IsDroppedDown());
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
}

// Puts a "&More" sub-menu of two commands first in the style menu and opens
// the menu.
CKTRibbonPanelMenu* OpenMenuWithASubMenuFirst(MenuHost& host)
{
    auto* more = new CKTRibbonButton(UINT(-1), "&More");
    more->InsertSubItem(new CKTRibbonButton(4701, "&Deep"));
    more->InsertSubItem(new CKTRibbonButton(4702, "D&eeper"));
    // Position 0 puts the row before the Style items, so that Home lands on it and Right can open
    // its sub-menu at once.
    host.style->InsertSubItem(more, 0);
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    return OpenPopup();
}

// Walks into a sub-menu and out again by keys alone. Every key is sent straight to the popup meant
// to handle it, so the test does not depend on how typed keys are routed.
TEST(KTRibbonPanelMenu, RightOpensASubMenuAtItsFirstItemAndLeftClosesItAgain)
{
    MenuHost host;
    CKTRibbonPanelMenu* first = OpenMenuWithASubMenuFirst(host);
    ASSERT_NE(first, nullptr);
    first->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    // Right acts on the focused row, so the test stops here if Home did not reach More; the later
    // failures would only hide the cause.
    ASSERT_EQ(first->GetPanelMenuBar().GetFocusedElement(), Item(first, UINT(-1)));
    first->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    RibbonFrameHost::Pump();
    CKTRibbonPanelMenu* second = OpenPopup();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // Item looks the command up among the copies of the second popup. The buttons created by the
    // test are the originals and would never compare equal to the focused element.
    EXPECT_EQ(second->GetPanelMenuBar().GetFocusedElement(), Item(second, 4701)) << "at its first item";
    second->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(second->GetPanelMenuBar().GetFocusedElement(), Item(second, 4702));
    const HWND secondWindow = second->GetSafeHwnd();
    second->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    RibbonFrameHost::Pump();
    EXPECT_FALSE(::IsWindow(secondWindow));
    EXPECT_EQ(OpenPopup(), first) << "the menu that opened it stays";
    // The row's dropped-down state has to end with its sub-menu, or it would still be taken for an
    // open one when the pointer or a key comes back to it.
    EXPECT_FALSE(Item(first, UINT(-1))->IsDroppedDown());
    EXPECT_TRUE(host.frame->commands.empty());
    // Left in the first menu, which no menu opened, closes nothing.
    first->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(OpenPopup(), first);
    first->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// Escape in a sub-menu closes it alone: the menu that opened it is the
// active one again and takes the keys.
TEST(KTRibbonPanelMenu, EscapeInASubMenuGivesTheKeysBackToTheMenuThatOpenedIt)
{
    MenuHost host;
    CKTRibbonPanelMenu* first = OpenMenuWithASubMenuFirst(host);
    ASSERT_NE(first, nullptr);
    first->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    first->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    RibbonFrameHost::Pump();
    CKTRibbonPanelMenu* second = OpenPopup();
    ASSERT_NE(second, first);
    // The link to the opening menu is what Escape needs to make that one active again. The first
    // popup has no such link, as the check further down shows.
    EXPECT_EQ(CKTPopupMenu::GetParentPopupMenu(second), first);
    const HWND secondWindow = second->GetSafeHwnd();
    second->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    RibbonFrameHost::Pump();
    EXPECT_FALSE(::IsWindow(secondWindow));
    EXPECT_EQ(OpenPopup(), first) << "the opening menu is active again";
    EXPECT_EQ(CKTPopupMenu::GetParentPopupMenu(first), nullptr) << "the ribbon opened it";
    first->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// ShowPopupMenu returns 1 when it opened something and 0 when it did not. With every sub-item
// hidden there is nothing to show, so it must return 0 and leave no empty popup; one visible item
// is enough for a menu.
TEST(KTRibbonPanelMenu, OnlyHiddenSubItemsOpenNothing)
{
    MenuHost host;
    // The flag is set on the button's own sub-items before a popup exists, as changing them later
    // would not reach copies already made.
    for (CKTBaseRibbonElement* item : host.style->GetSubItems()) item->m_bHiddenInNormalMode = TRUE;
    EXPECT_EQ(host.style->ShowPopupMenu(), 0);
    EXPECT_EQ(OpenPopup(), nullptr);
    host.style->GetSubItems()[1]->m_bHiddenInNormalMode = FALSE;
    EXPECT_EQ(host.style->ShowPopupMenu(), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    OpenPopup()->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// Goes through the whole key tip path with typed keys: Alt shows the ribbon's tips, S opens the
// Style menu with tips of its own, and L chooses an item there. At the end the level is -1, which
// stands for no tips shown.
TEST(KTRibbonPanelMenu, KeyTipsOpenTheMenuAndALetterChoosesAnItem)
{
    MenuHost host;
    PressKey(VK_MENU);
    // Each key is handled before the next is typed, because S means something only once the tips
    // are up, and L only once the popup has taken over the level.
    RibbonFrameHost::PumpTranslated();
    PressKey('S');
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(host.bar->GetKeyTipLevel(), 1) << "the popup's level";
    // "B&lack Theme" takes its mnemonic as its key tip.
    PressKey('L');
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{kBlack});
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(host.bar->GetKeyTipLevel(), -1);
}

// A popup that goes takes its own key tips along, never the ribbon's others.
TEST(KTRibbonPanelMenu, APopupThatGoesEndsKeyTipModeOnlyForItsOwnTips)
{
    MenuHost host;
    CKTRibbonCategory* home = host.bar->GetActiveCategory();
    ASSERT_NE(home, nullptr);
    ASSERT_GT(home->GetPanelCount(), 0);
    // The category's tips are shown: a panel's popup made and gone leaves them.
    host.bar->ShowKeyTips(home, FALSE);
    ASSERT_EQ(host.bar->GetKeyTipLevel(), 1);
    // The popup is built from a panel and deleted without a window ever being created, so this
    // tests the destructor alone. It may end key tip mode only if the tips shown belong to its own
    // panel.
    delete new CKTRibbonPanelMenu(home->GetPanel(0));
    EXPECT_EQ(host.bar->GetKeyTipLevel(), 1) << "the category's tips are not the popup's";
    // The popup's own panel shows the tips: they go with it.
    auto* popup = new CKTRibbonPanelMenu(home->GetPanel(0));
    // The popup has its own panel, distinct from the category's. Tips shown for that panel point
    // at elements that die with the popup, so the mode must end in the destructor.
    host.bar->ShowKeyTips(popup->GetPanelMenuBar().GetPanel(), FALSE);
    ASSERT_EQ(host.bar->GetKeyTipLevel(), 1);
    delete popup;
    EXPECT_EQ(host.bar->GetKeyTipLevel(), -1);
}

// Measures a menu without showing it. The width is that of the widest item or the minimum if that
// is larger; the height is the sum of the rows and a margin above and below.
TEST(KTRibbonPanelMenu, ASubItemMenuIsAsWideAsItsWidestItemAndAtLeastTheMinimum)
{
    MenuHost host;
    const struct {
        CSize minimum;
        bool wider;
    } rows[] = {{CSize(0, 0), false}, {CSize(400, 0), true}};
    for (const auto& row : rows) {
        // The popup is a local object and never gets a window. It works on copies of the
        // sub-items, so its end leaves the button's own items for the next row.
        CKTRibbonPanelMenu popup(host.bar.get(), host.style->GetSubItems());
        CKTRibbonPanelMenuBar& bar = popup.GetPanelMenuBar();
        bar.m_bSubItemsMenu = TRUE;
        bar.SetMinWidth(row.minimum);
        const CSize size = bar.CalcSize();
        CKTRibbonPanel* panel = bar.GetPanel();
        int widest = 0, height = 0;
        // The rectangles are read after CalcSize, which has laid the items out; before it they
        // would not hold the sizes to add up.
        for (int i = 0; i < panel->GetElementCount(); ++i) {
            widest = std::max(widest, int(panel->GetElement(i)->GetRect().Width()));
            height += panel->GetElement(i)->GetRect().Height();
        }
        // The 400 pixel row relies on the items being narrower than that. If the fixture's labels
        // ever grew past it, the minimum would no longer decide the width.
        EXPECT_EQ(size.cx, row.wider ? 400 : widest);
        // The margin counts twice, above the first row and below the last. Two rows of 22 with a
        // margin of 2, for instance, make 2 * 22 + 2 * 2 = 48.
        EXPECT_EQ(size.cy, height + 2 * panel->m_nMarginY);
    }
}

// Copies take their originals' word highlighting; listed by their tips they
// lose the always-large look.
TEST(KTRibbonPanelMenu, CopiesTakeTheWordHighlightAndListedByTipsAreNotAlwaysLarge)
{
    MenuHost host;
    // The text is empty on purpose: a copy that shows "Blue" can have got it only from the tooltip
    // text.
    CKTRibbonButton original(kBlue, "", 0);
    original.SetToolTipText("Blue");
    original.m_bAlwaysLarge = TRUE;
    original.SetHighlightWords(TRUE);
    for (const BOOL tipsAsText : {FALSE, TRUE}) {
        SCOPED_TRACE(tipsAsText ? "tips as text" : "as they are");
        // The original is a local object that outlives the bar, and the bar holds a copy of it.
        // The fourth argument chooses the listing by tips, the only thing that differs between the
        // two passes.
        CKTRibbonPanelMenuBar bar(host.bar.get(), CKTRibbonElementArray{&original}, 0, tipsAsText, FALSE);
        ASSERT_NE(bar.GetPanel(), nullptr);
        ASSERT_EQ(bar.GetPanel()->GetElementCount(), 1);
        CKTBaseRibbonElement* copy = bar.GetPanel()->GetElement(0);
        EXPECT_TRUE(copy->m_bHighlightWords);
        EXPECT_EQ(copy->m_bAlwaysLarge != FALSE, !tipsAsText);
        EXPECT_EQ(std::string(copy->GetText()), tipsAsText ? "Blue" : "");
    }
}

// The application button is not in the tab row's lookup; the fixture gives it directly. Its menu
// is an ordinary ribbon popup, so the same helpers find Exit and choose it.
TEST(KTRibbonPanelMenu, TheApplicationButtonOpensTheApplicationMenuWithExit)
{
    MenuHost host;
    CKTRibbonMainButton& button = host.mainButton;
    ClickAt(host.CenterOf(button.GetRect()));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(button.IsDroppedDown());
    CRect window;
    popup->GetWindowRect(&window);
    const CRect screen = host.ScreenRect(&button);
    EXPECT_EQ(window.left, screen.left);
    // This menu starts at the button's vertical centre, not below it like the others, and so
    // covers its lower half. A button from 10 to 50 has its menu's top at 30.
    EXPECT_EQ(window.top, screen.CenterPoint().y);
    CKTBaseRibbonElement* exit = Item(popup, rf::kExit);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(std::string(exit->GetText()), "E&xit");
    ClickAt(ItemPoint(popup, exit));
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{rf::kExit});
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_FALSE(button.IsDroppedDown());
}

// Checks first that a disabled button refuses to open its menu, then that a double click on the
// enabled one asks the frame to close, exactly once.
TEST(KTRibbonPanelMenu, ADisabledApplicationButtonOpensNothingAndADoubleClickClosesTheFrame)
{
    MenuHost host;
    host.mainButton.m_bIsDisabled = TRUE;
    EXPECT_FALSE(host.mainButton.OpenMainMenu());
    EXPECT_EQ(OpenPopup(), nullptr);
    host.mainButton.m_bIsDisabled = FALSE;
    host.mainButton.OnDoubleClick(host.mainButton.GetRect().CenterPoint());
    // Taken from the queue, so that the frame stays for the test.
    int closes = 0;
    MSG message;
    // The filter takes only system commands for the frame out of the queue. The low four bits of
    // wParam are used by the system itself, so they are masked off before the comparison: 0xF063
    // counts as SC_CLOSE, 0xF060.
    while (::PeekMessage(&message, host.frame->GetSafeHwnd(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
        closes += (message.wParam & 0xFFF0) == SC_CLOSE ? 1 : 0;
    EXPECT_EQ(closes, 1);
}

void MoveTo(POINT point)
{
    // Injecting only queues the move. Pumping afterwards lets the popup handle it, so highlights
    // and timers are up to date when the caller goes on.
    marlevo::user::InjectMouseMove(point);
    RibbonFrameHost::PumpTranslated();
}

void Wait(DWORD milliseconds)
{
    // The desktop's clock is moved by hand, so a test can stop one millisecond before a timer
    // without really waiting. Timers that fell due are handled by the pump after it.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(milliseconds);
    RibbonFrameHost::PumpTranslated();
}

// The Style menu with a "More" row that holds a "Deep" sub-item, opened by a click.
CKTRibbonPanelMenu* OpenStyleWithMore(MenuHost& host)
{
    // Drops the delay kept for sub-menus before the menu opens, so that the times a test measures
    // do not depend on what an earlier one left behind.
    CKTPopupMenuBar::ForgetSubMenuDelay();
    auto* more = new CKTRibbonButton(UINT(-1), "&More");
    more->InsertSubItem(new CKTRibbonButton(4701, "&Deep"));
    // Without a position the row goes behind the Style items. Home therefore leads away from it,
    // which the hover test uses to close the sub-menu by key.
    host.style->InsertSubItem(more);
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    return OpenPopup();
}

// Works on both sides of each limit. The sub-menu opens at 500 ms, not at 499, and closes 499 ms
// after the pointer left its row, not at 498. The shorter close time lets the old sub-menu go
// before another row's could open.
TEST(KTRibbonPanelMenu, HoverOpensASubMenuAfterTheDelayAndMovingAwayClosesItOneMillisecondSooner)
{
    MenuHost host;
    CKTRibbonPanelMenu* popup = OpenStyleWithMore(host);
    ASSERT_NE(popup, nullptr);
    CKTBaseRibbonElement* moreCopy = Item(popup, UINT(-1));
    CKTBaseRibbonElement* blue = Item(popup, kBlue);
    MoveTo(ItemPoint(popup, moreCopy));
    Wait(499);
    EXPECT_FALSE(moreCopy->IsDroppedDown()) << "not before the menu show delay";
    Wait(1);
    EXPECT_TRUE(moreCopy->IsDroppedDown());
    // Away: closed after the delay less one millisecond.
    MoveTo(ItemPoint(popup, blue));
    Wait(498);
    EXPECT_TRUE(moreCopy->IsDroppedDown());
    Wait(1);
    EXPECT_FALSE(moreCopy->IsDroppedDown());
    // Back before the close: the sub-menu stays.
    MoveTo(ItemPoint(popup, moreCopy));
    Wait(500);
    ASSERT_TRUE(moreCopy->IsDroppedDown());
    MoveTo(ItemPoint(popup, blue));
    // 200 ms is well inside the 499 ms until the close. The 600 ms waited after the return go past
    // that moment, so the sub-menu can only be open because the close was cancelled.
    Wait(200);
    MoveTo(ItemPoint(popup, moreCopy));
    Wait(600);
    EXPECT_TRUE(moreCopy->IsDroppedDown()) << "returning cancels the close";
    // A key that moves the highlight closes it at once.
    popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    // Checked right after SendMessage, without pumping or moving the clock: the close happens
    // while the key is handled and not through the timer.
    EXPECT_FALSE(moreCopy->IsDroppedDown());
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// A pointer on its way into a sub-menu may cross another row of the menu
// that opened it: once it reaches the sub-menu, that menu keeps it open.
// In customisation mode nobody heads for a sub-menu: leaving closes it at once.
TEST(KTRibbonPanelMenu, ReachingTheSubMenuKeepsItOpenAndCustomisationClosesItAtOnce)
{
    MenuHost host;
    CKTRibbonPanelMenu* popup = OpenStyleWithMore(host);
    ASSERT_NE(popup, nullptr);
    CKTBaseRibbonElement* moreCopy = Item(popup, UINT(-1));
    CKTBaseRibbonElement* blue = Item(popup, kBlue);
    MoveTo(ItemPoint(popup, moreCopy));
    Wait(500);
    ASSERT_TRUE(moreCopy->IsDroppedDown());
    // The sub-menu is taken from the row that opened it, which holds whatever menu is active.
    auto* subMenu = dynamic_cast<CKTRibbonPanelMenu*>(moreCopy->GetPopupMenu());
    ASSERT_NE(subMenu, nullptr);
    MoveTo(ItemPoint(popup, blue));
    // Leaving the row does not close the sub-menu but notes it as due to close. Reaching the
    // sub-menu clears that note again, and the 600 ms that follow show that no timer still acts on
    // it.
    EXPECT_EQ(popup->GetPanelMenuBar().GetPendingClose(), moreCopy);
    MoveTo(ItemPoint(subMenu, Item(subMenu, 4701)));
    EXPECT_EQ(popup->GetPanelMenuBar().GetPendingClose(), nullptr) << "the sub-menu took the pointer";
    Wait(600);
    EXPECT_TRUE(moreCopy->IsDroppedDown());
    // Customisation mode: away from the opener, the sub-menu goes without waiting.
    MoveTo(ItemPoint(popup, moreCopy));
    Wait(10);
    ASSERT_TRUE(moreCopy->IsDroppedDown());
    const BOOL savedCustomise = KTToolBarClass::IsCustomizeMode();
    KTToolBarClass::SetCustomizeMode(TRUE);
    MoveTo(ItemPoint(popup, blue));
    // The result is kept and the mode restored before anything is reported, so the shared
    // customisation mode is set for this one move only. There is no Wait in between; the move
    // itself has to close the sub-menu.
    const BOOL closedAtOnce = !moreCopy->IsDroppedDown();
    KTToolBarClass::SetCustomizeMode(savedCustomise);
    EXPECT_TRUE(closedAtOnce);
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// The fixture's ribbon in a frame narrow enough that a Home panel collapses;
// popups show at once.
struct NarrowMenuHost : RibbonFrameHost {
    // Saves and restores the animation type as MenuHost does, but looks up no Style button. The
    // tests with this host start from a collapsed panel instead.
    NarrowMenuHost() : RibbonFrameHost(96, 380, 400), savedAnimation(CKTPopupMenu::GetAnimationType())
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        frame->SetFocus();
    }
    ~NarrowMenuHost() { CKTPopupMenu::SetAnimationType(savedAnimation); }
    // The first collapsed panel of the active category; null for none.
    CKTRibbonPanel* FirstCollapsedPanel() const
    {
        CKTRibbonCategory* home = bar->GetActiveCategory();
        // The null test is part of the loop condition, so a ribbon without an active category runs
        // no pass and gives null. The first collapsed panel from the left ends the search.
        for (int i = 0; home != nullptr && i < home->GetPanelCount(); ++i)
            if (home->GetPanel(i)->IsCollapsed()) return home->GetPanel(i);
        return nullptr;
    }
    int savedAnimation;
};

// A second click on the element whose sub-menu is open closes that sub-menu
// on a collapsed panel's popup, as on the ribbon itself; a button's sub-items
// keep theirs open (the click is swallowed).
TEST(KTRibbonPanelMenu, ASecondClickOnTheOpenerClosesItsSubMenuOutsideSubItemMenus)
{
    {
        NarrowMenuHost host;
        CKTRibbonCategory* home = host.bar->GetActiveCategory();
        ASSERT_NE(home, nullptr);
        // Which panel collapses depends on the layout, so each one gets the row. RecalcLayout then
        // has to run, since the new elements change the widths the panels need.
        for (int i = 0; i < home->GetPanelCount(); ++i) {
            auto* more = new CKTRibbonButton(UINT(-1), "Mo&re");
            more->AddSubItem(new CKTRibbonButton(4950, "&Deep"));
            home->GetPanel(i)->Add(more);
        }
        host.bar->RecalcLayout();
        RibbonFrameHost::Pump();
        CKTRibbonPanel* collapsed = host.FirstCollapsedPanel();
        ASSERT_NE(collapsed, nullptr) << "a panel collapses at this width";
        ClickAt(host.CenterOf(collapsed->GetDefaultButton()->GetRect()));
        RibbonFrameHost::PumpTranslated();
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
        ASSERT_NE(popup, nullptr);
        CKTRibbonPanel* shown = popup->GetPanelMenuBar().GetPanel();
        // Add put the row last in its panel, and the popup's copy of the panel keeps that order,
        // so the last element is the copy to click.
        CKTBaseRibbonElement* more = shown->GetElement(shown->GetElementCount() - 1);
        const HWND popupWindow = popup->GetSafeHwnd();
        // A click a while later, and the second press of a double click.
        for (const DWORD pause : {DWORD(600), DWORD(0)}) {
            // Keeps the first click of each pass apart from the click before it. Without the pause
            // it would count as the second press of a double click, and only the pause further
            // down is meant to produce that.
            Wait(600);
            ClickAt(ItemPoint(popup, more));
            RibbonFrameHost::PumpTranslated();
            ASSERT_TRUE(more->IsDroppedDown());
            Wait(pause);
            ClickAt(ItemPoint(popup, more));
            RibbonFrameHost::PumpTranslated();
            ASSERT_TRUE(::IsWindow(popupWindow)) << "the panel's popup stays";
            // The row must have no sub-menu at all, not just look closed. The popup's window was
            // asserted first, because the row belongs to it and could not be read after its end.
            EXPECT_EQ(more->GetPopupMenu(), nullptr) << "its sub-menu closed, pause " << pause;
            EXPECT_FALSE(more->IsDroppedDown());
        }
        popup->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
    {
        MenuHost host;
        CKTRibbonPanelMenu* popup = OpenStyleWithMore(host);
        ASSERT_NE(popup, nullptr);
        CKTBaseRibbonElement* moreCopy = Item(popup, UINT(-1));
        MoveTo(ItemPoint(popup, moreCopy));
        // The sub-menu is opened by hovering, so the click that follows is the first one on a row
        // whose sub-menu is already open.
        Wait(500);
        ASSERT_TRUE(moreCopy->IsDroppedDown());
        ClickAt(ItemPoint(popup, moreCopy));
        RibbonFrameHost::PumpTranslated();
        EXPECT_TRUE(moreCopy->IsDroppedDown()) << "a button's sub-items keep their sub-menu";
        // The active menu may be the sub-menu or the one that opened it. Closing whichever is
        // active until none is left takes down the chain from the inside, whatever its depth.
        while (CKTPopupMenu::GetActiveMenu() != nullptr) {
            CKTPopupMenu::GetActiveMenu()->SendMessage(WM_CLOSE);
            RibbonFrameHost::Pump();
        }
    }
}

// The keyboard focus follows the mouse in a menu: the row the keys had loses
// it to the row under the pointer, and Enter then chooses that row.
TEST(KTRibbonPanelMenu, TheKeyboardFocusMovesToTheRowThePointerHighlights)
{
    MenuHost host;
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    CKTBaseRibbonElement* blue = Item(popup, kBlue);
    CKTBaseRibbonElement* black = Item(popup, kBlack);
    ASSERT_TRUE(blue != nullptr && black != nullptr);
    popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    // The keys have to own a row first, or the move below would have no focus to take away.
    ASSERT_EQ(popup->GetPanelMenuBar().GetFocusedElement(), blue);
    MoveTo(ItemPoint(popup, black));
    EXPECT_FALSE(blue->IsFocused());
    EXPECT_FALSE(blue->IsHighlighted());
    EXPECT_TRUE(black->IsHighlighted());
    // Highlight and keyboard focus must name the same row. Were the focus left on Blue, Enter
    // would run Blue while the user sees Black marked.
    EXPECT_EQ(popup->GetPanelMenuBar().GetFocusedElement(), black);
    popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    RibbonFrameHost::Pump();
    ASSERT_EQ(host.frame->commands.size(), 1u);
    EXPECT_EQ(host.frame->commands[0], kBlack);
}

// A menu taller than the screen scrolls row by row until the item the keys
// reach shows, and back again.
TEST(KTRibbonPanelMenu, KeysScrollATallMenuUntilTheirItemShows)
{
    MenuHost host;
    constexpr UINT kFirst = 4601;
    constexpr int kCount = 120;
    // The commands run from 4601 to 4720. The Style items stay in front of them, so Home goes to
    // one of those and not to Item 0.
    for (int i = 0; i < kCount; ++i) {
        const std::string label = "Item " + std::to_string(i);
        host.style->InsertSubItem(new CKTRibbonButton(kFirst + UINT(i), label.c_str()));
    }
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsScrollable()) << "the menu is taller than the screen";
    CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
    // An item shows only if it lies wholly inside the bar's client area; a row cut off at the top
    // or bottom does not count. The client size is read on each call, as the scroll buttons can
    // take room from the bar.
    const auto shows = [&bar](CKTBaseRibbonElement* item) {
        CRect client;
        bar.GetClientRect(&client);
        return item->GetRect().top >= client.top && item->GetRect().bottom <= client.bottom;
    };
    popup->SendMessage(WM_KEYDOWN, VK_END, 0);
    CKTBaseRibbonElement* last = Item(popup, kFirst + kCount - 1);
    ASSERT_EQ(bar.GetFocusedElement(), last);
    EXPECT_TRUE(shows(last));
    // The offset counts rows and not pixels: it is 0 with the first row at the top and goes up by
    // one for each row scrolled away.
    EXPECT_GT(bar.m_iOffset, 0);
    popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    CKTBaseRibbonElement* first = bar.GetFocusedElement();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shows(first));
    EXPECT_EQ(bar.m_iOffset, 0);
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// A menu taller than the screen shows its down button and scrolls by the
// wheel until its last item shows, and back; End moves straight there.
TEST(KTRibbonPanelMenu, ATallMenuScrollsByItsDownButtonAndTheWheel)
{
    MenuHost host;
    constexpr UINT kFirst = 4601;
    constexpr int kCount = 120;
    for (int i = 0; i < kCount; ++i) {
        const std::string label = "Item " + std::to_string(i);
        host.style->InsertSubItem(new CKTRibbonButton(kFirst + UINT(i), label.c_str()));
    }
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsScrollable());
    CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
    EXPECT_TRUE(popup->IsScrollDnAvailable()) << "rows lie below the bar";
    EXPECT_FALSE(popup->ScrollDownRect().IsRectEmpty()) << "the down button shows";
    // WM_MOUSEWHEEL carries a signed delta in the high word of wParam. Going through short and
    // WORD keeps the bit pattern without spilling the sign: -360, three notches down, becomes
    // 0xFE98.
    const auto wheel = [&](int delta) {
        popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
    };
    // The popup is made the active menu for the wheel messages and the entry is cleared again
    // before the popup is closed at the end.
    CKTPopupMenu::SetActiveMenu(popup);
    wheel(-3 * WHEEL_DELTA);
    // One notch moves one row, so three in a single message move the offset from 0 to 3. The first
    // row is now out of sight, and the up button has to appear.
    EXPECT_EQ(bar.m_iOffset, 3);
    EXPECT_FALSE(popup->ScrollUpRect().IsRectEmpty()) << "the up button shows";
    // One notch for each added row is more than the way to the end, as the last page needs no
    // scrolling. The surplus shows that the offset stops at the end and does not run past it.
    for (int turn = 0; turn < kCount; ++turn) wheel(-WHEEL_DELTA);
    CKTBaseRibbonElement* last = Item(popup, kFirst + kCount - 1);
    CRect client;
    bar.GetClientRect(&client);
    EXPECT_LE(last->GetRect().bottom, client.bottom) << "the wheel reaches the last item";
    EXPECT_GE(last->GetRect().top, client.top);
    EXPECT_FALSE(popup->IsScrollDnAvailable());
    // Kept for the comparison with End. The two ways may differ by one row at most, and End may
    // not go further than the wheel.
    const int end = bar.m_iOffset;
    popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(bar.m_iOffset, 0);
    popup->SendMessage(WM_KEYDOWN, VK_END, 0);
    bar.GetClientRect(&client);
    EXPECT_LE(last->GetRect().bottom, client.bottom) << "End reaches the last item";
    // End may take the row the down button held before it went.
    EXPECT_LE(end - bar.m_iOffset, 1) << "End stops where the wheel did";
    EXPECT_GE(end - bar.m_iOffset, 0);
    for (int turn = 0; turn < kCount; ++turn) wheel(WHEEL_DELTA);
    EXPECT_EQ(bar.m_iOffset, 0);
    CKTPopupMenu::SetActiveMenu(nullptr);
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// A sub-item menu given a height below its content scrolls to its last row.
TEST(KTRibbonPanelMenu, ASubItemMenuLowerThanItsItemsScrollsToTheLast)
{
    MenuHost host;
    // The array and its buttons belong to the test. The popup shows copies, so the originals are
    // deleted at the end, after the popup has closed.
    CKTRibbonElementArray items;
    for (int i = 0; i < 30; ++i) items.push_back(new CKTRibbonButton(UINT(4700 + i), ("Recent " + std::to_string(i)).c_str()));
    auto* popup = new CKTRibbonPanelMenu(host.bar.get(), items, 0, FALSE, FALSE);
    CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
    bar.m_bSubItemsMenu = TRUE;
    // The size's second value limits the height here: 120 pixels are far too few for 30 rows, so
    // the menu must scroll although the screen has room for it.
    bar.SetMinWidth(CSize(200, 120));
    // The popup is created directly at a screen position and not by a ribbon button, so no button
    // has a dropped-down state to end when it closes.
    ASSERT_TRUE(popup->CreatePopup(host.frame, 100, 100, nullptr));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(popup->IsScrollable()) << "120 pixels for 30 rows";
    CKTRibbonPanel* panel = bar.GetPanel();
    ASSERT_NE(panel, nullptr);
    CKTBaseRibbonElement* last = panel->GetElement(panel->GetElementCount() - 1);
    popup->SendMessage(WM_KEYDOWN, VK_END, 0);
    CRect client;
    bar.GetClientRect(&client);
    EXPECT_LE(last->GetRect().bottom, client.bottom) << "End reaches the last row";
    EXPECT_GE(last->GetRect().top, client.top);
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
    for (CKTBaseRibbonElement* item : items) delete item;
}

// When a menu opens under a pointer that is not moving, small moves must not highlight a row. The
// limit is 10 pixels on either axis, taken separately: (9, 9) is ignored although the distance is
// over 12, while (10, 0) and (0, 10) count.
TEST(KTRibbonPanelMenu, APopupUnderARestingCursorIgnoresMovesOfNinePixels)
{
    const struct {
        int dx, dy;
        bool highlights;
    } rows[] = {{9, 9, false}, {10, 0, true}, {0, 10, true}, {-9, 3, false}};
    for (const auto& row : rows) {
        MenuHost host;
        const CRect button = host.ScreenRect(host.style);
        // A point 30 pixels in from the button's left and 8 below its bottom lies where the menu
        // is about to open, so the popup appears under the pointer.
        const CPoint rest(button.left + 30, button.bottom + 8);
        MoveTo(rest);
        // Opened by a call and not by a click, because clicking the button would move the pointer
        // away from the resting point.
        ASSERT_EQ(host.style->ShowPopupMenu(), 1);
        CKTRibbonPanelMenu* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        MoveTo(CPoint(rest.x + row.dx, rest.y + row.dy));
        CKTRibbonPanel* panel = popup->GetPanelMenuBar().GetPanel();
        EXPECT_EQ(panel->GetHighlighted() != nullptr, row.highlights) << row.dx << "," << row.dy;
        popup->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
}

// Clicks the button that stands in for a collapsed panel. The popup must show the panel laid out
// in full at the button's bottom-left corner, and a command chosen there must run and close it.
TEST(KTRibbonPanelMenu, ACollapsedPanelOpensInFullBelowItsButtonAndItsCommandsRun)
{
    NarrowMenuHost host;
    ASSERT_NE(host.bar->GetActiveCategory(), nullptr);
    CKTRibbonPanel* collapsed = host.FirstCollapsedPanel();
    ASSERT_NE(collapsed, nullptr) << "a panel collapses at this width";
    CKTRibbonDefaultPanelButton* button = collapsed->GetDefaultButton();
    ClickAt(host.CenterOf(button->GetRect()));
    RibbonFrameHost::PumpTranslated();
    auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(button->IsDroppedDown());
    CRect window, screen = button->GetRect();
    popup->GetWindowRect(&window);
    host.bar->ClientToScreen(&screen);
    EXPECT_EQ(window.TopLeft(), CPoint(screen.left, screen.bottom));
    CKTRibbonPanel* shown = popup->GetPanelMenuBar().GetPanel();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsCollapsed());
    CKTBaseRibbonElement* first = shown->GetElement(0);
    ASSERT_FALSE(first->GetRect().IsRectEmpty());
    CRect client;
    popup->GetPanelMenuBar().GetClientRect(&client);
    // The intersection of two rectangles equals the second one exactly when that lies wholly
    // inside the first.
    EXPECT_TRUE((client & first->GetRect()) == first->GetRect()) << "the element lies inside the popup";
    // The ID is read before the click, as the element belongs to the popup and goes with it.
    const UINT id = first->GetID();
    ClickAt(ItemPoint(popup, first));
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{id});
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_FALSE(button->IsDroppedDown());
}

// The frame's update handler decides which item is checked. Nothing is pumped between opening and
// checking, so the marks must already be there when ShowPopupMenu returns.
TEST(KTRibbonPanelMenu, TheStyleItemsCarryTheRadioMarkOfTheFramesUpdateHandler)
{
    MenuHost host;
    host.frame->onUpdate = [](CCmdUI* update) {
        // The handler answers only for the Style commands and returns false for the rest, leaving
        // their state alone. SetRadio runs for each Style command, so Blue is cleared explicitly
        // while Black is set.
        if (update->m_nID < kBlue || update->m_nID > 32834) return false;
        update->SetRadio(update->m_nID == kBlack);
        return true;
    };
    ASSERT_EQ(host.style->ShowPopupMenu(), 1);
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Item(popup, kBlack)->IsChecked());
    EXPECT_TRUE(Item(popup, kBlack)->m_bIsRadio);
    EXPECT_FALSE(Item(popup, kBlue)->IsChecked());
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// Holds the left button on an item and counts its steps through the static counter, since the item
// on the popup is a copy of the one created here.
TEST(KTRibbonPanelMenu, AHeldItemRepeatsWhileThePointerStaysOnItUntilItDeclines)
{
    MenuHost host;
    auto* repeating = new CRepeatingMenuItem;
    repeating->SetText("Step");
    repeating->SetID(4801);
    // The fake element has no size of its own. All three sizes are equal, so the row has a usable
    // area whichever one the menu picks.
    repeating->regular = repeating->compact = repeating->intermediate = CSize(60, 20);
    host.style->InsertSubItem(repeating);
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    CKTBaseRibbonElement* item = Item(popup, 4801);
    ASSERT_NE(item, nullptr);
    CRepeatingMenuItem::s_repeats = 0;
    CRepeatingMenuItem::s_limit = 1000;
    // Timer messages do not pile up: the clock moves in steps of 10 ms.
    const auto hold = [](DWORD milliseconds) {
        for (DWORD step = 0; step < milliseconds; step += 10) Wait(10);
    };
    MoveTo(ItemPoint(popup, item));
    // Only the press is injected; the release comes near the end of the test. The button therefore
    // stays down through all the moves in between.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    RibbonFrameHost::PumpTranslated();
    hold(120);
    EXPECT_EQ(CRepeatingMenuItem::s_repeats, 2) << "every 50 ms";
    // Off the item nothing repeats; back on it, it goes on.
    MoveTo(ItemPoint(popup, Item(popup, kBlue)));
    hold(100);
    EXPECT_EQ(CRepeatingMenuItem::s_repeats, 2);
    MoveTo(ItemPoint(popup, item));
    hold(50);
    EXPECT_EQ(CRepeatingMenuItem::s_repeats, 3);
    // It declines the next step: the repetition ends while still held.
    CRepeatingMenuItem::s_limit = 4;
    // 200 ms would have room for four more steps, from 3 to 7. The count stops at 4, because the
    // first of them already returned FALSE.
    hold(200);
    EXPECT_EQ(CRepeatingMenuItem::s_repeats, 4);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    RibbonFrameHost::PumpTranslated();
    // The release over the item may have closed the popup already, so it is looked up again and
    // the old pointer is not used.
    if (OpenPopup() != nullptr) OpenPopup()->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// What the open popup's bar answers its tooltip control with the pointer on the point.
std::string PopupTipAt(CKTRibbonPanelMenu* popup, POINT at)
{
    // The pointer is moved first, because the bar answers for the item under it and not for a
    // point in the request.
    MoveTo(at);
    NMTTDISPINFOA request{};
    request.hdr.hwndFrom = popup->GetPanelMenuBar().GetToolTipCtrl()->GetSafeHwnd();
    request.hdr.code = TTN_NEEDTEXTA;
    // The request stands in for the one the tooltip control sends when it is about to show. It
    // starts zeroed, so an item without a tip leaves the text pointer null and the result is an
    // empty string. The text is copied, as the request ends with this function.
    popup->GetPanelMenuBar().SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    return request.lpszText != nullptr ? std::string(request.lpszText) : std::string();
}

TEST(KTRibbonPanelMenu, ThePopupsTooltipIsTheTipOfTheItemUnderThePointer)
{
    // Declared before the host, so that it is destroyed after it: the ribbon and its popups can
    // use the manager for as long as they live.
    CKTTooltipManager manager;
    manager.SetTooltipParams(KT_TOOLTIP_RIBBON, RUNTIME_CLASS(CKTToolTipCtrl));
    MenuHost host;
    // The tip goes onto the original sub-item before the menu opens, as the popup's copy takes its
    // text from there.
    host.style->GetSubItems().front()->SetToolTipText("The blue look");
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetPanelMenuBar().GetToolTipCtrl(), nullptr);
    CKTBaseRibbonElement* blue = Item(popup, kBlue);
    EXPECT_EQ(PopupTipAt(popup, ItemPoint(popup, blue)), "The blue look");
    // The ribbon bar remembers the popup's copy as the element whose tip is shown. That copy dies
    // with the popup, so the last check wants the entry cleared; otherwise the bar would keep a
    // pointer to a deleted element.
    EXPECT_EQ(host.bar->GetToolTipElement(), blue);
    EXPECT_EQ(PopupTipAt(popup, ItemPoint(popup, Item(popup, kBlack))), "") << "an item without a tip";
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
    EXPECT_EQ(host.bar->GetToolTipElement(), nullptr) << "forgotten with the popup";
}

// Calls the accessibility methods of the popup's bar directly. Children are numbered from 1 among
// the visible items, so Blue is 1, Black is 2 and 3 is past the end.
TEST(KTRibbonPanelMenu, AccessibilityClientsSeeTheVisibleItemsAndRunTheirDefaultAction)
{
    MenuHost host;
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
    long count = 0;
    ASSERT_EQ(bar.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = 2;
    BSTR name = nullptr;
    ASSERT_EQ(bar.get_accName(child, &name), S_OK);
    // The name comes without the ampersand of "B&lack Theme". The returned string belongs to the
    // caller, which is why it is freed right after the comparison.
    EXPECT_TRUE(std::u16string(name) == u"Black Theme");
    ::SysFreeString(name);
    const POINT blue = ItemPoint(popup, Item(popup, kBlue));
    VARIANT hit{};
    // accHitTest takes screen coordinates, which is what ItemPoint returns.
    ASSERT_EQ(bar.accHitTest(blue.x, blue.y, &hit), S_OK);
    EXPECT_EQ(hit.lVal, 1);
    child.lVal = 3;
    EXPECT_EQ(bar.accDoDefaultAction(child), E_INVALIDARG) << "past the last item";
    child.lVal = 1;
    // The default action of an item is to run its command. The command reaches the frame only
    // through the queue, so the list is compared after pumping.
    EXPECT_EQ(bar.accDoDefaultAction(child), S_OK);
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{kBlue});
    if (OpenPopup() != nullptr) OpenPopup()->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// With accessibility events on, the item the pointer rests on for half a
// second raises one focus event for the popup bar's client object, with
// its place among the visible items as child id; an item left sooner, or a
// pointer that left the popup, raises none; with the events off nothing.
TEST(KTRibbonPanelMenu, TheItemUnderARestingPointerRaisesAFocusEventAfterHalfASecond)
{
    const BOOL savedAccessibility = globalData.bAccessibility;
    for (BOOL events : {TRUE, FALSE}) {
        MenuHost host;
        // Set after the host is built and before the menu opens, so the popup lives entirely under
        // the setting being tested. The value is global and is restored after the loop.
        globalData.bAccessibility = events;
        ClickAt(host.CenterOf(host.style->GetRect()));
        RibbonFrameHost::PumpTranslated();
        CKTRibbonPanelMenu* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        const HWND bar = popup->GetPanelMenuBar().GetSafeHwnd();
        // Takes the recorded events and keeps the child numbers of focus events for this bar's
        // client object. Taking them empties the record, so each call reports only what came since
        // the one before.
        auto focusEvents = [bar] {
            std::vector<LONG> children;
            for (const auto& record : marlevo::user::TakeWinEvents())
                if (record.event == EVENT_OBJECT_FOCUS && record.window == bar && record.object == OBJID_CLIENT)
                    children.push_back(record.child);
            return children;
        };
        // Throws away what opening the menu has raised, so that the checks below see only events
        // caused by the pointer.
        marlevo::user::TakeWinEvents();
        MoveTo(ItemPoint(popup, Item(popup, kBlue)));
        // 300 ms on Blue are too short, and the move to Black starts the time anew. Otherwise 499
        // ms more would make 799 and an event would have come before the first check.
        Wait(300);
        MoveTo(ItemPoint(popup, Item(popup, kBlack)));
        Wait(499);
        EXPECT_TRUE(focusEvents().empty()) << "not before the pointer rested half a second";
        Wait(1);
        // Child 2 is Black, the row the pointer rested on. With the events off the same waiting
        // must leave the list empty.
        EXPECT_EQ(focusEvents(), events ? std::vector<LONG>{2} : std::vector<LONG>{});
        // Onto the first item and out of the popup before the time is up: no event.
        MoveTo(ItemPoint(popup, Item(popup, kBlue)));
        CRect window;
        popup->GetWindowRect(&window);
        MoveTo(CPoint(window.right + 40, window.bottom + 40));
        Wait(600);
        EXPECT_TRUE(focusEvents().empty());
        popup->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
    globalData.bAccessibility = savedAccessibility;
}

// Records the menus the ribbon asks to track, choosing nothing.
class RecordedMenus : public CKTContextMenuManager {
public:
    // Writes down the commands of the menu and the place it was asked for. GetMenuItemID gives
    // UINT(-1) for an item that opens a sub-menu, so such entries appear in the list as well.
    // Returning 0 means that nothing was chosen, so no command follows.
    UINT TrackPopupMenu(HMENU menu, int x, int y, CWnd*, BOOL) override
    {
        std::vector<UINT> ids;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) ids.push_back(::GetMenuItemID(menu, i));
        shown.push_back(ids);
        points.push_back(CPoint(x, y));
        return 0;
    }
    std::vector<std::vector<UINT>> shown;
    std::vector<CPoint> points;
};

// Asks for the context menu in three ways and counts the recorded calls. The recorder is never
// handed to the ribbon; it is enough that it exists, so it has to live as long as the menus are
// used.
TEST(KTRibbonPanelMenu, ARightClickTheMenuKeyOrShiftF10ShowsTheRibbonsContextMenuForTheItem)
{
    MenuHost host;
    RecordedMenus menus;
    // Sets the toolbar to a command other than Blue, so that adding Blue to it is still on offer
    // in the context menu.
    host.bar->SetQuickAccessCommands({rf::kPreferences});
    ClickAt(host.CenterOf(host.style->GetRect()));
    RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    const POINT blue = ItemPoint(popup, Item(popup, kBlue));
    marlevo::testkit::RightClickAt(blue);
    RibbonFrameHost::PumpTranslated();
    ASSERT_EQ(menus.shown.size(), 1u);
    const std::vector<UINT>& items = menus.shown.front();
    EXPECT_NE(std::find(items.begin(), items.end(), UINT(CKTRibbonBar::kMenuAddToQAT)), items.end())
        << "the item can go on the quick access toolbar";
    // By key: at the focused item's top-left corner.
    popup = OpenPopup();
    // Showing the context menu may or may not have closed the popup. The test accepts either and
    // opens it again if needed, so the key part always starts with an open menu.
    if (popup == nullptr) {
        ClickAt(host.CenterOf(host.style->GetRect()));
        RibbonFrameHost::PumpTranslated();
        popup = OpenPopup();
    }
    ASSERT_NE(popup, nullptr);
    popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    CKTBaseRibbonElement* focused = popup->GetPanelMenuBar().GetFocusedElement();
    ASSERT_NE(focused, nullptr);
    popup->SendMessage(WM_KEYDOWN, VK_APPS, 0);
    RibbonFrameHost::PumpTranslated();
    ASSERT_EQ(menus.shown.size(), 2u);
    // With keys there is no pointer position to use, so the place comes from the focused item. Its
    // corner is converted from the bar's client area to the screen, as the recorded points are
    // screen coordinates.
    CPoint corner = focused->GetRect().TopLeft();
    popup->GetPanelMenuBar().ClientToScreen(&corner);
    EXPECT_EQ(menus.points.back(), corner);
    // Shift+F10 as typed.
    if (OpenPopup() == nullptr) {
        ClickAt(host.CenterOf(host.style->GetRect()));
        RibbonFrameHost::PumpTranslated();
        ASSERT_NE(OpenPopup(), nullptr);
        OpenPopup()->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    }
    // Typed through the input queue and not sent to the popup like the Menu key above, so this
    // also covers the way the chord takes to reach the open menu.
    marlevo::testkit::PressChord(marlevo::testkit::kChordShift, VK_F10);
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(menus.shown.size(), 3u);
    if (OpenPopup() != nullptr) OpenPopup()->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// The opener may take the ribbon's context menu away from its popup.
TEST(KTRibbonPanelMenu, APopupWhoseOpenerForbidsTheContextMenuShowsNone)
{
    MenuHost host;
    RecordedMenus menus;
    for (const BOOL allowed : {TRUE, FALSE}) {
        ClickAt(host.CenterOf(host.style->GetRect()));
        RibbonFrameHost::PumpTranslated();
        CKTRibbonPanelMenu* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        // Set again after each opening, because the flag sits on the bar of the popup just opened
        // and a new popup brings a new bar.
        popup->GetPanelMenuBar().m_bContextMenuAllowed = allowed;
        const size_t before = menus.shown.size();
        marlevo::testkit::RightClickAt(ItemPoint(popup, Item(popup, kBlue)));
        RibbonFrameHost::PumpTranslated();
        // The difference from the count before the click isolates this pass, as the recorder keeps
        // its entries over both.
        EXPECT_EQ(menus.shown.size() - before, allowed ? 1u : 0u) << allowed;
        if (OpenPopup() != nullptr) OpenPopup()->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
}

// A ribbon on a dialog: its popups talk to the dialog, not to the frame behind it.
TEST(KTRibbonPanelMenu, ARibbonOnADialogMakesTheDialogItsPopupsMessageOwner)
{
    MenuHost host;
    CKTDialog dialog(kDropDialog, host.frame);
    ASSERT_TRUE(dialog.Create(kDropDialog, host.frame));
    dialog.ShowWindow(SW_SHOW);
    CKTRibbonBar bar;
    // The bar's parent is the dialog, while the dialog itself is owned by the frame. The popup
    // must find the nearer of the two as the window for its messages.
    ASSERT_TRUE(bar.CreateBar(&dialog));
    CKTRibbonCategory* tools = bar.AddCategory("&Tools", 0, 0);
    ASSERT_NE(tools, nullptr);
    auto* pick = new CKTRibbonButton(4901, "&Pick");
    pick->AddSubItem(new CKTRibbonButton(4902, "&One"));
    tools->AddPanel("Picks", nullptr)->Add(pick);
    // Nothing lays the bar out on this dialog, so the test sizes it by hand with the height the
    // bar asks for. RecalcLayout then gives the button the rectangle its menu is placed by.
    bar.SetWindowPos(nullptr, 0, 0, 400, bar.CalcFixedLayout(FALSE, TRUE).cy, SWP_NOZORDER | SWP_NOACTIVATE);
    bar.RecalcLayout();
    RibbonFrameHost::Pump();
    ASSERT_FALSE(pick->GetRect().IsRectEmpty());
    pick->ShowPopupMenu();
    RibbonFrameHost::Pump();
    auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(pick->GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMessageWnd(), &dialog);
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
    // The bar is a child of the dialog, so it is destroyed first, while its parent still exists.
    bar.DestroyWindow();
    dialog.DestroyWindow();
}

// A button with a dialog drops it down in a dialog popup under itself (at
// its right edge with the second option) instead of its menu; the popup's
// closing, by a click elsewhere or a second click on the button, ends the
// button's dropped-down state and runs no command.
TEST(KTRibbonPanelMenu, AButtonsDialogDropsDownUnderItAndItsClosingEndsTheDroppedState)
{
    const struct {
        const char* how;
        int rightAligned;
        bool secondClick;
    } rows[] = {{"left-aligned, closed by a click elsewhere", 0, false},
                {"right-aligned, closed by a second click", 1, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        MenuHost host;
        // The template and the class together make the button drop down a dialog. The fixture's
        // sub-items are still there, so the test also shows which of the two wins.
        host.style->m_nPopupDialogTemplate = kDropDialog;
        host.style->m_pPopupDialogClass = RUNTIME_CLASS(CRibbonDropDialog);
        host.style->m_nPopupOption2 = row.rightAligned;
        ClickAt(host.CenterOf(host.style->GetRect()));
        RibbonFrameHost::PumpTranslated();
        auto* popup = dynamic_cast<CKTDlgPopupMenu*>(CKTPopupMenu::GetActiveMenu());
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetDialog(), nullptr);
        // The button keeps a pointer to the open dialog. It has to be null again after the
        // closing, or the button would go on pointing at a dialog that is gone.
        EXPECT_EQ(host.style->m_pPopupDialogWnd, popup->GetDialog());
        EXPECT_TRUE(host.style->IsDroppedDown());
        EXPECT_EQ(OpenPopup(), nullptr) << "the dialog comes before the menu";
        CRect window;
        popup->GetWindowRect(&window);
        const CRect button = host.ScreenRect(host.style);
        EXPECT_EQ(window.top, button.bottom);
        // The popup's shadow depth is taken off its right edge before the comparison, and one
        // pixel is allowed for the border, as in the test of the right-aligned menu.
        if (row.rightAligned != 0)
            EXPECT_LE(std::abs(window.right - popup->GetShadowDepth() - button.right), 1);
        else
            EXPECT_EQ(window.left, button.left);
        const HWND popupWindow = popup->GetSafeHwnd();
        const CRect barRect = [&] {
            CRect rect;
            host.bar->GetClientRect(&rect);
            return rect;
        }();
        // Past the double-click time: a second click, not a double click.
        Wait(1000);
        // The click elsewhere lands 100 pixels below the ribbon, inside the frame and away from
        // the button, so it cannot count as a second click on it.
        ClickAt(row.secondClick ? host.CenterOf(host.style->GetRect())
                                : host.ScreenPoint(CPoint(10, barRect.bottom + 100)));
        RibbonFrameHost::PumpTranslated();
        EXPECT_FALSE(::IsWindow(popupWindow));
        EXPECT_EQ(host.style->m_pPopupDialogWnd, nullptr);
        EXPECT_FALSE(host.style->IsDroppedDown());
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
        EXPECT_TRUE(host.frame->commands.empty());
    }
}

// A button deleted while its dialog is dropped down takes the popup along
// and is never told of the closing afterwards.
TEST(KTRibbonPanelMenu, AButtonDeletedWithItsDialogOpenTakesThePopupAlong)
{
    MenuHost host;
    // This button is on no panel; it gets only the host's bar as parent window and a rectangle to
    // open from. No ribbon element holds it, so the test may delete it.
    auto* button = new CKTRibbonButton(4801, "Zoom");
    button->SetParentWnd(host.bar.get());
    button->SetRect(CRect(10, 10, 90, 30));
    button->m_nPopupDialogTemplate = kDropDialog;
    button->m_pPopupDialogClass = RUNTIME_CLASS(CRibbonDropDialog);
    ASSERT_EQ(button->ShowPopupMenu(), 1);
    RibbonFrameHost::Pump();
    auto* popup = dynamic_cast<CKTDlgPopupMenu*>(CKTPopupMenu::GetActiveMenu());
    ASSERT_NE(popup, nullptr);
    const HWND popupWindow = popup->GetSafeHwnd();
    // A closing already posted is overtaken by the deletion.
    button->ClosePopupDialog("", FALSE);
    delete button;
    EXPECT_FALSE(::IsWindow(popupWindow));
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
}

// The dialog's popup is laid out as the window that hosts its button (the
// popup takes the layout of the window it opens from).
TEST(KTRibbonPanelMenu, ADialogPopupTakesTheLayoutDirectionOfItsHost)
{
    for (const DWORD layout : {DWORD(0), DWORD(WS_EX_LAYOUTRTL)}) {
        SCOPED_TRACE(layout);
        MenuHost host;
        // Adds the right-to-left style to the bar in the second pass. With 0 the call changes
        // nothing, so the first pass checks the plain layout with the same code.
        host.bar->ModifyStyleEx(0, layout);
        CKTRibbonButton button(4802, "Zoom");
        button.SetParentWnd(host.bar.get());
        button.SetRect(CRect(10, 10, 90, 30));
        button.m_nPopupDialogTemplate = kDropDialog;
        button.m_pPopupDialogClass = RUNTIME_CLASS(CRibbonDropDialog);
        ASSERT_EQ(button.ShowPopupMenu(), 1);
        RibbonFrameHost::Pump();
        auto* popup = dynamic_cast<CKTDlgPopupMenu*>(CKTPopupMenu::GetActiveMenu());
        ASSERT_NE(popup, nullptr);
        // Masking leaves either 0 or the layout bit itself, so the result can be compared directly
        // with the value of the pass.
        EXPECT_EQ(popup->GetExStyle() & WS_EX_LAYOUTRTL, layout);
        // The closing is posted, so the queue has to be pumped before the local button goes out of
        // scope at the end of the pass.
        button.ClosePopupDialog("", FALSE);
        RibbonFrameHost::PumpTranslated();
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    }
}

}  // namespace
