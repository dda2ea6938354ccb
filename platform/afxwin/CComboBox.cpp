/*
 * Turns each combo box operation into a window message to the control and casts the reply to the
 * method's type. The contents and selection stay in the control, so the methods need a created
 * window. Failures come back as the control's own codes, such as CB_ERR (-1), and are not
 * translated. Owner-draw requests take the opposite path, from the parent through OnChildNotify to
 * the virtual item methods.
 */
#include "platform/afxwin/CComboBox.h"

#include "platform/afxwin/OwnerDrawnItems.h"
#include "platform/controls/EditMessages.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("ComboBox", nullptr, style, rect, parent, id);
}

int CComboBox::GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
// An index of -1 clears the selection, and the control answers CB_ERR for that even though it
// worked.
int CComboBox::SetCurSel(int select) { return int(SendMessage(CB_SETCURSEL, WPARAM(select))); }
LCID CComboBox::GetLocale() const { return LCID(SendMessage(CB_GETLOCALE)); }
LCID CComboBox::SetLocale(LCID locale) { return LCID(SendMessage(CB_SETLOCALE, WPARAM(locale))); }
int CComboBox::GetTopIndex() const { return int(SendMessage(CB_GETTOPINDEX)); }
int CComboBox::SetTopIndex(int index) { return int(SendMessage(CB_SETTOPINDEX, WPARAM(index))); }
int CComboBox::InitStorage(int items, UINT bytes) { return int(SendMessage(CB_INITSTORAGE, WPARAM(items), LPARAM(bytes))); }
void CComboBox::SetHorizontalExtent(UINT extent) { SendMessage(CB_SETHORIZONTALEXTENT, WPARAM(extent)); }
UINT CComboBox::GetHorizontalExtent() const { return UINT(SendMessage(CB_GETHORIZONTALEXTENT)); }
int CComboBox::SetDroppedWidth(UINT width) { return int(SendMessage(CB_SETDROPPEDWIDTH, WPARAM(width))); }
int CComboBox::GetDroppedWidth() const { return int(SendMessage(CB_GETDROPPEDWIDTH)); }
BOOL CComboBox::GetComboBoxInfo(PCOMBOBOXINFO info) const { return ::GetComboBoxInfo(m_hWnd, info); }
// Start is in the low word and end in the high word, so each position has only 16 bits.
DWORD CComboBox::GetEditSel() const { return DWORD(SendMessage(CB_GETEDITSEL)); }
BOOL CComboBox::LimitText(int maxChars) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(maxChars))); }
// Both positions are packed into 16 bits each. An end of -1 becomes 0xFFFF, which selects through
// to the end of the text.
BOOL CComboBox::SetEditSel(int startChar, int endChar) { return BOOL(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(startChar, endChar))); }
// CB_ERR for a bad index looks the same as a stored value of -1.
DWORD_PTR CComboBox::GetItemData(int index) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
int CComboBox::SetItemData(int index, DWORD_PTR data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
// A bad index gives a pointer with all bits set, not null, so a null test does not catch it.
void* CComboBox::GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
int CComboBox::SetItemDataPtr(int index, void* data) { return SetItemData(index, DWORD_PTR(data)); }
// Nothing here limits the copy: the buffer must hold GetLBTextLen characters plus the terminating
// zero.
int CComboBox::GetLBText(int index, LPSTR buffer) const { return int(SendMessage(CB_GETLBTEXT, WPARAM(index), LPARAM(buffer))); }

void CComboBox::GetLBText(int index, CString& text) const
{
    FetchItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text);
}

int CComboBox::GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index))); }
// Index -1 addresses the selection field rather than a list item.
int CComboBox::SetItemHeight(int index, UINT height) { return int(SendMessage(CB_SETITEMHEIGHT, WPARAM(index), MAKELPARAM(height, 0))); }
int CComboBox::GetItemHeight(int index) const { return int(SendMessage(CB_GETITEMHEIGHT, WPARAM(index))); }
// Matches the whole string, ignoring case, while FindString accepts an item that merely begins
// with the text. The search starts after startAfter and wraps round; -1 searches from the top.
int CComboBox::FindStringExact(int startAfter, LPCSTR text) const { return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(startAfter), LPARAM(text))); }
int CComboBox::SetExtendedUI(BOOL extended) { return int(SendMessage(CB_SETEXTENDEDUI, WPARAM(extended))); }
BOOL CComboBox::GetExtendedUI() const { return BOOL(SendMessage(CB_GETEXTENDEDUI)); }
void CComboBox::GetDroppedControlRect(LPRECT rect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, LPARAM(rect)); }
BOOL CComboBox::GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, WPARAM(show)); }
int CComboBox::AddString(LPCSTR text) { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(text))); }
int CComboBox::DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, WPARAM(index))); }
// Unlike AddString, this does not sort, even with CBS_SORT; an index of -1 appends.
int CComboBox::InsertString(int index, LPCSTR text) { return int(SendMessage(CB_INSERTSTRING, WPARAM(index), LPARAM(text))); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::FindString(int startAfter, LPCSTR text) const { return int(SendMessage(CB_FINDSTRING, WPARAM(startAfter), LPARAM(text))); }
int CComboBox::SelectString(int startAfter, LPCSTR text) { return int(SendMessage(CB_SELECTSTRING, WPARAM(startAfter), LPARAM(text))); }
void CComboBox::Clear() { SendMessage(WM_CLEAR); }
void CComboBox::Copy() { SendMessage(WM_COPY); }
void CComboBox::Cut() { SendMessage(WM_CUT); }
void CComboBox::Paste() { SendMessage(WM_PASTE); }

// Owner-drawn combos override these four as needed; the defaults draw and measure nothing.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero means equal, so a sorted owner-drawn combo gets no order from this default.
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The owner-draw helper is asked first; the base class sees the message only when the helper
    // did not answer it.
    return AnswerOwnerDrawRequest(*this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}
