// Slabs of 3-D area series.
#include "toolkit/charts/KTAreaChart3DImpl.h"

#include <utility>
#include <vector>

#include "toolkit/charts/KTChart3DPointShapes.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartValue.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTAreaChart3DImpl, CKTAreaChartImpl)

namespace {

constexpr double kFlatLift = 1.1920928955078125e-7;  // 2^-23: a flat slab keeps some height
constexpr int kSimple = 1;
constexpr int kRange = 4;

bool IsStacked(int grouping)
{
    return grouping == 2 || grouping == 3;
}

// A cube whose vertices can swap top for bottom, which turns every side.
class SlabCube : public CKTChartShape3DCube {
public:
    using CKTChartShape3DCube::CKTChartShape3DCube;
    // Exchanges the model vertices in the pairs 0-1, 2-3, 4-5 and 6-7. The sides hidden earlier
    // are not touched here, so the caller names the sides to hide in terms of the corners before
    // the swap.
    void ReverseTopBottom()
    {
        for (const auto& pair : {std::pair{0, 1}, std::pair{2, 3}, std::pair{4, 5}, std::pair{6, 7}})
            std::swap(m_arModelPoints[pair.first], m_arModelPoints[pair.second]);
    }
};

}  // namespace

// One pass that shifts the last index found into the second-to-last before taking the new one.
// With points 0 to 4 where 1 and 3 are empty it ends with first 0, second-to-last 2 and last 4. A
// single non-empty point leaves the second-to-last at -1. The second-to-last point is the one that
// owns the final slab.
void CKTAreaChart3DImpl::FindNonEmptyIndexes(const CKTChartSeries* series)
{
    // Reset before the null check, so indexes of an earlier layout do not survive a call without a
    // series.
    m_nFirstNonEmpty = m_nSecondToLastNonEmpty = m_nLastNonEmpty = -1;
    if (series == nullptr) return;
    const int last = series->GetLastVisibleIndex();
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) {
        if (series->IsDataPointEmpty(i)) continue;
        if (m_nFirstNonEmpty < 0) m_nFirstNonEmpty = i;
        m_nSecondToLastNonEmpty = m_nLastNonEmpty;
        m_nLastNonEmpty = i;
    }
}

void CKTAreaChart3DImpl::OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                               CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    // Emptiness is known once the screen points are.
    CKTAreaChartImpl::OnCalcScreenPositions(gm, rectDiagram, series);
    FindNonEmptyIndexes(series);
    // In a flat chart the point rectangles and labels made by the base class stand as they are.
    if (!series->GetChart()->IsChart3D()) return;
    const int last = series->GetLastVisibleIndex();
    // Ascending order matters: the last non-empty point reads the shape that the second-to-last
    // one has just stored.
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) CalcDataPointScreenRect(rectDiagram, series, i);
    // Labels anchor at the rectangles of the shapes just made.
    CalcDataLabels(gm, rectDiagram, series);
}

void CKTAreaChart3DImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                       BOOL allSeries)
{
    if (KTIsInFlatChart(series)) CKTAreaChartImpl::OnDrawDiagram(gm, rectDiagram, series, allSeries);
    else Draw3D(gm, rectDiagram, series);
}

CKTRect CKTAreaChart3DImpl::SlabRect(const CKTChartSeries* series, const CKTChartShape3D& shape, int side)
{
    CKTRect rect = KTSideScreenBounds(shape, side);
    // A stacked rectangle collapses to its middle line, so a side from 10 to 50 gives top and
    // bottom 30.
    if (IsStacked(series->GetGrouping())) rect.top = rect.bottom = (rect.top + rect.bottom) / 2.0;
    return rect;
}

void CKTAreaChart3DImpl::CalcDataPointScreenRect(const CKTRect&, CKTChartSeries* series, int i)
{
    CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    const auto* area = dynamic_cast<const CKTChartAreaSeries*>(series);
    const CKTChartAxis* xAxis = series != nullptr ? series->GetAxis(0) : nullptr;
    const CKTChartAxis* yAxis = series != nullptr ? series->GetAxis(1) : nullptr;
    if (chart == nullptr || area == nullptr || chart->GetDiagram3D() == nullptr || xAxis == nullptr ||
        series->GetAxis(2) == nullptr)
        return;
    // Drops the shape of the previous layout first, since several returns below leave the point
    // without a new one.
    series->SetDataPointShape3D(nullptr, i);
    const int n = series->GetDataPointCount();
    if (i == m_nLastNonEmpty) {
        // The last point closes the slab of the one before.
        const CKTChartShape3D* before =
            m_nSecondToLastNonEmpty >= 0 ? series->GetDataPointShape3D(m_nSecondToLastNonEmpty) : nullptr;
        if (before != nullptr) series->SetDataPointRect(i, SlabRect(series, *before, CKTChartShape3DCube::kRight));
        return;
    }
    // No successor exists for the last stored point, so there is nothing to span.
    if (i == n - 1) return;

    BOOL keep = !series->IsDataPointEmpty(i);
    int j = i + 1;
    // When empty values are ignored, the slab reaches over them: with point 3 empty, the slab of
    // point 2 ends at point 4. If only empty points follow, keep is cleared and j is set back to n
    // - 1, which keeps the GetScreenPoint call below within the data.
    if (series->GetIgnoreEmptyValues() != 0) {
        while (j < n && series->IsDataPointEmpty(j)) ++j;
        if (j == n) {
            keep = FALSE;
            j = n - 1;
        }
    }
    const CKTPoint a = series->GetScreenPoint(i, 0), b = series->GetScreenPoint(j, 0);
    const CKTChartValue& baseValue = area->GetBaseValue3D();
    const CKTPoint origin =
        series->ValuesToScreenPoint({CKTChartValue(baseValue.isEmpty ? 0.0 : baseValue.value)}, i);
    // Series sharing one depth row are centred at depth 0; otherwise the point's own z places the
    // slab.
    const double zc = chart->IsOneDepthRow() ? 0.0 : a.z;
    const double depth = ScaleByDepth(chart, KTHalfUnitSize(series->GetAxis(2)));
    KTRequestLineDepth(series);

    // The lower ends: the baseline, or each point's own lower value (the
    // successor's, also across skipped empty points).
    const int grouping = series->GetGrouping();
    const CKTPoint lowI = grouping == kSimple ? origin : series->GetScreenPoint(i, 1);
    const CKTPoint lowJ = grouping == kSimple ? origin : series->GetScreenPoint(j, 1);
    const BOOL vertical = xAxis->IsVertical();
    CKTPoint tl, tr, bl, br;
    // The "top" corners take the lower ends and the "bottom" corners take the line itself;
    // ReverseTopBottom exchanges them later for range series and reversed axes.
    if (!vertical) {
        tl = CKTPoint(a.x, lowI.y, lowI.z);
        tr = CKTPoint(b.x, lowJ.y, lowJ.z);
        bl = a;
        br = b;
        // A line point level with the lower end of point i is raised by 2^-23, so a zero value on
        // the baseline still gives a slab with some height.
        if (tl.y == b.y) br.y += kFlatLift;
        if (tl.y == a.y) bl.y += kFlatLift;
    } else {
        tl = CKTPoint(lowI.x, a.y, lowI.z);
        tr = a;
        bl = CKTPoint(lowJ.x, b.y, lowJ.z);
        br = b;
        // With a vertical X axis the slab's height runs from a.y to b.y, so two points at the same
        // y would flatten it; both corners of the second point are moved.
        if (a.y == b.y) {
            bl.y += kFlatLift;
            br.y += kFlatLift;
        }
    }
    SlabCube slab(tl, tr, bl, br, zc, depth);

    // Two reversed axes cancel each other; only one reversed axis turns the slab.
    const BOOL reversed = (xAxis->m_bReverseOrder != 0) != (yAxis != nullptr && yAxis->m_bReverseOrder != 0);
    // A lone slab keeps both ends. With non-empty points 0 to 3 the slabs belong to 0, 1 and 2:
    // slab 0 hides its side towards the next, slab 1 hides both, and slab 2 hides the one towards
    // the previous.
    if (m_nFirstNonEmpty != m_nSecondToLastNonEmpty) {
        using Cube = CKTChartShape3DCube;
        // The sides towards the previous and the next slab.
        const int towardsPrevious = !vertical ? Cube::kLeft : reversed ? Cube::kBottom : Cube::kTop;
        const int towardsNext = !vertical ? Cube::kRight : reversed ? Cube::kTop : Cube::kBottom;
        if (i != m_nFirstNonEmpty) slab.SetSideHidden(towardsPrevious, TRUE);
        if (i != m_nSecondToLastNonEmpty) slab.SetSideHidden(towardsNext, TRUE);
    }
    if (grouping == kRange || reversed) slab.ReverseTopBottom();
    KTFinishPointShape(series, i, slab, keep);
    series->SetDataPointRect(i, SlabRect(series, slab, CKTChartShape3DCube::kLeft));
}
