// Wrappers for handles that no wrapper owns, as the selection calls and
// FromHandle return them. They never delete their handle: they are detached
// when their thread ends. Thread contract: one map per thread and wrapper type.
// Internal to the class library's GDI side.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/gdi/Gdi.h"

namespace marlevo::afxgdi {

constexpr size_t kPruneThreshold = 1024;

template <class T>
struct TemporaryMap {
    std::unordered_map<HGDIOBJ, std::unique_ptr<T>> map;
    ~TemporaryMap()
    {
        for (auto& entry : map)
            entry.second->Detach();
    }
};

template <class T>
T* Temporary(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    thread_local TemporaryMap<T> holder;
    auto& map = holder.map;
    auto it = map.find(handle);
    if (it != map.end())
        return it->second.get();
    if (map.size() >= kPruneThreshold) {
        // Wrappers of deleted objects can no longer be used for anything.
        for (auto i = map.begin(); i != map.end();) {
            if (::GetObjectType(i->first) == 0) {
                i->second->Detach();
                i = map.erase(i);
            } else {
                ++i;
            }
        }
    }
    auto wrapper = std::make_unique<T>();
    wrapper->m_hObject = handle;
    T* raw = wrapper.get();
    map.emplace(handle, std::move(wrapper));
    return raw;
}

}  // namespace marlevo::afxgdi
