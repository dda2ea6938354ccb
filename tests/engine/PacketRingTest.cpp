// The packet ring keeps whole packets: a push that does not fit whole is
// refused and counted, and leaves the ring as it was.
#include <gtest/gtest.h>

#include <vector>

#include "engine/PacketRing.h"

namespace packet_ring_test {

namespace {

// Both the generator and the checks count in this unit, so the byte lengths in the cases follow
// the ring's own packet size.
constexpr size_t kPacket = CPacketRing::kPacketSize;

// Each packet is 0x47 followed by bytes that all equal first + i, so any byte after the first
// tells which packet it came from. Packets(50, 4) gives the marks 50, 51, 52 and 53.
std::vector<uint8_t> Packets(uint8_t first, size_t count)
{
    std::vector<uint8_t> bytes(count * kPacket);
    for (size_t i = 0; i < count; ++i) {
        bytes[i * kPacket] = 0x47;
        for (size_t j = 1; j < kPacket; ++j)
            bytes[i * kPacket + j] = static_cast<uint8_t>(first + i);
    }
    return bytes;
}

struct CPushCase {
    size_t alreadyStored;  // packets in a ring of 4 before the push
    size_t length;         // bytes pushed
    bool accepted;
    const char* why;
};

class PacketRingPush : public ::testing::TestWithParam<CPushCase> {};

TEST_P(PacketRingPush, StoresAllOrNothing)
{
    const CPushCase& c = GetParam();
    CPacketRing ring(4);
    const auto before = Packets(1, c.alreadyStored);
    // A push of zero bytes is itself a refused case, so filling the ring with nothing would fail
    // here and add one to the refusal count checked below.
    if (c.alreadyStored > 0) {
        ASSERT_TRUE(ring.Push(before.data(), before.size()));
    }
    // Four packets are built whatever the case, because c.length alone decides how much is pushed
    // and no case reads past 4 * kPacket.
    const auto pushed = Packets(50, 4);
    EXPECT_EQ(ring.Push(pushed.data(), c.length), c.accepted) << c.why;
    EXPECT_EQ(ring.RefusedPushes(), c.accepted ? 0u : 1u);
    const size_t expected = c.alreadyStored + (c.accepted ? c.length / kPacket : 0);
    ASSERT_EQ(ring.AvailablePackets(), expected);
    std::vector<uint8_t> out(4 * kPacket);
    ASSERT_EQ(ring.Pop(out.data(), 4), expected);
    for (size_t i = 0; i < expected; ++i) {
        // Stored packets come out before pushed ones. With two stored and two pushed the marks are
        // 1, 2, 50, 51. The last byte of each packet is compared, so a copy that stops short shows
        // up.
        const uint8_t mark = i < c.alreadyStored ? static_cast<uint8_t>(1 + i)
                                                 : static_cast<uint8_t>(50 + i - c.alreadyStored);
        EXPECT_EQ(out[i * kPacket + kPacket - 1], mark) << "packet " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacketRingPush,
    ::testing::Values(CPushCase{0, kPacket, true, "one packet into an empty ring"},
                      CPushCase{0, 4 * kPacket, true, "the ring holds its whole capacity"},
                      CPushCase{0, 100, false, "part of a packet is never stored"},
                      CPushCase{0, kPacket + 1, false, "a trailing part refuses the whole push"},
                      CPushCase{0, 0, false, "nothing to push"},
                      CPushCase{2, 3 * kPacket, false, "three packets into two free slots: none stored"},
                      CPushCase{2, 2 * kPacket, true, "exactly the free room"},
                      CPushCase{4, kPacket, false, "a full ring refuses"}));

TEST(PacketRing, PositionsWrapAndKeepOrder)
{
    CPacketRing ring(3);
    std::vector<uint8_t> out(kPacket);
    // Two packets a round do not divide evenly into three slots, so positions counted modulo 3
    // start the rounds at 0, 2, 1, 0 and so on, and some pushes cross the end of the ring.
    for (int round = 0; round < 10; ++round) {
        const auto two = Packets(static_cast<uint8_t>(round * 2), 2);
        ASSERT_TRUE(ring.Push(two.data(), two.size()));
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(ring.Pop(out.data(), 1), 1u);
            EXPECT_EQ(out[1], static_cast<uint8_t>(round * 2 + i));
        }
    }
    EXPECT_EQ(ring.Pop(out.data(), 1), 0u);
}

}  // namespace

}  // namespace packet_ring_test
