/*
 * Runs a top-level or child frame: it creates the window with its menu, accelerators and view,
 * lays out the control bars around the view, and routes commands. LoadFrame leads through Create
 * to OnCreateHelper, which makes the client view and does the first layout; InitialUpdateFrame
 * then activates the view and shows the frame. Work that can wait is noted in m_nIdleFlags by the
 * Delay methods and carried out by OnIdleUpdateCmdUI. Commands go to the active view, then the
 * frame, then the application. Closing asks the document first, and the frame object deletes
 * itself in PostNcDestroy, so it must live on the heap.
 */
#include "platform/afxframe/CFrameWnd.h"

#include "platform/afxframe/CControlBar.h"
#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/res/Resource.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_ENTERIDLE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_ACTIVATETOPLEVEL, OnActivateTopLevel)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_UPDATE_COMMAND_UI(ID_CONTEXT_HELP, OnUpdateContextHelp)
END_MESSAGE_MAP()

namespace {

// Finding a module is not enough: the resource is looked up in that module as well before the
// answer is true.
bool HasResource(UINT id, LPCSTR type)
{
    return AfxFindResourceHandle(MAKEINTRESOURCE(id), type) != nullptr &&
           ::FindResourceA(AfxFindResourceHandle(MAKEINTRESOURCE(id), type), MAKEINTRESOURCE(id), type);
}

// The window class of frames and views: double clicks, arrow cursor, window colour.
LPCSTR FrameClass(HICON icon)
{
    // Windows takes a system colour as a class brush when it is given as the colour's index plus
    // one; the one keeps index 0 distinct from a null brush.
    return AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), icon);
}

}  // namespace

// Sets the text only when it differs, which spares the caption a needless repaint.
void AfxSetWindowText(HWND window, LPCSTR text)
{
    char current[512] = {};
    const int length = ::GetWindowTextA(window, current, int(sizeof(current)));
    const CString wanted(text ? text : "");
    // A length of 511 fills the buffer and may be a cut-off text, so it is not trusted for the
    // comparison and the text is set again. Up to 510 characters the copy is complete.
    if (length < int(sizeof(current)) - 1 && wanted == current)
        return;
    ::SetWindowTextA(window, wanted);
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // OnDestroy does this too; here it covers a frame deleted without ever having had a window.
    AfxUnregisterFrameWnd(this);
}

BOOL CFrameWnd::IsFrameWnd() const
{
    return TRUE;
}

// ---- Creation ----------------------------------------------------------------------------

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = FrameClass(nullptr);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle, CCreateContext* context)
{
    HMENU menu = nullptr;
    if (menuName) {
        HINSTANCE module = AfxFindResourceHandle(menuName, RT_MENU);
        if (module && ::FindResourceA(module, menuName, RT_MENU))
            menu = ::LoadMenuA(module, menuName);
    }
    // Kept as the frame's own menu, apart from the alternative one that DelayUpdateFrameMenu
    // records.
    m_hMenuDefault = menu;
    if (windowName)
        m_strTitle = windowName;
    // rectDefault leaves place and size to the window manager.
    const bool useDefault = rect.left == CW_USEDEFAULT;
    // CW_USEDEFAULT cannot take part in the subtraction, so it is passed on as it is. An ordinary
    // rectangle from (10, 20) to (110, 70) gives 100 by 50.
    const int width = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int height = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(exStyle, className, windowName, style, rect.left, rect.top, width, height,
                  parent ? parent->m_hWnd : nullptr, menu, context)) {
        return FALSE;  // the menu went with the window, or PostNcDestroy ran
    }
    return TRUE;
}

// One resource id names the frame's string, icon, menu and accelerators. The icon, menu and
// accelerators are each optional and are tested for before loading.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD defaultStyle, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = resourceId;
    const CString full = AfxLoadFrameString(resourceId);
    // The resource string holds several parts; the first is the window title.
    AfxExtractSubString(m_strTitle, full, 0);
    HICON icon = nullptr;
    if (HasResource(resourceId, RT_GROUP_ICON))
        icon = ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(resourceId), RT_GROUP_ICON),
                           MAKEINTRESOURCE(resourceId));
    // A separate copy, because Create assigns m_strTitle from the text it is given.
    const CString title = m_strTitle;
    // After a failure no member is touched, since PostNcDestroy may already have deleted the
    // frame.
    if (!Create(FrameClass(icon), title, defaultStyle, rectDefault, parent,
                HasResource(resourceId, RT_MENU) ? MAKEINTRESOURCE(resourceId) : nullptr, 0, context))
        return FALSE;
    if (HasResource(resourceId, RT_ACCELERATOR))
        m_hAccelTable = ::LoadAcceleratorsA(AfxFindResourceHandle(MAKEINTRESOURCE(resourceId), RT_ACCELERATOR),
                                            MAKEINTRESOURCE(resourceId));
    // With a context the first update is left to the creator, which can call InitialUpdateFrame
    // once the document is ready.
    if (!context)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR name)
{
    if (m_hAccelTable)
        return FALSE;  // one table per frame
    m_hAccelTable = ::LoadAcceleratorsA(AfxFindResourceHandle(name, RT_ACCELERATOR), name);
    return m_hAccelTable != nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    return OnCreateHelper(cs, static_cast<CCreateContext*>(cs->lpCreateParams));
}

// Returning -1 makes the window's creation fail. The client view is made before the layout so that
// RecalcLayout has a pane to place.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT cs, CCreateContext* context)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!OnCreateClient(cs, context))
        return -1;
    AfxRegisterFrameWnd(this);
    // Posted, so the idle text is set when messages are next processed rather than in the middle
    // of creation.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    // A frame without a context or a view class is valid and simply has no view yet.
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

// The view class is known only at run time, so the object is made through its runtime class. An
// object that is not a window is deleted here, and the result is null. The empty rectangle does
// not matter, because the layout sizes the pane.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    CObject* object = context->m_pNewViewClass ? context->m_pNewViewClass->CreateObject() : nullptr;
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    // A failed creation deletes the view (PostNcDestroy).
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, id, context))
        return nullptr;
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible)
{
    CView* view = nullptr;
    if (!GetActiveView()) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // Without notification: the view has not had its initial update, so OnActivateView is
            // held back until the frame has been shown.
            SetActiveView(view, FALSE);
        }
    }
    if (makeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (view)
            view->OnActivateFrame(WA_INACTIVE, this);
        int showCommand = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            // The show command the application was started with applies to the first showing of
            // the main window. Setting it to -1 makes later calls choose by the window's state.
            showCommand = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        ActivateFrame(showCommand);
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    if (document)
        document->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

// With -1, a hidden frame is shown normally, a minimized one is restored, and one already on
// screen keeps its state because ShowWindow is skipped.
void CFrameWnd::ActivateFrame(int showCommand)
{
    if (showCommand == -1) {
        if (!IsWindowVisible())
            showCommand = SW_SHOWNORMAL;
        else if (IsIconic())
            showCommand = SW_RESTORE;
    }
    if (showCommand != -1)
        ShowWindow(showCommand);
    // Child frames are not raised here, nor is a frame that has just been hidden.
    if (showCommand != SW_HIDE && !(GetStyle() & WS_CHILD) && IsWindowVisible())
        BringWindowToTop();
}

// ---- Layout --------------------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL notify)
{
    if (m_bInRecalcLayout)
        return;  // a bar that lays the frame out again while being laid out
    m_bInRecalcLayout = TRUE;
    if (m_nIdleFlags & idleNotify)
        notify = TRUE;
    // This layout also satisfies a delayed request, so the idle handler need not repeat it.
    m_nIdleFlags &= ~UINT(idleLayout | idleNotify);
    if (GetStyle() & FWS_SNAPTOBARS) {
        // The frame takes the size its bars want.
        CRect rect(0, 0, 32767, 32767);
        // The query pass moves nothing: starting from the largest area, it reduces the rectangle
        // to what the bars need. The second pass places them in that rectangle, and CalcWindowRect
        // adds the caption and borders around it.
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, &rect, FALSE);
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rect, TRUE);
        CalcWindowRect(&rect);
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
    } else {
        // m_rectBorder is the space kept free between the bars and the pane, as set through
        // NegotiateBorderSpace.
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    }
    (void)notify;
    m_bInRecalcLayout = FALSE;
}

// borderGet fills in the area left inside the bars, and borderRequest is granted whatever its
// size. borderSet answers TRUE only if the stored border changed, which tells the caller that a
// new layout is needed; a null rectangle there removes the border.
BOOL CFrameWnd::NegotiateBorderSpace(UINT borderCmd, LPRECT borderRect)
{
    switch (borderCmd) {
    case borderGet:
        if (!borderRect)
            return FALSE;
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, borderRect);
        return TRUE;
    case borderRequest:
        return TRUE;
    case borderSet:
        if (!borderRect) {
            if (m_rectBorder.IsRectNull())
                return FALSE;
            m_rectBorder.SetRectEmpty();
            return TRUE;
        }
        if (::EqualRect(&m_rectBorder, borderRect))
            return FALSE;
        m_rectBorder = *borderRect;
        return TRUE;
    default:
        return FALSE;
    }
}

void CFrameWnd::DelayRecalcLayout(BOOL notify)
{
    // Flags add up, so several requests before the next idle time cost one layout.
    m_nIdleFlags |= idleLayout | (notify ? idleNotify : 0);
}

void CFrameWnd::DelayUpdateFrameTitle()
{
    m_nIdleFlags |= idleTitle;
}

void CFrameWnd::DelayUpdateFrameMenu(HMENU menuAlt)
{
    m_hMenuAlt = menuAlt;
    m_nIdleFlags |= idleMenu;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized window has no useful client area, so the bars keep their places and the floating
    // windows are hidden.
    if (type == SIZE_MINIMIZED) {
        NotifyFloatingWindows(FS_HIDE);
        return;
    }
    RecalcLayout();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_nIdleFlags & idleMenu) {
        m_nIdleFlags &= ~UINT(idleMenu);
        OnUpdateFrameMenu(m_hMenuAlt);
    }
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) {
        RecalcLayout(m_nIdleFlags & idleNotify);
        UpdateWindow();
    }
    // The status text follows the command being tracked, and is changed only when that differs
    // from the one last shown.
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    m_nIdleFlags = 0;
    return 0;
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* dc)
{
    // The view covers the client area; erasing under it would only flicker.
    if (m_pViewActive && m_pViewActive->IsWindowVisible())
        return TRUE;
    return CWnd::OnEraseBkgnd(dc);
}

// ---- Views, documents and routing ---------------------------------------------------------

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (view == old)
        return;
    // No view is active while the old one is told, so a handler that calls SetActiveView itself
    // can be recognised below and its choice kept.
    m_pViewActive = nullptr;
    if (old)
        old->OnActivateView(FALSE, view, old);
    if (m_pViewActive)
        return;  // the old view moved the activation itself
    m_pViewActive = view;
    if (view && notify)
        view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

// The first taker ends the search. Going through the active view first lets a view, or the
// document behind it, override a command that the frame or application also handles.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A zero lParam marks a menu or accelerator command; notifications from controls carry a
    // window handle and pass through even in help mode. ID_CONTEXT_HELP is let through so that its
    // own handler still runs.
    if (m_bHelpMode && lParam == 0 && id != 0 && id != ID_CONTEXT_HELP) {
        // A command chosen in help mode asks for help on it instead.
        ExitHelpMode();
        if (CWinApp* app = AfxGetApp())
            app->WinHelp(HID_BASE_COMMAND + id, HELP_CONTEXT);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// A table supplied by the active document replaces the frame's own; the two are not combined.
HACCEL CFrameWnd::GetDefaultAccelerator()
{
    if (CDocument* document = GetActiveDocument()) {
        if (HACCEL table = document->GetDefaultAccelerator())
            return table;
    }
    return m_hAccelTable;
}

// TRUE means the message is used up. Escape is taken first so that it ends help mode before an
// accelerator or the base class can see it.
BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (m_bHelpMode && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        ExitHelpMode();
        return TRUE;
    }
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        HACCEL table = GetDefaultAccelerator();
        // A matching key is sent to this frame as a command, so it then follows the same routing
        // as a menu choice.
        return table && ::TranslateAcceleratorA(m_hWnd, table, msg);
    }
    return FALSE;
}

// The frame passes the focus on, so that typing reaches the active view when the frame is
// activated.
void CFrameWnd::OnSetFocus(CWnd* oldWindow)
{
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(oldWindow);
}

HMENU CFrameWnd::GetWindowMenuPopup(HMENU)
{
    return nullptr;
}

// ---- Closing ---------------------------------------------------------------------------------

void CFrameWnd::OnClose()
{
    if (m_lpfnCloseProc) {
        // A print preview owns the frame: closing ends the preview.
        m_lpfnCloseProc(this);
        return;
    }
    CDocument* document = GetActiveDocument();
    // The document may ask about unsaved changes here; a refusal leaves the frame and everything
    // else open.
    if (document && !document->CanCloseFrame(this))
        return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!document && !app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        // Closing the documents may have destroyed this frame already.
        if (!app->m_pMainWnd) {
            AfxPostQuitMessage(0);
            return;
        }
    }
    if (document && document->m_bAutoDelete) {
        // The document's last frame closes the document, which destroys its frames.
        bool otherFrame = false;
        for (POSITION pos = document->GetFirstViewPosition(); pos && !otherFrame;) {
            CView* view = document->GetNextView(pos);
            otherFrame = view->GetParentFrame() != this;
        }
        if (!otherFrame) {
            // This destroys the frame, and PostNcDestroy deletes the object, so the method must
            // return without touching a member.
            document->OnCloseDocument();
            return;
        }
        // Another frame still shows the document, so only this one goes. OnCloseDocument makes
        // this call itself on the path above.
        document->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    if (m_bHelpMode)
        ExitHelpMode();
    AfxUnregisterFrameWnd(this);
    // The bars go with the frame; forget them before they are deleted.
    m_listControlBars.RemoveAll();
    // Windows sends WM_DESTROY to a parent before its children are destroyed, so the view still
    // exists here; forgetting it now keeps later messages from reaching a deleted view.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

// ---- Control bars ---------------------------------------------------------------------------

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    // A bar added twice is listed once, so a single RemoveControlBar is enough to forget it.
    if (!m_listControlBars.Find(bar))
        m_listControlBars.AddTail(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    if (POSITION pos = m_listControlBars.Find(bar))
        m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT id)
{
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (UINT(bar->GetDlgCtrlID()) == id)
            return bar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd)
        return;
    // SW_SHOWNA shows the bar without activating it, leaving the focus where the user is working.
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    if (CFrameWnd* site = bar->GetParentFrame(); site && site != this)
        site->RecalcLayout();  // a floating bar's mini frame
    // With delay, several bars can be switched in a row and laid out once at idle time.
    if (delay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

// A bar's menu command has the same id as the bar itself, which is how the item finds it. Without
// such a bar, the search for a handler goes on.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI)
{
    CControlBar* bar = GetControlBar(cmdUI->m_nID);
    if (!bar) {
        cmdUI->ContinueRouting();
        return;
    }
    // The style bit is the bar's own state; IsWindowVisible would also answer false while the
    // frame is hidden.
    cmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
}

// Turns the bar's own visible state round and lays the frame out at once. FALSE for an unknown id
// leaves the command to other handlers.
BOOL CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}
