// Ribbons and blocks of 3-D line series.
#include "toolkit/charts/KTLineChart3DImpl.h"

#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTChart3DPointShapes.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTLineChart3DImpl, CKTLineChartImpl)

namespace {

constexpr int kSplitRuns = 2;           // empty-point mode: the line breaks at empty points
constexpr int kBlockCurve = 0;          // curve type drawn as one block per point
constexpr double kWidthToModel = 0.01;  // the format's 3-D line width in cube units

}  // namespace

void CKTLineChart3DImpl::OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                               CKTChartSeries* series)
{
    // The base class goes first because the shapes are built from the screen points it calculates.
    // In a flat chart its result stands as it is.
    CKTLineChartImpl::OnCalcScreenPositions(gm, rectDiagram, series);
    if (series == nullptr || series->GetChart() == nullptr || !series->GetChart()->IsChart3D()) return;
    const int last = series->GetLastVisibleIndex();
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) CalcDataPointScreenRect(rectDiagram, series, i);
    // Labels anchor at the rectangles of the shapes just made.
    CalcDataLabels(gm, rectDiagram, series);
}

void CKTLineChart3DImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                       BOOL allSeries)
{
    if (KTIsInFlatChart(series)) CKTLineChartImpl::OnDrawDiagram(gm, rectDiagram, series, allSeries);
    else Draw3D(gm, rectDiagram, series);
}

void CKTLineChart3DImpl::CalcDataPointScreenRect(const CKTRect&, CKTChartSeries* series, int i)
{
    CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    if (chart == nullptr || chart->GetDiagram3D() == nullptr || series->GetAxis(0) == nullptr ||
        series->GetAxis(2) == nullptr)
        return;
    // Drops the old shape before anything else, so one from an earlier layout cannot remain if
    // this point gets none.
    series->SetDataPointShape3D(nullptr, i);
    const int n = series->GetDataPointCount();
    int j = i + 1;
    BOOL shaped = TRUE;
    // Finds the point where the ribbon ends. With points 5 and 6 empty, the ribbon from 4 is
    // dropped in split mode and reaches to 7 in the other modes.
    if (j < n && series->IsDataPointEmpty(j)) {
        if (series->GetIgnoreEmptyValues() == kSplitRuns) shaped = FALSE;
        else
            while (j < n && series->IsDataPointEmpty(j)) ++j;
    }
    const CKTPoint a = series->GetScreenPoint(i, 0);
    // With no later point, b equals a; the keep test below then rejects the ribbon.
    const CKTPoint b = j < n ? series->GetScreenPoint(j, 0) : a;
    // With a single depth row the shapes are centred at depth 0, otherwise at the point's own
    // depth.
    const double zc = chart->IsOneDepthRow() ? 0.0 : a.z;
    const double depth = ScaleByDepth(chart, KTHalfUnitSize(series->GetAxis(2)));
    KTRequestLineDepth(series);

    const DAVIChartFormatSeries* format = series->GetDataPointFormat(i);
    // A line width of 3 becomes 0.03 in the cube; a point without a format counts as width 1.
    const double w = (format != nullptr ? format->m_dblLineWidth3D : 1.0) * kWidthToModel;
    CKTChartShape3DCube cube;
    const BOOL ribbon = series->GetCurveType() != kBlockCurve;
    if (ribbon) cube.SetLine(a, b, w, zc, depth);
    else cube.SetRect(CKTRect(a.x - w / 2.0, a.x + w / 2.0, a.y - w / 2.0, a.y + w / 2.0), zc, depth);
    // A ribbon needs a following point to end at, while a block needs only its own. An empty point
    // keeps neither.
    const BOOL keep = shaped && !series->IsDataPointEmpty(i) && (!ribbon || j < n);
    KTFinishPointShape(series, i, cube, keep);
    // The rectangle comes from the new shape alone, never from the one before.
    series->SetDataPointRect(i, KTSideScreenBounds(cube, CKTChartShape3DCube::kLeft));
}
