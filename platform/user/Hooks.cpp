// Hook chains and the points where the window manager calls them.
#include <algorithm>
#include <map>
#include <utility>

#include "platform/user/Hooks.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// Keeps one process-wide table of hooks and runs them as chains. Installing puts a hook at the
// front, CallHooks starts the first one that fits the kind and the calling thread, and a procedure
// passes the event on by calling CallNextHookEx with its own handle. The lock covers searches and
// changes alone: a procedure runs from a copied record with the lock released, so it may itself
// set, remove or call hooks.
struct Hook {
    HHOOK handle;
    int kind;
    HOOKPROC procedure;
    DWORD threadId;  // 0: every thread
};

struct HookTable {
    std::mutex lock;
    std::vector<Hook> hooks;  // newest first
    // Counts from 1 so that no handle is null: null tells NextHook to start at the front, and in
    // `removed` it stands for no successor.
    uintptr_t nextHandle = 1;
    // A hook removed while it runs still passes its event on: its kind and
    // the hook that followed it (null: none).
    std::map<HHOOK, std::pair<int, HHOOK>> removed;
};

HookTable& Hooks()
{
    // Allocated once and not destroyed at exit, so a hook call made while statics are torn down
    // still finds it.
    static auto* table = new HookTable;
    return *table;
}

bool Applies(const Hook& hook, int kind, DWORD threadId)
{
    return hook.kind == kind && (hook.threadId == 0 || hook.threadId == threadId);
}

// The first hook of `kind` for the thread after `after` (from the start when null).
bool NextHook(int kind, DWORD threadId, HHOOK after, Hook& found)
{
    auto& table = Hooks();
    std::lock_guard guard(table.lock);
    bool passed = after == nullptr;
    for (const Hook& hook : table.hooks) {
        if (!passed) {
            passed = hook.handle == after;
            continue;
        }
        if (Applies(hook, kind, threadId)) {
            // Copied out, since the table may change as soon as the lock is released.
            found = hook;
            return true;
        }
    }
    return false;
}

}  // namespace

bool HasHook(int kind)
{
    const DWORD thread = GetCurrentThreadId();
    auto& table = Hooks();
    std::lock_guard guard(table.lock);
    return std::any_of(table.hooks.begin(), table.hooks.end(),
                       [&](const Hook& hook) { return Applies(hook, kind, thread); });
}

// 0 when no hook applies, which TakeInputMessage reads as the event not being taken.
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam)
{
    Hook first;
    if (!NextHook(kind, GetCurrentThreadId(), nullptr, first))
        return 0;
    return first.procedure(code, wParam, lParam);
}

}  // namespace marlevo::user

using namespace marlevo::user;

HHOOK SetWindowsHookExA(int kind, HOOKPROC procedure, HINSTANCE, DWORD threadId)
{
    const bool known = kind == WH_MSGFILTER || kind == WH_KEYBOARD || kind == WH_GETMESSAGE || kind == WH_CALLWNDPROC ||
                       kind == WH_CBT || kind == WH_MOUSE || kind == WH_CALLWNDPROCRET;
    // An unknown kind is reported as such even when the procedure is null too.
    if (!procedure || !known) {
        SetLastError(known ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    auto& table = Hooks();
    std::lock_guard guard(table.lock);
    Hook hook{reinterpret_cast<HHOOK>(table.nextHandle++), kind, procedure, threadId};
    table.hooks.insert(table.hooks.begin(), hook);
    return hook.handle;
}

BOOL UnhookWindowsHookEx(HHOOK handle)
{
    auto& table = Hooks();
    std::lock_guard guard(table.lock);
    auto it = std::find_if(table.hooks.begin(), table.hooks.end(), [&](const Hook& hook) { return hook.handle == handle; });
    if (it == table.hooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    const auto next = it + 1;
    // Recorded before the erase, which invalidates both iterators.
    table.removed[handle] = {it->kind, next != table.hooks.end() ? next->handle : nullptr};
    table.hooks.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK handle, int code, WPARAM wParam, LPARAM lParam)
{
    int kind = 0;
    // A null procedure means nothing found yet; only the branch for a removed hook fills it in.
    Hook found{nullptr, 0, nullptr, 0};
    {
        auto& table = Hooks();
        std::lock_guard guard(table.lock);
        auto it = std::find_if(table.hooks.begin(), table.hooks.end(), [&](const Hook& hook) { return hook.handle == handle; });
        if (it == table.hooks.end()) {
            // Unhooked meanwhile (by its own procedure, say): the chain goes on
            // from the hook that followed it, as the system's does.
            const auto gone = table.removed.find(handle);
            if (gone == table.removed.end())
                return 0;
            kind = gone->second.first;
            const HHOOK successor = gone->second.second;
            const auto from = std::find_if(table.hooks.begin(), table.hooks.end(),
                                           [&](const Hook& hook) { return hook.handle == successor; });
            const DWORD thread = GetCurrentThreadId();
            // Starts at the successor itself, not after it, and still checks Applies, because the
            // table mixes kinds and threads. With mouse hook C, keyboard hook B and mouse hook A
            // in that order, removing C records B; the search skips B and finds A.
            const auto next = std::find_if(from, table.hooks.end(),
                                           [&](const Hook& hook) { return Applies(hook, kind, thread); });
            if (next == table.hooks.end())
                return 0;
            found = *next;
        } else {
            kind = it->kind;
        }
    }
    // Both calls below come after the lock's block has ended, as the procedure may re-enter this
    // table.
    if (found.procedure != nullptr)
        return found.procedure(code, wParam, lParam);
    Hook next;
    if (!NextHook(kind, GetCurrentThreadId(), handle, next))
        return 0;
    return next.procedure(code, wParam, lParam);
}
