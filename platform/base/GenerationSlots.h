// Objects behind handle values that carry a generation: a value is
// (generation << 32) | (slot + 1), so it is never null, never one of the
// small negative pseudo handles, and a value kept after its object went never
// reaches the object that later reuses the slot.
//
// Thread contract: none of its own; the owner guards it with its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace marlevo {

// `Object` is a nullable owning pointer (std::shared_ptr or std::unique_ptr).
template <class Object>
class GenerationSlots {
public:
    template <class Handle>
    static uint64_t ValueOf(Handle handle)
    {
        return uint64_t(reinterpret_cast<uintptr_t>(handle));
    }
    template <class Handle>
    static Handle HandleOf(uint64_t value)
    {
        return reinterpret_cast<Handle>(uintptr_t(value));
    }

    uint64_t Insert(Object object)
    {
        size_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = m_slots.size();
            m_slots.emplace_back();
        }
        m_slots[index].object = std::move(object);
        return (uint64_t(m_slots[index].generation) << 32) | (index + 1);
    }

    // The live object a value names; null when the value is stale or foreign.
    Object* Find(uint64_t value)
    {
        const uint64_t index = value & kSlotMask;
        if (index == 0 || index > m_slots.size())
            return nullptr;
        Slot& slot = m_slots[index - 1];
        if (!slot.object || slot.generation != (value >> 32))
            return nullptr;
        return &slot.object;
    }

    // Takes the object out and retires the value; empty when it was stale.
    Object Remove(uint64_t value)
    {
        Object* found = Find(value);
        if (!found)
            return Object();
        Slot& slot = m_slots[(value & kSlotMask) - 1];
        Object object = std::move(slot.object);
        slot.object = Object();
        slot.generation = slot.generation >= kMaxGeneration ? 1 : slot.generation + 1;
        m_free.push_back(size_t((value & kSlotMask) - 1));
        return object;
    }

    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const Slot& slot : m_slots)
            if (slot.object)
                visit(slot.object);
    }

private:
    static constexpr uint64_t kSlotMask = 0xFFFFFFFFu;
    static constexpr uint32_t kMaxGeneration = 0x7FFFFFFFu;

    struct Slot {
        Object object;
        uint32_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<size_t> m_free;
};

}  // namespace marlevo
