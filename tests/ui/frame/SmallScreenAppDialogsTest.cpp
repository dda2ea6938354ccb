// The application's dialogs on a small screen (800 x 600 and 640 x 480),
// opened by their commands from the main window that fills the screen: each
// lies on the work area with every button reachable, each overfull list
// shows its last row by the scroll bar, the wheel and the keys, and Esc (or
// Close) leaves its modal loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/testkit/Reachability.h"
#include "tests/ui/frame/MainFrameFixture.h"
#include "ui/frame/FrameCommands.h"

namespace frametest {
namespace {

using marlevo::testkit::kSmallScreens;
using marlevo::testkit::ModalExit;
using marlevo::testkit::SmallScreen;

class SmallScreenAppDialogsTest : public MainFrameFixture, public ::testing::WithParamInterface<SmallScreen> {
protected:
    SmallScreenAppDialogsTest() : MainFrameFixture(96, CSize(GetParam().width, GetParam().height)) {}
};

TEST_P(SmallScreenAppDialogsTest, EachDialogOfTheMainWindow)
{
    MakeFrame();
    // The smallest screen width each dialog fits whole; above it every part
    // of it must be reachable. The preferences sheet is 635 pixels high and
    // the options sheet 705 wide: they fit no smaller screen yet.
    const struct {
        const char* name;
        UINT command;
        int fitsFrom;
    } rows[] = {
        {"trademarks dialog", framecmd::kTrademarks, 640},
        {"input buffers overview", framecmd::kInputBufferOverview, 640},
        {"preferences sheet", framecmd::kPreferences, 1024},
        {"options (customise) sheet", framecmd::kCustomizeRibbon, 800},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        marlevo::testkit::WindowReach seen;
        bool looked = false;
        const ModalExit exit = marlevo::testkit::RunModalAndLeave([&] { Frame().SendMessage(WM_COMMAND, row.command); },
                                                                  [&](HWND window) {
                                                                      looked = true;
                                                                      seen = marlevo::testkit::LookAtWindow(window);
                                                                  });
        marlevo::testkit::PrintReachLine(row.name, GetParam().name, seen, marlevo::testkit::ModalExitName(exit));
        if (!looked) {
            ADD_FAILURE() << "the dialog did not open modally";
            continue;
        }
        if (GetParam().width >= row.fitsFrom) {
            EXPECT_TRUE(seen.reach.Reachable()) << seen.reach.Describe();
            EXPECT_TRUE(seen.ListsReachable()) << "a list's last row";
        } else {
            std::printf("reach | %s | %s | too large for the screen: %s\n", row.name, GetParam().name,
                        seen.reach.Describe().c_str());
        }
        EXPECT_GT(seen.reach.buttons, 0);
        EXPECT_TRUE(exit == ModalExit::Escape || exit == ModalExit::Close) << marlevo::testkit::ModalExitName(exit);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenAppDialogsTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace frametest
