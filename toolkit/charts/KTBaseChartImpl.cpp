#include "toolkit/charts/KTBaseChartImpl.h"

IMPLEMENT_DYNCREATE(CKTBaseChartImpl, CObject)

void CKTBaseChartImpl::OnCalcScreenPositions(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*) {}

void CKTBaseChartImpl::OnCalcDataPointLabelRect(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*, int) {}

void CKTBaseChartImpl::OnDrawDiagram(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*, BOOL) {}

void CKTBaseChartImpl::OnDrawDiagramMarkers(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*) {}

void CKTBaseChartImpl::OnDrawDiagramDataLabels(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*) {}

void CKTBaseChartImpl::OnDrawDiagramErrorBars(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*) {}

CKTSize CKTBaseChartImpl::OnCalcLegendKeySize(const CKTChartSeries*, int) const
{
    return CKTSize();
}

void CKTBaseChartImpl::OnDrawLegendKey(CKTGraphicsManager*, const CKTRect&, const CKTChartSeries*, int) {}

BOOL CKTBaseChartImpl::HitTest(const CKTChartSeries*, const CKTPoint&, DAVIChartHitInfo*, DWORD) const
{
    return FALSE;
}

int CKTBaseChartImpl::CompareHitShapes(const DAVIChartHitInfo&, const DAVIChartHitInfo&, BOOL) const
{
    return 0;
}
