#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"

extern char** environ;

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int kDisplayFd = 3;
constexpr int kStartTimeoutMs = 10000;
constexpr int kPumpRounds = 400;     // of at most 10 ms each

// A private X server for the test, on a display number of its own.
class XvfbServer {
public:
    XvfbServer()
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            m_problem = "Xvfb is not installed (Debian package xvfb)";
            return;
        }
        // The server picks a free display number and writes it to the pipe (-displayfd).
        int channel[2];
        if (pipe(channel) != 0) {
            m_problem = "no pipe for Xvfb";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (channel[0] != kDisplayFd)
            posix_spawn_file_actions_addclose(&actions, channel[0]);
        posix_spawn_file_actions_adddup2(&actions, channel[1], kDisplayFd);
        const std::string geometry = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        const std::string fd = std::to_string(kDisplayFd);
        const char* argv[] = {"/usr/bin/Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(),
                              "-nolisten", "tcp", "-noreset", nullptr};
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(channel[1]);
        if (spawned != 0) {
            close(channel[0]);
            m_problem = "Xvfb could not be started";
            m_pid = 0;
            return;
        }
        std::string number;
        pollfd wait{channel[0], POLLIN, 0};
        char digit;
        while (number.size() < 8 && poll(&wait, 1, kStartTimeoutMs) == 1 && read(channel[0], &digit, 1) == 1 &&
               digit != '\n')
            number += digit;
        close(channel[0]);
        if (number.empty()) {
            m_problem = "Xvfb did not report its display number";
            return;
        }
        m_name = ":" + number;
        m_display = XOpenDisplay(m_name.c_str());
        if (!m_display)
            m_problem = "Xvfb did not accept connections on " + m_name;
    }
    ~XvfbServer()
    {
        if (m_display)
            XCloseDisplay(m_display);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& problem() const { return m_problem; }
    const std::string& name() const { return m_name; }
    Display* display() const { return m_display; }

    COLORREF Pixel(int x, int y) const
    {
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return CLR_INVALID;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

private:
    pid_t m_pid = 0;
    std::string m_name;
    std::string m_problem;
    Display* m_display = nullptr;
};

// A frame with a child, each filling its client area with its colour.
struct Scene {
    explicit Scene(MessageSpy& spy)
    {
        spy.SetHandler([](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message != WM_PAINT)
                return false;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            HBRUSH brush = CreateSolidBrush(COLORREF(GetWindowLongPtrA(window, GWLP_USERDATA)));
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            result = 0;
            return true;
        });
        frame = spy.Create("frame", WS_POPUP | WS_BORDER, 20, 20, 120, 100);
        SetWindowLongPtrA(frame, GWLP_USERDATA, LONG_PTR(kRed));
        child = spy.Create("child", WS_CHILD | WS_VISIBLE, 10, 10, 40, 30, frame);
        SetWindowLongPtrA(child, GWLP_USERDATA, LONG_PTR(kBlue));
        ShowWindow(frame, SW_SHOW);
        PumpUntilIdle();
    }
    ~Scene() { DestroyWindow(frame); }
    HWND frame = nullptr;
    HWND child = nullptr;
};

// Pumps until the child saw its button-up, within a bounded number of rounds.
void PumpUntilClicked(MessageSpy& spy)
{
    for (int round = 0; round < kPumpRounds && spy.Count("child", WM_LBUTTONUP) == 0; ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpUntilIdle();
    }
}

const std::vector<UINT> kClick = {WM_LBUTTONDOWN, WM_LBUTTONUP};

}  // namespace

TEST(DisplayScene, HeadlessTopLevelWithChildIsPaintedAndTheClickReachesTheChild)
{
    HeadlessDesktop desktop(kScreenWidth, kScreenHeight);
    MessageSpy spy;
    Scene scene(spy);
    EXPECT_EQ(HeadlessDesktop::Pixel(20 + 1 + 5, 20 + 1 + 5), kRed);
    EXPECT_EQ(HeadlessDesktop::Pixel(20 + 1 + 15, 20 + 1 + 15), kBlue);
    spy.Clear();
    marlevo::user::InjectClick(POINT{20 + 1 + 15, 20 + 1 + 15});
    PumpUntilClicked(spy);
    EXPECT_EQ(spy.Take(kClick), (std::vector<std::string>{"child:WM_LBUTTONDOWN", "child:WM_LBUTTONUP"}));
}

TEST(DisplayScene, UnderXvfbTheSameSceneIsShownAndAnXTestClickReachesTheChild)
{
    XvfbServer server;
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    HeadlessDesktop desktop(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    {
        MessageSpy spy;
        Scene scene(spy);
        ASSERT_TRUE(marlevo::x11::FlushX11Display());
        // What the X server shows is what the headless composition holds.
        for (POINT p : {POINT{26, 26}, POINT{36, 36}, POINT{20, 20}, POINT{139, 119}})
            EXPECT_EQ(server.Pixel(p.x, p.y), HeadlessDesktop::Pixel(p.x, p.y)) << p.x << "," << p.y;
        EXPECT_EQ(server.Pixel(36, 36), kBlue);
        EXPECT_EQ(server.Pixel(26, 26), kRed);
        spy.Clear();
        XTestFakeMotionEvent(server.display(), 0, 36, 36, CurrentTime);
        XTestFakeButtonEvent(server.display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(server.display(), 1, False, CurrentTime);
        XFlush(server.display());
        PumpUntilClicked(spy);
        EXPECT_EQ(spy.Take(kClick), (std::vector<std::string>{"child:WM_LBUTTONDOWN", "child:WM_LBUTTONUP"}));
        // A repaint after the click reaches the server too.
        SetWindowLongPtrA(scene.child, GWLP_USERDATA, LONG_PTR(kRed));
        RedrawWindow(scene.child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(marlevo::x11::FlushX11Display());
        EXPECT_EQ(server.Pixel(36, 36), kRed);
    }
    marlevo::x11::StopX11Display();
}
