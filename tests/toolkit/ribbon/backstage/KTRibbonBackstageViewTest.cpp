// The backstage view over its frame: what it hides while it is open and
// shows again after, how it closes (Esc, a command, the close button, a
// newer view), what stays open, the wheel, the frame's veto and
// activation, key tips, and its reopening after a DPI change.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>

#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/WindowTree.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/ribbon/KTRibbonBackstageCloseButton.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace backstageviewtest {

using namespace backstage_fixture;
using ribbon_fixture::RibbonFrameHost;
namespace tk = marlevo::testkit;

// Each test builds its own BackstageHost, opens a backstage view over the host's frame, drives it
// with input or messages, pumps the queue, and then compares the state of the view, the ribbon bar
// and the frame's windows. Most tests get the view from the host's Open, which gives null when
// nothing opened. A view can be gone after any pump, so tests keep its HWND for IsWindow or ask
// BackstageHost::View() again instead of using the old pointer. MakeChild supplies plain child
// windows whose visibility shows what a view hid and brought back.
HWND MakeChild(CWnd& parent, UINT id, BOOL visible)
{
    // For a WS_CHILD window the menu argument carries the control id, so the id is widened to
    // pointer size before the cast.
    return ::CreateWindowExA(0, "STATIC", "child", WS_CHILD | (visible ? WS_VISIBLE : 0), 10, 200, 80, 20,
                             parent.GetSafeHwnd(), reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
}

TEST(KTRibbonBackstageView, HidesTheFramesOtherChildrenWhileOpenAndShowsExactlyThoseAgain)
{
    BackstageHost host;
    const HWND shown = MakeChild(*host.frame, 5001, TRUE);
    // This child is hidden from the start, so a view that showed every child on closing, and not
    // just those it hid itself, would fail here.
    const HWND hidden = MakeChild(*host.frame, 5002, FALSE);
    // A floating frame of the frame's dock manager, with a window in it.
    auto* floating = new CKTMiniFrameWnd;  // deletes itself with its window
    // WS_POPUP makes the frame the owner of this window and not its parent, so it is no child of
    // the frame and gets a dump of its own below.
    ASSERT_TRUE(floating->CreateFrame("Inputs", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(600, 300, 760, 420), host.frame));
    const HWND floatingWindow = floating->GetSafeHwnd();
    MakeChild(*floating, 5004, TRUE);
    ASSERT_EQ(host.frame->Impl().DockManager()->MiniFrames(), std::vector<CKTMiniFrameWnd*>({floating}));
    const std::string floatingBefore = tk::DumpWindowTree(floatingWindow);
    // Both dumps are taken after all the windows are made and before the view opens. A window
    // added later has to be gone again before the comparison.
    const std::string before = tk::DumpWindowTree(host.frame->GetSafeHwnd());
    CKTRibbonBackstageView* view = host.Open();
    ASSERT_NE(view, nullptr);
    const HWND viewWindow = view->GetSafeHwnd();
    EXPECT_EQ(::GetDlgCtrlID(viewWindow), 0xFFFF);
    EXPECT_EQ(::GetParent(viewWindow), host.frame->GetSafeHwnd());
    EXPECT_FALSE(::IsWindowVisible(shown));
    EXPECT_FALSE(::IsWindowVisible(hidden));
    EXPECT_TRUE(host.bar->IsWindowVisible()) << "the ribbon stays";
    EXPECT_TRUE(host.bar->IsBackstageViewShown());
    EXPECT_TRUE(host.mainButton.IsDroppedDown());
    EXPECT_EQ(::GetFocus(), viewWindow);
    // The list may belong to the view, so it is read only while the view is open, before Escape is
    // pressed.
    const std::vector<HWND>& recorded = view->GetHiddenWindows();
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), shown), recorded.end());
    // The child was invisible anyway, so its visibility alone proves little; its absence from the
    // list shows that the view won't show it on closing.
    EXPECT_EQ(std::find(recorded.begin(), recorded.end(), hidden), recorded.end());
    EXPECT_FALSE(::IsWindowVisible(floatingWindow)) << "the floating pane goes with the frame's children";
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), floatingWindow), recorded.end());
    // The view covers the frame's client area below the ribbon's caption.
    CRect placement, window;
    ASSERT_TRUE(view->GetPlacementRect(placement));
    view->GetWindowRect(window);
    // GetWindowRect gives screen coordinates while the placement is in the frame's client
    // coordinates, so the rectangle is converted before the two are compared.
    host.frame->ScreenToClient(window);
    EXPECT_EQ(window, placement);
    CRect bar;
    host.bar->GetWindowRect(bar);
    host.frame->ScreenToClient(bar);
    // The ribbon's caption stays uncovered: with the bar's top at 0 and a caption 30 high, the
    // view would have to start at 30.
    EXPECT_EQ(placement.top, bar.top + host.bar->GetRibbonCaptionHeight());
    // A window shown while the view is open is not touched when it closes.
    const HWND later = MakeChild(*host.frame, 5003, TRUE);
    tk::PressKey(VK_ESCAPE);
    RibbonFrameHost::PumpTranslated();
    EXPECT_FALSE(::IsWindow(viewWindow));
    EXPECT_EQ(BackstageHost::View(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(shown));
    EXPECT_FALSE(::IsWindowVisible(hidden));
    EXPECT_TRUE(::IsWindowVisible(later));
    ::DestroyWindow(later);
    EXPECT_FALSE(host.bar->IsBackstageViewShown());
    EXPECT_FALSE(host.mainButton.IsDroppedDown());
    // The extra child is destroyed first, because the earlier dump doesn't contain it and the
    // texts would differ.
    EXPECT_EQ(tk::DumpWindowTree(host.frame->GetSafeHwnd()), before);
    EXPECT_TRUE(::IsWindowVisible(floatingWindow));
    EXPECT_EQ(tk::DumpWindowTree(floatingWindow), floatingBefore) << "the floating pane shows as it was";
    ::DestroyWindow(floatingWindow);
}

// A page that notes the widest size it was ever given.
class WidthPage : public CKTDialog {
    // The page is handed over as a runtime class, which needs dynamic creation. The test never
    // holds the page object, so the result comes out through a static member.
    DECLARE_DYNCREATE(WidthPage)
public:
    static int widest;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Keeping the maximum catches a passing oversize: widths of 5000 and then 400 leave 5000,
        // though the final layout looks right.
        if (message == WM_SIZE) widest = std::max(widest, int(LOWORD(lParam)));
        return CKTDialog::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(WidthPage, CKTDialog)
int WidthPage::widest = 0;

TEST(KTRibbonBackstageView, APageIsNeverLaidOutWiderThanTheView)
{
    // Measuring the view's size once laid the page out over the unbounded
    // measuring width: bitmaps of tens of megabytes on every opening.
    BackstageHost host;
    auto* button = new CKTRibbonButton(4808, "&Width");  // a command the frame enables
    button->AddSubItem(new CKTRibbonBackstageViewItemForm(kInfoPage, "Width", RUNTIME_CLASS(WidthPage)));
    // Inserted at index 0, the button is the one that Open(0) selects, so its page is the one laid
    // out.
    host.source->Insert(button, 0);
    // The static outlives the test, so a repeated run in the same process would otherwise start
    // with the old width.
    WidthPage::widest = 0;
    CKTRibbonBackstageView* view = host.Open(0);
    ASSERT_NE(view, nullptr);
    CRect client;
    view->GetClientRect(client);
    // Without this check a page that never got a size would leave 0 and pass the upper limit
    // below.
    EXPECT_GT(WidthPage::widest, 0) << "the page was laid out";
    EXPECT_LE(WidthPage::widest, client.Width());
}

TEST(KTRibbonBackstageView, EscapeClosesItEvenWithAHighlightedElement)
{
    BackstageHost host;
    // The view ignores moves within a few pixels of where the pointer was when
    // it opened: the pointer starts away from the element, wherever an earlier
    // test left it.
    marlevo::user::InjectMouseMove(CPoint(0, 0));
    RibbonFrameHost::PumpTranslated();
    ASSERT_NE(host.Open(), nullptr);
    CKTBaseRibbonElement* close = BackstageHost::Element(kCloseDocument);
    ASSERT_NE(close, nullptr);
    marlevo::user::InjectMouseMove(BackstageHost::ViewPoint(close->GetRect().CenterPoint()));
    RibbonFrameHost::PumpTranslated();
    // Without a highlight the test would only repeat the plain Escape case.
    ASSERT_TRUE(close->IsHighlighted());
    tk::PressKey(VK_ESCAPE);
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(BackstageHost::View(), nullptr);
    EXPECT_TRUE(host.frame->commands.empty()) << "nothing ran";
}

TEST(KTRibbonBackstageView, ACommandClosesTheViewAndAnElementThatKeepsItsPopupLeavesItOpen)
{
    BackstageHost host;
    ASSERT_NE(host.Open(), nullptr);
    CKTBaseRibbonElement* keep = BackstageHost::Element(kKeepOpen);
    ASSERT_NE(keep, nullptr);
    tk::ClickAt(BackstageHost::ViewPoint(keep->GetRect().CenterPoint()));
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{kKeepOpen});
    ASSERT_NE(BackstageHost::View(), nullptr) << "the element keeps its popup open";
    CKTBaseRibbonElement* close = BackstageHost::Element(kCloseDocument);
    tk::ClickAt(BackstageHost::ViewPoint(close->GetRect().CenterPoint()));
    RibbonFrameHost::PumpTranslated();
    // The frame's log accumulates, so comparing the whole list shows that each click ran its
    // command once and in this order.
    EXPECT_EQ(host.frame->commands, (std::vector<UINT>{kKeepOpen, kCloseDocument}));
    EXPECT_EQ(BackstageHost::View(), nullptr);
    EXPECT_FALSE(host.bar->IsBackstageViewShown());
}

TEST(KTRibbonBackstageView, TheWheelScrollsOnlyWithItsBarShownAndNoPopupOpen)
{
    BackstageHost host;
    CKTRibbonBackstageView* view = host.Open(0);
    ASSERT_NE(view, nullptr);
    // The small page: no scroll bar, the wheel is not the view's.
    EXPECT_EQ(view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0), 0);
    EXPECT_EQ(BackstageHost::Panel()->GetVertScrollPos(), 0);
    // The large page needs the bar: a notch down scrolls a line.
    BackstageHost::Panel()->SelectItem(BackstageHost::Element(kSave));
    RibbonFrameHost::Pump();
    EXPECT_EQ(view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0), TRUE);
    const int scrolled = BackstageHost::Panel()->GetVertScrollPos();
    EXPECT_GT(scrolled, 0);
    // A popup menu open: taken, but nothing scrolls.
    auto* popup = new CKTPopupMenu;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 4900, "Item");
    ASSERT_TRUE(popup->CreatePopup(host.frame, 300, 300, menu));
    RibbonFrameHost::Pump();
    ASSERT_NE(CKTPopupMenu::GetActiveMenu(), nullptr);
    // The result is TRUE as in the scroll before, so only the unchanged position tells that the
    // open menu held the scrolling back.
    EXPECT_EQ(view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0), TRUE);
    EXPECT_EQ(BackstageHost::Panel()->GetVertScrollPos(), scrolled);
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
    ::DestroyMenu(menu);
}

TEST(KTRibbonBackstageView, TheFramesVetoOpensNothing)
{
    BackstageHost host;
    host.frame->answers[VIVI_ON_BEFORE_RIBBON_BACKSTAGE_VIEW()] = 1;
    EXPECT_EQ(host.Open(), nullptr);
    EXPECT_FALSE(host.bar->IsBackstageViewShown());
    EXPECT_FALSE(host.mainButton.IsDroppedDown());
    // Opening after the answer is removed proves that the answer was the cause, and that the
    // refused attempt left nothing behind to block the next one.
    host.frame->answers.clear();
    EXPECT_NE(host.Open(), nullptr);
}

TEST(KTRibbonBackstageView, ASecondViewClosesTheOlderOneAndNeverItself)
{
    BackstageHost host;
    const HWND shown = MakeChild(*host.frame, 5001, TRUE);
    CKTRibbonBackstageView* first = host.Open();
    ASSERT_NE(first, nullptr);
    const HWND firstWindow = first->GetSafeHwnd();
    // The second view is created directly while the first is still open, without going through the
    // host's Open.
    auto* second = new CKTRibbonBackstageView(host.bar.get(), host.source);
    ASSERT_TRUE(second->Create());
    RibbonFrameHost::Pump();
    EXPECT_FALSE(::IsWindow(firstWindow));
    ASSERT_TRUE(::IsWindow(second->GetSafeHwnd()));
    EXPECT_EQ(BackstageHost::View(), second);
    // Closing the older view must not leave the bar marked as having none, since the newer one is
    // still open.
    EXPECT_TRUE(host.bar->IsBackstageViewShown());
    EXPECT_FALSE(::IsWindowVisible(shown)) << "hidden again by the newer view";
    second->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
    // The older view hid this child first, yet closing the newer one has to bring it back.
    EXPECT_TRUE(::IsWindowVisible(shown));
    EXPECT_FALSE(host.bar->IsBackstageViewShown());
}

TEST(KTRibbonBackstageView, ADpiChangeReopensItAtTheSamePage)
{
    BackstageHost host;
    CKTRibbonBackstageView* view = host.Open(2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(BackstageHost::Panel()->GetSelectedItemIndex(), 2);
    // The handle identifies the old window, so the test can tell a reopened view from one that
    // merely stayed.
    const HWND old = view->GetSafeHwnd();
    host.bar->SendMessage(0x02E3, 0, 0);
    RibbonFrameHost::Pump();
    ASSERT_NE(BackstageHost::View(), nullptr);
    EXPECT_FALSE(::IsWindow(old));
    // Index 2 is used so that a view reopened at its first page would fail.
    EXPECT_EQ(BackstageHost::Panel()->GetSelectedItemIndex(), 2);
    EXPECT_TRUE(host.bar->IsBackstageViewShown());
}

TEST(KTRibbonBackstageView, TheCloseButtonAboveAViewOpenedByTheRibbonClosesIt)
{
    BackstageHost host;
    ASSERT_TRUE(host.bar->OpenBackstageView());
    RibbonFrameHost::Pump();
    ASSERT_NE(BackstageHost::View(), nullptr);
    EXPECT_TRUE(host.bar->IsStartBackstageShown());
    // The rectangle is copied while the view is open, because the button's own becomes empty once
    // the view closes.
    const CRect button = host.bar->GetBackstageCloseButton().GetRect();
    ASSERT_FALSE(button.IsRectEmpty());
    EXPECT_EQ(host.bar->HitTest(button.CenterPoint()), &host.bar->GetBackstageCloseButton());
    tk::ClickAt(host.CenterOf(button));
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(BackstageHost::View(), nullptr);
    EXPECT_FALSE(host.bar->IsStartBackstageShown());
    EXPECT_TRUE(host.bar->GetBackstageCloseButton().GetRect().IsRectEmpty());
}

TEST(KTRibbonBackstageView, TheFramesActivationFocusesItAndItShowsNoKeyTips)
{
    BackstageHost host;
    CKTRibbonBackstageView* view = host.Open();
    ASSERT_NE(view, nullptr);
    host.frame->SetFocus();
    // Focus has to be off the view first, or the check after the activation would pass without
    // anything having happened.
    ASSERT_NE(::GetFocus(), view->GetSafeHwnd());
    host.frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    // SendMessage returns after the frame has handled the activation, so no pump is needed before
    // looking at the focus.
    EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
    tk::PressKey(VK_MENU);
    RibbonFrameHost::PumpTranslated();
    EXPECT_LE(host.bar->GetKeyTipLevel(), 0);
    ASSERT_NE(BackstageHost::View(), nullptr);
}

}  // namespace backstageviewtest
