/*
 * Turns control points into a table with one value per input step, and three such tables into a
 * palette. SetInput comes before AddPoint, because it drops the points. Calculate places the
 * points in the table through IndexOf and fills the entries around and between them. BuildPalette
 * runs Calculate on the red, green and blue curves and joins the three tables entry by entry.
 */
#include "toolkit/graphics/KTTransferFunction.h"

#include <algorithm>
#include <cmath>

namespace {
// Tables longer than this are refused rather than allocated.
constexpr double kMaxEntries = 1 << 20;

// Curve values beyond the end points are not limited; palette bytes are.
BYTE ToByte(double value) { return BYTE(std::clamp(value, 0.0, 255.0)); }
}  // namespace

void CKTTransferFunction::SetInput(double minimum, double maximum, double step)
{
    m_inputMinimum = minimum;
    m_inputMaximum = maximum;
    m_inputStep = step;
    m_points.clear();
}

void CKTTransferFunction::SetOutput(double minimum, double maximum)
{
    m_outputMinimum = minimum;
    m_outputMaximum = maximum;
}

void CKTTransferFunction::AddPoint(double x, double y)
{
    auto at = std::lower_bound(m_points.begin(), m_points.end(), x,
                               [](const XPoint& point, double value) { return point.x < value; });
    if (at != m_points.end() && at->x == x)
        at->y = y;
    else
        m_points.insert(at, XPoint{x, y});
}

// The number of whole steps, which is the table's last index and not its length: 0 to 10 by 3
// gives int(3.33) = 3, so Calculate makes 4 entries. 0 means no table.
int CKTTransferFunction::EntryCount() const
{
    if (m_inputStep == 0.0) return 0;
    const double steps = std::fabs((m_inputMaximum - m_inputMinimum) / m_inputStep);
    // Written as a negation so that a NaN from the division is refused as well.
    if (!(steps < kMaxEntries)) return 0;
    return int(steps);
}

int CKTTransferFunction::IndexOf(double x, int last) const
{
    double steps = (x - m_inputMinimum) / m_inputStep;
    // When range and step differ in sign the quotient is negative, so it is turned round: for 10
    // down to 0 by 1, x = 7 gives -3 and then 3.
    if ((m_inputMaximum - m_inputMinimum) / m_inputStep < 0.0) steps = -steps;
    if (!(steps > 0.0)) return 0;
    // Compared as a double before the cast, so a far-off x cannot overflow the int.
    return steps >= last ? last : int(steps);
}

void CKTTransferFunction::Calculate(std::vector<double>& output) const
{
    output.clear();
    const int last = EntryCount();
    if (m_points.empty() || last == 0) return;
    output.assign(size_t(last) + 1, 0.0);
    const XPoint& first = m_points.front();
    const XPoint& final = m_points.back();
    std::fill(output.begin(), output.begin() + IndexOf(first.x, last) + 1, first.y);
    std::fill(output.begin() + IndexOf(final.x, last), output.end(), final.y);
    // Right to left, so an entry two segments share takes the left one's value.
    for (size_t pair = m_points.size() - 1; pair > 0; --pair) {
        const XPoint& left = m_points[pair - 1];
        const XPoint& right = m_points[pair];
        const int a = IndexOf(left.x, last);
        const int b = IndexOf(right.x, last);
        if (b < a) continue;
        if (b == a) {
            output[size_t(a)] = left.y;
            continue;
        }
        for (int k = 0; k <= b - a; ++k) {
            // From y = 10 at entry 2 to y = 30 at entry 6, k = 1 gives 10 + 1 * 20 / 4 = 15.
            const double value = left.y + k * (right.y - left.y) / (b - a);
            output[size_t(a + k)] = std::clamp(value, m_outputMinimum, m_outputMaximum);
        }
    }
}

CKTColorTransferFunctions::CKTColorTransferFunctions(int count) : m_count(std::clamp(count, 0, kMaxCount))
{
    for (CKTTransferFunction* curve : {&m_red, &m_green, &m_blue}) curve->SetInput(0.0, m_count - 1.0, 1.0);
}

void CKTColorTransferFunctions::BuildPalette()
{
    if (m_count == 0) return;
    // Emptied before the curves are checked, so a curve that yields too little leaves no stale
    // palette.
    m_palette.clear();
    std::vector<double> red, green, blue;
    m_red.Calculate(red);
    m_green.Calculate(green);
    m_blue.Calculate(blue);
    const size_t count = size_t(m_count);
    if (red.size() < count || green.size() < count || blue.size() < count) return;
    m_palette.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_palette[i] = RGBQUAD{ToByte(blue[i]), ToByte(green[i]), ToByte(red[i]), 0};
}
