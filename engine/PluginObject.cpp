/*
 * Takes and drops extra references on a loaded module: its path is looked up and loaded again, and
 * the handle that comes back must be the same one.
 */
#include "engine/PluginObject.h"

#include <string>

#include "platform/base/Module.h"

std::string PluginModuleFileName(HMODULE module) {
    constexpr DWORD kLongestPath = 1 << 16;
    // The sizes tried run 260, 520 and so on to 33280; the next, 66560, passes the limit of 65536.
    for (DWORD size = MAX_PATH; size <= kLongestPath; size *= 2) {
        std::string path(size, '\0');
        const DWORD length = GetModuleFileNameA(module, path.data(), size);
        if (length == 0)
            return {};
        if (length < size - 1) {
            path.resize(length);
            return path;
        }
    }
    return {};
}

HMODULE PinPluginModule(HMODULE module) {
    const std::string path = PluginModuleFileName(module);
    if (path.empty())
        return nullptr;
    // Loading an already loaded module only counts one more reference on it.
    HMODULE pin = LoadLibraryA(path.c_str());
    if (pin != nullptr && pin != module) {
        FreeLibrary(pin);
        return nullptr;
    }
    return pin;
}

void UnpinPluginModule(HMODULE pin) { FreeLibrary(pin); }
