#include "platform/x11/X11Display.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <windows.h>

#include "platform/display/Screen.h"
#include "platform/user/Inject.h"
#include "platform/user/SystemProfile.h"
#include "platform/x11/CursorShapes.h"
#include "platform/x11/ImageUpload.h"
#include "platform/x11/Selections.h"
#include "platform/x11/UserCalls.h"
#include "platform/x11/WindowHints.h"
#include "platform/x11/XKeys.h"
#include "platform/x11/XMonitors.h"

namespace marlevo::x11 {
namespace {

constexpr int kPollMs = 25;  // also how soon a cursor set by the layer shows
constexpr int kMaxEventsPerRound = 1024;
constexpr size_t kMaxRequestedGeometries = 32;
constexpr int kMaxTitle = 512;
constexpr auto kFocusRequestPatience = std::chrono::milliseconds(500);
// Focus passing between two of the windows leaves and arrives in separate events.
constexpr auto kFocusLossPatience = std::chrono::milliseconds(100);
constexpr long kEventMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                            ExposureMask | StructureNotifyMask | FocusChangeMask | LeaveWindowMask;

RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT Union(const RECT& a, const RECT& b)
{
    if (Empty(a))
        return b;
    if (Empty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

int Width(const RECT& r)
{
    return std::max(1, int(r.right - r.left));
}

int Height(const RECT& r)
{
    return std::max(1, int(r.bottom - r.top));
}

// Errors are expected in a live session (a window destroyed by the time a
// request reaches it): they are ignored instead of ending the process.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The process-wide handler Xlib calls first: its default ends the process,
// so the presenter's connection gets one that returns; others keep the old one.
std::atomic<Display*> g_presenterDisplay{nullptr};
XIOErrorHandler g_previousIoHandler = nullptr;

// Client-side objects of broken connections: they cannot be freed through
// Xlib any more, so they are kept (and stay reachable) for the process's life.
struct LostConnection {
    Display* display;
    std::vector<GC> contexts;
};

std::vector<LostConnection>& LostConnections()
{
    static auto* lost = new std::vector<LostConnection>;
    return *lost;
}

int IoErrorOnPresenterConnection(Display* display)
{
    if (display == g_presenterDisplay.load())
        return 0;
    return g_previousIoHandler ? g_previousIoHandler(display) : 0;
}

std::string TitleOf(HWND window)
{
    WCHAR wide[kMaxTitle];
    const int length = InternalGetWindowText(window, wide, kMaxTitle);
    const int bytes = length > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr) : 0;
    std::string text(size_t(std::max(bytes, 0)), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), bytes, nullptr, nullptr);
    return text;
}

// How a surface is composed, read under the screen's lock.
struct Look {
    HWND window = nullptr;
    RECT rect{0, 0, 0, 0};
    bool visible = false;
    bool layered = false;
    bool perPixel = false;
    bool colorKey = false;
    COLORREF key = 0;
    BYTE alpha = 255;
    bool hasRegion = false;
    gdi::Region region;
};

Look LookOf(const std::shared_ptr<display::TopLevel>& surface)
{
    Look look;
    display::Screen::instance().readTopLevel(surface, [&](const display::TopLevel& top) {
        look.window = top.window();
        look.rect = top.rect();
        look.visible = top.visible && !Empty(look.rect);
        look.layered = top.layered;
        look.perPixel = top.perPixelAlpha;
        look.colorKey = top.useColorKey;
        look.key = top.colorKey;
        look.alpha = top.constantAlpha;
        look.hasRegion = top.hasRegion;
        if (top.hasRegion)
            look.region = top.region;
    });
    return look;
}

class Presenter {
public:
    bool start(const char* name, const X11Options& options);
    void stop();
    bool running() const { return m_thread.joinable(); }
    bool flush(unsigned timeoutMs);
    bool post(PresenterTask task);
    X11Status status() const;
    unsigned long windowOf(HWND window) const;
    // Xlib's exit handler for the connection (see ConnectionLost).
    void onConnectionLost();

private:
    struct Shown {
        Window window = None;
        GC gc = nullptr;
        HWND hwnd = nullptr;
        bool managed = false;
        bool argb = false;       // a 32-bit visual: per-pixel alpha through the compositor
        bool mapped = false;
        RECT rect{0, 0, 0, 0};   // the X geometry as last asked or reported (screen coordinates)
        std::deque<RECT> requested;  // geometries asked for and not yet confirmed by the server
        bool xMovePending = false;   // the X side moved it; the layer has not answered yet
        bool reparented = false;     // inside a window manager's frame: its notices are frame-relative
        int ownMaps = 0;             // maps and unmaps asked for whose notices have not come back yet
        int ownUnmaps = 0;
        bool xStatePending = false;  // iconified or restored on the X side; the layer has not answered yet
        std::string title;
        std::vector<RECT> shape;  // the bounding (or input) shape last set; empty: none
        bool shaped = false;
        BYTE opacity = 255;
    };

    void run();
    void connectionLost();
    void wake();
    void runTasks();
    void syncWindows(RECT& dirty);
    Shown create(const Look& look, const std::shared_ptr<display::TopLevel>& surface);
    void destroy(Shown& shown);
    void syncShape(Shown& shown, const Look& look, const std::shared_ptr<display::TopLevel>& surface);
    void syncStacking(const std::vector<Window>& bottomToTop);
    void syncActivation();
    void syncCursor();
    void syncScreenSaver();
    void paint(Shown& shown, const Look& look, const std::shared_ptr<display::TopLevel>& surface, const RECT& area);
    void handle(XEvent& event, RECT& dirty);
    void handleKey(XKeyEvent& key);
    void handleFocus(const XFocusChangeEvent& focus);
    void configured(const XConfigureEvent& event);
    void mappedOnXSide(Window window, bool mapped);
    bool Iconic(Window window);
    void applyFocusChange();
    Shown* find(Window window);
    Window windowFor(HWND hwnd) const;
    void publishWindows();
    unsigned numLockMask();

    Display* m_display = nullptr;
    int m_pipe[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_lost{false};  // the connection broke: no more requests on it
    std::atomic<int> m_activationsPending{0};  // activations posted to the worker, not yet done
    X11Options m_options;
    UserCalls m_calls;
    Selections m_selections;

    mutable std::mutex m_lock;  // guards the fields below
    std::condition_variable m_done;
    RECT m_dirty{0, 0, 0, 0};
    unsigned long m_requested = 0;  // serial of the last flush request
    unsigned long m_presented = 0;  // serial the thread has put on the server
    std::deque<PresenterTask> m_tasks;
    std::map<HWND, Window> m_published;  // for X11WindowOf
    X11Status m_status;

    // presenter thread only:
    std::map<const display::TopLevel*, Shown> m_shown;
    std::vector<Window> m_stacking;
    HintAtoms m_atoms;
    Atom m_compositorSelection = None;
    Visual* m_argbVisual = nullptr;
    Colormap m_argbColormap = None;
    bool m_shapeExtension = false;
    int m_fixesEventBase = 0;
    bool m_fixes = false;
    bool m_screenSaverExtension = false;
    bool m_screenSaverSuspended = false;  // asked of the server on this connection
    ImageUpload m_upload;
    CursorShapes m_cursors;
    HCURSOR m_cursorShown = nullptr;
    Cursor m_xCursorShown = None;
    HWND m_lastActive = nullptr;   // the layer's active window as last matched with X focus
    HWND m_xFocus = nullptr;       // the window X says has the focus
    bool m_focusChanged = false;   // focus events came: ask the server where the focus is
    HWND m_focusRequested = nullptr;  // focus asked of X, not yet confirmed
    std::chrono::steady_clock::time_point m_focusRequestedAt;
    bool m_focusLost = false;         // X focus left every window; deactivation waits a moment
    std::chrono::steady_clock::time_point m_focusLostAt;
    bool m_compositor = false;
    unsigned m_numLockMask = 0;
};

// The server went away (or the connection broke). Xlib would end the
// process, and the connection cannot be used again (not even closed): the
// presenter thread lets go of everything, then parks for good, and the system
// goes on headless with its screen still composed.
void ConnectionLost(Display*, void* presenter)
{
    static_cast<Presenter*>(presenter)->onConnectionLost();
}

Presenter& Instance()
{
    static auto* presenter = new Presenter;  // never destroyed: late threads may still ask it
    return *presenter;
}

bool Presenter::start(const char* name, const X11Options& options)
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
    XSetErrorHandler(IgnoreError);
    m_lost = false;
    XSetIOErrorExitHandler(m_display, ConnectionLost, this);
    g_presenterDisplay = m_display;
    static const bool installed = [] {
        g_previousIoHandler = XSetIOErrorHandler(IoErrorOnPresenterConnection);
        return true;
    }();
    (void)installed;
    m_options = options;
    const int screen = DefaultScreen(m_display);
    m_atoms.Intern(m_display);
    const std::string compositor = "_NET_WM_CM_S" + std::to_string(screen);
    m_compositorSelection = XInternAtom(m_display, compositor.c_str(), False);
    XVisualInfo argb{};
    if (XMatchVisualInfo(m_display, screen, 32, TrueColor, &argb)) {
        m_argbVisual = argb.visual;
        m_argbColormap = XCreateColormap(m_display, RootWindow(m_display, screen), m_argbVisual, AllocNone);
    }
    int shapeEvents = 0, shapeErrors = 0;
    m_shapeExtension = XShapeQueryExtension(m_display, &shapeEvents, &shapeErrors);
    int fixesErrors = 0;
    m_fixes = XFixesQueryExtension(m_display, &m_fixesEventBase, &fixesErrors);
    int saverEvents = 0, saverErrors = 0;
    m_screenSaverExtension = XScreenSaverQueryExtension(m_display, &saverEvents, &saverErrors);
    m_screenSaverSuspended = false;
    m_upload.Init(m_display, options.sharedMemory);
    XkbSetDetectableAutoRepeat(m_display, True, nullptr);  // held keys repeat as presses only
    m_numLockMask = numLockMask();

    display::ScreenConfig config;
    config.monitors = ReadMonitors(m_display, ReadDpi(m_display));
    display::Screen::instance().configure(config);

    m_stop = false;
    {
        std::lock_guard guard(m_lock);
        m_dirty = display::Screen::instance().bounds();
        m_tasks.clear();
        m_status = X11Status{};
        m_status.running = true;
        m_status.sharedMemory = m_upload.Shared();
        m_status.shape = m_shapeExtension;
        m_status.argbVisual = m_argbVisual != nullptr;
        m_compositor = XGetSelectionOwner(m_display, m_compositorSelection) != None;
        m_status.compositor = m_compositor;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        m_status.windowManager = XGetWindowProperty(m_display, RootWindow(m_display, screen), m_atoms.supportingCheck,
                                                    0, 1, False, XA_WINDOW, &type, &format, &count, &remaining,
                                                    &data) == Success &&
                                 count == 1;
        if (data)
            XFree(data);
    }
    m_calls.Start();
    m_selections.Open(m_display, [this](PresenterTask task) { return post(std::move(task)); },
                      options.clipboardTimeoutMs);
    display::Screen::instance().setComposeListener([this](const RECT& area) {
        {
            std::lock_guard guard(m_lock);
            m_dirty = Union(m_dirty, area);
        }
        wake();
    });
    m_lastActive = nullptr;
    m_activationsPending = 0;
    m_xFocus = nullptr;
    m_focusChanged = false;
    m_focusRequested = nullptr;
    m_focusLost = false;
    m_cursorShown = nullptr;
    m_xCursorShown = None;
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
    if (m_lost)
        m_thread.detach();  // parked inside Xlib for good
    else
        m_thread.join();
    m_calls.Stop();
    if (!m_lost) {
        if (m_screenSaverSuspended)
            XScreenSaverSuspend(m_display, False);
        m_screenSaverSuspended = false;
        m_selections.Close(m_display);
        for (auto& [surface, shown] : m_shown)
            destroy(shown);
        m_cursors.Reset(m_display);
        m_upload.Release();
        if (m_argbColormap != None)
            XFreeColormap(m_display, m_argbColormap);
    } else {
        LostConnection lost{m_display, {}};
        for (auto& [surface, shown] : m_shown)
            if (shown.gc)
                lost.contexts.push_back(shown.gc);
        LostConnections().push_back(std::move(lost));
        m_selections.Abandon();
        m_cursors.Forget();
        m_upload.Forget();
    }
    m_shown.clear();
    m_stacking.clear();
    m_argbColormap = None;
    m_argbVisual = nullptr;
    if (!m_lost)
        XCloseDisplay(m_display);  // a broken one is kept (its lock is held by the parked thread)
    g_presenterDisplay = nullptr;
    m_display = nullptr;
    close(m_pipe[0]);
    close(m_pipe[1]);
    m_pipe[0] = m_pipe[1] = -1;
    std::lock_guard guard(m_lock);
    m_published.clear();
    m_tasks.clear();
    m_status = X11Status{};
    m_done.notify_all();
}

void Presenter::wake()
{
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(m_pipe[1], &byte, 1);  // a full pipe already means "wake up"
}

bool Presenter::post(PresenterTask task)
{
    {
        std::lock_guard guard(m_lock);
        if (!m_status.running)
            return false;
        m_tasks.push_back(std::move(task));
    }
    wake();
    return true;
}

X11Status Presenter::status() const
{
    std::lock_guard guard(m_lock);
    return m_status;
}

unsigned long Presenter::windowOf(HWND window) const
{
    std::lock_guard guard(m_lock);
    auto found = m_published.find(window);
    return found != m_published.end() ? found->second : 0;
}

bool Presenter::flush(unsigned timeoutMs)
{
    if (!running() || m_lost)
        return false;
    std::unique_lock guard(m_lock);
    const unsigned long serial = ++m_requested;
    guard.unlock();
    wake();
    guard.lock();
    return m_done.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_presented >= serial; });
}

void Presenter::runTasks()
{
    for (;;) {
        PresenterTask task;
        {
            std::lock_guard guard(m_lock);
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task(m_display);
    }
}

void Presenter::run()
{
    const int xfd = ConnectionNumber(m_display);
    while (!m_stop) {
        pollfd fds[2] = {{xfd, POLLIN, 0}, {m_pipe[0], POLLIN, 0}};
        if (!XPending(m_display) && !m_lost)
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
        runTasks();
        // Bounded: events that arrive while these are handled wait for the next round.
        for (int pending = std::min(XPending(m_display), kMaxEventsPerRound); pending > 0 && !m_stop && !m_lost;
             --pending) {
            XEvent event;
            XNextEvent(m_display, &event);
            handle(event, dirty);
        }
        if (!m_lost) {
            applyFocusChange();
            syncWindows(dirty);
            syncActivation();
            syncCursor();
            syncScreenSaver();
            XSync(m_display, False);
        }
        if (m_lost) {
            connectionLost();
            return;
        }
        {
            std::lock_guard guard(m_lock);
            m_presented = serial;
        }
        m_done.notify_all();
    }
}

void Presenter::onConnectionLost()
{
    m_lost = true;
    if (std::this_thread::get_id() != m_thread.get_id())
        return;  // the owner thread stopping: it checks the flag and uses the connection no more
    connectionLost();
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// The presenter thread's last act when the server is gone: the screen stops
// telling it about changes, the clipboard stops asking it, waiters are released.
void Presenter::connectionLost()
{
    std::fprintf(stderr, "marlevo: the connection to the X server broke; the display goes on headless\n");
    display::Screen::instance().setComposeListener(nullptr);
    user::SetClipboardBridge(nullptr);
    {
        std::lock_guard guard(m_lock);
        m_status.running = false;
        m_tasks.clear();
        m_published.clear();
    }
    m_done.notify_all();
}

Presenter::Shown* Presenter::find(Window window)
{
    for (auto& [surface, shown] : m_shown)
        if (shown.window == window)
            return &shown;
    return nullptr;
}

Window Presenter::windowFor(HWND hwnd) const
{
    for (const auto& [surface, shown] : m_shown)
        if (shown.hwnd == hwnd)
            return shown.window;
    return None;
}

void Presenter::publishWindows()
{
    std::map<HWND, Window> published;
    for (const auto& [surface, shown] : m_shown)
        if (shown.hwnd)
            published[shown.hwnd] = shown.window;
    std::lock_guard guard(m_lock);
    m_published = std::move(published);
}

unsigned Presenter::numLockMask()
{
    unsigned mask = 0;
    XModifierKeymap* map = XGetModifierMapping(m_display);
    if (!map)
        return Mod2Mask;
    const KeyCode numLock = XKeysymToKeycode(m_display, XK_Num_Lock);
    for (int modifier = 0; modifier < 8 && numLock; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                mask = 1u << modifier;
    XFreeModifiermap(map);
    return mask ? mask : Mod2Mask;
}

Presenter::Shown Presenter::create(const Look& look, const std::shared_ptr<display::TopLevel>&)
{
    Shown shown;
    shown.hwnd = look.window;
    const DWORD style = look.window ? DWORD(GetWindowLongA(look.window, GWL_STYLE)) : DWORD(WS_POPUP);
    const DWORD exStyle = look.window ? DWORD(GetWindowLongA(look.window, GWL_EXSTYLE)) : 0;
    const HWND owner = look.window ? GetWindow(look.window, GW_OWNER) : nullptr;
    const FrameKind kind = ClassifyFrame(style, exStyle, owner != nullptr);
    shown.managed = kind.managed;
    m_compositor = XGetSelectionOwner(m_display, m_compositorSelection) != None;
    {
        std::lock_guard guard(m_lock);
        m_status.compositor = m_compositor;
    }
    shown.argb = look.layered && look.perPixel && m_compositor && m_argbVisual;
    const int screen = DefaultScreen(m_display);
    XSetWindowAttributes attributes{};
    unsigned long mask = CWOverrideRedirect | CWEventMask | CWBackPixmap | CWBitGravity;
    attributes.override_redirect = shown.managed ? False : True;
    attributes.event_mask = kEventMask;
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    Visual* visual = CopyFromParent;
    int depth = CopyFromParent;
    if (shown.argb) {
        // Another visual than the parent's needs its own colormap and border pixel.
        visual = m_argbVisual;
        depth = 32;
        attributes.colormap = m_argbColormap;
        attributes.border_pixel = 0;
        mask |= CWColormap | CWBorderPixel;
    }
    shown.rect = look.rect;
    shown.window = XCreateWindow(m_display, RootWindow(m_display, screen), look.rect.left, look.rect.top,
                                 unsigned(Width(look.rect)), unsigned(Height(look.rect)), 0, depth, InputOutput,
                                 visual, mask, &attributes);
    shown.gc = XCreateGC(m_display, shown.window, 0, nullptr);
    if (shown.managed) {
        const Window transientFor = owner ? Window(windowOf(GetAncestor(owner, GA_ROOT))) : None;
        SetManagedHints(m_display, shown.window, m_atoms, kind, look.rect, transientFor);
        shown.title = TitleOf(look.window);
        SetTitle(m_display, shown.window, m_atoms, shown.title);
        SetIcons(m_display, shown.window, m_atoms, look.window);
    }
    if (m_cursorShown)
        XDefineCursor(m_display, shown.window, m_xCursorShown);
    return shown;
}

void Presenter::destroy(Shown& shown)
{
    if (shown.gc)
        XFreeGC(m_display, shown.gc);
    if (shown.window)
        XDestroyWindow(m_display, shown.window);
    shown.gc = nullptr;
    shown.window = None;
}

// Creates, moves, maps and removes X windows to match the visible surfaces,
// then repaints what changed.
void Presenter::syncWindows(RECT& dirty)
{
    const auto surfaces = display::Screen::instance().windows();
    std::map<const display::TopLevel*, Shown> next;
    std::vector<std::pair<Look, std::shared_ptr<display::TopLevel>>> looks;
    std::vector<Window> stacking;
    bool changedSet = false;
    for (const auto& surface : surfaces) {
        const Look look = LookOf(surface);
        auto found = m_shown.find(surface.get());
        Shown shown;
        if (found != m_shown.end()) {
            shown = std::move(found->second);
            m_shown.erase(found);
        }
        const bool wantArgb = look.layered && look.perPixel && m_argbVisual && m_compositor;
        // The visual cannot change: a new window. A surface at the address of a destroyed one is another window.
        if (shown.window && ((shown.argb != wantArgb && look.visible) || shown.hwnd != look.window)) {
            destroy(shown);
            shown = Shown{};
        }
        if (!shown.window) {
            if (!look.visible) {
                next[surface.get()] = std::move(shown);  // made when first shown
                continue;
            }
            shown = create(look, surface);
            if (shown.hwnd) {  // at once: windows it owns, made in this round, name it as their owner
                std::lock_guard guard(m_lock);
                m_published[shown.hwnd] = shown.window;
            }
            changedSet = true;
            dirty = Union(dirty, look.rect);
        }
        if (!Same(shown.rect, look.rect) && !shown.xMovePending) {
            XMoveResizeWindow(m_display, shown.window, look.rect.left, look.rect.top, unsigned(Width(look.rect)),
                              unsigned(Height(look.rect)));
            if (shown.requested.size() >= kMaxRequestedGeometries)
                shown.requested.pop_front();
            shown.requested.push_back(look.rect);
            dirty = Union(dirty, look.rect);
            shown.rect = look.rect;
        }
        if (shown.managed) {
            std::string title = TitleOf(shown.hwnd);
            if (title != shown.title) {
                shown.title = std::move(title);
                SetTitle(m_display, shown.window, m_atoms, shown.title);
            }
        }
        const BYTE opacity = look.layered && m_compositor ? look.alpha : 255;
        if (opacity != shown.opacity) {
            SetOpacity(m_display, shown.window, m_atoms, opacity);
            shown.opacity = opacity;
        }
        if (shown.xStatePending) {
            // the layer is still taking in what the X side did
        } else if (look.visible && !shown.mapped) {
            syncShape(shown, look, surface);
            XMapWindow(m_display, shown.window);
            ++shown.ownMaps;
            dirty = Union(dirty, look.rect);
            changedSet = true;
            shown.mapped = true;
        } else if (!look.visible && shown.mapped) {
            // A minimised frame is iconified, so the desktop still lists it.
            const bool iconify = shown.managed && m_status.windowManager && IsIconic(shown.hwnd);
            if (iconify)
                XIconifyWindow(m_display, shown.window, DefaultScreen(m_display));
            else
                XUnmapWindow(m_display, shown.window);
            ++shown.ownUnmaps;
            changedSet = true;
            shown.mapped = false;
        }
        if (shown.mapped)
            stacking.push_back(shown.window);
        looks.emplace_back(look, surface);
        next[surface.get()] = std::move(shown);
    }
    for (auto& [surface, shown] : m_shown) {
        destroy(shown);
        changedSet = true;
    }
    m_shown = std::move(next);
    if (changedSet)
        publishWindows();
    syncStacking(stacking);
    for (auto& [look, surface] : looks) {
        Shown& shown = m_shown[surface.get()];
        if (!shown.mapped)
            continue;
        const RECT area = Intersect(dirty, shown.rect);
        if (Empty(area))
            continue;
        paint(shown, look, surface, area);
        if (look.layered || look.hasRegion)
            syncShape(shown, look, surface);
    }
}

// Raises the windows bottom to top when the layer's order changed (not on
// every round: that would pull them above other programs' windows).
void Presenter::syncStacking(const std::vector<Window>& bottomToTop)
{
    if (bottomToTop == m_stacking)
        return;
    size_t same = 0;
    while (same < bottomToTop.size() && same < m_stacking.size() && bottomToTop[same] == m_stacking[same])
        ++same;
    for (size_t i = same; i < bottomToTop.size(); ++i)
        XRaiseWindow(m_display, bottomToTop[i]);
    m_stacking = bottomToTop;
}

// The shape of a window: its window region, cut to the pixels a colour key or
// per-pixel alpha leaves. Through a compositor an ARGB window shows its alpha
// itself, and only pointer input is shaped (alpha 0 lets the pointer through).
void Presenter::syncShape(Shown& shown, const Look& look, const std::shared_ptr<display::TopLevel>& surface)
{
    if (!m_shapeExtension)
        return;
    const int width = Width(look.rect), height = Height(look.rect);
    const bool fromPixels = look.layered && (look.colorKey || look.perPixel);
    std::vector<RECT> rects;
    bool shaped = false;
    if (fromPixels) {
        const uint32_t key = gdi::ColorRefToPixel(look.key);
        display::Screen::instance().readTopLevel(surface, [&](const display::TopLevel& top) {
            const gdi::Surface& pixels = *top.surface();
            for (int y = 0; y < std::min(height, pixels.height()); ++y) {
                const uint32_t* row = pixels.row32(y);
                int x = 0;
                const int rowWidth = std::min(width, pixels.width());
                while (x < rowWidth) {
                    auto shows = [&](int at) {
                        return look.perPixel ? (row[at] >> 24) != 0 : (row[at] & 0x00FFFFFFu) != key;
                    };
                    while (x < rowWidth && !shows(x))
                        ++x;
                    const int start = x;
                    while (x < rowWidth && shows(x))
                        ++x;
                    if (x > start)
                        rects.push_back(RECT{start, y, x, y + 1});
                }
            }
        });
        shaped = true;
    }
    if (look.hasRegion) {
        gdi::Region region = look.region;
        if (shaped)
            region.intersect(gdi::Region::fromRects(rects));
        region.intersectRect(RECT{0, 0, width, height});
        rects = region.rects();
        shaped = true;
    }
    if (shaped == shown.shaped && rects.size() == shown.shape.size() &&
        std::equal(rects.begin(), rects.end(), shown.shape.begin(), Same))
        return;
    const int kind = shown.argb && !look.hasRegion ? ShapeInput : ShapeBounding;
    if (!shaped) {
        XShapeCombineMask(m_display, shown.window, ShapeBounding, 0, 0, None, ShapeSet);
        XShapeCombineMask(m_display, shown.window, ShapeInput, 0, 0, None, ShapeSet);
    } else {
        std::vector<XRectangle> xrects;
        xrects.reserve(rects.size());
        for (const RECT& r : rects)
            xrects.push_back(XRectangle{short(r.left), short(r.top), static_cast<unsigned short>(r.right - r.left),
                                        static_cast<unsigned short>(r.bottom - r.top)});
        XShapeCombineRectangles(m_display, shown.window, kind, 0, 0, xrects.data(), int(xrects.size()), ShapeSet,
                                Unsorted);
    }
    shown.shape = std::move(rects);
    shown.shaped = shaped;
}

// Fills part of a window (screen coordinates) from its surface. A layered
// window without a compositor shows the screen's composition there, so its
// alpha still blends with the layer's windows below it.
void Presenter::paint(Shown& shown, const Look& look, const std::shared_ptr<display::TopLevel>& surface,
                      const RECT& area)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF000000u);
    auto copyRows = [&](const gdi::Surface& from, int originX, int originY, uint32_t orMask) {
        for (int y = 0; y < height; ++y) {
            const int fy = area.top + y - originY;
            if (fy < 0 || fy >= from.height())
                continue;
            const int fx = area.left - originX;
            const int first = std::max(0, -fx), last = std::min(width, from.width() - fx);
            const uint32_t* in = from.row32(fy) + fx;
            uint32_t* out = pixels.data() + size_t(y) * size_t(width);
            for (int x = first; x < last; ++x)
                out[x] = in[x] | orMask;
        }
    };
    if (look.layered && !shown.argb) {
        display::Screen::instance().readFrame([&](const gdi::Surface& frame, const RECT& bounds) {
            copyRows(frame, bounds.left, bounds.top, 0xFF000000u);
        });
    } else {
        display::Screen::instance().readTopLevel(surface, [&](const display::TopLevel& top) {
            // Premultiplied pixels go to an ARGB window as they are; others are opaque.
            copyRows(*top.surface(), top.rect().left, top.rect().top, shown.argb ? 0u : 0xFF000000u);
        });
    }
    const int screen = DefaultScreen(m_display);
    Visual* visual = shown.argb ? m_argbVisual : DefaultVisual(m_display, screen);
    const int depth = shown.argb ? 32 : DefaultDepth(m_display, screen);
    m_upload.Put(shown.window, shown.gc, visual, depth, pixels.data(), width, width, height,
                 area.left - shown.rect.left, area.top - shown.rect.top);
}

void Presenter::handle(XEvent& event, RECT& dirty)
{
    if (m_selections.Handle(m_display, event, m_fixes ? m_fixesEventBase : -1))
        return;
    switch (event.type) {
    case Expose: {
        // The server lost these pixels; the surface still has them.
        if (Shown* shown = find(event.xexpose.window))
            dirty = Union(dirty, RECT{shown->rect.left + event.xexpose.x, shown->rect.top + event.xexpose.y,
                                      shown->rect.left + event.xexpose.x + event.xexpose.width,
                                      shown->rect.top + event.xexpose.y + event.xexpose.height});
        break;
    }
    case ConfigureNotify: configured(event.xconfigure); break;
    case ReparentNotify:
        if (Shown* shown = find(event.xreparent.window))
            shown->reparented = event.xreparent.parent != DefaultRootWindow(m_display);
        break;
    case MapNotify:
    case UnmapNotify: mappedOnXSide(event.type == MapNotify ? event.xmap.window : event.xunmap.window,
                                    event.type == MapNotify);
        break;
    case ClientMessage: {
        Shown* shown = find(event.xclient.window);
        if (shown && shown->hwnd && event.xclient.message_type == m_atoms.protocols &&
            Atom(event.xclient.data.l[0]) == m_atoms.deleteWindow)
            PostMessageA(shown->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // as the caption's close button does
        break;
    }
    case FocusIn:
    case FocusOut: handleFocus(event.xfocus); break;
    case MotionNotify:
        m_selections.NoteTime(event.xmotion.time);
        user::InjectMouseMove(POINT{event.xmotion.x_root, event.xmotion.y_root});
        break;
    case LeaveNotify:
        // Leaving for another program's window: the layer hears the pointer is elsewhere.
        if (event.xcrossing.mode == NotifyNormal && event.xcrossing.detail != NotifyInferior)
            user::InjectMouseMove(POINT{event.xcrossing.x_root, event.xcrossing.y_root});
        break;
    case ButtonPress:
    case ButtonRelease: {
        m_selections.NoteTime(event.xbutton.time);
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
    case KeyRelease: handleKey(event.xkey); break;
    case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        m_numLockMask = numLockMask();
        break;
    default: break;
    }
}

void Presenter::handleKey(XKeyEvent& key)
{
    m_selections.NoteTime(key.time);
    const KeySym unshifted = XLookupKeysym(&key, 0);
    const KeySym numLockLevel = XLookupKeysym(&key, 1);
    // A key that types a character beyond ASCII (another layout, a dead-key-free compose) sends its UTF-8 bytes.
    char ignored[8];
    KeySym typed = NoSymbol;
    XLookupString(&key, ignored, sizeof ignored, &typed, nullptr);
    const std::string character = NonAsciiCharacter(typed);
    if (!character.empty()) {
        if (key.type == KeyPress)
            for (char byte : character)
                user::InjectCharacterByte(BYTE(byte));
        return;
    }
    const KeyMapping mapping = MapKeySymbol(unshifted, numLockLevel, (key.state & m_numLockMask) != 0);
    if (mapping.virtualKey)
        user::InjectKey(mapping.virtualKey, key.type == KeyPress);
}

void Presenter::handleFocus(const XFocusChangeEvent& focus)
{
    // Focus that only follows the pointer, moves inside a window, or comes
    // and goes with a keyboard grab (a menu of the desktop) changes nothing.
    if (focus.detail == NotifyPointer || focus.detail == NotifyInferior || focus.mode == NotifyGrab ||
        focus.mode == NotifyUngrab)
        return;
    if (find(focus.window))
        m_focusChanged = true;
}

// After a round of events that moved the X focus: the server says where it is
// now. On one of the windows, that window is activated; gone to another
// program, the active window is deactivated, after a grace period (focus
// passing between two of the windows, or on its way to one asked for).
void Presenter::applyFocusChange()
{
    if (!m_focusChanged)
        return;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    Shown* shown = focus != None && focus != PointerRoot ? find(focus) : nullptr;
    const HWND target = shown ? shown->hwnd : nullptr;
    const auto now = std::chrono::steady_clock::now();
    if (target) {
        m_focusLost = false;
        if (target == m_focusRequested)
            m_focusRequested = nullptr;
    } else {
        if (!m_focusLost) {
            m_focusLost = true;
            m_focusLostAt = now;
        }
        const bool awaited = m_focusRequested && now - m_focusRequestedAt < kFocusRequestPatience;
        if (awaited || now - m_focusLostAt < kFocusLossPatience)
            return;  // still changed: looked at again next round
        m_focusLost = false;
        m_focusRequested = nullptr;
    }
    m_focusChanged = false;
    m_xFocus = target;
    if (target == m_lastActive)
        return;
    m_lastActive = target;
    ++m_activationsPending;
    m_calls.Post([this, target] {
        if (!target || (IsWindow(target) && IsWindowEnabled(target)))
            if (GetActiveWindow() != target)
                SetActiveWindow(target);
        --m_activationsPending;
        wake();
    });
}

// The layer activated another window: the X focus follows. Not while an
// activation coming from X is on its way into the layer.
void Presenter::syncActivation()
{
    if (m_activationsPending > 0)
        return;
    const HWND active = GetActiveWindow();
    if (active == m_lastActive)
        return;
    if (!active || active == m_xFocus) {
        m_lastActive = active;
        return;
    }
    const Window window = windowFor(active);
    Shown* shown = window ? find(window) : nullptr;
    if (!shown || !shown->mapped)
        return;  // asked again once its window is shown
    m_lastActive = active;
    m_focusRequested = active;
    m_focusRequestedAt = std::chrono::steady_clock::now();
    if (shown->managed && status().windowManager) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = shown->window;
        message.xclient.message_type = m_atoms.activeWindow;
        message.xclient.format = 32;
        message.xclient.data.l[0] = 1;  // asked by an application
        message.xclient.data.l[1] = long(CurrentTime);
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &message);
    } else {
        XSetInputFocus(m_display, shown->window, RevertToParent, CurrentTime);
    }
}

// The cursor the layer set shows on every window (X shows the one under the pointer).
void Presenter::syncCursor()
{
    const HCURSOR cursor = GetCursor();
    if (cursor == m_cursorShown)
        return;
    m_cursorShown = cursor;
    m_xCursorShown = m_cursors.Get(m_display, cursor);
    for (auto& [surface, shown] : m_shown) {
        if (!shown.window)
            continue;
        if (m_xCursorShown)
            XDefineCursor(m_display, shown.window, m_xCursorShown);
        else
            XUndefineCursor(m_display, shown.window);
    }
}

// While the program has turned the screen-saver and both power time-outs
// off (all three 0), the server's screen saver and power saving are
// suspended for this connection; writing other values back lifts it, and so
// does the connection's end when the program dies.
void Presenter::syncScreenSaver()
{
    const user::UserProfile profile = user::GetUserProfile();
    const bool suspend =
        profile.screenSaveTimeout == 0 && profile.lowPowerTimeout == 0 && profile.powerOffTimeout == 0;
    if (suspend == m_screenSaverSuspended || !m_screenSaverExtension)
        return;
    XScreenSaverSuspend(m_display, suspend ? True : False);
    m_screenSaverSuspended = suspend;
    std::lock_guard guard(m_lock);
    m_status.screenSaverSuspended = suspend;
}

// The window manager's state of a window is Iconic (WM_STATE, set when it iconifies one).
bool Presenter::Iconic(Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(m_display, window, m_atoms.wmState, 0, 2, False, AnyPropertyType, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 32 && count >= 1)
        iconic = reinterpret_cast<const long*>(data)[0] == IconicState;
    if (data)
        XFree(data);
    return iconic;
}

// A map or unmap notice. Our own come back and are counted off; others are
// the desktop iconifying a window (unmapped with WM_STATE Iconic) or bringing
// one back, which the window takes as the minimise and restore commands.
void Presenter::mappedOnXSide(Window window, bool mapped)
{
    Shown* shown = find(window);
    if (!shown || !shown->hwnd)
        return;
    int& own = mapped ? shown->ownMaps : shown->ownUnmaps;
    if (own > 0) {
        --own;
        return;
    }
    if (!mapped && !Iconic(window))
        return;  // withdrawn by someone else: shown again at the next round
    shown->mapped = mapped;
    shown->xStatePending = true;
    const HWND hwnd = shown->hwnd;
    m_calls.Post([this, hwnd, window, mapped] {
        if (IsWindow(hwnd) && (IsIconic(hwnd) != FALSE) == mapped)
            SendMessageA(hwnd, WM_SYSCOMMAND, mapped ? SC_RESTORE : SC_MINIMIZE, 0);
        post([this, window](Display*) {
            if (Shown* changed = find(window))
                changed->xStatePending = false;
        });
    });
}

// A window's geometry as the server reports it. Our own requests coming back
// are dropped; anything else was done on the X side (the window manager, the
// user) and is made the window's position through the layer.
void Presenter::configured(const XConfigureEvent& event)
{
    Shown* shown = find(event.window);
    if (!shown || !shown->hwnd)
        return;
    // A notice tells where the window was when it was sent; a later one may
    // wait behind it. Only inside a window manager's frame is the position
    // read from the server (the notice gives it inside the frame): mixed with
    // an older notice's size, that would make a place the window never had.
    int x = event.x, y = event.y;
    Window child = None;
    if (!event.send_event && shown->reparented)
        XTranslateCoordinates(m_display, event.window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    const RECT rect{x, y, x + event.width, y + event.height};
    auto mine = std::find_if(shown->requested.begin(), shown->requested.end(),
                             [&](const RECT& r) { return Same(r, rect); });
    if (mine != shown->requested.end()) {
        shown->requested.erase(shown->requested.begin(), mine + 1);
        return;
    }
    if (Same(rect, shown->rect))
        return;
    shown->requested.clear();
    shown->rect = rect;
    shown->xMovePending = true;
    const HWND hwnd = shown->hwnd;
    const Window window = shown->window;
    m_calls.Post([this, hwnd, window, rect] {
        // On the owner thread, between its own steps: a step that read the
        // window's size and then sets it would otherwise undo half the move.
        user::RunOnWindowThread(hwnd, [hwnd, rect] {
            SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        });
        // The layer has its say (WM_WINDOWPOSCHANGING may change it); the X window follows what it chose.
        post([this, window](Display*) {
            if (Shown* moved = find(window))
                moved->xMovePending = false;
        });
    });
}

}  // namespace

bool StartX11Display(const char* displayName, const X11Options& options)
{
    return Instance().start(displayName, options);
}

void StopX11Display()
{
    Instance().stop();
}

bool X11DisplayRunning()
{
    return Instance().running();
}

X11Status GetX11Status()
{
    return Instance().status();
}

bool FlushX11Display(unsigned timeoutMs)
{
    return Instance().flush(timeoutMs);
}

unsigned long X11WindowOf(HWND window)
{
    return Instance().windowOf(window);
}

bool StartDisplayFromEnvironment()
{
    const char* name = std::getenv("DISPLAY");
    return name && *name && StartX11Display(name);
}

}  // namespace marlevo::x11
