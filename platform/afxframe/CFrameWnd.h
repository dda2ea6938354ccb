// CFrameWnd: the class library's frame. It creates its client view from a
// creation context (pane AFX_IDW_PANE_FIRST), lays its control bars and
// the pane out, routes commands through the active view, its document and
// template before itself and the application, keeps the caption in step
// with the active document, shows command prompts in its message bar
// (AFX_IDW_STATUS_BAR), enables menu items from their update handlers,
// keeps floating windows in step with its activation, and runs the
// context-help mode. Frames delete themselves when their window is gone.
#pragma once

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxframe/CCreateContext.h"
#include "platform/afxwin/CWnd.h"
#include "platform/mfc/List.h"

class CView;
class CDocument;
class CControlBar;
class CDockState;
struct CPrintPreviewState;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    BOOL m_bAutoMenuEnable = TRUE;   // items without a handler are disabled
    int m_nWindow = -1;              // ":n" in the caption, -1 for none
    HMENU m_hMenuDefault = nullptr;  // the frame's own menu (from LoadFrame)
    HACCEL m_hAccelTable = nullptr;
    DWORD m_dwPromptContext = 0;     // help context while a prompt is up
    BOOL m_bHelpMode = FALSE;        // context-help mode (ID_CONTEXT_HELP)
    CFrameWnd* m_pNextFrameWnd = nullptr;
    CRect m_rectBorder;              // border space given by NegotiateBorderSpace
    CPtrList m_listControlBars;      // the frame's bars, in creation order
    int m_nShowDelay = -1;
    UINT m_nIDHelp = 0;
    UINT m_nIDTracking = 0;          // the menu item the prompt follows
    UINT m_nIDLastMessage = 0;       // the prompt last shown
    CView* m_pViewActive = nullptr;
    BOOL m_bInRecalcLayout = FALSE;
    CRuntimeClass* m_pFloatingFrameClass = nullptr;
    // What closing the frame does while a print preview owns it.
    void (*m_lpfnCloseProc)(CFrameWnd* frame) = nullptr;
    HMENU m_hMenuAlt = nullptr;      // a menu to restore instead of the default
    CString m_strTitle;              // the application's part of the caption

    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;
    enum BorderCmd { borderGet = 1, borderRequest = 2, borderSet = 3 };

    // ---- Creation ----
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);
    // Title from string `resourceId` (before its first newline), icon,
    // menu and accelerators of that id when the program has them.
    virtual BOOL LoadFrame(UINT resourceId, DWORD defaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL LoadAccelTable(LPCSTR name);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    int OnCreateHelper(LPCREATESTRUCT cs, CCreateContext* context);
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible);

    // ---- Layout ----
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual BOOL NegotiateBorderSpace(UINT borderCmd, LPRECT borderRect);
    void DelayRecalcLayout(BOOL notify = TRUE);
    void DelayUpdateFrameTitle();
    void DelayUpdateFrameMenu(HMENU menuAlt);

    // ---- Views, documents, activation ----
    CView* GetActiveView() const;
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame();
    virtual void ActivateFrame(int showCommand = -1);
    // Preview takes the frame over (menu, accelerators, bars, main pane put aside) and gives it back.
    virtual void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state);
    BOOL IsFrameWnd() const override;
    virtual HACCEL GetDefaultAccelerator();
    virtual HMENU GetWindowMenuPopup(HMENU menuBar);

    // ---- Captions ----
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    virtual void OnUpdateFrameMenu(HMENU menuAlt);
    void UpdateFrameTitleForDocument(LPCSTR documentName);
    void SetTitle(LPCSTR title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }

    // ---- Prompts ----
    virtual void GetMessageString(UINT id, CString& message) const;
    void SetMessageText(LPCSTR text);
    void SetMessageText(UINT id);
    virtual CWnd* GetMessageBar();

    // ---- Control bars ----
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    CControlBar* GetControlBar(UINT id);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    virtual void EnableDocking(DWORD dockStyle);
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0);
    void GetDockState(CDockState& state) const;
    void SetDockState(const CDockState& state);
    void SaveBarState(LPCSTR profileName) const;
    void LoadBarState(LPCSTR profileName);
    // Floating windows owned by the frame hear of its state (WM_FLOATSTATUS).
    void NotifyFloatingWindows(DWORD flags);

    // ---- Help mode ----
    virtual BOOL CanEnterHelpMode();
    virtual void ExitHelpMode();
    void OnContextHelp();

    // ---- Overrides ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // ---- Message handlers ----
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWindow);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    BOOL OnNcActivate(BOOL active);
    void OnEnable(BOOL enable);
    void OnShowWindow(BOOL show, UINT status);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    void OnEnterIdle(UINT reason, CWnd* who);
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateTopLevel(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnCaptureChanged(CWnd* window);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnUpdateControlBarMenu(CCmdUI* cmdUI);
    BOOL OnBarCheck(UINT id);
    void OnUpdateContextHelp(CCmdUI* cmdUI);

protected:
    virtual void OnActivateFloating(BOOL active);
    void UpdateMenuPopup(CMenu* popup, UINT index);
    void EndHelpMode(CWnd* clicked, CPoint screenPoint);
    bool OwnsFloatingWindows() const;
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bFloatingActive = FALSE;  // the frame's caption kept active for a floating window
};

// Sets a window's text only when it differs (no needless repaint).
void AfxSetWindowText(HWND window, LPCSTR text);
