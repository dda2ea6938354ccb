// Value to screen coordinates and back along an axis.
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr int kRoundDown = 1;
constexpr int kRoundUp = 2;
constexpr int kRoundNearestStep = 3;

}  // namespace

// Logarithm to the base held in m_dblMajorUnit, so with a major unit of 10 the value 1000 gives 3.
// Zero and negative values count as 1 and give 0, and an unusable base gives 0 as well, so callers
// must guard against an empty logarithmic span.
double CKTChartAxis::LogOf(double value) const
{
    const double base = m_dblMajorUnit;
    if (base == 0.0 || base == 1.0 || !(base > 0.0)) return 0.0;
    return std::log(value <= 0.0 ? 1.0 : value) / std::log(base);
}

double CKTChartAxis::ScaleAlongAxis() const
{
    if (m_pChart == nullptr) return 1.0;
    const CKTSize& ratio = m_pChart->GetScaleRatio();
    return IsVertical() ? ratio.cy : ratio.cx;
}

// The width of one category in axis values; half of it is what centres data between tick marks.
double CKTChartAxis::GetBaseUnitStep() const
{
    return m_bFormatAsDate ? m_dblMajorUnit : 1.0;
}

BOOL CKTChartAxis::IsGapValue(double value) const
{
    return !std::isfinite(value) || (IsLogScale() && value <= 0.0);
}

// Turns a value into a screen coordinate, or into a model coordinate when the axis is placed in
// 3-D. Gap values give NAN and an empty range gives the start. On a logarithmic scale,
// valueIsLinear set to FALSE means that the value is already an exponent.
double CKTChartAxis::ValueToPoint(double value, BOOL noCentring, BOOL valueIsLinear) const
{
    const double start = Is3DPlaced() ? Axis3DBase() : IsVertical() ? m_ptAxisStart.y : m_ptAxisStart.x;
    if (IsGapValue(value)) return NAN;
    if (IsScaleBreakMode()) return ValueToPointWithBreaks(value, noCentring);
    double lo = m_dblMinDisplayedValue;
    const double hi = m_dblMaxDisplayedValue;
    if (IsLogScale() && lo == 0.0) lo = 1.0;
    // The half category is added in axis values, before any logarithm is taken: with a step of 1
    // the value 2 is placed as 2.5.
    if (IsDisplayDataBetweenTickMarks() && !noCentring) value += GetBaseUnitStep() / 2;

    double distance = 0.0;
    if (m_bFixedIntervalWidth) {
        // With an interval width of 60, a scale ratio of 1 and 3 values per interval, one value
        // takes 20 pixels. The axis length plays no part in this mode.
        const double perValue = m_nFixedIntervalWidth * ScaleAlongAxis() / std::max(1, m_nValuesPerInterval);
        distance = (value - lo) * perValue;
    } else {
        if (hi == lo) return start;
        double span = hi - lo;
        if (IsLogScale()) {
            if (valueIsLinear) value = LogOf(value);
            lo = LogOf(lo);
            span = LogOf(hi) - lo;
            if (span == 0.0) return start;
        }
        if (Is3DPlaced()) {
            // Along the model edge: from its start, or from its end when reversed.
            const double d = (value - lo) * GetAxisSize(TRUE) / span;
            return m_bReverseOrder ? start - d : start + d;
        }
        distance = (value - lo) * GetAxisSize() / span;
    }
    // Screen y grows downwards, so a vertical axis subtracts: start 300, size 200 and range 0 to
    // 100 put the value 25 at 300 - 50 = 250.
    return IsVertical() ? start - distance : start + distance;
}

double CKTChartAxis::Axis3DBase() const
{
    const int index = Get3DCoordinateIndex();
    const CKTPoint& base = m_bReverseOrder ? m_ptAxisEnd3D : m_ptAxisStart3D;
    return index == 1 ? base.y : index == 2 ? base.z : base.x;
}

BOOL CKTChartAxis::Is3DPlaced() const
{
    return m_pChart != nullptr && m_pChart->IsChart3D() && m_pChart->GetDiagram3D() != nullptr;
}

// Reports a gap or a failed projection as NAN coordinates, which callers have to test before
// drawing.
CKTPoint CKTChartAxis::ValueToScreenPoint(double value, BOOL noCentring, BOOL valueIsLinear) const
{
    const double c = ValueToPoint(value, noCentring, valueIsLinear);
    if (Is3DPlaced()) {
        CKTPoint screen;
        if (!std::isfinite(c) || !m_pChart->GetDiagram3D()->ProjectPoint(Get3DPoint(c, FALSE), CKTPoint(-1.0, -1.0), TRUE, screen))
            return CKTPoint(NAN, NAN, 0.0);
        return screen;
    }
    return IsVertical() ? CKTPoint(m_ptAxisStart.x, c, 0.0) : CKTPoint(c, m_ptAxisStart.y, 0.0);
}

// Measures from the displayed minimum to the minimum plus the span, so on a logarithmic scale the
// result holds for the start of the axis. It can be negative, and 0 stands for a range, span or
// point that cannot be used.
double CKTChartAxis::GetValueSpanInPixels(double span) const
{
    if (!(m_dblMaxDisplayedValue > m_dblMinDisplayedValue) || !std::isfinite(span)) return 0.0;
    double lo = m_dblMinDisplayedValue;
    if (IsLogScale() && lo == 0.0) lo = 1.0;
    const CKTPoint p = ValueToScreenPoint(std::fabs(span) + lo, TRUE);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0.0;
    return IsVertical() ? m_ptAxisStart.y - p.y : p.x - m_ptAxisStart.x;
}

// Inverse of ValueToPoint for flat axes. A logarithmic scale is computed in exponents throughout,
// and the result lambda raises the base to the answer on the way out.
double CKTChartAxis::ValueFromPoint(const CKTPoint& point, int rounding) const
{
    if (IsScaleBreakMode()) return ValueFromPointWithBreaks(point, rounding);
    double lo = m_dblMinDisplayedValue, hi = m_dblMaxDisplayedValue;
    if (IsLogScale() && lo == 0.0) lo = 1.0;
    double unit = m_dblMajorUnit;
    if (IsLogScale()) {
        lo = LogOf(lo);
        hi = LogOf(hi);
        unit = 1.0;  // one power of the base
    }
    const auto result = [&](double v) { return IsLogScale() ? std::pow(m_dblMajorUnit, v) : v; };
    if (hi == lo) return result(lo);

    double distance = 0.0;
    if (IsVertical())
        distance = m_bReverseOrder ? point.y - m_ptAxisStart.y : m_ptAxisStart.y - point.y;
    else
        distance = m_bReverseOrder ? m_ptAxisStart.x - point.x : point.x - m_ptAxisStart.x;
    // Takes back the half category that ValueToPoint adds, so a point in the middle of a category
    // gives the category's own value.
    const double centring = IsDisplayDataBetweenTickMarks() ? GetBaseUnitStep() / 2 : 0.0;

    if (m_bFixedIntervalWidth) {
        const double perValue = m_nFixedIntervalWidth * ScaleAlongAxis() / std::max(1, m_nValuesPerInterval);
        return result(lo + distance / perValue - centring);
    }
    const double length = std::fabs(GetAxisSize());
    if (length == 0.0 || unit == 0.0 || !std::isfinite(unit)) return result(lo);
    double v = distance * (hi - lo) / length - centring;
    // Rounding applies to the distance from the minimum, not to the value itself. With a unit of 5
    // a distance of 7 becomes 5 rounded down, 10 rounded up and 5 rounded to the nearest step;
    // rounding up moves an exact 10 on to 15.
    switch (rounding) {
    case kRoundDown: v = std::trunc(v / unit) * unit; break;
    case kRoundUp: v = (std::trunc(v / unit) + 1.0) * unit; break;
    case kRoundNearestStep: v = std::trunc(v / unit + 0.5) * unit; break;
    default: break;
    }
    return result(lo + v);
}

// With no interval count the size comes from the distance between 0 and one major unit. Otherwise
// the axis length is shared out: 400 pixels over 4 intervals give 100, and a date axis with a
// major unit of 2 divides that again to 50.
double CKTChartAxis::GetIntervalPixelSize() const
{
    if (m_dblMajorUnit == 0.0 || !std::isfinite(m_dblMajorUnit)) return 0.0;
    const double size = std::fabs(GetAxisSize(TRUE));
    if (size == 0.0 || !std::isfinite(size)) return 0.0;
    if (m_nMajorIntervalCount == 0) {
        const double a = ValueToPoint(m_dblMajorUnit, TRUE), b = ValueToPoint(0.0, TRUE);
        return std::isfinite(a) && std::isfinite(b) ? std::fabs(a - b) / m_dblMajorUnit : 0.0;
    }
    if (m_nMajorIntervalCount == 1) return size / m_dblMajorUnit;
    const double perInterval = size / m_nMajorIntervalCount;
    return m_bFormatAsDate ? perInterval / m_dblMajorUnit : perInterval;
}
