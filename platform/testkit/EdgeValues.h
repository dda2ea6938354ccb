// The values at the edges of the number types, shared by every test that
// checks what a reader, a setter, a dialog or an API does with a number
// from outside: an edge case is one row drawn from here, named so that a
// failing row says which edge it was. Header only, so that tests of every
// layer (core included) can use it without linking the test kit.
#pragma once

#include <climits>
#include <cstdint>
#include <limits>

namespace marlevo::testkit::edge {

template <class T>
struct Edge {
    const char* name;
    T value;
};

// 32-bit integers: zero, the signs next to it and both ends.
inline constexpr Edge<int> kInts[] = {
    {"0", 0},
    {"-1", -1},
    {"1", 1},
    {"INT_MIN", INT_MIN},
    {"INT_MIN + 1", INT_MIN + 1},
    {"INT_MAX", INT_MAX},
    {"INT_MAX - 1", INT_MAX - 1},
};

// 64-bit values that do not survive a narrowing to 32 bits, and the ends
// of the 64-bit range itself.
inline constexpr Edge<long long> kNarrowing[] = {
    {"2^31", 1LL << 31},
    {"-2^31 - 1", -(1LL << 31) - 1},
    {"2^32 - 1", (1LL << 32) - 1},
    {"2^32", 1LL << 32},
    {"2^32 + 1", (1LL << 32) + 1},
    {"-2^32", -(1LL << 32)},
    {"LLONG_MAX", LLONG_MAX},
    {"LLONG_MIN", LLONG_MIN},
};

// Spans between two ints that no int holds: from SpanStart(span) to
// SpanEnd(span) both ends fit an int.
inline constexpr Edge<long long> kWideSpans[] = {
    {"2^31", 1LL << 31},
    {"2^31 + 1", (1LL << 31) + 1},
    {"4 * 10^9", 4000000000LL},
    {"2^32 - 1", (1LL << 32) - 1},
};

constexpr int SpanStart(long long span) { return static_cast<int>(-(span - span / 2)); }
constexpr int SpanEnd(long long span) { return static_cast<int>(span / 2); }

// Doubles a value check must not take as ordinary numbers (NaN, the
// infinities) or must carry without a trap (the denormals, the largest).
inline constexpr Edge<double> kDoubles[] = {
    {"0", 0.0},
    {"-0", -0.0},
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"+inf", std::numeric_limits<double>::infinity()},
    {"-inf", -std::numeric_limits<double>::infinity()},
    {"smallest denormal", std::numeric_limits<double>::denorm_min()},
    {"-smallest denormal", -std::numeric_limits<double>::denorm_min()},
    {"smallest normal", std::numeric_limits<double>::min()},
    {"largest", std::numeric_limits<double>::max()},
    {"-largest", -std::numeric_limits<double>::max()},
    {"2^31", 2147483648.0},
    {"2^63", 9223372036854775808.0},
};

// Doubles that are not finite: the ones a number check refuses.
inline constexpr Edge<double> kNotFinite[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"+inf", std::numeric_limits<double>::infinity()},
    {"-inf", -std::numeric_limits<double>::infinity()},
};

// The calendar dates the system accepts run from 100-01-01 to 9999-12-31.
struct DateEdge {
    const char* name;
    int year;
    int month;
    int day;
    bool valid;
};

inline constexpr DateEdge kDates[] = {
    {"the first day", 100, 1, 1, true},
    {"the day before the first", 99, 12, 31, false},
    {"the last day", 9999, 12, 31, true},
    {"the day after the last", 10000, 1, 1, false},
};

// The same limits as OLE date values (days since 1899-12-30).
inline constexpr double kFirstDateValue = -657434.0;            // 100-01-01 00:00
inline constexpr double kLastDayValue = 2958465.0;              // 9999-12-31 00:00
inline constexpr double kLastDateValue = 2958465.99998843;      // 9999-12-31 23:59:59

inline constexpr Edge<double> kDateValues[] = {
    {"100-01-01", kFirstDateValue},
    {"before 100-01-01", kFirstDateValue - 1},
    {"9999-12-31", kLastDayValue},
    {"after 9999-12-31", kLastDayValue + 1},
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"+inf", std::numeric_limits<double>::infinity()},
};

// 64-bit currency in ten-thousandths: the ends, and amounts a double
// carries with wrong digits.
inline constexpr Edge<long long> kCurrencyUnits[] = {
    {"0", 0},
    {"-1 ten-thousandth", -1},
    {"largest", LLONG_MAX},
    {"smallest", LLONG_MIN},
    {"smallest + 1", LLONG_MIN + 1},
    {"2^53 + 1", (1LL << 53) + 1},
    {"10^14 less one ten-thousandth", 999999999999999999LL},
};

}  // namespace marlevo::testkit::edge
