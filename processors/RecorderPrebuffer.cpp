/*
 * Delays packets through a ring buffer sized from the measured packet rate. Feed moves through
 * measuring, filling and full, or to bypassed when memory runs out, and returns null while there
 * is nothing to record yet.
 */
#include "processors/RecorderPrebuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

const uint8_t* CRecorderPrebuffer::Feed(const uint8_t* packet, uint64_t tickMs, bool rateKnown, EEvent& event)
{
    event = EEvent::kNone;
    switch (m_state) {
    case EState::kBypassed:
        return packet;
    case EState::kMeasuring: {
        if (!rateKnown)
            return nullptr;
        // The span starts at the first packet with a known rate, not at construction.
        if (!m_measureStarted) {
            m_measureStarted = true;
            m_measureStartMs = tickMs;
        }
        ++m_measuredPackets;
        if (tickMs - m_measureStartMs < kMeasureMs)
            return nullptr;
        // 15000 packets in the 3 s give 5000 per second; a 10 s delay then needs 50000 slots,
        // about 9.4 MB.
        const uint64_t perSecond = m_measuredPackets * 1000 / kMeasureMs;
        const uint64_t wanted = perSecond * static_cast<uint64_t>(std::max(m_seconds, 0));
        // The lower bound also keeps the size above zero when the seconds are zero or negative.
        m_size = static_cast<size_t>(std::clamp<uint64_t>(wanted, kMinPackets, kMaxPackets));
        m_packets.reset(new (std::nothrow) uint8_t[m_size * kPacketSize]);
        if (!m_packets) {
            // Recording undelayed beats recording nothing.
            m_state = EState::kBypassed;
            event = EEvent::kAllocationFailed;
            return nullptr;
        }
        m_state = EState::kFilling;
        m_index = 0;
        event = EEvent::kFillingStarted;
        return nullptr;
    }
    case EState::kFilling:
        std::memcpy(&m_packets[m_index * kPacketSize], packet, kPacketSize);
        if (++m_index == m_size) {
            m_index = 0;
            m_state = EState::kFull;
            event = EEvent::kFilled;
        }
        return nullptr;
    case EState::kFull:
        // The slot at the index holds the oldest packet: hand it out, keep the new one.
        std::memcpy(m_out, &m_packets[m_index * kPacketSize], kPacketSize);
        std::memcpy(&m_packets[m_index * kPacketSize], packet, kPacketSize);
        if (++m_index == m_size)
            m_index = 0;
        // The caller must use this packet before the next Feed, which overwrites m_out.
        return m_out;
    }
    return nullptr;
}
