/*
 * Compares the calling thread with a window's owner and, in builds without NDEBUG, counts each
 * mismatch in an atomic that ForeignThreadWindowCalls reads.
 */
#include "platform/user/ThreadCheck.h"

#include <atomic>
#include <cstdio>

#include "platform/base/Kernel.h"

namespace marlevo::user {
namespace {

// Enough lines to show where a fault starts without flooding a test log.
constexpr unsigned kReportedLines = 16;

std::atomic<unsigned> g_foreignCalls{0};

}  // namespace

#ifdef NDEBUG

void CheckOwnerThread(HWND, DWORD, const char*) {}

#else

void CheckOwnerThread(HWND window, DWORD ownerThread, const char* call)
{
    const DWORD caller = GetCurrentThreadId();
    // With an owner of 0 there is no thread to compare with, so nothing counts.
    if (!ownerThread || caller == ownerThread)
        return;
    const unsigned count = g_foreignCalls.fetch_add(1, std::memory_order_relaxed) + 1;
    // The count includes this call: the 16th still prints, the 17th only counts.
    if (count <= kReportedLines)
        std::fprintf(stderr, "window check: %s(%p) called on thread %u; the window belongs to thread %u\n", call,
                     static_cast<void*>(window), unsigned(caller), unsigned(ownerThread));
}

#endif

unsigned ForeignThreadWindowCalls()
{
    return g_foreignCalls.load(std::memory_order_relaxed);
}

}  // namespace marlevo::user
