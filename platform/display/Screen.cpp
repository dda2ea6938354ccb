/*
 * Stacks the visible top-level windows, bottom to top, into one frame buffer for the monitors'
 * joint rectangle. Window changes pass the touched area to composeInto(), which draws at once if a
 * listener or another holder of the frame could notice, and otherwise only notes the area. Methods
 * that read or hand out the frame call composeNoted() first to draw what is pending. One recursive
 * mutex guards this state, and callbacks run with it held.
 */
#include "platform/display/Screen.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/display/Png.h"
#include "platform/gdi/Composite.h"
#include "platform/gdi/DeviceProfile.h"
#include "platform/gdi/SurfaceDc.h"

namespace marlevo::display {

namespace {
constexpr uint32_t kDesktop = 0x00008080u;  // the desktop colour behind every window (opaque teal)
constexpr int kMaxScreenExtent = 1 << 14;
// Recursive because update(), the readers and the compose listener run callbacks under the lock,
// and these may call Screen again.
std::recursive_mutex g_mutex;

// Rectangles that do not meet give an inverted result, which Empty() catches: {0, 0, 10, 10} and
// {20, 0, 30, 10} give {20, 0, 10, 10}.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The part of the screen a surface paints: its shown rectangle, as far as its
// pixels reach (a surface may lag behind a resize).
RECT PaintedRect(const TopLevel& window)
{
    const RECT shown = window.shownRect();
    if (!window.surface())
        return RECT{shown.left, shown.top, shown.left, shown.top};
    const gdi::Surface& s = *window.surface();
    return Intersect(shown, RECT{shown.left, shown.top, shown.left + s.width(), shown.top + s.height()});
}

bool CoversOpaque(const TopLevel& window, const RECT& area)
{
    // A layered window may let things through and a region may leave holes, so neither counts as
    // covering, whatever its size.
    if (!window.visible || window.layered || window.hasRegion)
        return false;
    const RECT painted = PaintedRect(window);
    return painted.left <= area.left && painted.top <= area.top && painted.right >= area.right &&
           painted.bottom >= area.bottom;
}

// One row of a surface's pixels over the frame buffer: an ordinary window is
// opaque (GDI leaves alpha 0), a layered one blends by its alpha or drops its
// colour key.
void ComposeRow(const TopLevel& window, const uint32_t* in, uint32_t* out, int width)
{
    if (!window.layered) {
        for (int x = 0; x < width; ++x)
            out[x] = 0xFF000000u | in[x];
        return;
    }
    const uint32_t key = gdi::ColorRefToPixel(window.colorKey);
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        if (window.useColorKey && (p & 0x00FFFFFFu) == key)
            continue;
        // Without perPixelAlpha the pixel's alpha is set to FF first, so the 0 that GDI leaves
        // does not count. The result is made opaque again for the next window above.
        out[x] = gdi::BlendOver(window.perPixelAlpha ? p : (p | 0xFF000000u), out[x], window.constantAlpha,
                                window.perPixelAlpha) |
                 0xFF000000u;
    }
}

// One surface over the frame buffer inside `area` (screen coordinates); a
// window region cuts the shape, composed a rectangle of the region at a time.
void ComposeWindow(const TopLevel& window, const RECT& area, const RECT& screen, gdi::Surface& frame)
{
    const RECT shown = window.shownRect();
    const RECT part = Intersect(area, PaintedRect(window));
    if (Empty(part))
        return;
    std::vector<RECT> pieces{part};
    if (window.hasRegion) {
        pieces.clear();
        for (const RECT& r : window.region.rects()) {
            // Region rectangles count from the window's corner: {0, 0, 20, 20} in a window at
            // (100, 50) becomes {100, 50, 120, 70}. An empty region leaves no pieces, so nothing
            // is drawn.
            const RECT piece = Intersect(part, RECT{r.left + shown.left, r.top + shown.top, r.right + shown.left,
                                                    r.bottom + shown.top});
            if (!Empty(piece))
                pieces.push_back(piece);
        }
    }
    const gdi::Surface& s = *window.surface();
    for (const RECT& piece : pieces)
        for (int y = piece.top; y < piece.bottom; ++y)
            ComposeRow(window, s.row32(y - shown.top) + (piece.left - shown.left),
                       frame.row32(y - screen.top) + (piece.left - screen.left), piece.right - piece.left);
}
}  // namespace

Screen& Screen::instance()
{
    static Screen screen;
    return screen;
}

Screen::Screen()
{
    configure(ScreenConfig());
}

void Screen::configure(const ScreenConfig& config)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    m_config = config;
    // bounds() and the choice of primary below take the first monitor, so the list must not be
    // empty.
    if (m_config.monitors.empty())
        m_config = ScreenConfig();
    const RECT b = bounds();
    m_frame = gdi::Surface::create(std::clamp<int>(b.right - b.left, 1, kMaxScreenExtent),
                                   std::clamp<int>(b.bottom - b.top, 1, kMaxScreenExtent), 32, true);
    gdi::DeviceProfile profile;
    // The first monitor serves if none is marked primary; if several are, the last one wins.
    const Monitor* primary = &m_config.monitors.front();
    for (const Monitor& m : m_config.monitors)
        if (m.primary)
            primary = &m;
    profile.screenWidth = primary->rect.right - primary->rect.left;
    profile.screenHeight = primary->rect.bottom - primary->rect.top;
    profile.dpi = primary->dpi;
    profile.bitsPerPixel = m_config.bitsPerPixel;
    gdi::SetDeviceProfile(profile);
    // Notes for the old frame are void, since the new one is drawn whole at once. Whoever still
    // holds the old frame gets no more updates.
    m_noted.clear();
    composeNow(b);
}

RECT Screen::bounds() const
{
    RECT b = m_config.monitors.front().rect;
    for (const Monitor& m : m_config.monitors)
        b = RECT{std::min(b.left, m.rect.left), std::min(b.top, m.rect.top), std::max(b.right, m.rect.right),
                 std::max(b.bottom, m.rect.bottom)};
    return b;
}

std::shared_ptr<TopLevel> Screen::createTopLevel(const RECT& rect, HWND owner, bool visible)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto window = std::make_shared<TopLevel>();
    window->visible = visible;
    window->m_rect = rect;
    window->m_window = owner;
    window->m_surface = gdi::Surface::create(std::clamp<int>(rect.right - rect.left, 1, kMaxScreenExtent),
                                             std::clamp<int>(rect.bottom - rect.top, 1, kMaxScreenExtent), 32, true);
    // The list runs bottom to top, so a new window is topmost. Nothing is composed here: it enters
    // the frame when its area is next composed.
    m_windows.push_back(window);
    return window;
}

void Screen::destroyTopLevel(const std::shared_ptr<TopLevel>& window)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
    if (window)
        composeInto(window->m_rect);
}

void Screen::setRect(const std::shared_ptr<TopLevel>& window, const RECT& rect)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!window)
        return;
    const RECT old = window->m_rect;
    const int w = std::clamp<int>(rect.right - rect.left, 1, kMaxScreenExtent);
    const int h = std::clamp<int>(rect.bottom - rect.top, 1, kMaxScreenExtent);
    // A mere move keeps the surface. A resize keeps the common top left part: from 300x200 to
    // 400x100, 300x100 pixels are copied. If no new surface can be made, the window keeps its old
    // size and place.
    if (w != window->m_surface->width() || h != window->m_surface->height()) {
        auto fresh = gdi::Surface::create(w, h, 32, true);
        if (!fresh)
            return;
        const int cw = std::min(w, window->m_surface->width()), ch = std::min(h, window->m_surface->height());
        for (int y = 0; y < ch; ++y)
            std::copy_n(window->m_surface->row32(y), cw, fresh->row32(y));
        window->m_surface = std::move(fresh);
    }
    window->m_rect = rect;
    composeInto(old);
    composeInto(rect);
}

void Screen::bringToTop(const std::shared_ptr<TopLevel>& window)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto it = std::find(m_windows.begin(), m_windows.end(), window);
    // A window already destroyed must not come back onto the list.
    if (it == m_windows.end())
        return;
    m_windows.erase(it);
    m_windows.push_back(window);
    composeInto(window->m_rect);
}

void Screen::restack(const std::vector<std::shared_ptr<TopLevel>>& bottomToTop)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // Windows not named go below the named ones in their present order, and named ones not on the
    // list are dropped: A B C D restacked with {C, A} becomes B D C A.
    std::vector<std::shared_ptr<TopLevel>> order;
    for (const auto& window : m_windows)
        if (std::find(bottomToTop.begin(), bottomToTop.end(), window) == bottomToTop.end())
            order.push_back(window);
    for (const auto& window : bottomToTop)
        if (std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end())
            order.push_back(window);
    if (order == m_windows)
        return;
    m_windows = std::move(order);
    composeInto(bounds());
}

void Screen::update(const std::shared_ptr<TopLevel>& window, const std::function<void(TopLevel&)>& change)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!window)
        return;
    const RECT before = window->shownRect();
    change(*window);
    const RECT after = window->shownRect();
    composeInto(RECT{std::min(before.left, after.left), std::min(before.top, after.top),
                     std::max(before.right, after.right), std::max(before.bottom, after.bottom)});
}

BYTE Screen::alphaAt(const std::shared_ptr<TopLevel>& window, int x, int y) const
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!window || !window->m_surface->contains(x, y))
        return 0;
    return BYTE(window->m_surface->getPixel(x, y) >> 24);
}

void Screen::setComposeListener(std::function<void(const RECT&)> listener)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // Pending notes are drawn before the listener is installed: with one, composeInto() draws at
    // once and old notes would wait for a reader. The new listener is not told of them.
    composeNoted();
    m_composeListener = std::move(listener);
}

std::vector<std::shared_ptr<TopLevel>> Screen::windows() const
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    return m_windows;
}

void Screen::readTopLevel(const std::shared_ptr<TopLevel>& window,
                          const std::function<void(const TopLevel&)>& reader) const
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (window && window->m_surface)
        reader(*window);
}

void Screen::readFrame(const std::function<void(const gdi::Surface&, const RECT& bounds)>& reader)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    composeNoted();
    if (m_frame)
        reader(*m_frame, bounds());
}

void Screen::present(const RECT* area)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    composeInto(area ? *area : bounds());
}

std::shared_ptr<gdi::Surface> Screen::frameBuffer()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // A caller holding this pointer raises the use count, so later changes are drawn at once for
    // as long as it is held.
    composeNoted();
    return m_frame;
}

// Puts off drawing while the result cannot be observed, so many changes between two reads are
// drawn once, as a merged area. Notes are pending only while the frame is private and has no
// listener, because handing it out and setting a listener both draw them first.
void Screen::composeInto(const RECT& area)
{
    // Held by no one but the screen: no one can see the area until it is read.
    if (!m_composeListener && m_frame && m_frame.use_count() == 1) {
        const RECT shown = Intersect(area, bounds());
        if (!Empty(shown))
            m_noted.unite(gdi::Region(shown));
        return;
    }
    composeNow(area);
}

void Screen::composeNoted()
{
    if (m_noted.empty())
        return;
    const std::vector<RECT> noted = m_noted.rects();
    m_noted.clear();
    for (const RECT& area : noted)
        composeNow(area);
}

void Screen::composeNow(const RECT& requested)
{
    const RECT screen = bounds();
    const RECT area = Intersect(requested, screen);
    if (Empty(area) || !m_frame)
        return;
    // What lies under a surface that covers the area whole and opaque is never
    // seen: composition starts with the topmost such surface.
    size_t first = m_windows.size();
    // first ends one past the topmost covering window, or at 0 if there is none. With A, B, C
    // where only B covers, it goes from 3 to 2, and the step back below gives B's index 1.
    while (first > 0 && !CoversOpaque(*m_windows[first - 1], area))
        --first;
    if (first == 0) {
        // Frame-buffer coordinates are screen coordinates less the screen's origin.
        for (int y = area.top; y < area.bottom; ++y)
            std::fill_n(m_frame->row32(y - screen.top) + (area.left - screen.left), area.right - area.left,
                        0xFF000000u | kDesktop);
    } else {
        --first;
    }
    for (size_t i = first; i < m_windows.size(); ++i)
        if (m_windows[i]->visible)
            ComposeWindow(*m_windows[i], area, screen, *m_frame);
    if (m_composeListener)
        m_composeListener(area);
}

void Screen::composeBelow(const std::shared_ptr<TopLevel>& window, const RECT& area, gdi::Surface& out) const
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    const RECT part = Intersect(area, RECT{area.left, area.top, area.left + out.width(), area.top + out.height()});
    if (Empty(part))
        return;
    for (int y = part.top; y < part.bottom; ++y)
        std::fill_n(out.row32(y - area.top) + (part.left - area.left), part.right - part.left,
                    0xFF000000u | kDesktop);
    // ComposeWindow uses only the left and top of this rectangle, to map screen coordinates to
    // out, whose first pixel is the area's corner.
    const RECT origin{area.left, area.top, area.right, area.bottom};
    // If window is not on the list, the loop never breaks and all visible windows are drawn.
    for (const std::shared_ptr<TopLevel>& below : m_windows) {
        if (below == window)
            break;
        if (below->visible)
            ComposeWindow(*below, part, origin, out);
    }
}

HDC Screen::createScreenDc()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    composeNoted();
    return gdi::CreateSurfaceDc(m_frame, POINT{0, 0}, nullptr);
}

COLORREF Screen::screenPixel(int x, int y)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    composeNoted();
    const RECT b = bounds();
    // With bounds starting at x -1280, screen x -1270 is column 10 of the frame.
    if (!m_frame || !m_frame->contains(x - b.left, y - b.top))
        return CLR_INVALID;
    return gdi::PixelToColorRef(m_frame->getPixel(x - b.left, y - b.top) & 0x00FFFFFFu);
}

bool Screen::screenshot(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    composeNoted();
    return m_frame && WritePng(*m_frame, path, false);
}

}  // namespace marlevo::display
