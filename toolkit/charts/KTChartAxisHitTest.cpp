// Which part of an axis lies under a point.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGeometryRoutines.h"

namespace {

// Reach on either side of the axis line that HitTest accepts. The ticks get a second try with
// their own length, so long ticks widen the target further.
constexpr double kLineTolerance = 4.0;
// Keeps a point that rounding has pushed just past an end of the axis from being turned away.
constexpr double kOnAxisSlack = 0.01;

// Edges included, corners in either order.
bool Inside(const CKTRect& rect, const CKTPoint& point)
{
    CKTRect r = rect;
    r.Normalize();
    return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
}

// Strict comparisons, so a rectangle with no width or no height fails, as does one with swapped
// corners. HitTest uses this to keep an unset rectangle out of a union, which it would stretch to
// its own corner.
bool IsProper(const CKTRect& rect)
{
    return rect.right > rect.left && rect.bottom > rect.top;
}

// Writes only the type and the axis ID. The other fields keep what the caller had in them, so each
// branch that has more to report must set m_nIndex3 or the values itself.
void Fill(DAVIChartHitInfo* hit, int code, int axisID)
{
    hit->m_hitType = code;
    hit->m_nIndex1 = axisID;
}

}  // namespace

void CKTChartAxis::SetGridLineRects(BOOL major, const std::vector<CKTRect>& rects)
{
    (major ? m_arMajorGridLineRects : m_arMinorGridLineRects) = rects;
}

// Compares only the coordinate that runs along the axis, so a point far off to the side still
// counts. The ends may be in either order, as on a vertical or reversed axis.
BOOL CKTChartAxis::IsPointOnAxis(const CKTPoint& point) const
{
    const double a = IsVertical() ? m_ptAxisStart.y : m_ptAxisStart.x;
    const double b = IsVertical() ? m_ptAxisEnd.y : m_ptAxisEnd.x;
    const double c = IsVertical() ? point.y : point.x;
    return c >= std::min(a, b) - kOnAxisSlack && c <= std::max(a, b) + kOnAxisSlack;
}

BOOL CKTChartAxis::HitTestAxisLine(const CKTPoint& point, double tolerance) const
{
    if (!IsAxisVisible()) return FALSE;
    return SegmentHitTestByProjection(m_ptAxisStart, m_ptAxisEnd, point, tolerance) == kSegmentOn;
}

// Single ticks are not looked up: a band as wide as a major tick on both sides of the line stands
// for them all, whatever their type or spacing.
BOOL CKTChartAxis::HitTestTickMarks(const CKTPoint& point) const
{
    return IsAxisVisible() && HitTestAxisLine(point, GetMajorTickLength());
}

BOOL CKTChartAxis::HitTestLabels(const CKTPoint& point) const
{
    if (!IsAxisVisible() || GetLabelPosition() == 0) return FALSE;
    return Inside(m_rectAxisLabels, point);
}

// Looks for the gap between two neighbouring scale parts that holds the point, using only the
// coordinate along the axis; the caller must check the other direction. On a hit, index is the
// gap's position, 0 for the one between the first two parts.
BOOL CKTChartAxis::HitTestScaleBreak(const CKTPoint& point, CKTChartAxisScaleBreak& found, int& index) const
{
    const double c = IsVertical() ? point.y : point.x;
    index = 0;
    // Adding to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping round to a huge count.
    for (size_t i = 0; i + 1 < m_lstScaleParts.size(); ++i, ++index) {
        const CKTChartAxisScalePart& before = m_lstScaleParts[i];
        const CKTChartAxisScalePart& after = m_lstScaleParts[i + 1];
        // Screen positions can fall as values rise, so the two edges are sorted first.
        const double lo = std::min(before.m_dblScreenEnd, after.m_dblScreenStart);
        const double hi = std::max(before.m_dblScreenEnd, after.m_dblScreenStart);
        // The edges themselves belong to the parts, and a gap of zero width can't be hit.
        if (!(c > lo && c < hi)) continue;
        // Automatic breaks are put together from the parts on both sides: the gap runs from the
        // high value of one to the low value of the next. Breaks set by hand are copied from the
        // list, where entry i belongs to gap i.
        if (m_scaleBreakOptions.m_bAutomatic) {
            found.m_dblStartValue = before.GetHigh();
            found.m_dblEndValue = after.GetLow();
            found.m_nGap = before.m_nGap;
            found.m_nStyle = before.m_nStyle;
            found.m_dblPositionPercent = after.m_dblStartPercent;
            found.m_format.CopyFrom(m_scaleBreakOptions.m_format);
            return TRUE;
        }
        if (i >= m_lstUsedScaleBreaks.size()) return FALSE;
        found = m_lstUsedScaleBreaks[i];
        return TRUE;
    }
    return FALSE;
}

// The first match wins, so the order of the blocks is the priority: scale break, name, labels,
// scroll thumb, scroll bar, line with ticks, split gap. Moving a block changes what is reported
// where areas overlap.
BOOL CKTChartAxis::HitTest(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD mask) const
{
    if (hit == nullptr) return FALSE;
    if (IsScaleBreakMode() && (mask & DAVIChartHitInfo::kHitScaleBreak)) {
        CKTRect area;  // the line widened by its ticks, with the labels
        GetBounds(area, FALSE, TRUE, FALSE);
        // Joins the two rectangles only when both have an area; otherwise the one that has an area
        // is used alone.
        if (IsProper(area) && IsProper(m_rectAxisLabels))
            area = area.UnionWith(m_rectAxisLabels);
        else if (!IsProper(area))
            area = m_rectAxisLabels;
        CKTChartAxisScaleBreak found;
        int index = -1;
        if (Inside(area, point) && HitTestScaleBreak(point, found, index)) {
            Fill(hit, DAVIChartHitInfo::kHitScaleBreak, m_nAxisID);
            hit->m_dblValue1 = found.m_dblStartValue;
            hit->m_dblValue2 = found.m_dblEndValue;
            return TRUE;
        }
    }
    if (!IsAxisVisible()) return FALSE;
    if (m_bDisplayAxisName && (mask & DAVIChartHitInfo::kHitAxisName) && Inside(m_rectAxisName, point)) {
        Fill(hit, DAVIChartHitInfo::kHitAxisName, m_nAxisID);
        return TRUE;
    }
    if ((mask & DAVIChartHitInfo::kHitAxis) && HitTestLabels(point)) {
        Fill(hit, DAVIChartHitInfo::kHitAxis, m_nAxisID);
        return TRUE;
    }
    if (IsScrollBarVisible()) {
        // The thumb goes before the bar so that it wins where both contain the point. If the mask
        // leaves the thumb out, the same point can still report the bar.
        if ((mask & DAVIChartHitInfo::kHitScrollThumb) && Inside(m_rectThumb, point)) {
            Fill(hit, DAVIChartHitInfo::kHitScrollThumb, m_nAxisID);
            hit->m_nIndex3 = -1;  // the thumb's body
            if (m_bThumbResizable && Inside(m_rectThumbStartGrip, point)) {
                hit->m_nIndex3 = 0;
                // Distance from the grip's outer edge to the point, which lets a drag keep its
                // offset. The start of a vertical bar is at the bottom: with the grip's bottom at
                // 200 and the point at 195 the value is 5.
                hit->m_dblValue1 = IsVertical() ? m_rectThumbStartGrip.bottom - point.y : point.x - m_rectThumbStartGrip.left;
            } else if (m_bThumbResizable && Inside(m_rectThumbEndGrip, point)) {
                hit->m_nIndex3 = 1;
                hit->m_dblValue1 = IsVertical() ? point.y - m_rectThumbEndGrip.top : m_rectThumbEndGrip.right - point.x;
            }
            return TRUE;
        }
        if ((mask & DAVIChartHitInfo::kHitScrollBar) && Inside(m_rectScrollBar, point)) {
            Fill(hit, DAVIChartHitInfo::kHitScrollBar, m_nAxisID);
            return TRUE;
        }
    }
    if ((mask & DAVIChartHitInfo::kHitAxis) && (HitTestAxisLine(point, kLineTolerance) || HitTestTickMarks(point))) {
        Fill(hit, DAVIChartHitInfo::kHitAxis, m_nAxisID);
        return TRUE;
    }
    // A percentage other than 0 means that the axis doesn't begin or end at the edge of the area,
    // so there is a gap on that side that can be dragged.
    if ((m_dblStartPercent != 0.0 || m_dblEndPercent != 0.0) && m_pChart->m_bEnableResizeAxes) {
        CKTRect bounds;
        GetBounds(bounds, FALSE, TRUE, TRUE);
        const double g = std::trunc(GetScaledSplitGap());
        const bool vertical = IsVertical();
        // Strip of width g just outside the axis bounds. With bounds from 100 to 300 across and a
        // gap of 6.8, g is 6: the end strip covers 300 to 306, the start strip 94 to 100. On a
        // vertical axis the end strip lies above the top.
        const auto band = [&](bool endSide) {
            if (vertical)
                return endSide ? CKTRect(bounds.left, bounds.right, bounds.top - g, bounds.top)
                               : CKTRect(bounds.left, bounds.right, bounds.bottom, bounds.bottom + g);
            return endSide ? CKTRect(bounds.right, bounds.right + g, bounds.top, bounds.bottom)
                           : CKTRect(bounds.left - g, bounds.left, bounds.top, bounds.bottom);
        };
        for (bool endSide : {true, false}) {
            if ((endSide ? m_dblEndPercent : m_dblStartPercent) == 0.0 || !Inside(band(endSide), point)) continue;
            Fill(hit, DAVIChartHitInfo::kHitSplitGap, m_nAxisID);
            hit->m_nIndex3 = endSide ? 1 : 0;
            return TRUE;
        }
    }
    return FALSE;
}

// Major lines are tried first, so a point on both kinds reports a major one. The result tells the
// kind in m_nIndex3 (1 major, 0 minor), not which line was hit.
BOOL CKTChartAxis::HitTestGridLines(const CKTPoint& point, DAVIChartHitInfo* hit) const
{
    if (hit == nullptr || !IsAxisVisible() || !(m_bShowMajorGridLines || m_bShowMinorGridLines)) return FALSE;
    for (BOOL major : {TRUE, FALSE}) {
        if (!(major ? m_bShowMajorGridLines : m_bShowMinorGridLines)) continue;
        const std::vector<CKTRect>& rects = major ? m_arMajorGridLineRects : m_arMinorGridLineRects;
        if (std::none_of(rects.begin(), rects.end(), [&](const CKTRect& r) { return Inside(r, point); })) continue;
        Fill(hit, DAVIChartHitInfo::kHitGridLine, m_nAxisID);
        hit->m_nIndex3 = major ? 1 : 0;
        return TRUE;
    }
    return FALSE;
}
