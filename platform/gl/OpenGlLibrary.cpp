// The off-screen GL library, opened with dlopen on first use and never closed
// (drivers do not survive being unloaded).
#include "platform/gl/OpenGlLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace marlevo::gl {
namespace {

const char* const kSystemNames[] = {"libOSMesa.so.8", "libOSMesa.so.6", "libOSMesa.so"};

struct Libraries {
    std::mutex lock;
    std::string wanted;                     // empty: the system's
    std::map<std::string, MesaApi> opened;  // by the name that opened it
};

Libraries& TheLibraries()
{
    static Libraries* libraries = new Libraries;  // lives for the process: contexts keep pointers into it
    return *libraries;
}

template <class Function>
bool Bind(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

bool Open(const std::string& name, MesaApi& api)
{
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    api.handle = handle;
    const bool complete = Bind(handle, "OSMesaCreateContextExt", api.createContext) &&
                          Bind(handle, "OSMesaDestroyContext", api.destroyContext) &&
                          Bind(handle, "OSMesaMakeCurrent", api.makeCurrent) &&
                          Bind(handle, "OSMesaPixelStore", api.pixelStore) &&
                          Bind(handle, "glFinish", api.finish) && Bind(handle, "glDrawBuffer", api.drawBuffer) &&
                          Bind(handle, "glReadBuffer", api.readBuffer);
    if (!complete) api = MesaApi{};  // the handle stays open: unloading a half-bound driver is riskier
    return complete;
}

}  // namespace

const MesaApi* Mesa()
{
    Libraries& libraries = TheLibraries();
    std::lock_guard<std::mutex> guard(libraries.lock);
    if (!libraries.wanted.empty()) {
        auto found = libraries.opened.find(libraries.wanted);
        if (found == libraries.opened.end()) {
            MesaApi api;
            if (!Open(libraries.wanted, api)) return nullptr;
            found = libraries.opened.emplace(libraries.wanted, api).first;
        }
        return &found->second;
    }
    for (const char* name : kSystemNames) {
        auto found = libraries.opened.find(name);
        if (found != libraries.opened.end()) return &found->second;
        MesaApi api;
        if (Open(name, api)) return &libraries.opened.emplace(name, api).first->second;
    }
    return nullptr;
}

void UseOpenGlLibraryForTesting(const char* soname)
{
    Libraries& libraries = TheLibraries();
    std::lock_guard<std::mutex> guard(libraries.lock);
    libraries.wanted = soname != nullptr ? soname : "";
}

bool OpenGlLibraryAvailable() { return Mesa() != nullptr; }

FARPROC LibraryEntryPoint(const char* name)
{
    const MesaApi* api = Mesa();
    if (api == nullptr || name == nullptr || std::strncmp(name, "gl", 2) != 0) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(api->handle, name));
}

}  // namespace marlevo::gl

// The library keeps its framebuffers and dispatch tables for the process and
// never frees them; under the leak checker that is no fault of ours. The
// process's one suppression list also names the font matcher, whose pattern
// caches grow with every new font asked for and go only at its shutdown.
#if defined(__SANITIZE_ADDRESS__)
#define MARLEVO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARLEVO_LEAK_CHECKED 1
#endif
#endif
#ifdef MARLEVO_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\nleak:libfontconfig.so\n"; }
#endif
