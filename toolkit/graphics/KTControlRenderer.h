// A skin renderer: one image of a strip cut into four corners, four sides
// and an interior, placed on a destination rectangle of any size (corners
// at their own size, sides stretched along their edge, the interior over
// the middle). The parameter set describes the skin; the renderer loads it
// into an image list, recoloured from a theme base colour to a target
// colour when asked, and draws it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>

#include "platform/afxgdi/Geometry.h"

class CDC;
class CKTToolBarImages;

class CKTControlRendererParams {
public:
    static constexpr COLORREF kNoTransparentColor = 0xFF000000u;

    CKTControlRendererParams() = default;
    CKTControlRendererParams(UINT resourceId, const CRect& image, const CRect& corners, const CRect& sides = CRect(),
                             const CRect& interior = CRect());
    CKTControlRendererParams(LPCSTR resourceName, const CRect& image, const CRect& corners,
                             const CRect& sides = CRect(), const CRect& interior = CRect());
    // The caller keeps the bitmap.
    CKTControlRendererParams(HBITMAP bitmap, COLORREF transparent, const CRect& image, const CRect& corners,
                             const CRect& sides = CRect(), const CRect& interior = CRect(),
                             BOOL preMultiplyCheck = TRUE);

    void Reset() { *this = CKTControlRendererParams(); }
    // A name, or a numeric id in resource-pointer form.
    void SetResource(LPCSTR resource);
    // The name, or the id in resource-pointer form when there is no name.
    LPCSTR GetResourceName() const;
    HBITMAP GetBitmap() const { return m_hBitmap; }
    void InitFromResourceName(LPCSTR resource, const CRect& image, const CRect& corners,
                              const CRect& sides = CRect(), const CRect& interior = CRect());
    void SetExtraValues(COLORREF base, COLORREF target);
    void CopyFrom(const CKTControlRendererParams& other) { *this = other; }

    CString m_strResourceName;
    UINT m_uiResourceId = 0;
    HBITMAP m_hBitmap = nullptr;
    CRect m_rectImage;
    CRect m_rectCorners;
    CRect m_rectSides;
    CRect m_rectInter;
    COLORREF m_clrTransparent = kNoTransparentColor;
    BOOL m_bPreMultiplyCheck = TRUE;
    BOOL m_bMapTo3DColors = FALSE;
    COLORREF m_clrBase = static_cast<COLORREF>(-1);
    COLORREF m_clrTarget = static_cast<COLORREF>(-1);
};

class CKTControlRenderer : public CObject {
    DECLARE_DYNCREATE(CKTControlRenderer)

public:
    // Side flags: which parts of the frame are drawn.
    enum SideFlags { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kAllSides = 15 };

    CKTControlRenderer();
    ~CKTControlRenderer() override;

    // Copies the parameters and loads the image (flipped upside down when
    // asked, recoloured by the theme colours). TRUE when no image is named;
    // FALSE, with the renderer empty, when one was named and none loaded.
    virtual BOOL Create(const CKTControlRendererParams& params, BOOL flipVertically = FALSE);
    // The interior stretched into the rectangle less the sides, then the frame.
    virtual void Draw(CDC* dc, CRect rect, UINT index = 0, BYTE alpha = 255);
    // The sides and corners the side flags select.
    virtual void DrawFrame(CDC* dc, CRect rect, UINT index = 0, BYTE alpha = 255);
    // The interior piece placed by the image list's alignments.
    virtual void FillInterior(CDC* dc, CRect rect, int horizontal, int vertical, UINT index = 0, BYTE alpha = 255);
    virtual void FillInterior(CDC* dc, CRect rect, UINT index = 0, BYTE alpha = 255);
    // Loads the images again from the source the last Create named; when
    // that source no longer loads, the images stay as they were.
    virtual void ReloadImages();
    // Mirrors the images: TRUE when the renderer is now mirrored, FALSE
    // when mirrored back or when the images could not be mirrored.
    virtual BOOL Mirror();
    // A quarter turn of the image and its margins, clockwise with the flag.
    virtual void Rotate(BOOL clockwise);
    virtual void CleanUp();
    virtual BOOL CopyTo(CKTControlRenderer& target);

    // Resamples the images by the factor (above 1) and scales every
    // rectangle of the skin with them, margins included.
    BOOL ScaleImages(double factor);

    const CKTControlRendererParams& GetParams() const { return m_Params; }
    const CKTToolBarImages& GetImages() const { return *m_Images; }
    BOOL IsValid() const;
    BOOL IsMirror() const { return m_bMirror; }
    BOOL IsScaled() const { return m_bIsScaled; }
    DWORD GetSideFlags() const { return m_dwSideFlags; }
    void SetSideFlags(DWORD flags) { m_dwSideFlags = flags; }

protected:
    CKTToolBarImages& Images() { return *m_Images; }
    CKTControlRendererParams& Params() { return m_Params; }
    void SetMirror(BOOL mirror) { m_bMirror = mirror; }
    // The frame drawing with explicit side flags and mirror flag; the
    // shadow renderer's right-to-left variant passes its own.
    void DrawFrameWith(CDC* dc, const CRect& rect, UINT index, BYTE alpha, DWORD sides, BOOL mirror);

private:
    // The list image and the image rectangle S one drawing index selects;
    // false when the index names no frame the bitmap holds.
    bool SelectFrame(UINT index, int& image, CRect& frame) const;
    void DrawPiece(CDC* dc, const CRect& destination, int image, int horizontal, int vertical, const CRect& source,
                   BYTE alpha) const;

    CKTControlRendererParams m_Params;
    CKTControlRendererParams m_Requested;  // as given to Create, for ReloadImages
    BOOL m_bFlipped = FALSE;
    std::unique_ptr<CKTToolBarImages> m_Images;
    BOOL m_bMirror = FALSE;
    BOOL m_bIsScaled = FALSE;
    DWORD m_dwSideFlags = kAllSides;
};
