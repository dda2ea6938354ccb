/*
 * Builds the sixteen-segment digit from one constant polygon layout. The constructor calls Build,
 * which scales the layout to each width in the variant table, hands the points to SetDigit and
 * then lets Prepare apply the slant. Masks come from the character table shared with the
 * seven-segment kind, so the row order of the layout has to agree with the numbers used there.
 */
#include "toolkit/gauges/KTDigitSegments16.h"

#include <iterator>

#include "toolkit/gauges/KTDigitTables.h"

namespace {

using P = CKTPoint;

// Sixteen polygons of the smallest layout (15 by 27 units).
constexpr double kSixteenWidth = 15.0;
// Sides are stored top to bottom on the right (2, 3) but bottom to top on the left (6, 7). Rows 13
// and 15 are the upper right and lower left diagonals, which together form a slash.
const P kSixteen[16][6] = {
    {P(1, 0.5), P(1.5, 0), P(6, 0), P(7, 1), P(6, 2), P(2.5, 2)},
    {P(14, 0.5), P(13.5, 0), P(9, 0), P(8, 1), P(9, 2), P(12.5, 2)},
    {P(13, 2.5), P(14.5, 1), P(15, 1.5), P(15, 12), P(14, 13), P(13, 12)},
    {P(13, 24.5), P(14.5, 26), P(15, 25.5), P(15, 15), P(14, 14), P(13, 15)},
    {P(1, 26.5), P(1.5, 27), P(6, 27), P(7, 26), P(6, 25), P(2.5, 25)},
    {P(14, 26.5), P(13.5, 27), P(9, 27), P(8, 26), P(9, 25), P(12.5, 25)},
    {P(2, 24.5), P(0.5, 26), P(0, 25.5), P(0, 15), P(1, 14), P(2, 15)},
    {P(2, 2.5), P(0.5, 1), P(0, 1.5), P(0, 12), P(1, 13), P(2, 12)},
    {P(1, 13.5), P(2, 12.5), P(6, 12.5), P(7, 13.5), P(6, 14.5), P(2, 14.5)},
    {P(14, 13.5), P(13, 12.5), P(9, 12.5), P(8, 13.5), P(9, 14.5), P(13, 14.5)},
    {P(6.5, 2.5), P(7.5, 1.5), P(8.5, 2.5), P(8.5, 12), P(7.5, 13), P(6.5, 12)},
    {P(6.5, 24.5), P(7.5, 25.5), P(8.5, 24.5), P(8.5, 15), P(7.5, 14), P(6.5, 15)},
    {P(2.5, 2.5), P(3, 2.5), P(6, 8.5), P(6, 12), P(5.5, 12), P(2.5, 6)},
    {P(12.5, 2.5), P(12, 2.5), P(9, 8.5), P(9, 12), P(9.5, 12), P(12.5, 6)},
    {P(12.5, 24.5), P(12, 24.5), P(9, 18.5), P(9, 15), P(9.5, 15), P(12.5, 21)},
    {P(2.5, 24.5), P(3, 24.5), P(6, 18.5), P(6, 15), P(5.5, 15), P(2.5, 21)},
};

struct Variant {
    double width;  // points span, the scale to the layout
    CKTRect dot;
};

// Widths refer to the 15 unit layout, so the first row reproduces it unchanged and 35 turns its
// height of 27 into 63.
const Variant kSixteenVector[] = {
    {15, CKTRect(16.5, 19, 24.5, 27)}, {25, CKTRect(28, 32, 41, 45)}, {35, CKTRect(39, 45, 57, 63)}};

}  // namespace

// --- sixteen segments ------------------------------------------------------

CKTDigitSegments16::CKTDigitSegments16(double slant)
{
    CKTDigitSegments16::Build(slant);
}

void CKTDigitSegments16::Build(double slant)
{
    // Emptied on purpose of having vector variants only; a rebuild leaves it empty too.
    m_arPixelDigits.clear();
    m_arDigits.assign(std::size(kSixteenVector), XDigit());
    for (size_t i = 0; i < std::size(kSixteenVector); ++i) {
        const std::vector<P> points = KTDigitScaledLayout(kSixteen, kSixteenVector[i].width, kSixteenWidth);
        // The counts 16 and 6 must equal the bounds of kSixteen, since points is a flat run of 96
        // entries.
        SetDigit(m_arDigits[i], 16, points.data(), 6, kSixteenVector[i].dot, CKTSize());
    }
    m_nCurrent = 0;
    Prepare(slant);
}

void CKTDigitSegments16::GetSegmentMask(CString& mask, char c, double unlitOpacity) const
{
    // TRUE selects the sixteen-segment column.
    MaskFromTable(mask, c, unlitOpacity, TRUE);
}
