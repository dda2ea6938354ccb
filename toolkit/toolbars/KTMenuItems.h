// One position of a platform menu as the toolkit's menus read it, and the
// menu flags a button's state turns back into.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/user/Menu.h"

class CObList;

struct KTMenuItem {
    UINT command = 0;       // 0xFFFFFFFF for a sub-menu
    HMENU subMenu = nullptr;
    CString text;           // the whole text, shortcut part included
    UINT type = 0;          // MFT_* bits
    UINT state = 0;         // MFS_* bits
    ULONG_PTR data = 0;

    BOOL IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    BOOL IsDisabled() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
    BOOL IsChecked() const { return (state & MF_CHECKED) != 0; }
    BOOL IsRadio() const { return (type & MFT_RADIOCHECK) != 0; }
    BOOL IsColumnBreak() const { return (type & MFT_MENUBREAK) != 0; }
};

// FALSE when the menu has no such position.
BOOL KTReadMenuItem(HMENU menu, int position, KTMenuItem& item);

// The menu's default item by command; 0 when it has none.
UINT KTMenuDefaultCommand(HMENU menu);

// The columns a palette of the items needs to show them in its rows (the
// last row may be shorter), at least one. A palette's popup and the bar
// torn off from it agree.
int KTPaletteColumns(int itemCount, int rows);

// The buttons a menu resource's items stand for among a bar's original
// items, appended to the list (the caller owns them): separators, menu
// buttons for sub-menus (with the given command) and command buttons, with
// the item texts only when asked. FALSE when the resource cannot be loaded.
BOOL KTLoadOriginalItems(UINT menuResourceId, BOOL firstSubMenu, UINT subMenuCommand, BOOL withTexts,
                         CObList& items);
