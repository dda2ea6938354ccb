// The floating mini toolbar on a private X server that has a compositing
// manager's selection: the pointer moved 30 pixels away through the X test
// extension fades the toolbar to 50, the X window carries that opacity, and
// its picture on the server is the toolbar as the desktop drew it (written
// to the test output for a person to look at).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <memory>
#include <string>

#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/ribbon/EditRibbonHost.h"
#include "toolkit/ribbon/elements/KTRibbonFloaty.h"

namespace floaty_x11_test {
namespace {

namespace rf = ribbon_fixture;
using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;

// Stops the display before the host takes its windows and desktop down.
struct DisplayStopper {
    ~DisplayStopper() { marlevo::x11::StopX11Display(); }
};

// The opacity an X window asks the compositor for; 255 without the property.
long WindowOpacity(Display* x, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long opacity = 255;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_WINDOW_OPACITY", False), 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr && format == 32 && count == 1)
        opacity = long((*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul) / 0x01010101ul);
    if (data != nullptr) XFree(data);
    return opacity;
}

// The window's contents as the X server holds them.
std::unique_ptr<marlevo::testkit::PixelCanvas> XPicture(Display* x, Window window, int width, int height)
{
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(width, -height);
    XImage* image = XGetImage(x, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) return canvas;
    for (int y = 0; y < height; ++y)
        for (int column = 0; column < width; ++column)
            canvas->bits()[y * width + column] = 0xFF000000u | uint32_t(XGetPixel(image, column, y) & 0x00FFFFFFu);
    XDestroyImage(image);
    return canvas;
}

TEST(KTRibbonFloatyOnX, FadesByThePointersDistanceOnTheXServer)
{
    XvfbServer server(1280, 800);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    Display* x = server.display();
    // A compositing manager's selection: the display then hands opacities to X.
    const Window owner = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(x, XInternAtom(x, "_NET_WM_CM_S0", False), owner, CurrentTime);
    XSync(x, False);
    bool started = false;
    DisplayStopper stopper;
    // The toolbar stands at once: no opening animation.
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    rf::EditRibbonHost h(96, [&] { started = marlevo::x11::StartX11Display(server.name().c_str()); });
    ASSERT_TRUE(started);

    CKTRibbonElementArray elements{h.size, h.font};
    auto* floaty = new CKTRibbonFloaty(&h.bar(), elements);
    ASSERT_TRUE(floaty->CreatePopup(h.host.frame, 300, 300, nullptr));
    const HWND window = floaty->GetSafeHwnd();
    Window xFloaty = 0;
    ASSERT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        xFloaty = Window(marlevo::x11::X11WindowOf(window));
        return xFloaty != 0;
    })) << "the toolbar's X window is made";
    CRect rect;
    floaty->GetWindowRect(&rect);

    // The pointer 30 pixels to the right of the toolbar; each round lets the fading timer run once.
    XTestFakeMotionEvent(x, 0, rect.right - 1 + 30, rect.CenterPoint().y, CurrentTime);
    XFlush(x);
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(CKTRibbonFloaty::kFadePeriod);
        marlevo::x11::FlushX11Display();
        return ::IsWindow(window) && floaty->GetOpacity() == 50 && WindowOpacity(x, xFloaty) == 50;
    })) << "opacity " << (::IsWindow(window) ? int(floaty->GetOpacity()) : -1) << ", on X "
        << WindowOpacity(x, xFloaty);
    ASSERT_TRUE(::IsWindow(window));

    // The server holds the toolbar as drawn (the compositor, not the server, blends it).
    floaty->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    rf::RibbonFrameHost::Pump();
    ASSERT_TRUE(marlevo::x11::FlushX11Display()) << "a presenter round put the toolbar on the server";
    const auto picture = XPicture(x, xFloaty, rect.Width(), rect.Height());
    int differing = 0;
    for (int row = 0; row < rect.Height(); ++row)
        for (int column = 0; column < rect.Width(); ++column) {
            const COLORREF desktop = marlevo::testkit::HeadlessDesktop::Pixel(rect.left + column, rect.top + row);
            const uint32_t onX = picture->rgb(column, row);
            if (RGB((onX >> 16) & 0xFF, (onX >> 8) & 0xFF, onX & 0xFF) != desktop) ++differing;
        }
    EXPECT_EQ(differing, 0) << "the server shows what the desktop drew";
    // The picture, for a person to look at.
    auto surface = marlevo::gdi::Surface::create(picture->width(), picture->height(), 32, true);
    for (int row = 0; row < picture->height(); ++row)
        for (int column = 0; column < picture->width(); ++column) surface->row32(row)[column] = picture->pixel(column, row);
    EXPECT_TRUE(marlevo::display::WritePng(*surface, marlevo::testkit::TestOutputFolder() + "/ribbon_floaty_x11_96.png",
                                           false));
    floaty->SendMessage(WM_CLOSE);
    XDestroyWindow(x, owner);
    XFlush(x);
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

}  // namespace
}  // namespace floaty_x11_test
