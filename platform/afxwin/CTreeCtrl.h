// The class library's tree control: a CWnd over "SysTreeView32".
#pragma once

#include <commctrl.h>

#include "platform/afxwin/CEdit.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/ImageListView.h"
#include "platform/mfc/CString.h"

// Presents a Windows tree view as typed calls on HTREEITEM handles. Callers insert items and keep
// the handles returned, then use them to walk the tree, read or change an item's text, images,
// state and data, or select it. GetItem and SetItem take a raw TVITEMA for combinations that the
// narrower accessors do not cover. Image lists and the label edit are returned as pointers to
// wrapper objects, not as raw handles.
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)

public:
    CTreeCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(LPTVINSERTSTRUCTA insert);
    HTREEITEM InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM param, HTREEITEM parent, HTREEITEM after);
    // By default a new item goes to the top level, after its existing siblings; pass a handle from
    // an earlier insert as parent to nest it.
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    using CWnd::DeleteItem;
    // Declaring this name would hide the base class's DeleteItem, which the using line above keeps
    // callable.
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    BOOL Expand(HTREEITEM item, UINT code);
    // With textOnly the rectangle bounds just the label; without it, the whole row.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
    UINT GetCount() const;
    UINT GetIndent() const;
    void SetIndent(UINT indent);
    CImageList* GetImageList(int which) const;
    // Returns the list that was set before, so that the caller can still free it.
    CImageList* SetImageList(CImageList* list, int which);

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
    HTREEITEM GetLastVisibleItem() const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;
    HTREEITEM GetRootItem() const;
    BOOL ItemHasChildren(HTREEITEM item) const;

    BOOL GetItem(TVITEMA* item) const;
    BOOL SetItem(TVITEMA* item);
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCSTR text);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    // The value belongs to the application; the tree stores it without reading it or freeing what
    // it may point to.
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetCheck(HTREEITEM item) const;
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);

    // Takes a TVGN_ code; the three calls below are this one with the code fixed.
    BOOL Select(HTREEITEM item, UINT code);
    BOOL SelectItem(HTREEITEM item);
    BOOL SelectDropTarget(HTREEITEM item);
    BOOL SelectSetFirstVisible(HTREEITEM item);
    BOOL EnsureVisible(HTREEITEM item);
    CEdit* EditLabel(HTREEITEM item);
    CEdit* GetEditControl() const;
    BOOL EndEditLabelNow(BOOL cancel);
    UINT GetVisibleCount() const;
    // The flags pointer may be null when only the item is wanted.
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* info) const;
    BOOL SortChildren(HTREEITEM item);
    BOOL SortChildrenCB(LPTVSORTCB sort);

    COLORREF GetBkColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetLineColor() const;
    // CLR_DEFAULT returns the lines to the system's colour.
    COLORREF SetLineColor(COLORREF colour = CLR_DEFAULT);
    SHORT GetItemHeight() const;
    SHORT SetItemHeight(SHORT height);
    UINT GetScrollTime() const;
    UINT SetScrollTime(UINT time);
    BOOL SetInsertMark(HTREEITEM item, BOOL after = TRUE);
    COLORREF GetInsertMarkColor() const;
    COLORREF SetInsertMarkColor(COLORREF colour);
    DWORD GetExtendedStyle() const;
    // The mask comes first here, while CTabCtrl's call of the same name takes the style first;
    // both are DWORDs, so swapped arguments compile without complaint.
    DWORD SetExtendedStyle(DWORD mask, DWORD style);

private:
    // Mutable so that the const GetImageList can rewrap a handle.
    mutable CImageListView m_imageList;
    mutable CEdit m_editView;  // stands for a label edit no CEdit holds (never attached)
};
