// The log as text: one line per entry, for the console and for the daily log
// files ("YYYYMMDD_log.txt") in the log folder.
//
// Not thread-safe: the main window's thread writes.
#pragma once

#include <string>

#include <windows.h>

struct CLogEntry;

// "dd/mm/yyyy hh:mm:ss<TAB>0007<TAB>Input name<TAB>text"; the input columns are
// empty (two tabs) for an entry without input.
std::string FormatLogLine(const CLogEntry& entry, const SYSTEMTIME& when, int inputId, const std::string& inputName);

// The local time the given number of seconds ago.
SYSTEMTIME LocalTimeSecondsAgo(int seconds);

class CDailyLogFile {
public:
    // Empty folder: no file is written.
    void SetFolder(const std::string& folder, bool newFileEveryday);
    // Appends the line with CR LF; a file error drops the line silently.
    void Write(const std::string& line);
    const std::string& Path() const { return m_path; }

private:
    void FollowDate();

    std::string m_folder;
    std::string m_path;  // platform form
    bool m_newFileEveryday = false;
    int m_day = 0;
};

// Deletes "*_log.txt" files of the folder whose last change is older than the days given;
// nothing for 0 or less.
void DeleteOldLogFiles(const std::string& folder, int days);
