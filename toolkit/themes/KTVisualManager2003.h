// The gradient look: the flat look's geometry with bars, buttons, captions
// and task panes painted in two-colour gradients that follow the desktop's
// colour scheme (blue, olive green, silver) or, without one, the system
// colours. Derived looks inherit every operation it adds.
#pragma once

#include "toolkit/themes/KTVisualManagerXP.h"

class CKTVisualManager2003 : public CKTVisualManagerXP {
    DECLARE_DYNCREATE(CKTVisualManager2003)

public:
    explicit CKTVisualManager2003(BOOL secondary = FALSE);
    ~CKTVisualManager2003() override;

    // Process-wide options, all on at start.
    static BOOL m_bAlwaysQueryColorScheme;  // off: only with a themed main window
    static BOOL m_bUseSchemeColors;         // off: a standard scheme counts as another theme
    static BOOL m_bThemedStatusBar;

    // ---- colour model ----
    void UpdateColors() override;
    BOOL IsDefaultColorScheme() override;
    COLORREF GetDisabledImageTintColor() override;
    COLORREF GetMenuBaseColor() override;
    // Highlight, pressed and checked brushes become gradients.
    void FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button) override;

    // ---- bars, toolbars and menus ----
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override;
    // Rows of 2 x 2 dots, each on a light dot one pixel down and right.
    void DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar) override;
    void DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal) override;
    COLORREF FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect) override;
    void FillMenuImageColumn(CDC* dc, CRect& rect) override;
    // The flat look's frame; popups of a customise button and torn-off popups
    // stay closed toward their button.
    void DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect) override;
    void FillFramedToolbarFace(CDC* dc, void* unused, CRect rect) override;
    void GetSmartDockingCentralGroupColors(COLORREF& face, COLORREF& shadow) override;
    void DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button) override;
    void DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;
    void DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot) override;
    COLORREF FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected) override;
    void DrawCalculatorButton(CDC* dc, CRect rect, void* button, int state, int kind) override;
    BOOL FillCalculatorDisplay(CDC* dc, CRect rect) override;
    BOOL IsToolbarRounded(CWnd* bar) override;

    // ---- tabs and ribbon pieces ----
    // Slanted tabs in the tab's colour or the toolbar gradient; other styles as the flat look.
    void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs) override;
    void FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect) override;
    void FillTabInterior(CDC* dc, CRect rect, CBrush* brush, int tab, BOOL active, CWnd* tabs) override;
    using CKTVisualManagerXP::FillTabButton;
    // The rect is in the tab window's client coordinates; buttons at rest continue the strip.
    void FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted) override;
    // Hot or pressed: a frame in the highlight border colour; the rect is kept.
    void DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd* tabs = nullptr) override;
    void GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text, COLORREF& highlight,
                      COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush, CBrush*& darkShadowBrush) override;
    BOOL DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs) override;
    COLORREF GetTabCtrlBackColor(CWnd* tabs) override;
    COLORREF DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL active) override;
    COLORREF FillRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect rect) override;
    COLORREF DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption) override;
    void GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled, COLORREF& frame,
                               COLORREF& fill) override;
    void DrawRibbonSeparator(CDC* dc, CKTBaseRibbonElement* separator, CRect rect) override;
    // A rounded frame in the toolbar's dark gradient colour around a group
    // whose items are drawn as group items; the quick access toolbar has none.
    COLORREF DrawRibbonButtonsGroup(CDC* dc, CKTRibbonButtonsGroup* group, CRect rect) override;
    // The style's progress bar, as the native look draws it.
    void DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                               BOOL vertical) override;
    // The base look's item borders, not the flat look's.
    COLORREF GetGridItemBorderColor(CWnd* grid, BOOL ownColors) override;
    COLORREF GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors) override;
    COLORREF DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane) override;
    COLORREF GetRibbonMDITabBackColor(CKTRibbonCaptionMDITabsButton* tab) override;
    COLORREF GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab) override;

    // ---- status bar, progress, docking markers, tooltips and small buttons ----
    // No border around bars outside the basic colour modes.
    void DrawBarBorder(CDC* dc, CWnd* bar, CRect& rect) override;
    void DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style) override;
    void DrawStatusBarProgress(CDC* dc, CWnd* bar, CRect rect, int total, int current, COLORREF color,
                               COLORREF endColor, COLORREF textColor, BOOL showText) override;
    void DrawStatusBarSizeBox(CDC* dc, CWnd* bar, CRect rect) override;
    void DrawProgressBarBackground(CDC* dc, CWnd* progress, CRect bar, CRect filled) override;
    BOOL DrawNativeComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot) override;
    BOOL DrawNativeComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;
    void DrawCaptionBarBorder(CDC* dc, CWnd* bar, CRect rect, COLORREF color, BOOL flat) override;
    BOOL DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyphColor) override;
    // Hot (or pressed) markers in the highlight; pressed ones in the checked highlight.
    BOOL DrawSmartDockingMarker(CDC* dc, CRect& rect, const CKTLookMarkerState& marker) override;
    BOOL DrawSmartDockingMarkerBorder(CDC* dc, CRect rect, const CKTLookMarkerState& marker) override;
    COLORREF GetSmartDockingHighlightColor() override;
    COLORREF GetButtonTextColor(CWnd* window, BOOL hot) override;
    BOOL GetTooltipParams(CKTToolTipParams& params, UINT type) override;
    int GetShowAllButtonHeight(int imageHeight) override;
    // The chevron on a light disc.
    void DrawShowAllButton(CDC* dc, CRect rect) override;
    // The toolbar's customise button: a gradient whose inner end is cut
    // slanted, with the customise arrow at the far end and the more-buttons
    // mark at the near end (state 0 normal, 1 checked or pressed, 2 hot).
    // The caller's clip is kept and given back.
    virtual void DrawCustomizeButton(CDC* dc, CRect rect, BOOL horizontal, int state, BOOL customize, BOOL hidden);
    // The active pane's button in the highlight gradient, others in the dock area's.
    void FillAutoHideButton(CDC* dc, CRect rect, CWnd* button) override;
    // A customise button the bar paints in its non-client area reaches the window's edge.
    void FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    using CKTVisualManagerXP::DrawButtonBorder;
    void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;

    // ---- task panes, Outlook bar, popup windows, grid and planner ----
    BOOL IsWindowsThemeLook() override;
    COLORREF GetToolbarSliderColor(BOOL pressed) override;
    COLORREF FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed) override;
    // On a dark caption a button at rest takes the bar's light colour.
    COLORREF DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed, BOOL darkCaption) override;
    void DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed) override;
    // The gradient and a row of at most ten embossed dots.
    void FillOutlookPageButton(CDC* dc, CRect rect) override;
    COLORREF FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text) override;
    BOOL IsTabHighlightOnStyleChange() override;
    // The slanted tab under the mouse takes the highlight accent.
    BOOL IsSlantedTabHotTracked() override;
    BOOL IsTabBorderDrawn(CWnd* tabs) override;
    // The style's header item; a flat header (or none) in the toolbar face or the highlight.
    void DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL hot, BOOL buttonColors) override;
    void DrawHeaderSortArrow(CWnd* header, CDC* dc, CRect rect, BOOL descending) override;
    void FillWithWindowBrush(CDC* dc, CRect rect) override;
    void DrawTasksPaneSeparator(CDC* dc, CRect rect, BOOL special) override;
    // Captions in gradients: the toolbar's for tool boxes, the pane's with a rounded corner else.
    void DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                            BOOL collapsible) override;
    // A separator task in the separator pen; other tasks as the flat look.
    void DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                           BOOL selected = FALSE) override;
    void DrawTasksPaneGroupFrame(CDC* dc, CRect rect, BOOL expanded, BOOL closedTop) override;
    void DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot) override;
    void DrawExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color) override;
    COLORREF FillGridSelection(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL disabledItem) override;
    void GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors) override;
    // In true colour: alternate rows in two shades of the base colour, the selection in the highlight.
    void GetGridAlternateColors(CWnd* grid, CKTGridColorSet& colors, COLORREF color) override;
    // The tiles in the bar's greys, focus in the highlight border, hot tiles in the highlight gradient.
    void GetTilesColors(CKTTilesColors& colors) override;
    // A property list's own gradient expand box in true colour.
    void DrawPropertyListExpandBox(CDC* dc, CWnd* list, CRect rect, BOOL state = FALSE) override;
    // The link area grown over the beak: the toolbar gradient without a caption, the Outlook
    // gradient and a row of gripper dots under a movable one, else the dock area's light colour.
    COLORREF DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup) override;
    void DrawCheckBox(CDC* dc, CRect rect, int state, BOOL focused, BOOL highlighted, BOOL enabled) override;
    void DrawRadioButton(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed, BOOL enabled) override;
    void GetControlBorderColors(CWnd* window, COLORREF& outerTopLeft, COLORREF& outerBottomRight,
                                COLORREF& inner) override;
    void FillPopupWindow(CDC* dc, CWnd* popup, CRect rect) override;
    void DrawPopupWindowBorder(CDC* dc, CWnd* popup, CRect rect) override;
    COLORREF GetPopupWindowBorderColor(CWnd* popup) override;
    void DrawPopupWindowCaption(CDC* dc, CRect& rect, int corner) override;
    COLORREF GetPopupWindowCaptionTextColor(CWnd* popup, BOOL forButton) override;
    void DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd* button, BOOL pushed, BOOL highlighted,
                                     BOOL focused) override;
    void DrawPopupWindowButtonBackground(CDC* dc, CRect rect, CWnd* popup, CWnd* button, BOOL pushed,
                                         BOOL highlighted) override;
    COLORREF DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot, BOOL noLine,
                                         BOOL horizontal) override;
    // A solid fill in the planner's colour (unchanged for working hours, mixed otherwise).
    void FillPlannerTimeBar(CWnd* view, CDC* dc, CRect rect, BOOL working, int plannerKind, COLORREF own) override;
    // The planner's colour darkened to 85 % for working rows, 95 % for the others.
    COLORREF GetPlannerWorkingColor(CWnd* planner, BOOL working, BOOL hourLine) override;
    void FillPlannerDayCaption(CDC* dc, CWnd* view, CRect rect, BOOL scheduleView) override;
    // An embossed box on a diagonal gradient; the box is made even in width and height.
    void DrawGridExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color) override;
    void FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect) override;
    BOOL DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL selected) override;
    BOOL DrawGridColumnHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    BOOL DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void DrawGridSelectAllTriangle(CDC* dc, CWnd* grid, CRect rect, BOOL pressed) override;
    void DrawGridSortArrow(CWnd* grid, CDC* dc, CRect rect, BOOL descending) override;
    void FillGridGroupRowBackground(CWnd* grid, CDC* dc, CRect rect) override;
    COLORREF GetGridHeaderColors(CWnd* grid) override;
    void DrawGridFilterBox(CWnd* grid, CDC* dc, CRect rect) override;
    CBrush& GetGridCaptionBrush(CWnd* grid) override;
    COLORREF GetGridSelectionColor(CWnd* grid) override;
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr) override;
    COLORREF GetGridGroupLineColor(CWnd* grid) override;
    void FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect) override;
    void FillGridCellAccent(CDC* dc, CRect rect, COLORREF color) override;
    int GetCustomizeButtonMargin(CWnd* window) override;
    BOOL IsButtonTextShadowed() override;

    // ---- operations this look adds ----
    virtual COLORREF GetSchemeBaseColor();
    virtual COLORREF GetHighlightAccentColor();
    // White gives the button face; otherwise darker by lightness (or by hue when fully saturated).
    virtual COLORREF GetDarkerColor(COLORREF color);
    // The planner's own colour; 0xFF000000 (default) gives the look's planner back colour.
    virtual COLORREF GetPlannerViewColor(COLORREF own);
    virtual COLORREF GetPlannerViewColorUnchanged(COLORREF own);
    virtual COLORREF GetPlannerViewColorMixed(COLORREF own);
    // Sets the global data's bar colours from the scheme (or the system) and
    // re-creates every brush and pen made from them.
    virtual void UpdateBarColors();

    // A system colour through the WINDOW theme (the system's own without one).
    COLORREF GetThemeSysColor(int index);

    int m_nWindowsColorScheme = -1;
    COLORREF m_clrDockAreaDark = 0, m_clrDockAreaLight = 0;
    COLORREF m_clrToolbarGradientDark = 0, m_clrToolbarGradientLight = 0;
    COLORREF m_clrDisabledImageTint = 0;
    COLORREF m_clrToolbarGradientVertLight = 0, m_clrToolbarGradientVertDark = 0;
    COLORREF m_clrCustomizeButtonDark = 0, m_clrCustomizeButtonLight = 0;
    COLORREF m_clrToolbarBottomLine = 0;
    CPen m_penToolbarBottomLine;
    COLORREF m_clrToolbarLightAlt = 0, m_clrToolbarDarkAlt = 0;
    COLORREF m_clrHighlightAccent = COLORREF(-1);
    COLORREF m_clrHighlightGradientDark = 0, m_clrHighlightGradientLight = 0;
    COLORREF m_clrHighlightDnGradientDark = 0, m_clrHighlightDnGradientLight = 0;
    COLORREF m_clrHighlightCheckedGradientDark = 0, m_clrHighlightCheckedGradientLight = 0;
    CPen m_penBarHilite;
    COLORREF m_clrGripper = 0;
    COLORREF m_clrOutlookGradientLight = 0, m_clrOutlookGradientDark = 0;
    CBrush m_brBarFace;
    CBrush m_brToolbarGradientLight;
    COLORREF m_clrTaskPaneGradientDark = 0, m_clrTaskPaneGradientLight = 0;
    COLORREF m_clrTaskPaneGroupCaptionDark = 0, m_clrTaskPaneGroupCaptionLight = 0;
    COLORREF m_clrTaskPaneGroupCaptionSpecDark = 0, m_clrTaskPaneGroupCaptionSpecLight = 0;
    COLORREF m_clrTaskPaneSeparatorDark = 0, m_clrTaskPaneSeparatorLight = 0;
    COLORREF m_clrTaskPaneSpecialArea = 0, m_clrTaskPaneSpecialAreaCopy = 0;
    COLORREF m_clrTaskPaneGroupBorder = 0;
    CPen m_penTaskPaneGroupBorder;
    // The group areas of a tasks pane, normal and special; -1 until a look
    // that gives them has set them.
    COLORREF m_clrTaskPaneGroupAreaLight = COLORREF(-1), m_clrTaskPaneGroupAreaDark = COLORREF(-1);
    COLORREF m_clrTaskPaneGroupAreaSpecialLight = COLORREF(-1), m_clrTaskPaneGroupAreaSpecialDark = COLORREF(-1);
    // The resting face and frame of pane caption buttons; -1: none.
    COLORREF m_clrCaptionButtonFace = COLORREF(-1), m_clrCaptionButtonFrame = COLORREF(-1);
    // The planners' work colour and its brush; -1 (no brush) until a look
    // that gives it has set it.
    COLORREF m_clrPlannerWork = COLORREF(-1);
    CBrush m_brPlannerWork;
    CPen m_penExpandBoxLight, m_penExpandBoxDark;
    COLORREF m_clrGridSelectAllMarkPressed = 0;
    COLORREF m_clrPlannerTodayFill = 0, m_clrPlannerTodayBorder = 0;
    CPen m_penPlannerTodayBorder;
    BOOL m_bStandardColorScheme = FALSE;
    BOOL m_bEmbossedGripper = TRUE;
    BOOL m_bTabGradient = TRUE;

protected:
    // A colour of a theme class; a failed query leaves the value as it was.
    void QueryThemeColor(HTHEME theme, int part, int state, int property, COLORREF& value);

private:
    int QueryColorScheme();
    void UpdateBasicColors();
    void UpdateGradientColors(COLORREF base);
    void UpdateSchemeColors(COLORREF base, COLORREF& separator, COLORREF& plannerBorder);
    void UpdatePlainColors(COLORREF& separator, COLORREF& plannerBorder);
    void UpdateTaskPaneColors();
    COLORREF GetButtonSysColor(int index);
    void DrawSlantedTab(CDC* dc, CRect rect, int tab, BOOL active, CWnd* tabs);
    void FillSlantedTab(CDC* dc, const CRect& rect, COLORREF fill, BOOL onTop);
    // A docked toolbar painting its non-client area: the dock bar shows in its
    // top corners, a shadow line runs along its far edge.
    void PaintEmbeddedToolbar(CDC* dc, CWnd* bar, const CRect& area, COLORREF start, COLORREF finish,
                              BOOL vertical);
    // The toolbar's customise button when the toolbar paints its non-client area.
    void DrawNonClientCustomizeButton(CDC* dc, CWnd* bar);
    // A status bar (a themed one, or the ribbon's) filled with the open STATUS
    // class; FALSE for other bars and without the class.
    BOOL FillStatusBarBackground(CDC* dc, CWnd* bar, const CRect& client);
    // A caption bar's gradient by its message-bar mode and own colour.
    void FillCaptionBarBackground(CDC* dc, CWnd* bar, const CRect& client);
    void PaintGradient(CDC* dc, const CRect& rect, COLORREF start, COLORREF finish, BOOL vertical, int startBand = 0);
    void FillToolBoxCaption(CDC* dc, CRect fill, BOOL selectedWithFocus);
    void FillTasksPaneCaption(CDC* dc, const CRect& caption, BOOL special);
    // The accent of a standard scheme, the flat look's highlight without one.
    COLORREF AccentOrHighlight() const;
    void DrawSortGlyph(CDC* dc, const CRect& rect, BOOL ascending);
};
