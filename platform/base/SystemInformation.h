// The machine as the system calls describe it: processor count and page
// size (GetSystemInfo), the packed version (GetVersion), and per-processor
// times (NtQuerySystemInformation, class 8) read from the kernel's counters
// in /proc/stat. Processors beyond the first 64 (one processor group) are
// not reported, consistently in both calls.
#pragma once

#include "platform/base/SystemProfile.h"

typedef struct _SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
} SYSTEM_INFO, *LPSYSTEM_INFO;

#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_ARM64 12
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xFFFF

typedef enum _SYSTEM_INFORMATION_CLASS {
    SystemBasicInformation = 0,
    SystemProcessorPerformanceInformation = 8,
} SYSTEM_INFORMATION_CLASS;

// Times in 100-nanosecond units since boot. KernelTime includes IdleTime,
// as the native call reports it.
typedef struct _SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION {
    LARGE_INTEGER IdleTime;
    LARGE_INTEGER KernelTime;
    LARGE_INTEGER UserTime;
    LARGE_INTEGER DpcTime;
    LARGE_INTEGER InterruptTime;
    ULONG InterruptCount;
} SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION;

#define STATUS_INFO_LENGTH_MISMATCH ((NTSTATUS)0xC0000004)
#define STATUS_INVALID_INFO_CLASS ((NTSTATUS)0xC0000003)
#define STATUS_UNSUCCESSFUL ((NTSTATUS)0xC0000001)

void GetSystemInfo(LPSYSTEM_INFO info);
void GetNativeSystemInfo(LPSYSTEM_INFO info);
// Major version in the low byte, minor in the next, build in the high word
// (top bit clear: the NT family), from the system profile.
DWORD GetVersion();
// Class 8 only: one record per processor; STATUS_INFO_LENGTH_MISMATCH when
// the buffer cannot hold them all (returnLength then says how much is needed).
NTSTATUS NtQuerySystemInformation(SYSTEM_INFORMATION_CLASS informationClass, LPVOID information, ULONG length,
                                  ULONG* returnLength);
