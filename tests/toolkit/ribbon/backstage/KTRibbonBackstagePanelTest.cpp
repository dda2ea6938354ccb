// The backstage panel in its view: which item it selects first, its scroll
// bars and positions for pages smaller and larger than the view, and the
// page switch: animated after a click on the virtual clock, at once from the
// keyboard, without an effect or in high contrast, cut short by a click.
#include <gtest/gtest.h>

#include <afx.h>

#include <set>

#include "platform/afxwin/CScrollBar.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/InputScript.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"

namespace backstagepaneltest {

using namespace backstage_fixture;
using ribbon_fixture::RibbonFrameHost;
namespace tk = marlevo::testkit;

// Gives the id as an int so that -1 can stand for no selection; callers cast their expected ids to
// int to match.
int SelectedId()
{
    CKTBaseRibbonElement* selected = BackstageHost::Panel()->GetSelectedItemButton();
    return selected != nullptr ? int(selected->GetID()) : -1;
}

// One way of opening the view and the command that must end up selected. The requested index, the
// bar's default and the disabled commands compete, and `expected` names the winner.
struct SelectionCase {
    const char* name;
    int requested;            // the page asked for (-1: none)
    int barDefault;           // the bar's default page (-1: none)
    std::set<UINT> disabled;  // commands the frame disables
    BOOL plainCommandFirst;   // a command without a page heads the column
    UINT expected;
};

// Each row sets up its own host, opens the view once and reads the selection back from the panel.
TEST(KTRibbonBackstagePanel, TheInitialSelectionCountsItemsOnlySkipsDisabledOnesAndFallsBackToTheFirstEnabled)
{
    // An index is honoured only if it names an enabled item; otherwise the first enabled item
    // wins. With a plain command put in front, index 1 still means kSave because that command has
    // no page and is not counted. Index 9 lies past the items and gives kInfo.
    const SelectionCase cases[] = {
        {"nothing asked: the first item", -1, -1, {}, FALSE, kInfo},
        {"an index", 2, -1, {}, FALSE, kExport},
        {"the index counts items only", 1, -1, {}, TRUE, kSave},
        {"a disabled item is not taken", 1, -1, {kSave}, FALSE, kInfo},
        {"the first enabled one", -1, -1, {kInfo}, FALSE, kSave},
        {"-1 takes the bar's default", -1, 3, {}, FALSE, kTall},
        {"an index past the items", 9, -1, {}, FALSE, kInfo},
    };
    for (const SelectionCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh host for every row, because the initial selection is made by Open. The disabled
        // set, the extra command and the default page therefore have to be in place before it.
        BackstageHost host;
        host.disabled = test.disabled;
        if (test.plainCommandFirst) host.source->Insert(new CKTRibbonButton(4812, "&New"), 0);
        host.bar->SetDefaultBackstagePage(test.barDefault);
        ASSERT_NE(host.Open(test.requested), nullptr);
        EXPECT_EQ(SelectedId(), int(test.expected));
        CKTBaseRibbonElement* selected = BackstageHost::Panel()->GetSelectedItemButton();
        EXPECT_TRUE(selected->IsChecked());
        // The main button must hold the index the panel settled on, also in the rows where the
        // requested one was refused.
        EXPECT_EQ(host.mainButton.m_nBackstagePage, BackstageHost::Panel()->GetSelectedItemIndex());
        // Only the selected item's page exists and shows.
        CKTRibbonBackstageViewItemForm* item = CKTRibbonBackstageViewPanel::ItemOf(selected);
        ASSERT_NE(item->GetPageWnd(), nullptr);
        EXPECT_TRUE(item->GetPageWnd()->IsWindowVisible());
        // The page is a direct child of the view, a sibling of the scroll bars fetched by id in
        // the scroll test.
        EXPECT_EQ(item->GetPageWnd()->GetParent(), BackstageHost::View());
    }
}

// A page and which of the two scroll bars it must bring up.
struct ScrollCase {
    const char* name;
    UINT page;
    BOOL vertical, horizontal;
};

// One view goes through all the pages without being reopened, so each row starts from the scroll
// positions the previous one left at their end.
TEST(KTRibbonBackstagePanel, ScrollBarsShowWhereThePageDoesNotFitAndPositionsStayInRange)
{
    const ScrollCase cases[] = {
        {"a small page", kInfo, FALSE, FALSE},
        {"a tall page", kTall, TRUE, FALSE},
        {"a wide page", kWide, FALSE, TRUE},
        {"a page larger both ways", kSave, TRUE, TRUE},
    };
    BackstageHost host;
    ASSERT_NE(host.Open(), nullptr);
    CKTRibbonBackstageViewPanel* panel = BackstageHost::Panel();
    CRect client;
    BackstageHost::View()->GetClientRect(client);
    for (const ScrollCase& test : cases) {
        SCOPED_TRACE(test.name);
        panel->SelectItem(BackstageHost::Element(test.page));
        RibbonFrameHost::Pump();
        ASSERT_EQ(SelectedId(), int(test.page));
        // The scroll bars are children of the view with ids 1 (vertical) and 2 (horizontal). They
        // must exist even when the page fits; only their visibility changes.
        CWnd* vertical = BackstageHost::View()->GetDlgItem(1);
        CWnd* horizontal = BackstageHost::View()->GetDlgItem(2);
        ASSERT_NE(vertical, nullptr);
        ASSERT_NE(horizontal, nullptr);
        // Comparing with FALSE on both sides turns each BOOL into a bool, so that two different
        // nonzero values still count as equal.
        EXPECT_EQ(vertical->IsWindowVisible() != FALSE, test.vertical != FALSE);
        EXPECT_EQ(horizontal->IsWindowVisible() != FALSE, test.horizontal != FALSE);
        EXPECT_EQ(host.bar->IsBackstageHorzScrollVisible() != FALSE, test.horizontal != FALSE);
        // The corner is the square between the two bars, so it has an area only when both show.
        EXPECT_EQ(panel->GetCornerRect().IsRectEmpty() != FALSE, !(test.vertical && test.horizontal));
        const int v = ::GetSystemMetrics(SM_CXVSCROLL), h = ::GetSystemMetrics(SM_CYHSCROLL);
        // Each bar takes its room from the page area only while it shows: the vertical one from
        // the right edge, the horizontal one from the bottom.
        EXPECT_EQ(panel->GetPageAreaRect().right, client.right - (test.vertical ? v : 0));
        EXPECT_EQ(panel->GetPageAreaRect().bottom, client.bottom - (test.horizontal ? h : 0));
        // To the end and past it: the content never scrolls out of view.
        BackstageHost::View()->SendMessage(WM_VSCROLL, SB_BOTTOM, LPARAM(vertical->GetSafeHwnd()));
        // SB_BOTTOM has the same value as SB_RIGHT, so here it means the far right end.
        BackstageHost::View()->SendMessage(WM_HSCROLL, SB_BOTTOM, LPARAM(horizontal->GetSafeHwnd()));
        // Writes positions far out of range straight into the panel; UpdateScrollBars has to pull
        // them back. On the small page even 5000 must become 0.
        panel->m_nScrollPos += 5000;
        panel->m_nHorzScrollPos += 5000;
        panel->UpdateScrollBars();
        const CSize page = panel->GetPageSize();
        // Column and page lie side by side: the taller of them sets the height, while their widths
        // add up. The last position is that size less the whole client size, so a needed height of
        // 700 in a client of 400 ends at 300.
        const int neededHeight = std::max(panel->m_nContentHeight, int(page.cy));
        const int neededWidth = page.cx + panel->GetCommandsRect().Width();
        EXPECT_EQ(panel->GetVertScrollPos(), test.vertical ? neededHeight - client.Height() : 0);
        EXPECT_EQ(panel->GetHorzScrollPos(), test.horizontal ? neededWidth - client.Width() : 0);
        // The bar keeps its own copy of the horizontal offset, which must follow the panel's after
        // clamping.
        EXPECT_EQ(host.bar->GetBackstageScrollOffset(), panel->GetHorzScrollPos());
        // The page moves up with the vertical position.
        EXPECT_EQ(panel->GetPageAreaRect().top, client.top - panel->GetVertScrollPos());
    }
    // Back to a small page: both bars hide and the positions return to 0.
    panel->SelectItem(BackstageHost::Element(kInfo));
    // Checked without pumping messages first: SelectItem itself has to bring the positions back
    // before it returns.
    EXPECT_EQ(panel->GetVertScrollPos(), 0);
    EXPECT_EQ(panel->GetHorzScrollPos(), 0);
    EXPECT_TRUE(panel->GetCornerRect().IsRectEmpty());
}

// The bottom commands close the column at the view's bottom, above the room
// of the horizontal scroll bar, however short the column above them is.
TEST(KTRibbonBackstagePanel, TheBottomCommandsEndAtTheColumnsBottomAboveTheScrollBarsRoom)
{
    BackstageHost host;
    constexpr UINT kFeedback = 4821, kAccount = 4822;
    // Added to the source before Open, so that they are there when the view lays out its column.
    // The order of adding is the order from top to bottom.
    host.source->AddBottomElement(new CKTRibbonButton(kAccount, "Acco&unt"));
    host.source->AddBottomElement(new CKTRibbonButton(kFeedback, "Fee&dback"));
    ASSERT_NE(host.Open(), nullptr);
    CKTRibbonBackstageViewPanel* panel = BackstageHost::Panel();
    const CRect account = BackstageHost::Element(kAccount)->GetRect();
    const CRect feedback = BackstageHost::Element(kFeedback)->GetRect();
    const CRect options = BackstageHost::Element(kKeepOpen)->GetRect();
    const int h = ::GetSystemMetrics(SM_CYHSCROLL);
    // The room for the horizontal bar is kept free although this test does not check whether the
    // bar shows. With a panel bottom of 420 and a bar height of 17, the last command ends at 420 -
    // 17 - 2 = 401.
    EXPECT_EQ(feedback.bottom, panel->GetRect().bottom - h - 2);
    EXPECT_EQ(feedback.top, account.bottom + 2) << "one below the other";
    // Commands simply stacked would be 2 pixels apart, as the two bottom ones are; a larger gap
    // proves that the group is anchored to the bottom.
    EXPECT_GT(account.top, options.bottom + 2) << "pushed down from the commands above";
}

// Each test gets its own host with the view still closed, so it can choose the effect before
// calling Open.
class BackstageTransition : public ::testing::Test {
protected:
    // Moves the virtual clock one animation step at a time and pumps after each, so that the
    // frames are handled in turn. A time that is not a multiple of the step is rounded up to the
    // next one.
    static void RunClock(int milliseconds)
    {
        for (int t = 0; t < milliseconds; t += CKTAnimationManager::kStepMs) {
            tk::HeadlessDesktop::AdvanceTime(CKTAnimationManager::kStepMs);
            RibbonFrameHost::Pump();
        }
    }
    // Clicks the middle of the command and handles the input without advancing the clock, so a
    // transition started by the click is still running on return. The view must be open.
    void ClickItem(UINT id)
    {
        tk::ClickAt(BackstageHost::ViewPoint(BackstageHost::Element(id)->GetRect().CenterPoint()));
        RibbonFrameHost::PumpTranslated();
    }
    BackstageHost host;
};

TEST_F(BackstageTransition, AClickAnimatesTheSwitchWhileKeysAreSwallowedAndThePanelPaints)
{
    host.bar->SetBackstagePageTransitionEffect(CKTPageTransitionManager::kSlide, 300);
    ASSERT_NE(host.Open(0), nullptr);
    CKTRibbonBackstageViewPanel* panel = BackstageHost::Panel();
    ClickItem(kExport);
    // Until the animation ends the old item stays the selected one and the new one is only
    // pending; the check mark alone moves ahead.
    ASSERT_TRUE(panel->IsTransitionRunning());
    EXPECT_EQ(SelectedId(), int(kInfo));
    EXPECT_EQ(panel->GetPendingItemButton(), BackstageHost::Element(kExport));
    EXPECT_TRUE(BackstageHost::Element(kExport)->IsChecked()) << "the new command shows checked at once";
    // The panel's window draws again before the first frame.
    EXPECT_TRUE(BackstageHost::View()->IsWindowVisible());
    // Keys are swallowed while it runs.
    EXPECT_TRUE(panel->OnKey(VK_DOWN));
    // TRUE means the panel has consumed the key. Neither key may change the pending item.
    EXPECT_TRUE(panel->OnKey(VK_RETURN));
    EXPECT_EQ(panel->GetPendingItemButton(), BackstageHost::Element(kExport));
    // Twice the 300 ms of the effect, so the switch is certainly over and the pending item has
    // become the selected one.
    RunClock(600);
    EXPECT_FALSE(panel->IsTransitionRunning());
    EXPECT_EQ(SelectedId(), int(kExport));
    EXPECT_EQ(panel->GetPendingItemButton(), nullptr);
    EXPECT_FALSE(BackstageHost::Element(kInfo)->IsChecked());
    // The old page's window is hidden, not destroyed, so it can still be asked for its visibility
    // here.
    CWnd* oldPage = CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kInfo))->GetPageWnd();
    CWnd* newPage = CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kExport))->GetPageWnd();
    EXPECT_FALSE(oldPage->IsWindowVisible());
    EXPECT_TRUE(newPage->IsWindowVisible());
    EXPECT_TRUE(BackstageHost::View()->IsWindowVisible());
}

TEST_F(BackstageTransition, TheKeyboardNoEffectAndHighContrastSwitchAtOnce)
{
    // A real effect is set, so that the first two switches are immediate because of the key and
    // the high contrast, not for want of an animation.
    host.bar->SetBackstagePageTransitionEffect(CKTPageTransitionManager::kSlide, 300);
    ASSERT_NE(host.Open(0), nullptr);
    CKTRibbonBackstageViewPanel* panel = BackstageHost::Panel();
    // Keyboard: Down moves the focus, Enter selects, without animation.
    tk::PressKey(VK_DOWN);
    RibbonFrameHost::PumpTranslated();
    tk::PressKey(VK_RETURN);
    RibbonFrameHost::PumpTranslated();
    EXPECT_FALSE(panel->IsTransitionRunning());
    EXPECT_EQ(SelectedId(), int(kSave));
    // Enter on a command with a page only selects it: the view stays open and the frame receives
    // no command.
    EXPECT_NE(BackstageHost::View(), nullptr) << "an item runs no command";
    EXPECT_TRUE(host.frame->commands.empty());
    // High contrast: a click switches at once.
    const BOOL saved = globalData.bIsBlackHighContrast;
    // The flag is global and shared with other tests, so it is put back right after the click,
    // whose messages ClickItem has by then handled.
    globalData.bIsBlackHighContrast = TRUE;
    ClickItem(kExport);
    globalData.bIsBlackHighContrast = saved;
    EXPECT_FALSE(panel->IsTransitionRunning());
    EXPECT_EQ(SelectedId(), int(kExport));
    // No effect: at once.
    host.bar->SetBackstagePageTransitionEffect(CKTPageTransitionManager::kNone);
    // The effect is changed while the view is open and must count from the next click on.
    ClickItem(kInfo);
    EXPECT_FALSE(panel->IsTransitionRunning());
    EXPECT_EQ(SelectedId(), int(kInfo));
}

TEST_F(BackstageTransition, AClickDuringASwitchFinishesItAndSelectsWithoutANewOne)
{
    host.bar->SetBackstagePageTransitionEffect(CKTPageTransitionManager::kFade, 300);
    ASSERT_NE(host.Open(0), nullptr);
    CKTRibbonBackstageViewPanel* panel = BackstageHost::Panel();
    ClickItem(kExport);
    ASSERT_TRUE(panel->IsTransitionRunning());
    // Arrives while kExport is still pending. The running switch is completed first, then kTall is
    // selected at once, so no second animation starts.
    ClickItem(kTall);
    EXPECT_FALSE(panel->IsTransitionRunning());
    EXPECT_EQ(SelectedId(), int(kTall));
    EXPECT_FALSE(BackstageHost::Element(kExport)->IsChecked());
    EXPECT_FALSE(BackstageHost::Element(kInfo)->IsChecked());
    int visiblePages = 0;
    // Items never selected have no page window yet, hence the null check. The count would be 2 if
    // the page of the interrupted switch had been left showing.
    for (UINT id : {kInfo, kSave, kExport, kTall, kWide}) {
        CWnd* page = CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(id))->GetPageWnd();
        if (page != nullptr && page->IsWindowVisible()) ++visiblePages;
    }
    EXPECT_EQ(visiblePages, 1);
}

}  // namespace backstagepaneltest

namespace backstagepaneltest {

TEST(KTRibbonBackstagePanel, AFormPageIsPannedByTouchOnceMade)
{
    BackstageHost host;
    ASSERT_NE(host.Open(0), nullptr);
    CWnd* page = CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kInfo))->GetPageWnd();
    ASSERT_NE(page, nullptr);
    // Only the gesture's id is filled in; the call writes the wanted and blocked flags into the
    // other two fields.
    GESTURECONFIG pan = {GID_PAN, 0, 0};
    UINT count = 1;
    ASSERT_TRUE(GetGestureConfig(page->GetSafeHwnd(), 0, 0, &count, &pan, sizeof(GESTURECONFIG)));
    // 30 is 2 + 4 + 8 + 16: single-finger vertical, single-finger horizontal, gutter and inertia.
    // The mask demands all four and ignores other bits, such as the general pan flag 1.
    EXPECT_EQ(pan.dwWant & 30u, 30u) << "one-finger pans both ways, gutter and inertia";
}

}  // namespace backstagepaneltest
