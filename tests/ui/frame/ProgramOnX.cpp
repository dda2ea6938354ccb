/*
 * Runs the real program as a separate process on a virtual X server and drives it from outside
 * through its windows, signals, console text and exit code. Each process gets its registry file,
 * runtime folder and console file from the test's folder and, where the system allows it, a
 * network of its own. The window helpers poll the X server, because the program maps and destroys
 * windows in its own time. Tests either start a fresh process for each run or share one that lives
 * for the whole suite; both close it by request and expect exit code 0.
 */
#include "tests/ui/frame/ProgramOnX.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry/RegText.h"
#include "tests/TestFiles.h"
#include "tests/plugins/PluginTestSupport.h"

namespace programonx {

namespace {

// A full path, because posix_spawn, unlike posix_spawnp, doesn't search PATH.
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

// Whether this process may make a network namespace (CI runs as root).
bool OwnNetworkAvailable()
{
    // Tried once and remembered for the life of the test process. Running a trivial command in a
    // new namespace shows whether it works here, which a check of the user id could not.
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

// Xlib's default handler ends the process on an error; this one lets it carry on. Xlib ignores the
// returned value.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool Gone(Display* display, Window window)
{
    // A window that is merely unmapped counts as gone, the same as a destroyed one.
    const std::vector<Window> now = MappedWindows(display);
    return std::find(now.begin(), now.end(), window) == now.end();
}

}  // namespace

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
        // Each step runs only if the one before it worked. If the port is already taken, bind
        // fails, m_held stays false and Program::Started() reports the failure.
        m_held = m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(m_socket, 1) == 0;
    }
    ~HeldPort()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    // A copy would close the same descriptor a second time.
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    bool Held() const { return m_held; }

private:
    int m_socket;
    bool m_held = false;
};

std::string ReadFile(const std::string& path)
{
    // A file that doesn't exist gives an empty string, so callers can ask for console text before
    // there is any.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

Program::Program(const TempFolder& folder, const std::string& display, int holdPort)
{
    // These strings have to live until posix_spawn has returned, since the argument and
    // environment arrays hold only pointers into them.
    const std::string program = folder.File("marlevo");
    const std::string displayVariable = "DISPLAY=" + display;
    const std::string registry = "MARLEVO_REGISTRY_FILE=" + folder.File("registry.reg");
    // Its single-instance claim in the folder: runs of other tests at the same time are other instances.
    const std::string runtime = "XDG_RUNTIME_DIR=" + folder.Path().string();
    // For port 0 the value is empty, and the start script then skips its listener.
    const std::string hold = "HOLD_PORT=" + (holdPort != 0 ? std::to_string(holdPort) : std::string());
    // The listener creates this file once it is listening, and the script waits for it for up to
    // 200 x 0.05 s = 10 s before starting the program. The listener ends when its parent process
    // changes; the exec keeps the pid, so that is when the program ends, or after 600 s at the
    // latest.
    const std::string ready = "HOLD_READY=" + folder.File("port-held");
    const std::string output = folder.File("console.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams append, so neither overwrites the other and a later run in the same folder adds
    // to the text of the earlier ones.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // This is the whole environment; nothing is inherited from the test. An empty display leaves
    // DISPLAY out altogether, which is how the headless run is made.
    std::vector<const char*> envp = {registry.c_str(), runtime.c_str(), "HOME=/nonexistent", hold.c_str(),
                                     ready.c_str()};
    if (!display.empty())
        envp.push_back(displayVariable.c_str());
    envp.push_back(nullptr);
    // Its ports in a network of its own: a program of another test at the same
    // time would hold them, and the program would stop at its message about a
    // second instance. The shell execs, so the pid stays the program's.
    const char* isolated[] = {kUnshare, "-n", "/bin/sh", "-c", kStartInside, program.c_str(), nullptr};
    // Without a namespace the program shares the machine's network, and its ports can meet those
    // of other processes.
    const char* plain[] = {program.c_str(), nullptr};
    const bool own = OwnNetworkAvailable();
    // Inside a namespace the script's listener holds the port; a socket of this process would be
    // in the wrong network. Here it is taken before the spawn, so the program finds it in use from
    // the start.
    if (holdPort != 0 && !own)
        m_heldHere = std::make_unique<HeldPort>(holdPort);
    const char** argv = own ? isolated : plain;
    // After a failed spawn the pid is unspecified, so it is set to 0, the mark for "nothing to
    // wait for or kill".
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, const_cast<char**>(argv), const_cast<char**>(envp.data())) !=
        0)
        m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
}

Program::~Program()
{
    // WaitForExit resets the pid once the process is reaped, so a number the system may have given
    // to another process is not signalled.
    if (m_pid != 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool Program::Started() const { return m_pid != 0 && (m_heldHere == nullptr || m_heldHere->Held()); }

// Call it only while the program runs: for pid 0, kill would signal the test's own process group.
void Program::Terminate() const { ::kill(m_pid, SIGTERM); }

int Program::WaitForExit()
{
    int status = 0;
    // WNOHANG returns 0 while the program still runs, so the wait keeps polling. On a time-out
    // m_pid is kept, and the destructor kills the process.
    if (!WaitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }))
        return -1;
    m_pid = 0;
    // A death by signal is reported the way a shell does it: SIGTERM, 15, gives 143, so it can't
    // be taken for a normal exit with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The handler belongs to the whole process. Nested guards work because each puts back what it
// found, and they end in reverse order.
GoneWindowsIgnored::GoneWindowsIgnored(Display* display) : m_display(display), m_previous(XSetErrorHandler(IgnoreXError))
{
}

GoneWindowsIgnored::~GoneWindowsIgnored()
{
    // Errors arrive with a delay; the sync brings in those of requests already sent while they are
    // still ignored.
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
}

std::string WindowName(Display* display, Window window)
{
    XTextProperty property{};
    std::string name;
    // Without a name, or with the window already gone, the result is an empty string. Xlib
    // allocates the value, so it is freed here.
    if (XGetWMName(display, window, &property) != 0 && property.value != nullptr) {
        name = reinterpret_cast<const char*>(property.value);
        XFree(property.value);
    }
    return name;
}

std::vector<Window> MappedWindows(Display* display)
{
    const GoneWindowsIgnored ignored(display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    // Only direct children of the root window are looked at, so controls inside a top-level window
    // don't appear.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned i = 0; i < count; ++i)
        if (marlevo::testing::IsViewableOnX(display, children[i]))
            found.push_back(children[i]);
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
    // Zeroed first, so a window that has vanished gives a size of 0 x 0 rather than random
    // numbers.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return attributes;
}

bool Unmaps(Display* display, Window window)
{
    return WaitFor([&] { return Gone(display, window); });
}

// The caller takes "before" ahead of the action that opens the window. If several new ones match,
// the topmost wins, as XQueryTree lists from bottom to top. On a time-out the result is 0.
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

Window SettledWindowNamed(Display* display, const std::string& name)
{
    std::vector<Window> windows;
    int sameLooks = 0;
    WaitFor([&] {
        const std::vector<Window> now = WindowsNamed(display, name);
        // Five looks in a row must give the same single window: the first differs from the empty
        // start and counts 0, the next four bring it to 4. A second window of that name or a new
        // id starts the count again.
        sameLooks = now.size() == 1 && now == windows ? sameLooks + 1 : 0;
        windows = now;
        return sameLooks >= 4;
    });
    return sameLooks >= 4 ? windows[0] : 0;
}

Window FocusedTopLevel(Display* display)
{
    const GoneWindowsIgnored ignored(display);
    Window focus = marlevo::testing::XFocusWindow(display);
    const Window rootWindow = DefaultRootWindow(display);
    // The focus may be on a control deep inside, so this climbs until the parent is the root. 0
    // and PointerRoot are special values and not windows that could be queried; for them the
    // result is 0.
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

void RequestClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This asks the program to close itself, as a window manager's close button does, so it runs
    // its normal shutdown and its exit code says something.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Nothing here waits for a reply, so without the flush the event could stay in Xlib's buffer.
    XFlush(display);
}

std::string ProgramRegistryText(const ProgramKeys& keys)
{
    auto named = [](const std::string& name) {
        auto key = std::make_shared<CRegistryKey>();
        key->name = name;
        return key;
    };
    CRegistryKey root;
    auto software = named("SOFTWARE");
    auto maker = named("Korvadel");
    auto program = named("Marlevo");
    // The keys given all land directly below the program's own key, each with its values and no
    // deeper levels.
    for (const auto& [name, values] : keys) {
        auto key = named(name);
        for (const auto& [valueName, value] : values)
            key->values[valueName] = value;
        program->subkeys[name] = key;
    }
    maker->subkeys["Marlevo"] = program;
    software->subkeys["Korvadel"] = maker;
    root.subkeys["SOFTWARE"] = software;
    return RegExportText({{"HKEY_CURRENT_USER", &root}});
}

std::string RegistryWithLook(unsigned long look)
{
    std::vector<BYTE> value(4);
    // A REG_DWORD is stored lowest byte first: 258 becomes 2, 1, 0, 0.
    for (size_t i = 0; i < value.size(); ++i)
        value[i] = BYTE(look >> (8 * i));
    return ProgramRegistryText({{"Settings", {{"ApplicationLook", CRegistryValue{REG_DWORD, value}}}}});
}

void ProgramOnXTest::SetUpTestSuite() { s_server = new marlevo::testing::XvfbServer(kServerWidth, kServerHeight, 96); }

void ProgramOnXTest::TearDownTestSuite()
{
    delete s_server;
    s_server = nullptr;
}

void ProgramOnXTest::SetUp()
{
    // The skip returns from here, so no program is placed when there is no X server.
    if (!m_server.problem().empty())
        GTEST_SKIP() << m_server.problem();
    marlevo::testfiles::PlaceProgram(std::filesystem::path(plugintest::ProjectPluginRoot()) / "marlevo",
                                     m_folder.Path() / "marlevo");
}

void SharedProgramOnXTest::SetUpTestSuite()
{
    ProgramOnXTest::SetUpTestSuite();
    // The static pointers stay null and the window 0; SetUp then skips each test for the same
    // reason.
    if (!s_server->problem().empty())
        return;
    s_sharedFolder = new TempFolder;
    marlevo::testfiles::PlaceProgram(std::filesystem::path(plugintest::ProjectPluginRoot()) / "marlevo",
                                     s_sharedFolder->Path() / "marlevo");
    s_program = new Program(*s_sharedFolder, s_server->name());
    // If the start fails or no window settles, s_window stays 0, and each test fails in SetUp with
    // the console text.
    if (s_program->Started())
        s_window = SettledWindowNamed(s_server->display(), "Marlevo");
}

void SharedProgramOnXTest::TearDownTestSuite()
{
    // The order matters: the window is closed while the server is up, the program is deleted,
    // which kills it if it still runs, then the folder it writes to, and the server goes last.
    if (s_window != 0) {
        RequestClose(s_server->display(), s_window);
        EXPECT_EQ(s_program->WaitForExit(), 0) << "the shared run\n" << SharedConsole();
    }
    s_window = 0;
    delete s_program;
    s_program = nullptr;
    delete s_sharedFolder;
    s_sharedFolder = nullptr;
    ProgramOnXTest::TearDownTestSuite();
}

void SharedProgramOnXTest::SetUp()
{
    if (!m_server.problem().empty())
        GTEST_SKIP() << m_server.problem();
    ASSERT_NE(s_window, 0u) << "one top-level window titled Marlevo\n" << SharedConsole();
}

std::string SharedProgramOnXTest::SharedConsole()
{
    return s_sharedFolder != nullptr ? ReadFile(s_sharedFolder->File("console.txt")) : std::string();
}

void ProgramOnXTest::RunShown(const std::function<void(Window)>& act)
{
    // If an ASSERT leaves early, the destructor kills the process, so no run outlives its test.
    Program program(m_folder, m_server.name());
    ASSERT_TRUE(program.Started());
    const Window window = SettledWindowNamed(m_server.display(), "Marlevo");
    ASSERT_NE(window, 0u) << "one top-level window titled Marlevo\n" << Console();
    act(window);
    RequestClose(m_server.display(), window);
    EXPECT_EQ(program.WaitForExit(), 0) << Console();
}

void ProgramOnXTest::RunHeadless()
{
    const size_t earlier = Console().size();  // the console file is shared by the runs
    Program program(m_folder, std::string());
    ASSERT_TRUE(program.Started());
    // The search starts where the earlier text ended, so the same line from a previous run can't
    // end the wait too soon.
    ASSERT_TRUE(WaitFor([&] { return Console().find("Web interface", earlier) != std::string::npos; })) << Console();
    // An exit code of 0 after SIGTERM means the program caught the signal and shut down itself;
    // otherwise WaitForExit would give 143.
    program.Terminate();
    EXPECT_EQ(program.WaitForExit(), 0) << Console();
}

void ProgramOnXTest::Place(Window window, const XRectangle& place)
{
    Display* display = m_server.display();
    XMoveResizeWindow(display, window, place.x, place.y, place.width, place.height);
    XSync(display, False);
    // The new place is polled for, not assumed, since the program may still be reacting to the
    // move.
    EXPECT_TRUE(WaitFor([&] { return Placed(window, place); }));
}

bool ProgramOnXTest::Placed(Window window, const XRectangle& place) const
{
    // For a window that is gone the attributes are zeros, so a place with a real size doesn't
    // match.
    const XWindowAttributes now = Attributes(m_server.display(), window);
    return now.x == place.x && now.y == place.y && now.width == place.width && now.height == place.height;
}

}  // namespace programonx
