/*
 * Turns fixed-size text fields into strings, bounding the read with strnlen, and swaps backslashes
 * in a copied path.
 */
#include "plugins/common/ParameterText.h"

#include <algorithm>
#include <cstring>

std::string FieldText(const char* field, size_t fieldSize) {
    return std::string(field, strnlen(field, fieldSize));
}

std::string PosixPath(const std::string& path) {
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}
