// The window tree: parents, children and top-level windows in z-order, and
// the coordinate chain from a window to the screen and to its top-level
// window's surface.
#include <algorithm>

#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// Top-level windows, top first; the WS_EX_TOPMOST band comes first.
struct TopLevelList {
    // Held while IsTopmost and OwnerOf look windows up and take their locks, so the order is list
    // lock first, window lock second. Never reach for this lock while holding a window's.
    std::mutex lock;
    std::vector<HWND> windows;
};

TopLevelList& TopLevels()
{
    // Never deleted, so the list stays usable while other statics are destroyed at exit.
    static auto* list = new TopLevelList;
    return *list;
}

// The depth of a tree is bounded by the number of windows; this stops a
// corrupted chain from looping for ever.
constexpr int kMaxDepth = 4096;

bool IsTopmost(HWND handle)
{
    // A handle that no longer names a window counts as not topmost.
    WindowPtr window = LookupWindow(handle);
    return window && (ExStyleOf(window) & WS_EX_TOPMOST);
}

HWND OwnerOf(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    if (!window)
        return nullptr;
    std::lock_guard guard(window->lock);
    return window->owner;
}

size_t TopmostCount(const std::vector<HWND>& list)
{
    // Counts only the unbroken run at the front, so the result is also the index where the
    // ordinary windows begin.
    size_t count = 0;
    while (count < list.size() && IsTopmost(list[count]))
        ++count;
    return count;
}

// Inserts `handle` into a top-first list after `insertAfter` (HWND_TOP,
// HWND_BOTTOM or a sibling). Expects the list's lock held.
void InsertAfter(std::vector<HWND>& list, HWND handle, HWND insertAfter, size_t bandBegin, size_t bandEnd)
{
    // The top constants and a sibling missing from the list all end up here, at the start of the
    // band.
    size_t position = bandBegin;
    if (insertAfter == HWND_BOTTOM) {
        position = bandEnd;
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        // Clamping keeps the window in its band: with a band of 2 to 5, a sibling at index 3 gives
        // position 4, but one at index 0 gives 2 rather than 1.
        auto it = std::find(list.begin(), list.end(), insertAfter);
        if (it != list.end())
            position = std::clamp<size_t>(size_t(it - list.begin()) + 1, bandBegin, bandEnd);
    }
    list.insert(list.begin() + std::ptrdiff_t(position), handle);
}

// Owned windows are kept right above their owner, recursively.
void LiftOwnedWindows(std::vector<HWND>& list, HWND owner, int depth)
{
    // Without the null test, every unowned window would match, since OwnerOf returns null for
    // those. The depth limit ends a cycle of owners.
    if (!owner || depth > kMaxDepth)
        return;
    // Collected beforehand because the loop below rearranges the list.
    std::vector<HWND> owned;
    for (HWND candidate : list)
        if (candidate != owner && OwnerOf(candidate) == owner)
            owned.push_back(candidate);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        const HWND handle = *it;
        const bool topmost = IsTopmost(handle);
        list.erase(std::remove(list.begin(), list.end(), handle), list.end());
        // Looked up after the erase, which may have shifted the owner by one.
        auto ownerAt = std::find(list.begin(), list.end(), owner);
        size_t position = ownerAt == list.end() ? 0 : size_t(ownerAt - list.begin());
        if (!topmost)
            position = std::max(position, TopmostCount(list));  // an owned window leaves the topmost band only with its owner
        list.insert(list.begin() + std::ptrdiff_t(position), handle);
        LiftOwnedWindows(list, handle, depth + 1);
    }
}

}  // namespace

bool IsTopLevel(const WindowPtr& window)
{
    return window && !window->messageOnly && !(StyleOf(window) & WS_CHILD);
}

WindowPtr ParentOf(const WindowPtr& window)
{
    // Only the handle is read under the lock; the table lookup runs after it is released. A parent
    // that is already gone gives null, just like having none.
    HWND parent;
    {
        std::lock_guard guard(window->lock);
        parent = window->parent;
    }
    return parent ? LookupWindow(parent) : nullptr;
}

std::vector<HWND> ChildrenOf(const WindowPtr& window)
{
    // Returns a copy, so callers can walk it without the lock, but a handle in it may have died by
    // the time it is used.
    std::lock_guard guard(window->lock);
    return window->children;
}

WindowPtr RootOf(const WindowPtr& window)
{
    // A child whose parent cannot be found ends the walk and is returned itself, so the result may
    // still have WS_CHILD. Null comes back only for null.
    WindowPtr current = window;
    for (int depth = 0; current && depth < kMaxDepth; ++depth) {
        if (!(StyleOf(current) & WS_CHILD))
            return current;
        WindowPtr parent = ParentOf(current);
        if (!parent)
            return current;
        current = parent;
    }
    return current;
}

DWORD StyleOf(const WindowPtr& window)
{
    // The mutex is not recursive: calling this, or the getters below, with the same window's lock
    // held would deadlock.
    std::lock_guard guard(window->lock);
    return window->style;
}

DWORD ExStyleOf(const WindowPtr& window)
{
    std::lock_guard guard(window->lock);
    return window->exStyle;
}

RECT WindowRectOf(const WindowPtr& window)
{
    std::lock_guard guard(window->lock);
    return window->windowRect;
}

RECT ClientRectOf(const WindowPtr& window)
{
    std::lock_guard guard(window->lock);
    return window->clientRect;
}

POINT WindowScreenOrigin(const WindowPtr& window)
{
    const RECT rect = WindowRectOf(window);
    POINT origin{rect.left, rect.top};
    // Recurses through ClientScreenOrigin up to the top-level window. With a top-level window at
    // (100, 50) whose client area starts at (8, 30), a child at (10, 20) is at (118, 100) on the
    // screen.
    if (StyleOf(window) & WS_CHILD) {
        if (WindowPtr parent = ParentOf(window)) {
            const POINT parentClient = ClientScreenOrigin(parent);
            origin.x += parentClient.x;
            origin.y += parentClient.y;
        }
    }
    return origin;
}

POINT ClientScreenOrigin(const WindowPtr& window)
{
    const POINT origin = WindowScreenOrigin(window);
    const RECT client = ClientRectOf(window);
    return POINT{origin.x + client.left, origin.y + client.top};
}

POINT OffsetInRoot(const WindowPtr& window)
{
    WindowPtr root = RootOf(window);
    const POINT origin = WindowScreenOrigin(window);
    const POINT rootOrigin = WindowScreenOrigin(root);
    return POINT{origin.x - rootOrigin.x, origin.y - rootOrigin.y};
}

bool IsShown(const WindowPtr& window)
{
    WindowPtr current = window;
    for (int depth = 0; current && depth < kMaxDepth; ++depth) {
        const DWORD style = StyleOf(current);
        if (!(style & WS_VISIBLE))
            return false;
        if (!(style & WS_CHILD))
            return true;
        current = ParentOf(current);
    }
    // Reached when a visible child's parent cannot be found: the missing ancestor does not hide
    // it.
    return true;
}

std::vector<HWND> TopLevelWindows()
{
    auto& list = TopLevels();
    std::lock_guard guard(list.lock);
    return list.windows;
}

void LinkTopLevel(HWND window, bool topmost)
{
    auto& list = TopLevels();
    std::lock_guard guard(list.lock);
    // With two topmost windows in a list of five, a new topmost window goes to index 0 and an
    // ordinary one to index 2.
    const size_t band = TopmostCount(list.windows);
    InsertAfter(list.windows, window, HWND_TOP, topmost ? 0 : band, topmost ? band : list.windows.size());
    // Places the new window relative to its owner, so its record must be in the window table with
    // `owner` set before this call.
    LiftOwnedWindows(list.windows, OwnerOf(window), 0);
}

void UnlinkTopLevel(HWND window)
{
    auto& list = TopLevels();
    std::lock_guard guard(list.lock);
    list.windows.erase(std::remove(list.windows.begin(), list.windows.end(), window), list.windows.end());
}

void LinkChild(const WindowPtr& parent, HWND child)
{
    // Only the parent's list changes; ParentOf relies on the child's own `parent` field, which is
    // not touched here.
    std::lock_guard guard(parent->lock);
    parent->children.push_back(child);  // new children go to the bottom: tab order is creation order
}

void PlaceWindow(const WindowPtr& window, HWND insertAfter)
{
    if (IsTopLevel(window)) {
        auto& list = TopLevels();
        std::lock_guard guard(list.lock);
        auto& windows = list.windows;
        // Removed before the band is counted, so the positions below refer to the list without
        // this window.
        windows.erase(std::remove(windows.begin(), windows.end(), window->handle), windows.end());
        // The band follows the style bit, not `insertAfter`: HWND_TOPMOST alone moves nothing into
        // it, so the bit must be updated before this call.
        const bool topmost = ExStyleOf(window) & WS_EX_TOPMOST;
        const size_t band = TopmostCount(windows);
        InsertAfter(windows, window->handle, insertAfter, topmost ? 0 : band, topmost ? band : windows.size());
        LiftOwnedWindows(windows, window->handle, 0);
        return;
    }
    // Message-only windows also get here, and without a parent they have no list to be placed in.
    WindowPtr parent = ParentOf(window);
    if (!parent)
        return;
    std::lock_guard guard(parent->lock);
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window->handle), siblings.end());
    // Siblings have no topmost band, so the whole list is the allowed range.
    InsertAfter(siblings, window->handle, insertAfter, 0, siblings.size());
}

void NotifyParents(const WindowPtr& window, UINT event, const POINT* screen)
{
    // Copied so that no lock is held during SendMessageA, which runs window procedures that may
    // call back into this code.
    LONG_PTR id;
    {
        std::lock_guard guard(window->lock);
        id = window->id;
    }
    WindowPtr current = window;
    // The style is tested on the window below each parent, so a window with WS_EX_NOPARENTNOTIFY
    // can still be notified itself, but nothing above it is.
    for (int depth = 0; depth < 4096 && (StyleOf(current) & WS_CHILD) && !(ExStyleOf(current) & WS_EX_NOPARENTNOTIFY);
         ++depth) {
        WindowPtr parent = ParentOf(current);
        if (!parent)
            return;
        if (screen) {
            // Recomputed for each parent. Points left of or above its client area stay negative in
            // 16 bits: -3 is packed as 0xFFFD.
            const POINT origin = ClientScreenOrigin(parent);
            SendMessageA(parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(event, 0),
                         MAKELPARAM(WORD(SHORT(screen->x - origin.x)), WORD(SHORT(screen->y - origin.y))));
        } else {
            // Every ancestor receives the id and handle of the window that started the chain, not
            // of the child directly below it.
            SendMessageA(parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(event, WORD(id)),
                         reinterpret_cast<LPARAM>(window->handle));
        }
        current = parent;
    }
}

}  // namespace marlevo::user
