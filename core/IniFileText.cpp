/*
 * Recognises a file's encoding by its byte-order mark, turns the content into 8-bit text and later
 * puts text back into the same form. Decode sets m_form, which Encode then follows, so Decode has
 * to come first on the same object; without it Encode returns the text as it is. UTF-16 passes
 * through little-endian order in both directions, with big-endian bytes swapped before or after
 * the conversion.
 */
#include "core/IniFileText.h"

#include <cstring>
#include <utility>

#include "core/TextEncoding.h"

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LEMark[] = "\xFF\xFE";
constexpr char kUtf16BEMark[] = "\xFE\xFF";
// The length is given because a plain C string would end at the first zero byte.
const std::string kUtf32LEMark("\xFF\xFE\0\0", 4);
const std::string kUtf32BEMark("\0\0\xFE\xFF", 4);

bool StartsWith(const std::string& bytes, const std::string& mark)
{
    return bytes.compare(0, mark.size(), mark) == 0;
}

// Little-endian UTF-16 whose surrogates all come in pairs.
bool HasWholeCharacters(const std::string& units)
{
    bool expectLow = false;
    for (size_t i = 0; i + 1 < units.size(); i += 2) {
        const unsigned unit = static_cast<unsigned char>(units[i]) | (static_cast<unsigned char>(units[i + 1]) << 8);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A low unit must stand exactly where a high one came before: D83D DE00 passes, while DE00
        // alone or D83D followed by 0041 fails.
        if (low != expectLow)
            return false;
        expectLow = high;
    }
    return !expectLow;
}

void SwapUnits(std::string& units)
{
    for (size_t i = 0; i + 1 < units.size(); i += 2)
        std::swap(units[i], units[i + 1]);
}

}  // namespace

bool CIniFileText::Refuse(std::string problem)
{
    // Drops any text already converted, so a refused file never leaves partial content in Text().
    m_text.clear();
    m_problem = std::move(problem);
    return false;
}

bool CIniFileText::Decode(const std::string& bytes)
{
    m_form = kPlain;
    m_text.clear();
    m_problem.clear();
    // Must come before the UTF-16 test: the UTF-32 little-endian mark FF FE 00 00 begins with the
    // UTF-16 mark FF FE.
    if (StartsWith(bytes, kUtf32LEMark) || StartsWith(bytes, kUtf32BEMark))
        return Refuse("is UTF-32 text, which is not read here");
    if (StartsWith(bytes, kUtf8Mark)) {
        m_form = kUtf8Marked;
        m_text = bytes.substr(sizeof kUtf8Mark - 1);
    } else if (StartsWith(bytes, kUtf16LEMark) || StartsWith(bytes, kUtf16BEMark)) {
        m_form = StartsWith(bytes, kUtf16LEMark) ? kUtf16LE : kUtf16BE;
        // Both UTF-16 marks are two bytes long, so one size serves either.
        return DecodeWide(bytes.substr(sizeof kUtf16LEMark - 1));
    } else {
        m_text = bytes;
    }
    if (m_text.find('\0') != std::string::npos)
        return Refuse("holds NUL bytes: it is not 8-bit text (UTF-16 without a byte-order mark?)");
    return true;
}

bool CIniFileText::DecodeWide(const std::string& units)
{
    if (units.size() % 2 != 0)
        return Refuse("is UTF-16 text cut inside a character");
    std::string little = units;
    if (m_form == kUtf16BE)
        SwapUnits(little);
    bool lost = false;
    if (!HasWholeCharacters(little) ||
        !ConvertCodePages(kCodePageUtf16LE, little.data(), little.size(), kCodePageUtf8, m_text, &lost) || lost)
        return Refuse("is UTF-16 text with broken characters");
    if (m_text.find('\0') != std::string::npos)
        return Refuse("holds NUL characters");
    return true;
}

std::string CIniFileText::Encode(const std::string& text) const
{
    switch (m_form) {
    case kUtf8Marked:
        return kUtf8Mark + text;
    case kUtf16LE:
    case kUtf16BE: {
        std::string units;
        bool lost = false;
        ConvertCodePages(kCodePageUtf8, text.data(), text.size(), kCodePageUtf16LE, units, &lost);
        if (m_form == kUtf16BE)
            SwapUnits(units);
        return (m_form == kUtf16LE ? kUtf16LEMark : kUtf16BEMark) + units;
    }
    case kPlain:
        break;
    }
    return text;
}
