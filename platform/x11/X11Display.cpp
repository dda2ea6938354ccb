#include "platform/x11/X11Display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/display/Screen.h"
#include "platform/user/Input.h"
#include "platform/user/Inject.h"

namespace marlevo::x11 {
namespace {

constexpr int kPollMs = 50;
constexpr long kEventMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                            ExposureMask;

RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Union(const RECT& a, const RECT& b)
{
    if (Empty(a))
        return b;
    if (Empty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The virtual key of an X key symbol (US layout), 0 for keys the system does not use.
BYTE VirtualKeyOf(KeySym sym)
{
    if (sym >= XK_a && sym <= XK_z)
        return BYTE('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z)
        return BYTE('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9)
        return BYTE('0' + (sym - XK_0));
    if (sym >= XK_F1 && sym <= XK_F12)
        return BYTE(VK_F1 + (sym - XK_F1));
    struct Pair {
        KeySym sym;
        BYTE key;
    };
    static const Pair kKeys[] = {
        {XK_Return, VK_RETURN},   {XK_Escape, VK_ESCAPE},    {XK_Tab, VK_TAB},          {XK_BackSpace, VK_BACK},
        {XK_space, VK_SPACE},     {XK_Shift_L, VK_SHIFT},    {XK_Shift_R, VK_SHIFT},    {XK_Control_L, VK_CONTROL},
        {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},     {XK_Alt_R, VK_MENU},       {XK_Left, VK_LEFT},
        {XK_Right, VK_RIGHT},     {XK_Up, VK_UP},            {XK_Down, VK_DOWN},        {XK_Home, VK_HOME},
        {XK_End, VK_END},         {XK_Prior, VK_PRIOR},      {XK_Next, VK_NEXT},        {XK_Insert, VK_INSERT},
        {XK_Delete, VK_DELETE},   {XK_Caps_Lock, VK_CAPITAL}, {XK_Menu, VK_APPS},       {XK_comma, VK_OEM_COMMA},
        {XK_period, VK_OEM_PERIOD}, {XK_minus, VK_OEM_MINUS}, {XK_equal, VK_OEM_PLUS},  {XK_slash, VK_OEM_2},
        {XK_semicolon, VK_OEM_1}, {XK_apostrophe, VK_OEM_7}, {XK_bracketleft, VK_OEM_4}, {XK_bracketright, VK_OEM_6},
        {XK_backslash, VK_OEM_5}, {XK_grave, VK_OEM_3}};
    for (const Pair& pair : kKeys)
        if (pair.sym == sym)
            return pair.key;
    return 0;
}

class Presenter {
public:
    bool start(const char* name);
    void stop();
    bool running() const { return m_thread.joinable(); }
    bool flush(unsigned timeoutMs);

private:
    struct Shown {
        Window window = 0;
        RECT rect{0, 0, 0, 0};
        bool mapped = false;
    };

    void run();
    void wake();
    void syncWindows(RECT& dirty);
    void paint(const Shown& shown, const RECT& area);
    void handle(const XEvent& event, RECT& dirty);

    Display* m_display = nullptr;
    int m_pipe[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;                // guards the fields below
    std::condition_variable m_done;
    RECT m_dirty{0, 0, 0, 0};
    unsigned long m_requested = 0;    // serial of the last flush request
    unsigned long m_presented = 0;    // serial the thread has put on the server
    // presenter thread only:
    std::map<const display::TopLevel*, Shown> m_shown;
};

Presenter& Instance()
{
    static auto* presenter = new Presenter;
    return *presenter;
}

bool Presenter::start(const char* name)
{
    if (running())
        return true;
    m_display = XOpenDisplay(name);
    if (!m_display)
        return false;
    if (pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        XCloseDisplay(m_display);
        m_display = nullptr;
        return false;
    }
    // The virtual screen takes the X screen's size; one monitor.
    const int screen = DefaultScreen(m_display);
    display::ScreenConfig config;
    const int width = DisplayWidth(m_display, screen), height = DisplayHeight(m_display, screen);
    const int widthMm = DisplayWidthMM(m_display, screen);
    const int dpi = widthMm > 0 ? std::clamp(int(width * 254 / (widthMm * 10)), 72, 480) : 96;
    config.monitors = {{RECT{0, 0, width, height}, RECT{0, 0, width, height}, dpi, true}};
    display::Screen::instance().configure(config);
    m_stop = false;
    display::Screen::instance().setComposeListener([this](const RECT& area) {
        {
            std::lock_guard guard(m_lock);
            m_dirty = Union(m_dirty, area);
        }
        wake();
    });
    {
        std::lock_guard guard(m_lock);
        m_dirty = display::Screen::instance().bounds();
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

void Presenter::stop()
{
    if (!running())
        return;
    display::Screen::instance().setComposeListener(nullptr);
    m_stop = true;
    wake();
    m_thread.join();
    for (auto& [surface, shown] : m_shown)
        XDestroyWindow(m_display, shown.window);
    m_shown.clear();
    XCloseDisplay(m_display);
    m_display = nullptr;
    close(m_pipe[0]);
    close(m_pipe[1]);
    m_pipe[0] = m_pipe[1] = -1;
}

void Presenter::wake()
{
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(m_pipe[1], &byte, 1);  // a full pipe already means "wake up"
}

bool Presenter::flush(unsigned timeoutMs)
{
    if (!running())
        return false;
    std::unique_lock guard(m_lock);
    const unsigned long serial = ++m_requested;
    guard.unlock();
    wake();
    guard.lock();
    return m_done.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_presented >= serial; });
}

void Presenter::run()
{
    const int xfd = ConnectionNumber(m_display);
    while (!m_stop) {
        pollfd fds[2] = {{xfd, POLLIN, 0}, {m_pipe[0], POLLIN, 0}};
        if (!XPending(m_display))
            poll(fds, 2, kPollMs);
        char drain[64];
        while (read(m_pipe[0], drain, sizeof drain) > 0) {
        }
        unsigned long serial;
        RECT dirty;
        {
            std::lock_guard guard(m_lock);
            serial = m_requested;
            dirty = m_dirty;
            m_dirty = RECT{0, 0, 0, 0};
        }
        // Bounded: events that arrive while these are handled wait for the next round.
        for (int pending = XPending(m_display); pending > 0 && !m_stop; --pending) {
            XEvent event;
            XNextEvent(m_display, &event);
            handle(event, dirty);
        }
        syncWindows(dirty);
        XSync(m_display, False);
        {
            std::lock_guard guard(m_lock);
            m_presented = serial;
        }
        m_done.notify_all();
    }
}

// Creates, moves, stacks and removes X windows to match the visible surfaces,
// then repaints what changed.
void Presenter::syncWindows(RECT& dirty)
{
    const auto windows = display::Screen::instance().windows();
    std::map<const display::TopLevel*, Shown> next;
    const Window root = DefaultRootWindow(m_display);
    for (const auto& surface : windows) {
        const RECT rect = surface->rect();
        const bool visible = surface->visible && !Empty(rect);
        auto found = m_shown.find(surface.get());
        Shown shown = found != m_shown.end() ? found->second : Shown{};
        if (found != m_shown.end())
            m_shown.erase(found);
        if (!shown.window) {
            XSetWindowAttributes attributes{};
            attributes.override_redirect = True;  // placed by us, not by a window manager
            attributes.event_mask = kEventMask;
            attributes.background_pixmap = None;
            shown.window = XCreateWindow(m_display, root, rect.left, rect.top, std::max(1, int(rect.right - rect.left)),
                                         std::max(1, int(rect.bottom - rect.top)), 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWOverrideRedirect | CWEventMask | CWBackPixmap, &attributes);
            shown.rect = rect;
        }
        if (std::memcmp(&shown.rect, &rect, sizeof rect) != 0) {
            XMoveResizeWindow(m_display, shown.window, rect.left, rect.top, std::max(1, int(rect.right - rect.left)),
                              std::max(1, int(rect.bottom - rect.top)));
            dirty = Union(dirty, Union(shown.rect, rect));
            shown.rect = rect;
        }
        if (visible && !shown.mapped) {
            XMapWindow(m_display, shown.window);
            dirty = Union(dirty, rect);
        } else if (!visible && shown.mapped) {
            XUnmapWindow(m_display, shown.window);
        }
        shown.mapped = visible;
        if (visible)
            XRaiseWindow(m_display, shown.window);  // bottom to top: the last raised ends on top
        next[surface.get()] = shown;
    }
    for (auto& [surface, shown] : m_shown)
        XDestroyWindow(m_display, shown.window);
    m_shown = std::move(next);
    if (Empty(dirty))
        return;
    for (auto& [surface, shown] : m_shown)
        if (shown.mapped)
            paint(shown, Intersect(dirty, shown.rect));
}

// Copies the composed screen under the window into it.
void Presenter::paint(const Shown& shown, const RECT& area)
{
    if (Empty(area))
        return;
    const int width = area.right - area.left, height = area.bottom - area.top;
    char* pixels = static_cast<char*>(std::calloc(size_t(width) * size_t(height), 4));
    if (!pixels)
        return;
    display::Screen::instance().readFrame([&](const gdi::Surface& frame, const RECT& bounds) {
        for (int y = 0; y < height; ++y) {
            const int fy = area.top + y - bounds.top;
            if (fy < 0 || fy >= frame.height())
                continue;
            const int fx = area.left - bounds.left;
            const int from = std::max(0, -fx), to = std::min(width, frame.width() - fx);
            if (to > from)
                std::memcpy(pixels + (size_t(y) * width + from) * 4, frame.row32(fy) + fx + from, size_t(to - from) * 4);
        }
    });
    const int screen = DefaultScreen(m_display);
    // 32-bit pixels B, G, R, X in memory: the ZPixmap layout of a 24-bit TrueColor visual.
    XImage* image = XCreateImage(m_display, DefaultVisual(m_display, screen), unsigned(DefaultDepth(m_display, screen)),
                                 ZPixmap, 0, pixels, unsigned(width), unsigned(height), 32, width * 4);
    if (!image) {
        std::free(pixels);
        return;
    }
    XPutImage(m_display, shown.window, DefaultGC(m_display, screen), image, 0, 0, area.left - shown.rect.left,
              area.top - shown.rect.top, unsigned(width), unsigned(height));
    XDestroyImage(image);  // frees `pixels`
}

void Presenter::handle(const XEvent& event, RECT& dirty)
{
    switch (event.type) {
    case Expose: {
        for (auto& [surface, shown] : m_shown)
            if (shown.window == event.xexpose.window)
                dirty = Union(dirty, RECT{shown.rect.left + event.xexpose.x, shown.rect.top + event.xexpose.y,
                                          shown.rect.left + event.xexpose.x + event.xexpose.width,
                                          shown.rect.top + event.xexpose.y + event.xexpose.height});
        break;
    }
    case MotionNotify: user::InjectMouseMove(POINT{event.xmotion.x_root, event.xmotion.y_root}); break;
    case ButtonPress:
    case ButtonRelease: {
        const bool down = event.type == ButtonPress;
        user::InjectMouseMove(POINT{event.xbutton.x_root, event.xbutton.y_root});
        switch (event.xbutton.button) {
        case Button1: user::InjectMouseButton(user::MouseButton::Left, down); break;
        case Button2: user::InjectMouseButton(user::MouseButton::Middle, down); break;
        case Button3: user::InjectMouseButton(user::MouseButton::Right, down); break;
        case Button4:
            if (down)
                user::InjectMouseWheel(WHEEL_DELTA);
            break;
        case Button5:
            if (down)
                user::InjectMouseWheel(-WHEEL_DELTA);
            break;
        default: break;
        }
        break;
    }
    case KeyPress:
    case KeyRelease: {
        XKeyEvent key = event.xkey;
        const KeySym sym = XLookupKeysym(&key, 0);
        if (const BYTE virtualKey = VirtualKeyOf(sym))
            user::InjectKey(virtualKey, event.type == KeyPress);
        break;
    }
    default: break;
    }
}

}  // namespace

bool StartX11Display(const char* displayName)
{
    return Instance().start(displayName);
}

void StopX11Display()
{
    Instance().stop();
}

bool X11DisplayRunning()
{
    return Instance().running();
}

bool FlushX11Display(unsigned timeoutMs)
{
    return Instance().flush(timeoutMs);
}

bool StartDisplayFromEnvironment()
{
    const char* name = std::getenv("DISPLAY");
    return name && *name && StartX11Display(name);
}

}  // namespace marlevo::x11
