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

CodePoints DecodeUtf8(const char* s, int length);
CodePoints DecodeUtf16(const WCHAR* s, int length);
std::string EncodeUtf8(const std::u32string& s);
std::u16string EncodeUtf16(const std::u32string& s);
// Length of a NUL-terminated string when length is -1.
int Utf8Length(const char* s, int length);
int Utf16Length(const WCHAR* s, int length);

}  // namespace marlevo::gdi
