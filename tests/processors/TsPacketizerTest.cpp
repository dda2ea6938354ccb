// Cutting sections and PES packets into TS packets: headers, stuffing, counters, limits.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "processors/PsiSection.h"
#include "processors/TsPacketizer.h"

namespace {

// A short-form section of exactly `total` bytes with a recognisable body.
std::unique_ptr<CPsiSection> ShortSection(size_t total)
{
    auto s = std::make_unique<CPsiSection>();
    s->tableId = 0x72;
    s->sectionSyntaxIndicator = false;
    s->writePos = CPsiSection::kShortHeaderSize;
    // Each body byte equals its index modulo 256, so a shifted or lost byte shows up in a
    // comparison. Index 183 holds 0xB7, which can't be mistaken for 0xFF stuffing.
    for (size_t i = s->writePos; i < total; ++i)
        s->AppendByte(BYTE(i));
    s->Finalize();
    return s;
}

// Builds the header template that SectionsToTsPackets reads and whose counter it advances. Byte 0
// stays 0, so the sync byte 0x47 expected in the output has to come from the packetizer.
std::vector<BYTE> Template(WORD pid, BYTE counter)
{
    std::vector<BYTE> t(kTsPacketSize, 0);
    t[1] = BYTE(pid >> 8);
    t[2] = BYTE(pid & 0xFF);
    t[3] = counter;
    return t;
}

int Counter(const BYTE* packet)
{
    // The upper four bits hold scrambling and adaptation flags, so they are masked off.
    return packet[3] & 0x0F;
}

// Counts up from 1 and wraps after 255. The pattern repeats every 256 bytes, not every 184, so
// neighbouring payloads differ and a swapped packet is noticed.
std::vector<BYTE> Pes(size_t length)
{
    std::vector<BYTE> pes(length);
    std::iota(pes.begin(), pes.end(), BYTE(1));
    return pes;
}

}  // namespace

// The largest section that fits one packet: 188 bytes less 4 of header and 1 of pointer field
// leave 183.
TEST(SectionsToTsPackets, A183ByteSectionFillsOnePacket)
{
    auto section = ShortSection(183);
    auto tmpl = Template(0x0100, 5);
    std::vector<BYTE> out(4 * kTsPacketSize);
    ASSERT_EQ(SectionsToTsPackets(tmpl.data(), section.get(), out.data(), out.size()), kTsPacketSize);
    EXPECT_EQ(out[0], 0x47);
    // 0x41 is the start flag 0x40 joined with 0x01, the high bits of PID 0x0100.
    EXPECT_EQ(out[1], 0x41) << "payload unit start on the first packet";
    EXPECT_EQ(out[2], 0x00);
    EXPECT_EQ(out[3], 0x15) << "payload only, counter 5";
    EXPECT_EQ(out[4], 0x00) << "pointer field";
    EXPECT_EQ(std::memcmp(out.data() + 5, section->buffer.data(), 183), 0);
    EXPECT_EQ(Counter(tmpl.data()), 6) << "the template keeps the next counter";
}

// One byte more than the first packet holds. The second packet has no pointer field, so that byte
// sits at offset 4 and stuffing fills offsets 5 to 187.
TEST(SectionsToTsPackets, A184ByteSectionNeedsASecondPacketOfStuffing)
{
    auto section = ShortSection(184);
    auto tmpl = Template(0x1FFB, 15);
    tmpl[1] |= 0x80 | 0x20;  // caller's error and priority bits ride along
    std::vector<BYTE> out(4 * kTsPacketSize);
    ASSERT_EQ(SectionsToTsPackets(tmpl.data(), section.get(), out.data(), out.size()), 2 * kTsPacketSize);
    const BYTE* second = out.data() + kTsPacketSize;
    // PID 0x1FFB fills all five PID bits of this byte, so the first packet shows 0xFF and the
    // second 0xBF; only the start flag differs.
    EXPECT_EQ(out[1], 0x80 | 0x40 | 0x20 | 0x1F);
    EXPECT_EQ(second[1], 0x80 | 0x20 | 0x1F) << "no payload unit start on a continuation";
    EXPECT_EQ(Counter(out.data()), 15);
    EXPECT_EQ(Counter(second), 0) << "after 15 comes 0";
    EXPECT_EQ(second[4], section->buffer[183]);
    for (size_t i = 5; i < kTsPacketSize; ++i)
        ASSERT_EQ(second[i], 0xFF) << "byte " << i;
}

// The 10-byte section takes one packet; the 400-byte one is split into 183, 184 and 33 bytes.
// Sharing packets between sections would alter both the count and the start flags.
TEST(SectionsToTsPackets, EachSectionStartsANewPacketAndCountersRunOn)
{
    auto first = ShortSection(10);
    first->next = ShortSection(400);
    auto tmpl = Template(0x0011, 14);
    std::vector<BYTE> out(8 * kTsPacketSize);
    const size_t written = SectionsToTsPackets(tmpl.data(), first.get(), out.data(), out.size());
    ASSERT_EQ(written, 4 * kTsPacketSize);  // 1 + ceil((400 - 183) / 184) + 1
    EXPECT_EQ(SectionsPacketCount(first.get()), 4u);
    const int expected[4] = {14, 15, 0, 1};
    const bool starts[4] = {true, true, false, false};
    for (int p = 0; p < 4; ++p) {
        const BYTE* packet = out.data() + p * kTsPacketSize;
        EXPECT_EQ(Counter(packet), expected[p]);
        EXPECT_EQ((packet[1] & 0x40) != 0, starts[p]);
    }
    // Offset 188 begins the second packet; four header bytes and the pointer field put the table
    // id at 5 within it.
    EXPECT_EQ(out[kTsPacketSize + 5], 0x72) << "second section right behind its pointer field";
    // A later call carries on from the template.
    const size_t again = SectionsToTsPackets(tmpl.data(), first.get(), out.data(), out.size());
    ASSERT_EQ(again, written);
    // The first call used 14, 15, 0 and 1, so the template must now hold 2.
    EXPECT_EQ(Counter(out.data()), 2);
}

// Three packets need 564 bytes and the buffer has 386. Two would fit, so a packetizer that wrote
// until it ran out of room would be caught by the 0xAB fill. The unchanged template means a retry
// leaves no gap in the counter.
TEST(SectionsToTsPackets, RefusesATableLargerThanTheOutputAndLeavesAllUntouched)
{
    auto section = ShortSection(400);  // three packets
    auto tmpl = Template(0x0100, 7);
    const std::vector<BYTE> before = tmpl;
    std::vector<BYTE> out(2 * kTsPacketSize + 10, 0xAB);
    EXPECT_EQ(SectionsToTsPackets(tmpl.data(), section.get(), out.data(), out.size()), 0u);
    EXPECT_EQ(tmpl, before);
    for (BYTE b : out)
        ASSERT_EQ(b, 0xAB);
}

// PES data is padded in front by an adaptation field, not behind by 0xFF as sections are. With n
// payload bytes in the last packet, n below 184, the field's length byte is 183 - n: 182 gives 1,
// and 1 gives 182.
TEST(PesToTsPackets, PayloadAlwaysEndsTheLastPacket)
{
    struct Case {
        size_t length;
        size_t packets;
        int lastAdaptationLength;  // -1: payload only
        const char* why;
    };
    const Case cases[] = {
        {184, 1, -1, "exactly one payload"},
        {183, 1, 0, "adaptation field of length 0, no flags byte"},
        {182, 1, 1, "flags byte 0x00 and no stuffing"},
        {1, 1, 182, "one payload byte behind 181 stuffing bytes"},
        {368, 2, -1, "two full packets"},
        {369, 3, 182, "one byte spills into a third packet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<BYTE> pes = Pes(c.length);
        std::vector<BYTE> out(4 * kTsPacketSize);
        BYTE counter = 3;
        const size_t written = PesToTsPackets(0x1234, pes.data(), pes.size(), out.data(), out.size(), counter);
        ASSERT_EQ(written, c.packets * kTsPacketSize);
        EXPECT_EQ(counter, BYTE(3 + c.packets));
        EXPECT_EQ(out[1], 0x40 | 0x12);
        EXPECT_EQ(out[2], 0x34);
        const BYTE* last = out.data() + (c.packets - 1) * kTsPacketSize;
        // With a single packet the last is also the first and carries the start flag, so this
        // check applies only to longer input.
        if (c.packets > 1) {
            EXPECT_EQ(last[1], 0x12);
        }
        if (c.lastAdaptationLength < 0) {
            // 0x10 means payload only, 0x30 an adaptation field followed by payload.
            EXPECT_EQ(last[3] & 0x30, 0x10);
        } else {
            EXPECT_EQ(last[3] & 0x30, 0x30);
            EXPECT_EQ(last[4], c.lastAdaptationLength);
            if (c.lastAdaptationLength > 0) {
                EXPECT_EQ(last[5], 0x00);
            }
            // Stuffing starts behind the length byte at 4 and the flags byte at 5. For length 182
            // it covers offsets 6 to 186, leaving 187 for the payload byte.
            for (int i = 6; i < 5 + c.lastAdaptationLength; ++i)
                ASSERT_EQ(last[i], 0xFF);
        }
        // For 369 bytes this is 369 - 368 = 1; for 368 it is a full 184.
        const size_t lastPayload = c.length - (c.packets - 1) * 184;
        EXPECT_EQ(std::memcmp(last + kTsPacketSize - lastPayload, pes.data() + c.length - lastPayload, lastPayload),
                  0);
    }
}

// Each call makes five full payloads and one of 80 bytes. The caller's counter is passed by
// reference, so the calls yield 13, 14, 15, 0, 1, 2 and then 3 to 8. The buffer holds exactly six
// packets, which also shows that an exact fit is accepted.
TEST(PesToTsPackets, ConsecutiveCallsContinueTheCounterAcrossTheWrap)
{
    const std::vector<BYTE> pes = Pes(1000);  // 6 packets
    std::vector<BYTE> out(6 * kTsPacketSize);
    BYTE counter = 13;
    std::vector<int> seen;
    for (int call = 0; call < 2; ++call) {
        ASSERT_EQ(PesToTsPackets(0x20, pes.data(), pes.size(), out.data(), out.size(), counter), out.size());
        for (size_t p = 0; p < 6; ++p)
            seen.push_back(Counter(out.data() + p * kTsPacketSize));
    }
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], int((13 + i) % 16));
}

// 185 bytes are one more than a payload, so two packets are needed and only one fits. The counter
// must stay at 9, or the next packet sent would appear to follow a lost one.
TEST(PesToTsPackets, RefusesWhenThePacketsWouldNotFit)
{
    const std::vector<BYTE> pes = Pes(185);
    std::vector<BYTE> out(kTsPacketSize, 0xAB);
    BYTE counter = 9;
    EXPECT_EQ(PesToTsPackets(0x20, pes.data(), pes.size(), out.data(), out.size(), counter), 0u);
    EXPECT_EQ(counter, 9);
    EXPECT_EQ(out[0], 0xAB);
}
