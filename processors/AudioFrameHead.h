// The first bytes of one audio frame as they pass an output's delay line: a
// contiguous copy to parse and patch, and where each byte lives in the line.
//
// A frame header may be spread over several packets of its PID. Patched bytes go
// back through the kept pointers only while every packet that holds them is
// still inside the delay line, which the caller states as a reach in packet
// numbers; otherwise nothing is written, so a frame is changed whole or not at
// all and a reused slot is never touched.
#pragma once

#include <cstdint>

class CAudioFrameHead {
public:
    // Room for the largest Layer II side information (about 180 bytes after the
    // header) and the AC-3 bit stream information.
    static constexpr int kCapacity = 256;
    static constexpr int kMaxSegments = 16;

    void Clear()
    {
        m_have = 0;
        m_segmentCount = 0;
    }
    int Have() const { return m_have; }
    const uint8_t* Data() const { return m_copy; }
    uint8_t* Data() { return m_copy; }

    // Appends up to `count` bytes of a packet that sits in the delay line as
    // packet `packetNumber`. Returns the bytes taken: fewer when the copy or
    // the segment list is full.
    int Take(uint8_t* bytes, int count, uint64_t packetNumber);

    // Whether every packet holding bytes [first, first + count) has a number
    // above `now` - `reach`, that is, is still in the delay line.
    bool InReach(int first, int count, uint64_t now, uint64_t reach) const;

    // Copies bytes [first, first + count) of the copy back into the delay line.
    // The caller checked InReach.
    void WriteBack(int first, int count);

private:
    struct CSegment {
        uint8_t* bytes;         // in the delay line
        uint64_t packetNumber;
        int start;              // offset of bytes[0] in the copy
        int count;
    };

    uint8_t m_copy[kCapacity] = {};
    CSegment m_segments[kMaxSegments] = {};
    int m_have = 0;
    int m_segmentCount = 0;
};
