// The resizable docking pane: a bar with its own caption (text, close, pin
// and position-menu buttons, active and inactive look) drawn in its
// non-client area. Docked at a frame side, a pane lives in the group of a
// slider that the dock manager lists at the outer edge.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDragFrameImpl.h"
#include "toolkit/core/KTRegisteredMessage.h"

// Registered once per process: a pane asks its frame before it closes
// (wParam 0, lParam the pane); a non-zero answer cancels the close.
extern KTRegisteredMessage VIVI_ON_PRESS_CLOSE_BUTTON;
// Registered once per process: a pane whose DPI changed tells its frame
// (wParam the new DPI, lParam the pane), which hands it a fitting icon.
extern KTRegisteredMessage VIVI_ON_CONTROLBAR_DPI_CHANGED;

// Hit-test answers of a pane beyond the caption buttons' ids.
constexpr int kPaneHitNone = 0;
constexpr int kPaneHitClient = 1;
constexpr int kPaneHitCaption = 2;
constexpr int kPaneHitDefault = -2;

class CKTAutoHideButton;
class CKTAutoHideToolBar;
class CKTBaseTabWnd;
class CKTBaseTabbedBar;
class CKTMiniFrameWnd;
class CKTMDIChildWnd;
class CKTBarContainerManager;
class CKTSlider;
class CToolTipCtrl;

class CKTDockingControlBar : public CKTControlBar {
    DECLARE_DYNCREATE(CKTDockingControlBar)
    // A multi-pane frame docks its whole group through the group slider of its first pane.
    friend class CKTMultiMiniFrameWnd;
public:
    // Tabbed styles: a pane docked onto this one forms a plain tabbed pane, or an Outlook bar.
    static constexpr DWORD kPlainTabbedStyle = 0x20;
    static constexpr DWORD kOutlookTabbedStyle = 0x40;

    CKTDockingControlBar();
    ~CKTDockingControlBar() override;

    virtual BOOL CreatePaneSized(LPCSTR caption, CWnd* parent, CSize size, BOOL hasCaption, UINT id, DWORD style,
                                 DWORD tabbedStyle = 0x20, DWORD controlBarStyle = 0x0F);
    virtual BOOL CreatePane(LPCSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption, UINT id, DWORD style,
                            DWORD tabbedStyle = 0x20, DWORD controlBarStyle = 0x0F);
    virtual BOOL CreatePaneEx(DWORD exStyle, LPCSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption,
                              UINT id, DWORD style, DWORD tabbedStyle, DWORD controlBarStyle);
    // 0 outside the window, 1 client, 2 caption (with detectCaption), a
    // caption button's id, or -2 for the default answer.
    virtual int HitTestPane(CPoint screenPoint, BOOL detectCaption);
    virtual void CreateCaptionButtons();
    virtual void FillPaneBackground(CDC* dc, CRect rect);
    virtual void DrawCaption(CDC* dc, CRect caption);
    virtual void GetCaptionText(CString& text) const { GetWindowText(text); }
    // The label, path (none here) and small icon under which the pane is
    // shown as a tab or listed in a frame's windows navigator; ownsIcon:
    // the icon is the caller's to destroy (never here).
    virtual void GetTabInfo(CString& label, CString& path, HICON& icon, BOOL& ownsIcon);
    // Whether the windows navigator lists the pane.
    virtual BOOL IsListedInNavigator() const { return TRUE; }
    virtual void OnCustomCaptionButton(UINT) {}
    void ResetCaptionButtons();

    BOOL IsResizable() const override { return TRUE; }
    BOOL CanBeTabbed() const override { return TRUE; }
    BOOL JoinsPaneCycle() const override { return TRUE; }
    BOOL CanAcceptBar(const CKTBaseControlBar* bar) const override;
    int GetCaptionHeight() const override;
    void EnableCaption(BOOL enable) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnHideCommand() override;
    // Docks at a side of the frame in a group of its own with a slider at
    // its inner edge: at the inner edge, between the panes already there and
    // the client area, or, when asked, at the outer edge, outside them.
    BOOL DockAtFrameSide(DWORD alignment, BOOL outerEdge = FALSE);
    // On an MDI frame, outside auto-hide: the pane becomes a tabbed document
    // (a pane in tabs hands the request to its tabbed pane).
    void OnTabbedDocumentCommand(BOOL all) override;
    // The slider of the group the pane is docked in at a frame side (null
    // when none, or when it is gone).
    CKTSlider* GetDefaultSlider() const;
    void SetDefaultSlider(CKTSlider* slider);
    void ShowBar(BOOL show, BOOL delay, BOOL activate) override;
    // Moves the pane into the rect its slider offers for the group's panes
    // and cuts its size to it, when the pane is not inside it already.
    void FitToSliderRect(CKTSlider* slider);
    // Placement: a floating pane docks at the frame side under the cursor
    // and goes back to the side (and size) it was docked at.
    int FindDockingSite(CPoint cursor, CKTBaseControlBar*& target) override;
    BOOL DockByMouse(CKTBaseControlBar* target) override;
    BOOL DockToRecentPlace() override;
    // Docks beside a docked pane (at one side of it) in the target's group;
    // FALSE, with the pane where it was, when the target's group does not
    // take it.
    BOOL DockToPane(CKTDockingControlBar* target, DWORD alignment);
    // Docks every visible pane of another group (a floating frame's, say)
    // beside this docked pane at the side: they join this pane's group and
    // side. FALSE, with everything where it was, when the group refuses.
    BOOL DockContainer(CKTBarContainerManager& other, DWORD alignment);
    // The side of this docked pane a pane dragged with the cursor at the
    // screen point would dock at: the edge within the docking sensitivity
    // (the caption excluded); 0 when none.
    DWORD DockingSideAt(CPoint screenPoint) const;
    // Whether a pane dragged with the cursor at the screen point would join
    // this pane as a tab: over its caption or its tab row.
    BOOL IsTabDropPoint(CPoint screenPoint);
    // Docks onto the target as a tab: into the tabbed pane the target is or
    // sits in, else into a new tabbed pane that takes the target's place
    // with the target as its first tab. Answers this pane when it became a
    // tab; null, with nothing changed, when refused.
    CKTDockingControlBar* DockAsTab(CKTDockingControlBar* target, int method, BOOL show,
                                    CKTBaseTabbedBar** tabbedPane = nullptr);
    // A tabbed pane (deleting itself with its window) at this pane's place,
    // of the pane's tabbed-pane class.
    virtual CKTBaseTabbedBar* CreateTabbedPane();
    // The class of the tabbed pane made when another pane docks onto this one
    // as a tab (a tabbed pane by default; an Outlook bar for tabbed style 0x40).
    CRuntimeClass* GetTabbedPaneClass() const { return m_pTabbedControlBarRTC; }
    void SetTabbedPaneClass(CRuntimeClass* tabbedClass) { m_pTabbedControlBarRTC = tabbedClass; }
    // Puts the replacement in this pane's place: its floating frame or its
    // group's slot. FALSE, with nothing changed, when it has neither.
    BOOL ReplaceInContainer(CKTDockingControlBar* replacement);
    // Remembers the tabbed pane the pane leaves and another pane of its tabs,
    // so that it can go back as a tab (to the partner when the tabbed pane
    // is gone).
    void RecordRecentTabs(CKTBaseTabbedBar* tabbed);
    // Back as a tab where the pane was one; FALSE when neither is there.
    BOOL DockToRecentTabs();
    // Back into the container of the group its record names, at its
    // recorded side and share, while that group's slider and container
    // are still there and its old slot is free.
    BOOL DockToRecentContainer();
    // The tabbed pane whose tab window holds this pane (null when none).
    CKTBaseTabbedBar* GetParentTabbedPane() const;
    void RemoveFromDockBar() override;
    void StoreRecentDockInfo() override;
    BOOL IsCaptionDragPending() const { return m_bCaptionDragPending; }
    // A drag a floating frame handed on (it docked or merged the pane while
    // the button was held) goes on as a caption drag from the cursor.
    void EnterDragMode(BOOL changeHotPoint) override;
    void DoNcPaint(CDC* dc) override;
    BOOL IsActive() const { return m_bActive; }
    void SetActive(BOOL active);
    // The idle command-UI pass: the pane is active while the focus is in it.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override { UpdateActiveState(); }
    // Takes the active state from the focus; a change repaints the caption.
    void UpdateActiveState();
    // Called when the active state changed, before the caption repaints.
    virtual void OnActiveStateChanged() {}
    const std::vector<CKTCaptionButton*>& CaptionButtons() const { return m_buttons; }
    // The pane's tooltip: one tool per caption button (id = index + 1), its
    // rect the button's place in client coordinates.
    HWND GetTooltip() const;
    void UpdateTooltipRects();
    // The tooltip text of a tool: the button's own, else the text of its
    // place (close, auto hide, window position).
    virtual CString GetButtonTooltip(UINT toolId) const;
    // The pane's share (percent) of the container that holds it.
    int GetRecentPercent() const { return m_nRecentPercent; }
    void SetRecentPercent(int percent) { m_nRecentPercent = percent; }
    // The pane's extent in its group node when its share was last recorded
    // beside the other part (0: never); exact where the share is whole percent.
    int GetRecentExtent() const { return m_nRecentExtent; }
    void SetRecentExtent(int extent) { m_nRecentExtent = extent; }
    CKTCaptionButton* FindCaptionButton(UINT hit) const;
    // The image of the pane's window icon in its frame's icon strip; -1: none.
    int GetIconIndex() const { return m_nIconIndex; }
    void SetIconIndex(int index) { m_nIconIndex = index; }

    // ---- scroll buttons (KTDockingControlBarScroll.cpp) ----
    // A pane whose content scrolls shows buttons along the edges it can
    // scroll toward; a plain pane scrolls nothing, so its buttons stay hidden.
    // The side of a scroll button: the menu glyph and 4 pixels, at the pane's DPI.
    int GetScrollButtonSize() const;
    // Places the four buttons in window coordinates below the caption; all
    // hidden when the window is less than three buttons wide or high.
    void LayoutScrollButtons();
    CKTDockingBarScrollButton* GetScrollButton(UINT hit) const;
    virtual void RecalcScroll() {}
    virtual BOOL CanScrollHorz(BOOL /*left*/) const { return FALSE; }
    virtual BOOL CanScrollVert(BOOL /*up*/) const { return FALSE; }
    // High byte the vertical step, low byte the horizontal one: 0 line back,
    // 1 line forward, 2 page back, 3 page forward, 6 start, 7 end, 0xFF none.
    virtual void OnScroll(UINT /*code*/) {}
    virtual CPoint GetScrollPos() const { return CPoint(0, 0); }
    static constexpr UINT_PTR kScrollRepeatTimer = 6;
    static constexpr UINT kScrollRepeatPeriod = 50;  // ms

    // ---- auto-hide (KTDockingControlBarAutoHide.cpp) ----
    // Into auto-hide: the pane leaves its place for a slider of its own and
    // a button on the strip at the side; answers the strip bar (null, with
    // the pane docked back and out of auto-hide, when that fails). Out of
    // auto-hide: the strip's dock bar docks the pane back.
    virtual CKTAutoHideToolBar* SetAutoHideMode(BOOL enable, DWORD alignment, CKTAutoHideToolBar* bar = nullptr,
                                                BOOL animate = TRUE);
    // Leaves auto-hide: back as a tab of the target, else to its recent place.
    virtual void UnSetAutoHideMode(CKTDockingControlBar* target);
    void OnAutoHideCommand() override;
    // Starts sliding out (or in); without animation the pane hides at once.
    virtual void Slide(BOOL out, BOOL animate = TRUE);
    // One step of a slide; FALSE when nothing could move.
    virtual BOOL SlideStep(BOOL out);
    virtual BOOL IsSlideFinished(BOOL out) const;
    // Starts sliding in (answers 1) unless something keeps the pane out.
    virtual int CheckAutoHideCondition();
    BOOL IsAutoHideMode() const override { return m_bAutoHideMode; }
    int GetSlideMode() const { return m_nSlideMode; }
    // 1: the pane moves out from behind its strip; 2: it grows out of the
    // strip's edge to its full size (and shrinks back). Other values, and
    // any change while a slide runs, are refused.
    BOOL SetSlideMode(int mode);
    BOOL IsSliding() const { return m_bSliding; }
    // A slider of the pane's group is being dragged: the group holds the
    // pane for resizing, and an auto-hidden pane stays out meanwhile.
    void SetSliderDragState(BOOL inDrag) { m_bHeldByContainer = inDrag; }
    BOOL IsInSliderDrag() const { return m_bHeldByContainer; }
    BOOL IsNotSlidingIn() const { return !(m_bSliding && m_bSlidingIn); }
    // The strip bar and button that stand for the pane while it is auto-hidden.
    CKTAutoHideToolBar* GetAutoHideToolBar() const;
    // The strip bar repaints its button (its strip lays out again first
    // when the icon's size changed).
    void OnIconChangedInAutoHide(BOOL sizeChanged) override;
    CKTAutoHideButton* GetAutoHideButton() const { return m_pAutoHideButton; }
    void SetAutoHideParents(CKTAutoHideToolBar* bar, CKTAutoHideButton* button);
    BOOL IsGroupAutoHideAllowed() const { return m_bEnableGroupAutoHide; }
    void EnableGroupAutoHide(BOOL enable) { m_bEnableGroupAutoHide = enable; }
    // The pin with Ctrl: every pane of the group into auto-hide, or every
    // auto-hidden group back.
    void ToggleGroupAutoHide();
    // A loaded layout puts the pane into the group of the slider (which
    // already lists it): it leaves its old group, floating frame or strip.
    void TakeLoadedPlace(CKTSlider* slider);
    // A tab goes back to the dock site as a pane of its own (caption on,
    // in no group yet); FALSE when it is no tab.
    BOOL LeaveTabbedPane();
    // The pane leaves wherever it stands (floating frame, strip, tabs,
    // group) and stays under the dock site in no place, its recent place
    // recorded.
    void LeaveEveryPlace();
    // ---- a pane shown as an MDI child's document (a tabbed document) ----
    // The pane leaves every place and becomes the host's content, off the
    // dock site's hidden-bar list.
    void BecomeTabbedDocument(CWnd* host, CKTDockManager* siteManager);
    // Its host goes: back under the dock site, hidden and listed there, so
    // showing it again docks it at its recent place.
    void ReturnFromTabbedDocument(CKTDockManager* siteManager);
    // The MDI child that shows the pane as a tabbed document (the caller
    // creates its window).
    virtual CKTMDIChildWnd* CreateTabbedDocumentFrame();
    // Back from a tabbed document into its recent place, shown.
    void DockBackFromTabbedDocument();
    // Set on a pane a loaded layout hid that way; showing it again clears
    // it, takes it off the hidden-bar list and docks it at its recent place.
    BOOL IsHiddenByLayout() const { return m_bHiddenByLayout; }
    void SetHiddenByLayout(BOOL hidden) { m_bHiddenByLayout = hidden; }
    // The rectangle the pane was made with (its parent's coordinates).
    const CRect& GetCreationRect() const { return m_rectCreation; }
    // Takes over the other pane's recent place (side, size, neighbour), as
    // the tab of an auto-hidden tabbed pane does.
    void TakeRecentPlaceOf(const CKTDockingControlBar& other);
    // Leaves the tabs it is one of for the dock site: child of the site, on
    // the given side, with its caption back and the given size.
    // `recalcTabs` relays the tab window out after the tab goes.
    void LeaveTabsForSite(CKTBaseTabWnd& tabs, CWnd* site, DWORD side, CSize size, BOOL recalcTabs);

    static int s_slideSteps;           // steps of one slide
    static UINT s_slideTimerPeriod;    // ms between steps
    static UINT s_autoHideCheckPeriod; // ms between checks of a slid-out pane
    static BOOL s_disableAnimation;    // slides take one step
    static int s_defaultSlideMode;     // 1 move, 2 resize

    // Hides the pin and close buttons of panes that cannot auto-hide or close.
    static BOOL s_hideButtonsByCapability;
    // The position-menu button is shown only where the look offers the menu.
    static BOOL s_positionMenuEnabled;

protected:
    int CalcCaptionHeight() const;
    int OnCreate(LPCREATESTRUCT cs);
    void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params);
    // Places the caption buttons along the caption of a window of that size
    // and hides those the pane cannot use or has no room for.
    void PlaceCaptionButtons(CSize window);
    void OnNcPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnNcMouseMove(UINT hit, CPoint point);
    void OnNcLButtonDown(UINT hit, CPoint point);
    // A double-click on a shown scroll button jumps to that end.
    void OnNcLButtonDblClk(UINT hit, CPoint point);
    // Presses the hot caption button; FALSE when none is hot.
    BOOL PressHotButton();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    // Takes the focus; an open toolkit popup menu may have shaded what lies
    // under it before the click, so every open popup's shadow is refreshed.
    void OnRButtonDown(UINT flags, CPoint point);
    // In a multi-pane frame the pane (or its tabbed pane) docks back alone;
    // docked, it goes back into the multi-pane frame it left while that
    // frame still holds its place (KTMultiMiniFrameDock.cpp).
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* gaining);
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT OnUpdateTooltips(WPARAM kinds, LPARAM);
    void CreateTooltip();
    void DestroyTooltip();
    void RebuildTooltips();
    // With the client area's origin inside the window.
    void UpdateTooltipRects(CPoint clientOrigin);
    void OnCancelMode();
    void OnChar(UINT character, UINT repeat, UINT flags);
    // Ends a caption drag without moving anything (outline gone, capture released).
    void CancelCaptionDrag();
    // The release of an outline drag: dock at the side under the cursor,
    // else float at the outline.
    void EndOutlineDrag();
    void OnPaint();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnRedrawFrame(WPARAM, LPARAM);
    // New fonts or a new look: the caption takes its height and buttons anew.
    void OnSettingChange(UINT flags, LPCSTR section);
    // In a multi-pane floating frame the pane becomes its last active one.
    void OnSetFocus(CWnd* previous);
    LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    void RefreshCaption();
    // After the default handling the frame hears of the new DPI: once for
    // this pane, or once for each pane among a tabbed pane's tabs.
    LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);
    // A new window text shows where the pane's name shows: its tab's label
    // in tabs, else its caption (the floating frame's, the strip's or its own).
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void UpdateCaptionTextOrTab();
    // The wheel scrolls a pane whose content scrolls, one line a notch.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

protected:

    // Ends a slide where it is: timer killed, sliding cleared.
    void EndSlide();
    void SlideOffsetRect(CRect& rect, int step, BOOL out) const;
    void SlideOvershoot(CRect& pane, CRect& slider) const;
    // Resize mode: the pane's inner edge moves by a step (never past its
    // outer edge, never beyond the full size); the slider follows.
    void SlideResizeStep(CRect& pane, CRect& slider, BOOL out) const;
    // Resize mode, before sliding out: the pane lies flush with the strip,
    // no wider than nothing, its slider at its inner edge.
    void CollapseAtStrip();
    // The side a slide runs from, mirrored in a right-to-left frame.
    DWORD SlideSide() const;
    // The strip's dock bar window rect in the coordinates of the window
    // given; mirrored across its client area for a side pane of a
    // right-to-left frame, where the pane slides on the mirrored side.
    BOOL StripDockBarRect(CRect& rect, const CWnd* in) const;
    BOOL IsSiteRightToLeft() const;
    // The pane leaves its strip (button and strip bar gone, timers killed)
    // and its slider goes.
    void LeaveAutoHideStrip();
    // Showing or hiding an auto-hidden pane shows or hides its button.
    void ShowAutoHidden(BOOL show, BOOL delay);
    // The pin caption button: with Ctrl the whole group switches.
    void OnPinButton();
    // A slider for the pane's own group at the side (null when it cannot be made).
    virtual CKTSlider* CreateDefaultSlider(DWORD alignment);

protected:
    void TrackCaptionButtons(CPoint screenPoint);
    void LayoutScrollButtonsIn(CSize window);
    // The width or height of a shown scroll button (0 when hidden).
    int ScrollButtonExtent(UINT hit, BOOL horizontal) const;
    // Timer 6: one more step while the pressed scroll button stays hot.
    void RepeatScroll();
    // A double-click on a shown scroll button jumps to that end; FALSE elsewhere.
    BOOL JumpScroll(UINT hit);
    // The scroll capabilities, as a bit per direction.
    UINT ScrollAbilities() const;
    static BOOL IsScrollHit(UINT hit) { return hit >= kScrollUp && hit <= kScrollRight; }
    void RedrawCaptionButton(CKTCaptionButton* button);
    CKTCaptionButton* CaptionButtonFromPoint(CPoint screenPoint) const;
    void DeleteCaptionButtons();
    // A floating pane leaves its frame for the dock site.
    void LeaveFloatingFrame(CKTMiniFrameWnd* frame, CWnd* site);

    int m_nCaptionHeight = 0;
    BOOL m_bHasCaption = FALSE;
    int m_nBorderSize = 0;
    BOOL m_bActive = FALSE;
    CRect m_rectNcClip;
    CRect m_rectCreation;
    BOOL m_bHiddenByLayout = FALSE;
    void ReturnFromLayoutHiding();
    std::vector<CKTCaptionButton*> m_buttons;  // owned
    CToolTipCtrl* m_pToolTip = nullptr;  // the tooltip manager's
    std::vector<CKTCaptionButton*> m_scrollButtons;  // owned: up, down, left, right
    UINT m_nHotButton = 0;
    UINT m_nPressedButton = 0;
    BOOL m_bButtonCapture = FALSE;
    int m_nRecentPercent = 50;
    int m_nRecentExtent = 0;
    HWND m_hDefaultSlider = nullptr;
    BOOL m_bCaptionDragPending = FALSE;  // pressed on the caption, not yet moved far enough
    CRuntimeClass* m_pTabbedControlBarRTC;  // the class of a tabbed pane made by docking onto this one
    CPoint m_ptCaptionPress;             // screen
    // The pane it shared its group slot with when it last left the group,
    // and the side of that pane it was at.
    HWND m_hRecentNeighbour = nullptr;
    DWORD m_dwRecentNeighbourSide = 0;
    HWND m_hRecentTabbedPane = nullptr;
    HWND m_hRecentTabPartner = nullptr;
    BOOL m_bOutlineDrag = FALSE;         // outline mode: the outline follows, the pane stays
    CKTDragFrameImpl m_outline;
    // Auto-hide: the strip bar by window handle (it goes with its window).
    BOOL m_bAutoHideMode = FALSE;
    HWND m_hAutoHideBar = nullptr;
    CKTAutoHideButton* m_pAutoHideButton = nullptr;  // owned by the strip bar
    UINT_PTR m_nAutoHideConditionTimer = 0;
    UINT_PTR m_nSlideTimer = 0;
    int m_nSlideSteps = 0;
    int m_nSlideStep = 0;
    BOOL m_bSliding = FALSE;
    BOOL m_bSlidingIn = FALSE;
    BOOL m_bHeldByContainer = FALSE;
    int m_nSlideMode = s_defaultSlideMode;
    BOOL m_bEnableGroupAutoHide = TRUE;
    CRect m_rectSlideCreation;  // resize mode: the full extent (dock-site coordinates)
    int m_nIconIndex = -1;
};
