// The flat look: light toolbar faces, near-white popup menus with an image
// column, and hot, pressed and checked items painted as a light tint of the
// highlight colour inside a one-pixel frame of it. The native-theme and the
// gradient looks derive from it; every fill with one of its own brushes goes
// through FillWithBrushColor so that a derived look can replace all of them.
#pragma once

#include "platform/afxgdi/GdiObject.h"

#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"

class CKTRibbonEdit;

class CKTVisualManagerXP : public CKTVisualManager {
    DECLARE_DYNCREATE(CKTVisualManagerXP)

public:
    // secondary as for the base look; a primary look refreshes the system colours.
    explicit CKTVisualManagerXP(BOOL secondary = FALSE);
    ~CKTVisualManagerXP() override;

    // ---- palette ----
    void UpdateColors() override;

    // ---- operations this look adds ----
    virtual void FillFramedToolbarFace(CDC* dc, void* unused, CRect rect);
    // The caption glyph at the point, in a variant chosen by the state.
    virtual void DrawCaptionButtonFace(CDC* dc, const CKTLookCaptionButtonState& button, int glyph, BOOL active,
                                       BOOL disabled, CPoint point);
    virtual void FillSpinButton(CDC* dc, CWnd* spin, CRect rect, BOOL disabled);
    virtual COLORREF GetSplitLineColor(CWnd* button, int state, CRect rect);
    virtual void DrawThemedControlFrame(CDC* dc, CWnd* window, CRect rect, int state);
    virtual void CreateGripperBrushes();
    // Grows a button's rect toward its open popup: direction 1 below, 2 above,
    // 3 right, 4 left; by 4, or by 1 when the popup is the narrower (lower).
    virtual void AdjustMenuButtonRectForPopup(const CKTLookButtonState& button, CRect& rect);
    virtual COLORREF GetMenuBaseColor();
    // On glass through the draw manager (opaque alpha); otherwise FillRect.
    virtual void FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button);

    // ---- answers ----
    COLORREF GetBarShadowColor() override;
    BOOL IsMenuImageMarginShown() override;
    // 3 pixels scaled for the DPI.
    int GetMenuImageMargin() override;
    COLORREF GetMenuBackgroundColor() override;
    COLORREF GetFadedImageBaseColor() override;
    COLORREF GetToolbarSliderColor(BOOL pressed) override;
    COLORREF GetTabFrameColor(CWnd* tabs) override;
    COLORREF GetItemBackgroundColor(void* item, BOOL selected) override;
    COLORREF GetItemTextColor(void* item, BOOL selected) override;
    COLORREF GetAutoHideButtonTextColor(CWnd* button) override;
    // The base record with the highlight tint as the selection (outside basic colours).
    void GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors) override;
    void GetSmartDockingCentralGroupColors(COLORREF& face, COLORREF& shadow) override;
    COLORREF GetPopupWindowBorderColor(CWnd* popup) override;
    CBrush& GetGridCaptionBrush(CWnd* grid) override;
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr) override;
    BOOL IsGridSortArrowFilled() override;
    HBRUSH GetDialogControlColors(CWnd* dialog, COLORREF& text) override;
    COLORREF GetRibbonEditBackColor(CWnd* window, BOOL focused, BOOL highlighted, BOOL disabled) override;
    BOOL IsButtonFocusDrawn() override;
    COLORREF GetTabCtrlBackColor(CWnd* tabs) override;
    int GetSeparatorWidth() override;
    // A rebar (or a bar in one) with the plain-background option in the bar face; otherwise themed.
    BOOL FillThemedRebarBackground(CDC* dc, CWnd* bar, CRect rect) override;
    BOOL IsMenuShadowInside() override;
    BOOL IsLook2000Allowed() override;
    // White on a dark highlight, black on a light one; grey text when disabled.
    COLORREF GetMenuItemTextColor(BOOL disabled) override;
    // Toolbar buttons lose their image background when checked, indeterminate, pressed or hot.
    BOOL IsButtonImageBackgroundDrawn(UINT style, int state) override;
    // The grid line colour: the bar or button face at 94 % (the shadow at low colour).
    COLORREF GetGridLineColor(BOOL barColors) override;

    // ---- bars, grippers, separators and popup menus ----
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override;
    // One-pixel strips of the bar face on the bar's border sides.
    void DrawBarBorder(CDC* dc, CWnd* bar, CRect& rect) override;
    void DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect) override;
    // Opens the popup menu's frame where its toolbar button touches it (the
    // button in the menu's coordinates; the popup's drop direction 1-4).
    virtual void DrawMenuButtonJoint(CDC* dc, CRect menu, CRect button, int direction);
    void DrawPopupShadow(CDC* dc, CRect rect, int depth, int minBrightness, int maxBrightness, CBitmap* bottomCache,
                         CBitmap* sideCache, BOOL rightToLeft) override;
    // Popup shadow that leaves the excluded rect (the button it came from) as the screen shows it.
    virtual void DrawPopupShadowExcluding(CDC* dc, CRect rect, CRect excluded, int depth, int minBrightness,
                                          int maxBrightness, BOOL rightToLeft);
    void DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar) override;
    void DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal) override;
    COLORREF DrawMenuGroupCaption(CDC* dc, CRect rect) override;
    void DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot) override;
    void DrawMenuResizeBar(CDC* dc, CRect rect, int flags) override;
    void DrawMenuScrollButton(CDC* dc, CRect rect, BOOL down, BOOL highlighted, BOOL pressed, BOOL disabled) override;
    // The image column beside a run of rarely used items of a personalised menu.
    void FillMenuImageColumn(CDC* dc, CRect& rect) override;
    void DrawCustomizeMenuArrow(CDC* dc, CRect rect, BOOL highlighted) override;
    void FillAppBarBorder(CDC* dc, CWnd* appBar, CRect rect, CRect borderWidths) override;
    void DrawMenuButtonFrame(CDC* dc, CWnd* button, CRect rect) override;

    // ---- tabs ----
    void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs) override;
    void FillTabInterior(CDC* dc, CRect rect, CBrush* brush, int tab, BOOL active, CWnd* tabs) override;
    void FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect) override;
    void DrawTabCloseButton(CDC* dc, CRect rect, CWnd* tabs, int glyph, BOOL hot, BOOL pressed) override;
    void FillTabButton(CDC* dc, CWnd* tabs, CRect rect) override;
    // A button of the tab area in its state.
    virtual void FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted);
    void FillTabsArea(CDC* dc, CWnd* tabs, CRect rect) override;
    // A pushed and hot button sunken, a hot or pushed one raised, in the dark shadow and gripper colours.
    void DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd* tabs = nullptr) override;
    void DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed, BOOL separator) override;
    // Hot inactive tabs in the highlight tint; other inactive tabs keep the strip.
    void FillTabCtrlBackground(CDC* dc, CWnd* tabCtrl, CRect rect, int tab, BOOL active, BOOL hot,
                               BOOL pressed) override;
    // Inactive tabs at rest get only a separator on their trailing side (none after the last).
    void DrawTabCtrlFrame(CDC* dc, CWnd* tabCtrl, CRect rect, int tab, BOOL active, BOOL hot, BOOL pressed,
                          BOOL multiRow) override;

    // ---- ribbon elements ----
    // Hot and checked buttons in the highlight; the unhighlighted part of a split button lightened.
    COLORREF FillRibbonButton(CDC* dc, CKTRibbonButton* button) override;
    // Hot, checked or focused buttons get a highlight frame; edits never do.
    void DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button) override;
    // A collapsed panel whose button has the focus shows the highlight with black or white text.
    COLORREF DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect) override;
    COLORREF DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane) override;
    // In high contrast a hot button's glyph takes the highlight text colour.
    void DrawRibbonMinimizeButton(CDC* dc, CKTRibbonMinimizeButton* button, BOOL minimized) override;
    void GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled, COLORREF& frame,
                               COLORREF& fill) override;
    void DrawRibbonSeparator(CDC* dc, CKTBaseRibbonElement* separator, CRect rect) override;
    // Filled in the highlight when hot; the arrows point away from the tabs' start.
    void DrawRibbonCategoryScroll(CDC* dc, CKTRibbonCategoryScroll* scroll) override;
    COLORREF DrawRibbonRecentFileButton(CDC* dc, CKTRecentFileButton* button, BOOL& light) override;
    void DrawRibbonRecentFileButtonBorder(CDC* dc, CKTRecentFileButton* button) override;
    void FillRibbonPaletteButton(CDC* dc, CKTRibbonPaletteButton* button, CRect rect) override;
    void FillRibbonMainPanelArea(CDC* dc, CKTRibbonMainPanel* panel, CRect rect) override;
    void FillRibbonMainPanelBackground(CDC* dc, CKTRibbonMainPanel* panel, CRect rect) override;
    void DrawRibbonColorBox(CDC* dc, CKTBaseRibbonElement* element, COLORREF color, CRect rect, BOOL topEdge,
                            BOOL bottomEdge, BOOL hot, BOOL pressed) override;
    void DrawRibbonColorBoxBorder(CDC* dc, CKTBaseRibbonElement* element, CRect rect, BOOL hot, BOOL pressed) override;
    COLORREF GetRibbonMDITabsLineColor(CKTRibbonCaptionMDITabsButton* tab) override;
    COLORREF GetRibbonMDITabBackColor(CKTRibbonCaptionMDITabsButton* tab) override;
    COLORREF GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab) override;

    // ---- captions, floating frames and popup windows ----
    COLORREF FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect) override;
    // Disabled buttons are never filled or framed.
    void DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL active, BOOL disabled,
                                   int glyph) override;
    void DrawDockingBarScrollButton(CDC* dc, const CKTLookCaptionButtonState& button) override;
    COLORREF FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active, BOOL holdsToolBar) override;
    void DrawMiniFrameCaptionBorder(CDC* dc, CWnd* miniFrame, CRect rect) override;
    // Task pane mini frames: strips of the floating frame colour with a light inner ring; others as the base look.
    void DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize, int previewKind) override;
    // Caption bar buttons keep no 3-D frame.
    void DrawCaptionBarButtonBorder(CDC* dc, CRect rect, BOOL messageBar, BOOL pressed, BOOL hot,
                                    BOOL systemButton) override;
    COLORREF FillCaptionBarButton(CDC* dc, CRect rect, BOOL flatMode, BOOL disabled, BOOL pressed, BOOL highlighted,
                                  BOOL messageBar, BOOL messageButton) override;
    void FillPopupWindow(CDC* dc, CWnd* popup, CRect rect) override;
    void DrawPopupWindowBorder(CDC* dc, CWnd* popup, CRect rect) override;
    void DrawPopupWindowCaption(CDC* dc, CRect& rect, int corner) override;
    void DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd* button, BOOL pushed, BOOL highlighted,
                                     BOOL focused) override;
    void DrawPopupWindowButtonBackground(CDC* dc, CRect rect, CWnd* popup, CWnd* button, BOOL pushed,
                                         BOOL highlighted) override;
    // A caption bar (message bar) in its own colour, -1 for the tooltip background.
    void FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect) override;

    // ---- edit, combo, spin and other control parts ----
    void DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button) override;
    void DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;
    void DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL sunken) override;
    COLORREF DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL selected, BOOL focused) override;
    void DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window) override;
    void DrawCalculatorButton(CDC* dc, CRect rect, void* button, int state, int kind) override;
    BOOL FillCalculatorDisplay(CDC* dc, CRect rect) override;
    void DrawSplitterBorder(CDC* dc, CRect rect, int width) override;
    void DrawSplitterBox(CDC* dc, CRect rect) override;
    void DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style) override;
    // The chunk is the dark bar shadow unless the control has its own colour or the system's.
    void DrawProgressBarChunk(CDC* dc, CRect rect, COLORREF ownColor, BOOL toolkitColors, BOOL onGlass) override;
    void DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* window) override;
    COLORREF DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled, BOOL focused,
                             BOOL selected) override;
    // A push button: tinted when pushed, checked, hot or focused, framed in the highlight border.
    void DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text) override;
    COLORREF GetSliderTickColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled) override;
    BOOL DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyphColor) override;
    // The clear button control: its state from the window, active from CKTClearButtonLookQueries.
    void DrawClearButton(CDC* dc, CWnd* button, CRect rect) override;
    // Breadcrumb parts in the default colour get the themed control frame; their text and marks turn black on it.
    void FillBreadcrumbItem(CDC* dc, CRect rect, UINT state, COLORREF color) override;
    void FillBreadcrumbArrow(CDC* dc, CRect rect, UINT state, COLORREF color) override;
    void FillBreadcrumbHighlight(CDC* dc, CRect rect, UINT state, COLORREF color) override;
    void DrawBreadcrumbItemText(CDC* dc, CWnd* breadcrumb, const CString& text, CRect rect, UINT state,
                                COLORREF color) override;
    void DrawBreadcrumbArrow(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color) override;
    void DrawBreadcrumbOverflowMark(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color) override;

    // ---- task panes, grid, planner and light box ----
    void DrawTasksPaneSeparator(CDC* dc, CRect rect, BOOL special) override;
    // Tool-box captions are filled like buttons; plain captions are not filled.
    void DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                            BOOL collapsible) override;
    void DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                           BOOL selected = FALSE) override;
    // Groups have no frame in this look.
    void DrawTasksPaneGroupFrame(CDC* dc, CRect rect, BOOL expanded, BOOL closedTop) override;
    void DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot) override;
    COLORREF DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot, BOOL noLine,
                                         BOOL horizontal) override;
    // A highlighted item in the highlight tint; -1 (the list's own colour) otherwise.
    COLORREF DrawGridColumnChooserItem(CWnd* list, CDC* dc, CRect rect, BOOL selected) override;
    void DrawLightBoxFrame(CDC* dc, CWnd* lightBox, CRect rect, BOOL hot, BOOL pressed) override;
    // The grid's select-all corner: a triangle toward the bottom right; the
    // caller's clip region is kept and given back.
    virtual void DrawGridSelectAllTriangle(CDC* dc, CWnd* grid, CRect rect, BOOL pressed);
    void DrawGridSelectAllMarkForward(CWnd* grid, CDC* dc, CRect rect, BOOL pressed = FALSE) override;
    // Item borders in the grid's face colour at 94 %; the left border in its shadow.
    COLORREF GetGridItemBorderColor(CWnd* grid, BOOL ownColors) override;
    COLORREF GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors) override;
    void DrawGridItemFocus(CWnd* grid, CDC* dc, CRect rect, BOOL focused, BOOL selected = FALSE) override;
    // The caption of a planner day, with a line along its right edge in a schedule view, else its bottom.
    void FillPlannerDayCaption(CDC* dc, CWnd* view, CRect rect, BOOL scheduleView) override;

    // ---- toolbar and menu buttons ----
    void DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style) override;
    // The minimise, restore and close buttons of a menu bar; a hot one is tinted.
    virtual void DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style, BOOL hot);
    void DrawButtonBorder(CDC* dc, CRect rect, int state, BOOL outlookButton = FALSE) override;
    // The tinted fill of a button in state 1 (pressed or checked) or 2 (hot).
    void FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    // A hot menu item: this look's menu highlight, and text that reads on it.
    void FillHighlightedMenuItem(CDC* dc, CKTToolbarMenuButton* button, CRect rect, COLORREF& textColor) override;
    // The one-pixel frame of a button in state 1 or 2; a dropped menu button
    // merges with its popup and casts the menu's shadow.
    void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    // The frame colour of a checked menu item's check mark (flag 0: asked
    // for the item's own frame): the highlight border.
    virtual COLORREF GetMenuCheckFrameColor(const CKTLookButtonState& button, int flag);
    void DrawMenuButtonSplitLine(CDC* dc, CKTMenuButtonLookQueries* button, CRect strip, int state,
                                 BOOL vertical) override;
    COLORREF GetToolbarButtonTextColor(const CKTLookButtonState& button, int state) override;
    COLORREF FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected) override;
    void FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled = FALSE) override;
    COLORREF DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed, BOOL darkCaption) override;

    BOOL m_bConnectMenuToButton = TRUE;
    BOOL m_bShadowDroppedButton = TRUE;
    BOOL m_bDrawLastTabLine = TRUE;

    CBrush m_brStripesHorz;
    CBrush m_brStripesVert;
    COLORREF m_clrToolbarFace = 0;
    CBrush m_brToolbarFace;
    COLORREF m_clrToolbarFaceDark = 0;
    CBrush m_brToolbarFaceDark;
    COLORREF m_clrMenuFace = 0;
    CBrush m_brMenuFace;
    CBrush m_brMenuConnector;
    COLORREF m_clrInactiveTabText = 0;
    COLORREF m_clrTabArea = 0;
    CBrush m_brTabArea;
    COLORREF m_clrHighlight = 0;
    CBrush m_brHighlight;
    COLORREF m_clrHighlightPressed = 0;
    CBrush m_brHighlightPressed;
    COLORREF m_clrHighlightChecked = 0;
    CBrush m_brHighlightChecked;
    COLORREF m_clrPressedBorder = COLORREF(-1);
    COLORREF m_clrBarGripper = 0;
    COLORREF m_clrSeparator = 0;
    CPen m_penSeparator;
    COLORREF m_clrPaneBorder = 0;
    COLORREF m_clrMenuBorder = 0;
    COLORREF m_clrHighlightBorder = 0;
    CPen m_penHighlightBorder;
    COLORREF m_clrFloatingFrame = 0;
    CBrush m_brFloatingFrame;
    COLORREF m_clrTaskText = 0;
    COLORREF m_clrSeparatorLight = COLORREF(-1);
    COLORREF m_clrDockScrollButtonFace = 0;
    COLORREF m_clrButtonFrame = 0;

protected:
    // 8 bits per pixel or less, or either high-contrast scheme.
    static bool IsBasicColorMode();
    // Clips the DC to the select-all triangle inside the caller's clip; RestoreDC(result) gives it back.
    static int ClipToSelectAllTriangle(CDC* dc, const CRect& rect);
    void FillWith(CDC* dc, const CRect& rect, CBrush& brush, void* button = nullptr);
    void FillRibbonEdit(CDC* dc, CKTRibbonEdit* edit, bool hot, bool disabled);
    void FillRibbonButtonParts(CDC* dc, CKTRibbonButton* button, bool hot, bool pressed, bool checked, bool menuMode);

private:
    void ComputeBasicPalette();
    void ComputeTrueColorPalette();
    void RecreateGdiObjects();
    void DrawGroupCollapseGlyph(CDC* dc, const CRect& caption, BOOL collapsed, BOOL highlighted);
};
