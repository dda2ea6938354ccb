// The bar and histogram series and renderers: cluster places, gap and
// overlap, stacks, own width and offset, the base line pixel, range bars,
// pyramids, hit tests, drawing and the histogram's needles and columns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartHistogramSeries.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTHistogramChartImpl.h"

namespace {

// One row of the cluster table. Entry k of edges gives the left and right edge of series k as
// fractions of the category width, measured from the point's screen x. The array holds four pairs,
// so count must not exceed 4.
struct BarClusterCase {
    const char* name;
    int grouping, gap, overlap, count;
    double edges[4][2];
};

// Each character of kinds makes one series: 'w' sets an own width, 'o' an own offset, 's' binds to
// the secondary axes, and another character leaves a plain clustered bar. Only three places fit,
// so kinds may have at most three characters.
struct BarMixedCase {
    const char* name;
    const char* kinds;
    int gap, overlap;
    struct {
        int index;
        double left, right;
    } places[3];
};

// The rect numbers are in CKTRect's constructor order of left, right, top, bottom. A count of 0
// means that no outline is expected and the call must return FALSE.
struct PyramidCase {
    const char* name;
    double rect[4];
    BOOL vertical;
    double apex, base;
    BOOL cut;
    int count;
    double points[4][2];
};

#include "generated/bar_placement_table.inc"

constexpr double kTolerance = 1e-6;

// Shared chart of 400 by 300 pixels. Tests add series, change fields directly and then call
// Layout, because rectangles are only renewed by a layout pass.
struct BarFixture : ::testing::Test {
    BarFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // The chart's category is set before the series is created and added. The grouping goes only
    // to the series, so tests with another grouping set chart.m_Type themselves.
    CKTChartBarSeries* Add(const std::vector<double>& values, int grouping = 1, int type = 8)
    {
        chart.m_Category = type;
        // The cast is unchecked, so type must be one that the factory turns into a bar series: 8,
        // 9 or 28. Type 10 makes a histogram series and has its own helper further down.
        auto* s = static_cast<CKTChartBarSeries*>(chart.CreateSeries(type, grouping));
        chart.AddSeries(s);
        for (double v : values) s->AddDataPoint(v);
        return s;
    }
    // Axis 2 carries the categories and axis 0 the values. Axis 3 is the category axis for series
    // bound to the secondary axes.
    CKTChartAxis* XAxis() { return chart.GetChartAxis(2); }
    void Layout() { LayoutChartSeries(chart, gm); }
    std::vector<std::string> Draw(CKTChartSeries* s)
    {
        // Lays out again first, so a test may change a field and call Draw directly.
        Layout();
        return RecordSeriesDrawing(s);
    }
    double Base() { return CKTBarChartImpl::GetBaseCoordinate(XAxis()); }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

// Checks the type numbers along two routes: a series made by the chart, and a renderer requested
// from a plain series.
TEST_F(BarFixture, FactoryMakesBarAndHistogramKinds)
{
    struct Row {
        int type;
        const char* series;
        const char* renderer;
    } rows[] = {{8, "CKTChartBarSeries", "CKTBarChartImpl"},
                {9, "CKTChartBarSeries", "CKTBarChartImpl"},
                {28, "CKTChartBarSeries", "CKTBarChartImpl"},
                {10, "CKTChartHistogramSeries", "CKTHistogramChartImpl"}};
    for (const Row& r : rows) {
        CKTChartSeries* s = chart.CreateSeries(r.type, 1);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->GetRuntimeClass()->m_lpszClassName, r.series) << r.type;
        ASSERT_NE(s->GetChartImpl(), nullptr);
        EXPECT_STREQ(s->GetChartImpl()->GetRuntimeClass()->m_lpszClassName, r.renderer) << r.type;
        // This series was never added to the chart, so the test has to free it.
        delete s;
        // The renderer must follow from the type passed in, even when the series itself is of the
        // base class.
        CKTChartSeries plain(&chart, 1, 1);
        CKTBaseChartImpl* impl = plain.CreateChartImpl(r.type);
        EXPECT_STREQ(impl->GetRuntimeClass()->m_lpszClassName, r.renderer) << r.type;
    }
}

TEST_F(BarFixture, ClusterPlacesFollowTheTable)
{
    for (const BarClusterCase& c : kBarClusterCases) {
        // Clears the previous row's series, which would otherwise still take places in the
        // cluster.
        chart.RemoveSeries(-1, TRUE);
        chart.m_Type = c.grouping;
        std::vector<CKTChartBarSeries*> series;
        // The values stay positive for up to four series (the smallest is 4 - 3 * 0.5 = 2.5), so
        // the top of each bar is its value end. The check of r.top below depends on that.
        for (int k = 0; k < c.count; ++k) series.push_back(Add({3.0 + k, 5.0, 4.0 - k * 0.5}, c.grouping));
        XAxis()->m_nColumnGapPercent = c.gap;
        XAxis()->m_nColumnOverlapPercent = c.overlap;
        Layout();
        const double width = CKTBarChartImpl::GetCategoryWidth(XAxis());
        // A zero or tiny width would shrink the expected edges to nearly nothing and let wrong
        // places pass within the tolerance.
        ASSERT_GT(width, 10.0) << c.name;
        for (int k = 0; k < c.count; ++k) {
            for (int i = 0; i < 3; ++i) {
                const CKTRect r = series[k]->GetDataPointRect(i);
                const double at = series[k]->GetScreenPoint(i).x;
                // Edges scale with the category. With a gap of 150, a lone bar takes 100 / (150 +
                // 100) = 0.4 of it, so its edges lie at -0.2 and 0.2 of the width.
                EXPECT_NEAR(r.left - at, c.edges[k][0] * width, kTolerance) << c.name << " series " << k << " point " << i;
                EXPECT_NEAR(r.right - at, c.edges[k][1] * width, kTolerance) << c.name << " series " << k << " point " << i;
                EXPECT_NEAR(r.top, series[k]->GetScreenPoint(i).y, kTolerance) << c.name;
            }
        }
    }
}

// Series with an own width, an own offset or other axes must not push the remaining bars aside.
// Each row mixes such series with plain ones and checks both the cluster index and the edges.
TEST_F(BarFixture, LoneBarsTakeNoPlaceInTheCluster)
{
    for (const BarMixedCase& c : kBarMixedCases) {
        SCOPED_TRACE(c.name);
        chart.RemoveSeries(-1, TRUE);
        std::vector<CKTChartBarSeries*> series;
        for (const char* kind = c.kinds; *kind != 0; ++kind) {
            CKTChartBarSeries* s = Add({3.0, 5.0, 4.0});
            s->m_bCustomWidth = *kind == 'w';
            s->m_bCustomOffset = *kind == 'o';
            if (*kind == 's') s->BindToAxes(FALSE);
            series.push_back(s);
        }
        // Both category axes get the same gap and overlap, because a series on the secondary axes
        // reads them from its own axis.
        for (CKTChartAxis* x : {XAxis(), chart.GetChartAxis(3)}) {
            x->m_nColumnGapPercent = c.gap;
            x->m_nColumnOverlapPercent = c.overlap;
        }
        Layout();
        for (size_t k = 0; k < series.size(); ++k) {
            // Measured on the series' own axis, since the two category axes need not have equal
            // category widths.
            const double width = CKTBarChartImpl::GetCategoryWidth(series[k]->GetAxis(0));
            ASSERT_GT(width, 10.0) << k;
            EXPECT_EQ(series[k]->m_nClusterIndex, c.places[k].index) << k;
            for (int i = 0; i < 3; ++i) {
                const CKTRect r = series[k]->GetDataPointRect(i);
                const double at = series[k]->GetScreenPoint(i).x;
                EXPECT_NEAR(r.left - at, c.places[k].left * width, kTolerance) << k << " point " << i;
                EXPECT_NEAR(r.right - at, c.places[k].right * width, kTolerance) << k << " point " << i;
            }
        }
    }
}

// Screen y grows downwards, so a positive column ends at base - 1 and a negative one starts at
// base + 1. The pixel of the base line itself stays uncovered. The value end gets no such shift.
TEST_F(BarFixture, ColumnsStandOnTheBaseLineOnePixelIn)
{
    CKTChartBarSeries* s = Add({3.0, -2.0, 0.0});
    Layout();
    const double base = Base();
    const CKTRect up = s->GetDataPointRect(0), down = s->GetDataPointRect(1), flat = s->GetDataPointRect(2);
    EXPECT_DOUBLE_EQ(up.bottom, base - 1.0);
    EXPECT_DOUBLE_EQ(up.top, s->GetScreenPoint(0).y);
    EXPECT_DOUBLE_EQ(down.top, base + 1.0);
    EXPECT_DOUBLE_EQ(down.bottom, s->GetScreenPoint(1).y);
    // A zero value has no height and keeps its base edge on the line.
    EXPECT_EQ(flat.Height(), 0.0);
    EXPECT_EQ(flat.top, base);
}

// The same one pixel rule turned by a right angle: positive bars start to the right of the base
// line and negative ones end to its left.
TEST_F(BarFixture, HorizontalBarsLieAlongTheValueAxis)
{
    CKTChartBarSeries* s = Add({3.0, -2.0}, 1, 9);
    Layout();
    ASSERT_TRUE(XAxis()->IsVertical());
    const double base = Base();
    const CKTRect right = s->GetDataPointRect(0), left = s->GetDataPointRect(1);
    EXPECT_DOUBLE_EQ(right.left, base + 1.0);
    EXPECT_DOUBLE_EQ(right.right, s->GetScreenPoint(0).x);
    EXPECT_DOUBLE_EQ(left.right, base - 1.0);
    EXPECT_DOUBLE_EQ(left.left, s->GetScreenPoint(1).x);
    const double width = CKTBarChartImpl::GetCategoryWidth(XAxis());
    // The gap is left at its default of 150, so one bar gets 100 / 250 of the category, which is
    // the width divided by 2.5.
    EXPECT_NEAR(right.Height(), width / 2.5, kTolerance);
    EXPECT_NEAR(right.CenterPoint().y, s->GetScreenPoint(0).y, kTolerance);
}

// A bar with its own width or offset leaves the cluster, so the other two share the category as if
// it were absent.
TEST_F(BarFixture, OwnWidthAndOffsetStandApart)
{
    CKTChartBarSeries* a = Add({2.0, 3.0});
    CKTChartBarSeries* b = Add({2.0, 3.0});
    CKTChartBarSeries* own = Add({2.0, 3.0});
    own->m_bCustomWidth = TRUE;
    // Without overlap the two clustered bars meet exactly at the category's centre, which is why
    // b's left edge is expected at the point's x.
    XAxis()->m_nColumnOverlapPercent = 0;
    Layout();
    EXPECT_EQ(a->GetClusterSize(), 2);
    const double width = CKTBarChartImpl::GetCategoryWidth(XAxis());
    CKTRect r = own->GetDataPointRect(1);
    // Half a category is the width used when m_bCustomWidth is set and m_nWidthPercent is left
    // alone.
    EXPECT_NEAR(r.Width(), width * 0.5, kTolerance);
    EXPECT_NEAR(r.CenterPoint().x, own->GetScreenPoint(1).x, kTolerance);
    EXPECT_NEAR(b->GetDataPointRect(1).left - b->GetScreenPoint(1).x, 0.0, kTolerance);

    // An own offset of 0 centres the bar; 50 moves it by a quarter category.
    own->m_bCustomWidth = FALSE;
    own->m_bCustomOffset = TRUE;
    for (int offset : {0, 50, -50}) {
        own->m_nOffsetPercent = offset;
        Layout();
        r = own->GetDataPointRect(1);
        EXPECT_NEAR(r.CenterPoint().x - own->GetScreenPoint(1).x, offset / 100.0 * width / 2.0, kTolerance) << offset;
        // With only an own offset, the width still comes from the axis gap as for a single bar:
        // 100 / 250 = 0.4 of the category, whatever the offset.
        EXPECT_NEAR(r.Width(), width * 100.0 / (150.0 + 100.0), kTolerance) << offset;
    }
}

TEST_F(BarFixture, RangeBarOfEqualEndsIsOnePixelLong)
{
    // Grouping 4 makes range bars, and chart and series must agree on it.
    chart.m_Type = 4;
    CKTChartBarSeries* s = Add({}, 4);
    // From the value to the value plus the size.
    s->AddDataPoint(new CKTChartDataPoint(CString(), 1.0, 3.0, 0.0));
    // This one runs from 1 to 1 + 3 = 4 and shows that the one pixel length is only a minimum for
    // empty ranges.
    s->AddDataPoint(new CKTChartDataPoint(CString(), 2.0, 1.0, 3.0));
    Layout();
    const CKTRect r = s->GetDataPointRect(0);
    EXPECT_DOUBLE_EQ(r.Height(), 1.0);
    EXPECT_GT(s->GetDataPointRect(1).Height(), 10.0);
}

// The cluster order flips only for category 28 on an axis that is not reversed. Reversing the axis
// cancels the flip, and category 9 never has it.
TEST_F(BarFixture, HorizontalBarChartReversesTheCluster)
{
    CKTChartBarSeries* a = Add({2.0}, 1, 28);
    CKTChartBarSeries* b = Add({2.0}, 1, 28);
    Layout();
    EXPECT_TRUE(CKTBarChartImpl::IsReversedClusterOrder(a, -1));
    // The first series takes the far place; each bar is widened into its
    // neighbour by its own place.
    EXPECT_GT(a->GetDataPointRect(0).top, b->GetDataPointRect(0).top);
    XAxis()->m_bReverseOrder = TRUE;
    EXPECT_FALSE(CKTBarChartImpl::IsReversedClusterOrder(a, -1));
    // Only the chart's category changes here while the series stay as created, so the decision is
    // shown to depend on the chart.
    chart.m_Category = 9;
    XAxis()->m_bReverseOrder = FALSE;
    EXPECT_FALSE(CKTBarChartImpl::IsReversedClusterOrder(a, -1));
}

// Covers the cases that must leave a null rectangle or draw nothing: a NAN value, an axis without
// a unit, a series without axes and a series without points.
TEST_F(BarFixture, NoBarsWithoutAUnitOrAPoint)
{
    CKTChartBarSeries* s = Add({1.0, NAN, 2.0});
    Layout();
    EXPECT_TRUE(s->GetDataPointRect(1).IsNull());
    EXPECT_FALSE(s->GetDataPointRect(0).IsNull());
    // An axis that has no positive unit yet places nothing.
    CKTChartAxis fresh;
    EXPECT_EQ(CKTBarChartImpl::GetCategoryWidth(&fresh), 0.0);
    EXPECT_EQ(CKTBarChartImpl::GetCategoryWidth(nullptr), 0.0);
    CKTChartBarSeries lone;
    lone.AddDataPoint(2.0);
    CKTBarChartImpl impl;
    impl.CalcDataPointScreenRect(CKTRect(0, 100, 0, 100), &lone, 0);
    EXPECT_TRUE(lone.GetDataPointRect(0).IsNull());
    // Index 7 is past the single point. There is no expectation to follow, as the call only has to
    // return without touching a point.
    impl.CalcDataPointScreenRect(CKTRect(0, 100, 0, 100), &lone, 7);
    CKTChartBarSeries* empty = Add({});
    EXPECT_TRUE(Draw(empty).empty());
}

// The gap has a lower limit of 0 and the overlap stays within -100 to 100. The limits apply when
// the values are read, so no layout is needed and the axis fields keep what was written.
TEST_F(BarFixture, GapAndOverlapAreClamped)
{
    CKTChartBarSeries* s = Add({1.0});
    XAxis()->m_nColumnGapPercent = -40;
    XAxis()->m_nColumnOverlapPercent = 400;
    EXPECT_EQ(CKTBarChartImpl::GetColumnGapPercent(s), 0.0);
    EXPECT_EQ(CKTBarChartImpl::GetColumnOverlapPercent(s), 100.0);
    XAxis()->m_nColumnOverlapPercent = -400;
    EXPECT_EQ(CKTBarChartImpl::GetColumnOverlapPercent(s), -100.0);
    // Without an axis the defaults are returned: a gap of 150 and no overlap.
    CKTChartBarSeries unbound;
    EXPECT_EQ(CKTBarChartImpl::GetColumnGapPercent(&unbound), 150.0);
    EXPECT_EQ(CKTBarChartImpl::GetColumnOverlapPercent(&unbound), 0.0);
}

// The outline depends only on the arguments, so no series or layout is involved. The return value
// must agree with the number of points in the array.
TEST_F(BarFixture, PyramidOutlinesFollowTheTable)
{
    for (const PyramidCase& c : kPyramidCases) {
        CKTPointsArray outline;
        const CKTRect rect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        const BOOL drawn = CKTBarChartImpl::GetPyramidOutline(rect, c.vertical, c.apex, c.base, c.cut, outline);
        EXPECT_EQ(drawn, c.count > 0) << c.name;
        // Must stop the test on a mismatch, because the loop below indexes the outline up to
        // c.count.
        ASSERT_EQ(outline.GetSize(), c.count) << c.name;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_NEAR(outline[i].x, c.points[i][0], kTolerance) << c.name << " " << i;
            EXPECT_NEAR(outline[i].y, c.points[i][1], kTolerance) << c.name << " " << i;
        }
    }
}

TEST_F(BarFixture, PyramidShapesDrawPolygons)
{
    // Grouping 2 stacks the series, which makes a and b one group for the shape lookup.
    chart.m_Type = 2;
    CKTChartBarSeries* a = Add({2.0, 3.0}, 2);
    CKTChartBarSeries* b = Add({2.0, 1.0}, 2);
    b->SetBarShape(CKTChartBarSeries::kPyramid);
    // A rectangle stack takes the largest shape of its group.
    EXPECT_EQ(a->GetBarShape(FALSE), CKTChartBarSeries::kRectangle);
    // The argument chooses between the series' own shape (FALSE) and the one shared by its group
    // (TRUE). Drawing a therefore gives two polygons, although its own shape is still the
    // rectangle.
    EXPECT_EQ(a->GetBarShape(TRUE), CKTChartBarSeries::kPyramid);
    const std::vector<std::string> log = Draw(a);
    EXPECT_EQ(CountRecorded(log, "FillGeometry"), 2);
    EXPECT_EQ(CountRecorded(log, "FillRectangle"), 0);
    // A value that names no shape falls back to the rectangle.
    b->SetBarShape(7);
    EXPECT_EQ(b->GetBarShape(FALSE), CKTChartBarSeries::kRectangle);
    // As a range series, b gets the rectangle from the group lookup even though its own shape is a
    // cut pyramid.
    b->m_nType = 4;
    b->SetBarShape(CKTChartBarSeries::kPyramidCut);
    EXPECT_EQ(b->GetBarShape(TRUE), CKTChartBarSeries::kRectangle);
}

// Each bar needs one fill and one outline, and the recorded rectangle must be the very one that
// layout stored for the point.
TEST_F(BarFixture, DrawsOneFilledRectanglePerBar)
{
    CKTChartBarSeries* s = Add({2.0, 4.0, 3.0});
    const std::vector<std::string> log = Draw(s);
    ASSERT_EQ(CountRecorded(log, "FillRectangle"), 3);
    EXPECT_EQ(CountRecorded(log, "DrawRectangle"), 3);
    const CKTRect r = s->GetDataPointRect(1);
    EXPECT_NE(FindRecorded(log, RecordingGraphicsManager::Describe(r)), -1);
}

// Edges count as hits on all sides: the exact corners hit, while half a pixel past the right edge
// misses. An index beyond the last point gives FALSE.
TEST_F(BarFixture, HitTestsTheBarWithItsEdges)
{
    CKTChartBarSeries* s = Add({2.0, 4.0});
    Layout();
    const CKTRect r = s->GetDataPointRect(1);
    DAVIChartHitInfo hit;
    EXPECT_TRUE(s->HitTest(r.CenterPoint(), &hit, 0x200));
    EXPECT_EQ(hit.m_nIndex2, 1);
    EXPECT_TRUE(CKTBarChartImpl::HitTestDataPoint(CKTPoint(r.left, r.top), s, 1));
    EXPECT_TRUE(CKTBarChartImpl::HitTestDataPoint(CKTPoint(r.right, r.bottom), s, 1));
    EXPECT_FALSE(CKTBarChartImpl::HitTestDataPoint(CKTPoint(r.right + 0.5, r.bottom), s, 1));
    EXPECT_FALSE(s->HitTest(CKTPoint(r.CenterPoint().x, r.top - 5.0), &hit, 0x200));
    EXPECT_FALSE(CKTBarChartImpl::HitTestDataPoint(r.CenterPoint(), s, 9));
}

// The value end is the top of a positive column and the bottom of a negative one. A freshly built
// renderer gives the right answer, so the place comes from the series' stored rectangles.
TEST_F(BarFixture, MarkerAndErrorBarPointsSitAtTheValueEnd)
{
    CKTChartBarSeries* s = Add({3.0, -2.0});
    Layout();
    const CKTRect up = s->GetDataPointRect(0), down = s->GetDataPointRect(1);
    EXPECT_EQ(CKTBarChartImpl().GetMarkerPoint(s, 0), CKTPoint(up.CenterPoint().x, up.top));
    EXPECT_EQ(CKTBarChartImpl().GetMarkerPoint(s, 1), CKTPoint(down.CenterPoint().x, down.bottom));
}

// The copy has no chart or axes, so copying must work on the series alone. The shape is the
// exception and stays at the rectangle.
TEST_F(BarFixture, CopyTakesOwnWidthAndOffsetButNotTheShape)
{
    CKTChartBarSeries* a = Add({1.0, 2.0});
    a->m_bCustomWidth = TRUE;
    a->m_nWidthPercent = 30;
    a->m_bCustomOffset = TRUE;
    a->m_nOffsetPercent = 20;
    a->SetBarShape(CKTChartBarSeries::kPyramid);
    CKTChartBarSeries copy;
    copy.CopyFrom(*a);
    EXPECT_TRUE(copy.m_bCustomWidth);
    EXPECT_EQ(copy.m_nWidthPercent, 30);
    EXPECT_TRUE(copy.m_bCustomOffset);
    EXPECT_EQ(copy.m_nOffsetPercent, 20);
    EXPECT_EQ(copy.GetBarShape(FALSE), CKTChartBarSeries::kRectangle);
    EXPECT_EQ(copy.GetDataPointCount(), 2);
}

// The points must survive the change of type. The later checks go through the returned series, and
// its rectangle after Layout shows that the chart places it.
TEST_F(BarFixture, LineSeriesChangesIntoBars)
{
    chart.m_Category = 1;
    CKTChartSeries* line = chart.CreateSeries(1, 1);
    chart.AddSeries(line);
    line->AddDataPoint(2.0);
    line->AddDataPoint(5.0);
    CKTChartSeries* bars = line->ChangeChartType(8, 1);
    ASSERT_NE(dynamic_cast<CKTChartBarSeries*>(bars), nullptr);
    EXPECT_EQ(bars->GetDataPointCount(), 2);
    Layout();
    EXPECT_FALSE(bars->GetDataPointRect(1).IsNull());
}

// Upright columns use gradient 17, while the horizontal types 9 and 28 use 18 in each grouping
// tested. The gradient must survive copying and a change of type.
TEST_F(BarFixture, BarsFillWithTheGradientOfTheirType)
{
    struct Row {
        const char* name;
        int type, grouping, gradient;
    } rows[] = {{"columns", 8, 1, 17}, {"bars", 28, 1, 18}, {"range bars", 9, 4, 18}, {"stacked bars", 9, 2, 18}};
    // Returns the first recorded fill. If nothing was filled it gives an empty string, in which
    // the search fails, so the expectation reports it instead of indexing with -1.
    const auto fill = [this](CKTChartSeries* s) {
        const std::vector<std::string> log = Draw(s);
        const int at = FindRecorded(log, "FillRectangle");
        return at < 0 ? std::string() : log[at];
    };
    // The closing bracket and leading blank make the match exact, so gradient 1 would not be found
    // inside gradient 17.
    const auto kind = [](int gradient) { return " gradient" + std::to_string(gradient) + "("; };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        chart.RemoveSeries(-1, TRUE);
        chart.m_Type = r.grouping;
        CKTChartBarSeries* s = Add({}, r.grouping, r.type);
        // The points carry both a value and a size so that the same data works for range bars too:
        // the first runs from 2 to 2 + 3 = 5.
        s->AddDataPoint(new CKTChartDataPoint(CString(), 1.0, 2.0, 3.0));
        s->AddDataPoint(new CKTChartDataPoint(CString(), 2.0, 3.0, 2.0));
        EXPECT_NE(fill(s).find(kind(r.gradient)), std::string::npos) << fill(s);
        // A copy made for the type keeps it.
        auto* copy = static_cast<CKTChartBarSeries*>(chart.CreateSeries(r.type, r.grouping));
        copy->CopyFrom(*s);
        chart.AddSeries(copy);
        EXPECT_NE(fill(copy).find(kind(r.gradient)), std::string::npos) << fill(copy);
    }
    // A column series turned into horizontal bars takes the bars' gradient.
    chart.RemoveSeries(-1, TRUE);
    chart.m_Type = 1;
    CKTChartSeries* s = Add({2.0, 3.0})->ChangeChartType(28, 1);
    // The chart's category is set by hand to agree with the new series type before drawing.
    chart.m_Category = 28;
    EXPECT_NE(fill(s).find(kind(18)), std::string::npos) << fill(s);
    // Flat-colour charts fill without gradients.
    chart.m_bDisableGradientFill = TRUE;
    EXPECT_NE(fill(s).find(" solid("), std::string::npos) << fill(s);
}

// A new column series starts with legend content 2, and its legend label is then the category text
// of the indexed point.
TEST_F(BarFixture, LegendTextsNameTheCategory)
{
    chart.m_Category = 8;
    auto* s = static_cast<CKTChartBarSeries*>(chart.CreateSeries(8, 1));
    chart.AddSeries(s);
    s->AddDataPoint(CString("North"), 4.0);
    s->AddDataPoint(CString("South"), 6.0);
    EXPECT_EQ(s->m_format.m_dwLegendContent, 2);
    CString text;
    s->GetLegendLabel(1, text);
    EXPECT_STREQ(text, "South");
}

// A range bar animates its size and an ordinary bar its value. Animating the value of a range bar
// would move its start instead of letting it grow.
TEST_F(BarFixture, RangeBarsGrowTheirLength)
{
    struct Row {
        int grouping, component;
    } rows[] = {{4, CHART_VALUE_SIZE}, {1, CHART_VALUE_Y}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.grouping);
        chart.RemoveSeries(-1, TRUE);
        chart.m_Type = r.grouping;
        CKTChartBarSeries* s = Add({}, r.grouping);
        s->AddDataPoint(new CKTChartDataPoint(CString(), 1.0, 2.0, 4.0));
        Layout();
        const CKTRect full = s->GetDataPointRect(0);
        s->StartValueAnimation(1.0, 2, 0);
        EXPECT_EQ(s->GetAnimatedComponent(), r.component);
        s->AnimateValues(0.5, FALSE);
        Layout();
        const CKTRect half = s->GetDataPointRect(0);
        // The start stays; the end comes halfway.
        EXPECT_NEAR(half.bottom, full.bottom, 1e-9);
        // The range bar runs from 2 to 6 and at half time from 2 to 4. The limit of 0.6 leaves
        // some slack above the exact half.
        EXPECT_LT(half.Height(), full.Height() * 0.6);
        s->AnimateValues(0.0, TRUE);
    }
}

// Adding a horizontal series stands the category axis up and lays the value axis flat. Binding a
// column series to the same axes turns both back, so the last series bound decides.
TEST_F(BarFixture, BarSeriesTurnsItsAxes)
{
    Add({1.0}, 1, 9);
    EXPECT_TRUE(XAxis()->IsVertical());
    EXPECT_FALSE(chart.GetChartAxis(0)->IsVertical());
    CKTChartBarSeries* s = Add({1.0}, 1, 8);
    s->SetAxis(XAxis(), 0);
    s->SetAxis(chart.GetChartAxis(0), 1);
    EXPECT_FALSE(XAxis()->IsVertical());
    EXPECT_TRUE(chart.GetChartAxis(0)->IsVertical());
    EXPECT_EQ(s->GetDefaultShadowAngle(), 350.0);
    // Position 4 puts the label beyond the value end, as the data label test at the end shows.
    EXPECT_EQ(s->m_format.m_dataLabelFormat.m_options.m_labelPosition, 4);
}

// ---- Histogram ----

namespace {

// Reuses the bar fixture's chart and layout, but needs its own builder because type 10 creates a
// different series class.
struct HistogramFixture : BarFixture {
    CKTChartHistogramSeries* AddHistogram(const std::vector<double>& values)
    {
        chart.m_Category = 10;
        auto* s = static_cast<CKTChartHistogramSeries*>(chart.CreateSeries(10, 1));
        chart.AddSeries(s);
        for (double v : values) s->AddDataPoint(v);
        return s;
    }
};

}  // namespace

// A needle's rectangle has no width and is not normalized: top holds the base line and bottom the
// value end, so for positive values bottom is the smaller number.
TEST_F(HistogramFixture, NeedlesRunFromTheBaseToEachValue)
{
    CKTChartHistogramSeries* s = AddHistogram({2.0, 5.0, 3.0});
    const std::vector<std::string> log = Draw(s);
    ASSERT_EQ(CountRecorded(log, "DrawLine"), 3);
    const CKTPoint top = s->GetScreenPoint(1);
    const CKTRect r = s->GetDataPointRect(1);
    EXPECT_DOUBLE_EQ(r.left, top.x);
    EXPECT_DOUBLE_EQ(r.right, top.x);
    EXPECT_DOUBLE_EQ(r.bottom, top.y);
    EXPECT_DOUBLE_EQ(r.top, Base());
}

TEST_F(HistogramFixture, ColumnsTakeTheirShareOfTheCategory)
{
    CKTChartHistogramSeries* s = AddHistogram({2.0, 5.0});
    // A column width makes the renderer fill rectangles instead of drawing lines. At 40 percent
    // each column is 0.4 of the category wide.
    s->m_nColumnWidthPercent = 40;
    const std::vector<std::string> log = Draw(s);
    EXPECT_EQ(CountRecorded(log, "FillRectangle"), 2);
    EXPECT_NEAR(s->GetDataPointRect(0).Width(), 0.4 * CKTBarChartImpl::GetCategoryWidth(XAxis()), kTolerance);
}

TEST_F(HistogramFixture, BaseValueStaysInTheRange)
{
    CKTChartHistogramSeries* s = AddHistogram({12.0, 15.0});
    s->m_baseValue = CKTChartValue(10.0);
    // The base value is a plain field, so the range must be recalculated after setting it. The
    // data span 12 to 15, and the base of 10 pulls the minimum down.
    s->RecalcMinMaxValues();
    EXPECT_DOUBLE_EQ(s->GetMinValue(0).value, 10.0);
    EXPECT_DOUBLE_EQ(s->GetMaxValue(0).value, 15.0);
    Layout();
    const double base = chart.GetChartAxis(0)->ValueToPoint(10.0);
    EXPECT_DOUBLE_EQ(s->GetDataPointRect(0).top, base);
}

// Hit tests and labels could still find a stale rectangle, so placement itself must reset the
// rectangle of a point that has become empty.
TEST_F(HistogramFixture, AnEmptiedPointLosesItsOldRectangle)
{
    CKTChartHistogramSeries* s = AddHistogram({2.0, 5.0});
    s->SetIgnoreEmptyValues(2, FALSE);
    Layout();
    ASSERT_FALSE(s->GetDataPointRect(1).IsNull());
    s->SetValue(1, CKTChartValue(), 0);
    // The renderer's own placement, without the chart's clearing first.
    s->GetChartImpl()->OnCalcScreenPositions(&gm, CKTRect(0.0, 400.0, 0.0, 300.0), s);
    EXPECT_TRUE(s->GetDataPointRect(1).IsNull());
    Layout();
    EXPECT_EQ(CountRecorded(Draw(s), "DrawLine"), 1);
}

// The outline of 30 is wider than the key is high (9), so it is reduced to 7. The line runs across
// the full key at half its height, 4.5.
TEST_F(HistogramFixture, LegendKeyIsALineThinnedToTheKey)
{
    CKTChartHistogramSeries* s = AddHistogram({1.0});
    s->m_format.m_seriesArea.m_outlineFormat.m_dblWidth = 30.0;
    RecordingGraphicsManager out;
    BeginRecording(out);
    s->GetChartImpl()->OnDrawLegendKey(&out, CKTRect(0.0, 28.0, 0.0, 9.0), s, -1);
    const std::vector<std::string> log = out.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("DrawLine (0,4.5)-(28,4.5)"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("w=7"), std::string::npos) << log[0];
}

// Each position is tried on positive and negative columns, since the value end and the base swap
// sides below the base line.
TEST_F(BarFixture, DataLabelsStandAtTheirPositions)
{
    const struct {
        int position;
        const char* name;
    } cases[] = {{4, "beyond the value end"}, {2, "inside at the value end"}, {3, "inside at the base"},
                 {1, "centred"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chart.RemoveSeries(-1, TRUE);
        CKTChartBarSeries* s = Add({60.0, -40.0, 80.0});
        s->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel = TRUE;
        s->m_format.m_dataLabelFormat.m_options.m_labelPosition = c.position;
        Layout();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            CKTRect bar = s->GetDataPointRect(i);
            // The checks below need top to be the smaller y whatever the sign of the value.
            bar.Normalize();
            const CKTRect label = s->GetDataPoint(i)->m_rectDataLabel;
            ASSERT_GT(label.Height(), 0.0);
            const bool negative = i == 1;
            const double d = s->GetDataLabelDistance(i);
            // Inside the bar the distance counts as a percentage of half the bar's height, while
            // outside it is in pixels. A distance of 10 in a bar 80 high gives 10 * 80 * 0.5 / 100
            // = 4 pixels.
            const double inner = d * bar.Height() * 0.5 / 100.0;
            // Centred across the column.
            EXPECT_NEAR((label.left + label.right) / 2.0, (bar.left + bar.right) / 2.0, 1e-9);
            switch (c.position) {
            case 4:
                // A negative column ends at its bottom, so the label hangs below it instead of
                // standing above.
                if (negative) EXPECT_NEAR(label.top, bar.bottom + d, 1e-9);
                else EXPECT_NEAR(label.bottom, bar.top - d, 1e-9);
                break;
            case 2:
                if (negative) EXPECT_NEAR(label.bottom, bar.bottom - inner, 1e-9);
                else EXPECT_NEAR(label.top, bar.top + inner, 1e-9);
                break;
            case 3:
                // For a negative column the base is the upper edge, so the label is set down from
                // there.
                if (negative) EXPECT_NEAR(label.top, bar.top + inner, 1e-9);
                else EXPECT_NEAR(label.bottom, bar.bottom - inner, 1e-9);
                break;
            default:
                EXPECT_NEAR((label.top + label.bottom) / 2.0, (bar.top + bar.bottom) / 2.0, 1e-9);
                break;
            }
        }
    }
}
