// Update regions, the paint protocol, window DCs and the default handling
// of painting messages.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/display/Screen.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/user/Paint.h"
#include "platform/user/ThreadCheck.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {

// Keeps, for each window, an update region, a frame region and the erase, frame and internal-paint
// flags, and turns them into painting messages. Redraw changes that state down the window tree,
// and RefreshPaintPending passes the outcome to the owning thread's queue. From there TakePaint
// produces WM_PAINT, while UpdateNow sends it directly. BeginPaint consumes the state and hands
// out a DC clipped to it, and EndPaint releases that DC, which presents what was drawn. Regions
// are stored in window coordinates, while the public functions speak client coordinates.
// Per-window state is guarded by window->lock, which is released before a message is sent.
extern HWND g_lockedWindow;

namespace {

// Bounds the recursion of the tree walks below, so a very deep window tree ends the walk instead
// of exhausting the stack.
constexpr int kMaxDepth = 4096;

// DCs handed out by GetDC / GetDCEx / BeginPaint and the window each draws
// for; kept DCs (CS_OWNDC, CS_CLASSDC) survive ReleaseDC.
struct DcMap {
    // Guards both containers. It is held only for lookups and edits, not while a DC is created,
    // deleted or presented.
    std::mutex lock;
    // A screen DC is recorded with a null window, so ReleaseDC can still tell it from an unknown
    // handle.
    std::map<HDC, HWND> windows;
    std::set<HDC> kept;
};

// The map is allocated once and never deleted, so it stays usable for code that runs during static
// destruction.
DcMap& Dcs()
{
    static auto* map = new DcMap;
    return *map;
}

// Moves the window's rectangle to its own origin: a window at (10, 20, 110, 70) gives (0, 0, 100,
// 50).
RECT BoundsOf(const WindowPtr& window)
{
    const RECT r = WindowRectOf(window);
    return RECT{0, 0, r.right - r.left, r.bottom - r.top};
}

// Subtracts the rectangle and tests for a remainder. An empty region counts as covered.
bool Covers(const RECT& outer, const gdi::Region& region)
{
    gdi::Region outside = region;
    outside.subtract(gdi::Region(outer));
    return outside.empty();
}

// Applies the flags to one window and then, with the area translated, to its children. The region
// is in this window's coordinates, and null means the whole window including its frame. Children
// always get a real region, even when the caller passed null.
void RedrawTree(const WindowPtr& window, const gdi::Region* region, UINT requested, int depth)
{
    // A window that is not drawn collects no update region: showing it, or
    // RedrawWindow after WM_SETREDRAW, invalidates it whole.
    const UINT flags = IsShown(window) ? requested : requested & ~UINT(RDW_INVALIDATE | RDW_INTERNALPAINT);
    // Both rectangles are in window coordinates, so the area can be split into a client part and a
    // frame part by plain intersection and subtraction.
    const RECT bounds = BoundsOf(window);
    const RECT client = ClientRectOf(window);
    gdi::Region area = region ? *region : gdi::Region(bounds);
    area.intersectRect(bounds);
    {
        // The lock ends with this block because RefreshPaintPending below takes it again through
        // NeedsPaint.
        std::lock_guard guard(window->lock);
        // An UpdateLayeredWindow window keeps its pixels: nothing of it is ever painted.
        if ((flags & RDW_INVALIDATE) && !window->layeredRetained) {
            gdi::Region clientPart = area;
            clientPart.intersectRect(client);
            if (!clientPart.empty()) {
                window->update.unite(clientPart);
                // The flag is only ever set here. Invalidating later without RDW_ERASE does not
                // cancel an erase already owed.
                if (flags & RDW_ERASE)
                    window->eraseNeeded = true;
            }
            // The frame is touched only if the area reaches beyond the client rectangle. With a
            // client of (4, 24, 196, 146), an area of (10, 30, 50, 50) leaves the frame alone,
            // while (0, 0, 50, 50) adds everything outside (4, 24, 50, 50) to it.
            if ((flags & RDW_FRAME) && !area.empty() && !Covers(client, area)) {
                window->frameNeeded = true;
                gdi::Region framePart = area;
                framePart.subtract(gdi::Region(client));
                window->frameUpdate.unite(framePart);
            }
        }
        if (flags & RDW_VALIDATE) {
            // Validating the whole window clears all of its update region,
            // including any part left beyond a size it has since shrunk from;
            // a partial validation still drops what now lies outside it.
            if (region)
                window->update.subtract(area);
            else
                window->update.clear();
            window->update.intersectRect(client);
            // Without RDW_NOFRAME a validation leaves a pending WM_NCPAINT in place.
            if (flags & RDW_NOFRAME) {
                window->frameNeeded = false;
                window->frameUpdate.clear();
            }
            // With no update region left there is nothing to erase, so the flag goes even if
            // RDW_NOERASE was not given.
            if ((flags & RDW_NOERASE) || window->update.empty())
                window->eraseNeeded = false;
        }
        // This asks for a WM_PAINT without any invalid area, so BeginPaint may then report an
        // empty rcPaint.
        if (flags & RDW_INTERNALPAINT)
            window->internalPaint = true;
        if (flags & RDW_NOINTERNALPAINT)
            window->internalPaint = false;
    }
    RefreshPaintPending(window);
    // RDW_ALLCHILDREN wins over everything. Otherwise children are skipped if RDW_NOCHILDREN is
    // given or the parent has WS_CLIPCHILDREN.
    const bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(StyleOf(window) & WS_CLIPCHILDREN));
    if (!children || depth > kMaxDepth)
        return;
    // Children live inside the client area, so an invalid frame does not spread to them.
    gdi::Region inClient = area;
    inClient.intersectRect(client);
    for (HWND child : ChildrenOf(window)) {
        WindowPtr record = LookupWindow(child);
        if (!record)
            continue;
        const RECT r = WindowRectOf(record);
        gdi::Region childArea = inClient;
        // A child's rectangle is relative to its parent's client area, so both offsets are
        // removed. With the client at (4, 24) and the child at (10, 10), the parent point (20, 40)
        // becomes (6, 6) in the child.
        childArea.offset(-(client.left + r.left), -(client.top + r.top));
        childArea.intersectRect(BoundsOf(record));
        // A validation also visits children with an empty area, since that still trims their
        // update region to the present client size. The reduced flags are passed on, so an
        // invalidation dropped for an undrawn parent is dropped for its children too.
        if (!childArea.empty() || (flags & RDW_VALIDATE))
            RedrawTree(record, &childArea, flags, depth + 1);
    }
}

// Takes window->lock itself, so call it without holding that lock.
bool NeedsPaint(const WindowPtr& window)
{
    std::lock_guard guard(window->lock);
    return !window->update.empty() || window->internalPaint || window->frameNeeded;
}

// Sends a pending WM_NCPAINT. Its wParam is 1 when the whole frame is
// invalid, else the window's update region (frame and client parts) in screen
// coordinates, which lives for the message.
void SendPendingFramePaint(const WindowPtr& window)
{
    gdi::Region invalid;
    {
        std::lock_guard guard(window->lock);
        if (!window->frameNeeded)
            return;
        // The frame state is taken and cleared before the message goes out. An invalidation made
        // by the handler is therefore kept for the next round, and a nested BeginPaint does not
        // send the same WM_NCPAINT again.
        window->frameNeeded = false;
        invalid = window->frameUpdate;
        window->frameUpdate.clear();
        invalid.unite(window->update);
    }
    // Computes the part of the frame that is still valid. If none is left, the whole frame is
    // invalid and the short form with wParam 1 is enough.
    gdi::Region missing(BoundsOf(window));
    missing.subtract(gdi::Region(ClientRectOf(window)));
    missing.subtract(invalid);
    if (missing.empty()) {
        SendMessageA(window->handle, WM_NCPAINT, 1, 0);
        return;
    }
    const POINT origin = WindowScreenOrigin(window);
    invalid.offset(origin.x, origin.y);
    // The region handle starts out empty and its object is then given the computed region, which
    // may consist of many rectangles.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (auto* object = gdi::Lookup<gdi::RegionObject>(region, OBJ_REGION))
        object->region = invalid;
    SendMessageA(window->handle, WM_NCPAINT, WPARAM(region), 0);
    DeleteObject(region);
}

// Sends WM_NCPAINT / WM_ERASEBKGND that are pending, without WM_PAINT.
void EraseNow(const WindowPtr& window)
{
    SendPendingFramePaint(window);
    bool erase;
    gdi::Region area;
    {
        std::lock_guard guard(window->lock);
        // The update region is copied and not cleared, because erasing does not replace the
        // WM_PAINT that is still due.
        erase = window->eraseNeeded;
        area = window->update;
    }
    if (erase) {
        HDC dc = GetDCEx(window->handle, nullptr, 0);
        const RECT client = ClientRectOf(window);
        gdi::Region clip = area;
        // The update region is in window coordinates but the DC's origin is the client corner, so
        // the client offset is taken off.
        clip.offset(-client.left, -client.top);
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        if (auto* object = gdi::Lookup<gdi::RegionObject>(region, OBJ_REGION))
            object->region = clip;
        // SelectClipRgn uses a copy of the region, so the handle can be deleted straight away.
        SelectClipRgn(dc, region);
        DeleteObject(region);
        // A nonzero result means the background was erased. On zero the flag stays set, and
        // BeginPaint will ask again.
        if (SendMessageA(window->handle, WM_ERASEBKGND, WPARAM(dc), 0)) {
            std::lock_guard guard(window->lock);
            window->eraseNeeded = false;
        }
        ReleaseDC(window->handle, dc);
    }
    RefreshPaintPending(window);
}

// Sends messages from the top down, parent before children. A window that is not shown ends the
// walk for its whole subtree, but one that merely needs no paint does not. Unlike RedrawTree, this
// walk ignores WS_CLIPCHILDREN.
void UpdateNow(const WindowPtr& window, UINT flags, bool eraseOnly, int depth)
{
    if (!IsShown(window) || depth > kMaxDepth)
        return;
    if (NeedsPaint(window)) {
        if (eraseOnly)
            EraseNow(window);
        else
            SendMessageA(window->handle, WM_PAINT, 0, 0);
    }
    const bool children = (flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN);
    if (!children)
        return;
    // The children are listed after the parent's handler has run, and each is looked up again,
    // because a handler may create or destroy windows.
    for (HWND child : ChildrenOf(window))
        if (WindowPtr record = LookupWindow(child))
            UpdateNow(record, flags, eraseOnly, depth + 1);
}

// Does not stop at windows that are not shown, since those must be taken off the pending list.
void RefreshTree(const WindowPtr& window, int depth)
{
    RefreshPaintPending(window);
    if (depth > kMaxDepth)
        return;
    for (HWND child : ChildrenOf(window))
        if (WindowPtr record = LookupWindow(child))
            RefreshTree(record, depth + 1);
}

// Records which window a DC draws for and returns the DC, so callers can register and return in
// one step. Registering a DC again overwrites its window, which is how a shared class DC follows
// the window it was last handed to. A null DC passes through unrecorded.
HDC RegisterDc(HDC dc, HWND window, bool kept = false)
{
    if (!dc)
        return nullptr;
    auto& map = Dcs();
    std::lock_guard guard(map.lock);
    map.windows[dc] = window;
    if (kept)
        map.kept.insert(dc);
    return dc;
}

// The DC a CS_OWNDC window keeps, or a CS_CLASSDC class shares, pointed at
// the window: handed out again with the state its user left in it.
HDC KeptDc(const WindowPtr& window, const std::shared_ptr<gdi::Surface>& pixels, POINT origin,
           const gdi::Region& visible)
{
    // The style is read in a short lock of its own, which must end before the same class lock may
    // be taken again below.
    WindowClass& windowClass = *window->windowClass;
    UINT classStyle;
    {
        std::lock_guard guard(windowClass.lock);
        classStyle = windowClass.style;
    }
    // CS_OWNDC wins if a class has both styles. With neither, null tells MakeWindowDc to create an
    // ordinary DC.
    const bool own = (classStyle & CS_OWNDC) != 0;
    if (!own && !(classStyle & CS_CLASSDC))
        return nullptr;
    // The lock matches the place where the slot lives: in the window for its own DC, in the class
    // for the shared one.
    std::lock_guard guard(own ? window->lock : windowClass.lock);
    HDC& slot = own ? window->ownDc : windowClass.sharedDc;
    // An existing DC is only pointed at the new surface, origin and clip. A new one is made if the
    // slot is empty or retargeting fails.
    if (!slot || !gdi::RetargetSurfaceDc(slot, pixels, origin, &visible))
        slot = gdi::CreateSurfaceDc(pixels, origin, &visible);
    return slot;
}

// Returns a copy. A handle that is not a region gives an empty region, so RedrawWindow then
// invalidates nothing.
gdi::Region RegionOf(HRGN handle)
{
    auto* object = gdi::Lookup<gdi::RegionObject>(handle, OBJ_REGION);
    return object ? object->region : gdi::Region();
}

// A DC for a window: on its top-level window's surface, at the window's
// (or client area's) origin, clipped to the visible region and `extra`
// (root coordinates) when given.
HDC MakeWindowDc(const WindowPtr& window, bool wholeWindow, bool clipChildren, bool clipSiblings,
                 const gdi::Region* extra)
{
    WindowPtr root = RootOf(window);
    gdi::Region visible = VisibleRegion(window, !wholeWindow, clipChildren, clipSiblings);
    // Intersecting can only shrink the visible region, so a caller's clip cannot open up pixels
    // that other windows cover.
    if (extra)
        visible.intersect(*extra);
    std::shared_ptr<gdi::Surface> pixels;
    if (root && !root->messageOnly)
        if (auto surface = EnsureSurface(root))
            pixels = surface->surface();
    if (!pixels) {
        // Message-only windows draw nowhere, as a window without a screen does.
        pixels = gdi::Surface::create(1, 1, 32, true);
        visible.clear();
    }
    // Places the DC's (0, 0) on the root surface. For a window at (100, 50) in its root with its
    // client at (4, 24), a client DC starts at (104, 74) and a whole-window DC at (100, 50).
    POINT origin = OffsetInRoot(window);
    if (!wholeWindow) {
        const RECT client = ClientRectOf(window);
        origin.x += client.left;
        origin.y += client.top;
    }
    // Only client-area DCs are kept ones. A whole-window DC is created each time, so it does not
    // disturb the state left in the kept DC.
    if (!wholeWindow && !window->messageOnly)
        if (HDC kept = KeptDc(window, pixels, origin, visible))
            return RegisterDc(kept, window->handle, true);
    return RegisterDc(gdi::CreateSurfaceDc(pixels, origin, &visible), window->handle);
}

}  // namespace

// The handle is swapped for null under the lock and deleted after it, so a second call finds
// nothing to delete.
void DropOwnDc(const WindowPtr& window)
{
    std::unique_lock guard(window->lock);
    const HDC dc = std::exchange(window->ownDc, nullptr);
    guard.unlock();
    if (dc)
        DeleteKeptDc(dc);
}

// Unregisters before deleting. In the other order, a new DC that reused the handle value could
// lose its entry. This is needed because ReleaseDC leaves kept DCs alive.
void DeleteKeptDc(HDC dc)
{
    {
        auto& map = Dcs();
        std::lock_guard guard(map.lock);
        map.windows.erase(dc);
        map.kept.erase(dc);
    }
    DeleteDC(dc);
}

// Recomputes the queue's pending mark from the window's state. Call it after each change to the
// update state or visibility, and without window->lock, which NeedsPaint takes. A thread without a
// queue is skipped.
void RefreshPaintPending(const WindowPtr& window)
{
    auto queue = QueueOfThread(window->threadId);
    if (queue)
        queue->SetPaintPending(window->handle, NeedsPaint(window) && IsShown(window));
}

void RefreshPaintPendingTree(const WindowPtr& window)
{
    RefreshTree(window, 0);
}

// State changes come first and messages second, so RDW_INVALIDATE with RDW_UPDATENOW paints the
// newly invalid area before returning. RDW_UPDATENOW wins over RDW_ERASENOW, as WM_PAINT handling
// covers the erase through BeginPaint.
void Redraw(const WindowPtr& window, const gdi::Region* region, UINT flags)
{
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT))
        RedrawTree(window, region, flags, 0);
    if (flags & RDW_UPDATENOW)
        UpdateNow(window, flags, false, 0);
    else if (flags & RDW_ERASENOW)
        UpdateNow(window, flags, true, 0);
}

// Builds a WM_PAINT from the pending marks when the filters allow one. The message is not stored
// anywhere, so it can be produced again as long as the window still needs painting.
bool TakePaint(ThreadQueue& queue, MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    // A range of 0 to 0 means no message filter.
    if ((filterMin || filterMax) && (WM_PAINT < filterMin || WM_PAINT > filterMax))
        return false;
    // Works on its own copy of the list, since the loop changes the queue's pending marks.
    const auto pending = queue.PaintPending();
    for (HWND handle : pending) {
        WindowPtr window = LookupWindow(handle);
        if (!window) {
            // The window is gone, so its mark is dropped and will not be examined again.
            queue.SetPaintPending(handle, false);
            continue;
        }
        if (filter && filter != reinterpret_cast<HWND>(intptr_t(-1)) && filter != handle && !IsChild(filter, handle))
            continue;
        // Parents paint before their children.
        bool ancestorPending = false;
        for (HWND other : pending)
            if (other != handle && IsChild(other, handle))
                ancestorPending = true;
        if (ancestorPending)
            continue;
        message = MakeMessage(handle, WM_PAINT, 0, 0);
        if (remove) {
            std::lock_guard guard(window->lock);
            // An internal paint request with nothing else behind it is used up by fetching the
            // message. An update region or pending frame instead stays until it is painted or
            // validated, so a handler that never calls BeginPaint gets WM_PAINT again.
            if (window->update.empty() && !window->frameNeeded)
                window->internalPaint = false;
        }
        if (remove)
            RefreshPaintPending(window);
        return true;
    }
    return false;
}

// Returns false if the class has no brush, which tells the caller that nothing was erased. The DC
// must have its origin at the client corner.
bool EraseWithClassBrush(const WindowPtr& window, HDC dc)
{
    HBRUSH brush = window->windowClass->background;
    if (!brush)
        return false;
    const RECT client = ClientRectOf(window);
    const RECT area{0, 0, client.right - client.left, client.bottom - client.top};
    // A class brush of (COLOR_xxx + 1) stands for a system colour.
    if (uintptr_t(brush) <= 31) {
        // A brush value of 6 becomes colour index 5, COLOR_WINDOW. The solid brush is temporary
        // and deleted here, whereas a real class brush is left to the class.
        HBRUSH solid = CreateSolidBrush(SystemColor(int(uintptr_t(brush)) - 1));
        FillRect(dc, &area, solid);
        DeleteObject(solid);
    } else {
        FillRect(dc, &area, brush);
    }
    return true;
}

// Default WM_PRINT: the frame, the background, the client area and the
// children, each through its own messages, into the given DC.
void DefaultPrint(const WindowPtr& window, HDC dc, DWORD flags, int depth)
{
    if ((flags & PRF_CHECKVISIBLE) && !IsShown(window))
        return;
    const RECT client = ClientRectOf(window);
    // The saved state undoes the origin and clip changes made below, so the caller gets its DC
    // back as it was.
    const int saved = SaveDC(dc);
    if (flags & PRF_NONCLIENT) {
        PaintNonClient(window, dc);
        // The frame is drawn from the window's corner, and everything after it from the client
        // corner. Without PRF_NONCLIENT the DC is taken to start at the client corner already.
        OffsetViewportOrgEx(dc, client.left, client.top, nullptr);
    }
    IntersectClipRect(dc, 0, 0, client.right - client.left, client.bottom - client.top);
    if (flags & PRF_ERASEBKGND)
        SendMessageA(window->handle, WM_ERASEBKGND, WPARAM(dc), 0);
    if (flags & PRF_CLIENT)
        SendMessageA(window->handle, WM_PRINTCLIENT, WPARAM(dc), LPARAM(flags));
    if ((flags & PRF_CHILDREN) && depth < kMaxDepth) {
        auto children = ChildrenOf(window);
        // The list runs from top to bottom, so walking it backwards lets upper siblings draw over
        // lower ones.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {  // bottom first
            WindowPtr child = LookupWindow(*it);
            if (!child || !(StyleOf(child) & WS_VISIBLE))
                continue;
            const RECT r = WindowRectOf(child);
            const int childSaved = SaveDC(dc);
            // The child's rectangle is relative to this client area, where the origin now stands,
            // so the child's corner becomes (0, 0).
            OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
            IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
            // The child must draw frame, background and client whatever the parent was asked for.
            // PRF_CHILDREN stays in the flags, so grandchildren follow.
            SendMessageA(child->handle, WM_PRINT, WPARAM(dc), LPARAM(flags | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND));
            RestoreDC(dc, childSaved);
        }
    }
    RestoreDC(dc, saved);
}

}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint)
{
    WindowPtr window = RequireWindow(handle);
    if (!window || !paint)
        return nullptr;
    CheckOwnerThread(handle, window->threadId, "BeginPaint");
    HideCaretForPaint(handle);
    // The frame goes first, while the update region is still intact, because the WM_NCPAINT region
    // includes it. Anything the handler invalidates is picked up by the copy below.
    SendPendingFramePaint(window);
    gdi::Region area;
    bool erase;
    {
        std::lock_guard guard(window->lock);
        area = window->update;
        // Cleared before any painting, so an invalidation made while the window paints is kept and
        // leads to another WM_PAINT.
        window->update.clear();
        erase = window->eraseNeeded;
        window->eraseNeeded = false;
        window->internalPaint = false;
    }
    RefreshPaintPending(window);
    const RECT client = ClientRectOf(window);
    const POINT offset = OffsetInRoot(window);
    // The DC is clipped in root coordinates, so the window's offset in its root is added to a
    // copy, and the original still serves for rcPaint.
    gdi::Region inRoot = area;
    inRoot.offset(offset.x, offset.y);
    const DWORD style = StyleOf(window);
    HDC dc = MakeWindowDc(window, false, style & WS_CLIPCHILDREN, style & WS_CLIPSIBLINGS, &inRoot);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    const RECT box = area.bounds();
    // Translated to client coordinates: with the client at (4, 24), bounds of (4, 24, 54, 64) give
    // (0, 0, 50, 40).
    paint->rcPaint = area.empty() ? RECT{0, 0, 0, 0} : Offset(box, -client.left, -client.top);
    // fErase is TRUE only if an erase was owed and the handler returned 0, which leaves the
    // background to the painting code. If none was owed, no message is sent.
    paint->fErase = erase ? (SendMessageA(handle, WM_ERASEBKGND, WPARAM(dc), 0) == 0) : FALSE;
    return dc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    // Releasing the DC presents the drawn pixels. The caret hidden by BeginPaint is brought back
    // only after that.
    ReleaseDC(handle, paint->hdc);
    ShowCaretAfterPaint(handle);
    return TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN region, UINT flags)
{
    // A null handle applies the call to each top-level window, with the rectangle or region read
    // in that window's own client coordinates.
    if (!handle) {
        for (HWND top : TopLevelWindows())
            RedrawWindow(top, rect, region, flags);
        return TRUE;
    }
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return FALSE;
    const RECT client = ClientRectOf(window);
    // A region takes precedence over a rectangle. Both arrive in client coordinates and are
    // shifted to the window coordinates Redraw expects.
    if (region) {
        gdi::Region area = RegionOf(region);
        area.offset(client.left, client.top);
        Redraw(window, &area, flags);
    } else if (rect) {
        gdi::Region area(Offset(*rect, client.left, client.top));
        Redraw(window, &area, flags);
    } else {
        // With neither given, the null region stands for the whole window, so RDW_FRAME can reach
        // the frame as well.
        Redraw(window, nullptr, flags);
    }
    return TRUE;
}

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    return RedrawWindow(handle, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL InvalidateRgn(HWND handle, HRGN region, BOOL erase)
{
    RECT all{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};
    // A null region stands for the whole client area, passed on as an explicit rectangle.
    if (!region) {
        WindowPtr window = RequireWindow(handle);
        if (!window)
            return FALSE;
        const RECT client = ClientRectOf(window);
        all = RECT{0, 0, client.right - client.left, client.bottom - client.top};
        return RedrawWindow(handle, &all, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
    }
    return RedrawWindow(handle, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL ValidateRect(HWND handle, const RECT* rect)
{
    if (!rect) {
        WindowPtr window = RequireWindow(handle);
        if (!window)
            return FALSE;
        // The null region makes RedrawTree clear the update region completely. RDW_NOCHILDREN
        // leaves the children's own update regions pending.
        Redraw(window, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
        return TRUE;
    }
    return RedrawWindow(handle, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND handle, HRGN region)
{
    if (!region)
        return ValidateRect(handle, nullptr);
    return RedrawWindow(handle, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL erase)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return FALSE;
    // Erasing comes before the region is read, because the handlers it calls may change the
    // region. The erase itself does not empty it.
    if (erase)
        EraseNow(window);
    gdi::Region area;
    {
        std::lock_guard guard(window->lock);
        area = window->update;
    }
    const RECT client = ClientRectOf(window);
    // The rectangle is optional; the return value alone tells whether anything is invalid.
    if (rect)
        *rect = area.empty() ? RECT{0, 0, 0, 0} : Offset(area.bounds(), -client.left, -client.top);
    return area.empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND handle, HRGN region, BOOL erase)
{
    WindowPtr window = RequireWindow(handle);
    auto* object = gdi::Lookup<gdi::RegionObject>(region, OBJ_REGION);
    // The caller must pass an existing region, whose contents are replaced below.
    if (!window || !object)
        return ERROR;
    if (erase)
        EraseNow(window);
    gdi::Region area;
    {
        std::lock_guard guard(window->lock);
        area = window->update;
    }
    const RECT client = ClientRectOf(window);
    area.offset(-client.left, -client.top);
    object->region = area;
    return area.complexity();
}

BOOL UpdateWindow(HWND handle)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return FALSE;
    // Windows in the tree that need painting get WM_PAINT directly, without going through the
    // message queue.
    Redraw(window, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

BOOL LockWindowUpdate(HWND handle)
{
    if (handle) {
        // Only one window can be locked at a time. Locking the same one again succeeds, and a lock
        // left by a destroyed window can be taken over.
        if (g_lockedWindow && g_lockedWindow != handle && IsWindow(g_lockedWindow))
            return FALSE;
        if (!IsWindow(handle))
            return FALSE;
        g_lockedWindow = handle;
        return TRUE;
    }
    HWND previous = g_lockedWindow;
    g_lockedWindow = nullptr;
    // Unlocking invalidates the window with its frame and all children, so that it is painted
    // afresh.
    if (previous && IsWindow(previous))
        RedrawWindow(previous, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

HDC GetDCEx(HWND handle, HRGN clip, DWORD flags)
{
    if (!handle)
        return RegisterDc(marlevo::display::Screen::instance().createScreenDc(), nullptr);
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return nullptr;
    CheckOwnerThread(handle, window->threadId, "GetDCEx");
    const DWORD style = StyleOf(window);
    const bool clipChildren = (flags & DCX_CLIPCHILDREN) || (style & WS_CLIPCHILDREN);
    const bool clipSiblings = (flags & DCX_CLIPSIBLINGS) || (style & WS_CLIPSIBLINGS);
    // The values 0 and 1 are not region handles; 1 is what WM_NCPAINT passes for a whole frame.
    if (uintptr_t(clip) > 1 && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        // The clip region comes in screen coordinates (as WM_NCPAINT hands it out).
        gdi::Region region = RegionOf(clip);
        // From screen to root coordinates: with the root at (200, 100), the screen point (210,
        // 130) becomes (10, 30).
        const POINT rootOrigin = WindowScreenOrigin(RootOf(window));
        region.offset(-rootOrigin.x, -rootOrigin.y);
        // Exclusion is turned into an intersection by cutting the region out of a very large
        // rectangle. DCX_EXCLUDERGN wins if both flags are set.
        if (flags & DCX_EXCLUDERGN) {
            gdi::Region all(RECT{-0x3FFFFFF, -0x3FFFFFF, 0x3FFFFFF, 0x3FFFFFF});
            all.subtract(region);
            region = all;
        }
        return MakeWindowDc(window, flags & DCX_WINDOW, clipChildren, clipSiblings, &region);
    }
    return MakeWindowDc(window, flags & DCX_WINDOW, clipChildren, clipSiblings, nullptr);
}

HDC GetDC(HWND handle)
{
    return GetDCEx(handle, nullptr, 0);
}

HDC GetWindowDC(HWND handle)
{
    return GetDCEx(handle, nullptr, DCX_WINDOW);
}

// Goes by the DC's recorded window and ignores the handle passed in. An unknown DC, or an ordinary
// one already released, returns 0.
int ReleaseDC(HWND, HDC dc)
{
    HWND owner;
    bool kept;
    {
        auto& map = Dcs();
        std::lock_guard guard(map.lock);
        auto it = map.windows.find(dc);
        if (it == map.windows.end())
            return 0;
        owner = it->second;
        kept = map.kept.count(dc) != 0;
        // The entry goes before the DC is deleted, while a kept DC remains registered for its next
        // use.
        if (!kept)
            map.windows.erase(it);
    }
    // Must be asked before DeleteDC, after which the DC can no longer tell whether it drew.
    const bool drawn = gdi::TakePixelsReached(dc);
    if (!kept)
        DeleteDC(dc);
    // A screen DC drew on the frame buffer directly; a window DC that drew is
    // presented now (one that only measured leaves the screen as it is).
    if (WindowPtr window = owner && drawn ? LookupWindow(owner) : nullptr)
        PresentWindow(window);
    return 1;
}

// A screen DC and an unknown DC both give null.
HWND WindowFromDC(HDC dc)
{
    auto& map = Dcs();
    std::lock_guard guard(map.lock);
    auto it = map.windows.find(dc);
    return it == map.windows.end() ? nullptr : it->second;
}

int ScrollWindowEx(HWND handle, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return ERROR;
    const RECT client = ClientRectOf(window);
    RECT area = scroll ? *scroll : RECT{0, 0, client.right - client.left, client.bottom - client.top};
    if (clip)
        IntersectRect(&area, &area, clip);
    // Starts as the whole scrolled area and loses the part that receives moved pixels. If the
    // shift is larger than the area, nothing is copied and all of it stays uncovered.
    gdi::Region uncovered(area);
    if (area.right > area.left && area.bottom > area.top) {
        RECT source = area;
        RECT moved = Offset(area, dx, dy);
        RECT kept;
        // For an area of (0, 0, 100, 100) and dy of -20, moved is (0, -20, 100, 80), kept is (0,
        // 0, 100, 80) and source is (0, 20, 100, 100). That leaves (0, 80, 100, 100) uncovered.
        if (IntersectRect(&kept, &moved, &area)) {
            source = Offset(kept, -dx, -dy);
            HDC dc = GetDCEx(handle, nullptr, DCX_CLIPSIBLINGS);
            const int w = kept.right - kept.left, h = kept.bottom - kept.top;
            // Through a copy: source and destination overlap on one surface.
            HDC memory = CreateCompatibleDC(dc);
            HBITMAP copy = CreateCompatibleBitmap(dc, w, h);
            HGDIOBJ previous = SelectObject(memory, copy);
            BitBlt(memory, 0, 0, w, h, dc, source.left, source.top, SRCCOPY);
            BitBlt(dc, kept.left, kept.top, w, h, memory, 0, 0, SRCCOPY);
            // The copy has to be deselected first, since a bitmap cannot be deleted properly while
            // selected into a DC.
            SelectObject(memory, previous);
            DeleteObject(copy);
            DeleteDC(memory);
            ReleaseDC(handle, dc);
            uncovered.subtract(gdi::Region(kept));
        }
    }
    if (flags & SW_SCROLLCHILDREN) {
        for (HWND child : ChildrenOf(window)) {
            WindowPtr record = LookupWindow(child);
            if (!record)
                continue;
            const RECT r = WindowRectOf(record);
            RECT hit;
            // With a scroll rectangle only children touching the area move; without one, all of
            // them do.
            if (scroll && !IntersectRect(&hit, &r, &area))
                continue;
            // SWP_NOREDRAW keeps the move from causing a repaint of its own, as the copy above has
            // dealt with the pixels.
            SetWindowPos(child, nullptr, r.left + dx, r.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    if (auto* object = gdi::Lookup<gdi::RegionObject>(update, OBJ_REGION))
        object->region = uncovered;
    if (updateRect)
        *updateRect = uncovered.empty() ? RECT{0, 0, 0, 0} : uncovered.bounds();
    if (flags & SW_INVALIDATE) {
        gdi::Region inWindow = uncovered;
        // The uncovered region is in client coordinates for the caller, so a copy is shifted to
        // window coordinates for Redraw.
        inWindow.offset(client.left, client.top);
        Redraw(window, &inWindow, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0u) | RDW_ALLCHILDREN);
    }
    return uncovered.complexity();
}

BOOL ScrollWindow(HWND handle, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    // Children move along only when the whole client area is scrolled, that is, when no scroll
    // rectangle is given.
    return ScrollWindowEx(handle, dx, dy, scroll, clip, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (scroll ? 0u : UINT(SW_SCROLLCHILDREN))) != ERROR;
}
