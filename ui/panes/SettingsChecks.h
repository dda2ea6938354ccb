// What the input and output settings dialogs share: the ID and the name typed
// into their edits, and the texts that refuse them.
#pragma once

#include <optional>
#include <string>

namespace settingschecks {

constexpr const char* kIdAboveZero = "Please enter a unique ID above zero...";
constexpr size_t kLongestName = 260;

// The ID the whole text gives (1 to the largest int), or the message that
// refuses it: kIdAboveZero for an empty text, letters, zero or a negative
// number; a message naming the ID for text after the number or a number
// too large for an ID.
struct CIdReading {
    int id = 0;
    std::string refusal;  // empty when taken
};
CIdReading ReadId(const std::string& text);

// The message refusing a name (empty or longer than kLongestName characters),
// naming the field; nothing for a good one.
std::optional<std::string> CheckName(const std::string& name, const char* field);

}  // namespace settingschecks
