// Top-level surfaces on the screen, and the visible region of a window
// inside its top-level window's surface.
#include <algorithm>

#include "platform/display/Screen.h"
#include "platform/gdi/Composite.h"
#include "platform/user/Layered.h"
#include "platform/user/RedrawState.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// Bounds the climb through the parents in VisibleRegion, so a loop in the parent chain cannot hang
// it.
constexpr int kMaxParentDepth = 4096;

// Only the size comes from the window rectangle; the position is the screen origin. A rectangle
// {10, 20, 110, 70} with origin (300, 200) gives {300, 200, 400, 250}.
RECT ScreenRectOf(const WindowPtr& window)
{
    const RECT r = WindowRectOf(window);
    const POINT origin = WindowScreenOrigin(window);
    return RECT{origin.x, origin.y, origin.x + (r.right - r.left), origin.y + (r.bottom - r.top)};
}

bool ShapeOf(const WindowPtr& window, gdi::Region& shape);

// What a window covers of its top-level surface: its rectangle, cut to its
// window region (root coordinates).
gdi::Region CoveredArea(const WindowPtr& window)
{
    const POINT offset = OffsetInRoot(window);
    const RECT r = WindowRectOf(window);
    gdi::Region area(RECT{offset.x, offset.y, offset.x + r.right - r.left, offset.y + r.bottom - r.top});
    gdi::Region shape;
    if (ShapeOf(window, shape)) {
        // The shape is kept relative to the window's own corner, so it must move to root
        // coordinates before it can cut the area.
        shape.offset(offset.x, offset.y);
        area.intersect(shape);
    }
    return area;
}

// Subtracts the visible siblings above `window` (root coordinates).
void SubtractSiblingsAbove(gdi::Region& region, const WindowPtr& window)
{
    WindowPtr parent = ParentOf(window);
    if (!parent)
        return;
    // Relies on the children being listed topmost first: what comes before `window` lies above it,
    // and the walk stops at the window itself.
    for (HWND sibling : ChildrenOf(parent)) {
        if (sibling == window->handle)
            break;
        WindowPtr record = LookupWindow(sibling);
        if (!record || !(StyleOf(record) & WS_VISIBLE))
            continue;
        region.subtract(CoveredArea(record));
    }
}

// Hands out a copy taken under the lock, which callers then shift freely. When the window has no
// shape, `shape` is left as it was.
bool ShapeOf(const WindowPtr& window, gdi::Region& shape)
{
    std::lock_guard guard(window->lock);
    if (!window->hasShape)
        return false;
    shape = window->shape;
    return true;
}

}  // namespace

HWND g_lockedWindow = nullptr;  // LockWindowUpdate; used by the owner thread of the locked window

// Returns the surface the root already has, or creates one. A message-only window without a
// surface gets null, as does a failed creation.
std::shared_ptr<display::TopLevel> EnsureSurface(const WindowPtr& root)
{
    {
        std::lock_guard guard(root->lock);
        if (root->surface || root->messageOnly)
            return root->surface;
    }
    // Listed hidden: SyncSurface shows it once it has the window's state.
    auto surface = display::Screen::instance().createTopLevel(ScreenRectOf(root), root->handle, false);
    if (!surface)
        return nullptr;
    {
        // The surface must be stored before the two calls below, which read it from the window:
        // otherwise SyncSurface would return early and leave it hidden, and SyncScreen would leave
        // it out of the stacking.
        std::lock_guard guard(root->lock);
        root->surface = surface;
    }
    SyncSurface(root);
    SyncScreen();
    return surface;
}

void SyncScreen()
{
    std::vector<std::shared_ptr<display::TopLevel>> bottomToTop;
    const auto windows = TopLevelWindows();
    // Windows are listed topmost first, while the screen is given the reverse: A, B, C is
    // restacked as C, B, A. Windows without a surface are skipped.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        WindowPtr window = LookupWindow(*it);
        if (!window)
            continue;
        std::lock_guard guard(window->lock);
        if (window->surface)
            bottomToTop.push_back(window->surface);
    }
    display::Screen::instance().restack(bottomToTop);
}

// Copies the window's state under its lock, then hands it to the screen after releasing the lock.
// Does nothing while the root has no surface.
void SyncSurface(const WindowPtr& root)
{
    std::shared_ptr<display::TopLevel> surface;
    bool shown, layered, perPixel, hasShape;
    BYTE alpha;
    DWORD layeredFlags;
    COLORREF key;
    gdi::Region shape;
    const bool notRedrawn = IsRedrawSuspended(root->handle);
    {
        std::lock_guard guard(root->lock);
        surface = root->surface;
        layered = (root->exStyle & WS_EX_LAYERED) != 0;
        // A window whose redrawing is suspended stays on the screen even without WS_VISIBLE. A
        // minimized one does not, nor does a layered one that has neither attributes nor retained
        // content yet.
        shown = ((root->style & WS_VISIBLE) || notRedrawn) && !(root->style & WS_MINIMIZE) &&
                (!layered || root->layeredFlags || root->layeredRetained);
        perPixel = layered && root->layeredRetained;
        // The stored alpha counts only with LWA_ALPHA or retained content. A layered window with
        // just LWA_COLORKEY gets 255, whatever layeredAlpha holds.
        alpha = (layered && (root->layeredFlags & LWA_ALPHA || root->layeredRetained)) ? root->layeredAlpha : 255;
        layeredFlags = root->layeredFlags;
        key = root->layeredKey;
        hasShape = root->hasShape;
        if (hasShape)
            shape = root->shape;
    }
    if (!surface)
        return;
    auto& screen = display::Screen::instance();
    const RECT rect = ScreenRectOf(root);
    const RECT old = surface->rect();
    if (rect.left != old.left || rect.top != old.top || rect.right != old.right || rect.bottom != old.bottom)
        screen.setRect(surface, rect);
    screen.update(surface, [&](display::TopLevel& target) {
        target.visible = shown;
        target.layered = layered;
        target.constantAlpha = alpha;
        target.perPixelAlpha = perPixel;
        // Per-pixel alpha rules out the colour key, so at most one of the two is in force.
        target.useColorKey = layered && !perPixel && (layeredFlags & LWA_COLORKEY);
        target.colorKey = key;
        target.hasRegion = hasShape;
        target.region = shape;
    });
}

void DropSurface(const WindowPtr& root)
{
    ForgetRedrawSuspension(root->handle);
    std::shared_ptr<display::TopLevel> surface;
    {
        std::lock_guard guard(root->lock);
        // Moving the pointer out under the lock leaves the window without a surface before the
        // screen destroys it, so a second call finds null and destroys nothing.
        surface = std::move(root->surface);
    }
    if (surface)
        display::Screen::instance().destroyTopLevel(surface);
}

void PresentWindow(const WindowPtr& window)
{
    WindowPtr root = RootOf(window);
    if (!root)
        return;
    bool hasSurface;
    {
        std::lock_guard guard(root->lock);
        hasSurface = root->surface != nullptr;
    }
    if (!hasSurface)
        return;
    const RECT area = ScreenRectOf(window);
    display::Screen::instance().present(&area);
}

// Starts from the window's own rectangle in root coordinates, cuts away its shape, children and
// siblings as asked, then climbs the parents and clips to each. Empty when the window is not
// shown, or when it or an ancestor reached on the climb is the locked window.
gdi::Region VisibleRegion(const WindowPtr& window, bool clientOnly, bool clipChildren, bool clipSiblings)
{
    if (!IsShown(window))
        return gdi::Region();
    const POINT offset = OffsetInRoot(window);
    const RECT bounds = WindowRectOf(window);
    const RECT client = ClientRectOf(window);
    RECT base = clientOnly ? client : RECT{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    gdi::Region visible(Offset(base, offset.x, offset.y));
    gdi::Region shape;
    if (ShapeOf(window, shape)) {
        shape.offset(offset.x, offset.y);
        visible.intersect(shape);
    }
    if (clipChildren) {
        for (HWND child : ChildrenOf(window)) {
            WindowPtr record = LookupWindow(child);
            if (!record || !(StyleOf(record) & WS_VISIBLE))
                continue;
            visible.subtract(CoveredArea(record));
        }
    }
    if (clipSiblings && (StyleOf(window) & WS_CHILD))
        SubtractSiblingsAbove(visible, window);
    WindowPtr current = window;
    for (int depth = 0; depth < kMaxParentDepth && (StyleOf(current) & WS_CHILD); ++depth) {
        if (current->handle == g_lockedWindow)
            return gdi::Region();
        WindowPtr parent = ParentOf(current);
        if (!parent)
            break;
        const POINT parentOffset = OffsetInRoot(parent);
        // A parent at (50, 40) with a 200 by 100 client area at its corner allows {50, 40, 250,
        // 140}, so a child covering {230, 60, 290, 90} keeps {230, 60, 250, 90}.
        visible.intersectRect(Offset(ClientRectOf(parent), parentOffset.x, parentOffset.y));
        if (ShapeOf(parent, shape)) {
            shape.offset(parentOffset.x, parentOffset.y);
            visible.intersect(shape);
        }
        // Siblings lying above a parent hide its descendants too, but they are cut out only if
        // that parent is itself a child with WS_CLIPSIBLINGS.
        if ((StyleOf(parent) & (WS_CHILD | WS_CLIPSIBLINGS)) == (WS_CHILD | WS_CLIPSIBLINGS))
            SubtractSiblingsAbove(visible, parent);
        current = parent;
    }
    // The loop tests only child windows, so the top-level window it ends on needs its own test.
    if (current->handle == g_lockedWindow)
        return gdi::Region();
    return visible;
}

// Tells whether the pointer goes through the root at this point, which is relative to its surface.
// Only layered windows can let it through: everywhere with WS_EX_TRANSPARENT, otherwise by pixel.
bool PassesPointer(const WindowPtr& root, POINT windowPoint)
{
    std::shared_ptr<display::TopLevel> surface;
    DWORD exStyle, flags;
    bool retained;
    COLORREF key;
    {
        std::lock_guard guard(root->lock);
        exStyle = root->exStyle;
        surface = root->surface;
        retained = root->layeredRetained;
        flags = root->layeredFlags;
        key = root->layeredKey;
    }
    if (!(exStyle & WS_EX_LAYERED))
        return false;
    if (exStyle & WS_EX_TRANSPARENT)
        return true;
    if (!surface)
        return false;
    // With retained content the alpha alone decides, and the colour key is not looked at. An alpha
    // of 1 already stops the pointer.
    if (retained)
        return display::Screen::instance().alphaAt(surface, windowPoint.x, windowPoint.y) == 0;
    if (flags & LWA_COLORKEY) {
        const auto& pixels = surface->surface();
        // The bounds test comes before the pixel is read, and a point outside does not pass. The
        // mask drops the top byte, so only the colour is compared with the key.
        return pixels && pixels->contains(windowPoint.x, windowPoint.y) &&
               gdi::PixelToColorRef(pixels->getPixel(windowPoint.x, windowPoint.y) & 0x00FFFFFFu) == key;
    }
    return false;
}

}  // namespace marlevo::user
