/*
 * Appends log bytes to a dated file in a claimed folder and removes old log files. SetFolder
 * claims the folder and works out the path; Append lets FollowDate move that path to a new day
 * before it writes. An empty m_path is the shared sign that nothing may be written. The clean-up
 * runs from FollowDate when the day changes, not from SetFolder.
 */
#include "ui/log/DailyLogFile.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Utilities.h"
#include "platform/base/Path.h"
#include "ui/log/LogTimeText.h"

namespace {

constexpr const char* kLogFileSuffix = "_log.txt";
constexpr int64_t kLogSecondsPerDay = 86400;
constexpr size_t kLogMaxFilesVisited = 100000;

bool IsLogFileName(const std::string& name)
{
    const size_t suffix = std::strlen(kLogFileSuffix);
    // The strict size comparison leaves out a file named just "_log.txt".
    return name.size() > suffix && name.compare(name.size() - suffix, std::string::npos, kLogFileSuffix) == 0;
}

int64_t LastWriteSeconds(const std::filesystem::directory_entry& entry, std::error_code& error)
{
    const auto written = entry.last_write_time(error);
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace

void CDailyLogFile::SetFolder(const std::string& folder, bool newFileEveryday, int clearAfterDays, int64_t now)
{
    m_folder = folder;
    m_newFileEveryday = newFileEveryday;
    m_clearAfterDays = clearAfterDays;
    m_path.clear();
    m_refusal.clear();
    if (folder.empty()) {
        m_claim.Release();
        return;
    }
    // Made before the claim, which is taken on the folder itself.
    CreateDirectoryPath(folder.c_str());
    // The folder itself is held, so it gets no file of the claim's.
    if (!m_claim.Claim(HostPath(folder.c_str()), std::string()) && m_claim.HeldElsewhere()) {
        m_refusal = "The log folder " + folder +
                    " is in use by another running Marlevo: this one writes no daily log file there";
        return;
    }
    const SYSTEMTIME today = LogLocalTime(now);
    m_day = today.wDay;
    m_path = GetDailyLogFileName(folder.c_str(), today).GetString();
}

void CDailyLogFile::FollowDate(int64_t now)
{
    if (!m_newFileEveryday || m_folder.empty())
        return;
    const SYSTEMTIME today = LogLocalTime(now);
    if (today.wDay == m_day)
        return;
    DeleteOldLogFiles(m_folder, m_clearAfterDays, now);
    m_day = today.wDay;
    m_path = GetDailyLogFileName(m_folder.c_str(), today).GetString();
}

void CDailyLogFile::Append(const std::string& bytes, int64_t now)
{
    // Tested before FollowDate, which looks only at m_folder: otherwise the next day would give a
    // refused folder a path after all.
    if (m_path.empty())
        return;
    FollowDate(now);
    FILE* file = std::fopen(HostPathToCreate(m_path.c_str()).c_str(), "ab");
    if (file == nullptr)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void DeleteOldLogFiles(const std::string& folder, int days, int64_t now)
{
    if (days <= 0 || folder.empty())
        return;
    namespace fs = std::filesystem;
    const fs::path host = HostPath(folder.c_str());
    // With 7 days the limit is now - 604800 seconds; a file written exactly then is kept.
    const int64_t limit = now - kLogSecondsPerDay * days;
    std::error_code error;
    size_t visited = 0;
    // An error from opening or advancing the iterator ends the loop. The visit count bounds the
    // work in a huge folder, and skipped entries count as well.
    for (fs::directory_iterator it(host, error), end; !error && it != end && visited < kLogMaxFilesVisited;
         it.increment(error), ++visited) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || !IsLogFileName(it->path().filename().string()))
            continue;
        // LastWriteSeconds has to run first, as it sets entryError; a file whose time cannot be
        // read is kept.
        if (LastWriteSeconds(*it, entryError) < limit && !entryError)
            fs::remove(it->path(), entryError);
    }
}
