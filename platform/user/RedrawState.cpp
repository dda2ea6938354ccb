// WM_SETREDRAW: the visible bit goes, the pixels stay.
#include "platform/user/RedrawState.h"

#include <mutex>
#include <set>

namespace marlevo::user {
namespace {

// Top-level windows switched off by WM_SETREDRAW FALSE while they were
// visible, until TRUE or until their surface goes. Any thread may ask (the
// screen composition), the owner thread changes it.
struct Suspended {
    std::mutex lock;
    std::set<HWND> windows;
};

Suspended& SuspendedWindows()
{
    static auto* suspended = new Suspended;
    return *suspended;
}

}  // namespace

bool IsRedrawSuspended(HWND window)
{
    auto& suspended = SuspendedWindows();
    std::lock_guard guard(suspended.lock);
    return suspended.windows.count(window) != 0;
}

void ForgetRedrawSuspension(HWND window)
{
    auto& suspended = SuspendedWindows();
    std::lock_guard guard(suspended.lock);
    suspended.windows.erase(window);
}

void DefaultSetRedraw(const WindowPtr& window, bool redraw)
{
    bool wasVisible;
    {
        std::lock_guard guard(window->lock);
        wasVisible = (window->style & WS_VISIBLE) != 0;
        if (redraw)
            window->style |= WS_VISIBLE;
        else
            window->style &= ~WS_VISIBLE;
    }
    {
        auto& suspended = SuspendedWindows();
        std::lock_guard guard(suspended.lock);
        if (redraw)
            suspended.windows.erase(window->handle);
        else if (wasVisible && IsTopLevel(window))
            suspended.windows.insert(window->handle);
    }
    // Nothing is repainted when drawing comes back: the caller asks with RedrawWindow.
    RefreshPaintPendingTree(window);
    if (IsTopLevel(window)) {
        if (redraw)
            EnsureSurface(window);
        SyncSurface(window);
    }
}

}  // namespace marlevo::user
