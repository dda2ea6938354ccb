// A recorder in an output's chain, the output writing through the project's
// "File Output": the output's start initialises the recorder, the recorder
// takes every packet of the output's own stream into its file and lets none
// through to the plug-in, and the output's stop closes the recording.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PluginTestSupport.h"
#include "engine/DVBOutputContainer.h"
#include "engine/PluginManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/WindowThread.h"
#include "processors/RecorderProcessor.h"
#include "tests/processors/RecorderTestSupport.h"

using namespace plugintest;
using namespace recordertest;

namespace {

// Runs a recorder inside an output container that writes through the real "File Output" plug-in,
// and checks both destination files. The container owns the recorder once it is added, so the test
// keeps a raw pointer to run schedule passes by hand. Start has to come before the passes, and
// Stop before the files are read back.
TEST(RecorderInAnOutput, TakesTheOutputsStreamAndPassesNothingOn)
{
    CScopedTimeZone zone("UTC");
    // Set before the scan, which looks for the project's own plug-ins; without them "File Output"
    // is not found.
    SetCommonFilesDir(ProjectPluginRoot());
    CPluginManager manager;
    manager.ScanInputPlugins();
    const COutputPluginRecord* fileOutput = manager.FindOutputPlugin("File Output");
    ASSERT_NE(fileOutput, nullptr);
    CTempFolder folder;

    CDVBOutputContainer output("recording", 1);
    SetText(output.m_parameters.szLastTSFile, folder.File("plugin.ts"));
    auto recorder = std::make_unique<CRecorderProcessor>();
    CRecorderProcessor* seen = recorder.get();
    CRecorderSchedule item;
    item.Enabled = true;
    item.Name = "taken";
    item.OutputPath = folder.Path();
    item.ScheduleMode = kScheduleSingle;
    item.RecordMode = kRecordContinuous;
    CFakeClock clock(LocalTime(2026, 6, 1, 12, 0, 0));
    // One second ahead: the first pass, at 12:00:00, finds nothing due, and the second, at
    // 12:00:01, starts the recording.
    item.StartDateTime = clock.Now() + 1;
    recorder->m_schedules = {item};
    recorder->SetClock(&clock);
    recorder->SetPassesByCaller(true);
    output.AddProcessor(std::move(recorder));

    marlevo::testkit::WindowThread window{&DefWindowProcA};
    ASSERT_EQ(output.Start(window.Window(), fileOutput), 1);
    seen->RunSchedulePass();
    clock.Advance(1);
    seen->RunSchedulePass();
    ASSERT_TRUE(seen->IsRecording());

    uint8_t packet[kPacket];
    for (uint64_t number = 0; number < 1000; ++number) {
        // The PIDs cycle through 0x100, 0x101 and 0x102, so the size check below also shows that
        // no PID is left out.
        MakePacket(packet, 0x100 + static_cast<int>(number % 3), number);
        EXPECT_EQ(output.ProcessSourcePacket(packet, kPacket), 1);
    }
    output.Stop();
    EXPECT_FALSE(seen->IsRecording()) << "stopping the output ends the recording";

    const std::vector<unsigned char> recorded = ReadFileBytes(folder.File("taken.ts"));
    // 1000 packets of 188 bytes are 188,000 bytes.
    ASSERT_EQ(recorded.size(), 1000 * kPacket);
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(PacketNumber(&recorded[i * kPacket]), i);
    EXPECT_TRUE(ReadFileBytes(folder.File("plugin.ts")).empty()) << "nothing passes on to the plug-in";
    CRegistryStore::Instance().Reset();
}

}  // namespace
