/*
 * Folds a docked navigation-pane bar into a narrow strip, opens its page in a popup beside the
 * strip, and checks that both can be undone. The usual path is MakeDocked, which builds three
 * pages with tab 1 active, then Collapse or a click on popup button 0, then a click on popup
 * button 1, which moves the page into the popup. Injected input is handled when the application is
 * pumped, so the helpers pump before anything is checked. The fixture's bar pointer is shared
 * state: a test that builds a second bar first destroys and deletes the one before it.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/controls/CommCtrl.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookPopupButton.h"
#include "toolkit/panes/KTOutlookPopupWnd.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace kt_outlook_collapse_test {

using marlevo::testkit::PixelCanvas;
using outlooktest::OutlookBarTest;

namespace {

// Adds docking, clicking and measuring helpers to the common bar fixture. They work on the current
// bar, so one must have been made before they are called.
class KTOutlookCollapseTest : public OutlookBarTest {
protected:
    // A collapsible navigation-pane bar of three pages docked at the frame's side.
    void MakeDocked(DWORD side, bool relayFrame = true)
    {
        // The raw pointer is simply overwritten, so a bar from an earlier round must already have
        // been deleted.
        bar = new CKTOutlookBar;
        // A failed assertion leaves this helper only; the calling test carries on after it.
        ASSERT_TRUE(bar->Create("Shortcuts", frame, CRect(0, 0, 180, 300), 0xE800,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side, 0));
        bar->SetNavigationPaneLook(TRUE);
        AddPages(3);
        bar->EnableDocking(kBarAlignAny);
        ASSERT_TRUE(bar->DockAtFrameSide(side));
        // Passing false skips the frame's own layout, which lets a test see where docking alone
        // puts the bar.
        if (relayFrame) frame->RecalcLayout();
        Tabs().SetCollapsible(TRUE);
        // Tabs count from 0 and the page names from 1, so the active page is the one called "Page
        // 2".
        Tabs().ActivateTab(1);
        marlevo::testkit::PumpAppUntilIdle();
    }
    // The result can be compared directly with the frame's client rectangle and with other windows
    // measured in the same way.
    CRect RectInFrame(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(rect);
        frame->ScreenToClient(rect);
        return rect;
    }
    int TabsWidth()
    {
        CRect rect;
        Tabs().GetWindowRect(rect);
        return rect.Width();
    }
    // Button rectangles are in the tab window's client coordinates, while injected mouse input
    // needs screen coordinates.
    CPoint ScreenCentre(const CRect& client)
    {
        CPoint point = client.CenterPoint();
        Tabs().ClientToScreen(&point);
        return point;
    }
    // Pumps after the click, so its effects can be checked as soon as this returns. Two clicks in
    // quick succession may count as a double click, hence the time steps in tests that click
    // repeatedly.
    void Click(const CRect& client)
    {
        marlevo::user::InjectClick(ScreenCentre(client));
        marlevo::testkit::PumpAppUntilIdle();
    }
    void Collapse()
    {
        // The argument states the current state, not the wanted one: FALSE acts on an expanded bar
        // and collapses it, TRUE acts on a collapsed bar and expands it.
        ASSERT_TRUE(Tabs().ToggleCollapsed(FALSE));
        marlevo::testkit::PumpAppUntilIdle();
        ASSERT_TRUE(Tabs().IsCollapsed());
    }
    // Kind 0 is the collapse button and kind 1 the strip's button bearing the page name. The
    // pointer is dereferenced unchecked, so the button must exist.
    CKTOutlookPopupButton& Button(int kind) { return *Tabs().GetPopupButton(kind); }
    // The collapse button's tool in the tab window's tooltip: its text and rect.
    std::pair<std::string, CRect> CollapseTool()
    {
        // The tooltip control copies the text into a buffer supplied by the caller. It is zeroed
        // first, so it reads as empty if nothing is written.
        char text[64] = {};
        TOOLINFOA tool{};
        // The control checks the structure size and finds the tool by its window and id together,
        // so all three are set before the message is sent.
        tool.cbSize = sizeof tool;
        tool.hwnd = Tabs().GetSafeHwnd();
        tool.uId = CKTOutlookWnd::kCollapseToolId;
        tool.lpszText = text;
        ::SendMessage(Tabs().GetTabTooltip(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool));
        return {text, CRect(tool.rect)};
    }
    CWnd* Page(int tab) { return Tabs().GetTabWnd(tab); }
    // Measures the bar itself, whereas TabsWidth measures the tab window inside it.
    int BarWidth()
    {
        CRect rect;
        bar->GetWindowRect(rect);
        return rect.Width();
    }
    // A window's rect in the frame's client coordinates.
    CRect InFrame(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(rect);
        frame->ScreenToClient(rect);
        return rect;
    }
    // This is a screen coordinate, so tests only compare it with an earlier reading of the same
    // slider.
    int SliderLeft()
    {
        CRect rect;
        bar->GetDefaultSlider()->GetWindowRect(rect);
        return rect.left;
    }
};

}  // namespace

TEST_F(KTOutlookCollapseTest, WidthAtTheCollapsedWidthPlusTenCollapsesOneMoreExpands)
{
    MakeBar(180, 300);
    bar->SetNavigationPaneLook(TRUE);
    AddPages(2);
    Tabs().SetCollapsible(TRUE);
    const int collapsed = Tabs().GetCollapsedWidth();
    EXPECT_EQ(collapsed, 25) << "no page images: the 25-pixel least width at 96 DPI";
    // With a collapsed width of 25 the steps are 36, 35, 25 and 65, so 35 is the widest size that
    // still counts as collapsed. The order matters: the last step must be the wide one that the
    // check after the loop expects to be remembered.
    const struct { int width; BOOL collapsed; } cases[] = {
        {collapsed + 11, FALSE}, {collapsed + 10, TRUE}, {collapsed, TRUE}, {collapsed + 40, FALSE}};
    for (const auto& c : cases) {
        // The tab window is resized directly, so its width alone decides the state. Size messages
        // are sent during the call, which is why no pumping is needed.
        Tabs().SetWindowPos(nullptr, 0, 0, c.width, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(Tabs().IsCollapsed(), c.collapsed) << c.width;
    }
    EXPECT_EQ(Tabs().GetExpandedWidth(), collapsed + 40) << "the last wide size is the one to come back to";
}

TEST_F(KTOutlookCollapseTest, ToggleFailsForAFloatingLikeOrTopDockedBarAndChangesNothing)
{
    MakeBar(180, 300);  // placed, not docked: no slider
    bar->SetNavigationPaneLook(TRUE);
    AddPages(2);
    Tabs().SetCollapsible(TRUE);
    EXPECT_FALSE(Tabs().ToggleCollapsed(FALSE));
    EXPECT_FALSE(Tabs().IsCollapsed());
    // The undocked bar has to go before MakeDocked stores a new one in the same pointer.
    bar->DestroyWindow();
    delete bar;
    bar = nullptr;

    MakeDocked(kBarAlignTop);
    // The width is noted first to show that a refused toggle leaves the layout as it was.
    const int width = TabsWidth();
    EXPECT_FALSE(Tabs().ToggleCollapsed(FALSE)) << "a top slider moves no width";
    EXPECT_FALSE(Tabs().IsCollapsed());
    EXPECT_EQ(TabsWidth(), width);
}

TEST_F(KTOutlookCollapseTest, CollapseButtonShrinksToTheStripAndBack)
{
    MakeDocked(kBarAlignLeft);
    // Kept so that expanding again can be checked to restore exactly this width.
    const int expanded = TabsWidth();
    ASSERT_NE(Tabs().GetPopupButton(CKTOutlookPopupButton::kCollapseButton), nullptr);
    EXPECT_EQ(Button(0).m_nGlyph, CKTOutlookPopupButton::kExpandedGlyph);
    EXPECT_EQ(Tabs().GetCollapseTooltip(), "Minimize");
    EXPECT_EQ(CollapseTool(), std::make_pair(std::string("Minimize"), Button(0).m_rect)) << "the tool follows the button";
    EXPECT_FALSE(Tabs().ToggleCollapsed(TRUE)) << "acts only on the current state";

    Click(Button(0).m_rect);
    ASSERT_TRUE(Tabs().IsCollapsed());
    // Up to 10 pixels above the collapsed width still count as collapsed, so this allows the same
    // margin as the state itself.
    EXPECT_LE(TabsWidth(), Tabs().GetCollapsedWidth() + 10);
    EXPECT_EQ(Button(0).m_nGlyph, CKTOutlookPopupButton::kCollapsedGlyph);
    EXPECT_EQ(Tabs().GetCollapseTooltip(), "Expand");
    EXPECT_EQ(CollapseTool(), std::make_pair(std::string("Expand"), Button(0).m_rect));
    EXPECT_FALSE(Page(1)->IsWindowVisible()) << "a collapsed bar shows no page";
    // The hidden page is still remembered as the one that the popup will show.
    EXPECT_EQ(Tabs().GetPopupSource(), Page(1));
    EXPECT_EQ(Button(1).m_strText, "Page 2");
    EXPECT_FALSE(Button(1).m_rect.IsRectEmpty());
    // The strip button begins 10 pixels below the collapse button.
    EXPECT_EQ(Button(1).m_rect.top, Button(0).m_rect.bottom + 10);

    // The rectangle is read afresh, because collapsing laid the button out in a different place.
    Click(Button(0).m_rect);
    EXPECT_FALSE(Tabs().IsCollapsed());
    EXPECT_EQ(TabsWidth(), expanded);
    EXPECT_TRUE(Page(1)->IsWindowVisible());
    // An empty rectangle is how the strip button is put away while the bar is expanded.
    EXPECT_TRUE(Button(1).m_rect.IsRectEmpty());
}

// Collapsed, a docked bar keeps its docked edge and its slider beside it,
// without the frame laying itself out again.
TEST_F(KTOutlookCollapseTest, ACollapsedBarKeepsItsDockedEdgeWithItsSliderBesideIt)
{
    for (DWORD side : {kBarAlignLeft, kBarAlignRight}) {
        SCOPED_TRACE(side);
        MakeDocked(side);
        Click(Button(0).m_rect);
        ASSERT_TRUE(Tabs().IsCollapsed());
        CRect client;
        frame->GetClientRect(client);
        const CRect strip = RectInFrame(bar);
        ASSERT_NE(bar->GetDefaultSlider(), nullptr);
        const CRect slider = RectInFrame(bar->GetDefaultSlider());
        // The slider lies on the inner side: after the strip's right edge when docked left, before
        // its left edge when docked right.
        if (side == kBarAlignLeft) {
            EXPECT_EQ(strip.left, client.left);
            EXPECT_EQ(slider.left, strip.right);
        } else {
            EXPECT_EQ(strip.right, client.right);
            EXPECT_EQ(slider.right, strip.left);
        }
        EXPECT_LE(strip.Width(), Tabs().GetCollapsedWidth() + 10);
        // The next round makes a new bar in the same frame, so this one is removed completely
        // first.
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
}

// The strip shows no page: another page chosen while collapsed waits for the popup.
TEST_F(KTOutlookCollapseTest, APageChosenWhileCollapsedStaysHiddenAndBecomesTheStripsPage)
{
    MakeDocked(kBarAlignLeft);
    Collapse();
    // The tab is changed through the API while the strip is showing, so both the hidden page and
    // the strip's text have to follow.
    Tabs().ActivateTab(2);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_FALSE(Tabs().GetTabWndNoWrapper(2)->IsWindowVisible());
    EXPECT_EQ(Tabs().GetPopupSource(), Page(2));
    EXPECT_EQ(Button(1).m_strText, "Page 3");
}

// A cancelled mouse mode leaves no caption button hot or pressed.
TEST_F(KTOutlookCollapseTest, CancelModeClearsTheCaptionButtonsStates)
{
    MakeDocked(kBarAlignLeft);
    // The button is made hot by real mouse input first; otherwise the cleared state afterwards
    // would prove nothing.
    marlevo::user::InjectMouseMove(ScreenCentre(Button(0).m_rect));
    marlevo::testkit::PumpAppUntilIdle();
    ASSERT_TRUE(Button(0).m_bHot);
    // A sent message is handled before the call returns, so the states can be read at once.
    Tabs().SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(Button(0).m_bHot);
    EXPECT_FALSE(Button(0).m_bPressed);
}

TEST_F(KTOutlookCollapseTest, StripButtonOpensThePageBesideTheStripAndEachCloseReturnsIt)
{
    MakeDocked(kBarAlignLeft);
    // Taken before collapsing, as the width the popup is expected to open with.
    const int expanded = Tabs().GetExpandedWidth();
    Collapse();
    CWnd* page = Page(1);
    // The parent is noted while the page is still in the bar, to recognise its return after each
    // close.
    CWnd* home = page->GetParent();
    // Each entry closes the popup by a different route. The lambdas capture nothing, so they
    // convert to plain function pointers and get the popup as an argument.
    const struct { const char* how; void (*close)(CKTOutlookPopupWnd*); } closes[] = {
        {"Esc to the popup", [](CKTOutlookPopupWnd* popup) {
             // Focus is moved from the page to the popup window itself, so that this Esc reaches
             // the popup and the next entry's Esc reaches the page.
             popup->SetFocus();
             marlevo::user::InjectKey(VK_ESCAPE, true);
             marlevo::user::InjectKey(VK_ESCAPE, false);
         }},
        {"Esc to the page", [](CKTOutlookPopupWnd* popup) {
             ASSERT_EQ(CWnd::GetFocus(), popup->GetPage()) << "the page took the focus when it opened";
             marlevo::user::InjectKey(VK_ESCAPE, true);
             marlevo::user::InjectKey(VK_ESCAPE, false);
         }},
        {"cancel mode", [](CKTOutlookPopupWnd* popup) { popup->SendMessage(WM_CANCELMODE); }},
        {"deactivation", [](CKTOutlookPopupWnd* popup) { popup->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0); }},
        {"application deactivation", [](CKTOutlookPopupWnd* popup) { popup->SendMessage(WM_ACTIVATEAPP, FALSE, 0); }},
    };
    for (const auto& c : closes) {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // each press a click of its own, no double click
        Click(Button(1).m_rect);
        ASSERT_TRUE(Tabs().IsPopupOpen()) << c.how;
        CKTOutlookPopupWnd* popup = Tabs().GetPopup();
        ASSERT_NE(popup, nullptr);
        CRect strip, rect;
        Tabs().GetWindowRect(strip);
        popup->GetWindowRect(rect);
        EXPECT_EQ(rect.left, strip.right) << c.how;
        EXPECT_EQ(rect.Width(), expanded) << c.how;
        // The page window itself is moved into the popup and not copied, so its parent changes.
        EXPECT_EQ(page->GetParent(), popup) << c.how;
        EXPECT_TRUE(page->IsWindowVisible()) << c.how;
        EXPECT_FALSE(Tabs().OpenPopup()) << "one popup at a time";
        c.close(popup);
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_FALSE(Tabs().IsPopupOpen()) << c.how;
        // The tab window has dropped its popup by now, so the local popup pointer must not be used
        // after this point.
        EXPECT_EQ(Tabs().GetPopup(), nullptr) << c.how;
        EXPECT_EQ(page->GetParent(), home) << c.how;
        // The page is home but still hidden, because the bar remains collapsed after the popup
        // closes.
        EXPECT_FALSE(page->IsWindowVisible()) << c.how;
    }
}

// A display may report a move without the button while it is still held:
// the press lasts until its release all the same.
TEST_F(KTOutlookCollapseTest, AMoveWithoutTheButtonDuringAPressStillOpensThePopup)
{
    MakeDocked(kBarAlignLeft);
    Collapse();
    const CPoint at = ScreenCentre(Button(1).m_rect);
    marlevo::user::InjectMouseMove(at);
    // Press and release are injected separately, to leave room for a mouse move while the button
    // is down.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpAppUntilIdle();
    const CPoint local = Button(1).m_rect.CenterPoint();
    // A zero wParam reports no mouse button held. The position is still over the strip button and,
    // as this message requires, in client coordinates.
    Tabs().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(local.x, local.y));
    EXPECT_TRUE(Button(1).m_bPressed);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_TRUE(Tabs().IsPopupOpen());
    // The popup is closed again so that the page is back in its bar before the fixture cleans up.
    if (CKTOutlookPopupWnd* popup = Tabs().GetPopup()) popup->SendMessage(WM_CANCELMODE);
    marlevo::testkit::PumpAppUntilIdle();
}

TEST_F(KTOutlookCollapseTest, AnOpenToolkitMenuKeepsThePopupOpen)
{
    MakeDocked(kBarAlignLeft);
    Collapse();
    Click(Button(1).m_rect);
    CKTOutlookPopupWnd* popup = Tabs().GetPopup();
    ASSERT_NE(popup, nullptr);
    HMENU items = ::CreatePopupMenu();
    ::AppendMenu(items, MF_STRING, 100, "Item");
    auto* menu = new CKTPopupMenu;
    ASSERT_TRUE(menu->CreatePopup(Page(1), 10, 10, items));
    // Registering the menu as active is the one difference from the earlier test, where these same
    // two messages each closed the popup.
    CKTPopupMenu::SetActiveMenu(menu);
    popup->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    popup->SendMessage(WM_CANCELMODE);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_TRUE(Tabs().IsPopupOpen());
    EXPECT_EQ(Page(1)->GetParent(), popup);
    // The menu stops being the active one before its window is destroyed, so no destroyed menu
    // stays registered.
    CKTPopupMenu::SetActiveMenu(nullptr);
    if (menu->GetSafeHwnd() != nullptr) menu->DestroyWindow();
    ::DestroyMenu(items);
    // The same message closes the popup now, which shows that the active menu was what had kept it
    // open.
    popup->SendMessage(WM_CANCELMODE);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_FALSE(Tabs().IsPopupOpen());
}

TEST_F(KTOutlookCollapseTest, PopupButtonAccessibility)
{
    MakeDocked(kBarAlignLeft);
    // One object is reused for every call, so each fill has to overwrite what the previous one
    // left.
    CKTAccessibilityData data;
    ASSERT_TRUE(Button(0).FillAccData(data));
    EXPECT_EQ(data.m_strAccName, "Collapse Button");
    EXPECT_EQ(data.m_nAccRole, 43);
    EXPECT_EQ(data.m_strAccDefAction, "Collapse");
    EXPECT_EQ(data.m_bAccState, 0x100000);
    // The accessible location is given in screen coordinates, so the button's client rectangle is
    // converted before comparing.
    CRect screen = Button(0).m_rect;
    Tabs().ClientToScreen(screen);
    EXPECT_EQ(data.m_rectAccLocation, screen);
    ASSERT_TRUE(Button(1).FillAccData(data));
    EXPECT_EQ(data.m_bAccState, 0x8000) << "an expanded bar has no strip";

    Collapse();
    ASSERT_TRUE(Button(0).FillAccData(data));
    EXPECT_EQ(data.m_strAccDefAction, "Expand");
    marlevo::user::InjectMouseMove(ScreenCentre(Button(1).m_rect));
    marlevo::testkit::PumpAppUntilIdle();
    ASSERT_TRUE(Button(1).FillAccData(data));
    EXPECT_EQ(data.m_strAccName, "Page 2");
    EXPECT_EQ(data.m_strAccDefAction, "Press");
    // Being hot adds 0x4 to the 0x100000 that the collapse button reported while it was not hot.
    EXPECT_EQ(data.m_bAccState, 0x100000 | 0x4) << "hot: focused";
}

// The popup must hand the page back before the windows it came from are gone.
TEST_F(KTOutlookCollapseTest, DestroyingTheBarOrTheFrameWithThePopupOpen)
{
    // The bar-only round comes first because the second round destroys the frame that MakeDocked
    // needs.
    for (BOOL wholeFrame : {FALSE, TRUE}) {
        MakeDocked(kBarAlignLeft);
        Collapse();
        Click(Button(1).m_rect);
        ASSERT_TRUE(Tabs().IsPopupOpen());
        // Raw handles are saved because the window objects cannot be asked for them after
        // destruction, while IsWindow accepts a handle that is no longer valid.
        const HWND popup = Tabs().GetPopup()->GetSafeHwnd();
        const HWND page = Page(1)->GetSafeHwnd();
        if (wholeFrame) {
            frame->DestroyWindow();
            // Clearing the pointer keeps later code off the destroyed frame, and the check after
            // the loop relies on it being null.
            frame = nullptr;
        } else {
            bar->DestroyWindow();
        }
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_FALSE(::IsWindow(popup)) << wholeFrame;
        EXPECT_FALSE(::IsWindow(page)) << "the page went with its bar, not left in a popup";
        // Destroying the window leaves the C++ object, which is deleted only after the pending
        // messages have been pumped.
        delete bar;
        bar = nullptr;
    }
    ASSERT_TRUE(frame == nullptr);
    frame = new outlooktest::BarFrame;  // TearDown destroys a frame
    ASSERT_TRUE(frame->Make(CRect(0, 0, 500, 400)));
}

// The slider's side decides which way the bar shrinks and where the popup
// opens: beside the strip, away from the frame's edge.
TEST_F(KTOutlookCollapseTest, CollapseMovesTheSliderAndThePopupOpensAwayFromTheEdge)
{
    const struct { DWORD side; int sliderSign; const char* name; } sides[] = {
        {kBarAlignLeft, -1, "docked left: the slider moves left, the popup opens on the right"},
        {kBarAlignRight, +1, "docked right: the slider moves right, the popup opens on the left"},
    };
    for (const auto& c : sides) {
        MakeDocked(c.side);
        const int expanded = Tabs().GetExpandedWidth();
        const int barWidth = BarWidth();
        const int slider = SliderLeft();
        // Guards the rest of the round: a bar within 10 pixels of the strip's width would already
        // count as collapsed.
        ASSERT_GT(expanded, Tabs().GetCollapsedWidth() + 10) << c.name;
        Click(Button(0).m_rect);
        ASSERT_TRUE(Tabs().IsCollapsed()) << c.name;
        EXPECT_EQ(BarWidth(), Tabs().GetCollapsedWidth()) << c.name << ": the bar itself is the strip";
        // The slider travels by exactly the width the bar loses. A bar of 180 with a strip of 25
        // gives 155, which is -155 docked left and +155 docked right.
        EXPECT_EQ(SliderLeft() - slider, c.sliderSign * (barWidth - Tabs().GetCollapsedWidth())) << c.name;

        // Moves the clock on so that this click and the one before it are not taken for a double
        // click.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        Click(Button(1).m_rect);
        ASSERT_TRUE(Tabs().IsPopupOpen()) << c.name;
        CRect strip, popup;
        Tabs().GetWindowRect(strip);
        Tabs().GetPopup()->GetWindowRect(popup);
        EXPECT_EQ(popup.Width(), expanded) << c.name;
        // The popup shares the strip's inner edge, so it extends over the frame's content and not
        // past the docked side.
        if (c.side == kBarAlignLeft) EXPECT_EQ(popup.left, strip.right) << c.name;
        else EXPECT_EQ(popup.right, strip.left) << c.name;
        Tabs().GetPopup()->SendMessage(WM_CANCELMODE);
        marlevo::testkit::PumpAppUntilIdle();

        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        Click(Button(0).m_rect);
        EXPECT_FALSE(Tabs().IsCollapsed()) << c.name;
        // Bar width and slider position must both return exactly, so a collapse and an expansion
        // leave no drift.
        EXPECT_EQ(BarWidth(), barWidth) << c.name;
        EXPECT_EQ(SliderLeft(), slider) << c.name;
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
}

// Docking lays the bar out at the frame's edge with its slider touching it,
// and the collapsed strip stays at that edge, with no frame relayout between.
TEST_F(KTOutlookCollapseTest, TheDockedBarAndItsStripSitAtTheDockedEdge)
{
    for (DWORD side : {DWORD(kBarAlignLeft), DWORD(kBarAlignRight)}) {
        // The frame is not asked to lay itself out, so the positions checked are those set by
        // docking and collapsing themselves.
        MakeDocked(side, false);
        CRect client;
        frame->GetClientRect(client);
        const int edge = side == kBarAlignLeft ? client.left : client.right;
        // Captures by reference, so each call measures the bar as it stands at that moment: once
        // docked and once collapsed.
        const auto check = [&](const char* when, int width) {
            const CRect rect = InFrame(bar);
            const CRect slider = InFrame(bar->GetDefaultSlider());
            EXPECT_EQ(rect.Width(), width) << side << " " << when;
            if (side == kBarAlignLeft) {
                EXPECT_EQ(rect.left, edge) << when;
                EXPECT_EQ(slider.left, rect.right) << when << ": the slider touches the bar";
            } else {
                EXPECT_EQ(rect.right, edge) << when;
                EXPECT_EQ(slider.right, rect.left) << when << ": the slider touches the bar";
            }
        };
        // 180 is the width that MakeDocked passes to Create.
        check("docked", 180);
        Collapse();
        check("collapsed", Tabs().GetCollapsedWidth());
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
}

// A bar docked no wider than its strip was never expanded: expanding (and
// the popup) take a usable width, and the bar then counts as expanded.
TEST_F(KTOutlookCollapseTest, ABarDockedAsNarrowAsItsStripExpandsToAUsableWidth)
{
    for (DWORD side : {DWORD(kBarAlignLeft), DWORD(kBarAlignRight)}) {
        bar = new CKTOutlookBar;
        // Built by hand because MakeDocked makes a 180-pixel bar. A width of 30 is under the limit
        // of 25 + 10, so the bar counts as collapsed once it is made collapsible.
        ASSERT_TRUE(bar->Create("Shortcuts", frame, CRect(0, 0, 30, 300), 0xE800,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side, 0));
        bar->SetNavigationPaneLook(TRUE);
        AddPages(3);
        bar->EnableDocking(kBarAlignAny);
        ASSERT_TRUE(bar->DockAtFrameSide(side));
        frame->RecalcLayout();
        Tabs().SetCollapsible(TRUE);
        marlevo::testkit::PumpAppUntilIdle();
        ASSERT_TRUE(Tabs().IsCollapsed()) << side;
        // With no earlier wide size to return to, this is the width both the popup and the
        // expansion should use.
        const int usable = Tabs().GetExpandTargetWidth();
        EXPECT_EQ(usable, 150) << "the fallback width at 96 DPI";

        Click(Button(1).m_rect);
        ASSERT_TRUE(Tabs().IsPopupOpen()) << side;
        CRect popup;
        Tabs().GetPopup()->GetWindowRect(popup);
        EXPECT_EQ(popup.Width(), usable) << side;
        Tabs().GetPopup()->SendMessage(WM_CANCELMODE);
        marlevo::testkit::PumpAppUntilIdle();

        // TRUE because the bar is collapsed at this point, although no toggle ever collapsed it.
        ASSERT_TRUE(Tabs().ToggleCollapsed(TRUE)) << side;
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_EQ(TabsWidth(), usable) << side;
        EXPECT_FALSE(Tabs().IsCollapsed()) << side;
        EXPECT_EQ(Tabs().GetExpandedWidth(), usable) << side << ": now the bar was wide";
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
}

// The strip as the screen shows it: the collapse button, the page's name
// written upwards, the page buttons cut to their icons and the icon row's
// chevron at the left.
// Expanding while the popup shows the page brings the page home first: the
// expanded bar never shows an empty page area beside a popup.
TEST_F(KTOutlookCollapseTest, ExpandingWithThePopupOpenBringsThePageHome)
{
    MakeDocked(kBarAlignLeft);
    Collapse();
    CWnd* page = Page(1);
    CWnd* home = page->GetParent();
    Click(Button(1).m_rect);
    ASSERT_TRUE(Tabs().IsPopupOpen());
    // Only the handle is kept, since the popup object is not to be used once expanding has closed
    // it.
    const HWND popup = Tabs().GetPopup()->GetSafeHwnd();
    // The popup is deliberately left open here, so that the toggle itself has to close it and
    // return the page.
    ASSERT_TRUE(Tabs().ToggleCollapsed(TRUE));
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_FALSE(Tabs().IsPopupOpen());
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_EQ(page->GetParent(), home);
    EXPECT_TRUE(page->IsWindowVisible());
}

TEST_F(KTOutlookCollapseTest, GoldenCollapsedStrip)
{
    MakeDocked(kBarAlignLeft);
    const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200)};
    std::vector<HICON> icons;
    for (int tab = 0; tab < 3; ++tab) {
        // The test owns these icons and destroys them only after the picture has been taken, since
        // painting still needs them.
        icons.push_back(outlooktest::MakeFlagIcon(CSize(16, 16), colours[tab]));
        Tabs().SetTabIcon(tab, icons.back());
    }
    Collapse();
    CRect window;
    Tabs().GetWindowRect(window);
    PixelCanvas canvas(window.Width(), -window.Height());
    outlooktest::CaptureWindow(Tabs(), canvas);
    EXPECT_TRUE(outlooktest::MatchesPanesGolden(canvas, "outlook_collapsed_strip"));
    for (HICON icon : icons) ::DestroyIcon(icon);
}

}  // namespace kt_outlook_collapse_test
