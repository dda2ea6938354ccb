#include "engine/DvbText.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <iterator>
#include <string_view>

namespace {

constexpr uint8_t kHuffmanMarker = 0x1F;
constexpr uint8_t kLineBreakCode = 0x8A;
constexpr uint8_t kTableNumberSelector = 0x10;
constexpr uint8_t kUcs2Selector = 0x11;
constexpr uint8_t kUtf8Selector = 0x15;
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Cuts UTF-8 text to at most `maxBytes` without splitting a character.
void CutUtf8(std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return;
    size_t end = maxBytes;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

// Control codes of the single-byte tables (0x80..0x9F): emphasis and the
// reserved ones carry no character; 0x8A is a line break.
bool IsSingleByteControl(uint8_t b) { return b >= 0x80 && b <= 0x9F; }

// iconv name of a single-byte or multi-byte table chosen by a selector, or null.
const char* TableForSelector(const uint8_t* bytes, size_t length, size_t& start)
{
    static const char* const kIso8859[] = {nullptr,      "ISO-8859-1",  "ISO-8859-2",  "ISO-8859-3",
                                           "ISO-8859-4", "ISO-8859-5",  "ISO-8859-6",  "ISO-8859-7",
                                           "ISO-8859-8", "ISO-8859-9",  "ISO-8859-10", "ISO-8859-11",
                                           nullptr,      "ISO-8859-13", "ISO-8859-14", "ISO-8859-15"};
    const uint8_t first = bytes[0];
    if (first >= 0x20) {
        start = 0;
        return "ISO_6937";
    }
    if (first >= 0x01 && first <= 0x0B) {
        start = 1;
        return kIso8859[first + 4];
    }
    if (first == kTableNumberSelector) {
        start = 3;
        if (length < 3 || bytes[1] != 0x00 || bytes[2] >= std::size(kIso8859))
            return nullptr;
        return kIso8859[bytes[2]];
    }
    start = 1;
    switch (first) {
    case 0x12: return "EUC-KR";  // KS X 1001
    case 0x13: return "GB2312";
    case 0x14: return "BIG5";
    default: return nullptr;
    }
}

// Converts `count` bytes from `table` to UTF-8; an unmappable byte becomes U+FFFD.
void ConvertWithTable(const char* table, const uint8_t* bytes, size_t count, std::string& out)
{
    iconv_t cd = iconv_open("UTF-8", table);
    if (cd == iconv_t(-1)) {
        for (size_t i = 0; i < count; ++i)
            AppendUtf8(out, bytes[i] < 0x80 ? char32_t(bytes[i]) : kReplacement);
        return;
    }
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    size_t inLeft = count;
    std::array<char, 512> buffer;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc == size_t(-1) && errno != E2BIG) {
            AppendUtf8(out, kReplacement);  // a byte (or a cut sequence) the table has no character for
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
}

// Single-byte and multi-byte tables: control codes out, the rest through the table.
std::string DecodeTableText(const char* table, const uint8_t* bytes, size_t length)
{
    std::string out;
    size_t runStart = 0;
    const bool singleByte = std::string_view(table).starts_with("ISO");
    for (size_t i = 0; i <= length; ++i) {
        const bool atEnd = i == length;
        if (!atEnd && !(singleByte && IsSingleByteControl(bytes[i])))
            continue;
        ConvertWithTable(table, bytes + runStart, i - runStart, out);
        if (!atEnd && bytes[i] == kLineBreakCode)
            out += "\r\n";
        runStart = i + 1;
    }
    return out;
}

std::string DecodeUcs2(const uint8_t* bytes, size_t length)
{
    std::string out;
    for (size_t i = 0; i + 1 < length; i += 2) {
        char32_t unit = char32_t(bytes[i] << 8 | bytes[i + 1]);
        if (unit == 0xE08A) {
            out += "\r\n";
        } else if (unit >= 0xE080 && unit <= 0xE09F) {
            continue;  // control codes of the two-byte tables
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);  // UCS-2 has no surrogates
        } else if (unit != 0) {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// Checks UTF-8 and keeps it; malformed sequences become U+FFFD.
std::string DecodeUtf8(const uint8_t* bytes, size_t length)
{
    std::string out;
    size_t i = 0;
    while (i < length) {
        const uint8_t lead = bytes[i];
        size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 4;
        bool valid = extra < 4 && i + extra < length;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (size_t k = 1; valid && k <= extra; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (bytes[i + k] & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            AppendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        if (c == 0xE08A)
            out += "\r\n";
        else if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            if (!(c >= 0xE080 && c <= 0xE09F))
                out.append(reinterpret_cast<const char*>(bytes + i), extra + 1);
        i += extra + 1;
    }
    return out;
}

}  // namespace

std::string DecodeDvbText(const uint8_t* bytes, size_t length, size_t maxBytes)
{
    if (bytes == nullptr || length < 1)
        return {};
    std::string text;
    if (length >= 3 && bytes[0] == kHuffmanMarker && (bytes[1] == 0x01 || bytes[1] == 0x02)) {
        // Raw characters of the compressed form are in the default table.
        const std::string raw = DecodeHuffmanText(bytes, length);
        text = DecodeTableText("ISO_6937", reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    } else if (bytes[0] == kUcs2Selector) {
        text = DecodeUcs2(bytes + 1, length - 1);
    } else if (bytes[0] == kUtf8Selector) {
        text = DecodeUtf8(bytes + 1, length - 1);
    } else {
        size_t start = 0;
        const char* table = TableForSelector(bytes, length, start);
        if (start < length) {
            // A reserved selector: show what is plain ASCII, the rest as U+FFFD.
            text = DecodeTableText(table != nullptr ? table : "ASCII", bytes + start, length - start);
        }
    }
    CutUtf8(text, maxBytes);
    return text;
}

std::string DecodeUtf16Units(const char16_t* units, size_t maxUnits)
{
    std::string out;
    for (size_t i = 0; i < maxUnits && units[i] != 0; ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < maxUnits && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, (high || low) ? kReplacement : unit);
        }
    }
    return out;
}

namespace {

// The three letters of a language code, '.' for a byte that is no printable letter.
std::string LanguageCode(const uint8_t* code, size_t size)
{
    std::string text;
    bool ended = false;
    for (size_t i = 0; i < 3; ++i) {
        const uint8_t c = i < size && !ended ? code[i] : 0;
        ended = ended || c == 0;
        text += (c >= 0x20 && c <= 0x7E) ? char(c) : '.';
    }
    return text;
}

// The body of the first descriptor with `tag` (and, for an extension descriptor,
// `extension` as its first byte); null when there is none.
const uint8_t* FindDescriptor(const uint8_t* descriptors, size_t length, uint8_t tag, int extension, size_t& size)
{
    size_t at = 0;
    while (descriptors != nullptr && at + 2 <= length) {
        size = descriptors[at + 1];
        if (at + 2 + size > length)
            break;  // a descriptor that does not fit ends the walk
        if (descriptors[at] == tag && (extension < 0 || (size > 0 && descriptors[at + 2] == extension)))
            return descriptors + at + 2;
        at += 2 + size;
    }
    return nullptr;
}

}  // namespace

std::string GetIso639Language(const uint8_t* descriptors, size_t length)
{
    constexpr uint8_t kIso639Tag = 0x0A;
    size_t size = 0;
    const uint8_t* body = FindDescriptor(descriptors, length, kIso639Tag, -1, size);
    return body != nullptr ? LanguageCode(body, size) : std::string();
}

std::string GetSupplementaryAudioLanguage(const uint8_t* descriptors, size_t length)
{
    constexpr uint8_t kExtensionTag = 0x7F;
    constexpr int kSupplementaryAudio = 0x06;
    constexpr size_t kCodeOffset = 2;  // extension tag, mix type and flags
    size_t size = 0;
    const uint8_t* body = FindDescriptor(descriptors, length, kExtensionTag, kSupplementaryAudio, size);
    if (body == nullptr || size < kCodeOffset + 3 || (body[1] & 0x01) == 0)
        return std::string();  // no language code present
    return LanguageCode(body + kCodeOffset, 3);
}
