// Process-wide table of kernel handles with generation counters.
#include <memory>
#include <mutex>

#include "platform/base/GenerationSlots.h"
#include "platform/base/KernelObject.h"

namespace marlevo::kernel {
namespace {

// m_lock is held for the whole of each call. Lookup hands out a shared_ptr copy, so an object
// stays alive for its user even if another thread removes the handle meanwhile.
class HandleTable {
public:
    HANDLE Insert(std::shared_ptr<KernelObject> object)
    {
        std::lock_guard lock(m_lock);
        return Slots::HandleOf<HANDLE>(m_slots.Insert(std::move(object)));
    }

    std::shared_ptr<KernelObject> Lookup(HANDLE handle)
    {
        std::lock_guard lock(m_lock);
        auto* object = m_slots.Find(Slots::ValueOf(handle));
        return object ? *object : nullptr;
    }

    bool Remove(HANDLE handle)
    {
        // Locals are destroyed in reverse order, so declaring this before the guard frees the
        // mutex first. An object destructor that came back to the table would otherwise deadlock
        // on the non-recursive mutex.
        std::shared_ptr<KernelObject> last;  // released outside the lock
        std::lock_guard lock(m_lock);
        last = m_slots.Remove(Slots::ValueOf(handle));
        return last != nullptr;
    }

private:
    using Slots = GenerationSlots<std::shared_ptr<KernelObject>>;
    std::mutex m_lock;
    Slots m_slots;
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
    // The kind check is what makes the static cast in LookupAs valid. Unlike the overload above,
    // this one sets the last error, for an unknown handle and a wrong kind alike.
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
