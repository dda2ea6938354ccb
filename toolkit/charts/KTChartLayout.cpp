// The chart's layout pass: the object rectangle is divided into title,
// built-in legend, data table and plot area, and every axis computes its
// scale and geometry around the plot area.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace {

// These are the indices passed to GetChartAxis. The ternary layout uses indices 8 to 10 instead.
constexpr int kAxisPrimaryY = 0;
constexpr int kAxisSecondaryY = 1;
constexpr int kAxisPrimaryX = 2;
constexpr int kAxisSecondaryX = 3;
constexpr int kAxisZ = 4;
constexpr int kTernaryCategory = 20;

// Both sides must be zero; a size with one non-zero side still counts as something to place.
bool IsZero(const CKTSize& size)
{
    return size.cx == 0.0 && size.cy == 0.0;
}

CKTRect Truncated(const CKTRect& r)
{
    // Edges are cut toward zero, not rounded: 3.7 becomes 3 and -3.7 becomes -3.
    return CKTRect(std::trunc(r.left), std::trunc(r.right), std::trunc(r.top), std::trunc(r.bottom));
}

// The graphics manager measuring axis labels while the layout runs.
class LayoutScope {
public:
    // The old pointer is saved in the initialiser list, before the body overwrites the slot. The
    // destructor puts it back on whatever path the layout returns, so nested passes unwind
    // correctly.
    LayoutScope(CKTGraphicsManager*& slot, CKTGraphicsManager* gm) : m_slot(slot), m_saved(slot) { slot = gm; }
    ~LayoutScope() { m_slot = m_saved; }
    // A copy would restore the slot a second time, possibly after a newer value had been set.
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;

private:
    // A reference to the chart's own pointer, so the scope must not outlive the chart.
    CKTGraphicsManager*& m_slot;
    CKTGraphicsManager* m_saved;
};

}  // namespace

// Left and right follow the horizontal ratio, top and bottom the vertical one. Thumbnails get no
// padding.
CKTRect CKTChartVisualObject::GetPlotAreaPadding(BOOL scaled) const
{
    if (m_bThumbnailMode) return CKTRect();
    CKTRect r = m_rectPlotAreaPadding;
    if (scaled) {
        r.left *= m_sizeScaleRatio.cx;
        r.right *= m_sizeScaleRatio.cx;
        r.top *= m_sizeScaleRatio.cy;
        r.bottom *= m_sizeScaleRatio.cy;
    }
    return r;
}

static CKTSize ScaledSize(const CKTSize& size, const CKTSize& ratio, BOOL scaled)
{
    return scaled ? CKTSize(size.cx * ratio.cx, size.cy * ratio.cy) : size;
}

CKTSize CKTChartVisualObject::GetTitleSpacing(BOOL scaled) const
{
    if (IsTitleHiddenByThumbnail()) return CKTSize();
    return ScaledSize(m_szTitleSpacing, m_sizeScaleRatio, scaled);
}

CKTSize CKTChartVisualObject::GetLegendSpacing(BOOL scaled) const
{
    if (m_bThumbnailMode) return CKTSize();
    return ScaledSize(m_szLegendSpacing, m_sizeScaleRatio, scaled);
}

CKTSize CKTChartVisualObject::GetLegendEntrySpacing(BOOL scaled) const
{
    return ScaledSize(m_szLegendEntrySpacing, m_sizeScaleRatio, scaled);
}

CKTSize CKTChartVisualObject::GetDataTableSpacing(BOOL scaled) const
{
    return ScaledSize(m_szDataTableSpacing, m_sizeScaleRatio, scaled);
}

// The default hook. FALSE makes RecalcLayout size and place the legend itself and ignore the
// rectangle filled in here.
BOOL CKTChartVisualObject::GetCustomLegendRect(CKTRect& rect) const
{
    rect = m_rectLegend;
    return FALSE;
}

// The title's counterpart: FALSE sends LayoutTitle on to its own measuring and alignment.
BOOL CKTChartVisualObject::GetCustomTitleRect(CKTRect& rect) const
{
    rect = m_rectTitle;
    return FALSE;
}

// One shown series whose implementation uses axes is enough. Hidden series don't count, so with
// all of them hidden the plot area simply becomes the chart area.
BOOL CKTChartVisualObject::UsesAxes() const
{
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series != nullptr && series->IsShown() && series->GetChartImpl() != nullptr &&
            series->GetChartImpl()->IsUsesAxes())
            return TRUE;
    }
    return FALSE;
}

BOOL CKTChartVisualObject::IsStackedBarCluster() const
{
    return (m_Category == 8 || m_Category == 21) && (m_Type == 2 || m_Type == 3);
}

// Starts from the automatic order, which is reversed for stacked bar clusters. Setting 1 inverts
// it in all cases. Setting 2 inverts it only for such a cluster on an X axis that is not vertical:
// there the automatic TRUE becomes FALSE, while a cluster on a vertical X axis stays TRUE.
BOOL CKTChartVisualObject::IsLegendOrderReversed() const
{
    const BOOL automatic = IsStackedBarCluster();
    switch (m_legendReverseOrder) {
    case 1: return !automatic;
    case 2: {
        const CKTChartAxis* x = GetChartAxis(kAxisPrimaryX);
        const BOOL flips = IsStackedBarCluster() && x != nullptr && !x->IsVertical();
        return flips ? !automatic : automatic;
    }
    default: return automatic;
    }
}

BOOL CKTChartVisualObject::CanShowDataTable() const
{
    if (m_bThumbnailMode || !UsesAxes() || IsChart3D()) return FALSE;
    if (m_Category == 13 || m_Category == 16 || m_Category == kTernaryCategory) return FALSE;
    // The cast gives null both for a missing axis and for one of another class, so the one test
    // below covers both.
    auto* x = dynamic_cast<CKTChartAxisX*>(GetChartAxis(kAxisPrimaryX));
    if (x == nullptr || !x->IsAxisVisible() || x->IsVertical()) return FALSE;
    // The X value state is refreshed before IsValueAxis is asked. The method is const, yet it
    // changes the axis this way.
    x->UpdateXValuesState();
    return !x->IsValueAxis();
}

CKTSize CKTChartVisualObject::CalcTitleSize(CKTGraphicsManager* gm)
{
    // An empty title takes no room.
    if (!m_bShowTitle || gm == nullptr || IsTitleHiddenByThumbnail() || m_strChartTitle.IsEmpty()) return CKTSize();
    const CKTTextFormat& format = m_titleFormat.m_textFormat;
    const CKTSize& ratio = m_titleFormat.m_szScaleRatio;
    // The text is measured at the wrap width first and the scaled padding is added afterwards:
    // text 100 wide with padding 6 at ratio 1.5 gives 109.
    CKTSize size = OnCalcTextSize(gm, m_strChartTitle, format, GetLabelWrapWidth(m_titleFormat));
    size.cx += m_titleFormat.m_szContentPadding.cx * ratio.cx;
    size.cy += m_titleFormat.m_szContentPadding.cy * ratio.cy;
    return size;
}

// Tells whether the legend takes room from the chart, not whether it is drawn. An overlapping
// legend gives FALSE here, but LayoutLegend still places it.
BOOL CKTChartVisualObject::IsBuiltInLegendShown() const
{
    if (m_legendPosition == 0 || m_bLegendOverlapsChart) return FALSE;
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series != nullptr && series->IsShown() && series->GetChartImpl() != nullptr) return TRUE;
    }
    return FALSE;
}

// titleShown becomes TRUE only for a title measured and placed here. With a custom rectangle it
// stays FALSE, so neither the chart area nor the legend is pushed down by it.
void CKTChartVisualObject::LayoutTitle(CKTGraphicsManager* gm, const CKTRect& inner, BOOL& titleShown)
{
    titleShown = FALSE;
    if (IsTitleHiddenByThumbnail()) {
        m_rectTitle = CKTRect();
        return;
    }
    CKTRect custom;
    if (GetCustomTitleRect(custom)) {
        m_rectTitle = custom;
        return;
    }
    const CKTSize size = CalcTitleSize(gm);
    if (IsZero(size)) {
        m_rectTitle = CKTRect();
        return;
    }
    const CKTSize spacing = GetTitleSpacing(TRUE);
    CKTRect r;
    r.top = inner.top + spacing.cy;
    r.bottom = r.top + size.cy;
    switch (m_titleFormat.m_textFormat.GetTextAlignment()) {
    case CKTTextFormat::kLeading: r.left = inner.left + spacing.cx; break;
    case CKTTextFormat::kTrailing: r.left = inner.right - spacing.cx - size.cx; break;
    // Centring ignores the horizontal spacing: a title 100 wide in an inner rectangle from 0 to
    // 400 starts at 150.
    default: r.left = inner.left + (inner.Width() - size.cx) / 2.0; break;
    }
    r.right = r.left + size.cx;
    m_rectTitle = r;
    titleShown = TRUE;
}

// Gives the table a provisional strip across the bottom of the inner rectangle. LayoutPlotArea
// later moves it under the X axis and fits its sides to the plot.
void CKTChartVisualObject::LayoutDataTable(CKTGraphicsManager* gm, const CKTRect& inner)
{
    // Cleared before the checks, so a pass without a table leaves no old one behind: later steps
    // recognise a table by this rectangle not being empty.
    m_rectDataTable = CKTRect();
    m_dblDataTableHeaderWidth = m_dblDataTableRowHeight = m_dblDataTableKeyWidth = 0.0;
    double header = 0.0, total = 0.0, row = 0.0, key = 0.0;
    if (!m_bShowDataTable || !CanShowDataTable() || !CalcDataTableSize(gm, header, total, row, key)) return;
    m_rectDataTable = CKTRect(inner.left, inner.right, inner.bottom - total, inner.bottom);
    m_dblDataTableHeaderWidth = header;
    m_dblDataTableRowHeight = row;
    m_dblDataTableKeyWidth = key;
    if (CKTChartAxis* x = GetChartAxis(kAxisPrimaryX)) x->m_bDataTableMode = TRUE;
}

void CKTChartVisualObject::LayoutChartArea(const CKTRect& inner, BOOL titleShown, BOOL legendFromHook,
                                           const CKTSize& legendSize)
{
    CKTRect area = inner;
    // The title takes its spacing twice, once above it in LayoutTitle and once below it here.
    if (titleShown && !m_bTitleOverlapsChart) area.top = m_rectTitle.bottom + GetTitleSpacing(TRUE).cy;
    if (!legendFromHook && IsBuiltInLegendShown()) {
        const CKTSize s = GetLegendSpacing(TRUE);
        // The position's group decides which edge gives way. A legend 80 wide with spacing 5, at
        // position 3, 6 or 8, moves the left edge in by 90.
        switch (m_legendPosition) {
        case 2: case 11: case 12: area.bottom -= legendSize.cy + 2.0 * s.cy; break;
        case 3: case 6: case 8: area.left += legendSize.cx + 2.0 * s.cx; break;
        case 4: case 5: case 7: area.right -= legendSize.cx + 2.0 * s.cx; break;
        case 1: case 9: case 10: area.top += legendSize.cy + s.cy; break;
        default: break;
        }
    }
    // Padding comes off last, inside the room left by title and legend. It is applied only here,
    // so a chart area supplied by the hook is used as given.
    const CKTRect padding = GetPlotAreaPadding(TRUE);
    area.left += padding.left;
    area.right -= padding.right;
    area.top += padding.top;
    area.bottom -= padding.bottom;
    m_rectChartArea = area;
}

// Works in two steps: the first chain of tests sets the coordinate across the legend's edge, the
// second the one along it. Position 7 first gets its left from the right edge, then its top from
// the bottom of the chart area.
void CKTChartVisualObject::LayoutLegend(const CKTRect& inner, BOOL titleShown, const CKTSize& size)
{
    // A zero size or a position outside 1 to 12 leaves the legend rectangle empty.
    m_rectLegend = CKTRect();
    if (IsZero(size)) return;
    const CKTSize s = GetLegendSpacing(TRUE);
    const CKTRect& area = m_rectChartArea;
    double left = 0.0, top = 0.0;
    const int p = m_legendPosition;
    if (p < 1 || p > 12) return;
    if (p == 2 || p == 11 || p == 12) top = inner.bottom - s.cy - size.cy;
    else if (p == 3 || p == 6 || p == 8) left = inner.left + s.cx;
    else if (p == 4 || p == 5 || p == 7) left = inner.right - s.cx - size.cx;
    else top = titleShown ? m_rectTitle.bottom + s.cy : inner.top + s.cy;

    // Side legends align with the chart area, not the inner rectangle, so m_rectChartArea must
    // already be set.
    if (p == 3 || p == 4) top = area.top + (area.Height() - size.cy) / 2.0;
    else if (p == 5 || p == 6) top = area.top;
    else if (p == 7 || p == 8) top = area.bottom - size.cy;
    else if (p == 9 || p == 11) left = inner.right - s.cx - size.cx;
    else if (p == 10 || p == 12) left = inner.left + s.cx;
    else left = inner.left + (inner.Width() - size.cx) / 2.0;
    m_rectLegend = CKTRect(left, left + size.cx, top, top + size.cy);
}

void CKTChartVisualObject::RecalcLayout(CKTGraphicsManager* gm)
{
    if (gm == nullptr) return;
    // The axis calls further down receive a null device context, so the graphics manager has to be
    // reachable through m_pLayoutGM for the whole pass.
    LayoutScope scope(m_pLayoutGM, gm);

    // 1. The inner rectangle.
    CKTRect inner = m_rect;
    const CKTSize pad(m_chartAreaFormat.m_szContentPadding.cx * m_chartAreaFormat.m_szScaleRatio.cx,
                      m_chartAreaFormat.m_szContentPadding.cy * m_chartAreaFormat.m_szScaleRatio.cy);
    inner.left += pad.cx;
    inner.right -= pad.cx;
    inner.top += pad.cy;
    inner.bottom -= pad.cy;

    // 2. The legend's size.
    CKTSize legendSize;
    // When TRUE, the hook's rectangle is final: LayoutLegend is skipped and the chart area gives
    // up no room for it. In thumbnail mode it stays FALSE with a zero size, which makes
    // LayoutLegend clear the rectangle.
    BOOL legendFromHook = FALSE;
    if (!m_bThumbnailMode) {
        CKTRect custom;
        if (GetCustomLegendRect(custom)) {
            m_rectLegend = custom;
            legendSize = custom.Size();
            legendFromHook = TRUE;
        } else {
            legendSize = CalcLegendSize(gm);
        }
    }

    // 3, 4. Title and data table.
    BOOL titleShown = FALSE;
    // The title comes first because the chart area and a top legend are both measured from
    // m_rectTitle.bottom.
    LayoutTitle(gm, inner, titleShown);
    LayoutDataTable(gm, inner);

    // 5, 6. The chart area hook; the series prepare.
    CKTRect customArea;
    // The hook is asked here, but its answer is stored only after the data ranges, so the series
    // prepare with the previous chart area still in place.
    const BOOL areaFromHook = GetChartAreaRect(customArea);
    for (int i = 0; i < GetDataCount(); ++i) {
        if (CKTChartSeries* series = SeriesAt(i); series != nullptr && series->IsShown()) series->PrepareLayout();
    }
    // A separate loop, so all shown series are prepared before the first stack totals are ensured.
    // Hidden series are included here.
    for (int i = 0; i < GetDataCount(); ++i) {
        if (CKTChartSeries* series = SeriesAt(i)) series->EnsureStackTotals();
    }

    // 7. Data ranges, unless an axis has fixed interval widths.
    BOOL anyFixedWidth = FALSE;
    // One axis with fixed interval widths postpones the ranges of all axes. LayoutAxes then
    // computes them after aligning the axes with the new chart area.
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr && m_arAxes[i]->IsFixedIntervalWidth()) anyFixedWidth = TRUE;
    }
    if (!anyFixedWidth) {
        for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
            if (m_arAxes[i] != nullptr) m_arAxes[i]->CalcMinMaxValues();
        }
    }

    // 8, 9. Chart area and legend rectangle.
    if (areaFromHook) m_rectChartArea = customArea;
    else LayoutChartArea(inner, titleShown, legendFromHook, legendSize);
    // Must follow the chart area, which side legends are aligned with.
    if (!legendFromHook) LayoutLegend(inner, titleShown, legendSize);

    // 10. Axes and plot area.
    LayoutAxes(gm, inner, !anyFixedWidth);
}

// Splits into three layouts: 3D, ternary and ordinary. rangesDone is FALSE when RecalcLayout
// postponed the data ranges, and this method must then compute them itself.
void CKTChartVisualObject::LayoutAxes(CKTGraphicsManager*, const CKTRect& inner, BOOL rangesDone)
{
    if (IsChart3D()) {
        const CKTRect bounds(std::round(inner.left), std::round(inner.right), std::round(inner.top),
                             std::round(inner.bottom));
        for (int id : {kAxisPrimaryX, kAxisPrimaryY, kAxisZ}) {
            // A fresh copy for each axis, so a change made to it by one name doesn't carry over to
            // the next axis or to the chart area.
            CKTRect area = m_rectChartArea;
            if (CKTChartAxis* axis = GetChartAxis(id)) axis->CalcNameRect(nullptr, area, bounds, FALSE);
        }
        m_rectPlotArea = m_rectChartArea;
        // If the diagram declines to adjust, the plot area stays equal to the chart area and the
        // edge axes are not laid out.
        if (m_pDiagram3D != nullptr && m_pDiagram3D->AdjustLayout(m_rectPlotArea)) {
            m_pDiagram3D->LayoutEdgeAxes();
            m_rectPlotArea = m_pDiagram3D->GetDiagramRect();
        }
        OnAfterRecalcLayout();
        return;
    }
    if (m_Category == kTernaryCategory) {
        // LayoutTernaryAxes uses the three axes without null checks, so a missing one ends the
        // layout here, before OnAfterRecalcLayout.
        for (int id = 8; id <= 10; ++id) {
            if (GetChartAxis(id) == nullptr) return;
        }
        LayoutTernaryAxes(nullptr);
        OnAfterRecalcLayout();
        return;
    }

    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr) continue;
        // Axes are aligned before units or postponed ranges are computed, so those steps work from
        // the current chart area.
        axis->AlignAxisPos(m_rectChartArea);
        if (rangesDone) axis->CalcMajorMinorUnits(nullptr);
    }
    if (!rangesDone) {
        for (int round = 0; round < 2; ++round) {
            for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
                CKTChartAxis* axis = m_arAxes[i];
                // Round 0 takes the axes with fixed interval widths and round 1 the others, so the
                // others are computed with the fixed ones already done.
                if (axis == nullptr || (axis->IsFixedIntervalWidth() != 0) != (round == 0)) continue;
                axis->CalcMinMaxValues();
                axis->CalcMajorMinorUnits(nullptr);
            }
        }
    }
    if (UsesAxes()) LayoutPlotArea(nullptr);
    else m_rectPlotArea = m_rectChartArea;
    OnAfterRecalcLayout();
}

// Requires axes 8, 9 and 10 to exist. Names and labels are measured first, then positions and
// units, and the names are placed last.
void CKTChartVisualObject::LayoutTernaryAxes(CDC* dc)
{
    CKTChartAxis* axes[3] = {GetChartAxis(8), GetChartAxis(9), GetChartAxis(10)};
    for (CKTChartAxis* axis : axes) {
        CKTRect area = m_rectChartArea;
        axis->CalcNameRect(dc, area, m_rectChartArea, FALSE);
        axis->CalcMaxLabelSize(dc);
    }
    for (CKTChartAxis* axis : axes) {
        axis->CalcAxisPos(m_rectChartArea, FALSE);
        axis->CalcMajorMinorUnits(dc);
    }
    // While the third axis has no computed scale, labels and positions are worked out once more,
    // now with the units from the loop above.
    if (!axes[2]->IsScaleComputed()) {
        for (CKTChartAxis* axis : axes) {
            axis->CalcMaxLabelSize(dc);
            axis->CalcAxisPos(m_rectChartArea, FALSE);
        }
    }
    for (CKTChartAxis* axis : axes) {
        CKTRect area = m_rectChartArea;
        axis->CalcNameRect(dc, area, m_rectChartArea, TRUE);
    }
    m_rectPlotArea = m_rectChartArea;
}

// Measures names and labels, reserves room for the data table, fits the plot area in one or two
// passes, and finally hangs the table under the primary X axis.
void CKTChartVisualObject::LayoutPlotArea(CDC* dc)
{
    // 1. Names and label sizes.
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr) continue;
        CKTRect area = m_rectChartArea;
        axis->CalcNameRect(dc, area, m_rectChartArea, FALSE);
        axis->CalcMaxLabelSize(dc);
        if (axis->IsScaleBreakEnabled()) RecalcScaleParts(axis, dc);
    }

    // 2. The plot starts as the chart area, less the data table.
    m_rectPlotArea = m_rectChartArea;
    CKTChartAxis* x = GetChartAxis(kAxisPrimaryX);
    const BOOL hasTable = !m_rectDataTable.IsEmpty();
    if (hasTable) {
        m_rectPlotArea.bottom -= m_rectDataTable.Height();
        m_rectPlotArea.left += m_dblDataTableHeaderWidth;
        if (x != nullptr) {
            // The reserve below needs a real label height, so a size with a zero side is measured
            // again.
            if (x->GetMaxLabelSize().cx == 0.0 || x->GetMaxLabelSize().cy == 0.0) x->CalcMaxLabelSize(dc);
            // Leaves room for the X labels between plot and table: label distance 4, label height
            // 12 and bottom padding 6 take 26.
            m_rectPlotArea.bottom -= 2.0 * x->m_dblLabelDistance + x->GetMaxLabelSize().cy + m_rectPlotAreaPadding.bottom;
        }
    } else if (x != nullptr) {
        // Clears the mode that LayoutDataTable may have set in an earlier layout, when there was
        // still a table.
        x->m_bDataTableMode = FALSE;
    }

    // 3. One or two passes from the same start.
    const CKTRect saved = Truncated(m_rectPlotArea);
    const int passes = m_bLayoutTwoPasses ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // The second pass restarts from the saved rectangle, so the first one's shrinking is not
        // applied twice, while the axes keep the units and positions they have just computed.
        if (pass > 0) m_rectPlotArea = saved;
        PlotAreaPass(dc);
    }

    // 4. The data table under the primary X axis.
    if (hasTable) {
        // A header column is widened or narrowed to span from the chart area to the final plot
        // edge. Without one, the table starts at the plot's left edge.
        if (m_dblDataTableHeaderWidth > 0.0)
            m_dblDataTableHeaderWidth = m_rectPlotArea.left - m_rectChartArea.left + m_rectPlotAreaPadding.left;
        else
            m_rectDataTable.left = m_rectPlotArea.left;
        m_rectDataTable.right = m_rectPlotArea.right;
        if (x != nullptr) {
            CKTRect bounds;
            x->GetBounds(bounds, TRUE, TRUE, TRUE);
            // Read before the top is moved, because the height would otherwise be taken from a
            // half-moved rectangle.
            const double height = m_rectDataTable.Height();
            m_rectDataTable.top = bounds.bottom;
            m_rectDataTable.bottom = bounds.bottom + height;
        }
    }
}

// Units are computed on both sides of the label measurement, so the second run can use the label
// sizes just found. Part positions come first.
void CKTChartVisualObject::RecalcScaleParts(CKTChartAxis* axis, CDC* dc)
{
    axis->CalcPartScreenPositions();
    axis->CalcScalePartsUnits();
    axis->CalcScalePartsLabelSize(dc);
    axis->CalcScalePartsUnits();
}

// Insets the plot so that labels at the ends of an axis have room, and widens the table's header
// column when the vertical axis needs more than it offers.
void CKTChartVisualObject::ShrinkPlotForLabels(int primaryId)
{
    CKTChartAxis* primary = GetChartAxis(primaryId);
    if (primary == nullptr || !primary->CanDisplayLabels() || !primary->IsAxisVisible()) return;
    const CKTChartAxis* secondary = GetChartAxis(primaryId == kAxisPrimaryX ? kAxisSecondaryX : kAxisSecondaryY);
    // The larger label of the primary and the visible secondary axis counts, since both share the
    // same plot edges.
    CKTSize largest = primary->GetMaxLabelSize();
    if (secondary != nullptr && secondary->IsAxisVisible()) {
        largest.cx = std::max(largest.cx, secondary->GetMaxLabelSize().cx);
        largest.cy = std::max(largest.cy, secondary->GetMaxLabelSize().cy);
    }
    const BOOL hasTable = !m_rectDataTable.IsEmpty();
    if (primary->IsVertical()) {
        // A quarter of the label height comes off at each end: labels 16 high cost 4 at the top
        // and 4 at the bottom.
        m_rectPlotArea.top += 0.25 * largest.cy;
        m_rectPlotArea.bottom -= 0.25 * largest.cy;
        if (hasTable) {
            const double needed = primary->GetMajorTickLength() + largest.cx + primary->m_dblLabelDistance;
            // Only the shortfall moves the plot: 70 needed against a header of 50 shifts the left
            // edge by 20, and the header becomes 70.
            if (needed > m_dblDataTableHeaderWidth) {
                m_rectPlotArea.left += needed - m_dblDataTableHeaderWidth;
                m_dblDataTableHeaderWidth = needed;
            }
        }
    } else if (!primary->IsDisplayDataBetweenTickMarks()) {
        m_rectPlotArea.left += 0.25 * largest.cx;
        m_rectPlotArea.right -= 0.25 * largest.cx;
        // The comparison keeps the header width above zero, which matters because later steps take
        // zero to mean no header column.
        if (hasTable && m_dblDataTableHeaderWidth > largest.cx) m_dblDataTableHeaderWidth -= largest.cx;
    }
}

// Runs in stages over all axes: adjust the plot, shrink it for labels, position the axes, then
// place labels, then names. The separate loops let each stage see the results of the previous one
// for all axes.
void CKTChartVisualObject::PlotAreaPass(CDC* dc)
{
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (CKTChartAxis* axis = m_arAxes[i]) {
            axis->AdjustDiagramArea(m_rectPlotArea, m_rectChartArea);
            axis->CalcMajorMinorUnits(dc);
        }
    }
    ShrinkPlotForLabels(kAxisPrimaryX);
    ShrinkPlotForLabels(kAxisPrimaryY);

    // Gives the space of a vertical axis name back to the plot: header 60 and name 15 leave a
    // header of 45, with the plot's left edge 15 further left.
    if (m_dblDataTableHeaderWidth > 0.0) {
        for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
            const CKTChartAxis* axis = m_arAxes[i];
            if (axis == nullptr || !axis->IsVertical()) continue;
            CKTRect name;
            OnCalcAxisNameRect(axis, name, m_rectChartArea);
            if (name.Width() == 0.0 && name.Height() == 0.0) continue;
            if (m_dblDataTableHeaderWidth >= name.Width()) {
                m_dblDataTableHeaderWidth -= name.Width();
                m_rectPlotArea.left -= name.Width();
            }
            // Only the first vertical axis with a non-empty name is considered, even if its name
            // was too wide to subtract.
            break;
        }
    }

    // Taken once the plot area has reached its size for this pass; the names are placed against
    // these whole-number bounds.
    const CKTRect bounds = Truncated(m_rectPlotArea);
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr) continue;
        axis->AlignAxisPos(m_rectPlotArea);
        // Scale parts are rebuilt after the axis is aligned with the new plot area, because the
        // earlier ones were computed before the plot was fitted.
        if (axis->IsScaleBreakEnabled()) RecalcScaleParts(axis, dc);
        axis->CalcAxisPos(m_rectPlotArea, FALSE);
        if (axis->IsAxisVisible()) axis->CalcMajorMinorUnits(dc);
    }
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->CalcLabelsRect(m_rectPlotArea);
    }
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr) continue;
        CKTRect plot = m_rectPlotArea;
        axis->CalcNameRect(dc, plot, bounds, TRUE);
        if (axis->IsScaleBreakEnabled()) {
            // Part positions and units are brought up to date once more, now that the axis
            // positions, labels and names are settled.
            axis->CalcPartScreenPositions();
            axis->CalcScalePartsUnits();
        }
    }
}
