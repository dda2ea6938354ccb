/*
 * Sets up and scales the look of a stand-alone legend, passing each new ratio on to its outline
 * and title.
 */
#include "toolkit/charts/DAVIChartFormatLegendTable.h"

#include <algorithm>

DAVIChartFormatLegendTable::DAVIChartFormatLegendTable()
{
    m_outlineFormat.Reset();
    m_titleFormat.Reset();
}

void DAVIChartFormatLegendTable::SetScaleRatio(const CKTSize& ratio)
{
    m_outlineFormat.m_szScaleRatio = ratio;
    m_titleFormat.SetScaleRatio(ratio);
    m_szScaleRatio = ratio;
}

double DAVIChartFormatLegendTable::GetOutlineWidth() const
{
    // A width of 1.5 at scale 1 by 2 gives 3.
    return m_outlineFormat.m_dblWidth * std::max(m_outlineFormat.m_szScaleRatio.cx, m_outlineFormat.m_szScaleRatio.cy);
}
