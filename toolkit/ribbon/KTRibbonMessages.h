// The ribbon's registered window messages and the registry section of its
// saved state. Each name is registered the first time its function is
// called and kept in that function's one variable, so code that runs in a
// static initialiser of any unit reads the real id, never 0. Message maps
// bind a handler with ON_REGISTERED_MESSAGE(VIVI_...(), handler).
#pragma once

#include <afx.h>

// Sent to the frame before the backstage view opens; non-zero vetoes.
const UINT& VIVI_ON_BEFORE_RIBBON_BACKSTAGE_VIEW();
// Sent to the bar's owner before the application menu opens; non-zero vetoes.
const UINT& VIVI_ON_BEFORE_RIBBON_MAIN_PANEL();
// Sent to the frame before a palette's context menu (wParam the menu, lParam the palette).
const UINT& VIVI_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU();
// Sent by an element before its drop-down opens (lParam the element).
const UINT& VIVI_ON_BEFORE_SHOW_RIBBON_ITEM_MENU();
// Sent to the bar's owner after the active category changed (lParam the bar).
const UINT& VIVI_ON_CHANGE_RIBBON_CATEGORY();
// Sent by the commands combo box so its owner may add items to the list.
const UINT& VIVI_ON_GET_RIBBON_COMMANDS_MENU_CUSTOM_ITEMS();
// Sent by an element that reports its highlighted list item (wParam the index).
const UINT& VIVI_ON_HIGHLIGHT_RIBBON_LIST_ITEM();
// Sent to the frame for the customisation commands; non-zero: the frame handled it.
const UINT& VIVI_ON_RIBBON_CUSTOMIZE();
// Sent to the frame after the ribbon was minimised (wParam 1) or expanded (0).
const UINT& VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE();
// Posted by the bar to itself to rebuild its quick access toolbar.
const UINT& VIVI_ON_UPDATE_QAT_ITEMS();
// Posted by the bar to itself to open the stored pinned file.
const UINT& VIVI_OPEN_PINNED_FILE();
// Posted by the bar to itself: wParam 1 recalculates the bar, 0 the frame.
const UINT& VIVI_POSTRECALCLAYOUT();
// Sent by a ribbon edit to its command target for suggestions of its text
// (wParam: the edit, lParam: the CStringList to fill).
const UINT& VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST();
// "VIVI_ONUPDATESVGICON" is the toolbars' (KTToolBarMessages.h).

// The registry section of the ribbon bar's state and of the ribbon status
// bar's ("DAVIRibbons" both).
const CString& KTRibbonBarStateSection();
const CString& KTRibbonStatusBarStateSection();
