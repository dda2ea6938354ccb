/*
 * Gives the application tests their surroundings: a hidden owner window, made-up transport stream
 * packets, file and log readers, a wait that keeps messages moving, and a measurement of audio
 * levels. The measurement builds an ffmpeg command, runs it through the shell helper and sorts the
 * printed levels by stream. Readers answer a missing file with an empty string or 0, so a test
 * sees a failed comparison and not an exception.
 */
#include "AppTestSupport.h"

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Utilities.h"

namespace apptest {

OwnerWindow::OwnerWindow()
{
    WNDCLASSA windowClass{};
    // The class stays registered for the life of the process, so later objects find it and skip
    // the registration.
    if (!GetClassInfoA(nullptr, "AppTestOwner", &windowClass)) {
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "AppTestOwner";
        RegisterClassA(&windowClass);
    }
    m_window = CreateWindowExA(0, "AppTestOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

OwnerWindow::~OwnerWindow()
{
    if (m_window != nullptr)
        DestroyWindow(m_window);
}

std::vector<uint8_t> MakePackets(int pid, int count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 188, 0xFF);
    for (int i = 0; i < count; ++i) {
        uint8_t* packet = bytes.data() + static_cast<size_t>(i) * 188;
        packet[0] = 0x47;
        packet[1] = static_cast<uint8_t>((pid >> 8) & 0x1F);
        packet[2] = static_cast<uint8_t>(pid & 0xFF);
        // 0x10 marks payload without adaptation field, and the low four bits count packets,
        // wrapping after 15: packet 17 on PID 0x101 starts 47 01 01 11.
        packet[3] = static_cast<uint8_t>(0x10 | (i & 0x0F));
    }
    return bytes;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string RunShell(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    pclose(pipe);
    return output;
}

std::string Quote(const std::string& text)
{
    return "'" + text + "'";
}

std::string DailyLog(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().ends_with("_log.txt"))
            return ReadAll(entry.path().string());
    }
    return std::string();
}

size_t FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

// Counts its steps, not the clock, so a slow condition lengthens the wait. Messages are pumped
// between checks, letting window work on this thread go on; the check after the loop covers the
// last step.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    constexpr int kStepMs = 20;
    for (int waited = 0; waited <= timeoutMs; waited += kStepMs) {
        if (condition())
            return true;
        WaitPumpingMessages(kStepMs);
    }
    return condition();
}

std::vector<double> AudioSliceLevels(const std::string& path, const std::string& stream, bool ac3,
                                     int samplesPerSlice)
{
    // The result has one entry per stream even when ffmpeg fails, so front() is valid and then
    // holds an empty list.
    return AudioSliceLevels(path, std::vector<std::string>{stream}, ac3, samplesPerSlice).front();
}

std::vector<std::vector<double>> AudioSliceLevels(const std::string& path, const std::vector<std::string>& streams,
                                                  bool ac3, int samplesPerSlice)
{
    // One output per stream, its level printer named after its place in the list.
    std::string command = std::string("ffmpeg -nostdin -hide_banner -nostats") + (ac3 ? " -target_level -31" : "") +
                          " -i " + Quote(path);
    for (size_t i = 0; i < streams.size(); ++i)
        command += " -map 0:" + streams[i] + " -af asetnsamples=" + std::to_string(samplesPerSlice) +
                   ",astats=metadata=1:reset=1,ametadata@level" + std::to_string(i) +
                   "=print:key=lavfi.astats.Overall.RMS_level -f null -";
    // ffmpeg prints the levels to its error output, hence the redirection.
    const std::string output = RunShell(command + " 2>&1");
    std::vector<std::vector<double>> levels(streams.size());
    const std::string key = "lavfi.astats.Overall.RMS_level=";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Streams' lines come mixed; the number in the filter's name sorts them, so
        // "[ametadata@level1 " puts its value into levels[1]. Other lines are skipped.
        const size_t at = line.find(key);
        size_t index = 0;
        if (at == std::string::npos || std::sscanf(line.c_str(), "[ametadata@level%zu ", &index) != 1 ||
            index >= levels.size())
            continue;
        levels[index].push_back(std::atof(line.c_str() + at + key.size()));
    }
    return levels;
}

}  // namespace apptest
