// Turns stored processor settings into the processors of an output and back.
#pragma once

#include <memory>

#include "app/OutputsXml.h"
#include "app/ProcessorRecord.h"

class CMarlevoApp;
class CProcessorGlobal;
class CRecorderProcessor;
namespace http::server {
class IAudioLevelTable;
}

// Gives the recorder the bit rates of the application's inputs, by which its
// pre-record buffer is sized. The application must outlive the recorder.
void ConnectRecorderToInputs(CRecorderProcessor& recorder, CMarlevoApp& app);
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
