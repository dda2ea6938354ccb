#pragma once
// The arguments and answers of accessible objects as the toolkit's tests read them.

#include "toolkit/core/KTAccessibility.h"

#include <string>

namespace accessibletest {

// A child id as accessibility clients pass it.
inline VARIANT Child(LONG id, VARTYPE type = VT_I4)
{
    VARIANT v{};
    v.vt = type;
    v.lVal = id;
    return v;
}

// An answered string as ASCII text, freed; "<null>" for no string.
inline std::string Text(BSTR text)
{
    std::string out;
    if (text == nullptr) return "<null>";
    for (const WCHAR* p = text; *p != 0; ++p) out += static_cast<char>(*p);
    SysFreeString(text);
    return out;
}

}  // namespace accessibletest
