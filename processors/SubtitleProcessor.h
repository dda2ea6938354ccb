// The processor that turns teletext subtitles into DVB subtitles on an output.
// It owns the subtitle items, routes the packets of their teletext PIDs to
// them, rewrites the source's PAT and PMT so that the new streams are
// announced (subtitling descriptor 0x59, teletext descriptor 0x56) and the
// replaced ones disappear, and runs a time-out thread that asks the items to
// clear the screen after silence.
//
// Thread contract:
// - ProcessPacket (the output's source input thread) and ProcessForeignPacket
//   (the threads of the other inputs the items read) run under m_lock; every
//   item operation and every table rewrite happens there. Lock order: m_lock,
//   then the output lock (taken inside the output's writes).
// - The time-out thread takes no lock: it reads the items' atomic tick stamps
//   and raises atomic request flags; the next ProcessPacket acts on them.
// - Init, Stop, Release and the configuration run on the thread that starts and
//   stops the output, while no input delivers to it (the output is stopped).
//   Stop joins the time-out thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Locks.h"
#include "engine/ProcessorGlobal.h"
#include "processors/SectionCollector.h"
#include "processors/SubProcessor.h"
#include "processors/SubtitleTables.h"

class CTSInputContainer;
namespace psi {
struct CPmtTable;
}

class SubtitleProcessor : public CProcessorGlobal, private CProgramClockSource {
public:
    using CInputLookup = std::function<const CTSInputContainer*(int inputId)>;
    static constexpr int kTimeoutPeriodMs = 500;

    SubtitleProcessor();
    ~SubtitleProcessor() override;

    void Init(CDVBOutputContainer* owner) override;
    void Release() override { StopThread(); }
    void Stop() override { StopThread(); }
    int ProcessPacket(int sourceInputId, TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet,
                      int length, COutputPlugin* sink, bool flag) override;
    void ProcessForeignPacket(int inputId, const TSPacketHeader& header, uint64_t packetNumber,
                              const uint8_t* packet, int length) override;

    void StopThread();
    // Prepares one item for the owning output as Init prepares the listed ones.
    void InitItem(CSubProcessor& item);
    bool IsThreadRunning() const { return m_thread.joinable(); }

    std::vector<std::unique_ptr<CSubProcessor>>& Items() { return m_items; }
    const std::vector<std::unique_ptr<CSubProcessor>>& Items() const { return m_items; }

    // How the program clock finds the output's source input: the application
    // registers its input list once; a processor may be given its own.
    static void SetDefaultInputLookup(CInputLookup lookup);
    void SetInputLookup(CInputLookup lookup) { m_inputLookup = std::move(lookup); }
    // Test seams: writes go here instead of the owning output; times come from here.
    void SetOutputSink(CSubtitleOutputSink* sink) { m_sinkOverride = sink; }
    void SetTickSource(CTickSource ticks) { m_ticks = ticks; }
    void SetApplicationFolder(const std::string& folder) { m_applicationFolder = folder; }

    // The PCR PID recorded from the source PMT on `pmtPid`, 0 when none.
    int RecordedPcrPid(int pmtPid) const;
    const std::vector<CPmtEntry>& ExtraStreams() const { return m_extraStreams; }
    bool TeletextReinserted() const { return m_teletextReinserted; }

    // Stored in Outputs.xml.
    bool m_onlyOutputPsiSub = false;     // OnlyOutputPSISub
    int m_inputPmtPid = 0;               // inputPMTPID: 0 = no table rewriting
    int m_outputPmtPid = 0;              // outputPMTPID: 0 = keep inputPMTPID
    int m_outputTsId = 0;                // OutputTSID: 0 = keep
    int m_outputProgramNumber = 0;       // outputPMTProgramNumber: 0 = keep
    BYTE m_pmtVersionNumber = 12;        // PMTVersionNumber
    BYTE m_patVersionNumber = 7;         // PATVersionNumber
    std::string m_extraPmtBytes;         // ExtraPMTBytes

private:
    class COutputContainerSink;

    bool ProgramClock(uint64_t& ticks) const override;
    CSubtitleOutputSink* Sink() const;
    CSubItemContext ItemContext() const;
    void RunRequestedClears() REQUIRES(m_lock);
    bool ReadsInput(int inputId) const REQUIRES(m_lock);
    void DispatchToItems(int pid, const uint8_t* packet) REQUIRES(m_lock);
    void OnPatSection(const BYTE* section, size_t length, bool rewrite) REQUIRES(m_lock);
    void PassPmtSection(const BYTE* section, size_t length) REQUIRES(m_lock);
    void OnPmtSection(const BYTE* section, size_t length) REQUIRES(m_lock);
    void AddAnnouncedStreams(psi::CPmtTable& table) const REQUIRES(m_lock);
    void WriteSectionPackets(int pid, std::unique_ptr<CPsiSection> sections, BYTE& counter) REQUIRES(m_lock);
    void WriteNullPackets() REQUIRES(m_lock);
    void TimeoutLoop() EXCLUDES(m_threadWaitLock);

    // The list is changed only while the output is stopped and the time-out
    // thread joined; each item's work runs under m_lock.
    std::vector<std::unique_ptr<CSubProcessor>> m_items;
    std::vector<CPmtEntry> m_extraStreams;
    // Per PMT PID; written under m_lock, read by the items' clock under it too.
    std::vector<uint16_t> m_pcrPids;
    bool m_teletextReinserted = false;
    BYTE m_pmtCounter GUARDED_BY(m_lock) = 0;
    BYTE m_patCounter GUARDED_BY(m_lock) = 0;
    BYTE m_passedPmtCounter GUARDED_BY(m_lock) = 0;  // other programs' PMTs left on inputPMTPID
    int m_sourceProgram GUARDED_BY(m_lock) = -1;     // the program the PAT maps to inputPMTPID; -1 unknown
    CSectionCollector m_patCollector GUARDED_BY(m_lock);
    CSectionCollector m_pmtCollector GUARDED_BY(m_lock);
    CRewrittenTableVersion m_patVersion GUARDED_BY(m_lock);
    CRewrittenTableVersion m_pmtVersion GUARDED_BY(m_lock);
    std::unique_ptr<COutputContainerSink> m_outputSink;
    CSubtitleOutputSink* m_sinkOverride = nullptr;
    CInputLookup m_inputLookup;
    CTickSource m_ticks = nullptr;
    std::string m_applicationFolder;

    CLock m_lock;                             // serialises packet calls; guards items and tables
    std::thread m_thread;
    CLock m_threadWaitLock;
    std::condition_variable m_threadWake;
    bool m_stopRequested GUARDED_BY(m_threadWaitLock) = false;
    std::atomic<bool> m_clearPending{false};  // raised by the time-out thread
};
