// The program: the application object with its headless main window. SIGINT and
// SIGTERM close the main window, so a signal takes the normal shut-down path.
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

#include "app/MarlevoApp.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "ui/frame/MainFrame.h"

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

    // The resource modules live in static libraries: naming them links them in.
    AfxSetResourceHandle(MarlevoResources_app());
    KTGetResourceModule();
    KTStartToolkitWindows();

    CMarlevoApp app;
    app.SetMainFrameFactory([&app](CFrameHost&) { return std::make_unique<CMainFrame>(app); });
    int exitCode = 1;
    if (app.InitInstance()) {
        g_closeTarget = app.MainWindowHandle();
        if (g_closeRequested)
            PostClose();
        exitCode = app.Run();
        g_closeTarget = nullptr;
    }
    app.ExitInstance();
    return exitCode;
}
