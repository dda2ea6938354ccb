/*
 * Sets up a box plot series with its four line children, copies it and counts the places its boxes
 * share. Both constructors run InitBoxPlot, so the children exist before CopyFrom pairs them by
 * position. CalcClusterSize looks through the chart's series and stores the count that
 * GetClusterSize later returns.
 */
#include "toolkit/charts/KTChartBoxPlotSeries.h"

#include <algorithm>

#include "toolkit/charts/KTBoxPlotChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartBoxPlotSeries, CKTBaseChartMultiSeries)

namespace {

constexpr int kLineType = 1;
constexpr int kRangeGrouping = 4;

}  // namespace

CKTChartBoxPlotSeries::CKTChartBoxPlotSeries()
{
    m_nCategory = kBoxPlotType;
    InitBoxPlot(nullptr);
}

CKTChartBoxPlotSeries::CKTChartBoxPlotSeries(CKTChartVisualObject* chart, int type)
    : CKTBaseChartMultiSeries(chart, kBoxPlotType, type)
{
    InitBoxPlot(chart);
}

void CKTChartBoxPlotSeries::InitBoxPlot(CKTChartVisualObject* chart)
{
    m_strDefaultName = "Box Plot";
    m_bPrimary = TRUE;
    m_format.m_dataLabelFormat.m_options.m_labelPosition = m_nType == 1 ? 4 : 3;
    m_format.m_dwLegendContent = static_cast<int>(GetDefaultLegendContent());
    SetChartImpl(new CKTBoxPlotChartImpl);
    // The children come with every way of making the series, so a copy
    // can be laid out, painted and hit like the original.
    const int groupings[4] = {kRangeGrouping, kRangeGrouping, chart != nullptr ? chart->m_Type : 1, kRangeGrouping};
    // The order follows the Child enum. Only the third child, the means, takes the chart's type,
    // or 1 without a chart; the other three are ranges.
    for (int grouping : groupings) AddChildSeries(new CKTChartLineSeries(chart, kLineType, grouping));
}

void CKTChartBoxPlotSeries::CopyFrom(const CKTChartSeries& source)
{
    CKTBaseChartMultiSeries::CopyFrom(source);
    const auto* other = dynamic_cast<const CKTChartBoxPlotSeries*>(&source);
    // A source of another kind gives only its base data; the settings and children here stay as
    // they are.
    if (other == nullptr || other == this) return;
    m_bCustomWidth = other->m_bCustomWidth;
    m_nWidthPercent = other->m_nWidthPercent;
    m_bCustomOffset = other->m_bCustomOffset;
    m_nOffsetPercent = other->m_nOffsetPercent;
    m_nCapPercent = other->m_nCapPercent;
    m_nNotchPercent = other->m_nNotchPercent;
    // The smaller count bounds the loop, so neither side is read past its last child.
    for (int k = 0; k < std::min(GetChildCount(), other->GetChildCount()); ++k)
        GetChildSeries(k)->CopyFrom(*other->GetChildSeries(k));
}

double CKTChartBoxPlotSeries::GetDefaultShadowAngle() const
{
    const CKTChartAxis* x = GetAxis(0);
    return x != nullptr && x->IsVertical() ? 280.0 : 350.0;
}

void CKTChartBoxPlotSeries::CalcClusterSize()
{
    const CKTChartVisualObject* chart = GetChart();
    const CKTChartAxis* x = GetAxis(0);
    // Without a chart or an X axis the former size stays.
    if (chart == nullptr || x == nullptr) return;
    m_nClusterSize = 0;
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        const auto* other = dynamic_cast<const CKTChartBoxPlotSeries*>(chart->SeriesAt(i));
        if (other == nullptr || !other->IsShown() || !other->IsClustered()) continue;
        // This series counts itself too while it is shown and clustered. With three such box plots
        // on the axis, each gets a size of 3; one with its own width or offset is left out.
        if (other->GetAxis(0) == x || other->GetAxis(1) == x || other->GetAxis(2) == x) ++m_nClusterSize;
    }
}
