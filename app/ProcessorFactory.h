// Turns stored processor settings into the processors of an output and back.
#pragma once

#include <memory>

#include "app/OutputsXml.h"
#include "app/ProcessorRecord.h"

class CProcessorGlobal;
namespace http::server {
class IAudioLevelTable;
}

// Null for a type that Outputs.xml does not store.
std::unique_ptr<CProcessorGlobal> MakeProcessor(const CProcessorRecord& record);
CProcessorRecord DescribeProcessor(const CProcessorGlobal& processor);
// The settings a new processor of the type starts with.
CProcessorRecord DefaultProcessorRecord(int type);
// The three above, for the outputs file.
const CProcessorCodec& ProcessorCodec();
// The web interface's view of an audio level controller's levels; null for other
// processors. It must not outlive the processor.
std::unique_ptr<http::server::IAudioLevelTable> MakeLevelTable(CProcessorGlobal& processor);
