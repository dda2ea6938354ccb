// Menu objects behind HMENU handles, shared by the menu API and the popup tracker.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/user/Menu.h"

namespace marlevo::user {

struct MenuItem {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU submenu = nullptr;
    std::string text;
    ULONG_PTR data = 0;
    HBITMAP bitmap = nullptr;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
};

// A copy of a menu's items, taken under the menu lock.
bool SnapshotMenu(HMENU menu, std::vector<MenuItem>& items);
// Adds or clears MFS_HILITE on one item (by position).
void SetItemHilite(HMENU menu, size_t position, bool on);

}  // namespace marlevo::user
