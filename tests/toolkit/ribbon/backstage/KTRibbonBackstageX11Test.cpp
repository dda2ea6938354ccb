// The backstage view on a private X server: a click from the X side on the
// ribbon's application button opens the view over the frame (the command
// column, the "Info" page with its caption), and the frame's area as the X
// server shows it matches a golden picture a person looked at. Tolerance 2
// levels per channel (the text's edges); the fills match exactly within it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/testkit/ImageCompare.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/ribbon/KTRibbonButton.h"

namespace backstagextest {

using namespace backstage_fixture;
using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;
using ribbon_fixture::RibbonFrameHost;

constexpr int kXTolerance = 2;

// Stops the display before the host takes its windows and desktop down.
struct BackstageDisplayStopper {
    ~BackstageDisplayStopper() { marlevo::x11::StopX11Display(); }
};

TEST(KTRibbonBackstageOnX, TheApplicationButtonClickedFromTheXServerOpensTheBackstageView)
{
    XvfbServer server(1280, 800, 96);  // the headless desktop's resolution
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    bool started = false;
    BackstageDisplayStopper stopper;
    BackstageHost host(96, 640, 420, [&] { started = marlevo::x11::StartX11Display(server.name().c_str()); });
    ASSERT_TRUE(started);
    host.bar->EnableBackstagePageCaptions(TRUE);
    Display* x = server.display();
    ASSERT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        return marlevo::x11::X11WindowOf(host.frame->GetSafeHwnd()) != 0;
    }));
    ASSERT_EQ(BackstageHost::View(), nullptr);

    // The user's click runs on a thread of its own while this thread pumps.
    const POINT button = host.CenterOf(host.mainButton.GetRect());
    std::thread user([&] {
        XTestFakeMotionEvent(x, 0, button.x, button.y, CurrentTime);
        XFlush(x);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
    });
    const bool opened = PumpUntil([] { return BackstageHost::View() != nullptr; });
    user.join();
    ASSERT_TRUE(opened) << "the click opened no backstage view";
    CKTRibbonBackstageView* view = BackstageHost::View();
    EXPECT_EQ(view->GetParent(), host.frame);
    EXPECT_EQ(BackstageHost::Panel()->GetSelectedItemButton(), BackstageHost::Element(kInfo));

    // The frame as the X server shows it, once everything is drawn and sent.
    host.frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    RibbonFrameHost::Pump();
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    CRect frame;
    host.frame->GetWindowRect(frame);
    const auto picture = server.RootArea(frame);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *picture, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/backstage_view_x11.png", kXTolerance,
        "backstage_view_x11"));
    view->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
    EXPECT_EQ(BackstageHost::View(), nullptr);
}

}  // namespace backstagextest
