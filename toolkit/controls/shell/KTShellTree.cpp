// The shell tree: building the root, filling folders, selecting lists and
// paths, item paths and the link with a shell list.
#include "toolkit/controls/shell/KTShellTree.h"

#include <vector>

#include <shellapi.h>
#include <shlobj.h>

#include "platform/shell/SpecialFolders.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/dialogs/shell/KTShellFunctions.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

// Shows the shell's namespace as a tree in which items other than group headings own a
// ShellItemInfo record, kept as item data. Refresh puts up the optional groups and the desktop
// item; deeper levels appear as FillItem enumerates single folders, so the searches see just what
// has been filled so far. SelectIdList walks down from the desktop item one id at a time and can
// expand the way. The linked shell list is known by its window handle and is told which folder to
// show through ShowFolderInList.
IMPLEMENT_DYNAMIC(CKTShellTree, CKTTreeCtrl)

IContextMenu2* CKTShellTree::s_pContextMenu2 = nullptr;

namespace {

constexpr int kShellGroupImage = 43;
constexpr UINT kShellTreeScrollTime = 100;
constexpr UINT kShellTreeRedraw = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;
constexpr const char* kShellUnknownName = "???";

BOOL TreePathEndsWithSeparator(const CString& path)
{
    return !path.IsEmpty() && (path[path.GetLength() - 1] == '\\' || path[path.GetLength() - 1] == '/');
}

}  // namespace

CKTShellTree::CKTShellTree() : m_dwEnumFlags(SHCONTF_FOLDERS) {}

CKTShellTree::~CKTShellTree() = default;

// Group headings are inserted without a record, so callers must expect nullptr for a valid item
// too.
ShellItemInfo* CKTShellTree::GetItemInfo(HTREEITEM item) const
{
    if (item == nullptr || GetSafeHwnd() == nullptr) return nullptr;
    return reinterpret_cast<ShellItemInfo*>(GetItemData(item));
}

CKTShellList* CKTShellTree::RelatedList() const
{
    // A handle is kept instead of a pointer, so a list window that has been destroyed is noticed
    // here and not used.
    if (m_hRelatedList == nullptr || !::IsWindow(m_hRelatedList)) return nullptr;
    return dynamic_cast<CKTShellList*>(CWnd::FromHandlePermanent(m_hRelatedList));
}

// ---------------------------------------------------------------- overridable behaviour

CString CKTShellTree::OnGetItemText(ShellItemInfo* info)
{
    CString name;
    if (info != nullptr) {
        // Records come in two kinds: group entries carry a path, the others id lists. A name that
        // cannot be found becomes kShellUnknownName, which BuildGroup takes as the sign to leave
        // the folder out.
        if (info->pszPath != nullptr ? KTShellNameOfPath(info->pszPath, name) : KTShellNameOfList(info->pidlFQ, name))
            return name;
    }
    return kShellUnknownName;
}

int CKTShellTree::OnGetItemIcon(ShellItemInfo* info, BOOL selected)
{
    if (info == nullptr) return -1;
    if (info->pszPath != nullptr) return KTShellIconOfPath(info->pszPath, selected);
    return KTShellIconOfList(info->pidlFQ, selected);
}

// Leaves nothing out by default; InsertShellItem asks before it makes a record, and TRUE keeps the
// item from the tree.
BOOL CKTShellTree::ExcludeItem(IShellFolder*, LPCITEMIDLIST*, LPCITEMIDLIST) { return FALSE; }

ULONG CKTShellTree::GetItemAttributes(LPCITEMIDLIST absolute, IShellFolder*)
{
    return g_pShellItemHelper != nullptr ? g_pShellItemHelper->GetAttributes(absolute) : 0;
}

BOOL CKTShellTree::OnItemHasChildren(ShellItemInfo* info)
{
    if (info == nullptr) return FALSE;
    if ((info->ulAttributes & SFGAO_HASSUBFOLDER) != 0) return TRUE;
    // When files are listed as well, a folder without subfolders may still have something to show,
    // so it gets its expand button.
    return (m_dwEnumFlags & SHCONTF_NONFOLDERS) != 0 && (info->ulAttributes & SFGAO_FOLDER) != 0;
}

// ---------------------------------------------------------------- redraw around bulk changes

void CKTShellTree::BeginBulk()
{
    // Bulk changes nest: if FillItem runs inside SelectIdList, the depth reaches 2 and drawing
    // resumes when the outer one ends. Each BeginBulk needs its EndBulk.
    if (m_nBulkDepth++ > 0) return;
    // Visibility is noted once, at the outermost level. A hidden tree is left out because
    // WM_SETREDRAW with TRUE would give it the visible style.
    m_bBulkVisible = IsWindowVisible();
    if (m_bBulkVisible) SetRedraw(FALSE);
}

void CKTShellTree::EndBulk()
{
    if (--m_nBulkDepth > 0 || !m_bBulkVisible) return;
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, kShellTreeRedraw);
}

// ---------------------------------------------------------------- building

void CKTShellTree::Refresh()
{
    // A tree taken over from a dialog while the process has no shell
    // services has nothing to show.
    if (GetSafeHwnd() == nullptr || g_pShellItemHelper == nullptr) return;
    DeleteAllItems();
    // The handle died with the items; if the build stops early, the searches find no root instead
    // of a stale one.
    m_hRootItem = nullptr;
    IShellFolder* desktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&desktop)) || desktop == nullptr) return;
    if (m_bShowGroups) BuildGroups(desktop);
    desktop->Release();
    // Built after the groups because both are appended at the top level: the desktop item ends up
    // below them.
    BuildDesktopItem();
    SendMessage(TVM_SETSCROLLTIME, kShellTreeScrollTime);
}

void CKTShellTree::BuildGroups(IShellFolder*)
{
    if (g_pShellItemHelper == nullptr) return;
    for (const KTShellFolderGroup& group : g_pShellItemHelper->m_FolderGroups) BuildGroup(group);
}

void CKTShellTree::BuildGroup(const KTShellFolderGroup& group)
{
    CStringArray paths;
    CollectGroupFolders(group, paths);
    // A group without folders gets no heading at all.
    if (paths.GetSize() == 0) return;
    const int image = group.image < 0 ? kShellGroupImage : group.image;
    const HTREEITEM heading = InsertItem(group.name, image, image, TVI_ROOT, TVI_LAST);
    if (heading == nullptr) return;
    CStringArray shown;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        CString copy = paths[i];
        if (copy.IsEmpty()) continue;
        // Paths are compared with a closing separator, so "C:\Data" and "C:\Data\" count as one
        // folder and the second is skipped.
        if (!TreePathEndsWithSeparator(copy)) copy += '\\';
        if (FindPathIndex(shown, copy) >= 0) continue;
        // Noted before the folder is looked at, so one that turns out to be unusable is not tried
        // again.
        shown.Add(copy);
        ShellItemInfo* info = KTNewShellItemInfo();
        if (info == nullptr) continue;
        const CString path = copy.Left(copy.GetLength() - 1);
        // The separator is gone again and the zero needs a byte: "C:\Data" has 7 characters and
        // takes 8. Having pszPath set is what marks a group entry, which FillItem and AddChildItem
        // leave alone.
        info->pszPath = new char[path.GetLength() + 1];
        lstrcpyA(info->pszPath, path);
        const CString text = OnGetItemText(info);
        if (text == kShellUnknownName) {
            KTFreeShellItemInfo(info);
            continue;
        }
        SHFILEINFOA attributes{};
        if (::SHGetFileInfoA(info->pszPath, 0, &attributes, sizeof(attributes), SHGFI_ATTRIBUTES) != 0)
            info->ulAttributes = attributes.dwAttributes;
        // A record that found no item has no other owner and is freed here.
        if (InsertRecordItem(heading, info, FALSE) == nullptr) KTFreeShellItemInfo(info);
    }
    if (group.expanded) Expand(heading, TVE_EXPAND);
}

void CKTShellTree::BuildDesktopItem()
{
    LPITEMIDLIST desktopList = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktopList)) || desktopList == nullptr) return;
    ShellItemInfo* info = KTNewShellItemInfo();
    if (info == nullptr) {
        g_pShellItemHelper->FreeItem(desktopList);
        return;
    }
    // The record takes over the list from the shell and gets a separate copy as its full list, so
    // the two can be freed independently.
    info->pidlRel = desktopList;
    info->pidlFQ = g_pShellItemHelper->CopyItem(desktopList);
    info->ulAttributes = GetItemAttributes(info->pidlFQ, nullptr);
    // TRUE gives the desktop its expand button without asking for its attributes.
    m_hRootItem = InsertRecordItem(TVI_ROOT, info, TRUE);
    if (m_hRootItem == nullptr) {
        KTFreeShellItemInfo(info);
        return;
    }
    Expand(m_hRootItem, TVE_EXPAND);
}

HTREEITEM CKTShellTree::InsertRecordItem(HTREEITEM parent, ShellItemInfo* info, BOOL children)
{
    // This string must live until the item is inserted, since the structure below points into its
    // buffer.
    const CString text = OnGetItemText(info);
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    insert.item.iImage = OnGetItemIcon(info, FALSE);
    insert.item.iSelectedImage = OnGetItemIcon(info, TRUE);
    insert.item.state = KTShellTreeItemState(info->ulAttributes, insert.item.stateMask);
    insert.item.lParam = reinterpret_cast<LPARAM>(info);
    // Tells the control to draw an expand button although no child exists yet; this is what lets a
    // folder be filled later.
    insert.item.cChildren = children ? 1 : 0;
    return InsertItem(&insert);
}

HTREEITEM CKTShellTree::InsertShellItem(HTREEITEM parent, IShellFolder* folder, LPCITEMIDLIST parentList,
                                        LPCITEMIDLIST relative, BOOL concatenate)
{
    // ExcludeItem gets the address of a copy, so an override that changes the pointer does not
    // affect the list used below.
    LPCITEMIDLIST asked = relative;
    if (ExcludeItem(folder, &asked, parentList)) return nullptr;
    KTOwnedShellItemInfo owned(KTNewShellItemInfo());
    ShellItemInfo* info = owned.get();
    if (info == nullptr) return nullptr;
    // Each record holds its own reference to the parent folder, so callers may release theirs as
    // soon as the items are in.
    if (folder != nullptr) folder->AddRef();
    info->pParentFolder = folder;
    info->pidlRel = g_pShellItemHelper->CopyItem(relative);
    // TRUE means parentList is the folder's list and the full list is the two joined. FALSE means
    // it already is the item's full list, as AddChildItem passes it.
    info->pidlFQ = concatenate ? g_pShellItemHelper->ConcatenateItems(parentList, relative)
                               : g_pShellItemHelper->CopyItem(parentList);
    info->ulAttributes = GetItemAttributes(info->pidlFQ, folder);
    const BOOL hasChildren = OnItemHasChildren(info);
    // From here the item frees the record (it may be inserted even if a notification throws).
    owned.release();
    const HTREEITEM item = InsertRecordItem(parent, info, hasChildren);
    // The guard has given the record up by now, so a failed insertion has to free it by hand.
    if (item == nullptr) KTFreeShellItemInfo(info);
    return item;
}

HRESULT CKTShellTree::EnumObjects(HTREEITEM parent, IShellFolder* folder, LPCITEMIDLIST folderList)
{
    // Without an owner window the shell's enumeration has nowhere to show prompts, for example for
    // a drive without a disk.
    return KTShellEnumerate(folder, m_bEnumerationUI ? GetSafeHwnd() : nullptr, m_dwEnumFlags,
                            [&](LPCITEMIDLIST item) { InsertShellItem(parent, folder, folderList, item, TRUE); });
}

// The folder comes back with a reference that the caller releases.
IShellFolder* CKTShellTree::BindItemFolder(ShellItemInfo* info) { return KTShellItemFolder(info); }

void CKTShellTree::FillItem(HTREEITEM item)
{
    ShellItemInfo* info = GetItemInfo(item);
    // Group headings have no record and group entries have a path instead of lists, so neither is
    // filled.
    if (info == nullptr || info->pszPath != nullptr) return;
    BeginWaitCursor();
    BeginBulk();
    IShellFolder* folder = BindItemFolder(info);
    if (folder != nullptr) {
        EnumObjects(item, folder, info->pidlFQ);
        // Sorted once after the enumeration, because new items are appended in the order the shell
        // delivers them.
        SortChildrenOf(item);
        folder->Release();
    }
    EndBulk();
    EndWaitCursor();
}

int CALLBACK CKTShellTree::CompareItems(LPARAM first, LPARAM second, LPARAM)
{
    auto* a = reinterpret_cast<ShellItemInfo*>(first);
    auto* b = reinterpret_cast<ShellItemInfo*>(second);
    if (a == nullptr || b == nullptr) return 0;
    // Relative ids have meaning just within their folder. Siblings share one parent, so the first
    // item's folder can compare both.
    return KTShellCompareIds(a->pParentFolder, a->pidlRel, b->pidlRel);
}

void CKTShellTree::SortChildrenOf(HTREEITEM item)
{
    TVSORTCB sort{};
    sort.hParent = item;
    sort.lpfnCompare = &CKTShellTree::CompareItems;
    sort.lParam = reinterpret_cast<LPARAM>(this);
    SortChildrenCB(&sort);
}

void CKTShellTree::SetEnumFlags(DWORD flags, BOOL refresh)
{
    // Without a refresh the new flags apply to folders filled from now on; items already in the
    // tree stay.
    m_dwEnumFlags = flags;
    if (refresh && GetSafeHwnd() != nullptr) Refresh();
}

// ---------------------------------------------------------------- selecting

HTREEITEM CKTShellTree::FindChildByIdList(HTREEITEM parent, LPCITEMIDLIST list)
{
    // Looks at direct children that have been inserted; a folder not yet filled gives nullptr.
    for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child)) {
        ShellItemInfo* info = GetItemInfo(child);
        if (info != nullptr && KTShellIsSameItem(info->pidlFQ, list)) return child;
    }
    return nullptr;
}

BOOL CKTShellTree::SelectPath(LPCSTR path, BOOL expand)
{
    if (g_pShellItemHelper == nullptr) return FALSE;
    LPITEMIDLIST list = nullptr;
    if (FAILED(g_pShellItemHelper->ItemFromPath(path, list)) || list == nullptr) return FALSE;
    const BOOL selected = SelectIdList(list, expand);
    g_pShellItemHelper->FreeItem(list);
    return selected;
}

BOOL CKTShellTree::SelectIdList(LPCITEMIDLIST list, BOOL expand)
{
    if (GetSafeHwnd() == nullptr || g_pShellItemHelper == nullptr || list == nullptr) return FALSE;
    // Expanding several levels would otherwise redraw the tree at each of them.
    BeginBulk();
    const BOOL selected = SelectChain(list, expand);
    EndBulk();
    return selected;
}

BOOL CKTShellTree::SelectChain(LPCITEMIDLIST list, BOOL expand)
{
    // the chain from the one-item list down to the list itself
    std::vector<LPITEMIDLIST> chain;
    // For a list of three ids the chain holds the lists of 3, 2 and 1 ids, and the walk below
    // takes them in reverse, one tree level per step. The desktop's own list has no ids: the chain
    // stays empty and the root item itself is selected.
    const UINT count = g_pShellItemHelper->GetItemCount(list);
    if (count > 0) {
        chain.push_back(g_pShellItemHelper->CopyItem(list));
        // Ends at the list with one id, or at a null link when a copy or a parent could not be
        // made.
        while (chain.back() != nullptr && g_pShellItemHelper->GetItemCount(chain.back()) > 1) {
            LPITEMIDLIST parent = nullptr;
            g_pShellItemHelper->GetParentItem(chain.back(), parent);
            chain.push_back(parent);
        }
    }
    HTREEITEM current = m_hRootItem;
    for (auto step = chain.rbegin(); step != chain.rend() && current != nullptr; ++step) {
        // Expanding is what brings a folder's children in; without it an unfilled level ends the
        // walk with nullptr.
        if (GetChildItem(current) == nullptr && expand) Expand(current, TVE_EXPAND);
        current = FindChildByIdList(current, *step);
    }
    for (LPITEMIDLIST link : chain) g_pShellItemHelper->FreeItem(link);
    if (current != nullptr) {
        // Set just around the selection, so it marks a change made by this method.
        m_bSelecting = TRUE;
        SelectItem(current);
        if (GetChildItem(current) == nullptr && expand) Expand(current, TVE_EXPAND);
        EnsureVisible(current);
        m_bSelecting = FALSE;
        return TRUE;
    }
    // With expand the search was complete and the failure is final. Without it the nearest
    // ancestor already in the tree is selected instead: if the folder of a three-id list is not
    // filled, the list of two ids is tried next, then that of one.
    if (expand || count == 0) return FALSE;
    LPITEMIDLIST parent = nullptr;
    if (g_pShellItemHelper->GetParentItem(list, parent) < 0 || parent == nullptr) return FALSE;
    const BOOL selected = SelectChain(parent, FALSE);
    g_pShellItemHelper->FreeItem(parent);
    return selected;
}

HTREEITEM CKTShellTree::FindItemByIdList(LPCITEMIDLIST list, HTREEITEM start)
{
    if (GetSafeHwnd() == nullptr || list == nullptr) return nullptr;
    // The default start is the desktop item, so entries of the groups are not found. The search
    // goes depth first through the items present and expands nothing.
    if (start == nullptr) start = m_hRootItem;
    ShellItemInfo* info = GetItemInfo(start);
    if (info == nullptr) return nullptr;
    if (KTShellIsSameItem(info->pidlFQ, list)) return start;
    for (HTREEITEM child = GetChildItem(start); child != nullptr; child = GetNextSiblingItem(child)) {
        const HTREEITEM found = FindItemByIdList(list, child);
        if (found != nullptr) return found;
    }
    return nullptr;
}

HTREEITEM CKTShellTree::FindComputerItem()
{
    if (m_hRootItem == nullptr || g_pShellItemHelper == nullptr) return nullptr;
    // The direct children must exist before they can be examined.
    Expand(m_hRootItem, TVE_EXPAND);
    for (HTREEITEM child = GetChildItem(m_hRootItem); child != nullptr; child = GetNextSiblingItem(child)) {
        ShellItemInfo* info = GetItemInfo(child);
        if (info != nullptr && g_pShellItemHelper->IsComputerFolder(info->pParentFolder, info->pidlRel)) return child;
    }
    return nullptr;
}

BOOL CKTShellTree::GetItemPath(CString& path, HTREEITEM item)
{
    path.Empty();
    // A null item means the selected one.
    if (item == nullptr) item = GetSelectedItem();
    ShellItemInfo* info = GetItemInfo(item);
    if (info == nullptr) return FALSE;
    // Group entries keep their path as text and need no question to the shell.
    if (info->pszPath != nullptr) {
        path = info->pszPath;
        return TRUE;
    }
    if (info->pidlFQ == nullptr || info->pidlRel == nullptr) return FALSE;
    IShellFolder* folder = BindItemFolder(info);
    if (folder == nullptr) {
        // An item that cannot be opened as a folder can be a file, and files are in the tree just
        // when the flags ask for them.
        if ((m_dwEnumFlags & SHCONTF_NONFOLDERS) == 0) return FALSE;
        const std::string whole = marlevo::shell::PathOfIdList(info->pidlFQ);
        path = whole.c_str();
        return !whole.empty();
    }
    // The folder served as a test that the item can be opened; it is not needed further.
    folder->Release();
    SFGAOF attributes = SFGAO_FILESYSTEM;
    LPCITEMIDLIST relative = info->pidlRel;
    if (info->pParentFolder != nullptr) info->pParentFolder->GetAttributesOf(1, &relative, &attributes);
    // Virtual folders such as the Control Panel have no path. The desktop item built by
    // BuildDesktopItem is given no parent folder and ends here too.
    if (info->pParentFolder == nullptr || (attributes & SFGAO_FILESYSTEM) == 0) return FALSE;
    const std::string whole = marlevo::shell::PathOfIdList(info->pidlFQ);
    path = whole.c_str();
    return !whole.empty();
}

HTREEITEM CKTShellTree::AddChildItem(HTREEITEM parent, LPCSTR path)
{
    ShellItemInfo* info = GetItemInfo(parent);
    if (info == nullptr || info->pszPath != nullptr || g_pShellItemHelper == nullptr) return nullptr;
    IShellFolder* folder = BindItemFolder(info);
    if (folder == nullptr) return nullptr;
    LPITEMIDLIST list = nullptr;
    HTREEITEM item = nullptr;
    if (SUCCEEDED(g_pShellItemHelper->ItemFromPath(path, list)) && list != nullptr) {
        LPITEMIDLIST last = g_pShellItemHelper->CopyItem(list, TRUE);
        // The full list is at hand, so nothing is joined. The new item goes behind its siblings
        // and is not sorted in here.
        item = InsertShellItem(parent, folder, list, last, FALSE);
        g_pShellItemHelper->FreeItem(last);
        g_pShellItemHelper->FreeItem(list);
    }
    folder->Release();
    return item;
}

// ---------------------------------------------------------------- the related list

void CKTShellTree::SetRelatedList(CKTShellList* list, BOOL deferKeyboard, BOOL listExpand)
{
    m_bDeferKeyboard = deferKeyboard;
    if (list != nullptr) {
        m_hRelatedList = list->GetSafeHwnd();
        // The link goes both ways: the list learns the tree's window as well.
        list->LinkTree(GetSafeHwnd(), listExpand);
    } else {
        m_hRelatedList = nullptr;
    }
    // The list is not changed yet; SyncRelatedList shows the folder and clears the mark.
    m_bListUpdatePending = TRUE;
}

void CKTShellTree::ShowFolderInList(HTREEITEM item, BOOL ifChanged)
{
    CKTShellList* list = RelatedList();
    ShellItemInfo* info = GetItemInfo(item);
    if (list == nullptr) return;
    // Set for the length of the call, so the list can tell that the tree asked for the folder.
    list->m_bFromTree = TRUE;
    if (ifChanged) {
        // Passes the record even when it is null, as the last branch does; just the path branch
        // looks into it.
        list->DisplayFolderIfChanged(info);
    } else if (info != nullptr && info->pszPath != nullptr) {
        list->DisplayFolder(info->pszPath);
    } else {
        list->DisplayFolder(info);
    }
    list->m_bFromTree = FALSE;
}

BOOL CKTShellTree::SyncRelatedList()
{
    const HTREEITEM selected = GetSelectedItem();
    // Without a selection or a living list the pending mark stays set.
    if (selected == nullptr || RelatedList() == nullptr) return FALSE;
    BeginWaitCursor();
    ShowFolderInList(selected, FALSE);
    EndWaitCursor();
    m_bListUpdatePending = FALSE;
    return TRUE;
}

BOOL CKTShellTree::RegisterShellNotify(LONG events)
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    // With 0 the events are derived from the enumeration flags.
    return StartNotifications(GetSafeHwnd(), events != 0 ? events : KTShellTreeEventMask(m_dwEnumFlags), TRUE);
}

LPITEMIDLIST CKTShellTree::GetNotifyItem(BOOL& mustFree)
{
    // The tree starts at the desktop, so the desktop's list is the one to watch. The shell
    // allocated it, and TRUE hands the freeing to the caller.
    mustFree = TRUE;
    LPITEMIDLIST desktop = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop))) return nullptr;
    return desktop;
}
