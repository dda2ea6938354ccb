#include "ui/log/StoredDataReports.h"

#include <mutex>
#include <vector>

#include "core/LogEntry.h"
#include "platform/base/DebugOutput.h"
#include "platform/registry/RegistryStore.h"

namespace {

constexpr int kErrorLevel = 1;

struct Pending {
    std::mutex lock;
    std::vector<std::string> held;
    bool open = false;
};

Pending& State()
{
    static Pending* state = new Pending;  // lines may come while the process ends
    return *state;
}

void Post(const std::string& text)
{
    PostLogEntry(nullptr, UM_LOG_ENTRY, kErrorLevel, -1, 0, 0, 0, "%s", text.c_str());
}

void OnDiagnostic(const char* text)
{
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty()) return;
    CRegistryStore::Instance().KeepBackupBeforeNextSave();
    CStoredDataReports::Add(line);
}

}  // namespace

void CStoredDataReports::Add(const std::string& text)
{
    Pending& state = State();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.open) {
            state.held.push_back(text);
            return;
        }
    }
    Post(text);
}

void CStoredDataReports::Open()
{
    Pending& state = State();
    std::vector<std::string> held;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.open = true;
        held.swap(state.held);
    }
    for (const std::string& text : held) Post(text);
}

void CStoredDataReports::ListenToDiagnostics()
{
    SetDebugOutputListener(&OnDiagnostic);
}
