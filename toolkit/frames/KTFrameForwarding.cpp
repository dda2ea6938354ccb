/*
 * Routes a frame's window messages and bar commands to its frame implementation and dock manager,
 * and wraps the class library's own steps where the order matters. The functions hold no state:
 * the flags for a running layout pass or a starting help mode belong to the caller and come in by
 * reference. Steps of the class library arrive as callables, so each function decides whether they
 * run before, between or after the toolkit's work. PreCreateFrame has to come before anything that
 * needs the implementation's dock manager, since it makes that connection.
 */
#include "toolkit/frames/KTFrameForwarding.h"

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/COleDocument.h"
#include "platform/afxframe/CPreviewView.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CCmdUI.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/KTOleDocIPFrameWnd.h"
#include "toolkit/frames/KTOleIPFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace {

// The coordinates are signed, as a monitor left of or above the primary one has negative
// positions: a low word of 0xFFF6 is -10, where LOWORD would give 65526.
CPoint ForwardedPoint(const MSG& msg) { return CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)); }

// PBT_APMRESUMESUSPEND, the resume event that follows user activity.
constexpr WPARAM kResumeSuspend = 7;
constexpr UINT kUahDrawCaption = 0x00AE;
constexpr UINT kUahDrawFrame = 0x00AF;

}  // namespace

namespace KTFrameForward {

BOOL TakeAcceleratorCommand(WPARAM wParam, LPARAM lParam)
{
    // A menu command has 0 in the high word and a control's notification has the control's handle
    // in lParam. For example, wParam 0x00018003 with lParam 0 is an accelerator for command
    // 0x8003.
    if (HIWORD(wParam) != 1 || lParam != 0) return FALSE;
    CKTToolBar::RecordCommandUse(LOWORD(wParam));
    return TRUE;
}

BOOL RunAcceleratorCommand(CKTFrameImpl& impl, UINT command)
{
    if (impl.OpenWindowsNavigatorForCommand(command)) return TRUE;
    if (impl.ProcessKeyboard(VK_ESCAPE)) return TRUE;
    return g_pUserToolsManager != nullptr && g_pUserToolsManager->InvokeToolByCommand(command);
}

BOOL MouseClick(CKTFrameImpl& impl, const MSG& msg)
{
    CPoint point = ForwardedPoint(msg);
    const bool nonClient = msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK;
    if (nonClient) return impl.ProcessMouseClick(msg.message, point, msg.hwnd);
    ::ClientToScreen(msg.hwnd, &point);
    // The click may have destroyed its target, so the handle is tested again before the caller
    // goes on with the message.
    return impl.ProcessMouseClick(msg.message, point, msg.hwnd) || !::IsWindow(msg.hwnd);
}

// The point is always converted from client coordinates, so only client-area moves may come here;
// a non-client move is already in screen coordinates and would be shifted.
BOOL MouseMove(CKTFrameImpl& impl, const MSG& msg)
{
    CPoint point = ForwardedPoint(msg);
    ::ClientToScreen(msg.hwnd, &point);
    return impl.ProcessMouseMove(point);
}

BOOL CancelFloatingDrag(CKTFrameImpl& impl, CKTDockManager& manager)
{
    if (impl.IsSmartDocking()) manager.GetSmartDockingManager()->CancelDrag();
    // Only a window with a permanent object is found, so a capture held by a foreign window gives
    // null. Ending a smart-docking drag does not by itself make the result TRUE.
    CWnd* capture = CWnd::FromHandlePermanent(::GetCapture());
    if (capture == nullptr || !capture->IsKindOf(RUNTIME_CLASS(CKTMiniFrameWnd))) return FALSE;
    capture->SendMessage(WM_CANCELMODE);
    return TRUE;
}

BOOL PreTranslateSysKey(CKTFrameImpl& impl, MSG& msg, UINT key)
{
    CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
    // A popup whose window is gone counts as no popup, so the bars still leave their modes and no
    // message goes to a dead window.
    if (popup != nullptr && !::IsWindow(popup->GetSafeHwnd())) popup = nullptr;
    if (popup == nullptr) impl.CancelBarModes();
    if (!globalData.bSysKeyboardCues && !globalData.bShowKeyboardCues) {
        globalData.bShowKeyboardCues = TRUE;
        CKTToolBar::RefreshMnemonicUnderlines();
    }
    if (popup != nullptr && (key == VK_MENU || key == VK_F10)) {
        popup->SendMessage(WM_CLOSE);
        return TRUE;
    }
    return impl.ProcessKeyboard(key) || !::IsWindow(msg.hwnd);
}

void RunContextHelp(CFrameWnd& frame, BOOL& inContextHelp)
{
    if (inContextHelp) return;
    inContextHelp = TRUE;
    // Read before OnContextHelp, which may switch the mode on. The hook is installed only for a
    // mode that is about to start, not for one already running.
    const BOOL hooked = !frame.m_bHelpMode && frame.CanEnterHelpMode();
    if (hooked) CKTToolBar::InstallMouseHook(TRUE);
    frame.OnContextHelp();
    // The mode did not start, so LeaveContextHelp will not find it on and the hook has to go here.
    if (hooked && !frame.m_bHelpMode) CKTToolBar::InstallMouseHook(FALSE);
    inContextHelp = FALSE;
}

void LeaveContextHelp(CFrameWnd& frame, const std::function<void()>& base)
{
    // Read first, because the base step clears the flag.
    const BOOL wasOn = frame.m_bHelpMode;
    base();
    if (wasOn) CKTToolBar::InstallMouseHook(FALSE);
}

void ForwardHelpCall(BOOL inContextHelp, DWORD_PTR data, UINT command, BOOL html)
{
    if (data == 0 && inContextHelp) return;
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    if (html)
        app->HtmlHelp(data, command);
    else
        app->WinHelp(data, command);
}

BOOL CaptionMessage(CKTFrameImpl& impl, UINT message, LPARAM lParam, LRESULT& result,
                    const std::function<LRESULT()>& defaultProc)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_NCHITTEST: {
        const UINT hit = impl.OnNcHitTest(point);
        // A hit of 0 means the implementation has no answer, so the default hit test decides.
        result = hit != 0 ? static_cast<LRESULT>(hit) : defaultProc();
        return TRUE;
    }
    // The implementation only observes moves and leaves; FALSE lets the frame's own handling run
    // as well.
    case WM_NCMOUSEMOVE: impl.OnNcMouseMove(point); return FALSE;
    case WM_NCMOUSELEAVE:
    case WM_MOUSELEAVE: impl.OnNcMouseLeave(); return FALSE;
    case kUahDrawCaption:
    case kUahDrawFrame:
        if (!impl.OnUahDrawCaption()) return FALSE;
        result = 1;
        return TRUE;
    default: return FALSE;
    }
}

void TakeActivation(CKTFrameImpl& impl, UINT state, CWnd* other, BOOL minimized, const std::function<void()>& base)
{
    // Returns before the base step, so the class library does not see this change of activation
    // either.
    if (other != nullptr && other->IsKindOf(RUNTIME_CLASS(CKTPopupWindow))) return;
    base();
    if (state == WA_INACTIVE) {
        if (!KTToolBarClass::IsCustomizeMode()) impl.OnDeactivate();
        return;
    }
    if (state == WA_CLICKACTIVE) impl.Frame()->UpdateWindow();
    if (!minimized) impl.FocusBackstage();
}

BOOL ToggleBar(CKTDockManager& manager, UINT id)
{
    CKTBaseControlBar* bar = manager.FindBarByID(id, TRUE);
    if (bar == nullptr) return FALSE;
    // The bar's own WS_VISIBLE style is tested, not IsWindowVisible, so a bar inside a hidden
    // parent still counts as shown and is hidden by the toggle.
    bar->ShowBar((bar->GetStyle() & WS_VISIBLE) == 0, FALSE, FALSE);
    return TRUE;
}

BOOL UpdateBarCheck(CKTDockManager& manager, CCmdUI* cmdUI)
{
    CKTBaseControlBar* bar = manager.FindBarByID(cmdUI->m_nID, TRUE);
    if (bar == nullptr) return FALSE;
    cmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
    return TRUE;
}

void RunLayoutPass(BOOL& inLayout, BOOL minimized, CKTDockManager& manager, const std::function<void()>& placeClient)
{
    // Moving bars or the client area can send size messages that ask for another layout; the flag
    // stops that recursion.
    if (inLayout) return;
    inLayout = TRUE;
    if (!minimized) {
        manager.AdjustDockingLayout();
        placeClient();
    }
    inLayout = FALSE;
}

BOOL PreCreateFrame(CKTFrameImpl& impl, CKTDockManager& manager, CFrameWnd& frame, CREATESTRUCT& cs, BOOL restore,
                    const std::function<BOOL(CREATESTRUCT&)>& base)
{
    // The placement is written into cs before the base step, so the base sees the restored
    // position and may still change or refuse it.
    manager.Create(&frame);
    impl.SetDockManager(&manager);
    if (restore) impl.RestorePlacementOnCreate(cs);
    return base(cs);
}

BOOL LoadFrame(CKTFrameImpl& impl, UINT resourceId, const std::function<BOOL()>& base,
               const std::function<void()>& loaded)
{
    impl.m_bLoading = TRUE;
    // Set before the load because the docking layout is loaded and saved under this id.
    impl.m_nDockStateId = static_cast<int>(resourceId);
    impl.OnBeforeLoadFrame();
    const BOOL done = base();
    if (done) {
        impl.OnAfterLoadFrame();
        // The callable is optional, and calling an empty std::function would throw.
        if (loaded) loaded();
    }
    impl.m_bLoading = FALSE;
    return done;
}

void LimitMaximizedPosition(CKTFrameImpl& impl, CWnd& frame, WINDOWPOS& position)
{
    // Taken before the call below, which may bring the work area up to date; comparing the two
    // shows whether it changed.
    const CRect before = impl.WorkArea();
    int cx = position.cx;
    int cy = position.cy;
    const BOOL limited = impl.LimitToMaximizedRect(cx, cy);
    const CRect after = impl.WorkArea();
    // A size of 0 by 0 is treated like SWP_NOSIZE: neither asks for a real size.
    const BOOL noSize = (position.flags & SWP_NOSIZE) != 0 || (position.cx == 0 && position.cy == 0);
    if (!limited || !noSize || before.IsRectEmpty() || before == after) return;
    position.cx = after.Width();
    position.cy = after.Height();
    position.flags &= ~SWP_NOSIZE;
    position.flags |= SWP_FRAMECHANGED;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoA(::MonitorFromWindow(frame.GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &info)) {
        // The maximised rectangle is relative to the monitor.
        position.x = info.rcMonitor.left + after.left;
        // With a monitor that starts at 1920,0 and a work area that starts at 0,40 within it, the
        // frame goes to 1920,40.
        position.y = info.rcMonitor.top + after.top;
        position.flags &= ~SWP_NOMOVE;
    }
}

BOOL TakeDpiChange(CKTFrameImpl& impl, WPARAM wParam, LPARAM lParam)
{
    if (!globalData.IsPerMonitorDpiAware()) return FALSE;
    const CRect suggested = lParam != 0 ? CRect(*reinterpret_cast<const RECT*>(lParam)) : CRect(0, 0, 0, 0);
    // The high word holds the vertical DPI, equal to the horizontal one: 0x00900090 gives 144, or
    // 150 percent of 96.
    impl.OnDpiChanged(HIWORD(wParam), suggested);
    return TRUE;
}

void TakePowerBroadcast(WPARAM wParam)
{
    if (wParam != kResumeSuspend) return;
    // The system colours first: the resume makes the look again with them.
    globalData.UpdateSysColors();
    globalData.Resume();
}

COleClientItem* InPlaceActiveItem(CFrameWnd& frame)
{
    CView* view = frame.GetActiveView();
    if (view == nullptr || view->IsKindOf(RUNTIME_CLASS(CPreviewView))) return nullptr;
    // A view without a document gives null here too, since dynamic_cast passes null through.
    auto* document = dynamic_cast<COleDocument*>(view->GetDocument());
    return document != nullptr ? document->GetInPlaceActiveItem(view) : nullptr;
}

}  // namespace KTFrameForward

// A null window fails every cast and gives null. The result belongs to the frame, so it must not
// be deleted or kept beyond the frame's life.
CKTFrameImpl* KTFrameImplOf(CWnd* window)
{
    if (auto* frame = dynamic_cast<CKTFrameWnd*>(window)) return &frame->Impl();
    if (auto* frame = dynamic_cast<CKTMDIFrameWnd*>(window)) return &frame->Impl();
    if (auto* frame = dynamic_cast<CKTMDIChildWnd*>(window)) return &frame->Impl();
    if (auto* frame = dynamic_cast<CKTOleIPFrameWnd*>(window)) return &frame->Impl();
    if (auto* frame = dynamic_cast<CKTOleDocIPFrameWnd*>(window)) return &frame->Impl();
    return nullptr;
}
