// The thread's caret.
#include "platform/user/Caret.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

constexpr UINT kDefaultBlinkMs = 530;

struct Caret {
    HWND window = nullptr;
    int width = 0;
    int height = 0;
    POINT position{0, 0};
    int hidden = 1;      // a new caret is hidden until ShowCaret
    bool drawn = false;  // its rectangle is inverted on screen now
    UINT_PTR timer = 0;
};

// The functions here act on the calling thread's caret; the blink interval below is shared by the
// whole process.
thread_local Caret t_caret;
UINT g_blinkMs = kDefaultBlinkMs;

void Invert()
{
    if (!IsWindow(t_caret.window))
        return;
    HDC dc = GetDC(t_caret.window);
    // DSTINVERT undoes itself when applied twice to the same rectangle, so this both draws and
    // erases, and `drawn` must match the screen for Erase to work.
    PatBlt(dc, t_caret.position.x, t_caret.position.y, t_caret.width, t_caret.height, DSTINVERT);
    ReleaseDC(t_caret.window, dc);
    t_caret.drawn = !t_caret.drawn;
}

void Erase()
{
    if (t_caret.drawn)
        Invert();
}

void CALLBACK Blink(HWND, UINT, UINT_PTR, DWORD)
{
    if (t_caret.window && t_caret.hidden == 0)
        Invert();
}

void StartBlinking()
{
    if (t_caret.timer)
        KillTimer(nullptr, t_caret.timer);
    t_caret.timer = SetTimer(nullptr, 0, g_blinkMs, &Blink);
}

bool Owns(HWND window)
{
    return t_caret.window && (!window || window == t_caret.window);
}

}  // namespace

void HideCaretForPaint(HWND window)
{
    // The hide count stays untouched, so ShowCaretAfterPaint can tell from it whether the caret
    // should come back.
    if (t_caret.window == window)
        Erase();
}

void ShowCaretAfterPaint(HWND window)
{
    if (t_caret.window == window && t_caret.hidden == 0 && !t_caret.drawn)
        Invert();
}

void DropCaretOf(HWND window)
{
    if (t_caret.window == window)
        DestroyCaret();
}

}  // namespace marlevo::user

using namespace marlevo::user;

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height)
{
    WindowPtr record = LookupWindow(window);
    if (!record || record->threadId != GetCurrentThreadId()) {
        SetLastError(record ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The old caret has to be inverted away while its window, position and size are still stored.
    DestroyCaret();
    BITMAP shape{};
    // Win32 uses the value 1 for a grey caret rather than a bitmap handle, so it is not looked up.
    // A real bitmap supplies only its size.
    if (bitmap && uintptr_t(bitmap) > 1 && GetObjectA(bitmap, sizeof shape, &shape)) {
        width = shape.bmWidth;
        height = shape.bmHeight;
    }
    t_caret.window = window;
    t_caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    t_caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    t_caret.position = POINT{0, 0};
    t_caret.hidden = 1;
    t_caret.drawn = false;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!t_caret.window)
        return FALSE;
    Erase();
    if (t_caret.timer)
        KillTimer(nullptr, t_caret.timer);
    t_caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND window)
{
    if (!Owns(window) || t_caret.hidden == 0)
        return FALSE;
    // A new caret starts at 1. After one extra HideCaret it stands at 2, so the first ShowCaret
    // gives 1 and the second gives 0, which draws it.
    if (--t_caret.hidden == 0) {
        Invert();
        StartBlinking();
    }
    return TRUE;
}

BOOL HideCaret(HWND window)
{
    if (!Owns(window))
        return FALSE;
    if (t_caret.hidden++ == 0) {
        Erase();
        if (t_caret.timer)
            KillTimer(nullptr, t_caret.timer);
        t_caret.timer = 0;
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!t_caret.window)
        return FALSE;
    const bool wasDrawn = t_caret.drawn;
    // Erasing must precede the new position, or the inversion would miss the old rectangle and
    // leave it on screen.
    Erase();
    t_caret.position = POINT{x, y};
    if (wasDrawn || t_caret.hidden == 0) {
        Invert();  // a moved caret shows at once and starts its blink again
        StartBlinking();
    }
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = t_caret.position;
    return TRUE;
}

BOOL SetCaretBlinkTime(UINT milliseconds)
{
    g_blinkMs = milliseconds ? milliseconds : kDefaultBlinkMs;
    // Only the calling thread's timer restarts at the new interval; another thread's caret takes
    // it up when its blinking next starts.
    if (t_caret.timer)
        StartBlinking();
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    return g_blinkMs;
}

BOOL IsCaretBlinkMessage(const MSG* message)
{
    // The callback's address in lParam sets the blink apart from other window-less timers.
    return message && message->hwnd == nullptr && message->message == WM_TIMER &&
           message->lParam == reinterpret_cast<LPARAM>(&marlevo::user::Blink);
}
