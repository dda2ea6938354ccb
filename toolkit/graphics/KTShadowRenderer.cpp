/*
 * Generates a shadow picture once and draws it in pieces around a rectangle. BuildShadow makes the
 * bitmap, lays out corners, sides and interior to match its size, and keeps the request in m_built
 * so that an equal one returns at once. Draw fills the inner corner squares for the stronger
 * alphas and then calls DrawFrame, which exchanges the side flags in right-to-left layouts.
 * BuildShadow has to succeed before either has a picture to draw.
 */
#include "toolkit/graphics/KTShadowRenderer.h"

#include <algorithm>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTToolBarImages.h"

IMPLEMENT_DYNCREATE(CKTShadowRenderer, CKTControlRenderer)

CKTShadowRenderer::CKTShadowRenderer()
{
    SetSideFlags(kRight | kBottom);
}

BOOL CKTShadowRenderer::Create(const CKTControlRendererParams&, BOOL)
{
    return FALSE;
}

BOOL CKTShadowRenderer::BuildShadow(int depth, COLORREF color, int minimumPercent, int maximumPercent,
                                    BOOL mirrorForRightToLeft, double sharpness, double colorFactor)
{
    // The image is made at the capped depth: the frame is laid out, and the
    // request remembered, at that same depth.
    depth = std::min(depth, CKTDrawManager::kMaxShadowDepth);
    // Resolving -1 here lets a changed bar face colour change the key, while m_clrBase keeps the
    // colour as requested.
    const COLORREF resolved = color == static_cast<COLORREF>(-1) ? KTGetGlobalData().clrBarFace : color;
    const Key wanted{depth,          resolved,  minimumPercent, maximumPercent, mirrorForRightToLeft,
                     CKTToolBarImages::IsRightToLeft(), sharpness, colorFactor};
    // Every value that shapes the pixels is part of the key: a changed
    // sharpness, colour factor, mirror request or bar face colour builds anew.
    if (GetImages().IsValid() && wanted == m_built)
        return TRUE;
    CleanUp();
    // The key is emptied before any early return, so a failed build cannot pass for the cached one
    // later.
    m_built = Key{};
    if (depth <= 0 || maximumPercent == 0)
        return FALSE;
    m_nDepth = depth;
    m_clrBase = color;
    m_iMinBrightness = minimumPercent;
    m_iMaxBrightness = maximumPercent;

    HBITMAP shadow =
        CKTDrawManager::CreateShadowBitmap(depth, resolved, minimumPercent, maximumPercent, sharpness, colorFactor);
    if (shadow == nullptr)
        return FALSE;
    // Depths 1 and 2 are laid out as 3. Depth 5 gives an 11 by 11 image with corners of 5 and the
    // interior pixel at (5, 5).
    const int d = std::max(depth, 3);
    CKTControlRendererParams& params = Params();
    params.m_rectImage = CRect(0, 0, 2 * d + 1, 2 * d + 1);
    params.m_rectCorners = CRect(d, d, d, d);
    params.m_rectSides = params.m_rectCorners;
    params.m_rectInter = CRect(d, d, d + 1, d + 1);
    CKTToolBarImages& images = Images();
    // The size goes in before AddImage, which counts images by dividing the strip's width by the
    // image width.
    images.SetImageSize(CSize(2 * d + 1, 2 * d + 1));
    images.SetPreMultiplyAutoCheck(params.m_bPreMultiplyCheck);
    images.SetMapTo3DColors(params.m_bMapTo3DColors);
    images.AddImage(shadow);
    // AddImage stores a duplicate, so this bitmap still has to be deleted here.
    DeleteObject(shadow);
    if (mirrorForRightToLeft && CKTToolBarImages::IsRightToLeft() && images.IsValid())
        Mirror();
    if (images.GetCount() != 1)
        return FALSE;
    m_built = wanted;
    return TRUE;
}

void CKTShadowRenderer::Draw(CDC* dc, CRect rect, UINT index, BYTE alpha)
{
    if (alpha >= 128) {
        // The squares lie one corner size inside the rectangle. With d = 5 and a rectangle of 100
        // by 60, the right bottom square is (90, 50) to (95, 55).
        const int d = std::max(m_nDepth, 3);
        const UINT image = GetImages().GetCount() == 1 ? 0 : index;
        const BOOL rtl = CKTToolBarImages::IsRightToLeft();
        const DWORD flags = GetSideFlags();
        const CRect leftTop(rect.left + d, rect.top + d, rect.left + 2 * d, rect.top + 2 * d);
        const CRect leftBottom(rect.left + d, rect.bottom - 2 * d, rect.left + 2 * d, rect.bottom - d);
        if ((flags & (kLeft | kTop)) == (kLeft | kTop))
            FillInterior(dc, leftTop, image, alpha);
        if ((flags & (kRight | kTop)) == (kRight | kTop))
            FillInterior(dc, rtl ? leftTop : CRect(rect.right - 2 * d, rect.top + d, rect.right - d, rect.top + 2 * d),
                         image, alpha);
        if ((flags & (kLeft | kBottom)) == (kLeft | kBottom))
            FillInterior(dc, leftBottom, image, alpha);
        if ((flags & (kRight | kBottom)) == (kRight | kBottom))
            FillInterior(dc,
                         rtl ? leftBottom
                             : CRect(rect.right - 2 * d, rect.bottom - 2 * d, rect.right - d, rect.bottom - d),
                         image, alpha);
    }
    DrawFrame(dc, rect, index, alpha);
}

void CKTShadowRenderer::DrawFrame(CDC* dc, CRect rect, UINT index, BYTE alpha)
{
    if (!CKTToolBarImages::IsRightToLeft() || IsMirror()) {
        CKTControlRenderer::DrawFrame(dc, rect, index, alpha);
        return;
    }
    // The shadow falls to the left: left and right flags change places.
    DWORD flags = GetSideFlags() & ~DWORD(kLeft | kRight);
    // The default right and bottom flags become left and bottom; top and bottom pass through
    // unchanged.
    if (GetSideFlags() & kLeft) flags |= kRight;
    if (GetSideFlags() & kRight) flags |= kLeft;
    DrawFrameWith(dc, rect, index, alpha, flags, FALSE);
}

BOOL CKTShadowRenderer::CopyTo(CKTControlRenderer& target)
{
    // The type is tested before the base class copies anything, so a target of another type is
    // left untouched.
    auto* shadow = dynamic_cast<CKTShadowRenderer*>(&target);
    if (shadow == nullptr || !CKTControlRenderer::CopyTo(target))
        return FALSE;
    shadow->m_nDepth = m_nDepth;
    shadow->m_clrBase = m_clrBase;
    shadow->m_iMinBrightness = m_iMinBrightness;
    shadow->m_iMaxBrightness = m_iMaxBrightness;
    // With the key copied too, the same request to the copy finds its images already built.
    shadow->m_built = m_built;
    return TRUE;
}
