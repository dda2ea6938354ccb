/*
 * Hosts several document windows in one main window by working with the system's MDIClient window.
 * The frame creates that client in place of a view, and the client keeps the children and their
 * order, so the active child is asked for afresh each time. Keys and commands go to that child
 * first and to the frame afterwards. Captions and menus follow the child's document, or the
 * frame's own defaults when no child is active. Methods that send to the client need CreateClient
 * to have run.
 */
#include "platform/afxframe/CMDIFrameWnd.h"

#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CMenu.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
END_MESSAGE_MAP()

namespace {
constexpr UINT kFirstWindowCommand = ID_WINDOW_NEW;
constexpr UINT kLastWindowCommand = ID_WINDOW_NEW + 0x0F;
}  // namespace

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext*)
{
    CMenu* windowMenu = nullptr;
    if (HMENU menu = ::GetMenu(m_hWnd))
        windowMenu = CMenu::FromHandle(GetWindowMenuPopup(menu));
    return CreateClient(cs, windowMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* windowMenu)
{
    // The client adds its window list to the given popup and numbers the children upward from
    // AFX_IDM_FIRST_MDICHILD, so those command ids must stay free.
    CLIENTCREATESTRUCT create{windowMenu ? windowMenu->m_hMenu : nullptr, AFX_IDM_FIRST_MDICHILD};
    // Created with zero size; as pane AFX_IDW_PANE_FIRST it gets its place from the base frame's
    // layout.
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                        m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                        AfxGetInstanceHandle(), &create);
    return m_hWndMDIClient != nullptr;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU menuBar)
{
    // The popup holding the window commands (new window, cascade, tile ...).
    if (!menuBar)
        return nullptr;
    const int count = ::GetMenuItemCount(menuBar);
    // Searched from the right, where the window menu usually stands, and only one level deep; the
    // first popup with a matching id wins.
    for (int i = count - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(menuBar, i);
        if (!popup)
            continue;
        const int items = ::GetMenuItemCount(popup);
        for (int item = 0; item < items; ++item) {
            const UINT id = ::GetMenuItemID(popup, item);
            if (id >= kFirstWindowCommand && id <= kLastWindowCommand)
                return popup;
        }
    }
    return nullptr;
}

// The early return leaves *maximized untouched, so a caller should set it beforehand. Null also
// means that no child is active or that the active window is not a permanent CMDIChildWnd.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    if (!m_hWndMDIClient)
        return nullptr;
    HWND active = reinterpret_cast<HWND>(
        ::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr), 0);
}

// The last argument gives the direction, FALSE for the next child and TRUE in MDIPrev for the
// previous; a zero window means starting from the active one.
void CMDIFrameWnd::MDINext()
{
    ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, FALSE);
}

void CMDIFrameWnd::MDIPrev()
{
    ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, TRUE);
}

void CMDIFrameWnd::MDIMaximize(CWnd* child)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* child)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CMDIFrameWnd::MDITile(int how)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDITILE, WPARAM(how), 0);
}

// Hands back the menu that was replaced, or null. The client does not redraw the menu bar, so the
// caller must follow with DrawMenuBar, as CMDIChildWnd::OnMDIActivate does.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* frameMenu, CMenu* windowMenu)
{
    HMENU old = reinterpret_cast<HMENU>(
        ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(frameMenu ? frameMenu->m_hMenu : nullptr),
                       reinterpret_cast<LPARAM>(windowMenu ? windowMenu->m_hMenu : nullptr)));
    return old ? CMenu::FromHandle(old) : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

void CMDIFrameWnd::RecalcLayout(BOOL notify)
{
    CFrameWnd::RecalcLayout(notify);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    CDocument* document = child ? child->GetActiveDocument() : nullptr;
    if (addToTitle && child && document) {
        // The child's number (":2") comes with the document's name.
        const int savedWindow = m_nWindow;
        // The number is lent for one call and put back, so a frame holding -1 does not keep the
        // child's 2 once that child is gone.
        m_nWindow = child->m_nWindow;
        UpdateFrameTitleForDocument(document->GetTitle());
        m_nWindow = savedWindow;
    } else {
        UpdateFrameTitleForDocument(nullptr);
    }
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU menuAlt)
{
    if (CMDIChildWnd* child = MDIGetActive()) {
        // With a child active the choice is its own, so the document's or template's menu comes
        // ahead of m_hMenuDefault.
        child->OnUpdateFrameMenu(TRUE, child, menuAlt);
        return;
    }
    HMENU menu = menuAlt ? menuAlt : m_hMenuDefault;
    ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu),
                   reinterpret_cast<LPARAM>(GetWindowMenuPopup(menu)));
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    CMDIChildWnd* child = MDIGetActive();
    // The order decides who wins a key: the child's table, then the frame's, and last the MDI keys
    // such as Ctrl+F4 and Ctrl+F6, so a table entry for one of those overrides the standard
    // action.
    if (child && child->PreTranslateMessage(msg))
        return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        if (m_hAccelTable && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg))
            return TRUE;
        if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) &&
            ::TranslateMDISysAccel(m_hWndMDIClient, msg))
            return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (its view, document, template, itself) first.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CFrameWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The window list and a maximised child's system commands are the client's.
    if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000) {
        // Menu and accelerator commands have lParam 0, control notifications do not. SC_RESTORE,
        // 0xF120, masks to 0xF000 and goes on to DefFrameProcA; 0xE100 would mask to 0xE000 and
        // stay unhandled here.
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT id)
{
    switch (id) {
    case ID_WINDOW_CASCADE:
        MDICascade();
        return TRUE;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        return TRUE;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        return TRUE;
    case ID_WINDOW_ARRANGE:
        ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* cmdUI)
{
    cmdUI->Enable(MDIGetActive() != nullptr);
}

void CMDIFrameWnd::OnWindowNew()
{
    // Another frame on the active document.
    CMDIChildWnd* active = MDIGetActive();
    CDocument* document = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return;
    // The active child is passed along for the new frame's creation, and the initial update
    // follows only when a frame was really made.
    if (CFrameWnd* frame = docTemplate->CreateNewFrame(document, active))
        docTemplate->InitialUpdateFrame(frame, document);
}
