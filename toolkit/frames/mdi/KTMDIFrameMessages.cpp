// The MDI frame's non-client messages, position changes, DPI, settings,
// power and help: each goes to the frame implementation's custom caption or
// the steps the SDI frame shares, and to the default handling where that
// declines.
#include "platform/afxwin/CWinApp.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTLightBoxDialog.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

constexpr UINT kDwmCompositionChanged = 0x031E;
constexpr UINT kPowerBroadcast = 0x0218;

CPoint FramePointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

// Activation passing to or from a popup window changes nothing of the frame.
bool ActivationWentToPopup(HWND other)
{
    CWnd* window = other != nullptr ? CWnd::FromHandlePermanent(other) : nullptr;
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTPopupWindow));
}

bool CloseHandlerOpen(const CKTFrameImpl& impl)
{
    const CKTLightBoxDialog* handler = impl.GetCloseHandler();
    return handler != nullptr && ::IsWindow(handler->GetSafeHwnd());
}

}  // namespace

BOOL CKTMDIFrameWnd::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (KTFrameForward::CaptionMessage(m_Impl, message, lParam, result,
                                       [&] { return CMDIFrameWnd::WindowProc(message, wParam, lParam); }))
        return TRUE;
    switch (message) {
    case WM_NCCALCSIZE: {
        auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (params == nullptr) return FALSE;
        if (KeepsStandardCaption()) {
            result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
            m_Impl.OnNcCalcSize(params->rgrc[0]);
            return TRUE;
        }
        result = m_Impl.OnNcCalcSize(params->rgrc[0]) ? 0 : CMDIFrameWnd::WindowProc(message, wParam, lParam);
        return TRUE;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
        // The caption buttons are the toolkit's: the system must not track its own.
        result = m_Impl.OnNcButton(FramePointOf(lParam), message == WM_NCLBUTTONUP)
                     ? 0
                     : CMDIFrameWnd::WindowProc(message, wParam, lParam);
        if (message == WM_NCLBUTTONDOWN && ::IsWindow(m_hWnd)) m_Impl.RaiseCloseHandler();
        return TRUE;
    case WM_ACTIVATE:
        NoteActivation(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        KTFrameForward::TakeActivation(m_Impl, LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                       HIWORD(wParam) != 0,
                                       [&] { result = CMDIFrameWnd::WindowProc(message, wParam, lParam); });
        if (LOWORD(wParam) != WA_INACTIVE && !ActivationWentToPopup(reinterpret_cast<HWND>(lParam)) &&
            ::IsWindow(m_hWnd) && IsDetachingAllowed() && !KTToolBarClass::IsCustomizeMode() &&
            !CloseHandlerOpen(m_Impl)) {
            // The main frame's menu follows the document the user works on in
            // whichever frame: a detached frame's template menu, else its own.
            CKTMDIFrameWnd* main = m_bDetached ? GetMainMDIFrame() : this;
            const HWND detached = GetActiveDetachedFrame();
            HMENU menu = detached != nullptr && detached != m_hWnd ? ActiveDetachedTemplateMenu() : nullptr;
            if (main != nullptr && ::IsWindow(main->GetSafeHwnd())) main->OnUpdateFrameMenu(menu);
        }
        return TRUE;
    case WM_WINDOWPOSCHANGING:
        result = OnWindowPosChangingFrame(reinterpret_cast<WINDOWPOS*>(lParam));
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        result = OnWindowPosChangedFrame(reinterpret_cast<WINDOWPOS*>(lParam));
        return TRUE;
    case WM_DPICHANGED:
        result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // A process that is only system-aware keeps its sizes: the default alone.
        if (KTFrameForward::TakeDpiChange(m_Impl, wParam, lParam)) OnChangeVisualManager(0, 0);
        return TRUE;
    case kDwmCompositionChanged:
        m_Impl.OnDwmCompositionChanged();
        result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        if (!m_wndClientArea.IsMDITabbedGroup()) PostToChildren(VIVI_CHANGEVISUALMANAGER);
        return TRUE;
    case WM_SETTINGCHANGE:
        result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        globalData.OnSettingChange(reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case kPowerBroadcast:
        result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        KTFrameForward::TakePowerBroadcast(wParam);
        return TRUE;
    default: return FALSE;
    }
}

void CKTMDIFrameWnd::PostToChildren(UINT message)
{
    for (HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        if (dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(child)) != nullptr) ::PostMessageA(child, message, 0, 0);
}

LRESULT CKTMDIFrameWnd::OnWindowPosChangingFrame(WINDOWPOS* position)
{
    if (m_Impl.m_bInPosChanging) return 0;
    m_Impl.m_bInPosChanging = TRUE;
    const LRESULT result = CMDIFrameWnd::WindowProc(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(position));
    if (position != nullptr && !KeepsStandardCaption() && IsZoomed())
        KTFrameForward::LimitMaximizedPosition(m_Impl, *this, *position);
    m_Impl.m_bInPosChanging = FALSE;
    return result;
}

// A maximised frame next to an auto-hide taskbar keeps its place when it
// moves, as the SDI frame does: its maximised rectangle already leaves the
// taskbar its strip.
LRESULT CKTMDIFrameWnd::OnWindowPosChangedFrame(WINDOWPOS* position)
{
    if (position != nullptr && (position->flags & SWP_FRAMECHANGED) != 0) m_Impl.OnSize(*position);
    const LRESULT result = CMDIFrameWnd::WindowProc(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(position));
    m_Impl.UpdateShadowWindows();
    // A maximised child shows its system buttons in the menu bar and the ribbon.
    if (m_hWndMDIClient != nullptr) {
        BOOL maximized = FALSE;
        CMDIChildWnd* active = MDIGetActive(&maximized);
        CKTMenuBar* menuBar = m_Impl.GetMenuBar();
        if (menuBar != nullptr && menuBar->GetSafeHwnd() != nullptr)
            menuBar->SetWindowButtons(active != nullptr && maximized, active);
        if (m_pRibbonBar != nullptr && m_pRibbonBar->GetSafeHwnd() != nullptr)
            m_pRibbonBar->SetMaximizeMode(active != nullptr && maximized, active);
    }
    if (position != nullptr && (position->flags & SWP_NOSIZE) == 0) m_Impl.RepositionBackstage();
    if (position != nullptr) m_Impl.OnFrameMovedForCloseHandler(position->flags);
    return result;
}

// ---- help ----------------------------------------------------------------------------------------

void CKTMDIFrameWnd::OnContextHelpCommand() { KTFrameForward::RunContextHelp(*this, m_bContextHelp); }

void CKTMDIFrameWnd::ExitHelpMode()
{
    KTFrameForward::LeaveContextHelp(*this, [this] { CMDIFrameWnd::ExitHelpMode(); });
}

void CKTMDIFrameWnd::WinHelp(DWORD_PTR data, UINT command)
{
    KTFrameForward::ForwardHelpCall(m_bContextHelp, data, command, FALSE);
}

void CKTMDIFrameWnd::HtmlHelp(DWORD_PTR data, UINT command)
{
    KTFrameForward::ForwardHelpCall(m_bContextHelp, data, command, TRUE);
}

// ---- print preview ---------------------------------------------------------------------------------

void CKTMDIFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state)
{
    if (m_wndClientArea.AreMDITabsEnabled()) {
        m_wndClientArea.SetTabsShown(!preview);
        CKTTabWnd& tabs = m_wndClientArea.ClassicTabWnd();
        if (tabs.GetSafeHwnd() != nullptr) tabs.ShowWindow(preview ? SW_HIDE : SW_SHOWNOACTIVATE);
    }
    m_dockManager.SetPrintPreviewMode(preview);
    CMDIFrameWnd::OnSetPreviewMode(preview, state);
    AdjustDockingLayout();
    RecalcLayout();
    // A ribbon that draws the caption follows at once while its backstage
    // shows, else once the preview frame settled.
    if (m_pRibbonBar == nullptr || m_pRibbonBar->GetSafeHwnd() == nullptr || !m_pRibbonBar->IsReplaceFrameCaption()) return;
    if (m_pRibbonBar->IsBackstageViewShown())
        m_pRibbonBar->RecalcLayout();
    else
        PostMessage(VIVI_POSTSETPREVIEWFRAME, preview);
}
