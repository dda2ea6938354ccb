// Config\Outputs.xml: the configured outputs with their plug-in, source input,
// device parameters and processor chains (audio level controllers, random-access
// patchers, recorders with their schedules, SDT generators, subtitle processors
// with their items).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ProcessorRecord.h"

class CConfigNode;
class CConfigWriter;
class CDVBOutputContainer;
class CProcessorGlobal;

using COutputList = std::vector<std::unique_ptr<CDVBOutputContainer>>;
// Makes the processor a record describes; null for a type it cannot make.
using CProcessorMaker = std::function<std::unique_ptr<CProcessorGlobal>(const CProcessorRecord&)>;
using CProcessorDescriber = std::function<CProcessorRecord(const CProcessorGlobal&)>;

// An unreadable file, or one with another root, gives no output. Processor types
// that are not stored in the file are skipped.
COutputList ReadOutputsXml(const std::string& path, const CProcessorMaker& maker);
// Replaces the file atomically; false when it could not be written.
bool WriteOutputsXml(const std::string& path, const COutputList& outputs, const CProcessorDescriber& describer);

// One "Processor" element; false when its type is not one the file stores.
bool ReadProcessorRecord(const CConfigNode& node, CProcessorRecord& record);
void WriteProcessorRecord(CConfigWriter& writer, const CProcessorRecord& record);
bool IsStoredProcessorType(int type);

// "PIDFilter" keeps its line breaks as "#".
std::string PidFilterToStored(const std::string& text);
std::string PidFilterFromStored(const std::string& text);
