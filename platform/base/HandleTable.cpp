// Process-wide table of kernel handles with generation counters.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/KernelObject.h"

namespace marlevo::kernel {
namespace {

// A handle value is (generation << 32) | (slot + 1): never null, never one of
// the pseudo handles (-1, -2), and a reused slot yields a different value.
constexpr uint64_t kSlotMask = 0xFFFFFFFFu;
constexpr uint32_t kMaxGeneration = 0x7FFFFFFFu;

struct Slot {
    std::shared_ptr<KernelObject> object;
    uint32_t generation = 1;
};

class HandleTable {
public:
    HANDLE Insert(std::shared_ptr<KernelObject> object)
    {
        std::lock_guard lock(m_lock);
        size_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = m_slots.size();
            m_slots.emplace_back();
        }
        m_slots[index].object = std::move(object);
        const uint64_t value = (uint64_t(m_slots[index].generation) << 32) | (index + 1);
        return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    }

    std::shared_ptr<KernelObject> Lookup(HANDLE handle)
    {
        std::lock_guard lock(m_lock);
        Slot* slot = Find(handle);
        return slot ? slot->object : nullptr;
    }

    bool Remove(HANDLE handle)
    {
        std::shared_ptr<KernelObject> last;  // released outside the lock
        std::lock_guard lock(m_lock);
        Slot* slot = Find(handle);
        if (!slot)
            return false;
        last = std::move(slot->object);
        slot->generation = slot->generation >= kMaxGeneration ? 1 : slot->generation + 1;
        m_free.push_back(size_t(slot - m_slots.data()));
        return true;
    }

private:
    // Expects m_lock held.
    Slot* Find(HANDLE handle)
    {
        const uint64_t value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
        const uint64_t index = (value & kSlotMask);
        const uint64_t generation = value >> 32;
        if (index == 0 || index > m_slots.size())
            return nullptr;
        Slot& slot = m_slots[index - 1];
        if (!slot.object || slot.generation != generation)
            return nullptr;
        return &slot;
    }

    std::mutex m_lock;
    std::vector<Slot> m_slots;
    std::vector<size_t> m_free;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable;  // lives until exit; threads may outlive statics
    return *table;
}

}  // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    return Table().Insert(std::move(object));
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    return Table().Lookup(handle);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle, ObjectKind kind)
{
    auto object = Table().Lookup(handle);
    if (object && object->Kind() == kind)
        return object;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

bool RemoveHandle(HANDLE handle)
{
    return Table().Remove(handle);
}

}  // namespace marlevo::kernel

BOOL CloseHandle(HANDLE handle)
{
    if (marlevo::kernel::RemoveHandle(handle))
        return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
