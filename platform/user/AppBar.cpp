/*
 * Answers application-bar messages from one process-wide state behind a lock. SHAppBarMessage
 * finds the caller's bar and acts on the message; a bar being placed is fitted to its edge in the
 * space the other docked bars leave, and the work area is then derived afresh from the one saved
 * before docking began. Windows to be notified are gathered under the lock but told after it is
 * released, because their procedures may call back in. A bar has to be registered with ABM_NEW
 * before it can be placed or claim an auto-hide edge.
 */
#include "platform/user/AppBar.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/user/Messages.h"
#include "platform/user/SystemMetrics.h"

namespace {

constexpr int kTaskbarThickness = 2;  // what an auto-hide task bar leaves showing
constexpr UINT kEdgeCount = 4;

// `edge` and `rect` count only once ABM_SETPOS has set `docked`; before that a bar takes no space.
struct Bar {
    HWND window;
    UINT callback;
    bool docked = false;
    UINT edge = ABE_TOP;
    RECT rect{};
};

struct Bars {
    std::mutex lock;  // guards everything below
    std::vector<Bar> bars;
    HWND autoHide[kEdgeCount] = {};
    bool haveBase = false;
    RECT baseWork{};  // the work area before any bar docked
    int taskbarEdge = -1;
};

Bars& State()
{
    static auto* state = new Bars;  // used by late destructors too
    return *state;
}

Bar* Find(Bars& state, HWND window)
{
    for (Bar& bar : state.bars) {
        if (bar.window == window) return &bar;
    }
    return nullptr;
}

// The work area with the docked bars' strips taken out, except the one bar's (lock held).
RECT WorkWithout(const Bars& state, HWND except)
{
    // Worked out from the base each time, so removing a bar gives its space back with no undo
    // step. Strips are absolute screen coordinates and overlap rather than add: top bars ending at
    // 30 and 50 leave a work area starting at 50.
    RECT work = state.baseWork;
    for (const Bar& bar : state.bars) {
        // Leaving out the bar being placed keeps its old strip from pushing it inward when it is
        // positioned again.
        if (!bar.docked || bar.window == except) continue;
        switch (bar.edge) {
        case ABE_LEFT: work.left = std::max(work.left, bar.rect.right); break;
        case ABE_TOP: work.top = std::max(work.top, bar.rect.bottom); break;
        case ABE_RIGHT: work.right = std::min(work.right, bar.rect.left); break;
        default: work.bottom = std::min(work.bottom, bar.rect.top); break;
        }
    }
    return work;
}

// Keeps the bar's thickness and puts it on its edge inside the space the other bars leave.
void FitOnEdge(const Bars& state, HWND window, UINT edge, RECT& rect)
{
    const RECT work = WorkWithout(state, window);
    // Only the size across the edge survives; the bar is stretched along it. In a 1920 by 1080
    // work area, a 30-high rectangle for ABE_BOTTOM becomes 0, 1050, 1920, 1080. An inverted
    // rectangle counts as thickness 0.
    const LONG width = std::max<LONG>(0, rect.right - rect.left);
    const LONG height = std::max<LONG>(0, rect.bottom - rect.top);
    switch (edge) {
    case ABE_LEFT:
        rect = RECT{work.left, work.top, work.left + width, work.bottom};
        break;
    case ABE_RIGHT:
        rect = RECT{work.right - width, work.top, work.right, work.bottom};
        break;
    case ABE_TOP:
        rect = RECT{work.left, work.top, work.right, work.top + height};
        break;
    default:
        rect = RECT{work.left, work.bottom - height, work.right, work.bottom};
        break;
    }
}

void ApplyWorkArea(Bars& state)
{
    RECT work = WorkWithout(state, nullptr);
    SystemParametersInfoA(SPI_SETWORKAREA, 0, &work, 0);
}

void TakeBase(Bars& state)
{
    // Read once only: after a bar docks, the system's work area already lacks its strip, and
    // taking that as the base would keep the strip lost after the bar goes.
    if (state.haveBase) return;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &state.baseWork, 0);
    state.haveBase = true;
}

// The other bars' windows and messages, to be told outside the lock.
std::vector<std::pair<HWND, UINT>> Others(const Bars& state, HWND except)
{
    std::vector<std::pair<HWND, UINT>> others;
    for (const Bar& bar : state.bars) {
        if (bar.window != except) others.emplace_back(bar.window, bar.callback);
    }
    return others;
}

void TellMoved(const std::vector<std::pair<HWND, UINT>>& others)
{
    for (const auto& [window, message] : others) {
        // The list is a copy, and an earlier handler may have destroyed a later window.
        if (IsWindow(window)) SendMessageA(window, message, ABN_POSCHANGED, 0);
    }
}

RECT TaskbarRect(int edge)
{
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    switch (edge) {
    case ABE_LEFT: return RECT{screen.left, screen.top, screen.left + kTaskbarThickness, screen.bottom};
    case ABE_TOP: return RECT{screen.left, screen.top, screen.right, screen.top + kTaskbarThickness};
    case ABE_RIGHT: return RECT{screen.right - kTaskbarThickness, screen.top, screen.right, screen.bottom};
    default: return RECT{screen.left, screen.bottom - kTaskbarThickness, screen.right, screen.bottom};
    }
}

// The handle the test task bar answers with: no window has it.
HWND TaskbarHandle(int edge) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF0000u + edge)); }

}  // namespace

UINT_PTR SHAppBarMessage(DWORD message, PAPPBARDATA data)
{
    if (data == nullptr) return 0;
    Bars& state = State();
    std::vector<std::pair<HWND, UINT>> toTell;
    UINT_PTR answer = 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        Bar* bar = Find(state, data->hWnd);
        switch (message) {
        case ABM_NEW:
            if (bar != nullptr || data->hWnd == nullptr || !IsWindow(data->hWnd)) return FALSE;
            state.bars.push_back(Bar{data->hWnd, data->uCallbackMessage});
            return TRUE;
        case ABM_REMOVE:
            if (bar == nullptr) return FALSE;
            state.bars.erase(state.bars.begin() + (bar - state.bars.data()));
            for (HWND& hidden : state.autoHide) {
                if (hidden == data->hWnd) hidden = nullptr;
            }
            // Without a base there is no saved work area to start from; `baseWork` may still be
            // all zeros, and applying it would leave an empty work area.
            if (state.haveBase) ApplyWorkArea(state);
            toTell = Others(state, nullptr);
            answer = TRUE;
            break;
        case ABM_QUERYPOS:
        case ABM_SETPOS:
            if (bar == nullptr || data->uEdge >= kEdgeCount) return FALSE;
            TakeBase(state);
            FitOnEdge(state, data->hWnd, data->uEdge, data->rc);
            // A query hands the fitted rectangle back in data->rc but records nothing, so the
            // space is not reserved until ABM_SETPOS.
            if (message == ABM_QUERYPOS) return TRUE;
            bar->docked = true;
            bar->edge = data->uEdge;
            bar->rect = data->rc;
            ApplyWorkArea(state);
            toTell = Others(state, data->hWnd);
            answer = TRUE;
            break;
        case ABM_GETSTATE:
            return state.taskbarEdge >= 0 ? ABS_AUTOHIDE | ABS_ALWAYSONTOP : 0;
        case ABM_GETTASKBARPOS:
            if (state.taskbarEdge < 0) return FALSE;
            data->uEdge = static_cast<UINT>(state.taskbarEdge);
            data->rc = TaskbarRect(state.taskbarEdge);
            return TRUE;
        case ABM_ACTIVATE:
        case ABM_SETSTATE:
            return TRUE;
        case ABM_WINDOWPOSCHANGED:
            if (bar == nullptr) return FALSE;
            toTell = Others(state, data->hWnd);
            answer = TRUE;
            break;
        case ABM_GETAUTOHIDEBAR:
            if (data->uEdge >= kEdgeCount) return 0;
            if (state.autoHide[data->uEdge] != nullptr) return reinterpret_cast<UINT_PTR>(state.autoHide[data->uEdge]);
            return state.taskbarEdge == static_cast<int>(data->uEdge)
                       ? reinterpret_cast<UINT_PTR>(TaskbarHandle(state.taskbarEdge))
                       : 0;
        case ABM_SETAUTOHIDEBAR: {
            if (data->uEdge >= kEdgeCount || bar == nullptr) return FALSE;
            HWND& holder = state.autoHide[data->uEdge];
            // A bar may claim an edge again that it already holds. Releasing an edge held by
            // another bar changes nothing, yet answers TRUE.
            if (data->lParam != 0) {
                if (holder != nullptr && holder != data->hWnd) return FALSE;  // the edge has one already
                if (state.taskbarEdge == static_cast<int>(data->uEdge)) return FALSE;
                holder = data->hWnd;
            } else if (holder == data->hWnd) {
                holder = nullptr;
            }
            return TRUE;
        }
        default:
            return 0;
        }
    }
    TellMoved(toTell);
    return answer;
}

namespace marlevo::user {

void SetProfileAutoHideTaskbar(int edge)
{
    Bars& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Any value outside 0 to 3 becomes -1, so the edge can later be cast to UINT and compared with
    // ABE_* values.
    state.taskbarEdge = edge >= 0 && edge < static_cast<int>(kEdgeCount) ? edge : -1;
}

void ResetAppBars()
{
    Bars& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Put back before `haveBase` is cleared, so the next TakeBase reads the full area. The test
    // task bar's edge is left as it was.
    if (state.haveBase) SystemParametersInfoA(SPI_SETWORKAREA, 0, &state.baseWork, 0);
    state.bars.clear();
    for (HWND& hidden : state.autoHide) hidden = nullptr;
    state.haveBase = false;
}

}  // namespace marlevo::user
