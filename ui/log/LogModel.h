// The log without its window: the newest stored entries, the rows the list
// shows of them under the level filters, the counters, the resolution of errors
// by their "Resolved" entries, and the lines of the daily log file, which also go
// to the console. The list view (CLogListCtrl) mirrors the rows through
// CLogRowListener; tests drive the model alone on a pinned clock.
//
// Thread contract: the UI thread alone calls it. The lock is re-entrant: callers
// of ClearEntries hold it; AddEntry and RefillRows take it themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

#include "ui/log/DailyLogFile.h"
#include "ui/log/LogItem.h"

class CAppSettings;
class CLogSourceDirectory;
struct CLogEntry;

struct CLogColumn {
    std::string header;
    int width;
};

// One shown row: its texts, icon and colours, and the sequence number of its item.
struct CLogRow {
    uint64_t sequence = 0;
    int level = 0;
    std::vector<std::string> texts;
    int image = 0;
    bool whiteText = false;          // else the list's default text colour
    bool defaultBackground = true;   // else `background`
    COLORREF background = 0;
};

// What the view hears of row changes, in the order they happen.
class CLogRowListener {
public:
    virtual ~CLogRowListener() = default;
    virtual void OnRowsReset() = 0;            // every row may have changed
    virtual void OnRowAppended() = 0;          // a row at the end
    virtual void OnFirstRowRemoved() = 0;
    virtual void OnRowChanged(size_t row) = 0;  // texts, icon or colours
};

struct CLogOptions {
    bool pidAndService = true;
    bool etrLevel = false;
    bool icons = true;
    bool date = true;
    bool time = true;
};

class CLogModel {
public:
    static constexpr int kDefaultCapacity = 300;
    static constexpr COLORREF kOddRowBackground = 0xF5F5F5;
    static constexpr COLORREF kEvenRowBackground = 0xFFFFFF;
    enum Image { kImageMessage = 0, kImageError = 1, kImageCleared = 2 };
    using Clock = std::function<int64_t()>;  // seconds since 1970, UTC

    // The directory may be null (no entry then shows an input).
    CLogModel(const CAppSettings& settings, CLogSourceDirectory* directory, Clock clock = Clock());
    CLogModel(const CLogModel&) = delete;
    CLogModel& operator=(const CLogModel&) = delete;

    // ---- set-up, before Initialize ----
    void SetOptions(const CLogOptions& options) { m_options = options; }
    const CLogOptions& Options() const { return m_options; }
    void SetCapacity(int capacity) { m_capacity = capacity > 0 ? capacity : 1; }
    void SetListener(CLogRowListener* listener) { m_listener = listener; }
    // Where the lines go besides the file; standard output unless changed, null for nowhere.
    void SetConsole(FILE* console) { m_console = console; }
    // Deletes old log files and fixes the columns.
    void Initialize();
    const std::vector<CLogColumn>& Columns() const { return m_columns; }

    // ---- entries ----
    // Stores one entry (the caller keeps and frees it); null does nothing.
    void AddEntry(const CLogEntry* entry);
    void RefillRows();
    void ClearEntries();
    // An error without source that no list shows any more (the log window has gone at
    // shut-down): only its line, into the daily file and onto the console.
    void WriteUnlistedError(const std::string& text);

    // ---- views and filters (the log pane's buttons) ----
    void SetView(bool all, bool messages, bool errors);
    bool ViewAll() const { return m_viewAll; }
    bool ViewMessages() const { return m_viewMessages; }
    bool ViewErrors() const { return m_viewErrors; }
    void ShowLevel(int level, bool shown);
    bool IsLevelShown(int level) const;

    // ---- read-outs ----
    int ActiveErrors() const { return m_activeErrors; }
    int Resolutions() const { return m_resolutions; }
    int Warnings() const { return m_warnings; }
    int Messages() const { return m_messages; }
    const std::deque<std::unique_ptr<CLogItem>>& Items() const { return m_items; }
    const std::deque<CLogRow>& Rows() const { return m_rows; }
    // The row showing the item with this sequence number, or -1.
    int FindRow(uint64_t sequence) const;
    std::string FileLine(const CLogItem& item) const;
    CDailyLogFile& LogFile() { return m_file; }
    std::recursive_mutex& Lock() { return m_lock; }
    int64_t Now() const { return m_clock(); }

private:
    bool TryResolve(const CLogEntry& entry);
    CLogItem* FindDetection(const CLogEntry& entry, const std::string& detection) const;
    void Resolve(CLogItem& item);
    std::unique_ptr<CLogItem> MakeItem(const CLogEntry& entry);
    void Count(int level);
    void WriteToFile(const CLogItem& item);
    void InsertRow(const CLogItem& item);
    CLogRow MakeRow(const CLogItem& item, size_t index) const;
    void ColourRow(CLogRow& row, const CLogItem& item, size_t index) const;
    std::string PidText(int pid) const;
    std::string TimeText(int64_t time) const;
    void AddColumn(const char* header, int width);

    const CAppSettings& m_settings;
    CLogSourceDirectory* m_directory;
    Clock m_clock;
    CLogRowListener* m_listener = nullptr;
    FILE* m_console;
    CLogOptions m_options;
    std::vector<CLogColumn> m_columns;
    std::deque<std::unique_ptr<CLogItem>> m_items;  // oldest first
    std::deque<CLogRow> m_rows;
    bool m_viewAll = true;
    bool m_viewMessages = false;
    bool m_viewErrors = false;
    bool m_showLevel[3] = {true, true, true};
    int m_activeErrors = 0;
    int m_resolutions = 0;
    int m_warnings = 0;
    int m_messages = 0;
    int m_capacity = kDefaultCapacity;
    uint64_t m_lastSequence = 0;
    CDailyLogFile m_file;
    std::recursive_mutex m_lock;
};
