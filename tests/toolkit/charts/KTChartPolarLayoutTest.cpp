// The radial axis' place in the plot: the radius, the room of the angle
// axis' labels and the polygonal grid's larger radius.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// An angle axis over n categories, one major step each.
class CategoryPolarX : public CKTChartAxisPolarX {
public:
    CategoryPolarX(int categories, int start) : CKTChartAxisPolarX(7, 1, nullptr)
    {
        m_bUsesXValues = 0;
        m_nMaxPointCount = categories;
        m_dblMajorUnit = 1.0;
        m_dblMinDisplayedValue = 0.0;
        m_dblMaxDisplayedValue = categories - 1.0;
        m_nStartAnglePosition = start;
    }
};

struct Placed {
    CKTPoint start, end;
};

Placed Place(int categories, int start, BOOL circles, BOOL reversed = FALSE)
{
    CategoryPolarX x(categories, start);
    CKTChartAxisPolarY radial(6, 0, nullptr);
    radial.m_pPerpendicularAxis = &x;
    radial.m_bRadialGridCircles = circles;
    radial.m_bReverseOrder = reversed;
    radial.CalcAxisPos(CKTRect(0.0, 400.0, 0.0, 300.0));
    return {radial.GetAxisStart(), radial.GetAxisEnd()};
}

}  // namespace

TEST(KTChartPolarLayout, RadiusFromTheSmallerSide)
{
    const Placed circle = Place(8, 1, TRUE);
    EXPECT_EQ(circle.start, CKTPoint(200.0, 150.0));
    EXPECT_DOUBLE_EQ(circle.end.x, 200.0);
    // Upwards from the centre: the radius 150 less the label room.
    const double room = circle.end.y;
    EXPECT_GT(room, 0.0);
    EXPECT_LT(room, 150.0);

    // Start at the right: a horizontal radius to the right; reversed, the
    // far end moves and the other stays at the centre.
    const Placed right = Place(8, 0, TRUE);
    EXPECT_DOUBLE_EQ(right.start.y, 150.0);
    EXPECT_DOUBLE_EQ(right.end.x, 200.0 + 150.0 - room);
    const Placed reversed = Place(8, 0, TRUE, TRUE);
    EXPECT_DOUBLE_EQ(reversed.end.x, 200.0);
    EXPECT_DOUBLE_EQ(reversed.start.x, 200.0 + 150.0 - room);
}

TEST(KTChartPolarLayout, OddPolygonGrowsAndShifts)
{
    const Placed circle = Place(5, 1, TRUE);
    const Placed five = Place(5, 1, FALSE);
    const Placed six = Place(6, 1, FALSE);
    const double grown = 150.0 / std::cos(M_PI / 10.0) - 150.0;  // 18 degrees
    EXPECT_NEAR(five.start.y - circle.start.y, grown, 1e-9);
    EXPECT_NEAR((five.start.y - five.end.y) - (circle.start.y - circle.end.y), grown, 1e-9);
    EXPECT_EQ(six.start, circle.start);
    EXPECT_EQ(six.end, circle.end);
}

TEST(KTChartPolarLayout, LabelsBesideTheRadiusOrPastThePlot)
{
    CKTChartVisualObject chart;
    auto* radial = static_cast<CKTChartAxisPolarY*>(chart.GetChartAxis(6));
    radial->m_bAlwaysVisible = TRUE;
    radial->m_szFixedLabelSize = CKTSize(30.0, 12.0);
    ASSERT_TRUE(radial->SetDisplayRange(0.0, 10.0, 2.0));
    radial->CalcMaxLabelSize(nullptr);
    const CKTRect plot(0.0, 400.0, 0.0, 300.0);
    const double u = radial->GetLabelOffset();
    struct Row {
        int type;
        double left;
    } rows[] = {{1, 200.0 - u - 30.0}, {3, 200.0 - u - 30.0}, {2, 400.0 + u}};
    for (const Row& row : rows) {
        radial->m_axisLabelType = row.type;
        radial->CalcLabelsRect(plot);
        const CKTRect& labels = radial->GetLabelsRect();
        EXPECT_DOUBLE_EQ(labels.left, row.left) << row.type;
        EXPECT_DOUBLE_EQ(labels.Width(), 30.0) << row.type;
        EXPECT_DOUBLE_EQ(labels.bottom, radial->GetAxisStart().y) << row.type;  // from the centre up
    }
    radial->m_axisLabelType = 0;
    radial->CalcLabelsRect(plot);
    EXPECT_TRUE(radial->GetLabelsRect().IsNull());
}
