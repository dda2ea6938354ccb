// The line renderer: segments by empty-point mode, closed and filled
// figures, steps, splines, range bands, hit tests and legend keys, and the
// same picture from both storages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"

namespace {

using Segments = std::vector<std::pair<int, int>>;


// A chart with a fixed rectangle plus helpers that lay it out, record one series and turn the log
// into comparable texts. The tests hold plain pointers to their series and do not delete them,
// since each is handed to the chart.
struct LineFixture : ::testing::Test {
    // The arguments run left, right, top, bottom, so the chart is 400 wide and 300 high.
    LineFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // A NaN among the values is an empty point. It still takes an index, so the indexes in the
    // tests count it.
    CKTChartLineSeries* Add(const std::vector<double>& values, int mode = 0)
    {
        auto* s = new CKTChartLineSeries(&chart, 1, 1);
        chart.AddSeries(s);
        s->SetIgnoreEmptyValues(mode, FALSE);
        for (double v : values) s->AddDataPoint(v);
        return s;
    }
    // An unchecked cast: it holds because the fixture's tests pass line series and no other kind.
    CKTLineChartImpl* Impl(CKTChartSeries* s) { return static_cast<CKTLineChartImpl*>(s->GetChartImpl()); }
    // Lays the chart out and records the drawing of one series.
    std::vector<std::string> Draw(CKTChartSeries* s)
    {
        // The chart's layout comes first, as the series layout places the points inside it. Tests
        // read GetScreenPoint after Draw, so they see the positions the drawing used.
        chart.RecalcLayout(&gm);
        chart.RecalcSeriesLayout(&gm, TRUE);
        // A separate manager from the one used for layout, so measuring calls cannot get into the
        // returned log.
        RecordingGraphicsManager out;
        BeginRecording(out);
        Impl(s)->OnDrawDiagram(&out, CKTRect(), s, FALSE);
        return out.TakeLog();
    }
    // The lines drawn, as "from-to" texts.
    static std::vector<std::string> Lines(const std::vector<std::string>& log)
    {
        std::vector<std::string> lines;
        for (const std::string& l : log) {
            // The blank after DrawLine keeps DrawLines entries out. The nine characters of the
            // prefix are skipped and the text is cut at the next blank: "DrawLine (1,2)-(11,2)
            // solid" gives "(1,2)-(11,2)".
            if (l.rfind("DrawLine ", 0) == 0) lines.push_back(l.substr(9, l.find(' ', 9) - 9));
        }
        return lines;
    }
    // Call it after Draw, because it reads the current screen points. It formats them with the
    // recorder's own Describe, so both sides are rounded alike.
    static std::vector<std::string> Expected(const CKTChartSeries* s, const Segments& segments)
    {
        std::vector<std::string> lines;
        for (const auto& [a, b] : segments) {
            lines.push_back(RecordingGraphicsManager::Describe(s->GetScreenPoint(a)) + "-" +
                            RecordingGraphicsManager::Describe(s->GetScreenPoint(b)));
        }
        return lines;
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

TEST_F(LineFixture, EmptyPointModes)
{
    // Point 2 is empty, leaving the runs 0-1 and 3-4. Modes 0, 2 and 3 leave the gap open and mode
    // 1 bridges it with 1-3. When closed, mode 2 closes each run on itself (1-0 and 4-3), while
    // mode 1 has a single figure and closes it from 4 to 0.
    struct Row {
        int mode;
        BOOL closed;
        Segments segments;
    } rows[] = {
        {0, FALSE, {{0, 1}, {3, 4}}},
        {3, FALSE, {{0, 1}, {3, 4}}},
        {1, FALSE, {{0, 1}, {1, 3}, {3, 4}}},
        {2, FALSE, {{0, 1}, {3, 4}}},
        {2, TRUE, {{0, 1}, {1, 0}, {3, 4}, {4, 3}}},
        {1, TRUE, {{0, 1}, {1, 3}, {3, 4}, {4, 0}}},
    };
    for (const Row& r : rows) {
        // The chart is shared by the rows, so the previous series has to go before this one is
        // laid out.
        chart.RemoveSeries(-1, TRUE);
        CKTChartLineSeries* s = Add({1.0, 3.0, NAN, 2.0, 4.0}, r.mode);
        s->SetClosedFigure(r.closed);
        const std::vector<std::string> log = Draw(s);
        EXPECT_EQ(Lines(log), Expected(s, r.segments)) << "mode " << r.mode << " closed " << r.closed;
    }
}

TEST_F(LineFixture, ClosedFilledTriangle)
{
    CKTChartLineSeries* s = Add({1.0, 3.0, 2.0});
    // Filling implies closing: SetClosedFigure is not called, yet the line from 2 back to 0 is
    // expected.
    s->SetFilledFigure(TRUE);
    const std::vector<std::string> log = Draw(s);
    EXPECT_EQ(Lines(log), Expected(s, {{0, 1}, {1, 2}, {2, 0}}));
    EXPECT_EQ(CountRecorded(log, "FillGeometry"), 1);
    // The fill comes after the lines and has no outline of its own.
    size_t lastLine = 0, fill = 0;
    // Keeps the last index of each kind. If either were missing its index would stay 0, but the
    // line and fill checks above have already covered that.
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind("DrawLine ", 0) == 0) lastLine = i;
        if (log[i].rfind("FillGeometry", 0) == 0) fill = i;
    }
    EXPECT_GT(fill, lastLine);
}

TEST_F(LineFixture, LoneAndEmptyRunsAreNotClosed)
{
    // One series without a single valid point and one with a run of one. Closing the latter would
    // draw a line from the point to itself, and neither has an area to fill.
    for (const std::vector<double>& values : {std::vector<double>{NAN, NAN}, std::vector<double>{5.0}}) {
        chart.RemoveSeries(-1, TRUE);
        CKTChartLineSeries* s = Add(values, 2);
        s->SetFilledFigure(TRUE);
        const std::vector<std::string> log = Draw(s);
        EXPECT_TRUE(Lines(log).empty());
        EXPECT_EQ(CountRecorded(log, "FillGeometry"), 0);
    }
}

TEST(KTLineChartImpl, StepCorners)
{
    struct Row {
        int type;
        BOOL vertical;
        // The corner between (0,0) and (10,5). Type 4 goes along x first and turns at (10,0); type
        // 5 goes along y first and turns at (0,5). A vertical chart swaps the two.
        CKTPoint corner;
    } rows[] = {{4, FALSE, {10.0, 0.0}}, {5, FALSE, {0.0, 5.0}}, {4, TRUE, {0.0, 5.0}}, {5, TRUE, {10.0, 0.0}}};
    for (const Row& r : rows) {
        EXPECT_EQ(CKTLineChartImpl::GetStepCorner(CKTPoint(0.0, 0.0), CKTPoint(10.0, 5.0), r.vertical, r.type),
                  r.corner)
            << r.type << " " << r.vertical;
    }
}

TEST_F(LineFixture, StepsDrawTwoLinesPerSegment)
{
    CKTChartLineSeries* s = Add({1.0, 3.0, 2.0});
    s->SetCurveType(CKTLineChartImpl::kStepAcross);
    const std::vector<std::string> lines = Lines(Draw(s));
    // Three points make two segments, and each is drawn as two lines meeting at its corner.
    ASSERT_EQ(lines.size(), 4u);
    const CKTPoint p0 = s->GetScreenPoint(0), p1 = s->GetScreenPoint(1);
    // The first line is level: it keeps the y of point 0 and runs to the x of point 1.
    EXPECT_EQ(lines[0], RecordingGraphicsManager::Describe(p0) + "-" +
                            RecordingGraphicsManager::Describe(CKTPoint(p1.x, p0.y)));
}

TEST_F(LineFixture, SplinesByPointCount)
{
    struct Row {
        std::vector<double> values;
        // Two points cannot bend, so they are drawn as one DrawLines; from three on the curve is
        // one geometry. In the last row mode 1 skips the empty point, and the three points left
        // still make a single spline.
        int lines, geometries;
    } rows[] = {{{1.0, 2.0}, 1, 0}, {{1.0, 3.0, 2.0}, 0, 1}, {{1.0, NAN, 3.0, 2.0}, 0, 1}};
    for (const Row& r : rows) {
        chart.RemoveSeries(-1, TRUE);
        CKTChartLineSeries* s = Add(r.values, 1);
        s->SetCurveType(CKTLineChartImpl::kSpline);
        const std::vector<std::string> log = Draw(s);
        EXPECT_EQ(CountRecorded(log, "DrawLines"), r.lines) << r.values.size();
        EXPECT_EQ(CountRecorded(log, "DrawGeometry"), r.geometries) << r.values.size();
        // A spline is never hit as a line.
        EXPECT_FALSE(Impl(s)->HitTestSeries(s->GetScreenPoint(0), s));
    }
}

// A curve follows the format's line: hidden when the format hides it, else in
// the format's dash style.
TEST_F(LineFixture, SplinesTakeTheFormatsLine)
{
    // The value serves both as the flag and as the number of curves expected.
    for (const int shown : {0, 1}) {
        chart.RemoveSeries(-1, TRUE);
        CKTChartLineSeries* s = Add({1.0, 3.0, 2.0}, 1);
        s->SetCurveType(CKTLineChartImpl::kSpline);
        s->m_format.m_nShowLine = shown;
        s->m_format.m_seriesArea.m_outlineFormat.m_strokeStyle.SetDashStyle(CKTStrokeStyle::kDash);
        const std::vector<std::string> log = Draw(s);
        EXPECT_EQ(CountRecorded(log, "DrawGeometry"), shown) << shown;
        // With the line hidden there is no DrawGeometry entry and this loop checks nothing; the
        // count above covers that case.
        for (const std::string& line : log)
            if (line.rfind("DrawGeometry", 0) == 0) EXPECT_NE(line.find(" dash1 "), std::string::npos) << line;
    }
}

TEST_F(LineFixture, RangeBand)
{
    auto* s = new CKTChartLineSeries(&chart, 1, 4);
    chart.AddSeries(s);
    s->AddDataPoint(new CKTChartDataPoint(CString(), 1.0, 2.0, 3.0));
    s->AddDataPoint(new CKTChartDataPoint(CString(), 2.0, 4.0, 1.0));
    const std::vector<std::string> log = Draw(s);
    EXPECT_EQ(CountRecorded(log, "FillGeometry"), 1);
    const std::vector<std::string> lines = Lines(log);
    // The second argument of GetScreenPoint picks the value within the point; 1 is the band's
    // upper edge.
    const std::string upper = RecordingGraphicsManager::Describe(s->GetScreenPoint(0, 1)) + "-" +
                              RecordingGraphicsManager::Describe(s->GetScreenPoint(1, 1));
    // The upper edge may stand anywhere in the log, but the series line itself must come last, so
    // that the band does not cover it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), upper), lines.end());
    EXPECT_EQ(lines.back(), Expected(s, {{0, 1}})[0]);
}

TEST_F(LineFixture, HitsFollowTheDrawnSegments)
{
    struct Row {
        int mode;
        bool bridgeHit;
    } rows[] = {{0, false}, {1, true}, {2, false}};
    for (const Row& r : rows) {
        chart.RemoveSeries(-1, TRUE);
        // Points 1 and 3 have the same value, so the bridge between them is level and its middle
        // lies where the empty point would be, away from both drawn segments.
        CKTChartLineSeries* s = Add({1.0, 3.0, NAN, 3.0, 4.0}, r.mode);
        // Hit tests work on screen positions, which do not exist until the chart has been laid
        // out.
        Draw(s);
        const CKTPoint a = s->GetScreenPoint(1), b = s->GetScreenPoint(3);
        const CKTPoint middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        EXPECT_EQ(Impl(s)->HitTestSeries(middle, s) != FALSE, r.bridgeHit) << r.mode;
        const CKTPoint p0 = s->GetScreenPoint(0);
        const CKTPoint onFirst((p0.x + a.x) / 2.0, (p0.y + a.y) / 2.0);
        EXPECT_TRUE(Impl(s)->HitTestSeries(onFirst, s)) << r.mode;
        DAVIChartHitInfo hit;
        EXPECT_TRUE(s->HitTest(b, &hit, 0x200));
        // The index counts the empty point: this is the fourth value of the series, although the
        // third one drawn.
        EXPECT_EQ(hit.m_nIndex2, 3);
    }
}

TEST_F(LineFixture, OptimizedStorageDrawsAndHitsLikePointObjects)
{
    const std::vector<double> values = {1.0, 3.0, NAN, 2.0, 5.0, 4.0};
    // The same values in three ways: added in bulk, one at a time, and as optimized arrays. The
    // first series is the reference for the other two.
    CKTChartLineSeries* objects = Add({}, 1);
    objects->AddDataPoints(values);
    // Optimized arrays are placed by index, so the series made of point objects must be as well
    // before the pictures can match.
    objects->SetIndexMode(TRUE);
    CKTChartLineSeries* single = Add({}, 1);  // one point object at a time
    for (double v : values) single->AddDataPoint(v);
    single->SetIndexMode(TRUE);
    CKTChartLineSeries* optimized = Add({}, 1);
    optimized->AddDataPointsOptimized(values);
    const std::vector<std::string> a = Draw(objects);
    EXPECT_FALSE(a.empty());
    for (CKTChartLineSeries* other : {single, optimized}) {
        // Series in one chart have colour indexes of their own, and the logs include colours, so
        // the index is levelled before drawing.
        other->m_nColorIndex = objects->m_nColorIndex;
        EXPECT_EQ(Draw(other), a);
        ASSERT_EQ(other->GetDataPointCount(), objects->GetDataPointCount());
        for (int i = 0; i < 6; ++i) {
            const CKTPoint p = objects->GetScreenPoint(i);
            EXPECT_EQ(other->GetScreenPoint(i), p) << i;
            DAVIChartHitInfo h1, h2;
            // The two answers are compared with each other and not with a fixed result, so the
            // empty point at index 2 can be part of the loop.
            EXPECT_EQ(objects->HitTest(p, &h1, 0x200), other->HitTest(p, &h2, 0x200)) << i;
            EXPECT_EQ(h1.m_nIndex2, h2.m_nIndex2) << i;
            // A place beside the point, 40 lower. Whether it hits does not matter, as long as both
            // storages agree.
            const CKTPoint off(p.x + 1.0, p.y + 40.0);
            EXPECT_EQ(Impl(objects)->HitTestSeries(off, objects), Impl(other)->HitTestSeries(off, other)) << i;
        }
    }
}

TEST_F(LineFixture, LegendKeys)
{
    CKTChartLineSeries* s = Add({1.0});
    // The key is 28 wide and as high as the marker within limits: 20 is cut to 9, 7 stays and -3
    // becomes 0.
    struct Row {
        int marker;
        double height;
    } rows[] = {{20, 9.0}, {7, 7.0}, {-3, 0.0}};
    for (const Row& r : rows) {
        s->m_format.m_markerFormat.m_options.m_nSize = r.marker;
        EXPECT_EQ(Impl(s)->OnCalcLegendKeySize(s, -1), CKTSize(28.0, r.height)) << r.marker;
    }
    // A renderer and a series that belong to no chart must give an empty size and not fail.
    CKTLineChartImpl alone;
    CKTChartLineSeries loose;
    EXPECT_EQ(alone.OnCalcLegendKeySize(&loose, -1), CKTSize());
    RecordingGraphicsManager out;
    BeginRecording(out);
    // A line too wide for its key is narrowed to the key, never below 1.
    struct Key {
        double width, height;
        const char *line, *drawnWidth;
    } keys[] = {{30.0, 8.0, "(0,4)-(28,4)", "w=6"}, {30.0, 2.0, "(0,1)-(28,1)", "w=1"},
                {0.25, 8.0, "(0,4)-(28,4)", "w=1"}, {3.0, 8.0, "(0,4)-(28,4)", "w=3"}};
    for (const Key& k : keys) {
        s->m_format.m_seriesArea.m_outlineFormat.m_dblWidth = k.width;
        Impl(s)->OnDrawLegendKey(&out, CKTRect(0.0, 28.0, 0.0, k.height), s, -1);
        const std::vector<std::string> log = out.TakeLog();
        // The marker size is still -3 from the last row above, and the line must be the sole
        // entry.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(k.line), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(k.drawnWidth), std::string::npos) << log[0];
    }
}

// The key's line is the series line: dashed when it is, absent when the
// series hides it; a filled figure's key rectangle has the line's width.
TEST_F(LineFixture, LegendKeysDrawTheSeriesLineAsItIs)
{
    CKTChartLineSeries* s = Add({1.0, 2.0});
    RecordingGraphicsManager out;
    BeginRecording(out);
    const CKTRect key(0.0, 28.0, 0.0, 8.0);
    s->m_format.m_seriesArea.m_outlineFormat.m_strokeStyle.SetDashStyle(CKTStrokeStyle::kDash);
    Impl(s)->OnDrawLegendKey(&out, key, s, -1);
    std::vector<std::string> log = out.TakeLog();
    ASSERT_EQ(CountRecorded(log, "DrawLine"), 1);
    EXPECT_NE(log[0].find(" dash1 "), std::string::npos) << log[0];

    // Just this switch changes between the two drawings, so the missing line can have no other
    // cause.
    s->m_format.m_nShowLine = 0;
    Impl(s)->OnDrawLegendKey(&out, key, s, -1);
    EXPECT_EQ(CountRecorded(out.TakeLog(), "DrawLine"), 0) << "the series hides its line";
    // Switched on again, since the filled key's outline below is drawn from the same line format.
    s->m_format.m_nShowLine = 1;

    s->m_format.m_seriesArea.m_outlineFormat.m_strokeStyle.SetDashStyle(CKTStrokeStyle::kSolid);
    s->m_format.m_seriesArea.m_outlineFormat.m_dblWidth = 3.0;
    s->SetFilledFigure(TRUE);
    // Gives the filled figure a third corner before its key is drawn.
    s->AddDataPoint(3.0);
    Impl(s)->OnDrawLegendKey(&out, key, s, -1);
    log = out.TakeLog();
    ASSERT_EQ(CountRecorded(log, "DrawRectangle"), 1) << "one outline, not four thin lines";
    for (const std::string& line : log)
        if (line.rfind("DrawRectangle", 0) == 0) EXPECT_NE(line.find("w=3"), std::string::npos) << line;
    EXPECT_EQ(CountRecorded(log, "FillRectangle"), 1);
}

// The range band's outline is the series line: its width and dash style.
TEST_F(LineFixture, RangeBandOutlineTakesTheSeriesLine)
{
    auto* s = new CKTChartLineSeries(&chart, 1, 4);
    chart.AddSeries(s);
    s->AddDataPoint(new CKTChartDataPoint(CString(), 1.0, 2.0, 3.0));
    s->AddDataPoint(new CKTChartDataPoint(CString(), 2.0, 4.0, 1.0));
    // Both settings go in before Draw, because the log shows the format as it is at that moment.
    s->m_format.m_seriesArea.m_outlineFormat.m_dblWidth = 4.0;
    s->m_format.m_seriesArea.m_outlineFormat.m_strokeStyle.SetDashStyle(CKTStrokeStyle::kDash);
    const std::vector<std::string> log = Draw(s);
    int outlines = 0;
    for (const std::string& line : log) {
        // The series' straight lines are recorded as DrawLine and pass by here; the band's outline
        // is a geometry.
        if (line.rfind("DrawGeometry", 0) != 0) continue;
        ++outlines;
        EXPECT_NE(line.find("w=4"), std::string::npos) << line;
        EXPECT_NE(line.find(" dash1 "), std::string::npos) << line;
    }
    // Also makes sure that the checks in the loop ran at all.
    EXPECT_EQ(outlines, 1) << "the band outlined once";
}

// The line is hit within the chart's hit tolerance, scaled with the chart.
TEST_F(LineFixture, TheLinesHitToleranceIsTheCharts)
{
    // Equal values give a level line, so a vertical offset is exactly the distance from it.
    CKTChartLineSeries* s = Add({1.0, 1.0, 1.0});
    Draw(s);
    const CKTPoint a = s->GetScreenPoint(0), b = s->GetScreenPoint(1);
    // The middle of a segment, well away from the data points at its ends.
    const CKTPoint on((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    // The offset 5 is tried with both tolerances, missing at 3 and hitting at 10, so the setting
    // itself must decide.
    const struct {
        double tolerance;
        double off;
        bool hit;
    } rows[] = {{3.0, 2.5, true}, {3.0, 5.0, false}, {10.0, 5.0, true}, {10.0, 12.0, false}};
    for (const auto& r : rows) {
        // Changed without a new Draw, so the hit test has to read the tolerance when it is called.
        chart.SetHitTolerance(CKTSize(r.tolerance, r.tolerance));
        EXPECT_EQ(Impl(s)->HitTestSeries(CKTPoint(on.x, on.y + r.off), s) != FALSE, r.hit)
            << r.tolerance << " " << r.off;
    }
    CKTSize scaled;
    chart.SetHitTolerance(CKTSize(4.0, 2.0));
    // The chart here has not been scaled, so the values come back as they were set.
    chart.GetHitTolerance(scaled, FALSE);
    EXPECT_EQ(scaled, CKTSize(4.0, 2.0));
}

TEST_F(LineFixture, RemovingPointsBetweenPaintAndHitTest)
{
    const std::vector<double> values = {1.0, 3.0, 2.0, 5.0, 4.0, 6.0};
    CKTChartLineSeries* objects = Add(values);
    CKTChartLineSeries* optimized = Add({});
    optimized->AddDataPointsOptimized(values);
    for (CKTChartLineSeries* s : {objects, optimized}) {
        Draw(s);
        // Kept from before the removal: after it, index 5 no longer exists.
        const CKTPoint last = s->GetScreenPoint(5);
        // The arguments are a start and a count: four points from index 2 on go, and two of the
        // six remain.
        s->RemoveDataPoints(2, 4);
        DAVIChartHitInfo hit;
        EXPECT_FALSE(s->HitTest(last, &hit, 0x200));
        // The answer is left open, since the remaining line may or may not pass near. The call
        // must merely return without touching the removed points.
        Impl(s)->HitTestSeries(last, s);
        EXPECT_EQ(s->GetDataPointCount(), 2);
        s->RemoveAllDataPoints();
        EXPECT_FALSE(s->HitTest(last, &hit, 0x200));
        EXPECT_FALSE(Impl(s)->HitTestSeries(last, s));
        // Laying out and drawing a series with no points must work too, and give no lines.
        EXPECT_TRUE(Lines(Draw(s)).empty());
    }
}

TEST(KTLineChartIndexMode, SwitchedAfterThePointsEveryPointStaysInThePlot)
{
    // Each storage, with and without stored X values, switched into or out
    // of index mode after its points were added: the series is drawn where
    // its axis puts it, every point inside the plot, in index mode at the
    // positions of its indexes.
    enum Storage { kObjects, kBulk, kOptimized };
    // Three storages, with and without X values, in and out of index mode: twelve cases, each in a
    // chart of its own so that no axis range carries over.
    struct Case {
        Storage storage;
        bool withX;
        BOOL indexMode;
    };
    const std::vector<double> values = {12.0, 47.5, 30.0, 88.0, 64.25, 5.0};
    std::vector<double> xs = {10.0, 20.0, 30.0, 40.0, 50.0, 60.0};
    for (const Storage storage : {kObjects, kBulk, kOptimized}) {
        for (const bool withX : {false, true}) {
            for (const BOOL indexMode : {FALSE, TRUE}) {
                const Case c{storage, withX, indexMode};
                SCOPED_TRACE(testing::Message() << "storage " << c.storage << " X " << c.withX << " index mode "
                                                << c.indexMode);
                CKTChartVisualObject chart;
                chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
                auto* s = new CKTChartLineSeries(&chart, 1, 1);
                chart.AddSeries(s);
                // Null means that no X values are given, which the two bulk methods take as their
                // second argument.
                const std::vector<double>* x = c.withX ? &xs : nullptr;
                if (c.storage == kObjects) {
                    for (size_t i = 0; i < values.size(); ++i) {
                        if (c.withX)
                            s->AddDataPoint(values[i], xs[i], nullptr);
                        else
                            s->AddDataPoint(values[i]);
                    }
                } else if (c.storage == kBulk) {
                    s->AddDataPoints(values, x);
                } else {
                    s->AddDataPointsOptimized(values, x);
                }
                // Called after the points are in, which is the order under test: positions and
                // ranges built while adding have to follow the switch.
                s->SetIndexMode(c.indexMode);
                // Optimized arrays are always placed by index.
                const BOOL byIndex = c.indexMode || c.storage == kOptimized;
                // For optimized storage this holds even after SetIndexMode(FALSE).
                EXPECT_EQ(s->IsIndexMode(), byIndex);

                RecordingGraphicsManager gm;
                LayoutChartSeries(chart, gm);
                const CKTChartAxis* axis = s->GetAxis(0);
                ASSERT_NE(axis, nullptr);
                const CKTRect plot = axis->GetPlotAreaRect();
                // In a plot without width, the bounds checked below would say nothing about the
                // points.
                ASSERT_LT(plot.left, plot.right);
                for (int i = 0; i < static_cast<int>(values.size()); ++i) {
                    const CKTPoint p = s->GetScreenPoint(i);
                    EXPECT_GE(p.x, plot.left) << i;
                    EXPECT_LE(p.x, plot.right) << i;
                    // The axis value of each point. For i = 2 it is 2 by index, 30 with stored X
                    // values and 3 without them, as positions outside index mode start at 1.
                    const double expected = byIndex ? i : c.withX ? xs[i] : i + 1.0;
                    EXPECT_DOUBLE_EQ(p.x, axis->ValueToPoint(expected)) << i;
                }
                // The drawing starts at the first point.
                const std::vector<std::string> log = RecordSeriesDrawing(s);
                const int first = FindRecorded(log, "DrawLine ");
                // Stops the test when no line was recorded, because a negative position must not
                // be used to index the log.
                ASSERT_GE(first, 0);
                const std::string start = "DrawLine " + RecordingGraphicsManager::Describe(s->GetScreenPoint(0)) + "-";
                // Searching backwards from position 0 can match just at the start, so this is a
                // starts-with test.
                EXPECT_EQ(log[first].rfind(start, 0), 0u) << log[first];
            }
        }
    }
}

TEST(KTLineChartIndexMode, SwitchingRefoldsTheXRangeOfThePointsAlreadyAdded)
{
    CKTChartVisualObject chart;
    auto* s = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(s);
    // The stored X values are 100, 110, 120 and 130.
    for (int i = 0; i < 4; ++i) s->AddDataPoint(1.0 + i, 100.0 + 10.0 * i, nullptr);
    EXPECT_EQ(s->GetMinValue(CHART_VALUE_X).value, 100.0);
    EXPECT_EQ(s->GetMaxValue(CHART_VALUE_X).value, 130.0);
    s->SetIndexMode(TRUE);
    // The range is built anew from the indexes 0 to 3; the stored values must not linger in it.
    EXPECT_EQ(s->GetMinValue(CHART_VALUE_X).value, 0.0);
    EXPECT_EQ(s->GetMaxValue(CHART_VALUE_X).value, 3.0);
    s->AddDataPoint(9.0);  // no X: its index
    // The fifth point has index 4, so adding in index mode goes on widening the index range.
    EXPECT_EQ(s->GetMaxValue(CHART_VALUE_X).value, 4.0);
    s->SetIndexMode(FALSE);
    // The stored values count again, so switching did not overwrite them. The point without X adds
    // nothing: its index 4 would have pulled the minimum below 100.
    EXPECT_EQ(s->GetMinValue(CHART_VALUE_X).value, 100.0);
    EXPECT_EQ(s->GetMaxValue(CHART_VALUE_X).value, 130.0);
}
