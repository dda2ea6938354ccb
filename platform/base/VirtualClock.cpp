#include "platform/base/VirtualClock.h"

#include <atomic>
#include <ctime>

#include "platform/base/Kernel.h"

namespace marlevo::base {
namespace {

std::atomic<bool> g_virtual{false};
std::atomic<ULONGLONG> g_virtualNow{0};
std::atomic<ClockAdvanceListener> g_listener{nullptr};

void Notify()
{
    if (ClockAdvanceListener listener = g_listener.load())
        listener();
}

}  // namespace

void UseVirtualClock(ULONGLONG startMs)
{
    g_virtualNow.store(startMs);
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
    if (!g_virtual.load())
        return;
    g_virtualNow.fetch_add(milliseconds);
    Notify();
}

void SetClockAdvanceListener(ClockAdvanceListener listener)
{
    g_listener.store(listener);
}

}  // namespace marlevo::base

ULONGLONG GetTickCount64()
{
    if (marlevo::base::g_virtual.load(std::memory_order_relaxed))
        return marlevo::base::g_virtualNow.load(std::memory_order_relaxed);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ULONGLONG(now.tv_sec) * 1000u + ULONGLONG(now.tv_nsec) / 1000000u;
}
