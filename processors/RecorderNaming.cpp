/*
 * Builds recording paths in two steps: a base name made once from folder, name and local time,
 * then a per-file name that adds a counter when the recording spans several files.
 */
#include "processors/RecorderNaming.h"

#include <cinttypes>
#include <cstdio>

#include "core/Utilities.h"
#include "processors/RecorderSchedule.h"

namespace {

constexpr size_t kExpandedNameSize = 1024;

bool EndsInSeparator(const std::string& folder)
{
    return !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
}

}  // namespace

std::string RecorderBaseName(const std::string& folder, const std::string& name, int scheduleMode,
                             const std::tm& local)
{
    std::string pattern = folder;
    if (!folder.empty() && !EndsInSeparator(folder))
        pattern += SeparatorFor(folder);
    pattern += name;
    char expanded[kExpandedNameSize];
    // Folder and name are expanded together, so date codes in the folder work too.
    const size_t length = std::strftime(expanded, sizeof expanded, pattern.c_str(), &local);
    // Nothing fits (or nothing at all): the pattern as written is still a name.
    std::string base = length != 0 ? std::string(expanded, length) : pattern;
    // Length stands in for "had codes": "News" stays at 4 characters and gets the date, while
    // "News_%Y" grows from 7 to 9 and does not.
    if (scheduleMode != kScheduleSingle && base.size() <= pattern.size()) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "_%02d-%02d-%04d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900);
        base += suffix;
    }
    return base + ".ts";
}

std::string RecorderFileName(const std::string& baseName, int recordMode, int fileMode, uint64_t fileNumber)
{
    if (recordMode == kRecordContinuous || fileMode == kSingleFile)
        return baseName;
    char counter[32];
    // File numbers start at 0 but names at 1: "News.ts" with number 0 becomes "News_00000001.ts".
    std::snprintf(counter, sizeof counter, "_%08" PRIu64, fileNumber + 1);
    const size_t dot = baseName.find_last_of('.');
    if (dot == std::string::npos)
        return baseName + counter;
    return baseName.substr(0, dot) + counter + baseName.substr(dot);
}
