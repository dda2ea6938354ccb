// The process-wide shell item services: the shell allocator, the shell's
// change-notification and item functions bound by name from "Shell32.DLL",
// item-id list arithmetic, the special-folder tests, parsing a path into a
// list, resolving a shortcut and browsing for a folder. Shell-aware controls
// reach it through g_pShellItemHelper and skip what needs it while that is
// null. The workspace makes it when the application asks for it
// (CKTWorkspace::InitShellItemHelper) and deletes it with itself.
//
// An item-id list is a run of records, each starting with its 16-bit size,
// ended by a zero size. Every list this object hands out comes from its
// allocator and goes back through FreeItem.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <list>

#include "platform/mfc/CString.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellTypes.h"
#include "toolkit/dialogs/shell/KTShellFunctions.h"

class CWnd;

class CShellItemHelper {
public:
    // The kinds of BrowseForFolder.
    enum BrowseKind { kSystemBrowser = 0, kThemedBrowser = 1, kFolderPicker = 2 };

    CShellItemHelper();
    virtual ~CShellItemHelper();
    CShellItemHelper(const CShellItemHelper&) = delete;
    CShellItemHelper& operator=(const CShellItemHelper&) = delete;

    // Binds the shell's functions by name, once per object.
    void LoadShellFunctions();

    // ---- item-id lists ----
    LPITEMIDLIST AllocZeroed(UINT size);
    // A copy of the list, or of its last record alone; null for null.
    LPITEMIDLIST CopyItem(LPCITEMIDLIST list, BOOL lastOnly = FALSE);
    void FreeItem(LPITEMIDLIST list);
    UINT GetItemCount(LPCITEMIDLIST list) const;
    // Bytes with the 2-byte terminator; 0 for null.
    UINT GetItemSize(LPCITEMIDLIST list) const;
    // The record after the first; null for null.
    LPCITEMIDLIST GetNextItem(LPCITEMIDLIST list) const;
    // The parent's records followed by the child's; a null parent gives a copy of the child.
    LPITEMIDLIST ConcatenateItems(LPCITEMIDLIST parent, LPCITEMIDLIST child);
    // -1 for an empty list; the desktop and 0 for one record; else all but
    // the last record and their count.
    int GetParentItem(LPCITEMIDLIST list, LPITEMIDLIST& parent);
    ULONG GetAttributes(LPCITEMIDLIST list);

    // ---- special folders, by the description's class id ----
    BOOL IsZipFolder(IShellFolder* parent, LPCITEMIDLIST item);
    BOOL IsControlPanel(IShellFolder* parent, LPCITEMIDLIST item);
    BOOL IsLibraries(IShellFolder* parent, LPCITEMIDLIST item);
    BOOL IsRecycleBin(IShellFolder* parent, LPCITEMIDLIST item);
    BOOL IsComputerFolder(IShellFolder* parent, LPCITEMIDLIST item);

    // ---- paths ----
    // The desktop folder's parse of the path. A path of more than 259
    // characters fails with the file-name-too-long error and no list.
    HRESULT ItemFromPath(LPCSTR path, LPITEMIDLIST& list);
    // The shortcut's target (resolved first when asked); FALSE with an empty target.
    BOOL ResolveShortcut(LPCSTR path, CString& target, BOOL resolve = FALSE, HWND window = nullptr);
    // Kind 1 runs the toolkit's folder browser (the title as its label),
    // kind 2 the toolkit's file dialog picking a folder (the title as its
    // title; the image is the folder item's icon when one was selected), any
    // other the system's folder browser; each starts at the initial folder.
    // FALSE, the outputs unchanged, when the user cancels.
    BOOL BrowseForFolder(CString& path, CWnd* parent, LPCSTR initialFolder, LPCSTR title = nullptr,
                         UINT flags = 0, int* image = nullptr, int kind = kSystemBrowser);

    // ---- the bound functions (null when the shell lacks them) ----
    using FindLastIdFn = LPITEMIDLIST(WINAPI*)(LPCITEMIDLIST);
    using ChangeNotifyRegisterFn = ULONG(WINAPI*)(HWND, int, LONG, UINT, int, const SHChangeNotifyEntry*);
    using ChangeNotifyDeregisterFn = BOOL(WINAPI*)(ULONG);
    using ChangeNotificationLockFn = HANDLE(WINAPI*)(HANDLE, DWORD, LPITEMIDLIST**, LONG*);
    using ChangeNotificationUnlockFn = BOOL(WINAPI*)(HANDLE);
    using CreateItemFromIdListFn = HRESULT(WINAPI*)(LPCITEMIDLIST, REFIID, void**);

    // The folder groups a shell tree shows above the desktop, in order.
    std::list<KTShellFolderGroup> m_FolderGroups;

    FindLastIdFn m_pfnILFindLastID = nullptr;
    ChangeNotifyRegisterFn m_pfnSHChangeNotifyRegister = nullptr;
    ChangeNotifyDeregisterFn m_pfnSHChangeNotifyDeregister = nullptr;
    ChangeNotificationLockFn m_pfnSHChangeNotification_Lock = nullptr;
    ChangeNotificationUnlockFn m_pfnSHChangeNotification_Unlock = nullptr;
    CreateItemFromIdListFn m_pfnSHCreateItemFromIDList = nullptr;

protected:
    BOOL HasDescriptionId(IShellFolder* parent, LPCITEMIDLIST item, const CLSID* ids, int count);
    BOOL RunFolderPicker(CString& path, CWnd* parent, LPCSTR initialFolder, LPCSTR title, int* image);
    BOOL RunThemedBrowser(CString& path, CWnd* parent, LPCSTR initialFolder, LPCSTR title, UINT flags, int* image);
    BOOL RunSystemBrowser(CString& path, CWnd* parent, LPCSTR initialFolder, LPCSTR title, UINT flags, int* image);
    static int CALLBACK SystemBrowserCallback(HWND window, UINT message, LPARAM parameter, LPARAM data);

    LPMALLOC m_pMalloc = nullptr;
    LPCSTR m_pszInitialFolder = nullptr;  // only while the system browser runs
    HMODULE m_hShell32 = nullptr;
};

// The services object, null unless someone made it.
extern CShellItemHelper* g_pShellItemHelper;
