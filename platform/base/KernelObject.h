// Internal to platform/base: kernel objects, the handle table and the wait
// dispatcher. Not for use outside the module.
//
// Locking: the signal state of every waitable object (and its waiter list) is
// guarded by the one dispatcher lock, DispatcherLock(). A wait for several
// objects therefore sees them all at one instant, which is what "wait all"
// needs. The handle table has its own lock and never takes the dispatcher's.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Kernel.h"

namespace marlevo::kernel {

enum class ObjectKind { Event, Mutex, Semaphore, Thread, File, Find };

class KernelObject {
public:
    explicit KernelObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~KernelObject();
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    ObjectKind Kind() const { return m_kind; }
    // Keeps the host-wide claim on the object's name until the object dies.
    void HoldHostClaim(int fd) { m_hostClaimFd = fd; }

private:
    ObjectKind m_kind;
    int m_hostClaimFd = -1;
};

// One blocked wait; registered with each object it waits for.
struct Waiter {
    std::condition_variable wake;
};

std::mutex& DispatcherLock();

// A waitable object. All members are guarded by DispatcherLock().
class Waitable : public KernelObject {
public:
    using KernelObject::KernelObject;

    // Whether a wait by thread `threadId` would be satisfied now.
    virtual bool IsSignaled(DWORD threadId) const = 0;
    // Consumes the signal for a satisfied wait (auto-reset, ownership, count).
    // Returns true when the wait was satisfied by abandonment.
    virtual bool Acquire(DWORD threadId) = 0;

    void AddWaiter(Waiter* waiter) { m_waiters.push_back(waiter); }
    void RemoveWaiter(Waiter* waiter);
    // Call with the dispatcher lock held, after the state became signalled.
    void WakeWaiters();

private:
    std::vector<Waiter*> m_waiters;
};

// ---- Handle table -------------------------------------------------------------

HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle, ObjectKind kind);
// Removes the handle; the object lives on while others hold it.
bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle, ObjectKind kind)
{
    return std::static_pointer_cast<T>(LookupHandle(handle, kind));
}

// ---- Named objects --------------------------------------------------------------

// Finds or records the object for `name` within the process and claims the
// name on the host. `existed` tells whether the name was already in use here
// or by another process. Returns null when the name is held by an object of
// another kind (ERROR_INVALID_HANDLE is then set).
std::shared_ptr<KernelObject> FindOrCreateNamed(const char* name, ObjectKind kind,
                                                 const std::shared_ptr<KernelObject>& created,
                                                 bool& existed);

}  // namespace marlevo::kernel
