// The shell tree: the desktop and the folders below it (files too when
// asked), optionally under root-level folder groups. Folders are filled
// when first expanded and again after a collapse; the tree follows the
// shell's change events, renames folders in place, offers the shell's
// context menu and can drive a CKTShellList that shows the selected folder.
// It needs the shell services object (g_pShellItemHelper): without it the
// window is not created.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/CString.h"
#include "toolkit/controls/KTTreeCtrl.h"
#include "toolkit/controls/shell/KTShellItemInfo.h"
#include "toolkit/dialogs/shell/KTShellFunctions.h"
#include "toolkit/dialogs/shell/KTShellNotifier.h"

struct IContextMenu2;
class CKTShellList;

class CKTShellTree : public CKTTreeCtrl, public CKTShellNotifier {
    DECLARE_DYNAMIC(CKTShellTree)

public:
    CKTShellTree();
    ~CKTShellTree() override;

    // Deletes everything and builds the groups and the desktop again.
    void Refresh();
    // An expanded item is collapsed and expanded again, so it is enumerated anew.
    void RefreshItem(HTREEITEM item);
    // Selects the item of a path or an absolute list. With expand every level
    // is filled on the way; without it the nearest reachable ancestor is
    // selected when the item is not there.
    BOOL SelectPath(LPCSTR path, BOOL expand = TRUE);
    BOOL SelectIdList(LPCITEMIDLIST list, BOOL expand = TRUE);
    void SetEnumFlags(DWORD flags, BOOL refresh = TRUE);
    DWORD GetEnumFlags() const { return m_dwEnumFlags; }
    HTREEITEM FindComputerItem();
    // The file-system path of an item (null: the selected one).
    BOOL GetItemPath(CString& path, HTREEITEM item = nullptr);
    // Change events of the whole namespace (0: the default mask).
    BOOL RegisterShellNotify(LONG events = 0);
    // Links a list (or none); the list then shows the selected folder.
    void SetRelatedList(CKTShellList* list, BOOL deferKeyboard = FALSE, BOOL listExpand = TRUE);
    // Shows the selected folder in the related list now.
    BOOL SyncRelatedList();
    // One child for a path made below a filled item.
    HTREEITEM AddChildItem(HTREEITEM parent, LPCSTR path);
    // The filled item whose list is the given one, searched from start (null: the root).
    HTREEITEM FindItemByIdList(LPCITEMIDLIST list, HTREEITEM start = nullptr);

    HTREEITEM GetRootItemHandle() const { return m_hRootItem; }
    ShellItemInfo* GetItemInfo(HTREEITEM item) const;
    BOOL IsListUpdatePending() const { return m_bListUpdatePending; }
    HWND GetRelatedListHandle() const { return m_hRelatedList; }
    void ForgetRelatedList() { m_hRelatedList = nullptr; }

    // ---- overridable behaviour, in slot order ----
    virtual CString OnGetItemText(ShellItemInfo* info);
    virtual int OnGetItemIcon(ShellItemInfo* info, BOOL selected);
    // Non-zero leaves the item out.
    virtual BOOL ExcludeItem(IShellFolder* parent, LPCITEMIDLIST* relative, LPCITEMIDLIST parentList);
    virtual ULONG GetItemAttributes(LPCITEMIDLIST absolute, IShellFolder* parent);
    virtual BOOL OnItemHasChildren(ShellItemInfo* info);
    virtual HRESULT EnumObjects(HTREEITEM parent, IShellFolder* folder, LPCITEMIDLIST folderList);

    BOOL m_bContextMenu = TRUE;
    BOOL m_bEnumerationUI = FALSE;  // the tree owns the shell's enumeration dialogs
    BOOL m_bShowGroups = TRUE;

protected:
    LPITEMIDLIST GetNotifyItem(BOOL& mustFree) override;
    void OnShellChange(LPITEMIDLIST first, LPITEMIDLIST second, LONG event) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    BOOL SetUpShellTree();
    void BuildGroups(IShellFolder* desktop);
    void BuildGroup(const KTShellFolderGroup& group);
    void BuildDesktopItem();
    HTREEITEM InsertShellItem(HTREEITEM parent, IShellFolder* folder, LPCITEMIDLIST parentList,
                              LPCITEMIDLIST relative, BOOL concatenate);
    HTREEITEM InsertRecordItem(HTREEITEM parent, ShellItemInfo* info, BOOL children);
    void FillItem(HTREEITEM item);
    IShellFolder* BindItemFolder(ShellItemInfo* info);
    void SortChildrenOf(HTREEITEM item);
    static int CALLBACK CompareItems(LPARAM first, LPARAM second, LPARAM self);
    HTREEITEM FindChildByIdList(HTREEITEM parent, LPCITEMIDLIST list);
    BOOL SelectChain(LPCITEMIDLIST list, BOOL expand);
    void CollapseReset(HTREEITEM item);
    void BeginBulk();
    void EndBulk();

    LRESULT OnExpanding(NMTREEVIEWA* notify);
    void OnCollapsing(HTREEITEM item);
    LRESULT OnEndLabelEdit(NMTVDISPINFOA* notify);
    BOOL RenameItem(HTREEITEM item, CString name);
    void OnSelChanged(NMTREEVIEWA* notify, LRESULT* result, BOOL& handled);
    void OnLeftButtonDown(CPoint point);
    void OnRightButtonDown(CPoint point);
    void OnContextMenu(CPoint screen);
    void ShowFolderInList(HTREEITEM item, BOOL ifChanged);
    CKTShellList* RelatedList() const;

    void OnItemRenamed(HTREEITEM item, LPCITEMIDLIST newList, LONG event);
    void OnItemCreated(LPCITEMIDLIST list);
    void OnItemDeleted(HTREEITEM item);
    void OnDriveAdded();

    static IContextMenu2* s_pContextMenu2;  // while a tree's menu tracks

    HWND m_hRelatedList = nullptr;
    BOOL m_bSelecting = FALSE;            // SelectIdList is selecting: the list is not told
    DWORD m_dwEnumFlags;
    BOOL m_bDeferKeyboard = FALSE;
    BOOL m_bListUpdatePending = FALSE;    // a keyboard change was held back
    HTREEITEM m_hRootItem = nullptr;
    int m_nBulkDepth = 0;
    BOOL m_bBulkVisible = FALSE;
};
