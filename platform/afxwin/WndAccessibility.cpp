// CWnd's accessibility: its own IAccessible (an interface part forwarding
// to the overridable members) and the defaults, which answer as the
// window's standard client object.
#include "platform/afxwin/CWnd.h"

// Answers accessibility clients in three steps. WM_GETOBJECT hands out the window's IAccessible
// part, a call on the part goes to the CWnd member of the same name, and that member by default
// asks a system object created on first use and kept in m_pStdObject.
BEGIN_INTERFACE_MAP(CWnd, CCmdTarget)
    INTERFACE_PART(CWnd, IID_IAccessible, Accessible)
    INTERFACE_PART(CWnd, IID_IDispatch, Accessible)
END_INTERFACE_MAP()

IMPLEMENT_IUNKNOWN_PARTS(CWnd, Accessible)

void CWnd::EnableActiveAccessibility()
{
    // Until this is set, OnGetObject leaves even client-area requests to the default handling.
    m_bEnableActiveAccessibility = TRUE;
}

BOOL CWnd::EnsureStdObj()
{
    // Created once and reused. Without a window there is nothing to create it for, and the calls
    // that need it then return E_FAIL.
    if (m_pStdObject != nullptr)
        return TRUE;
    if (m_hWnd == nullptr)
        return FALSE;
    return SUCCEEDED(::CreateStdAccessibleObject(m_hWnd, OBJID_CLIENT, IID_IAccessible,
                                                 reinterpret_cast<void**>(&m_pStdObject)));
}

LRESULT CWnd::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // The cast compares 32 bits only. OBJID_CLIENT is -4, and a 64-bit lParam may arrive as
    // 0x00000000FFFFFFFC, which would not equal it uncast.
    if (m_bEnableActiveAccessibility && LONG(lParam) == OBJID_CLIENT)
        return ::LresultFromObject(IID_IAccessible, wParam, GetInterface(&IID_IAccessible));
    return Default();
}

// Each IAccessible call: the part hands it to the window's member, whose
// default asks the standard object.
#define MARLEVO_ACCESSIBLE_CALL(name, params, args)               \
    STDMETHODIMP CWnd::XAccessible::name params                   \
    {                                                             \
        METHOD_PROLOGUE(CWnd, Accessible)                         \
        return pThis->name args;                                  \
    }                                                             \
    HRESULT CWnd::name params                                     \
    {                                                             \
        return EnsureStdObj() ? m_pStdObject->name args : E_FAIL; \
    }

// Each line defines two functions, so get_accName on the part calls CWnd::get_accName, which calls
// the standard object's. Both lists must name the arguments in the interface's own order:
// accSelect takes the child last, accNavigate in the middle.
MARLEVO_ACCESSIBLE_CALL(get_accParent, (IDispatch** parent), (parent))
MARLEVO_ACCESSIBLE_CALL(get_accChildCount, (long* count), (count))
MARLEVO_ACCESSIBLE_CALL(get_accChild, (VARIANT child, IDispatch** object), (child, object))
MARLEVO_ACCESSIBLE_CALL(get_accName, (VARIANT child, BSTR* name), (child, name))
MARLEVO_ACCESSIBLE_CALL(get_accValue, (VARIANT child, BSTR* value), (child, value))
MARLEVO_ACCESSIBLE_CALL(get_accDescription, (VARIANT child, BSTR* description), (child, description))
MARLEVO_ACCESSIBLE_CALL(get_accRole, (VARIANT child, VARIANT* role), (child, role))
MARLEVO_ACCESSIBLE_CALL(get_accState, (VARIANT child, VARIANT* state), (child, state))
MARLEVO_ACCESSIBLE_CALL(get_accHelp, (VARIANT child, BSTR* help), (child, help))
MARLEVO_ACCESSIBLE_CALL(get_accHelpTopic, (BSTR* helpFile, VARIANT child, long* topic), (helpFile, child, topic))
MARLEVO_ACCESSIBLE_CALL(get_accKeyboardShortcut, (VARIANT child, BSTR* shortcut), (child, shortcut))
MARLEVO_ACCESSIBLE_CALL(get_accFocus, (VARIANT* child), (child))
MARLEVO_ACCESSIBLE_CALL(get_accSelection, (VARIANT* children), (children))
MARLEVO_ACCESSIBLE_CALL(get_accDefaultAction, (VARIANT child, BSTR* action), (child, action))
MARLEVO_ACCESSIBLE_CALL(accSelect, (long flags, VARIANT child), (flags, child))
MARLEVO_ACCESSIBLE_CALL(accLocation, (long* left, long* top, long* width, long* height, VARIANT child), (left, top, width, height, child))
MARLEVO_ACCESSIBLE_CALL(accNavigate, (long direction, VARIANT start, VARIANT* end), (direction, start, end))
MARLEVO_ACCESSIBLE_CALL(accHitTest, (long left, long top, VARIANT* child), (left, top, child))
MARLEVO_ACCESSIBLE_CALL(accDoDefaultAction, (VARIANT child), (child))
MARLEVO_ACCESSIBLE_CALL(put_accName, (VARIANT child, BSTR name), (child, name))
MARLEVO_ACCESSIBLE_CALL(put_accValue, (VARIANT child, BSTR value), (child, value))

#undef MARLEVO_ACCESSIBLE_CALL
