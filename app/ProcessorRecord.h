// The stored settings of one stream processor as Outputs.xml holds them. The
// processor factory turns a record into the processor and a processor back into
// its record, so the file format does not depend on the processors' insides.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "processors/RecorderSchedule.h"
#include "processors/SubProcessorSettings.h"

struct CRecorderRecord {
    std::string name;
    int buffer = 0;
    bool dropNullPackets = false;
    bool positivePidFilter = false;
    std::string pidFilter;  // lines separated by CR LF in memory
    std::vector<CRecorderSchedule> schedules;
};

struct CSubtitleProcessorRecord {
    bool onlyOutputPsiSub = false;
    int outputTsid = 0;
    int inputPmtPid = 0;
    int outputPmtPid = 0;
    int outputPmtProgramNumber = 0;
    uint8_t patVersionNumber = 0;
    uint8_t pmtVersionNumber = 0;
    std::string extraPmtBytes;
    std::vector<CSubProcessorSettings> items;
};

struct CProcessorRecord {
    int type = 0;
    std::vector<int> selectedPids;                 // 20..8191, ascending
    std::vector<std::pair<int, int>> levels;       // audio level controller: PID and signed 8-bit level
    CRecorderRecord recorder;                      // type 7
    CSubtitleProcessorRecord subtitle;             // type 9
};
