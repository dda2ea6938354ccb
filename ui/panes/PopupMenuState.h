// Runs a command target's update handlers over a popup menu's items (and the
// items of its sub-menus) before the menu is shown.
#pragma once

class CCmdTarget;
class CMenu;

void UpdatePopupMenuState(CCmdTarget* target, CMenu* popup);
