// The toolkit's MDI child frame: a class-library MDI child with a frame
// implementation and a dock manager of its own, which works with the
// toolkit MDI frame and its client area: a child without WS_SYSMENU is
// tab-managed (shown maximised as a tab, normal inside a tab group) and
// returns to its own rectangle when it gets the system menu back; its
// title, icon and colours follow it onto its tab; it may host a docking
// pane as a tabbed document, which goes back to its dock site when the
// child closes; a tab-managed child is a tab of its frame's taskbar button
// through a hidden proxy window.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxframe/CMDIChildWnd.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDITabProxyWnd.h"
#include "platform/shell/Taskbar.h"

class CKTBaseControlBar;
class CKTBaseTabImpl;
class CKTControlBar;
class CKTDockingControlBar;
class CKTMDIFrameWnd;
class CKTTabWnd;

class CKTMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CKTMDIChildWnd)
public:
    CKTMDIChildWnd();
    ~CKTMDIChildWnd() override;

    CKTFrameImpl& Impl() { return m_Impl; }
    CKTDockManager& DockManager() { return m_dockManager; }
    CKTMDIFrameWnd* GetToolkitMDIFrame() const { return m_pMDIFrame; }
    // The frame the child moved into (a detached frame or back).
    void SetToolkitMDIFrame(CKTMDIFrameWnd* frame) { m_pMDIFrame = frame; }

    // ---- overrides ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Loaded without a parent (and with *open in active detached frame*), the child opens in the
    // detached frame activated last, when there is one.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // A detached frame the user works in (or came from to click the main
    // frame's bars) takes the command first, unless it is this child's own.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    void ActivateFrame(int showCommand = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // The MDI frame keeps the child that shows a print preview.
    void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) override;

    // The child keeps the system's caption styles (as the SDI frame).
    BOOL KeepsStandardCaption() const { return CKTFrameWnd::kKeepsStandardCaption; }

    // ---- frame hooks ----
    virtual void AdjustDockingLayout(HDWP batch = nullptr);
    virtual void AdjustClientArea();
    virtual CString GetTabLabel() const;
    virtual HICON GetFrameIcon() const;
    virtual COLORREF GetTabBkColor() const { return static_cast<COLORREF>(-1); }
    virtual COLORREF GetTabTextColor() const { return static_cast<COLORREF>(-1); }
    virtual BOOL CanShowOnTabs() const { return TRUE; }
    virtual BOOL CanShowOnWindowsList() const { return TRUE; }
    // The active document's path (null without a document).
    virtual LPCSTR GetDocumentName(CObject** state);
    virtual void GetDocumentInfo(CString& title, CString& path, HICON& icon, int& flags);
    // A tabbed document cannot be torn off.
    virtual BOOL CanBeDetached() const { return m_pHostedPane == nullptr; }
    // The MDI frame closes its backstage view: posted, unless this child is
    // being destroyed (the view goes before the child does).
    virtual void CloseFrameBackstage(CKTMDIFrameWnd* frame);
    // The text of the child's taskbar tab: by the MDI frame's title styles.
    CString GetTaskbarTabText() const;

    // ---- the taskbar tab (KTMDIChildTaskbar.cpp) ----
    virtual BOOL IsTaskbarTabAllowed() const { return TRUE; }
    // The taskbar knows the child as a tab of its frame.
    BOOL HasTaskbarTab() const;
    // Allowed, taskbar tabs available, tab-managed, and the workspace (if
    // any) lets the taskbar interact.
    BOOL CanUseTaskbarTab() const;
    // Makes the proxy and registers it after the next child's tab (null:
    // the one that follows in the client area); stops at the first call
    // the taskbar refuses.
    void RegisterTaskbarTab(CKTMDIChildWnd* next = nullptr);
    void UnregisterTaskbarTab(BOOL resetClip = TRUE);
    BOOL InvalidateTaskbarPreview();
    void SetTaskbarTabOrder(CKTMDIChildWnd* next);
    void SetTaskbarTabActive();
    void SetTaskbarTabProperties(STPFLAG properties, BOOL invalidate);
    BOOL SetTaskbarThumbnailClip(CRect rect);
    void SetTaskbarTabIcon(HICON icon);
    // The window a preview shows: pane 0xE900 (or the splitter holding it), else the first child.
    CWnd* GetTaskbarPreviewWnd();
    CRect GetTaskbarThumbnailRect() const;
    // Hooks: a child's own preview bitmaps (null: the proxy renders them).
    virtual HBITMAP CreateTaskbarThumbnail(int, int) { return nullptr; }
    virtual HBITMAP CreateTaskbarLivePreview(BOOL, CPoint&) { return nullptr; }
    void ActivateFromTaskbar();
    void OnTaskbarTabActivate(UINT state, HWND other, BOOL minimized);
    int OnTaskbarTabMouseActivate(HWND top, UINT hitTest, UINT message);
    BOOL OnTaskbarTabClose();
    CKTMDITabProxyWnd& TabProxy() { return m_tabProxy; }

    // ---- the dock manager's family ----
    BOOL RegisterBar(CKTBaseControlBar* bar, BOOL tail = TRUE);
    void DockBarAt(CKTControlBar* bar, UINT alignment);
    void RemoveBar(CKTBaseControlBar* bar, BOOL destroy = FALSE, BOOL adjustLayout = FALSE, BOOL autoHide = FALSE,
                   CKTBaseControlBar* replacement = nullptr);

    // ---- tabbed documents and tabs ----
    void HostPane(CKTDockingControlBar* pane);
    CKTDockingControlBar* GetHostedPane() const { return m_pHostedPane; }
    // The window that shows the child's content: the hosted pane while it shows here, else
    // the first pane window; null without one.
    CWnd* GetContentWindow();
    CKTBaseTabImpl* GetTabHost() const;
    BOOL IsTabHighlighted() const;
    void HighlightTab(UINT interval);
    CKTTabWnd* GetTabGroup() const { return m_pTabGroup; }
    void SetTabGroup(CKTTabWnd* group) { m_pTabGroup = group; }
    BOOL IsTabRemoved() const { return m_bTabRemoved; }
    void SetTabRemoved(BOOL removed) { m_bTabRemoved = removed; }
    // Tab-managed: the client area took the system menu away.
    BOOL IsTabManaged() const { return (GetStyle() & WS_SYSMENU) == 0; }
    const CRect& GetNormalRect() const { return m_rectNormal; }
    BOOL IsActive() const { return m_bActive; }

    BOOL m_bOpenInActiveDetachedFrame = TRUE;
    BOOL m_bThumbnailClip = TRUE;
    UINT m_nTabHighlightInterval = 150;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The custom caption and borders (KTMDIChildNonClient.cpp); FALSE
    // leaves the message to the rest.
    BOOL OnNonClientMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    BOOL PaintsOwnCaption() const;
    void OnNcCalcSizeChild(NCCALCSIZE_PARAMS* params);
    void RefitNonClientArea();
    void OnChangeVisualManagerChild(WPARAM wParam, LPARAM lParam);
    void UpdateRegionForSize();
    void RepaintCaption();
    int OnCreateChild(LPCREATESTRUCT cs);
    void OnDestroyChild();
    void OnMDIActivateChild(BOOL activate, HWND deactivated);
    void OnSizeChild(UINT type, int cx, int cy);
    void OnStyleChangedChild(int kind, const STYLESTRUCT* styles);
    void OnSetTextChild();
    void RefreshTabs(BOOL activate);
    // The rectangle that puts the client area over the MDI client's client area.
    CRect CoveringRect() const;
    CWnd* MDIClient() const;
    BOOL HasTabGroups() const;

    CKTTabWnd* m_pTabGroup = nullptr;
    CKTFrameImpl m_Impl{this};
    CKTMDIFrameWnd* m_pMDIFrame = nullptr;
    BOOL m_bTabRemoved = FALSE;
    CKTDockManager m_dockManager;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
    CRect m_rectNormal;
    BOOL m_bActive = FALSE;
    CKTDockingControlBar* m_pHostedPane = nullptr;
    BOOL m_bDestroying = FALSE;
    CString m_strLastTitle;
    CKTMDITabProxyWnd m_tabProxy;
};
