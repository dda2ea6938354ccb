// Polar angles and radii, and ternary components, to screen points and back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Degrees to radians: the tests count in degrees, while MovePointByAngle is given radians.
constexpr double kDegree = std::numbers::pi / 180.0;

// An angular axis with or without X values of its own, and a category count.
class TestPolarX : public CKTChartAxisPolarX {
public:
    // The flag decides what ValueFromPoint answers: with values it is an angle in degrees, without
    // them a category index, for which the count must be above zero.
    TestPolarX(bool values, int categories)
    {
        m_bUsesXValues = values;
        m_nMaxPointCount = categories;
    }
};

// The radial axis: centre (200, 200), radius 100, showing 0..10.
struct Polar {
    CKTChartAxisPolarY radial;
    TestPolarX angular;
    explicit Polar(bool values = true, int categories = 0) : angular(values, categories)
    {
        // The rectangle is left, right, top, bottom, so the vertical axis runs from (200, 200) up
        // to (200, 100). That gives the centre and the radius of 100. The third argument of
        // SetDisplayRange, 2, is the major unit that snapping uses later.
        radial.SetVertical(TRUE);
        radial.CalcAxisPos(CKTRect(200.0, 400.0, 100.0, 200.0));
        radial.SetDisplayRange(0.0, 10.0, 2.0);
        // The angular axis finds its centre and radius through this pointer. It refers to a
        // sibling member, so a Polar has to stay where it was built.
        angular.m_pPerpendicularAxis = &radial;
    }
    // The forward conversion: starts at the centre and moves out by the radius at the angle, with
    // the axis' current start code and direction. The round trip feeds the result back to
    // ValueFromPoint.
    CKTPoint At(double degrees, double radius)
    {
        CKTPoint p;
        angular.GetPolarCentre(p);
        angular.MovePointByAngle(p, radius, radius, degrees * kDegree);
        return p;
    }
};

}  // namespace

TEST(KTChartPolarConversions, CentreAndScreenDirectionsOfStartCodeZero)
{
    Polar polar;
    CKTPoint centre;
    EXPECT_DOUBLE_EQ(polar.angular.GetPolarCentre(centre), 100.0);
    EXPECT_EQ(centre, CKTPoint(200.0, 200.0, 0.0));
    polar.angular.m_nStartAnglePosition = 0;
    struct Row {
        CKTPoint point;
        // Screen y grows downwards, so angles run clockwise here: the point 60 below the centre is
        // at 90 degrees and the one above it at 270.
        double degrees;
    } rows[] = {{{260.0, 200.0}, 0.0}, {{200.0, 260.0}, 90.0}, {{140.0, 200.0}, 180.0}, {{200.0, 140.0}, 270.0}};
    for (const Row& row : rows) EXPECT_NEAR(polar.angular.ValueFromPoint(row.point), row.degrees, 1e-9);
    // With no perpendicular axis there is no centre to take, and the radius comes back as 0.
    CKTChartAxisPolarX lone;
    EXPECT_EQ(lone.GetPolarCentre(centre), 0.0);
}

TEST(KTChartPolarConversions, AnglesRoundTripForEveryStartCodeAndDirection)
{
    Polar polar;
    for (int code = 0; code < 4; ++code) {
        for (BOOL reversed : {0, 1}) {
            polar.angular.m_nStartAnglePosition = code;
            polar.angular.m_bReverseOrder = reversed;
            for (double degrees = 0.0; degrees < 360.0; degrees += 15.0) {
                const double back = polar.angular.ValueFromPoint(polar.At(degrees, 60.0));
                EXPECT_GE(back, 0.0);
                EXPECT_LT(back, 360.0);
                // Folds the difference into -180..180, so that both sides of the zero angle count
                // as close. For 359.9999 against 0: 899.9999 mod 360 is 179.9999, less 180 is
                // -0.0001.
                const double apart = std::fmod(back - degrees + 540.0, 360.0) - 180.0;  // 359.9999 is near 0
                EXPECT_NEAR(apart, 0.0, 1e-9) << "code " << code << " reversed " << reversed << " at " << degrees;
            }
        }
    }
}

TEST(KTChartPolarConversions, CategoriesAndScreenAngles)
{
    // Eight categories stand 45 degrees apart, so number 3 is at 135. Each is probed 10 degrees
    // past its own angle, number 3 at 145, and must still give its index.
    Polar polar(false, 8);
    EXPECT_DOUBLE_EQ(polar.angular.GetCategoryAngle(3), 135.0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(polar.angular.ValueFromPoint(polar.At(polar.angular.GetCategoryAngle(i) + 10.0, 50.0)), i);
    // Without categories the angle is 0, so there is no division by a zero count.
    TestPolarX empty(false, 0);
    EXPECT_EQ(empty.GetCategoryAngle(3), 0.0);

    // The screen angle is the start direction (0, 90, 180 or -90 for codes 0 to 3) less the axis
    // angle: code 1 gives 90 - 30 = 60. Reversed, the angle is first taken from 360: 90 - 330 =
    // -240. The result is not brought into 0..360.
    struct Row {
        int code;
        BOOL reversed;
        double screen;
    } rows[] = {{0, 0, -30.0}, {1, 0, 60.0}, {2, 0, 150.0}, {3, 0, -120.0}, {0, 1, -330.0}, {1, 1, -240.0}};
    for (const Row& row : rows) {
        polar.angular.m_nStartAnglePosition = row.code;
        polar.angular.m_bReverseOrder = row.reversed;
        EXPECT_DOUBLE_EQ(polar.angular.GetScreenAngle(30.0), row.screen) << row.code << " " << row.reversed;
    }
    CKTChartAxisPolarY radial;
    EXPECT_EQ(radial.GetScreenAngle(30.0), 0.0);
    EXPECT_FALSE(radial.AreLabelsRotated());
    polar.angular.m_bRotateLabels = 1;
    EXPECT_TRUE(polar.angular.AreLabelsRotated());
}

TEST(KTChartPolarConversions, RadialValuesByDistanceFromTheCentre)
{
    Polar polar;
    // The distance from the centre is scaled by 10 / 100: (230, 240) is 30 across and 40 down, so
    // 50 away, which is 5. A point 150 away lies outside the radius and gives 0, not 10.
    struct Row {
        CKTPoint point;
        double value;
    } rows[] = {{{260.0, 200.0}, 6.0}, {{200.0, 150.0}, 5.0}, {{230.0, 240.0}, 5.0}, {{200.0, 200.0}, 0.0},
                {{350.0, 200.0}, 0.0}};
    for (const Row& row : rows)
        EXPECT_NEAR(polar.radial.ValueFromPoint(row.point), row.value, 1e-9) << row.point.x << "," << row.point.y;
    // Mode 1 snaps down to a multiple of the major unit: 7.3 becomes 6, although 8 is nearer.
    EXPECT_NEAR(polar.radial.ValueFromPoint(CKTPoint(273.0, 200.0), 1), 6.0, 1e-9);
}

TEST(KTChartTernaryConversions, ComponentsRoundTripThroughTheTriangle)
{
    CKTChartVisualObject chart;
    // The height of an equilateral triangle with side 200, about 173.2; the apex is at y = 300 -
    // height.
    const double height = 200.0 * std::sqrt(3.0) / 2.0;
    CKTChartTernaryAxis* axes[3];
    for (int i = 0; i < 3; ++i) {
        axes[i] = static_cast<CKTChartTernaryAxis*>(chart.GetChartAxis(8 + i));
        axes[i]->m_dblTriangleLeft = 100.0;
        axes[i]->m_dblTriangleRight = 300.0;
        axes[i]->m_dblTriangleBottom = 300.0;
        axes[i]->m_dblTriangleTop = 300.0 - height;
    }
    // TernaryValueToPoint is asked of the first axis alone, so only that one gets the line of the
    // left side.
    axes[0]->m_dblSlope = -height / 100.0;  // the left side, from (100, 300) to the apex (200, top)
    axes[0]->m_dblIntercept = 300.0 - axes[0]->m_dblSlope * 100.0;

    struct Row {
        double a, b, c;
        double x, y;
    } rows[] = {
        {100.0, 0.0, 0.0, 200.0, 300.0 - height},
        {0.0, 100.0, 0.0, 300.0, 300.0},
        {0.0, 0.0, 100.0, 100.0, 300.0},
        {1.0, 1.0, 1.0, 200.0, 300.0 - height / 3},
        {20.0, 50.0, 30.0, NAN, NAN},
        {-20.0, 50.0, -30.0, NAN, NAN},  // magnitudes count
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << " " << row.b << " " << row.c);
        // The three components stand at indexes 0, 3 and 4 of a point's values; 1 and 2 are left
        // at zero. The first pulls towards the apex, the second to the right corner and the third
        // to the left one.
        const double values[5] = {row.a, 0.0, 0.0, row.b, row.c};
        const CKTPoint p = axes[0]->TernaryValueToPoint(values, 5);
        // Rows with NAN have no position worked out by hand and are checked by the way back alone.
        if (!std::isnan(row.x)) {
            EXPECT_NEAR(p.x, row.x, 1e-9);
            EXPECT_NEAR(p.y, row.y, 1e-9);
        }
        // Each axis reads its share of the summed magnitudes: -20, 50, -30 gives 20, 50 and 30
        // percent.
        const double sum = std::fabs(row.a) + std::fabs(row.b) + std::fabs(row.c);
        EXPECT_NEAR(axes[0]->ValueFromPoint(p), 100.0 * std::fabs(row.a) / sum, 1e-9);
        EXPECT_NEAR(axes[1]->ValueFromPoint(p), 100.0 * std::fabs(row.b) / sum, 1e-9);
        EXPECT_NEAR(axes[2]->ValueFromPoint(p), 100.0 * std::fabs(row.c) / sum, 1e-9);
    }
    // Equal parts put the first axis at 33.3. Mode 1 snaps down to 25, mode 2 up to 50 and mode 3
    // to the nearer of the two, 25.
    const double equal[5] = {1.0, 0.0, 0.0, 1.0, 1.0};
    const CKTPoint middle = axes[0]->TernaryValueToPoint(equal, 5);
    EXPECT_NEAR(axes[0]->ValueFromPoint(middle, 1), 25.0, 1e-9);  // major unit 25
    EXPECT_NEAR(axes[0]->ValueFromPoint(middle, 2), 50.0, 1e-9);
    EXPECT_NEAR(axes[0]->ValueFromPoint(middle, 3), 25.0, 1e-9);

    // A zero sum has no shares, so the default point comes back.
    const double zero[5] = {};
    EXPECT_EQ(axes[0]->TernaryValueToPoint(zero, 5), CKTPoint());
    // Components beyond the given count are taken as zero, so a lone 5 is 100 percent and lands on
    // the apex.
    const double onlyA[1] = {5.0};
    EXPECT_NEAR(axes[0]->TernaryValueToPoint(onlyA, 1).y, 300.0 - height, 1e-9);
    CKTChartTernaryAxis lone;
    EXPECT_EQ(lone.TernaryValueToPoint(equal, 5), CKTPoint());
    EXPECT_EQ(lone.ValueFromPoint(middle), 0.0);
    // A triangle of no width would divide by zero; the value is 0 instead.
    axes[1]->m_dblTriangleRight = axes[1]->m_dblTriangleLeft;  // no width
    EXPECT_EQ(axes[1]->ValueFromPoint(middle), 0.0);
}
