// The daily log file ("YYYYMMDD_log.txt" in the log folder) and the clean-up of
// old ones. Each line is appended with its own open and close, so the file can
// be read, moved or deleted while the program runs.
//
// Not thread-safe: the log's owner (the UI thread) writes.
#pragma once

#include <cstdint>
#include <string>

class CDailyLogFile {
public:
    // Empty folder: no file is written. Otherwise the folder is made when
    // missing and the path is the daily file of the day of `now` (local time).
    void SetFolder(const std::string& folder, bool newFileEveryday, int clearAfterDays, int64_t now);
    void SetPath(const std::string& path) { m_path = path; }
    const std::string& Path() const { return m_path; }
    void SetDay(int day) { m_day = day; }
    int Day() const { return m_day; }

    // Appends the bytes as they are. With a new file every day, the first line of
    // a new day deletes the old files, then goes to that day's file. A file error
    // drops the line silently.
    void Append(const std::string& bytes, int64_t now);

private:
    void FollowDate(int64_t now);

    std::string m_folder;
    std::string m_path;  // platform form; empty for no file
    bool m_newFileEveryday = false;
    int m_clearAfterDays = 0;
    int m_day = 0;  // day of the month the path was made for
};

// Deletes the "*_log.txt" files of the folder last written before `now` less the
// days given; directories are spared. Nothing for 0 days or less.
void DeleteOldLogFiles(const std::string& folder, int days, int64_t now);
