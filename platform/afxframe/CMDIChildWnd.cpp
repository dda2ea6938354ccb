/*
 * Runs a document window inside an MDI client from creation to destruction. LoadFrame takes the
 * template's menu and accelerators, then Create has the client build the window by WM_MDICREATE,
 * which brings OnCreate and the creation context back into this object. From then on activating,
 * maximising and destroying are requests sent to the client, and its WM_MDIACTIVATE answer makes
 * OnMDIActivate switch the view, menu and captions. GetMDIFrame links the child to the outer frame
 * and may return null, so its callers test the result.
 */
#include "platform/afxframe/CMDIChildWnd.h"

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/res/Resource.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CHILDACTIVATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMessage)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~DWORD(FWS_PREFIXTITLE);  // a child's caption is the document's alone
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context)
{
    if (!parent) {
        CWnd* main = AfxGetMainWnd();
        parent = main ? dynamic_cast<CMDIFrameWnd*>(main) : nullptr;
    }
    if (!parent || !parent->m_hWndMDIClient)
        return FALSE;
    if (windowName)
        m_strTitle = windowName;
    CREATESTRUCT cs{};
    cs.style = LONG(style);
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.hwndParent = parent->m_hWndMDIClient;
    cs.x = rect.left;
    cs.y = rect.top;
    // CW_USEDEFAULT is a marker, not a coordinate, so no width or height may be computed from it.
    // A rectangle of 10, 20, 310, 220 gives 300 by 200.
    const bool useDefault = rect.left == CW_USEDEFAULT;
    cs.cx = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!PreCreateWindow(cs)) {
        // No window exists that could end in PostNcDestroy, so it is called by hand to finish the
        // object.
        PostNcDestroy();
        return FALSE;
    }
    MDICREATESTRUCTA create{};
    create.szClass = cs.lpszClass;
    create.szTitle = cs.lpszName;
    create.hOwner = AfxGetInstanceHandle();
    create.x = cs.x;
    create.y = useDefault ? CW_USEDEFAULT : cs.y;
    create.cx = cs.cx;
    create.cy = cs.cy;
    // Both bits are held back so that the child is not shown during creation; the block at the end
    // tests the caller's style and applies them.
    create.style = DWORD(cs.style) & ~DWORD(WS_MAXIMIZE | WS_VISIBLE);
    create.lParam = reinterpret_cast<LPARAM>(context);
    AfxHookWindowCreate(this);
    // OnCreate runs inside this call, while the hook ties the new window to this object and the
    // local record is still alive.
    HWND window = reinterpret_cast<HWND>(
        ::SendMessageA(parent->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();
        return FALSE;
    }
    if (!window)
        return FALSE;
    if (style & WS_VISIBLE) {
        ::BringWindowToTop(window);
        ShowWindow((style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        if (style & WS_MAXIMIZE)
            MDIMaximize();
        parent->MDIActivate(this);
        ::DrawMenuBar(parent->m_hWnd);
    }
    return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT cs)
{
    // The creation context travels inside the client's creation record.
    auto* create = static_cast<MDICREATESTRUCTA*>(cs->lpCreateParams);
    return OnCreateHelper(cs, create ? reinterpret_cast<CCreateContext*>(create->lParam) : nullptr);
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD defaultStyle, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = resourceId;  // the caption is the document's, not the resource string's
    // The handles are copied before Create because a visible child is activated there, and
    // OnUpdateFrameMenu then needs m_hMenuShared.
    if (context)
        if (auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(context->m_pNewDocTemplate)) {
            m_hMenuShared = docTemplate->m_hMenuShared;
            m_hAccelTable = docTemplate->m_hAccelTable;
        }
    HICON icon = nullptr;
    if (HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(resourceId), RT_GROUP_ICON);
        module && ::FindResourceA(module, MAKEINTRESOURCE(resourceId), RT_GROUP_ICON))
        icon = ::LoadIconA(module, MAKEINTRESOURCE(resourceId));
    LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), icon);
    auto* frame = dynamic_cast<CMDIFrameWnd*>(parent);
    return Create(className, nullptr, defaultStyle, rectDefault, frame, context);
}

// Climbs two parents, from child to client to frame. Only a permanent CMDIFrameWnd object counts;
// a missing window on the way or another class gives null.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND client = ::GetParent(m_hWnd);
    HWND frame = client ? ::GetParent(client) : nullptr;
    return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(frame));
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame)
        return CFrameWnd::DestroyWindow();
    // Through the client, so the next child is activated and the list follows.
    MDIDestroy();
    return TRUE;
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::ActivateFrame(int showCommand)
{
    if (showCommand == -1 && !IsWindowVisible())
        showCommand = SW_SHOWNORMAL;
    if (showCommand != -1)
        ShowWindow(showCommand);
    MDIActivate();
}

// MDI children need DefMDIChildProcA in place of the ordinary default procedure, or maximising and
// activation would not work with the client.
LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CMDIChildWnd::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam)
{
    // The client sends this to both windows of a switch. Going from A to B, wParam is A and lParam
    // is B in each call, so A gets activate FALSE and B gets TRUE.
    HWND deactivated = reinterpret_cast<HWND>(wParam);
    HWND activated = reinterpret_cast<HWND>(lParam);
    OnMDIActivate(activated == m_hWnd, CWnd::FromHandle(activated), CWnd::FromHandle(deactivated));
    return 0;
}

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd*)
{
    CView* view = GetActiveView();
    if (!activate && view)
        view->OnActivateView(FALSE, view, view);
    // The order matters: the outgoing view is told first, then menu and caption change, and the
    // incoming view is told last, when the frame has already been updated.
    if (CMDIFrameWnd* frame = GetMDIFrame()) {
        OnUpdateFrameMenu(activate, activated, nullptr);
        frame->OnUpdateFrameTitle(TRUE);
        ::DrawMenuBar(frame->m_hWnd);
    }
    if (activate && view)
        view->OnActivateView(TRUE, view, view);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL activate, CWnd* activateWindow, HMENU menuAlt)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame)
        return;
    // The menu is chosen in order: the caller's, the document's default, then the template's. On a
    // switch the outgoing child reaches only the refresh, since activateWindow is set; the
    // incoming one installs its menu.
    if (!menuAlt && activate) {
        if (CDocument* document = GetActiveDocument())
            menuAlt = document->GetDefaultMenu();
    }
    if (!menuAlt)
        menuAlt = m_hMenuShared;
    if (menuAlt && activate) {
        ::SendMessageA(frame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menuAlt),
                       reinterpret_cast<LPARAM>(frame->GetWindowMenuPopup(menuAlt)));
    } else if (!activate && !activateWindow) {
        // The last child goes: the frame's own menu comes back.
        ::SendMessageA(frame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(frame->m_hMenuDefault),
                       reinterpret_cast<LPARAM>(frame->GetWindowMenuPopup(frame->m_hMenuDefault)));
    } else {
        ::SendMessageA(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(addToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* document = GetActiveDocument();
    CString text;
    if (addToTitle && document) {
        text = m_strTitle.IsEmpty() ? document->GetTitle() : m_strTitle;
        // With m_nWindow 2 the title Report becomes Report:2; zero or -1 adds nothing. Without a
        // document the caption is emptied.
        if (m_nWindow > 0) {
            CString number;
            number.Format(":%d", m_nWindow);
            text += number;
        }
    }
    AfxSetWindowText(m_hWnd, text);
}

HACCEL CMDIChildWnd::GetDefaultAccelerator()
{
    // The document's table, else the template's, else the MDI frame's.
    HACCEL table = CFrameWnd::GetDefaultAccelerator();
    if (!table)
        if (CMDIFrameWnd* frame = GetMDIFrame())
            table = frame->m_hAccelTable;
    return table;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* msg)
{
    // Keys are translated in the MDI frame's context (the child has no menu of its own).
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        // A translated key is sent as WM_COMMAND to the MDI frame, whose OnCmdMsg offers it to the
        // active child first. Only a TRUE result stops the frame from trying its own table.
        HACCEL table = GetDefaultAccelerator();
        CMDIFrameWnd* frame = GetMDIFrame();
        return table && frame && ::TranslateAcceleratorA(frame->m_hWnd, table, msg);
    }
    return FALSE;
}

void CMDIChildWnd::OnChildActivate()
{
    // DefMDIChildProcA must see WM_CHILDACTIVATE, or a child that is moved or sized would not be
    // activated.
    Default();
}

void CMDIChildWnd::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->DelayUpdateFrameTitle();
}
