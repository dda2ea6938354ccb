// Process-wide table of window handles with generation counters, so that a
// handle of a destroyed window never reaches a window created later.
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

constexpr uint64_t kSlotMask = 0xFFFFFFFFu;
constexpr uint32_t kMaxGeneration = 0x7FFFFFFFu;

struct Slot {
    WindowPtr window;
    uint32_t generation = 1;
};

struct WindowTable {
    std::mutex lock;
    std::vector<Slot> slots;
    std::vector<size_t> free;

    // Expects `lock` held.
    Slot* Find(HWND handle)
    {
        const uint64_t value = uint64_t(reinterpret_cast<uintptr_t>(handle));
        const uint64_t index = value & kSlotMask;
        if (index == 0 || index > slots.size())
            return nullptr;
        Slot& slot = slots[index - 1];
        if (!slot.window || slot.generation != (value >> 32))
            return nullptr;
        return &slot;
    }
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
    size_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = table.slots.size();
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    slot.window = window;
    const uint64_t value = (uint64_t(slot.generation) << 32) | (index + 1);
    window->handle = reinterpret_cast<HWND>(uintptr_t(value));
    return window->handle;
}

WindowPtr LookupWindow(HWND handle)
{
    auto& table = Table();
    std::lock_guard guard(table.lock);
    Slot* slot = table.Find(handle);
    return slot ? slot->window : nullptr;
}

void RemoveWindow(HWND handle)
{
    WindowPtr last;  // released outside the lock
    auto& table = Table();
    std::lock_guard guard(table.lock);
    Slot* slot = table.Find(handle);
    if (!slot)
        return;
    last = std::move(slot->window);
    slot->generation = slot->generation >= kMaxGeneration ? 1 : slot->generation + 1;
    table.free.push_back(size_t(slot - table.slots.data()));
}

std::vector<HWND> WindowsOfThread(DWORD threadId)
{
    std::vector<HWND> result;
    auto& table = Table();
    std::lock_guard guard(table.lock);
    for (const Slot& slot : table.slots)
        if (slot.window && slot.window->threadId == threadId)
            result.push_back(slot.window->handle);
    return result;
}

}  // namespace marlevo::user
