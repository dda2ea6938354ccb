// A span between two OLE dates: a signed day count with the time as the
// fraction, plus a status. Spans beyond +-3,615,897 days are invalid.
#pragma once

#include "platform/base/Types.h"

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    static constexpr double kMaxDays = 3615897.0;

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double span);  // NOLINT: the class library converts implicitly
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds);

    void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds);
    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    // Totals are rounded to the nearest half second away from zero, then cut.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    LONG GetDays() const;
    LONG GetHours() const;    // -23..23
    LONG GetMinutes() const;  // -59..59
    LONG GetSeconds() const;  // -59..59

    operator double() const { return m_span; }
    COleDateTimeSpan& operator=(double span);

    // A non-valid operand gives a non-valid result (null wins over invalid
    // only when both are null).
    COleDateTimeSpan operator+(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& other) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& other);
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& other);
    COleDateTimeSpan operator-() const;

    bool operator==(const COleDateTimeSpan& other) const;
    bool operator!=(const COleDateTimeSpan& other) const { return !(*this == other); }
    bool operator<(const COleDateTimeSpan& other) const;
    bool operator>(const COleDateTimeSpan& other) const;
    bool operator<=(const COleDateTimeSpan& other) const;
    bool operator>=(const COleDateTimeSpan& other) const;

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;

private:
    void CheckRange();
    static COleDateTimeSpan Combine(const COleDateTimeSpan& a, const COleDateTimeSpan& b, double span);
};
