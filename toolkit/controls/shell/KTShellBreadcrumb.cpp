// The shell breadcrumb: the desktop root, folders enumerated on demand,
// lookups by item-id list, paths, change events and the related list.
#include "toolkit/controls/shell/KTShellBreadcrumb.h"

#include <algorithm>
#include <cstring>

#include <shellapi.h>
#include <shlobj.h>

#include "platform/afxwin/WindowEnd.h"
#include "platform/shell/SpecialFolders.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/shell/KTShellFunctions.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

// Fills a breadcrumb control with shell folders and keeps it in step with the namespace. A folder
// becomes an item whose data is a ShellItemInfo record built by FillShellItemInfo; the control
// holds that record once it accepts the item, and OnChildNotify frees it when the item's deletion
// is reported. Lookups walk down from the root, one ancestor at a time, comparing absolute lists,
// and both selection by list and change events rely on them. A new selection goes to the related
// list if one is linked, otherwise to the parent window. RegisterShellNotify needs a live window,
// and WM_DESTROY ends the notifications and the list link.
IMPLEMENT_DYNAMIC(CKTShellBreadcrumb, CKTBreadcrumb)

namespace {

constexpr UINT kCrumbShellFields = BCCIF_TEXT | BCCIF_IMAGE | BCCIF_DYNAMIC | BCCIF_PARAM;
constexpr const char* kCrumbSkippedName = "...";

// A copy of the list's first `count` records.
LPITEMIDLIST CrumbListPrefix(LPCITEMIDLIST list, UINT count)
{
    // The walk adds up record sizes and stops early at the zero cb that ends a list, so a count
    // beyond the end gives the whole list and a count of 0 an empty one.
    UINT bytes = 0;
    LPCITEMIDLIST walk = list;
    for (UINT i = 0; i < count && walk != nullptr && walk->mkid.cb != 0; ++i) {
        bytes += walk->mkid.cb;
        walk = g_pShellItemHelper->GetNextItem(walk);
    }
    // The two extra bytes are the zero cb that must end an item-id list: records of 20 and 25
    // bytes give 45 bytes to copy and 47 to allocate.
    LPITEMIDLIST prefix = g_pShellItemHelper->AllocZeroed(bytes + 2);
    if (prefix != nullptr) std::memcpy(prefix, list, bytes);
    return prefix;
}

// Meant for records the control refused or is giving up; at any other time an item still points at
// its record.
void FreeCrumbRecord(LPARAM data) { KTFreeShellItemInfo(reinterpret_cast<ShellItemInfo*>(data)); }

}  // namespace

CKTShellBreadcrumb::CKTShellBreadcrumb() = default;

CKTShellBreadcrumb::~CKTShellBreadcrumb()
{
    // Called here and not left to a base destructor, because virtual calls made from there no
    // longer reach this class's WindowProc and OnChildNotify, which stop the notifications and
    // free the records.
    AfxDestroyWindowInDestructor(this);
}

ShellItemInfo* CKTShellBreadcrumb::GetItemInfo(HBREADCRUMBITEM item) const
{
    // The pointer returned is borrowed and lasts only as long as the item does; callers treat null
    // as an item without shell data.
    if (item == nullptr || GetSafeHwnd() == nullptr) return nullptr;
    return reinterpret_cast<ShellItemInfo*>(GetItemData(item));
}

// ---------------------------------------------------------------- records

BOOL CKTShellBreadcrumb::FillShellItemInfo(BREADCRUMBITEMINFO& info, LPCITEMIDLIST relative, IShellFolder* parent,
                                           LPITEMIDLIST absolute)
{
    if (info.pszText != nullptr && info.cchTextMax > 0) info.pszText[0] = '\0';
    info.iImage = -1;
    // A null relative list counts as failure just as a failed allocation does, and either way the
    // absolute list passed in is used up: callers must not free it after this call.
    KTOwnedShellItemInfo record(relative != nullptr ? KTNewShellItemInfo() : nullptr);
    if (record == nullptr) {
        g_pShellItemHelper->FreeItem(absolute);
        return FALSE;
    }
    record->pidlFQ = absolute;  // the record owns it from here
    record->pidlRel = g_pShellItemHelper->CopyItem(relative);
    // The record keeps its own reference, given back by KTFreeShellItemInfo, so the caller can
    // release its folder pointer afterwards. The root has no parent, and KTShellItemFolder reads
    // that null as the desktop.
    if (parent != nullptr) parent->AddRef();
    record->pParentFolder = parent;
    record->ulAttributes = GetItemAttributes(absolute, parent);
    info.iImage = KTShellIconOfList(absolute, TRUE);
    CString name;
    if (KTShellNameOfList(absolute, name) && info.pszText != nullptr) lstrcpynA(info.pszText, name, info.cchTextMax);
    // The mask is overwritten, not extended, so callers add BCCIF_PARENT or BCCIF_TOOLTIP only
    // after this call.
    info.mask = kCrumbShellFields;
    info.bDynamic = TRUE;  // the shell is asked for sub-folders only when they are needed
    // Released as the last step, so the record has an owner until nothing more can fail. From here
    // the caller must either get the control to accept lParam or free it.
    info.lParam = reinterpret_cast<LPARAM>(record.release());
    return TRUE;
}

// The folder comes with a reference that the caller must release; it is null if the item has no
// record or cannot be bound.
IShellFolder* CKTShellBreadcrumb::BindItemFolder(HBREADCRUMBITEM item) { return KTShellItemFolder(GetItemInfo(item)); }

ULONG CKTShellBreadcrumb::GetItemAttributes(LPCITEMIDLIST absolute, IShellFolder*)
{
    return g_pShellItemHelper != nullptr ? g_pShellItemHelper->GetAttributes(absolute) : 0;
}

// ---------------------------------------------------------------- the root and sub-folders

void CKTShellBreadcrumb::OnInitRoot()
{
    if (g_pShellItemHelper == nullptr) return;
    SendMessage(BCCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(KTShellSystemImageList(TRUE)));
    LPITEMIDLIST desktop = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop)) || desktop == nullptr) return;
    char text[kTextBufferSize + 1] = {};
    BREADCRUMBITEMINFO info{};
    info.pszText = text;
    info.cchTextMax = kTextBufferSize;
    // The desktop list serves as both relative and absolute list. The record takes one copy here
    // and makes the other itself, so the original can be freed straight away.
    const BOOL filled = FillShellItemInfo(info, desktop, nullptr, g_pShellItemHelper->CopyItem(desktop));
    g_pShellItemHelper->FreeItem(desktop);
    if (!filled) return;
    info.mask |= BCCIF_TOOLTIP;
    // The root item already exists, so its contents are set instead of a new item being inserted.
    // A refused message leaves the record with this method, which then has to free it.
    if (SendMessage(BCCM_SETITEM, WPARAM(GetRootItem()), LPARAM(&info)) == 0) FreeCrumbRecord(info.lParam);
}

void CKTShellBreadcrumb::OnLoadSubItems(HBREADCRUMBITEM item)
{
    ShellItemInfo* record = GetItemInfo(item);
    if (record == nullptr || g_pShellItemHelper == nullptr) return;
    BeginWaitCursor();
    IShellFolder* folder = BindItemFolder(item);
    std::vector<BREADCRUMBITEMINFO> found;
    // An excluded folder is left without sub-items; the test uses its parent folder and relative
    // list, the same form in which its own children are tested below.
    if (folder != nullptr && !IsItemExcluded(record->pParentFolder, record->pidlRel)) {
        const LPCITEMIDLIST folderList = record->pidlFQ;
        // A null owner window tells the shell not to show any dialogs while it enumerates.
        KTShellEnumerate(folder, m_bEnumerationUI ? GetSafeHwnd() : nullptr, m_dwEnumFlags,
                         [&](LPCITEMIDLIST relative) {
                             if (IsItemExcluded(folder, relative)) return;
                             BREADCRUMBITEMINFO info{};
                             // Each entry needs a heap buffer of its own because its text is read
                             // again for sorting and inserting, after the callback has returned.
                             info.pszText = new char[kTextBufferSize + 1];
                             info.cchTextMax = kTextBufferSize;
                             LPITEMIDLIST absolute = g_pShellItemHelper->ConcatenateItems(folderList, relative);
                             if (FillShellItemInfo(info, relative, folder, absolute)) found.push_back(info);
                             else delete[] info.pszText;
                         });
    }
    // An override that drops entries from the vector must free their text buffers and records
    // itself, since the loop below only releases what is still there.
    OnSubItemsCollected(item, found);
    // The comparison ignores case and the sort is stable, so "Docs" and "docs" count as equal and
    // keep the order in which the shell delivered them.
    std::stable_sort(found.begin(), found.end(), [](const BREADCRUMBITEMINFO& a, const BREADCRUMBITEMINFO& b) {
        return lstrcmpiA(a.pszText, b.pszText) < 0;
    });
    for (BREADCRUMBITEMINFO& info : found) {
        info.mask |= BCCIF_PARENT;
        info.hParent = item;
        // A skipped name and a refused insertion end alike: the control did not take the record,
        // so it is freed here. The text buffer is deleted in both outcomes, as it was only needed
        // for the message.
        if (std::strcmp(info.pszText, kCrumbSkippedName) == 0 || SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)) == 0)
            FreeCrumbRecord(info.lParam);
        delete[] info.pszText;
    }
    if (folder != nullptr) folder->Release();
    EndWaitCursor();
}

BOOL CKTShellBreadcrumb::InsertShellItem(HBREADCRUMBITEM parent, LPCITEMIDLIST list, BOOL checkDuplicates)
{
    if (list == nullptr || g_pShellItemHelper == nullptr) return FALSE;
    // Identity is judged by the absolute list, so a sibling with the same display name does not
    // block the insertion.
    if (checkDuplicates && FindSubItemByIdList(parent, list) != nullptr) return FALSE;
    IShellFolder* folder = BindItemFolder(parent);
    if (folder == nullptr) return FALSE;
    char text[kTextBufferSize + 1] = {};
    BREADCRUMBITEMINFO info{};
    info.pszText = text;
    info.cchTextMax = kTextBufferSize;
    // The second argument asks for the last record alone, which is the child's list relative to
    // the parent folder.
    LPITEMIDLIST last = g_pShellItemHelper->CopyItem(list, TRUE);
    BOOL inserted = FALSE;
    // The last record and the folder are plain pointers without an owning object, so they are
    // given back by hand before the exception travels on.
    try {
        // The record gets its own copy of the list; the caller keeps the one it passed in.
        inserted = FillShellItemInfo(info, last, folder, g_pShellItemHelper->CopyItem(list));
    } catch (...) {
        g_pShellItemHelper->FreeItem(last);
        folder->Release();
        throw;
    }
    g_pShellItemHelper->FreeItem(last);
    folder->Release();
    if (!inserted) return FALSE;
    info.mask |= BCCIF_PARENT;
    info.hParent = parent;
    inserted = SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)) != 0;
    if (!inserted) FreeCrumbRecord(info.lParam);
    return inserted;
}

// ---------------------------------------------------------------- lookups and selection

HBREADCRUMBITEM CKTShellBreadcrumb::FindSubItemByIdList(HBREADCRUMBITEM parent, LPCITEMIDLIST list)
{
    // The search is linear and runs from the end, so the highest index wins if two sub-items carry
    // the same list.
    for (int i = GetSubItemCount(parent) - 1; i >= 0; --i) {
        const HBREADCRUMBITEM sub = GetSubItem(parent, i);
        const ShellItemInfo* record = GetItemInfo(sub);
        if (record != nullptr && KTShellIsSameItem(record->pidlFQ, list)) return sub;
    }
    return nullptr;
}

HBREADCRUMBITEM CKTShellBreadcrumb::FindItemByIdList(LPCITEMIDLIST list)
{
    if (list == nullptr || GetSafeHwnd() == nullptr || g_pShellItemHelper == nullptr) return nullptr;
    HBREADCRUMBITEM current = GetRootItem();
    const UINT count = g_pShellItemHelper->GetItemCount(list);
    // the chain of ancestors, outermost first, then the list itself
    for (UINT depth = 1; depth <= count && current != nullptr; ++depth) {
        LPITEMIDLIST link = CrumbListPrefix(list, depth);
        current = FindSubItemByIdList(current, link);
        g_pShellItemHelper->FreeItem(link);
    }
    return current;
}

BOOL CKTShellBreadcrumb::SelectIdList(LPCITEMIDLIST list)
{
    const HBREADCRUMBITEM item = FindItemByIdList(list);
    if (item == nullptr) return FALSE;
    SelectItem(item);
    return TRUE;
}

BOOL CKTShellBreadcrumb::SelectDesktop()
{
    LPITEMIDLIST desktop = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop))) return FALSE;
    // The desktop's list is empty, so the lookup ends at the root without touching any sub-item.
    const BOOL selected = SelectIdList(desktop);
    if (g_pShellItemHelper != nullptr) g_pShellItemHelper->FreeItem(desktop);
    return selected;
}

// ---------------------------------------------------------------- paths

CString CKTShellBreadcrumb::BuildItemPath(HBREADCRUMBITEM item, char delimiter) const
{
    const ShellItemInfo* record = GetItemInfo(item);
    if (record == nullptr) return CString();
    const std::string whole = record->pidlFQ != nullptr ? marlevo::shell::PathOfIdList(record->pidlFQ) : std::string();
    // Virtual folders have no file system path, so theirs is joined from the item texts instead.
    if (whole.empty()) return BuildPathByTexts(item, delimiter);
    CString path = whole.c_str();
    // With '/' as delimiter, C:\Docs becomes C:/Docs.
    if (delimiter != '\\') path.Replace('\\', delimiter);
    return path;
}

BOOL CKTShellBreadcrumb::SelectPath(const CString& path, char delimiter)
{
    if (g_pShellItemHelper == nullptr) return CKTBreadcrumb::SelectPath(path, delimiter);
    LPITEMIDLIST list = nullptr;
    // An empty path means the desktop. Text the shell cannot parse is passed to the base class,
    // which gets its own try at it.
    const HRESULT parsed = path.IsEmpty() ? ::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list)
                                          : g_pShellItemHelper->ItemFromPath(path, list);
    if (FAILED(parsed) || list == nullptr) return CKTBreadcrumb::SelectPath(path, delimiter);
    const BOOL selected = SelectIdList(list);
    g_pShellItemHelper->FreeItem(list);
    if (path.IsEmpty()) {
        // For the empty path the selection is reported directly, whatever the lookup returned, and
        // the related list is never asked to display an empty path.
        OnSelectionChanged(GetSelectedItem());
        return selected;
    }
    // A folder can exist and yet be absent from the breadcrumb, for instance when the enumeration
    // flags or IsItemExcluded hide it. The related list may still show it, and its result then
    // decides the return value.
    if (selected || m_pRelatedList == nullptr) return selected;
    return SUCCEEDED(m_pRelatedList->DisplayFolder(static_cast<LPCSTR>(path)));
}

BOOL CKTShellBreadcrumb::PrepareInputPath(CString& text)
{
    return ResolveInputPath(text, BuildItemPath(GetSelectedItem(), '\\'), TRUE);
}

CKTEdit* CKTShellBreadcrumb::CreateInplaceEdit(CWnd* parent, const CRect& rect, UINT id)
{
    CKTEdit* edit = CKTBreadcrumb::CreateInplaceEdit(parent, rect, id);
    if (edit != nullptr)
        CKTGlobalUtils::EnableEditAutoComplete(edit->GetSafeHwnd(), TRUE, BuildItemPath(GetSelectedItem(), '\\'));
    return edit;
}

// ---------------------------------------------------------------- the related list and the parent

void CKTShellBreadcrumb::ShowInRelatedList(HBREADCRUMBITEM item)
{
    ShellItemInfo* record = GetItemInfo(item);
    // The list receives the item's own record, not a copy, so ownership stays with the breadcrumb
    // item.
    if (m_pRelatedList != nullptr && record != nullptr) m_pRelatedList->DisplayFolder(record);
}

void CKTShellBreadcrumb::SetRelatedList(CKTShellList* list)
{
    if (list == m_pRelatedList) return;
    m_pRelatedList = list;
    if (list == nullptr) return;
    // The list stores the window handle as it is now, so the breadcrumb's window should exist
    // before a list is linked.
    list->m_hRelatedBreadcrumb = GetSafeHwnd();
    ShowInRelatedList(GetSelectedItem());
}

void CKTShellBreadcrumb::OnSelectionChanged(HBREADCRUMBITEM selected)
{
    if (m_pRelatedList != nullptr) {
        // With a list linked the parent gets no message from here.
        ShowInRelatedList(selected);
        return;
    }
    if (CWnd* parent = GetParent()) parent->SendMessage(KTM_CHANGE_CURRENT_FOLDER, 0, 0);
}

void CKTShellBreadcrumb::SetShellOption(DWORD flags)
{
    if (flags == m_dwEnumFlags) return;
    m_dwEnumFlags = flags;
    if (GetSafeHwnd() == nullptr || g_pShellItemHelper == nullptr) return;
    // the folder shown before is looked up again in the namespace as the new flags show it
    const ShellItemInfo* record = GetItemInfo(GetSelectedItem());
    // A copy is needed because resetting the content deletes the items, and their records are
    // freed along with them.
    LPITEMIDLIST shown = record != nullptr ? g_pShellItemHelper->CopyItem(record->pidlFQ) : nullptr;
    SendMessage(BCCM_RESETCONTENT);
    OnInitRoot();
    // If the new flags hide the folder, the lookup finds nothing and the selection stays as the
    // rebuild left it.
    if (shown != nullptr) SelectIdList(shown);
    g_pShellItemHelper->FreeItem(shown);
}

// ---------------------------------------------------------------- change events

BOOL CKTShellBreadcrumb::RegisterShellNotify(LONG events)
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    return StartNotifications(GetSafeHwnd(), events != 0 ? events : kDefaultEvents, TRUE);
}

LPITEMIDLIST CKTShellBreadcrumb::GetNotifyItem(BOOL& mustFree)
{
    // The desktop list is allocated by the shell for this call, so the receiver is told to free
    // it.
    mustFree = TRUE;
    LPITEMIDLIST desktop = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop))) return nullptr;
    return desktop;
}

void CKTShellBreadcrumb::OnShellChange(LPITEMIDLIST first, LPITEMIDLIST second, LONG event)
{
    if (g_pShellItemHelper == nullptr) return;
    switch (event) {
    case SHCNE_MKDIR:
    case SHCNE_DRIVEADD: OnFolderCreated(first); break;
    case SHCNE_RMDIR:
    // The lookup may return null for a folder that is not in the breadcrumb; OnFolderRemoved and
    // RenameFolderItem both accept that.
    case SHCNE_DRIVEREMOVED: OnFolderRemoved(FindItemByIdList(first)); break;
    case SHCNE_RENAMEFOLDER:
        if (second != nullptr) RenameFolderItem(FindItemByIdList(first), second);
        break;
    default: break;
    }
}

void CKTShellBreadcrumb::OnFolderCreated(LPCITEMIDLIST list)
{
    if (list == nullptr) return;
    LPITEMIDLIST parentList = nullptr;
    if (g_pShellItemHelper->GetParentItem(list, parentList) < 0) return;
    const HBREADCRUMBITEM parent = FindItemByIdList(parentList);
    g_pShellItemHelper->FreeItem(parentList);
    // The duplicate check matters because an enumeration may already have picked up the new folder
    // before its event arrives.
    if (parent != nullptr) InsertShellItem(parent, list, TRUE);
}

void CKTShellBreadcrumb::OnFolderRemoved(HBREADCRUMBITEM item)
{
    // The root is never deleted, even if an event names the desktop.
    if (item != nullptr && item != GetRootItem()) DeleteItem(item);
}

void CKTShellBreadcrumb::RenameFolderItem(HBREADCRUMBITEM item, LPCITEMIDLIST newList)
{
    ShellItemInfo* record = GetItemInfo(item);
    if (record == nullptr || newList == nullptr || g_pShellItemHelper == nullptr) return;
    // a selection below the folder moves with it: its records past the folder's stay
    LPITEMIDLIST follow = nullptr;
    const ShellItemInfo* selected = GetItemInfo(GetSelectedItem());
    const UINT depth = g_pShellItemHelper->GetItemCount(record->pidlFQ);
    // This must run while the record still holds the old list. If that has 3 records and the
    // selection 5, the first 3 are skipped and the last 2 are appended to newList. FALSE accepts a
    // selection at any depth, not only a direct child.
    if (selected != nullptr && selected != record && ::ILIsParent(record->pidlFQ, selected->pidlFQ, FALSE)) {
        LPCITEMIDLIST rest = selected->pidlFQ;
        for (UINT i = 0; i < depth; ++i) rest = g_pShellItemHelper->GetNextItem(rest);
        follow = g_pShellItemHelper->ConcatenateItems(newList, rest);
    }
    KTSetShellItemLists(record, newList);
    CString name;
    KTShellNameOfList(newList, name);
    SetItemText(item, name);
    // its fetched sub-folders carry the old path: they are asked for again
    BREADCRUMBITEMINFO reset{};
    reset.mask = BCCIF_DYNAMIC;
    reset.bDynamic = FALSE;
    SendMessage(BCCM_SETITEM, WPARAM(item), LPARAM(&reset));
    // The old sub-items are dropped by now, so the selection is found again by its new list, not
    // by its former handle.
    if (follow != nullptr) SelectIdList(follow);
    g_pShellItemHelper->FreeItem(follow);
}

// ---------------------------------------------------------------- messages

LRESULT CKTShellBreadcrumb::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        StopNotifications();
        // The list may have been linked to another breadcrumb since, so its handle is cleared only
        // if it still names this window. This comes before the base class handles the message,
        // while the handle is still valid.
        if (m_pRelatedList != nullptr && m_pRelatedList->m_hRelatedBreadcrumb == GetSafeHwnd())
            m_pRelatedList->m_hRelatedBreadcrumb = nullptr;
        m_pRelatedList = nullptr;
    } else if (message == KTM_ON_SHELL_NOTIFY) {
        return HandleShellNotify(wParam, lParam);
    }
    return CKTBreadcrumb::WindowProc(message, wParam, lParam);
}

BOOL CKTShellBreadcrumb::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DELETEITEM && lParam != 0) {
        const auto* record = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
        // The control's own WM_DELETEITEM comes back to it here, and itemData is the record given
        // as lParam on insertion. Answering TRUE keeps the parent from handling it too.
        if (record->hwndItem == GetSafeHwnd()) {
            FreeCrumbRecord(LPARAM(record->itemData));
            if (result != nullptr) *result = TRUE;
            return TRUE;
        }
    }
    return CKTBreadcrumb::OnChildNotify(message, wParam, lParam, result);
}
