#include "processors/RecorderPidTable.h"

#include <cctype>
#include <vector>

#include "core/Utilities.h"

namespace {

// Line breaks become "#", a separator like "," and " ".
std::string JoinLines(std::string text)
{
    for (const char* lineBreak : {"\n\r", "\r\n", "\n"}) {
        const std::string from(lineBreak);
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, from.size(), "#");
    }
    return text;
}

std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (end > first && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(first, end - first);
}

// A whole decimal PID in 0..8191 (blanks around it allowed); anything else is no PID.
bool ParsePid(const std::string& field, int& pid)
{
    const std::string text = Trimmed(field);
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    if (value >= CRecorderPidTable::kPidCount)
        return false;
    pid = value;
    return true;
}

}  // namespace

CRecorderPidTable CRecorderPidTable::Build(const std::string& filter, bool positive, bool dropNullPackets)
{
    CRecorderPidTable table;
    std::vector<std::string> tokens;
    SplitString(JoinLines(filter), ",# ", tokens);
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
    table.m_marked.set(kNullPid, !dropNullPackets);
    for (const std::string& token : tokens) {
        const size_t minus = token.find('-');
        int first = 0;
        int last = 0;
        if (minus == std::string::npos) {
            if (!ParsePid(token, first))
                continue;
            last = first;
        } else if (minus == 0 || minus + 1 == token.size() || !ParsePid(token.substr(0, minus), first) ||
                   !ParsePid(token.substr(minus + 1), last) || first > last) {
            continue;
        }
        for (int pid = first; pid <= last; ++pid)
            table.m_marked.set(static_cast<size_t>(pid), positive);
    }
    return table;
}
