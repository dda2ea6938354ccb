#include "toolkit/charts/KTChartAxisZ.h"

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
