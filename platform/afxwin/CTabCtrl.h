// The class library's tab control: a CWnd over "SysTabControl32".
#pragma once

#include <commctrl.h>

#include "platform/afxgdi/CImageList.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/ImageListView.h"

// Gives typed calls for a Windows tab control, with tabs addressed by zero-based index and tab
// data carried in TCITEMA records. The InsertItem overloads range from a ready record to plain
// text, so a caller fills in no more than it needs. Image lists pass through one wrapper object
// held by the control, which GetImageList and SetImageList both hand out.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)

public:
    CTabCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The list's handle wrapped in an object this control keeps (it does not own the list).
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* imageList);
    int GetItemCount() const;
    BOOL GetItem(int item, TCITEMA* tabItem) const;
    BOOL SetItem(int item, TCITEMA* tabItem);
    BOOL SetItemExtra(int bytes);
    BOOL GetItemRect(int item, LPRECT rect) const;
    int GetCurSel() const;
    int SetCurSel(int item);
    void SetCurFocus(int item);
    int GetCurFocus() const;
    CSize SetItemSize(CSize size);
    void SetPadding(CSize size);
    int GetRowCount() const;
    int SetMinTabWidth(int width);
    DWORD GetExtendedStyle() const;
    // In the Windows message a mask of 0 means that newStyle replaces all extended styles; a
    // nonzero mask limits the change to its bits.
    DWORD SetExtendedStyle(DWORD newStyle, DWORD mask = 0);
    DWORD GetItemState(int item, DWORD mask) const;
    BOOL SetItemState(int item, DWORD mask, DWORD state);
    LONG InsertItem(int item, TCITEMA* tabItem);
    LONG InsertItem(int item, LPCSTR text);
    LONG InsertItem(int item, LPCSTR text, int image);
    LONG InsertItem(UINT mask, int item, LPCSTR text, int image, LPARAM param);
    LONG InsertItem(UINT mask, int item, LPCSTR text, int image, LPARAM param, DWORD state, DWORD stateMask);
    using CWnd::DeleteItem;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    void AdjustRect(BOOL larger, LPRECT rect);
    int HitTest(TCHITTESTINFO* info) const;
    void DeselectAll(BOOL excludeFocus);
    BOOL HighlightItem(int item, BOOL highlight = TRUE);

private:
    // Mutable because GetImageList is const yet has to put the current handle into this wrapper.
    mutable CImageListView m_imageList;
};
