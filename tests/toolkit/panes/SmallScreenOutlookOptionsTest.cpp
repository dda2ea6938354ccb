// The navigation pane's options dialog over 60 pages on a small screen
// (800 x 600 and 640 x 480): it lies on the work area with each button
// reachable, its page list shows the last page by the scroll bar, the wheel
// and End, and Esc leaves its modal loop.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/display/Screen.h"
#include "platform/testkit/Reachability.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "toolkit/panes/KTOutlookWnd.h"

namespace small_screen_outlook_options {

using marlevo::testkit::kSmallScreens;
using marlevo::testkit::ModalExit;
using marlevo::testkit::SmallScreen;

class SmallScreenOutlookOptionsTest : public outlooktest::OutlookBarTest,
                                      public ::testing::WithParamInterface<SmallScreen> {
protected:
    void SetUp() override
    {
        OutlookBarTest::SetUp();
        // The fixture's desktop, at the screen's size (its end restores the default screen).
        marlevo::display::ScreenConfig config;
        const int width = GetParam().width, height = GetParam().height;
        config.monitors = {{RECT{0, 0, width, height}, RECT{0, 0, width, height - 20}, 96, true}};
        marlevo::display::Screen::instance().configure(config);
    }
};

TEST_P(SmallScreenOutlookOptionsTest, TheOptionsOfSixtyPages)
{
    MakeBar(160, 300);
    bar->SetNavigationPaneLook(TRUE);
    AddPages(60);
    Tabs().ActivateTab(0);
    marlevo::testkit::WindowReach seen;
    const ModalExit exit = marlevo::testkit::RunModalAndLeave(
        [&] { Tabs().SendMessage(WM_COMMAND, CKTOutlookWnd::kOptionsCommand, 0); },
        [&](HWND window) { seen = marlevo::testkit::LookAtWindow(window); });
    marlevo::testkit::PrintReachLine("navigation pane options, 60 pages", GetParam().name, seen,
                                     marlevo::testkit::ModalExitName(exit));
    EXPECT_TRUE(seen.reach.Reachable()) << seen.reach.Describe();
    EXPECT_GT(seen.reach.buttons, 0);
    EXPECT_EQ(seen.lists, 1u) << "the page list holds more than it shows";
    EXPECT_TRUE(seen.ListsReachable()) << "the last page by the scroll bar, the wheel and End";
    EXPECT_EQ(exit, ModalExit::Escape);
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenOutlookOptionsTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace small_screen_outlook_options
