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
// What a shell command writes on its standard output.
std::string RunShell(const std::string& command);
// `text` in single quotes, for a shell command line.
std::string Quote(const std::string& text);
size_t FileSize(const std::string& path);
// The text of the first daily log file ("*_log.txt") in the folder, or "".
std::string DailyLog(const std::string& folder);
// One MPEG audio scale factor step (2^(1/3)) in dB: the unit of a level change on MP2.
constexpr double kMp2StepDb = 20.0 * 0.10034333188799373;
// RMS level in dB of each slice of `samplesPerSlice` samples of one audio stream of a
// file, read by ffmpeg; AC-3 with its dialnorm applied. `stream` is ffmpeg's stream
// specifier: "a:1" for the second audio stream, "i:258" for the stream on PID 258.
std::vector<double> AudioSliceLevels(const std::string& path, const std::string& stream, bool ac3,
                                     int samplesPerSlice);
// The same for several streams of one file, read in one ffmpeg run (one list per
// stream, in their order); `ac3`: the AC-3 among them with their dialnorm applied.
std::vector<std::vector<double>> AudioSliceLevels(const std::string& path, const std::vector<std::string>& streams,
                                                  bool ac3, int samplesPerSlice);
// Pumps the calling thread's messages until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs);

}  // namespace apptest
