/*
 * Handles a tab control through TCM_ messages, leaving the tabs, selection and styles in the
 * window. The convenience forms of InsertItem and the item state methods fill a TCITEMA and pass
 * it to the plain InsertItem, GetItem or SetItem, whose mask tells the control which fields to
 * use. Items are addressed by zero-based index, so inserting or deleting a tab shifts those after
 * it.
 */
#include "platform/afxwin/CTabCtrl.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_TABCONTROLA, nullptr, style, rect, parent, id);
}

BOOL CTabCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(exStyle, WC_TABCONTROLA, nullptr, style, rect, parent, id);
}

CImageList* CTabCtrl::GetImageList() const
{
    return m_imageList.Wrap(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)));
}

CImageList* CTabCtrl::SetImageList(CImageList* imageList)
{
    // A null argument removes the list. The tab control does not destroy its image list, so the
    // caller must keep the list alive while it is in use and release it afterwards.
    const LRESULT previous =
        SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imageList ? imageList->GetSafeHandle() : nullptr));
    return m_imageList.Wrap(reinterpret_cast<HIMAGELIST>(previous));
}

int CTabCtrl::GetItemCount() const
{
    return int(SendMessage(TCM_GETITEMCOUNT));
}

BOOL CTabCtrl::GetItem(int item, TCITEMA* tabItem) const
{
    // The caller sets mask first; to read text it must also supply pszText and cchTextMax.
    return BOOL(SendMessage(TCM_GETITEMA, WPARAM(item), reinterpret_cast<LPARAM>(tabItem)));
}

BOOL CTabCtrl::SetItem(int item, TCITEMA* tabItem)
{
    return BOOL(SendMessage(TCM_SETITEMA, WPARAM(item), reinterpret_cast<LPARAM>(tabItem)));
}

BOOL CTabCtrl::SetItemExtra(int bytes)
{
    // Works while the control has no tabs, so call it before the first InsertItem.
    return BOOL(SendMessage(TCM_SETITEMEXTRA, WPARAM(bytes)));
}

BOOL CTabCtrl::GetItemRect(int item, LPRECT rect) const
{
    return BOOL(SendMessage(TCM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(rect)));
}

int CTabCtrl::GetCurSel() const
{
    // Gives -1 when no tab is selected.
    return int(SendMessage(TCM_GETCURSEL));
}

int CTabCtrl::SetCurSel(int item)
{
    // Returns the previous selection, or -1. The control sends no TCN_SELCHANGING or TCN_SELCHANGE
    // for this, so the caller must switch pages itself.
    return int(SendMessage(TCM_SETCURSEL, WPARAM(item)));
}

void CTabCtrl::SetCurFocus(int item)
{
    // Without the button style, moving the focus also selects the tab and does send the selection
    // notifications.
    SendMessage(TCM_SETCURFOCUS, WPARAM(item));
}

int CTabCtrl::GetCurFocus() const
{
    return int(SendMessage(TCM_GETCURFOCUS));
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    // Width and height each travel in 16 bits, and the previous size is unpacked in the same
    // order.
    const LRESULT previous = SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
    return CSize(short(LOWORD(previous)), short(HIWORD(previous)));
}

void CTabCtrl::SetPadding(CSize size)
{
    SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy));
}

int CTabCtrl::GetRowCount() const
{
    return int(SendMessage(TCM_GETROWCOUNT));
}

int CTabCtrl::SetMinTabWidth(int width)
{
    // A width of -1 restores the default minimum.
    return int(SendMessage(TCM_SETMINTABWIDTH, 0, width));
}

DWORD CTabCtrl::GetExtendedStyle() const
{
    return DWORD(SendMessage(TCM_GETEXTENDEDSTYLE));
}

DWORD CTabCtrl::SetExtendedStyle(DWORD newStyle, DWORD mask)
{
    // Bits outside mask keep their value, but a mask of 0 applies newStyle as a whole.
    return DWORD(SendMessage(TCM_SETEXTENDEDSTYLE, mask, LPARAM(newStyle)));
}

DWORD CTabCtrl::GetItemState(int item, DWORD mask) const
{
    TCITEMA tabItem{};
    tabItem.mask = TCIF_STATE;
    tabItem.dwStateMask = mask;
    // A failed lookup gives 0, the same answer as a tab with none of the asked bits set.
    return GetItem(item, &tabItem) ? tabItem.dwState : 0;
}

BOOL CTabCtrl::SetItemState(int item, DWORD mask, DWORD state)
{
    TCITEMA tabItem{};
    tabItem.mask = TCIF_STATE;
    tabItem.dwState = state;
    // Limits the change to these bits; a bit in mask that is clear in state is turned off.
    tabItem.dwStateMask = mask;
    return SetItem(item, &tabItem);
}

LONG CTabCtrl::InsertItem(int item, TCITEMA* tabItem)
{
    // Returns the new tab's index, or -1 on failure.
    return LONG(SendMessage(TCM_INSERTITEMA, WPARAM(item), reinterpret_cast<LPARAM>(tabItem)));
}

LONG CTabCtrl::InsertItem(int item, LPCSTR text)
{
    // Selects the five-argument overload, where the mask comes first. The zeros for image and
    // param are ignored because their mask bits are not set.
    return InsertItem(TCIF_TEXT, item, text, 0, 0);
}

LONG CTabCtrl::InsertItem(int item, LPCSTR text, int image)
{
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, item, text, image, 0);
}

LONG CTabCtrl::InsertItem(UINT mask, int item, LPCSTR text, int image, LPARAM param)
{
    // state and stateMask are 0, so the new tab starts with no state bits.
    return InsertItem(mask, item, text, image, param, 0, 0);
}

LONG CTabCtrl::InsertItem(UINT mask, int item, LPCSTR text, int image, LPARAM param, DWORD state, DWORD stateMask)
{
    TCITEMA tabItem{};
    tabItem.mask = mask;
    // The structure is shared with reading calls and so wants a writable pointer; insertion just
    // reads the text.
    tabItem.pszText = const_cast<LPSTR>(text);
    tabItem.iImage = image;
    tabItem.lParam = param;
    tabItem.dwState = state;
    tabItem.dwStateMask = stateMask;
    return InsertItem(item, &tabItem);
}

BOOL CTabCtrl::DeleteItem(int item)
{
    return BOOL(SendMessage(TCM_DELETEITEM, WPARAM(item)));
}

BOOL CTabCtrl::DeleteAllItems()
{
    return BOOL(SendMessage(TCM_DELETEALLITEMS));
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect)
{
    // TRUE turns a wanted display area into the window rectangle it needs; FALSE turns a window
    // rectangle into the area left for page content. rect is changed in place.
    SendMessage(TCM_ADJUSTRECT, WPARAM(larger), reinterpret_cast<LPARAM>(rect));
}

int CTabCtrl::HitTest(TCHITTESTINFO* info) const
{
    // The caller fills in the point; the control writes the hit flags, and the result is -1 when
    // no tab is there.
    return int(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

void CTabCtrl::DeselectAll(BOOL excludeFocus)
{
    SendMessage(TCM_DESELECTALL, WPARAM(excludeFocus));
}

BOOL CTabCtrl::HighlightItem(int item, BOOL highlight)
{
    // The on/off value goes in the low word, as the message requires.
    return BOOL(SendMessage(TCM_HIGHLIGHTITEM, WPARAM(item), MAKELPARAM(highlight, 0)));
}
