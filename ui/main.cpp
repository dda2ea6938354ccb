// The program: the application object with its main window, shown on the X
// server DISPLAY names when one answers, else made on the virtual screen and
// never shown (headless). The current user's registry lives in its file, so
// the look, the layout and the bars' states survive a restart. SIGINT and
// SIGTERM close the main window, so a signal takes the normal shut-down path.
// In program time (MARLEVO_PROGRAM_TIME=1, set by the test harness) the
// program's clock is virtual, and MARLEVO_STOP_SIGNAL="SECONDS SIGNAL" (TERM or
// INT) has the program send itself that signal at that program time.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/MarlevoApp.h"
#include "platform/base/ProgramClock.h"
#include "platform/base/ProgramStop.h"
#include "platform/registry/RegistryStore.h"
#include "platform/x11/X11Display.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "ui/MarlevoWinApp.h"
#include "ui/frame/MainFrame.h"
#include "ui/log/StoredDataReports.h"

// The application's resource module, compiled from res/app into the UI library.
HINSTANCE MarlevoResources_app();

namespace {

std::atomic<HWND> g_closeTarget{nullptr};
std::atomic<bool> g_closeRequested{false};

void PostClose()
{
    const HWND window = g_closeTarget.load();
    if (window != nullptr)
        PostMessageA(window, WM_CLOSE, 0, 0);
}

// Waits for the closing signals on a thread of its own. A signal that comes before
// the main window exists is kept and acted on as soon as it does.
void WatchClosingSignals(sigset_t signals)
{
    for (;;) {
        int received = 0;
        if (sigwait(&signals, &received) != 0)
            return;
        g_closeRequested = true;
        PostClose();
    }
}

// Has the program stop itself at the program time MARLEVO_STOP_SIGNAL names;
// a value it cannot take is said on stderr and asks for nothing.
void StopAtProgramTimeIfAsked()
{
    const char* asked = std::getenv(marlevo::base::kStopSignalVariable);
    if (asked == nullptr)
        return;
    if (const auto stop = marlevo::base::ReadProgramStop(asked)) {
        marlevo::base::StopAtProgramTime(*stop);
        return;
    }
    std::fprintf(stderr, "%s=\"%s\" is not \"SECONDS TERM\" or \"SECONDS INT\" with SECONDS from 0 to 86400: "
                 "no stop is sent\n", marlevo::base::kStopSignalVariable, asked);
}

// Reads the current user's registry file; what is wrong with it goes to the
// log as errors, what is only worth knowing (an older file) as a message.
void AttachRegistryFile()
{
    const std::string path = DefaultRegistryFile();
    std::vector<std::string> problems;
    std::vector<std::string> notes;
    CRegistryStore::Instance().AttachFile(path, &problems, &notes);
    for (const std::string& problem : problems)
        CStoredDataReports::Add("Registry file " + path + ": " + problem);
    for (const std::string& note : notes)
        CStoredDataReports::Inform("Registry file " + path + ": " + note);
    CStoredDataReports::ListenToDiagnostics();
}

}  // namespace

int main()
{
    // Blocked before any thread starts, so every thread inherits the mask and only
    // the watcher takes them.
    sigset_t closing;
    sigemptyset(&closing);
    sigaddset(&closing, SIGINT);
    sigaddset(&closing, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &closing, nullptr);
    std::thread(WatchClosingSignals, closing).detach();
    // Before any thread that reads the time starts.
    if (marlevo::base::UseProgramTimeIfAsked())
        StopAtProgramTimeIfAsked();

    // The resource modules live in static libraries: naming them links them in.
    AfxSetResourceHandle(MarlevoResources_app());
    KTGetResourceModule();
    KTStartToolkitWindows();
    AttachRegistryFile();
    const bool shown = marlevo::x11::StartDisplayFromEnvironment();

    CMarlevoWinApp shell(shown);
    CMarlevoApp app;
    app.SetShell(&shell);
    app.SetMainFrameFactory([&app](CFrameHost&) { return std::make_unique<CMainFrame>(app); });
    int exitCode = 1;
    if (app.InitInstance()) {
        CStoredDataReports::Open();
        g_closeTarget = app.MainWindowHandle();
        if (g_closeRequested)
            PostClose();
        exitCode = app.Run();
        g_closeTarget = nullptr;
    }
    app.ExitInstance();
    CRegistryStore::Instance().Flush();
    if (shown)
        marlevo::x11::StopX11Display();
    return exitCode;
}
