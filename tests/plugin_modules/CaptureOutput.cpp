// "Capture Output": a test sink that appends every written byte to
// szLastTSFile, logs every call to szIPAddress, and notices writers that
// overlap (the engine must serialise writes under its output lock).
//
// Script flags in szLastChannel: "fail open", "fail start", "state A B"
// (GetBufferState fills A, B and returns 1), "nostate" (returns 0),
// "slow MS" (each Write takes MS milliseconds, widening any race), "config N"
// (its configuration dialog answers N, 0 without the flag; either way the
// dialog sets Frequency 12345 in its own copy).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "CallLog.h"
#include "engine/OutputPlugin.h"
#include "engine/PluginExports.h"

namespace {
std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
}  // namespace

class CCaptureOutput final : public COutputPlugin {
public:
    CCaptureOutput() : m_parameters{} {}

    void Destroy(int flags) override {
        m_log.Add("Destroy %d", flags);
        delete this;
    }
    const char* GetName() override { return "Capture Output"; }
    int Open(HWND owner) override {
        m_log.Add("Open %s", owner == nullptr ? "null" : "window");
        if (!m_parametersSet)
            return 1;
        if (Setting("fail") == "open")
            return 0;
        const std::string path = Text(m_parameters.szLastTSFile, sizeof m_parameters.szLastTSFile);
        m_file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return m_file >= 0 ? 1 : 0;
    }
    void Close() override {
        m_log.Add("Close");
        if (m_file >= 0)
            ::close(m_file);
        m_file = -1;
    }
    int Start(int rate) override {
        m_log.Add("Start %d", rate);
        return m_file >= 0 && Setting("fail") != "start" ? 1 : 0;
    }
    void Stop() override { m_log.Add("Stop"); }
    int ConfigDialog(HWND owner) override {
        m_log.Add("ConfigDialog %s", owner == nullptr ? "null" : "window");
        m_parameters.Frequency = 12345;
        return std::atoi(Setting("config").c_str());
    }
    int GetBufferState(int which, COutputBufferState* state) override {
        m_log.Add("GetBufferState %d", which);
        if (m_noState)
            return 0;
        state->target = m_stateTarget;
        state->level = m_stateLevel;
        return 1;
    }
    void Write(const unsigned char* bytes, int length) override {
        if (m_writersInside.fetch_add(1) != 0)
            m_log.Add("OVERLAP");
        if (m_slowMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_slowMs));
        m_log.Add("Write %d", length);
        size_t done = 0;
        while (m_file >= 0 && length > 0 && done < static_cast<size_t>(length)) {
            const ssize_t written = ::write(m_file, bytes + done, static_cast<size_t>(length) - done);
            if (written <= 0)
                break;
            done += static_cast<size_t>(written);
        }
        m_writersInside.fetch_sub(1);
    }
    void GetParameters(CDeviceParameters* parameters) override {
        m_log.Add("GetParameters");
        *parameters = m_parameters;
    }
    void SetParameters(const CDeviceParameters* parameters) override {
        m_parameters = *parameters;
        m_parametersSet = true;
        m_log.SetPath(Text(m_parameters.szIPAddress, sizeof m_parameters.szIPAddress));
        m_log.Add("SetParameters");
        m_script = ParseScript(Text(m_parameters.szLastChannel, sizeof m_parameters.szLastChannel));
        const std::string state = Setting("state");
        if (!state.empty()) {
            char* rest = nullptr;
            m_stateTarget = static_cast<BYTE>(std::strtol(state.c_str(), &rest, 10));
            m_stateLevel = static_cast<BYTE>(std::strtol(rest, nullptr, 10));
        }
        m_noState = std::any_of(m_script.begin(), m_script.end(), [](const CScriptStep& s) { return s.command == "nostate"; });
        m_slowMs = std::atoi(Setting("slow").c_str());
    }

private:
    ~CCaptureOutput() {
        if (m_file >= 0)
            ::close(m_file);
    }

    std::string Setting(const char* command) const {
        for (const CScriptStep& step : m_script)
            if (step.command == command)
                return step.argument;
        return {};
    }

    CCallLog m_log;
    CDeviceParameters m_parameters;
    bool m_parametersSet = false;
    std::vector<CScriptStep> m_script;
    int m_file = -1;
    std::atomic<int> m_writersInside{0};
    // Set before the output starts, read-only while writers run.
    BYTE m_stateTarget = 0;
    BYTE m_stateLevel = 0;
    bool m_noState = false;
    int m_slowMs = 0;
};

MARLEVO_PLUGIN_EXPORT int GetDllType() { return kPluginTypeOutput; }
MARLEVO_PLUGIN_EXPORT int GetDllVersion() { return 1; }
MARLEVO_PLUGIN_EXPORT void* GetClass() { return static_cast<COutputPlugin*>(new (std::nothrow) CCaptureOutput()); }
