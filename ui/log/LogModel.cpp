/*
 * Keeps the log without a window: stored items, running counts, the visible rows made from them,
 * and the lines written to console and file. AddEntry either resolves an earlier detection or
 * stores a new item, which is then counted, written and given a row if its level is shown. Rows
 * hold finished texts and are tied to their items by sequence number, so RefillRows can rebuild
 * them from the items at any time. One recursive mutex guards entry handling, because a resolution
 * may refill the rows while AddEntry still holds it.
 */
#include "ui/log/LogModel.h"

#include <cstring>
#include <ctime>

#include "app/LogSourceDirectory.h"
#include "core/AppSettings.h"
#include "core/LogEntry.h"
#include "ui/log/LogTimeText.h"

namespace {

constexpr const char* kResolvedWord = "Resolved";
constexpr const char* kDetectedWord = "Detected";
constexpr size_t kDetectionTextCapacity = 200;  // bytes, with the NUL
constexpr int kLogLevelMessage = 0;
constexpr int kLogLevelError = 1;
constexpr int kLogLevelWarning = 2;

int64_t LogSystemSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// The search is case-sensitive and finds the word anywhere in the text.
bool LogTextIsResolution(const char* text)
{
    return std::strstr(text, kResolvedWord) != nullptr;
}

// The text up to the first "Resolved", followed by "Detected".
std::string LogDetectionTextOf(const char* text)
{
    // The text must contain "Resolved", as AddEntry has checked; otherwise this pointer is null.
    // "Sync Resolved after 5 s" gives "Sync Detected": the words behind "Resolved" are dropped.
    const char* resolved = std::strstr(text, kResolvedWord);
    std::string detection(text, static_cast<size_t>(resolved - text));
    detection += kDetectedWord;
    if (detection.size() >= kDetectionTextCapacity)
        detection.resize(kDetectionTextCapacity - 1);
    return detection;
}

bool LogTextBeginsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Without a clock the system time is used.
CLogModel::CLogModel(const CAppSettings& settings, CLogSourceDirectory* directory, Clock clock)
    : m_settings(settings), m_directory(directory), m_clock(clock ? std::move(clock) : Clock(&LogSystemSeconds)),
      m_console(stdout)
{
    m_file.SetDay(LogLocalTime(m_clock()).wDay);
}

// Needs the options to be final. The columns must come in the order in which MakeRow pushes its
// texts, since the list matches them by index; change both together.
void CLogModel::Initialize()
{
    DeleteOldLogFiles(m_settings.m_outputPath, m_settings.m_clearLogFilesAfterDays, Now());
    m_columns.clear();
    if (m_options.date && m_options.time)
        AddColumn("Date/Time", 140);
    else if (m_options.date)
        AddColumn("Date", 100);
    else if (m_options.time)
        AddColumn("Time", 80);
    AddColumn("ID", 60);
    AddColumn("Input", 150);
    if (m_options.pidAndService) {
        AddColumn("PID", 50);
        AddColumn("Service", 150);
    }
    if (m_options.etrLevel)
        AddColumn("ETR-290 Level", 170);
    AddColumn("Message", 500);
    AddColumn("Cleared", 140);
}

void CLogModel::AddColumn(const char* header, int width)
{
    m_columns.push_back(CLogColumn{header, width});
}

void CLogModel::AddEntry(const CLogEntry* entry)
{
    if (entry == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Drops the oldest item at capacity. Its row, if it has one, remains until InsertRow pushes it
    // out or RefillRows rebuilds the rows.
    if (static_cast<int>(m_items.size()) >= m_capacity)
        m_items.pop_front();
    // A resolution without a matching detection falls through and is stored like an ordinary
    // entry.
    if (LogTextIsResolution(entry->text) && TryResolve(*entry))
        return;
    m_items.push_back(MakeItem(*entry));
    // Refers to the stored item, as the local unique_ptr has been moved into the container.
    const CLogItem& item = *m_items.back();
    Count(item.level);
    WriteToFile(item);
    InsertRow(item);
}

// Goes to the console and file without being stored, so it has no row and does not change the
// counts.
void CLogModel::WriteUnlistedError(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CLogItem item;
    item.level = kLogLevelError;
    item.time = Now();
    item.text = text;
    WriteToFile(item);
}

bool CLogModel::TryResolve(const CLogEntry& entry)
{
    CLogItem* item = FindDetection(entry, LogDetectionTextOf(entry.text));
    if (item == nullptr)
        return false;
    Resolve(*item);
    // In the errors view a resolution can change the sort order, so the row is treated as not
    // found and everything is refilled. The same happens when the item has no row, for instance
    // because its level is hidden.
    const int row = m_viewErrors ? -1 : FindRow(item->sequence);
    if (row < 0) {
        RefillRows();
        return true;
    }
    ColourRow(m_rows[row], *item, static_cast<size_t>(row));
    // The cleared text is the last one MakeRow pushes, whichever optional columns are present.
    m_rows[row].texts.back() = FormatClearedText(item->time, item->clearedTime);
    if (m_listener)
        m_listener->OnRowChanged(static_cast<size_t>(row));
    return true;
}

// Newest first; with a source the ID must match and the text begin with the
// detection text, without one the text must equal it.
CLogItem* CLogModel::FindDetection(const CLogEntry& entry, const std::string& detection) const
{
    const bool withSource = entry.pSource != nullptr;
    // MakeItem leaves the ID at 0 for a source ID that is not positive, so such IDs are compared
    // as 0.
    const int sourceId = entry.sourceId > 0 ? entry.sourceId : 0;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        CLogItem& item = **it;
        if (item.qualifier != entry.qualifier || item.reserved != entry.reserved || item.pid != entry.pid)
            continue;
        // The prefix match lets a detection carry details: "Sync Detected" finds an item reading
        // "Sync Detected at port 2".
        if (withSource ? item.inputId == sourceId && LogTextBeginsWith(item.text, detection)
                       : item.text == detection)
            return &item;
    }
    return nullptr;
}

// Only the first resolution of an error counts; a later one moves the cleared
// time on and writes the line again.
void CLogModel::Resolve(CLogItem& item)
{
    if (item.level == kLogLevelError && !item.IsResolved()) {
        // Keeps the open count from dropping below zero.
        if (m_activeErrors > 0)
            --m_activeErrors;
        ++m_resolutions;
    }
    item.clearedTime = Now();
    WriteToFile(item);
}

std::unique_ptr<CLogItem> CLogModel::MakeItem(const CLogEntry& entry)
{
    auto item = std::make_unique<CLogItem>();
    item->level = entry.level;
    // Dates the item back by the entry's age: stored at second 1000 with age 5, it gets 995. A
    // resolution keeps the current time.
    item->time = Now() - (LogTextIsResolution(entry.text) ? 0 : entry.age);
    item->pid = entry.pid;
    item->reserved = entry.reserved;
    item->qualifier = entry.qualifier;
    item->text = entry.text;
    // ClearEntries does not reset this number, so a row left from before a clear cannot be
    // mistaken for a newer item.
    item->sequence = ++m_lastSequence;
    // The ID is taken over only when the directory can describe the source; in the other cases it
    // stays 0 and the ID cell is empty.
    if (entry.pSource != nullptr && entry.sourceId > 0 && m_directory != nullptr &&
        m_directory->DescribeLogSource(entry.sourceId, entry.sourceSerial, entry.pid, item->inputName,
                                       item->serviceName))
        item->inputId = entry.sourceId;
    if (entry.pid == -1)
        item->serviceName.clear();
    return item;
}

// Levels other than these three are stored but not counted.
void CLogModel::Count(int level)
{
    if (level == kLogLevelMessage)
        ++m_messages;
    else if (level == kLogLevelError)
        ++m_activeErrors;
    else if (level == kLogLevelWarning)
        ++m_warnings;
}

void CLogModel::RefillRows()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_rows.clear();
    std::vector<const CLogItem*> order;
    // Resolved items come first and open ones last, both in order of arrival: 1 open, 2 resolved,
    // 3 open gives 2, 1, 3. The open errors thus stand at the end, where the list scrolls to.
    if (m_viewErrors && m_settings.m_sortOnError != 0) {
        for (const auto& item : m_items)
            if (item->IsResolved())
                order.push_back(item.get());
        for (const auto& item : m_items)
            if (!item->IsResolved())
                order.push_back(item.get());
    } else {
        for (const auto& item : m_items)
            order.push_back(item.get());
    }
    CLogRowListener* listener = m_listener;
    m_listener = nullptr;  // one reset instead of a call per row
    // InsertRow filters by level and keeps to the capacity, so hidden items drop out here.
    for (const CLogItem* item : order)
        InsertRow(*item);
    m_listener = listener;
    if (m_listener)
        m_listener->OnRowsReset();
}

// Leaves the rows alone; the caller must refill afterwards, or they keep showing items that are
// gone.
void CLogModel::ClearEntries()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_items.clear();
    m_activeErrors = m_resolutions = m_warnings = m_messages = 0;
}

void CLogModel::SetView(bool all, bool messages, bool errors)
{
    m_viewAll = all;
    m_viewMessages = messages;
    m_viewErrors = errors;
}

// Takes effect on new entries at once and on existing rows at the next refill. Levels outside 0 to
// 2 are ignored.
void CLogModel::ShowLevel(int level, bool shown)
{
    if (level >= 0 && level <= kLogLevelWarning)
        m_showLevel[level] = shown;
}

bool CLogModel::IsLevelShown(int level) const
{
    // A level outside the known range counts as shown, so such an entry is not lost from view.
    return level < 0 || level > kLogLevelWarning || m_showLevel[level];
}

int CLogModel::FindRow(uint64_t sequence) const
{
    // Searches from the newest row. The decrement inside the condition keeps the unsigned index
    // valid, also when there are no rows.
    for (size_t row = m_rows.size(); row-- > 0;)
        if (m_rows[row].sequence == sequence)
            return static_cast<int>(row);
    return -1;
}

void CLogModel::InsertRow(const CLogItem& item)
{
    if (!IsLevelShown(item.level))
        return;
    if (static_cast<int>(m_rows.size()) >= m_capacity) {
        m_rows.pop_front();
        // The removal is reported before the new row is added, so the listener's indexes stay in
        // step with m_rows.
        if (m_listener)
            m_listener->OnFirstRowRemoved();
    }
    m_rows.push_back(MakeRow(item, m_rows.size()));
    if (m_listener)
        m_listener->OnRowAppended();
}

CLogRow CLogModel::MakeRow(const CLogItem& item, size_t index) const
{
    CLogRow row;
    row.sequence = item.sequence;
    row.level = item.level;
    row.texts.push_back(TimeText(item.time));
    char id[16] = "";
    // Pads to four digits, so 7 shows as "0007"; an ID of 0 means no usable source and leaves the
    // cell empty.
    if (item.inputId != 0)
        std::snprintf(id, sizeof id, "%04d", item.inputId);
    row.texts.push_back(id);
    row.texts.push_back(item.inputName);
    if (m_options.pidAndService) {
        row.texts.push_back(PidText(item.pid));
        row.texts.push_back(item.pid == -1 ? std::string() : item.serviceName);
    }
    if (m_options.etrLevel)
        row.texts.push_back(std::string());
    row.texts.push_back(item.text);
    row.texts.push_back(item.IsResolved() ? FormatClearedText(item.time, item.clearedTime) : std::string());
    ColourRow(row, item, index);
    return row;
}

void CLogModel::ColourRow(CLogRow& row, const CLogItem& item, size_t index) const
{
    row.image = item.level == kLogLevelError ? (item.IsResolved() ? kImageCleared : kImageError)
                : item.level == kLogLevelWarning ? kImageCleared
                                              : kImageMessage;
    row.whiteText = item.level == kLogLevelError;
    // For any other level the listener uses the window's background and the row's own colour is
    // not read.
    row.defaultBackground = item.level != kLogLevelMessage && item.level != kLogLevelError;
    if (item.level == kLogLevelMessage)
        row.background = index % 2 == 1 ? kOddRowBackground : kEvenRowBackground;
    else if (item.level == kLogLevelError)
        row.background = static_cast<COLORREF>(item.IsResolved() ? m_settings.m_colorLogCleared.Get()
                                                                  : m_settings.m_colorLogError.Get());
}

std::string CLogModel::PidText(int pid) const
{
    if (pid == -1)
        return std::string();
    char text[16];
    // PID 256 reads "0x0100" or "0256", depending on the setting.
    std::snprintf(text, sizeof text, m_settings.m_showPidsInHeximal != 0 ? "0x%.4X" : "%.4d", pid);
    return text;
}

std::string CLogModel::TimeText(int64_t time) const
{
    if (m_options.date && m_options.time)
        return FormatLogDateTime(time);
    if (m_options.date)
        return FormatLogDate(time);
    return m_options.time ? FormatLogTimeOfDay(time) : std::string();
}

std::string CLogModel::FileLine(const CLogItem& item) const
{
    // The line carries date and time whatever the column options say.
    std::string line = FormatLogDateTime(item.time) + "\t";
    if (item.inputId != 0) {
        char id[16];
        std::snprintf(id, sizeof id, "%04d\t", item.inputId);
        line += id + item.inputName + "\t";
    } else {
        // Stands for the empty ID and input fields, so that later fields keep their position; the
        // PID and service fields below do the same.
        line += "\t\t";
    }
    if (m_options.pidAndService)
        line += item.pid == -1 ? std::string("\t\t") : PidText(item.pid) + "\t" + item.serviceName + "\t";
    line += item.text + "\t";
    // Resolving an item writes its line again, this time with the cleared time at the end.
    if (item.IsResolved())
        line += "Cleared: " + FormatClearedText(item.time, item.clearedTime);
    line += "\r\n";
    return line;
}

void CLogModel::WriteToFile(const CLogItem& item)
{
    const std::string line = FileLine(item);
    if (m_console != nullptr) {
        std::fwrite(line.data(), 1, line.size(), m_console);
        // Flushing after each line makes it visible at once instead of when the buffer fills.
        std::fflush(m_console);
    }
    // Passes the current time rather than the item's, which may lie earlier because of the entry's
    // age.
    m_file.Append(line, Now());
}
