// End to end with the project's plug-ins: an ffmpeg stream read by "File
// Input" through an input object, handed to an output and written by "File
// Output". Through filters only, or through an in-place processor that changes
// nothing, it arrives byte for byte: stopping the output writes what its
// delay line still holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <windows.h>

#include "OutputTestProcessors.h"
#include "PluginTestSupport.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "engine/TsSource.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/WindowThread.h"

namespace output_road_test {

using namespace plugintest;

namespace {

constexpr size_t kPacket = 188;
constexpr int kInputId = 3;

// The input's view of a "File Input" object. Holds data back until the
// test has attached its outputs, so that no packet is read before them.
class CGatedPluginSource : public CTsSource {
public:
    explicit CGatedPluginSource(CSourcePluginObject object) : m_object(std::move(object)) {}
    void Open() { m_open = true; }

    const char* GetName() override { return m_object->GetName(); }
    void SetParameters(const CDeviceParameters* parameters) override { m_object->SetParameters(parameters); }
    void SetOption(int option) override { m_object->SetOption(option); }
    int Open(HWND owner, int mode) override { return m_object->Open(owner, mode); }
    void Close() override { m_object->Close(); }
    int Start() override { return m_object->Start(); }
    void Stop() override { m_object->Stop(); }
    void Read(unsigned char* destination, unsigned count) override { m_object->Read(destination, count); }
    unsigned GetAvailable() override { return m_open ? m_object->GetAvailable() : 0; }
    int IsRunning() override { return m_open ? m_object->IsRunning() : 1; }
    int GetLastError() override { return m_object->GetLastError(); }
    int HasHardwareBitrate() override { return 0; }
    int GetHardwareBitrate() override { return 0; }
    int GetMeasuredBitrate() override { return 0; }
    int QueryStatus() override { return m_object->QueryStatus(); }

private:
    CSourcePluginObject m_object;
    std::atomic<bool> m_open{false};
};

class OutputRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCommonFilesDir(ProjectPluginRoot());
        m_manager = std::make_unique<CPluginManager>();
        m_manager->ScanInputPlugins();
        m_inputRecord = m_manager->FindInputPlugin("File Input");
        m_outputRecord = m_manager->FindOutputPlugin("File Output");
        ASSERT_NE(m_inputRecord, nullptr);
        ASSERT_NE(m_outputRecord, nullptr);
        m_stream = MakeTransportStream(m_folder.Path(), 8.0);
        ASSERT_GT(m_stream.size(), 500 * kPacket) << "ffmpeg made no stream";
        m_stream.resize(m_stream.size() / kPacket * kPacket);
        WriteFileBytes(m_folder.File("in.ts"), m_stream);
    }
    void TearDown() override
    {
        m_manager.reset();
        CRegistryStore::Instance().Reset();
    }

    // Plays in.ts through one input into the output and returns what the output wrote.
    std::vector<unsigned char> Play(CDVBOutputContainer& output)
    {
        output.m_sourceInputId = kInputId;
        SetText(output.m_parameters.szLastTSFile, m_folder.File("out.ts"));
        EXPECT_EQ(output.Start(m_window.Window(), m_outputRecord), 1);

        auto source = std::make_unique<CGatedPluginSource>(CSourcePluginObject::Create(*m_inputRecord));
        CGatedPluginSource* gate = source.get();
        CTSInputContainer input(m_window.Window(), "file");
        SetText(input.m_deviceParameters.szLastTSFile, m_folder.File("in.ts"));
        input.m_id = kInputId;
        CInputSettings settings = input.Settings();
        settings.inputTimeoutMs = 50;
        input.SetSettings(settings);
        EXPECT_NE(input.Open(m_window.Window(), std::move(source), false), 0);
        EXPECT_TRUE(input.AttachOutput(&output));
        EXPECT_TRUE(input.StartThread(m_window.Window()));
        gate->Open();
        const uint64_t packets = m_stream.size() / kPacket;
        EXPECT_TRUE(WaitFor([&] { return input.PacketCounter() >= packets || !input.IsRunning(); }, 30000));
        input.StopThread();
        output.Stop();
        return ReadFileBytes(m_folder.File("out.ts"));
    }

    CTempFolder m_folder;
    marlevo::testkit::WindowThread m_window{&DefWindowProcA};
    std::unique_ptr<CPluginManager> m_manager;
    const CInputPluginRecord* m_inputRecord = nullptr;
    const COutputPluginRecord* m_outputRecord = nullptr;
    std::vector<unsigned char> m_stream;
};

TEST_F(OutputRoad, FilterPathArrivesByteIdentical)
{
    CDVBOutputContainer output("filtered", 1);
    output.AddProcessor(std::make_unique<CDropPidFilter>(0x1FFE));  // a PID the stream does not carry
    const auto written = Play(output);
    ASSERT_EQ(written.size(), m_stream.size());
    EXPECT_TRUE(written == m_stream);
}

TEST_F(OutputRoad, QuietInPlaceProcessorPassesEveryPacketInOrder)
{
    constexpr int kDelay = 40;
    CDVBOutputContainer output("delayed", 2);
    auto quiet = std::make_unique<CQuietInPlace>(kDelay);
    CQuietInPlace* seen = quiet.get();
    output.AddProcessor(std::move(quiet));
    const auto written = Play(output);
    ASSERT_EQ(output.DelayLength(), kDelay);
    EXPECT_GT(output.DelayBitrateKbps(), 100.0);
    ASSERT_EQ(written.size(), m_stream.size());
    EXPECT_TRUE(written == m_stream);
    EXPECT_GT(seen->m_flags, 0);
}

TEST_F(OutputRoad, RaisedDelayGrowsTheLineWithoutLosingOrRepeatingPackets)
{
    constexpr int kFirst = 10;
    constexpr int kRaised = 200;
    CDVBOutputContainer output("grown", 3);
    // Raised well after the line's length was set (about a second in).
    const uint64_t raiseAt = m_stream.size() / kPacket * 3 / 4;
    output.AddProcessor(std::make_unique<CQuietInPlace>(kFirst, raiseAt, kRaised));
    const auto written = Play(output);
    ASSERT_EQ(output.DelayLength(), kRaised);
    ASSERT_EQ(written.size(), m_stream.size());
    EXPECT_TRUE(written == m_stream);
}

}  // namespace

}  // namespace output_road_test
