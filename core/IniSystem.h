// In-memory INI text: section headers and key=value lines, byte for byte.
// Not thread-safe: an instance belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/FileText.h"
#include "platform/base/Types.h"

struct CIniEntry {
    std::string section;
    std::string key;
    std::string value;
};

class CIniSystem {
public:
    // Section names compare as unsigned byte strings; entries of one section keep insertion order.
    using EntryMap = std::multimap<std::string, CIniEntry>;
    using Position = EntryMap::const_iterator;

    // A file larger than this is refused rather than read into memory.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    CIniSystem() = default;
    virtual ~CIniSystem() = default;

    // Replaces the content with the file's. false (content unchanged) when the file cannot
    // be opened, read, or is larger than kMaxFileBytes.
    bool Load(const std::string& path);
    // Load that tells a missing file from one that could not be read.
    FileReadResult LoadFrom(const std::string& path);
    // Writes the whole content with CR LF line ends through a temporary file that replaces
    // the target only once it is complete on disk. false when any step fails; the previous
    // file is then untouched.
    bool Save(const std::string& path) const;

    bool Exists(const std::string& section, const std::string& key) const;
    Position Find(const std::string& section, const std::string& key) const;
    Position End() const { return m_entries.end(); }

    bool Update(const std::string& section, const std::string& key, const std::string& value);
    void Set(const std::string& section, const std::string& key, const std::string& value);
    void SetLong(const std::string& section, const std::string& key, LONG number);
    void SetInt(const std::string& section, const std::string& key, int number);

    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultText) const;
    // Decimal with the C library's atol rules (leading blanks and a sign, stops at the first
    // non-digit, no digits give 0), saturated to the int range.
    int GetInt(const std::string& section, const std::string& key, int defaultNumber) const;

    const EntryMap& Entries() const { return m_entries; }

    // Parses INI text as Load does; exposed so that content need not come from a file.
    void Parse(const std::string& text);
    // The text Save writes.
    std::string Serialize() const;

private:
    EntryMap::iterator FindMutable(const std::string& section, const std::string& key);
    void ParseLine(const std::string& line, std::string& currentSection);

    EntryMap m_entries;
};
