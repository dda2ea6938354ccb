// The tab row's buttons for assistive clients: each button whose client is
// not empty is a child after the tabs and the active window, in the order
// the row lists them, and answers with its own accessible object.
#include "platform/a11y/Accessible.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/docking/KTTabButton.h"
#include "toolkit/docking/KTTabWnd.h"

namespace {

// The buttons assistive clients reach, in list order.
std::vector<CKTTabButton*> ReachableButtons(const std::vector<CKTTabButton*>& buttons)
{
    std::vector<CKTTabButton*> reachable;
    for (CKTTabButton* button : buttons) {
        if (button == nullptr || button->GetSafeHwnd() == nullptr) continue;
        CRect client;
        button->GetClientRect(&client);
        if (!client.IsRectEmpty()) reachable.push_back(button);
    }
    return reachable;
}

HRESULT ButtonObject(CKTTabButton* button, IDispatch** object)
{
    return ::AccessibleObjectFromWindow(button->GetSafeHwnd(), OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(object));
}

}  // namespace

HRESULT CKTTabWnd::get_accChildCount(long* count)
{
    const HRESULT result = CKTBaseTabWnd::get_accChildCount(count);
    if (result == S_OK) *count += static_cast<long>(ReachableButtons(m_buttons).size());
    return result;
}

HRESULT CKTTabWnd::get_accChild(VARIANT child, IDispatch** object)
{
    LONG id = 0;
    const LONG first = static_cast<LONG>(GetVisibleTabCount()) + 2;
    if (object != nullptr && KTChildId(child, id) && id >= first) {
        const std::vector<CKTTabButton*> buttons = ReachableButtons(m_buttons);
        if (static_cast<size_t>(id - first) < buttons.size()) {
            *object = nullptr;
            return ButtonObject(buttons[id - first], object);
        }
    }
    return CKTBaseTabWnd::get_accChild(child, object);
}

HRESULT CKTTabWnd::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    for (CKTTabButton* button : ReachableButtons(m_buttons)) {
        CRect rect;
        button->GetWindowRect(&rect);
        if (!rect.PtInRect(CPoint(left, top))) continue;
        IDispatch* object = nullptr;
        if (ButtonObject(button, &object) != S_OK || object == nullptr) break;
        child->vt = VT_DISPATCH;
        child->pdispVal = object;
        return S_OK;
    }
    return CKTBaseTabWnd::accHitTest(left, top, child);
}
