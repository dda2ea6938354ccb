// The window messages of the dialog, tooltip, find/replace, pane,
// property-list and shell-notification units, registered by name: one
// global per name, readable from any static initialiser (the id is
// registered when first read and, in any case, before main). Senders send
// and receivers compare with these ids; within a run one name gives one id.
// The pane messages live with the panes, the control messages with the
// windows they serve; this header lists them all.
// Thread contract: the ids are read on any thread once main runs; the
// control-class map is user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/mfc/Map.h"
#include "toolkit/core/KTRegisteredMessage.h"
#include "toolkit/docking/KTDockingControlBar.h"  // VIVI_ON_CONTROLBAR_DPI_CHANGED, VIVI_ON_PRESS_CLOSE_BUTTON
#include "toolkit/frames/workspace/KTWnd.h"       // VIVI_ONSETCONTROLVMMODE, VIVI_ONSETCONTROLAERO

// To every owner the tooltip manager lists: rebuild the tooltips of the
// types in wParam (0xFFFF: the look changed).
extern KTRegisteredMessage VIVI_UPDATETOOLTIPS;
// From a tooltip to its owner: lParam a SIZE to fill; non-zero: the owner
// draws the tool's image (VIVI_ON_DRAW_TOOLTIP_IMAGE, wParam the HDC,
// lParam the image's RECT).
extern KTRegisteredMessage VIVI_GET_TOOLTIP_IMAGE_SIZE;
extern KTRegisteredMessage VIVI_ON_DRAW_TOOLTIP_IMAGE;
extern KTRegisteredMessage VIVI_CLOSEFINDREPLACEDLG;
extern KTRegisteredMessage commdlg_FindReplace;
extern KTRegisteredMessage VIVI_ONCCONTEXTHELPMODE;
extern KTRegisteredMessage VIVI_ONCHANGEUNDERLINE;
extern KTRegisteredMessage VIVI_ONCLICKINFOTIP;
extern KTRegisteredMessage VIVI_ONDRAWCUSTOMINFOTIP;
extern KTRegisteredMessage VIVI_ONDRAWNCSPECIALAREA;
extern KTRegisteredMessage VIVI_ONGETGESTURECONFIG;
extern KTRegisteredMessage VIVI_ONSETCONTROBACKSTAGEMMODE;
extern KTRegisteredMessage VIVI_ONUPDATECAPTION;
// Sent by dialogs and frames after their caption buttons changed.
extern KTRegisteredMessage VIVI_ONAFTERUPDATECAPTION;
extern KTRegisteredMessage VIVI_SCROLLONCHANGEFOCUS;
// The property list's: registered, never sent.
extern KTRegisteredMessage VIVI_PROPERTYLIST_LAYOUT_CHANGED;
extern KTRegisteredMessage VIVI_PROPERTYLIST_SORTING_MODE_CHANGED;
extern KTRegisteredMessage VIVI_PROPERTYCHANGED;
extern KTRegisteredMessage VIVI_PROPERTY_COMMAND_CLICKED;
extern KTRegisteredMessage VIVI_PROPERTY_GET_MENU_ITEM_STATE;
extern KTRegisteredMessage VIVI_PROPERTY_GROUP_CHANGED;
extern KTRegisteredMessage VIVI_PROPERTY_GROUP_CHANGING;
extern KTRegisteredMessage VIVI_PROPERTY_MENU_ITEM_SELECTED;
extern KTRegisteredMessage KTM_ON_AFTER_SHELL_COMMAND;
extern KTRegisteredMessage KTM_ON_SHELL_NOTIFY;

// Every message of these units, those kept elsewhere included, in table order.
const std::vector<const KTRegisteredMessage*>& KTDialogMessageTable();

// The dialogs' string of the start-up values.
constexpr const char* kRUDDialogs = "RUDDialogs";

// The class the dialog implementation makes for each control kind it swaps in.
using KTControlClassMap = CMap<int, int, CRuntimeClass*, CRuntimeClass*>;
KTControlClassMap& KTDialogControlClasses();
