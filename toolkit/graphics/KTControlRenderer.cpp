/*
 * Draws a control's skin from a bitmap cut into corners, sides and an interior; Draw stretches the
 * sides and the interior while the corners keep their size. Create loads the images and derives
 * missing rectangles in m_Params, which the drawing methods then read. Mirror, Rotate and
 * ScaleImages change the images and the matching flag or rectangles together, while m_Requested
 * holds the caller's own parameters, from which ReloadImages builds the skin again.
 */
#include "toolkit/graphics/KTControlRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/afxgdi/Dc.h"
#include "toolkit/graphics/BitmapEffects.h"
#include "toolkit/graphics/KTToolBarImages.h"

// ---- parameters -------------------------------------------------------------

CKTControlRendererParams::CKTControlRendererParams(UINT resourceId, const CRect& image, const CRect& corners,
                                                   const CRect& sides, const CRect& interior)
{
    InitFromResourceName(MAKEINTRESOURCE(resourceId & 0xFFFFu), image, corners, sides, interior);
}

CKTControlRendererParams::CKTControlRendererParams(LPCSTR resourceName, const CRect& image, const CRect& corners,
                                                   const CRect& sides, const CRect& interior)
{
    InitFromResourceName(resourceName, image, corners, sides, interior);
}

CKTControlRendererParams::CKTControlRendererParams(HBITMAP bitmap, COLORREF transparent, const CRect& image,
                                                   const CRect& corners, const CRect& sides, const CRect& interior,
                                                   BOOL preMultiplyCheck)
    : m_hBitmap(bitmap),
      m_rectImage(image),
      m_rectCorners(corners),
      m_rectSides(sides),
      m_rectInter(interior),
      m_clrTransparent(transparent),
      m_bPreMultiplyCheck(preMultiplyCheck)
{
}

// Name and id exclude each other: setting one clears the other, so GetResourceName does not return
// a stale name.
void CKTControlRendererParams::SetResource(LPCSTR resource)
{
    if (IS_INTRESOURCE(resource)) {
        m_strResourceName.Empty();
        m_uiResourceId = static_cast<UINT>(reinterpret_cast<uintptr_t>(resource)) & 0xFFFFu;
    } else {
        m_strResourceName = resource;
        m_uiResourceId = 0;
    }
}

// A name wins over the id. The pointer lies inside m_strResourceName and lasts only until that
// string changes; with no name and an id of 0 the result is null.
LPCSTR CKTControlRendererParams::GetResourceName() const
{
    if (!m_strResourceName.IsEmpty())
        return m_strResourceName;
    return MAKEINTRESOURCE(m_uiResourceId);
}

void CKTControlRendererParams::InitFromResourceName(LPCSTR resource, const CRect& image, const CRect& corners,
                                                    const CRect& sides, const CRect& interior)
{
    Reset();
    SetResource(resource);
    m_rectImage = image;
    m_rectCorners = corners;
    m_rectSides = sides;
    m_rectInter = interior;
}

void CKTControlRendererParams::SetExtraValues(COLORREF base, COLORREF target)
{
    m_clrBase = base;
    m_clrTarget = target;
}

// ---- renderer ---------------------------------------------------------------

namespace {

constexpr COLORREF kNone = static_cast<COLORREF>(-1);

// All four edges must be 0, which Create takes as not given; an empty rectangle elsewhere, such as
// 5, 5, 5, 5, counts as given.
bool IsZero(const CRect& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

int BitmapHeight(HBITMAP bitmap)
{
    BITMAP description{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof description, &description) != int(sizeof description)) return 0;
    return std::abs(description.bmHeight);
}

LONG Scaled(LONG value, double factor)
{
    return static_cast<LONG>(value * factor + 0.5);
}

// A margin rectangle holds four thicknesses: each scales on its own.
CRect ScaledMargins(const CRect& margins, double factor)
{
    return CRect(Scaled(margins.left, factor), Scaled(margins.top, factor), Scaled(margins.right, factor),
                 Scaled(margins.bottom, factor));
}

// A position rectangle: its corner and its size scale.
CRect ScaledPlace(const CRect& rect, double factor)
{
    // Scaling corner and size keeps the rounded size independent of the position: left 3 and width
    // 5 at 1.5 give 5 and 8, so right is 13. Scaling the right edge 8 directly would give 12 and a
    // width of 7.
    const LONG left = Scaled(rect.left, factor), top = Scaled(rect.top, factor);
    return CRect(left, top, left + Scaled(rect.Width(), factor), top + Scaled(rect.Height(), factor));
}

// Turns four margins: left 1, top 2, right 3, bottom 4 become 4, 1, 2, 3 clockwise, since the old
// bottom side ends up on the left. A position rectangle can come out with swapped edges, which
// Rotate normalizes.
CRect TurnedQuarter(const CRect& rect, BOOL clockwise)
{
    return clockwise ? CRect(rect.bottom, rect.left, rect.top, rect.right)
                     : CRect(rect.top, rect.right, rect.bottom, rect.left);
}

}  // namespace

IMPLEMENT_DYNCREATE(CKTControlRenderer, CObject)

CKTControlRenderer::CKTControlRenderer() : m_Images(std::make_unique<CKTToolBarImages>()) {}

CKTControlRenderer::~CKTControlRenderer()
{
    // The base version: a derived renderer is already gone.
    CKTControlRenderer::CleanUp();
}

BOOL CKTControlRenderer::IsValid() const
{
    return m_Images->IsValid();
}

void CKTControlRenderer::CleanUp()
{
    m_Images->Clear();
    if (m_Images->GetTransparentColor() != kNone) {
        m_Images->SetTransparentColor(kNone);
        m_Images->BuildDerivedBitmap(CKTToolBarImages::kLightStrip);
        m_Images->BuildDerivedBitmap(CKTToolBarImages::kShadowStrip);
    }
    m_Params.Reset();
    m_bMirror = FALSE;
}

// Works in a fixed order: images, flip, transparent colour, recolouring, mirroring for
// right-to-left, then the rectangles. The vertical flip is applied to images and margins alike.
// When loading fails the renderer ends up cleaned out.
BOOL CKTControlRenderer::Create(const CKTControlRendererParams& params, BOOL flipVertically)
{
    CleanUp();
    m_Params.CopyFrom(params);
    // Kept exactly as given, since m_Params is adjusted below; a reload from adjusted values would
    // flip the margins twice.
    m_Requested.CopyFrom(params);
    m_bFlipped = flipVertically;
    const LPCSTR resource = m_Params.GetResourceName();
    // No name, an id of 0 and no bitmap mean there is nothing to load: the renderer stays empty
    // and the call still succeeds.
    const bool named = !IS_INTRESOURCE(resource) || LOWORD(reinterpret_cast<uintptr_t>(resource)) != 0;
    if (!named && m_Params.GetBitmap() == nullptr)
        return TRUE;

    m_Images->SetImageSize(CSize(m_Params.m_rectImage.Width(), m_Params.m_rectImage.Height()));
    m_Images->SetPreMultiplyAutoCheck(m_Params.m_bPreMultiplyCheck);
    m_Images->SetMapTo3DColors(m_Params.m_bMapTo3DColors);
    const BOOL loaded = m_Params.GetBitmap() == nullptr ? m_Images->LoadResource(resource)
                                                         : m_Images->AddImage(m_Params.GetBitmap()) >= 0;
    if (!loaded || !m_Images->IsValid()) {
        // Named but not loaded: the looks test IsValid and fall back.
        CleanUp();
        return FALSE;
    }
    if (flipVertically)
        m_Images->MirrorBitmaps();
    if (m_Params.m_clrTransparent != CKTControlRendererParams::kNoTransparentColor &&
        m_Params.m_clrTransparent != m_Images->GetTransparentColor()) {
        m_Images->SetTransparentColor(m_Params.m_clrTransparent);
        m_Images->BuildDerivedBitmap(CKTToolBarImages::kLightStrip);
        m_Images->BuildDerivedBitmap(CKTToolBarImages::kShadowStrip);
    }
    if (m_Params.m_clrBase != kNone && m_Params.m_clrTarget != kNone)
        m_Images->RecolorImages(m_Params.m_clrBase, m_Params.m_clrTarget, TRUE);
    // Only 32-bit images without a transparent colour are mirrored here; others keep their
    // orientation until Mirror is called.
    if (CKTToolBarImages::IsRightToLeft() && m_Images->GetTransparentColor() == kNone &&
        m_Images->GetBitsPerPixel() == 32)
        Mirror();

    CRect& corners = m_Params.m_rectCorners;
    CRect& sides = m_Params.m_rectSides;
    CRect& interior = m_Params.m_rectInter;
    const int width = m_Params.m_rectImage.Width(), height = m_Params.m_rectImage.Height();
    // Sides and interior that were not given follow from the corners. A 20 x 20 image with corners
    // 4, 5, 6, 7 gets the interior 4, 5, 14, 13.
    if (IsZero(sides))
        sides = corners;
    if (IsZero(interior))
        interior = CRect(corners.left, corners.top, width - corners.right, height - corners.bottom);
    // The images are already upside down, so the rectangles follow: the interior 4, 5, 14, 13
    // above becomes 4, 7, 14, 15. This comes after the defaults, which are derived from unflipped
    // corners.
    if (flipVertically) {
        std::swap(corners.top, corners.bottom);
        std::swap(sides.top, sides.bottom);
        interior = CRect(interior.left, height - interior.bottom, interior.right, height - interior.top);
    }
    return TRUE;
}

bool CKTControlRenderer::SelectFrame(UINT index, int& image, CRect& frame) const
{
    frame = m_Params.m_rectImage;
    if (m_Images->GetCount() == 1) {
        // One frame wide: the frames are stacked downwards in the bitmap.
        const int64_t offset = int64_t(index) * frame.Height();
        // Frames 20 high in a bitmap of 60: index 2 ends at 60 and fits, index 3 is refused. The
        // 64-bit offset keeps a huge index from overflowing into a valid position.
        if (frame.bottom + offset > BitmapHeight(m_Images->GetImageWell()))
            return false;
        frame.OffsetRect(0, static_cast<int>(offset));
        image = 0;
        return true;
    }
    if (index >= UINT(m_Images->GetCount()))
        return false;
    image = static_cast<int>(index);
    return true;
}

void CKTControlRenderer::DrawPiece(CDC* dc, const CRect& destination, int image, int horizontal, int vertical,
                                   const CRect& source, BYTE alpha) const
{
    // Pieces squeezed to nothing by a small target or a zero margin are dropped here, so callers
    // may pass them.
    if (destination.IsRectEmpty() || source.IsRectEmpty())
        return;
    m_Images->DrawInRect(dc->GetSafeHdc(), destination, image, horizontal, vertical, source, alpha);
}

void CKTControlRenderer::Draw(CDC* dc, CRect rect, UINT index, BYTE alpha)
{
    // The interior goes first and the frame is drawn over it. It is inset by the sides, not the
    // corners, so it runs under corners that are larger than the sides.
    const CRect& sides = m_Params.m_rectSides;
    FillInterior(dc, CRect(rect.left + sides.left, rect.top + sides.top, rect.right - sides.right,
                           rect.bottom - sides.bottom),
                 index, alpha);
    DrawFrame(dc, rect, index, alpha);
}

void CKTControlRenderer::DrawFrame(CDC* dc, CRect rect, UINT index, BYTE alpha)
{
    DrawFrameWith(dc, rect, index, alpha, m_dwSideFlags, m_bMirror);
}

void CKTControlRenderer::DrawFrameWith(CDC* dc, const CRect& r, UINT index, BYTE alpha, DWORD flags, BOOL mirror)
{
    int image = 0;
    CRect s;
    if (dc == nullptr || !m_Images->IsValid() || !SelectFrame(index, image, s))
        return;
    using L = CKTToolBarImages;
    const CRect& c = m_Params.m_rectCorners;
    const CRect& e = m_Params.m_rectSides;
    // Sides run between the corners, so inner is inset by the corner sizes while their thickness
    // comes from m_rectSides. A target too small in both directions draws nothing; one too small
    // in a single direction loses the two sides that run in it.
    const CRect inner(r.left + c.left, r.top + c.top, r.right - c.right, r.bottom - c.bottom);
    if (inner.Width() <= 0 && inner.Height() <= 0)
        return;
    // Source columns of the left and right pieces of width w, reflected when mirrored.
    auto leftColumns = [&](LONG w) { return mirror ? std::pair(s.right - w, s.right) : std::pair(s.left, s.left + w); };
    auto rightColumns = [&](LONG w) { return mirror ? std::pair(s.left, s.left + w) : std::pair(s.right - w, s.right); };
    auto source = [](std::pair<LONG, LONG> columns, LONG top, LONG bottom) {
        return CRect(columns.first, top, columns.second, bottom);
    };

    if (inner.Height() > 0) {
        if ((flags & kLeft) && e.left > 0)
            DrawPiece(dc, CRect(r.left, inner.top, r.left + e.left, inner.bottom), image, L::kNear, L::kStretch,
                      source(leftColumns(e.left), s.top + c.top, s.bottom - c.bottom), alpha);
        if ((flags & kRight) && e.right > 0)
            DrawPiece(dc, CRect(r.right - e.right, inner.top, r.right, inner.bottom), image, L::kFar, L::kStretch,
                      source(rightColumns(e.right), s.top + c.top, s.bottom - c.bottom), alpha);
    }
    if (inner.Width() > 0) {
        // Mirrored, the corner widths trade places: with 4 left and 6 right in a frame 20 wide,
        // the middle is 6 to 16 instead of 4 to 14.
        const std::pair<LONG, LONG> middle =
            mirror ? std::pair(s.left + c.right, s.right - c.left) : std::pair(s.left + c.left, s.right - c.right);
        if ((flags & kTop) && e.top > 0)
            DrawPiece(dc, CRect(inner.left, r.top, inner.right, r.top + e.top), image, L::kStretch, L::kNear,
                      source(middle, s.top, s.top + e.top), alpha);
        if ((flags & kBottom) && e.bottom > 0)
            DrawPiece(dc, CRect(inner.left, r.bottom - e.bottom, inner.right, r.bottom), image, L::kStretch, L::kFar,
                      source(middle, s.bottom - e.bottom, s.bottom), alpha);
    }
    // Corners at their own size, each in its corner of the whole rectangle.
    if ((flags & (kLeft | kTop)) && c.left > 0 && c.top > 0)
        DrawPiece(dc, r, image, L::kNear, L::kNear, source(leftColumns(c.left), s.top, s.top + c.top), alpha);
    // One adjoining side is enough for a corner: with kTop alone both upper corners are drawn.
    if ((flags & (kRight | kTop)) && c.right > 0 && c.top > 0)
        DrawPiece(dc, r, image, L::kFar, L::kNear, source(rightColumns(c.right), s.top, s.top + c.top), alpha);
    if ((flags & (kLeft | kBottom)) && c.left > 0 && c.bottom > 0)
        DrawPiece(dc, r, image, L::kNear, L::kFar, source(leftColumns(c.left), s.bottom - c.bottom, s.bottom), alpha);
    if ((flags & (kRight | kBottom)) && c.right > 0 && c.bottom > 0)
        DrawPiece(dc, r, image, L::kFar, L::kFar, source(rightColumns(c.right), s.bottom - c.bottom, s.bottom),
                  alpha);
}

void CKTControlRenderer::FillInterior(CDC* dc, CRect rect, int horizontal, int vertical, UINT index, BYTE alpha)
{
    const CRect& interior = m_Params.m_rectInter;
    int image = 0;
    CRect s;
    if (dc == nullptr || interior.Width() <= 0 || interior.Height() <= 0 || !m_Images->IsValid() ||
        !SelectFrame(index, image, s))
        return;
    // m_rectInter is relative to the frame, so it is reflected within the frame's width first and
    // then moved to the frame: 4 to 14 of 20 becomes 6 to 16.
    CRect source = interior;
    if (m_bMirror) {
        const LONG width = s.Width();
        source.left = width - interior.right;
        source.right = width - interior.left;
    }
    source.OffsetRect(s.left, s.top);
    DrawPiece(dc, rect, image, horizontal, vertical, source, alpha);
}

void CKTControlRenderer::FillInterior(CDC* dc, CRect rect, UINT index, BYTE alpha)
{
    FillInterior(dc, rect, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch, index, alpha);
}

void CKTControlRenderer::ReloadImages()
{
    if (!m_Images->IsValid())
        return;
    // Create resets the mirror flag and the rectangles, so mirror state and scale are noted first
    // and applied again at the end. The parameters are copied because Create writes m_Requested.
    const BOOL mirrored = m_bMirror;
    const double scale = m_Images->GetScale();
    const CKTControlRendererParams requested = m_Requested;
    // A source that is gone (a caller's bitmap deleted since, a resource
    // module unloaded) leaves the skin as it was rather than empty.
    CKTControlRenderer kept;
    if (!CKTControlRenderer::CopyTo(kept))
        return;
    // Create has emptied the renderer when it fails, so the copy is put back.
    if (!Create(requested, m_bFlipped)) {
        kept.CKTControlRenderer::CopyTo(*this);
        return;
    }
    // Create may have mirrored on its own for right-to-left; another Mirror is needed only if the
    // state differs.
    if (m_bMirror != mirrored)
        Mirror();
    if (scale > 1.0)
        ScaleImages(scale);
}

// The result is the new mirror state, not success: turning a mirrored skin back also returns
// FALSE.
BOOL CKTControlRenderer::Mirror()
{
    if (!m_Images->MirrorAll())
        return FALSE;
    m_bMirror = !m_bMirror;
    return m_bMirror;
}

void CKTControlRenderer::Rotate(BOOL clockwise)
{
    if (!m_Images->IsValid())
        return;
    HBITMAP rotated = RotateBitmap90(m_Images->GetImageWell(), clockwise);
    if (rotated == nullptr)
        return;
    for (CRect* rect : {&m_Params.m_rectImage, &m_Params.m_rectCorners, &m_Params.m_rectSides, &m_Params.m_rectInter})
        *rect = TurnedQuarter(*rect, clockwise);
    // Corners and sides are thicknesses and keep the turned order; image and interior are places
    // and get normalized, so an image of 20 x 10 becomes 10 x 20.
    m_Params.m_rectImage.NormalizeRect();
    m_Params.m_rectInter.NormalizeRect();

    m_Images->Clear();
    m_Images->SetImageSize(CSize(m_Params.m_rectImage.Width(), m_Params.m_rectImage.Height()));
    m_Images->SetPreMultiplyAutoCheck(m_Params.m_bPreMultiplyCheck);
    m_Images->SetMapTo3DColors(m_Params.m_bMapTo3DColors);
    if (m_Params.m_clrTransparent != CKTControlRendererParams::kNoTransparentColor &&
        m_Params.m_clrTransparent != m_Images->GetTransparentColor()) {
        m_Images->SetTransparentColor(m_Params.m_clrTransparent);
        m_Images->BuildDerivedBitmap(CKTToolBarImages::kLightStrip);
        m_Images->BuildDerivedBitmap(CKTToolBarImages::kShadowStrip);
    }
    m_Images->AddImage(rotated);
    DeleteObject(rotated);
}

BOOL CKTControlRenderer::CopyTo(CKTControlRenderer& target)
{
    // Copying onto itself must stop here, because CleanUp on the target would empty the source.
    if (&target == this)
        return FALSE;
    target.CleanUp();
    if (!m_Images->CopyTo(*target.m_Images))
        return FALSE;
    target.m_Params.CopyFrom(m_Params);
    target.m_Requested.CopyFrom(m_Requested);
    target.m_bFlipped = m_bFlipped;
    target.m_bMirror = m_bMirror;
    target.m_dwSideFlags = m_dwSideFlags;
    return TRUE;
}

BOOL CKTControlRenderer::ScaleImages(double factor)
{
    // Refuses shrinking, a factor of 1 and NaN; the rectangles change only once the images have
    // been scaled.
    if (!(factor > 1.0) || !m_Images->ScaleBy(factor))
        return FALSE;
    // The strip is resampled as a whole, so every piece of the skin grows
    // with it: unscaled margins would cut corners through the middle.
    m_Params.m_rectImage = ScaledPlace(m_Params.m_rectImage, factor);
    m_Params.m_rectInter = ScaledPlace(m_Params.m_rectInter, factor);
    m_Params.m_rectCorners = ScaledMargins(m_Params.m_rectCorners, factor);
    m_Params.m_rectSides = ScaledMargins(m_Params.m_rectSides, factor);
    m_bIsScaled = TRUE;
    return TRUE;
}
