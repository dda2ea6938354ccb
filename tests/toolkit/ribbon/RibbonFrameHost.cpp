/*
 * Stands up a real frame window with a ribbon bar on a headless desktop and lets a test script the
 * frame's replies. Messages enter through WindowProc, which logs some and may answer them itself;
 * commands and update queries go on to OnCommand and OnCmdMsg, where the test's callbacks come
 * before the toolkit's handling. The host's destructor takes the windows down while the desktop
 * still exists.
 */
#include "tests/toolkit/ribbon/RibbonFrameHost.h"

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/InputScript.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "toolkit/core/KTGlobalData.h"

namespace ribbon_fixture {

BOOL RecordingFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word holds the id for menu and control commands alike. With a callback set, the
    // toolkit's own handler does not see the command.
    const UINT id = LOWORD(wParam);
    commands.push_back(id);
    if (onCommand) {
        onCommand(id);
        return TRUE;
    }
    return CKTFrameWnd::OnCommand(wParam, lParam);
}

BOOL RecordingFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (code == int(CN_UPDATE_COMMAND_UI) && onUpdate && extra != nullptr && onUpdate(static_cast<CCmdUI*>(extra)))
        return TRUE;
    return CKTFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT RecordingFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // RegisterWindowMessage hands out ids from 0xC000 to 0xFFFF. The callback runs before the
    // lookup, so it can still set the answer to this very message.
    if (message >= 0xC000 && message <= 0xFFFF) {
        registered.push_back({message, wParam, lParam});
        if (onRegistered) onRegistered(message, wParam, lParam);
        const auto answer = answers.find(message);
        if (answer != answers.end()) return answer->second;
    }
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !dialogSteps.empty()) {
        const HWND dialog = reinterpret_cast<HWND>(lParam);
        char caption[128] = {};
        ::GetWindowTextA(dialog, caption, sizeof caption);
        dialogCaptions.emplace_back(caption);
        // The step leaves the queue before it runs: if it makes a dialog idle again, the nested
        // call must take the next step, not repeat this one.
        auto step = std::move(dialogSteps.front());
        dialogSteps.pop_front();
        step(dialog);
        return 0;
    }
    // The system uses the low four bits itself, so 0xF012, a move by the caption, is recorded as
    // 0xF010 (SC_MOVE).
    if (message == WM_SYSCOMMAND) systemCommands.push_back(UINT(wParam & 0xFFF0));
    if (message == WM_NCLBUTTONDBLCLK) {
        ncDoubleClicks.push_back(wParam);
        if (keepNcDoubleClicks) return 0;
    }
    if (message == WM_COMMANDHELP) helpRequests.push_back(lParam);
    return CKTFrameWnd::WindowProc(message, wParam, lParam);
}

MainWindowScope::MainWindowScope(CWnd* window)
{
    if (AfxGetApp() == nullptr) m_app = std::make_unique<CWinApp>("Marlevo");
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    m_saved = app->m_pMainWnd;
    app->m_pMainWnd = window;
}

MainWindowScope::~MainWindowScope()
{
    if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = m_saved;
}

RibbonFrameHost::RibbonFrameHost(int dpi, int width, int height, BOOL withRibbon,
                                 const std::function<void()>& beforeFrame, CSize screen)
    : desktop(std::make_unique<marlevo::testkit::HeadlessDesktop>(screen.cx, screen.cy, dpi))
{
    if (beforeFrame) beforeFrame();
    KTRebuildGlobalDataForTest();
    savedWindows10 = globalData.bIsWindows10;
    globalData.bIsWindows10 = TRUE;
    frame = new RecordingFrame;
    frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 30, 40 + width, 30 + height));
    if (withRibbon) MakeRibbon();
    Pump();
}

void RibbonFrameHost::MakeRibbon(std::unique_ptr<CKTRibbonBar> made)
{
    bar = made != nullptr ? std::move(made) : std::make_unique<CKTRibbonBar>(TRUE);
    BuildAppRibbon(*bar);
    mainButton.SetImage(kAppButtonBitmap);
    bar->SetApplicationButton(&mainButton, CSize(45, 45));
    bar->CreateBar(frame, kMainRibbonStyle, kMainRibbonId);
    frame->RecalcLayout();
    Pump();
}

RibbonFrameHost::~RibbonFrameHost()
{
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    if (bar != nullptr && ::IsWindow(bar->GetSafeHwnd())) bar->DestroyWindow();
    Pump();
    // The bar was given the address of mainButton, which is destroyed before it in member order,
    // so the bar is released here first.
    bar.reset();
    globalData.bIsWindows10 = savedWindows10;
    desktop.reset();
    KTRebuildGlobalDataForTest();
}

POINT RibbonFrameHost::ScreenPoint(CPoint client) const
{
    ::ClientToScreen(bar->GetSafeHwnd(), &client);
    return client;
}

void RibbonFrameHost::Pump() { marlevo::testkit::PumpUntilIdle(); }

void RibbonFrameHost::PumpTranslated()
{
    MSG message;
    // The cap ends the loop even if handling each message posts another.
    for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (AfxPreTranslateMessage(&message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    Pump();
}

}  // namespace ribbon_fixture
