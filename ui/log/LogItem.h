// One stored log entry, as the log keeps it after the posted record is freed.
#pragma once

#include <cstdint>
#include <string>

struct CLogItem {
    int32_t level = 0;         // 0 message, 1 error, 2 warning
    int64_t time = 0;          // seconds since 1970 (UTC): when stored, less the entry's age
    int64_t clearedTime = 0;   // when resolved; 0 while not
    int32_t pid = -1;          // -1 for none
    int32_t reserved = -1;
    int32_t inputId = 0;       // 0 when the entry had no usable source input
    uint64_t qualifier = 0;
    std::string inputName;
    std::string serviceName;
    std::string text;
    uint64_t sequence = 0;     // stable number of the item; the row's item data

    bool IsResolved() const { return clearedTime != 0; }
};
