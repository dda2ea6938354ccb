// The running main window: its timers, the start and stop commands, the
// pinger's verdicts, the status bar's refresh, and closing.
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "app/BackupRole.h"
#include "app/MarlevoApp.h"
#include "app/Pinger.h"
#include "core/LogEntry.h"
#include "core/MessageIds.h"
#include "ui/frame/LookStandIn.h"
#include "ui/frame/MainFrame.h"

namespace {

constexpr size_t kMinimumPingHostsLength = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CKTFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_COMMAND(CMainFrame::kCommandStartProcessor, OnStartProcessor)
    ON_COMMAND(CMainFrame::kCommandStopProcessor, OnStopProcessor)
    ON_COMMAND_RANGE(kFirstLookId, kLastLookId, OnLook)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstLookId, kLastLookId, OnUpdateLook)
    ON_MESSAGE(CMainFrame::kPingPassMessage, OnPingPassMessage)
    ON_MESSAGE(CMainFrame::kFrameNotify, OnFrameNotify)
END_MESSAGE_MAP()

void CMainFrame::OnSetFocus(CWnd*)
{
    if (m_view.GetSafeHwnd() != nullptr)
        m_view.SetFocus();
}

LRESULT CMainFrame::OnFrameNotify(WPARAM, LPARAM)
{
    return 0;
}

// ---- status bar --------------------------------------------------------------------------------

void CMainFrame::UpdateStatusBar()
{
    CStatusPanes& panes = m_statusBar;
    size_t inputs = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_app.ListsLock());
        inputs = m_app.Inputs().size();
    }
    char text[64];
    std::snprintf(text, sizeof text, "Active Inputs: %d/%d", m_inputBar.ActiveInputCount(),
                  static_cast<int>(inputs));
    panes.SetPaneText(kStatusActiveInputs, text);
    panes.RedrawPane(kStatusActiveInputs);
    std::snprintf(text, sizeof text, "Active Services: %d/%d", 0, 0);
    panes.SetPaneText(kStatusActiveServices, text);
    panes.RedrawPane(kStatusActiveServices);
    // No processor meter yet: the load reads as 0.
    const double load = 0.0;
    const int rounded = static_cast<int>(load + 0.5);
    panes.SetProgress(kStatusCpuProgress, rounded);
    panes.RedrawPane(kStatusCpuProgress);
    std::snprintf(text, sizeof text, "%d%%", rounded);
    panes.SetPaneText(kStatusCpuPercentage, text);
    panes.RedrawPane(kStatusCpuPercentage);
}

// ---- timers and commands -----------------------------------------------------------------------

void CMainFrame::OnTimer(UINT_PTR timerId)
{
    if (timerId == kStatusTimerId) {
        UpdateStatusBar();
    } else if (timerId == kStartTimerId) {
        KillTimer(kStartTimerId);
        BeginWaitCursor();
        m_app.StartAll(m_hWnd);
        EndWaitCursor();
    }
    Default();
}

void CMainFrame::OnStartProcessor()
{
    m_startedByOperator = true;
    SetTimer(kStartTimerId, kCommandStartDelayMs, nullptr);
}

void CMainFrame::OnStopProcessor()
{
    m_app.StopAll();
    m_startedByOperator = false;
}

// ---- the backup pinger -------------------------------------------------------------------------

void CMainFrame::StartPingerWhenConfigured()
{
    const CAppSettings& settings = m_app.Settings();
    if (settings.m_backupUsePING != 1 || settings.m_backupPingHosts.size() < kMinimumPingHostsLength)
        return;
    m_pinger->SetHosts(settings.m_backupPingHosts);
    m_pinger->Start();
}

void CMainFrame::StopPinger()
{
    m_pinger->Stop();
    m_pingerConnection.disconnect();
}

void CMainFrame::OnPingResult(CPinger& pinger)
{
    const HWND window = m_postTarget.load();
    if (window != nullptr)
        ::PostMessageA(window, kPingPassMessage, static_cast<WPARAM>(pinger.LastPassResult()), 0);
}

LRESULT CMainFrame::OnPingPassMessage(WPARAM wParam, LPARAM)
{
    const CBackupRole role([this] { m_app.StartAll(m_hWnd); }, [this] { m_app.StopAll(); });
    role.OnPingResult(static_cast<PingPassResult>(wParam), m_startedByOperator.load(), m_app.IsStarted());
    return 0;
}

// ---- closing -----------------------------------------------------------------------------------

// What stopping logged is still queued; the log pane takes it before it goes.
void CMainFrame::TakePendingLogEntries()
{
    const HWND pane = m_logBar.GetSafeHwnd();
    if (pane == nullptr)
        return;
    MSG pending;
    while (::PeekMessageA(&pending, pane, UM_LOG_ENTRY, UM_LOG_ENTRY, PM_REMOVE))
        ::SendMessageA(pane, UM_LOG_ENTRY, pending.wParam, pending.lParam);
}

void CMainFrame::OnClose()
{
    KillTimer(kStartTimerId);
    KillTimer(kStatusTimerId);
    StopPinger();
    m_app.StopAll();
    TakePendingLogEntries();
    CKTFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    // No verdict may start anything once the window goes.
    StopPinger();
    m_postTarget = nullptr;
    CKTFrameWnd::OnDestroy();
    ::PostQuitMessage(0);
}

// The application object owns the frame.
void CMainFrame::PostNcDestroy() {}
