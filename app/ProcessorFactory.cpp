#include "app/ProcessorFactory.h"

#include "app/OutputsXml.h"
#include "app/StoredProcessor.h"
#include "web/AudioLevelEngine.h"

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

std::unique_ptr<http::server::IAudioLevelTable> MakeLevelTable(CProcessorGlobal&)
{
    return nullptr;
}

bool IsRunnable(const CProcessorGlobal& processor)
{
    return dynamic_cast<const CStoredProcessor*>(&processor) == nullptr;
}

CProcessorRecord DefaultProcessorRecord(int type)
{
    CProcessorRecord record;
    record.type = type;
    return record;
}

const CProcessorCodec& ProcessorCodec()
{
    static const CProcessorCodec codec{&DefaultProcessorRecord, &MakeProcessor, &DescribeProcessor};
    return codec;
}
