// The shell list's commands: opening items, the context menu of the
// selection, renaming, new folders, deleting, the change events and the
// message routing.
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "platform/shell/SpecialFolders.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/shell/KTShellBreadcrumb.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/controls/shell/KTShellMenu.h"
#include "toolkit/controls/shell/KTShellTree.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/shell/KTShellFunctions.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace {

// Carries out what the user or the shell asks of the shown folder: opening, the context menu,
// renaming, creating, deleting and outside changes. Messages enter through WindowProc and
// OnChildNotify, which hand them to the command methods; those work on the id lists in each row's
// ShellItemInfo and on m_psfCurFolder. Renaming and creating look up the matching items of the
// related tree and breadcrumb before touching the disk and update them afterwards, unless such a
// control has its own notification registration. Thumbnails are cached by row index, so steps that
// shift rows must drop them.
constexpr UINT kListLabelHits = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
// FOF_ALLOWUNDO is what sends the file to the recycle bin; the other two keep the shell from
// showing progress or asking.
constexpr FILEOP_FLAGS kListTrashFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;

// Makes a folder path ready for a name to be appended: "C:\Data" becomes "C:\Data\", while "C:\"
// stays as it is. An empty path stays empty, since a lone separator would point at the root of the
// current drive.
CString ListPathWithSeparator(CString path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/') path += '\\';
    return path;
}

}  // namespace

// ---------------------------------------------------------------- opening

HRESULT CKTShellList::OpenItem(int item)
{
    // Folders are shown in this list itself; anything else runs the default command of the shell's
    // menu for it. S_OK also covers an item whose menu cannot be built or has no default command:
    // E_FAIL comes from a missing record or a failed Invoke, and a folder returns DisplayFolder's
    // result.
    ShellItemInfo* info = GetItemInfo(item);
    if (info == nullptr || info->pParentFolder == nullptr || info->pidlRel == nullptr) return E_FAIL;
    IShellFolder* parent = info->pParentFolder;
    // An own reference, because showing another folder replaces the rows and their records while
    // this method still uses the parent.
    parent->AddRef();
    // In and out: the mask names the attribute asked about, and the call leaves the bits the item
    // has.
    SFGAOF attributes = SFGAO_FOLDER;
    LPCITEMIDLIST relative = info->pidlRel;
    parent->GetAttributesOf(1, &relative, &attributes);
    HRESULT result = S_OK;
    if ((attributes & SFGAO_FOLDER) != 0) {
        result = DisplayFolder(info);
    } else {
        CKTShellMenu menu(s_pContextMenu2);
        LPCITEMIDLIST items[] = {info->pidlRel};
        // The popup is never shown here, so IContextMenu2 is not required and the shell is asked
        // for the default command alone.
        if (menu.Create(parent, GetSafeHwnd(), 1, items, FALSE) && menu.Fill(CMF_DEFAULTONLY | CMF_EXPLORE)) {
            const UINT id = menu.DefaultId();
            if (id != 0 && !menu.Invoke(id, this)) result = E_FAIL;
        }
    }
    parent->Release();
    return result;
}

void CKTShellList::OnOpenNotify(BOOL focused)
{
    // Enter opens the item with the focus, a double click the first selected one; OnChildNotify
    // passes which of the two it was.
    const int item = GetNextItem(-1, focused ? LVNI_FOCUSED : LVNI_SELECTED);
    if (item >= 0) OpenItem(item);
}

// ---------------------------------------------------------------- context menu

void CKTShellList::OnContextMenu(CPoint screen)
{
    if (m_psfCurFolder == nullptr) return;
    int clicked = -1;
    // The keyboard's menu request arrives with the point -1, -1. The menu is then placed one pixel
    // below the left edge of the last selected row, and without a selection there is none.
    if (screen.x == -1 && screen.y == -1) {
        int last = -1;
        for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0; item = GetNextItem(item, LVNI_SELECTED)) last = item;
        if (last < 0) return;
        CRect bounds;
        GetItemRect(last, bounds, LVIR_BOUNDS);
        screen = CPoint(bounds.left, bounds.bottom + 1);
        ClientToScreen(&screen);
        clicked = last;
    } else {
        LVHITTESTINFO hit{};
        hit.pt = screen;
        ScreenToClient(&hit.pt);
        clicked = HitTest(&hit);
        // A click beside the icon, label and state icon counts as a click on the empty background
        // and opens nothing.
        if (clicked < 0 || (hit.flags & kListLabelHits) == 0) return;
    }
    RunItemsMenu(screen, clicked);
}

BOOL CKTShellList::RunItemsMenu(CPoint screen, int clicked)
{
    // Builds the array of relative id lists for the shell, tracks the menu and runs the choice.
    // The return value tells that a command was chosen, not that it succeeded.
    const UINT selected = GetSelectedCount();
    if (selected == 0 || g_pShellItemHelper == nullptr) return FALSE;
    // Taken from the helper, so it goes back through the helper's FreeItem below. Just the array
    // is owned: the lists in it belong to the rows' records.
    auto* items = reinterpret_cast<LPCITEMIDLIST*>(g_pShellItemHelper->AllocZeroed(selected * sizeof(LPCITEMIDLIST)));
    if (items == nullptr) return FALSE;
    // the clicked item first, then the rest of the selection in list order
    UINT count = 0;
    ShellItemInfo* first = GetItemInfo(clicked);
    if (first != nullptr && (GetItemState(clicked, LVIS_SELECTED) & LVIS_SELECTED) != 0) items[count++] = first->pidlRel;
    // With rows 2, 5 and 7 selected and 5 clicked, the array becomes 5, 2, 7. The bound on count
    // keeps the writes inside the array, which has one place per selected row.
    for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0 && count < selected; item = GetNextItem(item, LVNI_SELECTED)) {
        ShellItemInfo* info = GetItemInfo(item);
        if (item != clicked && info != nullptr) items[count++] = info->pidlRel;
    }
    BOOL ran = FALSE;
    CKTShellMenu menu(s_pContextMenu2);
    // IContextMenu2 is required here because the popup is shown and its owner-drawn entries need
    // their messages passed on.
    if (count > 0 && menu.Create(m_psfCurFolder, GetSafeHwnd(), count, items, TRUE) && menu.Fill(CMF_EXPLORE)) {
        const UINT id = menu.Track(this, screen);
        if (id != 0) {
            // The default command on a single folder enters it in this list instead of letting the
            // shell open it. The record is fetched after Track, since messages are handled while
            // the menu is open.
            ShellItemInfo* single = selected == 1 ? GetItemInfo(GetNextItem(-1, LVNI_SELECTED)) : nullptr;
            if (single != nullptr && id == menu.DefaultId() && (single->ulAttributes & SFGAO_FOLDER) != 0) {
                DisplayFolder(single);
            } else {
                menu.Invoke(id, this);
            }
            ran = TRUE;
        }
    }
    g_pShellItemHelper->FreeItem(reinterpret_cast<LPITEMIDLIST>(items));
    return ran;
}

// ---------------------------------------------------------------- renaming

BOOL CKTShellList::RenameItem(int item, CString name)
{
    name.Trim();
    if (name.IsEmpty() || !IsValidFileName(name) || g_pShellItemHelper == nullptr) return FALSE;
    CString folder, oldPath;
    // Both paths are needed before anything changes: the folder for the new path, the item's own
    // for the move and for finding its counterparts.
    if (!GetCurrentFolderPath(folder) || !GetItemPath(oldPath, item)) return FALSE;
    const CString newPath = ListPathWithSeparator(folder) + name;
    LPITEMIDLIST oldList = nullptr;
    // The counterparts in the tree and the breadcrumb are looked up while the old path still names
    // an existing item; after the move it could no longer be turned into an id list.
    g_pShellItemHelper->ItemFromPath(oldPath, oldList);
    CKTShellTree* tree = dynamic_cast<CKTShellTree*>(RelatedTree());
    const HTREEITEM treeItem = tree != nullptr && oldList != nullptr ? tree->FindItemByIdList(oldList) : nullptr;
    CKTShellBreadcrumb* breadcrumb = RelatedBreadcrumb();
    // A breadcrumb with a registration hears of the rename from the shell, so it is not updated a
    // second time from here.
    if (breadcrumb != nullptr && breadcrumb->GetRegistrationId() != 0) breadcrumb = nullptr;
    const HBREADCRUMBITEM crumb = breadcrumb != nullptr && oldList != nullptr ? breadcrumb->FindItemByIdList(oldList) : nullptr;
    g_pShellItemHelper->FreeItem(oldList);
    // An unchanged name ends here with FALSE. The comparison is case-sensitive, so "a.txt" to
    // "A.txt" still goes through to the move.
    if (newPath == oldPath || !::MoveFileA(oldPath, newPath)) return FALSE;
    ShellItemInfo* info = GetItemInfo(item);
    LPITEMIDLIST newList = nullptr;
    // By now the file has its new name, so a record that cannot be given the new list would
    // describe something that is gone; the row is removed instead.
    if (info == nullptr || FAILED(g_pShellItemHelper->ItemFromPath(newPath, newList)) || newList == nullptr) {
        DeleteItem(item);
        return FALSE;
    }
    KTSetShellItemLists(info, newList);
    if (crumb != nullptr) breadcrumb->RenameFolderItem(crumb, newList);
    // Freed after the breadcrumb has used it; crumb can be non-null only when breadcrumb is too.
    g_pShellItemHelper->FreeItem(newList);
    SetItemTexts(item, info);
    if (treeItem != nullptr && tree->GetRegistrationId() == 0) tree->SetItemText(treeItem, name);
    OnItemRenamed(item);
    return TRUE;
}

// Does nothing by itself; RenameItem calls it last, when the row already carries its new lists and
// texts.
void CKTShellList::OnItemRenamed(int) {}

// ---------------------------------------------------------------- new folders and deleting

BOOL CKTShellList::CreateFolder(LPCSTR name, LPSECURITY_ATTRIBUTES security, BOOL select)
{
    // One new item of the shown folder: a name with a separator or one of
    // the dot names would make the folder somewhere else.
    if (name == nullptr || *name == '\0' || !IsValidFileName(name)) return FALSE;
    CString folder;
    if (m_psfCurFolder == nullptr || g_pShellItemHelper == nullptr || !GetCurrentFolderPath(folder)) return FALSE;
    folder = ListPathWithSeparator(folder);
    CKTShellTree* tree = dynamic_cast<CKTShellTree*>(RelatedTree());
    HTREEITEM treeItem = nullptr;
    LPITEMIDLIST folderList = nullptr;
    if (tree != nullptr && SUCCEEDED(g_pShellItemHelper->ItemFromPath(folder, folderList))) {
        treeItem = tree->FindItemByIdList(folderList);
        // A node that reports no children is left alone and does not receive the new folder as its
        // first child.
        if (treeItem != nullptr && !tree->ItemHasChildren(treeItem)) treeItem = nullptr;
    }
    CKTShellBreadcrumb* breadcrumb = RelatedBreadcrumb();
    if (breadcrumb != nullptr && breadcrumb->GetRegistrationId() != 0) breadcrumb = nullptr;
    // The list may have been made for the tree already; it is made here just when it is still
    // missing.
    if (breadcrumb != nullptr && folderList == nullptr) g_pShellItemHelper->ItemFromPath(folder, folderList);
    const HBREADCRUMBITEM crumb = breadcrumb != nullptr ? breadcrumb->FindItemByIdList(folderList) : nullptr;
    g_pShellItemHelper->FreeItem(folderList);
    const CString path = folder + name;
    if (!::CreateDirectoryA(path, security)) return FALSE;
    LPITEMIDLIST list = nullptr;
    if (FAILED(g_pShellItemHelper->ItemFromPath(path, list)) || list == nullptr) return FALSE;
    // The new row can move others to different indexes, and pictures are stored by index.
    DropThumbnails();
    LPITEMIDLIST last = g_pShellItemHelper->CopyItem(list, TRUE);
    const int item = InsertShellItem(m_psfCurFolder, list, last, FALSE);
    g_pShellItemHelper->FreeItem(last);
    // the breadcrumb may not have asked for the folder's contents yet: it checks
    if (item >= 0 && crumb != nullptr) breadcrumb->InsertShellItem(crumb, list, TRUE);
    g_pShellItemHelper->FreeItem(list);
    if (item < 0) return FALSE;
    if (select) {
        EnsureVisible(item, FALSE);
        SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    }
    if (treeItem != nullptr && tree->GetRegistrationId() == 0) tree->AddChildItem(treeItem, path);
    return TRUE;
}

BOOL CKTShellList::DeleteItemFile(int item, BOOL permanent)
{
    CString path;
    if (!GetItemPath(path, item)) return FALSE;
    // The shell expects a list of paths closed by an extra zero. For the four characters of "C:\a"
    // the buffer has six bytes, so two zeros follow the name.
    std::vector<char> from(static_cast<size_t>(path.GetLength()) + 2, '\0');
    lstrcpyA(from.data(), path);
    SHFILEOPSTRUCTA operation{};
    operation.hwnd = GetSafeHwnd();
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.data();
    // Without FOF_ALLOWUNDO the file is deleted for good, and as FOF_NOCONFIRMATION is missing
    // too, the shell may ask first. The row is not removed by this method.
    operation.fFlags = permanent ? FOF_SILENT : kListTrashFlags;
    return ::SHFileOperationA(&operation) == 0;
}

// ---------------------------------------------------------------- change events

void CKTShellList::OnShellChange(LPITEMIDLIST first, LPITEMIDLIST second, LONG event)
{
    // Additions and updates rebuild the whole list, while deletions and renames touch one row. An
    // event about something not listed yields an index without a record, which both handlers check
    // for.
    const int item = FindItemByIdList(first);
    switch (event) {
    case SHCNE_CREATE:
    case SHCNE_MKDIR:
    case SHCNE_DRIVEADD:
    case SHCNE_UPDATEDIR:
    case SHCNE_UPDATEITEM: Refresh(); break;
    case SHCNE_DELETE:
    case SHCNE_RMDIR:
    case SHCNE_DRIVEREMOVED: OnItemDeleted(item); break;
    case SHCNE_RENAMEITEM:
    case SHCNE_RENAMEFOLDER: OnItemRenamedOutside(item, first, second); break;
    default: break;
    }
}

void CKTShellList::OnItemDeleted(int item)
{
    ShellItemInfo* info = GetItemInfo(item);
    if (info == nullptr) return;
    g_pShellItemHelper->FreeItem(info->pidlFQ);
    g_pShellItemHelper->FreeItem(info->pidlRel);
    // DeleteItem makes the control send LVN_DELETEITEM, whose handler frees the record. The
    // pointers are cleared first so that it does not meet lists already freed.
    info->pidlFQ = nullptr;
    info->pidlRel = nullptr;
    DeleteItem(item);
    // Rows below the deleted one move up, so the picture stored for row 5 would otherwise appear
    // on what had been row 6.
    DropThumbnails();
}

void CKTShellList::OnItemRenamedOutside(int item, LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    ShellItemInfo* info = GetItemInfo(item);
    CString name;
    if (info != nullptr) {
        // The name is just a test that the new list can be resolved; the visible texts come from
        // SetItemTexts. If it fails, the row stays as it was.
        if (second == nullptr || !KTShellNameOfList(second, name)) return;
        KTSetShellItemLists(info, second);
        SetItemTexts(item, info);
        return;
    }
    if (first == nullptr || second == nullptr || m_pidlCurFQ == nullptr) return;
    const std::string changed = marlevo::shell::PathOfIdList(first);
    // names differ by case alone on this file system: only the same path is the shown folder
    if (changed.empty() || changed != marlevo::shell::PathOfIdList(m_pidlCurFQ)) return;
    // the shown folder itself got a new name: go up and enter it again
    LPITEMIDLIST renamed = g_pShellItemHelper->CopyItem(second);
    if (SUCCEEDED(DisplayParentFolder())) {
        // In the parent the renamed folder is an ordinary row, found by its new list. If it is not
        // there, the parent remains the shown folder.
        const int again = FindItemByIdList(renamed);
        if (again >= 0) OpenItem(again);
    }
    g_pShellItemHelper->FreeItem(renamed);
}

// ---------------------------------------------------------------- messages

BOOL CKTShellList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (message == WM_NOTIFY && header != nullptr && header->hwndFrom == GetSafeHwnd()) {
        switch (header->code) {
        case NM_DBLCLK:
        case NM_RETURN:
            // The code doubles as the choice between the focused and the selected item.
            OnOpenNotify(header->code == NM_RETURN);
            if (result != nullptr) *result = 0;
            return TRUE;
        case LVN_ENDLABELEDITA: {
            auto* notify = reinterpret_cast<NMLVDISPINFOA*>(lParam);
            // A cancelled edit has no text; the empty name put in its place is refused by
            // RenameItem. The result 0 keeps the control from storing the typed text itself, as a
            // successful rename sets the texts from the new lists.
            RenameItem(notify->item.iItem, notify->item.pszText != nullptr ? notify->item.pszText : "");
            if (result != nullptr) *result = 0;
            return TRUE;
        }
        case LVN_DELETEITEM: {
            auto* notify = reinterpret_cast<NMLISTVIEW*>(lParam);
            DropThumbnail(notify->iItem);
            // The record's life ends here: code that removes a row calls DeleteItem and leaves
            // freeing the record to this notification.
            KTFreeShellItemInfo(reinterpret_cast<ShellItemInfo*>(notify->lParam));
            if (result != nullptr) *result = 0;
            return TRUE;
        }
        default: break;
        }
    }
    return CKTListCtrl::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CKTShellList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Comes first so that the drawing and measuring messages of an open menu reach the shell and
    // not the list's own handling.
    if (CKTShellMenu::RouteMenuMessage(s_pContextMenu2, message, wParam, lParam)) return 0;
    switch (message) {
    case WM_CREATE: {
        // Returning -1 from WM_CREATE makes the window's creation fail. The base class runs before
        // SetUpShellList, which needs a working control.
        if (g_pShellItemHelper == nullptr) return -1;
        const LRESULT result = CKTListCtrl::WindowProc(message, wParam, lParam);
        if (result == -1) return result;
        return SetUpShellList() ? result : -1;
    }
    // Runs before the base class sees the message, while the window and its rows still exist.
    case WM_DESTROY: OnDestroyList(); break;
    case WM_STYLECHANGED: {
        const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
        const LRESULT result = CKTListCtrl::WindowProc(message, wParam, lParam);
        if (wParam == static_cast<WPARAM>(GWL_STYLE) && change != nullptr) {
            const BOOL viewChanged = (change->styleOld & LVS_TYPEMASK) != (change->styleNew & LVS_TYPEMASK);
            // Switching auto arrange on drops the pictures, as does a change of view type;
            // switching it off or changing other style bits keeps them.
            const BOOL arranged = (change->styleOld & LVS_AUTOARRANGE) == 0 && (change->styleNew & LVS_AUTOARRANGE) != 0;
            if (viewChanged || arranged) DropThumbnails();
        }
        return result;
    }
    case WM_CONTEXTMENU:
        if (CKTShellMenu::IsOpen(s_pContextMenu2)) return 0;
        // With the list's own menu switched off, the message goes straight to DefWindowProc and
        // skips CKTListCtrl.
        if (!m_bContextMenu) return DefWindowProc(message, wParam, lParam);
        // The signed macros keep negative coordinates, which occur on a monitor left of the
        // primary one and in the keyboard's -1, -1.
        OnContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    default:
        if (message == KTM_ON_SHELL_NOTIFY) return HandleShellNotify(wParam, lParam);
        // The worker thread waits in SendMessage for this result: 0 lets it make the next picture,
        // anything else ends its loop.
        if (message == KTM_PREPARE_THUMBNAIL) return OnPrepareThumbnail(wParam, lParam);
        break;
    }
    return CKTListCtrl::WindowProc(message, wParam, lParam);
}
