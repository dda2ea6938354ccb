/*
 * Answers Win32 queries about the processor, memory layout and system version from sysconf, fixed
 * values and the profile. Processor times take a longer path: tick counters are read from
 * /proc/stat, trimmed to the online count, checked against the caller's buffer and scaled to
 * 100-nanosecond units. Both the reader and the count stop at 64 processors.
 */
#include "platform/base/SystemInformation.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxProcessors = 64;  // one processor group
constexpr int64_t kHundredNanosecondsPerSecond = 10000000;

struct ProcessorTimes {
    uint64_t user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0;
};

// The "cpuN" lines of /proc/stat, in the kernel's clock ticks.
std::vector<ProcessorTimes> ReadProcessorTimes()
{
    std::vector<ProcessorTimes> processors;
    std::ifstream stat("/proc/stat");
    std::string line;
    while (std::getline(stat, line) && processors.size() < kMaxProcessors) {
        // The summary line starts with "cpu" and a blank, so asking for a digit in the fourth
        // place drops it and keeps "cpu0", "cpu1" and so on.
        if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
        std::istringstream fields(line.substr(line.find(' ')));
        ProcessorTimes t;
        // Columns absent from the line leave their counters at zero.
        fields >> t.user >> t.nice >> t.system >> t.idle >> t.iowait >> t.irq >> t.softirq;
        processors.push_back(t);
    }
    return processors;
}

size_t ProcessorCount()
{
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    const size_t count = online > 0 ? static_cast<size_t>(online) : 1;
    return count < kMaxProcessors ? count : kMaxProcessors;
}

}  // namespace

void GetSystemInfo(LPSYSTEM_INFO info)
{
    if (info == nullptr) return;
    std::memset(info, 0, sizeof *info);
#if defined(__x86_64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
#elif defined(__aarch64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
#else
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
    const long page = ::sysconf(_SC_PAGESIZE);
    info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
    info->dwAllocationGranularity = 65536;
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x10000));
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x7FFFFFFEFFFFull));
    info->dwNumberOfProcessors = static_cast<DWORD>(ProcessorCount());
    // One bit is set per processor: 4 give 0xF. Shifting a 64-bit value by 64 is undefined, so a
    // full group gets all ones directly.
    info->dwActiveProcessorMask =
        info->dwNumberOfProcessors >= 64 ? ~DWORD_PTR{0} : ((DWORD_PTR{1} << info->dwNumberOfProcessors) - 1);
}

void GetNativeSystemInfo(LPSYSTEM_INFO info) { GetSystemInfo(info); }

DWORD GetVersion()
{
    const SystemVersion version = GetProfileVersion();
    // Major goes in the lowest byte, minor in the next and build in the upper half, with the top
    // bit kept clear. Version 5.1 build 2600 gives 0x0A280105.
    return (version.major & 0xFFu) | ((version.minor & 0xFFu) << 8) | ((version.build & 0x7FFFu) << 16);
}

NTSTATUS NtQuerySystemInformation(SYSTEM_INFORMATION_CLASS informationClass, LPVOID information, ULONG length,
                                  ULONG* returnLength)
{
    if (informationClass != SystemProcessorPerformanceInformation) return STATUS_INVALID_INFO_CLASS;
    std::vector<ProcessorTimes> processors = ReadProcessorTimes();
    if (processors.empty()) return STATUS_UNSUCCESSFUL;
    // Online processors only, as GetSystemInfo counts them.
    if (processors.size() > ProcessorCount()) processors.resize(ProcessorCount());
    const auto needed = static_cast<ULONG>(processors.size() * sizeof(SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION));
    // The size is reported before the buffer is checked, so a caller can pass null, read the size
    // needed and call again.
    if (returnLength != nullptr) *returnLength = needed;
    if (information == nullptr || length < needed) return STATUS_INFO_LENGTH_MISMATCH;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    // At 100 ticks per second one tick is 100000 units, so 250 ticks become 25000000, or 2.5
    // seconds.
    const int64_t scale = kHundredNanosecondsPerSecond / (ticksPerSecond > 0 ? ticksPerSecond : 100);
    auto* records = static_cast<SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION*>(information);
    for (size_t i = 0; i < processors.size(); ++i) {
        const ProcessorTimes& t = processors[i];
        SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION record{};
        record.IdleTime.QuadPart = static_cast<LONGLONG>((t.idle + t.iowait)) * scale;
        record.UserTime.QuadPart = static_cast<LONGLONG>(t.user + t.nice) * scale;
        record.DpcTime.QuadPart = static_cast<LONGLONG>(t.softirq) * scale;
        record.InterruptTime.QuadPart = static_cast<LONGLONG>(t.irq) * scale;
        // Kernel time includes idle time, so IdleTime must be filled in first; a reader subtracts
        // it to get the busy share.
        record.KernelTime.QuadPart =
            static_cast<LONGLONG>(t.system + t.irq + t.softirq) * scale + record.IdleTime.QuadPart;
        std::memcpy(&records[i], &record, sizeof record);
    }
    return STATUS_SUCCESS;
}
