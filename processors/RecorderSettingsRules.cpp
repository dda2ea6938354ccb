/*
 * Turns the texts and choices of the recorder's dialogs into settings and back, and words the
 * refusals, the question and the list texts that go with them. Nothing is kept between calls: the
 * items, the editor fields and the current time come from the caller. Checks that return a string
 * use an empty one for "accepted", so the caller shows whatever else comes back.
 * ReadScheduleEditor covers neither the folder on disk, a start in the past nor the limit on
 * "Always" items; these are separate calls for the caller to make.
 */
#include "processors/RecorderSettingsRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/NumberText.h"
#include "core/Utilities.h"
#include "platform/base/Path.h"
#include "processors/RecorderPidTable.h"

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

// Indexed by CheckDay bit, so the order must stay Monday to Sunday. Each name carries its own
// separator, and ScheduleDaysText cuts the last one off.
const char* const kDayNames[7] = {"Mon/", "Tue/", "Wed/", "Thu/", "Fri/", "Sat/", "Sun/"};

using namespace recorderlimits;

constexpr int64_t kPastSlackS = 60;              // the pickers show the minute the dialog opened

// A whole number 0..highest, or -1 for any other text.
int Number(const std::string& text, int highest)
{
    // Zero is a valid result here, so failure needs a value outside the range; callers test for <=
    // 0 where zero is refused and for >= 0 where it may be stored.
    const numbertext::CParsedInt parsed = numbertext::ParseInt(text, 0, highest);
    return parsed ? parsed.value : -1;
}

// Local time of the fields; -1 when the calendar has no such moment (31
// February, 25:00) rather than the normalised neighbour mktime would give.
time_t LocalSeconds(const CScheduleEditorFields& fields, time_t now)
{
    std::tm current{};
    localtime_r(&now, &current);
    std::tm wanted{};
    wanted.tm_year = fields.year - 1900;
    wanted.tm_mon = fields.month - 1;
    wanted.tm_mday = fields.day;
    wanted.tm_hour = fields.hour;
    wanted.tm_min = fields.minute;
    wanted.tm_sec = fields.second;
    wanted.tm_isdst = current.tm_isdst;
    // mktime rewrites its argument, so it gets a copy and the requested fields stay available for
    // the comparison. 31 February 2025 comes back as 3 March, and 25:00 on the 10th as 01:00 on
    // the 11th; both differ in the date and give -1.
    std::tm normalised = wanted;
    const time_t seconds = mktime(&normalised);
    if (seconds == -1 || normalised.tm_year != wanted.tm_year || normalised.tm_mon != wanted.tm_mon ||
        normalised.tm_mday != wanted.tm_mday)
        return -1;
    return seconds;
}

}  // namespace

std::string ReadScheduleEditor(const CScheduleEditorFields& fields, time_t now, CRecorderSchedule& item)
{
    // All changes go into a copy, so an early return leaves the caller's item untouched. The copy
    // also supplies the old size, duration and file count when their texts are not taken over.
    CRecorderSchedule read = item;
    read.Enabled = fields.enabled;
    read.Name = fields.name;
    if (read.Name.empty())
        return "Please enter a Name!";
    if (const std::string refusal = numbertext::LengthRefusal("Name", read.Name); !refusal.empty())
        return refusal;
    read.ScheduleMode = fields.scheduleMode;
    read.AutoEraseFiles = fields.autoEraseFiles;
    // Checked for every schedule mode, so even an "Always" item needs a date that exists.
    const time_t start = LocalSeconds(fields, now);
    if (start == -1)
        return "Invalid date/time selected!";
    read.StartDateTime = start;
    // Drops bits above Sunday, which stand for no day.
    read.CheckDay = fields.checkDay & kAllDays;
    read.RecordMode = fields.bySize ? kRecordBySize : kRecordByDuration;
    // Only the fields the chosen modes use are checked; one they do not use
    // is taken when it holds a number they could use, else the item keeps
    // its own, so a stale text never stands in the way of the real question.
    const int fileSizeMB = Number(fields.fileSizeText, kLargestFileSizeMB);
    // Catches both unreadable text (-1) and a size of 0. When recording by duration, 0 passes and
    // is stored below, while unreadable text leaves the item's old size.
    if (read.RecordMode == kRecordBySize && fileSizeMB <= 0)
        return "Invalid File Size specified!";
    if (fileSizeMB >= 0)
        read.FileSizeMB = fileSizeMB;
    const int duration = ParseScheduleDuration(fields.durationText);
    if (read.RecordMode == kRecordByDuration && duration == 0)
        return "Invalid File Duration specified!";
    // ParseScheduleDuration gives 0 for a real zero and for unreadable text alike. Comparing with
    // "00:00:00" tells them apart: the real zero is stored, whereas "1:30" keeps the item's old
    // duration.
    if (duration > 0 || fields.durationText == FormatScheduleDuration(0))
        read.Duration = duration;
    read.FileMode = fields.multipleFiles ? kMultipleFiles : kSingleFile;
    const int totalFiles = Number(fields.totalFilesText, kMostFiles);
    if (read.FileMode == kMultipleFiles && totalFiles <= 0)
        return "Invalid number of Files specified!";
    if (totalFiles >= 0)
        read.TotalFiles = totalFiles;
    read.OutputPath = fields.outputPath;
    if (read.OutputPath.empty())
        return "Please select an output path!";
    // The only write to the caller's item, reached after the last check has passed.
    item = read;
    return "";
}

CScheduleEditorFields ScheduleEditorFieldsOf(const CRecorderSchedule& item)
{
    CScheduleEditorFields fields;
    fields.enabled = item.Enabled;
    fields.name = item.Name;
    fields.scheduleMode = item.ScheduleMode;
    fields.autoEraseFiles = item.AutoEraseFiles;
    const time_t start = static_cast<time_t>(item.StartDateTime);
    std::tm local{};
    localtime_r(&start, &local);
    fields.day = local.tm_mday;
    fields.month = local.tm_mon + 1;
    fields.year = local.tm_year + 1900;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    fields.second = local.tm_sec;
    fields.checkDay = item.CheckDay;
    fields.bySize = item.RecordMode == kRecordBySize;
    fields.fileSizeText = std::to_string(item.FileSizeMB);
    fields.durationText = FormatScheduleDuration(item.Duration);
    fields.multipleFiles = item.FileMode == kMultipleFiles;
    fields.totalFilesText = std::to_string(item.TotalFiles);
    fields.outputPath = item.OutputPath;
    return fields;
}

// The fixed length and colon positions are checked first, so the three substr calls stay within
// the text. "01:30:05" gives 3600 + 1800 + 5 = 5405, and the largest accepted text, "99:59:59",
// gives 359999.
int ParseScheduleDuration(const std::string& text)
{
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return 0;
    const numbertext::CParsedInt hours = numbertext::ParseInt(text.substr(0, 2), 0, kMostDurationHours);
    const numbertext::CParsedInt minutes = numbertext::ParseInt(text.substr(3, 2), 0, kLatestSecondOrMinute);
    const numbertext::CParsedInt seconds = numbertext::ParseInt(text.substr(6, 2), 0, kLatestSecondOrMinute);
    if (!hours || !minutes || !seconds)
        return 0;
    return hours.value * kSecondsPerHour + minutes.value * kSecondsPerMinute + seconds.value;
}

std::string CheckRecordingFolder(const std::string& folder)
{
    // The disk is asked with the converted path, while the messages quote the folder as it was
    // given.
    const std::string host = HostPath(folder.c_str());
    // With an error code, is_directory reports a failed lookup as false instead of throwing, so a
    // path that cannot be examined gets the same message as a missing one.
    std::error_code error;
    if (!std::filesystem::is_directory(host, error))
        return "The output path \"" + folder + "\" is no folder that exists: please select an existing folder!";
    if (!CanCreateFileIn(host))
        return "The output path \"" + folder + "\" cannot be written: please select a folder the recorder may write to!";
    return "";
}

bool StartsInThePast(const CRecorderSchedule& item, time_t now)
{
    // With a start at 1000, a `now` of 1060 still counts as on time and 1061 as past. The other
    // modes never ask, since their start does not have to lie ahead.
    return item.ScheduleMode == kScheduleSingle && item.StartDateTime + kPastSlackS < int64_t(now);
}

std::string StartInThePastQuestion(const CRecorderSchedule& item)
{
    return "The single recording \"" + item.Name + "\" starts in the past (" + ScheduleDateTimeText(item.StartDateTime) +
           ") and will not record.\nStore it all the same?";
}

// An optional rather than 0 for bad text, because 0 is a valid setting: no pre-record buffer.
std::optional<int> ParseRecorderBuffer(const std::string& text)
{
    const numbertext::CParsedInt parsed = numbertext::ParseInt(text, 0, kLargestBufferS);
    if (!parsed)
        return std::nullopt;
    return parsed.value;
}

std::string RecorderBufferRefusal(const std::string& text)
{
    // Parses with the same bounds as ParseRecorderBuffer; change them together, or the message
    // will not match what is accepted.
    return numbertext::FieldRefusal("Buffering (Seconds)", numbertext::ParseInt(text, 0, kLargestBufferS).refusal, 0,
                                    kLargestBufferS);
}

std::string CheckRecorderName(const std::string& name)
{
    return numbertext::LengthRefusal("Recorder Name", name);
}

std::string CheckPidFilterText(const std::string& filter, bool positive, bool dropNullPackets)
{
    const std::string bad = CRecorderPidTable::FirstBadToken(filter);
    if (!bad.empty())
        return "The PID filter's \"" + bad +
               "\" is no PID or range of PIDs: please enter PIDs from 0 to 8191 like 100 or 100-200!";
    // Well-formed tokens can still exclude everything in combination with the two flags, so the
    // finished table is asked PID by PID until one is recorded.
    const CRecorderPidTable table = CRecorderPidTable::Build(filter, positive, dropNullPackets);
    for (int pid = 0; pid < CRecorderPidTable::kPidCount; ++pid)
        if (table.IsRecorded(pid))
            return "";
    return "The PID filter lets no PID through: nothing would be recorded!";
}

std::string FormatScheduleDuration(int seconds)
{
    // Negative values show as "00:00:00". Hours are not capped: from 360000 seconds on they take
    // three digits, which ParseScheduleDuration no longer reads.
    const int total = std::max(seconds, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", total / kSecondsPerHour,
                  total % kSecondsPerHour / kSecondsPerMinute, total % kSecondsPerMinute);
    return text;
}

std::string ScheduleDateTimeText(int64_t startDateTime)
{
    const time_t start = static_cast<time_t>(startDateTime);
    std::tm local{};
    localtime_r(&start, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

const char* ScheduleTypeText(int scheduleMode)
{
    switch (scheduleMode) {
    case kScheduleSingle: return "Single";
    case kScheduleDaysOfWeek: return "DayOfWeek";
    case kScheduleDaily: return "Daily";
    case kScheduleAlways: return "Always";
    default: return "";
    }
}

std::string ScheduleDaysText(const CRecorderSchedule& item)
{
    if (item.ScheduleMode != kScheduleDaysOfWeek)
        return "";
    if ((item.CheckDay & kAllDays) == kAllDays)
        return "All";
    // Bits 0 and 4 (CheckDay 17) build "Mon/Fri/", shown as "Mon/Fri" once the last slash is
    // removed.
    std::string days;
    for (int bit = 0; bit < 7; ++bit) {
        if ((item.CheckDay & (1 << bit)) != 0)
            days += kDayNames[bit];
    }
    // With no day chosen the text is empty, and pop_back on an empty string is undefined.
    if (!days.empty())
        days.pop_back();
    return days;
}

bool CanAddSchedule(const std::vector<CRecorderSchedule>& items)
{
    return std::none_of(items.begin(), items.end(),
                        [](const CRecorderSchedule& item) { return item.ScheduleMode == kScheduleAlways; });
}

bool CanUpdateSchedule(const std::vector<CRecorderSchedule>& items, size_t index, const CRecorderSchedule& updated)
{
    if (updated.ScheduleMode != kScheduleAlways)
        return true;
    for (size_t i = 0; i < items.size(); ++i) {
        // The item being replaced is skipped, so an "Always" item can be edited and remain
        // "Always".
        if (i != index && items[i].ScheduleMode == kScheduleAlways)
            return false;
    }
    return true;
}

// Items with equal starts keep their relative order. Positions may change, so an index taken
// before the sort can name another item afterwards.
void SortSchedules(std::vector<CRecorderSchedule>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const CRecorderSchedule& a, const CRecorderSchedule& b) {
        return a.StartDateTime < b.StartDateTime;
    });
}

bool IsPidFilterConfigured(bool dropNullPackets, const std::string& pidFilter)
{
    // Tests only whether there is text, not whether it parses.
    return dropNullPackets || !pidFilter.empty();
}
