// Owns one object made by a plug-in module's "GetClass" together with a
// reference on that module, so the module stays loaded while the object
// lives, whatever the plug-in manager does with its records meanwhile. The
// object is ended through its own slot 0, inside its module, before the
// reference is dropped.
//
// Threading: not shared; the owner (an input's reader, an output) creates,
// uses and resets it, and may hand it to its own worker thread.
#pragma once

#include <string>

#include "engine/OutputPlugin.h"
#include "engine/PluginRecord.h"
#include "engine/SourcePlugin.h"

// The module's file name at its own length, however long its folder; empty when unknown.
std::string PluginModuleFileName(HMODULE module);

// Takes one more reference on a module; null when it cannot.
HMODULE PinPluginModule(HMODULE module);
void UnpinPluginModule(HMODULE pin);

template <typename Interface>
class CPluginObject {
public:
    CPluginObject() = default;
    ~CPluginObject() { Reset(); }
    CPluginObject(const CPluginObject&) = delete;
    CPluginObject& operator=(const CPluginObject&) = delete;
    CPluginObject(CPluginObject&& other) noexcept : m_object(other.m_object), m_pin(other.m_pin) {
        other.m_object = nullptr;
        other.m_pin = nullptr;
    }
    CPluginObject& operator=(CPluginObject&& other) noexcept {
        if (this != &other) {
            Reset();
            m_object = other.m_object;
            m_pin = other.m_pin;
            other.m_object = nullptr;
            other.m_pin = nullptr;
        }
        return *this;
    }

    // A new object from a loaded record; empty when the record is free or
    // the module makes no object.
    template <typename Record>
    static CPluginObject Create(const Record& record) {
        CPluginObject result;
        if (record.module == nullptr || record.pGetClass == nullptr)
            return result;
        result.m_pin = PinPluginModule(record.module);
        if (result.m_pin == nullptr)
            return result;
        result.m_object = static_cast<Interface*>(record.pGetClass());
        if (result.m_object == nullptr)
            result.Reset();
        return result;
    }

    // Ends the object inside its module, then lets the module go.
    void Reset() {
        if (m_object != nullptr)
            m_object->Destroy(1);
        m_object = nullptr;
        if (m_pin != nullptr)
            UnpinPluginModule(m_pin);
        m_pin = nullptr;
    }

    Interface* get() const { return m_object; }
    Interface* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    Interface* m_object = nullptr;
    HMODULE m_pin = nullptr;
};

using CSourcePluginObject = CPluginObject<CSourcePlugin>;
using COutputPluginObject = CPluginObject<COutputPlugin>;
