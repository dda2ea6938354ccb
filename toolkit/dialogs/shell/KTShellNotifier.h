// The mix-in through which a shell-aware window hears of changes in the
// file system below a folder: it registers the folder's item-id list and an
// event mask with the shell, which posts KTM_ON_SHELL_NOTIFY to the window
// for each change; the window's handler passes the message's parameters to
// HandleShellNotify, which reads the change and calls OnShellChange. The
// shell's functions come from the services object (g_pShellItemHelper):
// without it, or without the functions, every call answers 0.
// Thread contract: user-interface thread only (the changes arrive as posted
// messages of the window's thread).
#pragma once

#include <windows.h>

#include "platform/shell/ShellTypes.h"

class CKTShellNotifier {
public:
    CKTShellNotifier() = default;
    virtual ~CKTShellNotifier() = default;
    CKTShellNotifier(const CKTShellNotifier&) = delete;
    CKTShellNotifier& operator=(const CKTShellNotifier&) = delete;

    // ---- overridable behaviour, in slot order ----
    // The absolute list to watch (null: none); mustFree when the caller frees it.
    virtual LPITEMIDLIST GetNotifyItem(BOOL& mustFree) = 0;
    // One change: the two lists (either may be null) and the SHCNE_ event.
    virtual void OnShellChange(LPITEMIDLIST first, LPITEMIDLIST second, LONG event) = 0;

    // Registers the window for the events (an earlier registration stops first).
    BOOL StartNotifications(HWND window, LONG events, BOOL recursive);
    // The deregistration's result; 0 when nothing was registered.
    BOOL StopNotifications();
    // For the window's KTM_ON_SHELL_NOTIFY handler; answers 0.
    LRESULT HandleShellNotify(WPARAM wParam, LPARAM lParam);

    ULONG GetRegistrationId() const { return m_nNotifyId; }

protected:
    ULONG m_nNotifyId = 0;
};
