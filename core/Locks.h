// The project's lock types: a plain and a recursive mutex, and the holds that
// take them for a scope. They carry the thread-safety attributes of
// core/ThreadSafety.h, so that a field written GUARDED_BY one of them is
// checked by the compiler at every use; the standard library's own mutexes
// carry none. A condition variable waits on a CWaitableHold's Native() lock.
#pragma once

#include <mutex>

#include "core/ThreadSafety.h"

class CAPABILITY("mutex") CLock {
public:
    CLock() = default;
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

    void Lock() ACQUIRE() { m_mutex.lock(); }
    void Unlock() RELEASE() { m_mutex.unlock(); }
    bool TryLock() TRY_ACQUIRE(true) { return m_mutex.try_lock(); }
    // Takes the lock and gives it back at once: whoever held it has left.
    void WaitUntilFree() EXCLUDES(this)
    {
        Lock();
        Unlock();
    }

private:
    friend class CWaitableHold;
    std::mutex m_mutex;
};

class CAPABILITY("mutex") CRecursiveLock {
public:
    CRecursiveLock() = default;
    CRecursiveLock(const CRecursiveLock&) = delete;
    CRecursiveLock& operator=(const CRecursiveLock&) = delete;

    void Lock() ACQUIRE() { m_mutex.lock(); }
    void Unlock() RELEASE() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds the lock from construction to destruction.
template <class LockType>
class SCOPED_CAPABILITY CLockHold {
public:
    explicit CLockHold(LockType& lock) ACQUIRE(lock) : m_lock(lock) { m_lock.Lock(); }
    ~CLockHold() RELEASE() { m_lock.Unlock(); }
    CLockHold(const CLockHold&) = delete;
    CLockHold& operator=(const CLockHold&) = delete;

private:
    LockType& m_lock;
};

// Holds a CLock for a scope, except while a condition variable waits on
// Native(): the wait gives the lock back and takes it again before it returns,
// so to the code around it the lock is held throughout.
class SCOPED_CAPABILITY CWaitableHold {
public:
    explicit CWaitableHold(CLock& lock) ACQUIRE(lock) : m_hold(lock.m_mutex) {}
    ~CWaitableHold() RELEASE() {}
    CWaitableHold(const CWaitableHold&) = delete;
    CWaitableHold& operator=(const CWaitableHold&) = delete;

    // For a stretch of work without the lock inside the scope.
    void Unlock() RELEASE() { m_hold.unlock(); }
    void Lock() ACQUIRE() { m_hold.lock(); }
    std::unique_lock<std::mutex>& Native() { return m_hold; }

private:
    std::unique_lock<std::mutex> m_hold;
};
