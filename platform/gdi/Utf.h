// UTF-8 and UTF-16 to code points and back, for the text entry points. Bad
// sequences become U+FFFD, so text never stops short on a stray byte.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/base/Utf8Sequence.h"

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
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            take(char32_t(lead), at);
            ++i;
            continue;
        }
        unsigned char low, high;
        const int needed = Utf8SequenceLength(lead, low, high);
        char32_t cp = needed == 2 ? (lead & 0x1F) : needed == 3 ? (lead & 0x0F) : (lead & 0x07);
        int j = i + 1;
        bool complete = needed > 0;
        for (int k = 1; complete && k < needed; ++k) {
            if (j >= length || p[j] < (k == 1 ? low : 0x80) || p[j] > (k == 1 ? high : 0xBF)) {
                complete = false;
            } else {
                cp = (cp << 6) | (p[j] & 0x3F);
                ++j;
            }
        }
        // A bad sequence is one replacement for its longest valid start, or for the lone byte.
        take(complete ? cp : kReplacement, at);
        i = complete || needed > 0 ? j : i + 1;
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
