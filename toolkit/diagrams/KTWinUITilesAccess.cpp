// What assistive clients learn of the tile board: a table whose children
// are the scroll bar (1), the open view (2) and the laid-out items.
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visual/KTVisualHelpers.h"

namespace {

constexpr long kScrollBarId = 1;
constexpr long kViewId = 2;
// Items are numbered from 2 while no view window exists and from 3 while one does, so an item's id
// shifts when a view opens or closes.
constexpr long kFirstItemId = 2;
constexpr LONG kRoleTable = 24;
constexpr LONG kTakeFocus = 1;
constexpr LONG kTakeSelection = 2;

}  // namespace

// Turns a child id into a list index, the inverse of GetAccChildID. With a view open, id 5 becomes
// 5 - 2 - 1 = 2, the third object; without one it is the fourth. Ids 0 and 1, and id 2 while a
// view is open, give a negative index and so nullptr, which callers treat as no such item.
CKTWinUIBaseObject* CKTWinUITiles::GetAccChildObject(long id) const
{
    long index = id - kFirstItemId;
    if (m_pWndView != nullptr && m_pWndView->GetSafeHwnd() != nullptr) --index;
    const POSITION position = index >= 0 ? m_lstAccObjects.FindIndex(index) : nullptr;
    return position != nullptr ? m_lstAccObjects.GetAt(position) : nullptr;
}

// Walks the list, counting an id for each entry, so the id depends on the current list order. A
// null, hidden or unlisted item gives 0, which equals CHILDID_SELF and therefore reads as the
// board itself.
long CKTWinUITiles::GetAccChildID(const CKTWinUIBaseObject* item) const
{
    if (item == nullptr || !item->m_bIsVisible) return 0;
    // This offset must match the one GetAccChildObject subtracts, or ids handed out here would
    // resolve to a neighbouring item.
    long id = kFirstItemId + (m_pWndView != nullptr && m_pWndView->GetSafeHwnd() != nullptr ? 1 : 0);
    for (POSITION position = m_lstAccObjects.GetHeadPosition(); position != nullptr; ++id)
        if (m_lstAccObjects.GetNext(position) == item) return id;
    return 0;
}

// Counts the listed objects plus the scroll bar, plus the view while its window exists: three
// objects and an open view make 5, matching ids 1 to 5.
HRESULT CKTWinUITiles::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = static_cast<long>(m_lstAccObjects.GetCount()) + 1 +
             (m_pWndView != nullptr && m_pWndView->GetSafeHwnd() != nullptr ? 1 : 0);
    return S_OK;
}

// Only the scroll bar and the view have accessible objects of their own. Items end in S_FALSE with
// a null object, the convention for simple elements, which a client queries through the board with
// their id.
HRESULT CKTWinUITiles::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr || child.vt != VT_I4) return E_INVALIDARG;
    *object = nullptr;
    if (child.lVal == kScrollBarId) {
        *object = m_ScrollBar.GetIDispatch(TRUE);
        return *object != nullptr ? S_OK : S_FALSE;
    }
    if (child.lVal == kViewId && m_pWndView != nullptr && m_pWndView->GetSafeHwnd() != nullptr) {
        const HRESULT result = ::AccessibleObjectFromWindow(m_pWndView->GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                            IID_IAccessible, reinterpret_cast<void**>(object));
        return result == S_OK && *object != nullptr ? S_OK : S_FALSE;
    }
    return S_FALSE;
}

HRESULT CKTWinUITiles::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    if (child.vt != VT_I4) return S_FALSE;
    if (child.lVal == CHILDID_SELF) {
        CString text = m_strCaption;
        // The caption comes first, then the owner window's text, and the fixed name is used only
        // if that window exists but has no text.
        if (text.IsEmpty() && m_pWndOwner != nullptr && GetOwnerHwnd() != nullptr) {
            m_pWndOwner->GetWindowText(text);
            if (text.IsEmpty()) text = "WinUITiles";
        }
        KTAccessibleText(text, name);
        return S_OK;
    }
    const CKTWinUIBaseObject* item = GetAccChildObject(child.lVal);
    if (item == nullptr) return S_FALSE;
    KTAccessibleText(item->GetAccName(), name);
    return S_OK;
}

HRESULT CKTWinUITiles::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    if (child.vt != VT_I4 || child.lVal == CHILDID_SELF) return S_FALSE;
    const CKTWinUIBaseObject* item = GetAccChildObject(child.lVal);
    if (item == nullptr) return S_FALSE;
    CString text = item->GetAccValue();
    const auto* tile = dynamic_cast<const CKTWinUITile*>(item);
    // A tile without a value of its own reports its badge number. Zero counts and reads as "0"; a
    // negative number leaves the value empty and the answer is S_FALSE.
    if (text.IsEmpty() && tile != nullptr && tile->GetBadgeNumber() >= 0) text.Format("%d", tile->GetBadgeNumber());
    if (text.IsEmpty()) return S_FALSE;
    KTAccessibleText(text, value);
    return S_OK;
}

HRESULT CKTWinUITiles::get_accDescription(VARIANT child, BSTR* description)
{
    if (description == nullptr || (child.vt != VT_I4 && child.lVal != 0)) return E_INVALIDARG;
    *description = nullptr;
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) return KTAccessibleText("WinUITiles Table", description);
    const CKTWinUIBaseObject* item = child.vt == VT_I4 ? GetAccChildObject(child.lVal) : nullptr;
    if (item == nullptr) return S_FALSE;
    CString text = item->GetAccDescription();
    // The tile's text stands in only when the item has no description; other kinds of item have no
    // such fallback.
    if (const auto* tile = dynamic_cast<const CKTWinUITile*>(item); text.IsEmpty() && tile != nullptr)
        text = tile->GetText();
    if (text.IsEmpty()) return S_FALSE;
    KTAccessibleText(text, description);
    return S_OK;
}

HRESULT CKTWinUITiles::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr || (child.vt != VT_I4 && child.lVal != 0)) return E_INVALIDARG;
    // Only a VT_I4 child other than CHILDID_SELF is looked up as an item; what remains is answered
    // with the table role.
    if (child.vt == VT_I4 && child.lVal != CHILDID_SELF) {
        const CKTWinUIBaseObject* item = GetAccChildObject(child.lVal);
        if (item == nullptr) return S_FALSE;
        role->vt = VT_I4;
        role->lVal = item->GetAccRole();
        return S_OK;
    }
    role->vt = VT_I4;
    role->lVal = kRoleTable;
    return S_OK;
}

HRESULT CKTWinUITiles::get_accState(VARIANT child, VARIANT* state)
{
    // A null output is refused like every other operation's.
    if (state == nullptr) return E_INVALIDARG;
    state->vt = VT_I4;
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
        state->lVal = 0;
        return S_OK;
    }
    const CKTWinUIBaseObject* item = child.vt == VT_I4 ? GetAccChildObject(child.lVal) : nullptr;
    // An id that matches no item still succeeds, with this fixed state in place of the S_FALSE
    // that the name and role queries return.
    state->lVal = item != nullptr ? item->GetAccState() : 0x300000;
    return S_OK;
}

HRESULT CKTWinUITiles::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (action == nullptr) return E_INVALIDARG;
    *action = nullptr;
    if (child.vt != VT_I4 || child.lVal <= 0) return S_FALSE;
    const CKTWinUIBaseObject* item = GetAccChildObject(child.lVal);
    if (item == nullptr) return S_FALSE;
    KTAccessibleText(item->GetAccDefaultAction(), action);
    return S_OK;
}

HRESULT CKTWinUITiles::accSelect(long flags, VARIANT child)
{
    if (child.vt != VT_I4) return E_INVALIDARG;
    // The flags are compared as a whole, not tested bit by bit, so the combination 1 | 2 = 3 is
    // declined. Both accepted values lead to the same SelectObject call, which also raises the
    // focus event.
    if (flags == 0 || child.lVal == CHILDID_SELF || (flags != kTakeFocus && flags != kTakeSelection)) return S_FALSE;
    CKTWinUIBaseObject* item = GetAccChildObject(child.lVal);
    if (item == nullptr) return S_FALSE;
    SelectObject(item);
    return S_OK;
}

HRESULT CKTWinUITiles::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    const HWND host = GetOwnerHwnd();
    if (host == nullptr) return S_FALSE;
    if (child.vt != VT_I4) return S_OK;
    CRect rect;
    if (child.lVal == CHILDID_SELF) {
        ::GetWindowRect(host, &rect);
    } else {
        const CKTWinUIBaseObject* item = GetAccChildObject(child.lVal);
        if (item == nullptr) return S_OK;
        // Item rectangles are in the host's client coordinates, while clients expect screen
        // coordinates, so both corners are mapped. The board's own rectangle comes from
        // GetWindowRect and is already in screen coordinates.
        rect = KTVisualTruncatedRect(item->m_rect);
        ::MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

// Tests from the outside in: the view's window, any other window covering the host, the scroll
// bar, then the items. The view and scroll bar are returned as objects, an item as its id.
HRESULT CKTWinUITiles::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    const HWND host = GetOwnerHwnd();
    if (host == nullptr) {
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    const POINT screen{static_cast<LONG>(left), static_cast<LONG>(top)};
    const HWND under = ::WindowFromPoint(screen);
    const HWND view = m_pWndView != nullptr ? m_pWndView->GetSafeHwnd() : nullptr;
    if (under != nullptr && view != nullptr && under == view) {
        child->vt = VT_DISPATCH;
        // Cleared before the call so that the check afterwards can't read a stale pointer from the
        // caller's VARIANT.
        child->pdispVal = nullptr;
        const HRESULT result = ::AccessibleObjectFromWindow(view, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                            reinterpret_cast<void**>(&child->pdispVal));
        return result == S_OK && child->pdispVal != nullptr ? S_OK : S_FALSE;
    }
    // Another window lies at this point, so the board must not claim it even if one of its items
    // is underneath.
    if (under != nullptr && under != host) {
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    POINT point = screen;
    ::ScreenToClient(host, &point);
    const CKTPoint client(point.x, point.y);
    if (KTVisualHasArea(m_ScrollBar.GetRect()) && KTVisualTruncatedRect(m_ScrollBar.GetRect()).PtInRect(point)) {
        child->vt = VT_DISPATCH;
        child->pdispVal = m_ScrollBar.GetIDispatch(TRUE);
        return child->pdispVal != nullptr ? S_OK : S_FALSE;
    }
    child->vt = VT_I4;
    // When HitTestObject finds nothing, the id is 0, so the client is told that it hit the board
    // itself.
    child->lVal = GetAccChildID(HitTestObject(client));
    return S_OK;
}

// Runs the same OnClickObject path as the mouse and the Enter key, so a client's action opens
// views or posts reports just as a click does.
HRESULT CKTWinUITiles::accDoDefaultAction(VARIANT child)
{
    if (child.vt != VT_I4) return E_INVALIDARG;
    CKTWinUIBaseObject* item = GetAccChildObject(child.lVal);
    if (item == nullptr) return S_FALSE;
    return OnClickObject(item) ? S_OK : S_FALSE;
}
