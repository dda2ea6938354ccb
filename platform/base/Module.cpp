// Modules over the dynamic loader.
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <unistd.h>

#include "platform/base/Kernel.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/VirtualModules.h"

namespace {

thread_local std::string t_lastLoadError;

// Must follow the failed call directly: dlerror reports the latest failure and clears it. The text
// is copied because later loader calls may overwrite the loader's own buffer.
void RememberLoaderError()
{
    const char* text = dlerror();
    t_lastLoadError = text ? text : "";
}

std::string ExecutablePath()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        // readlink cuts a long path silently and adds no terminator, so a length equal to the
        // buffer may mean a cut path. Only a shorter one is accepted; otherwise the buffer doubles
        // (256, 512, ...) and the link is read again.
        if (size_t(length) < path.size()) {
            path.resize(size_t(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string ModulePath(HMODULE module)
{
    if (!module)
        return ExecutablePath();
    link_map* map = nullptr;
    if (dlinfo(reinterpret_cast<void*>(module), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name ||
        !*map->l_name)
        return ExecutablePath();  // the main program's link map has an empty name
    return map->l_name;
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The system libraries are built in (and may be withheld by the profile).
    if (HMODULE builtIn = FindVirtualModule(fileName)) {
        CountVirtualModuleLoad(builtIn, 1);
        return builtIn;
    }
    // dlopen searches its library folders only for a name without a slash, so a bare name is
    // passed on untouched. A name with a folder is first mapped to a host path.
    const bool bareName = !std::strchr(fileName, '\\') && !std::strchr(fileName, '/');
    const std::string path = bareName ? std::string(fileName) : HostPath(fileName);
    // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, not at a later
    // call. RTLD_LOCAL keeps the module's symbols from satisfying libraries loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        RememberLoaderError();
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!module || !procName) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (IsVirtualModule(module))
        return VirtualModuleExport(module, procName);
    // Clears an older error, so that the text remembered below can only come from this dlsym.
    dlerror();
    void* symbol = dlsym(reinterpret_cast<void*>(module), procName);
    if (!symbol) {
        RememberLoaderError();
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    // Built-in handles don't come from dlopen, so they must be sorted out before dlclose; only
    // their load count goes down.
    if (module && IsVirtualModule(module)) {
        CountVirtualModuleLoad(module, -1);
        return TRUE;  // built in: never unloaded
    }
    if (!module || dlclose(reinterpret_cast<void*>(module)) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    // This handle stands for the main program. Its link map name is empty, so ModulePath answers
    // it with the executable's path.
    if (!moduleName)
        return reinterpret_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
    if (HMODULE builtIn = FindVirtualModule(moduleName))
        return builtIn;
    const std::string path = HostPath(moduleName);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    dlclose(handle);  // RTLD_NOLOAD still counts a reference; this function takes none
    // The handle stays usable only while some earlier load keeps the module in memory, so callers
    // must not pair it with FreeLibrary.
    return reinterpret_cast<HMODULE>(handle);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const char* builtInName = module ? VirtualModuleName(module) : nullptr;
    const std::string path = builtInName ? std::string("\\Windows\\System32\\") + builtInName
                                         : WindowsPath(ModulePath(module));
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    // The terminator needs room too. A path of 10 characters fits a size of 11 and returns 10;
    // with a size of 10, 9 characters and the NUL are written and 10 is returned. A result equal
    // to the size therefore means a cut path.
    if (path.size() + 1 > size) {
        std::memcpy(fileName, path.c_str(), size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return DWORD(path.size());
}

const char* GetLastLoadErrorText()
{
    // The pointer is good until the next remembered failure on this thread replaces the string;
    // before the first one the text is empty.
    return t_lastLoadError.c_str();
}
