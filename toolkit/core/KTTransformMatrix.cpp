/*
 * Builds each kind of transform by replacing the whole value list through SetValues, while
 * AppendValue extends it one value at a time. The count of stored values bounds what GetValue
 * reads. The rotation centre is kept beside the values, not folded into dx and dy.
 */
#include "toolkit/core/KTTransformMatrix.h"

#include <cmath>
#include <numbers>

namespace {

double MatrixRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

bool IsFraction(double value)
{
    return value != 0.0 && std::abs(value) <= 1.0;
}

}  // namespace

void CKTTransformMatrix::SetValues(std::initializer_list<double> values)
{
    m_valueCount = 0;
    for (double value : values) {
        if (m_valueCount == kMaxValues) break;
        m_values[m_valueCount++] = value;
    }
    // The defaulted equality compares the whole array, so stale values past the count would make
    // equal matrices differ.
    for (int i = m_valueCount; i < kMaxValues; ++i) m_values[i] = 0.0;
}

void CKTTransformMatrix::AppendValue(double value)
{
    if (m_valueCount < kMaxValues) m_values[m_valueCount++] = value;
}

double CKTTransformMatrix::GetValue(int index) const
{
    return (index >= 0 && index < m_valueCount) ? m_values[index] : 0.0;
}

void CKTTransformMatrix::SetRotation(double angleDeg, double centreX, double centreY)
{
    const double c = std::cos(MatrixRadians(angleDeg));
    const double s = std::sin(MatrixRadians(angleDeg));
    SetValues({c, s, -s, c, 0.0, 0.0});
    m_centre = CKTPoint(centreX, centreY, 0.0);
}

void CKTTransformMatrix::SetScale(double sx, double sy)
{
    if (sy == 0.0) sy = sx;
    SetValues({sx, 0.0, 0.0, sy, 0.0, 0.0});
}

void CKTTransformMatrix::SetSkewX(double angleDeg)
{
    // Only four values are stored here, so dx and dy read as 0.
    SetValues({1.0, 0.0, std::tan(MatrixRadians(angleDeg)), 1.0});
}

void CKTTransformMatrix::SetSkewY(double angleDeg)
{
    SetValues({1.0, std::tan(MatrixRadians(angleDeg)), 0.0, 1.0});
}

void CKTTransformMatrix::SetTranslation(double dx, double dy)
{
    SetValues({1.0, 0.0, 0.0, 1.0, dx, dy});
    // One fractional axis marks both: (0.5, 20) is relative, (0, 20) is not.
    m_relativeTranslation = (IsFraction(dx) || IsFraction(dy)) ? TRUE : FALSE;
}
