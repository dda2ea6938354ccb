/*
 * Checks that CUnitBuffer keeps every byte in order when fixed-size and free-size appends are
 * mixed, and that a cleared buffer starts again in the same storage. A plain vector receives the
 * same bytes and serves as the reference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/PidReassembly.h"

namespace {

// Steps of 7 modulo 256 repeat only after 256 bytes, so within one block of up to 184 bytes a
// shifted or swapped byte shows.
std::vector<uint8_t> Counting(size_t count, uint8_t first)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(first + i * 7);
    return bytes;
}

// Appends of a size known when compiling (a whole number of pieces, or not)
// keep every byte in order, across the growth of an empty buffer and between
// appends of any size.
template <size_t Count>
void ExpectFixedAppendsKeepEveryByte()
{
    CUnitBuffer buffer;
    std::vector<uint8_t> expected;
    for (int round = 0; round < 40; ++round) {
        const std::vector<uint8_t> fixed = Counting(Count, static_cast<uint8_t>(round));
        buffer.appendFixed<Count>(fixed.data());
        expected.insert(expected.end(), fixed.begin(), fixed.end());
        if (round % 3 == 0) {
            // Adds 1 to 5 bytes, so later fixed appends start at uneven positions: with Count 184
            // the second one begins at 185.
            const std::vector<uint8_t> loose = Counting(static_cast<size_t>(round % 5) + 1, 0x80);
            buffer.append(loose.data(), loose.size());
            expected.insert(expected.end(), loose.begin(), loose.end());
        }
    }
    ASSERT_EQ(buffer.size(), expected.size()) << Count;
    EXPECT_EQ(std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size()), expected) << Count;
}

TEST(UnitBuffer, FixedAppendsKeepEveryByte)
{
    ExpectFixedAppendsKeepEveryByte<184>();
    ExpectFixedAppendsKeepEveryByte<16>();
    ExpectFixedAppendsKeepEveryByte<32>();
    ExpectFixedAppendsKeepEveryByte<17>();
}

TEST(UnitBuffer, ClearedBufferIsReusedFromItsStart)
{
    CUnitBuffer buffer;
    const std::vector<uint8_t> first = Counting(184, 1);
    const std::vector<uint8_t> second = Counting(184, 2);
    buffer.appendFixed<184>(first.data());
    buffer.appendFixed<184>(first.data());
    const uint8_t* storage = buffer.data();
    buffer.clear();
    buffer.appendFixed<184>(second.data());
    // The same address shows that clear kept the storage; 184 bytes fit where 368 were.
    EXPECT_EQ(buffer.data(), storage);
    EXPECT_EQ(std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size()), second);
}

}  // namespace
