/*
 * Runs an MDI frame window by routing each message, command and key to m_Impl for caption, menus
 * and keyboard, to m_dockManager for the bars, or to m_wndClientArea for the document tabs, with
 * CMDIFrameWnd as the usual fallback. WindowProc is the entry for window messages,
 * PreTranslateMessage sees queued input before it is dispatched, and OnCommand and OnCmdMsg carry
 * commands. Layout places the bars first and gives the client area what they leave. Main and
 * detached frames share this class, told apart by m_bDetached, and static handles such as
 * s_hSavedWindow tie them together. Creation registers the frame and destruction must undo that.
 */
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"

#include <algorithm>
#include <vector>

#include "platform/afxframe/CPreviewView.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CWeakWnd.h"
#include "platform/user/SystemMetrics.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTMDIFrameHandles.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

IMPLEMENT_DYNCREATE(CKTMDIFrameWnd, CMDIFrameWnd)

std::map<UINT, HWND> CKTMDIFrameWnd::s_windowListItems;

namespace {

constexpr UINT kViewRebarCommand = 0xE804;
constexpr UINT kThemeChangedMessage = 0x031A;
constexpr UINT kFirstHiddenCommand = 0xFFFFFF88;

// The frame's children, floating mini frames last; the MDI client stays.
void DestroyFrameChildren(CWnd& frame, HWND client)
{
    // The handles are gathered before anything is destroyed, because a destroyed window can no
    // longer lead to its next sibling.
    std::vector<HWND> plain;
    std::vector<HWND> floating;
    for (HWND child = ::GetWindow(frame.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == client) continue;
        CWnd* object = CWnd::FromHandlePermanent(child);
        // A child without a permanent object counts as plain, since its class cannot be asked.
        const bool isMiniFrame = object != nullptr && object->IsKindOf(RUNTIME_CLASS(CKTMiniFrameWnd));
        (isMiniFrame ? floating : plain).push_back(child);
    }
    // Destroying one child may take others with it, so each handle is tested again just before
    // use. A mini frame must also still have this frame as its parent, or it is left alone.
    for (HWND child : plain)
        if (::IsWindow(child)) ::DestroyWindow(child);
    for (HWND child : floating)
        if (::IsWindow(child) && ::GetParent(child) == frame.GetSafeHwnd()) ::DestroyWindow(child);
}

}  // namespace

// Only commands are mapped here; the window messages this class handles itself go through
// WindowProc. The EX form lets OnBarCheck return FALSE, so that an id it does not take goes on to
// other handlers.
BEGIN_MESSAGE_MAP(CKTMDIFrameWnd, CMDIFrameWnd)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(kViewRebarCommand, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateBarMenu)
    ON_UPDATE_COMMAND_UI(kViewRebarCommand, OnUpdateBarMenu)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNewCommand)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelpCommand)
END_MESSAGE_MAP()

CKTMDIFrameWnd::CKTMDIFrameWnd()
{
    // The tab images follow the DPI of the window they are drawn in, unless the application
    // filled them before.
    if (m_MDITabImages.GetCount() == 0) m_MDITabImages.SetAutoScale(TRUE);
}

CKTMDIFrameWnd::~CKTMDIFrameWnd() = default;

KTFrameCaptionState CKTMDIFrameWnd::GetCaptionState() const
{
    KTFrameCaptionState state;
    state.ribbonBar = m_pRibbonBar;
    state.captionExempt = m_nCaptionExempt;
    state.keepsStandardCaption = KeepsStandardCaption();
    return state;
}

BOOL CKTMDIFrameWnd::IsRedrawLockSuppressed() const { return CKTMainClientAreaWnd::s_noRedrawLock; }

// ---- creation and closing ------------------------------------------------------------------------

BOOL CKTMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return KTFrameForward::PreCreateFrame(m_Impl, m_dockManager, *this, cs, TRUE,
                                          [this](CREATESTRUCT& create) { return CMDIFrameWnd::PreCreateWindow(create); });
}

// A frame with a menu bar keeps the class library's menu as its default one.
BOOL CKTMDIFrameWnd::LoadFrame(UINT resourceId, DWORD defaultStyle, CWnd* parent, CCreateContext* context)
{
    return KTFrameForward::LoadFrame(
        m_Impl, resourceId, [&] { return CMDIFrameWnd::LoadFrame(resourceId, defaultStyle, parent, context); },
        [this] {
            if (m_Impl.GetMenuBar() != nullptr && m_hMenuDefault != nullptr) m_Impl.m_hDefaultMenu = m_hMenuDefault;
        });
}

BOOL CKTMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context)
{
    // A detached frame's client gets no window menu, while the base version looks one up in the
    // frame's menu.
    const BOOL created = m_bDetached ? CreateClient(cs, nullptr) : CMDIFrameWnd::OnCreateClient(cs, context);
    if (!created) return created;
    // The client window exists only after the creation above, so the subclassing has to follow it.
    // As long as m_wndClientArea has no handle, AdjustClientArea does nothing.
    if (m_bSubclassClient) m_wndClientArea.SubclassWindow(m_hWndMDIClient);
    return TRUE;
}

// The base handles WM_CREATE first and builds the client through OnCreateClient. If it answers -1,
// nothing has been registered yet and there is nothing to undo. The last step calls
// OnChangeVisualManager directly, so the new frame has its look before creation returns.
int CKTMDIFrameWnd::OnCreateFrame(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::WindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) return -1;
    const DWORD style = GetStyle();
    m_Impl.m_bHadBorder = (style & WS_BORDER) != 0;
    m_Impl.m_bHadCaption = (style & WS_CAPTION) != 0;
    CKTFrameImpl::RegisterFrame(this);
    m_Impl.CreatePendingCaptionBar();
    RecordInFrameHandles(TRUE);
    OnChangeVisualManager(0, 0);
    return 0;
}

// Tooltips stay behind a live MDI frame.
void CKTMDIFrameWnd::RecordInFrameHandles(BOOL live)
{
    // A new frame takes both slots, but a dying one clears only those that still hold its own
    // handle. If frame A is made and then frame B, both slots hold B, and destroying A changes
    // nothing.
    KTMDIFrameHandles& handles = KTGetMDIFrameHandles();
    if (live) {
        handles.first = m_hWnd;
        handles.second = m_hWnd;
        return;
    }
    if (handles.first == m_hWnd) handles.first = nullptr;
    if (handles.second == m_hWnd) handles.second = nullptr;
}

// Runs before the base sees WM_DESTROY, while the window and its children still exist. Each static
// handle is cleared only if it is this window, so that another frame's entry survives and no dead
// handle is kept.
void CKTMDIFrameWnd::OnDestroyFrame()
{
    if (m_hAccelTable != nullptr) {
        DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
    m_Impl.DestroyCloseHandler();
    ForgetRecordedFrame(this);
    if (s_hActiveDetachedFrame == m_hWnd) s_hActiveDetachedFrame = nullptr;
    if (s_hSavedWindow == m_hWnd) s_hSavedWindow = nullptr;
    // Layout is switched off before the children go, so that the bars are not arranged again as
    // they disappear one by one. The MDI client is passed along to be spared; it goes with the
    // frame itself.
    m_dockManager.EnableLayout(FALSE);
    DestroyFrameChildren(*this, m_hWndMDIClient);
    CKTFrameImpl::UnregisterFrame(this);
    RecordInFrameHandles(FALSE);
}

void CKTMDIFrameWnd::OnCloseRequest()
{
    // A light box over the frame may refuse, and then nothing closes.
    if (!m_Impl.CanCloseHandlerClose() || !m_Impl.AskCloseHandler(0)) return;
    if (m_bDetached && !MayCloseDetachedFrame()) return;
    // With a child in print preview, the close request ends only the preview and the frame stays
    // open. The pointer is cleared before the message is sent, so a second request during it does
    // not end the preview twice.
    if (m_pChildInPrintPreview != nullptr) {
        CKTMDIChildWnd* child = m_pChildInPrintPreview;
        m_pChildInPrintPreview = nullptr;
        child->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    if (!m_dockManager.IsPrintPreviewMode()) {
        // While this is set, OnSizeFrame leaves sizing to the base and does no layout of its own.
        m_bClosing = TRUE;
        m_Impl.OnClosingFrame();
    }
    // The base may destroy the window and with it this object. The flag is therefore reset only if
    // the frame is still alive, which means that the close was refused.
    const CWeakWnd self(this);
    CMDIFrameWnd::WindowProc(WM_CLOSE, 0, 0);
    if (self.IsAlive()) m_bClosing = FALSE;
}

// ---- layout ------------------------------------------------------------------------------------------

void CKTMDIFrameWnd::OnSizeFrame(UINT type, int cx, int cy)
{
    const LPARAM size = MAKELPARAM(cx, cy);
    if (m_bClosing) {
        CMDIFrameWnd::WindowProc(WM_SIZE, type, size);
        return;
    }
    m_bIsMinimized = type == SIZE_MINIMIZED;
    // WM_SIZE brings only the client size, so the outer rectangle is read from the window to fill
    // the position that m_Impl expects.
    CRect window;
    GetWindowRect(window);
    const WINDOWPOS position{m_hWnd, nullptr, window.left, window.top, window.Width(), window.Height(), SWP_FRAMECHANGED};
    m_Impl.OnSize(position);
    // Going from maximized to restored arrives with m_bWasMaximized still set, so it takes this
    // branch and gets a full RecalcLayout after the base. The flag then turns FALSE, and the next
    // plain resize goes to the other branch. Minimizing comes here too but asks for no extra
    // layout.
    if (m_bIsMinimized || type == SIZE_MAXIMIZED || m_bWasMaximized) {
        CMDIFrameWnd::WindowProc(WM_SIZE, type, size);
        if (type == SIZE_MAXIMIZED || (type == SIZE_RESTORED && m_bWasMaximized)) RecalcLayout();
        m_bWasMaximized = type == SIZE_MAXIMIZED;
    } else {
        // The bars are placed before the base handles the size.
        AdjustDockingLayout();
        CMDIFrameWnd::WindowProc(WM_SIZE, type, size);
        // Without live dragging the frame lays out once the outline is dropped.
        BOOL fullDrag = TRUE;
        ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
        if (!fullDrag) RecalcLayout();
    }
    m_Impl.UpdateCaptionButtons();
}

void CKTMDIFrameWnd::RecalcLayout(BOOL)
{
    // The client area is fitted by the callback, as part of the pass. The base RecalcLayout is not
    // called, and the notify argument is ignored.
    KTFrameForward::RunLayoutPass(m_bInRecalcLayout, m_bIsMinimized, m_dockManager, [this] { AdjustClientArea(); });
}

void CKTMDIFrameWnd::AdjustDockingLayout(HDWP batch)
{
    // A bar that asks for layout during a layout pass would start a second one inside the first,
    // so the request is dropped.
    if (m_bInRecalcLayout) return;
    m_dockManager.AdjustDockingLayout(batch);
    AdjustClientArea();
}

// The rectangle the docked bars leave, less the border space, goes to the client area.
void CKTMDIFrameWnd::AdjustClientArea()
{
    if (m_wndClientArea.GetSafeHwnd() == nullptr) return;
    CRect rect;
    m_dockManager.GetClientAreaBounds(rect);
    // An empty rectangle means the bars gave no usable bounds, and the whole client rectangle is
    // used. With bounds of (0, 50, 800, 580) and a border of 2 on each side, the client area gets
    // (2, 52, 798, 578).
    if (rect.IsRectEmpty()) GetClientRect(rect);
    rect.DeflateRect(m_rectBorder.left, m_rectBorder.top, m_rectBorder.right, m_rectBorder.bottom);
    m_wndClientArea.CalcWindowRect(rect, CWnd::adjustBorder);
}

BOOL CKTMDIFrameWnd::NegotiateBorderSpace(UINT borderCmd, LPRECT borderRect)
{
    // The base result is overwritten by the space the docked bars leave, since the base knows
    // nothing of the dock manager. A set request goes to the base, and a mere request for space is
    // granted without a check.
    if (borderCmd == borderGet) {
        CMDIFrameWnd::NegotiateBorderSpace(borderCmd, borderRect);
        CRect free;
        m_dockManager.GetClientAreaBounds(free);
        *borderRect = free;
        return TRUE;
    }
    if (borderCmd == borderSet) return CMDIFrameWnd::NegotiateBorderSpace(borderCmd, borderRect);
    return TRUE;
}

void CKTMDIFrameWnd::ShowClosableBars(BOOL show)
{
    m_dockManager.HideOrShowClosableBars(show);
    AdjustDockingLayout();
    // AdjustDockingLayout returns early during a layout pass and then does not reach the client
    // area. On hiding, the client area is therefore fitted directly as well, to take up the freed
    // space.
    if (!show) AdjustClientArea();
}

// ---- messages ------------------------------------------------------------------------------------------

LRESULT CKTMDIFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The order matters: toolkit messages first, then OnFrameMessage and OnDetachedFrameMessage,
    // which may take a message and supply its result, then the switch. A case that breaks goes on
    // to the base at the end; one that returns has either called the base itself or keeps the
    // message from it.
    if (message == VIVI_CHANGEVISUALMANAGER) return OnChangeVisualManager(wParam, lParam);
    if (message == REVODUVEVE_CREATE)
        return reinterpret_cast<LRESULT>(m_Impl.CreateUserToolbar(reinterpret_cast<LPCSTR>(lParam)));
    if (message == REVODUVEVE_DELETE) return m_Impl.DeleteUserToolbar(reinterpret_cast<CKTToolBar*>(lParam));
    // OnContextMenuOverTabs sends this message and shows the menu of bars on a nonzero answer. A
    // handler that answers 0 keeps that menu away.
    if (message == REVODUVEVE_POPUPMENU) return 1;
    if (message == VIVI_POSTSETPREVIEWFRAME) return 0;
    if (message == VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING) {
        m_Impl.CancelBackstageMode();
        return 0;
    }
    if (message == VIVI_ON_CONTROLBAR_DPI_CHANGED) {
        m_Impl.UpdateWindowIcon(static_cast<int>(wParam), reinterpret_cast<CWnd*>(lParam));
        return 0;
    }
    if (LRESULT result = 0; OnFrameMessage(message, wParam, lParam, result)) return result;
    if (LRESULT result = 0; OnDetachedFrameMessage(message, wParam, lParam, result)) return result;
    if (message == VIVI_ON_AFTER_TASKBAR_ACTIVATE) {
        OnAfterTaskbarActivate(wParam != 0);
        return 0;
    }
    switch (message) {
    case WM_CREATE: return OnCreateFrame(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY: OnDestroyFrame(); break;
    case WM_CLOSE: OnCloseRequest(); return 0;
    case WM_SIZE: OnSizeFrame(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_GETMINMAXINFO:
        // In full screen its helper alone sets the limits. Otherwise the base fills the structure
        // first and m_Impl then changes it, so the two calls cannot be swapped.
        if (m_Impl.IsFullScreen()) {
            m_Impl.FullScreen().OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        }
        CMDIFrameWnd::WindowProc(message, wParam, lParam);
        m_Impl.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_ENTERSIZEMOVE: m_Impl.RaiseCloseHandler(); break;
    // Dragging the border has ended: the frame is laid out once more, and the base does not get
    // this message.
    case WM_EXITSIZEMOVE:
        m_Impl.RaiseCloseHandler();
        RecalcLayout();
        m_dockManager.AdjustDockingLayout();
        return 0;
    case WM_SYSCOMMAND: {
        m_Impl.OnSysCommand(static_cast<UINT>(wParam));
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // The low four bits of a system command belong to the system and must be masked off:
        // 0xF122 becomes 0xF120, which is SC_RESTORE. The window is tested because handling the
        // command may have destroyed it.
        if ((wParam & 0xFFF0) == SC_RESTORE && ::IsWindow(m_hWnd)) m_Impl.RaiseCloseHandler();
        return result;
    }
    case WM_ACTIVATEAPP:
        m_dockManager.OnActivateFrame(wParam != 0);
        CMDIFrameWnd::WindowProc(message, wParam, lParam);
        m_Impl.OnActivateApp(wParam != 0);
        return 0;
    case WM_SETTEXT: {
        // The base stores the new text first, so that m_Impl finds it when it updates the caption.
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        m_Impl.OnSetText();
        return result;
    }
    case WM_NCPAINT:
        if (m_Impl.OnNcPaint()) return 0;
        break;
    case WM_NCACTIVATE:
        // The detached frame logic hears of every activation change, even when m_Impl then takes
        // the message. The answer 1 lets the change go ahead without the standard caption being
        // drawn.
        OnNcActivateDetached(static_cast<BOOL>(wParam));
        if (m_Impl.OnNcActivate(static_cast<BOOL>(wParam))) return 1;
        break;
    case WM_ENABLE: {
        // A frame disabled while its popup menu is open closes the popup first.
        if (wParam == 0 && !KTToolBarClass::IsCustomizeMode()) {
            if (CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu(); popup != nullptr && ::IsWindow(popup->GetSafeHwnd())) {
                popup->SendMessage(WM_CLOSE);
            }
        }
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        OnEnableFrames(wParam != 0);
        return result;
    }
    case WM_STYLECHANGING:
    case WM_STYLECHANGED: {
        const BOOL changed = message == WM_STYLECHANGING
                                 ? m_Impl.OnStyleChanging(static_cast<int>(wParam), reinterpret_cast<STYLESTRUCT*>(lParam))
                                 : m_Impl.OnStyleChanged(static_cast<int>(wParam), reinterpret_cast<const STYLESTRUCT*>(lParam));
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // The look is refreshed by a posted message, so it happens after the style change is over
        // and not in the middle of it.
        if (changed) PostMessage(VIVI_CHANGEVISUALMANAGER);
        return result;
    }
    case kThemeChangedMessage: {
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // The colors are renewed before the bars and the frame are told, because they take their
        // look from the visual manager.
        CKTVisualManager::Current()->UpdateColors();
        OnChangeVisualManager(0, 0);
        return result;
    }
    case WM_MENUCHAR:
        if (m_Impl.ProcessMenuChar(LOWORD(wParam))) return KTFrameForward::kMenuCharTaken;
        break;
    case WM_IDLEUPDATECMDUI:
        // The main frame asks for the reset of the detached frame only when the user is in the
        // middle of nothing: no popup menu, no focused menu bar, no backstage view and no left
        // button held. The high bit of GetAsyncKeyState means that the key is down now. The check
        // runs at each idle update, so a reset held back here comes at a later one.
        if (!m_bDetached && s_hSavedWindow != nullptr && CKTPopupMenu::GetActiveMenu() == nullptr &&
            !m_Impl.IsMenuBarFocused() && (m_pRibbonBar == nullptr || !m_pRibbonBar->IsBackstageViewShown()) &&
            (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0)
            PostMessage(VIVI_RESET_DETACHED_FRAME);
        if (m_bDetached) UpdateMainFrameBarsForDetached();
        CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // Floating bars sit in mini frames, which get the idle update from here so that their
        // buttons are refreshed too.
        m_dockManager.BroadcastToMiniFrames(WM_IDLEUPDATECMDUI, wParam, 0);
        return 0;
    case WM_CONTEXTMENU:
        // The signed macros keep points on a monitor left of or above the main one. An x of -100
        // read with LOWORD would become 65436.
        if (OnContextMenuOverTabs(reinterpret_cast<HWND>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
            return 0;
        break;
    case WM_MDIACTIVATE:
        // The classic tab window's activation of a tab's child reaches the client.
        return ::SendMessageA(m_hWndMDIClient, message, wParam, lParam);
    default: break;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// Bars and mini frames are told first, then the frame renews its own non-client look. Null entries
// and windows already destroyed are skipped, as the lists may hold both. It is also called
// directly with zeros at creation and on a theme change.
LRESULT CKTMDIFrameWnd::OnChangeVisualManager(WPARAM wParam, LPARAM lParam)
{
    for (CKTMiniFrameWnd* frame : m_dockManager.MiniFrames())
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->SendMessage(VIVI_CHANGEVISUALMANAGER, wParam, lParam);
    for (CKTBaseControlBar* bar : m_dockManager.Bars())
        if (bar != nullptr && ::IsWindow(bar->GetSafeHwnd())) bar->SendMessage(VIVI_CHANGEVISUALMANAGER, wParam, lParam);
    m_Impl.UpdateNonClientLook();
    return 0;
}

// The context menu over the MDI tabs: the tab under the point becomes active first.
BOOL CKTMDIFrameWnd::OnContextMenuOverTabs(HWND window, CPoint point)
{
    // TRUE means the menu request is used up, even where no menu appears. FALSE is returned only
    // for a window that is neither the MDI client nor the classic tab window, and the message then
    // goes on to the base.
    CKTTabWnd& classic = m_wndClientArea.ClassicTabWnd();
    CKTTabWnd* tabs = nullptr;
    if (window == m_hWndMDIClient) {
        for (CKTTabWnd* group : m_wndClientArea.TabGroups()) {
            CRect rect;
            // The point comes in screen coordinates, as does the window rectangle, so no
            // conversion is needed until a tab is looked up.
            group->GetWindowRect(rect);
            if (rect.PtInRect(point)) tabs = group;
        }
        if (tabs == nullptr) {
            if (SendMessage(REVODUVEVE_POPUPMENU, 0, MAKELPARAM(point.x, point.y)) != 0) m_dockManager.ShowBarsMenu(point);
            return TRUE;
        }
    } else if (window == classic.GetSafeHwnd()) {
        tabs = &classic;
    } else {
        return FALSE;
    }
    // An open popup or a held left button means another action is under way, so the request is
    // swallowed.
    if (CKTPopupMenu::GetActiveMenu() != nullptr || (::GetKeyState(VK_LBUTTON) & 0x8000) != 0) return TRUE;
    CPoint client = point;
    tabs->ScreenToClient(&client);
    const int tab = tabs->TabFromPoint(client);
    if (tab < 0) return TRUE;
    // With two or more tabs selected nothing is activated, because that could drop the selection
    // the menu is meant for.
    if (tabs->SelectedTabCount() < 2) tabs->ActivateMDITab(tab);
    DWORD flags = 0;
    CWnd* child = tabs->GetTabWnd(tab);
    auto* document = child != nullptr ? dynamic_cast<CKTMDIChildWnd*>(child) : nullptr;
    // The flag is added only for a child that hosts a pane, and not in full screen.
    if (document != nullptr && document->GetHostedPane() != nullptr && !m_Impl.IsFullScreen()) flags |= 0x10;
    OnShowMDITabContextMenu(point, flags);
    return TRUE;
}

// ---- commands and keys ---------------------------------------------------------------------------------

BOOL CKTMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // While children move between frames no command runs anywhere.
    if (s_nMovingChildren != 0) return TRUE;
    // If RouteToDetachedFrame returns FALSE, the base routing decides. If it took the command but
    // left handled FALSE, the base is skipped, yet the bars still get their chance below.
    BOOL handled = FALSE;
    if (!RouteToDetachedFrame(nID, nCode, pExtra, pHandlerInfo, handled))
        handled = CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (handled) return TRUE;
    return m_dockManager.RouteBarCommand(nID, nCode, pExtra);
}

// Commands are tried in a fixed order: help, window list, accelerators, then the base. TRUE ends
// the handling at that step.
BOOL CKTMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == ID_HELP && m_Impl.OnHelpCommand()) return TRUE;
    const HWND control = reinterpret_cast<HWND>(lParam);
    // A notification can arrive after its control was destroyed; it is swallowed so that no
    // handler uses the dead handle.
    if (control != nullptr && !::IsWindow(control)) return TRUE;
    if (ChooseWindowListItem(LOWORD(wParam))) return TRUE;
    if (KTFrameForward::TakeAcceleratorCommand(wParam, lParam)) {
        const UINT command = LOWORD(wParam);
        // Pane cycling takes the two pane commands only when m_bPaneNavigation is set. If
        // CyclePanes finds nothing to do, the command is tried as an ordinary accelerator.
        if (m_bPaneNavigation && (command == ID_NEXT_PANE || command == ID_PREV_PANE) &&
            m_Impl.CyclePanes(command == ID_PREV_PANE))
            return TRUE;
        if (KTFrameForward::RunAcceleratorCommand(m_Impl, command)) return TRUE;
    }
    // While toolbars are customized, only the cases above run; a click on a button must not carry
    // out its command.
    if (KTToolBarClass::IsCustomizeMode()) return FALSE;
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

BOOL CKTMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    // TRUE means that the message is used up and will not be dispatched. The check for the close
    // handler comes first, so that a message it blocks reaches none of the steps below.
    if (m_Impl.IsBlockedByCloseHandler(*msg)) return TRUE;
    switch (msg->message) {
    case WM_KEYDOWN:
        // While a tab is dragged Escape ends the drag and every key is swallowed.
        if (IsDraggingTab()) {
            // The capture window cannot be null here, because IsDraggingTab answers FALSE without
            // one.
            if (msg->wParam == VK_ESCAPE) CWnd::GetCapture()->SendMessage(WM_CANCELMODE);
            return TRUE;
        }
        if (PreTranslateKeyDown(*msg)) return TRUE;
        break;
    case WM_SYSKEYDOWN:
    case WM_CONTEXTMENU:
        if (msg->message == WM_SYSKEYDOWN && IsDraggingTab()) return TRUE;
        if (PreTranslateSysKeyDown(*msg)) return TRUE;
        break;
    case WM_COMMAND:
        // The message is posted, so the command now in hand is dispatched before the detached
        // frame is activated again.
        if (!m_bDetached && s_hSavedWindow != nullptr) PostMessage(VIVI_REACTIVATE_DETACHED_FRAME);
        break;
    case WM_SYSKEYUP: {
        if (IsDraggingTab()) return TRUE;
        // The flag covers just the call to ProcessSysKeyUp and is cleared before either way out.
        m_bInSysKey = TRUE;
        const BOOL taken = m_Impl.ProcessSysKeyUp(static_cast<UINT>(msg->wParam), msg->lParam);
        m_bInSysKey = FALSE;
        if (taken) return TRUE;
        break;
    }
    case WM_MOUSEWHEEL:
        if (m_Impl.ProcessMouseWheel(msg->wParam, msg->lParam)) return TRUE;
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        if (msg->message == WM_MOUSEMOVE ? KTFrameForward::MouseMove(m_Impl, *msg) : KTFrameForward::MouseClick(m_Impl, *msg))
            return TRUE;
        break;
    default: break;
    }
    return CMDIFrameWnd::PreTranslateMessage(msg);
}

// After a tab of the taskbar activated a child: the layout and the frame again.
void CKTMDIFrameWnd::OnAfterTaskbarActivate(BOOL wasIconic)
{
    // Nothing is done unless the workspace uses the taskbar's tabs and globalData reports Windows
    // 7.
    CKTWorkspace* workspace = CurrentWorkspace();
    if (!globalData.bIsWindows7 || workspace == nullptr || !workspace->m_taskbarInteraction) return;
    // A frame coming back from the iconic state may hold a layout that no longer fits, so it is
    // arranged before the repaint.
    if (wasIconic) {
        AdjustDockingLayout();
        RecalcLayout();
    }
    // Without a move or a size, SWP_FRAMECHANGED makes the system work out the non-client area
    // again.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    m_dockManager.RedrawMiniFrames();
}

// A tab of this frame's groups holds the mouse: it is being pressed or dragged.
BOOL CKTMDIFrameWnd::IsDraggingTab() const
{
    CWnd* capture = CWnd::GetCapture();
    if (capture == nullptr) return FALSE;
    // A drag in progress counts whichever window has the capture. Otherwise the capture must
    // belong to one of this frame's own tab groups.
    if (CKTMainClientAreaWnd::IsTabDragging()) return TRUE;
    const auto& groups = m_wndClientArea.TabGroups();
    return std::find(groups.begin(), groups.end(), capture) != groups.end();
}

BOOL CKTMDIFrameWnd::PreTranslateKeyDown(MSG& msg)
{
    const UINT key = static_cast<UINT>(msg.wParam);
    // The plain help key skips the keyboard handling here and goes on, so it can still become a
    // help command.
    if (!CKTFrameImpl::IsPlainHelpKey(msg) && m_Impl.ProcessKeyboard(key)) return TRUE;
    // Escape leaves full screen before it cancels a floating drag, so one key press does only one
    // of them. During print preview full screen is kept.
    if (key == VK_ESCAPE && m_Impl.IsFullScreen() && !m_dockManager.IsPrintPreviewMode()) {
        m_Impl.ExitFullScreenCommand();
        return TRUE;
    }
    if (key == VK_ESCAPE && KTFrameForward::CancelFloatingDrag(m_Impl, m_dockManager)) return TRUE;
    // Ctrl+F4 closes the active child: a window holding the mouse ends its mode first.
    if (key == VK_F4 && ::GetKeyState(VK_CONTROL) < 0) {
        // FALSE is still returned afterwards, so the key goes on to the accelerators, which do the
        // closing.
        if (CWnd* capture = CWnd::GetCapture()) CancelCaptureMode(capture);
    }
    return FALSE;
}

BOOL CKTMDIFrameWnd::PreTranslateSysKeyDown(MSG& msg)
{
    if (msg.message == WM_SYSKEYDOWN) {
        // The target may have been destroyed while the key waited in the queue; such a key is
        // dropped.
        if (!::IsWindow(msg.hwnd)) return TRUE;
        if (m_Impl.ProcessRibbonKeyTipKey(static_cast<UINT>(msg.wParam), msg.lParam)) return TRUE;
    }
    // For WM_CONTEXTMENU wParam is a window handle and not a key, so 0 is passed in its place.
    const UINT key = msg.message == WM_SYSKEYDOWN ? static_cast<UINT>(msg.wParam) : 0;
    return KTFrameForward::PreTranslateSysKey(m_Impl, msg, key);
}

void CKTMDIFrameWnd::CancelCaptureMode(CWnd* window)
{
    if (window != nullptr) window->SendMessage(WM_CANCELMODE);
}

void CKTMDIFrameWnd::GetMessageString(UINT id, CString& message) const
{
    // Ids from kFirstHiddenCommand upward are not shown to the base. For lower ids the base comes
    // first, and m_Impl is asked only if the text is still empty.
    if (id < kFirstHiddenCommand) CMDIFrameWnd::GetMessageString(id, message);
    if (message.IsEmpty()) m_Impl.GetCommandPrompt(id, message);
}

BOOL CKTMDIFrameWnd::OnBarCheck(UINT id) { return KTFrameForward::ToggleBar(m_dockManager, id); }

void CKTMDIFrameWnd::OnUpdateBarMenu(CCmdUI* cmdUI)
{
    // An id that belongs to no bar is passed on, so another handler can still update the item.
    if (!KTFrameForward::UpdateBarCheck(m_dockManager, cmdUI)) cmdUI->ContinueRouting();
}

// A maximized child is restored before the new window is made, and the state is then given to
// whichever child is active. If no new window came into being, that is the old child, which is
// maximized again. With no active child there is nothing to copy and the command does nothing.
void CKTMDIFrameWnd::OnWindowNewCommand()
{
    BOOL maximized = FALSE;
    CMDIChildWnd* active = MDIGetActive(&maximized);
    if (active == nullptr) return;
    if (maximized) MDIRestore(active);
    CMDIFrameWnd::OnWindowNew();
    active->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    if (maximized) {
        if (CMDIChildWnd* created = MDIGetActive()) MDIMaximize(created);
    }
}

// ---- menus ---------------------------------------------------------------------------------------------

void CKTMDIFrameWnd::OnUpdateFrameMenu(HMENU menuAlt)
{
    // The base may attach a menu to the window. A visible menu bar or ribbon already stands for
    // it, so it is removed again afterwards to avoid two menus.
    CMDIFrameWnd::OnUpdateFrameMenu(menuAlt);
    CKTMenuBar* menuBar = m_Impl.GetMenuBar();
    const BOOL barShown = (menuBar != nullptr && ::IsWindowVisible(reinterpret_cast<CWnd*>(menuBar)->GetSafeHwnd())) ||
                          (m_pRibbonBar != nullptr && m_pRibbonBar->GetSafeHwnd() != nullptr && m_pRibbonBar->IsWindowVisible());
    if (barShown) ::SetMenu(m_hWnd, nullptr);
}

HMENU CKTMDIFrameWnd::GetWindowMenuPopup(HMENU menuBar)
{
    // The popup found is also remembered in m_hmenuWindow. RefreshWindowMenu relies on that: it
    // calls this method for the stored handle and ignores the result.
    m_hmenuWindow = CMDIFrameWnd::GetWindowMenuPopup(menuBar);
    return m_hmenuWindow;
}

void CKTMDIFrameWnd::RefreshWindowMenu()
{
    if (m_Impl.GetMenuBar() != nullptr && m_Impl.GetDefaultMenu() != nullptr) GetWindowMenuPopup(m_Impl.GetDefaultMenu());
}

// TRUE means that the ribbon or the menu bar stands in for the window's menu, which is then
// removed. FALSE means neither did, and the window's menu is left as it was. An item active in
// place has its own menus, so nothing is changed during that time.
BOOL CKTMDIFrameWnd::SetMenuToBars(HMENU menu)
{
    if (GetInPlaceActiveItem() != nullptr) return FALSE;
    // A ribbon that shows the documents' tabs in its caption takes the menu's place.
    if (m_pRibbonBar != nullptr && ::IsWindow(m_pRibbonBar->GetSafeHwnd()) && m_pRibbonBar->HasCaptionMDITabs() &&
        (m_pRibbonBar->IsWindowVisible() || m_Impl.IsFullScreen())) {
        ::SetMenu(m_hWnd, nullptr);
        m_pRibbonBar->SetCaptionButtonsTarget(MDIGetActive());
        return TRUE;
    }
    if (m_Impl.GetMenuBar() == nullptr) return FALSE;
    ::SetMenu(m_hWnd, nullptr);
    CMDIChildWnd* active = MDIGetActive();
    // The template menu of the active detached frame comes first, then the menu passed in, then
    // the default one. A null argument is special: the active child's shared menu, if it has one,
    // then replaces any of these. If no menu is found at all, the bar keeps its content and TRUE
    // is still returned.
    HMENU shown = ActiveDetachedTemplateMenu();
    if (shown == nullptr) shown = menu != nullptr ? menu : m_Impl.GetDefaultMenu();
    if (active != nullptr && active->m_hMenuShared != nullptr && menu == nullptr) shown = active->m_hMenuShared;
    if (shown != nullptr) m_Impl.GetMenuBar()->CreateFromMenu(shown, FALSE);
    return TRUE;
}

COleClientItem* CKTMDIFrameWnd::GetInPlaceActiveItem()
{
    return KTFrameForward::InPlaceActiveItem(*this);
}

BOOL CKTMDIFrameWnd::OnShowCustomizePopup(CKTPopupMenu* popup)
{
    m_Impl.BuildAddRemoveButtonsMenu(popup);
    return TRUE;
}

// A detached frame's menus show the main frame's images.
BOOL CKTMDIFrameWnd::OnDrawMenuImage(CDC* dc, const CKTToolbarMenuButton& button, const CRect& rect)
{
    CKTMDIFrameWnd* main = m_bDetached ? GetMainMDIFrame() : nullptr;
    // The comparison with this keeps the call from repeating itself without end should the lookup
    // return this same frame.
    if (main != nullptr && main != this) return main->OnDrawMenuImage(dc, button, rect);
    if (m_pRibbonBar == nullptr || dc == nullptr) return FALSE;
    return m_pRibbonBar->DrawCommandImageForMenu(dc, button.m_nID, button.m_nStyle, rect);
}

BOOL CKTMDIFrameWnd::GetMenuItemTooltip(const CKTToolbarButton& button, CString& text)
{
    return m_Impl.GetRibbonElementText(button, text);
}

// ---- the client area's modes ----------------------------------------------------------------------------

void CKTMDIFrameWnd::EnableMDITabs(BOOL enable, const CKTMDITabParams& params)
{
    m_wndClientArea.EnableMDITabs(enable, params);
}

// The order depends on the direction. When switching off, the detached frames are synchronized
// while the groups still exist. When switching on, the caption gives up the documents first, then
// the groups are made, and the detached frames are told last, once the new mode is in force.
void CKTMDIFrameWnd::EnableMDITabbedGroups(BOOL enable, const CKTMDITabParams& params)
{
    if (!enable) SyncDetachedFrames();
    if (CKTRibbonCaptionMDITabs* caption = m_wndClientArea.GetCaptionTabs(); enable && caption != nullptr) {
        // Tab groups take the documents back from the caption.
        if (CKTRibbonBar* bar = caption->GetOwnerRibbonBar(); bar != nullptr && bar->GetCaptionMDITabs() == caption)
            bar->UpdateCaptionMDITabs(FALSE);
        m_wndClientArea.SetCaptionTabs(nullptr);
    }
    m_wndClientArea.EnableMDITabbedGroups(enable, params);
    if (enable) BroadcastToDetachedFrames();
}

CKTTabWnd* CKTMDIFrameWnd::CreateMDITabWnd() { return new CKTTabWnd; }

void CKTMDIFrameWnd::ActivateMDIChild(CMDIChildWnd* child)
{
    if (child == nullptr) return;
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->GetSafeHwnd()), 0);
    // The client may not have activated the child, so the focus is moved only after checking that
    // it became the active one.
    if (MDIGetActive() == child) child->SetFocus();
}

BOOL CKTMDIFrameWnd::OnNewDocumentButton()
{
    CWinApp* app = AfxGetApp();
    // Without a document manager there are no templates to make a document from. TRUE means that
    // the command was run, not that a document was created, since OnFileNew reports nothing.
    if (app == nullptr || app->m_pDocManager == nullptr) return FALSE;
    app->OnFileNew();
    return TRUE;
}

CString CKTMDIFrameWnd::GetFrameTitle(CFrameWnd* frame) const
{
    return frame != nullptr ? frame->GetTitle() : CString();
}

// A main frame reopens nothing itself; a detached frame has the main frame
// make the window and takes it in.
CKTMDIChildWnd* CKTMDIFrameWnd::CreateNewWindow(LPCSTR name, CObject* state)
{
    // A frame that is not detached, or finds no other main frame, returns null here, which also
    // ends the call made on the main frame below.
    CKTMDIFrameWnd* main = m_bDetached ? GetMainMDIFrame() : nullptr;
    if (main == nullptr || main == this) return nullptr;
    CKTMDIChildWnd* child = main->CreateNewWindow(name, state);
    // A child without a window cannot be moved, so it is returned as it is and stays unattached.
    if (child == nullptr || child->GetSafeHwnd() == nullptr) return child;
    AttachChildFrom(child);
    return child;
}

CKTMDIChildWnd* CKTMDIFrameWnd::OpenDocumentWindow(LPCSTR name, CObject*)
{
    // With tabs or groups the name is not used: a further window is opened on the active document.
    // SendMessage returns only after OnWindowNewCommand has run, so the active child can be read
    // at once. Without an active child the result is null.
    if (m_wndClientArea.AreMDITabsEnabled() || m_wndClientArea.IsMDITabbedGroup()) {
        SendMessage(WM_COMMAND, ID_WINDOW_NEW);
        return dynamic_cast<CKTMDIChildWnd*>(MDIGetActive());
    }
    CWinApp* app = AfxGetApp();
    CDocument* document = app != nullptr && name != nullptr ? app->OpenDocumentFile(name) : nullptr;
    if (document == nullptr) return nullptr;
    // The frame around the document's first view is the window wanted. A document without a view,
    // or a frame of another class, gives null although the document stays open.
    POSITION at = document->GetFirstViewPosition();
    CView* view = at != nullptr ? document->GetNextView(at) : nullptr;
    return view != nullptr ? dynamic_cast<CKTMDIChildWnd*>(view->GetParentFrame()) : nullptr;
}

// ---- the dock manager's family ----------------------------------------------------------------------------

BOOL CKTMDIFrameWnd::RegisterBar(CKTBaseControlBar* bar, BOOL tail)
{
    // The frame's ribbon is kept in two places, m_Impl and m_pRibbonBar, which must name the same
    // bar. Other ribbons are registered only as ordinary bars.
    if (auto* ribbon = dynamic_cast<CKTRibbonBar*>(bar); ribbon != nullptr && ribbon->IsFrameRibbon()) {
        m_Impl.SetRibbonBar(ribbon);
        m_pRibbonBar = ribbon;
    }
    return m_dockManager.RegisterBar(bar, tail);
}

void CKTMDIFrameWnd::DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    m_dockManager.DockBarAt(bar, dockBarId, rect);
}

CKTBaseControlBar* CKTMDIFrameWnd::FindBarById(UINT id) const { return m_dockManager.FindBarByID(id, TRUE); }

BOOL CKTMDIFrameWnd::InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after)
{
    return m_dockManager.InsertBarRelative(bar, anchor, after);
}

BOOL CKTMDIFrameWnd::DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const
{
    return m_dockManager.DockSideAtPoint(point, alignment, outerEdge);
}

void CKTMDIFrameWnd::RemoveBar(CKTBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                               CKTBaseControlBar* replacement)
{
    m_dockManager.RemoveBar(bar, destroy, adjustLayout, autoHide, replacement);
}

void CKTMDIFrameWnd::ShowControlBar(CKTBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate)
{
    // The bar shows itself; the dock manager is not asked here.
    if (bar != nullptr) bar->ShowBar(show, delay, activate);
}

BOOL CKTMDIFrameWnd::OnMoveMiniFrame(CKTMiniFrameWnd* frame)
{
    return frame != nullptr && m_dockManager.OnMoveMiniFrame(frame);
}

void CKTMDIFrameWnd::ClosePrintPreview()
{
    // The preview belongs to the child, so the child's own dock manager is asked and not the
    // frame's. Without an active child of this class, or without a preview, nothing happens.
    auto* child = dynamic_cast<CKTMDIChildWnd*>(MDIGetActive());
    if (child != nullptr && child->DockManager().IsPrintPreviewMode()) child->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

void CKTMDIFrameWnd::UpdateWindowIcon(CWnd* pane)
{
    // The DPI is read from the window at each call, so the icon fits the monitor the frame is on
    // now.
    m_Impl.UpdateWindowIcon(KTGetGlobalUtils().GetWindowDpi(m_hWnd), pane);
}
