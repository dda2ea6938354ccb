/*
 * Converts between plain text and XML text, working on UTF-8 bytes. Escaping copies runs of
 * ordinary characters and swaps markup characters for references. Unescaping jumps from one '&' to
 * the next and resolves each reference through a numeric parse or a binary search of the entity
 * table, then encodes the code point as UTF-8. A reference that can't be resolved is kept as
 * literal text, so neither direction reports an error.
 */
#include "core/XmlEscape.h"

#include <cstring>

namespace {

struct XmlEntity {
    const char* name;
    UINT32 codePoint;
};

// Must be sorted in CompareFolded order, since LookUpEntity searches it by halving.
const XmlEntity kEntities[] = {
#include "core/XmlEntityTable.inc"
};

// A reference name is read up to ';' within this many characters.
constexpr size_t kMaxReferenceNameLength = 9;

// Folds A to Z only, whatever the locale, so bytes of multi-byte UTF-8 characters pass unchanged.
char FoldAsciiCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int CompareFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(FoldAsciiCase(*a));
        const unsigned char cb = static_cast<unsigned char>(FoldAsciiCase(*b));
        if (ca != cb || ca == 0) {
            return ca < cb ? -1 : (ca > cb ? 1 : 0);
        }
    }
}

// Names are matched without regard to case; of two names that differ only in
// case, the exact spelling wins, otherwise the capitalised one (listed first).
UINT32 LookUpEntity(const char* name) {
    size_t low = 0;
    size_t high = sizeof(kEntities) / sizeof(kEntities[0]);
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (CompareFolded(kEntities[mid].name, name) < 0) {
            low = mid + 1;
        } else {
            // An equal name also moves the upper bound down, so the search ends on the first of
            // the names that differ only in case.
            high = mid;
        }
    }
    const size_t count = sizeof(kEntities) / sizeof(kEntities[0]);
    UINT32 found = 0;
    for (size_t i = low; i < count && CompareFolded(kEntities[i].name, name) == 0; ++i) {
        if (std::strcmp(kEntities[i].name, name) == 0) {
            return kEntities[i].codePoint;
        }
        if (found == 0) {
            found = kEntities[i].codePoint;
        }
    }
    // Stays 0 when no name matched, which the caller takes as unresolved.
    return found;
}

int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (base == 16) {
        const char f = FoldAsciiCase(c);
        if (f >= 'a' && f <= 'f') {
            return f - 'a' + 10;
        }
    }
    return -1;
}

// Stops at the first character that isn't a digit; no digits give 0. The name limit leaves at most
// 7 hex or 8 decimal digits, so the value can't overflow 32 bits.
UINT32 ParseCharacterNumber(const char* digits, int base) {
    UINT32 value = 0;
    for (; *digits; ++digits) {
        const int d = DigitValue(*digits, base);
        if (d < 0) {
            break;
        }
        value = value * static_cast<UINT32>(base) + static_cast<UINT32>(d);
    }
    return value;
}

// Resolves the reference that starts at text[0] == '&'. On success writes its
// UTF-8 bytes to out and returns the length of the reference ("&" to ";").
size_t ResolveReference(const char* text, size_t available, char* out, int* outLength) {
    char name[kMaxReferenceNameLength + 1];
    size_t n = 0;
    size_t i = 1;
    for (; i < available && n <= kMaxReferenceNameLength; ++i) {
        const char c = text[i];
        if (c == ';') {
            break;
        }
        // The buffer keeps one place for the terminator: nine characters followed by ';' are
        // accepted, a tenth is refused.
        if (static_cast<unsigned char>(c) >= 0x80 || n == kMaxReferenceNameLength) {
            return 0;
        }
        // Folding lets "&#X41;" take the same hexadecimal path as "&#x41;".
        name[n++] = FoldAsciiCase(c);
    }
    if (i >= available || text[i] != ';') {
        return 0;
    }
    name[n] = '\0';

    UINT32 codePoint;
    if (name[0] == '#' && name[1] == 'x') {
        codePoint = ParseCharacterNumber(name + 2, 16);
    } else if (name[0] == '#') {
        codePoint = ParseCharacterNumber(name + 1, 10);
    } else {
        // The exact spelling decides between names that differ only in case.
        char exact[kMaxReferenceNameLength + 1];
        std::memcpy(exact, text + 1, n);
        exact[n] = '\0';
        codePoint = LookUpEntity(exact);
    }
    // Zero also covers "&#0;", so a reference never puts a NUL into the output.
    if (codePoint == 0) {
        return 0;
    }
    *outLength = EncodeUtf8(codePoint, out);
    // At this point i is the offset of ';', so "&lt;" has i = 3 and returns 4.
    return *outLength > 0 ? i + 1 : 0;
}

}  // namespace

// Writes one to four bytes without a terminator and returns their count, or 0 for surrogates and
// values above 0x10FFFF. For example, 0x20AC becomes E2 82 AC.
int EncodeUtf8(UINT32 cp, char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        return 0;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp <= 0x10FFFF) {
        out[0] = static_cast<char>(0xF0 | (cp >> 18));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (cp & 0x3F));
        return 4;
    }
    return 0;
}

// Existing references are escaped again: "&lt;" becomes "&amp;lt;", so pass only raw text. Quotes
// change only in attribute mode.
void AppendEscapedXml(std::string& out, const char* text, size_t length, XmlEscapeMode mode) {
    out.reserve(out.size() + length + length / 10 + 7);
    size_t runStart = 0;
    for (size_t i = 0; i < length; ++i) {
        const char* replacement = nullptr;
        switch (text[i]) {
        case '<': replacement = "&lt;"; break;
        case '&': replacement = "&amp;"; break;
        case '>': replacement = "&gt;"; break;
        case '\'': replacement = mode == kXmlEscapeAttributeValue ? "&apos;" : nullptr; break;
        case '"': replacement = mode == kXmlEscapeAttributeValue ? "&quot;" : nullptr; break;
        default: break;
        }
        // For "a<b", the match at i = 1 appends "a" and the replacement, then runStart = 2 leaves
        // "b" for the final append.
        if (replacement) {
            out.append(text + runStart, i - runStart);
            out.append(replacement);
            runStart = i + 1;
        }
    }
    out.append(text + runStart, length - runStart);
}

// Makes a single pass and never rescans its output, so "&amp;lt;" yields "&lt;" and not "<".
void AppendUnescapedXml(std::string& out, const char* text, size_t length) {
    out.reserve(out.size() + length);
    size_t i = 0;
    while (i < length) {
        const void* amp = std::memchr(text + i, '&', length - i);
        const size_t next = amp ? static_cast<size_t>(static_cast<const char*>(amp) - text) : length;
        out.append(text + i, next - i);
        if (next == length) {
            break;
        }
        char bytes[4];
        int byteCount = 0;
        const size_t used = ResolveReference(text + next, length - next, bytes, &byteCount);
        // Only the '&' is consumed, so a real reference further on is still found: in "& long text
        // &lt;" the first '&' stays and the "&lt;" resolves.
        if (used == 0) {
            out.push_back('&');
            i = next + 1;
        } else {
            out.append(bytes, static_cast<size_t>(byteCount));
            i = next + used;
        }
    }
}

CString EscapeXmlText(LPCTSTR text, XmlEscapeMode mode) {
    std::string out;
    if (text) {
        AppendEscapedXml(out, text, std::strlen(text), mode);
    }
    return CString(std::move(out));
}

// A negative length means the text ends at its NUL; otherwise exactly that many bytes are read.
// Null text gives an empty string.
CString UnescapeXmlText(LPCTSTR text, int length) {
    std::string out;
    if (text) {
        const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
        AppendUnescapedXml(out, text, n);
    }
    return CString(std::move(out));
}
