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

// Optional: a module whose objects show a configuration dialog reaches the
// host's window calls only through this. The host calls it before it asks an
// object for its dialog, handing a look-up that answers a call of the
// system's own modules ("user32.dll", "comdlg32.dll") by name, or null. A
// module without the export shows no dialog of its own.
constexpr const char* kExportBindSystemCalls = "BindSystemCalls";
typedef void (*SystemCallFn)();
typedef SystemCallFn (*SystemCallLookupFn)(const char* module, const char* name);
typedef void (*PluginBindSystemCallsFn)(SystemCallLookupFn lookup);

#define MARLEVO_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
