// Which PIDs a recorder writes, from its filter text: PIDs and ranges
// ("100,110" or "200-300") separated by commas, blanks or line breaks, that
// are either the only ones recorded (positive filter) or the ones left out.
// Immutable once built; read by the input thread.
#pragma once

#include <bitset>
#include <string>

class CRecorderPidTable {
public:
    static constexpr int kPidCount = 8192;
    static constexpr int kNullPid = 8191;

    // Records everything.
    CRecorderPidTable() { m_marked.set(); }

    static CRecorderPidTable Build(const std::string& filter, bool positive, bool dropNullPackets);
    // The first token of the filter text that is no PID or range (Build skips
    // such tokens); "" when every token is one.
    static std::string FirstBadToken(const std::string& filter);

    bool IsRecorded(int pid) const { return pid >= 0 && pid < kPidCount && m_marked.test(static_cast<size_t>(pid)); }
    // Whether the filter text named any PID (then filtered-out packets are
    // written as null packets when null packets are recorded).
    bool HasList() const { return m_hasList; }

private:
    std::bitset<kPidCount> m_marked;
    bool m_hasList = false;
};
