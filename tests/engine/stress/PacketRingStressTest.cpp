// One producer and one consumer hammer a small ring: every packet arrives
// once, in order and whole. Built twice: into the engine tests, and into a
// ThreadSanitizer executable (CTest label "tsan", scripts/tsan.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/PacketRing.h"

namespace {

constexpr size_t kPacket = CPacketRing::kPacketSize;
// The producer sends for a time rather than a count: a sanitized build on two
// busy cores moves a tenth of what an optimised one does in the same time. At
// least the floor, so that the ring wraps and fills many times over; at most
// the ceiling, which a quick machine reaches well within the time.
constexpr auto kSendingTime = std::chrono::seconds(2);
constexpr uint64_t kFewestPackets = 20000;
constexpr uint64_t kMostPackets = 200000;

// Every byte of a packet derives from its sequence number, so a torn packet
// (half of one, half of another) never passes the check.
void FillPacket(uint8_t* packet, uint64_t sequence)
{
    packet[0] = 0x47;
    std::memcpy(packet + 1, &sequence, sizeof sequence);
    for (size_t i = 1 + sizeof sequence; i < kPacket; ++i)
        packet[i] = static_cast<uint8_t>(sequence * 31 + i);
}

bool PacketIs(const uint8_t* packet, uint64_t sequence)
{
    uint8_t expected[kPacket];
    FillPacket(expected, sequence);
    return std::memcmp(packet, expected, kPacket) == 0;
}

}  // namespace

TEST(PacketRingStress, EveryPacketArrivesOnceInOrderAndWhole)
{
    CPacketRing ring(7);  // small and odd-sized: the positions wrap constantly
    std::atomic<uint64_t> sent{0};
    std::atomic<bool> done{false};
    std::thread producer([&] {
        const auto end = std::chrono::steady_clock::now() + kSendingTime;
        uint8_t batch[3 * kPacket];
        uint64_t next = 0;
        while (next < kMostPackets && (next < kFewestPackets || std::chrono::steady_clock::now() < end)) {
            const size_t count = 1 + next % 3 <= kMostPackets - next ? 1 + next % 3 : kMostPackets - next;
            for (size_t i = 0; i < count; ++i)
                FillPacket(batch + i * kPacket, next + i);
            if (ring.Push(batch, count * kPacket))
                next += count;
            else
                std::this_thread::yield();
        }
        sent.store(next);
        done.store(true);
    });
    uint64_t received = 0;
    uint64_t torn = 0;
    uint8_t out[4 * kPacket];
    for (;;) {
        const size_t count = ring.Pop(out, 1 + received % 4);
        for (size_t i = 0; i < count; ++i)
            torn += PacketIs(out + i * kPacket, received + i) ? 0 : 1;
        received += count;
        if (count != 0)
            continue;
        // Empty: finished once the producer has stopped and all it sent is here.
        if (done.load() && received >= sent.load())
            break;
        std::this_thread::yield();
    }
    producer.join();
    EXPECT_GE(received, kFewestPackets);
    EXPECT_EQ(received, sent.load());
    EXPECT_EQ(torn, 0u);
    EXPECT_EQ(ring.AvailablePackets(), 0u);
    EXPECT_GT(ring.RefusedPushes(), 0u) << "the ring never filled: the test did not stress the full case";
}
