// Names of recorded files: the folder and the item's name expanded as a
// strftime format, a date suffix for repeating schedules whose name holds no
// codes, ".ts", and for multiple-file recordings an 8-digit counter.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// "<folder>\<name expanded with local>[_dd-mm-yyyy].ts"; the suffix only for
// repeating schedules when the expansion did not lengthen the text.
std::string RecorderBaseName(const std::string& folder, const std::string& name, int scheduleMode,
                             const std::tm& local);

// The base name itself for one-file recordings, else "_%08u" of fileNumber + 1
// before the last ".".
std::string RecorderFileName(const std::string& baseName, int recordMode, int fileMode, uint64_t fileNumber);
