// The grid's registered window messages (sent to the grid's owner, or to
// its parent when it has none) and the fixed texts made at start-up.
// KTRegisterGridMessages registers every one of them, with the Gantt
// control's messages, which nothing in this program sends or handles.
#pragma once

#include "toolkit/core/KTRegisteredMessage.h"

extern KTRegisteredMessage VIVI_GRID_ADJUST_LAYOUT;
extern KTRegisteredMessage VIVI_GRID_BEGINDRAG;
extern KTRegisteredMessage VIVI_GRID_COLUMN_BTN_CLICK;
extern KTRegisteredMessage VIVI_GRID_COLUMN_CLICK;
extern KTRegisteredMessage VIVI_GRID_FILTERBAR_CHANGED;
extern KTRegisteredMessage VIVI_GRID_FIND_RESULT;
extern KTRegisteredMessage VIVI_GRID_HEADERCHECKBOX_CLICK;
extern KTRegisteredMessage VIVI_GRID_HEADER_CHANGED;
extern KTRegisteredMessage VIVI_GRID_ITEM_BEGININPLACEEDIT;
extern KTRegisteredMessage VIVI_GRID_ITEM_CHANGED;
extern KTRegisteredMessage VIVI_GRID_ITEM_DBLCLICK;
extern KTRegisteredMessage VIVI_GRID_ITEM_ENDINPLACEEDIT;
extern KTRegisteredMessage VIVI_GRID_ON_HIDE_COLUMNCHOOSER;
extern KTRegisteredMessage VIVI_GRID_ROW_CHECKBOX_CLICK;
extern KTRegisteredMessage VIVI_GRID_SCALE_CHANGED;
extern KTRegisteredMessage VIVI_GRID_SEL_CHANGED;

// The grid's window class and the texts shared by the grid's parts.
extern const char* const kKTGridWindowClass;         // "DAVIGridCtrl"
extern const char* const kKTGridClipboardFormat1;    // rows
extern const char* const kKTGridClipboardFormat2;    // cell ranges
extern const char* const kKTGridHtmlIndent;          // one space
extern const char* const kKTGridLineEnd;             // "\r\n"
extern const char* const kKTGridRegistrySection;     // "DAVIGrids"

// Registers the grid's (and the Gantt control's) messages and the grid's
// window class; the window library's start-up calls it.
void KTRegisterGridMessages();
