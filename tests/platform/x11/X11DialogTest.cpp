// A modal CDialog over a class-library frame on the X display: keys sent
// with the X test extension move the focus and Enter ends DoModal with IDOK,
// while a click on the disabled owner does nothing. The same scenario runs
// on the headless desktop with injected input.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "XTestKit.h"
#include "XvfbServer.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/dialog/SpyControls.h"
#include "tests/platform/dialog/TemplateBuilder.h"

namespace x11_dialog_test {

using marlevo::testing::XvfbServer;
using marlevo::testkit::HeadlessDesktop;

namespace {

constexpr int kFirst = 100, kSecond = 101;
constexpr int kMaxWaitingKicks = 500;

// What the UI thread tells the thread that plays the user.
struct Progress {
    std::atomic<bool> shown{false};
    POINT dialogCentre{};
    POINT ownerSpot{};  // a point of the owner outside the dialog
};

class Frame : public CWnd {
public:
    std::atomic<int> presses{0};

protected:
    void OnLButtonDown(UINT, CPoint) { ++presses; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Frame, CWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class KeyDialog : public CDialog {
public:
    KeyDialog(Progress& progress, Frame& frame, bool throughX)
        : m_progress(progress), m_frame(frame), m_throughX(throughX)
    {
    }
    int focusAtOk = 0;

protected:
    void OnOK() override
    {
        focusAtOk = ::GetDlgCtrlID(::GetFocus());
        CDialog::OnOK();
    }
    // At the first idle the dialog is up; on X it must have its X window too.
    LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        if (m_progress.shown)
            return FALSE;
        if (m_throughX && count < kMaxWaitingKicks) {
            marlevo::x11::FlushX11Display();
            if (marlevo::x11::X11WindowOf(m_hWnd) == 0 || marlevo::x11::X11WindowOf(m_frame.m_hWnd) == 0)
                return TRUE;  // more idle: look again
        }
        CRect dialog, frame;
        GetWindowRect(&dialog);
        m_frame.GetWindowRect(&frame);
        m_progress.dialogCentre = dialog.CenterPoint();
        m_progress.ownerSpot = CPoint(frame.left + 10, frame.bottom - 10);
        m_progress.shown = true;
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()

private:
    Progress& m_progress;
    Frame& m_frame;
    bool m_throughX;
};

BEGIN_MESSAGE_MAP(KeyDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

std::vector<BYTE> KeyTemplate()
{
    dialogtest::TemplateBuilder builder(true, WS_POPUP | WS_CAPTION | DS_MODALFRAME, RECT{10, 10, 110, 60}, "Keys");
    builder.Font(8, "DejaVu Sans");
    for (int id : {kFirst, kSecond}) {
        dialogtest::ItemSpec edit;
        edit.className = "SpyEdit";
        edit.id = DWORD(id);
        edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        edit.rect = RECT{5, 5 + (id - kFirst) * 15, 80, 17 + (id - kFirst) * 15};
        builder.Item(edit);
    }
    dialogtest::ItemSpec ok;
    ok.className = "SpyButton";
    ok.id = IDOK;
    ok.title = "OK";
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    ok.rect = RECT{5, 36, 45, 48};
    builder.Item(ok);
    return builder.Bytes();
}

bool WaitFor(const std::atomic<bool>& flag)
{
    return marlevo::testing::WaitUntil([&] { return flag.load(); });
}

struct UserActions {
    std::function<void(POINT)> click;
    std::function<void(POINT)> hover;  // where keys go on X (the pointer's window)
    std::function<void(BYTE)> key;
};

// Runs the dialog while another thread plays the user: a click on the
// disabled owner, Tab, then Enter. If the dialog never shows, the user
// thread ends it with Esc (posted), so DoModal always returns.
INT_PTR RunWithUser(KeyDialog& dialog, Frame& frame, Progress& progress, const UserActions& user)
{
    const std::vector<BYTE> bytes = KeyTemplate();
    dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &frame);
    std::thread player([&] {
        if (!WaitFor(progress.shown))
            return;
        user.click(progress.ownerSpot);
        user.hover(progress.dialogCentre);
        user.key(VK_TAB);
        user.key(VK_RETURN);
    });
    const INT_PTR result = dialog.DoModal();
    player.join();
    return result;
}

void MakeFrame(Frame& frame)
{
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 220,
                               nullptr, nullptr));
    frame.UpdateWindow();
}

TEST(DialogOnDisplays, HeadlessKeysMoveTheFocusAndEnterEndsWithOkWhileTheOwnerIgnoresClicks)
{
    HeadlessDesktop desktop(320, 240);
    dialogtest::RegisterSpyControls();
    Progress progress;
    Frame frame;
    MakeFrame(frame);
    KeyDialog dialog(progress, frame, false);
    const INT_PTR result = RunWithUser(dialog, frame, progress,
                                       {[](POINT point) { marlevo::user::InjectClick(point); },
                                        [](POINT point) { marlevo::user::InjectMouseMove(point); },
                                        [](BYTE key) {
                                            marlevo::user::InjectKey(key, true);
                                            marlevo::user::InjectKey(key, false);
                                        }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.focusAtOk, kSecond);
    EXPECT_EQ(frame.presses, 0);
    EXPECT_TRUE(frame.IsWindowEnabled());
    frame.DestroyWindow();
}

TEST(DialogOnDisplays, XKeysMoveTheFocusAndEnterEndsWithOkWhileTheOwnerIgnoresClicks)
{
    XvfbServer server(320, 240);
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    HeadlessDesktop desktop(320, 240);
    dialogtest::RegisterSpyControls();
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    Progress progress;
    Frame frame;
    MakeFrame(frame);
    KeyDialog dialog(progress, frame, true);
    Display* x = server.display();  // used by the user's thread alone while the dialog runs
    const auto key = [x](BYTE virtualKey) {
        marlevo::testing::PressKeyOnX(x, virtualKey == VK_TAB ? XK_Tab : XK_Return);
    };
    const INT_PTR result = RunWithUser(dialog, frame, progress,
                                       {[x](POINT point) {
                                            XTestFakeMotionEvent(x, 0, point.x, point.y, CurrentTime);
                                            XTestFakeButtonEvent(x, 1, True, CurrentTime);
                                            XTestFakeButtonEvent(x, 1, False, CurrentTime);
                                            XFlush(x);
                                        },
                                        [x](POINT point) {
                                            XTestFakeMotionEvent(x, 0, point.x, point.y, CurrentTime);
                                            XFlush(x);
                                        },
                                        key});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.focusAtOk, kSecond);
    EXPECT_EQ(frame.presses, 0);
    frame.DestroyWindow();
    marlevo::x11::StopX11Display();
}

}  // namespace

}  // namespace x11_dialog_test
