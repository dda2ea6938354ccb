// The main window made as the program makes it, on a headless desktop with a
// virtual clock: the application object on a temporary configuration folder,
// the registry emptied, the workspace under "Settings", and a pinger whose
// hosts never answer.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/EchoTransport.h"
#include "app/MarlevoApp.h"
#include "core/AppSettings.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/core/TempFolder.h"
#include "ui/MarlevoWinApp.h"
#include "ui/frame/MainFrame.h"

class CKTPopupMenu;

namespace frametest {

class SilentHosts final : public IEchoTransport {
public:
    EchoOutcome Echo(const std::string&, std::string&) override
    {
        return m_interrupted ? EchoOutcome::kInterrupted : EchoOutcome::kNoReply;
    }
    void Interrupt() override { m_interrupted = true; }
    void Rearm() override { m_interrupted = false; }

private:
    std::atomic<bool> m_interrupted{false};
};

// One window of the tree under the frame, in frame client coordinates.
struct WindowRow {
    std::string className;
    std::string caption;
    CRect rect;
    bool visible = false;  // its own visible style (the frame itself is not shown)
};

// The program's application object and workspace, headless, counting the
// workspace's saves.
class CountingShell : public CMarlevoWinApp {
public:
    CountingShell() : CMarlevoWinApp(false) {}
    int saves = 0;
    void OnBeforeSaveState() override { ++saves; }
};

// The main window answering its modal dialogs from a script, one step each
// time a dialog waits for input; a dialog with no step left is cancelled.
class ScriptedMainFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    std::deque<std::function<void(HWND dialog)>> steps;
    std::vector<std::string> dialogCaptions;
    int unexpected = 0;
    bool boxesOnly = false;  // the message boxes' answerer answers every dialog

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX || boxesOnly)
            return CMainFrame::WindowProc(message, wParam, lParam);
        const HWND dialog = reinterpret_cast<HWND>(lParam);
        if (steps.empty()) {
            ++unexpected;
            ::EndDialog(dialog, IDCANCEL);
            return 0;
        }
        char caption[128] = {};
        ::GetWindowTextA(dialog, caption, sizeof caption);
        dialogCaptions.emplace_back(caption);
        auto step = std::move(steps.front());
        steps.pop_front();
        step(dialog);
        return 0;
    }
};

// Dispatches what is queued as the program's loop does: through the
// windows' pre-translation (keys reach the ribbon, menus and dialogs).
void Translated();

// The part of the screen an open popup covers: its window and, when it casts
// its shadow from a window of its own, that window while it shows.
CRect PopupScreenArea(const CKTPopupMenu& popup);

class MainFrameFixture : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 1280;  // the status bar shows every element from about 1100 pixels
    static constexpr int kScreenHeight = 800;

    // screen: the headless desktop's size, which the frame fills.
    explicit MainFrameFixture(int dpi = 96, CSize screen = CSize(kScreenWidth, kScreenHeight));
    ~MainFrameFixture() override;

    // Constructs and creates the frame and presents it as the program does
    // (saved layout restored); the test's settings are in place by then.
    void MakeFrame();
    // The frame made by `make` (a class that fails a step, say); false when
    // its creation failed.
    bool MakeFrameWith(const std::function<std::unique_ptr<CMainFrame>(CMarlevoApp&)>& make);
    std::unique_ptr<CPinger> SilentPinger();
    // The load the processor query reports from now on, in percent of every
    // processor's time (the frame's meter reads a replaced query).
    static void SetMachineLoad(int percent);
    // Moves the virtual clock on in steps, dispatching what becomes due.
    static void Advance(int milliseconds);
    // Every window under the frame by control id (the first of an id wins).
    std::multimap<int, WindowRow> WindowTree() const;

    // Appends an output that runs through the capturing test plug-in.
    void AddPluginOutput(int id, const std::string& name);

    CMarlevoApp& App() { return *m_app; }
    CMainFrame& Frame() { return *m_frame; }
    const TempFolder& Folder() const { return m_folder; }

    CSize m_screen;
    marlevo::testkit::HeadlessDesktop m_desktop;
    // The settings as the test found them, given back whole at its end: a
    // test that changes one (a timeout, a path) leaves none to the next.
    CAppSettings m_settingsBefore;
    TempFolder m_folder;
    std::unique_ptr<CountingShell> m_workspace;
    std::unique_ptr<CMarlevoApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace frametest
