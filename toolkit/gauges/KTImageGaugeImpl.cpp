/*
 * Draws one image inside the gauge's rectangle, cropped or stretched according to its alignments.
 * OnDraw scales the image size by the gauge's ratio, lets PlaceImage work out destination and
 * source in those scaled units, and converts the source back to image units before drawing.
 * PlaceImage handles the two directions separately through PlaceAlong, which share only the zoom
 * factor.
 */
#include "toolkit/gauges/KTImageGaugeImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTVisualQueries.h"

IMPLEMENT_DYNCREATE(CKTImageGaugeImpl, CKTStaticGaugeImpl)

namespace {

// The value of ROLE_SYSTEM_GRAPHIC in Microsoft Active Accessibility.
constexpr LONG kRoleGraphic = 40;

// One direction of the placement: the destination range [lo, hi] in the
// rectangle's [from, to] and the source range [s0, s1]; FALSE when empty.
BOOL PlaceAlong(int align, double from, double to, double drawn, double factor, double& lo, double& hi, double& s0,
                double& s1)
{
    if (align == CKTImageGaugeImpl::kAlignStretch) {
        lo = from;
        hi = to;
        return hi > lo;  // the whole image in this direction
    }
    // An image larger than the range gets a start before from when centred or aligned to the end;
    // the clipping below then cuts that part off.
    double start = from;
    if (align == CKTImageGaugeImpl::kAlignEnd) start = to - drawn;
    if (align == CKTImageGaugeImpl::kAlignCentre) start = from + (to - from - drawn) / 2.0;
    lo = std::max(start, from);
    hi = std::min(start + drawn, to);
    if (hi <= lo) return FALSE;
    const double width = hi - lo;
    if (width != s1 - s0) {
        // Dividing by factor turns destination lengths into image lengths. An image of 100 at
        // factor 2, centred in 0 to 120, starts at -40, so s0 becomes 20 and s1 becomes 20 +
        // min(60, 80) = 80. s0 must move first, because the limit for s1 is what remains after it.
        s0 += (lo - start) / factor;
        s1 = s0 + std::min(width / factor, s1 - s0);
    }
    return TRUE;
}

}  // namespace

CKTImageGaugeImpl::CKTImageGaugeImpl(UINT resourceId, BOOL imageFlag) : m_Image(resourceId, nullptr, imageFlag)
{
    m_dwDrawFlags = kDrawDynamic;
}

void CKTImageGaugeImpl::SetImage(UINT resourceId, BOOL redraw, BOOL imageFlag)
{
    SetImage(CKTImage(resourceId, nullptr, imageFlag), redraw);
}

void CKTImageGaugeImpl::SetImage(const CKTImage& image, BOOL redraw)
{
    m_Image.Destroy(TRUE);
    m_Image = image;
    SetDirty(TRUE, redraw);
}

void CKTImageGaugeImpl::SetImageAlign(int horz, int vert, BOOL lockAspectRatio, BOOL redraw)
{
    m_nHorzAlign = horz;
    m_nVertAlign = vert;
    m_bLockAspectRatio = lockAspectRatio;
    SetDirty(TRUE, redraw);
}

BOOL CKTImageGaugeImpl::PlaceImage(const CKTRect& rect, const CKTSize& size, CKTRect& destination,
                                   CKTRect& source) const
{
    const double w = size.cx;
    const double h = size.cy;
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!(w > 0.0) || !(h > 0.0)) return FALSE;
    if (!std::isfinite(rect.Width()) || !std::isfinite(rect.Height())) return FALSE;
    double factor = 1.0;
    const BOOL horzStretch = m_nHorzAlign == kAlignStretch;
    const BOOL vertStretch = m_nVertAlign == kAlignStretch;
    // One common factor applies only when exactly one direction is stretched. A 100 by 50 image
    // stretched across a 300 by 100 rectangle gets factor 3 and a drawn height of 150, which is
    // then cropped to 100. With both directions stretched each fills its side and the proportions
    // are not kept.
    if (m_bLockAspectRatio && horzStretch != vertStretch) factor = horzStretch ? rect.Width() / w : rect.Height() / h;
    // An empty or inverted rectangle ends here, before PlaceAlong divides by the factor.
    if (!(factor > 0.0)) return FALSE;
    // The rectangle constructor takes left, right, top, bottom.
    source = CKTRect(0.0, w, 0.0, h);
    // On FALSE the output rectangles may already be partly written, so callers must not use them.
    if (!PlaceAlong(m_nHorzAlign, rect.left, rect.right, w * factor, factor, destination.left, destination.right,
                    source.left, source.right))
        return FALSE;
    return PlaceAlong(m_nVertAlign, rect.top, rect.bottom, h * factor, factor, destination.top, destination.bottom,
                      source.top, source.bottom);
}

void CKTImageGaugeImpl::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    if (gm == nullptr || !m_bIsVisible || m_rect.Width() == 0.0 || m_rect.Height() == 0.0 || !DrawsInPass(flags))
        return;
    CKTRect rect = m_rect;
    // The scroll offset is applied to a local copy; m_rect keeps its unscrolled place.
    if (m_bIsSubGauge) rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    gm->FillRectangle(rect, m_brFill);
    CKTSize size = m_Image.GetSize(gm);
    const CKTSize ratio = m_sizeScaleRatio;
    const BOOL scaled = ratio.cx != 1.0 || ratio.cy != 1.0;
    if (scaled) size = CKTSize(size.cx * ratio.cx, size.cy * ratio.cy);
    CKTRect destination;
    CKTRect source;
    // Only the image depends on the blink phase; the background and the outline are drawn in both.
    if (!m_bFlashOn && PlaceImage(rect, size, destination, source)) {
        // At ratio 2 an image of 100 was placed as 200, so a scaled source of 50 to 150 becomes 25
        // to 75. A ratio of 0 cannot reach this division, since PlaceImage refuses the zero size
        // it produces.
        if (scaled)
            source = CKTRect(source.left / ratio.cx, source.left / ratio.cx + source.Width() / ratio.cx,
                             source.top / ratio.cy, source.top / ratio.cy + source.Height() / ratio.cy);
        gm->DrawImage(m_Image, destination.TopLeft(), CKTSize(destination.Width(), destination.Height()),
                      m_dblOpacity, 1, source);
    }
    gm->DrawRectangle(rect, m_brOutline, (ratio.cx + ratio.cy) / 2.0);
    SetDirty(FALSE, FALSE);
}

void CKTImageGaugeImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTStaticGaugeImpl::CopyFrom(source);
    const auto* other = dynamic_cast<const CKTImageGaugeImpl*>(&source);
    // A source of another class still passes on its base settings, but the image and alignment
    // here stay as they were.
    if (other == nullptr || other == this) return;
    m_Image = other->m_Image;
    m_nHorzAlign = other->m_nHorzAlign;
    m_nVertAlign = other->m_nVertAlign;
    m_bLockAspectRatio = other->m_bLockAspectRatio;
}

void CKTImageGaugeImpl::OnDpiChanged(UINT dpi)
{
    // Read before the base call, which may replace it; the resize below needs the ratio of new to
    // old DPI.
    const int old = m_nDPI;
    CKTStaticGaugeImpl::OnDpiChanged(dpi);
    const CKTSize size = m_Image.GetSize();
    // The size is multiplied first because dpi / old alone would be an integer division, giving 1
    // for 144 / 96. A width of 100 becomes 150, and since the current size is the basis, going
    // back to 96 gives 100 again.
    if (size.cx != 0.0 && size.cy != 0.0 && old > 0)
        m_Image.SetRequestedSize(CKTSize(size.cx * dpi / old, size.cy * dpi / old));
    SetDirty(TRUE, TRUE);
}

CKTSize CKTImageGaugeImpl::GetDefaultSize()
{
    const CKTSize size = m_Image.GetSize(KTGetVisualQueries().GetHostGraphicsManager(GetOwnerHwnd()));
    // The same scaled size that OnDraw places, so a rectangle of this size shows the image
    // uncropped.
    return CKTSize(size.cx * m_sizeScaleRatio.cx, size.cy * m_sizeScaleRatio.cy);
}

HRESULT CKTImageGaugeImpl::get_accRole(VARIANT child, VARIANT* role)
{
    const HRESULT result = CKTStaticGaugeImpl::get_accRole(child, role);
    // The role is replaced only after the base has accepted the child, so its error results pass
    // through unchanged.
    if (SUCCEEDED(result) && role != nullptr) {
        role->vt = VT_I4;
        role->lVal = kRoleGraphic;
    }
    return result;
}
