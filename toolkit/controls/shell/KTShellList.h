// The shell list: the contents of one shell folder (subfolders and files
// with icon, name, size, type and modification date) in any view of the
// list control, with thumbnails in the icon view made by one worker thread
// for the whole process. It opens, renames, deletes and makes items, offers
// the shell's context menu for the selection, follows the shell's change
// events and keeps a linked CKTShellTree (and breadcrumb) on the folder it
// shows. It needs the shell services object (g_pShellItemHelper).
// Thread contract: user-interface thread only; the thumbnail worker reads
// only its own job and hands each picture over with a sent
// "KTM_PREPARE_THUMBNAIL", so the list's maps are touched on the window's
// thread alone.
#pragma once

#include <afx.h>

#include <atomic>
#include <map>

#include "platform/mfc/CString.h"
#include "toolkit/controls/KTListCtrl.h"
#include "toolkit/controls/shell/KTShellItemInfo.h"
#include "toolkit/dialogs/shell/KTShellNotifier.h"

struct IContextMenu2;
struct KTThumbnailJob;

class CKTShellBreadcrumb;

class CKTShellList : public CKTListCtrl, public CKTShellNotifier {
    DECLARE_DYNAMIC(CKTShellList)

public:
    CKTShellList();
    ~CKTShellList() override;

    // ---- overridable behaviour, in slot order ----
    virtual HRESULT Refresh();
    // Shows the record's folder; null refills the current folder.
    virtual HRESULT DisplayFolder(ShellItemInfo* info);
    virtual HRESULT DisplayFolder(LPCSTR path);
    virtual HRESULT DisplayParentFolder();
    virtual void OnSetColumns();
    virtual void OnGetItemText(CString& text, int item, int column, ShellItemInfo* info);
    virtual int OnGetItemIcon(int item, ShellItemInfo* info);
    virtual void OnFormatFileSize(ULONGLONG size, CString& text);
    virtual void OnFormatFileDate(time_t modified, CString& text);
    // Non-zero keeps an enumerated item.
    virtual BOOL IncludeItem(ShellItemInfo* info);
    virtual ULONG GetItemAttributes(LPCITEMIDLIST absolute, IShellFolder* parent);
    virtual HRESULT EnumObjects(IShellFolder* folder, LPCITEMIDLIST folderList);
    // Enters a folder or runs a file's default command.
    virtual HRESULT OpenItem(int item);
    // A non-empty text is shown for the size as it stands.
    virtual void OnPreFormatFileSize(ULONG size, CString& text);
    virtual void OnItemRenamed(int item);

    // ---- the list control's hooks ----
    int CompareItems(LPARAM data1, LPARAM data2, int column) override;
    BOOL HasItemThumbnail(int item) override;
    void DrawItemThumbnail(CDC* dc, int item, CRect iconRect) override;

    BOOL GetCurrentFolderPath(CString& path) const;
    BOOL GetCurrentFolderName(CString& name) const;
    BOOL GetItemPath(CString& path, int item) const;
    // The item whose absolute list is this one; -1 when none.
    int FindItemByIdList(LPCITEMIDLIST list) const;
    void SetEnumFlags(DWORD flags);
    DWORD GetEnumFlags() const { return m_dwEnumFlags; }
    void SetDisplayOption(BOOL thumbnails);
    BOOL RegisterShellNotify(LONG events = 0);
    HRESULT DisplayFolderIfChanged(ShellItemInfo* info);
    BOOL CreateFolder(LPCSTR name, LPSECURITY_ATTRIBUTES security = nullptr, BOOL select = TRUE);
    BOOL DeleteItemFile(int item, BOOL permanent = FALSE);
    BOOL RenameItem(int item, CString name);

    ShellItemInfo* GetItemInfo(int item) const;
    LPCITEMIDLIST GetCurrentFolderList() const { return m_pidlCurFQ; }
    BOOL IsDesktop() const { return m_bIsDesktop; }
    // Set by a tree linking itself: its window and whether the list expands its item.
    void LinkTree(HWND tree, BOOL expand);
    int GetTreeExpandFlag() const { return m_bTreeExpand; }
    HWND GetRelatedTreeHandle() const { return m_hRelatedTree; }
    // Thumbnails stored (picture or -1) and waiting, for tests and the owner.
    int GetThumbnailCount() const { return static_cast<int>(m_Thumbnails.size()); }
    int GetPendingThumbnailCount() const { return static_cast<int>(m_PendingThumbnails.size()); }
    BOOL IsThumbnailWorkerRunning() const { return m_hThumbnailThread != nullptr; }
    static BOOL IsAnyThumbnailWorkerRunning() { return s_bThumbnailWorker.load(); }
    // The worker thread's body: makes the job's pictures until the list has no more.
    static void RunThumbnailWorker(void* job);

    BOOL m_bEnumerationUI = FALSE;  // the list owns the shell's enumeration dialogs
    BOOL m_bContextMenu = TRUE;
    BOOL m_bFromTree = FALSE;       // the tree asked: the folder is not selected back in it
    BOOL m_bDisplayEnabled = TRUE;  // FALSE ignores every request to show a folder
    BOOL m_bSortAfterFill = FALSE;  // sort by name after every fill, in any view
    HWND m_hRelatedBreadcrumb = nullptr;

protected:
    LPITEMIDLIST GetNotifyItem(BOOL& mustFree) override;
    void OnShellChange(LPITEMIDLIST first, LPITEMIDLIST second, LONG event) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    BOOL SetUpShellList();
    HRESULT ShowRecordFolder(ShellItemInfo* info);
    void AfterNavigation();
    HRESULT ShowListFolder(LPCITEMIDLIST absolute, BOOL withDesktopParent);
    int InsertShellItem(IShellFolder* folder, LPCITEMIDLIST folderList, LPCITEMIDLIST relative, BOOL concatenate);
    void SetItemTexts(int item, ShellItemInfo* info);
    void OnDestroyList();
    void FreeAllRecords();

    // file status of an item: FALSE when it has no readable path
    struct ItemStatus {
        ULONGLONG size = 0;
        time_t modified = 0;
        BOOL directory = FALSE;
    };
    static BOOL ReadItemStatus(ShellItemInfo* info, ItemStatus& status);

    // commands
    void OnOpenNotify(BOOL focused);
    void OnContextMenu(CPoint screen);
    BOOL RunItemsMenu(CPoint screen, int clicked);
    void OnItemDeleted(int item);
    void OnItemRenamedOutside(int item, LPCITEMIDLIST first, LPCITEMIDLIST second);
    CWnd* RelatedTree() const;
    CKTShellBreadcrumb* RelatedBreadcrumb() const;

    // thumbnails
    void DropThumbnails();
    void DropThumbnail(int item);
    BOOL StartThumbnailWorker(int item, LPCITEMIDLIST list);
    LRESULT OnPrepareThumbnail(WPARAM wParam, LPARAM lParam);

    static IContextMenu2* s_pContextMenu2;        // while a list's menu tracks
    static std::atomic<bool> s_bThumbnailWorker;  // some list's worker runs

    IShellFolder* m_psfCurFolder = nullptr;
    LPITEMIDLIST m_pidlCurFQ = nullptr;
    HWND m_hRelatedTree = nullptr;
    BOOL m_bTreeExpand = TRUE;
    BOOL m_bIsDesktop = FALSE;
    DWORD m_dwEnumFlags;
    LONG m_nNotifyMask = 0;
    BOOL m_bThumbnails = FALSE;
    HANDLE m_hThumbnailThread = nullptr;           // this list's worker, while it runs
    unsigned m_nThumbnailGeneration = 0;           // bumped whenever the items may change
    std::map<int, HBITMAP> m_Thumbnails;           // item -> picture, or -1 when none can be made
    std::map<int, LPITEMIDLIST> m_PendingThumbnails;  // item -> its list (owned copy)
    CSize m_sizeThumbnail{0, 0};
};
