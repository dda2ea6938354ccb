// What a toolbar tells the looks while they paint its background: whether it
// is painting its non-client area, its docking and margins, the customise
// button at its end, and for a popup menu bar its gutter and fill. The
// toolbar implements this beside its window class; a bar without it has no
// customise button for the looks to paint.
#pragma once

#include "platform/afxwin/CWnd.h"

// The customise button as the bar gives it to the looks.
struct CKTLookCustomizeButton {
    CRect rect;                // in the bar's client coordinates
    BOOL highlighted = FALSE;  // the bar reports it highlighted, or it is pressed
    UINT style = 0;            // the button's style word
    BOOL customizeCommand = FALSE, hiddenButtons = FALSE;
};

class CKTBarLookQueries {
public:
    virtual ~CKTBarLookQueries() = default;

    // The bar paints its non-client area now, into a DC of its whole window.
    virtual BOOL IsPaintingNonClient() const { return FALSE; }
    // The bar is docked in a dock bar.
    virtual BOOL IsDockedInDockBar() const { return FALSE; }
    // The widths of the bar's non-client margins (left, top, right, bottom).
    virtual CRect GetNonClientMargins() const { return CRect(); }
    // The bar's last button when it is a customise button with a rectangle
    // that the bar shows in its non-client area; FALSE otherwise.
    virtual BOOL GetNonClientCustomizeButton(CKTLookCustomizeButton& /*button*/) const { return FALSE; }
    // Keeps in the customise button the room between it and the window's edge.
    virtual void SetCustomizeButtonExtra(CSize /*extra*/) {}
    // The bar paints this border itself: the look draws none.
    virtual BOOL IsBorderLeftOut(CDC* /*dc*/, const CRect& /*rect*/) const { return FALSE; }
    // Every edge of the bar's border in black.
    virtual BOOL HasPlainBorder() const { return FALSE; }
    // FALSE: the bar's top edge is a dark line over a light one.
    virtual BOOL HasSingleTopEdge() const { return TRUE; }
    // A popup menu bar whose image column runs the bar's whole height.
    virtual BOOL IsGutterFullHeight() const { return FALSE; }
    // A popup menu bar filled with the window colour instead of the bar face.
    virtual BOOL IsFilledWithWindowColor() const { return FALSE; }

    // A status bar's extended area at its right end, in client coordinates;
    // FALSE when it has none.
    virtual BOOL GetStatusBarExtendedArea(CRect& /*area*/) const { return FALSE; }
    // A status bar that draws the frame's bottom border itself.
    virtual BOOL DrawsOwnBottomFrame() const { return FALSE; }
    // A status bar whose panes with the 0x08000000 style keep no border.
    virtual BOOL HidesFlaggedPaneBorders() const { return FALSE; }
    static CKTBarLookQueries* Of(CWnd* bar) { return dynamic_cast<CKTBarLookQueries*>(bar); }
};
