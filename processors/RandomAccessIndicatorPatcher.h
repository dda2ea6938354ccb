// Filter processor that marks the first packet of every video intra picture with
// the adaptation field's random_access_indicator.
//
// A packet without room for the flag gets an adaptation field, which pushes the
// last payload bytes of its PID out. Those bytes are carried forward, in order,
// through the following packets of the PID (each keeps its own adaptation
// field, PCR included, and takes its payload from the carried bytes) until a
// null packet of the output, or adaptation-field stuffing, makes room to catch
// up. A unit start always begins a packet's payload: when the carried bytes of
// the previous unit are due first, that packet carries them with stuffing and
// the unit start moves to the next packet. Continuity counters of every PID are
// renumbered because packets of a PID replace null packets.
//
// Thread contract: ProcessPacket runs on the output's source input thread only;
// Init runs on the thread that starts the output while no packet is processed.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "engine/ProcessorGlobal.h"

class CRandomAccessIndicatorPatcher : public CProcessorGlobal {
public:
    static constexpr int kMaxCarriedBytes = 64 * 184;  // beyond this a stream without room is reported

    CRandomAccessIndicatorPatcher();
    ~CRandomAccessIndicatorPatcher() override;

    void Init(CDVBOutputContainer* owner) override;
    int ProcessPacket(int sourceInputId, TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet, int length,
                      COutputPlugin* sink, bool flag) override;

    // Payload bytes of the PID waiting for room; for the tests and panes.
    int CarriedBytes(int pid) const;
    // Bytes lost because a PID carried more than kMaxCarriedBytes.
    uint64_t OverflowBytes() const { return m_overflowBytes; }

    // Whether a video PES starting at `payload` begins with an intra picture.
    static bool StartsIntraPicture(const uint8_t* payload, int size);

private:
    struct CUnitStart {
        uint64_t position;   // in the PID's carried byte stream
        bool randomAccess;
    };
    struct CCarry {
        std::vector<uint8_t> bytes;
        size_t head = 0;          // first byte not yet emitted
        uint64_t position = 0;    // stream position of bytes[head]
        std::deque<CUnitStart> unitStarts;
        size_t Size() const { return bytes.size() - head; }
    };

    CCarry& CarryFor(int pid);
    void Append(int pid, const uint8_t* bytes, int count, bool unitStart, bool randomAccess);
    // Rebuilds `packet` for `pid` around `keptAdaptation` with carried payload; returns whether it carries payload.
    bool Emit(int pid, uint8_t* packet, const std::vector<uint8_t>& keptAdaptation, bool hadAdaptation);
    int PassThrough(int pid, uint8_t* packet, bool hasPayload, int delta);
    int ThroughCarry(int pid, uint8_t* packet, bool hasPayload, int delta);
    void ReplaceNullPacket(uint8_t* packet);
    void SetCounter(int pid, uint8_t* packet, int advance);

    std::unique_ptr<int8_t[]> m_lastInputCounter;   // -1 none
    std::unique_ptr<uint8_t[]> m_outputCounter;
    std::unique_ptr<std::unique_ptr<CCarry>[]> m_carries;
    std::set<int> m_pendingPids;                     // PIDs with carried bytes, lowest first
    uint64_t m_overflowBytes = 0;
};
