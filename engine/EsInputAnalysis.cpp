/*
 * Sits between an input's table analysers and its elementary-stream analyser. A PES packet passes
 * only if its PID's record holds a declared stream type, and it travels with a context merged from
 * the PMT entry and that record. When the analyser then raises its refresh flag, the stored
 * parameters are copied into the PID record. PMT lookups are cached per PID under the program
 * table's change number, so the PSI lock is taken only for a new lookup.
 */
#include "engine/EsInputAnalysis.h"

#include <cstddef>
#include <cstring>

#include "engine/PsiInputAnalysers.h"
#include "engine/PsiRecords.h"
#include "engine/ServiceTablesChange.h"
#include "engine/TSInputContainer.h"

namespace {

// PublishToRecord copies the struct as raw bytes, so fields read by offset must coincide and the
// copy must fit the destination.
static_assert(offsetof(CVideoEsInfo, width) == kVideoInfoWidthOffset &&
                  offsetof(CVideoEsInfo, height) == kVideoInfoHeightOffset &&
                  offsetof(CVideoEsInfo, pictureStructure) == kVideoInfoPictureStructureOffset &&
                  sizeof(CVideoEsInfo) <= kVideoInfoSize,
              "the video record lies over the PID record's video bytes");

// Codes are 0x100 plus the 8-bit stream_type, so H.264's 0x1B arrives as 0x11B; 0 (not declared)
// falls below the range.
constexpr int kFirstAnalysedStreamType = 0x100;
constexpr int kLastAnalysedStreamType = 0x1FF;

// The PMT's context of the PID completed with what the PMT parser noted in its record.
CEsStreamContext ContextOf(const CEsStreamContext& fromPmt, const CPidRecord& record)
{
    CEsStreamContext context = fromPmt;
    context.streamTypeCode = record.streamTypeCode;
    context.declaredAudio = context.declaredAudio || record.esKnown != 0;
    // The PMT's own sub-kind wins; the record's first table type only fills a gap.
    if (context.firstSubKind == kEsSubKindNone && record.tableTypeCount > 0)
        context.firstSubKind = record.tableTypes[0];
    return context;
}

// What panes read of the PID record once the analyser stored a record.
void PublishToRecord(const CEsAnalyser& analyser, int pid, CPidRecord& record)
{
    CVideoEsInfo video;
    if (analyser.VideoInfo(pid, video))
        std::memcpy(record.videoInfo, &video, sizeof video);
    CAudioEsInfo audio;
    if (analyser.AudioInfo(pid, audio)) {
        // Must be worked out before the flags are merged below, since afterwards no kind would
        // look new. The merge only ever sets flags, so a kind once seen stays.
        const bool newKind = (audio.mpegValid && !record.mpegAudio) || (audio.ac3Valid && !record.ac3Audio) ||
                             (audio.adtsValid && !record.aacAdts) || (audio.latmValid && !record.aacLatm);
        record.mpegAudio = record.mpegAudio || audio.mpegValid;
        record.ac3Audio = record.ac3Audio || audio.ac3Valid;
        record.aacAdts = record.aacAdts || audio.adtsValid;
        record.aacLatm = record.aacLatm || audio.latmValid;
        if (newKind)
            servicetables::NoteChange();  // the PID's audio kind shows in its description
    }
    record.esKnown = 1;
    record.refresh = 1;
}

}  // namespace

CEsInputAnalysis::CEsInputAnalysis(CTSInputContainer& input) : m_analyser(&input) {}

void CEsInputAnalysis::AnalysePes(CTSInputContainer& input, const uint8_t* pes, size_t length, int pid)
{
    if (pid < 0 || pid >= kPidCount)
        return;
    CPidRecord& record = input.Pid(pid);
    if (record.streamTypeCode < kFirstAnalysedStreamType || record.streamTypeCode > kLastAnalysedStreamType)
        return;
    m_analyser.AnalysePes(pes, length, pid, ContextOf(PmtContextOf(input, pid), record));
    // Taking the flag also clears it, so the record is rewritten only after a change.
    if (m_analyser.TakeRefresh(pid))
        PublishToRecord(m_analyser, pid, record);
}

// The PMT entry of the PID is looked up again only after the program table changed.
const CEsStreamContext& CEsInputAnalysis::PmtContextOf(CTSInputContainer& input, int pid)
{
    if (!m_pmtContexts)
        m_pmtContexts = std::make_unique<CPmtContext[]>(kPidCount);
    CPmtContext& cached = m_pmtContexts[pid];
    // Read before the lookup: if the table changes in between, the older number is stored and the
    // next packet looks again.
    const uint32_t change = input.PsiTables().ProgramsChange();
    if (cached.change == change)
        return cached.context;
    CEsStreamContext context;
    {
        // The entry belongs to the locked tables, so only the converted context leaves this block.
        // A PID without an entry caches the default context.
        CPsiLockGuard guard(input.PsiLock());
        const CStreamEntry* entry = input.FindServiceEntry(pid);
        if (entry != nullptr)
            context = CEsStreamContext::FromPmt(entry->streamType, entry->descriptors.data(),
                                                entry->descriptors.size());
    }
    cached.context = context;
    cached.change = change;
    return cached.context;
}

void CEsInputAnalysis::Reset(CTSInputContainer&)
{
    m_analyser.Reset();
    m_pmtContexts.reset();
}

const CEsAnalyser* EsAnalyserOf(CTSInputContainer& input)
{
    const auto* analysis = dynamic_cast<const CEsInputAnalysis*>(input.TableAnalysers().EsAnalysis());
    // The cast gives null for a null pointer as well as for another implementation.
    return analysis != nullptr ? &analysis->Analyser() : nullptr;
}
