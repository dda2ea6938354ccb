/*
 * Builds the solid seven-segment digit in pixel and vector sizes, going from plain lines through
 * four-point bars to six-point polygons as the size grows. Build fills both variant arrays through
 * SetDigit, makes the first variant current and ends with Prepare. The lookup of lit segments is
 * left to the base class, and it relies on the bars being stored in the order a to g.
 */
#include "toolkit/gauges/KTDigitSegments7.h"

#include <iterator>

#include "toolkit/gauges/KTDigitTables.h"

namespace {

using P = CKTPoint;

// Seven polygons of the largest layout (35 by 63 units, bars one ninth of
// the height thick): a, b, c, d, e, f, g. The other polygon variants are
// this layout scaled.
constexpr double kLargeWidth = 35.0;
// Clockwise from the top bar, with the middle bar last. Bars stay one unit apart at their tips,
// for example (28, 8) of b against (27, 7) of a.
const P kSeven[7][6] = {
    {P(3, 2), P(5, 0), P(30, 0), P(32, 2), P(27, 7), P(8, 7)},
    {P(28, 8), P(33, 3), P(35, 5), P(35, 27), P(31.5, 30.5), P(28, 27)},
    {P(28, 55), P(33, 60), P(35, 58), P(35, 36), P(31.5, 32.5), P(28, 36)},
    {P(3, 61), P(5, 63), P(30, 63), P(32, 61), P(27, 56), P(8, 56)},
    {P(7, 55), P(2, 60), P(0, 58), P(0, 36), P(3.5, 32.5), P(7, 36)},
    {P(7, 8), P(2, 3), P(0, 5), P(0, 27), P(3.5, 30.5), P(7, 27)},
    {P(4.5, 31.5), P(8, 28), P(27, 28), P(30.5, 31.5), P(27, 35), P(8, 35)},
};
// The four corners of each bar used by the four-point variant.
constexpr int kQuadCorners[7][4] = {{1, 2, 4, 5}, {0, 2, 3, 5}, {0, 2, 3, 5}, {1, 2, 4, 5},
                                    {0, 2, 3, 5}, {0, 2, 3, 5}, {1, 2, 4, 5}};

// Lines of the smallest variants.
const P kPixelLines[7][2] = {{P(1, 0), P(5, 0)}, {P(5, 1), P(5, 5)},  {P(5, 6), P(5, 10)}, {P(4, 10), P(0, 10)},
                             {P(0, 9), P(0, 5)}, {P(0, 4), P(0, 0)}, {P(1, 5), P(5, 5)}};
// Drawn at the middle of a 5 by 9 area's outer units, so the lines span 4 units across, the width
// given in row 0 of kSevenVector.
const P kVectorLines[7][2] = {{P(1, 0.5), P(4, 0.5)}, {P(4.5, 1), P(4.5, 4)},   {P(4.5, 5), P(4.5, 8)},
                              {P(4, 8.5), P(1, 8.5)}, {P(0.5, 8), P(0.5, 5)}, {P(0.5, 4), P(0.5, 1)},
                              {P(1, 4.5), P(4, 4.5)}};

struct Variant {
    double width;  // points span, the scale to the layout
    CKTRect dot;
};

// Build takes the variant count from this table, and rows 0 and 1 have their own point sources
// there, so inserting a row before them shifts the special cases.
const Variant kSevenPixel[] = {{5, CKTRect(6, 7, 9, 10)},    {10, CKTRect(11, 13, 16, 18)},
                               {15, CKTRect(16, 19, 24, 27)}, {25, CKTRect(27, 32, 40, 45)},
                               {35, CKTRect(38, 45, 56, 63)}};
const Variant kSevenVector[] = {{4, CKTRect(6, 7, 8, 9)},          {10, CKTRect(11.5, 13, 16.5, 18)},
                                {15, CKTRect(16.5, 19, 24.5, 27)}, {25, CKTRect(28, 32, 41, 45)},
                                {35, CKTRect(39, 45, 57, 63)}};
// Keeps the corners listed in kQuadCorners. For the middle bar, 1, 2, 4 and 5 cut off both tips
// and leave the rectangle from (8, 28) to (27, 35) before scaling.
std::vector<P> QuadPoints(double width)
{
    std::vector<P> points;
    for (int s = 0; s < 7; ++s)
        for (int corner : kQuadCorners[s])
            points.push_back(P(kSeven[s][corner].x * width / kLargeWidth, kSeven[s][corner].y * width / kLargeWidth));
    return points;
}

}  // namespace

// --- seven segments --------------------------------------------------------

CKTDigitSegments7::CKTDigitSegments7(double slant)
{
    CKTDigitSegments7::Build(slant);
}

void CKTDigitSegments7::Build(double slant)
{
    m_arPixelDigits.assign(std::size(kSevenPixel), XDigit());
    m_arDigits.assign(std::size(kSevenVector), XDigit());
    // The two-dimensional array is contiguous, so the address of its first point serves as a run
    // of 7 * 2 points.
    SetDigit(m_arPixelDigits[0], 7, &kPixelLines[0][0], 2, kSevenPixel[0].dot, CKTSize());
    const std::vector<P> quads = QuadPoints(kSevenPixel[1].width);
    SetDigit(m_arPixelDigits[1], 7, quads.data(), 4, kSevenPixel[1].dot, CKTSize());
    for (size_t i = 2; i < std::size(kSevenPixel); ++i) {
        const std::vector<P> points = KTDigitScaledLayout(kSeven, kSevenPixel[i].width, kLargeWidth);
        SetDigit(m_arPixelDigits[i], 7, points.data(), 6, kSevenPixel[i].dot, CKTSize());
    }
    SetDigit(m_arDigits[0], 7, &kVectorLines[0][0], 2, kSevenVector[0].dot, CKTSize());
    // The vector array has no four-point variant, so polygons begin at index 1, with width 10.
    for (size_t i = 1; i < std::size(kSevenVector); ++i) {
        const std::vector<P> points = KTDigitScaledLayout(kSeven, kSevenVector[i].width, kLargeWidth);
        SetDigit(m_arDigits[i], 7, points.data(), 6, kSevenVector[i].dot, CKTSize());
    }
    m_nCurrent = 0;
    // Has to come last, as it works on the variants filled above.
    Prepare(slant);
}

void CKTDigitSegments7::GetSegmentMask(CString& mask, char c, double unlitOpacity) const
{
    // FALSE selects the seven-segment column. The dotted kind inherits this method.
    MaskFromTable(mask, c, unlitOpacity, FALSE);
}

