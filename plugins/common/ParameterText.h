// Reading the text fields of a device parameter record, which come from
// configuration files and may be missing their terminator or carry paths
// written with backslashes.
#pragma once

#include <cstddef>
#include <string>

// The text up to the first zero byte, never beyond the field.
std::string FieldText(const char* field, size_t fieldSize);

template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

// A stored path in the form the file system takes: backslashes become slashes.
std::string PosixPath(const std::string& path);
