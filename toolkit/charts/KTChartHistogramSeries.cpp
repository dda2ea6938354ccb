/*
 * Sets up a histogram and keeps its base value inside the Y range. Both constructors finish in
 * InitHistogram, once the category and type are known.
 */
#include "toolkit/charts/KTChartHistogramSeries.h"

#include "toolkit/charts/KTHistogramChartImpl.h"

IMPLEMENT_DYNCREATE(CKTChartHistogramSeries, CKTChartSeries)

namespace {

constexpr int kHistogramType = 10;

}  // namespace

CKTChartHistogramSeries::CKTChartHistogramSeries()
{
    m_nCategory = kHistogramType;
    InitHistogram();
}

CKTChartHistogramSeries::CKTChartHistogramSeries(CKTChartVisualObject* chart, int type)
    : CKTChartSeries(chart, kHistogramType, type)
{
    InitHistogram();
}

void CKTChartHistogramSeries::InitHistogram()
{
    m_strDefaultName = "Histogram";
    m_baseValue = CKTChartValue();
    m_nColumnWidthPercent = 0;
    // Depends on the type, so m_nType must be set before this runs.
    m_format.m_dataLabelFormat.m_options.m_labelPosition = m_nType == 1 ? 4 : 3;
    SetChartImpl(new CKTHistogramChartImpl);
}

void CKTChartHistogramSeries::ResetMinMaxValues()
{
    CKTChartSeries::ResetMinMaxValues();
    if (m_nType == 2 || m_nType == 3 || m_nType == 4 || m_baseValue.isEmpty) return;
    // Seeding both limits keeps the base in the range as points widen it: base 10 with values 12
    // to 15 gives 10 to 15.
    SetMinValue(m_baseValue, CHART_VALUE_Y);
    SetMaxValue(m_baseValue, CHART_VALUE_Y);
}

void CKTChartHistogramSeries::CopyFrom(const CKTChartSeries& source)
{
    CKTChartSeries::CopyFrom(source);
    const auto* histogram = dynamic_cast<const CKTChartHistogramSeries*>(&source);
    // Another kind of series supplies only the base class part.
    if (histogram == nullptr || histogram == this) return;
    m_baseValue = histogram->m_baseValue;
    m_nColumnWidthPercent = histogram->m_nColumnWidthPercent;
}
