/*
 * Creates a dialog-template window already bound to its C++ object, and passes a window's leftover
 * commands and notifications to its owner. Both forwarders share one owner test, which rejects a
 * window that is its own owner, so a message is never sent back to the window it came from.
 */
#include "platform/afxframe/DialogChild.h"

#include "platform/afxwin/CWnd.h"
#include "platform/res/Resource.h"

BOOL AfxCreateDialogChild(CWnd* object, LPCSTR templateName, CWnd* parent)
{
    if (!object || !parent)
        return FALSE;
    AfxHookWindowCreate(object);
    HWND window = ::CreateDialogParamA(AfxFindResourceHandle(templateName, RT_DIALOG), templateName, parent->m_hWnd,
                                       nullptr, 0);
    const BOOL hooked = AfxUnhookWindowCreate();
    if (window && hooked && object->m_hWnd == window)
        return TRUE;
    // No window although hooked is set means one was attached and already went, so PostNcDestroy
    // is not called again.
    if (window)
        ::DestroyWindow(window);
    else if (!hooked)
        object->PostNcDestroy();  // no window ever came: told as if it had gone
    return FALSE;
}

namespace {

CWnd* OtherOwner(CWnd* window)
{
    CWnd* owner = window->GetOwner();
    return owner && owner->m_hWnd && owner->m_hWnd != window->m_hWnd ? owner : nullptr;
}

}  // namespace

BOOL AfxForwardCommandToOwner(CWnd* window, WPARAM wParam, LPARAM lParam)
{
    CWnd* owner = OtherOwner(window);
    if (!owner)
        return FALSE;
    owner->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL AfxForwardNotifyToOwner(CWnd* window, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* owner = OtherOwner(window);
    if (!owner)
        return FALSE;
    *result = owner->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}
