// A recorder made for the application sizes its pre-record buffer from the
// bit rate of the input it records: while that rate is not known, nothing is
// measured (and nothing recorded); once it is, measuring and filling start.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "LogCapture.h"
#include "app/MarlevoApp.h"
#include "app/ProcessorFactory.h"
#include "engine/TSInputContainer.h"
#include "processors/RecorderProcessor.h"
#include "tests/core/TempFolder.h"
#include "tests/processors/RecorderTestSupport.h"

namespace recorder_input_rate_test {

namespace {

constexpr int kInputId = 3;
constexpr int kPackets = 400;
constexpr uint64_t kMsPerPacket = 10;  // 4 s of stream per feed

bool Logged(LogCapture& log, const std::string& text)
{
    const std::vector<CapturedLogEntry> entries = log.Take();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const CapturedLogEntry& entry) { return entry.text.find(text) != std::string::npos; });
}

}  // namespace

TEST(RecorderInputRateTest, ARecorderOfTheApplicationWaitsForItsInputsBitRate)
{
    TempFolder folder;
    CMarlevoApp app(folder.Folder());
    auto input = std::make_unique<CTSInputContainer>(nullptr, "In");
    input->m_id = kInputId;
    CTSInputContainer& source = *input;
    app.Inputs().push_back(std::move(input));

    CProcessorRecord record = DefaultProcessorRecord(kProcessorRecorder);
    record.recorder.name = "rate";
    record.recorder.buffer = 1;
    std::unique_ptr<CProcessorGlobal> processor = MakeProcessor(record);
    auto* recorder = dynamic_cast<CRecorderProcessor*>(processor.get());
    ASSERT_NE(recorder, nullptr);
    recordertest::CFakeClock clock(recordertest::LocalTime(2026, 6, 1, 12, 0, 0));
    recorder->SetClock(&clock);
    recorder->SetPassesByCaller(true);
    recorder->Init(nullptr);
    LogCapture log;

    auto feed = [&] {
        uint8_t packet[recordertest::kPacket];
        TSPacketHeader header{};
        for (int i = 0; i < kPackets; ++i) {
            recordertest::MakePacket(packet, 100, uint64_t(i));
            recorder->ProcessPacket(kInputId, &header, uint64_t(i), packet, int(recordertest::kPacket), nullptr, true);
            clock.AdvanceMs(kMsPerPacket);
        }
    };
    feed();
    EXPECT_FALSE(Logged(log, "Filling Input Buffer!")) << "measured before the input's rate was known";
    source.SetBitrate(true, 2000000.0);
    feed();
    EXPECT_TRUE(Logged(log, "Recorder: rate, Filling Input Buffer!, will take up to 1 Seconds..."));
    recorder->Release();
}

}  // namespace recorder_input_rate_test
