// What assistive clients learn of a visual object: the object itself
// answers (child 0); it has no children of its own.
#include <cstdio>

#include "platform/afxwin/CWnd.h"
#include "platform/user/WinEvent.h"
#include "toolkit/visual/KTBaseVisualObject.h"

namespace {

// Answers accessibility queries from the object's live fields, so no state is kept between calls.
// The methods share one pattern: a null out-pointer gives E_INVALIDARG, and most then give S_FALSE
// for a child other than the object itself. Being both interactive and enabled is what turns the
// object from a read-only pane into a push button with a default action. Parent and location also
// need the owner window's handle.
constexpr LONG kObjectRolePane = 16;
constexpr LONG kObjectRolePushButton = 43;
constexpr LONG kStateFocusableSelectable = 0x300000;
constexpr LONG kStateReadOnly = 0x40;
constexpr LONG kStateFocusedSelected = 6;

// The type is checked before lVal is read, because lVal is meaningful only in a VT_I4 variant.
bool IsObjectItself(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

}  // namespace

HRESULT CKTBaseVisualObject::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    const HWND owner = GetOwnerHwnd();
    // The parent reported is that of the owner window, not the owner itself; an owner without a
    // parent ends in S_FALSE.
    const HWND ownerParent = owner != nullptr ? ::GetParent(owner) : nullptr;
    if (ownerParent == nullptr) return S_FALSE;
    return AccessibleObjectFromWindow(ownerParent, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                      reinterpret_cast<void**>(parent));
}

HRESULT CKTBaseVisualObject::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    if (!IsObjectItself(child)) return S_FALSE;
    return KTAccessibleText(m_strName, name);
}

HRESULT CKTBaseVisualObject::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    // GetValue returns a plain double, so the missing data object is tested here to tell "no
    // value" from a real number.
    if (!IsObjectItself(child) || GetDataObject(0) == nullptr) return S_FALSE;
    CString text;
    text.Format("%f", GetValue(0));
    return KTAccessibleText(text, value);
}

HRESULT CKTBaseVisualObject::get_accDescription(VARIANT, BSTR* description)
{
    if (description == nullptr) return E_INVALIDARG;
    *description = nullptr;
    return S_FALSE;
}

HRESULT CKTBaseVisualObject::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    if (!IsObjectItself(child)) return S_FALSE;
    role->vt = VT_I4;
    role->lVal = m_bIsInteractive && m_bIsEnabled ? kObjectRolePushButton : kObjectRolePane;
    return S_OK;
}

HRESULT CKTBaseVisualObject::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    if (!IsObjectItself(child)) return S_FALSE;
    LONG bits = kStateFocusableSelectable;
    // A selected, enabled, interactive object yields 0x300006; an unselected one that is not
    // interactive yields 0x300040.
    if (!(m_bIsInteractive && m_bIsEnabled)) bits |= kStateReadOnly;
    if (m_bIsSelected) bits |= kStateFocusedSelected;
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
}

HRESULT CKTBaseVisualObject::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (action == nullptr) return E_INVALIDARG;
    *action = nullptr;
    if (!IsObjectItself(child) || !(m_bIsInteractive && m_bIsEnabled)) return S_FALSE;
    return KTAccessibleText("Open", action);
}

HRESULT CKTBaseVisualObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    const HWND owner = GetOwnerHwnd();
    if (owner == nullptr || !IsObjectItself(child)) return S_FALSE;
    // Edges are truncated one by one and the size is taken from the truncated edges: left 10.6 and
    // right 20.4 give 10 and width 10, where truncating the width 9.8 would give 9.
    POINT topLeft{static_cast<LONG>(m_rect.left), static_cast<LONG>(m_rect.top)};
    ::ClientToScreen(owner, &topLeft);
    *left = topLeft.x;
    *top = topLeft.y;
    *width = static_cast<LONG>(m_rect.right) - static_cast<LONG>(m_rect.left);
    *height = static_cast<LONG>(m_rect.bottom) - static_cast<LONG>(m_rect.top);
    return S_OK;
}

// The point is ignored: with no children to choose from, the answer is the object itself.
HRESULT CKTBaseVisualObject::accHitTest(long, long, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
}
