/*
 * Checks that CTSPacketReader finds the real packets in damaged streams and ends with the right
 * code. The streams are built from packets that carry their own number, so ReadAll can turn what
 * was delivered into a list of ids to compare with the expected one. The table cases go through
 * two tests, with the source's default settings and with lent bytes. The single tests after them
 * cover failed opens, time-outs on held-back data and the stop flag. A source moves into the
 * reader on Open, so a test that steers it later takes a raw pointer beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "engine/TSPacketReader.h"
#include "tests/engine/MemorySource.h"

namespace {

using Bytes = std::vector<uint8_t>;

// These two packets carry a sync byte in their bodies, at one offset.
constexpr int kSyncInBodyFirst = 0x36;
constexpr int kSyncInBodyLast = 0x37;
// This offset works together with a garbage length of 39: a false sync byte at garbage offset 1
// meets another one 188 bytes on, at 189 = 39 + 150 in packet 0x36, and a third at 377 in packet
// 0x37. If one of the numbers changes, the false start no longer looks confirmed.
constexpr size_t kSyncInBodyOffset = 150;

// Packet `id` is a sync byte, a header on PID 0x100 and a body of the byte `id`
// (below 0x40, so never a sync byte): every delivered packet names itself.
Bytes MakePacket(int id)
{
    Bytes packet(188, static_cast<uint8_t>(id));
    packet[0] = 0x47;
    packet[1] = 0x01;
    packet[2] = 0x00;
    // Payload only, with the low four bits of the id as continuity counter: ids 5 and 21 both give
    // 0x15.
    packet[3] = static_cast<uint8_t>(0x10 | (id & 0x0F));
    if (id >= kSyncInBodyFirst && id <= kSyncInBodyLast)
        packet[kSyncInBodyOffset] = 0x47;
    return packet;
}

// `to` is excluded, as in Range, so MakePackets(0, 6) and MakePackets(6, 20) join without a gap or
// a repeat.
Bytes MakePackets(int from, int to)
{
    Bytes out;
    for (int id = from; id < to; ++id) {
        const Bytes packet = MakePacket(id);
        out.insert(out.end(), packet.begin(), packet.end());
    }
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// `count` must not exceed the size. Dropping 100 bytes from the front leaves 88 bytes of packet 0,
// whose sync byte is gone.
Bytes DropFront(Bytes bytes, size_t count)
{
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(count));
    return bytes;
}

// `count` must not exceed the size, or the unsigned subtraction wraps to a huge length.
Bytes DropBack(Bytes bytes, size_t count)
{
    bytes.resize(bytes.size() - count);
    return bytes;
}

struct ReadOutcome {
    int openResult = 0;
    std::vector<int> ids;
    int endCode = 0;
};

// Reads until ReadPacket returns something other than 188 and keeps that result as endCode. When
// Open does not return 1, ids stays empty and endCode 0, so callers check openResult first.
ReadOutcome ReadAll(std::unique_ptr<CMemorySource> source, CMemorySource** keep = nullptr)
{
    ReadOutcome outcome;
    CTSPacketReader reader;
    if (keep != nullptr)
        *keep = source.get();
    outcome.openResult = reader.Open(nullptr, std::move(source), nullptr);
    if (outcome.openResult != 1)
        return outcome;
    uint8_t packet[188];
    // The bound turns a reader that never ends into a failed comparison instead of a hang: endCode
    // then stays 0, which no table case expects.
    for (int guard = 0; guard < 10000; ++guard) {
        const int result = reader.ReadPacket(packet);
        if (result != 188) {
            outcome.endCode = result;
            break;
        }
        // A packet that is not exactly one of the stream's own is recorded as -1.
        const Bytes expected = MakePacket(packet[187]);
        // All 188 bytes are compared with the packet that the last byte names. Garbage filled with
        // 0x5A is compared with MakePacket(0x5A), differs from it in the header, and is recorded
        // as -1.
        const bool genuine = std::equal(expected.begin(), expected.end(), packet);
        outcome.ids.push_back(genuine ? packet[187] : -1);
    }
    return outcome;
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> ids;
    for (int id = from; id < to; ++id)
        ids.push_back(id);
    return ids;
}

// One row of the tables. endCode is what the source reports when its bytes run out, expectedEnd
// what the reader must return for it; the two differ where a source's code would be mistaken for
// one of the reader's own results.
struct ReaderCase {
    const char* name;
    const char* why;
    Bytes stream;
    int endCode;                // the plug-in's code once it stopped
    std::vector<int> expectedIds;
    int expectedEnd;
};

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> ids;
    for (const auto& part : parts)
        ids.insert(ids.end(), part.begin(), part.end());
    return ids;
}

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTable, DeliversExactlyTheRealPackets)
{
    const ReaderCase& c = GetParam();
    const ReadOutcome outcome = ReadAll(std::make_unique<CMemorySource>(c.stream, c.endCode));
    // Stops here on a failed open, since the empty id list would only add misleading failures.
    ASSERT_EQ(outcome.openResult, 1) << c.why;
    EXPECT_EQ(outcome.ids, c.expectedIds) << c.why;
    EXPECT_EQ(outcome.endCode, c.expectedEnd) << c.why;
}

// A source that lends its bytes in place gives the packets a copying source gives:
// lent in one piece, in loans smaller than a copy (read by copies), and in loans
// that stop where the bytes stop following each other (the reader goes on by copies).
TEST_P(ReaderTable, DeliversTheSamePacketsFromLentBytes)
{
    const ReaderCase& c = GetParam();
    struct Lending {
        unsigned limit;
        size_t breakAt;
    };
    // The streams are a few thousand bytes long, so a limit of 1 << 20 never cuts them. The other
    // numbers are no multiples of 188 and so fall inside a packet: 1200 is 6 packets and 72 bytes,
    // 997 is 5 and 57, 1500 is 7 and 184.
    for (const Lending lending : {Lending{1u << 20, 0}, Lending{1200, 0}, Lending{1u << 20, 997}, Lending{1u << 20, 1500}}) {
        SCOPED_TRACE("loans of " + std::to_string(lending.limit) + ", broken every " +
                     std::to_string(lending.breakAt));
        // Open takes the source over, so every round needs a new one over the same bytes.
        auto source = std::make_unique<CMemorySource>(c.stream, c.endCode);
        source->m_lendLimit = lending.limit;
        source->m_lendBreak = lending.breakAt;
        const ReadOutcome outcome = ReadAll(std::move(source));
        ASSERT_EQ(outcome.openResult, 1) << c.why;
        EXPECT_EQ(outcome.ids, c.expectedIds) << c.why;
        EXPECT_EQ(outcome.endCode, c.expectedEnd) << c.why;
    }
}

const Bytes kStray = {0x00};
// A sync byte that starts no packet, after one stray byte (so that it follows a skip).
const Bytes kFalseSync = Join({Bytes{0x00, 0x47}, Bytes(60, 0x11)});
// 39 bytes with sync bytes at offsets 10 and 31. The positions 188 bytes after them are 159 and
// 180 in the body of the packet that follows, where no sync byte stands, so neither one is
// confirmed.
const Bytes kGarbageWithSyncs = Join({Bytes(10, 0x00), Bytes{0x47}, Bytes(20, 0x22), Bytes{0x47}, Bytes(7, 0x33)});

// One fault per stream. The garbage lengths are no multiples of 188, so the packets behind a fault
// lie on a shifted grid that the reader must find again. In LoneSyncAtEnd the sync byte and its
// 187 followers are exactly one packet long, so length alone cannot rule them out; a wrong
// delivery would show as -1.
INSTANTIATE_TEST_SUITE_P(
    Sync, ReaderTable,
    ::testing::Values(
        ReaderCase{"CleanStream", "a clean stream is delivered whole, then the end", MakePackets(0, 20), -1, Range(0, 20), -1},
        ReaderCase{"MidPacketStart", "a stream starting mid-packet locks on the first whole packet",
                   DropFront(MakePackets(0, 20), 100), -1, Range(1, 20), -1},
        ReaderCase{"FalseSyncInFront", "a false sync byte in front of the stream is hunted past",
                   Join({kFalseSync, MakePackets(0, 20)}), -1, Range(0, 20), -1},
        ReaderCase{"OneStrayByte", "one stray byte between packets is skipped silently",
                   Join({MakePackets(0, 6), kStray, MakePackets(6, 20)}), -1, Range(0, 20), -1},
        ReaderCase{"UnconfirmedSyncAfterSkip", "after a skip, a sync byte not followed by another is no packet",
                   Join({MakePackets(0, 6), kFalseSync, MakePackets(6, 20)}), -1, Range(0, 20), -1},
        ReaderCase{"GarbageWithSyncs", "garbage holding several sync bytes: hunting relocks on real packets",
                   Join({MakePackets(0, 6), kGarbageWithSyncs, MakePackets(6, 20)}), -1, Range(0, 20), -1},
        ReaderCase{"TruncatedTail", "a truncated tail loses only the cut packet", DropBack(MakePackets(0, 20), 100),
                   -1, Range(0, 19), -1},
        ReaderCase{"ShortFile", "a file shorter than six packets is delivered whole", MakePackets(0, 3), -1, Range(0, 3), -1},
        ReaderCase{"GarbageBeforeLastThree", "garbage just before the last three packets still lets them through",
                   Join({MakePackets(0, 10), kFalseSync, MakePackets(10, 13)}), -1, Range(0, 13), -1},
        ReaderCase{"CutPacketInStream", "a packet cut short mid-stream loses itself, not the next one",
                   Join({MakePackets(0, 6), DropBack(MakePackets(6, 7), 88), MakePackets(7, 20)}), -1,
                   Concat({Range(0, 6), Range(7, 20)}), -1},
        ReaderCase{"GarbageBeginningWithSync", "garbage that begins with a sync byte swallows no packet",
                   Join({MakePackets(0, 6), Bytes{0x47}, Bytes(60, 0x11), MakePackets(6, 20)}), -1, Range(0, 20), -1},
        ReaderCase{"LoneSyncAtEnd", "a lone sync byte after garbage at the very end is no packet",
                   Join({MakePackets(0, 10), Bytes(5, 0x00), Bytes{0x47}, Bytes(187, 0x12)}), -1, Range(0, 10), -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the first `keep` bytes, sync byte included, so the piece begins like a real packet and the
// next one starts 188 - keep bytes early.
Bytes Cut(int id, size_t keep)
{
    return DropBack(MakePacket(id), 188 - keep);
}

Bytes WithoutSync(Bytes packet)
{
    // Only the value changes, not the length, so the packets after it stay on the same 188-byte
    // grid.
    packet[0] = 0x46;
    return packet;
}

// Garbage of `length` bytes (none a sync byte) with sync bytes at the given offsets.
Bytes Garbage(size_t length, std::initializer_list<size_t> syncs)
{
    // The offsets must lie below `length`. Garbage(239, {0, 188}) shows why the spacing matters:
    // its first 188 bytes are followed by a sync byte and pass as a packet, recorded as -1, while
    // the 51 bytes left also begin with a sync byte but must not take bytes from the packet behind
    // them.
    Bytes garbage(length, 0x5A);
    for (size_t at : syncs)
        garbage[at] = 0x47;
    return garbage;
}

// Faults close together: every packet that arrives whole is delivered, whatever the
// garbage before it holds.
INSTANTIATE_TEST_SUITE_P(
    GarbageShapes, ReaderTable,
    ::testing::Values(
        ReaderCase{"SecondFaultSoonAfterGarbageWithSyncs",
                   "after garbage holding false sync bytes, the packets before the next fault are kept",
                   Join({MakePackets(0, 6), kGarbageWithSyncs, MakePackets(6, 8), kStray, MakePackets(8, 20)}), -1,
                   Range(0, 20), -1},
        ReaderCase{"CutPacketRightAfterGarbageWithSyncs",
                   "garbage holding false sync bytes, then one whole packet, then a cut one",
                   Join({MakePackets(0, 6), kGarbageWithSyncs, MakePackets(6, 7), Cut(7, 100), MakePackets(8, 20)}),
                   -1, Concat({Range(0, 7), Range(8, 20)}), -1},
        ReaderCase{"TwoCutPacketsOneApart", "a cut packet, one whole packet, another cut packet",
                   Join({MakePackets(0, 6), Cut(6, 100), MakePackets(7, 8), Cut(8, 100), MakePackets(9, 20)}), -1,
                   Concat({Range(0, 6), Range(7, 8), Range(9, 20)}), -1},
        ReaderCase{"GarbageBeginningWithSyncThenCutPacket",
                   "garbage beginning with a sync byte, one whole packet, then a cut one",
                   Join({MakePackets(0, 6), Garbage(60, {0}), MakePackets(6, 7), Cut(7, 40), MakePackets(8, 20)}), -1,
                   Concat({Range(0, 7), Range(8, 20)}), -1},
        ReaderCase{"SyncsAtPacketSpacingInGarbage",
                   "garbage holding sync bytes 188 apart, ending mid-packet before a whole one: its first 188 "
                   "bytes pass as a packet, its tail swallows nothing",
                   Join({MakePackets(0, 6), Garbage(239, {0, 188}), MakePackets(6, 7), Cut(7, 90), MakePackets(8, 20)}),
                   -1, Concat({Range(0, 6), {-1}, Range(6, 7), Range(8, 20)}), -1},
        ReaderCase{"FalseStartConfirmedByTheNextPacketsBody",
                   "a sync byte in garbage that the next packet's body seems to confirm swallows nothing",
                   Join({MakePackets(0x30, 0x36), Garbage(39, {1}), MakePackets(0x36, 0x40)}), -1,
                   Range(0x30, 0x40), -1},
        ReaderCase{"SyncByteHitBeforeRepeatedBodyByte",
                   "a packet whose sync byte was hit leaves the grid in place, though two bodies repeat a sync byte",
                   Join({MakePackets(0x30, 0x37), WithoutSync(MakePacket(0x37)), MakePackets(0x38, 0x40)}), -1,
                   Concat({Range(0x30, 0x37), Range(0x38, 0x40)}), -1},
        ReaderCase{"ShortRunBeforeSync", "three stray bytes, one of them a sync byte, right before a packet",
                   Join({MakePackets(0, 6), Garbage(3, {1}), MakePackets(6, 20)}), -1, Range(0, 20), -1},
        ReaderCase{"CutPacketAfterFalseStart", "a false start, then a cut packet, then whole ones",
                   Join({MakePackets(0, 6), Garbage(30, {5}), Cut(6, 120), MakePackets(7, 20)}), -1,
                   Concat({Range(0, 6), Range(7, 20)}), -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The codes 1, 188 and -3 would read as success, a packet or a time-out if passed on, so the
// reader must return -2 for them. The -5 collides with nothing and comes through unchanged. The
// eight packets before the end must arrive in each case.
INSTANTIATE_TEST_SUITE_P(
    EndCodes, ReaderTable,
    ::testing::Values(
        ReaderCase{"PluginCodeOne", "a plug-in code of 1 is not success", MakePackets(0, 8), 1, Range(0, 8), -2},
        ReaderCase{"PluginCode188", "a plug-in code of 188 is not a packet", MakePackets(0, 8), 188, Range(0, 8), -2},
        ReaderCase{"PluginCodeTimeout", "a plug-in code of -3 is not a time-out", MakePackets(0, 8), -3, Range(0, 8), -2},
        ReaderCase{"PluginOwnCode", "a plug-in's own code is passed on", MakePackets(0, 8), -5, Range(0, 8), -5}),
    [](const auto& info) { return std::string(info.param.name); });

// Both failures go through the same reader, so a failed Open must also leave it fit for another
// attempt.
TEST(TSPacketReader, OpenWithoutSourceOrWithFailingSourceFails)
{
    CTSPacketReader reader;
    EXPECT_EQ(reader.Open(nullptr, nullptr, nullptr), 0);
    auto refusing = std::make_unique<CMemorySource>(MakePackets(0, 10));
    refusing->m_startResult = 0;
    EXPECT_EQ(reader.Open(nullptr, std::move(refusing), nullptr), 0);
    // After a refused start the reader holds no source, and ReadPacket returns 0 instead of
    // reading.
    EXPECT_EQ(reader.Source(), nullptr);
    uint8_t packet[188];
    EXPECT_EQ(reader.ReadPacket(packet), 0);
}

TEST(TSPacketReader, GarbageOnlyFailsToOpen)
{
    CTSPacketReader reader;
    Bytes garbage(20000);
    // A fixed seed gives the same garbage in every run. The unsigned arithmetic wraps at 32 bits
    // by definition, and the top byte is taken because the low bits of such a generator repeat
    // quickly. Sync values can turn up by chance, so Open has to reject them for lack of a regular
    // spacing.
    uint32_t state = 12345;
    for (uint8_t& byte : garbage) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    EXPECT_EQ(reader.Open(nullptr, std::make_unique<CMemorySource>(garbage), nullptr), 0);
    EXPECT_EQ(reader.Source(), nullptr);
}

TEST(TSPacketReader, TimeOutKeepsTheBytesAlreadyBuffered)
{
    const Bytes stream = MakePackets(0, 20);
    auto source = std::make_unique<CMemorySource>(stream);
    CMemorySource* feed = source.get();
    // The cut is at byte 1980, so ten whole packets and 100 bytes of the eleventh can be read
    // before the release.
    feed->HoldBackFrom(10 * 188 + 100);  // packet 10 arrives in two parts
    CTSPacketReader reader;
    reader.SetTimeout(50);
    ASSERT_EQ(reader.Open(nullptr, std::move(source), nullptr), 1);
    uint8_t packet[188];
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(reader.ReadPacket(packet), 188);
        ids.push_back(packet[187]);
    }
    EXPECT_EQ(reader.ReadPacket(packet), CTSPacketReader::kTimeout);
    // The partial packet must stay buffered: if the time-out threw its 100 bytes away, id 10 would
    // be missing from the list below.
    EXPECT_EQ(reader.Buffered(), 100u);
    feed->ReleaseHeld();
    // Goes on with the same reader, without a new Open, until the source ends.
    for (int result = reader.ReadPacket(packet); result == 188; result = reader.ReadPacket(packet))
        ids.push_back(packet[187]);
    EXPECT_EQ(ids, Range(0, 20));
}

// A time-out in Open is not a failure: the source stays in the reader, unlike after a result of 0,
// and once data arrives ReadPacket delivers from packet 0 without a second Open.
TEST(TSPacketReader, OpenWithoutDataYetReportsTimeOutAndKeepsTheSource)
{
    auto source = std::make_unique<CMemorySource>(MakePackets(0, 20));
    source->HoldBackFrom(0);
    CMemorySource* feed = source.get();
    CTSPacketReader reader;
    reader.SetTimeout(30);
    EXPECT_EQ(reader.Open(nullptr, std::move(source), nullptr), CTSPacketReader::kTimeout);
    ASSERT_NE(reader.Source(), nullptr);
    feed->ReleaseHeld();
    uint8_t packet[188];
    EXPECT_EQ(reader.ReadPacket(packet), 188);
    EXPECT_EQ(packet[187], 0);
}

// The six packets in front of the held-back part are enough for Open and the first reads. The
// seventh read finds no data and would wait, but the flag is already set.
TEST(TSPacketReader, StopFlagCutsThePollShort)
{
    auto source = std::make_unique<CMemorySource>(MakePackets(0, 10));
    source->HoldBackFrom(6 * 188);
    CTSPacketReader reader;
    std::atomic<bool> stop{false};
    reader.SetStopFlag(&stop);
    // Far longer than the limit checked at the end, so a quick return must come from the flag and
    // not from the time-out.
    reader.SetTimeout(60000);
    ASSERT_EQ(reader.Open(nullptr, std::move(source), nullptr), 1);
    uint8_t packet[188];
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(reader.ReadPacket(packet), 188);
    stop = true;
    const DWORD start = GetTickCount();
    EXPECT_EQ(reader.ReadPacket(packet), CTSPacketReader::kTimeout);
    // The difference of two DWORD values stays right when the tick counter wraps: from 0xFFFFFFF0
    // to 0x10 it is 32.
    EXPECT_LT(GetTickCount() - start, 1000u);
}

}  // namespace
