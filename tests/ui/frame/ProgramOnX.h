// The built program as a black box on a private X server: started in a
// folder of its own (its registry file, console and single-instance claim
// there, its ports in a network of its own where the system allows one),
// its top-level windows read from the X side, and the fixture the
// black-box suites share (one server for the suite, shown and headless runs).
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/core/TempFolder.h"
#include "tests/platform/x11/XTestKit.h"
#include "tests/platform/x11/XvfbServer.h"

namespace programonx {

constexpr int kServerWidth = 1280;
constexpr int kServerHeight = 800;
// A bound, not a timing: the sanitized program starts slowly on two busy cores.
constexpr std::chrono::milliseconds kProgramLimit = std::chrono::seconds(180);

// Waits, in real time up to the limit, for the condition; the program runs on its own.
inline bool WaitFor(const std::function<bool()>& condition)
{
    return marlevo::testing::WaitUntil(condition, kProgramLimit, std::chrono::milliseconds(50));
}

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

class HeldPort;

// The program, run in the folder with DISPLAY at the server (none when
// empty), the registry in the folder and, with holdPort, that TCP port held
// on 127.0.0.1 by a listener of the test's own for as long as it runs.
class Program {
public:
    Program(const TempFolder& folder, const std::string& display, int holdPort = 0);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    bool Started() const;
    void Terminate() const;
    // The exit code once it ends within the limit (128 + the signal that ended it); -1 otherwise.
    int WaitForExit();

private:
    pid_t m_pid = 0;
    std::unique_ptr<HeldPort> m_heldHere;
};

// The program's windows come and go while the tree is read (the splash, a
// window mapped twice, a menu closing): an error about one gone meanwhile
// ends no scan, where Xlib's own handler would end the test process and
// leave the program running.
class GoneWindowsIgnored {
public:
    explicit GoneWindowsIgnored(Display* display);
    ~GoneWindowsIgnored();
    GoneWindowsIgnored(const GoneWindowsIgnored&) = delete;
    GoneWindowsIgnored& operator=(const GoneWindowsIgnored&) = delete;

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*);
};

std::string WindowName(Display* display, Window window);
// The mapped top-level windows, bottom to top.
std::vector<Window> MappedWindows(Display* display);
std::vector<Window> WindowsNamed(Display* display, const std::string& name);
XWindowAttributes Attributes(Display* display, Window window);
// Whether the window is no longer mapped, waited for up to the limit.
bool Unmaps(Display* display, Window window);
// The first top-level window titled `name` mapped after `before` was taken; 0 when none came within the limit.
Window NewWindowNamed(Display* display, const std::vector<Window>& before, const std::string& name);
// The one mapped top-level window of that name once it stayed the same over a
// few looks (showing it may map it more than once); 0 when none settled.
Window SettledWindowNamed(Display* display, const std::string& name);
// The top-level window that holds the X keyboard focus (the focus may be on a child of it).
Window FocusedTopLevel(Display* display);
// A close request as a window manager sends it.
void RequestClose(Display* display, Window window);
// A registry file as the program's store writes it, holding these keys of
// the program's own (by name, each with its values).
using ProgramKeys = std::map<std::string, std::map<std::string, CRegistryValue>>;
std::string ProgramRegistryText(const ProgramKeys& keys);
// Such a file that holds only the application's look.
std::string RegistryWithLook(unsigned long look);

// One X server for the suite (each case's runs end with their windows gone,
// and a server per case cost a second of every case), the program placed in
// the case's own folder.
class ProgramOnXTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    std::string Console() const { return ReadFile(m_folder.File("console.txt")); }
    std::string Registry() const { return m_folder.File("registry.reg"); }
    // One shown run: waits for the main window, lets `act` look at it, closes it from the X side.
    void RunShown(const std::function<void(Window)>& act);
    // One run without a display, ended by SIGTERM once its web interface started.
    void RunHeadless();
    // Moves and sizes the window from the X side and waits until it is there.
    void Place(Window window, const XRectangle& place);
    bool Placed(Window window, const XRectangle& place) const;

    static inline marlevo::testing::XvfbServer* s_server = nullptr;
    marlevo::testing::XvfbServer& m_server = *s_server;
    TempFolder m_folder;
};

// One shown run for the whole suite, started before its first case and closed
// from the X side after its last (ending with exit code 0): for cases that
// each leave the program as they found it (no menu or dialog open), which
// then share its start. Each case places the window where it needs it.
class SharedProgramOnXTest : public ProgramOnXTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static Window SharedWindow() { return s_window; }
    static std::string SharedConsole();

private:
    static inline TempFolder* s_sharedFolder = nullptr;
    static inline Program* s_program = nullptr;
    static inline Window s_window = 0;
};

}  // namespace programonx
