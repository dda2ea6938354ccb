// A popup menu as an accessible object: a focused menu popup with its bar as
// the one child; questions about the bar's items go to the bar.
#include "toolkit/toolbars/KTPopupMenu.h"

#include "platform/a11y/Accessible.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

constexpr LONG kSelf = 0;
constexpr LONG kBarChild = 1;
constexpr LONG kPopupState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED;

HRESULT IntAnswer(LONG value, VARIANT* out)
{
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// The conversion is tested first, so a child value that KTChildId rejects does not count as the
// popup itself and goes on to the bar.
bool IsSelf(const VARIANT& child)
{
    LONG id = -1;
    return KTChildId(child, id) && id == kSelf;
}

}  // namespace

// The bar answers through its window's accessibility, as any client asks it.
CWnd& CKTPopupMenu::Bar() { return *GetMenuBar(); }

// A popup without an opener button, or whose opener has no text, is named "PopupMenu". Ampersands
// are removed, so an opener labelled "&File" gives "File".
CString CKTPopupMenu::AccessibleName() const
{
    CString name = m_pParentBtn != nullptr ? m_pParentBtn->m_strText : CString();
    if (name.IsEmpty()) name = "PopupMenu";
    name.Remove('&');
    return name;
}

HRESULT CKTPopupMenu::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    // Before the window exists there is no handle to ask about, and the answer is S_FALSE with a
    // null parent.
    HWND owner = GetSafeHwnd() != nullptr ? ::GetParent(GetSafeHwnd()) : nullptr;
    if (owner == nullptr) return S_FALSE;
    return ::AccessibleObjectFromWindow(owner, OBJID_WINDOW, IID_IAccessible, reinterpret_cast<void**>(parent));
}

HRESULT CKTPopupMenu::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = GetMenuBar()->GetSafeHwnd() != nullptr ? 1 : 0;
    return S_OK;
}

HRESULT CKTPopupMenu::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    LONG id = -1;
    // Child 1 is the one id accepted, and just while the bar has a window; 0, the popup itself,
    // gives E_INVALIDARG and a null object.
    if (!KTChildId(child, id) || id != kBarChild || GetMenuBar()->GetSafeHwnd() == nullptr) return E_INVALIDARG;
    return ::AccessibleObjectFromWindow(GetMenuBar()->GetSafeHwnd(), OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(object));
}

HRESULT CKTPopupMenu::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    if (IsSelf(child)) return KTAccessibleText(AccessibleName(), name);
    // The id is handed on unchanged, so the bar reads it by its own numbering and not by the one
    // get_accChild uses.
    return Bar().get_accName(child, name);
}

HRESULT CKTPopupMenu::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    if (IsSelf(child)) return IntAnswer(ROLE_SYSTEM_MENUPOPUP, role);
    return Bar().get_accRole(child, role);
}

HRESULT CKTPopupMenu::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    // The popup reports this fixed state without checking where the focus is.
    if (IsSelf(child)) return IntAnswer(kPopupState, state);
    return Bar().get_accState(child, state);
}
