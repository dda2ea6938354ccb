/*
 * Registers a window for shell change messages and unpacks each message for the derived class.
 * StartNotifications fetches the folder to watch from GetNotifyItem and keeps the id the shell
 * returns; StopNotifications gives that id back. A zero id means that nothing is registered.
 */
#include "toolkit/dialogs/shell/KTShellNotifier.h"

#include "platform/shell/ChangeNotify.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace shellnotifier {
namespace {

// With new delivery the change data sits in shared memory, so HandleShellNotify has to lock it
// before reading.
constexpr int kSources = SHCNRF_InterruptLevel | SHCNRF_ShellLevel | SHCNRF_NewDelivery;

}  // namespace
}  // namespace shellnotifier

BOOL CKTShellNotifier::StartNotifications(HWND window, LONG events, BOOL recursive)
{
    CShellItemHelper* shell = g_pShellItemHelper;
    if (shell == nullptr) return FALSE;
    shell->LoadShellFunctions();
    if (shell->m_pfnSHChangeNotifyRegister == nullptr) return FALSE;
    // The old registration ends before the new folder is known, so if GetNotifyItem then answers
    // null the window is left with no notifications.
    if (m_nNotifyId != 0) StopNotifications();
    BOOL mustFree = FALSE;
    LPITEMIDLIST item = GetNotifyItem(mustFree);
    if (item == nullptr) return FALSE;
    const SHChangeNotifyEntry entry{item, recursive};
    m_nNotifyId = shell->m_pfnSHChangeNotifyRegister(window, shellnotifier::kSources, events, KTM_ON_SHELL_NOTIFY, 1,
                                                      &entry);
    if (mustFree) shell->FreeItem(item);
    return m_nNotifyId != 0;
}

BOOL CKTShellNotifier::StopNotifications()
{
    CShellItemHelper* shell = g_pShellItemHelper;
    if (shell == nullptr || shell->m_pfnSHChangeNotifyDeregister == nullptr || m_nNotifyId == 0) return FALSE;
    const BOOL result = shell->m_pfnSHChangeNotifyDeregister(m_nNotifyId);
    // Cleared whatever the shell answered, so an id is never handed back twice.
    m_nNotifyId = 0;
    return result;
}

LRESULT CKTShellNotifier::HandleShellNotify(WPARAM wParam, LPARAM lParam)
{
    CShellItemHelper* shell = g_pShellItemHelper;
    if (shell == nullptr || shell->m_pfnSHChangeNotification_Lock == nullptr ||
        shell->m_pfnSHChangeNotification_Unlock == nullptr)
        return 0;
    LPITEMIDLIST* lists = nullptr;
    LONG event = 0;
    HANDLE lock = shell->m_pfnSHChangeNotification_Lock(reinterpret_cast<HANDLE>(wParam), DWORD(lParam), &lists,
                                                        &event);
    if (lock == nullptr) return 0;
    // The lists belong to the locked block and die with the unlock below, so an override must copy
    // what it wants to keep.
    OnShellChange(lists != nullptr ? lists[0] : nullptr, lists != nullptr ? lists[1] : nullptr, event);
    shell->m_pfnSHChangeNotification_Unlock(lock);
    return 0;
}
