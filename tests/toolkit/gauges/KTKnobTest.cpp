/*
 * Checks the knob: the shape of its marker, turning it by gesture, image labels and colour themes.
 * The marker is tested through the points it produces, with the knob at a fixed size so that
 * lengths can be worked out by hand. The labels are tested through the log of a recording graphics
 * manager, which shows the part of the image strip that each frame was taken from.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/gauges/KTKnob.h"

namespace {

// A knob of 200 x 200 at the origin: centre (100, 100), ratio 1.
struct TestKnob : CKTKnob {
    // 96 DPI keeps sizes unscaled, and half of 200 gives the radius of 100 that the marker tests
    // pass on.
    TestKnob()
    {
        SetDPI(96);
        SetRect(CKTRect(0, 200, 0, 200));
    }
};

double Gap(const CKTPoint& a, const CKTPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

TEST(KTKnobMarker, GeometryTableAtRadius100)
{
    TestKnob knob;
    // Half of the range puts the marker upright, so the dot's position can be checked by its y
    // alone.
    ASSERT_TRUE(knob.SetValue(50));  // straight up
    EXPECT_EQ(knob.GetClassDisplayName(), "KnobCtrl");
    EXPECT_TRUE(knob.IsInteractiveGauge());
    struct Case {
        int style;
        double width;
        int points;
        const char* why;
    } cases[] = {
        {CKTKnobPointer::kDot, 0, 2, "a dot: centre and radii"},
        {CKTKnobPointer::kBar, 0, 4, "a bar"},
        {CKTKnobPointer::kArrow, 1.5, 2, "an arrow below width 2 is a line"},
        {CKTKnobPointer::kArrow, 6, 5, "an arrow"},
        {3, 0, 0, "no such style"},
    };
    for (const Case& c : cases) {
        knob.SetPointer(CKTKnobPointer(c.style, 0, c.width));
        // SetPointer changes the marker's look while the knob is in use, so it must not reset the
        // value set above.
        EXPECT_EQ(knob.GetValue(0), 50.0) << "the value is kept: " << c.why;
        CKTPointsArray points;
        knob.CreatePointerPoints(100, points, 0, FALSE);
        // Stops here on a wrong count, since the checks below index into the points.
        ASSERT_EQ(points.GetSize(), c.points) << c.why;
        if (c.style == CKTKnobPointer::kDot) {
            // The dot's centre is expected at y 18.5: 100 less 6 and less its own radius of 12.5
            // is the distance from the knob's centre.
            EXPECT_NEAR(points[0].y, 100 - (100 - 6 - 12.5), 1e-9) << "radius one eighth of 100";
            EXPECT_EQ(points[1], CKTPoint(12.5, 12.5));
        }
        if (c.style == CKTKnobPointer::kBar) EXPECT_NEAR(Gap(points[0], points[1]), 4.0, 1e-9) << "width 0 is 4 wide";
        if (c.points == 2 && c.style == CKTKnobPointer::kArrow) EXPECT_NEAR(Gap(points[0], points[1]), 1.9 * 99.8, 1e-9);
    }
    CKTPointsArray shadow;
    knob.SetPointer(CKTKnobPointer(CKTKnobPointer::kBar));
    knob.CreatePointerPoints(100, shadow, 0, TRUE);
    EXPECT_EQ(shadow.GetSize(), 0) << "only the arrow casts a shadow";

    // A scale without extent keeps the marker at its start angle.
    knob.SetRange(30, 30);
    CKTPointsArray flat;
    knob.CreatePointerPoints(100, flat, 0, FALSE);
    ASSERT_EQ(flat.GetSize(), 4);
    // The range of 30 to 30 has an extent of 0, and dividing by it would give coordinates that are
    // not finite.
    for (INT_PTR i = 0; i < flat.GetSize(); ++i) EXPECT_TRUE(std::isfinite(flat[i].x) && std::isfinite(flat[i].y));
}

TEST(KTKnobInput, RotateGestureTable)
{
    TestKnob knob;
    ASSERT_TRUE(knob.SetValue(50));
    // The sweep is 270 degrees and clockwise is negative, so -27 is a tenth of the range and takes
    // 50 to 60.
    EXPECT_TRUE(knob.OnGestureEventRotate(CKTPoint(), -27.0)) << "a tenth of the sweep clockwise";
    EXPECT_NEAR(knob.GetValue(0), 60.0, 1e-9);
    // 200 degrees are about 74 units, which would take 60 to 134. The turn is refused as a whole
    // and not cut off at 100.
    EXPECT_FALSE(knob.OnGestureEventRotate(CKTPoint(), -200.0)) << "beyond the finish";
    EXPECT_NEAR(knob.GetValue(0), 60.0, 1e-9);
    EXPECT_FALSE(knob.OnGestureEventRotate(CKTPoint(), 0.0)) << "no change";
    CKTGestureConfig config;
    EXPECT_TRUE(knob.GetGestureConfig(config));
}

TEST(KTKnobLabels, ImageStripFramesAndDpi)
{
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    TestKnob knob;
    const HBITMAP strip = ::CreateBitmap(128, 16, 1, 32, nullptr);
    // A frame height of 0 takes the height of the strip, 16. With frames 32 wide, the strip of 128
    // holds four of them.
    knob.SetLabelImage(CKTImage(strip, TRUE, TRUE), CKTSize(32, 0), CKTSize(2, 2));
    knob.SetImageCache(FALSE);
    // Empties the log, so that the lines read below come from this one drawing.
    gm.TakeLog();
    knob.OnDraw(&gm, knob.GetRect(), CKTBaseVisualObject::kDrawStatic);
    std::vector<std::string> images;
    for (const std::string& line : gm.TakeLog())
        if (line.starts_with("DrawImage")) images.push_back(line);
    ASSERT_EQ(images.size(), 4u) << "four frames: the later labels lie beyond the strip";
    // The third frame has index 2, so it runs from 2 x 32 = 64 to 96 in the strip.
    EXPECT_NE(images[2].find("src=" + RecordingGraphicsManager::Describe(CKTRect(64, 96, 0, 16))), std::string::npos)
        << images[2];
    // The margin counts on both sides: 32 + 2 x 2 is 36 and 16 + 2 x 2 is 20. The text passed in
    // has no part in the size.
    EXPECT_EQ(knob.GetTickMarkLabelSize(&gm, "x", knob.GetTextFormat()), CKTSize(36, 20));

    // 192 over 96 doubles the sizes. The height comes out as 32 because the 0 given at first had
    // already been replaced by 16.
    knob.OnDpiChanged(192);
    EXPECT_EQ(knob.GetLabelImageSize(), CKTSize(64, 32)) << "the frame doubles";
    EXPECT_EQ(knob.GetLabelMargin(), CKTSize(4, 4)) << "and the margin";
}

TEST(KTKnobThemes, ThemesRestyleMarkerAndFace)
{
    TestKnob knob;
    // The themes are applied one after another to the same knob, so each has to overwrite the
    // colours that the one before it left. The expected colours are byte values divided by 255,
    // since a colour holds its parts as numbers from 0 to 1.
    knob.SetColorTheme(3);
    EXPECT_EQ(knob.GetColors().m_brFill.GetColor(), CKTColor(47 / 255.0, 79 / 255.0, 79 / 255.0)) << "dark slate face";
    EXPECT_EQ(knob.GetColors().m_brText.GetColor(), CKTColor(128 / 255.0, 128 / 255.0, 128 / 255.0));
    knob.SetColorTheme(4);
    EXPECT_EQ(knob.GetColors().m_brFill.GetColor(), CKTColor(250 / 255.0, 235 / 255.0, 215 / 255.0));
    EXPECT_TRUE(knob.GetColors().m_brPointerOutline.IsEqual(knob.GetColors().m_brFrameOutline));
    knob.SetColorTheme(2);
    EXPECT_EQ(knob.GetColors().m_brPointerFill.GetColor(), CKTColor(1, 1, 1));
    EXPECT_EQ(knob.GetColors().m_brPointerFill.GetGradientType(), 2);
}
