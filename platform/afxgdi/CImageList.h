// The class library's image list: owns its HIMAGELIST and destroys it on
// destruction unless detached.
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Object.h"

class CBitmap;
class CDC;

// Starts empty and may be filled, emptied and filled again. The handle must not be destroyed
// elsewhere while the object still holds it.
class CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override;
    // A copy would hold the same handle, and both destructors would destroy it.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Null means that there is no list. Assigning it directly bypasses the check in Attach and
    // loses a list already held.
    HIMAGELIST m_hImageList = nullptr;

    // Lends the handle to API calls; ownership stays with the object.
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL Attach(HIMAGELIST imageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const;
    int Add(CBitmap* bitmap, CBitmap* mask);
    int Add(CBitmap* bitmap, COLORREF maskColor);
    int Add(HICON icon);
    BOOL Replace(int image, CBitmap* bitmap, CBitmap* mask);
    int Replace(int image, HICON icon);
    BOOL Remove(int image);
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    BOOL SetOverlayImage(int image, int overlay);
    BOOL Draw(CDC* dc, int image, POINT point, UINT style);
    BOOL DrawEx(CDC* dc, int image, POINT point, SIZE size, COLORREF background, COLORREF foreground, UINT style);
    BOOL DrawIndirect(IMAGELISTDRAWPARAMS* params);
    HICON ExtractIcon(int image);
    BOOL GetIconSize(int* cx, int* cy) const;
};
