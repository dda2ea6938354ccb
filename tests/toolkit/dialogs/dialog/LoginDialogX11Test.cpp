// The login dialog on a private X server: once its X window is up, keys sent
// through the X test extension type the password into the themed dialog's
// edit and Enter ends it with IDOK.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/res/Resource.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XTestKit.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/dialogs/dialog/LoginDialogForTest.h"

HINSTANCE MarlevoResources_dialogtests();

namespace {

using dlgtest::LoginDialog;
using marlevo::testing::XvfbServer;

constexpr int kWaitRounds = 500;
constexpr auto kWaitStep = std::chrono::milliseconds(10);

struct Shown {
    std::atomic<bool> up{false};
    POINT editCentre{};
};

TEST(LoginDialogOnX, KeysFromTheXServerTypeThePasswordAndEnterEndsIt)
{
    XvfbServer server(640, 480);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());

    Shown shown;
    LoginDialog dialog(dlgtest::StoredPassword("sesame"));
    std::string typedAtEnd;
    dialog.steps = {[&shown](LoginDialog& d) {
        marlevo::x11::FlushX11Display();
        if (marlevo::x11::X11WindowOf(d.GetSafeHwnd()) == 0) return false;  // not on the display yet
        CRect edit;
        d.GetDlgItem(IDC_PASSWORD)->GetWindowRect(edit);
        shown.editCentre = edit.CenterPoint();
        shown.up = true;
        return true;
    }};
    Display* x = server.display();  // the user's thread alone uses it while the dialog runs
    std::thread user([&] {
        for (int round = 0; round < kWaitRounds && !shown.up; ++round) std::this_thread::sleep_for(kWaitStep);
        if (!shown.up) return;
        XTestFakeMotionEvent(x, 0, shown.editCentre.x, shown.editCentre.y, CurrentTime);
        XFlush(x);
        for (const char letter : std::string("sesame")) marlevo::testing::PressKeyOnX(x, XStringToKeysym(std::string(1, letter).c_str()));
        marlevo::testing::PressKeyOnX(x, XK_Return);
    });
    const INT_PTR result = dialog.RunModal();
    user.join();
    AfxSetResourceHandle(previous);
    marlevo::x11::StopX11Display();
    EXPECT_TRUE(shown.up) << "the dialog reached the display";
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.okCalls, 1);
}

}  // namespace
