// A skin renderer: an image from the resources cut into corners, sides and
// an interior, recoloured from a theme base colour to a target colour when
// it is created. So far the parameters and the image; drawing comes with
// the looks.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>

#include "platform/afxgdi/Geometry.h"

class CKTToolBarImages;

class CKTControlRendererParams {
public:
    static constexpr COLORREF kNoTransparentColor = 0xFF000000u;

    CKTControlRendererParams() = default;

    // A name, or a numeric id in resource-pointer form.
    void SetResource(LPCSTR resource);
    // The name, or the id in resource-pointer form when there is no name.
    LPCSTR GetResourceName() const;
    void InitFromResourceName(LPCSTR resource, const CRect& image, const CRect& corners,
                              const CRect& sides = CRect(), const CRect& interior = CRect());
    void SetExtraValues(COLORREF base, COLORREF target);
    void CopyFrom(const CKTControlRendererParams& other) { *this = other; }

    CString m_strResourceName;
    UINT m_uiResourceId = 0;
    CRect m_rectImage;
    CRect m_rectCorners;
    CRect m_rectSides;
    CRect m_rectInter;
    COLORREF m_clrTransparent = kNoTransparentColor;
    BOOL m_bPreMultiplyCheck = FALSE;
    BOOL m_bMapTo3DColors = FALSE;
    COLORREF m_clrBase = static_cast<COLORREF>(-1);
    COLORREF m_clrTarget = static_cast<COLORREF>(-1);
};

class CKTControlRenderer {
public:
    CKTControlRenderer();
    virtual ~CKTControlRenderer();
    CKTControlRenderer(const CKTControlRenderer&) = delete;
    CKTControlRenderer& operator=(const CKTControlRenderer&) = delete;

    // Copies the parameters and loads the image (mirrored when asked,
    // recoloured by the theme colours); true also when no resource is named.
    virtual BOOL Create(const CKTControlRendererParams& params, BOOL mirror = FALSE);
    virtual void CleanUp();

    const CKTControlRendererParams& GetParams() const { return m_Params; }
    const CKTToolBarImages& GetImages() const { return *m_Images; }
    BOOL IsValid() const;

private:
    CKTControlRendererParams m_Params;
    std::unique_ptr<CKTToolBarImages> m_Images;
};
