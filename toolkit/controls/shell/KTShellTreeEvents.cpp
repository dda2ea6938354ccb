// The shell tree's messages: set-up, expanding and collapsing, renaming,
// selection changes, clicks, the shell's context menu and change events.
#include <shlobj.h>

#include "platform/afxwin/AfxThreadState.h"

#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/controls/shell/KTShellMenu.h"
#include "toolkit/controls/shell/KTShellTree.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/shell/KTShellFunctions.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace {

// An item counts as hit on its icon, its label or its state icon. Indentation, the expand button
// and the space right of the label are left out, so callers must test for those themselves.
constexpr UINT kTreeLabelHits = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

}  // namespace

// Both ways of getting a window end here: WM_CREATE, and attaching to an existing control. A FALSE
// answer during WM_CREATE becomes -1, which makes the window creation fail.
BOOL CKTShellTree::SetUpShellTree()
{
    if (g_pShellItemHelper == nullptr) return FALSE;
    SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(KTShellSystemImageList(TRUE)));
    Refresh();
    return TRUE;
}

// A control attached to an existing window gets no WM_CREATE through this class, so its set-up has
// to happen here.
void CKTShellTree::PreSubclassWindow()
{
    CKTTreeCtrl::PreSubclassWindow();
    // a window being created is set up by its WM_CREATE
    if (AfxGetThreadState()->m_pWndInit != this) SetUpShellTree();
}

// The reset flag removes the child items and clears the control's expanded-once state. Without
// that, a later Expand would send no TVN_ITEMEXPANDING and OnExpanding could not fill the item
// again.
void CKTShellTree::CollapseReset(HTREEITEM item) { Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET); }

// The collapse deletes the children, and the expand comes back through OnExpanding, which finds no
// child and calls FillItem. A null or collapsed item is left alone.
void CKTShellTree::RefreshItem(HTREEITEM item)
{
    if (item == nullptr || (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) == 0) return;
    BeginBulk();
    CollapseReset(item);
    Expand(item, TVE_EXPAND);
    EndBulk();
}

// ---------------------------------------------------------------- expanding and collapsing

LRESULT CKTShellTree::OnExpanding(NMTREEVIEWA* notify)
{
    // Runs before the control changes the item, so children inserted here are present when it
    // opens.
    const HTREEITEM item = notify->itemNew.hItem;
    if ((notify->action & TVE_EXPAND) != 0) {
        const HTREEITEM first = GetChildItem(item);
        // A first child without a record does not count as shell content, so the item is filled as
        // if it were empty. A first child with a record means the filling has been done and is not
        // repeated.
        if (first == nullptr || GetItemInfo(first) == nullptr) FillItem(item);
        // Still no child after filling: setting the child count to 0 takes the expand button away.
        // OnItemCreated sets it back to 1 when something appears below the item.
        if (GetChildItem(item) == nullptr) {
            TVITEMA data{};
            data.mask = TVIF_CHILDREN;
            data.hItem = item;
            data.cChildren = 0;
            SetItem(&data);
        }
    } else if ((notify->action & TVE_COLLAPSE) != 0) {
        OnCollapsing(item);
    }
    return 0;
}

void CKTShellTree::OnCollapsing(HTREEITEM item)
{
    // Climbs from the selection to see whether it lies below the collapsing item. With C: > Docs >
    // Old selected and C: collapsing, Old's parent is Docs, then Docs' parent is C:, so C: is
    // selected. This must come before the reset, which deletes the selected item.
    for (HTREEITEM up = GetSelectedItem(); up != nullptr; up = GetParentItem(up)) {
        if (GetParentItem(up) == item) {
            SelectItem(item);
            break;
        }
    }
    // Items without a record keep their children through a collapse; the others drop them and are
    // enumerated anew at the next expand.
    if (GetItemInfo(item) != nullptr) CollapseReset(item);
}

// ---------------------------------------------------------------- renaming

LRESULT CKTShellTree::OnEndLabelEdit(NMTVDISPINFOA* notify)
{
    // The text is null when the edit was cancelled. Returning 0 tells the control not to take the
    // typed text itself; RenameItem sets the label once the move has succeeded.
    if (notify->item.pszText != nullptr) RenameItem(notify->item.hItem, notify->item.pszText);
    return 0;
}

// Renames on disk first and touches the tree only after MoveFileA succeeds, so a failed move
// leaves label and record as they were. An item without a parent can't be renamed, since the new
// path is built from the parent's path.
BOOL CKTShellTree::RenameItem(HTREEITEM item, CString name)
{
    name.Trim();
    if (name.IsEmpty() || !IsValidFileName(name)) return FALSE;
    const HTREEITEM parent = GetParentItem(item);
    if (parent == nullptr) return FALSE;
    CString oldPath, newPath;
    if (!GetItemPath(oldPath, item) || !GetItemPath(newPath, parent)) return FALSE;
    // A separator is added only where one is lacking: "C:\Docs" and "New" give "C:\Docs\New",
    // while a drive root "C:\" gives "C:\New".
    if (!newPath.IsEmpty() && newPath[newPath.GetLength() - 1] != '\\' && newPath[newPath.GetLength() - 1] != '/')
        newPath += '\\';
    newPath += name;
    if (newPath == oldPath || !::MoveFileA(oldPath, newPath)) return FALSE;
    ShellItemInfo* info = GetItemInfo(item);
    if (info == nullptr) {
        DeleteItem(item);
        return TRUE;
    }
    if (info->pszPath != nullptr) return TRUE;
    LPITEMIDLIST list = nullptr;
    // The file has already moved, so the record's lists no longer match it. If no list can be had
    // for the new path, the item is removed rather than kept with the old one.
    if (FAILED(g_pShellItemHelper->ItemFromPath(newPath, list)) || list == nullptr) {
        DeleteItem(item);
        return TRUE;
    }
    KTSetShellItemLists(info, list);
    g_pShellItemHelper->FreeItem(list);
    SetItemText(item, name);
    return TRUE;
}

// ---------------------------------------------------------------- selection and clicks

void CKTShellTree::OnSelChanged(NMTREEVIEWA* notify, LRESULT* result, BOOL& handled)
{
    // With handled left FALSE, OnChildNotify passes the notification on to the base class; TRUE
    // ends it here.
    handled = FALSE;
    if (m_bSelecting) {
        m_bListUpdatePending = FALSE;
        return;
    }
    // Moving through the tree with the arrow keys then only marks the list as out of date instead
    // of loading each folder passed.
    if (notify->action == TVC_BYKEYBOARD && m_bDeferKeyboard) {
        m_bListUpdatePending = TRUE;
        handled = TRUE;
    } else {
        handled = SyncRelatedList();
    }
    if (handled && result != nullptr) *result = 0;
}

// Clicking the item that is already selected raises no TVN_SELCHANGED, so the list is brought up
// to date here, for instance after a held-back keyboard change. A click on another item is left to
// OnSelChanged.
void CKTShellTree::OnLeftButtonDown(CPoint point)
{
    CKTShellList* list = RelatedList();
    if (list == nullptr || list->GetTreeExpandFlag() != 0) return;
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    if (item == nullptr || item != GetSelectedItem()) return;
    const BOOL onRow = (flags & kTreeLabelHits) != 0 || ((GetStyle() & TVS_FULLROWSELECT) != 0 && (flags & TVHT_ONITEMRIGHT) != 0);
    if (!onRow) return;
    ShowFolderInList(item, TRUE);
    m_bListUpdatePending = FALSE;
}

// Selects the item under the pointer before the menu opens. WindowProc returns 0 afterwards, so
// the control's own right-button handling does not run.
void CKTShellTree::OnRightButtonDown(CPoint point)
{
    SetFocus();
    const HTREEITEM item = HitTest(point);
    if (item != nullptr) SelectItem(item);
}

void CKTShellTree::OnContextMenu(CPoint screen)
{
    HTREEITEM item = nullptr;
    // Coordinates of -1, -1 mean the menu was asked for by keyboard; it then opens just below the
    // selected item's label.
    if (screen.x == -1 && screen.y == -1) {
        item = GetSelectedItem();
        CRect rect;
        if (item == nullptr || !GetItemRect(item, rect, TRUE)) return;
        screen = CPoint(rect.left, rect.bottom + 1);
        ClientToScreen(&screen);
    } else {
        CPoint client = screen;
        ScreenToClient(&client);
        item = HitTest(client);
    }
    ShellItemInfo* info = GetItemInfo(item);
    if (info == nullptr || info->pidlRel == nullptr) return;
    IShellFolder* folder = info->pParentFolder;
    IShellFolder* desktop = nullptr;
    // A record without a parent folder is resolved against the desktop folder. Only that reference
    // is obtained here, so only it is released at the end.
    if (folder == nullptr) {
        if (FAILED(::SHGetDesktopFolder(&desktop))) return;
        folder = desktop;
    }
    CWnd* parent = GetParent();
    // While the menu tracks, the shared pointer lets WindowProc route menu messages to the shell's
    // handler.
    CKTShellMenu menu(s_pContextMenu2);
    LPCITEMIDLIST items[] = {info->pidlRel};
    if (menu.Create(folder, parent != nullptr ? parent->GetSafeHwnd() : nullptr, 1, items, FALSE) &&
        menu.Fill(CMF_EXPLORE)) {
        const UINT id = menu.Track(this, screen);
        if (id != 0) {
            BeginWaitCursor();
            menu.Invoke(id, this);
            EndWaitCursor();
            SetFocus();
        }
    }
    if (desktop != nullptr) desktop->Release();
}

// ---------------------------------------------------------------- change events

void CKTShellTree::OnShellChange(LPITEMIDLIST first, LPITEMIDLIST second, LONG event)
{
    // May be null when the tree does not show the item; the handlers given it must cope with that.
    const HTREEITEM item = FindItemByIdList(first);
    switch (event) {
    case SHCNE_RENAMEITEM:
    case SHCNE_RENAMEFOLDER: OnItemRenamed(item, second, event); break;
    case SHCNE_CREATE:
    case SHCNE_MKDIR: OnItemCreated(first); break;
    case SHCNE_DELETE:
    case SHCNE_RMDIR:
    case SHCNE_DRIVEREMOVED: OnItemDeleted(item); break;
    case SHCNE_MEDIAREMOVED:
        if (item != nullptr && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0) CollapseReset(item);
        break;
    case SHCNE_DRIVEADD: OnDriveAdded(); break;
    case SHCNE_UPDATEDIR:
    case SHCNE_UPDATEITEM: RefreshItem(item); break;
    default: break;
    }
}

void CKTShellTree::OnItemRenamed(HTREEITEM item, LPCITEMIDLIST newList, LONG event)
{
    ShellItemInfo* info = GetItemInfo(item);
    if (info == nullptr || newList == nullptr) return;
    CString name;
    if (!KTShellNameOfList(newList, name)) return;
    SetItemText(item, name);
    KTSetShellItemLists(info, newList);
    // Child records hold lists built on the folder's old name, so they are dropped and made again
    // at the next expand.
    if (event == SHCNE_RENAMEFOLDER) CollapseReset(item);
}

void CKTShellTree::OnItemCreated(LPCITEMIDLIST list)
{
    if (g_pShellItemHelper == nullptr || g_pShellItemHelper->GetItemCount(list) < 2) return;
    LPITEMIDLIST parentList = nullptr;
    g_pShellItemHelper->GetParentItem(list, parentList);
    const HTREEITEM parent = FindItemByIdList(parentList);
    g_pShellItemHelper->FreeItem(parentList);
    if (parent == nullptr) return;
    if (GetChildItem(parent) != nullptr) {
        RefreshItem(parent);
        return;
    }
    // A parent found empty earlier has a child count of 0. It is set to 1 and the expanded-once
    // state cleared, so that Expand sends the notification that fills it.
    TVITEMA data{};
    data.mask = TVIF_CHILDREN;
    data.hItem = parent;
    data.cChildren = 1;
    SetItem(&data);
    CollapseReset(parent);
    Expand(parent, TVE_EXPAND);
}

void CKTShellTree::OnItemDeleted(HTREEITEM item)
{
    ShellItemInfo* info = GetItemInfo(item);
    if (info == nullptr) return;
    if ((GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0) CollapseReset(item);
    if (g_pShellItemHelper != nullptr) {
        g_pShellItemHelper->FreeItem(info->pidlFQ);
        g_pShellItemHelper->FreeItem(info->pidlRel);
    }
    // The record itself is freed later, when the control reports the item's deletion. Clearing the
    // pointers keeps that step from freeing the lists a second time.
    info->pidlFQ = nullptr;
    info->pidlRel = nullptr;
    const HTREEITEM parent = GetParentItem(item);
    if (parent != nullptr && GetChildItem(parent) == item && GetNextSiblingItem(item) == nullptr) {
        // the only child: the parent keeps its button and looks again when opened
        CollapseReset(parent);
        TVITEMA data{};
        data.mask = TVIF_CHILDREN;
        data.hItem = parent;
        data.cChildren = 1;
        SetItem(&data);
        // The parent's collapse has already deleted the item and its record, so neither may be
        // used from here on.
        return;
    }
    DeleteItem(item);
}

void CKTShellTree::OnDriveAdded()
{
    ShellItemInfo* info = GetItemInfo(GetSelectedItem());
    if (info == nullptr || g_pShellItemHelper == nullptr) return;
    // Refresh deletes every item along with its record, so the selected list is copied first and
    // used to find the place again in the new tree.
    LPITEMIDLIST copy = g_pShellItemHelper->CopyItem(info->pidlFQ);
    Refresh();
    SelectIdList(copy, TRUE);
    g_pShellItemHelper->FreeItem(copy);
}

// ---------------------------------------------------------------- messages

BOOL CKTShellTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (message == WM_NOTIFY && header != nullptr && header->hwndFrom == GetSafeHwnd()) {
        switch (header->code) {
        case TVN_ITEMEXPANDINGA: {
            const LRESULT answer = OnExpanding(reinterpret_cast<NMTREEVIEWA*>(lParam));
            if (result != nullptr) *result = answer;
            return TRUE;
        }
        // Records are freed here whichever way the item goes: DeleteItem, a collapse with reset or
        // a full rebuild.
        case TVN_DELETEITEMA: {
            auto* notify = reinterpret_cast<NMTREEVIEWA*>(lParam);
            KTFreeShellItemInfo(reinterpret_cast<ShellItemInfo*>(notify->itemOld.lParam));
            if (result != nullptr) *result = 0;
            return TRUE;
        }
        case TVN_ENDLABELEDITA: {
            const LRESULT answer = OnEndLabelEdit(reinterpret_cast<NMTVDISPINFOA*>(lParam));
            if (result != nullptr) *result = answer;
            return TRUE;
        }
        case TVN_SELCHANGEDA: {
            BOOL handled = FALSE;
            OnSelChanged(reinterpret_cast<NMTREEVIEWA*>(lParam), result, handled);
            if (handled) return TRUE;
            break;
        }
        default: break;
        }
    }
    return CKTTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CKTShellTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Must come first: owner-drawn and submenu messages of an open shell menu arrive at this
    // window and belong to the shell's handler.
    if (CKTShellMenu::RouteMenuMessage(s_pContextMenu2, message, wParam, lParam)) return 0;
    switch (message) {
    case WM_CREATE: {
        if (g_pShellItemHelper == nullptr) return -1;
        const LRESULT result = CKTTreeCtrl::WindowProc(message, wParam, lParam);
        if (result == -1) return result;
        return SetUpShellTree() ? result : -1;
    }
    // Done while the window handle still exists. The list is unlinked but keeps its own expand
    // flag, and the base class then finishes the destruction.
    case WM_DESTROY: {
        StopNotifications();
        CKTShellList* list = RelatedList();
        if (list != nullptr) list->LinkTree(nullptr, list->GetTreeExpandFlag());
        m_hRelatedList = nullptr;
        break;
    }
    case WM_CONTEXTMENU:
        if (!m_bContextMenu) return DefWindowProc(message, wParam, lParam);
        // A second request is swallowed while a menu is already open.
        if (!CKTShellMenu::IsOpen(s_pContextMenu2)) OnContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); break;
    case WM_RBUTTONDOWN: OnRightButtonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    default:
        if (message == KTM_ON_SHELL_NOTIFY) return HandleShellNotify(wParam, lParam);
        break;
    }
    return CKTTreeCtrl::WindowProc(message, wParam, lParam);
}
