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

constexpr UINT kFloating = static_cast<UINT>(-102);
constexpr UINT kDocking = static_cast<UINT>(-103);
constexpr UINT kAutoHide = static_cast<UINT>(-104);
constexpr UINT kHide = static_cast<UINT>(-105);
constexpr UINT kTabbed = static_cast<UINT>(-106);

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
    for (UINT command : {kFloating, kDocking, kAutoHide, kHide, kTabbed}) {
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
        EXPECT_EQ(Grayed(tracker.states[kFloating]), c.floatingGrayed) << c.why;
        EXPECT_EQ(Grayed(tracker.states[kAutoHide]), c.autoHideGrayed) << c.why;
        EXPECT_EQ(Grayed(tracker.states[kHide]), c.hideGrayed) << c.why;
        EXPECT_TRUE(Grayed(tracker.states[kTabbed])) << c.why << ": no frame takes tabbed documents";
        EXPECT_FALSE(Grayed(tracker.states[kDocking])) << c.why;
        EXPECT_TRUE(Checked(tracker.states[kDocking])) << c.why << ": a docked bar";
        EXPECT_FALSE(Checked(tracker.states[kFloating])) << c.why;
        bar->DestroyWindow();
    }
    EXPECT_EQ(tracker.texts[kFloating], "&Floating");
    EXPECT_EQ(tracker.texts[kDocking], "&Docking");
    EXPECT_EQ(tracker.texts[kTabbed], "&Tabbed Document");
    EXPECT_EQ(tracker.texts[kAutoHide], "&Auto Hide");
    EXPECT_EQ(tracker.texts[kHide], "&Hide");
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
    tracker.answer = kHide;
    EXPECT_TRUE(bar->ShowPositionMenu(CPoint(10, 10)));
    EXPECT_EQ(bar->hideCommands, 1);

    FixedBar* doomed = Docked(kBarCanFloat | kBarCanClose);
    const HWND window = doomed->GetSafeHwnd();
    tracker.destroyOwner = true;
    EXPECT_TRUE(doomed->ShowPositionMenu(CPoint(10, 10))) << "the destroyed bar is not touched";
    EXPECT_FALSE(::IsWindow(window));
}

}  // namespace
}  // namespace dockingtest
