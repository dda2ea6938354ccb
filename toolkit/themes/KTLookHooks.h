// What a look switch and a repaint of every toolkit window need from the
// libraries above the looks (frames, toolbars, docking, dialogs). Each
// library fills its entries at start-up; an entry left null is skipped.
// Thread contract: filled at start-up, used on the user-interface thread.
#pragma once

#include <vector>

class CWnd;

struct KTLookHooks {
    // The toolkit's frame list, in order (frames).
    std::vector<CWnd*> (*listFrames)() = nullptr;
    // The global toolbar list, in order (toolbars).
    std::vector<CWnd*> (*listToolBars)() = nullptr;
    // Tells one entry of the toolbar list that the look changed; the
    // toolbar library skips entries that are not toolbars of its own.
    void (*toolBarLookChanged)(CWnd* toolBar) = nullptr;
    // Whether an entry of the toolbar list is a control bar to repaint.
    bool (*isControlBar)(CWnd* toolBar) = nullptr;
    // Repaints every floating mini frame (docking).
    void (*redrawAllMiniFrames)(int descendants) = nullptr;
    // Back to the standard docking mode with smart-docking theme 0 (docking).
    void (*resetDockingMode)() = nullptr;
    // Re-applies the current look's tab style to every tabbed pane (docking).
    void (*resetAllTabStyles)() = nullptr;
    // Every tooltip owner rebuilds its tooltips of all types, when the
    // tooltip manager exists (dialogs).
    void (*updateAllTooltips)() = nullptr;
    // Whether a main window is an application bar (docking).
    bool (*isAppBarWindow)(CWnd* window) = nullptr;
};

KTLookHooks& KTGetLookHooks();
