/*
 * Reads, formats and compares clock times as dates counted in days, giving a zero date when the
 * local time cannot be converted.
 */
#include "toolkit/gauges/KTClockTime.h"

#include <cmath>
#include <string>

#include "platform/com/Variant.h"

COleDateTime KTLocalTimeInSeconds()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    st.wMilliseconds = 0;
    DATE date = 0;
    if (SystemTimeToVariantTime(&st, &date) == 0) return COleDateTime(0.0);
    return COleDateTime(date);
}

HRESULT KTClockAccessibleValue(const COleDateTime& time, BSTR* value)
{
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    std::u16string text;
    if (!VariantDateToText(static_cast<DATE>(time), 0, &text)) return S_FALSE;
    *value = SysAllocString(text.c_str());
    return S_OK;
}

BOOL KTIsSameClockOffset(const COleDateTimeSpan& next, const COleDateTimeSpan& current)
{
    // The unit is a day, so offsets 0.4 seconds apart count as the same and offsets 1 second apart
    // do not.
    constexpr double kHalfSecondDays = 0.5 / 86400.0;
    if (next.GetStatus() != current.GetStatus()) return FALSE;
    if (next.GetStatus() == COleDateTimeSpan::null) return TRUE;
    // Two invalid offsets have equal status but still count as different.
    return next.GetStatus() == COleDateTimeSpan::valid &&
           std::fabs(static_cast<double>(next) - static_cast<double>(current)) < kHalfSecondDays;
}
