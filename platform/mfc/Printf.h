// printf-style formatting that also accepts the size prefixes of the
// system's formats (I64, I32, I), translated to their C99 forms.
#pragma once

#include <cstdarg>
#include <string>
#include <type_traits>

namespace marlevo::platform {

// The format with I64 -> ll, I32 -> (none), I -> z, hs -> s and hc -> c, in
// conversion specs only; "%n" and a '%' ending the format are made literal.
std::string TranslatePrintfFormat(const char* format);

// Formats into a new string; a null format gives the empty string.
std::string FormatPrintfV(const char* format, va_list args);
std::string FormatPrintfArgs(const char* format, ...);

// Objects cannot travel through "...": a std::string or CString argument is
// refused at compile time instead of printing garbage.
template <class... Args>
std::string FormatPrintf(const char* format, const Args&... args)
{
    static_assert((!std::is_class_v<Args> && ...), "pass text to FormatPrintf as const char*, not as an object");
    return FormatPrintfArgs(format, args...);
}

}  // namespace marlevo::platform
