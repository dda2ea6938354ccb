/*
 * Builds the size variants of three digit kinds (solid seven segments, dotted seven segments,
 * sixteen segments) and turns a character into a mask of lit segments. Each constructor runs its
 * own Build, which scales a constant layout to several widths, passes every result to SetDigit as
 * one flat run of points, resets the current variant and finishes with Prepare. GetSegmentMask
 * works apart from the geometry: it looks the character up through FindMask and lets BuildMask
 * expand the row. The two halves meet only in the segment order, so layout rows, mask positions
 * and the letters or numbers in kMasks have to stay in step.
 */
#include <array>
#include <cmath>
#include <cstring>

#include "toolkit/gauges/KTDigit.h"

namespace {

using P = CKTPoint;

// Seven polygons of the largest layout (35 by 63 units, bars one ninth of
// the height thick): a, b, c, d, e, f, g. The other polygon variants are
// this layout scaled.
constexpr double kLargeWidth = 35.0;
// The row order is top, upper right, lower right, bottom, lower left, upper left, middle, with y
// growing downwards. Neighbouring bars leave a gap at their tips: the top bar ends at (32, 2) and
// the upper right one starts at (33, 3). Moving a row would light the wrong bar, because masks
// address segments by position.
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
// These lines run half a unit inside a 5 by 9 area, from 0.5 to 4.5 across and 0.5 to 8.5 down.
// They are used unscaled.
const P kVectorLines[7][2] = {{P(1, 0.5), P(4, 0.5)}, {P(4.5, 1), P(4.5, 4)},   {P(4.5, 5), P(4.5, 8)},
                              {P(4, 8.5), P(1, 8.5)}, {P(0.5, 8), P(0.5, 5)}, {P(0.5, 4), P(0.5, 1)},
                              {P(1, 4.5), P(4, 4.5)}};

// Sixteen polygons of the smallest layout (15 by 27 units).
constexpr double kSixteenWidth = 15.0;
// The row index is the number used in the sixteen column of kMasks. Rows 0 and 1 are the top
// halves, 2 and 3 the right side, 4 and 5 the bottom halves, 6 and 7 the left side from the bottom
// up, 8 and 9 the middle halves, 10 and 11 the centre verticals, and 12 to 15 the diagonals
// clockwise from the upper left.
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
    // Feeds the scaling only where a polygon layout is used; the line variants in row 0 take their
    // points as they stand.
    double width;  // points span, the scale to the layout
    CKTRect dot;
};

// A row's index is also its index in m_arPixelDigits, and Build sizes that array from this table.
// The bottom of each decimal point lies level with the bottom of its digit: at width 15 the layout
// is 63 * 15 / 35 = 27 units high, and the point ends at 27.
const Variant kSevenPixel[] = {{5, CKTRect(6, 7, 9, 10)},    {10, CKTRect(11, 13, 16, 18)},
                               {15, CKTRect(16, 19, 24, 27)}, {25, CKTRect(27, 32, 40, 45)},
                               {35, CKTRect(38, 45, 56, 63)}};
// Matches m_arDigits row for row. A new width needs its own decimal point in the units of that
// variant, since the point is not scaled from the layout.
const Variant kSevenVector[] = {{4, CKTRect(6, 7, 8, 9)},          {10, CKTRect(11.5, 13, 16.5, 18)},
                                {15, CKTRect(16.5, 19, 24.5, 27)}, {25, CKTRect(28, 32, 41, 45)},
                                {35, CKTRect(39, 45, 57, 63)}};
// Heights follow from the 15 by 27 layout: width 25 gives 27 * 25 / 15 = 45 and width 35 gives 63,
// which are the bottoms of the points here.
const Variant kSixteenVector[] = {
    {15, CKTRect(16.5, 19, 24.5, 27)}, {25, CKTRect(28, 32, 41, 45)}, {35, CKTRect(39, 45, 57, 63)}};

// Dot sizes of the dotted variants with their decimal points.
struct DotVariant {
    // The s of DotPoints, so 5 stands for points spanning 20 by 40 units.
    double dot;
    CKTRect point;
};
const DotVariant kDottedPixel[] = {
    {1, CKTRect(6, 7, 8, 9)}, {5, CKTRect(27, 32, 40, 45)}, {7, CKTRect(38, 45, 56, 63)}};
const DotVariant kDottedVector[] = {{1, CKTRect(6, 7, 8, 9)},
                                    {2, CKTRect(11, 13, 16, 18)},
                                    {3, CKTRect(16, 19, 24, 27)},
                                    {5, CKTRect(27, 32, 40, 45)},
                                    {7, CKTRect(38, 45, 56, 63)}};

// The layout scaled from its width to another (multiplied first, so that
// the edges land exactly on whole units).
P ScaledPoint(const P& p, double width, double layoutWidth)
{
    return P(p.x * width / layoutWidth, p.y * width / layoutWidth);
}

// The array bounds are deduced from the layout, so the result holds Segments * Points entries, 42
// for kSeven and 96 for kSixteen. SetDigit must be given the same two counts, or it would split
// the run at the wrong places.
template <size_t Segments, size_t Points>
std::vector<P> Scaled(const P (&layout)[Segments][Points], double width, double layoutWidth)
{
    std::vector<P> points;
    for (const auto& segment : layout)
        for (const P& p : segment)
            points.push_back(ScaledPoint(p, width, layoutWidth));
    return points;
}

// Drops two of the six corners of every bar, which leaves 28 points. At width 10 the top bar keeps
// (5, 0), (30, 0), (27, 7) and (8, 7), which become about (1.43, 0), (8.57, 0), (7.71, 2) and
// (2.29, 2).
std::vector<P> QuadPoints(double width)
{
    std::vector<P> points;
    for (int s = 0; s < 7; ++s)
        for (int corner : kQuadCorners[s])
            points.push_back(ScaledPoint(kSeven[s][corner], width, kLargeWidth));
    return points;
}

// Three dots per segment along the seven lines of a 4s by 8s digit,
// spaced evenly about the middle of each line.
std::vector<P> DotPoints(double s)
{
    // The step between neighbouring points is s for small digits and one unit wider from 5 on.
    // With s = 2 the top row has x at 2, 4 and 6; with s = 5 it has 4, 10 and 16.
    const double d = s >= 5 ? s + 1 : s;
    const double mid = 2 * s;
    const double upper = 2 * s, lower = 6 * s;
    const double right = 4 * s, bottom = 8 * s, middle = 4 * s;
    auto row = [&](double y) { return std::array<P, 3>{P(mid - d, y), P(mid, y), P(mid + d, y)}; };
    auto column = [&](double x, double centre) {
        return std::array<P, 3>{P(x, centre - d), P(x, centre), P(x, centre + d)};
    };
    // Same order as the rows of kSeven, because the dotted kind inherits GetSegmentMask from the
    // solid one and so shares its masks.
    const std::array<P, 3> segments[7] = {row(0),      column(right, upper), column(right, lower), row(bottom),
                                          column(0, lower), column(0, upper),     row(middle)};
    std::vector<P> points;
    for (const auto& segment : segments)
        points.insert(points.end(), segment.begin(), segment.end());
    return points;
}

struct MaskRow {
    char c;
    const char* seven;    // nullptr: nothing drawn
    const char* sixteen;  // nullptr: nothing drawn
};

// Lit segments per character; "" is a character with no lit segment.
const MaskRow kMasks[] = {
    {'\t', "", ""},
    {'"', "b f", "2 7"},
    {'\'', "f", "10"},
    {'(', "a d e f", "13 14"},
    {')', "a b c d", "12 15"},
    {'*', nullptr, "8 9 10 11 12 13 14 15"},
    {'+', nullptr, "8 9 10 11"},
    {'-', "g", "8 9"},
    {'/', nullptr, "13 15"},
    {'0', "a b c d e f", "0 1 2 3 4 5 6 7 13 15"},
    {'1', "b c", "2 3 13"},
    {'2', "a b d e g", "0 1 2 4 5 6 8 9"},
    {'3', "a b c d g", "0 1 2 3 4 5 8 9"},
    {'4', "b c f g", "2 3 7 8 9"},
    {'5', "a c d f g", "0 1 3 4 5 7 8 9"},
    {'6', "a c d e f g", "0 1 3 4 5 6 7 8 9"},
    {'7', "a b c", "0 1 2 3"},
    {'8', "a b c d e f g", "0 1 2 3 4 5 6 7 8 9"},
    {'9', "a b c d f g", "0 1 2 3 4 5 7 8 9"},
    {'=', "a d", "4 5 8 9"},
    {'A', "a b c e f g", "0 1 2 3 6 7 8 9"},
    {'B', "c d e f g", "0 1 2 3 4 5 9 10 11"},
    {'C', "a d e f", "0 1 4 5 6 7"},
    {'D', "b c d e g", "0 1 2 3 4 5 10 11"},
    {'E', "a d e f g", "0 1 4 5 6 7 8 9"},
    {'F', "a e f g", "0 1 6 7 8 9"},
    {'G', "a c d e f", "0 1 3 4 5 6 7 9"},
    {'H', "c e f g", "2 3 6 7 8 9"},
    {'I', "a e", "0 1 4 5 10 11"},
    {'J', "a c d", "2 3 4 5 6"},
    {'K', "a c e f g", "6 7 8 13 14"},
    {'L', "d e f", "4 5 6 7"},
    {'M', "a c e g", "2 3 6 7 12 13"},
    {'N', "c e g", "2 3 6 7 10 12"},
    {'O', "c d e g", "0 1 2 3 4 5 6 7"},
    {'o', "c d e g", "3 4 5 6 8 9"},
    {'P', "a b e f g", "0 1 2 6 7 8 9"},
    {'Q', "a b c f g", "0 1 2 3 4 5 6 7 14"},
    {'R', "e g", "0 1 2 6 7 8 9 14"},
    {'r', "e g", "6 8 9"},
    {'S', "a c d f", "0 1 3 4 5 9 12"},
    {'T', "d e f g", "0 1 10 11"},
    {'U', "c d e", "2 3 4 5 6 7"},
    {'V', "b d f", "6 7 13 15"},
    {'W', "b d f g", "2 3 4 5 12 13"},
    {'X', "c e", "12 13 14 15"},
    {'Y', "b c d f g", "2 7 8 9 11"},
    {'Z', "a b d e", "0 1 4 5 13 15"},
    {'[', "a d e f", "1 5 10 11"},
    {']', "a b c d", "0 4 10 11"},
    {'_', "d", "4 5"},
};

// The row of a character: exact first (o and r differ from O and R), then
// the upper-case row of a lower-case letter.
const MaskRow* FindMask(char c)
{
    // The exact pass has to come first: otherwise 'r' would take the row of 'R' and light 0 1 2 6
    // 7 8 9 14 instead of 6 8 9.
    for (const MaskRow& row : kMasks)
        if (row.c == c)
            return &row;
    // Only a to z are folded. Every capital has a row, so a lower-case letter is always found,
    // while a character such as '@' falls through to nullptr.
    if (c >= 'a' && c <= 'z') {
        const char upper = static_cast<char>(c - 'a' + 'A');
        for (const MaskRow& row : kMasks)
            if (row.c == upper)
                return &row;
    }
    return nullptr;
}

}  // namespace

// --- seven segments --------------------------------------------------------

CKTDigitSegments7::CKTDigitSegments7(double slant)
{
    CKTDigitSegments7::Build(slant);
}

void CKTDigitSegments7::Build(double slant)
{
    // Assigning fresh digits discards the earlier variants, so Build can run again with another
    // slant. It must precede SetDigit, which writes into existing elements.
    m_arPixelDigits.assign(std::size(kSevenPixel), XDigit());
    m_arDigits.assign(std::size(kSevenVector), XDigit());
    SetDigit(m_arPixelDigits[0], 7, &kPixelLines[0][0], 2, kSevenPixel[0].dot, CKTSize());
    // The 10 unit variant is the one built from four-point bars, hence the count of 4 passed with
    // it.
    const std::vector<P> quads = QuadPoints(kSevenPixel[1].width);
    SetDigit(m_arPixelDigits[1], 7, quads.data(), 4, kSevenPixel[1].dot, CKTSize());
    // Starts at 2 because the line and four-point variants already fill 0 and 1. The vector loop
    // below starts at 1, as only its first variant is special.
    for (size_t i = 2; i < std::size(kSevenPixel); ++i) {
        const std::vector<P> points = Scaled(kSeven, kSevenPixel[i].width, kLargeWidth);
        SetDigit(m_arPixelDigits[i], 7, points.data(), 6, kSevenPixel[i].dot, CKTSize());
    }
    SetDigit(m_arDigits[0], 7, &kVectorLines[0][0], 2, kSevenVector[0].dot, CKTSize());
    for (size_t i = 1; i < std::size(kSevenVector); ++i) {
        const std::vector<P> points = Scaled(kSeven, kSevenVector[i].width, kLargeWidth);
        SetDigit(m_arDigits[i], 7, points.data(), 6, kSevenVector[i].dot, CKTSize());
    }
    // One index serves both arrays, and an old value could point at a variant that was just
    // replaced.
    m_nCurrent = 0;
    Prepare(slant);
}

// An empty mask means nothing is drawn, not even faint segments. A blank therefore gives "0000000"
// when unlit segments show and an empty mask otherwise. It is handled before the lookup because
// kMasks has no row for it; '*' has a row but a null seven entry, so it also ends up empty.
void CKTDigitSegments7::GetSegmentMask(CString& mask, char c, double unlitOpacity) const
{
    mask.Empty();
    if (c == ' ') {
        if (unlitOpacity != 0.0)
            mask = CString('0', 7);
        return;
    }
    const MaskRow* row = FindMask(c);
    if (row != nullptr && row->seven != nullptr)
        BuildMask(mask, 7, row->seven);
}

// --- dotted seven segments -------------------------------------------------

CKTDigitSegments7D::CKTDigitSegments7D(double slant) : CKTDigitSegments7(InitTag{})
{
    // The tag constructor of the base leaves the arrays empty, so the solid variants are not built
    // first and then thrown away.
    CKTDigitSegments7D::Build(slant);
}

void CKTDigitSegments7D::Build(double slant)
{
    // Both arrays go through the same steps and differ only in their table. Three points per
    // segment match what DotPoints returns, 21 in all.
    auto fill = [this](std::vector<XDigit>& variants, const DotVariant* rows, size_t count) {
        variants.assign(count, XDigit());
        for (size_t i = 0; i < count; ++i) {
            const std::vector<P> points = DotPoints(rows[i].dot);
            SetDigit(variants[i], 7, points.data(), 3, rows[i].point,
                     CKTSize(rows[i].point.Width(), rows[i].point.Height()));
        }
    };
    fill(m_arPixelDigits, kDottedPixel, std::size(kDottedPixel));
    fill(m_arDigits, kDottedVector, std::size(kDottedVector));
    m_nCurrent = 0;
    Prepare(slant);
}

// --- sixteen segments ------------------------------------------------------

CKTDigitSegments16::CKTDigitSegments16(double slant)
{
    CKTDigitSegments16::Build(slant);
}

void CKTDigitSegments16::Build(double slant)
{
    // This kind has no pixel variants, so GetVariants(TRUE) returns an empty list and index 0 is
    // valid only in the vector array.
    m_arPixelDigits.clear();
    m_arDigits.assign(std::size(kSixteenVector), XDigit());
    for (size_t i = 0; i < std::size(kSixteenVector); ++i) {
        const std::vector<P> points = Scaled(kSixteen, kSixteenVector[i].width, kSixteenWidth);
        SetDigit(m_arDigits[i], 16, points.data(), 6, kSixteenVector[i].dot, CKTSize());
    }
    m_nCurrent = 0;
    Prepare(slant);
}

// Follows the seven-segment method with sixteen positions and the other column. '+' shows the
// difference: it is empty there, but lights 8 to 11 here.
void CKTDigitSegments16::GetSegmentMask(CString& mask, char c, double unlitOpacity) const
{
    mask.Empty();
    if (c == ' ') {
        if (unlitOpacity != 0.0)
            mask = CString('0', 16);
        return;
    }
    const MaskRow* row = FindMask(c);
    if (row != nullptr && row->sixteen != nullptr)
        BuildMask(mask, 16, row->sixteen);
}
