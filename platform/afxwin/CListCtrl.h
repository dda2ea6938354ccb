// The class library's list control: a CWnd over "SysListView32".
#pragma once

#include <commctrl.h>

#include "platform/afxwin/CEdit.h"
#include "platform/afxwin/CHeaderCtrl.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/ImageListView.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Position.h"

// Rows are addressed by their current index, which changes on sorting, insertion and deletion;
// item data is the way to tie a row to a record.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    CListCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const;
    // Returns the index the item really got, which in a sorted list may differ from the one
    // requested, or -1 on failure.
    int InsertItem(const LVITEMA* item);
    int InsertItem(int index, LPCSTR text);
    int InsertItem(int index, LPCSTR text, int image);
    using CWnd::DeleteItem;
    // The using line above keeps CWnd's owner-draw DeleteItem visible beside this overload.
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    // The caller sets the mask, the row and column and, for text, a buffer with its size.
    BOOL GetItem(LVITEMA* item) const;
    BOOL SetItem(const LVITEMA* item);
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemText(int index, int subItem, LPCSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    UINT GetItemState(int index, UINT mask) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL GetCheck(int index) const;
    BOOL SetCheck(int index, BOOL check = TRUE);
    // Starts after the given index, so -1 includes the first item; returns -1 when nothing
    // matches.
    int GetNextItem(int index, int flags) const;
    POSITION GetFirstSelectedItemPosition() const;
    // Returns the item at `position` and moves it on; loop while it is not null.
    int GetNextSelectedItem(POSITION& position) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int index);

    int InsertColumn(int index, const LVCOLUMNA* column);
    // The defaults of -1 mean "not given".
    int InsertColumn(int index, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int index);
    BOOL GetColumn(int index, LVCOLUMNA* column) const;
    BOOL SetColumn(int index, const LVCOLUMNA* column);
    int GetColumnWidth(int index) const;
    BOOL SetColumnWidth(int index, int width);
    CHeaderCtrl* GetHeaderCtrl() const;

    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    BOOL GetSubItemRect(int index, int subItem, int code, CRect& rect) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int HitTest(LVHITTESTINFO* info) const;
    // Unlike HitTest, this also fills in which column was hit.
    int SubItemHitTest(LVHITTESTINFO* info);
    BOOL EnsureVisible(int index, BOOL partialOk);
    BOOL Scroll(CSize size);
    int GetTopIndex() const;
    int GetHotItem() const;
    int SetHotItem(int index);
    int GetCountPerPage() const;
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
    BOOL SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data);
    // The list must have the keyboard focus before editing can start.
    CEdit* EditLabel(int index);
    CEdit* GetEditControl() const;
    void CancelEditLabel();

    CImageList* GetImageList(int which) const;
    // Returns the previous list, so a caller that owns it can release it.
    CImageList* SetImageList(CImageList* list, int which);
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetView() const;
    // Returns 1 on success and -1 on failure, so a plain truth test cannot tell them apart.
    int SetView(DWORD view);
    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF colour);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF colour);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF colour);

private:
    // One wrapper serves every `which` value as well as the previous list from SetImageList;
    // mutable lets the const getter use it.
    mutable CImageListView m_imageList;
    // Stand for children that no object of their class holds (never attached).
    mutable CHeaderCtrl m_headerView;
    // Used by EditLabel and GetEditControl alike, and mutable because the latter is const.
    mutable CEdit m_editView;
};
