// Default handling of system commands and of the mouse on the default frame:
// the move and size loops, the caption buttons, minimise / maximise /
// restore / close, the system menu, and the ways into the menu bar (a click
// on it, Alt or F10 alone, Alt with a mnemonic, Alt+Space).
#include <algorithm>
#include <functional>

#include "platform/base/Sound.h"
#include "platform/user/MenuInternal.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

constexpr int kKeyStep = 8;  // pixels an arrow key moves or sizes by

// Alt or F10 pressed (as DefWindowProc saw it), and the thread's key toggles
// then: released with no other key or button pressed since, nor held, it
// opens the menu bar. The toggles see keys that never reached DefWindowProc
// (an accelerator took them).
thread_local BYTE t_menuKey = 0;
thread_local BYTE t_togglesAtPress[256];

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// A modal loop on the calling thread while `window` holds the capture: mouse
// and key messages go to `input` (true ends the loop), everything else is
// dispatched. It ends as well when the capture goes elsewhere (WM_CANCELMODE,
// another SetCapture), the window goes, or WM_QUIT arrives (posted again for
// the outer loop).
void CaptureLoop(HWND window, const std::function<bool(const MSG&)>& input)
{
    while (IsWindow(window) && GetCapture() == window) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
            continue;
        }
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            return;
        }
        const bool isKey = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
        if (!isKey && !IsMouseMessage(message.message)) {
            DispatchMessageA(&message);
            continue;
        }
        if (input(message))
            return;
    }
}

// Whether the left button is down as of the message being handled (a
// WM_NCLBUTTONDOWN sent with the button up starts no mouse loop).
bool ButtonHeld()
{
    return (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
}

// ---- Moving and sizing -----------------------------------------------------------

struct SizeMove {
    HWND handle = nullptr;
    bool sizing = false;
    int edge = 0;        // WMSZ_*; 0 until the keyboard picks one
    RECT original{};     // screen coordinates, as WM_MOVING / WM_SIZING use
    RECT current{};
    POINT start{};       // where the pointer was when the loop began
    POINT cursor{};      // the keyboard's pointer
    MINMAXINFO limits{};
    bool outline = false;  // without full-window dragging an outline follows, the window moves at the end
};

bool MovesLeft(int edge)
{
    return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
}

bool MovesRight(int edge)
{
    return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
}

bool MovesTop(int edge)
{
    return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
}

bool MovesBottom(int edge)
{
    return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
}

// The rectangle the pointer asks for: moved, or the dragged edges followed
// within the tracking limits (the opposite edges stay).
RECT TrackedRect(const SizeMove& loop, POINT point)
{
    const int dx = point.x - loop.start.x, dy = point.y - loop.start.y;
    if (!loop.sizing)
        return Offset(loop.original, dx, dy);
    RECT r = loop.original;
    if (MovesLeft(loop.edge))
        r.left += dx;
    if (MovesRight(loop.edge))
        r.right += dx;
    if (MovesTop(loop.edge))
        r.top += dy;
    if (MovesBottom(loop.edge))
        r.bottom += dy;
    const POINT low = loop.limits.ptMinTrackSize;
    const POINT high{std::max(low.x, loop.limits.ptMaxTrackSize.x), std::max(low.y, loop.limits.ptMaxTrackSize.y)};
    const int width = std::clamp<int>(Width(r), low.x, high.x);
    const int height = std::clamp<int>(Height(r), low.y, high.y);
    if (MovesLeft(loop.edge))
        r.left = r.right - width;
    else
        r.right = r.left + width;
    if (MovesTop(loop.edge))
        r.top = r.bottom - height;
    else
        r.bottom = r.top + height;
    return r;
}

void Place(const SizeMove& loop, RECT screen)
{
    if (HWND parent = (GetWindowLongA(loop.handle, GWL_STYLE) & WS_CHILD) ? GetParent(loop.handle) : nullptr)
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&screen), 2);
    SetWindowPos(loop.handle, nullptr, screen.left, screen.top, Width(screen), Height(screen),
                 SWP_NOZORDER | SWP_NOACTIVATE | (loop.sizing ? 0u : UINT(SWP_NOSIZE)));
}

// The outline drawn inverted on the screen (drawn twice, it is gone).
void InvertOutline(const RECT& r)
{
    const int thickness = GetSystemMetrics(SM_CXFRAME);
    HDC screen = GetDC(nullptr);
    PatBlt(screen, r.left, r.top, Width(r), thickness, DSTINVERT);
    PatBlt(screen, r.left, r.bottom - thickness, Width(r), thickness, DSTINVERT);
    PatBlt(screen, r.left, r.top + thickness, thickness, Height(r) - 2 * thickness, DSTINVERT);
    PatBlt(screen, r.right - thickness, r.top + thickness, thickness, Height(r) - 2 * thickness, DSTINVERT);
    ReleaseDC(nullptr, screen);
}

// One step of the loop: the window may adjust the rectangle (WM_SIZING /
// WM_MOVING) before it is applied.
void Track(SizeMove& loop, POINT point)
{
    RECT next = TrackedRect(loop, point);
    SendMessageA(loop.handle, loop.sizing ? WM_SIZING : WM_MOVING, WPARAM(loop.sizing ? loop.edge : 0),
                 reinterpret_cast<LPARAM>(&next));
    if (EqualRect(&next, &loop.current))
        return;
    if (loop.outline) {
        InvertOutline(loop.current);
        InvertOutline(next);
    } else {
        Place(loop, next);
    }
    loop.current = next;
}

// An arrow key: in a size loop the first one picks the edge, the others (and
// every one in a move loop) move the pointer by a step.
void KeyStep(SizeMove& loop, WPARAM key)
{
    if (loop.sizing && loop.edge == 0) {
        loop.edge = key == VK_LEFT ? WMSZ_LEFT : key == VK_RIGHT ? WMSZ_RIGHT : key == VK_UP ? WMSZ_TOP : WMSZ_BOTTOM;
        return;
    }
    loop.cursor.x += key == VK_LEFT ? -kKeyStep : key == VK_RIGHT ? kKeyStep : 0;
    loop.cursor.y += key == VK_UP ? -kKeyStep : key == VK_DOWN ? kKeyStep : 0;
    Track(loop, loop.cursor);
}

// SC_MOVE / SC_SIZE: the window follows the pointer (or the arrow keys) until
// the button is released or Enter is pressed; Esc puts it back.
void MoveSizeLoop(const WindowPtr& window, WPARAM command, LPARAM lParam)
{
    const DWORD style = StyleOf(window);
    SizeMove loop;
    loop.handle = window->handle;
    loop.sizing = (command & 0xFFF0) == SC_SIZE;
    const bool byMouse = (command & 0x000F) != 0;
    loop.edge = loop.sizing ? int(command & 0x000F) : 0;
    if ((style & (WS_MAXIMIZE | WS_MINIMIZE)) || (loop.sizing && !(style & WS_THICKFRAME)) || loop.edge > WMSZ_BOTTOMRIGHT)
        return;
    if (byMouse && !ButtonHeld())
        return;  // the release came before the loop: nothing to follow
    GetWindowRect(loop.handle, &loop.original);
    loop.current = loop.original;
    if (byMouse)
        loop.start = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    else
        GetCursorPos(&loop.start);
    loop.cursor = loop.start;
    loop.limits = DefaultMinMaxInfo(window);
    SendMessageA(loop.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&loop.limits));
    BOOL fullDrag = TRUE;
    SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    loop.outline = !fullDrag;
    SendMessageA(loop.handle, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(loop.handle);
    if (loop.outline)
        InvertOutline(loop.current);
    bool cancelled = false;
    CaptureLoop(loop.handle, [&](const MSG& message) {
        switch (message.message) {
        case WM_MOUSEMOVE:
            if (byMouse)
                Track(loop, message.pt);
            return false;
        case WM_LBUTTONUP:
            if (byMouse)
                Track(loop, message.pt);
            return byMouse;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: return !byMouse;  // a click ends a keyboard loop where it is
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            switch (message.wParam) {
            case VK_ESCAPE: cancelled = true; return true;
            case VK_RETURN: return true;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN: KeyStep(loop, message.wParam); return false;
            default: return false;
            }
        default: return false;
        }
    });
    if (loop.outline)
        InvertOutline(loop.current);
    if (!IsWindow(loop.handle))
        return;
    if (loop.outline && !cancelled && !EqualRect(&loop.current, &loop.original))
        Place(loop, loop.current);
    if (!loop.outline && cancelled && !EqualRect(&loop.current, &loop.original))
        Place(loop, loop.original);
    if (GetCapture() == loop.handle)
        ReleaseCapture();
    SendMessageA(loop.handle, WM_EXITSIZEMOVE, 0, 0);
}

// ---- Caption buttons -----------------------------------------------------------------

void ShowPressed(const WindowPtr& window, LRESULT button)
{
    {
        std::lock_guard guard(window->lock);
        if (window->pressedButton == button)
            return;
        window->pressedButton = button;
    }
    Redraw(window, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

bool ButtonEnabled(const WindowPtr& window, LRESULT button)
{
    const DWORD style = StyleOf(window);
    switch (button) {
    case HTCLOSE: return !(window->windowClass->style & CS_NOCLOSE);
    case HTMAXBUTTON: return (style & WS_MAXIMIZEBOX) != 0;
    case HTMINBUTTON: return (style & WS_MINIMIZEBOX) != 0;
    default: return false;
    }
}

// A press on a caption button: drawn pushed while the pointer is over it; a
// release over it sends the command, a release elsewhere does nothing.
void TrackCaptionButton(const WindowPtr& window, LRESULT button, POINT at)
{
    const HWND handle = window->handle;
    if (!ButtonHeld())
        return;
    ShowPressed(window, button);
    SetCapture(handle);
    bool chosen = false;
    CaptureLoop(handle, [&](const MSG& message) {
        if (message.message != WM_MOUSEMOVE && message.message != WM_LBUTTONUP)
            return false;
        at = message.pt;
        const bool over = SendMessageA(handle, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == button;
        ShowPressed(window, over ? button : HTNOWHERE);
        chosen = over;
        return message.message == WM_LBUTTONUP;
    });
    if (!IsWindow(handle))
        return;
    ShowPressed(window, HTNOWHERE);
    if (GetCapture() == handle)
        ReleaseCapture();
    if (!chosen)
        return;
    const DWORD style = StyleOf(window);
    const WPARAM command = button == HTCLOSE       ? SC_CLOSE
                           : button == HTMINBUTTON ? ((style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE)
                                                   : ((style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
    SendMessageA(handle, WM_SYSCOMMAND, command, MAKELPARAM(at.x, at.y));
}

// ---- System menu and menu bar --------------------------------------------------------

// The system menu's items follow the window's state before it shows.
void UpdateSystemMenu(const WindowPtr& window, HMENU menu)
{
    const DWORD style = StyleOf(window);
    const bool maximized = (style & WS_MAXIMIZE) != 0, minimized = (style & WS_MINIMIZE) != 0;
    const auto state = [](bool enabled) { return UINT(MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)); };
    EnableMenuItem(menu, SC_RESTORE, state(maximized || minimized));
    EnableMenuItem(menu, SC_MOVE, state(!maximized));
    EnableMenuItem(menu, SC_SIZE, state(!maximized && !minimized && (style & WS_THICKFRAME)));
    EnableMenuItem(menu, SC_MINIMIZE, state(!minimized && (style & WS_MINIMIZEBOX)));
    EnableMenuItem(menu, SC_MAXIMIZE, state(!maximized && (style & WS_MAXIMIZEBOX)));
    EnableMenuItem(menu, SC_CLOSE, state(ButtonEnabled(window, HTCLOSE)));
}

// The system menu opens below the system-menu box, at the client area's left edge.
void OpenSystemMenu(const WindowPtr& window, bool byClick)
{
    if (!(StyleOf(window) & WS_SYSMENU))
        return;
    HMENU menu = GetSystemMenu(window->handle, FALSE);
    if (!menu)
        return;
    UpdateSystemMenu(window, menu);
    RECT frame;
    GetWindowRect(window->handle, &frame);
    const RECT client = DefaultClientRect(StyleOf(window) & ~(WS_VSCROLL | WS_HSCROLL), ExStyleOf(window), false,
                                          Width(frame), Height(frame));
    TrackSystemMenu(window->handle, POINT{frame.left + client.left, frame.top + client.top}, byClick);
}

// SC_KEYMENU: a space opens the system menu, another character the menu-bar
// item of that mnemonic, none (Alt or F10 alone) the bar at its first item.
void KeyMenu(const WindowPtr& window, char16_t key)
{
    if (StyleOf(window) & WS_CHILD) {
        // A child's keys reach the menus of its top-level window.
        SendMessageA(RootOf(window)->handle, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(key));
        return;
    }
    if (key == u' ') {
        OpenSystemMenu(window, false);
        return;
    }
    if (GetMenu(window->handle)) {
        TrackMenuBar(window->handle, nullptr, key);
        return;
    }
    if (key)
        MessageBeep(0);
}

bool IsSideOf(int key, BYTE menuKey)
{
    return menuKey == VK_MENU && (key == VK_LMENU || key == VK_RMENU);
}

// Whether a key or button other than the menu key went down since it was
// pressed, or is held now.
bool OtherKeysSince(BYTE menuKey)
{
    BYTE now[256];
    GetKeyboardState(now);
    for (int key = 0; key < 256; ++key) {
        if (key == menuKey || IsSideOf(key, menuKey))
            continue;
        if ((now[key] & 0x80) || ((now[key] ^ t_togglesAtPress[key]) & 0x01))
            return true;
    }
    return false;
}

}  // namespace

LRESULT DefaultSysCommand(const WindowPtr& window, WPARAM command, LPARAM lParam)
{
    const HWND handle = window->handle;
    switch (command & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE: MoveSizeLoop(window, command, lParam); break;
    case SC_CLOSE: SendMessageA(handle, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(handle, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(handle, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(handle, SW_RESTORE); break;
    case SC_KEYMENU: KeyMenu(window, char16_t(lParam)); break;
    case SC_MOUSEMENU:
        if ((command & 0x000F) == HTSYSMENU) {
            OpenSystemMenu(window, true);
        } else {
            const POINT click{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            TrackMenuBar(handle, &click, 0);
        }
        break;
    default: break;
    }
    return 0;
}

LRESULT DefaultNonClientButton(const WindowPtr& window, UINT message, WPARAM hit, LPARAM lParam)
{
    const HWND handle = window->handle;
    const DWORD style = StyleOf(window);
    if (message == WM_NCLBUTTONDBLCLK && hit != HTVSCROLL && hit != HTHSCROLL) {
        // A double click on the caption maximises or restores, on the system-menu box closes.
        if (hit == HTCAPTION && (style & WS_MAXIMIZEBOX))
            SendMessageA(handle, WM_SYSCOMMAND, (style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (hit == HTSYSMENU && (style & WS_SYSMENU) && ButtonEnabled(window, HTCLOSE))
            SendMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    }
    switch (hit) {
    case HTCAPTION: SendMessageA(handle, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam); break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        SendMessageA(handle, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), lParam);
        break;
    case HTSYSMENU:
        if (style & WS_SYSMENU)
            SendMessageA(handle, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
        break;
    case HTMENU: SendMessageA(handle, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam); break;
    case HTVSCROLL:
    case HTHSCROLL:
        if (ButtonHeld())
            TrackFrameScrollBar(window, hit == HTVSCROLL ? SB_VERT : SB_HORZ,
                                POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
        if (ButtonEnabled(window, LRESULT(hit)))
            TrackCaptionButton(window, LRESULT(hit), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    default: break;
    }
    return 0;
}

void DefaultMenuKey(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSKEYDOWN:
        if (lParam & (LPARAM(1) << 30))
            break;  // a repeat
        t_menuKey = (wParam == VK_MENU || wParam == VK_F10) ? BYTE(wParam) : 0;
        if (t_menuKey)
            GetKeyboardState(t_togglesAtPress);
        break;
    case WM_SYSKEYUP: {
        const bool alone = wParam == t_menuKey && t_menuKey && !OtherKeysSince(t_menuKey);
        t_menuKey = 0;
        if (alone)
            SendMessageA(window->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        break;
    }
    case WM_SYSCHAR:
        t_menuKey = 0;
        if (lParam & (LPARAM(1) << 29))  // with Alt held
            SendMessageA(window->handle, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        break;
    default: break;
    }
}

}  // namespace marlevo::user
