/*
 * Paints a red frame with a blue child and checks its pixels and a click on it, first on the
 * headless desktop alone and then through an X display on a private X server. Scene creates the
 * windows on a MessageSpy, whose record of messages by window name shows where a click went. The X
 * tests compare the server's pixels with the headless composition, once for each way of sending
 * images. The desktop has to exist before the display starts on it, and the windows go before the
 * display is stopped. The last test kills the server and expects painting to go on headless.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "XvfbServer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"

using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// A COLORREF holds red in its low byte and blue in bits 16 to 23.
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

// A frame with a child, each filling its client area with its colour.
struct Scene {
    explicit Scene(MessageSpy& spy)
    {
        // The colour is read from GWLP_USERDATA at every paint, so a test recolours a window by
        // storing a new value and invalidating it.
        spy.SetHandler(marlevo::testing::PaintHandler([](HWND window, HDC dc, const RECT& client) {
            marlevo::testing::FillWith(dc, client, COLORREF(GetWindowLongPtrA(window, GWLP_USERDATA)));
        }));
        // Created hidden, so both colours are stored before the first paint. The one-pixel border
        // puts the client origin at 21,21 and so the child at 31,31 on the screen.
        frame = spy.Create("frame", WS_POPUP | WS_BORDER, 20, 20, 120, 100);
        SetWindowLongPtrA(frame, GWLP_USERDATA, LONG_PTR(kRed));
        child = spy.Create("child", WS_CHILD | WS_VISIBLE, 10, 10, 40, 30, frame);
        SetWindowLongPtrA(child, GWLP_USERDATA, LONG_PTR(kBlue));
        ShowWindow(frame, SW_SHOW);
        PumpUntilIdle();
    }
    // Destroying the frame destroys its child as well.
    ~Scene() { DestroyWindow(frame); }
    HWND frame = nullptr;
    HWND child = nullptr;
};

const std::vector<UINT> kClick = {WM_LBUTTONDOWN, WM_LBUTTONUP};

// Shows the scene through the X display and clicks the child through the X test extension.
void ShowAndClickThroughX(XvfbServer& server, const marlevo::x11::X11Options& options)
{
    HeadlessDesktop desktop(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str(), options));
    // Fails if the display settled on the other way of sending images, so the pixel checks cannot
    // pass on the wrong path.
    EXPECT_EQ(marlevo::x11::GetX11Status().sharedMemory, options.sharedMemory);
    {
        MessageSpy spy;
        Scene scene(spy);
        ASSERT_TRUE(marlevo::x11::FlushX11Display());
        // What the X server shows is what the headless composition holds.
        for (POINT p : {POINT{26, 26}, POINT{36, 36}, POINT{20, 20}, POINT{139, 119}})
            EXPECT_EQ(server.Pixel(p.x, p.y), HeadlessDesktop::Pixel(p.x, p.y)) << p.x << "," << p.y;
        // Equal pixels could both be wrong, so two are also checked by value: 36,36 is five pixels
        // inside the child, 26,26 is frame client area short of it.
        EXPECT_EQ(server.Pixel(36, 36), kBlue);
        EXPECT_EQ(server.Pixel(26, 26), kRed);
        spy.Clear();
        // Button events carry no position, so the pointer has to be over the child first.
        XTestFakeMotionEvent(server.display(), 0, 36, 36, CurrentTime);
        XTestFakeButtonEvent(server.display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(server.display(), 1, False, CurrentTime);
        XFlush(server.display());
        PumpUntil([&] { return spy.Count("child", WM_LBUTTONUP) > 0; });
        EXPECT_EQ(spy.Take(kClick), (std::vector<std::string>{"child:WM_LBUTTONDOWN", "child:WM_LBUTTONUP"}));
        // A repaint after the click reaches the server too.
        SetWindowLongPtrA(scene.child, GWLP_USERDATA, LONG_PTR(kRed));
        RedrawWindow(scene.child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(marlevo::x11::FlushX11Display());
        EXPECT_EQ(server.Pixel(36, 36), kRed);
    }
    marlevo::x11::StopX11Display();
}

}  // namespace

TEST(DisplayScene, HeadlessTopLevelWithChildIsPaintedAndTheClickReachesTheChild)
{
    HeadlessDesktop desktop(kScreenWidth, kScreenHeight);
    MessageSpy spy;
    Scene scene(spy);
    // Window position plus border plus client offset: 26 is short of the child, which starts at
    // 31, and 36 is inside it.
    EXPECT_EQ(HeadlessDesktop::Pixel(20 + 1 + 5, 20 + 1 + 5), kRed);
    EXPECT_EQ(HeadlessDesktop::Pixel(20 + 1 + 15, 20 + 1 + 15), kBlue);
    spy.Clear();
    marlevo::user::InjectClick(POINT{20 + 1 + 15, 20 + 1 + 15});
    PumpUntil([&] { return spy.Count("child", WM_LBUTTONUP) > 0; });
    EXPECT_EQ(spy.Take(kClick), (std::vector<std::string>{"child:WM_LBUTTONDOWN", "child:WM_LBUTTONUP"}));
}

TEST(DisplayScene, UnderXvfbTheSameSceneIsShownThroughSharedMemoryAndAnXTestClickReachesTheChild)
{
    XvfbServer server(kScreenWidth, kScreenHeight);
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    ShowAndClickThroughX(server, marlevo::x11::X11Options{});
}

TEST(DisplayScene, UnderXvfbThePlainImageRequestsShowTheSamePixels)
{
    XvfbServer server(kScreenWidth, kScreenHeight);
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    marlevo::x11::X11Options options;
    options.sharedMemory = false;
    ShowAndClickThroughX(server, options);
}

TEST(DisplayScene, WhenTheXServerGoesAwayTheSystemGoesOnHeadless)
{
    XvfbServer server(kScreenWidth, kScreenHeight);
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    HeadlessDesktop desktop(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    MessageSpy spy;
    {
        Scene scene(spy);
        ASSERT_TRUE(marlevo::x11::FlushX11Display());
        server.Kill();
        // The loss of the server is noticed only while messages are pumped, so the test waits for
        // it.
        EXPECT_TRUE(PumpUntil([] { return !marlevo::x11::GetX11Status().running; }));
        EXPECT_FALSE(marlevo::x11::FlushX11Display(200));
        // Windows still paint into the headless screen.
        SetWindowLongPtrA(scene.child, GWLP_USERDATA, LONG_PTR(kRed));
        RedrawWindow(scene.child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(HeadlessDesktop::Pixel(36, 36), kRed);
    }
    // Stopping must also work after the display has ended on its own.
    marlevo::x11::StopX11Display();
    EXPECT_FALSE(marlevo::x11::X11DisplayRunning());
}
