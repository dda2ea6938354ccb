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
#include "app/StoredValueCheck.h"

class CConfigNode;
struct CConfigReadReport;
class CConfigWriter;
class CDVBOutputContainer;
class CProcessorGlobal;

using COutputList = std::vector<std::unique_ptr<CDVBOutputContainer>>;

// How records and processors turn into each other.
struct CProcessorCodec {
    // The settings of a newly made processor of the type: what a key absent from the file leaves.
    std::function<CProcessorRecord(int type)> defaults;
    // The processor a record describes; null for a type it cannot make.
    std::function<std::unique_ptr<CProcessorGlobal>(const CProcessorRecord&)> make;
    std::function<CProcessorRecord(const CProcessorGlobal&)> describe;
};

// An unreadable file, or one with another root, gives no output; the report says
// what reading found. Processor types that are not stored in the file are skipped.
COutputList ReadOutputsXml(const std::string& path, const CProcessorCodec& codec,
                           CConfigReadReport* report = nullptr);
// Replaces the file atomically; false, with the reason in `error`, when it was not
// written (a read-only file is left as it is).
bool WriteOutputsXml(const std::string& path, const COutputList& outputs, const CProcessorCodec& codec,
                     std::string* error = nullptr);
// The text WriteOutputsXml writes.
std::string OutputsXmlText(const COutputList& outputs, const CProcessorCodec& codec);

// One "Processor" element over the defaults of its type; false when its type is not
// one the file stores. A number beyond what the processor's dialogs take keeps
// its default and is noted through `check`.
bool ReadProcessorRecord(const CConfigNode& node, const CProcessorCodec& codec, CProcessorRecord& record,
                         const CStoredValueCheck& check = CStoredValueCheck("a processor", nullptr));
void WriteProcessorRecord(CConfigWriter& writer, const CProcessorRecord& record);
bool IsStoredProcessorType(int type);

// "PIDFilter" keeps its line breaks as "#".
std::string PidFilterToStored(const std::string& text);
std::string PidFilterFromStored(const std::string& text);
