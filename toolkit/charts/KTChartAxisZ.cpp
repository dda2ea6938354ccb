/*
 * Reuses the category axis for the depth direction, with rows of series taking the place of data
 * points. Overriding IsOnAxis redirects the inherited X-values check to series attached by their
 * third axis. CalcMinMaxValues counts those series, or asks DepthRowCount when some are stacked,
 * and raises the range to that number. A chart with one depth row skips all this and gets a
 * fixed-size range and no label space.
 */
#include "toolkit/charts/KTChartAxisZ.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartAxisZ, CKTChartAxisX)

namespace {

constexpr int kCrossAtDefaultEnd = 4;
constexpr int kCrossAtValue = 3;

BOOL IsStackedInDepth(int grouping)
{
    return grouping == 2 || grouping == 3;
}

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
    // All series in one depth row leave nothing to show along the depth.
    return m_pChart != nullptr && m_pChart->IsChart3D() && !m_pChart->IsOneDepthRow() &&
           CKTChartAxisX::IsAxisVisible();
}

// An assigned axis wins; otherwise position 5 pairs with axis 1 and the other positions with axis
// 0.
CKTChartAxis* CKTChartAxisZ::GetPerpendicularAxis() const
{
    constexpr int kSecondaryDepthPosition = 5;
    if (m_pPerpendicularAxis != nullptr) return m_pPerpendicularAxis;
    return ChartAxis(m_nDefaultPosition == kSecondaryDepthPosition ? 1 : 0);
}

BOOL CKTChartAxisZ::IsOnAxis(const CKTChartSeries* series) const
{
    return series != nullptr && series->IsShown() && series->GetAxis(2) == this;
}

// With a single depth row the free ends become 0 and 1 and the result is TRUE even without series.
// Otherwise three unstacked series on a free category axis raise the maximum to 3, or to 4 when
// data is drawn between tick marks.
BOOL CKTChartAxisZ::CalcMinMaxValues()
{
    if (m_pChart != nullptr && m_pChart->IsOneDepthRow()) {
        if (!IsFixedMinimumDisplayValue()) m_dblMinimum = 0.0;
        if (!IsFixedMaximumDisplayValue()) m_dblMaximum = 1.0;
        m_nMaxIntervalCount = 1;
        return TRUE;
    }
    PresetRange();
    // The X version is bypassed on purpose of the count: it would raise the maximum to the number
    // of points in a series, while the depth needs the number of rows.
    const BOOL found = CKTChartAxis::CalcMinMaxValues();
    if (found && !IsFixedDisplayRange() && !IsValueAxis() && !IsFixedMinimumDisplayValue())
        m_dblMinimum = std::min(m_dblMinimum, 1.0);

    // A depth row per series; stacked series stand in the rows they share.
    int count = 0;
    BOOL stacked = FALSE;
    for (int i = 0; m_pChart != nullptr && i < m_pChart->GetSeriesCount(TRUE); ++i) {
        const CKTChartSeries* series = m_pChart->GetSeries(i);
        if (!IsOnAxis(series)) continue;
        ++count;
        stacked = stacked || IsStackedInDepth(series->GetGrouping());
    }
    // Series in one stack stand in the same row, so counting them singly would leave empty rows.
    if (stacked && !IsValueAxis()) count = DepthRowCount();
    if (!IsFixedDisplayRange() && !IsValueAxis()) {
        RaiseMaximum(count);
        m_nMaxIntervalCount = std::max(m_nMaxIntervalCount, count);
    }
    if (m_bUsesXValues && m_nMaxIntervalCount <= 2) m_nMaxIntervalCount = kMaxIntervalsUnlimited;
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    if (perpendicular != nullptr && perpendicular->m_crossType == kCrossAtValue && !m_pChart->IsChart3D()) {
        m_dblMinimum = std::min(m_dblMinimum, perpendicular->m_dblCrossOtherAxisValue);
        m_dblMaximum = std::max(m_dblMaximum, perpendicular->m_dblCrossOtherAxisValue);
    }
    if (IsDisplayDataBetweenTickMarks()) {
        m_nMaxIntervalCount = std::min(m_nMaxIntervalCount + 1, kMaxIntervalsUnlimited);
        RaiseMaximum(count + 1.0);
    } else if (!IsValueAxis()) {
        RaiseMaximum(count);
    }
    return TRUE;
}

// A series adds a row unless an earlier one on this axis is stacked with it, so the first of each
// stack is the one counted. Two series stacked together and a third on its own give 2 rows.
int CKTChartAxisZ::DepthRowCount() const
{
    int rows = 0;
    for (int i = 0; m_pChart != nullptr && i < m_pChart->GetSeriesCount(TRUE); ++i) {
        const CKTChartSeries* series = m_pChart->GetSeries(i);
        if (!IsOnAxis(series)) continue;
        BOOL sharesEarlierRow = FALSE;
        for (int j = 0; j < i && !sharesEarlierRow; ++j) {
            const CKTChartSeries* earlier = m_pChart->GetSeries(j);
            sharesEarlierRow = IsOnAxis(earlier) && IsStackedInDepth(series->GetGrouping()) &&
                               series->IsStackedWith(earlier);
        }
        if (!sharesEarlierRow) ++rows;
    }
    return rows;
}

// Values from 1 up map to series by dropping the fraction: 1 names series 0 and 2.7 names series
// 1. Positions without a series get the base label, and in thumbnail mode a series position stays
// blank.
void CKTChartAxisZ::GetDisplayedLabel(double value, CString& text) const
{
    if (OfferLabelToChart(value, text)) return;
    text.Empty();
    if (m_bUsesXValues || !m_bSeriesNamesAsLabels || m_pChart == nullptr || !std::isfinite(value)) {
        GetBaseLabel(value, text);
        return;
    }
    const double index = std::trunc(value - 1.0);
    // The bounds are checked on the double, before the cast, so a huge value cannot turn into a
    // wrong index.
    const CKTChartSeries* series =
        index >= 0.0 && index < m_pChart->GetSeriesCount(TRUE) ? m_pChart->GetSeries(static_cast<int>(index)) : nullptr;
    if (series == nullptr) {
        GetBaseLabel(value, text);
        return;
    }
    if (!m_bThumbnailMode) series->GetName(text);
}

void CKTChartAxisZ::CalcMaxLabelSize(CDC* dc)
{
    // Cleared first so that a size measured earlier does not keep reserving space once all series
    // share one row.
    m_szMaxLabelSize = CKTSize(0.0, 0.0);
    if (m_pChart == nullptr || !m_pChart->IsOneDepthRow()) CKTChartAxisX::CalcMaxLabelSize(dc);
}
