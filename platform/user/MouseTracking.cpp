// TrackMouseEvent: leave and hover for the client or the non-client area.
// One window is tracked at a time (the pointer is one). Hover is timed on the
// tick clock: the pointer must stay inside the hover rectangle (the hover width
// by the hover height around where it came to rest) for the hover time; the
// tracked window's thread posts the hover message when it next looks at its
// queue, and waits no longer than the hover deadline.
#include <algorithm>
#include <cstdlib>

#include "platform/base/ProgramClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/SystemProfile.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

bool InsideHoverRectangle(POINT origin, POINT point)
{
    UINT width = 0;
    UINT height = 0;
    SystemParametersInfoA(SPI_GETMOUSEHOVERWIDTH, 0, &width, 0);
    SystemParametersInfoA(SPI_GETMOUSEHOVERHEIGHT, 0, &height, 0);
    const int halfWidth = int(width / 2);
    const int halfHeight = int(height / 2);
    return std::abs(point.x - origin.x) <= halfWidth && std::abs(point.y - origin.y) <= halfHeight;
}

// Must hold the state's lock.
void StopTracking(InputState& state, DWORD flags)
{
    state.trackFlags &= ~flags;
    if (!(state.trackFlags & (TME_LEAVE | TME_HOVER))) {
        state.tracked = nullptr;
        state.trackFlags = 0;
    }
}

DWORD HoverTimeFor(DWORD asked)
{
    return asked == HOVER_DEFAULT ? GetUserProfile().mouseHoverTime : asked;
}

}  // namespace

void TrackPointer(const WindowPtr& window, LRESULT hit, POINT screen)
{
    HWND tracked;
    DWORD flags;
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        tracked = state.tracked;
        flags = state.trackFlags;
        if (!tracked)
            return;
        const bool nonClient = (flags & TME_NONCLIENT) != 0;
        const bool stillInside = window && window->handle == tracked && ((hit == HTCLIENT) != nonClient);
        if (stillInside) {
            state.hoverHit = hit;
            if ((flags & TME_HOVER) && !InsideHoverRectangle(state.hoverOrigin, screen)) {
                state.hoverOrigin = screen;
                state.hoverDue = GetTickCount64() + state.hoverTime;
            }
            return;
        }
        // Leaving ends every kind of tracking; only a leave request hears of it.
        state.tracked = nullptr;
        state.trackFlags = 0;
    }
    if (flags & TME_LEAVE)
        PostMessageA(tracked, (flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

void CheckHover(ThreadQueue& queue)
{
    HWND window;
    bool nonClient;
    POINT cursor;
    LRESULT hit;
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        if (!state.tracked || !(state.trackFlags & TME_HOVER) || state.trackThread != queue.ThreadId() ||
            GetTickCount64() < state.hoverDue)
            return;
        window = state.tracked;
        nonClient = (state.trackFlags & TME_NONCLIENT) != 0;
        cursor = state.cursor;
        hit = state.hoverHit;
        StopTracking(state, TME_HOVER);  // hover is told once; the caller asks again for more
    }
    if (nonClient) {
        PostMessageA(window, WM_NCMOUSEHOVER, WPARAM(hit), MAKELPARAM(WORD(SHORT(cursor.x)), WORD(SHORT(cursor.y))));
        return;
    }
    POINT client = cursor;
    ScreenToClient(window, &client);
    PostMessageA(window, WM_MOUSEHOVER, MouseKeyState(), MAKELPARAM(WORD(SHORT(client.x)), WORD(SHORT(client.y))));
}

DWORD HoverWaitBudget(ThreadQueue& queue)
{
    ULONGLONG due;
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        if (!state.tracked || !(state.trackFlags & TME_HOVER) || state.trackThread != queue.ThreadId())
            return INFINITE;
        due = state.hoverDue;
    }
    const ULONGLONG now = GetTickCount64();
    if (due <= now)
        return 0;
    if (base::IsVirtualClock() && !base::IsProgramTime())
        return INFINITE;  // only a test's advance makes it due, and an advance wakes the queue
    return DWORD(std::min<ULONGLONG>(due - now, 0x7FFFFFFF));
}

}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& state = Input();
    if (track->dwFlags & TME_QUERY) {
        std::lock_guard guard(state.lock);
        track->dwFlags = state.tracked ? state.trackFlags : 0;
        track->hwndTrack = state.tracked;
        track->dwHoverTime = state.tracked && (state.trackFlags & TME_HOVER) ? state.hoverTime : 0;
        return TRUE;
    }
    WindowPtr window = LookupWindow(track->hwndTrack);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool nonClient = (track->dwFlags & TME_NONCLIENT) != 0;
    const DWORD kinds = track->dwFlags & (TME_LEAVE | TME_HOVER);
    if (track->dwFlags & TME_CANCEL) {
        std::lock_guard guard(state.lock);
        if (state.tracked == track->hwndTrack && ((state.trackFlags & TME_NONCLIENT) != 0) == nonClient)
            StopTracking(state, kinds);
        return TRUE;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    const WindowPtr under = GeometricTarget(cursor);
    const LRESULT hit = under == window ? DefaultHitTest(window, cursor) : HTNOWHERE;
    const bool inside = under == window && ((hit == HTCLIENT) != nonClient);
    if (!inside) {
        // Asking while the pointer is elsewhere gets the leave message at once.
        if (kinds & TME_LEAVE)
            PostMessageA(track->hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    {
        std::lock_guard guard(state.lock);
        const bool sameTracking = state.tracked == track->hwndTrack &&
                                  ((state.trackFlags & TME_NONCLIENT) != 0) == nonClient;
        state.trackFlags = (sameTracking ? state.trackFlags : 0) | kinds | (nonClient ? TME_NONCLIENT : 0);
        state.tracked = track->hwndTrack;
        state.trackThread = window->threadId;
        state.hoverHit = hit;
        if (kinds & TME_HOVER) {
            state.hoverTime = HoverTimeFor(track->dwHoverTime);
            state.hoverOrigin = cursor;
            state.hoverDue = GetTickCount64() + state.hoverTime;
        }
    }
    if (kinds & TME_HOVER)
        if (auto queue = QueueOfThread(window->threadId))
            queue->Wake();  // its wait must now end at the hover deadline
    return TRUE;
}
