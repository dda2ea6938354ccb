// The headless display: a virtual screen with monitors, the top-level
// surfaces the window manager paints into, their composition in z-order
// (with layered-window alpha, colour key and window regions) into the
// screen's frame buffer, the screen DC that draws over the frame buffer until
// windows are presented again, and screenshots.
//
// Composition waits until something looks at the frame buffer: while no one
// holds it (no screen DC, no presenter listening), a recomposed area is only
// noted, and every reading of the frame (pixels, screenshots, a new screen DC,
// the buffer itself) first composes what was noted. While someone holds it,
// each area is composed at once, so drawings over the frame keep their order
// with the windows' presentations.
//
// Thread contract: one mutex guards the surface list and the frame buffer;
// painting into a top-level surface happens on the thread that owns the window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace marlevo::display {

struct Monitor {
    RECT rect;
    RECT work;
    int dpi = 96;
    bool primary = false;
};

struct ScreenConfig {
    // One primary monitor. Filled rather than listed: g++ 12 takes a listed
    // default's elements for possibly uninitialised when it inlines the copy.
    std::vector<Monitor> monitors =
        std::vector<Monitor>(1, Monitor{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96, true});
    int bitsPerPixel = 32;  // what the device reports; surfaces stay 32-bit
};

// A top-level window's backing surface and how it is composed.
class TopLevel {
public:
    RECT rect() const { return m_rect; }
    // Where the picture shows: the rectangle moved by pictureOffset.
    RECT shownRect() const
    {
        return RECT{m_rect.left + pictureOffset.x, m_rect.top + pictureOffset.y, m_rect.right + pictureOffset.x,
                    m_rect.bottom + pictureOffset.y};
    }
    const std::shared_ptr<gdi::Surface>& surface() const { return m_surface; }
    // The top-level window this surface belongs to (null for bare surfaces).
    HWND window() const { return m_window; }
    bool visible = true;
    bool layered = false;
    BYTE constantAlpha = 255;
    bool perPixelAlpha = false;      // premultiplied alpha, as UpdateLayeredWindow gives it
    bool useColorKey = false;
    COLORREF colorKey = 0;
    bool hasRegion = false;
    gdi::Region region;              // window coordinates
    POINT pictureOffset{0, 0};       // the picture shown this far from the rectangle (panning feedback)

private:
    friend class Screen;
    RECT m_rect{0, 0, 0, 0};
    std::shared_ptr<gdi::Surface> m_surface;
    HWND m_window = nullptr;
};

class Screen {
public:
    static Screen& instance();

    void configure(const ScreenConfig& config);
    const ScreenConfig& config() const { return m_config; }
    RECT bounds() const;

    // A new top-level surface on top of the z-order, shown or not from the
    // moment it is listed (a presenter on another thread may look at it at
    // once); moving or resizing keeps the pixels that stay inside.
    std::shared_ptr<TopLevel> createTopLevel(const RECT& rect, HWND window = nullptr, bool visible = true);
    void destroyTopLevel(const std::shared_ptr<TopLevel>& window);
    void setRect(const std::shared_ptr<TopLevel>& window, const RECT& rect);
    void bringToTop(const std::shared_ptr<TopLevel>& window);
    // Sets the z-order of the listed surfaces (bottom to top); others go below them.
    void restack(const std::vector<std::shared_ptr<TopLevel>>& bottomToTop);
    // Changes how a surface is composed (visibility, layered state, region) and recomposes its area.
    void update(const std::shared_ptr<TopLevel>& window, const std::function<void(TopLevel&)>& change);
    // The alpha byte of a surface pixel (window coordinates); 0 outside.
    BYTE alphaAt(const std::shared_ptr<TopLevel>& window, int x, int y) const;
    // Told about every recomposed area (screen coordinates), under the screen's lock:
    // a presenter records the area and returns at once.
    void setComposeListener(std::function<void(const RECT&)> listener);
    // The surfaces, bottom to top.
    std::vector<std::shared_ptr<TopLevel>> windows() const;
    // Runs `reader` with a surface and its composition state under the screen's lock
    // (a presenter copies its pixels; the surface is replaced when the window is resized).
    void readTopLevel(const std::shared_ptr<TopLevel>& window, const std::function<void(const TopLevel&)>& reader) const;
    // Composes what the screen shows under a surface (the visible surfaces
    // below it on the desktop colour) over `area` (screen coordinates) into
    // `out`, whose top-left pixel is the area's top-left corner.
    void composeBelow(const std::shared_ptr<TopLevel>& window, const RECT& area, gdi::Surface& out) const;
    // Runs `reader` with the frame buffer under the screen's lock.
    void readFrame(const std::function<void(const gdi::Surface&, const RECT& bounds)>& reader);

    // Recomposes the frame buffer inside area (screen coordinates), or all of it.
    void present(const RECT* area = nullptr);
    std::shared_ptr<gdi::Surface> frameBuffer();
    // A DC drawing on the frame buffer, over every window (GetDC(NULL)). The caller deletes it.
    HDC createScreenDc();
    COLORREF screenPixel(int x, int y);
    bool screenshot(const std::string& path);

private:
    Screen();
    // Composes the area now when someone holds the frame buffer, else notes it.
    void composeInto(const RECT& area);
    void composeNow(const RECT& area);
    // Composes every noted area (the frame buffer is about to be looked at).
    void composeNoted();

    ScreenConfig m_config;
    std::shared_ptr<gdi::Surface> m_frame;
    std::vector<std::shared_ptr<TopLevel>> m_windows;  // bottom to top
    std::function<void(const RECT&)> m_composeListener;
    gdi::Region m_noted;  // recomposed areas not yet composed (screen coordinates)
};

}  // namespace marlevo::display
