/*
 * Moves bytes through a fixed ring described by m_head and m_size: the held bytes start at m_head
 * and run forward, wrapping at m_capacity. The producer pushes whole blocks or fills the room from
 * WaitForRoom, and either way Commit makes the bytes visible. The consumer uses Pop, or Lend
 * followed by Consume, and both give room back through Drop. A waiting side records its need in
 * m_wantedRoom or m_wantedBytes, which the other side checks before it notifies.
 */
#include "plugins/common/ByteRing.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
// The stop flag is set outside the mutex, so a producer looks at it again at least this often even
// if nobody calls WakeProducer.
constexpr auto kStopPollInterval = std::chrono::milliseconds(50);
}

CByteRing::CByteRing(size_t capacity, size_t mirror)
    : m_capacity(capacity), m_mirror(std::min(mirror, capacity)), m_buffer(capacity + m_mirror) {}

size_t CByteRing::Available() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_size;
}

void CByteRing::CopyIn(const uint8_t* bytes, size_t count) {
    size_t tail = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The tail stays valid after the lock is released: Drop adds to m_head what it takes from
        // m_size, so a concurrent Pop does not move their sum around the ring.
        tail = (m_head + m_size) % m_capacity;
    }
    // With capacity 10, tail 8 and count 5, two bytes go to offsets 8 and 9 and three to offset 0
    // onwards.
    const size_t first = std::min(count, m_capacity - tail);
    std::memcpy(m_buffer.data() + tail, bytes, first);
    std::memcpy(m_buffer.data(), bytes + first, count - first);
    Commit(count);
}

// The written bytes are free room until Commit publishes them, and so are their
// copies in the mirror: the consumer reads neither meanwhile.
void CByteRing::Mirror(size_t start, size_t count) {
    // With capacity 10, mirror 4, start 8 and count 5, the first pass covers offsets 8 and 9 and
    // copies nothing; the second covers 0 to 2 and repeats them at 10 to 12.
    for (size_t done = 0; done < count && m_mirror != 0;) {
        const size_t at = (start + done) % m_capacity;
        const size_t step = std::min(count - done, m_capacity - at);
        if (at < m_mirror)
            std::memcpy(m_buffer.data() + m_capacity + at, m_buffer.data() + at, std::min(step, m_mirror - at));
        done += step;
    }
}

void CByteRing::Commit(size_t count) {
    if (m_mirror != 0) {
        size_t tail = 0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            tail = (m_head + m_size) % m_capacity;
        }
        // The mirror must be filled before m_size grows, or Lend could hand out old bytes past the
        // ring's end.
        Mirror(tail, count);
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_size += count;
    // A consumer is woken only once the bytes it waits for are there.
    if (m_wantedBytes != 0 && m_size >= m_wantedBytes)
        m_bytesCommitted.notify_one();
}

bool CByteRing::WaitForBytes(size_t minimum, unsigned timeoutUs) {
    std::unique_lock<std::mutex> guard(m_lock);
    // Zero would never wait and more than the capacity could never be met, so both are brought
    // into range.
    const size_t wanted = std::clamp<size_t>(minimum, 1, m_capacity);
    if (m_size >= wanted)
        return false;
    m_wantedBytes = wanted;
    m_bytesCommitted.wait_for(guard, std::chrono::microseconds(timeoutUs), [&] { return m_size >= wanted; });
    m_wantedBytes = 0;
    return true;
}

uint8_t* CByteRing::WaitForRoom(size_t& room, const std::atomic<bool>& stop, size_t minimum) {
    std::unique_lock<std::mutex> guard(m_lock);
    const size_t wanted = std::clamp<size_t>(minimum, 1, m_capacity);
    while (m_capacity - m_size < wanted) {
        if (stop.load())
            return nullptr;
        m_wantedRoom = wanted;
        m_spaceFreed.wait_for(guard, kStopPollInterval);
    }
    m_wantedRoom = 0;
    const size_t tail = (m_head + m_size) % m_capacity;
    // The room ends at the buffer's end and can be less than `minimum`: with capacity 10, head 3
    // and 5 held, 5 are free but the tail is 8, so room is 2.
    room = std::min(m_capacity - m_size, m_capacity - tail);
    return m_buffer.data() + tail;
}

bool CByteRing::TryPush(const uint8_t* bytes, size_t count) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The room found here can only grow before CopyIn runs, because the consumer only frees
        // bytes and this thread is the only producer.
        if (count > m_capacity - m_size)
            return false;
    }
    CopyIn(bytes, count);
    return true;
}

bool CByteRing::PushWaiting(const uint8_t* bytes, size_t count, const std::atomic<bool>& stop) {
    if (count > m_capacity)
        return false;
    {
        std::unique_lock<std::mutex> guard(m_lock);
        while (count > m_capacity - m_size) {
            if (stop.load())
                return false;
            m_wantedRoom = count;
            m_spaceFreed.wait_for(guard, kStopPollInterval);
        }
        m_wantedRoom = 0;
    }
    CopyIn(bytes, count);
    return true;
}

size_t CByteRing::Pop(uint8_t* destination, size_t count) {
    const size_t capacity = m_capacity;
    size_t head = 0;
    size_t taken = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        head = m_head;
        taken = std::min(count, m_size);
    }
    if (taken == 0)
        return 0;
    const size_t first = std::min(taken, capacity - head);
    std::memcpy(destination, m_buffer.data() + head, first);
    std::memcpy(destination + first, m_buffer.data(), taken - first);
    // The bytes are dropped only after they were copied out; until then they count as held and the
    // producer cannot overwrite them.
    std::lock_guard<std::mutex> guard(m_lock);
    Drop(taken);
    return taken;
}

void CByteRing::Drop(size_t count) {
    m_head = (m_head + count) % m_capacity;
    m_size -= count;
    // A producer is woken only once the room it waits for is there.
    if (m_wantedRoom != 0 && m_capacity - m_size >= m_wantedRoom)
        m_spaceFreed.notify_all();
}

const uint8_t* CByteRing::Lend(size_t& count) const {
    std::lock_guard<std::mutex> guard(m_lock);
    // With capacity 10, mirror 4, head 8 and 6 held, 4 bytes are lent from offsets 8 to 11, where
    // 10 and 11 repeat 0 and 1.
    count = std::min(m_size, m_mirror);
    return count != 0 ? m_buffer.data() + m_head : nullptr;
}

void CByteRing::Consume(size_t count) {
    std::lock_guard<std::mutex> guard(m_lock);
    Drop(std::min(count, m_size));
}

void CByteRing::Clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_head = 0;
    m_size = 0;
    m_spaceFreed.notify_all();
}

void CByteRing::WakeProducer() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_spaceFreed.notify_all();
}
