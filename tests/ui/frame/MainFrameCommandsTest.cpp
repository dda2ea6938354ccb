// The main window's commands on the virtual clock, with the application on a
// temporary configuration: the start and stop commands, the pane toggles,
// the manual, login and logout, the keyboard shortcuts (injected keys that
// pass through the program's message loop), and that every command of the
// update table reaches it through the frame.
#include "MainFrameFixture.h"

#include "app/Pinger.h"

#include <deque>
#include <filesystem>
#include <fstream>

#include "core/AppSettings.h"
#include "core/ConfigPassword.h"
#include "core/LogEntry.h"
#include "core/MessageIds.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/shell/ShellExecute.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "ui/frame/LoginDialog.h"

namespace frametest {
namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;

// What an update handler set.
class RecordingCmdUI : public CCmdUI {
public:
    // Tells a command that was disabled from one whose handler did not call Enable at all; both
    // leave `enabled` false.
    bool enableCalled = false;
    bool enabled = false;
    // Here and in `radio`, -1 means that the handler set nothing, while 0 and 1 are what it set.
    int check = -1;
    int radio = -1;
    void Enable(BOOL on) override
    {
        enableCalled = true;
        enabled = on != FALSE;
    }
    void SetCheck(int value) override { check = value; }
    void SetRadio(BOOL on) override { radio = on ? 1 : 0; }
};

// Its own visible style: the headless frame itself is never shown.
bool Shown(const CWnd& pane)
{
    // IsWindowVisible would not do, since it also requires the parents to be visible.
    return (::GetWindowLongA(pane.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

// Builds the message a real click gives: the id in the low word, BN_CLICKED in the high word and
// the button's window in lParam. It is sent, so the button's handler has finished when this
// returns.
void Press(HWND dialog, int id)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

class MainFrameCommandsTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // The factory gives up ownership of the frame, so the raw pointer is taken first. It is
        // valid only as long as the frame that the application side of the fixture holds.
        ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) {
            auto frame = std::make_unique<ScriptedMainFrame>(app, SilentPinger());
            m_scripted = frame.get();
            return frame;
        }));
    }
    void TearDown() override
    {
        // A test fails here if a dialog came up without a step, or if a step was queued for a
        // dialog that did not open. The settings are put back so that the password of one test
        // does not lock the commands of the next.
        EXPECT_EQ(m_scripted->unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(m_scripted->steps.empty()) << "steps left over";
        AppSettings().m_useConfigPassword = 0;
        AppSettings().m_configPassword.clear();
        AppSettings().m_clearLogOnRestart = 0;
        marlevo::shell::RecordShellLaunches(false);
    }

    // Has to be called before the command that opens the dialog, because sending that command
    // returns only when the dialog is closed. The step must therefore end the dialog itself, by
    // OK, Cancel or Esc.
    void Then(std::function<void(HWND)> step) { m_scripted->steps.push_back(std::move(step)); }
    // Opens the login dialog and compares it as the screen shows it with the golden of that name.
    void ExpectLoginDialogPicture(const std::string& name);

    RecordingCmdUI UpdateOf(UINT id)
    {
        // Sends the update along the frame's command route, as a menu or toolbar would. If nothing
        // handles the id, the state comes back with its initial values, which the callers can tell
        // apart.
        RecordingCmdUI state;
        state.m_nID = id;
        Frame().OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state;
    }

    // Pumps the way the program's loop does: each message is offered to the
    // windows' translation (the frame's shortcuts) before it is dispatched.
    static void PumpProgramLoop()
    {
        MSG message;
        // The limit ends the loop even if handlers keep posting new messages.
        for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
            // PeekMessage has taken the quit message out of the queue, so it is posted again for
            // whichever loop is meant to end by it.
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(int(message.wParam));
                return;
            }
            // A translated message has already run its command, so dispatching it as well would
            // deliver the key a second time.
            if (AfxPreTranslateMessage(&message))
                continue;
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }

    void PressShortcut(UINT modifiers, BYTE key)
    {
        // Injected keys go to the window with the focus, and translation starts from that window,
        // so the focus must lie inside the frame.
        Frame().View().SetFocus();
        if (modifiers == 0)
            marlevo::testkit::PressKey(key);
        else
            marlevo::testkit::PressChord(modifiers, key);
        PumpProgramLoop();
    }

    std::string LogButtonText(UINT command)
    {
        // Finds the button by its command instead of a fixed position, so a changed button order
        // does not matter.
        CKTToolBar& bar = Frame().LogPane().ToolBar();
        return std::string(bar.GetButtonText(bar.CommandToIndex(command)));
    }

    // The log's entries of refused logins (level 1, no input).
    int RefusalEntries()
    {
        // Searches the whole log as it would be written to a file. Earlier refusals stay in the
        // count, so callers compare the numbers before and after.
        const CLogModel& model = Frame().LogPane().List().Model();
        int count = 0;
        for (const auto& item : model.Items()) {
            const std::string line = model.FileLine(*item);
            count += line.find(CLoginDialog::kRefusalLog) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    ScriptedMainFrame* m_scripted = nullptr;
};

TEST_F(MainFrameCommandsTest, EveryCommandOfTheUpdateTableIsUpdatedByTheFrame)
{
    const UINT ids[] = {32869, 32957, 32804, 32826, 32827, 32828, 32829, 32830, 32831, 32832, 32833, 32834,
                        32835, 32871, 32946, 32947, 32853, 32860, 32861, 32911, 32912, 32958, 32959, 32960,
                        32961, 32856, 32857, 32974, 32975, 32978, 32979};
    // Only asks whether a handler answered, since some of these commands are rightly disabled in
    // this state.
    for (const UINT id : ids)
        EXPECT_TRUE(UpdateOf(id).enableCalled) << id;
    EXPECT_EQ(UpdateOf(32869).check, 1) << "the inputs pane shows";
    EXPECT_EQ(UpdateOf(Frame().CurrentLook()).radio, 1);
}

TEST_F(MainFrameCommandsTest, LoginUnlocksTheEditingCommandsAndLogoutLocksThemAgain)
{
    AppSettings().m_useConfigPassword = 1;
    // In the stored form each letter is the one that follows the typed letter: a, b, c become b,
    // c, d.
    AppSettings().m_configPassword = "bcd";  // "abc"
    // 32946 is the login and 32947 the logout, so these two are enabled in opposite states; the
    // other rows are open only after the login.
    struct Row {
        UINT id;
        bool lockedState;
        bool loggedInState;
    } const rows[] = {{32871, false, true}, {32860, false, true}, {32958, false, true},
                      {32946, true, false}, {32947, false, true}};
    // The same rows are checked three times: locked, logged in and locked again. The last round
    // shows that logout takes back all that login opened.
    for (const Row& row : rows)
        EXPECT_EQ(UpdateOf(row.id).enabled, row.lockedState) << row.id;
    Then([](HWND dialog) {
        ::SetDlgItemTextA(dialog, CLoginDialog::kPasswordId, "abc");
        Press(dialog, IDOK);
    });
    Frame().SendMessage(WM_COMMAND, 32946, 0);
    EXPECT_EQ(App().m_loggedIn.load(), 1);
    for (const Row& row : rows)
        EXPECT_EQ(UpdateOf(row.id).enabled, row.loggedInState) << row.id;
    Frame().SendMessage(WM_COMMAND, 32947, 0);
    EXPECT_EQ(App().m_loggedIn.load(), 0);
    for (const Row& row : rows)
        EXPECT_EQ(UpdateOf(row.id).enabled, row.lockedState) << row.id;
}

TEST_F(MainFrameCommandsTest, StartProcessorClearsTheLogFirstWhenConfiguredAndStartsLater)
{
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "clearing" : "keeping");
        AppSettings().m_clearLogOnRestart = clear ? 1 : 0;
        // The entry is posted, so it reaches the log's model only through the pumping that
        // follows.
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "%s", "Before the start");
        marlevo::testkit::PumpUntilIdle();
        const CLogModel& model = Frame().LogPane().List().Model();
        // With an empty log, clearing and keeping would look the same, as both would leave 0
        // messages.
        ASSERT_GT(model.Messages(), 0);
        const int before = model.Messages();
        Frame().SendMessage(WM_COMMAND, CMainFrame::kCommandStartProcessor, 0);
        EXPECT_TRUE(Frame().StartedByOperator());
        // Checked straight after the command, before the clock moves: the log is cleared with the
        // command itself and not with the delayed start.
        EXPECT_EQ(model.Messages(), clear ? 0 : before);
        EXPECT_EQ(model.Items().empty(), clear);
        EXPECT_EQ(model.Rows().empty(), clear);
        if (clear) {
            EXPECT_EQ(LogButtonText(CLogBar::kCommandMessages), "0 Messages");
        }
        // The two steps lie on either side of the 300 ms delay: at 290 nothing runs yet, at 310
        // processing does.
        Advance(290);
        EXPECT_FALSE(App().IsStarted()) << "processing starts 300 ms after the command";
        Advance(20);
        EXPECT_TRUE(App().IsStarted());
        // Stopping also brings the application back to where the second round of the loop has to
        // begin.
        Frame().SendMessage(WM_COMMAND, CMainFrame::kCommandStopProcessor, 0);
        EXPECT_FALSE(App().IsStarted());
        EXPECT_FALSE(Frame().StartedByOperator()) << "stop clears the operator's start";
        marlevo::testkit::PumpUntilIdle();
    }
}

TEST_F(MainFrameCommandsTest, EachPaneToggleHidesAndShowsItsPane)
{
    struct Case {
        UINT id;
        CWnd* pane;
    } const cases[] = {{32869, &Frame().InputsPane()}, {32957, &Frame().OutputsPane()}, {32804, &Frame().LogPane()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(Shown(*c.pane));
        // The command is sent twice, so a pane ends as it began and the next case starts with all
        // panes shown.
        Frame().SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_FALSE(Shown(*c.pane));
        EXPECT_EQ(UpdateOf(c.id).check, 0);
        Frame().SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_TRUE(Shown(*c.pane));
        EXPECT_EQ(UpdateOf(c.id).check, 1);
    }
}

TEST_F(MainFrameCommandsTest, TheShortcutsRunTheirCommands)
{
    // Launches are recorded from here on, so that F1 can be checked by its arguments. TearDown
    // turns the recording off again, even when an assertion ends the test early.
    marlevo::shell::RecordShellLaunches(true);
    const std::filesystem::path manual = Folder().Path() / "Help" / "MarlevoManual.pdf";
    std::filesystem::create_directories(manual.parent_path());
    std::ofstream(manual) << "%PDF-1.4\n";

    PressShortcut(0, VK_F1);
    const auto launches = marlevo::shell::TakeShellLaunches();
    ASSERT_EQ(launches.size(), 1u);
    ASSERT_EQ(launches[0].arguments.size(), 2u);
    EXPECT_EQ(launches[0].arguments[1], Frame().ManualPath()) << "the manual as one argument";
    EXPECT_EQ(Frame().ManualPath(), Folder().Path().string() + "/Help/MarlevoManual.pdf");

    PressShortcut(0, VK_F3);
    EXPECT_TRUE(Frame().StartedByOperator());
    // F3 only arms the start, as the command does; 310 ms take the clock past its delay of 300.
    Advance(310);
    EXPECT_TRUE(App().IsStarted());
    PressShortcut(0, VK_F4);
    EXPECT_FALSE(App().IsStarted());
    EXPECT_FALSE(Frame().StartedByOperator());

    Then([](HWND dialog) { Press(dialog, IDCANCEL); });
    PressShortcut(marlevo::testkit::kChordControl | marlevo::testkit::kChordShift, 'B');
    EXPECT_EQ(m_scripted->dialogCaptions, std::vector<std::string>{"Input Buffers:"});
}

TEST_F(MainFrameCommandsTest, TheShortcutOfADisabledCommandDoesNothing)
{
    AppSettings().m_useConfigPassword = 1;
    AppSettings().m_configPassword = "bcd";
    // Makes sure the command really is locked; otherwise a shortcut that does nothing would prove
    // little.
    ASSERT_FALSE(UpdateOf(32871).enabled);
    PressShortcut(marlevo::testkit::kChordControl, 'P');
    // A dialog that did open would leave its caption here, and TearDown would report it too, as no
    // step was queued.
    EXPECT_TRUE(m_scripted->dialogCaptions.empty()) << "no preferences while locked";
}

struct LoginCase {
    std::string stored;  // the settings' form
    std::string typed;
    bool accepted;
    const char* why;
};

TEST_F(MainFrameCommandsTest, LoginComparesTheTypedTextWithTheStoredPassword)
{
    AppSettings().m_useConfigPassword = 1;
    const LoginCase cases[] = {
        {"bcd", "abc", true, "equal"},
        {"bcd", "abd", false, "different"},
        {"", "", true, "both empty"},
        {"bcd", "ABC", false, "case differs"},
        {"bcd", "abcd", false, "longer"},
        {"bcd", "ab", false, "shorter"},
        {"bcd", std::string("abc\xFF") + "x", false, "a byte without stored form"},
        {"bcd", "", false, "nothing typed"},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Logs out before each row, so that an accepted login cannot make a later refusal look
        // accepted.
        App().m_loggedIn = 0;
        AppSettings().m_configPassword = c.stored;
        const int refusalsBefore = RefusalEntries();
        ScriptedMessageBoxAnswerer answers;
        // The box comes up while OK is being pressed inside the step, so its answer must be ready
        // before the command is sent.
        if (!c.accepted)
            answers.Expect(CLoginDialog::kRefusal, MessageBoxAnswer{IDOK});
        std::string kept;
        // Capturing by reference is fine here, because the step runs within the SendMessage below,
        // while this row's variables still exist.
        Then([&](HWND dialog) {
            ::SetDlgItemTextA(dialog, CLoginDialog::kPasswordId, c.typed.c_str());
            Press(dialog, IDOK);
            // An accepted password has closed the dialog already. After a refusal it is still
            // open, so its text can be read and the step has to close it.
            if (c.accepted)
                return;
            char text[256] = {};
            ::GetDlgItemTextA(dialog, CLoginDialog::kPasswordId, text, sizeof text);
            kept = text;
            Press(dialog, IDCANCEL);
        });
        Frame().SendMessage(WM_COMMAND, 32946, 0);
        // Lets the refusal's entry reach the log before it is counted.
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(App().m_loggedIn.load(), c.accepted ? 1 : 0);
        EXPECT_EQ(answers.Presented().size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(answers.Remaining(), 0u);
        // The log keeps the refusals of earlier rows, so only the difference counts: the last row
        // is the sixth refusal, 6 - 5 = 1.
        EXPECT_EQ(RefusalEntries() - refusalsBefore, c.accepted ? 0 : 1) << "one log entry for a refusal";
        if (!c.accepted) {
            EXPECT_EQ(kept, c.typed) << "the dialog keeps the typed text";
        }
    }
}

TEST_F(MainFrameCommandsTest, CancelAndEscapeLeaveTheLoginStateAsItWas)
{
    AppSettings().m_useConfigPassword = 1;
    AppSettings().m_configPassword = "bcd";
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        // The right password is typed in both rounds, so the state stays 0 only if leaving the
        // dialog ignores the text.
        Then([escape](HWND dialog) {
            ::SetDlgItemTextA(dialog, CLoginDialog::kPasswordId, "abc");
            if (escape)
                marlevo::testkit::PressKey(VK_ESCAPE);
            else
                Press(dialog, IDCANCEL);
        });
        Frame().SendMessage(WM_COMMAND, 32946, 0);
        EXPECT_EQ(App().m_loggedIn.load(), 0);
    }
}

TEST_F(MainFrameCommandsTest, ThePasswordEditShowsBullets)
{
    AppSettings().m_useConfigPassword = 1;
    // Starts at 0, so the check fails if the step does not run.
    LONG style = 0;
    Then([&](HWND dialog) {
        style = ::GetWindowLongA(::GetDlgItem(dialog, CLoginDialog::kPasswordId), GWL_STYLE);
        Press(dialog, IDCANCEL);
    });
    Frame().SendMessage(WM_COMMAND, 32946, 0);
    EXPECT_NE(style & ES_PASSWORD, 0);
}

// The dialog as the screen shows it under the default look (Office 2007
// black, themed frame) and under the Visual Studio 2010 look (the name
// ending "_vs2010"), the three styles of the Visual Studio 2012 look and the
// three of the Office 2010 look ("_o2010_blue", "_silver", "_black"),
// with three typed characters behind bullets. Tolerance 2 per channel
// (text edges).
TEST_F(MainFrameCommandsTest, TheLoginDialogsPicture)
{
    AppSettings().m_useConfigPassword = 1;
    // A look of 0 sends no command and keeps the one the frame was made with, so that row must
    // come first: later looks stay set from one row to the next.
    const std::pair<const char*, UINT> looks[] = {
        {"", 0},           {"_vs2010", 32836},      {"_vs2012_light", 32837}, {"_vs2012_dark", 32838},
        {"_vs2012_blue", 32839}, {"_o2010_blue", 32840}, {"_o2010_silver", 32841}, {"_o2010_black", 32842}};
    for (const auto& [suffix, look] : looks) {
        SCOPED_TRACE(suffix);
        if (look != 0) Frame().SendMessage(WM_COMMAND, look, 0);
        ExpectLoginDialogPicture(std::string("login_dialog") + suffix);
    }
}

void MainFrameCommandsTest::ExpectLoginDialogPicture(const std::string& name)
{
    Then([name](HWND dialog) {
        ::SetDlgItemTextA(dialog, CLoginDialog::kPasswordId, "abc");
        // The window rectangle is in screen coordinates and takes in the caption and border, which
        // fits the copy from the screen below.
        CRect window;
        ::GetWindowRect(dialog, &window);
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        // The device context of the whole screen is used so that the picture holds the frame as
        // well as the contents. The redraw before it paints at once; without that the copy could
        // hold old pixels.
        HDC screen = ::GetDC(nullptr);
        EXPECT_TRUE(::BitBlt(canvas.dc(), 0, 0, window.Width(), window.Height(), screen, window.left, window.top, SRCCOPY));
        ::ReleaseDC(nullptr, screen);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png", 2, name));
        // Closes the dialog whether or not the picture matched, since the EXPECT checks above do
        // not end the step.
        Press(dialog, IDCANCEL);
    });
    Frame().SendMessage(WM_COMMAND, 32946, 0);
}

TEST_F(MainFrameCommandsTest, NotImplementedSaysSo)
{
    m_scripted->boxesOnly = true;
    ScriptedMessageBoxAnswerer answers;
    // The answer is queued first because the command does not return until its message box has
    // been answered.
    answers.Expect("Not implemented yet!", MessageBoxAnswer{IDOK});
    Frame().SendMessage(WM_COMMAND, 32876, 0);
    EXPECT_EQ(answers.Presented().size(), 1u);
}

}  // namespace
}  // namespace frametest
