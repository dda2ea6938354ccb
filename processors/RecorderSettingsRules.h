// The rules of the recorder's settings dialogs, without the dialogs: reading
// the schedule editor into an item (first failing check gives its message),
// the list's texts, the order of the items and when an item may be added.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "processors/RecorderSchedule.h"

// What the schedule editor shows.
struct CScheduleEditorFields {
    bool enabled = false;
    std::string name;
    int scheduleMode = kScheduleSingle;  // radio buttons "Single" .. "Allways"
    bool autoEraseFiles = false;
    int day = 1, month = 1, year = 1970;  // date picker
    int hour = 0, minute = 0, second = 0; // time picker
    int checkDay = 0;                     // MON bit 0 .. SUN bit 6
    bool bySize = false;                  // "File Size (MB)" rather than "Duration"
    std::string fileSizeText;
    std::string durationText;             // "hh:mm:ss"
    bool multipleFiles = false;
    std::string totalFilesText;
    std::string outputPath;
};

inline constexpr const char* kAlwaysPresentMessage =
    "You can not add other scheduled if there is a type 'Always' present!";

// Fills `item` and returns "" when every check passes; otherwise returns the
// message of the first failing check and leaves `item` unchanged. The
// start is local time with the daylight-saving flag of `now`.
std::string ReadScheduleEditor(const CScheduleEditorFields& fields, time_t now, CRecorderSchedule& item);

// Loads an item into the editor (the inverse, for a selected row).
CScheduleEditorFields ScheduleEditorFieldsOf(const CRecorderSchedule& item);

// "hh:mm:ss" as seconds; the masked edit guarantees the digits, anything
// else reads as 0.
int ParseScheduleDuration(const std::string& text);
std::string FormatScheduleDuration(int seconds);

// The list's columns.
std::string ScheduleDateTimeText(int64_t startDateTime);  // "dd-mm-yyyy hh:mm:ss", local
const char* ScheduleTypeText(int scheduleMode);           // "Single", "DayOfWeek", "Daily", "Always"
std::string ScheduleDaysText(const CRecorderSchedule& item);  // "All", "Mon/Fri", "" unless DayOfWeek

// "Add" is refused while an "Always" item is in the list.
bool CanAddSchedule(const std::vector<CRecorderSchedule>& items);
// "Update" of item `index` to `updated` is refused when it would leave two
// "Always" items (two would start at once, the second ending the first).
bool CanUpdateSchedule(const std::vector<CRecorderSchedule>& items, size_t index, const CRecorderSchedule& updated);
// Stable, by StartDateTime ascending.
void SortSchedules(std::vector<CRecorderSchedule>& items);

// The PID filter button shows the green pin when a filter is configured.
bool IsPidFilterConfigured(bool dropNullPackets, const std::string& pidFilter);
