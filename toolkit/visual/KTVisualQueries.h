// What the window-free visual objects ask of the window library: the
// current look's drawing of a scroll bar, whether its scroll bars collapse
// when the mouse leaves, its tile colours, the building of a container
// from its description and back, and what an object's host window is (a
// visual control of which kind, its graphics manager, its layered repaint,
// its focus and its dialog code). The window library installs
// its answers at start-up (KTStartToolkitWindows); until then nothing is
// drawn through a look, no look's bar auto-hides, no colours are given,
// descriptions neither load nor save and no window is a visual control.
// Thread contract: installed at start-up, asked on the user-interface thread.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"

class CDC;
class CWnd;
class CKTGraphicsManager;
class CKTVisualContainer;
class CKTVisualInfo;
class CKTWinUITiles;
struct CKTTilesColors;

// A windowless scroll bar as the look draws it: integer rectangles in the
// DC's coordinates and the state of each part.
// The kinds of visual control window an object may live in.
enum KTVisualHostKind : int {
    kNoVisualHost = 0,
    kVisualContainerHost = 1,  // the container control
    kVisualObjectHost = 2,     // the single-object control
    kTileBoardHost = 3,
    kProgressIndicatorHost = 4,
};

// What CreateVisualCtrlView made of a view object.
enum KTVisualViewResult : int {
    kViewNotVisualCtrl = 0,  // another kind of window: left to its owner
    kViewCreated = 1,        // a visual control, created
    kViewFailed = -1,        // a visual control whose window could not be made
};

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
    // The tag cloud's colours in the current look: its window-text colour,
    // its window colour and the text of a highlighted push button; false
    // leaves them as they were.
    virtual bool GetTagCloudColors(COLORREF& /*text*/, COLORREF& /*window*/, COLORREF& /*highlighted*/)
    {
        return false;
    }
    // Builds the container's objects from a loaded description: the number
    // of element records that gave no object, -1 when nothing was built.
    virtual int BuildContainer(CKTVisualContainer&, const CKTVisualInfo&) { return -1; }
    // Collects the container into a description with the save options.
    virtual BOOL CollectContainer(CKTVisualContainer&, CKTVisualInfo&, int) { return FALSE; }
    // Builds a tile board's items from the text of its own description;
    // FALSE (the board untouched) for text that does not parse.
    virtual BOOL ApplyTileBoard(CKTWinUITiles&, const CString&) { return FALSE; }
    // The text of a tile board's own description (collection flags 31).
    virtual BOOL CollectTileBoard(CKTWinUITiles&, CString&) { return FALSE; }

    // ---- the host window ----
    // Which visual control the window is (kNoVisualHost for any other).
    virtual int GetVisualHostKind(HWND) { return kNoVisualHost; }
    // The control's graphics manager, made when it has none yet; null for
    // another window or when none can be made. The control keeps it.
    virtual CKTGraphicsManager* GetHostGraphicsManager(HWND) { return nullptr; }
    // Repaints a layered visual control as a layered window; FALSE when the
    // window is no such control (the caller then redraws it as usual).
    virtual BOOL RedrawLayeredHost(HWND) { return FALSE; }
    // Whether the control holds the keyboard focus.
    virtual BOOL HostHasFocus(HWND) { return FALSE; }
    // The control's answer to WM_GETDLGCODE when it has one of its own, else 0.
    virtual UINT GetHostDialogCode(HWND) { return 0; }
    // Sets a visual control's own answer to WM_GETDLGCODE.
    virtual void SetHostDialogCode(HWND, UINT) {}
    // Makes a tile board's view from an object of the view's run-time class:
    // a visual control is created (WS_CHILD, hidden) over the rectangle in
    // the parent, a container control first loading the container
    // description resource when one is given (KTVisualViewResult).
    virtual int CreateVisualCtrlView(CWnd&, HWND, const CRect&, UINT, UINT) { return kViewNotVisualCtrl; }
};

// Installs the window library's answers (null: none); the caller keeps ownership.
void KTSetVisualQueries(CKTVisualQueries* queries);
// The installed answers, else the "nothing" answers above. Never null.
CKTVisualQueries& KTGetVisualQueries();
