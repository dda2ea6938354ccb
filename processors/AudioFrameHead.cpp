/*
 * Gathers a frame's first bytes from successive packets and remembers the source of each piece, so
 * that patched bytes can be returned to the same places.
 */
#include "processors/AudioFrameHead.h"

#include <algorithm>
#include <cstring>

int CAudioFrameHead::Take(uint8_t* bytes, int count, uint64_t packetNumber)
{
    // With 250 bytes held and 20 offered, only 6 are taken.
    const int taken = std::min(count, kCapacity - m_have);
    if (taken <= 0 || m_segmentCount == kMaxSegments)
        return 0;
    std::memcpy(m_copy + m_have, bytes, static_cast<size_t>(taken));
    m_segments[m_segmentCount++] = CSegment{bytes, packetNumber, m_have, taken};
    m_have += taken;
    return taken;
}

bool CAudioFrameHead::InReach(int first, int count, uint64_t now, uint64_t reach) const
{
    if (first < 0 || count < 0 || first + count > m_have)
        return false;
    for (int i = 0; i < m_segmentCount; ++i) {
        const CSegment& segment = m_segments[i];
        const bool overlaps = segment.start < first + count && first < segment.start + segment.count;
        // The test for a later packet number keeps the unsigned subtraction from wrapping. With
        // now 500 and reach 100, packet 401 passes and 400 does not.
        if (overlaps && (segment.packetNumber > now || now - segment.packetNumber >= reach))
            return false;
    }
    return true;
}

void CAudioFrameHead::WriteBack(int first, int count)
{
    for (int i = 0; i < m_segmentCount; ++i) {
        const CSegment& segment = m_segments[i];
        // Each segment gets only its overlap with the range: for bytes 2 to 7 and segments
        // starting at 0 and 4, the first receives 2 and 3, the second 4 onwards.
        const int from = std::max(first, segment.start);
        const int to = std::min(first + count, segment.start + segment.count);
        if (from < to)
            std::memcpy(segment.bytes + (from - segment.start), m_copy + from, static_cast<size_t>(to - from));
    }
}
