// Gauges in a container control on the headless desktop: a pointer dragged
// with injected input through the application's loop, reported to the
// control's owner; a static gauge scrolling its content on the virtual
// clock through the control's graphics manager.
#include <cmath>

#include <gtest/gtest.h>

#include <afx.h>

#include "VisualCtrlFixture.h"
#include "platform/user/Inject.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTGaugeMessages.h"
#include "toolkit/gauges/KTStaticGaugeImpl.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;

// A static indicator whose content is 300 units wide.
class WideIndicator : public CKTStaticGaugeImpl {
public:
    void OnDraw(CKTGraphicsManager*, const CKTRect&, DWORD) override {}
    CKTSize GetDefaultSize() override { return CKTSize(100, 20); }
    CKTSize GetContentSize(CKTGraphicsManager*) override { return CKTSize(300, 20); }
};

void RunGaugeClock(DWORD ms)
{
    for (DWORD done = 0; done < ms; done += 25) {
        HeadlessDesktop::AdvanceTime(25);
        PumpTranslated();
    }
}

// A client point of the control at an angle of the dial centred at (100, 100).
POINT DialPoint(const VisualCtrlFixture& f, double degrees, double radius)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    return f.Screen(static_cast<int>(100 + radius * std::cos(a)), static_cast<int>(100 - radius * std::sin(a)));
}

}  // namespace

TEST(KTGaugeCtrlInput, ScriptedDragOfADialPointer)
{
    VisualCtrlFixture f;
    f.container().RemoveAll();
    auto* gauge = new CKTCircularGaugeImpl;
    gauge->SetRect(CKTRect(25, 175, 25, 175));  // centre (100, 100)
    gauge->SetInteractive(TRUE);
    gauge->SetID(42);
    f.container().Add(gauge);
    ASSERT_TRUE(gauge->SetValue(50));  // straight up
    f.spy.Clear();

    InjectMouseMove(DialPoint(f, 90, 40));
    InjectMouseButton(MouseButton::Left, true);
    PumpTranslated();
    EXPECT_TRUE(gauge->IsCaptured()) << "pressed on the needle";
    InjectMouseMove(DialPoint(f, 0, 40));
    PumpTranslated();
    RunGaugeClock(50);
    InjectMouseMove(DialPoint(f, -30, 40));
    PumpTranslated();
    InjectMouseButton(MouseButton::Left, false);
    PumpTranslated();

    EXPECT_NEAR(gauge->GetValue(0), 50 + 120.0 / 270.0 * 100, 1.0) << "dragged to -30 degrees";
    EXPECT_FALSE(gauge->IsCaptured());
    EXPECT_EQ(f.spy.Count("parent", VIVI_ON_GAUGE_START_TRACK), 1);
    EXPECT_EQ(f.spy.Count("parent", VIVI_ON_GAUGE_TRACK), 2);
    EXPECT_EQ(f.spy.Count("parent", VIVI_ON_GAUGE_FINISH_TRACK), 1);
    EXPECT_EQ(f.spy.Count("parent", VIVI_ON_GAUGE_CANCEL_TRACK), 0);
}

TEST(KTGaugeCtrlInput, ScrollingLoopsFinishesStopsAndPauses)
{
    VisualCtrlFixture f;
    auto* indicator = new WideIndicator;
    indicator->SetRect(CKTRect(10, 110, 10, 30));
    f.container().Add(indicator);

    // A non-looping run posts the finish once.
    ASSERT_TRUE(indicator->StartScrolling(1.0, 0.0, TRUE, 0));
    EXPECT_FALSE(indicator->StartScrolling(1.0, 0.0, TRUE, 0)) << "one runs already";
    RunGaugeClock(1200);
    EXPECT_EQ(indicator->GetScrollOffset(), 200.0) << "the part that does not fit";
    EXPECT_EQ(indicator->GetAnimationState(), CKTStaticGaugeImpl::kIdle);
    EXPECT_EQ(f.spy.Count("parent", VIVI_ON_GAUGE_SCROLL_FINISHED), 1);

    // A looping run goes back after its delay; a stopped one posts nothing.
    f.spy.Clear();
    indicator->StopScrolling(TRUE);
    EXPECT_EQ(indicator->GetScrollOffset(), 0.0) << "reset";
    ASSERT_TRUE(indicator->StartScrolling(1.0, 0.5, TRUE, CKTStaticGaugeImpl::kScrollLoop));
    RunGaugeClock(1200);
    EXPECT_EQ(indicator->GetScrollOffset(), 200.0) << "waiting out the delay at the far end";
    RunGaugeClock(1500);
    EXPECT_EQ(indicator->GetScrollOffset(), 0.0) << "back after the delay";
    indicator->StopScrolling(TRUE);
    RunGaugeClock(2000);
    EXPECT_EQ(indicator->GetAnimationState(), CKTStaticGaugeImpl::kIdle);
    EXPECT_EQ(f.spy.Count("parent", VIVI_ON_GAUGE_SCROLL_FINISHED), 0);

    // A hover pause resumes for the rest, in its share of the time.
    ASSERT_TRUE(indicator->StartScrolling(1.0, 0.0, TRUE, CKTStaticGaugeImpl::kScrollPauseOnHover, 3));
    RunGaugeClock(500);
    indicator->OnMouseMove(CKTPoint(20, 20));
    EXPECT_TRUE(indicator->IsScrollPaused());
    const double reached = indicator->GetScrollOffset();
    ASSERT_GT(reached, 0.0);
    indicator->OnMouseLeave();
    EXPECT_NEAR(indicator->GetPointer(0)->GetLastRequest().seconds, (200.0 - reached) / 200.0, 1e-9);
    RunGaugeClock(1000);
    EXPECT_EQ(indicator->GetScrollOffset(), 200.0);

    // Content that fits does not scroll.
    indicator->SetRect(CKTRect(0, 400, 10, 30));
    indicator->StopScrolling(TRUE);
    EXPECT_FALSE(indicator->StartScrolling(1.0, 0.0, TRUE, 0));
    EXPECT_EQ(indicator->GetAnimationState(), CKTStaticGaugeImpl::kIdle);
}

// With several scales the band under the point decides, through the owner
// control's graphics manager; the first band that holds it wins.
TEST(KTGaugeCtrlInput, ScaleHitTestThroughTheControlsManager)
{
    VisualCtrlFixture f;
    auto* gauge = new CKTCircularGaugeImpl;
    gauge->SetRect(CKTRect(0, 200, 0, 200));  // centre (100, 100), radius 99
    f.container().Add(gauge);
    EXPECT_EQ(gauge->HitTestScale(CKTPoint(100, 20)), 0) << "one scale";
    gauge->SetScaleOffsetFromFrame(30, 0);
    const int outer = gauge->AddScale();
    gauge->SetScaleOffsetFromFrame(0, outer);
    EXPECT_EQ(gauge->HitTestScale(CKTPoint(100, 100 - 80)), outer) << "outside scale 0's band";
    EXPECT_EQ(gauge->HitTestScale(CKTPoint(100, 100 - 50)), 0) << "inside both: the first";

    CKTCircularGaugeImpl alone;
    alone.SetRect(CKTRect(0, 200, 0, 200));
    alone.AddScale();
    EXPECT_EQ(alone.HitTestScale(CKTPoint(100, 20)), 0) << "no control, no manager";
}
