#include "toolkit/charts/KTChartAxisPolarY.h"

IMPLEMENT_DYNCREATE(CKTChartAxisPolarY, CKTChartAxisY)

CKTChartAxisPolarY::CKTChartAxisPolarY()
{
    CKTChartAxisPolarY::CommonInit();
}

CKTChartAxisPolarY::CKTChartAxisPolarY(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxisY(axisID, defaultPosition, chart)
{
    CKTChartAxisPolarY::CommonInit();
}

void CKTChartAxisPolarY::CommonInit()
{
    CKTChartAxisY::CommonInit();
    m_bRadialGridCircles = 1;
    m_bAlignToMajorUnit = 0;
}

CKTChartAxis* CKTChartAxisPolarY::GetPerpendicularAxis() const
{
    return m_pPerpendicularAxis != nullptr ? m_pPerpendicularAxis : ChartAxis(7);
}
