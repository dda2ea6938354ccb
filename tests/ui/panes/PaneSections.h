// PSI sections made byte by byte for the panes' tests: a PAT, PMTs and an SDT
// with their CRCs, fed to an input's tables as its analysis would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMarlevoApp;
class CTSInputContainer;

namespace panetest {

struct CTestStream {
    int streamType = 0;
    int pid = 0;
    std::vector<uint8_t> descriptors;
};

struct CTestProgram {
    int programNumber = 0;
    int pmtPid = 0;
    int pcrPid = 0x1FFF;
    std::vector<CTestStream> streams;
};

struct CTestService {
    int serviceId = 0;
    std::string name;
    bool freeCa = false;
};

std::vector<uint8_t> PatSection(int transportStreamId, const std::vector<CTestProgram>& programs);
std::vector<uint8_t> PmtSection(const CTestProgram& program);
std::vector<uint8_t> SdtSection(int transportStreamId, const std::vector<CTestService>& services);

// Feeds the PAT, every PMT and (when services are given) the SDT to the input's tables.
void FeedTables(CTSInputContainer& input, int transportStreamId, const std::vector<CTestProgram>& programs,
                const std::vector<CTestService>& services);

// Adds `count` inputs (ids 1 to count, transport stream ids from 0x1000) to the
// application's list under its lock, each with its PAT and PMTs fed.
void AddFedInputs(CMarlevoApp& app, int count, const std::vector<CTestProgram>& programs);

}  // namespace panetest
