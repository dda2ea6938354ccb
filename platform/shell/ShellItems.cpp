/*
 * Converts between the three forms of a shell item: the packed id list, the vector of records and
 * the host path. ReadList and MakeList pass between list and records, PathRecords and RecordsPath
 * between path and records, and the remaining functions describe a single record for display.
 * Nothing is cached: HOME is read and the file system asked on each call that needs them, so the
 * same records can name another path later.
 */
#include "platform/shell/ShellItems.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/shell/ItemIdList.h"

namespace marlevo::shell {

namespace {

constexpr BYTE kSignature = 0x4D;
constexpr size_t kHeaderBytes = 6;
constexpr size_t kMaxNameBytes = 255;  // the longest entry name the host allows
constexpr size_t kMaxRecords = 2048;   // deeper lists are taken as damaged

// Goes through memcpy because records are packed without alignment: a record named "abc" takes 9
// bytes, so the one after it starts at an odd address.
USHORT ReadShort(const BYTE* at)
{
    USHORT value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteShort(BYTE* at, USHORT value) { std::memcpy(at, &value, sizeof value); }

// Refuses names that would lead elsewhere once joined to a folder. A slash would add a level, and
// a zero byte would cut the path short in the host calls.
bool ValidName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool ValidRecord(const ItemRecord& record, bool first)
{
    switch (record.kind) {
    case ItemKind::Home:
    case ItemKind::Root:
        // Home and the root replace the path built so far, so they make sense in the first place
        // alone.
        return first && record.name.empty();
    case ItemKind::Folder:
    case ItemKind::File:
        return ValidName(record.name);
    }
    // Reached when the kind byte read from a list matches no ItemKind, such as 9.
    return false;
}

// The path lexically tidied: no empty, "." or ".." components, no trailing "/".
std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Each pass takes the text up to the next slash, and empty parts fall away. "/a//b/../c/"
    // gives "a" and "c"; a ".." with nothing before it is dropped, so "/../a" gives "a".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// Joins the first count parts, or all of them by default; no parts give "/". With "a" and "b" and
// a count of 1 the result is "/a".
std::string Join(const std::vector<std::string>& parts, size_t count = std::string::npos)
{
    std::string path;
    for (size_t i = 0; i < parts.size() && i < count; ++i) path += "/" + parts[i];
    return path.empty() ? "/" : path;
}

std::string ChildPath(const std::string& folder, const std::string& name)
{
    // The root already ends in a slash, and adding another would give "//etc".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Compares whole components, so "/home/user2" does not count as lying below "/home/user".
bool StartsWith(const std::vector<std::string>& path, const std::vector<std::string>& base)
{
    if (base.size() > path.size()) return false;
    for (size_t i = 0; i < base.size(); ++i) {
        if (path[i] != base[i]) return false;
    }
    return true;
}

// Stops at the first folder found. Links are followed, so a link to a folder counts, and a folder
// that cannot be opened reports none.
bool HasSubfolder(const std::string& path)
{
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) return false;
    bool found = false;
    while (!found) {
        const dirent* entry = readdir(folder);
        if (entry == nullptr) break;
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        found = stat(ChildPath(path, name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    closedir(folder);
    return found;
}

}  // namespace

std::string HomePath()
{
    const char* home = std::getenv("HOME");
    // An unset or relative HOME falls back to "/".
    return Join(Components(home != nullptr && *home == '/' ? home : "/"));
}

std::string DesktopPath() { return ChildPath(HomePath(), "Desktop"); }

bool IsHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

// Walks the records until a size of zero. On false the vector may still hold the records read
// before the bad one, so callers must not use it.
bool ReadList(LPCITEMIDLIST list, ItemRecords& records)
{
    records.clear();
    if (list == nullptr) return false;
    const BYTE* at = reinterpret_cast<const BYTE*>(list);
    while (true) {
        const USHORT size = ReadShort(at);
        if (size == 0) return true;
        if (size < kHeaderBytes || records.size() >= kMaxRecords || at[2] != kSignature) return false;
        const USHORT nameBytes = ReadShort(at + 4);
        // The two lengths must agree exactly: the name "abc" needs a size of 6 + 3 = 9.
        if (size != kHeaderBytes + nameBytes) return false;
        ItemRecord record;
        record.kind = static_cast<ItemKind>(at[3]);
        record.name.assign(reinterpret_cast<const char*>(at + kHeaderBytes), nameBytes);
        // The vector is still empty for the first record alone, which is how the position rule for
        // Home and the root is applied.
        if (!ValidRecord(record, records.empty())) return false;
        records.push_back(std::move(record));
        at += size;
    }
}

LPITEMIDLIST MakeList(const ItemRecords& records)
{
    // Starts with the two bytes of the closing zero size. One record named "abc" needs 2 + 9 = 11
    // bytes, and no records give just the terminator, which is the desktop's list.
    size_t bytes = sizeof(USHORT);
    for (const ItemRecord& record : records) bytes += kHeaderBytes + record.name.size();
    auto* list = static_cast<BYTE*>(SHAlloc(bytes));
    if (list == nullptr) return nullptr;
    BYTE* at = list;
    for (const ItemRecord& record : records) {
        const auto nameBytes = static_cast<USHORT>(record.name.size());
        WriteShort(at, static_cast<USHORT>(kHeaderBytes + nameBytes));
        at[2] = kSignature;
        at[3] = static_cast<BYTE>(record.kind);
        WriteShort(at + 4, nameBytes);
        std::memcpy(at + kHeaderBytes, record.name.data(), nameBytes);
        at += kHeaderBytes + nameBytes;
    }
    WriteShort(at, 0);
    return reinterpret_cast<LPITEMIDLIST>(list);
}

LPITEMIDLIST MakeChild(const ItemRecord& record) { return MakeList(ItemRecords{record}); }

// Starts at the desktop folder and appends names, while Home or the root restarts the path. Root
// followed by "etc" gives "/etc"; "etc" alone gives an entry of the desktop folder.
std::string RecordsPath(const ItemRecords& records)
{
    std::string path = DesktopPath();
    for (const ItemRecord& record : records) {
        if (record.kind == ItemKind::Home) path = HomePath();
        else if (record.kind == ItemKind::Root) path = "/";
        else path = ChildPath(path, record.name);
    }
    return path;
}

ItemRecord EntryRecord(const std::string& folderPath, const std::string& name)
{
    struct stat info {};
    // An entry that cannot be examined, such as a link whose target is gone, is recorded as a
    // file.
    const bool folder = stat(ChildPath(folderPath, name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return ItemRecord{folder ? ItemKind::Folder : ItemKind::File, name};
}

bool PathRecords(const std::string& hostPath, ItemRecords& records)
{
    records.clear();
    const std::vector<std::string> parts = Components(hostPath);
    struct stat info {};
    if (hostPath.empty() || hostPath[0] != '/' || stat(Join(parts).c_str(), &info) != 0) return false;
    const std::vector<std::string> desktop = Components(DesktopPath());
    const std::vector<std::string> home = Components(HomePath());
    size_t from = 0;
    // The desktop is tested before home because it lies inside it. With home "/home/user", the
    // path "/home/user/Desktop/a" becomes the single record "a" and not Home, "Desktop", "a".
    if (StartsWith(parts, desktop)) {
        from = desktop.size();
    } else if (StartsWith(parts, home)) {
        records.push_back(ItemRecord{ItemKind::Home, {}});
        from = home.size();
    } else {
        records.push_back(ItemRecord{ItemKind::Root, {}});
    }
    // Starts at the folder the leading record stands for, so that the kind of each further part is
    // looked up at its real place.
    std::string folder = Join(parts, from);
    for (size_t i = from; i < parts.size(); ++i) {
        if (!ValidName(parts[i]) || records.size() >= kMaxRecords) return false;
        records.push_back(EntryRecord(folder, parts[i]));
        folder = ChildPath(folder, parts[i]);
    }
    return true;
}

std::string RecordDisplayName(const ItemRecord& record)
{
    switch (record.kind) {
    case ItemKind::Home:
        return "Home";
    case ItemKind::Root:
        return "File System";
    default:
        return record.name;
    }
}

SFGAOF RecordAttributes(const ItemRecord& record, const std::string& path)
{
    SFGAOF attributes = SFGAO_FILESYSTEM;
    struct stat own {};
    // lstat looks at the link itself and the stat below at its target, so a link to a folder
    // carries both the link and the folder bits.
    if (lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) attributes |= SFGAO_LINK;
    struct stat info {};
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        attributes |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_STORAGEANCESTOR | SFGAO_DROPTARGET;
        if (HasSubfolder(path)) attributes |= SFGAO_HASSUBFOLDER;
    } else {
        attributes |= SFGAO_STREAM;
    }
    // The owner's write bit, not access(): the answer must not change for a privileged user.
    if (exists && (info.st_mode & S_IWUSR) == 0) attributes |= SFGAO_READONLY;
    // Home and the root are fixed places, so they get no bits for copying, moving, renaming,
    // deleting or linking.
    if (record.kind == ItemKind::File || record.kind == ItemKind::Folder) {
        attributes |= SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_CANLINK;
        if (IsHiddenName(record.name)) attributes |= SFGAO_HIDDEN | SFGAO_GHOSTED;
    }
    return attributes;
}

}  // namespace marlevo::shell
