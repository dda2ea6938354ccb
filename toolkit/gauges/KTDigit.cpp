/*
 * Draws characters as lit and unlit segments, choosing among several variants of the segment
 * shapes. SetDigit fills a variant from a point table, and Prepare slants and measures it. Fit
 * then picks the variant that suits a cell, scales it and keeps its index in m_nCurrent, which the
 * drawing methods read. Fit must therefore run before drawing and under the same antialiasing
 * setting, because that setting decides which of the two variant lists the index refers to. A
 * character becomes a mask with one '0' or '1' per segment.
 */
#include "toolkit/gauges/KTDigit.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/gauges/KTDigitTables.h"

namespace {

// The back ends that draw brushes with their opacity set this flag.
constexpr int kOpacityFeature = 0x01;
// Keeps the tangent in Prepare away from its pole at 90 degrees; at 75 the shear is already about
// 3.7.
constexpr double kMaxSlant = 75.0;
constexpr double kPi = 3.14159265358979323846;

// Starts from the first point, so the list must not be empty; GetBounds checks this before
// calling.
CKTRect PointBounds(const std::vector<CKTPoint>& points)
{
    CKTRect bounds(points[0].x, points[0].x, points[0].y, points[0].y);
    for (const CKTPoint& p : points) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.right = std::max(bounds.right, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    return bounds;
}

}  // namespace

// --- segment ---------------------------------------------------------------

CKTRect CKTDigit::XSegment::GetBounds() const
{
    if (m_Points.empty())
        return CKTRect();
    CKTRect bounds = PointBounds(m_Points);
    if (HasDots()) {
        if (m_Points.size() == 2)
            bounds.Inflate(m_sizeDot.cx / 2.0, m_sizeDot.cy / 2.0);
        else {
            // Each point is the upper left corner of its dot, as Draw puts the centre half a dot
            // further on, so the bounds grow only right and down.
            bounds.right += m_sizeDot.cx;
            bounds.bottom += m_sizeDot.cy;
        }
    }
    // A vertical line has no width of its own; at x = 3 it is given 3 to 4, which keeps it from
    // counting as empty in Prepare and from making Fit divide by zero.
    bounds.right = std::max(bounds.right, bounds.left + 1.0);
    bounds.bottom = std::max(bounds.bottom, bounds.top + 1.0);
    return bounds;
}

// Scales from the unscaled m_Points each time, so that rounding does not build up when the cell is
// resized repeatedly.
void CKTDigit::XSegment::SetScale(double scale)
{
    m_dblScale = scale;
    m_ScaledPoints = m_Points;
    for (CKTPoint& p : m_ScaledPoints) {
        p.x *= scale;
        p.y *= scale;
        p.z *= scale;
    }
}

void CKTDigit::XSegment::Draw(CKTGraphicsManager& gm, const CKTBrush& brush, const CKTPoint& origin) const
{
    const double s = m_dblScale;
    if (HasDots()) {
        for (const CKTPoint& p : m_ScaledPoints) {
            CKTEllipse dot;
            dot.centre = CKTPoint(origin.x + p.x + s * m_sizeDot.cx / 2.0, origin.y + p.y + s * m_sizeDot.cy / 2.0);
            dot.radiusX = s * m_sizeDot.cx / 2.0;
            dot.radiusY = s * m_sizeDot.cy / 2.0;
            gm.FillEllipse(dot, brush);
        }
        return;
    }
    if (m_ScaledPoints.size() == 2) {
        // Shifts the line right by half its stroke, so that a vertical line at scale 3 covers x to
        // x + 3 instead of straddling x.
        const double f = std::max(s, 1.0) / 2.0;
        gm.DrawLine(CKTPoint(origin.x + m_ScaledPoints[0].x + f, origin.y + m_ScaledPoints[0].y),
                    CKTPoint(origin.x + m_ScaledPoints[1].x + f, origin.y + m_ScaledPoints[1].y), brush, s);
        return;
    }
    CKTPointsArray points;
    for (const CKTPoint& p : m_ScaledPoints)
        points.Add(CKTPoint(origin.x + p.x, origin.y + p.y));
    CKTPolygonGeometry polygon;
    polygon.SetPoints(points, TRUE);
    gm.FillGeometry(polygon, brush);
}

// --- variant ---------------------------------------------------------------

CKTRect CKTDigit::XDigit::GetRect(BOOL withDot) const
{
    CKTRect rect = m_rectBounds;
    // Only the right edge moves, making room for the decimal point beside the digit while the
    // height stays the same.
    if (withDot)
        rect.right = m_rectDot.right;
    return rect;
}

// Shears the points in place, so a second call with a slant would add to the first. Only shapes
// whose first segment has more than two points are slanted. At 45 degrees the shear is 1 and the
// point (2, 10) moves to (12, 10); afterwards everything is shifted so that the leftmost bound
// lies at 0.
void CKTDigit::XDigit::Prepare(double slant)
{
    if (slant != 0.0 && !m_arSegments.empty() && m_arSegments[0].m_Points.size() > 2) {
        const double shear = std::tan(std::clamp(slant, -kMaxSlant, kMaxSlant) * kPi / 180.0);
        for (XSegment& segment : m_arSegments)
            for (CKTPoint& p : segment.m_Points)
                p.x += p.y * shear;
    }
    m_rectBounds = CKTRect();
    for (const XSegment& segment : m_arSegments) {
        const CKTRect bounds = segment.GetBounds();
        // The first bounds replace the null rectangle instead of being joined to it, so the origin
        // has no part in the result.
        if (!bounds.IsEmpty())
            m_rectBounds = m_rectBounds.IsNull() ? bounds : m_rectBounds.UnionWith(bounds);
    }
    const double left = m_rectBounds.left;
    for (XSegment& segment : m_arSegments)
        for (CKTPoint& p : segment.m_Points)
            p.x -= left;
    m_rectBounds.Offset(-left, 0.0);
    // Marks the scaled points as out of date; without this, SetScale would return early when asked
    // for the scale used before.
    m_dblScale = 0.0;
}

void CKTDigit::XDigit::SetScale(double scale)
{
    if (scale == m_dblScale)
        return;
    m_dblScale = scale;
    for (XSegment& segment : m_arSegments)
        segment.SetScale(scale);
}

// --- digit -----------------------------------------------------------------

void CKTDigit::SetDigit(XDigit& digit, int segments, const CKTPoint* points, int pointsPerSegment,
                        const CKTRect& dot, const CKTSize& dotSize)
{
    digit.m_arSegments.assign(static_cast<size_t>(std::max(segments, 0)), XSegment());
    digit.m_rectDot = dot;
    digit.m_sizeDot = dotSize;
    for (int i = 0; i < segments; ++i) {
        XSegment& segment = digit.m_arSegments[i];
        segment.m_sizeDot = dotSize;
        for (int j = 0; j < pointsPerSegment; ++j) {
            const CKTPoint& p = points[i * pointsPerSegment + j];
            // A coordinate of -1 marks an unused slot, which lets segments with fewer points share
            // a table of fixed row length. A real point can therefore not have -1 in either
            // coordinate.
            if (p.x != -1.0 && p.y != -1.0)
                segment.m_Points.push_back(p);
        }
    }
}

std::vector<CKTDigit::XDigit>& CKTDigit::VariantsFor(CKTGraphicsManager& gm)
{
    return gm.IsAntialiasingEnabled() || m_arPixelDigits.empty() ? m_arDigits : m_arPixelDigits;
}

void CKTDigit::Prepare(double slant)
{
    // Pixel variants are never slanted, whatever slant is asked for.
    for (XDigit& digit : m_arPixelDigits)
        digit.Prepare(0.0);
    for (XDigit& digit : m_arDigits)
        digit.Prepare(slant);
}

// Tries the variants from last to first and takes the first whose ratio reaches the threshold,
// with variant 0 as the fallback. With scalable variants of 10 by 20 and 20 by 40, a cell of 18 by
// 40 gives the second a ratio of 0.9, so it is used at 18 by 36 and placed 2 below the cell's top.
// A cell of 12 by 24 gives it only 0.6, so the first is used at 1.2.
CKTRect& CKTDigit::Fit(CKTRect& out, CKTGraphicsManager& gm, const CKTRect& cell, BOOL withDot)
{
    std::vector<XDigit>& variants = VariantsFor(gm);
    const bool pixel = &variants == &m_arPixelDigits;
    m_nCurrent = 0;
    out = CKTRect();
    if (variants.empty())
        return out;
    const double threshold = pixel ? 1.0 : 0.75;
    double ratio = 0.0;
    for (int i = static_cast<int>(variants.size()) - 1; i >= 0; --i) {
        const CKTRect rect = variants[i].GetRect(withDot);
        ratio = std::min(cell.Width() / rect.Width(), cell.Height() / rect.Height());
        if (ratio >= threshold || i == 0) {
            m_nCurrent = i;
            break;
        }
    }
    XDigit& digit = variants[m_nCurrent];
    // A cell that is not a number shows nothing, even at a pixel variant's own size.
    const bool finite = std::isfinite(cell.Width()) && std::isfinite(cell.Height());
    // Pixel variants keep their own size, so the smallest one can extend beyond a smaller cell. A
    // ratio that is negative or not a number becomes 0, which Draw takes as nothing to show.
    const double scale = !finite ? 0.0 : (pixel ? 1.0 : (ratio > 0.0 ? ratio : 0.0));
    digit.SetScale(scale);
    const CKTRect rect = digit.GetRect(withDot);
    const double width = rect.Width() * scale;
    const double height = rect.Height() * scale;
    out.left = cell.left + (cell.Width() - width) / 2.0;
    out.top = cell.top + (cell.Height() - height) / 2.0;
    out.right = out.left + width;
    out.bottom = out.top + height;
    return out;
}

CKTRect& CKTDigit::GetDigitRect(CKTRect& out, BOOL withDot) const
{
    out = m_nCurrent < static_cast<int>(m_arDigits.size()) ? m_arDigits[m_nCurrent].GetRect(withDot) : CKTRect();
    return out;
}

double CKTDigit::GetScale() const
{
    return m_nCurrent < static_cast<int>(m_arDigits.size()) ? m_arDigits[m_nCurrent].m_dblScale : 1.0;
}

CKTSize CKTDigit::GetDefaultSize(CKTGraphicsManager& gm, BOOL withDot) const
{
    if (m_arDigits.empty())
        return CKTSize();
    const double factor = gm.IsAntialiasingEnabled() ? 1.75 : 2.0;
    const CKTRect rect = m_arDigits[0].GetRect(withDot);
    return CKTSize(rect.Width() * factor, rect.Height() * factor);
}

// Only the upper left corner of rect matters, since Fit has already scaled the points; pass the
// rectangle that Fit returned.
void CKTDigit::Draw(CKTGraphicsManager& gm, const CKTBrush& brush, char c, const CKTRect& rect, double unlitOpacity)
{
    CString mask;
    GetSegmentMask(mask, c, unlitOpacity);
    std::vector<XDigit>& variants = VariantsFor(gm);
    if (mask.IsEmpty() || m_nCurrent >= static_cast<int>(variants.size()))
        return;
    const XDigit& digit = variants[m_nCurrent];
    // Unfitted, or fitted to a cell without a size: nothing to show.
    if (!(digit.m_dblScale > 0.0))
        return;
    const CKTPoint origin = rect.TopLeft();
    // The shorter of mask and segment list sets the limit, so a mask made for another segment
    // count cannot index past the end.
    const int count = std::min(mask.GetLength(), static_cast<int>(digit.m_arSegments.size()));
    if ((gm.GetCapabilities() & kOpacityFeature) != 0) {
        // A NaN opacity draws no unlit segments (clamping would keep it NaN).
        const double unlit = std::isnan(unlitOpacity) ? 0.0 : std::clamp(unlitOpacity, 0.0, 1.0);
        // The two opacities multiply: 0.2 unlit on a brush of 0.5 gives 0.1. Unlit segments are
        // painted first, so lit ones lie on top where they touch.
        const double opacity = unlit * brush.GetOpacity();
        if (opacity != 0.0) {
            CKTBrush unlit(brush);
            unlit.SetOpacity(opacity);
            for (int i = 0; i < count; ++i)
                if (mask[i] == '0')
                    digit.m_arSegments[i].Draw(gm, unlit, origin);
        }
    }
    if (c == ' ')
        return;
    for (int i = 0; i < count; ++i)
        if (mask[i] != '0')
            digit.m_arSegments[i].Draw(gm, brush, origin);
}

void CKTDigit::DrawDecimalPoint(CKTGraphicsManager& gm, const CKTBrush& brush, const CKTRect& rect)
{
    std::vector<XDigit>& variants = VariantsFor(gm);
    if (m_nCurrent >= static_cast<int>(variants.size()))
        return;
    const XDigit& digit = variants[m_nCurrent];
    // A variant without a dot area has nothing to draw, and its zero right edge would be the
    // divisor below.
    if (digit.m_rectDot.right == 0.0)
        return;
    // Scales the dot by the width that includes it: a dot from 10 to 12 in a rect 24 wide gives 2
    // * 24 / 12 = 4. It never gets smaller than 1 and sits in the lower right corner.
    const double d = std::max(1.0, digit.m_rectDot.Width() * rect.Width() / digit.m_rectDot.right);
    const CKTRect square(rect.right - d, rect.right, rect.bottom - d, rect.bottom);
    if (digit.m_sizeDot.cx != 0.0 && digit.m_sizeDot.cy != 0.0) {
        CKTEllipse dot;
        dot.centre = square.CenterPoint();
        dot.radiusX = d / 2.0;
        dot.radiusY = d / 2.0;
        gm.FillEllipse(dot, brush);
    } else {
        gm.FillRectangle(square, brush);
    }
}

// For 7 segments, "bc" gives "0110000". Letters may follow each other directly, but numbers need a
// blank between them, as "12" is read as twelve. Indexes past the last segment are ignored. lit
// may hold only blanks, digits and a to g, since no other character moves p forward.
void CKTDigit::BuildMask(CString& mask, int segments, const char* lit)
{
    mask = CString('0', segments);
    // lit: segment numbers separated by blanks ("a".."g" become 0..6).
    const char* p = lit;
    while (*p != '\0') {
        if (*p == ' ') {
            ++p;
            continue;
        }
        int index = 0;
        if (*p >= 'a' && *p <= 'g') {
            index = *p++ - 'a';
        } else {
            while (*p >= '0' && *p <= '9')
                index = index * 10 + (*p++ - '0');
        }
        if (index < segments)
            mask.SetAt(index, '1');
    }
}

// A character missing from the table leaves the mask empty, so Draw shows nothing at all. A blank
// with some unlit opacity gets a mask of zeros instead, which lets its unlit segments appear.
void CKTDigit::MaskFromTable(CString& mask, char c, double unlitOpacity, BOOL sixteen)
{
    mask.Empty();
    const int segments = sixteen ? 16 : 7;
    if (c == ' ') {
        if (unlitOpacity != 0.0)
            mask = CString('0', segments);
        return;
    }
    const char* lit = nullptr;
    if (KTDigitLitSegments(c, sixteen, lit))
        BuildMask(mask, segments, lit);
}
