/*
 * Checks format strings in one pass from left to right and stops at the first directive that is
 * not on the lists. The number check hands each conversion to a parser that returns where it ends,
 * or null, and counts the successes; the date check needs no parser, as its directives are single
 * letters.
 */
#include "toolkit/charts/KTChartFormatStrings.h"

#include <cstring>

namespace {

constexpr int kMaxFieldDigits = 2;  // widths and precisions up to 99
constexpr const char* kFlags = "-+ #0";
constexpr const char* kFloatingConversions = "fFeEgGaA";
constexpr const char* kDateDirectives = "aAbBcdHIjmMpSUwWxXyYzZ";

const char* SkipDigits(const char* p, bool& tooLong)
{
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        ++p;
        ++digits;
    }
    // All digits are consumed even when there are too many; having none is fine, so "%.f" passes.
    tooLong = digits > kMaxFieldDigits;
    return p;
}

// Parses one conversion after its '%'; returns the character after it, or
// null when it is no floating conversion.
const char* ParseFloatingConversion(const char* p)
{
    while (*p != '\0' && std::strchr(kFlags, *p) != nullptr) ++p;
    bool tooLong = false;
    p = SkipDigits(p, tooLong);
    if (tooLong) return nullptr;
    if (*p == '.') {
        p = SkipDigits(p + 1, tooLong);
        if (tooLong) return nullptr;
    }
    if (*p == 'l') ++p;
    // The end of the string is tested first because strchr also finds the terminating null, which
    // would accept "%5" and step past the end. A "*" width fails here as well; it would need an
    // extra argument.
    if (*p == '\0' || std::strchr(kFloatingConversions, *p) == nullptr) return nullptr;
    return p + 1;
}

}  // namespace

BOOL KTChartIsAcceptedNumberFormat(LPCSTR format)
{
    if (format == nullptr) return FALSE;
    int conversions = 0;
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            ++p;
            continue;
        }
        if (p[1] == '%') {
            p += 2;
            continue;
        }
        p = ParseFloatingConversion(p + 1);
        if (p == nullptr) return FALSE;
        ++conversions;
    }
    // "%.2f %%" counts one conversion and passes; plain text counts none and "%f %f" two, so both
    // are refused.
    return conversions == 1;
}

BOOL KTChartIsAcceptedDateFormat(LPCSTR format)
{
    if (format == nullptr || *format == '\0') return FALSE;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '#') ++p;  // the "no leading zero" modifier
        if (*p == '%') continue;
        // A lone "%" at the end must return here, before the loop's increment moves beyond the
        // terminator.
        if (*p == '\0' || std::strchr(kDateDirectives, *p) == nullptr) return FALSE;
    }
    return TRUE;
}
