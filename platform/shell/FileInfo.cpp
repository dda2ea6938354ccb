/*
 * Collects what is known about an item in one ItemFacts record, then copies out the parts the
 * flags ask for. The facts come from an item-id list, from a path that is first turned into such a
 * list, or from a bare name with given attributes, which never touches the disk. TypeName and
 * IconOf work from the collected facts alone. The caller's record is cleared before it is filled,
 * so a failure after that point returns 0 with the record already changed.
 */
#include "platform/shell/FileInfo.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/base/Path.h"
#include "platform/shell/ShellIcons.h"
#include "platform/shell/ShellItems.h"

using namespace marlevo::shell;

namespace {

constexpr size_t kTypeNameSize = sizeof(SHFILEINFOA::szTypeName);

// The defaults matter: the attributes-only route leaves link and executable false, and the desktop
// keeps kind at File. That is why desktop has to be tested before kind.
struct ItemFacts {
    std::string displayName;
    std::string path;       // host path; empty when only attributes were given
    ItemKind kind = ItemKind::File;
    bool desktop = false;
    bool link = false;
    bool executable = false;
    SFGAOF attributes = 0;
};

struct TypeEntry {
    const char* extension;
    const char* typeName;
    ShellIcon icon;
};

// Extensions stand without the dot and are compared without regard to case; the first match wins.
const TypeEntry kTypes[] = {
    {"txt", "Text Document", kIconText},  {"log", "Text Document", kIconText},
    {"ini", "Configuration Settings", kIconText},  {"csv", "CSV File", kIconText},
    {"xml", "XML Document", kIconText},   {"htm", "HTML Document", kIconText},
    {"html", "HTML Document", kIconText}, {"png", "PNG File", kIconImage},
    {"bmp", "BMP File", kIconImage},      {"ico", "ICO File", kIconImage},
    {"jpg", "JPEG Image", kIconImage},    {"jpeg", "JPEG Image", kIconImage},
    {"gif", "GIF File", kIconImage},      {"pdf", "PDF File", kIconDocument},
    {"zip", "Compressed (zipped) Folder", kIconDocument}, {"exe", "Application", kIconExecutable},
};

// Gives the part after the last dot: "a.tar.gz" yields "gz", while ".profile" and "name." yield
// nothing.
std::string Extension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {};
    return name.substr(dot + 1);
}

const TypeEntry* FindType(const std::string& name)
{
    const std::string extension = Extension(name);
    for (const TypeEntry& entry : kTypes) {
        if (!extension.empty() && strcasecmp(entry.extension, extension.c_str()) == 0) return &entry;
    }
    return nullptr;
}

std::string TypeName(const ItemFacts& facts)
{
    if (facts.desktop || facts.kind == ItemKind::Home || facts.kind == ItemKind::Root) return "System Folder";
    if (facts.kind == ItemKind::Folder) return "File folder";
    // A known extension outranks the executable bit, so an executable "a.txt" is still a Text
    // Document. With an unknown one the bit decides: "run.sh" is an Application when executable
    // and "SH File" otherwise.
    if (const TypeEntry* entry = FindType(facts.displayName)) return entry->typeName;
    if (facts.executable) return "Application";
    std::string extension = Extension(facts.displayName);
    if (extension.empty()) return "File";
    // The detour through unsigned char is needed because toupper is undefined for negative char
    // values.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension + " File";
}

// Tests in the same order as TypeName, so picture and type name agree. The open flag changes plain
// folders only.
ShellIcon IconOf(const ItemFacts& facts, bool open)
{
    if (facts.desktop) return kIconDesktop;
    if (facts.kind == ItemKind::Home) return kIconHome;
    if (facts.kind == ItemKind::Root) return kIconRoot;
    if (facts.kind == ItemKind::Folder) return open ? kIconOpenFolder : kIconFolder;
    if (const TypeEntry* entry = FindType(facts.displayName)) return entry->icon;
    return facts.executable ? kIconExecutable : kIconDocument;
}

void ReadFileFacts(ItemFacts& facts)
{
    // lstat looks at the link itself and stat at its target, so a link to a program is both link
    // and executable, and a dangling link is only a link.
    struct stat own {};
    facts.link = lstat(facts.path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    struct stat info {};
    facts.executable = stat(facts.path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
}

bool FactsFromList(LPCITEMIDLIST list, ItemFacts& facts)
{
    ItemRecords records;
    if (!ReadList(list, records)) return false;
    facts.path = RecordsPath(records);
    // No records means the desktop, the root of the namespace; there is no last record to read
    // then, so its name and attributes are set by hand.
    facts.desktop = records.empty();
    if (facts.desktop) {
        facts.displayName = "Desktop";
        facts.attributes = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM;
    } else {
        facts.kind = records.back().kind;
        facts.displayName = RecordDisplayName(records.back());
        facts.attributes = RecordAttributes(records.back(), facts.path);
    }
    ReadFileFacts(facts);
    return true;
}

// Only the name and the given attributes: the file itself is not looked at.
void FactsFromAttributes(const std::string& path, DWORD fileAttributes, ItemFacts& facts)
{
    // Trailing separators go first, otherwise "C:\Temp\" would give an empty name instead of
    // "Temp".
    std::string text = path;
    while (text.size() > 1 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    const size_t slash = text.find_last_of("\\/");
    facts.displayName = slash == std::string::npos ? text : text.substr(slash + 1);
    const bool folder = (fileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.kind = folder ? ItemKind::Folder : ItemKind::File;
    facts.attributes = SFGAO_FILESYSTEM | (folder ? SFGAO_FOLDER : SFGAO_STREAM);
    // Hidden is decided by the name, not by the attributes passed in.
    if (IsHiddenName(facts.displayName)) facts.attributes |= SFGAO_HIDDEN | SFGAO_GHOSTED;
}

bool CopyField(const std::string& text, char* field, size_t size)
{
    // The size includes the terminator: an 80-byte field takes 79 characters, and a longer text
    // leaves the field untouched.
    if (text.size() >= size) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

DWORD_PTR SHGetFileInfoA(LPCSTR path, DWORD fileAttributes, SHFILEINFOA* info, UINT infoSize, UINT flags)
{
    if (path == nullptr) return 0;
    // True when nothing but the image list and its size is asked for. Only then may info be null;
    // adding SHGFI_DISPLAYNAME, for example, makes a null info fail.
    const bool onlyList = (flags & ~(SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_LARGEICON | SHGFI_SHELLICONSIZE |
                                     SHGFI_PIDL | SHGFI_USEFILEATTRIBUTES)) == 0;
    if (info == nullptr ? !onlyList : infoSize < sizeof(SHFILEINFOA)) return 0;
    ItemFacts facts;
    // Tested first, because here the path argument is really a list and must not be read as text.
    if ((flags & SHGFI_PIDL) != 0) {
        if (!FactsFromList(reinterpret_cast<LPCITEMIDLIST>(path), facts)) return 0;
    } else if ((flags & SHGFI_USEFILEATTRIBUTES) != 0) {
        if (path[0] == '\0') return 0;
        FactsFromAttributes(path, fileAttributes, facts);
    } else {
        ItemRecords records;
        if (path[0] == '\0' || !PathRecords(HostPath(path), records)) return 0;
        // The temporary list is freed before the result is looked at, so both outcomes release it.
        LPITEMIDLIST list = MakeList(records);
        const bool read = list != nullptr && FactsFromList(list, facts);
        CoTaskMemFree(list);
        if (!read) return 0;
    }
    const bool small = (flags & SHGFI_SMALLICON) != 0;
    const ShellIcon icon = IconOf(facts, (flags & SHGFI_OPENICON) != 0);
    if (info != nullptr) {
        // The attribute field is also an input, the mask for SHGFI_ATTR_SPECIFIED, so it is saved
        // before the record is cleared.
        const SFGAOF asked = info->dwAttributes;
        *info = SHFILEINFOA{};
        // Set whatever the flags say; the ShellIcon value itself serves as the image list index.
        info->iIcon = icon;
        if ((flags & SHGFI_DISPLAYNAME) != 0 && !CopyField(facts.displayName, info->szDisplayName, MAX_PATH)) return 0;
        if ((flags & SHGFI_TYPENAME) != 0 && !CopyField(TypeName(facts), info->szTypeName, kTypeNameSize)) return 0;
        if ((flags & SHGFI_ATTRIBUTES) != 0)
            info->dwAttributes = (flags & SHGFI_ATTR_SPECIFIED) != 0 ? facts.attributes & asked : facts.attributes;
        // Comes last of the steps that can fail, so a return of 0 never leaves the caller an icon
        // to destroy.
        if ((flags & SHGFI_ICON) != 0) {
            const bool overlay = (flags & SHGFI_LINKOVERLAY) != 0 && facts.link;
            info->hIcon = MakeShellIcon(icon, SystemIconSize(small), overlay);
            if (info->hIcon == nullptr) return 0;
        }
    }
    if ((flags & SHGFI_SYSICONINDEX) != 0) return reinterpret_cast<DWORD_PTR>(SystemImageList(small));
    return TRUE;
}
