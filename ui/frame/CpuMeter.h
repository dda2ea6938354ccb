// The machine's processor load for the status bar: per-processor times from
// the system's processor performance query ("NtQuerySystemInformation" of
// "ntdll.dll", looked up when the meter is made), sampled once a refresh.
// The load between the last two samples is the share of time the processors
// were not idle. Diagnostics go to the standard error stream only.
//
// A test replaces the query by registering its own export under that name
// before it makes the meter (RegisterVirtualExport).
//
// Thread contract: user-interface thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/base/SystemInformation.h"

class CCpuMeter {
public:
    using QueryFunction = NTSTATUS (*)(SYSTEM_INFORMATION_CLASS, LPVOID, ULONG, ULONG*);
    static constexpr int kMaxProcessors = 64;
    static constexpr int kTotalRecord = kMaxProcessors;  // the sum of all processors
    static constexpr int kRecords = kMaxProcessors + 1;

    // Reads the machine's processor count, allocates the sample buffer,
    // resolves the query and takes a first sample.
    CCpuMeter();
    ~CCpuMeter();
    CCpuMeter(const CCpuMeter&) = delete;
    CCpuMeter& operator=(const CCpuMeter&) = delete;

    // Takes a new sample; the current one becomes the previous one. False
    // without buffer or query, when the query fails or when it does not
    // answer one record per processor.
    bool Sample();
    // The load in percent between the last two samples; not a number when
    // no processor time passed between them.
    double GetLoad() const;
    // One status refresh: a new sample and its load rounded to a whole
    // percent (0 when the sample fails); nothing when the load is outside
    // 0 to 100, so the shown figures stay as they were.
    std::optional<int> SamplePercent();
    // Frees the sample buffer and forgets the query; Sample fails afterwards.
    void Release();

    int GetProcessorCount() const { return m_processorCount; }
    bool HasQuery() const { return m_query != nullptr; }

private:
    struct Samples;

    static QueryFunction ResolveQuery();

    std::unique_ptr<Samples> m_samples;  // zero-initialised at construction
    SYSTEM_INFO m_systemInfo{};
    int m_processorCount = 0;
    QueryFunction m_query = nullptr;
    LARGE_INTEGER m_counterFrequency{};
};
