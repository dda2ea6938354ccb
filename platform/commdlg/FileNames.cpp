/*
 * Turns the text that file dialogs exchange with callers and users into lists and back, and takes
 * paths apart. Filters become description and pattern pairs, and the name edit's text becomes
 * names through SplitNames, which trims each quoted one; JoinNames writes the quoted form that
 * SplitNames reads. The functions keep no state between calls.
 */
#include "platform/commdlg/FileNames.h"

#include <algorithm>
#include <cstring>

namespace marlevo::commdlg {

namespace {

// No filter the dialogs are given is longer than this.
constexpr size_t kFilterLimit = 32768;

// Folds ASCII letters only; other bytes, such as those of UTF-8 sequences, compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool ParseFilter(const char* filter, std::vector<FileType>& types)
{
    types.clear();
    if (filter == nullptr) return true;
    size_t at = 0;
    // Reads one text; strnlen never looks past the text's NUL.
    auto next = [&](std::string& text) {
        const size_t length = strnlen(filter + at, kFilterLimit - at);
        // On failure, types still holds the pairs read before it.
        if (at + length >= kFilterLimit) return false;
        text.assign(filter + at, length);
        at += length + 1;
        return true;
    };
    for (;;) {
        FileType type;
        if (!next(type.description)) return false;
        if (type.description.empty()) return true;
        if (!next(type.patterns)) return false;
        if (type.patterns.empty()) return true;
        types.push_back(std::move(type));
    }
}

std::vector<std::string> SplitNames(const std::string& text)
{
    // Text without quotes comes back untrimmed as one name, even when empty.
    if (text.find('"') == std::string::npos) return {text};
    std::vector<std::string> names;
    size_t at = 0;
    // An opening quote without a partner takes the rest of the text. Blank names are dropped, so
    // the result can be empty.
    while ((at = text.find('"', at)) != std::string::npos) {
        const size_t end = text.find('"', at + 1);
        const std::string name = Trimmed(text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
        if (!name.empty()) names.push_back(name);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return names;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    if (names.size() == 1) return names.front();
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "\"" : " \"") + name + "\"";
    return text;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

size_t ExtensionOffset(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot in a folder name does not count: "/a.b/c" gives 6, its length, while "c.txt" gives 2.
    // A trailing dot is no extension either.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return path.size();
    return dot + 1;
}

bool LessWithoutCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

bool SameWithoutCase(const std::string& a, const std::string& b)
{
    // The sizes must match first, because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace marlevo::commdlg
