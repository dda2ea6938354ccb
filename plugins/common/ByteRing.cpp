#include "plugins/common/ByteRing.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
constexpr auto kStopPollInterval = std::chrono::milliseconds(50);
}

CByteRing::CByteRing(size_t capacity) : m_buffer(capacity) {}

size_t CByteRing::Available() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_size;
}

void CByteRing::CopyIn(const uint8_t* bytes, size_t count) {
    size_t tail = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        tail = (m_head + m_size) % m_buffer.size();
    }
    const size_t first = std::min(count, m_buffer.size() - tail);
    std::memcpy(m_buffer.data() + tail, bytes, first);
    std::memcpy(m_buffer.data(), bytes + first, count - first);
    Commit(count);
}

void CByteRing::Commit(size_t count) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_size += count;
}

uint8_t* CByteRing::WaitForRoom(size_t& room, const std::atomic<bool>& stop, size_t minimum) {
    std::unique_lock<std::mutex> guard(m_lock);
    const size_t wanted = std::clamp<size_t>(minimum, 1, m_buffer.size());
    while (m_buffer.size() - m_size < wanted) {
        if (stop.load())
            return nullptr;
        m_wantedRoom = wanted;
        m_spaceFreed.wait_for(guard, kStopPollInterval);
    }
    m_wantedRoom = 0;
    const size_t tail = (m_head + m_size) % m_buffer.size();
    room = std::min(m_buffer.size() - m_size, m_buffer.size() - tail);
    return m_buffer.data() + tail;
}

bool CByteRing::TryPush(const uint8_t* bytes, size_t count) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (count > m_buffer.size() - m_size)
            return false;
    }
    CopyIn(bytes, count);
    return true;
}

bool CByteRing::PushWaiting(const uint8_t* bytes, size_t count, const std::atomic<bool>& stop) {
    if (count > m_buffer.size())
        return false;
    {
        std::unique_lock<std::mutex> guard(m_lock);
        while (count > m_buffer.size() - m_size) {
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
    const size_t capacity = m_buffer.size();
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
    std::lock_guard<std::mutex> guard(m_lock);
    m_head = (m_head + taken) % capacity;
    m_size -= taken;
    // A producer is woken only once the room it waits for is there.
    if (m_wantedRoom != 0 && capacity - m_size >= m_wantedRoom)
        m_spaceFreed.notify_all();
    return taken;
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
