/*
 * Checks where an image gauge puts its picture and how the picture follows a DPI change. Placement
 * is tested as plain geometry: from a rectangle, an image size and the alignment come the area to
 * draw to and the part of the image to take. The DPI test draws once through a recording graphics
 * manager before it changes the DPI of the container around the gauge.
 */
#include <gtest/gtest.h>

#include <limits>

#include "RecordingGraphicsManager.h"
#include "toolkit/gauges/KTImageGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"

TEST(KTImageGauge, PlacementTable)
{
    using I = CKTImageGaugeImpl;
    // Rectangles are written left, right, top, bottom. Centring 32 x 32 in 100 x 50 leaves 68 and
    // 18 over, half of which gives the corner (34, 9). Stretching the width to 100 with the ratio
    // locked makes the height 100 too; 50 of it fits, so half the source, 16 rows, is used. An
    // image of 32 aligned to the end of a width of 20 loses its first 12 columns.
    struct Case {
        int horz;
        int vert;
        BOOL lock;
        CKTRect rect;
        CKTSize image;
        CKTRect destination;
        CKTRect source;
        const char* why;
    } cases[] = {
        {I::kAlignCentre, I::kAlignCentre, TRUE, CKTRect(0, 100, 0, 50), CKTSize(32, 32), CKTRect(34, 66, 9, 41),
         CKTRect(0, 32, 0, 32), "unscaled at (34, 9)"},
        {I::kAlignStretch, I::kAlignStart, TRUE, CKTRect(0, 100, 0, 50), CKTSize(32, 32), CKTRect(0, 100, 0, 50),
         CKTRect(0, 32, 0, 16), "100 x 100 from the top, cropped to the source's top half"},
        {I::kAlignEnd, I::kAlignStart, TRUE, CKTRect(0, 20, 0, 50), CKTSize(32, 32), CKTRect(0, 20, 0, 32),
         CKTRect(12, 32, 0, 32), "right-aligned and wider: its right-hand part"},
        {I::kAlignStretch, I::kAlignStretch, TRUE, CKTRect(0, 32, 0, 32), CKTSize(64, 64), CKTRect(0, 32, 0, 32),
         CKTRect(0, 64, 0, 64), "stretched both ways: the whole image, shrunk"},
        {I::kAlignStretch, I::kAlignStart, FALSE, CKTRect(0, 32, 0, 32), CKTSize(64, 64), CKTRect(0, 32, 0, 32),
         CKTRect(0, 64, 0, 32), "unlocked: the whole width, the top cropped to the rectangle"},
    };
    for (const Case& c : cases) {
        I gauge;
        gauge.SetImageAlign(c.horz, c.vert, c.lock);
        CKTRect destination;
        CKTRect source;
        // An assertion, since the two rectangles mean nothing if the placement was refused.
        ASSERT_TRUE(gauge.PlaceImage(c.rect, c.image, destination, source)) << c.why;
        EXPECT_EQ(destination, c.destination) << c.why;
        EXPECT_EQ(source, c.source) << c.why;
    }
    I gauge;
    CKTRect destination;
    CKTRect source;
    // Input that leaves nothing sensible to draw is refused with FALSE: an empty image, an edge
    // that is not a number, or a left edge beyond the right one.
    EXPECT_FALSE(gauge.PlaceImage(CKTRect(0, 10, 0, 10), CKTSize(0, 0), destination, source)) << "no image";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(gauge.PlaceImage(CKTRect(nan, 10, 0, 10), CKTSize(8, 8), destination, source)) << "NaN left";
    EXPECT_FALSE(gauge.PlaceImage(CKTRect(0, 10, 0, nan), CKTSize(8, 8), destination, source)) << "NaN bottom";
    EXPECT_FALSE(gauge.PlaceImage(CKTRect(10, 0, 0, 10), CKTSize(8, 8), destination, source)) << "inverted";
    EXPECT_EQ(gauge.GetClassDisplayName(), CString("ImageIndicator"));
}

TEST(KTImageGauge, DpiChangeAsksForTheImageScaled)
{
    RecordingGraphicsManager gm;
    // The manager's own address is passed as the CDC pointer, so the test needs no real device
    // context.
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    CKTVisualContainer container;
    auto* gauge = new CKTImageGaugeImpl;
    container.Add(gauge);
    gauge->SetImage(CKTImage(::CreateBitmap(32, 32, 1, 32, nullptr), FALSE, TRUE));
    gauge->SetRect(CKTRect(0, 100, 0, 50));
    // The gauge is drawn before the change, and the checks that follow make sure that the image
    // was used and that the DPI starts at 96.
    gauge->OnDraw(&gm, gauge->GetRect(), CKTBaseVisualObject::kDrawAll);
    ASSERT_EQ(gm.CountOf("DrawImage"), 1);
    ASSERT_EQ(gauge->GetDPI(), 96);
    // 144 over 96 is 1.5, so the image of 32 x 32 is asked for at 48 x 48. The change goes in at
    // the container, which must pass it on to the gauge.
    container.OnDpiChanged(144);
    EXPECT_EQ(gauge->GetImage().GetRequestedSize(), CKTSize(48, 48)) << "1.5 times its present size";
    EXPECT_EQ(gauge->GetDPI(), 144);
}
