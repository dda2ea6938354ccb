// A plain value one thread writes while other threads read it without a lock,
// kept copyable so that the record holding it stays a value type. Every read and
// write is one relaxed atomic operation: a reader sees the old or the new value,
// never a torn one, and no ordering with other fields is promised.
#pragma once

#include <atomic>

template <class T>
class CRelaxedValue {
public:
    static_assert(std::atomic<T>::is_always_lock_free, "a relaxed value must not take a lock");

    constexpr CRelaxedValue(T value = T{}) noexcept : m_value(value) {}
    CRelaxedValue(const CRelaxedValue& other) noexcept : m_value(other.Get()) {}
    CRelaxedValue& operator=(const CRelaxedValue& other) noexcept { return *this = other.Get(); }
    CRelaxedValue& operator=(T value) noexcept
    {
        m_value.store(value, std::memory_order_relaxed);
        return *this;
    }

    operator T() const noexcept { return Get(); }
    T Get() const noexcept { return m_value.load(std::memory_order_relaxed); }

private:
    std::atomic<T> m_value;
};
