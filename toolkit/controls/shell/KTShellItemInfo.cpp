// The shell item records, their states, icons, names and matching.
#include "toolkit/controls/shell/KTShellItemInfo.h"

#include <atomic>
#include <exception>

#include <shellapi.h>
#include <shlobj.h>

#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace {

// Creates and frees the records that shell controls attach to their items, and wraps shell queries
// for icons, names, states, comparison and enumeration. A record starts zeroed in
// KTNewShellItemInfo and is filled by its user; it then owns its path text, both lists and one
// parent folder reference, which KTFreeShellItemInfo gives back. KTShellItemFolder turns a record
// into a folder, and KTShellEnumerate hands that folder's contents to a callback one relative list
// at a time.
constexpr UINT kShellOverlayMask = 0x0F00;
constexpr UINT kShellSharedOverlay = 0x0100;
constexpr UINT kShellLinkOverlay = 0x0200;
constexpr UINT kShellCutState = 0x0004;
constexpr UINT kShellIconFlags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_LINKOVERLAY;
constexpr UINT kShellOpenIconFlags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON;
constexpr LONG kShellFolderEvents = 0x231F8;
constexpr LONG kShellFileEvents = 0x7;
constexpr LONG kShellUpdateEvents = 0x3000;

// Goes up with each successful allocation and down with each free, so a value above zero after all
// controls are gone points to records still held.
std::atomic<int> g_liveShellItemInfos{0};

void FreeShellList(LPITEMIDLIST& list)
{
    if (list == nullptr) return;
    // Records may outlive the helper object, in which case the shell's own ILFree takes over. The
    // pointer is nulled through the reference so that a second call does nothing.
    if (g_pShellItemHelper != nullptr) {
        g_pShellItemHelper->FreeItem(list);
    } else {
        ILFree(list);
    }
    list = nullptr;
}

}  // namespace

ShellItemInfo* KTNewShellItemInfo()
{
    // Zeroed memory makes every pointer null, so a record can be freed at any stage of being
    // filled. GMEM_FIXED makes the returned handle usable as a pointer.
    auto* info = static_cast<ShellItemInfo*>(::GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(ShellItemInfo)));
    if (info != nullptr) ++g_liveShellItemInfos;
    return info;
}

void KTFreeShellItemInfo(ShellItemInfo* info)
{
    if (info == nullptr) return;
    // The path text must therefore come from new char[], unlike the lists, which belong to the
    // shell allocator.
    delete[] info->pszPath;
    info->pszPath = nullptr;
    FreeShellList(info->pidlFQ);
    FreeShellList(info->pidlRel);
    if (info->pParentFolder != nullptr) info->pParentFolder->Release();
    info->pParentFolder = nullptr;
    ::GlobalFree(info);
    --g_liveShellItemInfos;
}

int KTLiveShellItemInfoCount() { return g_liveShellItemInfos.load(); }

void KTSetShellItemLists(ShellItemInfo* info, LPCITEMIDLIST absolute)
{
    if (info == nullptr || g_pShellItemHelper == nullptr) return;
    // Both copies are made before the old lists are freed, so the argument may be the record's own
    // pidlFQ.
    LPITEMIDLIST fullCopy = g_pShellItemHelper->CopyItem(absolute);
    LPITEMIDLIST lastCopy = g_pShellItemHelper->CopyItem(absolute, TRUE);
    FreeShellList(info->pidlFQ);
    FreeShellList(info->pidlRel);
    info->pidlFQ = fullCopy;
    info->pidlRel = lastCopy;
}

UINT KTShellTreeItemState(ULONG attributes, UINT& mask)
{
    UINT state = 0;
    mask = 0;
    // The mask names the state bits the caller should change. Shared and ghosted together give
    // state 0x0104 with mask 0x0F04; neither attribute gives 0 for both.
    if ((attributes & SFGAO_SHARE) != 0) {
        state |= kShellSharedOverlay;
        mask |= kShellOverlayMask;
    }
    if ((attributes & SFGAO_GHOSTED) != 0) {
        state |= kShellCutState;
        mask |= kShellCutState;
    }
    return state;
}

UINT KTShellListItemState(ULONG attributes, UINT& mask)
{
    UINT state = KTShellTreeItemState(attributes, mask);
    // The link bits are added after the tree version has reset the mask: a plain link gives state
    // 0x0200 with mask 0x0F00.
    if ((attributes & SFGAO_LINK) != 0) {
        state |= kShellLinkOverlay;
        mask |= kShellOverlayMask;
    }
    return state;
}

HIMAGELIST KTShellSystemImageList(BOOL small)
{
    char folder[MAX_PATH] = {};
    ::GetWindowsDirectoryA(folder, MAX_PATH);
    SHFILEINFOA info{};
    const UINT flags = SHGFI_SYSICONINDEX | (small ? SHGFI_SMALLICON : 0);
    // The call returns the system image list itself, and the Windows directory merely serves as a
    // path that exists. The list belongs to the shell, so callers must not destroy it.
    return reinterpret_cast<HIMAGELIST>(::SHGetFileInfoA(folder, 0, &info, sizeof(info), flags));
}

int KTShellIconOfList(LPCITEMIDLIST list, BOOL open)
{
    if (list == nullptr) return -1;
    SHFILEINFOA info{};
    // SHGFI_PIDL makes the shell read the first argument as an item-id list, which is why the cast
    // to a string pointer works.
    const UINT flags = (open ? kShellOpenIconFlags : kShellIconFlags) | SHGFI_PIDL;
    if (::SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof(info), flags) == 0) return -1;
    return info.iIcon;
}

int KTShellIconOfPath(LPCSTR path, BOOL open)
{
    if (path == nullptr) return -1;
    SHFILEINFOA info{};
    // The path has to exist, since the shell looks at the real file; otherwise the result is -1,
    // as for null.
    if (::SHGetFileInfoA(path, 0, &info, sizeof(info), open ? kShellOpenIconFlags : kShellIconFlags) == 0) return -1;
    return info.iIcon;
}

BOOL KTShellNameOfList(LPCITEMIDLIST list, CString& name)
{
    // Cleared first, so a FALSE result never leaves an earlier name in the caller's string.
    name.Empty();
    if (list == nullptr) return FALSE;
    SHFILEINFOA info{};
    if (::SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof(info), SHGFI_DISPLAYNAME | SHGFI_PIDL) == 0)
        return FALSE;
    name = info.szDisplayName;
    return TRUE;
}

BOOL KTShellNameOfPath(LPCSTR path, CString& name)
{
    name.Empty();
    if (path == nullptr) return FALSE;
    SHFILEINFOA info{};
    if (::SHGetFileInfoA(path, 0, &info, sizeof(info), SHGFI_DISPLAYNAME) == 0) return FALSE;
    name = info.szDisplayName;
    return TRUE;
}

BOOL KTShellTypeOfList(LPCITEMIDLIST list, CString& type)
{
    type.Empty();
    if (list == nullptr) return FALSE;
    SHFILEINFOA info{};
    if (::SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof(info), SHGFI_TYPENAME | SHGFI_PIDL) == 0)
        return FALSE;
    type = info.szTypeName;
    return TRUE;
}

BOOL KTShellIsSameItem(LPCITEMIDLIST candidate, LPCITEMIDLIST wanted)
{
    // Two null lists do not match, so a failed copy or allocation cannot pass for a found item.
    return candidate != nullptr && wanted != nullptr && ::ILIsEqual(candidate, wanted);
}

int KTShellCompareIds(IShellFolder* parent, LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    if (parent == nullptr) return 0;
    const HRESULT result = parent->CompareIDs(0, first, second);
    if (FAILED(result)) return 0;
    // The order sits in the low 16 bits as a signed number. A code of 0xFFFF becomes -1 through
    // the cast to short; without it, it would read as 65535 and reverse the order.
    return static_cast<short>(HRESULT_CODE(result));
}

LONG KTShellTreeEventMask(DWORD enumFlags)
{
    // With non-folders enumerated the mask is 0x231F8 | 0x7 = 0x231FF; without them it stays
    // 0x231F8.
    return kShellFolderEvents | ((enumFlags & SHCONTF_NONFOLDERS) != 0 ? kShellFileEvents : 0);
}

LONG KTShellListEventMask(DWORD enumFlags)
{
    // The update events replace the folder events when folders are not listed, so a list of files
    // alone gets 0x3000 | 0x7 = 0x3007.
    const LONG base = (enumFlags & SHCONTF_FOLDERS) != 0 ? kShellFolderEvents : kShellUpdateEvents;
    return base | ((enumFlags & SHCONTF_NONFOLDERS) != 0 ? kShellFileEvents : 0);
}

HRESULT KTShellEnumerate(IShellFolder* folder, HWND owner, DWORD flags,
                         const std::function<void(LPCITEMIDLIST relative)>& insert)
{
    if (folder == nullptr) return E_POINTER;
    IEnumIDList* items = nullptr;
    const HRESULT result = folder->EnumObjects(owner, flags, &items);
    if (FAILED(result)) return result;
    // EnumObjects can report success with S_FALSE and still give no enumerator, so the pointer is
    // tested apart from the result.
    if (items == nullptr) return E_POINTER;
    LPITEMIDLIST item = nullptr;
    ULONG fetched = 0;
    HRESULT filled = S_OK;
    while (filled == S_OK && items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
        // An item that cannot be inserted (memory, a failing control) ends the fill.
        try {
            // The list is freed right after this call, so a callback that wants to keep it must
            // copy it, as FillShellItemInfo does.
            insert(item);
        } catch (CException* error) {
            // MFC exceptions are thrown by pointer and must be deleted by whoever catches them.
            // Catching here also lets the current item and the enumerator be released before
            // E_FAIL is returned.
            error->Delete();
            filled = E_FAIL;
        } catch (const std::exception&) {
            filled = E_FAIL;
        }
        FreeShellList(item);
    }
    items->Release();
    return filled;
}

IShellFolder* KTShellItemFolder(const ShellItemInfo* info)
{
    if (info == nullptr) return nullptr;
    IShellFolder* folder = nullptr;
    // A record without a parent stands for the desktop, which cannot be bound from anything above
    // it. In both branches the caller receives a reference to release.
    if (info->pParentFolder == nullptr) return SUCCEEDED(::SHGetDesktopFolder(&folder)) ? folder : nullptr;
    void* object = nullptr;
    if (FAILED(info->pParentFolder->BindToObject(info->pidlRel, nullptr, IID_IShellFolder, &object))) return nullptr;
    return static_cast<IShellFolder*>(object);
}
