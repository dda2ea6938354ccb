// A floating frame that holds several docking panes at once, arranged by
// its own group tree with sliders as docked panes are. Panes dropped on it
// join it beside the pane under the cursor; docked back, every pane goes
// to its own recent place. Panes made with the multi-floating bar style
// float in one.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"

// A bar style bit: the pane floats in a multi-pane frame.
constexpr DWORD kBarFloatMulti = 0x0040;

class CKTMultiMiniFrameWnd : public CKTMiniFrameWnd {
    DECLARE_SERIAL(CKTMultiMiniFrameWnd)
public:
    CKTMultiMiniFrameWnd();
    ~CKTMultiMiniFrameWnd() override;

    void AddControlBar(CKTBaseControlBar* bar) override;
    void RemoveControlBar(CKTBaseControlBar* bar, BOOL destroyIfEmpty = FALSE, BOOL keepEmpty = FALSE) override;
    int GetControlBarCount() const override { return static_cast<int>(m_container.Panes().size()); }
    int GetVisibleBarCount() const override { return m_container.GetVisiblePaneCount(); }
    CKTBaseControlBar* GetControlBar() const override;
    CKTBaseControlBar* GetFirstVisibleBar() const override;
    CKTBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL onlyVisible) const override;
    // Some pane of the group can be resized.
    BOOL IsHeldBarResizable() const override;
    CString GetCaptionText() const override;
    void OnShowControlBar() override;
    void AdjustLayout() override;
    void SizeToContent() override {}
    void OnBarRecalcLayout() override { AdjustLayout(); }
    void DockToRecentPos() override;
    void CloseMiniFrame() override;
    // The frame rolls up while any of its panes asks for it.
    void OnSetRollUpTimer() override;
    void OnKillRollUpTimer() override;
    // The record of a single frame, then the tree of its panes.
    void Serialize(CArchive& archive) override;
    // Takes every pane of the loaded tree; emptied, the frame goes.
    BOOL SetDockState(CKTDockManager* manager) override;
    // Every pane of the frame keeps its own registry state.
    BOOL SaveState(LPCSTR profile) override;
    BOOL LoadState(LPCSTR profile) override;
    // Clears the stored maximised state of every pane and of every tab of
    // its tabbed panes; TRUE when any was set.
    BOOL ClearMaximizedState() override;
    // Some pane of the frame and the bar accept each other.
    BOOL CanBeAcceptedBy(const CKTBaseControlBar* bar) const override;
    // The place beside (or the tabs of) the pane of the tree under the
    // point; nothing while the frame is rolled up.
    void CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& asTab,
                                CKTDockingControlBar*& target) override;
    // The tree drops the panes that cannot be found again (no id, a tabbed
    // pane without tabs); the first pane left becomes the held bar.
    void RemoveNonValidBars() override;
    // Every pane becomes a tabbed document; the emptied frame goes.
    void ConvertToTabbedDocument() override;
    // Every pane keeps the frame's recent floating rectangle.
    void StoreRecentFloatingRect() override;
    // Every pane lays out its non-client area again.
    void RefreshPanes();

    // A pane of the frame shows or hides: the frame shows with its first
    // visible pane and hides with its last.
    virtual void OnShowBar(CKTDockingControlBar* pane, BOOL show);
    // Docks a dragged pane beside the pane of the tree under the cursor, at
    // the side whose edge band holds the cursor; 0 when docked, 1 when no
    // pane edge is there.
    virtual int DockBar(CKTDockingControlBar* pane);
    // Takes the panes of another multi-pane frame beside the pane under the
    // cursor (at the edge band holding it) or, over its caption or tabs, as
    // its tabs; 0 when merged.
    virtual int DockFrame(CKTMultiMiniFrameWnd* other, int method);
    // Docks a pane of the frame back to its recent place; its place in the
    // frame is remembered.
    virtual void DockPaneBack(CKTDockingControlBar* pane);
    // Takes a pane back into the place of the frame its record names; FALSE,
    // with the pane where it was, when that place is gone.
    virtual BOOL AddRecentBar(CKTDockingControlBar* pane);
    // The pane's floating record names a place in this frame's tree.
    BOOL HoldsRecentPlaceOf(CKTDockingControlBar* pane) const;
    virtual BOOL RegisterPane(CKTDockingControlBar* pane);
    // Puts the replacement (a tabbed pane made for the old one) into the old
    // pane's slot; FALSE, with nothing changed, when the old one has none.
    BOOL ReplaceControlBar(CKTBaseControlBar* old, CKTBaseControlBar* replacement) override;
    // The pane the frame gives the focus back to.
    void SetLastActiveBar(CKTDockingControlBar* pane);
    CKTDockingControlBar* GetLastActiveBar() const;

    // ---- docking as a group (KTMultiMiniFrameDock.cpp) ----
    // Docks the pane beside the target pane of this frame at the side;
    // FALSE, with the pane where it was, when refused.
    BOOL InsertPane(CKTDockingControlBar* pane, CKTDockingControlBar* target, DWORD side);
    // Takes another multi-pane frame's tree whole: beside the target pane
    // at the side, or (side 0) its visible panes as tabs of the target; the
    // emptied frame goes. 0 when merged, 1 when refused.
    int MergeFrame(CKTMultiMiniFrameWnd* other, CKTDockingControlBar* target, DWORD side);
    // The frame's visible panes dock as one group: at a frame side (a new
    // group keeping the frame's tree), beside a docked pane, or as tabs of
    // a pane. FALSE, with the frame as it was, when refused.
    BOOL DockGroupAtSide(DWORD side, BOOL outerEdge = FALSE);
    BOOL DockGroupBeside(CKTDockingControlBar* target, DWORD side);
    BOOL DockGroupAsTabs(CKTDockingControlBar* target);
    // The dock manager's docking of a dragged frame: the whole group goes.
    int DockToTarget(int kind, CKTBaseControlBar* target, int dockMethod) override;
    // DockToTarget without the drag's continuation: 0 when the group docked.
    int DockGroupToTarget(int kind, CKTBaseControlBar* target);
    // The end of an outline drag: another multi-pane frame under the cursor
    // takes this one whole, else the group docks where the cursor says.
    CKTBaseControlBar* DockControlBarStandard(BOOL& wasDocked) override;
    // The visible pane under the screen point (null when none).
    CKTDockingControlBar* PaneFromPoint(CPoint point) const;
    CKTBarContainerManager& Container() { return m_container; }
    const CKTBarContainerManager& Container() const { return m_container; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnSetFocus(CWnd* previous);
    LRESULT OnCheckEmptyState(WPARAM, LPARAM);
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL AnyPaneRollsUp() const;
    // The smart markers' release docks the whole group, or merges the frame
    // into the multi-pane frame under the cursor.
    BOOL DockAtSmartMarker(BOOL& wasDocked) override;
    // Panes that left the container with a group: out of the frame's
    // bookkeeping; an emptied frame goes when its check comes.
    void ReleaseMovedPanes(const std::vector<HWND>& panes);
    // While the left button is held, the window takes a press at the cursor
    // (a pane's press moves its floating frame).
    static void ContinueDragWith(HWND window);
    // The visible panes of the frame given become tabs of the target (or of
    // the tabbed pane it sits in); FALSE when none could.
    static BOOL DockAsTabsOf(CKTMultiMiniFrameWnd* from, CKTDockingControlBar* target);
    // The panes, by window, so that a pane gone meanwhile is skipped.
    std::vector<HWND> PaneWindows() const;

    CKTBarContainerManager m_container;
    HWND m_hLastFocused = nullptr;
};
