// The daily log file ("YYYYMMDD_log.txt" in the log folder) and the clean-up of
// old ones. Each line is appended with its own open and close, so the file can
// be read, moved or deleted while the program runs. One running program keeps
// a log folder: a second one started on the same folder writes no file there
// (its lines would interleave with the first one's) and says so.
//
// Not thread-safe: the log's owner (the UI thread) writes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/FileClaim.h"

class CDailyLogFile {
public:
    // Empty folder: no file is written. Otherwise the folder is made when
    // missing and the path is the daily file of the day of `now` (local time),
    // unless another program keeps the folder: then no file is written and
    // Refusal() tells the operator why.
    void SetFolder(const std::string& folder, bool newFileEveryday, int clearAfterDays, int64_t now);
    // Empty, or the text that says why the folder set last gets no file.
    const std::string& Refusal() const { return m_refusal; }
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
    CFolderClaim m_claim;
    std::string m_refusal;
};

// Deletes the "*_log.txt" files of the folder last written before `now` less the
// days given; directories are spared. Nothing for 0 days or less.
void DeleteOldLogFiles(const std::string& folder, int days, int64_t now);
