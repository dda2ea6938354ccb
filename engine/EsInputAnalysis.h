// The elementary-stream analysis of one input as its table analysers call it:
// complete PES packets of the PIDs a PMT declared, with what the PMT says of
// each, go to the analyser; what it stores shows in the input's PID records.
//
// Thread contract: the input's thread calls AnalysePes and Reset (the latter
// with the analysis stopped). Other threads read the records through
// Analyser(), whose own contract applies, and the PID records as plain values.
#pragma once

#include "engine/EsAnalyser.h"
#include "engine/InputAnalysisHooks.h"

class CEsInputAnalysis : public IEsAnalysis {
public:
    explicit CEsInputAnalysis(CTSInputContainer& input);

    void AnalysePes(CTSInputContainer& input, const uint8_t* pes, size_t length, int pid) override;
    void Reset(CTSInputContainer& input) override;

    const CEsAnalyser& Analyser() const { return m_analyser; }

private:
    CEsAnalyser m_analyser;
};

// The analyser of an input whose table analysers carry a CEsInputAnalysis; null otherwise.
const CEsAnalyser* EsAnalyserOf(CTSInputContainer& input);
