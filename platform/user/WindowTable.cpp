// Process-wide table of window handles with generation counters, so that a
// handle of a destroyed window never reaches a window created later.
#include "platform/base/GenerationSlots.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

using Slots = GenerationSlots<WindowPtr>;

struct WindowTable {
    std::mutex lock;
    Slots slots;
};

WindowTable& Table()
{
    static auto* table = new WindowTable;  // threads may outlive static destruction
    return *table;
}

}  // namespace

HWND InsertWindow(const WindowPtr& window)
{
    auto& table = Table();
    std::lock_guard guard(table.lock);
    window->handle = Slots::HandleOf<HWND>(table.slots.Insert(window));
    return window->handle;
}

WindowPtr RequireWindow(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

WindowPtr LookupWindow(HWND handle)
{
    auto& table = Table();
    std::lock_guard guard(table.lock);
    WindowPtr* window = table.slots.Find(Slots::ValueOf(handle));
    return window ? *window : nullptr;
}

void RemoveWindow(HWND handle)
{
    WindowPtr last;  // released outside the lock
    auto& table = Table();
    std::lock_guard guard(table.lock);
    last = table.slots.Remove(Slots::ValueOf(handle));
}

std::vector<HWND> WindowsOfThread(DWORD threadId)
{
    std::vector<HWND> result;
    auto& table = Table();
    std::lock_guard guard(table.lock);
    table.slots.ForEach([&](const WindowPtr& window) {
        if (window->threadId == threadId)
            result.push_back(window->handle);
    });
    return result;
}

}  // namespace marlevo::user
