// The main window: a toolkit frame with the ribbon across the top, the
// status bar at the bottom, the docking panes "Inputs" (left), "Outputs"
// (right) and "Log" (bottom) around the monitor view. Besides its windows it
// starts the web interface, the multicast mirror and the backup pinger, runs
// the start and stop commands and the one-shot start timer, refreshes the
// status bar every second, switches the looks, and answers the pinger's
// verdicts. Without a display the same frame exists on the virtual screen and
// is never shown.
//
// Thread contract: everything runs on the UI thread that created the window,
// except OnPingerResult, which runs on the pinger's thread and only posts the
// verdict to the window; starting and stopping happen when the window handles
// that message, so the backup role never races with the operator's commands.
// Starts and stops never nest: each runs through the processing queue, and
// once closing began no verdict or timer starts anything.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>

#include "app/MainFrameWindow.h"
#include "app/MirrorSettings.h"
#include "app/PingPassResult.h"
#include "platform/afxgdi/CImageList.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "ui/frame/CpuMeter.h"
#include "ui/frame/FrameCommands.h"
#include "ui/frame/FrameStatusBar.h"
#include "ui/frame/MonitorView.h"
#include "ui/frame/ProcessingQueue.h"
#include "ui/frame/ScreenSaver.h"
#include "ui/log/LogBar.h"
#include "ui/panes/InputBar.h"
#include "ui/panes/OutputBar.h"

class CKTRibbonCustomizeQATPage;
class CMarlevoApp;
class CPinger;

class CMainFrame : public CKTFrameWnd, public CScreenSaver, public CMainFrameWindow {
public:
    static constexpr UINT kFrameResource = 128;
    static constexpr DWORD kFrameStyle = 0xCF8000;  // overlapped window, document name in the title
    static constexpr UINT kCommandStartProcessor = framecmd::kStartProcessor;
    static constexpr UINT kCommandStopProcessor = framecmd::kStopProcessor;
    // The ribbon.
    static constexpr UINT kRibbonId = 59398;
    static constexpr UINT kRibbonPanelImages = 154;
    static constexpr UINT kMainSmallImages = 155;
    static constexpr UINT kMainLargeImages = 156;
    static constexpr UINT kHomeSmallImages = 157;
    static constexpr UINT kHomeLargeImages = 158;
    static constexpr UINT kApplicationButtonImage = 159;
    static constexpr SIZE kApplicationButtonSize{45, 45};
    static constexpr UINT kStyleMenu = 136;
    static constexpr UINT kHelpMenu = 170;
    static constexpr UINT kCommandExit = 57665;
    static constexpr UINT kCommandAbout = 57664;
    static constexpr UINT_PTR kStatusTimerId = 100;
    static constexpr UINT kStatusPeriodMs = 1000;
    static constexpr UINT_PTR kStartTimerId = 163;
    static constexpr UINT kAutoStartDelayMs = 2000;
    static constexpr UINT kCommandStartDelayMs = 300;
    static constexpr UINT kPingPassMessage = WM_APP + 0x163;  // wParam: the PingPassResult
    static constexpr UINT kFrameNotify = 1086;                // subscribed, without effect
    static constexpr UINT kStatusBarId = 59393;
    static constexpr UINT kViewId = 59648;
    static constexpr UINT kPaneIcons = 147;
    static constexpr COLORREF kPaneIconsMask = RGB(255, 0, 255);
    static constexpr UINT kInputsPaneId = 32869;
    static constexpr UINT kOutputsPaneId = 32957;
    static constexpr UINT kLogPaneId = CLogBar::kPaneId;
    static constexpr int kSidePaneSize = 200;
    static constexpr int kLogPaneSize = 150;
    static constexpr UINT kIconResource = 128;
    static constexpr const char* kLayoutSection = "LastLayout";
    // Status bar elements.
    static constexpr UINT kStatusCpu = 32848;
    static constexpr UINT kStatusCpuProgress = 109;
    static constexpr UINT kStatusCpuPercentage = 102;
    static constexpr UINT kStatusActiveInputs = 110;
    static constexpr UINT kStatusActiveServices = 111;
    static constexpr UINT kStatusSelectedService = 115;
    static constexpr SIZE kCpuProgressSize{120, 22};

    explicit CMainFrame(CMarlevoApp& app);
    // The pinger to use instead of the ICMP one, and the log's clock (none: the system's).
    CMainFrame(CMarlevoApp& app, std::unique_ptr<CPinger> pinger, CLogModel::Clock logClock = CLogModel::Clock());
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // CMainFrameWindow: the frame from resource 128, not yet shown.
    using CKTFrameWnd::LoadFrame;
    bool LoadFrame() override;
    HWND GetSafeHwnd() const override { return CWnd::GetSafeHwnd(); }
    void LogAfterClose(const std::string& text) override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    bool StartedByOperator() const { return m_startedByOperator.load(); }
    UINT CurrentLook() const { return m_look; }
    const std::string& LogFilePath();
    CPinger& Pinger() { return *m_pinger; }
    CLogBar& LogPane() { return m_logBar; }
    CInputBar& InputsPane() { return m_inputBar; }
    COutputBar& OutputsPane() { return m_outputBar; }
    CMonitorView& View() { return m_view; }
    CKTRibbonBar& Ribbon() { return m_ribbon; }
    CStatusPanes& StatusPanes() { return m_statusBar; }
    CFrameStatusBar& StatusBar() { return m_statusBar; }
    CCpuMeter& CpuMeter() { return m_cpuMeter; }
    // Every start and stop of the window runs through it, one at a time.
    CProcessingQueue& Processing() { return m_processing; }
    bool IsClosing() const { return m_closing; }

    // What the update handlers read: settings, login, processing, the panes'
    // current items and the frame's state.
    framecmd::CFrameContext CommandContext() const;
    // The manual beside the program: "<program folder>Help/MarlevoManual.pdf".
    std::string ManualPath() const;

    // After the preferences sheet, whichever button closed it: the log file,
    // the time-outs, the mirror (switched on or off, or opened again when its
    // address, port or interface changed while it stays on), the settings
    // file, the old log files and the pinger follow the settings.
    void ApplyPreferences(const CMirrorSettings& before);
    // The same, with the mirror's other settings taken as unchanged.
    void ApplyPreferences(bool mirrorWasEnabled);

    // Switches to the look of the id (32826 to 32842) and stores the id.
    void OnApplicationLook(UINT id);
    void UpdateStatusBar();
    // The pinger's slot (pinger thread).
    void OnPingerResult(CPinger& pinger);

protected:
    // The creation steps that can fail, in the order OnCreate takes them.
    virtual BOOL CreateFrameBase(LPCREATESTRUCT cs);
    virtual BOOL CreateMonitorView();
    // The ribbon with its categories, panels and tab-row buttons.
    virtual BOOL CreateRibbon();
    virtual BOOL CreateStatusBar();
    virtual BOOL CreateInputsPane();
    virtual BOOL CreateOutputsPane();
    virtual BOOL CreateLogPane();

    int OnCreate(LPCREATESTRUCT cs);
    void OnTimer(UINT_PTR timerId);
    void OnClose();
    void OnDestroy();
    void OnSetFocus(CWnd* oldWindow);
    void OnStartProcessor();
    void OnStopProcessor();
    void OnLook(UINT id);
    void OnUpdateCommand(CCmdUI* state);
    void OnTogglePane(UINT id);
    void OnForwardToInputs(UINT id);
    void OnForwardToOutputs(UINT id);
    void OnHelpManual();
    void OnNotImplemented();
    void OnInputBufferOverview();
    void OnLogin();
    void OnLogout();
    void OnTrademarks();
    void OnPreferences();
    // The "Options" sheet with the quick access toolbar's page.
    void OnCustomizeRibbon();
    LRESULT OnRibbonCustomizeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPingPassMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameNotify(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreatePanes();
    void DockPanes();
    void FillStatusBar();
    void FillHomeCategory(CKTRibbonCategory& home);
    void AddTabRowButtons();
    // "Popular Commands", "Commands not in the Ribbon" and "All Commands".
    void AddCustomizeGroups(CKTRibbonCustomizeQATPage& page) const;
    void SetFrameIcons();
    void SetUpLogFile();
    void PostStartUpNotes();
    void StartServices();
    void StartPingerWhenConfigured();
    void StopPinger();
    void TakePendingLogEntries();
    void StartAllWaiting();
    void ClearLog();
    CKTBaseControlBar* PaneOf(UINT id);
    void CloseAfterStopping();
    int ReadStoredLook() const;

    CMarlevoApp& m_app;
    CLogBar m_logBar;
    CFrameStatusBar m_statusBar;
    CKTRibbonBar m_ribbon{TRUE};
    CKTRibbonMainButton m_mainButton;
    CInputBar m_inputBar;
    COutputBar m_outputBar;
    CImageList m_paneIcons;
    CCpuMeter m_cpuMeter;
    std::unique_ptr<CPinger> m_pinger;
    boost::signals2::connection m_pingerConnection;
    CMonitorView m_view;
    UINT m_look;
    CProcessingQueue m_processing;
    bool m_closing = false;
    std::atomic<HWND> m_postTarget{nullptr};  // the window, for the pinger's thread
    std::atomic<bool> m_startedByOperator{false};  // written on the UI thread; read on the pinger thread
};
