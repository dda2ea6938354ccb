#include "toolkit/charts/KTChartTernaryAxis.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CKTChartTernaryAxis, CKTChartAxis)

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFullScale = 100.0;
constexpr int kTernaryMaxIntervals = 100;
constexpr double kTernaryMajorUnit = 25.0;
constexpr double kTernaryMinorUnit = 5.0;
constexpr const char* kPairFormat = "%.3G/%.3G";
constexpr const char* kFractionFormat = "%.3G";

struct Component {
    const char* name;
    double labelAngle;
};

// By default position: 0 = B, 1 = C, 2 = A.
const Component kComponents[] = {
    {"B Component", -kPi / 3},
    {"C Component", kPi},
    {"A Component", kPi / 3},
};

}  // namespace

CKTChartTernaryAxis::CKTChartTernaryAxis()
{
    CKTChartTernaryAxis::CommonInit();
}

CKTChartTernaryAxis::CKTChartTernaryAxis(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxis(axisID, defaultPosition, chart)
{
    CKTChartTernaryAxis::CommonInit();
}

void CKTChartTernaryAxis::CommonInit()
{
    CKTChartAxis::CommonInit();
    m_nMaxIntervalCount = kTernaryMaxIntervals;
    m_bUsePerpendicularAxisExtent = 0;
    if (m_nDefaultPosition >= 0 && m_nDefaultPosition <= 2) {
        m_strAxisName = kComponents[m_nDefaultPosition].name;
        m_dblLabelAngle = kComponents[m_nDefaultPosition].labelAngle;
    }
    m_bDisplayAxisName = 1;
    m_bShowMajorGridLines = 1;
    m_minorTickMarkType = 2;
    m_nMinorUnitCount = 5;
    m_bFixedMajorUnit = 1;
    m_dblMajorUnit = kTernaryMajorUnit;
    m_dblMinorUnit = kTernaryMinorUnit;
    m_dblSlope = m_dblIntercept = 0.0;
    m_nLabelMode = 0;
    m_nNamePlacement = 0;
}

BOOL CKTChartTernaryAxis::CalcMinMaxValues()
{
    SetDataRange(0.0, kFullScale);
    return TRUE;
}

void CKTChartTernaryAxis::CalcMinMaxDisplayedValues(BOOL, double)
{
    m_dblMinDisplayedValue = 0.0;
    m_dblMaxDisplayedValue = kFullScale;
}

void CKTChartTernaryAxis::GetDisplayedLabel(double value, CString& text) const
{
    text.Empty();
    if (!std::isfinite(value)) return;
    switch (m_nLabelMode) {
    case 1:
        text.Format(kPairFormat, value, kFullScale - value);
        break;
    case 2:
        text.Format(kFractionFormat, value / kFullScale);
        break;
    default:
        CKTChartAxis::GetDisplayedLabel(value, text);
        break;
    }
}
