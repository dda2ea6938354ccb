#include "toolkit/charts/KTChartAxisZ.h"

#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartAxisZ, CKTChartAxisX)

namespace {

constexpr int kCrossAtDefaultEnd = 4;

}  // namespace

CKTChartAxisZ::CKTChartAxisZ()
{
    CKTChartAxisZ::CommonInit();
}

CKTChartAxisZ::CKTChartAxisZ(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxisX(axisID, defaultPosition, chart)
{
    CKTChartAxisZ::CommonInit();
}

void CKTChartAxisZ::CommonInit()
{
    // The X initialisation has run in the base constructor.
    m_crossType = kCrossAtDefaultEnd;
    m_bSeriesNamesAsLabels = 1;
}

BOOL CKTChartAxisZ::IsAxisVisible() const
{
    // One depth row of all series hides the axis too, once the chart tells it.
    return m_pChart != nullptr && m_pChart->IsChart3D() && CKTChartAxisX::IsAxisVisible();
}

CKTChartAxis* CKTChartAxisZ::GetPerpendicularAxis() const
{
    constexpr int kSecondaryDepthPosition = 5;
    if (m_pPerpendicularAxis != nullptr) return m_pPerpendicularAxis;
    return ChartAxis(m_nDefaultPosition == kSecondaryDepthPosition ? 1 : 0);
}
