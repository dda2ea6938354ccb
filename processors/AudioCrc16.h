// The CRC-16 of AC-3 and E-AC-3 frames: generator x^16 + x^15 + x^2 + 1 (0x8005),
// most significant bit first, initial value 0, no final inversion.
//
// A frame carries its CRC words so that the CRC over the protected bytes is 0.
// That condition is linear in the bytes, so a patch that flips bits at one
// place can be compensated at another place by a fixed multiple of the flip:
// see Crc16MulXPow.
#pragma once

#include <cstddef>
#include <cstdint>

// The 256-entry table, built once on first use and shared by every thread.
const uint16_t* AudioCrc16Table();

// CRC of `count` bytes, continuing from `crc`.
uint16_t AudioCrc16(const uint8_t* bytes, size_t count, uint16_t crc = 0);

// value * x^power modulo the generator; `power` may be negative (x^-1 = 0xC002).
uint16_t Crc16MulXPow(uint16_t value, long power);
