/*
 * Works a list view through window messages, filling in the item, column and hit-test structures
 * that the messages expect. Convenience overloads build a structure and hand it to the overload
 * that sends it. Rows, texts, states and columns stay in the control. Child windows and image
 * lists come back from the control as raw handles and are turned into objects with the help of the
 * view members, so those results depend on this object staying alive.
 */
#include "platform/afxwin/CListCtrl.h"

#include "platform/afxwin/ChildView.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// Accepts pointers to const data as well, since a message parameter cannot express const.
LPARAM Param(const void* pointer)
{
    return reinterpret_cast<LPARAM>(pointer);
}

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTVIEWA, nullptr, style, rect, parent, id);
}

BOOL CListCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(exStyle, WC_LISTVIEWA, nullptr, style, rect, parent, id);
}

int CListCtrl::GetItemCount() const
{
    return int(SendMessage(LVM_GETITEMCOUNT));
}

int CListCtrl::InsertItem(const LVITEMA* item)
{
    return int(SendMessage(LVM_INSERTITEMA, 0, Param(item)));
}

int CListCtrl::InsertItem(int index, LPCSTR text)
{
    LVITEMA item{};
    // The mask names the fields the control may read; the remaining members are zero and ignored.
    item.mask = LVIF_TEXT;
    item.iItem = index;
    // The structure's text pointer is not const because reads use it as an output buffer; on
    // insertion the control only reads from it.
    item.pszText = const_cast<LPSTR>(text);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, LPCSTR text, int image)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<LPSTR>(text);
    item.iImage = image;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int index)
{
    return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(index)));
}

BOOL CListCtrl::DeleteAllItems()
{
    return BOOL(SendMessage(LVM_DELETEALLITEMS));
}

BOOL CListCtrl::GetItem(LVITEMA* item) const
{
    return BOOL(SendMessage(LVM_GETITEMA, 0, Param(item)));
}

BOOL CListCtrl::SetItem(const LVITEMA* item)
{
    return BOOL(SendMessage(LVM_SETITEMA, 0, Param(item)));
}

// The message reports no required size, so the text is fetched with buffers of 256, 1024, 4096 and
// so on until the result clearly fits.
CString CListCtrl::GetItemText(int index, int subItem) const
{
    for (int size = 256;; size *= 4) {
        CString text;
        LVITEMA item{};
        item.iSubItem = subItem;
        item.pszText = text.GetBuffer(size);
        item.cchTextMax = size;
        // Leaves a valid empty string if the message writes nothing, since ReleaseBuffer measures
        // up to the terminator.
        item.pszText[0] = '\0';
        const int length = int(SendMessage(LVM_GETITEMTEXTA, WPARAM(index), Param(&item)));
        text.ReleaseBuffer();
        // A length within 8 bytes of the buffer size is treated as possibly cut off: at 256, a
        // length of 247 is accepted and 248 is retried with 1024. The second test ends the loop at
        // 2^28 bytes, before another multiplication could overflow int, and returns what was read.
        if (length < size - 8 || size > (1 << 26))
            return text;
    }
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text)
{
    // No mask is needed: this message takes the row from wParam and uses only the column and the
    // text.
    LVITEMA item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPSTR>(text);
    return BOOL(SendMessage(LVM_SETITEMTEXTA, WPARAM(index), Param(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // Zero stands both for a failed read and for an item whose stored data is zero.
    return GetItem(&item) ? DWORD_PTR(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = LPARAM(data);
    return SetItem(&item);
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
    return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(index), LPARAM(mask)));
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMA item{};
    item.state = state;
    // Only bits set in the mask change; a bit in `state` outside the mask has no effect.
    item.stateMask = mask;
    return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(index), Param(&item)));
}

BOOL CListCtrl::GetCheck(int index) const
{
    // The state image number sits in bits 12 to 15; 0x2000 shifts down to 2, the checked box. 1 is
    // unchecked and 0 means no box, and both give FALSE.
    return (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

BOOL CListCtrl::SetCheck(int index, BOOL check)
{
    return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::GetNextItem(int index, int flags) const
{
    return int(SendMessage(LVM_GETNEXTITEM, WPARAM(index), LPARAM(flags)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    // A position is the index plus one, so item 0 is not mistaken for null, and "none found" (-1)
    // becomes null.
    return reinterpret_cast<POSITION>(intptr_t(first + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    // Undoes the plus one. A null position would give -1 here, so callers test for null before
    // each call.
    const int index = int(reinterpret_cast<intptr_t>(position)) - 1;
    // The following item is looked up before the current one is returned. With items 2 and 5
    // selected, position 3 returns 2 and becomes 6, then returns 5 and becomes null. Deselecting
    // the returned item is harmless to the walk, but deleting it shifts later rows away from the
    // stored position.
    const int next = GetNextItem(index, LVNI_SELECTED);
    position = reinterpret_cast<POSITION>(intptr_t(next + 1));
    return index;
}

UINT CListCtrl::GetSelectedCount() const { return UINT(SendMessage(LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetSelectionMark() const { return int(SendMessage(LVM_GETSELECTIONMARK)); }
// The index belongs in lParam for this message; wParam must be zero.
int CListCtrl::SetSelectionMark(int index) { return int(SendMessage(LVM_SETSELECTIONMARK, 0, LPARAM(index))); }

int CListCtrl::InsertColumn(int index, const LVCOLUMNA* column)
{
    return int(SendMessage(LVM_INSERTCOLUMNA, WPARAM(index), Param(column)));
}

int CListCtrl::InsertColumn(int index, LPCSTR heading, int format, int width, int subItem)
{
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(heading);
    column.fmt = format;
    // A negative width or subItem leaves its mask bit unset, so the control uses its own default.
    // A width of 0 is still sent and gives a column of no width.
    if (width >= 0) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (subItem >= 0) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = subItem;
    }
    return InsertColumn(index, &column);
}

BOOL CListCtrl::DeleteColumn(int index) { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(index))); }

BOOL CListCtrl::GetColumn(int index, LVCOLUMNA* column) const
{
    return BOOL(SendMessage(LVM_GETCOLUMNA, WPARAM(index), Param(column)));
}

BOOL CListCtrl::SetColumn(int index, const LVCOLUMNA* column)
{
    return BOOL(SendMessage(LVM_SETCOLUMNA, WPARAM(index), Param(column)));
}

int CListCtrl::GetColumnWidth(int index) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(index))); }

BOOL CListCtrl::SetColumnWidth(int index, int width)
{
    // Only the low 16 bits are sent, so the autosize value -1 travels as 0xFFFF.
    return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(index), MAKELPARAM(width, 0)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    return ChildAs(header, m_headerView);
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const
{
    if (!rect)
        return FALSE;
    // The message reads which part of the item is wanted from `left` before overwriting the
    // rectangle, hence the null test first.
    rect->left = LONG(code);
    return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(index), Param(rect)));
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, CRect& rect) const
{
    // Here `top` carries the column and `left` the part wanted; both are replaced by the resulting
    // coordinates.
    rect.top = subItem;
    rect.left = code;
    return BOOL(SendMessage(LVM_GETSUBITEMRECT, WPARAM(index), Param(static_cast<RECT*>(&rect))));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    // The point is in client coordinates. Zeroed flags give the caller a defined value whatever
    // the control fills in.
    LVHITTESTINFO info{};
    info.pt = point;
    const int index = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return index;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const { return int(SendMessage(LVM_HITTEST, 0, Param(info))); }
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) { return int(SendMessage(LVM_SUBITEMHITTEST, 0, Param(info))); }

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk)
{
    return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(index), LPARAM(partialOk)));
}

BOOL CListCtrl::Scroll(CSize size) { return BOOL(SendMessage(LVM_SCROLL, WPARAM(size.cx), LPARAM(size.cy))); }
int CListCtrl::GetTopIndex() const { return int(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetHotItem() const { return int(SendMessage(LVM_GETHOTITEM)); }
int CListCtrl::SetHotItem(int index) { return int(SendMessage(LVM_SETHOTITEM, WPARAM(index))); }
int CListCtrl::GetCountPerPage() const { return int(SendMessage(LVM_GETCOUNTPERPAGE)); }

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    // The comparison function receives the lParam of two items, then `data`; items therefore need
    // distinguishing item data.
    return BOOL(SendMessage(LVM_SORTITEMS, WPARAM(data), reinterpret_cast<LPARAM>(compare)));
}

BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data)
{
    // Here the comparison function receives the two items' current indexes instead of their
    // lParam.
    return BOOL(SendMessage(LVM_SORTITEMSEX, WPARAM(data), reinterpret_cast<LPARAM>(compare)));
}

CEdit* CListCtrl::EditLabel(int index)
{
    HWND edit = reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELA, WPARAM(index)));
    // Shares m_editView with GetEditControl. The edit window exists only while the label is being
    // edited, so the result should not be kept.
    return ChildAs(edit, m_editView);
}

CEdit* CListCtrl::GetEditControl() const
{
    HWND edit = reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL));
    return ChildAs(edit, m_editView);
}

void CListCtrl::CancelEditLabel() { SendMessage(LVM_CANCELEDITLABEL); }

CImageList* CListCtrl::GetImageList(int which) const
{
    return m_imageList.Wrap(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, WPARAM(which))));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which)
{
    // The message returns the list formerly used for this `which`, and a null list removes the
    // current one.
    const LRESULT old = SendMessage(LVM_SETIMAGELIST, WPARAM(which), Param(list ? list->GetSafeHandle() : nullptr));
    return m_imageList.Wrap(reinterpret_cast<HIMAGELIST>(old));
}

DWORD CListCtrl::GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
// A zero mask in wParam makes `style` replace the whole set: to add one style, combine it with
// GetExtendedStyle first. The previous set is returned.
DWORD CListCtrl::SetExtendedStyle(DWORD style) { return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style))); }
DWORD CListCtrl::GetView() const { return DWORD(SendMessage(LVM_GETVIEW)); }
int CListCtrl::SetView(DWORD view) { return int(SendMessage(LVM_SETVIEW, WPARAM(view))); }
COLORREF CListCtrl::GetBkColor() const { return COLORREF(SendMessage(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF colour) { return BOOL(SendMessage(LVM_SETBKCOLOR, 0, LPARAM(colour))); }
COLORREF CListCtrl::GetTextColor() const { return COLORREF(SendMessage(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF colour) { return BOOL(SendMessage(LVM_SETTEXTCOLOR, 0, LPARAM(colour))); }
COLORREF CListCtrl::GetTextBkColor() const { return COLORREF(SendMessage(LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF colour) { return BOOL(SendMessage(LVM_SETTEXTBKCOLOR, 0, LPARAM(colour))); }
