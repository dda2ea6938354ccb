// Real windows in the 2012 studio look's three styles against their
// goldens, one sheet per window with a row for each of Light, Dark and Blue:
// the tab control with a selected and a hot tab; an edit's balloon under
// it; a caption bar plain and as a message bar with its button; an Outlook
// bar with its page buttons; the explorer toolbar with its classic strips,
// recoloured for the accent, and a breadcrumb address. Each window is
// printed as it paints itself (the balloon, a popup with its shadow, is
// taken from the screen); tolerance 2 per channel (smoothed text edges),
// each golden looked at when accepted.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Studio2012LookTest.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/controls/KTBreadcrumbDefs.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/controls/shell/KTExplorerToolBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/panes/KTCaptionBar.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace studio2012windowgoldens {
namespace {

using marlevo::testkit::PixelCanvas;
using Look = CKTVisualManagerVS2012;

constexpr int kTolerance = 2;
constexpr uint32_t kPaper = 0xFFFFFFFFu;

struct StyleRow {
    Look::VS2012Style style;
    const char* name;
};
constexpr StyleRow kStyles[] = {{Look::VS2012_Light, "light"}, {Look::VS2012_Dark, "dark"}, {Look::VS2012_Blue, "blue"}};

std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
}

// The window as it paints itself, copied into the sheet at the point.
void PrintWindowInto(PixelCanvas& sheet, CWnd& window, CPoint at)
{
    marlevo::testkit::PumpAppUntilIdle();
    CRect rect;
    window.GetWindowRect(rect);
    PixelCanvas picture(rect.Width(), -rect.Height());
    ::PrintWindow(window.GetSafeHwnd(), picture.dc(), PW_RENDERFULLCONTENT);
    ::BitBlt(sheet.dc(), at.x, at.y, rect.Width(), rect.Height(), picture.dc(), 0, 0, SRCCOPY);
}

// What the screen shows of the rectangle, into the sheet at the point.
void CopyScreenInto(PixelCanvas& sheet, const CRect& area, CPoint at)
{
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(sheet.dc(), at.x, at.y, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
}

// A dialog-like host: its background is the look's dialog background.
class DialogHost : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_ERASEBKGND) return CWnd::WindowProc(message, wParam, lParam);
        CRect rect;
        GetClientRect(rect);
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CKTVisualManager::Current()->FillDialogBackground(dc, this, rect);
        return TRUE;
    }
};

class Studio2012WindowGoldensTest : public themetest::Studio2012LookTest {
protected:
    void SetUp() override
    {
        Studio2012LookTest::SetUp();
        themetest::RestoreSystem();  // the system's own colours, as the program sees them
    }
    void TearDown() override
    {
        Close();
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        Studio2012LookTest::TearDown();
    }
    // The look current in the style, with a host window in its dialog background.
    void Use(Look::VS2012Style style)
    {
        Close();
        Choose(style);
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "host",
                                  WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 520, 360), nullptr, 0));
    }
    void Close()
    {
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if ((*it)->GetSafeHwnd() != nullptr) (*it)->DestroyWindow();
        }
        windows.clear();
        for (HWND frame : frames) {
            if (::IsWindow(frame)) ::DestroyWindow(frame);
        }
        frames.clear();
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
        marlevo::testkit::PumpAppUntilIdle();
    }
    template <class Window>
    Window& Keep(std::unique_ptr<Window> window)
    {
        Window& kept = *window;
        windows.push_back(std::move(window));
        return kept;
    }
    // A toolkit frame with a dock manager, for the panes (deleted with its window).
    CKTFrameWnd& MakeFrame()
    {
        auto* frame = new CKTFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "Panes", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400)));
        EXPECT_TRUE(frame->DockManager().Create(frame));
        frames.push_back(frame->GetSafeHwnd());
        return *frame;
    }
    // One row per style, `height` apart, each drawn by `row` into the sheet.
    void MatchSheet(const char* golden, int width, int height, const std::function<void(PixelCanvas&, int)>& row)
    {
        PixelCanvas sheet(width, -height * int(std::size(kStyles)), kPaper);
        int y = 0;
        for (const StyleRow& s : kStyles) {
            SCOPED_TRACE(s.name);
            Use(s.style);
            row(sheet, y);
            Close();
            y += height;
        }
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, GoldenPath(golden), kTolerance, golden));
    }

    DialogHost host;
    std::vector<HWND> frames;
    std::vector<std::unique_ptr<CWnd>> windows;
};

}  // namespace

// As tabs and as flat buttons, "Outputs" selected and the mouse over "Services".
TEST_F(Studio2012WindowGoldensTest, TabControl)
{
    MatchSheet("vs2012_window_tab_control", 300, 130, [&](PixelCanvas& sheet, int y) {
        const DWORD styles[] = {WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | TCS_BUTTONS | TCS_FLATBUTTONS};
        int top = 0;
        for (const DWORD style : styles) {
            auto& tabs = Keep(std::make_unique<CKTTabCtrl>());
            tabs.m_bVisualManagerStyle = TRUE;
            ASSERT_TRUE(tabs.Create(style, CRect(0, top, 300, top + 60), &host, 200 + top));
            tabs.SetFont(&globalData.fontRegular);
            tabs.SetExtendedStyle(TCS_EX_FLATSEPARATORS);
            int index = 0;
            for (const char* label : {"Inputs", "Outputs", "Services", "Log"}) tabs.InsertItem(index++, label);
            tabs.SetCurSel(1);
            CRect hot;
            tabs.GetItemRect(2, hot);
            tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(hot.CenterPoint().x, hot.CenterPoint().y));
            EXPECT_EQ(tabs.GetHotTab(), 2);
            PrintWindowInto(sheet, tabs, CPoint(0, y + top));
            top += 65;
        }
    });
}

// The balloon an edit shows for a file name it refuses, under the edit.
TEST_F(Studio2012WindowGoldensTest, EditBalloon)
{
    MatchSheet("vs2012_window_edit_balloon", 340, 150, [&](PixelCanvas& sheet, int y) {
        ::SetCursorPos(790, 590);
        auto& edit = Keep(std::make_unique<CKTEdit>());
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                  CRect(20, 20, 220, 44), &host, 300));
        edit.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(host.GetSafeHwnd()).GetSafeHandle()));
        edit.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        edit.SetFocus();
        edit.SetWindowText("report?.ts");
        edit.SetSel(10, 10);
        marlevo::testkit::PumpAppUntilIdle();
        ASSERT_TRUE(edit.ShowBalloonTip(u"Incorrect filename.", u"report?.ts", TTI_ERROR));
        marlevo::testkit::PumpAppUntilIdle();
        ASSERT_NE(edit.GetBalloonWindow(), nullptr);
        ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        marlevo::testkit::PumpAppUntilIdle();
        CopyScreenInto(sheet, CRect(0, 0, 340, 150), CPoint(0, y));
    });
}

// Plain, and as a message bar with its "Restart" button.
TEST_F(Studio2012WindowGoldensTest, CaptionBar)
{
    MatchSheet("vs2012_window_caption_bar", 360, 100, [&](PixelCanvas& sheet, int y) {
        CKTFrameWnd& frame = MakeFrame();
        int top = 0;
        for (const BOOL message : {FALSE, TRUE}) {
            auto& bar = Keep(std::make_unique<CKTCaptionBar>());
            ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, &frame, 0xE901 + top, -1, message));
            bar.SetText("Input stopped: see the log");
            bar.SetButton("Restart", 4001, CKTCaptionBar::ALIGN_RIGHT, FALSE);
            const CSize size = bar.CalcFixedLayout(TRUE, TRUE);
            bar.SetWindowPos(nullptr, 0, 0, 360, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            marlevo::testkit::PumpAppUntilIdle();
            // The bar paints its face itself (its message frame included).
            PixelCanvas picture(360, -bar.GetBarHeight(), kPaper);
            CDC dc;
            dc.Attach(picture.dc());
            bar.DoPaint(&dc);
            dc.Detach();
            ::BitBlt(sheet.dc(), 0, y + top, 360, bar.GetBarHeight(), picture.dc(), 0, 0, SRCCOPY);
            top += size.cy + 6;
        }
    });
}

// Three pages, the first open.
TEST_F(Studio2012WindowGoldensTest, OutlookBar)
{
    MatchSheet("vs2012_window_outlook_bar", 200, 240, [&](PixelCanvas& sheet, int y) {
        CKTFrameWnd& frame = MakeFrame();
        auto& bar = Keep(std::make_unique<CKTOutlookBar>());
        ASSERT_TRUE(bar.Create("Shortcuts", &frame, CRect(0, 0, 200, 240), 0xE800, WS_CHILD | WS_VISIBLE, 0));
        for (UINT n = 0; n < 3; ++n)
            ASSERT_NE(bar.CreateCustomPage(("Page " + std::to_string(n + 1)).c_str(), 501 + n), nullptr);
        bar.SetWindowPos(nullptr, 0, 0, 200, 240, SWP_NOZORDER | SWP_NOACTIVATE);
        PrintWindowInto(sheet, bar, CPoint(0, y));
    });
}

// Back, forward (disabled), its history, up (hot) and refresh from the
// look's strips, then a breadcrumb address.
TEST_F(Studio2012WindowGoldensTest, ExplorerToolBar)
{
    constexpr UINT kBack = 501, kForward = 502, kHistory = 503, kHistoryItem = 504, kUp = 505, kRefresh = 506,
                   kAddress = 509;
    MatchSheet("vs2012_window_explorer_toolbar", 480, 44, [&](PixelCanvas& sheet, int y) {
        auto& crumb = Keep(std::make_unique<CKTBreadcrumb>());
        ASSERT_TRUE(crumb.Create(CRect(0, 0, 10, 10), &host, kAddress));
        HBREADCRUMBITEM item = crumb.GetRootItem();
        for (const char* text : {"Desktop", "streams", "logos"}) {
            BREADCRUMBITEMINFO info{};
            info.mask = BCCIF_TEXT | BCCIF_PARENT;
            info.hParent = item;
            info.pszText = const_cast<char*>(text);
            item = reinterpret_cast<HBREADCRUMBITEM>(crumb.SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)));
        }
        crumb.SelectItem(item);
        auto& bar = Keep(std::make_unique<CKTExplorerToolBar>());
        ASSERT_TRUE(bar.CreateToolBar(&host, WS_CHILD | WS_VISIBLE | CBRS_TOP, 900));
        bar.SetWindowPos(nullptr, 0, 0, 480, 36, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.SetCommandIds(kBack, kForward, kHistory, kHistoryItem, 15, kUp, FALSE, 0, kRefresh);
        bar.SetAddressControl(kAddress, &crumb, TRUE, 100);
        bar.CalcFixedLayout(FALSE, TRUE);
        bar.RecalcLayout();
        const int forward = bar.CommandToIndex(kForward);
        bar.SetButtonStyle(forward, bar.GetButtonStyle(forward) | CKTToolbarButton::kDisabled);
        bar.m_iHighlighted = bar.CommandToIndex(kUp);
        marlevo::testkit::PumpAppUntilIdle();
        host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PixelCanvas picture(480, -44);
        ::PrintWindow(host.GetSafeHwnd(), picture.dc(), PW_CLIENTONLY | PW_RENDERFULLCONTENT);
        ::BitBlt(sheet.dc(), 0, y, 480, 44, picture.dc(), 0, 0, SRCCOPY);
    });
}

}  // namespace studio2012windowgoldens
