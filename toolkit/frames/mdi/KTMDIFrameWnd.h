// The toolkit's MDI frame: a class-library MDI frame that embeds the SDI
// frame's frame implementation and dock manager and adds what only an MDI
// frame has: the toolkit client area (plain MDI, MDI tabs, tab groups or
// the ribbon's caption tabs), window lists in its popup menus, tabbed
// documents (docking panes shown as MDI children and back), and the
// record tooltips keep their place by while it lives. The looks read its
// ribbon bar and caption state; a light box over it is its close handler.
// Thread contract: user-interface thread only.
#pragma once

#include <map>

#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTRegisteredMessage.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTBaseControlBar;
class CKTControlBar;
class CKTDockingControlBar;
class CKTMDIChildWnd;
class COleClientItem;
class CKTMiniFrameWnd;
class CKTPopupMenu;
class CKTRibbonBar;
class CKTTabWnd;
struct CKTWindowsNavigatorItem;

// The detached frames' messages (see KTMDIFrameDetached.cpp).
extern KTRegisteredMessage VIVI_ON_ACTIVATE_MDI_TEAR_OFF_FRAME;
extern KTRegisteredMessage VIVI_POST_ACTIVATE_MDI_TEAR_OFF_FRAME;
extern KTRegisteredMessage VIVI_REACTIVATE_DETACHED_FRAME;
extern KTRegisteredMessage VIVI_RESET_DETACHED_FRAME;
extern KTRegisteredMessage VIVI_SYNC_FRAME_OPTIONS;

class CKTRibbonBackstageView;
class CKTMDIFrameWnd : public CMDIFrameWnd, public CKTFrameCaptionLookQueries {
    DECLARE_DYNCREATE(CKTMDIFrameWnd)

public:
    CKTMDIFrameWnd();
    ~CKTMDIFrameWnd() override;

    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    BOOL KeepsStandardCaption() const { return CKTFrameWnd::kKeepsStandardCaption; }
    KTFrameCaptionState GetCaptionState() const override;
    CKTFrameImpl& Impl() { return m_Impl; }
    CKTDockManager& DockManager() { return m_dockManager; }
    CKTMainClientAreaWnd& GetClientArea() { return m_wndClientArea; }
    // Whether the MDI windows leave the client area's redrawing on while
    // its children change (the MDI windows' no-redraw-lock option).
    BOOL IsRedrawLockSuppressed() const;

    // ---- overrides ----
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL LoadFrame(UINT resourceId, DWORD defaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    void GetMessageString(UINT id, CString& message) const override;
    void RecalcLayout(BOOL notify = TRUE) override;
    BOOL NegotiateBorderSpace(UINT borderCmd, LPRECT borderRect) override;
    void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) override;
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void OnUpdateFrameMenu(HMENU menuAlt) override;
    HMENU GetWindowMenuPopup(HMENU menuBar) override;
    // Leaving the context-help mode takes the toolbars' mouse hook out.
    void ExitHelpMode() override;

    // The help calls: a call with data 0 goes to the context-help mode
    // while it runs, every other call to the application.
    void WinHelp(DWORD_PTR data, UINT command = 0x0001);
    void HtmlHelp(DWORD_PTR data, UINT command = 0x000F);

    // ---- frame hooks ----
    virtual void AdjustDockingLayout(HDWP batch = nullptr);
    virtual BOOL OnMoveMiniFrame(CKTMiniFrameWnd* frame);
    // The context menu of a tab (flags 0x10: a tabbed document's tab; the
    // client area's menu flags after a drop); TRUE when it showed one.
    virtual BOOL OnShowMDITabContextMenu(CPoint point, DWORD flags, BOOL afterDrop = FALSE);
    // The client area's factory of tab windows (null when memory runs out).
    virtual CKTTabWnd* CreateMDITabWnd();
    virtual void GetDocumentWindows(CList<CKTWindowsNavigatorItem*, CKTWindowsNavigatorItem*>& list);
    virtual void ActivateMDIChild(CMDIChildWnd* child);
    virtual BOOL OnNewDocumentButton();
    virtual CKTMDIChildWnd* CreateTabbedDocument(CKTDockingControlBar* pane);
    virtual BOOL RestoreTabbedDocument(CKTMDIChildWnd* child);
    virtual BOOL GetFrameFlag() const { return m_bFrameFlag; }
    virtual CString GetFrameTitle(CFrameWnd* frame) const;
    // The tooltip of a child's tab in the ribbon caption; FALSE leaves it to the tab.
    virtual BOOL GetCaptionTabToolTip(CWnd*, int, CString&) { return FALSE; }
    // The menu goes to the menu bar (or the ribbon); TRUE when it did.
    virtual BOOL SetMenuToBars(HMENU menu);
    // The client item active in place in the active view's document; null in a print preview.
    virtual COleClientItem* GetInPlaceActiveItem();
    virtual void OnMDIClientStyleChanging(int, STYLESTRUCT*) {}
    virtual BOOL OnEraseMDIClientArea(CDC*) { return FALSE; }
    virtual void OnMDIClientAreaMoved(const CRect&, const CRect&) {}
    virtual BOOL OnShowCustomizePopup(CKTPopupMenu* popup);
    virtual BOOL OnDrawMenuImage(CDC* dc, const CKTToolbarMenuButton& button, const CRect& rect);
    // The text of the ribbon element behind a menu item; FALSE without a ribbon or element.
    virtual BOOL GetMenuItemTooltip(const CKTToolbarButton& button, CString& text);
    virtual CSize GetBadgeSizeHook(UINT, ULONGLONG, const CKTToolbarButton&) { return CSize(-1, -1); }
    virtual void ShowClosableBars(BOOL show);
    virtual void AdjustClientArea();
    virtual CKTMDIChildWnd* CreateNewWindow(LPCSTR name, CObject* state);
    // The class of the state objects this frame's children hand out with
    // their document names (none: stored state objects are not reopened).
    virtual CRuntimeClass* GetDocumentStateClass() const { return nullptr; }
    // The client area's state (number 0) and, with detaching allowed, the
    // detached frames' (1, 2, ...): TRUE unless the main state failed.
    virtual BOOL LoadMDIState(LPCSTR section);
    virtual BOOL SaveMDIState(LPCSTR section);
    virtual CKTMDIChildWnd* OpenDocumentWindow(LPCSTR name, CObject* state);
    virtual void CancelCaptureMode(CWnd* window);

    // ---- the client area's modes ----
    void EnableMDITabs(BOOL enable, const CKTMDITabParams& params = CKTMDITabParams());
    void EnableMDITabbedGroups(BOOL enable, const CKTMDITabParams& params = CKTMDITabParams());
    BOOL AreMDITabs() const { return m_wndClientArea.AreMDITabsEnabled(); }
    BOOL IsMDITabbedGroup() const { return m_wndClientArea.IsMDITabbedGroup(); }

    // ---- window lists in popup menus ----
    // Before the popup shows: the list of the frame's windows goes after
    // its items when they hold a window command (0xE130-0xE13F).
    void AddWindowList(CKTPopupMenu* popup);
    // The popup holds a window list (or the windows-dialog item) already.
    BOOL HoldsWindowList(CKTPopupMenu& popup) const;
    // The window menu looked up again in the menu bar's menu.
    void RefreshWindowMenu();
    static constexpr UINT kFirstWindowListId = 0xFF00;
    static constexpr UINT kMoreWindowsId = 0xFF09;
    static constexpr int kMaxListedWindows = 9;

    // ---- the dock manager's family ----
    BOOL RegisterBar(CKTBaseControlBar* bar, BOOL tail = TRUE);
    void DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect = nullptr);
    CKTBaseControlBar* FindBarById(UINT id) const;
    BOOL InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after);
    BOOL DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const;
    void RemoveBar(CKTBaseControlBar* bar, BOOL destroy = FALSE, BOOL adjustLayout = FALSE, BOOL autoHide = FALSE,
                   CKTBaseControlBar* replacement = nullptr);
    void ShowControlBar(CKTBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate);
    // Closes the print preview of the active child while one runs.
    void ClosePrintPreview();
    // Closes the ribbon's backstage view (posting or sending WM_CLOSE); TRUE when one was open.
    BOOL CloseBackstage(BOOL post) { return m_Impl.CloseBackstage(post); }
    void UpdateWindowIcon(CWnd* pane);

    // ---- detached frames (KTMDIFrameDetached.cpp) ----
    // Tears the child (or none) out into a new detached frame over the
    // rectangle; null when this frame has neither tab groups nor caption
    // tabs or the frame cannot be made (the child then keeps its tab here).
    virtual CKTMDIFrameWnd* CreateDetachedFrame(CKTMDIChildWnd* child, CRect rect);
    // The child of another toolkit MDI frame moves into this one; TRUE when it did.
    virtual BOOL AttachChildFrom(CKTMDIChildWnd* child);
    // Every child of every detached frame comes back into this main frame.
    void SyncDetachedFrames();
    // Each detached frame takes this main frame's options again.
    void BroadcastToDetachedFrames();
    // A frame that lost its last child makes and closes a dummy child.
    void HandleEmptyFrame();
    // Activates the detached frame a click on the main frame's bars left.
    static void ReactivateSavedWindow();
    // Records the ribbon's backstage view open over this frame (null: it
    // closed); a main frame that allows detaching disables its detached
    // frames while a view is open and enables them again after.
    void SetBackstageView(CKTRibbonBackstageView* view);
    // The saved window, else the detached frame activated last (null when none is live).
    static CKTMDIFrameWnd* GetCurrentDetachedFrame();
    // The detached frame activated last; null after a main frame was activated.
    static HWND GetActiveDetachedFrame() { return s_hActiveDetachedFrame; }
    static HWND GetSavedWindow() { return s_hSavedWindow; }
    static BOOL IsMovingChildren() { return s_nMovingChildren != 0; }
    // The frame of the application's main window when it is a toolkit MDI frame.
    static CKTMDIFrameWnd* GetMainMDIFrame();
    // Off by default: tabs dragged out of the frame become detached frames.
    void SetDetachingAllowed(BOOL allowed) { m_wndClientArea.m_bDetachingAllowed = allowed; }
    BOOL IsDetachingAllowed() const { return m_wndClientArea.m_bDetachingAllowed; }
    // The class of the detached frames this frame makes (a CKTMDIFrameWnd; null for the base).
    CRuntimeClass* m_pDetachedFrameClass = nullptr;

    BOOL IsClosing() const { return m_bClosing; }
    BOOL IsDetached() const { return m_bDetached; }

    CKTRibbonBar* m_pRibbonBar = nullptr;
    int m_nCaptionExempt = 0;
    HMENU m_hmenuWindow = nullptr;
    BOOL m_bStandardWindowList = FALSE;
    BOOL m_bContextHelp = FALSE;
    BOOL m_bSubclassClient = TRUE;
    UINT m_uiWindowsDlgMenuId = 0;
    CString m_strWindowsDlgMenuText;
    CString m_strMoreWindows = "&More Windows...";
    BOOL m_bShowWindowsDlgAlways = FALSE;
    BOOL m_bFrameFlag = FALSE;
    BOOL m_bPaneNavigation = TRUE;
    BOOL m_bInSysKey = FALSE;
    BOOL m_bDetached = FALSE;
    int m_nStateIndex = 0;
    CKTMDIChildWnd* m_pChildInPrintPreview = nullptr;
    CKTToolBarImages m_MDITabImages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnBarCheck(UINT id);
    void OnUpdateBarMenu(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The non-client, position, DPI, settings and power messages
    // (KTMDIFrameMessages.cpp); FALSE leaves the message to the rest.
    BOOL OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT OnWindowPosChangingFrame(WINDOWPOS* position);
    LRESULT OnWindowPosChangedFrame(WINDOWPOS* position);
    void OnContextHelpCommand();
    // Posts the message to every toolkit MDI child.
    void PostToChildren(UINT message);
    int OnCreateFrame(LPCREATESTRUCT cs);
    void OnDestroyFrame();
    void OnCloseRequest();
    void OnSizeFrame(UINT type, int cx, int cy);
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    BOOL OnContextMenuOverTabs(HWND window, CPoint point);
    BOOL PreTranslateKeyDown(MSG& msg);
    BOOL PreTranslateSysKeyDown(MSG& msg);
    BOOL ChooseWindowListItem(UINT id);
    void OnWindowNewCommand();
    // Appends one window-list item (a separator before the first).
    void AppendWindowItem(CKTPopupMenu& popup, int& count, CMDIChildWnd& child, BOOL checked);
    void RecordInFrameHandles(BOOL live);
    // Detached frames (KTMDIFrameDetached.cpp).
    BOOL HasTabsToDetach();
    void TakeOutChild(CKTMDIChildWnd& child);
    void PutBackChild(CKTMDIChildWnd& child, CKTTabWnd* group, BOOL highlighted);
    static void MoveChildInto(CKTMDIChildWnd& child, CKTMDIFrameWnd& frame);
    CRect PlaceDetachedRect(CRect rect) const;
    CKTMDIFrameWnd* NewDetachedFrameObject() const;
    void CopyAcceleratorsTo(CKTMDIFrameWnd& frame) const;
    LRESULT OnSyncFrameOptions(HWND mainWindow);
    void OnNcActivateDetached(BOOL active);
    static void ForgetRecordedFrame(CKTMDIFrameWnd* going);
    // The shared menu of the document template of the active detached frame's active document.
    static HMENU ActiveDetachedTemplateMenu();
    void UpdateMainFrameBarsForDetached();
    void NoteActivation(UINT state, HWND other);
    void OnEnableFrames(BOOL enable);
    BOOL MayCloseDetachedFrame();
    BOOL OnDetachedFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // TRUE when a current detached frame other than this one took the command.
    BOOL RouteToDetachedFrame(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, BOOL& handled);
    BOOL IsDraggingTab() const;
    void OnAfterTaskbarActivate(BOOL wasIconic);

    CKTMainClientAreaWnd m_wndClientArea;
    CKTFrameImpl m_Impl{this};
    CKTDockManager m_dockManager;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
    BOOL m_bClosing = FALSE;

    BOOL m_bEnablingGuard = FALSE;

    // Window-list command ids and the children they stand for.
    static std::map<UINT, HWND> s_windowListItems;
    // Shared by all MDI frames: the detached frame a click on the main
    // frame's bars keeps as the command target, the detached frame
    // activated last, and the guard while children move between frames.
    static HWND s_hSavedWindow;
    static HWND s_hActiveDetachedFrame;
    static int s_nMovingChildren;
    // The detached frame that set the toolkit's top-level frame record.
    static CKTMDIFrameWnd* s_pRecordedFrame;
};
