// Window calls that belong on the window's own thread are reported, in debug
// builds, when another thread makes them; messages may come from anywhere.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/WindowThread.h"
#include "platform/user/ThreadCheck.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::WindowThread;
using marlevo::user::ForeignThreadWindowCalls;

TEST(ThreadCheck, CallsOnAnotherThreadsWindowAreReportedAndGoOn)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the check exists in debug builds only";
#endif
    HeadlessDesktop desktop;
    WindowThread owner;
    HWND window = owner.Window();

    const unsigned before = ForeignThreadWindowCalls();
    // Messages and queries are fine from any thread.
    EXPECT_TRUE(PostMessageA(window, WM_NULL, 0, 0));
    SendMessageA(window, WM_NULL, 0, 0);
    RECT r;
    GetClientRect(window, &r);
    EXPECT_EQ(ForeignThreadWindowCalls(), before);

    // Drawing, focus, capture and destruction belong to the owner.
    HDC dc = GetDC(window);
    EXPECT_NE(dc, nullptr) << "reported, not refused";
    ReleaseDC(window, dc);
    EXPECT_EQ(ForeignThreadWindowCalls(), before + 1);
    PAINTSTRUCT paint{};
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    SetCapture(window);
    ReleaseCapture();
    EXPECT_EQ(ForeignThreadWindowCalls(), before + 3);
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ForeignThreadWindowCalls(), before + 4);

    // The owner makes the same calls unreported.
    owner.Run([&] {
        HDC own = GetDC(window);
        ReleaseDC(window, own);
        SetCapture(window);
        ReleaseCapture();
    });
    EXPECT_EQ(ForeignThreadWindowCalls(), before + 4);
    EXPECT_TRUE(IsWindow(window));
}
