// The toolkit's tab control: the tab row of tabbed panes and of the MDI
// client's tab groups. On the tab model of CKTBaseTabWnd it adds eleven
// visual styles, the geometry of the tab row and of the windows area,
// navigation buttons and horizontal scrolling, close buttons on the tabs,
// activation with its notifications, Ctrl+Page Up/Down, and painting
// through the look (the windows area is never painted here).
// Thread contract: user-interface thread only.
#pragma once

#include <map>

#include <afx.h>

#include <vector>

#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/graphics/KTAnimationManager.h"

class CEdit;
class CScrollBar;
class CKTScrollBar;

class CKTTabButton;

class CKTTabWnd : public CKTBaseTabWnd, public CKTAnimationManager {
    // The drag image of MDI tab groups draws the dragged tabs as this window
    // does, shifting their stored rectangles and group look while it draws.
    friend class CKTMDIChildDragWnd;

    DECLARE_DYNCREATE(CKTTabWnd)
public:
    // A toolbar button dragged over a tabbed toolbar's tabs activates the
    // tab under the point (copy with Ctrl, else move).
    DWORD OnTabDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override;
    DWORD OnTabDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    enum Style {
        TabStyle3D = 0,
        TabStyleFlat = 1,
        TabStyleFlatSharedScroll = 2,
        TabStyle3DScroll = 3,
        TabStyleSlanted = 4,
        TabStyleSlantedCompact = 5,
        TabStyleOverlapped = 6,
        TabStyleOverlappedScroll = 7,
        TabStyleStrip = 8,
        TabStyleButtons = 9,
        TabStyleDivider = 10,
    };
    static constexpr int kStyleCount = 11;

    // Program-wide margins (96-DPI pixels, scaled where used).
    static int TabTextMargin;
    static int TabImageMargin;
    static BOOL FocusOnActivate;

    CKTTabWnd();
    ~CKTTabWnd() override;

    BOOL CreateTabs(int style, const RECT& rect, CWnd* parent, UINT id, int location = LOCATION_BOTTOM,
                    BOOL closeButton = FALSE);
    BOOL SetTabStyle(int style, BOOL recreate = TRUE);
    // The navigation buttons' glyphs, colour variants and auto-repeat for the
    // style; the arrows swap in a right-to-left layout.
    void UpdateButtonGlyphs();
    int GetStyle() const { return m_style; }

    // ---- style queries ----
    BOOL IsFlatTab() const { return m_style == TabStyleFlat || m_style == TabStyleFlatSharedScroll; }
    BOOL IsSlantedStyle() const { return m_style == TabStyleSlanted; }
    BOOL IsSlantedCompactStyle() const { return m_style == TabStyleSlantedCompact; }
    BOOL IsOverlappedStyle() const { return m_style == TabStyleOverlapped || m_style == TabStyleOverlappedScroll; }
    BOOL IsStripStyle() const override { return m_style == TabStyleStrip; }
    BOOL IsButtonsStyle() const { return m_style == TabStyleButtons; }
    BOOL IsDividerStyle() const { return m_style == TabStyleDivider; }
    BOOL IsClassicStyle() const;
    BOOL IsActiveTabCloseButton() const { return m_closeMode == 1 && !IsButtonsStyle(); }
    BOOL HasTabCloseButtons() const override { return m_closeMode != 0 && !IsButtonsStyle(); }
    BOOL IsTabAreaFramed() const { return m_drawFrame; }
    BOOL HasNavigationButtons() const { return m_navigationButtons; }

    // ---- options ----
    void SetTabCloseButtonMode(int mode);
    void EnableTabCloseButton(BOOL enable = TRUE) { SetTabCloseButtonMode(enable ? 1 : 0); }
    int GetTabCloseButtonMode() const { return m_closeMode; }
    void SetActiveTabBold(BOOL bold = TRUE);
    // Bold active tabs also in the MDI client area's tab groups.
    void SetTabGroupBoldActive(BOOL bold = TRUE);
    BOOL IsTabGroupBoldActive() const { return m_groupBold; }
    // Bold active tab asked for and allowed: no custom or large font; in MDI
    // tab groups only with the group option.
    BOOL IsActiveTabDrawnBold() const;
    void SetTabExtraMargin(int pixels);
    void ShowTabButtons(BOOL show = TRUE);
    void SetAutoHideScrollButtons(BOOL hide = TRUE);
    void SetHideWhenNoTabs(BOOL hide = TRUE);
    void SetTabMaxWidth(int width);
    void SetTabMinWidth(int width);
    void SetBorderBandFill(BOOL on) { m_bandFill = on; }
    BOOL IsBorderBandFill() const { return m_bandFill; }
    void SetDrawFrame(BOOL on) { m_drawFrame = on; }
    // On: WM_ERASEBKGND leaves the client as it is (the owner paints under it).
    void SetNoErase(BOOL on) { m_noErase = on; }
    BOOL IsNoErase() const { return m_noErase; }
    // Tabs that do not meet the rectangle are not drawn; empty: every tab.
    void SetTabsClipRect(const CRect& rect) { m_tabsClip = rect; }
    // On: the slanted and overlapped styles also draw a tab that starts left of the tab area.
    void SetDrawTabsLeftOfArea(BOOL on) { m_drawLeftOfArea = on; }
    // On: the hand cursor over the tabs.
    void SetHandCursorOverTabs(BOOL on) { m_handCursor = on; }
    BOOL IsHandCursorOverTabs() const { return m_handCursor; }
    // On: a line outlines a top tab row along the client's top and sides
    // (in the MDI client's tab groups only where the look wants it).
    void SetTabRowOutline(BOOL on) { m_tabRowOutline = on; }
    // Off: the layout leaves the tabs' windows where their owner put them
    // (a property sheet places its pages itself).
    void SetSizeTabWindows(BOOL size) { m_sizeWindows = size; }
    void SetSelectorMode(BOOL on) override
    {
        CKTBaseTabWnd::SetSelectorMode(on);
        if (on) m_sizeWindows = FALSE;
    }
    BOOL IsSizingTabWindows() const { return m_sizeWindows; }
    // The tab window lies on a property sheet: the looks give it the
    // dialog's button-face colours.
    void SetOnPropertySheet(BOOL onSheet) { m_onPropertySheet = onSheet; }
    BOOL IsButtonFaceColors() const override { return m_onPropertySheet; }
    BOOL IsPropertySheetTab() const { return m_onPropertySheet; }
    // How far the shown navigation buttons reach beyond the tab row
    // (0 while they fit in it).
    int ButtonsAreaExtent() const;

    // ---- fonts: the flat styles make their own regular and bold fonts,
    // fitted to their tab row, unless a custom font was set ----
    HFONT GetTabFont() const override;
    // The flat styles' bold font (null outside them or with a custom font).
    HFONT GetFlatBoldFont() const;

    // ---- geometry ----
    void CalcTabAreaHeight() override;
    // The flat styles draw no tab images: refused.
    BOOL SetImageListFromResource(UINT resourceId, int width, UINT colourOption = 0) override;
    int GetTabsHeight() const override;
    CRect GetTabAreaRect() const override { return m_tabArea; }
    CRect GetWindowsAreaRect() const { return m_windowsArea; }
    int GetTabStripHeight() const;
    int GetTabTextIndent() const;
    int GetTabsAreaBorder() const;
    void RecalcTabLayout() override;
    virtual void CalcTabRects();
    virtual void ClampScrollOffset();
    int GetScrollOffset() const { return m_scrollOffset; }
    int GetMaxScrollOffset() const { return m_maxScrollOffset; }
    int GetTotalTabsWidth() const { return m_totalWidth; }
    int GetFirstShownTab() const { return m_firstShownTab; }
    int TabFromPoint(CPoint point) const override;
    BOOL IsPointInTabArea(CPoint point) const { return m_tabArea.PtInRect(point); }
    // The parent when the point lies in the tab row on no tab, else null.
    CWnd* TabInRowAtPoint(CPoint point) const;
    virtual BOOL EnsureVisible(int tab);
    // The navigation buttons in creation order (scroll left, right, close).
    const std::vector<CKTTabButton*>& Buttons() const { return m_buttons; }

    // ---- activation ----
    BOOL ActivateTab(int tab) override;
    void SwapTabs(int first, int second) override;
    void MoveTab(int from, int to) override;

    // ---- the new-tab pseudo-tab: always last, never active; a click on it
    // sends VIVI_NEW_TAB ----
    void ShowNewTabButton(BOOL show, LPCSTR label = "");
    BOOL HasNewTabButton() const { return m_newTabShown; }

    // ---- tab list menu ----
    // A popup menu (owned by the caller) with one item per listed visible
    // tab, sorted by label without regard to case; tab i has command -100 - i.
    HMENU CreateTabsListMenu() const;
    // Shows the menu at the screen point and activates the chosen tab.
    virtual void ShowTabsListMenu(CPoint point);
    virtual BOOL IsTabListedInMenu(int) const { return TRUE; }
    virtual BOOL IsTabDisabledInMenu(int) const { return FALSE; }
    // Active Files mode: the scroll-right button opens the tab list menu and
    // the scroll-left button takes no room (glyph style 1 or 2, else the
    // default glyph). Refused in the flat styles and without navigation buttons.
    BOOL EnableActiveFilesButton(BOOL enable = TRUE, int glyphStyle = 0);
    BOOL IsActiveFilesButton() const { return m_activeFiles; }
    // The icon of a tab list menu item while the menu is open (null otherwise).
    static HICON WindowForTabsMenuItem(UINT command);
    static constexpr int kFirstMenuCommand = -100;

    // ---- busy animation (timer 1) ----
    // The frames are the images of the tab image list.
    BOOL StartTabAnimation(int tab, BOOL redraw = TRUE) override;
    void StopTabAnimation(int tab, BOOL redraw = TRUE) override;
    void SetTabAnimationTime(UINT milliseconds) override { m_animationPeriod = milliseconds; }
    BOOL IsTabAnimating(int tab) const;
    int GetTabAnimationFrame(int tab) const;
    void SetAnimationPeriod(UINT milliseconds) { m_animationPeriod = milliseconds; }
    static constexpr UINT kAnimationTimer = 1;

    // ---- blinking highlight (timer 2, KTTabWndBlink.cpp) ----
    // A tab that asks for attention: its highlight goes on and off at the
    // interval until the tab is activated or removed.
    void SetTabHighlightInterval(UINT milliseconds) { m_highlightInterval = milliseconds; }
    UINT GetTabHighlightInterval() const { return m_highlightInterval; }
    BOOL StartTabHighlight(int tab, BOOL redraw = TRUE);
    void StopTabHighlight(int tab, BOOL redraw = TRUE);
    BOOL IsTabBlinking(int tab) const;
    // The blinking tabs are drawn highlighted now (the on phase).
    BOOL IsBlinkPhaseOn() const { return m_blinkOn; }
    static constexpr UINT kHighlightTimer = 2;

    // ---- the MDI group's icons ----
    // Frame icon to image index in the group's image list.
    std::map<HICON, int>& GroupIconMap() { return m_groupIconMap; }
    // Drops the tabs' own icons and the group's icon map.
    void ResetCustomization();

    // ---- painting ----
    virtual void DrawTabsArea(CDC* dc);
    virtual void DrawTab(CDC* dc, int tab, BOOL active);
    // One tab of the buttons style: a button with the tab's image centred.
    virtual void DrawTabImageCentered(CDC* dc, int tab, BOOL selected);
    // One tab of the flat styles through the look, without the checks of
    // DrawTab (the caller decided it is drawn).
    virtual void DrawTabBackground(CDC* dc, int tab, BOOL selected);
    // The active flat tab in the tabs' background, with its edge towards the
    // windows drawn over in the active tab's colour.
    void DrawActiveFlatTab(CDC* dc, CBrush& tabsBrush);
    // The window's tab background, else the tab's own or automatic colour,
    // else the look's active tab colour, else the face colour.
    COLORREF ActiveFlatTabColour() const;
    // The divider style's mark under the active tab (an active tab exists).
    CRect DividerMarkerRect(int strip) const;
    // The tab's label rectangle, kept inside the tab.
    CRect GetTabRectTextCentered(int tab) const;

    // ---- the marker of the strip and divider styles moves from the tab a
    // click left to the one it activated ----
    void EnableMarkerAnimation(BOOL enable = TRUE) { m_markerAnimationEnabled = enable; }
    BOOL IsMarkerAnimationEnabled() const { return m_markerAnimationEnabled; }
    void SetMarkerAnimationDuration(double seconds) { m_markerAnimationSeconds = seconds; }
    double GetMarkerAnimationDuration() const { return m_markerAnimationSeconds; }
    BOOL IsMarkerAnimating() const { return !m_markerStart.IsRectEmpty(); }
    // Where the marker stands: the active tab's rectangle (its label's in
    // the divider style), or on its way there while animating.
    CRect MarkerRect(const CRect& target) const;

    // ---- what the look reads ----
    int GetTabStyleNumber() const override { return m_style; }
    int GetHighlightedTab() const override { return m_hotTab; }
    int GetHotTab() const { return m_hotTab; }
    // Whether the tabs follow the mouse now (the look decides outside the
    // flat styles; asked again on every mouse move).
    BOOL IsHotTracking() const { return m_hotTracking; }

    BOOL PreTranslateMessage(MSG* message) override;

    // ---- accessibility: the row's buttons with a non-empty client are
    // children after the tabs and the active window ----
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;

    // ---- the MDI client area's tab groups (KTTabWndGroups.cpp): their
    // drags are told to the parent ----
    // The parent is the MDI client area, or the area said so at creation.
    BOOL IsMDITabs() const override;
    void SetMDITabs(BOOL on) { m_mdiTabs = on; }
    // A strip 6 pixels wide at the right (1) or bottom (2) edge that resizes
    // the group by dragging (0: none).
    void SetGroupResizeEdge(int edge);
    int GetGroupResizeEdge() const { return m_groupResizeEdge; }
    CRect GetGroupResizeStrip() const { return m_resizeStrip; }
    BOOL IsGroupStripDragging() const { return m_stripDragging; }
    // The drag rectangle of the strip (screen) while it is dragged.
    CRect GetGroupStripDragRect() const { return m_stripDragRect; }
    // Re-activates the tab's MDI child (-1: the active tab's).
    void ActivateMDITab(int tab = -1);
    // The group looks active while the client area (or a window inside it)
    // has the focus; redrawn when it changes, and going off drops the
    // multi-selection.
    void SetGroupActiveLook(BOOL active = TRUE);
    BOOL IsGroupActiveLook() const override { return m_groupActiveLook; }
    // The group that holds the active MDI child among the client's groups.
    void SetActiveInMDITabGroup(BOOL active) { m_activeInGroup = active; }
    BOOL IsActiveInMDITabGroup() const { return m_activeInGroup; }
    BOOL IsSecondActivityFlag() const override { return m_activeInGroup; }
    // The tab whose window is the given one (-1: none).
    int GetTabFromHwnd(HWND window) const;
    // Shows, moves or (empty rectangle) removes the place marker (screen).
    virtual void ShowPlaceMarker(const CRect& rect);
    HWND GetPlaceMarker() const { return m_hPlaceMarker; }
    void FinishGroupStripDrag(BOOL cancelled);
    static constexpr int kGroupStripWidth = 6;

    // ---- multi-selection (classic, buttons and uncoloured flat styles) ----
    BOOL IsMultiSelectAllowed() const;
    // Every selected tab and the active one in index order; empty when only
    // the active tab would be listed.
    std::vector<int> CollectSelectedTabs() const;
    BOOL IsTabSelected(int tab) const override;
    BOOL SelectTabRange(int tab);
    BOOL ToggleTabSelection(int tab, BOOL redraw = TRUE);
    int ClearTabHighlights();
    // Turns multi-selection on or off; off drops every selection.
    void EnableTabHighlights(BOOL enable = TRUE);
    int SelectedTabCount() const { return static_cast<int>(CollectSelectedTabs().size()); }
    // Repaints one tab (its rectangle grown by 2 pixels) at once.
    void InvalidateTab(int tab);
    // Asks the tab's window to close (WM_CLOSE).
    void CloseTabWindow(int tab);
    // VIVI_ON_MOVE_TAB after a drag moved a tab: to the parent and, when that
    // is a tabbed pane or the MDI client area, on to its frame.
    void NotifyTabMoved();
    // Focuses the window unless it or a window inside it has the focus.
    static void SetFocusToTabWnd(CWnd* window);

    // ---- dragging and renaming ----
    BOOL IsDraggingTab() const { return m_dragging; }
    void EnableTabRename(BOOL enable = TRUE) { m_renameEnabled = enable; }
    BOOL IsTabRenameEnabled() const { return m_renameEnabled; }
    virtual BOOL CanRenameTab(int) { return TRUE; }
    BOOL StartRenameTab(int tab);
    // Applies the edited label unless it is empty or vetoed (then beeps and
    // keeps the edit open).
    BOOL FinishRenameTab();
    BOOL EndRename();
    CEdit* GetRenameEdit() const { return m_renameEdit; }
    CRect AdjustRenameEditRect(int tab) const;
    // Floats the tab's docking pane out of the tabbed pane that holds this
    // window (method 1 a drag, 2 a double click; tab -1 the active one); 0
    // when it cannot leave: not detachable, no bar that may float, a drag
    // still within the system drag distance, or no tabbed pane to leave.
    virtual BOOL DetachTab(int method, int tab, BOOL floatFlag);
    static constexpr int kDetachByDrag = 1;
    static constexpr int kDetachByDoubleClick = 2;

    // ---- the horizontal scroll bar style 2 shares between the tab row and
    // the active window ----
    virtual void LayoutSharedScrollBar();
    // Style 2 only (else 0): takes the given information, or the active
    // window's own horizontal scroll information, and hides that window's
    // own bar; a range the page covers disables the shared bar.
    BOOL UpdateSharedScrollBar(const SCROLLINFO* info = nullptr);
    void HideActiveWndScrollBar();
    CKTScrollBar* GetSharedScrollBar() const { return m_sharedScroll; }
    int GetSharedScrollWidth() const { return m_sharedScrollWidth; }
    CRect GetSplitterRect() const { return m_splitterRect; }
    BOOL IsSplitterDragging() const { return m_splitterDragging; }

protected:
    // Hands the marker's run (0 to 1) to the animation manager; FALSE, and
    // the marker jumps, when it cannot run.
    virtual BOOL StartMarkerAnimation(double seconds);
    void StopMarkerAnimation();
    // After an activation: the marker starts from the previous tab when a
    // click asked for it.
    void AnimateMarkerFrom(int previous);
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;
    // Repaints the tab row and the strip under it.
    void InvalidateTabRow();
    // The font WM_SETFONT gave, while it still names a font; else null.
    HFONT ValidCustomFont() const;
    // The flat fonts: the regular font's face, shrunk until its text fits the row.
    void MakeFlatFonts(int rowHeight);
    // Group drags: answer TRUE when they took the message.
    BOOL StartGroupStripDrag(CPoint point);
    void ContinueGroupStripDrag();
    BOOL OnGroupTabMove(UINT flags, CPoint point);
    BOOL OnGroupTabRelease(CPoint point);
    BOOL SetGroupStripCursor(CPoint point) const;
    // A group's tab window stays below the client area's other children.
    void OnWindowPosChanging(WINDOWPOS* position);
    void OnWindowPosChanged(WINDOWPOS* position);
    void OnCaptureChanged(CWnd* gaining);
    // The cut of the client for the resize strip.
    void LayoutGroupResizeStrip(CRect& client);

    void CreateSharedScrollBar();
    void DestroySharedScrollBar();
    void CalcSharedScrollWidth(int clientWidth);
    BOOL HasSharedScrollBar() const { return m_sharedScroll != nullptr && m_style == TabStyleFlatSharedScroll; }
    BOOL StartSplitterDrag(CPoint point);
    void ContinueSplitterDrag(CPoint point);
    void StopSplitterDrag();
    void DrawSharedScrollSplitter(CDC* dc);
    // The pens and colours the tab row is painted with, from the look.
    struct TabPens {
        CPen* dark;
        CPen* black;
        CPen* highlight;
    };
    struct TabColours {
        COLORREF face, dark, highlight, darkShadow, light;
        CBrush* faceBrush;
        CBrush* flatBrush;
    };
    // The frame and bands around the windows area (not in the strip,
    // divider and buttons styles).
    void DrawWindowsFrame(CDC* dc, const CRect& client, BOOL erasedByLook, const TabPens& pens,
                          const TabColours& colours);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Scrolls by one button command.
    void OnButtonCommand(CKTTabButton* button);
    // The scroll-right button in Active Files mode: the tab list below it.
    void ShowActiveFilesMenu();
    int ActiveFilesGlyph() const;
    void CreateTabButtons();
    void UpdateScrollButtons();
    void PositionTabButtons(int buttonWidth);
    int NavigationButtonCount() const;
    int NavigationButtonWidth() const;
    void LayoutTabCloseButton(CKTTabInfo* info, int tab);
    void OnHotTabChanged(int oldHot) override;
    void OnRTLChanged(bool rightToLeft) override;
    // A tabbed pane rolls up (floating) while its active tab's bar asks to.
    void FollowRollUp(CWnd* window);
    // A hot tab goes cold (capture released, hot and pressed tabs -1).
    void ReleaseHotTab();
    // The full width of one tab; `dc` holds the measuring font.
    int MeasureTab(CDC& dc, CKTTabInfo* info, int tab, int pseudoWidth);
    void ShareRowWidth(int visibleCount, int pseudoWidth);
    void SizeTabWindow(CWnd* window, BOOL twice);
    // Ctrl+Page Up/Down: the nearest visible tab before or after the active one.
    void ActivateNeighbour(BOOL forward);
    int Scaled(int value) const;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    // Hot tracking as the current look wants it (flat styles never track).
    void UpdateHotTracking();
    void OnCancelMode();
    void OnSetFocus(CWnd* previous);
    void OnTimer(UINT_PTR id);
    void OnSettingChange(UINT flags, LPCTSTR section);
    LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnPostDpiChanged(WPARAM wParam, LPARAM lParam);
    // The tooltip manager's request to make the tooltips again (wParam the
    // tooltip types): the tab window's type remakes both.
    LRESULT OnUpdateToolTips(WPARAM types, LPARAM lParam);
    // A gesture goes to the application's active window, else the default.
    LRESULT OnGesture(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

protected:
    int m_style = TabStyle3D;
    BOOL m_navigationButtons = FALSE;
    BOOL m_closeRequested = FALSE;   // the common close button was asked for at creation
    BOOL m_drawFrame = TRUE;
    BOOL m_bandFill = TRUE;
    BOOL m_noErase = FALSE;
    BOOL m_drawLeftOfArea = FALSE;
    BOOL m_handCursor = FALSE;
    BOOL m_tabRowOutline = FALSE;
    CRect m_tabsClip{0, 0, 0, 0};
    BOOL m_boldActive = FALSE;
    BOOL m_groupBold = FALSE;
    int m_extraMargin = 0;
    int m_maxTabWidth = 0;
    int m_minTabWidth = 0;
    int m_closeMode = 0;
    BOOL m_hideWhenNoTabs = FALSE;
    BOOL m_showNavigation = TRUE;
    BOOL m_autoHideScrollButtons = FALSE;
    BOOL m_sizeWindows = TRUE;
    BOOL m_onPropertySheet = FALSE;
    BOOL m_hotTracking = FALSE;
    CFont m_flatFont;
    CFont m_flatBoldFont;

    CRect m_tabArea;
    CRect m_windowsArea;
    int m_scrollOffset = 0;
    int m_maxScrollOffset = 0;
    int m_totalWidth = 0;
    int m_firstShownTab = 0;
    int m_scrollStep = 0;
    BOOL m_buttonsHidden = FALSE;
    BOOL m_activeFiles = FALSE;
    int m_activeFilesGlyphStyle = 0;

    std::vector<CKTTabButton*> m_buttons;  // windows delete themselves
    CKTTabButton* m_firstButton = nullptr;  // flat styles only
    CKTTabButton* m_scrollLeft = nullptr;
    CKTTabButton* m_scrollRight = nullptr;
    CKTTabButton* m_lastButton = nullptr;  // flat styles only
    CKTTabButton* m_closeButton = nullptr;

    void StartTabDrag(CPoint screenPoint);
    void StopTabDrag();
    void ContinueTabDrag(CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);

    UINT m_animationPeriod = 150;  // milliseconds
    int m_animatingTabs = 0;
    UINT m_highlightInterval = 150;  // milliseconds
    BOOL m_blinkOn = FALSE;
    std::map<HICON, int> m_groupIconMap;
    void OnHighlightTimer();
    // The on phase's frame around a blinking tab.
    void DrawBlinkHighlight(CDC* dc, int tab);

    int m_pressedTab = -1;   // the tab a left press went down on
    int m_hotTab = -1;
    BOOL m_dragging = FALSE;
    CPoint m_pressPoint;     // screen
    int m_pressOffset = 0;   // press x less the dragged tab's left (screen)
    int m_dragStartTab = -1;
    BOOL m_waitForCursor = FALSE;
    BOOL m_renameEnabled = FALSE;
    CEdit* m_renameEdit = nullptr;
    int m_renamedTab = -1;
    BOOL m_suppressClearing = FALSE;

    BOOL m_mdiTabs = FALSE;
    BOOL m_groupActiveLook = FALSE;
    BOOL m_activeInGroup = FALSE;
    int m_groupResizeEdge = 0;      // 0 none, 1 right, 2 bottom
    CRect m_resizeStrip;
    BOOL m_stripDragging = FALSE;
    CRect m_stripDragRect;          // screen
    CRect m_stripDragBounds;        // screen, as the parent gave them
    HWND m_hPlaceMarker = nullptr;  // the marker deletes itself with its window
    BOOL m_groupMoveStarted = FALSE;  // a tab drag left the drag distance

    BOOL m_markerAnimationEnabled = TRUE;
    double m_markerAnimationSeconds = 0.3;
    BOOL m_animateNext = FALSE;     // a click activates: the marker moves
    CRect m_markerStart;            // empty while the marker does not move
    double m_markerProgress = 1.0;

    CKTScrollBar* m_sharedScroll = nullptr;  // owned; style 2 only
    int m_sharedScrollWidth = 0;
    CRect m_splitterRect;
    BOOL m_splitterDragging = FALSE;
};
