// Gesture info handles, per-window gesture configuration, injected gesture
// sequences and panning feedback.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/display/Screen.h"
#include "platform/user/Gesture.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

constexpr size_t kMaxOpenHandles = 4096;  // handles nobody closes are dropped beyond this
constexpr DWORD kFirstConfigurable = GID_ZOOM;
constexpr DWORD kLastConfigurable = GID_PRESSANDTAP;

// The one lock guards every member. It is not recursive, so a function that takes it must not be
// called with it held.
struct GestureState {
    std::mutex lock;
    std::map<uintptr_t, GESTUREINFO> open;   // by handle value; values are never reused
    // Starts at 1 so that no open handle is null.
    uintptr_t next = 1;
    std::map<HWND, std::vector<GESTURECONFIG>> configs;
    HWND sequenceTarget = nullptr;  // the window of the sequence between GID_BEGIN and GID_END
    // Raised at each GID_BEGIN; the steps up to GID_END carry the same number.
    DWORD sequence = 0;
    std::map<HWND, POINT> panning;  // top-level windows with feedback shown
};

GestureState& Gestures()
{
    static auto* state = new GestureState;
    return *state;
}

// Every gesture is wanted except rotation, as on a system out of the box.
std::vector<GESTURECONFIG> DefaultConfig()
{
    return {{GID_ZOOM, GC_ALLGESTURES, 0},
            {GID_PAN, GC_PAN | GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY |
                          GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA,
             0},
            {GID_ROTATE, 0, GC_ALLGESTURES},
            {GID_TWOFINGERTAP, GC_ALLGESTURES, 0},
            {GID_PRESSANDTAP, GC_ALLGESTURES, 0}};
}

// Expects the lock held.
std::vector<GESTURECONFIG>& ConfigOf(GestureState& state, HWND window)
{
    // A window's entries are created from the defaults on first access. The returned reference
    // survives insertions for other windows, but not the erasing of this one, hence the lock.
    auto found = state.configs.find(window);
    if (found == state.configs.end())
        found = state.configs.emplace(window, DefaultConfig()).first;
    return found->second;
}

// Expects the lock held.
bool Wanted(GestureState& state, HWND window, DWORD id)
{
    if (id < kFirstConfigurable || id > kLastConfigurable)
        return true;  // begin and end frame every sequence
    for (const GESTURECONFIG& entry : ConfigOf(state, window))
        if (entry.dwID == id)
            return entry.dwWant != 0;
    return false;
}

// Called when a window is gone. If it was the target, the rest of its sequence is dropped until
// the next GID_BEGIN. Open handles stay, as they belong to whoever received them.
void ForgetWindow(HWND window)
{
    GestureState& state = Gestures();
    std::lock_guard guard(state.lock);
    state.configs.erase(window);
    state.panning.erase(window);
    if (state.sequenceTarget == window)
        state.sequenceTarget = nullptr;
}

void ListenForWindowsOnce()
{
    static std::once_flag listening;
    // However many threads arrive first, the listener is registered once.
    std::call_once(listening, [] { AddWindowGoneListener(&ForgetWindow); });
}

HGESTUREINFO OpenHandle(const GESTUREINFO& info)
{
    GestureState& state = Gestures();
    std::lock_guard guard(state.lock);
    // The map is ordered and values only grow, so its first entry is the oldest. With 1 to 4096
    // open, the next handle is 4097 and 1 is dropped; using 1 afterwards fails as an invalid
    // handle.
    if (state.open.size() >= kMaxOpenHandles)
        state.open.erase(state.open.begin());
    const uintptr_t value = state.next++;
    state.open[value] = info;
    return reinterpret_cast<HGESTUREINFO>(value);
}

// Shifts the picture of the window's top-level window, whichever descendant was named. The
// record's lock and the gesture lock are taken one after the other, not nested, and neither is
// held during the screen update.
bool SetPictureOffset(HWND window, POINT offset)
{
    WindowPtr record = LookupWindow(GetAncestor(window, GA_ROOT));
    if (!record)
        return false;
    std::shared_ptr<display::TopLevel> surface;
    {
        std::lock_guard guard(record->lock);
        surface = record->surface;
    }
    if (surface)
        display::Screen::instance().update(surface, [&](display::TopLevel& top) { top.pictureOffset = offset; });
    GestureState& state = Gestures();
    std::lock_guard guard(state.lock);
    // A zero offset means no feedback, so the entry goes instead of being stored as zero.
    if (offset.x == 0 && offset.y == 0)
        state.panning.erase(record->handle);
    else
        state.panning[record->handle] = offset;
    return true;
}

}  // namespace

// The window under the point at GID_BEGIN gets the whole sequence, even when later steps lie over
// another window. A step with no target is dropped.
void InjectGesture(const GestureStep& step)
{
    ListenForWindowsOnce();
    GestureState& state = Gestures();
    HWND target = nullptr;
    GESTUREINFO info{};
    {
        std::lock_guard guard(state.lock);
        if (step.id == GID_BEGIN) {
            state.sequenceTarget = WindowFromPoint(step.screen);
            ++state.sequence;
        }
        target = state.sequenceTarget;
        // The target was copied above, so the closing step itself still reaches it.
        if (step.id == GID_END)
            state.sequenceTarget = nullptr;
        // Checked before a handle is opened, so a refused step leaves none behind.
        if (target == nullptr || !Wanted(state, target, step.id))
            return;
        info.cbSize = sizeof(GESTUREINFO);
        info.dwFlags = step.flags;
        info.dwID = step.id;
        info.hwndTarget = target;
        // POINTS has 16 bits per axis, so positions from -32768 to 32767 keep their value.
        info.ptsLocation = POINTS{SHORT(step.screen.x), SHORT(step.screen.y)};
        info.dwInstanceID = state.sequence;
        info.dwSequenceID = state.sequence;
        info.ullArguments = step.arguments;
    }
    // The block above had to end first, because OpenHandle takes the same lock.
    HGESTUREINFO handle = OpenHandle(info);
    // Once posted, the handle is the receiver's to close. If posting fails nobody would learn of
    // it, so it is closed here.
    if (!PostMessageA(target, WM_GESTURE, step.id, reinterpret_cast<LPARAM>(handle)))
        CloseGestureInfoHandle(handle);
}

size_t OpenGestureHandles()
{
    GestureState& state = Gestures();
    std::lock_guard guard(state.lock);
    return state.open.size();
}

void ResetGestures()
{
    std::vector<HWND> panned;
    {
        GestureState& state = Gestures();
        std::lock_guard guard(state.lock);
        // The counter is not set back: a handle from before the reset stays invalid instead of
        // naming a later gesture.
        state.open.clear();
        state.configs.clear();
        state.sequenceTarget = nullptr;
        for (const auto& [window, offset] : state.panning)
            panned.push_back(window);
    }
    // Done without the lock, from a copied list, because SetPictureOffset takes the lock and
    // erases from the map being walked.
    for (HWND window : panned)
        SetPictureOffset(window, POINT{0, 0});
}

POINT PanningOffset(HWND window)
{
    GestureState& state = Gestures();
    std::lock_guard guard(state.lock);
    auto found = state.panning.find(GetAncestor(window, GA_ROOT));
    return found == state.panning.end() ? POINT{0, 0} : found->second;
}

// DefWindowProc's WM_GESTURE: a child passes it to its parent; at the top the handle is closed.
LRESULT DefaultGesture(HWND window, WPARAM wParam, LPARAM lParam)
{
    // GetParent returns the owner for a popup, so the WS_CHILD test keeps a gesture from passing
    // from a popup to its owner.
    const HWND parent = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    if (parent != nullptr && IsWindow(parent))
        return SendMessageA(parent, WM_GESTURE, wParam, lParam);
    CloseGestureInfoHandle(reinterpret_cast<HGESTUREINFO>(lParam));
    return 0;
}

}  // namespace marlevo::user

using namespace marlevo::user;

BOOL GetGestureInfo(HGESTUREINFO handle, PGESTUREINFO info)
{
    if (info == nullptr || info->cbSize != sizeof(GESTUREINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GestureState& state = Gestures();
    std::lock_guard guard(state.lock);
    // Reading leaves the handle open, so it can be read again until it is closed.
    auto found = state.open.find(reinterpret_cast<uintptr_t>(handle));
    if (found == state.open.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *info = found->second;
    return TRUE;
}

BOOL CloseGestureInfoHandle(HGESTUREINFO handle)
{
    GestureState& state = Gestures();
    std::lock_guard guard(state.lock);
    // Closing twice fails the second time, and cannot hit another gesture since values are not
    // reused.
    if (state.open.erase(reinterpret_cast<uintptr_t>(handle)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL SetGestureConfig(HWND window, DWORD, UINT count, PGESTURECONFIG config, UINT size)
{
    if (size != sizeof(GESTURECONFIG) || config == nullptr || count == 0 || count > GESTURECONFIGMAXCOUNT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    ListenForWindowsOnce();
    GestureState& state = Gestures();
    std::lock_guard guard(state.lock);
    std::vector<GESTURECONFIG>& entries = ConfigOf(state, window);
    for (UINT i = 0; i < count; ++i) {
        for (GESTURECONFIG& entry : entries) {
            // Id 0 addresses every entry. An id without an entry changes nothing and the call
            // still succeeds.
            if (config[i].dwID != 0 && config[i].dwID != entry.dwID)
                continue;
            // Named bits move between the two masks and unnamed ones stay. Rotation starts with
            // want 0, block 1; a request with want 1, block 0 gives want (0|1)&~0 = 1 and block
            // (1|0)&~1 = 0. A bit named in both ends up in neither.
            entry.dwWant = (entry.dwWant | config[i].dwWant) & ~config[i].dwBlock;
            entry.dwBlock = (entry.dwBlock | config[i].dwBlock) & ~config[i].dwWant;
        }
    }
    return TRUE;
}

BOOL GetGestureConfig(HWND window, DWORD, DWORD, UINT* count, PGESTURECONFIG config, UINT size)
{
    if (count == nullptr || size != sizeof(GESTURECONFIG)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    GestureState& state = Gestures();
    std::lock_guard guard(state.lock);
    const std::vector<GESTURECONFIG>& entries = ConfigOf(state, window);
    // Without a buffer the call only reports how many entries there are, five with the defaults,
    // so the caller can size one.
    if (config == nullptr) {
        *count = UINT(entries.size());
        return TRUE;
    }
    // The caller names the ids it asks about; unknown ids answer nothing wanted.
    for (UINT i = 0; i < *count; ++i) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const GESTURECONFIG& entry) { return entry.dwID == config[i].dwID; });
        config[i].dwWant = found == entries.end() ? 0 : found->dwWant;
        config[i].dwBlock = found == entries.end() ? 0 : found->dwBlock;
    }
    return TRUE;
}

BOOL BeginPanningFeedback(HWND window)
{
    // Only checks the handle; the picture does not move until the first update.
    return IsWindow(window) ? TRUE : FALSE;
}

BOOL UpdatePanningFeedback(HWND window, LONG overpanX, LONG overpanY, BOOL)
{
    if (!IsWindow(window))
        return FALSE;
    // The overpan is the total offset, not a step: each call replaces the one before.
    return SetPictureOffset(window, POINT{overpanX, overpanY}) ? TRUE : FALSE;
}

BOOL EndPanningFeedback(HWND window, BOOL)
{
    if (!IsWindow(window))
        return FALSE;
    // Puts the picture back at once and removes the stored offset.
    return SetPictureOffset(window, POINT{0, 0}) ? TRUE : FALSE;
}
