// One output: a named, numbered sink fed by one source input, with a chain of
// processors and an output plug-in object that receives the packets.
//
// Thread contract:
// - The application's thread constructs, configures, starts, stops and deletes
//   the output (Start, Stop, AddProcessor, the public fields).
// - The source input's thread calls ProcessInputPacket; other attached inputs'
//   threads call FilterInputPacket. The delay line and the packet counter
//   belong to the source input's thread alone, except in Stop, which empties
//   the line into the plug-in once no packet is in flight any more.
//
// The delay line keeps every packet from the start until its length is known
// (the output's bitrate measured, or the line full): the in-place processors
// patch the stream from its first packet, with all of it still in their reach.
// Then the oldest packets leave at once and the line keeps D - 1 of them in
// place (at m_lineBase), so that pointers processors hold into it stay valid;
// its slots wrap from the buffer's end to its start, so it can grow to all of them.
// - Write, WriteWithStuffing and PushToRing are also called by the pump thread
//   and by processor threads. m_outputLock guards every call of the plug-in's
//   Write and of the mirror, and the plug-in object itself: it is created and
//   destroyed under that lock. Calls that the plug-in takes outside the lock
//   (GetBufferState, and the sink pointer handed to processors) are counted in
//   m_inFlight; Stop clears m_started and waits for that count to reach zero
//   before it destroys the plug-in. Those calls reach the plug-in through
//   PluginInFlight(), the one read of m_plugin outside the lock.
// - Lock order: a processor's own mutex, then m_outputLock; the output never
//   calls a processor while holding m_outputLock. m_ringsLock guards only the
//   ring table (insertion and the pump's walk) and is never held with another.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "core/Locks.h"
#include "engine/DeviceParameters.h"
#include "engine/InputAnalysisHooks.h"
#include "engine/PacketRing.h"
#include "engine/PluginObject.h"
#include "engine/ProcessorGlobal.h"
#include "engine/TSBitrateMeter.h"

class CMulticastSender;

class CDVBOutputContainer : public CAttachedOutput {
public:
    static constexpr int kPacketSize = 188;
    static constexpr int kMaxDelayPackets = 20000;
    static constexpr int kPluginStartRate = 18000000;
    static constexpr int kPumpIntervalMs = 15;

    CDVBOutputContainer(const char* name, int id);
    ~CDVBOutputContainer() override;
    CDVBOutputContainer(const CDVBOutputContainer&) = delete;
    CDVBOutputContainer& operator=(const CDVBOutputContainer&) = delete;

    // Takes ownership. Only while the output is stopped.
    void AddProcessor(std::unique_ptr<CProcessorGlobal> processor);
    // Releases and destroys the processor; false when it is not one of this
    // output's. The output must be stopped.
    bool RemoveProcessor(const CProcessorGlobal* processor);
    const std::vector<std::unique_ptr<CProcessorGlobal>>& Processors() const { return m_processors; }
    // The application's mirror; null mirrors nothing. Any time: the writes
    // read it under the output lock.
    void SetMirrorSender(CMulticastSender* sender) EXCLUDES(m_outputLock);
    void SetMirror(bool on) { m_mirror.store(on ? 1 : 0); }
    // Clears the mirror flag and returns once a write that still saw it set
    // has left: from then on this output sends nothing to the mirror.
    void StopMirroring() EXCLUDES(m_outputLock);
    bool IsMirroring() const { return m_mirror.load() != 0; }

    // 1 started, 0 failed (no record or module, no object, open or start refused).
    int Start(HWND owner, const COutputPluginRecord* record) EXCLUDES(m_outputLock);
    // Clears the started and mirror flags, joins the pump, waits for calls in
    // flight, then stops, closes and destroys the plug-in under the output lock
    // and stops the processors. Safe while the source input still runs.
    void Stop() EXCLUDES(m_outputLock);
    bool IsStarted() const { return m_started.load(); }

    int Write(const uint8_t* bytes, int length) EXCLUDES(m_outputLock);
    // The running plug-in's own view of its parameters (its "get parameters"
    // call, under the output lock); false when no plug-in runs.
    bool GetPluginParameters(CDeviceParameters& parameters) EXCLUDES(m_outputLock);
    int WriteWithStuffing(const uint8_t* bytes, int length) EXCLUDES(m_outputLock);

    // The whole-TS path; 1 handled, 0 not (no plug-in, disabled, stopped, no sync).
    int ProcessSourcePacket(const uint8_t* packet, int length) EXCLUDES(m_outputLock);

    // CAttachedOutput
    int SourceInputId() const override { return m_sourceInputId; }
    void ProcessInputPacket(const uint8_t* packet, int length) override { ProcessSourcePacket(packet, length); }
    void FilterInputPacket(int inputId, const TSPacketHeader& header, uint64_t packetNumber, const uint8_t* packet,
                           int length) override;

    // Producer side of the per-PID rings: stores all of length (whole packets)
    // or nothing. Returns the bytes stored; 0 = refused, counted in RingRefusals.
    // Every ring drains in bursts (a display set at once); `threePackets` no
    // longer changes its pace.
    unsigned PushToRing(int key, const uint8_t* bytes, unsigned length, bool threePackets) EXCLUDES(m_ringsLock);
    uint64_t RingRefusals(int key) const EXCLUDES(m_ringsLock);
    void StartPump() EXCLUDES(m_pumpWaitLock);
    void StopPump() EXCLUDES(m_pumpWaitLock);
    bool IsPumpRunning() const { return m_pump.joinable(); }

    // Delay-line state, for the panes and tests (source input's thread values).
    int DelayLength() const { return m_delayLength; }
    // True while the line's length is not known yet: every packet since the
    // start is still in the line, none was written. Source input's thread only.
    bool IsHolding() const { return m_delayLength == 0; }
    // Packets the line holds that were not written yet.
    int HeldPackets() const { return m_heldCount; }
    uint64_t PacketCounter() const { return m_packetCounter; }
    double DelayBitrateKbps() const { return m_delayBitrateKbps; }

    std::string m_name;
    int m_id;
    int m_enabled = 1;
    std::string m_pluginPath;
    std::string m_pluginName;
    int m_outputType = 1;
    int m_sourceInputId = 0;
    CDeviceParameters m_parameters;

private:
    struct CRingEntry {
        std::unique_ptr<CPacketRing> ring;
    };

    // Counts a caller that uses the plug-in outside the lock; empty when stopped.
    class CInFlight {
    public:
        explicit CInFlight(CDVBOutputContainer& output);
        ~CInFlight();
        explicit operator bool() const { return m_entered; }

    private:
        CDVBOutputContainer& m_output;
        bool m_entered;
    };

    void WritePacketsLocked(const uint8_t* bytes, int packets) REQUIRES(m_outputLock);
    // The plug-in for a caller counted in m_inFlight (or the source input's
    // thread inside the whole-TS path, which is counted too): Start sets it
    // before m_started and Stop resets it only once the count is zero.
    COutputPlugin* PluginInFlight() const NO_THREAD_SAFETY_ANALYSIS { return m_plugin.get(); }
    void StuffToBufferState() EXCLUDES(m_outputLock);
    bool RunFilters(int sourceInputId, TSPacketHeader& header, uint8_t* packet);
    int RunDelayLine(const uint8_t* packet);
    int HoldPacket(const uint8_t* packet);
    void EndHold() EXCLUDES(m_outputLock);
    uint8_t* Slot(int logical) const;
    void WriteHeldLocked() REQUIRES(m_outputLock);
    void DrainRings() EXCLUDES(m_outputLock, m_ringsLock);
    // True once the line's length may be set (bitrate measured, or long enough without).
    bool MeasureOwnBitrate(const TSPacketHeader& header, const uint8_t* packet);
    int RunInPlace(TSPacketHeader& header, uint8_t* packet, bool flag);
    int LargestRequestedDelay() const;
    void ClearRings() EXCLUDES(m_ringsLock);
    void PumpLoop() EXCLUDES(m_pumpWaitLock);
    bool PumpPass() EXCLUDES(m_outputLock, m_ringsLock);

    CLock m_outputLock;                       // guards m_plugin and every plug-in Write / mirror Send
    COutputPluginObject m_plugin GUARDED_BY(m_outputLock);
    std::atomic<bool> m_started{false};
    std::atomic<int> m_inFlight{0};
    std::atomic<int> m_mirror{0};
    CMulticastSender* m_mirrorSender GUARDED_BY(m_outputLock) = nullptr;

    std::vector<std::unique_ptr<CProcessorGlobal>> m_processors;
    std::vector<CProcessorGlobal*> m_filters;   // taken at start
    std::vector<CProcessorGlobal*> m_inPlace;   // taken at start

    // Source input's thread only (Start and Stop: while it delivers nothing here).
    uint8_t m_packet[kPacketSize] = {};
    std::unique_ptr<uint8_t[]> m_delayLine;
    int m_delayLength = 0;   // D; 0 = not known yet
    int m_pendingLength = 0; // P
    int m_writeSlot = 0;     // W
    int m_readSlot = 0;      // R
    int m_fillCount = 0;     // F
    int m_lineBase = 0;      // first slot of the line once its length is set
    int m_heldCount = 0;     // packets stored and not written yet
    int m_pcrPid = -1;
    uint64_t m_packetCounter = 0;
    double m_delayBitrateKbps = 0.0;
    CTSBitrateMeter m_meter;

    mutable CLock m_ringsLock;                // guards m_rings (the table, not the rings)
    std::map<int, CRingEntry> m_rings GUARDED_BY(m_ringsLock);
    std::thread m_pump;                       // application's thread only
    CLock m_pumpWaitLock;
    std::condition_variable m_pumpWake;
    bool m_pumpStop GUARDED_BY(m_pumpWaitLock) = false;
};
