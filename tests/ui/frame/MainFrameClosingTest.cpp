// Starts and stops of the main window never nest: a stop, a verdict or a close
// that arrives while start-all pumps messages waits for it and runs after it;
// a second close is ignored; a pinger firing while the window closes starts
// nothing.
#include "MainFrameFixture.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "ui/panes/PaneCommands.h"

namespace frametest {
namespace {

// Counts the stopped notices start-all and stop-all send to their subscribers.
class StopCounter {
public:
    // The user data is set before the window procedure is replaced, because Procedure reads the
    // object from there without a null check. The subscription comes last, so a notice can only
    // arrive once the counting procedure is in place.
    StopCounter()
    {
        // A child of HWND_MESSAGE is a message-only window: it is not shown and gets no
        // broadcasts, but it takes messages sent or posted to its handle.
        m_window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ::SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StopCounter::Procedure)));
        SubscribeWindowMessage(m_window, UM_PROCESSOR_STOPPED);
    }
    // Destroying the window still sends it messages through Procedure. That works here because the
    // members outlive the destructor's body.
    ~StopCounter() { ::DestroyWindow(m_window); }
    int Count() const { return m_count; }

private:
    // Counts the notice and then hands it on like all other messages, so the STATIC class's own
    // handling stays intact.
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
    // An input the start passes over (it starts nothing).
    void AddDisabledInput(int id, const char* name)
    {
        // The input is filled in completely before the lock is taken, so a thread that walks the
        // list under the same lock meets only finished objects.
        auto input = std::make_unique<CTSInputContainer>(nullptr, name);
        input->m_id = id;
        input->m_enabled = 0;
        CLockHold lock(App().ListsLock());
        App().Inputs().push_back(std::move(input));
    }
    std::vector<std::string> OutputNames()
    {
        std::vector<std::string> names;
        for (const auto& output : App().Outputs())
            names.push_back(output->m_name);
        return names;
    }
    std::vector<std::string> InputNames()
    {
        std::vector<std::string> names;
        for (const auto& input : App().Inputs())
            names.push_back(input->m_name);
        return names;
    }
    // True as soon as one output runs, so a false result means that none does. An empty list also
    // gives false.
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
        // The timer message is sent, not posted: on the window's own thread the handler runs
        // directly, while the requests stay queued until something pumps. Callers check the
        // outcome right after this returns, so whatever was put off must have run by then.
        const HWND frame = Frame().GetSafeHwnd();
        requests(frame);
        WithRunningClock([frame] { ::SendMessageA(frame, WM_TIMER, CMainFrame::kStartTimerId, 0); });
    }
    static void WithRunningClock(const std::function<void()>& work)
    {
        // The work stays on the calling thread, which owns the windows, and only the clock moves
        // to a second thread. That thread holds a reference to the local flag, so it has to be
        // joined before this function returns.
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
    // The stop is already in the queue when the start begins, so the first pumping inside
    // start-all meets it in the middle of the work.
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
    // Read after the frame is made, so that saves made while creating this first frame stay out of
    // the comparison below.
    const int savesBefore = m_workspace->saves;
    StartWith([](HWND frame) {
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    // The frame object is still there and only its window is gone, which is why the handle can be
    // asked for.
    EXPECT_EQ(Frame().GetSafeHwnd(), nullptr) << "the close ran after the start";
    EXPECT_FALSE(App().IsStarted());
    EXPECT_FALSE(OutputsRunning());
    EXPECT_EQ(stops.Count(), 1) << "stopped once";

    // The same close once, on a second frame.
    m_frame.reset();
    MakeFrame();
    // This is the running total, not the saves of one close. If a close saves once and nothing
    // else saves, the totals go 0, 1, 2, and 2 - 1 equals 1 - 0; a doubled save in the first part
    // would give 3 - 2 against 2 - 0.
    const int savesOfOneClose = m_workspace->saves;
    Frame().SendMessage(WM_CLOSE);
    // Without this check the equality below would also hold when no close saved anything, as 0 ==
    // 0.
    EXPECT_GT(m_workspace->saves - savesOfOneClose, 0);
    EXPECT_EQ(m_workspace->saves - savesOfOneClose, savesOfOneClose - savesBefore)
        << "two close requests save as much as one";
}

TEST_F(ClosingTest, EditingCommandsShowDisabledWhileAStartRuns)
{
    MakeFrameWithOutputs();
    bool enabledDuringStart = true;
    // Starts false, so the check at the end passes only if the pane handles the update and enables
    // the command.
    bool expandEnabledDuringStart = false;
    // The handlers are asked from inside Run, while it counts as busy, without a real start-all.
    // The results are read after Run, which relies on the work being done when it returns.
    Frame().Processing().Run([&] {
        for (CCmdTarget* pane : {static_cast<CCmdTarget*>(&Frame().InputsPane()),
                                 static_cast<CCmdTarget*>(&Frame().OutputsPane())}) {
            for (const UINT id : {panecmd::kAddInput, panecmd::kAddOutput}) {
                CCmdUI state;
                state.m_nID = id;
                state.m_nIndexMax = 1;
                // Overrides Enable to keep the handler's answer in a variable, as there is no menu
                // item or button behind this update.
                struct Probe : CCmdUI {
                    bool* enabled = nullptr;
                    void Enable(BOOL on) override { *enabled = on != FALSE; }
                } probe;
                bool enabled = false;
                probe.enabled = &enabled;
                probe.m_nID = id;
                // Both commands are offered to both panes. A pane that does not handle one returns
                // FALSE, and its untouched answer is left out of the result.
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

// A pane's edit picked while a start runs waits for it: the start walks the
// lists as they were (two outputs that run, two inputs that are disabled),
// then the edit changes one; the second object of its pane is the current one.
struct PaneEdit {
    const char* name;
    bool inputsPane;
    UINT command;
    const char* question;  // asked first and answered Yes; null when none
    bool fromToolBar;      // a button of the pane's toolbar, else a menu or key
    // Names in list order, so a move shows as well as a removal: moving Second up gives Second,
    // First.
    std::vector<std::string> outputsAfter;
    std::vector<std::string> inputsAfter;
};

class PaneEditDuringAStartTest : public ClosingTest, public ::testing::WithParamInterface<PaneEdit> {};

TEST_P(PaneEditDuringAStartTest, RunsAfterIt)
{
    const PaneEdit& edit = GetParam();
    // The inputs and outputs are listed before the frame is made, and the second of each is the
    // last, so back() finds it. Being second matters for the moves, since the first object has
    // nothing above it to change places with.
    AddDisabledInput(1, "In1");
    AddDisabledInput(2, "In2");
    MakeFrameWithOutputs();
    CWnd* pane = nullptr;
    CWnd* toolBar = nullptr;
    if (edit.inputsPane) {
        CInputBar& inputs = Frame().InputsPane();
        CTSInputContainer* second = App().Inputs().back().get();
        inputs.Tree().SelectItem(inputs.ItemOf(second));
        // The command carries no object, only its id, so the selection must have made this the
        // current one before the edit is posted.
        ASSERT_EQ(inputs.CurrentInput(), second);
        pane = &inputs;
        toolBar = &inputs.ToolBar();
    } else {
        COutputBar& outputs = Frame().OutputsPane();
        CDVBOutputContainer* second = App().Outputs().back().get();
        outputs.Tree().SelectItem(outputs.ItemOf(second));
        ASSERT_EQ(outputs.CurrentOutput(), second);
        pane = &outputs;
        toolBar = &outputs.ToolBar();
    }
    // In WM_COMMAND, lParam holds the window of the control that sent it and is 0 for a menu or an
    // accelerator.
    const LPARAM source = edit.fromToolBar ? reinterpret_cast<LPARAM>(toolBar->GetSafeHwnd()) : 0;
    marlevo::testkit::ScriptedMessageBoxAnswerer answers;
    // Set before the start, because the question comes up inside StartWith and has to find its
    // answer ready.
    if (edit.question != nullptr)
        answers.Expect(edit.question, MessageBoxAnswer{IDYES});
    StartWith([&](HWND) { ::PostMessageA(pane->GetSafeHwnd(), WM_COMMAND, edit.command, source); });
    EXPECT_EQ(answers.Presented().size(), edit.question != nullptr ? 1u : 0u) << "asked once, after the start";
    EXPECT_EQ(answers.Remaining(), 0u);
    EXPECT_EQ(OutputNames(), edit.outputsAfter);
    EXPECT_EQ(InputNames(), edit.inputsAfter);
    // Looks at the outputs still listed: after DeleteOutput that is First alone, in the other
    // cases both.
    bool allRunning = true;
    for (const auto& output : App().Outputs())
        allRunning = allRunning && output->IsStarted();
    EXPECT_TRUE(allRunning) << "the start walked both outputs before the edit";
    EXPECT_FALSE(Frame().Processing().Busy());
}

// The name function turns the first field into part of the test's name, so these must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Edits, PaneEditDuringAStartTest,
    ::testing::Values(
        PaneEdit{"DeleteOutput", false, panecmd::kDeleteOutput, "Are you sure to delete this output?", false,
                 {"First"}, {"In1", "In2"}},
        PaneEdit{"MoveOutputUp", false, panecmd::kMoveOutputUp, nullptr, false, {"Second", "First"}, {"In1", "In2"}},
        PaneEdit{"MoveOutputUpByButton", false, panecmd::kMoveOutputUp, nullptr, true, {"Second", "First"},
                 {"In1", "In2"}},
        PaneEdit{"DeleteInput", true, panecmd::kDeleteInput, "Are you sure to delete this input?", false,
                 {"First", "Second"}, {"In1"}},
        PaneEdit{"MoveInputUp", true, panecmd::kMoveInputUp, nullptr, false, {"First", "Second"}, {"In2", "In1"}},
        PaneEdit{"DeleteInputByButton", true, panecmd::kDeleteInput, "Are you sure to delete this input?", true,
                 {"First", "Second"}, {"In1"}}),
    [](const ::testing::TestParamInfo<PaneEdit>& info) { return std::string(info.param.name); });

TEST_F(ClosingTest, AVerdictQueuedBeforeTheCloseStartsNothing)
{
    MakeFrameWithOutputs();
    const HWND frame = Frame().GetSafeHwnd();
    ::PostMessageA(frame, CMainFrame::kPingPassMessage, static_cast<WPARAM>(PingPassResult::kHostDown), 0);
    // A sent message goes past the queue, so the close handler begins while the verdict is still
    // waiting. The pumping afterwards gives any verdict left over its chance to do harm.
    Frame().SendMessage(WM_CLOSE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(App().IsStarted());
    EXPECT_FALSE(OutputsRunning());
}

TEST_F(ClosingTest, APingerFiringWhileTheWindowClosesEndsWithNothingStarted)
{
    // Set before the frame is made, since the pinger is expected to run as soon as it exists.
    AppSettings().m_backupUsePING = 1;
    AppSettings().m_backupPingHosts = "main-a;main-b";
    const auto begun = std::chrono::steady_clock::now();
    // The pinger's passes come on its own thread while the window is made and
    // closed; the clock runs for the starts they may cause.
    WithRunningClock([this] {
        MakeFrameWithOutputs();
        // A failure here returns from the lambda only, so the clock thread is still stopped and
        // joined.
        ASSERT_TRUE(Frame().Pinger().IsRunning());
        ::PostMessageA(Frame().GetSafeHwnd(), WM_CLOSE, 0, 0);
        // The posted close is handled by the program's own loop, which must then end with exit
        // code 0.
        EXPECT_EQ(App().Run(), 0);
    });
    // Measured in real time, not on the virtual clock, so a close that really blocks on the
    // pinger's thread is noticed.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10)) << "the close ends promptly";
    EXPECT_FALSE(Frame().Pinger().IsRunning());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(App().IsStarted());
    EXPECT_FALSE(OutputsRunning());
}

}  // namespace
}  // namespace frametest
