// Bounded byte FIFO between one producer thread (a device reader) and one
// consumer thread (the engine's input thread). Any thread may ask how full it
// is, which is what the UI's buffer overview does. One mutex guards the
// positions; bytes are copied outside it (the producer writes only free room,
// the consumer reads only held bytes), so neither side waits for the other's copy.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CByteRing {
public:
    explicit CByteRing(size_t capacity);
    CByteRing(const CByteRing&) = delete;
    CByteRing& operator=(const CByteRing&) = delete;

    size_t Capacity() const { return m_buffer.size(); }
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
    // Only while no producer runs (before its thread starts, after it ended).
    void Clear();
    // Wakes a producer waiting for space so it can see its stop flag.
    void WakeProducer();

private:
    void CopyIn(const uint8_t* bytes, size_t count);  // room checked; the producer's thread

    mutable std::mutex m_lock;
    std::condition_variable m_spaceFreed;
    std::vector<uint8_t> m_buffer;
    size_t m_head = 0;  // offset of the oldest byte
    size_t m_size = 0;  // bytes held
    size_t m_wantedRoom = 0;  // free bytes a waiting producer needs; 0 when none waits
};
