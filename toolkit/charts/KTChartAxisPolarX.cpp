#include "toolkit/charts/KTChartAxisPolarX.h"

IMPLEMENT_DYNCREATE(CKTChartAxisPolarX, CKTChartAxisX)

namespace {

constexpr int kAngularMinorUnits = 5;
constexpr double kAngularMajorUnit = 15.0;
constexpr double kAngularMinorUnit = 3.0;
constexpr double kFullCircle = 360.0;

}  // namespace

CKTChartAxisPolarX::CKTChartAxisPolarX()
{
    CKTChartAxisPolarX::CommonInit();
}

CKTChartAxisPolarX::CKTChartAxisPolarX(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxisX(axisID, defaultPosition, chart)
{
    CKTChartAxisPolarX::CommonInit();
}

void CKTChartAxisPolarX::CommonInit()
{
    CKTChartAxisX::CommonInit();
    m_nMinorUnitCount = kAngularMinorUnits;
    m_dblMajorUnit = kAngularMajorUnit;
    m_dblMinDisplayedValue = 0.0;
    m_dblMinorUnit = kAngularMinorUnit;
    m_dblMaxDisplayedValue = kFullCircle;
    m_bRotateLabels = 0;
    m_bTickMarksWithGridFormat = 0;
    m_nStartAnglePosition = 1;
}
