// Turns stored processor settings into the processors of an output and back.
#pragma once

#include <memory>

#include "app/ProcessorRecord.h"

class CProcessorGlobal;
namespace http::server {
class IAudioLevelTable;
}

// Null for a type that Outputs.xml does not store. A type whose processor is not part
// of this build comes back as a CStoredProcessor (IsRunnable says which).
std::unique_ptr<CProcessorGlobal> MakeProcessor(const CProcessorRecord& record);
CProcessorRecord DescribeProcessor(const CProcessorGlobal& processor);
bool IsRunnable(const CProcessorGlobal& processor);
// The level table of an audio level controller, for the web interface; null for
// other processors. It lives as long as the processor.
http::server::IAudioLevelTable* LevelTableOf(CProcessorGlobal& processor);
