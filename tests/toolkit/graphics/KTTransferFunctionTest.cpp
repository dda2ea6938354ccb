/*
 * Checks the curve that turns a sorted set of points into a table of values, one entry per input
 * step, and the colour palette built from three such curves. The cases follow one path: points go
 * in, Calculate fills a vector, and single entries are compared with values worked out by hand.
 * The default input range gives 256 entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/graphics/KTTransferFunction.h"

namespace {

// Builds a curve with default ranges from the points, in the order given, and returns its table.
// An empty result means that Calculate produced nothing.
std::vector<double> Curve(const std::vector<CKTTransferFunction::XPoint>& points)
{
    CKTTransferFunction curve;
    for (const auto& point : points) curve.AddPoint(point.x, point.y);
    std::vector<double> out;
    curve.Calculate(out);
    return out;
}

TEST(KTTransferFunction, PointsStaySortedAndUnique)
{
    CKTTransferFunction curve;
    curve.AddPoint(100, 1);
    curve.AddPoint(10, 2);
    curve.AddPoint(50, 3);
    curve.AddPoint(10, 4);
    ASSERT_EQ(curve.GetPoints().size(), 3u);
    EXPECT_EQ(curve.GetPoints()[0].x, 10);
    EXPECT_EQ(curve.GetPoints()[0].y, 4) << "the later point replaces the earlier";
    EXPECT_EQ(curve.GetPoints()[2].x, 100);
}

TEST(KTTransferFunction, Shapes)
{
    const auto identity = Curve({{0, 0}, {255, 255}});
    ASSERT_EQ(identity.size(), 256u);
    for (int i = 0; i < 256; ++i) EXPECT_DOUBLE_EQ(identity[size_t(i)], i);

    const auto kink = Curve({{0, 0}, {1, 50}, {255, 255}});
    EXPECT_DOUBLE_EQ(kink[0], 0);
    EXPECT_DOUBLE_EQ(kink[1], 50) << "the shared entry of two segments";

    const auto single = Curve({{100, 80}});
    ASSERT_EQ(single.size(), 256u);
    for (double v : single) EXPECT_DOUBLE_EQ(v, 80);

    const auto shortStart = Curve({{0, 100}, {1, 200}});
    EXPECT_DOUBLE_EQ(shortStart[0], 100) << "a segment over two entries is written too";
    EXPECT_DOUBLE_EQ(shortStart[255], 200);

    // Before the first and after the last point the curve stays level. Between them it climbs (130
    // - 30) / 10 = 10 per entry, so entry 15 is 30 + 5 * 10 = 80.
    const auto shoulders = Curve({{10, 30}, {20, 130}});
    EXPECT_DOUBLE_EQ(shoulders[0], 30);
    EXPECT_DOUBLE_EQ(shoulders[15], 80);
    EXPECT_DOUBLE_EQ(shoulders[255], 130);
}

TEST(KTTransferFunction, PointsOutsideTheRangeNeverWriteOutsideTheTable)
{
    // The line from -500 to 40 crosses entry 0 at about 19.3, so the lower bound of 10 leaves room
    // for how the part outside the table is cut off.
    const auto wide = Curve({{-500, 10}, {40, 20}, {9000, 30}});
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_DOUBLE_EQ(wide[255], 30);
    EXPECT_GE(wide[0], 10);
    const auto below = Curve({{-3, 5}});
    EXPECT_DOUBLE_EQ(below[0], 5);
    EXPECT_DOUBLE_EQ(below[255], 5);
}

TEST(KTTransferFunction, InterpolatedValuesKeepToTheOutputRange)
{
    CKTTransferFunction curve;
    curve.SetOutput(0, 100);
    // The slope is 450 / 255, about 1.76. Entry 1 would be about -48.2 and entry 254 about 398.2,
    // so both have to be limited to 0 to 100.
    curve.AddPoint(0, -50);
    curve.AddPoint(255, 400);
    std::vector<double> out;
    curve.Calculate(out);
    EXPECT_DOUBLE_EQ(out[1], 0);
    EXPECT_DOUBLE_EQ(out[254], 100);
}

TEST(KTTransferFunction, NothingWithoutPointsOrSteps)
{
    EXPECT_TRUE(Curve({}).empty());
    CKTTransferFunction flat;
    flat.SetInput(5, 5, 1);
    flat.AddPoint(5, 1);
    // Starts with old content, so that an empty vector afterwards proves that Calculate clears its
    // output even when there is nothing to compute.
    std::vector<double> out{1, 2};
    flat.Calculate(out);
    EXPECT_TRUE(out.empty());
    CKTTransferFunction noStep;
    noStep.SetInput(0, 10, 0);
    noStep.AddPoint(1, 1);
    noStep.Calculate(out);
    EXPECT_TRUE(out.empty());
}

TEST(KTColorTransferFunctions, Palettes)
{
    struct Case {
        int count;
        bool points;
        int expected;
        const char* why;
    } cases[] = {
        {0, true, 0, "no entries"},
        {1, true, 0, "a single entry has no steps"},
        {256, true, 256, "a full palette"},
        {256, false, 0, "curves without points give nothing"},
        {900, true, 256, "the count is limited to 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTColorTransferFunctions set(c.count);
        if (c.points) {
            // One point makes a constant curve: red is 255 and blue 7 at every index, while green
            // follows the index, which gives 200 at entry 200.
            set.Red().AddPoint(0, 255);
            set.Green().AddPoint(0, 0);
            set.Green().AddPoint(255, 255);
            set.Blue().AddPoint(128, 7);
        }
        set.BuildPalette();
        EXPECT_EQ(set.GetPalette() != nullptr ? set.GetCount() : 0, c.expected);
        if (c.expected == 256) {
            EXPECT_EQ(set.GetPalette()[200].rgbRed, 255);
            EXPECT_EQ(set.GetPalette()[200].rgbGreen, 200);
            EXPECT_EQ(set.GetPalette()[200].rgbBlue, 7);
            EXPECT_EQ(set.GetPalette()[200].rgbReserved, 0);
        }
    }
}

}  // namespace
