// Window creation and destruction, window data and the default procedure.
#include <algorithm>
#include <cstring>

#include "platform/display/Screen.h"
#include "platform/controls/CommCtrl.h"
#include "platform/user/Gesture.h"
#include "platform/user/Menu.h"
#include "platform/user/Paint.h"
#include "platform/user/Keyboard.h"
#include "platform/user/UserInternal.h"
// Default handling and checks that live in their own files.
#include "platform/user/RedrawState.h"
#include "platform/user/ThreadCheck.h"
#include "platform/user/WindowPos.h"

#define ERROR_TLW_WITH_WSCHILD 1406u
#define ERROR_CANNOT_FIND_WND_CLASS 1407u

namespace marlevo::user {
namespace {

// Takes the window out of its parent's child list and out of the top-level list, without asking
// which kind it is. The parent handle is copied out under the window's lock and that lock is
// released before the parent's is taken, so the two are not held together.
void Unlink(const WindowPtr& window)
{
    HWND parent;
    {
        std::lock_guard guard(window->lock);
        parent = window->parent;
        window->parent = nullptr;
    }
    // A parent that no longer resolves to a record has no list left to correct.
    if (WindowPtr parentRecord = LookupWindow(parent)) {
        std::lock_guard guard(parentRecord->lock);
        auto& siblings = parentRecord->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window->handle), siblings.end());
    }
    UnlinkTopLevel(window->handle);
}

// Guards g_goneListeners, which AddWindowGoneListener fills and TellWindowGone copies.
std::mutex g_goneListenersLock;
std::vector<WindowGoneListener> g_goneListeners;

void TellWindowGone(HWND handle)
{
    // Listeners run on a copy with the lock released, so one of them may register another without
    // deadlock; the new one first hears of the next window.
    std::vector<WindowGoneListener> listeners;
    {
        std::lock_guard guard(g_goneListenersLock);
        listeners = g_goneListeners;
    }
    for (WindowGoneListener listener : listeners)
        listener(handle);
}

// Invalidates the handle and drops what belongs to the window.
void Retire(const WindowPtr& window)
{
    HMENU menus[2];
    {
        std::lock_guard guard(window->lock);
        menus[0] = (window->style & WS_CHILD) ? nullptr : window->menu;  // a window's menu bar goes with it
        menus[1] = window->systemMenu;
        // Cleared under the same lock that copied them, so the record no longer offers handles
        // that are about to be destroyed, and DestroyMenu runs with the lock released.
        window->menu = window->systemMenu = nullptr;
    }
    for (HMENU menu : menus)
        if (menu)
            DestroyMenu(menu);
    if (window->threadId == GetCurrentThreadId())
        DropCaretOf(window->handle);
    Unlink(window);
    ForgetWindowInput(window);
    DropOwnDc(window);
    DropSurface(window);
    // From here the handle no longer resolves. The shared record itself stays alive through the
    // caller's pointer, which the steps below still use.
    RemoveWindow(window->handle);
    // The owner thread's queue may still hold a paint request, timers and messages for the handle.
    // The messages taken out will not be dispatched, so each one is handed to DisposeMessage.
    if (auto queue = QueueOfThread(window->threadId)) {
        queue->SetPaintPending(window->handle, false);
        queue->KillTimersOf(window->handle);
        for (const MSG& message : queue->RemoveMessagesFor(window->handle))
            DisposeMessage(message);
    }
    // Told last, when the handle is already invalid: a listener can use it as a key for its own
    // data but not to reach the window.
    TellWindowGone(window->handle);
}

// WM_DESTROY to the window, the whole subtree, then WM_NCDESTROY bottom-up.
void DestroyTree(const WindowPtr& window)
{
    // Set before the first message, so a DestroyWindow call from inside a WM_DESTROY handler
    // returns at once and does not start a second teardown.
    window->destroying = true;
    CallProcedure(window, WM_DESTROY, 0, 0);
    // Read after WM_DESTROY, whose handler may have added or removed children. It must be a copy,
    // because each child erases itself from the live list when it is retired.
    std::vector<HWND> children;
    {
        std::lock_guard guard(window->lock);
        children = window->children;
    }
    for (HWND child : children) {
        WindowPtr record = LookupWindow(child);
        // A handler of an earlier sibling may have destroyed this child or begun to, so it is
        // looked up afresh. A child created by another thread is left alone.
        if (record && !record->destroying && record->threadId == window->threadId)
            DestroyTree(record);
    }
    // For a parent P with one child C the order is: P gets WM_DESTROY, C gets WM_DESTROY and
    // WM_NCDESTROY and is retired, then P gets WM_NCDESTROY. The handle still resolves during this
    // last message.
    CallProcedure(window, WM_NCDESTROY, 0, 0);
    Retire(window);
}

// Accepts an offset into the extra bytes when the whole value fits, or one of the named negative
// indexes. With 8 extra bytes, a width of 8 allows only offsets up to 0, while a width of 4 allows
// offsets up to 4. ReadLong and WriteLong do no bounds check and rely on this one.
bool ValidLongIndex(const WindowRecord& window, int index, size_t width)
{
    if (index >= 0 && size_t(index) + width <= window.extraBytes.size())
        return true;
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWLP_WNDPROC:
    case GWLP_HINSTANCE:
    case GWLP_HWNDPARENT:
    case GWLP_ID:
    case GWLP_USERDATA: return true;
    default: return false;
    }
}

// Expects window.lock held.
LONG_PTR ReadLong(WindowRecord& window, int index, size_t width)
{
    if (index >= 0) {
        // Zeroed first because a width of 4 fills only part of a 64-bit value. On a little-endian
        // machine a stored -1 then reads as 0xFFFFFFFF, and the cast to LONG in GetWindowLongA
        // turns it back into -1.
        LONG_PTR value = 0;
        std::memcpy(&value, window.extraBytes.data() + index, width);
        return value;
    }
    switch (index) {
    case GWL_STYLE: return LONG_PTR(window.style);
    case GWL_EXSTYLE: return LONG_PTR(window.exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window.procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window.instance);
    case GWLP_HWNDPARENT:
        // One index serves two links: the parent for a child, the owner for a top-level window.
        return reinterpret_cast<LONG_PTR>((window.style & WS_CHILD) ? window.parent : window.owner);
    case GWLP_ID: return window.id;
    // Stands for GWLP_USERDATA, the one accepted index without a case of its own.
    default: return window.userData;
    }
}

// Expects window.lock held. A child's parent link is read-only through this call.
void WriteLong(WindowRecord& window, int index, size_t width, LONG_PTR value)
{
    if (index >= 0) {
        // Copies the low bytes on a little-endian machine, the counterpart of ReadLong, and leaves
        // the neighbouring extra bytes as they are.
        std::memcpy(window.extraBytes.data() + index, &value, width);
        return;
    }
    switch (index) {
    case GWL_STYLE: window.style = DWORD(value); break;
    case GWL_EXSTYLE: window.exStyle = DWORD(value); break;
    case GWLP_WNDPROC: window.procedure = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_ID: window.id = value; break;
    case GWLP_USERDATA: window.userData = value; break;
    case GWLP_HWNDPARENT:
        if (!(window.style & WS_CHILD))
            window.owner = reinterpret_cast<HWND>(value);  // changes the owner of a top-level window
        break;
    default: break;
    }
}

// A style change asks the window first (it may alter the new style) and tells it after.
LONG_PTR ExchangeStyle(const WindowPtr& window, int index, DWORD value)
{
    // Lives on this stack frame and is passed by pointer to both messages, so a handler must not
    // keep the address.
    STYLESTRUCT change{};
    {
        std::lock_guard guard(window->lock);
        change.styleOld = index == GWL_STYLE ? window->style : window->exStyle;
    }
    change.styleNew = value;
    // Sent with the lock released, since the handler may call back into functions that take it.
    // Whatever the handler leaves in change.styleNew is what gets stored below.
    SendMessageA(window->handle, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&change));
    // The handler may have destroyed the window; then nothing is stored and WM_STYLECHANGED is not
    // sent.
    if (!IsWindow(window->handle))
        return 0;
    {
        std::lock_guard guard(window->lock);
        (index == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
    }
    SendMessageA(window->handle, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&change));
    SetLastError(ERROR_SUCCESS);
    // The style as it was before WM_STYLECHANGING, even if the handler altered the proposed one.
    return LONG_PTR(change.styleOld);
}

// Common body of the four Get/SetWindowLong functions. A null newValue means read only; otherwise
// the value is replaced and the previous one returned.
LONG_PTR ExchangeLong(HWND handle, int index, size_t width, const LONG_PTR* newValue)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return 0;
    // Style writes leave before the lock is taken, because ExchangeStyle sends messages and locks
    // for itself.
    if (newValue && (index == GWL_STYLE || index == GWL_EXSTYLE))
        return ExchangeStyle(window, index, DWORD(*newValue));
    // Held over both the read and the write, so two threads that swap the same value cannot both
    // receive the same previous one.
    std::lock_guard guard(window->lock);
    if (!ValidLongIndex(*window, index, width)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    const LONG_PTR previous = ReadLong(*window, index, width);
    if (newValue)
        WriteLong(*window, index, width, *newValue);
    // Zero is a legal stored value, so the last error is what lets a caller tell a successful 0
    // from a failure.
    SetLastError(ERROR_SUCCESS);
    return previous;
}

// Copies as much text as fits, terminates it, and returns the number of bytes without the
// terminator. A missing or empty buffer is left untouched and gives 0.
int CopyText(const std::string& text, LPSTR buffer, int bufferLength)
{
    if (!buffer || bufferLength <= 0)
        return 0;
    // One byte is reserved for the terminator, so a buffer of length 1 receives just an empty
    // string.
    size_t length = std::min(text.size(), size_t(bufferLength - 1));
    // A small buffer takes whole characters only: a UTF-8 sequence that would be cut stays out.
    if (length < text.size()) {
        // UTF-8 continuation bytes have the form 10xxxxxx. Reading text[length] is within bounds
        // here, because length is below the text size.
        const auto continuation = [&](size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
        // Walks back from the first byte left out to the lead byte of its character. Three steps
        // suffice, as a UTF-8 character has at most three continuation bytes.
        size_t start = length;
        for (int step = 0; step < 3 && start > 0 && continuation(start); ++step)
            --start;
        const unsigned char lead = static_cast<unsigned char>(text[start]);
        const size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Cuts only if the character starts before the limit and really reaches past it. For bytes
        // 61 C3 A9 and a buffer of 3, length starts as 2, start moves back to 1, the lead C3
        // announces 2 bytes, and 1 + 2 > 2 reduces length to 1, leaving "a".
        if (start < length && start + announced > length)
            length = start;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return int(length);
}

}  // namespace
}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

namespace marlevo::user {
namespace {

// Pixels to the right and down from one cascaded window to the next.
constexpr int kCascadeStep = 26;
// Slots 0 to 9 give offsets of 0 to 234 pixels, then the cascade starts again at the work area's
// corner.
constexpr int kCascadeSlots = 10;
// Shared by all threads that create windows, hence atomic.
std::atomic<int> g_cascade{0};

// Where a window asked to be placed by CW_USEDEFAULT goes: cascaded top-level
// windows at three quarters of the work area, children at 0, 0 with no size.
RECT InitialRect(DWORD style, int x, int y, int width, int height)
{
    // CW_USEDEFAULT in x decides for both coordinates and in width for both sizes; the y or height
    // passed with it is ignored. The same holds for the top-level branch below.
    if (style & WS_CHILD) {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        return RECT{x, y, x + width, y + height};
    }
    // The first monitor serves as fallback if none is marked primary. The list must not be empty,
    // as front() is taken without a check.
    const auto& monitors = display::Screen::instance().config().monitors;
    const display::Monitor* primary = &monitors.front();
    for (const auto& monitor : monitors)
        if (monitor.primary)
            primary = &monitor;
    const RECT work = primary->work;
    if (x == CW_USEDEFAULT) {
        // The counter advances only for windows that leave their position to the system, so
        // explicitly placed ones use up no slot. Slot 3 lands 78 pixels right of and below the
        // corner.
        const int slot = g_cascade.fetch_add(1) % kCascadeSlots;
        x = work.left + kCascadeStep * slot;
        y = work.top + kCascadeStep * slot;
    }
    if (width == CW_USEDEFAULT) {
        // Multiplied before the division to keep precision: a 1920 by 1040 work area gives 1440 by
        // 780.
        width = (work.right - work.left) * 3 / 4;
        height = (work.bottom - work.top) * 3 / 4;
    }
    // A negative size becomes zero, so the rectangle is not inverted.
    return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

DWORD AdjustedStyle(DWORD style)
{
    // Neither bit set means an overlapped window. A popup gains only WS_CLIPSIBLINGS, and a child
    // passes through unchanged.
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;  // overlapped windows always have a caption
    else if (!(style & WS_CHILD))
        style |= WS_CLIPSIBLINGS;
    return style;
}

// Adds the raised edge for a modal dialog frame, a dialog frame without a border, or a sizing
// border. WS_CAPTION contains both WS_BORDER and WS_DLGFRAME, so a caption alone does not qualify.
// Expects the style after AdjustedStyle, which may have added those bits.
DWORD AdjustedExStyle(DWORD style, DWORD exStyle)
{
    if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER)) || (style & WS_THICKFRAME))
        exStyle |= WS_EX_WINDOWEDGE;
    return exStyle;
}

// Whether size limits apply: to top-level windows that have a sizing border or are not popups.
// DefaultFrame makes the same test for WM_WINDOWPOSCHANGING, so a change to one belongs in the
// other as well.
bool TracksMinMax(DWORD style)
{
    return !(style & WS_CHILD) && ((style & WS_THICKFRAME) || !(style & WS_POPUP));
}

// The owned windows (same thread) of a window that is about to go.
std::vector<HWND> OwnedWindows(HWND owner, DWORD threadId)
{
    // Collected into a separate list, so DestroyWindow can destroy the entries while it walks
    // them. Record locks are taken one at a time.
    std::vector<HWND> owned;
    for (HWND candidate : TopLevelWindows()) {
        WindowPtr record = LookupWindow(candidate);
        // Windows of other threads are left out, since DestroyWindow would refuse them with
        // ERROR_ACCESS_DENIED.
        if (!record || record->threadId != threadId)
            continue;
        std::lock_guard guard(record->lock);
        if (record->owner == owner)
            owned.push_back(candidate);
    }
    return owned;
}

}  // namespace
}  // namespace marlevo::user

// Checks the arguments, builds and registers the record, then runs the creation messages:
// WM_GETMINMAXINFO where limits apply, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, size and move, and
// finally showing. Hooks and handlers called on the way may destroy the window, which is why
// IsWindow is asked again between the stages; the local pointer keeps the record valid meanwhile.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    auto windowClass = FindClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Must be noted before parent is cleared, since afterwards a message-only window and one
    // created under the desktop both have a null parent.
    const bool messageOnly = parent == HWND_MESSAGE;
    if (messageOnly || parent == GetDesktopWindow())
        parent = nullptr;
    WindowPtr parentRecord = parent ? LookupWindow(parent) : nullptr;
    if (parent && !parentRecord) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The desktop has already been turned into null above, so a WS_CHILD window directly under it
    // fails here as well.
    if ((style & WS_CHILD) && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (!messageOnly) {
        style = AdjustedStyle(style);
        exStyle = AdjustedExStyle(style, exStyle);
    }
    const bool child = (style & WS_CHILD) != 0;
    auto window = std::make_shared<WindowRecord>();
    window->threadId = GetCurrentThreadId();
    window->windowClass = windowClass;
    window->messageOnly = messageOnly;
    window->instance = instance;
    window->createRect = InitialRect(style, x, y, width, height);
    window->procedure = windowClass->procedure;
    // The menu argument has two meanings: a numeric id for a child, a menu handle for a top-level
    // window.
    if (child) {
        window->parent = parent;
        window->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        // A top-level window's "parent" argument names its owner, always a top-level window.
        window->owner = parentRecord ? RootOf(parentRecord)->handle : nullptr;
        window->menu = menu;
    }
    // The window stays hidden through the creation messages. The local style keeps WS_VISIBLE,
    // which the end of the function uses to decide whether to show it.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->uiState = InitialUiState(child ? parentRecord : nullptr);
    window->windowRect = window->createRect;
    // Provisional: the whole window counts as client area until WM_NCCALCSIZE has been answered.
    window->clientRect = RECT{0, 0, window->createRect.right - window->createRect.left,
                              window->createRect.bottom - window->createRect.top};
    window->normalRect = window->createRect;
    // Zero-filled, with the size taken from the class; ValidLongIndex checks offsets against this
    // size.
    window->extraBytes.assign(size_t(windowClass->windowExtra), 0);
    CurrentQueue();  // the owner thread needs a queue before anyone posts
    // Registered only once the fields above are filled, because from here on other threads can
    // find the record by its handle.
    HWND handle = InsertWindow(window);
    if (child)
        LinkChild(parentRecord, handle);
    else if (!messageOnly)
        LinkTopLevel(handle, (exStyle & WS_EX_TOPMOST) != 0);

    RECT rect = window->createRect;
    // Built from the rectangle before the size limits are applied. If 10 pixels are requested and
    // the minimum is 100, WM_NCCREATE and WM_CREATE still read a width of 10 while windowRect is
    // 100 wide. The style passed includes WS_VISIBLE although the record's does not.
    CREATESTRUCTA create{parameter, instance, menu, parent, rect.bottom - rect.top, rect.right - rect.left,
                         rect.top, rect.left, LONG(style), windowName, className, exStyle};
    if (HasHook(WH_CBT)) {
        // The creation hook may subclass the window before its first message, or refuse it.
        CBT_CREATEWNDA hook{&create, HWND_TOP};
        // A nonzero answer refuses the window. Its procedure has seen no WM_NCCREATE yet, so it is
        // retired without WM_NCDESTROY.
        if (CallHooks(WH_CBT, HCBT_CREATEWND, WPARAM(handle), reinterpret_cast<LPARAM>(&hook))) {
            window->destroying = true;
            Retire(window);
            return nullptr;
        }
        if (!IsWindow(handle))
            return nullptr;
    }
    if (!messageOnly && TracksMinMax(style)) {
        // Starts from the defaults, which the window may change in its answer; a window that
        // ignores the message keeps them.
        MINMAXINFO info = DefaultMinMaxInfo(window);
        SendMessageA(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        // The upper bound is raised to the minimum where needed, as std::clamp requires ordered
        // bounds. With a minimum of 120 and a maximum of 100 the width becomes 120, so the minimum
        // wins.
        const int w = std::clamp<int>(rect.right - rect.left, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
        const int h = std::clamp<int>(rect.bottom - rect.top, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
        rect.right = rect.left + w;
        rect.bottom = rect.top + h;
        std::lock_guard guard(window->lock);
        window->windowRect = window->normalRect = rect;
        window->clientRect = RECT{0, 0, w, h};
    }
    // FALSE refuses the window. It then gets WM_NCDESTROY to free what it attached so far, but no
    // WM_DESTROY, since WM_CREATE was not reached.
    if (!CallProcedure(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        window->destroying = true;
        CallProcedure(window, WM_NCDESTROY, 0, 0);
        Retire(window);
        return nullptr;
    }
    if (!IsWindow(handle))
        return nullptr;
    // Goes in as the window rectangle and comes back as the client rectangle in the same
    // coordinates.
    RECT client = WindowRectOf(window);
    const RECT outer = client;
    SendMessageA(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    {
        std::lock_guard guard(window->lock);
        // Stored relative to the window's corner: outer {100, 100, 500, 400} and an answer of
        // {108, 130, 492, 392} give {8, 30, 392, 292}. An answer with right left of left, or
        // bottom above top, becomes an empty area.
        window->clientRect = RECT{client.left - outer.left, client.top - outer.top,
                                  std::max(client.right, client.left) - outer.left,
                                  std::max(client.bottom, client.top) - outer.top};
    }
    // Unlike a refused WM_NCCREATE, this goes through DestroyWindow, so the procedure gets both
    // WM_DESTROY and WM_NCDESTROY.
    if (CallProcedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (!IsWindow(handle))
        return nullptr;
    // Follows WM_CREATE, so the handler can rely on what it set up there when the first size
    // arrives.
    SendSizeAndMove(window);
    if (child)
        NotifyParents(window, WM_CREATE, nullptr);
    if (!IsWindow(handle))
        return nullptr;
    if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
        {
            std::lock_guard guard(window->lock);
            // Removed from the record first, so ShowWindow starts from a normal window and carries
            // out the change of state itself.
            window->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        }
        // Minimizing wins if both bits were given. This branch runs even without WS_VISIBLE.
        ShowWindow(handle, (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE : SW_SHOWMAXIMIZED);
    } else if ((style & WS_VISIBLE) && IsWindow(handle)) {
        ShowWindow(handle, SW_SHOW);
    }
    // Showing sends messages too, so the window may be gone by now.
    return IsWindow(handle) ? handle : nullptr;
}

// Destroys owned windows first, then moves focus and capture away, hides the window and tears down
// its tree. Handlers and hooks run in between, so the state is tested again after the steps that
// may already have destroyed it.
BOOL DestroyWindow(HWND handle)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return FALSE;
    CheckOwnerThread(handle, window->threadId, "DestroyWindow");
    // Only the creating thread may destroy a window, so its procedure gets the final messages on
    // its own thread.
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A nested call during teardown counts as success; the outer call finishes the work.
    if (window->destroying)
        return TRUE;
    // The hook can veto the destruction with a nonzero answer, before anything has changed.
    if (HasHook(WH_CBT) && CallHooks(WH_CBT, HCBT_DESTROYWND, WPARAM(handle), 0))
        return FALSE;
    // Owned windows go first, whole.
    for (HWND owned : OwnedWindows(handle, window->threadId))
        if (owned != handle)
            DestroyWindow(owned);
    // Handlers of the owned windows may have destroyed this one in the meantime.
    if (!IsWindow(handle) || window->destroying)
        return TRUE;
    const bool child = (StyleOf(window) & WS_CHILD) != 0;
    if (child)
        NotifyParents(window, WM_DESTROY, nullptr);
    if (!IsWindow(handle) || window->destroying)
        return TRUE;
    // Moved while the window is still whole, so it can still handle the loss of focus. A child
    // passes the focus to its parent; for a top-level window the thread is left without focus.
    // IsChild does not count the window itself, hence the separate comparison.
    HWND focus = GetFocus();
    if (focus && (focus == handle || IsChild(handle, focus)))
        SetFocus(child ? GetParent(handle) : nullptr);
    HWND capture = GetCapture();
    if (capture && (capture == handle || IsChild(handle, capture)))
        ReleaseCapture();
    // Read before the teardown, after which the window can no longer be the active one.
    const bool wasActive = GetActiveWindow() == handle;
    if (StyleOf(window) & WS_VISIBLE) {
        // Hidden without messages: the parent repaints what it uncovers.
        const RECT rect = WindowRectOf(window);
        {
            std::lock_guard guard(window->lock);
            window->style &= ~WS_VISIBLE;
        }
        if (child) {
            if (WindowPtr parent = ParentOf(window)) {
                const RECT client = ClientRectOf(parent);
                // A child's rectangle is relative to the parent's client area, while the region is
                // in the parent's window coordinates. A child at (10, 20) in a parent whose client
                // area starts at (8, 30) uncovers an area from (18, 50).
                gdi::Region area(RECT{rect.left + client.left, rect.top + client.top, rect.right + client.left,
                                      rect.bottom + client.top});
                Redraw(parent, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
        } else {
            SyncSurface(window);
        }
    }
    DestroyTree(window);
    // If a handler has already activated another window, that choice stands. Otherwise the first
    // window in the top-level list that belongs to this thread, is shown and enabled, and accepts
    // activation takes over.
    if (wasActive && GetActiveWindow() == nullptr) {
        for (HWND candidate : TopLevelWindows()) {
            WindowPtr record = LookupWindow(candidate);
            if (record && record->threadId == GetCurrentThreadId() && IsShown(record) &&
                !(StyleOf(record) & WS_DISABLED) && !(ExStyleOf(record) & WS_EX_NOACTIVATE)) {
                ActivateWindow(candidate, WA_ACTIVE);
                break;
            }
        }
    }
    return TRUE;
}

// Stays TRUE during WM_DESTROY and WM_NCDESTROY and turns FALSE when Retire removes the handle.
// Code that must notice a teardown in progress also tests the record's destroying flag.
BOOL IsWindow(HWND handle)
{
    return LookupWindow(handle) ? TRUE : FALSE;
}

HWND GetParent(HWND handle)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return nullptr;
    std::lock_guard guard(window->lock);
    // An overlapped window answers null even when it has an owner; GWLP_HWNDPARENT still reads
    // that owner.
    if (window->style & WS_CHILD)
        return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;  // a popup answers its owner
}

// Climbs from handle towards the root and looks for parent on the way. A window is not its own
// child, and a handle without a record gives FALSE.
BOOL IsChild(HWND parent, HWND handle)
{
    // Only the WS_CHILD chain counts (not owners); bounded by the tree's depth.
    WindowPtr current = LookupWindow(handle);
    for (int depth = 0; current && depth < 4096 && (StyleOf(current) & WS_CHILD); ++depth) {
        current = ParentOf(current);
        if (current && current->handle == parent)
            return TRUE;
    }
    return FALSE;
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return 0;
    // The windows all live in this process, so its own id is the answer. For an invalid handle the
    // output is left untouched.
    if (processId)
        *processId = GetCurrentProcessId();
    return window->threadId;
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index)
{
    return ExchangeLong(handle, index, sizeof(LONG_PTR), nullptr);
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value)
{
    return ExchangeLong(handle, index, sizeof(LONG_PTR), &value);
}

LONG GetWindowLongA(HWND handle, int index)
{
    // Reads four extra bytes, so it may use offsets that the pointer-wide form rejects. A named
    // pointer-sized value is cut to its low 32 bits.
    return LONG(ExchangeLong(handle, index, sizeof(LONG), nullptr));
}

LONG SetWindowLongA(HWND handle, int index, LONG value)
{
    // Widened with its sign, so a named index such as GWLP_ID stores -1 as -1 in full width, while
    // an extra-byte offset receives just four bytes.
    const LONG_PTR wide = value;
    return LONG(ExchangeLong(handle, index, sizeof(LONG), &wide));
}

int GetClassNameA(HWND handle, LPSTR buffer, int bufferLength)
{
    WindowPtr window = RequireWindow(handle);
    // Read straight from the class record without sending a message, so the window cannot change
    // the answer.
    return window ? CopyText(window->windowClass->name, buffer, bufferLength) : 0;
}

int GetWindowTextA(HWND handle, LPSTR buffer, int bufferLength)
{
    // Checked before sending, so a handler is not asked to write into a missing buffer.
    if (!buffer || bufferLength <= 0)
        return 0;
    // Goes through the procedure, so a control that keeps its text elsewhere can answer for
    // itself; DefaultText serves the rest.
    return int(SendMessageA(handle, WM_GETTEXT, WPARAM(bufferLength), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND handle)
{
    // By default this is a count of bytes, not characters, without the terminator.
    return int(SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND handle, LPCSTR text)
{
    // Tested first because the result of the message alone does not tell an invalid handle from a
    // window that refused the text.
    if (!IsWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// Calls the procedure directly on the current thread, with no lookup of the handle. A subclass
// uses it to pass messages on to the procedure it replaced.
LRESULT CallWindowProcA(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure(handle, message, wParam, lParam) : 0;
}

namespace marlevo::user {
namespace {

LRESULT DefaultText(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name value up to 0xFFFF is a resource ordinal rather than an address and must not be
        // read as a string.
        if (create && create->lpszName && uintptr_t(create->lpszName) > 0xFFFF) {
            std::lock_guard guard(window->lock);
            window->text = create->lpszName;
        }
        // Lets the creation go on; FALSE would make CreateWindowExA give the window up.
        return TRUE;
    }
    case WM_SETTEXT: {
        {
            std::lock_guard guard(window->lock);
            // A null pointer clears the text.
            window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        }
        // WS_CAPTION consists of two bits, so a plain nonzero test would also match a window with
        // only a border. The redraw runs after the lock is released.
        if ((StyleOf(window) & WS_CAPTION) == WS_CAPTION)
            Redraw(window, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        return TRUE;
    }
    case WM_GETTEXT: {
        std::lock_guard guard(window->lock);
        return CopyText(window->text, reinterpret_cast<LPSTR>(lParam), int(wParam));
    }
    // Reached for WM_GETTEXTLENGTH, the one remaining message DefWindowProcA sends here.
    default: {
        std::lock_guard guard(window->lock);
        return LRESULT(window->text.size());
    }
    }
}

// WM_GETICON's third size: the small icon, else the big one.
constexpr WPARAM kIconSmallOrBig = 2;

// The icons a window was given, kept for it (not owned); WM_SETICON answers
// the icon of that size it replaces.
LRESULT DefaultIcon(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard guard(window->lock);
    if (message == WM_SETICON) {
        if (wParam != ICON_SMALL && wParam != ICON_BIG)
            return 0;
        // A null icon is stored like any other, which removes the icon of that size.
        HICON& slot = wParam == ICON_SMALL ? window->smallIcon : window->bigIcon;
        HICON previous = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    switch (wParam) {
    case ICON_SMALL: return reinterpret_cast<LRESULT>(window->smallIcon);
    case ICON_BIG: return reinterpret_cast<LRESULT>(window->bigIcon);
    case kIconSmallOrBig: return reinterpret_cast<LRESULT>(window->smallIcon ? window->smallIcon : window->bigIcon);
    default: return 0;
    }
}

LRESULT DefaultPaint(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The pair paints nothing itself, but it validates the update region; without it WM_PAINT
        // would keep coming back.
        BeginPaint(window->handle, &paint);
        EndPaint(window->handle, &paint);
        return 0;
    }
    // The answer tells the sender whether the background was erased.
    case WM_ERASEBKGND: return EraseWithClassBrush(window, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_NCPAINT: {
        // wParam 1 is the whole frame; a region (screen coordinates) limits the painting.
        HRGN invalid = wParam > 1 ? reinterpret_cast<HRGN>(wParam) : nullptr;
        HDC dc = GetDCEx(window->handle, invalid, DCX_WINDOW | (invalid ? DCX_INTERSECTRGN : 0u));
        PaintNonClient(window, dc);
        ReleaseDC(window->handle, dc);
        return 0;
    }
    case WM_PRINT: DefaultPrint(window, reinterpret_cast<HDC>(wParam), DWORD(lParam), 0); return 0;
    case WM_SETREDRAW: DefaultSetRedraw(window, wParam != FALSE); return 0;
    default: return 0;
    }
}

LRESULT DefaultFrame(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);  // rgrc[0] comes first in NCCALCSIZE_PARAMS too
        if (!rect)
            return 0;
        // Needed first, because the number of menu bar rows depends on the width available.
        const int width = rect->right - rect->left;
        // The result is relative to the window's corner and is shifted back below: {8, 30, 392,
        // 292} for a window at (100, 100) becomes {108, 130, 492, 392}.
        const RECT client = DefaultClientRect(StyleOf(window), ExStyleOf(window), MenuBarRows(window, width), width,
                                              rect->bottom - rect->top);
        *rect = RECT{rect->left + client.left, rect->top + client.top, rect->left + client.right,
                     rect->top + client.bottom};
        return 0;
    }
    // The coordinates are extracted as signed values, since monitors left of or above the primary
    // one have negative positions.
    case WM_NCHITTEST: return DefaultHitTest(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCACTIVATE: {
        {
            std::lock_guard guard(window->lock);
            // Stored before the redraw, so the frame is painted in its new state.
            window->ncActive = wParam != FALSE;
        }
        if (IsShown(window))
            Redraw(window, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        return TRUE;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        const DWORD style = StyleOf(window);
        // Applies the size limits to later resizes as CreateWindowExA does at the start, but
        // leaves out minimized windows and calls that do not change the size.
        if (pos && !(pos->flags & SWP_NOSIZE) && !(style & (WS_CHILD | WS_MINIMIZE)) &&
            ((style & WS_THICKFRAME) || !(style & WS_POPUP))) {
            MINMAXINFO info = DefaultMinMaxInfo(window);
            SendMessageA(window->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            // A maximized window is still asked for its limits, but its size is not forced into
            // the tracking range.
            if (!(style & WS_MAXIMIZE)) {
                pos->cx = std::clamp<int>(pos->cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
                pos->cy = std::clamp<int>(pos->cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
            }
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
        if (lParam)
            DefaultWindowPosChanged(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    default: return 0;
    }
}

// Messages that a child hands to its parent when it does not handle them.
LRESULT AskParent(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Zero means nobody handled it. A parent that passes the message to DefWindowProcA asks its
    // own parent in turn, so the message climbs until a window answers or the top-level window is
    // reached.
    if (!(StyleOf(window) & WS_CHILD))
        return 0;
    WindowPtr parent = ParentOf(window);
    return parent ? SendMessageA(parent->handle, message, wParam, lParam) : 0;
}

LRESULT DefaultInput(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // The high word is nonzero for a minimized window, which gets no focus. If the focus is
        // already inside the window, it stays where it is.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && !FocusInside(window->handle))
            SetFocus(window->handle);
        return 0;
    case WM_MOUSEACTIVATE: {
        const LRESULT parentAnswer = AskParent(window, message, wParam, lParam);
        // A nonzero answer from the parent decides, so a container can keep clicks on its children
        // from activating the window.
        if (parentAnswer)
            return parentAnswer;
        return MA_ACTIVATE;
    }
    case WM_SETCURSOR:
        // The parent is asked first, and TRUE from it means that it has set the cursor.
        if (AskParent(window, message, wParam, lParam))
            return TRUE;
        return DefaultSetCursor(window, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU: return AskParent(window, message, wParam, lParam);
    case WM_RBUTTONUP: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates, whereas WM_CONTEXTMENU expects screen
        // coordinates.
        ClientToScreen(window->handle, &point);
        SendMessageA(window->handle, WM_CONTEXTMENU, WPARAM(window->handle), MAKELPARAM(point.x, point.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        // Non-client mouse messages already carry screen coordinates, so lParam is passed on
        // unchanged.
        SendMessageA(window->handle, WM_CONTEXTMENU, WPARAM(window->handle), lParam);
        return 0;
    case WM_CANCELMODE:
        EndMenu();  // a menu the thread tracks ends too
        if (GetCapture() == window->handle)
            ReleaseCapture();
        return 0;
    case WM_SYSKEYDOWN:
        // The cues come before the Alt+F4 test below, where bit 29 of lParam says that Alt was
        // held.
        ShowCuesForAlt(window, wParam, lParam);
        // Alt+F4 closes the top-level window, also from a child that has the focus.
        if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29)))
            SendMessageA(GetAncestor(window->handle, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        DefaultMenuKey(window, message, wParam, lParam);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // The menu key or Shift+F10 asks for the context menu on release. F10 is a system key, so
        // both kinds of key-up share this case, and the position (-1, -1) tells the handler that
        // the request came from the keyboard.
        if (wParam == VK_APPS || (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)))
            SendMessageA(window->handle, WM_CONTEXTMENU, WPARAM(window->handle), MAKELPARAM(-1, -1));
        if (message == WM_SYSKEYUP)
            DefaultMenuKey(window, message, wParam, lParam);
        return 0;
    case WM_SYSCHAR: DefaultMenuKey(window, message, wParam, lParam); return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: return DefaultNonClientButton(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        // A nonzero answer from the hook cancels the command.
        if (HasHook(WH_CBT) && CallHooks(WH_CBT, HCBT_SYSCOMMAND, wParam, lParam))
            return 0;
        return DefaultSysCommand(window, wParam, lParam);
    default: return 0;
    }
}

}  // namespace
}  // namespace marlevo::user

void marlevo::user::AddWindowGoneListener(WindowGoneListener listener)
{
    std::lock_guard guard(g_goneListenersLock);
    // Registering the same listener twice keeps one entry, so it is told once for each window.
    if (std::find(g_goneListeners.begin(), g_goneListeners.end(), listener) == g_goneListeners.end())
        g_goneListeners.push_back(listener);
}

// Routes each message to the helper for its group. The helpers' default labels count on this list,
// so a message added to a helper needs its case here too. An invalid handle gives 0.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr window = LookupWindow(handle);
    if (!window)
        return 0;
    switch (message) {
    case WM_NCCREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return DefaultText(window, message, wParam, lParam);
    case WM_SETICON:
    case WM_GETICON: return DefaultIcon(window, message, wParam, lParam);
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_PRINT:
    case WM_SETREDRAW: return DefaultPaint(window, message, wParam, lParam);
    case WM_NCCALCSIZE:
    case WM_NCHITTEST:
    case WM_NCACTIVATE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: return DefaultFrame(window, message, wParam, lParam);
    case WM_GETTITLEBARINFOEX: return DefaultTitleBarInfo(window, reinterpret_cast<TITLEBARINFOEX*>(lParam));
    case WM_ACTIVATE:
    case WM_MOUSEACTIVATE:
    case WM_SETCURSOR:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_CANCELMODE:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_SYSCOMMAND: return DefaultInput(window, message, wParam, lParam);
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE: return DefaultUiState(window, message, wParam, lParam);
    // A window that wants to ask before closing must handle WM_CLOSE itself and not pass it on.
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_GESTURE: return DefaultGesture(handle, wParam, lParam);
    case WM_NOTIFYFORMAT: return NFR_ANSI;  // notifications are sent in their ANSI forms
    default: return 0;
    }
}
