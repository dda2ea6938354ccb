// The byte ring between a plug-in's reading thread and the engine: with a mirror,
// its held bytes are lent in one piece wherever they lie, across the ring's end too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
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

}  // namespace
