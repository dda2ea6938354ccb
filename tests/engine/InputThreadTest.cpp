#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/WindowThread.h"
#include "tests/MaterialCache.h"
#include "tests/engine/MemorySource.h"
#include "tests/engine/StreamTools.h"
#include "tests/plugins/PluginTestSupport.h"
#include "tests/processors/LogCapture.h"

using plugintest::WaitFor;

namespace {

std::atomic<int> g_ended{0};
std::atomic<int> g_stopped{0};

LRESULT CALLBACK InputWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_INPUT_ENDED)
        ++g_ended;
    else if (message == UM_INPUT_STOPPED)
        ++g_stopped;
    else
        return DefWindowProcA(window, message, wParam, lParam);
    return 0;
}

std::vector<uint8_t> NullPackets(int count)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        uint8_t packet[188] = {0x47, 0x1F, 0xFF, static_cast<uint8_t>(0x10 | (i & 0x0F))};
        out.insert(out.end(), packet, packet + 188);
    }
    return out;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class InputThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ended = 0;
        g_stopped = 0;
        SubscribeWindowMessage(m_window.Window(), UM_INPUT_ENDED);
        SubscribeWindowMessage(m_window.Window(), UM_INPUT_STOPPED);
        m_settings.inputTimeoutMs = 30;
        m_settings.inputLostTimeoutS = 1;
    }

    CLogCapture m_log;  // first: it clears earlier subscriptions
    marlevo::testkit::WindowThread m_window{&InputWindowProc};
    CInputSettings m_settings;
};

TEST_F(InputThread, EndOfFileEndsTheInputWithItsMessages)
{
    CTSInputContainer input(m_window.Window(), "file");
    input.SetSettings(m_settings);
    ASSERT_EQ(input.Open(m_window.Window(), std::make_unique<CMemorySource>(NullPackets(500)), true), 1);
    ASSERT_TRUE(input.StartThread(m_window.Window()));
    ASSERT_TRUE(WaitFor([&] { return !input.IsRunning(); }, 5000));
    EXPECT_EQ(input.PacketCounter(), 500u);
    EXPECT_EQ(g_ended.load(), 1);
    EXPECT_EQ(g_stopped.load(), 1);
    EXPECT_EQ(input.Reader().Source(), nullptr);
    EXPECT_TRUE(input.StopThread());
    EXPECT_FALSE(input.StopThread());
    EXPECT_TRUE(Contains(m_log.Entries(), "End of Stream...!"));
}

TEST_F(InputThread, PluginErrorCodeEndsWithItsText)
{
    CTSInputContainer input(m_window.Window(), "errors");
    input.SetSettings(m_settings);
    ASSERT_EQ(input.Open(m_window.Window(), std::make_unique<CMemorySource>(NullPackets(50), -5), false), 1);
    ASSERT_TRUE(input.StartThread(m_window.Window()));
    ASSERT_TRUE(WaitFor([&] { return !input.IsRunning(); }, 5000));
    input.StopThread();
    EXPECT_TRUE(Contains(m_log.Entries(), "To many TS Errors (>=25)!"));
}

TEST_F(InputThread, NoThreadWithoutOwnerWindow)
{
    CTSInputContainer input(nullptr, "orphan");
    input.SetSettings(m_settings);
    ASSERT_EQ(input.Open(nullptr, std::make_unique<CMemorySource>(NullPackets(50)), false), 1);
    EXPECT_FALSE(input.StartThread(nullptr));
    EXPECT_FALSE(input.StopThread());
}

// An output that keeps the continuity counters of the packets it is handed.
struct CCounterOutput : CAttachedOutput {
    int SourceInputId() const override { return 0; }
    void ProcessInputPacket(const uint8_t* packet, int) override { counters.push_back(packet[3] & 0x0F); }
    void FilterInputPacket(int, const TSPacketHeader&, uint64_t, const uint8_t*, int) override {}
    std::vector<int> counters;
};

// Attached before the thread starts, an output gets the stream from its first
// packet, however soon the source delivers; a running input takes no new
// output, and one that stopped has none left.
TEST_F(InputThread, OutputsJoinBeforeTheStartAndSeeTheFirstPacket)
{
    CTSInputContainer input(m_window.Window(), "first packet");
    input.m_id = 0;
    input.SetSettings(m_settings);
    ASSERT_EQ(input.Open(m_window.Window(), std::make_unique<CMemorySource>(NullPackets(300)), true), 1);
    CCounterOutput output, late;
    ASSERT_TRUE(input.AttachOutput(&output));
    ASSERT_TRUE(input.StartThread(m_window.Window()));
    EXPECT_FALSE(input.AttachOutput(&late));
    ASSERT_TRUE(WaitFor([&] { return !input.IsRunning(); }, 5000));
    ASSERT_EQ(output.counters.size(), 300u);
    for (size_t i = 0; i < output.counters.size(); ++i)
        ASSERT_EQ(output.counters[i], static_cast<int>(i & 0x0F)) << "packet " << i;
    EXPECT_TRUE(late.counters.empty());
    EXPECT_TRUE(input.StopThread());
    EXPECT_EQ(input.AttachedOutputCount(), 0);
}

TEST_F(InputThread, DisabledInputDoesNotOpen)
{
    CTSInputContainer input(nullptr, "disabled");
    input.m_enabled = 0;
    auto source = std::make_unique<CMemorySource>(NullPackets(50));
    EXPECT_EQ(input.Open(nullptr, std::move(source), false), 0);
    EXPECT_FALSE(input.IsOpened());
}

TEST_F(InputThread, LostInputIsDetectedResolvedAndStoppedByJoining)
{
    auto source = std::make_unique<CMemorySource>(NullPackets(50));
    source->SetLive(true);
    CMemorySource* feed = source.get();
    auto input = std::make_unique<CTSInputContainer>(m_window.Window(), "live");
    input->SetSettings(m_settings);
    ASSERT_EQ(input->Open(m_window.Window(), std::move(source), false), 1);
    ASSERT_TRUE(input->StartThread(m_window.Window()));
    ASSERT_TRUE(WaitFor([&] { return input->IsLost(); }, 5000));
    EXPECT_TRUE(input->IsRunning());  // a lost input never ends by itself
    feed->Append(NullPackets(20));
    ASSERT_TRUE(WaitFor([&] { return !input->IsLost(); }, 5000));
    ASSERT_TRUE(WaitFor([&] { return input->IsLost(); }, 5000));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(input->StopThread());
    EXPECT_FALSE(input->IsRunning());  // joined: nothing runs once StopThread returns
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    input.reset();
    const auto texts = m_log.Entries();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Input Lost Detected"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Input Lost Resolved"), 1);
    EXPECT_EQ(g_ended.load(), 0);
}

TEST_F(InputThread, StopWhilePacingJoinsPromptly)
{
    auto source = std::make_unique<CMemorySource>(NullPackets(100));
    source->m_loop = true;
    source->m_hardwareBitrate = 1000000;  // the device states 1 Mbit/s: the thread paces to it
    CTSInputContainer input(m_window.Window(), "paced");
    input.SetSettings(m_settings);
    ASSERT_EQ(input.Open(m_window.Window(), std::move(source), false), 1);
    ASSERT_TRUE(input.StartThread(m_window.Window()));
    ASSERT_TRUE(WaitFor([&] { return input.PacketCounter() > 1000; }, 5000));
    const uint64_t early = input.PacketCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // At 1 Mbit/s about 665 packets a second pass.
    EXPECT_LT(input.PacketCounter() - early, 2000u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(input.StopThread());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_TRUE(Contains(m_log.Entries(), "Using Hardware for bitrate calculation") ||
                input.BitrateKbps() == 1000.0);
}

// The audio PID of an ffmpeg stream with its scrambling bits set to `bits`
// from `from` (a share of the packets) on; the payload stays as it was.
std::vector<uint8_t> ScrambledFrom(const std::vector<uint8_t>& clean, int pid, double from, uint8_t bits)
{
    std::vector<uint8_t> stream = clean;
    const size_t packets = stream.size() / 188;
    for (size_t i = static_cast<size_t>(from * static_cast<double>(packets)); i < packets; ++i) {
        uint8_t* packet = &stream[i * 188];
        if (streamtools::PidOf(packet) == pid)
            packet[3] = static_cast<uint8_t>((packet[3] & 0x3F) | (bits << 6));
    }
    return stream;
}

// The packet counter starts again after an input loss. A crypto period that
// began before the loss is not ended by a switch after it (which, counted
// from the old switch point, would wrap to some 10^19 packets); the periods
// after the loss are measured from their own switch points.
TEST_F(InputThread, CryptoPeriodsStartAfreshAfterALoss)
{
    constexpr int kAudioPid = 0x101;
    const std::filesystem::path made = marlevo::testmaterial::Made(
        "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine=frequency=500 -t 3 "
        "-c:v mpeg2video -b:v 300k -c:a mp2 -muxrate 1000000 -f mpegts {out} 2>&1",
        ".ts");
    ASSERT_FALSE(made.empty());
    const std::vector<uint8_t> clean = streamtools::ReadFile(made.string());
    // Before the loss: twice the stream, even from late in the second copy on.
    std::vector<uint8_t> before = clean;
    const std::vector<uint8_t> evenLate = ScrambledFrom(clean, kAudioPid, 0.8, 2);
    before.insert(before.end(), evenLate.begin(), evenLate.end());
    // After it: even from the start, odd from two thirds on (the bitrate is known by then).
    std::vector<uint8_t> after = ScrambledFrom(ScrambledFrom(clean, kAudioPid, 0.0, 2), kAudioPid, 2.0 / 3.0, 3);

    auto source = std::make_unique<CMemorySource>(before);
    source->SetLive(true);
    CMemorySource* feed = source.get();
    CTSInputContainer input(m_window.Window(), "scrambled");
    input.SetSettings(m_settings);
    ASSERT_EQ(input.Open(m_window.Window(), std::move(source), false), 1);
    ASSERT_TRUE(input.StartThread(m_window.Window()));
    ASSERT_TRUE(WaitFor([&] { return input.IsLost(); }, 10000));
    ASSERT_EQ(input.Pid(kAudioPid).lastScrambling, 2);
    feed->Append(after);
    ASSERT_TRUE(WaitFor([&] { return !input.IsLost(); }, 5000));
    ASSERT_TRUE(WaitFor([&] { return input.IsLost(); }, 10000));
    const CPidRecord& audio = input.Pid(kAudioPid);
    EXPECT_GT(input.BitrateKbps(), 0.0);
    EXPECT_EQ(audio.lastScrambling, 3);
    // The even period after the loss lasted about two thirds of the 3-s stream.
    EXPECT_GT(audio.evenPhaseMs, 1500.0);
    EXPECT_LT(audio.evenPhaseMs, 2500.0);
    EXPECT_EQ(audio.oddPhaseMs, 0.0);
    EXPECT_TRUE(input.StopThread());
}

}  // namespace
