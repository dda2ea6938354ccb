// Bit-field readers shared by the table, header and elementary-stream parsers.
// Fields are read most significant bit first.
#pragma once

#include <cstddef>
#include <cstdint>

// Returned by ReadBits for a request it cannot serve (more than 32 bits, or a
// field spanning more than five bytes).
constexpr uint32_t kReadBitsInvalid = 0xFEFEFEFE;

// The `count` bits (0..32) that start `bitOffset` bits after buffer + byteOffset.
// The caller guarantees the bytes holding the field are readable.
uint32_t ReadBits(const uint8_t* buffer, unsigned byteOffset, unsigned bitOffset, unsigned count);

// Sequential reader over one H.264 NAL payload whose emulation-prevention bytes
// are already removed. Reads past the end yield missing bits (the value holds
// what was read) and set Overrun().
class CH264BitReader {
public:
    CH264BitReader(const uint8_t* data, size_t length);

    uint32_t ReadBits(unsigned count);  // count 0..32
    bool ReadFlag() { return ReadBits(1) != 0; }
    uint32_t ReadUe();                  // ue(v)
    int32_t ReadSe();                   // se(v)
    void SkipBits(unsigned count);

    bool AtEnd() const { return m_current >= m_end; }
    bool Overrun() const { return m_overrun; }
    size_t BytesLeft() const { return m_current < m_end ? static_cast<size_t>(m_end - m_current) : 0; }
    // Bytes any of whose bits were read or skipped so far.
    size_t BytesTouched() const
    {
        const size_t whole = static_cast<size_t>((m_current < m_end ? m_current : m_end) - m_start);
        return whole + (m_bitsLeft < 8 && m_current < m_end ? 1 : 0);
    }

private:
    const uint8_t* m_start;
    const uint8_t* m_current;
    const uint8_t* m_end;
    unsigned m_bitsLeft = 8;  // unread bits of *m_current; 8 at a byte boundary
    bool m_overrun = false;
};
