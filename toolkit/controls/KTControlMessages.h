// The window messages of the control, menu, docking, image and grid units,
// registered by name: one global per name, readable from any static
// initialiser (the id is registered when first read and, in any case,
// before main). Senders send and receivers compare with these ids; within
// a run one name gives one id. "VIVI_REDRAW_SCROLLBAR" lives with the
// looks, which send it too; this header lists it with the others.
// Thread contract: the ids are read on any thread once main runs.
#pragma once

#include <windows.h>

#include <vector>

#include "toolkit/core/KTRegisteredMessage.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"  // VIVI_REDRAW_SCROLLBAR

// From an owner-drawn scroll bar to its owner (else its parent), for each
// part it paints: wParam the control id, lParam the part's draw record.
extern KTRegisteredMessage VIVI_ON_DRAW_SCROLLBAR;
// From a scroll bar painting the track of a collapsed compact bar: non-zero
// when the receiver painted the background.
extern KTRegisteredMessage VIVI_ON_ERASE_COMPACT_SCROLLBAR;
// The shell's callback to an application bar.
extern KTRegisteredMessage VIVI_APPBAR_CALLBACK;
extern KTRegisteredMessage VIVI_INFOBOX_LINK_CLICKED;
// From an edit to its owner (else its parent): wParam the control id,
// lParam an empty string list to fill with suggestions for its text.
extern KTRegisteredMessage VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST;
extern KTRegisteredMessage VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING;
// From a list box when an item's pin is clicked: wParam the control id,
// lParam the item's index.
extern KTRegisteredMessage VIVI_ON_CLICK_LISTBOX_PIN;
// From a popup window to its owner when it closes: lParam the popup.
extern KTRegisteredMessage VIVI_ON_CLOSEPOPUPWINDOW;
// From the document area after it moved a child to another tab group:
// wParam the source group's window, lParam the target's.
extern KTRegisteredMessage VIVI_ON_MOVETOTABGROUP;
extern KTRegisteredMessage VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST;
// Registered, never sent by the toolkit.
extern KTRegisteredMessage VIVI_ON_EDITCHANGE;
extern KTRegisteredMessage VIVI_ON_EDITSCALECHANGED;
extern KTRegisteredMessage VIVI_ON_MODIFIEDCHANGE;
// From a shell list to its parent after it showed another folder (0, 0).
extern KTRegisteredMessage KTM_CHANGE_CURRENT_FOLDER;
// From a shell list's thumbnail worker to the list: wParam the item, lParam
// the job with its picture; (0, 0) when the worker ends.
extern KTRegisteredMessage KTM_PREPARE_THUMBNAIL;

// The copy of the application-bar callback id that is handed to the shell.
UINT KTAppBarCallbackMessage();

// Every message of these units, the one kept with the looks included, in
// table order.
struct KTControlMessageEntry {
    const char* name;
    UINT id;
};
std::vector<KTControlMessageEntry> KTControlMessageTable();
