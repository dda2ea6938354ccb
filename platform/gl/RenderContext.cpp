// Rendering contexts over the off-screen library. A context draws into the
// pixels it is bound to at wglMakeCurrent: the 32-bit DIB section selected in
// a memory DC at that moment, or its own back buffer sized to a window's
// client area. Window contexts have one colour buffer: both GL_FRONT and
// GL_BACK name it, and SwapBuffers shows it in the window.
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/gl/Wgl.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowPos.h"
#include "platform/gl/OpenGlLibrary.h"

namespace {

using marlevo::gl::MesaApi;

struct Context {
    const MesaApi* api = nullptr;
    OSMesaContext mesa = nullptr;
    int format = 0;
    DWORD thread = 0;            // where it is current, 0 nowhere
    HWND window = nullptr;       // the window it draws for, when bound to one
    std::vector<uint32_t> back;  // the window's back buffer, bottom row first
    int width = 0;               // of what it is bound to
    int height = 0;
    HGDIOBJ bitmap = nullptr;  // the DIB section it is bound to, with its pixels
    void* bits = nullptr;
};

struct Contexts {
    std::mutex lock;
    std::map<uintptr_t, std::unique_ptr<Context>> byId;
    uintptr_t next = 1;  // ids are never reused, so a deleted handle stays dead
};

Contexts& TheContexts()
{
    static Contexts* contexts = new Contexts;
    return *contexts;
}

struct Current {
    HGLRC context = nullptr;
    HDC dc = nullptr;
};
thread_local Current current;

Context* Find(Contexts& contexts, HGLRC handle)  // lock held
{
    const auto found = contexts.byId.find(reinterpret_cast<uintptr_t>(handle));
    return found != contexts.byId.end() ? found->second.get() : nullptr;
}

// A live context that no other thread has current; null with the error set otherwise.
Context* Usable(Contexts& contexts, HGLRC handle)  // lock held
{
    Context* context = Find(contexts, handle);
    if (context == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (context->thread != 0 && context->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_BUSY);
        return nullptr;
    }
    return context;
}

// Whether the pixels a context is bound to still exist: a DIB section may
// have been deleted while the context was current on it.
bool TargetAlive(const Context& context)
{
    if (context.window != nullptr) return true;  // its own buffer
    DIBSECTION section{};
    return context.bitmap != nullptr && GetObjectA(context.bitmap, sizeof section, &section) == int(sizeof section) &&
           section.dsBm.bmBits == context.bits;
}

// Finishes the drawing of the thread's context and unbinds it; drawing left
// for a DIB that is gone lands in a scratch buffer instead.
void ReleaseCurrent(Contexts& contexts)  // lock held
{
    if (Context* context = Find(contexts, current.context)) {
        if (!TargetAlive(*context)) {
            std::vector<uint32_t> scratch(size_t(context->width) * size_t(context->height));
            context->api->makeCurrent(context->mesa, scratch.data(), GL_UNSIGNED_BYTE, context->width,
                                      context->height);
            context->api->makeCurrent(nullptr, nullptr, 0, 0, 0);
        } else {
            context->api->finish();
            context->api->makeCurrent(nullptr, nullptr, 0, 0, 0);
        }
        context->thread = 0;
        context->bitmap = nullptr;
        context->bits = nullptr;
    }
    current = Current{};
}

// What a DC lets a context draw into.
struct Target {
    HGDIOBJ bitmap = nullptr;
    void* bits = nullptr;
    int width = 0;
    int height = 0;
    bool bottomUp = true;
};

bool BitmapTarget(HDC hdc, Target& target)
{
    DIBSECTION section{};
    HGDIOBJ bitmap = GetCurrentObject(hdc, OBJ_BITMAP);
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof section, &section) != int(sizeof section)) return false;
    if (section.dsBm.bmBitsPixel != 32 || section.dsBm.bmBits == nullptr || section.dsBm.bmWidth < 1) return false;
    target.bitmap = bitmap;
    target.bits = section.dsBm.bmBits;
    target.width = section.dsBm.bmWidth;
    target.height = std::abs(section.dsBmih.biHeight);
    target.bottomUp = section.dsBmih.biHeight > 0;
    return target.height > 0;
}

void WindowTarget(HWND window, Context& context, Target& target)
{
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left > 0 ? client.right - client.left : 1;
    const int height = client.bottom - client.top > 0 ? client.bottom - client.top : 1;
    if (context.window != window || context.width != width || context.height != height) {
        context.back.assign(size_t(width) * size_t(height), 0);
        context.width = width;
        context.height = height;
    }
    target.bits = context.back.data();
    target.width = width;
    target.height = height;
}

// The one colour buffer of a window context answers to both names.
GLenum OnSurface(GLenum mode)
{
    Contexts& contexts = TheContexts();
    std::lock_guard<std::mutex> guard(contexts.lock);
    const Context* context = Find(contexts, current.context);
    const bool onWindow = context != nullptr && context->window != nullptr;
    return onWindow && (mode == GL_BACK || mode == GL_BACK_LEFT || mode == GL_FRONT_AND_BACK) ? GL_FRONT : mode;
}

void GLAPIENTRY DrawBuffer(GLenum mode)
{
    if (const MesaApi* api = marlevo::gl::Mesa()) api->drawBuffer(OnSurface(mode));
}

void GLAPIENTRY ReadBuffer(GLenum mode)
{
    if (const MesaApi* api = marlevo::gl::Mesa()) api->readBuffer(OnSurface(mode));
}

}  // namespace

namespace marlevo::gl {

FARPROC OpenGlEntryPoint(const char* name)
{
    using Untyped = void (*)();  // converts to and from any function type without a warning
    if (name != nullptr && std::strcmp(name, "glDrawBuffer") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<Untyped>(&DrawBuffer));
    if (name != nullptr && std::strcmp(name, "glReadBuffer") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<Untyped>(&ReadBuffer));
    return LibraryEntryPoint(name);
}

}  // namespace marlevo::gl

HGLRC wglCreateContext(HDC hdc)
{
    const int format = GetPixelFormat(hdc);
    PIXELFORMATDESCRIPTOR described{};
    if (format == 0 || DescribePixelFormat(hdc, format, sizeof described, &described) == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    const MesaApi* api = marlevo::gl::Mesa();
    if (api == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    OSMesaContext mesa = api->createContext(OSMESA_BGRA, described.cDepthBits, described.cStencilBits, 0, nullptr);
    if (mesa == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto context = std::make_unique<Context>();
    context->api = api;
    context->mesa = mesa;
    context->format = format;
    Contexts& contexts = TheContexts();
    std::lock_guard<std::mutex> guard(contexts.lock);
    const uintptr_t id = contexts.next++;
    contexts.byId[id] = std::move(context);
    return reinterpret_cast<HGLRC>(id);
}

BOOL wglDeleteContext(HGLRC handle)
{
    Contexts& contexts = TheContexts();
    std::lock_guard<std::mutex> guard(contexts.lock);
    Context* context = Usable(contexts, handle);
    if (context == nullptr) return FALSE;
    if (current.context == handle) ReleaseCurrent(contexts);
    context->api->destroyContext(context->mesa);
    contexts.byId.erase(reinterpret_cast<uintptr_t>(handle));
    return TRUE;
}

BOOL wglMakeCurrent(HDC hdc, HGLRC handle)
{
    Contexts& contexts = TheContexts();
    std::lock_guard<std::mutex> guard(contexts.lock);
    if (handle == nullptr) {
        ReleaseCurrent(contexts);
        return TRUE;
    }
    Context* context = Usable(contexts, handle);
    if (context == nullptr) return FALSE;
    if (GetPixelFormat(hdc) != context->format) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    Target target;
    HWND window = WindowFromDC(hdc);
    if (window != nullptr) {
        WindowTarget(window, *context, target);
    } else if (!BitmapTarget(hdc, target)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (current.context != nullptr && current.context != handle) ReleaseCurrent(contexts);
    // Rebinding the current context moves it to the new pixels without
    // flushing into the old ones, which may be gone (a DIB replaced on a resize).
    if (!context->api->makeCurrent(context->mesa, target.bits, GL_UNSIGNED_BYTE, target.width, target.height)) {
        ReleaseCurrent(contexts);
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    context->api->pixelStore(OSMESA_Y_UP, target.bottomUp ? 1 : 0);
    context->window = window;
    context->bitmap = target.bitmap;
    context->bits = target.bits;
    context->width = target.width;
    context->height = target.height;
    context->thread = GetCurrentThreadId();
    current.context = handle;
    current.dc = hdc;
    return TRUE;
}

HGLRC wglGetCurrentContext() { return current.context; }

HDC wglGetCurrentDC() { return current.dc; }

PROC wglGetProcAddress(LPCSTR name)
{
    const MesaApi* api = marlevo::gl::Mesa();
    if (api == nullptr || current.context == nullptr || name == nullptr || std::strncmp(name, "gl", 2) != 0)
        return nullptr;
    // What the library exports: asking its dispatcher would make up entries for unknown names.
    return marlevo::gl::OpenGlEntryPoint(name);
}

BOOL SwapBuffers(HDC hdc)
{
    if (GetPixelFormat(hdc) == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    HWND window = WindowFromDC(hdc);
    if (window == nullptr) return TRUE;  // bitmaps have one buffer: nothing to show
    Contexts& contexts = TheContexts();
    std::lock_guard<std::mutex> guard(contexts.lock);
    for (const auto& entry : contexts.byId) {
        const Context& context = *entry.second;
        if (context.window != window || context.back.empty()) continue;
        if (context.thread == GetCurrentThreadId()) context.api->finish();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = context.width;
        info.bmiHeader.biHeight = context.height;  // bottom row first, as drawn
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(hdc, 0, 0, DWORD(context.width), DWORD(context.height), 0, 0, 0, UINT(context.height),
                          context.back.data(), &info, DIB_RGB_COLORS);
        return TRUE;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
