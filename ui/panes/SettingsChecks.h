// What the input and output settings dialogs share: the ID typed into their
// edit, and the text that refuses one below 1.
#pragma once

#include <string>

namespace settingschecks {

constexpr const char* kIdAboveZero = "Please enter a unique ID above zero...";

// The decimal value of the text; 0 for an empty or non-numeric text, and for
// one beyond the 32-bit range.
int ParseId(const std::string& text);

}  // namespace settingschecks
