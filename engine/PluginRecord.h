// One loaded device plug-in module as the plug-in manager records it. The
// records are plain and fixed in size; a record is free while its module
// handle is null.
#pragma once

#include <cstdint>

#include "engine/PluginExports.h"
#include "platform/base/Types.h"

constexpr int kPluginNameSize = 200;
constexpr int kPluginRecordReservedSize = 488;

struct CInputPluginRecord {
    char name[kPluginNameSize];                   // the object's name, zero-terminated
    BYTE reserved[kPluginRecordReservedSize];     // stays zero
    HMODULE module;
    PluginGetDllTypeFn pGetDllType;
    PluginGetDllVersionFn pGetDllVersion;
    PluginGetClassFn pGetClass;
};
static_assert(sizeof(CInputPluginRecord) == 720, "input plug-in record size");

struct COutputPluginRecord {
    char name[kPluginNameSize];
    BYTE reserved[kPluginRecordReservedSize];
    HMODULE module;
    PluginGetDllTypeFn pGetDllType;
    PluginGetDllVersionFn pGetDllVersion;
    PluginGetClassFn pGetClass;
    uint64_t reserved2;
};
static_assert(sizeof(COutputPluginRecord) == 728, "output plug-in record size");
