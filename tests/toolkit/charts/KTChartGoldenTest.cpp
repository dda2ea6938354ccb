// The chart's drawing pass painted through the GDI graphics manager and
// compared with golden pictures: a line chart with title, legend and grid,
// the same with a data table, and a bar-like chart with the legend below;
// the flat walls and floor of a turned 3-D chart; a turned 3-D chart
// whose axes carry ticks, labels and grid lines on its walls; and the
// project's own line and column renderers with markers, a spline, a data
// table and a legend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ChartCanvas.h"
#include "ChartTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

using marlevo::testkit::MatchesGolden;
using marlevo::testkit::PixelCanvas;

namespace {

// Text edges may differ by a few levels between builds; shapes, colours
// and positions may not.
constexpr int kTolerance = 8;

// Lines through the points, square markers and a filled legend key, each
// series in its own colour.
class GoldenLineImpl : public TestChartImpl {
public:
    explicit GoldenLineImpl(const CKTColor& color) : m_brush(color) {}
    // Joins the first screen point of every data point that has one. A point without a screen
    // position is skipped, so its neighbours are joined directly.
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series, BOOL) override
    {
        CKTPointsArray points;
        for (int i = 0; i < series->GetDataPointCount(); ++i) {
            const CKTChartDataPoint* p = series->GetDataPoint(i);
            if (p->m_arScreenPoints.GetSize() > 0) points.Add(p->m_arScreenPoints[0]);
        }
        gm->DrawLines(points, m_brush, 2.0);
    }
    // The marker is the point's screen bounds filled as they are, so its size and place come from
    // the layout and not from this renderer.
    void OnDrawDiagramMarkers(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series) override
    {
        for (int i = 0; i < series->GetDataPointCount(); ++i)
            gm->FillRectangle(series->GetDataPoint(i)->m_rectScreenBounds, m_brush);
    }
    // Left empty to keep data labels out of these pictures.
    void OnDrawDiagramDataLabels(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*) override {}
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rect, const CKTChartSeries*, int) override
    {
        gm->FillRectangle(rect, m_brush);
    }

private:
    CKTBrush m_brush;
};

// Lays the points out like the test renderer but draws nothing, so only
// the axes and walls are in the picture.
class QuietImpl : public TestChartImpl {
public:
    void OnDrawDiagram(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*, BOOL) override {}
    void OnDrawDiagramMarkers(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*) override {}
    void OnDrawDiagramDataLabels(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*) override {}
    void OnDrawLegendKey(CKTGraphicsManager*, const CKTRect&, const CKTChartSeries*, int) override {}
};

// One picture to paint. The name serves both as the trace text and as the name of the golden, so
// renaming a scene means renaming its golden as well.
struct Scene {
    const char* name;
    int legendPosition;
    BOOL dataTable;
};

// Builds a new chart for every scene, so no setting carries over from one picture to the next.
void Paint(const Scene& scene, PixelCanvas& canvas)
{
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, canvas.width(), 0.0, canvas.height()));
    chart.m_strChartTitle = "Sales";
    chart.m_legendPosition = scene.legendPosition;
    chart.m_bShowDataTable = scene.dataTable;
    // Axis 0 carries the values, so its grid lines run across the plot behind both series.
    chart.GetChartAxis(0)->m_bShowMajorGridLines = TRUE;
    const struct {
        const char* name;
        std::vector<double> values;
        CKTColor color;
    } series[] = {
        {"North", {3.0, 7.0, 5.0, 9.0, 6.0}, CKTColor(0.8, 0.1, 0.1)},
        {"South", {2.0, 4.0, 8.0, 3.0, 5.0}, CKTColor(0.1, 0.3, 0.8)},
    };
    for (const auto& s : series) {
        CKTChartSeries* added = AddTestSeries(chart, s.name, s.values);
        // The plain renderer takes the place of the one AddTestSeries gave the series. This has to
        // happen before painting, since it draws both the lines and the legend keys.
        added->SetChartImpl(new GoldenLineImpl(s.color));
    }
    PaintChartOnCanvas(chart, canvas);
}

TEST(KTChartGolden, LayersMatchTheirGoldens)
{
    const Scene scenes[] = {
        {"chart_line_legend_right", 4, FALSE},
        {"chart_line_legend_bottom_table", 2, TRUE},
        {"chart_line_legend_top", 1, FALSE},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        // The negative height follows the Windows bitmap convention for rows stored from the top
        // down. The chart's rectangle is built from height(), with 0 as its top.
        PixelCanvas canvas(360, -240);
        Paint(scene, canvas);
        // A mismatch is recorded without stopping the loop, so one run reports every scene that
        // differs.
        EXPECT_TRUE(CanvasMatchesChartGolden(canvas, scene.name, kTolerance));
    }
}

TEST(KTChartGolden, WallsAndFloorMatchTheirGolden)
{
    const struct {
        const char* name;
        double xRotation, yRotation;
        BOOL wallShapes;
    } scenes[] = {
        {"chart_3d_walls_front", 20.0, 25.0, FALSE},
        {"chart_3d_walls_turned", 120.0, 35.0, FALSE},
        {"chart_3d_wall_shapes_front", 20.0, 25.0, TRUE},
        {"chart_3d_wall_shapes_turned", 200.0, 35.0, TRUE},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        PixelCanvas canvas(320, -240);
        CKTChartVisualObject chart;
        chart.SetRect(CKTRect(0.0, canvas.width(), 0.0, canvas.height()));
        // No series is added, which leaves only the walls and the floor to be painted.
        chart.m_Category = 21;
        chart.m_legendPosition = 0;
        CKTChartDiagram3D* diagram = chart.GetDiagram3D();
        // Stops the whole test, not just this scene, because everything after it reads through the
        // pointer.
        ASSERT_NE(diagram, nullptr);
        // The front scenes use the same angles with this switch off and on, so the two goldens
        // differ only by its effect.
        diagram->m_bUseWallsForAxes = scene.wallShapes;
        diagram->SetThickness(0.6);
        diagram->SetRotation(scene.xRotation, scene.yRotation, 0.3);
        // The three fills have clearly different colours, so a face painted with the wrong brush
        // goes well beyond the tolerance of 8 levels.
        diagram->m_wallFormat.m_brFillColor.CopyFrom(CKTBrush(CKTColor(0.85, 0.88, 0.95)));
        diagram->m_wallFormat.m_brFurther[0].CopyFrom(CKTBrush(CKTColor(0.75, 0.8, 0.9)));
        diagram->m_wallFormat.m_brFurther[2].CopyFrom(CKTBrush(CKTColor(0.6, 0.6, 0.6)));
        diagram->m_wallFormat.m_outlineFormat.m_brLineColor.CopyFrom(CKTBrush(CKTColor(0.2, 0.2, 0.4)));
        diagram->m_wallFormat.m_secondaryLine1.m_brLineColor.CopyFrom(CKTBrush(CKTColor(0.2, 0.2, 0.4)));
        PaintChartOnCanvas(chart, canvas);
        EXPECT_TRUE(CanvasMatchesChartGolden(canvas, scene.name, kTolerance));
    }
}

TEST(KTChartGolden, AxesOnTheWallsOfATurnedChartMatchTheirGolden)
{
    PixelCanvas canvas(360, -280);
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, canvas.width(), 0.0, canvas.height()));
    chart.m_Category = 21;
    chart.m_legendPosition = 0;
    // The quiet renderer still places the points, but keeps them out of the picture. The values
    // still count: they give the value axis a range that has to reach 47.
    AddTestSeries(chart, "North", {12.0, 30.0, 21.0, 47.0, 18.0})->SetChartImpl(new QuietImpl);
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    ASSERT_NE(diagram, nullptr);
    diagram->SetThickness(0.6);
    diagram->SetRotation(120.0, 30.0, 0.2);
    diagram->m_wallFormat.m_brFillColor.CopyFrom(CKTBrush(CKTColor(0.92, 0.93, 0.97)));
    diagram->m_wallFormat.m_outlineFormat.m_brLineColor.CopyFrom(CKTBrush(CKTColor(0.2, 0.2, 0.4)));
    CKTChartAxis* y = chart.GetChartAxis(0);
    // Grid lines are switched on for axis 0 here and for axis 2 below, so both sets of lines have
    // to follow the turned walls.
    y->m_bShowMajorGridLines = TRUE;
    y->m_minorTickMarkType = 2;
    chart.GetChartAxis(2)->m_bShowMajorGridLines = TRUE;
    PaintChartOnCanvas(chart, canvas);
    EXPECT_TRUE(CanvasMatchesChartGolden(canvas, "chart_3d_axes_on_walls_turned", kTolerance));
}

TEST(KTChartGolden, DepthChartsMatchTheirGoldens)
{
    // The type number selects the renderer: 21 for columns, 24 for areas and 25 for a surface, as
    // the scene names say.
    const struct {
        const char* name;
        int type;
    } scenes[] = {{"chart_3d_columns", 21}, {"chart_3d_areas", 24}, {"chart_3d_surface", 25}};
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        PixelCanvas canvas(360, -280);
        CKTChartVisualObject chart;
        chart.SetRect(CKTRect(0.0, canvas.width(), 0.0, canvas.height()));
        chart.m_Category = scene.type;
        // Only the surface scene has a legend; position 0 is used where none is wanted.
        chart.m_legendPosition = scene.type == 25 ? 4 : 0;
        CKTChartDiagram3D* diagram = chart.GetDiagram3D();
        ASSERT_NE(diagram, nullptr);
        diagram->SetRotation(25.0, 25.0, 0.2);
        if (scene.type == 25) {
            // The surface gets its data from the shared helper, while the other two types take the
            // two rows below.
            AddTestSurface(chart);
        } else {
            const std::vector<double> rows[] = {{12.0, 30.0, 21.0, 47.0, 18.0}, {8.0, 14.0, 26.0, 20.0, 31.0}};
            for (int r = 0; r < 2; ++r) {
                CKTChartSeries* series = chart.CreateSeries(scene.type, 1);
                chart.AddSeries(series);
                for (double v : rows[r]) series->AddDataPoint(v);
                // Only the second row of a column chart becomes pyramids, so one golden covers
                // both bar shapes. For an area series the cast gives null and nothing is changed.
                if (auto* bars = dynamic_cast<CKTChartBarSeries*>(series); bars != nullptr && r == 1)
                    bars->SetBarShape(CKTChartBarSeries::kPyramid);
            }
        }
        PaintChartOnCanvas(chart, canvas);
        EXPECT_TRUE(CanvasMatchesChartGolden(canvas, scene.name, kTolerance));
    }
}

}  // namespace

TEST(KTChartGolden, TheProjectsRenderersMatchTheirGoldens)
{
    const struct {
        const char* name;
        int category;
        int legendPosition;
        BOOL dataTable;
        // The number of rows used, counted from the first: the line scene leaves out "East".
        int seriesCount;
    } scenes[] = {
        {"chart_renderer_line_spline_table", 1, 2, TRUE, 2},
        {"chart_renderer_clustered_columns", 8, 4, FALSE, 3},
    };
    const std::vector<double> rows[] = {{3.0, 7.0, 5.0, 9.0, 6.0}, {2.0, 4.0, 8.0, 3.0, 5.0}, {6.0, 5.0, 4.0, 7.0, 8.0}};
    const char* names[] = {"North", "South", "East"};
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        PixelCanvas canvas(360, -240);
        CKTChartVisualObject chart;
        chart.SetRect(CKTRect(0.0, canvas.width(), 0.0, canvas.height()));
        chart.m_Category = scene.category;
        chart.m_strChartTitle = "Sales";
        chart.m_legendPosition = scene.legendPosition;
        chart.m_bShowDataTable = scene.dataTable;
        chart.GetChartAxis(2)->m_nColumnGapPercent = 150;
        for (int r = 0; r < scene.seriesCount; ++r) {
            // The series keeps the renderer it was created with. Unlike the scenes above, these
            // pictures test the real drawing code.
            CKTChartSeries* series = chart.CreateSeries(scene.category, 1);
            chart.AddSeries(series);
            series->m_strName = names[r];
            for (double v : rows[r]) series->AddDataPoint(v);
        }
        // Only the line scene is adjusted. Its two series differ in marker shape and in curve
        // type, so a single picture covers both choices.
        if (scene.category == 1) {
            chart.SeriesAt(0)->m_format.m_markerFormat.m_options.m_shape = 2;  // squares
            chart.SeriesAt(1)->SetCurveType(CKTLineChartImpl::kSpline);      // circles on a spline
        }
        PaintChartOnCanvas(chart, canvas);
        EXPECT_TRUE(CanvasMatchesChartGolden(canvas, scene.name, kTolerance));
    }
}

TEST(KTChartGolden, ALineChartSwitchedToShadowedColumnsAndToAHigherDpiMatchesItsGoldens)
{
    const std::vector<double> rows[] = {{3.0, 7.0, 5.0, 9.0, 6.0}, {2.0, 4.0, 8.0, 3.0, 5.0}, {6.0, 5.0, 4.0, 7.0, 8.0}};
    const char* names[] = {"North", "South", "East"};
    // One chart goes through all four pictures, so every step starts from the state the one before
    // left behind. Changing the order of the steps changes what the later goldens check.
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 360.0, 0.0, 240.0));
    chart.m_strChartTitle = "Sales";
    for (int r = 0; r < 3; ++r) {
        CKTChartSeries* series = chart.CreateSeries(1, 1);
        chart.AddSeries(series);
        series->m_strName = names[r];
        for (double v : rows[r]) series->AddDataPoint(v);
    }
    PixelCanvas lines(360, -240);
    PaintChartOnCanvas(chart, lines);
    EXPECT_TRUE(CanvasMatchesChartGolden(lines, "chart_whole_lines", kTolerance));

    // The type is switched after the chart has been painted as lines, so anything kept from that
    // first layout has to give way to the columns. No series is added again: names and values have
    // to survive the switch.
    chart.SetChartType(8, 1, FALSE, TRUE);
    PixelCanvas columns(360, -240);
    PaintChartOnCanvas(chart, columns);
    EXPECT_TRUE(CanvasMatchesChartGolden(columns, "chart_whole_columns", kTolerance));

    // Shadows go through the GDI+ manager (the GDI one casts none), which
    // also lays out the title, legend and axis labels in boxes of its own
    // measuring: a centred label measured in an unbounded box, or given a
    // box of its padding alone, lost its text.
    for (int r = 0; r < 3; ++r) chart.SeriesAt(r)->m_format.m_shadow.m_shadowType = 1;
    PixelCanvas shadowed(360, -240);
    // The template argument picks the GDI+ manager for this picture only; the other calls use the
    // helper's default.
    PaintChartOnCanvas<CKTGraphicsManagerGdiPlus>(chart, shadowed);
    EXPECT_TRUE(CanvasMatchesChartGolden(shadowed, "chart_whole_columns_shadows", kTolerance));
    // Shadows are switched off again, so that the last picture differs from the plain columns only
    // in size and resolution.
    for (int r = 0; r < 3; ++r) chart.SeriesAt(r)->m_format.m_shadow.m_shadowType = 0;

    // Both sides grow by half, 360 to 540 and 240 to 360, which matches the step from the usual 96
    // dpi to 144. The picture should therefore keep its proportions.
    chart.SetRect(CKTRect(0.0, 540.0, 0.0, 360.0));
    chart.OnDpiChanged(144);
    PixelCanvas larger(540, -360);
    PaintChartOnCanvas(chart, larger);
    EXPECT_TRUE(CanvasMatchesChartGolden(larger, "chart_whole_columns_144dpi", kTolerance));
}
