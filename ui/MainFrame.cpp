/*
 * Runs a hidden window whose message queue drives the application: start and stop commands, the
 * delayed start, log entries and ping verdicts arrive as messages. LoadFrame creates the window,
 * WindowProc finds the frame object behind it and OnMessage hands each message to its handler. The
 * handlers call the CFrameHost for the actual starting and stopping, and pass entries to the log.
 * Closing stops the host, empties the queue of log entries and destroys the window, which stops
 * the pinger and ends the message loop.
 */
#include "ui/MainFrame.h"

#include <cstdlib>

#include "app/BackupRole.h"
#include "app/FrameHost.h"
#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "core/LogEntry.h"
#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"

namespace {

constexpr const char* kWindowClass = "MarlevoMainFrame";
constexpr const char* kWindowTitle = "Marlevo";
// A shorter host setting counts as not configured, and the pinger isn't started.
constexpr size_t kMinimumPingHostsLength = 2;
constexpr int kFrameWidth = 1280;  // the window is never shown; its size only has to be sane
constexpr int kFrameHeight = 720;

bool RegisterFrameClass(WNDPROC procedure)
{
    WNDCLASSA windowClass{};
    // A window class can be registered once per process, so a later frame reuses the one found
    // here.
    if (GetClassInfoA(nullptr, kWindowClass, &windowClass))
        return true;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

}  // namespace

CMainFrame::CMainFrame(CFrameHost& app) : CMainFrame(app, std::make_unique<CPinger>()) {}

CMainFrame::CMainFrame(CFrameHost& app, std::unique_ptr<CPinger> pinger)
    : m_app(app), m_pinger(std::move(pinger)), m_log(app.Settings(), &app)
{
}

// The window is destroyed while the members still exist, because DestroyWindow calls back into
// OnMessage. Stop is called here too, for a frame whose window was never created or has already
// gone.
CMainFrame::~CMainFrame()
{
    const HWND window = m_hWnd.load();
    if (window != nullptr && IsWindow(window))
        DestroyWindow(window);
    m_pinger->Stop();
}

// Fails if the frame already has a window. The this pointer travels as the creation parameter, and
// WindowProc picks it up.
bool CMainFrame::LoadFrame()
{
    if (m_hWnd.load() != nullptr || !RegisterFrameClass(&CMainFrame::WindowProc))
        return false;
    // WM_CREATE runs the creation duties before this returns.
    return CreateWindowExA(0, kWindowClass, kWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0, kFrameWidth, kFrameHeight,
                           nullptr, nullptr, nullptr, this) != nullptr;
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle is stored here because CreateWindowExA hasn't returned yet when WM_CREATE
    // arrives, and OnCreate already needs m_hWnd.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* self = static_cast<CMainFrame*>(create->lpCreateParams);
        self->m_hWnd.store(window);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<CMainFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Windows sends some messages before WM_NCCREATE, when no object is attached yet; these get
    // the default handling.
    if (self == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_COMMAND:
        OnCommand(static_cast<UINT>(wParam & 0xFFFF));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    // The last message of the window. With the pointer and handle cleared, later calls can't reach
    // the object through the window, the destructor skips DestroyWindow and OnPingResult posts
    // nothing.
    case WM_NCDESTROY:
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
        m_hWnd.store(nullptr);
        return 0;
    case UM_LOG_ENTRY:
        OnLogEntry(reinterpret_cast<CLogEntry*>(wParam));
        return 0;
    case kPingPassMessage:
        OnPingPass(static_cast<PingPassResult>(wParam));
        return 0;
    default:
        return DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
}

int CMainFrame::OnCreate()
{
    CAppSettings& settings = m_app.Settings();
    // The subscriptions come before PostStartUpNotes, which posts its texts as UM_LOG_ENTRY.
    SubscribeWindowMessage(m_hWnd, UM_LOG_ENTRY);
    SubscribeWindowMessage(m_hWnd, UM_FRAME_NOTIFY);
    m_log.Initialize();
    // With saving to disk off, the folder is passed as an empty string.
    m_log.LogFile().SetFolder(settings.m_saveToDisk != 0 ? settings.m_outputPath : std::string(),
                              settings.m_newFileEveryday != 0, settings.m_clearLogFilesAfterDays, m_log.Now());
    PostStartUpNotes();
    // A failure is shown to the user, but creation goes on.
    if (!m_app.StartWebInterface())
        MessageBoxA(m_hWnd, "Unable to start Remote Web Interface", nullptr, MB_OK);
    if (settings.m_multicastEnabled != 0)
        m_app.OpenMirror();
    // Connected before the pinger may start below, so the first result has a receiver.
    m_pinger->ResultSignalOf().connect([this](CPinger* pinger) { OnPingResult(*pinger); });
    // A timer leaves the start to the message loop, after window creation has finished.
    if (settings.m_autoStartInputDevice != 0)
        SetTimer(m_hWnd, kStartTimerId, kAutoStartDelayMs, nullptr);
    StartPingerWhenConfigured();
    return 0;
}

void CMainFrame::PostStartUpNotes()
{
    // The texts go through "%s", so a percent sign in them isn't read as a format.
    for (const std::string& warning : m_app.Settings().LoadWarnings())
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "%s", warning.c_str());
    for (const std::string& note : m_app.StartUpNotes())
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "%s", note.c_str());
}

void CMainFrame::StartPingerWhenConfigured()
{
    const CAppSettings& settings = m_app.Settings();
    if (settings.m_backupUsePING != 1 || settings.m_backupPingHosts.size() < kMinimumPingHostsLength)
        return;
    m_pinger->SetHosts(settings.m_backupPingHosts);
    m_pinger->Start();
}

void CMainFrame::OnTimer(UINT_PTR timerId)
{
    if (timerId != kStartTimerId)
        return;
    // Windows timers repeat until killed; without this StartAll would run again at each interval.
    KillTimer(m_hWnd, kStartTimerId);
    m_app.StartAll(m_hWnd);
}

void CMainFrame::OnCommand(UINT command)
{
    if (command == kCommandStartProcessor) {
        m_startedByOperator = true;
        // Setting a timer with the same id replaces a pending one, so a command given during the
        // automatic start delay still leads to one StartAll.
        SetTimer(m_hWnd, kStartTimerId, kCommandStartDelayMs, nullptr);
    } else if (command == kCommandStopProcessor) {
        m_app.StopAll();
        m_startedByOperator = false;
    }
}

void CMainFrame::OnClose()
{
    // Killed before stopping, so that a pending start can't follow the StopAll.
    KillTimer(m_hWnd, kStartTimerId);
    m_app.StopAll();
    // What stopping logged is still queued; the window takes it before it goes.
    MSG pending;
    // Takes just the log entries out of the queue. OnLogEntry frees each one, whereas entries
    // still queued when the window is destroyed would be lost with their memory.
    while (PeekMessageA(&pending, m_hWnd, UM_LOG_ENTRY, UM_LOG_ENTRY, PM_REMOVE))
        OnLogEntry(reinterpret_cast<CLogEntry*>(pending.wParam));
    DestroyWindow(m_hWnd);
}

void CMainFrame::OnDestroy()
{
    // No verdict may start anything once the window goes.
    m_pinger->Stop();
    PostQuitMessage(0);
}

// Posts the result instead of acting on it, so the decision is made on the window's thread
// whichever thread raised the signal. The handle is read once, so the value tested is the value
// used.
void CMainFrame::OnPingResult(CPinger& pinger)
{
    const HWND window = m_hWnd.load();
    if (window != nullptr)
        PostMessageA(window, kPingPassMessage, static_cast<WPARAM>(pinger.LastPassResult()), 0);
}

void CMainFrame::OnPingPass(PingPassResult pass)
{
    // The role object is built anew for each verdict and keeps nothing between passes; what it
    // needs to know is passed in as the operator flag and the running state.
    const CBackupRole role([this] { m_app.StartAll(m_hWnd); }, [this] { m_app.StopAll(); });
    role.OnPingResult(pass, m_startedByOperator.load(), m_app.IsStarted());
}

// Takes ownership of the entry, which must come from malloc. The pointer is invalid after this
// call, so the log can't hold on to it.
void CMainFrame::OnLogEntry(CLogEntry* entry)
{
    m_log.AddEntry(entry);
    std::free(entry);
}
