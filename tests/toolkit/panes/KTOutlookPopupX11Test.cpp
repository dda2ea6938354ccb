// The collapsed Outlook bar on a private X server: a real click on the
// strip's button opens the page beside the strip, and a click into the
// frame closes it again, with the page back in the tab window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/testkit/AppSpy.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XClicks.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookPopupButton.h"
#include "toolkit/panes/KTOutlookPopupWnd.h"
#include "toolkit/panes/KTOutlookWnd.h"

namespace kt_outlook_popup_x11_test {

using marlevo::testing::XvfbServer;

namespace {

constexpr int kRounds = 1000;
constexpr int kAttempts = 5;
constexpr auto kStep = std::chrono::milliseconds(10);


// What the user's thread waits for, set by the window thread as it sees it.
struct Shared {
    std::atomic<bool> up{false}, opened{false}, closed{false}, quit{false};
    POINT strip{}, frameSpot{};
};

}  // namespace

TEST(OutlookPopupOnX, ARealClickOpensThePopupAndAClickIntoTheFrameClosesIt)
{
    XvfbServer server(1024, 768);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    {
        auto* frame = new outlooktest::BarFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Make(CRect(20, 20, 620, 460)));
        auto* bar = new CKTOutlookBar;
        ASSERT_TRUE(bar->Create("Shortcuts", frame, CRect(0, 0, 180, 300), 0xE800,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignLeft, 0));
        bar->SetNavigationPaneLook(TRUE);
        for (int n = 0; n < 3; ++n) ASSERT_NE(bar->CreateCustomPage(n == 0 ? "Mail" : n == 1 ? "Calendar" : "Contacts", UINT(501 + n)), nullptr);
        bar->EnableDocking(kBarAlignAny);
        ASSERT_TRUE(bar->DockAtFrameSide(kBarAlignLeft));
        frame->RecalcLayout();
        CKTOutlookWnd& tabs = *bar->GetOutlookWnd();
        tabs.SetCollapsible(TRUE);
        tabs.ActivateTab(1);
        marlevo::testkit::PumpAppUntilIdle();
        CWnd* page = tabs.GetTabWnd(1);
        CWnd* home = page->GetParent();

        Shared shared;
        Display* x = server.display();  // the user's thread alone uses it from here
        std::thread user([&] {
            using marlevo::testing::WaitForFlag;
            const auto clickUntil = [&](POINT at, const std::atomic<bool>& flag) {
                return marlevo::testing::ClickXUntil(x, at, flag, kRounds, kAttempts);
            };
            if (WaitForFlag(shared.up, kRounds) && clickUntil(shared.strip, shared.opened)) clickUntil(shared.frameSpot, shared.closed);
            shared.quit = true;
        });
        BOOL pageInPopup = FALSE;
        for (int round = 0; round < 4 * kRounds && !shared.quit; ++round) {
            marlevo::testkit::PumpAppUntilIdle();
            marlevo::x11::FlushX11Display();
            if (!shared.up && marlevo::x11::X11WindowOf(frame->GetSafeHwnd()) != 0) {
                // Collapsed once the frame is on the server with its final size.
                if (!tabs.IsCollapsed() && !tabs.ToggleCollapsed(FALSE)) break;
                marlevo::testkit::PumpAppUntilIdle();
                CRect strip = tabs.GetPopupButton(CKTOutlookPopupButton::kStripButton)->m_rect;
                tabs.ClientToScreen(strip);
                shared.strip = strip.CenterPoint();
                CRect client;
                frame->GetClientRect(client);
                frame->ClientToScreen(client);
                shared.frameSpot = CPoint(client.right - 20, client.bottom - 20);
                shared.up = true;
            }
            if (tabs.IsPopupOpen() && !shared.opened) {
                pageInPopup = page->GetParent() == tabs.GetPopup();
                shared.opened = true;
            }
            if (shared.opened && !tabs.IsPopupOpen()) shared.closed = true;
            std::this_thread::sleep_for(kStep);  // the X server answers in real time
        }
        user.join();
        EXPECT_TRUE(shared.up) << "the frame reached the display";
        EXPECT_TRUE(shared.opened) << "the click on the strip opened the popup";
        EXPECT_TRUE(pageInPopup) << "the popup showed the active page";
        EXPECT_TRUE(shared.closed) << "the click into the frame closed it";
        EXPECT_EQ(page->GetParent(), home) << "the page is back in its tab window";
        EXPECT_FALSE(page->IsWindowVisible());
        bar->DestroyWindow();
        delete bar;
        frame->DestroyWindow();
    }
    marlevo::x11::StopX11Display();
}

}  // namespace kt_outlook_popup_x11_test
