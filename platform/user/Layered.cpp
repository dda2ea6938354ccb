// Layered windows and window regions.
#include <algorithm>

#include "platform/display/Screen.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/user/Layered.h"
#include "platform/user/Paint.h"
#include "platform/user/UserInternal.h"

using namespace marlevo;
using namespace marlevo::user;

namespace {

// Shared gate of the three layered-window calls. It sets the last error itself, so callers return
// FALSE on null: an unknown handle gives ERROR_INVALID_WINDOW_HANDLE, a child window or one
// without WS_EX_LAYERED gives ERROR_INVALID_PARAMETER.
WindowPtr RequireLayered(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!(ExStyleOf(window) & WS_EX_LAYERED) || !IsTopLevel(window)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return window;
}

}  // namespace

BOOL SetLayeredWindowAttributes(HWND handle, COLORREF key, BYTE alpha, DWORD flags)
{
    WindowPtr window = RequireLayered(handle);
    if (!window)
        return FALSE;
    bool wasRetained;
    {
        // The old mode is read and the new one stored under one lock, which is released before the
        // surface and redraw calls below.
        std::lock_guard guard(window->lock);
        wasRetained = window->layeredRetained;
        window->layeredFlags = flags & (LWA_ALPHA | LWA_COLORKEY);
        // Zero must not stay here, because GetLayeredWindowAttributes takes zero flags as "no
        // attributes set". With flags 0 and alpha 40 the window gets LWA_ALPHA and 255.
        if (!window->layeredFlags)
            window->layeredFlags = LWA_ALPHA;  // the window is on screen from now on, opaque
        window->layeredAlpha = (flags & LWA_ALPHA) ? alpha : 255;
        window->layeredKey = key;
        window->layeredRetained = false;  // back to painting through WM_PAINT
    }
    if (IsShown(window))
        EnsureSurface(window);
    SyncSurface(window);
    // UpdateLayeredWindow dropped all pending paint, so the retained pixels would stay until
    // something else invalidated the window.
    if (wasRetained)
        Redraw(window, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND handle, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    WindowPtr window = RequireLayered(handle);
    if (!window)
        return FALSE;
    std::lock_guard guard(window->lock);
    if (window->layeredRetained || !window->layeredFlags)
        return FALSE;  // an UpdateLayeredWindow window has no attributes
    if (key)
        *key = window->layeredKey;
    if (alpha)
        *alpha = window->layeredAlpha;
    if (flags)
        *flags = window->layeredFlags;
    return TRUE;
}

// The window is moved and sized first, then switched to retained mode, then filled, so the copy
// works against the final size. Without a source the copy is skipped, while the new alpha and key
// still apply.
BOOL UpdateLayeredWindow(HWND handle, HDC, POINT* position, SIZE* size, HDC source, POINT* sourcePoint, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags)
{
    WindowPtr window = RequireLayered(handle);
    if (!window)
        return FALSE;
    // Both later reads of blend depend on ULW_ALPHA, so this one check covers them.
    if ((flags & ULW_ALPHA) && !blend) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT rect;
    GetWindowRect(handle, &rect);
    if (position || size) {
        // A missing half keeps its current value: size 300x200 alone, for a window at (50,40),
        // gives 50, 40, 300, 200.
        const int x = position ? position->x : rect.left, y = position ? position->y : rect.top;
        const int cx = size ? size->cx : rect.right - rect.left, cy = size ? size->cy : rect.bottom - rect.top;
        SetWindowPos(handle, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        // Read back because this rectangle limits the copy below, and the resulting size may
        // differ from the one asked for.
        GetWindowRect(handle, &rect);
    }
    {
        std::lock_guard guard(window->lock);
        window->layeredRetained = true;
        window->layeredFlags = 0;
        window->layeredAlpha = (flags & ULW_ALPHA) ? blend->SourceConstantAlpha : 255;
        window->layeredKey = key;
        window->update.clear();  // its pixels are retained: no WM_PAINT
        window->eraseNeeded = window->frameNeeded = window->internalPaint = false;
        window->frameUpdate.clear();
    }
    RefreshPaintPending(window);
    auto surface = EnsureSurface(window);
    if (source && surface) {
        POINT from = sourcePoint ? *sourcePoint : POINT{0, 0};
        POINT origin{0, 0};
        auto pixels = gdi::DcSurface(source, &origin);
        const auto& target = surface->surface();
        const bool perPixel = (flags & ULW_ALPHA) && blend->AlphaFormat == AC_SRC_ALPHA;
        if (pixels && target && pixels->bitsPerPixel() == 32) {
            const int w = std::min(target->width(), rect.right - rect.left);
            const int h = std::min(target->height(), rect.bottom - rect.top);
            for (int y = 0; y < h; ++y) {
                // Target row 5 with a source point of 10 and a DC origin of 20 reads row 35. Rows
                // and columns outside the source are skipped and leave the target pixel as it was.
                const int sy = y + from.y + origin.y;
                if (sy < 0 || sy >= pixels->height())
                    continue;
                for (int x = 0; x < w; ++x) {
                    const int sx = x + from.x + origin.x;
                    if (sx < 0 || sx >= pixels->width())
                        continue;
                    uint32_t p = pixels->getPixel(sx, sy);
                    // 0x00336699 becomes 0xFF336699; with alpha 0 the pixel would be invisible and
                    // let pointer input through.
                    if (!perPixel)
                        p |= 0xFF000000u;  // no per-pixel alpha: the source counts as opaque
                    target->row32(y)[x] = p;
                }
            }
        }
    }
    SyncSurface(window);
    PresentWindow(window);
    return TRUE;
}

int SetWindowRgn(HWND handle, HRGN region, BOOL redraw)
{
    WindowPtr window = LookupWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto* object = region ? gdi::Lookup<gdi::RegionObject>(region, OBJ_REGION) : nullptr;
    if (region && !object)
        return 0;
    {
        std::lock_guard guard(window->lock);
        // Kept apart from the region itself, since an empty region is a valid shape and differs
        // from having none.
        window->hasShape = object != nullptr;
        window->shape = object ? object->region : gdi::Region();
    }
    // Deleted only after its contents were copied into the window. On the failure returns above,
    // the caller still owns the region.
    if (region)
        DeleteObject(region);  // the window owns it now
    if (IsTopLevel(window))
        SyncSurface(window);
    else if (redraw && (StyleOf(window) & WS_VISIBLE)) {
        if (WindowPtr parent = ParentOf(window)) {
            // What the child no longer covers must be painted by the parent. The child's rectangle
            // is shifted by the parent's client origin: (10,10)-(60,40) with origin (4,24) becomes
            // (14,34)-(64,64).
            const RECT r = WindowRectOf(window);
            const RECT client = ClientRectOf(parent);
            gdi::Region area(RECT{r.left + client.left, r.top + client.top, r.right + client.left, r.bottom + client.top});
            Redraw(parent, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
    if (redraw)
        Redraw(window, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return 1;
}

int GetWindowRgn(HWND handle, HRGN region)
{
    WindowPtr window = LookupWindow(handle);
    auto* object = gdi::Lookup<gdi::RegionObject>(region, OBJ_REGION);
    if (!window || !object)
        return ERROR;
    std::lock_guard guard(window->lock);
    if (!window->hasShape)
        return ERROR;
    // Assigned into the caller's existing region object; on the ERROR returns above that object is
    // left unchanged.
    object->region = window->shape;
    return object->region.complexity();
}
