// How a straight axis draws: tick marks and the axis line, labels, the
// scroll bar, grid lines and interlaced bands. The axis computes the
// geometry and hands every item to a drawing hook of its chart.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisWalker.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace {

constexpr int kTickInside = 1;
constexpr int kTickOutside = 2;
constexpr int kTickCross = 3;
// Half the thickness of the rectangle kept around a grid line; a line at y = 100 is covered from
// 96 to 104.
constexpr double kGridHitHalfWidth = 4.0;

bool IsFinitePoint(const CKTPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Crossing ticks and the value for no ticks look the same from both sides and pass through
// unchanged.
int SwapInsideOutside(int type)
{
    if (type == kTickInside) return kTickOutside;
    if (type == kTickOutside) return kTickInside;
    return type;
}

// Whether two label rectangles share an area; an empty one shares none.
bool Overlap(const CKTRect& a, const CKTRect& b)
{
    // Tests just the first rectangle for being empty. Rectangles that merely touch have a width or
    // height of 0 below and do not count as overlapping.
    if (a.left == a.right || a.top == a.bottom) return false;
    const double width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0.0 && height > 0.0;
}

// Takes the sides as left, top, right, bottom and reorders them for CKTRect, whose constructor
// takes left, right, top, bottom.
CKTRect TruncatedRect(double left, double top, double right, double bottom)
{
    return CKTRect(std::trunc(left), std::trunc(right), std::trunc(top), std::trunc(bottom));
}

}  // namespace

// Collects the plot area rectangles without empty ones and without exact repeats, since a repeated
// piece would have its grid lines and bands drawn twice.
std::vector<CKTRect> CKTChartAxis::PlotPieces() const
{
    CArray<CKTRect, const CKTRect&> rects;
    GetBoundingPlotAreaRect(rects);
    std::vector<CKTRect> pieces;
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
        const CKTRect& r = rects[i];
        const bool known = std::any_of(pieces.begin(), pieces.end(), [&](const CKTRect& p) {
            return p.left == r.left && p.right == r.right && p.top == r.top && p.bottom == r.bottom;
        });
        if (!known && !r.IsEmpty()) pieces.push_back(r);
    }
    return pieces;
}

// A result of 0 makes the label, grid and band methods return at once. The count is worked out
// from the range when none is set.
int CKTChartAxis::DrawnIntervalCount() const
{
    if (m_nMajorIntervalCount != 0) return m_nMajorIntervalCount;
    if (!(m_dblMajorUnit > 0.0) || !(m_dblMaxDisplayedValue > m_dblMinDisplayedValue)) return 0;
    double span = (m_dblMaxDisplayedValue - m_dblMinDisplayedValue) / m_dblMajorUnit;
    if (IsLogScale()) span = LogOf(m_dblMaxDisplayedValue) - LogOf(m_dblMinDisplayedValue);
    // The small deduction keeps rounding errors from adding an interval: a span of 5.0000000001
    // gives 5 and not 6, while 5.2 still gives 6.
    return ClampIntervalCount(std::ceil(span - 1e-9));
}

// Falls back to 1 for a zero, negative or non-finite step, so callers can rely on a walk that
// moves forward.
double CKTChartAxis::MajorWalkStep() const
{
    const double step = m_bFixedIntervalWidth ? static_cast<double>(m_nValuesPerInterval) : m_dblMajorUnit;
    return step > 0.0 && std::isfinite(step) ? step : 1.0;
}

// The positions shared by ticks, labels, grid lines and bands, which keeps them in line with one
// another. Values may lie before the minimum, or past the maximum by extra, so callers test each
// point against the axis. Limits that are not finite give an empty list.
std::vector<double> CKTChartAxis::MajorWalkValues(double extra) const
{
    std::vector<double> values;
    const double low = m_dblMinDisplayedValue;
    const double high = m_dblMaxDisplayedValue;
    if (!std::isfinite(low) || !std::isfinite(high)) return values;
    // Scales with the range so that the last value survives the rounding errors of repeated steps;
    // ZeroTolerance keeps it usable when the range is empty.
    const double tolerance = std::fabs(high - low) * 1e-9 + ZeroTolerance();
    const long long cap = CKTChartAxisWalker::CapForLength(GetAxisSize());

    if (IsLogScale()) {
        const double base = m_dblMajorUnit;
        if (!(base > 1.0) || !std::isfinite(base)) return values;
        double exponent = LogOf(low);
        // Starts at a whole power unless the minimum is fixed: with base 10 and a minimum of 5 the
        // exponent 0.69 drops to 0 and the first value is 1.
        if (!IsFixedMinimumDisplayValue()) exponent = std::floor(exponent);
        const double lastExponent = LogOf(high + tolerance + extra);
        // Walks the exponents in steps of 1 and converts them afterwards, so the values multiply
        // by the base: 1, 10, 100.
        CKTChartAxisWalker walk(exponent, 1.0, lastExponent + 1e-9, cap);
        for (double e = 0.0; walk.Next(e);) values.push_back(std::pow(base, e));
        return values;
    }

    if (IsScaleBreakMode()) return ScalePartWalkValues(extra);
    const double step = MajorWalkStep();
    double first = low;
    // Aligned walks begin at the multiple of the major unit at or below the minimum, so a minimum
    // of 7 with a unit of 5 starts at 5.
    if (m_bAlignToMajorUnit && m_dblMajorUnit > 0.0) first = std::floor(low / m_dblMajorUnit) * m_dblMajorUnit;
    CKTChartAxisWalker walk(first, step, high + tolerance + extra, cap);
    for (double v = 0.0; walk.Next(v);) values.push_back(v);
    return values;
}

// Walks the parts of a broken scale one after the other, each with its own major unit and a cap
// taken from its own screen length. The first part that is inactive or has no usable unit ends the
// list, so later parts add nothing.
std::vector<double> CKTChartAxis::ScalePartWalkValues(double extra) const
{
    std::vector<double> values;
    int previousStyle = 0;
    for (size_t i = 0; i < m_lstScaleParts.size(); ++i) {
        const CKTChartAxisScalePart& part = m_lstScaleParts[i];
        const double unit = part.m_dblMajorUnit;
        if (!part.m_bActive || !(unit > 0.0) || !std::isfinite(unit)) break;
        const double low = part.GetLow(), high = part.GetHigh();
        // After a part that ends in a drawn break the next one starts one unit in, leaving its low
        // end free. With a low of 80 and a unit of 10 the first value is 90.
        const double first = i > 0 && previousStyle != 0 ? low + unit : low;
        const double tolerance = std::fabs(high - low) * 1e-9 + ZeroTolerance();
        // The extra reach belongs to the end of the axis, so inner parts stop at their own high
        // value.
        const double last = high + tolerance + (i + 1 == m_lstScaleParts.size() ? extra : 0.0);
        const double extent = std::fabs(part.m_dblScreenEnd - part.m_dblScreenStart);
        CKTChartAxisWalker walk(first, unit, last, CKTChartAxisWalker::CapForLength(extent));
        for (double v = 0.0; walk.Next(v);) values.push_back(v);
        previousStyle = part.m_nStyle;
    }
    return values;
}

// Prefers the minor unit of the scale part that holds the value, and divides the major step when
// there is no such part or its unit is unusable.
double CKTChartAxis::MinorWalkStep(double value) const
{
    const int minorCount = std::max(1, m_nMinorUnitCount);
    if (IsScaleBreakMode()) {
        const int index = FindPartByValue(value);
        if (index >= 0) {
            const double minor = m_lstScaleParts[static_cast<size_t>(index)].m_dblMinorUnit;
            if (minor > 0.0 && std::isfinite(minor)) return minor;
        }
    }
    return MajorWalkStep() / minorCount;
}

// Tells whether a value lies within the last minor unit before a drawn break. For a part ending at
// 50 with a minor unit of 5 that is from about 45 on. The last part, and one followed by an
// inactive part, has no break.
BOOL CKTChartAxis::IsOnScaleBreak(double value) const
{
    if (!IsScaleBreakMode()) return FALSE;
    const int index = FindPartByValue(value);
    if (index < 0 || static_cast<size_t>(index) + 1 >= m_lstScaleParts.size()) return FALSE;
    const CKTChartAxisScalePart& part = m_lstScaleParts[static_cast<size_t>(index)];
    if (part.m_nStyle == 0 || !m_lstScaleParts[static_cast<size_t>(index) + 1].m_bActive) return FALSE;
    const double high = part.GetHigh();
    const double tolerance = std::fabs(high - part.GetLow()) * 1e-9 + ZeroTolerance();
    return value >= high + tolerance - part.m_dblMinorUnit;
}

// The result can hold NAN coordinates, so callers check it with IsFinitePoint before they use it.
CKTPoint CKTChartAxis::WalkPoint(double value) const
{
    return Is3DPlaced() ? ValueToScreenPoint(value) : ValueToScreenPoint(value, TRUE);
}

// Moves a away from the axis and leaves b on it, except for crossing ticks, which reach out by the
// full length on both sides. An unknown type leaves both ends at p.
void CKTChartAxis::TickEnds(const CKTPoint& p, int type, double length, double scrollExtension, CKTPoint& a,
                            CKTPoint& b) const
{
    a = b = p;
    // "In" points at the plot area: +x of a vertical axis, -y of a horizontal one.
    const double in = m_bIsSecondaryAxis ? -1.0 : 1.0;
    double& along = IsVertical() ? a.x : a.y;
    // On a primary vertical axis an inside tick of length 5 ends at p.x + 5, on a secondary one at
    // p.x - 5. Horizontal axes flip the sign because screen y grows downwards.
    const double inSign = IsVertical() ? in : -in;
    if (type == kTickCross) {
        along -= length;
        (IsVertical() ? b.x : b.y) += length;
        return;
    }
    if (type != kTickInside && type != kTickOutside) return;
    const double sign = type == kTickInside ? inSign : -inSign;
    along += sign * length;
    // The scroll bar lies on +x (vertical) or -y (horizontal) on the far side.
    const double scrollSign = (IsVertical() ? 1.0 : -1.0) * (m_bScrollBarAtFarSide ? 1.0 : -1.0);
    // A tick on the same side as the scroll bar is lengthened by the bar's size, otherwise the bar
    // would cover it.
    if (sign == scrollSign) along += sign * scrollExtension;
}

// Draws the ticks in one walk and the axis line last, so that the line lies over the tick ends.
void CKTChartAxis::DrawAxis(CKTGraphicsManager* gm, const CKTRect&)
{
    if (m_pChart == nullptr || !IsAxisVisible()) return;
    if (DrawnIntervalCount() == 0) {
        DrawScrollBarAt(gm, m_rectScrollBar);
        DrawAxisLine(gm);
    }
    if (m_dblMajorUnit == 0.0) return;

    const double extension = IsScrollBarVisible() ? GetScrollBarSize(TRUE) - 1.0 : 0.0;
    const int minorCount = std::max(1, m_nMinorUnitCount);
    int majorType = m_majorTickMarkType;
    int minorType = m_minorTickMarkType;
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    // A reversed perpendicular axis puts the plot area on the other side of this axis, so inside
    // and outside change places. The swap is made on local copies and leaves the settings alone.
    if (perpendicular != nullptr && perpendicular->m_bReverseOrder && !m_pChart->IsChart3D()) {
        majorType = SwapInsideOutside(majorType);
        minorType = SwapInsideOutside(minorType);
    }
    const double majorLength = GetMajorTickLength();
    const double minorLength = GetMinorTickLength();
    const double tolerance = std::fabs(m_dblMaxDisplayedValue - m_dblMinDisplayedValue) * 1e-9 + ZeroTolerance();
    const double extra = m_bFixedIntervalWidth ? 1.0 : 0.0;

    CKTPoint a, b;
    for (double v : MajorWalkValues(extra)) {
        const CKTPoint p = WalkPoint(v);
        // The walk may start before the minimum or run past the maximum, so the point decides
        // whether the major tick is drawn.
        if (m_majorTickMarkType != 0 && IsFinitePoint(p) && IsPointOnAxis(p)) {
            TickEnds(p, majorType, majorLength, extension, a, b);
            m_pChart->OnDrawTickMark(gm, a, b, m_axisLineFormat, v, TRUE);
        }
        // Minor ticks are tried even when their major tick was off the axis. With a minimum of 7,
        // a unit of 5 and 5 minor units the walk starts at 5, and the ticks at 8 and 9 come from
        // that hidden start.
        if (m_minorTickMarkType == 0 || !(v < m_dblMaxDisplayedValue + tolerance)) continue;
        const BOOL value = IsValueAxis();
        const double step = IsLogScale() ? (v * m_dblMajorUnit - v) / minorCount : MinorWalkStep(v);
        // Other axes draw one minor tick fewer, because they leave out the one that coincides with
        // the major tick.
        const int count = value ? minorCount : minorCount - 1;
        for (int k = 0; k < count; ++k) {
            const double n = (value ? v : v + step) + k * step;
            if (IsScaleBreakMode() && FindPartByValue(n) < 0) continue;  // cut out of the scale
            const CKTPoint q = WalkPoint(n);
            if (!IsFinitePoint(q) || !IsPointOnAxis(q)) continue;
            TickEnds(q, minorType, minorLength, extension, a, b);
            m_pChart->OnDrawTickMark(gm, a, b, m_axisLineFormat, n, FALSE);
        }
    }
    DrawAxisLine(gm);
}

void CKTChartAxis::DrawAxisLine(CKTGraphicsManager* gm)
{
    if (m_pChart == nullptr) return;
    m_pChart->DrawAxisLineThroughEngine(gm, m_ptAxisStart, m_ptAxisEnd, m_axisLineFormat,
                                        m_pChart->m_Theme.m_colors.m_brAxisLineColor);
}

void CKTChartAxis::DrawScrollBarAt(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (gm == nullptr || m_pChart == nullptr || !IsScrollBarVisible()) return;
    // Must come before the drawing, which reads m_rectThumb.
    UpdateThumb();
    const CKTChartThemeColors& colors = m_pChart->m_Theme.m_colors;
    const CKTBrush& outline = m_axisLineFormat.m_brLineColor.IsEmpty() ? colors.m_brAxisLineColor
                                                                       : m_axisLineFormat.m_brLineColor;
    gm->FillRectangle(rect, colors.m_brChartFillColor);
    gm->DrawRectangle(rect, outline, 1.0, nullptr);
    gm->FillRectangle(m_rectThumb, IsVertical() ? colors.m_brAxisMajorGridColor : colors.m_brAxisMinorGridColor);
    gm->DrawRectangle(m_rectThumb, outline, 1.0, nullptr);
}

void CKTChartAxis::DrawScrollBar(CKTGraphicsManager* gm)
{
    if (IsAxisVisible()) DrawScrollBarAt(gm, m_rectScrollBar);
}

// Labels follow the same walk as the ticks. The methods that measure and format are kept apart
// from the drawing, which goes to the chart's hook with both the label's rectangle and that of the
// whole label area.
void CKTChartAxis::DrawAxisLabels(CKTGraphicsManager* gm, const CKTRect& rectClip)
{
    if (DrawnIntervalCount() == 0 || m_pChart == nullptr || !IsAxisVisible() || !CanDisplayLabels()) return;
    // Label position 0 hides the labels, except in data table mode.
    if (GetLabelPosition() == 0 && !m_bDataTableMode) return;

    const double step = MajorWalkStep();
    double span = step;
    if (IsLogScale()) {
        const double m = m_dblMinDisplayedValue == 0.0 ? 1.0 : m_dblMinDisplayedValue;
        span = LogScaleValue(LogScaleValue(m, TRUE) + LogScaleValue(step, TRUE), FALSE);
    }
    // The pixel distance between neighbouring labels. The span is signed by direction, hence the
    // absolute value.
    const double d = std::fabs(GetValueSpanInPixels(span));
    const double largest = IsVertical() ? m_szMaxLabelSize.cy : m_szMaxLabelSize.cx;
    // The thinning interval, computed in doubles and never above the interval count.
    double every = 1.0;
    // With labels 45 pixels wide and 20 pixels per interval, floor(45 / 20) + 1 = 3, so every
    // third label is kept. The limit by interval count stops a tiny distance from producing a huge
    // number.
    if (d > kEpsilon && std::isfinite(d)) every = std::min(std::floor(largest / d) + 1.0, std::max(1.0, 1.0 * DrawnIntervalCount()));
    // Thinning needs labels larger than their interval, and a 3-D chart is left to the overlap
    // test below. A fixed major unit permits it even with few intervals.
    const BOOL thinning = m_bSkipOverlappingLabels && largest > d && !m_pChart->IsChart3D() &&
                          (DrawnIntervalCount() > m_nMinIntervalsForLabelSkip || m_bFixedMajorUnit);
    double shift = 0.0;
    // In 3-D the walk point converts the value with the half category
    // already added; on a flat chart it sits on the tick and moves here.
    if (IsDisplayDataBetweenTickMarks() && !Is3DPlaced())
        shift = std::trunc(d * 0.5) * (m_bReverseOrder ? -1.0 : 1.0);

    const double tolerance = std::fabs(m_dblMaxDisplayedValue - m_dblMinDisplayedValue) * 1e-9 + ZeroTolerance();
    const double mx = m_axisLabelsFormat.m_szScaleRatio.cx * m_axisLabelsFormat.m_szContentPadding.cx;
    const double my = m_axisLabelsFormat.m_szScaleRatio.cy * m_axisLabelsFormat.m_szContentPadding.cy;
    // Labels of a broken or a 3-D scale may run into each other: one that
    // overlaps the label drawn before it is left out.
    const BOOL dropOverlaps = IsScaleBreakMode() || Is3DPlaced();
    CKTRect previous;
    double index = 0.0;
    for (double v : MajorWalkValues(m_bFixedIntervalWidth ? step : 0.0)) {
        // The shift puts the label of a category in the middle of its interval.
        CKTPoint p = WalkPoint(v);
        (IsVertical() ? p.y : p.x) += IsVertical() ? -shift : shift;
        if (!IsFinitePoint(p) || !IsPointOnAxis(p)) continue;
        const BOOL beyond = IsVertical() ? p.y < m_ptAxisEnd.y : p.x > m_ptAxisEnd.x;
        // Both conditions are needed: a label pushed past the end by the half-interval shift may
        // still belong to a value in range, and that one is skipped and does not end the walk.
        if (beyond && v > m_dblMaxDisplayedValue + tolerance) break;
        // A category starting at the maximum has no interval left on the axis to be centred in.
        if (IsDisplayDataBetweenTickMarks() && v >= m_dblMaxDisplayedValue) break;
        const BOOL skipped = thinning && std::fmod(index, every) != 0.0;
        // Counts skipped labels as well, otherwise the remainder would stick; with every = 3 the
        // labels 0, 3 and 6 are drawn.
        index += 1.0;
        if (skipped) continue;

        CString text;
        GetDisplayedLabel(v, text);
        const CKTSize size = MeasureLabel(nullptr, v, text);
        // Starts from the whole label area and replaces just the extent along the axis, so flat
        // labels share the same edges across it.
        CKTRect rect = m_rectAxisLabels;
        if (Is3DPlaced()) {
            rect = Calc3DLabelRect(p, size);
        } else if (IsVertical()) {
            rect.top = p.y - size.cy / 2 - my;
            rect.bottom = p.y + size.cy / 2 + my;
            // On a partly scrolled axis the top label may not rise above the axis end.
            if (m_dblEndPercent != 0.0 && !m_bReverseOrder && m_ptAxisEnd.y > rect.top) rect.top = m_ptAxisEnd.y;
            if (m_dblEndPercent != 0.0 && m_bReverseOrder && p.y > rect.top) rect.top = p.y;
        } else {
            rect.left = p.x - size.cx / 2 - mx;
            rect.right = p.x + size.cx / 2 + mx;
        }
        if (dropOverlaps && Overlap(previous, rect)) continue;
        m_pChart->OnDrawAxisLabel(gm, v, text, this, rect, m_rectAxisLabels, rectClip);
        // Updated after drawing, so a label that was dropped does not push out the one after it.
        previous = rect;
    }
}

// Draws major lines straight through to DrawGridLines3D for a 3-D axis. A flat axis needs its
// perpendicular axis for the extent, and without one nothing is drawn and the stored rectangles
// stay as they are.
void CKTChartAxis::DrawMajorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    if (DrawnIntervalCount() == 0 || m_pChart == nullptr || !IsAxisVisible() || !m_bShowMajorGridLines) return;
    if (Is3DPlaced()) {
        DrawGridLines3D(gm, TRUE);
        return;
    }
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    if (perpendicular == nullptr) return;
    const std::vector<CKTRect> pieces = PlotPieces();
    // The stored rectangles are rebuilt with each flat drawing; without this they would pile up.
    m_arMajorGridLineRects.clear();

    const BOOL useAxis = m_bUsePerpendicularAxisExtent;
    const CKTPoint& ps = perpendicular->GetAxisStart();
    const CKTPoint& pe = perpendicular->GetAxisEnd();
    const double tolerance = std::fabs(m_dblMaxDisplayedValue - m_dblMinDisplayedValue) * 1e-9 + ZeroTolerance();
    for (double v : MajorWalkValues(m_bFixedIntervalWidth ? 1.0 : 0.0)) {
        const CKTPoint p = WalkPoint(v);
        if (!IsFinitePoint(p) || !IsPointOnAxis(p)) continue;
        const BOOL beyond = IsVertical() ? p.y < m_ptAxisEnd.y : p.x > m_ptAxisEnd.x;
        if (beyond && v > m_dblMaxDisplayedValue + tolerance) break;
        // A line this close to a break would run into the band that DrawScaleBreaks puts there.
        if (IsOnScaleBreak(v)) continue;
        CKTPoint a, b;
        if (IsVertical()) {
            a = CKTPoint(useAxis ? ps.x : rectPlot.left, p.y);
            b = CKTPoint(useAxis ? pe.x : rectPlot.right, p.y);
        } else {
            a = CKTPoint(p.x, useAxis ? ps.y : rectPlot.bottom);
            b = CKTPoint(p.x, useAxis ? pe.y : rectPlot.top);
        }
        // The line is drawn once per plot piece, while a single stored rectangle covers the full
        // extent from a to b. The perpendicular axis setting therefore affects the stored
        // rectangle and not the drawn lines.
        for (const CKTRect& r : pieces) {
            const CKTPoint from = IsVertical() ? CKTPoint(r.left, p.y) : CKTPoint(p.x, r.top);
            const CKTPoint to = IsVertical() ? CKTPoint(r.right, p.y) : CKTPoint(p.x, r.bottom);
            m_pChart->OnDrawGridLine(gm, from, to, this, v, m_majorGridLineFormat, TRUE);
        }
        m_arMajorGridLineRects.push_back(
            IsVertical() ? TruncatedRect(a.x, p.y - kGridHitHalfWidth, b.x, p.y + kGridHitHalfWidth)
                         : TruncatedRect(p.x - kGridHitHalfWidth, a.y, p.x + kGridHitHalfWidth, b.y));
    }
}

// Unlike the major lines, a minor line is drawn in one stroke from a to b and is not split over
// the plot pieces, so here the extent setting does change what is drawn.
void CKTChartAxis::DrawMinorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    if (DrawnIntervalCount() == 0 || m_pChart == nullptr || !IsAxisVisible() || !m_bShowMinorGridLines) return;
    if (Is3DPlaced()) {
        DrawGridLines3D(gm, FALSE);
        return;
    }
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    if (perpendicular == nullptr) return;
    m_arMinorGridLineRects.clear();
    const int minorCount = std::max(1, m_nMinorUnitCount);
    const BOOL useAxis = m_bUsePerpendicularAxisExtent;
    const CKTPoint& ps = perpendicular->GetAxisStart();
    const CKTPoint& pe = perpendicular->GetAxisEnd();
    const double tolerance = std::fabs(m_dblMaxDisplayedValue - m_dblMinDisplayedValue) * 1e-9 + ZeroTolerance();
    const double last = m_dblMaxDisplayedValue + tolerance;

    std::vector<double> positions;
    for (double v : MajorWalkValues(0.0)) {
        if (IsLogScale()) {
            const double step = (v * m_dblMajorUnit - v) / minorCount;
            for (int j = 0; j < minorCount; ++j) positions.push_back(v + j * step);
        } else {
            const double step = MinorWalkStep(v);
            // j starts at 0, so a minor line also falls on each major value: steps of 2 from the
            // major value 10 give 10, 12, 14, 16 and 18.
            for (int j = 0; j < minorCount; ++j) positions.push_back(v + j * step);
        }
    }
    for (double n : positions) {
        // The last major value still adds its whole interval to the list, and this cuts off what
        // lies past the maximum.
        if (n > last) break;
        if (IsScaleBreakMode() && FindPartByValue(n) < 0) continue;  // cut out of the scale
        const CKTPoint p = WalkPoint(n);
        if (!IsFinitePoint(p) || !IsPointOnAxis(p)) continue;
        const CKTPoint a = IsVertical() ? CKTPoint(useAxis ? ps.x : rectPlot.left, p.y)
                                        : CKTPoint(p.x, useAxis ? ps.y : rectPlot.bottom);
        const CKTPoint b = IsVertical() ? CKTPoint(useAxis ? pe.x : rectPlot.right, p.y)
                                        : CKTPoint(p.x, useAxis ? pe.y : rectPlot.top);
        m_pChart->OnDrawGridLine(gm, a, b, this, n, m_minorGridLineFormat, FALSE);
        m_arMinorGridLineRects.push_back(
            IsVertical() ? TruncatedRect(a.x, p.y - kGridHitHalfWidth, b.x, p.y + kGridHitHalfWidth)
                         : TruncatedRect(p.x - kGridHitHalfWidth, a.y, p.x + kGridHitHalfWidth, b.y));
    }
}

// Fills the space between two neighbouring walk points, picking intervals by m_nInterlaceStart and
// m_nInterlaceStep. Points that cannot be placed are passed over, so a band then reaches from the
// last good point to the next.
void CKTChartAxis::DrawInterlacedBands(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    if (DrawnIntervalCount() == 0 || m_pChart == nullptr || !IsAxisVisible() || !m_bEnableInterlace) return;
    if (Is3DPlaced()) {
        DrawInterlacedBands3D(gm);
        return;
    }
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    const std::vector<CKTRect> pieces = PlotPieces();
    const BOOL useAxis = m_bUsePerpendicularAxisExtent && perpendicular != nullptr;
    const CKTPoint ps = useAxis ? perpendicular->GetAxisStart() : CKTPoint();
    const CKTPoint pe = useAxis ? perpendicular->GetAxisEnd() : CKTPoint();
    const CKTBrush& brush = m_brInterlace.IsEmpty() ? m_pChart->m_Theme.m_colors.m_brAxisInterlaceColor : m_brInterlace;

    const int step = m_nInterlaceStep;
    int band = -1;
    // Starts one short of wrapping so that the first permitted interval is filled. With a step of
    // 2 and a start of 0 the intervals 0, 2 and 4 are filled; with a step of 1 the counter stays
    // at 0 and all permitted intervals are.
    int counter = step - 1;
    BOOL havePrevious = FALSE;
    CKTPoint previous;
    // With fixed interval widths the walk goes one interval further, so a last interval that is
    // partly visible gets its closing edge.
    for (double v : MajorWalkValues(m_bFixedIntervalWidth ? MajorWalkStep() + 1.0 : 0.0)) {
        const CKTPoint p = WalkPoint(v);
        if (!IsFinitePoint(p)) continue;
        // Fixed-width intervals keep points outside the axis as band edges; the intersection with
        // the plot pieces cuts off the surplus.
        if (!m_bFixedIntervalWidth && !IsPointOnAxis(p)) continue;
        const CKTPoint e1 = IsVertical() ? CKTPoint(useAxis ? ps.x : rectPlot.left, p.y)
                                         : CKTPoint(p.x, useAxis ? ps.y : rectPlot.bottom);
        const CKTPoint e2 = IsVertical() ? CKTPoint(useAxis ? pe.x : rectPlot.right, p.y)
                                         : CKTPoint(p.x, useAxis ? pe.y : rectPlot.top);
        // band holds the index of the interval that ends at this point, and the first point has no
        // interval behind it.
        if (havePrevious && band >= m_nInterlaceStart) {
            if (counter == step - 1) {
                // Spans from the near end of the previous line to the far end of the current one,
                // which are opposite corners. Normalize is needed because screen y falls as values
                // rise on a vertical axis.
                CKTRect rect(previous.x, e2.x, previous.y, e2.y);
                rect.Normalize();
                for (const CKTRect& r : pieces) {
                    // The overlap of band and piece; where they do not meet the sides cross and
                    // the result counts as empty.
                    const CKTRect piece(std::max(rect.left, r.left), std::min(rect.right, r.right),
                                        std::max(rect.top, r.top), std::min(rect.bottom, r.bottom));
                    if (!piece.IsEmpty()) m_pChart->OnFillAxisBand(gm, piece, brush);
                }
                counter = 0;
            } else {
                ++counter;
            }
        }
        previous = e1;
        havePrevious = TRUE;
        ++band;
    }
}

// Puts a band over the gap between two neighbouring scale parts, as wide as the plot area, and
// lets the chart draw its style.
void CKTChartAxis::DrawScaleBreaks(CKTGraphicsManager* gm, const CKTRect& rectClip)
{
    if (m_pChart == nullptr || !IsScaleBreakMode()) return;
    const CKTRect plot = GetPlotAreaRect();
    const CKTChartThemeColors& colors = m_pChart->m_Theme.m_colors;
    const DAVIChartFormatArea& common = m_scaleBreakOptions.m_format;
    // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < m_lstScaleParts.size(); ++i) {
        const CKTChartAxisScalePart& a = m_lstScaleParts[i];
        const CKTChartAxisScalePart& b = m_lstScaleParts[i + 1];
        // Parts are shown in order, so the first hidden one ends the drawing.
        if (!IsPartShown(a) || !IsPartShown(b)) break;
        // The gap runs from the screen end of the first part to the screen start of the next. On a
        // vertical axis those are y positions, and Normalize puts them in order for both
        // directions.
        CKTRect band = IsVertical() ? CKTRect(plot.left, plot.right, b.m_dblScreenStart, a.m_dblScreenEnd)
                                    : CKTRect(a.m_dblScreenEnd, b.m_dblScreenStart, plot.top, plot.bottom);
        band.Normalize();
        const CKTBrush& chartFill = m_pChart->m_chartAreaFormat.m_brFillColor.IsEmpty()
                                        ? colors.m_brChartFillColor
                                        : m_pChart->m_chartAreaFormat.m_brFillColor;
        // The part's own fill comes first, then the one shared by all breaks, and last the chart
        // area's fill, which makes the band look like a cut through the plot.
        const CKTBrush& fill = !a.m_format.m_brFillColor.IsEmpty() ? a.m_format.m_brFillColor
                               : !common.m_brFillColor.IsEmpty()   ? common.m_brFillColor
                                                                   : chartFill;
        const DAVIChartStrokeFormat& own = a.m_format.m_outlineFormat;
        const CKTBrush& outline = !own.m_brLineColor.IsEmpty()                   ? own.m_brLineColor
                                  : !common.m_outlineFormat.m_brLineColor.IsEmpty() ? common.m_outlineFormat.m_brLineColor
                                                                                    : colors.m_brAxisLineColor;
        // An own width of 0 is respected; a negative one means that the shared width applies.
        const double width = own.m_dblWidth >= 0.0 ? own.m_dblWidth : common.m_outlineFormat.GetDrawnWidth();
        m_pChart->OnDrawAxisScaleBreak(gm, band, a.m_nStyle, fill, outline, width, &own.m_strokeStyle, a.GetHigh(),
                                       b.GetLow(), this, rectClip);
    }
}
