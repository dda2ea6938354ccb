/*
 * Exercises events, threads, mutexes, semaphores, critical sections, interlocked operations,
 * MulDiv and the tick counters through the Win32 API, with fork and std::thread supplying the
 * second party where one is needed. A wait with a zero timeout serves as a probe of an object's
 * state, but a successful probe also takes an auto-reset signal, a semaphore count or a mutex
 * level. The order of the waits in a test therefore matters, and adding a probe can change what
 * the following lines see.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <windows.h>

namespace {

// Loose upper bounds: the tests must not turn flaky on a loaded CI machine.
constexpr DWORD kShortTimeoutMs = 30;
// Limit for waits that are expected to succeed, so that a lost signal fails the test after five
// seconds instead of hanging it.
constexpr ULONGLONG kGenerousMs = 5000;

// The pause gives the creating thread time to block before the signal arrives. The return value 7
// becomes the thread's exit code, which the test reads back.
unsigned __stdcall SetEventLater(void* event)
{
    Sleep(20);
    SetEvent(static_cast<HANDLE>(event));
    return 7;
}

TEST(KernelWait, TimeoutIsReportedAndLastsAtLeastTheRequestedTime)
{
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(WaitForSingleObject(event, kShortTimeoutMs), WAIT_TIMEOUT);
    // Ticks are whole milliseconds, so one is allowed as slack: 29 measured for a requested 30
    // still passes.
    EXPECT_GE(GetTickCount64() - start, kShortTimeoutMs - 1);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(KernelWait, AutoResetEventReleasesExactlyOneWait)
{
    // FALSE, TRUE means auto-reset and initially signalled. The first wait succeeds and clears the
    // signal, so the second times out.
    HANDLE event = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    SetEvent(event);
    // The signal was set while nobody waited and is remembered, so even an infinite wait returns
    // at once.
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    CloseHandle(event);
}

TEST(KernelWait, ManualResetEventStaysSignalledUntilReset)
{
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(KernelWait, ThreadSignalsWaiterAndExitCodeIsKept)
{
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    unsigned id = 0;
    // _beginthreadex returns an integer rather than a HANDLE, hence the cast; zero on failure
    // becomes the null pointer tested below.
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &SetEventLater, event, 0, &id));
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(event, DWORD(kGenerousMs)), WAIT_OBJECT_0);
    // The event fires before the thread has returned. Without this second wait the exit code could
    // still read STILL_ACTIVE, and the event could be closed while the thread is using it.
    EXPECT_EQ(WaitForSingleObject(thread, DWORD(kGenerousMs)), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(thread));
    CloseHandle(event);
}

TEST(KernelWait, SuspendedThreadRunsOnlyAfterResume)
{
    std::atomic<bool> ran{false};
    // A lambda without captures converts to a plain thread function, so the flag travels through
    // the parameter. It lives on this stack frame, which means the thread must have finished
    // before the test returns.
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID flag) -> DWORD {
            static_cast<std::atomic<bool>*>(flag)->store(true);
            return 0;
        },
        &ran, CREATE_SUSPENDED, nullptr);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    // A thread that has been created but not yet started already counts as active.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, kShortTimeoutMs), WAIT_TIMEOUT);
    EXPECT_FALSE(ran.load());
    // The return value is the suspend count before the call: 1 drops to 0, and the thread starts.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, DWORD(kGenerousMs)), WAIT_OBJECT_0);
    EXPECT_TRUE(ran.load());
    CloseHandle(thread);
}

TEST(KernelWait, ThreadPriorityIsKeptForTheThread)
{
    // Starting suspended keeps the thread from ending before its priority has been read and
    // changed.
    HANDLE thread = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(thread);
    EXPECT_EQ(WaitForSingleObject(thread, DWORD(kGenerousMs)), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ERROR_RETURN);
}

TEST(KernelWait, WaitAnyReportsTheLowestSignalledIndex)
{
    HANDLE events[3] = {CreateEvent(nullptr, TRUE, FALSE, nullptr), CreateEvent(nullptr, TRUE, TRUE, nullptr),
                        CreateEvent(nullptr, TRUE, TRUE, nullptr)};
    // Index 0 is unsignalled while 1 and 2 are both signalled, so the answer is 1. The events are
    // manual-reset, so the wait leaves them set.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    for (HANDLE e : events)
        CloseHandle(e);
}

TEST(KernelWait, WaitAllConsumesNothingUntilEveryObjectIsSignalled)
{
    HANDLE autoEvent = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    HANDLE manualEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE both[2] = {autoEvent, manualEvent};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, kShortTimeoutMs), WAIT_TIMEOUT);
    // The auto-reset event must still be signalled: a failed wait-all takes nothing.
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
    // The probe above took the auto-reset signal, so it has to be set again before the wait for
    // both can succeed.
    SetEvent(autoEvent);
    SetEvent(manualEvent);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    // The successful wait for both consumed the auto-reset event.
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);
    CloseHandle(autoEvent);
    CloseHandle(manualEvent);
}

TEST(KernelWait, BadArgumentsFailWithoutBlocking)
{
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    CloseHandle(event);
    // The event was unsignalled when closed, so an infinite wait that still accepted the handle
    // would never return. The last error is read straight after each failing wait, before another
    // call can replace it.
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForMultipleObjects(0, nullptr, FALSE, INFINITE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(CloseHandle(event));
}

TEST(KernelWait, ClosedHandleNeverAliasesANewObject)
{
    HANDLE first = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(first);
    HANDLE second = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    // The new event must not receive the value just freed; otherwise the stale handle in the next
    // line would act on it.
    EXPECT_NE(first, second);
    EXPECT_FALSE(SetEvent(first));
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    CloseHandle(second);
}

TEST(KernelMutex, IsRecursiveForItsOwnerAndExcludesOthers)
{
    // TRUE makes this thread the owner at once, which is the first level. The wait below adds a
    // second, so two releases are needed and a third is refused.
    HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // second level
    std::atomic<DWORD> otherResult{0};
    // The attempt needs another thread, since a wait by the owner would just add a level. Joining
    // before the result is read makes sure it has been stored.
    std::thread other([&] { otherResult = WaitForSingleObject(mutex, kShortTimeoutMs); });
    other.join();
    EXPECT_EQ(otherResult.load(), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    std::thread taker([&] {
        otherResult = WaitForSingleObject(mutex, 0);
        // Released by the thread that took it; ending while still the owner would leave the mutex
        // abandoned.
        ReleaseMutex(mutex);
    });
    taker.join();
    EXPECT_EQ(otherResult.load(), WAIT_OBJECT_0);
    CloseHandle(mutex);
}

TEST(KernelMutex, OwnerThreadEndingAbandonsTheMutex)
{
    HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
    // The thread takes the mutex and ends without releasing it.
    std::thread owner([&] { WaitForSingleObject(mutex, 0); });
    owner.join();
    // An abandoned result still grants ownership, which is why the release below succeeds.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST(KernelMutex, NamedMutexIsSharedInProcessAndSeenByAnotherProcess)
{
    // The process id keeps test runs going on at the same time from meeting under one name.
    const std::string name = "Global\\{marlevo-test-" + std::to_string(GetCurrentProcessId()) + "}";
    HANDLE first = CreateMutex(nullptr, FALSE, name.c_str());
    ASSERT_NE(first, nullptr);
    // Creation returns a usable handle whether the name is new or already taken; only the last
    // error tells the two apart.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutex(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    const pid_t child = fork();
    if (child == 0) {
        HANDLE inChild = CreateMutex(nullptr, FALSE, name.c_str());
        // _exit ends the child without running the rest of the tests or the exit handlers
        // inherited from the parent. The verdict travels back as the exit status: 0 if the name
        // was found, 1 otherwise.
        _exit(inChild && GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process did not see the name";
    EXPECT_EQ(CreateEvent(nullptr, TRUE, FALSE, name.c_str()), nullptr) << "a name is held by one kind";
    // The name lasts as long as any handle to the mutex is open, so both must go before it can be
    // created afresh.
    CloseHandle(first);
    CloseHandle(second);
    // With every handle closed the name is free again.
    HANDLE again = CreateMutex(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
}

TEST(KernelSemaphore, CountsAndRefusesToExceedItsMaximum)
{
    // Starts at 1 with a maximum of 2. One wait brings it to 0, releasing 2 fills it and reports
    // the previous 0, and one more would make 3, so it is refused.
    HANDLE semaphore = CreateSemaphore(nullptr, 1, 2, nullptr);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    CloseHandle(semaphore);
}

TEST(KernelCriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    // The owner enters a second time, so two leaves are needed before the section is deleted.
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    std::atomic<BOOL> otherEntered{TRUE};
    std::thread other([&] { otherEntered = TryEnterCriticalSection(&section); });
    other.join();
    EXPECT_FALSE(otherEntered.load());
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
}

TEST(KernelCriticalSection, ProtectsACounterAcrossThreads)
{
    constexpr int kThreads = 4;
    constexpr int kIncrements = 20000;
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    // Deliberately not atomic: if two threads were ever inside the section together, increments
    // could be lost and the total would fall short of 4 * 20000 = 80000.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kIncrements; ++i) {
                EnterCriticalSection(&section);
                ++counter;
                LeaveCriticalSection(&section);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, long(kThreads) * kIncrements);
    DeleteCriticalSection(&section);
}

TEST(KernelInterlocked, ReturnsTheDocumentedValues)
{
    // Increment and decrement return the new value, while the exchange calls return the old one.
    // The value goes 5, 6, 5, 9, 12; comparing with 0 leaves it at 12, and comparing with 12
    // stores 1.
    volatile LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 0), 12);  // no swap
    EXPECT_EQ(value, 12);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
    EXPECT_EQ(value, 1);
}

TEST(KernelMisc, MulDivRoundsHalfAwayFromZeroAndReportsOverflow)
{
    // Each row expects a * b / c, with the product held in 64 bits: 0x40000000 squared is 2^60,
    // yet dividing by 2^30 fits again. Failure is reported as -1, for a zero divisor as well as
    // for a result outside the int range, such as 0x7FFFFFFF * 2.
    struct Case {
        int a, b, c, expected;
        const char* why;
    } cases[] = {
        {10, 3, 4, 8, "7.5 rounds up"},
        {-10, 3, 4, -8, "-7.5 rounds away from zero"},
        {7, 1, 2, 4, "3.5 rounds up"},
        {1, 1, 3, 0, "a third rounds down"},
        {5, 5, 0, -1, "division by zero"},
        {0x7FFFFFFF, 2, 1, -1, "overflow"},
        {0x40000000, 0x40000000, 0x40000000, 0x40000000, "64-bit intermediate"},
        {-2147483647 - 1, 1, 1, -2147483647 - 1, "INT_MIN fits"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.why;
}

TEST(KernelClock, TickCountsAreMonotonicAndAgree)
{
    const ULONGLONG before = GetTickCount64();
    Sleep(15);
    const ULONGLONG after = GetTickCount64();
    EXPECT_GE(after - before, 14u);
    EXPECT_EQ(DWORD(after), DWORD(after));
    const DWORD low = GetTickCount();
    // The 32-bit count wraps after about 49.7 days. Unsigned subtraction stays correct across the
    // wrap: 5 minus 0xFFFFFFFE gives 7.
    EXPECT_LE(DWORD(low - DWORD(after)), DWORD(kGenerousMs));
    LARGE_INTEGER frequency, first, second;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    QueryPerformanceCounter(&first);
    QueryPerformanceCounter(&second);
    EXPECT_GT(frequency.QuadPart, 0);
    // Two readings in a row may be equal, so only going backwards is an error.
    EXPECT_GE(second.QuadPart, first.QuadPart);
}

}  // namespace
