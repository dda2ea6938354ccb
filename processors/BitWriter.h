// Most-significant-bit-first writer over a caller's buffer. Every bit is set or
// cleared in place, so the buffer needs no clearing. Bits past the end are not
// written; Overflowed() then tells the caller that the output is incomplete.
#pragma once

#include <cstddef>

#include "platform/base/Types.h"

class CBitWriter {
public:
    CBitWriter(BYTE* start, size_t capacity) : m_start(start), m_capacity(capacity) {}

    // Writes the low `count` bits of `value` (1 to 32), most significant first.
    void WriteBits(DWORD value, int count);
    void WriteByte(BYTE value) { WriteBits(value, 8); }
    void WriteWord16(WORD value) { WriteBits(value, 16); }
    // Zero bits up to the next byte boundary.
    void AlignToByte();

    bool IsByteAligned() const { return m_bitsLeft == 8; }
    // Bytes touched from the start, a partly written byte included.
    size_t BytesWritten() const { return m_pos + (m_bitsLeft < 8 ? 1 : 0); }
    bool Overflowed() const { return m_overflowed; }
    // Big-endian 16-bit value at a byte offset already written; false when the
    // value does not fit 16 bits or the offset lies outside the buffer.
    bool PatchWord16(size_t offset, size_t value);

private:
    BYTE* m_start;
    size_t m_capacity;
    size_t m_pos = 0;    // current byte
    int m_bitsLeft = 8;  // free bits in the current byte, 8 down to 1
    bool m_overflowed = false;
};
