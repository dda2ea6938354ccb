// The registry's text form: the export syntax of registry editors
// ("Windows Registry Editor Version 5.00", [key] headers, "name"=value lines
// with "text", dword:, hex: and hex(N): values), written in UTF-8. Every
// value keeps its type and exact bytes through a write and a read: text that
// is not a plain terminated string is written as hex(1). The text ends with
// a comment line of its own (kRegTextEndLine), so that a file cut short at a
// line boundary can be told from a whole one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/RegistryStore.h"

// One root to export: its full name ("HKEY_CURRENT_USER") and its tree.
constexpr std::string_view kRegTextEndLine = "; end of the registry file";

using RegTextRoot = std::pair<std::string, const CRegistryKey*>;

std::string RegExportText(const std::vector<RegTextRoot>& roots);

// Adds the keys and values of the text to the trees that rootFor answers for
// a root name (null: the section is skipped and reported). Malformed lines
// are reported as "line N: reason" in errors and skipped; the rest is kept.
// A hex value is whole or not read: one whose continuation the text ends in,
// or whose next line is no continuation (a blank line, a key, another value),
// or whose bytes end in a comma, is cut short; it is reported and not stored.
// A text without its end line is an older file when everything in it reads
// whole and it ends at a line break: it is read quietly, with one line in
// notes saying it is written again with the end line. Otherwise (something
// damaged, or a last line without its line break) the missing end line is
// reported as a possible cut. An empty text is an empty tree, said nowhere.
// Text after the end line is reported.
void RegImportText(std::string_view text, const std::function<CRegistryKey*(const std::string&)>& rootFor,
                   std::vector<std::string>* errors, std::vector<std::string>* notes = nullptr);
