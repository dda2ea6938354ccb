// The GDI+ back end of the graphics manager on memory DCs over 32-bit DIB
// sections, window DCs of the headless desktop and a printer page: its
// drawing cycle, state, brushes, drawing operations, geometries, text
// formats and images, read back as pixels or as GDI+ paths and regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../GraphicsResourcesTest.h"
#include "platform/afxwin/CWnd.h"
#include "platform/base/Files.h"
#include "platform/display/Screen.h"
#include "platform/testkit/ColouredWindows.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/PrinterPage.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTSplineGeometry.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

using namespace Gdiplus;
using marlevo::testkit::PixelCanvas;

namespace kt_gdiplus_test {
namespace {

const CKTColor kRed(1, 0, 0);
const CKTColor kBlue(0, 0, 1);
const CKTColor kWhite(1, 1, 1);
const CKTColor kGrey(0.5, 0.5, 0.5);

// A manager drawing on a top-down canvas, unbuffered.
struct Painted {
    // Declared first and so destroyed last: the DC and the manager both draw into this canvas and
    // must be gone before it.
    PixelCanvas canvas;
    CDC dc;
    std::unique_ptr<CKTGraphicsManagerGdiPlus> manager;
    Painted(int width, int height, uint32_t fill = 0xFFFFFFFF) : canvas(width, -height, fill)
    {
        dc.Attach(canvas.dc());
        // The manager is drawing as soon as it is constructed on a DC, so tests draw without
        // BeginDraw. Unbuffered, its output reaches the canvas at once and can be read without
        // EndDraw.
        manager = std::make_unique<CKTGraphicsManagerGdiPlus>(&dc, FALSE);
    }
    ~Painted()
    {
        // The manager goes while its CDC still has a DC attached. Detaching afterwards keeps the
        // CDC's destructor from deleting a DC that belongs to the canvas.
        manager.reset();
        dc.Detach();
    }
    uint32_t At(int x, int y) const { return canvas.rgb(x, y); }
};

// Lets a list of points be written in place as an argument, in the order in which they are added.
struct Points : CKTPointsArray {
    Points(std::initializer_list<CKTPoint> points)
    {
        for (const CKTPoint& point : points) Add(point);
    }
};

int Red(uint32_t pixel) { return int(pixel >> 16 & 0xFF); }
int Blue(uint32_t pixel) { return int(pixel & 0xFF); }

// ---- the drawing cycle ----

TEST(KTGraphicsManagerGdiPlusCycle, ANullDCDrawsNothingUntilBoundAndBegun)
{
    PixelCanvas canvas(10, -10);
    CKTGraphicsManagerGdiPlus manager;
    EXPECT_FALSE(manager.IsDrawing());
    EXPECT_FALSE(manager.BeginDraw()) << "no current DC: no cycle whose calls all fail";
    EXPECT_FALSE(manager.IsDrawing());
    // A call outside a cycle must be harmless even with no DC bound. CKTRect takes left, right,
    // top, bottom, so this is the whole 10 x 10 canvas.
    manager.FillRectangle(CKTRect(0, 10, 0, 10), CKTBrush(kRed));
    CDC dc;
    dc.Attach(canvas.dc());
    manager.BindDC(&dc, FALSE);
    EXPECT_FALSE(manager.IsDrawing()) << "binding does not begin";
    EXPECT_TRUE(manager.BeginDraw());
    // A nested begin is refused without ending the open cycle, so the fill below still lands.
    EXPECT_FALSE(manager.BeginDraw()) << "a cycle is open";
    EXPECT_TRUE(manager.IsDrawing()) << "and kept";
    EXPECT_TRUE(manager.IsAntialiasingEnabled());
    manager.FillRectangle(CKTRect(0, 10, 0, 10), CKTBrush(kRed));
    manager.EndDraw();
    EXPECT_EQ(canvas.rgb(5, 5), 0xFF0000u);
    // The same manager and DC as before, with blue in place of red, so a fill that still got
    // through after EndDraw would change the pixel.
    manager.FillRectangle(CKTRect(0, 10, 0, 10), CKTBrush(kBlue));
    EXPECT_EQ(canvas.rgb(5, 5), 0xFF0000u) << "ended: nothing drawn";
    dc.Detach();
}

TEST(KTGraphicsManagerGdiPlusCycle, AWindowDCIsBufferedAndAPrinterDrawnDirectly)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    spy.SetHandler(marlevo::testkit::PaintInWindowColour());
    HWND window = marlevo::testkit::CreateColouredWindow(spy, "gdiplus", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr,
                                                         RGB(0, 255, 0));
    // The window has to have painted itself green by now, because the buffered part compares
    // against that green before the copy.
    marlevo::testkit::PumpUntilIdle();
    HDC windowDc = GetDC(window);
    CDC dc;
    dc.Attach(windowDc);
    {
        // Buffered drawing goes to a DC of the manager's own, which is why the current DC differs
        // from the one passed in.
        CKTGraphicsManagerGdiPlus manager(&dc, TRUE);
        ASSERT_TRUE(manager.IsDoubleBuffered());
        EXPECT_NE(manager.GetCurrentDC(), &dc);
        manager.FillRectangle(CKTRect(0, 20, 0, 30), CKTBrush(kRed));
        EXPECT_EQ(GetPixel(windowDc, 5, 5), RGB(0, 255, 0)) << "nothing reaches the window before the end";
        manager.EndDraw();
        EXPECT_EQ(GetPixel(windowDc, 5, 5), RGB(255, 0, 0)) << "one copy at the end";
    }
    {
        // The same window DC without buffering: the buffer depends on the argument and not on the
        // window alone.
        CKTGraphicsManagerGdiPlus direct(&dc, FALSE);
        EXPECT_FALSE(direct.IsDoubleBuffered());
    }
    // Detached before the release, since the window DC must go back through ReleaseDC and not be
    // deleted by the CDC.
    dc.Detach();
    ReleaseDC(window, windowDc);
    DestroyWindow(window);

    marlevo::testkit::PrinterPage page;
    CDC printer;
    printer.Attach(page.dc());
    {
        // Buffering is asked for here and must be refused: the current DC stays the printer's own,
        // and the red is on the page without any EndDraw.
        CKTGraphicsManagerGdiPlus manager(&printer, TRUE);
        EXPECT_FALSE(manager.IsDoubleBuffered()) << "a printer is never buffered";
        EXPECT_EQ(manager.GetCurrentDC(), &printer);
        manager.FillRectangle(CKTRect(100, 150, 100, 140), CKTBrush(kRed));
    }
    EXPECT_EQ(GetPixel(page.dc(), 120, 120), RGB(255, 0, 0));
    printer.Detach();
}

TEST(KTGraphicsManagerGdiPlusCycle, OffscreenManagersStartFromTheParentsPixelsAndEndInTheirImage)
{
    Painted p(40, 40);
    // Fills x 10 to 20 in the parent. The off-screen rectangle starts at (10, 10), so this red
    // becomes columns 0 to 9 of the picture.
    p.manager->FillRectangle(CKTRect(10, 20, 10, 30), CKTBrush(kRed));
    CKTImage picture;
    EXPECT_EQ(p.manager->CreateOffscreenManager(CKTRect(0, 0.9, 0, 10), &picture), nullptr) << "0.9 pixels wide";
    EXPECT_EQ(p.manager->CreateOffscreenManager(CKTRect(0, 10, 0, 10), nullptr), nullptr) << "nowhere to draw";
    std::unique_ptr<CKTGraphicsManager> offscreen(p.manager->CreateOffscreenManager(CKTRect(10, 30, 10, 30), &picture));
    ASSERT_NE(offscreen, nullptr);
    // Given in the off-screen manager's own coordinates, from its top left corner: columns 15 to
    // 19 of a picture 20 wide.
    offscreen->FillRectangle(CKTRect(15, 20, 0, 20), CKTBrush(kBlue));
    offscreen->EndDraw();
    // The off-screen manager is gone before the picture is read, so the bitmap has to live on in
    // the image.
    offscreen.reset();
    auto* bitmap = static_cast<Bitmap*>(static_cast<Image*>(picture.GetNativeObject()));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 20u);
    Color colour;
    bitmap->GetPixel(2, 2, &colour);
    EXPECT_EQ(colour.GetValue() & 0xFFFFFF, 0xFF0000u) << "the parent's red under the rectangle";
    bitmap->GetPixel(17, 2, &colour);
    EXPECT_EQ(colour.GetValue() & 0xFFFFFF, 0x0000FFu) << "drawn off-screen";
    // Column 12 is x 22 in the parent, beyond the red and before the blue, so it shows the
    // parent's white.
    bitmap->GetPixel(12, 2, &colour);
    EXPECT_EQ(colour.GetValue() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(p.manager->IsRegistered(&picture)) << "owned by the parent";
}

TEST(KTGraphicsManagerGdiPlusCycle, ClearPaintsTheWindowColourOrTheGivenOne)
{
    Painted p(4, 4);
    p.manager->Clear();
    // clrWindow is a COLORREF with red in the low byte, while the canvas gives red in the high
    // one, so the expected value is put together channel by channel.
    EXPECT_EQ(p.At(1, 1), globalData.clrWindow == 0 ? 0u : ((GetRValue(globalData.clrWindow) << 16) |
                                                             (GetGValue(globalData.clrWindow) << 8) |
                                                             GetBValue(globalData.clrWindow)));
    EXPECT_EQ(p.canvas.alpha(1, 1), 255);
    p.manager->Clear(CKTColor(1, 0, 0, 0.5));
    // 0.5 * 255 is 127.5, cut to 127. Clearing replaces the pixels: blending over the opaque
    // canvas would have left the alpha at 255.
    EXPECT_EQ(p.canvas.alpha(1, 1), 127);
}

TEST(KTGraphicsManagerGdiPlusState, TransformsAreSavedRestoredAndTurnCounterClockwise)
{
    Painted p(30, 30);
    EXPECT_FALSE(p.manager->PopTransform()) << "nothing saved";
    p.manager->PushTransform();
    // Relative to (10, 10) the rectangle below lies 4 to 8 to the right. A quarter turn
    // counter-clockwise puts it 4 to 8 above, at y 2 to 6, where the probe (10, 4) finds it.
    p.manager->Rotate(90, CKTPoint(10, 10));
    // Right of the centre before the turn: above it after a quarter turn counter-clockwise.
    p.manager->FillRectangle(CKTRect(14, 18, 9, 11), CKTBrush(kRed));
    EXPECT_TRUE(p.manager->PopTransform());
    p.manager->FillRectangle(CKTRect(14, 18, 20, 22), CKTBrush(kBlue));
    EXPECT_EQ(p.At(10, 4), 0xFF0000u);
    // The place the rectangle would take without the turn has to stay white.
    EXPECT_EQ(p.At(16, 10), 0xFFFFFFu);
    EXPECT_EQ(p.At(16, 21), 0x0000FFu) << "restored";
    p.manager->Scale(CKTSize(2, 2), CKTPoint(-1, -1));
    // Translation applies before the scale: x 0 to 1 moves to 1 to 2 and is then doubled to 2 to
    // 4, which covers pixel 3. In the other order x would run from 1 to 3 and miss it.
    p.manager->Translate(CKTSize(1, 0));
    p.manager->FillRectangle(CKTRect(0, 1, 12, 13), CKTBrush(kRed));
    EXPECT_EQ(p.At(3, 25), 0xFF0000u) << "translation prepended to the scale";
    p.manager->ResetTransform();
    CKTTransformMatrix shortList;
    // One value alone doubles x and leaves y as it is, so the 2 x 2 rectangle becomes 4 x 2: pixel
    // (3, 1) is inside and (1, 3) is below it.
    shortList.AppendValue(2.0);
    p.manager->MultiplyTransform(shortList);
    p.manager->FillRectangle(CKTRect(0, 2, 0, 2), CKTBrush(kBlue));
    EXPECT_EQ(p.At(3, 1), 0x0000FFu) << "missing values are the identity's: (2, 0, 0, 1, 0, 0)";
    EXPECT_EQ(p.At(1, 3), 0xFFFFFFu);
}

TEST(KTGraphicsManagerGdiPlusState, ClipModesCombineWithTheClipInForce)
{
    // The first clip is the left half, the second the top half; probes in
    // each quarter: top-left (both), top-right (second), bottom-left (first).
    struct Case {
        // As the probes show, mode 1 keeps the overlap, 2 the union, 3 what lies in exactly one
        // clip, 4 the first clip without the second. Modes 5 and 7 both end with the second clip
        // alone.
        int mode;
        bool topLeft, topRight, bottomLeft, bottomRight;
    } const cases[] = {
        {1, true, false, false, false}, {2, true, true, true, false}, {3, false, true, true, false},
        {4, false, false, true, false}, {5, true, true, false, false}, {7, true, true, false, false},
    };
    for (const Case& c : cases) {
        // A new manager and canvas for each mode, because a clip stays in force and would be
        // combined with the next case's.
        Painted p(20, 20);
        // Replacing sets a known first clip for the mode under test to work on.
        p.manager->SetClipRect(CKTRect(0, 10, 0, 20), CKTGraphicsManager::kReplace);
        p.manager->SetClipRect(CKTRect(0, 20, 0, 10), c.mode);
        p.manager->FillRectangle(CKTRect(0, 20, 0, 20), CKTBrush(kRed));
        EXPECT_EQ(p.At(5, 5) == 0xFF0000u, c.topLeft) << c.mode;
        EXPECT_EQ(p.At(15, 5) == 0xFF0000u, c.topRight) << c.mode;
        EXPECT_EQ(p.At(5, 15) == 0xFF0000u, c.bottomLeft) << c.mode;
        EXPECT_EQ(p.At(15, 15) == 0xFF0000u, c.bottomRight) << c.mode;
    }
}

// ---- brushes ----

TEST(KTGraphicsManagerGdiPlusBrushes, LinearTypesRunBetweenTheEdgesTheirTypeNames)
{
    struct Case {
        int type;
        CKTColor c2;
        int x1, y1, x2, y2;  // a probe showing C2 (blue side), then one showing C1 (red side)
    } const cases[] = {
        {CKTBrush::kTopToBottom, kBlue, 50, 1, 50, 48},
        {CKTBrush::kRightToLeft, kBlue, 98, 25, 1, 25},
    };
    for (const Case& c : cases) {
        Painted p(100, 50);
        p.manager->FillRectangle(CKTRect(0, 100, 0, 50), CKTBrush(kRed, c.c2, c.type));
        // The probes sit just inside the edges, where the gradient is almost at its end colour. At
        // y 1 of 50 the pixel's centre is 3 % down, which leaves blue at about 247, above the
        // limit of 230.
        EXPECT_GT(Blue(p.At(c.x1, c.y1)), 230) << c.type;
        EXPECT_GT(Red(p.At(c.x2, c.y2)), 230) << c.type;
    }
    // The bands: C1 at both ends, a darker C1 where C2 is white.
    for (const auto& [type, at] : {std::pair{CKTBrush::kHorizontalBand, 30}, std::pair{CKTBrush::kVerticalBand, 15}}) {
        Painted p(100, 50);
        p.manager->FillRectangle(CKTRect(0, 100, 0, 50), CKTBrush(kGrey, kWhite, type));
        // Both probes lie 30 % of the way across: x 30 of 100 for the horizontal band, y 15 of 50
        // for the vertical one. Red below 80 there is clearly darker than the 127 of the grey C1.
        const uint32_t band = type == CKTBrush::kHorizontalBand ? p.At(at, 25) : p.At(50, at);
        EXPECT_LT(Red(band), 80) << type;
        EXPECT_NEAR(Red(p.At(type == CKTBrush::kHorizontalBand ? 99 : 50, type == CKTBrush::kHorizontalBand ? 25 : 0)),
                    127, 6)
            << type;
    }
}

TEST(KTGraphicsManagerGdiPlusBrushes, ColoursBecomeArgbWithTheirOpacityAndBadValuesGiveNoChannel)
{
    // Each channel is held to 0..1, multiplied by 255 and cut, so 0.5 gives 0x7F, 2 gives 0xFF and
    // -1 gives 0. Infinity counts as above 1. NaN becomes 0 in a channel, and as colour alpha or
    // opacity it makes the result transparent.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        CKTColor color;
        double opacity;
        ARGB argb;
    } cases[] = {
        {CKTColor(1, 0.5, 0, 1), 1.0, 0xFFFF7F00u},
        {CKTColor(1, 1, 1, 1), 0.5, 0x7FFFFFFFu},
        {CKTColor(2, -1, 0, 1), 1.5, 0xFFFF0000u},
        {CKTColor(nan, 1, nan, nan), 1.0, 0x0000FF00u},
        {CKTColor(inf, -inf, 0, 1), nan, 0x00FF0000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKTGraphicsManagerGdiPlus::ColorToArgb(c.color, c.opacity), c.argb) << std::hex << c.argb;
}

TEST(KTGraphicsManagerGdiPlusBrushes, RadialGradientsReachTheEdgeColourAtTheCorners)
{
    Painted p(100, 100);
    CKTBrush radial(kRed, kBlue, CKTBrush::kRadialCentre);
    p.manager->FillRectangle(CKTRect(0, 100, 0, 100), radial);
    EXPECT_GT(Blue(p.At(50, 50)), 240) << "C2 in the centre";
    // The centre of pixel (0, 0) is about 70.0 from the middle, 99 % of the radius, so red is
    // nearly full there.
    EXPECT_GT(Red(p.At(0, 0)), 235) << "C1 at the corner, radius 70.71";
    EXPECT_GT(Red(p.At(99, 99)), 235);
    // Each focus, in the unit ellipse.
    const PointF foci[] = {{0, -0.5f}, {0, 0}, {0, 0.5f}, {-0.5f, 0}, {0.5f, 0},
                           {-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    // The loop needs the radial types to be consecutive numbers in the same order as the table
    // above. Y grows downwards, so a focus at the top has a negative y.
    for (int type = CKTBrush::kRadialTop; type <= CKTBrush::kRadialBottomRight; ++type) {
        CKTBrush brush(kRed, kBlue, type);
        // The brush is read as CreateBrush leaves it, before any shape is filled with it, so its
        // centre point is still in unit coordinates.
        auto* native = static_cast<PathGradientBrush*>(static_cast<Brush*>(p.manager->CreateBrush(brush)));
        ASSERT_NE(native, nullptr);
        PointF focus;
        native->GetCenterPoint(&focus);
        // Exact comparison is fine here, since 0, 0.5 and -0.5 have exact floating-point values.
        EXPECT_EQ(focus.X, foci[type - CKTBrush::kRadialTop].X) << type;
        EXPECT_EQ(focus.Y, foci[type - CKTBrush::kRadialTop].Y) << type;
    }
}

TEST(KTGraphicsManagerGdiPlusBrushes, StopsAreExtendedToTheEnds)
{
    // The stops sit at 0.2 and 0.8 in the first round and at 0 and 1 in the second, which needs no
    // extension.
    for (const double inner : {0.2, 0.0}) {
        Painted p(100, 10);
        CKTBrush brush = CKTBrush::ForGradientStops(kRed, CKTBrush::kRightToLeft);
        std::vector<CKTBrushGradientStop> stops{{kRed, inner}, {kBlue, 1.0 - inner}};
        brush.SetGradientStops(stops, {0, 0, 0}, {100, 0, 0});  // percentages: left to right
        p.manager->FillRectangle(CKTRect(0, 100, 0, 10), brush);
        if (inner > 0) {
            EXPECT_EQ(p.At(10, 5), 0xFF0000u) << "before 0.2 the first stop's colour";
            EXPECT_EQ(p.At(90, 5), 0x0000FFu) << "after 0.8 the last stop's";
        } else {
            // Pixel 10 is 10.5 % along the gradient, so red has already dropped to about 228.
            EXPECT_LT(Red(p.At(10, 5)), 240) << "from 0 the gradient runs at once";
        }
    }
}

int Green(uint32_t pixel) { return int(pixel >> 8 & 0xFF); }

// Stops come in any order and with any offset: they are drawn in order of their
// offsets, held to 0..1, and one whose offset is no number is left out.
TEST(KTGraphicsManagerGdiPlusBrushes, StopsAreDrawnInOrderOfTheirOffsets)
{
    const CKTColor kGreen(0, 1, 0);
    // A NaN compares false with any number, so a stop with such an offset has no place in a sorted
    // list. Its white would stand out against the three other colours.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<CKTBrushGradientStop> stops;
    } cases[] = {
        {"in order", {{kRed, 0.0}, {kGreen, 0.5}, {kBlue, 1.0}}},
        {"out of order", {{kBlue, 1.0}, {kRed, 0.0}, {kGreen, 0.5}}},
        {"beyond the ends", {{kGreen, 0.5}, {kRed, -3.0}, {kBlue, 7.0}}},
        {"an offset that is no number", {{kRed, 0.0}, {kGreen, 0.5}, {kWhite, nan}, {kBlue, 1.0}}},
    };
    for (const auto& c : cases) {
        Painted p(100, 10);
        CKTBrush brush = CKTBrush::ForGradientStops(kRed, CKTBrush::kRightToLeft);
        brush.SetGradientStops(c.stops, {0, 0, 0}, {100, 0, 0});
        p.manager->FillRectangle(CKTRect(0, 100, 0, 10), brush);
        // With the inner stop at 0.5, pixel 1 is 3 % of the way from red to green, giving red of
        // about 247. Each of the three probes stays close to a pure stop colour.
        EXPECT_GT(Red(p.At(1, 5)), 240) << c.name;
        EXPECT_GT(Green(p.At(50, 5)), 240) << c.name << ": the inner colour stays";
        EXPECT_GT(Blue(p.At(98, 5)), 240) << c.name;
    }
}

// A radial gradient whose stops include an offset that is no number still paints.
TEST(KTGraphicsManagerGdiPlusBrushes, ARadialGradientLeavesOutAStopThatIsNoNumber)
{
    Painted p(100, 100);
    CKTBrush brush(kRed, kBlue, CKTBrush::kRadialCentre);
    // Offset 0 is the centre and 1 the edge. The three points are percentages, so 50, 50 is the
    // middle of the 100 x 100 rectangle.
    brush.SetRadialGradientStops({{kBlue, 0.0}, {kWhite, std::numeric_limits<double>::quiet_NaN()}, {kRed, 1.0}},
                                 {50, 50, 0}, {50, 50, 0}, {50, 50, 0});
    p.manager->FillRectangle(CKTRect(0, 100, 0, 100), brush);
    EXPECT_GT(Blue(p.At(50, 50)), 200);
    EXPECT_NE(p.At(50, 50), 0xFFFFFFu) << "something is painted";
}

// A padded gradient holds its end colours past its ends; a wrapped one repeats.
TEST(KTGraphicsManagerGdiPlusBrushes, PaddedGradientsHoldTheirEndColoursOutsideTheirLine)
{
    const std::vector<CKTBrushGradientStop> stops{{kRed, 0.0}, {kBlue, 1.0}};
    for (const int mode : {int(CKTBrush::kClamp), int(CKTBrush::kWrap)}) {
        Painted p(200, 10);
        CKTBrush brush = CKTBrush::ForGradientStops(kRed, CKTBrush::kRightToLeft);
        // The line runs from x 70 to 130 in absolute units inside a shape 200 wide, leaving 70
        // pixels on each side for the wrap mode to fill. Its middle, 100, is half red in either
        // mode.
        brush.SetGradientStops(stops, {70, 0, 3}, {130, 0, 3}, {}, mode);
        p.manager->FillRectangle(CKTRect(0, 200, 0, 10), brush);
        EXPECT_NEAR(Red(p.At(100, 5)), 127, 10) << mode << ": the line itself as before";
        if (mode == CKTBrush::kClamp) {
            EXPECT_GT(Red(p.At(20, 5)), 240) << "before the line the first colour";
            EXPECT_GT(Blue(p.At(180, 5)), 240) << "after it the last";
        } else {
            // A repeat that starts again at 130 is 84 % through at 180, so blue is about 215 there
            // and not full.
            EXPECT_LT(Blue(p.At(180, 5)), 240) << "a wrapped gradient repeats";
        }
    }
}

// Ends that meet give no direction: the shape takes the last stop's colour.
TEST(KTGraphicsManagerGdiPlusBrushes, AGradientWhoseEndsMeetTakesTheLastColour)
{
    Painted p(100, 10);
    CKTBrush brush = CKTBrush::ForGradientStops(kRed, CKTBrush::kRightToLeft);
    brush.SetGradientStops({{kRed, 0.0}, {kBlue, 1.0}}, {50, 0, 0}, {50, 0, 0});
    p.manager->FillRectangle(CKTRect(0, 100, 0, 10), brush);
    // The fill is one solid colour, so it is compared exactly at both sides and at the point where
    // the ends meet.
    for (const int x : {5, 50, 95}) EXPECT_EQ(p.At(x, 5), 0x0000FFu) << x;
}

// A bevel brush's own width sets its bevel, as on the other back ends.
TEST(KTGraphicsManagerGdiPlusBrushes, ABevelTakesTheBrushsWidth)
{
    std::vector<uint32_t> rows[2];
    for (const int width : {2, 8}) {
        Painted p(60, 60);
        CKTBrush bevel(kBlue, kWhite, CKTBrush::kBevel);
        bevel.SetBevelWidth(width);
        p.manager->FillRectangle(CKTRect(0, 60, 0, 60), bevel);
        // Collects the left half of the middle row, which crosses the left bevel. The comparison
        // serves as index: width 2 fills rows[0] and width 8 fills rows[1].
        for (int x = 0; x < 30; ++x) rows[width == 8].push_back(p.At(x, 30));
    }
    EXPECT_NE(rows[0], rows[1]);
}

TEST(KTGraphicsManagerGdiPlusBrushes, GradientPointsArePercentagesOrAbsolute)
{
    // The same line, from 20 to 80 over a rectangle at x 50: as percentages
    // of its width from its left edge, or as absolute points.
    const std::vector<CKTBrushGradientStop> stops{{kRed, 0.0}, {kBlue, 1.0}};
    // The third number is the unit, 0 for percentages and 3 for absolute points. 10 % and 40 % of
    // a width of 200 are 20 and 80; with the left edge at 50 that is x 70 and 130, the same as the
    // absolute pair.
    const CKTBrushGradientPoint percentFrom{10, 0, 0}, percentTo{40, 0, 0};
    const CKTBrushGradientPoint absoluteFrom{70, 0, 3}, absoluteTo{130, 0, 3};
    for (const auto& [from, to] : {std::pair{percentFrom, percentTo}, std::pair{absoluteFrom, absoluteTo}}) {
        Painted p(200, 10);
        CKTBrush brush = CKTBrush::ForGradientStops(kRed, CKTBrush::kRightToLeft);
        brush.SetGradientStops(stops, from, to);
        // The rectangle runs on to x 250, past the canvas's 200. Percentages are taken of its full
        // width and not of the visible part.
        p.manager->FillRectangle(CKTRect(50, 250, 0, 10), brush);
        EXPECT_GT(Red(p.At(71, 5)), 240) << from.units;
        EXPECT_NEAR(Red(p.At(100, 5)), 127, 8) << from.units;
        EXPECT_GT(Blue(p.At(129, 5)), 240) << from.units;
    }
}

TEST(KTGraphicsManagerGdiPlusBrushes, FittingNeverAccumulates)
{
    Painted once(60, 40), often(60, 40);
    // Without anti-aliasing: partly covered edge pixels would build up.
    once.manager->EnableAntialiasing(FALSE);
    often.manager->EnableAntialiasing(FALSE);
    // Equal but separate brushes, so that the hundred fills refit one brush without touching the
    // one used once.
    CKTBrush first(kRed, kBlue, CKTBrush::kDiagonal), second(kRed, kBlue, CKTBrush::kDiagonal);
    once.manager->FillEllipse({CKTPoint(30, 20), 25, 15}, first);
    // The gradient is fitted to the ellipse at each fill. If a fit were added to the one before,
    // the colours would drift further from the single fill with each round.
    for (int i = 0; i < 100; ++i) often.manager->FillEllipse({CKTPoint(30, 20), 25, 15}, second);
    // Every third pixel in both directions is compared, and ASSERT stops at the first mismatch
    // instead of reporting hundreds.
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 60; x += 3) ASSERT_EQ(once.At(x, y), often.At(x, y)) << x << "," << y;
}

TEST(KTGraphicsManagerGdiPlusBrushes, TexturesStartAtTheShapesCornerAndPensDefaultToSolid)
{
    LPVOID bits = nullptr;
    HBITMAP tile = CKTDrawManager::CreateDibSection32(CSize(4, -4), &bits);
    auto* pixels = static_cast<DWORD*>(bits);
    // Columns 0 and 1 of the tile are red, 2 and 3 are blue.
    for (int i = 0; i < 16; ++i) pixels[i] = i % 4 < 2 ? 0xFFFF0000u : 0xFF0000FFu;
    CKTImage image(tile, FALSE, TRUE);
    CKTBrush texture;
    texture.SetImage(image);
    Painted p(20, 10);
    p.manager->FillRectangle(CKTRect(5, 17, 2, 8), texture);
    // Counted from the shape's left edge at x 5, pixel 5 is the tile's column 0, pixel 7 is column
    // 2 and pixel 9 begins the next tile.
    EXPECT_EQ(p.At(5, 3), 0xFF0000u) << "the tile's first column at the shape's left edge";
    EXPECT_EQ(p.At(7, 3), 0x0000FFu);
    EXPECT_EQ(p.At(9, 3), 0xFF0000u);
    CKTBrush red(kRed);
    auto* native = static_cast<Brush*>(p.manager->CreateBrush(red));
    const CKTStrokeStyle plain;
    const std::unique_ptr<Pen> pen = CKTGraphicsManagerGdiPlus::CreatePen(native, 2.0, &plain);
    // Starts at a value the test does not expect, so a query that wrote nothing would fail it.
    DashStyle dash = DashStyleCustom;
    GdipGetPenDashStyle(pen->Native(), &dash);
    EXPECT_EQ(dash, DashStyleSolid);
    EXPECT_EQ(pen->GetWidth(), 2.0f);
}

TEST(KTGraphicsManagerGdiPlusBrushes, PensCarryEveryStrokeSetting)
{
    // Read back from the pen: start, end and dash caps, join, miter limit,
    // dash style and offset.
    struct Case {
        const char* name;
        // The constructor takes start cap, end cap, dash cap, join, miter limit, dash style and
        // dash offset. In the third case 1, 3, 0 become a square start, a triangular end and flat
        // dashes, and the following 1 a bevelled join.
        CKTStrokeStyle style;
        LineCap startCap, endCap;
        DashCap dashCap;
        LineJoin join;
        REAL miterLimit;
        DashStyle dash;
        REAL dashOffset;
    } const cases[] = {
        {"default", CKTStrokeStyle(), LineCapFlat, LineCapFlat, DashCapFlat, LineJoinMiter, 10.0f, DashStyleSolid, 0.0f},
        {"round dots", CKTStrokeStyle(2, 2, 2, 2, 10.0f, 2, 1.5f), LineCapRound, LineCapRound, DashCapRound,
         LineJoinRound, 10.0f, DashStyleDot, 1.5f},
        {"square to triangle", CKTStrokeStyle(1, 3, 0, 1, 4.0f, 1, 0.0f), LineCapSquare, LineCapTriangle,
         DashCapFlat, LineJoinBevel, 4.0f, DashStyleDash, 0.0f},
    };
    Painted p(4, 4);
    CKTBrush red(kRed);
    auto* native = static_cast<Brush*>(p.manager->CreateBrush(red));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Pen> pen = CKTGraphicsManagerGdiPlus::CreatePen(native, 1.0, &c.style);
        // None of these starting values is expected by a case above, so each setting has to have
        // been read back from the pen to match.
        LineCap start = LineCapCustom, end = LineCapCustom;
        DashCap dashCap = DashCapTriangle;
        LineJoin join = LineJoinMiterClipped;
        REAL limit = 0, offset = -1;
        DashStyle dash = DashStyleCustom;
        GdipGetPenStartCap(pen->Native(), &start);
        GdipGetPenEndCap(pen->Native(), &end);
        GdipGetPenDashCap197819(pen->Native(), &dashCap);
        GdipGetPenLineJoin(pen->Native(), &join);
        GdipGetPenMiterLimit(pen->Native(), &limit);
        GdipGetPenDashStyle(pen->Native(), &dash);
        GdipGetPenDashOffset(pen->Native(), &offset);
        EXPECT_EQ(start, c.startCap);
        EXPECT_EQ(end, c.endCap);
        EXPECT_EQ(dashCap, c.dashCap);
        EXPECT_EQ(join, c.join);
        EXPECT_EQ(limit, c.miterLimit);
        EXPECT_EQ(dash, c.dash);
        EXPECT_EQ(offset, c.dashOffset);
    }
}

// ---- drawing ----

TEST(KTGraphicsManagerGdiPlusDrawing, NearlyStraightLinesAndOutlinesAreSnapped)
{
    Painted p(60, 40);
    // Without anti-aliasing a pixel is either fully painted or untouched, so the snapped positions
    // can be tested by exact colours.
    p.manager->EnableAntialiasing(FALSE);
    // The two ends differ by 0.05 in y, which counts as horizontal. Each coordinate goes to the
    // middle of its pixel: 10.3 to 10.5 and 20.7 to 20.5.
    p.manager->DrawLine(CKTPoint(10.3, 20.7), CKTPoint(50.9, 20.75), CKTBrush(kRed));
    EXPECT_EQ(p.At(30, 20), 0xFF0000u) << "drawn from (10.5, 20.5) to (50.5, 20.5)";
    EXPECT_EQ(p.At(30, 21), 0xFFFFFFu);
    p.manager->DrawRectangle(CKTRect(10.2, 20.8, 25.2, 35.8), CKTBrush(kBlue));
    EXPECT_EQ(p.At(10, 30), 0x0000FFu) << "outlined at 10.5";
    EXPECT_EQ(p.At(20, 30), 0x0000FFu) << "and 20.5";
    EXPECT_EQ(p.At(15, 30), 0xFFFFFFu);
}

TEST(KTGraphicsManagerGdiPlusDrawing, ArcsSweepCounterClockwiseOnScreen)
{
    struct Case {
        BOOL clockwise;
        bool top, bottom;  // probes above and below the centre
    } const cases[] = {{FALSE, true, false}, {TRUE, false, true}};
    for (const Case& c : cases) {
        Painted p(40, 40);
        // The quarter starts at the right, at (35, 20). Counter-clockwise it ends at the top, (20,
        // 5), and clockwise at the bottom, (20, 35), which are the two probes.
        p.manager->DrawArc(CKTEllipse{{20, 20}, 15, 15}, 0, 90, c.clockwise, CKTBrush(kRed), 3.0);
        EXPECT_EQ(Red(p.At(20, 5)) > 200 && Blue(p.At(20, 5)) < 100, c.top) << c.clockwise;
        EXPECT_EQ(Blue(p.At(20, 35)) < 100, c.bottom) << c.clockwise;
    }
    Painted between(40, 40);
    // The ends are 30 apart and the radius is 15, so the arc is exactly half a circle about (20,
    // 20) and its top is at y 5.
    between.manager->DrawArc(CKTPoint(35, 20), CKTPoint(5, 20), CKTSize(15, 15), FALSE, FALSE, CKTBrush(kRed), 3.0);
    EXPECT_LT(Blue(between.At(20, 5)), 100) << "from right to left over the top";
    EXPECT_EQ(between.At(20, 35), 0xFFFFFFu);
    Painted none(20, 20);
    none.manager->DrawRoundedRectangle({CKTRect(2, 18, 2, 18), 0, 0}, CKTBrush(kRed));
    // Bounds without width mean that no pixel differs from white: a rounded rectangle without
    // radii draws nothing.
    EXPECT_GE(none.canvas.boundsExcept(0xFFFFFF).left, none.canvas.boundsExcept(0xFFFFFF).right) << "radius 0";
}

TEST(KTGraphicsManagerGdiPlusDrawing, TheManagerOpacityAppliesToRectanglesAndArcsAlike)
{
    for (const double factor : {0.5, -1.0}) {
        Painted p(40, 40);
        p.manager->SetOpacity(factor);
        CKTBrush red(kRed);
        p.manager->FillRectangle(CKTRect(0, 10, 0, 10), red);
        // Half an ellipse counter-clockwise from the right, so its top is at (25, 15). The width
        // of 4 covers that pixel completely.
        p.manager->DrawArc(CKTEllipse{{25, 25}, 10, 10}, 0, 180, FALSE, red, 4.0);
        // Red over white keeps the red channel at 255 at any opacity, so blue is measured: 0 when
        // opaque, about 127 at half. A negative factor means that no manager opacity is in force.
        const int expected = factor < 0 ? 0 : 127;
        EXPECT_NEAR(int(p.At(5, 5) & 0xFF), expected, 2) << factor;
        EXPECT_NEAR(int(p.At(25, 15) & 0xFF), expected, 2) << "the arc too, " << factor;
        // The manager's factor must not stay behind in the caller's brush, or a second draw with
        // it would be fainter than the first.
        EXPECT_EQ(red.GetOpacity(), 1.0) << "set back";
    }
}

// A 2 x 2 opaque red picture.
HBITMAP RedSquare()
{
    LPVOID bits = nullptr;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(2, -2), &bits);
    for (int i = 0; i < 4; ++i) static_cast<DWORD*>(bits)[i] = 0xFFFF0000u;
    return bitmap;
}

TEST(KTGraphicsManagerGdiPlusDrawing, ImagesTakeTheirOpacityTimesTheManagers)
{
    struct Case {
        double opacity, factor;
        int red;  // the red channel drawn over white
        const char* why;
    } const cases[] = {
        {1.7, -1.0, 255, "above 1 counts as 1"},   {-0.5, -1.0, 255, "below 0 counts as 0: nothing"},
        {1.0, 0.5, 255, "half over white"},        {1.0, -2.0, 255, "a negative factor is not in force"},
    };
    for (const Case& c : cases) {
        Painted p(4, 4);
        p.manager->SetOpacity(c.factor);
        CKTImage image(RedSquare(), FALSE, TRUE);
        // With an empty size the picture is drawn at its own 2 x 2 pixels, so the probe (1, 1) is
        // its last pixel.
        p.manager->DrawImage(image, CKTPoint(0, 0), CKTSize(), c.opacity);
        const uint32_t pixel = p.At(1, 1);
        if (c.opacity < 0) EXPECT_EQ(pixel, 0xFFFFFFu) << c.why;
        else if (c.factor == 0.5) EXPECT_NEAR(int(pixel & 0xFF), 127, 2) << c.why;
        else EXPECT_EQ(pixel, 0xFF0000u) << c.why;
    }
    Painted outside(4, 4);
    CKTImage image(RedSquare(), FALSE, TRUE);
    // The last argument is the source rectangle. It covers 5 to 9, while the picture ends at 2, so
    // there is nothing to copy.
    outside.manager->DrawImage(image, CKTPoint(0, 0), CKTSize(), 1.0, 0, CKTRect(5, 9, 5, 9));
    EXPECT_EQ(outside.At(1, 1), 0xFFFFFFu) << "a source outside the bitmap";
}

TEST(KTGraphicsManagerGdiPlusDrawing, TextIsAnchoredByItsAlignmentAndTurnedWithinItsContext)
{
    CKTTextFormat format("DejaVu Sans", 12.0f);
    struct Case {
        int alignment;
        // The canvas is 120 wide, so the thirds end at 40 and 80. Alignment 0 puts the text at the
        // left, 1 at the right, and 2 in the middle, where the ink reaches neither outer third.
        bool left, right;  // ink in the left and right thirds
    } const cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
    for (const Case& c : cases) {
        Painted p(120, 20);
        format.SetTextAlignment(c.alignment);
        p.manager->DrawText("Ink", CKTRect(0, 120, 0, 20), format, CKTBrush(kRed));
        const RECT ink = p.canvas.boundsExcept(0xFFFFFF);
        EXPECT_EQ(ink.left < 40, c.left) << c.alignment;
        EXPECT_EQ(ink.right > 80, c.right) << c.alignment;
    }
    // Turned a quarter inside a context moved by (40, 0) and scaled twice.
    Painted p(120, 120);
    CKTTextFormat turned("DejaVu Sans", 8.0f);
    turned.SetAngle(90);
    // Centred in both directions, so that the ink lies about the middle of the box and its
    // position can be worked out whatever the exact size of the glyphs.
    turned.SetTextAlignment(2);
    turned.SetParagraphAlignment(2);
    p.manager->Translate(CKTSize(40, 0));
    // Together the two transforms map x to 40 + 2x and y to 2y. The box of 20 x 50 then covers
    // pixels 40 to 80 and 0 to 100.
    p.manager->Scale(CKTSize(2, 2), CKTPoint(-1, -1));
    p.manager->DrawText("Turned", CKTRect(0, 20, 0, 50), turned, CKTBrush(kRed));
    const RECT ink = p.canvas.boundsExcept(0xFFFFFF);
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left) << "running upwards";
    EXPECT_NEAR((ink.left + ink.right) / 2, 60, 6) << "about the centre (10, 25) in the context: (60, 50)";
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 50, 8);
    EXPECT_GT(ink.bottom - ink.top, 50) << "scaled with the context";
}

TEST(KTGraphicsManagerGdiPlusDrawing, TextSizesAndWrappedTextWithoutWidth)
{
    Painted p(10, 10);
    CKTTextFormat format("DejaVu Sans", 12.0f);
    const CKTSize size = p.manager->GetTextSize("Measure me", format);
    EXPECT_GT(size.cx, 40);
    EXPECT_GT(size.cy, 10);
    format.SetAngle(90);
    const CKTSize turned = p.manager->GetTextSize("Measure me", format);
    // A quarter turn swaps the sides of the text's box, so the turned width is the upright height.
    EXPECT_NEAR(turned.cx, size.cy, 1);
    // The last argument set to TRUE measures the text as if it had no angle, so the width agrees
    // with the first measurement.
    EXPECT_NEAR(p.manager->GetTextSize("Measure me", format, 0, TRUE).cx, size.cx, 0.01) << "kept upright";
    CKTTextFormat wrapped("DejaVu Sans", 12.0f);
    wrapped.SetWordWrap(TRUE);
    // Wrapped text is measured for a given width. With a width of 0 there is nothing to wrap to,
    // and the size is empty.
    EXPECT_EQ(p.manager->GetTextSize("Measure me", wrapped, 0), CKTSize());
    // The text is more than 40 wide on one line, so a width of 30 forces a break. The factor 1.5
    // tells two lines from one without relying on exact line spacing.
    EXPECT_GT(p.manager->GetTextSize("Measure me", wrapped, 30).cy, size.cy * 1.5) << "two lines";
}

// ---- geometries ----

std::vector<BYTE> TypesOf(GraphicsPath& path)
{
    std::vector<BYTE> types(std::size_t(path.GetPointCount()));
    path.GetPathTypes(types.data(), INT(types.size()));
    return types;
}

// The path's points without repeats of the point before (the platform
// joins each figure's next curve or line with its own start point).
std::vector<CKTPoint> PointsOf(GraphicsPath& path)
{
    std::vector<PointF> points(std::size_t(path.GetPointCount()));
    path.GetPathPoints(points.data(), INT(points.size()));
    std::vector<CKTPoint> distinct;
    // Only neighbours are compared, so a point that returns later in the path is kept.
    for (const PointF& point : points)
        if (distinct.empty() || distinct.back() != CKTPoint(point.X, point.Y)) distinct.emplace_back(point.X, point.Y);
    return distinct;
}

std::size_t CountOf(const std::vector<BYTE>& types, BYTE type)
{
    // The low three bits hold the kind of point and the higher ones flags such as the closing
    // mark. Without the mask the last point of a closed figure would not be counted.
    return std::size_t(std::count_if(types.begin(), types.end(), [type](BYTE t) { return (t & 7) == type; }));
}

constexpr BYTE kStart = 0, kBezier = 3, kClose = 0x80;

TEST(KTGraphicsManagerGdiPlusGeometry, CurvesAndSplinesBecomeBezierChains)
{
    Painted p(4, 4);
    CKTPolygonGeometry curve;
    curve.SetPoints(Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}), FALSE, TRUE);
    const std::unique_ptr<GraphicsPath> curvePath(p.manager->GeometryToPath(curve));
    // Each Bezier curve adds three points of this type, its start being the end of the piece
    // before. Five points make two curves, the second filled up by repeating the last point.
    EXPECT_EQ(CountOf(TypesOf(*curvePath), kBezier), 6u) << "two curves";
    EXPECT_EQ(PointsOf(*curvePath), (std::vector<CKTPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}))
        << "0-1-2-3, then 3-4-4-4";

    CKTSplineGeometry spline;
    spline.SetPoints(Points({{0, 0}, {10, 0}, {20, 10}, {30, 0}}), CKTSplineGeometry::kTensionBiasContinuity, FALSE);
    const INT_PTR controlPoints = spline.GetPoints().GetSize();
    const std::unique_ptr<GraphicsPath> splinePath(p.manager->GeometryToPath(spline));
    // A chain of n control points has one start and three more for each curve. With n = 10 that is
    // (10 - 1) / 3 = 3 curves and 9 points of Bezier type.
    EXPECT_EQ(INT_PTR(CountOf(TypesOf(*splinePath), kBezier)), (controlPoints - 1) / 3 * 3) << "(n - 1) / 3 curves";
    CKTSplineGeometry eight;
    eight.SetPoints(Points({{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 10}, {50, 0}}),
                    CKTSplineGeometry::kTensionBiasContinuity, FALSE);
    const std::unique_ptr<GraphicsPath> eightPath(p.manager->GeometryToPath(eight));
    EXPECT_EQ(INT_PTR(CountOf(TypesOf(*eightPath), kBezier)), (eight.GetPoints().GetSize() - 1) / 3 * 3);
}

TEST(KTGraphicsManagerGdiPlusGeometry, ArcsLinesAndGroups)
{
    Painted p(4, 4);
    CKTComplexGeometry zero(CKTPoint(0, 0), TRUE);
    zero.AddLine(CKTPoint(10, 0));
    // A horizontal radius of 0 leaves no ellipse to follow. The arc becomes a straight line to its
    // end point, and the line added after it must still start there.
    zero.AddArc(CKTPoint(20, 10), CKTSize(0, 5), TRUE, FALSE, 0);
    zero.AddLine(CKTPoint(0, 10));
    const std::unique_ptr<GraphicsPath> zeroPath(p.manager->GeometryToPath(zero));
    EXPECT_EQ(PointsOf(*zeroPath), (std::vector<CKTPoint>{{0, 0}, {10, 0}, {20, 10}, {0, 10}}))
        << "the zero-radius arc is a line and the rest stays";
    EXPECT_EQ(CountOf(TypesOf(*zeroPath), kBezier), 0u);
    // A closed figure carries the closing flag on its last point, which here is (0, 10).
    EXPECT_TRUE(TypesOf(*zeroPath).back() & kClose);

    // The radii are equal, and turning a circle changes nothing, so both rotations must give the
    // same ends and the same top.
    for (const double rotation : {0.0, 30.0}) {
        CKTComplexGeometry arc(CKTPoint(0, 10), FALSE);
        // From (0, 10) to (20, 10) with radius 10 is half a circle about (10, 10), whose highest
        // point is y 0.
        arc.AddArc(CKTPoint(20, 10), CKTSize(10, 10), TRUE, FALSE, rotation);
        const std::unique_ptr<GraphicsPath> arcPath(p.manager->GeometryToPath(arc));
        const std::vector<CKTPoint> points = PointsOf(*arcPath);
        ASSERT_GE(points.size(), 4u) << rotation;
        EXPECT_NEAR(points.front().x, 0, 0.01) << rotation;
        EXPECT_NEAR(points.back().x, 20, 0.01) << rotation;
        RectF bounds;
        arcPath->GetBounds(&bounds);
        EXPECT_NEAR(bounds.Y, 0, 0.1) << "clockwise on screen from left to right runs over the top, " << rotation;
    }

    CKTEllipseGeometry left({CKTPoint(5, 5), 5, 5});
    CKTRectangleGeometry right(CKTRect(20, 30, 0, 10));
    CKTGeometryGroup group;
    group.AddGeometry(&left);
    group.AddGeometry(&right);
    const std::unique_ptr<GraphicsPath> groupPath(p.manager->GeometryToPath(group));
    // Each figure has one start point. Had the rectangle been joined to the ellipse by a line,
    // there would be one start instead of two.
    EXPECT_EQ(CountOf(TypesOf(*groupPath), kStart), 2u) << "two figures, not connected";
}

TEST(KTGraphicsManagerGdiPlusGeometry, CombinationsAreRegionsWithTheirBounds)
{
    struct Case {
        int mode;
        CKTRect bounds;
    } const cases[] = {
        {0, CKTRect(0, 20, 0, 20)},   // the first geometry alone
        {1, CKTRect(10, 20, 10, 20)}, // intersection
        {2, CKTRect(0, 30, 0, 30)},   // union
        {3, CKTRect(0, 30, 0, 30)},   // exclusive or
        {4, CKTRect(0, 20, 0, 20)},   // the first without the second
    };
    for (const Case& c : cases) {
        Painted p(40, 40);
        // The squares overlap from 10 to 20 in both directions. The probe (15, 15) lies in that
        // overlap, which modes 3 and 4 leave out.
        CKTRectangleGeometry first(CKTRect(0, 20, 0, 20)), second(CKTRect(10, 30, 10, 30));
        CKTRectangleGeometry result;
        p.manager->CombineGeometry(result, first, second, c.mode);
        CKTRect bounds;
        p.manager->GetGeometryBounds(result, bounds);
        // Mode 4 leaves an L shape that still reaches 0 and 20 on both axes, so its bounds equal
        // the first square's and the fill below has to tell them apart.
        EXPECT_EQ(bounds, c.bounds) << c.mode;
        p.manager->FillGeometry(result, CKTBrush(kRed));
        EXPECT_EQ(p.At(15, 15) == 0xFF0000u, c.mode == 0 || c.mode == 1 || c.mode == 2) << c.mode;
        // The region was filled in red or not at all, so any blue pixel could come from this
        // outline alone.
        p.manager->DrawGeometry(result, CKTBrush(kBlue), 3.0);
        EXPECT_EQ(p.canvas.count(0x0000FF), 0) << "regions are not outlined";
    }
    Painted p(10, 10);
    CKTRectangleGeometry plain(CKTRect(1, 6, 2, 9));
    CKTRect bounds;
    p.manager->GetGeometryBounds(plain, bounds);
    EXPECT_EQ(bounds, CKTRect()) << "no native object yet";
    // Bounds are read from the native object and stay empty until it has been created, so this
    // call has to come first.
    p.manager->CreateGeometry(plain);
    p.manager->GetGeometryBounds(plain, bounds);
    EXPECT_EQ(bounds, CKTRect(1, 6, 2, 9));
}

// ---- text formats ----

TEST(KTGraphicsManagerGdiPlusFormats, FontsFromTheFormatOrTheRegularFont)
{
    Painted p(4, 4);
    const auto fontOf = [&p](CKTTextFormat& format) {
        p.manager->CreateTextFormat(format);
        // The font still belongs to the format's second native object. The pointer returned is
        // good for as long as that format keeps it.
        return static_cast<KTGdiPlusFont*>(format.GetSecondNativeObject())->font.get();
    };
    CKTTextFormat regular;
    Font* font = fontOf(regular);
    EXPECT_NE(regular.GetSize(), 0.0f) << "filled from the regular font";
    EXPECT_FALSE(regular.GetFamily().IsEmpty());
    // The format's size may be negative, while the GDI+ font has a positive one, so the magnitudes
    // are compared.
    EXPECT_NEAR(font->GetSize(), std::abs(regular.GetSize()), 0.01);
    struct Case {
        int weight;
        INT bold;
    } const cases[] = {{600, 0}, {700, FontStyleBold}};
    // Bold begins between the two weights: 700 gives the bold style and 600 does not.
    for (const Case& c : cases) {
        CKTTextFormat format("DejaVu Sans", 10.0f);
        format.SetFontWeight(c.weight);
        EXPECT_EQ(fontOf(format)->GetStyle() & FontStyleBold, c.bold) << c.weight;
    }
    CKTTextFormat missing("No Such Family 42", 10.0f);
    EXPECT_TRUE(fontOf(missing)->IsAvailable()) << "drawn in the sans-serif family";
}

// ---- images ----

using KTGraphicsManagerGdiPlusImages = GraphicsResourcesTest;

TEST_F(KTGraphicsManagerGdiPlusImages, SourcesSizesAndScales)
{
    Painted p(4, 4);
    // The helper gives the path of a copy of its own, which the test deletes once the sizes have
    // been checked.
    const std::string upper = UpperCaseSvgCopy("gdiplus_small");
    struct Case {
        const char* what;
        CKTImage image;
        CKTSize size;
    };
    std::vector<Case> cases;
    cases.push_back({"\".SVG\" in capitals", CKTImage(), CKTSize(16, 16)});
    cases.back().image.SetPathString(upper.c_str());
    // Resource ids are cut to 16 bits. 0x10065 becomes 0x65, for which nothing loads, and 0x1012C
    // further down becomes 0x12C, which is 300.
    cases.push_back({"id 0x10065 read as 0x65: none", CKTImage(0x10065, nullptr), CKTSize()});
    cases.push_back({"\"SVG\" before \"PNG\"", CKTImage(402, nullptr), CKTSize(16, 16)});
    cases.push_back({"\"PNG\" before a bitmap", CKTImage(300, nullptr), CKTSize(2, 2)});
    cases.push_back({"a bitmap", CKTImage(301, nullptr), CKTSize(4, 1)});
    cases.push_back({"0x10000 + 300 is 300", CKTImage(0x1012C, nullptr), CKTSize(2, 2)});
    cases.push_back({"requested 32 x 32", CKTImage(400, nullptr), CKTSize(32, 32)});
    // The requested size is set on the element just added, so this line has to stay directly after
    // its push_back.
    cases.back().image.SetRequestedSize(CKTSize(32, 32));
    cases.push_back({"requested 32 x 0 keeps 16 x 16", CKTImage(400, nullptr), CKTSize(16, 16)});
    // A requested size with a side of 0 is ignored as a whole, and the drawing keeps its own 16 x
    // 16.
    cases.back().image.SetRequestedSize(CKTSize(32, 0));
    cases.push_back({"nothing to load", CKTImage(), CKTSize()});
    for (Case& c : cases) EXPECT_EQ(p.manager->GetImageSize(c.image), c.size) << c.what;
    std::remove(upper.c_str());

}

TEST_F(KTGraphicsManagerGdiPlusImages, ImagesScaledWithTheDpi)
{
    marlevo::display::ScreenConfig config;
    // 144 dpi is 1.5 times the usual 96, so 16 pixels become 24 and 2 become 3.
    config.monitors[0].dpi = 144;
    marlevo::display::Screen::instance().configure(config);
    // The global data has to be rebuilt for the new screen settings to take effect, and again
    // after the defaults are put back.
    KTRebuildGlobalDataForTest();
    {
        Painted p(4, 4);
        // The third argument asks for scaling with the dpi. The last image leaves it out and keeps
        // its size on the same screen.
        CKTImage svg(400, nullptr, TRUE), png(300, nullptr, TRUE), plain(400, nullptr);
        EXPECT_EQ(p.manager->GetImageSize(svg), CKTSize(24, 24)) << "drawn at 1.5";
        EXPECT_EQ(p.manager->GetImageSize(png), CKTSize(3, 3)) << "resized by 1.5";
        EXPECT_EQ(p.manager->GetImageSize(plain), CKTSize(16, 16));
    }
    // The screen is shared by the whole process, so it is set back for the tests that follow. The
    // checks above are EXPECTs, which do not return early, so this is reached even when one fails.
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    KTRebuildGlobalDataForTest();
}

TEST_F(KTGraphicsManagerGdiPlusImages, ColourEffectsAndCopies)
{
    Painted p(4, 4);
    LPVOID bits = nullptr;
    HBITMAP grey = CKTDrawManager::CreateDibSection32(CSize(20, -20), &bits);
    // Opaque mid-grey leaves room for the effect to show: black could not become any darker.
    for (int i = 0; i < 400; ++i) static_cast<DWORD*>(bits)[i] = 0xFF808080u;
    CKTImage image(grey, FALSE, TRUE);
    CKTImage darker(image);
    // The effect is set on a copy, and the original is created beside it without one, so the two
    // bitmaps can be compared at the same pixel.
    darker.SetDarkenEffect(0.5);
    auto* plain = static_cast<Bitmap*>(static_cast<Image*>(p.manager->CreateImage(image)));
    auto* effect = static_cast<Bitmap*>(static_cast<Image*>(p.manager->CreateImage(darker)));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(effect, nullptr);
    Color a, b;
    plain->GetPixel(5, 5, &a);
    effect->GetPixel(5, 5, &b);
    EXPECT_LT(b.GetR(), a.GetR()) << "the effect darkens";

    CKTImage part;
    // The rectangle is cut to the image before copying: -5 to 10 becomes 0 to 10 on both axes. One
    // that lies wholly outside, as 30 to 40 does, is refused.
    ASSERT_TRUE(p.manager->CopyImage(image, part, CKTRect(-5, 10, -5, 10)));
    EXPECT_EQ(p.manager->GetImageSize(part), CKTSize(10, 10)) << "(0, 0)-(10, 10)";
    CKTImage none;
    EXPECT_FALSE(p.manager->CopyImage(image, none, CKTRect(30, 40, 30, 40))) << "no area inside the image";
    CKTImage whole;
    // An empty rectangle stands for the whole image and is not treated as an area of no size.
    ASSERT_TRUE(p.manager->CopyImage(image, whole, CKTRect()));
    EXPECT_EQ(p.manager->GetImageSize(whole), CKTSize(20, 20));
}

}  // namespace
}  // namespace kt_gdiplus_test
