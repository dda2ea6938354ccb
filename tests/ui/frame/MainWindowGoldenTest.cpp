// The first window as the operator sees it: the main window on a private X
// server, compared with a golden picture a person looked at; the same window
// shown on the headless desktop matches the same golden. The log's clock and
// time zone are pinned, the configuration is empty and the processor load
// reads 0%, so nothing in the picture varies. Tolerance: 8 per channel (font
// edges), no ignored region.
#include "MainFrameFixture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "engine/TSInputContainer.h"
#include "platform/base/Path.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/x11/X11Display.h"
#include "tests/MaterialCache.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/plugins/PluginTestSupport.h"
#include "web/WebServer.h"

namespace frametest {
namespace {

constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 640;
constexpr int kTolerance = 8;
constexpr int64_t kPinnedTime = 1767268800;  // 1 January 2026, 12:00 UTC
constexpr const char* kGoldenName = "main_window_first";

std::string GoldenPath()
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + kGoldenName + ".png";
}

class GoldenTest : public MainFrameFixture {
protected:
    GoldenTest()
    {
        const char* zone = std::getenv("TZ");
        m_savedZone = zone != nullptr ? zone : "";
        m_hadZone = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        App().WebServer().SetContentPath("/nonexistent/wcontent.dat");
    }
    ~GoldenTest() override
    {
        if (m_hadZone)
            setenv("TZ", m_savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The frame with the pinned log clock, shown at the screen's top left.
    void ShowFrame()
    {
        ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) {
            return std::make_unique<CMainFrame>(app, SilentPinger(), [] { return kPinnedTime; });
        }));
        Frame().MoveWindow(0, 0, kFrameWidth, kFrameHeight);
        Frame().ShowWindow(SW_SHOWNORMAL);
        Frame().UpdateWindow();
        Advance(1100);  // the status bar's first refresh by its timer
        Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PumpUntilIdle();
    }

    std::string m_savedZone;
    bool m_hadZone = false;
};

// The headless desktop's pixels of the frame's area as a picture.
std::shared_ptr<marlevo::gdi::Surface> HeadlessFrameArea()
{
    auto picture = marlevo::gdi::Surface::create(kFrameWidth, kFrameHeight, 32, true);
    for (int y = 0; y < kFrameHeight; ++y) {
        uint32_t* row = picture->row32(y);
        for (int x = 0; x < kFrameWidth; ++x) {
            const COLORREF pixel = marlevo::testkit::HeadlessDesktop::Pixel(x, y);
            row[x] = 0xFF000000u | (GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel);
        }
    }
    return picture;
}

TEST_F(GoldenTest, TheFirstWindowOnAnXServer)
{
    marlevo::testing::XvfbServer server(1280, 800, 96);  // the headless desktop's resolution
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    ShowFrame();
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    const auto picture = server.RootArea(RECT{0, 0, kFrameWidth, kFrameHeight});
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, GoldenPath(), kTolerance, kGoldenName));
    m_frame.reset();
    marlevo::x11::StopX11Display();
}

TEST_F(GoldenTest, TheSameWindowShownHeadless)
{
    ShowFrame();
    const auto picture = HeadlessFrameArea();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, GoldenPath(), kTolerance, std::string(kGoldenName) + "_headless"));
}

// The first window with one input at work: a File Input looping a small
// generated stream of one named service, started automatically. The picture
// is taken once the log shows the input started and the service's tables
// read. Tolerance: 8 per channel (font edges); ignored: the cells whose text
// follows the running stream (see kVaryingCells).
constexpr const char* kRunningGoldenName = "main_window_running";
constexpr const char* kServiceName = "Golden One";
constexpr int kAutoStartWaitMs = static_cast<int>(CMainFrame::kAutoStartDelayMs) + 500;

// Runs `work` while another thread moves the virtual clock on, for the
// start-all's waits between objects that run inside the timer's dispatch.
void WithRunningClock(const std::function<void()>& work)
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

std::string RunningGoldenPath()
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + kRunningGoldenName + ".png";
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Two seconds of a small picture and a tone as one service, made once per build folder.
std::string GeneratedStream()
{
    return marlevo::testmaterial::Made(
               std::string("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=2 ") +
                   "-f lavfi -i sine=frequency=1000:sample_rate=48000:duration=2 -c:v mpeg2video -b:v 400k "
                   "-c:a mp2 -b:a 128k -fflags +bitexact -flags +bitexact -metadata service_name='" +
                   kServiceName + "' -metadata service_provider='Marlevo' -mpegts_service_id 1 -f mpegts {out}",
               ".ts")
        .string();
}

class RunningGoldenTest : public GoldenTest {
protected:
    // The looping input, started by the window itself a moment after it opens.
    bool AddLoopingInput()
    {
        const std::string stream = GeneratedStream();
        if (stream.empty())
            return false;
        auto input = std::make_unique<CTSInputContainer>(nullptr, kServiceName);
        input->m_id = 1;
        input->m_pluginName = "File Input";
        std::snprintf(input->m_deviceParameters.szLastTSFile, kDevicePathTextSize, "%s", stream.c_str());
        input->m_deviceParameters.Looped = 1;
        {
            std::lock_guard<std::recursive_mutex> lock(App().ListsLock());
            App().Inputs().push_back(std::move(input));
        }
        App().Settings().m_autoStartInputDevice = 1;
        plugintest::SetCommonFilesDir(plugintest::ProjectPluginRoot());  // the program's own input plug-ins
        return true;
    }
    // Moves the clock on until the log file holds the start and the
    // service's tables (the input's thread posts in real time; bounded).
    bool WaitForTheRunningInput()
    {
        const std::string path = HostPath(Frame().LogFilePath().c_str());
        const std::string started = std::string("Input: ") + kServiceName + " Started";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool running = false;
        // The start timer is due; its start-all and the input's pacing both
        // wait on the clock, so it runs meanwhile.
        WithRunningClock([&] {
            Advance(kAutoStartWaitMs);
            while (App().IsStarted() && std::chrono::steady_clock::now() < deadline) {
                const std::string log = ReadText(path);
                if (log.find(started) != std::string::npos && log.find("New PMT received") != std::string::npos) {
                    running = true;
                    return;
                }
                marlevo::testkit::PumpUntilIdle();
                std::this_thread::yield();
            }
        });
        if (!running)
            return false;
        Advance(1100);  // the panes' next refresh by their timers
        Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PumpUntilIdle();
        return true;
    }
};

TEST_F(RunningGoldenTest, TheWindowWithARunningInputOnAnXServer)
{
    marlevo::testing::XvfbServer server(1280, 800, 96);
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    ASSERT_TRUE(AddLoopingInput()) << "ffmpeg could not make the stream";
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    ShowFrame();
    ASSERT_TRUE(WaitForTheRunningInput());
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    const auto picture = server.RootArea(RECT{0, 0, kFrameWidth, kFrameHeight});
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, RunningGoldenPath(), kTolerance, kRunningGoldenName));
    App().StopAll();
    m_frame.reset();
    marlevo::x11::StopX11Display();
}

TEST_F(RunningGoldenTest, TheSameWindowWithARunningInputShownHeadless)
{
    ASSERT_TRUE(AddLoopingInput()) << "ffmpeg could not make the stream";
    ShowFrame();
    ASSERT_TRUE(WaitForTheRunningInput());
    const auto picture = HeadlessFrameArea();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, RunningGoldenPath(), kTolerance,
                                                std::string(kRunningGoldenName) + "_headless"));
}

}  // namespace
}  // namespace frametest
