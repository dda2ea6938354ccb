// The application's ribbon frame on a private X server, driven through the X
// test extension: the frame shows without the window manager's decoration,
// a click on "Add Input" reaches the frame's command handler, a drag on the
// ribbon's caption moves the frame and a double click there maximises it.
// The same steps run headless in the bar's mouse tests.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonCategory.h"

namespace {

namespace rf = ribbon_fixture;
using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;

std::vector<long> MotifHints(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_MOTIF_WM_HINTS", False), 0, 16, False,
                           AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data != nullptr) XFree(data);
    return values;
}

void MoveX(Display* x, POINT point)
{
    XTestFakeMotionEvent(x, 0, point.x, point.y, CurrentTime);
    XFlush(x);
}

void ButtonX(Display* x, bool down)
{
    XTestFakeButtonEvent(x, 1, down ? True : False, CurrentTime);
    XFlush(x);
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

// The user's steps run on a thread of their own (the test's X connection is
// theirs meanwhile) while this thread pumps, as a modal loop may run, until done.
bool AsTheUser(const std::function<void()>& steps, const std::function<bool()>& done)
{
    std::thread user(steps);
    const bool reached = PumpUntil(done);
    user.join();
    return reached;
}

// Stops the display before the host takes its windows and desktop down.
struct DisplayStopper {
    ~DisplayStopper() { marlevo::x11::StopX11Display(); }
};

TEST(KTRibbonBarOnX, ClicksDragsAndDoubleClicksFromTheXServerReachTheRibbonsFrame)
{
    XvfbServer server(1280, 800);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    bool started = false;
    DisplayStopper stopper;
    rf::RibbonFrameHost host(96, 900, 500, TRUE,
                             [&] { started = marlevo::x11::StartX11Display(server.name().c_str()); });
    ASSERT_TRUE(started);
    Display* x = server.display();
    Window xFrame = 0;
    ASSERT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        xFrame = Window(marlevo::x11::X11WindowOf(host.frame->GetSafeHwnd()));
        return xFrame != 0;
    }));
    // The bar draws the caption: neither the frame nor the window manager does.
    EXPECT_EQ(host.frame->GetStyle() & WS_CAPTION, 0u);
    const std::vector<long> motif = MotifHints(x, xFrame);
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0] & 2, 2);
    EXPECT_EQ(motif[2], 0);

    CKTBaseRibbonElement* add = host.bar->GetActiveCategory()->FindElementByID(rf::kAddInput);
    ASSERT_NE(add, nullptr);
    const POINT addCentre = host.CenterOf(add->GetRect());
    const auto clicked = [&] {
        return std::count(host.frame->commands.begin(), host.frame->commands.end(), UINT(rf::kAddInput)) == 1;
    };
    EXPECT_TRUE(AsTheUser(
        [&] {
            MoveX(x, addCentre);
            Pause();
            ButtonX(x, true);
            ButtonX(x, false);
        },
        clicked));

    // A drag on the caption where nothing lies moves the frame (through the
    // frame's own move loop, which takes the X events while it runs).
    const CRect caption = host.bar->GetCaptionRect();
    const CPoint bare(caption.CenterPoint().x - 100, caption.CenterPoint().y);
    ASSERT_EQ(host.bar->HitTest(bare), nullptr);
    CRect before;
    host.frame->GetWindowRect(before);
    const POINT from = host.ScreenPoint(bare);
    const auto moved = [&] {
        CRect now;
        host.frame->GetWindowRect(now);
        return now.TopLeft() == before.TopLeft() + CSize(60, 40);
    };
    EXPECT_TRUE(AsTheUser(
        [&] {
            MoveX(x, from);
            Pause();
            ButtonX(x, true);
            Pause();
            for (int step = 1; step <= 4; ++step) {
                MoveX(x, POINT{from.x + 15 * step, from.y + 10 * step});
                Pause();
            }
            ButtonX(x, false);
        },
        moved));

    // A double click there maximises the frame.
    const POINT again = host.ScreenPoint(CPoint(host.bar->GetCaptionRect().CenterPoint().x - 100, bare.y));
    EXPECT_TRUE(AsTheUser(
        [&] {
            MoveX(x, again);
            Pause();
            for (int click = 0; click < 2; ++click) {
                ButtonX(x, true);
                ButtonX(x, false);
            }
        },
        [&] { return host.frame->IsZoomed() != FALSE; }));
}

}  // namespace
