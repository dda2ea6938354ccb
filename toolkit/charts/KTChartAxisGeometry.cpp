// Where an axis sits in the chart: its name and labels rectangles, its line
// where it crosses the perpendicular axis, its scroll bar and the plot
// rectangles it bounds.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Edge codes compared with m_nDefaultPosition. GetCrossingPosition groups them: left, bottom and
// depth cross the perpendicular axis at its minimum, while right, top and secondary depth cross it
// at its end point.
constexpr int kGeometryLeft = 0;
constexpr int kPositionBottom = 1;
constexpr int kGeometryRight = 2;
constexpr int kGeometryTop = 3;
constexpr int kGeometryDepth = 4;
constexpr int kGeometrySecondaryDepth = 5;

// Label placements, compared both with GetLabelPosition() and with m_axisLabelType.
constexpr int kLabelsNone = 0;
constexpr int kLabelsNextToAxis = 1;
constexpr int kLabelsHigh = 2;
constexpr int kLabelsLow = 3;

// Values of m_crossType. AdjustDiagramArea tests them as one unbroken range from
// kGeometryCrossAutomatic to kCrossAtPlotEdge, so a new value has to extend that test as well.
constexpr int kGeometryCrossAutomatic = 0;
constexpr int kGeometryCrossAtMaximum = 1;
constexpr int kGeometryCrossAtMinimum = 2;
constexpr int kCrossAtValue = 3;
constexpr int kCrossAtDefaultEdge = 4;
constexpr int kCrossAtPlotEdge = 5;

constexpr int kDepthAxisId = 4;
// The bound is strict: CanResize refuses a length of exactly 10.
constexpr double kMinResizedLength = 10.0;
// Start and end offsets together take at most 99 percent of the plot, so at least 1 percent is
// left for the axis before the split gap is taken off.
constexpr double kMaxOffsetSum = 99.0;

enum class Side { None, Low, High };

// The value clamped to [low, high]; a value that is not a number sits at low.
double ClampCoordinate(double value, double low, double high)
{
    // The negated comparison is what catches NaN: every comparison with NaN is false, so a plain
    // value < low would let it through.
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

// The overlap of [a1, a2] and [b1, b2] (either order); false when they do not overlap.
bool Overlap(double a1, double a2, double b1, double b2, double& low, double& high)
{
    // Axis ends may come in descending order, as on a reversed axis, hence the inner min and max.
    // Ranges 200..10 and 150..300 give 150..200. Ranges that only touch count as separate, and low
    // and high are written even when the result is false.
    low = std::max(std::min(a1, a2), std::min(b1, b2));
    high = std::min(std::max(a1, a2), std::max(b1, b2));
    return low < high;
}

CKTRect Normalized(CKTRect rect)
{
    rect.Normalize();
    return rect;
}

}  // namespace

// A vertical axis has its thickness along x and a horizontal one along y, so tick lengths, label
// distances and scroll bar thickness take the ratio of the other direction. Without a chart
// nothing is scaled.
double CKTChartAxis::ScaleAcrossAxis() const
{
    if (m_pChart == nullptr) return 1.0;
    const CKTSize& ratio = m_pChart->GetScaleRatio();
    return IsVertical() ? ratio.cx : ratio.cy;
}

CKTChartAxis* CKTChartAxis::ChartAxis(int id) const
{
    return m_pChart != nullptr ? m_pChart->GetChartAxis(id) : nullptr;
}

// A mark length of 5 at a ratio of 2 gives 10, or 5 in thumbnail mode. Without a chart the raw
// length is returned and thumbnail mode has no effect.
double CKTChartAxis::GetMajorTickLength() const
{
    if (m_pChart == nullptr) return m_nMajorTickMarkLen;
    const double length = m_nMajorTickMarkLen * ScaleAcrossAxis();
    return m_bThumbnailMode ? length / 2 : length;
}

double CKTChartAxis::GetMinorTickLength() const
{
    if (m_pChart == nullptr) return m_nMinorTickMarkLen;
    const double length = m_nMinorTickMarkLen * ScaleAcrossAxis();
    return m_bThumbnailMode ? length / 2 : length;
}

// Distance from the axis line to the labels. Thumbnail mode halves only the tick part: tick 5,
// distance 3 and ratio 2 give 10 + 6 = 16, or 5 + 6 = 11 in a thumbnail.
double CKTChartAxis::GetLabelOffset() const
{
    if (m_pChart == nullptr) return m_nMajorTickMarkLen + m_dblLabelDistance;
    return GetMajorTickLength() + ScaleAcrossAxis() * m_dblLabelDistance;
}

double CKTChartAxis::GetScrollBarThickness() const
{
    return m_dblScrollBarSize * ScaleAcrossAxis();
}

// The thumb's length runs along the axis, so it takes the other ratio than the bar's thickness
// does.
double CKTChartAxis::GetMinThumbLength() const
{
    return m_dblMinThumbSize * ScaleAlongAxis();
}

double CKTChartAxis::GetScaledSplitGap() const
{
    return m_nSplitGap * ScaleAlongAxis();
}

BOOL CKTChartAxis::SetAxisOffsets(double startPercent, double endPercent, int splitGap)
{
    // Checked before anything is stored, so a refused call leaves the old offsets in place.
    // std::clamp would pass a NaN on.
    if (!std::isfinite(startPercent) || !std::isfinite(endPercent)) return FALSE;
    m_dblStartPercent = std::clamp(startPercent, 0.0, kMaxOffsetSum);
    // The start offset wins when the two compete: a start of 60 and an end of 50 are stored as 60
    // and 39.
    m_dblEndPercent = std::clamp(endPercent, 0.0, kMaxOffsetSum - m_dblStartPercent);
    m_nSplitGap = std::max(0, splitGap);
    return TRUE;
}

// This implementation reports no axes, but it does set both pointers, so a caller can test them
// without initializing them.
void CKTChartAxis::GetPerpendicularAxes(CKTChartAxis*& first, CKTChartAxis*& second) const
{
    first = second = nullptr;
}

// Works in two calls. The first, with final false, takes room for the name out of rectPlot and
// puts the name beside the plot; the second, once the axis line is placed, only centers the name
// along that line. The second relies on the first for the coordinates across the axis.
void CKTChartAxis::CalcNameRect(CDC* dc, CKTRect& rectPlot, const CKTRect& rectArea, BOOL final)
{
    // The final call must not clear the rectangle, as it replaces just two of the four
    // coordinates.
    if (!final) m_rectAxisName = CKTRect();
    if (m_pChart == nullptr || !m_bDisplayAxisName || !IsAxisVisible()) return;
    CKTRect custom;
    if (m_pChart->OnCalcAxisNameRect(this, custom, rectArea)) return;
    const CKTSize name = m_pChart->OnCalcAxisNameSize(dc, this);
    const double nw = name.cx, nh = name.cy;
    const double distances = m_dblLabelDistance + m_dblAxisNameDistance;

    if (m_pChart->IsChart3D()) {
        if (IsVertical()) {
            // In 3D a vertical axis gives up the same width on both sides of the plot.
            rectPlot.left += nw + distances;
            rectPlot.right -= nw + distances;
        } else if (GetDimension() != 2) {
            // The depth axis name shares the bottom strip with this one, so the taller of the two
            // sets the height: names of 14 and 18 reserve 18 plus the distances.
            const CKTChartAxis* depth = m_pChart->GetChartAxis(kDepthAxisId);
            const double depthName = depth != nullptr ? m_pChart->OnCalcAxisNameSize(dc, depth).cy : 0.0;
            rectPlot.bottom -= std::max(nh, depthName) + distances;
        }
        // CKTRect takes left, right, top, bottom in that order. In 3D only the size of the name is
        // recorded here, at the origin.
        m_rectAxisName = CKTRect(0.0, nw, 0.0, nh);
        return;
    }

    const BOOL secondary = m_bIsSecondaryAxis;
    // How far the free strip between plot and area falls short of the name. A name 20 wide beside
    // a strip of 12 lacks 8; a strip that is wide enough gives a negative number, cut to zero
    // below so that the plot is not enlarged.
    double missing = 0.0;
    if (IsVertical())
        missing = secondary ? nw - (rectArea.right - rectPlot.right) : nw - (rectPlot.left - rectArea.left);
    else
        missing = secondary ? nh - (rectPlot.top - rectArea.top) : nh - (rectArea.bottom - rectPlot.bottom);
    missing = std::max(0.0, missing);

    if (final) {
        // Centered on the axis rather than on the plot, since the start and end offsets can make
        // the axis shorter than the plot. Screen y grows downward, so the middle of a vertical
        // axis is found by subtracting from its start.
        const double length = GetAxisSize();
        if (IsVertical()) {
            m_rectAxisName.top = m_ptAxisStart.y - length / 2 - nh / 2;
            m_rectAxisName.bottom = m_rectAxisName.top + nh;
        } else {
            m_rectAxisName.left = m_ptAxisStart.x + length / 2 - nw / 2;
            m_rectAxisName.right = m_rectAxisName.left + nw;
        }
        m_rectAxisName.Normalize();
        return;
    }

    if (IsVertical()) {
        (secondary ? rectPlot.right : rectPlot.left) += secondary ? -missing : missing;
        // The plot edge has already moved, so the name fits the freed strip. With the area at 0,
        // the plot at 12 and a name 20 wide, the left edge moves to 20 and the name spans 0 to 19.
        const double cy = (rectPlot.top + rectPlot.bottom) / 2;
        m_rectAxisName.top = cy - nh / 2;
        m_rectAxisName.bottom = cy + nh / 2;
        m_rectAxisName.left = secondary ? rectPlot.right + 1 : rectPlot.left - nw;
        m_rectAxisName.right = secondary ? rectPlot.right + nw + 1 : rectPlot.left - 1;
    } else {
        (secondary ? rectPlot.top : rectPlot.bottom) += secondary ? missing : -missing;
        const double cx = (rectPlot.left + rectPlot.right) / 2;
        m_rectAxisName.left = cx - nw / 2;
        m_rectAxisName.right = cx + nw / 2;
        m_rectAxisName.top = secondary ? rectPlot.top - nh + 1 : rectPlot.bottom + 1;
        m_rectAxisName.bottom = secondary ? rectPlot.top + 1 : rectPlot.bottom + nh + 1;
    }
    m_rectAxisName.Normalize();
}

// Shrinks rectPlot where the labels and scroll bar of this axis would not fit between plot and
// area. It first picks the side they fall on, then moves that edge by the missing amount only.
// m_szMaxLabelSize has to be measured beforehand.
void CKTChartAxis::AdjustDiagramArea(CKTRect& rectPlot, const CKTRect& rectArea)
{
    const int lp = GetLabelPosition();
    const BOOL scrollBar = IsScrollBarVisible();
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    if (!IsAxisVisible() || (lp == kLabelsNone && !scrollBar) || perpendicular == nullptr) return;

    const double offset = GetLabelOffset();
    // Room needed across the axis: ew counts for a vertical axis, eh for a horizontal one. An
    // offset of 8, labels 30 wide and a scroll bar of 12 make ew 50. Hidden labels leave just the
    // scroll bar.
    double ew = lp != kLabelsNone ? offset + m_szMaxLabelSize.cx : 0.0;
    double eh = lp != kLabelsNone ? offset + m_szMaxLabelSize.cy : 0.0;
    if (scrollBar) (IsVertical() ? ew : eh) += GetScrollBarThickness();
    // A 3D chart ignores m_crossType here, matching GetCrossingPosition, which also uses the
    // default edge in 3D.
    const int cross = m_pChart->IsChart3D() ? kCrossAtDefaultEdge : m_crossType;
    const BOOL reversed = perpendicular->m_bReverseOrder;
    // Copy taken before any edge moves, for the two-pass check at the end. Its coordinates are cut
    // to whole numbers, so restoring it also drops fractions.
    const CKTRect remembered(std::trunc(rectPlot.left), std::trunc(rectPlot.right), std::trunc(rectPlot.top),
                             std::trunc(rectPlot.bottom));

    // Finds the side from where the axis crosses the perpendicular one. It can also change
    // rectPlot itself, for a vertical axis on the right, and then returns None so that the edge is
    // not moved twice.
    const auto byCrossing = [&]() {
        if ((cross == kGeometryCrossAtMaximum && !reversed) || (reversed && !m_bIsSecondaryAxis)) return Side::High;
        // Reached with a maximum crossing only for a secondary axis whose perpendicular axis is
        // reversed, which puts the maximum at the low side.
        if (cross == kGeometryCrossAtMaximum) return Side::Low;
        if (cross < kGeometryCrossAutomatic || cross > kCrossAtPlotEdge) return Side::None;
        switch (m_nDefaultPosition) {
        case kGeometryLeft:
        case kPositionBottom: return Side::Low;
        case kGeometryTop: return Side::High;
        case kGeometryRight: {
            const double shortfall = ew - (rectArea.right - rectPlot.right);
            if (shortfall <= 0.0) return Side::None;
            if (!IsVertical()) return Side::High;
            rectPlot.right -= shortfall;
            return Side::None;
        }
        default: return Side::None;
        }
    };
    Side side = Side::None;
    // The order matters: without displayable labels only the crossing decides, and data table mode
    // overrides the label type. An unknown label type leaves the side at None and the plot as it
    // is.
    if (!CanDisplayLabels())
        side = byCrossing();
    else if (m_bDataTableMode)
        side = Side::Low;
    else if (m_axisLabelType == kLabelsHigh)
        side = Side::High;
    else if (m_axisLabelType == kLabelsLow)
        side = Side::Low;
    else if (m_axisLabelType == kLabelsNone || m_axisLabelType == kLabelsNextToAxis)
        side = byCrossing();

    if (side == Side::High) {
        // With the area ending at 400, the plot at 380 and ew at 50, 20 are already free, so the
        // edge moves by 30 to 350.
        if (IsVertical() && rectArea.right - rectPlot.right < ew)
            rectPlot.right -= ew - (rectArea.right - rectPlot.right);
        else if (!IsVertical() && rectPlot.top - rectArea.top < eh)
            rectPlot.top += eh - (rectPlot.top - rectArea.top);
    } else if (side == Side::Low) {
        if (!IsVertical() && rectArea.bottom - rectPlot.bottom < eh) {
            rectPlot.bottom -= eh - (rectArea.bottom - rectPlot.bottom);
        } else if (IsVertical() && rectPlot.left - rectArea.left < ew) {
            const double shortfall = ew - (rectPlot.left - rectArea.left);
            // A shortfall up to the data table header width leaves the edge alone; a greater one
            // is applied in full. With a header of 40, a shortfall of 30 moves nothing and one of
            // 50 moves the edge by 50.
            if (m_pChart->m_dblDataTableHeaderWidth < shortfall) rectPlot.left += shortfall;
        }
    }

    // When axis, ticks, labels and scroll bar all lie strictly inside the plot, they need no room
    // outside it and the shrinking is undone. GetBounds reads the positions stored in the axis, so
    // the result depends on an earlier placement.
    if (m_pChart->m_bLayoutTwoPasses && m_nAxisID < kDepthAxisId) {
        CKTRect bounds;
        GetBounds(bounds, lp != kLabelsNone, TRUE, scrollBar);
        bounds.Normalize();
        const bool inside = IsVertical() ? bounds.left > rectPlot.left && bounds.right < rectPlot.right
                                         : bounds.top > rectPlot.top && bounds.bottom < rectPlot.bottom;
        if (inside) rectPlot = remembered;
    }
}

// Places the axis line, start at the bottom or left before any reversal, and then the scroll bar
// that hangs on it. With keepPrevious the old ends are remembered; without it the new ends are
// compared with the remembered ones. In 3D nothing is changed.
void CKTChartAxis::CalcAxisPos(const CKTRect& rectPlot, BOOL keepPrevious)
{
    if (m_pChart != nullptr && m_pChart->IsChart3D()) return;
    if (m_pChart == nullptr) {
        m_ptAxisStart = CKTPoint(rectPlot.left, rectPlot.bottom, 0.0);
        m_ptAxisEnd = IsVertical() ? CKTPoint(rectPlot.left, rectPlot.top, 0.0)
                                   : CKTPoint(rectPlot.right, rectPlot.bottom, 0.0);
        return;
    }

    // The crossing is converted through the perpendicular axis, whose own ends must therefore be
    // up to date.
    const double crossing = GetCrossingPosition(TRUE);
    CKTPoint start, end;
    if (IsVertical()) {
        // Keeps the line on the plot when the crossing value lies outside the displayed range.
        const double x = ClampCoordinate(crossing, rectPlot.left, rectPlot.right);
        start = CKTPoint(x, rectPlot.bottom, 0.0);
        end = CKTPoint(x, rectPlot.top, 0.0);
    } else {
        const double y = ClampCoordinate(crossing, rectPlot.top, rectPlot.bottom);
        start = CKTPoint(rectPlot.left, y, 0.0);
        end = CKTPoint(rectPlot.right, y, 0.0);
    }

    // When both axes of a pair put their labels on the same high or low side, the secondary line
    // moves past the labels of the other. Labels ending at x 430 and a tick of 5 put it at 435.
    // The opposite labels must have been laid out first.
    const CKTChartAxis* opposite = m_bIsSecondaryAxis ? GetOppositeAxis() : nullptr;
    if (opposite != nullptr && opposite->IsAxisVisible()) {
        const int lp = GetLabelPosition(), oppositeLp = opposite->GetLabelPosition();
        const CKTRect& labels = opposite->m_rectAxisLabels;
        const double tick = GetMajorTickLength();
        // NaN marks that no move is needed, since any finite coordinate could be a real target.
        double moved = NAN;
        if (lp == kLabelsHigh && oppositeLp == kLabelsHigh)
            moved = IsVertical() ? labels.right + tick : labels.top - tick;
        else if (lp == kLabelsLow && oppositeLp == kLabelsLow)
            moved = IsVertical() ? labels.left - tick : labels.bottom + tick;
        if (!std::isnan(moved)) (IsVertical() ? start.x : start.y) = (IsVertical() ? end.x : end.y) = moved;
    }

    if (keepPrevious) {
        // Must come before the new ends are assigned, or the comparison below would lose its
        // reference.
        m_ptPrevAxisStart = m_ptAxisStart;
        m_ptPrevAxisEnd = m_ptAxisEnd;
    }
    m_ptAxisStart = start;
    m_ptAxisEnd = end;
    AlignAxisPos(rectPlot);

    if (!keepPrevious) {
        // With a fixed interval width and saved state, a shift of the end point since the
        // remembered placement releases the fixed display range and fixes the maximum instead.
        const bool endMoved = IsVertical() ? m_ptAxisEnd.y != m_ptPrevAxisEnd.y : m_ptAxisEnd.x != m_ptPrevAxisEnd.x;
        if (endMoved && m_bFixedIntervalWidth && m_bFixedDisplayRange && m_bStateSaved) {
            m_bFixedDisplayRange = 0;
            m_bFixedMaximum = 1;
        }
    }

    // Cleared before the visibility test so that a hidden bar leaves an empty rectangle, which
    // CalcLabelsRect and GetBounds check for.
    m_rectScrollBar = CKTRect();
    m_bScrollBarAtFarSide = 0;
    if (!IsScrollBarVisible()) return;
    const double thickness = GetScrollBarThickness();
    if (IsVertical()) {
        const double x = m_ptAxisStart.x;
        // The bar grows away from the plot: a line at x 400 on a plot ending at 400 gets a bar
        // from 400 to 412 at thickness 12. Any line left of that edge gets its bar on the left.
        m_bScrollBarAtFarSide = x >= rectPlot.right;
        m_rectScrollBar = m_bScrollBarAtFarSide ? CKTRect(x, x + thickness, m_ptAxisStart.y, m_ptAxisEnd.y)
                                                : CKTRect(x - thickness, x, m_ptAxisStart.y, m_ptAxisEnd.y);
    } else {
        const double y = m_ptAxisStart.y;
        m_bScrollBarAtFarSide = !(y > rectPlot.top);
        m_rectScrollBar = m_bScrollBarAtFarSide ? CKTRect(m_ptAxisStart.x, m_ptAxisEnd.x, y - thickness, y)
                                                : CKTRect(m_ptAxisStart.x, m_ptAxisEnd.x, y, y + thickness);
    }
    // The start of a vertical axis is normally its lower end, so top and bottom arrive swapped.
    m_rectScrollBar.Normalize();
}

// Sets how far the line reaches along its own direction. A secondary axis copies the ends of its
// opposite so that both span the same stretch, which requires the opposite to be aligned first; a
// primary axis applies its percent offsets to the plot.
void CKTChartAxis::AlignAxisPos(const CKTRect& rectPlot)
{
    const CKTChartAxis* opposite = m_bIsSecondaryAxis ? GetOppositeAxis() : nullptr;
    if (m_bIsSecondaryAxis) {
        if (opposite == nullptr) {
            if (IsScaleBreakEnabled() && !m_lstScaleParts.empty()) CalcPartScreenPositions();
            return;
        }
        if (IsVertical()) {
            m_ptAxisStart.y = opposite->m_ptAxisStart.y;
            m_ptAxisEnd.y = opposite->m_ptAxisEnd.y;
        } else {
            m_ptAxisStart.x = opposite->m_ptAxisStart.x;
            m_ptAxisEnd.x = opposite->m_ptAxisEnd.x;
        }
    } else {
        // The gap is cut from the end only when an end offset exists. On a plot from 0 to 400, an
        // end offset of 50 percent and a gap of 10 give a vertical line from 400 to 210, while a
        // neighbor starting at 50 percent begins at 200.
        const double gap = m_dblEndPercent != 0.0 ? std::trunc(GetScaledSplitGap()) : 0.0;
        if (IsVertical()) {
            const double extent = rectPlot.bottom - rectPlot.top;
            double start = rectPlot.bottom - extent * m_dblStartPercent / 100;
            double end = rectPlot.top + extent * m_dblEndPercent / 100 + gap;
            // The start point stays the low end of the scale; reversing only changes which side of
            // the plot it lies on.
            if (m_bReverseOrder) std::swap(start, end);
            m_ptAxisStart.y = start;
            m_ptAxisEnd.y = end;
        } else {
            const double extent = rectPlot.right - rectPlot.left;
            double start = rectPlot.left + extent * m_dblStartPercent / 100;
            double end = rectPlot.right - extent * m_dblEndPercent / 100 - gap;
            if (m_bReverseOrder) std::swap(start, end);
            m_ptAxisStart.x = start;
            m_ptAxisEnd.x = end;
        }
    }
    // Runs after the crossing and the shift past opposite labels, and replaces both with the plot
    // edge.
    if (m_crossType == kCrossAtPlotEdge) {
        switch (m_nDefaultPosition) {
        case kGeometryLeft: m_ptAxisStart.x = m_ptAxisEnd.x = rectPlot.left; break;
        case kPositionBottom: m_ptAxisStart.y = m_ptAxisEnd.y = rectPlot.bottom; break;
        case kGeometryRight: m_ptAxisStart.x = m_ptAxisEnd.x = rectPlot.right; break;
        case kGeometryTop: m_ptAxisStart.y = m_ptAxisEnd.y = rectPlot.top; break;
        default: break;
        }
    }
    // The scale parts are positioned last, when the ends of the line are final.
    if (IsScaleBreakEnabled() && !m_lstScaleParts.empty()) CalcPartScreenPositions();
}

// Lays out the band for the labels: it spans the axis line lengthwise, and its place across
// depends on the label position, the opposite axis's labels and the scroll bar.
void CKTChartAxis::CalcLabelsRect(const CKTRect& rectPlot)
{
    // The line and scroll bar must be placed first, as the band is measured from both. Passing
    // TRUE makes the old line the reference for a later call with FALSE.
    CalcAxisPos(rectPlot, TRUE);
    const int lp = GetLabelPosition();
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    if (!IsAxisVisible() || lp == kLabelsNone || perpendicular == nullptr) {
        m_rectAxisLabels = CKTRect();
        return;
    }
    // The labels band is as thick as the widest label of a vertical axis or the tallest of a horizontal one.
    const double u = GetLabelOffset(), c = IsVertical() ? m_szMaxLabelSize.cx : m_szMaxLabelSize.cy;
    CKTRect labels(m_ptAxisStart.x, m_ptAxisEnd.x, m_ptAxisStart.y, m_ptAxisEnd.y);
    const CKTChartAxis* opposite = GetOppositeAxis();
    // A hidden or unlabeled opposite axis leaves no band to avoid.
    const bool oppositeHasLabels = opposite != nullptr && opposite->IsAxisVisible() &&
                                   opposite->m_rectAxisLabels.Width() != 0.0 &&
                                   opposite->m_rectAxisLabels.Height() != 0.0;
    const bool beyondOpposite = m_bIsSecondaryAxis && oppositeHasLabels;
    // The fallback to labels only gives the reference something to bind to; o is read only when
    // beyondOpposite is true.
    const CKTRect& o = oppositeHasLabels ? opposite->m_rectAxisLabels : labels;
    const BOOL reversed = perpendicular->m_bReverseOrder;
    const bool vertical = IsVertical();

    double edge = vertical ? labels.left : labels.top;  // the labels' edge nearer the top or left
    if (lp == kLabelsNextToAxis) {
        // The low side is left of a vertical axis or below a horizontal one. With the line at x
        // 50, an offset of 8 and labels 30 wide, the band runs from 12 to 42.
        const bool lowSide = (reversed && m_bIsSecondaryAxis) || (!reversed && m_crossType != kGeometryCrossAtMaximum);
        if (vertical)
            edge = lowSide ? m_ptAxisStart.x - u - c : m_ptAxisStart.x + u;
        else
            edge = lowSide ? m_ptAxisStart.y + u : m_ptAxisStart.y - u - c;
    } else if (lp == kLabelsHigh) {
        // Beyond opposite labels the offset counts twice: labels ending at 440 and an offset of 8
        // start this band at 456.
        if (vertical)
            edge = beyondOpposite && o.right > rectPlot.right ? o.right + 2 * u : rectPlot.right + u;
        else
            edge = beyondOpposite && o.top < rectPlot.top ? o.top - 2 * u - c : rectPlot.top - u - c;
    } else if (lp == kLabelsLow) {
        if (vertical)
            edge = beyondOpposite && o.left < rectPlot.left ? o.left - 2 * u - c : rectPlot.left - u - c;
        else
            edge = beyondOpposite && o.bottom > rectPlot.bottom ? o.bottom + 2 * u : rectPlot.bottom + u;
    }
    if (vertical) {
        labels.left = edge;
        labels.right = edge + c;
    } else {
        labels.top = edge;
        labels.bottom = edge + c;
    }
    labels.Normalize();

    if (IsScrollBarVisible() && !m_pChart->IsChart3D() && !m_rectScrollBar.IsNull()) {
        const double line = vertical ? m_ptAxisStart.x : m_ptAxisStart.y;
        const double barMiddle = vertical ? m_rectScrollBar.CenterPoint().x : m_rectScrollBar.CenterPoint().y;
        const double labelsMiddle = vertical ? labels.CenterPoint().x : labels.CenterPoint().y;
        const bool barBeyond = barMiddle > line, labelsBeyond = labelsMiddle > line;
        // A bar on the same side as the labels sits against the line, so the labels move outward
        // by its thickness. For a line at 50, a bar from 38 to 50 pushes labels at 12..42 to
        // 0..30.
        if (barBeyond == labelsBeyond) {
            const double shift = labelsBeyond ? GetScrollBarThickness() : -GetScrollBarThickness();
            labels.Offset(vertical ? shift : 0.0, vertical ? 0.0 : shift);
        }
    }
    m_rectAxisLabels = labels;
    // Called after the band is stored and given the member itself, so an override can adjust it in
    // place. The device context is null here.
    OnAfterCalcLabelsRect(nullptr, m_rectAxisLabels, rectPlot);
}

void CKTChartAxis::OnAfterCalcLabelsRect(CDC*, CKTRect&, const CKTRect&)
{
}

// Finds the value at which this axis crosses the perpendicular one, and with screen set turns it
// into a coordinate on that axis. Without a perpendicular axis the result is 0.
double CKTChartAxis::GetCrossingPosition(BOOL screen) const
{
    const CKTChartAxis* p = GetPerpendicularAxis();
    if (p == nullptr) return 0.0;
    double value = 0.0;
    const bool threeD = m_pChart != nullptr && m_pChart->IsChart3D();
    if (threeD || m_crossType == kCrossAtDefaultEdge) {
        switch (m_nDefaultPosition) {
        case kGeometryLeft:
        case kPositionBottom:
        case kGeometryDepth: value = p->m_dblMinDisplayedValue; break;
        case kGeometryRight:
        case kGeometryTop:
        case kGeometrySecondaryDepth: value = p->ValueFromPoint(p->m_ptAxisEnd); break;
        default: break;
        }
    } else {
        double low = p->m_dblMinDisplayedValue, high = p->m_dblMaxDisplayedValue;
        // With a fixed interval width the ends of the line decide which values are in view, so the
        // range is read back from them.
        if (p->m_bFixedIntervalWidth) {
            low = p->ValueFromPoint(p->m_ptAxisStart);
            high = p->ValueFromPoint(p->m_ptAxisEnd);
        }
        switch (m_crossType) {
        case kGeometryCrossAutomatic:
            // A value axis is crossed at 0 and any other at 1 when the range spans zero; otherwise
            // the end nearer zero is taken. A range of 10..50 gives 10, and -50..-10 gives -10.
            if (low < 0.0 && high > 0.0)
                value = p->IsValueAxis() ? 0.0 : 1.0;
            else
                value = low >= 0.0 ? low : high;
            break;
        case kGeometryCrossAtMaximum: value = high; break;
        case kGeometryCrossAtMinimum: value = low; break;
        case kCrossAtValue: value = m_dblCrossOtherAxisValue; break;
        // A plot edge crossing keeps the value 0 here, as AlignAxisPos sets the line's position
        // afterwards.
        default: break;
        }
    }
    if (!screen) return value;
    const double point = p->ValueToPoint(value, TRUE);
    if (std::isfinite(point)) return point;
    return p->IsVertical() ? p->m_ptAxisStart.y : p->m_ptAxisStart.x;  // a gap of a logarithmic axis
}

void CKTChartAxis::GetBounds(CKTRect& rect, BOOL labels, BOOL ticks, BOOL scrollBar) const
{
    rect = Normalized(CKTRect(m_ptAxisStart.x, m_ptAxisEnd.x, m_ptAxisStart.y, m_ptAxisEnd.y));
    if (ticks) {
        const double tick = GetMajorTickLength();
        // Ticks widen the box on both sides of the line.
        rect.Inflate(IsVertical() ? tick : 0.0, IsVertical() ? 0.0 : tick);
    }
    if (labels && GetLabelPosition() != kLabelsNone && !m_rectAxisLabels.IsEmpty())
        rect = rect.UnionWith(m_rectAxisLabels);
    if (scrollBar && !m_rectScrollBar.IsEmpty()) rect = rect.UnionWith(m_rectScrollBar);
}

// The plot of an axis pair is the stretch covered by both lines, clipped to the chart area. It is
// empty when either direction has no overlap.
CKTRect CKTChartAxis::GetPlotAreaRect() const
{
    const CKTChartAxis* p = GetPerpendicularAxis();
    if (p == nullptr) return CKTRect();
    CKTRect area;
    if (m_pChart != nullptr)
        m_pChart->GetChartAreaRect(area);
    else
        area = CKTRect(-kUnlimited, kUnlimited, -kUnlimited, kUnlimited);
    const CKTChartAxis& horizontal = IsVertical() ? *p : *this;
    const CKTChartAxis& vertical = IsVertical() ? *this : *p;
    CKTRect rect;
    if (!Overlap(horizontal.m_ptAxisStart.x, horizontal.m_ptAxisEnd.x, area.left, area.right, rect.left, rect.right) ||
        !Overlap(vertical.m_ptAxisStart.y, vertical.m_ptAxisEnd.y, area.top, area.bottom, rect.top, rect.bottom))
        return CKTRect();
    return rect;
}

// Several axes can share this one as their perpendicular, each with its own plot. rects receives
// one rectangle per such axis, or this axis's own plot if there are none, and the result encloses
// those that are not empty.
CKTRect CKTChartAxis::GetBoundingPlotAreaRect(CArray<CKTRect, const CKTRect&>& rects) const
{
    rects.RemoveAll();
    if (m_pChart != nullptr) {
        for (int id = 0; id <= CKTChartVisualObject::kMaxAxisId; ++id) {
            const CKTChartAxis* axis = m_pChart->GetChartAxis(id);
            if (axis == nullptr || axis == this || axis->IsVertical() == IsVertical()) continue;
            if (axis->GetPerpendicularAxis() == this) rects.Add(axis->GetPlotAreaRect());
        }
    }
    if (rects.GetSize() == 0) rects.Add(GetPlotAreaRect());
    CKTRect bounds;
    for (INT_PTR i = 0; i < rects.GetSize(); ++i)
        if (!rects[i].IsEmpty()) bounds = bounds.UnionWith(rects[i]);
    return bounds;
}

BOOL CKTChartAxis::IsScrollBarVisible() const
{
    // Keeps the bar present during resizing, even when the displayed range comes to cover the
    // whole scroll range.
    if (m_pChart != nullptr && m_pChart->m_bScrollBarResizing && m_pChart->m_pScrollBarAxis == this) return TRUE;
    const bool unset = m_dblMinScrollValue == -kUnlimited || m_dblMaxScrollValue == kUnlimited;
    const bool covered = m_dblMinDisplayedValue <= m_dblMinScrollValue && m_dblMaxDisplayedValue >= m_dblMaxScrollValue;
    // m_bAlwaysShowScrollBar skips only this range test; 3D, scale breaks, logarithmic scales and
    // CanScroll() can still hide the bar.
    if (!m_bAlwaysShowScrollBar && (unset || covered)) return FALSE;
    if (m_pChart != nullptr && m_pChart->IsChart3D()) return FALSE;
    return !IsScaleBreakMode() && (m_bShowScrollBar || m_bAlwaysShowScrollBar) && CanScroll() && !IsLogScale();
}

BOOL CKTChartAxis::IsScrolled() const
{
    // An unlimited scroll range has nothing to scroll through.
    if (m_dblMinScrollValue == -kUnlimited || m_dblMaxScrollValue == kUnlimited) return FALSE;
    return CanScroll() &&
           (m_dblMinDisplayedValue > m_dblMinScrollValue || m_dblMaxScrollValue > m_dblMaxDisplayedValue);
}

// The offset's sign works in opposite ways at the two ends and in the two directions. A horizontal
// axis of 50 with offset.x 40 at the end side would shrink to 10, which is refused.
BOOL CKTChartAxis::CanResize(const CKTPoint& offset, BOOL startSide) const
{
    const double length = std::fabs(GetAxisSize());
    if (IsVertical()) return (startSide ? length - offset.y : length + offset.y) > kMinResizedLength;
    return (startSide ? length + offset.x : length - offset.x) > kMinResizedLength;
}

// Lengthens a thumb that is too short around its middle, then slides it back onto the bar. With a
// minimum of 20 on a bar from 0 to 200, a thumb at 2..6 becomes -6..14 and then 0..20.
void CKTChartAxis::FitThumbRect(CKTRect& thumb, double minLength) const
{
    const double length = IsVertical() ? thumb.Height() : thumb.Width();
    if (!(length < minLength)) return;
    const CKTPoint middle = thumb.CenterPoint();
    const CKTRect& bar = m_rectScrollBar;
    if (IsVertical()) {
        thumb.top = middle.y - minLength / 2;
        thumb.bottom = thumb.top + minLength;
        if (thumb.bottom > bar.bottom)
            thumb.Offset(0.0, bar.bottom - thumb.bottom);
        else if (thumb.top < bar.top)
            thumb.Offset(0.0, bar.top - thumb.top);
    } else {
        thumb.left = middle.x - minLength / 2;
        thumb.right = thumb.left + minLength;
        if (thumb.left < bar.left)
            thumb.Offset(bar.left - thumb.left, 0.0);
        else if (thumb.right > bar.right)
            thumb.Offset(bar.right - thumb.right, 0.0);
    }
}
