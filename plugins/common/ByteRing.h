// Bounded byte FIFO between one producer thread (a device reader) and one
// consumer thread (the engine's input thread). Any thread may ask how full it
// is, which is what the UI's buffer overview does. One mutex guards the
// positions; bytes are copied outside it (the producer writes only free room,
// the consumer reads only held bytes), so neither side waits for the other's copy.
// A ring made with a mirror repeats its first bytes past its end, so the consumer
// can also read its held bytes in place, in one piece, without a copy.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CByteRing {
public:
    // `mirror`: how many held bytes Lend gives in one piece at most (0: none lent).
    explicit CByteRing(size_t capacity, size_t mirror = 0);
    CByteRing(const CByteRing&) = delete;
    CByteRing& operator=(const CByteRing&) = delete;

    size_t Capacity() const { return m_capacity; }
    size_t Available() const;

    // Stores all bytes or none: false when they do not fit now.
    bool TryPush(const uint8_t* bytes, size_t count);
    // Waits until the bytes fit; false when stop became true first.
    bool PushWaiting(const uint8_t* bytes, size_t count, const std::atomic<bool>& stop);
    // The producer's in-place write: waits until at least `minimum` bytes are free
    // (at most the capacity), then gives the free bytes that follow each other in
    // the buffer (null when stop became true first). Commit tells how many of
    // them were filled.
    uint8_t* WaitForRoom(size_t& room, const std::atomic<bool>& stop, size_t minimum = 1);
    void Commit(size_t count);
    // Copies up to count bytes out; returns how many.
    size_t Pop(uint8_t* destination, size_t count);
    // The consumer's in-place read: the oldest held bytes in one piece (at most the
    // mirror's size; null when none are held or the ring has no mirror). They stay
    // until Consume drops them from the front.
    const uint8_t* Lend(size_t& count) const;
    void Consume(size_t count);
    // The consumer's wait for a producer: while fewer than `minimum` bytes are
    // held, waits until they are or `timeoutUs` passed, and returns true; false
    // at once when they are held already.
    bool WaitForBytes(size_t minimum, unsigned timeoutUs);
    // Only while no producer runs (before its thread starts, after it ended).
    void Clear();
    // Wakes a producer waiting for space so it can see its stop flag.
    void WakeProducer();

private:
    void CopyIn(const uint8_t* bytes, size_t count);  // room checked; the producer's thread
    // Repeats what was written at [start, start + count) (around the end) in the mirror.
    void Mirror(size_t start, size_t count);
    void Drop(size_t count);  // the lock held

    mutable std::mutex m_lock;
    std::condition_variable m_spaceFreed;
    std::condition_variable m_bytesCommitted;
    size_t m_capacity;
    size_t m_mirror;
    std::vector<uint8_t> m_buffer;  // the ring, then the mirror of its first bytes
    size_t m_head = 0;  // offset of the oldest byte
    size_t m_size = 0;  // bytes held
    size_t m_wantedRoom = 0;  // free bytes a waiting producer needs; 0 when none waits
    size_t m_wantedBytes = 0;  // held bytes a waiting consumer needs; 0 when none waits
};
