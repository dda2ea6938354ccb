// The menu options popups read: recently-used filtering of menus, menu
// shadows and the menu bar's show-all-commands switch. The toolbar options
// of the saved state set the first two.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

namespace KTMenuOptions {

// Menus hide rarely used commands (off at start).
BOOL IsRecentlyUsedMenus();
void SetRecentlyUsedMenus(BOOL on);
// Popups cast a shadow (on at start).
BOOL IsMenuShadows();
void SetMenuShadows(BOOL on);
// Every popup shows all its commands until the chain closes (off at start).
BOOL IsShowAllCommands();
void SetShowAllCommands(BOOL on);
// Resting on a filtered menu's show-all row expands it (on at start).
BOOL IsShowAllAfterDelay();
void SetShowAllAfterDelay(BOOL on);
// Whether a popup may hide rarely used commands now: the option is on, the
// switch above is off and the usage counts say enough.
BOOL IsFilteringRarelyUsed();

}  // namespace KTMenuOptions
