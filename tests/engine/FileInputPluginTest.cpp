/*
 * Plays files through the "File Input" plugin and checks what the input container reports about
 * them. Each test scans the plugins, looks the record up by name, puts the path into the
 * container's device parameters and only then calls Open, which is given no path of its own. One
 * test lets the input thread play a generated stream to its end; the other runs once per unusable
 * path, stops at the refused Open and reads the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/PluginManager.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/WindowThread.h"
#include "tests/engine/StreamTools.h"
#include "tests/processors/LogCapture.h"

namespace file_input_plugin_test {

namespace {

using namespace streamtools;

TEST(FileInputPlugin, PlaysAnFfmpegFileInRealTimeAndMeasuresItsMuxrate)
{
    CTempFolder folder;
    // The fixed muxrate is the reference for the bitrate check below, so the two numbers have to
    // change together.
    const auto stream = MakeStream(folder, "cbr.ts",
                                   "-f lavfi -i testsrc2=size=320x240:rate=25 -t 3 -c:v mpeg2video -b:v 1M "
                                   "-f mpegts -muxrate 3000000");
    ASSERT_FALSE(stream.empty());
    CPluginManager manager;
    manager.ScanInputPlugins();
    const CInputPluginRecord* record = manager.FindInputPlugin("File Input");
    ASSERT_NE(record, nullptr);

    // Building the capture clears earlier subscriptions, so it comes before the window and the
    // input.
    CLogCapture log;
    marlevo::testkit::WindowThread window;
    CTSInputContainer input(window.Window(), "file");
    CInputSettings settings;
    settings.timeGateMode = 1;
    input.SetSettings(settings);
    const std::string path = folder.Path() + "/cbr.ts";
    std::strncpy(input.m_deviceParameters.szLastTSFile, path.c_str(), sizeof input.m_deviceParameters.szLastTSFile - 1);
    ASSERT_EQ(input.Open(window.Window(), record), 1);
    EXPECT_TRUE(input.IsFileSource());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(input.StartThread(window.Window()));
    double lastRate = 0.0;
    // The input ends by itself at the end of the file. A thousand naps of 10 ms bound the wait at
    // ten seconds or slightly more, so a stuck thread fails the check below instead of hanging the
    // loop.
    for (int i = 0; i < 1000 && input.IsRunning(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lastRate = std::max(lastRate, input.BitrateKbps());
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(input.IsRunning());
    input.StopThread();
    EXPECT_EQ(input.PacketCounter(), stream.size() / 188);
    // Paced by its PCRs: three seconds of stream take about as long to play.
    EXPECT_GT(elapsed, std::chrono::milliseconds(2000));
    // 3000000 bit/s is 3000 kbit/s, and 15 either way allows half a percent.
    EXPECT_NEAR(input.BitrateKbps(), 3000.0, 15.0);
    const auto texts = log.Entries();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "End of Stream...!"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Using PID for calculating TS bitrate"), texts.end());
}

struct CUnopenableFile {
    const char* name;
    const char* path;    // under the test's folder; "" names no file at all
    bool folder;         // the path is a folder
    const char* reason;  // as the log line gives it
};

class FileInputRefusal : public ::testing::TestWithParam<CUnopenableFile> {};

// A file that does not open leaves the input stopped and tells the operator
// which file it was and why, once.
TEST_P(FileInputRefusal, LogsThePathAndTheReason)
{
    CTempFolder folder;
    const CUnopenableFile& shape = GetParam();
    // An empty path stays empty: joined to the folder it would name the folder itself, which is
    // refused for a different reason.
    const std::string path = *shape.path != '\0' ? folder.Path() + "/" + shape.path : std::string();
    // Only the folder case creates anything, so the missing file lacks its parent folder too.
    if (shape.folder)
        std::filesystem::create_directories(path);
    CPluginManager manager;
    manager.ScanInputPlugins();
    const CInputPluginRecord* record = manager.FindInputPlugin("File Input");
    ASSERT_NE(record, nullptr);

    CLogCapture log;
    CTSInputContainer input(nullptr, "Studio");
    input.SetSettings(CInputSettings{});
    std::strncpy(input.m_deviceParameters.szLastTSFile, path.c_str(), sizeof input.m_deviceParameters.szLastTSFile - 1);
    EXPECT_EQ(input.Open(nullptr, record), 0);
    EXPECT_FALSE(input.IsOpened());
    // For the unnamed file the quotes stay in the line with nothing between them.
    const std::string expected = "Input: Studio cannot open the file \"" + path + "\": " + shape.reason;
    const auto texts = log.Entries();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), expected), 1) << ::testing::PrintToString(texts);
}

// GoogleTest appends the case name to the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, FileInputRefusal,
                         ::testing::Values(CUnopenableFile{"Missing", "gone/capture.ts", false,
                                                           "No such file or directory"},
                                           CUnopenableFile{"Folder", "recordings", true, "Is a directory"},
                                           CUnopenableFile{"NoneNamed", "", false, "No such file or directory"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace file_input_plugin_test
