// Which part of an axis lies under a point: labels, line and ticks, name,
// scroll bar and thumb handles, split gaps, grid lines and scale breaks.
#include <gtest/gtest.h>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace kt_chart_axis_hit_test_test {

namespace {

const CKTRect kArea(0.0, 600.0, 0.0, 400.0);
const CKTRect kPlot(100.0, 500.0, 50.0, 350.0);
// All bits set, so a hit is not held back by the mask.
constexpr DWORD kAll = 0xFFFFFFFF;

class NamedChart : public CKTChartVisualObject {
public:
    CKTSize OnCalcAxisNameSize(CDC*, const CKTChartAxis* axis) const override
    {
        return axis != nullptr && axis->m_bDisplayAxisName ? CKTSize(60.0, 20.0) : CKTSize();
    }
};

// The X axis crosses the Y axis (-5..10 over 350..50) at y = 250; its labels are 12 high.
class AxisHits : public testing::Test {
protected:
    // The Y axis is laid out before the X axis, which takes its height from it: 350 - 5 * 20 =
    // 250. The X labels then lie 8 pixels below the line, at 258..270.
    void SetUp() override
    {
        chart.m_rectChartArea = kArea;
        y = chart.GetChartAxis(0);
        x = chart.GetChartAxis(2);
        for (CKTChartAxis* axis : {x, y}) axis->m_bAlwaysVisible = 1;
        ASSERT_TRUE(y->SetDisplayRange(-5.0, 10.0, 5.0));
        ASSERT_TRUE(x->SetDisplayRange(0.0, 10.0, 1.0));
        x->m_szFixedLabelSize = CKTSize(20.0, 12.0);
        x->CalcMaxLabelSize(nullptr);
        y->CalcAxisPos(kPlot);
        x->CalcLabelsRect(kPlot);
    }
    // A miss is turned into type 0, so that the tables can compare one number for hits and misses
    // alike.
    DAVIChartHitInfo Hit(CKTChartAxis* axis, double px, double py, DWORD mask = kAll)
    {
        DAVIChartHitInfo hit;
        if (!axis->HitTest(CKTPoint(px, py), &hit, mask)) hit.m_hitType = 0;
        return hit;
    }

    NamedChart chart;
    CKTChartAxis* x = nullptr;
    CKTChartAxis* y = nullptr;
};

}  // namespace

TEST_F(AxisHits, LabelsLineAndTicksByMask)
{
    ASSERT_DOUBLE_EQ(x->GetAxisStart().y, 250.0);
    // Labels, line and ticks share code 4. The lower label edge, 270, still counts, and the line
    // is hit up to a tick length of 6 away, so 255.5 is a hit. The masks 0x80 and 0x800 lack bit 4
    // and turn the same points into misses.
    struct Row {
        double px, py;
        DWORD mask;
        int code;
    } rows[] = {
        {300.0, 264.0, kAll, 4}, {300.0, 270.0, kAll, 4},  // labels, their edge included
        {300.0, 252.0, kAll, 4},                            // the line
        {300.0, 255.5, kAll, 4},                            // a tick's length away
        {300.0, 264.0, 0x80, 0}, {300.0, 252.0, 0x800, 0},  // not asked for
        {300.0, 100.0, kAll, 0}, {520.0, 250.0, kAll, 0},   // beside the axis
    };
    for (const Row& row : rows) {
        const DAVIChartHitInfo hit = Hit(x, row.px, row.py, row.mask);
        EXPECT_EQ(hit.m_hitType, row.code) << row.px << "," << row.py;
        if (row.code != 0) {
            // The first index carries the number of the axis that was hit.
            EXPECT_EQ(hit.m_nIndex1, 2);
        }
    }
    // Without a structure to fill the call reports no hit, even at a point that lies on the
    // labels.
    EXPECT_FALSE(x->HitTest(CKTPoint(300.0, 264.0), nullptr, kAll));
    x->m_bVisible = 0;
    EXPECT_EQ(Hit(x, 300.0, 264.0).m_hitType, 0);
}

TEST_F(AxisHits, NameIsHitOnlyWhenShownAndAsked)
{
    x->m_bDisplayAxisName = 1;
    CKTRect plot = kPlot;
    // The name can be hit only after its rectangle has been calculated. The plot is a copy because
    // this call may shrink it.
    x->CalcNameRect(nullptr, plot, kArea, FALSE);
    const CKTRect name = x->GetNameRect();
    ASSERT_FALSE(name.IsEmpty());
    const CKTPoint middle = name.CenterPoint();
    EXPECT_EQ(Hit(x, middle.x, middle.y).m_hitType, 0x80);
    EXPECT_EQ(Hit(x, middle.x, middle.y, 0x4).m_hitType, 0);
    // The rectangle from the earlier layout has not been recalculated, so it is the flag that
    // prevents the hit.
    x->m_bDisplayAxisName = 0;
    EXPECT_EQ(Hit(x, middle.x, middle.y).m_hitType, 0);
}

TEST_F(AxisHits, ThumbBodyAndHandles)
{
    ASSERT_TRUE(x->SetScrollRange(0.0, 100.0, TRUE));
    x->m_bShowScrollBar = 1;
    x->m_bThumbResizable = 1;
    x->CalcLabelsRect(kPlot);
    // The thumb is placed inside the bar and therefore follows the layout. Showing 10 of 100 units
    // on a 400 pixel bar gives it 40 pixels, 100..140.
    x->UpdateThumb();
    ASSERT_EQ(x->GetThumbRect(), CKTRect(100.0, 140.0, 250.0, 258.0));
    // Index 0 is the start handle, 1 the end handle and -1 neither. The offset is the distance
    // from the nearer thumb edge: 102 - 100 and 140 - 138 both give 2. If the mask leaves out
    // 0x1000, a point on the thumb falls through to the bar, 0x800.
    struct Row {
        double px;
        DWORD mask;
        int code, index;
        double offset;
    } rows[] = {
        {120.0, kAll, 0x1000, -1, 0.0},  // the body: no handle
        {102.0, kAll, 0x1000, 0, 2.0},   // the start handle, 2 pixels in
        {138.0, kAll, 0x1000, 1, 2.0},   // the end handle
        {120.0, 0x800, 0x800, -1, 0.0},  // the thumb not asked for: the bar
        {300.0, kAll, 0x800, -1, 0.0},
    };
    for (const Row& row : rows) {
        const DAVIChartHitInfo hit = Hit(x, row.px, 254.0, row.mask);
        EXPECT_EQ(hit.m_hitType, row.code) << row.px;
        EXPECT_EQ(hit.m_nIndex3, row.index) << row.px;
        EXPECT_EQ(hit.m_dblValue1, row.offset) << row.px;
    }
}

TEST_F(AxisHits, SplitGapsWhenResizingIsAllowed)
{
    // The start moves by 10 percent of 400 to 140. The end moves by 20 percent to 420 and then by
    // the gap of 3 to 417.
    ASSERT_TRUE(x->SetAxisOffsets(10.0, 20.0, 3));
    x->CalcAxisPos(kPlot);
    ASSERT_DOUBLE_EQ(x->GetAxisEnd().x, 417.0);
    ASSERT_DOUBLE_EQ(x->GetAxisStart().x, 140.0);
    EXPECT_EQ(Hit(x, 419.0, 250.0).m_hitType, 0);  // resizing not allowed
    chart.m_bEnableResizeAxes = 1;
    // The end gap covers 417..420 with its outer edge included, so 420 hits and 421 does not. The
    // start gap lies before 140: 138 is within its 3 pixels, 136 is not.
    struct Row {
        double px;
        int code, index;
    } rows[] = {{419.0, 0x2000, 1}, {420.0, 0x2000, 1}, {421.0, 0, -1}, {138.0, 0x2000, 0}, {136.0, 0, -1}};
    for (const Row& row : rows) {
        const DAVIChartHitInfo hit = Hit(x, row.px, 250.0);
        EXPECT_EQ(hit.m_hitType, row.code) << row.px;
        EXPECT_EQ(hit.m_nIndex3, row.index) << row.px;
    }
}

TEST_F(AxisHits, GridLinesByKindMajorFirst)
{
    DAVIChartHitInfo hit;
    x->SetGridLineRects(TRUE, {CKTRect(198.0, 202.0, 50.0, 350.0)});
    // These corners are given right to left and bottom to top, yet the line must be hit over
    // 218..222, its edge included.
    x->SetGridLineRects(FALSE, {CKTRect(222.0, 218.0, 350.0, 50.0)});  // corners either way
    x->m_bShowMajorGridLines = 0;
    x->m_bShowMinorGridLines = 1;
    EXPECT_TRUE(x->HitTestGridLines(CKTPoint(218.0, 100.0), &hit));  // on the edge
    EXPECT_EQ(hit.m_hitType, 8);
    EXPECT_EQ(hit.m_nIndex3, 0);
    EXPECT_FALSE(x->HitTestGridLines(CKTPoint(200.0, 100.0), &hit));  // the major grid is hidden
    x->m_bShowMajorGridLines = 1;
    EXPECT_TRUE(x->HitTestGridLines(CKTPoint(200.0, 100.0), &hit));
    // The third index tells the grids apart: 1 for major and 0 for minor lines.
    EXPECT_EQ(hit.m_nIndex3, 1);
    EXPECT_FALSE(x->HitTestGridLines(CKTPoint(210.0, 100.0), &hit));
    EXPECT_FALSE(x->HitTestGridLines(CKTPoint(200.0, 100.0), nullptr));
}

TEST_F(AxisHits, ScaleBreaksAndPointsOnTheAxis)
{
    y->m_bEnableScaleBreaks = 1;
    y->m_bEnableScroll = 0;
    // With automatic breaks off, the break added by hand below is the one the scale is built from.
    y->m_scaleBreakOptions.m_bAutomatic = 0;
    ASSERT_TRUE(y->SetDisplayRange(0.0, 1000.0, 100.0));
    // The break leaves out 100..900. The third number places it at 60 percent of the length: on
    // 400 pixels that is 400 - 240 = 160, where the gap begins.
    y->m_lstScaleBreaks.emplace_back(100.0, 900.0, 60.0);
    y->BuildScaleParts();
    // The parts are built first, then the shown ones are updated, and the axis is positioned last,
    // so that the pixel places checked below reflect the break.
    y->UpdateShownParts();
    y->CalcAxisPos(CKTRect(100.0, 500.0, 0.0, 400.0));
    ASSERT_TRUE(y->IsScaleBreakMode());
    const double line = y->GetAxisStart().x;
    DAVIChartHitInfo hit = Hit(y, line, 156.0);  // in the gap between 160 and 152
    EXPECT_EQ(hit.m_hitType, 0x8000);
    EXPECT_EQ(hit.m_dblValue1, 100.0);
    EXPECT_EQ(hit.m_dblValue2, 900.0);
    // Without its own bit in the mask the break is not reported, although the point is unchanged.
    EXPECT_NE(Hit(y, line, 156.0, 0x4).m_hitType, 0x8000);
    EXPECT_NE(Hit(y, line, 300.0).m_hitType, 0x8000);

    // A small tolerance applies at the ends: 0.005 outside is accepted, 0.02 is not. Only the
    // coordinate along the axis matters, since x is 0 here while the line stands elsewhere.
    EXPECT_TRUE(y->IsPointOnAxis(CKTPoint(0.0, -0.005)));
    EXPECT_FALSE(y->IsPointOnAxis(CKTPoint(0.0, -0.02)));
    EXPECT_TRUE(y->IsPointOnAxis(CKTPoint(0.0, 400.0)));
    EXPECT_TRUE(x->IsPointOnAxis(CKTPoint(100.0, 0.0)));
    EXPECT_FALSE(x->IsPointOnAxis(CKTPoint(99.0, 0.0)));
}

}  // namespace kt_chart_axis_hit_test_test
