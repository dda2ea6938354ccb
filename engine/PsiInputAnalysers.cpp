#include "engine/PsiInputAnalysers.h"

#include "engine/TSInputContainer.h"

namespace {

CPsiBinding BindingOf(CTSInputContainer& input, CSectionListeners& listeners)
{
    CPsiBinding binding;
    binding.records = &input.PidRecords();
    binding.referenced = input.ReferencedFlags();
    binding.lock = &input.PsiLock();
    binding.listeners = &listeners;
    return binding;
}

}  // namespace

CPsiInputAnalysers::CPsiInputAnalysers(CTSInputContainer& input)
    : m_tables(&input, BindingOf(input, m_listeners))
{
}

CPsiInputAnalysers::~CPsiInputAnalysers() = default;

// The input sets the configured mode and the start tick when its thread starts;
// the decision the tables make afterwards goes back to it.
void CPsiInputAnalysers::FollowInputStart(CTSInputContainer& input)
{
    if (m_started && m_startTick == input.m_psipStartTick)
        return;
    m_tables.Start(input.m_psipMode, input.m_psipStartTick);
    m_started = true;
    m_startTick = input.m_psipStartTick;
}

void CPsiInputAnalysers::OnSectionComplete(CTSInputContainer& input, const uint8_t* section, size_t length, int pid,
                                           bool megaframe)
{
    FollowInputStart(input);
    // An input that recovered from a loss has cleared its PAT-valid flag.
    if (input.m_patValid == 0 && m_tables.PatValid())
        m_tables.InvalidatePat();
    m_tables.SetInputBitrate(input.BitrateKbps());
    m_tables.DispatchSection(section, length, pid, input.PacketCounter(), GetTickCount(), megaframe);
    input.m_psipMode = m_tables.PsipMode();
    input.m_patValid = m_tables.PatValid() ? 1 : 0;
}

void CPsiInputAnalysers::OnPesComplete(CTSInputContainer& input, const uint8_t* pes, size_t length, int pid)
{
    if (m_esAnalysis)
        m_esAnalysis->AnalysePes(input, pes, length, pid);
}

// The input empties the listener list itself, before it takes the PSI lock.
void CPsiInputAnalysers::OnAnalysisReset(CTSInputContainer& input)
{
    m_tables.ResetPsi();
    m_started = false;
    if (m_esAnalysis)
        m_esAnalysis->Reset(input);
}
