/*
 * Converts text between UTF-8 or UTF-16 and UTF-32. The length functions turn a possibly negative
 * length into a unit count, which the decoders then take as their bound. Decoding also records
 * where each code point began in the source, so positions in the decoded text can be mapped back.
 */
#include "platform/gdi/Utf.h"

#include <cstring>

namespace marlevo::gdi {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

int Utf8Length(const char* s, int length)
{
    if (!s)
        return 0;
    // Any negative length means NUL-terminated, and a null pointer counts as empty whatever length
    // says.
    return length < 0 ? int(std::strlen(s)) : length;
}

int Utf16Length(const WCHAR* s, int length)
{
    if (!s)
        return 0;
    if (length >= 0)
        return length;
    int n = 0;
    while (s[n])
        ++n;
    return n;
}

CodePoints DecodeUtf8(const char* s, int length)
{
    CodePoints out;
    if (length > 0) {
        // Each code point uses at least one byte, so length is an upper bound; the index needs one
        // more for the end entry.
        out.text.reserve(size_t(length));
        out.sourceIndex.reserve(size_t(length) + 1);
    }
    ForEachUtf8CodePoint(s, length, [&out](char32_t codePoint, int at) {
        out.text.push_back(codePoint);
        out.sourceIndex.push_back(at);
    });
    // The end entry lets code point i span sourceIndex[i] to sourceIndex[i + 1], even for the last
    // one: bytes C3 A9 21 give 0, 2, 3.
    out.sourceIndex.push_back(length);
    return out;
}

CodePoints DecodeUtf16(const WCHAR* s, int length)
{
    CodePoints out;
    int i = 0;
    while (i < length) {
        out.sourceIndex.push_back(i);
        const char32_t c = s[i];
        // A high surrogate counts only with a low one right after it inside length; otherwise it
        // alone is replaced and the next unit is decoded afresh.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            out.text.push_back(0x10000 + ((c - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
            i += 2;
        } else {
            out.text.push_back((c >= 0xD800 && c < 0xE000) ? kReplacement : c);
            ++i;
        }
    }
    out.sourceIndex.push_back(length);
    return out;
}

std::string EncodeUtf8(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            // The lead byte carries the top bits and each later byte six more: 0xE9 becomes C3 A9.
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string EncodeUtf16(const std::u32string& s)
{
    std::u16string out;
    for (char32_t c : s) {
        if (c >= 0x10000) {
            // Taking off 0x10000 leaves 20 bits, ten per surrogate: 0x1F600 becomes 0xF600, then
            // D83D DE00.
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

}  // namespace marlevo::gdi
