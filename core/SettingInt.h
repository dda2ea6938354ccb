// A 32-bit option that worker threads read while the UI thread may write it.
// Reads and writes are single relaxed atomic operations: a reader sees either the old
// or the new value, never a torn one, and no ordering with other fields is promised.
#pragma once

#include <atomic>
#include <cstdint>

class CSettingInt {
public:
    constexpr CSettingInt(int32_t value = 0) noexcept : m_value(value) {}
    CSettingInt(const CSettingInt& other) noexcept : m_value(other.Get()) {}
    CSettingInt& operator=(const CSettingInt& other) noexcept { return *this = other.Get(); }
    CSettingInt& operator=(int32_t value) noexcept
    {
        m_value.store(value, std::memory_order_relaxed);
        return *this;
    }

    operator int32_t() const noexcept { return Get(); }
    int32_t Get() const noexcept { return m_value.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_value;
};
