// The class library's header control: a CWnd over "SysHeader32".
#pragma once

#include <commctrl.h>

#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/ImageListView.h"

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)

public:
    CHeaderCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetItemCount() const;
    BOOL GetItem(int index, HDITEMA* item) const;
    BOOL SetItem(int index, HDITEMA* item);
    int InsertItem(int index, HDITEMA* item);
    using CWnd::DeleteItem;
    // Declared alone, this overload would hide CWnd's owner-draw DeleteItem; the using line above
    // keeps both callable.
    BOOL DeleteItem(int index);
    BOOL GetItemRect(int index, LPRECT rect) const;
    // Only computes the header's size and position inside the caller's rectangle; moving the
    // window is left to the caller.
    BOOL Layout(HDLAYOUT* layout);
    int HitTest(LPHDHITTESTINFO info);
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* imageList);
    // count -1: as many as there are items.
    BOOL GetOrderArray(LPINT order, int count = -1);
    // `order` lists item indexes from left to right, and count should equal the number of items.
    BOOL SetOrderArray(int count, LPINT order);
    int OrderToIndex(int order) const;

private:
    // Mutable because the const GetImageList calls Wrap on it.
    mutable CImageListView m_imageList;
};
