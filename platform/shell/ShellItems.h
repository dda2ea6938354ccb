// The records of this shell's item-id lists and the host paths they name.
// One record: size (2 bytes), a signature byte, the kind, the name's length
// (2 bytes) and the name in UTF-8; the size is exactly 6 plus the name.
// The desktop is the empty list; its children are Home, the file system's
// root and the entries of the desktop folder; below them each record is
// one entry of its parent folder. Lists that break any of this are
// malformed and every call taking them fails cleanly.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/ShellTypes.h"

namespace marlevo::shell {

enum class ItemKind : BYTE { Home = 1, Root = 2, Folder = 3, File = 4 };

struct ItemRecord {
    ItemKind kind = ItemKind::File;
    std::string name;  // empty for Home and Root

    bool IsFolder() const { return kind != ItemKind::File; }
    bool operator==(const ItemRecord&) const = default;
};
using ItemRecords = std::vector<ItemRecord>;

// The user's folders, from HOME each time (tests point it at a scratch tree).
std::string HomePath();
std::string DesktopPath();

// Reads a list made by MakeList; false when malformed.
bool ReadList(LPCITEMIDLIST list, ItemRecords& records);
// A list from the shell allocator; null when out of memory.
LPITEMIDLIST MakeList(const ItemRecords& records);
LPITEMIDLIST MakeChild(const ItemRecord& record);

// The host path of an absolute list ("/…"); the desktop's path for none.
std::string RecordsPath(const ItemRecords& records);
// The absolute records of an existing host path; false when it does not exist.
bool PathRecords(const std::string& hostPath, ItemRecords& records);
// The record of an entry of a folder, kind from the file system (links followed).
ItemRecord EntryRecord(const std::string& folderPath, const std::string& name);

// What a person sees: the entry's name, "Home", "File System", "Desktop".
std::string RecordDisplayName(const ItemRecord& record);
// SFGAO bits of the item at the path (the record says which special item it is).
SFGAOF RecordAttributes(const ItemRecord& record, const std::string& path);
bool IsHiddenName(const std::string& name);

}  // namespace marlevo::shell
