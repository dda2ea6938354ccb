/*
 * Formats log entries as text lines, appends them to a file named for the day and removes old
 * files of that kind. SetFolder chooses the file and has to come before Write, which does nothing
 * while the path is empty. The folder, the current path and the day of the month it was made for
 * are kept together, and Write has FollowDate compare that day with the clock before each line.
 * Formatting, the time calculation and the clean-up are free functions that share no state with
 * the class.
 */
#include "ui/DailyLogFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Utilities.h"
#include "platform/base/Path.h"
#include "core/LogEntry.h"

namespace {

constexpr const char* kLogFileSuffix = "_log.txt";
// 64 bits wide, so that multiplying by an int number of days can't overflow.
constexpr int64_t kSecondsPerDay = 86400;
// Bounds the entries looked at in one clean-up, whether or not they are deleted.
constexpr size_t kMaxFilesVisited = 100000;

}  // namespace

std::string FormatLogLine(const CLogEntry& entry, const SYSTEMTIME& when, int inputId, const std::string& inputName)
{
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%.2d/%.2d/%.4d %.2d:%.2d:%.2d\t", when.wDay, when.wMonth, when.wYear,
                  when.wHour, when.wMinute, when.wSecond);
    std::string line = stamp;
    // The stamp already ends in a tab and both branches add two more, so the text is in the same
    // column with or without an input.
    if (inputId != 0) {
        char id[16];
        std::snprintf(id, sizeof id, "%04d\t", inputId);
        line += id;
        line += inputName;
        line += '\t';
    } else {
        line += "\t\t";
    }
    line += entry.text;
    return line;
}

SYSTEMTIME LocalTimeSecondsAgo(int seconds)
{
    constexpr uint64_t kTicksPerSecond = 10000000;  // file times count 100 ns
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The two halves are joined into one 64-bit count for the subtraction: 2 seconds take off
    // 20,000,000 ticks. A negative argument counts as 0, as the cast would turn it into a huge
    // number.
    const uint64_t ticks = (uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime) -
                           static_cast<uint64_t>(seconds > 0 ? seconds : 0) * kTicksPerSecond;
    const FILETIME then{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    FILETIME local;
    SYSTEMTIME result{};
    // If either conversion fails, the result is the current local time.
    if (!FileTimeToLocalFileTime(&then, &local) || !FileTimeToSystemTime(&local, &result))
        GetLocalTime(&result);
    return result;
}

void CDailyLogFile::SetFolder(const std::string& folder, bool newFileEveryday)
{
    m_folder = folder;
    m_newFileEveryday = newFileEveryday;
    // Cleared first, so an empty folder turns writing off even if a file was in use before.
    m_path.clear();
    if (folder.empty())
        return;
    CreateDirectoryPath(folder.c_str());
    SYSTEMTIME now;
    GetLocalTime(&now);
    m_day = now.wDay;
    m_path = GetDailyLogFileName(folder.c_str()).GetString();
}

void CDailyLogFile::FollowDate()
{
    if (!m_newFileEveryday || m_folder.empty())
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (now.wDay == m_day)
        return;
    m_day = now.wDay;
    m_path = GetDailyLogFileName(m_folder.c_str()).GetString();
}

void CDailyLogFile::Write(const std::string& line)
{
    if (m_path.empty())
        return;
    FollowDate();
    // Opened and closed for each line, so no handle is held between writes. Append mode keeps
    // earlier lines, and binary mode leaves the CR LF below as written.
    FILE* file = std::fopen(HostPath(m_path.c_str()).c_str(), "ab");
    if (file == nullptr)
        return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fclose(file);
}

void DeleteOldLogFiles(const std::string& folder, int days)
{
    if (days <= 0 || folder.empty())
        return;
    namespace fs = std::filesystem;
    const fs::path host = HostPath(folder.c_str());
    const auto limit = fs::file_time_type::clock::now() - std::chrono::seconds(kSecondsPerDay * days);
    std::error_code error;
    size_t visited = 0;
    for (fs::directory_iterator it(host, error), end; !error && it != end && visited < kMaxFilesVisited;
         it.increment(error), ++visited) {
        const std::string name = it->path().filename().string();
        // The length test keeps the subtraction from wrapping and skips a file named just
        // "_log.txt". For "20240305_log.txt", 16 characters, the comparison starts at 8.
        if (!it->is_regular_file(error) || name.size() <= std::strlen(kLogFileSuffix) ||
            name.compare(name.size() - std::strlen(kLogFileSuffix), std::string::npos, kLogFileSuffix) != 0)
            continue;
        std::error_code timeError;
        // On failure last_write_time returns the earliest possible time, which would pass as old,
        // so the error is checked before deleting.
        if (it->last_write_time(timeError) < limit && !timeError)
            fs::remove(it->path(), timeError);
    }
}
