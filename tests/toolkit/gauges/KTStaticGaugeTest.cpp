/*
 * Tests a static gauge frame's flashing, opacity, clicks and drawing. The flash test steps a
 * virtual clock, the click test reads the messages its owner receives, and the draw test compares
 * the lines a recording graphics manager logs. Each test builds its own frame, but settings pile
 * up within a test, so the order of its steps matters.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GaugeTestKinds.h"
#include "RecordingGraphicsManager.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/gauges/KTStaticFrameImpl.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Pumps after moving the clock so that whatever the new time made due is handled before the caller
// looks at the frame.
void AdvanceFlashClock(DWORD ms)
{
    HeadlessDesktop::AdvanceTime(ms);
    PumpUntilIdle();
}

// Draws with a fresh manager per call, so back ends can be compared without leftovers from an
// earlier drawing.
std::vector<std::string> FrameLog(CKTStaticFrameImpl& frame, int backEnd, DWORD pass = 1)
{
    RecordingGraphicsManager gm;
    gm.SetType(backEnd);
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    // Empties the log of anything the setup recorded; what is read later comes from OnDraw alone.
    gm.TakeLog();
    frame.OnDraw(&gm, frame.GetRect(), pass);
    std::vector<std::string> log;
    // Resource lines are dropped so that the size of the result counts drawing calls.
    for (std::string& line : gm.TakeLog())
        if (!line.starts_with("Destroy") && !line.starts_with("Create")) log.push_back(line);
    return log;
}

}  // namespace

TEST(KTStaticGaugeFlash, TogglesAtSixTicksAndStopsAtTheSeventh)
{
    HeadlessDesktop desktop;
    CKTStaticFrameImpl frame;
    frame.StartFlashing(0, 0);
    EXPECT_EQ(frame.GetAnimationState(), CKTStaticGaugeImpl::kIdle) << "a period of 0 does nothing";
    frame.StartFlashing(500, 3);
    ASSERT_EQ(frame.GetAnimationState(), CKTStaticGaugeImpl::kFlashing);
    // Must come while the frame is flashing: this start is to be ignored, not to replace the 500
    // ms period.
    frame.StartFlashing(100, 0);
    std::vector<int> phases;
    // Three flashes are three on and off pairs, so ticks 1 to 6 alternate and tick 7 leaves the
    // frame off.
    for (int tick = 1; tick <= 7; ++tick) {
        AdvanceFlashClock(500);
        phases.push_back(frame.IsFlashOn() ? 1 : 0);
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 0, 1, 0, 1, 0, 0})) << "the second start kept the first period";
    EXPECT_EQ(frame.GetAnimationState(), CKTStaticGaugeImpl::kIdle);
    AdvanceFlashClock(500);
    EXPECT_FALSE(frame.IsFlashOn());
}

TEST(KTStaticGaugeOpacity, ANaNOpacityIsRefused)
{
    CKTStaticFrameImpl frame;
    frame.SetOpacity(0.4);
    // NaN compares unequal even to itself, so a stored one would fail the check below.
    frame.SetOpacity(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(frame.GetOpacity(), 0.4);
}

TEST(KTStaticGaugeClick, OnReleaseAndNotAfterACancel)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    GaugeOwner owner(spy);
    RouteGaugeMessages(spy, {&owner});
    CKTStaticFrameImpl frame;
    frame.SetOwnerWnd(owner.get());
    frame.SetInteractive(TRUE);
    EXPECT_TRUE(frame.OnMouseDown(0, CKTPoint(5, 5)));
    frame.OnCancelMode();
    frame.OnMouseUp(0, CKTPoint(5, 5));
    // Without pumping, a click still waiting in the queue would go unnoticed and the check would
    // pass wrongly.
    PumpUntilIdle();
    EXPECT_TRUE(owner.messages.empty()) << "cancelled";
    EXPECT_TRUE(frame.OnMouseDown(0, CKTPoint(5, 5)));
    // Released at another point than the press, which still counts as one click.
    frame.OnMouseUp(0, CKTPoint(6, 7));
    PumpUntilIdle();
    EXPECT_EQ(owner.Names(), std::vector<std::string>{"CLICK"});
    frame.SetOwnerWnd(nullptr);
}

TEST(KTStaticFrameDraw, SkipsRadiusDashesAndTheGdiSecondOutline)
{
    CKTStaticFrameImpl frame;
    EXPECT_TRUE(FrameLog(frame, CKTGraphicsManager::kGdi).empty()) << "an empty rectangle";
    // Left, right, top, bottom: 100 wide and 50 high. Set before hiding the frame, or the empty
    // rectangle alone would explain an empty log.
    frame.SetRect(CKTRect(10, 110, 20, 70));
    frame.SetVisible(FALSE);
    EXPECT_TRUE(FrameLog(frame, CKTGraphicsManager::kGdi).empty()) << "invisible";
    frame.SetVisible(TRUE);
    EXPECT_TRUE(FrameLog(frame, CKTGraphicsManager::kGdi, 2).empty()) << "a pass it does not draw in";
    EXPECT_EQ(frame.GetDefaultSize(), CKTSize(100, 100));

    std::vector<std::string> gdi = FrameLog(frame, CKTGraphicsManager::kGdi);
    ASSERT_EQ(gdi.size(), 2u) << "no fill brush: the outline and the second one inside";
    EXPECT_NE(gdi[0].find("w=1 solid"), std::string::npos) << "a default style draws a solid line: " << gdi[0];
    EXPECT_EQ(FrameLog(frame, CKTGraphicsManager::kDirect2D).size(), 1u) << "once on the other back ends";

    frame.SetCornerRadius(5);
    frame.SetScaleRatio(CKTSize(2, 2));
    std::vector<std::string> rounded = FrameLog(frame, CKTGraphicsManager::kDirect2D);
    ASSERT_EQ(rounded.size(), 1u);
    EXPECT_NE(rounded[0].find("DrawRoundedRectangle"), std::string::npos);
    // Both the radius (5 x 2 = 10) and the line width (1 x 2 = 2) follow the ratio.
    EXPECT_NE(rounded[0].find("10,10"), std::string::npos) << "radius 5 at ratio 2: " << rounded[0];
    EXPECT_NE(rounded[0].find("w=2"), std::string::npos) << rounded[0];

    CKTStrokeStyle dashed;
    dashed.SetDashStyle(1);
    frame.SetStrokeStyle(dashed);
    rounded = FrameLog(frame, CKTGraphicsManager::kDirect2D);
    ASSERT_EQ(rounded.size(), 1u);
    EXPECT_NE(rounded[0].find("dash1"), std::string::npos) << rounded[0];
}
