// One subtitle item: follows a teletext subtitle page of one PID, renders each
// completed page, encodes it as a DVB subtitle display set stamped against the
// output's program clock and queues it on its own PID; optionally re-inserts
// the teletext stream on another PID and clears both streams after silence.
//
// Thread contract: every operation runs inside the owning SubtitleProcessor's
// mutex (on whichever input thread delivered the packet). The processor's
// time-out thread reads only the atomic tick stamps and raises the atomic
// request flags; it never calls the item.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "processors/DvbSubtitleEncoder.h"
#include "processors/SubProcessorSettings.h"
#include "processors/SubtitleRenderer.h"
#include "processors/TeletextDecoder.h"

// Where an item's packets go: the owning output's per-PID rings (drained by the
// output's pump) and its plug-in (under the output lock).
class CSubtitleOutputSink {
public:
    virtual ~CSubtitleOutputSink() = default;
    // All or nothing; false when the ring refused the packets.
    virtual bool PushToRing(int pid, const BYTE* packets, size_t length, bool threePackets) = 0;
    virtual void Write(const BYTE* packets, size_t length) = 0;
    virtual void WriteWithStuffing(const BYTE* packets, size_t length) = 0;
};

// The program clock of the output's source: the last PCR of the program's PCR PID.
class CProgramClockSource {
public:
    virtual ~CProgramClockSource() = default;
    // 90 kHz ticks modulo 2^33; false when no clock is known.
    virtual bool ProgramClock(uint64_t& ticks) const = 0;
};

using CTickSource = DWORD (*)();

// Milliseconds that pace pages on screen (the application's settings).
struct CSubtitlePacing {
    int minimalClearMs = 120;
    int oneLineMs = 1000;
    int twoLinesMs = 2000;
    int threeLinesMs = 3000;

    static CSubtitlePacing FromAppSettings();
};

struct CSubItemContext {
    CSubtitleOutputSink* sink = nullptr;
    const CProgramClockSource* clock = nullptr;
    CTickSource ticks = nullptr;       // null: GetTickCount
    int sourceInputId = 0;             // the owning output's source input
    std::string applicationFolder;     // holds "Fonts"; empty: the executable's folder
    CSubtitlePacing pacing = CSubtitlePacing::FromAppSettings();
};

class CSubProcessor : public CSubProcessorSettings {
public:
    static constexpr size_t kCollectSize = 10240;
    static constexpr uint64_t kPtsModulo = uint64_t(1) << 33;
    static constexpr uint64_t kScheduleRestartTicks = 1350090;  // 15,001 ms

    CSubProcessor();
    ~CSubProcessor();
    CSubProcessor(const CSubProcessor&) = delete;
    CSubProcessor& operator=(const CSubProcessor&) = delete;

    // Prepares a run: decoder, font, encoder and colour tables from the settings;
    // counters, times and flags afresh.
    void Init(const CSubItemContext& context);

    // One packet of input_pid; always 1.
    int CollectPes(const BYTE* packet, int length);
    // Re-inserts one packet of input_pid on txt_output_pid.
    void ForwardTeletext(const BYTE* packet);
    void SendSubtitleStuffing();
    void SendTeletextClear();

    static void WritePtsField(BYTE* destination, uint64_t pts);

    // Time-out thread side.
    DWORD LastSubtitleTick() const { return m_lastSubtitleTick.load(); }
    DWORD LastTeletextTick() const { return m_lastTeletextTick.load(); }
    std::atomic<bool> m_subtitleClearRequested{false};
    std::atomic<bool> m_teletextClearRequested{false};

    // State, for the panes and tests.
    uint64_t NextPresentationTime() const { return m_nextPresentation; }
    uint64_t LastPesPts() const { return m_lastPesPts; }
    int LineCount() const { return m_lineCount; }
    int WordCount() const { return m_wordCount; }
    bool IsCleared() const { return m_cleared; }
    uint64_t DisplaySetsSent() const { return m_displaySetsSent; }
    uint64_t DisplaySetsRefused() const { return m_displaySetsRefused; }
    bool RestampsTeletext() const { return m_inputReaderId != m_context.sourceInputId; }
    // PID 0 is the PAT's: an item left without an output PID (a file that names
    // none) sends and announces nothing.
    bool HasOutputPid() const { return m_outputPid != 0; }

    // Lays the decoded lines out as regions on the display, centred row by row
    // and kept whole inside the display; adds the words to `words`.
    std::unique_ptr<CSubtitleRegion> LayoutPage(const std::vector<CTeletextLine>& lines, int& words);

private:
    DWORD Now() const;
    bool Clock(uint64_t& ticks) const;
    uint64_t OffsetTicks(uint64_t ticks) const;
    void DiscardCollected() { m_collected = 0; }
    void ProcessPes();
    void HandleDataUnits(const BYTE* data, size_t length);
    void HandlePage();
    uint64_t SchedulePage(uint64_t t);
    int MinimumDisplayMs() const;
    void SendClear(uint64_t pts);
    bool SendDisplaySet(uint64_t pts, const BYTE* segments, size_t length);
    void KeepInsideDisplay(CSubtitleRegion& region) const;

    CSubItemContext m_context;
    std::unique_ptr<BYTE[]> m_collect;        // PES being collected
    size_t m_collected = 0;
    std::vector<int8_t> m_lastCounters;       // per PID; -1 none seen
    std::atomic<DWORD> m_lastSubtitleTick{0}; // written here, read by the time-out thread
    std::atomic<DWORD> m_lastTeletextTick{0};
    BYTE m_subtitleCounter = 0;
    BYTE m_teletextCounter = 0;
    uint64_t m_lastPesPts = 0;
    uint64_t m_lastPresentation = 0;
    uint64_t m_nextPresentation = 0;          // E: earliest time the next page may show
    int m_lineCount = 0;
    int m_wordCount = 0;
    bool m_cleared = false;
    bool m_emptyPage = false;
    uint64_t m_lastInputPts = 0;              // teletext re-insertion
    uint64_t m_lastOutputPts = 0;
    size_t m_lastPesLength = 0;
    uint64_t m_displaySetsSent = 0;
    uint64_t m_displaySetsRefused = 0;

    CTeletextDecoder m_decoder;
    CSubtitleRenderer m_renderer;
    CDvbSubtitleEncoder m_encoder;
    std::unique_ptr<BYTE[]> m_pes;            // PES build buffer
    std::unique_ptr<BYTE[]> m_packets;        // its TS packets
    BYTE m_stuffingPacket[188];
};
