/*
 * Exercises the GDI graphics manager by drawing on in-memory canvases and then checking pixels,
 * recorded GDI calls, regions, bitmaps and native handles. Painted serves tests that look at the
 * picture, Recorded those that ask which GDI routine was taken. Both hand the manager a DC, which
 * opens its frame at once, and both drop the manager before the DC is detached. Rectangles are
 * written left, right, top, bottom. The buffering tests at the end use windows on a headless
 * desktop and a printer page in place of a canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "PngFixtures.h"
#include "RecordingGraphicsManager.h"
#include "platform/afxwin/CWnd.h"
#include "platform/res/Resource.h"
#include "platform/testkit/ColouredWindows.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/PrinterPage.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "BackEndScope.h"
#include "toolkit/graphics/KTToolBarImages.h"

// Gives the module that the resource test installs as the resource handle, so that image ids 300
// and 301 are looked up there.
HINSTANCE MarlevoResources_testgraphics();

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using marlevo::testkit::RecordingCanvas;

namespace {

// Colour components run from 0 to 1, so (1, 0, 0) is what the checks below read back as RGB(255,
// 0, 0).
const CKTColor kRed(1, 0, 0);
const CKTColor kBlue(0, 0, 1);

// A manager drawing on a canvas, unbuffered.
struct Painted {
    // The order of the members matters: the canvas is built first and destroyed last, so its DC
    // outlives both the CDC and the manager that use it.
    PixelCanvas canvas;
    CDC dc;
    std::unique_ptr<CKTGraphicsManagerGDI> manager;
    Painted(int width, int height, uint32_t fill = 0xFFFFFFFF) : canvas(width, -height, fill)
    {
        dc.Attach(canvas.dc());
        manager = std::make_unique<CKTGraphicsManagerGDI>(&dc, FALSE);
    }
    ~Painted()
    {
        // The manager goes first, while its CDC still has a handle. Detaching then leaves the
        // handle with the canvas, as a CDC that is still attached deletes its DC when it is
        // destroyed.
        manager.reset();
        dc.Detach();
    }
};

// The same set-up as Painted over a canvas that logs GDI calls by name, for tests about the
// routine chosen and not the pixels it leaves. It needs the same order of teardown.
struct Recorded {
    RecordingCanvas canvas{100, 100};
    CDC dc;
    std::unique_ptr<CKTGraphicsManagerGDI> manager;
    Recorded()
    {
        dc.Attach(canvas.dc());
        manager = std::make_unique<CKTGraphicsManagerGDI>(&dc, FALSE);
    }
    ~Recorded()
    {
        manager.reset();
        dc.Detach();
    }
    // Searches the whole log since the canvas was made, so a call made while the manager was being
    // constructed counts as well.
    bool Called(const std::string& name) const { return !canvas.named(name).empty(); }
};

TEST(KTGraphicsManagerGDI, FactoryFallsBackToGdi)
{
    // Without Direct2D and GDI+ every type falls back to GDI.
    const WithheldDirect2DScope noDirect2D;
    // Both guards last until the test returns, so the strict request at the end also meets a
    // withheld Direct2D.
    const WithheldGdiPlusScope noGdiPlus;
    for (int type : {CKTGraphicsManager::kGdi, CKTGraphicsManager::kDirect2D, CKTGraphicsManager::kGdiPlus}) {
        std::unique_ptr<CKTGraphicsManager> made(CKTGraphicsManager::CreateInstance(type, TRUE));
        ASSERT_NE(made, nullptr) << type;
        EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CKTGraphicsManagerGDI)));
        EXPECT_EQ(made->GetBackEndType(), CKTGraphicsManager::kGdi);
    }
    // The second argument decides between a GDI manager and null when the wanted back end is
    // withheld. Callers that pass FALSE must therefore be ready for a null result.
    std::unique_ptr<CKTGraphicsManager> strict(CKTGraphicsManager::CreateInstance(CKTGraphicsManager::kDirect2D, FALSE));
    EXPECT_EQ(strict, nullptr) << "no fallback asked for";
}

// ---- routes ----

TEST(KTGraphicsManagerGDI, ThinHorizontalLineTakesAPenButAsAPolygonEdgeIsAntialiased)
{
    {
        Recorded r;
        r.manager->DrawLine(CKTPoint(10, 10), CKTPoint(60, 10), CKTBrush(kRed));
        EXPECT_TRUE(r.Called("LineTo"));
    }
    {
        Recorded r;
        // The same two points as in the block above, given as a polygon, so the only difference
        // between the two cases is the route taken through the manager.
        CKTPolygonGeometry edge;
        CKTPointsArray points;
        points.Add(CKTPoint(10, 10));
        points.Add(CKTPoint(60, 10));
        edge.SetPoints(points, FALSE);
        r.manager->DrawGeometry(edge, CKTBrush(kRed));
        EXPECT_FALSE(r.Called("LineTo"));
        EXPECT_FALSE(r.canvas.calls().empty()) << "drawn by the anti-aliased routine";
    }
}

TEST(KTGraphicsManagerGDI, GradientRoutes)
{
    // The three flags are checked separately: solid asks for one FillRect in pure red, blended for
    // a call of AlphaBlend, drawn for any new call at all. The radial gradient without blending
    // sets drawn alone, which tells it from both other ways of filling.
    struct Case {
        const char* why;
        CKTColor second;
        int type;
        BOOL alwaysBlend;
        bool solid, blended, drawn;
    } cases[] = {
        {"equal colours fill solidly", kRed, 8, FALSE, true, false, true},
        {"radial without blending: two-part gradient", kBlue, 8, FALSE, false, false, true},
        {"radial with blending: the bitmap", kBlue, 8, TRUE, false, true, true},
        {"type 19 draws nothing", kBlue, 19, FALSE, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Recorded r;
        r.manager->SetBitmapGradients(c.alwaysBlend);
        // Setting up the manager may already have logged calls, so whether the fill drew anything
        // is judged by growth from this count and not by an empty log.
        const size_t before = r.canvas.calls().size();
        r.manager->FillRectangle(CKTRect(0, 50, 0, 40), CKTBrush(kRed, c.second, c.type));
        const auto fills = r.canvas.named("FillRect");
        // Asking for exactly one FillRect keeps a gradient painted as a series of fills from
        // passing as a solid one.
        EXPECT_EQ(!fills.empty() && fills.size() == 1 && fills[0].brushColor == RGB(255, 0, 0), c.solid);
        EXPECT_EQ(r.Called("AlphaBlend"), c.blended);
        EXPECT_EQ(r.canvas.calls().size() > before, c.drawn);
    }
}

TEST(KTGraphicsManagerGDI, RadialBitmapHasTheSecondColourAtTheCentre)
{
    Painted p(60, 60);
    p.manager->SetBitmapGradients(TRUE);
    p.manager->FillRectangle(CKTRect(0, 60, 0, 60), CKTBrush(kRed, kBlue, 8));
    // The canvas returns colours as 0xRRGGBB, so a shift by 16 gives red and the low byte gives
    // blue. A COLORREF has the opposite order, which is why other tests pass it through PixelOf
    // first.
    const uint32_t centre = p.canvas.rgb(30, 30);
    EXPECT_LE((centre >> 16) & 0xFF, 2u) << std::hex << centre;
    EXPECT_GE(centre & 0xFF, 252u) << "the stretched bitmap may round by a level";
    const uint32_t corner = p.canvas.rgb(0, 0);
    EXPECT_GT((corner >> 16) & 0xFF, corner & 0xFF) << "towards the first colour at the corners";
}

// ---- the gradient bitmap ----

struct Expected {
    int width, height;
};

// Value of a pixel of a type's value map, as the map is defined.
int ValueAt(int type, int column, int row)
{
    // Bounds the value to 0..255 and then cuts off the fraction, so 27.35 becomes 27. Rounding
    // here would shift some expected values by one.
    auto clamp = [](double v) { return int(std::clamp(v, 0.0, 255.0)); };
    switch (type) {
    case 0: return 255;
    // Types 1 and 2 run in opposite directions: this one falls from 255 at column 0 to 0 at column
    // 255, while type 1 rises with the row from 0 to 255.
    case 2: return 255 - clamp(255.0 / 255.0 * column);
    case 1: return row;
    // The integer halving gives neighbouring diagonals the same value: row plus column of 4 or 5
    // both halve to 2 and yield 2. The last pixel, 254 and 254, yields 254.5 cut to 254, so the
    // map stops just short of 255.
    case 3: return clamp(2.0 * ((row + column) / 2) * 255.0 / 509.0);
    // A bell curve centred on pixel 127, 127, where the exponent is 0 and the value is 255 - 255 =
    // 0, the second colour. At pixel 0, 0 the exponent is about -2.23 and the curve about 27, so
    // the value is 228: mostly the first colour, but not purely so.
    case 8: {
        const double i = column - 127.0, j = row - 127.0;
        return 255 - clamp(255.0 * std::exp(-2.0 * ((1.5 * i) * (1.5 * i) + (1.5 * j) * (1.5 * j)) / (255.0 * 255.0)));
    }
    default: return -1;
    }
}

TEST(KTGraphicsManagerGDI, GradientBitmapHoldsPremultipliedColoursAndAlphaPerType)
{
    // First colour opaque red, second half-transparent blue: stops (0, blue), (1, red).
    const CKTColor halfBlue(0, 0, 1, 0.5);
    // The expected size follows the directions in which a type varies: one pixel for a constant, a
    // single column or row for a gradient along one axis, and a square for one that depends on
    // both.
    struct Case {
        int type;
        int width, height;
    } cases[] = {{0, 1, 1}, {1, 1, 256}, {2, 256, 1}, {3, 255, 255}, {8, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RecordingGraphicsManager unused;
        Painted p(4, 4);
        CKTBrush brush(kRed, halfBlue, c.type);
        CKTGraphicsManagerGDI::BuildGradientBitmap(*p.manager, brush);
        ASSERT_NE(brush.GetImageList(), nullptr);
        CKTBitmapBits bits;
        // The bitmap is read straight from the image list that BuildGradientBitmap stored in the
        // brush, so these are the values before any stretching to a target rectangle.
        ASSERT_TRUE(bits.AttachBitmap(brush.GetImageList()->GetImageWell()));
        EXPECT_EQ(bits.Width(), c.width);
        EXPECT_EQ(bits.Height(), c.height);
        // Takes about eight samples along a long side: 256 / 7 and 255 / 7 are both 36, giving 0,
        // 36 and so on up to 252. For a side of 1 the division gives 0, and without the lower
        // bound of 1 the loop would not advance.
        for (int row = 0; row < c.height; row += std::max(1, c.height / 7))
            for (int column = 0; column < c.width; column += std::max(1, c.width / 7)) {
                const int v = ValueAt(c.type, column, row);
                // Red grows from 0 to 255 with the value, blue (premultiplied at 127) falls, alpha rises from 127.
                const double t = v / 255.0;
                const BYTE* pixel = bits.Row(row) + column * 4;
                // For a value of 51, t is 0.2: red is 51, blue 127 * 0.8 cut to 101, and alpha 127
                // + 25.6 cut to 152. Type 0 has no second stop to mix in and holds the opaque
                // first colour.
                const int red = c.type == 0 ? 255 : int(255 * t);
                const int blue = c.type == 0 ? 0 : int(127 * (1 - t));
                const int alpha = c.type == 0 ? 255 : int(127 + 128 * t);
                // The bytes of a pixel lie in the order blue, green, red, alpha, so index 2 is red
                // and index 0 is blue. The tolerance of 1 allows for a different rounding of the
                // mixed values.
                EXPECT_NEAR(pixel[2], red, 1) << column << "," << row;
                EXPECT_NEAR(pixel[0], blue, 1) << column << "," << row;
                EXPECT_NEAR(pixel[3], alpha, 1) << column << "," << row;
            }
    }
    // For these types the brush still receives an image list, but one without a bitmap. Code that
    // uses the list has to test the bitmap too, not only the list.
    for (int type : {16, 19}) {
        Painted p(4, 4);
        CKTBrush brush(kRed, kBlue, type);
        CKTGraphicsManagerGDI::BuildGradientBitmap(*p.manager, brush);
        EXPECT_EQ(brush.GetImageList()->GetImageWell(), nullptr) << type;
    }
}

TEST(KTGraphicsManagerGDI, BandTypesPutTheMiddleColourAtTheirStop)
{
    Painted p(4, 4);
    CKTBrush brush(kRed, kBlue, 17);
    CKTGraphicsManagerGDI::BuildGradientBitmap(*p.manager, brush);
    CKTBitmapBits bits;
    ASSERT_TRUE(bits.AttachBitmap(brush.GetImageList()->GetImageWell()));
    // Value 255 - column; the stop at 0.7 (value 178) is blue.
    const BYTE* middle = bits.Row(0) + (255 - 178) * 4;
    // The stop lies at 0.7 * 255 = 178.5, cut to 178, which is column 77. The comparison is exact:
    // the column at the stop must hold the pure second colour, not a mixture close to it.
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[2], 0);
    EXPECT_EQ(bits.Row(0)[2], 255) << "the ends are the first colour";
}

// ---- frame ----

TEST(KTGraphicsManagerGDI, FrameOpensOnce)
{
    Painted p(10, 10);
    EXPECT_TRUE(p.manager->IsDrawing());
    // The constructor has already opened the frame, and a second BeginDraw is refused instead of
    // nested. After EndDraw there is no drawing DC until BeginDraw succeeds again, which it does
    // on the DC given at construction.
    EXPECT_FALSE(p.manager->BeginDraw());
    p.manager->EndDraw();
    EXPECT_FALSE(p.manager->IsDrawing());
    EXPECT_EQ(p.manager->GetDrawingDC(), nullptr);
    EXPECT_TRUE(p.manager->BeginDraw());
    // A manager made without a DC has nothing to draw on, so its frame cannot be opened.
    CKTGraphicsManagerGDI unbound;
    EXPECT_FALSE(unbound.BeginDraw());
    EXPECT_FALSE(p.manager->IsDoubleBuffered()) << "a memory DC has no window to buffer for";
}

TEST(KTGraphicsManagerGDI, ClearWithTheEmptyColourPaintsTheWindowColour)
{
    // Starting from black keeps an untouched canvas from passing for one that was cleared to a
    // light window colour.
    Painted p(10, 10, 0xFF000000);
    p.manager->Clear(CKTColor());
    EXPECT_TRUE(p.canvas.rectIs(RECT{0, 0, 10, 10}, PixelOf(GetSysColor(COLOR_WINDOW))));
    p.manager->Clear(kBlue);
    EXPECT_TRUE(p.canvas.rectIs(RECT{0, 0, 10, 10}, PixelOf(RGB(0, 0, 255))));
}

TEST(KTGraphicsManagerGDI, OffscreenManagersStartFromTheParentAndDeliverIntoTheirImage)
{
    Painted p(40, 40, 0xFF00FF00);
    EXPECT_EQ(p.manager->CreateOffscreenManager(CKTRect(0, 0, 0, 10), nullptr), nullptr) << "zero width";
    EXPECT_EQ(p.manager->CreateOffscreenManager(CKTRect(0, std::nan(""), 0, 10), nullptr), nullptr)
        << "a width that is not a number";
    // Declared outside the block because the offscreen manager is given its address and the
    // picture is read from it after that manager is gone.
    CKTImage image;
    {
        std::unique_ptr<CKTGraphicsManager> offscreen(p.manager->CreateOffscreenManager(CKTRect(10, 30, 10, 20), &image));
        ASSERT_NE(offscreen, nullptr);
        // Offscreen coordinates start at the corner of the offscreen image, not at the parent's
        // origin. The square covers the image's rows 0 to 4, so row 2 below is red and row 8 still
        // shows what was taken from the parent.
        offscreen->FillRectangle(CKTRect(0, 5, 0, 5), CKTBrush(kRed));
        offscreen->EndDraw();
    }
    ASSERT_EQ(p.manager->GetImageSize(image).cx, 20);
    EXPECT_EQ(p.manager->GetImageSize(image).cy, 10);
    CKTBitmapBits bits;
    // The native object of an image filled by this manager is a CKTToolBarImages. The cast relies
    // on that and would be wrong for an image that belongs to another kind of manager.
    ASSERT_TRUE(bits.AttachBitmap(static_cast<CKTToolBarImages*>(image.GetNativeObject())->GetImageWell()));
    EXPECT_EQ(bits.Row(2)[2], 255) << "drawn red";
    EXPECT_EQ(bits.Row(8)[1] , 255) << "the parent's green underneath";
    EXPECT_EQ(bits.Row(8)[2], 0);
    // A parent outside its frame has no pixels to give: white.
    p.manager->EndDraw();
    CKTImage blank;
    {
        std::unique_ptr<CKTGraphicsManager> offscreen(p.manager->CreateOffscreenManager(CKTRect(0, 4, 0, 4), &blank));
        ASSERT_NE(offscreen, nullptr);
        offscreen->EndDraw();
    }
    CKTBitmapBits white;
    ASSERT_TRUE(white.AttachBitmap(static_cast<CKTToolBarImages*>(blank.GetNativeObject())->GetImageWell()));
    EXPECT_EQ(white.Row(1)[0], 255);
    EXPECT_EQ(white.Row(1)[1], 255);
}

TEST(KTGraphicsManagerGDI, CallersClipSurvivesReleaseAndEndDraw)
{
    PixelCanvas canvas(20, -20);
    HRGN callers = CreateRectRgn(0, 0, 10, 10);
    // GDI selects a copy of the region, so the handle stays with the test, which compares against
    // it at the end and then deletes it.
    SelectClipRgn(canvas.dc(), callers);
    CDC dc;
    dc.Attach(canvas.dc());
    {
        CKTGraphicsManagerGDI manager(&dc, FALSE);
        // The new clip covers 5..20 and the caller's 0..10. Replacing, unlike intersecting, lets
        // the fill reach (12, 12), which lies outside the caller's clip.
        manager.SetClipRect(CKTRect(5, 20, 5, 20), CKTGraphicsManager::kReplace);
        manager.FillRectangle(CKTRect(0, 20, 0, 20), CKTBrush(kRed));
        EXPECT_EQ(canvas.rgb(12, 12), PixelOf(RGB(255, 0, 0))) << "the replacing clip";
        manager.ReleaseClipArea();
        // This fill covers the whole canvas again, but with the caller's clip restored it turns
        // only 0..10 blue. The red left at (15, 15) by the first fill shows that nothing was
        // painted there the second time.
        manager.FillRectangle(CKTRect(0, 20, 0, 20), CKTBrush(kBlue));
        EXPECT_EQ(canvas.rgb(2, 2), PixelOf(RGB(0, 0, 255)));
        EXPECT_EQ(canvas.rgb(15, 15), PixelOf(RGB(255, 0, 0))) << "the caller's clip is back";
    }
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn copies into an existing region, hence the empty one made above. It returns 1 when
    // the DC has a clip region and 0 when it has none, so a lost clip fails here before the shapes
    // are compared.
    ASSERT_EQ(GetClipRgn(canvas.dc(), after), 1);
    EXPECT_TRUE(EqualRgn(after, callers));
    dc.Detach();
    DeleteObject(after);
    DeleteObject(callers);
}

// Each case draws through a transform and, on a second canvas, the shape
// the transform should make of it, with none: the pixels are the same.
// (A manager bound to a DC at its making has its frame open.)
TEST(KTGraphicsManagerGDI, TransformsMapWhatIsDrawn)
{
    using Setup = std::function<void(CKTGraphicsManager&)>;
    using Draw = std::function<void(CKTGraphicsManager&)>;
    const CKTBrush red(kRed);
    // A centre of (-1, -1) in Scale stands for no centre: 5 scaled by 2 becomes 10, where a
    // literal centre at -1 would give 11. With a real centre, 10 scaled by 2 about 15 becomes 15 -
    // 5 * 2 = 5. In the mirror case the transform added last acts on the points first: 2..10 is
    // flipped to -10..-2 and then moved by 30 to 20..28.
    const struct {
        const char* name;
        Setup transform;
        Draw drawn;
        Draw expected;
    } cases[] = {
        {"translation", [](CKTGraphicsManager& m) { m.Translate(CKTSize(5, 5)); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(5, 15, 5, 15), red); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(10, 20, 10, 20), red); }},
        {"scale about the origin", [](CKTGraphicsManager& m) { m.Scale(CKTSize(2, 2), CKTPoint(-1, -1)); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(5, 12.5, 5, 12.5), red); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(10, 25, 10, 25), red); }},
        {"scale about a centre", [](CKTGraphicsManager& m) { m.Scale(CKTSize(2, 3), CKTPoint(15, 15)); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(10, 20, 12, 18), red); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(5, 25, 6, 24), red); }},
        {"quarter turn", [](CKTGraphicsManager& m) { m.Rotate(90, CKTPoint(15, 15)); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(5, 25, 10, 20), red); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(10, 20, 5, 25), red); }},
        {"mirror", [](CKTGraphicsManager& m) { m.Translate(CKTSize(30, 0)); m.Scale(CKTSize(-1, 1), CKTPoint(-1, -1)); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(2, 10, 0, 30), red); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(20, 28, 0, 30), red); }},
        {"ellipse scaled", [](CKTGraphicsManager& m) { m.Scale(CKTSize(2, 2), CKTPoint(-1, -1)); },
         [&](CKTGraphicsManager& m) { m.FillEllipse(CKTEllipse{CKTPoint(7.5, 7.5), 5, 3.5}, red); },
         [&](CKTGraphicsManager& m) { m.FillEllipse(CKTEllipse{CKTPoint(15, 15), 10, 7}, red); }},
        {"pen width scaled", [](CKTGraphicsManager& m) { m.Scale(CKTSize(2, 2), CKTPoint(-1, -1)); },
         [&](CKTGraphicsManager& m) { m.DrawLine(CKTPoint(2, 7), CKTPoint(13, 7), red, 2.0); },
         [&](CKTGraphicsManager& m) { m.DrawLine(CKTPoint(4, 14), CKTPoint(26, 14), red, 4.0); }},
        {"path scaled with its fine points",
         [](CKTGraphicsManager& m) {
             CKTTransformMatrix matrix;
             matrix.SetScale(4, 4);
             m.MultiplyTransform(matrix);
         },
         [&](CKTGraphicsManager& m) {
             // Scaled by 4 these points land on whole pixels: 1.25 on 5, 6.25 on 25 and 6.5 on 26.
             // The fractions must survive until the transform is applied, because rounding 1.25 to
             // 1 first would put the edge at 4.
             CKTComplexGeometry path(CKTPoint(1.25, 1.25), TRUE);
             path.AddLine(CKTPoint(6.25, 1.25));
             path.AddLine(CKTPoint(6.25, 6.5));
             path.AddLine(CKTPoint(1.25, 6.5));
             m.FillGeometry(path, red);
         },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(5, 25, 5, 26), red); }},
        {"pushed and popped", [](CKTGraphicsManager& m) {
             m.PushTransform();
             m.Scale(CKTSize(3, 3), CKTPoint(-1, -1));
             // Popping must undo the scaling completely, as both drawings of this case use the
             // same rectangle. The second pop finds the stack empty and reports it by returning
             // FALSE.
             EXPECT_TRUE(m.PopTransform());
             EXPECT_FALSE(m.PopTransform()) << "nothing more saved";
         },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(5, 15, 5, 15), red); },
         [&](CKTGraphicsManager& m) { m.FillRectangle(CKTRect(5, 15, 5, 15), red); }},
    };
    for (const auto& c : cases) {
        // Fresh canvases for each case keep a transform or leftover pixels of one case from
        // reaching the next.
        Painted mapped(30, 30), plain(30, 30);
        c.transform(*mapped.manager);
        c.drawn(*mapped.manager);
        c.expected(*plain.manager);
        mapped.manager->EndDraw();
        plain.manager->EndDraw();
        int differing = 0, painted = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                differing += plain.canvas.rgb(x, y) != mapped.canvas.rgb(x, y);
                // Counts what the plain drawing painted. Without it, two blank canvases would
                // agree in each pixel and the case would pass having drawn nothing.
                painted += plain.canvas.rgb(x, y) != 0xFFFFFFu;
            }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_GT(painted, 0) << c.name;
    }
}

TEST(KTGraphicsManagerGDI, ATurnedSquareStandsOnItsCorner)
{
    Painted p(30, 30);
    p.manager->Rotate(45, CKTPoint(15, 15));
    p.manager->FillRectangle(CKTRect(9, 21, 9, 21), CKTBrush(kRed));
    // The strip drawn after the reset must lie level along the bottom edge. Had the turn stayed in
    // force, the strip would miss both blue probes, (15, 28) and (0, 27).
    p.manager->ResetTransform();
    p.manager->FillRectangle(CKTRect(0, 30, 27, 30), CKTBrush(kBlue));
    p.manager->EndDraw();
    // The diagonal of a 12-pixel square is 17 pixels: its corners reach
    // 8 pixels up, down and sideways from the centre.
    const struct {
        // The probes tell the turned square from the unturned one. (15, 8) lies above the unturned
        // top edge at 9 but inside the upper corner, while (10, 10) lies in the unturned square
        // but outside the turned one, since 5 + 5 is more than the half diagonal of about 8.5.
        int x, y;
        uint32_t rgb;
    } probes[] = {{15, 15, 0xFF0000u}, {15, 8, 0xFF0000u}, {15, 22, 0xFF0000u}, {8, 15, 0xFF0000u},
                  {22, 15, 0xFF0000u}, {10, 10, 0xFFFFFFu}, {20, 10, 0xFFFFFFu}, {10, 20, 0xFFFFFFu},
                  {15, 5, 0xFFFFFFu},  {15, 28, 0x0000FFu}, {0, 27, 0x0000FFu}};
    for (const auto& probe : probes)
        EXPECT_EQ(p.canvas.rgb(probe.x, probe.y), probe.rgb) << probe.x << "," << probe.y;
}

// ---- native objects ----

TEST(KTGraphicsManagerGDI, BrushIsAPenThenAFillThenAPenOfTheNewWidth)
{
    Painted p(30, 30);
    // A brush holds one native object at a time. Drawing an outline leaves a pen in it and filling
    // puts a GDI brush in its place, so a handle fetched earlier should not be kept across a call
    // of the other kind.
    CKTBrush brush(kRed);
    p.manager->DrawRectangle(CKTRect(2, 20, 2, 20), brush, 2.0);
    EXPECT_EQ(GetObjectType(static_cast<HGDIOBJ>(brush.GetNativeObject())), DWORD(OBJ_PEN));
    p.manager->FillRectangle(CKTRect(2, 20, 2, 20), brush);
    EXPECT_EQ(GetObjectType(static_cast<HGDIOBJ>(brush.GetNativeObject())), DWORD(OBJ_BRUSH));
    HPEN first = p.manager->PenFromBrush(brush, nullptr, 3.0);
    LOGPEN pen{};
    GetObject(first, sizeof pen, &pen);
    // GDI keeps a pen's width in the x member of a POINT; the y member is not used.
    EXPECT_EQ(pen.lopnWidth.x, 3);
    EXPECT_EQ(p.manager->PenFromBrush(brush, nullptr, 3.0), first) << "the same width and style reuse the pen";
    // A different width replaces the pen held by the brush, which then records 1 as its pen width.
    // The handle in first is not used after this.
    EXPECT_NE(p.manager->PenFromBrush(brush, nullptr, 1.0), nullptr);
    EXPECT_EQ(brush.GetPenWidth(), 1);
}

TEST(KTGraphicsManagerGDI, ResourcesOfAnotherKindOfManagerAreRefused)
{
    RecordingGraphicsManager other;
    CKTBrush brush(kRed);
    CKTTextFormat format("DejaVu Sans", 10.0f);
    CKTImage image(pngfixture::MakeDib(2, 2, 32), TRUE, TRUE);
    // Attaching ties each resource to the recording manager. The GDI manager must then answer
    // null, because it would otherwise treat another manager's native object as a GDI handle.
    other.AttachNative(brush);
    other.AttachNative(format);
    other.AttachNative(image);
    Painted p(4, 4);
    EXPECT_EQ(p.manager->CreateBrush(brush), nullptr);
    EXPECT_EQ(p.manager->CreateTextFormat(format), nullptr);
    EXPECT_EQ(p.manager->CreateImage(image), nullptr);
}

TEST(KTGraphicsManagerGDI, TextFormatsAreRebuiltWhenChangedAndFallBackToTheRegularFont)
{
    Painted p(4, 4);
    CKTTextFormat format("DejaVu Serif", 12.0f);
    LPVOID first = p.manager->CreateTextFormat(format);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(p.manager->CreateTextFormat(format), first);
    // A format keeps its font until it is marked as changed; the next CreateTextFormat then
    // supplies a font and clears the mark. The handle is not compared with the first one, since
    // GDI may hand out the same value again after an object is deleted.
    format.SetRebuildPending(TRUE);
    EXPECT_NE(p.manager->CreateTextFormat(format), nullptr);
    EXPECT_FALSE(format.IsRebuildPending());
    // A format made without a font name takes its face and height from the regular font of the
    // global utilities.
    CKTTextFormat regular;
    HFONT font = static_cast<HFONT>(p.manager->CreateTextFormat(regular));
    ASSERT_NE(font, nullptr);
    LOGFONT made{}, expected{};
    GetObject(font, sizeof made, &made);
    globalUtils.GetRegularFont(nullptr).GetLogFont(&expected);
    EXPECT_STREQ(made.lfFaceName, expected.lfFaceName);
    EXPECT_EQ(made.lfHeight, expected.lfHeight);
}

TEST(KTGraphicsManagerGDI, TextSizes)
{
    Painted p(4, 4);
    CKTTextFormat wrapped("DejaVu Sans", 10.0f);
    wrapped.SetWordWrap(TRUE);
    // Wrapped text needs a width to be measured, so a width of 0 gives an empty size and not the
    // size of an unwrapped line.
    EXPECT_EQ(p.manager->GetTextSize("some words", wrapped, 0.0), CKTSize()) << "no width to wrap in";
    CKTTextFormat line("DejaVu Sans", 10.0f);
    const CKTSize flat = p.manager->GetTextSize("Sideways", line);
    line.SetAngle(90);
    const CKTSize turned = p.manager->GetTextSize("Sideways", line);
    // A quarter turn swaps the extents: the turned width is the flat height and the other way
    // round, give or take a pixel of rounding.
    EXPECT_NEAR(turned.cx, flat.cy, 1.0);
    EXPECT_NEAR(turned.cy, flat.cx, 1.0);
    const CKTSize two = p.manager->GetTextSize("Sideways\nand down", line, 0.0, TRUE);
    EXPECT_GT(two.cy, flat.cy * 1.5);
}

// Regression: text of several lines (wrapped or broken) stayed at the top
// of its box whatever the vertical alignment; it is placed as one block,
// as a single line is. A block taller than its box starts at the top.
TEST(KTGraphicsManagerGDI, TextOfSeveralLinesTakesTheVerticalAlignment)
{
    const struct {
        const char* name;
        const char* text;
        BOOL wrap;
        int alignment;  // 0 top, 1 bottom, 2 centre
        int boxHeight;
    } cases[] = {
        {"wrapped, top", "some words to wrap", TRUE, 0, 100},
        {"wrapped, centre", "some words to wrap", TRUE, 2, 100},
        {"wrapped, bottom", "some words to wrap", TRUE, 1, 100},
        {"two lines, centre", "some\nwords", FALSE, 2, 100},
        {"two lines, bottom", "some\nwords", FALSE, 1, 100},
        {"taller than the box, centre", "some words to wrap", TRUE, 2, 12},
    };
    for (const auto& c : cases) {
        Painted p(60, 110);
        CKTTextFormat format("DejaVu Sans", 10.0f);
        format.SetWordWrap(c.wrap);
        format.SetParagraphAlignment(c.alignment);
        const CKTRect box(0, 60, 5, 5 + c.boxHeight);
        // Measured with the width of the box, 60, so that the lines break where DrawText will
        // break them and the height is that of the block it places.
        const CKTSize block = p.manager->GetTextSize(c.text, format, 60.0, TRUE);
        ASSERT_GT(block.cy, 20.0) << c.name << ": the text takes more than one line";
        p.manager->DrawText(c.text, box, format, CKTBrush(kBlue));
        p.manager->EndDraw();
        const RECT ink = p.canvas.boundsExcept(0xFFFFFFu);
        ASSERT_LT(ink.top, ink.bottom) << c.name;
        // For a block 30 high in the box of 100, 70 is left over: centred text starts at 5 + 35 =
        // 40 and bottom text at 5 + 70 = 75. In the box of 12 the difference is negative, so it is
        // held at 0 and the block starts at the top.
        const double free = std::max(0.0, box.Height() - block.cy);
        const double top = box.top + (c.alignment == 2 ? free / 2 : c.alignment == 1 ? free : 0);
        EXPECT_GE(ink.top, top) << c.name;
        EXPECT_LE(ink.bottom, top + block.cy + 1) << c.name;
        // Letters begin a little below the top of their line, so up to six pixels of blank are
        // allowed. That is far less than the shift a wrong alignment would cause in the tall
        // boxes.
        EXPECT_LT(ink.top, top + 6) << c.name << ": the block starts where its alignment puts it";
    }
}

// Owns its geometry, so the shapes live as long as the list of cases. The two points are chosen
// per shape to fall on either side of its outline.
struct RegionCase {
    const char* name;
    std::unique_ptr<CKTGeometry> geometry;
    POINT inside, outside;
};

TEST(KTGraphicsManagerGDI, RegionsPerGeometryKindAndFillMode)
{
    Painted p(4, 4);
    std::vector<RegionCase> cases;
    cases.push_back({"rectangle", std::make_unique<CKTRectangleGeometry>(CKTRect(2, 10, 2, 10)), {5, 5}, {11, 5}});
    // The outside point (3, 7) lies within the bounding box 2..18 by 6..14 but beyond the curve:
    // (7/8)² + (3/4)² is about 1.33, more than 1. A region made from the box alone would fail.
    cases.push_back({"ellipse", std::make_unique<CKTEllipseGeometry>(CKTEllipse{CKTPoint(10, 10), 8, 4}), {10, 10}, {3, 7}});
    cases.push_back({"rounded", std::make_unique<CKTRoundedRectangleGeometry>(CKTRoundedRect{CKTRect(0, 20, 0, 20), 8, 8}),
                     {10, 10}, {0, 0}});
    // A five-pointed star: its centre is inside only with the winding rule.
    auto star = [](BOOL winding) {
        auto polygon = std::make_unique<CKTPolygonGeometry>();
        CKTPointsArray points;
        for (int i = 0; i < 5; ++i) {
            // Steps of 144 degrees visit every second point of a pentagon, so the edges cross and
            // go round the centre twice. The winding rule counts that as inside, the alternate
            // rule, seeing an even number, as outside. The first point is (50, 10), which puts
            // (50, 18) inside the upper tip.
            const double angle = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
            points.Add(CKTPoint(50 + 40 * std::cos(angle), 50 + 40 * std::sin(angle)));
        }
        polygon->SetPoints(points, TRUE);
        polygon->SetWindingFill(winding);
        return polygon;
    };
    cases.push_back({"star winding", star(TRUE), {50, 50}, {2, 2}});
    cases.push_back({"star alternate", star(FALSE), {50, 18}, {50, 50}});
    for (RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        HRGN region = static_cast<HRGN>(p.manager->CreateGeometry(*c.geometry));
        ASSERT_NE(region, nullptr);
        EXPECT_TRUE(PtInRegion(region, c.inside.x, c.inside.y));
        EXPECT_FALSE(PtInRegion(region, c.outside.x, c.outside.y));
        // Asking again returns the same handle, which stays with the geometry. A caller that
        // deleted the region would leave the geometry holding a dead handle.
        EXPECT_EQ(p.manager->CreateGeometry(*c.geometry), region) << "made once";
    }
    CKTRectangleGeometry a(CKTRect(0, 10, 0, 10)), b(CKTRect(20, 30, 0, 10));
    CKTGeometryGroup group;
    // The group is given the addresses of the two rectangles, which are declared before it and so
    // outlive it.
    group.AddGeometry(&a);
    group.AddGeometry(&b);
    HRGN both = static_cast<HRGN>(p.manager->CreateGeometry(group));
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(PtInRegion(both, 25, 5));
    // The point (15, 5) lies in the gap between the rectangles. The region leaves the gap out,
    // while the bounds asked for below span it from 0 to 30.
    EXPECT_FALSE(PtInRegion(both, 15, 5));
    CKTRect bounds;
    p.manager->GetGeometryBounds(group, bounds);
    EXPECT_EQ(bounds, CKTRect(0, 30, 0, 10));
}

TEST(KTGraphicsManagerGDI, CombineModes)
{
    Painted p(4, 4);
    CKTRectangleGeometry a(CKTRect(0, 10, 0, 10)), b(CKTRect(5, 15, 0, 10)), far(CKTRect(50, 60, 0, 10));
    // The probes at x = 2, 7 and 12 lie in the first rectangle alone, in both, and in the second
    // alone. Read that way, mode 1 is the intersection, 2 the union, 3 whatever is in just one of
    // them, 4 the first without the second, and 5 the first as it is. These are the numbers GDI
    // gives to RGN_AND through RGN_COPY.
    struct Case {
        int mode;
        bool at2, at7, at12;
    } cases[] = {{1, false, true, false}, {2, true, true, true}, {3, true, false, true}, {4, true, false, false},
                 {5, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CKTComplexGeometry result;
        p.manager->CombineGeometry(result, a, b, c.mode);
        HRGN region = static_cast<HRGN>(result.GetNativeObject());
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(bool(PtInRegion(region, 2, 5)), c.at2);
        EXPECT_EQ(bool(PtInRegion(region, 7, 5)), c.at7);
        EXPECT_EQ(bool(PtInRegion(region, 12, 5)), c.at12);
    }
    CKTComplexGeometry empty;
    // The rectangles end at 10 and start at 50, so they share nothing. Callers must expect a null
    // native object here and not an empty region.
    p.manager->CombineGeometry(empty, a, far, 1);
    EXPECT_EQ(empty.GetNativeObject(), nullptr) << "an empty intersection gives no region";
}

// ---- images ----

TEST(KTGraphicsManagerGDI, PngResourceComesBeforeABitmapOfTheSameId)
{
    // The resource handle is global to the process and has to be put back for later tests. The
    // checks in between use EXPECT, which does not return early, so the restoring call at the end
    // is reached.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_testgraphics());
    Painted p(4, 4);
    CKTImage both(300, nullptr), bitmapOnly(301, nullptr), missing(302, nullptr);
    EXPECT_EQ(p.manager->GetImageSize(both), CKTSize(2, 2)) << "the PNG";
    EXPECT_EQ(p.manager->GetImageSize(bitmapOnly), CKTSize(4, 1));
    EXPECT_EQ(p.manager->GetImageSize(missing), CKTSize());
    AfxSetResourceHandle(previous);
}

TEST(KTGraphicsManagerGDI, ImagesWithAlphaKeepItWhenResizedAndCopied)
{
    HBITMAP bitmap = pngfixture::MakeDib(4, 4, 32);
    // Half-transparent red with premultiplied colour: the red byte is 128 and not 255, since it
    // has already been scaled by the alpha of 128.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pngfixture::SetPixelBytes(bitmap, x, y, {0, 0, 128, 128});
    CKTImage image(bitmap, TRUE, TRUE);
    image.SetRequestedSize(CKTSize(8, 8));
    Painted p(4, 4);
    ASSERT_EQ(p.manager->GetImageSize(image), CKTSize(8, 8));
    CKTBitmapBits bits;
    ASSERT_TRUE(bits.AttachBitmap(static_cast<CKTToolBarImages*>(image.GetNativeObject())->GetImageWell()));
    EXPECT_NEAR(bits.Row(4)[3], 128, 2) << "resized";
    CKTImage copy;
    // An empty rectangle asks for the whole image. The check of row 4 relies on that, as the copy
    // must have more rows than the 4 of the source bitmap.
    ASSERT_TRUE(p.manager->CopyImage(image, copy, CKTRect()));
    CKTBitmapBits copied;
    ASSERT_TRUE(copied.AttachBitmap(static_cast<CKTToolBarImages*>(copy.GetNativeObject())->GetImageWell()));
    EXPECT_NEAR(copied.Row(4)[3], 128, 2) << "copied";
    CKTImage part;
    // The rectangle counts in pixels of the resized 8 by 8 image, so 2..6 fits and gives a 4 by 4
    // part, although it would reach past the original bitmap.
    ASSERT_TRUE(p.manager->CopyImage(image, part, CKTRect(2, 6, 2, 6)));
    EXPECT_EQ(p.manager->GetImageSize(part), CKTSize(4, 4));
    EXPECT_FALSE(p.manager->CopyImage(image, part, CKTRect(20, 30, 20, 30))) << "outside the image";
}

TEST(KTGraphicsManagerGDI, ImageEffectsApplyWhenTheNativeImageIsMade)
{
    HBITMAP bitmap = pngfixture::MakeDib(2, 2, 24);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) pngfixture::SetPixelBytes(bitmap, x, y, {100, 100, 100});
    CKTImage image(bitmap, FALSE, TRUE);
    // Set before the first draw, because the effect is worked into the native image when that is
    // made: 0.5 takes each component of 100 to 50.
    image.SetEffectValue(0.5);
    Painted p(4, 4);
    p.manager->DrawImage(image, CKTPoint(0, 0));
    EXPECT_EQ(p.canvas.rgb(1, 1), PixelOf(RGB(50, 50, 50))) << "half-way to black";
}

}  // namespace

// ---- double buffering ----

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

TEST(KTGraphicsManagerGDIBuffering, AWindowDCIsBufferedUntilTheFrameEnds)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    spy.SetHandler(marlevo::testkit::PaintInWindowColour());
    HWND window = marlevo::testkit::CreateColouredWindow(spy, "buffered", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30,
                                                         nullptr, RGB(0, 255, 0));
    PumpUntilIdle();
    HDC windowDc = GetDC(window);
    CDC dc;
    dc.Attach(windowDc);
    {
        CKTGraphicsManagerGDI unknown(&dc, TRUE);
        EXPECT_FALSE(unknown.IsDoubleBuffered()) << "no class-library object holds the window";
    }
    CWnd permanent;
    // Buffering needs a CWnd that holds the window handle permanently. The same DC and the same
    // request for a buffer, refused in the block above, succeed once this object is attached.
    ASSERT_TRUE(permanent.Attach(window));
    {
        CKTGraphicsManagerGDI manager(&dc, TRUE);
        ASSERT_TRUE(manager.IsDoubleBuffered());
        // While buffered, drawing goes to a DC other than the window's. Code that draws natively
        // has to ask for the drawing DC and not use the window's own.
        EXPECT_NE(manager.GetDrawingDC(), windowDc);
        manager.FillRectangle(CKTRect(0, 20, 0, 30), CKTBrush(kRed));
        EXPECT_EQ(GetPixel(windowDc, 5, 5), RGB(0, 255, 0)) << "nothing reaches the window before the end";
        manager.EndDraw();
        EXPECT_EQ(GetPixel(windowDc, 5, 5), RGB(255, 0, 0));
    }
    {
        CKTGraphicsManagerGDI direct(&dc, FALSE);
        EXPECT_FALSE(direct.IsDoubleBuffered());
        EXPECT_EQ(direct.GetDrawingDC(), windowDc);
    }
    // Both wrappers give their handles back before the window goes. A DC from GetDC must be
    // returned with ReleaseDC, not deleted by the CDC, and the window is destroyed explicitly
    // below, not by the CWnd.
    permanent.Detach();
    dc.Detach();
    ReleaseDC(window, windowDc);
    DestroyWindow(window);
}

TEST(KTGraphicsManagerGDIBuffering, AScrolledWindowIsClearedWhereItsContentShows)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    spy.SetHandler(marlevo::testkit::PaintInWindowColour());
    HWND window = marlevo::testkit::CreateColouredWindow(spy, "scrolled", WS_POPUP | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                                                         0, 0, 60, 50, nullptr, RGB(0, 255, 0));
    PumpUntilIdle();
    SetScrollRange(window, SB_HORZ, 0, 100, FALSE);
    SetScrollRange(window, SB_VERT, 0, 100, FALSE);
    SetScrollPos(window, SB_HORZ, 15, FALSE);
    SetScrollPos(window, SB_VERT, 9, FALSE);
    // The scroll bars take space from the 60 by 50 window, so the last visible pixel is found from
    // the client rectangle and not from the window's size.
    CRect client;
    GetClientRect(window, &client);
    HDC windowDc = GetDC(window);
    // The window's content is drawn from its origin, moved by the scroll positions.
    SetViewportOrgEx(windowDc, -15, -9, nullptr);
    CDC dc;
    dc.Attach(windowDc);
    CWnd permanent;
    ASSERT_TRUE(permanent.Attach(window));
    for (const BOOL buffered : {FALSE, TRUE}) {
        SCOPED_TRACE(buffered ? "buffered" : "direct");
        // Each pass has its own colour, so the buffered pass cannot succeed on pixels left by the
        // direct one.
        const COLORREF colour = buffered ? RGB(0, 0, 255) : RGB(255, 0, 0);
        {
            CKTGraphicsManagerGDI manager(&dc, buffered);
            ASSERT_EQ(manager.IsDoubleBuffered(), buffered);
            // With the origin at (-15, -9), the visible area starts at logical (15, 9). Clearing
            // from logical (0, 0) with the client size would leave 15 columns at the right and 9
            // rows at the bottom bare, which the probe at the far corner detects. There is no
            // EndDraw, so leaving the block must bring the buffered picture to the window.
            manager.Clear(CKTColor::FromColorRef(colour));
        }
        // GetPixel takes logical coordinates, so the origin goes back to 0 for the probes to mean
        // client pixels. It is moved again afterwards for the next pass.
        SetViewportOrgEx(windowDc, 0, 0, nullptr);
        for (const POINT probe : {POINT{0, 0}, POINT{client.right - 1, client.bottom - 1}})
            EXPECT_EQ(GetPixel(windowDc, probe.x, probe.y), colour) << probe.x << ", " << probe.y;
        SetViewportOrgEx(windowDc, -15, -9, nullptr);
    }
    permanent.Detach();
    dc.Detach();
    ReleaseDC(window, windowDc);
    DestroyWindow(window);
}

TEST(KTGraphicsManagerGDIBuffering, APrinterPageIsDrawnOnDirectly)
{
    marlevo::testkit::PrinterPage page;
    HDC printer = page.dc();
    ASSERT_NE(printer, nullptr);
    CDC dc;
    dc.Attach(printer);
    {
        // Buffering is asked for, yet the manager declines it and draws on the printer DC itself.
        CKTGraphicsManagerGDI manager(&dc, TRUE);
        EXPECT_FALSE(manager.IsDoubleBuffered()) << "a printing DC is never buffered";
        EXPECT_EQ(manager.GetDrawingDC(), printer);
        manager.FillRectangle(CKTRect(100, 150, 100, 140), CKTBrush(kRed));
        // The line is 4 wide and centred on y = 200, so the probe at (200, 200) falls well inside
        // it and not on an edge.
        manager.DrawLine(CKTPoint(100, 200), CKTPoint(300, 200), CKTBrush(kBlue), 4);
        manager.EndDraw();
    }
    EXPECT_EQ(GetPixel(printer, 120, 120), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(printer, 200, 200), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(printer, 90, 90), RGB(255, 255, 255)) << "the page outside the drawing stays paper";
    dc.Detach();
}

}  // namespace
