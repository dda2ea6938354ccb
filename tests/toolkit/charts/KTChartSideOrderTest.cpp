// The renderers' 3-D pass: sides collected from the points' shapes, sorted
// back to front, drawn through their draw-before lists (an explicit stack:
// long chains and cycles included), and no side kept after the pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartSide3D.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTBrush.h"

namespace {

using Cube = CKTChartShape3DCube;

// Writes down the depth of every side it is given.
class DepthLoggingEngine : public CKTEngine3D {
public:
    std::vector<double> depths;
    void DrawSide(const CKTPoint& p1, const CKTPoint&, const CKTPoint&, const CKTPoint&, const CKTBrush&,
                  const CKTBrush&, double, BOOL, BOOL) override
    {
        depths.push_back(p1.z);
    }
};

// A depth-testing engine that writes down how each side is asked for.
class DepthTestingEngine : public CKTEngine3D {
public:
    std::vector<std::pair<BOOL, BOOL>> calls;  // fill, outline
    int GetEngineType() const override { return kOpenGL; }
    void DrawSide(const CKTPoint&, const CKTPoint&, const CKTPoint&, const CKTPoint&, const CKTBrush&,
                  const CKTBrush&, double, BOOL fill, BOOL outline) override
    {
        calls.emplace_back(fill, outline);
    }
};

// A renderer that shows how many sides it still holds.
class ProbeImpl : public CKTBaseChartImpl {
public:
    INT_PTR HeldSides() const { return m_lstBackSides.GetCount() + m_lstFrontSides.GetCount(); }
};

// A cube whose transformed and screen points are its model points moved in depth.
Cube* PlacedCube(double x, double y, double shiftZ, const CKTChartDiagram3D& diagram)
{
    auto* cube = new Cube(CKTPoint(x, y), CKTPoint(x + 2, y), CKTPoint(x, y + 2), CKTPoint(x + 2, y + 2), 0.0, 2.0);
    CArray<CKTPoint> points;
    for (INT_PTR i = 0; i < cube->GetModelPoints().GetSize(); ++i) {
        CKTPoint p = cube->GetModelPoints()[i];
        p.z += shiftZ;
        points.Add(p);
    }
    cube->SetTransformedPoints(points);
    cube->SetScreenPoints(points);
    cube->CalcSides(&diagram);
    cube->CalcSidePolygons(CKTChartShape3D::kTransformed);
    return cube;
}

struct SideFixture : ::testing::Test {
    SideFixture()
    {
        chart.m_Category = 21;
        series = AddTestSeries(chart, "S", {1.0, 2.0});
        impl = new ProbeImpl;
        series->SetChartImpl(impl);
        const double shifts[] = {0.0, 10.0};  // point 0 near, point 1 far
        for (int i = 0; i < 2; ++i) {
            Cube* cube = PlacedCube(i, i, shifts[i], *chart.GetDiagram3D());
            cube->m_pSeries = series;
            cube->m_nDataPointIndex = i;
            series->SetDataPointShape3D(cube, i);
        }
    }
    CKTChartVisualObject chart;
    CKTChartSeries* series = nullptr;
    ProbeImpl* impl = nullptr;
};

}  // namespace

TEST_F(SideFixture, FarSidesAreDrawnFirst)
{
    KTChartSideList back, front;
    impl->Collect3DSides(&chart, back, front);
    EXPECT_GT(front.GetCount(), 0);
    EXPECT_GT(back.GetCount(), 0);
    impl->Sort3DSides(&chart, front);
    DepthLoggingEngine engine;
    for (POSITION pos = front.GetHeadPosition(); pos != nullptr;) front.GetNext(pos)->Draw(&engine, TRUE, TRUE);
    ASSERT_EQ(static_cast<INT_PTR>(engine.depths.size()), front.GetCount());
    // Every side of the far cube comes before the near cube's front side.
    size_t lastFar = 0, firstNear = engine.depths.size();
    for (size_t i = 0; i < engine.depths.size(); ++i) {
        if (engine.depths[i] >= 9.0) lastFar = i;
        else firstNear = std::min(firstNear, i);
    }
    EXPECT_LT(lastFar, firstNear);
}

TEST_F(SideFixture, ThePassKeepsNoSides)
{
    impl->Draw3D(nullptr, CKTRect(), series);
    EXPECT_EQ(impl->HeldSides(), 0);
    // Shapes replaced after a pass leave nothing dangling behind.
    series->SetDataPointShape3D(PlacedCube(5, 5, 3.0, *chart.GetDiagram3D()), 0);
    impl->Draw3D(nullptr, CKTRect(), series);
    EXPECT_EQ(impl->HeldSides(), 0);
}

TEST(SideOrder, LongChainsAndCyclesAreDrawnOnceWithoutRecursion)
{
    CKTChartDiagram3D diagram;
    std::unique_ptr<Cube> cube(PlacedCube(0, 0, 0.0, diagram));
    const CKTBrush brush(CKTColor(0.2, 0.4, 0.6));
    const double width = 1.0;
    constexpr int kCount = 200000;  // far deeper than a call stack goes
    std::vector<CKTChartSide3D> sides(kCount);
    for (int i = 0; i < kCount; ++i) {
        sides[i].m_pShape = cube.get();
        sides[i].m_nIndex = Cube::kFront;
        sides[i].m_bFrontFacing = TRUE;
        sides[i].m_pFillBrush = &brush;
        sides[i].m_pLineBrush = &brush;
        sides[i].m_pLineWidth = &width;
        if (i > 0) sides[i - 1].AddDrawBefore(&sides[i]);
    }
    sides[kCount - 1].AddDrawBefore(&sides[0]);  // a cycle back to the start
    CKTChartShape3D* hit = nullptr;
    EXPECT_FALSE(sides[0].HitTest(CKTPoint(500.0, 500.0), hit));
    EXPECT_TRUE(sides[0].HitTest(CKTPoint(1.0, 1.0), hit));
    EXPECT_EQ(hit, cube.get());

    DepthLoggingEngine engine;
    sides[0].Draw(&engine, TRUE, TRUE);
    EXPECT_EQ(engine.depths.size(), static_cast<size_t>(kCount));
    for (const CKTChartSide3D& side : sides) EXPECT_TRUE(side.m_bDrawn);
}

TEST_F(SideFixture, PointHitsTakeTheNearestFace)
{
    struct Case {
        CKTPoint at;
        BOOL hit;
        int index;
    } cases[] = {
        {CKTPoint(1.5, 1.5), TRUE, 0},  // both front faces: the near cube's
        {CKTPoint(2.5, 2.5), TRUE, 1},  // the far cube alone
        {CKTPoint(0.5, 0.5), TRUE, 0},
        {CKTPoint(10.0, 10.0), FALSE, -1},
    };
    for (const Case& c : cases) {
        DAVIChartHitInfo hit;
        EXPECT_EQ(series->HitTestDataPoint(c.at, &hit), c.hit) << c.at.x;
        if (c.hit) {
            EXPECT_EQ(hit.m_hitType, 0x200);
            EXPECT_EQ(hit.m_nIndex2, c.index) << c.at.x;
        }
    }
    series->m_bVisible = FALSE;
    DAVIChartHitInfo hit;
    EXPECT_FALSE(series->HitTestDataPoint(CKTPoint(1.5, 1.5), &hit));
}

TEST_F(SideFixture, DepthTestingEnginesFillFirstOrSortWhenTheyMust)
{
    auto* engine = new DepthTestingEngine;
    ASSERT_TRUE(chart.GetDiagram3D()->AttachEngine(engine, CKTEngine3D::kOpenGL));
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    diagram->m_bUseWallsForAxes = FALSE;  // the series' sides alone
    KTChartSideList back, front;
    impl->Collect3DSides(&chart, back, front);
    const size_t n = static_cast<size_t>(front.GetCount());
    const size_t all = n + static_cast<size_t>(back.GetCount());
    ASSERT_GT(n, 0u);
    const std::pair<BOOL, BOOL> filled(TRUE, FALSE), outlined(FALSE, TRUE), both(TRUE, TRUE);

    struct Row {
        BOOL sortWalls;
        double opacity;
        BOOL backSides;
        size_t fills, outlines, whole;
    } rows[] = {
        {FALSE, 1.0, TRUE, n, n, 0},   // opaque: every fill, then every outline
        {TRUE, 1.0, TRUE, 0, 0, n},    // walls among the series: sorted, each side whole
        {FALSE, 0.5, TRUE, 0, all - n, n},  // translucent: sorted, far sides (outlined) too
        {FALSE, 0.5, FALSE, 0, 0, n},  // unless the diagram leaves them out
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.opacity);
        diagram->m_bSortWallsWithSeries = row.sortWalls;
        diagram->m_bDrawTranslucentBackSides = row.backSides;
        chart.m_dblThemeOpacity = row.opacity;
        engine->calls.clear();
        impl->Draw3D(nullptr, CKTRect(), series);
        size_t fills = 0, outlines = 0, whole = 0;
        for (const auto& call : engine->calls) {
            fills += call == filled;
            outlines += call == outlined;
            whole += call == both;
        }
        EXPECT_EQ(fills, row.fills);
        EXPECT_EQ(outlines, row.outlines);
        EXPECT_EQ(whole, row.whole);
        if (row.fills > 0) {
            // No outline before the last fill.
            EXPECT_EQ(engine->calls[n - 1], filled);
            EXPECT_EQ(engine->calls[n], outlined);
        }
        EXPECT_EQ(impl->HeldSides(), 0);
    }
}

TEST_F(SideFixture, WallSidesJoinTheSeriesWhenSortedTogether)
{
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    diagram->CalcWallPoints();
    ASSERT_GT(diagram->GetWallCount(), 0);
    const auto wallSides = [&](BOOL sortWalls) {
        diagram->m_bSortWallsWithSeries = sortWalls;
        KTChartSideList back, front;
        impl->Collect3DSides(&chart, back, front);
        int walls = 0;
        for (KTChartSideList* list : {&back, &front}) {
            for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) walls += list->GetNext(pos)->m_bWallSide != 0;
        }
        return walls;
    };
    int visibleSides = 0;
    for (int i = 0; i < diagram->GetWallCount(); ++i) {
        if (diagram->GetWall(i)->m_bVisible) visibleSides += diagram->GetWall(i)->GetSideCount();
    }
    ASSERT_GT(visibleSides, 0);
    EXPECT_EQ(wallSides(TRUE), visibleSides);
    EXPECT_EQ(wallSides(FALSE), 0);
    diagram->m_bUseWallsForAxes = FALSE;  // flat walls are no shapes
    EXPECT_EQ(wallSides(TRUE), 0);
}

namespace {

// Counts the sides it is asked to draw.
class CountingEngine : public CKTEngine3D {
public:
    int sides = 0;
    void DrawSide(const CKTPoint&, const CKTPoint&, const CKTPoint&, const CKTPoint&, const CKTBrush&,
                  const CKTBrush&, double, BOOL, BOOL) override
    {
        ++sides;
    }
};

// The generic renderer, drawing in depth or not as told.
class DepthChoiceImpl : public CKTBaseChartImpl {
public:
    explicit DepthChoiceImpl(BOOL inDepth) : m_inDepth(inDepth) {}
    BOOL IsDrawnInDepth() const override { return m_inDepth; }

private:
    BOOL m_inDepth;
};

}  // namespace

TEST(WallsInDepth, WallsAreDrawnOnceBeforeTheSeriesOrOnceAmongThem)
{
    std::vector<int> counts;
    int frontWallSides = 0;
    for (BOOL inDepth : {FALSE, TRUE}) {
        for (BOOL sortWalls : {FALSE, TRUE}) {
            SCOPED_TRACE(std::to_string(inDepth) + std::to_string(sortWalls));
            CKTChartVisualObject chart;
            chart.m_Category = 21;
            chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
            CKTChartSeries* series = AddTestSeries(chart, "S", {1.0, 2.0});
            series->SetChartImpl(new DepthChoiceImpl(inDepth));
            auto* engine = new CountingEngine;
            CKTChartDiagram3D* diagram = chart.GetDiagram3D();
            ASSERT_TRUE(diagram->AttachEngine(engine, CKTEngine3D::kSoftware));
            diagram->m_bSortWallsWithSeries = sortWalls;
            RecordingGraphicsManager gm;
            gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
            gm.BeginDraw();
            chart.SetDirty(TRUE);
            chart.OnDraw(&gm, chart.GetRect(), 1);
            counts.push_back(engine->sides);
            frontWallSides = 0;
            for (int w = 0; w < diagram->GetWallCount(); ++w) {
                CKTChartShape3DWall* wall = diagram->GetWall(w);
                if (!wall->m_bVisible) continue;
                for (int i = 0; i < wall->GetSideCount(); ++i) frontWallSides += wall->GetSide(i).m_bFrontFacing != 0;
            }
        }
    }
    // The walls draw themselves before the series (all their sides, far
    // ones outlined) unless a renderer that draws in depth orders them with
    // the series; then each side facing the viewer is drawn once in that
    // pass. Never both.
    ASSERT_GT(counts[0], 0);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], counts[0]);
    ASSERT_GT(frontWallSides, 0);
    EXPECT_EQ(counts[3], frontWallSides);
}

// The pairs of sides are compared once for what the chart shows: paints that
// change nothing (a layout made again with the same geometry included) draw
// the same order without comparing again; a turn of the view compares once.
TEST(SideOrder, SidesAreComparedOncePerChangeNotPerPaint)
{
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 480.0, 0.0, 360.0));
    chart.m_Category = 24;
    chart.m_legendPosition = 0;
    std::vector<CKTChartSeries*> all;
    for (int s = 0; s < 2; ++s) {
        CKTChartSeries* series = chart.CreateSeries(24, 1);
        chart.AddSeries(series, -1);
        for (double v : {3.0, 5.0, 4.0, 6.0}) series->AddDataPoint(v + s);
        series->EnsureChartImpl();
        all.push_back(series);
    }
    const auto sorts = [&] {
        int n = 0;
        for (CKTChartSeries* series : all) n += series->GetChartImpl()->GetSideSortCount();
        return n;
    };
    const auto paint = [&] {
        RecordingGraphicsManager gm;
        BeginRecording(gm);
        chart.OnDraw(&gm, chart.GetRect(), 1);
        return gm.TakeLog();
    };
    const std::vector<std::string> first = paint();
    ASSERT_EQ(sorts(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(paint(), first) << "paint " << i;
    chart.SetDirty(TRUE);
    EXPECT_EQ(paint(), first) << "laid out again";
    EXPECT_EQ(sorts(), 1);

    ASSERT_TRUE(chart.GetDiagram3D()->SetRotation(200.0, 60.0, 0.1));
    const std::vector<std::string> turned = paint();
    EXPECT_NE(turned, first);
    EXPECT_EQ(sorts(), 2);
    EXPECT_EQ(paint(), turned);
    EXPECT_EQ(sorts(), 2);
}
