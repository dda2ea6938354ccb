// The headless main window: log entries reach the console and the daily file, the
// start and stop commands run start-all and stop-all, the backup pinger's verdict
// is acted on by the window's own thread, and closing stops everything and quits.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/EchoTransport.h"
#include "app/MarlevoApp.h"
#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "core/RegisteredWindow.h"
#include "core/Utilities.h"
#include "platform/base/Path.h"
#include "ui/MainFrame.h"
#include "core/LogEntry.h"
#include "web/WebServer.h"

namespace {

// Runs the real main window without a display and checks what reaches the log file, the
// application and the message loop. The fixture points the process-wide settings at a temporary
// folder and builds the application; MakeFrame then adds a window whose pinger gets these hosts,
// which never reply. A test changes settings before MakeFrame, because the window acts on them
// while it loads. Log entries, the start timer and the pinger's verdict take effect only when this
// thread dispatches messages, so the tests pump until the effect shows or a time limit ends.
class SilentHosts final : public IEchoTransport {
public:
    EchoOutcome Echo(const std::string&, std::string&) override
    {
        // Once interrupted, each echo reports kInterrupted until Rearm, so a stopped pinger does
        // not mistake the stop for a host that is down.
        return m_interrupted ? EchoOutcome::kInterrupted : EchoOutcome::kNoReply;
    }
    void Interrupt() override { m_interrupted = true; }
    void Rearm() override { m_interrupted = false; }

private:
    // Atomic because the pinger echoes on its own thread while another thread may interrupt it.
    std::atomic<bool> m_interrupted{false};
};

class TempLogFolder {
public:
    TempLogFolder()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string that outlives the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "marlevo-frame-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempLogFolder()
    {
        // With an error code the removal does not throw on failure, which would end the program
        // inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Checks first and then pumps for 10 ms, so a limit of 3000 allows 300 rounds. It adds up the
// waits it asked for, not the time that really passed.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition())
            return true;
        WaitPumpingMessages(10);
    }
    // One more look, for a condition that came true during the last wait.
    return condition();
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the "\r\n" line ends that a test looks for. A file that does not exist yet
    // reads as an empty string, so callers can poll before the first entry is written.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest()
    {
        CAppSettings& settings = AppSettings();
        settings.m_saveToDisk = 1;
        settings.m_outputPath = m_folder.Path();
        settings.m_autoStartInputDevice = 0;
        settings.m_multicastEnabled = 0;
        settings.m_backupUsePING = 0;
        ClearWindowSubscriptions();
        MSG stale;  // an earlier window's quit message must not end this test's loop
        while (PeekMessageA(&stale, nullptr, 0, 0, PM_REMOVE)) {
        }
        m_app = std::make_unique<CMarlevoApp>(m_folder.Path() + "/");
        // Port 0 lets the system choose a free port, so test runs do not collide; LocalPort then
        // tells which one it was.
        m_app->WebServer().SetEndpoint("127.0.0.1", "0");
        m_app->WebServer().SetContentPath(m_folder.Path() + "/absent-wcontent.dat");
    }
    ~MainFrameTest() override
    {
        // The window goes first because it was built on a reference to the application.
        m_frame.reset();
        ClearWindowSubscriptions();
        m_app.reset();
        // The settings outlive the fixture, so saving and pinging are switched off again for
        // whatever test runs next.
        AppSettings().m_saveToDisk = 0;
        AppSettings().m_backupUsePING = 0;
    }
    void MakeFrame()
    {
        m_frame = std::make_unique<CMainFrame>(*m_app, std::make_unique<CPinger>(std::make_unique<SilentHosts>(),
                                                                                 std::chrono::milliseconds(10)));
        ASSERT_TRUE(m_frame->LoadFrame());
        ASSERT_NE(m_frame->GetSafeHwnd(), nullptr);
    }

    // Declared first and so destroyed last: the folder is removed only after the window and the
    // application are gone.
    TempLogFolder m_folder;
    std::unique_ptr<CMarlevoApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(MainFrameTest, LogEntriesGoToTheDailyLogFile)
{
    MakeFrame();
    const std::string path = HostPath(m_frame->LogFilePath().c_str());
    PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "Input: %s Started", "Demo");
    ASSERT_TRUE(PumpUntil([&] { return ReadFile(path).find("Input: Demo Started") != std::string::npos; }, 3000));
    const std::string text = ReadFile(path);
    // Five tabs stand before the text: one ends the time stamp and the other four end the empty
    // columns.
    EXPECT_NE(text.find("\t\t\t\t\tInput: Demo Started\t\r\n"), std::string::npos)
        << "no input and no PID: four empty columns";
    // Only the length of the name is compared, 16 characters, so the test does not depend on
    // today's date.
    EXPECT_EQ(std::filesystem::path(path).filename().string().size(), std::string("20240305_log.txt").size());
    EXPECT_NE(m_app->WebServer().LocalPort(), 0) << "the window starts the web interface";
}

// Seconds between now and a line's "dd/mm/yyyy hh:mm:ss" stamp, read as local time.
double SecondsSinceStamp(const std::string& line)
{
    tm stamp{};
    // All six numbers must be read; otherwise the result is -1, which is nowhere near the age of
    // 7200 a test expects.
    if (std::sscanf(line.c_str(), "%d/%d/%d %d:%d:%d", &stamp.tm_mday, &stamp.tm_mon, &stamp.tm_year,
                    &stamp.tm_hour, &stamp.tm_min, &stamp.tm_sec) != 6)
        return -1.0;
    // tm counts months from 0 and years from 1900: "05/03/2024" becomes month 2 and year 124.
    stamp.tm_mon -= 1;
    stamp.tm_year -= 1900;
    // A negative value has mktime work out whether daylight saving time applied.
    stamp.tm_isdst = -1;
    return std::difftime(std::time(nullptr), std::mktime(&stamp));
}

TEST_F(MainFrameTest, AnEntryIsDatedWhenItsEventHappened)
{
    MakeFrame();
    const std::string path = HostPath(m_frame->LogFilePath().c_str());
    constexpr int kAgeSeconds = 7200;
    PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, kAgeSeconds, "Late news");
    // The same age as the entry above, but with 0 in place of 1 it is a resolution, and its age
    // must not shift the stamp.
    PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, 0, 0, kAgeSeconds, "Late news Resolved");
    ASSERT_TRUE(PumpUntil([&] { return ReadFile(path).find("Late news Resolved") != std::string::npos; }, 3000));
    std::istringstream lines(ReadFile(path));
    std::vector<double> ages;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Late news") != std::string::npos)
            ages.push_back(SecondsSinceStamp(line));
    }
    ASSERT_EQ(ages.size(), 2u);
    EXPECT_NEAR(ages[0], kAgeSeconds, 5) << "an entry tells how long ago its event was";
    EXPECT_NEAR(ages[1], 0, 5) << "a resolution is dated when it arrives";
}

TEST_F(MainFrameTest, StartAndStopCommandsRunOnTheWindow)
{
    MakeFrame();
    const HWND window = m_frame->GetSafeHwnd();
    // Sent, not posted, so the command has been handled when the call returns and the next two
    // checks see the state before the start timer is dispatched.
    SendMessageA(window, WM_COMMAND, CMainFrame::kCommandStartProcessor, 0);
    EXPECT_TRUE(m_frame->StartedByOperator());
    EXPECT_FALSE(m_app->IsStarted()) << "the start waits for its timer";
    ASSERT_TRUE(PumpUntil([&] { return m_app->IsStarted(); }, 3000));
    SendMessageA(window, WM_COMMAND, CMainFrame::kCommandStopProcessor, 0);
    EXPECT_FALSE(m_app->IsStarted());
    EXPECT_FALSE(m_frame->StartedByOperator());
}

TEST_F(MainFrameTest, ThePingersVerdictStartsProcessingOnTheWindowsThread)
{
    // Set before MakeFrame: the fixture turned pinging off, and the pinger is expected to run as
    // soon as the frame has loaded.
    AppSettings().m_backupUsePING = 1;
    AppSettings().m_backupPingHosts = "main-a;main-b";
    MakeFrame();
    ASSERT_TRUE(m_frame->Pinger().IsRunning());
    // The pinger's thread only posts; nothing starts until this thread dispatches.
    ASSERT_TRUE(PumpUntil([&] { return m_app->IsStarted(); }, 5000));
    const std::string text = ReadFile(HostPath(m_frame->LogFilePath().c_str()));
    EXPECT_NE(text.find("Main Server down!? Starting backup plan..."), std::string::npos) << text;
}

TEST_F(MainFrameTest, ClosingStopsEverythingAndQuits)
{
    MakeFrame();
    m_app->StartAll(m_frame->GetSafeHwnd());
    ASSERT_TRUE(m_app->IsStarted());
    // Posted, so the close waits in the queue until Run dispatches it and the loop itself meets
    // the quit message.
    PostMessageA(m_frame->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_app->Run(), 0) << "the quit message ends the loop";
    EXPECT_FALSE(m_app->IsStarted());
    // The window is destroyed but the CMainFrame object lives on in m_frame, so it can still be
    // asked about its handle and pinger.
    EXPECT_EQ(m_frame->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(m_frame->Pinger().IsRunning());
}

}  // namespace
