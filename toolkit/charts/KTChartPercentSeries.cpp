/*
 * Keeps each data point's percentage of the series total, folds small points into one group point,
 * and works out the square cell and caption a series gets in the plot. CalcPercentages rebuilds
 * the derived state in one go: total, grouped total, group point, shares and, when sorting is on,
 * the sorted list. It runs on data changes, after SetValue and before layout; the value, text and
 * order methods read its result, so a changed grouping or sorting option is fully applied only
 * after it runs again. Placement is separate: CalcTitleSize must run before GetCellRect and
 * GetTitleRect, which take the caption's size from m_szTitle.
 */
#include "toolkit/charts/KTChartPercentSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTPercentChartImpl.h"
#include "toolkit/core/KTGeometryRoutines.h"

IMPLEMENT_DYNCREATE(CKTChartPercentSeries, CKTChartSeries)

namespace {

constexpr double kTinyTotal = 2.220446049250313e-16;

// Takes the magnitude of the value, so -25 in a total of 200 gives 12.5. A total below kTinyTotal
// gives 0 and avoids a division by zero when every point is zero, empty or skipped.
double ShareOf(double value, double total)
{
    return total < kTinyTotal ? 0.0 : std::fabs(value) * 100.0 / total;
}

}  // namespace

CKTChartPercentSeries::CKTChartPercentSeries()
{
    ResetPercentOptions();
}

CKTChartPercentSeries::CKTChartPercentSeries(CKTChartVisualObject* chart, int category, int type)
    : CKTChartSeries(chart, category, type)
{
    ResetPercentOptions();
}

// Leaves the group label and category texts, the share records and the sorted list as they are;
// only CalcPercentages brings the last two back in step with the totals cleared here.
void CKTChartPercentSeries::ResetPercentOptions()
{
    m_nTitlePosition = 1;
    m_bSortByValue = m_bReverseOrder = FALSE;
    m_bGroupSmallValues = m_bMergeGroupedLegendEntries = FALSE;
    m_dblGroupThreshold = 0.0;
    m_bSingleSeriesTitle = FALSE;
    m_dblTotal = m_dblGroupedTotal = 0.0;
    m_nGroupPointIndex = -1;
}

const CKTPercentChartImpl* CKTChartPercentSeries::GetPercentImpl() const
{
    return dynamic_cast<const CKTPercentChartImpl*>(GetChartImpl());
}

// ---- Point rules ----

BOOL CKTChartPercentSeries::IsPointPresent(int index) const
{
    if (!IsDataPointStored(index)) return FALSE;
    for (const CKTChartValue& v : GetDataPointValues(index)) {
        // One finite component is enough: a point with an empty main value but another finite
        // component is present and counts as 0.
        if (!v.isEmpty && std::isfinite(v.value)) return TRUE;
    }
    return FALSE;
}

double CKTChartPercentSeries::GetMainValue(int index) const
{
    // The base class is named on purpose. This class's own GetValue answers the grouped total for
    // the group point, which would spoil the comparisons with the group limit.
    const CKTChartValue v = CKTChartSeries::GetValue(index, CHART_VALUE_Y);
    return v.isEmpty || !std::isfinite(v.value) ? 0.0 : v.value;
}

BOOL CKTChartPercentSeries::IsSkippedNegative(int index) const
{
    return m_bSkipNegative && GetMainValue(index) < 0.0;
}

double CKTChartPercentSeries::GetGroupLimit() const
{
    // Turns the threshold into a data value: 5 percent of a total of 200 gives 10. It reads
    // m_dblTotal, so the total has to be summed before the limit means anything.
    return m_bGroupSmallValues && m_dblGroupThreshold > 0.0 ? m_dblGroupThreshold / 100.0 * m_dblTotal : 0.0;
}

BOOL CKTChartPercentSeries::IsSmallPoint(int index) const
{
    // The negated comparison also turns away a NaN threshold, which a plain "<= 0.0" test would
    // let through.
    if (!m_bGroupSmallValues || !(m_dblGroupThreshold > 0.0) || !IsPointPresent(index)) return FALSE;
    return std::fabs(GetMainValue(index)) < GetGroupLimit();
}

BOOL CKTChartPercentSeries::IsHiddenByGrouping(int index) const
{
    // The group point is itself small, but it stays visible to stand for all the others.
    return index != m_nGroupPointIndex && IsSmallPoint(index);
}

BOOL CKTChartPercentSeries::IsPointShown(int index) const
{
    return IsPointPresent(index) && !IsSkippedNegative(index) && !IsHiddenByGrouping(index);
}

double CKTChartPercentSeries::GetPercent(int index) const
{
    // The size check covers points added since the shares were last built; they read as 0 until
    // the next CalcPercentages.
    if (!IsPointPresent(index) || index >= static_cast<int>(m_arShares.size())) return 0.0;
    const Share& share = m_arShares[index];
    if (m_bGroupSmallValues && share.grouped) return ShareOf(m_dblGroupedTotal, m_dblTotal);
    return share.percent;
}

// ---- Derived state ----

BOOL CKTChartPercentSeries::CalcPercentages()
{
    // The old state is cleared before the early return, so a series without a chart, renderer or
    // points reports zero totals and no group point, not stale ones.
    m_nGroupPointIndex = -1;
    m_dblTotal = m_dblGroupedTotal = 0.0;
    m_arShares.assign(static_cast<size_t>(GetDataPointCount()), Share());
    m_arSorted.clear();
    if (GetChart() == nullptr || GetChartImpl() == nullptr || GetDataPointCount() == 0) return FALSE;
    const int n = GetDataPointCount();
    for (int i = 0; i < n; ++i) {
        const double v = GetMainValue(i);
        // Magnitudes are summed, so a negative value that is not skipped enlarges the total like a
        // positive one.
        if (IsPointPresent(i) && v != 0.0 && !IsSkippedNegative(i)) m_dblTotal += std::fabs(v);
    }
    // With the values 60, 35, 3 and 2 and a threshold of 5, the total is 100 and the limit 5. The
    // grouped total becomes 3 + 2 = 5, point 2 is the group point and point 3 is hidden, so the
    // drawn shares 60, 35 and 5 still add up to 100.
    const double limit = GetGroupLimit();
    if (limit > 0.0) {
        for (int i = 0; i < n; ++i) {
            const double v = GetMainValue(i);
            if (IsPointPresent(i) && v != 0.0 && !IsSkippedNegative(i) && std::fabs(v) < limit)
                m_dblGroupedTotal += std::fabs(v);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!IsPointPresent(i) || IsSkippedNegative(i)) continue;
        const double v = GetMainValue(i);
        Share& share = m_arShares[i];
        share.percent = ShareOf(v, m_dblTotal);
        // The test is strict: a point exactly at the limit stays on its own.
        if (limit > 0.0 && std::fabs(v) < limit) {
            if (m_nGroupPointIndex < 0) {
                m_nGroupPointIndex = i;
            } else if (m_bMergeGroupedLegendEntries) {
                // A merged point is not marked as grouped, so it keeps its own percentage and only
                // loses its legend entry. Without merging, each small point carries the group's
                // percentage.
                share.mergedAway = TRUE;
                continue;
            }
            share.grouped = TRUE;
        }
    }
    // Sorting compares GetPercent results, so it has to wait until all shares and group marks are
    // set.
    if (m_bSortByValue) BuildSortedPoints();
    return TRUE;
}

void CKTChartPercentSeries::BuildSortedPoints()
{
    m_arSorted.clear();
    const int n = GetDataPointCount();
    for (int i = 0; i < n; ++i) {
        if (!IsPointPresent(i) || GetMainValue(i) == 0.0 || IsSkippedNegative(i)) continue;
        const double p = GetPercent(i);
        // Before the first listed point of at least this share: ascending,
        // a later point before an earlier one of the same share.
        auto at = std::find_if(m_arSorted.begin(), m_arSorted.end(), [&](int k) { return GetPercent(k) >= p; });
        // Shares of 20, 50 and 20 for points 0, 1 and 2 end up in the order 2, 0, 1.
        m_arSorted.insert(at, i);
    }
}

std::vector<int> CKTChartPercentSeries::GetVisitOrder(BOOL reversed) const
{
    std::vector<int> order;
    const int n = GetDataPointCount();
    if (m_bSortByValue) {
        for (int k : m_arSorted) {
            // Drops indexes beyond the current count, which the list can still hold if points were
            // removed after it was built.
            if (k < n) order.push_back(k);
        }
    } else {
        order.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) order[i] = i;
    }
    if (reversed) std::reverse(order.begin(), order.end());
    return order;
}

void CKTChartPercentSeries::OnDataChanged(int)
{
    CalcPercentages();
}

BOOL CKTChartPercentSeries::SetValue(int index, const CKTChartValue& value, int component)
{
    if (!CKTChartSeries::SetValue(index, value, component)) return FALSE;
    // One new value changes the total and with it the share of every point, so everything is
    // rebuilt, not just this point.
    CalcPercentages();
    return TRUE;
}

// ---- Values and texts ----

CKTChartValue CKTChartPercentSeries::GetValue(int index, int component) const
{
    if (index < 0 || index >= GetDataPointCount()) return CKTChartValue();
    const bool group = index == m_nGroupPointIndex && m_bGroupSmallValues && m_dblGroupThreshold > 0.0 &&
                       !(m_bLegendLabelMode && m_bMergeGroupedLegendEntries);
    const bool grouped = index < static_cast<int>(m_arShares.size()) && m_arShares[index].grouped;
    // For the values 60, 35, 3 and 2 with a threshold of 5, the group point (index 2) normally
    // answers 5 for both Y and X, while component 6 still gives its own share of 3. Components 8
    // and 9 hold a number only for points marked as grouped.
    switch (component) {
    case CHART_VALUE_Y:
        if (group) return CKTChartValue(m_dblGroupedTotal);
        return CKTChartSeries::GetValue(index, component);
    case CHART_VALUE_X:
        if (group) return GetValue(index, kGroupPercentComponent);
        return GetValue(index, kPercentComponent);
    case kPercentComponent:
        if (!IsPointPresent(index) || IsSkippedNegative(index)) return CKTChartValue();
        return CKTChartValue(index < static_cast<int>(m_arShares.size()) ? m_arShares[index].percent : 0.0);
    case kGroupTotalComponent: return grouped ? CKTChartValue(m_dblGroupedTotal) : CKTChartValue();
    case kGroupPercentComponent: return grouped ? CKTChartValue(ShareOf(m_dblGroupedTotal, m_dblTotal)) : CKTChartValue();
    default: return CKTChartSeries::GetValue(index, component);
    }
}

BOOL CKTChartPercentSeries::IsDataPointShownInLegend(int index) const
{
    if (!CKTChartSeries::IsDataPointShownInLegend(index)) return FALSE;
    if (index < static_cast<int>(m_arShares.size()) && m_arShares[index].mergedAway) return FALSE;
    return GetMainValue(index) >= 0.0 || !m_bSkipNegative;
}

BOOL CKTChartPercentSeries::IsGroupTextPoint(int index) const
{
    // The check for a negative index matters: without a group point m_nGroupPointIndex is -1, and
    // an index of -1 would match it.
    return index >= 0 && index == m_nGroupPointIndex && !(m_bLegendLabelMode && !m_bMergeGroupedLegendEntries);
}

BOOL CKTChartPercentSeries::GetGroupLabelText(int index, CString& text) const
{
    if (!IsGroupTextPoint(index)) return FALSE;
    text = m_strGroupLabel;
    if (text.IsEmpty()) text = m_strGroupCategory;
    // The threshold is rounded to a whole number, so 4.6 reads "(< 5%)".
    if (text.IsEmpty()) text.Format("(< %.0f%%)", m_dblGroupThreshold);
    return TRUE;
}

BOOL CKTChartPercentSeries::GetCategoryText(int index, CString& text) const
{
    if (IsGroupTextPoint(index) && m_strGroupLabel.IsEmpty() && !m_strGroupCategory.IsEmpty()) {
        text = m_strGroupCategory;
        return TRUE;
    }
    return CKTChartSeries::GetCategoryText(index, text);
}

BOOL CKTChartPercentSeries::GetDataLabelText(int index, DWORD content, CString& text) const
{
    if (IsGroupTextPoint(index)) {
        // The chart's hook is asked first and can replace the group's text altogether.
        if (GetChart() != nullptr && GetChart()->OnGetDataLabelText(this, index, content, text)) return TRUE;
        // A group category alone goes through the base's category part.
        if (!m_strGroupLabel.IsEmpty() || m_strGroupCategory.IsEmpty()) {
            GetGroupLabelText(index, text);
            return TRUE;
        }
    }
    return CKTChartSeries::GetDataLabelText(index, content, text);
}

BOOL CKTChartPercentSeries::GetTooltip(int index, CString& title, CString& text) const
{
    const CKTChartAxis* x = GetAxis(0);
    const CKTChartAxis* y = GetAxis(1);
    if (x == nullptr || y == nullptr) return TRUE;
    const BOOL hooked = GetChart() != nullptr && GetChart()->OnGetTooltipTitle(this, index, title);
    if (!hooked) title = m_strName.IsEmpty() ? m_strDefaultName : m_strName;
    // A negative index asks for the series as a whole: it gets a title but no value text.
    if (index < 0) return !title.IsEmpty();
    if (CKTChartSeries::GetValue(index, CHART_VALUE_Y).isEmpty) return TRUE;
    if (!hooked && !GetGroupLabelText(index, title)) x->GetDisplayedLabel(index + 1, title);
    // Rings of several series share one pie, so the series name goes in front to tell them apart,
    // as in "Sales: East".
    if (title.IsEmpty()) title = m_strName.IsEmpty() ? m_strDefaultName : m_strName;
    else if (IsNestedRings() && !m_strName.IsEmpty()) title = m_strName + ": " + title;
    CString value;
    // Read through this class's GetValue, so the group point shows the grouped total and
    // percentage and not its own small value.
    const CKTChartValue shown = GetValue(index, CHART_VALUE_Y);
    y->GetDisplayedLabel(shown.isEmpty ? 0.0 : shown.value, value);
    const CKTChartValue percent = GetValue(index, CHART_VALUE_X);
    text.Format("%d: %s (%3.1f%%)", index + 1, static_cast<LPCSTR>(value), percent.isEmpty ? 0.0 : percent.value);
    return TRUE;
}

// ---- Cells and caption ----

int CKTChartPercentSeries::GetCountedSeries() const
{
    return GetChart() != nullptr ? GetChart()->GetSeriesCount(FALSE) : 0;
}

int CKTChartPercentSeries::GetSeriesPosition() const
{
    const CKTChartVisualObject* chart = GetChart();
    if (chart == nullptr) return -1;
    int position = 0;
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        const CKTChartSeries* series = chart->SeriesAt(i);
        if (series == this) return position;
        // Empty slots are not counted, which keeps the positions free of gaps for the grid.
        if (series != nullptr) ++position;
    }
    return -1;
}

void CKTChartPercentSeries::CalcTitleSize(CKTGraphicsManager* gm)
{
    // Cleared first, so each early return below leaves a zero size, which GetCellRect and
    // GetTitleRect take as no caption.
    m_szTitle = CKTSize();
    const CKTChartVisualObject* chart = GetChart();
    if (m_nTitlePosition == 0 || chart == nullptr || gm == nullptr || m_strName.IsEmpty() || IsNestedRings()) return;
    if (GetCountedSeries() < (m_bSingleSeriesTitle ? 1 : 2)) return;
    if (chart->m_bThumbnailMode && (chart->m_nThumbnailFlags & CKTChartVisualObject::kThumbnailKeepSeriesTitles) == 0)
        return;
    const CKTSize text = chart->OnCalcTextSize(gm, m_strName, m_titleFormat.m_textFormat,
                                               CKTChartVisualObject::GetLabelWrapWidth(m_titleFormat));
    const CKTSize& scale = m_titleFormat.m_szScaleRatio;
    // Padding is scaled and added on both sides: a text 80 wide with padding 4 at scale 1.5
    // measures 92.
    m_szTitle = CKTSize(text.cx + 2.0 * m_titleFormat.m_szContentPadding.cx * scale.cx,
                        text.cy + 2.0 * m_titleFormat.m_szContentPadding.cy * scale.cy);
}

CKTRect CKTChartPercentSeries::GetCellRect(const CKTRect& rectPlot) const
{
    CKTRect r = rectPlot;
    if (r.Width() == 0.0 || r.Height() == 0.0 || GetChart() == nullptr || IsNestedRings()) return r;
    const int n = GetCountedSeries();
    const int k = GetSeriesPosition();
    if (n > 1 && k >= 0) {
        const double cell = GridCellSizeForCount(r.Size(), n);
        // More series than the plot has room for: no cell at all.
        if (cell <= 0.0) return CKTRect();
        // If the cell size is 100 in a 320 by 200 plot with five series, there are 3 columns and 2
        // rows with 10 to spare on the left and right. The fourth series (k = 3) takes column 0 of
        // row 1. The lower bound of 1 keeps the column count usable as a divisor below.
        const int columns = std::clamp(static_cast<int>(r.Width() / cell), 1, n);
        const int rows = std::clamp(static_cast<int>(r.Height() / cell), 1, n);
        const double spareX = std::max(0.0, (r.Width() - columns * cell) / 2.0);
        const double spareY = std::max(0.0, (r.Height() - rows * cell) / 2.0);
        const double left = r.left + spareX + (k % columns) * cell;
        const double top = r.top + spareY + (k / columns) * cell;
        r = CKTRect(left, left + cell, top, top + cell);
    }
    // Uses the same series count rule as CalcTitleSize, so a size measured before series were
    // removed takes no room.
    const bool caption = m_nTitlePosition != 0 && n >= (m_bSingleSeriesTitle ? 1 : 2);
    if (caption && m_szTitle.cx != 0.0 && m_szTitle.cy != 0.0) {
        if (m_nTitlePosition == 1) r.top += m_szTitle.cy;
        else if (m_nTitlePosition == 2) r.bottom -= m_szTitle.cy;
    }
    return r;
}

CKTRect CKTChartPercentSeries::GetAxesRect() const
{
    return GetCellRect(CKTChartSeries::GetAxesRect());
}

CKTRect CKTChartPercentSeries::GetTitleRect(const CKTRect& rectPlot) const
{
    if (m_szTitle.cx == 0.0 || m_szTitle.cy == 0.0 || IsNestedRings()) return CKTRect();
    const CKTRect r = GetCellRect(rectPlot);
    if (r.IsNull()) return CKTRect();
    // GetCellRect has already cut the caption off, so it lies just outside the returned cell: a
    // cell from 0 to 100 with a caption 20 high becomes 20 to 100, and the caption gets 0 to 20.
    if (m_nTitlePosition == 1) return CKTRect(r.left, r.right, r.top - m_szTitle.cy, r.top);
    if (m_nTitlePosition == 2) return CKTRect(r.left, r.right, r.bottom, r.bottom + m_szTitle.cy);
    return CKTRect();
}
