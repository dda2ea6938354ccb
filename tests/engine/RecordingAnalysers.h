// Stands in for the table and elementary-stream analysers: records what the
// analysis hands on and, like the PAT and PMT parsers, marks the PIDs the tables
// list so that they are analysed.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/InputAnalysisHooks.h"
#include "engine/TSInputContainer.h"

// Counts the sections and PES packets that the input analysis completes for each PID, without
// parsing their content further than needed. While m_followTables is set, PAT and PMT sections
// also mark the PIDs they list, which lets the analysis go on to those PIDs. A test feeds packets
// to the input and then reads the public counters.
class CRecordingAnalysers : public CInputAnalysers {
public:
    bool m_followTables = true;
    std::map<int, int> m_sections;        // per PID
    std::map<int, int> m_pes;             // per PID
    std::map<int, int> m_badPes;          // PES without prefix or with a wrong length
    std::map<int, std::vector<size_t>> m_pesLengths;
    std::vector<int> m_esPids;
    int m_resets = 0;

    void OnSectionComplete(CTSInputContainer& input, const uint8_t* section, size_t length, int pid, bool) override
    {
        ++m_sections[pid];
        // The length field counts the bytes after itself, hence the 3. A section of another size
        // is counted but not followed.
        const size_t declared = ((section[1] & 0x0F) << 8 | section[2]) + 3u;
        if (declared != length || !m_followTables)
            return;
        if (section[0] == 0x00)
            FollowPat(input, section, length);
        else if (section[0] == 0x02)
            FollowPmt(input, section, length);
    }

    void OnPesComplete(CTSInputContainer&, const uint8_t* pes, size_t length, int pid) override
    {
        ++m_pes[pid];
        m_pesLengths[pid].push_back(length);
        const bool prefix = length >= 6 && pes[0] == 0 && pes[1] == 0 && pes[2] == 1;
        const size_t declared = prefix ? ((pes[4] << 8) | pes[5]) : 0;
        // A length of 0 leaves the end open and is accepted; otherwise the six header bytes come
        // on top.
        if (!prefix || (declared != 0 && declared + 6 != length))
            ++m_badPes[pid];
    }

    void OnAnalysisReset(CTSInputContainer&) override { ++m_resets; }

private:
    void FollowPat(CTSInputContainer& input, const uint8_t* s, size_t length)
    {
        // Entries lie between the 8-byte header and the 4-byte CRC. Program 0 is skipped.
        for (size_t at = 8; at + 4 + 4 <= length; at += 4) {
            const int program = (s[at] << 8) | s[at + 1];
            const int pid = ((s[at + 2] & 0x1F) << 8) | s[at + 3];
            if (program != 0)
                input.MarkPidReferenced(pid);
        }
    }

    void FollowPmt(CTSInputContainer& input, const uint8_t* s, size_t length)
    {
        const size_t infoLength = ((s[10] & 0x0F) << 8) | s[11];
        for (size_t at = 12 + infoLength; at + 5 + 4 <= length;) {
            const int pid = ((s[at + 1] & 0x1F) << 8) | s[at + 2];
            const size_t esInfo = ((s[at + 3] & 0x0F) << 8) | s[at + 4];
            // Asked before marking, so a repeated PMT does not list the PID again.
            if (!input.IsPidReferenced(pid))
                m_esPids.push_back(pid);
            input.MarkPidReferenced(pid);
            at += 5 + esInfo;
        }
    }
};
