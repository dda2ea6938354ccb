// The options of the toolkit's popup menus that the toolbar options key
// stores: the animation (999: the system's choice), recently used menus,
// shadows and showing every command after a delay.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

namespace KTMenuOptions {

constexpr int kSystemAnimation = 999;

int& Animation();               // 999 at start
BOOL& RecentlyUsedMenus();      // on at start
BOOL& MenuShadows();            // on at start
BOOL& ShowAllMenusAfterDelay(); // on at start
// Back to the start values.
void Reset();

}  // namespace KTMenuOptions
