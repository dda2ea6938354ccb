/*
 * Passes packets between two threads without a lock, through a fixed circular buffer. Push and Pop
 * derive the fill level from the difference of two running counts, copy packet by packet, then
 * publish their own new count.
 */
#include "engine/PacketRing.h"

#include <algorithm>
#include <cstring>

// At least one packet of capacity keeps the slot modulo from dividing by zero.
CPacketRing::CPacketRing(size_t capacityPackets)
    : m_capacityPackets(std::max<size_t>(capacityPackets, 1)),
      m_buffer(new uint8_t[m_capacityPackets * kPacketSize])
{
}

bool CPacketRing::Push(const uint8_t* bytes, size_t length)
{
    const size_t packets = length / kPacketSize;
    const uint64_t written = m_written.load(std::memory_order_relaxed);
    const uint64_t read = m_read.load(std::memory_order_acquire);
    // With capacity 5000, written 5003 and read 10, 4993 packets wait and 7 fit; the next goes to
    // slot 3.
    const size_t room = m_capacityPackets - static_cast<size_t>(written - read);
    if (length == 0 || length % kPacketSize != 0 || packets > room) {
        m_refused.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    for (size_t i = 0; i < packets; ++i) {
        const size_t slot = static_cast<size_t>((written + i) % m_capacityPackets);
        std::memcpy(&m_buffer[slot * kPacketSize], bytes + i * kPacketSize, kPacketSize);
    }
    m_written.store(written + packets, std::memory_order_release);
    return true;
}

size_t CPacketRing::Pop(uint8_t* out, size_t maxPackets)
{
    const uint64_t read = m_read.load(std::memory_order_relaxed);
    const uint64_t written = m_written.load(std::memory_order_acquire);
    // An empty ring gives 0 at once; Pop does not wait for packets.
    const size_t count = std::min(static_cast<size_t>(written - read), maxPackets);
    for (size_t i = 0; i < count; ++i) {
        const size_t slot = static_cast<size_t>((read + i) % m_capacityPackets);
        std::memcpy(out + i * kPacketSize, &m_buffer[slot * kPacketSize], kPacketSize);
    }
    m_read.store(read + count, std::memory_order_release);
    return count;
}

size_t CPacketRing::AvailablePackets() const
{
    return static_cast<size_t>(m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire));
}

void CPacketRing::Reset()
{
    m_written.store(0, std::memory_order_relaxed);
    m_read.store(0, std::memory_order_relaxed);
    m_refused.store(0, std::memory_order_relaxed);
}
