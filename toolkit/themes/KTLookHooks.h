// What a look switch and a repaint of every toolkit window need from the
// libraries above the looks (frames, toolbars, docking, dialogs). Each
// library fills its entries at start-up; an entry left null is skipped.
// Thread contract: filled at start-up, used on the user-interface thread.
#pragma once

#include <vector>

#include <windows.h>

class CWnd;
class CKTRibbonBar;

// Sent to a frame with scroll bars when the look paints its caption: wParam
// -1, lParam the window DC; the frame redraws its scroll bars into it.
extern UINT VIVI_REDRAW_SCROLLBAR;

// The caption state of one of the toolkit's two main frame kinds.
struct KTFrameCaptionState {
    CKTRibbonBar* ribbonBar = nullptr;
    // While set the look neither paints the caption nor sets a region.
    int captionExempt = 0;
    BOOL keepsStandardCaption = TRUE;
};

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
    // Fills the caption state of a toolkit frame (single or multi-document)
    // and answers true; false for any other window (frames).
    bool (*frameCaptionState)(CWnd* frame, KTFrameCaptionState& state) = nullptr;
    // The plain-background option of a toolkit rebar; -1 when the window is
    // not one (docking).
    int (*rebarPlainBackground)(CWnd* window) = nullptr;
};

KTLookHooks& KTGetLookHooks();
