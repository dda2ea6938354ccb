// The options of the toolkit's popup menus: the animation (999: the
// system's choice), recently used menus, shadows and showing every command
// after a delay, which the toolbar options key stores, and the menu bar's
// show-all-commands switch that popups consult.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

namespace KTMenuOptions {

constexpr int kSystemAnimation = 999;

int& Animation();               // 999 at start
BOOL& RecentlyUsedMenus();      // on at start: menus hide rarely used commands
BOOL& MenuShadows();            // on at start
BOOL& ShowAllMenusAfterDelay(); // on at start
// Every popup shows all its commands until the chain closes (off at start).
BOOL& ShowAllCommands();
// Menu texts show "&" as typed, every ampersand doubled (off at start).
BOOL& ShowAmpersands();
// The text of a menu item for a label: while ShowAmpersands is on, every
// "&" that is not already one of a "&&" pair is doubled; else the label.
CString MenuItemText(const CString& label);
// Back to the start values.
void Reset();

// Whether a popup may hide rarely used commands now: the option is on, the
// show-all switch is off and the usage counts say enough.
BOOL IsFilteringRarelyUsed();

}  // namespace KTMenuOptions
