// The file dialogs' text handling: the double-NUL filter, the names typed
// in the name edit (one, or several in double quotes) and path pieces.
#pragma once

#include <string>
#include <vector>

namespace marlevo::commdlg {

struct FileType {
    std::string description;
    std::string patterns;  // separated by ';'
};

// Reads the (description, patterns) pairs up to the empty text that ends
// them; a description without patterns ends the list. False when no end
// comes within a sane length (an unterminated filter). Null is no types.
bool ParseFilter(const char* filter, std::vector<FileType>& types);
// The names of an edit's text: each quoted name, else the whole text.
std::vector<std::string> SplitNames(const std::string& text);
// One name alone; several each in double quotes, separated by a space.
std::string JoinNames(const std::vector<std::string>& names);
std::string Trimmed(const std::string& text);
std::string JoinPath(const std::string& folder, const std::string& name);
// The offset of the extension (after its dot) in the path's last
// component, or the path's length when it has none.
size_t ExtensionOffset(const std::string& path);
bool LessWithoutCase(const std::string& a, const std::string& b);
bool SameWithoutCase(const std::string& a, const std::string& b);

}  // namespace marlevo::commdlg
