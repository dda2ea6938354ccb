// The series layout pass, smart data labels, bar clusters and the series
// animation guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTChartRectList.h"
#include "toolkit/charts/KTChartSeriesAnimationScope.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Every series added through Add writes its calls into the one shared log, so the tests read from
// it which series and labels were laid out, and in what order. CKTRect takes left, right, top,
// bottom, which makes the chart 400 wide and 300 high; CRect in the tests below takes left, top,
// right, bottom.
struct SeriesLayoutFixture : ::testing::Test {
    SeriesLayoutFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    CKTChartSeries* Add(const char* name, const std::vector<double>& values, BOOL labels = TRUE)
    {
        CKTChartSeries* s = AddTestSeries(chart, name, values, &log);
        s->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel = labels;
        return s;
    }
    int Count(const std::string& prefix) const
    {
        // rfind with start 0 can match only at the front, so this counts entries that begin with
        // the prefix: "label" counts the labels of all points, "label 1" would also count "label
        // 10".
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    std::vector<std::string> log;
};

}  // namespace

TEST(KTChartLabelRect, AtAngleAndDistance)
{
    // With side FALSE the distance runs from the point to the nearest label edge: at angle 0 the
    // bottom edge is at 100 - 15 = 85 and the top at 75. With side TRUE the label stays level with
    // the point and its centre is 15 away, so half the width of 20 leaves a gap of 5.
    struct Row {
        double angle;
        BOOL side;
        CRect expected;
    } rows[] = {
        {0.0, FALSE, CRect(90, 75, 110, 85)},   {90.0, FALSE, CRect(115, 95, 135, 105)},
        {180.0, FALSE, CRect(90, 115, 110, 125)}, {0.0, TRUE, CRect(75, 95, 95, 105)},
        {0.5, TRUE, CRect(75, 95, 95, 105)},    {90.0, TRUE, CRect(105, 95, 125, 105)},
    };
    for (const Row& row : rows) {
        CRect r;
        CKTChartVisualObject::CalcLabelRectAt(r, CKTPoint(100.0, 100.0), CKTSize(20.0, 10.0), row.angle, 15.0, row.side);
        EXPECT_EQ(r, row.expected) << row.angle << " side " << row.side;
    }
    // 1e300 does not fit the integer coordinates of a CRect, and the result must then be an empty
    // rectangle.
    CRect far;
    CKTChartVisualObject::CalcLabelRectAt(far, CKTPoint(1e300, 0.0), CKTSize(20.0, 10.0), 0.0, 15.0, FALSE);
    EXPECT_TRUE(far.IsRectEmpty());
}

TEST(KTChartRectList, IntersectionsTruncateToIntegers)
{
    const std::vector<CRect> list = {CRect(0, 0, 10, 10), CRect(20, 20, 30, 30)};
    // The left edge 9.9 becomes 9, one unit inside the first rectangle, which ends at 10. Rounding
    // to 10 would make them merely touch, and the test would fail.
    EXPECT_TRUE(RectListIntersects(list, CKTRect(9.9, 15.0, 5.0, 6.0)));
    EXPECT_FALSE(RectListIntersects(list, CKTRect(10.9, 19.9, 5.0, 6.0)));  // 10..19 touches neither
    std::vector<CRect> out;
    RectListCollectIntersecting(list, out, CRect(5, 5, 25, 25));
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(SeriesLayoutFixture, LaysOutVisibleSeriesOnlyWithAPlot)
{
    Add("A", {1.0, 2.0});
    Add("B", {3.0, 4.0})->m_bVisible = FALSE;
    // Label placement would add its own entries to the log, which is compared as a whole below.
    chart.m_bSmartLabels = FALSE;
    chart.RecalcLayout(&gm);
    EXPECT_FALSE(chart.RecalcSeriesLayout(&gm, TRUE));
    EXPECT_EQ(log, std::vector<std::string>({"layout A"}));
    log.clear();
    // With FALSE as second argument no series is laid out again, so the cleared log stays empty.
    chart.RecalcSeriesLayout(&gm, FALSE);
    EXPECT_TRUE(log.empty());
    chart.m_rectPlotArea = CKTRect(50.0, 40.0, 0.0, 100.0);  // inverted: no plot
    chart.RecalcSeriesLayout(&gm, TRUE);
    EXPECT_TRUE(log.empty());
}

TEST_F(SeriesLayoutFixture, LabelsKeepClearOfMarkersAndEachOther)
{
    CKTChartSeries* s = Add("A", {5.0, 5.0, 5.0});
    chart.RecalcLayout(&gm);
    chart.RecalcSeriesLayout(&gm, TRUE);
    std::vector<CRect> placed;
    for (int i = 0; i < 3; ++i) {
        // Equal values put the three points at one height, which makes neighbouring labels compete
        // for room.
        const CKTChartDataPoint* p = s->GetDataPoint(i);
        ASSERT_TRUE(p->m_bSmartLabelPlaced) << i;
        EXPECT_EQ(Count("label " + std::to_string(i)), 1);
        // Angles from 45 in steps of 18; distances from 15 up to 45.
        EXPECT_EQ((p->m_nSmartLabelAngle - 45) % 18, 0);
        EXPECT_GE(p->m_dblSmartLabelDistance, 15.0);
        EXPECT_LE(p->m_dblSmartLabelDistance, 45.0);
        // The rectangle is rebuilt from the stored angle and distance, so this also checks that
        // those two fields describe the place really taken.
        CRect r;
        CKTChartVisualObject::CalcLabelRectAt(r, s->GetPointScreenPosition(i), CKTSize(20.0, 10.0),
                                              p->m_nSmartLabelAngle, p->m_dblSmartLabelDistance, FALSE);
        EXPECT_FALSE(RectListIntersects(placed, r)) << i;
        // A placed label blocks 4 more units on every side for the labels after it. It joins the
        // list after its own check, since it would otherwise intersect itself.
        r.InflateRect(4, 4);
        placed.push_back(r);
    }
}

TEST_F(SeriesLayoutFixture, ALabelWithNoFreePlaceIsDropped)
{
    // Two points on one spot, no rotation and no distance search: the
    // second label has only the first one's place.
    CKTChartSeries* s = Add("A", {5.0});
    CKTChartSeries* t = Add("B", {5.0});
    chart.m_bSmartLabelsRotate = FALSE;
    chart.m_nSmartLabelsMaxDistancePercent = 50;  // clamped to 100: no search beyond the distance
    chart.RecalcLayout(&gm);
    chart.RecalcSeriesLayout(&gm, TRUE);
    const CKTChartDataPoint* a = s->GetDataPoint(0);
    const CKTChartDataPoint* b = t->GetDataPoint(0);
    EXPECT_TRUE(a->m_bSmartLabelPlaced);
    // Without rotation no angle is chosen and the field holds -1, while the distance stays at the
    // starting 15.
    EXPECT_EQ(a->m_nSmartLabelAngle, -1);
    EXPECT_DOUBLE_EQ(a->m_dblSmartLabelDistance, 15.0);
    EXPECT_FALSE(b->m_bSmartLabelPlaced);
    EXPECT_TRUE(b->m_rectDataLabel.IsNull());
    // A dropped label is recognised by three things together: the flag is off, the rectangle is
    // null and the distance is DBL_MAX.
    EXPECT_EQ(b->m_dblSmartLabelDistance, DBL_MAX);
}

TEST_F(SeriesLayoutFixture, PieOrCustomPointsMoveNoLabel)
{
    // One series of category 2 is enough to stop label placement for the whole chart: the ordinary
    // series beside it gets no label entry either.
    CKTChartSeries* pie = Add("Pie", {5.0});
    pie->m_nCategory = 2;
    Add("Line", {5.0});
    chart.RecalcLayout(&gm);
    chart.RecalcSeriesLayout(&gm, TRUE);
    EXPECT_EQ(Count("label"), 0);
}

TEST_F(SeriesLayoutFixture, WithoutSearchEveryLabelIsResetAndLaidOut)
{
    // Data labels are switched off here, yet both points are expected in the log, because this
    // path does not skip them.
    CKTChartSeries* s = Add("A", {5.0, 6.0}, FALSE);
    chart.m_bSmartLabelsRotate = FALSE;
    chart.m_bSmartLabelsIncreaseDistance = FALSE;
    // A leftover angle from an earlier pass, which must be back at -1 afterwards.
    s->GetDataPoint(0)->m_nSmartLabelAngle = 90;
    chart.RecalcLayout(&gm);
    chart.RecalcSeriesLayout(&gm, TRUE);
    EXPECT_EQ(Count("label"), 2);
    EXPECT_EQ(s->GetDataPoint(0)->m_nSmartLabelAngle, -1);
}

TEST_F(SeriesLayoutFixture, BarClusters)
{
    // Series of type 1 get an index one by one, counted per axis: 0 and 1 on axis 2, then 0 again
    // on axis 3. For types 2 and 3 the stack group decides, in order of appearance: group 7 gets 0
    // and group 4, met later on axis 2, gets 1 although its id is smaller.
    struct Row {
        int axis;
        int type;
        int group;
        int expected;
    } rows[] = {
        {2, 1, 0, 0}, {2, 1, 0, 1}, {3, 1, 0, 0}, {2, 2, 7, 0}, {3, 3, 7, 0}, {2, 2, 4, 1},
    };
    std::vector<CKTChartSeries*> series;
    for (const Row& row : rows) {
        CKTChartSeries* s = Add("S", {1.0});
        s->SetChartImpl(new TestChartImpl(nullptr, CKTBaseChartImpl::kBar));
        s->SetAxes(chart.GetChartAxis(row.axis), chart.GetChartAxis(0), nullptr);
        s->m_nType = row.type;
        s->m_nStackGroupId = row.group;
        series.push_back(s);
    }
    Add("Line", {1.0})->m_nClusterIndex = 9;  // not a bar renderer: untouched
    chart.AssignBarClusterIndexes();
    for (size_t i = 0; i < series.size(); ++i) EXPECT_EQ(series[i]->m_nClusterIndex, rows[i].expected) << i;
    EXPECT_EQ(chart.SeriesAt(6)->m_nClusterIndex, 9);
}

TEST(KTChartSeriesAnimationScope, FadeAndGrowth)
{
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    CKTChartSeries series;
    series.m_bAnimationRunning = TRUE;
    series.m_dblAnimationValue = 0.25;
    series.m_nAnimationStyle = 3;
    // The animation value replaces the opacity and is not multiplied with it, which would give 0.7
    // * 0.25 = 0.175. The block ends the scope, whose destructor puts 0.7 back.
    gm.SetOpacity(0.7);
    {
        CKTChartSeriesAnimationScope scope(&gm, &series, CKTRect(), CKTRect());
        EXPECT_DOUBLE_EQ(gm.GetOpacity(), 0.25);
    }
    EXPECT_DOUBLE_EQ(gm.GetOpacity(), 0.7);  // the opacity it found

    // At progress 0.25 a plot 100 wide shows 25 units, from the left for style 4 and from the
    // right for style 5, cut with the given clip. In the last row 75..100 and 0..50 share nothing:
    // the result is an empty rectangle, but the scope still clips.
    struct Row {
        int style;
        CKTRect clip;
        CKTRect expected;
    } rows[] = {
        {4, CKTRect(), CKTRect(0.0, 25.0, 0.0, 50.0)},
        {5, CKTRect(), CKTRect(75.0, 100.0, 0.0, 50.0)},
        {4, CKTRect(10.0, 90.0, 10.0, 40.0), CKTRect(10.0, 25.0, 10.0, 40.0)},
        {5, CKTRect(0.0, 50.0, 0.0, 50.0), CKTRect()},
    };
    for (const Row& row : rows) {
        series.m_nAnimationStyle = row.style;
        // Discards what earlier steps recorded, so that the lines counted below come from this
        // scope alone.
        gm.TakeLog();
        {
            CKTChartSeriesAnimationScope scope(&gm, &series, CKTRect(0.0, 100.0, 0.0, 50.0), row.clip);
            EXPECT_TRUE(scope.IsClipping());
            EXPECT_EQ(scope.GetClipRect(), row.expected);
        }
        std::vector<std::string> lines;
        for (const std::string& l : gm.TakeLog()) {
            if (l.find("Clip") != std::string::npos) lines.push_back(l);
        }
        // Exactly one set and one release, in that order, also for the empty clip; an unmatched
        // set would leave later drawing clipped.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("SetClipArea", 0), 0u);
        EXPECT_EQ(lines[1], "ReleaseClipArea");
    }
    series.m_bAnimationRunning = FALSE;
    gm.TakeLog();
    {
        // With no animation running the scope must not touch the graphics manager at all, neither
        // clip nor opacity.
        CKTChartSeriesAnimationScope scope(&gm, &series, CKTRect(0.0, 100.0, 0.0, 50.0), CKTRect());
        EXPECT_FALSE(scope.IsClipping());
    }
    EXPECT_TRUE(gm.TakeLog().empty());
}
