// Helpers of the application tests: a window that owns starts, synthetic transport
// streams and files. Plug-in folders come from the plug-in tests' helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/plugins/PluginTestSupport.h"

namespace apptest {

// A message-only window of the calling thread, destroyed with the object.
class OwnerWindow {
public:
    OwnerWindow();
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND Handle() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// `count` TS packets on one PID with running continuity counters.
std::vector<uint8_t> MakePackets(int pid, int count);
std::string ReadAll(const std::string& path);
size_t FileSize(const std::string& path);
// What a shell command writes to its standard output.
std::string RunShell(const std::string& command);
// The text in single quotes for the shell (it must hold none itself).
std::string Quote(const std::string& text);
// The text of the first daily log file ("*_log.txt") in the folder, or "".
std::string DailyLog(const std::string& folder);
// Pumps the calling thread's messages until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs);

}  // namespace apptest
