// UTF-8 <-> UTF-16 natively; other code pages through iconv.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Kernel.h"
#include "platform/base/Utf8Sequence.h"

namespace {

// Converts text between UTF-16 and byte encodings behind the Win32 code page calls, with two
// string helpers for plain UTF-8. The system default pages count as UTF-8 and go through the
// decoder and encoder here; other pages are mapped to an iconv name and converted by a descriptor
// opened for that call. Both Win32 conversions build the whole result in a string first, and
// DeliverResult then measures it or copies it out. Bad input is replaced unless the caller's flags
// or arguments ask for strictness.
constexpr char16_t kReplacement = 0xFFFD;
// Size of the stack buffer for one iconv step. It does not limit the output, since Convert loops
// while the buffer fills up.
constexpr size_t kIconvChunk = 4096;

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The byte order is named outright because plain "UTF-16" may make iconv write a byte order mark
// into the result.
constexpr const char* kHostUtf16 = "UTF-16LE";
#else
constexpr const char* kHostUtf16 = "UTF-16BE";
#endif

bool IsUtf8Page(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_MACCP || codePage == CP_THREAD_ACP ||
           codePage == CP_UTF8;
}

// iconv name of a Win32 code page; "" when unknown.
std::string IconvName(UINT codePage)
{
    switch (codePage) {
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 12000: return "UTF-32LE";
    case 12001: return "UTF-32BE";
    case CP_UTF7: return "UTF-7";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 10000: return "MACINTOSH";
    case 936: return "GBK";
    case 950: return "BIG5";
    case 54936: return "GB18030";
    case 51932: return "EUC-JP";
    case 50220: return "ISO-2022-JP";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    default: break;
    }
    // The part number is the distance from 28590, so 28597 becomes ISO-8859-7.
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    // These pages carry their number in the iconv name, as in CP1252. If iconv does not know the
    // name, opening it fails and the page counts as unknown.
    if ((codePage >= 1250 && codePage <= 1258) || codePage == 874 || codePage == 932 || codePage == 949 ||
        codePage == 437 || (codePage >= 850 && codePage <= 869))
        return "CP" + std::to_string(codePage);
    return {};
}

void AppendCodePoint(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        out += char16_t(codePoint);
    } else {
        // The 20 bits left after the subtraction are split in two. U+1F600 leaves 0xF600: the top
        // bits 0x3D give D83D and the low bits 0x200 give DE00.
        codePoint -= 0x10000;
        out += char16_t(0xD800 + (codePoint >> 10));
        out += char16_t(0xDC00 + (codePoint & 0x3FF));
    }
}

// Returns false at the first invalid sequence when `strict`.
bool DecodeUtf8(const unsigned char* text, size_t length, bool strict, std::u16string& out)
{
    size_t i = 0;
    while (i < length) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            out += char16_t(lead);
            ++i;
            continue;
        }
        unsigned char low, high;
        // Returns 0 for a byte that cannot start a longer sequence. The limits low and high apply
        // to the second byte only, and the later ones take the full range 80 to BF.
        const int needed = marlevo::Utf8SequenceLength(lead, low, high);
        char32_t codePoint = needed == 2 ? (lead & 0x1F) : needed == 3 ? (lead & 0x0F) : (lead & 0x07);
        size_t j = i + 1;
        bool complete = needed > 0;
        for (int k = 1; complete && k < needed; ++k) {
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xBF;
            // The offending byte is not consumed, so it is read again as a possible lead. E2 82 41
            // gives one U+FFFD for E2 82 and then the letter A.
            if (j >= length || text[j] < lo || text[j] > hi) {
                complete = false;
            } else {
                codePoint = (codePoint << 6) | (text[j] & 0x3F);
                ++j;
            }
        }
        if (!complete) {
            if (strict)
                return false;
            out += kReplacement;
            i = needed > 0 ? j : i + 1;  // skip the maximal valid prefix
            continue;
        }
        AppendCodePoint(out, codePoint);
        i = j;
    }
    return true;
}

// Expects a code point up to U+10FFFF and does not check it. U+20AC falls in the three-byte range
// and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

bool EncodeUtf8(const char16_t* text, size_t length, bool strict, std::string& out)
{
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        // The bound on i + 1 comes before the read of the next unit, so a high surrogate at the
        // very end is treated as a lone one.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Undoes the split made by AppendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            if (strict)
                return false;
            AppendUtf8(out, kReplacement);  // a lone surrogate
        } else {
            AppendUtf8(out, unit);
        }
    }
    return true;
}

// Owns one iconv descriptor and closes it on destruction; copying is off because two owners would
// close it twice. The descriptor keeps its shift state between calls to Convert, so a caller can
// step over bad input and carry on.
class Iconv {
public:
    // An empty name would mean the locale's encoding to iconv: refuse it.
    Iconv(const std::string& to, const std::string& from)
        : m_cd(to.empty() || from.empty() ? reinterpret_cast<iconv_t>(-1) : iconv_open(to.c_str(), from.c_str()))
    {
    }
    ~Iconv()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts what it can; at an unconvertible input it stops and returns
    // false with `input` pointing at it (EILSEQ or an incomplete tail).
    bool Convert(const char*& input, size_t& left, std::string& out)
    {
        char chunk[kIconvChunk];
        while (left > 0) {
            // iconv takes a non-const pointer by its signature but does not write to the input.
            char* inPtr = const_cast<char*>(input);
            char* outPtr = chunk;
            size_t outLeft = sizeof chunk;
            const size_t result = iconv(m_cd, &inPtr, &left, &outPtr, &outLeft);
            // Appended before the error test, so whatever was converted ahead of a bad character
            // is kept.
            out.append(chunk, size_t(outPtr - chunk));
            input = inPtr;
            // E2BIG only means that the chunk is full; the loop goes on with an empty one. A
            // positive result counts inexact conversions and is no error.
            if (result == size_t(-1) && errno != E2BIG)
                return false;
        }
        // Flush any shift state of stateful encodings.
        char* outPtr = chunk;
        size_t outLeft = sizeof chunk;
        // Null input makes iconv write the closing sequence, such as ISO-2022-JP's return to
        // ASCII, and resets the descriptor.
        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(chunk, size_t(outPtr - chunk));
        return true;
    }

private:
    iconv_t m_cd;
};

bool DecodeWithIconv(UINT codePage, const char* text, size_t length, bool strict, std::u16string& out,
                     bool& unknownPage)
{
    Iconv converter(kHostUtf16, IconvName(codePage));
    // Reported apart from the return value, because the callers set a different error for an
    // unknown page than for bad text.
    unknownPage = !converter.Valid();
    if (unknownPage)
        return false;
    std::string bytes;
    size_t left = length;
    while (!converter.Convert(text, left, bytes)) {
        if (strict)
            return false;
        // The target is UTF-16 in host order, so the unit's own bytes can be appended as they are.
        const char16_t replacement = kReplacement;
        bytes.append(reinterpret_cast<const char*>(&replacement), sizeof replacement);
        // Skips a single byte, so a bad sequence of several bytes can yield more than one
        // replacement.
        ++text;
        --left;
    }
    out.assign(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    return true;
}

bool EncodeWithIconv(UINT codePage, const char16_t* text, size_t length, const char* defaultChar, bool& usedDefault,
                     std::string& out, bool& unknownPage)
{
    Iconv converter(IconvName(codePage), kHostUtf16);
    unknownPage = !converter.Valid();
    if (unknownPage)
        return false;
    const char* input = reinterpret_cast<const char*>(text);
    size_t left = length * sizeof(char16_t);
    while (!converter.Convert(input, left, out)) {
        out += defaultChar ? defaultChar : "?";
        usedDefault = true;
        const char16_t unit = *reinterpret_cast<const char16_t*>(input);
        // A surrogate pair is one character and is skipped whole, so it yields one default string
        // and not two. The pair needs 4 bytes left.
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && left >= 4;
        const size_t skip = pair ? 4 : 2;
        input += skip;
        left = left >= skip ? left - skip : 0;
    }
    return true;
}

template <class Unit>
int DeliverResult(const std::basic_string<Unit>& result, Unit* output, int outputLength)
{
    // Rules out sizes that do not fit in an int before the casts below.
    if (result.size() > size_t(0x7FFFFFFF)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A length of 0 asks for the size needed, and the output is not touched.
    if (outputLength == 0)
        return int(result.size());
    // Nothing is copied on a short buffer: 5 units into room for 4 give 0 and
    // ERROR_INSUFFICIENT_BUFFER. No terminator is added either; it is present only if the input
    // included it.
    if (result.size() > size_t(outputLength)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(output, result.data(), result.size() * sizeof(Unit));
    return int(result.size());
}

size_t WideLength(const char16_t* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

}  // namespace

UINT GetACP()
{
    return CP_UTF8;
}

UINT GetOEMCP()
{
    return CP_UTF8;
}

BOOL IsValidCodePage(UINT codePage)
{
    if (IsUtf8Page(codePage) && codePage != CP_MACCP)
        return TRUE;
    // Other pages are valid exactly when iconv can open a converter from them to UTF-16.
    Iconv converter(kHostUtf16, IconvName(codePage));
    return converter.Valid() ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte, int multiByteLength, LPWSTR wide,
                        int wideLength)
{
    // Of the negative lengths only -1 is accepted, and a zero length is an error and not an empty
    // result.
    if (!multiByte || multiByteLength == 0 || multiByteLength < -1 || wideLength < 0 || (!wide && wideLength > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminator is converted and counted too, so "abc" gives 4; with an explicit
    // length it is not added.
    const size_t length = multiByteLength == -1 ? std::strlen(multiByte) + 1 : size_t(multiByteLength);
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    std::u16string result;
    bool converted;
    if (IsUtf8Page(codePage)) {
        converted = DecodeUtf8(reinterpret_cast<const unsigned char*>(multiByte), length, strict, result);
    } else {
        bool unknownPage = false;
        converted = DecodeWithIconv(codePage, multiByte, length, strict, result, unknownPage);
        // Tested before the general failure below, since an unknown page also leaves converted
        // false.
        if (unknownPage) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    if (!converted) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    return DeliverResult(result, reinterpret_cast<char16_t*>(wide), wideLength);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideLength, LPSTR multiByte,
                        int multiByteLength, LPCCH defaultChar, LPBOOL usedDefaultChar)
{
    if (!wide || wideLength == 0 || wideLength < -1 || multiByteLength < 0 || (!multiByte && multiByteLength > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char16_t* text = reinterpret_cast<const char16_t*>(wide);
    const size_t length = wideLength == -1 ? WideLength(text) + 1 : size_t(wideLength);
    std::string result;
    if (IsUtf8Page(codePage)) {
        // The UTF-8 branch puts in U+FFFD and never a default character, so it refuses both
        // arguments.
        if (defaultChar || usedDefaultChar) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (!EncodeUtf8(text, length, (flags & WC_ERR_INVALID_CHARS) != 0, result)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    } else {
        bool usedDefault = false;
        bool unknownPage = false;
        // The return value can be dropped: this call is false only for an unknown page, which the
        // flag reports.
        EncodeWithIconv(codePage, text, length, defaultChar, usedDefault, result, unknownPage);
        if (unknownPage) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (usedDefaultChar)
            *usedDefaultChar = usedDefault ? TRUE : FALSE;
    }
    return DeliverResult(result, multiByte, multiByteLength);
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for the whole result, as no UTF-8 byte yields more than one UTF-16 unit.
    out.reserve(text.size());
    DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), false, out);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // Only a starting size; a single unit can take three bytes, and the string then grows.
    out.reserve(text.size());
    EncodeUtf8(text.data(), text.size(), false, out);
    return out;
}

// Gives the sequence length for a lead byte and the range allowed for the second byte. ASCII
// returns 0 as well, so callers must handle it first. C0 and C1 are left out because they could
// only start overlong forms; raising low for E0 and F0 bars the other overlong ones, such as E0 80
// 80.
int marlevo::Utf8SequenceLength(unsigned char lead, unsigned char& low, unsigned char& high)
{
    low = 0x80;
    high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no encoded surrogates
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
        return 4;
    }
    return 0;
}
