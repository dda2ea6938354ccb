// The window messages the docking and tab windows register by name, and the
// process-wide objects and switches they share. Objects are made on first
// use (function-local), so no start-up object depends on another.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

// Registered once per process under their own names.
extern UINT VIVI_ON_MOVE_DOCK_BAR;        // to the frame: a dock bar moved (wParam bar, lParam POINT* old - new)
extern UINT VIVI_ONCHANGE_ACTIVE_TAB;
extern UINT VIVI_CHANGE_TAB_SELECTION;
extern UINT VIVI_ON_CHANGING_ACTIVE_TAB;
extern UINT VIVI_NEW_TAB;
extern UINT VIVI_ON_GET_TAB_TOOLTIP;
extern UINT VIVI_ON_MOVE_TAB;
extern UINT VIVI_ON_RENAME_TAB;
extern UINT VIVI_GETDRAGBOUNDS;
extern UINT VIVI_ON_CANCELTABMOVE;
extern UINT VIVI_ON_DRAGCOMPLETE;
extern UINT VIVI_ON_HSCROLL;
extern UINT VIVI_ON_MOVETABCOMPLETE;
extern UINT VIVI_ON_TABGROUPMOUSEMOVE;
// To the frame: a pane's context menu (the toolbars send it too).
extern UINT REVODUVEVE_POPUPMENU;
extern UINT KTMSG_CHECKEMPTYMINIFRAME;
// Posted to a tabbed pane that gave its last tab back: it goes when this comes.
extern UINT KTMSG_DESTROYDISSOLVEDPANE;

namespace KTDocking {

// Registry section names.
const CString& MenuBarSection();      // "RUDMenuBar"
const CString& DockManagersSection(); // "DAVIDockManagers"
const CString& TearOffBarsSection();  // "ControlBars-TearOff"

// Process-wide switches of the docking layout.
struct Switches {
    BOOL layoutSuppressed = FALSE;  // the layout pass and recalculation return at once
    BOOL restoringLayout = FALSE;   // a saved layout is being applied
    BOOL savingLayout = FALSE;      // a layout is being saved
    BOOL barsInMainDialog = FALSE;  // bars live in the application's main dialog: no frame dispatch
};
Switches& Global();

// Sets one switch for a scope and puts the old value back on every exit
// path, exceptions included.
class ScopedSwitch {
public:
    ScopedSwitch(BOOL Switches::*which, BOOL value) : m_which(which), m_old(Global().*which)
    {
        Global().*which = value;
    }
    ~ScopedSwitch() { Global().*m_which = m_old; }
    ScopedSwitch(const ScopedSwitch&) = delete;
    ScopedSwitch& operator=(const ScopedSwitch&) = delete;

private:
    BOOL Switches::*m_which;
    BOOL m_old;
};

// The registry key of one bar's state: the section path (from the profile)
// followed by "<prefix>-<id>", and the unique id in hexadecimal when it is
// not -1. An id of -1 stands for the window's control id.
CString BarStateKey(LPCSTR section, LPCSTR prefix, LPCSTR profile, const CWnd& bar, int id, UINT uid);

// Space between bars added at the end of a row (0 unless set).
int& AutoHideMargin();

// A rectangle read back from a store: normalised and kept within the
// virtual screen's extent.
CRect BoundedRect(CRect rect);

// The window class of a docking window, registered on first use under its
// base name ("DAVIControlBar", "DAVIDockBar" ...); double clicks on.
LPCSTR WindowClass(LPCSTR baseName);

}  // namespace KTDocking
