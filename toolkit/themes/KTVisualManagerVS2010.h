// The development-studio look of 2010, on the 2008 one: a dark blue dotted
// environment behind tab areas, auto-hide bars and the MDI client, light
// blue-grey bars and menus, yellow highlights and docking captions, rounded
// tabs and push buttons. Outside normal colour mode (8 bits per pixel or
// less, or either high-contrast scheme) every drawing is the 2008 look's.
#pragma once

#include "toolkit/themes/KTVisualManagerVS2008.h"

class CKTVisualManagerVS2010 : public CKTVisualManagerVS2008 {
    DECLARE_DYNCREATE(CKTVisualManagerVS2010)

public:
    explicit CKTVisualManagerVS2010(BOOL secondary = FALSE);
    // Gives the light glyph variant back its own colour.
    ~CKTVisualManagerVS2010() override;

    // More than 8 bits per pixel and neither high-contrast flag.
    static BOOL IsNormalColorMode();

    // ---- colour model ----
    void UpdateColors() override;
    // The five bar colours of the look (the bar text stays the system's).
    void UpdateBarColors() override;

    // The dotted environment: 64 bands from RGB(73,100,143) at the bottom to
    // RGB(32,44,66) at the top. With a window, the bands run over the whole
    // client area of the active toolkit frame (else the window's top-level
    // frame), so every window of one frame continues one gradient.
    virtual void FillEnvironmentBackground(CDC* dc, CRect rect, CWnd* window);

    // ---- bars, captions, floating frames ----
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override;
    COLORREF FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect) override;
    COLORREF FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active, BOOL holdsToolBar) override;
    void DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize, int previewKind) override;
    void DrawMiniFrameCaptionBorder(CDC* dc, CWnd* miniFrame, CRect rect) override;
    COLORREF GetStatusBarPaneTextColor(UINT style, COLORREF text, COLORREF disabledText) override;
    void DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;
    void FillComboBoxEdit(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted = FALSE, BOOL dropped = FALSE) override;
    HBRUSH GetEditColors(CWnd* edit, COLORREF& text, COLORREF& back) override;
    COLORREF GetDisabledTextColor() override;
    void FillSplitterBox(CDC* dc, CRect rect) override;
    void DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect borderWidths, CWnd* button) override;
    COLORREF GetAutoHideButtonTextColor(CWnd* button) override;
    COLORREF GetAutoHideButtonBorderColor(CWnd* button) override;
    BOOL IsSmartDockingThemed() override;
    // The drop-down arrow alone on a resting combo button; the 2003 button otherwise.
    void DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button) override;
    void DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted) override;
    // Caption bars in the default colours: the mini-frame caption gradient and a light frame.
    void DrawCaptionBarBorder(CDC* dc, CWnd* bar, CRect rect, COLORREF color, BOOL flat) override;
    COLORREF FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed) override;
    COLORREF FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text) override;
    COLORREF DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed, BOOL darkCaption) override;
    // A notification popup's link area, grown over its beak, in the menu gradient.
    COLORREF DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup) override;
    // Both in every colour mode: 3 pixels between toolbar buttons, and every
    // button repainted when a toolbar is resized.
    int GetToolbarExtraSpacing() override;
    BOOL RedrawToolbarButtonsOnSize() override;
    // Popup menu items keep 4, 2, 0, 3 pixels (scaled) around their images (every colour mode).
    void GetMenuImageAreaMargins(CRect& margins) override;

    // ---- toolbar and menu buttons ----
    void FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    using CKTVisualManagerVS2008::DrawButtonBorder;
    void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled = FALSE) override;
    COLORREF GetToolbarButtonTextColor(const CKTLookButtonState& button, int state) override;
    void FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button) override;

    // ---- tabs ----
    void FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect) override;
    void DrawTabsAreaFrame(CDC* dc, CWnd* tabs, CRect rect, CBrush* brush, CPen* pen, BOOL leftEdge) override;
    void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs) override;
    // Squares as wide as the rect, stacked from its top while they fit; a
    // rect without width or height draws nothing.
    void DrawTabsCloseButtonFrame(CDC* dc, CRect rect) override;
    void GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text, COLORREF& highlight,
                      COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush, CBrush*& darkShadowBrush) override;
    BOOL DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs) override;
    int GetDockingTabsBorderSize() override;
    // The glyph variant of a tab window's close buttons: the light variant 3,
    // -1 (the default glyphs) without a tab window, for a highlighted button
    // and for flat or custom-style tab windows.
    virtual int GetTabCloseGlyphVariant(CWnd* tabs, BOOL highlighted);
    using CKTVisualManagerVS2008::FillTabButton;
    void FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted) override;
    // Strips of the active tab's colour along the top and bottom of the pages.
    void DrawTabFrame(CDC* dc, CWnd* tabs, CRect rect, COLORREF color, CPen* pen) override;
    void DrawTabCloseButton(CDC* dc, CRect rect, CWnd* tabs, int glyph, BOOL highlighted, BOOL pressed) override;
    int GetTabAreaExtraHeight(CWnd* tabs) override;
    int GetTabAreaHeightAdjustment(CWnd* tabs) override;
    // (0, 2) in every colour mode.
    CSize GetTabAreaOffset() override;

    // ---- dialogs and controls ----
    BOOL FillDialogBackground(CDC* dc, CWnd* dialog, CRect rect) override;
    CBrush& GetDialogBackgroundBrush(CWnd* dialog) override;
    void DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text) override;
    void DrawGroupBox(CDC* dc, CWnd* group, CRect rect, const CString& caption, CRect captionRect) override;
    void DrawListBoxExtra(CDC* dc, CWnd* listBox, CRect rect) override;
    COLORREF GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle) override;
    void DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed, BOOL separator) override;
    // Tab controls get no frame, except for a pressed tab, a multi-row
    // control asking for one, and a control that frames itself.
    void DrawTabCtrlFrame(CDC* dc, CWnd* tabCtrl, CRect rect, int tab, BOOL active, BOOL hot, BOOL pressed,
                          BOOL multiRow) override;
    // A property sheet's header in the bar face with the line of style 2 (every colour mode).
    void FillPropertySheetHeader(CDC* dc, CWnd* sheet, CRect rect, int& lineStyle) override;
    void DrawPropSheetPaneIcon(CDC* dc, CWnd* pane, CRect rect, BOOL selected) override;
    // A filled right triangle when expanded, an outlined one pointing right when collapsed.
    void DrawExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color) override;
    BOOL IsPropertyListThemed() override;
    BOOL IsDialogControlThemed() override;
    // The environment behind the client of an MDI main window.
    BOOL FillMDIClientArea(CDC* dc, CRect rect) override;
    COLORREF GetMDIClientBackColor() override;
    void DrawThemedControlFrame(CDC* dc, CWnd* window, CRect rect, int state) override;
    COLORREF GetCodeEditorColor(BOOL flag) override;
    COLORREF GetShellItemTextColor(CWnd* list) override;
    COLORREF GetShellItemBackColor(CWnd* list) override;
    COLORREF GetTreeItemBackgroundColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                        BOOL disabled = FALSE) override;
    COLORREF GetTreeItemTextColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                  BOOL disabled = FALSE) override;
    void GetControlBorderColors(CWnd* window, COLORREF& outerTopLeft, COLORREF& outerBottomRight,
                                COLORREF& inner) override;

    // ---- ribbon and status bar ----
    void FillRibbonCategoryBackground(CDC* dc, CKTRibbonCategory* category, CRect& rect) override;
    COLORREF DrawRibbonCaptionBorder(CDC* dc, CKTRibbonBar* bar, CRect rect) override;
    COLORREF DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane) override;
    void GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled, COLORREF& line,
                               COLORREF& fill) override;
    COLORREF GetRibbonHyperlinkColor(CKTBaseRibbonElement* element) override;
    COLORREF GetRibbonStatusBarTextColor(CWnd* bar) override;
    COLORREF GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab) override;
    // 1, or 0 for an element dropped down, pressed, or highlighted while not focused.
    int GetRibbonButtonExtra5(CKTBaseRibbonElement* element) override;
    // (2, 2) in every colour mode.
    CSize GetRibbonButtonsGroupMargin() override;

    // ---- grid ----
    COLORREF FillGridItem(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL focusedItem, BOOL alternate) override;
    COLORREF FillGridRowBackground(CDC* dc, CWnd* grid, CRect rect, BOOL selected) override;
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr) override;
    COLORREF GetGridLineColor(BOOL barColors) override;
    COLORREF FillGridColumnChooser(CDC* dc, CRect rect) override;
    COLORREF FillGridGroupByBox(CDC* dc, CRect rect) override;
    void DrawGridFilterBox(CWnd* grid, CDC* dc, CRect rect) override;
    BOOL DrawGridColumnHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void FillGridGroupRowBackground(CWnd* grid, CDC* dc, CRect rect) override;
    COLORREF GetGridGroupByLineColor() override;
    void FillGridBackground(CDC* dc, CWnd* grid, CRect rect) override;
    CBrush& GetGridBackgroundBrush(CWnd* grid) override;
    void DrawGridExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color) override;
    // The drop-down button of a grid item: lit when pressed or hot, the bar
    // face otherwise; a disabled one shows only its grey arrow.
    void DrawGridHeaderItem(CDC* dc, CRect rect, BOOL enabled, BOOL pressed, BOOL hot) override;
    COLORREF DrawGridSelectAllArea(CDC* dc, CRect rect, BOOL selected, BOOL enabled, BOOL pressed, BOOL hot) override;
    void FillGridColumnHeader(CDC* dc, CWnd* grid, CRect rect) override;
    void FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect) override;
    BOOL DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL selected) override;
    void FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    BOOL DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void DrawGridGroupByItem(CWnd* grid, CDC* dc, CRect rect) override;
    COLORREF DrawGridCaptionRow(CDC* dc, CWnd* grid, CRect rect) override;
    void FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect) override;
    COLORREF FillGridDataBarCell(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL hasValue) override;

    // ---- the look's own colours ----
    CBrush m_brEnvironment;
    COLORREF m_clrDockCaptionActive = 0;
    COLORREF m_clrDockCaptionActiveLight = 0;
    COLORREF m_clrDockCaptionActiveBorder = 0;
    COLORREF m_clrMenuBkgnd = 0;
    CBrush m_brMenuBkgnd;
    CBrush m_brFrameBkgnd;
    COLORREF m_clrMenuBarGradientDark = 0;
    COLORREF m_clrMenuBarGradientLight = 0;
    COLORREF m_clrTabGradientDark = 0;
    COLORREF m_clrTabGradientLight = 0;
    COLORREF m_clrEditBorder = 0;
    COLORREF m_clrEditBorderDisabled = 0;
    COLORREF m_clrEditBkgnd = 0;
    COLORREF m_clrEditBkgndDisabled = 0;
    CBrush m_brEditBkgndDisabled;
    CBrush m_brWhite;
    COLORREF m_clrMiniFrameCaption = 0;
    COLORREF m_clrMiniFrameCaptionLight = 0;
    // Also the mark that the look's own colours are in force: empty outside
    // normal colour mode, and drawing then falls back to the 2008 look.
    CBrush m_brDialogBkgnd;
    CBrush m_brGridSelected;
    COLORREF m_clrGridSelectedText = 0;
    CBrush m_brGridSelectedInactive;
    COLORREF m_clrGridSelectedInactiveText = 0;
    CBrush m_brAutoHideButton;
    COLORREF m_clrMenuBkgndCopy = 0;

    // Colours the earlier looks of this line keep under these names.
    COLORREF m_clrSeparatorDark = 0;
    CPen m_penSeparatorDark;
    COLORREF m_clrToolbarSeparator = 0;
    COLORREF m_clrMenuRarelyUsed = 0;
    CBrush m_brGripperBkgnd;
    CBrush m_brTabBkgndActive;
    CBrush m_brMenuSide;
    COLORREF m_clrCaptionBarGradientDark = 0, m_clrCaptionBarGradientLight = 0;
    COLORREF m_clrSelectedBkgnd = 0, m_clrSelectedText = 0;
    COLORREF m_clrSelectedInactiveBkgnd = 0, m_clrSelectedInactiveText = 0;
    COLORREF m_clrGridAccent = 0;
    COLORREF m_clrRibbonAccent = COLORREF(-1);

    // The light close-button glyph variant and its colour.
    static constexpr int kLightGlyphVariant = 3;
    static constexpr COLORREF kLightGlyphColor = RGB(206, 212, 221);

private:
    void UpdateHighlightColors();
    void UpdateBarGradientColors();
    void UpdateOwnColors();
    void UpdateSelectionColors();
    bool HasGridSelectionBrushes() const;
    COLORREF FillGridButtonFace(CDC* dc, CRect& rect, BOOL pressed, BOOL hot);
    bool HasOwnColors() const { return m_brDialogBkgnd.GetSafeHandle() != nullptr; }
};
