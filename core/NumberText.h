// The one reading of a number typed into a field (a dialog's edit, a web
// request's parameter): the whole text is a decimal integer, optionally signed
// and surrounded by blanks, within the bounds the field gives. Every field
// reads through it so the same text is taken or refused alike everywhere, and
// a refusal says why.
//
// Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numbertext {

enum class ERefusal {
    None,          // taken
    Empty,         // nothing but blanks
    NotANumber,    // no digit where the number starts ("abc", "-", "+x")
    TrailingText,  // digits followed by something else ("12abc", "1.5", "1 2")
    BelowRange,    // a number below the field's lowest
    AboveRange,    // a number above the field's highest
    TooLarge,      // more than any 64-bit number ("99999999999999999999")
};

struct CParsed {
    int64_t value = 0;  // meaningful only when taken
    ERefusal refusal = ERefusal::Empty;

    bool Taken() const { return refusal == ERefusal::None; }
    explicit operator bool() const { return Taken(); }
};

// The whole text as a decimal integer in [lowest, highest].
CParsed ParseInRange(std::string_view text, int64_t lowest, int64_t highest);

// The same for a field kept in an int: the bounds are the field's own, and a
// taken value always fits.
struct CParsedInt {
    int value = 0;
    ERefusal refusal = ERefusal::Empty;

    bool Taken() const { return refusal == ERefusal::None; }
    explicit operator bool() const { return Taken(); }
};
CParsedInt ParseInt(std::string_view text, int lowest, int highest);

// The same with hexadecimal digits (0-9, a-f, A-F; no "0x" prefix), for
// fields that show their value in hex (a teletext page "888").
CParsedInt ParseHexInt(std::string_view text, int lowest, int highest);

// Why the text was refused, as words that follow a field's name:
// "is empty", "is not a number", "has text after the number",
// "is too small (below <lowest>)", "is too large (above <highest>)", "is too large".
std::string Reason(ERefusal refusal, int64_t lowest, int64_t highest);

// The message for a field that has no text of its own:
// "<field> <reason>: please enter a whole number from <lowest> to <highest>!"
std::string FieldRefusal(std::string_view field, ERefusal refusal, int64_t lowest, int64_t highest);

// The longest text a name field takes (a file name's length).
constexpr size_t kLongestName = 260;

// A name field's length, checked alike everywhere: empty when the text
// fits, else "The <field> is too long: please enter at most <longest>
// characters!".
std::string LengthRefusal(std::string_view field, std::string_view text, size_t longest = kLongestName);

}  // namespace numbertext
