/*
 * Reads the monitor layout and the DPI of an X display. ReadMonitors gathers rectangles from
 * RandR, falls back to the whole screen, gives each one its part of the desktop's work area and
 * moves the primary to the front. ReadDpi tries the resource text, then the physical width, then a
 * fixed 96. The two do not call each other: the caller passes a DPI to ReadMonitors, and every
 * monitor gets that same value.
 */
#include "platform/x11/XMonitors.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace marlevo::x11 {
namespace {

// Limits for both DPI sources. A value outside them counts as unknown and is not clamped, so
// ReadDpi moves on to its next source.
constexpr int kMinDpi = 48;
constexpr int kMaxDpi = 960;
constexpr int kMaxMonitors = 64;
constexpr double kMillimetresPerInch = 25.4;

// Rectangles that do not meet come out inverted: {0,0,100,100} and {200,0,300,100} give left 200
// and right 100, which EmptyWork recognises.
RECT IntersectWork(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool EmptyWork(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

std::string RootResources(Display* display)
{
    // The text belongs to the display connection and must not be freed, so it is copied. It is
    // null when the server has no such property.
    const char* text = XResourceManagerString(display);
    return text ? std::string(text) : std::string();
}

// primary is an index into the returned list, not RandR's own numbering, and is written only when
// a primary monitor turns up.
std::vector<RECT> MonitorsFromRandr(Display* display, Window root, int& primary)
{
    std::vector<RECT> rects;
    int events = 0, errors = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &events, &errors) || !XRRQueryVersion(display, &major, &minor))
        return rects;
    // XRRGetMonitors came with RandR 1.5, so older servers take the CRTC path below.
    if (major > 1 || (major == 1 && minor >= 5)) {
        int count = 0;
        XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
        for (int i = 0; monitors && i < std::min(count, kMaxMonitors); ++i) {
            const XRRMonitorInfo& m = monitors[i];
            if (m.width <= 0 || m.height <= 0)
                continue;
            // Set before the push, when size() is the index this rectangle is about to get.
            // Skipped entries therefore do not shift it.
            if (m.primary)
                primary = int(rects.size());
            // Right and bottom are exclusive: x 1920 with width 1280 gives right 3200.
            rects.push_back(RECT{m.x, m.y, m.x + m.width, m.y + m.height});
        }
        if (monitors)
            XRRFreeMonitors(monitors);
        if (!rects.empty())
            return rects;
    }
    // Older servers: one monitor per active CRTC.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources)
        return rects;
    const RROutput primaryOutput = XRRGetOutputPrimary(display, root);
    for (int i = 0; i < std::min(resources->ncrtc, kMaxMonitors); ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (!crtc)
            continue;
        // A CRTC that is switched off has no mode and covers no area.
        if (crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
            // The CRTC's size is unsigned. It is made int first, so that adding it to a negative x
            // stays signed.
            const RECT r{crtc->x, crtc->y, LONG(crtc->x + int(crtc->width)), LONG(crtc->y + int(crtc->height))};
            if (std::find_if(rects.begin(), rects.end(), [&](const RECT& o) {
                    return o.left == r.left && o.top == r.top && o.right == r.right && o.bottom == r.bottom;
                }) == rects.end()) {  // mirrored outputs share a CRTC area
                for (int o = 0; o < crtc->noutput; ++o)
                    if (crtc->outputs[o] == primaryOutput)
                        primary = int(rects.size());
                rects.push_back(r);
            }
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return rects;
}

// The desktop's work area for the current desktop, empty when the window manager publishes none.
RECT WorkArea(Display* display, Window root)
{
    // True asks only for an existing atom, so None means nobody on this server has ever named the
    // property.
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
    if (workArea == None)
        return RECT{0, 0, 0, 0};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    RECT area{0, 0, 0, 0};
    // Asks for four 32-bit units from offset 0: x, y, width and height. Type, format and count are
    // checked by what came back, since any client can write the property.
    if (XGetWindowProperty(display, root, workArea, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        data && format == 32 && count >= 4) {
        const long* values = reinterpret_cast<const long*>(data);  // 32-bit items arrive as longs
        area = RECT{LONG(values[0]), LONG(values[1]), LONG(values[0] + values[2]), LONG(values[1] + values[3])};
    }
    // Freed outside the check above because the call can hand back data that then fails it.
    if (data)
        XFree(data);
    return area;
}

}  // namespace

int DpiFromResources(const std::string& resources)
{
    if (resources.empty())
        return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources.c_str());
    if (!database)
        return 0;
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    // value points into the database, so the number has to be parsed before the database is
    // destroyed.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        const double parsed = std::strtod(value.addr, nullptr);
        // strtod also accepts "inf" and "nan", which lround cannot turn into a usable integer.
        if (std::isfinite(parsed))
            dpi = int(std::lround(parsed));
    }
    XrmDestroyDatabase(database);
    return dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : 0;
}

int DpiFromPhysicalSize(int pixels, int millimetres)
{
    if (pixels <= 0 || millimetres <= 0)
        return 0;
    // 1920 pixels over 508 mm (20 inches) gives 1920 * 25.4 / 508 = 96.
    const int dpi = int(std::lround(pixels * kMillimetresPerInch / millimetres));
    return dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : 0;
}

int ReadDpi(Display* display)
{
    // Zero means unknown for both sources, so each if falls through to the next one.
    if (const int dpi = DpiFromResources(RootResources(display)))
        return dpi;
    const int screen = DefaultScreen(display);
    if (const int dpi = DpiFromPhysicalSize(DisplayWidth(display, screen), DisplayWidthMM(display, screen)))
        return dpi;
    return 96;
}

std::vector<display::Monitor> ReadMonitors(Display* display, int dpi)
{
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    int primary = -1;
    std::vector<RECT> rects = MonitorsFromRandr(display, root, primary);
    if (rects.empty())
        rects.push_back(RECT{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
    if (primary < 0 || primary >= int(rects.size()))
        primary = 0;
    const RECT work = WorkArea(display, root);
    std::vector<display::Monitor> monitors;
    for (size_t i = 0; i < rects.size(); ++i) {
        display::Monitor monitor;
        monitor.rect = rects[i];
        // An absent work area is all zeros and clips to nothing, so the monitor keeps its whole
        // rectangle. So does a monitor the work area does not reach.
        const RECT clipped = IntersectWork(work, rects[i]);
        monitor.work = EmptyWork(clipped) ? rects[i] : clipped;
        monitor.dpi = dpi;
        // The index refers to the order in rects, so the flag has to be set before the partition
        // below moves entries.
        monitor.primary = int(i) == primary;
        monitors.push_back(monitor);
    }
    // The primary monitor first, as the system lists it.
    std::stable_partition(monitors.begin(), monitors.end(), [](const display::Monitor& m) { return m.primary; });
    return monitors;
}

}  // namespace marlevo::x11
