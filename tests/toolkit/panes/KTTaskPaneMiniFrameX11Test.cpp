// A floating tasks pane on a private X server: a real click on its frame's
// Back button steps back, and a real click on the pages-menu button opens
// the menu, where a real click on the second entry activates that page.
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
#include "tests/toolkit/controls/MenuEntryLooker.h"
#include "tests/toolkit/panes/TasksPaneFixture.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/panes/KTTaskPaneMiniFrameWnd.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace kt_task_pane_mini_frame_x11_test {

using marlevo::testing::XvfbServer;

namespace {

// The window thread's loop is limited to 6 * kRounds turns with a kStep sleep in each: 6000 turns
// of 10 ms, so a click that never works ends the test after about a minute or somewhat more.
constexpr int kRounds = 1000;
constexpr int kAttempts = 5;
constexpr auto kStep = std::chrono::milliseconds(10);

// What the user's thread waits for, set by the window thread as it sees it.
struct Shared {
    // Two threads share this. The flags are atomic, the points are plain, so a point has to be
    // written before the flag that announces it: back and pages before up, second before
    // menuShown.
    std::atomic<bool> up{false}, stepped{false}, menuShown{false}, chosen{false}, quit{false};
    POINT back{}, pages{}, second{};
};

// Before its pages menu runs, the pane asks the looker to find the open menu.
class LookedAtPane : public CKTTasksPane {
public:
    const controls_test::MenuEntryLooker* looker = nullptr;
    void OnPressOtherButton(CKTCaptionMenuButton* button, CWnd* parent) override
    {
        if (looker != nullptr) looker->Ask();
        CKTTasksPane::OnPressOtherButton(button, parent);
    }
};

// The button's rectangle counts from the corner of the whole window, frame included, so adding the
// window's top left gives screen coordinates. A button from 10 to 26 in a window at 660 has its
// centre at 678. The frame must have a button for this hit code, as the result of FindButton is
// used directly.
POINT ButtonCentre(CKTMiniFrameWnd& frame, UINT hit)
{
    CRect rect;
    frame.FindButton(hit)->GetRect(rect);
    CRect window;
    frame.GetWindowRect(window);
    rect.OffsetRect(window.TopLeft());
    return rect.CenterPoint();
}

}  // namespace

TEST(TaskPaneMiniFrameOnX, RealClicksOnBackAndOnThePagesMenuMoveBetweenPages)
{
    XvfbServer server(1024, 768);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    {
        // This inner block makes the manager, the looker and the pane go away before the display
        // is stopped below.
        CKTContextMenuManager toolkitMenus;
        const int savedAnimation = CKTPopupMenu::GetAnimationType();
        // The animation type is static and outlives this test, so the old value is kept and put
        // back at the end.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        auto* frame = new taskspanetest::TasksFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Make(CRect(20, 20, 620, 460)));
        Shared shared;
        // Entries count from zero, so 1 is the second one, the same number as the page it
        // activates.
        controls_test::MenuEntryLooker looker(1, shared.menuShown, shared.second);
        LookedAtPane pane;
        pane.looker = &looker;
        ASSERT_TRUE(pane.CreatePane("Tasks", frame, CRect(0, 0, 200, 300), TRUE, 0xE903,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignLeft));
        pane.EnableDocking(kBarAlignAny);
        ASSERT_TRUE(pane.DockAtFrameSide(kBarAlignLeft));
        pane.AddPage("Second");
        pane.AddPage("Third");
        // Jumping from page 0 straight to 2 makes Back lead to 0, not to the neighbour 1. Each
        // click then has its own result: 0 for Back, 1 for the menu.
        pane.SetActivePage(2);
        ASSERT_TRUE(pane.FloatBar(CRect(660, 100, 900, 400), kDockShow, TRUE));
        auto* mini = dynamic_cast<CKTTaskPaneMiniFrameWnd*>(pane.GetParentMiniFrame());
        ASSERT_NE(mini, nullptr);
        marlevo::testkit::PumpAppUntilIdle();

        Display* x = server.display();  // the user's thread alone uses it from here
        // Each click waits for the flag that the one before it should raise, and a step that fails
        // skips the rest. The thread holds the locals by reference, so it must be joined before
        // they go.
        std::thread user([&] {
            using marlevo::testing::WaitForFlag;
            const auto clickUntil = [&](POINT at, const std::atomic<bool>& flag) {
                return marlevo::testing::ClickXUntil(x, at, flag, kRounds, kAttempts);
            };
            if (WaitForFlag(shared.up, kRounds) && clickUntil(shared.back, shared.stepped) &&
                clickUntil(shared.pages, shared.menuShown)) {
                std::this_thread::sleep_for(kStep * 10);  // the menu reaches the server
                clickUntil(shared.second, shared.chosen);
            }
            // Set on success and failure alike, so the window thread's loop need not run to its
            // limit.
            shared.quit = true;
        });
        // The window thread has to keep pumping while the user's thread clicks, as the pane's
        // reaction to a click happens here.
        for (int round = 0; round < 6 * kRounds && !shared.quit; ++round) {
            marlevo::testkit::PumpAppUntilIdle();
            marlevo::x11::FlushX11Display();
            if (!shared.up && marlevo::x11::X11WindowOf(mini->GetSafeHwnd()) != 0) {
                // SendMessage returns after the frame has handled the paint, so the button
                // rectangles are read after it.
                mini->SendMessage(WM_NCPAINT);
                shared.back = ButtonCentre(*mini, CKTTaskPaneMiniFrameWnd::kBackButton);
                shared.pages = ButtonCentre(*mini, CKTTaskPaneMiniFrameWnd::kPagesButton);
                // Stored last: once the user's thread sees it, both points are complete.
                shared.up = true;
            }
            if (pane.GetActivePage() == 0) shared.stepped = true;
            // Page 1 counts as chosen after the menu has been seen, so reaching it earlier by
            // another way would not pass.
            if (shared.menuShown && pane.GetActivePage() == 1) shared.chosen = true;
            std::this_thread::sleep_for(kStep);  // the X server answers in real time
        }
        user.join();
        EXPECT_TRUE(shared.up) << "the frame reached the display";
        EXPECT_TRUE(shared.stepped) << "the click on Back stepped back from the third page";
        EXPECT_TRUE(shared.menuShown) << "the click on the pages button opened the menu";
        EXPECT_TRUE(shared.chosen) << "the click on the second entry activated that page";
        EXPECT_EQ(pane.GetActivePage(), 1);
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr) << "the menu closed";
        // The pane is a local object, so its window is destroyed while the object still lives. The
        // frame deletes itself here and must not be used afterwards.
        pane.DestroyWindow();
        frame->DestroyWindow();
        CKTPopupMenu::SetAnimationType(savedAnimation);
    }
    // Handles what the destroyed windows left in the queue while the display is still there.
    marlevo::testkit::PumpAppUntilIdle();
    marlevo::x11::StopX11Display();
}

}  // namespace kt_task_pane_mini_frame_x11_test
