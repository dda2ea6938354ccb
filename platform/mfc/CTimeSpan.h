// A span of whole seconds (signed 64-bit), as the class library's time
// classes count it.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/mfc/CString.h"

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(int64_t seconds) : m_span(seconds) {}  // NOLINT: converts implicitly, as the class library does
    CTimeSpan(LONG days, int hours, int minutes, int seconds);

    LONGLONG GetDays() const { return m_span / 86400; }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    LONG GetHours() const { return LONG(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    LONG GetMinutes() const { return LONG(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_span; }
    LONG GetSeconds() const { return LONG(m_span - GetTotalMinutes() * 60); }
    int64_t GetTimeSpan() const { return m_span; }

    // %D total days, %H hours (00-23), %M minutes, %S seconds, %% a percent
    // sign; any other character is copied (an unknown %x as it stands).
    CString Format(LPCSTR format) const;

    CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_span + other.m_span); }
    CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_span - other.m_span); }
    CTimeSpan& operator+=(CTimeSpan other)
    {
        m_span += other.m_span;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan other)
    {
        m_span -= other.m_span;
        return *this;
    }
    CTimeSpan operator-() const { return CTimeSpan(-m_span); }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    int64_t m_span = 0;
};
