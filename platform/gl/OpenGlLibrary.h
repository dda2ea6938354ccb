// The off-screen GL library behind "opengl32.dll": its context calls and the
// GL entry points that the rendering contexts need themselves.
#pragma once

#include "platform/base/Module.h"

#include <GL/osmesa.h>  // after the platform's types: it keeps their APIENTRY

namespace marlevo::gl {

struct MesaApi {
    void* handle = nullptr;
    decltype(&OSMesaCreateContextExt) createContext = nullptr;
    decltype(&OSMesaDestroyContext) destroyContext = nullptr;
    decltype(&OSMesaMakeCurrent) makeCurrent = nullptr;
    decltype(&OSMesaPixelStore) pixelStore = nullptr;
    void(GLAPIENTRY* finish)() = nullptr;
    void(GLAPIENTRY* drawBuffer)(GLenum) = nullptr;
    void(GLAPIENTRY* readBuffer)(GLenum) = nullptr;
};

// The library, opened on the first call; null when it is absent or incomplete.
const MesaApi* Mesa();
// A "gl..." function exported by the library, or null.
FARPROC LibraryEntryPoint(const char* name);

}  // namespace marlevo::gl
