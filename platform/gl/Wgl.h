// Rendering contexts for 3-D drawing ("opengl32.dll"): contexts created on a
// device context with a pixel format, made current per thread on a memory DC
// (drawing into the 32-bit DIB section selected in it) or on a window DC
// (drawing into a back buffer the size of the client area, shown by
// SwapBuffers). The library behind it is opened at the module's first load.
#pragma once

#include "platform/base/Types.h"
#include "platform/gdi/Gdi.h"
#include "platform/base/Module.h"
#include "platform/gl/PixelFormat.h"

typedef INT_PTR(WINAPI* PROC)();

#ifndef ERROR_BUSY
#define ERROR_BUSY 170u  // the context is current on another thread
#endif

// A context for DCs of the pixel format set on `hdc`; null (with
// ERROR_INVALID_PIXEL_FORMAT) when the DC has none or the library is absent.
HGLRC wglCreateContext(HDC hdc);
// Releases the context (first making it not current where it is current on this thread).
BOOL wglDeleteContext(HGLRC context);
// Binds the context to the DC on this thread; (null, null) releases the
// thread's context. FALSE when the DC has no pixel format, a memory DC has no
// 32-bit DIB section selected, or the context is current on another thread.
BOOL wglMakeCurrent(HDC hdc, HGLRC context);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
// The entry points of the library (extensions too) while a context is current; null without one.
PROC wglGetProcAddress(LPCSTR name);
// Copies the back buffer of the DC's window into the window.
BOOL SwapBuffers(HDC hdc);

namespace marlevo::gl {

// Whether the 3-D library can be opened (it is opened on the first call).
bool OpenGlLibraryAvailable();
// The GL entry point of that name, or null.
FARPROC OpenGlEntryPoint(const char* name);
// Tests: the shared object to open instead of the system's (empty restores
// it); takes effect for modules loaded afterwards.
void UseOpenGlLibraryForTesting(const char* soname);

}  // namespace marlevo::gl
