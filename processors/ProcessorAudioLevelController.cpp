/*
 * Applies a per-PID audio level to transport packets in place. ProcessPacket passes over PIDs at
 * level 0, decides a PID's coding through the lookup, creates a matching patcher and hands the
 * packets to it. Packets seen before the coding is known are remembered by pointer and patched
 * first once it is decided, so the patcher receives them in stream order. Levels and patcher
 * pointers are atomics shared with other threads, while codings, counters and the waiting list
 * belong to the packet path. Init must run before each start, because it clears what the previous
 * run left behind.
 */
#include "processors/ProcessorAudioLevelController.h"

#include <algorithm>

#include "engine/DVBOutputContainer.h"
#include "engine/PidRecord.h"
#include "processors/AudioPatcherAC3.h"
#include "processors/AudioPatcherMPEG.h"
#include "core/LogEntry.h"

namespace {

constexpr int8_t kUndecided = -1;
constexpr int8_t kNoCounter = -1;
constexpr double kScaleFactorStepDb = 2.0069;  // 20 log10(2^(1/3))

// The lock and the default lookup are function-local statics, built on first use, so the order of
// static initialisation across files does not matter.
CLock& DefaultLookupLock()
{
    static CLock lock;
    return lock;
}

AudioKindLookup& DefaultLookup()
{
    static AudioKindLookup lookup;
    return lookup;
}

// Every per-PID table has kPidCount entries, so a PID from outside must pass this check before it
// is used as an index.
bool ValidPid(int pid) { return pid >= 0 && pid < CProcessorGlobal::kPidCount; }

}  // namespace

CAudioKind AudioKindOf(const CPidRecord& record)
{
    // The values are positional and must stay in the member order of CAudioKind.
    return CAudioKind{record.esKnown != 0, record.mpegAudio != 0, record.ac3Audio != 0, record.aacAdts != 0,
                      record.aacLatm != 0};
}

// Affects only controllers constructed afterwards, since each copies the default in its
// constructor.
void CProcessorAudioLevelController::SetDefaultAudioKindLookup(AudioKindLookup lookup)
{
    CLockHold lock(DefaultLookupLock());
    DefaultLookup() = std::move(lookup);
}

CProcessorAudioLevelController::CProcessorAudioLevelController()
    : CProcessorGlobal(kProcessorAudioLevelController, kProcessorInPlace),
      m_levels(new std::atomic<int8_t>[kPidCount]),
      m_patchers(new std::atomic<CAudioPatcherGlobal*>[kPidCount]),
      m_codings(new int8_t[kPidCount]),
      m_lastCounters(new int8_t[kPidCount])
{
    for (int pid = 0; pid < kPidCount; ++pid) {
        m_levels[pid].store(0, std::memory_order_relaxed);
        m_patchers[pid].store(nullptr, std::memory_order_relaxed);
    }
    // Zero is no neutral value here: it would read as kCodingMpeg in one table and as a real
    // continuity counter in the other.
    std::fill_n(m_codings.get(), kPidCount, kUndecided);
    std::fill_n(m_lastCounters.get(), kPidCount, kNoCounter);
    CLockHold lock(DefaultLookupLock());
    m_lookup = DefaultLookup();
}

CProcessorAudioLevelController::~CProcessorAudioLevelController() { DeletePatchers(); }

int CProcessorAudioLevelController::Level(int pid) const
{
    return ValidPid(pid) ? m_levels[pid].load(std::memory_order_relaxed) : 0;
}

void CProcessorAudioLevelController::SetLevel(int pid, int level)
{
    if (!ValidPid(pid))
        return;
    // The exchange returns the old level in the same step. From 0 no reset is needed, because
    // packets at level 0 never reach the patcher and the change down to 0 has already reset it.
    const int8_t old = m_levels[pid].exchange(static_cast<int8_t>(level), std::memory_order_relaxed);
    if (old == 0)
        return;
    CLockHold lock(m_patcherLock);
    if (CAudioPatcherGlobal* patcher = m_patchers[pid].load(std::memory_order_acquire))
        patcher->Reset();
}

int CProcessorAudioLevelController::Coding(int pid) const { return ValidPid(pid) ? m_codings[pid] : kUndecided; }

// The pointer is borrowed and dies with the next Init, Release or destruction.
const CAudioPatcherGlobal* CProcessorAudioLevelController::Patcher(int pid) const
{
    return ValidPid(pid) ? m_patchers[pid].load(std::memory_order_acquire) : nullptr;
}

void CProcessorAudioLevelController::DeletePatchers()
{
    CLockHold lock(m_patcherLock);
    // Each slot is emptied as its patcher is taken out, so a repeated call, such as Release
    // followed by the destructor, finds only nulls.
    for (int pid = 0; pid < kPidCount; ++pid)
        delete m_patchers[pid].exchange(nullptr, std::memory_order_acq_rel);
}

// Levels are left alone, so they survive a restart, while the coding of each PID is decided
// afresh.
void CProcessorAudioLevelController::Init(CDVBOutputContainer* owner)
{
    CProcessorGlobal::Init(owner);
    DeletePatchers();
    std::fill_n(m_codings.get(), kPidCount, kUndecided);
    // No counter yet: the first packet after a start is no discontinuity.
    std::fill_n(m_lastCounters.get(), kPidCount, kNoCounter);
    m_waiting.clear();
}

void CProcessorAudioLevelController::Release()
{
    // The noted packets point into memory the output owns, so they must not be kept past this
    // point.
    DeletePatchers();
    m_waiting.clear();
}

// Stores a coding only on success. On false the PID stays undecided, and the next packet of that
// PID asks again.
bool CProcessorAudioLevelController::DecideCoding(int sourceInputId, int pid)
{
    if (sourceInputId == -1 || !m_lookup)
        return false;
    CAudioKind kind;
    if (!m_lookup(sourceInputId, pid, kind) || !kind.known)
        return false;
    // The order matters when several flags are set: AC-3 wins over AAC, and AAC over MPEG audio. A
    // known stream with none of them remains undecided.
    if (kind.ac3)
        m_codings[pid] = kCodingAc3;
    else if (kind.aacAdts || kind.aacLatm)
        m_codings[pid] = kCodingNotPatched;
    else if (kind.mpegAudio)
        m_codings[pid] = kCodingMpeg;
    else
        return false;
    return true;
}

// Expects a decided coding, since anything other than AC-3 or not patched gets an MPEG patcher.
// Null is returned only for kCodingNotPatched.
CAudioPatcherGlobal* CProcessorAudioLevelController::PatcherFor(int pid)
{
    CAudioPatcherGlobal* patcher = m_patchers[pid].load(std::memory_order_acquire);
    if (patcher != nullptr || m_codings[pid] == kCodingNotPatched)
        return patcher;
    std::unique_ptr<CAudioPatcherGlobal> created;
    if (m_codings[pid] == kCodingAc3)
        created = std::make_unique<CAudioPatcherAC3>();
    else
        created = std::make_unique<CAudioPatcherMPEG>();
    // The patcher is built before the lock is taken, which keeps SetLevel's wait short. The slot
    // needs no second look, as only the input thread creates patchers. The release store lets
    // acquire loads see a fully constructed object.
    CLockHold lock(m_patcherLock);
    patcher = created.release();
    m_patchers[pid].store(patcher, std::memory_order_release);
    return patcher;
}

// MPEG audio moves by whole scale factor steps of about 2 dB: an odd level is
// met as closely as that allows, and the operator is told so once.
void CProcessorAudioLevelController::NoteUnevenMpegLevel(int pid, int level)
{
    if (m_unevenLevelLogged)
        return;
    // One flag serves the whole controller, so only the first odd level met is reported, whatever
    // its PID, and a restart does not repeat it.
    m_unevenLevelLogged = true;
    PostLogEntry(nullptr, UM_LOG_ENTRY, 0, pid, 0, 0, 0,
                 "Audio level %+d dB on MPEG audio PID %d is applied as %+.1f dB: MPEG audio levels move in scale "
                 "factor steps of 2 dB",
                 level, pid, CAudioPatcherMPEG::StepsForLevel(level) * kScaleFactorStepDb);
}

// Notes the address, not the bytes, which is why the output must still be holding its line. Once
// the list is full, further packets pass unpatched.
void CProcessorAudioLevelController::NoteWaiting(int pid, uint64_t packetNumber, uint8_t* packet)
{
    if (m_owner == nullptr || !m_owner->IsHolding() || m_waiting.size() >= kMaxWaitingPackets)
        return;
    m_waiting.push_back(CWaitingPacket{packet, packetNumber, pid});
}

void CProcessorAudioLevelController::ReplayWaiting(int pid, CAudioPatcherGlobal* patcher, int8_t level)
{
    if (m_waiting.empty())
        return;
    // Once the line's length is set, older packets may have been written: they stay as
    // they passed, and no later packet walks the list again.
    if (m_owner == nullptr || !m_owner->IsHolding()) {
        m_waiting.clear();
        return;
    }
    const bool held = patcher != nullptr;
    std::vector<CWaitingPacket> others;
    // Splits the list by PID: entries of other PIDs keep their order for a later replay, and those
    // of this PID are patched, or simply dropped when there is no patcher.
    for (const CWaitingPacket& waiting : m_waiting) {
        if (waiting.pid != pid) {
            others.push_back(waiting);
            continue;
        }
        if (!held)
            continue;
        // The original header was not kept, so only the PID is filled in and the remaining fields
        // are zero.
        TSPacketHeader header{};
        header.pid = static_cast<uint16_t>(pid);
        PatchOne(*patcher, &header, waiting.number, waiting.packet, CDVBOutputContainer::kPacketSize, level, true);
    }
    m_waiting.swap(others);
}

int CProcessorAudioLevelController::PatchOne(CAudioPatcherGlobal& patcher, TSPacketHeader* header,
                                             uint64_t packetNumber, uint8_t* packet, int length, int8_t level,
                                             bool flag)
{
    const int pid = header->pid;
    // Only packets with payload advance the counter; a packet without payload,
    // or a duplicate, breaks nothing.
    if ((packet[3] & 0x10) != 0) {
        // The counter has four bits, so the difference is masked: 15 to 0 gives 1 and is
        // continuous, while 3 to 5 gives 2 and resets the patcher before it sees the packet.
        const int8_t counter = static_cast<int8_t>(packet[3] & 0x0F);
        const int8_t last = m_lastCounters[pid];
        if (last != kNoCounter && counter != last && ((counter - last) & 0x0F) != 1)
            patcher.Reset();
        m_lastCounters[pid] = counter;
    }
    const int wanted = patcher.PatchPacket(header, packetNumber, packet, length, level, flag);
    // The request only grows here, across all PIDs. ReplayWaiting can therefore ignore the return
    // value: the live packet that follows returns the maximum including the replayed ones.
    m_requestedDelay = std::max(m_requestedDelay, wanted);
    return m_requestedDelay;
}

int CProcessorAudioLevelController::ProcessPacket(int sourceInputId, TSPacketHeader* header, uint64_t packetNumber,
                                                  uint8_t* packet, int length, COutputPlugin* /*sink*/, bool flag)
{
    if (header == nullptr || packet == nullptr || !ValidPid(header->pid))
        return 0;
    const int pid = header->pid;
    // The level is read once, so a change from another thread cannot take effect halfway through
    // the packet or the replay before it.
    const int8_t level = m_levels[pid].load(std::memory_order_relaxed);
    if (level == 0)
        return 0;
    if (m_codings[pid] == kUndecided && !DecideCoding(sourceInputId, pid)) {
        NoteWaiting(pid, packetNumber, packet);
        return 0;
    }
    CAudioPatcherGlobal* patcher = PatcherFor(pid);
    if (patcher == nullptr) {
        ReplayWaiting(pid, nullptr, level);  // a coding that is not patched: forget them
        return 0;
    }
    // Comparing with 0 also catches negative odd levels, where the remainder is -1.
    if (m_codings[pid] == kCodingMpeg && level % 2 != 0)
        NoteUnevenMpegLevel(pid, level);
    // The older packets must go first, or both the frame parsing and the continuity check would
    // run backwards.
    ReplayWaiting(pid, patcher, level);
    return PatchOne(*patcher, header, packetNumber, packet, length, level, flag);
}
