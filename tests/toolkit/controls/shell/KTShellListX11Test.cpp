// The shell list on a private X display, driven by real X input through
// the X test extension: a double click enters a folder, and a right click
// opens the shell's context menu, which Esc closes again.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "ShellControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/controls/shell/KTShellList.h"

namespace shelllistx11test {
namespace {

using marlevo::testkit::PumpUntilIdle;

// Pumps, in real time up to a limit, until the condition holds: X input arrives on its own.
bool PumpUntil(const std::function<bool()>& condition)
{
    for (int round = 0; round < 200; ++round) {
        PumpUntilIdle();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// A list that notes when its context menu opens and closes.
class WatchedList : public CKTShellList {
public:
    std::atomic<int> menus{0};
    std::atomic<bool> tracking{false};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITMENUPOPUP) {
            ++menus;
            tracking = true;
        }
        if (message == WM_CONTEXTMENU) {
            const LRESULT result = CKTShellList::WindowProc(message, wParam, lParam);
            tracking = false;
            return result;
        }
        return CKTShellList::WindowProc(message, wParam, lParam);
    }
};

class ShellListOnX : public shell_test::ShellFixture {};

TEST_F(ShellListOnX, ARealDoubleClickEntersAFolderAndARightClickMenuClosesWithEsc)
{
    marlevo::testing::XvfbServer server{640, 480};
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    MakeFolder("x");
    MakeFolder("x/inner");
    MakeFile("x/inner/deep.ts");
    MakeFile("x/file.ts");
    // a window made once the X display runs, so it has an X window of its own
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_WINDOW + 1)), "shell", WS_POPUP | WS_VISIBLE,
                              CRect(20, 20, 540, 340), nullptr, 0));
    WatchedList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 500, 300), &host, 70));
    ASSERT_EQ(list.DisplayFolder(Path("x").c_str()), S_OK);
    PumpUntilIdle();
    Display* x = server.display();
    auto centreOf = [&](const char* name) {
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (std::string(list.GetItemText(i, 0)) != name) continue;
            CRect label;
            list.GetItemRect(i, label, LVIR_LABEL);
            CPoint point = label.CenterPoint();
            list.ClientToScreen(&point);
            return point;
        }
        return CPoint(-1, -1);
    };

    const CPoint inner = centreOf("inner");
    ASSERT_NE(inner.x, -1);
    XTestFakeMotionEvent(x, 0, inner.x, inner.y, CurrentTime);
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
    }
    XFlush(x);
    EXPECT_TRUE(PumpUntil([&] {
        CString shown;
        return list.GetCurrentFolderPath(shown) && std::string(shown) == Path("x/inner");
    }));

    const CPoint deep = centreOf("deep.ts");
    ASSERT_NE(deep.x, -1);
    // the menu tracks inside the window's thread: another thread plays the
    // user (the test thread only pumps meanwhile, and leaves the server's
    // connection to it)
    std::thread user([&] {
        XTestFakeMotionEvent(x, 0, deep.x, deep.y, CurrentTime);
        XTestFakeButtonEvent(x, 3, True, CurrentTime);
        XTestFakeButtonEvent(x, 3, False, CurrentTime);
        XFlush(x);
        for (int round = 0; round < 250 && !list.tracking; ++round)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Escape), True, CurrentTime);
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Escape), False, CurrentTime);
        XFlush(x);
    });
    const bool closed = PumpUntil([&] { return list.menus == 1 && !list.tracking; });
    user.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(list.menus, 1);
    list.DestroyWindow();
    host.DestroyWindow();
    marlevo::x11::StopX11Display();
}

}  // namespace
}  // namespace shelllistx11test
