#include "toolkit/charts/KTChartAxisX.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CKTChartAxisX, CKTChartAxis)

namespace {

constexpr int kCategoryMinorUnits = 2;

}  // namespace

CKTChartAxisX::CKTChartAxisX()
{
    CKTChartAxisX::CommonInit();
}

CKTChartAxisX::CKTChartAxisX(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxis(axisID, defaultPosition, chart)
{
    CKTChartAxisX::CommonInit();
}

void CKTChartAxisX::CommonInit()
{
    CKTChartAxis::CommonInit();
    m_nMinorUnitCount = kCategoryMinorUnits;
    m_bFixedDisplayRange = 0;
    m_nMaxPointCount = 0;
    m_bUsesXValues = m_bOnlyFormulaSeries = m_bCategoriesScaled = 0;
    m_nMaxIntervalCount = 1;
    m_bDisplayDataBetweenTickMarks = 1;
}

void CKTChartAxisX::Reset()
{
    CKTChartAxis::Reset();
    m_bFixedDisplayRange = 0;
    m_arCategories.RemoveAll();
    m_nMaxIntervalCount = 1;
    m_nMaxPointCount = 0;
    m_bUsesXValues = m_bOnlyFormulaSeries = m_bCategoriesScaled = 0;
    m_bDisplayDataBetweenTickMarks = 1;
}

void CKTChartAxisX::GetDisplayedLabel(double value, CString& text) const
{
    text.Empty();
    if (!std::isfinite(value)) return;
    if (m_bUsesXValues) {
        CKTChartAxis::GetDisplayedLabel(value, text);
        return;
    }
    const double rounded = std::floor(value + 0.5);  // halves upward
    const INT_PTR count = m_arCategories.GetSize();
    if (count > 0 && rounded >= 1.0 && rounded <= static_cast<double>(count)) {
        text = m_arCategories[static_cast<INT_PTR>(rounded) - 1];
        if (!text.IsEmpty()) return;
    }
    CKTChartAxis::GetDisplayedLabel(rounded, text);
}
