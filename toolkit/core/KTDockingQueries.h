// What the utilities ask of the docking library (which lies above core)
// about docking windows: frames and floating frames with their dock
// managers, bars with their sides and states, the container manager's hit
// tests and split rectangles, and smart docking; whether a window is the ribbon bar; which dialogs and
// frames have captions drawn by the toolkit; the current look's few colours the utilities draw icons
// in; whether a month calendar has its month picker open; and of the toolbar library which popup menu is open.
// The docking library installs its answers at start-up; until then every
// window is "none of these" and every query answers nothing.
// Thread contract: installed at start-up, asked on the user-interface thread.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"

class CWnd;
class CKTDockManager;
class CKTBarContainerManager;

class CKTDockingQueries {
public:
    virtual ~CKTDockingQueries() = default;

    // ---- frames ----
    // For a toolkit frame (single, multi-document, child, in-place or
    // container frame): true, with the dock manager it holds.
    virtual bool GetFrameDockManager(CWnd*, CKTDockManager*& manager) { manager = nullptr; return false; }
    // A toolkit main frame (single or multi-document).
    virtual bool IsMainFrame(CWnd*) { return false; }
    // For a floating frame: true, with its own dock manager (may be null)
    // and the owner it recorded.
    virtual bool GetMiniFrameInfo(CWnd*, CKTDockManager*& own, CWnd*& owner)
    {
        own = nullptr;
        owner = nullptr;
        return false;
    }
    // The bar a floating frame holds when it holds exactly one.
    virtual CWnd* GetMiniFrameOnlyBar(CWnd*) { return nullptr; }
    // The bar a floating frame stands for.
    virtual CWnd* GetMiniFrameHeldBar(CWnd*) { return nullptr; }
    virtual bool MiniFrameHoldsDockingPane(CWnd*) { return false; }
    // A floating frame of several bars.
    virtual bool IsMultiMiniFrame(CWnd*) { return false; }

    // ---- bars ----
    virtual bool IsBaseControlBar(CWnd*) { return false; }
    virtual bool IsControlBar(CWnd*) { return false; }
    virtual bool IsDockingControlBar(CWnd*) { return false; }
    virtual bool IsSlider(CWnd*) { return false; }
    // Alignment bits of the bar's style, and the sides it may dock at.
    virtual DWORD GetDockSide(CWnd*) { return 0; }
    virtual DWORD GetAllowedDockSides(CWnd*) { return 0; }
    virtual bool IsDockingPane(CWnd*) { return false; }
    // A dialog bar (a bar holding a dialog template's controls).
    virtual bool IsDialogBar(CWnd*) { return false; }
    virtual CWnd* GetFloatingFrame(CWnd*) { return nullptr; }
    virtual bool AcceptsBar(CWnd* /*target*/, CWnd* /*bar*/) { return false; }
    virtual bool IsInTabs(CWnd*) { return false; }
    // The bar's own style (CBRS_* bits), not its window style.
    virtual DWORD GetBarStyle(CWnd*) { return 0; }
    virtual void MoveBarWindow(CWnd*, const CRect&, UINT /*flags*/) {}
    // A docking pane's caption height and the height of its lower tab area.
    virtual int GetCaptionHeight(CWnd*) { return 0; }
    virtual int GetLowerTabAreaHeight(CWnd*) { return 0; }

    // ---- the container manager ----
    virtual int FindCaptionBar(CKTBarContainerManager*, CPoint, CWnd*& bar) { bar = nullptr; return 0; }
    virtual CWnd* FindBarAtPoint(CKTBarContainerManager*, CPoint, int /*sensitivity*/, BOOL /*exact*/,
                                 BOOL& tabArea, BOOL& caption)
    {
        tabArea = caption = FALSE;
        return nullptr;
    }
    // The dragged rectangle as it would dock beside the target at the sides.
    virtual void ComputeSplitRects(CKTBarContainerManager*, const CRect& /*target*/, CRect& /*dragged*/,
                                   DWORD /*sides*/) {}

    // ---- dock managers ----
    // True while the manager's smart docking is started and shown, with the
    // highlighted marker (0-3 outer, 4-7 inner, 8 centre).
    virtual bool GetSmartDockingMarker(CKTDockManager*, int& marker) { marker = -1; return false; }
    virtual CWnd* GetDockSite(CKTDockManager*) { return nullptr; }
    // The docking framework's global relayout flag.
    virtual bool IsDockRelayoutFlagSet() { return false; }

    // ---- windows whose frame the utilities measure ----
    // A toolkit dialog or property sheet whose caption the toolkit draws.
    virtual bool IsToolkitCaptionDialog(CWnd*) { return false; }
    // An MDI child frame (sized as a top-level window).
    virtual bool IsMDIChildFrame(CWnd*) { return false; }

    // ---- the current look ----
    virtual bool IsLookDwmCompositionUsed() { return false; }
    // The look's grey text colour; false (colour untouched) until installed.
    virtual bool GetLookGrayTextColor(COLORREF&) { return false; }
    // The edit colour a look of the 2012 kind paints the search glyph in;
    // -1 for every other look.
    virtual COLORREF GetLookSearchGlyphColor() { return static_cast<COLORREF>(-1); }
    // The corner type the look wants for the window (1 square, 2 round,
    // 3 small round); 0 for no opinion.
    virtual int GetLookWindowCornerType(CWnd*) { return 0; }

    // ---- the ribbon ----
    // The toolkit's ribbon bar (its children keep the mouse wheel).
    virtual bool IsRibbonBar(CWnd*) { return false; }

    // ---- the month calendar ----
    // A month calendar whose month picker is open (it keeps the wheel).
    virtual bool IsCalendarWithOpenPicker(CWnd*) { return false; }
};

// Installs the docking library's answers (null: none); the caller keeps ownership.
void KTSetDockingQueries(CKTDockingQueries* queries);
// The installed answers, else ones that know no docking window. Never null.
CKTDockingQueries& KTGetDockingQueries();

// The toolbar library tells which popup menu is open: the window of the
// active popup menu, null when none is. Null until installed.
using KTActivePopupMenuQuery = CWnd* (*)();
void KTSetActivePopupMenuQuery(KTActivePopupMenuQuery query);
KTActivePopupMenuQuery KTGetActivePopupMenuQuery();
