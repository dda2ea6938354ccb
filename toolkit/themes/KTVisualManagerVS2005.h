// The development-studio look of 2005, on the gradient look: docking-pane
// captions in the selection colour, flat caption buttons, filled tabs,
// auto-hide buttons outlined with two cut corners, shorter toolbar
// separators, colours adjusted per desktop colour scheme, and smart docking.
#pragma once

#include <vector>

#include "toolkit/themes/KTVisualManager2003.h"

class CKTVisualManagerVS2005 : public CKTVisualManager2003 {
    DECLARE_DYNCREATE(CKTVisualManagerVS2005)

public:
    explicit CKTVisualManagerVS2005(BOOL secondary = FALSE);
    // A primary look gives the docking switches its constructor changed back
    // (the caption menu button, the auto-hide buttons' icon space, the docking
    // mode and its smart-docking theme), so the next look starts from them as
    // a fresh program would.
    ~CKTVisualManagerVS2005() override;

    // ---- colour model ----
    void UpdateColors() override;
    // Menu buttons of the blue and olive schemes: a checked popup item and a
    // dropped-down button in their own fills; everything else as the gradient look.
    void FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button) override;

    // ---- bars, captions and floating frames ----
    // A toolbar's separator loses a fifth of its length at each end.
    void DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal) override;
    COLORREF FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect) override;
    // Buttons of an inactive docking-pane caption: the bar face when busy, a dark frame.
    void DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL active, BOOL disabled,
                           int glyph) override;
    int GetDockingCaptionExtraHeight() override;
    COLORREF FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active, BOOL holdsToolBar) override;
    void DrawTasksPaneFrame(CDC* dc, CWnd* pane, CRect rect) override;
    BOOL IsOutlookCaptionBordered() override;

    // ---- tabs ----
    void FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect) override;
    void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs) override;
    void GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text, COLORREF& highlight,
                      COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush, CBrush*& darkShadowBrush) override;
    int GetMDITabsStyle() override;
    int GetDockingTabsBorderSize() override;

    // ---- auto-hide buttons ----
    // The slanted variant stays off: buttons show their bar's background and an outline.
    virtual BOOL HasSlantedAutoHideButtons();
    void FillAutoHideButton(CDC* dc, CRect rect, CWnd* button) override;
    void DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect borderWidths, CWnd* button) override;
    // The outline of a button docked on a side (alignment bits 0x1000 left,
    // 0x2000 top, 0x4000 right, 0x8000 bottom): six points, the two corners of
    // its free edge cut by two pixels.
    virtual std::vector<POINT> CreateAutoHideButtonPolygon(CRect rect, DWORD alignment);
    // Whether the flat looks built on this one keep these cut corners (off).
    static BOOL m_bRoundedAutohideButtons;

    // ---- grid ----
    COLORREF GetGridItemBorderColor(CWnd* grid, BOOL ownColors) override;
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr) override;
    // Toolbar buttons sit two pixels closer together.
    int GetToolbarExtraSpacing() override;

    // The edge colour of the style's compact slanted tabs (the combo box
    // style's border colour), -1 when the style has none.
    COLORREF m_clrThemeTabBorder = COLORREF(-1);
    CPen m_penThemeTabBorder;
    CBrush m_brMenuButtonDroppedDown;
    CBrush m_brMenuItemCheckedFill;
    // The desktop scheme of the last colour update: -1 none, 1 blue, 2 olive, 3 silver, 0 another.
    int m_nWinXPColorScheme = 1;

    // The settings the constructor changes in other classes; a primary look
    // keeps what they were to give them back.
    struct DockingSwitches {
        BOOL captionMenuButton = FALSE;
        int iconOnlyWhenInactive = 1;
        DWORD dockingMode = 0;
        int smartTheme = 0;
    };

protected:
    // The drawing gate: more than 256 colours and no high contrast.
    static bool CanDrawGradients();
    // The colour update's steps after the gradient look's own.
    void AdjustSchemeColors();
    void AdjustHighlightForOlive();

private:
    void FillInactiveCaption(CDC* dc, const CRect& rect, COLORREF& text);
    DockingSwitches m_savedSwitches;
    bool m_bChangedSwitches = false;
};
