/*
 * Drives a Windows tree view by packing arguments into TVM_ messages and casting the results back.
 * Work on a single item mostly goes through a TVITEMA record whose mask names the valid fields,
 * sent by GetItem or SetItem; moving between items goes through GetNextItem, and selection through
 * Select. The tree itself keeps the items, so an HTREEITEM is good only until that item is
 * deleted. The only state held here is two wrapper members, one for image lists and one for the
 * label edit.
 */
#include "platform/afxwin/CTreeCtrl.h"

#include "platform/afxwin/ChildView.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// Takes const void* so that item handles, which are pointers, and record addresses convert the
// same way.
LPARAM TreeParam(const void* pointer)
{
    return reinterpret_cast<LPARAM>(pointer);
}

}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_TREEVIEWA, nullptr, style, rect, parent, id);
}

BOOL CTreeCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(exStyle, WC_TREEVIEWA, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCTA insert)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, TreeParam(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM param, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    // The mask decides which of the fields below the control reads; values outside it are ignored,
    // which lets the shorter overloads pass zeros.
    insert.item.mask = mask;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = param;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    // Both image flags are needed: the control draws selectedImage while the item is selected and
    // image otherwise.
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    // The item's whole subtree goes with it, so handles to its descendants become invalid too.
    return BOOL(SendMessage(TVM_DELETEITEM, 0, TreeParam(item)));
}

BOOL CTreeCtrl::DeleteAllItems()
{
    // Deleting TVI_ROOT is the tree view's way to remove all items in one message.
    return BOOL(SendMessage(TVM_DELETEITEM, 0, TreeParam(TVI_ROOT)));
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    return BOOL(SendMessage(TVM_EXPAND, code, TreeParam(item)));
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
{
    if (!rect)
        return FALSE;
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    // The message takes the item handle from the start of the rectangle's own memory, which is why
    // it was written there first. The control then overwrites it with the coordinates. On FALSE,
    // as for an item inside a collapsed parent, the rectangle holds no usable coordinates.
    return BOOL(SendMessage(TVM_GETITEMRECT, WPARAM(textOnly), TreeParam(rect)));
}

UINT CTreeCtrl::GetCount() const
{
    return UINT(SendMessage(TVM_GETCOUNT));
}

UINT CTreeCtrl::GetIndent() const
{
    return UINT(SendMessage(TVM_GETINDENT));
}

void CTreeCtrl::SetIndent(UINT indent)
{
    SendMessage(TVM_SETINDENT, indent);
}

CImageList* CTreeCtrl::GetImageList(int which) const
{
    // The normal and the state list share this one wrapper, as does the old list SetImageList
    // returns, so do not rely on an earlier result after another of these calls.
    return m_imageList.Wrap(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, WPARAM(which))));
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int which)
{
    // A null list takes the image list off the control.
    const LRESULT old = SendMessage(TVM_SETIMAGELIST, WPARAM(which), TreeParam(list ? list->GetSafeHandle() : nullptr));
    return m_imageList.Wrap(reinterpret_cast<HIMAGELIST>(old));
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    // The code picks the relation to follow, and the result is null when no such item exists. The
    // helpers below pass a null item where the question concerns the whole tree, such as the root
    // or the selection.
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, TreeParam(item)));
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
HTREEITEM CTreeCtrl::GetLastVisibleItem() const { return GetNextItem(nullptr, TVGN_LASTVISIBLE); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEMA record{};
    record.mask = TVIF_CHILDREN | TVIF_HANDLE;
    record.hItem = item;
    // Reads the item's cChildren value, which the application may have set itself to show an
    // expand button before it inserts children; nonzero therefore does not prove that GetChildItem
    // finds one.
    return GetItem(&record) && record.cChildren != 0;
}

BOOL CTreeCtrl::GetItem(TVITEMA* item) const
{
    return BOOL(SendMessage(TVM_GETITEMA, 0, TreeParam(item)));
}

BOOL CTreeCtrl::SetItem(TVITEMA* item)
{
    return BOOL(SendMessage(TVM_SETITEMA, 0, TreeParam(item)));
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    // Grows the buffer until the text fits.
    for (int size = 256;; size *= 4) {
        // A new string each round: the sizes run 256, 1024, 4096 and so on, and text cut short in
        // one round is dropped before the next.
        CString text;
        TVITEMA record{};
        record.mask = TVIF_TEXT | TVIF_HANDLE;
        record.hItem = item;
        record.pszText = text.GetBuffer(size);
        record.cchTextMax = size;
        // Ends the string up front so that ReleaseBuffer, which looks for the terminator, finds
        // one even if the control writes nothing.
        record.pszText[0] = '\0';
        const BOOL found = GetItem(&record);
        text.ReleaseBuffer();
        // The control does not report truncation, so text within 8 chars of the buffer size counts
        // as possibly cut. A 300-char label fills 255 of 256, which is not below 248, so it is
        // read again with 1024, where 300 is below 1016. The size test ends the loop before the
        // multiplication can overflow an int. A failed read gives an empty string.
        if (!found || text.GetLength() < size - 8 || size > (1 << 26))
            return found ? text : CString();
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCSTR text)
{
    TVITEMA record{};
    record.mask = TVIF_TEXT | TVIF_HANDLE;
    record.hItem = item;
    record.pszText = const_cast<LPSTR>(text);
    return SetItem(&record);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    TVITEMA record{};
    record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    record.hItem = item;
    // On failure both outputs keep the caller's values.
    if (!GetItem(&record))
        return FALSE;
    image = record.iImage;
    selectedImage = record.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    TVITEMA record{};
    record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    record.hItem = item;
    record.iImage = image;
    record.iSelectedImage = selectedImage;
    return SetItem(&record);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    // This message takes the item in wParam and the mask in lParam, so no record is needed.
    return UINT(SendMessage(TVM_GETITEMSTATE, WPARAM(item), LPARAM(mask)));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    TVITEMA record{};
    record.mask = TVIF_STATE | TVIF_HANDLE;
    record.hItem = item;
    record.state = state;
    // Only bits set in stateMask change. A bit that is in the mask but not in state is cleared, so
    // passing state 0 with a mask turns those bits off.
    record.stateMask = mask;
    return SetItem(&record);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMA record{};
    record.mask = TVIF_PARAM | TVIF_HANDLE;
    record.hItem = item;
    // Returns 0 both for a failed read and for an item whose stored value is 0; use GetItem where
    // the two must be told apart.
    return GetItem(&record) ? DWORD_PTR(record.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEMA record{};
    record.mask = TVIF_PARAM | TVIF_HANDLE;
    record.hItem = item;
    record.lParam = LPARAM(data);
    return SetItem(&record);
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const
{
    // Bits 12 to 15 of the state hold the index of the state image. With the tree view's check
    // boxes, 1 is unchecked and 2 is checked: 0x2000 >> 12 = 2 gives TRUE, 0x1000 gives FALSE.
    return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check)
{
    // The macro shifts the index left by 12, giving 0x2000 or 0x1000. The mask covers just the
    // state image, so selection and expansion are untouched.
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
}

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code)
{
    // The code tells whether the item becomes the selection, the drop highlight or the first
    // visible row. A null item with TVGN_CARET clears the selection.
    return BOOL(SendMessage(TVM_SELECTITEM, code, TreeParam(item)));
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    return BOOL(SendMessage(TVM_ENSUREVISIBLE, 0, TreeParam(item)));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM item)
{
    // The edit window exists only while a label is being edited, so its handle is asked for on
    // each call and not stored.
    HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELA, 0, TreeParam(item)));
    return ChildAs(edit, m_editView);
}

CEdit* CTreeCtrl::GetEditControl() const
{
    HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
    return ChildAs(edit, m_editView);
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    // TRUE discards the typed text, FALSE ends the edit and keeps it.
    return BOOL(SendMessage(TVM_ENDEDITLABELNOW, WPARAM(cancel)));
}

UINT CTreeCtrl::GetVisibleCount() const
{
    return UINT(SendMessage(TVM_GETVISIBLECOUNT));
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TVHITTESTINFO info{};
    info.pt = point;
    // Flags are passed on even when no item is hit, as they tell where the point lies, for
    // instance below the last item. The point is in client coordinates.
    const HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, TreeParam(info)));
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item)
{
    // Sorts the item's direct children alphabetically; deeper levels keep their order.
    return BOOL(SendMessage(TVM_SORTCHILDREN, 0, TreeParam(item)));
}

BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB sort)
{
    return BOOL(SendMessage(TVM_SORTCHILDRENCB, 0, TreeParam(sort)));
}

COLORREF CTreeCtrl::GetBkColor() const { return COLORREF(SendMessage(TVM_GETBKCOLOR)); }
// The colour setters from here on return the previous colour. For background and text, a value of
// -1 stands for the system colour.
COLORREF CTreeCtrl::SetBkColor(COLORREF colour) { return COLORREF(SendMessage(TVM_SETBKCOLOR, 0, LPARAM(colour))); }
COLORREF CTreeCtrl::GetTextColor() const { return COLORREF(SendMessage(TVM_GETTEXTCOLOR)); }
COLORREF CTreeCtrl::SetTextColor(COLORREF colour) { return COLORREF(SendMessage(TVM_SETTEXTCOLOR, 0, LPARAM(colour))); }
COLORREF CTreeCtrl::GetLineColor() const { return COLORREF(SendMessage(TVM_GETLINECOLOR)); }
COLORREF CTreeCtrl::SetLineColor(COLORREF colour) { return COLORREF(SendMessage(TVM_SETLINECOLOR, 0, LPARAM(colour))); }
SHORT CTreeCtrl::GetItemHeight() const { return SHORT(SendMessage(TVM_GETITEMHEIGHT)); }
SHORT CTreeCtrl::SetItemHeight(SHORT height) { return SHORT(SendMessage(TVM_SETITEMHEIGHT, WPARAM(height))); }
UINT CTreeCtrl::GetScrollTime() const { return UINT(SendMessage(TVM_GETSCROLLTIME)); }
UINT CTreeCtrl::SetScrollTime(UINT time) { return UINT(SendMessage(TVM_SETSCROLLTIME, time)); }
// A null item removes the mark.
BOOL CTreeCtrl::SetInsertMark(HTREEITEM item, BOOL after) { return BOOL(SendMessage(TVM_SETINSERTMARK, WPARAM(after), TreeParam(item))); }
COLORREF CTreeCtrl::GetInsertMarkColor() const { return COLORREF(SendMessage(TVM_GETINSERTMARKCOLOR)); }

COLORREF CTreeCtrl::SetInsertMarkColor(COLORREF colour)
{
    return COLORREF(SendMessage(TVM_SETINSERTMARKCOLOR, 0, LPARAM(colour)));
}
DWORD CTreeCtrl::GetExtendedStyle() const { return DWORD(SendMessage(TVM_GETEXTENDEDSTYLE)); }

DWORD CTreeCtrl::SetExtendedStyle(DWORD mask, DWORD style)
{
    // wParam carries the bits to change and lParam their new values; the previous styles come
    // back.
    return DWORD(SendMessage(TVM_SETEXTENDEDSTYLE, mask, LPARAM(style)));
}
