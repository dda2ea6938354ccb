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
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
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
    // of it must be reachable. The preferences sheet (635 pixels high) and
    // the options sheet (705 wide) take the work area and scroll their pages.
    const struct {
        const char* name;
        UINT command;
        int fitsFrom;
    } rows[] = {
        {"trademarks dialog", framecmd::kTrademarks, 640},
        {"input buffers overview", framecmd::kInputBufferOverview, 640},
        {"preferences sheet", framecmd::kPreferences, 640},
        {"options (customise) sheet", framecmd::kCustomizeRibbon, 640},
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

// The window kinds of the main window on the small screen: the maximised
// frame lies on the work area, each docked pane inside it, and a pane
// floated past the screen's bottom-right corner comes back in its
// mini-frame far enough for a corner of its caption (16 pixels each way)
// to lie on the work area, where the mouse takes it.
TEST_P(SmallScreenAppDialogsTest, TheFrameItsDockedPanesAndAFloatedPane)
{
    MakeFrame();
    CMainFrame& frame = Frame();
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    marlevo::testkit::PumpUntilIdle();
    const marlevo::testkit::ReachReport reach = marlevo::testkit::CheckReach(frame.GetSafeHwnd());
    EXPECT_TRUE(reach.onWorkArea) << reach.Describe();
    CRect work = CKTGlobalUtils::GetWorkAreaOfWindow(frame.GetSafeHwnd());
    CRect client;
    frame.GetClientRect(client);
    frame.ClientToScreen(client);
    const struct {
        const char* name;
        CWnd& pane;
    } panes[] = {{"inputs pane", frame.InputsPane()}, {"outputs pane", frame.OutputsPane()}, {"log pane", frame.LogPane()}};
    for (const auto& row : panes) {
        SCOPED_TRACE(row.name);
        if (!row.pane.IsWindowVisible()) continue;
        CRect rect;
        row.pane.GetWindowRect(rect);
        EXPECT_EQ(rect & client, rect) << "docked inside the frame";
    }
    const int w = GetParam().width;
    const int h = GetParam().height;
    ASSERT_TRUE(frame.OutputsPane().FloatBar(CRect(w - 40, h - 30, w + 260, h + 370), kDockShow, TRUE));
    marlevo::testkit::PumpUntilIdle();
    CKTMiniFrameWnd* mini = frame.OutputsPane().GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    CRect floated;
    mini->GetWindowRect(floated);
    constexpr int kCaptionCorner = 16;
    const CRect corner(floated.TopLeft(), CSize(kCaptionCorner, kCaptionCorner));
    const bool reachable = (corner & work) == corner;
    std::printf("reach | floated pane (mini-frame) | %s | window at (%ld,%ld)-(%ld,%ld) | caption corner %s\n",
                GetParam().name, long(floated.left), long(floated.top), long(floated.right), long(floated.bottom),
                reachable ? "on the work area" : "OFF the work area");
    EXPECT_TRUE(reachable) << "a corner of the mini-frame's caption on the work area";
    std::printf("reach | main frame with docked panes | %s | window %s | buttons %d\n", GetParam().name,
                reach.onWorkArea ? "on the work area" : "OFF the work area", reach.buttons);
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenAppDialogsTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace frametest
