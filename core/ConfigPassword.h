// The stored form of the configuration password in settings.ini: every byte of the typed
// text plus one ("abc" is kept as "bcd"); an empty password stays empty. Files in use
// rely on this form, so it must not change.
#pragma once

#include <optional>
#include <string>

// The stored form of a typed password; nullopt when it holds a byte 0xFF, which has no
// stored form (it would wrap to 0). UTF-8 text never holds that byte.
std::optional<std::string> EncodeConfigPassword(const std::string& typed);

// The typed form of a stored password (every byte minus one).
std::string DecodeConfigPassword(const std::string& stored);

// The login check: true when the typed text is the password kept in stored form.
bool ConfigPasswordMatches(const std::string& typed, const std::string& stored);
