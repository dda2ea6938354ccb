/*
 * Builds the dotted form of the seven-segment digit, replacing each bar by a row of three points.
 * The constructor bypasses the solid build of its base class and calls Build, which fills both
 * variant arrays from the dot tables. Character masks are inherited, so the points must follow the
 * base's segment order.
 */
#include "toolkit/gauges/KTDigitSegments7D.h"

#include <array>
#include <iterator>

namespace {

using P = CKTPoint;

// Dot sizes of the dotted variants with their decimal points.
struct DotVariant {
    double dot;
    CKTRect point;
};
// Has three rows against five in the vector table, so an index of 3 or 4 is valid only for the
// vector variants.
const DotVariant kDottedPixel[] = {
    {1, CKTRect(6, 7, 8, 9)}, {5, CKTRect(27, 32, 40, 45)}, {7, CKTRect(38, 45, 56, 63)}};
const DotVariant kDottedVector[] = {{1, CKTRect(6, 7, 8, 9)},
                                    {2, CKTRect(11, 13, 16, 18)},
                                    {3, CKTRect(16, 19, 24, 27)},
                                    {5, CKTRect(27, 32, 40, 45)},
                                    {7, CKTRect(38, 45, 56, 63)}};

// Three dots per segment along the seven lines of a 4s by 8s digit,
// spaced evenly about the middle of each line.
std::vector<P> DotPoints(double s)
{
    // For s = 7 the step is 8 about the middle 14, giving x at 6, 14 and 22 in the rows; the right
    // column stands at 28 and the bottom row at 56.
    const double d = s >= 5 ? s + 1 : s;
    const double mid = 2 * s;
    const double upper = 2 * s, lower = 6 * s;
    const double right = 4 * s, bottom = 8 * s, middle = 4 * s;
    auto row = [&](double y) { return std::array<P, 3>{P(mid - d, y), P(mid, y), P(mid + d, y)}; };
    auto column = [&](double x, double centre) {
        return std::array<P, 3>{P(x, centre - d), P(x, centre), P(x, centre + d)};
    };
    // Order a to g, matching the inherited masks.
    const std::array<P, 3> segments[7] = {row(0),      column(right, upper), column(right, lower), row(bottom),
                                          column(0, lower), column(0, upper),     row(middle)};
    std::vector<P> points;
    for (const auto& segment : segments)
        points.insert(points.end(), segment.begin(), segment.end());
    return points;
}

}  // namespace

// --- dotted seven segments -------------------------------------------------

CKTDigitSegments7D::CKTDigitSegments7D(double slant) : CKTDigitSegments7(InitTag{})
{
    CKTDigitSegments7D::Build(slant);
}

void CKTDigitSegments7D::Build(double slant)
{
    auto fill = [this](std::vector<XDigit>& variants, const DotVariant* rows, size_t count) {
        // Resizes before the loop, because SetDigit is given a reference to an existing element.
        variants.assign(count, XDigit());
        for (size_t i = 0; i < count; ++i) {
            const std::vector<P> points = DotPoints(rows[i].dot);
            SetDigit(variants[i], 7, points.data(), 3, rows[i].point,
                     CKTSize(rows[i].point.Width(), rows[i].point.Height()));
        }
    };
    fill(m_arPixelDigits, kDottedPixel, std::size(kDottedPixel));
    fill(m_arDigits, kDottedVector, std::size(kDottedVector));
    // Reset for both arrays at once, since they share this index.
    m_nCurrent = 0;
    Prepare(slant);
}

