/*
 * Builds a dialog window around an existing CWnd object and runs such windows modally. Creation
 * first lets the control container split the template, then hooks window creation so the object is
 * attached before the dialog manager sends its first messages. The modal run takes creation as a
 * callback, because the owner has to be found and disabled before the window exists.
 */
#include "platform/afxdlg/DialogShared.h"

#include <afx.h>

#include <vector>

#include "platform/afxole/COccManager.h"
#include "platform/dialog/DialogInternal.h"

namespace marlevo::afxdlg {

BOOL CreateDialogWindow(CWnd& object, const void* data, size_t size, HWND owner, HINSTANCE instance)
{
    // Items naming controls by class id are left to the control container:
    // the window is made from the rest and makes them as it initialises.
    COccDialogInfo controls;
    std::vector<BYTE> plain;
    auto* host = dynamic_cast<COccDialogHost*>(&object);
    if (COccManager* container = AfxGetOccManager()) {
        if (!container->PreCreateDialog(data, size, controls, plain)) {
            ::SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        if (!controls.controls.empty()) {
            // The host is given the address of a local, so it may use it only while the window is
            // being made; the pointer is cleared right after creation.
            if (host == nullptr || !host->SetOccDialogInfo(&controls)) {
                ::SetLastError(ERROR_NOT_SUPPORTED);
                return FALSE;
            }
            data = plain.data();
            size = plain.size();
        }
    }
    AfxHookWindowCreate(&object);
    HWND window = dialog::CreateDialogFromTemplate(instance, data, size, owner, nullptr, 0);
    AfxUnhookWindowCreate();
    if (!controls.controls.empty()) host->SetOccDialogInfo(nullptr);
    if (!window) {
        // The hook may have attached the object before creation failed, so it is released from the
        // dead handle.
        if (object.m_hWnd)
            object.Detach();
        return FALSE;
    }
    return object.m_hWnd == window;
}

INT_PTR RunModalWindow(CWnd& window, CWnd* parent, HWND* top, const std::function<BOOL(HWND owner)>& create)
{
    HWND owner = CWnd::GetSafeOwner_(parent ? parent->m_hWnd : nullptr, top);
    // An owner that was already disabled, for example by an outer modal run, is not enabled at the
    // end.
    const bool enableOwner = owner && ::IsWindowEnabled(owner);
    if (enableOwner)
        ::EnableWindow(owner, FALSE);  // the owner gets WM_CANCELMODE as it is disabled
    window.m_nModalResult = -1;
    window.m_nFlags |= WF_CONTINUEMODAL;
    const BOOL made = create(owner);
    if (made && (window.m_nFlags & WF_CONTINUEMODAL)) {
        DWORD flags = MLF_SHOWONIDLE;
        if (window.GetStyle() & DS_NOIDLEMSG)
            flags |= MLF_NOIDLEMSG;
        window.RunModalLoop(flags);
    }
    window.m_nFlags &= ~WF_CONTINUEMODAL;
    // The owner comes back, and is active, before the window goes.
    if (window.m_hWnd)
        window.SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (enableOwner)
        ::EnableWindow(owner, TRUE);
    // Activation moves to the owner only if this window held it or the thread has no active
    // window; another active window keeps it.
    if (owner && (::GetActiveWindow() == window.m_hWnd || !::GetActiveWindow()))
        ::SetActiveWindow(owner);
    if (window.m_hWnd)
        window.DestroyWindow();
    if (*top) {
        ::EnableWindow(*top, TRUE);
        *top = nullptr;
    }
    return made ? window.m_nModalResult : -1;
}

}  // namespace marlevo::afxdlg
