/*
 * Lists the PIDs selected in a processor's flag array, in ascending order and clipped to the valid
 * range.
 */
#include "engine/ProcessorGlobal.h"

#include <algorithm>

namespace {

bool BlockIsClear(const uint8_t* flags)
{
    uint64_t any = 0;
    for (int word = 0; word < 8; ++word) {
        uint64_t eight = 0;
        std::memcpy(&eight, flags + word * 8, sizeof eight);
        any |= eight;
    }
    return any == 0;
}

}  // namespace

std::vector<int> CProcessorGlobal::SelectedPids(int first, int last) const
{
    std::vector<int> pids;
    const int from = std::max(first, 0);
    const int to = std::min(last + 1, kPidCount);
    // Selections are sparse: a block of 64 flags is skipped while all are clear.
    constexpr int kBlock = 64;
    int pid = from;
    while (pid < to) {
        // Only an aligned block that lies wholly inside the range may be skipped: for 20 to 200,
        // PIDs 20..63 and 192..200 are tested singly.
        if (pid % kBlock == 0 && pid + kBlock <= to && BlockIsClear(m_pids + pid)) {
            pid += kBlock;
            continue;
        }
        if (m_pids[pid] != 0)
            pids.push_back(pid);
        ++pid;
    }
    return pids;
}
