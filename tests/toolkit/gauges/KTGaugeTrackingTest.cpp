/*
 * Checks how a gauge turns mouse and keyboard input into pointer values and into messages for its
 * owner window. The fixture routes these messages to a recording owner, whose answer function can
 * handle a message or change the value it carries. The tests feed events to the gauge directly and
 * then compare the names of the messages, their order and the final value. Clicks reach their
 * owners after the queue is pumped, while tracking messages are read straight away.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GaugeTestKinds.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using Names = std::vector<std::string>;

namespace {

// A gauge with one pointer at 50, owned by a recording window.
struct TrackingFixture {
    // The routing is in place before the gauge gets its owner, so that no message can go past the
    // recorder. The pointer then starts at 50, a value the tables rely on.
    TrackingFixture()
    {
        RouteGaugeMessages(spy, {&owner});
        gauge.SetID(7);
        gauge.SetOwnerWnd(owner.get());
        gauge.AddTestPointer();
        gauge.SetValue(50.0);
    }
    // Takes the owner away while its window still exists; the members are destroyed after this
    // body has run.
    ~TrackingFixture() { gauge.SetOwnerWnd(nullptr); }

    // The order of the members matters: the owner is built from the spy, so the spy comes first,
    // and the gauge comes last so that it is destroyed before the others.
    HeadlessDesktop desktop;
    MessageSpy spy;
    GaugeOwner owner{spy};
    ScriptedGauge gauge;
};

}  // namespace

TEST(KTGaugeTracking, MouseTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The gauge maps x straight to a value, so a press at x 80 means 80 on the scale of 0 to 100.
    struct Step {
        char kind;  // d down, m move, u up
        double x;
    };
    // A null answer stands for an owner that handles nothing. Two rules need numbers: a press at
    // 50 followed by a move to 53 is 3 units, under the limit of 4, and ends in CANCEL. Moves to
    // 60, 120 and 130 give the values 60, 100 and 100, so the third sends no TRACK.
    struct Case {
        const char* why;
        std::vector<Step> steps;
        GaugeOwner::Answer answer;
        Names messages;
        double value;
    } cases[] = {
        {"press on the pointer and release: start and cancel", {{'d', 51}, {'u', 52}}, nullptr, {"START", "CANCEL"},
         50},
        {"press off the pointer: the value jumps at once, finish on release", {{'d', 80}, {'u', 80}}, nullptr,
         {"START", "FINISH"}, 80},
        {"a handled start keeps the pointer, moves still drag",
         {{'d', 80}, {'m', 70}, {'u', 70}},
         [](const std::string& name, double&) { return name == "START" ? 1 : 0; },
         {"START", "TRACK", "FINISH"}, 70},
        {"a drag of the pointer past the end clamps; TRACK once per new value",
         {{'d', 50}, {'m', 60}, {'m', 120}, {'m', 130}, {'u', 140}}, nullptr,
         {"START", "TRACK", "TRACK", "FINISH"}, 100},
        {"a move within 4 units of the press on the pointer is no drag", {{'d', 50}, {'m', 53}, {'u', 53}}, nullptr,
         {"START", "CANCEL"}, 50},
        {"a finish handler's value is taken",
         {{'d', 80}, {'u', 80}},
         [](const std::string& name, double& value) {
             // The value is passed by reference and the return of 1 says that the message was
             // handled; both are needed for 33 to replace 80.
             if (name == "FINISH") value = 33;
             return name == "FINISH" ? 1 : 0;
         },
         {"START", "FINISH"}, 33},
        {"a handler's value that is not a number is ignored",
         {{'d', 50}, {'m', 60}, {'u', 60}},
         [nan](const std::string&, double& value) {
             // NaN is offered in reply to every message, START and TRACK included, and the dragged
             // value of 60 must survive them all.
             value = nan;
             return 1;
         },
         {"START", "TRACK", "FINISH"}, 60},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, so the pointer is back at 50 and the list of messages is
        // empty.
        TrackingFixture f;
        f.owner.answer = c.answer;
        for (const Step& step : c.steps) {
            const CKTPoint point(step.x, 10);
            if (step.kind == 'd') EXPECT_TRUE(f.gauge.OnMouseDown(0, point)) << c.why;
            if (step.kind == 'm') f.gauge.OnMouseMove(point);
            if (step.kind == 'u') f.gauge.OnMouseUp(0, point);
            // Looks at the value between press and release, where the final check could not tell a
            // jump on press from one on release. Rows with an answer function are left out, since
            // a handler may hold the pointer back.
            if (step.kind == 'd' && c.answer == nullptr && step.x == 80)
                EXPECT_EQ(f.gauge.GetValue(0), 80.0) << "jumped on press: " << c.why;
        }
        EXPECT_EQ(f.owner.Names(), c.messages) << c.why;
        EXPECT_EQ(f.gauge.GetValue(0), c.value) << c.why;
        EXPECT_FALSE(f.gauge.IsCaptured()) << c.why;
        for (const GaugeMessage& message : f.owner.messages) EXPECT_EQ(message.id, 7u) << c.why;
    }
}

TEST(KTGaugeTracking, StatesAndRefusals)
{
    TrackingFixture f;
    EXPECT_TRUE(f.gauge.OnMouseDown(0, CKTPoint(50, 10)));
    EXPECT_TRUE(f.gauge.IsCaptured()) << "armed";
    // Button 1 did not start the tracking, so its release must neither end it nor send a message.
    f.gauge.OnMouseUp(1, CKTPoint(50, 10));
    EXPECT_TRUE(f.gauge.IsCaptured()) << "another button's release is ignored while tracking";
    f.gauge.OnCancelMode();
    EXPECT_FALSE(f.gauge.IsCaptured());
    EXPECT_EQ(f.owner.Names(), (Names{"START", "CANCEL"}));

    // Emptied so that the check after the refused presses can require that none of them sent
    // anything.
    f.owner.messages.clear();
    EXPECT_FALSE(f.gauge.OnMouseDown(0, CKTPoint(50, 60))) << "outside the scale's area";
    EXPECT_FALSE(f.gauge.OnMouseDown(1, CKTPoint(50, 10))) << "right button";
    f.gauge.SetEnabled(FALSE);
    EXPECT_FALSE(f.gauge.OnMouseDown(0, CKTPoint(50, 10))) << "disabled";
    EXPECT_TRUE(f.owner.messages.empty());
    f.gauge.SetEnabled(TRUE);

    // A drag the gauge does not allow keeps the pointer; the finish tells its value.
    f.gauge.allowed = [](double value) { return value < 90; };
    // The press arms a drag, but 95 fails the test for values below 90. The pointer stays and no
    // TRACK is sent, yet the release reports FINISH and not CANCEL, because the mouse did move far
    // enough to drag.
    EXPECT_TRUE(f.gauge.OnMouseDown(0, CKTPoint(50, 10)));
    f.gauge.OnMouseMove(CKTPoint(95, 10));
    EXPECT_EQ(f.gauge.GetValue(0), 50.0);
    f.gauge.OnMouseUp(0, CKTPoint(95, 10));
    ASSERT_EQ(f.owner.Names(), (Names{"START", "FINISH"}));
    EXPECT_EQ(f.owner.messages[1].value, 50.0);
    EXPECT_EQ(f.gauge.GetValue(0), 50.0);
}

TEST(KTGaugeTracking, NoOwnerSendsNothingAndStillTracks)
{
    HeadlessDesktop desktop;
    ScriptedGauge gauge;
    gauge.AddTestPointer();
    double value = 5;
    // With no owner there is nobody to handle the event, so it answers FALSE. The press below must
    // move the pointer all the same, from 0 to 30.
    EXPECT_FALSE(gauge.FireTrackEvent(VIVI_ON_GAUGE_FINISH_TRACK, value, CKTPoint()));
    EXPECT_TRUE(gauge.OnMouseDown(0, CKTPoint(30, 10)));
    EXPECT_EQ(gauge.GetValue(0), 30.0);
    gauge.OnMouseUp(0, CKTPoint(30, 10));
    EXPECT_FALSE(gauge.IsCaptured());
}

TEST(KTGaugeTracking, KeyboardTable)
{
    struct Case {
        double from;
        UINT key;
        BOOL handled;
        double to;
        const char* why;
    } cases[] = {
        {98, VK_RIGHT, TRUE, 100, "step 5 from 98 stops at 100"},
        {98, VK_ADD, TRUE, 100, "the keypad's plus too"},
        {100, VK_RIGHT, FALSE, 100, "right at the finish"},
        {100, VK_END, FALSE, 100, "end at the finish"},
        {40, VK_END, TRUE, 100, "end"},
        {40, VK_HOME, TRUE, 0, "home"},
        {3, VK_LEFT, TRUE, 0, "left stops at the start"},
        {40, VK_SUBTRACT, TRUE, 35, "the keypad's minus"},
        {40, VK_UP, FALSE, 40, "up is not handled"},
        {40, VK_DOWN, FALSE, 40, "down is not handled"},
    };
    for (const Case& c : cases) {
        TrackingFixture f;
        f.gauge.SetValue(c.from);
        // A key counts as handled when it moves the pointer: right from 98 does, although it stops
        // short of a full step, and right from 100 does not.
        EXPECT_EQ(f.gauge.OnKeyboardDown(c.key, 1, 0), c.handled) << c.why;
        EXPECT_EQ(f.gauge.GetValue(0), c.to) << c.why;
        // A key press is complete in itself, so it sends a FINISH with no START before it, and an
        // unhandled key sends nothing.
        EXPECT_EQ(f.owner.Names(), c.handled ? Names{"FINISH"} : Names{}) << c.why;
    }
    TrackingFixture f;
    f.gauge.SetInteractive(FALSE);
    EXPECT_FALSE(f.gauge.OnKeyboardDown(VK_END, 1, 0)) << "not interactive";
}

TEST(KTGaugeTracking, ClickGoesToTheOwnerAndItsOwner)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    GaugeOwner top(spy, "top");
    // The owner window is created with this one as its own owner, which lets the test see the
    // click arrive at both levels.
    GaugeOwner owner(spy, "owner", top.hwnd());
    RouteGaugeMessages(spy, {&top, &owner});
    ScriptedGauge gauge;
    gauge.SetID(3);
    gauge.SetOwnerWnd(owner.get());
    // The accessibility switch is global to the process, so it is kept here and put back at the
    // end of the test.
    const BOOL accessibility = globalData.bAccessibility;
    globalData.BindNotifyWinEvent(TRUE);
    marlevo::user::ResetWinEvents();

    // The coordinates are awkward on purpose: 12.7 is not whole and 70000 does not fit into 16
    // bits. The click must still arrive.
    gauge.NotifyOwner(CKTPoint(12.7, 70000));
    PumpUntilIdle();
    EXPECT_EQ(owner.Names(), Names{"CLICK"});
    EXPECT_EQ(top.Names(), Names{"CLICK"});
    EXPECT_GE(marlevo::user::TakeWinEvents().size(), 2u) << "state change and focus of an interactive gauge";

    // The flag holds for a single click: the count stays at 1 after the next one and rises to 2
    // with the one after that.
    gauge.SetSkipNextClick(TRUE);
    gauge.NotifyOwner(CKTPoint(1, 1));
    PumpUntilIdle();
    EXPECT_EQ(owner.messages.size(), 1u) << "swallowed once";
    gauge.NotifyOwner(CKTPoint(1, 1));
    PumpUntilIdle();
    EXPECT_EQ(owner.messages.size(), 2u);
    globalData.BindNotifyWinEvent(accessibility);
    gauge.SetOwnerWnd(nullptr);
}
