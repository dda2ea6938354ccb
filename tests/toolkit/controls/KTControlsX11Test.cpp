// The application's login dialog with its themed static texts and password
// edit on a private X display: the X window shows exactly what the
// headless desktop renders for the same dialog, and its picture is kept
// beside the tests.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <afx.h>

#include <memory>

#include "ControlsTestSupport.h"
#include "platform/afxdlg/CDialog.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/x11/X11Display.h"
#include "res/app/resource.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/frames/workspace/KTWnd.h"

HINSTANCE MarlevoResources_controltests();

namespace {

using marlevo::testkit::PixelCanvas;

constexpr int kX11Tolerance = 0;  // the X window holds the very pixels the desktop rendered

// The window's contents as the X server holds them.
std::unique_ptr<PixelCanvas> XPicture(Display* display, Window window, int width, int height)
{
    auto canvas = std::make_unique<PixelCanvas>(width, -height);
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) return canvas;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            canvas->bits()[y * width + x] = 0xFF000000u | uint32_t(pixel & 0x00FFFFFFu);
        }
    }
    XDestroyImage(image);
    return canvas;
}

TEST(KTControlsX11Test, TheThemedLoginShowsOnTheXDisplayAsOnTheDesktop)
{
    marlevo::testing::XvfbServer server{640, 480};
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    controls_test::Stage stage(96, 200, 100);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));

    CDialog login;
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_controltests());
    ASSERT_TRUE(login.Create(IDD_LOGIN, &stage.Parent()));
    AfxSetResourceHandle(previous);
    std::vector<std::unique_ptr<CWnd>> themed;
    for (CWnd* child = login.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        char name[16] = {};
        ::GetClassNameA(child->GetSafeHwnd(), name, int(sizeof name));
        std::unique_ptr<CWnd> control;
        if (CString(name).CompareNoCase("Static") == 0) control = std::make_unique<CKTStatic>();
        else if (CString(name).CompareNoCase("Edit") == 0) control = std::make_unique<CKTEdit>();
        if (!control) continue;
        const HWND handle = child->GetSafeHwnd();
        ASSERT_TRUE(control->SubclassWindow(handle));
        control->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        themed.push_back(std::move(control));
        child = CWnd::FromHandle(handle);
    }
    login.ShowWindow(SW_SHOW);
    login.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Window xWindow = 0;
    ASSERT_TRUE(marlevo::testing::PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        xWindow = Window(marlevo::x11::X11WindowOf(login.GetSafeHwnd()));
        return xWindow != 0;
    }));
    marlevo::testkit::PumpAppUntilIdle();
    ASSERT_TRUE(marlevo::x11::FlushX11Display());

    CRect rect;
    login.GetWindowRect(rect);
    auto onX = XPicture(server.display(), xWindow, rect.Width(), rect.Height());
    auto onDesktop = controls_test::ScreenOf(login);
    EXPECT_EQ(controls_test::DifferingPixels(*onX, *onDesktop), 0);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*onX, controls_test::Golden("x11_login"), kX11Tolerance,
                                                      "x11_login"));
    login.DestroyWindow();
    marlevo::testkit::PumpAppUntilIdle();
    marlevo::x11::StopX11Display();
}

}  // namespace
