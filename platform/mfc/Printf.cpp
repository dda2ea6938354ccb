#include "platform/mfc/Printf.h"

#include <cstdio>
#include <cstring>

namespace marlevo::platform {

namespace {

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\''; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Copies the flags, width and precision of a conversion spec starting at p.
const char* CopyFlagsWidthPrecision(const char* p, std::string& out)
{
    while (IsFlag(*p)) out += *p++;
    if (*p == '*') out += *p++;
    while (IsDigit(*p)) out += *p++;
    if (*p == '.') {
        out += *p++;
        if (*p == '*') out += *p++;
        while (IsDigit(*p)) out += *p++;
    }
    return p;
}

// Translates the Microsoft size prefixes; everything else passes unchanged.
const char* TranslateSizePrefix(const char* p, std::string& out)
{
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
        out += "ll";
        return p + 3;
    }
    if (p[0] == 'I' && p[1] == '3' && p[2] == '2') return p + 3;
    if (p[0] == 'I' && p[1] != '\0' && std::strchr("diouxX", p[1]) != nullptr) {
        out += 'z';
        return p + 1;
    }
    // "%hs" and "%hc" name 8-bit text explicitly; 8-bit is what %s and %c print.
    if (p[0] == 'h' && (p[1] == 's' || p[1] == 'c')) return p + 1;
    return p;
}

}  // namespace

std::string TranslatePrintfFormat(const char* format)
{
    std::string out;
    if (format == nullptr) return out;
    out.reserve(std::strlen(format) + 8);
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const size_t specStart = out.size();
        out += *p++;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        p = CopyFlagsWidthPrecision(p, out);
        p = TranslateSizePrefix(p, out);
        // Formatting never writes to memory (%n), and a lone '%' at the end is
        // text: both are printed as written.
        if (*p == 'n' || *p == '\0') out.insert(specStart, 1, '%');
    }
    return out;
}

std::string FormatPrintfV(const char* format, va_list args)
{
    if (format == nullptr) return {};
    const std::string translated = TranslatePrintfFormat(format);
    char small[256];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, translated.c_str(), copy);
    va_end(copy);
    if (needed < 0) return {};
    if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
    std::string result(static_cast<size_t>(needed), '\0');
    std::vsnprintf(result.data(), result.size() + 1, translated.c_str(), args);
    return result;
}

std::string FormatPrintfArgs(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatPrintfV(format, args);
    va_end(args);
    return result;
}

}  // namespace marlevo::platform
