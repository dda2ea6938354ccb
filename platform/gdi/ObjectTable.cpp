/*
 * Stores GDI objects in reusable slots and hands out opaque handles that are checked on every
 * lookup. Adding takes a slot from the free list, or a new one, and packs its position, kind and
 * generation into the handle; removing bumps the generation, so older handles to that slot stop
 * matching. One mutex guards the slots, the free list and the live count, but a pointer returned
 * by lookup is used after the lock is released.
 */
#include "platform/gdi/ObjectTable.h"

#include <mutex>
#include <vector>

namespace marlevo::gdi {

namespace {
constexpr uintptr_t kIndexBits = 24;
constexpr uintptr_t kIndexMask = (uintptr_t(1) << kIndexBits) - 1;
constexpr uintptr_t kKindShift = 24;
constexpr uintptr_t kGenerationShift = 32;
// Handles store index + 1, so the highest slot still fits in the 24 index bits.
constexpr size_t kMaxSlots = kIndexMask - 1;

struct Slot {
    std::unique_ptr<GdiObject> object;
    uint32_t generation = 1;
};
}  // namespace

struct ObjectTable::Impl {
    mutable std::mutex mutex;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;

    // The + 1 keeps handles from being null. Slot 0 with kind 0x41 and generation 1 gives
    // 0x141000001.
    static void* encode(size_t index, DWORD kind, uint32_t generation)
    {
        const uintptr_t value = (uintptr_t(generation) << kGenerationShift) | (uintptr_t(kind & 0xFF) << kKindShift) |
                                uintptr_t(index + 1);
        return reinterpret_cast<void*>(value);
    }

    // Call with the mutex held. Empty slots, old generations and mismatched kinds all give null,
    // as does any index beyond the slots.
    const Slot* find(const void* handle) const
    {
        const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
        const uintptr_t index = value & kIndexMask;
        if (index == 0 || index > slots.size())
            return nullptr;
        const Slot& slot = slots[index - 1];
        if (!slot.object || slot.generation != uint32_t(value >> kGenerationShift) ||
            ((value >> kKindShift) & 0xFF) != (slot.object->kind() & 0xFF))
            return nullptr;
        return &slot;
    }
};

ObjectTable::ObjectTable() : m_impl(std::make_unique<Impl>()) {}

ObjectTable& ObjectTable::instance()
{
    static ObjectTable* table = new ObjectTable();  // outlives every static that still holds handles
    return *table;
}

void* ObjectTable::add(std::unique_ptr<GdiObject> object)
{
    if (!object)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    size_t index;
    if (!m_impl->freeList.empty()) {
        index = m_impl->freeList.back();
        m_impl->freeList.pop_back();
    } else {
        if (m_impl->slots.size() >= kMaxSlots)
            return nullptr;
        index = m_impl->slots.size();
        m_impl->slots.emplace_back();
    }
    Slot& slot = m_impl->slots[index];
    // Read before the move below empties object.
    const DWORD kind = object->kind();
    slot.object = std::move(object);
    ++m_impl->live;
    return Impl::encode(index, kind, slot.generation);
}

GdiObject* ObjectTable::lookup(const void* handle) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    const Slot* slot = m_impl->find(handle);
    return slot ? slot->object.get() : nullptr;
}

bool ObjectTable::remove(const void* handle)
{
    std::unique_ptr<GdiObject> doomed;
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        Slot* slot = const_cast<Slot*>(m_impl->find(handle));
        if (!slot)
            return false;
        doomed = std::move(slot->object);
        // Wraps past 0 to 1, so generation 0 is not issued.
        slot->generation = slot->generation + 1 == 0 ? 1 : slot->generation + 1;
        const size_t index = size_t(slot - m_impl->slots.data());
        m_impl->freeList.push_back(uint32_t(index));
        --m_impl->live;
    }
    return true;  // the object dies outside the lock: its destructor may release other handles
}

size_t ObjectTable::liveCount() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->live;
}

}  // namespace marlevo::gdi
