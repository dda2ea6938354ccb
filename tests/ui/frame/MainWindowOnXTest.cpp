// The program as a black box on a private X server: it maps one top-level
// window titled "Marlevo"; a close request from the X side ends it with exit
// code 0 after the layout is in its registry file; a second run puts the
// window where the first one left it; a look picked from the ribbon's
// "Style" menu with the mouse is the look of the next run.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Png.h"
#include "platform/gdi/Region.h"
#include "platform/testkit/ImageCompare.h"
#include "tests/TestFiles.h"
#include "tests/core/TempFolder.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/plugins/PluginTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int kServerWidth = 1280;
constexpr int kServerHeight = 800;
// A bound, not a timing: the sanitized program starts slowly on two busy cores.
constexpr auto kLimit = std::chrono::seconds(180);

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Waits, in real time up to the limit, for the condition; the program runs on its own.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

constexpr const char* kUnshare = "/usr/bin/unshare";
constexpr const char* kLoopbackUpThenRun =
    "PATH=/usr/sbin:/usr/bin:/sbin:/bin ip link set lo up 2>/dev/null; exec \"$0\"";

// Whether this process may make a network namespace (CI runs as root).
bool OwnNetworkAvailable()
{
    static const bool available = [] {
        pid_t pid = 0;
        const char* argv[] = {kUnshare, "-n", "/bin/true", nullptr};
        const char* envp[] = {nullptr};
        if (access(kUnshare, X_OK) != 0 ||
            posix_spawn(&pid, kUnshare, nullptr, nullptr, const_cast<char**>(argv), const_cast<char**>(envp)) != 0)
            return false;
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return available;
}

// The program, run in the folder with DISPLAY at the server (none when empty) and the registry in the folder.
class Program {
public:
    Program(const TempFolder& folder, const std::string& display)
    {
        const std::string program = folder.File("marlevo");
        const std::string displayVariable = "DISPLAY=" + display;
        const std::string registry = "MARLEVO_REGISTRY_FILE=" + folder.File("registry.reg");
        // Its single-instance claim in the folder: runs of other tests at the same time are other instances.
        const std::string runtime = "XDG_RUNTIME_DIR=" + folder.Path().string();
        const std::string output = folder.File("console.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const char* envp[] = {registry.c_str(), runtime.c_str(), "HOME=/nonexistent", displayVariable.c_str(), nullptr};
        if (display.empty())
            envp[3] = nullptr;
        // Its ports in a network of its own where the system allows one: a program of
        // another test at the same time would hold them, and the program would stop at
        // its message about a second instance. unshare execs, so the pid stays the program's.
        const char* isolated[] = {kUnshare, "-n", "/bin/sh", "-c", kLoopbackUpThenRun, program.c_str(), nullptr};
        const char* plain[] = {program.c_str(), nullptr};
        const char** argv = OwnNetworkAvailable() ? isolated : plain;
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, const_cast<char**>(argv), const_cast<char**>(envp)) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program()
    {
        if (m_pid != 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid != 0; }
    void Terminate() const { ::kill(m_pid, SIGTERM); }
    // The exit code once it ends within the limit (128 + the signal that ended it); -1 otherwise.
    int WaitForExit()
    {
        int status = 0;
        const bool ended = WaitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; });
        if (!ended)
            return -1;
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid = 0;
};

std::string WindowName(Display* display, Window window)
{
    XTextProperty property{};
    std::string name;
    if (XGetWMName(display, window, &property) != 0 && property.value != nullptr) {
        name = reinterpret_cast<const char*>(property.value);
        XFree(property.value);
    }
    return name;
}

// The program's windows come and go while the tree is read (the splash, a
// window mapped twice): an error about one gone meanwhile ends no scan, where
// Xlib's own handler would end the test process and leave the program running.
class GoneWindowsIgnored {
public:
    explicit GoneWindowsIgnored(Display* display) : m_display(display), m_previous(XSetErrorHandler(Ignore)) {}
    ~GoneWindowsIgnored()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    GoneWindowsIgnored(const GoneWindowsIgnored&) = delete;
    GoneWindowsIgnored& operator=(const GoneWindowsIgnored&) = delete;

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }
    Display* m_display;
    XErrorHandler m_previous;
};

// The mapped top-level windows titled "Marlevo".
std::vector<Window> MarlevoWindows(Display* display)
{
    const GoneWindowsIgnored ignored(display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            WindowName(display, children[i]) == "Marlevo")
            found.push_back(children[i]);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void RequestClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

XWindowAttributes Attributes(Display* display, Window window)
{
    const GoneWindowsIgnored ignored(display);  // a menu may close while it is looked at
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return attributes;
}


// Every mapped top-level window.
std::vector<Window> MappedWindows(Display* display)
{
    const GoneWindowsIgnored ignored(display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            found.push_back(children[i]);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void ClickAt(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

void PressKeysym(Display* display, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// The first top-level window titled `name` mapped after `before` was taken; 0 when none came within the limit.
Window NewWindowNamed(Display* display, const std::vector<Window>& before, const std::string& name)
{
    Window found = 0;
    WaitFor([&] {
        const std::vector<Window> now = MappedWindows(display);
        const GoneWindowsIgnored ignored(display);  // a window mapped a moment ago may be gone again
        for (const Window shown : now)
            if (std::find(before.begin(), before.end(), shown) == before.end() && WindowName(display, shown) == name)
                found = shown;
        return found != 0;
    });
    return found;
}

// The root areas once looks 100 ms apart showed the same pixels in every one
// of them for a second and a half (the program paints on its own, and its idle
// pass, which marks the ribbon's and the bars' states, follows its one-second
// timer at the latest); empty when they never settle within the limit.
std::vector<std::shared_ptr<marlevo::gdi::Surface>> SettledAreas(const marlevo::testing::XvfbServer& server,
                                                                 const std::vector<RECT>& areas)
{
    std::vector<std::shared_ptr<marlevo::gdi::Surface>> last(areas.size());
    int same = 0;
    const bool settled = WaitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bool unchanged = true;
        for (size_t i = 0; i < areas.size(); ++i) {
            auto now = server.RootArea(areas[i]);
            if (now == nullptr)
                return false;
            unchanged = unchanged && last[i] != nullptr &&
                        marlevo::testkit::CompareImages(*now, *last[i], 0).mismatches == 0;
            last[i] = now;
        }
        same = unchanged ? same + 1 : 0;
        return same >= 15;
    });
    return settled ? last : decltype(last)();
}

std::shared_ptr<marlevo::gdi::Surface> SettledArea(const marlevo::testing::XvfbServer& server, const RECT& area)
{
    const auto settled = SettledAreas(server, {area});
    return settled.empty() ? nullptr : settled.front();
}

std::string XGoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png";
}

// The main window's rectangle as the registry file stores it (four
// little-endian 32-bit values after "MainWindowRect"=hex:); all zero when absent.
RECT StoredWindowRect(const std::string& registry)
{
    RECT rect{};
    const std::string key = "\"MainWindowRect\"=hex:";
    const size_t at = registry.find(key);
    if (at == std::string::npos)
        return rect;
    std::istringstream bytes(registry.substr(at + key.size(), 16 * 3));
    LONG values[4] = {};
    for (int i = 0; i < 16; ++i) {
        std::string hex;
        if (!std::getline(bytes, hex, ','))
            return RECT{};
        values[i / 4] |= LONG(std::stoul(hex, nullptr, 16) << (8 * (i % 4)));
    }
    return RECT{values[0], values[1], values[2], values[3]};
}

class MainWindowOnXTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_server.problem().empty())
            GTEST_SKIP() << m_server.problem();
        marlevo::testfiles::PlaceProgram(fs::path(plugintest::ProjectPluginRoot()) / "marlevo", m_folder.Path() / "marlevo");
    }
    // One run: waits for its one window, lets `act` look at it, closes it from the X side.
    void RunOnce(const std::function<void(Window)>& act)
    {
        Program program(m_folder, m_server.name());
        ASSERT_TRUE(program.Started());
        Display* display = m_server.display();
        // The window settles once it stays the same over a few looks (showing it
        // may map it more than once).
        std::vector<Window> windows;
        int sameLooks = 0;
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<Window> now = MarlevoWindows(display);
            sameLooks = !now.empty() && now == windows ? sameLooks + 1 : 0;
            windows = now;
            return sameLooks >= 4;
        })) << ReadFile(m_folder.File("console.txt"));
        ASSERT_EQ(windows.size(), 1u) << "one top-level window";
        act(windows[0]);
        RequestClose(display, windows[0]);
        EXPECT_EQ(program.WaitForExit(), 0) << ReadFile(m_folder.File("console.txt"));
    }

    // One run without a display, ended by SIGTERM once its web interface started.
    void RunHeadless()
    {
        const std::string console = m_folder.File("console.txt");
        const size_t earlier = ReadFile(console).size();  // the console file is shared by the runs
        Program program(m_folder, std::string());
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitFor([&] { return ReadFile(console).find("Web interface", earlier) != std::string::npos; }))
            << ReadFile(console);
        program.Terminate();
        EXPECT_EQ(program.WaitForExit(), 0) << ReadFile(console);
    }
    // Moves and sizes the window from the X side and waits until it is there.
    void Place(Window window, const XRectangle& place)
    {
        Display* display = m_server.display();
        XMoveResizeWindow(display, window, place.x, place.y, place.width, place.height);
        XSync(display, False);
        EXPECT_TRUE(WaitFor([&] {
            const XWindowAttributes now = Attributes(display, window);
            return now.x == place.x && now.y == place.y && now.width == place.width && now.height == place.height;
        }));
    }
    // What the last run stored is the place the window was given.
    void ExpectStored(const XRectangle& place)
    {
        const RECT stored = StoredWindowRect(ReadFile(m_folder.File("registry.reg")));
        EXPECT_EQ(stored.left, place.x);
        EXPECT_EQ(stored.top, place.y);
        EXPECT_EQ(stored.right - stored.left, place.width);
        EXPECT_EQ(stored.bottom - stored.top, place.height) << ReadFile(m_folder.File("console.txt"));
    }
    // The program may map its window before it restores the saved placement: the
    // window is given the time to get there before its place is compared.
    void ExpectPlaced(Window window, const XRectangle& place)
    {
        Display* display = m_server.display();
        WaitFor([&] {
            const XWindowAttributes now = Attributes(display, window);
            return now.x == place.x && now.y == place.y && now.width == place.width && now.height == place.height;
        });
        const XWindowAttributes placed = Attributes(display, window);
        EXPECT_EQ(placed.x, place.x);
        EXPECT_EQ(placed.y, place.y);
        EXPECT_EQ(placed.width, place.width);
        EXPECT_EQ(placed.height, place.height);
    }

    // One server for the suite: each case's runs end with their windows gone,
    // and starting a server per case cost a second of every case.
    static void SetUpTestSuite() { s_server = new marlevo::testing::XvfbServer(kServerWidth, kServerHeight, 96); }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    static inline marlevo::testing::XvfbServer* s_server = nullptr;
    marlevo::testing::XvfbServer& m_server = *s_server;
    TempFolder m_folder;
};

// A close request from the X side ends the run with the window's place and
// the layout in the registry file. The headless desktop is larger than this
// server: a placement taken from a window never shown would not fit here and
// would replace the operator's, so a headless run in between leaves it, and
// the next shown run puts the window back there.
TEST_F(MainWindowOnXTest, ThePlacementOfTheShownWindowComesBackAfterAHeadlessRunInBetween)
{
    const XRectangle place{120, 90, 900, 640};
    RunOnce([&](Window window) { Place(window, place); });
    ExpectStored(place);
    const std::string shown = ReadFile(m_folder.File("registry.reg"));
    EXPECT_NE(shown.find("\\Marlevo\\LastLayout]"), std::string::npos) << "the layout is in the registry file";
    RunHeadless();
    const std::string afterHeadless = ReadFile(m_folder.File("registry.reg"));
    const auto placement = [](const std::string& text) {
        const size_t at = text.find("LastLayout\\WindowPlacement]");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("\n[", at) - at);
    };
    ASSERT_FALSE(placement(shown).empty()) << shown;
    EXPECT_EQ(placement(afterHeadless), placement(shown));

    RunOnce([&](Window window) { ExpectPlaced(window, place); });
}

// At 96 DPI with the window at the top left, 1200 x 640, in the default
// Office 2007 black look: the log pane's toolbar shows its checked buttons
// with their counters and images; the "Style" drop-down at the tab row's
// right end is clicked, its menu shows the four colour styles and, below a
// separator, the Visual Studio 2010 look; a click on the fourth item ("&Aqua
// Theme") switches the look; the registry file holds its id after closing,
// and the next run opens in it. Pictures: the open menu and the ribbon's
// strip of the window (no clock or log text in it), tolerance 8 per channel
// (font edges); ignored: the frame's rounded top corners, which show the X
// server's root below. The first run, without a saved ribbon state, and the
// next show the same quick access toolbar.
constexpr XRectangle kStylePlace{0, 0, 1200, 640};
constexpr int kStyleButtonX = 1096;  // the "Style" drop-down in the tab row, window coordinates
constexpr int kStyleButtonY = 42;
constexpr RECT kRibbonStrip{0, 0, 1200, 170};
constexpr RECT kLogToolbar{0, 480, 240, 507};  // its three buttons with the counters
// The Style menu at 96 DPI: a one-pixel border, items 22 pixels high, the
// separator 8; the middle of the fourth item and of the one below the separator.
constexpr int kMenuBorder = 1, kMenuItemHeight = 22, kMenuSeparatorHeight = 8;
constexpr int kAquaItemY = kMenuBorder + 3 * kMenuItemHeight + kMenuItemHeight / 2;
constexpr int kStudio2010ItemY = kMenuBorder + 4 * kMenuItemHeight + kMenuSeparatorHeight + kMenuItemHeight / 2;
// "Visual Studio 2012 &Dark", two items below it; "Office &2010 B&lack", the last.
constexpr int kStudio2012DarkItemY = kStudio2010ItemY + 2 * kMenuItemHeight;
constexpr int kOffice2010BlackItemY = kStudio2010ItemY + 6 * kMenuItemHeight;
constexpr int kPictureTolerance = 8;
// The Inputs pane's caption drop-down at 96 DPI, window coordinates.
constexpr int kInputsMenuButtonX = 158, kInputsMenuButtonY = 156;

const marlevo::gdi::Region& RoundedCorners()
{
    static const marlevo::gdi::Region corners =
        marlevo::gdi::Region::fromRects({RECT{0, 0, 3, 3}, RECT{kStylePlace.width - 3, 0, kStylePlace.width, 3}});
    return corners;
}

// In the Visual Studio 2010 look the Outputs pane's caption drop-down, and
// its pin button that lies under the mouse after a pick from the Style
// menu, show lit in one run and not in the next: they are left out of the
// look's strip.
const marlevo::gdi::Region& StudioVaryingParts()
{
    static const marlevo::gdi::Region parts = marlevo::gdi::Region::fromRects(
        {RECT{1130, 146, 1172, 166}, RECT{0, 0, 3, 3}, RECT{kStylePlace.width - 3, 0, kStylePlace.width, 3}});
    return parts;
}

// Clicks at a point of the window (window coordinates) and waits for the
// menu it opens to be drawn; golden: the open menu's picture, when named.
// 0 when no menu opened.
Window OpenMenuByClick(const marlevo::testing::XvfbServer& server, int x, int y, const char* golden)
{
    Display* display = server.display();
    const std::vector<Window> before = MappedWindows(display);
    ClickAt(display, kStylePlace.x + x, kStylePlace.y + y);
    Window menu = 0;
    EXPECT_TRUE(WaitFor([&] {
        for (const Window shown : MappedWindows(display))
            if (std::find(before.begin(), before.end(), shown) == before.end())
                menu = shown;
        return menu != 0;
    })) << "the menu opens under the button";
    if (menu == 0) return 0;
    const XWindowAttributes placed = Attributes(display, menu);
    const RECT menuArea{placed.x, placed.y, placed.x + placed.width, placed.y + placed.height};
    const auto opened = SettledArea(server, menuArea);
    EXPECT_NE(opened, nullptr);
    if (opened != nullptr && golden != nullptr)
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*opened, XGoldenPath(golden), kPictureTolerance, golden));
    return menu;
}

bool MenuCloses(Display* display, Window menu)
{
    return WaitFor([&] {
        const std::vector<Window> now = MappedWindows(display);
        return std::find(now.begin(), now.end(), menu) == now.end();
    });
}

// Opens the Style menu with the mouse and clicks the item at the height
// given from the menu's top once the menu is drawn (drawn before it is
// clicked); golden: the open menu's picture, when named.
void PickFromStyleMenu(const marlevo::testing::XvfbServer& server, int itemY, const char* golden)
{
    Display* display = server.display();
    const Window menu = OpenMenuByClick(server, kStyleButtonX, kStyleButtonY, golden);
    ASSERT_NE(menu, 0u);
    const XWindowAttributes placed = Attributes(display, menu);
    ClickAt(display, placed.x + placed.width / 2, placed.y + itemY);
    EXPECT_TRUE(MenuCloses(display, menu)) << "the menu closes";
}

// The looks picked in turn, each opening the next run: the fourth colour
// style from the default look (stored as 32834), then the Visual Studio 2010
// look from below the Style menu's separator (32836), then the 2012 look's
// dark style (32838). Pictures: the ribbon's strip as above; in the studio
// looks ignored also the Outputs pane's caption drop-down.
TEST_F(MainWindowOnXTest, ALookPickedFromTheStyleMenuIsTheLookOfTheNextRun)
{
    RunOnce([&](Window window) {
        Place(window, kStylePlace);
        // The log pane's toolbar after the idle pass marked its buttons checked.
        const auto settled = SettledAreas(m_server, {kRibbonStrip, kLogToolbar});
        ASSERT_EQ(settled.size(), 2u);
        const auto& black = settled[0];
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*settled[1], XGoldenPath("log_toolbar_on_x"), kPictureTolerance,
                                                    "log_toolbar_on_x"));
        PickFromStyleMenu(m_server, kAquaItemY, "style_menu_open");
        const auto chosen = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(chosen, nullptr);
        EXPECT_GT(marlevo::testkit::CompareImages(*chosen, *black, kPictureTolerance).mismatches, 0)
            << "the look changed";
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*chosen, XGoldenPath("style_aqua_ribbon"), kPictureTolerance,
                                                    "style_aqua_ribbon_chosen", &RoundedCorners()));
    });
    const std::string registry = ReadFile(m_folder.File("registry.reg"));
    EXPECT_NE(registry.find("\"ApplicationLook\"=dword:00008042"), std::string::npos) << registry;

    RunOnce([&](Window window) {
        Place(window, kStylePlace);
        const auto next = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*next, XGoldenPath("style_aqua_ribbon"), kPictureTolerance,
                                                    "style_aqua_ribbon_next_run", &RoundedCorners()));
        PickFromStyleMenu(m_server, kStudio2010ItemY, nullptr);
        const auto chosen = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(chosen, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*chosen, XGoldenPath("style_vs2010_ribbon"), kPictureTolerance,
                                                    "style_vs2010_ribbon_chosen", &StudioVaryingParts()));
    });
    const std::string studioRegistry = ReadFile(m_folder.File("registry.reg"));
    EXPECT_NE(studioRegistry.find("\"ApplicationLook\"=dword:00008044"), std::string::npos) << studioRegistry;

    RunOnce([&](Window window) {
        Place(window, kStylePlace);
        const auto next = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*next, XGoldenPath("style_vs2010_ribbon"), kPictureTolerance,
                                                    "style_vs2010_ribbon_next_run", &StudioVaryingParts()));
        // The Style menu in this look, its item marked; picked again, the look stays.
        PickFromStyleMenu(m_server, kStudio2010ItemY, "style_menu_open_vs2010");
        // The Inputs pane's caption drop-down opens the pane's menu in this
        // look; Escape closes it.
        const Window paneMenu = OpenMenuByClick(m_server, kInputsMenuButtonX, kInputsMenuButtonY,
                                                "pane_menu_open_vs2010");
        ASSERT_NE(paneMenu, 0u);
        EXPECT_LT(Attributes(m_server.display(), paneMenu).x, kStylePlace.x + kInputsMenuButtonX + 40)
            << "the menu opens under the Inputs pane's button";
        PressKeysym(m_server.display(), XK_Escape);
        EXPECT_TRUE(MenuCloses(m_server.display(), paneMenu)) << "the pane's menu closes";
        PickFromStyleMenu(m_server, kStudio2012DarkItemY, nullptr);
        const auto dark = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(dark, nullptr);
        // The press on its caption button gave the Inputs pane the focus:
        // its caption is drawn active.
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*dark, XGoldenPath("style_vs2012_dark_ribbon_inputs_active"),
                                                    kPictureTolerance, "style_vs2012_dark_ribbon_chosen",
                                                    &StudioVaryingParts()));
    });
    const std::string darkRegistry = ReadFile(m_folder.File("registry.reg"));
    EXPECT_NE(darkRegistry.find("\"ApplicationLook\"=dword:00008046"), std::string::npos) << darkRegistry;

    RunOnce([&](Window window) {
        Place(window, kStylePlace);
        const auto next = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*next, XGoldenPath("style_vs2012_dark_ribbon"), kPictureTolerance,
                                                    "style_vs2012_dark_ribbon_next_run", &StudioVaryingParts()));
    });
}

// The Office 2010 look's black style (32842), the last item of the Style
// menu, picked with the mouse from the default look: the ribbon's strip in
// that style, its id in the registry file after closing, the next run in
// it with the item marked in the Style menu (picked again, the look stays).
// Pictures as above.
TEST_F(MainWindowOnXTest, AnOffice2010StylePickedFromTheStyleMenuIsTheLookOfTheNextRun)
{
    RunOnce([&](Window window) {
        Place(window, kStylePlace);
        ASSERT_NE(SettledArea(m_server, kRibbonStrip), nullptr);
        PickFromStyleMenu(m_server, kOffice2010BlackItemY, nullptr);
        const auto flat = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(flat, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*flat, XGoldenPath("style_o2010_black_ribbon"), kPictureTolerance,
                                                    "style_o2010_black_ribbon_chosen", &RoundedCorners()));
    });
    const std::string registry = ReadFile(m_folder.File("registry.reg"));
    EXPECT_NE(registry.find("\"ApplicationLook\"=dword:0000804a"), std::string::npos) << registry;

    RunOnce([&](Window window) {
        Place(window, kStylePlace);
        const auto next = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*next, XGoldenPath("style_o2010_black_ribbon"), kPictureTolerance,
                                                    "style_o2010_black_ribbon_next_run", &RoundedCorners()));
        PickFromStyleMenu(m_server, kOffice2010BlackItemY, "style_menu_open_o2010_black");
        const auto again = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*again, XGoldenPath("style_o2010_black_ribbon"), kPictureTolerance,
                                                    "style_o2010_black_ribbon_picked_again", &RoundedCorners()));
    });
}

// The operator enters the ribbon with Alt (or F10), moves along it with the
// arrows (or Tab) and runs "Preferences" with Enter: its sheet opens;
// Escape closes it again.
TEST_F(MainWindowOnXTest, TheRibbonFromTheKeyboardRunsACommand)
{
    Display* display = m_server.display();
    RunOnce([&](Window window) {
        Place(window, kStylePlace);
        ASSERT_NE(SettledArea(m_server, kRibbonStrip), nullptr);
        // The monitor view takes the click: the window is the one the keys go to.
        ClickAt(display, kStylePlace.width / 2, kStylePlace.height / 2);
        for (const KeySym enter : {XK_Alt_L, XK_F10}) {
            const std::vector<Window> before = MappedWindows(display);
            // Alt: Down from the active tab to the first check box, Right to
            // the next group's "Preferences"; F10: Down, then Tab past the
            // three check boxes to it.
            std::vector<KeySym> keys{enter, XK_Down, XK_Right};
            if (enter == XK_F10)
                keys = {enter, XK_Down, XK_Tab, XK_Tab, XK_Tab};
            keys.push_back(XK_Return);
            for (const KeySym key : keys)
                PressKeysym(display, key);
            const Window sheet = NewWindowNamed(display, before, "Preferences");
            ASSERT_NE(sheet, 0u) << "the sheet opens";
            PressKeysym(display, XK_Escape);
            EXPECT_TRUE(WaitFor([&] {
                const std::vector<Window> now = MappedWindows(display);
                return std::find(now.begin(), now.end(), sheet) == now.end();
            })) << "the sheet closes";
        }
    });
}

// "Add Input" on the ribbon opens "Configure Input" centred over the main
// window; the picture shows it there.
constexpr XRectangle kOwnerPlace{100, 60, 1000, 680};
constexpr int kAddInputX = 258;  // the "Add Input" button, window coordinates
constexpr int kAddInputY = 68;

TEST_F(MainWindowOnXTest, ConfigureInputOpensCentredOverTheMainWindow)
{
    Display* display = m_server.display();
    RunOnce([&](Window window) {
        Place(window, kOwnerPlace);
        ASSERT_NE(SettledArea(m_server, RECT{kOwnerPlace.x, kOwnerPlace.y, kOwnerPlace.x + kOwnerPlace.width,
                                             kOwnerPlace.y + 170}),
                  nullptr);
        const std::vector<Window> before = MappedWindows(display);
        ClickAt(display, kOwnerPlace.x + kAddInputX, kOwnerPlace.y + kAddInputY);
        const Window dialog = NewWindowNamed(display, before, "Configure Input");
        ASSERT_NE(dialog, 0u) << "the dialog opens";
        const XWindowAttributes placed = Attributes(display, dialog);
        EXPECT_NEAR(placed.x + placed.width / 2, kOwnerPlace.x + kOwnerPlace.width / 2, 1);
        EXPECT_NEAR(placed.y + placed.height / 2, kOwnerPlace.y + kOwnerPlace.height / 2, 1);
        const auto opened = SettledArea(m_server, RECT{placed.x, placed.y, placed.x + placed.width,
                                                       placed.y + placed.height});
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*opened, XGoldenPath("configure_input_on_x"), kPictureTolerance,
                                                    "configure_input_on_x"));
        // The whole screen, the dialog over its owner, for the reader.
        if (const auto screen = m_server.RootArea(RECT{0, 0, kServerWidth, kServerHeight}))
            marlevo::display::WritePng(*screen, marlevo::testkit::TestOutputFolder() + "/configure_input_over_owner.png",
                                       false);
        PressKeysym(display, XK_Escape);
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<Window> now = MappedWindows(display);
            return std::find(now.begin(), now.end(), dialog) == now.end();
        })) << "the dialog closes";
    });
}

}  // namespace
