// Change notification over inotify. A registration watches folders (and,
// recursively, every folder below them, new ones included) and posts its
// message to the window for each change it asked for: wParam a change
// handle, lParam the process id (new delivery; registrations without
// SHCNRF_NewDelivery are refused). SHChangeNotification_Lock turns the
// handle into the two lists and the event once; Unlock ends it. A handle
// that was locked already, or whose change was dropped, answers null.
// Drive, media and network events never come.
#pragma once

#include "platform/shell/ShellTypes.h"
#include "platform/user/Window.h"

#define SHCNE_RENAMEITEM 0x00000001L
#define SHCNE_CREATE 0x00000002L
#define SHCNE_DELETE 0x00000004L
#define SHCNE_MKDIR 0x00000008L
#define SHCNE_RMDIR 0x00000010L
#define SHCNE_MEDIAINSERTED 0x00000020L
#define SHCNE_MEDIAREMOVED 0x00000040L
#define SHCNE_DRIVEREMOVED 0x00000080L
#define SHCNE_DRIVEADD 0x00000100L
#define SHCNE_NETSHARE 0x00000200L
#define SHCNE_NETUNSHARE 0x00000400L
#define SHCNE_ATTRIBUTES 0x00000800L
#define SHCNE_UPDATEDIR 0x00001000L
#define SHCNE_UPDATEITEM 0x00002000L
#define SHCNE_SERVERDISCONNECT 0x00004000L
#define SHCNE_UPDATEIMAGE 0x00008000L
#define SHCNE_DRIVEADDGUI 0x00010000L
#define SHCNE_RENAMEFOLDER 0x00020000L
#define SHCNE_FREESPACE 0x00040000L
#define SHCNE_ASSOCCHANGED 0x08000000L
#define SHCNE_DISKEVENTS 0x0002381FL
#define SHCNE_GLOBALEVENTS 0x0C0581E0L
#define SHCNE_ALLEVENTS 0x7FFFFFFFL
#define SHCNE_INTERRUPT 0x80000000L

#define SHCNRF_InterruptLevel 0x0001
#define SHCNRF_ShellLevel 0x0002
#define SHCNRF_RecursiveInterrupt 0x1000
#define SHCNRF_NewDelivery 0x8000

typedef struct _SHChangeNotifyEntry {
    LPCITEMIDLIST pidl;
    BOOL fRecursive;
} SHChangeNotifyEntry;

// The registration's id, 0 on failure (no window, no entries, a malformed list, no new delivery).
ULONG SHChangeNotifyRegister(HWND window, int sources, LONG events, UINT message, int entryCount,
                             const SHChangeNotifyEntry* entries);
BOOL SHChangeNotifyDeregister(ULONG registration);
// The lock handle, with the pair of lists (either may be null) and the event; null for a used or stale handle.
HANDLE SHChangeNotification_Lock(HANDLE change, DWORD processId, LPITEMIDLIST** lists, LONG* event);
BOOL SHChangeNotification_Unlock(HANDLE lock);

namespace marlevo::shell {
// Reads every change the system has queued so far and posts its messages
// before returning (tests call it instead of waiting for the watcher).
void DrainChangeNotifications();
}  // namespace marlevo::shell
