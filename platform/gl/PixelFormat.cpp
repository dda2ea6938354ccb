/*
 * Offers a fixed table of four pixel formats and remembers which one each drawing surface was
 * given. Choosing scores the table against a request and returns a position counted from 1;
 * setting stores that number under the window or DC, and getting reads it back. Counting from 1
 * leaves 0 free to mean "none" or failure. The table is constant, so the lock guards only the map
 * of choices. Each call first refuses a DC that LookupDc does not know.
 */
#include "platform/gl/PixelFormat.h"

#include <map>
#include <mutex>

#include "platform/base/Kernel.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/Paint.h"

namespace {

// The shifts place a pixel as 0xAARRGGBB, so opaque red is 0xFFFF0000.
PIXELFORMATDESCRIPTOR Format(DWORD flags, BYTE depth)
{
    PIXELFORMATDESCRIPTOR f{};
    f.nSize = sizeof f;
    f.nVersion = 1;
    f.dwFlags = flags | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
    f.iPixelType = PFD_TYPE_RGBA;
    f.cColorBits = 32;
    f.cRedBits = f.cGreenBits = f.cBlueBits = f.cAlphaBits = 8;
    f.cRedShift = 16;
    f.cGreenShift = 8;
    f.cBlueShift = 0;
    f.cAlphaShift = 24;
    f.cDepthBits = depth;
    f.cStencilBits = 8;
    f.iLayerType = PFD_MAIN_PLANE;
    return f;
}

// The order is part of the interface: position plus one is the number callers hold, and on equal
// scores the earlier entry wins.
const PIXELFORMATDESCRIPTOR kFormats[] = {
    Format(PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, 24),
    Format(PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, 32),
    Format(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI, 24),
    Format(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI, 32),
};
constexpr int kCount = int(sizeof kFormats / sizeof kFormats[0]);

// Formats set, by window (or by memory DC for bitmaps).
struct Settings {
    std::mutex lock;
    std::map<const void*, int> chosen;
};

Settings& TheSettings()
{
    // Never deleted, so calls made while other statics are being destroyed still find it.
    static Settings* settings = new Settings;
    return *settings;
}

// The window a DC draws on, or the DC itself when it has none.
const void* OwnerOf(HDC hdc)
{
    HWND window = WindowFromDC(hdc);
    return window != nullptr ? static_cast<const void*>(window) : static_cast<const void*>(hdc);
}

bool Valid(HDC hdc) { return marlevo::gdi::LookupDc(hdc) != nullptr; }

// Distance of what is given from what is asked: short of it counts heavily, beyond it a little.
int Distance(int given, int asked) { return given >= asked ? given - asked : 1000 * (asked - given); }

}  // namespace

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request)
{
    if (!Valid(hdc) || request == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD required = request->dwFlags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL);
    if ((request->dwFlags & PFD_DOUBLEBUFFER_DONTCARE) == 0) required |= request->dwFlags & PFD_DOUBLEBUFFER;
    const bool anyBuffering = (request->dwFlags & PFD_DOUBLEBUFFER_DONTCARE) != 0;
    // No entry in the table has stereo, so a request that insists on it matches nothing and gets
    // 0.
    const bool wantsStereo = (request->dwFlags & PFD_STEREO_DONTCARE) == 0 && (request->dwFlags & PFD_STEREO) != 0;
    int best = 0, bestScore = 0;
    for (int i = 0; i < kCount; ++i) {
        const PIXELFORMATDESCRIPTOR& f = kFormats[i];
        if ((f.dwFlags & required) != required || f.iPixelType != request->iPixelType || wantsStereo) continue;
        // A single-buffered request is not given a double-buffered format, unless it does not care.
        if (!anyBuffering && (request->dwFlags & PFD_DOUBLEBUFFER) == 0 && (f.dwFlags & PFD_DOUBLEBUFFER) != 0) continue;
        const int depth = (request->dwFlags & PFD_DEPTH_DONTCARE) != 0 ? 0 : request->cDepthBits;
        // Lower is better. Colour and stencil are the same in all entries, so depth decides:
        // asking for 24 bits scores the 24-bit entry 0 and the 32-bit one 8 * 2 = 16, while asking
        // for 32 costs the 24-bit entry 8000 * 2 = 16000.
        const int score = Distance(f.cColorBits, request->cColorBits) * 4 + Distance(f.cDepthBits, depth) * 2 +
                          Distance(f.cStencilBits, request->cStencilBits);
        if (best == 0 || score < bestScore) {
            best = i + 1;
            bestScore = score;
        }
    }
    return best;
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*)
{
    if (!Valid(hdc) || format < 1 || format > kCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Settings& settings = TheSettings();
    std::lock_guard<std::mutex> guard(settings.lock);
    const void* owner = OwnerOf(hdc);
    // Setting the same format again fails too. The test and the insertion share one lock, so of
    // two threads only one can succeed.
    if (settings.chosen.count(owner) != 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    settings.chosen[owner] = format;
    return TRUE;
}

int DescribePixelFormat(HDC hdc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor)
{
    if (!Valid(hdc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Without a descriptor this is a query for the count, and the index is not looked at.
    if (descriptor == nullptr) return kCount;
    if (format < 1 || format > kCount || bytes < sizeof(PIXELFORMATDESCRIPTOR)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *descriptor = kFormats[format - 1];
    return kCount;
}

// An unknown DC and one with no format set both give 0, and the last error is left alone.
int GetPixelFormat(HDC hdc)
{
    if (!Valid(hdc)) return 0;
    Settings& settings = TheSettings();
    std::lock_guard<std::mutex> guard(settings.lock);
    const auto found = settings.chosen.find(OwnerOf(hdc));
    return found != settings.chosen.end() ? found->second : 0;
}
