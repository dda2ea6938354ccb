// The rules of the recorder's settings dialogs, without the dialogs: reading
// the schedule editor into an item (first failing check gives its message),
// the list's texts, the order of the items and when an item may be added.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "processors/RecorderSchedule.h"

// The bounds the dialogs set the recorder's numbers; a stored file is read
// against the same ones.
namespace recorderlimits {
constexpr int kLargestBufferS = 3600;
constexpr int kLargestFileSizeMB = 1024 * 1024;  // one file of a terabyte
constexpr int kMostFiles = 9999;
constexpr int kMostDurationHours = 99;           // the masked edit's two digits
constexpr int kLatestSecondOrMinute = 59;
constexpr int kLongestDurationS = kMostDurationHours * 3600 + kLatestSecondOrMinute * 60 + kLatestSecondOrMinute;
}  // namespace recorderlimits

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

// "hh:mm:ss" as seconds (hours up to 99, minutes and seconds up to 59);
// anything else, "99:99:99" too, reads as 0.
int ParseScheduleDuration(const std::string& text);

// "" when the recordings may go into the folder; else the message naming it
// (missing, not a folder, or not writable).
std::string CheckRecordingFolder(const std::string& folder);
// A single recording whose start has passed never runs: the dialog asks before
// storing it (with the question's text).
bool StartsInThePast(const CRecorderSchedule& item, time_t now);
std::string StartInThePastQuestion(const CRecorderSchedule& item);

// "Buffering:" in whole seconds, 0 to an hour; empty for anything else, and
// the message naming the field for it.
std::optional<int> ParseRecorderBuffer(const std::string& text);
std::string RecorderBufferRefusal(const std::string& text);
// "" for a recorder name the files can carry; else the message.
std::string CheckRecorderName(const std::string& name);
// "" for a PID filter whose every token is a PID or a range and that lets some
// PID through; else the message naming the first bad token, or saying that
// nothing would be recorded.
std::string CheckPidFilterText(const std::string& filter, bool positive, bool dropNullPackets);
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
