/*
 * Wraps a common controls image list in an object that owns at most one handle. Create or Attach
 * supplies the handle, the image calls pass it on to the ImageList functions, and DeleteImageList
 * or the destructor destroys it. Detach is the one way to take the handle out without destroying
 * it, and DeleteImageList itself relies on it to clear the member first.
 */
#include "platform/afxgdi/CImageList.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // The old list goes before the new one is made, so a failed Create leaves the object empty and
    // does not bring back the previous images.
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

// Takes ownership only on TRUE. When the object already has a list, or the handle is null, the
// caller still owns what it passed.
BOOL CImageList::Attach(HIMAGELIST imageList)
{
    if (m_hImageList || !imageList)
        return FALSE;
    m_hImageList = imageList;
    return TRUE;
}

// After this the caller must destroy the list; the object is empty and can be filled again.
HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach clears the member before the destruction, so the destructor or a second call finds no
    // handle to destroy twice.
    ImageList_Destroy(Detach());
    return TRUE;
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }

// Returns the index of the first new image, or -1 on failure. A wide bitmap can add several
// images, one for each image width it holds.
int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    return ImageList_Add(m_hImageList, bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr,
                         mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

// Pixels of maskColor become the transparent part, so no separate mask bitmap is needed.
int CImageList::Add(CBitmap* bitmap, COLORREF maskColor)
{
    return ImageList_AddMasked(m_hImageList, bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr, maskColor);
}

int CImageList::Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }

BOOL CImageList::Replace(int image, CBitmap* bitmap, CBitmap* mask)
{
    return ImageList_Replace(m_hImageList, image, bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr,
                             mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

// An index of -1 appends the icon instead of replacing one, and the result is the index used.
int CImageList::Replace(int image, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, image, icon); }
BOOL CImageList::Remove(int image) { return ImageList_Remove(m_hImageList, image); }
COLORREF CImageList::SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
BOOL CImageList::SetOverlayImage(int image, int overlay) { return ImageList_SetOverlayImage(m_hImageList, image, overlay); }

BOOL CImageList::Draw(CDC* dc, int image, POINT point, UINT style)
{
    return dc ? ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), point.x, point.y, style) : FALSE;
}

BOOL CImageList::DrawEx(CDC* dc, int image, POINT point, SIZE size, COLORREF background, COLORREF foreground,
                        UINT style)
{
    return dc ? ImageList_DrawEx(m_hImageList, image, dc->GetSafeHdc(), point.x, point.y, size.cx, size.cy, background,
                                 foreground, style)
              : FALSE;
}

BOOL CImageList::DrawIndirect(IMAGELISTDRAWPARAMS* params)
{
    if (!params)
        return FALSE;
    // Writes this list into the caller's structure and overrides whatever himl held. The caller
    // fills in the rest, including cbSize.
    params->himl = m_hImageList;
    return ImageList_DrawIndirect(params);
}

// Makes a new icon, which the caller must release with DestroyIcon.
HICON CImageList::ExtractIcon(int image) { return ImageList_GetIcon(m_hImageList, image, ILD_NORMAL); }
BOOL CImageList::GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
