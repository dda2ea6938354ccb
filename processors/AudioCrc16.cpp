/*
 * Computes the CRC a byte at a time from a table and multiplies CRC values by powers of x. Both
 * treat a 16-bit word as a polynomial whose top bit is x^15.
 */
#include "processors/AudioCrc16.h"

#include <array>

namespace {

constexpr uint16_t kGenerator = 0x8005;
constexpr uint16_t kInverseOfX = 0xC002;  // x^15 + x^14 + x: times x gives 1 modulo the generator

std::array<uint16_t, 256> BuildTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Each entry is the byte times x^16 modulo the generator. For byte 1, seven shifts turn
        // 0x0100 into 0x8000, and the eighth drops the top bit and leaves 0x8005.
        uint16_t crc = static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ kGenerator : crc << 1);
        table[byte] = crc;
    }
    return table;
}

uint16_t TimesX(uint16_t value)
{
    return static_cast<uint16_t>((value & 0x8000) ? (value << 1) ^ kGenerator : value << 1);
}

uint16_t TimesInverseOfX(uint16_t value)
{
    return static_cast<uint16_t>((value & 1) ? (value >> 1) ^ kInverseOfX : value >> 1);
}

}  // namespace

const uint16_t* AudioCrc16Table()
{
    static const std::array<uint16_t, 256> table = BuildTable();
    return table.data();
}

uint16_t AudioCrc16(const uint8_t* bytes, size_t count, uint16_t crc)
{
    const uint16_t* table = AudioCrc16Table();
    for (size_t i = 0; i < count; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ table[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

uint16_t Crc16MulXPow(uint16_t value, long power)
{
    const uint16_t* table = AudioCrc16Table();
    // The table moves eight powers at once; the rest goes bit by bit, so 19 takes two table steps
    // and three single ones. Negative powers have only single steps: -32 takes 32.
    for (; power >= 8; power -= 8)
        value = static_cast<uint16_t>((value << 8) ^ table[value >> 8]);
    for (; power > 0; --power)
        value = TimesX(value);
    for (; power < 0; ++power)
        value = TimesInverseOfX(value);
    return value;
}
