// The flat API's contract: start-up, refusing null and deleted objects,
// graphics on every kind of DC, blending arithmetic on the DC's bytes, the
// pixel-centre rule, gradient values at sample points, and images.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "platform/display/Png.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PrinterPage.h"
#include "tests/platform/gdiplus/GdiPlusFixture.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PrinterPage;

namespace marlevo::gdiplus_test {
namespace {

// The steps are one sequence and must begin while GDI+ is not running, or the first call could not
// answer GdiplusNotInitialized. It therefore stands without the GdiPlusTest fixture.
TEST(GdiPlusStartup, TakesVersionOneOnlyAndRefusesCallsBeforeIt)
{
    GpMatrix* matrix = nullptr;
    EXPECT_EQ(GdipCreateMatrix(&matrix), GdiplusNotInitialized);
    EXPECT_EQ(matrix, nullptr);

    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
    // A refused start must not hand out a token, since a caller could take it for something to
    // shut down.
    EXPECT_EQ(token, 0u);

    input.GdiplusVersion = 1;
    // With the background thread suppressed the caller has to run the notification hooks itself.
    // They are returned through the output structure, so a null output cannot be accepted.
    input.SuppressBackgroundThread = TRUE;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), InvalidParameter) << "the hooks need somewhere to go";
    GdiplusStartupOutput output{};
    ASSERT_EQ(GdiplusStartup(&token, &input, &output), Ok);
    ASSERT_NE(output.NotificationHook, nullptr);
    ASSERT_NE(output.NotificationUnhook, nullptr);
    ULONG_PTR hookToken = 0;
    EXPECT_EQ(output.NotificationHook(&hookToken), Ok);
    // Unhooking takes the token the hook returned and comes before the shutdown.
    output.NotificationUnhook(hookToken);
    EXPECT_EQ(GdipCreateMatrix(&matrix), Ok);
    GdiplusShutdown(token);
    // The matrix is left alive across the shutdown on purpose. The started check has to come
    // before the object check, so the answer is GdiplusNotInitialized and not InvalidParameter.
    EXPECT_EQ(GdipDeleteMatrix(matrix), GdiplusNotInitialized) << "objects end with the last shutdown";

    WithholdExport("gdiplus.dll", nullptr);
    // Back to FALSE, so that the null output is valid again and the withheld library is the only
    // reason left for failing.
    input.SuppressBackgroundThread = FALSE;
    EXPECT_NE(GdiplusStartup(&token, &input, nullptr), Ok) << "a system without the library";
    // The check above is an EXPECT, so even when it fails this line runs and later tests do not
    // inherit the withheld library.
    ResetSystemProfile();
}

TEST_F(GdiPlusTest, NullAndDeletedObjectsAreRefusedAndNothingIsTouched)
{
    PixelCanvas canvas(16, -16, 0xFFFFFFFF);
    GpGraphics* graphics = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(nullptr, &graphics), InvalidParameter);
    EXPECT_EQ(graphics, nullptr);
    ASSERT_EQ(GdipCreateFromHDC(canvas.dc(), &graphics), Ok);
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(0xFF000000, 3, UnitWorld, &pen), Ok);
    // Both pointers keep their old values after deletion. The table below passes them on as stale
    // handles.
    ASSERT_EQ(GdipDeletePen(pen), Ok);
    ASSERT_EQ(GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush)), Ok);

    // Holds a finished status, not a deferred call. All the calls run in list order while the
    // vector is being built, before the first check.
    struct Call {
        const char* why;
        GpStatus status;
    };
    // Path and region are never created; they only give the null arguments a type.
    GpPath* path = nullptr;
    GpRegion* region = nullptr;
    for (const Call& call : std::vector<Call>{
             {"a deleted pen", GdipDrawLine(graphics, pen, 0, 8, 16, 8)},
             {"a deleted brush", GdipFillRectangle(graphics, reinterpret_cast<GpBrush*>(brush), 0, 0, 16, 16)},
             {"deleting twice", GdipDeletePen(pen)},
             {"a null graphics", GdipGraphicsClear(nullptr, 0xFF000000)},
             {"a null path", GdipAddPathLine(path, 0, 0, 1, 1)},
             {"a null region", GdipSetInfinite(region)},
             {"a null matrix", GdipSetWorldTransform(graphics, nullptr)},
             {"a null bitmap", GdipBitmapSetPixel(nullptr, 0, 0, 0)},
             {"a brush where a pen goes",
              GdipDrawLine(graphics, reinterpret_cast<GpPen*>(brush), 0, 8, 16, 8)},
         }) {
        EXPECT_EQ(call.status, InvalidParameter) << call.why;
    }
    // All 256 pixels must still be white, so a refused call may not draw first and report the
    // error afterwards.
    EXPECT_EQ(canvas.count(0xFFFFFF), 16 * 16) << "nothing was drawn";
    EXPECT_EQ(GdipDeleteGraphics(graphics), Ok);
}

TEST_F(GdiPlusTest, GraphicsDrawOnMemoryWindowAndPrinterDcs)
{
    // Memory DC over a bottom-up DIB: y runs down all the same.
    PixelCanvas bottomUp(20, 20, 0xFFFFFFFF);
    Graphics memory(bottomUp.dc());
    SolidBrush red(Color(255, 255, 0, 0));
    ASSERT_EQ(memory.FillRectangle(&red, 0.0f, 0.0f, 10.0f, 5.0f), Ok);
    // The fill covers rows 0 to 4. If y ran upwards it would land in rows 15 to 19 and this pixel
    // would stay white.
    EXPECT_EQ(bottomUp.rgb(2, 2), 0xFF0000u);
    EXPECT_EQ(bottomUp.rgb(2, 12), 0xFFFFFFu);

    // A window DC: the window's own place on its top-level surface.
    marlevo::testkit::HeadlessDesktop desktop;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "GdiPlusTarget";
    RegisterClassA(&windowClass);
    // A WS_POPUP window without a border has its client area at its own origin. Its offset of (30,
    // 40) shows up any drawing that forgets to add the window's position.
    HWND window = CreateWindowExA(0, "GdiPlusTarget", "", WS_POPUP | WS_VISIBLE, 30, 40, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Messages left over from creation are handled now, not between the drawing and the reading
    // back.
    marlevo::testkit::PumpUntilIdle();
    HDC windowDc = GetDC(window);
    {
        // The inner scope ends the Graphics before the DC is read with GetPixel and released; it
        // must not outlive the DC it draws on.
        Graphics onWindow(windowDc);
        ASSERT_EQ(onWindow.GetLastStatus(), Ok);
        onWindow.FillRectangle(&red, 5.0f, 5.0f, 10.0f, 10.0f);
    }
    // The rectangle covers 5 to 14 in both directions, so (8, 8) is inside and (30, 30) is well
    // outside.
    EXPECT_EQ(GetPixel(windowDc, 8, 8), RGB(255, 0, 0));
    EXPECT_NE(GetPixel(windowDc, 30, 30), RGB(255, 0, 0));
    ReleaseDC(window, windowDc);
    DestroyWindow(window);

    // A printer page.
    PrinterPage page;
    ASSERT_NE(page.dc(), nullptr);
    {
        // Scoped like the window's Graphics, so that drawing has ended before the page is read.
        Graphics onPage(page.dc());
        ASSERT_EQ(onPage.GetLastStatus(), Ok);
        onPage.FillRectangle(&red, 100.0f, 100.0f, 50.0f, 50.0f);
    }
    EXPECT_EQ(GetPixel(page.dc(), 120, 120), RGB(255, 0, 0));
}

TEST_F(GdiPlusTest, DcsBelowThirtyTwoBitsAreDrawnInTheirOwnDepth)
{
    struct Case {
        int bitsPerPixel;
        COLORREF drawn;   // what the red rectangle reads back as
    };
    const Case cases[] = {
        {24, RGB(255, 0, 0)},
        {16, RGB(255, 0, 0)},  // 5-5-5 keeps pure red exactly
        {8, RGB(255, 0, 0)},   // the palette's red entry
        {4, RGB(255, 0, 0)},
        {1, RGB(0, 0, 0)},     // black and white: red is nearer black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        // BITMAPINFO declares room for a single colour. This layout puts 256 behind the header,
        // enough for the 8-bit table, and the cast below relies on the two members being adjacent.
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info{};
        // The negative height makes the bitmap top-down. A colour count of 0 means the full table
        // for the depth.
        info.header = {sizeof(BITMAPINFOHEADER), 16, -12, 1, WORD(c.bitsPerPixel), BI_RGB, 0, 0, 0, 0, 0};
        // Palette: black, white (so whiteness is white however it is made), red, then greys.
        const RGBQUAD palette[3] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}};
        // 256, 16 or 2 entries for 8, 4 and 1 bits, and none for 16 and 24.
        const int entries = c.bitsPerPixel <= 8 ? 1 << c.bitsPerPixel : 0;
        // RGBQUAD stores blue first, so {0, 0, 255} is red. At 1 bit the loop stops after black
        // and white, and red never enters the palette.
        for (int i = 0; i < entries; ++i)
            info.colours[i] = i < 3 ? palette[i] : RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        ASSERT_NE(bitmap, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, 16, 12, WHITENESS);
        // One black pixel far from the rectangle: drawing must keep what the bitmap already holds,
        // not only fill its own area correctly.
        SetPixel(dc, 15, 11, RGB(0, 0, 0));
        {
            Graphics graphics(dc);
            ASSERT_EQ(graphics.GetLastStatus(), Ok);
            SolidBrush red(Color(255, 255, 0, 0));
            EXPECT_EQ(graphics.FillRectangle(&red, 2.0f, 3.0f, 6.0f, 4.0f), Ok);
        }
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                // The filled rectangle in pixels: x 2 to 7 and y 3 to 6, from the origin (2, 3)
                // and the size 6 by 4.
                const bool inside = x >= 2 && x < 8 && y >= 3 && y < 7;
                const COLORREF want = inside ? c.drawn : (x == 15 && y == 11 ? RGB(0, 0, 0) : RGB(255, 255, 255));
                // Stops at the first wrong pixel, where an EXPECT could report up to 192 of them
                // for one depth.
                ASSERT_EQ(GetPixel(dc, x, y), want) << x << "," << y;
            }
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST_F(GdiPlusTest, DashCapsEndEveryDashAndTheLinesEndsKeepTheirOwnCaps)
{
    // Width 4, dashes of 2 widths on and 2 off: ink over [10, 18), [26, 34), [42, 50), [58, 60].
    PixelCanvas canvas(80, -40, 0xFFFFFFFF);
    Graphics graphics(canvas.dc());
    Pen pen(Color(255, 0, 0, 0), 4.0f);
    const REAL pattern[] = {2.0f, 2.0f};
    // Dash lengths count in pen widths: 2 at width 4 is 8 pixels, so a dash starts every 16 pixels
    // from x = 10.
    pen.SetDashPattern(pattern, 2);
    pen.SetLineCap(LineCapFlat, LineCapRound, DashCapTriangle);
    ASSERT_EQ(graphics.DrawLine(&pen, 10.0f, 10.0f, 60.0f, 10.0f), Ok);
    // Captures the canvas by reference, so it also sees the refills and lines made further down.
    auto inked = [&](int x, int y) { return canvas.rgb(x, y) != 0xFFFFFF; };
    EXPECT_FALSE(inked(9, 10)) << "the line starts flat";
    EXPECT_TRUE(inked(12, 9));
    // The triangle is half the pen width long and ends at x = 20. One pixel out, at 19, it reaches
    // only 1 pixel to either side of y = 10, so row 8 stays white.
    EXPECT_TRUE(inked(19, 10)) << "a triangle two pixels beyond the first dash's end";
    EXPECT_FALSE(inked(19, 8)) << "narrowing towards its tip";
    // The caps reach x = 20 from the left and x = 24 from the right, which leaves this pixel free.
    EXPECT_FALSE(inked(22, 10)) << "the gap";
    EXPECT_TRUE(inked(25, 10)) << "the next dash starts with a triangle too";
    EXPECT_FALSE(inked(25, 8));
    EXPECT_TRUE(inked(61, 10)) << "the line ends round";
    // The round cap has radius 2, and this point is about 1.4 away from the end at (60, 10).
    EXPECT_TRUE(inked(61, 9));

    // Anchor caps sit centred on the end point and are bigger than the line.
    struct Anchor {
        LineCap cap;
        std::vector<POINT> inside, outside;  // relative to the end point (50, 30) of a width-4 line
    };
    // The line reaches only 2 pixels to either side, so ink 3 pixels off can come only from the
    // cap. The diamond is told from the square by its empty (3, 3), and the arrow has its tip on
    // the end point and widens backwards.
    const Anchor anchors[] = {
        {LineCapRoundAnchor, {{0, 3}, {3, 0}, {0, -3}}, {{4, 4}, {0, 5}}},
        {LineCapSquareAnchor, {{3, 3}, {-3, -3}, {3, -3}}, {{5, 0}, {0, 5}}},
        {LineCapDiamondAnchor, {{3, 0}, {0, 3}, {-3, 0}}, {{3, 3}, {-3, -3}}},
        {LineCapArrowAnchor, {{-7, 3}, {-7, -3}, {-1, 0}}, {{1, 0}, {-2, 3}}},
        {LineCapNoAnchor, {{-1, 0}}, {{1, 0}, {-2, 3}}},
    };
    for (const Anchor& a : anchors) {
        SCOPED_TRACE(a.cap);
        // Clears the previous anchor; the same Graphics goes on drawing on the refilled canvas.
        canvas.fill(0xFFFFFFFF);
        Pen capped(Color(255, 0, 0, 0), 4.0f);
        capped.SetEndCap(a.cap);
        ASSERT_EQ(graphics.DrawLine(&capped, 20.0f, 30.0f, 50.0f, 30.0f), Ok);
        for (const POINT p : a.inside) EXPECT_TRUE(inked(50 + p.x, 30 + p.y)) << p.x << "," << p.y;
        for (const POINT p : a.outside) EXPECT_FALSE(inked(50 + p.x, 30 + p.y)) << p.x << "," << p.y;
    }
}

TEST_F(GdiPlusTest, BlendingIsPremultipliedOnTheDcsOwnBytes)
{
    // GDI leaves alpha 0: colours still come out as over an opaque picture, and alpha accumulates.
    PixelCanvas canvas(8, -8, 0x00FFFFFF);
    Graphics graphics(canvas.dc());
    SolidBrush halfRed(Color(128, 255, 0, 0));
    graphics.FillRectangle(&halfRed, 0.0f, 0.0f, 4.0f, 8.0f);
    // Premultiplied, the source is alpha 128 and red 128, and the white keeps 127/255 of each
    // channel. Red becomes 128 + 127 = 255, green and blue 127, and alpha 128 + 0 = 128.
    const uint32_t over = canvas.pixel(1, 1);
    EXPECT_EQ(A(over), 128);
    EXPECT_EQ(R(over), 255);
    EXPECT_NEAR(G(over), 127, 1);
    EXPECT_NEAR(B(over), 127, 1);
    graphics.FillRectangle(&halfRed, 0.0f, 0.0f, 4.0f, 8.0f);
    // 128 + 128 * 127 / 255 is about 192.
    EXPECT_NEAR(A(canvas.pixel(1, 1)), 192, 1) << "alpha accumulates";

    // Clearing writes the premultiplied colour with its alpha; what is drawn on transparency keeps it.
    graphics.Clear(Color(0, 0, 0, 0));
    EXPECT_EQ(canvas.pixel(6, 6), 0x00000000u);
    graphics.FillRectangle(&halfRed, 4.0f, 0.0f, 4.0f, 8.0f);
    // On zero bytes only the source remains: alpha 0x80 with red scaled by it from 0xFF to 0x80.
    EXPECT_EQ(canvas.pixel(6, 6), 0x80800000u);
    graphics.Clear(Color(128, 0, 0, 255));
    EXPECT_EQ(canvas.pixel(0, 0), 0x80000080u);
}

TEST_F(GdiPlusTest, AOnePixelLineAtAHalfCoordinateFillsOneRow)
{
    PixelCanvas canvas(40, -40, 0xFFFFFFFF);
    Graphics graphics(canvas.dc());
    // With this mode pixel row 20 spans y from 20 to 21. A one-pixel line centred on 20.5 fits it
    // exactly, where antialiasing would otherwise share it between two rows.
    graphics.SetPixelOffsetMode(PixelOffsetModeHighQuality);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen black(Color(255, 0, 0, 0), 1.0f);
    ASSERT_EQ(graphics.DrawLine(&black, 5.0f, 20.5f, 35.0f, 20.5f), Ok);
    // Starts after the line's first pixel and stops before its last, so only its sides are judged
    // and not its ends.
    for (int x = 6; x < 34; ++x) {
        EXPECT_EQ(canvas.rgb(x, 20), 0x000000u) << x;
        EXPECT_EQ(canvas.rgb(x, 19), 0xFFFFFFu) << x;
        EXPECT_EQ(canvas.rgb(x, 21), 0xFFFFFFu) << x;
    }
    // Without the offset, whole coordinates are pixel centres.
    graphics.SetPixelOffsetMode(PixelOffsetModeNone);
    graphics.DrawLine(&black, 5.0f, 30.0f, 35.0f, 30.0f);
    // The line spans 29.5 to 30.5, which is now exactly row 30.
    EXPECT_EQ(canvas.rgb(20, 30), 0x000000u);
    EXPECT_EQ(canvas.rgb(20, 29), 0xFFFFFFu);
}

// Expected channel of a two-colour blend at t.
int Lerp(int a, int b, double t) { return static_cast<int>(std::lround(a + (b - a) * t)); }

TEST_F(GdiPlusTest, LineGradientsAgreeWithTheirDefinitionAtSamplePoints)
{
    PixelCanvas canvas(200, -10, 0xFFFFFFFF);
    Graphics graphics(canvas.dc());
    graphics.SetPixelOffsetMode(PixelOffsetModeHighQuality);
    struct Case {
        const char* why;
        WrapMode wrap;
        // The lambdas capture nothing, so they convert to plain function pointers.
        double (*at)(double x);  // the gradient position of pixel x's centre
    };
    const std::vector<Case> table = {
        {"tiled: the pattern repeats after 100", WrapModeTile, [](double x) { return std::fmod(x, 100) / 100; }},
        {"flipped: every other repeat runs back",
         WrapModeTileFlipX, [](double x) { return x < 100 ? x / 100 : 1 - (x - 100) / 100; }},
    };
    for (const Case& item : table) {
        SCOPED_TRACE(item.why);
        // The gradient is 100 long but the fill is 200, so the samples from x = 110 on test the
        // wrap mode.
        LinearGradientBrush brush(PointF{0, 0}, PointF{100, 0}, Color(255, 255, 0, 0), Color(255, 0, 0, 255));
        brush.SetWrapMode(item.wrap);
        graphics.FillRectangle(&brush, 0.0f, 0.0f, 200.0f, 10.0f);
        for (int x : {10, 25, 50, 75, 90, 110, 150, 190}) {
            // At x = 110 the position is 0.105 when tiled and 0.895 when flipped, so red should be
            // about 228 in one case and 27 in the other.
            const double t = item.at(x + 0.5);
            const uint32_t p = canvas.pixel(x, 5);
            EXPECT_NEAR(R(p), Lerp(255, 0, t), 2) << x;
            EXPECT_NEAR(B(p), Lerp(0, 255, t), 2) << x;
        }
    }
    // A preset blend: red, green at 0.25, blue.
    LinearGradientBrush preset(RectF{0, 0, 100, 10}, Color(255, 0, 0, 0), Color(255, 0, 0, 0),
                               LinearGradientModeHorizontal);
    const Color colors[] = {Color(255, 255, 0, 0), Color(255, 0, 255, 0), Color(255, 0, 0, 255)};
    const REAL positions[] = {0.0f, 0.25f, 1.0f};
    // The preset colours replace the two blacks given to the constructor. Positions must start at
    // 0 and end at 1.
    ASSERT_EQ(preset.SetInterpolationColors(colors, positions, 3), Ok);
    graphics.FillRectangle(&preset, 0.0f, 0.0f, 100.0f, 10.0f);
    // The centre of pixel 25 is 25.5, just past the green stop at 25, so the value is slightly
    // under 255 and needs the wider tolerance.
    EXPECT_NEAR(G(canvas.pixel(25, 5)), 255, 4);
    EXPECT_NEAR(R(canvas.pixel(12, 5)), Lerp(255, 0, 12.5 / 25), 3);
    // Halfway between green at 25 and blue at 100: (62.5 - 25) / 75 = 0.5.
    EXPECT_NEAR(B(canvas.pixel(62, 5)), Lerp(0, 255, (62.5 - 25) / 75), 3);
    // Vertical mode: the colour changes down the rectangle.
    LinearGradientBrush vertical(RectF{0, 0, 200, 10}, Color(255, 0, 0, 0), Color(255, 255, 255, 255),
                                 LinearGradientModeVertical);
    graphics.FillRectangle(&vertical, 0.0f, 0.0f, 200.0f, 10.0f);
    // The centre of row 2 is 2.5 of 10, hence 0.25 and a value of about 64.
    EXPECT_NEAR(R(canvas.pixel(30, 2)), Lerp(0, 255, 0.25), 2);
    EXPECT_EQ(canvas.pixel(30, 2), canvas.pixel(170, 2));
}

TEST_F(GdiPlusTest, PathGradientsRunFromTheSurroundToTheCentre)
{
    // One pixel larger than the path each way, so column 100 and row 100 lie outside it and can
    // show a spill.
    PixelCanvas canvas(101, -101, 0xFF000000);
    Graphics graphics(canvas.dc());
    graphics.SetPixelOffsetMode(PixelOffsetModeHighQuality);
    GraphicsPath square;
    square.AddRectangle(RectF{0, 0, 100, 100});
    PathGradientBrush brush(&square);
    brush.SetCenterColor(Color(255, 255, 255, 255));
    Color surround(255, 0, 0, 255);
    // Passed by address because the call also reports through it. One colour serves all the points
    // of the path.
    INT count = 1;
    ASSERT_EQ(brush.SetSurroundColors(&surround, &count), Ok);
    graphics.FillRectangle(&brush, 0.0f, 0.0f, 100.0f, 100.0f);
    // Along the line from the centre to the middle of the left edge the blend is linear.
    for (int x : {5, 25, 45}) {
        // The centre is 50 pixels from the left edge: x = 5 gives 5.5 / 50 = 0.11 and a red of
        // about 28.
        const double towardCentre = (x + 0.5) / 50.0;
        EXPECT_NEAR(R(canvas.pixel(x, 50)), Lerp(0, 255, towardCentre), 3) << x;
        // Blue is 255 both at the edge and in the white centre, so it must not change on the way.
        EXPECT_EQ(B(canvas.pixel(x, 50)), 255) << x;
    }
    // Clamped: nothing beyond the path.
    graphics.FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 101.0f);
    // Drawn with a fill larger than the path, this pixel must keep the canvas's black.
    EXPECT_EQ(canvas.rgb(100, 100), 0x000000u);
    EXPECT_EQ(canvas.rgb(100, 50), 0x000000u);
}

TEST_F(GdiPlusTest, TexturesAndImagesTakeTheImageAttributesAlpha)
{
    Bitmap green(4, 4, PixelFormat32bppARGB);
    Graphics onGreen(&green);
    onGreen.Clear(Color(255, 0, 255, 0));
    ColorMatrix half{};
    // Starts from the identity, so that colours pass unchanged; then only the alpha factor is
    // halved.
    for (int i = 0; i < 5; ++i) half.m[i][i] = 1.0f;
    half.m[3][3] = 0.5f;
    ImageAttributes attributes;
    ASSERT_EQ(attributes.SetColorMatrix(&half), Ok);

    PixelCanvas canvas(20, -10, 0xFFFFFFFF);
    Graphics graphics(canvas.dc());
    // A texture takes the attributes when it is built, DrawImage with each call. Both ways must
    // give the same pixels.
    TextureBrush texture(&green, RectF{0, 0, 4, 4}, &attributes);
    ASSERT_EQ(texture.GetLastStatus(), Ok);
    graphics.FillRectangle(&texture, 0.0f, 0.0f, 10.0f, 10.0f);
    graphics.DrawImage(&green, RectF{10, 0, 10, 10}, 0, 0, 4, 4, UnitPixel, &attributes);
    for (int x : {3, 15}) {
        const uint32_t p = canvas.pixel(x, 5);
        // Opaque green at half alpha over white leaves about half of the white's red, 127, while
        // green stays full.
        EXPECT_NEAR(R(p), 127, 1) << x;
        EXPECT_EQ(G(p), 255) << x;
    }
}

TEST_F(GdiPlusTest, BitmapsFromBuffersHandlesAndTheirLockedBits)
{
    // Scan-0 buffers in the three 32-bit formats.
    uint32_t pixels[4] = {0x80FF0000u, 0xFF00FF00u, 0x400000FFu, 0x00000000u};
    struct Case {
        PixelFormat format;
        uint32_t read;  // pixel 0 as GetPixel answers
    };
    for (const Case& item : std::vector<Case>{{PixelFormat32bppARGB, 0x80FF0000u},
                                              {PixelFormat32bppPARGB, 0x80FF0000u},
                                              {PixelFormat32bppRGB, 0xFFFF0000u}}) {
        // The premultiplied format needs its red stored as 0x80 at alpha 0x80 to read back as full
        // red. The format without alpha reads the same kind of pixel as opaque.
        uint32_t source[4] = {item.format == PixelFormat32bppPARGB ? 0x80800000u : pixels[0], pixels[1], pixels[2],
                              pixels[3]};
        // The stride of 8 is two pixels of 4 bytes. The bitmap works on this buffer and makes no
        // copy, so source has to outlive it.
        Bitmap bitmap(2, 2, 8, item.format, reinterpret_cast<BYTE*>(source));
        ASSERT_EQ(bitmap.GetLastStatus(), Ok);
        Color color;
        ASSERT_EQ(bitmap.GetPixel(0, 0, &color), Ok);
        EXPECT_EQ(color.GetValue(), item.read) << item.format;
    }

    Bitmap bitmap(3, 2, PixelFormat32bppARGB);
    BitmapData data{};
    Rect all{0, 0, 3, 2};
    ASSERT_EQ(bitmap.LockBits(&all, ImageLockModeWrite | ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(data.Stride, 3 * 4);
    // A second lock is refused while the first is held, and it must leave data alone: the next
    // line still writes through the first lock's pointer.
    EXPECT_EQ(bitmap.LockBits(&all, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
    // With 3 pixels to a row, index 4 is row 1, column 1.
    static_cast<uint32_t*>(data.Scan0)[4] = 0xFF123456u;
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    Color color;
    // Read only after unlocking, when the written pixel has to be part of the bitmap.
    bitmap.GetPixel(1, 1, &color);
    EXPECT_EQ(color.GetValue(), 0xFF123456u);
    // Clone returns a new object that the caller owns. The part starts at (1, 1), so its own (0,
    // 0) is the pixel written above.
    std::unique_ptr<Bitmap> part(bitmap.Clone(1, 1, 2, 1, PixelFormat32bppARGB));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetWidth(), 2u);
    part->GetPixel(0, 0, &color);
    EXPECT_EQ(color.GetValue(), 0xFF123456u);

    // A 32-bit bitmap handle: its alpha is ignored.
    PixelCanvas dib(2, -2, 0x00ABCDEFu);
    Bitmap fromHandle(dib.bitmap(), nullptr);
    ASSERT_EQ(fromHandle.GetLastStatus(), Ok);
    EXPECT_EQ(fromHandle.GetPixelFormat(), PixelFormat32bppRGB);
    fromHandle.GetPixel(1, 1, &color);
    // The canvas stored alpha 0; read as a format without alpha, the pixel comes back opaque.
    EXPECT_EQ(color.GetValue(), 0xFFABCDEFu);
}

TEST_F(GdiPlusTest, IconsBecomeBitmapsWithTheirTransparency)
{
    // A stock icon is shared by the system, so it is not destroyed here.
    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    Bitmap bitmap(icon);
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    EXPECT_EQ(bitmap.GetPixelFormat(), PixelFormat32bppARGB);
    ICONINFO info{};
    // GetIconInfo makes new bitmaps that the caller must delete, which happens below once the size
    // has been read.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    // A monochrome icon has no colour bitmap, only a mask. Only the width is compared, because
    // such a mask is twice as high as the icon.
    GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(bitmap.GetWidth(), static_cast<UINT>(colour.bmWidth));
    int transparent = 0, opaque = 0;
    for (UINT y = 0; y < bitmap.GetHeight(); ++y) {
        for (UINT x = 0; x < bitmap.GetWidth(); ++x) {
            Color c;
            bitmap.GetPixel(static_cast<INT>(x), static_cast<INT>(y), &c);
            // Partly transparent pixels enter neither count, so the two need not add up to the
            // whole picture.
            if (c.GetA() == 0) ++transparent;
            if (c.GetA() == 255) ++opaque;
        }
    }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(transparent, 0) << "the corners of the picture stay see-through";
}

TEST_F(GdiPlusTest, SourceCopyReplacesAndNearestNeighbourKeepsPixelsWhole)
{
    PixelCanvas canvas(20, -10, 0xFFFFFFFF);
    Graphics graphics(canvas.dc());
    SolidBrush halfBlue(Color(128, 0, 0, 255));
    graphics.SetCompositingMode(CompositingModeSourceCopy);
    graphics.FillRectangle(&halfBlue, 0.0f, 0.0f, 10.0f, 10.0f);
    // Blending over the white would have left about 127 in red and green.
    EXPECT_EQ(canvas.pixel(5, 5), 0x80000080u) << "the premultiplied colour itself, nothing of the white";
    // Set back so that the images below are drawn with normal blending.
    graphics.SetCompositingMode(CompositingModeSourceOver);

    Bitmap two(2, 1, PixelFormat32bppARGB);
    two.SetPixel(0, 0, Color(255, 255, 0, 0));
    two.SetPixel(1, 0, Color(255, 0, 0, 255));
    graphics.SetInterpolationMode(InterpolationModeNearestNeighbor);
    graphics.DrawImage(&two, RectF{10, 0, 10, 10});
    // Two pixels stretched over ten columns: red takes 10 to 14 and blue 15 to 19, so the colours
    // meet between these two checks.
    EXPECT_EQ(canvas.rgb(14, 5), 0xFF0000u);
    EXPECT_EQ(canvas.rgb(15, 5), 0x0000FFu) << "no blend at the middle";
    graphics.SetInterpolationMode(InterpolationModeHighQualityBilinear);
    graphics.DrawImage(&two, RectF{10, 0, 10, 10});
    // Only requires that the pixel is no longer pure blue; the exact mix is left open.
    EXPECT_NE(canvas.rgb(15, 5), 0x0000FFu) << "blended across the middle";
}

// Turns each byte into one 16-bit unit without decoding UTF-8, so it suits ASCII paths only.
std::u16string PathOf(const std::string& path)
{
    return std::u16string(path.begin(), path.end());
}

TEST_F(GdiPlusTest, ImageFilesDecodeThroughThePlatformAndBadOnesGiveAClearStatus)
{
    const std::string fixtures = std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/res/fixtures/";
    for (const char* name : {"red.png", "greys24.bmp", "app.ico"}) {
        // The temporary string lives until the constructor returns, which is long enough for the
        // path to be read.
        Bitmap bitmap(reinterpret_cast<const WCHAR*>(PathOf(fixtures + name).c_str()));
        EXPECT_EQ(bitmap.GetLastStatus(), Ok) << name;
        EXPECT_GT(bitmap.GetWidth(), 0u) << name;
    }
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/marlevo-gdiplus-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    struct Case {
        const char* why;
        std::string bytes;
        Status status;
    };
    // Takes ints because values above 0x7F do not fit a signed char in a braced list. Zero bytes
    // are kept, where a string built from a plain literal would end at the first one.
    const auto bytes = [](std::initializer_list<int> values) {
        std::string out;
        for (int v : values) out.push_back(static_cast<char>(v));
        return out;
    };
    // Data of a known kind that is broken gives InvalidParameter, while data no decoder claims
    // gives UnknownImageFormat.
    const std::vector<Case> table = {
        {"a PNG cut after its signature",
         bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}), InvalidParameter},
        {"a BMP whose header lies about its size",
         bytes({'B', 'M', 0x10, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}),
         InvalidParameter},
        {"an icon directory pointing past the file",
         bytes({0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0xFF, 0xFF, 0, 0, 0xF0, 0, 0, 0}), InvalidParameter},
        {"a format nobody decodes", "GIF89a....", UnknownImageFormat},
    };
    for (const Case& item : table) {
        const std::string path = std::string(folder) + "/bad";
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the decoder opens the file.
        std::ofstream(path, std::ios::binary) << item.bytes;
        GpBitmap* bitmap = nullptr;
        EXPECT_EQ(GdipCreateBitmapFromFile(reinterpret_cast<const WCHAR*>(PathOf(path).c_str()), &bitmap), item.status)
            << item.why;
        // A failed load must leave the pointer null, so there is nothing to dispose of.
        EXPECT_EQ(bitmap, nullptr) << item.why;
        // Each case removes its file, since rmdir at the end works only on an empty folder.
        std::remove(path.c_str());
    }
    GpBitmap* missing = nullptr;
    // A missing file has a status of its own, distinct from one that exists but cannot be decoded.
    EXPECT_EQ(GdipCreateBitmapFromFile(reinterpret_cast<const WCHAR*>(PathOf(std::string(folder) + "/none.png").c_str()),
                                       &missing),
              FileNotFound);
    rmdir(folder);
}

}  // namespace
}  // namespace marlevo::gdiplus_test
