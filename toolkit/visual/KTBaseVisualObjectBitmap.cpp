// A visual object alone as a 32-bit picture (the visual control prints it).
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTBaseVisualObject.h"

// Draws the object alone into a new bitmap by moving it to the origin for one full OnDraw with
// image caching off, then restores its rectangle and cache setting and leaves it dirty. The caller
// owns the returned bitmap and must delete it.
HBITMAP CKTBaseVisualObject::CopyToBitmap(CKTGraphicsManager* gm, const CKTBrush& fill)
{
    if (gm == nullptr) return nullptr;
    const CSize size(static_cast<int>(m_rect.Width()), static_cast<int>(m_rect.Height()));
    if (size.cx <= 0 || size.cy <= 0) return nullptr;
    void* bits = nullptr;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(size, &bits);
    // The early returns all come before the object's state is touched, so nothing needs restoring
    // on them.
    if (bitmap == nullptr) return nullptr;

    const CKTRect saved = m_rect;
    const BOOL savedCache = m_bIsImageCache;
    const CKTRect area(0.0, size.cx, 0.0, size.cy);
    SetRect(area, FALSE);
    SetDirty(TRUE, FALSE);
    m_bIsImageCache = FALSE;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(bitmap);
    gm->BindDC(&dc, CRect(0, 0, size.cx, size.cy));
    if (gm->BeginDraw()) {
        if (!fill.IsEmpty()) gm->FillRectangle(area, fill);
        OnDraw(gm, area, kDrawAll);
        gm->EndDraw();
    }
    gm->BindDC(nullptr, FALSE);
    // The bitmap must leave the DC before the caller can select it into another.
    dc.SelectObject(old);
    CKTDrawManager::SetBitmapAlphaInRect(CRect(0, 0, size.cx, size.cy), bitmap, 255);
    SetRect(saved, FALSE);
    m_bIsImageCache = savedCache;
    SetDirty(TRUE, FALSE);
    return bitmap;
}
