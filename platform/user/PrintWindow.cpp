// PrintWindow: a window's picture in a caller's DC, either painted again
// through WM_PRINT or, with PW_RENDERFULLCONTENT, copied from the pixels the
// window already has on its top-level surface. PrintScreenUnderWindow: the
// screen's picture under a window, without it.
#include "platform/display/Screen.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/user/Paint.h"
#include "platform/user/ScreenUnder.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// Copies the window (or its client area) from its top-level surface. Only
// the owner thread paints that surface and may resize it, so only the owner
// thread copies; others fall back to WM_PRINT, which the owner serves.
bool CopyRenderedContent(const WindowPtr& window, HDC target, bool clientOnly)
{
    if (window->threadId != GetCurrentThreadId() || !IsShown(window))
        return false;
    WindowPtr root = RootOf(window);
    if (!root || root->messageOnly)
        return false;
    std::shared_ptr<display::TopLevel> top;
    {
        std::lock_guard guard(root->lock);
        top = root->surface;
    }
    if (!top || !top->surface())
        return false;
    POINT origin = OffsetInRoot(window);
    const RECT bounds = WindowRectOf(window);
    RECT area{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    if (clientOnly) {
        area = ClientRectOf(window);
        origin.x += area.left;
        origin.y += area.top;
    }
    HDC source = gdi::CreateSurfaceDc(top->surface(), POINT{0, 0}, nullptr);
    if (!source)
        return false;
    const BOOL copied = BitBlt(target, 0, 0, area.right - area.left, area.bottom - area.top, source, origin.x,
                               origin.y, SRCCOPY);
    DeleteDC(source);
    return copied != FALSE;
}

// The window a print request names, or null when the handle or the DC is
// missing (an unknown handle also sets the last error).
WindowPtr PrintableWindow(HWND handle, HDC dc)
{
    WindowPtr window = LookupWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return dc ? window : nullptr;
}

}  // namespace
}  // namespace marlevo::user

using namespace marlevo::user;

BOOL PrintWindow(HWND handle, HDC dc, UINT flags)
{
    WindowPtr window = PrintableWindow(handle, dc);
    if (!window)
        return FALSE;
    const bool clientOnly = (flags & PW_CLIENTONLY) != 0;
    if ((flags & PW_RENDERFULLCONTENT) && CopyRenderedContent(window, dc, clientOnly))
        return TRUE;
    DWORD print = PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED;
    if (!clientOnly)
        print |= PRF_NONCLIENT;
    SendMessageA(handle, WM_PRINT, WPARAM(dc), LPARAM(print));
    return TRUE;
}

BOOL PrintScreenUnderWindow(HWND handle, HDC dc)
{
    WindowPtr window = PrintableWindow(handle, dc);
    if (!window)
        return FALSE;
    RECT area{};
    GetWindowRect(handle, &area);
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return TRUE;
    WindowPtr root = RootOf(window);
    std::shared_ptr<marlevo::display::TopLevel> top;
    if (root) {
        std::lock_guard guard(root->lock);
        top = root->surface;
    }
    std::shared_ptr<marlevo::gdi::Surface> under = marlevo::gdi::Surface::create(width, height, 32, true);
    if (!under)
        return FALSE;
    marlevo::display::Screen::instance().composeBelow(top, area, *under);
    HDC source = marlevo::gdi::CreateSurfaceDc(under, POINT{0, 0}, nullptr);
    if (!source)
        return FALSE;
    const BOOL copied = BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    DeleteDC(source);
    return copied;
}
