// The polar and ternary series and the polar renderer: positions around
// the centre, sectors (clamped widths, full discs, radial lines), figures,
// the circle clip, hits, and the ternary shares, texts and legend.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartPolarSeries.h"
#include "toolkit/charts/KTChartTernarySeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTPolarChartImpl.h"

namespace kt_polar_chart_impl_test {

namespace {

// Builds polar and ternary series inside a real chart and checks where their points land, which
// drawing calls they issue, what a probe hits and which texts they produce. A test creates a
// series through the fixture, fills it, runs Layout and then reads screen points or the strings
// recorded by Draw, so points and axis settings have to be in place before Layout. Shares, label
// texts and tooltips are read straight from the series without a layout. The ternary fixture
// extends the polar one and works on the same kind of chart and recorder. NaN marks a coordinate
// that a table row or a helper call leaves out.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// One row of the position table. A NaN angle means the points get no angle at all, so categories
// tells how many to add and index which one to check. The point, from and to pairs are offsets
// from the centre in units of the radius, with y growing downwards.
struct PolarCase {
    const char* name;
    double angle;
    int index, categories;
    double width;
    int start;
    BOOL reversed;
    double point[2], from[2], to[2];
};

struct TernaryCase {
    const char* name;
    const char* category;
    double parts[3];
    double percents[3];
    const char* label;
};

#include "generated/polar_ternary_table.inc"

constexpr double kTolerance = 1e-6;

struct PolarFixture : ::testing::Test {
    PolarFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // The cast is unchecked, so it relies on the chart creating a CKTChartPolarSeries for type 16.
    // The chart's category is set to the same number before the series is made.
    CKTChartPolarSeries* Add()
    {
        chart.m_Category = 16;
        auto* s = static_cast<CKTChartPolarSeries*>(chart.CreateSeries(16, 1));
        chart.AddSeries(s);
        return s;
    }
    // A NaN angle or width is not stored, which leaves that coordinate absent. Infinity passes the
    // isnan checks and is stored, and the value itself is never filtered, so tests can feed bad
    // numbers through both.
    static void AddPoint(CKTChartSeries* s, double value, double angle, double width = kNoValue)
    {
        auto* p = new CKTChartDataPoint(value, CHART_VALUE_Y);
        if (!std::isnan(angle)) p->SetValue(CKTChartValue(angle), CHART_VALUE_X);
        if (!std::isnan(width)) p->SetValue(CKTChartValue(width), CHART_VALUE_SIZE);
        s->AddDataPoint(p);
    }
    CKTChartAxisPolarX* Angles() { return static_cast<CKTChartAxisPolarX*>(chart.GetChartAxis(7)); }
    void Layout() { LayoutChartSeries(chart, gm); }
    std::vector<std::string> Draw(CKTChartSeries* s) { return RecordSeriesDrawing(s); }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

// Scales the unit offset by the radius before comparing. With centre (200, 150), r = 100 and unit
// {0, -1}, the expected point is (200, 50).
void ExpectNear(const CKTPoint& p, const CKTPoint& centre, double r, const double unit[2], const char* what)
{
    EXPECT_NEAR(p.x, centre.x + unit[0] * r, kTolerance) << what;
    EXPECT_NEAR(p.y, centre.y + unit[1] * r, kTolerance) << what;
}

}  // namespace

TEST_F(PolarFixture, PositionsFollowTheTable)
{
    for (const PolarCase& c : kPolarCases) {
        SCOPED_TRACE(c.name);
        // The chart is shared by all rows, so the previous row's series has to go before the next
        // one is added.
        chart.RemoveSeries(-1, TRUE);
        CKTChartPolarSeries* s = Add();
        s->m_nSectorMode = 1;
        if (std::isnan(c.angle)) {
            // Without angles the points differ only by their index, which is then what decides
            // their place on the circle.
            for (int i = 0; i < c.categories; ++i) AddPoint(s, 2.0, kNoValue);
        } else {
            AddPoint(s, 2.0, c.angle, c.width);
        }
        // Both axis settings are written for every row because the axis outlives the series, and
        // before Layout because the screen points depend on them.
        Angles()->m_nStartAnglePosition = c.start;
        Angles()->m_bReverseOrder = c.reversed;
        Layout();
        CKTPoint centre;
        ASSERT_NE(s->GetPolarAxis(centre), nullptr);
        const double r = s->RadiusOf(2.0);
        // With a radius near zero the expected points would all collapse onto the centre and the
        // comparisons below would prove nothing.
        ASSERT_GT(r, 10.0);
        // A sector keeps four entries: the data point, the two arc radii stored as a point, the
        // arc's start and the arc's end.
        ASSERT_EQ(s->GetScreenPointCount(c.index), 4);
        ExpectNear(s->GetScreenPoint(c.index, 0), centre, r, c.point, "point");
        ExpectNear(s->GetScreenPoint(c.index, 2), centre, r, c.from, "arc start");
        ExpectNear(s->GetScreenPoint(c.index, 3), centre, r, c.to, "arc end");
        EXPECT_EQ(s->GetScreenPoint(c.index, 1), CKTPoint(r, r, 0.0));
    }
}

TEST_F(PolarFixture, RadiusZeroSitsOnTheCentre)
{
    CKTChartPolarSeries* s = Add();
    AddPoint(s, 0.0, 45.0);
    AddPoint(s, 3.0, 45.0);
    Layout();
    CKTPoint centre;
    s->GetPolarAxis(centre);
    EXPECT_NEAR(s->GetScreenPoint(0, 0).x, centre.x, kTolerance);
    EXPECT_NEAR(s->GetScreenPoint(0, 0).y, centre.y, kTolerance);
    // Starts as TRUE so that the check below shows the call itself cleared it.
    BOOL failed = TRUE;
    // The same value and angle as point 1, so the conversion must agree with what the layout
    // stored.
    const CKTPoint p = s->ValuesToScreenPoint({CKTChartValue(3.0), CKTChartValue(45.0)}, 1, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(p, s->GetScreenPoint(1, 0));
}

TEST_F(PolarFixture, SectorModesDrawWedgesLinesAndDiscs)
{
    CKTChartPolarSeries* s = Add();
    s->m_nSectorMode = 1;
    // The four widths cover the cases: 60 gives a wedge geometry, 0 a radial line, and 360 and 720
    // both a full disc, hence one geometry, one line and two ellipses in the log.
    AddPoint(s, 3.0, 0.0, 60.0);
    AddPoint(s, 3.0, 90.0, 0.0);
    AddPoint(s, 3.0, 180.0, 360.0);
    AddPoint(s, 3.0, 270.0, 720.0);
    Layout();
    const std::vector<std::string> log = Draw(s);
    EXPECT_EQ(CountRecorded(log, "FillGeometry CKTComplexGeometry"), 1);
    EXPECT_EQ(CountRecorded(log, "DrawLine"), 1);
    EXPECT_EQ(CountRecorded(log, "FillEllipse"), 2);

    CKTPoint centre;
    s->GetPolarAxis(centre);
    const double r = s->RadiusOf(3.0);
    DAVIChartHitInfo hit;
    // Anywhere in the full discs (the last one drawn wins).
    EXPECT_TRUE(s->HitTest(CKTPoint(centre.x - r * 0.5, centre.y + r * 0.5), &hit, 0x200));
    EXPECT_EQ(hit.m_nIndex2, 3);
    // The two discs cover the whole circle and would win every hit, so they are removed before the
    // wedge and the line are probed. The layout must be repeated after the change.
    s->RemoveDataPoints(2, 2);
    Layout();
    // Inside the 60 degree wedge around 12 o'clock.
    EXPECT_TRUE(s->HitTest(CKTPoint(centre.x + r * 0.2, centre.y - r * 0.6), &hit, 0x200));
    // The probe lies about 18 degrees off 12 o'clock (0.2 across, 0.6 up) and 0.63 of the radius
    // out, inside the wedge's 30 degrees to either side.
    EXPECT_EQ(hit.m_nIndex2, 0);
    // The radial line at 3 o'clock.
    EXPECT_TRUE(s->HitTest(CKTPoint(centre.x + r * 0.5, centre.y + 1.0), &hit, 0x200));
    // The probe is one pixel below the line, so a sector without width is still hit with some
    // tolerance.
    EXPECT_EQ(hit.m_nIndex2, 1);
    // Outside the wedge, beside the line.
    EXPECT_FALSE(s->HitTest(CKTPoint(centre.x - r * 0.5, centre.y + r * 0.5), &hit, 0x200));
    // No series-area hits in sector mode.
    EXPECT_FALSE(s->HitTest(CKTPoint(centre.x, centre.y), &hit, 0x20000));
}

TEST_F(PolarFixture, PointStepMakesFigures)
{
    CKTChartPolarSeries* s = Add();
    // Steps of zero or less are refused and leave the current step of 1 in force.
    EXPECT_FALSE(s->SetPointStep(0));
    EXPECT_FALSE(s->SetPointStep(-3));
    EXPECT_EQ(s->GetPointStep(), 1);
    ASSERT_TRUE(s->SetPointStep(4));
    // Twelve points at 30 degree spacing, with values cycling through 1, 2 and 3, split into 12 /
    // 4 = 3 figures.
    for (int i = 0; i < 12; ++i) AddPoint(s, 1.0 + i % 3, i * 30.0);
    Layout();
    const std::vector<std::string> log = Draw(s);
    // Three closed figures, each the centre and four points.
    EXPECT_EQ(CountRecorded(log, "DrawGeometry CKTPolygonGeometry"), 3);
    EXPECT_EQ(CountRecorded(log, "FillGeometry"), 0);
    s->SetFilledFigure(TRUE);
    EXPECT_EQ(CountRecorded(Draw(s), "FillGeometry CKTPolygonGeometry"), 3);
}

TEST_F(PolarFixture, CircleClipIsIntersectedAndGivenBack)
{
    CKTChartPolarSeries* s = Add();
    for (int i = 0; i < 4; ++i) AddPoint(s, 2.0, i * 90.0);
    Layout();
    s->m_bClipToCircle = TRUE;
    auto* impl = static_cast<CKTPolarChartImpl*>(s->GetChartImpl());
    // The arguments run left, right, top, bottom. This stands for the outer clip that the circle
    // is intersected with and that must be in force again afterwards.
    impl->m_rectClip = CKTRect(100.0, 300.0, 50.0, 250.0);
    const std::vector<std::string> log = Draw(s);
    const int clip = FindRecorded(log, "SetClipArea");
    ASSERT_NE(clip, -1);
    EXPECT_NE(log[clip].find("mode=1"), std::string::npos) << log[clip];
    const int release = FindRecorded(log, "ReleaseClipArea");
    ASSERT_GT(release, clip);
    // Guards the index used next: the entry right after the release must exist, and it must set a
    // clip again.
    ASSERT_LT(release + 1, static_cast<int>(log.size()));
    EXPECT_EQ(log[release + 1].rfind("SetClipArea", 0), 0u) << log[release + 1];
    EXPECT_GT(CountRecorded(log, "DrawLine"), 0);
    s->m_bClipToCircle = FALSE;
    // The outer rectangle is still set here, so this shows that the circle flag alone triggers the
    // clip calls.
    EXPECT_EQ(FindRecorded(Draw(s), "SetClipArea"), -1);
    impl->m_rectClip = CKTRect();
}

TEST_F(PolarFixture, WithoutPolarAxesNoSectorsOrFigures)
{
    // This series is never added to a chart, so it has no polar axes to take a centre or radius
    // from and its sector gets no screen points.
    CKTChartPolarSeries lone;
    lone.m_nSectorMode = 1;
    lone.AddDataPoint(2.0);
    lone.RecalcScreenPositions(CKTRect(0.0, 100.0, 0.0, 100.0));
    EXPECT_EQ(lone.GetScreenPointCount(0), 0);
    CKTChartPolarSeries* s = Add();
    s->m_nSectorMode = 1;
    AddPoint(s, NAN, 10.0, 30.0);
    // The infinite angle gets past AddPoint's NaN check and reaches the layout, which must give
    // the point no screen points.
    AddPoint(s, 2.0, INFINITY, 30.0);
    Layout();
    EXPECT_EQ(s->GetScreenPointCount(1), 0);
    for (const std::string& line : Draw(s)) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}

// ---- Ternary ----

namespace {

struct TernaryFixture : PolarFixture {
    CKTChartTernarySeries* AddTernary()
    {
        chart.m_Category = 20;
        auto* s = static_cast<CKTChartTernarySeries*>(chart.CreateSeries(20, 1));
        chart.AddSeries(s);
        return s;
    }
    // The first part is the ordinary Y value, while the other two go into value slots of their
    // own. Parts 1, 1 and 2 give shares of 25, 25 and 50 percent.
    static void AddParts(CKTChartSeries* s, const char* category, double a, double b, double c)
    {
        auto* p = new CKTChartDataPoint(a, CHART_VALUE_Y);
        p->SetValue(CKTChartValue(b), CKTChartTernarySeries::kPartB);
        p->SetValue(CKTChartValue(c), CKTChartTernarySeries::kPartC);
        p->SetLabel(category);
        s->AddDataPoint(p);
    }
};

}  // namespace

TEST_F(TernaryFixture, SharesAndLabelsFollowTheTable)
{
    CKTChartTernarySeries* s = AddTernary();
    // All rows become points of one series, so a row's place in the table is also its point index.
    for (const TernaryCase& c : kTernaryCases) AddParts(s, c.category, c.parts[0], c.parts[1], c.parts[2]);
    for (int i = 0; i < static_cast<int>(std::size(kTernaryCases)); ++i) {
        const TernaryCase& c = kTernaryCases[i];
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(s->GetComponentPercent(i, CHART_VALUE_Y), c.percents[0], kTolerance);
        EXPECT_NEAR(s->GetComponentPercent(i, CKTChartTernarySeries::kPartB), c.percents[1], kTolerance);
        EXPECT_NEAR(s->GetComponentPercent(i, CKTChartTernarySeries::kPartC), c.percents[2], kTolerance);
        CString text;
        s->GetDataLabelText(i, 0, text);
        EXPECT_STREQ(static_cast<LPCSTR>(text), c.label);
        // The legend asks through the base with the kind's default content.
        const CKTChartSeries* base = s;
        base->GetLegendLabel(i, text);
        EXPECT_STREQ(static_cast<LPCSTR>(text), c.label);
    }
    // The extremes run over all points of the series, so they depend on the table holding points
    // whose third share is 100 and 0 percent.
    EXPECT_NEAR(s->GetMaxPercent(CKTChartTernarySeries::kPartC).value, 100.0, kTolerance);
    EXPECT_NEAR(s->GetMinPercent(CKTChartTernarySeries::kPartC).value, 0.0, kTolerance);
    EXPECT_TRUE(s->GetMinPercent(1).isEmpty);
}

TEST_F(TernaryFixture, PointsWithoutPartsLeaveTheLegendWhileEmpty)
{
    CKTChartTernarySeries* s = AddTernary();
    AddParts(s, "A", 1.0, 1.0, 2.0);
    auto* empty = new CKTChartDataPoint;
    // An X value alone is not a part, so the point counts as empty.
    empty->SetValue(CKTChartValue(7.0), CHART_VALUE_X);
    s->AddDataPoint(empty);
    Layout();
    EXPECT_EQ(s->GetScreenPointCount(0), 1);
    EXPECT_EQ(s->GetScreenPointCount(1), 0);
    EXPECT_FALSE(s->IsDataPointShownInLegend(1));
    // The program's own flag is left alone: filled in, the point is listed.
    EXPECT_TRUE(s->GetDataPointAt(1)->m_bVisible);
    // One part is enough to make the point count. The legend reacts at once, while the screen
    // point appears only after the next Layout.
    s->SetValue(1, CKTChartValue(3.0), CHART_VALUE_Y);
    EXPECT_TRUE(s->IsDataPointShownInLegend(1));
    Layout();
    EXPECT_EQ(s->GetScreenPointCount(1), 1);
}

TEST_F(TernaryFixture, TooltipShowsSharesOrValues)
{
    CKTChartTernarySeries* s = AddTernary();
    // The tooltip takes its line prefixes from the names of axes 8 to 10, one for each part in
    // order.
    for (int id = 8; id <= 10; ++id) chart.GetChartAxis(id)->m_strAxisName.Format("P%d", id);
    AddParts(s, "Q", 1.0, 1.0, 2.0);
    CString title, text;
    ASSERT_TRUE(s->GetTooltip(0, title, text));
    EXPECT_STREQ(static_cast<LPCSTR>(title), "Ternary");
    EXPECT_STREQ(static_cast<LPCSTR>(text), "P8: 25.00%\nP9: 25.00%\nP10: 50.00%");
    // With percentages off the same lines show the raw parts instead of their shares of the sum 4.
    s->m_bShowPercentages = FALSE;
    ASSERT_TRUE(s->GetTooltip(0, title, text));
    EXPECT_STREQ(static_cast<LPCSTR>(text), "P8: 1\nP9: 1\nP10: 2");
}

}  // namespace kt_polar_chart_impl_test
