/*
 * Builds a line series: both constructors turn the line on, choose a renderer and end by resetting
 * the figure and colour options.
 */
#include "toolkit/charts/KTChartLineSeries.h"

#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"

IMPLEMENT_DYNCREATE(CKTChartLineSeries, CKTChartSeries)

CKTChartLineSeries::CKTChartLineSeries()
{
    m_strDefaultName = "Line";
    m_format.m_nShowLine = 1;
    SetChartImpl(new CKTLineChartImpl);
    ResetLineOptions();
}

CKTChartLineSeries::CKTChartLineSeries(CKTChartVisualObject* chart, int category, int type)
    : CKTChartSeries(chart, category, type)
{
    m_strDefaultName = "Line";
    m_format.m_nShowLine = 1;
    // The depth kinds have their own renderer.
    if (CKTChartVisualObject::IsCategory3D(category)) CreateChartImpl(category);
    else SetChartImpl(new CKTLineChartImpl);
    ResetLineOptions();
}

void CKTChartLineSeries::SetFilledFigure(BOOL filled)
{
    m_bFilledFigure = filled;
    // Clearing the fill leaves the figure closed.
    if (filled) m_bClosedFigure = TRUE;
}

void CKTChartLineSeries::ResetLineOptions()
{
    m_bColorByPoint = m_bClosedFigure = m_bFilledFigure = FALSE;
    // Called from the constructors, so this virtual call reaches this class's own version, never
    // that of a derived class.
    m_nFillGradientType = GetDefaultFillGradientType();
}
