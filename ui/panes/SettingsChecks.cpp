/*
 * Judges a typed ID or name without showing anything itself: the caller gets the result or the
 * text of the refusal.
 */
#include "ui/panes/SettingsChecks.h"

#include <limits>

#include "core/NumberText.h"

namespace settingschecks {

CIdReading ReadId(const std::string& text)
{
    using numbertext::ERefusal;
    constexpr int kHighestId = std::numeric_limits<int>::max();
    // The lower limit lies far below 1, so that 0 or -5 parses, fails the test for 1 and falls to
    // the default case with kIdAboveZero.
    const numbertext::CParsed parsed = numbertext::ParseInRange(text, std::numeric_limits<int64_t>::min(), kHighestId);
    if (parsed.Taken() && parsed.value >= 1)
        return CIdReading{int(parsed.value), std::string()};
    switch (parsed.refusal) {
    case ERefusal::TrailingText:
    case ERefusal::AboveRange:
    case ERefusal::TooLarge:
        return CIdReading{0, numbertext::FieldRefusal("The ID", parsed.refusal, 1, kHighestId)};
    default:
        return CIdReading{0, kIdAboveZero};
    }
}

std::optional<std::string> CheckName(const std::string& name, const char* field)
{
    // A name of blanks and tabs alone counts as empty.
    if (name.find_first_not_of(" \t") == std::string::npos)
        return "Please enter the " + std::string(field) + "!";
    if (name.size() > kLongestName)
        return "The " + std::string(field) + " is too long: please enter at most " + std::to_string(kLongestName) +
               " characters!";
    return std::nullopt;
}

}  // namespace settingschecks
