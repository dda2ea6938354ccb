// The log pane docked at the bottom of a toolkit frame on a headless desktop,
// as the application docks it, with its own settings and a pinned clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "LogTestSupport.h"
#include "core/AppSettings.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "ui/frame/MonitorView.h"
#include "ui/log/LogBar.h"

namespace logtest {

class LogTestApp : public CWinApp {
public:
    LogTestApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

class LogPaneFixture {
public:
    // `roomBelow`: extra screen height under the frame.
    explicit LogPaneFixture(int dpi = 96, int roomBelow = 0);
    ~LogPaneFixture();

    CLogBar& Bar() { return *m_bar; }
    CKTFrameWnd& Frame() { return *m_frame; }
    CAppSettings& Settings() { return m_settings; }
    FakeInputs& Inputs() { return m_inputs; }
    void Post(const CLogEntry& entry);
    void Command(UINT id);
    // Runs the pane's update handlers for the toolbar's buttons.
    void UpdateButtons();
    bool IsChecked(UINT command);
    bool IsShown(UINT command);
    std::string ButtonText(UINT command);

    int64_t now = kPinnedNow;

private:
    PinnedZone m_zone;
    marlevo::testkit::HeadlessDesktop m_desktop;
    LogTestApp m_app;
    CAppSettings m_settings;
    FakeInputs m_inputs;  // input 7 "Studio A", service "Channel One" on PID 0x100
    std::unique_ptr<CLogBar> m_bar;
    CMonitorView m_view;             // the view behind the panes, as in the main window
    CKTFrameWnd* m_frame = nullptr;  // deletes itself with its window
};

}  // namespace logtest
