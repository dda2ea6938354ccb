// A single-producer, single-consumer ring of whole 188-byte TS packets between
// a processor that makes packets and an output's pump thread.
//
// Thread contract: exactly one producer thread calls Push, exactly one
// consumer thread calls Pop; either may read the counters. The positions are
// free-running 64-bit counts: the producer alone advances m_written, the
// consumer alone m_read, each publishing with release after its copy and
// reading the other side's count with acquire before its own. Reset runs only
// while neither side is active (the output starts or is being deleted).
//
// A push is all or nothing: packets that do not fit whole are refused and
// counted, so the ring never holds part of a packet.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class CPacketRing {
public:
    static constexpr size_t kPacketSize = 188;
    static constexpr size_t kDefaultPackets = 5000;  // 940,000 bytes

    explicit CPacketRing(size_t capacityPackets = kDefaultPackets);
    CPacketRing(const CPacketRing&) = delete;
    CPacketRing& operator=(const CPacketRing&) = delete;

    // Producer. Stores all of `length` (a whole number of packets) or nothing;
    // false when refused (not whole packets, or not enough room).
    bool Push(const uint8_t* bytes, size_t length);
    // Consumer. Copies up to maxPackets whole packets into out; returns the count.
    size_t Pop(uint8_t* out, size_t maxPackets);

    size_t CapacityPackets() const { return m_capacityPackets; }
    size_t AvailablePackets() const;
    uint64_t RefusedPushes() const { return m_refused.load(std::memory_order_relaxed); }
    void Reset();

private:
    size_t m_capacityPackets;
    std::unique_ptr<uint8_t[]> m_buffer;
    alignas(64) std::atomic<uint64_t> m_written{0};  // packets; producer only
    alignas(64) std::atomic<uint64_t> m_read{0};     // packets; consumer only
    std::atomic<uint64_t> m_refused{0};              // producer only
};
