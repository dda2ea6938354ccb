// The development-studio look of 2008, on the 2005 one: tabs and auto-hide
// buttons in the visual style's tab part, one horizontal gradient across the
// whole frame behind every tab area, rounded gradient highlights of popup
// menu items, a light popup menu with a grey image column on the blue
// scheme, and the explorer bar's colours on newer systems.
#pragma once

#include "toolkit/themes/KTVisualManagerVS2005.h"

class CKTVisualManagerVS2008 : public CKTVisualManagerVS2005 {
    DECLARE_DYNCREATE(CKTVisualManagerVS2008)

public:
    explicit CKTVisualManagerVS2008(BOOL secondary = FALSE);
    ~CKTVisualManagerVS2008() override;

    // ---- colour model ----
    void UpdateColors() override;

    // ---- bars, captions and menus ----
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override;
    COLORREF FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect) override;
    // Menu-bar menu buttons keep two pixels free below; a dropped one is
    // filled and framed. Highlighted popup items get the rounded gradient.
    void FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    using CKTVisualManagerVS2005::DrawButtonBorder;
    void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    // The customise menu's highlighted buttons: the rounded gradient at full width.
    void FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled = FALSE) override;
    void FillMenuImageColumn(CDC* dc, CRect& rect) override;
    COLORREF FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected) override;
    // Popup menu items keep a wider margin around their image area: 4, 2, 0, 2 (scaled).
    void GetMenuImageAreaMargins(CRect& margins) override;
    // A notification popup's caption area (unless the popup shows only its
    // thin strip): grown over the beak's side and filled with the pressed
    // highlight's vertical gradient.
    COLORREF DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup) override;

    // ---- tabs and auto-hide buttons ----
    void FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect) override;
    void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs) override;
    using CKTVisualManagerVS2005::FillTabButton;
    void FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted) override;
    void GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text, COLORREF& highlight,
                      COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush, CBrush*& darkShadowBrush) override;
    BOOL DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs) override;
    // The frame around a tab area (of the tab window being painted): the
    // frame-wide gradient for all but the flat styles.
    void DrawTabsAreaFrame(CDC* dc, CWnd* tabs, CRect rect, CBrush* brush, CPen* pen, BOOL leftEdge) override;
    BOOL IsTabsAreaBorderDrawn(CWnd* tabs) override;
    // Tab windows always follow the mouse in this look.
    BOOL IsTabHotTrackingWanted() override;
    int GetMDITabsStyle() override;
    void DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect borderWidths, CWnd* button) override;

    // ---- grid ----
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr) override;

    // The explorer bar's colours are used (newer systems with that style class).
    BOOL m_bVistaThemeColors = FALSE;

protected:
    // The horizontal gradient that runs across the frame's client area (as
    // wide as the work area of all monitors), painted only over the rect.
    void FillFrameWideGradient(CDC* dc, CWnd* tabs, const CRect& rect);
    // A popup item's rounded gradient highlight; inset: 2 pixels off left and right.
    void PaintMenuHighlight(CDC* dc, CRect rect, bool inset);
    void GetMenuHighlightColors(COLORREF& start, COLORREF& finish, COLORREF& frame) const;

private:
    bool IsFrameGradientTabs(CWnd* tabs) const;
    void DrawThemedTab(CDC* dc, const CRect& rect, int tab, BOOL active, CWnd* tabs, HTHEME theme);
    void UpdateExplorerBarColors();
};
