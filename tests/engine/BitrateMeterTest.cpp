/*
 * Checks that the bitrate meter derives a stream's rate from packet numbers and PCR times, and how
 * an input container uses that rate. Synthetic feeds compute the PCR for a packet number and hand
 * both to Update, which covers slicing, clamping, restarts and the PCR wrap without a real stream.
 * Streams that ffmpeg makes at a fixed mux rate then run through the meter alone and through
 * CTSInputContainer. The pacing and device bitrate tests run on program time between SetUp and
 * TearDown, so that waits can be measured quickly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/TSBitrateMeter.h"
#include "engine/TSInputContainer.h"
#include "platform/base/ProgramClock.h"
#include "tests/engine/MemorySource.h"
#include "tests/engine/StreamTools.h"

namespace bitrate_meter_test {

namespace {

using namespace streamtools;

// The same rate as the -muxrate option in MakeCbr, here in kbit/s; the two must change together.
constexpr double kMuxrateKbps = 3000.0;

// Feeds a meter with packet k at k x 1504 / rate seconds, a PCR every `spacing` packets.
struct CSyntheticFeed {
    double rateBps;
    int spacing;
    uint64_t startPcrUs = 1000000;
    // A packet has 188 * 8 = 1504 bits. At 4 Mbit/s packet 20 is due after 20 * 1504 / 4000000 s =
    // 7520 us, so with the default start its PCR is 1007520. The modulo lets a feed run on through
    // the PCR wrap.
    uint64_t PcrOf(uint64_t packet) const
    {
        return (startPcrUs + static_cast<uint64_t>(std::llround(packet * 1504.0 / rateBps * 1e6))) %
               kPcrWrapMicroseconds;
    }
};

// Update returns true when a value is due, and HasAverage() tells whether Bitrate() is a
// measurement yet. The list holds -1 for a value that is not.
TEST(TSBitrateMeter, FirstSliceGivesOnlyThePlaceholderThenTheRate)
{
    CTSBitrateMeter meter;
    meter.SetTiming(1000, 1000);
    const CSyntheticFeed feed{4000000.0, 20};
    bool reset = false;
    std::vector<double> published;
    for (uint64_t packet = 0; packet < 20 * 3000; packet += feed.spacing) {
        if (meter.Update(packet, feed.PcrOf(packet), false, false, reset))
            published.push_back(meter.HasAverage() ? meter.Bitrate() : -1.0);
        ASSERT_FALSE(reset);
    }
    ASSERT_GE(published.size(), 3u);
    EXPECT_EQ(published[0], -1.0);  // one slice: the placeholder, flagged as such
    EXPECT_NEAR(published[1], 4000.0, 4.0);
}

TEST(TSBitrateMeter, ShortSlicesPublishOncePerSecond)
{
    CTSBitrateMeter meter;
    meter.SetTiming(100, 1000);  // ten slices of 100 ms
    const CSyntheticFeed feed{2000000.0, 10};
    bool reset = false;
    int marks = 0;
    // Integer division gives 1329 packets where a full second has 1329.8. Five times that covers
    // 4.997 s, so the fifth second is not completed and four marks are expected.
    const uint64_t packetsPerSecond = 2000000 / 1504;
    for (uint64_t packet = 0; packet < packetsPerSecond * 5; packet += feed.spacing)
        marks += meter.Update(packet, feed.PcrOf(packet), false, false, reset) ? 1 : 0;
    EXPECT_EQ(marks, 4);
    EXPECT_NEAR(meter.Bitrate(), 2000.0, 2.0);
}

TEST(TSBitrateMeter, AdjacentPcrPacketsAreNotMeasuredAgainstEachOther)
{
    CTSBitrateMeter meter;
    bool reset = false;
    meter.Update(100, 5000000, false, false, reset);
    meter.Update(110, 5001000, false, false, reset);
    // Packet 111 claims a PCR 2.9 s later: measured, it would be absurd; it is skipped.
    meter.Update(111, 7900000, false, false, reset);
    EXPECT_FALSE(reset);
    // Had packet 111 become the reference, this PCR would lie about 2.9 s behind it and restart
    // the meter.
    meter.Update(120, 5002000, false, false, reset);
    EXPECT_FALSE(reset);
}

// The result in reset belongs to the latest call: it is true after the backward step from 5010000
// to 5005000 and false again two updates later.
TEST(TSBitrateMeter, BackwardsOrFarJumpingPcrRestarts)
{
    CTSBitrateMeter meter;
    bool reset = false;
    meter.Update(0, 5000000, false, false, reset);
    meter.Update(10, 5010000, false, false, reset);
    meter.Update(20, 5005000, false, false, reset);
    EXPECT_TRUE(reset);
    meter.Update(30, 6000000, false, false, reset);
    meter.Update(40, 6010000, false, false, reset);
    EXPECT_FALSE(reset);
    // From 6010000 to 9100000 is a step of 3.09 s. The pacing cases below take a step of about 2.6
    // s without a reset, so the limit lies between the two.
    meter.Update(50, 9100000, false, false, reset);
    EXPECT_TRUE(reset);
}

// A slice is held between 1 and 1000 ms, and a gate between one slice and kMaxSlicesPerGate
// slices. A gate of 10 ms with slices of 500 ms therefore becomes 500 ms.
TEST(TSBitrateMeter, TimingThatWouldStopTheMeterIsClamped)
{
    CTSBitrateMeter meter;
    meter.SetTiming(0, 1000);
    EXPECT_EQ(meter.TimeSliceMs(), 1);
    meter.SetTiming(5000, 5000);
    EXPECT_EQ(meter.TimeSliceMs(), 1000);
    meter.SetTiming(100, 100000);
    EXPECT_EQ(meter.TimeGateMs(), 100 * CTSBitrateMeter::kMaxSlicesPerGate);
    meter.SetTiming(500, 10);
    EXPECT_EQ(meter.TimeGateMs(), 500);
    // The clamped meter still publishes.
    const CSyntheticFeed feed{1000000.0, 5};
    bool reset = false;
    bool published = false;
    // Update is the left side of && and |= does not short-circuit, so the meter still gets each
    // PCR after published has become true.
    for (uint64_t packet = 0; packet < 1000000 / 1504 * 3; packet += feed.spacing)
        published |= meter.Update(packet, feed.PcrOf(packet), false, false, reset) && meter.HasAverage();
    EXPECT_TRUE(published);
}

// About 8 s of stream in which the PCR falls from just under kPcrWrapMicroseconds to near 0. The
// meter has to take that as a small step forward, unlike the backward step that restarts it.
TEST(TSBitrateMeter, SyntheticWrapIsMeasuredThrough)
{
    CTSBitrateMeter meter;
    CSyntheticFeed feed{5000000.0, 30};
    feed.startPcrUs = kPcrWrapMicroseconds - 2500000;  // wraps 2.5 s in
    bool reset = false;
    int resets = 0;
    for (uint64_t packet = 0; packet < 5000000 / 1504 * 8; packet += feed.spacing) {
        meter.Update(packet, feed.PcrOf(packet), false, false, reset);
        resets += reset ? 1 : 0;
    }
    EXPECT_EQ(resets, 0);
    EXPECT_NEAR(meter.Bitrate(), 5000.0, 5.0);
}

// ---- constant-rate streams made by ffmpeg ----

class FfmpegBitrate : public ::testing::Test {
protected:
    // Eight seconds of video and sound that need far less than the mux rate; the muxer fills the
    // rest with null packets, which keeps the rate constant.
    std::vector<uint8_t> MakeCbr(const std::string& name, const std::string& extra)
    {
        return MakeStream(m_folder, name,
                          "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine=frequency=1000:sample_rate=48000 "
                          "-t 8 -c:v mpeg2video -b:v 1M -c:a mp2 -b:a 128k " +
                              extra + " -f mpegts -muxrate 3000000");
    }

    struct CMeterRun {
        int resets = 0;
        int marksAfterWrap = 0;
        bool wrapped = false;
        double lastKbps = 0.0;
    };

    // Feeds the meter by hand with the PCRs of one PID, without an input container, and notes what
    // it published.
    static CMeterRun RunMeter(const std::vector<uint8_t>& stream)
    {
        CMeterRun run;
        const int pcrPid = FirstPcrPid(stream);
        CTSBitrateMeter meter;
        meter.SetTiming(1000, 1000);
        uint64_t previous = 0;
        const auto packets = Packets(stream);
        // The index counts the packets of all PIDs, since the rate comes from everything sent
        // between two PCRs.
        for (size_t index = 0; index < packets.size(); ++index) {
            const uint8_t* p = packets[index];
            // A PCR needs an adaptation field (0x20 in byte 3) of at least seven bytes, one for
            // the flags and six for the PCR, and the PCR flag (0x10 in byte 5).
            if (PidOf(p) != pcrPid || !(p[3] & 0x20) || p[4] < 7 || !(p[5] & 0x10))
                continue;
            const uint64_t pcr = PcrFieldToMicroseconds(p + 6);
            // Noted before the update, so that a mark on the wrapping packet itself counts as
            // after the wrap.
            if (pcr < previous)
                run.wrapped = true;
            previous = pcr;
            bool reset = false;
            const bool mark = meter.Update(index, pcr, false, false, reset);
            run.resets += reset ? 1 : 0;
            if (mark && meter.HasAverage()) {
                run.lastKbps = meter.Bitrate();
                run.marksAfterWrap += run.wrapped ? 1 : 0;
            }
        }
        return run;
    }

    CTempFolder m_folder;
};

TEST_F(FfmpegBitrate, MeterReportsTheMuxrateWithinHalfAPercent)
{
    const auto stream = MakeCbr("cbr.ts", "");
    ASSERT_FALSE(stream.empty());
    const CMeterRun run = RunMeter(stream);
    EXPECT_EQ(run.resets, 0);
    EXPECT_NEAR(run.lastKbps, kMuxrateKbps, kMuxrateKbps * 0.005);
}

TEST_F(FfmpegBitrate, PcrWrapIsMeasuredThrough)
{
    // The PCRs start 3.7 s before 2^33 ticks and wrap inside the stream.
    const auto stream = MakeCbr("wrap.ts", "-output_ts_offset 95440");
    ASSERT_FALSE(stream.empty());
    const CMeterRun run = RunMeter(stream);
    ASSERT_TRUE(run.wrapped) << "the material must wrap";
    EXPECT_EQ(run.resets, 0);
    // About 4.3 of the 8 seconds come after the wrap, which leaves room for three marks at one per
    // second.
    EXPECT_GE(run.marksAfterWrap, 3);
    EXPECT_NEAR(run.lastKbps, kMuxrateKbps, kMuxrateKbps * 0.005);
}

TEST_F(FfmpegBitrate, InputPublishesTheMuxrateAndNeverThePlaceholder)
{
    const auto stream = MakeCbr("cbr.ts", "");
    ASSERT_FALSE(stream.empty());
    CTSInputContainer input(nullptr, "cbr");
    CInputSettings settings;
    settings.timeGateMode = 1;
    input.SetSettings(settings);
    ASSERT_EQ(input.Open(nullptr, std::make_unique<CMemorySource>(stream), false), 1);
    uint8_t packet[188];
    // Holds a value only when it differs from the one before, so the list is the sequence of
    // published bitrates.
    std::vector<double> seen;
    while (input.Reader().ReadPacket(packet) == 188) {
        input.HandlePacket(packet);
        if (seen.empty() || seen.back() != input.BitrateKbps())
            seen.push_back(input.BitrateKbps());
    }
    ASSERT_GE(seen.size(), 2u);
    // Until the first measurement the input reports 0, and the meter's placeholder must not show
    // up after it.
    EXPECT_EQ(seen[0], 0.0);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], kMuxrateKbps, kMuxrateKbps * 0.005) << "published value " << i;
    EXPECT_EQ(input.PcrPid(), FirstPcrPid(stream));
}

// ---- pacing a file to its PCRs ----

double ProgramSecondsSince(marlevo::base::ProgramClock::time_point start)
{
    return std::chrono::duration<double>(marlevo::base::ProgramClock::now() - start).count();
}

// On program time the seconds a paced file waits pass as fast as their work.
class PacedFile : public FfmpegBitrate {
protected:
    void SetUp() override { marlevo::base::UseProgramTime(); }
    // GoogleTest calls TearDown after a failed assertion in the test body too, so program time
    // ends in either case.
    void TearDown() override { marlevo::base::EndProgramTime(); }
};

TEST_F(PacedFile, AFileReadFasterThanRealTimeTakesItsPcrTime)
{
    const auto stream = MakeCbr("cbr.ts", "");
    ASSERT_FALSE(stream.empty());
    const int pcrPid = FirstPcrPid(stream);
    uint64_t firstPcr = 0;
    uint64_t lastPcr = 0;
    for (const uint8_t* p : Packets(stream)) {
        if (PidOf(p) != pcrPid || !(p[3] & 0x20) || p[4] < 7 || !(p[5] & 0x10))
            continue;
        lastPcr = PcrFieldToMicroseconds(p + 6);
        // The first PCR is kept once it is not 0. The difference below is unsigned and needs a
        // stream whose PCRs do not wrap.
        firstPcr = firstPcr == 0 ? lastPcr : firstPcr;
    }
    const double pcrSeconds = static_cast<double>(lastPcr - firstPcr) / 1e6;
    ASSERT_GT(pcrSeconds, 7.0);
    CTSInputContainer input(nullptr, "file");
    ASSERT_EQ(input.Open(nullptr, std::make_unique<CMemorySource>(stream), true), 1);
    const auto start = marlevo::base::ProgramClock::now();
    uint8_t packet[188];
    while (input.Reader().ReadPacket(packet) == 188)
        input.HandlePacket(packet);
    // The run is expected to last as long as the span from the first to the last PCR, not the
    // nominal eight seconds of the file.
    EXPECT_NEAR(ProgramSecondsSince(start), pcrSeconds, 0.05);
}

// The expected times add up from two seconds of stream. A jump of 2.4 s is waited for: 2.0 + 2.4 =
// 4.4. After a delay of 1.5 s the clock stands at 2.5 s, the rest was due by 2.0 s and passes
// without a wait. After a delay of 2.2 s the pacing starts anew and the last second is waited for
// in full: 1.0 + 2.2 + 1.0 = 4.2.
struct CPacingCase {
    const char* name;
    int64_t pcrJumpUs;      // the stream's PCRs jump ahead after its first second
    int64_t wallDelayUs;    // the reader stops this long after the first second
    double expectedSeconds; // the whole run, on the program's clock
};

// Two seconds of stream: a jump of 2.5 s or more, or a delay of 2 s or more, starts the
// pacing again from where the stream is; a smaller delay is made up by not waiting.
const CPacingCase kPacingCases[] = {
    {"Steady", 0, 0, 2.0},
    {"JumpAheadBelowTheLimitIsWaitedFor", 2400000, 0, 4.4},
    {"JumpAheadOfTwoAndAHalfSecondsReanchors", 2600000, 0, 2.0},
    {"DelayBelowTwoSecondsIsMadeUp", 0, 1500000, 2.5},
    {"DelayOfTwoSecondsOrMoreReanchors", 0, 2200000, 4.2},
};

class PacedMeter : public ::testing::TestWithParam<CPacingCase> {
protected:
    void SetUp() override { marlevo::base::UseProgramTime(); }
    void TearDown() override { marlevo::base::EndProgramTime(); }
};

TEST_P(PacedMeter, FollowsThePcrsOrStartsAgain)
{
    const CPacingCase& c = GetParam();
    CTSBitrateMeter meter;
    const CSyntheticFeed feed{2000000.0, 20};
    const uint64_t packetsPerSecond = 2000000 / 1504;
    bool reset = false;
    const auto start = marlevo::base::ProgramClock::now();
    for (uint64_t packet = 0; packet <= 2 * packetsPerSecond; packet += feed.spacing) {
        const bool later = packet > packetsPerSecond;
        // True for one packet only, the first after the first second: packet 1340, as 1320 is not
        // above 1329.
        if (later && packet - feed.spacing <= packetsPerSecond && c.wallDelayUs != 0)
            marlevo::base::SleepFor(std::chrono::microseconds(c.wallDelayUs));
        // The jump is added to each later PCR, so the stream makes one step and then runs on at
        // its old rate.
        const uint64_t pcr = feed.PcrOf(packet) + static_cast<uint64_t>(later ? c.pcrJumpUs : 0);
        meter.Update(packet, pcr, false, true, reset);
        ASSERT_FALSE(reset) << "packet " << packet;
    }
    EXPECT_NEAR(ProgramSecondsSince(start), c.expectedSeconds, 0.05);
}

// GoogleTest allows only letters, digits and underscores in a test name, so the name fields must
// keep to them and differ from each other.
INSTANTIATE_TEST_SUITE_P(Pcr, PacedMeter, ::testing::ValuesIn(kPacingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- which source gives an input its bitrate ----

struct CSourceCase {
    const char* name;
    int statedBps;      // the device states its bitrate (an operator's fixed bitrate): locked
    int measuredBps;    // the device measures its bitrate
    bool breakCounter;  // a packet of the PCR PID lost in the middle
    double expectedKbps;
};

const CSourceCase kSourceCases[] = {
    {"PcrWithoutDeviceBitrate", 0, 0, false, kMuxrateKbps},
    {"StatedBitrateIsKept", 1000000, 0, false, 1000.0},
    {"StatedBitrateOutlivesAContinuityBreak", 1000000, 0, true, 1000.0},
    {"MeasuredBitrateGoesFirst", 0, 2500000, false, 2500.0},
    {"MeasuredBitrateOutlivesAContinuityBreak", 0, 2500000, true, 2500.0},
};

// A device's bitrate paces the input thread a second at a time: on program time
// the seconds of the stream pass as fast as their work.
class BitrateSource : public FfmpegBitrate, public ::testing::WithParamInterface<CSourceCase> {
protected:
    void SetUp() override { marlevo::base::UseProgramTime(); }
    void TearDown() override { marlevo::base::EndProgramTime(); }
};

// The PCRs say 3000 kbit/s while the device says 1000 or 2500, so a value taken from the wrong
// source is far outside the half percent allowed.
TEST_P(BitrateSource, PcrMeasurementNeverReplacesTheDevicesBitrate)
{
    const CSourceCase& c = GetParam();
    std::vector<uint8_t> stream = MakeCbr("cbr.ts", "");
    ASSERT_FALSE(stream.empty());
    const int pcrPid = FirstPcrPid(stream);
    if (c.breakCounter) {
        const auto packets = Packets(stream);
        // Looks for a packet with payload, because the counter does not advance on one without,
        // and losing that would leave no break to find.
        size_t middle = packets.size() / 2;
        while (middle < packets.size() &&
               (PidOf(packets[middle]) != pcrPid || UnitStart(packets[middle]) || !HasPayload(packets[middle])))
            ++middle;
        stream = DropPackets(stream, {middle});
    }
    auto source = std::make_unique<CMemorySource>(stream);
    // Set before Open, which takes the source over.
    source->m_hardwareBitrate = c.statedBps;
    source->m_measuredBitrate = c.measuredBps;
    CTSInputContainer input(nullptr, "source");
    CInputSettings settings;
    settings.timeGateMode = 1;
    input.SetSettings(settings);
    ASSERT_EQ(input.Open(nullptr, std::move(source), false), 1);
    uint8_t packet[188];
    std::vector<double> seen;
    while (input.Reader().ReadPacket(packet) == 188) {
        input.HandlePacket(packet);
        // Zeros are left out, as they only mean that nothing has been published yet.
        if (input.BitrateKbps() != 0.0 && (seen.empty() || seen.back() != input.BitrateKbps()))
            seen.push_back(input.BitrateKbps());
    }
    ASSERT_FALSE(seen.empty());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], c.expectedKbps, c.expectedKbps * 0.005) << "published value " << i;
    EXPECT_EQ(input.PcrPid(), pcrPid);
    if (c.breakCounter)
        EXPECT_EQ(input.Pid(pcrPid).continuityErrors, 1);
    // Paced by the source in use, a continuity break or not.
    EXPECT_NE(input.PacingInterval(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, BitrateSource, ::testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace bitrate_meter_test
