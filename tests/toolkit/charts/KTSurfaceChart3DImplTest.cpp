// The surface renderer of 3-D charts: the triangle order (overlaps and
// plane depths, coplanar series by slot, reuse only while nothing changed),
// drawing without recursion, the frame styles, the walls seen from below,
// depth-buffered engines, the level legend key and the hit through the
// renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/charts/KTSurfaceChart3DImpl.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTPointsArray.h"

namespace {

// Logs fills and lines; can stand in for an engine with a depth buffer.
class LoggingEngine : public CKTEngine3D {
public:
    // Without arguments this is a software engine that needs sorted triangles. The diagram is
    // optional: with null no wall flags are noted.
    explicit LoggingEngine(bool depthBuffer = false, const CKTChartDiagram3D* diagram = nullptr)
        : m_depthBuffer(depthBuffer), m_diagram(diagram)
    {
    }
    // The type and the need for sorting come from the same flag, so the renderer can't get two
    // answers that contradict each other.
    int GetEngineType() const override { return m_depthBuffer ? kOpenGL : kSoftware; }
    BOOL IsDepthSortRequired() const override { return !m_depthBuffer; }
    // Keeps the mean of the corners rather than the polygon. FirstFillPoints computes the same
    // mean to find out which triangle a fill belongs to.
    void FillPolygon(const CKTPointsArray& points, const CKTBrush&) override
    {
        CKTPoint centre;
        // The corners are scaled and added one by one, in the same way as in FirstFillPoints. The
        // results are compared as exact map keys, so another way of rounding here would break the
        // lookup.
        for (INT_PTR i = 0; i < points.GetSize(); ++i) centre = centre + points[i] * (1.0 / points.GetSize());
        fills.push_back(centre);
        events.push_back('F');
        NoteWalls();
    }
    void DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush&, double, const CKTStrokeStyle*) override
    {
        lines.emplace_back(from, to);
        events.push_back('L');
    }
    // Sides go into neither fills nor events, so they don't disturb tests that count those; only
    // the wall flags are noted.
    void DrawSide(const CKTPoint&, const CKTPoint&, const CKTPoint&, const CKTPoint&, const CKTBrush&,
                  const CKTBrush&, double, BOOL, BOOL) override
    {
        NoteWalls();
    }
    // Reads the flags at the moment of drawing, which shows a change that the renderer makes for
    // part of the painting and takes back afterwards.
    void NoteWalls()
    {
        if (m_diagram != nullptr) wallFlags.push_back(m_diagram->GetVisibleWalls());
    }

    std::vector<CKTPoint> fills;
    std::vector<std::pair<CKTPoint, CKTPoint>> lines;
    // One letter for each call, F for a fill and L for a line, in the order they came. The
    // separate lists can't show how fills and lines were mixed.
    std::string events;
    std::vector<DWORD> wallFlags;

private:
    bool m_depthBuffer;
    // Not owned; it has to outlive the drawing.
    const CKTChartDiagram3D* m_diagram;
};

// A bumpy surface whose slopes hide one another when seen at an angle. The added j tilts it from
// row to row; in column 0 the sine is 0 and the height is just j.
double Hill(int k, int j)
{
    return 10.0 * std::sin(k * 0.7) * std::cos(j * 0.5) + j;
}

// A 3-D surface chart of heights over X = column, Z = row.
struct SurfaceChart {
    SurfaceChart()
    {
        chart.SetRect(CKTRect(0.0, 480.0, 0.0, 360.0));
        chart.m_Category = CKTChartSurfaceSeries::kSurfaceType;
        chart.m_legendPosition = 0;
        chart.GetDiagram3D()->SetRotation(30.0, 20.0, 0.0);
    }
    // Points are added row by row, with the column running fastest, and the shift raises the whole
    // surface. The series is handed to the chart and not deleted here.
    CKTChartSurfaceSeries* Add(int width, int height, double (*heightAt)(int, int), double shift = 0.0)
    {
        auto* series = new CKTChartSurfaceSeries(&chart);
        chart.AddSeries(series);
        for (int j = 0; j < height; ++j) {
            for (int k = 0; k < width; ++k) AddCorner(series, k, heightAt(k, j) + shift, j);
        }
        return series;
    }
    // The point starts with its Y value and gets X and Z before it joins the series, so the series
    // never sees it half filled.
    static void AddCorner(CKTChartSurfaceSeries* series, double x, double y, double z)
    {
        auto* p = new CKTChartDataPoint(y, CHART_VALUE_Y);
        p->SetValue(CKTChartValue(x), CHART_VALUE_X);
        p->SetValue(CKTChartValue(z), CHART_VALUE_Z);
        series->AddDataPoint(p);
    }
    // The flag sets both the engine's own answers and the type it is attached under, so the two
    // agree. The returned pointer is for reading the logs; the engine has to be attached before
    // the drawing that a test wants to look at.
    LoggingEngine* UseEngine(bool depthBuffer = false)
    {
        auto* engine = new LoggingEngine(depthBuffer, chart.GetDiagram3D());
        chart.GetDiagram3D()->AttachEngine(engine, depthBuffer ? CKTEngine3D::kOpenGL : CKTEngine3D::kSoftware);
        return engine;
    }
    void Layout() { LayoutChartSeries(chart, gm); }
    // Null if the series has a renderer of another kind.
    CKTSurfaceChart3DImpl* Renderer(CKTChartSeries* series)
    {
        return dynamic_cast<CKTSurfaceChart3DImpl*>(series->GetChartImpl());
    }
    // One call through the first series' renderer paints the surfaces of all the series: with two
    // series in the chart the triangle order holds the triangles of both.
    void DrawSeries(CKTChartSeries* first) { Renderer(first)->OnDrawDiagram(&gm, chart.GetRect(), first, TRUE); }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

// The centre of a triangle's first level polygon: how the logged fills are
// told apart.
std::map<std::pair<double, double>, int> FirstFillPoints(const CKTSurfaceChart3DImpl& impl,
                                                         const CKTChartVisualObject& chart)
{
    std::map<std::pair<double, double>, int> owners;
    const auto& order = impl.GetTriangleOrder();
    // r is the position in the triangle order, the same numbering that drawBefore uses, and not
    // the triangle's index in its series.
    for (int r = 0; r < static_cast<int>(order.size()); ++r) {
        const auto* series = dynamic_cast<const CKTChartSurfaceSeries*>(chart.SeriesAt(order[r].seriesIndex));
        const CKTChartSurfaceTriangle& t = series->GetTriangles()[order[r].triangle];
        for (const CKTChartSurfaceLevel& band : t.levels) {
            // A band with fewer than three corners has no area, so the first one with a real
            // polygon identifies the triangle.
            if (band.polygon.size() < 3) continue;
            CKTPoint centre;
            for (const CKTPoint& p : band.polygon) centre = centre + p * (1.0 / band.polygon.size());
            owners[{centre.x, centre.y}] = r;
            break;
        }
    }
    return owners;
}

// Which edges of the triangles a line lies on: 1 a cell border, 2 a cell
// diagonal, 0 none (inside a cell).
int EdgeKind(const CKTChartSurfaceSeries& series, const CKTPoint& a, const CKTPoint& b)
{
    // The line is located by its middle, since its ends may be corners that several triangles
    // share.
    const CKTPoint middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    int kind = 0;
    for (const CKTChartSurfaceTriangle& t : series.GetTriangles()) {
        if (t.empty) continue;
        double left = t.screen[0].x, right = left, top = t.screen[0].y, bottom = top;
        for (const CKTPoint& p : t.screen) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // IsOnEdge knows an edge only by its slope and intercept, that is, as an endless line.
        // Without this box test, a triangle elsewhere whose edge happens to line up with the
        // segment would be counted.
        if (middle.x < left - 1e-6 || middle.x > right + 1e-6 || middle.y < top - 1e-6 || middle.y > bottom + 1e-6)
            continue;
        // The two triangles of a cell share the diagonal, but number it differently: it is edge 0
        // in the first one and edge 2 in the other.
        const int diagonal = t.firstOfCell ? 0 : 2;
        for (int e = 0; e < 3; ++e) {
            if (!t.IsOnEdge(a, b, e, 1e-6)) continue;
            // The kinds are bits, so a line that lies on a border and on a diagonal gives 3.
            // Callers test the bits one by one.
            kind |= e == diagonal ? 2 : 1;
        }
    }
    return kind;
}

}  // namespace

TEST(KTSurfaceChart3D, TriangleOverlapTable)
{
    const struct {
        const char* name;
        CKTPoint a[3], b[3];
        // For the rows without an area the exact count is not compared, only that it is below 3;
        // their means are not used.
        int count;
        double meanX, meanY;
    } cases[] = {
        {"apart", {{0, 0}, {1, 0}, {0, 1}}, {{5, 5}, {6, 5}, {5, 6}}, 0, 0, 0},
        {"touching at a corner", {{0, 0}, {1, 0}, {0, 1}}, {{1, 0}, {2, 0}, {1, 1}}, 1, 1, 0},
        {"one inside the other", {{1, 1}, {2, 1}, {1, 2}}, {{0, 0}, {4, 0}, {0, 4}}, 3, 4.0 / 3, 4.0 / 3},
        {"crossing squares' halves", {{0, 0}, {2, 0}, {0, 2}}, {{0, 0}, {2, 0}, {2, 2}}, 3, 1.0, 1.0 / 3},
        {"star of David", {{0, 0}, {6, 0}, {3, 6}}, {{0, 4}, {6, 4}, {3, -2}}, 6, 3.0, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two triangles share at most six corners' worth of outline, as in the star row, so ten
        // places are enough.
        CKTPoint out[10];
        const int n = KTChartTriangleOverlap(c.a, c.b, out);
        if (c.count < 3) {
            EXPECT_LT(n, 3);
            continue;
        }
        ASSERT_EQ(n, c.count);
        // The mean doesn't depend on which corner comes first or on the direction round the
        // outline. In the row with the squares' halves the overlap is (0,0), (2,0), (1,1), with
        // the mean (1, 1/3).
        double x = 0.0, y = 0.0;
        for (int i = 0; i < n; ++i) {
            x += out[i].x;
            y += out[i].y;
        }
        EXPECT_NEAR(x / n, c.meanX, 1e-12);
        EXPECT_NEAR(y / n, c.meanY, 1e-12);
    }
}

TEST(KTSurfaceChart3D, PointsOnAnEdge)
{
    CKTChartSurfaceTriangle t;
    // The triangle has no corners; the edge test works from these line data alone.
    t.slopes[0] = 0.5;
    t.intercepts[0] = 2.0;  // y = x / 2 + 2
    // A vertical edge has no slope, so its intercept holds the x position instead of the y at x =
    // 0.
    t.vertical[1] = TRUE;
    t.intercepts[1] = 7.0;  // x = 7
    const double tol = CKTSurfaceChart3DImpl::kEdgeTolerance;
    EXPECT_TRUE(t.IsOnEdge(CKTPoint(0, 2), CKTPoint(4, 4), 0, tol));
    // Half the tolerance off still counts as on the edge, while twice the tolerance doesn't. One
    // end that is too far off is enough to fail.
    EXPECT_TRUE(t.IsOnEdge(CKTPoint(0, 2 + tol / 2), CKTPoint(4, 4), 0, tol));
    EXPECT_FALSE(t.IsOnEdge(CKTPoint(0, 2 + 2 * tol), CKTPoint(4, 4), 0, tol));
    EXPECT_TRUE(t.IsOnEdge(CKTPoint(7, -3), CKTPoint(7, 9), 1, tol));
    EXPECT_FALSE(t.IsOnEdge(CKTPoint(7, -3), CKTPoint(7.1, 9), 1, tol));
    // The edges are numbered 0 to 2; an index beyond them is answered with FALSE.
    EXPECT_FALSE(t.IsOnEdge(CKTPoint(0, 2), CKTPoint(4, 4), 3, tol));
    // The same segment lay on edge 0 above; marking the triangle empty is enough to turn the
    // answer round.
    t.empty = TRUE;
    EXPECT_FALSE(t.IsOnEdge(CKTPoint(0, 2), CKTPoint(4, 4), 0, tol));
}

TEST(KTSurfaceChart3D, FarTrianglesArePaintedBeforeTheNearOnesThatListThem)
{
    SurfaceChart fixture;
    CKTChartSurfaceSeries* series = fixture.Add(10, 10, Hill);
    fixture.chart.GetDiagram3D()->SetRotation(40.0, 15.0, 0.0);
    LoggingEngine* engine = fixture.UseEngine();
    fixture.Layout();
    fixture.DrawSeries(series);
    const CKTSurfaceChart3DImpl& impl = *fixture.Renderer(series);
    const auto& order = impl.GetTriangleOrder();
    // Each triangle has one entry in the order. The 10 by 10 points make 81 cells, each cut in
    // two.
    ASSERT_EQ(order.size(), series->GetTriangles().size());
    int lists = 0;
    for (const auto& id : order) lists += !id.drawBefore.empty();
    // If no entry listed another one, the loop at the end would pass without having compared
    // anything.
    EXPECT_GT(lists, 0);
    // The position of each reference in the painting, from its first fill.
    const auto owners = FirstFillPoints(impl, fixture.chart);
    std::vector<int> paintedAt(order.size(), -1);
    for (size_t i = 0; i < engine->fills.size(); ++i) {
        const auto it = owners.find({engine->fills[i].x, engine->fills[i].y});
        // Only the first fill counts, as a triangle may be painted in several level bands. Fills
        // that belong to no triangle are not found in the map and are passed over.
        if (it != owners.end() && paintedAt[it->second] < 0) paintedAt[it->second] = static_cast<int>(i);
    }
    for (size_t r = 0; r < order.size(); ++r) {
        // The triangle must have been found among the fills, or the -1 would make the comparison
        // below meaningless.
        ASSERT_GE(paintedAt[r], 0) << r;
        EXPECT_TRUE(series->GetTriangles()[order[r].triangle].drawn);
        // The entries of drawBefore are positions in the order, so they index paintedAt directly.
        for (int before : order[r].drawBefore) EXPECT_LT(paintedAt[before], paintedAt[r]) << r << " after " << before;
    }
}

TEST(KTSurfaceChart3D, CoplanarSeriesOverlapInSlotOrder)
{
    SurfaceChart fixture;
    CKTChartSurfaceSeries* first = fixture.Add(3, 3, [](int k, int j) { return 1.0 * k + j; });
    // The same plane as the first series, so corresponding triangles coincide and depth can't
    // decide between them; only the slot is left to do it.
    CKTChartSurfaceSeries* second = fixture.Add(3, 3, [](int k, int j) { return 1.0 * k + j; });
    fixture.UseEngine();
    fixture.Layout();
    fixture.DrawSeries(first);
    const auto& order = fixture.Renderer(first)->GetTriangleOrder();
    const int perSeries = static_cast<int>(first->GetTriangles().size());
    ASSERT_EQ(static_cast<int>(order.size()), 2 * perSeries);
    ASSERT_EQ(static_cast<int>(second->GetTriangles().size()), perSeries);
    for (int k = 0; k < perSeries; ++k) {
        SCOPED_TRACE(k);
        const auto& own = order[k].drawBefore;
        // The order holds the first series' triangles and then the second's, so entry perSeries +
        // k is the copy of entry k.
        const auto& twin = order[perSeries + k].drawBefore;
        // The second series' copy lists the first's, never the reverse.
        EXPECT_NE(std::find(twin.begin(), twin.end(), k), twin.end());
        EXPECT_EQ(std::find(own.begin(), own.end(), perSeries + k), own.end());
    }
}

TEST(KTSurfaceChart3D, TheOrderIsKeptOnlyWhileNothingChanged)
{
    SurfaceChart fixture;
    CKTChartSurfaceSeries* first = fixture.Add(6, 6, Hill);
    CKTChartSurfaceSeries* second = fixture.Add(6, 6, Hill, 5.0);
    fixture.UseEngine();
    fixture.Layout();
    CKTSurfaceChart3DImpl* impl = fixture.Renderer(first);
    // The build count belongs to this renderer, so the paints in this test go through the first
    // series and the expected counts add up from 1 to 4.
    fixture.DrawSeries(first);
    EXPECT_EQ(impl->GetOrderBuildCount(), 1);
    fixture.DrawSeries(first);
    EXPECT_EQ(impl->GetOrderBuildCount(), 1);  // same rotation, same triangles

    // More points at the same rotation: a new row of cells.
    for (int k = 0; k < 6; ++k) SurfaceChart::AddCorner(first, k, Hill(k, 6), 6);
    fixture.Layout();
    fixture.DrawSeries(first);
    EXPECT_EQ(impl->GetOrderBuildCount(), 2);
    EXPECT_EQ(impl->GetTriangleOrder().size(), first->GetTriangles().size() + second->GetTriangles().size());

    // A layout that makes the same number of triangles anew is not reused either.
    fixture.Layout();
    fixture.DrawSeries(first);
    EXPECT_EQ(impl->GetOrderBuildCount(), 3);

    // A series removed between two paints at the same rotation.
    fixture.chart.RemoveSeries(1);
    fixture.Layout();
    fixture.DrawSeries(first);
    EXPECT_EQ(impl->GetOrderBuildCount(), 4);
    EXPECT_EQ(impl->GetTriangleOrder().size(), first->GetTriangles().size());
}

TEST(KTSurfaceChart3D, FrameStyles)
{
    const struct {
        // The style is made of bits: 1 asks for the cell borders and 2 for the level lines, so 3
        // gives both.
        int style;
        bool borders, levelLines;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    int counts[4] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        SurfaceChart fixture;
        // A tilted plane with heights from 0 to 3 * 2 + 5 * 2 = 16, so the level boundaries run
        // across the cells and their lines can be told from the borders.
        CKTChartSurfaceSeries* series = fixture.Add(3, 3, [](int k, int j) { return 3.0 * k + 5.0 * j; });
        series->SetLevelCount(4);
        series->m_nFrameStyle = c.style;
        fixture.chart.GetDiagram3D()->m_bUseWallsForAxes = FALSE;  // only the surface's lines
        LoggingEngine* engine = fixture.UseEngine();
        fixture.Layout();
        fixture.DrawSeries(series);
        int borders = 0, inside = 0;
        for (const auto& line : engine->lines) {
            const int kind = EdgeKind(*series, line.first, line.second);
            // The diagonal is only there because cells are drawn as triangles, and no style may
            // show it.
            EXPECT_EQ(kind & 2, 0) << "a line on a cell diagonal";
            (kind & 1) != 0 ? ++borders : ++inside;
        }
        EXPECT_EQ(borders > 0, c.borders);
        EXPECT_EQ(inside > 0, c.levelLines);
        counts[c.style] = static_cast<int>(engine->lines.size());
    }
    // Style 3 draws the lines of styles 1 and 2 together, with none missing and none drawn twice.
    EXPECT_EQ(counts[3], counts[1] + counts[2]);
}

TEST(KTSurfaceChart3D, SeenFromBelowTheFloorIsNotFilled)
{
    // The same surface tilted both ways: 25 looks at it from above and -25 from below.
    for (double yRotation : {25.0, -25.0}) {
        SCOPED_TRACE(yRotation);
        SurfaceChart fixture;
        CKTChartSurfaceSeries* series = fixture.Add(3, 3, Hill);
        CKTChartDiagram3D& diagram = *fixture.chart.GetDiagram3D();
        diagram.SetRotation(30.0, yRotation, 0.0);
        LoggingEngine* engine = fixture.UseEngine();
        fixture.Layout();
        const DWORD flags = diagram.GetVisibleWalls();
        // The floor fill has to be on before the drawing; otherwise its absence during the drawing
        // would prove nothing.
        ASSERT_NE(flags & CKTChartDiagram3D::kFloorFill, 0u);
        fixture.DrawSeries(series);
        ASSERT_FALSE(engine->wallFlags.empty());
        int withoutFloorFill = 0;
        // Counts the samples taken while the floor fill was switched off, which may only happen in
        // the view from below.
        for (DWORD during : engine->wallFlags) withoutFloorFill += (during & CKTChartDiagram3D::kFloorFill) == 0;
        EXPECT_EQ(withoutFloorFill > 0, yRotation < 0.0);
        // The renderer changes the diagram's flags only while it draws, and they must be back as
        // they were when it returns.
        EXPECT_EQ(diagram.GetVisibleWalls(), flags);
    }
}

TEST(KTSurfaceChart3D, DepthBufferedEnginesDrawFillsThenLines)
{
    SurfaceChart fixture;
    CKTChartSurfaceSeries* first = fixture.Add(4, 4, Hill);
    CKTChartSurfaceSeries* second = fixture.Add(4, 4, Hill, 3.0);
    fixture.chart.GetDiagram3D()->m_bUseWallsForAxes = FALSE;  // only the surfaces' fills and lines
    // This engine reports that no depth sorting is needed.
    LoggingEngine* engine = fixture.UseEngine(true);
    fixture.Layout();
    fixture.DrawSeries(first);
    CKTSurfaceChart3DImpl* impl = fixture.Renderer(first);
    // Opaque series stay in series order, fills first, then every line.
    const auto& order = impl->GetTriangleOrder();
    const int perSeries = static_cast<int>(first->GetTriangles().size());
    for (int r = 0; r < static_cast<int>(order.size()); ++r) {
        // Entries keep the series order and list nothing to be drawn before them, because the
        // depth buffer settles which surface is in front.
        EXPECT_EQ(order[r].seriesIndex, r < perSeries ? 0 : 1);
        EXPECT_TRUE(order[r].drawBefore.empty());
    }
    const size_t lastFill = engine->events.rfind('F'), firstLine = engine->events.find('L');
    // npos is the largest value there is, so without this check the comparison below would also
    // pass when no line was drawn.
    ASSERT_NE(firstLine, std::string::npos);
    EXPECT_LT(lastFill, firstLine);

    // One translucent series: sorted, the translucent one drawn last (it
    // stands first in the order, which is drawn from its end).
    second->m_dblTransparency = 0.5;
    fixture.DrawSeries(first);
    const auto& sorted = impl->GetTriangleOrder();
    for (int r = 0; r < perSeries; ++r) EXPECT_EQ(sorted[r].seriesIndex, 1);
    // Starts one past the first opaque entry, so that both r - 1 and r belong to the first series.
    // The nearest depths rise along the order, and as it is drawn from its end the largest come
    // first.
    for (int r = perSeries + 1; r < static_cast<int>(sorted.size()); ++r) {
        const auto& a = first->GetTriangles()[sorted[r - 1].triangle];
        const auto& b = first->GetTriangles()[sorted[r].triangle];
        EXPECT_LE(a.minDepth, b.minDepth);
    }
}

TEST(KTSurfaceChart3D, LegendKeysOfLevels)
{
    SurfaceChart fixture;
    CKTChartSurfaceSeries* series = fixture.Add(3, 3, Hill);
    CKTSurfaceChart3DImpl* impl = fixture.Renderer(series);
    // Left 10, right 30, top 10, bottom 20.
    const CKTRect key(10.0, 30.0, 10.0, 20.0);
    // Draws the key of one level into a recording of its own, so the logs for different levels can
    // be compared whole.
    const auto fillOf = [&](int level) {
        BeginRecording(fixture.gm);
        impl->OnDrawLegendKey(&fixture.gm, key, series, level);
        return fixture.gm.TakeLog();
    };
    const std::vector<std::string> minusOne = fillOf(-1), zero = fillOf(0), two = fillOf(2);
    // Level -1 gives the same key as level 0, while level 2 has to differ from it.
    EXPECT_EQ(minusOne, zero);
    ASSERT_EQ(zero.size(), 1u);  // no outline by default
    EXPECT_NE(zero[0].find(RecordingGraphicsManager::Describe(*series->GetFillBrush(0))), std::string::npos);
    EXPECT_NE(zero[0].find("[10,9 30,21]"), std::string::npos);  // grown by 1 above and below
    EXPECT_NE(zero, two);
    series->m_bLegendKeyWithoutOutline = FALSE;
    // With the outline allowed, the same key takes two entries, the fill and the outline.
    EXPECT_EQ(fillOf(0).size(), 2u);
}

TEST(KTSurfaceChart3D, TheChartHitsSurfacesThroughTheRenderer)
{
    SurfaceChart fixture;
    // Two flat surfaces over the same columns and rows, at heights 0 and 10, so that they overlap
    // on the screen.
    CKTChartSurfaceSeries* low = fixture.Add(4, 4, [](int, int) { return 0.0; });
    CKTChartSurfaceSeries* high = fixture.Add(4, 4, [](int, int) { return 10.0; });
    fixture.chart.GetDiagram3D()->SetRotation(30.0, 40.0, 0.0);
    fixture.UseEngine();
    BeginRecording(fixture.gm);
    // There is no separate layout call in this test: the chart is marked dirty, and OnDraw has to
    // bring the triangles up to date before they are read.
    fixture.chart.SetDirty(TRUE);
    fixture.chart.OnDraw(&fixture.gm, fixture.chart.GetRect(), 1);
    // From above, the higher surface covers the lower one where both lie.
    const CKTChartSurfaceTriangle& t = high->GetTriangles()[8];
    // The mean of the three screen corners lies inside the triangle, away from the edges it shares
    // with its neighbours.
    const CKTPoint centroid((t.screen[0].x + t.screen[1].x + t.screen[2].x) / 3.0,
                            (t.screen[0].y + t.screen[1].y + t.screen[2].y) / 3.0);
    DAVIChartHitInfo hit;
    ASSERT_TRUE(fixture.chart.HitTestWithMask(centroid, &hit, 0x200));
    EXPECT_EQ(hit.m_hitType, 0x200u);
    // The first index is the series' slot, 1 for the higher surface. The second is the data point
    // that the triangle belongs to, not the triangle's own index of 8.
    EXPECT_EQ(hit.m_nIndex1, 1);
    EXPECT_EQ(hit.m_nIndex2, t.pointIndex);
    (void)low;
}

TEST(KTSurfaceChart3D, TheLegendListsTheLevelsOfTheFirstSurface)
{
    for (BOOL option : {TRUE, FALSE}) {
        SCOPED_TRACE(option);
        SurfaceChart fixture;
        fixture.chart.m_legendPosition = 4;
        // The test runs with the option on and off; with it off the series must report no level
        // entries, and the rest of the loop is skipped.
        fixture.chart.m_bSurfaceLevelLegend = option;
        CKTChartSurfaceSeries* series = fixture.Add(3, 3, Hill);
        series->SetLevelCount(4);
        fixture.UseEngine();
        // Recording starts before OnDraw, since the key fills that are looked for below are drawn
        // during that call.
        BeginRecording(fixture.gm);
        fixture.chart.SetDirty(TRUE);
        fixture.chart.OnDraw(&fixture.gm, fixture.chart.GetRect(), 1);
        const std::vector<std::string> log = fixture.gm.TakeLog();
        EXPECT_EQ(fixture.chart.GetLevelLegendSeries() == series, option != 0);
        if (!option) {
            EXPECT_EQ(series->GetLevelLegendEntryCount(), 0);
            continue;
        }
        ASSERT_EQ(series->GetLevelLegendEntryCount(), 4);
        // Lower than any real coordinate, so the first key passes the comparison with the one
        // before it.
        double previousBottom = -1e300;
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(level);
            CString text, expected;
            ASSERT_TRUE(series->GetLevelLegendText(level, text));
            series->GetLevelLabel(level, expected);
            // The legend must show the same text that the series gives as the label of the level.
            EXPECT_EQ(std::string(text), std::string(expected));
            CKTRect key, label;
            ASSERT_TRUE(series->GetLevelRects(level, key, label));
            EXPECT_GT(key.Width(), 0.0);
            EXPECT_GT(label.Width(), 0.0);
            EXPECT_GE(key.top, previousBottom);  // one below the other
            previousBottom = key.bottom;
            // Each key is filled with its level's colour.
            EXPECT_GE(FindRecorded(log, RecordingGraphicsManager::Describe(*series->GetFillBrush(level))), 0);
            // A click on the key names the level.
            const CKTPoint origin(fixture.chart.m_rectLegend.left + fixture.chart.m_legendAreaFormat.m_szContentPadding.cx,
                                  fixture.chart.m_rectLegend.top + fixture.chart.m_legendAreaFormat.m_szContentPadding.cy);
            DAVIChartHitInfo hit;
            // The key's rectangle is relative to the inner corner of the legend, so the origin is
            // added to reach chart coordinates. The mask allows two kinds of hit, and the checks
            // below want the 0x20 one, with the series slot first and the level second.
            ASSERT_TRUE(fixture.chart.HitTestWithMask(
                CKTPoint(origin.x + (key.left + key.right) / 2.0, origin.y + (key.top + key.bottom) / 2.0), &hit,
                0x10 | 0x20));
            EXPECT_EQ(hit.m_hitType, 0x20u);
            EXPECT_EQ(hit.m_nIndex1, 0);
            EXPECT_EQ(hit.m_nIndex2, level);
        }
    }
}
