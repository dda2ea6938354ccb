// The checks of what an operator types into a plug-in's dialog. Each answers
// the refusal as a sentence that names the field ("Port is above 65535."),
// or an empty text when the value is taken.
//
// Pure apart from asking the system whether an address belongs to this
// machine and whether a file can be read or written; any thread.
#pragma once

#include <string>

namespace fieldcheck {

// What an IPv4 address field may hold.
enum class EAddressUse {
    Receive,    // empty (every address), a multicast group or an address of this machine
    Interface,  // empty (the system's choice) or an address of this machine
    Send,       // a destination: any address but 0.0.0.0, never empty
};

// The text without blanks around it, as the fields store it.
std::string Trimmed(const std::string& text);

std::string Address(const std::string& field, const std::string& text, EAddressUse use);

// A whole decimal number in [lowest, highest], as every dialog field of the
// program reads one; `value` is set when taken.
std::string Number(const std::string& field, const std::string& text, int lowest, int highest, int& value);

// A path that fits a parameter text of `capacity` bytes (with its zero) and
// names a regular file this process can read.
std::string ReadableFile(const std::string& field, const std::string& text, size_t capacity);

// A path that fits and names a file this process can create or overwrite in
// an existing folder. Nothing is left behind by the check.
std::string WritableFile(const std::string& field, const std::string& text, size_t capacity);

}  // namespace fieldcheck
