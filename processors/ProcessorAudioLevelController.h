// In-place processor that changes the loudness of selected audio PIDs of an
// output without decoding them: per PID a level in dB and a frame patcher that
// rewrites the level-bearing fields of MPEG audio Layer II or AC-3 frames in the
// output's delay line.
//
// Thread contract:
// - ProcessPacket runs on the output's source input thread; it alone creates
//   patchers and reads the coding and continuity tables.
// - Levels are single bytes, read and written whole from any thread (web API,
//   settings dialogs). SetLevel resets the PID's patcher through its flag;
//   m_patcherLock keeps the patcher alive while SetLevel reaches it, and guards
//   creating and deleting patchers. The per-packet path takes no lock once a
//   PID's patcher exists.
// - Packets of a controlled PID that pass before the input's tables tell its
//   coding are noted while the output still holds its whole line; once the
//   coding is known they are patched first, so the level applies from the
//   first frame after a start.
// - Init, Release and the destructor run on the thread that starts and deletes
//   outputs, while no packet of the output is processed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Locks.h"
#include "engine/ProcessorGlobal.h"

class CAudioPatcherGlobal;

// What an input's PMT says about the coding of one PID.
struct CAudioKind {
    bool known = false;   // the PMT described the stream
    bool mpegAudio = false;
    bool ac3 = false;
    bool aacAdts = false;
    bool aacLatm = false;
};

struct CPidRecord;

// What an input's PSI tables recorded for a PID, as the controller reads it.
CAudioKind AudioKindOf(const CPidRecord& record);

// Looks up a PID's coding in the input with the given ID; false when there is
// no such input. Called on that input's own thread.
using AudioKindLookup = std::function<bool(int inputId, int pid, CAudioKind& kind)>;

class CProcessorAudioLevelController : public CProcessorGlobal {
public:
    enum ECoding : int { kCodingMpeg = 0, kCodingAc3 = 1, kCodingNotPatched = 2 };

    CProcessorAudioLevelController();
    ~CProcessorAudioLevelController() override;

    // The lookup every new controller starts with (set once by the application).
    static void SetDefaultAudioKindLookup(AudioKindLookup lookup);
    // Only while the output is stopped.
    void SetAudioKindLookup(AudioKindLookup lookup) { m_lookup = std::move(lookup); }

    int Level(int pid) const;
    // Stores the low 8 bits of `level` as a signed value; callers that must
    // refuse out-of-range values do so before. Resets the PID's patcher when its
    // old level was not 0.
    void SetLevel(int pid, int level) EXCLUDES(m_patcherLock);

    void Init(CDVBOutputContainer* owner) override;
    void Release() override;
    int ProcessPacket(int sourceInputId, TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet, int length,
                      COutputPlugin* sink, bool flag) override;

    // For the panes and tests: the PID's decided coding (-1 undecided) and its patcher.
    int Coding(int pid) const;
    const CAudioPatcherGlobal* Patcher(int pid) const;

private:
    // A packet of a controlled PID that came while its coding was not known,
    // still in the output's delay line.
    struct CWaitingPacket {
        uint8_t* packet;
        uint64_t number;
        int pid;
    };
    static constexpr size_t kMaxWaitingPackets = 20000;  // the delay line's slots

    bool DecideCoding(int sourceInputId, int pid);
    void NoteWaiting(int pid, uint64_t packetNumber, uint8_t* packet);
    void ReplayWaiting(int pid, CAudioPatcherGlobal* patcher, int8_t level);
    int PatchOne(CAudioPatcherGlobal& patcher, TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet,
                 int length, int8_t level, bool flag);
    CAudioPatcherGlobal* PatcherFor(int pid) EXCLUDES(m_patcherLock);
    void DeletePatchers() EXCLUDES(m_patcherLock);
    void NoteUnevenMpegLevel(int pid, int level);

    std::unique_ptr<std::atomic<int8_t>[]> m_levels;
    std::unique_ptr<std::atomic<CAudioPatcherGlobal*>[]> m_patchers;  // owned
    mutable CLock m_patcherLock;        // guards creating, deleting and resetting patchers
    std::unique_ptr<int8_t[]> m_codings;         // input thread: -1 undecided, else ECoding
    std::unique_ptr<int8_t[]> m_lastCounters;    // input thread: -1 none
    AudioKindLookup m_lookup;
    bool m_unevenLevelLogged = false;            // input thread
    std::vector<CWaitingPacket> m_waiting;       // input thread; only while the output holds its line
};
