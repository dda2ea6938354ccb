// The elementary-stream analysis of one input: reads the coding parameters of
// every video and audio PID from its complete PES packets, keeps them per PID
// and logs a line when a known stream's parameters change.
//
// Thread contract:
// - The input thread alone calls AnalysePes and Reset (the latter while the
//   analysis is stopped).
// - Any thread may read the stored records through VideoInfo, AudioInfo and
//   State; m_recordLock guards the stored records and flags, which the input
//   thread changes only when a stream's parameters change.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Locks.h"
#include "engine/AudioEsParsers.h"
#include "engine/EsInfo.h"
#include "engine/VideoEsParsers.h"

class CTSInputContainer;

// Elementary-stream sub-kinds of a PES PID, as the PMT's descriptors tell them.
enum EEsSubKind : int {
    kEsSubKindNone = -1,
    kEsSubKindTeletext = 0,
    kEsSubKindSubtitle = 1,
    kEsSubKindAc3 = 2,
    kEsSubKindEac3 = 3,
    kEsSubKindSdiVideo = 7,
};

// What the PMT says of a PID, as far as the analysis needs it.
struct CEsStreamContext {
    int streamTypeCode = 0;         // 0x100 + stream_type; 0: not declared, not analysed
    bool declaredAudio = false;     // an audio coding the PMT names: known from the start
    int firstSubKind = kEsSubKindNone;
    bool ac3SubKind = false;        // an AC-3 or E-AC-3 descriptor is present

    // From one PMT stream entry: stream_type and its ES_info descriptors.
    static CEsStreamContext FromPmt(int streamType, const uint8_t* descriptors, size_t length);
};

// The analysis' flags of one PID.
struct CEsPidFlags {
    bool known = false;     // a record was stored (or the PMT declared an audio coding)
    bool refresh = false;   // a stored record changed since the panes last looked
    bool hasVideo = false;  // a video record is stored
    bool hasAudio = false;  // an audio record is stored
};

class CEsAnalyser {
public:
    static constexpr int kPidCount = 8192;

    // `owner` is the input named in the log lines; it may be null.
    explicit CEsAnalyser(CTSInputContainer* owner = nullptr);
    ~CEsAnalyser();
    CEsAnalyser(const CEsAnalyser&) = delete;
    CEsAnalyser& operator=(const CEsAnalyser&) = delete;

    // ---- input thread ----
    // One complete PES packet (header included) of `pid`.
    void AnalysePes(const uint8_t* pes, size_t length, int pid, const CEsStreamContext& stream);
    // Forgets every stored record and carried state.
    void Reset();
    // Returns the refresh flag and clears it.
    bool TakeRefresh(int pid);

    // ---- any thread ----
    // Copies of the stored records; false while the PID has none.
    bool VideoInfo(int pid, CVideoEsInfo& out) const;
    bool AudioInfo(int pid, CAudioEsInfo& out) const;
    CEsPidFlags Flags(int pid) const;

private:
    struct CPidState {
        CVideoEsInfo video;
        CAudioEsInfo audio;
        CEsPidFlags flags;
        CEsCarryState carry;  // input thread only
        CAudioHeaderMemo audioMemo;  // input thread only
        bool audioIsMemo = false;    // the stored audio record is the memo's (input thread only)
    };

    CPidState& StateOf(int pid);
    const CPidState* FindState(int pid) const;
    void AnalyseVideo(CPidState& state, int pid, int streamType, const uint8_t* payload, size_t length);
    void AnalysePrivateStream(CPidState& state, int pid, const CEsStreamContext& stream, const uint8_t* payload,
                              size_t length);
    void AnalyseAudio(CPidState& state, int pid, int streamType, const uint8_t* payload, size_t length);
    void StoreVideo(CPidState& state, int pid, int streamType, const CVideoEsInfo& record);
    void StoreAac(CPidState& state, const CAudioEsInfo& record);
    void StoreMpegAudio(CPidState& state, int pid, const CAudioEsInfo& record);
    void ScanAc3Frames(CPidState& state, const uint8_t* payload, size_t length);
    void StoreAc3Frame(CPidState& state, const CAudioEsInfo& record);
    void Log(int pid, const std::string& text) const;

    CTSInputContainer* m_owner;
    // Allocated on a PID's first analysed packet, freed with the analyser.
    std::array<std::atomic<CPidState*>, kPidCount> m_pids{};
    mutable CLock m_recordLock;       // guards the stored records and flags
    std::vector<uint8_t> m_scratch;   // one NAL unit without emulation prevention
};
