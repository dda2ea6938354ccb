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

// The font of menu items (the menu font of the non-client metrics); the caller deletes it.
HFONT CreateMenuFont();

// The modal loop of a window's menu bar, on the calling thread: entered by a
// click on the bar (`click`, screen coordinates), by a mnemonic (`key`), or
// with the first item selected (Alt or F10 alone). The chosen command is
// posted as WM_COMMAND.
void TrackMenuBar(HWND owner, const POINT* click, char16_t key);
// The system menu as a popup at `at`; the chosen command is posted as
// WM_SYSCOMMAND. Opened by a click on its box (`byClick`), a second press
// there within the double-click time chooses SC_CLOSE.
void TrackSystemMenu(HWND owner, POINT at, bool byClick);

}  // namespace marlevo::user
