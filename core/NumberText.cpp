/*
 * Turns typed text into a number or a reason for refusing it. The public parsers go through
 * ParseBase, which trims blanks, takes one sign, accumulates digits and only then compares the
 * result with the field's bounds. When several refusals could apply, the first of this order is
 * reported: empty, not a number, trailing text, too large, out of range. The int variants pass the
 * 64-bit outcome through Narrowed, and the remaining functions turn a refusal into words for the
 * operator.
 */
#include "core/NumberText.h"

#include <limits>

namespace numbertext {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

int DigitValue(char c, int base)
{
    // Letters get a value first and are then held against the base: in base 10 an 'a' counts as
    // 10, which is not below the base, so it yields -1 like any other non-digit.
    int digit = -1;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = 10 + (c - 'a');
    else if (c >= 'A' && c <= 'F')
        digit = 10 + (c - 'A');
    return digit < base ? digit : -1;
}

// Accumulates the magnitude as unsigned so the lowest 64-bit number reads too;
// stops at the first non-digit, which the caller then refuses as trailing text.
CParsed ParseBase(std::string_view text, int64_t lowest, int64_t highest, int base)
{
    CParsed result;
    text = Trimmed(text);
    if (text.empty())
        return result;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || DigitValue(text.front(), base) < 0) {
        result.refusal = ERefusal::NotANumber;
        return result;
    }
    // A negative number may go one further than a positive one: 9223372036854775808 is taken after
    // a '-' and is too large without it.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    bool tooLarge = false;
    size_t at = 0;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0)
            break;
        // Tested before multiplying, so the magnitude never wraps. With the positive limit,
        // 922337203685477580 can still take a 7 but not an 8. The loop runs on after an overflow
        // so that text behind the digits is still reported first.
        if (magnitude > (limit - uint64_t(digit)) / uint64_t(base))
            tooLarge = true;
        else
            magnitude = magnitude * uint64_t(base) + uint64_t(digit);
    }
    if (at != text.size()) {
        result.refusal = ERefusal::TrailingText;
        return result;
    }
    if (tooLarge) {
        result.refusal = ERefusal::TooLarge;
        return result;
    }
    // Negated while unsigned, because the magnitude 2^63 has no positive int64_t to negate.
    const int64_t value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    if (value < lowest)
        result.refusal = ERefusal::BelowRange;
    else if (value > highest)
        result.refusal = ERefusal::AboveRange;
    else
        result = CParsed{value, ERefusal::None};
    return result;
}

CParsedInt Narrowed(const CParsed& parsed)
{
    if (!parsed)
        return CParsedInt{0, parsed.refusal};
    // The cast loses nothing: the callers pass int bounds, and ParseBase has held the value within
    // them.
    return CParsedInt{int(parsed.value), ERefusal::None};
}

}  // namespace

CParsed ParseInRange(std::string_view text, int64_t lowest, int64_t highest)
{
    return ParseBase(text, lowest, highest, 10);
}

CParsedInt ParseInt(std::string_view text, int lowest, int highest)
{
    return Narrowed(ParseBase(text, lowest, highest, 10));
}

CParsedInt ParseHexInt(std::string_view text, int lowest, int highest)
{
    return Narrowed(ParseBase(text, lowest, highest, 16));
}

std::string Reason(ERefusal refusal, int64_t lowest, int64_t highest)
{
    switch (refusal) {
    case ERefusal::None: return std::string();
    case ERefusal::Empty: return "is empty";
    case ERefusal::NotANumber: return "is not a number";
    case ERefusal::TrailingText: return "has text after the number";
    case ERefusal::BelowRange: return "is too small (below " + std::to_string(lowest) + ")";
    case ERefusal::AboveRange: return "is too large (above " + std::to_string(highest) + ")";
    case ERefusal::TooLarge: return "is too large";
    }
    return std::string();
}

std::string FieldRefusal(std::string_view field, ERefusal refusal, int64_t lowest, int64_t highest)
{
    return std::string(field) + " " + Reason(refusal, lowest, highest) + ": please enter a whole number from " +
           std::to_string(lowest) + " to " + std::to_string(highest) + "!";
}

std::string LengthRefusal(std::string_view field, std::string_view text, size_t longest)
{
    if (text.size() <= longest) return std::string();
    return "The " + std::string(field) + " is too long: please enter at most " + std::to_string(longest) +
           " characters!";
}

}  // namespace numbertext
