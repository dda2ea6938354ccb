// Starts and stops of the main window never nest: a stop, a verdict or a close
// that arrives while start-all pumps messages waits for it and runs after it;
// a second close is ignored; a pinger firing while the window closes starts
// nothing.
#include "MainFrameFixture.h"

#include <chrono>
#include <thread>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "engine/DVBOutputContainer.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "ui/panes/PaneCommands.h"

namespace frametest {
namespace {

// Counts the stopped notices start-all and stop-all send to their subscribers.
class StopCounter {
public:
    StopCounter()
    {
        m_window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ::SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StopCounter::Procedure)));
        SubscribeWindowMessage(m_window, UM_PROCESSOR_STOPPED);
    }
    ~StopCounter() { ::DestroyWindow(m_window); }
    int Count() const { return m_count; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<StopCounter*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == UM_PROCESSOR_STOPPED)
            ++self->m_count;
        return ::CallWindowProcA(self->m_previous, window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
    WNDPROC m_previous = nullptr;
    int m_count = 0;
};

class ClosingTest : public MainFrameFixture {
protected:
    // Two outputs to start, so start-all pumps between them.
    void MakeFrameWithOutputs()
    {
        AddPluginOutput(1, "First");
        AddPluginOutput(2, "Second");
        MakeFrame();
    }
    bool OutputsRunning()
    {
        bool running = false;
        for (auto& output : App().Outputs())
            running = running || output->IsStarted();
        return running;
    }
    // Start-all as the start timer runs it, with `requests` posted first so
    // that start-all's pumping finds them; the virtual clock runs meanwhile,
    // for the waits between the objects.
    void StartWith(const std::function<void(HWND)>& requests)
    {
        const HWND frame = Frame().GetSafeHwnd();
        requests(frame);
        WithRunningClock([frame] { ::SendMessageA(frame, WM_TIMER, CMainFrame::kStartTimerId, 0); });
    }
    static void WithRunningClock(const std::function<void()>& work)
    {
        std::atomic<bool> done{false};
        std::thread clock([&done] {
            while (!done.load()) {
                marlevo::testkit::HeadlessDesktop::AdvanceTime(1);
                std::this_thread::yield();
            }
        });
        work();
        done = true;
        clock.join();
    }
};

TEST_F(ClosingTest, AStopRequestedDuringAStartRunsAfterItAndLeavesEverythingStopped)
{
    MakeFrameWithOutputs();
    StartWith([](HWND frame) { ::PostMessageA(frame, WM_COMMAND, CMainFrame::kCommandStopProcessor, 0); });
    EXPECT_FALSE(App().IsStarted());
    EXPECT_FALSE(Frame().StartedByOperator());
    EXPECT_FALSE(OutputsRunning());
    EXPECT_FALSE(Frame().Processing().Busy());
}

TEST_F(ClosingTest, ClosingTwiceDuringAStartSavesAndStopsOnce)
{
    MakeFrameWithOutputs();
    StopCounter stops;
    const int savesBefore = m_workspace->saves;
    StartWith([](HWND frame) {
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(Frame().GetSafeHwnd(), nullptr) << "the close ran after the start";
    EXPECT_FALSE(App().IsStarted());
    EXPECT_FALSE(OutputsRunning());
    EXPECT_EQ(stops.Count(), 1) << "stopped once";

    // The same close once, on a second frame.
    m_frame.reset();
    MakeFrame();
    const int savesOfOneClose = m_workspace->saves;
    Frame().SendMessage(WM_CLOSE);
    EXPECT_GT(m_workspace->saves - savesOfOneClose, 0);
    EXPECT_EQ(m_workspace->saves - savesOfOneClose, savesOfOneClose - savesBefore)
        << "two close requests save as much as one";
}

TEST_F(ClosingTest, EditingCommandsShowDisabledWhileAStartRuns)
{
    MakeFrameWithOutputs();
    bool enabledDuringStart = true;
    bool expandEnabledDuringStart = false;
    Frame().Processing().Run([&] {
        for (CCmdTarget* pane : {static_cast<CCmdTarget*>(&Frame().InputsPane()),
                                 static_cast<CCmdTarget*>(&Frame().OutputsPane())}) {
            for (const UINT id : {panecmd::kAddInput, panecmd::kAddOutput}) {
                CCmdUI state;
                state.m_nID = id;
                state.m_nIndexMax = 1;
                struct Probe : CCmdUI {
                    bool* enabled = nullptr;
                    void Enable(BOOL on) override { *enabled = on != FALSE; }
                } probe;
                bool enabled = false;
                probe.enabled = &enabled;
                probe.m_nID = id;
                if (pane->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr))
                    enabledDuringStart = enabledDuringStart && enabled;
            }
        }
        struct Probe : CCmdUI {
            bool* enabled = nullptr;
            void Enable(BOOL on) override { *enabled = on != FALSE; }
        } expand;
        expand.enabled = &expandEnabledDuringStart;
        expand.m_nID = panecmd::kExpandInputList;
        Frame().InputsPane().OnCmdMsg(panecmd::kExpandInputList, CN_UPDATE_COMMAND_UI, &expand, nullptr);
    });
    EXPECT_FALSE(enabledDuringStart) << "adding is disabled while a start or stop runs";
    EXPECT_TRUE(expandEnabledDuringStart) << "commands that change nothing stay as they are";
}

TEST_F(ClosingTest, APanesDeleteDuringAStartRunsAfterIt)
{
    MakeFrameWithOutputs();
    COutputBar& pane = Frame().OutputsPane();
    CDVBOutputContainer* second = App().Outputs().back().get();
    pane.Tree().SelectItem(pane.ItemOf(second));
    ASSERT_EQ(pane.CurrentOutput(), second);
    marlevo::testkit::ScriptedMessageBoxAnswerer answers;
    answers.Expect("Are you sure to delete this output?", MessageBoxAnswer{IDYES});
    StartWith([&](HWND) { ::PostMessageA(pane.GetSafeHwnd(), WM_COMMAND, panecmd::kDeleteOutput, 0); });
    ASSERT_EQ(answers.Presented().size(), 1u) << "the delete asked once, after the start";
    EXPECT_EQ(answers.Remaining(), 0u);
    ASSERT_EQ(App().Outputs().size(), 1u);
    EXPECT_NE(App().Outputs().front().get(), second);
    EXPECT_TRUE(App().Outputs().front()->IsStarted()) << "the start walked both outputs before the delete";
    EXPECT_FALSE(Frame().Processing().Busy());
}

TEST_F(ClosingTest, AVerdictQueuedBeforeTheCloseStartsNothing)
{
    MakeFrameWithOutputs();
    const HWND frame = Frame().GetSafeHwnd();
    ::PostMessageA(frame, CMainFrame::kPingPassMessage, static_cast<WPARAM>(PingPassResult::kHostDown), 0);
    Frame().SendMessage(WM_CLOSE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(App().IsStarted());
    EXPECT_FALSE(OutputsRunning());
}

TEST_F(ClosingTest, APingerFiringWhileTheWindowClosesEndsWithNothingStarted)
{
    AppSettings().m_backupUsePING = 1;
    AppSettings().m_backupPingHosts = "main-a;main-b";
    const auto begun = std::chrono::steady_clock::now();
    // The pinger's passes come on its own thread while the window is made and
    // closed; the clock runs for the starts they may cause.
    WithRunningClock([this] {
        MakeFrameWithOutputs();
        ASSERT_TRUE(Frame().Pinger().IsRunning());
        ::PostMessageA(Frame().GetSafeHwnd(), WM_CLOSE, 0, 0);
        EXPECT_EQ(App().Run(), 0);
    });
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10)) << "the close ends promptly";
    EXPECT_FALSE(Frame().Pinger().IsRunning());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(App().IsStarted());
    EXPECT_FALSE(OutputsRunning());
}

}  // namespace
}  // namespace frametest
