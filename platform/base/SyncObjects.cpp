// Events, mutexes and semaphores.
#include <memory>
#include <thread>
#include <vector>

#include "platform/base/KernelObject.h"

namespace marlevo::kernel {
namespace {

// An event is one flag. With automatic reset, a successful wait clears it through Acquire, so one
// Set is used up by one wait; with manual reset it stays signaled until Reset. Setting it twice
// before a wait counts once.
class EventObject : public Waitable {
public:
    EventObject(bool manualReset, bool signaled)
        : Waitable(ObjectKind::Event), m_manualReset(manualReset), m_signaled(signaled)
    {
    }
    bool IsSignaled(DWORD) const override { return m_signaled; }
    bool Acquire(DWORD) override
    {
        if (!m_manualReset)
            m_signaled = false;
        // The result of Acquire says whether the object had been abandoned, which only a mutex can
        // be.
        return false;
    }
    void Set()
    {
        // The flag goes up before the wake, so a waiter that looks again finds the event signaled.
        m_signaled = true;
        WakeWaiters();
    }
    void Reset() { m_signaled = false; }

private:
    bool m_manualReset;
    bool m_signaled;
};

class MutexObject;

// Mutexes owned by the current thread; abandoned when the thread ends.
struct OwnedMutexes {
    // Weak references, so this list does not keep a mutex alive; entries whose mutex is gone are
    // skipped at thread end.
    std::vector<std::weak_ptr<MutexObject>> mutexes;
    ~OwnedMutexes();
};
thread_local OwnedMutexes t_owned;

class MutexObject : public Waitable, public std::enable_shared_from_this<MutexObject> {
public:
    MutexObject() : Waitable(ObjectKind::Mutex) {}

    // A mutex also counts as signaled for its present owner, which lets that thread acquire it
    // again without blocking itself.
    bool IsSignaled(DWORD threadId) const override { return m_count == 0 || m_owner == threadId; }
    bool Acquire(DWORD threadId) override
    {
        // Only the first acquisition records the owner and lists the mutex; later ones just deepen
        // the count. The list belongs to the calling thread, so this must run on the thread that
        // threadId names. Two acquisitions give a count of 2 and a single list entry, and take two
        // releases to undo.
        if (m_count++ == 0) {
            m_owner = threadId;
            t_owned.mutexes.push_back(weak_from_this());
        }
        // Abandonment is reported once, to the next acquirer, and then cleared.
        const bool abandoned = m_abandoned;
        m_abandoned = false;
        return abandoned;
    }
    // Expects the dispatcher lock held.
    bool Release(DWORD threadId)
    {
        if (m_count == 0 || m_owner != threadId)
            return false;
        // Waiters are woken only when the outermost hold ends, after the owner is cleared, so they
        // find the mutex free.
        if (--m_count == 0) {
            m_owner = 0;
            Forget();
            WakeWaiters();
        }
        return true;
    }
    // Expects the dispatcher lock held; the owning thread is ending.
    void Abandon()
    {
        m_count = 0;
        m_owner = 0;
        m_abandoned = true;
        WakeWaiters();
    }

private:
    void Forget()
    {
        // This searches the calling thread's own list, which is the right one because Release has
        // already checked that the caller is the owner.
        auto& list = t_owned.mutexes;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->lock().get() == this) {
                list.erase(it);
                return;
            }
        }
    }

    DWORD m_owner = 0;
    unsigned m_count = 0;  // recursion depth of the owner
    bool m_abandoned = false;
};

OwnedMutexes::~OwnedMutexes()
{
    // The dispatcher lock guards the mutex state that other threads read. Abandon leaves this list
    // alone, unlike Release, so the loop can walk it without entries vanishing underneath.
    std::lock_guard lock(DispatcherLock());
    for (auto& weak : mutexes)
        if (auto mutex = weak.lock())
            mutex->Abandon();
}

class SemaphoreObject : public Waitable {
public:
    SemaphoreObject(LONG count, LONG maximum) : Waitable(ObjectKind::Semaphore), m_count(count), m_maximum(maximum) {}
    bool IsSignaled(DWORD) const override { return m_count > 0; }
    bool Acquire(DWORD) override
    {
        --m_count;
        return false;
    }
    // Expects the dispatcher lock held.
    bool Release(LONG count, LONG* previous)
    {
        // Comparing with the room left avoids a sum that could overflow. With a maximum of 5 and a
        // count of 3, releasing 2 succeeds, while releasing 3 is refused and changes neither the
        // count nor the caller's previous value.
        if (count <= 0 || count > m_maximum - m_count)
            return false;
        if (previous)
            *previous = m_count;
        m_count += count;
        WakeWaiters();
        return true;
    }

private:
    LONG m_count;
    LONG m_maximum;
};

// Inserts a new or named object into the handle table and sets the last error
// the way creation functions report it.
HANDLE Publish(const char* name, ObjectKind kind, std::shared_ptr<KernelObject> created)
{
    bool existed = false;
    std::shared_ptr<KernelObject> object = created;
    // A null or empty name skips the name lookup, so the new object stays unnamed.
    if (name && *name) {
        object = FindOrCreateNamed(name, kind, created, existed);
        if (!object)
            return nullptr;
    }
    HANDLE handle = InsertHandle(object);
    // Success is written too, clearing any stale error: CreateMutexA reads this value to learn
    // whether its mutex is the new one.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

}  // namespace
}  // namespace marlevo::kernel

using namespace marlevo::kernel;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    return Publish(name, ObjectKind::Event, std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event)
{
    auto object = LookupAs<EventObject>(event, ObjectKind::Event);
    if (!object)
        return FALSE;
    std::lock_guard lock(DispatcherLock());
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto object = LookupAs<EventObject>(event, ObjectKind::Event);
    if (!object)
        return FALSE;
    std::lock_guard lock(DispatcherLock());
    object->Reset();
    return TRUE;
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name)
{
    auto created = std::make_shared<MutexObject>();
    HANDLE handle = Publish(name, ObjectKind::Mutex, created);
    // Ownership is granted only to the creator of a new mutex, as on Win32.
    if (handle && initialOwner && GetLastError() != ERROR_ALREADY_EXISTS) {
        std::lock_guard lock(DispatcherLock());
        created->Acquire(GetCurrentThreadId());
    }
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex)
{
    auto object = LookupAs<MutexObject>(mutex, ObjectKind::Mutex);
    if (!object)
        return FALSE;
    std::lock_guard lock(DispatcherLock());
    if (!object->Release(GetCurrentThreadId())) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name)
{
    // These limits establish a count between 0 and the maximum, which the subtraction in Release
    // relies on.
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Publish(name, ObjectKind::Semaphore, std::make_shared<SemaphoreObject>(initialCount, maximumCount));
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount)
{
    auto object = LookupAs<SemaphoreObject>(semaphore, ObjectKind::Semaphore);
    if (!object)
        return FALSE;
    std::lock_guard lock(DispatcherLock());
    if (!object->Release(releaseCount, previousCount)) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    return TRUE;
}
