// The HTML tip window: its states on the virtual clock, the tools it finds,
// where it goes beside the cursor, its balloon and the frames it composes.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/html/HtmlToolTip.h"
#include "platform/testkit/ColouredWindows.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// An owner popup at (0, 0) with a child tool window at (20, 20) of 200 x 100,
// a notify window that rewrites the text, and the tip.
class HtmlToolTipTest : public ::testing::Test {
protected:
    // The tip is created on the tool window, so points passed to FindToolWindow,
    // ComputePlacement's callers aside, are in that window's client coordinates. Transparency is
    // set to 0 so that a shown tip is opaque unless a test says otherwise. The registered tool
    // keeps its default, empty rectangle. The spy is cleared last so that messages sent during the
    // set-up are not in the counts the tests read.
    void SetUp() override
    {
        owner = spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
        tool = spy.Create("tool", WS_CHILD | WS_VISIBLE, 20, 20, 200, 100, owner);
        notify = spy.Create("notify", WS_POPUP, 0, 0, 10, 10);
        // The lambda reads the member rewrite when the notification arrives, not when the handler
        // is installed, so a test may change the text at any moment before the tip shows.
        // Returning false marks a message as not handled here.
        spy.SetHandler([this](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (window != notify || message != WM_NOTIFY)
                return false;
            auto* display = reinterpret_cast<NMTIPDISPLAY*>(lParam);
            // Any text the tool carried is replaced here, which is why "registered" turns up in
            // the lookups by FindToolWindow but never in a tip that was shown through the
            // notification.
            if (display->hdr.code == TIPN_DISPLAY)
                display->tool->text = rewrite;
            result = 0;
            return true;
        });
        ASSERT_TRUE(tip.Create(CWnd::FromHandle(tool)));
        tip.m_notify = notify;
        tip.m_defaultTransparency = 0;
        CHtmlToolTip::ToolInfo info;
        info.text = "registered";
        tip.AddTool(CWnd::FromHandle(tool), info);
        spy.Clear();
    }
    // The tip goes first, while the window it was created on still exists. The tool window needs
    // no call of its own, because Windows destroys child windows together with their parent, here
    // the owner.
    void TearDown() override
    {
        tip.DestroyWindow();
        DestroyWindow(notify);
        DestroyWindow(owner);
    }

    // Moves the cursor to (x, y) of the tool window and relays the move.
    void Move(int x, int y, HWND window = nullptr)
    {
        // The real cursor is moved and the queue emptied before the message is relayed, because
        // the tip also looks at where the cursor is when the delay ends, not just at the message.
        // The message then carries the same point twice: client coordinates in lParam and screen
        // coordinates in its point. Leaving out the window means the tool window.
        window = window != nullptr ? window : tool;
        POINT screen{x, y};
        ClientToScreen(window, &screen);
        marlevo::user::InjectMouseMove(screen);
        PumpUntilIdle();
        MSG msg{window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, screen};
        tip.HandleOwnerMessage(msg);
    }
    // Sends a message whose parameters and point are all zero, which is enough for the kinds that
    // hide the tip whatever their position. The link test builds its own message because there the
    // point decides the outcome.
    void Relay(UINT message)
    {
        MSG msg{tool, message, 0, 0, 0, {}};
        tip.HandleOwnerMessage(msg);
    }
    // Runs the clock in steps of at most 10 ms, so every timer tick is taken.
    static void Tick(DWORD ms)
    {
        // Advancing by a large amount in one go could merge several timer ticks into one, and the
        // fade and animation tests count ticks. Tick(499) makes 49 steps of 10 ms and one of 9.
        // Taking the smaller of the two values also keeps the unsigned counter from wrapping below
        // zero.
        while (ms > 0) {
            const DWORD step = ms < 10 ? ms : 10;
            HeadlessDesktop::AdvanceTime(step);
            PumpUntilIdle();
            ms -= step;
        }
    }
    // Counts WM_NOTIFY messages of any code that reached the notify window since the spy was last
    // cleared, so it tells how often the tip asked for its text.
    int Notifications() const { return spy.Count("notify", WM_NOTIFY); }

    // Members are built in this order and destroyed in the reverse one, so the desktop is there
    // before the spy and the tip and outlives both. Moving it further down would break that.
    HeadlessDesktop desktop{640, 480};
    MessageSpy spy;
    HWND owner = nullptr;
    HWND tool = nullptr;
    HWND notify = nullptr;
    std::string rewrite = "<b>tip</b>";
    CHtmlToolTip tip;
};

// Checks both edges of the default delays to the millisecond: hidden at 499 and shown at 500, then
// visible for 4999 more and gone at 5000. The text is already the rewritten one when the tip
// shows, so the notification comes before the drawing.
TEST_F(HtmlToolTipTest, ShowsAfterTheInitialDelayAndHidesAfterTheAutoHideDelay)
{
    Move(50, 50);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    Tick(499);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    Tick(1);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(Notifications(), 1);
    EXPECT_EQ(tip.PendingTool().text, "<b>tip</b>");
    Tick(4999);
    EXPECT_TRUE(IsWindowVisible(tip));
    Tick(1);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(IsWindowVisible(tip));
}

// A repeated position has to be ignored, because a real move within the same tool hides the tip
// when no behaviour is set. Windows can send mouse moves although the cursor stayed in place, and
// those must not close the tip.
TEST_F(HtmlToolTipTest, ASecondMoveAtTheSamePositionDoesNothing)
{
    tip.m_initialDelay = 0;
    Move(50, 50);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    Move(50, 50);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_EQ(Notifications(), 1);
}

// An auto-hide delay of 0 means no limit, not an immediate hide. Ten minutes of virtual time pass
// without effect, and a key press still closes the tip.
TEST_F(HtmlToolTipTest, InitialDelayZeroShowsAtOnceAndAutoHideZeroNeverHidesByTime)
{
    tip.m_initialDelay = 0;
    tip.m_autoHideDelay = 0;
    Move(60, 40);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_TRUE(IsWindowVisible(tip));
    Tick(600000);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    Relay(WM_KEYDOWN);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(IsWindowVisible(tip));
}

// A fade changes the transparency by 20 per period, starting from 100 and stopping at the tool's
// own value. With a target of 50 the third step would reach 40 and is cut to 50, which gives 100,
// 80, 60, 50. Fading out runs from 0 up to 100 in five steps, and the window is hidden at the end.
TEST_F(HtmlToolTipTest, FadesInTowardsTheToolTransparencyAndOutToHidden)
{
    tip.m_initialDelay = 0;
    tip.m_fadeInPeriod = 10;
    tip.m_fadeOutPeriod = 10;
    tip.m_autoHideDelay = 1000;
    tip.m_defaultTransparency = 50;
    tip.m_defaultBehaviour = CHtmlToolTip::kBehaviourRearm;
    Move(50, 50);
    std::vector<int> seen{tip.GetCurrentTransparency()};
    // The size limit ends the loop if the state never leaves kAppearing, so a broken fade fails
    // the comparison below instead of hanging the test.
    while (tip.GetState() == CHtmlToolTip::kAppearing && seen.size() < 10) {
        Tick(10);
        seen.push_back(tip.GetCurrentTransparency());
    }
    EXPECT_EQ(seen, (std::vector<int>{100, 80, 60, 50}));
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);

    tip.m_defaultTransparency = 0;
    tip.HideNow();
    // The position differs by one pixel because a move to the same point is ignored, and the rearm
    // behaviour set above lets the same tool show again after HideNow.
    Move(51, 50);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kAppearing);
    for (int i = 0; i < 5 && tip.GetState() == CHtmlToolTip::kAppearing; ++i) Tick(10);
    ASSERT_EQ(tip.GetCurrentTransparency(), 0);
    // The auto-hide delay has to count from the end of the fade-in. Had it started with the fade,
    // 50 ms earlier, the fade-out would be over by now and the list below could not begin at 0.
    Tick(1000);
    seen = {tip.GetCurrentTransparency()};
    while (tip.GetState() == CHtmlToolTip::kDisappearing && seen.size() < 10) {
        Tick(10);
        seen.push_back(tip.GetCurrentTransparency());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(IsWindowVisible(tip));
}

// Runs the nine messages against a fully shown tip and against one still fading in. The x
// coordinate grows with each round, since a move to an unchanged position would not show the tip
// again.
TEST_F(HtmlToolTipTest, ClicksKeysWheelAndDeactivationHideAtOnceAlsoWhileFadingIn)
{
    const UINT kinds[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_LBUTTONDBLCLK, WM_KEYDOWN,
                          WM_SYSKEYDOWN, WM_MOUSEWHEEL, WM_NCLBUTTONDOWN, WM_ACTIVATEAPP};
    tip.m_defaultBehaviour = CHtmlToolTip::kBehaviourRearm;
    int x = 30;
    for (UINT kind : kinds) {
        for (UINT fade : {0u, 10u}) {
            SCOPED_TRACE(testing::Message() << marlevo::testkit::MessageName(kind) << " fade " << fade);
            tip.m_initialDelay = 0;
            tip.m_fadeInPeriod = fade;
            Move(++x, 50);
            ASSERT_EQ(tip.GetState(), fade ? CHtmlToolTip::kAppearing : CHtmlToolTip::kShown);
            // Deactivation is sent to the tip window itself, with FALSE for an application losing
            // activation. The other kinds go through HandleOwnerMessage as input meant for the
            // tool.
            if (kind == WM_ACTIVATEAPP)
                tip.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
            else
                Relay(kind);
            EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
            EXPECT_FALSE(IsWindowVisible(tip));
            // Ten fade periods pass here, so a fade timer left running after the hide would show
            // itself by changing the state again.
            Tick(100);
            EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
        }
    }
}

// With the rearm behaviour a move hides the tip at once and starts the initial delay anew. The
// text is asked for a second time when the tip comes back, so the owner can supply something
// different for the new position.
TEST_F(HtmlToolTipTest, BehaviourOneRearmsWithAFreshNotificationOnEveryMove)
{
    tip.m_defaultBehaviour = CHtmlToolTip::kBehaviourRearm;
    Move(50, 50);
    Tick(500);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    Move(50, 90);  // below the cursor, off the tip that shows above it
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(IsWindowVisible(tip));
    Tick(500);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_EQ(Notifications(), 2);
}

// The counterpart of the rearm case: the tool just displayed is remembered, so staying in it
// brings no second tip. Waiting 5000 ms covers the initial delay ten times over, and the
// notification count stays at 1.
TEST_F(HtmlToolTipTest, WithoutBehaviourOneAMoveInTheSameToolOnlyHides)
{
    Move(50, 50);
    Tick(500);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    Move(50, 90);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    Tick(5000);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_EQ(Notifications(), 1);
}

// The second tool has to wait for the running fade and then for a full initial delay. The fade
// takes five ticks of 10 ms, so the tip is hidden after 50 ms, still hidden 499 ms later and shown
// on the next millisecond. The tool registered in SetUp does not interfere, because an empty
// rectangle matches nothing once its window has several tools.
TEST_F(HtmlToolTipTest, AnotherToolWhileFadingOutShowsAfterTheFadeAndAFurtherDelay)
{
    CHtmlToolTip::ToolInfo left, right;
    left.rect = RECT{0, 0, 100, 100};
    right.rect = RECT{100, 0, 200, 100};
    tip.AddTool(CWnd::FromHandle(tool), left);
    tip.AddTool(CWnd::FromHandle(tool), right);
    tip.m_fadeOutPeriod = 10;
    Move(50, 50);
    Tick(500);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    Move(150, 90);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kDisappearing);
    Tick(50);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    Tick(499);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    Tick(1);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_EQ(tip.PendingTool().rect.left, 100);
    EXPECT_EQ(Notifications(), 2);
}

// The owner can suppress a tip by clearing its text in the notification. The state still moves on
// to kShown and the auto-hide delay still runs, so visibility must be read from the window and not
// from GetState.
TEST_F(HtmlToolTipTest, AnEmptyTextShowsNothingAndStillReachesTheShownState)
{
    rewrite.clear();
    tip.m_initialDelay = 0;
    Move(50, 50);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(Notifications(), 1);
    Tick(5000);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
}

TEST_F(HtmlToolTipTest, TheCursorMovedAwayBeforeTheDelayShowsNothing)
{
    Move(50, 50);
    // Moves the cursor without relaying a message, so the tip can learn of it only by asking for
    // the position when the delay ends. The tool covers (20, 20) to (220, 120) on the screen, and
    // (300, 200) lies outside it. No text is requested in that case either.
    marlevo::user::InjectMouseMove(POINT{300, 200});
    Tick(500);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_EQ(Notifications(), 0);
}

// ---- Finding tools ----

TEST_F(HtmlToolTipTest, OneToolWithAnEmptyRectangleCoversItsWindowTwoToolsNeverMatchIt)
{
    // An empty rectangle stands for the whole window as long as it is the window's single tool.
    // After a second one is added, (100, 50) finds nothing, although the empty tool is still
    // registered. Rectangles include their left and top edges and exclude the right and bottom
    // ones: with 10 to 20, the point 19 is inside and 20 is not.
    CHtmlToolTip::ToolInfo found;
    for (POINT p : {POINT{0, 0}, POINT{199, 99}, POINT{100, 50}}) {
        EXPECT_EQ(tip.FindToolWindow(p, found), tool);
        EXPECT_EQ(found.text, "registered");
    }
    CHtmlToolTip::ToolInfo part;
    part.rect = RECT{10, 10, 20, 20};
    part.text = "part";
    tip.AddTool(CWnd::FromHandle(tool), part);
    struct Case {
        POINT p;
        bool found;
    } cases[] = {{{10, 10}, true}, {{19, 19}, true}, {{20, 10}, false}, {{10, 20}, false}, {{9, 10}, false},
                 {{100, 50}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(tip.FindToolWindow(c.p, found) == tool, c.found);
        if (c.found) {
            EXPECT_EQ(found.text, "part");
        }
    }
}

TEST_F(HtmlToolTipTest, ADisabledWindowHasNoTip)
{
    // Enabling the window again finds the tool without a new AddTool call, so disabling just skips
    // the registration and does not remove it.
    CHtmlToolTip::ToolInfo found;
    EnableWindow(tool, FALSE);
    EXPECT_EQ(tip.FindToolWindow(POINT{50, 50}, found), nullptr);
    EnableWindow(tool, TRUE);
    EXPECT_EQ(tip.FindToolWindow(POINT{50, 50}, found), tool);
}

// A tool is identified by its window and rectangle. Both rectangles here are empty, so the second
// call replaces the text. Had it added another entry, the window would hold two tools with empty
// rectangles and the lookup would find neither.
TEST_F(HtmlToolTipTest, AddingAToolWithTheSameRectangleOverwritesIt)
{
    CHtmlToolTip::ToolInfo again;
    again.text = "again";
    tip.AddTool(CWnd::FromHandle(tool), again);
    CHtmlToolTip::ToolInfo found;
    ASSERT_EQ(tip.FindToolWindow(POINT{5, 5}, found), tool);
    EXPECT_EQ(found.text, "again");
}

// The opening angle bracket becomes a question mark so that a window title cannot start a tag in
// the description, which is itself HTML. Values of up to 25 characters stay whole. A longer one
// keeps its first 21 and gets a space and three dots, which makes 25 again.
TEST(HtmlToolTipDebug, ValuesAreEscapedAndCut)
{
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {{"<b>", "?b>"},
                 {"0123456789012345678901234", "0123456789012345678901234"},
                 {"01234567890123456789012345", "012345678901234567890 ..."},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CHtmlToolTip::EscapeDebugValue(c.value), c.expected);
    EXPECT_EQ(CHtmlToolTip::DebugInfoRow("X", "5"),
              "<tr><td width=70 bgcolor=buttonface>X</td><td width=130 bgcolor=window>5</td></tr>");
}

TEST_F(HtmlToolTipTest, TheDebugDescriptionNamesTheWindowItsOwnerAndTheCursor)
{
    SetWindowTextA(tool, "<tool title that runs on and on>");
    // The title shows both rules at once: its first character is replaced and the rest is cut
    // after "runs", the 21st character. The coordinates in the X and Y rows are those passed in
    // here.
    const std::string text = tip.BuildDebugInfo(POINT{7, 9});
    for (const char* row : {"<td width=70 bgcolor=buttonface>Title</td><td width=130 bgcolor=window>?tool title that runs ...",
                            "Has Tooltip</td><td width=130 bgcolor=window>Yes<",
                            "X</td><td width=130 bgcolor=window>7<", "Y</td><td width=130 bgcolor=window>9<",
                            "Width</td><td width=130 bgcolor=window>200<", "Window Owner"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("<table><tr><td><font color=darkblue>Window</font><table border=1>", 0), 0u);
}

// ---- Placement and region ----

TEST_F(HtmlToolTipTest, PlacementFlipsAndClampsNearTheScreenEdges)
{
    // The code's multiple of 16 names the edge with the tail: 0 top, 16 bottom, 32 left, 48 right.
    // The remainder says where along it: 0 near the start, 1 near the end, 2 in the middle. The
    // anchor is the window point placed on the cursor. For the 600 wide body at x 400, neither end
    // fits; centred, it would span 100 to 700, so it moves left by 60 and the anchor goes from 300
    // to 360.
    struct Case {
        UINT direction;
        POINT cursor;
        int bodyWidth;
        UINT expected;
        POINT anchor;
    } cases[] = {
        {16, {300, 5}, 100, 0, {16, 0}},         // no room above: below, tail on top
        {16, {300, 400}, 100, 16, {16, 96}},     // room above
        {0, {600, 300}, 100, 1, {84, 0}},        // right edge: tail near the right end
        {0, {400, 300}, 600, 2, {360, 0}},       // neither side fits: centred, moved to the right bound
        {2, {5, 300}, 100, 0, {5, 0}},           // closer than 16 to the left: left end, clamped
        {18, {635, 300}, 100, 17, {95, 96}},     // closer than 16 to the right: right end, clamped
        {32, {600, 100}, 100, 48, {116, 16}},    // no room on the right: tail on the right edge
        {99, {600, 100}, 100, 99, {0, 0}},       // no tail: top-left at the cursor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " at " << c.cursor.x << "," << c.cursor.y);
        // The rectangles are made afresh for each case because ComputePlacement changes the body
        // it is given, moving it down when the tail is on top.
        RECT body{0, 0, c.bodyWidth, 80};
        RECT text{12, 12, c.bodyWidth - 12, 68};
        RECT window{};
        POINT anchor{};
        EXPECT_EQ(tip.ComputePlacement(c.direction, c.cursor, body, window, text, anchor), c.expected);
        EXPECT_EQ(anchor.x, c.anchor.x);
        EXPECT_EQ(anchor.y, c.anchor.y);
        const int left = c.cursor.x - anchor.x;
        // Code 99 is left out of the bounds check because it is not clamped: at x 600 the 100 wide
        // body runs past the screen's 640.
        if (c.expected != 99) {
            EXPECT_GE(left, 0);
            EXPECT_LE(left + window.right, 640);
        }
        // The tail takes 16 pixels, so a tail on the top edge pushes the body down by that much,
        // while for the other codes the body starts at 0.
        EXPECT_EQ(body.top, c.expected < 16 ? 16 : 0);
    }
}

// Each case takes one point inside the tail and one in the same 16 pixel strip but away from it,
// so a region that simply filled the strip would fail. The sizes are those of a 100 by 80 body
// with the tail's 16 pixels added to the height, or to the width for tails at the sides.
TEST_F(HtmlToolTipTest, TheBalloonRegionHasRoundedCornersAndATailPerCode)
{
    struct Case {
        UINT direction;
        POINT anchor;
        POINT inTail;
        POINT outside;
    } cases[] = {
        {0, {16, 0}, {22, 10}, {2, 10}},
        {16, {16, 96}, {22, 86}, {2, 86}},
        {1, {84, 0}, {78, 10}, {98, 10}},
        {2, {50, 0}, {50, 8}, {40, 4}},
        {32, {0, 16}, {10, 22}, {10, 2}},
        {49, {116, 64}, {106, 58}, {106, 78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        const bool sideways = c.direction >= 32;
        HRGN region = tip.CreateBalloonRegion(c.direction, c.anchor.x, c.anchor.y, sideways ? 116 : 100,
                                              sideways ? 80 : 96);
        EXPECT_TRUE(PtInRegion(region, c.inTail.x, c.inTail.y));
        EXPECT_FALSE(PtInRegion(region, c.outside.x, c.outside.y));
        // The caller owns the region that CreateBalloonRegion returns and has to delete it.
        DeleteObject(region);
    }
    HRGN plain = tip.CreateBalloonRegion(99, 0, 0, 100, 80);
    EXPECT_FALSE(PtInRegion(plain, 0, 0)) << "a rounded corner";
    EXPECT_TRUE(PtInRegion(plain, 50, 40));
    DeleteObject(plain);
    HRGN tail = tip.CreateBalloonRegion(0, 16, 0, 100, 96);
    EXPECT_TRUE(PtInRegion(tail, 17, 8));
    DeleteObject(tail);
    // The point (17, 8) lay inside the tail a moment ago. With a width of 0 the tail vanishes
    // while the rest of the call is unchanged.
    tip.m_tailWidth = 0;
    HRGN noTail = tip.CreateBalloonRegion(0, 16, 0, 100, 96);
    EXPECT_FALSE(PtInRegion(noTail, 17, 8));
    DeleteObject(noTail);
}

TEST_F(HtmlToolTipTest, ShadowOffsetsGrowTheWindowAndZeroOffsetsKeepIt)
{
    tip.m_initialDelay = 0;
    tip.m_defaultBehaviour = CHtmlToolTip::kBehaviourRearm;
    Move(50, 80);
    const RECT shadowed = tip.GetWindowRectangle();
    tip.HideNow();
    // The offsets have to be set before the next move, since the window's size is worked out when
    // the tip is shown. The difference of 6 in both directions below is the default shadow offset.
    tip.m_shadowDx = tip.m_shadowDy = 0;
    Move(51, 80);
    const RECT plain = tip.GetWindowRectangle();
    EXPECT_EQ(shadowed.right, plain.right + 6);
    EXPECT_EQ(shadowed.bottom, plain.bottom + 6);
    CRect onScreen;
    GetWindowRect(tip, &onScreen);
    EXPECT_EQ(onScreen.Width(), plain.right);
}

// ---- Frames ----

TEST_F(HtmlToolTipTest, FramesArePremultipliedAndFadeWithTheTip)
{
    tip.m_initialDelay = 0;
    tip.m_defaultBehaviour = CHtmlToolTip::kBehaviourRearm;
    Move(50, 80);
    ASSERT_TRUE(IsWindowVisible(tip));
    const RECT body = tip.GetBodyRectangle();
    const int w = tip.GetWindowRectangle().right;
    const POINT inBody{(body.left + body.right) / 2, body.top + 3};
    // Two pixels to the right of the body is within the shadow's offset of 6, and 20 pixels down
    // is clear of the body's rounded top corner, so this pixel gets its alpha from the shadow
    // alone.
    const POINT inShadowOnly{body.right + 2, body.top + 20};
    // The frame is one row after another from the top, as wide as the window rectangle, so a
    // pixel's index is y times the width plus x.
    auto at = [&](const std::vector<DWORD>& frame, POINT p) { return frame[size_t(p.y) * size_t(w) + size_t(p.x)]; };
    int darkest = 0;
    for (int t : {0, 40, 100}) {
        SCOPED_TRACE(testing::Message() << "transparency " << t);
        const std::vector<DWORD> frame = tip.ComposeFrame(t);
        ASSERT_FALSE(frame.empty());
        // In premultiplied pixels the colours are already scaled by alpha, so none of them can
        // exceed it. A channel above alpha would give wrong colours when the frame is blended onto
        // the screen.
        for (DWORD pixel : frame) {
            const DWORD a = pixel >> 24;
            ASSERT_LE((pixel >> 16) & 0xFF, a);
            ASSERT_LE((pixel >> 8) & 0xFF, a);
            ASSERT_LE(pixel & 0xFF, a);
        }
        const DWORD balloon = at(frame, inBody);
        const DWORD shadow = at(frame, inShadowOnly);
        if (t == 0) {
            EXPECT_EQ(balloon >> 24, 255u);
            darkest = int(shadow >> 24);
            EXPECT_GT(darkest, 30) << "a shadow of darkness 50";
            EXPECT_LT(darkest, 160);
        } else if (t == 100) {
            EXPECT_EQ(balloon >> 24, 0u);
            EXPECT_EQ(shadow >> 24, 0u);
        } else {
            // Transparency is a percentage, so 40 leaves 60 percent of 255, which is an alpha of
            // 153.
            EXPECT_EQ(int(balloon >> 24), 60 * 255 / 100);
            EXPECT_LT(int(shadow >> 24), darkest) << "the shadow fades with the tip";
        }
        EXPECT_EQ(at(frame, POINT{0, 0}) >> 24, 0u) << "outside the balloon and its shadow";
    }
}

}  // namespace

namespace {

// Takes the largest difference among the three channels, so one colour that is far off cannot be
// hidden by two that match.
int ChannelDistance(COLORREF a, COLORREF b)
{
    return std::max({std::abs(int(GetRValue(a)) - int(GetRValue(b))), std::abs(int(GetGValue(a)) - int(GetGValue(b))),
                     std::abs(int(GetBValue(a)) - int(GetBValue(b)))});
}

// Computes the expected blend, with percent being the share of the upper colour. Integer division
// drops the fraction: 255 over 160 at 50 percent gives 207, not 207.5, which is one reason the
// comparison allows a small tolerance.
COLORREF Mix(COLORREF top, COLORREF under, int percent)
{
    auto mix = [&](int t, int u) { return (t * percent + u * (100 - percent)) / 100; };
    return RGB(mix(GetRValue(top), GetRValue(under)), mix(GetGValue(top), GetGValue(under)),
               mix(GetBValue(top), GetBValue(under)));
}

// What the screen shows through the tip: a coloured window lies behind its body.
TEST_F(HtmlToolTipTest, TheScreenShowsTheTipOverWhatLiesBehindLive)
{
    MessageSpy behindSpy;
    behindSpy.SetHandler(marlevo::testkit::PaintInWindowColour());
    constexpr COLORREF kGreen = RGB(0, 160, 0);
    constexpr COLORREF kBlue = RGB(0, 0, 200);
    // The window is 90 high and the cursor goes to screen y 100, so the tool remains the window
    // under the cursor while the tip above it covers the coloured area.
    HWND behind = marlevo::testkit::CreateColouredWindow(behindSpy, "behind", WS_POPUP | WS_VISIBLE, 0, 0, 640, 90,
                                                         nullptr, kGreen);
    PumpUntilIdle();
    tip.m_initialDelay = 0;
    Move(50, 80);
    ASSERT_TRUE(IsWindowVisible(tip));
    CRect window;
    GetWindowRect(tip, &window);
    const RECT body = tip.GetBodyRectangle();
    const POINT inBody{window.left + body.left + 5, window.top + (body.top + body.bottom) / 2};
    const POINT inShadow{window.left + body.right + 2, window.top + body.top + 20};
    // Guards the test's own geometry: if the body's middle were below the coloured window, the
    // blend would be compared with the wrong background.
    ASSERT_LT(inBody.y, 90);
    const COLORREF tipColour = GetSysColor(COLOR_INFOBK);
    constexpr int kTolerance = 3;  // rounding of the blend steps

    struct Case {
        int transparency;
        COLORREF under;
    } cases[] = {{0, kGreen}, {100, kGreen}, {50, kGreen}, {50, kBlue}, {100, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "transparency " << c.transparency);
        // The colour is kept in the window's user data, so changing it and repainting alters the
        // background without moving any window. The two cases with transparency 50 in a row show
        // that the tip blends with what is there now and not with a copy taken when it appeared.
        SetWindowLongPtrA(behind, GWLP_USERDATA, LONG_PTR(c.under));
        InvalidateRect(behind, nullptr, TRUE);
        tip.DrawTip(c.transparency);
        PumpUntilIdle();
        const COLORREF seen = HeadlessDesktop::Pixel(inBody.x, inBody.y);
        EXPECT_LE(ChannelDistance(seen, Mix(tipColour, c.under, 100 - c.transparency)), kTolerance)
            << std::hex << seen;
        const COLORREF shadow = HeadlessDesktop::Pixel(inShadow.x, inShadow.y);
        if (c.transparency == 100)
            EXPECT_EQ(shadow, c.under);
        else
            EXPECT_LT(GetGValue(shadow) + GetBValue(shadow), GetGValue(c.under) + GetBValue(c.under)) << "darker";
    }
    DestroyWindow(behind);
}

}  // namespace

#include "controls/html/HtmlLinkShell.h"
#include "platform/display/Screen.h"

namespace {

// Kept at namespace scope because the shell hook is a plain function pointer and cannot capture
// anything from the test. The test clears it before use.
std::vector<std::string> g_opened;

// Stands in for the shell call and records the target without opening anything. ShellExecute
// reports success with a value above 32, so 33 passes as a link that was opened.
INT_PTR RecordLink(HWND, const char*, const char* file, const char*, const char*, int)
{
    g_opened.push_back(file != nullptr ? file : "");
    return 33;
}

TEST_F(HtmlToolTipTest, AClickOnALinkOfTheShownTipFollowsItAndHides)
{
    SetHtmlLinkShell(&RecordLink);
    g_opened.clear();
    rewrite = "see <a href=\"https://example.invalid/help\">help</a> here";
    tip.m_initialDelay = 0;
    Move(50, 90);
    ASSERT_TRUE(IsWindowVisible(tip));
    ASSERT_EQ(tip.Drawer().hotAreas().size(), 1u);
    const RECT area = tip.Drawer().hotAreas()[0].rect;
    // Hot areas are in the tip's client coordinates, so the point is first converted to the screen
    // and then to the tool window. The message is addressed to the tool although the cursor is
    // over the tip, so the tip has to recognise its own link from the position.
    POINT onLink{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ClientToScreen(tip, &onLink);
    POINT inTool = onLink;
    ScreenToClient(tool, &inTool);
    MSG msg{tool, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inTool.x, inTool.y), 0, onLink};
    tip.HandleOwnerMessage(msg);
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://example.invalid/help"}));
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    // The same click with the tip hidden follows nothing.
    tip.HandleOwnerMessage(msg);
    EXPECT_EQ(g_opened.size(), 1u);
    // The hook outlives the test, so it is cleared here to keep later tests from calling the
    // recorder.
    SetHtmlLinkShell(nullptr);
}

// A drop-down combo box has an edit control as a child that covers most of it, so the window found
// under the cursor is not the one the tool was registered for. The lookup has to go on from the
// edit to the combo box.
TEST_F(HtmlToolTipTest, TheEditOfADropDownComboBoxFindsTheComboBoxsTools)
{
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 120, 200, tool,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    CHtmlToolTip::ToolInfo info;
    info.text = "combo";
    tip.AddTool(CWnd::FromHandle(combo), info);
    CHtmlToolTip::ToolInfo found;
    POINT inEdit{20, 15};  // tool coordinates, inside the combo box's edit
    POINT screen = inEdit;
    ClientToScreen(tool, &screen);
    ASSERT_NE(WindowFromPoint(screen), combo) << "the edit lies over the combo box";
    EXPECT_EQ(tip.FindToolWindow(inEdit, found), combo);
    EXPECT_EQ(found.text, "combo");
    DestroyWindow(combo);
}

// The bounds are those of the whole virtual screen.
TEST_F(HtmlToolTipTest, PlacementUsesTheWholeVirtualScreen)
{
    auto& screen = marlevo::display::Screen::instance();
    // The screen object is shared, so its configuration is copied here and put back at the end of
    // the test.
    const marlevo::display::ScreenConfig previous = screen.config();
    struct Case {
        int monitors;
        POINT cursor;
        UINT expected;
    } cases[] = {
        {1, {630, 300}, 1},   // one monitor: the right edge is near
        {2, {630, 300}, 0},   // two: the tip reaches onto the right monitor
        {2, {1275, 300}, 1},  // the right edge of the right monitor
        {2, {645, 5}, 0},     // near the top of the right monitor: below the cursor
        {2, {645, 470}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.monitors << " monitors at " << c.cursor.x << "," << c.cursor.y);
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 480}, 96, true}};
        if (c.monitors == 2)
            config.monitors.push_back({RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 480}, 96, false});
        screen.configure(config);
        RECT body{0, 0, 100, 80};
        RECT text{12, 12, 88, 68};
        RECT window{};
        POINT anchor{};
        EXPECT_EQ(tip.ComputePlacement(0, c.cursor, body, window, text, anchor), c.expected);
    }
    screen.configure(previous);
}

}  // namespace

namespace {

// A move in the same tool after the tip showed, by behaviour: whether the tip
// stays, and for how long the auto-hide then lets it stay.
TEST_F(HtmlToolTipTest, MovesInTheSameToolActAsTheBehaviourSays)
{
    struct Case {
        UINT behaviour;
        bool stays;
    } cases[] = {{0, false}, {CHtmlToolTip::kBehaviourKeep, true}, {CHtmlToolTip::kBehaviourFollow, true}};
    int x = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "behaviour " << c.behaviour);
        tip.HideNow();
        // The rearm flag is set just for this move, so that leaving the tools clears the memory of
        // the last displayed one. Without that, the next round would meet the same tool again and
        // show nothing. The behaviour under test is set right after.
        tip.m_defaultBehaviour = c.behaviour | CHtmlToolTip::kBehaviourRearm;
        Move(300 + x, 250, owner);  // off every tool: the displayed tool is forgotten
        tip.m_defaultBehaviour = c.behaviour;
        Move(++x, 50);
        Tick(500);
        ASSERT_EQ(tip.GetState(), CHtmlToolTip::kShown);
        Tick(1000);
        Move(x, 90);  // below the cursor, off the tip above it
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, c.stays);
        if (!c.stays)
            continue;
        if (c.behaviour & CHtmlToolTip::kBehaviourFollow) {
            CRect window;
            GetWindowRect(tip, &window);
            POINT cursor{x, 90};
            ClientToScreen(tool, &cursor);
            EXPECT_EQ(window.TopLeft(), CPoint(cursor));
        }
        // The tip has been visible for 1000 ms before the move and stays for 4990 ms after it,
        // 5990 in all. That is longer than the delay of 5000, so the count must have started again
        // at the move.
        Tick(4990);
        EXPECT_TRUE(IsWindowVisible(tip)) << "the auto-hide restarted with the move";
        Tick(10);
        EXPECT_FALSE(IsWindowVisible(tip));
    }
}

TEST_F(HtmlToolTipTest, TheMouseOverTheTipHidesItUnlessTheBehaviourKeepsIt)
{
    for (UINT behaviour : {0u, CHtmlToolTip::kBehaviourStayOverTip}) {
        SCOPED_TRACE(testing::Message() << "behaviour " << behaviour);
        tip.m_defaultBehaviour = behaviour | CHtmlToolTip::kBehaviourRearm;
        tip.m_initialDelay = 0;
        // Adding the behaviour to x gives the two rounds different positions, since a repeated one
        // would be ignored.
        Move(30 + int(behaviour), 90);
        ASSERT_TRUE(IsWindowVisible(tip));
        CRect window;
        GetWindowRect(tip, &window);
        const RECT body = tip.GetBodyRectangle();
        POINT onTip{window.left + (body.left + body.right) / 2, window.top + (body.top + body.bottom) / 2};
        // Move expects tool coordinates, so the middle of the tip is converted to them even though
        // it may lie outside the tool, and Move converts it back to the same screen point.
        ScreenToClient(tool, &onTip);
        Move(onTip.x, onTip.y);
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, behaviour != 0);
        tip.HideNow();
    }
}

TEST_F(HtmlToolTipTest, TheCursorOverTheTipIsTheArrowAndTheHandOverALink)
{
    rewrite = "plain <a href=\"x\">link</a>";
    tip.m_initialDelay = 0;
    Move(50, 90);
    ASSERT_TRUE(IsWindowVisible(tip));
    const RECT area = tip.Drawer().hotAreas().at(0).rect;
    struct Case {
        POINT at;
        bool hand;
    } cases[] = {{{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, true},
                 {{tip.GetTextRectangle().left + 1, (area.top + area.bottom) / 2}, false}};
    for (const Case& c : cases) {
        POINT screen = c.at;
        ClientToScreen(tip, &screen);
        // WM_SETCURSOR carries no position, so the tip has to ask where the cursor is, and the
        // cursor must be in place before the message is sent. The result 1 says the message was
        // handled, which keeps the default processing from setting another cursor.
        marlevo::user::InjectMouseMove(screen);
        EXPECT_EQ(tip.SendMessage(WM_SETCURSOR, WPARAM(tip.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
        EXPECT_EQ(GetCursor() == tip.Drawer().handCursor(), c.hand);
    }
}

}  // namespace

namespace {

// Fields whose mask bit is set stay the tool's own; the others take the tip's defaults.
TEST_F(HtmlToolTipTest, TheMaskKeepsTheToolsOwnFields)
{
    tip.m_initialDelay = 0;
    tip.m_defaultTransparency = 10;
    tip.m_defaultDirection = 16;
    struct Case {
        UINT mask;
        int transparency;
        UINT direction;
    } cases[] = {{0, 10, 16}, {CHtmlToolTip::kMaskTransparency, 30, 16}, {CHtmlToolTip::kMaskDirection, 10, 48}};
    int x = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask);
        CHtmlToolTip::ToolInfo info;
        info.mask = c.mask;
        info.transparency = 30;
        info.direction = 48;
        info.behaviour = CHtmlToolTip::kBehaviourRearm;
        info.text = "own";
        tip.AddTool(CWnd::FromHandle(tool), info);
        tip.m_defaultBehaviour = CHtmlToolTip::kBehaviourRearm;
        Move(++x, 60);
        ASSERT_TRUE(IsWindowVisible(tip));
        EXPECT_EQ(tip.GetCurrentTransparency(), c.transparency);
        EXPECT_EQ(tip.PendingTool().direction, c.direction);
        tip.HideNow();
    }
}

TEST_F(HtmlToolTipTest, InDebugModeTheTipDescribesTheWindowUnderTheCursor)
{
    tip.m_debug = 1;
    tip.m_initialDelay = 0;
    // With a notify window the handler would overwrite the description with rewrite before it
    // could be checked.
    tip.m_notify = nullptr;  // the description shows as built
    Move(33, 44);
    ASSERT_TRUE(IsWindowVisible(tip));
    const std::string& text = tip.PendingTool().text;
    EXPECT_EQ(text.rfind("<table>", 0), 0u);
    EXPECT_NE(text.find("X</td><td width=130 bgcolor=window>33<"), std::string::npos);
    EXPECT_NE(text.find("Y</td><td width=130 bgcolor=window>44<"), std::string::npos);
}

}  // namespace

#include "platform/base/SystemProfile.h"

// Declared outside the unnamed namespace on purpose: inside it, this would name a different
// function, local to this source, and the link would fail.
HINSTANCE MarlevoResources_htmltest();

namespace {

// The placement binds the multi-monitor calls by name: all seven give the
// virtual screen's bounds, any one missing the primary screen's.
TEST_F(HtmlToolTipTest, BoundsAreTheVirtualScreenOnlyWhenEveryMultiMonitorCallResolves)
{
    EXPECT_TRUE(CHtmlToolTip::ResolveMultiMonitorFunctions());
    for (const char* name : {"GetSystemMetrics", "MonitorFromWindow", "MonitorFromRect", "MonitorFromPoint",
                             "EnumDisplayMonitors", "GetMonitorInfoA", "EnumDisplayDevicesA"}) {
        WithholdExport("user32.dll", name);
        EXPECT_FALSE(CHtmlToolTip::ResolveMultiMonitorFunctions()) << name << " withheld";
        ResetSystemProfile();
    }
    auto& screen = marlevo::display::Screen::instance();
    const marlevo::display::ScreenConfig previous = screen.config();
    marlevo::display::ScreenConfig config;
    // The second monitor lies left of and above the first, so the virtual screen has a negative
    // origin and code that assumes (0, 0) fails. The union runs from -800, -100 to 640, 500. The
    // first monitor's second rectangle ends at 450 and the expected primary bounds at 480, so the
    // test also tells which of the two is used.
    config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 450}, 96, true},
                       {RECT{-800, -100, 0, 500}, RECT{-800, -100, 0, 500}, 96, false}};
    screen.configure(config);
    const RECT all = CHtmlToolTip::ScreenBounds(true);
    const RECT primary = CHtmlToolTip::ScreenBounds(false);
    screen.configure(previous);
    EXPECT_EQ(std::vector<LONG>({all.left, all.top, all.right, all.bottom}), std::vector<LONG>({-800, -100, 640, 500}));
    EXPECT_EQ(std::vector<LONG>({primary.left, primary.top, primary.right, primary.bottom}),
              std::vector<LONG>({0, 0, 640, 480}));
}

// Timer 260 steps an animated strip of the shown tip every 100 ms of the
// virtual clock; a strip of speed 5 shows its next frame on the screen every
// fifth tick, and nothing moves while the tip is hidden.
TEST_F(HtmlToolTipTest, TheAnimationTimerStepsAShownStripOnTheVirtualClock)
{
    tip.Drawer().m_resourceModule = MarlevoResources_htmltest();
    tip.m_initialDelay = 0;
    tip.m_autoHideDelay = 0;
    rewrite = "<ilst iddll=201 speed=5>";  // four 16-pixel frames: red, green, blue, black
    Move(50, 50);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    ASSERT_EQ(tip.Drawer().animations().size(), 1u);
    // Where the strip lies on the screen: the first opaque red pixel of the frame.
    const std::vector<DWORD> frame = tip.ComposeFrame(0);
    const int w = tip.GetWindowRectangle().right;
    // Frame pixels hold red in the high colour byte, while the COLORREF values compared further
    // down hold it in the lowest. The same red is therefore written differently in the two places.
    const auto red = std::find(frame.begin(), frame.end(), 0xFFFF0000u);
    ASSERT_NE(red, frame.end());
    CRect window;
    GetWindowRect(tip, &window);
    const int index = int(red - frame.begin());
    // Turns the index back into a column and a row, then goes 4 pixels inwards, so that the probe
    // stays inside the strip's 16 pixel frame whichever picture it shows.
    const POINT probe{window.left + index % w + 4, window.top + index / w + 4};
    auto seen = [&] {
        PumpUntilIdle();
        return HeadlessDesktop::Pixel(probe.x, probe.y);
    };
    EXPECT_EQ(seen(), RGB(255, 0, 0));
    // Four ticks of 100 ms are one short of the speed of 5, and the next 100 ms bring the second
    // picture. The 1500 ms after that are 15 ticks or three pictures, from 1 through 2 and 3 back
    // to 0.
    Tick(400);
    EXPECT_EQ(tip.Drawer().animations()[0].frame, 0) << "four ticks";
    EXPECT_EQ(seen(), RGB(255, 0, 0));
    Tick(100);
    EXPECT_EQ(tip.Drawer().animations()[0].frame, 1);
    EXPECT_EQ(seen(), RGB(0, 255, 0)) << "the fifth tick redrew the tip";
    Tick(1500);
    EXPECT_EQ(tip.Drawer().animations()[0].frame, 0) << "three more frames wrap to the first";
    EXPECT_EQ(seen(), RGB(255, 0, 0));

    // Leaves the strip in the middle of a picture, three ticks in. Two more would change the
    // frame, so if the timer went on during the 1000 ms of hiding, both the tick count and the
    // picture would show it.
    Tick(300);
    ASSERT_EQ(tip.Drawer().animations()[0].ticks, 3);
    Relay(WM_KEYDOWN);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    Tick(1000);
    EXPECT_EQ(tip.Drawer().animations()[0].ticks, 3) << "no steps while hidden";
    EXPECT_EQ(tip.Drawer().animations()[0].frame, 0);
}

}  // namespace
