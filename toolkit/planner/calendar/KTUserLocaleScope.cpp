/*
 * Supplies weekday and month names from one of two sources, settled when the scope is constructed:
 * a private copy of the C run-time locale, formatted with strftime_l, or the Windows user locale,
 * read with GetLocaleInfoA. The name methods check their argument first, then take the run-time
 * route if the copy exists. Bad arguments and failed lookups both give an empty string.
 */
#include "toolkit/planner/calendar/KTUserLocaleScope.h"

#include <ctime>

#include "platform/base/Locale.h"

namespace {

constexpr int kLocaleNameSize = 80;
constexpr int kDaysPerWeek = 7;

CString UserLocaleText(DWORD type)
{
    char buffer[kLocaleNameSize] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, kLocaleNameSize) <= 0) return CString();
    return CString(buffer);
}

}  // namespace

CUserLocaleScope::CUserLocaleScope(bool keepRuntimeLocale)
{
    // If duplocale fails it returns zero, and the name methods then use the user locale instead.
    if (keepRuntimeLocale) {
        // A copy of the current C run-time locale, used by this scope only.
        m_runtime = duplocale(LC_GLOBAL_LOCALE);
    }
}

CUserLocaleScope::~CUserLocaleScope()
{
    if (m_runtime != static_cast<locale_t>(0)) freelocale(m_runtime);
}

CString CUserLocaleScope::FormatRuntime(const char* picture, int weekday, int month) const
{
    std::tm parts{};
    parts.tm_year = 100;
    parts.tm_mday = 1;
    parts.tm_wday = weekday;
    parts.tm_mon = month;
    char buffer[kLocaleNameSize] = {};
    if (strftime_l(buffer, sizeof buffer, picture, &parts, m_runtime) == 0) return CString();
    return CString(buffer);
}

CString CUserLocaleScope::AbbreviatedDayName(const COleDateTime& date) const
{
    const int dayOfWeek = date.GetDayOfWeek();  // 1 = Sunday
    // An invalid date gives a number below 1. Run-time names count from Sunday = 0, the user
    // locale's from Monday: Sunday gives (1 + 7 - 2) % 7 = 6, Monday 0.
    if (dayOfWeek < 1) return CString();
    if (m_runtime != static_cast<locale_t>(0)) return FormatRuntime("%a", dayOfWeek - 1, 0);
    // The locale's names start on Monday.
    return UserLocaleText(LOCALE_SABBREVDAYNAME1 + static_cast<DWORD>((dayOfWeek + kDaysPerWeek - 2) % kDaysPerWeek));
}

CString CUserLocaleScope::MonthName(int month) const
{
    if (month < 1 || month > 12) return CString();
    if (m_runtime != static_cast<locale_t>(0)) return FormatRuntime("%B", 0, month - 1);
    return UserLocaleText(LOCALE_SMONTHNAME1 + static_cast<DWORD>(month - 1));
}

CString CUserLocaleScope::AbbreviatedMonthName(int month) const
{
    if (month < 1 || month > 12) return CString();
    if (m_runtime != static_cast<locale_t>(0)) return FormatRuntime("%b", 0, month - 1);
    return UserLocaleText(LOCALE_SABBREVMONTHNAME1 + static_cast<DWORD>(month - 1));
}
