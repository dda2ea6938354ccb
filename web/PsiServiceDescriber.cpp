/*
 * Tells which service carries each PID of a list, from one input's tables. DescribePids looks up
 * each PID with FindCarrier, then builds a description from the program, the stream's descriptors
 * and the PID's own record. The whole pass runs under one hold of the PSI lock, because
 * FindCarrier hands back pointers into the tables.
 */
#include "web/PsiServiceDescriber.h"

#include "engine/DvbText.h"
#include "engine/PsiTableSet.h"

namespace http::server {

namespace {

// The first program of the table, in table order, that carries the PID, with its stream.
bool FindCarrier(const CPsiTableSet& tables, int pid, const CProgramEntry** program, const CStreamEntry** stream)
{
    for (const CProgramEntry& candidate : tables.Programs()) {
        for (const CStreamEntry& entry : candidate.streams) {
            if (entry.elementaryPid == pid) {
                *program = &candidate;
                *stream = &entry;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Gives one element per requested PID in the same order, so results match by index: for {100, 200}
// with 200 in no program, the second element is nullopt. Without a valid PAT the answer is false
// and `out` is empty.
bool CPsiServiceDescriber::DescribePids(const std::vector<int>& pids,
                                        std::vector<std::optional<AudioPidDescription>>& out)
{
    out.clear();
    // Taken before the PAT check, so that the check and all reads after it see the same tables.
    CPsiLockGuard lock(m_tables.PsiLock());
    if (!m_tables.PatValid())
        return false;
    const int transportStreamId = m_tables.Pat().transportStreamId;
    for (int pid : pids) {
        const CProgramEntry* program = nullptr;
        const CStreamEntry* stream = nullptr;
        if (!FindCarrier(m_tables, pid, &program, &stream)) {
            out.emplace_back();
            continue;
        }
        AudioPidDescription description;
        char name[CPsiTableSet::kServiceNameSize] = {};
        m_tables.FormatServiceName(transportStreamId, program->programNumber, name, true);
        description.serviceName = name;
        // A supplementary audio track names its own language where it differs from the service's.
        const std::string supplementary =
            GetSupplementaryAudioLanguage(stream->descriptors.data(), stream->descriptors.size());
        description.language = !supplementary.empty()
                                    ? supplementary
                                    : GetIso639Language(stream->descriptors.data(), stream->descriptors.size());
        const CPidRecord& state = m_tables.Pid(pid);
        description.ac3 = state.ac3Audio != 0;
        description.aac = state.aacAdts != 0 || state.aacLatm != 0;
        description.audio = state.mpegAudio != 0 || description.ac3 || description.aac;
        out.push_back(std::move(description));
    }
    return true;
}

}  // namespace http::server
