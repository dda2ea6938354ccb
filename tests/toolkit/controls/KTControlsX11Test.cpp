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
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/x11/X11Display.h"
#include "res/app/resource.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/frames/workspace/KTWnd.h"

// Both tests build a themed window, show it through the X11 display, and compare three pictures of
// it: the pixels read back from the X server, the desktop's own rendering, and a stored golden
// image. The order of steps matters. The private server comes up first, then the stage, then the
// X11 display, and the windows are built after that. The X window appears only while messages are
// pumped, so each test waits for it and flushes before reading. At the end the windows are
// destroyed and the messages pumped before the display is stopped. The resource handle returned
// here supplies the dialog templates.
HINSTANCE MarlevoResources_controltests();

namespace {

using marlevo::testkit::PixelCanvas;

constexpr int kX11Tolerance = 0;  // the X window holds the very pixels the desktop rendered

// The window's contents as the X server holds them.
std::unique_ptr<PixelCanvas> XPicture(Display* display, Window window, int width, int height)
{
    // The negative height gives rows from the top down, which the y * width + x indexing below
    // depends on.
    auto canvas = std::make_unique<PixelCanvas>(width, -height);
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    // When the server refuses the read, the canvas goes back with no pixels copied into it, and
    // the caller's comparisons judge it like any other picture.
    if (image == nullptr) return canvas;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Only the low 24 bits carry colour, so the alpha byte is set to opaque to match the
            // desktop's pixels: 0x00123456 becomes 0xFF123456. The image's colour masks are not
            // consulted, so the display must order its channels as the canvas does.
            canvas->bits()[y * width + x] = 0xFF000000u | uint32_t(pixel & 0x00FFFFFFu);
        }
    }
    XDestroyImage(image);
    return canvas;
}

TEST(KTControlsX11Test, TheThemedLoginShowsOnTheXDisplayAsOnTheDesktop)
{
    marlevo::testing::XvfbServer server{640, 480};
    // A machine on which the private server cannot start skips the test instead of failing it.
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    controls_test::Stage stage(96, 200, 100);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));

    CDialog login;
    HINSTANCE previous = AfxGetResourceHandle();
    // The dialog template is looked up through the current resource handle, so the tests'
    // resources are swapped in just for Create.
    AfxSetResourceHandle(MarlevoResources_controltests());
    ASSERT_TRUE(login.Create(IDD_LOGIN, &stage.Parent()));
    AfxSetResourceHandle(previous);
    // Owns the themed objects attached to the dialog's controls. They have to outlive the dialog's
    // window, which is destroyed explicitly at the end of the test.
    std::vector<std::unique_ptr<CWnd>> themed;
    for (CWnd* child = login.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        char name[16] = {};
        ::GetClassNameA(child->GetSafeHwnd(), name, int(sizeof name));
        std::unique_ptr<CWnd> control;
        if (CString(name).CompareNoCase("Static") == 0) control = std::make_unique<CKTStatic>();
        else if (CString(name).CompareNoCase("Edit") == 0) control = std::make_unique<CKTEdit>();
        // Other window classes, such as buttons, keep the control the dialog made.
        if (!control) continue;
        const HWND handle = child->GetSafeHwnd();
        ASSERT_TRUE(control->SubclassWindow(handle));
        control->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        themed.push_back(std::move(control));
        // The handle now belongs to the themed object, so the walk goes on from that object and
        // not from the pointer fetched before subclassing.
        child = CWnd::FromHandle(handle);
    }
    login.ShowWindow(SW_SHOW);
    login.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Window xWindow = 0;
    // The X window may not exist yet right after the redraw. The handle stays 0 until it does, and
    // each try flushes first.
    ASSERT_TRUE(marlevo::testing::PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        xWindow = Window(marlevo::x11::X11WindowOf(login.GetSafeHwnd()));
        return xWindow != 0;
    }));
    // Painting still queued must run and be flushed to the server, or the picture read below could
    // be older than the desktop's.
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

// The preferences sheet's page list beside its "Application" page, whose
// controls a themed dialog swapped in, with the interfaces filled.
TEST(KTControlsX11Test, TheApplicationPageBesideItsPageListShowsOnTheXDisplayAsOnTheDesktop)
{
    // The sheet is 720 by 520 pixels and would not fit the 640 by 480 screen of the login test.
    marlevo::testing::XvfbServer server{1024, 768};
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    controls_test::Stage stage(96, 200, 100);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    CWnd sheet;
    ASSERT_TRUE(sheet.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "sheet",
                               WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 720, 520), &stage.Parent(), 0));
    CKTListBox pages;
    pages.m_bVisualManagerStyle = TRUE;
    ASSERT_TRUE(pages.CreateEx(WS_EX_CLIENTEDGE, "LISTBOX", "", 0x50210151, CRect(8, 8, 188, 508), &sheet, 100));
    pages.SetNavigationMode(TRUE);
    pages.SetFont(&globalUtils.GetRegularFont(pages.GetSafeHwnd()));
    pages.SendMessage(LB_SETITEMHEIGHT, 0, pages.GetItemHeight());
    pages.AddString("Application");
    pages.AddString("Backup Management");
    pages.SetCurSel(0);

    CKTDialog page;
    // This must come before Create, which is when the themed controls replace the template's own.
    // The casts to CKTComboBox below succeed only because of that.
    page.EnableThemedLook(TRUE, FALSE);
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_controltests());
    ASSERT_TRUE(page.Create(IDD_SETTINGS_APPLICATION, &sheet));
    AfxSetResourceHandle(previous);
    // The template makes a top-level window. Win32 wants WS_POPUP cleared and WS_CHILD set before
    // SetParent, and SWP_FRAMECHANGED has the frame worked out again without its caption.
    page.ModifyStyle(WS_CAPTION | WS_POPUP, WS_CHILD, SWP_FRAMECHANGED);
    page.SetParent(&sheet);
    // The page list ends at x = 188, so 196 leaves a gap of 8 pixels. SWP_NOSIZE makes the two
    // zero sizes ignored.
    page.SetWindowPos(nullptr, 196, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    auto* interfaces = dynamic_cast<CKTComboBox*>(page.GetDlgItem(IDC_NETWORK_INTERFACE));
    ASSERT_NE(interfaces, nullptr);
    for (const char* name : {"Automatic", "eth0 (192.168.1.20)", "lo (127.0.0.1)"}) interfaces->AddString(name);
    interfaces->SetCurSel(0);
    // Unlike the interfaces box, this one is optional: a page without it is still compared.
    if (auto* standards = dynamic_cast<CKTComboBox*>(page.GetDlgItem(IDC_TELEVISION_STANDARD))) standards->SetCurSel(0);
    page.ShowWindow(SW_SHOWNA);
    sheet.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    Window xWindow = 0;
    ASSERT_TRUE(marlevo::testing::PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        // Only the sheet's X window is looked up, as the page and the list are its children and
        // appear in its picture.
        xWindow = Window(marlevo::x11::X11WindowOf(sheet.GetSafeHwnd()));
        return xWindow != 0;
    }));
    marlevo::testkit::PumpAppUntilIdle();
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    CRect rect;
    sheet.GetWindowRect(rect);
    auto onX = XPicture(server.display(), xWindow, rect.Width(), rect.Height());
    auto onDesktop = controls_test::ScreenOf(sheet);
    EXPECT_EQ(controls_test::DifferingPixels(*onX, *onDesktop), 0);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*onX, controls_test::Golden("x11_application"), kX11Tolerance,
                                                      "x11_application"));
    // The children go before the sheet, and the pump below handles what their destruction posted
    // while the display is still running.
    page.DestroyWindow();
    pages.DestroyWindow();
    sheet.DestroyWindow();
    marlevo::testkit::PumpAppUntilIdle();
    marlevo::x11::StopX11Display();
}

}  // namespace
