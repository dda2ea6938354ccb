// Screen points and values of the polar and ternary axes.
#include <cmath>
#include <numbers>

#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr double kConversionPi = std::numbers::pi;
// The tangent of 60 degrees, the steepness of an equilateral triangle's slanted side.
constexpr double kTan60 = 1.7320508075688772;
constexpr int kFirstTernaryAxis = 8;
constexpr int kSecondTernaryAxis = 9;

// Where angle 0 lies for each start code: 0 right, 1 top, 2 left, 3 bottom.
double StartAngleOffset(int code)
{
    // The offset is added to an angle running clockwise from 12 o'clock, so the top needs none,
    // and an unknown code is treated as the top.
    switch (code) {
    case 0: return kConversionPi / 2;
    case 2: return -kConversionPi / 2;
    case 3: return kConversionPi;
    default: return 0.0;
    }
}

// Snaps a value to a multiple of the unit. For 37 and unit 10, mode 1 gives 30, mode 2 gives 40
// and mode 3 the nearest, 40. Mode 2 moves an exact multiple up a whole step, so 40 becomes 50.
// Other modes and an unusable unit return the value unchanged.
double Rounded(double v, double unit, int rounding)
{
    if (unit == 0.0 || !std::isfinite(unit)) return v;
    switch (rounding) {
    case 1: return std::trunc(v / unit) * unit;
    case 2: return (std::trunc(v / unit) + 1.0) * unit;
    case 3: return std::trunc(v / unit + 0.5) * unit;
    default: return v;
    }
}

}  // namespace

// The centre is the end of the radius axis where its values begin on screen, and the result is
// that axis's length. Without a radius axis the result is 0 and centre is not written.
double CKTChartAxisPolarX::GetPolarCentre(CKTPoint& centre) const
{
    const CKTChartAxis* radial = GetPerpendicularAxis();
    if (radial == nullptr) return 0.0;
    centre = radial->m_bReverseOrder ? radial->GetAxisEnd() : radial->GetAxisStart();
    return std::fabs(radial->GetAxisSize());
}

void CKTChartAxisPolarX::MovePointByAngle(CKTPoint& point, double dx, double dy, double angle) const
{
    // The angle is mirrored before the start offset is added, so reversing changes the direction
    // of travel but not where angle 0 lies. Y is subtracted because screen y grows downwards.
    const double a = (m_bReverseOrder ? 2 * kConversionPi - angle : angle) + StartAngleOffset(m_nStartAnglePosition);
    point.x += std::sin(a) * dx;
    point.y -= std::cos(a) * dy;
}

double CKTChartAxisPolarX::GetCategoryAngle(int index) const
{
    if (IsValueAxis()) return index * m_dblMajorUnit;
    const int count = GetCategoryCount();
    // Categories share the circle equally: index 3 of 12 lies at 90 degrees. With no categories
    // the angle is 0 rather than a division by zero.
    return count > 0 ? index * 360.0 / count : 0.0;
}

double CKTChartAxisPolarX::ValueFromPoint(const CKTPoint& point, int) const
{
    CKTPoint centre;
    GetPolarCentre(centre);
    // Taking centre minus point gives an angle that is 0 to the left of the centre and grows
    // clockwise on screen, so straight up is a quarter turn. The switch below shifts that zero to
    // the start position.
    double a = std::atan2(centre.y - point.y, centre.x - point.x);
    if (centre.y == point.y) a = point.x > centre.x ? -kConversionPi : 0.0;
    // From the screen angle back to the angle of the start code.
    switch (m_nStartAnglePosition) {
    case 0: a += kConversionPi; break;
    case 1: a -= kConversionPi / 2; break;
    case 3: a += kConversionPi / 2; break;
    default: break;
    }
    // fmod keeps the sign of its argument, so a negative remainder needs one more turn to land in
    // the range from 0 up to a full turn.
    a = std::fmod(a, 2 * kConversionPi);
    if (a < 0.0) a += 2 * kConversionPi;
    // Zero is left alone, as mirroring it would give a full turn and a category index one past the
    // last.
    if (m_bReverseOrder && a != 0.0) a = 2 * kConversionPi - a;
    const double degrees = a * 180.0 / kConversionPi;
    if (IsValueAxis()) return degrees;
    return std::trunc(GetCategoryCount() * degrees / 360.0);
}

// Gives degrees counter-clockwise from 3 o'clock, the opposite sense to the data angle. With the
// start at the top, data angle 90 gives 0, pointing right. The result is not reduced to one turn:
// 300 gives -210.
double CKTChartAxisPolarX::GetScreenAngle(double angle) const
{
    if (m_bReverseOrder) angle = 360.0 - angle;
    switch (m_nStartAnglePosition) {
    case 1: return 90.0 - angle;
    case 2: return 180.0 - angle;
    case 3: return -90.0 - angle;
    default: return -angle;
    }
}

// Swings the point onto the axis line at the same distance from the centre and lets the ordinary Y
// axis convert it. Points farther out than the axis is long give 0.
double CKTChartAxisPolarY::ValueFromPoint(const CKTPoint& point, int rounding) const
{
    const CKTPoint& from = m_bReverseOrder ? m_ptAxisEnd : m_ptAxisStart;
    const double r = std::hypot(point.x - from.x, point.y - from.y);
    const double length = std::hypot(m_ptAxisEnd.x - m_ptAxisStart.x, m_ptAxisEnd.y - m_ptAxisStart.y);
    if (r > length) return 0.0;
    // In reverse order the centre is the axis end, so the offset from the start is negative. With
    // the start at y 300, the end at 400 and r 30, m is -70 and the point is y 370, 30 from the
    // centre.
    const double m = m_bReverseOrder ? r - length : r;
    const CKTPoint onAxis = IsVertical() ? CKTPoint(m_ptAxisStart.x, m_ptAxisStart.y - m, 0.0)
                                         : CKTPoint(m_ptAxisStart.x + m, m_ptAxisStart.y, 0.0);
    return CKTChartAxisY::ValueFromPoint(onAxis, rounding);
}

double CKTChartTernaryAxis::ValueFromPoint(const CKTPoint& point, int rounding) const
{
    const double width = m_dblTriangleRight - m_dblTriangleLeft, height = m_dblTriangleBottom - m_dblTriangleTop;
    if (width == 0.0 || height == 0.0 || m_pChart == nullptr) return 0.0;
    const auto* side = dynamic_cast<const CKTChartTernaryAxis*>(m_pChart->GetChartAxis(kFirstTernaryAxis));
    if (side == nullptr) return 0.0;
    const double f = (m_dblTriangleBottom - point.y) / height;
    // The vertical distance from the first axis's line. Divided by the tangent of 60 degrees it
    // becomes the horizontal distance from that side, and divided by the width a share.
    const double d = point.y - side->m_dblIntercept - side->m_dblSlope * point.x;
    double v = 0.0;
    if (m_nAxisID == kFirstTernaryAxis)
        v = f;
    else if (m_nAxisID == kSecondTernaryAxis)
        v = d / kTan60 / width;
    else
        v = 1.0 - f - d / kTan60 / width;
    return Rounded(v * 100.0, m_dblMajorUnit, rounding);
}

// Reads the three parts from slots 0, 3 and 4; slots beyond count are taken as 0. Only the
// proportions matter, so 20, 30, 50 and 2, 3, 5 give the same point.
CKTPoint CKTChartTernaryAxis::TernaryValueToPoint(const double* values, int count) const
{
    if (m_pChart == nullptr || values == nullptr || count < 1) return CKTPoint();
    const auto* side = dynamic_cast<const CKTChartTernaryAxis*>(m_pChart->GetChartAxis(kFirstTernaryAxis));
    const double a = std::fabs(values[0]);
    const double b = count >= 4 ? std::fabs(values[3]) : 0.0;
    const double c = count >= 5 ? values[4] : 0.0;
    const double sum = std::fabs(c) + b + a;
    if (side == nullptr || sum == 0.0 || !std::isfinite(sum) || side->m_dblSlope == 0.0) return CKTPoint();
    const double y = m_dblTriangleBottom - (m_dblTriangleBottom - m_dblTriangleTop) * a / sum;
    const double g = (m_dblTriangleRight - m_dblTriangleLeft) * b / sum;
    // The inverse of ValueFromPoint: the first part fixes the height, the second the distance from
    // the first axis's side, and the third enters only through the sum. The slope is the divisor,
    // hence the zero test above.
    const double x = ((y - side->m_dblIntercept) - kTan60 * g) / side->m_dblSlope;
    return CKTPoint(x, y, 0.0);
}
