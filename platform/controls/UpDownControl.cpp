/*
 * Runs a spin control made of two arrow halves. Mouse presses, their repeat timer and arrow keys,
 * including keys caught in a subclassed buddy window, end up in Step, which asks the parent, moves
 * the position, rewrites the buddy's text and reports the scroll. Each control keeps one
 * UpDownState, and with UDS_SETBUDDYINT the buddy's text is read back before the position is used,
 * so a number typed by the user counts. Calls to the parent or buddy can run foreign code, which
 * is why state or window is looked up again after some of them.
 */
#include "platform/controls/UpDownControl.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/controls/CommonControlKit.h"

namespace marlevo::controls {
namespace {

// Timer id, unique within this window; the WM_TIMER case compares against it before repeating.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatDelay = 500;  // ms from the press to the first repeat
constexpr UINT kRepeatInterval = 100;    // ms between repeats
// SetAccel refuses longer tables outright instead of cutting them short.
constexpr size_t kMaxAccels = 64;
// Includes the terminator, so at most 255 characters of the buddy's text are looked at.
constexpr int kMaxBuddyText = 256;
// Window properties set on the buddy: this one holds the up-down window, the next one the window
// procedure that BuddyProc replaced. SetBuddy writes them, and ReleaseBuddy or the buddy's
// WM_NCDESTROY removes them.
const char kBuddyProperty[] = "marlevo.updown.owner";
const char kBuddyProcProperty[] = "marlevo.updown.proc";

// Up is the top half, or the right half when horizontal. It names the arrow, not the direction in
// which the number moves; Step works that out from the range.
enum class Half { None, Up, Down };

// State of one control. lower may be greater than upper, so code needing ordered bounds must sort
// them first, as Clamp and Step do.
struct UpDownState {
    int lower = 100;  // the documented default: 100 down to 0, so "up" decreases
    int upper = 0;
    int position = 0;
    HWND buddy = nullptr;
    int base = 10;
    // Pairs of seconds held and step size: by 1 at first, by 5 after two seconds, by 20 after
    // five.
    std::vector<UDACCEL> accels{{0, 1}, {2, 5}, {5, 20}};
    // Other than None only during a mouse press. Release tests it, so a press is ended once even
    // when several messages announce its end.
    Half pressed = Half::None;
    // Tells the first key-down from the auto-repeated ones, which must not restart pressTime.
    bool keyHeld = false;
    DWORD pressTime = 0;  // when the press or first key-down began (accelerates with its age)
};

DWORD UpDownStyle(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

bool Horizontal(HWND window)
{
    return (UpDownStyle(window) & UDS_HORZ) != 0;
}

// Sorts the bounds because std::clamp requires low <= high. With lower 100 and upper 0, a value of
// 120 becomes 100 and -5 becomes 0.
int Clamp(const UpDownState& s, int value)
{
    return std::clamp(value, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
}

// ---- The buddy's text -------------------------------------------------------------------

std::string ThousandsSeparator()
{
    char separator[8] = {};
    // The returned length counts the terminator, so 0 is a failure and 1 an empty separator; both
    // fall back to a comma.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, sizeof separator) <= 1)
        return ",";
    return separator;
}

std::string FormatPosition(HWND window, const UpDownState& s)
{
    char digits[32];
    if (s.base == 16) {
        // At least four hex digits and no grouping: 255 gives 0x00FF.
        snprintf(digits, sizeof digits, "0x%04X", unsigned(s.position));
        return digits;
    }
    // The sign is left off here and put back at the end, so that grouping counts digits only.
    snprintf(digits, sizeof digits, "%d", s.position < 0 ? -s.position : s.position);
    std::string grouped = digits;
    if (!(UpDownStyle(window) & UDS_NOTHOUSANDS)) {
        const std::string separator = ThousandsSeparator();
        // Works from the right so that earlier insertions don't shift the places still to come:
        // 1234567 is cut at 4, then at 1, giving 1,234,567 with a comma separator.
        for (int at = int(grouped.size()) - 3; at > 0; at -= 3)
            grouped.insert(size_t(at), separator);
    }
    return (s.position < 0 ? "-" : "") + grouped;
}

// Does nothing without a live buddy or without UDS_SETBUDDYINT, so callers need not check.
// SetWindowTextA sends a message, so the buddy's own handlers run before this returns.
void UpdateBuddyText(HWND window, const UpDownState& s)
{
    if (s.buddy && IsWindow(s.buddy) && (UpDownStyle(window) & UDS_SETBUDDYINT))
        SetWindowTextA(s.buddy, FormatPosition(window, s).c_str());
}

// The buddy's text as a number (separators skipped); false when it is none.
bool ParseBuddy(HWND window, const UpDownState& s, int& value)
{
    char text[kMaxBuddyText] = {};
    GetWindowTextA(s.buddy, text, sizeof text);
    std::string digits;
    const std::string separator = ThousandsSeparator();
    for (const char* p = text; *p; ++p) {
        // Separators are dropped wherever they stand, not just between groups of three: with a
        // comma, both 1,234 and 12,34 read as 1234.
        if (!separator.empty() && s.base == 10 && !(UpDownStyle(window) & UDS_NOTHOUSANDS) &&
            std::string_view(p).substr(0, separator.size()) == separator) {
            // One less than the length, since the loop's own increment takes the last character.
            p += separator.size() - 1;
            continue;
        }
        if (*p != ' ')
            digits += *p;
    }
    if (digits.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old value would look like a
    // failure.
    errno = 0;
    const long parsed = strtol(digits.c_str(), &end, s.base == 16 ? 16 : 10);
    // A non-null character at end means trailing text, so 12a is refused rather than read as 12.
    // In base 16 strtol itself accepts the 0x prefix that FormatPosition writes.
    if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = int(parsed);
    return true;
}

// Reads the buddy back into the position; the error flag for a text that is
// no number or is out of range.
int ReadPosition(HWND window, UpDownState& s, bool& error)
{
    error = false;
    if (!s.buddy || !IsWindow(s.buddy) || !(UpDownStyle(window) & UDS_SETBUDDYINT))
        return s.position;
    int value = 0;
    // A number outside the range is an error and is not clamped: with range 0 to 100, the text 150
    // leaves the stored position as it was and sets the flag.
    if (!ParseBuddy(window, s, value) || value != Clamp(s, value)) {
        error = true;
        return s.position;
    }
    s.position = value;
    return value;
}

// ---- Buddy attachment ----------------------------------------------------------------

LRESULT CALLBACK BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

// Undoes SetBuddy. A buddy attached without UDS_ARROWKEYS has no stored procedure, so its window
// procedure is left alone. The procedure goes back before the properties go, because BuddyProc
// needs them to forward messages.
void ReleaseBuddy(HWND buddy)
{
    if (!buddy || !IsWindow(buddy))
        return;
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(buddy, kBuddyProcProperty));
    if (previous)
        SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(buddy, kBuddyProcProperty);
    RemovePropA(buddy, kBuddyProperty);
}

// Takes the strip beside the buddy: the buddy narrows by the control's width.
void Align(HWND window, HWND buddy)
{
    // Without an alignment style both windows keep their places and sizes.
    const DWORD style = UpDownStyle(window);
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    RECT mine, rect;
    GetWindowRect(window, &mine);
    GetWindowRect(buddy, &rect);
    HWND parent = GetParent(buddy);
    // GetWindowRect answers in screen coordinates, while SetWindowPos places a child in its
    // parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    const int width = mine.right - mine.left;
    const int height = rect.bottom - rect.top;
    if (style & UDS_ALIGNRIGHT) {
        // A buddy from x 10 to 110 with a control 16 wide shrinks to 84, and the control goes to x
        // 94. The buddy's left edge stays, hence SWP_NOMOVE.
        SetWindowPos(buddy, nullptr, 0, 0, std::max(0, int(rect.right - rect.left) - width), height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(window, nullptr, std::max(rect.left, rect.right - width), rect.top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // On the left side the buddy must also move: in the same case it starts at 26, 84 wide,
        // and the control takes x 10.
        SetWindowPos(buddy, nullptr, rect.left + width, rect.top, std::max(0, int(rect.right - rect.left) - width), height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(window, nullptr, rect.left, rect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Detaches the old buddy first and returns its handle. A null or dead window detaches without
// attaching anything.
HWND SetBuddy(HWND window, UpDownState& s, HWND buddy)
{
    HWND previous = s.buddy;
    ReleaseBuddy(previous);
    s.buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
    if (!s.buddy)
        return previous;
    if (UpDownStyle(window) & UDS_ARROWKEYS) {
        // The owner is stored before the procedure is swapped, so BuddyProc can find its control
        // from its first message on; the old procedure is known only once the swap returns.
        SetPropA(s.buddy, kBuddyProperty, window);
        const LONG_PTR old = SetWindowLongPtrA(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
        SetPropA(s.buddy, kBuddyProcProperty, reinterpret_cast<HANDLE>(old));
    }
    Align(window, s.buddy);
    UpdateBuddyText(window, s);
    return previous;
}

// ---- Stepping --------------------------------------------------------------------------

int CurrentIncrement(const UpDownState& s)
{
    // Unsigned subtraction stays right when the tick count wraps around. The last entry in table
    // order whose time has passed wins: with the default table, 3000 ms gives 5 and 6000 ms gives
    // 20.
    const DWORD held = GetTickCount() - s.pressTime;
    int increment = s.accels.empty() ? 1 : int(s.accels.front().nInc);
    for (const UDACCEL& accel : s.accels)
        if (held >= accel.nSec * 1000u)
            increment = int(accel.nInc);
    return increment;
}

UINT ScrollMessage(HWND window)
{
    return Horizontal(window) ? WM_HSCROLL : WM_VSCROLL;
}

// One step: UDN_DELTAPOS (non-zero cancels), the new position, the buddy's
// text and SB_THUMBPOSITION to the parent.
void Step(HWND window, Half half)
{
    // Looks the state up by window instead of taking a reference, because the notification below
    // may destroy the control. A range of one value can't be stepped.
    UpDownState* s = StateOf<UpDownState>(window);
    if (!s || half == Half::None || s->lower == s->upper)
        return;
    bool error = false;
    ReadPosition(window, *s, error);
    const int increment = CurrentIncrement(*s);
    const bool rising = s->upper > s->lower;
    // Up moves towards upper, whichever bound is larger: with the default 100 down to 0, Up gives
    // -1, and with 0 to 100 it gives +1.
    const int delta = (half == Half::Up) == rising ? increment : -increment;
    NMUPDOWN change{};
    change.iPos = s->position;
    change.iDelta = (half == Half::Up) ? increment : -increment;
    if (SendNotify(window, UDN_DELTAPOS, change.hdr))
        return;
    // The parent's handler may have destroyed the window or changed position and range, so both
    // are taken afresh.
    s = StateOf<UpDownState>(window);
    if (!s)
        return;
    // Wider than int, so a step near INT_MAX cannot overflow before it is compared with the
    // bounds.
    const long long wanted = (long long)s->position + delta;
    const int low = std::min(s->lower, s->upper), high = std::max(s->lower, s->upper);
    int next;
    // Wrapping lands on the opposite bound and drops the excess: 98 plus 5 in a range of 0 to 100
    // gives 0, not 2.
    if (wanted > high)
        next = (UpDownStyle(window) & UDS_WRAP) ? low : high;
    else if (wanted < low)
        next = (UpDownStyle(window) & UDS_WRAP) ? high : low;
    else
        next = int(wanted);
    // At a bound without wrapping nothing changes, so no text is written and no scroll message
    // sent.
    if (next == s->position)
        return;
    s->position = next;
    UpdateBuddyText(window, *s);
    Redraw(window);
    // The message has room for 16 bits only: position 70000 arrives as 4464. UDM_GETPOS32 gives
    // the full value.
    if (IsWindow(window))
        SendMessageA(NotifyTarget(window), ScrollMessage(window), MAKEWPARAM(SB_THUMBPOSITION, WORD(short(next))),
                     reinterpret_cast<LPARAM>(window));
}

void EndScroll(HWND window, UpDownState& s)
{
    SendMessageA(NotifyTarget(window), ScrollMessage(window), MAKEWPARAM(SB_ENDSCROLL, WORD(short(s.position))),
                 reinterpret_cast<LPARAM>(window));
}

// Must split the client area exactly as Draw does, or clicks near the middle would hit the other
// arrow.
Half HalfAt(HWND window, POINT point)
{
    RECT client;
    GetClientRect(window, &client);
    if (!PtInRect(&client, point))
        return Half::None;
    if (Horizontal(window))
        return point.x >= client.right / 2 ? Half::Up : Half::Down;
    return point.y < client.bottom / 2 ? Half::Up : Half::Down;
}

void Press(HWND window, UpDownState& s, LPARAM lParam)
{
    const Half half = HalfAt(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (half == Half::None || !IsWindowEnabled(window))
        return;
    if (s.buddy && IsWindow(s.buddy))
        SetFocus(s.buddy);
    // Capture brings the button-up here even when the pointer has left the control.
    SetCapture(window);
    s.pressed = half;
    s.pressTime = GetTickCount();
    Redraw(window);
    // The first step comes at once. It may destroy the window, so the timer is started only if the
    // window still exists.
    Step(window, half);
    if (IsWindow(window))
        SetTimer(window, kRepeatTimer, kFirstRepeatDelay, nullptr);
}

void Release(HWND window, UpDownState& s)
{
    if (s.pressed == Half::None)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back into this
    // function; that inner call then returns at once and SB_ENDSCROLL goes out once.
    s.pressed = Half::None;
    KillTimer(window, kRepeatTimer);
    if (GetCapture() == window)
        ReleaseCapture();
    Redraw(window);
    EndScroll(window, s);
}

void Repeat(HWND window, UpDownState& s)
{
    // Setting a timer with the same id replaces it, which turns the long first delay into the
    // short repeat interval.
    SetTimer(window, kRepeatTimer, kRepeatInterval, nullptr);
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    if (HalfAt(window, cursor) == s.pressed)  // repeats pause while the pointer is off the pressed half
        Step(window, s.pressed);
}

// Up and Down (Left and Right when horizontal) step, accelerating while held.
bool ArrowKey(HWND window, WPARAM key, bool down)
{
    // Returns true when the key belongs to the control, for key-up as well, so that BuddyProc
    // keeps both from the buddy.
    UpDownState* s = StateOf<UpDownState>(window);
    if (!s)
        return false;
    const bool horizontal = Horizontal(window);
    Half half = Half::None;
    if (key == (horizontal ? VK_RIGHT : VK_UP))
        half = Half::Up;
    else if (key == (horizontal ? VK_LEFT : VK_DOWN))
        half = Half::Down;
    if (half == Half::None)
        return false;
    if (!down) {
        // Sends the end of scrolling once, and only if a key-down was seen here first.
        if (s->keyHeld) {
            s->keyHeld = false;
            EndScroll(window, *s);
        }
        return true;
    }
    if (!s->keyHeld) {
        s->keyHeld = true;
        s->pressTime = GetTickCount();
    }
    Step(window, half);
    return true;
}

LRESULT CALLBACK BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both properties are read up front: the WM_NCDESTROY branch removes them, yet that message
    // must still reach the previous procedure.
    auto owner = reinterpret_cast<HWND>(GetPropA(buddy, kBuddyProperty));
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(buddy, kBuddyProcProperty));
    if (owner && IsWindow(owner) && (message == WM_KEYDOWN || message == WM_KEYUP) &&
        ArrowKey(owner, wParam, message == WM_KEYDOWN))
        return 0;
    if (message == WM_NCDESTROY) {
        RemovePropA(buddy, kBuddyProperty);
        RemovePropA(buddy, kBuddyProcProperty);
        // The control outlives its buddy here, so its handle is cleared, unless another buddy has
        // been set meanwhile.
        if (owner && IsWindow(owner))
            if (auto* s = StateOf<UpDownState>(owner); s && s->buddy == buddy)
                s->buddy = nullptr;
    }
    return previous ? CallWindowProcA(previous, buddy, message, wParam, lParam)
                    : DefWindowProcA(buddy, message, wParam, lParam);
}

// ---- Painting ----------------------------------------------------------------------------

void Draw(HWND window, const UpDownState& s, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    const bool horizontal = Horizontal(window);
    RECT up = client, down = client;
    if (horizontal) {
        down.right = up.left = client.right / 2;
    } else {
        up.bottom = down.top = client.bottom / 2;
    }
    const UINT inactive = IsWindowEnabled(window) ? 0 : DFCS_INACTIVE;
    DrawFrameControl(dc, &up, DFC_SCROLL,
                     (horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | inactive |
                         (s.pressed == Half::Up ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     (horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | inactive |
                         (s.pressed == Half::Down ? DFCS_PUSHED : 0));
}

// ---- Messages -----------------------------------------------------------------------------

LRESULT SetPosition(HWND window, UpDownState& s, int position)
{
    bool error = false;
    const int previous = ReadPosition(window, s, error);
    s.position = Clamp(s, position);
    UpdateBuddyText(window, s);
    Redraw(window);
    return previous;
}

// A refused table leaves the current one in place; an accepted one is copied, so the caller keeps
// its array.
LRESULT SetAccel(UpDownState& s, WPARAM count, const UDACCEL* accels)
{
    if (!accels || count == 0 || count > kMaxAccels)
        return FALSE;
    s.accels.assign(accels, accels + count);
    return TRUE;
}

// Returns the full table length however many entries were copied, so a null array can be used to
// ask for the size.
LRESULT GetAccel(const UpDownState& s, WPARAM count, UDACCEL* accels)
{
    if (accels)
        std::copy_n(s.accels.begin(), std::min(size_t(count), s.accels.size()), accels);
    return LRESULT(s.accels.size());
}

void Create(HWND window, UpDownState& s)
{
    // GW_HWNDPREV is the sibling just above in the Z order, typically the control created just
    // before this one.
    if (UpDownStyle(window) & UDS_AUTOBUDDY)
        SetBuddy(window, s, GetWindow(window, GW_HWNDPREV));
}

LRESULT Handle(HWND window, UpDownState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: Create(window, s); return 0;
    case WM_DESTROY: ReleaseBuddy(s.buddy); return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: PaintControl(window, wParam, [&](HDC dc) { Draw(window, s, dc); }); return 0;
    // Claims the background as erased, since the two arrow halves cover the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(window); return 0;
    case WM_LBUTTONDOWN:
    // Treated as a press, so that the second of two fast clicks steps too.
    case WM_LBUTTONDBLCLK: Press(window, s, lParam); return 0;
    case WM_LBUTTONUP: Release(window, s); return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press as a button-up would.
        if (reinterpret_cast<HWND>(lParam) != window)
            Release(window, s);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer && s.pressed != Half::None)
            Repeat(window, s);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (UpDownStyle(window) & UDS_ARROWKEYS)
            ArrowKey(window, wParam, message == WM_KEYDOWN);
        return 0;
    // Without this a dialog would use the arrow keys to move the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case UDM_SETRANGE:
        // Both bounds are signed 16-bit words, with upper in the low one: 0xFFFF means -1. The
        // position is clamped at once, but the buddy's text is not rewritten.
        s.upper = short(LOWORD(lParam));
        s.lower = short(HIWORD(lParam));
        s.position = Clamp(s, s.position);
        return 0;
    case UDM_GETRANGE: return MAKELONG(WORD(short(s.upper)), WORD(short(s.lower)));
    case UDM_SETRANGE32:
        // The order differs from UDM_SETRANGE: lower comes first, in wParam.
        s.lower = int(wParam);
        s.upper = int(lParam);
        s.position = Clamp(s, s.position);
        return 0;
    case UDM_GETRANGE32:
        if (auto* lower = reinterpret_cast<int*>(wParam))
            *lower = s.lower;
        if (auto* upper = reinterpret_cast<int*>(lParam))
            *upper = s.upper;
        return 0;
    case UDM_SETPOS: return WORD(short(SetPosition(window, s, short(LOWORD(lParam)))));
    case UDM_SETPOS32: return SetPosition(window, s, int(lParam));
    case UDM_GETPOS: {
        bool error = false;
        const int position = ReadPosition(window, s, error);
        // The high word is 1 when the buddy's text was no valid position; the low word then holds
        // the last good one.
        return MAKELONG(WORD(short(position)), error ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool error = false;
        const int position = ReadPosition(window, s, error);
        if (auto* flag = reinterpret_cast<BOOL*>(lParam))
            *flag = error ? TRUE : FALSE;
        return position;
    }
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(window, s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s.buddy);
    case UDM_SETACCEL: return SetAccel(s, wParam, reinterpret_cast<const UDACCEL*>(lParam));
    case UDM_GETACCEL: return GetAccel(s, wParam, reinterpret_cast<UDACCEL*>(lParam));
    case UDM_SETBASE: {
        // Other bases are refused with 0; otherwise the old base is returned and the buddy's text
        // rewritten, 255 turning into 0x00FF.
        if (wParam != 10 && wParam != 16)
            return 0;
        const int previous = s.base;
        s.base = int(wParam);
        UpdateBuddyText(window, s);
        return previous;
    }
    case UDM_GETBASE: return s.base;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<UpDownState>(window, message, wParam, lParam, Handle);
}

}  // namespace

void RegisterUpDownClass()
{
    // Redraws fully on a size change, because the line between the halves moves with the size.
    RegisterCommonControlClass(UPDOWN_CLASSA, UpDownProc, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls
