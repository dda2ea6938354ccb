// Injected input: routing to the owning thread's queue, and turning raw
// pointer and key events into messages on that thread (hit testing,
// WM_SETCURSOR, WM_MOUSEACTIVATE, double clicks, mouse-leave tracking, key
// state), plus TranslateMessage on a US keyboard layout.
#include <algorithm>
#include <cstdlib>

#include "platform/user/Inject.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

constexpr DWORD kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;  // half of the double-click rectangle (4 x 4)

thread_local BYTE t_keys[256];
thread_local DWORD t_messagePos = 0;
thread_local LONG t_messageTime = 0;

struct Routed {
    WindowPtr window;
    LRESULT hit = HTNOWHERE;
};

bool IsMouse(const InputEvent& event)
{
    return event.kind != InputEvent::Kind::Key;
}

bool RangeAccepts(UINT filterMin, UINT filterMax, UINT first, UINT last)
{
    if (!filterMin && !filterMax)
        return true;
    return filterMin <= last && filterMax >= first;
}

// Geometric routing, without messages: capture, then the window under the point.
WindowPtr GeometricTarget(POINT point)
{
    if (HWND capture = GetCapture())
        if (WindowPtr window = LookupWindow(capture))
            return window;
    WindowPtr top = TopLevelAt(point, nullptr);
    return top ? DeepestChildAt(top, point, 0) : nullptr;
}

// Full routing on the owner thread: WM_NCHITTEST, with HTTRANSPARENT
// handing the point to the parent or to the top-level window below.
Routed RouteMouse(POINT point, DWORD threadId)
{
    if (HWND capture = GetCapture())
        if (WindowPtr window = LookupWindow(capture))
            return Routed{window, HTCLIENT};
    WindowPtr top = TopLevelAt(point, nullptr);
    for (int guard = 0; top && guard < 4096; ++guard) {
        WindowPtr window = DeepestChildAt(top, point, 0);
        while (window) {
            const LRESULT hit = window->threadId == threadId
                                    ? SendMessageA(window->handle, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y))
                                    : DefaultHitTest(window, point);
            if (hit != HTTRANSPARENT)
                return Routed{window, hit};
            window = (StyleOf(window) & WS_CHILD) ? ParentOf(window) : nullptr;
        }
        top = TopLevelAt(point, top);
    }
    return Routed{};
}

WPARAM MouseKeyState()
{
    auto& state = Input();
    std::lock_guard guard(state.lock);
    WPARAM keys = 0;
    if (state.asyncKeys[VK_LBUTTON] & 0x80)
        keys |= MK_LBUTTON;
    if (state.asyncKeys[VK_RBUTTON] & 0x80)
        keys |= MK_RBUTTON;
    if (state.asyncKeys[VK_MBUTTON] & 0x80)
        keys |= MK_MBUTTON;
    if (state.asyncKeys[VK_SHIFT] & 0x80)
        keys |= MK_SHIFT;
    if (state.asyncKeys[VK_CONTROL] & 0x80)
        keys |= MK_CONTROL;
    return keys;
}

UINT ButtonMessage(const InputEvent& event)
{
    static const UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    const int button = std::clamp(event.button, 0, 2);
    return event.kind == InputEvent::Kind::ButtonDown ? kDown[button] : kDown[button] + 1;
}

// Turns a down into a double click when the click repeats in time and place
// and the class asks for them (the frame always gets its own double clicks).
UINT ApplyDoubleClick(UINT message, const WindowPtr& window, const InputEvent& event, bool nonClient)
{
    if (event.kind != InputEvent::Kind::ButtonDown)
        return message;
    auto& state = Input();
    std::lock_guard guard(state.lock);
    const bool repeat = state.lastClickWindow == window->handle && state.lastClickButton == event.button &&
                        event.time - state.lastClickTime <= kDoubleClickMs &&
                        std::abs(event.point.x - state.lastClickPoint.x) <= kDoubleClickSlop &&
                        std::abs(event.point.y - state.lastClickPoint.y) <= kDoubleClickSlop;
    if (repeat && (nonClient || (window->windowClass->style & CS_DBLCLKS))) {
        state.lastClickWindow = nullptr;  // a third click starts again
        return message + 2;
    }
    state.lastClickWindow = window->handle;
    state.lastClickButton = event.button;
    state.lastClickTime = event.time;
    state.lastClickPoint = event.point;
    return message;
}

// Posts the leave message when the pointer left the tracked window (or moved
// between its client and non-client areas).
void CheckLeave(const WindowPtr& window, LRESULT hit)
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
        if (stillInside)
            return;
        state.tracked = nullptr;
        state.trackFlags = 0;
    }
    PostMessageA(tracked, (flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

void SetThreadKey(BYTE key, bool down)
{
    if (down) {
        if (!(t_keys[key] & 0x80))
            t_keys[key] ^= 0x01;  // toggled on each press
        t_keys[key] |= 0x80;
    } else {
        t_keys[key] &= BYTE(~0x80);
    }
}

// Returns false when the event was consumed without a message.
bool TranslateMouse(const InputEvent& event, DWORD threadId, MSG& message, bool sideEffects)
{
    const bool captured = GetCapture() != nullptr;
    Routed routed;
    if (sideEffects) {
        routed = RouteMouse(event.point, threadId);
    } else {
        routed.window = GeometricTarget(event.point);
        routed.hit = routed.window ? (captured ? HTCLIENT : DefaultHitTest(routed.window, event.point)) : HTNOWHERE;
    }
    if (sideEffects)
        CheckLeave(routed.window, routed.hit);
    WindowPtr window = routed.window;
    if (!window)
        return false;
    if (window->threadId != threadId) {
        if (sideEffects)
            if (auto queue = QueueOfThread(window->threadId))
                queue->PushInput(event);  // the window changed hands since the event was routed
        return false;
    }
    UINT id = WM_MOUSEMOVE;
    if (event.kind == InputEvent::Kind::ButtonDown || event.kind == InputEvent::Kind::ButtonUp)
        id = ButtonMessage(event);
    if (event.kind == InputEvent::Kind::Wheel) {
        HWND focus = GetFocus();
        WindowPtr target = focus ? LookupWindow(focus) : nullptr;
        if (target && target->threadId == threadId)
            window = target;
        message = MakeMessage(window->handle, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyState(), WORD(SHORT(event.wheelDelta))),
                              MAKELPARAM(event.point.x, event.point.y));
        message.pt = event.point;
        return true;
    }
    LRESULT hit = routed.hit;
    const WindowPtr root = RootOf(window);
    if (!captured && (StyleOf(root) & WS_DISABLED))
        hit = HTERROR;  // a disabled (modal owner) window takes no clicks
    if (sideEffects && !captured)
        SendMessageA(window->handle, WM_SETCURSOR, WPARAM(window->handle), MAKELPARAM(WORD(SHORT(hit)), id));
    if (hit == HTERROR || hit == HTNOWHERE) {
        if (hit == HTERROR || id != WM_MOUSEMOVE)
            return false;
    }
    if (sideEffects && !captured && event.kind == InputEvent::Kind::ButtonDown && root->handle != GetActiveWindow()) {
        const LRESULT answer =
            SendMessageA(window->handle, WM_MOUSEACTIVATE, WPARAM(root->handle), MAKELPARAM(WORD(SHORT(hit)), id));
        if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0) &&
            !(ExStyleOf(root) & WS_EX_NOACTIVATE))
            ActivateWindow(root->handle, WA_CLICKACTIVE);
        if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
            return false;
        if (!IsWindow(window->handle))
            return false;
    }
    if (sideEffects && !captured && hit == HTCLIENT && event.kind == InputEvent::Kind::ButtonDown) {
        NotifyParents(window, id, &event.point);
        if (!IsWindow(window->handle))
            return false;
    }
    if (sideEffects)
        id = ApplyDoubleClick(id, window, event, !captured && hit != HTCLIENT);
    if (captured || hit == HTCLIENT) {
        POINT client = event.point;
        const POINT origin = ClientScreenOrigin(window);
        client.x -= origin.x;
        client.y -= origin.y;
        message = MakeMessage(window->handle, id, MouseKeyState(), MAKELPARAM(WORD(SHORT(client.x)), WORD(SHORT(client.y))));
    } else {
        message = MakeMessage(window->handle, id - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit),
                              MAKELPARAM(WORD(SHORT(event.point.x)), WORD(SHORT(event.point.y))));
    }
    message.pt = event.point;
    message.time = event.time;
    return true;
}

BYTE ScanCode(BYTE key)
{
    static const BYTE kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (key >= 'A' && key <= 'Z')
        return kLetters[key - 'A'];
    if (key >= '1' && key <= '9')
        return BYTE(0x02 + key - '1');
    switch (key) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    default: return key >= VK_F1 && key <= VK_F10 ? BYTE(0x3B + key - VK_F1) : 0;
    }
}

bool TranslateKey(const InputEvent& event, DWORD threadId, MSG& message)
{
    HWND focus = GetFocus();
    WindowPtr target = focus ? LookupWindow(focus) : nullptr;
    bool sys = false;
    if (!target || target->threadId != threadId) {
        HWND active = GetActiveWindow();
        target = active ? LookupWindow(active) : nullptr;
        sys = true;  // without a focus window, keys go to the active window as system keys
    }
    if (!target || target->threadId != threadId)
        return false;
    const bool altDown = (t_keys[VK_MENU] & 0x80) != 0 || (event.virtualKey == VK_MENU && event.keyDown);
    sys = sys || altDown || event.virtualKey == VK_F10 || event.virtualKey == VK_MENU;
    const bool wasDown = (t_keys[event.virtualKey] & 0x80) != 0;
    UINT id = event.keyDown ? WM_KEYDOWN : WM_KEYUP;
    if (sys)
        id += WM_SYSKEYDOWN - WM_KEYDOWN;
    LPARAM lParam = 1 | (LPARAM(ScanCode(event.virtualKey)) << 16);
    if (altDown && event.keyDown)
        lParam |= LPARAM(1) << 29;
    if (wasDown || !event.keyDown)
        lParam |= LPARAM(1) << 30;
    if (!event.keyDown)
        lParam |= LPARAM(1) << 31;
    SetThreadKey(event.virtualKey, event.keyDown);
    message = MakeMessage(target->handle, id, event.virtualKey, LPARAM(DWORD(lParam)));
    message.time = event.time;
    return true;
}

// The character a key gives on a US layout, 0 for none.
char16_t KeyCharacter(BYTE key, bool shift, bool caps, bool control)
{
    if (control) {
        if (key >= 'A' && key <= 'Z')
            return char16_t(key - 'A' + 1);
        return 0;
    }
    if (key >= 'A' && key <= 'Z')
        return char16_t((shift != caps) ? key : key + ('a' - 'A'));
    if (key >= '0' && key <= '9')
        return shift ? char16_t(")!@#$%^&*("[key - '0']) : char16_t(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return char16_t('0' + key - VK_NUMPAD0);
    struct Pair {
        BYTE key;
        char plain, shifted;
    };
    static const Pair kPairs[] = {{VK_OEM_1, ';', ':'},  {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
                                  {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                                  {VK_OEM_3, '`', '~'},  {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},
                                  {VK_OEM_6, ']', '}'},  {VK_OEM_7, '\'', '"'},    {VK_SPACE, ' ', ' '},
                                  {VK_RETURN, '\r', '\r'}, {VK_TAB, '\t', '\t'},    {VK_BACK, '\b', '\b'},
                                  {VK_ESCAPE, 0x1B, 0x1B}, {VK_MULTIPLY, '*', '*'}, {VK_ADD, '+', '+'},
                                  {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},  {VK_DIVIDE, '/', '/'}};
    for (const Pair& pair : kPairs)
        if (pair.key == key)
            return char16_t(BYTE(shift ? pair.shifted : pair.plain));
    return 0;
}

void Route(const InputEvent& event, WindowPtr window)
{
    if (!window) {
        // Nothing under the pointer: the foreground thread takes it (a capture set
        // before it is read gets it; a tracked window hears it was left).
        HWND fallback;
        {
            auto& state = Input();
            std::lock_guard guard(state.lock);
            fallback = state.active ? state.active : state.tracked;
        }
        window = fallback ? LookupWindow(fallback) : nullptr;
        if (!window)
            return;
    }
    if (auto queue = QueueOfThread(window->threadId))
        queue->PushInput(event);
}

}  // namespace

bool TakeInputMessage(ThreadQueue& queue, MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    for (int guard = 0; guard < int(MARLEVO_MAX_POSTED_MESSAGES); ++guard) {
        InputEvent event;
        if (!queue.TakeInput(event, false))
            return false;
        const bool accepted = IsMouse(event)
                                  ? RangeAccepts(filterMin, filterMax, WM_MOUSEFIRST, WM_MOUSELAST) ||
                                        RangeAccepts(filterMin, filterMax, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK)
                                  : RangeAccepts(filterMin, filterMax, WM_KEYFIRST, WM_KEYLAST);
        if (!accepted)
            return false;
        if (filter && filter != reinterpret_cast<HWND>(intptr_t(-1))) {
            MSG probe{};
            const bool has = IsMouse(event) ? TranslateMouse(event, queue.ThreadId(), probe, false) : true;
            if (has && IsMouse(event) && probe.hwnd != filter && !IsChild(filter, probe.hwnd))
                return false;
        }
        if (!remove) {
            if (IsMouse(event) ? TranslateMouse(event, queue.ThreadId(), message, false)
                               : (message = MakeMessage(GetFocus(), event.keyDown ? WM_KEYDOWN : WM_KEYUP, event.virtualKey, 0),
                                  true))
                return true;
            return false;
        }
        queue.TakeInput(event, true);
        const bool made = IsMouse(event) ? TranslateMouse(event, queue.ThreadId(), message, true)
                                         : TranslateKey(event, queue.ThreadId(), message);
        if (made && IsMouse(event) && HasHook(WH_MOUSE)) {
            MOUSEHOOKSTRUCT hook{message.pt, message.hwnd, UINT(HTCLIENT), 0};
            if (CallHooks(WH_MOUSE, HC_ACTION, message.message, reinterpret_cast<LPARAM>(&hook)))
                continue;  // the hook took it
        }
        if (made && !IsMouse(event) && HasHook(WH_KEYBOARD) &&
            CallHooks(WH_KEYBOARD, HC_ACTION, message.wParam, message.lParam))
            continue;
        if (made) {
            if (IsMouse(event) && (event.kind == InputEvent::Kind::ButtonDown || event.kind == InputEvent::Kind::ButtonUp))
                SetThreadKey(BYTE(event.button == 0 ? VK_LBUTTON : event.button == 1 ? VK_RBUTTON : VK_MBUTTON),
                             event.kind == InputEvent::Kind::ButtonDown);
            return true;
        }
    }
    return false;
}

void NoteRetrieved(const MSG& message)
{
    t_messagePos = DWORD(MAKELONG(WORD(SHORT(message.pt.x)), WORD(SHORT(message.pt.y))));
    t_messageTime = LONG(message.time);
}

void InjectMouseMove(POINT screen)
{
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        state.cursor = screen;
    }
    InputEvent event;
    event.kind = InputEvent::Kind::Move;
    event.point = screen;
    event.time = GetTickCount();
    Route(event, GeometricTarget(screen));
}

void InjectMouseButton(MouseButton button, bool down)
{
    InputEvent event;
    event.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    event.button = int(button);
    event.time = GetTickCount();
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        event.point = state.cursor;
        const BYTE key = button == MouseButton::Left ? VK_LBUTTON : button == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
        state.asyncKeys[key] = down ? 0x80 : 0;
    }
    Route(event, GeometricTarget(event.point));
}

void InjectClick(POINT screen, MouseButton button)
{
    InjectMouseMove(screen);
    InjectMouseButton(button, true);
    InjectMouseButton(button, false);
}

void InjectMouseWheel(int delta)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Wheel;
    event.wheelDelta = delta;
    event.time = GetTickCount();
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        event.point = state.cursor;
    }
    HWND focus = GetFocus();
    Route(event, focus ? LookupWindow(focus) : GeometricTarget(event.point));
}

void InjectKey(BYTE virtualKey, bool down)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.virtualKey = virtualKey;
    event.keyDown = down;
    event.time = GetTickCount();
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        state.asyncKeys[virtualKey] = down ? 0x80 : 0;
    }
    HWND target = GetFocus();
    if (!target)
        target = GetActiveWindow();
    if (WindowPtr window = target ? LookupWindow(target) : nullptr)
        Route(event, window);
}

void ResetInputState()
{
    auto& state = Input();
    std::lock_guard guard(state.lock);
    state.active = state.focus = state.capture = state.tracked = state.lastClickWindow = nullptr;
    state.trackFlags = 0;
    state.lastClickButton = -1;
    std::fill(std::begin(state.asyncKeys), std::end(state.asyncKeys), BYTE(0));
    std::fill(std::begin(t_keys), std::end(t_keys), BYTE(0));
}

}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

BOOL TranslateMessage(const MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return message && (message->message == WM_KEYUP || message->message == WM_SYSKEYUP) ? TRUE : FALSE;
    const BYTE key = BYTE(message->wParam);
    const bool shift = (t_keys[VK_SHIFT] & 0x80) != 0;
    const bool caps = (t_keys[VK_CAPITAL] & 0x01) != 0;
    const bool control = (t_keys[VK_CONTROL] & 0x80) != 0 && !(t_keys[VK_MENU] & 0x80);
    const char16_t character = KeyCharacter(key, shift, caps, control);
    if (character) {
        const UINT id = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        MSG made = MakeMessage(message->hwnd, id, WPARAM(character), message->lParam);
        made.time = message->time;
        CurrentQueue()->PostFront(made);
    }
    return TRUE;
}

SHORT GetKeyState(int virtualKey)
{
    const BYTE value = t_keys[BYTE(virtualKey)];
    return SHORT(((value & 0x80) ? 0x8000 : 0) | (value & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    auto& state = Input();
    std::lock_guard guard(state.lock);
    return (state.asyncKeys[BYTE(virtualKey)] & 0x80) ? SHORT(0x8000) : SHORT(0);
}

BOOL GetKeyboardState(PBYTE state)
{
    if (!state)
        return FALSE;
    std::copy(std::begin(t_keys), std::end(t_keys), state);
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    auto& state = Input();
    std::lock_guard guard(state.lock);
    *point = state.cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    InjectMouseMove(POINT{x, y});
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    auto& state = Input();
    std::lock_guard guard(state.lock);
    HCURSOR previous = state.cursorShape;
    state.cursorShape = cursor;
    return previous;
}

HCURSOR GetCursor()
{
    auto& state = Input();
    std::lock_guard guard(state.lock);
    return state.cursorShape;
}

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
        track->dwHoverTime = 0;
        return TRUE;
    }
    WindowPtr window = LookupWindow(track->hwndTrack);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (track->dwFlags & TME_CANCEL) {
        std::lock_guard guard(state.lock);
        if (state.tracked == track->hwndTrack) {
            state.trackFlags &= ~(track->dwFlags & (TME_LEAVE | TME_HOVER));
            if (!(state.trackFlags & (TME_LEAVE | TME_HOVER)))
                state.tracked = nullptr;
        }
        return TRUE;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    WindowPtr under = GeometricTarget(cursor);
    const bool nonClient = (track->dwFlags & TME_NONCLIENT) != 0;
    const bool inside = under == window && ((DefaultHitTest(window, cursor) == HTCLIENT) != nonClient);
    if (!inside) {
        // Asking while the pointer is elsewhere gets the leave message at once.
        if (track->dwFlags & TME_LEAVE)
            PostMessageA(track->hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    std::lock_guard guard(state.lock);
    state.tracked = track->hwndTrack;
    state.trackFlags = track->dwFlags & (TME_LEAVE | TME_HOVER | TME_NONCLIENT);
    return TRUE;
}

DWORD GetMessagePos()
{
    return t_messagePos;
}

LONG GetMessageTime()
{
    return t_messageTime;
}

UINT GetDoubleClickTime()
{
    return kDoubleClickMs;
}
