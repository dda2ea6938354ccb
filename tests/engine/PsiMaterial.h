// Test material for the PSI/SI tables: transport streams made by ffmpeg in a
// temporary folder, their sections cut out as the input's analysis would, and
// ffprobe's view of their programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/PsiTableSet.h"

namespace psitest {

class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Output of a shell command; `ok` false when it failed.
std::string RunCommand(const std::string& command, bool* ok);
std::vector<uint8_t> ReadBytes(const std::string& path);

// Feeds every section of the stream on PIDs 0x00, 0x10, 0x11 and on the PIDs the
// PAT announces as PMTs to `tables` (one section of the stream per call).
void FeedStream(const std::vector<uint8_t>& stream, CPsiTableSet& tables);

struct CProbeProgram {
    int programNumber = 0;
    int pmtPid = 0;
    int pcrPid = 0;
    std::string serviceName;
    std::string serviceProvider;
    std::vector<int> streamPids;  // sorted
};

// ffprobe -show_programs of the file, sorted by program number.
std::vector<CProbeProgram> ProbePrograms(const std::string& path);
// The table set's programs in the same shape, names from the SDT of `transportStreamId`.
std::vector<CProbeProgram> OurPrograms(CPsiTableSet& tables, int transportStreamId);

}  // namespace psitest
