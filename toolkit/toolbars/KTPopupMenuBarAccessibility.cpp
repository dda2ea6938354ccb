// The popup menu bar as an accessible object and on the frame's idle pass.
#include "platform/a11y/Accessible.h"
#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// Child id 0 stands for the bar itself, any other id for one of its items. A VARIANT that
// KTChildId rejects counts as not the bar, so the getters below pass it on to CKTToolBar.
bool IsBarSelf(const VARIANT& child)
{
    LONG id = -1;
    return KTChildId(child, id) && id == 0;
}

// Writes through the pointer unchecked, so callers must rule out null first. Whatever the VARIANT
// held before is overwritten, not cleared.
HRESULT BarIntAnswer(LONG value, VARIANT* out)
{
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

}  // namespace

// Both arguments are ignored: the frame is worked out here, and its own m_bAutoMenuEnable decides
// about items without a handler.
void CKTPopupMenuBar::OnUpdateCmdUI(CFrameWnd* /*target*/, BOOL /*disableIfNoHandler*/)
{
    if (m_bTrackMode || GetSafeHwnd() == nullptr || !IsWindowVisible()) return;
    CWnd* commands = GetCommandTarget();
    // The IsFrameWnd test must come before the cast, since the command target may be null or a
    // plain window.
    CFrameWnd* frame = commands != nullptr && commands->IsFrameWnd() ? static_cast<CFrameWnd*>(commands)
                                                                     : GetTopLevelFrame();
    if (frame == nullptr) return;
    UpdateButtonsCmdUI(frame, frame->m_bAutoMenuEnable);
}

CString CKTPopupMenuBar::AccessibleBarName() const
{
    const CKTPopupMenu* popup = GetPopupMenu();
    const CKTToolbarMenuButton* button = popup != nullptr ? popup->GetParentButton() : nullptr;
    CString name = button != nullptr ? button->m_strText : CString();
    // Covers a missing popup, a missing parent button and a button without text alike.
    if (name.IsEmpty()) name = m_bListMode ? "List" : "Popup";
    // For example, "Save &As" becomes "Save_As".
    name.Remove('&');
    name.Replace(' ', '_');
    return name;
}

HRESULT CKTPopupMenuBar::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    const CKTPopupMenu* popup = GetPopupMenu();
    // Without a popup window the caller gets S_FALSE and the null parent set above.
    if (popup == nullptr || popup->GetSafeHwnd() == nullptr) return S_FALSE;
    // On success the caller owns the returned reference and must release it.
    return ::AccessibleObjectFromWindow(popup->GetSafeHwnd(), OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(parent));
}

HRESULT CKTPopupMenuBar::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    if (IsBarSelf(child)) return KTAccessibleText(AccessibleBarName(), name);
    return CKTToolBar::get_accName(child, name);
}

HRESULT CKTPopupMenuBar::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    if (IsBarSelf(child)) return BarIntAnswer(m_bListMode ? kListRole : kBarRole, role);
    return CKTToolBar::get_accRole(child, role);
}

HRESULT CKTPopupMenuBar::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    // The bar's own state is constant; only its items' states come from CKTToolBar.
    if (IsBarSelf(child)) return BarIntAnswer(kBarState, state);
    return CKTToolBar::get_accState(child, state);
}
