// WM_SETREDRAW: the visible bit goes, the pixels stay.
#include "platform/user/RedrawState.h"

#include <mutex>
#include <set>

namespace marlevo::user {
namespace {

// Windows switched off by WM_SETREDRAW FALSE while they were visible. Any
// thread may ask (the screen composition), the owner thread changes it.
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
    {
        std::lock_guard guard(suspended.lock);
        if (!suspended.windows.count(window))
            return false;
    }
    if (IsWindow(window))
        return true;
    std::lock_guard guard(suspended.lock);  // a destroyed window's entry goes at the first question
    suspended.windows.erase(window);
    return false;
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
        else if (wasVisible)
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
