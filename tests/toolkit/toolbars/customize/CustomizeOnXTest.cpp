// The customisation pieces on a private X server with real X input through
// the X test extension: the key edit capturing Ctrl+Shift+F5 from real key
// events, and a real drag with the rectangle tool drawing into the image
// editor's canvas. Each step waits for the state it needs (the window
// viewable, the X focus confirmed by the application, what the step did).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <afx.h>

#include <functional>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XTestKit.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/controls/customize/KTImageEditDlg.h"
#include "toolkit/controls/customize/KeyAssign.h"
#include "toolkit/controls/customize/ToolbarNameDlg.h"
#include "toolkit/core/ToolkitResources.h"

namespace customizeonxtest {
namespace {

// Sends key, motion and button events through XTest to a private X server, then checks what the
// application's windows and a bitmap made of them. The fixture starts the server and connects the
// application to it; each test creates its window, waits until it is shown on X, and sends input
// over the server's own Display connection. Input reaches the application asynchronously, so a
// step that depends on an earlier event first pumps messages until that event's effect can be
// seen. Sending without those waits would make the outcome depend on timing.
constexpr UINT kKeyEdit = 200;
constexpr COLORREF kRed = RGB(255, 0, 0);

bool PumpUntil(const std::function<bool()>& condition) { return marlevo::testing::PumpAppUntilOnX(condition); }

bool ShowOnX(Display* x, CWnd& window) { return marlevo::testing::ShowOnX(x, window.GetSafeHwnd()); }

// XTest takes keycodes, so the symbol is translated through the server's keyboard map. XSync
// returns once the server has processed the request, which does not mean the application has
// handled the event; callers pump for that.
void Key(Display* x, KeySym symbol, bool down)
{
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, symbol), down ? True : False, CurrentTime);
    XSync(x, False);
}

class CustomizeOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp at once, leaving started false, so TearDown does not stop a
        // display that was never started.
        if (!server.problem().empty()) GTEST_SKIP() << server.problem();
        ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
        started = true;
        KTGetResourceModule();
    }
    void TearDown() override
    {
        // Messages still queued are handled while the display connection exists; stopping comes
        // after.
        marlevo::testkit::PumpAppUntilIdle();
        if (started) marlevo::x11::StopX11Display();
    }

    // Members are destroyed after TearDown, so the X server is still running when the
    // application's display is stopped.
    marlevo::testing::XvfbServer server{640, 480};
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    bool started = false;
};

TEST_F(CustomizeOnX, TheKeyEditCapturesCtrlShiftF5FromRealKeys)
{
    CToolbarNameDlg host;
    ASSERT_TRUE(host.Create(CToolbarNameDlg::kTemplateId));
    CKeyAssign keys;
    ASSERT_TRUE(keys.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 60, 200, 80),
                              &host, kKeyEdit));
    host.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    host.ShowWindow(SW_SHOW);
    Display* x = server.display();
    ASSERT_TRUE(ShowOnX(x, host));
    // X delivers key events to the window holding the focus, so no key is sent before the
    // application reports that the edit has it.
    keys.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == keys.GetSafeHwnd(); }));
    // A first key readies the edit, as a key released after the focus came.
    Key(x, XK_q, true);
    Key(x, XK_q, false);
    ASSERT_TRUE(PumpUntil([&] { return keys.IsKeyDefined(); })) << "Q";
    // Modifiers alone show as an unfinished "Ctrl+Shift+". Waiting for that text shows that both
    // presses were handled before F5 goes down.
    Key(x, XK_Control_L, true);
    Key(x, XK_Shift_L, true);
    ASSERT_TRUE(PumpUntil([&] {
        CString text;
        keys.GetWindowText(text);
        return text == "Ctrl+Shift+";
    }));
    Key(x, XK_F5, true);
    Key(x, XK_F5, false);
    Key(x, XK_Shift_L, false);
    Key(x, XK_Control_L, false);
    // IsKeyDefined already held for Q, so the key code is compared too; only F5 ends this wait.
    ASSERT_TRUE(PumpUntil([&] { return keys.IsKeyDefined() && keys.GetAccel().key == VK_F5; }));
    CString text;
    keys.GetWindowText(text);
    EXPECT_EQ(text, "Ctrl+Shift+F5");
    EXPECT_EQ(keys.GetAccel().fVirt, FVIRTKEY | FCONTROL | FSHIFT);
    host.DestroyWindow();
}

TEST_F(CustomizeOnX, ARealDragWithTheRectangleToolDrawsIntoTheCanvas)
{
    CBitmap bitmap;
    {
        // A bitmap can be selected into only one device context at a time, so it is taken out
        // again before the editor works on it.
        CDC screen;
        screen.CreateCompatibleDC(nullptr);
        // The bitmap is made compatible with a screen DC, because a fresh memory DC holds a
        // monochrome bitmap and would yield a monochrome one, losing the red.
        CClientDC desktopDc(nullptr);
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&desktopDc, 16, 15));
        CBitmap* previous = screen.SelectObject(&bitmap);
        screen.FillSolidRect(0, 0, 16, 15, RGB(255, 255, 255));
        screen.SelectObject(previous);
    }
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CKTImageEditDlg editor(&bitmap, &owner, 24);
    ASSERT_TRUE(editor.Create(CKTImageEditDlg::kTemplateId, &owner));
    editor.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    editor.ShowWindow(SW_SHOW);
    Display* x = server.display();
    ASSERT_TRUE(ShowOnX(x, editor));
    editor.PickColor(kRed);
    editor.SendMessage(WM_COMMAND, CKTImageEditDlg::kRectangle);
    CImagePaintArea& canvas = editor.Canvas();
    // Gives a cell's centre in screen coordinates, which the fake motion needs. With cells of 10
    // by 10, cell (2, 2) lies 2 * 10 + 5 = 25 pixels right of and below the drawing area's corner.
    auto cellCentre = [&canvas](int column, int row) {
        const CSize cell = canvas.CellSize();
        CPoint point = canvas.DrawingArea().TopLeft() + CSize(column * cell.cx + cell.cx / 2, row * cell.cy + cell.cy / 2);
        canvas.ClientToScreen(&point);
        return point;
    };
    // Reads the bitmap itself and not the canvas window, so a match proves that the drawing
    // reached the image. The bitmap is deselected again each time to leave it free for the editor.
    auto pixel = [&bitmap](int column, int row) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* previous = dc.SelectObject(&bitmap);
        const COLORREF color = dc.GetPixel(column, row);
        dc.SelectObject(previous);
        return color;
    };
    const CPoint from = cellCentre(2, 2), to = cellCentre(12, 10);
    // Screen number -1 means the screen the pointer is already on.
    XTestFakeMotionEvent(x, -1, from.x, from.y, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(PumpUntil([&] {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        return CPoint(cursor) == from;
    }));
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XSync(x, False);
    // The capture shows that the press was handled; a motion sent earlier might not count as part
    // of the drag.
    ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == canvas.GetSafeHwnd(); })) << "the press started tracking";
    XTestFakeMotionEvent(x, -1, to.x, to.y, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(PumpUntil([&] {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        return CPoint(cursor) == to;
    }));
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XSync(x, False);
    // The drawing appears only after the release is handled, so one corner is polled and the other
    // pixels are then read directly.
    ASSERT_TRUE(PumpUntil([&] { return pixel(12, 10) == kRed; })) << "the release drew the rectangle";
    EXPECT_EQ(pixel(2, 2), kRed);
    EXPECT_EQ(pixel(12, 2), kRed);
    EXPECT_EQ(pixel(2, 10), kRed);
    // The middle of the rectangle: (2 + 12) / 2 = 7 and (2 + 10) / 2 = 6.
    EXPECT_EQ(pixel(7, 6), RGB(255, 255, 255)) << "an outline, not filled";
    editor.DestroyWindow();
    owner.DestroyWindow();
}

}  // namespace
}  // namespace customizeonxtest
