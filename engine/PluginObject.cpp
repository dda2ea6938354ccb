#include "engine/PluginObject.h"

#include "platform/base/Module.h"

HMODULE PinPluginModule(HMODULE module) {
    char path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    if (length == 0 || length >= sizeof path - 1)
        return nullptr;
    // Loading an already loaded module only counts one more reference on it.
    HMODULE pin = LoadLibraryA(path);
    if (pin != nullptr && pin != module) {
        FreeLibrary(pin);
        return nullptr;
    }
    return pin;
}

void UnpinPluginModule(HMODULE pin) { FreeLibrary(pin); }
