// What assistive clients learn of a visual container: itself (a grouping),
// its objects as children 1..n and, with scroll bars, the vertical (n + 1)
// and horizontal (n + 2) bar as objects of their own.
#include "platform/afxwin/CWnd.h"
#include "platform/user/WinEvent.h"
#include "toolkit/visual/KTVisualContainer.h"

namespace {

constexpr LONG kRoleGrouping = 20;
constexpr long kSelectTakeFocus = 1;
constexpr long kSelectTakeSelection = 2;

// Builds the child argument for a call passed on to an object. The container's number for that
// object means nothing to the object itself, so it is always asked about CHILDID_SELF.
VARIANT SelfChild()
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

}  // namespace

// Turns a 1-based child id into an array index: with 3 objects, id 1 gives index 0 and id 3 gives
// index 2, while 0, 4 and 5 (the container and its two bars) give null. An empty container gives
// null for every id. Ids are positions, so adding or removing an object renumbers those behind it
// and both bars.
CKTBaseVisualObject* CKTVisualContainer::ChildObject(const VARIANT& child) const
{
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > GetCount()) return nullptr;
    return GetAt(child.lVal - 1);
}

HRESULT CKTVisualContainer::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    const HWND owner = m_pWndOwner != nullptr ? m_pWndOwner->GetSafeHwnd() : nullptr;
    // An owner that is missing, has no window yet or has no parent ends in S_FALSE with a null
    // parent.
    const HWND ownerParent = owner != nullptr ? ::GetParent(owner) : nullptr;
    if (ownerParent == nullptr) return S_FALSE;
    return AccessibleObjectFromWindow(ownerParent, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                      reinterpret_cast<void**>(parent));
}

// The two bars count as soon as scroll bars are enabled, whether or not they show at the moment.
// The numbering in get_accChild and accLocation rests on the same flag and must stay in step with
// it.
HRESULT CKTVisualContainer::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = GetCount() + (m_bScrollBarsEnabled ? 2 : 0);
    return S_OK;
}

HRESULT CKTVisualContainer::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    // Only the bars are handed out as objects. For a visual object the answer is S_FALSE and null,
    // and the caller goes on asking the container with that child id.
    if (!m_bScrollBarsEnabled || (id != GetCount() + 1 && id != GetCount() + 2)) return S_FALSE;
    CKTVisualScrollBar& bar = id == GetCount() + 1 ? m_ScrollBarVert : m_ScrollBarHorz;
    *object = bar.GetIDispatch(TRUE);
    return *object != nullptr ? S_OK : S_FALSE;
}

HRESULT CKTVisualContainer::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    if (CKTBaseVisualObject* object = ChildObject(child)) return object->get_accName(SelfChild(), name);
    // ChildObject also gives null for the bars and for ids out of range, so this test lets only
    // the container itself through to the window text.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    CString text;
    if (m_pWndOwner != nullptr && m_pWndOwner->GetSafeHwnd() != nullptr) m_pWndOwner->GetWindowText(text);
    if (text.IsEmpty()) text = "Visual Container";
    return KTAccessibleText(text, name);
}

HRESULT CKTVisualContainer::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    if (CKTBaseVisualObject* object = ChildObject(child)) return object->get_accValue(SelfChild(), value);
    return S_FALSE;
}

HRESULT CKTVisualContainer::get_accDescription(VARIANT child, BSTR* description)
{
    if (description == nullptr) return E_INVALIDARG;
    *description = nullptr;
    if (CKTBaseVisualObject* object = ChildObject(child))
        return object->get_accDescription(SelfChild(), description);
    return S_FALSE;
}

HRESULT CKTVisualContainer::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    if (CKTBaseVisualObject* object = ChildObject(child)) return object->get_accRole(SelfChild(), role);
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    role->vt = VT_I4;
    role->lVal = kRoleGrouping;
    return S_OK;
}

HRESULT CKTVisualContainer::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    if (CKTBaseVisualObject* object = ChildObject(child)) return object->get_accState(SelfChild(), state);
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    state->vt = VT_I4;
    state->lVal = 0;
    return S_OK;
}

HRESULT CKTVisualContainer::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (action == nullptr) return E_INVALIDARG;
    *action = nullptr;
    if (CKTBaseVisualObject* object = ChildObject(child))
        return object->get_accDefaultAction(SelfChild(), action);
    return S_FALSE;
}

HRESULT CKTVisualContainer::accSelect(long flags, VARIANT child)
{
    if (child.vt != VT_I4) return E_INVALIDARG;
    CKTBaseVisualObject* object = ChildObject(child);
    // The flags are compared whole, not bit by bit: 1 or 2 is accepted, the combination 3 is
    // refused. Both accepted values do the same thing, replacing the selection, and only in edit
    // mode.
    if ((flags != kSelectTakeFocus && flags != kSelectTakeSelection) || object == nullptr || !m_bEditMode)
        return S_FALSE;
    Select(object, FALSE);
    return S_OK;
}

HRESULT CKTVisualContainer::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    const HWND owner = m_pWndOwner != nullptr ? m_pWndOwner->GetSafeHwnd() : nullptr;
    if (owner == nullptr || child.vt != VT_I4) return S_FALSE;
    CKTRect area;
    if (CKTBaseVisualObject* object = ChildObject(child)) {
        area = object->GetRect();
        // Object rectangles are in content coordinates: with a scroll offset of 100, an object at
        // left 150 appears at client position 50. The bars' rectangles are used unshifted.
        if (m_bScrollBarsEnabled) area.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    } else if (m_bScrollBarsEnabled && child.lVal == GetCount() + 1) {
        area = m_ScrollBarVert.GetRect();
    } else if (m_bScrollBarsEnabled && child.lVal == GetCount() + 2) {
        area = m_ScrollBarHorz.GetRect();
    } else {
        return S_FALSE;
    }
    // Edges are cut to whole pixels before the size is taken, so that size and corner agree: left
    // 10.6 and right 20.4 give 10 and 20, a width of 10. Only the corner needs converting to
    // screen coordinates, as the size is unaffected.
    POINT topLeft{static_cast<LONG>(area.left), static_cast<LONG>(area.top)};
    ::ClientToScreen(owner, &topLeft);
    *left = topLeft.x;
    *top = topLeft.y;
    *width = static_cast<LONG>(area.right) - static_cast<LONG>(area.left);
    *height = static_cast<LONG>(area.bottom) - static_cast<LONG>(area.top);
    return S_OK;
}

HRESULT CKTVisualContainer::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    const HWND owner = m_pWndOwner != nullptr ? m_pWndOwner->GetSafeHwnd() : nullptr;
    if (owner == nullptr) return S_FALSE;
    POINT point{static_cast<LONG>(left), static_cast<LONG>(top)};
    ::ScreenToClient(owner, &point);
    const CKTPoint at(point.x, point.y);
    // The bars are tested first, so a bar wins over an object at the same point.
    if (m_bScrollBarsEnabled) {
        for (CKTVisualScrollBar* bar : {&m_ScrollBarVert, &m_ScrollBarHorz}) {
            if (!bar->GetRect().PtInRect(at)) continue;
            child->vt = VT_DISPATCH;
            child->pdispVal = bar->GetIDispatch(TRUE);
            return S_OK;
        }
    }
    CKTBaseVisualObject* object = GetFromDoublePoint(at);
    const int index = object != nullptr ? FindIndex(object) : -1;
    child->vt = VT_I4;
    // The reverse of ChildObject: index 2 becomes id 3. A miss, a hidden object or one not in the
    // array gives 0, which is CHILDID_SELF, the container itself.
    child->lVal = object != nullptr && object->IsVisible() && index >= 0 ? index + 1 : 0;
    return S_OK;
}

HRESULT CKTVisualContainer::accDoDefaultAction(VARIANT)
{
    return S_FALSE;
}

