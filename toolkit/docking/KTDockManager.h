// The docking brain of one frame (the dock site): the ordered list of what
// is docked to the frame's sides (dock bars, then panes and their sliders),
// the layout pass that lays them out around the client area in one
// deferred batch, docking at a side, finding bars, and the process-wide
// docking settings. The manager owns none of the bars: they are windows of
// the frame.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class CFrameWnd;
class CKTAutoHideDockBar;
class CKTAutoHideToolBar;
class CKTBaseControlBar;
class CKTControlBar;
class CKTDockBar;
class CKTDockingControlBar;
class CKTMiniFrameWnd;
class CKTSlider;
class CKTSmartDockingManager;

class CKTDockManager : public CObject {
    DECLARE_DYNCREATE(CKTDockManager)
public:
    CKTDockManager();
    ~CKTDockManager() override;
    CKTDockManager(const CKTDockManager&) = delete;
    CKTDockManager& operator=(const CKTDockManager&) = delete;

    BOOL Create(CFrameWnd* dockSite);
    CFrameWnd* GetDockSite() const { return m_pParentWnd; }

    // Dock bars for the requested sides, in the order top, bottom, left, right.
    BOOL EnableDockSides(DWORD alignment);
    // Strips for auto-hidden panes at the requested sides (after the plain
    // dock bars they need); with activateOnClick a click on a strip
    // button, not hovering, slides its pane out.
    BOOL EnableAutoHideSides(DWORD alignment, BOOL activateOnClick = FALSE);
    DWORD GetEnabledAutoHideSides() const { return m_dwEnabledAutoHideAlignment; }
    DWORD GetDockSides() const { return m_dwEnabledDockBars; }
    CKTDockBar* CreateDockBar(DWORD alignment);

    BOOL RegisterBar(CKTBaseControlBar* bar, BOOL tail = TRUE, BOOL outerEdge = FALSE);
    BOOL InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after);
    void RemoveBar(CKTBaseControlBar* bar, BOOL destroy = FALSE, BOOL adjustLayout = FALSE, BOOL autoHide = FALSE,
                   CKTBaseControlBar* replacement = nullptr);
    // Docks a bar into the dock bar with the id (0: the first that takes it).
    void DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect);
    BOOL IsDockBarListed(const CKTDockBar* dockBar) const;
    const std::vector<CKTBaseControlBar*>& Bars() const { return m_bars; }

    virtual CKTDockBar* FindDockBar(DWORD alignment, BOOL fromHead = TRUE) const;
    virtual CKTDockBar* FindDockBarByControlBar(const CKTBaseControlBar* bar) const;
    // With searchFloating also the bars of floating frames.
    virtual CKTBaseControlBar* FindBarByID(UINT id, BOOL searchFloating = FALSE) const;
    // Nothing while a smart side marker is highlighted. Else the bar a
    // floating frame under the point reports (not the ignored bar's own
    // frame), then the first listed bar (of the class, when given; visible,
    // when asked; not the ignored one) whose window rect, inflated by the
    // sensitivity unless exact, holds the screen point.
    virtual CKTBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exact,
                                                   CRuntimeClass* barClass = nullptr, BOOL mustBeVisible = FALSE,
                                                   const CKTBaseControlBar* ignore = nullptr) const;
    // The layout pass: every listed bar in one deferred batch (or the caller's).
    virtual void AdjustDockingLayout(HDWP batch = nullptr);
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void FixupVirtualRects();
    // Cuts a docked rectangle (frame client coordinates) to the maximum
    // docked share of the client area; TRUE when it was cut.
    virtual BOOL LimitDockedRect(CRect& rect, DWORD alignment) const;
    BOOL DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const;
    // ---- the bars menu (KTDockManagerBarsMenu.cpp) ----
    // The context menu that lists the frame's closable bars (toolbars
    // first), opened at a screen point; FALSE when it is off or no popup
    // opened. Its commands and command updates come back through the
    // frame's routing to RouteBarCommand.
    BOOL ShowBarsMenu(CPoint point);
    // Fills the menu with one item per listed bar (command = the bar's id,
    // label = its window text) and remembers which bar each item shows.
    void BuildBarsMenu(HMENU menu, BOOL toolbarsOnly);
    // A command or command update (code -1) of the bars menu; FALSE for
    // ids it does not list.
    BOOL RouteBarCommand(UINT id, int code, void* extra);
    void StopUpdateUIRouting() { m_bBarsMenuShown = FALSE; }
    void SetBarsMenuShown() { m_bBarsMenuShown = TRUE; }
    BOOL IsBarsMenuShown() const { return m_bBarsMenuShown; }
    // Allows the menu; a customize command (0: none) ends it with its text.
    void EnableBarsMenu(BOOL enable, UINT customizeCommand = 0, LPCSTR customizeText = nullptr,
                        BOOL toolbarsOnly = FALSE);
    BOOL IsBarsMenuEnabled() const { return m_bBarsMenuEnabled; }

    // ---- auto-hide (KTDockManagerAutoHide.cpp) ----
    // The strip bar of an auto-hidden pane at its side (the given one, or a
    // new one docked into the side's strip); null, nothing changed, when
    // the side has no strip or the bar cannot be made.
    virtual CKTAutoHideToolBar* AutoHideBar(CKTDockingControlBar* pane, CKTAutoHideToolBar* bar = nullptr);
    // Places an auto-hidden pane's slider (and its pane): at start slid
    // out against the outer edge, else just behind the strip, ready to
    // slide out.
    virtual void AlignAutoHideBar(CKTSlider* slider, BOOL atStart);
    // A side pane of a right-to-left frame and its slider wait on the
    // mirrored side: both rectangles mirrored across the parent's client area.
    static void MirrorAutoHidePlace(const CWnd& parent, CRect& bar, CRect& pane);
    // Slides in every shown auto-hidden pane but the one kept.
    virtual void HideAutoHideBars(CKTDockingControlBar* keep = nullptr, BOOL immediately = FALSE);
    // Brings the listed bars of the alignment (0: all) to the top.
    virtual void BringBarsToTop(DWORD alignment = 0, BOOL skipTrailingBars = FALSE);
    // Start and end offsets of a side's strip clear of the strips across it.
    void CalcAutoHideBarOffsets(CKTAutoHideDockBar* dockBar);
    CKTAutoHideDockBar* FindAutoHideDockBar(DWORD alignment) const;
    // The sliders of the auto-hidden panes (each holds one pane).
    BOOL RegisterAutoHideSlider(CKTSlider* slider);
    void RemoveAutoHideSlider(CKTSlider* slider);
    std::vector<CKTSlider*> AutoHideSliders() const;
    std::vector<CKTDockingControlBar*> AutoHidePanes() const;
    BOOL IsActivateAutoHideOnClick() const { return m_bAutoHideOption; }
    // A strip dock bar at the side, listed after the other bars.
    CKTAutoHideDockBar* CreateAutoHideDockBar(DWORD alignment);
    CRuntimeClass* m_pAutoHideToolbarRTC = nullptr;  // the strip bar class (null: the plain one)

    // ---- the layout archive (KTDockManagerState.cpp) ----
    // Storing writes the layout (tab states, the groups docked at the
    // sides with their trees, floating frames, auto-hidden panes, hidden
    // panes), every count equal to the entries after it. Loading reads
    // the whole value into pending lists first, touching no live pane; a
    // value that cannot be read raises an archive exception and leaves
    // nothing made meanwhile.
    void Serialize(CArchive& archive) override;
    // The layout of the frame with the id under the profile's section:
    // every pane's own state, then the value "DockingCBAndSliders".
    // Loading leaves the layout pending until SetDockState; FALSE when
    // the value is missing or cannot be read (nothing pending then).
    BOOL SaveState(LPCSTR profile, int frameId);
    BOOL LoadState(LPCSTR profile, int frameId);
    CString LayoutKey(LPCSTR profile, int frameId) const;
    // Whether a layout value is stored there (readable or not).
    BOOL HasStoredLayout(LPCSTR profile, int frameId) const;
    // Loads from the archive; FALSE (load failed, nothing pending) when
    // the value cannot be read.
    BOOL LoadLayout(CArchive& archive);
    // Applies what the last load read: the panes take their groups, tab
    // orders and auto-hide places. Nothing after a failed load.
    void SetDockState();
    BOOL IsLoadFailed() const { return m_bLoadFailed; }
    // The panes a loaded layout hid and took out of every place (the
    // layout's hidden section lists them); a pane leaves the list when it
    // shows again or goes.
    void AddHiddenBar(CKTBaseControlBar* bar);
    void ForgetHiddenBar(CKTBaseControlBar* bar);
    std::vector<CKTDockingControlBar*> HiddenBars() const;
    static BOOL s_searchHiddenBars;  // FindBarByID also looks in the hidden-bar list
    BOOL HasPendingLayout() const { return m_loaded != nullptr; }
    struct LoadedLayout;

    // ---- floating frames of the dock site (not owned) ----
    virtual BOOL AddMiniFrame(CKTMiniFrameWnd* frame);
    virtual BOOL RemoveMiniFrame(CKTMiniFrameWnd* frame);
    // The first visible floating frame (not the ignored one) under the point.
    virtual CKTMiniFrameWnd* FrameFromPoint(CPoint point, const CKTMiniFrameWnd* ignore) const;
    // The visible docked pane of a group under the screen point (not the
    // ignored window); null when none.
    CKTDockingControlBar* PaneFromPoint(CPoint point, const CWnd* ignore) const;
    // The list in z-order, topmost first.
    void SortMiniFramesByZOrder();
    const std::vector<CKTMiniFrameWnd*>& MiniFrames() const { return m_miniFrames; }
    // Holds (or lets go) the frame's window-update lock while an outline shows.
    void LockUpdate(BOOL lock);
    BOOL IsUpdateLocked() const { return m_bLockUpdate; }
    // Where the dragged window would dock with the cursor at the screen
    // point (a screen rectangle; empty when nowhere) and the side it would take.
    virtual void CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& asTab,
                                        CKTDockingControlBar*& target);
    // A floating frame moved in immediate mode: it docks once it has rested
    // over a dock bar (200 ms) or a side (220 ms). FALSE when it docked.
    virtual BOOL OnMoveMiniFrame(CKTMiniFrameWnd* frame);
    // A frame of a multi-floating pane resting over a multi-pane frame
    // joins it after the pane docking delay (not in smart mode). TRUE when
    // it took the move (result is then OnMoveMiniFrame's answer).
    BOOL MoveOverMultiPaneFrame(CKTMiniFrameWnd* frame, BOOL& result);
    // Options of floating frames (both off unless set).
    BOOL m_bFloatingPanesMaximize = FALSE;
    BOOL m_bMaximizeOnDoubleClick = FALSE;
    BOOL m_bFloatingPositionMenu = FALSE;

    // ---- hiding bars as a whole (KTDockManagerPreview.cpp) ----
    // Entering a print preview hides the auto-hide sliders and every listed
    // bar and floating frame that allows it; leaving shows exactly those
    // again. Nothing when the mode does not change.
    void SetPrintPreviewMode(BOOL preview);
    BOOL IsPrintPreviewMode() const { return m_bPrintPreview; }
    // Hides (and remembers) each visible bar of the list that allows hiding
    // in a preview, then the visible floating frames; with the hide-all
    // switch off docking panes, auto-hide strips, sliders and floating
    // frames stay.
    void HideBarsForPreview(const std::vector<CKTBaseControlBar*>& bars);
    static BOOL s_hideAllBarsInPreview;
    // Hides the visible (or auto-hidden) bars whose style carries
    // CBRS_HIDE_INPLACE, or shows exactly those again.
    virtual void HideOrShowClosableBars(BOOL show);
    BOOL AreClosableBarsHidden() const { return m_bInPlaceBarsHidden; }
    // The application became inactive: the visible floating frames hide
    // (for a frame that is no MDI child only those holding a toolbar);
    // active again: those still holding a bar show again.
    virtual void OnActivateFrame(BOOL activate);
    // Hides the visible floating frames (and remembers them), or shows
    // exactly those again without activating them.
    void ShowFloatingFrames(BOOL show);
    // Sends the message to every floating frame of the dock site.
    void BroadcastToMiniFrames(UINT message, WPARAM wParam, LPARAM lParam);
    // Sends the message to every listed bar and auto-hidden pane (with an
    // lParam of 0), then to all of that bar's descendants with lParam.
    BOOL BroadcastToBars(UINT message, WPARAM wParam, LPARAM lParam);
    // Every listed bar and floating frame recomputes its non-client area.
    virtual void RefreshNonClientAreas();
    // Every visible floating frame repaints at once, frame and children.
    void RedrawMiniFrames();

    // Places a bar rectangle against an edge of the area.
    static void AlignRectToEdge(const CRect& area, CRect& rect, DWORD alignment, BOOL horizontal, BOOL resizable);

    void GetClientAreaBounds(CRect& rect) const { rect = m_rectClientAreaBounds; }
    void GetOuterEdgeBounds(CRect& rect) const { rect = m_rectOuterEdgeBounds; }
    void SetLayoutAreaOverride(const CRect& rect) { m_rectInPlace = rect; }
    void EnableLayout(BOOL enable) { m_bEnableAdjustLayout = enable; }
    void SuspendRecalculation(BOOL suspend) { m_bDisableRecalcLayout = suspend; }

    // Process-wide settings.
    static DWORD GetDockingMode() { return s_dockingMode; }
    // The markers of smart docking over this manager's dock site, made on
    // first use; null without a dock site.
    CKTSmartDockingManager* GetSmartDockingManagerPermanent();
    CKTSmartDockingManager* GetSmartDockingManager() const { return m_smartDocking.get(); }
    static void SetDockingMode(DWORD mode, int smartTheme = 0);
    // The marker style smart mode was set with (0: the look's).
    static int GetSmartTheme() { return s_smartTheme; }
    static int GetDockSensitivity() { return s_dockSensitivity; }
    static UINT s_toolbarDockingDelay;  // ms a dragged frame rests over a dock bar before it docks
    static UINT s_paneDockingDelay;     // ms over a pane or a side
    static int s_maxDockedShare;        // percent of the client area a docked side may take

private:
    // Visible floating frames whose bars were stored maximised maximise again.
    void MaximizeStoredFrames();
    CKTDockBar* DockBarWithId(UINT id) const;
    // Makes the dock bar's window at the side and lists it; null (the
    // object gone) when the window cannot be made.
    CKTDockBar* ListNewDockBar(CKTDockBar* dockBar, DWORD alignment);
    // The auto-hide part of the layout pass: strips' offsets, and shown
    // panes slid in when the outer edge moved.
    void AfterLayoutAutoHide(const CRect& oldOuterEdge);
    void LayOutEntry(CKTBaseControlBar* bar, CRect& area, HDWP& batch);

    BOOL m_bEnableAdjustLayout = TRUE;
    BOOL m_bDisableRecalcLayout = FALSE;
    CRect m_rectInPlace;
    std::vector<CKTBaseControlBar*> m_bars;  // in layout order; not owned
    CFrameWnd* m_pParentWnd = nullptr;
    CRect m_rectClientAreaBounds;
    CRect m_rectOuterEdgeBounds;
    DWORD m_dwEnabledDockBars = 0;
    DWORD m_dwEnabledAutoHideAlignment = 0;
    BOOL m_bAutoHideOption = FALSE;
    BOOL m_bAdjustingBarLayout = FALSE;
    BOOL m_bRecalculating = FALSE;
    // The moves the running pass put into its batch, so that a batch the
    // platform refuses (and frees) can be made good at once.
    struct PendingMove {
        HWND window;
        CRect rect;
    };
    std::vector<PendingMove> m_pending;

    std::vector<HWND> m_autoHideSliders;  // the auto-hide list, by window
    std::vector<CKTMiniFrameWnd*> m_miniFrames;  // not owned
    BOOL m_bLockUpdate = FALSE;
    // The place an immediate-mode frame rests over and since when (tick clock).
    HWND m_hRestTarget = nullptr;
    int m_nRestStatus = 0;
    DWORD m_restSince = 0;
    std::unique_ptr<CKTSmartDockingManager> m_smartDocking;
    std::shared_ptr<LoadedLayout> m_loaded;  // what the last load read, until applied
    BOOL m_bLoadFailed = FALSE;
    std::vector<HWND> m_hiddenBars;  // the hidden-bar list, by window
    HWND m_hMultiTarget = nullptr;  // the multi-pane frame a dragged frame rests over
    BOOL m_bPrintPreview = FALSE;
    BOOL m_bInPlaceBarsHidden = FALSE;
    // What each of the hiding operations hid, to show exactly that again.
    std::vector<HWND> m_hiddenForPreview;
    std::vector<HWND> m_hiddenInPlace;
    std::vector<HWND> m_hiddenOnDeactivation;
    std::vector<HWND> m_hiddenByRequest;
    DWORD m_multiSince = 0;

    // The bars menu's items: command to bar, the bar's window checked
    // before use (the bar may be gone when the command arrives).
    struct BarsMenuItem {
        UINT command;
        CKTControlBar* bar;
        HWND window;
    };
    std::vector<BarsMenuItem> m_barsMenuItems;
    BOOL m_bBarsMenuShown = FALSE;
    BOOL m_bBarsMenuEnabled = FALSE;
    BOOL m_bBarsMenuToolbarsOnly = FALSE;
    UINT m_nBarsMenuCustomizeCommand = 0;
    CString m_strBarsMenuCustomizeText;

    static DWORD s_dockingMode;
    static int s_smartTheme;
    static int s_dockSensitivity;
};
