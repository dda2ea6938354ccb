// Injected input: routing to the owning thread's queue, and turning raw
// pointer and key events into messages on that thread (hit testing,
// WM_SETCURSOR, WM_MOUSEACTIVATE, double clicks, mouse-leave tracking, key
// state), plus TranslateMessage on a US keyboard layout.
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/display/Cursor.h"
#include "platform/user/Inject.h"
#include "platform/user/Keyboard.h"
#include "platform/user/KeyboardInternal.h"
#include "platform/user/SystemProfile.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// Carries input from the injecting thread to the messages a window's thread takes. The Inject
// functions update the shared device state, stamp an event with its time, and hand it to the queue
// of the thread owning the target. That thread calls TakeInputMessage, which routes pointer events
// afresh, since windows may have changed meanwhile, and builds the message. Device state lives in
// Input() under its lock; t_keys is each thread's own view and moves on as that thread takes its
// input, so GetAsyncKeyState can be ahead of GetKeyState.
constexpr DWORD kDefaultDoubleClickMs = 500;
// Atomic because it is read and set from different threads without the Input() lock.
std::atomic<DWORD> g_doubleClickMs{kDefaultDoubleClickMs};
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
    return event.kind != InputEvent::Kind::Key && event.kind != InputEvent::Kind::Character;
}

// Tests two inclusive ranges for overlap; a filter of 0 and 0 accepts everything. A filter of
// 0x0102 to 0x0110 overlaps 0x0100 to 0x0108, since 0x0102 <= 0x0108 and 0x0110 >= 0x0100.
bool RangeAccepts(UINT filterMin, UINT filterMax, UINT first, UINT last)
{
    if (!filterMin && !filterMax)
        return true;
    return filterMin <= last && filterMax >= first;
}

// The deepest window at the point inside the first visible, enabled
// sibling beneath the child (later in z-order); null when there is none.
WindowPtr SiblingBeneathAt(const WindowPtr& child, POINT point)
{
    WindowPtr parent = ParentOf(child);
    if (!parent)
        return nullptr;
    const POINT origin = ClientScreenOrigin(parent);
    // The siblings' rectangles are compared in the parent's client coordinates, while
    // DeepestChildAt below is given the screen point.
    const POINT inClient{point.x - origin.x, point.y - origin.y};
    const std::vector<HWND> siblings = ChildrenOf(parent);
    auto at = std::find(siblings.begin(), siblings.end(), child->handle);
    if (at == siblings.end())
        return nullptr;
    for (++at; at != siblings.end(); ++at) {
        WindowPtr record = LookupWindow(*at);
        if (!record || !(StyleOf(record) & WS_VISIBLE))
            continue;
        // Right and bottom are exclusive: a sibling spanning 10 to 20 contains 19 but not 20, so
        // touching siblings do not both claim an edge.
        const RECT r = WindowRectOf(record);
        if (inClient.x < r.left || inClient.y < r.top || inClient.x >= r.right || inClient.y >= r.bottom)
            continue;
        // A disabled sibling ends the search instead of being skipped, so the caller falls back to
        // the parent and not to a control hidden further below.
        if (StyleOf(record) & WS_DISABLED)
            return nullptr;
        return DeepestChildAt(record, point, 0);
    }
    return nullptr;
}

// Full routing on the owner thread: WM_NCHITTEST, with HTTRANSPARENT
// handing the point to the sibling beneath (a group box over the controls
// it frames), else to the parent or to the top-level window below.
Routed RouteMouse(POINT point, DWORD threadId)
{
    // Capture overrides hit testing: the window gets the point as client area even when the
    // pointer is outside it.
    if (HWND capture = GetCapture())
        if (WindowPtr window = LookupWindow(capture))
            return Routed{window, HTCLIENT};
    WindowPtr top = TopLevelAt(point, nullptr);
    // Both loops are bounded so that windows which keep answering HTTRANSPARENT, or change the
    // tree while answering, cannot hold the thread here forever.
    for (int guard = 0; top && guard < 4096; ++guard) {
        WindowPtr window = DeepestChildAt(top, point, 0);
        for (int steps = 0; window && steps < 4096; ++steps) {
            // Only this thread's windows are asked by message; for another thread's window the
            // default hit test is computed here, without waiting on that thread.
            const LRESULT hit = window->threadId == threadId
                                    ? SendMessageA(window->handle, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y))
                                    : DefaultHitTest(window, point);
            if (hit != HTTRANSPARENT)
                return Routed{window, hit};
            // A transparent window that is no child has neither sibling nor parent to hand the
            // point to; null leaves the inner loop, and the search goes on with the next top-level
            // window beneath.
            if (!(StyleOf(window) & WS_CHILD)) {
                window = nullptr;
            } else if (WindowPtr beneath = SiblingBeneathAt(window, point)) {
                window = beneath;
            } else {
                window = ParentOf(window);
            }
        }
        top = TopLevelAt(point, top);
    }
    return Routed{};
}

}  // namespace

WPARAM MouseKeyState()
{
    // The device keeps the physical buttons; messages tell the logical ones.
    const bool swapped = GetUserProfile().swapMouseButtons;
    auto& state = Input();
    std::lock_guard guard(state.lock);
    WPARAM keys = 0;
    // With swapped buttons MK_LBUTTON is read from the physical right button. InjectMouseButton
    // stores the physical key, so the swap is applied here and not there.
    if (state.asyncKeys[swapped ? VK_RBUTTON : VK_LBUTTON] & 0x80)
        keys |= MK_LBUTTON;
    if (state.asyncKeys[swapped ? VK_LBUTTON : VK_RBUTTON] & 0x80)
        keys |= MK_RBUTTON;
    if (state.asyncKeys[VK_MBUTTON] & 0x80)
        keys |= MK_MBUTTON;
    if (state.asyncKeys[VK_SHIFT] & 0x80)
        keys |= MK_SHIFT;
    if (state.asyncKeys[VK_CONTROL] & 0x80)
        keys |= MK_CONTROL;
    return keys;
}

namespace {

UINT ButtonMessage(const InputEvent& event)
{
    static const UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    const int button = std::clamp(event.button, 0, 2);
    // Relies on the message numbering: each button's up follows its down by 1, and its double
    // click by 2, as WM_LBUTTONDOWN 0x0201, WM_LBUTTONUP 0x0202 and WM_LBUTTONDBLCLK 0x0203.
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
    // All limits are inclusive. At the default 500 ms, presses of one button at (100, 100) and
    // then (102, 98), 300 ms apart in the same window, pair up; a second press at (103, 100) does
    // not, as 3 exceeds the slop.
    const bool repeat = state.lastClickWindow == window->handle && state.lastClickButton == event.button &&
                        event.time - state.lastClickTime <= g_doubleClickMs.load() &&
                        std::abs(event.point.x - state.lastClickPoint.x) <= kDoubleClickSlop &&
                        std::abs(event.point.y - state.lastClickPoint.y) <= kDoubleClickSlop;
    if (repeat && (nonClient || (window->windowClass->style & CS_DBLCLKS))) {
        state.lastClickWindow = nullptr;  // a third click starts again
        return message + 2;
    }
    // A press that does not complete a pair becomes the first click of a possible next one, even
    // in a window whose class wants no double clicks.
    state.lastClickWindow = window->handle;
    state.lastClickButton = event.button;
    state.lastClickTime = event.time;
    state.lastClickPoint = event.point;
    return message;
}

// Returns false when the event was consumed without a message.
bool TranslateMouse(const InputEvent& event, DWORD threadId, MSG& message, bool sideEffects)
{
    // Read before any message is sent, so a handler that sets or releases capture does not change
    // how the rest of this event is treated.
    const bool captured = GetCapture() != nullptr;
    Routed routed;
    if (sideEffects) {
        routed = RouteMouse(event.point, threadId);
    } else {
        routed.window = GeometricTarget(event.point);
        routed.hit = routed.window ? (captured ? HTCLIENT : DefaultHitTest(routed.window, event.point)) : HTNOWHERE;
    }
    // Comes before the null check, so tracking is updated also when the pointer is over no window.
    if (sideEffects)
        TrackPointer(routed.window, routed.hit, event.point);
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
    // The wheel prefers this thread's focus window over the one under the pointer, and skips
    // cursor, activation and double-click handling. The delta sits in the high word as a signed
    // 16-bit value: -120 is stored as 0xFF88 and GET_WHEEL_DELTA_WPARAM gives -120 back. The
    // position stays in screen coordinates.
    if (event.kind == InputEvent::Kind::Wheel) {
        HWND focus = GetFocus();
        WindowPtr target = focus ? LookupWindow(focus) : nullptr;
        if (target && target->threadId == threadId)
            window = target;
        message = MakeMessage(window->handle, WM_MOUSEWHEEL, MAKEWPARAM(event.keys, WORD(SHORT(event.wheelDelta))),
                              MAKELPARAM(event.point.x, event.point.y));
        message.pt = event.point;
        return true;
    }
    LRESULT hit = routed.hit;
    const WindowPtr root = RootOf(window);
    if (!captured && (StyleOf(root) & WS_DISABLED))
        hit = HTERROR;  // a disabled (modal owner) window takes no clicks
    // Sent even when the hit is HTERROR: the window can still react to a press on a disabled
    // owner, though the event itself is dropped just below.
    if (sideEffects && !captured)
        SendMessageA(window->handle, WM_SETCURSOR, WPARAM(window->handle), MAKELPARAM(WORD(SHORT(hit)), id));
    // HTERROR drops everything; HTNOWHERE drops buttons but lets a move through, which then goes
    // out as a non-client move.
    if (hit == HTERROR || hit == HTNOWHERE) {
        if (hit == HTERROR || id != WM_MOUSEMOVE)
            return false;
    }
    if (sideEffects && !captured && event.kind == InputEvent::Kind::ButtonDown && root->handle != GetActiveWindow()) {
        const LRESULT answer =
            SendMessageA(window->handle, WM_MOUSEACTIVATE, WPARAM(root->handle), MAKELPARAM(WORD(SHORT(hit)), id));
        // An answer of 0 counts as MA_ACTIVATE. MA_NOACTIVATE leaves the activation alone yet
        // still delivers the press; the two EAT answers discard it after the activation has been
        // decided.
        if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0) &&
            !(ExStyleOf(root) & WS_EX_NOACTIVATE))
            ActivateWindow(root->handle, WA_CLICKACTIVE);
        if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
            return false;
        // The window may have been destroyed while it answered or while activation ran; no press
        // is made for a dead handle.
        if (!IsWindow(window->handle))
            return false;
    }
    // The parents hear of the press before the window does, and with the plain down message, since
    // the double-click step comes later.
    if (sideEffects && !captured && hit == HTCLIENT && event.kind == InputEvent::Kind::ButtonDown) {
        NotifyParents(window, id, &event.point);
        if (!IsWindow(window->handle))
            return false;
    }
    // Only when the event is really taken, because this overwrites the remembered click; doing it
    // on a peek would make the later take of the same press look like a repeat.
    if (sideEffects)
        id = ApplyDoubleClick(id, window, event, !captured && hit != HTCLIENT);
    if (captured || hit == HTCLIENT) {
        POINT client = event.point;
        const POINT origin = ClientScreenOrigin(window);
        // Client coordinates can be negative under capture: x 90 with the client area starting at
        // 100 gives -10, packed as 0xFFF6, so readers must take the words as signed.
        client.x -= origin.x;
        client.y -= origin.y;
        // The buttons as they were at the event: a move queued before a
        // release still carries the button it was made with.
        message = MakeMessage(window->handle, id, event.keys, MAKELPARAM(WORD(SHORT(client.x)), WORD(SHORT(client.y))));
    } else {
        // Client and non-client mouse messages are numbered in the same order, so shifting the
        // base is enough: WM_LBUTTONDOWN 0x0201 - 0x0200 + 0x00A0 = 0x00A1, WM_NCLBUTTONDOWN.
        // These carry the hit code and screen coordinates.
        message = MakeMessage(window->handle, id - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit),
                              MAKELPARAM(WORD(SHORT(event.point.x)), WORD(SHORT(event.point.y))));
    }
    message.pt = event.point;
    message.time = event.time;
    return true;
}

// A key event becomes WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP with Alt (unless
// Ctrl is down too), for F10, or when no window of the thread has the focus.
bool TranslateKey(const InputEvent& event, DWORD threadId, MSG& message, bool sideEffects)
{
    HWND focus = GetFocus();
    WindowPtr target = focus ? LookupWindow(focus) : nullptr;
    bool sys = false;
    if (!target || target->threadId != threadId) {
        HWND active = GetActiveWindow();
        target = active ? LookupWindow(active) : nullptr;
        sys = true;  // without a focus window, keys go to the active window as system keys
    }
    // Neither the focus nor the active window belongs to this thread: no message is made, and the
    // thread's key state stays as it was.
    if (!target || target->threadId != threadId)
        return false;
    // The event carries the character's byte in `virtualKey`. It is no key, so it has no scan code
    // and leaves t_keys alone; the 1 is the repeat count.
    if (event.kind == InputEvent::Kind::Character) {
        message = MakeMessage(target->handle, sys ? WM_SYSCHAR : WM_CHAR, event.virtualKey, 1);
        message.time = event.time;
        return true;
    }
    const KeyStroke stroke = DescribeKey(event.virtualKey);
    const bool isAlt = stroke.messageKey == VK_MENU;
    // t_keys still holds the state before this event, so a press of Alt or Ctrl itself has to be
    // added by hand. On Alt's release the old state still says down, which keeps the release a
    // system key.
    const bool altDown = (t_keys[VK_MENU] & 0x80) != 0 || (isAlt && event.keyDown);
    const bool controlDown = (t_keys[VK_CONTROL] & 0x80) != 0 || (stroke.messageKey == VK_CONTROL && event.keyDown);
    // Ctrl together with Alt gives ordinary key messages, so such combinations can still type
    // characters; F10 is a system key whatever else is held.
    sys = sys || (altDown && !controlDown) || stroke.messageKey == VK_F10 || (isAlt && !controlDown);
    // Must be read before ApplyKeyTransition below, or every press would look like a repeat.
    const bool wasDown = (t_keys[event.virtualKey] & 0x80) != 0;
    UINT id = event.keyDown ? WM_KEYDOWN : WM_KEYUP;
    if (sys)
        id += WM_SYSKEYDOWN - WM_KEYDOWN;
    // Bits 0-15 hold the repeat count, 16 and up the scan code, 24 the extended flag, 29 Alt, 30
    // the previous state and 31 the release. For scan code 0x1E without Alt a first press gives
    // 0x001E0001, a repeat 0x401E0001 and the release 0xC01E0001.
    LPARAM lParam = 1 | (LPARAM(stroke.scanCode) << 16);
    if (stroke.extended)
        lParam |= LPARAM(1) << 24;
    if (altDown && event.keyDown && !controlDown)
        lParam |= LPARAM(1) << 29;
    if (wasDown || !event.keyDown)
        lParam |= LPARAM(1) << 30;
    if (!event.keyDown)
        lParam |= LPARAM(1) << 31;
    if (sideEffects)
        ApplyKeyTransition(t_keys, event.virtualKey, event.keyDown);
    // The cast to DWORD leaves the upper half zero where LPARAM has 64 bits.
    message = MakeMessage(target->handle, id, stroke.messageKey, LPARAM(DWORD(lParam)));
    message.time = event.time;
    return true;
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
            // The lock is held for this read only; the lookup and the push happen after it is
            // released.
            fallback = state.active ? state.active : state.tracked;
        }
        window = fallback ? LookupWindow(fallback) : nullptr;
        // With no active and no tracked window there is no thread to give the event to, and it is
        // dropped.
        if (!window)
            return;
    }
    if (auto queue = QueueOfThread(window->threadId))
        queue->PushInput(event);
}

}  // namespace

// Geometric routing, without messages: capture, then the window under the point.
WindowPtr GeometricTarget(POINT point)
{
    if (HWND capture = GetCapture())
        if (WindowPtr window = LookupWindow(capture))
            return window;
    WindowPtr top = TopLevelAt(point, nullptr);
    return top ? DeepestChildAt(top, point, 0) : nullptr;
}

// Looks at the head of the queue, tests it against the filters, then either peeks at its message
// or takes it. A taken event that yields no message, because it was eaten, forwarded or stopped by
// a hook, is followed by the next one; the loop's bound keeps that from going on without end.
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
        // A rejected event stays at the head and those behind it are not looked at, so input is
        // not taken out of order.
        if (!accepted)
            return false;
        // Finding the window a pointer event is meant for needs a translation, done here as a peek
        // so that testing the filter changes nothing. The window's descendants pass too.
        if (filter && filter != reinterpret_cast<HWND>(intptr_t(-1))) {
            MSG probe{};
            const bool has = IsMouse(event) ? TranslateMouse(event, queue.ThreadId(), probe, false) : true;
            if (has && IsMouse(event) && probe.hwnd != filter && !IsChild(filter, probe.hwnd))
                return false;
        }
        if (!remove) {
            return IsMouse(event) ? TranslateMouse(event, queue.ThreadId(), message, false)
                                  : TranslateKey(event, queue.ThreadId(), message, false);
        }
        // Removed before it is translated: the translation sends messages, and a handler that
        // itself takes messages must not meet this event again.
        queue.TakeInput(event, true);
        const bool made = IsMouse(event) ? TranslateMouse(event, queue.ThreadId(), message, true)
                                         : TranslateKey(event, queue.ThreadId(), message, true);
        if (made && IsMouse(event) && HasHook(WH_MOUSE)) {
            MOUSEHOOKSTRUCT hook{message.pt, message.hwnd, UINT(HTCLIENT), 0};
            // Any nonzero answer discards the event. For a button this comes before t_keys is
            // updated, so a press the hook took does not show in GetKeyState.
            if (CallHooks(WH_MOUSE, HC_ACTION, message.message, reinterpret_cast<LPARAM>(&hook)))
                continue;  // the hook took it
        }
        // Character events do not reach the keyboard hook. For a key, TranslateKey has already
        // updated t_keys when the hook runs.
        if (made && event.kind == InputEvent::Kind::Key && HasHook(WH_KEYBOARD) &&
            CallHooks(WH_KEYBOARD, HC_ACTION, message.wParam, message.lParam))
            continue;
        if (made) {
            if (IsMouse(event) && (event.kind == InputEvent::Kind::ButtonDown || event.kind == InputEvent::Kind::ButtonUp))
                ApplyKeyTransition(t_keys,
                                   BYTE(event.button == 0 ? VK_LBUTTON : event.button == 1 ? VK_RBUTTON : VK_MBUTTON),
                                   event.kind == InputEvent::Kind::ButtonDown);
            return true;
        }
    }
    return false;
}

void NoteRetrieved(const MSG& message)
{
    // Packs x in the low and y in the high word, both signed 16 bits: (-5, 10) becomes 0x000AFFFB.
    t_messagePos = DWORD(MAKELONG(WORD(SHORT(message.pt.x)), WORD(SHORT(message.pt.y))));
    t_messageTime = LONG(message.time);
}

void InjectMouseMove(POINT screen)
{
    // Constrained first, so that the stored position, the visible pointer and the event agree.
    screen = display::Cursor::instance().constrain(screen);
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        state.cursor = screen;
    }
    display::Cursor::instance().setPosition(screen);
    InputEvent event;
    event.kind = InputEvent::Kind::Move;
    event.point = screen;
    event.time = GetTickCount();
    // MouseKeyState takes the Input() lock itself, so it is called after the block above has
    // released it.
    event.keys = MouseKeyState();
    Route(event, GeometricTarget(screen));
}

void InjectMouseButton(MouseButton button, bool down)
{
    InputEvent event;
    event.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    // With swapped buttons the physical left button acts as the right one and back.
    event.button = int(button);
    if (button != MouseButton::Middle && GetUserProfile().swapMouseButtons)
        event.button = button == MouseButton::Left ? int(MouseButton::Right) : int(MouseButton::Left);
    event.time = GetTickCount();
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        event.point = state.cursor;
        state.lastInputKeyboard = false;
        const BYTE key = button == MouseButton::Left ? VK_LBUTTON : button == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
        // Stored under the physical button and before MouseKeyState below, so a press includes its
        // own button and a release no longer does. With swapped buttons a left press sets
        // VK_LBUTTON here, and the event carries button 1 with MK_RBUTTON.
        state.asyncKeys[key] = down ? 0x80 : 0;
    }
    event.keys = MouseKeyState();
    Route(event, GeometricTarget(event.point));
}

void InjectClick(POINT screen, MouseButton button)
{
    // The move comes first because InjectMouseButton takes its position from the stored cursor,
    // which may have been constrained.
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
    event.keys = MouseKeyState();
    HWND focus = GetFocus();
    // A focus window takes the wheel wherever the pointer is; the geometric target counts only
    // without one.
    Route(event, focus ? LookupWindow(focus) : GeometricTarget(event.point));
}

namespace {

// Keyboard input goes to the focus window, else the active window; the key state is updated first.
void RouteKeyboardEvent(const InputEvent& event)
{
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        // The device state changes even when no window is there to receive the event.
        if (event.kind == InputEvent::Kind::Key)
            ApplyKeyTransition(state.asyncKeys, event.virtualKey, event.keyDown);
        state.lastInputKeyboard = true;
    }
    HWND target = GetFocus();
    if (!target)
        target = GetActiveWindow();
    if (WindowPtr window = target ? LookupWindow(target) : nullptr)
        Route(event, window);
}

}  // namespace

void InjectKey(BYTE virtualKey, bool down)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.virtualKey = virtualKey;
    event.keyDown = down;
    event.time = GetTickCount();
    RouteKeyboardEvent(event);
}

void InjectCharacterByte(BYTE byte)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Character;
    event.virtualKey = byte;
    event.time = GetTickCount();
    RouteKeyboardEvent(event);
}

void ResetInputState()
{
    // A release or a move injected for the windows of an earlier test would
    // otherwise reach whatever now lies under its point.
    DiscardAllQueuedInput();
    display::Cursor::instance().reset();
    auto& state = Input();
    std::lock_guard guard(state.lock);
    state.active = state.focus = state.capture = state.tracked = state.lastClickWindow = nullptr;
    state.trackFlags = 0;
    state.lastInputKeyboard = false;
    // Matches no button, so the next press cannot complete an earlier click.
    state.lastClickButton = -1;
    std::fill(std::begin(state.asyncKeys), std::end(state.asyncKeys), BYTE(0));
    // t_keys is per thread: this clears the calling thread's key state only.
    std::fill(std::begin(t_keys), std::end(t_keys), BYTE(0));
    g_doubleClickMs = kDefaultDoubleClickMs;
}

void SetDoubleClickTime(UINT milliseconds)
{
    g_doubleClickMs = milliseconds == 0 ? kDefaultDoubleClickMs : milliseconds;
}

}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

BOOL TranslateMessage(const MSG* message)
{
    // A key release is reported as translated though it yields no character; other messages, and
    // null, give FALSE.
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return message && (message->message == WM_KEYUP || message->message == WM_SYSKEYUP) ? TRUE : FALSE;
    char16_t character = 0;
    // Uses the thread's key state, so it should be called for a message before later keys are
    // taken, or Shift and the like may have changed.
    if (KeyCharacter(BYTE(message->wParam), t_keys, character)) {
        const UINT id = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        MSG made = MakeMessage(message->hwnd, id, WPARAM(character), message->lParam);
        made.time = message->time;
        // Put at the front, so the character arrives before messages already waiting. A key
        // without a character posts nothing and still returns TRUE.
        CurrentQueue()->PostFront(made);
    }
    return TRUE;
}

SHORT GetKeyState(int virtualKey)
{
    // The cast keeps the index within the 256 entries for any argument.
    const BYTE value = t_keys[BYTE(virtualKey)];
    // Moves the down bit to the sign bit and keeps the toggle bit: 0x81 becomes 0x8001, which is
    // negative as a SHORT.
    return SHORT(((value & 0x80) ? 0x8000 : 0) | (value & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    auto& state = Input();
    std::lock_guard guard(state.lock);
    // Reports the down bit alone; the toggle bit is not passed on.
    return (state.asyncKeys[BYTE(virtualKey)] & 0x80) ? SHORT(0x8000) : SHORT(0);
}

BOOL GetKeyboardState(PBYTE state)
{
    if (!state)
        return FALSE;
    // The caller's buffer must hold 256 bytes.
    std::copy(std::begin(t_keys), std::end(t_keys), state);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state)
{
    if (!state) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Reads 256 bytes and replaces the calling thread's view only; the device state behind
    // GetAsyncKeyState stays as it is.
    std::copy(state, state + 256, std::begin(t_keys));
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
    return g_doubleClickMs.load();
}
