/*
 * Turns the filter text into one bit per PID, so that the per-packet test is a single lookup. The
 * text is split into tokens, each token is parsed as a PID or a range, and its bits are set for a
 * positive filter or cleared for a negative one. FirstBadToken uses the same splitting and parsing
 * as Build, so what it reports is what Build skips.
 */
#include "processors/RecorderPidTable.h"

#include <vector>

#include "core/NumberText.h"
#include "core/Utilities.h"

namespace {

// Line breaks become "#", a separator like "," and " ".
std::string JoinLines(std::string text)
{
    // The two-character breaks go first, so that a "\r\n" pair becomes one "#" and leaves no stray
    // "\r" in a token.
    for (const char* lineBreak : {"\n\r", "\r\n", "\n"}) {
        const std::string from(lineBreak);
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, from.size(), "#");
    }
    return text;
}

// A whole decimal PID in 0..8191 (blanks around it allowed); anything else is no PID.
bool ParsePid(const std::string& field, int& pid)
{
    const numbertext::CParsedInt parsed = numbertext::ParseInt(field, 0, CRecorderPidTable::kPidCount - 1);
    if (parsed)
        pid = parsed.value;
    return parsed.Taken();
}

bool ParseRange(const std::string& token, int& first, int& last)
{
    const size_t minus = token.find('-');
    if (minus == std::string::npos) {
        if (!ParsePid(token, first))
            return false;
        last = first;
        return true;
    }
    // The minus needs text on both sides and the range must not run backwards: "200-300" passes,
    // while "-5", "5-" and "300-200" are bad tokens.
    return minus != 0 && minus + 1 != token.size() && ParsePid(token.substr(0, minus), first) &&
           ParsePid(token.substr(minus + 1), last) && first <= last;
}

std::vector<std::string> Tokens(const std::string& filter)
{
    std::vector<std::string> tokens;
    SplitString(JoinLines(filter), ",# ", tokens);
    return tokens;
}

}  // namespace

std::string CRecorderPidTable::FirstBadToken(const std::string& filter)
{
    int first = 0;
    int last = 0;
    for (const std::string& token : Tokens(filter))
        if (!token.empty() && !ParseRange(token, first, last))
            return token;
    return std::string();
}

CRecorderPidTable CRecorderPidTable::Build(const std::string& filter, bool positive, bool dropNullPackets)
{
    CRecorderPidTable table;
    const std::vector<std::string> tokens = Tokens(filter);
    if (tokens.empty()) {
        table.m_marked.set();
        if (dropNullPackets)
            table.m_marked.reset(kNullPid);
        return table;
    }
    table.m_hasList = true;
    if (positive)
        table.m_marked.reset();
    else
        table.m_marked.set();
    // Set before the tokens are applied, so a filter that names 8191 itself overrides the null
    // packet setting.
    table.m_marked.set(kNullPid, !dropNullPackets);
    for (const std::string& token : tokens) {
        int first = 0;
        int last = 0;
        if (!ParseRange(token, first, last))
            continue;
        for (int pid = first; pid <= last; ++pid)
            table.m_marked.set(static_cast<size_t>(pid), positive);
    }
    return table;
}
