// The shell breadcrumb: a breadcrumb over the shell namespace. Its root is
// the desktop, each item a folder carrying a ShellItemInfo record, and a
// folder's sub-folders are asked of the shell only when its arrow, its menu
// or a lookup needs them. Items are found by identity (their absolute
// item-id lists), so two folders whose names differ only in case are two
// items. It follows the shell's change events once registered, resolves
// typed paths against the current folder and either drives a related
// CKTShellList or tells its parent that the current folder changed. It
// needs the shell services object (g_pShellItemHelper): without it the root
// stays the plain "." item.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/mfc/CString.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/controls/shell/KTShellItemInfo.h"
#include "toolkit/dialogs/shell/KTShellNotifier.h"

class CKTShellList;

class CKTShellBreadcrumb : public CKTBreadcrumb, public CKTShellNotifier {
    DECLARE_DYNAMIC(CKTShellBreadcrumb)

public:
    static constexpr DWORD kDefaultEnumFlags = SHCONTF_FOLDERS;
    // make and remove folder, media in and out, drive in and out, folder renamed
    static constexpr LONG kDefaultEvents = 0x201F8;
    static constexpr int kTextBufferSize = 260;

    CKTShellBreadcrumb();
    ~CKTShellBreadcrumb() override;

    // Links a list (or none); a list is shown the selected folder at once.
    void SetRelatedList(CKTShellList* list);
    CKTShellList* GetRelatedList() const { return m_pRelatedList; }
    // The shell's enumeration flags; a live window is built again on the
    // desktop and the folder it showed selected again.
    void SetShellOption(DWORD flags);
    DWORD GetShellOption() const { return m_dwEnumFlags; }
    // Change events below the desktop (0: the default events).
    BOOL RegisterShellNotify(LONG events = 0);
    BOOL SelectIdList(LPCITEMIDLIST list);
    // The item whose absolute list is exactly this one, enumerating the
    // folders on the way; the root for an empty list, null for null.
    HBREADCRUMBITEM FindItemByIdList(LPCITEMIDLIST list);
    // A sub-item of the parent for the absolute list (never the parent's
    // own enumeration); with the check, none when one is there already.
    BOOL InsertShellItem(HBREADCRUMBITEM parent, LPCITEMIDLIST list, BOOL checkDuplicates);
    // A folder given a new absolute list: its text and lists follow, its
    // fetched sub-folders are dropped and a selection below it follows it.
    void RenameFolderItem(HBREADCRUMBITEM item, LPCITEMIDLIST newList);
    ShellItemInfo* GetItemInfo(HBREADCRUMBITEM item) const;

    // ---- the window's hooks ----
    BOOL SelectPath(const CString& path, char delimiter) override;
    CString BuildItemPath(HBREADCRUMBITEM item, char delimiter) const override;
    void OnInitRoot() override;
    void OnSelectionChanged(HBREADCRUMBITEM selected) override;
    void OnLoadSubItems(HBREADCRUMBITEM item) override;
    CKTEdit* CreateInplaceEdit(CWnd* parent, const CRect& rect, UINT id) override;
    BOOL OnAcceptInplaceEditText(CString& text) override { return PrepareInputPath(text); }

    // ---- overridable behaviour, in slot order ----
    // The typed text made a full path against the current folder; FALSE
    // when no such folder exists.
    virtual BOOL PrepareInputPath(CString& text);
    virtual BOOL SelectDesktop();
    virtual ULONG GetItemAttributes(LPCITEMIDLIST absolute, IShellFolder* parent);
    // The sub-items found, before they are sorted and inserted.
    virtual void OnSubItemsCollected(HBREADCRUMBITEM item, std::vector<BREADCRUMBITEMINFO>& items) {}
    virtual BOOL IsItemExcluded(IShellFolder* folder, LPCITEMIDLIST relative) { return FALSE; }

    BOOL m_bEnumerationUI = FALSE;  // the shell may show its own dialogs while enumerating

protected:
    LPITEMIDLIST GetNotifyItem(BOOL& mustFree) override;
    void OnShellChange(LPITEMIDLIST first, LPITEMIDLIST second, LONG event) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Describes the item into the record (its text buffer given): a new
    // ShellItemInfo adopts the absolute list and holds a copy of the
    // relative one; FALSE (the absolute list freed) when none could be made.
    BOOL FillShellItemInfo(BREADCRUMBITEMINFO& info, LPCITEMIDLIST relative, IShellFolder* parent,
                           LPITEMIDLIST absolute);
    IShellFolder* BindItemFolder(HBREADCRUMBITEM item);
    HBREADCRUMBITEM FindSubItemByIdList(HBREADCRUMBITEM parent, LPCITEMIDLIST list);
    void OnFolderCreated(LPCITEMIDLIST list);
    void OnFolderRemoved(HBREADCRUMBITEM item);
    void ShowInRelatedList(HBREADCRUMBITEM item);

    CKTShellList* m_pRelatedList = nullptr;
    DWORD m_dwEnumFlags = kDefaultEnumFlags;
};
