#include "toolkit/graphics/KTControlRenderer.h"

#include <cstdint>

#include "toolkit/toolbars/KTToolBarImages.h"

void CKTControlRendererParams::SetResource(LPCSTR resource)
{
    if (IS_INTRESOURCE(resource)) {
        m_strResourceName.Empty();
        m_uiResourceId = static_cast<UINT>(reinterpret_cast<uintptr_t>(resource));
    } else {
        m_strResourceName = resource;
        m_uiResourceId = 0;
    }
}

LPCSTR CKTControlRendererParams::GetResourceName() const
{
    if (!m_strResourceName.IsEmpty())
        return m_strResourceName;
    return MAKEINTRESOURCE(m_uiResourceId);
}

void CKTControlRendererParams::InitFromResourceName(LPCSTR resource, const CRect& image, const CRect& corners,
                                                    const CRect& sides, const CRect& interior)
{
    *this = CKTControlRendererParams();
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

CKTControlRenderer::CKTControlRenderer() : m_Images(std::make_unique<CKTToolBarImages>()) {}

CKTControlRenderer::~CKTControlRenderer() = default;

BOOL CKTControlRenderer::IsValid() const
{
    return m_Images->IsValid();
}

void CKTControlRenderer::CleanUp()
{
    m_Images->Clear();
    m_Params = CKTControlRendererParams();
}

BOOL CKTControlRenderer::Create(const CKTControlRendererParams& params, BOOL mirror)
{
    CleanUp();
    m_Params.CopyFrom(params);
    const LPCSTR resource = m_Params.GetResourceName();
    if (m_Params.m_strResourceName.IsEmpty() && m_Params.m_uiResourceId == 0)
        return TRUE;
    m_Images->SetMapTo3DColors(m_Params.m_bMapTo3DColors);
    m_Images->SetPreMultiplyAutoCheck(m_Params.m_bPreMultiplyCheck);
    if (!m_Images->LoadResource(resource))
        return FALSE;
    m_Images->SetImageSize(CSize(m_Params.m_rectImage.Width(), m_Params.m_rectImage.Height()));
    if (m_Params.m_clrTransparent != CKTControlRendererParams::kNoTransparentColor)
        m_Images->SetTransparentColor(m_Params.m_clrTransparent);
    if (m_Params.m_clrBase != static_cast<COLORREF>(-1) && m_Params.m_clrTarget != static_cast<COLORREF>(-1))
        m_Images->RecolorImages(m_Params.m_clrBase, m_Params.m_clrTarget);
    if (mirror)
        m_Images->MirrorAll();
    return TRUE;
}
