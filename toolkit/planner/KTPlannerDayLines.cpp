#include "toolkit/planner/KTPlannerDayLines.h"

#include <set>

std::vector<int> CKTPlannerDayLines::Assign(const std::vector<int>& linesBefore)
{
    std::vector<int> lines(linesBefore.size(), kStartsHere);
    std::set<int> used;
    for (size_t i = 0; i < linesBefore.size(); ++i) {
        // Two bars claiming one line (a layout from other cell sizes) keep
        // the first; the second is placed as a newcomer.
        if (linesBefore[i] >= 0 && used.insert(linesBefore[i]).second) lines[i] = linesBefore[i];
    }
    int lowest = 0;
    for (size_t i = 0; i < linesBefore.size(); ++i) {
        if (lines[i] != kStartsHere) continue;
        while (used.count(lowest) != 0) ++lowest;
        lines[i] = lowest;
        used.insert(lowest);
    }
    return lines;
}
