/*
 * Extracts big-endian bit fields from byte buffers in two ways. The free ReadBits is stateless: it
 * computes a position from its offsets and checks no buffer end. The class keeps a cursor, the
 * current byte plus its count of unread bits, which its reads and skips advance, so fields must be
 * consumed in stream order.
 */
#include "engine/BitReader.h"

namespace {

constexpr unsigned kMaxFieldBits = 32;
constexpr unsigned kMaxFieldBytes = 5;
constexpr unsigned kMaxExpGolombZeros = 32;

uint32_t ReadAlignedBytes(const uint8_t* p, unsigned count)
{
    uint32_t value = 0;
    for (unsigned i = 0; i < count / 8; ++i)
        value = (value << 8) | p[i];
    return value;
}

}  // namespace

uint32_t ReadBits(const uint8_t* buffer, unsigned byteOffset, unsigned bitOffset, unsigned count)
{
    if (count == 0)
        return 0;
    if (count > kMaxFieldBits)
        return kReadBitsInvalid;
    const uint8_t* p = buffer + byteOffset + bitOffset / 8;
    const unsigned shift = bitOffset % 8;
    if (shift == 0 && count % 8 == 0)
        return ReadAlignedBytes(p, count);
    // Bytes the field touches, rounded up: shift 6 and count 5 give 18 / 8 = 2, and dropLow is
    // then 16 - 6 - 5 = 5.
    const unsigned bytes = (shift + count + 7) / 8;
    if (bytes > kMaxFieldBytes)
        return kReadBitsInvalid;
    uint64_t window = 0;
    for (unsigned i = 0; i < bytes; ++i)
        window = (window << 8) | p[i];
    const unsigned dropLow = bytes * 8 - shift - count;
    const uint64_t mask = (count == 32) ? 0xFFFFFFFFull : ((1ull << count) - 1);
    return static_cast<uint32_t>((window >> dropLow) & mask);
}

CH264BitReader::CH264BitReader(const uint8_t* data, size_t length)
    : m_start(data), m_current(data), m_end(data + length)
{
}

uint32_t CH264BitReader::ReadBits(unsigned count)
{
    // As many bits at a time as the current byte holds: the header parsers of
    // every audio frame run through here.
    uint64_t value = 0;
    for (unsigned left = count < kMaxFieldBits ? count : kMaxFieldBits; left > 0;) {
        if (m_current >= m_end) {
            m_overrun = true;
            // The bits gathered so far stay right-aligned; no zeros are appended for the missing
            // ones.
            return static_cast<uint32_t>(value);
        }
        const unsigned take = left < m_bitsLeft ? left : m_bitsLeft;
        m_bitsLeft -= take;
        // m_bitsLeft is already reduced, so it equals the number of lower bits to shift out.
        value = (value << take) | ((*m_current >> m_bitsLeft) & ((1u << take) - 1u));
        left -= take;
        if (m_bitsLeft == 0) {
            ++m_current;
            m_bitsLeft = 8;
        }
    }
    return static_cast<uint32_t>(value);
}

void CH264BitReader::SkipBits(unsigned count)
{
    // Whole bytes first, so that long skips (SEI payloads) cost nothing per bit.
    while (count >= 8 && m_bitsLeft == 8 && m_current < m_end) {
        ++m_current;
        count -= 8;
    }
    while (count > 0) {
        const unsigned step = count > kMaxFieldBits ? kMaxFieldBits : count;
        ReadBits(step);
        count -= step;
        if (m_overrun)
            return;
    }
}

uint32_t CH264BitReader::ReadUe()
{
    unsigned zeros = 0;
    // The condition also consumes the 1 bit that ends the zero run.
    while (zeros < kMaxExpGolombZeros && !AtEnd() && ReadBits(1) == 0)
        ++zeros;
    if (zeros == 0)
        return 0;
    // For bits 00101, zeros is 2 and the suffix 01 is 1, giving 3 + 1 = 4.
    const uint64_t value = (1ull << zeros) - 1 + ReadBits(zeros);
    return static_cast<uint32_t>(value);
}

int32_t CH264BitReader::ReadSe()
{
    const uint32_t k = ReadUe();
    // Odd codes are positive, even ones zero or negative: 3 gives 2, 4 gives -2.
    if (k & 1u)
        return static_cast<int32_t>((k + 1) / 2);
    return -static_cast<int32_t>(k / 2);
}
