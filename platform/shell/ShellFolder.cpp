/*
 * Presents host directories as IShellFolder objects below a desktop that also lists Home and the
 * root. Each folder holds the chain of records from the desktop down to itself, and its path is
 * derived from that chain. Item lists from callers are decoded, checked against this folder and
 * appended to the chain; paths, names and attributes come from the joined records.
 * SHGetDesktopFolder gives the starting point, BindToObject goes deeper, and EnumObjects hands a
 * sorted snapshot to an enumerator. Folder contents are not cached, so each listing reads the disk
 * again.
 */
#include "platform/shell/ShellFolder.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/base/CodePage.h"
#include "platform/base/FileClaim.h"
#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/ContextMenu.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellItems.h"
#include "platform/shell/StrRet.h"
#include "platform/user/MessageBox.h"

const IID IID_IEnumIDList = {0x000214F2, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IShellFolder = {0x000214E6, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

using namespace marlevo::shell;

namespace {

constexpr size_t kMaxEntries = 1u << 20;  // a folder listing stops here

// Home, the root, folders, then files; names without case, then by bytes.
int Rank(const ItemRecord& record)
{
    switch (record.kind) {
    case ItemKind::Home:
        return 0;
    case ItemKind::Root:
        return 1;
    case ItemKind::Folder:
        return 2;
    case ItemKind::File:
        return 3;
    }
    return 4;
}

// Orders by rank, then by name without case, then by bytes. "A.txt" and "a.txt" tie on the second
// step and the last one puts "A.txt" first, so two different names of equal rank never compare as
// the same item.
int CompareRecords(const ItemRecord& a, const ItemRecord& b)
{
    if (Rank(a) != Rank(b)) return Rank(a) < Rank(b) ? -1 : 1;
    const int folded = strcasecmp(a.name.c_str(), b.name.c_str());
    if (folded != 0) return folded < 0 ? -1 : 1;
    const int exact = a.name.compare(b.name);
    return exact == 0 ? 0 : (exact < 0 ? -1 : 1);
}

// The first differing record decides. When one list is the beginning of the other the shorter
// comes first, so a folder sorts before what lies inside it.
int CompareLists(const ItemRecords& a, const ItemRecords& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int order = CompareRecords(a[i], b[i]);
        if (order != 0) return order;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The box the shell shows its owner when a folder cannot be listed.
void TellUnreadableFolder(HWND owner, const std::string& path, int error)
{
    const std::string text = path + "\n\nThe folder cannot be opened: " + std::strerror(error) + ".";
    MessageBoxA(owner, text.c_str(), "Folder Not Available", MB_OK | MB_ICONERROR);
}

// Errors without a case of their own become E_FAIL, so callers learn the cause only for those
// listed.
HRESULT ErrnoResult(int error)
{
    switch (error) {
    case ENOENT:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case ENOTDIR:
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case EEXIST:
        return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    default:
        return E_FAIL;
    }
}

// head is taken by value, so a folder can pass its own records and keep them unchanged.
ItemRecords Concat(ItemRecords head, const ItemRecords& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// stat follows links, so a link to a directory can be opened as a folder.
bool IsFolderPath(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Walks its own copy of the records, so changes on disk after the listing do not show. m_next
// never passes m_items.size(); the subtraction in Skip relies on that.
class ShellEnumerator final : public RefCounted<IEnumIDList> {
public:
    explicit ShellEnumerator(std::vector<ItemRecord> items, size_t next = 0) : m_items(std::move(items)), m_next(next)
    {
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IEnumIDList) return Give(static_cast<IEnumIDList*>(this), object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP Next(ULONG count, LPITEMIDLIST* items, ULONG* fetched) override
    {
        // Only a caller asking for at most one item may leave fetched null, since the return code
        // then tells whether it came.
        if (items == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
        ULONG given = 0;
        while (given < count && m_next < m_items.size()) {
            items[given] = MakeChild(m_items[m_next]);
            // m_next has not moved yet, so an item that could not be built is offered again by the
            // next call.
            if (items[given] == nullptr) break;
            ++given;
            ++m_next;
        }
        if (fetched != nullptr) *fetched = given;
        // With five items left and three asked for each time, the first call gives three and S_OK,
        // the second two and S_FALSE.
        return given == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        // Skipping five with three left moves to the end and answers S_FALSE; the cap keeps m_next
        // inside the list.
        const size_t left = m_items.size() - m_next;
        m_next += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumIDList** clone) override
    {
        // The copy starts at the current position, not at the beginning, and then moves on its
        // own.
        if (clone == nullptr) return E_POINTER;
        *clone = new ShellEnumerator(m_items, m_next);
        return S_OK;
    }

private:
    std::vector<ItemRecord> m_items;
    size_t m_next;
};

class ShellFolder final : public RefCounted<IShellFolder> {
public:
    explicit ShellFolder(ItemRecords records) : m_records(std::move(records)), m_path(RecordsPath(m_records)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IShellFolder) return Give(static_cast<IShellFolder*>(this), object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPWSTR displayName, ULONG* eaten, LPITEMIDLIST* item,
                                  ULONG* attributes) override
    {
        if (item == nullptr) return E_POINTER;
        *item = nullptr;
        if (displayName == nullptr) return E_INVALIDARG;
        const std::u16string wide(displayName);
        ItemRecords relative;
        // Parse may leave some records behind when it fails; they are dropped with this local.
        const HRESULT result = Parse(Utf16ToUtf8(wide), relative);
        if (FAILED(result)) return result;
        *item = MakeList(relative);
        if (*item == nullptr) return E_OUTOFMEMORY;
        // Parse takes the whole text or fails, so success means all of it was eaten, counted in
        // UTF-16 units.
        if (eaten != nullptr) *eaten = static_cast<ULONG>(wide.size());
        if (attributes != nullptr) {
            // The caller's value goes in as the mask of wanted attributes and comes back narrowed
            // to those the item has.
            LPCITEMIDLIST items[] = {*item};
            GetAttributesOf(1, items, attributes);
        }
        return S_OK;
    }

    STDMETHODIMP EnumObjects(HWND owner, SHCONTF flags, IEnumIDList** enumerator) override
    {
        if (enumerator == nullptr) return E_POINTER;
        *enumerator = nullptr;
        std::vector<ItemRecord> children;
        int error = 0;
        const HRESULT result = ListChildren(children, &error);
        if (FAILED(result)) {
            // Given an owner, the shell tells the user why the folder shows nothing.
            if (owner != nullptr) TellUnreadableFolder(owner, m_path, error);
            return result;
        }
        // Filtering comes before sorting, so unwanted entries cost no comparisons. The sort uses
        // the comparison behind CompareIDs, which keeps both orders in step.
        std::erase_if(children, [flags](const ItemRecord& child) { return !Wanted(child, flags); });
        std::sort(children.begin(), children.end(),
                  [](const ItemRecord& a, const ItemRecord& b) { return CompareRecords(a, b) < 0; });
        *enumerator = new ShellEnumerator(std::move(children));
        return S_OK;
    }

    STDMETHODIMP BindToObject(LPCITEMIDLIST item, LPBC, REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        ItemRecords relative;
        // An empty list would mean this folder itself and is refused here, unlike in
        // GetAttributesOf and GetDisplayNameOf.
        if (!ReadList(item, relative) || relative.empty() || !FitsHere(relative)) return E_INVALIDARG;
        const ItemRecords records = Concat(m_records, relative);
        // Asks the disk, not the record, so files and folders that have since gone are both turned
        // away.
        if (!IsFolderPath(RecordsPath(records))) return E_INVALIDARG;
        auto* folder = new ShellFolder(records);
        const HRESULT result = folder->QueryInterface(iid, object);
        // Drops the reference held since creation. On success the caller's reference keeps the
        // folder alive; for an unknown interface this frees it.
        folder->Release();
        return result;
    }

    STDMETHODIMP BindToStorage(LPCITEMIDLIST, LPBC, REFIID, void** object) override
    {
        if (object != nullptr) *object = nullptr;
        return E_NOTIMPL;
    }

    STDMETHODIMP CompareIDs(LPARAM, LPCITEMIDLIST first, LPCITEMIDLIST second) override
    {
        ItemRecords a;
        ItemRecords b;
        if (!ReadList(first, a) || !ReadList(second, b)) return E_INVALIDARG;
        // Both lists are relative to this folder, so they are compared as they stand, without its
        // own records in front.
        const int order = CompareLists(a, b);
        // The order travels in the low 16 bits of a success code: -1 becomes 0x0000FFFF, which the
        // caller reads back as a short, and 1 becomes 0x00000001.
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(static_cast<short>(order)));
    }

    STDMETHODIMP CreateViewObject(HWND, REFIID, void** object) override
    {
        if (object != nullptr) *object = nullptr;
        return E_NOINTERFACE;
    }

    STDMETHODIMP GetAttributesOf(UINT count, LPCITEMIDLIST* items, SFGAOF* attributes) override
    {
        if (attributes == nullptr || (count > 0 && items == nullptr)) return E_INVALIDARG;
        // Starts with every bit set and each item removes those it lacks, leaving what all items
        // share. The caller's mask is applied only after the loop, so a failure midway leaves it
        // untouched.
        SFGAOF common = ~0u;
        for (UINT i = 0; i < count; ++i) {
            ItemRecords relative;
            if (!ReadList(items[i], relative) || !FitsHere(relative)) return E_INVALIDARG;
            const ItemRecords records = Concat(m_records, relative);
            const std::string path = RecordsPath(records);
            // The disk check is made only on request; otherwise an item that has vanished does not
            // fail here.
            if ((*attributes & SFGAO_VALIDATE) != 0 && !Exists(path)) return E_FAIL;
            common &= ItemAttributes(records, path);
        }
        *attributes &= common;
        return S_OK;
    }

    STDMETHODIMP GetUIObjectOf(HWND, UINT count, LPCITEMIDLIST* items, REFIID iid, UINT*, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IContextMenu && iid != IID_IContextMenu2) return E_NOINTERFACE;
        if (count == 0 || items == nullptr) return E_INVALIDARG;
        std::vector<std::string> paths;
        for (UINT i = 0; i < count; ++i) {
            ItemRecords relative;
            // One unreadable or misplaced item fails the whole request, so a menu never covers
            // just part of the selection.
            if (!ReadList(items[i], relative) || relative.empty() || !FitsHere(relative)) return E_INVALIDARG;
            paths.push_back(RecordsPath(Concat(m_records, relative)));
        }
        return CreateContextMenu(std::move(paths), iid, object);
    }

    STDMETHODIMP GetDisplayNameOf(LPCITEMIDLIST item, SHGDNF flags, STRRET* name) override
    {
        if (name == nullptr) return E_POINTER;
        ItemRecords relative;
        // An empty list passes and names this folder itself.
        if (!ReadList(item, relative) || !FitsHere(relative)) return E_INVALIDARG;
        const ItemRecords records = Concat(m_records, relative);
        return SetStrRet(*name, DisplayName(records, flags));
    }

    STDMETHODIMP SetNameOf(HWND, LPCITEMIDLIST item, LPCWSTR name, SHGDNF, LPITEMIDLIST* newItem) override
    {
        if (newItem != nullptr) *newItem = nullptr;
        ItemRecords relative;
        // Exactly one record is required: the new path is built directly under this folder, so a
        // deeper item would be moved rather than renamed.
        if (name == nullptr || !ReadList(item, relative) || relative.size() != 1 || !FitsHere(relative))
            return E_INVALIDARG;
        const std::string newName = Utf16ToUtf8(std::u16string(name));
        if (relative[0].kind == ItemKind::Home || relative[0].kind == ItemKind::Root) return E_INVALIDARG;
        // A slash would make the name a path into another directory, and "." and ".." already name
        // existing ones.
        if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos)
            return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
        const std::string from = RecordsPath(Concat(m_records, relative));
        // The root already ends in a slash, so joining it like other folders would give "//name".
        const std::string to = m_path == "/" ? "/" + newName : m_path + "/" + newName;
        int error = 0;
        if (!RenameWithoutReplacing(from, to, error))
            return error == EEXIST ? HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS) : ErrnoResult(error);
        if (newItem != nullptr) *newItem = MakeChild(EntryRecord(m_path, newName));
        return S_OK;
    }

private:
    bool IsDesktop() const { return m_records.empty(); }

    // Home and the root are children of the desktop only.
    bool FitsHere(const ItemRecords& relative) const
    {
        // Only the first record is tested, since that is the one that would be a direct child of
        // this folder. An empty list stands for the folder itself and fits anywhere.
        return IsDesktop() || relative.empty() ||
               (relative[0].kind != ItemKind::Home && relative[0].kind != ItemKind::Root);
    }

    static bool Exists(const std::string& path)
    {
        struct stat info {};
        // lstat looks at the entry itself, so a link whose target is gone still exists here.
        return lstat(path.c_str(), &info) == 0;
    }

    static bool Wanted(const ItemRecord& child, SHCONTF flags)
    {
        if (IsHiddenName(child.name) && (flags & SHCONTF_INCLUDEHIDDEN) == 0) return false;
        // Folders and other items each need their own flag; with neither set nothing is listed.
        return (flags & (child.IsFolder() ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS)) != 0;
    }

    static SFGAOF ItemAttributes(const ItemRecords& records, const std::string& path)
    {
        // The desktop has no records, so back() must not be reached for it.
        if (records.empty()) return SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM;
        return RecordAttributes(records.back(), path);
    }

    HRESULT ListChildren(std::vector<ItemRecord>& children, int* error = nullptr) const
    {
        if (IsDesktop()) {
            // These two have no directory entry behind them and are added before the disk is read,
            // so they are there even if that fails.
            children.push_back(ItemRecord{ItemKind::Home, {}});
            children.push_back(ItemRecord{ItemKind::Root, {}});
        }
        DIR* folder = opendir(m_path.c_str());
        if (folder == nullptr) {
            if (error != nullptr) *error = errno;
            // A desktop directory that cannot be opened still counts as success with Home and the
            // root listed; other folders report the error.
            return IsDesktop() ? S_OK : ErrnoResult(errno);
        }
        // The limit includes the two entries added for the desktop.
        while (children.size() < kMaxEntries) {
            const dirent* entry = readdir(folder);
            if (entry == nullptr) break;
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            children.push_back(EntryRecord(m_path, name));
        }
        closedir(folder);
        return S_OK;
    }

    static std::string DisplayName(const ItemRecords& records, SHGDNF flags)
    {
        if ((flags & SHGDN_FORPARSING) != 0) {
            const bool entry = !records.empty() && (records.back().kind == ItemKind::Folder ||
                                                    records.back().kind == ItemKind::File);
            // For a file a.txt in /home/u, SHGDN_FORPARSING alone gives /home/u/a.txt and together
            // with SHGDN_INFOLDER just a.txt. Home, the root and the desktop give their full path
            // either way.
            return (flags & SHGDN_INFOLDER) != 0 && entry ? records.back().name : RecordsPath(records);
        }
        return records.empty() ? "Desktop" : RecordDisplayName(records.back());
    }

    HRESULT Parse(const std::string& text, ItemRecords& relative) const
    {
        if (text.empty()) return E_INVALIDARG;
        const bool absolute = text[0] == '/' || text[0] == '\\' || (text.size() >= 2 && text[1] == ':');
        if (absolute) {
            // Records made from an absolute path count from the desktop, so only the desktop can
            // return them as a list relative to itself.
            if (!IsDesktop()) return E_INVALIDARG;
            const std::string host = HostPath(text.c_str());
            return PathRecords(host, relative) ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        }
        // A name, or names, below this folder.
        std::string folder = m_path;
        // Each name is looked up in the folder reached by the one before: "docs\a\b.txt" is read
        // as docs/a/b.txt and gives three records. Doubled or trailing separators leave empty
        // names, which are skipped.
        std::string rest = text;
        std::replace(rest.begin(), rest.end(), '\\', '/');
        size_t start = 0;
        while (start < rest.size()) {
            size_t end = rest.find('/', start);
            if (end == std::string::npos) end = rest.size();
            const std::string name = rest.substr(start, end - start);
            start = end + 1;
            if (name.empty() || name == ".") continue;
            // A list can only lead downwards from this folder, so going up has no form here.
            if (name == ".." || name.size() > 255) return E_INVALIDARG;
            const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
            // Every level is checked in turn, so the first missing name ends the walk before its
            // record is made.
            if (!Exists(path)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            relative.push_back(EntryRecord(folder, name));
            folder = path;
        }
        // Text such as "." passes the loop without naming anything.
        return relative.empty() ? E_INVALIDARG : S_OK;
    }

    // Must stay declared before m_path: members are initialised in this order, and the constructor
    // computes the path from the records already moved in here.
    ItemRecords m_records;  // from the desktop down to this folder
    std::string m_path;     // its host path
};

}  // namespace

HRESULT SHGetDesktopFolder(IShellFolder** folder)
{
    // Every call makes a new folder object, which the caller has to release.
    if (folder == nullptr) return E_INVALIDARG;
    *folder = new ShellFolder(ItemRecords{});
    return S_OK;
}
