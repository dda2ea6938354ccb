// The common base of the stream processors in an output's chain.
//
// Two kinds: a filter processor sees each packet of its output's own stream
// before it is written and may drop it; an in-place processor patches packets
// inside the output's delay line and tells the output how many packets that
// line must hold.
//
// Packets of other inputs (an input that is not the output's source but feeds
// it, for example the teletext a subtitle item reads) come through
// ProcessForeignPacket, read-only; only processors that read other inputs act
// on them, the rest keep the empty default. Nothing here may change another
// input's packets.
//
// Threading: ProcessPacket and ProcessForeignPacket run on input threads (the
// output's source input and any other input the output is attached to). Init,
// Release and Stop run on the thread that starts, stops or deletes outputs.
// Processors with threads of their own synchronise with these calls themselves.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/TSPacketHeader.h"

class CDVBOutputContainer;
class COutputPlugin;

enum EProcessorType {
    kProcessorAudioLevelController = 1,
    kProcessorRandomAccessPatcher = 3,
    kProcessorRecorder = 7,
    kProcessorSdtGenerator = 8,
    kProcessorSubtitle = 9,
};

enum EProcessorKind {
    kProcessorInPlace = 0,
    kProcessorFilter = 1,
};

class CProcessorGlobal {
public:
    static constexpr int kPidCount = 8192;
    static constexpr int kLowestSelectablePid = 20;  // PIDs 0..19 are never selected

    CProcessorGlobal(int type, int kind) : m_type(type), m_kind(kind) { std::memset(m_pids, 0, sizeof m_pids); }
    virtual ~CProcessorGlobal() = default;
    CProcessorGlobal(const CProcessorGlobal&) = delete;
    CProcessorGlobal& operator=(const CProcessorGlobal&) = delete;

    // Called at every start of the owning output, after its plug-in started.
    virtual void Init(CDVBOutputContainer* owner)
    {
        m_owner = owner;
        m_requestedDelay = 0;
    }
    virtual void Release() {}
    virtual void Stop() {}

    // The output's own stream. Filter kind: 0 drops the packet from this output,
    // anything else keeps it. In-place kind: the delay in packets the processor
    // needs. The packet is the output's own copy and may be rewritten.
    virtual int ProcessPacket(int sourceInputId, TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet,
                              int length, COutputPlugin* sink, bool flag) = 0;

    // A packet of another input attached to the owning output; only its sync
    // byte and PID are decoded in the header.
    virtual void ProcessForeignPacket(int /*inputId*/, const TSPacketHeader& /*header*/, uint64_t /*packetNumber*/,
                                      const uint8_t* /*packet*/, int /*length*/)
    {
    }

    int Type() const { return m_type; }
    int Kind() const { return m_kind; }
    bool IsFilter() const { return m_kind == kProcessorFilter; }
    int RequestedDelay() const { return m_requestedDelay; }
    CDVBOutputContainer* Owner() const { return m_owner; }

    // The configuration selects PIDs from 20 on; lower ones are refused.
    bool SelectPid(int pid)
    {
        if (pid < kLowestSelectablePid || pid >= kPidCount)
            return false;
        m_pids[pid] = 1;
        return true;
    }
    // The counterpart of SelectPid: PIDs below 20 stay as they are.
    bool DeselectPid(int pid)
    {
        if (pid < kLowestSelectablePid || pid >= kPidCount)
            return false;
        m_pids[pid] = 0;
        return true;
    }
    bool IsPidSelected(int pid) const { return pid >= 0 && pid < kPidCount && m_pids[pid] != 0; }
    // The selected PIDs from `first` to `last` (both included), in order.
    std::vector<int> SelectedPids(int first, int last) const;

protected:
    int m_type;
    int m_kind;
    int m_requestedDelay = 0;
    CDVBOutputContainer* m_owner = nullptr;
    uint8_t m_pids[kPidCount];
};
