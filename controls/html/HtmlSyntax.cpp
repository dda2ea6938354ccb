/*
 * Turns pieces of markup text into bounded numbers, alignment codes, trimmed strings and cut
 * positions. The functions share no state and can be called in any order. Oversized numbers are
 * saturated instead of rejected, so layout sums built on them stay small.
 */
#include "controls/html/HtmlSyntax.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace html {

int LeadingInt(const std::string& text)
{
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Clamping after each digit keeps the next step near a million at most, so a long run of
        // digits cannot overflow. "250px" gives 250.
        value = std::min<int64_t>(value * 10 + (c - '0'), kMaxMarkupNumber);
    }
    return int(value);
}

int CNumber(const std::string& text)
{
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 0);
    // strtoull accepts a sign; markup numbers have none left by the time they get here.
    if (!text.empty() && text[0] == '-')
        return 0;
    // On overflow strtoull returns its largest value, which saturates here as well. "0x10" gives
    // 16 and "010" gives 8.
    return int(std::min<unsigned long long>(value, kMaxMarkupNumber));
}

int ClampExtent(int64_t value)
{
    return int(std::clamp<int64_t>(value, -kMaxExtent, kMaxExtent));
}

int ScaleRounded(int64_t value, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    const int64_t product = value * numerator;
    // Half the divisor is added to the magnitude and the sign put back last, so both signs round
    // alike: 5 x 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
    const int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t magnitude = ((product < 0 ? -product : product) + half) / (denominator < 0 ? -denominator : denominator);
    return ClampExtent(negative ? -magnitude : magnitude);
}

int HorizontalAlign(const std::string& word, int current)
{
    if (word.empty() || word == "left")
        return 0;
    if (word == "center")
        return 1;
    if (word == "right")
        return 2;
    return current;
}

int VerticalAlign(const std::string& word, int current)
{
    if (word.empty() || word == "baseline")
        return 3;
    if (word == "middle" || word == "vcenter")
        return 1;
    if (word == "top")
        return 0;
    if (word == "bottom")
        return 2;
    return current;
}

std::string TrimLeft(const std::string& text, const char* set)
{
    const size_t first = text.find_first_not_of(set);
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimRight(const std::string& text, const char* set)
{
    const size_t last = text.find_last_not_of(set);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

size_t Utf8Prefix(const std::string& text, size_t bytes)
{
    if (bytes >= text.size())
        return text.size();
    size_t cut = bytes;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to its lead byte.
    // With one ASCII letter before a two-byte character, a limit of 2 gives 1.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

size_t Utf8CharLength(const std::string& text, size_t pos)
{
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t n = 1;
    while (n < length && pos + n < text.size() && (static_cast<unsigned char>(text[pos + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

}  // namespace html
