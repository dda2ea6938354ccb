// The window-position menu: item texts, enabled and checked items by the
// bar's state, no menu without a menu service, and a command that destroys
// the bar while its menu is open.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DockingFixture.h"
#include "toolkit/docking/KTDockBar.h"

namespace dockingtest {
namespace {


// What the stub tracker saw, and the command it answers.
struct Tracker {
    int calls = 0;
    std::map<UINT, UINT> states;
    std::map<UINT, std::string> texts;
    UINT answer = 0;
    bool destroyOwner = false;
};
Tracker* g_tracker = nullptr;

UINT Track(HMENU menu, CPoint, CWnd* owner)
{
    ++g_tracker->calls;
    for (UINT command : {kPositionFloating, kPositionDocking, kPositionAutoHide, kPositionHide, kPositionTabbedDocument}) {
        g_tracker->states[command] = ::GetMenuState(menu, command, MF_BYCOMMAND);
        char text[64] = {};
        ::GetMenuStringA(menu, command, text, sizeof text, MF_BYCOMMAND);
        g_tracker->texts[command] = text;
    }
    if (g_tracker->destroyOwner) owner->DestroyWindow();
    return g_tracker->answer;
}

class MenuTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        g_tracker = &tracker;
        DockingHooks().trackPopupMenu = &Track;
        frame = MakeFrame(CRect(0, 0, 400, 300));
    }
    FixedBar* Docked(DWORD capabilities)
    {
        FixedBar* bar = MakeBar(frame, 100, 79, 18);
        bar->SetControlBarStyle(capabilities);
        frame->dockManager.DockBarAt(bar, kDockBarIdTop, nullptr);
        return bar;
    }
    static bool Grayed(UINT state) { return (state & MF_GRAYED) != 0; }
    static bool Checked(UINT state) { return (state & MF_CHECKED) != 0; }
    Tracker tracker;
    TestFrame* frame = nullptr;
};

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
        tracker = Tracker();
        EXPECT_TRUE(bar->ShowPositionMenu(CPoint(10, 10))) << c.why;
        ASSERT_EQ(tracker.calls, 1) << c.why;
        EXPECT_EQ(Grayed(tracker.states[kPositionFloating]), c.floatingGrayed) << c.why;
        EXPECT_EQ(Grayed(tracker.states[kPositionAutoHide]), c.autoHideGrayed) << c.why;
        EXPECT_EQ(Grayed(tracker.states[kPositionHide]), c.hideGrayed) << c.why;
        EXPECT_TRUE(Grayed(tracker.states[kPositionTabbedDocument])) << c.why << ": no frame takes tabbed documents";
        EXPECT_FALSE(Grayed(tracker.states[kPositionDocking])) << c.why;
        EXPECT_TRUE(Checked(tracker.states[kPositionDocking])) << c.why << ": a docked bar";
        EXPECT_FALSE(Checked(tracker.states[kPositionFloating])) << c.why;
        bar->DestroyWindow();
    }
    EXPECT_EQ(tracker.texts[kPositionFloating], "&Floating");
    EXPECT_EQ(tracker.texts[kPositionDocking], "&Docking");
    EXPECT_EQ(tracker.texts[kPositionTabbedDocument], "&Tabbed Document");
    EXPECT_EQ(tracker.texts[kPositionAutoHide], "&Auto Hide");
    EXPECT_EQ(tracker.texts[kPositionHide], "&Hide");
}

TEST_F(MenuTest, NoMenuWithoutAServiceOrWithNothingToOffer)
{
    FixedBar* bar = Docked(kBarCanFloat | kBarCanClose);
    DockingHooks().trackPopupMenu = nullptr;
    EXPECT_FALSE(bar->ShowPositionMenu(CPoint(10, 10)));
    DockingHooks().trackPopupMenu = &Track;
    bar->SetControlBarStyle(0);
    bar->EnableDocking(0);
    EXPECT_FALSE(bar->ShowPositionMenu(CPoint(10, 10)));
    EXPECT_EQ(tracker.calls, 0);
}

TEST_F(MenuTest, TheChosenCommandRunsOnlyOnABarThatStillExists)
{
    FixedBar* bar = Docked(kBarCanFloat | kBarCanClose);
    tracker.answer = kPositionHide;
    EXPECT_TRUE(bar->ShowPositionMenu(CPoint(10, 10)));
    EXPECT_EQ(bar->hideCommands, 1);

    FixedBar* doomed = Docked(kBarCanFloat | kBarCanClose);
    const HWND window = doomed->GetSafeHwnd();
    tracker.destroyOwner = true;
    EXPECT_TRUE(doomed->ShowPositionMenu(CPoint(10, 10))) << "the destroyed bar is not touched";
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(MenuTest, TheContextMenuOfABarIsItsPositionMenu)
{
    FixedBar* bar = Docked(kBarCanFloat | kBarCanClose);
    bar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar->GetSafeHwnd()), MAKELPARAM(20, 10));
    EXPECT_EQ(tracker.calls, 1);
}

}  // namespace
}  // namespace dockingtest
