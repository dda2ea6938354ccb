// The pointer's position, shape, show count and confinement, kept on the display.
#include "platform/base/Sound.h"
#include "platform/display/Cursor.h"
#include "platform/display/Screen.h"
#include "platform/res/ResourceIcons.h"
#include "platform/user/Inject.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// The frame shows which way it sizes; the rest of it the arrow.
LPCSTR FrameCursor(SHORT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTGROWBOX: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

}  // namespace

// TRUE means the client area's class cursor was set. FALSE does not mean the shape is untouched:
// frame hits set one and still return FALSE.
LRESULT DefaultSetCursor(const WindowPtr& window, WPARAM wParam, LPARAM lParam)
{
    // A parent asked on a child's behalf leaves the shape to the child.
    if (reinterpret_cast<HWND>(wParam) != window->handle)
        return FALSE;
    // The cast restores the sign of the hit code. HTERROR is -2 and arrives as 0xFFFE; unsigned it
    // would read 65534 and miss the test below.
    const SHORT hit = SHORT(LOWORD(lParam));
    const UINT mouseMessage = HIWORD(lParam);
    if (hit == HTERROR) {
        // A click on a window that takes none (a disabled modal owner).
        if (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_RBUTTONDOWN || mouseMessage == WM_MBUTTONDOWN)
            MessageBeep(0);
        return FALSE;
    }
    if (hit == HTCLIENT) {
        if (!window->windowClass->cursor)
            return FALSE;  // the window sets its own shape
        SetCursor(window->windowClass->cursor);
        return TRUE;
    }
    // HTNOWHERE is 0, so a negative code such as HTTRANSPARENT (-1) leaves the shape alone.
    if (hit >= HTNOWHERE)
        SetCursor(LoadCursorA(nullptr, FrameCursor(hit)));
    return FALSE;
}

}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

BOOL GetCursorPos(LPPOINT point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& state = Input();
    // The lock keeps x and y from the same move.
    std::lock_guard guard(state.lock);
    *point = state.cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Goes through injection, as a mouse move, instead of writing the shared position here.
    InjectMouseMove(POINT{x, y});
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    return display::Cursor::instance().setShape(cursor);
}

HCURSOR GetCursor()
{
    return display::Cursor::instance().record().shape;
}

int ShowCursor(BOOL show)
{
    return display::Cursor::instance().show(show != FALSE);
}

BOOL ClipCursor(const RECT* rect)
{
    auto& cursor = display::Cursor::instance();
    // The new rectangle has to be in place before constrain is asked below, which is what pulls
    // the pointer inside it.
    if (!cursor.setClip(rect, display::Screen::instance().bounds())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    POINT position;
    GetCursorPos(&position);
    const POINT inside = cursor.constrain(position);
    // A pointer already inside causes no injected move.
    if (inside.x != position.x || inside.y != position.y)
        InjectMouseMove(inside);
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Flag and rectangle come from one copy of the record. Without confinement the answer is the
    // whole screen, not an empty rectangle.
    const display::CursorRecord record = display::Cursor::instance().record();
    *rect = record.clipped ? record.clip : display::Screen::instance().bounds();
    return TRUE;
}

BOOL GetCursorInfo(PCURSORINFO info)
{
    // The caller fills in cbSize before the call.
    if (!info || info->cbSize != sizeof(CURSORINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const display::CursorRecord record = display::Cursor::instance().record();
    // Zero still counts as showing; the pointer is reported hidden from -1 down.
    info->flags = record.showCount >= 0 ? CURSOR_SHOWING : 0;
    info->hCursor = record.shape;
    GetCursorPos(&info->ptScreenPos);
    return TRUE;
}
