/*
 * Checks how top-level surfaces are combined into one screen image, and the helpers that compare
 * such images. A screen test sets up SmallScreen first, creates windows, paints their surfaces
 * directly and calls present, then reads pixels back from the composed frame. The screen is a
 * single shared instance, so the tests destroy the windows they create, and SmallScreen puts the
 * default configuration back when it goes out of scope. The last two tests work on bare surfaces
 * and PNG files and need no screen.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <windows.h>

#include "platform/display/Png.h"
#include "platform/display/Screen.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"

using namespace marlevo;

namespace {
// A small screen for each test, restored afterwards.
struct SmallScreen {
    SmallScreen()
    {
        display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 64, 48}, RECT{0, 0, 64, 40}, 120, true}};
        display::Screen::instance().configure(config);
    }
    // A destructor also runs when an ASSERT leaves the test early, so the next test does not
    // inherit the small screen.
    ~SmallScreen() { display::Screen::instance().configure(display::ScreenConfig()); }
};

// Fills only the window's own surface; the tests call present afterwards to bring it to the frame.
void Paint(const std::shared_ptr<display::TopLevel>& w, COLORREF color)
{
    HDC dc = gdi::CreateSurfaceDc(w->surface(), POINT{0, 0}, nullptr);
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{0, 0, w->surface()->width(), w->surface()->height()};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    DeleteDC(dc);
}
}  // namespace

TEST(DisplayScreen, ProfileFollowsTheConfiguredMonitor)
{
    SmallScreen screen;
    HDC dc = display::Screen::instance().createScreenDc();
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 64);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
    DeleteDC(dc);
}

TEST(DisplayScreen, WindowsComposeInZOrderWithRegionsAndAlpha)
{
    SmallScreen screen;
    auto& s = display::Screen::instance();
    auto back = s.createTopLevel(RECT{0, 0, 40, 30});
    auto front = s.createTopLevel(RECT{20, 10, 60, 40});
    // The two windows share columns 20 to 39 and rows 10 to 29, so the probe at (25, 15) lies in
    // both and shows which one wins.
    Paint(back, RGB(255, 0, 0));
    Paint(front, RGB(0, 0, 255));
    s.present();
    EXPECT_EQ(s.screenPixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(s.screenPixel(25, 15), RGB(0, 0, 255)) << "the later window is on top";
    front->hasRegion = true;
    // The window starts at column 20, so region column 10 is screen column 30: at 25 the back
    // window shows, at 35 the front one still does.
    front->region = gdi::Region(RECT{10, 0, 40, 30});  // window coordinates: the left 10 columns are cut
    s.present();
    EXPECT_EQ(s.screenPixel(25, 15), RGB(255, 0, 0)) << "outside the region the window below shows";
    EXPECT_EQ(s.screenPixel(35, 15), RGB(0, 0, 255));
    front->hasRegion = false;
    front->layered = true;
    // Blue becomes 255 * 128 / 255 = 128, and the red below keeps 255 * 127 / 255 = 127.
    front->constantAlpha = 128;
    s.present();
    EXPECT_EQ(s.screenPixel(25, 15), RGB(127, 0, 128)) << "blue at half over red";
    s.bringToTop(back);
    // No present comes before this look: the new order has to reach the frame by itself.
    EXPECT_EQ(s.screenPixel(25, 15), RGB(255, 0, 0));
    s.destroyTopLevel(back);
    s.destroyTopLevel(front);
}

// A window's surface is listed hidden until the window is shown: a presenter
// looking at the list from its own thread meanwhile must not put it on screen
// at the place the window was created (it was listed shown, then hidden).
TEST(DisplayScreen, ASurfaceListedHiddenIsNeitherShownNorComposed)
{
    SmallScreen screen;
    auto& s = display::Screen::instance();
    auto back = s.createTopLevel(RECT{0, 0, 64, 48});
    Paint(back, RGB(255, 0, 0));
    auto hidden = s.createTopLevel(RECT{8, 8, 24, 24}, nullptr, false);
    // Starts as true, so the check below fails if the callback is never run.
    bool visible = true;
    s.readTopLevel(hidden, [&](const display::TopLevel& top) { visible = top.visible; });
    EXPECT_FALSE(visible);
    Paint(hidden, RGB(0, 0, 255));
    s.present();
    EXPECT_EQ(s.screenPixel(10, 10), RGB(255, 0, 0));
    s.update(hidden, [](display::TopLevel& top) { top.visible = true; });
    // Showing the window needs no further present, and what was painted while it was hidden
    // appears.
    EXPECT_EQ(s.screenPixel(10, 10), RGB(0, 0, 255));
    s.destroyTopLevel(hidden);
    s.destroyTopLevel(back);
}

TEST(DisplayScreen, ScreenDcXorDrawnTwiceLeavesTheScreen)
{
    SmallScreen screen;
    auto& s = display::Screen::instance();
    auto w = s.createTopLevel(RECT{0, 0, 64, 48});
    Paint(w, RGB(10, 200, 30));
    s.present();
    HDC dc = s.createScreenDc();
    RECT r{5, 5, 30, 20};
    DrawFocusRect(dc, &r);
    const COLORREF marked = s.screenPixel(5, 5);
    EXPECT_NE(marked, RGB(10, 200, 30));
    // DrawFocusRect inverts by XOR, so a second call over the same rectangle undoes the first. Row
    // 5 is the rectangle's top edge; the loop checks it across the full width, beyond the
    // rectangle too.
    DrawFocusRect(dc, &r);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(s.screenPixel(x, 5), RGB(10, 200, 30)) << x;
    DeleteDC(dc);
    s.destroyTopLevel(w);
}

TEST(DisplayScreen, ScreenshotRoundTripsThroughPng)
{
    SmallScreen screen;
    auto& s = display::Screen::instance();
    auto w = s.createTopLevel(RECT{8, 8, 24, 24});
    Paint(w, RGB(1, 2, 3));
    s.present();
    const std::string path = testkit::TestOutputFolder() + "/screen_roundtrip.png";
    ASSERT_TRUE(s.screenshot(path));
    auto back = display::ReadPng(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 64);
    // The surface pixel has alpha on top, then red, green and blue, whereas the COLORREF RGB(1, 2,
    // 3) is 0x00030201.
    EXPECT_EQ(back->getPixel(10, 10), 0xFF010203u);
    const testkit::ImageDiff diff = testkit::CompareImages(*back, *s.frameBuffer(), 0);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_EQ(diff.mismatches, 0);
    std::remove(path.c_str());
    s.destroyTopLevel(w);
}

// Presentations made while no one looks at the frame buffer are composed when
// it is looked at: each way of looking sees the last one, the window moved
// away included.
TEST(DisplayScreen, EachLookAtTheFrameSeesTheLastPresentation)
{
    using Look = COLORREF (*)(display::Screen&, int x, int y);
    // Five ways of reading a pixel behind one signature; the lambdas capture nothing, so they
    // convert to plain function pointers.
    const std::pair<const char*, Look> looks[] = {
        {"screenPixel", [](display::Screen& s, int x, int y) { return s.screenPixel(x, y); }},
        {"frameBuffer",
         [](display::Screen& s, int x, int y) {
             return gdi::PixelToColorRef(s.frameBuffer()->getPixel(x, y) & 0x00FFFFFFu);
         }},
        {"readFrame",
         [](display::Screen& s, int x, int y) {
             // No RGB value equals CLR_INVALID, so a callback that never runs shows up as a
             // failure.
             COLORREF seen = CLR_INVALID;
             s.readFrame([&](const gdi::Surface& frame, const RECT&) {
                 seen = gdi::PixelToColorRef(frame.getPixel(x, y) & 0x00FFFFFFu);
             });
             return seen;
         }},
        {"screen DC",
         [](display::Screen& s, int x, int y) {
             HDC dc = s.createScreenDc();
             const COLORREF seen = GetPixel(dc, x, y);
             DeleteDC(dc);
             return seen;
         }},
        {"screenshot",
         [](display::Screen& s, int x, int y) {
             const std::string path = testkit::TestOutputFolder() + "/screen_look.png";
             auto back = s.screenshot(path) ? display::ReadPng(path) : nullptr;
             std::remove(path.c_str());
             return back ? gdi::PixelToColorRef(back->getPixel(x, y) & 0x00FFFFFFu) : CLR_INVALID;
         }},
    };
    for (const auto& [name, look] : looks) {
        SCOPED_TRACE(name);
        // Made anew for each way of looking, so that none starts from the windows of the one
        // before.
        SmallScreen screen;
        auto& s = display::Screen::instance();
        auto back = s.createTopLevel(RECT{0, 0, 64, 48});
        auto front = s.createTopLevel(RECT{8, 8, 24, 24});
        Paint(back, RGB(255, 0, 0));
        s.present();
        // Three presentations with no look between them; only the last colour may be seen.
        for (const COLORREF colour : {RGB(0, 0, 255), RGB(0, 255, 0), RGB(9, 8, 7)}) {
            Paint(front, colour);
            s.present();
        }
        EXPECT_EQ(look(s, 10, 10), RGB(9, 8, 7));
        EXPECT_EQ(look(s, 30, 30), RGB(255, 0, 0));
        // No present follows the move, so the next look must already find the window's old place
        // uncovered. Column 10 was inside the old 8 to 23, and column 40 is inside the new 32 to
        // 47.
        s.setRect(front, RECT{32, 8, 48, 24});
        EXPECT_EQ(look(s, 10, 10), RGB(255, 0, 0)) << "where the window was";
        EXPECT_EQ(look(s, 40, 10), RGB(9, 8, 7));
        s.destroyTopLevel(front);
        s.destroyTopLevel(back);
    }
}

// While a screen DC is held, drawings over the frame and presentations keep
// their order: a presentation covers what the DC drew before it, not after.
TEST(DisplayScreen, AScreenDcSeesPresentationsInTheirOrder)
{
    SmallScreen screen;
    auto& s = display::Screen::instance();
    auto w = s.createTopLevel(RECT{0, 0, 64, 48});
    Paint(w, RGB(255, 0, 0));
    s.present();
    HDC dc = s.createScreenDc();
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    const RECT drawn{0, 0, 16, 16};
    FillRect(dc, &drawn, white);
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 255, 255));
    Paint(w, RGB(0, 0, 255));
    s.present();
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 0, 255)) << "the presentation covers the drawing before it";
    FillRect(dc, &drawn, white);
    EXPECT_EQ(s.screenPixel(4, 4), RGB(255, 255, 255)) << "the drawing after it stays";
    EXPECT_EQ(s.screenPixel(40, 40), RGB(0, 0, 255));
    DeleteObject(white);
    DeleteDC(dc);
    s.destroyTopLevel(w);
}

TEST(TestkitImages, ToleranceAndIgnoredRegion)
{
    auto a = gdi::Surface::create(4, 4, 32, true), b = gdi::Surface::create(4, 4, 32, true);
    // The pixels differ by 3 in one channel and by 0x50, or 80, in another. Tolerance 3 lets the
    // first pass, so a difference equal to the tolerance is no mismatch; tolerance 2 counts both.
    b->row32(1)[1] = 0x00000003u;
    b->row32(2)[2] = 0x00500000u;
    EXPECT_EQ(testkit::CompareImages(*a, *b, 3).mismatches, 1);
    EXPECT_EQ(testkit::CompareImages(*a, *b, 2).mismatches, 2);
    // Right and bottom are exclusive, so the region is just pixel (2, 2), the one that differs by
    // 80.
    const gdi::Region ignore(RECT{2, 2, 3, 3});
    EXPECT_EQ(testkit::CompareImages(*a, *b, 3, &ignore).mismatches, 0);
    EXPECT_FALSE(testkit::CompareImages(*a, *gdi::Surface::create(4, 5, 32, true), 0).sameSize);
}

TEST(TestkitImages, GoldenMismatchWritesActualAndDifference)
{
    auto actual = gdi::Surface::create(3, 3, 32, true);
    const std::string folder = testkit::TestOutputFolder();
    const std::string golden = folder + "/golden_probe.png";
    ASSERT_TRUE(display::WritePng(*actual, golden, false));
    EXPECT_TRUE(testkit::MatchesGolden(*actual, golden, 0, "golden_probe_same"));
    actual->row32(1)[1] = 0x00FFFFFFu;
    EXPECT_FALSE(testkit::MatchesGolden(*actual, golden, 10, "golden_probe_changed"));
    // A failed match leaves two pictures named after the last argument, .diff.png and .actual.png;
    // both are removed below with the golden file.
    auto diff = display::ReadPng(folder + "/golden_probe_changed.diff.png");
    ASSERT_NE(diff, nullptr);
    EXPECT_EQ(diff->getPixel(1, 1), 0xFFFF0000u) << "the differing pixel is marked red";
    std::remove(golden.c_str());
    std::remove((folder + "/golden_probe_changed.diff.png").c_str());
    std::remove((folder + "/golden_probe_changed.actual.png").c_str());
    EXPECT_EQ(display::ReadPng(folder + "/no_such_file.png"), nullptr);
}
