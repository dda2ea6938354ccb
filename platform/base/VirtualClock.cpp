#include "platform/base/VirtualClock.h"

#include <atomic>
#include <ctime>

#include "platform/base/Kernel.h"

namespace marlevo::base {
namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kFileTimeAtUnixEpoch = 116444736000000000LL;
constexpr int64_t kFileTimeUnitsPerMs = 10000;
constexpr int64_t kFileTimeUnitsPerSecond = 10000000;

std::atomic<bool> g_virtual{false};
std::atomic<int64_t> g_virtualNowUs{0};
// The virtual UTC instant minus the virtual tick count, both in FILETIME
// units: one value, so a reader never sees half of a change.
std::atomic<int64_t> g_utcOffset{0};
std::atomic<ClockAdvanceListener> g_listener{nullptr};

void Notify()
{
    if (ClockAdvanceListener listener = g_listener.load())
        listener();
}

int64_t SystemUtcFileTime()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return kFileTimeAtUnixEpoch + int64_t(now.tv_sec) * kFileTimeUnitsPerSecond + now.tv_nsec / 100;
}

int64_t VirtualTicksAsFileTime()
{
    return g_virtualNowUs.load() * 10;
}

}  // namespace

void UseVirtualClock(ULONGLONG startMs)
{
    g_virtualNowUs.store(int64_t(startMs) * 1000);
    g_utcOffset.store(SystemUtcFileTime() - VirtualTicksAsFileTime());
    g_virtual.store(true);
    Notify();
}

void UseRealClock()
{
    g_virtual.store(false);
    Notify();
}

bool IsVirtualClock()
{
    return g_virtual.load();
}

void AdvanceVirtualClock(ULONGLONG milliseconds)
{
    AdvanceVirtualClockMicroseconds(int64_t(milliseconds) * 1000);
}

void AdvanceVirtualClockMicroseconds(int64_t microseconds)
{
    MoveVirtualClockQuietly(microseconds);
    if (g_virtual.load())
        Notify();
}

void MoveVirtualClockQuietly(int64_t microseconds)
{
    if (g_virtual.load())
        g_virtualNowUs.fetch_add(microseconds);
}

void NotifyClockAdvance()
{
    Notify();
}

int64_t VirtualClockMicroseconds()
{
    return g_virtualNowUs.load();
}

void SetVirtualUtc(int64_t unixMilliseconds)
{
    if (!g_virtual.load())
        return;
    g_utcOffset.store(kFileTimeAtUnixEpoch + unixMilliseconds * kFileTimeUnitsPerMs - VirtualTicksAsFileTime());
}

BOOL SetVirtualSystemTime(const SYSTEMTIME& utc)
{
    FILETIME fileTime;
    if (!SystemTimeToFileTime(&utc, &fileTime))
        return FALSE;
    const int64_t value = int64_t((uint64_t(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime);
    SetVirtualUtc((value - kFileTimeAtUnixEpoch) / kFileTimeUnitsPerMs);
    return TRUE;
}

int64_t CurrentUtcFileTime()
{
    if (g_virtual.load(std::memory_order_relaxed))
        return g_utcOffset.load() + VirtualTicksAsFileTime();
    return SystemUtcFileTime();
}

void SetClockAdvanceListener(ClockAdvanceListener listener)
{
    g_listener.store(listener);
}

}  // namespace marlevo::base

ULONGLONG GetTickCount64()
{
    if (marlevo::base::g_virtual.load(std::memory_order_relaxed))
        return ULONGLONG(marlevo::base::g_virtualNowUs.load(std::memory_order_relaxed) / 1000);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ULONGLONG(now.tv_sec) * 1000u + ULONGLONG(now.tv_nsec) / 1000000u;
}

// The C library's time() answers the same instant as GetSystemTime, so code
// that reads the date through it follows the virtual clock too. Defined in the
// program, it takes the place of the C library's for the whole process.
extern "C" time_t time(time_t* out) noexcept
{
    namespace base = marlevo::base;
    const int64_t units = base::CurrentUtcFileTime() - base::kFileTimeAtUnixEpoch;
    int64_t seconds = units / base::kFileTimeUnitsPerSecond;
    if (units % base::kFileTimeUnitsPerSecond < 0)
        --seconds;
    if (out != nullptr)
        *out = time_t(seconds);
    return time_t(seconds);
}
