// A recursive lock for data that one thread alone changes, and only while it holds
// the lock: it counts the holds that this writer thread gives back. A reader on
// another thread that read the count (any time, no lock) before it read the data
// under the lock may keep what it made from them for as long as the count stays
// the same; a hold of the writer's that changed nothing only costs it one rebuild.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/ThreadSafety.h"

class CAPABILITY("mutex") CWriterCountedLock {
public:
    // The writer is the thread that makes the lock.
    CWriterCountedLock() = default;
    CWriterCountedLock(const CWriterCountedLock&) = delete;
    CWriterCountedLock& operator=(const CWriterCountedLock&) = delete;

    void Lock() ACQUIRE() { m_mutex.lock(); }
    // Counted before the lock is given back: a reader that sees the count has moved
    // sees the changes made under the hold too.
    void Unlock() RELEASE()
    {
        if (std::this_thread::get_id() == m_writer)
            m_writerHolds.fetch_add(1, std::memory_order_release);
        m_mutex.unlock();
    }
    uint64_t WriterHolds() const { return m_writerHolds.load(std::memory_order_acquire); }

private:
    std::recursive_mutex m_mutex;
    const std::thread::id m_writer = std::this_thread::get_id();
    std::atomic<uint64_t> m_writerHolds{0};
};
