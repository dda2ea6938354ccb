// CWnd's accessibility: its own IAccessible (an interface part forwarding
// to the overridable members) and the defaults, which answer as the
// window's standard client object.
#include "platform/afxwin/CWnd.h"

BEGIN_INTERFACE_MAP(CWnd, CCmdTarget)
    INTERFACE_PART(CWnd, IID_IAccessible, Accessible)
    INTERFACE_PART(CWnd, IID_IDispatch, Accessible)
END_INTERFACE_MAP()

IMPLEMENT_IUNKNOWN_PARTS(CWnd, Accessible)

void CWnd::EnableActiveAccessibility()
{
    m_bEnableActiveAccessibility = TRUE;
}

BOOL CWnd::EnsureStdObj()
{
    if (m_pStdObject != nullptr)
        return TRUE;
    if (m_hWnd == nullptr)
        return FALSE;
    return SUCCEEDED(::CreateStdAccessibleObject(m_hWnd, OBJID_CLIENT, IID_IAccessible,
                                                 reinterpret_cast<void**>(&m_pStdObject)));
}

LRESULT CWnd::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    if (m_bEnableActiveAccessibility && LONG(lParam) == OBJID_CLIENT)
        return ::LresultFromObject(IID_IAccessible, wParam, GetInterface(&IID_IAccessible));
    return Default();
}

STDMETHODIMP CWnd::XAccessible::get_accParent(IDispatch** parent)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accParent(parent);
}

HRESULT CWnd::get_accParent(IDispatch** parent)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accParent(parent);
}

STDMETHODIMP CWnd::XAccessible::get_accChildCount(long* count)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accChildCount(count);
}

HRESULT CWnd::get_accChildCount(long* count)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accChildCount(count);
}

STDMETHODIMP CWnd::XAccessible::get_accChild(VARIANT child, IDispatch** object)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accChild(child, object);
}

HRESULT CWnd::get_accChild(VARIANT child, IDispatch** object)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accChild(child, object);
}

STDMETHODIMP CWnd::XAccessible::get_accName(VARIANT child, BSTR* name)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accName(child, name);
}

HRESULT CWnd::get_accName(VARIANT child, BSTR* name)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accName(child, name);
}

STDMETHODIMP CWnd::XAccessible::get_accValue(VARIANT child, BSTR* value)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accValue(child, value);
}

HRESULT CWnd::get_accValue(VARIANT child, BSTR* value)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accValue(child, value);
}

STDMETHODIMP CWnd::XAccessible::get_accDescription(VARIANT child, BSTR* description)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accDescription(child, description);
}

HRESULT CWnd::get_accDescription(VARIANT child, BSTR* description)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accDescription(child, description);
}

STDMETHODIMP CWnd::XAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accRole(child, role);
}

HRESULT CWnd::get_accRole(VARIANT child, VARIANT* role)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accRole(child, role);
}

STDMETHODIMP CWnd::XAccessible::get_accState(VARIANT child, VARIANT* state)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accState(child, state);
}

HRESULT CWnd::get_accState(VARIANT child, VARIANT* state)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accState(child, state);
}

STDMETHODIMP CWnd::XAccessible::get_accHelp(VARIANT child, BSTR* help)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accHelp(child, help);
}

HRESULT CWnd::get_accHelp(VARIANT child, BSTR* help)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accHelp(child, help);
}

STDMETHODIMP CWnd::XAccessible::get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accHelpTopic(helpFile, child, topic);
}

HRESULT CWnd::get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accHelpTopic(helpFile, child, topic);
}

STDMETHODIMP CWnd::XAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accKeyboardShortcut(child, shortcut);
}

HRESULT CWnd::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accKeyboardShortcut(child, shortcut);
}

STDMETHODIMP CWnd::XAccessible::get_accFocus(VARIANT* child)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accFocus(child);
}

HRESULT CWnd::get_accFocus(VARIANT* child)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accFocus(child);
}

STDMETHODIMP CWnd::XAccessible::get_accSelection(VARIANT* children)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accSelection(children);
}

HRESULT CWnd::get_accSelection(VARIANT* children)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accSelection(children);
}

STDMETHODIMP CWnd::XAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->get_accDefaultAction(child, action);
}

HRESULT CWnd::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->get_accDefaultAction(child, action);
}

STDMETHODIMP CWnd::XAccessible::accSelect(long flags, VARIANT child)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->accSelect(flags, child);
}

HRESULT CWnd::accSelect(long flags, VARIANT child)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->accSelect(flags, child);
}

STDMETHODIMP CWnd::XAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->accLocation(left, top, width, height, child);
}

HRESULT CWnd::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->accLocation(left, top, width, height, child);
}

STDMETHODIMP CWnd::XAccessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->accNavigate(direction, start, end);
}

HRESULT CWnd::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->accNavigate(direction, start, end);
}

STDMETHODIMP CWnd::XAccessible::accHitTest(long left, long top, VARIANT* child)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->accHitTest(left, top, child);
}

HRESULT CWnd::accHitTest(long left, long top, VARIANT* child)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->accHitTest(left, top, child);
}

STDMETHODIMP CWnd::XAccessible::accDoDefaultAction(VARIANT child)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->accDoDefaultAction(child);
}

HRESULT CWnd::accDoDefaultAction(VARIANT child)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->accDoDefaultAction(child);
}

STDMETHODIMP CWnd::XAccessible::put_accName(VARIANT child, BSTR name)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->put_accName(child, name);
}

HRESULT CWnd::put_accName(VARIANT child, BSTR name)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->put_accName(child, name);
}

STDMETHODIMP CWnd::XAccessible::put_accValue(VARIANT child, BSTR value)
{
    METHOD_PROLOGUE(CWnd, Accessible)
    return pThis->put_accValue(child, value);
}

HRESULT CWnd::put_accValue(VARIANT child, BSTR value)
{
    if (!EnsureStdObj())
        return E_FAIL;
    return m_pStdObject->put_accValue(child, value);
}
