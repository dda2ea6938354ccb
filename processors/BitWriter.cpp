/*
 * Splits each value into pieces that fit the current byte, so a field may straddle bytes; the
 * position keeps advancing past the capacity.
 */
#include "processors/BitWriter.h"

void CBitWriter::WriteBits(DWORD value, int count)
{
    while (count > 0) {
        const int take = count < m_bitsLeft ? count : m_bitsLeft;
        const DWORD mask = (1u << take) - 1;
        // Takes the highest bits still unsent: with 3 bits free, the 8 bits of 0xA5 go out as 101,
        // then 00101 at the top of the next byte.
        const DWORD bits = (value >> (count - take)) & mask;
        const int shift = m_bitsLeft - take;
        if (m_pos < m_capacity) {
            BYTE& target = m_start[m_pos];
            target = BYTE((target & ~(mask << shift)) | (bits << shift));
        } else {
            m_overflowed = true;
        }
        m_bitsLeft -= take;
        count -= take;
        if (m_bitsLeft == 0) {
            ++m_pos;
            m_bitsLeft = 8;
        }
    }
}

void CBitWriter::AlignToByte()
{
    if (m_bitsLeft < 8)
        WriteBits(0, m_bitsLeft);
}

bool CBitWriter::PatchWord16(size_t offset, size_t value)
{
    if (value > 0xFFFF || offset + 2 > m_capacity)
        return false;
    m_start[offset] = BYTE(value >> 8);
    m_start[offset + 1] = BYTE(value & 0xFF);
    return true;
}
