// The SDT generator's source text (Config\SDTGenerator_Source.txt) and the
// outputs it describes: one "UDP Output" with one SDT generator per line.
//
// The text is tab-separated: line 1 a heading, line 2 the settings shared by
// every generator (seven fields), line 3 ignored, then a heading line and one
// line per output. Lines that do not fit the format are skipped.
//
// The application owns the output list; it hands an ISdtOutputList that takes
// each output made. Plain functions, no threads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "processors/SdtSourceEntry.h"

class CDVBOutputContainer;

// Settings of line 2; all 0 or empty when the line does not have seven fields.
struct CSdtCommonSettings {
    DWORD privateDataSpecifier = 0;
    std::vector<WORD> privateValues;
    int eitSchedule = 0;
    int eitPresentFollowing = 0;
    BYTE runningStatus = 0;
    int freeCaMode = 0;
    DWORD bitRate = 0;
};

// One output line.
struct CSdtOutputLine {
    int device = 0;
    std::string address;  // "%d.%d.%d.%d"
    int port = 0;
    WORD sdtPid = 0;
    WORD transportStreamId = 0;
    WORD originalNetworkId = 0;
    std::vector<CSdtSourceEntry> services;  // the line's provider name in each
};

struct CSdtGeneratorSource {
    CSdtCommonSettings common;
    std::vector<CSdtOutputLine> outputs;
};

CSdtGeneratorSource ParseSdtGeneratorSource(const std::string& text);

// "<executable folder>Config\SDTGenerator_Source.txt".
std::string SdtGeneratorSourcePath();

// Reads and parses the file; false when it is missing or unreadable (then
// `source` is left empty).
bool ReadSdtGeneratorSource(const std::string& path, CSdtGeneratorSource& source);

// Where the outputs made from the source go; the application's output list.
class ISdtOutputList {
public:
    virtual ~ISdtOutputList() = default;
    virtual void AddOutput(std::unique_ptr<CDVBOutputContainer> output) = 0;
};

// The plug-in every generated output writes to.
inline constexpr const char* kSdtOutputPluginName = "UDP Output";
// Packets per datagram of the generated outputs ("IPPort").
inline constexpr int kSdtOutputPacketsPerWrite = 7;

// One enabled output per line, IDs from 1 in line order, each with its
// generator; returns the number made.
int MakeSdtGeneratorOutputs(const CSdtGeneratorSource& source, ISdtOutputList& list);
