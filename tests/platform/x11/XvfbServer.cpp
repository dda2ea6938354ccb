/*
 * Starts a child X server through posix_spawn, learns its display number from a pipe and opens an
 * Xlib connection that the pixel readers share. A failed step leaves its reason in m_problem and
 * ends the constructor, so callers look at problem() first; the destructor goes through Kill(),
 * which also copes with a half-finished start. Run() reaches the same server from a shell command
 * through DISPLAY. The free functions serve the window side of a test: painting from a spy
 * handler, making a DIB and pumping messages until a condition holds.
 */
#include "XvfbServer.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "platform/testkit/MessageSpy.h"

extern char** environ;

namespace marlevo::testing {
namespace {
constexpr int kDisplayFd = 3;
// Applies to each poll for a next byte, not to the whole start.
constexpr int kStartTimeoutMs = 10000;
}  // namespace

XvfbServer::XvfbServer(int width, int height, int dpi)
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
    // If the read end happens to be descriptor 3, the dup2 below replaces it, so it needs no close
    // of its own.
    if (channel[0] != kDisplayFd)
        posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_adddup2(&actions, channel[1], kDisplayFd);
    // Quiet: it reports every display number it finds taken on the way to a free one. Its output
    // goes nowhere, so a server left behind by a killed test holds no pipe of whoever ran it.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(kDisplayFd);
    const std::string resolution = std::to_string(dpi);
    // With dpi 0 the null in place of -dpi ends the list early. -noreset keeps the server going
    // when its last client disconnects.
    const char* argv[] = {"/usr/bin/Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(),
                          "-nolisten", "tcp", "-noreset", dpi > 0 ? "-dpi" : nullptr, resolution.c_str(), nullptr};
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held the write end, a server that died early would not show as end of file
    // and the loop below would wait for its timeout.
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
    // Reads byte by byte up to the newline: "99\n" gives the name ":99". End of file, a timeout or
    // eight digits also end the loop.
    while (number.size() < 8 && poll(&wait, 1, kStartTimeoutMs) == 1 && read(channel[0], &digit, 1) == 1 &&
           digit != '\n')
        number += digit;
    close(channel[0]);
    // m_pid stays set, so the destructor still ends the child.
    if (number.empty()) {
        m_problem = "Xvfb did not report its display number";
        return;
    }
    m_name = ":" + number;
    m_display = XOpenDisplay(m_name.c_str());
    if (!m_display)
        m_problem = "Xvfb did not accept connections on " + m_name;
}

std::shared_ptr<gdi::Surface> XvfbServer::RootArea(const RECT& area) const
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (m_display == nullptr || width <= 0 || height <= 0)
        return nullptr;
    // The area must lie within the screen, or X answers with a BadMatch error that goes to Xlib's
    // error handler.
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), area.left, area.top, width, height, AllPlanes,
                              ZPixmap);
    if (image == nullptr)
        return nullptr;
    auto surface = gdi::Surface::create(width, height, 32, true);
    // Without a surface the loop is skipped and the image still freed. Alpha is forced to opaque:
    // 0x123456 becomes 0xFF123456.
    for (int y = 0; surface && y < height; ++y) {
        uint32_t* row = surface->row32(y);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (static_cast<uint32_t>(XGetPixel(image, x, y)) & 0x00FFFFFFu);
    }
    XDestroyImage(image);
    return surface;
}

XvfbServer::~XvfbServer()
{
    Kill();
}

void XvfbServer::Kill()
{
    // The connection goes first, because Xlib by default exits the process when a server vanishes
    // under it. Both members are reset, so a second call does nothing.
    if (m_display)
        XCloseDisplay(m_display);
    m_display = nullptr;
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = 0;
}

COLORREF XvfbServer::Pixel(int x, int y) const
{
    return WindowPixel(DefaultRootWindow(m_display), x, y);
}

COLORREF XvfbServer::WindowPixel(Window window, int x, int y) const
{
    XImage* image = XGetImage(m_display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return CLR_INVALID;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // COLORREF keeps red in the low byte: pixel 0x112233 becomes 0x00332211.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool XvfbServer::Run(const std::string& commandLine, std::string& output, const std::string& input) const
{
    // Bounded: every program gets at most 10 s.
    const std::string full = "DISPLAY=" + m_name + " timeout 10 " + commandLine;
    std::string shell = full;
    if (!input.empty()) {
        char path[] = "/tmp/marlevo-x11-inputXXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            return false;
        const bool written = write(fd, input.data(), input.size()) == ssize_t(input.size());
        close(fd);
        if (!written)
            return false;
        // The program's exit code is kept across the rm, since pclose reports the shell's own.
        shell = full + " < " + path + "; status=$?; rm -f " + path + "; exit $status";
    }
    FILE* pipe = popen(shell.c_str(), "r");
    if (!pipe)
        return false;
    output.clear();
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

testkit::MessageSpy::Handler PaintHandler(std::function<void(HWND, HDC, const RECT& client)> paint)
{
    return [paint = std::move(paint)](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        // BeginPaint validates the update region; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        paint(window, dc, client);
        EndPaint(window, &ps);
        result = 0;
        return true;
    };
}

void FillWith(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

HBITMAP MakeArgbDib(int width, int height, uint32_t*& pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}

bool PumpUntil(const std::function<bool()>& condition, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        testkit::PumpUntilIdle();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // real time: the test clock is virtual
    }
    // One last look, for what arrived during the final sleep.
    testkit::PumpUntilIdle();
    return condition();
}

}  // namespace marlevo::testing
