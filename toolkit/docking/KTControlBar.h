// A bar that docks in a dock bar's rows: its preferred place and size (the
// docked rect record), minimum size and stretching, its margins and
// gripper, docking by method, the recent dock information and its state in
// the registry.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTRecentDockInfo.h"

class CKTDockManager;
class CKTMiniFrameWnd;
class CKTBaseTabWnd;
class CKTBaseTabbedBar;

constexpr int kGripperThickness = 7;

// Commands of the window-position menu.
constexpr UINT kPositionFloating = static_cast<UINT>(-102);
constexpr UINT kPositionDocking = static_cast<UINT>(-103);
constexpr UINT kPositionAutoHide = static_cast<UINT>(-104);
constexpr UINT kPositionHide = static_cast<UINT>(-105);
constexpr UINT kPositionTabbedDocument = static_cast<UINT>(-106);

class CKTControlBar : public CKTBaseControlBar {
    DECLARE_DYNAMIC(CKTControlBar)
public:
    CKTControlBar();
    ~CKTControlBar() override;

    virtual BOOL IsInDragMode() const { return m_bDragMode; }
    virtual void GetMinSize(CSize& size) const { size = m_sizeMin; }
    // How much shorter the window is than the docked rect record along the
    // bar's orientation (0 when not shorter).
    virtual int ShortfallFromVirtualSize() const;
    virtual int ExcessOverMinSize() const;
    virtual BOOL DoesAllowSiblingBars() const { return !m_bExclusiveRow; }
    void CopyState(CKTBaseControlBar* other) override;
    virtual BOOL AllowsListingInBarsMenu() const { return TRUE; }
    virtual void GetBarName(CString& name) const;
    virtual void SetExclusiveRowMode(BOOL exclusive) { m_bExclusiveRow = exclusive; }
    virtual BOOL GetExclusiveRowMode() const { return m_bExclusiveRow; }
    virtual void AttachToDockBar(CKTDockBar* dockBar, int method);
    virtual CSize CalcSize(BOOL vertical) { return CSize(0, 0); }
    virtual CSize MoveToRect(CRect rect, BOOL noMinSize);
    virtual int StretchBar(int delta);
    virtual void ApplyRecordedDockState(CKTDockManager* manager);
    // A bar the dock manager lists itself (it cannot float) takes the
    // rectangle and visibility its own state recorded.
    void ApplyRecordedListedPlace();
    // Whether a drag at the cursor tears the bar off its dock bar (docked)
    // or brings it close enough to dock (not docked); the dock bar found
    // under the cursor is handed out.
    virtual BOOL IsChangeState(int sensitivity, CKTDockBar*& dockBar);
    virtual BOOL CreateBar(LPCSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                           DWORD controlBarStyle);
    virtual BOOL CreateBarEx(DWORD exStyle, LPCSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                             DWORD controlBarStyle);
    virtual CSize CalcSizeChange(CRect rect) const;
    virtual void AdjustSizeImmediate(BOOL recalcLayout = TRUE);
    virtual BOOL OnBeforeDock(CKTBaseControlBar** dockBar, LPCRECT rect, int method) { return TRUE; }
    virtual void OnDockedToBar(CKTBaseControlBar*, LPCRECT, int) {}
    virtual void OnBeforeStretch(CRect&) {}
    virtual void OnAfterStretch(int) {}
    virtual void ReparentToDockBar(CKTDockBar* dockBar, int method);
    virtual BOOL DockToBar(CKTDockBar* dockBar, LPCRECT rect, int method);
    virtual void StoreRecentDockInfo();
    virtual void EnterDragMode(BOOL changeHotPoint);
    // As EnterDragMode, with the cursor's screen position given.
    void EnterDragModeAt(CPoint cursor, BOOL changeHotPoint);
    virtual void SetDragMode(BOOL on) { m_bDragMode = on; }
    virtual void PrepareToggle();
    // The window-position menu (float, dock, tabbed document, auto hide,
    // hide); FALSE when there is no menu to show.
    virtual BOOL ShowPositionMenu(CPoint point);
    // Fills the position menu for the bar's state; FALSE when there is none.
    BOOL BuildPositionMenu(CMenu& menu);
    // Runs a chosen position command on the bar of the window, while it still exists.
    static void RunPositionCommand(HWND self, UINT command);
    virtual BOOL OnBeforeShowPositionMenu(CMenu*) { return TRUE; }
    void RunPositionCommand(UINT command);
    virtual BOOL OnBeforePositionMenuCommand(UINT) { return TRUE; }
    virtual void LoadPositionMenuItemText(UINT stringId, CString& text);
    virtual void OnAutoHideCommand() {}
    // Closes the floating frame the bar is alone in, when that frame may close.
    virtual void OnHideCommand();
    virtual void OnTabbedDocumentCommand(BOOL) {}
    // Never in auto-hide mode; on an MDI frame when it takes tabbed documents.
    BOOL CanBeTabbedDocument() const override;
    // ---- floating ----
    BOOL FloatBar(CRect rect, int method, BOOL show = TRUE) override;
    // A new floating frame at the screen rectangle (null on failure).
    virtual CKTMiniFrameWnd* FloatAt(CRect rect);
    virtual BOOL OnBeforeFloat(CRect&, int) { return TRUE; }
    virtual void OnAfterFloat();
    // The floating frame the bar sits in (null when none).
    CKTMiniFrameWnd* GetParentMiniFrame() const;
    // The tab window holding the bar as a tab (directly or through a
    // docking wrapper) and the window that stands for the bar there; null
    // when the bar is no tab.
    CKTBaseTabWnd* GetParentTabWnd(HWND* standIn = nullptr) const;
    // The tabbed pane whose tab the bar is; null when none.
    CKTBaseTabbedBar* GetParentTabbedBar() const;
    // What a floating bar would dock to with the cursor at the screen point:
    // 1 the dock bar handed out, 2 a frame side, 0 nothing.
    virtual int FindDockingSite(CPoint cursor, CKTBaseControlBar*& target);
    // Docks where the cursor is (a dock bar near it); FALSE when nowhere.
    virtual BOOL DockByMouse(CKTBaseControlBar* target);
    // Back to the recent docked place (double click, Escape).
    virtual BOOL DockToRecentPlace();
    // Docks the bar at the first dock bar that takes it, through the dock
    // site's manager (FALSE: the manager of the frame the bar sits in).
    void DockToFrame(BOOL useDockSite);
    CRuntimeClass* m_pMiniFrameRTC = nullptr;  // the class of the floating frame (null: the plain one)

    // Ends a running drag as a cancelled one: capture and flags released.
    void EndDrag();
    BOOL IsDragging() const { return m_bDragging; }

    BOOL IsResizable() const override { return FALSE; }
    BOOL CanBeDocked(CKTBaseControlBar* dockBar) const override;
    BOOL DockControlBar(CKTDockBar* dockBar, LPCRECT rect, int method) override;
    void OnAfterDock(CKTBaseControlBar* target, LPCRECT rect, int method) override;
    void UnDockControlBar(BOOL delay) override;
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override;
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override;

    // The docked rect record: the bar's preferred place and size in its
    // parent's client coordinates.
    void RecordDockedRect();
    void ResizeKeepOrigin(CSize size);
    void OffsetDockedRect(int dx, int dy);
    void GetDockedRectOnScreen(CRect& rect) const;
    const CRect& DockedRect() const { return m_rectVirtual; }
    // Moves the bar across its row (x for a side dock bar, y for a top or
    // bottom one), the record with it; answers the batch to go on with.
    HDWP ShiftInRow(DWORD alignment, int delta, HDWP batch = nullptr);
    BOOL IsPointBeforeBar(CPoint point, BOOL screen) const;
    void RecordRecentDockedRect();
    // Takes the margins (and the gripper) off a rectangle.
    void CalcInnerRect(CRect& rect, BOOL horizontal) const;
    void SetMargins(int left, int top, int right, int bottom, BOOL transparent);
    // The rectangle's four sides are the left, top, right and bottom margins.
    void SetMarginsFromRect(const CRect& margins, BOOL transparent);
    BOOL IsGripperShown() const { return (m_dwStyle & kBarGripper) != 0 && (m_dwStyle & kBarFloating) == 0; }
    BOOL HasTransparentNonClient() const { return m_bTransparentNonClient; }
    void SetMinSize(CSize size) { m_sizeMin = size; }
    CKTRecentDockInfo& RecentDockInfo() { return m_recentDockInfo; }
    // The maximised state of the floating frame the bar was stored in
    // ("IsMaximized"); a loaded layout maximises such a frame again.
    BOOL IsStoredMaximized() const { return m_bMaximized; }
    void SetStoredMaximized(BOOL maximized) { m_bMaximized = maximized; }
    // The registry key of the bar's place ("...DAVIControlBar-<id>[<uid hex>]").
    CString PlaceKey(LPCSTR profile, int index, UINT uid) const;

protected:
    // A bar destroyed while docked leaves its dock bar (quietly when the
    // dock bar itself is going).
    void OnDestroy();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnCancelMode();
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnCaptureChanged(CWnd* gaining);
    void OnContextMenu(CWnd* window, CPoint point);
    DECLARE_MESSAGE_MAP()

protected:
    BOOL m_bMovedToOtherRow = FALSE;
    int m_bFirstInGroup = 1, m_bLastInGroup = 1, m_bActiveInGroup = 1;
    int m_nLeftMargin = 6, m_nRightMargin = 6, m_nTopMargin = 2, m_nBottomMargin = 2;
    BOOL m_bTransparentNonClient = FALSE;
    int m_nMRUWidth = 32767;
    CRect m_rectVirtual;
    CRect m_rectDrag;
    BOOL m_bDragging = FALSE;
    int m_nID = 0;
    CPoint m_dragHotPoint;
    CPoint m_lastCursor;  // screen; where the last drag step ended
    BOOL m_bDoubleClickPending = FALSE;
    BOOL m_bDragMode = FALSE;
    BOOL m_bExclusiveRow = FALSE;
    int m_nPinState = 0;
    BOOL m_bMaximized = FALSE;
    CSize m_sizeMin{1, 1};
    CKTRecentDockInfo m_recentDockInfo;
    CRect m_rectRecentDockedFromRegistry;
    BOOL m_bRecentFloatingState = FALSE;
    HWND m_hEmptiedFrame = nullptr;  // a floating frame left during a mouse drag
};
