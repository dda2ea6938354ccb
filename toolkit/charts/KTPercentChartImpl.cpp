#include "toolkit/charts/KTPercentChartImpl.h"

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartPercentSeries.h"
#include "toolkit/charts/KTLineChartImpl.h"

IMPLEMENT_DYNCREATE(CKTPercentChartImpl, CKTBaseChartImpl)

namespace {

constexpr DWORD kPercentHitDataPoint = 0x200;

}  // namespace

void CKTPercentChartImpl::OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                                CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    series->RecalcScreenPositions(rectDiagram);
    CalcDataLabels(gm, rectDiagram, series);
}

std::vector<int> CKTPercentChartImpl::GetDrawingOrder(const CKTChartPercentSeries* series) const
{
    return series->GetVisitOrder(series->m_bReverseOrder != m_bReverseDrawing);
}

std::vector<int> CKTPercentChartImpl::GetHitTestOrder(const CKTChartPercentSeries* series) const
{
    return series->GetVisitOrder(series->m_bReverseOrder != m_bReverseHitTest);
}

void CKTPercentChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series, BOOL)
{
    const auto* percent = dynamic_cast<const CKTChartPercentSeries*>(series);
    if (percent == nullptr || gm == nullptr) return;
    for (int i : GetDrawingOrder(percent)) DrawDataPoint(gm, series, i);
}

BOOL CKTPercentChartImpl::HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const
{
    if (series == nullptr || series->GetScreenPointCount(index) == 0) return FALSE;
    CKTRect r = series->GetDataPointRect(index);
    if (r.IsNull()) return FALSE;
    r.Normalize();
    return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
}

BOOL CKTPercentChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                                  DWORD kind) const
{
    const auto* percent = dynamic_cast<const CKTChartPercentSeries*>(series);
    if (percent == nullptr || hit == nullptr || kind != kPercentHitDataPoint || series->GetChart() == nullptr) return FALSE;
    for (int i : GetHitTestOrder(percent)) {
        if (HitTestDataPoint(point, series, i)) return CKTLineChartImpl::ReportHit(hit, kPercentHitDataPoint, i, point);
    }
    return FALSE;
}
