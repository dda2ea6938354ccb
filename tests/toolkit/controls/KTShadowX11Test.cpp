// Shaped and inactive shadows on a private X display: the popup window's
// beak shadow and the inactive shadow of a drop-down list moved to fit the
// screen show on the X server exactly as the headless desktop composes them
// (a layered window without a compositor shows the composition below it),
// and their pictures are kept beside the tests.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <afx.h>

#include <memory>
#include <string>

#include "ControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTShadowWnd.h"

namespace {

using marlevo::testkit::PixelCanvas;

constexpr int kShadowX11Tolerance = 0;  // the X server holds the very pixels the desktop composed

// A list whose popup casts its shadow through a shadow window.
class XLayeredShadowList : public CKTDropDownList {
public:
    using CKTDropDownList::CKTDropDownList;
    BOOL HasLayeredShadow() const override { return TRUE; }
};

std::unique_ptr<PixelCanvas> CanvasOf(const marlevo::gdi::Surface& surface)
{
    auto canvas = std::make_unique<PixelCanvas>(surface.width(), -surface.height());
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            canvas->bits()[y * surface.width() + x] = surface.row32(y)[x] | 0xFF000000u;
    return canvas;
}

std::unique_ptr<PixelCanvas> DesktopArea(const CRect& area)
{
    auto canvas = std::make_unique<PixelCanvas>(area.Width(), -area.Height());
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas->dc(), 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    return canvas;
}

// Waits (10 s at most) until the window and its shadow have X windows and
// everything composed is on the server.
bool ShownOnX(HWND window, HWND shadow)
{
    const bool mapped = marlevo::testing::PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        return marlevo::x11::X11WindowOf(window) != 0 && marlevo::x11::X11WindowOf(shadow) != 0;
    });
    marlevo::testkit::PumpAppUntilIdle();
    return mapped && marlevo::x11::FlushX11Display(10000);
}

// The area on the server against the desktop's, and against its golden.
void ExpectSameOnX(const marlevo::testing::XvfbServer& server, const CRect& area, const std::string& golden)
{
    const std::shared_ptr<marlevo::gdi::Surface> root = server.RootArea(area);
    ASSERT_NE(root, nullptr);
    const auto onX = CanvasOf(*root);
    const auto onDesktop = DesktopArea(area);
    EXPECT_EQ(controls_test::DifferingPixels(*onX, *onDesktop), 0) << golden;
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*onX, controls_test::Golden(golden), kShadowX11Tolerance, golden));
}

}  // namespace

TEST(KTShadowX11Test, ThePopupWindowsBeakShadowShowsOnTheXDisplayAsOnTheDesktop)
{
    marlevo::testing::XvfbServer server{640, 480};
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    controls_test::Stage stage(96, 20, 20);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "owner",
                               WS_POPUP | WS_VISIBLE, CRect(160, 120, 480, 360), nullptr, 0));
    const struct Row {
        int beak;
        const char* golden;
    } rows[] = {
        {CKTPopupWindow::kBeakLeft, "x11_popup_window_shadow_beak_left"},
        {CKTPopupWindow::kBeakTopLeft, "x11_popup_window_shadow_beak_top_left"},
        {CKTPopupWindow::kBeakBottomLeft, "x11_popup_window_shadow_beak_bottom_left"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.golden);
        auto* popup = new CKTPopupWindow;
        popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
        popup->SetBeakLocation(row.beak);
        popup->SetShadow(TRUE);
        CKTPopupWindowParams params;
        params.strText = "The input is back";
        ASSERT_TRUE(popup->Create(&owner, params, nullptr, CPoint(300, 220)));
        CKTShadowWnd* shadow = popup->GetShadow();
        ASSERT_NE(shadow, nullptr);
        ASSERT_TRUE(ShownOnX(popup->GetSafeHwnd(), shadow->GetSafeHwnd()));
        CRect area;
        popup->GetWindowRect(area);
        area.InflateRect(4, 4, 10, 10);
        ExpectSameOnX(server, area, row.golden);
        popup->DestroyWindow();
        marlevo::testkit::PumpAppUntilIdle();
    }
    owner.DestroyWindow();
    marlevo::testkit::PumpAppUntilIdle();
    marlevo::x11::StopX11Display();
}

TEST(KTShadowX11Test, TheInactiveShadowOfAMovedListShowsOnTheXDisplayAsOnTheDesktop)
{
    marlevo::testing::XvfbServer server{640, 480};
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    controls_test::Stage stage(96, 640, 480);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    const BOOL shadows = KTMenuOptions::MenuShadows();
    const int animation = CKTPopupMenu::GetAnimationType();
    KTMenuOptions::MenuShadows() = TRUE;
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    auto* list = new XLayeredShadowList(&stage.Parent());
    for (const char* text : {"apple", "bear", "bison", "cat"}) list->AddString(text);
    const CPoint asked(300, ::GetSystemMetrics(SM_CYSCREEN) - 5);  // at the bottom edge: moved up
    ASSERT_TRUE(list->ShowForOwner(asked, nullptr));
    CKTShadowWnd* shadow = list->GetShadowWindow();
    ASSERT_NE(shadow, nullptr);
    ASSERT_TRUE(ShownOnX(list->GetSafeHwnd(), shadow->GetSafeHwnd()));
    CRect window;
    list->GetWindowRect(window);
    EXPECT_NE(window.TopLeft(), asked) << "moved to fit the screen";
    EXPECT_EQ(shadow->GetActiveState(), 0) << "inactive";
    CRect area(window.left - 8, window.top - 8, window.right + 8, window.bottom + 8);
    area.IntersectRect(area, CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)));
    ExpectSameOnX(server, area, "x11_drop_down_list_moved_inactive_shadow");
    list->DestroyWindow();  // the popup deletes itself
    marlevo::testkit::PumpAppUntilIdle();
    KTMenuOptions::MenuShadows() = shadows;
    CKTPopupMenu::SetAnimationType(animation);
    marlevo::x11::StopX11Display();
}
