// The three C exports every device plug-in module provides, and the module
// type codes. Plug-in sources include this header (and the two object
// interfaces) and nothing else of the program.
#pragma once

class CSourcePlugin;
class COutputPlugin;

constexpr int kPluginTypeInput = 4;
constexpr int kPluginTypeOutput = 5;

constexpr const char* kExportGetDllType = "GetDllType";
constexpr const char* kExportGetDllVersion = "GetDllVersion";
constexpr const char* kExportGetClass = "GetClass";

typedef int (*PluginGetDllTypeFn)();
typedef int (*PluginGetDllVersionFn)();  // required to exist, never called
typedef void* (*PluginGetClassFn)();     // a new CSourcePlugin or COutputPlugin

#define MARLEVO_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
