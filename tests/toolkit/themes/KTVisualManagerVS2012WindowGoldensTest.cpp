// Real windows in the 2012 studio look's three styles against their
// goldens, one sheet per window with a row for each of Light, Dark and Blue:
// the tab control with a selected and a hot tab; a caption bar plain and
// as a message bar with its button; an Outlook bar with its page buttons;
// the explorer toolbar with its classic strips, recoloured for the accent,
// and an address edit. Each window is printed as it paints itself;
// tolerance 2 per channel (smoothed text edges), each golden looked at when
// accepted.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Studio2012LookTest.h"
#include "WindowGoldenSupport.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/controls/shell/KTExplorerToolBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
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

class Studio2012WindowGoldensTest : public themetest::Studio2012LookTest, public windowgoldens::WindowKeeper {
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
        DestroyAll();
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
        marlevo::testkit::PumpAppUntilIdle();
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
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, windowgoldens::WindowGoldenPath(golden), kTolerance, golden));
    }

    DialogHost host;
};

}  // namespace

// As tabs and as flat buttons, "Outputs" selected and the mouse over "Services".
TEST_F(Studio2012WindowGoldensTest, TabControl)
{
    MatchSheet("vs2012_window_tab_control", 300, 130, [&](PixelCanvas& sheet, int y) {
        const DWORD styles[] = {WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | TCS_BUTTONS | TCS_FLATBUTTONS};
        int top = 0;
        for (const DWORD style : styles) {
            CKTTabCtrl& tabs = MakeTabControl(host, style, CRect(0, top, 300, top + 60), 200 + top);
            windowgoldens::PrintWindowInto(sheet, tabs, CPoint(0, y + top));
            top += 65;
        }
    });
}

// Plain, and as a message bar with its "Restart" button.
TEST_F(Studio2012WindowGoldensTest, CaptionBar)
{
    MatchSheet("vs2012_window_caption_bar", 360, 100, [&](PixelCanvas& sheet, int y) {
        CKTFrameWnd& frame = MakeFrame();
        int top = 0;
        for (const BOOL message : {FALSE, TRUE}) {
            CKTCaptionBar& bar = MakeCaptionBar(frame, 0xE901 + top, message, 360);
            windowgoldens::PaintCaptionBarInto(sheet, bar, 360, y + top);
            top += bar.CalcFixedLayout(TRUE, TRUE).cy + 6;
        }
    });
}

// Three pages, the first open.
TEST_F(Studio2012WindowGoldensTest, OutlookBar)
{
    MatchSheet("vs2012_window_outlook_bar", 200, 240, [&](PixelCanvas& sheet, int y) {
        CKTFrameWnd& frame = MakeFrame();
        CKTOutlookBar& bar = MakeOutlookBar(frame, CSize(200, 240));
        windowgoldens::PrintWindowInto(sheet, bar, CPoint(0, y));
    });
}

// Back, forward (disabled), its history, up (hot) and refresh from the
// look's strips, then an address edit.
TEST_F(Studio2012WindowGoldensTest, ExplorerToolBar)
{
    constexpr UINT kBack = 501, kForward = 502, kHistory = 503, kHistoryItem = 504, kUp = 505, kRefresh = 506,
                   kAddress = 509;
    MatchSheet("vs2012_window_explorer_toolbar", 480, 44, [&](PixelCanvas& sheet, int y) {
        auto& address = Keep(std::make_unique<CKTEdit>());
        ASSERT_TRUE(address.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "/srv/streams/logos", WS_CHILD | ES_AUTOHSCROLL,
                                     CRect(0, 0, 10, 10), &host, kAddress));
        address.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(host.GetSafeHwnd()).GetSafeHandle()));
        address.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        auto& bar = Keep(std::make_unique<CKTExplorerToolBar>());
        ASSERT_TRUE(bar.CreateToolBar(&host, WS_CHILD | WS_VISIBLE | CBRS_TOP, 900));
        bar.SetWindowPos(nullptr, 0, 0, 480, 36, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.SetCommandIds(kBack, kForward, kHistory, kHistoryItem, 15, kUp, FALSE, 0, kRefresh);
        bar.SetAddressControl(kAddress, &address, TRUE, 100);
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
