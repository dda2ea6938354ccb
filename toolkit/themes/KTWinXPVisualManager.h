// The native-theme look: bars, buttons, menus and controls painted with the
// desktop's visual styles; wherever a style class is missing it paints as
// the flat look it derives from (the base look for bar borders, check boxes
// and radio buttons).
#pragma once

#include "toolkit/themes/KTVisualManagerXP.h"


class CKTWinXPVisualManager : public CKTVisualManagerXP {
    DECLARE_DYNCREATE(CKTWinXPVisualManager)

public:
    explicit CKTWinXPVisualManager(BOOL secondary = FALSE);
    ~CKTWinXPVisualManager() override;

    static BOOL m_bThemedTabs;         // 3-D tab windows drawn with the tab style
    static BOOL m_bThemedDialogPages;  // pages and message boxes on the window brush

    // ---- colours ----
    BOOL IsWindowsThemeLook() override;
    BOOL UsesSystemTheme() override;
    BOOL DrawDropArrowButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted) override;
    BOOL DrawColorButtonBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted, BOOL pressed) override;
    // Always the theme manager's rebar fill, whatever the rebar's plain-background option.
    BOOL FillThemedRebarBackground(CDC* dc, CWnd* bar, CRect rect) override;
    // Reads the bar and button colours from the styles into the global data
    // and re-creates every brush and pen made from them.
    void UpdateColors() override;
    virtual void FillWithMenuSysBrush(CDC* dc, CRect rect);

    // The base look's 3-D bar border, not the flat one.
    void DrawBarBorder(CDC* dc, CWnd* bar, CRect& rect) override;

    // ---- bars, captions and mini frames ----
    // Status bars in the status style, popup menus in the menu colour with the
    // style's gutter, other bars continuing the frame's rebar.
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override;
    void DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar) override;
    // Popup menus: the menu style's separator across the menu, 6 pixels high at the middle.
    void DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal) override;
    COLORREF FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect) override;
    void DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL active, BOOL disabled,
                           int glyph) override;
    void DrawCaptionButtonFace(CDC* dc, const CKTLookCaptionButtonState& button, int glyph, BOOL active,
                               BOOL disabled, CPoint point) override;
    CSize GetCaptionButtonExtraSize() override;
    CSize GetButtonExtraSize() override;
    int GetDockingCaptionExtraHeight() override;
    COLORREF FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active, BOOL holdsToolBar) override;
    void DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize, int previewKind) override;
    void DrawMiniFrameCaptionBorder(CDC* dc, CWnd* miniFrame, CRect rect) override;
    void DrawCaptionBarBorder(CDC* dc, CWnd* bar, CRect rect, COLORREF color, BOOL flat) override;
    COLORREF GetCaptionBarTextColor(BOOL messageBar) override;

    // ---- status bar and common controls ----
    void DrawStatusBarSizeBox(CDC* dc, CWnd* bar, CRect rect) override;
    void DrawStatusBarProgress(CDC* dc, CWnd* bar, CRect rect, int total, int current, COLORREF color,
                               COLORREF endColor, COLORREF textColor, BOOL showText) override;
    void DrawProgressBarBackground(CDC* dc, CWnd* progress, CRect bar, CRect filled) override;
    void DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted) override;
    // Edits in the edit style's border part by their scroll bars; other
    // controls framed in the combo box's border colour. The caller's clip comes back.
    void DrawControlBorder(CDC* dc, CRect rect, CWnd* window, BOOL onGlass) override;
    COLORREF DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled, BOOL focused,
                             BOOL selected) override;
    COLORREF DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL selected, BOOL focused) override;
    // While the combo box style is open, a combo's edit part is drawn as the style's field.
    BOOL IsThemedComboBoxEdit(CWnd* combo) override;
    void DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text) override;
    BOOL IsButtonFocusDrawn() override;
    HRGN GetThemedButtonRegion(CDC* dc, CRect rect, CWnd* button) override;
    void DrawMenuButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void DrawMenuButtonFrame(CDC* dc, CWnd* button, CRect rect) override;

    // ---- toolbar buttons and menus ----
    void FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void DrawButtonBorder(CDC* dc, CRect rect, int state, BOOL outlookButton = FALSE) override;
    void DrawMenuButtonSplitLine(CDC* dc, CKTMenuButtonLookQueries* button, CRect strip, int state,
                                 BOOL vertical) override;
    COLORREF GetToolbarButtonTextColor(const CKTLookButtonState& button, int state) override;
    // The hot item of a popup menu (nothing drawn without a DC); answers its text colour, 0 without a style.
    virtual COLORREF DrawMenuHotItem(CDC* dc, CRect rect, BOOL disabled);
    void FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled = FALSE) override;
    COLORREF GetMenuItemTextColor(BOOL disabled) override;
    void DrawMenuResizeBar(CDC* dc, CRect rect, int flags) override;
    void DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect) override;
    // Rarely used items: the column darkened to 94 % under the styles.
    void FillMenuImageColumn(CDC* dc, CRect& rect) override;
    COLORREF FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected) override;
    using CKTVisualManagerXP::DrawMenuSystemButton;
    void DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style, BOOL hot) override;
    COLORREF GetMenuBackgroundColor() override;
    BOOL IsMenuImageMarginShown() override;
    BOOL IsMenuShadowInside() override;
    BOOL IsMenuJoinedToButton() override;

    // ---- controls ----
    // The style's check box and radio button, else the base look's (not the flat look's).
    void DrawCheckBox(CDC* dc, CRect rect, int state, BOOL focused, BOOL highlighted, BOOL enabled) override;
    void DrawRadioButton(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed, BOOL enabled) override;
    void DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button) override;
    void DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;
    void DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window) override;
    void DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style) override;
    BOOL IsComboBoxThemed() override;
    BOOL DrawNativeComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot) override;
    BOOL DrawNativeComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;

    // ---- tabs (the tab style only with m_bThemedTabs on plain 3-D tab windows) ----
    BOOL IsTabThemeDrawing() override;
    // Themed tabs draw the tab under the mouse in the style's hot state.
    BOOL IsTabHotTrackingWanted() override;
    // Bottom tabs are the style's top tabs turned over.
    void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs) override;
    void FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect) override;
    using CKTVisualManagerXP::FillTabButton;
    // The buttons continue the tab strip's background.
    void FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted) override;
    void DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd* tabs = nullptr) override;
    void DrawTabOwnCloseButton(CDC* dc, CRect rect, CWnd* tabs, BOOL highlighted, BOOL pressed, BOOL disabled) override;
    BOOL DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs) override;
    void GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text, COLORREF& highlight,
                      COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush, CBrush*& darkShadowBrush) override;
    void DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed, BOOL separator) override;

    // ---- task panes, Outlook bar and headers ----
    void FillWithWindowBrush(CDC* dc, CRect rect) override;
    void DrawTasksPaneSeparator(CDC* dc, CRect rect, BOOL special) override;
    // Captions in the explorer bar's group heads (flat with a line after the
    // text from Windows 8 on); a caption without text draws nothing.
    void DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                            BOOL collapsible) override;
    // Here the flags are the group's special kind and its having no caption:
    // only a captionless group before Windows 8 gets the style's frame.
    void DrawTasksPaneGroupFrame(CDC* dc, CRect rect, BOOL special, BOOL noCaption) override;
    void DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                           BOOL selected = FALSE) override;
    void DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot) override;
    COLORREF FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed) override;
    void DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed) override;
    COLORREF FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text) override;
    COLORREF DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed, BOOL darkCaption) override;
    BOOL IsOutlookCaptionBordered() override;
    BOOL IsOutlookPaneTriStateOn(CWnd* pane) override;
    void DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL hot, BOOL buttonColors) override;
    // A narrow rectangle is widened by three quarters of its height on each side.
    void DrawHeaderSortArrow(CWnd* header, CDC* dc, CRect rect, BOOL descending) override;

    // ---- grid ----
    // Grids in the bar colours continue the frame's rebar behind them; the caller's clip comes back.
    void FillGridBackground(CDC* dc, CWnd* grid, CRect rect) override;
    void FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect) override;
    void FillGridColumnHeader(CDC* dc, CWnd* grid, CRect rect) override;
    BOOL DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL selected) override;
    BOOL DrawGridColumnHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    BOOL DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void DrawGridSelectAllMarkForward(CWnd* grid, CDC* dc, CRect rect, BOOL pressed = FALSE) override;
    void DrawGridItemFocus(CWnd* grid, CDC* dc, CRect rect, BOOL focused, BOOL selected = FALSE) override;
    COLORREF FillGridSelection(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL disabledItem) override;
    COLORREF GetGridItemBorderColor(CWnd* grid, BOOL ownColors) override;
    COLORREF GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors) override;
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr) override;
    void FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect) override;
    void FillGridCellAccent(CDC* dc, CRect rect, COLORREF color) override;
    BOOL IsGridSortArrowFilled() override;

    // ---- popups, dialogs, colour records and small controls ----
    // The popup's caption close button, under the window style.
    BOOL IsPopupWindowButtonThemed(CWnd* button) override;
    // A popup without a caption gets the window style's caption behind its link.
    COLORREF DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup) override;
    // Buttons on a notification popup's body show the popup's own background behind them.
    void DrawPopupWindowButtonBackground(CDC* dc, CRect rect, CWnd* popup, CWnd* button, BOOL pushed,
                                         BOOL highlighted) override;
    // Caption buttons' glyphs take the bar text colour under the button style.
    COLORREF GetPopupWindowCaptionTextColor(CWnd* popup, BOOL forButton) override;
    // The caption close button as the window style's close button, other
    // buttons as push buttons over the popup's background.
    void DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd* button, BOOL pushed, BOOL highlighted,
                                     BOOL focused) override;
    CBrush& GetDialogBackgroundBrush(CWnd* dialog) override;
    HBRUSH GetDialogControlColors(CWnd* dialog, COLORREF& text) override;
    BOOL IsDialogPageThemed(CWnd* page) override;
    void GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors) override;
    void GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled, COLORREF& frame,
                               COLORREF& fill) override;
    BOOL IsRibbonMinimizeButtonThemed() override;
    // A collapsed panel's button in list mode as the style's push button.
    void DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button) override;
    // The button fill, then a line at its left edge at rest or a frame when active.
    void DrawRibbonPaletteIcon(CDC* dc, CKTRibbonPaletteIcon* icon) override;
    void DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                               BOOL vertical) override;
    void DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* window) override;
    BOOL DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyphColor) override;
    void DrawCalculatorButton(CDC* dc, CRect rect, void* button, int state, int kind) override;
    void DrawExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color) override;
    // The themed button face, open or closed alike.
    void DrawPropertyListExpandBox(CDC* dc, CWnd* list, CRect rect, BOOL state = FALSE) override;
    // The tiles in the combo box's and toolbar's themed colours.
    void GetTilesColors(CKTTilesColors& colors) override;
    BOOL DrawSmartDockingMarker(CDC* dc, CRect& rect, const CKTLookMarkerState& marker) override;
    BOOL DrawSmartDockingMarkerBorder(CDC* dc, CRect rect, const CKTLookMarkerState& marker) override;
    // The light box's close button: red when hot from Windows 10 on, the style's close part before.
    void DrawLightBoxFrame(CDC* dc, CWnd* lightBox, CRect rect, BOOL hot, BOOL pressed) override;

    BOOL m_bXPStyleMenus = FALSE;
    COLORREF m_clrExplorerGroupFill = COLORREF(-1);
    COLORREF m_clrExplorerGroupText = COLORREF(-1);

protected:
    // draw(class, part, state, rect) on the handle of a set; FALSE when it did not draw.
    BOOL DrawThemed(HTHEME theme, CDC* dc, int part, int state, const CRect& rect);
    // A colour of a style class; the preset stays when the query fails.
    COLORREF ThemeColor(HTHEME theme, int part, int state, int property, COLORREF preset = 0);
    // The handle set of the window being painted (or of the window given).
    CKTWinThemes* Themes(CWnd* window = nullptr);

private:
    void ReadBarColors();
    void DrawFlatTasksPaneGroup(CDC* dc, CKTTasksPaneGroup& group, BOOL highlighted, BOOL collapsible);
    void DrawStyledTasksPaneGroup(CDC* dc, CKTTasksPaneGroup& group, BOOL highlighted, BOOL selected,
                                  BOOL collapsible);
    // The tab style for a tab window of the style number (tabs on top: their strip), else null.
    HTHEME ThemedTabsFor(CWnd* tabs, bool plainOnly);
};
