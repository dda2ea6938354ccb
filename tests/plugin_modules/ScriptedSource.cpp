// "Scripted Input": a test source that delivers the bytes of szLastTSFile as
// its script in szLastChannel says, and logs every call to szIPAddress.
//
// Script steps, run in order whenever the host calls in (no thread of its own):
//   give N | give all   N more bytes (or the rest) become available
//   hold MS             nothing further happens for MS milliseconds
//   drain               wait until every given byte has been read
//   end CODE            stop running; GetLastError answers CODE
//   hwbitrate N         the device states N bit/s
//   measured N          GetMeasuredBitrate answers N
//   short N             the next Read copies N bytes fewer than asked (a fault)
//   overclaim N         GetAvailable claims N bytes more than it holds (a fault)
// Flags anywhere in the script: "fail open", "fail start", "fail probe",
// "config N" (its configuration dialog answers N, 0 without the flag; either
// way the dialog sets Frequency 12345 and Symbolrate 27500 in its own copy).
// Without a script the whole file is given and the source ends with -1.
// Threading: one mutex; GetAvailable may come from any thread.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <string>
#include <vector>
#include <chrono>
#include <cstring>

#include "CallLog.h"
#include "engine/PluginExports.h"
#include "engine/SourcePlugin.h"

#ifndef SCRIPTED_NAME
#define SCRIPTED_NAME "Scripted Input"
#endif

namespace {
using Clock = std::chrono::steady_clock;

std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

int g_alive = 0;  // objects of this module, read by tests through ScriptedAliveObjects
std::mutex g_aliveLock;
}  // namespace

class CScriptedSource final : public CSourcePlugin {
public:
    CScriptedSource() : m_parameters{} {
        std::lock_guard<std::mutex> guard(g_aliveLock);
        ++g_alive;
    }

    void Destroy(int flags) override {
        m_log.Add("Destroy %d", flags);
        delete this;
    }
    const char* GetName() override { return SCRIPTED_NAME; }
    int Probe(void* context) override {
        m_log.Add("Probe %s", context == nullptr ? "null" : "pointer");
        return HasFlag("probe") ? 0 : 1;
    }
    int Open(HWND owner, int mode) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_log.Add("Open %s %d", owner == nullptr ? "null" : "window", mode);
        if (HasFlag("open"))
            return 0;
        std::ifstream file(Text(m_parameters.szLastTSFile, sizeof m_parameters.szLastTSFile), std::ios::binary);
        m_data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        m_opened = true;
        return 1;
    }
    void Close() override { m_log.Add("Close"); }
    int Start() override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_log.Add("Start");
        if (!m_opened || HasFlag("start"))
            return 0;
        m_running = true;
        m_stepStarted = Clock::now();
        return 1;
    }
    void Stop() override { m_log.Add("Stop"); }
    void Read(unsigned char* destination, unsigned count) override {
        std::lock_guard<std::mutex> guard(m_lock);
        Advance();
        size_t copy = std::min<size_t>(count, m_given - m_consumed);
        copy -= std::min(copy, m_shortBy);
        m_shortBy = 0;
        std::memcpy(destination, m_data.data() + m_consumed, copy);
        m_consumed += copy;
        m_log.Add("Read %u %zu", count, copy);
    }
    unsigned GetAvailable() override {
        std::lock_guard<std::mutex> guard(m_lock);
        Advance();
        return static_cast<unsigned>(m_given - m_consumed + m_overclaim);
    }
    int GetBufferSize() override { return 188000; }
    int IsRunning() override {
        std::lock_guard<std::mutex> guard(m_lock);
        Advance();
        return m_running ? 1 : 0;
    }
    int GetLastError() override {
        std::lock_guard<std::mutex> guard(m_lock);
        Advance();
        return m_lastError;
    }
    int HasHardwareBitrate() override { return m_hardwareBitrate > 0 ? 1 : 0; }
    int GetHardwareBitrate() override { return m_hardwareBitrate; }
    int GetMeasuredBitrate() override { return m_measuredBitrate; }
    void SetParameters(const CDeviceParameters* parameters) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_parameters = *parameters;
        m_log.SetPath(Text(m_parameters.szIPAddress, sizeof m_parameters.szIPAddress));
        m_log.Add("SetParameters");
        m_steps = ParseScript(Text(m_parameters.szLastChannel, sizeof m_parameters.szLastChannel));
        if (m_steps.empty())
            m_steps = ParseScript("give all; end -1");
        // Flags describe the device, not a moment in the script.
        for (const CScriptStep& step : m_steps) {
            if (step.command == "hwbitrate")
                m_hardwareBitrate = static_cast<int>(std::strtol(step.argument.c_str(), nullptr, 10));
        }
    }
    int ConfigDialog(HWND owner) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_log.Add("ConfigDialog %s", owner == nullptr ? "null" : "window");
        m_parameters.Frequency = 12345;
        m_parameters.Symbolrate = 27500;
        for (const CScriptStep& step : m_steps)
            if (step.command == "config")
                return static_cast<int>(std::strtol(step.argument.c_str(), nullptr, 10));
        return 0;
    }
    void GetParameters(CDeviceParameters* parameters) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_log.Add("GetParameters");
        *parameters = m_parameters;
    }
    void SetOption(int option) override { m_log.Add("SetOption %d", option); }
    int QueryStatus() override {
        m_log.Add("QueryStatus");
        return 1;
    }

private:
    ~CScriptedSource() {
        std::lock_guard<std::mutex> guard(g_aliveLock);
        --g_alive;
    }

    bool HasFlag(const char* what) const {
        for (const CScriptStep& step : m_steps)
            if (step.command == "fail" && step.argument == what)
                return true;
        return false;
    }

    // Runs steps until one must wait; m_lock held.
    void Advance() {
        while (m_running && m_next < m_steps.size()) {
            const CScriptStep& step = m_steps[m_next];
            const long value = step.argument == "all" ? -1 : std::strtol(step.argument.c_str(), nullptr, 10);
            if (step.command == "give") {
                m_given = value < 0 ? m_data.size() : std::min(m_data.size(), m_given + static_cast<size_t>(value));
            } else if (step.command == "hold") {
                if (Clock::now() - m_stepStarted < std::chrono::milliseconds(value))
                    return;
            } else if (step.command == "drain") {
                if (m_consumed < m_given)
                    return;
            } else if (step.command == "end") {
                m_lastError = static_cast<int>(value);
                m_running = false;
            } else if (step.command == "measured") {
                m_measuredBitrate = static_cast<int>(value);
            } else if (step.command == "short") {
                m_shortBy = static_cast<size_t>(value);
            } else if (step.command == "overclaim") {
                m_overclaim = static_cast<size_t>(value);
            }
            ++m_next;
            m_stepStarted = Clock::now();
        }
    }

    std::mutex m_lock;
    CCallLog m_log;
    CDeviceParameters m_parameters;
    std::vector<CScriptStep> m_steps;
    size_t m_next = 0;
    Clock::time_point m_stepStarted;
    std::vector<unsigned char> m_data;
    size_t m_given = 0;
    size_t m_consumed = 0;
    size_t m_shortBy = 0;
    size_t m_overclaim = 0;
    bool m_opened = false;
    bool m_running = false;
    int m_lastError = 0;
    int m_hardwareBitrate = 0;
    int m_measuredBitrate = 0;
};

MARLEVO_PLUGIN_EXPORT int GetDllType() { return kPluginTypeInput; }
MARLEVO_PLUGIN_EXPORT int GetDllVersion() { return 1; }
MARLEVO_PLUGIN_EXPORT void* GetClass() { return static_cast<CSourcePlugin*>(new (std::nothrow) CScriptedSource()); }
MARLEVO_PLUGIN_EXPORT int ScriptedAliveObjects() {
    std::lock_guard<std::mutex> guard(g_aliveLock);
    return g_alive;
}
