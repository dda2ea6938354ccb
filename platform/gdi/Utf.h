// UTF-8 and UTF-16 to code points and back, for the text entry points. Bad
// sequences become U+FFFD, so text never stops short on a stray byte.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace marlevo::gdi {

// Code points of a string, with the index of the first source unit of each.
struct CodePoints {
    std::u32string text;
    std::vector<int> sourceIndex;  // size text.size() + 1; last entry is the source length
};

// Hands each code point of UTF-8 text to `take(codePoint, sourceIndex)`, a bad
// sequence as U+FFFD, without building the whole string.
template <class Take>
void ForEachUtf8CodePoint(const char* s, int length, Take&& take)
{
    constexpr char32_t kReplacement = 0xFFFD;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    int i = 0;
    while (i < length) {
        const int at = i;
        const unsigned c = p[i];
        int need = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            need = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            need = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            need = 3;
            cp = c & 0x07;
        } else {
            take(kReplacement, at);
            ++i;
            continue;
        }
        int j = 1;
        for (; j <= need && i + j < length && (p[i + j] & 0xC0) == 0x80; ++j)
            cp = (cp << 6) | (p[i + j] & 0x3F);
        if (j <= need) {
            take(kReplacement, at);
            i += j;
            continue;
        }
        take(cp > 0x10FFFF ? kReplacement : cp, at);
        i += need + 1;
    }
}

CodePoints DecodeUtf8(const char* s, int length);
CodePoints DecodeUtf16(const WCHAR* s, int length);
std::string EncodeUtf8(const std::u32string& s);
std::u16string EncodeUtf16(const std::u32string& s);
// Length of a NUL-terminated string when length is -1.
int Utf8Length(const char* s, int length);
int Utf16Length(const WCHAR* s, int length);

}  // namespace marlevo::gdi
