/*
 * Implements the stand-alone scroll bar control on top of the shared scroll engine, which stores
 * the range, page and position and does the drawing and mouse tracking. Handlers read the bar's
 * state from the engine under SB_CTL when they need it, so nothing is kept here between messages.
 * Keys send WM_HSCROLL or WM_VSCROLL to the parent or owner and leave the position alone; it is
 * for the receiver to set the new one with an SBM_ message. Bars with a size box or size grip
 * style are drawn as a grip and do not scroll.
 */
#include "platform/controls/ScrollBarControl.h"

#include <windows.h>

#include "platform/user/ScrollEngine.h"

namespace marlevo::controls {
namespace {

using user::ScrollState;

bool IsVertical(HWND window)
{
    return (GetWindowLongPtrA(window, GWL_STYLE) & SBS_VERT) != 0;
}

UINT ScrollMessage(HWND window)
{
    return IsVertical(window) ? WM_VSCROLL : WM_HSCROLL;
}

// Who hears of the bar: its parent, else its owner.
HWND NotifyTarget(HWND window)
{
    HWND parent = GetParent(window);
    return parent ? parent : GetWindow(window, GW_OWNER);
}

// The parent's brush for the track, when it answers one that is alive.
HBRUSH TrackBrush(HWND window, HDC dc)
{
    HWND parent = GetParent(window);
    if (!parent)
        return nullptr;
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSCROLLBAR, WPARAM(dc), LPARAM(window)));
    // The answer may be any number the parent chose to return. GetObjectType gives 0 for a handle
    // that is no longer alive, and null then tells the painter that there is no parent brush.
    return brush && GetObjectType(brush) == OBJ_BRUSH ? brush : nullptr;
}

void DrawScrollBar(HWND window, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    const DWORD style = DWORD(GetWindowLongPtrA(window, GWL_STYLE));
    // A size grip has no position to show, so it is drawn without reading scroll state or asking
    // the parent for a brush.
    if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        DrawFrameControl(dc, &client, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        return;
    }
    ScrollState state;
    user::ReadScrollState(window, SB_CTL, state);
    HBRUSH track = TrackBrush(window, dc);
    if (!IsWindow(window))
        return;  // the parent destroyed it while answering
    user::PaintScrollBar(dc, client, (style & SBS_VERT) != 0, state, IsWindowEnabled(window) != FALSE, track);
}

// Repaint callback for the tracking engine. UpdateWindow paints at once; with InvalidateRect alone
// the bar would wait until the message queue is empty and could lag behind the mouse.
void RepaintNow(HWND window, int)
{
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void Track(HWND window, LPARAM lParam)
{
    if (GetWindowLongPtrA(window, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP))
        return;
    // A click takes the focus only when the bar is a tab stop; otherwise the focus stays where it
    // was.
    if (GetWindowLongPtrA(window, GWL_STYLE) & WS_TABSTOP)
        SetFocus(window);
    RECT client;
    GetClientRect(window, &client);
    // Treats the rectangle as two points and maps both to the screen, the same coordinates that
    // the mouse point is converted to below.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &point);
    user::ScrollTrack track;
    // For a control the three roles fall to one window: the bar itself.
    track.owner = track.capture = track.control = window;
    track.bar = SB_CTL;
    track.vertical = IsVertical(window);
    track.barScreen = client;
    track.target = NotifyTarget(window);
    track.message = ScrollMessage(window);
    track.repaint = RepaintNow;
    user::TrackScrollBar(track, point);
}

// Arrow keys step, Page keys page, Home and End go to the ends; each press ends with SB_ENDSCROLL.
void Key(HWND window, WPARAM key)
{
    int code;
    switch (key) {
    case VK_UP:
    // Left and up share a code because the horizontal and vertical scroll codes have equal values
    // (SB_LINELEFT is SB_LINEUP, SB_LEFT is SB_TOP). One table therefore serves both directions.
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    // Other keys send nothing at all, not even SB_ENDSCROLL.
    default: return;
    }
    const HWND target = NotifyTarget(window);
    const UINT message = ScrollMessage(window);
    SendMessageA(target, message, MAKEWPARAM(code, 0), LPARAM(window));
    // The receiver may destroy the bar or itself while handling the first message, so both are
    // checked before the closing one.
    if (IsWindow(window) && IsWindow(target))
        SendMessageA(target, message, MAKEWPARAM(SB_ENDSCROLL, 0), LPARAM(window));
}

LRESULT SetInfo(HWND window, const SCROLLINFO* info, bool redraw)
{
    // The limits are compared only when SIF_RANGE says they are meant. A range of 10 to 5 sets the
    // error code, changes nothing and answers the current position.
    if (!info || ((info->fMask & SIF_RANGE) && info->nMin > info->nMax)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        ScrollState state;
        user::ReadScrollState(window, SB_CTL, state);
        return state.pos;
    }
    return user::SetScrollState(window, SB_CTL, *info, redraw);
}

LRESULT GetInfo(HWND window, SCROLLINFO* info)
{
    if (!info)
        return FALSE;
    ScrollState state;
    user::ReadScrollState(window, SB_CTL, state);
    if (info->fMask & SIF_RANGE) {
        info->nMin = state.min;
        info->nMax = state.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state.page;
    if (info->fMask & SIF_POS)
        info->nPos = state.pos;
    // Outside a drag there is no separate thumb position, so the ordinary position is given.
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state.tracking ? state.trackPos : state.pos;
    // FALSE when the mask asked for none of the known fields, in which case nothing was written.
    return (info->fMask & SIF_ALL) ? TRUE : FALSE;
}

// SBM_SETPOS / SETRANGE answer the previous position.
LRESULT SetPosition(HWND window, int position, bool redraw)
{
    // Read before the change, because the answer is the position from before it.
    ScrollState state;
    user::ReadScrollState(window, SB_CTL, state);
    // SIF_POS alone makes the position the one meaningful field; the zeros for range and page are
    // ignored.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    user::SetScrollState(window, SB_CTL, info, redraw);
    return state.pos;
}

LRESULT SetRange(HWND window, int minimum, int maximum, bool redraw)
{
    ScrollState state;
    user::ReadScrollState(window, SB_CTL, state);
    // A reversed range is refused before it reaches the engine, and the old range stays. Equal
    // limits are accepted.
    if (minimum > maximum) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return state.pos;
    }
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    user::SetScrollState(window, SB_CTL, info, redraw);
    return state.pos;
}

// Takes 0 (both arrows enabled) to ESB_DISABLE_BOTH. FALSE means the value was out of range or
// already in force, and no repaint follows.
LRESULT EnableArrows(HWND window, UINT arrows)
{
    ScrollState state;
    user::ReadScrollState(window, SB_CTL, state);
    if (arrows > ESB_DISABLE_BOTH || state.disabledArrows == arrows)
        return FALSE;
    state.disabledArrows = arrows;
    // The whole state is written back, so it has to be the one just read; otherwise the range and
    // position would be overwritten.
    user::WriteScrollState(window, SB_CTL, state);
    InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        // A sender may pass its own device context in wParam. The bar then draws straight into it,
        // without BeginPaint, which belongs to the window's own update region.
        if (wParam) {
            DrawScrollBar(window, reinterpret_cast<HDC>(wParam));
        } else {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            DrawScrollBar(window, dc);
            EndPaint(window, &paint);
        }
        return 0;
    case WM_PRINTCLIENT: DrawScrollBar(window, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;
    // The enabled state is part of the drawing, so a change of it needs a repaint.
    case WM_ENABLE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click.
    // Without this case, fast clicking on an arrow would lose every other step.
    case WM_LBUTTONDBLCLK: Track(window, lParam); return 0;
    case WM_KEYDOWN: Key(window, wParam); return 0;
    // Without this answer a dialog would use the arrow keys to move the focus between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_NCHITTEST: {
        const LRESULT hit = DefWindowProcA(window, message, wParam, lParam);
        // A size grip reports itself as a bottom-right corner, so presses on it arrive as
        // non-client messages instead of WM_LBUTTONDOWN.
        if (hit == HTCLIENT && (GetWindowLongPtrA(window, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP)))
            return HTBOTTOMRIGHT;
        return hit;
    }
    case SBM_SETPOS: return SetPosition(window, int(wParam), lParam != FALSE);
    case SBM_GETPOS: {
        ScrollState state;
        user::ReadScrollState(window, SB_CTL, state);
        return state.pos;
    }
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        // The two messages differ in one point: whether the bar is redrawn.
        return SetRange(window, int(wParam), int(lParam), message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE: {
        ScrollState state;
        user::ReadScrollState(window, SB_CTL, state);
        // Either pointer may be null when the caller wants just one of the limits.
        if (auto* minimum = reinterpret_cast<int*>(wParam))
            *minimum = state.min;
        if (auto* maximum = reinterpret_cast<int*>(lParam))
            *maximum = state.max;
        return 0;
    }
    case SBM_ENABLE_ARROWS: return EnableArrows(window, UINT(wParam));
    case SBM_SETSCROLLINFO: return SetInfo(window, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != FALSE);
    case SBM_GETSCROLLINFO: return GetInfo(window, reinterpret_cast<SCROLLINFO*>(lParam));
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

void RegisterScrollBarClass()
{
    WNDCLASSA windowClass{};
    // CS_GLOBALCLASS lets other modules in the process create the control by name. The two redraw
    // styles repaint the whole bar when its size changes, since its parts are laid out from the
    // client area.
    windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ScrollBarProc;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "ScrollBar";
    RegisterClassA(&windowClass);
}

}  // namespace marlevo::controls
