// The seams between an input's per-packet analysis and the parts that consume
// what it finds: the outputs attached to the input, and the PSI/SI table and
// elementary-stream analysers.
//
// Threading: every call comes from the input's thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/TSPacketHeader.h"

class CTSInputContainer;

// An output as the input sees it.
class CAttachedOutput {
public:
    virtual ~CAttachedOutput() = default;
    // The ID of the input whose whole stream this output carries.
    virtual int SourceInputId() const = 0;
    // The whole-stream path: the output's own input delivers every packet here.
    virtual void ProcessInputPacket(const uint8_t* packet, int length) = 0;
    // Other inputs reach the output only through its filter processors.
    virtual void FilterInputPacket(int inputId, const TSPacketHeader& header, uint64_t packetNumber,
                                   const uint8_t* packet, int length) = 0;
};

// The elementary-stream analysis as the input's table analysers see it: the one
// point where complete PES packets leave the PSI side. An input runs the one
// installed with `input.TableAnalysers().SetEsAnalysis(...)` (CPsiInputAnalysers),
// on its own thread; the PID's record (stream-type code, sub-kinds, ES known flag)
// is filled by the PMT before its PES packets arrive, and the PMT's descriptors are
// reached with CTSInputContainer::FindServiceEntry under the PSI lock.
class IEsAnalysis {
public:
    virtual ~IEsAnalysis() = default;
    // A complete PES packet of `pid`; the PID's record carries what its PMT said.
    virtual void AnalysePes(CTSInputContainer& input, const uint8_t* pes, size_t length, int pid) = 0;
    // The input restarts its analysis: forget every stream.
    virtual void Reset(CTSInputContainer& input) = 0;
};

// What the analysis hands on once a unit is complete.
class CInputAnalysers {
public:
    virtual ~CInputAnalysers() = default;
    // A complete PSI section (length = section_length + 3), or the whole payload of
    // a MIP packet on PID 0x15 (`megaframe` set).
    virtual void OnSectionComplete(CTSInputContainer& input, const uint8_t* section, size_t length, int pid,
                                   bool megaframe) = 0;
    // A complete (or, at the next unit start, collected) PES packet.
    virtual void OnPesComplete(CTSInputContainer& input, const uint8_t* pes, size_t length, int pid) = 0;
    // The input restarts its analysis: forget every table.
    virtual void OnAnalysisReset(CTSInputContainer& input) = 0;
};
