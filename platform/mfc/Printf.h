// printf-style formatting that also accepts the size prefixes of the
// system's formats (I64, I32, I), translated to their C99 forms.
#pragma once

#include <cstdarg>
#include <string>

namespace marlevo::platform {

// The format with I64 -> ll, I32 -> (none), I -> z in conversion specs only.
std::string TranslatePrintfFormat(const char* format);

// Formats into a new string; a null format gives the empty string.
std::string FormatPrintfV(const char* format, va_list args);
std::string FormatPrintf(const char* format, ...);

}  // namespace marlevo::platform
