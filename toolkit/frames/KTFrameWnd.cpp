/*
 * Gives a CFrameWnd docking bars, a ribbon and its own look by handing window messages and
 * overrides to two members, m_Impl and m_dockManager. Bars enter through RegisterBar and leave
 * through RemoveBar or ForgetRibbonBar, and the dock manager then decides how much of the client
 * area they leave free. Sizing and layout calls lead to AdjustClientArea, which fits the view or
 * splitter into that free area, while m_bInRecalcLayout keeps an adjustment from starting inside a
 * running layout pass. Keys pass through PreTranslateMessage before they are dispatched, and
 * commands through OnCommand, so both can be taken before the class library sees them.
 */
#include "toolkit/frames/KTFrameWnd.h"

#include <vector>

#include "platform/afxframe/CFormView.h"
#include "platform/afxframe/CSplitterWnd.h"
#include "platform/afxwin/CCmdUI.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

// The runtime class defined here is what the IsKindOf tests compare against. The dynamic-creation
// form also lets a document template create the frame, which needs the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CKTFrameWnd, CFrameWnd)

KTRegisteredMessage VIVI_POSTSETPREVIEWFRAME{"VIVI_POSTSETPREVIEWFRAME"};

// The IsKindOf test is what makes the static_cast valid. Frames derived from this class pass it
// too, and a null window gives null.
CKTFrameWnd* CKTFrameWnd::FromWindow(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTFrameWnd)) ? static_cast<CKTFrameWnd*>(window)
                                                                             : nullptr;
}

namespace {

constexpr UINT kViewRebar = 0xE804;
constexpr UINT kThemeChanged = 0x031A;
constexpr UINT kPowerBroadcast = 0x0218;

// Registered before main, so that the message map meets the id.
const bool g_frameMessagesRegistered = KTRegisteredMessage::RegisterAll({&VIVI_POSTSETPREVIEWFRAME});
// Sent to top-level windows when the system's composition goes on or off.
constexpr UINT kDwmCompositionChanged = 0x031E;

CKTFrameWnd* AsToolkitFrame(CWnd* window)
{
    return CKTFrameWnd::FromWindow(window);
}

// The frame's children, floating mini frames last (each only while it is
// still a window whose parent is the frame).
void DestroyChildren(CWnd& frame)
{
    // The handles are collected before anything is destroyed, because destroying a window takes it
    // out of the sibling chain that GW_HWNDNEXT walks.
    std::vector<HWND> plain;
    std::vector<HWND> floating;
    for (HWND child = ::GetWindow(frame.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Only permanent CWnd objects are looked up, so a child window without one gives null and
        // counts as plain.
        CWnd* object = CWnd::FromHandlePermanent(child);
        const bool isMiniFrame = object != nullptr && object->IsKindOf(RUNTIME_CLASS(CKTMiniFrameWnd));
        (isMiniFrame ? floating : plain).push_back(child);
    }
    for (HWND child : plain) {
        // Destroying one child can take another on the list with it, so each handle is tested
        // again just before its turn.
        if (::IsWindow(child)) ::DestroyWindow(child);
    }
    for (HWND child : floating) {
        if (::IsWindow(child) && ::GetParent(child) == frame.GetSafeHwnd()) ::DestroyWindow(child);
    }
}

}  // namespace

// A message without an entry here falls through to the map of CFrameWnd. The ON_COMMAND_EX
// handlers return a BOOL, and FALSE lets the command travel on to other handlers.
BEGIN_MESSAGE_MAP(CKTFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(kThemeChanged, OnThemeChangedMessage)
    ON_MESSAGE(kPowerBroadcast, OnPowerBroadcastMessage)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
    ON_REGISTERED_MESSAGE(VIVI_POSTSETPREVIEWFRAME, OnPostSetPreviewFrame)
    ON_WM_GETMINMAXINFO()
    ON_WM_ENTERSIZEMOVE()
    ON_WM_EXITSIZEMOVE()
    ON_WM_SETTINGCHANGE()
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(kViewRebar, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateBarMenu)
    ON_UPDATE_COMMAND_UI(kViewRebar, OnUpdateBarMenu)
    ON_MESSAGE(WM_DPICHANGED, OnDpiChangedMessage)
    ON_REGISTERED_MESSAGE(VIVI_CHANGEVISUALMANAGER, OnChangeVisualManager)
    ON_REGISTERED_MESSAGE(REVODUVEVE_CREATE, OnToolbarCreateNew)
    ON_REGISTERED_MESSAGE(REVODUVEVE_DELETE, OnToolbarDelete)
    ON_REGISTERED_MESSAGE(REVODUVEVE_POPUPMENU, OnToolbarPopupMenu)
    ON_REGISTERED_MESSAGE(VIVI_ON_CONTROLBAR_DPI_CHANGED, OnControlBarDpiChanged)
    ON_REGISTERED_MESSAGE(VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING, OnChangeBackstagePropHighlighting)
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCACTIVATE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONUP()
    ON_MESSAGE(WM_NCMOUSELEAVE, OnNcMouseLeaveMessage)
    ON_MESSAGE(WM_MOUSELEAVE, OnNcMouseLeaveMessage)
    ON_MESSAGE(0x00AE, OnUahDrawCaption)
    ON_MESSAGE(0x00AF, OnUahDrawCaption)
    ON_MESSAGE(WM_SETTEXT, OnSetTextMessage)
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_STYLECHANGING()
    ON_WM_STYLECHANGED()
    ON_WM_ACTIVATEAPP()
    ON_MESSAGE(kDwmCompositionChanged, OnDwmCompositionChangedMessage)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_WM_MENUCHAR()
    ON_WM_ENABLE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

KTFrameCaptionState CKTFrameWnd::GetCaptionState() const
{
    // The state is a snapshot returned by value, so a caller has to ask again after the ribbon or
    // m_nCaptionExempt changes. The ribbon pointer in it is null while no frame ribbon is
    // registered.
    KTFrameCaptionState state;
    state.ribbonBar = m_pRibbonBar;
    state.captionExempt = m_nCaptionExempt;
    state.keepsStandardCaption = KeepsStandardCaption();
    return state;
}

// m_Impl receives the frame's pointer while the frame is still being constructed, and before
// m_dockManager exists, because members are built in the order of their declaration. Destruction
// runs the other way, so m_Impl outlives m_dockManager.
CKTFrameWnd::CKTFrameWnd() = default;

CKTFrameWnd::~CKTFrameWnd() = default;

// ---- creation and closing ------------------------------------------------------------------

BOOL CKTFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The base class call is passed along as a callable, so the shared helper can place it among
    // its own steps. The qualified name CFrameWnd:: avoids virtual dispatch, which would lead
    // straight back here.
    return KTFrameForward::PreCreateFrame(m_Impl, m_dockManager, *this, cs, TRUE,
                                          [this](CREATESTRUCT& create) { return CFrameWnd::PreCreateWindow(create); });
}

BOOL CKTFrameWnd::LoadFrame(UINT resourceId, DWORD defaultStyle, CWnd* parent, CCreateContext* context)
{
    // The lambda captures the parameters by reference, so it may run only while this call is on
    // the stack.
    return KTFrameForward::LoadFrame(m_Impl, resourceId, [&] {
        return CFrameWnd::LoadFrame(resourceId, defaultStyle, parent, context);
    });
}

int CKTFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 makes the window creation fail. It happens before the frame is registered, so
    // nothing has to be undone here.
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    const DWORD style = GetStyle();
    m_Impl.m_bHadBorder = (style & WS_BORDER) != 0;
    m_Impl.m_bHadCaption = (style & WS_CAPTION) != 0;
    CKTFrameImpl::RegisterFrame(this);
    m_Impl.LoadFrameIcons(this);
    m_Impl.CreatePendingCaptionBar();
    // Called directly rather than sent, this applies the current look once to the bars, the
    // non-client area and the views that exist by now.
    OnChangeVisualManager(0, 0);
    return 0;
}

void CKTFrameWnd::OnDestroy()
{
    // The handle is cleared together with the table, so that a key message handled during the rest
    // of the teardown can't use a destroyed table.
    if (m_hAccelTable != nullptr) {
        DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
    // Layout is switched off before the children go, so that their removal does not lay out a
    // frame that is half taken down.
    m_dockManager.EnableLayout(FALSE);
    // Windows would destroy the children only after this handler returns. Doing it here lets them
    // go while the frame is still registered and the base class has not yet cleaned up.
    DestroyChildren(*this);
    CKTFrameImpl::UnregisterFrame(this);
    CFrameWnd::OnDestroy();
}

void CKTFrameWnd::OnClose()
{
    // A light box over the frame may refuse, and then nothing closes or is saved.
    if (!m_Impl.CanCloseHandlerClose() || !m_Impl.AskCloseHandler(0)) return;
    // While a preview is open, a close request ends only the preview and the frame stays. The
    // pointer is cleared before the synchronous send, so a close request arriving during it does
    // not come down this branch again.
    if (m_pPrintPreviewFrame != nullptr) {
        CFrameWnd* preview = m_pPrintPreviewFrame;
        m_pPrintPreviewFrame = nullptr;
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    m_bClosing = TRUE;
    // This must come before the base call, which may destroy the window and with it the bars.
    m_Impl.OnClosingFrame();
    CFrameWnd::OnClose();
}

// ---- layout ----------------------------------------------------------------------------------

void CKTFrameWnd::OnSize(UINT type, int cx, int cy)
{
    // The flag is set before anything else because a layout pass started further down reads it
    // through RecalcLayout.
    m_bIsMinimized = type == SIZE_MINIMIZED;
    // Below its minimum size the ribbon shows only its caption.
    if (m_pRibbonBar != nullptr && !m_bIsMinimized && m_pRibbonBar->GetSafeHwnd() != nullptr)
        m_pRibbonBar->CheckMinimumSize(cx, cy);
    {
        // The region and corners follow every size, whatever the look.
        CRect window;
        GetWindowRect(window);
        // WM_SIZE reports the client size in cx and cy, but the region needs the outer rectangle,
        // so a WINDOWPOS is built from GetWindowRect instead.
        WINDOWPOS position{m_hWnd, nullptr, window.left, window.top, window.Width(), window.Height(), SWP_FRAMECHANGED};
        m_Impl.OnSize(position);
    }
    m_Impl.UpdateCaptionButtons();
    // Entering or leaving the maximized state needs a full layout pass, while an ordinary size
    // only adjusts the docking. For example, restoring a maximized frame arrives as SIZE_RESTORED
    // with m_bWasMaximized still TRUE, so RecalcLayout runs and the flag drops to FALSE; the next
    // drag of an edge then takes the short path below. Minimizing runs no RecalcLayout here and
    // also clears the flag.
    if (m_bIsMinimized || type == SIZE_MAXIMIZED || m_bWasMaximized) {
        CFrameWnd::OnSize(type, cx, cy);
        if (type == SIZE_MAXIMIZED || (type == SIZE_RESTORED && m_bWasMaximized)) RecalcLayout();
        m_bWasMaximized = type == SIZE_MAXIMIZED;
        return;
    }
    CFrameWnd::OnSize(type, cx, cy);
    AdjustDockingLayout();
}

void CKTFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // In full-screen mode the limits come from the full-screen object alone, and the frame's
    // normal limits are not applied on top.
    if (m_Impl.IsFullScreen()) {
        m_Impl.FullScreen().OnGetMinMaxInfo(info);
        return;
    }
    CFrameWnd::OnGetMinMaxInfo(info);
    // Runs after the base class, so that the implementation has the last word on the limits.
    m_Impl.OnGetMinMaxInfo(info);
}

void CKTFrameWnd::OnEnterSizeMove()
{
    m_Impl.RaiseCloseHandler();
    Default();
}

void CKTFrameWnd::OnExitSizeMove()
{
    m_Impl.RaiseCloseHandler();
    RecalcLayout();
    m_dockManager.AdjustDockingLayout();
}

void CKTFrameWnd::OnSettingChange(UINT flags, LPCSTR section)
{
    CFrameWnd::OnSettingChange(flags, section);
    globalData.OnSettingChange(section);
}

// The notify argument is ignored, so both values run the same pass. The flag handed over is the
// one AdjustDockingLayout tests, and the lambda calls AdjustClientArea virtually, so a derived
// frame's version is used.
void CKTFrameWnd::RecalcLayout(BOOL)
{
    KTFrameForward::RunLayoutPass(m_bInRecalcLayout, m_bIsMinimized, m_dockManager, [this] { AdjustClientArea(); });
}

void CKTFrameWnd::AdjustDockingLayout(HDWP batch)
{
    // A request made during a layout pass is dropped, not queued. The caller's batch is then left
    // untouched, and ending it remains the caller's business.
    if (m_bInRecalcLayout) return;
    m_dockManager.AdjustDockingLayout(batch);
    AdjustClientArea();
}

void CKTFrameWnd::AdjustClientArea()
{
    // There may be no pane yet while the frame is being created, and then there is nothing to
    // place.
    CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr) return;
    CRect rect;
    m_dockManager.GetClientAreaBounds(rect);
    // m_rectBorder holds the space granted to an object active in place, as four widths and not as
    // a position. A free area of (0, 50, 800, 600) with a top border of 30 becomes (0, 80, 800,
    // 600).
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    // Turns the area meant for the pane into an outer window rectangle, allowing for the borders
    // its style calls for.
    pane->CalcWindowRect(rect);
    // Styles are only added here, never removed. Splitters and form views do not get
    // WS_CLIPCHILDREN from this code; other panes do, so that they do not paint over their child
    // windows.
    DWORD add = WS_CLIPSIBLINGS;
    if (!pane->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) && !pane->IsKindOf(RUNTIME_CLASS(CFormView))) add |= WS_CLIPCHILDREN;
    pane->ModifyStyle(0, add);
    // The pane goes to the bottom of the z-order, so that bars lying over its area stay visible,
    // and placing it does not activate it.
    pane->SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

BOOL CKTFrameWnd::NegotiateBorderSpace(UINT borderCmd, LPRECT borderRect)
{
    // The base class answer is overwritten with the area the docked bars leave free, so an
    // in-place object negotiates only for that space. A borderSet goes to the base class, whose
    // m_rectBorder AdjustClientArea subtracts later. Any other request is granted without a look
    // at the rectangle.
    if (borderCmd == borderGet) {
        CFrameWnd::NegotiateBorderSpace(borderCmd, borderRect);
        CRect free;
        m_dockManager.GetClientAreaBounds(free);
        *borderRect = free;
        return TRUE;
    }
    if (borderCmd == borderSet) return CFrameWnd::NegotiateBorderSpace(borderCmd, borderRect);
    return TRUE;
}

void CKTFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state)
{
    // The preview is noted on the top-level frame, which may be this one, because that is where
    // OnClose looks for it. Leaving the preview clears the note again.
    if (CKTFrameWnd* top = AsToolkitFrame(KTTopLevelFrameOf(this))) top->m_pPrintPreviewFrame = preview ? this : nullptr;
    m_dockManager.SetPrintPreviewMode(preview);
    // The shadow is off only around the base class call, which swaps the frame's contents; both
    // calls must stay paired.
    m_Impl.EnableShadow(FALSE);
    CFrameWnd::OnSetPreviewMode(preview, state);
    m_Impl.EnableShadow(TRUE);
    AdjustDockingLayout();
    RecalcLayout();
}

void CKTFrameWnd::ClosePrintPreview()
{
    // In a top-level frame the message reaches OnClose, which finds the noted preview and ends
    // that. Without the mode test the same message would close the frame itself.
    if (m_dockManager.IsPrintPreviewMode()) SendMessage(WM_CLOSE);
}

void CKTFrameWnd::ShowClosableBars(BOOL show)
{
    m_dockManager.HideOrShowClosableBars(show);
    AdjustDockingLayout();
}

void CKTFrameWnd::RemoveBar(CKTBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                            CKTBaseControlBar* replacement)
{
    m_dockManager.RemoveBar(bar, destroy, adjustLayout, autoHide, replacement);
}

// ---- commands --------------------------------------------------------------------------------

BOOL CKTFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == ID_HELP && m_Impl.OnHelpCommand()) return TRUE;
    const HWND control = reinterpret_cast<HWND>(lParam);
    // The control that sent the command may be gone by now. TRUE reports the command as handled,
    // so nobody works with the dead handle.
    if (control != nullptr && !::IsWindow(control)) return TRUE;
    if (KTFrameForward::TakeAcceleratorCommand(wParam, lParam)) {
        const UINT command = LOWORD(wParam);
        // The second argument of CyclePanes is TRUE for the previous pane. If it returns FALSE,
        // the command goes on like any other accelerator command.
        if (m_bPaneNavigation && (command == ID_NEXT_PANE || command == ID_PREV_PANE) &&
            m_Impl.CyclePanes(command == ID_PREV_PANE))
            return TRUE;
        if (KTFrameForward::RunAcceleratorCommand(m_Impl, command)) return TRUE;
    }
    // While toolbars are being customized, commands that get this far are left unhandled.
    // Accelerator commands taken above have already run.
    if (KTToolBarClass::IsCustomizeMode()) return FALSE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL CKTFrameWnd::PreTranslateMessage(MSG* msg)
{
    // This test comes first, so that a message blocked by the close handler reaches none of the
    // key or mouse handling below.
    if (m_Impl.IsBlockedByCloseHandler(*msg)) return TRUE;
    switch (msg->message) {
    case WM_KEYDOWN: {
        // ProcessKeyboard can decline a key and still clear this flag. The function then returns
        // FALSE without the base class, so the key is dispatched normally but its accelerators are
        // not tried.
        BOOL letMfcTranslate = TRUE;
        if (!CKTFrameImpl::IsPlainHelpKey(*msg) && m_Impl.ProcessKeyboard(static_cast<UINT>(msg->wParam), &letMfcTranslate))
            return TRUE;
        // Escape leaves full screen first, and only a later Escape can cancel a floating drag.
        // During a print preview it does not end full screen.
        if (msg->wParam == VK_ESCAPE && m_Impl.IsFullScreen() && !m_dockManager.IsPrintPreviewMode()) {
            m_Impl.ExitFullScreenCommand();
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE && KTFrameForward::CancelFloatingDrag(m_Impl, m_dockManager)) return TRUE;
        if (!letMfcTranslate) return FALSE;
        break;
    }
    case WM_SYSKEYDOWN: {
        // A key for a window that no longer exists is swallowed.
        if (!::IsWindow(msg->hwnd)) return TRUE;
        // Shift+F10 over an open popup menu is the popup's (its context menu).
        if (msg->wParam == VK_F10 && ::GetKeyState(VK_SHIFT) < 0) {
            // F10 arrives as a system key, so the popup gets it as a plain WM_KEYDOWN. Without an
            // open popup the key goes on to the key tips and the handling after them.
            CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
            if (popup != nullptr && ::IsWindow(popup->GetSafeHwnd())) {
                popup->SendMessage(WM_KEYDOWN, VK_F10, 0);
                return TRUE;
            }
        }
        if (m_Impl.ProcessRibbonKeyTipKey(static_cast<UINT>(msg->wParam), msg->lParam)) return TRUE;
        if (KTFrameForward::PreTranslateSysKey(m_Impl, *msg, static_cast<UINT>(msg->wParam))) return TRUE;
        break;
    }
    case WM_CONTEXTMENU:
        // The key argument is 0 because wParam of WM_CONTEXTMENU is a window handle, not a key
        // code.
        if (KTFrameForward::PreTranslateSysKey(m_Impl, *msg, 0)) return TRUE;
        break;
    case WM_SYSKEYUP:
        if (m_Impl.ProcessSysKeyUp(static_cast<UINT>(msg->wParam), msg->lParam)) return TRUE;
        break;
    default:
        if (PreTranslateMouse(*msg)) return TRUE;
        break;
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

// The result goes back to ON_COMMAND_EX, so FALSE passes the id on to other handlers.
BOOL CKTFrameWnd::OnBarCheck(UINT id) { return KTFrameForward::ToggleBar(m_dockManager, id); }

void CKTFrameWnd::OnUpdateBarMenu(CCmdUI* cmdUI)
{
    // Without ContinueRouting an id that matches no bar would count as updated here, and no later
    // handler would be asked.
    if (!KTFrameForward::UpdateBarCheck(m_dockManager, cmdUI)) cmdUI->ContinueRouting();
}

// ---- DPI and looks ---------------------------------------------------------------------------

LRESULT CKTFrameWnd::OnDpiChangedMessage(WPARAM wParam, LPARAM lParam)
{
    // The default processing runs before the look is rebuilt, and its result is returned whether
    // or not the DPI change is taken.
    const LRESULT result = Default();
    // A process that is only system-aware keeps its sizes: the default alone.
    if (KTFrameForward::TakeDpiChange(m_Impl, wParam, lParam)) OnChangeVisualManager(0, 0);
    return result;
}

LRESULT CKTFrameWnd::OnChangeVisualManager(WPARAM wParam, LPARAM lParam)
{
    // The floating frames and bars hear of the change first, then the frame's own non-client area,
    // then the views. A listed bar may have no window yet or none any more, so each handle is
    // tested before the send.
    for (CKTMiniFrameWnd* frame : m_dockManager.MiniFrames()) {
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->SendMessage(VIVI_CHANGEVISUALMANAGER, wParam, lParam);
    }
    for (CKTBaseControlBar* bar : m_dockManager.Bars()) {
        if (bar != nullptr && ::IsWindow(bar->GetSafeHwnd())) bar->SendMessage(VIVI_CHANGEVISUALMANAGER, wParam, lParam);
    }
    m_Impl.UpdateNonClientLook();
    m_Impl.SendMessageToViews(VIVI_CHANGEVISUALMANAGER, wParam, lParam);
    return 0;
}

LRESULT CKTFrameWnd::OnToolbarCreateNew(WPARAM, LPARAM lParam)
{
    // The new toolbar's pointer travels back as the message result, and the sender has to cast it.
    return reinterpret_cast<LRESULT>(m_Impl.CreateUserToolbar(reinterpret_cast<LPCSTR>(lParam)));
}

LRESULT CKTFrameWnd::OnToolbarDelete(WPARAM, LPARAM lParam)
{
    return m_Impl.DeleteUserToolbar(reinterpret_cast<CKTToolBar*>(lParam));
}

LRESULT CKTFrameWnd::OnToolbarPopupMenu(WPARAM, LPARAM) { return 1; }

// ---- the dock manager's family -----------------------------------------------------------------

// A ribbon bar becomes the frame's ribbon before the dock manager lists it.
BOOL CKTFrameWnd::RegisterBar(CKTBaseControlBar* bar, BOOL tail)
{
    // The cast gives null for any bar that is not a ribbon, and such a bar goes straight to the
    // dock manager. A ribbon serving as status bar is only remembered, while a real one is set in
    // m_Impl and m_pRibbonBar together. The frame does not own these pointers, so ForgetRibbonBar
    // has to clear them.
    if (auto* ribbon = dynamic_cast<CKTRibbonBar*>(bar); ribbon != nullptr && !ribbon->IsFrameRibbon()) {
        m_pRibbonStatusBar = ribbon;
    } else if (ribbon != nullptr) {
        // A real ribbon takes the automatic caption bar's place.
        m_Impl.SetRibbonBar(ribbon);
        m_pRibbonBar = ribbon;
    }
    return m_dockManager.RegisterBar(bar, tail);
}

BOOL CKTFrameWnd::OnDrawMenuImage(CDC* dc, const CKTToolbarMenuButton& button, const CRect& rect)
{
    if (m_pRibbonBar == nullptr || dc == nullptr) return FALSE;
    return m_pRibbonBar->DrawCommandImageForMenu(dc, button.m_nID, button.m_nStyle, rect);
}

BOOL CKTFrameWnd::GetMenuItemTooltip(const CKTToolbarButton& button, CString& text)
{
    return m_Impl.GetRibbonElementText(button, text);
}

void CKTFrameWnd::ForgetRibbonBar(CKTRibbonBar* bar)
{
    // Each pointer is cleared only if it holds this bar, so letting the status bar go leaves the
    // real ribbon in place. m_Impl keeps a copy of its own, which would otherwise dangle.
    if (m_pRibbonBar == bar) m_pRibbonBar = nullptr;
    if (m_pRibbonStatusBar == bar) m_pRibbonStatusBar = nullptr;
    if (m_Impl.m_pRibbonBar == bar) m_Impl.m_pRibbonBar = nullptr;
    m_dockManager.RemoveBar(bar);
}

void CKTFrameWnd::DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    m_dockManager.DockBarAt(bar, dockBarId, rect);
}

BOOL CKTFrameWnd::EnableDockSides(DWORD alignment) { return m_dockManager.EnableDockSides(alignment); }

BOOL CKTFrameWnd::EnableAutoHideSides(DWORD alignment, BOOL option)
{
    return m_dockManager.EnableAutoHideSides(alignment, option);
}

CKTBaseControlBar* CKTFrameWnd::FindBarById(UINT id) const { return m_dockManager.FindBarByID(id, TRUE); }

BOOL CKTFrameWnd::InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after)
{
    return m_dockManager.InsertBarRelative(bar, anchor, after);
}

BOOL CKTFrameWnd::DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const
{
    return m_dockManager.DockSideAtPoint(point, alignment, outerEdge);
}

void CKTFrameWnd::ShowControlBar(CKTBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate)
{
    // The bar shows or hides itself, and a null bar is ignored.
    if (bar != nullptr) bar->ShowBar(show, delay, activate);
}
