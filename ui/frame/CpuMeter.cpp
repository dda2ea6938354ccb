/*
 * Measures load from the difference between two stored samples. The constructor finds the query
 * and takes the first sample; after that Sample moves current to previous, refills current and
 * sums the processors into the total record, which is all GetLoad reads. Kernel time is stored
 * without idle time, so GetLoad can add idle, kernel and user time without counting any twice. A
 * meter without its query, or one that was released, can still be called, but Sample returns
 * false.
 */
#include "ui/frame/CpuMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "platform/base/Kernel.h"
#include "platform/base/Module.h"

namespace {

using Record = SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION;
constexpr size_t kRecordSize = sizeof(Record);
// The answer's length is divided by this size to count processors: 192 bytes mean four.
static_assert(kRecordSize == 48, "the system's per-processor record");
constexpr DWORD kNotNtFamily = 0x80000000u;

LONGLONG Delta(const LARGE_INTEGER& now, const LARGE_INTEGER& before)
{
    return now.QuadPart - before.QuadPart;
}

}  // namespace

// The last slot, index 64, holds the sum, so copying the array carries the total along.
struct CCpuMeter::Samples {
    LARGE_INTEGER previousCounter;
    LARGE_INTEGER currentCounter;
    Record previous[kRecords];
    Record current[kRecords];
};

CCpuMeter::CCpuMeter()
{
    ::GetSystemInfo(&m_systemInfo);
    m_processorCount = static_cast<int>(m_systemInfo.dwNumberOfProcessors);
    m_samples = std::make_unique<Samples>();
    if ((::GetVersion() & kNotNtFamily) != 0) {
        std::fprintf(stderr, "Not running on Windows NT\n");
        return;
    }
    m_query = ResolveQuery();
    if (m_query == nullptr) {
        std::fprintf(stderr, "GetProcAddressFailed, status: %X\n", static_cast<unsigned>(::GetLastError()));
        return;
    }
    if (!::QueryPerformanceFrequency(&m_counterFrequency)) {
        std::fprintf(stderr, "MAIN - QueryPerformanceFrequency Failed!\n");
        return;
    }
    // Taken at once so that the first refresh measures from construction, not from zeroed records.
    Sample();
}

CCpuMeter::~CCpuMeter() = default;

CCpuMeter::QueryFunction CCpuMeter::ResolveQuery()
{
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr)
        return nullptr;
    using Untyped = void (*)();
    return reinterpret_cast<QueryFunction>(
        reinterpret_cast<Untyped>(::GetProcAddress(ntdll, "NtQuerySystemInformation")));
}

bool CCpuMeter::Sample()
{
    if (m_samples == nullptr || m_query == nullptr)
        return false;
    Samples& s = *m_samples;
    // Must come before the query, which overwrites the current records.
    std::copy(std::begin(s.current), std::end(s.current), std::begin(s.previous));
    s.previousCounter = s.currentCounter;

    ULONG length = 0;
    // The size offered covers the 64 processor slots and leaves out the total's slot behind them.
    const NTSTATUS status = m_query(SystemProcessorPerformanceInformation, s.current,
                                    static_cast<ULONG>(kMaxProcessors * kRecordSize), &length);
    if (status != STATUS_SUCCESS) {
        std::fprintf(stderr, "NtQuery failed, status: %X\n", static_cast<unsigned>(status));
        return false;
    }
    ::QueryPerformanceCounter(&s.currentCounter);
    if (length % kRecordSize != 0) {
        std::fprintf(stderr, "NtQuery didn't return expected amount of data\n");
        std::fprintf(stderr, "Expected a multiple of %zi, returned %i\n", kRecordSize, static_cast<int>(length));
        return false;
    }
    const int records = static_cast<int>(length / kRecordSize);
    if (records != m_processorCount) {
        std::fprintf(stderr, "NtQuery didn't return expected amount of data\n");
        std::fprintf(stderr, "Expected data for %i CPUs, returned %i\n", m_processorCount, records);
        return false;
    }
    // Runs through index 64, so the total starts at zero; otherwise the last sum would be added in
    // again.
    for (int i = records; i < kRecords; ++i)
        s.current[i] = Record{};
    Record& total = s.current[kTotalRecord];
    for (int i = 0; i < records; ++i) {
        Record& cpu = s.current[i];
        // Windows counts idle time as part of kernel time.
        cpu.KernelTime.QuadPart -= cpu.IdleTime.QuadPart;  // kept without idle time from here on
        total.IdleTime.QuadPart += cpu.IdleTime.QuadPart;
        total.KernelTime.QuadPart += cpu.KernelTime.QuadPart;
        total.UserTime.QuadPart += cpu.UserTime.QuadPart;
        total.DpcTime.QuadPart += cpu.DpcTime.QuadPart;
        total.InterruptTime.QuadPart += cpu.InterruptTime.QuadPart;
        total.InterruptCount += cpu.InterruptCount;
    }
    return true;
}

double CCpuMeter::GetLoad() const
{
    if (m_samples == nullptr)
        return std::nan("");
    const Record& now = m_samples->current[kTotalRecord];
    const Record& before = m_samples->previous[kTotalRecord];
    const auto idle = static_cast<double>(Delta(now.IdleTime, before.IdleTime));
    const auto total = static_cast<double>(Delta(now.IdleTime, before.IdleTime) +
                                           Delta(now.KernelTime, before.KernelTime) +
                                           Delta(now.UserTime, before.UserTime));
    if (total == 0.0)
        return std::nan("");  // no processor time passed between the samples
    // With idle 300, kernel 50 and user 50 the total is 400 and the load (1 - 0.75) * 100 = 25.
    return (1.0 - idle / total) * 100.0;
}

std::optional<int> CCpuMeter::SamplePercent()
{
    double load = 0.0;
    if (Sample()) {
        load = GetLoad();
        // The negated range also turns away not-a-number, which fails both comparisons.
        if (!(load >= 0.0 && load <= 100.0))
            return std::nullopt;
    }
    // Adding a half rounds to the nearest percent: 37.6 becomes 38.
    return static_cast<int>(load + 0.5);
}

void CCpuMeter::Release()
{
    m_samples.reset();
    m_query = nullptr;
}
