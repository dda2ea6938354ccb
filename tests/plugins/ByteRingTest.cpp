// The byte ring between a plug-in's reading thread and the engine: with a mirror,
// its held bytes are lent in one piece wherever they lie, across the ring's end too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "plugins/common/ByteRing.h"

namespace {

// Byte n of the stream the tests push.
uint8_t StreamByte(size_t n)
{
    return static_cast<uint8_t>(n * 7 + n / 251);
}

// Pushes `count` stream bytes from stream position `from`, in place or copied.
void Push(CByteRing& ring, size_t from, size_t count, bool inPlace)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = StreamByte(from + i);
    if (!inPlace) {
        ASSERT_TRUE(ring.TryPush(bytes.data(), count));
        return;
    }
    const std::atomic<bool> stop{false};
    for (size_t done = 0; done < count;) {
        size_t room = 0;
        uint8_t* at = ring.WaitForRoom(room, stop);
        ASSERT_NE(at, nullptr);
        const size_t step = std::min(room, count - done);
        std::memcpy(at, bytes.data() + done, step);
        ring.Commit(step);
        done += step;
    }
}

TEST(ByteRing, LendsItsHeldBytesInOnePieceAcrossItsEnd)
{
    constexpr size_t kCapacity = 1000;
    constexpr size_t kMirror = 300;
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "written in place" : "copied in");
        CByteRing ring(kCapacity, kMirror);
        size_t pushed = 0;
        size_t consumed = 0;
        // Uneven steps walk the ring's start through every region, its end included.
        for (int round = 0; round < 60; ++round) {
            const size_t step = 97 + static_cast<size_t>(round * 37) % 400;
            const size_t room = kCapacity - (pushed - consumed);
            Push(ring, pushed, std::min(step, room), inPlace);
            pushed += std::min(step, room);
            size_t count = 0;
            const uint8_t* lent = ring.Lend(count);
            ASSERT_EQ(count, std::min(pushed - consumed, kMirror));
            ASSERT_NE(lent, nullptr);
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(lent[i], StreamByte(consumed + i)) << "round " << round << ", byte " << i;
            const size_t drop = count - count / 3;
            ring.Consume(drop);
            consumed += drop;
            EXPECT_EQ(ring.Available(), pushed - consumed);
        }
    }
}

TEST(ByteRing, WithoutAMirrorNothingIsLentAndPopStillCopies)
{
    CByteRing ring(500);
    Push(ring, 0, 400, false);
    size_t count = 1;
    EXPECT_EQ(ring.Lend(count), nullptr);
    EXPECT_EQ(count, 0u);
    std::vector<uint8_t> out(400);
    EXPECT_EQ(ring.Pop(out.data(), out.size()), 400u);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], StreamByte(i));
}

// The consumer waits for a read's worth: not at all when it is held, until the
// producer's commit brings it (the wait's limit is far beyond the test's run, so
// only the commit can end it), or until the limit when nothing comes.
TEST(ByteRing, ConsumerWaitsForTheBytesItNeeds)
{
    constexpr size_t kWanted = 600;
    CByteRing ring(1000, 300);
    Push(ring, 0, kWanted, false);
    EXPECT_FALSE(ring.WaitForBytes(kWanted, 60'000'000));  // held already
    std::vector<uint8_t> out(kWanted);
    ASSERT_EQ(ring.Pop(out.data(), out.size()), kWanted);

    std::thread producer([&ring] {
        Push(ring, kWanted, 200, true);  // not enough yet
        Push(ring, kWanted + 200, 500, true);
    });
    ring.WaitForBytes(kWanted, 60'000'000);  // whether it came before the wait or during it
    const size_t held = ring.Available();
    producer.join();
    EXPECT_GE(held, kWanted);
    ASSERT_EQ(ring.Pop(out.data(), out.size()), kWanted);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], StreamByte(kWanted + i));

    // 100 bytes held, 600 wanted, nothing coming: the wait ends at its limit.
    EXPECT_TRUE(ring.WaitForBytes(kWanted, 1000));
    EXPECT_EQ(ring.Available(), 100u);
}

}  // namespace
