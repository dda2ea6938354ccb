// The small top-level frame a bar floats in: its own caption with a row of
// caption buttons (close, pin, maximise/restore, menu), a sizing border,
// maximising to the work area, rolling up to the caption, moving itself by
// its caption (immediately, or with an outline that shows where it would
// dock) and docking its bar again.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>

#include <vector>

#include "toolkit/docking/KTDragFrameImpl.h"

class CKTBaseControlBar;
class CKTCaptionButton;
class CKTSmartDockingManager;
class CKTControlBar;
class CKTDockManager;
class CKTDockingControlBar;

// Caption-button bits of a floating frame.
constexpr DWORD kMiniFramePin = 0x01;
constexpr DWORD kMiniFrameClose = 0x02;
constexpr DWORD kMiniFramePinAlt = 0x04;
constexpr DWORD kMiniFrameMaximize = 0x08;
constexpr DWORD kMiniFrameMenu = 0x10;
// Hit codes of its caption buttons beyond the pane's.
constexpr UINT kCaptionMaximize = 26;
constexpr UINT kCaptionRestore = 27;
// Its timers.
constexpr UINT_PTR kDockTimerId = 4;
constexpr UINT_PTR kRollUpTimerId = 5;
constexpr UINT kRollUpPeriod = 250;
// A bar style bit: the floating frame rolls up while the cursor is away.
constexpr DWORD kBarAutoRollUp = 0x10;

// Pending dock kinds of an immediate-mode drag.
enum KTPendingDock { kPendingNone = 0, kPendingDock = 1, kPendingTab = 2 };

class CKTShadowManager;

class CKTMiniFrameWnd : public CWnd {
    DECLARE_SERIAL(CKTMiniFrameWnd)
public:
    CKTMiniFrameWnd();
    ~CKTMiniFrameWnd() override;
    CKTMiniFrameWnd(const CKTMiniFrameWnd&) = delete;
    CKTMiniFrameWnd& operator=(const CKTMiniFrameWnd&) = delete;

    // A popup of the given frame (its dock manager lists it); FALSE without
    // a frame parent or a dock manager.
    virtual BOOL CreateFrame(LPCSTR title, DWORD style, const RECT& rect, CWnd* parent);
    virtual BOOL CreateFrameEx(DWORD exStyle, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent);
    virtual void OnShowControlBar() {}

    // ---- the held bar ----
    virtual void AddControlBar(CKTBaseControlBar* bar);
    virtual void RemoveControlBar(CKTBaseControlBar* bar, BOOL destroyIfEmpty = FALSE, BOOL keepEmpty = FALSE);
    virtual int GetControlBarCount() const { return GetControlBar() != nullptr ? 1 : 0; }
    virtual int GetVisibleBarCount() const;
    virtual CKTBaseControlBar* GetControlBar() const;
    virtual CKTBaseControlBar* GetFirstVisibleBar() const;
    virtual DWORD GetDockingMode() const;
    virtual BOOL IsHeldBarResizable() const;
    // The held bar when its window holds the screen point (and, with
    // onlyVisible, it shows); a group frame asks its tree.
    virtual CKTBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL onlyVisible) const;
    // The given bar would take the held bar.
    virtual BOOL CanBeAcceptedBy(const CKTBaseControlBar* bar) const;
    // Where the dragged window would dock inside this frame with the cursor
    // at the screen point (a screen rectangle), whether as a tab, and the
    // pane it would join. A frame of one bar takes nothing: empty, no tab.
    virtual void CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& asTab,
                                        CKTDockingControlBar*& target);
    // Forgets the bars that cannot be found again: the held bar stays while
    // its window exists and it has an id other than -1, or it is a tabbed
    // pane with a tab.
    virtual void RemoveNonValidBars();
    // The held bar gives its place to another (the floating-bar list follows).
    virtual BOOL ReplaceControlBar(CKTBaseControlBar* old, CKTBaseControlBar* replacement);
    // The first visible docking pane becomes a tabbed document; the frame
    // then checks whether it is empty.
    virtual void ConvertToTabbedDocument();
    virtual void SizeToContent();
    virtual void AdjustLayout();
    virtual void OnBarRecalcLayout();
    virtual CString GetCaptionText() const;
    CKTDockManager* GetDockManager() const;
    // The frame this floating frame was made over (null before it exists).
    CWnd* GetOwnerFrame() const { return CWnd::FromHandlePermanent(m_hOwnerFrame); }
    BOOL HoldsToolBar() const { return m_bHostsToolbar; }

    // ---- caption and non-client area ----
    virtual void SetCaptionButtons(DWORD bits);
    DWORD GetCaptionButtonBits() const { return m_dwCaptionButtons; }
    virtual int GetCaptionHeight() const { return m_nCaptionHeight; }
    virtual void GetBorderSize(CRect& rect) const;
    // In window coordinates.
    virtual void GetCaptionRect(CRect& rect) const;
    // A screen point: 0 outside, HTCLIENT, HTCAPTION (detectCaption), a
    // caption button's code, a sizing border code, else the default answer.
    virtual LRESULT HitTest(CPoint point, BOOL detectCaption);
    virtual void CalcCaptionHeight();
    virtual void ArrangeCaptionButtons();
    CKTCaptionButton* FindButton(UINT hit) const;
    // Code 25 on a frame holding a toolbar with quick customisation: the
    // popup of its "Add or Remove Buttons" menus; nothing otherwise.
    void ShowCaptionMenu(UINT hit);
    // The held bar is a toolbar whose customise button offers quick customisation.
    BOOL HasQuickCustomizeMenu() const;
    // A menu bar with a customise button floats with the menu button alone.
    static BOOL IsMenuBarWithCustomizeButton(CKTBaseControlBar* bar);
    const std::vector<CKTCaptionButton*>& CaptionButtons() const { return m_buttons; }
    virtual void TrackCaptionButtons(CPoint screenPoint);
    virtual void ResetCaptionButtons();
    virtual void DrawBorderArea(CDC* dc, CRect window);
    virtual void DrawCaptionButtons(CDC* dc);
    // Draws the whole non-client area into the DC (window coordinates).
    void DrawNonClient(CDC* dc);
    BOOL IsActive() const { return m_bActive; }
    void SetActive(BOOL active);

    // ---- size and state ----
    virtual void Maximize();
    virtual void RestoreSize();
    BOOL IsMaximized() const { return FindButton(kCaptionRestore) != nullptr; }
    // Clears the stored maximised state of the frame's bars; TRUE when any
    // was set. A single frame keeps none.
    virtual BOOL ClearMaximizedState() { return FALSE; }
    virtual void GetMinTrackSize(CSize barMinimum, MINMAXINFO* info) const;
    void SetRollUpTimer();
    void KillRollUpTimer();
    virtual void OnSetRollUpTimer();
    virtual void OnKillRollUpTimer();
    virtual void OnCheckRollState();
    virtual BOOL ShouldRollUp() const;
    virtual BOOL IsCursorOnFrame() const;
    BOOL IsRolledUp() const { return m_bRolledUp; }
    BOOL IsPinned() const { return m_bPinned; }
    void SetPinned(BOOL pinned) { m_bPinned = pinned; }
    virtual BOOL CanClose();
    virtual void CloseMiniFrame();
    virtual void StoreRecentFloatingRect();
    const CRect& RecentFloatingRect() const { return m_rectRecentFloatingRect; }
    void SetRecentFloatingRect(const CRect& rect) { m_rectRecentFloatingRect = rect; }

    // ---- moving and docking ----
    virtual void EnterDragMode(HWND windowToDestroy = nullptr);
    virtual void OnCapture(BOOL on);
    BOOL IsCaptured() const { return m_bCaptured; }
    virtual BOOL IsDockTargetUnderCursor() const;
    virtual CKTBaseControlBar* DockFrame(BOOL& wasDocked);
    virtual CKTBaseControlBar* DockControlBarStandard(BOOL& wasDocked);
    // 1: nothing done; 0: handled (docked or refused).
    virtual int DockToTarget(int kind, CKTBaseControlBar* target, int dockMethod);
    virtual void DockToRecentPos();
    virtual BOOL NotifyFrameOfMove();
    void SetDockTimer(UINT period);
    void KillDockTimer();
    BOOL HasDockTimer() const { return m_bDockTimer; }
    void BlockNextMove() { m_bBlockMove = TRUE; }
    void MoveBy(CPoint offset);
    CKTDragFrameImpl& DragFrame() { return m_dragFrame; }
    // The drag outline is recomputed at once.
    void MoveDragFrameNow();
    int GetPendingDockKind() const { return m_nDockKind; }
    void SetPendingDock(int kind, CKTBaseControlBar* target);

    // The frame's record in a layout archive. Loading checks what it reads
    // and makes the window under the parent for loading; a bad or cut
    // record raises an archive exception and leaves no window.
    void Serialize(CArchive& archive) override;
    int GetStoredBarId() const { return m_nStoredBarId; }
    // Takes the bar of the stored id into this frame; without one the
    // frame destroys itself (FALSE).
    virtual BOOL SetDockState(CKTDockManager* manager);
    // The registry state of the bars the frame holds (each under its own
    // id); FALSE when one fails.
    virtual BOOL SaveState(LPCSTR profile);
    virtual BOOL LoadState(LPCSTR profile);
    static CWnd* s_pParentForLoading;

    // Every floating frame of the process, by window handle.
    static const std::vector<HWND>& AllFrames();
    static CKTBaseControlBar* FindFloatingBarByID(UINT id);
    // A floating bar of exactly the class; with searchTabs also a tab of a
    // floating tabbed pane.
    static CKTBaseControlBar* FindFloatingBarByClass(CRuntimeClass* barClass, BOOL searchTabs);
    static void AddRemoveBarFromGlobalList(CKTBaseControlBar* bar, BOOL add);
    // Redraws every floating frame (with its descendants when asked).
    static void RedrawAll(BOOL descendants);

    // A menu was just torn off into the bar this frame holds: the menu hides
    // and the frame follows the mouse until the left button is released
    // (TRUE: the menu window is closed) or the right button or Esc gives up
    // (FALSE: the menu shows again; the caller drops the bar). FALSE at once,
    // the menu shown again, when another window holds the capture.
    virtual BOOL TearOffPopupMenu(CWnd* menu);

    // ---- tooltips and shadow ----
    // One tool per caption button (ids 1..n, texts asked for when shown); the
    // tools are made again when their count differs from the buttons' (or
    // always with force) and follow the buttons' places.
    void RebuildTooltips(BOOL force = FALSE);
    void UpdateTooltipRects();
    HWND GetTooltip() const { return m_hTooltip; }
    // The tooltip text of a caption button: its own, else its kind's.
    virtual CString GetButtonTooltip(const CKTCaptionButton& button) const;
    // The drop shadow through the frames' shadow service (none without
    // one): made when shown and wanted, following the frame, gone when hidden.
    void UpdateShadow(BOOL updateNow);
    void DeleteShadow();
    BOOL HasShadow() const { return m_pShadow != nullptr; }
    CKTShadowManager* GetShadow() const { return m_pShadow.get(); }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnShowWindow(BOOL show, UINT status);
    void OnWindowPosChanged(WINDOWPOS* pos);
    // The active state changed: the shadow is repainted in its colour.
    void OnActiveStateChanged();
    void CreateTooltip();
    void DestroyTooltip();
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnNcDestroy();
    void PostNcDestroy() override { delete this; }
    void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    BOOL OnNcActivate(BOOL active);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcMouseMove(UINT hit, CPoint point);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    BOOL OnSetCursor(CWnd* window, UINT hit, UINT message);
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnWindowPosChanging(WINDOWPOS* pos);
    // A floating toolbar's frame is sized to whole button rows and columns.
    void OnSizing(UINT edge, LPRECT rect);
    void OnMoving(UINT edge, LPRECT rect);
    void OnExitSizeMove();
    int OnMouseActivate(CWnd* topParent, UINT hit, UINT message);
    void OnSetFocus(CWnd* previous);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCancelMode();
    void OnCaptureChanged(CWnd* gaining);
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnClose();
    void OnTimer(UINT_PTR id);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnSettingChange(UINT flags, LPCSTR section);
    LRESULT OnCheckEmptyState(WPARAM, LPARAM);
    // A new look: caption height, frame and painting follow it.
    LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    // The idle command update the dock site passes on reaches the bars.
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

protected:

    CKTCaptionButton* AddCaptionButton(UINT hit);
    void DeleteCaptionButtons();
    void RedrawCaptionButton(CKTCaptionButton* button);
    CKTCaptionButton* ButtonFromPoint(CPoint screenPoint) const;
    virtual void RunCaptionButton(UINT hit);
    // Ends a drag: capture, flags, outline and the dock manager's lock.
    void EndDragMode();
    void MoveWithCursor(CPoint cursor);
    // Smart docking: the markers follow the cursor while the frame moves;
    // the release docks at the highlighted one.
    CKTSmartDockingManager* SmartDocking() const;
    // TRUE while the drag previews a tab (the frame then stays where it is).
    BOOL TrackSmartMarkers(CPoint cursor);
    // The pane a smart drag previews a tab on: the first pane of another
    // floating frame under the cursor on its caption, or the pane under the
    // cursor on its caption or tab areas; null when none takes the tab.
    CKTDockingControlBar* SmartTabTargetAt(CPoint cursor) const;
    // The marker the release docks at: a tab preview drops as the centre
    // one (the preview goes first); -1 with Ctrl held.
    int ReleasedMarker(CKTSmartDockingManager* smart);
    virtual BOOL DockAtSmartMarker(BOOL& wasDocked);
    // With no pane under the cursor the central group stands on the client
    // area while the cursor is over it (TRUE then), its middle offered where
    // the bar may become a tabbed document.
    BOOL PlaceCentralGroupOnClientArea(CKTSmartDockingManager& smart, CPoint cursor);
    // The release on the group's middle over the client area makes the
    // frame's pane a tabbed document.
    BOOL DropsAsTabbedDocument() const;
    // The pane the central markers stand over: a docked pane under the
    // cursor, or a pane of another multi-pane frame there where the held
    // panes may float together with it.
    virtual CKTDockingControlBar* SmartTargetAt(CPoint cursor) const;
    // The side a smart marker docks at (0 for the centre and for none).
    static DWORD MarkerSide(int marker);
    static BOOL IsControlHeld();
    // The held pane may join the target's tabs (the centre marker's docking).
    BOOL CanDockAsTabOnto(CKTDockingControlBar* target) const;
    // What a tab drop onto the target previews: its tabbed pane, else itself (screen).
    static CRect TabTargetRect(CKTDockingControlBar* target);
    void StopSmartMarkers();
    // A loaded frame takes a bar from wherever it is (another frame, a dock
    // bar, a group) as one of its own, floating; the caller adds it.
    void TakeStoredBar(CKTControlBar* bar);

    BOOL m_bBlockMove = FALSE;
    BOOL m_bActive = FALSE;
    int m_nCaptionHeight = 0;
    std::vector<CKTCaptionButton*> m_buttons;  // owned, in creation order
    DWORD m_dwCaptionButtons = 0;
    HWND m_hDockTarget = nullptr;
    HWND m_hSmartTarget = nullptr;  // the pane under the central group
    HWND m_hHeldBar = nullptr;
    BOOL m_bCaptured = FALSE;
    BOOL m_bMoved = FALSE;
    CPoint m_ptCapture;
    int m_nDockKind = kPendingNone;
    int m_nMinTrackWidth = 0;
    int m_nMinTrackHeight = 0;
    UINT m_nPressedButton = 0;
    UINT m_nHotButton = 0;
    BOOL m_bButtonCapture = FALSE;
    CRect m_rectRedraw;
    BOOL m_bRolledUp = FALSE;
    int m_nUnrolledHeight = 0;
    BOOL m_bPinned = FALSE;
    CRect m_rectMaximizedFrom;
    CKTDragFrameImpl m_dragFrame;
    BOOL m_bKeepEmpty = FALSE;
    HWND m_hOwnerFrame = nullptr;
    HWND m_hWindowToDestroy = nullptr;
    BOOL m_bHostsToolbar = FALSE;
    CKTDockManager* m_pDockManager = nullptr;
    int m_nStoredBarId = 0;
    CRect m_rectRecentFloatingRect{0, 0, 100, 100};
    BOOL m_bDockTimer = FALSE;
    HWND m_hTooltip = nullptr;
    std::unique_ptr<CKTShadowManager> m_pShadow;  // the frame shadow while the frame shows
    HWND m_hFocusToRestore = nullptr;  // a toolbar frame hands the focus back after sizing
};
