/*
 * These tests cover the tab window inside an Outlook bar: where it puts its page buttons and the
 * active page, how a click changes the page, and how it draws its arrows and grippers. Most of
 * them build a bar through the shared fixture, activate a page or inject a click, and then compare
 * button rectangles with values derived from the button height. The sliding tests read a program
 * clock and a window hook to follow the animation step by step. Several switches used here belong
 * to the whole process, such as the visual manager, the animation and the customise mode, so a
 * test that changes one sets it back.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/ProgramClock.h"
#include "platform/controls/CommCtrl.h"
#include "platform/afxframe/CView.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/afxole/COleDropSource.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/ScopedProgramTime.h"
#include "platform/user/Hooks.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookButton.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBarClass.h"

// A look whose Outlook scroll-button fill answers a text colour of its own,
// and whose disabled text has another.
class CArrowColourLook : public CKTVisualManager {
    // Gives the class the runtime information that RUNTIME_CLASS and SetDefaultManager need to
    // create the look by its class.
    DECLARE_DYNCREATE(CArrowColourLook)
public:
    static constexpr COLORREF kText = RGB(200, 20, 120);
    static constexpr COLORREF kDisabled = RGB(20, 150, 40);
    COLORREF FillOutlookScrollButton(CDC* dc, CRect rect, BOOL, BOOL) override
    {
        // A plain white fill contains neither of the two text colours, so pixels found in one of
        // them come from the glyph.
        dc->FillSolidRect(rect, RGB(255, 255, 255));
        return kText;
    }
    COLORREF GetDisabledTextColor() override { return kDisabled; }
};
IMPLEMENT_DYNCREATE(CArrowColourLook, CKTVisualManager)

namespace kt_outlook_wnd_test {

using outlooktest::OutlookBarTest;

namespace {

class KTOutlookWndTest : public OutlookBarTest {
protected:
    CRect Inner()
    {
        CRect inner;
        Tabs().GetClientRect(inner);
        // The window keeps a border of one pixel on each side, and buttons and page are placed
        // inside it.
        inner.DeflateRect(1, 1);
        return inner;
    }
    CPoint ScreenCentre(int tab)
    {
        CRect rect = PageButton(tab);
        // Injected clicks take screen coordinates, while the button rectangles are relative to the
        // tab window.
        Tabs().ClientToScreen(rect);
        return rect.CenterPoint();
    }
};

}  // namespace

TEST_F(KTOutlookWndTest, ThePageButtonsStackAboveAndBelowTheActivePage)
{
    MakeBar(150, 300);
    AddPages(3);
    const int h = Tabs().GetButtonHeight();
    ASSERT_GT(h, 0);
    const CRect inner = Inner();
    // The expected places follow from one rule: buttons up to the active one stack from the top,
    // later ones from the bottom, and the page gets the rest. With h 20 and an inner area from 1
    // to 299, tab 1 active gives tops 1, 21 and 279 and a page from 41 to 278.
    struct Case {
        const char* why;
        int active;
        int tops[3];
        int areaTop, areaBottom;
    } cases[] = {
        {"the second active: one button above it, the page under it, the third at the bottom", 1,
         {inner.top, inner.top + h, inner.bottom - h}, inner.top + 2 * h, inner.bottom - h - 1},
        {"the last active: every button at the top, the page below them", 2,
         {inner.top, inner.top + h, inner.top + 2 * h}, inner.top + 3 * h, inner.bottom - 1},
        {"the first active: the later buttons at the bottom", 0,
         {inner.top, inner.bottom - 2 * h, inner.bottom - h}, inner.top + h, inner.bottom - 2 * h - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Tabs().ActivateTab(c.active);
        ASSERT_EQ(Tabs().GetActiveTab(), c.active);
        for (int tab = 0; tab < 3; ++tab) {
            EXPECT_EQ(PageButton(tab).top, c.tops[tab]) << tab;
            EXPECT_EQ(PageButton(tab).Height(), h);
            EXPECT_EQ(PageButton(tab).left, inner.left);
            // The buttons reach one pixel further to the right than the inner area, although they
            // start at its left edge.
            EXPECT_EQ(PageButton(tab).right, inner.right + 1);
        }
        EXPECT_EQ(Tabs().GetPageArea().top, c.areaTop);
        EXPECT_EQ(Tabs().GetPageArea().bottom, c.areaBottom);
        CRect page;  // the page's docking wrapper takes the area
        Tabs().GetTabWndNoWrapper(c.active)->GetWindowRect(page);
        Tabs().ScreenToClient(page);
        EXPECT_TRUE(page == Tabs().GetPageArea());
        EXPECT_TRUE(Tabs().GetActiveTabWnd()->IsWindowVisible());
        // The other pages' wrappers are hidden, not only what they wrap: a
        // wrapper left shown covers the buttons that moved into its place.
        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ(Tabs().GetTabWndNoWrapper(tab)->IsWindowVisible() != FALSE, tab == c.active) << tab;
    }
}

TEST_F(KTOutlookWndTest, OnePageWithHideSingleTabFillsTheWindowNoPageHidesIt)
{
    MakeBar(150, 300);
    // With this option on, a single page gets an empty button rectangle and the whole inner area,
    // because there is nothing to switch between.
    Tabs().SetHideSingleTab(TRUE);
    AddPages(1);
    EXPECT_TRUE(PageButton(0).IsRectEmpty());
    EXPECT_EQ(Tabs().GetPageArea(), Inner());
    EXPECT_TRUE(Tabs().IsWindowVisible());
    Tabs().RemoveAllTabs();
    // The window is hidden once the layout has run without any tab.
    Tabs().RecalcTabLayout();
    EXPECT_FALSE(Tabs().IsWindowVisible());
}

TEST_F(KTOutlookWndTest, AWindowTooShortForItsButtonsHidesThePageInsteadOfAnInvertedArea)
{
    MakeBar(150, 300);
    AddPages(4);
    Tabs().ActivateTab(1);
    const int h = Tabs().GetButtonHeight();
    // Four buttons need 4 * h pixels, and the border takes two of the 4 * h + 1 given here, so
    // nothing is left for the page.
    ResizeBar(150, 4 * h + 1);
    EXPECT_TRUE(Tabs().GetPageArea().IsRectEmpty());
    EXPECT_FALSE(Tabs().GetActiveTabWnd()->IsWindowVisible());
    CRect page;
    Tabs().GetActiveTabWnd()->GetWindowRect(page);
    // The hidden page must not have been given a bottom above its top either.
    EXPECT_GE(page.Height(), 0);
    // Room again: the page comes back.
    ResizeBar(150, 300);
    Tabs().ActivateTab(2);
    EXPECT_FALSE(Tabs().GetPageArea().IsRectEmpty());
    EXPECT_TRUE(Tabs().GetActiveTabWnd()->IsWindowVisible());
}

TEST_F(KTOutlookWndTest, AClickActivatesUnlessThePageChangeIsVetoed)
{
    MakeBar(150, 300);
    AddPages(3);
    Tabs().ActivateTab(0);
    // Building the bar and activating the first page may already have counted as changes, so the
    // count starts again here.
    frame->changes = 0;
    frame->vetoChanges = TRUE;
    outlooktest::ClickLeft(ScreenCentre(2));
    EXPECT_EQ(Tabs().GetActiveTab(), 0);
    frame->vetoChanges = FALSE;
    // Moves the clock past the double-click time, so the second click on the same spot counts as a
    // click of its own.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    outlooktest::ClickLeft(ScreenCentre(2));
    EXPECT_EQ(Tabs().GetActiveTab(), 2);
    // One change for two clicks: the vetoed one was not counted.
    EXPECT_EQ(frame->changes, 1);
    // The bar's text follows the page; the page that was clicked to has the focus.
    CString text;
    bar->GetWindowText(text);
    EXPECT_EQ(text, "Page 3");
    EXPECT_EQ(CWnd::GetFocus(), Tabs().GetActiveTabWnd());
}

TEST_F(KTOutlookWndTest, TheFirstPageTakesNoFocusTheNextOneDoes)
{
    MakeBar(150, 300);
    // The focus starts on the frame, so it can be seen whether adding the first page takes it
    // away.
    frame->SetFocus();
    AddPages(1);  // the first page becomes active with no page before it
    EXPECT_EQ(Tabs().GetActiveTab(), 0);
    EXPECT_NE(CWnd::GetFocus(), Tabs().GetActiveTabWnd());
    AddPages(1);
    Tabs().ActivateTab(1);
    EXPECT_EQ(CWnd::GetFocus(), Tabs().GetActiveTabWnd());
}

namespace {

class PageView : public CView {
public:
    // CView leaves OnDraw pure virtual, so even a view with nothing to draw has to define it.
    void OnDraw(CDC*) override {}
};

}  // namespace

// A view chosen as a page becomes the frame's active view, which gives it the focus.
TEST_F(KTOutlookWndTest, AViewPageBecomesTheFramesActiveView)
{
    MakeBar(150, 300);
    AddPages(1);
    auto* view = new PageView;  // a view deletes itself when its window goes
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &Tabs(), 600));
    // The view is added behind Page 1 and becomes tab 1, which the next line activates.
    Tabs().AddTab(view, "Notes", -1, FALSE);
    Tabs().ActivateTab(1);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(CWnd::GetFocus(), view);
}

TEST_F(KTOutlookWndTest, TheButtonHeightFollowsTheDpi)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        marlevo::testkit::HeadlessDesktop scaled(640, 480, dpi);
        // The global data holds sizes measured for the desktop, so it is built again after the
        // desktop with the new dpi exists and before the bar is made.
        KTRebuildGlobalDataForTest();
        MakeBar(150, 300);
        int margin = 0;
        const int text = Tabs().GetTabTextHeight(margin);
        // The height is the text height without its margin, plus 9 pixels scaled by the dpi, which
        // is about 13 at 144 dpi.
        EXPECT_EQ(Tabs().GetButtonHeight(), text - margin + KTGetGlobalUtils().ScaleIntForWindow(9, Tabs().GetSafeHwnd()));
        if (dpi == 144) EXPECT_GT(Tabs().GetButtonHeight(), 20);
        // The bar has to go within the pass, because the scaled desktop it lives on ends with it.
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
    // The scaled desktops are gone, so the global data is measured again for the fixture's own
    // one.
    KTRebuildGlobalDataForTest();
}

TEST_F(KTOutlookWndTest, ClassicArrowsTakeASquareOffTheActiveAndNextButtons)
{
    MakeBar(150, 300);
    AddPages(3);
    Tabs().ActivateTab(0);
    // Taken before the arrows appear, as the width to compare with.
    const CRect full = PageButton(0);
    Tabs().SetScrollButtons(TRUE, FALSE, TRUE);
    const int h = Tabs().GetButtonHeight();
    // The arrow is a square with the button height as its side, cut from the right end of the
    // active button and of the one after it. The third button keeps its full width.
    EXPECT_EQ(PageButton(0).right, full.right - h);
    EXPECT_EQ(PageButton(1).right, full.right - h);
    EXPECT_EQ(PageButton(2).right, full.right);
    EXPECT_TRUE(Tabs().ScrollUpArrow().IsWindowVisible());
    EXPECT_FALSE(Tabs().ScrollUpArrow().IsWindowEnabled());
    EXPECT_TRUE(Tabs().ScrollDownArrow().IsWindowEnabled());
    CRect down;
    Tabs().ScrollDownArrow().GetWindowRect(down);
    Tabs().ScreenToClient(down);
    // The down arrow starts exactly where the shortened second button ends.
    EXPECT_EQ(down.TopLeft(), CPoint(PageButton(1).right, PageButton(1).top));
    // The last page active: its arrow square leaves the page area shorter.
    Tabs().ActivateTab(2);
    // No button follows the last page, so the down arrow has none to share a row with. The page
    // area gives up one button height instead and ends at the inner bottom less 1 and h.
    EXPECT_EQ(Tabs().GetPageArea().bottom, Inner().bottom - 1 - h);
}

// The arrows' glyphs are in the colours the look chooses for an enabled
// and a disabled arrow.
TEST_F(KTOutlookWndTest, TheArrowGlyphsTakeTheLooksColours)
{
    MakeBar(150, 300);
    AddPages(3);
    Tabs().ActivateTab(0);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CArrowColourLook));
    // Up is switched off and down is switched on, so both colours can be checked in one go.
    Tabs().SetScrollButtons(TRUE, FALSE, TRUE);
    // Has the arrow paint itself into a canvas and counts the pixels that have exactly this
    // colour.
    const auto count = [](CWnd& arrow, COLORREF colour) {
        CRect client;
        arrow.GetClientRect(client);
        marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
        arrow.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        return canvas.count(marlevo::testkit::PixelOf(colour));
    };
    EXPECT_GT(count(Tabs().ScrollDownArrow(), CArrowColourLook::kText), 0) << "enabled: the fill's text colour";
    // The opposite colour is counted for each arrow too, so an arrow that drew its glyph in both
    // colours would fail.
    EXPECT_EQ(count(Tabs().ScrollDownArrow(), CArrowColourLook::kDisabled), 0);
    EXPECT_GT(count(Tabs().ScrollUpArrow(), CArrowColourLook::kDisabled), 0) << "disabled: the look's disabled text";
    EXPECT_EQ(count(Tabs().ScrollUpArrow(), CArrowColourLook::kText), 0);
    // The look applies to the whole process, and the tests after this one expect the default.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

// The navigation-pane look keeps its page buttons whole: no arrows.
TEST_F(KTOutlookWndTest, TheNavigationLookRefusesTheClassicArrows)
{
    MakeBar(150, 300);
    AddPages(3);
    Tabs().SetScrollButtons(TRUE, TRUE, TRUE);
    // Shows that the same call does work in the classic look, so the refusal below comes from the
    // navigation-pane look.
    ASSERT_TRUE(Tabs().HasScrollButtons());
    bar->SetNavigationPaneLook(TRUE);
    Tabs().SetScrollButtons(TRUE, TRUE, TRUE);
    EXPECT_FALSE(Tabs().HasScrollButtons());
    EXPECT_FALSE(Tabs().ScrollUpArrow().IsWindowVisible());
    EXPECT_FALSE(Tabs().ScrollDownArrow().IsWindowVisible());
}

// A detachable page's button ends in a gripper, its label stopping before it.
TEST_F(KTOutlookWndTest, ADetachablePageShowsAGripperAtTheRightEnd)
{
    MakeBar(150, 220);
    AddPages(2);
    // The second page is active, so the measured button is that of a page not in use.
    Tabs().ActivateTab(1);
    const CRect button = PageButton(0);
    // The columns just inside the right end, where only a gripper draws.
    const auto marks = [&] {
        CRect client;
        Tabs().GetClientRect(client);
        marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
        Tabs().SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        // One pixel left of the counted columns serves as the background colour; a pixel in the
        // columns that differs from it counts as a mark.
        const uint32_t fill = canvas.rgb(button.right - 12, button.top + 2);
        int count = 0;
        for (int x = button.right - 10; x < button.right - 4; ++x)
            for (int y = button.top + 3; y < button.bottom - 3; ++y) count += canvas.rgb(x, y) != fill;
        return count;
    };
    ASSERT_TRUE(Tabs().IsTabDetachable(0));
    EXPECT_GT(marks(), 0) << "a detachable page: a gripper";
    // The same button and the same columns are measured again, so the gripper is all that can have
    // changed.
    Tabs().SetTabDetachable(0, FALSE);
    EXPECT_EQ(marks(), 0) << "a page that stays: nothing at the end";
}

namespace {

// A bar that may forbid the slide and hears which page a slide activated.
class SlideBar : public CKTOutlookBar {
public:
    BOOL allow = TRUE;
    // Stays -1 when the page changed without a slide, because no slide then reported a page.
    int slidTo = -1;
    BOOL CanAnimatePages() const override { return allow; }
    void OnPageActivated(int page) override { slidTo = page; }
};

// A drag source that keeps the last effect the target offered.
class FeedbackSource : public COleDropSource {
public:
    DROPEFFECT offered = DROPEFFECT_NONE;
    SCODE GiveFeedback(DROPEFFECT effect) override
    {
        offered = effect;
        // The base class still answers, so the drag goes on with its usual cursors while the
        // effect is noted.
        return COleDropSource::GiveFeedback(effect);
    }
};

std::string ToolText(HWND tooltip, HWND owner, UINT_PTR id)
{
    // Starts out zeroed, so a tool that is not found gives an empty string instead of leftover
    // bytes.
    char text[128] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // A tool is identified by its owner window together with its id, and both must match those
    // used when it was added.
    tool.hwnd = owner;
    tool.uId = id;
    tool.lpszText = text;
    ::SendMessage(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

}  // namespace

// The old page slides away in 30-pixel steps, 10 ms each, only for a click,
// only in the classic look, and only while the class-wide switch is on and
// the bar allows it.
TEST_F(KTOutlookWndTest, APageChosenByAClickSlidesOnlyWithTheSwitchOn)
{
    // The second row meets every condition and slides. The others each miss one: the switch, the
    // click, the classic look or the bar's consent.
    const struct {
        const char* why;
        BOOL on, click, navigation, allow;
        BOOL slides;
    } rows[] = {
        {"off by default", FALSE, TRUE, FALSE, TRUE, FALSE},
        {"on, by a click", TRUE, TRUE, FALSE, TRUE, TRUE},
        {"on, but activated by a call", TRUE, FALSE, FALSE, TRUE, FALSE},
        {"on, the navigation-pane look", TRUE, TRUE, TRUE, TRUE, FALSE},
        {"on, the bar forbids it", TRUE, TRUE, FALSE, FALSE, FALSE},
    };
    // The first row relies on the switch being off by default, which also means that no earlier
    // test left it on.
    ASSERT_FALSE(CKTOutlookWnd::IsAnimationEnabled());
    marlevo::testkit::ScopedProgramTime programTime;  // the 10 ms waits take no real time
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Made by hand instead of through MakeBar, because the test needs the overrides of
        // SlideBar.
        auto* slide = new SlideBar;
        bar = slide;
        ASSERT_TRUE(bar->Create("Shortcuts", frame, CRect(0, 0, 150, 300), 0xE800, WS_CHILD | WS_VISIBLE, 0));
        ResizeBar(150, 300);
        slide->allow = row.allow;
        bar->SetNavigationPaneLook(row.navigation);
        AddPages(3);
        Tabs().ActivateTab(0);
        marlevo::testkit::PumpAppUntilIdle();
        // Measured before the change, since the number of slide steps follows from the height of
        // the page.
        const int pageHeight = Tabs().GetPageArea().Height();
        CKTOutlookWnd::EnableAnimation(row.on);
        const auto start = marlevo::base::ProgramClock::now();
        if (row.click)
            outlooktest::ClickLeft(ScreenCentre(2));
        else
            Tabs().ActivateTab(2);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(marlevo::base::ProgramClock::now() - start);
        // Switched off before the checks, because the switch belongs to the class and would
        // otherwise reach later bars.
        CKTOutlookWnd::EnableAnimation(FALSE);
        EXPECT_EQ(Tabs().GetActiveTab(), 2);
        EXPECT_EQ(slide->slidTo, row.slides ? 2 : -1);
        if (row.slides) {
            // A page 200 pixels high gives 200 / 30 = 6 full steps and therefore at least 60 ms. A
            // shorter last step may add to that, so this is a lower bound.
            EXPECT_GE(waited.count(), pageHeight / 30 * 10) << "one 10 ms step per 30 pixels of the page";
            EXPECT_TRUE(Tabs().GetTabWnd(2)->IsWindowVisible());
            EXPECT_FALSE(Tabs().GetTabWnd(0)->IsWindowVisible());
            EXPECT_NE(Tabs().GetStyle() & WS_CLIPCHILDREN, 0u) << "clipping comes back after the slide";
        } else {
            // Less than the 10 ms of a single step, so not even one step was taken.
            EXPECT_LT(waited.count(), 10);
        }
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
}

namespace {

// Each move of the sliding page: its top and the tops of the buttons of
// the second and third page at that moment.
struct SlideStep {
    int page, second, third;
};
// A hook procedure gets no argument of the caller's own, so the page, the tab window and the list
// of steps are handed over in these globals.
HWND g_slidingPage = nullptr;
CKTOutlookWnd* g_slidingTabs = nullptr;
std::vector<SlideStep>* g_slideSteps = nullptr;

LRESULT CALLBACK RecordSlideStep(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The message arrives after the window has moved, so the rectangle read below is already the
    // new one. lParam is read only for HC_ACTION.
    if (code == HC_ACTION && call->hwnd == g_slidingPage && call->message == WM_WINDOWPOSCHANGED &&
        g_slideSteps != nullptr) {
        CRect page, second, third;
        ::GetWindowRect(g_slidingPage, page);
        // The page is converted to the tab window's coordinates, in which the button rectangles
        // are given as well.
        g_slidingTabs->ScreenToClient(page);
        g_slidingTabs->GetTabRect(1, second);
        g_slidingTabs->GetTabRect(2, third);
        g_slideSteps->push_back({page.top, second.top, third.top});
    }
    // Passed on in every case, so that recording does not hold back messages for other hooks.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// The buttons between the old and the new page ride with the sliding page
// step by step, and stand where the layout puts them afterwards.
TEST_F(KTOutlookWndTest, TheButtonsBetweenThePagesMoveWithEachSlideStep)
{
    auto* slide = new SlideBar;
    bar = slide;
    ASSERT_TRUE(bar->Create("Shortcuts", frame, CRect(0, 0, 150, 300), 0xE800, WS_CHILD | WS_VISIBLE, 0));
    ResizeBar(150, 300);
    AddPages(3);
    Tabs().ActivateTab(0);
    marlevo::testkit::PumpAppUntilIdle();
    // The places before the slide are the base from which each step's offset is counted.
    const CRect second = PageButton(1), third = PageButton(2);
    CWnd* old = Tabs().GetTabWndNoWrapper(0);
    ASSERT_NE(old, nullptr);
    std::vector<SlideStep> steps;
    g_slidingPage = old->GetSafeHwnd();
    g_slidingTabs = &Tabs();
    g_slideSteps = &steps;
    // The hook covers this thread alone, which is where the windows live and the slide runs.
    HHOOK hook = ::SetWindowsHookEx(WH_CALLWNDPROC, RecordSlideStep, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    marlevo::testkit::ScopedProgramTime programTime;
    const int pageHeight = Tabs().GetPageArea().Height();
    CKTOutlookWnd::EnableAnimation(TRUE);
    outlooktest::ClickLeft(ScreenCentre(2));
    CKTOutlookWnd::EnableAnimation(FALSE);
    ::UnhookWindowsHookEx(hook);
    // The recorded steps are a local vector, so the global pointer to it is cleared as soon as the
    // hook is off.
    g_slideSteps = nullptr;
    ASSERT_EQ(Tabs().GetActiveTab(), 2);
    ASSERT_GE(steps.size(), size_t(pageHeight / 30));
    // Only the full steps are compared, as the remainder of the height may add a shorter one. In
    // step 0 the buttons stand 30 pixels higher than before, in step 1 they stand 60 higher.
    for (int k = 0; k < pageHeight / 30; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(steps[k].second, second.top - 30 * (k + 1)) << "up with the page, one step at a time";
        EXPECT_EQ(steps[k].third, third.top - 30 * (k + 1));
        // The page is measured against its own first recorded step, which already includes one
        // move, hence k and not k + 1.
        EXPECT_EQ(steps[k].page - steps[0].page, -30 * k);
    }
    const int h = Tabs().GetButtonHeight();
    // With the last page active all three buttons stack at the top, one button height apart,
    // wherever the slide left them.
    EXPECT_EQ(PageButton(1).top, PageButton(0).top + h) << "laid out again after the slide";
    EXPECT_EQ(PageButton(2).top, PageButton(0).top + 2 * h);
    EXPECT_LT(PageButton(2).top, third.top) << "the new page's button stands above its page";
    bar->DestroyWindow();
    delete bar;
    bar = nullptr;
}

TEST_F(KTOutlookWndTest, TooltipsShowEachLabelAndSingleAmpersandsOnlyInTheirMode)
{
    MakeBar(150, 300);
    AddPages(1);
    ASSERT_NE(bar->CreateCustomPage("Tom && Jerry", 601), nullptr);
    const HWND tooltip = Tabs().GetTabTooltip();
    ASSERT_NE(tooltip, nullptr);
    const HWND owner = Tabs().GetSafeHwnd();
    // The tool of a page is registered under its tab ID, not under its index.
    const UINT_PTR id = UINT_PTR(Tabs().GetTabID(1));
    EXPECT_EQ(ToolText(tooltip, owner, CKTOutlookWnd::kCollapseToolId), "Minimize");
    // The doubled ampersand is a single one to a reader, but it is reduced only if the tab
    // window's option and the global setting are both on.
    const struct {
        BOOL option, global;
        const char* text;
    } rows[] = {{FALSE, TRUE, "Tom && Jerry"}, {TRUE, FALSE, "Tom && Jerry"}, {TRUE, TRUE, "Tom & Jerry"}};
    // The setting is shared by the process, so its value is kept and put back after the loop.
    const BOOL global = KTGetGlobalUtils().bStripMnemonics;
    for (const auto& row : rows) {
        KTGetGlobalUtils().bStripMnemonics = row.global;
        Tabs().SetTooltipLabels(row.option);
        Tabs().RecalcTabLayout();
        // The tooltip handle is fetched again for each row, since a new layout may have made the
        // tools anew.
        EXPECT_EQ(ToolText(Tabs().GetTabTooltip(), owner, id), row.text) << row.option << row.global;
    }
    KTGetGlobalUtils().bStripMnemonics = global;
    // The tooltip manager's "make them again" keeps every tool.
    const int tools = int(::SendMessage(Tabs().GetTabTooltip(), TTM_GETTOOLCOUNT, 0, 0));
    // The number of tools is compared before and after this message, so tools that were added
    // twice would show as well as lost ones.
    Tabs().SendMessage(VIVI_UPDATETOOLTIPS, 4, 0);
    EXPECT_EQ(int(::SendMessage(Tabs().GetTabTooltip(), TTM_GETTOOLCOUNT, 0, 0)), tools);
    EXPECT_EQ(ToolText(Tabs().GetTabTooltip(), owner, CKTOutlookWnd::kCollapseToolId), "Minimize");
}

// While the toolbars are customised, a pane button dragged over another
// page's button brings that page up; with Ctrl the button is copied, else
// moved. Other buttons are not the tab window's.
TEST_F(KTOutlookWndTest, APaneButtonDraggedOverAPageButtonSwitchesPageCopiedWithCtrl)
{
    // S_FALSE when an earlier test of the process left OLE started; each call counts once.
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    MakeBar(150, 300);
    AddPages(3);
    Tabs().ActivateTab(0);
    // Applies to all toolbars of the process and is switched off again at the end.
    KTToolBarClass::SetCustomizeMode(TRUE);
    // The rows build on each other: the first goes from page 0 to 2, the second from 2 to 1, and
    // the third drags over page 2 but must stay on 1.
    const struct {
        const char* what;
        bool outlook, ctrl;
        int page;
        DROPEFFECT effect;
    } rows[] = {
        {"a pane button: moved", true, false, 2, DROPEFFECT_MOVE},
        {"a pane button with Ctrl: copied", true, true, 1, DROPEFFECT_COPY},
        {"another toolbar button: nothing", false, false, 2, DROPEFFECT_NONE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const int before = Tabs().GetActiveTab();
        COleDataSource source;
        // Both kinds of button carry the same id and text, so the tab window can tell them apart
        // only by what kind of button was exported.
        CKTOutlookButton outlook;
        outlook.m_nID = 0x500;
        outlook.m_strText = "Go";
        CKTToolbarButton plain(0x500, 0, "Go", FALSE, TRUE);
        ASSERT_TRUE(row.outlook ? outlook.ExportToOleData(source) : plain.ExportToOleData(source));
        // Ctrl is held from before the drag until after it, because the effect is worked out while
        // the drag runs.
        if (row.ctrl) marlevo::user::InjectKey(VK_CONTROL, true);
        CRect start = Tabs().GetPageArea();
        Tabs().ClientToScreen(start);
        marlevo::user::InjectMouseMove(start.CenterPoint());
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        // The press is handled now, but the move and the release that follow stay queued.
        // DoDragDrop then finds them in its own loop: it drags over the page button and ends;
        // without the queued release it would go on waiting.
        marlevo::testkit::PumpAppUntilIdle();
        marlevo::user::InjectMouseMove(ScreenCentre(row.page));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        FeedbackSource feedback;
        const DROPEFFECT dropped = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &feedback);
        if (row.ctrl) marlevo::user::InjectKey(VK_CONTROL, false);
        marlevo::testkit::PumpAppUntilIdle();
        // The effect seen during the drag and the final result are checked apart: the target
        // offers a move or a copy while hovered, yet the drop itself gives nothing.
        EXPECT_EQ(feedback.offered, row.effect);
        EXPECT_EQ(dropped, DROPEFFECT_NONE) << "the drop itself is the pane's, not the tab window's";
        EXPECT_EQ(Tabs().GetActiveTab(), row.effect != DROPEFFECT_NONE ? row.page : before);
    }
    KTToolBarClass::SetCustomizeMode(FALSE);
    ::OleUninitialize();
}

}  // namespace kt_outlook_wnd_test
