// Threads over pthreads. Thread ids are assigned by the platform (small,
// unique for the life of the process) so that the creator knows the id
// before the new thread runs.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/base/KernelObject.h"

namespace marlevo::kernel {
namespace {

// Stands for whichever thread uses it, so it is compared by value before a handle is looked up.
#define MARLEVO_CURRENT_THREAD_PSEUDO ((HANDLE)(intptr_t)-2)

// Starts at 4 and steps by 4, so the first ids are 4, 8 and 12, and zero is left to mean that
// t_threadId has no id yet.
std::atomic<DWORD> g_nextThreadId{4};

DWORD AllocateThreadId()
{
    return g_nextThreadId.fetch_add(4);
}

thread_local DWORD t_threadId = 0;
thread_local int t_priority = THREAD_PRIORITY_NORMAL;

// One thread's state, shared by its handle and the running thread. The start gate has its own
// lock, m_gateLock, while completion is kept under the dispatcher lock.
class ThreadObject : public Waitable {
public:
    ThreadObject(unsigned (*start)(void*), void* argument, bool suspended)
        : Waitable(ObjectKind::Thread), m_start(start), m_argument(argument), m_suspended(suspended),
          m_id(AllocateThreadId())
    {
    }

    bool IsSignaled(DWORD) const override { return m_finished; }
    bool Acquire(DWORD) override { return false; }

    DWORD Id() const { return m_id; }

    // Runs on the new thread; `self` keeps the object alive until the end.
    static void* Trampoline(void* raw)
    {
        auto* holder = static_cast<std::shared_ptr<ThreadObject>*>(raw);
        // Takes over the creator's heap-held reference. It is declared before the lock below, so
        // it is released after that lock, and dropping the last reference here does not run the
        // destructor under it.
        std::shared_ptr<ThreadObject> self = std::move(*holder);
        delete holder;
        t_threadId = self->m_id;
        t_priority = self->m_priority;
        // Published before WaitUntilResumed reads the priority, while SetPriority stores the
        // priority before it reads this. Whichever comes second sees the other's value, so a
        // priority set during start-up is not lost.
        self->m_hostTid = static_cast<pid_t>(::syscall(SYS_gettid));
        self->WaitUntilResumed();
        const unsigned exitCode = self->m_start(self->m_argument);
        std::lock_guard lock(DispatcherLock());
        // Both change under one lock and before the wake, so a woken waiter finds the thread
        // finished with its exit code in place.
        self->m_exitCode = exitCode;
        self->m_finished = true;
        self->WakeWaiters();
        return nullptr;
    }

    // Returns the previous suspend count.
    DWORD Resume()
    {
        std::lock_guard lock(m_gateLock);
        // The gate opens once and is not shut again, so the count is 1 on the first call for a
        // suspended thread and 0 afterwards.
        const DWORD previous = m_suspended ? 1 : 0;
        m_suspended = false;
        m_gate.notify_all();
        return previous;
    }

    // Expects the dispatcher lock held.
    DWORD ExitCode() const { return m_finished ? m_exitCode : STILL_ACTIVE; }

    int Priority() const { return m_priority; }
    void SetPriority(int priority)
    {
        m_priority = priority;
        const pid_t tid = m_hostTid;
        if (tid != 0)
            ApplyNiceness(tid, priority);
    }

    // Linux applies PRIO_PROCESS with a thread id to that thread alone. THREAD_PRIORITY_HIGHEST is
    // 2 and gives -10; THREAD_PRIORITY_LOWEST is -2 and gives 10.
    static void ApplyNiceness(pid_t tid, int priority)
    {
        // Win32 priorities relative to normal, as nice values. Raising a
        // priority needs privileges the process may lack; that is not an error.
        int nice = 0;
        if (priority <= THREAD_PRIORITY_IDLE) nice = 19;
        else if (priority >= THREAD_PRIORITY_TIME_CRITICAL) nice = -15;
        else nice = -5 * priority;
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
    }

private:
    void WaitUntilResumed()
    {
        std::unique_lock lock(m_gateLock);
        // The predicate covers a Resume that came before the wait as well as spurious wake-ups.
        m_gate.wait(lock, [this] { return !m_suspended; });
        if (m_priority != THREAD_PRIORITY_NORMAL)
            ApplyNiceness(m_hostTid, m_priority);
    }

    unsigned (*m_start)(void*);
    void* m_argument;
    std::mutex m_gateLock;
    std::condition_variable m_gate;
    bool m_suspended;                      // guarded by m_gateLock
    const DWORD m_id;
    std::atomic<pid_t> m_hostTid{0};       // set by the thread itself
    std::atomic<int> m_priority{THREAD_PRIORITY_NORMAL};
    bool m_finished = false;               // guarded by the dispatcher lock
    unsigned m_exitCode = STILL_ACTIVE;    // guarded by the dispatcher lock
};

HANDLE StartThread(unsigned (*start)(void*), void* argument, size_t stackSize, bool suspended, DWORD* threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>(start, argument, suspended);
    // The handle is made before the thread, so the failure path below has to take it back.
    HANDLE handle = InsertHandle(thread);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Nothing joins the thread; its exit code is kept in the object instead.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, std::max(stackSize, size_t(PTHREAD_STACK_MIN)));
    // pthread_create passes one raw pointer, so the reference travels in a heap holder. The new
    // thread deletes it, or the failure path does when no thread ran.
    auto* holder = new std::shared_ptr<ThreadObject>(thread);
    pthread_t pthread;
    const int error = pthread_create(&pthread, &attributes, &ThreadObject::Trampoline, holder);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete holder;
        RemoveHandle(handle);
        SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : Win32ErrorFromErrno(error));
        return nullptr;
    }
    if (threadId)
        *threadId = thread->Id();
    return handle;
}

struct ThreadRoutine {
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
};

// Copies the routine and frees the heap record before the call, so nothing of it is left to clean
// up when the routine ends.
unsigned RunThreadRoutine(void* raw)
{
    ThreadRoutine routine = *static_cast<ThreadRoutine*>(raw);
    delete static_cast<ThreadRoutine*>(raw);
    return routine.start(routine.parameter);
}

std::shared_ptr<ThreadObject> LookupThread(HANDLE handle)
{
    return LookupAs<ThreadObject>(handle, ObjectKind::Thread);
}

}  // namespace
}  // namespace marlevo::kernel

using namespace marlevo::kernel;

uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned(__stdcall* start)(void*), void* argument,
                         unsigned initFlags, unsigned* threadId)
{
    DWORD id = 0;
    HANDLE handle = StartThread(start, argument, stackSize, (initFlags & CREATE_SUSPENDED) != 0, &id);
    // On failure the caller's threadId is left unwritten.
    if (handle && threadId)
        *threadId = id;
    return reinterpret_cast<uintptr_t>(handle);
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId)
{
    // Checked here because StartThread would see only RunThreadRoutine, which is never null.
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* routine = new ThreadRoutine{start, parameter};
    HANDLE handle = StartThread(&RunThreadRoutine, routine, stackSize, (creationFlags & CREATE_SUSPENDED) != 0, threadId);
    // No thread ran, so RunThreadRoutine will not free the record.
    if (!handle)
        delete routine;
    return handle;
}

HANDLE GetCurrentThread()
{
    return MARLEVO_CURRENT_THREAD_PSEUDO;
}

DWORD GetCurrentThreadId()
{
    if (t_threadId == 0)
        t_threadId = AllocateThreadId();  // a thread the platform did not start
    return t_threadId;
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(::getpid());
}

DWORD ResumeThread(HANDLE handle)
{
    auto thread = LookupThread(handle);
    if (!thread)
        return DWORD(-1);
    return thread->Resume();
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
{
    auto thread = LookupThread(handle);
    if (!thread || !exitCode) {
        if (thread)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // STILL_ACTIVE comes back while the thread runs; a thread that itself returns that value looks
    // the same.
    std::lock_guard lock(DispatcherLock());
    *exitCode = thread->ExitCode();
    return TRUE;
}

BOOL SetThreadPriority(HANDLE handle, int priority)
{
    // The calling thread may have no ThreadObject, so its priority is kept in a thread-local and
    // the niceness is applied through its own host id.
    if (handle == MARLEVO_CURRENT_THREAD_PSEUDO) {
        t_priority = priority;
        ThreadObject::ApplyNiceness(static_cast<pid_t>(::syscall(SYS_gettid)), priority);
        return TRUE;
    }
    auto thread = LookupThread(handle);
    if (!thread)
        return FALSE;
    thread->SetPriority(priority);
    return TRUE;
}

int GetThreadPriority(HANDLE handle)
{
    if (handle == MARLEVO_CURRENT_THREAD_PSEUDO)
        return t_priority;
    auto thread = LookupThread(handle);
    return thread ? thread->Priority() : THREAD_PRIORITY_ERROR_RETURN;
}

DWORD GetThreadIdOfHandle(HANDLE handle)
{
    if (handle == MARLEVO_CURRENT_THREAD_PSEUDO)
        return GetCurrentThreadId();
    auto thread = LookupThread(handle);
    return thread ? thread->Id() : 0;
}
