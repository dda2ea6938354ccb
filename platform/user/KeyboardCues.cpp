// Keyboard cues: the per-window "hide focus rectangles / hide access keys"
// state and the default handling that keeps a window tree in step.
#include "platform/user/Keyboard.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/SystemProfile.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

constexpr WORD kHideFlags = UISF_HIDEFOCUS | UISF_HIDEACCEL;
constexpr WORD kAllFlags = kHideFlags | UISF_ACTIVE;

bool CuesAlwaysShown()
{
    return GetUserProfile().keyboardCues;
}

// UIS_INITIALIZE becomes a set or a clear by the last input: cues appear
// after keyboard use, and always when the user asked for them.
WORD ResolvedAction(WORD action)
{
    if (action != UIS_INITIALIZE)
        return action;
    bool keyboard;
    {
        auto& state = Input();
        std::lock_guard guard(state.lock);
        keyboard = state.lastInputKeyboard;
    }
    return keyboard || CuesAlwaysShown() ? UIS_CLEAR : UIS_SET;
}

bool ValidRequest(WPARAM wParam, LPARAM lParam)
{
    const WORD action = LOWORD(wParam);
    const WORD flags = HIWORD(wParam);
    return lParam == 0 && action >= UIS_SET && action <= UIS_INITIALIZE && (flags & ~kAllFlags) == 0;
}

WORD Applied(WORD state, WPARAM wParam)
{
    WORD flags = HIWORD(wParam);
    const WORD action = ResolvedAction(LOWORD(wParam));
    if (action == UIS_SET) {
        if (CuesAlwaysShown())
            flags &= WORD(~kHideFlags);
        return WORD(state | flags);
    }
    return WORD(state & ~flags);
}

WORD StateOf(const WindowPtr& window)
{
    std::lock_guard guard(window->lock);
    return window->uiState;
}

}  // namespace

WORD InitialUiState(const WindowPtr& parent)
{
    if (parent)
        return StateOf(parent);
    return CuesAlwaysShown() ? 0 : kHideFlags;
}

LRESULT DefaultUiState(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYUISTATE)
        return StateOf(window);
    if (!ValidRequest(wParam, lParam))
        return 0;
    if (message == WM_CHANGEUISTATE) {
        if (StyleOf(window) & WS_CHILD) {
            if (WindowPtr parent = ParentOf(window))
                SendMessageA(parent->handle, WM_CHANGEUISTATE, wParam, lParam);
            return 0;
        }
        const WORD state = StateOf(window);
        if (Applied(state, wParam) != state)
            SendMessageA(window->handle, WM_UPDATEUISTATE, wParam, lParam);
        return 0;
    }
    // WM_UPDATEUISTATE: this window, then every child and their children.
    {
        std::lock_guard guard(window->lock);
        window->uiState = Applied(window->uiState, wParam);
    }
    for (HWND child : ChildrenOf(window))
        SendMessageA(child, WM_UPDATEUISTATE, wParam, lParam);
    return 0;
}

void ShowCuesForAlt(const WindowPtr& window, WPARAM wParam, LPARAM lParam)
{
    const bool repeat = (lParam & (LPARAM(1) << 30)) != 0;
    if (wParam != VK_MENU || repeat)
        return;
    if (StateOf(RootOf(window)) & kHideFlags)
        SendMessageA(window->handle, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, kHideFlags), 0);
}

}  // namespace marlevo::user
