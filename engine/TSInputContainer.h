// One input of the system: a named, numbered source of one transport stream read
// by a packet reader on a thread of its own. The thread hands every packet to the
// per-packet analysis, which feeds the attached outputs, checks the stream (sync,
// PIDs, continuity, scrambling, PCR bitrate) and reassembles PSI sections and PES
// packets for the table and elementary-stream analysers.
//
// Thread contract:
// - The starting thread (UI or backup pinger) constructs, opens, starts and stops
//   the input; Open runs before the input thread exists.
// - The input thread alone reads the reader and runs the analysis. It writes the
//   per-PID records; the panes read counters and flags as plain values.
// - m_bitrateLock guards the per-PID rates; m_psiLock (recursive) guards the
//   tables the analysers keep. StopThread sets m_stopRequested and joins the thread,
//   pumping the caller's window messages meanwhile (the thread sends to windows
//   as it ends).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "engine/DeviceParameters.h"
#include "engine/InputAnalysisHooks.h"
#include "engine/InputSettings.h"
#include "engine/PidReassembly.h"
#include "engine/PluginRecord.h"
#include "engine/PidRecord.h"
#include "engine/PidRecordTable.h"
#include "engine/TSBitrateMeter.h"
#include "engine/TSPacketHeader.h"
#include "engine/TSPacketReader.h"

class CPsiInputAnalysers;
class CPsiTableSet;
class CSectionListeners;
struct CStreamEntry;

enum class EBitrateSource { Hardware, Pid };

class CTSInputContainer {
public:
    static constexpr int kMaxOutputs = 10;
    static constexpr uint16_t kNullPid = 0x1FFF;
    static constexpr unsigned kHardwareRetryPackets = 5000;  // a hardware bitrate is tried again this often
    static constexpr uint16_t kPsipBasePid = 0x1FFB;
    // What the unit buffers of all PIDs of one input may hold together.
    static constexpr size_t kMaxReassemblyBytes = 64u << 20;
    // A PID without a packet for this many packets gives its buffer back.
    static constexpr uint64_t kQuietPackets = 1u << 17;
    static constexpr unsigned kQuietSweepPackets = 1u << 16;  // how often the quiet PIDs are looked for

    CTSInputContainer(HWND owner, const char* name);
    ~CTSInputContainer();
    CTSInputContainer(const CTSInputContainer&) = delete;
    CTSInputContainer& operator=(const CTSInputContainer&) = delete;

    // 1 opened, -3 opened but waiting for data, 0 disabled, else the reader's failure.
    // `isFileSource`: the source plays a file, which the analysis paces by its PCRs.
    int Open(HWND owner, std::unique_ptr<CTsSource> source, bool isFileSource);
    // Opens through a loaded input plug-in with the input's device parameters; a
    // plug-in whose name begins with "File" plays a file.
    int Open(HWND owner, const CInputPluginRecord* record);
    bool StartThread(HWND owner);
    bool StopThread();
    void ResetAnalysis();

    // ---- per-packet analysis (input thread) ----
    int AnalysePacket(const uint8_t* packet, int length);
    // Runs one packet as the input thread does: analysis, counter, pacing.
    void HandlePacket(const uint8_t* packet);

    // ---- configuration (starting thread, before StartThread) ----
    // Own values instead of the application's (which Open reads afresh otherwise).
    void SetSettings(const CInputSettings& settings)
    {
        m_settings = settings;
        m_ownSettings = true;
    }
    const CInputSettings& Settings() const { return m_settings; }
    // The input's own analysers (PSI/SI tables, section listeners, the seam to the
    // elementary-stream analysis) take the sections and PES packets unless
    // SetAnalysers puts others in their place; those are not owned and must
    // outlive the running thread (the destructor no longer calls them).
    void SetAnalysers(CInputAnalysers* analysers) { m_analysers = analysers; }
    CPsiInputAnalysers& TableAnalysers() { return *m_tableAnalysers; }
    CPsiTableSet& PsiTables();
    CSectionListeners& SectionListeners();
    // Outputs are attached before StartThread (refused while the thread runs)
    // and detached when it stops.
    bool AttachOutput(CAttachedOutput* output);
    void DetachOutputs() { m_outputCount = 0; }
    int AttachedOutputCount() const { return m_outputCount; }
    void SetPidIgnored(int pid, bool ignored);
    bool IsPidIgnored(int pid) const { return pid >= 0 && pid < kPidCount && m_ignored[pid] != 0; }
    void MarkPidReferenced(int pid);
    bool IsPidReferenced(int pid) const;
    uint8_t* ReferencedFlags() { return m_referenced.get(); }

    // ---- service look-ups of the PSI tables (any thread; see CPsiTableSet) ----
    int FindSdtTable(int originalNetworkId, int transportStreamId);
    int FindStreamIndex(int transportStreamId, int serviceId, int* tableIndex, int* serviceIndex);
    // Caller holds the PSI lock while it uses the result.
    const CStreamEntry* FindServiceEntry(int elementaryPid) const;
    // "Program %05d - name", the name alone with `nameOnly`, or "Program %05d";
    // `text` holds 100 bytes. Returns the bytes written, or -1.
    int FormatServiceName(int transportStreamId, int serviceId, char* text, bool nameOnly);

    // ---- what the analysers call back (input thread) ----
    void DispatchSection(const uint8_t* section, size_t length, int pid, bool megaframe = false);
    void AnalysePes(const uint8_t* pes, size_t length, int pid);

    // ---- bitrate sources ----
    void SetBitrate(bool active, double bitsPerSecond);
    bool MayUseBitrateSource(EBitrateSource source) const;
    void TryHardwareBitrate();
    void UpdatePidBitrates();

    // ---- readers ----
    CPidRecord& Pid(int pid) { return m_pids[pid]; }
    const CPidRecord& Pid(int pid) const { return m_pids[pid]; }
    CPidRecordTable& PidRecords() { return m_pids; }
    const CPidReassembly* Reassembly(int pid) const { return m_reassembly[pid].get(); }
    double BitrateKbps() const { return m_bitrateKbps; }
    int PcrPid() const { return m_pcrPid; }
    uint64_t PacketCounter() const { return m_packetCounter; }
    bool IsLost() const { return m_lost.load(); }
    bool IsRunning() const { return m_running.load(); }
    bool IsOpened() const { return m_opened; }
    // The input counts as running while its thread exists (ended or not).
    bool HasThread() const { return m_thread != nullptr; }
    void MarkClosed() { m_opened = false; }
    bool IsFileSource() const { return m_fileSource; }
    unsigned PacingInterval() const { return m_pacingInterval; }
    size_t LargestUnitSize() const { return m_largestUnitSize; }
    int LargestUnitPid() const { return m_largestUnitPid; }
    // The bytes the unit buffers of this input hold now.
    size_t ReassemblyBytes() const { return m_reassemblyBytes; }
    CTSPacketReader& Reader() { return m_reader; }
    CTSBitrateMeter& Meter() { return m_meter; }
    CRITICAL_SECTION& PsiLock() { return m_psiLock; }
    // Unique among all inputs this process ever made: tells an input from one
    // made later with the same ID, or at the same address.
    uint64_t Serial() const { return m_serial; }
    CRITICAL_SECTION& BitrateLock() { return m_bitrateLock; }

    std::string m_name;
    int m_id = -1;
    int m_enabled = 1;
    std::string m_pluginName;
    std::string m_pluginPath;
    CDeviceParameters m_deviceParameters{};
    int m_psipMode = 0;          // 0 undecided, 1 DVB, 2 ATSC; the table analysers own it
    DWORD m_psipStartTick = 0;
    int m_patValid = 0;
    double m_lowestFillPercent = 100.0;  // the input buffers overview reads and writes these two;
    double m_highestFillPercent = 0.0;   // the thread's start resets them
    int m_overviewCounter = 0;

private:
    static DWORD WINAPI ThreadEntry(LPVOID self);
    void ThreadLoop();
    bool HandleTimeout();
    void EndInput(int result);
    void EnterLostState();
    void RecoverFromLoss();
    void PaceThread();
    void LogSourceRefused(bool isFileSource);

    void FeedOutputs(int pid, const uint8_t* packet, int length);
    void ChoosePcrPid(int pid);
    void ApplyMeterTiming();
    bool TakeCommonPacket(const uint8_t* packet);
    bool TakeAdaptationOnly(int pid, const uint8_t* packet);
    void TrackScrambling(CPidRecord& record, int scrambling, int adaptationControl);
    void SwitchScrambling(CPidRecord& record, int scrambling);
    void MeasurePcr(int pid, const uint8_t* adaptation, bool discontinuity);
    bool CheckContinuity(CPidReassembly& unit, const TSPacketHeader& header, bool discontinuity);
    int StartUnit(CPidReassembly& unit, const TSPacketHeader& header, const uint8_t* payload, int size);
    EUnitKind UnitKindByRole(int pid);
    EUnitKind DecideUnitKind(int pid, bool pesPrefix, int size, EUnitKind current);
    bool MakeRoom(CPidReassembly& unit, size_t count);
    void ReleaseUnitBuffer(CPidReassembly& unit);
    void ReleaseDiscardingBuffers();
    void WeighUnitBuffer(CPidReassembly& unit, size_t unitSize);
    void ReleaseQuietBuffers();
    void RestartCryptoPeriods();
    static bool ContinuesUnit(const CPidReassembly& unit);
    int AppendPayload(CPidReassembly& unit, const uint8_t* bytes, int count, bool* done);
    void FlushUnit(CPidReassembly& unit);
    void HandOnPes(CPidReassembly& unit, size_t length);
    void NoteUnitSize(size_t size, int pid);
    void ComputePacingInterval();
    void ClearPacketsInInterval();
    void FreeReassembly();
    void QueryHardwareBitrate(bool lockHardware);
    void Log(int level, int pid, const char* format, ...) __attribute__((format(printf, 4, 5)));

    const uint64_t m_serial;
    CInputSettings m_settings;
    bool m_ownSettings = false;
    HWND m_owner;
    CAttachedOutput* m_outputs[kMaxOutputs] = {};
    int m_outputCount = 0;
    CInputAnalysers* m_analysers = nullptr;
    std::unique_ptr<CPsiInputAnalysers> m_tableAnalysers;

    std::unique_ptr<uint8_t[]> m_ignored;
    std::unique_ptr<uint8_t[]> m_referenced;
    CPidRecordTable m_pids;
    std::unique_ptr<std::unique_ptr<CPidReassembly>[]> m_reassembly;
    // The PIDs whose interval count was ever raised, once each: clearing the counts
    // visits these rather than every record.
    std::vector<uint16_t> m_countedPids;
    std::unique_ptr<uint8_t[]> m_countedListed;
    CTSPacketReader m_reader;
    CTSBitrateMeter m_meter;

    CRITICAL_SECTION m_psiLock;
    CRITICAL_SECTION m_bitrateLock;

    uint64_t m_packetCounter = 0;
    // Packets until the counter next reaches a multiple of the hardware retry step.
    unsigned m_packetsToHardwareRetry = kHardwareRetryPackets;
    int m_pcrPid = -1;

    HANDLE m_thread = nullptr;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};  // set by the owner or by the thread as it ends
    std::atomic<bool> m_lost{false};
    int64_t m_lastPacketSeconds = 0;  // wall clock; 0 = none yet
    bool m_fileSource = false;
    bool m_opened = false;
    size_t m_largestUnitSize = 0;
    int m_largestUnitPid = -1;
    size_t m_reassemblyBytes = 0;  // what the unit buffers hold, summed
    unsigned m_packetsToQuietSweep = kQuietSweepPackets;
    bool m_reassemblyBoundLogged = false;
    bool m_discardSweepDone = false;  // the buffers of dropped units were looked for, at this packet:
    uint64_t m_lastDiscardSweep = 0;

    // Bitrate state; plain values read by other threads.
    double m_bitrateKbps = 0.0;
    bool m_bitrateActive = false;
    bool m_hardwareLock = false;
    bool m_hardwareActive = false;
    bool m_hardwareLogged = false;
    bool m_hardwareRetrySuppressed = false;
    unsigned m_pacingInterval = 0;
    unsigned m_packetsSincePacing = 0;
    unsigned m_pacingCarry = 0;
    int64_t m_pacingPointUs = 0;
};
