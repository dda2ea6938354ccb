/*
 * Draws a picture inside an item's rectangle, between a fill and an outline. OnDraw asks
 * PlaceImage for a destination and a source rectangle, and PlaceImage settles one scale for the
 * picture before it handles the two axes separately through PlaceAxis. Sizes are first multiplied
 * by the item's scale ratio, and the source is divided by it at the end to return to picture
 * pixels. The setters mark the item dirty, and OnDraw clears the mark.
 */
#include "toolkit/diagrams/KTDiagramImageObject.h"

#include <algorithm>

#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTDiagramImageObject, CKTDiagramVisualObject)

namespace {

// One axis of the placement: the destination range [d1, d2] inside
// [low, high] and the source range [s1, s1 + sLength] of the picture at
// scale k. False when nothing of the axis is visible.
bool PlaceAxis(int align, bool stretch, double low, double high, double length, double k, double& d1, double& d2,
               double& s1, double& sLength)
{
    // A stretched axis fills the whole range and leaves the source range as it came in, so nothing
    // is cropped.
    if (stretch) {
        d1 = low;
        d2 = high;
        return high > low;
    }
    const double span = high - low;
    d1 = align == CKTDiagramImageObject::kAlignNear  ? low
         : align == CKTDiagramImageObject::kAlignFar ? high - length
                                                     : low + (span - length) / 2.0;
    d2 = d1 + length;
    const double c1 = std::max(d1, low);
    const double c2 = std::min(d2, high);
    if (c2 <= c1) return false;
    if (c1 != d1 || c2 != d2) {
        // The hidden part is converted to source units by dividing by k. For a range of 0 to 100,
        // a centred length of 200 and k = 2, d1 is -50, so 25 units are skipped and (100 - 0) / 2
        // = 50 are shown.
        const double cropped = (c1 - d1) / k;
        s1 += cropped;
        sLength = std::min((c2 - c1) / k, sLength - cropped);
    }
    d1 = c1;
    d2 = c2;
    return true;
}

}  // namespace

CKTDiagramImageObject::CKTDiagramImageObject(CKTVisualContainer* container) : CKTDiagramVisualObject(nullptr)
{
    m_brFill = CKTBrush();
    m_brOutline = CKTBrush();
    if (container != nullptr) container->Add(this, TRUE);
}

void CKTDiagramImageObject::SetImage(const CKTImage& image, BOOL redraw)
{
    m_image.Destroy(TRUE);
    m_image = image;
    SetDirty(TRUE, redraw);
}

void CKTDiagramImageObject::SetImageAlign(int horizontal, int vertical, BOOL lockAspectRatio, BOOL redraw)
{
    m_nHorzAlign = horizontal;
    m_nVertAlign = vertical;
    m_bLockAspectRatio = lockAspectRatio;
    SetDirty(TRUE, redraw);
}

void CKTDiagramImageObject::SetImageOpacity(double opacity, BOOL redraw)
{
    m_dblImageOpacity = opacity;
    SetDirty(TRUE, redraw);
}

BOOL CKTDiagramImageObject::PlaceImage(const CKTRect& r, const CKTSize& imageSize, CKTRect& destination,
                                       CKTRect& source) const
{
    const double sx = GetScaleRatio().cx, sy = GetScaleRatio().cy;
    const bool scaled = sx != 1.0 || sy != 1.0;
    double w = imageSize.cx, h = imageSize.cy;
    // Both sizes are divisors below, so an empty picture has to leave here.
    if (w == 0.0 || h == 0.0) return FALSE;
    if (scaled) {
        w *= sx;
        h *= sy;
    }
    double sLeft = 0.0, sWidth = w, sTop = 0.0, sHeight = h;
    const double kx = m_nHorzAlign == kAlignStretch ? r.Width() / w : 1.0;
    const double ky = r.Height() / h;
    // With one stretched axis k is that axis's scale; with none it is 1, because kx is then 1.
    double k = m_nVertAlign == kAlignStretch ? ky : kx;
    int horizontal = m_nHorzAlign, vertical = m_nVertAlign;
    double width = w, height = h;
    if (m_bLockAspectRatio) {
        // The smaller scale lets the whole picture fit. A 100 x 100 picture in a 200 x 100
        // rectangle has kx = 2 and ky = 1, so it stays 100 wide and, centred, runs from x = 50 to
        // 150.
        if (horizontal == kAlignStretch && vertical == kAlignStretch) k = std::min(kx, ky);
        // Under a locked ratio the scaled length may differ from the rectangle's, so a stretched
        // axis is centred instead.
        if (horizontal == kAlignStretch) horizontal = kAlignCentre;
        if (vertical == kAlignStretch) vertical = kAlignCentre;
        width = w * k;
        height = h * k;
    } else {
        // Unlocked, an axis that is not stretched keeps its own size, so cropping on it needs no
        // conversion.
        k = 1.0;
    }
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Zero height is refused first because it can make k zero. Zero width fails inside PlaceAxis,
    // where the visible range is then empty.
    if (r.Height() == 0.0 ||
        !PlaceAxis(horizontal, horizontal == kAlignStretch, r.left, r.right, width, k, x1, x2, sLeft, sWidth))
        return FALSE;
    x1 = std::max(x1, r.left);
    x2 = std::min(x2, r.right);
    if (!PlaceAxis(vertical, vertical == kAlignStretch, r.top, r.bottom, height, k, y1, y2, sTop, sHeight))
        return FALSE;
    source = CKTRect(sLeft, sLeft + sWidth, sTop, sTop + sHeight);
    // At a scale of 2, a source edge at 50 becomes picture pixel 25.
    if (scaled) source = CKTRect(source.left / sx, source.right / sx, source.top / sy, source.bottom / sy);
    destination = CKTRect(x1, x2, y1, y2);
    return !source.IsEmpty() && !destination.IsEmpty();
}

void CKTDiagramImageObject::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    const CKTRect& r = GetRect();
    if (gm == nullptr || r.Width() == 0.0 || r.Height() == 0.0 || !IsVisible() || (flags & kDrawStatic) == 0) return;
    gm->FillRectangle(r, m_brFill);
    CKTRect destination, source;
    // When no part of the picture is visible, the fill and the outline are still drawn.
    if (!m_image.IsEmpty() && PlaceImage(r, m_image.GetSize(gm), destination, source))
        gm->DrawImage(m_image, destination.TopLeft(), destination.Size(), m_dblImageOpacity, kInterpolation, source);
    if (!m_brOutline.IsEmpty())
        gm->DrawRectangle(r, m_brOutline, GetAverageScaleRatio() * m_dblThickness, &m_strokeStyle);
    SetDirty(FALSE, FALSE);
}

void CKTDiagramImageObject::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTDiagramVisualObject::CopyFrom(source);
    if (&source == this || !source.IsKindOf(RUNTIME_CLASS(CKTDiagramImageObject))) return;
    const auto& other = static_cast<const CKTDiagramImageObject&>(source);
    SetImage(other.m_image, FALSE);
    m_dblImageOpacity = other.m_dblImageOpacity;
    m_nHorzAlign = other.m_nHorzAlign;
    m_nVertAlign = other.m_nVertAlign;
    m_bLockAspectRatio = other.m_bLockAspectRatio;
}
