// Window geometry: rectangles, positioning with its message sequence,
// showing, minimising and maximising, coordinate mapping.
#include <algorithm>

#include "platform/display/Screen.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/UserInternal.h"

// Set in WINDOWPOS flags when the client area did not move / resize; the
// default WM_WINDOWPOSCHANGED handling reads them.
#define SWP_NOCLIENTSIZE 0x0800u
#define SWP_NOCLIENTMOVE 0x1000u
#define ERROR_CONTROL_ID_NOT_FOUND 1421u

namespace marlevo::user {
namespace {

// The monitor that holds most of a rectangle (the primary one when none does).
const display::Monitor& MonitorOf(const RECT& rect)
{
    const auto& monitors = display::Screen::instance().config().monitors;
    const display::Monitor* best = &monitors.front();
    // Starting at -1 lets the first monitor win even with no overlap. On equal areas the primary
    // monitor takes over, so a rectangle outside all monitors ends up on the primary one. The list
    // must not be empty, as its front is read above.
    long bestArea = -1;
    for (const auto& monitor : monitors) {
        // Clamping at 0 matters: a rectangle that misses a monitor in both directions has two
        // negative differences, and their product would look like a real overlap.
        const long w = std::max(0L, long(std::min(rect.right, monitor.rect.right)) - std::max(rect.left, monitor.rect.left));
        const long h = std::max(0L, long(std::min(rect.bottom, monitor.rect.bottom)) - std::max(rect.top, monitor.rect.top));
        if (w * h > bestArea || (w * h == bestArea && monitor.primary)) {
            best = &monitor;
            bestArea = w * h;
        }
    }
    return *best;
}

// The area the parent's children lose or gain, repainted on the parent.
void ExposeOnParent(const WindowPtr& window, const RECT& rectInParentClient)
{
    WindowPtr parent = (StyleOf(window) & WS_CHILD) ? ParentOf(window) : nullptr;
    if (!parent)
        return;
    const RECT client = ClientRectOf(parent);
    // A child's rectangle counts from the parent's client corner, while the region passed on
    // counts from the parent's window corner. With the client area at (4, 24), a child at (10, 10)
    // is exposed at (14, 34).
    gdi::Region area(Offset(rectInParentClient, client.left, client.top));
    Redraw(parent, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Changes both groups of bits in one step under the lock; a bit in both ends up set. It sends no
// message and repaints nothing, so that is left to the callers.
void SetStyleBits(const WindowPtr& window, DWORD set, DWORD clear)
{
    std::lock_guard guard(window->lock);
    window->style = (window->style & ~clear) | set;
}

// After a top-level window hides or goes: the next visible top-level window
// of the same thread (its owner first) becomes active.
void ActivateSuccessor(const WindowPtr& window)
{
    // If another window is active, hiding this one must not move the activation.
    if (GetActiveWindow() != window->handle)
        return;
    HWND owner;
    {
        // The owner is copied out so that the lock is no longer held when another window is
        // activated.
        std::lock_guard guard(window->lock);
        owner = window->owner;
    }
    if (WindowPtr record = LookupWindow(owner); record && IsShown(record) && !(StyleOf(record) & WS_DISABLED)) {
        ActivateWindow(owner, WA_ACTIVE);
        return;
    }
    // The list runs from the top of the stacking order down, so the highest suitable window wins.
    // Tool windows, disabled windows and those that refuse activation are passed over.
    for (HWND candidate : TopLevelWindows()) {
        WindowPtr record = LookupWindow(candidate);
        if (candidate != window->handle && record && record->threadId == window->threadId && IsShown(record) &&
            !(ExStyleOf(record) & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) && !(StyleOf(record) & WS_DISABLED)) {
            ActivateWindow(candidate, WA_ACTIVE);
            return;
        }
    }
    // With no successor the activation is cleared, so the hidden window does not stay active.
    ActivateWindow(nullptr, WA_INACTIVE);
}

void SendToTree(HWND window, UINT message, bool parentFirst, int depth)
{
    // Each handle is looked up when its turn comes, because the handler of an earlier message may
    // have destroyed the window. The depth limit ends the recursion in an unreasonably deep tree.
    WindowPtr record = LookupWindow(window);
    if (!record || depth > 4096)
        return;
    if (parentFirst)
        SendMessageA(window, message, 0, 0);
    for (HWND child : ChildrenOf(record))
        SendToTree(child, message, parentFirst, depth + 1);
    if (!parentFirst)
        SendMessageA(window, message, 0, 0);
}

// A top-level window that moved onto a monitor of another DPI hears of it:
// its children before and after, itself with the suggested rectangle.
void TellDpiChange(const WindowPtr& window, const RECT& before, const RECT& after)
{
    // The resolution is taken from the monitors at the old and the new rectangle, so a move within
    // one monitor, or between monitors of equal DPI, sends nothing.
    const UINT oldDpi = MonitorDpiAt(before), newDpi = MonitorDpiAt(after);
    if (oldDpi == newDpi)
        return;
    for (HWND child : ChildrenOf(window))
        SendToTree(child, WM_DPICHANGED_BEFOREPARENT, true, 0);
    // The top left corner stays and the size is scaled. From 96 to 144 DPI a width of 800 becomes
    // 800 * 144 / 96 = 1200. The window is not resized here; the rectangle is only a proposal to
    // its procedure.
    RECT suggested{after.left, after.top, after.left + MulDiv(Width(after), int(newDpi), int(oldDpi)),
                   after.top + MulDiv(Height(after), int(newDpi), int(oldDpi))};
    SendMessageA(window->handle, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));
    for (HWND child : ChildrenOf(window))
        SendToTree(child, WM_DPICHANGED_AFTERPARENT, false, 0);
}

// Fixes the position as the platform does before telling the window: what
// SWP_NOMOVE / SWP_NOSIZE keep is filled in, and nothing to move or size
// becomes SWP_NOMOVE / SWP_NOSIZE.
void FixupFlags(WINDOWPOS& pos, const RECT& old, bool visible)
{
    // Here the flags decide the numbers: SetWindowPos with SWP_NOMOVE usually passes 0, 0, and
    // those zeros must not be taken as a position.
    if (pos.flags & SWP_NOMOVE) {
        pos.x = old.left;
        pos.y = old.top;
    }
    if (pos.flags & SWP_NOSIZE) {
        pos.cx = Width(old);
        pos.cy = Height(old);
    }
    // Here the numbers decide the flags: a "move" to the place where the window already is counts
    // as no move, which spares the later steps needless work.
    if (pos.x == old.left && pos.y == old.top)
        pos.flags |= SWP_NOMOVE;
    if (pos.cx == Width(old) && pos.cy == Height(old))
        pos.flags |= SWP_NOSIZE;
    // What is left of the show and hide flags is a real change: showing a visible window or hiding
    // a hidden one is dropped.
    if (visible)
        pos.flags &= ~SWP_SHOWWINDOW;
    else
        pos.flags &= ~SWP_HIDEWINDOW;
}

}  // namespace

MINMAXINFO DefaultMinMaxInfo(const WindowPtr& window)
{
    const RECT rect = WindowRectOf(window);
    const display::Monitor& monitor = MonitorOf(rect);
    // The frame is measured by asking for the client area of a trial window of 1000 by 1000. The
    // scroll bar styles are masked out so that a scroll bar is not taken for part of the frame.
    const RECT client = DefaultClientRect(StyleOf(window) & ~(WS_VSCROLL | WS_HSCROLL), ExStyleOf(window), false, 1000, 1000);
    const int frame = std::min<int>(client.left, 1000 - client.right);  // the side frame hangs off the work area
    MINMAXINFO info{};
    // With a frame of 8 and a work area of 1920 by 1040 this gives 1936 by 1056 at (-8, -8), so
    // the client area spans the full width. The position counts from the corner of the work area;
    // ShowWindow adds that corner.
    info.ptMaxSize = POINT{Width(monitor.work) + 2 * frame, Height(monitor.work) + 2 * frame};
    info.ptMaxPosition = POINT{-frame, -frame};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    return info;
}

namespace {

// A position change on its way: asked (WM_WINDOWPOSCHANGING, WM_NCCALCSIZE),
// applied, then told (WM_WINDOWPOSCHANGED).
struct PositionChange {
    // Holding the record by shared pointer keeps it valid through all three steps, even if a
    // message handler destroys the window.
    WindowPtr window;
    WINDOWPOS pos{};
    RECT old{};
    RECT oldClient{};
    RECT rect{};
    // Client rectangles count from the window's own top left corner, whereas old and rect count
    // from the parent's client area, or from the screen for a top-level window.
    RECT client{};
    bool wasVisible = false;
    // Cleared when the window was destroyed while being asked; the later steps then leave it out.
    bool alive = true;
};

void AskPosition(PositionChange& change)
{
    const WindowPtr& window = change.window;
    WINDOWPOS& pos = change.pos;
    change.old = WindowRectOf(window);
    change.oldClient = ClientRectOf(window);
    change.wasVisible = (StyleOf(window) & WS_VISIBLE) != 0;
    FixupFlags(pos, change.old, change.wasVisible);
    // The handler receives the live structure and may change position, size and flags, so nothing
    // is computed from them before this returns.
    if (!(pos.flags & SWP_NOSENDCHANGING))
        SendMessageA(window->handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!IsWindow(window->handle)) {
        change.alive = false;
        return;
    }
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
    // Run again because the handler may have edited the values. If it changes cx but leaves
    // SWP_NOSIZE set, the old width comes back; to force a size it must clear the flag as well.
    FixupFlags(pos, change.old, change.wasVisible);
    change.rect = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    change.client = change.oldClient;
    // A plain move keeps the client rectangle, which is relative to the window. Only a new size or
    // an explicit frame change makes the window compute it again.
    if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params{};
        // On entry the three rectangles are the new window, the old window and the old client
        // area, all in the same coordinates. That is why the old client rectangle is shifted by
        // the old window corner.
        params.rgrc[0] = change.rect;
        params.rgrc[1] = change.old;
        params.rgrc[2] = Offset(change.oldClient, change.old.left, change.old.top);
        params.lppos = &pos;
        {
            std::lock_guard guard(window->lock);
            window->windowRect = change.rect;  // the frame code reads the new size
        }
        SendMessageA(window->handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        // The handler answers with the client area in the window's outer coordinates. With the
        // window at (100, 50), an answer starting at (108, 80) is stored as (8, 30).
        RECT client = Offset(params.rgrc[0], -change.rect.left, -change.rect.top);
        // A window smaller than its frame could yield a negative client size; it is raised to an
        // empty rectangle.
        client.right = std::max(client.right, client.left);
        client.bottom = std::max(client.bottom, client.top);
        change.client = client;
    }
    change.alive = IsWindow(window->handle) != FALSE;
}

// Puts the agreed position into effect in a fixed order: rectangles, stacking, visibility,
// surface, repaint, activation, focus. The later steps read the state the earlier ones stored, so
// the order matters.
void ApplyPosition(PositionChange& change)
{
    const WindowPtr& window = change.window;
    WINDOWPOS& pos = change.pos;
    const RECT old = change.old, oldClient = change.oldClient, rect = change.rect, client = change.client;
    const bool wasVisible = change.wasVisible;
    const bool sized = !(pos.flags & SWP_NOSIZE);
    {
        std::lock_guard guard(window->lock);
        window->windowRect = rect;
        window->clientRect = client;
    }
    // Compares where the client area lies outside the window, not inside it. If the window moves
    // left by 4 while its left frame grows by 4, the client area has not moved and no WM_MOVE is
    // due.
    const bool clientMoved = rect.left + client.left != old.left + oldClient.left || rect.top + client.top != old.top + oldClient.top;
    const bool clientSized = Width(client) != Width(oldClient) || Height(client) != Height(oldClient);
    if (!clientMoved)
        pos.flags |= SWP_NOCLIENTMOVE;
    if (!clientSized)
        pos.flags |= SWP_NOCLIENTSIZE;

    // The topmost bit is changed first, so the window already carries its new state when it is
    // placed in the stacking order.
    if (pos.hwndInsertAfter == HWND_TOPMOST || pos.hwndInsertAfter == HWND_NOTOPMOST) {
        std::lock_guard guard(window->lock);
        if (pos.hwndInsertAfter == HWND_TOPMOST)
            window->exStyle |= WS_EX_TOPMOST;
        else
            window->exStyle &= ~WS_EX_TOPMOST;
    }
    if (!(pos.flags & SWP_NOZORDER))
        PlaceWindow(window, pos.hwndInsertAfter);
    const bool showing = (pos.flags & SWP_SHOWWINDOW) && !wasVisible;
    const bool hiding = (pos.flags & SWP_HIDEWINDOW) && wasVisible;
    // The bit changes before the surface and repaint steps, which ask whether the window is shown
    // and must get the new answer.
    if (showing)
        SetStyleBits(window, WS_VISIBLE, 0);
    if (hiding)
        SetStyleBits(window, 0, WS_VISIBLE);

    const bool topLevel = IsTopLevel(window);
    // Only top-level windows are given a surface here. It is created once the window is shown,
    // then brought in line with the new rectangle. A changed stacking order also alters what
    // covers what, hence the refresh of the screen.
    if (topLevel) {
        if (IsShown(window))
            EnsureSurface(window);
        SyncSurface(window);
        if (!(pos.flags & SWP_NOZORDER))
            SyncScreen();
    }
    const bool nowVisible = (StyleOf(window) & WS_VISIBLE) != 0;
    const bool geometryChanged = !(pos.flags & SWP_NOMOVE) || sized;
    if (!(pos.flags & SWP_NOREDRAW)) {
        // A child that hid or moved leaves its old area to the parent, which has to repaint it. A
        // hidden child occupied nothing, so changing its geometry exposes nothing.
        if (!topLevel && (hiding || (geometryChanged && wasVisible)))
            ExposeOnParent(window, old);
        // A top-level window that only moves is not repainted, while a child is. A mere frame
        // change takes the lighter branch below, which does not erase the background.
        if (showing || (nowVisible && (sized || (!topLevel && geometryChanged))))
            Redraw(window, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        else if (nowVisible && (pos.flags & SWP_FRAMECHANGED))
            Redraw(window, nullptr, RDW_INVALIDATE | RDW_FRAME);
        if (!topLevel && !(pos.flags & SWP_NOZORDER) && nowVisible)
            Redraw(window, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (topLevel && showing && !(pos.flags & SWP_NOACTIVATE) && !(ExStyleOf(window) & WS_EX_NOACTIVATE))
        ActivateWindow(window->handle, WA_ACTIVE);
    if (topLevel && hiding)
        ActivateSuccessor(window);
    if (hiding) {
        // Focus and capture leave a hidden window and what is inside it.
        HWND focus = GetFocus();
        // For a top-level window the focus is left to the activation of its successor above. A
        // hidden child passes it to its parent.
        if (focus && (focus == window->handle || IsChild(window->handle, focus)) && !topLevel)
            SetFocus(GetParent(window->handle));
        HWND capture = GetCapture();
        if (capture && (capture == window->handle || IsChild(window->handle, capture)))
            ReleaseCapture();
    }
}

// The position sent now carries the client flags that ApplyPosition set, from which
// DefaultWindowPosChanged decides between WM_MOVE and WM_SIZE. The DPI check follows only for a
// top-level window that really moved, in a process aware of per-monitor DPI.
void TellPosition(PositionChange& change)
{
    const WindowPtr& window = change.window;
    SendMessageA(window->handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&change.pos));
    if (IsTopLevel(window) && !(change.pos.flags & SWP_NOMOVE) && PerMonitorAware())
        TellDpiChange(window, change.old, change.rect);
}

}  // namespace

BOOL ApplyWindowPositions(const std::vector<std::pair<WindowPtr, WINDOWPOS>>& moves)
{
    std::vector<PositionChange> changes;
    changes.reserve(moves.size());
    for (const auto& [window, pos] : moves)
        changes.push_back(PositionChange{window, pos});
    // Every window is asked before any moves, and told once all have moved.
    BOOL all = TRUE;
    for (PositionChange& change : changes) {
        AskPosition(change);
        // One window lost while being asked makes the result FALSE, but the remaining windows are
        // still moved. Losses in the later steps do not change the result.
        all = all && change.alive;
    }
    // The handle is checked again because the handler of another window in the batch may have
    // destroyed this one after it had answered.
    for (PositionChange& change : changes)
        if (change.alive && IsWindow(change.window->handle))
            ApplyPosition(change);
    for (PositionChange& change : changes)
        if (change.alive && IsWindow(change.window->handle))
            TellPosition(change);
    return all;
}

// The body of SetWindowPos.
BOOL ApplyWindowPos(const WindowPtr& window, WINDOWPOS pos)
{
    return ApplyWindowPositions({{window, pos}});
}

// Sends both messages whether or not anything changed. ShowWindow needs this when minimising: the
// size stays the same, so the default handling may send no WM_SIZE, yet the window must hear of
// its new state.
void SendSizeAndMove(const WindowPtr& window)
{
    const RECT rect = WindowRectOf(window);
    const RECT client = ClientRectOf(window);
    const DWORD style = StyleOf(window);
    const WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageA(window->handle, WM_SIZE, kind, MAKELPARAM(Width(client), Height(client)));
    SendMessageA(window->handle, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
}

// Default WM_WINDOWPOSCHANGED: WM_MOVE / WM_SIZE for what changed.
void DefaultWindowPosChanged(const WindowPtr& window, const WINDOWPOS& pos)
{
    const RECT rect = WindowRectOf(window);
    const RECT client = ClientRectOf(window);
    const DWORD style = StyleOf(window);
    // Runs only when a window procedure passes WM_WINDOWPOSCHANGED on to the default handling; one
    // that keeps the message gets neither WM_MOVE nor WM_SIZE from here. The coordinates are those
    // of the client area, not of the window.
    if (!(pos.flags & SWP_NOCLIENTMOVE))
        SendMessageA(window->handle, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
    if (!(pos.flags & SWP_NOCLIENTSIZE)) {
        const WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageA(window->handle, WM_SIZE, kind, MAKELPARAM(Width(client), Height(client)));
    }
}

}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    WindowPtr window = RequireWindow(handle);
    if (!window || !rect)
        return FALSE;
    const RECT r = WindowRectOf(window);
    // A child's stored rectangle is relative to its parent, so only the size is taken from it and
    // the corner is worked out on the screen.
    const POINT origin = WindowScreenOrigin(window);
    *rect = RECT{origin.x, origin.y, origin.x + Width(r), origin.y + Height(r)};
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect)
{
    WindowPtr window = RequireWindow(handle);
    if (!window || !rect)
        return FALSE;
    // Only the size of the stored rectangle is reported, as client coordinates start at (0, 0) by
    // definition.
    const RECT client = ClientRectOf(window);
    *rect = RECT{0, 0, Width(client), Height(client)};
    return TRUE;
}

namespace {

// Moves a point by a window's client origin: +1 onto the screen, -1 off it.
BOOL ShiftByClientOrigin(HWND handle, LPPOINT point, int sign)
{
    WindowPtr window = RequireWindow(handle);
    if (!window || !point)
        return FALSE;
    const POINT origin = ClientScreenOrigin(window);
    point->x += sign * origin.x;
    point->y += sign * origin.y;
    return TRUE;
}

}  // namespace

// With the client area starting at (108, 80) on the screen, the point (5, 5) becomes (113, 85).
// ScreenToClient is the exact reverse.
BOOL ClientToScreen(HWND handle, LPPOINT point)
{
    return ShiftByClientOrigin(handle, point, 1);
}

BOOL ScreenToClient(HWND handle, LPPOINT point)
{
    return ShiftByClientOrigin(handle, point, -1);
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    // A null handle stands for the screen, whose origin is (0, 0), so the same subtraction serves
    // all directions.
    POINT fromOrigin{0, 0}, toOrigin{0, 0};
    if (from) {
        WindowPtr window = RequireWindow(from);
        if (!window)
            return 0;
        fromOrigin = ClientScreenOrigin(window);
    }
    if (to) {
        WindowPtr window = RequireWindow(to);
        if (!window)
            return 0;
        toOrigin = ClientScreenOrigin(window);
    }
    // One shift applies to all points. From a client origin of (100, 100) to one of (30, 40) it is
    // (70, 60), so (1, 1) becomes (71, 61).
    const int dx = fromOrigin.x - toOrigin.x, dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // A result of 0 may mean a failure or a shift of zero. Clearing the error lets the caller tell
    // the two apart.
    SetLastError(ERROR_SUCCESS);
    // The shift is packed with dx in the low word and dy in the high word, 16 bits each; -5
    // appears as 0xFFFB and has to be read as a signed value.
    return MAKELONG(WORD(dx), WORD(dy));
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowPtr window = RequireWindow(handle);
    // A message-only window has no place on the screen and so cannot be positioned.
    if (!window || window->messageOnly)
        return FALSE;
    // A window cannot be placed behind itself, so the stacking order is left alone.
    if (insertAfter == handle)
        flags |= SWP_NOZORDER;
    // The two client flags are results that ApplyPosition adds and never clears. Left in from a
    // caller, they would suppress WM_MOVE or WM_SIZE.
    WINDOWPOS pos{handle, insertAfter, x, y, cx, cy, flags & ~(SWP_NOCLIENTMOVE | SWP_NOCLIENTSIZE)};
    return ApplyWindowPos(window, pos);
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(handle, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND handle)
{
    return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The result says whether the window was visible before the call, not whether the call succeeded.
// Each state change ends in SetWindowPos, so it runs through the full sequence of position
// messages.
BOOL ShowWindow(HWND handle, int command)
{
    WindowPtr window = RequireWindow(handle);
    if (!window || window->messageOnly)
        return FALSE;
    const DWORD style = StyleOf(window);
    const BOOL wasVisible = (style & WS_VISIBLE) ? TRUE : FALSE;
    const bool child = (style & WS_CHILD) != 0;
    UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    // Children are neither activated nor raised by being shown.
    if (child)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        SendMessageA(handle, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
        if (!wasVisible)
            SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
        {
            std::lock_guard guard(window->lock);
            // The normal rectangle is saved only when leaving the normal state. Minimising a
            // maximised window would otherwise overwrite it with the maximised size, and a restore
            // would have nothing to return to.
            if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
                window->normalRect = window->windowRect;
            // Each of the two states clears the other, so a window is not both at once.
            window->style = (window->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        }
        // The rectangle stays as it is. SWP_FRAMECHANGED makes the window compute its client area
        // again for the new style.
        SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                                      SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // A minimised window keeps WS_VISIBLE, so ApplyPosition does not treat it as hidden and
        // the activation has to be passed on here.
        if (!child)
            ActivateSuccessor(window);
        SendSizeAndMove(window);
        return wasVisible;
    }
    case SW_MAXIMIZE: {
        if (!wasVisible)
            SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
        // The defaults are filled in first and then offered to the window, so a handler only needs
        // to change the fields it cares about.
        MINMAXINFO info = DefaultMinMaxInfo(window);
        SendMessageA(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        {
            std::lock_guard guard(window->lock);
            if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
                window->normalRect = window->windowRect;
            window->style = (window->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        }
        const display::Monitor& monitor = MonitorOf(WindowRectOf(window));
        // The position from the window counts from the work area of its monitor. On a monitor
        // whose work area starts at x = 1920, a position of -8 gives 1912.
        SetWindowPos(handle, HWND_TOP, monitor.work.left + info.ptMaxPosition.x, monitor.work.top + info.ptMaxPosition.y,
                     info.ptMaxSize.x, info.ptMaxSize.y, SWP_SHOWWINDOW | SWP_FRAMECHANGED | (child ? SWP_NOZORDER : 0u));
        return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            if (!wasVisible)
                SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
            RECT normal;
            {
                // The rectangle is read and the state bits are cleared under one lock, so no other
                // thread sees a normal window whose saved rectangle has not been read yet.
                std::lock_guard guard(window->lock);
                normal = window->normalRect;
                window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            }
            SetWindowPos(handle, HWND_TOP, normal.left, normal.top, Width(normal), Height(normal),
                         SWP_SHOWWINDOW | SWP_FRAMECHANGED | (child ? SWP_NOZORDER | SWP_NOACTIVATE : 0u));
            SendSizeAndMove(window);
            return wasVisible;
        }
        // A window that is neither minimised nor maximised has nothing to restore and is shown by
        // the common path below.
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: flags |= SWP_NOACTIVATE | SWP_NOZORDER; break;
    case SW_SHOW: break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    if (!wasVisible)
        SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window.
    if (!IsWindow(handle))
        return wasVisible;
    // HWND_TOP takes effect only where SWP_NOZORDER was not added above, so SW_SHOW raises a
    // top-level window while SW_SHOWNA leaves the order alone. For a visible window the show flag
    // is dropped by FixupFlags.
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
    return wasVisible;
}

BOOL IsWindowVisible(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    return window && !window->messageOnly && IsShown(window) ? TRUE : FALSE;
}

BOOL IsIconic(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    return window && (StyleOf(window) & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    return window && (StyleOf(window) & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement)
{
    WindowPtr window = RequireWindow(handle);
    if (!window || !placement)
        return FALSE;
    // Style and rectangles are read under one lock, so that the reported state and the rectangle
    // belong together.
    std::lock_guard guard(window->lock);
    placement->flags = 0;
    placement->showCmd = (window->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                         : (window->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                          : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    // While minimised or maximised, the window's own rectangle is not the normal one, so the saved
    // one is reported.
    placement->rcNormalPosition = (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? window->normalRect : window->windowRect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement)
{
    WindowPtr window = RequireWindow(handle);
    if (!window || !placement)
        return FALSE;
    const RECT& normal = placement->rcNormalPosition;
    // A minimised or maximised window keeps its present place; the new rectangle is only stored
    // and takes effect at the next restore.
    if (StyleOf(window) & (WS_MINIMIZE | WS_MAXIMIZE)) {
        std::lock_guard guard(window->lock);
        window->normalRect = normal;
    } else {
        SetWindowPos(handle, nullptr, normal.left, normal.top, Width(normal), Height(normal), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (placement->showCmd != SW_HIDE || IsWindowVisible(handle))
        ShowWindow(handle, int(placement->showCmd));
    return TRUE;
}

// Returns whether the window was disabled before, so 0 does not mean failure. The style changes
// first, so the handlers called afterwards already see the new state.
BOOL EnableWindow(HWND handle, BOOL enable)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return FALSE;
    const BOOL wasDisabled = (StyleOf(window) & WS_DISABLED) ? TRUE : FALSE;
    // True when nothing would change, for example enabling an enabled window. The conversion to
    // bool makes any nonzero argument count as TRUE, not just 1.
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    SetStyleBits(window, enable ? 0 : WS_DISABLED, enable ? WS_DISABLED : 0);
    if (!enable) {
        // Whatever mode the window was in (a drag, a tracking popup) ends; by default that frees the capture.
        SendMessageA(handle, WM_CANCELMODE, 0, 0);
        HWND focus = GetFocus();
        if (focus && (focus == handle || IsChild(handle, focus)))
            SetFocus(nullptr);
        // Catches the case where the window handled WM_CANCELMODE itself without giving up the
        // capture.
        if (GetCapture() == handle)
            ReleaseCapture();
    }
    SendMessageA(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    return window && !(StyleOf(window) & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetWindow(HWND handle, UINT command)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return nullptr;
    if (command == GW_CHILD) {
        auto children = ChildrenOf(window);
        return children.empty() ? nullptr : children.front();
    }
    if (command == GW_OWNER) {
        std::lock_guard guard(window->lock);
        return window->owner;
    }
    if (command == GW_ENABLEDPOPUP) {
        // Takes the highest visible, enabled top-level window owned by this one. If there is none
        // the result is null, not the window itself.
        for (HWND candidate : TopLevelWindows()) {
            WindowPtr record = LookupWindow(candidate);
            if (record && GetWindow(candidate, GW_OWNER) == handle && IsShown(record) && !(StyleOf(record) & WS_DISABLED))
                return candidate;
        }
        return nullptr;
    }
    // Siblings are the children of the same parent or, for other windows, the top-level list. A
    // message-only window that is not a child gets an empty list, so the relative queries answer
    // null.
    std::vector<HWND> siblings;
    if (WindowPtr parent = (StyleOf(window) & WS_CHILD) ? ParentOf(window) : nullptr)
        siblings = ChildrenOf(parent);
    else if (!window->messageOnly)
        siblings = TopLevelWindows();
    auto it = std::find(siblings.begin(), siblings.end(), handle);
    switch (command) {
    case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back();
    // The lists run from top to bottom, so "next" means further down. With A, B, C, the next of B
    // is C, and C has none.
    case GW_HWNDNEXT: return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.end() || it == siblings.begin() ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetTopWindow(HWND handle)
{
    if (!handle) {
        auto windows = TopLevelWindows();
        return windows.empty() ? nullptr : windows.front();
    }
    return GetWindow(handle, GW_CHILD);
}

HWND GetAncestor(HWND handle, UINT flags)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return nullptr;
    switch (flags) {
    case GA_PARENT: {
        // An owner is not a parent: an owned top-level window still answers with the desktop
        // handle.
        if (!(StyleOf(window) & WS_CHILD))
            return window->messageOnly ? nullptr : GetDesktopWindow();
        WindowPtr parent = ParentOf(window);
        return parent ? parent->handle : nullptr;
    }
    case GA_ROOT: return RootOf(window)->handle;
    case GA_ROOTOWNER: {
        HWND current = RootOf(window)->handle;
        // Follows the chain of owners up to a window without one: a message box owned by a dialog
        // that is owned by the main window yields the main window. The limit ends the walk should
        // the chain ever loop.
        for (int depth = 0; depth < 4096; ++depth) {
            HWND owner = GetWindow(current, GW_OWNER);
            if (!owner)
                break;
            current = owner;
        }
        return current;
    }
    default: return nullptr;
    }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lParam)
{
    if (!procedure)
        return FALSE;
    if (!parent)
        return EnumWindows(procedure, lParam);
    WindowPtr window = RequireWindow(parent);
    if (!window)
        return FALSE;
    // Depth first, each child before its own children, as the platform does.
    for (HWND child : ChildrenOf(window)) {
        // The callback for an earlier child may have destroyed this one.
        if (!IsWindow(child))
            continue;
        if (!procedure(child, lParam))
            return FALSE;
        WindowPtr record = LookupWindow(child);
        // FALSE from the nested call is passed upwards, so a callback that stops the walk deep in
        // the tree stops all of it.
        if (record && !ChildrenOf(record).empty() && !EnumChildWindows(child, procedure, lParam))
            return FALSE;
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam)
{
    if (!procedure)
        return FALSE;
    // FALSE is returned when the callback ends the walk, so it does not have to mean an error.
    for (HWND window : TopLevelWindows())
        if (IsWindow(window) && !procedure(window, lParam))
            return FALSE;
    return TRUE;
}

// Returns TRUE also when the thread has no top-level window and the callback was never called.
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC procedure, LPARAM lParam)
{
    if (!procedure)
        return FALSE;
    for (HWND window : TopLevelWindows()) {
        WindowPtr record = LookupWindow(window);
        if (record && record->threadId == threadId && !procedure(window, lParam))
            return FALSE;
    }
    return TRUE;
}

int GetDlgCtrlID(HWND handle)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return 0;
    std::lock_guard guard(window->lock);
    // Only a child window has a control id; any other window answers 0.
    return (window->style & WS_CHILD) ? int(window->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id)
{
    WindowPtr window = RequireWindow(dialog);
    if (!window)
        return nullptr;
    // Looks at direct children only, not at deeper ones. If several share an id, the first in the
    // stacking order is returned.
    for (HWND child : ChildrenOf(window)) {
        WindowPtr record = LookupWindow(child);
        if (record && GetDlgCtrlID(child) == id)
            return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

HWND GetDesktopWindow()
{
    // The desktop is not a window of this layer; a fixed pseudo handle stands for it.
    return reinterpret_cast<HWND>(intptr_t(-16));
}

HWND SetParent(HWND handle, HWND newParent)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return nullptr;
    WindowPtr parent = newParent ? RequireWindow(newParent) : nullptr;
    // A window must not be moved under itself or one of its own descendants; the tree would become
    // a ring and the recursive walks would not end by themselves.
    if (newParent && (!parent || newParent == handle || IsChild(handle, newParent)))
        return nullptr;
    HWND previous;
    const bool wasVisible = (StyleOf(window) & WS_VISIBLE) != 0;
    // Hidden while the old links are still in place, so that the old parent repaints the area and
    // focus and capture are let go before the window moves.
    if (wasVisible)
        ShowWindow(handle, SW_HIDE);
    {
        std::lock_guard guard(window->lock);
        previous = window->parent;
    }
    // A window is listed in exactly one place, its parent's children or the top-level list, and
    // leaves that one first. The locks of the window, the old parent and the new parent are taken
    // one after another, never two at once here.
    if (WindowPtr old = previous ? LookupWindow(previous) : nullptr) {
        std::lock_guard guard(old->lock);
        old->children.erase(std::remove(old->children.begin(), old->children.end(), handle), old->children.end());
    } else {
        UnlinkTopLevel(handle);
        DropSurface(window);
    }
    {
        std::lock_guard guard(window->lock);
        // The window rectangle is not converted: the same numbers now count from the new parent's
        // client corner.
        window->parent = newParent;
        if (newParent)
            window->style |= WS_CHILD;
    }
    if (parent) {
        // Children of the new parent are kept on top when they join it.
        std::lock_guard guard(parent->lock);
        parent->children.insert(parent->children.begin(), handle);
    } else {
        LinkTopLevel(handle, (ExStyleOf(window) & WS_EX_TOPMOST) != 0);
    }
    // SW_SHOWNA brings the window back without activating it or changing the order just set.
    if (wasVisible)
        ShowWindow(handle, SW_SHOWNA);
    // A former top-level window had no parent, so the desktop handle is returned for it. Null is
    // thereby left to mean failure.
    return previous ? previous : GetDesktopWindow();
}

// ---- Lookup by position -------------------------------------------------------------

namespace marlevo::user {

// The deepest visible, enabled child of `window` at a screen point, or the window.
WindowPtr DeepestChildAt(const WindowPtr& window, POINT screen, int depth)
{
    if (depth > 4096)
        return window;
    const POINT clientOrigin = ClientScreenOrigin(window);
    const RECT client = ClientRectOf(window);
    const POINT inClient{screen.x - clientOrigin.x, screen.y - clientOrigin.y};
    // A point on the frame or caption is inside the window but outside its client area, where
    // children cannot be, so the window itself is the answer.
    if (inClient.x < 0 || inClient.y < 0 || inClient.x >= Width(client) || inClient.y >= Height(client))
        return window;
    for (HWND child : ChildrenOf(window)) {
        WindowPtr record = LookupWindow(child);
        if (!record)
            continue;
        const DWORD style = StyleOf(record);
        if (!(style & WS_VISIBLE))
            continue;
        const RECT r = WindowRectOf(record);
        if (inClient.x < r.left || inClient.y < r.top || inClient.x >= r.right || inClient.y >= r.bottom)
            continue;
        {
            std::lock_guard guard(record->lock);
            // The shape counts from the child's own corner. A point in a cut-out part goes on to
            // the siblings below.
            if (record->hasShape && !record->shape.contains(inClient.x - r.left, inClient.y - r.top))
                continue;
        }
        if (style & WS_DISABLED)
            return window;  // a disabled child hands the point to its parent
        // The first child hit from the top decides; siblings beneath it are not tried, even if
        // nothing deeper is found inside it.
        return DeepestChildAt(record, screen, depth + 1);
    }
    return window;
}

// The top-level window under a screen point: regions and layered transparency let it through.
WindowPtr TopLevelAt(POINT screen, const WindowPtr& skipBelowOrNull)
{
    // With a window given, everything down to and including it is passed over and the search
    // starts just below. If that window is not in the list, nothing is found.
    bool skipping = skipBelowOrNull != nullptr;
    for (HWND handle : TopLevelWindows()) {
        WindowPtr window = LookupWindow(handle);
        if (!window)
            continue;
        if (skipping) {
            if (window == skipBelowOrNull)
                skipping = false;
            continue;
        }
        const DWORD style = StyleOf(window);
        if (!(style & WS_VISIBLE) || (style & WS_MINIMIZE))
            continue;
        const RECT r = WindowRectOf(window);
        if (screen.x < r.left || screen.y < r.top || screen.x >= r.right || screen.y >= r.bottom)
            continue;
        const POINT local{screen.x - r.left, screen.y - r.top};
        {
            std::lock_guard guard(window->lock);
            if (window->hasShape && !window->shape.contains(local.x, local.y))
                continue;
            if ((window->exStyle & WS_EX_LAYERED) && !window->layeredFlags && !window->layeredRetained)
                continue;  // a layered window is not on screen before its attributes are set
        }
        // Asked after the lock is released, with the point relative to the window's corner. A
        // window that lets the pointer through leaves it to the next one below.
        if (PassesPointer(window, local))
            continue;
        return window;
    }
    return nullptr;
}

}  // namespace marlevo::user

HWND WindowFromPoint(POINT point)
{
    WindowPtr top = TopLevelAt(point, nullptr);
    if (!top)
        return nullptr;
    return DeepestChildAt(top, point, 0)->handle;
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags)
{
    WindowPtr window = RequireWindow(parent);
    if (!window)
        return nullptr;
    const RECT client = ClientRectOf(window);
    // Here the point is in the parent's client coordinates. Outside the client area the result is
    // null, but inside it with no child hit the parent itself is returned.
    if (point.x < 0 || point.y < 0 || point.x >= Width(client) || point.y >= Height(client))
        return nullptr;
    for (HWND child : ChildrenOf(window)) {
        WindowPtr record = LookupWindow(child);
        if (!record)
            continue;
        const DWORD style = StyleOf(record);
        if (((flags & CWP_SKIPINVISIBLE) && !(style & WS_VISIBLE)) || ((flags & CWP_SKIPDISABLED) && (style & WS_DISABLED)) ||
            ((flags & CWP_SKIPTRANSPARENT) && (ExStyleOf(record) & WS_EX_TRANSPARENT)))
            continue;
        const RECT r = WindowRectOf(record);
        // Left and top belong to the child, right and bottom do not: a child from 0 to 10 contains
        // 9 but not 10. Unlike DeepestChildAt this goes down one level only and ignores window
        // shapes.
        if (point.x >= r.left && point.y >= r.top && point.x < r.right && point.y < r.bottom)
            return child;
    }
    return parent;
}

// Nothing is filtered out, so hidden and disabled children are found as well.
HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

// Hidden and transparent children are passed over, but a disabled one is still returned.
HWND RealChildWindowFromPoint(HWND parent, POINT point)
{
    return ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}
