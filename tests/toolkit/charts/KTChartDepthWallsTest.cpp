// Whole-chart paints of 3-D charts whose renderers draw in depth: the walls
// are drawn once, in the series' pass, and a surface seen from below leaves
// the floor unfilled.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"

namespace {

// Counts the sides it draws and notes the diagram's visible walls at each.
class SideCountingEngine : public CKTEngine3D {
public:
    explicit SideCountingEngine(const CKTChartDiagram3D* diagram) : m_diagram(diagram) {}
    void DrawSide(const CKTPoint&, const CKTPoint&, const CKTPoint&, const CKTPoint&, const CKTBrush&,
                  const CKTBrush&, double, BOOL, BOOL) override
    {
        ++sides;
        wallFlags.push_back(m_diagram->GetVisibleWalls());
    }

    int sides = 0;
    std::vector<DWORD> wallFlags;

private:
    const CKTChartDiagram3D* m_diagram;
};

struct DepthChart {
    explicit DepthChart(int type) : m_type(type)
    {
        chart.SetRect(CKTRect(0.0, 480.0, 0.0, 360.0));
        chart.m_Category = type;
        chart.m_legendPosition = 0;
        engine = new SideCountingEngine(chart.GetDiagram3D());
        chart.GetDiagram3D()->AttachEngine(engine, CKTEngine3D::kSoftware);
    }
    void AddValues(std::initializer_list<double> values)
    {
        CKTChartSeries* series = chart.CreateSeries(m_type, 1);
        chart.AddSeries(series, -1);
        for (double v : values) series->AddDataPoint(v);
    }
    void AddSurface()
    {
        auto* series = new CKTChartSurfaceSeries(&chart);
        chart.AddSeries(series);
        for (int z = 0; z < 3; ++z) {
            for (int x = 0; x < 3; ++x) {
                auto* p = new CKTChartDataPoint(static_cast<double>((x * 7 + z * 3) % 5), CHART_VALUE_Y);
                p->SetValue(CKTChartValue(static_cast<double>(x)), CHART_VALUE_X);
                p->SetValue(CKTChartValue(static_cast<double>(z)), CHART_VALUE_Z);
                series->AddDataPoint(p);
            }
        }
    }
    // Paints the whole chart; the sides the engine drew.
    int Paint()
    {
        engine->sides = 0;
        engine->wallFlags.clear();
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        chart.SetDirty(TRUE);
        chart.OnDraw(&gm, chart.GetRect(), 1);
        return engine->sides;
    }
    CKTChartDiagram3D& Diagram() { return *chart.GetDiagram3D(); }
    // The sides of every visible wall.
    int WallSides()
    {
        int count = 0;
        for (int w = 0; w < Diagram().GetWallCount(); ++w) {
            if (Diagram().GetWall(w)->m_bVisible) count += Diagram().GetWall(w)->GetSideCount();
        }
        return count;
    }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    SideCountingEngine* engine = nullptr;  // owned by the diagram
    int m_type;
};

}  // namespace

TEST(DepthWalls, LinesAreasAndBarsDrawTheWallsOnceAmongTheirShapes)
{
    for (int type : {21, 23, 24}) {
        SCOPED_TRACE(type);
        DepthChart fixture(type);
        fixture.AddValues({3.0, 5.0, 2.0, 4.0});
        fixture.AddValues({1.0, 2.0, 3.0, 2.0});
        CKTChartDiagram3D& diagram = fixture.Diagram();
        diagram.m_bSortWallsWithSeries = FALSE;
        const int wallsFirst = fixture.Paint();
        diagram.m_bSortWallsWithSeries = TRUE;
        const int sorted = fixture.Paint();

        // What the 3-D pass takes of the walls, and what they draw on their own.
        KTChartSideList back, front;
        diagram.CollectWallSides(back, front);
        ASSERT_GT(front.GetCount(), 0);
        const BOOL singleList = fixture.chart.SeriesAt(0)->GetChartImpl()->IsSingleSideList();
        const int inPass = static_cast<int>(front.GetCount() + (singleList ? back.GetCount() : 0));
        fixture.engine->sides = 0;
        diagram.BeginDraw3D(&fixture.gm);
        diagram.DrawWallShapes(&fixture.gm);
        const int onTheirOwn = fixture.engine->sides;
        diagram.EndDraw3D(fixture.chart.GetRect(), nullptr);
        ASSERT_GT(onTheirOwn, 0);

        // The series' sides are the same either way: the walls go either
        // before them (all their sides) or among them (those the pass takes),
        // never both.
        EXPECT_EQ(sorted - wallsFirst, inPass - onTheirOwn);
        EXPECT_GT(sorted, inPass);
    }
}

TEST(DepthWalls, ASurfaceChartDrawsItsWallsOnceAndTheFloorUnfilledFromBelow)
{
    for (BOOL sortWalls : {TRUE, FALSE}) {
        for (double yRotation : {25.0, -25.0}) {
            SCOPED_TRACE(std::to_string(sortWalls) + " " + std::to_string(yRotation));
            DepthChart fixture(CKTChartSurfaceSeries::kSurfaceType);
            fixture.AddSurface();
            CKTChartDiagram3D& diagram = fixture.Diagram();
            diagram.SetRotation(30.0, yRotation, 0.0);
            diagram.m_bSortWallsWithSeries = sortWalls;
            const DWORD flags = diagram.GetVisibleWalls();
            ASSERT_NE(flags & CKTChartDiagram3D::kFloorFill, 0u);
            const int sides = fixture.Paint();
            // Triangles are no sides: every side drawn is a wall's, each once.
            ASSERT_GT(sides, 0);
            EXPECT_LE(sides, fixture.WallSides());
            // Left to the renderer, the walls lose the floor's fill while
            // seen from below; drawn before the series they keep it.
            const bool unfilled = sortWalls && yRotation < 0.0;
            for (DWORD during : fixture.engine->wallFlags) {
                EXPECT_EQ((during & CKTChartDiagram3D::kFloorFill) == 0, unfilled);
            }
            EXPECT_EQ(diagram.GetVisibleWalls(), flags);
        }
    }
}
