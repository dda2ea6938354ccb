/*
 * Defines the grid's message objects and shared texts, and registers them with Windows on request.
 * KTRegisterGridMessages is the single entry: it registers the grid's messages, then the Gantt
 * names, then the window class. The definitions above it only carry names, so the call has to come
 * before the messages or the class are used.
 */
#include "toolkit/grid/KTGridMessages.h"

#include <windows.h>

KTRegisteredMessage VIVI_GRID_ADJUST_LAYOUT{"VIVI_GRID_ADJUST_LAYOUT"};
KTRegisteredMessage VIVI_GRID_BEGINDRAG{"VIVI_GRID_BEGINDRAG"};
KTRegisteredMessage VIVI_GRID_COLUMN_BTN_CLICK{"VIVI_GRID_COLUMN_BTN_CLICK"};
KTRegisteredMessage VIVI_GRID_COLUMN_CLICK{"VIVI_GRID_COLUMN_CLICK"};
KTRegisteredMessage VIVI_GRID_FILTERBAR_CHANGED{"VIVI_GRID_FILTERBAR_CHANGED"};
KTRegisteredMessage VIVI_GRID_FIND_RESULT{"VIVI_GRID_FIND_RESULT"};
KTRegisteredMessage VIVI_GRID_HEADERCHECKBOX_CLICK{"VIVI_GRID_HEADERCHECKBOX_CLICK"};
KTRegisteredMessage VIVI_GRID_HEADER_CHANGED{"VIVI_GRID_HEADER_CHANGED"};
KTRegisteredMessage VIVI_GRID_ITEM_BEGININPLACEEDIT{"VIVI_GRID_ITEM_BEGININPLACEEDIT"};
KTRegisteredMessage VIVI_GRID_ITEM_CHANGED{"VIVI_GRID_ITEM_CHANGED"};
KTRegisteredMessage VIVI_GRID_ITEM_DBLCLICK{"VIVI_GRID_ITEM_DBLCLICK"};
KTRegisteredMessage VIVI_GRID_ITEM_ENDINPLACEEDIT{"VIVI_GRID_ITEM_ENDINPLACEEDIT"};
KTRegisteredMessage VIVI_GRID_ON_HIDE_COLUMNCHOOSER{"VIVI_GRID_ON_HIDE_COLUMNCHOOSER"};
KTRegisteredMessage VIVI_GRID_ROW_CHECKBOX_CLICK{"VIVI_GRID_ROW_CHECKBOX_CLICK"};
KTRegisteredMessage VIVI_GRID_SCALE_CHANGED{"VIVI_GRID_SCALE_CHANGED"};
KTRegisteredMessage VIVI_GRID_SEL_CHANGED{"VIVI_GRID_SEL_CHANGED"};

// A const pointer at namespace scope is local to its source file unless declared extern first; the
// included header does that, so other sources can link to these texts.
const char* const kKTGridWindowClass = "DAVIGridCtrl";
const char* const kKTGridClipboardFormat1 = "DAVIGridCtrlFmt1";
const char* const kKTGridClipboardFormat2 = "DAVIGridCtrlFmt2";
const char* const kKTGridHtmlIndent = " ";
const char* const kKTGridLineEnd = "\r\n";
const char* const kKTGridRegistrySection = "DAVIGrids";

namespace {

// The Gantt control's names: registered with the grid's, used by nothing here.
const char* const kGanttMessageNames[] = {
    "VIVI_GANTT_CHART_CLICK",          "VIVI_GANTT_HEADER_CLICK",         "VIVI_GANTT_ITEM_CLICK",
    "VIVI_GANTT_CHART_DBLCLICK",       "VIVI_GANTT_HEADER_DBLCLICK",      "VIVI_GANTT_ITEM_DBLCLICK",
    "VIVI_GANTT_ITEM_MOVING",          "VIVI_GANTT_CHART_ITEM_RESIZING",  "VIVI_GANTT_SCALE_CHANGED",
    "VIVI_GANTT_SCALE_CHANGING",       "VIVI_NM_GANTT_LINKADDED",         "VIVI_NM_GANTT_LINKREMOVED",
    "VIVI_NM_GANTT_STORAGECHANGED",    "VIVI_GANTT_CONTROL_CREATE_CHART", "VIVI_GANTT_CONTROL_CREATE_GRID",
    "VIVI_GANTT_CTRL_READITEMFROMGRID", "VIVI_GANTT_CTRL_WRITEITEMTOGRID",
};

// Leaves without registering when the lookup already finds the class, so a repeated call does no
// harm.
void RegisterGridWindowClass()
{
    WNDCLASSA existing{};
    if (::GetClassInfoA(nullptr, kKTGridWindowClass, &existing)) return;
    WNDCLASSA wc{};
    // Without CS_DBLCLKS a window gets no double-click messages; the redraw styles repaint the
    // whole window when its width or height changes.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    // The class brings only default behaviour, so a control's own handling must be attached to the
    // window. No background brush is set, so default erasing paints nothing.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kKTGridWindowClass;
    ::RegisterClassA(&wc);
}

}  // namespace

// A new message needs its definition above, its extern in the header and an entry in this list;
// without the entry this call does not register it.
void KTRegisterGridMessages()
{
    KTRegisteredMessage::RegisterAll({&VIVI_GRID_ADJUST_LAYOUT, &VIVI_GRID_BEGINDRAG, &VIVI_GRID_COLUMN_BTN_CLICK,
                                      &VIVI_GRID_COLUMN_CLICK, &VIVI_GRID_FILTERBAR_CHANGED, &VIVI_GRID_FIND_RESULT,
                                      &VIVI_GRID_HEADERCHECKBOX_CLICK, &VIVI_GRID_HEADER_CHANGED,
                                      &VIVI_GRID_ITEM_BEGININPLACEEDIT, &VIVI_GRID_ITEM_CHANGED,
                                      &VIVI_GRID_ITEM_DBLCLICK, &VIVI_GRID_ITEM_ENDINPLACEEDIT,
                                      &VIVI_GRID_ON_HIDE_COLUMNCHOOSER, &VIVI_GRID_ROW_CHECKBOX_CLICK,
                                      &VIVI_GRID_SCALE_CHANGED, &VIVI_GRID_SEL_CHANGED});
    // The returned ids are dropped; Windows gives the same id to whoever registers the same name
    // later in the session.
    for (const char* name : kGanttMessageNames) ::RegisterWindowMessageA(name);
    RegisterGridWindowClass();
}
