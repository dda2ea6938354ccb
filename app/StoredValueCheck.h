// Reads the numbers of a hand-editable configuration file against the bounds
// its dialogs set: a value beyond them is not used (what the field held before,
// its default, stays) and is named in the read report with its owner and key,
// so the operator learns which file, item and field to mend. The report then
// keeps the file as it is until the operator changes what it describes.
//
// Not thread-safe: belongs to the thread reading the file.
#pragma once

#include <string>
#include <utility>

class CConfigNode;
struct CConfigReadReport;

class CStoredValueCheck {
public:
    // `owner` names the item in the report ("output \"News\", subtitle item \"English\"");
    // a null report checks without noting.
    CStoredValueCheck(std::string owner, CConfigReadReport* report) : m_owner(std::move(owner)), m_report(report) {}

    // A check for a part of this owner: "<owner>, <part>".
    CStoredValueCheck Part(const std::string& part) const;

    // The key's number replaces `value` when it lies in [lowest, highest]; false
    // when the key is absent or its value was refused.
    bool ReadIntWithin(const CConfigNode& node, const char* key, int lowest, int highest, int& value) const;
    bool ReadFloatWithin(const CConfigNode& node, const char* key, float lowest, float highest, float& value) const;
    // A PID field where 0 means "keep": 0, or lowest..highest.
    bool ReadPidOrZero(const CConfigNode& node, const char* key, int lowest, int highest, int& value) const;

    // Notes that `key` holds `text`, which is not `allowed`; `outcome` says what is
    // used instead ("the default 0 is used").
    void Refuse(const std::string& key, const std::string& text, const std::string& allowed,
                const std::string& outcome) const;

    static std::string Range(long long lowest, long long highest);

private:
    template <typename T>
    bool TakeWithin(const char* key, T read, T lowest, T highest, T& value, std::string (*text)(T)) const;

    std::string m_owner;
    CConfigReadReport* m_report;
};
