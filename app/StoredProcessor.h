// A processor whose kind this build cannot run: it keeps its stored settings so
// that saving the outputs loses nothing, and passes every packet unchanged.
// Loading one is logged, so the operator knows the processor is not at work.
#pragma once

#include "app/ProcessorRecord.h"
#include "engine/ProcessorGlobal.h"

class CStoredProcessor : public CProcessorGlobal {
public:
    explicit CStoredProcessor(CProcessorRecord record);

    const CProcessorRecord& Record() const { return m_record; }
    int ProcessPacket(int sourceInputId, TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet, int length,
                      COutputPlugin* sink, bool flag) override;

private:
    CProcessorRecord m_record;
};
