// The GDI handle table. A handle packs a slot index, the object kind and the
// slot's generation, so a handle kept after DeleteObject never reaches the
// object that later reuses the slot.
#pragma once

#include <memory>

#include "platform/base/Types.h"

namespace marlevo::gdi {

class GdiObject {
public:
    explicit GdiObject(DWORD kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    DWORD kind() const { return m_kind; }
    bool isStock() const { return m_stock; }
    void markStock() { m_stock = true; }

private:
    DWORD m_kind;
    bool m_stock = false;
};

// Thread contract: the table itself is guarded by one mutex; objects are used
// by the thread that owns the DC they are selected into, as GDI objects are.
class ObjectTable {
public:
    static ObjectTable& instance();

    void* add(std::unique_ptr<GdiObject> object);
    GdiObject* lookup(const void* handle) const;
    // Frees the object and retires the handle; false when the handle is stale.
    bool remove(const void* handle);
    // Live object count, for leak checks in tests.
    size_t liveCount() const;

private:
    ObjectTable();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

template <class T>
T* Lookup(const void* handle, DWORD kind)
{
    GdiObject* object = ObjectTable::instance().lookup(handle);
    if (!object || object->kind() != kind)
        return nullptr;
    return static_cast<T*>(object);
}

}  // namespace marlevo::gdi
