// The running main window: its timers, the start and stop commands, the
// pinger's verdicts, the status bar's refresh, and closing.
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "app/BackupRole.h"
#include "app/MarlevoApp.h"
#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "core/LogEntry.h"
#include "core/MessageIds.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "ui/frame/ApplicationLooks.h"
#include "ui/frame/MainFrame.h"

namespace {

// A host setting whose size() is 0 or 1 counts as not configured; 2 is the smallest size that lets
// the pinger start.
constexpr size_t kMinimumPingHostsLength = 2;

}  // namespace

// ON_COMMAND_RANGE hands the command id to its handler, which plain ON_COMMAND does not. That is
// why single commands such as kViewInputs are written as ranges from themselves to themselves: one
// OnTogglePane can then tell the three panes apart.
BEGIN_MESSAGE_MAP(CMainFrame, CKTFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_COMMAND(CMainFrame::kCommandStartProcessor, OnStartProcessor)
    ON_COMMAND(CMainFrame::kCommandStopProcessor, OnStopProcessor)
    ON_COMMAND_RANGE(kFirstLookId, kLastLookId, OnLook)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstLookId, kLastLookId, OnUpdateCommand)
    ON_COMMAND_RANGE(framecmd::kViewInputs, framecmd::kViewInputs, OnTogglePane)
    ON_COMMAND_RANGE(framecmd::kViewOutputs, framecmd::kViewOutputs, OnTogglePane)
    ON_COMMAND_RANGE(framecmd::kViewLog, framecmd::kViewLog, OnTogglePane)
    ON_COMMAND_RANGE(framecmd::kConfigureInput, framecmd::kConfigureInput, OnForwardToInputs)
    ON_COMMAND_RANGE(framecmd::kAddInput, framecmd::kDeleteInput, OnForwardToInputs)
    ON_COMMAND_RANGE(framecmd::kAddOutput, framecmd::kDeleteOutput, OnForwardToOutputs)
    ON_COMMAND(framecmd::kHelpManual, OnHelpManual)
    ON_COMMAND(framecmd::kNotImplemented, OnNotImplemented)
    ON_COMMAND(framecmd::kInputBufferOverview, OnInputBufferOverview)
    ON_COMMAND(framecmd::kLogin, OnLogin)
    ON_COMMAND(framecmd::kLogout, OnLogout)
    ON_COMMAND(framecmd::kTrademarks, OnTrademarks)
    ON_COMMAND(framecmd::kPreferences, OnPreferences)
    ON_COMMAND(framecmd::kCustomizeRibbon, OnCustomizeRibbon)
    ON_REGISTERED_MESSAGE(VIVI_ON_RIBBON_CUSTOMIZE(), OnRibbonCustomizeMessage)
    ON_UPDATE_COMMAND_UI(framecmd::kViewLog, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kConfigureInput, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kStartProcessor, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kStopProcessor, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kAddInput, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kDeleteInput, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kViewInputs, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kPreferences, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kMoveInputUp, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kMoveInputDown, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kLogin, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kLogout, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(framecmd::kViewOutputs, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI_RANGE(framecmd::kAddOutput, framecmd::kMoveOutputDown, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI_RANGE(framecmd::kExpandOutputList, framecmd::kCollapseOutputList, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI_RANGE(framecmd::kExpandInputList, framecmd::kCollapseInputList, OnUpdateCommand)
    ON_MESSAGE(CMainFrame::kPingPassMessage, OnPingPassMessage)
    ON_MESSAGE(CMainFrame::kFrameNotify, OnFrameNotify)
END_MESSAGE_MAP()

void CMainFrame::OnSetFocus(CWnd*)
{
    // The frame can receive the focus before the view's window exists, so the focus is passed on
    // only once there is a handle.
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
        // The block releases the lists as soon as the count is copied, so the formatting and
        // redrawing below run without the lock.
        CLockHold lock(m_app.ListsLock());
        inputs = m_app.Inputs().size();
    }
    char text[64];
    // With two active inputs out of five listed this gives "Active Inputs: 2/5". The cast is
    // needed because %d reads an int, while the count is a size_t.
    std::snprintf(text, sizeof text, "Active Inputs: %d/%d", m_inputBar.ActiveInputCount(),
                  static_cast<int>(inputs));
    panes.SetPaneText(kStatusActiveInputs, text);
    panes.RedrawPane(kStatusActiveInputs);
    std::snprintf(text, sizeof text, "Active Services: %d/%d", 0, 0);
    panes.SetPaneText(kStatusActiveServices, text);
    panes.RedrawPane(kStatusActiveServices);
    // A load outside 0 to 100 leaves the figures as they were.
    const std::optional<int> percent = m_cpuMeter.SamplePercent();
    // The return skips the rest of the function, so a pane that must refresh on every tick belongs
    // above this line.
    if (!percent)
        return;
    const int rounded = *percent;
    panes.SetProgress(kStatusCpuProgress, rounded);
    panes.RedrawPane(kStatusCpuProgress);
    std::snprintf(text, sizeof text, "%d%%", rounded);
    panes.SetPaneText(kStatusCpuPercentage, text);
    panes.RedrawPane(kStatusCpuPercentage);
}

// ---- timers and commands -----------------------------------------------------------------------

void CMainFrame::StartAllWaiting()
{
    // OnClose kills the start timer but cannot take back a start that already waits in the queue;
    // this check makes such a job do nothing when its turn comes.
    if (m_closing)
        return;
    BeginWaitCursor();
    m_app.StartAll(m_hWnd);
    EndWaitCursor();
}

void CMainFrame::OnTimer(UINT_PTR timerId)
{
    if (timerId == kStatusTimerId) {
        UpdateStatusBar();
    } else if (timerId == kStartTimerId) {
        // A window timer repeats until it is killed. Killing it before the start makes it fire
        // once; otherwise another tick, delivered while the start pumps messages, would queue a
        // second start.
        KillTimer(kStartTimerId);
        m_processing.Run([this] { StartAllWaiting(); });
        // An outermost Run returns only after the queue is empty, so a close request that queued
        // behind this start has been carried out by now. Default must not be reached with the
        // window gone.
        if (m_hWnd == nullptr)
            return;  // a close that waited for the start has ended the window
    }
    Default();
}

void CMainFrame::OnStartProcessor()
{
    // Without this check a start command arriving while the close waits would arm the timer that
    // OnClose has just killed.
    if (m_closing)
        return;
    if (m_app.Settings().m_clearLogOnRestart != 0)
        ClearLog();
    // The flag is set at the command, not when the delayed start runs, so a ping verdict handled
    // during the delay already sees an operator's start.
    m_startedByOperator = true;
    // Setting a timer id that is already pending replaces it, so a second start command within the
    // delay restarts the delay and still leads to one start.
    SetTimer(kStartTimerId, kCommandStartDelayMs, nullptr);
}

void CMainFrame::OnStopProcessor()
{
    // This is called outside the queue on purpose: as a job it would wait for the very start it
    // has to cut short.
    m_app.AbandonStartAll();  // a start that runs now ends after the object it is starting
    m_processing.Run([this] {
        m_app.StopAll();
        m_startedByOperator = false;
    });
}

// ---- the backup pinger -------------------------------------------------------------------------

void CMainFrame::StartPingerWhenConfigured()
{
    const CAppSettings& settings = m_app.Settings();
    // Only the value 1 enables the pinger. ApplyPreferences calls Stop before it comes here, so
    // changed hosts are set between Stop and Start, and a setting switched off simply leaves the
    // pinger stopped.
    if (settings.m_backupUsePING != 1 || settings.m_backupPingHosts.size() < kMinimumPingHostsLength)
        return;
    m_pinger->SetHosts(settings.m_backupPingHosts);
    m_pinger->Start();
}

void CMainFrame::StopPinger()
{
    // Both OnClose and OnDestroy come here, so a second call has to remain harmless.
    m_pinger->Stop();
    m_pingerConnection.disconnect();
}

void CMainFrame::OnPingerResult(CPinger& pinger)
{
    // The handle is loaded once, so the test and the post use the same value even if OnDestroy
    // clears m_postTarget in between. Posting returns at once and leaves the decision to
    // OnPingPassMessage on the window's own thread.
    const HWND window = m_postTarget.load();
    if (window != nullptr)
        ::PostMessageA(window, kPingPassMessage, static_cast<WPARAM>(pinger.LastPassResult()), 0);
}

// The verdict is weighed when its turn comes, against the state the running
// start or stop left.
LRESULT CMainFrame::OnPingPassMessage(WPARAM wParam, LPARAM)
{
    const auto pass = static_cast<PingPassResult>(wParam);
    m_processing.Run([this, pass] {
        if (m_closing)
            return;
        // The role calls the application directly because this code already runs as a queue job;
        // going through Run again would only append the work. A start made here leaves
        // m_startedByOperator alone, so it stays distinguishable from an operator's start.
        const CBackupRole role([this] { m_app.StartAll(m_hWnd); }, [this] { m_app.StopAll(); });
        role.OnPingResult(pass, m_startedByOperator.load(), m_app.IsStarted());
    });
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
    // The filter takes log entries for this pane only and leaves other messages queued. Sending
    // each one makes the pane handle it before the next is fetched.
    while (::PeekMessageA(&pending, pane, UM_LOG_ENTRY, UM_LOG_ENTRY, PM_REMOVE))
        ::SendMessageA(pane, UM_LOG_ENTRY, pending.wParam, pending.lParam);
}

// A second close request while the first waits or stops is ignored.
void CMainFrame::OnClose()
{
    if (m_closing)
        return;
    // The flag goes up before anything else, so starts and verdicts queued ahead of the close job
    // find it set and do nothing.
    m_closing = true;
    m_app.AbandonStartAll();
    KillTimer(kStartTimerId);
    KillTimer(kStatusTimerId);
    StopPinger();
    // With nothing running this closes at once; otherwise the close waits for the running job,
    // which AbandonStartAll above has asked to end early.
    m_processing.Run([this] { CloseAfterStopping(); });
}

void CMainFrame::CloseAfterStopping()
{
    // The layout is saved first, while the panes still have their windows.
    if (CKTWorkspace* workspace = CurrentWorkspace())
        workspace->SaveStateFor(this, kLayoutSection);
    m_app.StopAll();
    m_startedByOperator = false;
    TakePendingLogEntries();
    // This job runs inside the loop of CProcessingQueue::Run. Requests that arrived during StopAll
    // would otherwise be run by that loop after the window is destroyed.
    m_processing.DropWaiting();
    // The window ends here while Run is still on the call stack. PostNcDestroy does not delete the
    // frame, so m_processing is still there when Run continues.
    CKTFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    // No verdict may start anything once the window goes.
    StopPinger();
    // A pinger result that comes after this finds no target and posts nothing.
    m_postTarget = nullptr;
    CKTFrameWnd::OnDestroy();
    ::PostQuitMessage(0);
}

// The application object owns the frame.
void CMainFrame::PostNcDestroy() {}
