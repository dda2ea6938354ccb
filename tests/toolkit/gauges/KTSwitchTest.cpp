// The switch on the virtual clock with an owner that records the gauge
// messages: states, clicks held until the slide ends, keys by orientation,
// the thumb's way along the smooth-stop slide, colour states, the label's
// fade on a copy of its brush, accessibility, and the drawn shapes of the
// six styles on the recording graphics manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GaugeTestKinds.h"
#include "RecordingGraphicsManager.h"
#include "platform/a11y/Accessible.h"
#include "platform/base/SystemProfile.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/gauges/KTSwitchImpl.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// A switch of the given size at (10, 20), owned by a recording window,
// sliding on the platform's animation manager.
class SwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileAnimationManager(true);
        CKTAnimationManager::ResetWindowsAnimationAvailability();
        RouteGaugeMessages(spy, {&owner});
        sw.SetOwnerWnd(owner.get());
        Place(100, 30);
    }
    void TearDown() override
    {
        sw.StopAnimation(FALSE);
        sw.SetOwnerWnd(nullptr);
        ResetSystemProfile();
        CKTAnimationManager::ResetWindowsAnimationAvailability();
    }
    void Place(double width, double height) { sw.SetRect(CKTRect(10, 10 + width, 20, 20 + height)); }
    // Moves the virtual clock on in the platform timer's 16 ms ticks.
    static void Run(int milliseconds)
    {
        for (int done = 0; done < milliseconds; done += 16) {
            HeadlessDesktop::AdvanceTime(16);
            PumpUntilIdle();
        }
    }
    int Clicks()
    {
        PumpUntilIdle();
        int n = 0;
        for (const std::string& name : owner.Names()) n += name == "CLICK";
        return n;
    }
    LPARAM LastClick() const { return owner.messages.back().lParam; }

    HeadlessDesktop desktop;
    MessageSpy spy;
    GaugeOwner owner{spy};
    CKTSwitchImpl sw;
};

VARIANT Self()
{
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

}  // namespace

TEST_F(SwitchTest, DefaultsAndTheCappedAnimationTime)
{
    EXPECT_FALSE(sw.GetState());
    EXPECT_EQ(sw.GetAnimationTime(), 200);
    EXPECT_EQ(sw.GetLabelOn(), "On");
    EXPECT_EQ(sw.GetLabelOff(), "Off");
    EXPECT_EQ(sw.GetDrawFlags(), DWORD(CKTBaseVisualObject::kDrawDynamic));
    EXPECT_EQ(sw.GetDefaultSize(), CKTSize(50, 20)) << "without labels";
    const struct {
        int asked, kept;
    } times[] = {{5000, 3000}, {3000, 3000}, {0, 0}, {-5, 0}};
    for (const auto& row : times) {
        sw.SetAnimationTime(row.asked);
        EXPECT_EQ(sw.GetAnimationTime(), row.kept) << row.asked;
    }
}

// A click on an active switch slides the thumb and reports the click with
// its point when the slide ends; a second click while it slides ends the
// first slide (reporting its click) and slides back from the far end.
TEST_F(SwitchTest, ClicksAreReportedWhenTheSlideEnds)
{
    sw.NotifyOwner(CKTPoint(30, 25));
    EXPECT_TRUE(sw.GetState());
    EXPECT_TRUE(sw.IsAnimationRunning());
    EXPECT_EQ(Clicks(), 0) << "held while the thumb slides";
    Run(96);
    const CKTRect halfway = sw.GetLayout().thumb;

    sw.NotifyOwner(CKTPoint(31, 26));
    EXPECT_FALSE(sw.GetState());
    EXPECT_EQ(Clicks(), 1) << "the first slide ended with its click";
    EXPECT_EQ(LastClick(), MAKELPARAM(30, 25));
    ASSERT_TRUE(sw.IsAnimationRunning()) << "a new slide";
    EXPECT_EQ(sw.GetSlide(), 1.0);
    const CKTSwitchImpl::Layout start = sw.GetLayout();
    EXPECT_DOUBLE_EQ(start.thumb.right, sw.GetRect().right - 0.5) << "starts from the on end, not from halfway";
    EXPECT_LT(halfway.right, start.thumb.right);

    Run(240);
    EXPECT_FALSE(sw.IsAnimationRunning());
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(LastClick(), MAKELPARAM(31, 26));
    EXPECT_DOUBLE_EQ(sw.GetLayout().thumb.left, sw.GetRect().left + 0.5) << "at rest at the off end";
}

// Nothing slides without time, on a hidden, disabled or too narrow
// switch: the state changes at once, and a click (which a disabled switch
// does not act on) is reported at once.
TEST_F(SwitchTest, WithoutASlideTheStateAndTheClickComeAtOnce)
{
    const struct {
        const char* why;
        int time;
        BOOL visible, enabled;
        double width;
        BOOL toggles;
    } rows[] = {
        {"no animation time", 0, TRUE, TRUE, 100, TRUE},
        {"hidden", 200, FALSE, TRUE, 100, TRUE},
        {"narrower than 1", 200, TRUE, TRUE, 0.5, TRUE},
        {"disabled", 200, TRUE, FALSE, 100, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        CKTSwitchImpl other;
        other.SetOwnerWnd(owner.get());
        other.SetRect(CKTRect(0, row.width, 0, 30));
        other.SetAnimationTime(row.time);
        other.SetVisible(row.visible);
        other.SetEnabled(row.enabled);
        owner.messages.clear();
        other.SetState(TRUE, TRUE, TRUE);
        EXPECT_TRUE(other.GetState());
        EXPECT_FALSE(other.IsAnimationRunning());
        other.NotifyOwner(CKTPoint(5, 6));
        EXPECT_EQ(other.GetState(), !row.toggles);
        EXPECT_FALSE(other.IsAnimationRunning());
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(LastClick(), MAKELPARAM(5, 6));
        other.SetOwnerWnd(nullptr);
    }
}

// Left and Right work on a switch wider than high, Up and Down on one
// higher than wide; a square switch lies horizontally but takes no arrow;
// Space always toggles. A key's click has no point.
TEST_F(SwitchTest, KeysByOrientation)
{
    const struct {
        double width, height;
        BOOL from;
        UINT key;
        BOOL handled, to;
    } rows[] = {
        {100, 30, FALSE, VK_RIGHT, TRUE, TRUE},  {100, 30, TRUE, VK_LEFT, TRUE, FALSE},
        {100, 30, TRUE, VK_RIGHT, FALSE, TRUE},  {100, 30, FALSE, VK_DOWN, FALSE, FALSE},
        {30, 100, FALSE, VK_DOWN, TRUE, TRUE},   {30, 100, TRUE, VK_UP, TRUE, FALSE},
        {30, 100, FALSE, VK_RIGHT, FALSE, FALSE}, {40, 40, FALSE, VK_RIGHT, FALSE, FALSE},
        {40, 40, FALSE, VK_DOWN, FALSE, FALSE},  {40, 40, FALSE, VK_SPACE, TRUE, TRUE},
        {100, 30, TRUE, VK_SPACE, TRUE, FALSE},
    };
    sw.SetAnimationTime(0);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " key " << row.key);
        Place(row.width, row.height);
        sw.SetState(row.from, FALSE, FALSE);
        owner.messages.clear();
        EXPECT_EQ(sw.OnKeyboardDown(row.key, 1, 0), row.handled);
        EXPECT_EQ(sw.GetState(), row.to);
        EXPECT_EQ(Clicks(), row.handled ? 1 : 0);
        if (row.handled) EXPECT_EQ(LastClick(), MAKELPARAM(WORD(-1), WORD(-1)));
    }
    sw.SetAnimationTime(200);
    Place(100, 30);
    sw.SetState(FALSE, FALSE, FALSE);
    owner.messages.clear();
    EXPECT_TRUE(sw.OnKeyboardDown(VK_SPACE, 1, 0));
    EXPECT_EQ(Clicks(), 0) << "a sliding key's click waits too";
    Run(240);
    EXPECT_EQ(Clicks(), 1);
    sw.SetInteractive(FALSE);
    EXPECT_FALSE(sw.OnKeyboardDown(VK_SPACE, 1, 0)) << "a switch that does not react";
    EXPECT_TRUE(sw.GetState());
}

// The thumb's way on a 100 x 30 pill (drawn in 99 x 29, thumb 29) from
// off to on over 640 ms: the slide's remaining share on the smooth-stop
// curve 1 - s * s * (3 - 2 * s) at a quarter, half and three quarters of
// the time, times the 70 it travels. The drawn thumb is where the layout
// says.
TEST_F(SwitchTest, TheThumbAlongTheSlide)
{
    sw.SetStyle(4);
    sw.SetAnimationTime(640);
    sw.SetState(TRUE, TRUE, TRUE);
    const double offEnd = 10.5, travel = 70.0;
    EXPECT_DOUBLE_EQ(sw.GetLayout().thumb.left, offEnd) << "the slide starts at the off end";
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    const struct {
        int at;
        double remaining;
    } rows[] = {{160, 0.84375}, {320, 0.5}, {480, 0.15625}};
    int now = 0;
    for (const auto& row : rows) {
        Run(row.at - now);
        now = row.at;
        SCOPED_TRACE(row.at);
        ASSERT_TRUE(sw.IsAnimationRunning());
        EXPECT_NEAR(sw.GetSlide(), row.remaining, 0.01);
        const double left = offEnd + travel * (1.0 - row.remaining);
        EXPECT_NEAR(sw.GetLayout().thumb.left, left, 0.7);
        gm.TakeLog();
        sw.OnDraw(&gm, sw.GetRect(), CKTBaseVisualObject::kDrawDynamic);
        const CKTSwitchImpl::Layout layout = sw.GetLayout();
        const std::string thumb = "FillEllipse " + RecordingGraphicsManager::Describe(layout.thumb.CenterPoint());
        bool drawn = false;
        for (const std::string& line : gm.TakeLog()) drawn = drawn || line.starts_with(thumb);
        EXPECT_TRUE(drawn) << thumb;
    }
    Run(200);
    EXPECT_FALSE(sw.IsAnimationRunning());
    EXPECT_DOUBLE_EQ(sw.GetLayout().thumb.left, offEnd + travel);
}

// The label fades in on a copy of its brush: drawn at the slide's share
// while it runs, and the brush keeps its own opacity afterwards.
TEST_F(SwitchTest, TheLabelFadeLeavesTheBrushAlone)
{
    CKTSwitchColors colors = sw.GetSwitchColors();
    colors.labelOnBrush.SetOpacity(0.8);
    sw.SetSwitchColors(colors);
    sw.SetDrawLabels(TRUE);
    sw.SetAnimationTime(640);
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    sw.SetState(TRUE, TRUE, TRUE);
    std::vector<std::string> drawn;
    for (int step = 0; step < 5; ++step) {
        Run(160);
        gm.TakeLog();
        sw.OnDraw(&gm, sw.GetRect(), CKTBaseVisualObject::kDrawDynamic);
        for (const std::string& line : gm.TakeLog())
            if (line.starts_with("DrawText")) drawn.push_back(line);
    }
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_NE(drawn[1].find("o=0.4"), std::string::npos) << "half way: 0.8 x 0.5: " << drawn[1];
    EXPECT_NE(drawn[4].find("o=0.8"), std::string::npos) << "at rest: " << drawn[4];
    EXPECT_EQ(sw.GetSwitchColors().labelOnBrush.GetOpacity(), 0.8);
}

// A colour set per visual state: adding copies the base state's set (the
// first add also keeps the present set as state 0), making a state current
// stores the present set into the old state, the current state cannot be
// removed, and the count ignores 0 and the present number.
TEST_F(SwitchTest, ColourStates)
{
    const CKTColor red(1, 0, 0), green(0, 1, 0);
    EXPECT_EQ(sw.AddColorTheme(0), 1);
    EXPECT_EQ(sw.GetColorThemesCount(), 2);
    ASSERT_TRUE(sw.SelectColorTheme(0));
    CKTSwitchColors colors = sw.GetSwitchColors();
    colors.fillOnBrush.SetColor(red);
    sw.SetSwitchColors(colors);
    ASSERT_TRUE(sw.SelectColorTheme(1));
    CKTSwitchColors stored;
    ASSERT_TRUE(sw.GetStateColors(0, stored));
    EXPECT_EQ(stored.fillOnBrush.GetColor(), red) << "state 0 kept what it showed";
    EXPECT_NE(sw.GetSwitchColors().fillOnBrush.GetColor(), red) << "state 1 is the original copy";
    EXPECT_FALSE(sw.SelectColorTheme(2));
    EXPECT_FALSE(sw.RemoveColorTheme(1)) << "the current state";
    colors = sw.GetSwitchColors();
    colors.fillOnBrush.SetColor(green);
    sw.SetSwitchColors(colors);
    sw.UpdateColorTheme();
    ASSERT_TRUE(sw.GetStateColors(1, stored));
    EXPECT_EQ(stored.fillOnBrush.GetColor(), green);
    EXPECT_TRUE(sw.RemoveColorTheme(0));
    EXPECT_EQ(sw.GetColorThemesCount(), 1);
    EXPECT_EQ(sw.GetColorThemeIndex(), 0) << "the current state moved down";
    sw.SetColorThemeCount(0);
    EXPECT_EQ(sw.GetColorThemesCount(), 1);
    sw.SetColorThemeCount(3);
    EXPECT_EQ(sw.GetColorThemesCount(), 3);
    ASSERT_TRUE(sw.GetStateColors(2, stored));
    EXPECT_EQ(stored.fillOnBrush.GetColor(), green) << "new states copy the present set";
}

TEST_F(SwitchTest, CopyTakesStateOptionsAndStates)
{
    sw.SetState(TRUE, FALSE, FALSE);
    sw.SetStyle(3);
    sw.SetDrawLabels(TRUE);
    sw.SetDrawFocus(TRUE);
    sw.SetLabels("Nein", "Ja");
    sw.SetStretchImages(FALSE);
    sw.SetHideThumb(TRUE, FALSE);
    sw.SetAnimationTime(900);
    sw.AddColorTheme(0);
    sw.SelectColorTheme(1);
    CKTSwitchImpl copy;
    copy.CopyFrom(sw);
    EXPECT_TRUE(copy.GetState());
    EXPECT_EQ(copy.GetStyle(), 3);
    EXPECT_TRUE(copy.IsDrawLabels());
    EXPECT_TRUE(copy.IsDrawFocus());
    EXPECT_EQ(copy.GetLabelOn(), "Ja");
    EXPECT_EQ(copy.GetLabelOff(), "Nein");
    EXPECT_FALSE(copy.IsStretchImages());
    EXPECT_EQ(copy.GetAnimationTime(), 900);
    EXPECT_EQ(copy.GetColorThemesCount(), 2);
    sw.SetStyle(7);
    EXPECT_EQ(sw.GetStyle(), 3) << "styles 0 to 5 only";
}

// The label font follows the scale ratio (the mean of the two when they
// differ) from its unscaled size, and a new DPI from the present one.
TEST_F(SwitchTest, TheLabelFontFollowsScaleAndDpi)
{
    const float base = sw.GetTextFormat().GetSize();
    ASSERT_NE(base, 0.0f);
    const struct {
        CKTSize ratio;
        float factor;
    } rows[] = {{CKTSize(2, 2), 2.0f}, {CKTSize(1, 3), 2.0f}, {CKTSize(1.5, 1.5), 1.5f}, {CKTSize(1, 1), 1.0f}};
    for (const auto& row : rows) {
        sw.SetScaleRatio(row.ratio);
        EXPECT_FLOAT_EQ(sw.GetTextFormat().GetSize(), base * row.factor) << row.ratio.cx << "," << row.ratio.cy;
    }
    const int dpi = sw.GetDPI();
    sw.OnDpiChanged(UINT(dpi * 2));
    sw.SetDPI(dpi * 2);
    EXPECT_FLOAT_EQ(sw.GetTextFormat().GetSize(), base * 2.0f);
}

TEST_F(SwitchTest, Accessibility)
{
    BSTR text = nullptr;
    ASSERT_EQ(sw.get_accName(Self(), &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"Switch");
    SysFreeString(text);
    VARIANT role{};
    ASSERT_EQ(sw.get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.lVal, 44);
    VARIANT state{};
    ASSERT_EQ(sw.get_accState(Self(), &state), S_OK);
    EXPECT_EQ(state.lVal, 0x300000);
    ASSERT_EQ(sw.get_accDefaultAction(Self(), &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"Toggle");
    SysFreeString(text);

    EXPECT_EQ(sw.accDoDefaultAction(Self()), S_OK);
    EXPECT_TRUE(sw.GetState());
    EXPECT_FALSE(sw.IsAnimationRunning()) << "at once";
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(LastClick(), MAKELPARAM(WORD(-1), WORD(-1)));
    ASSERT_EQ(sw.get_accState(Self(), &state), S_OK);
    EXPECT_EQ(state.lVal, 0x300010);
    ASSERT_EQ(sw.get_accValue(Self(), &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"On");
    SysFreeString(text);
}

// The shapes of the six styles on a 100 x 30 switch (drawn in 99 x 29:
// thumb 19.33 or 29, margin 3.22 or 4.83), and a disabled switch at 0.4.
TEST_F(SwitchTest, TheSixStylesAndTheDisabledOpacity)
{
    const struct {
        int style;
        std::vector<std::string> shapes;  // track then thumb, each line's start
    } rows[] = {
        {0,
         {"FillRectangle [10.5,20.5 109.5,49.5]", "DrawRectangle [10.5,20.5 109.5,49.5]",
          "FillRectangle [13.7222,23.7222 106.278,46.2778]", "FillRectangle [10.5,25.3333 29.8333,44.6667]",
          "DrawRectangle [10.5,25.3333 29.8333,44.6667]"}},
        {1,
         {"FillRectangle [15.3333,25.3333 104.667,44.6667]", "DrawRectangle [15.3333,25.3333 104.667,44.6667]",
          "FillRectangle [10.5,25.3333 29.8333,44.6667]", "DrawRectangle [10.5,25.3333 29.8333,44.6667]"}},
        {2,
         {"FillRoundedRectangle [10.5,20.5 109.5,49.5] r=6.44444", "DrawRoundedRectangle [10.5,20.5 109.5,49.5]",
          "FillRoundedRectangle [10.5,25.3333 29.8333,44.6667] r=4.83333",
          "DrawRoundedRectangle [10.5,25.3333 29.8333,44.6667]"}},
        {3,
         {"FillRoundedRectangle [15.3333,25.3333 104.667,44.6667] r=4.83333",
          "DrawRoundedRectangle [15.3333,25.3333 104.667,44.6667]",
          "FillRoundedRectangle [10.5,25.3333 29.8333,44.6667] r=4.83333",
          "DrawRoundedRectangle [10.5,25.3333 29.8333,44.6667]"}},
        {4,
         {"FillRoundedRectangle [10.5,20.5 109.5,49.5] r=14.5", "DrawRoundedRectangle [10.5,20.5 109.5,49.5]",
          "FillEllipse (25,35) r=14.5,14.5", "DrawEllipse (25,35) r=14.5,14.5"}},
        {5,
         {"FillRoundedRectangle [15.3333,25.3333 104.667,44.6667] r=7.25",
          "DrawRoundedRectangle [15.3333,25.3333 104.667,44.6667]", "FillEllipse (25,35) r=14.5,14.5",
          "DrawEllipse (25,35) r=14.5,14.5"}},
    };
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        sw.SetStyle(row.style);
        gm.TakeLog();
        sw.OnDraw(&gm, sw.GetRect(), CKTBaseVisualObject::kDrawDynamic);
        const std::vector<std::string> log = gm.TakeLog();
        ASSERT_EQ(log.size(), row.shapes.size()) << ::testing::PrintToString(log);
        for (size_t i = 0; i < log.size(); ++i) EXPECT_TRUE(log[i].starts_with(row.shapes[i])) << log[i];
    }
    sw.SetEnabled(FALSE);
    sw.OnDraw(&gm, sw.GetRect(), CKTBaseVisualObject::kDrawDynamic);
    int faded = 0;
    for (const std::string& line : gm.TakeLog()) {
        if (line == "DestroyBrush") continue;
        EXPECT_NE(line.find("o=0.4"), std::string::npos) << line;
        ++faded;
    }
    EXPECT_EQ(faded, 4) << "track and thumb";
    EXPECT_EQ(sw.GetSwitchColors().thumbFillBrush.GetOpacity(), 1.0) << "restored";
    sw.OnDraw(&gm, sw.GetRect(), CKTBaseVisualObject::kDrawStatic);
    EXPECT_TRUE(gm.TakeLog().empty()) << "the static pass is not its";
}
