#include "toolkit/gauges/KTClockTime.h"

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
