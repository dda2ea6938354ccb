// The docking brain of one frame (the dock site): the ordered list of what
// is docked to the frame's sides (dock bars, then panes and their sliders),
// the layout pass that lays them out around the client area in one
// deferred batch, docking at a side, finding bars, and the process-wide
// docking settings. The manager owns none of the bars: they are windows of
// the frame.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

class CFrameWnd;
class CKTBaseControlBar;
class CKTControlBar;
class CKTDockBar;
class CKTDockingControlBar;
class CKTMiniFrameWnd;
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
    // Records the auto-hide sides (and makes the plain dock sides they need).
    BOOL EnableAutoHideSides(DWORD alignment, BOOL option = TRUE);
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
    virtual CKTBaseControlBar* FindBarByID(UINT id) const;
    // The first listed bar (of the class, when given) whose window rect,
    // inflated by the sensitivity unless exact, holds the screen point.
    virtual CKTBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exact,
                                                   CRuntimeClass* barClass = nullptr) const;
    // The layout pass: every listed bar in one deferred batch (or the caller's).
    virtual void AdjustDockingLayout(HDWP batch = nullptr);
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void FixupVirtualRects();
    // Cuts a docked rectangle (frame client coordinates) to the maximum
    // docked share of the client area; TRUE when it was cut.
    virtual BOOL LimitDockedRect(CRect& rect, DWORD alignment) const;
    BOOL DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const;
    // The bars context menu: none without a menu service.
    BOOL ShowBarsMenu(CPoint point);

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
    // Options of floating frames (both off unless set).
    BOOL m_bFloatingPanesMaximize = FALSE;
    BOOL m_bMaximizeOnDoubleClick = FALSE;
    BOOL m_bFloatingPositionMenu = FALSE;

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
    CKTDockBar* DockBarWithId(UINT id) const;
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

    std::vector<CKTMiniFrameWnd*> m_miniFrames;  // not owned
    BOOL m_bLockUpdate = FALSE;
    // The place an immediate-mode frame rests over and since when (tick clock).
    HWND m_hRestTarget = nullptr;
    int m_nRestStatus = 0;
    DWORD m_restSince = 0;
    std::unique_ptr<CKTSmartDockingManager> m_smartDocking;

    static DWORD s_dockingMode;
    static int s_smartTheme;
    static int s_dockSensitivity;
};
