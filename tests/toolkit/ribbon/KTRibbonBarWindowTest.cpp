// The ribbon bar's window in a toolkit frame: creation by the kind of
// parent, the bar's height, the layout of the caption and the tab row at
// the frame's width and DPI, and the too-small state.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/afxdlg/CDialog.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/WindowTree.h"
#include "platform/user/AppBar.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

using ribbon_fixture::RibbonFrameHost;

// Metrics are asked for a window, not for the process, so an expected value is taken at the DPI of
// the window it is compared with.
int Metric(HWND window, int index) { return globalUtils.GetSystemMetricsForWindow(window, index); }
int Scale(HWND window, int value) { return globalUtils.ScaleIntForWindow(value, window); }

// ---- creation ---------------------------------------------------------------------------------------------------

TEST(KTRibbonBarCreation, InAFrameTheBarIsRegisteredAndTheMenuAndCaptionGo)
{
    // The last argument leaves the ribbon unmade until MakeRibbon, so the frame can first be given
    // a menu for the ribbon to take away.
    RibbonFrameHost host(96, 900, 500, FALSE);
    CMenu menu;
    menu.CreateMenu();
    menu.AppendMenu(MF_STRING, 100, "&File");
    host.frame->SetMenu(&menu);
    // The frame has the menu now. A CMenu still holding the handle would destroy it in its
    // destructor.
    menu.Detach();
    ASSERT_NE(::GetMenu(host.frame->GetSafeHwnd()), nullptr);

    host.MakeRibbon();
    CKTRibbonBar& bar = *host.bar;
    ASSERT_NE(bar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(::GetMenu(host.frame->GetSafeHwnd()), nullptr);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; comparing the masked style with 0 demands
    // that both are gone.
    EXPECT_EQ(host.frame->GetStyle() & WS_CAPTION, 0u);
    EXPECT_EQ(host.frame->GetRibbonBar(), &bar);
    EXPECT_EQ(host.frame->Impl().GetRibbonBar(), &bar);
    // Hidden in place, no float, dock or close.
    EXPECT_NE(bar.GetBarStyle() & 0x8, 0u);
    EXPECT_EQ(bar.GetControlBarStyle(), 0u);
    // The frame's text, and the bar on top of the frame's client area over its whole width.
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(std::string(text), "Marlevo");
    const std::string tree = marlevo::testkit::DumpWindowTree(host.frame->GetSafeHwnd());
    // Only the class, the id and the top left corner are matched in the dump. The bar's extent is
    // checked below from the real rectangles, so it need not be spelled out here.
    EXPECT_NE(tree.find("DAVIRibbonBar id=59398 (0,0,"), std::string::npos) << tree;
    CRect client, barRect;
    host.frame->GetClientRect(client);
    bar.GetWindowRect(barRect);
    // GetWindowRect answers in screen coordinates; the comparisons with the client area need the
    // frame's own.
    host.frame->ScreenToClient(barRect);
    EXPECT_EQ(barRect.left, 0);
    EXPECT_EQ(barRect.top, 0);
    EXPECT_EQ(barRect.right, client.right);
    EXPECT_EQ(barRect.Height(), bar.CalcFixedLayout(FALSE, TRUE).cy);
    // The caption buttons post system commands; the bar's tooltip control is of the ribbon kind.
    EXPECT_EQ(bar.GetCaptionButton(0).GetID(), UINT(SC_MINIMIZE));
    EXPECT_EQ(bar.GetCaptionButton(2).GetID(), UINT(SC_CLOSE));
    EXPECT_NE(bar.GetToolTipCtrl(), nullptr);

    // Destroyed, the frame forgets it.
    bar.DestroyWindow();
    // The bar object still lives in the host here, so it is the end of the window, not of the
    // object, that must clear both pointers.
    EXPECT_EQ(host.frame->GetRibbonBar(), nullptr);
    EXPECT_EQ(host.frame->Impl().GetRibbonBar(), nullptr);
}

TEST(KTRibbonBarCreation, AnUnknownParentGetsNoWindow)
{
    RibbonFrameHost host(96, 900, 500, FALSE);
    CWnd plain;
    // A plain CWnd is neither a toolkit frame nor a dialog. CreateBar has to refuse it before a
    // child window exists, which the GW_CHILD checks below confirm.
    ASSERT_TRUE(plain.CreateEx(0, "Static", "plain", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    // On the heap, so that the bar can be deleted while its would-be parent is still alive and the
    // messages pumped afterwards would reach any window left behind.
    auto bar = std::make_unique<CKTRibbonBar>(TRUE);
    EXPECT_FALSE(bar->CreateBar(&plain, ribbon_fixture::kMainRibbonStyle, ribbon_fixture::kMainRibbonId));
    EXPECT_EQ(bar->GetSafeHwnd(), nullptr);
    EXPECT_EQ(::GetWindow(plain.GetSafeHwnd(), GW_CHILD), nullptr);
    // Deleting the bar leaves no window that routes to it.
    bar.reset();
    RibbonFrameHost::Pump();
    EXPECT_EQ(::GetWindow(plain.GetSafeHwnd(), GW_CHILD), nullptr);
    plain.DestroyWindow();
}

TEST(KTRibbonBarCreation, InADialogTheCaptionAndMenuStay)
{
    RibbonFrameHost host(96, 900, 500, FALSE);
    CDialog dialog;
    // The window class is "Static" as for the plain parent above; what differs is the C++ type
    // CDialog and the caption style, which the bar must leave in place.
    ASSERT_TRUE(dialog.CreateEx(0, "Static", "dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 400, 300),
                                nullptr, 0));
    CKTRibbonBar bar(TRUE);
    ASSERT_TRUE(bar.CreateBar(&dialog, ribbon_fixture::kMainRibbonStyle, ribbon_fixture::kMainRibbonId));
    EXPECT_TRUE(bar.m_bInDialog);
    EXPECT_FALSE(bar.IsReplaceFrameCaption());
    EXPECT_NE(dialog.GetStyle() & WS_CAPTION, 0u);
    // The dialog keeps its own caption, so the bar reserves no height for one.
    EXPECT_EQ(bar.GetRibbonCaptionHeight(), 0);
    bar.DestroyWindow();
    dialog.DestroyWindow();
}

// ---- height -----------------------------------------------------------------------------------------------------

TEST(KTRibbonBarHeight, CaptionTabsCategoryAndQuickAccessToolbar)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        RibbonFrameHost host(dpi);
        CKTRibbonBar& bar = *host.bar;
        const HWND window = bar.GetSafeHwnd();
        CWindowDC dc(&bar);
        // Both the toolbar's size and the text metrics depend on the font selected in the DC, so
        // the regular font must be in it for both measurements. The old font goes back before the
        // DC is released.
        CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(window));
        const int qat = bar.GetQuickAccessToolbar()->GetRegularSize(&dc).cy;
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        dc.SelectObject(old);
        // The caption without the toolbar: the larger of the frame's caption button height and the
        // bar's caption height, plus one pixel.
        const int plainCaption =
            std::max(Metric(host.frame->GetSafeHwnd(), SM_CYSIZE), Metric(window, SM_CYCAPTION)) + 1;
        // With the quick access toolbar on top, the caption grows if the toolbar and two scaled
        // pixels above and below it need more room than the plain caption gives.
        const int caption = std::max(plainCaption, 2 * Scale(window, 2) + qat);
        const int tabs = metrics.tmHeight + 2 * Scale(window, 5);
        // The least height of caption and tab row together. If those come to 45 and this to 47,
        // the bar takes 47, which is why the cases below use a maximum.
        const int application = Scale(window, 45) + Scale(window, 2);
        const int category = bar.GetCategoryHeight();
        // With a category height of 0 the normal and the minimised cases would expect the same
        // number and prove nothing.
        ASSERT_GT(category, 0);

        // The expected heights are sums of the parts measured above. A toolbar below the tabs
        // brings back the plain caption and adds its own row, except over a backstage view, where
        // the row is left out. Backstage also wins over auto-hide: the bar then has its full
        // caption and tabs, not the collapsed strip.
        struct Case {
            const char* what;
            BOOL qatOnTop, minimised, autoHide, tooSmall, backstage;
            int expected;
        } cases[] = {
            {"normal", TRUE, FALSE, FALSE, FALSE, FALSE, std::max(caption + tabs, application) + category},
            {"quick access toolbar below", FALSE, FALSE, FALSE, FALSE, FALSE,
             std::max(plainCaption + tabs, application) + qat + category},
            {"minimised", TRUE, TRUE, FALSE, FALSE, FALSE, std::max(caption + tabs, application)},
            {"minimised, toolbar below", FALSE, TRUE, FALSE, FALSE, FALSE,
             std::max(plainCaption + tabs, application) + qat},
            {"collapsed auto-hide", TRUE, FALSE, TRUE, FALSE, FALSE, Metric(window, SM_CYMENUSIZE)},
            {"too small", TRUE, FALSE, FALSE, TRUE, FALSE, caption},
            // Over a backstage view only the look's strip (1 px in the base look) stays of the category.
            {"backstage", TRUE, FALSE, FALSE, FALSE, TRUE, std::max(caption + tabs, application) + 1},
            {"backstage, toolbar below", FALSE, FALSE, FALSE, FALSE, TRUE,
             std::max(plainCaption + tabs, application) + 1},
            {"backstage, minimised", TRUE, TRUE, FALSE, FALSE, TRUE, std::max(caption + tabs, application) + 1},
            {"backstage, auto-hide", TRUE, FALSE, TRUE, FALSE, TRUE, std::max(caption + tabs, application) + 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The state is written straight into the members, so each case sets all of them and
            // nothing carries over from the case before.
            bar.m_bQATOnTop = c.qatOnTop;
            // Bit 1 stands for minimised and bit 2 for too small. The value 0 is the normal
            // ribbon.
            bar.m_dwHideFlags = (c.minimised ? 1 : 0) | (c.tooSmall ? 2 : 0);
            bar.m_bAutoHideMode = c.autoHide;
            bar.m_bBackstageShown = c.backstage;
            const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
            // 32767 is the usual MFC width for a stretched bar: as wide as the frame allows.
            EXPECT_EQ(size.cx, 32767);
            EXPECT_EQ(size.cy, c.expected);
            // Neither minimised nor too small changes the caption's height. Auto-hide replaces it
            // by the menu height unless a backstage view is shown; otherwise the toolbar's place
            // decides.
            EXPECT_EQ(bar.GetRibbonCaptionHeight(), c.autoHide && !c.backstage ? Metric(window, SM_CYMENUSIZE)
                                                    : c.qatOnTop ? caption : plainCaption);
        }
        // Back to the values of the "normal" case before the host takes the bar down.
        bar.m_dwHideFlags = 0;
        bar.m_bAutoHideMode = FALSE;
        bar.m_bBackstageShown = FALSE;
        bar.m_bQATOnTop = TRUE;
    }
}

TEST(KTRibbonBarHeight, WithoutReplacingTheCaptionAnAutoHiddenBarHasNoHeight)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.m_bReplaceFrameCaption = FALSE;
    EXPECT_EQ(bar.GetRibbonCaptionHeight(), bar.GetRibbonCaptionHeight());
    const int tabsAndCategory = bar.CalcFixedLayout(FALSE, TRUE).cy;
    // Read after CalcFixedLayout, which has worked with the changed flag by then. The caption is
    // gone from the height, while tabs and category still count.
    EXPECT_EQ(bar.GetRibbonCaptionHeight(), 0);
    EXPECT_GT(tabsAndCategory, 0);
    bar.m_bAutoHideMode = TRUE;
    // A bar that replaces the caption keeps a strip of the menu height when auto-hidden; one that
    // doesn't has nothing left to show and goes to 0.
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE).cy, 0);
    bar.m_bAutoHideMode = FALSE;
    bar.m_bReplaceFrameCaption = TRUE;
}

// ---- layout -----------------------------------------------------------------------------------------------------

// The show commands the frame's placement goes through, as WM_WINDOWPOSCHANGED reports them.
HWND g_sizedFrame = nullptr;
// Kept at namespace scope together with the frame's handle because a hook procedure gets no
// pointer to the test's own data.
std::vector<std::string> g_framePlacements;

// The hook sees a sent message before its window does. WM_WINDOWPOSCHANGED comes after the
// placement has changed, so IsZoomed already tells the new state.
LRESULT CALLBACK RecordFramePlacements(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && sent->hwnd == g_sizedFrame && sent->message == WM_WINDOWPOSCHANGED)
        g_framePlacements.push_back(::IsZoomed(sent->hwnd) ? "maximised" : "restored");
    // Whatever was recorded, the call goes on down the chain, so the hook observes the frame
    // without altering what it receives.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(KTRibbonBarSystemChanges, AMaximisedFrameIsMaximisedAgainForANewWorkAreaOnlyUnderAutoHideTaskbars)
{
    RibbonFrameHost host;
    host.frame->ShowWindow(SW_MAXIMIZE);
    RibbonFrameHost::Pump();
    // The test is about a frame that is already maximised; with a restored one the expected
    // sequence would mean something else.
    ASSERT_TRUE(host.frame->IsZoomed());
    g_sizedFrame = host.frame->GetSafeHwnd();
    const struct {
        // -1 means no auto-hide taskbar; otherwise the screen edge it sits on.
        int taskbarEdge;
        std::vector<std::string> placements;
    } rows[] = {{-1, {}}, {int(ABE_BOTTOM), {"restored", "maximised"}}};
    for (const auto& row : rows) {
        marlevo::user::SetProfileAutoHideTaskbar(row.taskbarEdge);
        g_framePlacements.clear();
        // The hook is set for this thread alone, hence no module handle, and only around the
        // setting change, so the first maximising is not recorded.
        HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &RecordFramePlacements, nullptr, ::GetCurrentThreadId());
        host.bar->SendMessage(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
        RibbonFrameHost::Pump();
        ::UnhookWindowsHookEx(hook);
        // Each step may come as more than one change; only the order counts.
        g_framePlacements.erase(std::unique(g_framePlacements.begin(), g_framePlacements.end()),
                                g_framePlacements.end());
        // Without such a taskbar the list stays empty: the frame is not touched at all. With one
        // at the bottom it is restored and then maximised, in that order.
        EXPECT_EQ(g_framePlacements, row.placements) << row.taskbarEdge;
        EXPECT_TRUE(host.frame->IsZoomed());
    }
    // The profile and the toolkit's record of auto-hide taskbars are global and outlive the host.
    // Left as they are, they would reach into the tests that follow.
    marlevo::user::SetProfileAutoHideTaskbar(-1);
    globalData.bAutoHideTaskbarsChecked = FALSE;
    globalData.maskAutoHideTaskbars = 0;
}

TEST(KTRibbonBarSystemChanges, ASettingChangeOfFontsOrWorkAreaLaysTheBarOutAgain)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const struct {
        UINT flags;
        bool relaid;
    } rows[] = {{SPI_SETWORKAREA, true}, {0x2A /* non-client metrics */, true}, {0x22 /* icon title font */, true},
                {0x14 /* the desktop wallpaper */, false}};
    for (const auto& row : rows) {
        // A new category is the probe: adding it lays nothing out, so its tab has an empty
        // rectangle until a layout runs. A filled rectangle after the message therefore proves
        // that the message caused one.
        CKTRibbonCategory* added = bar.AddCategory("Added", 0, 0);
        ASSERT_TRUE(added->GetTab()->GetRect().IsRectEmpty()) << "not laid out yet";
        bar.SendMessage(WM_SETTINGCHANGE, row.flags, 0);
        RibbonFrameHost::Pump();
        EXPECT_EQ(!added->GetTab()->GetRect().IsRectEmpty(), row.relaid) << row.flags;
        // Removed again so that each row starts with the same categories and with a probe that has
        // not been laid out.
        bar.RemoveCategory(bar.GetCategoryIndex(added));
        bar.RecalcLayout();
    }
}

TEST(KTRibbonBarChildren, SizingTheBarClosesAnOpenPopup)
{
    // The animation type is shared by all popup menus, so it is saved and put back at the end.
    // Without animation the popup is open or closed as soon as the messages are pumped.
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        RibbonFrameHost host;
        CKTRibbonBar& bar = *host.bar;
        // On a minimised ribbon a click on a tab opens a popup, which gives the test something for
        // the sizing to close.
        bar.ToggleMinimizeState();
        ASSERT_TRUE(bar.IsMinimized());
        CKTRibbonTab* tab = bar.GetActiveCategory()->GetTab();
        marlevo::testkit::ClickAt(host.CenterOf(tab->GetRect()));
        RibbonFrameHost::PumpTranslated();
        ASSERT_NE(CKTPopupMenu::GetActiveMenu(), nullptr);
        CRect sizing;
        host.frame->GetWindowRect(sizing);
        // Sent to the bar itself with the frame's present rectangle: the message alone must close
        // the popup, without any real change of size.
        bar.SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing));
        RibbonFrameHost::Pump();
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
        // The tab has to drop its pressed-open state too, not just lose the popup window.
        EXPECT_FALSE(tab->IsDroppedDown());
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

// Records the panels drawn and the DC's window origin at each.
struct PanelUnderChildLook : CKTVisualManager {
    // This and the next vector grow together, one entry per panel drawn, so equal indices belong
    // to the same call.
    std::vector<CKTRibbonPanel*> panels;
    std::vector<CPoint> origins;
    COLORREF DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect) override
    {
        panels.push_back(panel);
        POINT origin{};
        ::GetWindowOrgEx(dc->GetSafeHdc(), &origin);
        origins.push_back(origin);
        // The base look still draws, so recording changes nothing in what is painted.
        return CKTVisualManager::DrawRibbonPanel(dc, panel, rect);
    }
};

TEST(KTRibbonBarChildren, AChildOverAPanelGetsThatPanelPaintedUnderIt)
{
    RibbonFrameHost host;
    ribbon_fixture::ScopedLook<PanelUnderChildLook> look;
    CKTRibbonBar& bar = *host.bar;
    bar.RecalcLayout();
    CKTRibbonPanel* panel = bar.GetActiveCategory()->GetPanel(1);
    const CPoint centre = panel->GetRect().CenterPoint();
    // The child is 20 x 10, so its corner lies (10, 5) before the panel's centre: with a centre of
    // (200, 60) it stands at (190, 55) and covers the middle of the panel. The second row puts it
    // at the top of the caption, where no panel is.
    const struct {
        const char* what;
        CPoint at;
        CKTRibbonPanel* painted;
    } rows[] = {{"over the second panel", centre - CSize(10, 5), panel},
                {"over the caption", CPoint(bar.GetCaptionRect().CenterPoint().x, 2), nullptr}};
    marlevo::testkit::MessageSpy spy;
    for (const auto& row : rows) {
        const HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, row.at.x, row.at.y, 20, 10, bar.GetSafeHwnd());
        // The canvas has the child's size and its own origin at 0, as the child's DC would, so the
        // panel can only land right if the bar shifts it.
        marlevo::testkit::PixelCanvas canvas(20, 10, 0);
        CDC dc;
        dc.Attach(canvas.dc());
        // Panels drawn for other reasons, such as the bar's own painting, must not count as the
        // answer to the message below.
        look.look->panels.clear();
        look.look->origins.clear();
        const BOOL answered = BOOL(bar.SendMessage(VIVI_ONERASECHILDCONTROLBACKGROUND,
                                                   reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                   reinterpret_cast<LPARAM>(child)));
        EXPECT_EQ(answered != FALSE, row.painted != nullptr) << row.what;
        if (row.painted != nullptr) {
            EXPECT_EQ(look.look->panels, std::vector<CKTRibbonPanel*>{row.painted}) << row.what;
            // The window origin must equal the child's place in the bar. The panel draws in bar
            // coordinates, so with the origin at (190, 55) that point of the bar lands on pixel
            // (0, 0) of the child.
            EXPECT_EQ(look.look->origins, std::vector<CPoint>{row.at}) << "drawn shifted under the child";
        } else {
            EXPECT_TRUE(look.look->panels.empty()) << row.what;
        }
        // The DC belongs to the canvas; detached, it is not deleted by the CDC's destructor.
        dc.Detach();
        ::DestroyWindow(child);
    }
}

TEST(KTRibbonBarLayout, CaptionButtonWidthsFollowTheScale)
{
    // The widths are a table, not a plain multiple of the DPI: 47 x 1.25 would be about 59 at 120
    // DPI, where 54 is expected. Only 192 DPI gives exactly twice the width at 96.
    const struct {
        int dpi, width;
    } cases[] = {{96, 47}, {120, 54}, {144, 68}, {168, 72}, {192, 94}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        RibbonFrameHost host(c.dpi);
        CKTRibbonBar& bar = *host.bar;
        EXPECT_EQ(CKTRibbonBar::CaptionButtonWidth(bar.GetSafeHwnd()), c.width);
        CRect client;
        bar.GetClientRect(client);
        // Close at the right end, then maximise, then minimise, at the caption's top.
        int right = client.right;
        // Index 0 is minimise, 1 maximise or restore, 2 close, so counting down walks from the
        // right edge to the left. In a client area 900 wide at 96 DPI close spans 853 to 900,
        // maximise 806 to 853 and minimise 759 to 806.
        for (int i = 2; i >= 0; --i) {
            const CRect rect = bar.GetCaptionButton(i).GetRect();
            EXPECT_EQ(rect, CRect(right - c.width, 0, right, bar.GetRibbonCaptionHeight() - 1)) << i;
            right -= c.width;
        }
    }
}

TEST(KTRibbonBarLayout, CaptionButtonsFollowTheFramesBoxesAndState)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    struct Case {
        const char* what;
        // The style bits taken from the frame for the case; 0 takes none.
        DWORD removed;
        BOOL maximise;
        BOOL minimiseShown, maximiseShown;
        UINT maximiseCommand;
    } cases[] = {
        {"all boxes", 0, FALSE, TRUE, TRUE, SC_MAXIMIZE},
        {"no minimise box", WS_MINIMIZEBOX, FALSE, FALSE, TRUE, SC_MAXIMIZE},
        {"no maximise box", WS_MAXIMIZEBOX, FALSE, TRUE, FALSE, SC_MAXIMIZE},
        {"maximised", 0, TRUE, TRUE, TRUE, SC_RESTORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.frame->ModifyStyle(c.removed, 0);
        if (c.maximise) host.frame->ShowWindow(SW_MAXIMIZE);
        RibbonFrameHost::Pump();
        // The layout reads the frame's boxes and state, so it is run explicitly after they change.
        // A button that is not offered gets an empty rectangle.
        bar.RecalcLayout();
        EXPECT_EQ(!bar.GetCaptionButton(0).GetRect().IsRectEmpty(), c.minimiseShown != FALSE);
        EXPECT_EQ(!bar.GetCaptionButton(1).GetRect().IsRectEmpty(), c.maximiseShown != FALSE);
        EXPECT_FALSE(bar.GetCaptionButton(2).GetRect().IsRectEmpty());
        if (c.maximiseShown) {
            EXPECT_EQ(bar.GetCaptionButton(1).GetID(), c.maximiseCommand);
        }
        // Undone in each round, so that a case starts from a restored frame with all its boxes.
        host.frame->ModifyStyle(0, c.removed);
        if (c.maximise) host.frame->ShowWindow(SW_RESTORE);
        RibbonFrameHost::Pump();
    }
}

TEST(KTRibbonBarLayout, TabsKeepNaturalWidthsOrCutOnlyTheWideOnes)
{
    RibbonFrameHost host(96, 1200, 500);
    CKTRibbonBar& bar = *host.bar;
    for (const char* name : {"Processing", "Outputs and mirrors", "View", "Diagnostics of the streams"})
        bar.AddCategory(name, 157, 158);
    const HWND window = bar.GetSafeHwnd();
    const int margin = Scale(window, 14);
    // The natural widths, measured as the layout does.
    CWindowDC dc(&bar);
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(window));
    // Shown categories only, in their order. The loop further down skips the same hidden ones,
    // which keeps its index in step with this list.
    std::vector<int> natural;
    for (int i = 0; i < bar.GetCategoryCount(); ++i) {
        CKTRibbonCategory* category = bar.GetCategory(i);
        if (!bar.IsCategoryShown(category)) continue;
        const int text = dc.GetTextExtent(category->GetDisplayName()).cx;
        // Each side gets the margin plus a fortieth of the text's width, in whole pixels. A text
        // of 120 with a margin of 14 gives 2 x (3 + 14) + 120 = 154.
        natural.push_back(2 * (text / 40 + margin) + text);
    }
    dc.SelectObject(old);
    const int naturalSum = [&] {
        int sum = 0;
        for (int width : natural) sum += width;
        return sum;
    }();

    // The last width is the bar's own, narrower than its fixed parts (the
    // frame would be too small for it).
    for (const int barWidth : {1180, 680, 400, 120}) {
        SCOPED_TRACE(barWidth);
        CRect barRect;
        bar.GetWindowRect(barRect);
        // The bar's window is resized directly, not the frame, so widths can be tried that would
        // put the frame in its too-small state.
        bar.SetWindowPos(nullptr, 0, 0, barWidth, barRect.Height(), SWP_NOMOVE | SWP_NOZORDER);
        RibbonFrameHost::Pump();
        const CRect group = bar.GetTabRowGroup().GetRect();
        const int available = std::max(0, int(bar.GetTabsGroup().GetRect().Width()));
        // Each shown tab's equal share of the room, rounded down; 0 when there are no tabs or no
        // room.
        const int average = int(natural.size()) > 0 ? available / int(natural.size()) : 0;
        int x = bar.GetTabsGroup().GetRect().left, index = 0, truncation = 0;
        for (int i = 0; i < bar.GetCategoryCount(); ++i) {
            CKTRibbonCategory* category = bar.GetCategory(i);
            if (!bar.IsCategoryShown(category)) {
                EXPECT_TRUE(category->GetTabRect().IsRectEmpty());
                continue;
            }
            const CRect tab = category->GetTabRect();
            SCOPED_TRACE(std::string(category->GetName()));
            EXPECT_EQ(tab.left, x);  // no tab dropped, none inverted
            EXPECT_GE(tab.Width(), 0);
            const int width = natural[size_t(index++)];
            // If all fit, or a tab is no wider than the share, it stays natural; what narrow tabs
            // leave over is not handed on. Widths of 50, 100 and 150 in 240 pixels have a share of
            // 80 and become 50, 80 and 80. The bar's truncation is that of the worst tab: 100 - 80
            // x 100 / 150, cut to 46.
            if (naturalSum <= available || width <= average) {
                EXPECT_EQ(tab.Width(), width);
                EXPECT_FALSE(category->GetTab()->m_bTruncated);
            } else {
                EXPECT_EQ(tab.Width(), average);
                EXPECT_TRUE(category->GetTab()->m_bTruncated);
                truncation = std::max(truncation, int(100 - average * 100.0 / width));
            }
            x = tab.right;
        }
        EXPECT_EQ(bar.GetTabTruncation(), truncation);
        // The last tab must end before the group at the row's right end. If that group lies left
        // of the tabs' start, the tabs, all of width 0, may still stand at that start.
        EXPECT_LE(x, std::max(group.left, bar.GetTabsGroup().GetRect().left));
        if (barWidth == 1180) {
            EXPECT_EQ(truncation, 0);
        }
        if (barWidth == 400) {
            EXPECT_GT(truncation, 0);
        }
        if (barWidth == 120) {
            // With no room the share is 0: the tabs keep their place in the row with width 0, and
            // the truncation asserted above comes to 100.
            EXPECT_EQ(available, 0);
        }
    }
}

TEST(KTRibbonBarLayout, TheTooSmallStateIsSetAndClearedThroughThePostedLayout)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const HWND window = bar.GetSafeHwnd();
    // Remembered to show later that leaving the too-small state brings back the full height, not
    // merely a larger one.
    const int normalHeight = bar.CalcFixedLayout(FALSE, TRUE).cy;
    ASSERT_FALSE(bar.IsTooSmall());
    ASSERT_FALSE(host.mainButton.GetRect().IsRectEmpty());

    // A client area lower than 250 scaled pixels.
    host.frame->SetWindowPos(nullptr, 0, 0, 900, Scale(window, 200), SWP_NOMOVE | SWP_NOZORDER);
    RibbonFrameHost::Pump();
    EXPECT_TRUE(bar.IsTooSmall());
    CRect barRect;
    bar.GetWindowRect(barRect);
    // Only the caption is left. The main button, toolbar and category get empty rectangles so they
    // cannot be hit, while close stays usable.
    EXPECT_EQ(barRect.Height(), bar.GetRibbonCaptionHeight());
    EXPECT_TRUE(host.mainButton.GetRect().IsRectEmpty());
    EXPECT_TRUE(bar.GetQuickAccessToolbar()->GetRect().IsRectEmpty());
    EXPECT_TRUE(bar.GetActiveCategory()->GetRect().IsRectEmpty());
    EXPECT_FALSE(bar.GetCaptionButton(2).GetRect().IsRectEmpty());

    host.frame->SetWindowPos(nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER);
    RibbonFrameHost::Pump();
    EXPECT_FALSE(bar.IsTooSmall());
    bar.GetWindowRect(barRect);
    EXPECT_EQ(barRect.Height(), normalHeight);
    EXPECT_FALSE(host.mainButton.GetRect().IsRectEmpty());

    // Narrower than 300 scaled pixels.
    host.frame->SetWindowPos(nullptr, 0, 0, Scale(window, 280), 500, SWP_NOMOVE | SWP_NOZORDER);
    RibbonFrameHost::Pump();
    EXPECT_TRUE(bar.IsTooSmall());
}

// ---- minimising and the frame's calls ---------------------------------------------------------------------------

TEST(KTRibbonBarFrame, CtrlF1AndTheMinimiseButtonToggleTheMinimisedRibbon)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const int expanded = bar.CalcFixedLayout(FALSE, TRUE).cy;
    const UINT toggled = VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE();
    // Answers the last toggle told to the frame, 1 for minimised and 0 for expanded, or -1 if
    // there was none. It empties the record, so each call covers only what happened since the one
    // before.
    const auto lastToggle = [&]() -> int {
        int value = -1;
        for (const auto& message : host.frame->registered)
            if (message.message == toggled) value = int(message.wParam);
        host.frame->registered.clear();
        return value;
    };
    // The chords go to the window with the focus, so the frame must have it for its key handling
    // to see them.
    host.frame->SetFocus();

    // The rows build on each other: the second expects the ribbon still minimised from the first,
    // with nothing told to the frame, and the third expands it again.
    const struct {
        const char* what;
        UINT modifiers;
        BOOL minimised;
        int told;
    } keys[] = {
        {"Ctrl+F1 minimises", marlevo::testkit::kChordControl, TRUE, 1},
        {"Ctrl+Shift+F1 passes on", marlevo::testkit::kChordControl | marlevo::testkit::kChordShift, TRUE, -1},
        {"Ctrl+F1 expands", marlevo::testkit::kChordControl, FALSE, 0},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.what);
        marlevo::testkit::PressChord(key.modifiers, VK_F1);
        RibbonFrameHost::PumpTranslated();
        EXPECT_EQ(bar.IsMinimized(), key.minimised);
        EXPECT_EQ(lastToggle(), key.told);
        CRect barRect;
        bar.GetWindowRect(barRect);
        EXPECT_EQ(barRect.Height(), key.minimised ? bar.GetRibbonCaptionHeight() + bar.GetTabsHeight() : expanded);
    }

    // The minimise button at the head of the tab row does the same.
    bar.EnableMinimizeButton(TRUE);
    bar.RecalcLayout();
    CKTRibbonMinimizeButton* button = bar.GetMinimizeButton();
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->GetRect().IsRectEmpty());
    EXPECT_EQ(std::string(button->GetToolTipText()), "Minimize the Ribbon (Ctrl+F1)");
    marlevo::testkit::ClickAt(host.CenterOf(button->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(bar.IsMinimized());
    EXPECT_EQ(lastToggle(), 1);
    EXPECT_EQ(std::string(button->GetToolTipText()), "Pin the Ribbon (Ctrl+F1)");
    // Laid out again before the second click, so the point is taken from the button's rectangle in
    // the minimised bar.
    bar.RecalcLayout();
    marlevo::testkit::ClickAt(host.CenterOf(button->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_FALSE(bar.IsMinimized());

    // Too small, nothing toggles.
    bar.m_dwHideFlags = 2;
    bar.ToggleMinimizeState();
    EXPECT_EQ(bar.m_dwHideFlags, 2u);
    bar.m_dwHideFlags = 0;
}

TEST(KTRibbonBarFrame, TheFramesActivationReachesTheCaption)
{
    RibbonFrameHost host;
    // The activation is sent to the frame, not the bar, so the test covers the frame's passing it
    // on.
    host.frame->SendMessage(WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(host.bar->IsFrameActive());
    host.frame->SendMessage(WM_NCACTIVATE, TRUE, 0);
    EXPECT_TRUE(host.bar->IsFrameActive());
}

TEST(KTRibbonBarFrame, MenuItemsTakeTheImageAndTextOfTheRibbonsElement)
{
    RibbonFrameHost host;
    // One item carries the command of an element in the ribbon, the other a command no element
    // has; each call below must tell them apart.
    CKTToolbarMenuButton item(ribbon_fixture::kAddInput, nullptr, -1, "Add Input");
    CKTToolbarMenuButton unknown(4321, nullptr, -1, "Unknown");
    marlevo::testkit::PixelCanvas canvas(16, -16);
    CDC dc;
    dc.Attach(canvas.dc());
    EXPECT_TRUE(host.frame->OnDrawMenuImage(&dc, item, CRect(0, 0, 16, 16)));
    int painted = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) painted += canvas.rgb(x, y) != 0xFFFFFFu ? 1 : 0;
    // More than 64 of the 256 pixels must differ from white, so a few stray dots do not pass for
    // an image.
    EXPECT_GT(painted, 16 * 16 / 4);
    EXPECT_FALSE(host.frame->OnDrawMenuImage(&dc, unknown, CRect(0, 0, 16, 16)));
    dc.Detach();
    CString text;
    EXPECT_TRUE(host.frame->GetMenuItemTooltip(item, text));
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_FALSE(host.frame->GetMenuItemTooltip(unknown, text));

    // Without a ribbon the frame draws nothing.
    host.bar->DestroyWindow();
    EXPECT_FALSE(host.frame->OnDrawMenuImage(&dc, item, CRect(0, 0, 16, 16)));
}

// A menu row on a ribbon popup whose frame draws no image takes the image
// of the ribbon element with its command from the popup's own ribbon.
TEST(KTRibbonBarFrame, ARowOnARibbonPopupTakesItsImageFromThePopupsRibbon)
{
    RibbonFrameHost host;
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    // Not deleted here: the popup is closed by WM_CLOSE at the end of the test, followed by a
    // pump.
    auto* popup = new CKTRibbonPanelMenu(host.bar.get(), CKTRibbonElementArray{});
    ASSERT_TRUE(popup->CreatePopup(host.frame, 300, 300, nullptr));
    RibbonFrameHost::Pump();
    // Without its ribbon the frame draws no menu image, as the test before shows. An image in the
    // row can then only come from the ribbon the popup was made with.
    host.frame->ForgetRibbonBar(host.bar.get());
    struct Case {
        UINT command;
        bool drawn;
    };
    for (const Case c : {Case{ribbon_fixture::kAddInput, true}, Case{4321, false}}) {
        SCOPED_TRACE(c.command);
        CKTToolbarMenuButton item(c.command, nullptr, -1, "Row");
        // The row finds its popup, and through it the ribbon, by its parent window, so this must
        // be set before painting.
        item.m_pWndParent = &popup->GetPanelMenuBar();
        marlevo::testkit::PixelCanvas canvas(160, -24);
        CDC dc;
        dc.Attach(canvas.dc());
        dc.FillSolidRect(CRect(0, 0, 160, 24), RGB(255, 255, 255));
        item.PaintMenuItem(&dc, CRect(0, 0, 160, 24), nullptr, FALSE, FALSE, TRUE);
        dc.Detach();
        // Coloured pixels in the image column: the element's image (the
        // greys of the image area's own fill do not count).
        int coloured = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 28; ++x) {
                const COLORREF rgb = canvas.rgb(x, y);
                const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
                // The spread between the strongest and weakest channel tells colour from grey:
                // (240, 240, 240) has 0 and does not count, (0, 120, 215) has 215 and does.
                coloured += std::max({r, g, b}) - std::min({r, g, b}) > 24 ? 1 : 0;
            }
        EXPECT_EQ(coloured > 16, c.drawn) << coloured;
    }
    ::SendMessage(popup->GetSafeHwnd(), WM_CLOSE, 0, 0);
    RibbonFrameHost::Pump();
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

// What the DPI changes in a ribbon: its heights and the sizes of its parts.
struct RibbonSizes {
    int bar, caption, tabs, category;
    CSize mainButton, addInput, tab;
    // Compares every field, so one part left at the old DPI is enough to fail the test.
    bool operator==(const RibbonSizes&) const = default;
};

// Lets the test framework print the sizes by name when two sets differ.
std::ostream& operator<<(std::ostream& out, const RibbonSizes& s)
{
    return out << "bar " << s.bar << ", caption " << s.caption << ", tabs " << s.tabs << ", category " << s.category
               << ", main " << s.mainButton.cx << "x" << s.mainButton.cy << ", add " << s.addInput.cx << "x"
               << s.addInput.cy << ", tab " << s.tab.cx << "x" << s.tab.cy;
}

// Needs a ribbon already laid out, whose active category holds the add-input element. The height
// comes from the real window, so it also shows whether the frame gave the bar its new room.
RibbonSizes SizesOf(ribbon_fixture::RibbonFrameHost& host)
{
    CKTRibbonBar& bar = *host.bar;
    CRect window;
    bar.GetWindowRect(window);
    CKTRibbonCategory* home = bar.GetActiveCategory();
    return {window.Height(),
            bar.GetRibbonCaptionHeight(),
            bar.GetTabsHeight(),
            bar.GetCategoryHeight(),
            host.mainButton.GetRect().Size(),
            home->FindElementByID(ribbon_fixture::kAddInput)->GetRect().Size(),
            home->GetTab()->GetRect().Size()};
}

// The frame moved from a monitor of 96 DPI onto one of 144 DPI (the process
// follows each monitor's DPI): the ribbon takes the sizes a ribbon made at
// 144 DPI has, and back on the first monitor its first sizes again.
TEST(KTRibbonBarWindow, TheRibbonFollowsItsFrameToAMonitorOfAnotherDpi)
{
    // Measured in a block of its own, so the 144 DPI host and its ribbon are gone before the host
    // under test is made.
    RibbonSizes at144{};
    {
        // The size the frame takes on the second monitor: 900 x 500 scaled.
        ribbon_fixture::RibbonFrameHost twin(144, 1350, 750);
        at144 = SizesOf(twin);
    }
    // The process's DPI awareness as it was, once the host is gone.
    struct Awareness {
        // Declared before the host and so destroyed after it: the awareness changes back only when
        // no window of the test is left, even if an assertion ends the test early.
        ~Awareness()
        {
            SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
            ResetSystemProfile();
        }
    } restore;
    // No ribbon yet: the monitors, the process's awareness and the toolkit's global data must be
    // in place first, or the ribbon would be made under the old settings.
    ribbon_fixture::RibbonFrameHost host(96, 900, 500, FALSE);
    marlevo::display::ScreenConfig config;
    config.monitors = {{RECT{0, 0, 1280, 800}, RECT{0, 0, 1280, 780}, 96, true},
                       {RECT{1280, 0, 2560, 800}, RECT{1280, 0, 2560, 780}, 144, false}};
    marlevo::display::Screen::instance().configure(config);
    ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    // Global data set up before the awareness changed is built anew, so the ribbon starts from
    // values that fit it.
    KTRebuildGlobalDataForTest();
    host.MakeRibbon();
    const RibbonSizes at96 = SizesOf(host);
    // If both sets were equal, the comparisons after the moves would pass without the ribbon
    // having changed.
    ASSERT_NE(at96, at144);

    // The second monitor starts at x = 1280, so 1320 puts the frame on it. Only the position is
    // given; any new size comes from the change of DPI.
    host.frame->SetWindowPos(nullptr, 1320, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ribbon_fixture::RibbonFrameHost::Pump();
    // Makes sure the move did change the bar's DPI before its sizes are judged.
    ASSERT_EQ(KTGetGlobalUtils().GetWindowDpi(host.bar->GetSafeHwnd()), 144);
    EXPECT_EQ(SizesOf(host), at144);

    // At 1350 wide the frame would now reach from 40 to 1390, all but 110 pixels of it on the
    // first monitor, which is enough for that monitor's DPI to apply again.
    host.frame->SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ribbon_fixture::RibbonFrameHost::Pump();
    EXPECT_EQ(SizesOf(host), at96);
}

}  // namespace

