// The running main window: log entries reach the log pane and the daily file,
// the start and stop commands run start-all and stop-all, the backup pinger's
// verdict is acted on by the window's own thread, and closing stops
// everything and quits.
#include "MainFrameFixture.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "core/LogEntry.h"
#include "platform/base/Path.h"
#include "web/WebServer.h"

namespace frametest {
namespace {

using MainFrameTest = MainFrameFixture;

// Dispatches until the condition holds; other threads' posts may take a while
// of real time to arrive (bounded).
bool PumpUntil(const std::function<bool()>& condition)
{
    // A steady clock is not moved by changes of the system time. After ten seconds the result is
    // false, so the caller's assertion fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        marlevo::testkit::PumpUntilIdle();
        // Gives the other threads a chance to run and post between two rounds.
        std::this_thread::yield();
    }
    return true;
}

// A file that cannot be opened reads as an empty string, so callers can poll before the log
// exists. Binary mode keeps the "\r\n" ends as written.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST_F(MainFrameTest, LogEntriesGoToTheDailyLogFile)
{
    MakeFrame();
    // The frame names the file in the program's own form; the standard streams need the host's
    // path.
    const std::string path = HostPath(Frame().LogFilePath().c_str());
    PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "Input: %s Started", "Demo");
    ASSERT_TRUE(PumpUntil([&] { return ReadFile(path).find("Input: Demo Started") != std::string::npos; }));
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("\t\t\t\t\tInput: Demo Started\t\r\n"), std::string::npos)
        << "no input and no PID: four empty columns";
    // Compares lengths only, so the test holds on any date: eight digits and "_log.txt" make 16
    // characters.
    EXPECT_EQ(std::filesystem::path(path).filename().string().size(), std::string("20240305_log.txt").size());
    EXPECT_NE(App().WebServer().LocalPort(), 0) << "the window starts the web interface";
}

// Seconds between now and a line's "dd/mm/yyyy hh:mm:ss" stamp, read as local time.
double SecondsSinceStamp(const std::string& line)
{
    tm stamp{};
    if (std::sscanf(line.c_str(), "%d/%d/%d %d:%d:%d", &stamp.tm_mday, &stamp.tm_mon, &stamp.tm_year,
                    &stamp.tm_hour, &stamp.tm_min, &stamp.tm_sec) != 6)
        return -1.0;
    // tm counts months from 0 and years from 1900, so 05/03/2024 becomes month 2 and year 124.
    // With tm_isdst at -1 mktime works out itself whether summer time applies.
    stamp.tm_mon -= 1;
    stamp.tm_year -= 1900;
    stamp.tm_isdst = -1;
    return std::difftime(std::time(nullptr), std::mktime(&stamp));
}

TEST_F(MainFrameTest, AnEntryIsDatedWhenItsEventHappened)
{
    MakeFrame();
    const std::string path = HostPath(Frame().LogFilePath().c_str());
    constexpr int kAgeSeconds = 7200;
    PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, kAgeSeconds, "Late news");
    // Same age as the entry before, but 0 in place of 1 marks it as the resolution; for that one
    // the age must have no effect on the stamp.
    PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, 0, 0, kAgeSeconds, "Late news Resolved");
    // Waits for the entry posted last. Its text begins with that of the first, so the search below
    // collects both lines, in the order they were written.
    ASSERT_TRUE(PumpUntil([&] { return ReadFile(path).find("Late news Resolved") != std::string::npos; }));
    std::istringstream lines(ReadFile(path));
    std::vector<double> ages;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Late news") != std::string::npos)
            ages.push_back(SecondsSinceStamp(line));
    }
    ASSERT_EQ(ages.size(), 2u);
    // The five seconds leave room for stamps in whole seconds and for the time the entry takes to
    // arrive.
    EXPECT_NEAR(ages[0], kAgeSeconds, 5) << "an entry tells how long ago its event was";
    EXPECT_NEAR(ages[1], 0, 5) << "a resolution is dated when it arrives";
}

TEST_F(MainFrameTest, StartAndStopCommandsRunOnTheWindow)
{
    MakeFrame();
    const HWND window = Frame().GetSafeHwnd();
    // Sent, not posted, so the command has been handled when the next line looks at the frame.
    SendMessageA(window, WM_COMMAND, CMainFrame::kCommandStartProcessor, 0);
    EXPECT_TRUE(Frame().StartedByOperator());
    // The two steps enclose the delay: nothing has started after 290, and processing runs by 310.
    Advance(290);
    EXPECT_FALSE(App().IsStarted()) << "the start waits for its timer";
    Advance(20);
    EXPECT_TRUE(App().IsStarted());
    SendMessageA(window, WM_COMMAND, CMainFrame::kCommandStopProcessor, 0);
    // Checked without advancing the clock, since stopping does not wait for a timer.
    EXPECT_FALSE(App().IsStarted());
    EXPECT_FALSE(Frame().StartedByOperator());
}

TEST_F(MainFrameTest, ThePingersVerdictStartsProcessingOnTheWindowsThread)
{
    // Both settings come before MakeFrame, because the pinger is started along with the window.
    AppSettings().m_backupUsePING = 1;
    AppSettings().m_backupPingHosts = "main-a;main-b";
    MakeFrame();
    ASSERT_TRUE(Frame().Pinger().IsRunning());
    // The pinger's thread only posts; nothing starts until this thread dispatches.
    ASSERT_TRUE(PumpUntil([&] { return App().IsStarted(); }));
    // Read once without further dispatching, so the message has to be in the file by the time
    // processing has started.
    const std::string text = ReadFile(HostPath(Frame().LogFilePath().c_str()));
    EXPECT_NE(text.find("Main Server down!? Starting backup plan..."), std::string::npos) << text;
}

TEST_F(MainFrameTest, ClosingStopsEverythingAndQuits)
{
    MakeFrame();
    App().StartAll(Frame().GetSafeHwnd());
    ASSERT_TRUE(App().IsStarted());
    // Posted, not sent, so the close is handled inside Run() and its quit message is met by that
    // same loop.
    PostMessageA(Frame().GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(App().Run(), 0) << "the quit message ends the loop";
    EXPECT_FALSE(App().IsStarted());
    // The frame object outlives its window here, so the cleared handle and the stopped pinger can
    // still be asked for.
    EXPECT_EQ(Frame().GetSafeHwnd(), nullptr);
    EXPECT_FALSE(Frame().Pinger().IsRunning());
}

}  // namespace
}  // namespace frametest
