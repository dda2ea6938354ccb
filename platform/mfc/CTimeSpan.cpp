/*
 * Builds a span from its parts and prints it through the header's getters, which split the total
 * again. Parts are not range-checked: 25 hours become 90000 seconds and read back as 1 day, 1
 * hour.
 */
#include "platform/mfc/CTimeSpan.h"

#include <cstdio>
#include <string>

CTimeSpan::CTimeSpan(LONG days, int hours, int minutes, int seconds)
    : m_span(int64_t(days) * 86400 + int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds)
{
}

CString CTimeSpan::Format(LPCSTR format) const
{
    if (format == nullptr) return CString();
    std::string out;
    char number[32];
    for (LPCSTR p = format; *p != '\0'; ++p) {
        // A lone percent sign at the end is copied, so the switch never reads past the terminator.
        if (*p != '%' || p[1] == '\0') {
            out.push_back(*p);
            continue;
        }
        switch (*++p) {
        case 'D': std::snprintf(number, sizeof number, "%lld", static_cast<long long>(GetDays())); break;
        case 'H': std::snprintf(number, sizeof number, "%02ld", static_cast<long>(GetHours())); break;
        case 'M': std::snprintf(number, sizeof number, "%02ld", static_cast<long>(GetMinutes())); break;
        case 'S': std::snprintf(number, sizeof number, "%02ld", static_cast<long>(GetSeconds())); break;
        case '%': std::snprintf(number, sizeof number, "%%"); break;
        default: std::snprintf(number, sizeof number, "%%%c", *p); break;
        }
        out += number;
    }
    return CString(out.c_str());
}
