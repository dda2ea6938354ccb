/*
 * Drives a list box by window messages and answers the requests the control sends to its owner.
 * Calls from the program go out through SendMessage, and the control's replies, LB_ERR included,
 * come back with little more than a cast. In the other direction, OnChildNotify receives reflected
 * messages and routes them to the virtual handlers, whose versions here do nothing or ask for
 * default behaviour. Strings, selection and item data are kept by the control.
 */
#include "platform/afxwin/CListBox.h"

#include <algorithm>

#include "platform/afxwin/OwnerDrawnItems.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("ListBox", nullptr, style, rect, parent, id);
}

int CListBox::GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
int CListBox::GetHorizontalExtent() const { return int(SendMessage(LB_GETHORIZONTALEXTENT)); }
void CListBox::SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, WPARAM(extent)); }
int CListBox::GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(index))); }
LCID CListBox::GetLocale() const { return LCID(SendMessage(LB_GETLOCALE)); }
LCID CListBox::SetLocale(LCID locale) { return LCID(SendMessage(LB_SETLOCALE, WPARAM(locale))); }
int CListBox::InitStorage(int items, UINT bytes) { return int(SendMessage(LB_INITSTORAGE, WPARAM(items), LPARAM(bytes))); }

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const
{
    // The reply packs two values: 0x00010004 means nearest item 4 with the point outside the
    // client area. The index has only 16 bits here, so it cannot exceed 65535.
    const DWORD answer = DWORD(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
    outside = HIWORD(answer) != 0;
    return LOWORD(answer);
}

int CListBox::GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int select) { return int(SendMessage(LB_SETCURSEL, WPARAM(select))); }
int CListBox::GetSel(int index) const { return int(SendMessage(LB_GETSEL, WPARAM(index))); }
// The order is reversed compared with most index messages: the flag travels in wParam and the
// index in lParam.
int CListBox::SetSel(int index, BOOL select) { return int(SendMessage(LB_SETSEL, WPARAM(select), LPARAM(index))); }
int CListBox::GetSelCount() const { return int(SendMessage(LB_GETSELCOUNT)); }
int CListBox::GetSelItems(int maxItems, LPINT items) const
{
    return int(SendMessage(LB_GETSELITEMS, WPARAM(maxItems), LPARAM(items)));
}
void CListBox::SetAnchorIndex(int index) { SendMessage(LB_SETANCHORINDEX, WPARAM(index)); }
int CListBox::GetAnchorIndex() const { return int(SendMessage(LB_GETANCHORINDEX)); }

int CListBox::SelItemRange(BOOL select, int first, int last)
{
    // The message has no select flag and tells the two cases apart by order. Deselecting 2 to 5
    // therefore sends 5, 2, and callers must pass first below last for `select` to mean what it
    // says.
    if (!select)
        std::swap(first, last);  // a reversed range deselects
    return int(SendMessage(LB_SELITEMRANGEEX, WPARAM(first), LPARAM(last)));
}

// A failure yields LB_ERR, which looks the same as a stored value of -1.
DWORD_PTR CListBox::GetItemData(int index) const { return DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(index))); }
int CListBox::SetItemData(int index, DWORD_PTR data) { return int(SendMessage(LB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
// A bad index therefore gives a pointer with all bits set, not null, so a null test does not catch
// it.
void* CListBox::GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
int CListBox::SetItemDataPtr(int index, void* data) { return SetItemData(index, DWORD_PTR(data)); }
int CListBox::GetItemRect(int index, LPRECT rect) const { return int(SendMessage(LB_GETITEMRECT, WPARAM(index), LPARAM(rect))); }
int CListBox::GetText(int index, LPSTR buffer) const { return int(SendMessage(LB_GETTEXT, WPARAM(index), LPARAM(buffer))); }

void CListBox::GetText(int index, CString& text) const
{
    // The length message is passed along with the text message so that the string can be sized
    // before the copy.
    FetchItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, index, text);
}

int CListBox::GetTextLen(int index) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(index))); }
void CListBox::SetColumnWidth(int width) { SendMessage(LB_SETCOLUMNWIDTH, WPARAM(width)); }
BOOL CListBox::SetTabStops(int count, LPINT tabStops) { return BOOL(SendMessage(LB_SETTABSTOPS, WPARAM(count), LPARAM(tabStops))); }
// Zero stops with no array restores the control's default tab spacing.
void CListBox::SetTabStops() { SendMessage(LB_SETTABSTOPS, 0, 0); }
// A count of one makes the control repeat that distance across the line. The address needs to stay
// valid only while SendMessage runs.
BOOL CListBox::SetTabStops(const int& eachStop) { return BOOL(SendMessage(LB_SETTABSTOPS, 1, LPARAM(&eachStop))); }
// The height is sent in the low word, so only its lower 16 bits arrive.
int CListBox::SetItemHeight(int index, UINT height) { return int(SendMessage(LB_SETITEMHEIGHT, WPARAM(index), MAKELPARAM(height, 0))); }
int CListBox::GetItemHeight(int index) const { return int(SendMessage(LB_GETITEMHEIGHT, WPARAM(index))); }
// Matches the whole string, while FindString accepts an item that merely begins with the text.
// Both start after the given index and wrap round; -1 searches from the top.
int CListBox::FindStringExact(int startAfter, LPCSTR text) const { return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(startAfter), LPARAM(text))); }
int CListBox::GetCaretIndex() const { return int(SendMessage(LB_GETCARETINDEX)); }
int CListBox::SetCaretIndex(int index, BOOL scroll) { return int(SendMessage(LB_SETCARETINDEX, WPARAM(index), MAKELPARAM(scroll, 0))); }
int CListBox::AddString(LPCSTR text) { return int(SendMessage(LB_ADDSTRING, 0, LPARAM(text))); }
int CListBox::DeleteString(UINT index) { return int(SendMessage(LB_DELETESTRING, WPARAM(index))); }
int CListBox::InsertString(int index, LPCSTR text) { return int(SendMessage(LB_INSERTSTRING, WPARAM(index), LPARAM(text))); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::FindString(int startAfter, LPCSTR text) const { return int(SendMessage(LB_FINDSTRING, WPARAM(startAfter), LPARAM(text))); }
int CListBox::SelectString(int startAfter, LPCSTR text) { return int(SendMessage(LB_SELECTSTRING, WPARAM(startAfter), LPARAM(text))); }

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero reports the two items as equal, so a sorted owner-drawn list without strings needs an
// override to get a real order.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
// -1 asks the list box to carry out its own default action for the key.
int CListBox::VKeyToItem(UINT, UINT) { return -1; }
int CListBox::CharToItem(UINT, UINT) { return -1; }

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Owner-draw requests are tried first; once one is answered, the keyboard tests and the base
    // class are skipped.
    if (AnswerOwnerDrawRequest(*this, message, lParam, result))
        return TRUE;
    // Both keyboard messages carry the key or character in the low word of wParam and the caret
    // index in the high word: 0x00030026 calls the handler with 0x26 and 3. A handler's -1 stays
    // -1 when widened to LRESULT.
    LRESULT answer;
    if (message == WM_VKEYTOITEM)
        answer = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
    else if (message == WM_CHARTOITEM)
        answer = CharToItem(LOWORD(wParam), HIWORD(wParam));
    else
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    // The caller may pass no result pointer; the handler has run by then, and only its answer is
    // dropped.
    if (result)
        *result = answer;
    // TRUE marks the message as handled, so the answer stored above is the one to use.
    return TRUE;
}
