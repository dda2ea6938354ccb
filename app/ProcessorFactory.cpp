#include "app/ProcessorFactory.h"

#include "app/OutputsXml.h"
#include "app/StoredProcessor.h"

std::unique_ptr<CProcessorGlobal> MakeProcessor(const CProcessorRecord& record)
{
    if (!IsStoredProcessorType(record.type))
        return nullptr;
    return std::make_unique<CStoredProcessor>(record);
}

CProcessorRecord DescribeProcessor(const CProcessorGlobal& processor)
{
    if (const auto* stored = dynamic_cast<const CStoredProcessor*>(&processor))
        return stored->Record();
    CProcessorRecord record;
    record.type = processor.Type();
    for (int pid = CProcessorGlobal::kLowestSelectablePid; pid < CProcessorGlobal::kPidCount; ++pid) {
        if (processor.IsPidSelected(pid))
            record.selectedPids.push_back(pid);
    }
    return record;
}

http::server::IAudioLevelTable* LevelTableOf(CProcessorGlobal&)
{
    return nullptr;
}

bool IsRunnable(const CProcessorGlobal& processor)
{
    return dynamic_cast<const CStoredProcessor*>(&processor) == nullptr;
}
