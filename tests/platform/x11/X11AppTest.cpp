// An application object over the X display: a click sent through the X test
// extension reaches a child window's handler, its command reaches the
// parent's map, and a close from the X side ends Run with exit code 0. The
// same scenario runs on the headless desktop with injected input.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "XTestKit.h"
#include "XvfbServer.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"

using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;
using marlevo::testkit::HeadlessDesktop;

namespace {

// Runs a small MFC application on the test's thread while a second thread acts as its user.
// RunWithUser joins the two, and they talk through Progress: InitInstance publishes the window and
// the click point, the child's handler sends a command to its parent, and the parent's handler
// releases the close. Each test supplies its own way to click and to close. Results are read after
// the user thread has been joined.
constexpr UINT kChildId = 77;
constexpr UINT kClicked = 0;  // a button's click notification code
constexpr COLORREF kChildColour = RGB(20, 60, 200);
constexpr COLORREF kMainColour = RGB(230, 230, 220);

// What the UI thread tells the thread that plays the user.
struct Progress {
    // This flag publishes the two plain fields below: InitInstance writes them first and sets it
    // last, and the user's thread clicks after seeing it set. Setting it earlier would let the
    // click use an unset point.
    std::atomic<bool> shown{false};
    std::atomic<bool> childClicked{false};
    std::atomic<bool> commandReached{false};
    POINT childCentre{};
    HWND main = nullptr;
};

void Fill(CWnd* window, COLORREF colour)
{
    // Constructing the paint DC begins the paint and validates the update region; without that
    // WM_PAINT would keep coming back.
    CPaintDC dc(window);
    CRect client;
    window->GetClientRect(&client);
    dc.FillSolidRect(&client, colour);
}

class ChildWnd : public CWnd {
public:
    explicit ChildWnd(Progress& progress) : m_progress(progress) {}

protected:
    void OnPaint() { Fill(this, kChildColour); }
    void OnLButtonUp(UINT, CPoint)
    {
        m_progress.childClicked = true;
        // The low word carries the control's id and the high word the notification code, the pair
        // that ON_CONTROL in the parent's map matches; here 77 and 0. SendMessage returns after
        // the parent has handled it.
        GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kClicked), reinterpret_cast<LPARAM>(m_hWnd));
    }
    DECLARE_MESSAGE_MAP()

private:
    Progress& m_progress;
};

BEGIN_MESSAGE_MAP(ChildWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

class MainWnd : public CWnd {
public:
    explicit MainWnd(Progress& progress) : m_progress(progress) {}

protected:
    void OnPaint() { Fill(this, kMainColour); }
    void OnChildClicked() { m_progress.commandReached = true; }
    DECLARE_MESSAGE_MAP()

private:
    Progress& m_progress;
};

BEGIN_MESSAGE_MAP(MainWnd, CWnd)
    ON_WM_PAINT()
    ON_CONTROL(kClicked, kChildId, OnChildClicked)
END_MESSAGE_MAP()

class ClickApp : public CWinApp {
public:
    // Constructing the CWinApp makes it the application that AfxWinMain runs, so this object must
    // exist before RunWithUser is called.
    ClickApp(Progress& progress, bool throughX)
        : CWinApp("click"), m_progress(progress), m_throughX(throughX), main(progress), child(progress)
    {
    }

    BOOL InitInstance() override
    {
        if (!main.CreateEx(0, AfxRegisterWndClass(0), "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150,
                           nullptr, nullptr))
            return FALSE;
        if (!child.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 50), &main, kChildId))
            return FALSE;
        // MFC ends the message loop when the window held in m_pMainWnd is destroyed, so this
        // assignment is what lets a close end Run.
        m_pMainWnd = &main;
        main.UpdateWindow();
        // An X click needs a window on the X server to land in, so the thread keeps pumping and
        // flushing until one exists. If it never appears, start-up fails and the loop is not
        // entered.
        if (m_throughX && !PumpUntil([&] {
                marlevo::x11::FlushX11Display();
                return marlevo::x11::X11WindowOf(main.m_hWnd) != 0;
            }))
            return FALSE;
        CRect rect;
        child.GetWindowRect(&rect);
        // Screen coordinates, because both the injected click and the X pointer are placed
        // relative to the screen.
        m_progress.childCentre = rect.CenterPoint();
        m_progress.main = main.m_hWnd;
        m_progress.shown = true;
        return TRUE;
    }

private:
    Progress& m_progress;
    bool m_throughX;

public:
    MainWnd main;
    ChildWnd child;
};

bool WaitFor(const std::atomic<bool>& flag)
{
    return marlevo::testing::WaitUntil([&] { return flag.load(); });
}

// Runs the application while another thread plays the user: a click on the
// child, then a close. If a step never happens the window is closed anyway,
// so Run always ends and the expectations report what went missing.
int RunWithUser(ClickApp& app, Progress& progress, const std::function<void(POINT)>& click,
                const std::function<void()>& close)
{
    // The user thread must start first, since AfxWinMain does not return until the application
    // ends. It returns straight after close, so the fallback WM_CLOSE is posted just when a wait
    // has failed.
    std::thread user([&] {
        if (WaitFor(progress.shown)) {
            click(progress.childCentre);
            if (WaitFor(progress.commandReached)) {
                close();
                return;
            }
        }
        ::PostMessageA(progress.main, WM_CLOSE, 0, 0);
    });
    const int exitCode = AfxWinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW);
    // The thread uses the callbacks and Progress by reference, so it has to finish before they go
    // out of scope. The join also makes what the callbacks wrote visible to the test.
    user.join();
    return exitCode;
}

TEST(AppOnDisplays, HeadlessClickReachesTheChildAndItsCommandTheParentThenCloseEndsRun)
{
    // Declared before the application, so it is destroyed after the application and its windows.
    HeadlessDesktop desktop(320, 240);
    Progress progress;
    ClickApp app(progress, false);
    const int exitCode = RunWithUser(
        app, progress, [](POINT point) { marlevo::user::InjectClick(point); },
        [&] { ::PostMessageA(progress.main, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_TRUE(progress.childClicked);
    EXPECT_TRUE(progress.commandReached);
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(::IsWindow(progress.main));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(AppOnDisplays, XClickReachesTheChildAndItsCommandTheParentThenAnXCloseEndsRun)
{
    XvfbServer server(320, 240);
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    HeadlessDesktop desktop(320, 240);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    Progress progress;
    ClickApp app(progress, true);
    Display* x = server.display();  // used by the user's thread alone while Run runs
    unsigned long xMain = 0;
    COLORREF shownUnderPointer = 0;
    const int exitCode = RunWithUser(
        app, progress,
        [&](POINT point) {
            // Noted while the window is alive, because the close callback and the check after Run
            // both need the X id.
            xMain = marlevo::x11::X11WindowOf(progress.main);
            shownUnderPointer = server.Pixel(point.x, point.y);  // what the X server shows there
            // X button events carry no position and act where the pointer is, so the motion goes
            // first. The flush is needed because nothing here waits for a reply that would push
            // the requests out.
            XTestFakeMotionEvent(x, 0, point.x, point.y, CurrentTime);
            XTestFakeButtonEvent(x, 1, True, CurrentTime);
            XTestFakeButtonEvent(x, 1, False, CurrentTime);
            XFlush(x);
        },
        [&] {
            // The message a window manager sends for its close button: type WM_PROTOCOLS with
            // WM_DELETE_WINDOW as the first 32-bit item. With an empty event mask the server
            // delivers it to the client that created the window.
            XEvent message{};
            message.xclient.type = ClientMessage;
            message.xclient.window = Window(xMain);
            message.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
            message.xclient.format = 32;
            message.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
            message.xclient.data.l[1] = CurrentTime;
            XSendEvent(x, Window(xMain), False, NoEventMask, &message);
            XFlush(x);
        });
    EXPECT_NE(xMain, 0u);
    EXPECT_EQ(shownUnderPointer, kChildColour);
    EXPECT_TRUE(progress.childClicked);
    EXPECT_TRUE(progress.commandReached);
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(::IsWindow(progress.main));
    marlevo::x11::StopX11Display();
}

}  // namespace
