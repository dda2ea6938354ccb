/*
 * Polls the cursor from a window timer: the request function validates the request and starts or
 * kills the timer, and the callback kills it before posting the single leave message.
 */
#include "toolkit/core/KTMouseLeave.h"

namespace {

constexpr UINT kCheckPeriodMs = 100;

void CALLBACK CheckMouseLeave(HWND window, UINT, UINT_PTR timerId, DWORD)
{
    POINT cursor{};
    RECT bounds{};
    GetCursorPos(&cursor);
    GetWindowRect(window, &bounds);
    if (PtInRect(&bounds, cursor) && WindowFromPoint(cursor) == window)
        return;
    KillTimer(window, timerId);
    PostMessage(window, WM_MOUSELEAVE, 0, 0);
}

}  // namespace

int EmulateTrackMouseLeave(LPTRACKMOUSEEVENT request)
{
    if (request == nullptr || request->cbSize < sizeof(TRACKMOUSEEVENT) || !IsWindow(request->hwndTrack) ||
        (request->dwFlags & TME_LEAVE) == 0)
        return 0;
    if ((request->dwFlags & TME_CANCEL) != 0) {
        KillTimer(request->hwndTrack, kMouseLeaveTimerId);
        return TRUE;
    }
    // A second request on the same window replaces the timer with this id, so repeated calls leave
    // one timer running.
    return SetTimer(request->hwndTrack, kMouseLeaveTimerId, kCheckPeriodMs, CheckMouseLeave) != 0 ? TRUE : 0;
}
