/*
 * Turns report lines into log entries. One mutex guards both the open flag and the held entries:
 * before Open they queue up, afterwards they are posted directly. Diagnostics join the same path
 * as errors once ListenToDiagnostics has installed the callback.
 */
#include "ui/log/StoredDataReports.h"

#include <mutex>
#include <utility>
#include <vector>

#include "core/LogEntry.h"
#include "platform/base/DebugOutput.h"
#include "platform/registry/RegistryStore.h"

namespace {

constexpr int kMessageLevel = 0;
constexpr int kErrorLevel = 1;

struct Entry {
    int level;
    std::string text;
};

struct Pending {
    std::mutex lock;
    std::vector<Entry> held;
    bool open = false;
};

Pending& State()
{
    static Pending* state = new Pending;  // lines may come while the process ends
    return *state;
}

void Post(const Entry& entry)
{
    // The text goes through "%s", so a percent sign in it is not read as a format.
    PostLogEntry(nullptr, UM_LOG_ENTRY, entry.level, -1, 0, 0, 0, "%s", entry.text.c_str());
}

void AddEntry(Entry entry)
{
    Pending& state = State();
    {
        // Test and store share one hold, so Open cannot empty the list between them and strand an
        // entry. Posting happens after the release.
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.open) {
            state.held.push_back(std::move(entry));
            return;
        }
    }
    Post(entry);
}

void OnDiagnostic(const char* text)
{
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // A line of nothing but line ends adds no entry and asks for no backup.
    if (line.empty()) return;
    CRegistryStore::Instance().KeepBackupBeforeNextSave();
    CStoredDataReports::Add(line);
}

}  // namespace

void CStoredDataReports::Add(const std::string& text)
{
    AddEntry({kErrorLevel, text});
}

void CStoredDataReports::Inform(const std::string& text)
{
    AddEntry({kMessageLevel, text});
}

void CStoredDataReports::Open()
{
    Pending& state = State();
    std::vector<Entry> held;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.open = true;
        held.swap(state.held);
    }
    for (const Entry& entry : held) Post(entry);
}

void CStoredDataReports::ListenToDiagnostics()
{
    SetDebugOutputListener(&OnDiagnostic);
}
