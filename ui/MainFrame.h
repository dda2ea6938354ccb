// The main window, headless for now: a top-level window of the platform layer that
// is never shown. It takes the log entries into a window-free log (console and
// daily file) until the log pane takes them in a shown frame, starts the web
// interface, the multicast mirror and the backup pinger, runs the start, stop and
// close commands, and answers the pinger's verdicts.
//
// Thread contract: everything runs on the UI thread that created the window, except
// OnPingResult, which runs on the pinger's thread and only posts the verdict to the
// window; starting and stopping happen when the window handles that message, so the
// backup role never races with the operator's commands.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <windows.h>

#include "app/MainFrameWindow.h"
#include "app/PingPassResult.h"
#include "ui/log/LogModel.h"

class CFrameHost;
class CPinger;
struct CLogEntry;

class CMainFrame : public CMainFrameWindow {
public:
    static constexpr UINT kCommandStartProcessor = 32856;
    static constexpr UINT kCommandStopProcessor = 32857;
    static constexpr UINT_PTR kStartTimerId = 163;
    static constexpr UINT kAutoStartDelayMs = 2000;
    static constexpr UINT kCommandStartDelayMs = 300;
    static constexpr UINT kPingPassMessage = WM_APP + 0x163;  // wParam: the PingPassResult

    explicit CMainFrame(CFrameHost& app);
    // The pinger to use instead of the ICMP one.
    CMainFrame(CFrameHost& app, std::unique_ptr<CPinger> pinger);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    bool LoadFrame() override;
    HWND GetSafeHwnd() const override { return m_hWnd.load(); }

    bool StartedByOperator() const { return m_startedByOperator.load(); }
    const std::string& LogFilePath() { return m_log.LogFile().Path(); }
    CPinger& Pinger() { return *m_pinger; }

    // The pinger's slot (pinger thread).
    void OnPingResult(CPinger& pinger);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int OnCreate();
    void OnTimer(UINT_PTR timerId);
    void OnCommand(UINT command);
    void OnClose();
    void OnDestroy();
    void OnLogEntry(CLogEntry* entry);
    void OnPingPass(PingPassResult pass);
    void PostStartUpNotes();
    void StartPingerWhenConfigured();

    CFrameHost& m_app;
    std::atomic<HWND> m_hWnd{nullptr};  // written on the UI thread; the pinger's slot reads it
    std::unique_ptr<CPinger> m_pinger;
    CLogModel m_log;
    std::atomic<bool> m_startedByOperator{false};  // written on the UI thread; read on the pinger thread
};
