/*
 * Sorts a file into one of four sources, then draws the built-in pictures or loads the one icon of
 * an .ico file. Identify does the sorting and hands back the resolved path and, for a module, its
 * table; Position turns an index or id into a place in that table. ExtractIconExA counts or
 * extracts from there, while ExtractIconA settles the cases without icons itself and passes the
 * rest on, so the file is identified a second time. The only shared state is the two constant
 * tables.
 */
#include "platform/shell/ExtractIcon.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Path.h"
#include "platform/gdi/Icon.h"
#include "platform/res/ResourceBitmaps.h"
#include "platform/shell/ShellIcons.h"
#include "platform/shell/SystemFolders.h"

namespace marlevo::shell {

namespace {

constexpr int kLarge = 32;
constexpr int kSmall = 16;

struct ModuleIcon {
    int id;
    ShellIcon icon;
};

// The order is part of the interface, since a non-negative index is a place in this list. Index 5
// and index -8 both reach id 8, the root picture; a row inserted in the middle shifts the index of
// those after it.
const std::vector<ModuleIcon> kShell32 = {
    {1, kIconDocument},          {2, kIconText},           {3, kIconExecutable},     {4, kIconFolder},
    {5, kIconOpenFolder},        {8, kIconRoot},           {17, kIconPrinter},       {35, kIconDesktop},
    {140, kIconPrinterFolder},   {168, kIconPrinterDefault}, {169, kIconPrinterNetwork}, {196, kIconPrinter},
    {197, kIconPrinterFile},     {198, kIconPrinterNetwork}, {199, kIconPrinterDefault}, {250, kIconHome},
    {302, kIconImage},
};
const std::vector<ModuleIcon> kImageres = {
    {49, kIconPrinterFolder}, {50, kIconPrinterDefault}, {51, kIconPrinterNetwork},
    {53, kIconPrinterFile},   {76, kIconPrinter},
};

// Missing and Other both count as zero icons, but ExtractIconA answers them differently, so they
// stay apart.
enum class Source { Missing, Module, IconFile, Other };

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

// Resolves links and dot segments, and is empty when the path can't be resolved. Both sides of the
// system folder comparison go through it, so a linked folder still matches.
std::string RealPath(const std::string& path)
{
    char full[PATH_MAX];
    return realpath(path.c_str(), full) != nullptr ? std::string(full) : std::string();
}

// What the file is, and for a built-in module its icon table.
Source Identify(LPCSTR file, std::string& path, const std::vector<ModuleIcon>*& table)
{
    std::string given = file;
    // Only a name without any separator is searched for; "sub/a.ico" is taken as given.
    if (given.find_first_of("\\/") == std::string::npos) {
        char found[MAX_PATH];
        if (SearchPathA(nullptr, file, nullptr, MAX_PATH, found, nullptr) == 0) return Source::Missing;
        given = found;
    }
    path = RealPath(HostPath(given.c_str()));
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Source::Missing;
    const size_t slash = path.rfind('/');
    const std::string name = Lower(path.substr(slash + 1));
    // The name alone is not enough: a "shell32.dll" in another folder ends up as Other. The caller
    // must pass the table pointer in as null, because a non-null value is the sign that one of the
    // names matched.
    if (path.substr(0, slash) == RealPath(SystemFolder())) {
        if (name == "shell32.dll") table = &kShell32;
        if (name == "imageres.dll") table = &kImageres;
        if (table != nullptr) return Source::Module;
    }
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ico") == 0) return Source::IconFile;
    return Source::Other;
}

// The table position of an index (a negative one names an id); -1 when none.
int Position(const std::vector<ModuleIcon>& table, int index)
{
    // With kShell32, index 16 is the last place and 17 gives -1; index -6 gives -1 too, as no
    // entry has id 6.
    if (index >= 0) return index < int(table.size()) ? index : -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == -index) return int(i);
    }
    return -1;
}

HICON FileIcon(const std::string& path, int size)
{
    return static_cast<HICON>(
        LoadImageA(nullptr, WindowsPath(path).c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
}

}  // namespace

}  // namespace marlevo::shell

UINT ExtractIconExA(LPCSTR file, int index, HICON* large, HICON* small, UINT count)
{
    using namespace marlevo::shell;
    if (file == nullptr) return 0;
    std::string path;
    const std::vector<ModuleIcon>* table = nullptr;
    const Source source = Identify(file, path, table);
    const UINT total = source == Source::Module ? UINT(table->size()) : source == Source::IconFile ? 1u : 0u;
    // Index -1 asks for the count only without arrays. With an array given it falls through and
    // means resource id 1.
    if (index == -1 && large == nullptr && small == nullptr) return total;
    if (total == 0) return 0;
    UINT extracted = 0;
    for (UINT i = 0; i < count; ++i) {
        HICON big = nullptr;
        HICON little = nullptr;
        if (source == Source::Module) {
            const int at = Position(*table, index);
            // A run ends at the table's end: kShell32 has 17 entries, so index -302 (place 16)
            // with a count of 2 extracts one icon.
            if (at < 0 || at + int(i) >= int(table->size())) break;
            const ShellIcon icon = (*table)[size_t(at) + i].icon;
            if (large != nullptr) big = MakeShellIcon(icon, kLarge, false);
            if (small != nullptr) little = MakeShellIcon(icon, kSmall, false);
        } else {
            // An .ico file holds a single icon here: index 0 stops in the second round and index 1
            // in the first.
            if (index + int(i) != 0 && index != -1) break;
            if (large != nullptr) big = FileIcon(path, kLarge);
            if (small != nullptr) little = FileIcon(path, kSmall);
            // If either requested size fails to load, the other is destroyed, so the caller never
            // gets half a pair.
            if ((large != nullptr && big == nullptr) || (small != nullptr && little == nullptr)) {
                if (big != nullptr) DestroyIcon(big);
                if (little != nullptr) DestroyIcon(little);
                break;
            }
        }
        // Written only once the round has succeeded; entries from the returned number on keep
        // their old contents.
        if (large != nullptr) large[i] = big;
        if (small != nullptr) small[i] = little;
        ++extracted;
    }
    return extracted;
}

HICON ExtractIconA(HINSTANCE, LPCSTR file, UINT index)
{
    using namespace marlevo::shell;
    if (file == nullptr) return nullptr;
    std::string path;
    const std::vector<ModuleIcon>* table = nullptr;
    const Source source = Identify(file, path, table);
    if (source == Source::Missing) return nullptr;
    if (source == Source::Other) {
        const std::string name = Lower(path);
        const bool module = name.size() > 4 && (name.compare(name.size() - 4, 4, ".dll") == 0 ||
                                                name.compare(name.size() - 4, 4, ".exe") == 0);
        return module ? nullptr : reinterpret_cast<HICON>(static_cast<INT_PTR>(1));
    }
    if (index == UINT(-1)) return reinterpret_cast<HICON>(static_cast<INT_PTR>(ExtractIconExA(file, -1, nullptr, nullptr, 0)));
    HICON icon = nullptr;
    // The cast lets large unsigned values act as ids: UINT(-4) becomes -4 and finds id 4, the
    // folder.
    return ExtractIconExA(file, int(index), &icon, nullptr, 1) == 1 ? icon : nullptr;
}
