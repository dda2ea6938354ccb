/*
 * Wraps the shell's item-id lists, shortcuts and folder browsers for the rest of the toolkit. The
 * free functions at the top walk a list record by record, and the members build copies, joins and
 * parents from the sizes those walks return, in memory from the allocator taken in the
 * constructor. The special-folder tests share one lookup that compares a description's class id
 * with a small table. BrowseForFolder picks one of three dialogs, and the system one reads its
 * starting folder from this object through a callback. Functions bound by name stay null until
 * LoadShellFunctions has run, so callers load first and then test the pointer.
 */
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "platform/base/CodePage.h"
#include "platform/base/Kernel.h"
#include "platform/base/Module.h"
#include "platform/com/ComBase.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/FolderBrowser.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellData.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/StrRet.h"
#include "toolkit/dialogs/file/KTFolderPickerDialog.h"
#include "toolkit/dialogs/shell/KTBrowseForFolderDlg.h"

// Neither the constructor nor the destructor touches this pointer, so whoever makes or deletes the
// object must set or clear it as well.
CShellItemHelper* g_pShellItemHelper = nullptr;

namespace shellitemhelper {
namespace {

constexpr int kFirstLinkBuffer = MAX_PATH;
constexpr int kLargestLinkBuffer = 1 << 20;

// The text in the wide form the shell's interfaces take, whole however long.
std::u16string WideOf(LPCSTR text, DWORD flags)
{
    // A length of -1 makes the count include the terminator: "abc" needs 4 units, and the last
    // resize trims the string back to 3. An empty text needs 1 and ends as an empty string, which
    // is also the answer for a failed conversion, so a caller that cares has to tell the two
    // apart.
    const int needed = ::MultiByteToWideChar(CP_ACP, flags, text, -1, nullptr, 0);
    if (needed <= 0) return {};
    std::u16string wide(size_t(needed), u'\0');
    ::MultiByteToWideChar(CP_ACP, flags, text, -1, wide.data(), needed);
    wide.resize(size_t(needed) - 1);
    return wide;
}

// A link's target, whole: the buffer grows until the link's path fits.
CString LinkTarget(IShellLinkA* link)
{
    // Doubling from 260, the last size tried is 532480, because the next, 1064960, is over the
    // limit of 1048576. A path that does not fit even then gives an empty string.
    for (int size = kFirstLinkBuffer; size <= kLargestLinkBuffer; size *= 2) {
        std::vector<char> buffer(size_t(size), '\0');
        const HRESULT result = link->GetPath(buffer.data(), size, nullptr, 0);
        if (SUCCEEDED(result)) return CString(buffer.data());
        // A larger buffer cures just this one error; any other failure would repeat at every size.
        if (result != E_NOT_SUFFICIENT_BUFFER) break;
    }
    return {};
}

// The class ids of the special folders' descriptions.
constexpr CLSID kZipFolderIds[] = {
    {0xE88DCCE0, 0xB7B3, 0x11D1, {0xA9, 0xF0, 0x00, 0xAA, 0x00, 0x60, 0xFA, 0x31}},
    {0x80213E82, 0xBCFD, 0x4C4F, {0x88, 0x17, 0xBB, 0x27, 0x60, 0x12, 0x67, 0xA9}}};
constexpr CLSID kControlPanelIds[] = {
    {0x26EE0668, 0xA00A, 0x44D7, {0x93, 0x71, 0xBE, 0xB0, 0x64, 0xC9, 0x86, 0x83}},
    {0x21EC2020, 0x3AEA, 0x1069, {0xA2, 0xDD, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}}};
constexpr CLSID kLibrariesIds[] = {
    {0x031E4825, 0x7B94, 0x4DC3, {0xB1, 0x31, 0xE9, 0x46, 0xB4, 0x4C, 0x8D, 0xD5}},
    {0xA302545D, 0xDEFF, 0x464B, {0xAB, 0xE8, 0x61, 0xC8, 0x64, 0x8D, 0x93, 0x9B}}};
constexpr CLSID kRecycleBinIds[] = {{0x645FF040, 0x5081, 0x101B, {0x9F, 0x08, 0x00, 0xAA, 0x00, 0x2F, 0x95, 0x4E}}};
constexpr CLSID kComputerIds[] = {
    {0x20D04FE0, 0x3AEA, 0x1069, {0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}},
    {0x5E5F29CE, 0xE0A8, 0x49D3, {0xAF, 0x32, 0x7A, 0x7B, 0xDC, 0x17, 0x34, 0x78}}};

template <class Function>
Function Bind(HMODULE module, LPCSTR name)
{
    // The caller's type is taken on trust: nothing compares it with the real export, so the
    // aliases in the class must match the shell's signatures and calling convention exactly. A
    // missing module or name gives null.
    return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)))
                             : nullptr;
}

USHORT RecordSize(LPCITEMIDLIST record)
{
    USHORT size = 0;
    // Copied bytewise because records have arbitrary lengths, so a size field may sit at an odd
    // address.
    std::memcpy(&size, record, sizeof size);
    return size;
}

// Must not be used to step past the terminator: its size is 0, so the same address comes back and
// a loop without its own stop would never end.
LPCITEMIDLIST NextRecord(LPCITEMIDLIST record)
{
    return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(record) + RecordSize(record));
}

// Records before the terminator; a record too small to hold its size ends the walk.
UINT CountRecords(LPCITEMIDLIST list, UINT* bytes)
{
    UINT count = 0, size = 0;
    // Records of 20 and 30 bytes give a count of 2 and 50 bytes. The terminator is not in the
    // total, so callers that allocate add its 2 bytes. A null list counts as empty.
    for (LPCITEMIDLIST record = list; record != nullptr && RecordSize(record) >= sizeof(USHORT);
         record = NextRecord(record)) {
        ++count;
        size += RecordSize(record);
    }
    if (bytes != nullptr) *bytes = size;
    return count;
}

}  // namespace
}  // namespace shellitemhelper

namespace sih = shellitemhelper;

CShellItemHelper::CShellItemHelper()
{
    // A null allocator is the failed state: AllocZeroed then answers null and FreeItem does
    // nothing, so the list builders fail without a crash.
    if (FAILED(::SHGetMalloc(&m_pMalloc))) m_pMalloc = nullptr;
}

CShellItemHelper::~CShellItemHelper()
{
    if (m_pMalloc != nullptr) m_pMalloc->Release();
    // The bound pointers lead into this module, so none of them may be called once the object is
    // gone.
    if (m_hShell32 != nullptr) ::FreeLibrary(m_hShell32);
}

void CShellItemHelper::LoadShellFunctions()
{
    // The module handle doubles as the "already bound" mark, which makes repeated calls cheap. If
    // the load failed, the handle is still null and the next call tries again.
    if (m_hShell32 != nullptr) return;
    m_hShell32 = ::LoadLibraryA("Shell32.DLL");
    m_pfnILFindLastID = sih::Bind<FindLastIdFn>(m_hShell32, "ILFindLastID");
    m_pfnSHChangeNotifyRegister = sih::Bind<ChangeNotifyRegisterFn>(m_hShell32, "SHChangeNotifyRegister");
    m_pfnSHChangeNotifyDeregister = sih::Bind<ChangeNotifyDeregisterFn>(m_hShell32, "SHChangeNotifyDeregister");
    m_pfnSHChangeNotification_Lock = sih::Bind<ChangeNotificationLockFn>(m_hShell32, "SHChangeNotification_Lock");
    m_pfnSHChangeNotification_Unlock =
        sih::Bind<ChangeNotificationUnlockFn>(m_hShell32, "SHChangeNotification_Unlock");
    m_pfnSHCreateItemFromIDList = sih::Bind<CreateItemFromIdListFn>(m_hShell32, "SHCreateItemFromIDList");
}

// ---- item-id lists ----

LPITEMIDLIST CShellItemHelper::AllocZeroed(UINT size)
{
    if (m_pMalloc == nullptr) return nullptr;
    void* block = m_pMalloc->Alloc(size);
    // The zero fill is what terminates lists built here: GetParentItem and ConcatenateItems copy
    // records and leave the last 2 bytes as they are.
    if (block != nullptr) std::memset(block, 0, size);
    return static_cast<LPITEMIDLIST>(block);
}

LPITEMIDLIST CShellItemHelper::CopyItem(LPCITEMIDLIST list, BOOL lastOnly)
{
    if (list == nullptr) return nullptr;
    if (lastOnly) {
        LoadShellFunctions();
        if (m_pfnILFindLastID == nullptr) return nullptr;
        // The result points into the caller's list at its last record, so the size taken below
        // covers that record and the terminator, and the copy is a complete one-record list.
        list = m_pfnILFindLastID(list);
        if (list == nullptr) return nullptr;
    }
    const UINT size = GetItemSize(list);
    LPITEMIDLIST copy = AllocZeroed(size);
    if (copy != nullptr) std::memcpy(copy, list, size);
    return copy;
}

void CShellItemHelper::FreeItem(LPITEMIDLIST list)
{
    if (list != nullptr && m_pMalloc != nullptr) m_pMalloc->Free(list);
}

UINT CShellItemHelper::GetItemCount(LPCITEMIDLIST list) const
{
    return sih::CountRecords(list, nullptr);
}

UINT CShellItemHelper::GetItemSize(LPCITEMIDLIST list) const
{
    // Null gives 0 while an empty list gives 2, which is how ConcatenateItems tells a missing
    // child from an empty one.
    if (list == nullptr) return 0;
    UINT bytes = 0;
    sih::CountRecords(list, &bytes);
    return bytes + sizeof(USHORT);
}

LPCITEMIDLIST CShellItemHelper::GetNextItem(LPCITEMIDLIST list) const
{
    return list != nullptr ? sih::NextRecord(list) : nullptr;
}

LPITEMIDLIST CShellItemHelper::ConcatenateItems(LPCITEMIDLIST parent, LPCITEMIDLIST child)
{
    if (parent == nullptr) return CopyItem(child);
    // The parent's terminator is dropped, or the joined list would end before the child. A parent
    // of 52 bytes and a child of 32 give 50 + 32 = 82. With a null child, 2 zero bytes are
    // reserved for the terminator instead.
    const UINT parentBytes = GetItemSize(parent) - sizeof(USHORT);
    const UINT childBytes = GetItemSize(child);
    LPITEMIDLIST joined = AllocZeroed(parentBytes + (childBytes != 0 ? childBytes : sizeof(USHORT)));
    if (joined == nullptr) return nullptr;
    std::memcpy(joined, parent, parentBytes);
    if (childBytes != 0) std::memcpy(reinterpret_cast<BYTE*>(joined) + parentBytes, child, childBytes);
    return joined;
}

// The caller owns the list put in parent and frees it with FreeItem. For an empty list parent is
// left untouched, so it should be initialised before the call.
int CShellItemHelper::GetParentItem(LPCITEMIDLIST list, LPITEMIDLIST& parent)
{
    const UINT count = GetItemCount(list);
    if (count == 0) return -1;
    if (count == 1) {
        parent = nullptr;
        ::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &parent);
        return 0;
    }
    UINT bytes = 0;
    LPCITEMIDLIST record = list;
    // Stops one record short of the end. With records of 20, 30 and 10 bytes it adds 20 + 30 = 50,
    // allocates 52 and returns 2.
    for (UINT i = 0; i + 1 < count; ++i) {
        bytes += sih::RecordSize(record);
        record = sih::NextRecord(record);
    }
    parent = AllocZeroed(bytes + sizeof(USHORT));
    if (parent == nullptr) return -1;
    std::memcpy(parent, list, bytes);
    return int(count - 1);
}

ULONG CShellItemHelper::GetAttributes(LPCITEMIDLIST list)
{
    SHFILEINFOA info{};
    // SHGFI_PIDL makes the shell read the first argument as an item-id list, hence the cast to a
    // string type. The list must be absolute. A failed query looks the same as an item with no
    // attributes, 0.
    if (::SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_ATTRIBUTES) == 0)
        return 0;
    return ULONG(info.dwAttributes);
}

// ---- special folders ----

BOOL CShellItemHelper::HasDescriptionId(IShellFolder* parent, LPCITEMIDLIST item, const CLSID* ids, int count)
{
    SHDESCRIPTIONID description{};
    // The item must be relative to the given folder, a single record and not an absolute list. An
    // item whose folder supplies no description counts as no match.
    if (FAILED(::SHGetDataFromIDListA(parent, item, SHGDFIL_DESCRIPTIONID, &description, sizeof description)))
        return FALSE;
    for (int i = 0; i < count; ++i)
        if (IsEqualCLSID(description.clsid, ids[i])) return TRUE;
    return FALSE;
}

BOOL CShellItemHelper::IsZipFolder(IShellFolder* parent, LPCITEMIDLIST item)
{
    return HasDescriptionId(parent, item, sih::kZipFolderIds, int(std::size(sih::kZipFolderIds)));
}

BOOL CShellItemHelper::IsControlPanel(IShellFolder* parent, LPCITEMIDLIST item)
{
    return HasDescriptionId(parent, item, sih::kControlPanelIds, int(std::size(sih::kControlPanelIds)));
}

BOOL CShellItemHelper::IsLibraries(IShellFolder* parent, LPCITEMIDLIST item)
{
    return HasDescriptionId(parent, item, sih::kLibrariesIds, int(std::size(sih::kLibrariesIds)));
}

BOOL CShellItemHelper::IsRecycleBin(IShellFolder* parent, LPCITEMIDLIST item)
{
    return HasDescriptionId(parent, item, sih::kRecycleBinIds, int(std::size(sih::kRecycleBinIds)));
}

BOOL CShellItemHelper::IsComputerFolder(IShellFolder* parent, LPCITEMIDLIST item)
{
    return HasDescriptionId(parent, item, sih::kComputerIds, int(std::size(sih::kComputerIds)));
}

// ---- paths ----

HRESULT CShellItemHelper::ItemFromPath(LPCSTR path, LPITEMIDLIST& list)
{
    list = nullptr;
    if (path == nullptr) return E_INVALIDARG;
    std::u16string wide = sih::WideOf(path, MB_PRECOMPOSED);
    // An empty result from a non-empty path means the conversion failed; without this test the
    // desktop would be asked to parse an empty name.
    if (wide.empty() && path[0] != '\0') return E_INVALIDARG;
    IShellFolder* desktop = nullptr;
    HRESULT result = ::SHGetDesktopFolder(&desktop);
    if (FAILED(result) || desktop == nullptr) return FAILED(result) ? result : E_FAIL;
    // On success the list is the caller's to free with FreeItem. It is relative to the desktop,
    // which makes it absolute.
    result = desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &list, nullptr);
    desktop->Release();
    return result;
}

BOOL CShellItemHelper::ResolveShortcut(LPCSTR path, CString& target, BOOL resolve, HWND window)
{
    target.Empty();
    if (path == nullptr || path[0] == '\0') return FALSE;
    IShellLinkA* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link))))
        return FALSE;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        const std::u16string wide = sih::WideOf(path, 0);
        // The link has to be loaded before it can be resolved or asked for its path. Resolve may
        // search for a moved target and show a dialog owned by the window, so it runs just when
        // the caller asks for it.
        if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ)) &&
            (!resolve || SUCCEEDED(link->Resolve(window, 0))))
            target = sih::LinkTarget(link);
        file->Release();
    }
    link->Release();
    // The target string carries the outcome: it was emptied on entry, so a failed load, a failed
    // resolve and a link without a path all answer FALSE.
    return !target.IsEmpty();
}

BOOL CShellItemHelper::BrowseForFolder(CString& path, CWnd* parent, LPCSTR initialFolder, LPCSTR title, UINT flags,
                                       int* image, int kind)
{
    // The file dialog takes no browse flags, so flags has no effect for this kind.
    if (kind == kFolderPicker) return RunFolderPicker(path, parent, initialFolder, title, image);
    if (kind == kThemedBrowser) return RunThemedBrowser(path, parent, initialFolder, title, flags, image);
    return RunSystemBrowser(path, parent, initialFolder, title, flags, image);
}

BOOL CShellItemHelper::RunFolderPicker(CString& path, CWnd* parent, LPCSTR initialFolder, LPCSTR title, int* image)
{
    CKTFileDialogExParams params;
    params.m_strTitle = title != nullptr ? title : "";
    CKTFolderPickerDialog dialog(initialFolder, 0, parent, 0, TRUE, &params);
    if (dialog.DoModal() != IDOK) return FALSE;
    path = dialog.GetSelectedPath();
    if (image != nullptr) *image = dialog.Pane().GetSelectedFolderIcon();
    return TRUE;
}

BOOL CShellItemHelper::RunThemedBrowser(CString& path, CWnd* parent, LPCSTR initialFolder, LPCSTR title, UINT flags,
                                        int* image)
{
    CKTBrowseForFolderDlg dialog(parent, initialFolder, title, flags);
    if (dialog.DoModal() != IDOK) return FALSE;
    path = dialog.GetChosenPath();
    if (image != nullptr) *image = dialog.GetChosenImage();
    return TRUE;
}

BOOL CShellItemHelper::RunSystemBrowser(CString& path, CWnd* parent, LPCSTR initialFolder, LPCSTR title, UINT flags,
                                        int* image)
{
    char displayName[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    info.pidlRoot = nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = title != nullptr ? title : "";
    info.ulFlags = flags;
    info.lpfn = &CShellItemHelper::SystemBrowserCallback;
    info.lParam = reinterpret_cast<LPARAM>(this);
    info.iImage = -1;
    // Held in a member because the callback's one data value is already used for this object. The
    // dialog is modal, so the caller's string outlives its use, and the member is cleared straight
    // afterwards so that no stale pointer remains.
    m_pszInitialFolder = initialFolder;
    LPITEMIDLIST chosen = ::SHBrowseForFolderA(&info);
    m_pszInitialFolder = nullptr;
    if (chosen == nullptr) return FALSE;
    const std::string whole = marlevo::shell::PathOfIdList(chosen);
    // Some choices, such as virtual folders, have no file system path. They are reported like a
    // cancel, with path and image unchanged, but the chosen list still has to be freed.
    const BOOL ok = !whole.empty();
    if (ok) {
        path = whole.c_str();
        if (image != nullptr) *image = info.iImage;
    }
    FreeItem(chosen);
    return ok;
}

int CALLBACK CShellItemHelper::SystemBrowserCallback(HWND window, UINT message, LPARAM /*parameter*/, LPARAM data)
{
    auto* self = reinterpret_cast<CShellItemHelper*>(data);
    // The selection can be set once the dialog's window exists, which this message announces. The
    // TRUE sent with it says that the last parameter is a path and not an item-id list.
    if (message == BFFM_INITIALIZED && self != nullptr && self->m_pszInitialFolder != nullptr &&
        self->m_pszInitialFolder[0] != '\0')
        ::SendMessageA(window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(self->m_pszInitialFolder));
    return 0;
}
