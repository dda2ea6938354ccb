// The window-position menu: item texts, enabled and checked items by the
// bar's state, no menu without the context-menu manager, and a command that
// destroys the bar while its menu is open. The menu is the real popup the
// manager tracks; the user reads it and chooses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "DockingFixture.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

namespace dockingtest {
namespace {


// Opens the position menu of a docked bar and checks what it offers and what a choice does. A
// simulated user, made anew for each test, is armed before the menu is opened; it then notes the
// call, the item states and the texts, and may answer with a command or destroy the bar. Without
// that user there is no context-menu manager, which one test relies on. The last test leaves the
// user unarmed and works on the open bars menu itself.
class MenuTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        user = std::make_unique<MenuUser>();
        frame = MakeFrame(CRect(0, 0, 400, 300));
    }
    // Every bar made here has the id 100, and the bars menu test looks for that id in the first
    // item. Tests that call this repeatedly get several bars with the same id unless they destroy
    // the earlier one.
    FixedBar* Docked(DWORD capabilities)
    {
        FixedBar* bar = MakeBar(frame, 100, 79, 18);
        bar->SetControlBarStyle(capabilities);
        frame->dockManager.DockBarAt(bar, kDockBarIdTop, nullptr);
        return bar;
    }
    static bool Grayed(UINT state) { return (state & MF_GRAYED) != 0; }
    static bool Checked(UINT state) { return (state & MF_CHECKED) != 0; }
    void TearDown() override
    {
        // Goes before the base tear-down, in the reverse order of the set-up.
        user.reset();
        DockingTest::TearDown();
    }
    std::unique_ptr<MenuUser> user;
    TestFrame* frame = nullptr;
};

// Hide follows the close capability and Auto Hide its own one, so a bar with only the float
// capability has both grayed. Docking needs no capability flag here: it is enabled and checked in
// each case because the bar is docked.
TEST_F(MenuTest, ItemsFollowTheBarsState)
{
    struct Case {
        const char* why;
        DWORD capabilities;
        bool floatingGrayed, autoHideGrayed, hideGrayed;
    } cases[] = {
        {"a toolbar that floats and closes", kBarCanFloat | kBarCanClose, false, true, false},
        {"a toolbar that cannot be closed", kBarCanFloat, false, true, true},
        {"auto hide is offered only to bars that can", kBarCanFloat | kBarCanAutoHide, false, false, true},
    };
    for (const auto& c : cases) {
        FixedBar* bar = Docked(c.capabilities);
        // The same user serves all cases, so its count and states are cleared to keep one case
        // from passing on the results of another. The texts are left alone and are read once after
        // the loop.
        user->calls = 0;
        user->states.clear();
        user->Arm();
        EXPECT_TRUE(bar->ShowPositionMenu(CPoint(10, 10))) << c.why;
        // Stops the test if the menu was not read exactly once, as the states checked below would
        // then mean nothing.
        ASSERT_EQ(user->calls, 1) << c.why;
        EXPECT_EQ(Grayed(user->states[kPositionFloating]), c.floatingGrayed) << c.why;
        EXPECT_EQ(Grayed(user->states[kPositionAutoHide]), c.autoHideGrayed) << c.why;
        EXPECT_EQ(Grayed(user->states[kPositionHide]), c.hideGrayed) << c.why;
        EXPECT_TRUE(Grayed(user->states[kPositionTabbedDocument])) << c.why << ": no frame takes tabbed documents";
        EXPECT_FALSE(Grayed(user->states[kPositionDocking])) << c.why;
        EXPECT_TRUE(Checked(user->states[kPositionDocking])) << c.why << ": a docked bar";
        EXPECT_FALSE(Checked(user->states[kPositionFloating])) << c.why;
        bar->DestroyWindow();
    }
    EXPECT_EQ(user->texts[kPositionFloating], "&Floating");
    EXPECT_EQ(user->texts[kPositionDocking], "&Docking");
    EXPECT_EQ(user->texts[kPositionTabbedDocument], "&Tabbed Document");
    EXPECT_EQ(user->texts[kPositionAutoHide], "&Auto Hide");
    EXPECT_EQ(user->texts[kPositionHide], "&Hide");
}

TEST_F(MenuTest, NoMenuWithoutAServiceOrWithNothingToOffer)
{
    FixedBar* bar = Docked(kBarCanFloat | kBarCanClose);
    user.reset();
    EXPECT_FALSE(bar->ShowPositionMenu(CPoint(10, 10))) << "no context-menu manager";
    user = std::make_unique<MenuUser>();
    user->Arm();
    // With no capabilities and no side to dock to, there is nothing left to offer, although a
    // manager exists again.
    bar->SetControlBarStyle(0);
    bar->EnableDocking(0);
    EXPECT_FALSE(bar->ShowPositionMenu(CPoint(10, 10)));
    // Gives a menu that opened late the chance to be counted before the count is checked.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(user->calls, 0);
}

TEST_F(MenuTest, TheChosenCommandRunsOnlyOnABarThatStillExists)
{
    FixedBar* bar = Docked(kBarCanFloat | kBarCanClose);
    user->answer = kPositionHide;
    user->Arm();
    EXPECT_TRUE(bar->ShowPositionMenu(CPoint(10, 10)));
    EXPECT_EQ(bar->hideCommands, 1);

    FixedBar* doomed = Docked(kBarCanFloat | kBarCanClose);
    // Taken while the bar exists, because the bar must not be used to ask for its window once the
    // menu has destroyed it.
    const HWND window = doomed->GetSafeHwnd();
    user->destroyWhileOpen = doomed;
    user->Arm();
    EXPECT_TRUE(doomed->ShowPositionMenu(CPoint(10, 10))) << "the destroyed bar is not touched";
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(MenuTest, TheContextMenuOfABarIsItsPositionMenu)
{
    FixedBar* bar = Docked(kBarCanFloat | kBarCanClose);
    user->Arm();
    bar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar->GetSafeHwnd()), MAKELPARAM(20, 10));
    EXPECT_EQ(user->calls, 1);
}

// A right click on a dock bar outside its bars opens the frame's bars menu,
// except while one of its bars is dragged or another popup menu is open.
TEST_F(MenuTest, ARightClickOnADockBarOpensTheBarsMenu)
{
    FixedBar* bar = Docked(kBarCanFloat | kBarCanClose);
    frame->dockManager.EnableBarsMenu(TRUE);
    CKTDockBar* dockBar = bar->GetParentDockBar();
    ASSERT_NE(dockBar, nullptr);
    // The message carries screen coordinates; 300 is within the 400 wide frame and to the right of
    // the only docked bar.
    const auto rightClick = [dockBar] {
        dockBar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dockBar->GetSafeHwnd()), MAKELPARAM(300, 10));
    };
    // Sets only the drag flag, with no real drag, which is enough to hold the menu back.
    bar->SetDragMode(TRUE);
    rightClick();
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr) << "a bar of the dock bar is being dragged";
    bar->SetDragMode(FALSE);

    rightClick();
    CKTPopupMenu* menu = CKTPopupMenu::GetActiveMenu();
    ASSERT_NE(menu, nullptr);
    // Kept because the menu object may not be used after Escape; the handle can still be tested.
    const HWND window = menu->GetSafeHwnd();
    ASSERT_GT(menu->GetMenuBar()->GetCount(), 0);
    EXPECT_EQ(menu->GetMenuBar()->GetItemID(0), 100u) << "the docked bar is listed";
    rightClick();
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), menu) << "no second menu while one is open";
    ::SendMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
}

}  // namespace
}  // namespace dockingtest
