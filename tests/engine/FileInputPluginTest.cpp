#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/PluginManager.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/WindowThread.h"
#include "tests/engine/StreamTools.h"
#include "tests/processors/LogCapture.h"

namespace {

using namespace streamtools;

TEST(FileInputPlugin, PlaysAnFfmpegFileInRealTimeAndMeasuresItsMuxrate)
{
    CTempFolder folder;
    const auto stream = MakeStream(folder, "cbr.ts",
                                   "-f lavfi -i testsrc2=size=320x240:rate=25 -t 3 -c:v mpeg2video -b:v 1M "
                                   "-f mpegts -muxrate 3000000");
    ASSERT_FALSE(stream.empty());
    CPluginManager manager;
    manager.ScanInputPlugins();
    const CInputPluginRecord* record = manager.FindInputPlugin("File Input");
    ASSERT_NE(record, nullptr);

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
    EXPECT_NEAR(input.BitrateKbps(), 3000.0, 15.0);
    const auto texts = log.Entries();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "End of Stream...!"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Using PID for calculating TS bitrate"), texts.end());
}

}  // namespace
