/*
 * Shifts each byte of a password up by one for storage and back down by one for reading, and
 * checks a login by encoding the typed text.
 */
#include "core/ConfigPassword.h"

namespace {

constexpr unsigned char kUnstorableByte = 0xFF;

}  // namespace

std::optional<std::string> EncodeConfigPassword(const std::string& typed)
{
    std::string stored = typed;
    for (char& c : stored) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == kUnstorableByte) {
            return std::nullopt;
        }
        c = static_cast<char>(byte + 1);
    }
    return stored;
}

std::string DecodeConfigPassword(const std::string& stored)
{
    std::string typed = stored;
    for (char& c : typed) {
        // A stored byte 0 wraps to 0xFF here, a value EncodeConfigPassword would refuse to store
        // again.
        c = static_cast<char>(static_cast<unsigned char>(c) - 1);
    }
    return typed;
}

bool ConfigPasswordMatches(const std::string& typed, const std::string& stored)
{
    const std::optional<std::string> encoded = EncodeConfigPassword(typed);
    return encoded.has_value() && *encoded == stored;
}
