// The inputs and outputs panes docked in a toolkit frame on a headless desktop,
// with the application object on a temporary configuration folder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/MarlevoApp.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/core/TempFolder.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "ui/frame/MonitorView.h"
#include "ui/panes/InputBar.h"
#include "ui/panes/OutputBar.h"

class CMemorySource;

namespace panetest {

class PaneTestApp : public CWinApp {
public:
    PaneTestApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

// The registry emptied and its common-files folder set to the test plug-ins,
// before the application object scans the output plug-ins.
struct CPluginFolder {
    CPluginFolder();
};

// Moves the desktop's virtual clock on while it lives, for commands that wait
// a while pumping messages (starting and deleting inputs).
class CClockRunner {
public:
    CClockRunner();
    ~CClockRunner();
    CClockRunner(const CClockRunner&) = delete;
    CClockRunner& operator=(const CClockRunner&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The frame of the panes; it answers the modal dialogs the panes open from a
// script, one step each time a dialog waits for input.
class CScriptedFrame : public CKTFrameWnd {
public:
    std::deque<std::function<void(HWND dialog)>> steps;
    int unexpected = 0;  // dialogs that waited with no step left (cancelled)

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Dialog steps: type into a control, press a button.
void SetText(HWND dialog, int id, const std::string& text);
void Press(HWND dialog, int id);
// The dialog's window as the screen shows it, against tests/ui/panes/golden/<name>.png.
void ExpectDialogMatchesGolden(HWND dialog, const std::string& name, int tolerance);

class PaneFixture {
public:
    PaneFixture();
    // On a screen of this size (its work area 20 pixels lower).
    explicit PaneFixture(CSize screen);
    ~PaneFixture();
    PaneFixture(const PaneFixture&) = delete;
    PaneFixture& operator=(const PaneFixture&) = delete;

    CMarlevoApp& App() { return m_app; }
    CInputBar& Inputs() { return *m_inputBar; }
    COutputBar& Outputs() { return *m_outputBar; }
    CScriptedFrame& Frame() { return *m_frame; }

    // Appends an input to the application's list.
    CTSInputContainer& AddInput(int id, const std::string& name);
    // Appends an output to the application's list; `sourceId` -1 for none.
    CDVBOutputContainer& AddOutput(int id, const std::string& name, int type, int sourceId);
    // An input or output that runs through the test plug-ins ("Scripted Input"
    // with the script, "Capture Output").
    CTSInputContainer& AddPluginInput(int id, const std::string& name, const std::string& script);
    CDVBOutputContainer& AddPluginOutput(int id, const std::string& name, int sourceId);
    HWND Owner() { return m_frame->GetSafeHwnd(); }
    // Starts the input's thread on a live source that delivers nothing.
    void Run(CTSInputContainer& input);
    // The command sent to a pane, and the messages it causes handled.
    void Command(UINT id) { Command(*m_inputBar, id); }
    void Command(CWnd& pane, UINT id);
    // Whether the pane's update handler enables the command, and checks it.
    bool IsEnabled(UINT id) { return IsEnabled(*m_inputBar, id); }
    bool IsEnabled(CCmdTarget& pane, UINT id);
    bool IsChecked(CCmdTarget& pane, UINT id);
    // The texts of the item's children, in tree order.
    std::vector<std::string> ChildTexts(HTREEITEM item) { return ChildTexts(m_inputBar->Tree(), item); }
    static std::vector<std::string> ChildTexts(CTreeCtrlEx& tree, HTREEITEM item);
    std::string Text(HTREEITEM item) { return Text(m_inputBar->Tree(), item); }
    static std::string Text(CTreeCtrlEx& tree, HTREEITEM item);
    int Image(HTREEITEM item) { return Image(m_inputBar->Tree(), item); }
    static int Image(CTreeCtrlEx& tree, HTREEITEM item);

private:
    marlevo::testkit::HeadlessDesktop m_desktop;
    PaneTestApp m_winApp;
    TempFolder m_folder;
    CPluginFolder m_plugins;
    CMarlevoApp m_app;
    std::unique_ptr<CInputBar> m_inputBar;
    std::unique_ptr<COutputBar> m_outputBar;
    CMonitorView m_view;
    CScriptedFrame* m_frame = nullptr;  // deletes itself with its window
};

}  // namespace panetest
