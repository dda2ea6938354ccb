// Axis placement in the layout: crossing lines, labels and name
// rectangles, the room they take from the plot, scroll bars, offsets,
// plot rectangles and related axes.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartAxisY.h"
#include "toolkit/charts/KTChartAxisZ.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace kt_chart_axis_geometry_test {

namespace {

// Rectangles are built as left, right, top, bottom, so the chart is 600 by 400 and the plot inside
// it 400 wide and 300 high. With y growing downwards, the plot's bottom edge is 350 and its top
// edge 50.
const CKTRect kArea(0.0, 600.0, 0.0, 400.0);
const CKTRect kPlot(100.0, 500.0, 50.0, 350.0);

// A chart whose axis names measure a fixed size.
class NamedChart : public CKTChartVisualObject {
public:
    // An axis without a shown name measures as an empty size, so the name layout then has nothing
    // to make room for.
    CKTSize OnCalcAxisNameSize(CDC*, const CKTChartAxis* axis) const override
    {
        return axis != nullptr && axis->m_bDisplayAxisName ? m_name : CKTSize();
    }
    CKTSize m_name{20.0, 40.0};
};

// Fixture for four axes of one chart: 0 and 1 are vertical, 2 and 3 horizontal. Tests set ranges
// and label sizes first and then run the layout calls, because the positions checked afterwards
// come from the last layout call and not from the setters.
class AxisGeometry : public testing::Test {
protected:
    void SetUp() override
    {
        chart.m_rectChartArea = kArea;
        for (int id = 0; id < 4; ++id) Axis(id)->m_bAlwaysVisible = 1;
        // On the 300 pixel high plot the 15 units of this range give 20 pixels each, so a value v
        // lies at y = 350 - (v + 5) * 20. Zero is therefore at 250, a number many expectations
        // below rest on.
        Range(0, -5.0, 10.0, 5.0);
        Range(1, -5.0, 10.0, 5.0);
        Range(2, 0.0, 10.0, 1.0);
        Range(3, 0.0, 10.0, 1.0);
    }
    CKTChartAxis* Axis(int id) { return chart.GetChartAxis(id); }
    void Range(int id, double low, double high, double major)
    {
        // A fatal assertion leaves only this helper. The calling test goes on after a refused
        // range, so later failures in it may merely follow from this one.
        ASSERT_TRUE(Axis(id)->SetDisplayRange(low, high, major));
    }
    void Labels(int id, double w, double h)
    {
        // The fixed size is only stored here; CalcMaxLabelSize must run afterwards for the layout
        // to use it. No device context is needed because nothing is measured from text.
        Axis(id)->m_szFixedLabelSize = CKTSize(w, h);
        Axis(id)->CalcMaxLabelSize(nullptr);
    }
    // Lays the X axes out first (the Y axes at the plot's left), then the Y axes.
    void Place(const CKTRect& plot = kPlot)
    {
        for (int id : {2, 3, 0, 1}) Axis(id)->CalcAxisPos(plot);
    }

    NamedChart chart;
};

// Compares edge by edge, so a failure names the edge that moved.
void ExpectRect(const CKTRect& actual, const CKTRect& expected)
{
    EXPECT_DOUBLE_EQ(actual.left, expected.left);
    EXPECT_DOUBLE_EQ(actual.right, expected.right);
    EXPECT_DOUBLE_EQ(actual.top, expected.top);
    EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom);
}

}  // namespace

TEST_F(AxisGeometry, HorizontalAxisCrossesAtZeroOrTheEndNearerZero)
{
    // Type 0 crosses at zero, or at the end nearer to zero if the range excludes it: 5..10 gives
    // the bottom, 350, and -10..-5 the top, 50. Types 1 and 2 take the maximum and the minimum.
    // Type 3 takes the given value, 350 - (4 + 5) * 20 = 170, held within the range, so 100 ends
    // at the top and -100 at the bottom. Type 5 gives the bottom edge.
    struct Row {
        double low, high;
        int crossType;
        double crossValue, y;
    } rows[] = {
        {-5.0, 10.0, 0, 0.0, 250.0},  {5.0, 10.0, 0, 0.0, 350.0},    {-10.0, -5.0, 0, 0.0, 50.0},
        {-5.0, 10.0, 1, 0.0, 50.0},   {-5.0, 10.0, 2, 0.0, 350.0},   {-5.0, 10.0, 3, 4.0, 170.0},
        {-5.0, 10.0, 3, 100.0, 50.0}, {-5.0, 10.0, 3, -100.0, 350.0}, {-5.0, 10.0, 5, 0.0, 350.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.low << ".." << row.high << " type " << row.crossType);
        Range(0, row.low, row.high, 5.0);
        // The vertical axis is laid out again for each range before the X axis, whose height is
        // found from the vertical axis' current position and range.
        Axis(0)->CalcAxisPos(kPlot);
        CKTChartAxis* x = Axis(2);
        x->m_crossType = row.crossType;
        x->m_dblCrossOtherAxisValue = row.crossValue;
        x->CalcAxisPos(kPlot);
        EXPECT_DOUBLE_EQ(x->GetAxisStart().y, row.y);
        // Equal heights at both ends show that the line is level; the crossing moves it up or down
        // but leaves its length at the plot's full width.
        EXPECT_DOUBLE_EQ(x->GetAxisEnd().y, row.y);
        EXPECT_DOUBLE_EQ(x->GetAxisStart().x, kPlot.left);
        EXPECT_DOUBLE_EQ(x->GetAxisEnd().x, kPlot.right);
        EXPECT_DOUBLE_EQ(x->GetAxisSize(), kPlot.Width());
    }
}

TEST_F(AxisGeometry, LabelsNextToTheLineFollowCrossingAndReversal)
{
    Labels(0, 30.0, 12.0);
    Labels(1, 30.0, 12.0);
    Place();
    const double u = Axis(0)->GetLabelOffset();
    EXPECT_DOUBLE_EQ(u, 8.0);  // tick 6 + distance 2

    Axis(0)->CalcLabelsRect(kPlot);
    // The label column ends 8 pixels left of the line and is 30 wide, which gives 62..92. Its
    // height is that of the plot and does not depend on the 12 pixel label height.
    ExpectRect(Axis(0)->GetLabelsRect(), CKTRect(100.0 - u - 30.0, 100.0 - u, 50.0, 350.0));
    Axis(1)->CalcLabelsRect(kPlot);  // crosses at the maximum: labels on the right
    EXPECT_DOUBLE_EQ(Axis(1)->GetAxisStart().x, 500.0);
    ExpectRect(Axis(1)->GetLabelsRect(), CKTRect(500.0 + u, 500.0 + u + 30.0, 50.0, 350.0));

    for (int id : {2, 3}) {  // reversed X axes: the secondary Y axis' labels turn to the left of its line
        Axis(id)->m_bReverseOrder = 1;
        Axis(id)->CalcAxisPos(kPlot);
    }
    // Only the X axes were placed again after the reversal. CalcLabelsRect also recalculates its
    // own axis line, which is why the start read next has already moved from 500 to 100.
    Axis(1)->CalcLabelsRect(kPlot);
    const double line = Axis(1)->GetAxisStart().x;
    EXPECT_DOUBLE_EQ(line, 100.0);  // the maximum of the reversed axis is on the left
    ExpectRect(Axis(1)->GetLabelsRect(), CKTRect(line - u - 30.0, line - u, 50.0, 350.0));

    Labels(2, 20.0, 12.0);  // horizontal labels go below the line
    Axis(2)->m_bReverseOrder = Axis(3)->m_bReverseOrder = 0;
    // Clearing the reversal flags changes no stored position; this call lays axis 2 out again with
    // the new order. With the line at 250 the labels occupy 258..270.
    Axis(2)->CalcLabelsRect(kPlot);
    const double y = Axis(2)->GetAxisStart().y;
    ExpectRect(Axis(2)->GetLabelsRect(), CKTRect(100.0, 500.0, y + u, y + u + 12.0));
}

TEST_F(AxisGeometry, SecondaryLineMovesBeyondThePrimaryLabelsWhenBothAreHigh)
{
    Labels(0, 30.0, 12.0);
    Labels(1, 24.0, 12.0);
    // Label type 2 puts labels at the high side of the plot and type 3 at the low side, whatever
    // the place of the axis line.
    Axis(0)->m_axisLabelType = 2;
    Axis(1)->m_axisLabelType = 2;
    Place();
    // The primary axis goes first because the secondary line is placed from the primary's label
    // rectangle. In the other order it would be placed from outdated labels.
    Axis(0)->CalcLabelsRect(kPlot);
    ExpectRect(Axis(0)->GetLabelsRect(), CKTRect(508.0, 538.0, 50.0, 350.0));
    Axis(1)->CalcLabelsRect(kPlot);
    // The line keeps one tick length, 6 pixels, from the primary labels that end at 538. Its own
    // labels begin 10 pixels further on, at 554, and end at 578.
    EXPECT_DOUBLE_EQ(Axis(1)->GetAxisStart().x, 538.0 + 6.0);
    ExpectRect(Axis(1)->GetLabelsRect(), CKTRect(538.0 + 16.0, 538.0 + 16.0 + 24.0, 50.0, 350.0));
    // Low labels on both sides: the secondary line goes left of the primary's labels.
    Axis(0)->m_axisLabelType = 3;
    Axis(1)->m_axisLabelType = 3;
    Axis(0)->CalcLabelsRect(kPlot);
    ExpectRect(Axis(0)->GetLabelsRect(), CKTRect(62.0, 92.0, 50.0, 350.0));
    Axis(1)->CalcLabelsRect(kPlot);
    // The mirror image of the high case: the primary labels begin at 62, the line stands at 56,
    // and the secondary labels fill 22..46.
    EXPECT_DOUBLE_EQ(Axis(1)->GetAxisStart().x, 62.0 - 6.0);
    ExpectRect(Axis(1)->GetLabelsRect(), CKTRect(62.0 - 16.0 - 24.0, 62.0 - 16.0, 50.0, 350.0));
}

TEST_F(AxisGeometry, NameTakesOnlyTheMissingRoomAndIsCentredOnTheLine)
{
    CKTChartAxis* y = Axis(0);
    y->m_bDisplayAxisName = 1;
    CKTRect plot(10.0, 500.0, 50.0, 350.0);
    // The plot is an in-out argument: its left edge moves only by the shortage, from 10 to 20. The
    // 20 pixel wide name ends one pixel short of the new edge and is stored as 0..19. Its 40
    // pixels of height are centred on the plot's middle, 200, giving 180..220.
    y->CalcNameRect(nullptr, plot, kArea, FALSE);
    EXPECT_DOUBLE_EQ(plot.left, 20.0);  // 20 wide, 10 free
    ExpectRect(y->GetNameRect(), CKTRect(0.0, 19.0, 180.0, 220.0));

    CKTRect roomy = kPlot;
    // With 100 pixels free the plot stays as it is, and the name sits next to the plot rather than
    // at the chart's edge.
    y->CalcNameRect(nullptr, roomy, kArea, FALSE);
    ExpectRect(roomy, kPlot);
    ExpectRect(y->GetNameRect(), CKTRect(80.0, 99.0, 180.0, 220.0));

    y->CalcAxisPos(CKTRect(100.0, 500.0, 100.0, 350.0));
    // The last argument selects what the name is centred on. With TRUE it is the axis line, whose
    // middle is (350 + 100) / 2 = 225, hence 205..245; the horizontal place still comes from the
    // passed plot.
    y->CalcNameRect(nullptr, roomy, kArea, TRUE);  // centred on the line from 350 up to 100
    ExpectRect(y->GetNameRect(), CKTRect(80.0, 99.0, 205.0, 245.0));

    CKTChartAxis* top = Axis(3);
    top->m_bDisplayAxisName = 1;
    CKTRect tight(100.0, 500.0, 30.0, 350.0);
    // The same rule turned by a quarter: the name is 40 high, only 30 pixels are free above the
    // plot, and so the top edge moves down to 40. Horizontally it is centred on 300.
    top->CalcNameRect(nullptr, tight, kArea, FALSE);
    EXPECT_DOUBLE_EQ(tight.top, 40.0);
    ExpectRect(top->GetNameRect(), CKTRect(290.0, 310.0, 1.0, 41.0));

    y->m_bDisplayAxisName = 0;
    CKTRect untouched(10.0, 500.0, 50.0, 350.0);
    // A hidden name must also clear the rectangle stored by the earlier calls, or the old place
    // would survive.
    y->CalcNameRect(nullptr, untouched, kArea, FALSE);
    ExpectRect(untouched, CKTRect(10.0, 500.0, 50.0, 350.0));
    EXPECT_TRUE(y->GetNameRect().IsNull());
}

TEST_F(AxisGeometry, RoomForLabelsAndTheTwoPassLayout)
{
    Labels(0, 30.0, 12.0);
    Labels(2, 20.0, 12.0);
    CKTRect plot(20.0, 500.0, 50.0, 395.0);
    Axis(0)->AdjustDiagramArea(plot, kArea);
    EXPECT_DOUBLE_EQ(plot.left, 38.0);  // needs 8 + 30, had 20
    // The plot already narrowed by axis 0 is passed on, so the adjustments add up. Here the bottom
    // moves to 400 - 20 = 380.
    Axis(2)->AdjustDiagramArea(plot, kArea);
    EXPECT_DOUBLE_EQ(plot.bottom, 380.0);  // needs 8 + 12, had 5

    chart.m_dblDataTableHeaderWidth = 25.0;  // the data table's header column already gives the room
    CKTRect withTable(20.0, 500.0, 50.0, 350.0);
    Axis(0)->AdjustDiagramArea(withTable, kArea);
    EXPECT_DOUBLE_EQ(withTable.left, 20.0);
    // Back to zero, so that the column does not affect the room calculated in the cases below.
    chart.m_dblDataTableHeaderWidth = 0.0;

    // A vertical axis crossing in the middle of the plot.
    Range(2, -5.0, 5.0, 1.0);
    Axis(2)->m_bDisplayDataBetweenTickMarks = 0;
    const CKTRect start(20.0, 500.0, 50.0, 350.0);
    Place(start);
    Axis(0)->CalcLabelsRect(start);
    // The range -5..5 spans 480 pixels from 20, so category 1 lies at 20 + 6 / 10 * 480 = 308.
    EXPECT_DOUBLE_EQ(Axis(0)->GetAxisStart().x, 308.0);  // category 1 of -5..5
    CKTRect single = start;
    // A single pass reserves the 8 + 30 pixels at the plot's edge even though this line stands in
    // the middle of it.
    Axis(0)->AdjustDiagramArea(single, kArea);
    EXPECT_DOUBLE_EQ(single.left, 38.0);
    chart.m_bLayoutTwoPasses = 1;
    CKTRect twoPass = start;
    // In two-pass mode the labels already laid out count. They cover 270..300, inside the plot, so
    // no room is taken; this needs the CalcLabelsRect call above to have run.
    Axis(0)->AdjustDiagramArea(twoPass, kArea);
    ExpectRect(twoPass, start);
}

TEST_F(AxisGeometry, ScrollBarBesideTheLineAndLabelsMovedPastIt)
{
    CKTChartAxis* x = Axis(2);
    Labels(2, 20.0, 12.0);
    Place();
    EXPECT_FALSE(x->IsScrollBarVisible());  // unlimited scroll range
    EXPECT_FALSE(x->IsScrolled());
    // The shown range 0..10 is now a tenth of the scroll range, which gives the axis something to
    // scroll. The bar still waits for its own flag.
    ASSERT_TRUE(x->SetScrollRange(0.0, 100.0, TRUE));
    EXPECT_FALSE(x->IsScrollBarVisible());  // not enabled
    x->m_bShowScrollBar = 1;
    EXPECT_TRUE(x->IsScrollBarVisible());
    EXPECT_TRUE(x->IsScrolled());
    x->CalcLabelsRect(kPlot);
    const double y = x->GetAxisStart().y;
    // The bar is 8 pixels thick and begins directly at the line, 250..258. The labels keep their
    // usual offset of 8, now counted from the bar, and start at 266.
    ExpectRect(x->GetScrollBarRect(), CKTRect(100.0, 500.0, y, y + 8.0));
    EXPECT_FALSE(x->IsScrollBarAtFarSide());
    ExpectRect(x->GetLabelsRect(), CKTRect(100.0, 500.0, y + 8.0 + 8.0, y + 8.0 + 8.0 + 12.0));

    x->m_crossType = 1;  // at the top of the plot the bar goes above the line
    x->CalcLabelsRect(kPlot);
    ExpectRect(x->GetScrollBarRect(), CKTRect(100.0, 500.0, 42.0, 50.0));
    EXPECT_TRUE(x->IsScrollBarAtFarSide());

    ASSERT_TRUE(x->SetScrollRange(0.0, 10.0, TRUE));  // the whole range is shown
    EXPECT_FALSE(x->IsScrollBarVisible());
    EXPECT_FALSE(x->IsScrolled());
    // This flag keeps the bar shown when there is nothing to scroll, but it does not outweigh
    // disabled scrolling, as the next check shows.
    x->m_bAlwaysShowScrollBar = 1;
    EXPECT_TRUE(x->IsScrollBarVisible());
    x->m_bEnableScroll = 0;
    EXPECT_FALSE(x->IsScrollBarVisible());
    chart.m_bScrollBarResizing = 1;
    // The chart's resizing flag is set together with the axis it concerns. This state shows the
    // bar even though scrolling is disabled.
    chart.m_pScrollBarAxis = x;
    EXPECT_TRUE(x->IsScrollBarVisible());  // while its thumb is being resized
}

TEST_F(AxisGeometry, OffsetsSplitGapReversalAndPlotEdge)
{
    CKTChartAxis* y = Axis(0);
    // Offsets that are not finite are refused, and the loop below shows that valid ones are still
    // accepted afterwards.
    EXPECT_FALSE(y->SetAxisOffsets(NAN, 0.0, 10));
    EXPECT_FALSE(y->SetAxisOffsets(0.0, INFINITY, 10));
    // Offsets are percentages of the 300 pixel plot height. A start of 10 moves the lower end to
    // 350 - 30 = 320, without the gap. An end of 50 with gap 10 gives 50 + 150 + 10 = 210, so the
    // gap comes off at the end side only. Reversal swaps start and end but keeps the same stretch.
    // Out of range input is corrected: -5 becomes 0, 200 becomes 99, and 60 with 60 leaves 39 for
    // the end.
    struct Row {
        double start, end;
        int gap;
        BOOL reversed;
        double storedStart, storedEnd, y0, y1;
    } rows[] = {
        {0.0, 0.0, 10, 0, 0.0, 0.0, 350.0, 50.0},
        {10.0, 0.0, 10, 0, 10.0, 0.0, 320.0, 50.0},
        {0.0, 50.0, 10, 0, 0.0, 50.0, 350.0, 210.0},
        {0.0, 50.0, 10, 1, 0.0, 50.0, 210.0, 350.0},
        {-5.0, 200.0, 0, 0, 0.0, 99.0, 350.0, 347.0},
        {60.0, 60.0, 0, 0, 60.0, 39.0, 170.0, 167.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.start << " " << row.end);
        ASSERT_TRUE(y->SetAxisOffsets(row.start, row.end, row.gap));
        EXPECT_DOUBLE_EQ(y->GetStartOffsetPercent(), row.storedStart);
        EXPECT_DOUBLE_EQ(y->GetEndOffsetPercent(), row.storedEnd);
        // The sum stays below 100 so that some length remains; in the last two rows it is one
        // percent, 3 pixels.
        EXPECT_LT(y->GetStartOffsetPercent() + y->GetEndOffsetPercent(), 100.0);
        y->m_bReverseOrder = row.reversed;
        y->CalcAxisPos(kPlot);
        EXPECT_DOUBLE_EQ(y->GetAxisStart().y, row.y0);
        EXPECT_DOUBLE_EQ(y->GetAxisEnd().y, row.y1);
    }
    // The secondary axis copies the extent of its opposite axis.
    Axis(1)->CalcAxisPos(kPlot);
    EXPECT_DOUBLE_EQ(Axis(1)->GetAxisStart().y, y->GetAxisStart().y);
    EXPECT_DOUBLE_EQ(Axis(1)->GetAxisEnd().y, y->GetAxisEnd().y);
    // Crossing type 5 sits on the plot edge of the default position.
    Range(2, -5.0, 5.0, 1.0);
    Place();
    y->m_crossType = 5;
    y->CalcAxisPos(kPlot);
    EXPECT_DOUBLE_EQ(y->GetAxisStart().x, kPlot.left);
}

TEST_F(AxisGeometry, RelatedAxes)
{
    CKTChartVisualObject plain;
    // The number -1 stands for no axis. Axes 0 to 3 form opposite pairs, while 4, 6 and 7 have a
    // perpendicular axis but no opposite one.
    struct Row {
        int id, perpendicular, opposite, first, second;
    } rows[] = {
        {0, 2, 1, 2, 3}, {1, 3, 0, 2, 3}, {2, 0, 3, 0, 1}, {3, 1, 2, 0, 1},
        {4, 0, -1, 0, 1}, {6, 7, -1, 2, 3}, {7, 6, -1, 0, 1},
    };
    const auto id = [](const CKTChartAxis* axis) { return axis != nullptr ? axis->GetAxisID() : -1; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const CKTChartAxis* axis = plain.GetChartAxis(row.id);
        EXPECT_EQ(id(axis->GetPerpendicularAxis()), row.perpendicular);
        EXPECT_EQ(id(axis->GetOppositeAxis()), row.opposite);
        CKTChartAxis *first = nullptr, *second = nullptr;
        axis->GetPerpendicularAxes(first, second);
        EXPECT_EQ(id(first), row.first);
        EXPECT_EQ(id(second), row.second);
    }
    CKTChartAxisY lone;
    // An axis that was never added to a chart has nowhere to look up its relatives and answers
    // null.
    EXPECT_EQ(lone.GetPerpendicularAxis(), nullptr);
    EXPECT_EQ(lone.GetOppositeAxis(), nullptr);
}

TEST_F(AxisGeometry, PlotRectanglesAndBounds)
{
    Place();
    ExpectRect(Axis(0)->GetPlotAreaRect(), kPlot);
    chart.m_rectChartArea = CKTRect(0.0, 300.0, 0.0, 200.0);
    // The plot rectangle is cut to the chart area: right from 500 to 300 and bottom from 350 to
    // 200. When the area ends at 50, left of the plot, nothing is left and the result is null.
    ExpectRect(Axis(2)->GetPlotAreaRect(), CKTRect(100.0, 300.0, 50.0, 200.0));
    chart.m_rectChartArea = CKTRect(0.0, 50.0, 0.0, 400.0);
    EXPECT_TRUE(Axis(2)->GetPlotAreaRect().IsNull());
    chart.m_rectChartArea = kArea;

    // A second vertical axis on the lower half, crossing the same X axis.
    auto* lower = new CKTChartAxisY(-1, 0, nullptr);
    lower->m_bAlwaysVisible = 1;
    // This link makes the new axis count among those crossing axis 2; without it the expected
    // count of 2 further down would not be founded on anything.
    lower->m_pPerpendicularAxis = Axis(2);
    // The test does not delete the axis after this call; it is left to the chart.
    ASSERT_GE(chart.AddAxis(lower), CKTChartVisualObject::kFirstCustomAxisId);
    lower->SetDisplayRange(0.0, 1.0, 0.5);
    lower->CalcAxisPos(CKTRect(100.0, 500.0, 200.0, 350.0));
    CArray<CKTRect, const CKTRect&> rects;
    // The result encloses the plots of the axes crossing this one. The lower plot, 200..350, lies
    // within kPlot, so the union stays kPlot.
    ExpectRect(Axis(2)->GetBoundingPlotAreaRect(rects), kPlot);
    EXPECT_EQ(rects.GetSize(), 2);  // axis 0 and the lower axis
    ExpectRect(Axis(3)->GetBoundingPlotAreaRect(rects), kPlot);
    // The array still held two entries from the call before, so a size of 1 shows that it is
    // refilled and not appended to.
    EXPECT_EQ(rects.GetSize(), 1);  // only axis 1 crosses it

    Labels(2, 20.0, 12.0);
    Axis(2)->CalcLabelsRect(kPlot);
    CKTRect bounds;
    // Without labels the bounds reach one tick length, 6 pixels, to both sides of the line. The
    // first flag adds the labels, which extends the lower edge to 8 + 12 = 20 pixels below it.
    Axis(2)->GetBounds(bounds, FALSE, TRUE, FALSE);
    const double y = Axis(2)->GetAxisStart().y;
    ExpectRect(bounds, CKTRect(100.0, 500.0, y - 6.0, y + 6.0));
    Axis(2)->GetBounds(bounds, TRUE, TRUE, FALSE);
    ExpectRect(bounds, CKTRect(100.0, 500.0, y - 6.0, y + 8.0 + 12.0));
}

TEST_F(AxisGeometry, ResizingAndThumbFitting)
{
    CKTChartAxis* y = Axis(0);
    y->CalcAxisPos(CKTRect(100.0, 500.0, 100.0, 120.0));  // 20 pixels long
    // TRUE moves the axis' end and FALSE its start. Moving the upper end of this 20 pixel line
    // down by 10 would leave 10 pixels and is refused; moving it by 9 leaves 11 and is allowed.
    struct ResizeRow {
        double dx, dy;
        BOOL flag, allowed;
    } resizeRows[] = {
        {0.0, 10.0, TRUE, FALSE}, {0.0, 9.0, TRUE, TRUE}, {0.0, -10.0, FALSE, FALSE}, {0.0, -9.0, FALSE, TRUE},
    };
    for (const ResizeRow& row : resizeRows)
        EXPECT_EQ(y->CanResize(CKTPoint(row.dx, row.dy), row.flag), row.allowed) << row.dy;
    CKTChartAxis* x = Axis(2);
    x->CalcAxisPos(CKTRect(100.0, 120.0, 50.0, 350.0));
    EXPECT_FALSE(x->CanResize(CKTPoint(-10.0, 0.0), TRUE));
    EXPECT_TRUE(x->CanResize(CKTPoint(-9.0, 0.0), TRUE));
    EXPECT_FALSE(x->CanResize(CKTPoint(10.0, 0.0), FALSE));

    ASSERT_TRUE(x->SetScrollRange(0.0, 100.0, TRUE));
    x->m_bShowScrollBar = 1;
    // Returns the axis from 20 pixels to the full plot width, so that the bar spans 100..500 for
    // the thumb cases.
    x->CalcAxisPos(kPlot);
    const CKTRect bar = x->GetScrollBarRect();
    // The minimum length is 16. A thumb at 200..204 has its middle at 202 and grows to 194..210.
    // One at 100..102 would become 93..109, so it is shifted to 100..116, keeping its length.
    struct ThumbRow {
        double left, right, fittedLeft, fittedRight;
    } thumbRows[] = {
        {200.0, 240.0, 200.0, 240.0},  // long enough
        {200.0, 204.0, 194.0, 210.0},  // grows around its middle
        {100.0, 102.0, 100.0, 116.0},  // kept inside on the left
        {499.0, 500.0, 484.0, 500.0},  // and on the right
    };
    for (const ThumbRow& row : thumbRows) {
        CKTRect thumb(row.left, row.right, bar.top, bar.bottom);
        x->FitThumbRect(thumb, x->GetMinThumbLength());
        EXPECT_DOUBLE_EQ(thumb.left, row.fittedLeft) << row.left;
        EXPECT_DOUBLE_EQ(thumb.right, row.fittedRight) << row.left;
    }
}

TEST_F(AxisGeometry, DegenerateInputsGiveFiniteLines)
{
    // A logarithmic perpendicular axis starting at 0: the crossing is its start, not a gap.
    CKTChartAxis* y = Axis(0);
    // Zero has no logarithm, so the usual crossing at zero cannot be calculated here. The X axis
    // must fall back to the start of the vertical axis, at 350.
    ASSERT_TRUE(y->SetLogScale(TRUE));
    Range(0, 0.0, 1000.0, 10.0);
    y->CalcAxisPos(kPlot);
    Axis(2)->CalcAxisPos(kPlot);
    EXPECT_DOUBLE_EQ(Axis(2)->GetAxisStart().y, 350.0);

    // Left and right, and top and bottom, are exchanged, which makes width and height negative.
    // Only finite results are demanded, not particular places.
    const CKTRect inverted(500.0, 100.0, 350.0, 50.0);
    for (int id : {2, 3, 0, 1}) {
        Axis(id)->CalcLabelsRect(inverted);
        const CKTPoint a = Axis(id)->GetAxisStart(), b = Axis(id)->GetAxisEnd();
        for (double v : {a.x, a.y, b.x, b.y}) EXPECT_TRUE(std::isfinite(v)) << id;
        const CKTRect labels = Axis(id)->GetLabelsRect();
        for (double v : {labels.left, labels.right, labels.top, labels.bottom}) EXPECT_TRUE(std::isfinite(v)) << id;
    }
}

TEST(KTChartAxisGeometryScaled, LengthsFollowTheChartScale)
{
    CKTChartVisualObject chart;
    // A length is scaled by the ratio of the direction it extends in: 6 pixel ticks become 12
    // across a vertical axis and 9 across a horizontal one. The bar's thickness is 8 * 1.5 = 12,
    // its shortest thumb 16 * 2 = 32.
    chart.SetScaleRatio(CKTSize(2.0, 1.5));
    CKTChartAxis* y = chart.GetChartAxis(0);
    CKTChartAxis* x = chart.GetChartAxis(2);
    EXPECT_DOUBLE_EQ(y->GetMajorTickLength(), 12.0);  // across a vertical axis: horizontal ratio
    EXPECT_DOUBLE_EQ(x->GetMajorTickLength(), 9.0);
    EXPECT_DOUBLE_EQ(y->GetMinorTickLength(), 6.0);
    EXPECT_DOUBLE_EQ(y->GetLabelOffset(), 12.0 + 4.0);
    EXPECT_DOUBLE_EQ(x->GetScrollBarThickness(), 12.0);
    EXPECT_DOUBLE_EQ(x->GetMinThumbLength(), 32.0);  // along a horizontal axis
    EXPECT_DOUBLE_EQ(y->GetScaledSplitGap(), 15.0);
    x->m_bThumbnailMode = 1;
    // Thumbnail mode halves the tick after scaling: 9 / 2 = 4.5.
    EXPECT_DOUBLE_EQ(x->GetMajorTickLength(), 4.5);
    CKTChartAxisY lone;
    // Without a chart there is no ratio to apply, and the plain lengths 6 and 6 + 2 result.
    EXPECT_DOUBLE_EQ(lone.GetMajorTickLength(), 6.0);
    EXPECT_DOUBLE_EQ(lone.GetLabelOffset(), 8.0);
}

}  // namespace kt_chart_axis_geometry_test
