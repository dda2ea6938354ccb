#include "toolkit/frames/KTFrameForwarding.h"

#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/KTOleDocIPFrameWnd.h"
#include "toolkit/frames/KTOleIPFrameWnd.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace {

CPoint ForwardedPoint(const MSG& msg) { return CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)); }

}  // namespace

namespace KTFrameForward {

BOOL TakeAcceleratorCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != 1 || lParam != 0) return FALSE;
    CKTToolBar::RecordCommandUse(LOWORD(wParam));
    return TRUE;
}

BOOL RunAcceleratorCommand(CKTFrameImpl& impl, UINT command)
{
    if (impl.ProcessKeyboard(VK_ESCAPE)) return TRUE;
    return g_pUserToolsManager != nullptr && g_pUserToolsManager->InvokeToolByCommand(command);
}

BOOL MouseClick(CKTFrameImpl& impl, const MSG& msg)
{
    CPoint point = ForwardedPoint(msg);
    const bool nonClient = msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK;
    if (nonClient) return impl.ProcessMouseClick(msg.message, point, msg.hwnd);
    ::ClientToScreen(msg.hwnd, &point);
    return impl.ProcessMouseClick(msg.message, point, msg.hwnd) || !::IsWindow(msg.hwnd);
}

BOOL MouseMove(CKTFrameImpl& impl, const MSG& msg)
{
    CPoint point = ForwardedPoint(msg);
    ::ClientToScreen(msg.hwnd, &point);
    return impl.ProcessMouseMove(point);
}

BOOL ToggleBar(CKTDockManager& manager, UINT id)
{
    CKTBaseControlBar* bar = manager.FindBarByID(id);
    if (bar == nullptr) return FALSE;
    bar->ShowBar((bar->GetStyle() & WS_VISIBLE) == 0, FALSE, FALSE);
    return TRUE;
}

BOOL UpdateBarCheck(CKTDockManager& manager, CCmdUI* cmdUI)
{
    CKTBaseControlBar* bar = manager.FindBarByID(cmdUI->m_nID);
    if (bar == nullptr) return FALSE;
    cmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
    return TRUE;
}

void RunLayoutPass(BOOL& inLayout, BOOL minimized, CKTDockManager& manager, const std::function<void()>& placeClient)
{
    if (inLayout) return;
    inLayout = TRUE;
    if (!minimized) {
        manager.AdjustDockingLayout();
        placeClient();
    }
    inLayout = FALSE;
}

void RunContextHelp(CFrameWnd& frame, int& running)
{
    running = TRUE;
    const BOOL hooked = !frame.m_bHelpMode && frame.CanEnterHelpMode();
    if (hooked) CKTToolBar::InstallMouseHook(TRUE);
    frame.CFrameWnd::OnContextHelp();
    if (hooked && !frame.m_bHelpMode) CKTToolBar::InstallMouseHook(FALSE);
    running = FALSE;
}

void HelpCall(int running, DWORD_PTR data, UINT command, BOOL html)
{
    if (data == 0 && running) return;  // the mode being entered answers it
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    if (html) {
        app->HtmlHelp(data, command);
    } else {
        app->WinHelp(data, command);
    }
}

}  // namespace KTFrameForward

CKTFrameImpl* KTFrameImplOf(CWnd* window)
{
    if (auto* frame = dynamic_cast<CKTFrameWnd*>(window)) return &frame->Impl();
    if (auto* frame = dynamic_cast<CKTMDIFrameWnd*>(window)) return &frame->Impl();
    if (auto* frame = dynamic_cast<CKTOleIPFrameWnd*>(window)) return &frame->Impl();
    if (auto* frame = dynamic_cast<CKTOleDocIPFrameWnd*>(window)) return &frame->Impl();
    return nullptr;
}
