// The file dialog on a private X server: keys sent through the X test
// extension type a new name into the Save dialog's name box and Enter
// chooses it (a name that no entry of the folder starts with, so no
// suggestion list is open to take the Enter). Each
// side waits for the state the next step needs (the X window viewable with
// the input focus, the name in the box), each wait bounded at 10 s.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "FileDialogTestSupport.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XTestKit.h"
#include "tests/platform/x11/XvfbServer.h"

namespace filedlg_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWaitLimit = std::chrono::seconds(10);
constexpr auto kPollStep = std::chrono::milliseconds(10);

// What the dialog's thread tells the user's thread.
struct Shared {
    std::atomic<bool> up{false};     // on the display, the name box focused
    std::atomic<bool> typed{false};  // the name box holds the name
    std::atomic<unsigned long> window{0};
    POINT nameBox{};
    RECT dialog{};
};

// Polls a condition in real time up to the limit.
template <class Condition>
bool WaitFor(Condition condition)
{
    return marlevo::testing::WaitUntil(condition, kWaitLimit, kPollStep);
}

// A file dialog that looks at its state at every idle of its loop until the
// user's thread has what it needs (or the limit passes).
class WatchedFileDialog : public CKTFileDialogEx {
public:
    using CKTFileDialogEx::CKTFileDialogEx;
    Shared* shared = nullptr;
    std::string name;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE) {
            Watch();
            return TRUE;  // idle again: the X input arrives on its own
        }
        return CKTFileDialogEx::WindowProc(message, wParam, lParam);
    }

private:
    void Watch()
    {
        if (m_start == Clock::time_point()) m_start = Clock::now();
        if (Clock::now() - m_start > 2 * kWaitLimit) {
            EndDialog(-3);
            return;
        }
        if (!shared->up) {
            marlevo::x11::FlushX11Display();
            const unsigned long window = marlevo::x11::X11WindowOf(GetSafeHwnd());
            if (window == 0) return;
            Pane().NameBox().SetFocus();
            CRect box;
            Pane().NameBox().GetWindowRect(box);
            shared->nameBox = box.CenterPoint();
            GetWindowRect(&shared->dialog);
            shared->window = window;
            shared->up = true;
            return;
        }
        if (!shared->typed && std::string(Pane().GetNameBoxText()) == name) shared->typed = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // real X input comes in real time
    }

    Clock::time_point m_start;
};

class FileDialogOnX : public FileDialogFixture {};

TEST_F(FileDialogOnX, ANameTypedOnTheXServerAndEnterChooseIt)
{
    marlevo::testing::XvfbServer server(800, 600);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    Shared shared;
    WatchedFileDialog dialog(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT, "Text|*.txt|All files|*.*||");
    dialog.m_ofn.lpstrInitialDir = m_tree.c_str();
    dialog.shared = &shared;
    dialog.name = "draft";
    Display* x = server.display();  // the user's thread alone uses it while the dialog runs
    std::string problem;
    std::thread user([&] {
        if (!WaitFor([&] { return shared.up.load(); })) return void(problem = "the dialog never reached the display");
        const Window window = Window(shared.window.load());
        const bool viewable = WaitFor([&] { return marlevo::testing::IsViewableOnX(x, window); });
        if (!viewable) return void(problem = "the dialog's X window never became viewable");
        XTestFakeMotionEvent(x, 0, shared.nameBox.x, shared.nameBox.y, CurrentTime);
        XFlush(x);
        const bool focused = WaitFor([&] {
            const Window focus = marlevo::testing::XFocusWindow(x);
            return focus == window || focus == PointerRoot;
        });
        if (!focused) return void(problem = "the dialog's X window never had the input focus");
        for (const char letter : std::string("draft")) marlevo::testing::PressKeyOnX(x, XStringToKeysym(std::string(1, letter).c_str()));
        if (!WaitFor([&] { return shared.typed.load(); })) return void(problem = "the name never reached the box");
        if (auto shot = server.RootArea(shared.dialog))
            marlevo::display::WritePng(*shot, marlevo::testkit::TestOutputFolder() + "/file_dialog_on_x.png", false);
        marlevo::testing::PressKeyOnX(x, XK_Return);
    });
    const INT_PTR result = dialog.DoModal();
    user.join();
    marlevo::x11::StopX11Display();
    EXPECT_EQ(problem, "");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::string(dialog.m_ofn.lpstrFile), Tree("draft.txt"));
}

}  // namespace
}  // namespace filedlg_test
