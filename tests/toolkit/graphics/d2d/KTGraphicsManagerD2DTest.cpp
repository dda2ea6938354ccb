// The Direct2D back end of the graphics manager on memory DCs over 32-bit
// DIB sections: start-up with the platform's switches, binding and the
// drawing cycle, brush placement read back from the native brushes,
// drawing read back as pixels, the clip and layers, geometries as native
// bounds, matrices and text formats. The process-wide start-up is one-way
// (a failed self-test is never retried), so the cases that lose Direct2D
// run in a child process of their own.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/GraphicsProfile.h"
#include "platform/base/SystemProfile.h"
#include "platform/testkit/ColouredWindows.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/PrinterPage.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTSplineGeometry.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/core/KTTransformMatrix.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"
#include "D2DPainted.h"

using marlevo::testkit::PixelCanvas;

namespace kt_d2d_test {
namespace {

const CKTColor kRed(1, 0, 0);
const CKTColor kBlue(0, 0, 1);
const CKTColor kWhite(1, 1, 1);

// Lets a braced list of points stand where a points array is expected.
struct Points : CKTPointsArray {
    Points(std::initializer_list<CKTPoint> points)
    {
        for (const CKTPoint& point : points) Add(point);
    }
};

// ---- start-up ----

// Runs the check in a child process, where losing Direct2D stays.
#define EXPECT_IN_CHILD(body) EXPECT_EXIT({ std::exit((body) ? 0 : 1); }, ::testing::ExitedWithCode(0), "")

TEST(KTGraphicsManagerD2DStartUp, TheSelfTestDecidesOnceForTheProcess)
{
    // The result of the first call is kept for the process, so the second call must agree with it
    // and the factories stay in place between them.
    EXPECT_TRUE(CKTGraphicsManagerD2D::InitD2D());
    EXPECT_TRUE(CKTGraphicsManagerD2D::InitD2D()) << "a second call answers at once";
    EXPECT_NE(CKTGraphicsManagerD2D::GetFactory(), nullptr);
    EXPECT_NE(CKTGraphicsManagerD2D::GetWriteFactory(), nullptr);
    EXPECT_NE(CKTGraphicsManagerD2D::GetImagingFactory(), nullptr);
    EXPECT_EQ(CKTGraphicsManagerD2D::UseSoftwareRendering, 0) << "the default targets draw the test colour";
    // Withheld modules, a missing entry point: no Direct2D, and no retry.
    EXPECT_IN_CHILD(([] {
        // Start-up may already have succeeded before the child runs, and InitD2D would then answer
        // from its kept result. Releasing the factories first makes the fault set next take
        // effect.
        CKTGraphicsManagerD2D::ReleaseFactories();
        WithholdExport("D2D1", nullptr);
        return !CKTGraphicsManagerD2D::InitD2D() && CKTGraphicsManagerD2D::GetFactory() == nullptr;
    }()));
    EXPECT_IN_CHILD(([] {
        CKTGraphicsManagerD2D::ReleaseFactories();
        WithholdExport("D2D1", "D2D1CreateFactory");
        return !CKTGraphicsManagerD2D::InitD2D();
    }()));
    // Wrong colours from the default targets: software targets from then on.
    EXPECT_IN_CHILD(([] {
        CKTGraphicsManagerD2D::ReleaseFactories();
        // Set before InitD2D, because the self-test draws and reads back its colour during that
        // call.
        SetProfileDefaultTargetShiftsColours(true);
        const bool available = CKTGraphicsManagerD2D::InitD2D();
        CKTGraphicsManagerD2D manager;
        return available && CKTGraphicsManagerD2D::UseSoftwareRendering == 1 && manager.GetRenderTarget() != nullptr;
    }()));
    // A failed bind in the self-test: unavailable at once, also after a release.
    EXPECT_IN_CHILD(([] {
        CKTGraphicsManagerD2D::ReleaseFactories();
        // One failing bind is enough: InitD2D must give up there and not go on to software
        // targets, which the check of UseSoftwareRendering at the end confirms.
        FailNextRenderTargetBinds(1);
        const bool lost = !CKTGraphicsManagerD2D::InitD2D() && !CKTGraphicsManagerD2D::IsInitialised();
        // The fault is taken away before the second attempt, so a further failure can come from
        // the remembered verdict alone and not from another failed bind.
        ResetSystemProfile();
        CKTGraphicsManagerD2D::ReleaseFactories();
        const CKTGraphicsManagerD2D manager;
        return lost && !CKTGraphicsManagerD2D::InitD2D() && !manager.IsAvailable() &&
               manager.GetRenderTarget() == nullptr && CKTGraphicsManagerD2D::UseSoftwareRendering == 0;
    }()));
}

TEST(KTGraphicsManagerD2DStartUp, TheTestColourWithinFiveLevels)
{
    // The test colour is blue 128, green 192, red 255, alpha 255. A difference of 5 still passes,
    // one of 6 fails: 128 - 122 = 6 and 255 - 249 = 6.
    struct Case {
        BYTE pixel[4];  // blue, green, red, alpha
        BOOL passes;
    } const cases[] = {
        {{128, 192, 255, 255}, TRUE},
        {{123, 197, 250, 250}, TRUE},  // every channel off by exactly 5
        {{133, 187, 255, 255}, TRUE},
        {{122, 192, 255, 255}, FALSE},
        {{128, 192, 249, 255}, FALSE},
        {{128, 192, 255, 249}, FALSE},
        {{255, 192, 128, 255}, FALSE},  // red and blue swapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKTGraphicsManagerD2D::IsSelfTestPixel(c.pixel), c.passes)
            << int(c.pixel[0]) << " " << int(c.pixel[1]) << " " << int(c.pixel[2]) << " " << int(c.pixel[3]);
}

TEST(KTGraphicsManagerD2DStartUp, ReleasingTheFactoriesStartsAfresh)
{
    EXPECT_IN_CHILD(([] {
        const bool first = CKTGraphicsManagerD2D::InitD2D();
        // The toolkit's general clean-up has to release the Direct2D factories as well, without a
        // separate call.
        CleanUpToolkitGlobals();
        return first && !CKTGraphicsManagerD2D::IsInitialised() && CKTGraphicsManagerD2D::GetFactory() == nullptr;
    }()));
    EXPECT_IN_CHILD(([] {
        const bool first = CKTGraphicsManagerD2D::InitD2D();
        CKTGraphicsManagerD2D::ReleaseFactories();
        const bool released = !CKTGraphicsManagerD2D::IsInitialised() && CKTGraphicsManagerD2D::GetFactory() == nullptr;
        CKTGraphicsManagerD2D::ReleaseFactories();  // twice is harmless
        // After a start-up that succeeded, a release permits a new one. This differs from a failed
        // self-test, which a release does not undo.
        return first && released && CKTGraphicsManagerD2D::InitD2D() && CKTGraphicsManagerD2D::IsInitialised();
    }()));
}

// ---- binding and the cycle ----

TEST(KTGraphicsManagerD2DCycle, BindingDrawingAndClearing)
{
    PixelCanvas canvas(8, -8);
    CDC dc;
    dc.Attach(canvas.dc());
    {
        // The inner block ends the manager before the DC is detached, so nothing it holds refers
        // to a DC that has already been given up.
        CKTGraphicsManagerD2D manager;
        manager.EndDraw();  // without BeginDraw: nothing
        manager.BindDC(&dc, TRUE);
        EXPECT_TRUE(manager.IsBindFailed()) << "a memory DC has no window: the flag form cannot bind it";
        // A failed bind leaves the manager without a target to draw on, so no cycle may begin.
        EXPECT_FALSE(manager.BeginDraw());
        // The form with a rectangle needs no window, and a successful bind clears the earlier
        // failure.
        manager.BindDC(&dc, CRect(0, 0, 8, 8));
        EXPECT_FALSE(manager.IsBindFailed());
        ASSERT_TRUE(manager.BeginDraw());
        EXPECT_FALSE(manager.BeginDraw()) << "one cycle at a time";
        manager.Clear(CKTColor(0, 0, 0, 1));
        manager.EndDraw();
        EXPECT_EQ(canvas.rgb(4, 4), 0x000000u);
        // Every cycle in this test starts with a bind of its own, and the pixels are read after
        // EndDraw, when they have reached the canvas.
        manager.BindDC(&dc, CRect(0, 0, 8, 8));
        ASSERT_TRUE(manager.BeginDraw());
        manager.Clear();
        manager.EndDraw();
        // White has the same value in COLORREF order and in the canvas's red-first order, so the
        // two can be compared directly.
        EXPECT_EQ(canvas.rgb(4, 4), RGB(0xFF, 0xFF, 0xFF) & 0xFFFFFFu) << "the window colour";
        EXPECT_EQ(canvas.alpha(4, 4), 255) << "opaque";
    }
    dc.Detach();
}

TEST(KTGraphicsManagerD2DCycle, TheFlagFormBindsAWindowDcOverItsClientArea)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    spy.SetHandler(marlevo::testkit::PaintInWindowColour());
    // The window paints itself green, so black pixels at the end can come from the manager's Clear
    // but not from the window.
    HWND window = marlevo::testkit::CreateColouredWindow(spy, "d2d", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr,
                                                         RGB(0, 255, 0));
    // Lets pending paint messages finish first; a later one would cover what the manager draws.
    marlevo::testkit::PumpUntilIdle();
    HDC windowDc = GetDC(window);
    CDC dc;
    dc.Attach(windowDc);
    {
        CKTGraphicsManagerD2D manager;
        manager.BindDC(&dc, TRUE);
        EXPECT_FALSE(manager.IsBindFailed());
        ASSERT_TRUE(manager.BeginDraw());
        manager.Clear(CKTColor(0, 0, 0, 1));
        manager.EndDraw();
    }
    EXPECT_EQ(GetPixel(windowDc, 0, 0), RGB(0, 0, 0));
    // The client area is 40 x 30, so (39, 29) is its last pixel.
    EXPECT_EQ(GetPixel(windowDc, 39, 29), RGB(0, 0, 0)) << "the whole client area";
    // Detached before ReleaseDC, so that the CDC no longer holds the handle when it goes back to
    // the window.
    dc.Detach();
    ReleaseDC(window, windowDc);
    DestroyWindow(window);
}

// Coordinates are pixels whatever the desktop's DPI; a DPI scale asks for
// more: 1.5 gives 144 DPI, 1.0 puts the target back to pixels.
TEST(KTGraphicsManagerD2DCycle, TheDpiScaleSetsTheTargetsDpi)
{
    for (const int desktopDpi : {96, 144}) {
        SCOPED_TRACE(desktopDpi);
        marlevo::testkit::HeadlessDesktop desktop(320, 240, desktopDpi);
        PixelCanvas canvas(20, -20);
        CDC dc;
        dc.Attach(canvas.dc());
        {
            CKTGraphicsManagerD2D manager;
            FLOAT x = 0, y = 0;
            // Read before a scale is set: the target has 96 DPI in both rounds, also when the
            // desktop runs at 144.
            manager.GetRenderTarget()->GetDpi(&x, &y);
            EXPECT_EQ(x, 96.0f);
            // 96 * 1.5 = 144. The scale is set before the bind, and the DPI is read back after it.
            manager.SetDpiScale(1.5);
            manager.BindDC(&dc, CRect(0, 0, 20, 20));
            manager.GetRenderTarget()->GetDpi(&x, &y);
            EXPECT_EQ(x, 144.0f);
            EXPECT_EQ(y, 144.0f);
            manager.SetDpiScale(1.0);
            manager.BindDC(&dc, CRect(0, 0, 20, 20));
            manager.GetRenderTarget()->GetDpi(&x, &y);
            EXPECT_EQ(x, 96.0f) << "back to pixels";
            ASSERT_TRUE(manager.BeginDraw());
            // Covers the pixels 0 to 9. Scaled by a desktop of 144 DPI it would reach 15, and the
            // pixel at (11, 5) would be red.
            manager.FillRectangle(CKTRect(0, 10, 0, 10), CKTBrush(kRed));
            manager.EndDraw();
        }
        dc.Detach();
        EXPECT_EQ(canvas.rgb(9, 9), 0xFF0000u);
        EXPECT_EQ(canvas.rgb(11, 5), 0xFFFFFFu) << "ten pixels, not ten times the desktop's scale";
    }
}

TEST(KTGraphicsManagerD2DCycle, OffscreenManagersDeliverIntoTheirImage)
{
    Painted p(20, 20);
    CKTImage image;
    EXPECT_EQ(p.manager->CreateOffscreenManager(CKTRect(0, 0, 0, 10), &image), nullptr) << "zero width";
    // CKTRect takes left, right, top, bottom, so this is 10 wide and 6 high. The returned manager
    // belongs to the caller and is ready to draw without a BeginDraw.
    std::unique_ptr<CKTGraphicsManager> offscreen(p.manager->CreateOffscreenManager(CKTRect(0, 10, 0, 6), &image));
    ASSERT_NE(offscreen, nullptr);
    CKTBrush red(kRed);
    offscreen->FillRectangle(CKTRect(0, 10, 0, 6), red);
    // The brush can be used on the main manager as well, since the off-screen one registers
    // resources with its root and not with itself.
    EXPECT_EQ(red.GetManager(), p.manager.get()) << "resources belong to the root manager";
    EXPECT_TRUE(p.manager->IsRegistered(&red));
    // The picture reaches the image when the off-screen cycle ends, so the image is examined and
    // drawn after this call.
    offscreen->EndDraw();
    ASSERT_NE(image.GetNativeObject(), nullptr);
    EXPECT_EQ(p.manager->GetImageSize(image), CKTSize(10, 6));
    // The 10 x 6 picture covers x 5 to 14 and y 5 to 10, which puts (10, 8) inside it and (2, 2)
    // outside.
    p.manager->DrawImage(image, CKTPoint(5, 5));
    p.Done();
    EXPECT_EQ(p.At(10, 8), 0xFF0000u) << "the off-screen picture drawn";
    EXPECT_EQ(p.At(2, 2), 0xFFFFFFu);
}

TEST(KTGraphicsManagerD2DCycle, ALostTargetDropsTheNativeObjectsUntilTheirNextUse)
{
    Painted p(10, 10);
    CKTBrush red(kRed);
    p.manager->FillRectangle(CKTRect(0, 10, 0, 10), red);
    ASSERT_NE(red.GetNativeObject(), nullptr);
    // Arms the loss, which then shows when Done ends the cycle. The manager has to drop the native
    // objects made for the lost target, because they cannot be used with a new one.
    LoseNextRenderTarget();
    p.Done();
    EXPECT_EQ(red.GetNativeObject(), nullptr);
    // A new bind supplies a new target. The brush itself keeps its colour, so the next fill can
    // make its native object again.
    p.manager->BindDC(&p.dc, CRect(0, 0, 10, 10));
    ASSERT_TRUE(p.manager->BeginDraw());
    p.manager->FillRectangle(CKTRect(0, 10, 0, 10), red);
    EXPECT_NE(red.GetNativeObject(), nullptr) << "made again";
    p.Done();
    EXPECT_EQ(p.At(5, 5), 0xFF0000u);
}

// ---- brushes ----

TEST(KTGraphicsManagerD2DBrushes, GradientsArePlacedOnTheShapesBounds)
{
    Painted p(4, 4);
    const CKTRect bounds(0, 100, 0, 50);
    {
        CKTBrush radial(kRed, kBlue, CKTBrush::kRadialCentre);
        auto* native = static_cast<ID2D1RadialGradientBrush*>(p.manager->PrepareBrush(radial, bounds, 8));
        ASSERT_NE(native, nullptr);
        // Both radii are two thirds of the bounds: 100 * 2 / 3 = 66.67 and 50 * 2 / 3 = 33.33.
        EXPECT_NEAR(native->GetRadiusX(), 66.67, 0.01);
        EXPECT_NEAR(native->GetRadiusY(), 33.33, 0.01);
        EXPECT_EQ(native->GetCenter().x, 50.0f);
        EXPECT_EQ(native->GetGradientOriginOffset().x, 0.0f);
    }
    {
        CKTBrush topLeft(kRed, kBlue, CKTBrush::kRadialTopLeft);
        auto* native = static_cast<ID2D1RadialGradientBrush*>(p.manager->PrepareBrush(topLeft, bounds, 12));
        ASSERT_NE(native, nullptr);
        // The origin moves from the centre by a quarter of the width and height: -100 / 4 = -25
        // and -50 / 4 = -12.5.
        EXPECT_EQ(native->GetGradientOriginOffset().x, -25.0f);
        EXPECT_EQ(native->GetGradientOriginOffset().y, -12.5f);
    }
    {
        CKTBrush right(kRed, kBlue, CKTBrush::kRightToLeft);
        auto* native = static_cast<ID2D1LinearGradientBrush*>(p.manager->PrepareBrush(right, bounds, 2));
        ASSERT_NE(native, nullptr);
        // Right to left means that the start point lies on the right edge and the end point on the
        // left, both at half the height.
        EXPECT_EQ(native->GetStartPoint().x, 100.0f);
        EXPECT_EQ(native->GetEndPoint().x, 0.0f);
        EXPECT_EQ(native->GetStartPoint().y, 25.0f);
    }
}

TEST(KTGraphicsManagerD2DBrushes, StopGradientsTakePercentagesOrAbsolutePoints)
{
    Painted p(4, 4);
    CKTBrush stops = CKTBrush::ForGradientStops(kRed, CKTBrush::kRightToLeft);
    // The points are percentages of the shape's bounds: over x 10 to 110, 0 becomes 10 and 100
    // becomes 110. Taken as absolute points, they would have stayed at 0 and 100.
    stops.SetGradientStops({{kRed, 0.0}, {kBlue, 1.0}}, {0, 0}, {100, 0});
    auto* linear = static_cast<ID2D1LinearGradientBrush*>(p.manager->PrepareBrush(stops, CKTRect(10, 110, 0, 20), 2));
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->GetStartPoint().x, 10.0f);
    EXPECT_EQ(linear->GetEndPoint().x, 110.0f);

    CKTBrush radial = CKTBrush::ForGradientStops(kRed, CKTBrush::kRadialCentre);
    // The radii {0, 0} are replaced by half the bounds, 40 / 2 = 20 and 20 / 2 = 10, since a
    // circle without a radius would show no gradient.
    radial.SetRadialGradientStops({{kRed, 0.0}, {kBlue, 1.0}}, {50, 50}, {0, 0}, {50, 50});
    auto* circle = static_cast<ID2D1RadialGradientBrush*>(p.manager->PrepareBrush(radial, CKTRect(0, 40, 0, 20), 8));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetRadiusX(), 20.0f) << "radius 0: half the width";
    EXPECT_EQ(circle->GetRadiusY(), 10.0f);
}

TEST(KTGraphicsManagerD2DBrushes, BandsFamiliesAndStrokeStyles)
{
    Painted p(4, 4);
    CKTBrush band(kRed, kWhite, CKTBrush::kHorizontalBand);
    auto* native = static_cast<ID2D1LinearGradientBrush*>(p.manager->CreateBrush(band));
    ASSERT_NE(native, nullptr);
    ID2D1GradientStopCollection* stops = nullptr;
    native->GetGradientStopCollection(&stops);
    ASSERT_NE(stops, nullptr);
    D2D1_GRADIENT_STOP read[3] = {};
    // Asserted before the stops are read, because the array has room for exactly three.
    ASSERT_EQ(stops->GetGradientStopCount(), 3u);
    stops->GetGradientStops(read, 3);
    // The getter handed out a reference of its own, which has to be released here.
    stops->Release();
    EXPECT_EQ(read[1].position, 0.7f);
    EXPECT_EQ(read[1].color.r, float(band.GetBandMiddleColor().r)) << "white C2: C1 darkened by half";
    EXPECT_LT(read[1].color.r, 0.5f);

    // A brush of another family draws nothing until it is destroyed there.
    Painted other(4, 4);
    CKTBrush red(kRed);
    ASSERT_NE(p.manager->CreateBrush(red), nullptr);
    // The brush already belongs to the first manager, so the second must refuse it instead of
    // replacing a native object that the first one still uses.
    EXPECT_EQ(other.manager->CreateBrush(red), nullptr);

    const CKTStrokeStyle plain;
    // A null style makes Direct2D draw a solid line, so the default style needs no native object.
    EXPECT_EQ(p.manager->GetNativeStrokeStyle(&plain, 1.0), nullptr) << "the default style passes none";
    const CKTStrokeStyle dotted(2, 2, 2, 2, 10.0f, 2, 0.0f);
    EXPECT_NE(p.manager->GetNativeStrokeStyle(&dotted, 1.0), nullptr);
}

// A turned stop gradient is placed from the identity every time: made again
// after a lost target it draws the same pixels.
TEST(KTGraphicsManagerD2DBrushes, ATurnedStopGradientDrawsTheSameAfterALostTarget)
{
    CKTTransformMatrix turn;
    turn.SetRotation(30.0, DBL_MAX, DBL_MAX);
    CKTBrush stops = CKTBrush::ForGradientStops(kRed, CKTBrush::kRightToLeft);
    stops.SetGradientStops({{kRed, 0.0}, {kBlue, 1.0}}, {0, 0}, {100, 0}, {turn});
    Painted p(40, 20);
    // Binds again and fills once more, but leaves the cycle open, so the caller can arrange a lost
    // target before Done ends it.
    auto draw = [&] {
        p.manager->BindDC(&p.dc, CRect(0, 0, 40, 20));
        ASSERT_TRUE(p.manager->BeginDraw());
        p.manager->FillRectangle(CKTRect(0, 40, 0, 20), stops);
    };
    p.manager->FillRectangle(CKTRect(0, 40, 0, 20), stops);
    p.Done();
    // One string for each row, marking the pixels whose blue is above 0x80. That records the
    // slanted border between the colours without depending on exact shades.
    const std::vector<std::string> first = p.canvas.mask([](uint32_t pixel) { return (pixel & 0xFF) > 0x80; });
    draw();
    LoseNextRenderTarget();
    p.Done();
    EXPECT_EQ(stops.GetNativeObject(), nullptr);
    draw();
    p.Done();
    // If the rotation were added to the one left from the first placement, the gradient would be
    // turned by 60 degrees here and the mask would differ.
    EXPECT_EQ(p.canvas.mask([](uint32_t pixel) { return (pixel & 0xFF) > 0x80; }), first);
    // An unturned gradient would give identical rows, and the comparison above would then say
    // nothing about the rotation.
    EXPECT_NE(first.front(), first.back()) << "turned: the rows differ";
}

// ---- drawing ----

TEST(KTGraphicsManagerD2DDrawing, NearlyStraightLinesAndOutlinesAreSnapped)
{
    Painted p(60, 40);
    CKTBrush red(kRed);
    // The ends differ by just 0.05 in height, so the line counts as level and is put on one pixel
    // row. Without that, it would be smeared over two rows by antialiasing.
    p.manager->DrawLine(CKTPoint(10.3, 20.7), CKTPoint(50.9, 20.75), red);
    // The left edge at 10.2 goes to column 10. The sample at (15, 34) lies inside the rectangle
    // and stays white, because the outline alone is drawn.
    p.manager->DrawRectangle(CKTRect(10.2, 20.8, 30.2, 38.8), red);
    p.Done();
    EXPECT_EQ(p.At(30, 20), 0xFF0000u) << "the line on the pixel row 20";
    EXPECT_EQ(p.At(30, 21), 0xFFFFFFu);
    EXPECT_EQ(p.At(10, 34), 0xFF0000u) << "the outline on pixel column 10";
    EXPECT_EQ(p.At(15, 34), 0xFFFFFFu);
}

TEST(KTGraphicsManagerD2DDrawing, ArcsRunCounterClockwiseOnScreen)
{
    struct Case {
        double from, to;
        BOOL clockwise;
        bool topRight, bottomLeft;
    } const cases[] = {
        {0, 90, FALSE, true, false},
        {0, 270, FALSE, true, true},
        {450, -90, FALSE, false, true},  // 90 to 270
        {0, 180, FALSE, true, false},    // exactly half: over the top
        {0, 90, TRUE, false, true},      // clockwise the long way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Painted p(40, 40);
        CKTBrush red(kRed);
        // The circle has its centre at (20, 20) and a radius of 15. The samples (30, 9) and (9,
        // 30) lie on it at about 48 and 222 degrees, one in the first quarter and one in the
        // third. Angles beyond a full turn are reduced, so 450 to -90 means 90 to 270.
        p.manager->DrawArc(CKTEllipse{{20, 20, 0}, 15, 15}, c.from, c.to, c.clockwise, red, 2.0);
        p.Done();
        EXPECT_EQ(p.At(30, 9) != 0xFFFFFFu, c.topRight);
        EXPECT_EQ(p.At(9, 30) != 0xFFFFFFu, c.bottomLeft);
    }
}

TEST(KTGraphicsManagerD2DDrawing, TheManagerOpacityAppliesToEveryBrushAndImage)
{
    Painted p(20, 10);
    CKTBrush red(kRed);
    // The manager's opacity is combined with the brush's own for the length of a call. The brush
    // has to come back unchanged, or a second fill would be fainter than the first.
    p.manager->SetOpacity(0.5);
    p.manager->FillRectangle(CKTRect(0, 10, 0, 10), red);
    EXPECT_EQ(red.GetOpacity(), 1.0) << "set back after the call";
    p.manager->SetOpacity(-2.0);
    p.manager->FillRectangle(CKTRect(10, 20, 0, 10), red);
    p.Done();
    // The lowest byte is blue: white shows through by half, which gives about 127.
    EXPECT_NEAR(int(p.At(5, 5) & 0xFF), 127, 2) << "half red over white";
    EXPECT_EQ(p.At(15, 5), 0xFF0000u) << "a negative manager opacity is not in force";
}

TEST(KTGraphicsManagerD2DDrawing, TextAndItsSize)
{
    Painted p(120, 40);
    CKTTextFormat format("Sans", 14.0f);
    CKTBrush black(CKTColor(0, 0, 0));
    p.manager->DrawText("Marlevo", CKTRect(0, 120, 0, 40), format, black);
    // Compared with loose lower bounds, because the exact size depends on the font that stands
    // behind the family name.
    const CKTSize size = p.manager->GetTextSize("Marlevo", format);
    EXPECT_GT(size.cx, 30.0);
    EXPECT_GT(size.cy, 10.0);
    format.SetWordWrap(TRUE);
    EXPECT_EQ(p.manager->GetTextSize("Marlevo", format, 0.0), CKTSize()) << "wrapped without a width";
    p.Done();
    EXPECT_NE(p.canvas.boundsExcept(0xFFFFFF).right, 0);
}

TEST(KTGraphicsManagerD2DState, TransformsClipsAndLayers)
{
    Painted p(40, 40);
    EXPECT_FALSE(p.manager->PopTransform()) << "nothing saved";
    p.manager->PushTransform();
    // The translation applies between push and pop. The square from 0 to 5 is drawn at x 10 to 15,
    // and the clips set after the pop are in plain coordinates again.
    p.manager->Translate(CKTSize(10, 0));
    CKTBrush red(kRed), blue(kBlue);
    p.manager->FillRectangle(CKTRect(0, 5, 0, 5), red);
    EXPECT_TRUE(p.manager->PopTransform());
    // Two intersecting clips after a rectangle: the clip only narrows.
    p.manager->SetClipRect(CKTRect(0, 30, 10, 40));
    // Together with the first clip this leaves x 20 to 30 and y 10 to 40.
    p.manager->SetClipRect(CKTRect(20, 40, 10, 40), CKTGraphicsManager::kIntersect);
    p.manager->PushLayer(CKTRectangleGeometry(CKTRect(0, 40, 0, 40)), 1.0, CKTTransformMatrix());
    p.manager->SetClipRect(CKTRect(20, 40, 20, 40), CKTGraphicsManager::kIntersect);  // inside the layer
    // The clip inside the layer cuts y to 20 to 40, so of this wide fill just x 20 to 30 and y 20
    // to 40 is visible. Each sample below that stays white is excluded by one particular clip.
    p.manager->FillRectangle(CKTRect(0, 40, 10, 40), blue);
    p.manager->PopLayer();
    p.Done();
    EXPECT_EQ(p.At(12, 2), 0xFF0000u) << "moved 10 to the right";
    EXPECT_EQ(p.At(2, 2), 0xFFFFFFu);
    EXPECT_EQ(p.At(25, 25), 0x0000FFu);
    EXPECT_EQ(p.At(35, 25), 0xFFFFFFu) << "outside the first rectangle";
    EXPECT_EQ(p.At(25, 15), 0xFFFFFFu) << "outside the last one";
}

// ---- geometries and matrices ----

TEST(KTGraphicsManagerD2DGeometry, ShapesAsNativeGeometries)
{
    Painted p(4, 4);
    // The geometries are held by pointer, which allows different classes in one table and keeps a
    // transform that was set beforehand.
    struct Case {
        const char* name;
        std::unique_ptr<CKTGeometry> geometry;
        CKTRect bounds;
    };
    auto polygon = [](const CKTPointsArray& points, BOOL curve) {
        auto g = std::make_unique<CKTPolygonGeometry>();
        g->SetPoints(points, TRUE, curve);
        return g;
    };
    auto moved = std::make_unique<CKTRectangleGeometry>(CKTRect(0, 10, 0, 10));
    CKTTransformMatrix doubled;
    // Scales by 2 and then moves by 10 in x: x 0 to 10 becomes 10 to 30, and y 0 to 10 becomes 0
    // to 20.
    for (double v : {2.0, 0.0, 0.0, 2.0, 10.0, 0.0}) doubled.AppendValue(v);
    moved->SetTransform(doubled);
    auto shortList = std::make_unique<CKTRectangleGeometry>(CKTRect(0, 10, 0, 10));
    CKTTransformMatrix four;
    // A list without the two offset values; they count as 0, so the square stays where it is.
    for (double v : {1.0, 0.0, 0.0, 1.0}) four.AppendValue(v);
    shortList->SetTransform(four);
    Case cases[] = {
        {"one point", polygon(Points{{5, 5, 0}}, FALSE), CKTRect(5, 5, 5, 5)},
        {"triangle", polygon(Points{{0, 0, 0}, {10, 0, 0}, {0, 20, 0}}, FALSE), CKTRect(0, 10, 0, 20)},
        {"transformed", std::move(moved), CKTRect(10, 30, 0, 20)},
        {"four values", std::move(shortList), CKTRect(0, 10, 0, 10)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRect bounds;
        p.manager->GetGeometryBounds(*c.geometry, bounds);
        EXPECT_NEAR(bounds.left, c.bounds.left, 0.01);
        EXPECT_NEAR(bounds.right, c.bounds.right, 0.01);
        EXPECT_NEAR(bounds.top, c.bounds.top, 0.01);
        EXPECT_NEAR(bounds.bottom, c.bounds.bottom, 0.01);
    }
    // Point tests count the edges as inside.
    const CKTRectangleGeometry square(CKTRect(0, 10, 0, 10));
    EXPECT_TRUE(p.manager->IsPointInGeometry(square, CKTPoint(10, 5)));
    EXPECT_TRUE(p.manager->IsPointInGeometry(square, CKTPoint(5, 5)));
    EXPECT_FALSE(p.manager->IsPointInGeometry(square, CKTPoint(11, 5)));
    // Combinations: the first less the second, and the union.
    CKTRectangleGeometry a(CKTRect(0, 20, 0, 10)), b(CKTRect(10, 30, 0, 10));
    CKTPolygonGeometry result;
    // The first square less the second leaves x 0 to 10 of the original 0 to 20.
    p.manager->CombineGeometry(result, a, b, CKTGraphicsManager::kExclude);
    CKTRect bounds;
    p.manager->GetGeometryBounds(result, bounds);
    EXPECT_NEAR(bounds.right, 10.0, 0.01);
    // The same result object is filled a second time, so the union has to replace the earlier
    // difference: the right edge moves from 10 to 30.
    p.manager->CombineGeometry(result, a, b, 0);
    p.manager->GetGeometryBounds(result, bounds);
    EXPECT_NEAR(bounds.right, 30.0, 0.01);
}

TEST(KTGraphicsManagerD2DGeometry, MatricesFromTransformLists)
{
    CKTTransformMatrix fraction;
    // With a reference size, an offset of up to 1 is a fraction of it: 0.5 * 200 = 100. The second
    // offset, 1.5, is above 1 and is taken as an absolute distance.
    for (double v : {1.0, 0.0, 0.0, 1.0, 0.5, 1.5}) fraction.AppendValue(v);
    const CKTSize reference(200, 100);
    const D2D1_MATRIX_3X2_F m = CKTGraphicsManagerD2D::ToNativeMatrix(fraction, &reference);
    EXPECT_EQ(m._31, 100.0f);
    EXPECT_EQ(m._32, 1.5f) << "above 1: kept";
    CKTTransformMatrix three;
    for (double v : {2.0, 0.0, 0.0}) three.AppendValue(v);
    const D2D1_MATRIX_3X2_F s = CKTGraphicsManagerD2D::ToNativeMatrix(three);
    EXPECT_EQ(s._22, 1.0f) << "missing values are the identity's";
    struct Turn {
        double degrees;
        float cosine, sine;
    } const turns[] = {{90, 0, 1}, {180, -1, 0}, {270, 0, -1}, {-90, 0, -1}, {360, 1, 0}};
    for (const Turn& t : turns) {
        // Converted to float radians, a quarter turn is not exact and its cosine comes out
        // slightly off 0. The comparisons are exact on purpose: quarter turns must give clean 0
        // and 1 values, or straight edges would blur.
        const D2D1_MATRIX_3X2_F q = CKTGraphicsManagerD2D::MakeRotationMatrix(float(t.degrees * M_PI / 180), {10, 0});
        EXPECT_EQ(q._11, t.cosine) << t.degrees << ": exact";
        EXPECT_EQ(q._12, t.sine) << t.degrees;
        EXPECT_EQ(q._21, -t.sine) << t.degrees;
        EXPECT_EQ(q._22, t.cosine) << t.degrees;
        // The offset has to keep the centre (10, 0) in place. For 90 degrees it is (10, -10): the
        // centre turns to (0, 10) and the offset brings it back.
        EXPECT_EQ(q._31, 10 - t.cosine * 10) << t.degrees << ": about the centre";
        EXPECT_EQ(q._32, -t.sine * 10) << t.degrees;
    }
}

// Segments and figures of a path, with its bounds.
struct PathShape {
    UINT32 segments = 0, figures = 0;
    CKTRect bounds;
};

// Makes the native geometry and counts its parts; all values stay 0 when none could be made. The
// cast is valid for geometries that are built as paths, such as the polygons, splines and arcs
// passed here.
PathShape ShapeOf(CKTGraphicsManagerD2D& manager, CKTGeometry& geometry)
{
    PathShape shape;
    auto* native = static_cast<ID2D1Geometry*>(manager.CreateGeometry(geometry));
    if (native == nullptr) return shape;
    auto* path = static_cast<ID2D1PathGeometry*>(native);
    path->GetSegmentCount(&shape.segments);
    path->GetFigureCount(&shape.figures);
    manager.GetGeometryBounds(geometry, shape.bounds);
    return shape;
}

TEST(KTGraphicsManagerD2DGeometry, PathsOfPolygonsSplinesAndArcs)
{
    Painted p(4, 4);
    struct Case {
        const char* name;
        std::unique_ptr<CKTGeometry> geometry;
        UINT32 segments;
        CKTRect bounds;  // checked where it is not empty
    };
    auto polygon = [](const CKTPointsArray& points, BOOL curve) {
        auto g = std::make_unique<CKTPolygonGeometry>();
        g->SetPoints(points, TRUE, curve);
        return g;
    };
    auto spline = [](const CKTPointsArray& through) {
        auto g = std::make_unique<CKTSplineGeometry>();
        g->SetPoints(through, CKTSplineGeometry::kTensionBiasContinuity, FALSE);
        return g;
    };
    // The end points are 20 apart, which is the diameter for a radius of 10. Both arcs are
    // therefore half circles, and the direction alone decides between top and bottom.
    auto arc = [](BOOL clockwise, BOOL large, double rotation) {
        auto g = std::make_unique<CKTComplexGeometry>(CKTPoint(0, 10), FALSE);
        g->AddArc(CKTPoint(20, 10), CKTSize(10, 10), clockwise, large, rotation);
        return g;
    };
    // From (0, 10) to (10, 0) with radius 10 there are two circles. The small arc runs around (10,
    // 10) and stays within 0 to 10; the large one runs around (0, 0) and reaches from -10 to 10.
    auto quarter = [](BOOL large) {
        auto g = std::make_unique<CKTComplexGeometry>(CKTPoint(0, 10), FALSE);
        g->AddArc(CKTPoint(10, 0), CKTSize(10, 10), TRUE, large, 0.0);
        return g;
    };
    Case cases[] = {
        {"no points: a figure at (0, 0)", polygon(Points{}, FALSE), 0, CKTRect()},
        {"one point: no segments", polygon(Points{{5, 5, 0}}, FALSE), 0, CKTRect(5, 5, 5, 5)},
        // Bezier segments (1, 2, 3) and (4, 5, 5): the last one ends at point 5.
        {"six points curved",
         polygon(Points{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 20, 0}}, TRUE), 2,
         CKTRect(0, 50, 0, 20)},
        {"seven points of a spline", spline(Points{{0.2, 20.2, 0}, {20, 30, 0}, {40, 20.2, 0}}), 2, CKTRect()},
        {"a spline too short: no segments", spline(Points{{0, 0, 0}, {20, 20, 0}}), 0, CKTRect()},
        {"arc clockwise: over the top", arc(TRUE, FALSE, 0.0), 1, CKTRect(0, 20, 0, 10)},
        {"arc counter-clockwise: under", arc(FALSE, FALSE, 0.0), 1, CKTRect(0, 20, 10, 20)},
        {"arc turned 90 degrees: the same circle", arc(TRUE, FALSE, 90.0), 1, CKTRect(0, 20, 0, 10)},
        {"small quarter", quarter(FALSE), 1, CKTRect(0, 10, 0, 10)},
        {"large three quarters", quarter(TRUE), 1, CKTRect(-10, 10, -10, 10)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PathShape shape = ShapeOf(*p.manager, *c.geometry);
        EXPECT_EQ(shape.figures, 1u);
        EXPECT_EQ(shape.segments, c.segments);
        // An empty rectangle marks bounds that are not compared in this loop. The polygon without
        // points falls under it too and is checked separately at the end.
        if (c.bounds == CKTRect()) continue;
        EXPECT_NEAR(shape.bounds.left, c.bounds.left, 0.05);
        EXPECT_NEAR(shape.bounds.right, c.bounds.right, 0.05);
        EXPECT_NEAR(shape.bounds.top, c.bounds.top, 0.05);
        EXPECT_NEAR(shape.bounds.bottom, c.bounds.bottom, 0.05);
    }
    CKTSplineGeometry seven;
    seven.SetPoints(Points{{0.2, 20.2, 0}, {20, 30, 0}, {40, 20.2, 0}}, CKTSplineGeometry::kTensionBiasContinuity, FALSE);
    // The spline holds one start point and three more for each Bezier segment: 1 + 2 * 3 = 7,
    // which agrees with the two segments counted above.
    ASSERT_EQ(seven.GetPoints().GetSize(), 7);
    // The first point at 0.2 is moved to the centre of its pixel, 0.5.
    EXPECT_NEAR(ShapeOf(*p.manager, seven).bounds.left, 0.5, 0.01) << "starts at the pixel centre";
    CKTPolygonGeometry none;
    CKTRect bounds;
    p.manager->CreateGeometry(none);
    p.manager->GetGeometryBounds(none, bounds);
    EXPECT_EQ(bounds, CKTRect()) << "(0, 0)";
}

TEST(KTGraphicsManagerD2DGeometry, CombinationsWithTheResultAsAnOperand)
{
    // The squares overlap from x 10 to 20. Union and exclusive or have the same bounds, so the
    // point (15, 5) in the overlap is needed to tell them apart.
    struct Case {
        int mode;
        CKTRect bounds;
        bool middle;  // (15, 5) inside
    } const cases[] = {
        {1, CKTRect(10, 20, 0, 10), true},   // intersection
        {2, CKTRect(0, 30, 0, 10), true},    // union
        {3, CKTRect(0, 30, 0, 10), false},   // exclusive or
        {4, CKTRect(0, 10, 0, 10), false},   // the first less the second
        {0, CKTRect(0, 30, 0, 10), true},    // any other mode: union
    };
    for (const Case& c : cases) {
        Painted p(4, 4);
        CKTRectangleGeometry a(CKTRect(0, 20, 0, 10)), b(CKTRect(10, 30, 0, 10));
        CKTPolygonGeometry result;
        p.manager->CombineGeometry(result, a, b, c.mode);
        CKTRect bounds;
        p.manager->GetGeometryBounds(result, bounds);
        EXPECT_NEAR(bounds.left, c.bounds.left, 0.01) << c.mode;
        EXPECT_NEAR(bounds.right, c.bounds.right, 0.01) << c.mode;
        EXPECT_EQ(p.manager->IsPointInGeometry(result, CKTPoint(15, 5)), c.middle ? TRUE : FALSE) << c.mode;
        // The result as the second operand: a further square joined on.
        CKTRectangleGeometry far(CKTRect(40, 50, 0, 10));
        // The result is both an operand and the target, so the new shape has to be built from the
        // old native geometry before that one is replaced. The left edge and the middle must
        // survive, while the right edge moves to 50.
        p.manager->CombineGeometry(result, far, result, 0);
        p.manager->GetGeometryBounds(result, bounds);
        EXPECT_NEAR(bounds.left, c.bounds.left, 0.01) << c.mode;
        EXPECT_NEAR(bounds.right, 50.0, 0.01) << c.mode;
        EXPECT_EQ(p.manager->IsPointInGeometry(result, CKTPoint(15, 5)), c.middle ? TRUE : FALSE) << c.mode;
    }
}

// Native geometries are kept unshifted: a shadow pass moves them while it
// draws, whether they were made before it or during it.
TEST(KTGraphicsManagerD2DGeometry, GeometriesAndGroupsKeepTheirPlaceAroundAShadowPass)
{
    Painted p(40, 20);
    CKTBrush red(kRed), blue(kBlue);
    CKTRectangleGeometry before(CKTRect(2, 8, 2, 8));
    p.manager->FillGeometry(before, red);  // made outside the shadow pass
    // The group takes pointers to its children, so they are declared before it and outlive it.
    CKTRectangleGeometry left(CKTRect(20, 26, 2, 8)), right(CKTRect(30, 36, 2, 8));
    CKTGeometryGroup group;
    group.AddGeometry(&left);
    group.AddGeometry(&right);
    // Moves what is drawn by 4 in both directions: the first square, 2 to 8, is shadowed at 6 to
    // 12, and the group's children at x 24 to 30 and 34 to 40.
    p.manager->SetShadowOffset(TRUE, CKTPoint(4, 4));
    p.manager->FillGeometry(before, red);
    p.manager->FillGeometry(group, red);  // the children made in the pass
    p.manager->SetShadowOffset(FALSE, CKTPoint());
    // Drawn again without the offset. If a native geometry had been stored shifted during the
    // pass, the blue square would land on its shadow and not at its own place.
    p.manager->FillGeometry(before, blue);
    p.manager->FillGeometry(group, blue);
    p.Done();
    // Counts a pixel as shadow when it is neither the background nor the blue of the final fill,
    // which leaves the shadow's exact colour open.
    const auto shadow = [&p](int x, int y) { return p.At(x, y) != 0xFFFFFFu && p.At(x, y) != 0x0000FFu; };
    EXPECT_TRUE(shadow(10, 10)) << "the earlier geometry shadowed at the offset";
    EXPECT_EQ(p.At(5, 5), 0x0000FFu) << "and drawn in place afterwards";
    EXPECT_TRUE(shadow(28, 10));
    EXPECT_TRUE(shadow(38, 10));
    EXPECT_EQ(p.At(21, 3), 0x0000FFu) << "the group in place after the pass";
    EXPECT_EQ(p.At(31, 3), 0x0000FFu);
    // Above the shadow, which begins at y 6, and between x 26 and 30. A group filled as one
    // bounding box would show here.
    EXPECT_EQ(p.At(27, 4), 0xFFFFFFu) << "between the children: nothing";
}

// ---- text ----

RECT InkOf(const Painted& p)
{
    return p.canvas.boundsExcept(0xFFFFFF);
}

TEST(KTGraphicsManagerD2DText, AlignmentsDescentUnderlineAndEllipsis)
{
    // The box runs from x 10 to 190 and y 10 to 50, so its middle is at x = 100. The limits below
    // leave a few pixels for the font's side bearings.
    const CKTRect box(10, 190, 10, 50);
    struct Case {
        const char* name;
        void (*set)(CKTTextFormat& format);
        void (*check)(const RECT& ink);
    } const cases[] = {
        {"leading", [](CKTTextFormat& f) { f.SetTextAlignment(0); },
         [](const RECT& ink) {
             EXPECT_LE(ink.left, 13);
             EXPECT_LT(ink.right, 120);
         }},
        {"trailing", [](CKTTextFormat& f) { f.SetTextAlignment(1); },
         [](const RECT& ink) {
             EXPECT_GE(ink.right, 186);
             EXPECT_GT(ink.left, 80);
         }},
        {"centred", [](CKTTextFormat& f) { f.SetTextAlignment(2); },
         [](const RECT& ink) { EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 3.0); }},
        {"top", [](CKTTextFormat& f) { f.SetParagraphAlignment(0); },
         [](const RECT& ink) { EXPECT_LT(ink.top, 20); }},
        {"bottom", [](CKTTextFormat& f) { f.SetParagraphAlignment(1); },
         [](const RECT& ink) {
             EXPECT_LE(ink.bottom, 51);
             EXPECT_GT(ink.bottom, 46);
         }},
        // With the descent flag the line spacing of 0 puts the baseline on the
        // box's bottom: the descenders of "gyp" hang below it.
        {"bottom with the descent flag",
         [](CKTTextFormat& f) {
             f.SetParagraphAlignment(1);
             f.SetLayoutOption(TRUE);
         },
         [](const RECT& ink) {
             EXPECT_GT(ink.bottom, 51);
             EXPECT_LE(ink.bottom, 56);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted p(200, 70);
        CKTTextFormat format("DejaVu Sans", 14.0f);
        c.set(format);
        p.manager->DrawText("Marlevo gyp", box, format, CKTBrush(CKTColor(0, 0, 0)));
        // The format keeps its native object after drawing, which makes it possible to examine the
        // state in which DrawText left it.
        auto* native = static_cast<IDWriteTextFormat*>(format.GetNativeObject());
        ASSERT_NE(native, nullptr);
        DWRITE_LINE_SPACING_METHOD method{};
        FLOAT spacing = -1, baseline = -1;
        // The starting values of -1 are overwritten by the call. What matters is the method: a
        // changed spacing left behind in the kept native format would shift every later text drawn
        // with it.
        native->GetLineSpacing(&method, &spacing, &baseline);
        EXPECT_EQ(method, DWRITE_LINE_SPACING_METHOD_DEFAULT) << "the line spacing put back";
        p.Done();
        c.check(InkOf(p));
    }
}

TEST(KTGraphicsManagerD2DText, UnderlineAndEllipsisThroughALayout)
{
    const CKTRect narrow(10, 60, 10, 40);
    // Draws a text that is too long for its 50 pixel box on a fresh canvas, and returns the ink's
    // bounds with the number of white pixels left.
    const auto draw = [&narrow](void (*set)(CKTTextFormat&)) {
        Painted p(200, 50);
        CKTTextFormat format("DejaVu Sans", 14.0f);
        set(format);
        p.manager->DrawText("Marlevo Marlevo", narrow, format, CKTBrush(CKTColor(0, 0, 0)));
        p.Done();
        return std::pair{InkOf(p), p.canvas.count(0xFFFFFF)};
    };
    const auto [plain, plainWhite] = draw([](CKTTextFormat&) {});
    const auto [underlined, underlinedWhite] = draw([](CKTTextFormat& f) { f.SetUnderline(TRUE); });
    const auto [trimmed, trimmedWhite] = draw([](CKTTextFormat& f) { f.SetEllipsis(TRUE); });
    // Shows that the text really is too wide for the box; otherwise the check of the trimmed text
    // would pass without any trimming.
    EXPECT_GT(plain.right, 60) << "unclipped text runs out of its box";
    // The underline has to cost at least 40 white pixels, which is less than the text's length, so
    // the gaps and descenders it crosses do not matter.
    EXPECT_LT(underlinedWhite, plainWhite - 40) << "a line under the text";
    EXPECT_GE(underlined.bottom, plain.bottom);
    EXPECT_LE(trimmed.right, 61) << "trimmed to the box, with its sign";
    EXPECT_GT(trimmed.right, 45);
}

TEST(KTGraphicsManagerD2DText, TextTurnedInsideAScaledContext)
{
    Painted p(120, 200);
    p.manager->Scale(CKTSize(2, 2), CKTPoint(-1, -1));
    CKTTextFormat format("DejaVu Sans", 10.0f);
    format.SetAngle(90.0);
    // Anchored at its box's top-left corner (10, 90): (20, 180) on the canvas.
    p.manager->DrawText("Marlevo", CKTRect(10, 110, 90, 110), format, CKTBrush(CKTColor(0, 0, 0)));
    p.Done();
    const RECT ink = InkOf(p);
    // Turned by 90 degrees, the text is much taller than it is wide. The factor of 2 would not be
    // reached by text that stayed level.
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left)) << "running upwards";
    EXPECT_LE(ink.bottom, 182);
    EXPECT_LT(ink.top, 120) << "twice the text's width long";
    EXPECT_GE(ink.left, 19);
    EXPECT_LE(ink.right, 50);
}

// ---- more drawing ----

TEST(KTGraphicsManagerD2DDrawing, CrossMarkersImagesAndTheirOpacity)
{
    Painted p(60, 30);
    // The centres are 20 apart, so markers of size 4 do not touch each other.
    Points centres{{10, 10, 0}, {30, 10, 0}};
    p.manager->DrawCrossMarkers(centres, CKTBrush(kRed), 4.0);
    LPVOID bits = nullptr;
    HBITMAP blue = CKTDrawManager::CreateDibSection32(CSize(4, -4), &bits);
    for (int i = 0; i < 16; ++i) static_cast<DWORD*>(bits)[i] = 0xFF0000FFu;
    CKTImage image(blue, FALSE, TRUE);
    // Drawn at its own 4 x 4 pixels from (40, 0), the image ends before y = 6, where the canvas
    // must still be white.
    p.manager->DrawImage(image, CKTPoint(40, 0), CKTSize(0, 10));  // a zero width: its own size
    p.manager->DrawImage(image, CKTPoint(40, 10), CKTSize(8, 8), 1.7);
    p.manager->SetOpacity(-2.0);
    p.manager->DrawImage(image, CKTPoint(50, 10), CKTSize(8, 8), 1.0);
    p.manager->SetOpacity(0.5);
    p.manager->DrawImage(image, CKTPoint(50, 20), CKTSize(8, 8), 1.0);
    p.Done();
    for (int x : {10, 30}) {
        EXPECT_NE(p.At(x, 7), 0xFFFFFFu) << x << ": the upright bar";
        EXPECT_NE(p.At(x - 3, 10), 0xFFFFFFu) << x << ": the level bar";
        // The corner between the two bars stays white, which tells an upright cross from a filled
        // square or a diagonal one.
        EXPECT_EQ(p.At(x - 3, 7), 0xFFFFFFu) << x;
    }
    EXPECT_EQ(p.At(42, 2), 0x0000FFu);
    EXPECT_EQ(p.At(42, 6), 0xFFFFFFu) << "4 x 4 at its own size";
    EXPECT_EQ(p.At(44, 14), 0x0000FFu) << "opacity 1.7 draws fully";
    EXPECT_EQ(p.At(54, 14), 0x0000FFu) << "a manager opacity of -2 is not in force";
    // The red channel of blue is 0, so half of the white background remains: about 127.
    EXPECT_NEAR(int(p.At(54, 24) >> 16), 127, 3) << "a manager opacity of 0.5 halves the image";
}

TEST(KTGraphicsManagerD2DDrawing, FixedBrushBoundsPlaceFillsButNotLines)
{
    const CKTBrush gradient(kBlue, kRed, CKTBrush::kRightToLeft);
    struct Case {
        bool fixed, line;
        bool wholeGradient;  // the gradient runs its whole way over the 20 pixels
    } const cases[] = {{false, false, true}, {true, false, false}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        Painted p(100, 20);
        // The gradient now spans 100 pixels and a fill of 20 shows a fifth of it. Between x = 1
        // and x = 19 blue changes by about 255 * 18 / 100 = 46, against about 230 when it runs
        // over the 20 pixels, so 180 separates the two.
        if (c.fixed) p.manager->SetFillBounds(CKTRect(0, 100, 0, 20));
        // A fresh copy for every case, since each Painted has a manager of its own and a brush
        // stays with the manager that first used it.
        CKTBrush brush(gradient);
        if (c.line) p.manager->DrawLine(CKTPoint(0, 10), CKTPoint(20, 10), brush, 4.0);
        else p.manager->FillRectangle(CKTRect(0, 20, 0, 20), brush);
        p.Done();
        const int change = std::abs(int(p.At(19, 10) & 0xFF) - int(p.At(1, 10) & 0xFF));
        EXPECT_EQ(change > 180, c.wholeGradient) << "fixed " << c.fixed << " line " << c.line << ": " << change;
    }
}

TEST(KTGraphicsManagerD2DBrushes, AnImageBrushWithoutItsImageDrawsItsGradient)
{
    Painted p(20, 20);
    CKTBrush brush(kBlue, kRed, CKTBrush::kRightToLeft);
    // No image can be loaded for this id. The brush must then fall back to its two colours and not
    // leave the area empty.
    CKTImage missing(999, nullptr);
    brush.SetImage(missing);
    p.manager->FillRectangle(CKTRect(0, 20, 0, 20), brush);
    p.Done();
    // At the centre of pixel 1 the gradient has covered 1.5 / 20 of its way, so red is about 255 *
    // 0.925 = 236, above the limit of 0xE0 = 224.
    EXPECT_GT(p.At(1, 10) >> 16 & 0xFF, 0xE0u) << "red on the left";
    EXPECT_GT(p.At(18, 10) & 0xFF, 0xE0u) << "blue on the right";
}

TEST(KTGraphicsManagerD2DState, ClipsReplacedAndARectangleThenAGeometry)
{
    Painted p(40, 40);
    CKTBrush blue(kBlue);
    p.manager->SetClipRect(CKTRect(0, 10, 0, 10));
    p.manager->SetClipRect(CKTRect(20, 40, 20, 40));  // replaces
    p.manager->FillRectangle(CKTRect(0, 40, 0, 40), blue);
    // Ends the first clip, so the rectangle and the circle that follow start from the whole
    // canvas.
    p.manager->ReleaseClipArea();
    p.manager->SetClipRect(CKTRect(0, 20, 0, 20));
    // The circle has its centre at (20, 0) and a radius of 10. (17, 3) is about 4 away and inside
    // the rectangle; (25, 3) is inside the circle but right of the rectangle; (3, 3) is about 17
    // away.
    p.manager->SetClipArea(CKTEllipseGeometry(CKTEllipse{{20, 0, 0}, 10, 10}), CKTGraphicsManager::kIntersect);
    p.manager->FillRectangle(CKTRect(0, 40, 0, 40), CKTBrush(kRed));
    p.Done();
    EXPECT_EQ(p.At(5, 5), 0xFFFFFFu) << "the first clip replaced";
    EXPECT_EQ(p.At(30, 30), 0x0000FFu);
    EXPECT_EQ(p.At(17, 3), 0xFF0000u) << "inside both";
    EXPECT_EQ(p.At(25, 3), 0xFFFFFFu) << "inside the circle only";
    EXPECT_EQ(p.At(3, 3), 0xFFFFFFu) << "inside the rectangle only";
}

// A DC that says it prints, as the framework's printing DC does.
struct PrintingDC : CDC {
    // The manager asks the DC whether it prints, so this override is enough to take the printing
    // path over any DC, even one of a canvas.
    BOOL IsPrinting() const override { return TRUE; }
};

TEST(KTGraphicsManagerD2DCycle, PrintingGoesThroughAnOpaquePrintBitmap)
{
    marlevo::testkit::PrinterPage page;
    ASSERT_NE(page.dc(), nullptr);
    PrintingDC printer;
    printer.Attach(page.dc());
    {
        CKTGraphicsManagerD2D manager;
        // A printing DC has no window either, but here the flag form can bind it, because the
        // printable area serves as the rectangle.
        manager.BindDC(&printer, TRUE);  // the printable area
        ASSERT_FALSE(manager.IsBindFailed());
        ASSERT_TRUE(manager.BeginDraw());
        manager.FillRectangle(CKTRect(100, 150, 100, 140), CKTBrush(kRed));
        manager.EndDraw();
    }
    EXPECT_EQ(GetPixel(page.dc(), 120, 120), RGB(255, 0, 0)) << "on the PDF printer's page";
    printer.Detach();

    // The page's own pixels are not readable: a printing DC over a canvas of
    // alpha 0 shows the print bitmap delivered with alpha 255.
    PixelCanvas canvas(20, -20, 0x00000000u);
    PrintingDC printing;
    printing.Attach(canvas.dc());
    {
        CKTGraphicsManagerD2D manager;
        manager.BindDC(&printing, CRect(0, 0, 20, 20));
        ASSERT_TRUE(manager.BeginDraw());
        // Fills the left half alone. The sample at (15, 5) in the other half shows that the whole
        // bitmap is delivered opaque and not just the drawn part.
        manager.FillRectangle(CKTRect(0, 10, 0, 20), CKTBrush(kRed));
        manager.EndDraw();
    }
    printing.Detach();
    EXPECT_EQ(canvas.rgb(5, 5), 0xFF0000u);
    EXPECT_EQ(canvas.alpha(5, 5), 255);
    EXPECT_EQ(canvas.alpha(15, 5), 255) << "not drawn: opaque too";
}

}  // namespace
}  // namespace kt_d2d_test
