// The program as a black box meeting what its earlier runs left: a registry
// file it cannot read, one cut short between lines or inside a hex value, a
// damaged show command, a damaged layout version. Each is told in the daily
// log; the file is left as it was, or the damaged one is kept beside it as a
// numbered backup before the program writes it. And a message box raised
// while the splash shows (another program holds the recorder service's
// port) comes above everything, takes the keyboard, and Enter goes on to the
// main window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/TcpAcceptor.h"
#include "platform/display/Png.h"
#include "platform/registry/RegText.h"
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
constexpr const char* kUnshare = "/usr/bin/unshare";
// In the program's own network: loopback up; with HOLD_PORT set, a listener of
// the test's own holds that port on 127.0.0.1 for as long as the program runs.
constexpr const char* kStartInside =
    "PATH=/usr/sbin:/usr/bin:/sbin:/bin ip link set lo up 2>/dev/null\n"
    "if [ -n \"$HOLD_PORT\" ]; then\n"
    "  python3 -c 'import os, socket, sys, time\n"
    "s = socket.socket(); s.bind((\"127.0.0.1\", int(sys.argv[1]))); s.listen(1)\n"
    "open(sys.argv[2], \"w\").close(); parent = os.getppid(); end = time.time() + 600\n"
    "while os.getppid() == parent and time.time() < end: time.sleep(0.1)' \"$HOLD_PORT\" \"$HOLD_READY\" &\n"
    "  for i in $(seq 1 200); do [ -e \"$HOLD_READY\" ] && break; sleep 0.05; done\n"
    "fi\n"
    "exec \"$0\"";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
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

// Holds a TCP port on 127.0.0.1 from this process (where no network of the
// program's own can be made).
class HeldPort {
public:
    explicit HeldPort(int port) : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        m_held = m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(m_socket, 1) == 0;
    }
    ~HeldPort()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    bool Held() const { return m_held; }

private:
    int m_socket;
    bool m_held = false;
};

// The program, run in the folder with DISPLAY at the server (none when
// empty), the registry in the folder and, with holdPort, that port held.
class Program {
public:
    Program(const TempFolder& folder, const std::string& display, int holdPort = 0)
    {
        const std::string program = folder.File("marlevo");
        const std::string displayVariable = "DISPLAY=" + display;
        const std::string registry = "MARLEVO_REGISTRY_FILE=" + folder.File("registry.reg");
        const std::string runtime = "XDG_RUNTIME_DIR=" + folder.Path().string();
        const std::string hold = "HOLD_PORT=" + (holdPort != 0 ? std::to_string(holdPort) : std::string());
        const std::string ready = "HOLD_READY=" + folder.File("port-held");
        const std::string output = folder.File("console.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::vector<const char*> envp = {registry.c_str(), runtime.c_str(), "HOME=/nonexistent", hold.c_str(),
                                         ready.c_str()};
        if (!display.empty())
            envp.push_back(displayVariable.c_str());
        envp.push_back(nullptr);
        // Its ports in a network of its own: a program of another test at the
        // same time would hold them. The shell execs, so the pid stays the program's.
        const char* isolated[] = {kUnshare, "-n", "/bin/sh", "-c", kStartInside, program.c_str(), nullptr};
        const char* plain[] = {program.c_str(), nullptr};
        const bool own = OwnNetworkAvailable();
        if (holdPort != 0 && !own)
            m_heldHere = std::make_unique<HeldPort>(holdPort);
        const char** argv = own ? isolated : plain;
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, const_cast<char**>(argv),
                        const_cast<char**>(envp.data())) != 0)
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
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    bool Started() const { return m_pid != 0 && (m_heldHere == nullptr || m_heldHere->Held()); }
    void Terminate() const { ::kill(m_pid, SIGTERM); }
    // The exit code once it ends within the limit (128 + the signal that ended it); -1 otherwise.
    int WaitForExit()
    {
        int status = 0;
        if (!WaitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }))
            return -1;
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid = 0;
    std::unique_ptr<HeldPort> m_heldHere;
};

// The program's windows come and go while the tree is read: an error about
// one gone meanwhile ends no scan.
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

// The mapped top-level windows, bottom to top.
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

std::vector<Window> WindowsNamed(Display* display, const std::string& name)
{
    std::vector<Window> named;
    const GoneWindowsIgnored ignored(display);
    for (const Window window : MappedWindows(display))
        if (WindowName(display, window) == name)
            named.push_back(window);
    return named;
}

XWindowAttributes Attributes(Display* display, Window window)
{
    const GoneWindowsIgnored ignored(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return attributes;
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

void PressKeysym(Display* display, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// The top-level window that holds the X keyboard focus (the focus may be on a child of it).
Window FocusedTopLevel(Display* display)
{
    const GoneWindowsIgnored ignored(display);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const Window rootWindow = DefaultRootWindow(display);
    while (focus != 0 && focus != PointerRoot && focus != rootWindow) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == rootWindow)
            return focus;
        focus = parent;
    }
    return 0;
}

// Waits for one mapped top-level window of that name to stay the same over a few looks.
Window SettledWindowNamed(Display* display, const std::string& name)
{
    std::vector<Window> windows;
    int sameLooks = 0;
    WaitFor([&] {
        const std::vector<Window> now = WindowsNamed(display, name);
        sameLooks = now.size() == 1 && now == windows ? sameLooks + 1 : 0;
        windows = now;
        return sameLooks >= 4;
    });
    return sameLooks >= 4 ? windows[0] : 0;
}

constexpr XRectangle kPlace{120, 90, 900, 640};

class StoredStateOnXTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new marlevo::testing::XvfbServer(kServerWidth, kServerHeight, 96); }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        if (!m_server.problem().empty())
            GTEST_SKIP() << m_server.problem();
        marlevo::testfiles::PlaceProgram(fs::path(plugintest::ProjectPluginRoot()) / "marlevo",
                                         m_folder.Path() / "marlevo");
        // The daily log in the folder.
        m_folder.Write("settings.ini", "[Log]\r\nSaveToDisk=1\r\nOutputPath=" + Logs() + "\r\n");
    }
    std::string Logs() const { return m_folder.File("Logs"); }
    std::string Registry() const { return m_folder.File("registry.reg"); }
    std::string Console() const { return ReadFile(m_folder.File("console.txt")); }
    std::string DailyLog() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Logs(), error))
            if (entry.path().filename().string().ends_with("_log.txt"))
                return ReadFile(entry.path().string());
        return std::string();
    }

    // One shown run: waits for the main window, lets `act` look at it, closes it from the X side.
    void RunShown(const std::function<void(Window)>& act)
    {
        Program program(m_folder, m_server.name());
        ASSERT_TRUE(program.Started());
        const Window window = SettledWindowNamed(m_server.display(), "Marlevo");
        ASSERT_NE(window, 0u) << Console();
        act(window);
        RequestClose(m_server.display(), window);
        EXPECT_EQ(program.WaitForExit(), 0) << Console();
    }
    // One run without a display, ended by SIGTERM once its web interface started.
    void RunHeadless()
    {
        const size_t earlier = Console().size();  // the console file is shared by the runs
        Program program(m_folder, std::string());
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitFor([&] { return Console().find("Web interface", earlier) != std::string::npos; }))
            << Console();
        program.Terminate();
        EXPECT_EQ(program.WaitForExit(), 0) << Console();
    }
    void Place(Window window)
    {
        Display* display = m_server.display();
        XMoveResizeWindow(display, window, kPlace.x, kPlace.y, kPlace.width, kPlace.height);
        XSync(display, False);
        EXPECT_TRUE(WaitFor([&] { return Placed(window); }));
    }
    bool Placed(Window window)
    {
        const XWindowAttributes now = Attributes(m_server.display(), window);
        return now.x == kPlace.x && now.y == kPlace.y && now.width == kPlace.width && now.height == kPlace.height;
    }

    static inline marlevo::testing::XvfbServer* s_server = nullptr;
    marlevo::testing::XvfbServer& m_server = *s_server;
    TempFolder m_folder;
};

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    return at == std::string::npos ? std::string() : text.replace(at, what.size(), with);
}

// A damaged show command costs only itself: the window comes back at its
// place and size, the daily log tells, the value is written whole again and
// the damaged file stays beside it. A damaged layout version: the docking
// layout is not applied, the log says so, and the file is left byte for byte.
TEST_F(StoredStateOnXTest, ADamagedShowCommandOrLayoutVersionIsLoggedAndCostsOnlyItself)
{
    RunShown([&](Window window) { Place(window); });
    const std::string good = ReadFile(Registry());
    const std::string damagedShow = Replaced(good, "\"ShowCmd\"=dword:00000001", "\"ShowCmd\"=\"xy\"");
    ASSERT_FALSE(damagedShow.empty()) << good;
    WriteFile(Registry(), damagedShow);

    RunShown([&](Window window) {
        EXPECT_TRUE(WaitFor([&] { return Placed(window); })) << "the window's place and size are kept";
    });
    std::string log = DailyLog();
    EXPECT_NE(log.find("value \"ShowCmd\" of key \"SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\WindowPlacement"),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadFile(Registry()), good) << "written whole again";
    EXPECT_EQ(ReadFile(Registry() + ".bad"), damagedShow) << "the damaged file is kept beside it";

    const std::string damagedVersion = Replaced(good, "\"Major\"=dword:00000021", "\"Major\"=\"x\"");
    ASSERT_FALSE(damagedVersion.empty()) << good;
    WriteFile(Registry(), damagedVersion);
    RunShown([&](Window window) { EXPECT_TRUE(WaitFor([&] { return Placed(window); })); });
    log = DailyLog();
    EXPECT_NE(log.find("the version of the layout in \"SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\\" is damaged; the "
                       "docking layout is not applied and stays stored as it is"),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadFile(Registry()), damagedVersion) << "left byte for byte";
    EXPECT_EQ(ReadFile(Registry() + ".bad"), damagedShow) << "an earlier backup is never written over";
    // Written in between (the start-up deletes the stored shortcuts): kept first.
    if (fs::exists(Registry() + ".bad.2"))
        EXPECT_EQ(ReadFile(Registry() + ".bad.2"), damagedVersion);
}

// A registry file as the store writes it, in which only a key the program
// does not use wraps a long hex value, so a cut inside it loses nothing the
// program writes again.
std::string NotesFile()
{
    auto named = [](const char* name) {
        auto key = std::make_shared<CRegistryKey>();
        key->name = name;
        return key;
    };
    CRegistryKey root;
    auto software = named("SOFTWARE");
    auto maker = named("Korvadel");
    auto program = named("Marlevo");
    auto notes = named("Notes");
    auto settings = named("Settings");
    notes->values["Blob"] = CRegistryValue{REG_BINARY, std::vector<BYTE>(60, 0x5A)};
    settings->values["ApplicationLook"] = CRegistryValue{REG_DWORD, {0x40, 0x80, 0, 0}};
    program->subkeys["Notes"] = notes;
    program->subkeys["Settings"] = settings;
    maker->subkeys["Marlevo"] = program;
    software->subkeys["Korvadel"] = maker;
    root.subkeys["SOFTWARE"] = software;
    return RegExportText({{"HKEY_CURRENT_USER", &root}});
}

// Unreadable (a folder in its place): told, left as it is, nothing written.
// Cut between lines, then cut after a hex value's continuation: told, the
// file as read kept as a numbered backup each time, earlier ones never
// written over.
TEST_F(StoredStateOnXTest, AnUnreadableOrCutRegistryFileIsLoggedAndKept)
{
    fs::create_directory(Registry());
    RunHeadless();
    EXPECT_NE(DailyLog().find("Registry file " + Registry() +
                              ": the file could not be read (Is a directory); it is left as it is, defaults are used "
                              "and nothing is saved to it this run"),
              std::string::npos)
        << DailyLog();
    EXPECT_TRUE(fs::is_directory(Registry()));
    EXPECT_TRUE(fs::is_empty(Registry()));
    EXPECT_FALSE(fs::exists(Registry() + ".bad"));
    EXPECT_FALSE(fs::exists(Registry() + ".tmp"));
    fs::remove(Registry());

    const std::string whole = NotesFile();
    const std::string cutAtLine = whole.substr(0, whole.find("[HKEY_CURRENT_USER\\SOFTWARE\\Korvadel\\Marlevo\\Settings]"));
    const size_t continuation = whole.find("\\\n");
    ASSERT_NE(continuation, std::string::npos) << whole;
    const std::string cutInHex = whole.substr(0, continuation + 2);

    WriteFile(Registry(), cutAtLine);
    RunHeadless();
    EXPECT_NE(DailyLog().find("Registry file " + Registry() +
                              ": the file ends without its end line: it may have been cut short"),
              std::string::npos)
        << DailyLog();
    EXPECT_NE(DailyLog().find("the file as read is kept beside it as registry.reg.bad\t"), std::string::npos);
    EXPECT_EQ(ReadFile(Registry() + ".bad"), cutAtLine);
    const size_t notes = whole.find("[HKEY_CURRENT_USER\\SOFTWARE\\Korvadel\\Marlevo\\Notes]");
    const std::string notesBlock = whole.substr(notes, whole.find("\n\n", notes) - notes);
    const std::string rewritten = ReadFile(Registry());
    EXPECT_NE(rewritten.find(notesBlock), std::string::npos) << "what could be read is written whole:\n" << rewritten;

    WriteFile(Registry(), cutInHex);
    RunHeadless();
    const std::string blobLine =
        std::to_string(std::count(whole.begin(), whole.begin() + static_cast<long>(whole.find("\"Blob\"")), '\n') + 1);
    EXPECT_NE(DailyLog().find("Registry file " + Registry() + ": line " + blobLine +
                              ": the value continues past the end of the file: it is cut short and not read"),
              std::string::npos)
        << DailyLog();
    EXPECT_NE(DailyLog().find("the file as read is kept beside it as registry.reg.bad.2\t"), std::string::npos);
    EXPECT_EQ(ReadFile(Registry() + ".bad.2"), cutInHex);
    EXPECT_EQ(ReadFile(Registry() + ".bad"), cutAtLine) << "the earlier backup is kept";
    EXPECT_EQ(ReadFile(Registry()).find("\"Blob\""), std::string::npos) << "a cut value is not taken as a shorter one";
}

// Another program holds the recorder service's port: the box comes above
// the splash (which steps aside), holds the keyboard focus without a window
// manager, and Enter goes on to the main window. The log names the port and
// the system's error. Picture: the box as the screen shows it.
TEST_F(StoredStateOnXTest, AStartUpMessageComesAboveTheSplashAndTakesTheKeys)
{
    Display* display = m_server.display();
    Program program(m_folder, m_server.name(), tcp_server::kListenPort);
    ASSERT_TRUE(program.Started()) << "the port could not be held";
    const Window box = SettledWindowNamed(display, "Error");
    ASSERT_NE(box, 0u) << Console();
    EXPECT_TRUE(WaitFor([&] { return FocusedTopLevel(display) == box; })) << "the box has the keyboard focus";
    const std::vector<Window> mapped = MappedWindows(display);
    ASSERT_FALSE(mapped.empty());
    EXPECT_EQ(mapped.back(), box) << "nothing shows above the box";
    const XWindowAttributes placed = Attributes(display, box);
    const RECT area{placed.x, placed.y, placed.x + placed.width, placed.y + placed.height};
    const auto shown = m_server.RootArea(area);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*shown,
                                                std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/"
                                                                                  "startup_box_on_x.png",
                                                8, "startup_box_on_x"));
    if (const auto screen = m_server.RootArea(RECT{0, 0, kServerWidth, kServerHeight}))
        marlevo::display::WritePng(*screen, marlevo::testkit::TestOutputFolder() + "/startup_box_screen.png", false);

    PressKeysym(display, XK_Return);
    const Window window = SettledWindowNamed(display, "Marlevo");
    ASSERT_NE(window, 0u) << "the main window comes\n" << Console();
    EXPECT_TRUE(WindowsNamed(display, "Error").empty());
    RequestClose(display, window);
    EXPECT_EQ(program.WaitForExit(), 0) << Console();
    const std::string log = DailyLog();
    EXPECT_NE(log.find("Recorder Service could not listen on TCP port " + std::to_string(tcp_server::kListenPort) +
                       ": bind: Address already in use"),
              std::string::npos)
        << log;
    EXPECT_NE(Console().find("Error starting Recorder Service, application started twice?"), std::string::npos);
}

}  // namespace
