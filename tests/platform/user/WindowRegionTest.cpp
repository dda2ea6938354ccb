// Window regions over the frame and on children: drawing, composition and
// hit testing all stop at the region.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectClick;

namespace {

// Opens real windows on a headless desktop, gives one a region, and asks about the same points by
// pixel, by hit test and by injected click. The fixture's paint handler fills the client area with
// the colour held in the window's user data, so a pixel tells which window drew it. The message
// loop is pumped before pixels or message counts are read, since painting and clicks arrive
// through it.
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kBlue = 0x00FF0000;

class WindowRegion : public ::testing::Test {
protected:
    void SetUp() override
    {
        spy.SetHandler([](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message != WM_PAINT)
                return false;
            PAINTSTRUCT paint;
            // BeginPaint also validates the update area; without it WM_PAINT would keep coming.
            HDC dc = BeginPaint(window, &paint);
            HBRUSH brush = CreateSolidBrush(COLORREF(GetWindowLongPtrA(window, GWLP_USERDATA)));
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            result = 0;
            return true;
        });
    }
    HWND Make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent, COLORREF colour)
    {
        HWND window = spy.Create(name, style, x, y, w, h, parent);
        // Has to be set before the pump delivers WM_PAINT, because the handler reads its fill
        // colour from here.
        SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(colour));
        return window;
    }
    HeadlessDesktop desktop;
    MessageSpy spy;
};

}  // namespace

TEST_F(WindowRegion, TheRegionCutsTheFrameForPaintingAndForThePointer)
{
    HWND below = Make("below", WS_POPUP | WS_VISIBLE, 0, 0, 120, 100, nullptr, kBlue);
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 120, 100, nullptr, kRed);
    // Window coordinates: the top 10 rows, where the caption is, are cut away left of x = 60.
    HRGN shape = CreateRectRgn(60, 0, 120, 100);
    HRGN lower = CreateRectRgn(0, 10, 60, 100);
    CombineRgn(shape, shape, lower, RGN_OR);
    DeleteObject(lower);
    // On success the system owns shape, so it is not deleted here; lower was only an operand of
    // CombineRgn and is.
    ASSERT_TRUE(SetWindowRgn(frame, shape, TRUE));
    PumpUntilIdle();
    EXPECT_EQ(HeadlessDesktop::Pixel(20, 5), kBlue) << "the caption is not drawn outside the region";
    EXPECT_NE(HeadlessDesktop::Pixel(80, 5), kBlue) << "inside it, it is";
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(20, 5)), HTNOWHERE);
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(80, 5)), HTCAPTION);
    // (40, 15) lies left of x = 60 but below the ten cut rows, so it is still caption.
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(40, 15)), HTCAPTION);
    EXPECT_EQ(WindowFromPoint(POINT{20, 5}), below);
    spy.Clear();
    InjectClick(POINT{20, 5});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("below", WM_LBUTTONDOWN), 1);
    EXPECT_EQ(spy.Count("frame", WM_NCLBUTTONDOWN), 0);
    DestroyWindow(frame);
    DestroyWindow(below);
}

TEST_F(WindowRegion, AChildsRegionLetsItsParentShowAndTakeTheClick)
{
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, kBlue);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, parent, kRed);
    // The region is in the child's own coordinates: screen (21, 21) is (1, 1) there, about 27 from
    // the centre (20, 20) and so outside the radius of 20.
    ASSERT_TRUE(SetWindowRgn(child, CreateEllipticRgn(0, 0, 40, 40), TRUE));
    PumpUntilIdle();
    EXPECT_EQ(HeadlessDesktop::Pixel(40, 40), kRed);
    EXPECT_EQ(HeadlessDesktop::Pixel(21, 21), kBlue) << "the parent paints where the child's region leaves off";
    EXPECT_EQ(WindowFromPoint(POINT{21, 21}), parent);
    EXPECT_EQ(WindowFromPoint(POINT{40, 40}), child);
    spy.Clear();
    InjectClick(POINT{21, 21});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("parent", WM_LBUTTONDOWN), 1);
    EXPECT_EQ(spy.Count("child", WM_LBUTTONDOWN), 0);
    InjectClick(POINT{40, 40});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("child", WM_LBUTTONDOWN), 1);
    // Destroying the parent destroys the child with it.
    DestroyWindow(parent);
}
