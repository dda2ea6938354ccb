// Scrolling and zooming an axis' window inside its scroll range, and the
// scroll thumb with its resize handles.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr double kGripDepth = 5.0;
constexpr int kScrollRoundDown = 1;

// One open end is enough, since the range then has no meaningful length to compare a window with.
bool IsUnlimited(double low, double high)
{
    return low == -CKTChartAxis::kUnlimited || high == CKTChartAxis::kUnlimited;
}

}  // namespace

// Common last step of scrolling, zooming and thumb resizing. SaveState runs before
// SetDisplayRange; in the other order it would see the window already moved. The chart gets one
// notice, for scrolling or for zooming.
BOOL CKTChartAxis::ApplyWindow(double low, double high, BOOL scrolled)
{
    if (!std::isfinite(low) || !std::isfinite(high)) return FALSE;
    SaveState();
    SetDisplayRange(low, high, 0.0);
    if (m_pChart != nullptr) {
        if (scrolled) m_pChart->OnAxisScrolled(this);
        else m_pChart->OnAxisZoomed(this);
    }
    return TRUE;
}

// Moves both ends by the same amount, so the window keeps its width. The amount counts axis values
// when inValues is set, otherwise major units. FALSE means that the window did not move.
BOOL CKTChartAxis::ScrollBy(double amount, BOOL inValues)
{
    if (!CanScroll() || !std::isfinite(amount)) return FALSE;
    if (IsWholeStepMode()) amount = std::round(amount);  // below half a step: nothing
    if (!inValues) amount *= m_dblMajorUnit;
    if (amount == 0.0 || !std::isfinite(amount)) return FALSE;

    // Forward scrolling gets a limit only when it would overshoot: window 80 to 95, scroll end 100
    // and amount 10 leave room for 5.
    double room = kUnlimited;
    if (amount < 0.0)
        room = m_dblMinDisplayedValue - m_dblMinScrollValue;
    else if (m_dblMaxDisplayedValue + amount > m_dblMaxScrollValue)
        room = m_dblMaxScrollValue - m_dblMaxDisplayedValue;
    // A negative room, with the window already past the scroll end, becomes 0, so the window is
    // not pulled back.
    if (std::fabs(amount) > room) amount = std::copysign(std::max(0.0, room), amount);

    const double low = m_dblMinDisplayedValue + amount, high = m_dblMaxDisplayedValue + amount;
    // Catches both a window at its limit and an amount too small to change the doubles; no state
    // is saved and the chart is not notified.
    if (low == m_dblMinDisplayedValue && high == m_dblMaxDisplayedValue) return FALSE;
    return ApplyWindow(low, high, TRUE);
}

// Centres the window on the value, then pushes it back inside the scroll range.
BOOL CKTChartAxis::ScrollTo(double value)
{
    if (!CanScroll() || !std::isfinite(value)) return FALSE;
    const double width = m_dblMaxDisplayedValue - m_dblMinDisplayedValue;
    double low = value - width / 2, high = value + width / 2;
    if (IsWholeStepMode()) {
        low = std::floor(low);
        high = std::floor(high);
    }
    const double s0 = m_dblMinScrollValue, s1 = m_dblMaxScrollValue;
    // The opposite end moves along, which keeps the width: with range 0 to 100 and width 20, value
    // 5 gives 0 to 20 and value 95 gives 80 to 100. A window wider than the range shrinks to it.
    double upper = low < s0 ? s0 + width : high, lower = 0.0;
    if (upper > s1) {
        upper = s1;
        lower = std::max(s0, s1 - width);
    } else {
        lower = low < s0 ? s0 : low;
    }
    if (lower == m_dblMinDisplayedValue && upper == m_dblMaxDisplayedValue) return FALSE;
    return ApplyWindow(lower, upper, TRUE);
}

// Positive steps zoom in, negative ones out. The new window is computed first, then limited in
// turn by zoom ratio, widest width and scroll range, and applied at the end.
BOOL CKTChartAxis::Zoom(int steps, const CKTPoint* point)
{
    if (steps == 0 || !CanZoom()) return FALSE;
    // With fixed interval widths zooming changes the number of values per interval and not the
    // window, so ApplyWindow is bypassed. The clamp requires m_nFixedIntervalWidth to be at least
    // 1.
    if (m_bFixedIntervalWidth) {
        const int before = m_nValuesPerInterval;
        m_nValuesPerInterval = std::clamp(m_nValuesPerInterval - steps, 1, m_nFixedIntervalWidth);
        if (m_bFixedDisplayRange) m_bFixedDisplayRange = m_bFixedMinimum = 0;
        if (before != m_nValuesPerInterval && m_pChart != nullptr)
            m_pChart->OnAxisZoomed(this);
        return TRUE;
    }

    // Three steps divide the width by 3, minus three multiply it by 3. One step either way would
    // give a factor of 1 and change nothing, so it acts like two steps.
    double factor = steps >= 1 ? steps : 1.0 / steps;
    if (factor == 1.0) factor = 2.0;
    if (factor == -1.0) factor = 0.5;
    factor = std::fabs(factor);

    const double width = m_dblMaxDisplayedValue - m_dblMinDisplayedValue;
    if (!IsValueAxis() && width <= 1.0 && factor > 1.0) return FALSE;
    double centre = (m_dblMinDisplayedValue + m_dblMaxDisplayedValue) / 2;
    double low = centre - width / (2 * factor);
    if (point != nullptr) {
        centre = ValueFromPoint(*point);
        // Keeps the value under the point at the same relative place: for 0 to 100, value 20 and
        // factor 2 the window becomes 10 to 60, with 20 still a fifth of the way in.
        low = centre - std::fabs(centre - m_dblMinDisplayedValue) / factor;
    }
    double high = low + width / factor;
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return FALSE;

    const bool limitedRange = !IsUnlimited(m_dblMinScrollValue, m_dblMaxScrollValue);
    // A scroll range of 1000 with a ratio limit of 100 refuses a window of 9, since 1000 / 9
    // exceeds 100.
    if (limitedRange && (m_dblMaxScrollValue - m_dblMinScrollValue) / (high - low) > m_dblMaxZoomRatio) return FALSE;

    if (m_bFixedMajorUnit || !IsValueAxis()) {
        // Allows at most one minor step per unit of axis length: length 500, major unit 10 and 5
        // minor units give 1000.
        const double widest = std::fabs(GetAxisSize()) * m_dblMajorUnit / std::max(1, m_nMinorUnitCount);
        if (widest > 0.0 && high - low > widest) {
            low = centre - widest / 2;
            high = centre + widest / 2;
        }
    }
    // Shifts the window instead of cutting it, so -2 to 8 becomes 0 to 10.
    if (!IsValueAxis() && low < 0.0 && m_dblMinScrollValue >= 0.0) {
        high -= low;
        low = 0.0;
    }
    low = std::max(low, m_dblMinScrollValue);
    high = std::min(high, m_dblMaxScrollValue);
    // Clipping can leave nothing when the point lies outside the scroll range. One major unit is
    // shown then, growing upwards near the scroll minimum and downwards elsewhere.
    if (!(high > low)) {
        if (low < m_dblMinScrollValue + m_dblMajorUnit)
            high = low + m_dblMajorUnit;
        else
            low = high - m_dblMajorUnit;
    }
    // Indexed series start at a whole index no lower than 1.
    if (IsIndexedSeriesMode()) low = std::max(1.0, std::floor(low));

    if (low > m_dblMinScrollValue || high < m_dblMaxScrollValue) return ApplyWindow(low, high, FALSE);
    UnZoom();  // the whole scroll range is shown
    return TRUE;
}

void CKTChartAxis::UnZoom()
{
    RestoreState();
    if (m_pChart != nullptr) m_pChart->OnAxisZoomed(this);
}

// Showing the bar also enables scrolling on the axis; hiding it leaves scrolling enabled. Ignored
// in scale break mode.
void CKTChartAxis::ShowScrollBar(BOOL show, BOOL redraw)
{
    if (IsScaleBreakMode()) return;
    m_bShowScrollBar = show;
    if (show) m_bEnableScroll = 1;
    if (m_pChart == nullptr) return;
    if (show) {
        // A shown bar answers the mouse and touch panning at once.
        m_pChart->m_bEnableScroll = 1;
        m_pChart->UpdateGestureConfig();
    }
    m_pChart->SetDirty(TRUE, redraw);
}

void CKTChartAxis::NormalizeMinMax()
{
    if (m_dblMinimum > m_dblMaximum) std::swap(m_dblMinimum, m_dblMaximum);
    if (m_dblMinDisplayedValue > m_dblMaxDisplayedValue) std::swap(m_dblMinDisplayedValue, m_dblMaxDisplayedValue);
}

BOOL CKTChartAxis::SetDisplayDataBetweenTickMarks(BOOL show, BOOL redraw)
{
    // Refused while a saved state exists, because the switch would alter the axis under a window
    // that can still be restored.
    if (m_bStateSaved || !CanShowDataBetweenTickMarks()) return FALSE;
    const BOOL before = IsDisplayDataBetweenTickMarks();
    m_bDisplayDataBetweenTickMarks = show;
    // Compares the effective setting, not the raw flag, so the chart is marked dirty only when the
    // outcome differs. The result is TRUE even without a change.
    if (before != IsDisplayDataBetweenTickMarks() && m_pChart != nullptr) m_pChart->SetDirty(TRUE, redraw);
    return TRUE;
}

// Turns the gaps between window and scroll range into distances along the axis and insets the
// thumb by them. ResizeThumb does the reverse.
void CKTChartAxis::UpdateThumb()
{
    const CKTRect& bar = m_rectScrollBar;
    if (bar.Width() == 0.0 || bar.Height() == 0.0) return;
    const double range = m_dblMaxScrollValue - m_dblMinScrollValue;
    if (range == 0.0) {
        m_rectThumb = CKTRect();
        return;
    }
    // During a resize drag ResizeThumb owns the thumb's extent along the axis; recomputing it here
    // would overwrite the dragged edge. The extent across follows the bar.
    if (m_pChart != nullptr && m_pChart->m_bScrollBarResizing && m_pChart->m_pScrollBarAxis == this) {
        if (IsVertical()) {
            m_rectThumb.left = bar.left;
            m_rectThumb.right = bar.right;
        } else {
            m_rectThumb.top = bar.top;
            m_rectThumb.bottom = bar.bottom;
        }
        return;
    }

    const double length = std::fabs(GetAxisSize());
    // For length 400, scroll range 0 to 100 and window 25 to 50, m is 100 and r is 200.
    double m = length * std::fabs((m_dblMinDisplayedValue - m_dblMinScrollValue) / range);
    double r = length * std::fabs((m_dblMaxScrollValue - m_dblMaxDisplayedValue) / range);
    // An infinite scroll range can make the quotient NaN; the gap then counts as zero.
    if (!std::isfinite(m)) m = 0.0;
    if (!std::isfinite(r)) r = 0.0;
    m_rectThumb = bar;
    const CKTPoint& s = m_ptAxisStart;
    const CKTPoint& e = m_ptAxisEnd;
    if (IsVertical()) {
        m_rectThumb.bottom = m_bReverseOrder ? e.y - r : s.y - m;
        m_rectThumb.top = m_bReverseOrder ? s.y + m : e.y + r;
    } else {
        m_rectThumb.left = m_bReverseOrder ? e.x + r : s.x + m;
        m_rectThumb.right = m_bReverseOrder ? s.x - m : e.x - r;
    }
    m_rectThumb.Normalize();
    FitThumbRect(m_rectThumb, GetMinThumbLength());
    m_rectThumb.Normalize();

    // Cleared before the check so that a thumb that cannot be resized keeps no old grips.
    m_rectThumbStartGrip = m_rectThumbEndGrip = CKTRect();
    if (!m_bThumbResizable) return;
    m_rectThumbStartGrip = m_rectThumbEndGrip = m_rectThumb;
    // The start grip is at the bottom or left whether or not the order is reversed, matching the
    // edge startHandle moves in ResizeThumb.
    if (IsVertical()) {
        m_rectThumbStartGrip.top = m_rectThumb.bottom - kGripDepth;
        m_rectThumbEndGrip.bottom = m_rectThumb.top + kGripDepth;
    } else {
        m_rectThumbStartGrip.right = m_rectThumb.left + kGripDepth;
        m_rectThumbEndGrip.left = m_rectThumb.right - kGripDepth;
    }
}

// Drags one edge, corrects the thumb to fit the axis, then derives the window from it. A positive
// offset moves the edge outwards from the thumb.
BOOL CKTChartAxis::ResizeThumb(const CKTPoint& point, BOOL startHandle, double offset)
{
    const double range = m_dblMaxScrollValue - m_dblMinScrollValue;
    const double length = std::fabs(GetAxisSize());
    if (m_rectScrollBar.IsEmpty() || !CanZoom() || !m_bThumbResizable || range == 0.0 || !std::isfinite(range) ||
        length == 0.0 || !std::isfinite(offset))
        return FALSE;

    // Work happens on a copy, so a rejected drag leaves the thumb untouched.
    CKTRect copy = m_rectThumb;
    const CKTPoint& s = m_ptAxisStart;
    const CKTPoint& e = m_ptAxisEnd;
    const bool vertical = IsVertical();
    if (vertical)
        (startHandle ? copy.bottom : copy.top) = startHandle ? point.y + offset : point.y - offset;
    else
        (startHandle ? copy.left : copy.right) = startHandle ? point.x - offset : point.x + offset;

    // The axis span along the axis, low to high coordinate.
    const double spanLow = vertical ? std::min(s.y, e.y) : std::min(s.x, e.x);
    const double spanHigh = vertical ? std::max(s.y, e.y) : std::max(s.x, e.x);
    // References into the copy let one set of corrections serve both orientations.
    double& lowEdge = vertical ? copy.top : copy.left;
    double& highEdge = vertical ? copy.bottom : copy.right;
    if (std::fabs(highEdge - lowEdge) >= length) {
        lowEdge = spanLow;
        highEdge = spanHigh;
    }
    // The minimum is capped at the axis length; a longer thumb could not fit the span.
    const double minimum = std::min(GetMinThumbLength(), length);
    if (std::fabs(highEdge - lowEdge) < minimum) {
        const double middle = (lowEdge + highEdge) / 2;
        lowEdge = middle - minimum / 2;
        highEdge = middle + minimum / 2;
    }
    // An edge dragged past the other one leaves them swapped, and the span checks below need
    // lowEdge to be the smaller.
    copy.Normalize();
    if (lowEdge < spanLow) {
        // The thumb is shifted with its length kept: span 0 to 400 and edges -10 to 90 give 0 to
        // 100.
        highEdge += spanLow - lowEdge;
        lowEdge = spanLow;
    }
    if (highEdge > spanHigh) {
        lowEdge -= highEdge - spanHigh;
        highEdge = spanHigh;
    }
    if (copy.Width() == m_rectThumb.Width() && copy.Height() == m_rectThumb.Height()) return FALSE;

    // g: from the axis start to the thumb, h: from the thumb to the axis end;
    // the start is where the window's minimum lies, reversed or not.
    const bool startIsLow = vertical ? s.y < e.y : s.x < e.x;
    const double g = startIsLow ? lowEdge - spanLow : spanHigh - highEdge;
    const double h = startIsLow ? spanHigh - highEdge : lowEdge - spanLow;
    m_rectThumb = copy;
    // With length 400 and range 0 to 100, g 100 and h 200 give the window 25 to 50.
    return ApplyWindow(m_dblMinScrollValue + g / length * range, m_dblMaxScrollValue - h / length * range, FALSE);
}

// Maps a point to a value across the whole scroll range rather than the displayed window; without
// a lower scroll limit it falls back to the window's mapping.
double CKTChartAxis::ValueFromScrollBarPoint(const CKTPoint& point, int rounding) const
{
    if (m_dblMinScrollValue == -kUnlimited) return ValueFromPoint(point, rounding);
    const double range = m_dblMaxScrollValue - m_dblMinScrollValue;
    if (range == 0.0) return 0.0;
    const double length = std::fabs(GetAxisSize());
    if (length == 0.0 || !std::isfinite(range)) return m_dblMinScrollValue;
    double distance = 0.0;
    // The distance is measured from the axis start so that it grows towards higher values in
    // either order.
    if (IsVertical())
        distance = m_bReverseOrder ? point.y - m_ptAxisStart.y : m_ptAxisStart.y - point.y;
    else
        distance = m_bReverseOrder ? m_ptAxisStart.x - point.x : point.x - m_ptAxisStart.x;
    double v = distance * range / length;
    if (IsDisplayDataBetweenTickMarks()) v -= GetBaseUnitStep() / 2;
    const double unit = m_dblMajorUnit;
    // Rounding works on the offset from the scroll minimum, which is added afterwards, so
    // multiples count from there. With unit 10 an offset of 23 becomes 20 or 30, and an exact 20
    // rounded up also becomes 30. Rounding 0 keeps the value, except for indexed series.
    if (unit != 0.0 && std::isfinite(unit)) {
        if (IsIndexedSeriesMode() || rounding == kScrollRoundDown)
            v = std::trunc(v / unit) * unit;
        else if (rounding != 0)
            v = (std::trunc(v / unit) + 1.0) * unit;
    }
    return v + m_dblMinScrollValue;
}
