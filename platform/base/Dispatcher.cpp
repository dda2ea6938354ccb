// The wait dispatcher: WaitForSingleObject / WaitForMultipleObjects over every
// waitable kernel object, under one lock so that "wait all" is atomic.
#include <algorithm>
#include <chrono>
#include <unistd.h>

#include "platform/base/KernelObject.h"
#include "platform/base/ProgramClock.h"

namespace marlevo::kernel {

KernelObject::~KernelObject()
{
    // A negative descriptor means nothing to close. Otherwise it stays open until the last
    // reference to the object goes.
    if (m_hostClaimFd >= 0)
        ::close(m_hostClaimFd);
}

std::mutex& DispatcherLock()
{
    static std::mutex* lock = new std::mutex;  // used by threads that may outlive statics
    return *lock;
}

void Waitable::RemoveWaiter(Waiter* waiter)
{
    // Erases every entry equal to the waiter: an object listed twice in a wait-any call is cleared
    // by the first removal, and the second finds nothing.
    m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), waiter), m_waiters.end());
}

void Waitable::WakeWaiters()
{
    // Waking grants nothing: each woken thread runs TrySatisfy again under the lock, and one that
    // finds the object already taken goes back to sleep.
    for (Waiter* waiter : m_waiters)
        waiter->wake.notify_one();
}

namespace {

using Clock = marlevo::base::ProgramClock;

// The Waitable cast in CollectObjects relies on this: list only kinds whose class derives from
// Waitable.
bool IsWaitableKind(ObjectKind kind)
{
    return kind == ObjectKind::Event || kind == ObjectKind::Mutex || kind == ObjectKind::Semaphore ||
           kind == ObjectKind::Thread;
}

// Keeps a waiter registered with its objects for the duration of one wait.
class WaitRegistration {
public:
    WaitRegistration(std::vector<std::shared_ptr<Waitable>>& objects, Waiter& waiter)
        : m_objects(objects), m_waiter(waiter)
    {
    }
    ~WaitRegistration()
    {
        if (m_registered)
            for (auto& object : m_objects)
                object->RemoveWaiter(&m_waiter);
    }
    void Register()
    {
        if (m_registered)
            return;
        for (auto& object : m_objects)
            object->AddWaiter(&m_waiter);
        m_registered = true;
    }

private:
    std::vector<std::shared_ptr<Waitable>>& m_objects;
    Waiter& m_waiter;
    bool m_registered = false;
};

// Expects the dispatcher lock held. Returns WAIT_TIMEOUT when not satisfied now.
DWORD TrySatisfy(std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll, DWORD threadId)
{
    if (!waitAll) {
        // Wait-any takes the lowest signaled index and acquires that object alone. If Acquire
        // returns true for index 2, the result is 128 + 2 = 130.
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->IsSignaled(threadId))
                return (objects[i]->Acquire(threadId) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + DWORD(i);
        }
        return WAIT_TIMEOUT;
    }
    // Wait-all checks everything before it acquires anything, so a failed try leaves no object
    // taken.
    for (auto& object : objects)
        if (!object->IsSignaled(threadId))
            return WAIT_TIMEOUT;
    DWORD result = WAIT_OBJECT_0;
    // Acquire stands first in the condition so that it runs for every object, even after an
    // abandoned one has fixed the result.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->Acquire(threadId) && result == WAIT_OBJECT_0)
            result = WAIT_ABANDONED_0 + DWORD(i);
    return result;
}

bool CollectObjects(DWORD count, const HANDLE* handles, bool waitAll,
                    std::vector<std::shared_ptr<Waitable>>& objects)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    for (DWORD i = 0; i < count; ++i) {
        auto object = LookupHandle(handles[i]);
        if (!object || !IsWaitableKind(object->Kind())) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        auto waitable = std::static_pointer_cast<Waitable>(object);
        if (waitAll && std::find(objects.begin(), objects.end(), waitable) != objects.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);  // one object twice cannot be acquired atomically
            return false;
        }
        objects.push_back(std::move(waitable));
    }
    return true;
}

}  // namespace
}  // namespace marlevo::kernel

using namespace marlevo::kernel;

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    // These references keep the objects alive through the wait, even if another thread closes a
    // handle meanwhile.
    std::vector<std::shared_ptr<Waitable>> objects;
    if (!CollectObjects(count, handles, waitAll != FALSE, objects))
        return WAIT_FAILED;
    const DWORD threadId = GetCurrentThreadId();
    const bool forever = milliseconds == INFINITE;
    // Fixed once, so repeated wakes do not lengthen the wait. With INFINITE it is computed from 0
    // and not read.
    const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);

    Waiter waiter;
    // Declared before the registration and so released after it: waiters are removed while the
    // lock is still held.
    std::unique_lock lock(DispatcherLock());
    WaitRegistration registration(objects, waiter);
    for (;;) {
        const DWORD result = TrySatisfy(objects, waitAll != FALSE, threadId);
        if (result != WAIT_TIMEOUT)
            return result;
        if (!forever && Clock::now() >= deadline)
            return WAIT_TIMEOUT;
        // The lock has been held since the failed try, so a thread that needs it to signal cannot
        // slip in before the wait releases it.
        registration.Register();
        if (forever)
            waiter.wake.wait(lock);
        else
            marlevo::base::WaitUntil(waiter.wake, lock, deadline);
    }
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}
