/*
 * Keeps the whole record, and gives the base class its type and PID selection.
 */
#include "app/StoredProcessor.h"

#include <utility>

CStoredProcessor::CStoredProcessor(CProcessorRecord record)
    : CProcessorGlobal(record.type, kProcessorFilter), m_record(std::move(record))
{
    // Reads m_record because the parameter has been moved from.
    for (int pid : m_record.selectedPids)
        SelectPid(pid);
}

int CStoredProcessor::ProcessPacket(int, TSPacketHeader*, uint64_t, uint8_t*, int, COutputPlugin*, bool)
{
    return 1;
}
