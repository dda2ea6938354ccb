// Window regions, colour keys and per-pixel alpha as X shapes and visuals.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <functional>
#include <vector>

#include <windows.h>

#include "XvfbServer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"

namespace x11_layered_test {

using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// A COLORREF is 0x00BBGGRR. Green and magenta read the same with red and blue swapped, so either
// byte order gives these two values.
constexpr COLORREF kGreen = 0x0000FF00;
constexpr COLORREF kMagenta = 0x00FF00FF;
constexpr int kSide = 40;

// Copies the server's rectangles into a vector so that Xlib's list can be freed here. A null list
// gives an empty vector, whatever the count says.
std::vector<XRectangle> ShapeOf(Display* x, Window window, int kind)
{
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(x, window, kind, &count, &ordering);
    std::vector<XRectangle> out(rects, rects + (rects ? count : 0));
    if (rects)
        XFree(rects);
    return out;
}

// Pixels covered by a shape.
long AreaOf(const std::vector<XRectangle>& rects)
{
    // The sum is a pixel count because the rectangles of one shape do not overlap: a single 20 by
    // 40 rectangle gives 800.
    long area = 0;
    for (const XRectangle& r : rects)
        area += long(r.width) * r.height;
    return area;
}

// Gives a layered window premultiplied pixels made by `pixel(x, y)`.
bool UpdateWithImage(HWND window, const std::function<uint32_t(int, int)>& pixel)
{
    uint32_t* pixels = nullptr;
    HBITMAP image = marlevo::testing::MakeArgbDib(kSide, kSide, pixels);
    // Rows of 32-bit pixels need no padding, so the stride is exactly kSide pixels.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[y * kSide + x] = pixel(x, y);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    POINT origin{0, 0};
    SIZE size{kSide, kSide};
    // The constant alpha of 255 leaves the blending to each pixel's own alpha, and AC_SRC_ALPHA
    // takes the colours as already multiplied by it.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The null position keeps the window where it was created. The colour key of 0 plays no part
    // under ULW_ALPHA.
    const BOOL updated = UpdateLayeredWindow(window, nullptr, nullptr, &size, dc, &origin, 0, &blend, ULW_ALPHA);
    // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap that
    // is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(image);
    return updated != FALSE;
}

// Joins a private X server, a headless desktop of the same size and a spy window that paints two
// colours. SetUp does not start the X display: each test does so itself, because a compositor has
// to be claimed before that start.
class X11Layered : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body but still runs TearDown, which is why TearDown
        // checks its handles first.
        if (!m_server.problem().empty())
            GTEST_SKIP() << m_server.problem();
        m_spy.SetHandler(marlevo::testing::PaintHandler([](HWND, HDC dc, const RECT& client) {
            marlevo::testing::FillWith(dc, client, kGreen);
            // the right half in the key colour
            marlevo::testing::FillWith(dc, RECT{client.right / 2, 0, client.right, client.bottom}, kMagenta);
        }));
    }
    void TearDown() override
    {
        // The window goes and its messages are pumped while the display still runs; only then is
        // the display stopped. The compositor's window belongs to the test's own connection and
        // can go last.
        if (m_window && IsWindow(m_window))
            DestroyWindow(m_window);
        PumpUntilIdle();
        marlevo::x11::StopX11Display();
        if (m_compositorOwner)
            XDestroyWindow(m_server.display(), m_compositorOwner);
    }
    // Pretends a compositing manager runs: it owns the screen's compositor selection.
    void ClaimCompositor()
    {
        Display* x = m_server.display();
        // The selection needs a window as its owner. This one is never mapped, and destroying it
        // in TearDown gives the selection up again.
        m_compositorOwner = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(x, XInternAtom(x, "_NET_WM_CM_S0", False), m_compositorOwner, CurrentTime);
        // Waits until the server has handled the claim, so that the program's separate connection
        // finds the owner when it starts.
        XSync(x, False);
    }
    // Only creates the window: the style has no WS_VISIBLE, so a test can set a region, key or
    // image before it calls ShowWindow.
    void Show(DWORD exStyle) { m_window = m_spy.Create("layered", WS_POPUP, 50, 50, kSide, kSide, nullptr, exStyle); }
    Window XOf()
    {
        Window made = 0;
        // The X window is made while messages are pumped and the display is flushed, so its id is
        // polled for. It stays 0 if the wait runs out, and the callers assert on that.
        PumpUntil([&] {
            PumpUntilIdle();
            marlevo::x11::FlushX11Display();
            made = Window(marlevo::x11::X11WindowOf(m_window));
            return made != 0;
        });
        marlevo::x11::FlushX11Display();
        return made;
    }
    // A premultiplied image: the left half opaque blue, the right half alpha 0.
    void UpdateWithHalfTransparentImage()
    {
        // With premultiplied pixels, alpha 0 means the colour is 0 too, hence the plain 0u. A
        // failing ASSERT leaves only this helper, with the window not yet shown.
        ASSERT_TRUE(UpdateWithImage(m_window, [](int x, int) { return x < kSide / 2 ? 0xFF0000FFu : 0u; }));
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
    }

    XvfbServer m_server{320, 240};
    HeadlessDesktop m_desktop{320, 240};
    MessageSpy m_spy;
    HWND m_window = nullptr;
    Window m_compositorOwner = 0;
};

}  // namespace

// Uses no fixture and no X server, so it also runs where Xvfb is not available.
TEST(LayeredRetained, AnUpdateLayeredWindowIsNeverAskedToPaintItsRetainedPixels)
{
    HeadlessDesktop desktop(320, 240);
    MessageSpy spy;
    HWND window = spy.Create("layered", WS_POPUP, 50, 50, kSide, kSide, nullptr, WS_EX_LAYERED);
    ASSERT_TRUE(UpdateWithImage(window, [](int, int) { return 0xFF0000FFu; }));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Invalidating with erase would normally bring WM_ERASEBKGND and WM_PAINT; the counts below
    // must stay 0 all the same.
    InvalidateRect(window, nullptr, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("layered", WM_PAINT), 0);
    EXPECT_EQ(spy.Count("layered", WM_ERASEBKGND), 0);
    EXPECT_EQ(HeadlessDesktop::Pixel(60, 60), RGB(0, 0, 255));
    DestroyWindow(window);
}

TEST_F(X11Layered, AWindowRegionShapesTheXWindow)
{
    ASSERT_TRUE(marlevo::x11::StartX11Display(m_server.name().c_str()));
    Show(0);
    // The system owns the region after this call, so the test does not delete it. Its coordinates
    // count from the window's corner.
    SetWindowRgn(m_window, CreateRectRgn(0, 0, 30, 20), TRUE);
    ShowWindow(m_window, SW_SHOW);
    const Window x = XOf();
    ASSERT_NE(x, 0u);
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        const auto shape = ShapeOf(m_server.display(), x, ShapeBounding);
        return shape.size() == 1 && shape[0].x == 0 && shape[0].y == 0 && shape[0].width == 30 && shape[0].height == 20;
    }));
    // Screen point 55,55 is 5,5 in the window: inside the 30 by 20 region and in the green half.
    EXPECT_EQ(m_server.Pixel(55, 55), kGreen);
    EXPECT_NE(m_server.Pixel(85, 55), kGreen);  // outside the region: the root shows
}

TEST_F(X11Layered, AColourKeyCutsTheKeyedPixelsOut)
{
    ASSERT_TRUE(marlevo::x11::StartX11Display(m_server.name().c_str()));
    Show(WS_EX_LAYERED);
    // With LWA_COLORKEY alone the alpha argument of 255 is not used.
    SetLayeredWindowAttributes(m_window, kMagenta, 255, LWA_COLORKEY);
    ShowWindow(m_window, SW_SHOW);
    const Window x = XOf();
    ASSERT_NE(x, 0u);
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        // Only the green left half may remain: 20 columns of 40 rows, 800 pixels.
        return AreaOf(ShapeOf(m_server.display(), x, ShapeBounding)) == long(kSide / 2) * kSide;
    }));
    EXPECT_EQ(m_server.Pixel(52, 60), kGreen);
    EXPECT_NE(m_server.Pixel(50 + kSide - 2, 60), kMagenta);
}

TEST_F(X11Layered, WithoutACompositorPerPixelAlphaBecomesAShapeMask)
{
    ASSERT_TRUE(marlevo::x11::StartX11Display(m_server.name().c_str()));
    EXPECT_FALSE(marlevo::x11::GetX11Status().compositor);
    Show(WS_EX_LAYERED);
    UpdateWithHalfTransparentImage();
    const Window x = XOf();
    ASSERT_NE(x, 0u);
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        return AreaOf(ShapeOf(m_server.display(), x, ShapeBounding)) == long(kSide / 2) * kSide;
    }));
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_server.display(), x, &attributes);
    // Without a compositor the window keeps the screen's default depth, and transparency is only
    // in or out by the shape.
    EXPECT_EQ(attributes.depth, DefaultDepth(m_server.display(), 0));
    EXPECT_EQ(m_server.Pixel(55, 60), RGB(0, 0, 255));
}

TEST_F(X11Layered, WithACompositorPerPixelAlphaGoesToAnArgbWindow)
{
    // Has to come before the display starts, so that the selection already has an owner then.
    ClaimCompositor();
    ASSERT_TRUE(marlevo::x11::StartX11Display(m_server.name().c_str()));
    if (!marlevo::x11::GetX11Status().argbVisual)
        GTEST_SKIP() << "the server offers no 32-bit visual";
    Show(WS_EX_LAYERED);
    UpdateWithHalfTransparentImage();
    const Window x = XOf();
    ASSERT_NE(x, 0u);
    EXPECT_TRUE(marlevo::x11::GetX11Status().compositor);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(m_server.display(), x, &attributes));
    EXPECT_EQ(attributes.depth, 32);
    // The pixels keep their alpha; the pointer passes where it is 0.
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        // Here the input shape is measured, not the bounding one: clicks reach only the opaque
        // half, 800 pixels.
        return AreaOf(ShapeOf(m_server.display(), x, ShapeInput)) == long(kSide / 2) * kSide;
    }));
    XImage* image = XGetImage(m_server.display(), x, 0, 0, kSide, kSide, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // XGetPixel returns an unsigned long, which may be 64 bits wide, so the mask keeps the 32 bits
    // of the pixel. Column 5 is opaque blue, column 35 fully transparent.
    EXPECT_EQ(XGetPixel(image, 5, 5) & 0xFFFFFFFFul, 0xFF0000FFul);
    EXPECT_EQ(XGetPixel(image, kSide - 5, 5) & 0xFFFFFFFFul, 0ul);
    XDestroyImage(image);
}

}  // namespace x11_layered_test
