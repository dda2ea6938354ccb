/*
 * Finds the encoding a text declares and converts bytes between code pages, with UTF-16 as the
 * step in between. Names are looked up in an alias table, and a declaration is searched for in the
 * XML declaration or in the meta elements of an HTML head. ConvertCodePages resolves the ANSI
 * default, repairs UTF-8 input, decodes and encodes; the decoding and encoding steps only ever
 * raise the lost flag, so one flag can travel through both. CTextEncoding::Convert sits on top and
 * counts in units of each encoding instead of bytes.
 */
#include "core/TextEncoding.h"

#include "core/XmlToken.h"

#include <windows.h>

#include <cstring>

namespace {

struct CodePageAlias {
    const char* name;
    int codePage;
};

// Has to be sorted in strcmp order with lower-case names: CodePageFromName folds the wanted name
// and searches by halves, so an entry out of place or with capitals may not be found.
const CodePageAlias kAliases[] = {
#include "core/CodePageAliasTable.inc"
};

// Counts the terminating zero, so names of up to 99 characters are looked up and longer ones are
// unknown.
constexpr size_t kMaxEncodingNameLength = 100;
constexpr char16_t kReplacementCharacter = 0xFFFD;

// Works on ASCII alone and ignores the locale, so encoding names compare the same on every system.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first text is a span inside the document and needs no terminating zero; the second is an
// ordinary C string.
bool SameFolded(const char* a, int aLength, const char* b) {
    const int bLength = static_cast<int>(std::strlen(b));
    if (aLength != bLength) {
        return false;
    }
    for (int i = 0; i < aLength; ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// The value of the token after "charset" "=" in a meta element's content.
CString CharsetOfContent(const char* text, int start, int length) {
    const int end = start + length;
    int position = start;
    // The last two tokens, the older one first, with -1 for a place not yet filled. Once they hold
    // "charset" and "=", the current token is the value; if the text ends right after the "=", the
    // result is empty.
    int previous[2] = {-1, -1};
    int previousLength[2] = {0, 0};
    int tokenStart = 0;
    int tokenLength = 0;
    while (CXmlToken::NextToken(text, end, &position, &tokenStart, &tokenLength)) {
        if (previous[0] >= 0 && SameFolded(text + previous[0], previousLength[0], "charset") &&
            previousLength[1] == 1 && text[previous[1]] == '=') {
            return CString(text + tokenStart, tokenLength);
        }
        previous[0] = previous[1];
        previousLength[0] = previousLength[1];
        previous[1] = tokenStart;
        previousLength[1] = tokenLength;
    }
    return CString();
}

// kPassOver lets the scan go on to the next meta element. kStop ends it without a result: a
// content-type meta that names no charset is taken as the final word.
enum class MetaVerdict { kPassOver, kFound, kStop };

MetaVerdict ExamineMeta(const char* text, int length, const XmlNode& node, CString* result) {
    const int nameEnd = node.nameStart + node.nameLength;
    const int tagEnd = node.start + node.length;
    XmlAttributeSpan equiv;
    if (!CXmlToken::FindAttribute(text, tagEnd, nameEnd, "http-equiv", true, &equiv, nullptr) ||
        !SameFolded(text + equiv.valueStart, equiv.valueLength, "content-type")) {
        return MetaVerdict::kPassOver;
    }
    XmlAttributeSpan content;
    if (!CXmlToken::FindAttribute(text, tagEnd, nameEnd, "content", true, &content, nullptr)) {
        return MetaVerdict::kStop;
    }
    *result = CharsetOfContent(text, content.valueStart, content.valueLength);
    return result->IsEmpty() ? MetaVerdict::kStop : MetaVerdict::kFound;
}

void AppendUnits(std::string& out, const char16_t* units, size_t count, bool bigEndian) {
    const size_t at = out.size();
    out.resize(at + count * 2);
    for (size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        // Each byte is placed explicitly, so the result does not depend on the machine's own byte
        // order: U+20AC is written as AC 20 in little endian and as 20 AC in big endian.
        out[at + 2 * i + (bigEndian ? 1 : 0)] = static_cast<char>(u & 0xFF);
        out[at + 2 * i + (bigEndian ? 0 : 1)] = static_cast<char>(u >> 8);
    }
}

void AppendCodePoint32(std::string& out, UINT32 cp, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        // U+1F600 comes out as 00 F6 01 00 in little endian and as 00 01 F6 00 in big endian.
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out.push_back(static_cast<char>((cp >> shift) & 0xFF));
    }
}

bool IsUtf32(int codePage) {
    return codePage == kCodePageUtf32 || codePage == kCodePageUtf32LE || codePage == kCodePageUtf32BE;
}

// Source data to UTF-16; false when the platform has no conversion for it.
bool DecodeToUtf16(int codePage, const unsigned char* bytes, size_t count, std::u16string& wide, bool* lost) {
    if (codePage == kCodePageUtf16LE || codePage == kCodePageUtf16BE) {
        const bool big = codePage == kCodePageUtf16BE;
        // An odd last byte has no partner and is left out: 5 bytes give 2 units. Surrogates are
        // passed on unchecked; a lone one is caught only when the target is UTF-32.
        wide.resize(count / 2);
        for (size_t i = 0; i < count / 2; ++i) {
            const unsigned char lo = bytes[2 * i + (big ? 1 : 0)];
            const unsigned char hi = bytes[2 * i + (big ? 0 : 1)];
            wide[i] = static_cast<char16_t>(lo | (hi << 8));
        }
        return true;
    }
    if (IsUtf32(codePage)) {
        // The plain UTF-32 page is treated as little endian, here and in EncodeFromUtf16.
        const bool big = codePage == kCodePageUtf32BE;
        wide.clear();
        wide.reserve(count / 4);
        // One to three bytes left over at the end form no character and are left out.
        for (size_t i = 0; i + 4 <= count; i += 4) {
            UINT32 cp = 0;
            for (int b = 0; b < 4; ++b) {
                const int shift = big ? 24 - 8 * b : 8 * b;
                cp |= static_cast<UINT32>(bytes[i + static_cast<size_t>(b)]) << shift;
            }
            // Values above U+10FFFF and surrogate values are no characters, so each becomes U+FFFD
            // and raises the flag.
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                wide.push_back(kReplacementCharacter);
                *lost = true;
            } else if (cp >= 0x10000) {
                // Splits the remaining 20 bits into two halves. U+1F600 leaves 0xF600, whose upper
                // part 0x3D gives D83D and whose lower part 0x200 gives DE00.
                cp -= 0x10000;
                wide.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
                wide.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                wide.push_back(static_cast<char16_t>(cp));
            }
        }
        return true;
    }
    // The platform call returns 0 for no input just as it does for a failure, so empty text has to
    // be answered before it.
    if (count == 0) {
        wide.clear();
        return true;
    }
    const char* text = reinterpret_cast<const char*>(bytes);
    // The first call only measures; the second has to fill exactly that many units, or the
    // conversion counts as failed.
    const int units = MultiByteToWideChar(static_cast<UINT>(codePage), 0, text, static_cast<int>(count), nullptr, 0);
    if (units <= 0) {
        return false;
    }
    wide.resize(static_cast<size_t>(units));
    return MultiByteToWideChar(static_cast<UINT>(codePage), 0, text, static_cast<int>(count),
                               reinterpret_cast<LPWSTR>(wide.data()), units) == units;
}

// Targets for which the platform cannot tell whether the default character
// was used.
bool CannotReportLoss(int codePage) {
    // For UTF-8 the platform call fails when it is asked whether the default character was used,
    // so EncodeFromUtf16 passes a null pointer for the pages listed here and the lost flag is not
    // raised for them.
    return codePage == 65000 || codePage == kCodePageUtf8 || (codePage >= 50220 && codePage <= 50229) ||
           codePage == 52936 || codePage == 54936 || (codePage >= 57002 && codePage <= 57011);
}

bool EncodeFromUtf16(int codePage, const std::u16string& wide, std::string& out, bool* lost) {
    out.clear();
    if (codePage == kCodePageUtf16LE || codePage == kCodePageUtf16BE) {
        AppendUnits(out, wide.data(), wide.size(), codePage == kCodePageUtf16BE);
        return true;
    }
    if (IsUtf32(codePage)) {
        const bool big = codePage == kCodePageUtf32BE;
        for (size_t i = 0; i < wide.size(); ++i) {
            UINT32 cp = wide[i];
            // A high surrogate is joined with the low one behind it, and the extra step over i
            // consumes that second unit: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A
            // surrogate without its partner falls into the next branch.
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
                ++i;
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                cp = kReplacementCharacter;
                *lost = true;
            }
            AppendCodePoint32(out, cp, big);
        }
        return true;
    }
    // As in decoding, empty text must not reach the platform call, whose 0 would read as a
    // failure.
    if (wide.empty()) {
        return true;
    }
    const LPCWSTR source = reinterpret_cast<LPCWSTR>(wide.data());
    const int units = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    LPBOOL usedDefaultOut = CannotReportLoss(codePage) ? nullptr : &usedDefault;
    const int bytes = WideCharToMultiByte(static_cast<UINT>(codePage), 0, source, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return false;
    }
    out.resize(static_cast<size_t>(bytes));
    if (WideCharToMultiByte(static_cast<UINT>(codePage), 0, source, units, out.data(), bytes, nullptr,
                            usedDefaultOut) != bytes) {
        // The buffer already has its full size, so it is emptied again to leave no half-written
        // result.
        out.clear();
        return false;
    }
    if (usedDefault) {
        *lost = true;
    }
    return true;
}

// Pages other than UTF-16 and UTF-32 count in bytes, so a length in UTF-8 is a number of bytes and
// not of characters.
size_t UnitSize(int codePage) {
    if (codePage == kCodePageUtf16LE || codePage == kCodePageUtf16BE) {
        return 2;
    }
    return IsUtf32(codePage) ? 4 : 1;
}

}  // namespace

int CodePageFromName(LPCTSTR name) {
    // No name means the system's ANSI code page, which is different from a name that is not
    // recognised.
    if (!name || !*name) {
        return kCodePageAnsi;
    }
    if (std::strncmp(name, "UTF-32", 6) == 0) {
        return kCodePageUtf32;
    }
    const size_t length = std::strlen(name);
    if (length >= kMaxEncodingNameLength) {
        return kCodePageUnknown;
    }
    char folded[kMaxEncodingNameLength];
    // Runs up to and including the terminating zero, which strcmp needs below.
    for (size_t i = 0; i <= length; ++i) {
        folded[i] = FoldAscii(name[i]);
    }
    size_t low = 0;
    size_t high = sizeof(kAliases) / sizeof(kAliases[0]);
    // The range still to be searched is [low, high). Both branches leave mid outside it, so it
    // shrinks every round and the loop ends.
    while (low < high) {
        const size_t mid = (low + high) / 2;
        const int order = std::strcmp(kAliases[mid].name, folded);
        if (order == 0) {
            return kAliases[mid].codePage;
        }
        if (order < 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return kCodePageUnknown;
}

CString GetDeclaredEncoding(LPCTSTR text) {
    return text ? GetDeclaredEncoding(text, std::strlen(text)) : CString();
}

CString GetDeclaredEncoding(const char* text, size_t length) {
    // A zero byte ends the text even if the given length goes further.
    const int n = static_cast<int>(strnlen(text, length));
    CXmlToken scanner(text, n);
    bool inHtml = false;
    // Every node but the end of the text consumes at least one character.
    for (int guard = 0; guard <= n; ++guard) {
        const XmlNode node = scanner.ParseNode();
        const char* name = text + node.nameStart;
        switch (node.kind) {
        case kXmlNodeProcessingInstruction:
            // An XML declaration counts only at the very start of the text. There it settles the
            // matter: without an encoding attribute the result is empty, and no meta element is
            // looked at.
            if (node.start == 0 && SameFolded(name, node.nameLength, "xml")) {
                XmlAttributeSpan value;
                if (CXmlToken::FindAttribute(text, node.start + node.length, node.nameStart + node.nameLength,
                                             "encoding", true, &value, nullptr)) {
                    return CString(text + value.valueStart, value.valueLength);
                }
                return CString();
            }
            break;
        case kXmlNodeElement:
            // The first element has to be html; any other root means there is no HTML head to
            // search.
            if (!inHtml) {
                if (!SameFolded(name, node.nameLength, "html")) {
                    return CString();
                }
                inHtml = true;
            } else if (SameFolded(name, node.nameLength, "meta")) {
                CString charset;
                const MetaVerdict verdict = ExamineMeta(text, n, node, &charset);
                // An empty charset is returned as well when the verdict is kStop, so later meta
                // elements cannot override it.
                if (verdict != MetaVerdict::kPassOver) {
                    return charset;
                }
            }
            break;
        case kXmlNodeEndTag:
            // The declaration belongs in the head, so the body is not scanned.
            if (SameFolded(name, node.nameLength, "head")) {
                return CString();
            }
            break;
        case kXmlNodeSyntaxError:
        case kXmlNodeEndOfText:
            return CString();
        default:
            break;
        }
    }
    return CString();
}

// Tells whether the bytes can pass as UTF-8, judging by lead bytes and the number of high bytes
// after them. Empty text and plain ASCII pass, and a zero byte ends the test with what was seen so
// far accepted.
bool IsUtf8Text(const char* bytes, size_t length) {
    size_t i = 0;
    while (i < length) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0) {
            break;
        }
        ++i;
        if (c < 0x80) {
            continue;
        }
        int continuation;
        // The bits of the lead byte give the count of bytes to follow: 0xE2 has 0x20 set and 0x10
        // clear, so two must come.
        if (!(c & 0x20)) {
            continuation = 1;
        } else if (!(c & 0x10)) {
            continuation = 2;
        } else if (!(c & 0x08)) {
            continuation = 3;
        } else {
            return false;
        }
        for (int k = 0; k < continuation; ++k, ++i) {
            // A character cut off by the end of the buffer fails the whole text, so a caller
            // testing a part of a text should cut it between characters.
            if (i >= length || static_cast<unsigned char>(bytes[i]) < 0x80) {
                return false;
            }
        }
    }
    return true;
}

namespace {

// Length of the well-formed UTF-8 sequence at p (0 when ill-formed).
size_t WellFormedLength(const unsigned char* p, size_t available) {
    const unsigned char c = p[0];
    size_t need;
    // Only the second byte can have a narrower range than 80 to BF. After E0 and F0 this rules out
    // overlong forms, after ED surrogates, and after F4 values above U+10FFFF: ED A0 80 would be
    // U+D800 and is refused because A0 is above 9F.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so no byte beyond the available ones is read.
    if (available < need + 1 || p[1] < low || p[1] > high) {
        return 0;
    }
    for (size_t k = 2; k <= need; ++k) {
        if (p[k] < 0x80 || p[k] > 0xBF) {
            return 0;
        }
    }
    return need + 1;
}

}  // namespace

bool RepairUtf8(std::string& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    // The first pass only looks, so well-formed text is neither copied nor changed, and the result
    // false says so.
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const size_t len = WellFormedLength(p + i, n - i);
        if (len == 0) {
            break;
        }
        i += len;
    }
    if (i == n) {
        return false;
    }
    // Takes over the good part in front of the first bad byte. The text itself stays as it is
    // until the swap, which keeps p valid throughout the second pass.
    std::string repaired(text, 0, i);
    repaired.reserve(n + 16);
    while (i < n) {
        if (p[i] < 0x80) {
            repaired.push_back(static_cast<char>(p[i++]));
            continue;
        }
        const size_t len = WellFormedLength(p + i, n - i);
        if (len > 0) {
            repaired.append(reinterpret_cast<const char*>(p + i), len);
            i += len;
        } else {
            // Writes U+FFFD, three bytes, once for the whole bad sequence: E2 82 41 becomes one
            // U+FFFD followed by 'A'. The text can therefore grow.
            repaired.append("\xEF\xBF\xBD");
            ++i;
            while (i < n && p[i] >= 0x80 && p[i] <= 0xBF) {
                ++i;  // the stray continuation bytes of the same bad sequence
            }
        }
    }
    text.swap(repaired);
    return true;
}

int ResolveCodePage(int codePage) {
    return codePage == kCodePageAnsi ? static_cast<int>(GetACP()) : codePage;
}

bool IsWideCodePage(int codePage) {
    return codePage == kCodePageUtf16LE || codePage == kCodePageUtf16BE || IsUtf32(codePage);
}

bool ConvertCodePages(int fromCodePage, const void* source, size_t sourceBytes, int toCodePage, std::string& out,
                      bool* lost) {
    // Resolved before any comparison, so a system whose ANSI code page is UTF-8 takes the UTF-8
    // paths below too.
    const int from = ResolveCodePage(fromCodePage);
    const int to = ResolveCodePage(toCodePage);
    bool anyLost = false;
    out.clear();
    // UTF-8 to UTF-8 needs no step through UTF-16 but is still repaired. Other equal pairs take
    // the long way.
    if (from == kCodePageUtf8 && to == kCodePageUtf8) {
        out.assign(static_cast<const char*>(source), sourceBytes);
        anyLost = RepairUtf8(out);
    } else {
        std::u16string wide;
        std::string repaired;
        const unsigned char* bytes = static_cast<const unsigned char*>(source);
        if (from == kCodePageUtf8) {
            // Ill-formed input is replaced visibly rather than dropped.
            repaired.assign(static_cast<const char*>(source), sourceBytes);
            anyLost = RepairUtf8(repaired);
            bytes = reinterpret_cast<const unsigned char*>(repaired.data());
            // The repair may have changed the length, so the count must be taken from the repaired
            // text together with the pointer.
            sourceBytes = repaired.size();
        }
        // A negative code page is refused before any decoding. On failure the output is empty and
        // the caller's lost flag is not written.
        if (from < 0 || to < 0 || !DecodeToUtf16(from, bytes, sourceBytes, wide, &anyLost) ||
            !EncodeFromUtf16(to, wide, out, &anyLost)) {
            out.clear();
            return false;
        }
    }
    if (lost) {
        *lost = anyLost;
    }
    return true;
}

// m_targetLength goes in as the room in the target, in units, and comes out as the units written.
// With a null target nothing is written and it becomes the size needed, so a caller can measure
// first and convert in a second call. No terminating zero is added.
int CTextEncoding::Convert(void* target, LPCTSTR targetEncoding) {
    // A given encoding is remembered for later calls; null keeps the one set before.
    if (targetEncoding) {
        m_targetEncoding = targetEncoding;
    }
    const int from = CodePageFromName(m_sourceEncoding);
    const int to = CodePageFromName(m_targetEncoding);
    const size_t sourceUnit = UnitSize(ResolveCodePage(from));
    const size_t targetUnit = UnitSize(ResolveCodePage(to));
    std::string converted;
    bool lost = false;
    // The source length counts units as well: 10 units of UTF-16 are 20 bytes. Zero or a negative
    // length converts no bytes.
    const size_t sourceBytes = m_sourceLength > 0 ? static_cast<size_t>(m_sourceLength) * sourceUnit : 0;
    if (!m_source || !ConvertCodePages(from, m_source, sourceBytes, to, converted, &lost)) {
        // After a failure m_lost still holds the value from before this call; only the length and
        // the result tell of it.
        m_targetLength = 0;
        return 0;
    }
    m_lost = lost ? TRUE : FALSE;
    int units = static_cast<int>(converted.size() / targetUnit);
    if (target) {
        // A target too small receives the units that fit: with room for 4 and 6 converted, 4 are
        // copied and returned.
        if (units > m_targetLength) {
            units = m_targetLength;
        }
        std::memcpy(target, converted.data(), static_cast<size_t>(units) * targetUnit);
    }
    m_targetLength = units;
    return units;
}
