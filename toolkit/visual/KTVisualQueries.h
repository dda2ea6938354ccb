// What the window-free visual objects ask of the window library: the
// current look's drawing of a scroll bar, whether its scroll bars collapse
// when the mouse leaves, and its tile colours. The window library installs
// its answers at start-up (KTStartToolkitWindows); until then nothing is
// drawn through a look, no look's bar auto-hides and no colours are given.
// Thread contract: installed at start-up, asked on the user-interface thread.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"

class CDC;
struct CKTTilesColors;

// A windowless scroll bar as the look draws it: integer rectangles in the
// DC's coordinates and the state of each part.
struct KTLookScrollBarParts {
    CRect bar;
    CRect previous;
    CRect next;
    CRect thumb;
    BOOL horizontal = FALSE;
    BOOL previousHot = FALSE;
    BOOL previousPressed = FALSE;
    BOOL nextHot = FALSE;
    BOOL nextPressed = FALSE;
    BOOL thumbHot = FALSE;
    BOOL thumbPressed = FALSE;
};

class CKTVisualQueries {
public:
    virtual ~CKTVisualQueries() = default;

    // Draws the bar's track, buttons and thumb through the current look;
    // false when nothing was drawn.
    virtual bool DrawLookScrollBar(CDC&, const KTLookScrollBarParts&) { return false; }
    // Whether the current look's scroll bars collapse when the mouse leaves.
    virtual BOOL IsAutoHideScrollBar() { return FALSE; }
    // Fills the tile board's colours from the current look; false leaves
    // the record as it was.
    virtual bool GetTilesColors(CKTTilesColors&) { return false; }
};

// Installs the window library's answers (null: none); the caller keeps ownership.
void KTSetVisualQueries(CKTVisualQueries* queries);
// The installed answers, else the "nothing" answers above. Never null.
CKTVisualQueries& KTGetVisualQueries();
