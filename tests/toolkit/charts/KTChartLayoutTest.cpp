// The chart's layout pass: title, legend and data table placement, the
// chart and plot areas, thumbnail mode and hostile sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartOwnerSpy.h"
#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// The constructor takes left, right, top, bottom, so this is 400 wide and 300 high. Reading it as
// left, top, right, bottom would give a different rectangle.
const CKTRect kObject(0.0, 400.0, 0.0, 300.0);

// Gives each test a chart with one series of four values that has not been laid out yet. A test
// changes the settings first and then calls RecalcLayout or a size method itself, passing gm.
struct LayoutFixture : ::testing::Test {
    LayoutFixture()
    {
        chart.SetRect(kObject);
        AddTestSeries(chart, "Sales", {3.0, 7.0, 5.0, 9.0});
    }
    // The object rectangle less the chart area's padding.
    CKTRect Inner() const
    {
        const CKTSize p = chart.m_chartAreaFormat.m_szContentPadding;
        return CKTRect(kObject.left + p.cx, kObject.right - p.cx, kObject.top + p.cy, kObject.bottom - p.cy);
    }
    // Measures with the same manager that the layout is given, so expected sizes can be compared
    // exactly instead of by fixed numbers.
    CKTSize Text(const CString& text, const CKTTextFormat& format) { return gm.GetTextSize(text, format); }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

// One NaN or infinite edge is enough to fail the rectangle.
bool Finite(const CKTRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom);
}

bool Finite(const CKTPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

TEST_F(LayoutFixture, NothingWithoutGraphicsManager)
{
    OwnedChart hosted(chart);
    // A recognisable rectangle that no layout would produce by chance, so an unchanged value shows
    // that the call returned before it touched the plot area. The owner must not hear of a layout
    // either.
    chart.m_rectPlotArea = CKTRect(1.0, 2.0, 3.0, 4.0);
    chart.RecalcLayout(nullptr);
    EXPECT_EQ(chart.m_rectPlotArea, CKTRect(1.0, 2.0, 3.0, 4.0));
    EXPECT_TRUE(hosted.Spy().Messages().empty());
}

TEST_F(LayoutFixture, VerticalLegendSizeAndEntryRectangles)
{
    chart.m_legendPosition = 4;
    const CKTSize text = Text("Sales", chart.GetSeries(0)->m_format.m_legendLabelFormat.m_textFormat);
    const CKTSize size = chart.CalcLegendSize(&gm);
    const CKTSize pad = chart.m_legendAreaFormat.m_szContentPadding;
    // The width is a key of 10, a gap of 4, the text, and the padding on both sides. With a text
    // 30 wide and a padding of 5 that is 10 + 4 + 30 + 10 = 54.
    EXPECT_DOUBLE_EQ(size.cx, 10.0 + 4.0 + text.cx + 2.0 * pad.cx);
    EXPECT_DOUBLE_EQ(size.cy, std::max(8.0, text.cy) + 2.0 * pad.cy);
    const CKTChartSeries* s = chart.GetSeries(0);
    // At this stage the entry rectangles are counted from zero, without padding or the legend's
    // place in the chart: the label starts at 10 + 4 = 14.
    EXPECT_DOUBLE_EQ(s->m_rectLegendLabel.left, 14.0);
    EXPECT_DOUBLE_EQ(s->m_rectLegendKey.right, 10.0);
    // The smaller of key and text is centred on the larger.
    EXPECT_DOUBLE_EQ(s->m_rectLegendKey.top, (text.cy - 8.0) / 2.0);

    // Thumbnail mode and legend position 0 each give an empty size by themselves, so the flag is
    // cleared again before the position is tried.
    chart.m_bThumbnailMode = TRUE;
    EXPECT_EQ(chart.CalcLegendSize(&gm), CKTSize());
    chart.m_bThumbnailMode = FALSE;
    chart.m_legendPosition = 0;
    EXPECT_EQ(chart.CalcLegendSize(&gm), CKTSize());
}

TEST_F(LayoutFixture, HorizontalLegendDropsTheLastSpacing)
{
    AddTestSeries(chart, "North", {1.0});
    chart.m_legendPosition = 2;
    const CKTTextFormat& format = chart.GetSeries(0)->m_format.m_legendLabelFormat.m_textFormat;
    const double a = Text("Sales", format).cx, b = Text("North", format).cx;
    const CKTSize size = chart.CalcLegendSize(&gm);
    const double pad = chart.m_legendAreaFormat.m_szContentPadding.cx;
    // The spacing of 6 stands between the entries but not after the last one. With texts 30 and 32
    // wide the entries take 44 + 6 + 46 = 96, plus the padding.
    EXPECT_DOUBLE_EQ(size.cx, (10.0 + 4.0 + a) + 6.0 + (10.0 + 4.0 + b) + 2.0 * pad);
    EXPECT_DOUBLE_EQ(chart.GetSeries(1)->m_rectLegendKey.left, 10.0 + 4.0 + a + 6.0);
}

TEST_F(LayoutFixture, LegendPositions)
{
    // Each position: the side the chart area gives up and where the legend sits.
    struct Row {
        int position;
        char side;  // l r t b
        char along; // l left spacing, r right, c centred, T area top, B area bottom, m middle
    } rows[] = {
        {1, 't', 'c'}, {2, 'b', 'c'}, {3, 'l', 'm'}, {4, 'r', 'm'},  {5, 'r', 'T'},  {6, 'l', 'T'},
        {7, 'r', 'B'}, {8, 'l', 'B'}, {9, 't', 'r'}, {10, 't', 'l'}, {11, 'b', 'r'}, {12, 'b', 'l'},
    };
    const CKTRect in = Inner();
    for (const Row& row : rows) {
        // The same chart is laid out again for each position, so a pass must start from the object
        // rectangle and not from what the last legend left over.
        chart.m_legendPosition = row.position;
        chart.RecalcLayout(&gm);
        const CKTRect& legend = chart.m_rectLegend;
        const CKTRect& area = chart.m_rectChartArea;
        const CKTSize size = legend.Size();
        SCOPED_TRACE(row.position);
        // Stops on an empty legend, whose edges would make the checks below say little about where
        // a real one is placed.
        ASSERT_GT(size.cx, 0.0);
        switch (row.side) {
        case 't':
            EXPECT_DOUBLE_EQ(legend.top, in.top + 6.0);
            // A legend at the top leaves 4 below it, while one at the bottom leaves 6 + 4 above
            // it. With the legend's bottom at 30 the area starts at 34; with a legend top at 270
            // the area ends at 260.
            EXPECT_DOUBLE_EQ(area.top, legend.bottom + 4.0);
            break;
        case 'b':
            EXPECT_DOUBLE_EQ(legend.bottom, in.bottom - 6.0);
            EXPECT_DOUBLE_EQ(area.bottom, legend.top - 6.0 - 4.0);
            break;
        case 'l':
            EXPECT_DOUBLE_EQ(legend.left, in.left + 6.0);
            // At the sides the gap is 6 + 8 = 14, so a legend ending at 80 lets the chart area
            // start at 94.
            EXPECT_DOUBLE_EQ(area.left, legend.right + 6.0 + 8.0);
            break;
        default:
            EXPECT_DOUBLE_EQ(legend.right, in.right - 6.0);
            EXPECT_DOUBLE_EQ(area.right, legend.left - 6.0 - 8.0);
            break;
        }
        switch (row.along) {
        // Equal sums of left and right mean equal centres, which avoids halving both sides. The
        // horizontal cases are measured against the inner rectangle.
        case 'c': EXPECT_DOUBLE_EQ(legend.left + legend.right, in.left + in.right); break;
        case 'l': EXPECT_DOUBLE_EQ(legend.left, in.left + 6.0); break;
        case 'r': EXPECT_DOUBLE_EQ(legend.right, in.right - 6.0); break;
        // The vertical cases are measured against the chart area, not the inner rectangle, so the
        // legend can get its final height position only once the area's top and bottom are known.
        case 'T': EXPECT_DOUBLE_EQ(legend.top, area.top); break;
        case 'B': EXPECT_DOUBLE_EQ(legend.bottom, area.bottom); break;
        default: EXPECT_DOUBLE_EQ(legend.top + legend.bottom, area.top + area.bottom); break;
        }
    }
}

TEST_F(LayoutFixture, TitleAlignmentAndLegendBelowIt)
{
    chart.m_strChartTitle = "Quarterly results";
    chart.m_legendPosition = 1;
    const CKTRect in = Inner();
    struct Row {
        int alignment;
    } rows[] = {{CKTTextFormat::kLeading}, {CKTTextFormat::kTrailing}, {CKTTextFormat::kCentreText}};
    for (const Row& row : rows) {
        chart.m_titleFormat.m_textFormat.SetTextAlignment(row.alignment);
        chart.RecalcLayout(&gm);
        const CKTRect& title = chart.m_rectTitle;
        SCOPED_TRACE(row.alignment);
        const CKTSize text = Text(chart.m_strChartTitle, chart.m_titleFormat.m_textFormat);
        // The title adds its horizontal padding once, unlike the legend, which adds it on both
        // sides.
        EXPECT_DOUBLE_EQ(title.Width(), text.cx + chart.m_titleFormat.m_szContentPadding.cx);
        EXPECT_DOUBLE_EQ(title.top, in.top + 5.0);
        switch (row.alignment) {
        case CKTTextFormat::kLeading: EXPECT_DOUBLE_EQ(title.left, in.left + 5.0); break;
        case CKTTextFormat::kTrailing: EXPECT_DOUBLE_EQ(title.right, in.right - 5.0); break;
        default: EXPECT_DOUBLE_EQ(title.left + title.right, in.left + in.right); break;
        }
        // With a title present the top legend starts 6 below it instead of 6 below the inner top
        // edge.
        EXPECT_DOUBLE_EQ(chart.m_rectLegend.top, title.bottom + 6.0);
    }
}

TEST_F(LayoutFixture, PlotAreaInsideChartAreaAndAxesAlongIt)
{
    // The owner is attached before the layout so that its message is caught. One pass must send
    // exactly one message, which the end of the test checks.
    OwnedChart hosted(chart);
    chart.RecalcLayout(&gm);
    const CKTRect& plot = chart.m_rectPlotArea;
    const CKTRect& area = chart.m_rectChartArea;
    EXPECT_GE(plot.left, area.left);
    EXPECT_LE(plot.right, area.right);
    EXPECT_GE(plot.top, area.top);
    EXPECT_LE(plot.bottom, area.bottom);
    // The Y labels ("0" .. "10") need room on the left.
    EXPECT_GT(plot.left, area.left);
    const CKTChartAxis* y = chart.GetChartAxis(0);
    const CKTChartAxis* x = chart.GetChartAxis(2);
    EXPECT_TRUE(y->IsScaleComputed());
    // The Y axis runs upwards: it starts at the plot's bottom and ends at its top, although screen
    // coordinates grow downwards.
    EXPECT_DOUBLE_EQ(y->GetAxisStart().y, plot.bottom);
    EXPECT_DOUBLE_EQ(y->GetAxisEnd().y, plot.top);
    EXPECT_DOUBLE_EQ(x->GetAxisStart().x, plot.left);
    EXPECT_GT(y->GetMaxLabelSize().cx, 0.0);
    ASSERT_EQ(hosted.Spy().Messages().size(), 1u);
    EXPECT_EQ(hosted.Spy().Messages()[0].message, VIVI_ON_CHART_AFTER_RECALC_LAYOUT);
}

TEST_F(LayoutFixture, TwoPassesStartFromTheSameRectangle)
{
    chart.RecalcLayout(&gm);
    // Copied by value, because the next layout overwrites the member.
    const CKTRect once = chart.m_rectPlotArea;
    chart.m_bLayoutTwoPasses = TRUE;
    chart.RecalcLayout(&gm);
    const CKTRect twice = chart.m_rectPlotArea;
    // A further layout with the same settings must give exactly the same plot area. If a pass
    // built on the previous result, the plot would shrink a little with each repaint.
    chart.RecalcLayout(&gm);
    EXPECT_EQ(chart.m_rectPlotArea, twice);
    // The second pass does not shrink the first pass' result again.
    EXPECT_NEAR(twice.Width(), once.Width(), 1.0);
    EXPECT_NEAR(twice.Height(), once.Height(), 1.0);
}

TEST_F(LayoutFixture, WithoutSeriesOnAxesThePlotIsTheChartArea)
{
    // The cast relies on AddTestSeries having given the series a TestChartImpl. With the single
    // series off the axes, no room is kept for axis labels and the plot fills the chart area
    // exactly.
    static_cast<TestChartImpl*>(chart.GetSeries(0)->GetChartImpl())->m_usesAxes = FALSE;
    chart.RecalcLayout(&gm);
    EXPECT_EQ(chart.m_rectPlotArea, chart.m_rectChartArea);
}

TEST_F(LayoutFixture, ThumbnailModeDropsLegendSpacingAndPadding)
{
    chart.m_strChartTitle = "Title";
    chart.m_bThumbnailMode = TRUE;
    chart.RecalcLayout(&gm);
    EXPECT_EQ(chart.m_rectLegend, CKTRect());
    EXPECT_EQ(chart.m_rectTitle, CKTRect());
    // With neither title nor legend the chart area is the whole inner rectangle, so no spacing may
    // be left behind for the parts that were dropped.
    EXPECT_EQ(chart.m_rectChartArea, Inner());

    // The flag brings the title back while thumbnail mode stays on, and the chart area then starts
    // 5 below it.
    chart.m_nThumbnailFlags = CKTChartVisualObject::kThumbnailKeepTitle;
    chart.RecalcLayout(&gm);
    EXPECT_GT(chart.m_rectTitle.Height(), 0.0);
    EXPECT_DOUBLE_EQ(chart.m_rectChartArea.top, chart.m_rectTitle.bottom + 5.0);
}

TEST_F(LayoutFixture, DataTableHeaderIsCappedAtAQuarter)
{
    chart.m_bShowDataTable = TRUE;
    chart.m_legendPosition = 0;
    // 200 letters make a name far wider than the header may be, so the cap decides the width: 400
    // / 4 = 100.
    chart.GetSeries(0)->m_strName = CString('W', 200);
    chart.RecalcLayout(&gm);
    ASSERT_TRUE(chart.CanShowDataTable());
    ASSERT_FALSE(chart.m_rectDataTable.IsEmpty()) << RecordingGraphicsManager::Describe(chart.m_rectDataTable);
    EXPECT_TRUE(chart.GetChartAxis(2)->m_bDataTableMode);
    double header = 0, total = 0, row = 0, key = 0;
    ASSERT_TRUE(chart.CalcDataTableSize(&gm, header, total, row, key));
    EXPECT_DOUBLE_EQ(header, kObject.Width() / 4.0);
    // The chart has one series, so the whole table is one row high.
    EXPECT_DOUBLE_EQ(total, row);
    EXPECT_DOUBLE_EQ(chart.m_rectDataTable.Height(), total);
    EXPECT_DOUBLE_EQ(chart.m_rectDataTable.right, chart.m_rectPlotArea.right);
    EXPECT_LT(chart.m_rectPlotArea.bottom, chart.m_rectDataTable.top);

    // Switching the table off has to undo both effects of the earlier layout, the table's
    // rectangle and the X axis' table mode. A mode left on would outlive the table it belongs to.
    chart.m_bShowDataTable = FALSE;
    chart.RecalcLayout(&gm);
    EXPECT_TRUE(chart.m_rectDataTable.IsNull());
    EXPECT_FALSE(chart.GetChartAxis(2)->m_bDataTableMode);
}

TEST_F(LayoutFixture, DataTableNeedsAShownSeries)
{
    // The outputs start at 1 so that the check can tell values set to zero from values left
    // untouched when the call fails.
    double header = 1, total = 1, row = 1, key = 1;
    chart.GetSeries(0)->m_bIncludeInDataTable = FALSE;
    EXPECT_FALSE(chart.CalcDataTableSize(&gm, header, total, row, key));
    EXPECT_EQ(header + total + row + key, 0.0);
}

TEST_F(LayoutFixture, HostileSizesRecordNoNonFiniteCoordinate)
{
    struct Row {
        CKTRect rect;
        // The values include an empty series, a single value with no spread, NaN and infinities,
        // and a spread of 2e300. Near 1e18 neighbouring doubles lie 128 apart, so 1e18 + 100 is
        // stored as 1e18 + 128 and a small axis step may not move a value at all.
        std::vector<double> values;
    } rows[] = {
        {CKTRect(0.0, 40.0, 0.0, 30.0), {1.0, 2.0, 3.0}},
        {CKTRect(0.0, 400.0, 0.0, 300.0), {}},
        {CKTRect(0.0, 400.0, 0.0, 300.0), {42.0}},
        {CKTRect(0.0, 400.0, 0.0, 300.0), {NAN, INFINITY, -INFINITY}},
        {CKTRect(0.0, 400.0, 0.0, 300.0), {-1e300, 1e300}},
        {CKTRect(0.0, 400.0, 0.0, 300.0), {1e18, 1e18 + 100.0}},
        {CKTRect(0.0, 0.0, 0.0, 0.0), {1.0, 2.0}},
    };
    for (const Row& row : rows) {
        CKTChartVisualObject c;
        c.SetRect(row.rect);
        c.m_strChartTitle = "A title that is far too long";
        AddTestSeries(c, "Series", row.values);
        AddTestSeries(c, "Other", row.values);
        c.RecalcLayout(&gm);
        SCOPED_TRACE(row.rect.Width());
        for (const CKTRect* r : {&c.m_rectTitle, &c.m_rectLegend, &c.m_rectChartArea, &c.m_rectPlotArea})
            EXPECT_TRUE(Finite(*r));
        // The axes are checked apart from the rectangles, since a finite plot area does not prove
        // that points scaled from the values are finite too.
        for (int id : {0, 1, 2, 3}) {
            const CKTChartAxis* axis = c.GetChartAxis(id);
            EXPECT_TRUE(Finite(axis->GetAxisStart()) && Finite(axis->GetAxisEnd())) << id;
            EXPECT_TRUE(Finite(axis->GetLabelsRect())) << id;
        }
    }
}

TEST_F(LayoutFixture, ThreeDChartsHandThePlotToTheDiagram)
{
    chart.m_Category = 21;
    chart.RecalcLayout(&gm);
    // The diagram's rectangle, inside the chart area by its label margins.
    const CKTRect& diagram = chart.GetDiagram3D()->GetDiagramRect();
    // For a 3-D chart the plot area is the diagram's rectangle itself, not a second calculation
    // that could drift from it. The strict comparisons below require a margin on all four sides.
    EXPECT_EQ(chart.m_rectPlotArea, diagram);
    const CKTRect& area = chart.m_rectChartArea;
    EXPECT_TRUE(diagram.left > area.left && diagram.right < area.right && diagram.top > area.top &&
                diagram.bottom < area.bottom);
}

TEST_F(LayoutFixture, TernaryTriangleCentredInThePlot)
{
    chart.m_Category = 20;
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 400.0));
    chart.RecalcLayout(&gm);
    auto* c = static_cast<CKTChartTernaryAxis*>(chart.GetChartAxis(10));
    const double side = c->m_dblTriangleRight - c->m_dblTriangleLeft;
    // Without this a triangle shrunk to a point would satisfy the height check, as 0 = sin 60° x
    // 0.
    ASSERT_GT(side, 0.0);
    // An equilateral triangle is sin 60°, about 0.866, times its side high: a side of 200 gives
    // about 173.2. The base therefore has slope 0 and the other sides tan 60°, about 1.732, with
    // opposite signs, hence the fabs below.
    EXPECT_NEAR(c->m_dblTriangleBottom - c->m_dblTriangleTop, std::sin(M_PI / 3.0) * side, 1e-9);
    EXPECT_DOUBLE_EQ(c->m_dblSlope, 0.0);
    EXPECT_DOUBLE_EQ(c->GetAxisStart().y, c->m_dblTriangleBottom);
    for (int id : {8, 9}) {
        auto* other = static_cast<CKTChartTernaryAxis*>(chart.GetChartAxis(id));
        EXPECT_DOUBLE_EQ(other->m_dblTriangleTop, c->m_dblTriangleTop) << id;
        EXPECT_NEAR(std::fabs(other->m_dblSlope), std::tan(M_PI / 3.0), 1e-9) << id;
    }
    // The apex is where sides A and B meet.
    EXPECT_EQ(chart.GetChartAxis(8)->GetAxisEnd(), chart.GetChartAxis(9)->GetAxisStart());
    EXPECT_EQ(chart.m_rectPlotArea, chart.m_rectChartArea);
}

TEST_F(LayoutFixture, ScalePartsGetTheirOwnUnits)
{
    CKTChartSeries* s = chart.GetSeries(0);
    // The fixture's values are removed first, so that the data forms two clear groups, 1 to 4 and
    // 1000 to 1040, with the break from 10 to 900 between them.
    s->RemoveAllDataPoints();
    for (double v : {1.0, 2.0, 3.0, 4.0, 1000.0, 1010.0, 1040.0}) s->AddDataPoint(v);
    CKTChartAxis* y = chart.GetChartAxis(0);
    y->m_bEnableScaleBreaks = TRUE;
    y->m_bEnableScroll = FALSE;  // breaks need a fixed window
    y->m_scaleBreakOptions.m_bAutomatic = FALSE;
    y->m_lstScaleBreaks.emplace_back(10.0, 900.0, 50.0);
    // The order matters: the value range is worked out first, the parts are built from it and the
    // break, and the layout then gives the parts their units and label sizes.
    y->CalcMinMaxValues();
    y->BuildScaleParts();
    chart.RecalcLayout(&gm);
    const std::vector<CKTChartAxisScalePart>& parts = y->GetScaleParts();
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(y->GetActiveScalePartCount(), 2) << parts[0].m_dblMinValue << " " << parts[0].m_dblMaxValue << " "
                                                << parts[1].m_dblMinValue << " " << parts[1].m_dblMaxValue << " "
                                                << y->GetMaxDisplayedValue() << " " << y->IsScaleBreakEnabled();
    const CKTChartAxisScalePart& low = parts[0];
    const CKTChartAxisScalePart& high = parts[1];
    // Each part's unit fits its own range, not the whole axis'.
    EXPECT_GT(low.m_dblMajorUnit, 0.0);
    // The low part ends at the break, at 10. A unit chosen for the whole axis, up to 1040, would
    // be far larger than that and leave this part without a tick above zero.
    EXPECT_LE(low.m_dblMajorUnit, 5.0);
    EXPECT_GT(high.m_dblMajorUnit, low.m_dblMajorUnit);
    EXPECT_DOUBLE_EQ(low.m_dblMinDisplayedValue, 0.0);  // the first part starts at zero
    EXPECT_GE(high.m_dblMaxDisplayedValue, 1040.0);
    EXPECT_DOUBLE_EQ(y->GetMaxDisplayedValue(), high.m_dblMaxDisplayedValue);
    EXPECT_GT(low.m_szLabelSize.cx, 4.0);
    for (const CKTChartAxisScalePart& p : parts) {
        EXPECT_DOUBLE_EQ(p.m_dblMinorUnit, p.m_dblMajorUnit / y->m_nMinorUnitCount);
    }
}

TEST_F(LayoutFixture, ASeriesThatColoursEachPointListsItsPoints)
{
    CKTChartSeries* s = chart.GetSeries(0);
    s->m_bVaryColors = TRUE;
    s->GetDataPoint(0)->SetLabel("First");
    // The hidden point takes no entry and leaves no gap, so points 0, 1 and 3 follow one another
    // in the legend.
    s->GetDataPoint(2)->m_bVisible = FALSE;  // not in the legend
    chart.m_legendPosition = 4;
    const CKTSize size = chart.CalcLegendSize(&gm);
    const CKTTextFormat& format = s->m_format.m_legendLabelFormat.m_textFormat;
    // Entries: "First", then the series name for points without a label.
    const double rows[] = {0, 1, 3};
    double top = 0.0;
    for (double index : rows) {
        const CKTChartDataPoint* p = s->GetDataPoint(static_cast<int>(index));
        const CString text = index == 0 ? "First" : "Sales";
        EXPECT_DOUBLE_EQ(p->m_rectLegendLabel.Width(), Text(text, format).cx) << index;
        // Entries run downwards without overlap: a key may not start above the bottom of the one
        // before it.
        EXPECT_GE(p->m_rectLegendKey.top, top) << index;
        top = p->m_rectLegendKey.bottom;
    }
    EXPECT_TRUE(s->GetDataPoint(2)->m_rectLegendKey.IsNull());
    const double rowHeight = std::max(8.0, Text("Sales", format).cy);
    // Three rows and the two gaps of 4 between them, plus the padding. With rows 12 high that is
    // 36 + 8 = 44 before the padding.
    EXPECT_DOUBLE_EQ(size.cy, 3 * rowHeight + 2 * 4.0 + 2.0 * chart.m_legendAreaFormat.m_szContentPadding.cy);
}

TEST_F(LayoutFixture, TernaryNamesAtTheCorners)
{
    chart.m_Category = 20;
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 400.0));
    // The axes are made visible before the layout, because the name rectangles read below come
    // from that pass.
    for (int id : {8, 9, 10}) chart.GetChartAxis(id)->m_bAlwaysVisible = TRUE;
    chart.RecalcLayout(&gm);
    auto* a = static_cast<CKTChartTernaryAxis*>(chart.GetChartAxis(8));
    auto* b = static_cast<CKTChartTernaryAxis*>(chart.GetChartAxis(9));
    auto* c = static_cast<CKTChartTernaryAxis*>(chart.GetChartAxis(10));
    const CKTRect& na = a->GetNameRect();
    const CKTRect& nb = b->GetNameRect();
    const CKTRect& nc = c->GetNameRect();
    ASSERT_GT(na.Width(), 0.0);
    // A above the apex, B under the left corner, C under the right corner.
    EXPECT_DOUBLE_EQ(na.left + na.right, a->m_dblTriangleLeft + a->m_dblTriangleRight);
    // The name ends one label height above the apex, which leaves room for the axis labels between
    // the two.
    EXPECT_DOUBLE_EQ(na.bottom, a->m_dblTriangleTop - a->GetMaxLabelSize().cy);
    // A sum of left and right equal to twice the corner's x means that the name is centred on the
    // corner.
    EXPECT_DOUBLE_EQ(nb.left + nb.right, 2.0 * b->m_dblTriangleLeft);
    EXPECT_GT(nb.top, b->m_dblTriangleBottom);
    EXPECT_DOUBLE_EQ(nc.left + nc.right, 2.0 * c->m_dblTriangleRight);
    // The name starts below the base by the label offset and one label height, so it clears the
    // labels drawn there.
    EXPECT_DOUBLE_EQ(nc.top, c->m_dblTriangleBottom + c->GetLabelOffset() + c->GetMaxLabelSize().cy);
    // The names fit in the chart.
    for (const CKTRect* r : {&na, &nb, &nc}) {
        EXPECT_GE(r->top, 0.0);
        EXPECT_LE(r->bottom, 400.0);
    }
}

TEST(KTChartLayoutLabels, MaxAxisLabelSizeIsTheWidestAxisLabel)
{
    CKTChartVisualObject chart;
    EXPECT_EQ(chart.GetMaxAxisLabelSize(), CKTSize()) << "nothing measured yet";
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    AddTestSeries(chart, "A", {1.0, 250000.0, 2.0});
    RecordingGraphicsManager gm;
    // The pointer is just a non-null value and no device context lies behind it, so code reached
    // from here must not use it as a CDC.
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    // This test does not call RecalcLayout itself, so the label sizes read below have to come from
    // the draw of a chart marked dirty.
    chart.SetDirty(TRUE);
    chart.OnDraw(&gm, chart.GetRect(), 1);
    const CKTSize y = chart.GetChartAxis(0)->GetMaxLabelSize();
    const CKTSize x = chart.GetChartAxis(2)->GetMaxLabelSize();
    ASSERT_GT(y.cx, 0.0);
    ASSERT_GT(x.cx, 0.0);
    // If both widths were equal, the last check could not show that the wider one is chosen. The
    // value 250000 makes the Y labels long.
    ASSERT_NE(y.cx, x.cx) << "the values make one axis' labels wider";
    const CKTSize widest = chart.GetMaxAxisLabelSize();
    // The result is the whole size of the axis with the wider labels, not the largest width joined
    // with the largest height.
    EXPECT_EQ(widest, y.cx > x.cx ? y : x);
}
