/*
 * Converts date values to and from separate fields, compares them and reads the user locale's
 * names. Building a date relies on splitting it again: the fields are set, read back and compared,
 * so a value that was silently adjusted is refused. The locale helpers keep no state between
 * calls.
 */
#include "toolkit/controls/datetime/KTDateTimeValue.h"

#include <cmath>

#include "platform/base/Locale.h"
#include "toolkit/planner/calendar/KTUserLocaleScope.h"

namespace {

// Half a second as a fraction of a day, the unit of the date number.
constexpr double kValueHalfSecond = 0.5 / 86400.0;
constexpr int kValueLocaleTextSize = 96;

}  // namespace

KTDateFields KTDateFieldsOf(const COleDateTime& date)
{
    KTDateFields fields;
    // The fields keep their -1 defaults, which no valid date can return, so they cannot be turned
    // back into a valid value.
    if (date.GetStatus() != COleDateTime::valid) return fields;
    fields.year = date.GetYear();
    fields.month = date.GetMonth();
    fields.day = date.GetDay();
    fields.hour = date.GetHour();
    fields.minute = date.GetMinute();
    fields.second = date.GetSecond();
    return fields;
}

COleDateTime KTDateFromFields(const KTDateFields& fields)
{
    COleDateTime date;
    date.SetDateTime(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
    if (date.GetStatus() != COleDateTime::valid) {
        date.SetStatus(COleDateTime::invalid);
        return date;
    }
    // Had 29 February 2023 rolled over to 1 March, the month and day would differ here.
    const KTDateFields back = KTDateFieldsOf(date);
    if (back.year != fields.year || back.month != fields.month || back.day != fields.day ||
        back.hour != fields.hour || back.minute != fields.minute || back.second != fields.second) {
        date.SetStatus(COleDateTime::invalid);
    }
    return date;
}

bool KTIsEmptyDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && std::fabs(date.m_dt) < kValueHalfSecond;
}

bool KTDateEarlier(const COleDateTime& a, const COleDateTime& b)
{
    // Raw numbers mislead before 1900: -1.75 is 18:00 and -1.25 is 06:00 of the same day, yet
    // -1.75 is smaller. The linear counts, -0.25 and -0.75, sort correctly.
    return COleDateTime::DoubleFromDate(a.m_dt) < COleDateTime::DoubleFromDate(b.m_dt);
}

bool KTDateLater(const COleDateTime& a, const COleDateTime& b)
{
    return COleDateTime::DoubleFromDate(a.m_dt) > COleDateTime::DoubleFromDate(b.m_dt);
}

CString KTUserLocaleText(DWORD type)
{
    char buffer[kValueLocaleTextSize] = {};
    // GetLocaleInfoA returns 0 on failure, also when the text does not fit the buffer.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, kValueLocaleTextSize) <= 0) return CString();
    return CString(buffer);
}

CString KTLocaleMonthName(int month, bool full, bool keepRuntimeLocale)
{
    const CUserLocaleScope scope(keepRuntimeLocale);
    return full ? scope.MonthName(month) : scope.AbbreviatedMonthName(month);
}

CString KTLocaleDesignator(bool afternoon)
{
    CString text = KTUserLocaleText(afternoon ? LOCALE_S2359 : LOCALE_S1159);
    text.MakeUpper();
    if (!text.IsEmpty()) return text;
    return afternoon ? CString("PM") : CString("AM");
}
