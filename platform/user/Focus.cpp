// Activation, focus and capture. One input state serves the process: the
// active top-level window, the focus window, the capture window, the cursor
// and the device key state. Messages about a change go to the windows
// involved, each on its own thread (cross-thread sends where needed).
#include <algorithm>
#include <unordered_map>

#include "platform/user/LastActivePopup.h"
#include "platform/user/Paint.h"
#include "platform/user/ThreadCheck.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WinEvent.h"

namespace marlevo::user {

InputState& Input()
{
    // Created on first use and not deleted, so threads still running during process exit can use
    // it.
    static auto* state = new InputState;
    return *state;
}

namespace {

// The lock covers this one access. The value may be outdated once returned, so callers that send
// messages in between read the field again.
HWND Read(HWND InputState::*field)
{
    auto& state = Input();
    std::lock_guard guard(state.lock);
    return state.*field;
}

void Write(HWND InputState::*field, HWND value)
{
    auto& state = Input();
    std::lock_guard guard(state.lock);
    state.*field = value;
}

bool IsMinimized(HWND window)
{
    WindowPtr record = LookupWindow(window);
    return record && (StyleOf(record) & WS_MINIMIZE);
}

// The owner chain's last window: the window whose popups share one record of
// the last active one. Bounded: an owner chain never loops, but a table of
// handles is no proof of that.
HWND TopOwner(HWND handle)
{
    constexpr int kMaxOwners = 4096;
    for (int i = 0; i < kMaxOwners; ++i) {
        WindowPtr record = LookupWindow(handle);
        if (!record)
            return handle;
        HWND owner = nullptr;
        {
            // Held just long enough to copy the owner, so the lookup of the next window runs
            // without this record's lock.
            std::lock_guard guard(record->lock);
            owner = record->owner;
        }
        // An owner that no longer exists ends the chain; the last living window is the top owner.
        if (!owner || !LookupWindow(owner))
            return handle;
        handle = owner;
    }
    return handle;
}

// Top owner -> its owned window activated last (under the input state's lock).
std::unordered_map<HWND, HWND>& LastActivePopups()
{
    static auto* table = new std::unordered_map<HWND, HWND>;
    return *table;
}

// If A owns B and B owns C, activating C stores A -> C. Activating A itself stores A -> A, which
// makes A the last active one again.
void RecordLastActivePopup(HWND activated)
{
    // Found before the input lock is taken, because the walk locks window records.
    const HWND top = TopOwner(activated);
    auto& state = Input();
    std::lock_guard guard(state.lock);
    LastActivePopups()[top] = activated;
}

bool Contains(HWND ancestor, HWND window)
{
    return window && (window == ancestor || IsChild(ancestor, window));
}

void SendActivateApp(DWORD threadId, bool active, DWORD otherThread)
{
    for (HWND window : TopLevelWindows()) {
        // Looked up afresh for each handle, since a handler run by an earlier send may have
        // destroyed the window.
        WindowPtr record = LookupWindow(window);
        if (record && record->threadId == threadId)
            SendMessageA(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, LPARAM(otherThread));
    }
}

}  // namespace

// Order matters here: the hook may refuse, the old window is told, the state changes, the threads
// are told, then the new window is raised and told. A null or dead handle deactivates the old
// window and clears the focus. The sends run application code, so nothing read before them can be
// relied on afterwards without a check.
void ActivateWindow(HWND handle, WORD how)
{
    WindowPtr window = handle ? LookupWindow(handle) : nullptr;
    // A child stands for its top-level window; only roots become active.
    if (window)
        window = RootOf(window);
    handle = window ? window->handle : nullptr;
    const HWND old = Read(&InputState::active);
    if (old == handle)
        return;
    if (handle && HasHook(WH_CBT)) {
        CBTACTIVATESTRUCT hook{how == WA_CLICKACTIVE, old};
        // A nonzero answer refuses the activation while nothing has changed yet.
        if (CallHooks(WH_CBT, HCBT_ACTIVATE, WPARAM(handle), reinterpret_cast<LPARAM>(&hook)))
            return;
    }
    WindowPtr oldRecord = LookupWindow(old);
    if (oldRecord) {
        // Sent while the old window is still recorded as active, so its handlers see themselves as
        // the active window.
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsMinimized(old)), LPARAM(handle));
    }
    Write(&InputState::active, handle);
    if (handle)
        RecordLastActivePopup(handle);
    const DWORD oldThread = oldRecord ? oldRecord->threadId : 0;
    const DWORD newThread = window ? window->threadId : 0;
    // Moving between two windows of one thread sends no WM_ACTIVATEAPP. From thread 5 to thread 7,
    // windows of 5 get FALSE with 7, then windows of 7 get TRUE with 5. Thread 0 stands for no
    // window and is skipped.
    if (oldThread != newThread) {
        if (oldThread)
            SendActivateApp(oldThread, false, newThread);
        if (newThread)
            SendActivateApp(newThread, true, oldThread);
    }
    if (!window) {
        // With a null handle SetFocus skips its activation step, so this does not come back here.
        SetFocus(nullptr);
        return;
    }
    PlaceWindow(window, HWND_TOP);
    SyncScreen();
    // Handlers called above may have destroyed the window.
    if (!IsWindow(handle))
        return;
    SendMessageA(handle, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(handle, WM_ACTIVATE, MAKEWPARAM(how, IsMinimized(handle)), LPARAM(old));
}

// Clears every reference to the window without sending messages. No successor is chosen here: the
// fields simply become null.
void ForgetWindowInput(const WindowPtr& window)
{
    auto& state = Input();
    std::lock_guard guard(state.lock);
    if (state.active == window->handle)
        state.active = nullptr;
    if (state.focus == window->handle)
        state.focus = nullptr;
    if (state.capture == window->handle)
        state.capture = nullptr;
    if (state.tracked == window->handle)
        state.tracked = nullptr;
    if (state.lastClickWindow == window->handle)
        state.lastClickWindow = nullptr;
    auto& popups = LastActivePopups();
    popups.erase(window->handle);
    // Records naming this window fall back to the owner itself, so a later query does not meet a
    // dead handle.
    for (auto& [owner, popup] : popups)
        if (popup == window->handle)
            popup = owner;
}

}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

HWND SetActiveWindow(HWND handle)
{
    const HWND old = GetActiveWindow();
    if (handle) {
        WindowPtr window = LookupWindow(handle);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A child or disabled window is refused without setting an error code.
        if (!IsTopLevel(window) || (StyleOf(window) & WS_DISABLED))
            return nullptr;
    }
    ActivateWindow(handle, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    return Read(&InputState::active);
}

HWND GetLastActivePopup(HWND handle)
{
    if (!LookupWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Any window of an owner group may be asked about; they share the record kept under their top
    // owner.
    const HWND top = TopOwner(handle);
    HWND popup = nullptr;
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        const auto& popups = LastActivePopups();
        if (auto found = popups.find(top); found != popups.end())
            popup = found->second;
    }
    // Only a window still shown, usable and owned by the same top owner counts.
    if (!popup || popup == handle || !IsWindow(popup) || !IsWindowVisible(popup) || !IsWindowEnabled(popup) ||
        TopOwner(popup) != top)
        return handle;
    return popup;
}

BOOL SetForegroundWindow(HWND handle)
{
    if (!IsWindow(handle))
        return FALSE;
    SetActiveWindow(GetAncestor(handle, GA_ROOT));
    return TRUE;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

// Returns the previous focus window. Null can mean that there was none or that the change was
// refused.
HWND SetFocus(HWND handle)
{
    if (handle) {
        WindowPtr window = LookupWindow(handle);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        CheckOwnerThread(handle, window->threadId, "SetFocus");
        WindowPtr root = RootOf(window);
        // Focus lies within the active window, so the root is activated first unless it is
        // disabled.
        if (root->handle != GetActiveWindow()) {
            if (StyleOf(root) & WS_DISABLED)
                return nullptr;
            ActivateWindow(root->handle, WA_ACTIVE);
        }
    }
    // Read after the activation, whose WM_ACTIVATE handlers may have moved the focus themselves.
    // If they already gave it to this window, no messages are left to send.
    const HWND old = Read(&InputState::focus);
    if (old == handle)
        return old;
    if (HasHook(WH_CBT) && CallHooks(WH_CBT, HCBT_SETFOCUS, WPARAM(handle), LPARAM(old)))
        return nullptr;
    // Stored before the sends: a WM_KILLFOCUS handler that calls GetFocus already gets the new
    // window.
    Write(&InputState::focus, handle);
    if (old && IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, WPARAM(handle), 0);
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed the window; then it must
    // not be told it has the focus.
    if (handle && Read(&InputState::focus) == handle && IsWindow(handle)) {
        SendMessageA(handle, WM_SETFOCUS, WPARAM(old), 0);
        NotifyWinEvent(EVENT_OBJECT_FOCUS, handle, OBJID_CLIENT, CHILDID_SELF);
    }
    return old;
}

HWND GetFocus()
{
    return Read(&InputState::focus);
}

HWND SetCapture(HWND handle)
{
    WindowPtr window = handle ? LookupWindow(handle) : nullptr;
    if (handle && !window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (window)
        CheckOwnerThread(handle, window->threadId, "SetCapture");
    const HWND old = Read(&InputState::capture);
    Write(&InputState::capture, handle);
    // The loser is told after the change. A window capturing again while it holds the capture gets
    // no message.
    if (old && old != handle && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, LPARAM(handle));
    return old;
}

// Succeeds also when nothing was captured; then no message is sent.
BOOL ReleaseCapture()
{
    const HWND old = Read(&InputState::capture);
    Write(&InputState::capture, nullptr);
    if (old && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return Read(&InputState::capture);
}

namespace marlevo::user {

// True for the window itself as well as its descendants, false when nothing has the focus.
bool FocusInside(HWND window)
{
    return Contains(window, GetFocus());
}

}  // namespace marlevo::user
