// The log record and its poster. Any thread may post; the record travels by
// window message to the subscribed log window, which frees it with free().
#pragma once

#include <cstdint>

#include "core/MessageIds.h"
#include "platform/base/Types.h"

class CTSInputContainer;

constexpr int kLogEntryTextSize = 200;

// Plain record; layout is part of the contract with the log window. The source
// pointer only tells whether the entry has a source: the receiver finds the input
// by the identity copied at posting, since the input may be gone by then.
struct CLogEntry {
    CTSInputContainer* pSource;  // input the event concerns, or null
    uint64_t qualifier;          // extra key compared when an error is resolved; posters pass 0
    int32_t pid;                 // 0..8191, or -1 for none
    int32_t level;               // 0 message/resolved, 1 error/detected, 2 warning
    int32_t reserved;            // always -1
    int32_t age;                 // seconds since the event happened
    char text[kLogEntryTextSize];  // NUL-terminated, at most 199 characters
    int32_t sourceId;              // the source's input ID at posting, -1 without source
    int32_t unused;                // 0; keeps the serial aligned
    uint64_t sourceSerial;         // the source's instance serial at posting, 0 without source
};
static_assert(sizeof(CLogEntry) == 248, "CLogEntry layout");

// How the poster reads a source input's ID and instance serial. The engine, which
// owns the inputs, installs it when it is linked; without it a source posts ID -1.
using LogSourceIdentityReader = void (*)(const CTSInputContainer* source, int32_t* id, uint64_t* serial);
void SetLogSourceIdentityReader(LogSourceIdentityReader reader);

// Acts only for msgId == UM_LOG_ENTRY and a non-null format; never blocks. The
// source's identity is read here, on the posting thread, while the source lives.
// The record goes to the window subscribed to UM_LOG_ENTRY; when no window
// takes it, it is freed here (or when its window's queue drops it). Text
// longer than 199 bytes is cut, never inside a UTF-8 character.
void PostLogEntry(CTSInputContainer* source, UINT msgId, int level, int pid, int ignored,
                  uint64_t qualifier, int age, const char* format, ...)
    __attribute__((format(printf, 8, 9)));
