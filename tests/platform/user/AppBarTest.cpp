/*
 * Checks the app bar service behind SHAppBarMessage: bars docked at screen edges shrink the work
 * area, hear of each other's moves and compete for the edges when they hide themselves. The
 * fixture makes two plain windows on a 400 by 300 headless screen, and BarProc writes the notes
 * they receive into g_heard. A bar has to be registered with ABM_NEW before it can take a
 * position. TearDown resets the bars and the task bar setting so that neither reaches the next
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/AppBar.h"

namespace {

constexpr UINT kBarMessage = WM_APP + 21;

// Global so that BarProc, a plain callback without the fixture at hand, can reach it; SetUp
// empties it.
std::vector<std::pair<HWND, WPARAM>> g_heard;  // bar windows and the notes they got

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kBarMessage) {
        g_heard.emplace_back(window, wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class AppBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_screen = std::make_unique<marlevo::testkit::HeadlessDesktop>(400, 300);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = BarProc;
        windowClass.lpszClassName = "AppBarTestWindow";
        RegisterClassA(&windowClass);
        for (HWND* window : {&m_a, &m_b})
            *window = CreateWindowExA(0, "AppBarTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The work area before a bar is docked, the base from which the tests work out the
        // expected strips.
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_work, 0);
        g_heard.clear();
    }
    void TearDown() override
    {
        // Registrations go first, while the windows still exist, and the screen goes last because
        // the windows live on it. The -1 takes away the task bar a test may have set.
        marlevo::user::ResetAppBars();
        marlevo::user::SetProfileAutoHideTaskbar(-1);
        DestroyWindow(m_a);
        DestroyWindow(m_b);
        m_screen.reset();
    }
    // A fresh request for one window. SHAppBarMessage writes its answer into the same structure,
    // so a test builds a new one before it proposes another position.
    static APPBARDATA Data(HWND window, UINT edge = ABE_TOP, RECT rect = {})
    {
        APPBARDATA data{};
        data.cbSize = sizeof data;
        data.hWnd = window;
        data.uCallbackMessage = kBarMessage;
        data.uEdge = edge;
        data.rc = rect;
        return data;
    }
    static RECT WorkArea()
    {
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        return work;
    }

    std::unique_ptr<marlevo::testkit::HeadlessDesktop> m_screen;
    HWND m_a = nullptr;
    HWND m_b = nullptr;
    RECT m_work{};
};

TEST_F(AppBars, DockedBarsTakeTheirStripsFromTheWorkAreaAndTellEachOther)
{
    APPBARDATA a = Data(m_a);
    APPBARDATA b = Data(m_b);
    ASSERT_TRUE(SHAppBarMessage(ABM_NEW, &a));
    EXPECT_FALSE(SHAppBarMessage(ABM_NEW, &a)) << "registered already";
    ASSERT_TRUE(SHAppBarMessage(ABM_NEW, &b));

    a = Data(m_a, ABE_TOP, RECT{5, 5, 50, 45});
    ASSERT_TRUE(SHAppBarMessage(ABM_QUERYPOS, &a));
    // The proposed 5,5 to 50,45 keeps just its height, 45 - 5 = 40; the bar is pulled to the edge
    // and spans the width.
    EXPECT_TRUE(Same(a.rc, RECT{m_work.left, m_work.top, m_work.right, m_work.top + 40})) << "on the edge, 40 high";
    EXPECT_TRUE(Same(WorkArea(), m_work)) << "asking moves nothing";
    ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &a));
    EXPECT_EQ(WorkArea().top, m_work.top + 40);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(m_a, MONITOR_DEFAULTTOPRIMARY), &monitor);
    EXPECT_EQ(monitor.rcWork.top, m_work.top + 40) << "the monitor's work area too";
    // Only the other bar is told; the one that moved has its answer in rc.
    EXPECT_EQ(g_heard, (std::vector<std::pair<HWND, WPARAM>>{{m_b, ABN_POSCHANGED}}));

    g_heard.clear();
    b = Data(m_b, ABE_LEFT, RECT{0, 0, 30, 10});
    ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &b));
    // Of the proposed rectangle the width of 30 counts; top and bottom come from the room the top
    // bar leaves.
    EXPECT_TRUE(Same(b.rc, RECT{m_work.left, m_work.top + 40, m_work.left + 30, m_work.bottom})) << "below the top bar";
    EXPECT_TRUE(Same(WorkArea(), RECT{m_work.left + 30, m_work.top + 40, m_work.right, m_work.bottom}));
    EXPECT_EQ(g_heard, (std::vector<std::pair<HWND, WPARAM>>{{m_a, ABN_POSCHANGED}}));

    // Now b moves to the top edge, where its height of 20 goes under the 40 of a, so the work area
    // starts 40 + 20 = 60 down.
    b = Data(m_b, ABE_TOP, RECT{0, 0, 10, 20});
    ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &b));
    EXPECT_EQ(b.rc.top, m_work.top + 40) << "stacked under the first bar";
    EXPECT_EQ(WorkArea().top, m_work.top + 60);

    g_heard.clear();
    ASSERT_TRUE(SHAppBarMessage(ABM_REMOVE, &a));
    EXPECT_EQ(g_heard, (std::vector<std::pair<HWND, WPARAM>>{{m_b, ABN_POSCHANGED}}));
    ASSERT_TRUE(SHAppBarMessage(ABM_REMOVE, &b));
    EXPECT_TRUE(Same(WorkArea(), m_work)) << "all gone: the work area is whole again";
    EXPECT_FALSE(SHAppBarMessage(ABM_REMOVE, &b));
    EXPECT_FALSE(SHAppBarMessage(ABM_SETPOS, &b)) << "not registered";
}

TEST_F(AppBars, OneAutoHideBarPerEdge)
{
    APPBARDATA a = Data(m_a, ABE_BOTTOM);
    APPBARDATA b = Data(m_b, ABE_BOTTOM);
    SHAppBarMessage(ABM_NEW, &a);
    SHAppBarMessage(ABM_NEW, &b);
    // lParam says whether the call claims the edge or gives it up.
    a.lParam = TRUE;
    b.lParam = TRUE;
    EXPECT_TRUE(SHAppBarMessage(ABM_SETAUTOHIDEBAR, &a));
    EXPECT_FALSE(SHAppBarMessage(ABM_SETAUTOHIDEBAR, &b)) << "the edge is taken";
    // The query goes by the edge, so b learns that a holds it.
    EXPECT_EQ(reinterpret_cast<HWND>(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &b)), m_a);
    a.lParam = FALSE;
    EXPECT_TRUE(SHAppBarMessage(ABM_SETAUTOHIDEBAR, &a));
    EXPECT_EQ(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &b), 0u);
    EXPECT_TRUE(SHAppBarMessage(ABM_SETAUTOHIDEBAR, &b));
    EXPECT_EQ(reinterpret_cast<HWND>(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &a)), m_b);
}

TEST_F(AppBars, ThereIsNoTaskBarUnlessTheProfileSaysSo)
{
    APPBARDATA data = Data(nullptr, ABE_BOTTOM);
    EXPECT_FALSE(SHAppBarMessage(ABM_GETTASKBARPOS, &data));
    EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &data), 0u);
    for (UINT edge = ABE_LEFT; edge <= ABE_BOTTOM; ++edge) {
        data.uEdge = edge;
        EXPECT_EQ(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &data), 0u) << edge;
    }

    marlevo::user::SetProfileAutoHideTaskbar(ABE_RIGHT);
    EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &data), UINT_PTR(ABS_AUTOHIDE | ABS_ALWAYSONTOP));
    ASSERT_TRUE(SHAppBarMessage(ABM_GETTASKBARPOS, &data));
    // The loop left uEdge at ABE_BOTTOM, so ABE_RIGHT comes from the answer.
    EXPECT_EQ(data.uEdge, ABE_RIGHT);
    EXPECT_EQ(data.rc.right, GetSystemMetrics(SM_CXSCREEN));
    for (UINT edge = ABE_LEFT; edge <= ABE_BOTTOM; ++edge) {
        data.uEdge = edge;
        EXPECT_EQ(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &data) != 0, edge == ABE_RIGHT) << edge;
    }
    EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, nullptr), 0u);
}

}  // namespace
