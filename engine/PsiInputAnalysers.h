// The analysers every input owns: complete sections go to the input's PSI/SI
// table set (bound to the input's PID records, referenced flags and PSI lock),
// complete PES packets to the elementary-stream analysis installed with
// SetEsAnalysis, the one point where PES packets leave this class.
//
// Thread contract: the input's thread calls the CInputAnalysers members (reset
// with the analysis stopped). SetEsAnalysis belongs to set-up, before the input
// thread starts. The table set's readers follow CPsiTableSet's contract.
#pragma once

#include <memory>

#include "engine/InputAnalysisHooks.h"
#include "engine/PsiSectionListeners.h"
#include "engine/PsiTableSet.h"

class CPsiInputAnalysers : public CInputAnalysers {
public:
    // Binds the table set to `input`, which must outlive this object.
    explicit CPsiInputAnalysers(CTSInputContainer& input);
    ~CPsiInputAnalysers() override;
    CPsiInputAnalysers(const CPsiInputAnalysers&) = delete;
    CPsiInputAnalysers& operator=(const CPsiInputAnalysers&) = delete;

    // Installs the elementary-stream analysis (owned from now on); null removes it.
    void SetEsAnalysis(std::unique_ptr<IEsAnalysis> analysis) { m_esAnalysis = std::move(analysis); }
    IEsAnalysis* EsAnalysis() const { return m_esAnalysis.get(); }
    CPsiTableSet& Tables() { return m_tables; }
    const CPsiTableSet& Tables() const { return m_tables; }
    CSectionListeners& Listeners() { return m_listeners; }

    // CInputAnalysers; `input` is always the bound input.
    void OnSectionComplete(CTSInputContainer& input, const uint8_t* section, size_t length, int pid,
                           bool megaframe) override;
    void OnPesComplete(CTSInputContainer& input, const uint8_t* pes, size_t length, int pid) override;
    void OnAnalysisReset(CTSInputContainer& input) override;

private:
    void FollowInputStart(CTSInputContainer& input);

    CSectionListeners m_listeners;
    CPsiTableSet m_tables;
    std::unique_ptr<IEsAnalysis> m_esAnalysis;
    bool m_started = false;  // the table set knows the thread start it runs under
    DWORD m_startTick = 0;
};
