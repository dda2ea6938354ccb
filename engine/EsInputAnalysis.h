// The elementary-stream analysis of one input as its table analysers call it:
// complete PES packets of the PIDs a PMT declared, with what the PMT says of
// each, go to the analyser; what it stores shows in the input's PID records.
//
// Thread contract: the input's thread calls AnalysePes and Reset (the latter
// with the analysis stopped). Other threads read the records through
// Analyser(), whose own contract applies, and the PID records as plain values.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/EsAnalyser.h"
#include "engine/InputAnalysisHooks.h"

class CEsInputAnalysis : public IEsAnalysis {
public:
    explicit CEsInputAnalysis(CTSInputContainer& input);

    void AnalysePes(CTSInputContainer& input, const uint8_t* pes, size_t length, int pid) override;
    void Reset(CTSInputContainer& input) override;

    const CEsAnalyser& Analyser() const { return m_analyser; }

private:
    // What the PMT says of one PID, as looked up while the program table had
    // the change number `change` (0: never looked up).
    struct CPmtContext {
        uint32_t change = 0;
        CEsStreamContext context;
    };
    const CEsStreamContext& PmtContextOf(CTSInputContainer& input, int pid);

    CEsAnalyser m_analyser;
    std::unique_ptr<CPmtContext[]> m_pmtContexts;  // per PID, made with the first PES packet
};

// The analyser of an input whose table analysers carry a CEsInputAnalysis; null otherwise.
const CEsAnalyser* EsAnalyserOf(CTSInputContainer& input);
