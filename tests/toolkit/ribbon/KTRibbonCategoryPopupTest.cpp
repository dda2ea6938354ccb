// A minimised ribbon shows a clicked tab's category on a popup below the
// tab, as wide as the bar and as high as the category, without laying the
// bar out; a command on it runs and closes the popup.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/CCmdUI.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"

namespace categorypopuptest {

namespace rf = ribbon_fixture;

// Ctrl+F1 on the frame minimises the ribbon.
bool Minimise(rf::RibbonFrameHost& host)
{
    // Keystrokes go to the window that has the focus, so the frame must have it before the chord
    // is pressed. The pump then lets the keystroke arrive before the bar's state is read.
    host.frame->SetFocus();
    marlevo::testkit::PressChord(marlevo::testkit::kChordControl, VK_F1);
    rf::RibbonFrameHost::PumpTranslated();
    // The answer is the bar's state after the chord, so a caller can assert on it and stop before
    // it clicks a tab of a ribbon that is still expanded.
    return host.bar->IsMinimized() != FALSE;
}

// A click on the active tab of a minimised ribbon: the popup of its category.
CKTRibbonPanelMenu* OpenActiveTab(rf::RibbonFrameHost& host)
{
    // The click goes to the middle of the active category's tab, so the bar must have an active
    // category when this is called.
    marlevo::testkit::ClickAt(host.CenterOf(host.bar->GetActiveCategory()->GetTab()->GetRect()));
    rf::RibbonFrameHost::PumpTranslated();
    // The cast answers null both when no menu is open and when the active menu is of another
    // class, so one null check in the caller covers both failures.
    return dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
}

// Follows one popup from the click to its end: the copy it shows, the unchanged bar, its place and
// size on the screen, then a click on a command, which must reach the frame once and close the
// popup.
TEST(KTRibbonCategoryPopup, AMinimisedRibbonShowsTheClickedTabsCategoryBelowIt)
{
    // The animation type is a static setting shared by all popup menus, so it is saved here and
    // put back at the end. Without animation the popup has its final place and size as soon as it
    // is open, which the rectangle checks need. The inner block makes the host go before the
    // setting returns.
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        rf::RibbonFrameHost host;
        CKTRibbonBar& bar = *host.bar;
        ASSERT_TRUE(Minimise(host));
        CKTRibbonCategory* home = bar.GetActiveCategory();
        ASSERT_NE(home, nullptr);
        // Measured after minimising and before the popup opens, so that a later difference could
        // only come from showing the category.
        CRect barBefore;
        bar.GetWindowRect(barBefore);
        CKTRibbonPanelMenu* popup = OpenActiveTab(host);
        ASSERT_NE(popup, nullptr);
        CKTRibbonCategory* shown = popup->GetPanelMenuBar().GetCategory();
        ASSERT_NE(shown, nullptr);
        // The popup works on its own copy of the category. The bar's category keeps its panels,
        // which is why the counts are compared and the pointers must differ.
        EXPECT_NE(shown, home) << "a copy";
        EXPECT_EQ(shown->GetPanelCount(), home->GetPanelCount());
        // The dropped-down state is looked for on the tab of the bar's own category, not on the
        // copy in the popup.
        EXPECT_TRUE(home->GetTab()->IsDroppedDown());
        EXPECT_TRUE(bar.IsMinimized());
        CRect barAfter;
        bar.GetWindowRect(barAfter);
        EXPECT_EQ(barAfter, barBefore) << "no relayout of the bar";
        // Below the tab, the bar's width and the category's height.
        CRect tab = home->GetTab()->GetRect();
        // The tab's rectangle is in the bar's client coordinates while window rectangles are in
        // screen coordinates, so it is converted before the two are compared.
        bar.ClientToScreen(&tab);
        CRect client;
        popup->GetPanelMenuBar().GetClientRect(&client);
        // The size is checked on the client area of the bar inside the popup, so a border around
        // the popup window itself does not enter into it.
        EXPECT_EQ(client.Size(), CSize(barBefore.Width(), bar.GetCategoryHeight()));
        CRect window;
        popup->GetWindowRect(&window);
        // The left edge comes from the bar and the top from the tab: a popup opened from a tab
        // further right still starts at the bar's left edge, because it is as wide as the bar.
        EXPECT_EQ(window.TopLeft(), CPoint(barBefore.left, tab.bottom));
        // The category's panels lie in the popup and a command on them runs.
        CKTBaseRibbonElement* element = nullptr;
        // Looks for the first element that a plain click can run: enabled, given room by the
        // layout, without a menu that the click would open instead, and with an ID that counts as
        // a command. Both loops stop as soon as one is found.
        for (int p = 0; p < shown->GetPanelCount() && element == nullptr; ++p) {
            CKTRibbonPanel* panel = shown->GetPanel(p);
            for (int i = 0; i < panel->GetElementCount() && element == nullptr; ++i) {
                CKTBaseRibbonElement* candidate = panel->GetElement(i);
                if (!candidate->IsDisabled() && !candidate->GetRect().IsRectEmpty() && !candidate->HasMenu() &&
                    CKTBaseRibbonElement::IsCommand(candidate->GetID()))
                    element = candidate;
            }
        }
        ASSERT_NE(element, nullptr);
        // The ID is read before the click, because the click closes the popup that shows this
        // element.
        const UINT id = element->GetID();
        CPoint centre = element->GetRect().CenterPoint();
        // Element rectangles are relative to the bar inside the popup, so that window does the
        // conversion to the screen point the click needs.
        popup->GetPanelMenuBar().ClientToScreen(&centre);
        marlevo::testkit::ClickAt(centre);
        rf::RibbonFrameHost::PumpTranslated();
        // Comparing the whole list proves that the command came exactly once and that no other
        // command came with it.
        EXPECT_EQ(host.frame->commands, std::vector<UINT>{id});
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
        EXPECT_FALSE(home->GetTab()->IsDroppedDown());
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

// The idle command update reaches the category a minimised ribbon shows on
// its popup: the frame's answer disables the copy there.
TEST(KTRibbonCategoryPopup, TheIdleUpdateReachesTheCategoryOnThePopup)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        rf::RibbonFrameHost host;
        ASSERT_TRUE(Minimise(host));
        CKTRibbonPanelMenu* popup = OpenActiveTab(host);
        ASSERT_NE(popup, nullptr);
        CKTRibbonCategory* shown = popup->GetPanelMenuBar().GetCategory();
        ASSERT_NE(shown, nullptr);
        // The element is searched for in the category on the popup, so the check is on the copy
        // and not on the bar's own element.
        CKTBaseRibbonElement* copy = shown->FindElementByID(rf::kAddInput);
        ASSERT_NE(copy, nullptr);
        // The copy must start enabled, or the later check for a disabled element would prove
        // nothing.
        ASSERT_FALSE(copy->IsDisabled());
        // Only kAddInput is answered, by disabling it; for any other ID the handler changes
        // nothing and returns false.
        host.frame->onUpdate = [](CCmdUI* update) {
            if (update->m_nID != rf::kAddInput) return false;
            update->Enable(FALSE);
            return true;
        };
        // The idle message is sent straight to the bar inside the popup instead of waiting for an
        // idle loop. SendMessage returns after the message is handled, so the copy can be checked
        // on the next line.
        popup->GetPanelMenuBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        EXPECT_TRUE(copy->IsDisabled());
        // The handler is taken off before the popup closes, so updates that run while messages are
        // pumped no longer get this answer.
        host.frame->onUpdate = nullptr;
        popup->SendMessage(WM_CLOSE);
        rf::RibbonFrameHost::Pump();
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

// With the quick access toolbar below the ribbon, the tab that opened a
// category popup is a plain tab again once the popup goes.
TEST(KTRibbonCategoryPopup, ThePopupsGoingLeavesItsTabPlain)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        rf::RibbonFrameHost host;
        host.bar->SetQATOnTop(FALSE);
        // The toolbar's new place is laid out before minimising, so the tab is clicked where it
        // stands with the toolbar below.
        host.bar->RecalcLayout();
        ASSERT_TRUE(Minimise(host));
        CKTRibbonPanelMenu* popup = OpenActiveTab(host);
        ASSERT_NE(popup, nullptr);
        // This tab belongs to the bar's category and not to the popup's copy, so it can still be
        // looked at after the popup has gone.
        CKTRibbonTab* tab = host.bar->GetActiveCategory()->GetTab();
        // Both flags are set by hand, so the test does not depend on which of them the click left
        // set: closing the popup has to clear the two of them.
        tab->m_bIsHighlighted = tab->m_bIsDroppedDown = TRUE;
        popup->SendMessage(WM_CLOSE);
        rf::RibbonFrameHost::Pump();
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
        EXPECT_FALSE(tab->IsHighlighted());
        EXPECT_FALSE(tab->IsDroppedDown());
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

// The menus' own animation is for menus: a category and the whole ribbon
// stand in place at once, while a button's sub-items still unfold.
TEST(KTRibbonCategoryPopup, ACategoryAndTheWholeRibbonOpenWithoutTheMenuAnimation)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    // An animation must be switched on here, unlike in the other tests, or no row could tell a
    // menu that animates from one that does not.
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSlide);
    {
        rf::RibbonFrameHost host;
        CKTRibbonCategory* home = host.bar->GetActiveCategory();
        ASSERT_NE(home, nullptr);
        // The last row takes panel 0, so the category needs at least one panel.
        ASSERT_GT(home->GetPanelCount(), 0);
        struct Row {
            const char* why;
            // Each row holds a function instead of a finished menu, so a menu is built only when
            // its row is reached and is gone before the next one is built.
            std::function<CKTRibbonPanelMenu*()> make;
            BOOL animates;
        };
        const Row rows[] = {
            {"a minimised ribbon's category", [&] { return new CKTRibbonPanelMenu(home, CSize(400, 90)); }, FALSE},
            {"the whole ribbon (auto-hide)", [&] { return new CKTRibbonPanelMenu(host.bar.get()); }, FALSE},
            {"a collapsed panel", [&] { return new CKTRibbonPanelMenu(home->GetPanel(0)); }, TRUE},
        };
        for (const Row& row : rows) {
            // The menus are constructed but not opened. No window is there to end their life, so
            // the unique_ptr owns them.
            std::unique_ptr<CKTRibbonPanelMenu> popup(row.make());
            // A menu that still has its animation before it is not done right after construction.
            // With kSlide set, only the collapsed panel's menu is expected in that state.
            EXPECT_EQ(!popup->IsAnimationDone(), row.animates) << row.why;
        }
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

// Esc on a minimised ribbon's category gives the keys back to the main
// window, wherever the focus stood while the popup was open.
TEST(KTRibbonCategoryPopup, EscOnTheCategoryGivesTheFocusBackToTheMainWindow)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        rf::RibbonFrameHost host;
        // The frame stands as the main window while this object lives. It is declared after the
        // host, so it ends before the host's frame goes.
        rf::MainWindowScope main(host.frame);
        ASSERT_TRUE(Minimise(host));
        CKTRibbonPanelMenu* popup = OpenActiveTab(host);
        ASSERT_NE(popup, nullptr);
        // The focus is moved to the bar on purpose and checked there, so that finding it on the
        // frame afterwards shows a real change.
        host.bar->SetFocus();
        ASSERT_EQ(::GetFocus(), host.bar->GetSafeHwnd());
        // The key is sent to the popup directly, since the focus is on the bar and a typed key
        // would go there.
        popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        rf::RibbonFrameHost::Pump();
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
        EXPECT_EQ(::GetFocus(), host.frame->GetSafeHwnd());
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

// While an element of the category holds its menu open the pointer belongs
// to that menu: passing over the category's other elements lights none.
TEST(KTRibbonCategoryPopup, AnElementsOpenMenuKeepsTheCategoryFromHighlighting)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        rf::RibbonFrameHost host;
        CKTRibbonPanel* first = host.bar->GetActiveCategory()->GetPanel(0);
        // The button with a sub-item is added to the bar's own category before the popup opens,
        // because the popup shows a copy made from it. The layout pass after it gives the new
        // button its room.
        auto* more = new CKTRibbonButton(4801, "Mo&re");
        more->AddSubItem(new CKTRibbonButton(4802, "&Deep"));
        first->Add(more);
        host.bar->RecalcLayout();
        ASSERT_TRUE(Minimise(host));
        CKTRibbonPanelMenu* popup = OpenActiveTab(host);
        ASSERT_NE(popup, nullptr);
        CKTRibbonCategory* shown = popup->GetPanelMenuBar().GetCategory();
        ASSERT_NE(shown, nullptr);
        CKTBaseRibbonElement* moreCopy = shown->FindElementByID(4801);
        // The new button was added behind the panel's existing elements, so element 0 should be a
        // different one. The assertion below makes sure of it, as the test needs two separate
        // targets.
        CKTBaseRibbonElement* other = shown->GetPanel(0)->GetElement(0);
        ASSERT_NE(moreCopy, nullptr);
        ASSERT_NE(other, moreCopy);
        // The point is worked out at each call from the element's present rectangle, and is given
        // in screen coordinates as the injected mouse needs it.
        auto pointOf = [&](const CKTBaseRibbonElement* element) {
            CPoint centre = element->GetRect().CenterPoint();
            popup->GetPanelMenuBar().ClientToScreen(&centre);
            return centre;
        };
        // Unhindered, the pointer lights the element it passes over.
        marlevo::user::InjectMouseMove(pointOf(other));
        rf::RibbonFrameHost::PumpTranslated();
        EXPECT_TRUE(other->IsHighlighted());
        // The pointer leaves the other element before the menu opens. Otherwise its highlight from
        // the first move could still be there and spoil the last check.
        marlevo::user::InjectMouseMove(pointOf(moreCopy));
        rf::RibbonFrameHost::PumpTranslated();
        moreCopy->ShowPopupMenu();
        rf::RibbonFrameHost::PumpTranslated();
        ASSERT_NE(moreCopy->GetPopupMenu(), nullptr);
        marlevo::user::InjectMouseMove(pointOf(other));
        rf::RibbonFrameHost::PumpTranslated();
        EXPECT_FALSE(other->IsHighlighted()) << "the open menu has the pointer";
        // Two menus may be open, the element's and the category's, and GetActiveMenu names one at
        // a time. So the close is done twice with a pump between, and each is guarded because the
        // first may already have taken both down.
        if (CKTPopupMenu::GetActiveMenu() != nullptr) CKTPopupMenu::GetActiveMenu()->SendMessage(WM_CLOSE);
        rf::RibbonFrameHost::Pump();
        if (CKTPopupMenu::GetActiveMenu() != nullptr) CKTPopupMenu::GetActiveMenu()->SendMessage(WM_CLOSE);
        rf::RibbonFrameHost::Pump();
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

// Runs twice, each time on a fresh host, because both endings close the popup: the first pass
// walks the elements with the arrow keys and runs one with Enter, the second presses Ctrl+F1 while
// the popup is open.
TEST(KTRibbonCategoryPopup, KeysMoveOverTheCategorysElementsRunThemAndCtrlF1ExpandsTheRibbon)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    for (const bool expand : {false, true}) {
        rf::RibbonFrameHost host;
        CKTRibbonBar& bar = *host.bar;
        ASSERT_TRUE(Minimise(host));
        CKTRibbonPanelMenu* popup = OpenActiveTab(host);
        ASSERT_NE(popup, nullptr);
        CKTRibbonCategory* shown = popup->GetPanelMenuBar().GetCategory();
        ASSERT_NE(shown, nullptr);
        if (expand) {
            marlevo::testkit::PressChord(marlevo::testkit::kChordControl, VK_F1);
            rf::RibbonFrameHost::PumpTranslated();
            EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
            EXPECT_FALSE(bar.IsMinimized()) << "shown expanded again";
            // The popup has closed at this point, so the keyboard checks below, which use it and
            // its category, are left out of this pass.
            continue;
        }
        // Opening the popup with the mouse gives no element the focus, so the first Down has to
        // choose one.
        EXPECT_EQ(shown->GetFocused(), nullptr);
        popup->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        CKTBaseRibbonElement* first = shown->GetFocused();
        ASSERT_NE(first, nullptr) << "the first element takes the focus";
        CKTRibbonElementArray order;
        shown->GetPanelsInOrder(order);
        // The expected element is worked out separately: the first in panel order that can take
        // the focus and has room. Elements without a rectangle are passed over.
        EXPECT_EQ(first, *std::find_if(order.begin(), order.end(), [](CKTBaseRibbonElement* element) {
            return element->IsFocusable() && !element->GetRect().IsRectEmpty();
        }));
        popup->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        CKTBaseRibbonElement* next = shown->GetFocused();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, first) << "Down moves on";
        EXPECT_FALSE(first->IsFocused());
        popup->SendMessage(WM_KEYDOWN, VK_UP, 0);
        ASSERT_EQ(shown->GetFocused(), first) << "and Up back";
        // Enter is expected to run the element, so it must have no menu to open and its ID must
        // count as a command.
        ASSERT_FALSE(first->HasMenu());
        ASSERT_TRUE(CKTBaseRibbonElement::IsCommand(first->GetID()));
        // Read before Enter, since running the command closes the popup that shows the element.
        const UINT id = first->GetID();
        popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        rf::RibbonFrameHost::PumpTranslated();
        EXPECT_EQ(host.frame->commands, std::vector<UINT>{id}) << "Enter runs it";
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

// Lays out the panels by hand in the simplified mode, first with ample room and then with one
// panel squeezed, and compares the menu with what that panel says it hides.
TEST(KTRibbonCategoryPopup, MoreCommandsListsTheElementsWithoutRoomUnderTheirPanelsNames)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        rf::RibbonHost host;
        const rf::AppRibbon app = rf::BuildAppRibbon(host.bar);
        CKTRibbonCategory* home = app.home;
        ASSERT_NE(home, nullptr);
        home->SetSimplifiedMode(TRUE);
        CDC dc;
        // A memory device context is enough here, as the layout needs one to work with but nothing
        // has to appear on the screen.
        dc.CreateCompatibleDC(nullptr);
        // Every panel's row is laid out: everything fits, nothing to list.
        for (int i = 0; i < home->GetPanelCount(); ++i) home->GetPanel(i)->Reposition(&dc, CRect(0, 0, 5000, 40));
        EXPECT_FALSE(home->ShowMoreCommandsMenu(CPoint(0, 0)));
        // The "Inputs" panel is placed in a row too narrow for all but its first element.
        CKTRibbonPanel* inputs = nullptr;
        for (int i = 0; i < home->GetPanelCount(); ++i)
            if (home->GetPanel(i)->GetName() == "Inputs") inputs = home->GetPanel(i);
        ASSERT_NE(inputs, nullptr);
        // The width is taken from the wide layout above, before the panel is squeezed. The row
        // below is this width plus one margin and one pixel: an element 60 wide with a margin of 4
        // would give a row of 65.
        const int first = inputs->GetElement(0)->GetRect().Width();
        inputs->m_bPlaced = FALSE;
        inputs->Reposition(&dc, CRect(0, 0, first + inputs->m_nMarginX + 1, 40));
        inputs->m_bPlaced = TRUE;
        CKTRibbonElementArray hidden;
        // The panel's own list of hidden elements is the expected content of the menu, and it must
        // not be empty or the menu would have nothing to show.
        ASSERT_GT(inputs->CollectHiddenElements(hidden), 0);
        ASSERT_TRUE(home->ShowMoreCommandsMenu(CPoint(10, 20)));
        // The menu hangs on the right scroll button, the one that is named "More commands" in the
        // simplified ribbon.
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(home->GetScrollButton(FALSE).GetPopupMenu());
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->GetPanelMenuBar().IsMenuMode());
        CKTRibbonPanel* list = popup->GetPanelMenuBar().GetPanel();
        // One panel hides elements, so there is one label for its name and then one entry for each
        // hidden element. With three hidden the list would hold four.
        ASSERT_EQ(list->GetElementCount(), 1 + int(hidden.size()));
        EXPECT_NE(dynamic_cast<CKTRibbonLabel*>(list->GetElement(0)), nullptr);
        EXPECT_EQ(std::string(list->GetElement(0)->GetText()), "Inputs");
        // Entry 0 is the label, so hidden element i stands at i + 1. The IDs are compared because
        // the entries need not be the same objects.
        for (size_t i = 0; i < hidden.size(); ++i)
            EXPECT_EQ(list->GetElement(int(i) + 1)->GetID(), hidden[i]->GetID()) << i;
        CRect window;
        popup->GetWindowRect(&window);
        CPoint at(10, 20);
        // The point given to the menu was relative to the bar, so it is converted before it is
        // compared with the popup's place on the screen.
        host.bar.ClientToScreen(&at);
        EXPECT_EQ(window.TopLeft(), at);
        popup->DestroyWindow();
        rf::RibbonHost::Pump();
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

}  // namespace categorypopuptest
