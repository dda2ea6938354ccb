// The project's bar, pie, pyramid and funnel renderers painted through the
// GDI graphics manager and compared with golden pictures: clustered
// columns with error bars and data labels, 100 %-stacked columns, flat and
// 3-D pies with their labels, a pyramid with labels at the plot's edges
// and a funnel with labels inside its segments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChartCanvas.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartPyramidSeries.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"

using marlevo::testkit::MatchesGolden;
using marlevo::testkit::PixelCanvas;

namespace {

// Text edges may differ by a few levels between builds; shapes, colours
// and positions may not.
constexpr int kKindsTolerance = 8;

// Error bars one unit below and above each value.
class UnitSpreadFormula : public CKTChartBaseFormula {
    DECLARE_DYNCREATE(UnitSpreadFormula)

public:
    void Calculate() override
    {
        CKTChartSeries* input = GetInputSeries(0);
        if (input == nullptr || m_pParentSeries == nullptr) return;
        for (int i = 0; i < input->GetDataPointCount(); ++i) {
            auto* point = new CKTChartDataPoint;
            const CKTChartValue v = input->GetValue(i, CHART_VALUE_Y);
            point->SetValue(CKTChartValue(v.value - 1.0), CHART_VALUE_Y);
            point->SetValue(CKTChartValue(v.value + 1.0), CHART_VALUE_SIZE);
            m_pParentSeries->AddDataPoint(point);
        }
    }
};

IMPLEMENT_DYNCREATE(UnitSpreadFormula, CKTChartBaseFormula)

void ShowLabels(CKTChartSeries* series, int position)
{
    series->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel = TRUE;
    series->m_format.m_dataLabelFormat.m_options.m_labelPosition = position;
}

struct KindScene {
    const char* name;
    int type, grouping, seriesCount, labelPosition;
    BOOL errorBars;
    BOOL connectorLines;  // pies draw none unless asked
};

}  // namespace

TEST(KTChartKindsGolden, BarPieAndPyramidRenderersMatchTheirGoldens)
{
    const KindScene scenes[] = {
        {"chart_kinds_clustered_error_bars", 8, 1, 3, 4, TRUE, TRUE},
        {"chart_kinds_columns_100", 8, 3, 3, -1, FALSE, TRUE},
        {"chart_kinds_pie_outside_labels", 2, 1, 1, 4, FALSE, TRUE},
        {"chart_kinds_pie_3d_labels", 3, 1, 1, 4, FALSE, FALSE},
        {"chart_kinds_pyramid_edge_labels", 4, 1, 1, 4, FALSE, TRUE},
        {"chart_kinds_funnel_inside_labels", 6, 1, 1, 2, FALSE, TRUE},
    };
    const std::vector<double> rows[] = {{3.0, 7.0, 5.0, 8.0}, {2.0, 4.0, 8.0, 3.0}, {6.0, 5.0, 4.0, 7.0}};
    const char* names[] = {"North", "South", "East"};
    const char* categories[] = {"Q1", "Q2", "Q3", "Q4"};
    UnitSpreadFormula spread;
    for (const KindScene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        PixelCanvas canvas(360, -240);
        CKTChartVisualObject chart;
        chart.SetRect(CKTRect(0.0, canvas.width(), 0.0, canvas.height()));
        chart.m_Category = scene.type;
        chart.m_Type = scene.grouping;
        chart.m_strChartTitle = "Sales";
        chart.m_legendPosition = 4;
        for (int r = 0; r < scene.seriesCount; ++r) {
            CKTChartSeries* series = chart.CreateSeries(scene.type, scene.grouping);
            chart.AddSeries(series);
            series->m_strName = names[r];
            for (size_t i = 0; i < rows[r].size(); ++i) series->AddDataPoint(CString(categories[i]), rows[r][i]);
            if (scene.labelPosition >= 0) ShowLabels(series, scene.labelPosition);
            if (scene.connectorLines) series->m_format.m_dataLabelFormat.m_options.m_bDrawLeaderLine = TRUE;
            if (scene.errorBars) ASSERT_TRUE(series->AddErrorBars(spread, 7));
        }
        PaintChartOnCanvas(chart, canvas);
        EXPECT_TRUE(CanvasMatchesChartGolden(canvas, scene.name, kKindsTolerance));
    }
}
