// Upper and lower case of characters in UTF-8 text, without changing its
// length: only letters whose other case encodes in as many bytes.
#include <cstdint>

#include "platform/user/Keyboard.h"

namespace {

char32_t Upper(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2)
        return 0x3A3;  // final sigma
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

char32_t Lower(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

// Converts ASCII and two-byte sequences in place; longer or malformed ones are skipped whole.
LPSTR Convert(LPSTR text, char32_t (*convert)(char32_t))
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(text);
    if (value >> 16 == 0) {
        const char32_t character = char32_t(value & 0xFFFF);
        return character < 0x80 ? reinterpret_cast<LPSTR>(uintptr_t(convert(character))) : text;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    for (size_t i = 0; bytes[i];) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            bytes[i] = static_cast<unsigned char>(convert(lead));
            ++i;
        } else if (lead >= 0xC2 && lead <= 0xDF && (bytes[i + 1] & 0xC0) == 0x80) {
            const char32_t converted = convert(char32_t(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F)));
            bytes[i] = static_cast<unsigned char>(0xC0 | (converted >> 6));
            bytes[i + 1] = static_cast<unsigned char>(0x80 | (converted & 0x3F));
            i += 2;
        } else {
            ++i;  // a byte of a longer or broken sequence stays as it is
        }
    }
    return text;
}

}  // namespace

LPSTR CharUpperA(LPSTR text)
{
    return text ? Convert(text, &Upper) : nullptr;
}

LPSTR CharLowerA(LPSTR text)
{
    return text ? Convert(text, &Lower) : nullptr;
}
