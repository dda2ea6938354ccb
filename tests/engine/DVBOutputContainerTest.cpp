// The output object against the test-only "Capture Output" sink: the filter
// path, the delay line, stuffing, the per-PID rings and pump, and stopping an
// output while other threads still write to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <cstring>
#include <thread>

#include "OutputTestProcessors.h"
#include "PluginTestSupport.h"
#include "engine/DVBOutputContainer.h"
#include "platform/registry/RegistryStore.h"

namespace dvb_output_container_test {

using namespace plugintest;

namespace {

// Every packet in these tests is one MPEG transport stream packet, so a recorded file is read as a
// row of 188-byte slots and any position in it is a multiple of this.
constexpr int kPacket = 188;
// The highest 13-bit PID, reserved for null packets; the stuffing and pump tests tell stuffing
// from data by it.
constexpr uint16_t kNullPid = 0x1FFF;

// Builds a payload-only packet whose bytes after the header all hold fill. The PID is not masked
// here, so it must fit in 13 bits or it would set the flag bits of byte 1: 600 (0x258) gives 0x02,
// 0x58. The continuity counter stays 0, so packets on one PID differ only by their fill.
std::vector<uint8_t> Packet(int pid, uint8_t fill)
{
    std::vector<uint8_t> packet(kPacket, fill);
    packet[0] = 0x47;
    packet[1] = static_cast<uint8_t>(pid >> 8);
    packet[2] = static_cast<uint8_t>(pid & 0xFF);
    packet[3] = 0x10;
    return packet;
}

// Masks off the three flag bits above the PID. There is no bounds check: packet must be below
// bytes.size() / kPacket.
int PidAt(const std::vector<unsigned char>& bytes, size_t packet)
{
    return ((bytes[packet * kPacket + 1] & 0x1F) << 8) | bytes[packet * kPacket + 2];
}

// The division rounds down, so an incomplete packet at the end of a file that is still being
// written is left out of the count.
size_t CountPid(const std::vector<unsigned char>& bytes, int pid)
{
    size_t count = 0;
    for (size_t i = 0; i < bytes.size() / kPacket; ++i)
        count += PidAt(bytes, i) == pid ? 1 : 0;
    return count;
}

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the manager is built and asked for its record, so that the lookup finds the
        // scripted test plug-in.
        SetCommonFilesDir(TestPluginRoot("scripted"));
        m_manager = std::make_unique<CPluginManager>();
        m_record = m_manager->FindOutputPlugin("Capture Output");
        ASSERT_NE(m_record, nullptr);
    }
    void TearDown() override
    {
        // The outputs go before the manager, because they were started from a record the manager
        // owns. The registry store is a singleton, so it is reset last to keep one test's values
        // out of the next.
        m_outputs.clear();
        m_manager.reset();
        CRegistryStore::Instance().Reset();
    }

    // Sets up an output without starting it. Three ordinary parameters carry the test's wiring:
    // the TS file name is where Written reads the stream, the IP address is where Calls reads the
    // sink's log, and the last channel holds the script that steers the sink. The first output
    // gets index 0, the next 1. Names must differ within a test, or two outputs would share files.
    CDVBOutputContainer& MakeOutput(const std::string& name, const std::string& script = "")
    {
        m_outputs.push_back(std::make_unique<CDVBOutputContainer>(name.c_str(), static_cast<int>(m_outputs.size())));
        CDVBOutputContainer& output = *m_outputs.back();
        output.m_sourceInputId = kSourceId;
        SetText(output.m_parameters.szLastTSFile, m_folder.File(name + ".ts"));
        SetText(output.m_parameters.szIPAddress, m_folder.File(name + ".log"));
        SetText(output.m_parameters.szLastChannel, script);
        return output;
    }
    std::vector<unsigned char> Written(const std::string& name) { return ReadFileBytes(m_folder.File(name + ".ts")); }
    std::vector<std::string> Calls(const std::string& name) { return ReadLines(m_folder.File(name + ".log")); }

    // The input that each output takes as its own; the foreign-packet test uses 9 to be a
    // different one.
    static constexpr int kSourceId = 4;
    // Declared first and therefore destroyed last, after anything that may still have files open
    // in it.
    CTempFolder m_folder;
    std::unique_ptr<CPluginManager> m_manager;
    const COutputPluginRecord* m_record = nullptr;
    // Held by pointer so that the references MakeOutput returned stay valid when the vector grows
    // for another output.
    std::vector<std::unique_ptr<CDVBOutputContainer>> m_outputs;
};

TEST_F(OutputTest, StartRefusesMissingRecordAndPluginThatDoesNotOpenOrStart)
{
    CDVBOutputContainer& noRecord = MakeOutput("none");
    EXPECT_EQ(noRecord.Start(nullptr, nullptr), 0);
    CDVBOutputContainer& failOpen = MakeOutput("open", "fail open");
    EXPECT_EQ(failOpen.Start(nullptr, m_record), 0);
    CDVBOutputContainer& failStart = MakeOutput("start", "fail start");
    EXPECT_EQ(failStart.Start(nullptr, m_record), 0);
    EXPECT_FALSE(failStart.IsStarted());
    // The temporary packet lives until the end of the full expression, so its data pointer is good
    // for the whole call.
    EXPECT_EQ(failStart.ProcessSourcePacket(Packet(100, 1).data(), kPacket), 0);
}

// Sends the same 30 packets to an output with two processors and to one with none. The plain
// output's file proves that neither the drop nor the scribble leaks out of the first output.
TEST_F(OutputTest, FilterDropsFromItsOwnOutputOnlyAndWorksOnItsOwnCopy)
{
    CDVBOutputContainer& dropping = MakeOutput("dropping");
    auto drop = std::make_unique<CDropPidFilter>(101);
    // Taken before the move, as the output owns the processor afterwards. The pointer is read
    // after Stop, which works because the output itself lives until TearDown.
    CDropPidFilter* dropSeen = drop.get();
    dropping.AddProcessor(std::move(drop));
    dropping.AddProcessor(std::make_unique<CScribbleFilter>());
    CDVBOutputContainer& plain = MakeOutput("plain");
    ASSERT_EQ(dropping.Start(nullptr, m_record), 1);
    ASSERT_EQ(plain.Start(nullptr, m_record), 1);

    std::vector<uint8_t> sent;
    for (int i = 0; i < 30; ++i) {
        // PIDs 100, 101 and 102 take turns, ten packets each, and the fill is the packet's number.
        const std::vector<uint8_t> packet = Packet(100 + i % 3, static_cast<uint8_t>(i));
        const std::vector<uint8_t> before = packet;
        EXPECT_EQ(dropping.ProcessSourcePacket(packet.data(), kPacket), 1);
        EXPECT_EQ(packet, before) << "a processor changed the input's own packet";
        EXPECT_EQ(plain.ProcessSourcePacket(packet.data(), kPacket), 1);
        sent.insert(sent.end(), packet.begin(), packet.end());
    }
    dropping.Stop();
    plain.Stop();
    EXPECT_EQ(dropSeen->m_seen, 30);
    EXPECT_EQ(Written("plain"), sent);
    const auto dropped = Written("dropping");
    // 30 packets less the ten on PID 101. It is an ASSERT because the last check indexes into the
    // data.
    ASSERT_EQ(dropped.size(), 20u * kPacket);
    EXPECT_EQ(CountPid(dropped, 101), 0u);
    // Index 187 is the last byte of the first packet, which was sent with fill 0, so an inverted
    // byte reads 0xFF.
    EXPECT_EQ(dropped[kPacket - 1], static_cast<uint8_t>(0 ^ 0xFF)) << "the scribble reached its own output";
}

TEST_F(OutputTest, PacketWithoutSyncByteIsNotHandled)
{
    CDVBOutputContainer& output = MakeOutput("sync");
    ASSERT_EQ(output.Start(nullptr, m_record), 1);
    std::vector<uint8_t> packet = Packet(100, 0);
    packet[0] = 0x48;
    EXPECT_EQ(output.ProcessSourcePacket(packet.data(), kPacket), 0);
    // The output is still started and the next packet is well formed, so only this flag can be the
    // cause of the refusal.
    output.m_enabled = 0;
    EXPECT_EQ(output.ProcessSourcePacket(Packet(100, 0).data(), kPacket), 0);
    output.Stop();
    EXPECT_TRUE(Written("sync").empty());
}

TEST_F(OutputTest, ForeignPacketsReachOnlyProcessorsThatReadOtherInputs)
{
    CDVBOutputContainer& output = MakeOutput("foreign");
    auto reader = std::make_unique<CForeignReader>();
    CForeignReader* readerSeen = reader.get();
    // Drops the very PID that is sent below, so it would count the packet if it were called at
    // all.
    auto drop = std::make_unique<CDropPidFilter>(300);
    CDropPidFilter* dropSeen = drop.get();
    output.AddProcessor(std::move(reader));
    output.AddProcessor(std::move(drop));
    ASSERT_EQ(output.Start(nullptr, m_record), 1);
    const std::vector<uint8_t> packet = Packet(300, 7);
    // Describes the same packet as the bytes do. Input 9 is not the output's source input 4, which
    // is what makes the packet foreign.
    TSPacketHeader header;
    header.syncByte = 0x47;
    header.pid = 300;
    for (int i = 0; i < 5; ++i)
        output.FilterInputPacket(9, header, static_cast<uint64_t>(i), packet.data(), kPacket);
    output.Stop();
    EXPECT_EQ(readerSeen->m_foreign, 5);
    EXPECT_EQ(readerSeen->m_lastInput, 9);
    EXPECT_EQ(readerSeen->m_lastPid, 300);
    // The foreign packets must arrive by the foreign path alone and not also be handed over as the
    // output's own.
    EXPECT_EQ(readerSeen->m_own, 0);
    EXPECT_EQ(dropSeen->m_seen, 0) << "a processor that reads no other input acted on a foreign packet";
    EXPECT_TRUE(Written("foreign").empty()) << "a foreign packet reached the output's stream";
}

struct CStuffingCase {
    const char* script;
    // Null packets expected after the single data packet: the target less the level, unless the
    // sink reports no state or a level of 0.
    size_t nulls;
    const char* why;
};

class StuffingTest : public OutputTest, public ::testing::WithParamInterface<CStuffingCase> {};

TEST_P(StuffingTest, NullPacketsFillUpToTheBufferState)
{
    CDVBOutputContainer& output = MakeOutput("stuffed", GetParam().script);
    ASSERT_EQ(output.Start(nullptr, m_record), 1);
    const std::vector<uint8_t> data = Packet(200, 0x5A);
    // The result counts the caller's bytes and not the stuffing: with "state 10 4" it is 188
    // although seven packets, 1316 bytes, reach the file.
    EXPECT_EQ(output.WriteWithStuffing(data.data(), kPacket), kPacket);
    output.Stop();
    const auto written = Written("stuffed");
    ASSERT_EQ(written.size(), (1 + GetParam().nulls) * kPacket) << GetParam().why;
    EXPECT_TRUE(std::equal(data.begin(), data.end(), written.begin()));
    EXPECT_EQ(CountPid(written, kNullPid), GetParam().nulls);
    // Without stuffing there is no second packet, and these indexes would lie past the end of the
    // data.
    if (GetParam().nulls > 0) {
        EXPECT_EQ(written[kPacket + 3], 0x10);
        EXPECT_EQ(written[kPacket + 4], 0x00);
    }
}

// The second case is the one that plain subtraction gets wrong: 10 - 0 would ask for ten nulls,
// but level 0 must give none.
INSTANTIATE_TEST_SUITE_P(BufferStates, StuffingTest,
                         ::testing::Values(CStuffingCase{"state 10 4", 6, "target 10, level 4: six nulls"},
                                           CStuffingCase{"state 10 0", 0, "level 0 asks for nothing"},
                                           CStuffingCase{"nostate", 0, "no state reported, no stuffing"},
                                           CStuffingCase{"state 20 5", 15, "target 20, level 5: fifteen"}));

TEST_F(OutputTest, RingsTakeWholePacketsOnlyAndRefuseWhatDoesNotFit)
{
    CDVBOutputContainer& output = MakeOutput("rings");
    ASSERT_EQ(output.Start(nullptr, m_record), 1);
    const std::vector<uint8_t> packet = Packet(500, 1);
    // This refusal is the first of the two counted below. It must also leave the ring empty, or
    // the burst that fills it exactly would not fit.
    EXPECT_EQ(output.PushToRing(500, packet.data(), 100, false), 0u) << "part of a packet";
    std::vector<uint8_t> burst;
    for (size_t i = 0; i < CPacketRing::kDefaultPackets; ++i)
        burst.insert(burst.end(), packet.begin(), packet.end());
    // Fits to the last packet. Nothing drains the ring meanwhile, since no processor was added
    // that would start the pump.
    EXPECT_EQ(output.PushToRing(500, burst.data(), static_cast<unsigned>(burst.size()), false), burst.size());
    EXPECT_EQ(output.PushToRing(500, packet.data(), kPacket, false), 0u) << "a full ring refuses";
    EXPECT_EQ(output.RingRefusals(500), 2u);
    output.Stop();
}

TEST_F(OutputTest, PumpWritesWhatEachRingHoldsInOnePassThenStuffs)
{
    // Target 5 and level 3 make each pass end with two null packets, the mark that the wait below
    // looks for.
    CDVBOutputContainer& output = MakeOutput("pump", "state 5 3");
    output.AddProcessor(std::make_unique<CForeignReader>());  // a subtitle-type processor starts the pump
    ASSERT_EQ(output.Start(nullptr, m_record), 1);
    ASSERT_TRUE(output.IsPumpRunning());
    // A display set of 40 packets on one PID and 6 packets on another, pushed at once.
    std::vector<uint8_t> large;
    std::vector<uint8_t> small;
    for (int i = 0; i < 40; ++i) {
        // The fill lands in byte 4 as the packet's number, 0 to 39, which the order check at the
        // end reads back.
        const auto a = Packet(600, static_cast<uint8_t>(i));
        large.insert(large.end(), a.begin(), a.end());
    }
    for (int i = 0; i < 6; ++i) {
        const auto b = Packet(601, static_cast<uint8_t>(i));
        small.insert(small.end(), b.begin(), b.end());
    }
    ASSERT_EQ(output.PushToRing(600, large.data(), static_cast<unsigned>(large.size()), false), large.size());
    ASSERT_EQ(output.PushToRing(601, small.data(), static_cast<unsigned>(small.size()), true), small.size());
    // Stopped only once the pass that wrote the small set has also written its
    // stuffing: stopping between the two would cut the pass short.
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto bytes = Written("pump");
            const size_t count = bytes.size() / kPacket;
            // The count is checked before the subtractions, because size_t would wrap on a file
            // with fewer than two packets. The || short-circuit is not needed here: && stops at
            // the first false term.
            return CountPid(bytes, 601) == 6 && count >= 2 && PidAt(bytes, count - 1) == kNullPid &&
                   PidAt(bytes, count - 2) == kNullPid;
        },
        5000));
    output.Stop();
    EXPECT_FALSE(output.IsPumpRunning()) << "stopping joins the pump";
    const auto written = Written("pump");
    // One pass writes both sets whole, in key order, then two nulls (target 5 - level 3);
    // the pushes may fall into two passes, each with its stuffing.
    std::vector<int> pids;
    for (size_t i = 0; i < written.size() / kPacket; ++i)
        pids.push_back(PidAt(written, i));
    // Beyond checking that none is lost, this makes first600 + 40 a valid range: 40 matches from
    // the first one on need at least 40 entries.
    ASSERT_EQ(std::count(pids.begin(), pids.end(), 600), 40);
    const auto first600 = std::find(pids.begin(), pids.end(), 600);
    EXPECT_EQ(std::count(first600, first600 + 40, 600), 40) << "the large set leaves in one burst";
    const auto first601 = std::find(pids.begin(), pids.end(), 601);
    // Keeps the range of six inside the vector before it is counted.
    ASSERT_LE(first601 + 6, pids.end());
    EXPECT_EQ(std::count(first601, first601 + 6, 601), 6) << "the small set leaves in one burst";
    EXPECT_EQ(std::count(pids.end() - 2, pids.end(), kNullPid), 2) << "a pass ends with its stuffing";
    size_t order600 = 0;
    for (size_t i = 0; i < written.size() / kPacket; ++i) {
        if (PidAt(written, i) == 600) {
            EXPECT_EQ(written[i * kPacket + 4], order600++) << "ring packets left in order";
        }
    }
}

TEST_F(OutputTest, StopWritesWhatTheRingsHoldBeforeThePluginCloses)
{
    CDVBOutputContainer& output = MakeOutput("drain");
    ASSERT_EQ(output.Start(nullptr, m_record), 1);
    ASSERT_FALSE(output.IsPumpRunning()) << "no subtitle processor: nothing drains the ring while running";
    std::vector<uint8_t> set;
    // The fill wraps after 255, so packet 256 looks like packet 0. The whole file is compared, so
    // the total and the sequence are still checked.
    for (int i = 0; i < 300; ++i) {
        const auto packet = Packet(700, static_cast<uint8_t>(i));
        set.insert(set.end(), packet.begin(), packet.end());
    }
    ASSERT_EQ(output.PushToRing(700, set.data(), static_cast<unsigned>(set.size()), false), set.size());
    output.Stop();
    EXPECT_EQ(Written("drain"), std::vector<unsigned char>(set.begin(), set.end()));
}

// Packets numbered in their payload, without PCR: the output never learns its bitrate.
std::vector<uint8_t> NumberedStream(int count)
{
    std::vector<uint8_t> stream;
    for (int i = 0; i < count; ++i) {
        auto packet = Packet(0x100 + i % 3, 0);
        // Puts the number in the first payload bytes, so that a lost, repeated or swapped packet
        // shows up in a plain byte comparison.
        std::memcpy(packet.data() + 4, &i, sizeof i);
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

struct CHoldCase {
    int packets;
    // Packets still in the delay line once all have been fed; the rest must have left already.
    int heldBeforeStop;
    const char* why;
};

class DelayLineHoldTest : public OutputTest, public ::testing::WithParamInterface<CHoldCase> {};

// Feeds more or fewer packets than the line can hold and checks that the split between held and
// written does not matter to the final file.
TEST_P(DelayLineHoldTest, KeepsEveryPacketUntilWrittenInOrderAtStop)
{
    // The D of the second case: with its length set to 40, the line keeps 39 packets after each
    // one it takes in.
    constexpr int kDelay = 40;
    CDVBOutputContainer& output = MakeOutput("hold");
    output.AddProcessor(std::make_unique<CQuietInPlace>(kDelay));
    ASSERT_EQ(output.Start(nullptr, m_record), 1);
    const std::vector<uint8_t> stream = NumberedStream(GetParam().packets);
    for (size_t at = 0; at < stream.size(); at += kPacket)
        ASSERT_EQ(output.ProcessSourcePacket(stream.data() + at, kPacket), 1);
    // Read before Stop, which empties the line into the sink.
    EXPECT_EQ(output.HeldPackets(), GetParam().heldBeforeStop) << GetParam().why;
    output.Stop();
    EXPECT_EQ(output.HeldPackets(), 0);
    const auto written = Written("hold");
    ASSERT_EQ(written.size(), stream.size()) << GetParam().why;
    EXPECT_TRUE(std::equal(written.begin(), written.end(), stream.begin())) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, DelayLineHoldTest,
    ::testing::Values(
        CHoldCase{500, 500, "length not known yet: the line holds everything since the start"},
        CHoldCase{CDVBOutputContainer::kMaxDelayPackets + 5000, 39,
                  "the line filled up without a bitrate: its length is set and D - 1 packets stay"}));

struct CGrowCase {
    int heldFirst;   // about the packets held before the line's length is set
    int raisedDelay; // what the processor asks for later
    const char* why;
};

class DelayLineGrowTest : public OutputTest, public ::testing::WithParamInterface<CGrowCase> {};

// A processor that asks for a longer line after the first hold (a patcher that
// meets audio frames far apart) gets it, wherever the hold left the line in
// its buffer; the packets still leave in order, none lost or repeated, and
// from then on the processor is told that the line is as long as it asked.
TEST_P(DelayLineGrowTest, LineGrowsToALaterRequestWhereverTheHoldLeftIt)
{
    constexpr int kFirst = 24;
    const CGrowCase& c = GetParam();
    CDVBOutputContainer& output = MakeOutput("grow");
    // Three more buffer lengths after the hold leave ample room for the line to grow and then run
    // at its new length.
    const int total = c.heldFirst + 3 * CDVBOutputContainer::kMaxDelayPackets;
    // 1000 packets past the hold, so the line is already running at its first length when the
    // processor asks for more.
    const uint64_t raiseAt = static_cast<uint64_t>(c.heldFirst) + 1000;
    auto processor = std::make_unique<CQuietInPlace>(kFirst, raiseAt, c.raisedDelay);
    CQuietInPlace* quiet = processor.get();
    output.AddProcessor(std::move(processor));
    ASSERT_EQ(output.Start(nullptr, m_record), 1);
    const std::vector<uint8_t> stream = NumberedStream(total);
    int flagsBeforeRaise = -1;
    for (int i = 0; i < total; ++i) {
        ASSERT_EQ(output.ProcessSourcePacket(stream.data() + static_cast<size_t>(i) * kPacket, kPacket), 1);
        // Samples the count just after the packet at which the request rises, so that the
        // difference taken later covers only the packets behind it.
        if (static_cast<uint64_t>(i) == raiseAt)
            flagsBeforeRaise = quiet->m_flags;
    }
    EXPECT_EQ(output.DelayLength(), c.raisedDelay) << c.why;
    const int flagsAfterRaise = quiet->m_flags - flagsBeforeRaise;
    // The growing line may cost up to twice the new length in packets without the flag. For 2400
    // that is 4800 of the 3 * kMaxDelayPackets - 1000 packets left after the raise; more than the
    // remainder must have been flagged.
    EXPECT_GT(flagsAfterRaise, total - static_cast<int>(raiseAt) - 2 * c.raisedDelay) << c.why;
    output.Stop();
    const auto written = Written("grow");
    ASSERT_EQ(written.size(), stream.size()) << c.why;
    EXPECT_TRUE(std::equal(written.begin(), written.end(), stream.begin())) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Holds, DelayLineGrowTest,
    ::testing::Values(
        CGrowCase{CDVBOutputContainer::kMaxDelayPackets, 2400,
                  "a stream without PCRs filled the buffer in the first hold: the line starts at its end"},
        CGrowCase{CDVBOutputContainer::kMaxDelayPackets, CDVBOutputContainer::kMaxDelayPackets,
                  "the same, grown to every slot"}));

// Stop runs while an input thread, a processor thread and the pump all write:
// the sink never sees two writers at once and nobody touches the destroyed
// plug-in (the address sanitizer would stop the test).
TEST_F(OutputTest, StopWhileOtherThreadsWriteIsSafe)
{
    // The outcome depends on how the threads interleave, so it is tried five times, each with a
    // new output and its own files.
    for (int round = 0; round < 5; ++round) {
        const std::string name = "busy" + std::to_string(round);
        CDVBOutputContainer& output = MakeOutput(name, "state 4 1");
        output.AddProcessor(std::make_unique<CForeignReader>());
        ASSERT_EQ(output.Start(nullptr, m_record), 1);
        std::atomic<bool> done{false};
        const auto packet = Packet(100, 3);
        // Both threads use output, packet and done by reference, so they must be joined before the
        // round ends. Until then only EXPECT is used: an ASSERT would return early and destroy a
        // joinable thread, which terminates the program.
        std::thread input([&] {
            while (!done)
                output.ProcessSourcePacket(packet.data(), kPacket);
        });
        std::thread processor([&] {
            while (!done) {
                // Writes directly and also feeds a ring, so this thread competes with both the
                // input thread and the pump.
                output.WriteWithStuffing(packet.data(), kPacket);
                output.PushToRing(800, packet.data(), kPacket, true);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        // Called while done is still false: the threads keep writing during the stop and after it,
        // which is the situation under test.
        output.Stop();
        EXPECT_FALSE(output.IsStarted());
        EXPECT_EQ(output.ProcessSourcePacket(packet.data(), kPacket), 0);
        EXPECT_EQ(output.Write(packet.data(), kPacket), 0);
        done = true;
        input.join();
        processor.join();
        // Read only after both joins, so the log can no longer gain a late write.
        const auto calls = Calls(name);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "OVERLAP"), 0);
        const auto closed = std::find(calls.begin(), calls.end(), "Close");
        // Without a "Close" entry the range below would be empty and its count of 0 would pass
        // without proving anything.
        ASSERT_NE(closed, calls.end());
        // rfind with position 0 matches only at the start of the entry, so this counts the entries
        // that begin with "Write".
        EXPECT_EQ(std::count_if(closed, calls.end(), [](const std::string& c) { return c.rfind("Write", 0) == 0; }), 0)
            << "a write reached the plug-in after it was closed";
    }
}

}  // namespace

}  // namespace dvb_output_container_test
