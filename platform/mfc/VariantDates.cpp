// The automation calls that turn dates into text, text into dates and
// system times into dates; they share the date class's calendar and parser.
#include "platform/com/Variant.h"
#include "platform/base/CodePage.h"
#include "platform/mfc/COleDateTime.h"

#include <cstdio>

// Writes month/day/year, a 12-hour time, or both. On an invalid date it returns false and leaves
// the text untouched.
bool VariantDateToText(DATE date, DWORD flags, std::u16string* text)
{
    const COleDateTime value(date);
    if (value.GetStatus() != COleDateTime::valid) return false;
    const bool hasTime = value.GetHour() != 0 || value.GetMinute() != 0 || value.GetSecond() != 0;
    // Day zero of the DATE scale is 30 December 1899, which here means that no date was given.
    const bool hasDate = !(value.GetYear() == 1899 && value.GetMonth() == 12 && value.GetDay() == 30);
    // A bare time drops the date: 0.5 gives "12:00:00 PM". With neither part, 0.0 still gives
    // "12/30/1899" unless only the time was asked for, when the text is empty.
    const bool showDate = (flags & VAR_TIMEVALUEONLY) == 0 && (hasDate || !hasTime);
    const bool showTime = (flags & VAR_DATEVALUEONLY) == 0 && hasTime;
    char buffer[64] = {};
    int used = 0;
    if (showDate) used = std::snprintf(buffer, sizeof buffer, "%d/%d/%d", value.GetMonth(), value.GetDay(), value.GetYear());
    if (showTime) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = value.GetHour() % 12 == 0 ? 12 : value.GetHour() % 12;
        std::snprintf(buffer + used, sizeof buffer - static_cast<size_t>(used), "%s%d:%02d:%02d %s", showDate ? " " : "",
                      hour12, value.GetMinute(), value.GetSecond(), value.GetHour() < 12 ? "AM" : "PM");
    }
    *text = Utf8ToUtf16(buffer);
    return true;
}

bool VariantDateFromText(const std::u16string& text, DATE* date)
{
    COleDateTime value;
    // A failed parse returns before the caller's date is written.
    if (!value.ParseDateTime(Utf16ToUtf8(text).c_str())) return false;
    *date = value.m_dt;
    return true;
}

INT SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date)
{
    if (time == nullptr || date == nullptr) return FALSE;
    const COleDateTime value(*time);
    if (value.GetStatus() != COleDateTime::valid) return FALSE;
    *date = value.m_dt;
    return TRUE;
}

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time)
{
    if (time == nullptr) return FALSE;
    const COleDateTime value(date);
    // The system time is asked for only once the date has proved valid.
    return value.GetStatus() == COleDateTime::valid && value.GetAsSystemTime(*time) ? TRUE : FALSE;
}
