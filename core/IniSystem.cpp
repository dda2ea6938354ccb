/*
 * Keeps INI content as a multimap from section name to entries, filled by parsing a file and
 * written back as text. Load reads the file and passes it to Parse, which cuts it into lines;
 * ParseLine tracks the current section and stores pairs through Set, the same path callers use.
 * Lookups go through Find, and Save writes what Serialize builds. Lines that are neither header
 * nor pair are not stored, so a load followed by a save drops them.
 */
#include "core/IniSystem.h"

#include <climits>
#include <cstdio>

#include "core/FileText.h"

namespace {

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

bool IsIniBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Keys, values and section names are single lines of the file; a line feed inside one
// would split it on the next load (and could forge headers), so it becomes a blank.
std::string OneLine(const std::string& text)
{
    std::string line = text;
    for (char& c : line) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return line;
}

// Skips blanks, takes one sign, then reads digits up to the first other character: " -12ab" gives
// -12 and "ab" gives 0.
int AtolSaturated(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (IsIniBlank(text[i]) || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // The bound is one above INT_MAX so that -2147483648 is still read exactly; the same
        // digits without the sign become 2147483647 below. Stopping here also keeps the long long
        // from overflowing.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            break;  // saturated; the rest of the digits cannot bring it back
        }
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

bool CIniSystem::Load(const std::string& path)
{
    return LoadFrom(path) == FileReadResult::Ok;
}

FileReadResult CIniSystem::LoadFrom(const std::string& path)
{
    std::string text;
    const FileReadResult result = ReadFileText(path, kMaxFileBytes, text);
    if (result == FileReadResult::Ok) {
        // Parse clears the old entries, so it runs only after a complete read; a failed load
        // leaves them alone.
        Parse(text);
    }
    return result;
}

bool CIniSystem::Save(const std::string& path) const
{
    return WriteFileTextAtomically(path, Serialize());
}

void CIniSystem::Parse(const std::string& text)
{
    m_entries.clear();
    std::string currentSection;
    size_t start = 0;
    // Left in place, the mark would stand before the first '[' and that header would not be
    // recognised.
    if (text.compare(0, sizeof kUtf8ByteOrderMark - 1, kUtf8ByteOrderMark) == 0) {
        start = sizeof kUtf8ByteOrderMark - 1;
    }
    while (start < text.size()) {  // every pass consumes at least one byte
        size_t end = text.find('\n', start);
        const size_t next = (end == std::string::npos) ? text.size() : end + 1;
        if (end == std::string::npos) {
            end = text.size();
        }
        // The test against start keeps an empty line from looking at the previous line's bytes.
        // One CR at most is removed.
        if (end > start && text[end - 1] == '\r') {
            --end;  // CR LF, or a CR LF cut off by the end of the file
        }
        ParseLine(text.substr(start, end - start), currentSection);
        start = next;
    }
}

void CIniSystem::ParseLine(const std::string& line, std::string& currentSection)
{
    size_t firstNonBlank = 0;
    while (firstNonBlank < line.size() && IsIniBlank(line[firstNonBlank])) {
        ++firstNonBlank;
    }
    if (firstNonBlank < line.size() && line[firstNonBlank] == '[') {
        // The last bracket closes the name, so "[a]b] x" opens section "a]b" and the rest of the
        // line is ignored.
        const size_t close = line.rfind(']');
        if (close == std::string::npos || close < firstNonBlank) {
            return;  // an unclosed header changes nothing
        }
        // Anything between the brackets names the section; "[]" leaves none, so the key
        // lines that follow are dropped until the next valid header.
        currentSection = line.substr(firstNonBlank + 1, close - firstNonBlank - 1);
        return;
    }
    const size_t equals = line.find('=');
    // Pairs need a section and a non-empty key. The first '=' divides them and blanks are kept: "a
    // =1=2" gives key "a " and value "1=2".
    if (equals == std::string::npos || equals == 0 || currentSection.empty()) {
        return;
    }
    // Going through Set means a repeated key keeps its first position and takes the last value,
    // and a section that appears twice in the file becomes one.
    Set(currentSection, line.substr(0, equals), line.substr(equals + 1));
}

std::string CIniSystem::Serialize() const
{
    std::string out;
    // The inner loop moves the shared iterator past the whole section, so the outer loop has no
    // step of its own. Sections come out in byte order, not file order: "B" before "a". One entry
    // x=1 in section A gives "[A]", "x=1" and a blank line.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const std::string& section = it->first;
        out += '[';
        out += section;
        out += "]\r\n";
        for (; it != m_entries.end() && it->first == section; ++it) {
            out += it->second.key;
            out += '=';
            out += it->second.value;
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

CIniSystem::Position CIniSystem::Find(const std::string& section, const std::string& key) const
{
    const auto range = m_entries.equal_range(section);
    // Only the section's own entries are compared, one by one, and exact bytes count: "Port" and
    // "port" are different keys.
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.key == key) {
            return it;
        }
    }
    return m_entries.end();
}

CIniSystem::EntryMap::iterator CIniSystem::FindMutable(const std::string& section,
                                                      const std::string& key)
{
    const Position found = Find(section, key);
    // Erasing an empty range removes nothing but returns a non-const iterator; this holds for
    // end() too, so callers can test the result against it.
    return m_entries.erase(found, found);  // the same position, writable
}

bool CIniSystem::Exists(const std::string& section, const std::string& key) const
{
    return Find(section, key) != m_entries.end();
}

bool CIniSystem::Update(const std::string& section, const std::string& key,
                        const std::string& value)
{
    // Names are cleaned the way Set stores them, so one given with a line feed still finds its
    // entry. Unlike Set, a missing key is not added.
    const auto it = FindMutable(OneLine(section), OneLine(key));
    if (it == m_entries.end()) {
        return false;
    }
    it->second.value = OneLine(value);
    return true;
}

void CIniSystem::Set(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string cleanSection = OneLine(section);
    const std::string cleanKey = OneLine(key);
    const auto it = FindMutable(cleanSection, cleanKey);
    if (it != m_entries.end()) {
        // Only the value changes, so the entry keeps its place within the section.
        it->second.value = OneLine(value);
        return;
    }
    // A multimap inserts an equal key after the existing ones: the new key ends its section.
    m_entries.emplace(cleanSection, CIniEntry{cleanSection, cleanKey, OneLine(value)});
}

void CIniSystem::SetLong(const std::string& section, const std::string& key, LONG number)
{
    Set(section, key, std::to_string(number));
}

void CIniSystem::SetInt(const std::string& section, const std::string& key, int number)
{
    Set(section, key, std::to_string(number));
}

std::string CIniSystem::GetString(const std::string& section, const std::string& key,
                                  const std::string& defaultText) const
{
    const auto it = Find(section, key);
    return it == m_entries.end() ? defaultText : it->second.value;
}

int CIniSystem::GetInt(const std::string& section, const std::string& key, int defaultNumber) const
{
    const auto it = Find(section, key);
    // The default stands in for a missing key only; a key present with an empty value reads as 0.
    return it == m_entries.end() ? defaultNumber : AtolSaturated(it->second.value);
}
