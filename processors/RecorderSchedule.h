// One schedule item of a recorder: when it starts a recording, how that
// recording is cut into files, and where they go.
#pragma once

#include <cstdint>
#include <string>

enum ERecorderScheduleMode {
    kScheduleSingle = 0,     // once at StartDateTime
    kScheduleDaysOfWeek = 1, // at its time of day on the days of CheckDay
    kScheduleDaily = 2,      // at its time of day
    kScheduleAlways = 3,     // at once
};

enum ERecorderRecordMode {
    kRecordByDuration = 0,
    kRecordBySize = 1,
    kRecordContinuous = 2,  // one file, never split
};

enum ERecorderFileMode {
    kSingleFile = 0,    // the recording ends at the limit
    kMultipleFiles = 1,
};

struct CRecorderSchedule {
    bool Enabled = false;
    std::string Name;        // file name pattern, may hold strftime codes
    std::string OutputPath;  // folder
    int ScheduleMode = kScheduleSingle;
    int RecordMode = kRecordByDuration;
    int FileMode = kSingleFile;
    int64_t StartDateTime = 0;  // seconds since 1970, from local calendar time
    int CheckDay = 0;           // Monday bit 0 .. Sunday bit 6
    int TotalFiles = 0;
    int Duration = 0;           // seconds per file
    int FileSizeMB = 0;         // units of 1,000,000 bytes
    bool AutoEraseFiles = false;
};

// Day bits of CheckDay.
constexpr int kAllDays = 0x7F;
