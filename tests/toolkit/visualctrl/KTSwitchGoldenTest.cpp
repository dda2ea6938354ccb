// Pictures of switches in a container control drawn through the GDI back
// end, at 96 and 144 DPI: the six styles (rows) off and on, plain and with
// their labels; the same styles upright with labels, off above and on
// below; a thumb picture and track pictures smaller than their switches
// (unstretched, centred). Disabled, focused and sliding switches are drawn
// through the Direct2D back end, which shows opacity. Fills are exact;
// edges and text within 8 levels.
// The default size follows the wider and the taller of the two labels.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "GaugeGoldenFixture.h"
#include "TestPictures.h"
#include "platform/base/SystemProfile.h"
#include "toolkit/gauges/KTSwitchImpl.h"

namespace {

// A picture of one colour with a frame two pixels wide.
HBITMAP Picture(int width, int height, COLORREF fill, COLORREF frame)
{
    return MakeTestPicture(width, height, [=](int x, int y) {
        return x < 2 || y < 2 || x >= width - 2 || y >= height - 2 ? frame : fill;
    });
}

// Rectangles are given at 96 DPI and scaled by s.
CKTSwitchImpl* AddSwitch(GaugeGoldenFixture& f, double s, double x, double y, double w, double h, int style, BOOL on,
                         BOOL labels = FALSE)
{
    auto* sw = f.Add(new CKTSwitchImpl, CKTRect(x * s, (x + w) * s, y * s, (y + h) * s));
    sw->SetStyle(style);
    sw->SetDrawLabels(labels);
    sw->SetState(on, FALSE, FALSE);
    return sw;
}

void SwitchScene(GaugeGoldenFixture& f, double s)
{
    for (int style = 0; style < CKTSwitchImpl::kStyleCount; ++style) {
        const double y = 8 + 34 * style;
        AddSwitch(f, s, 8, y, 60, 24, style, FALSE);
        AddSwitch(f, s, 76, y, 60, 24, style, TRUE);
        AddSwitch(f, s, 144, y, 80, 24, style, FALSE, TRUE);
        AddSwitch(f, s, 232, y, 80, 24, style, TRUE, TRUE);
        AddSwitch(f, s, 330 + 30 * style, 8, 24, 64, style, FALSE, TRUE);
        AddSwitch(f, s, 330 + 30 * style, 80, 24, 64, style, TRUE, TRUE);
    }
    AddSwitch(f, s, 330, 154, 60, 24, 4, TRUE)->SetThumbImage(CKTImage(Picture(18, 18, RGB(255, 140, 0), RGB(90, 40, 0)), FALSE, TRUE));
    auto* pictured = AddSwitch(f, s, 400, 150, 70, 32, 0, FALSE);
    pictured->SetStretchImages(FALSE);
    pictured->SetTrackImages(CKTImage(Picture(48, 16, RGB(200, 200, 200), RGB(90, 90, 90)), FALSE, TRUE),
                             CKTImage(Picture(48, 16, RGB(60, 179, 113), RGB(0, 90, 40)), FALSE, TRUE));
    auto* picturedOn = AddSwitch(f, s, 400, 186, 70, 32, 0, TRUE);
    picturedOn->CopyFrom(*pictured);
    picturedOn->SetRect(CKTRect(400 * s, 470 * s, 186 * s, 218 * s));
    picturedOn->SetState(TRUE, FALSE, FALSE);
}

}  // namespace

TEST(KTSwitchGolden, StylesStatesLabelsAndPictures)
{
    const struct {
        int dpi;
        const char* name;
    } shots[] = {{96, "switch_styles_96"}, {144, "switch_styles_144"}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        const double s = shot.dpi / 96.0;
        GaugeGoldenFixture f(int(512 * s), int(226 * s), shot.dpi);
        SwitchScene(f, s);
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, shot.name, 8));
    }
}

// Drawn where opacity shows (the GDI back end draws every brush opaque):
// a disabled switch off and on at 0.4, a focused one with its dashed focus
// rectangle in the focused control, and one three quarters of the time
// into its slide from off to on, the thumb near the on end and the "On"
// label at 0.84 opacity (the smooth stop has come 84 % of the way).
TEST(KTSwitchGolden, DisabledFocusedAndSlidingOnDirect2D)
{
    SetProfileAnimationManager(true);
    CKTAnimationManager::ResetWindowsAnimationAvailability();
    GaugeGoldenFixture f(320, 40);
    f.ctrl.RecreateGraphicsManager(CKTGraphicsManager::kDirect2D);
    AddSwitch(f, 1, 6, 8, 60, 24, 4, FALSE)->SetEnabled(FALSE);
    AddSwitch(f, 1, 72, 8, 60, 24, 4, TRUE)->SetEnabled(FALSE);
    CKTSwitchImpl* focused = AddSwitch(f, 1, 138, 6, 70, 28, 2, TRUE, TRUE);
    focused->SetDrawFocus(TRUE);
    CKTSwitchImpl* sliding = AddSwitch(f, 1, 214, 6, 100, 28, 5, FALSE, TRUE);
    sliding->SetAnimationTime(640);
    f.ctrl.SetFocus();
    sliding->SetState(TRUE, TRUE, TRUE);
    for (int t = 0; t < 480; t += 16) {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(16);
        marlevo::testkit::PumpUntilIdle();
    }
    ASSERT_NEAR(sliding->GetSlide(), 0.15625, 0.01);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT state{};
    ASSERT_EQ(focused->get_accState(self, &state), S_OK);
    EXPECT_EQ(state.lVal, 0x300016) << "on, and focused with its control";
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "switch_disabled_focused_sliding_96", 8));
    sliding->StopAnimation(FALSE);
    ResetSystemProfile();
    CKTAnimationManager::ResetWindowsAnimationAvailability();
}

// With labels the default size is 1.5 x the wider label and 1.25 x the
// taller one: here the wider is the on label and the taller the off one.
TEST(KTSwitchGolden, TheDefaultSizeFollowsTheWiderAndTheTallerLabel)
{
    GaugeGoldenFixture f(200, 100);
    auto* sw = f.Add(new CKTSwitchImpl, CKTRect(0, 60, 0, 24));
    EXPECT_EQ(sw->GetDefaultSize(), CKTSize(50, 20));
    sw->SetDrawLabels(TRUE);
    sw->SetLabels("O\nff", "Switched on");
    CKTGraphicsManager* gm = f.ctrl.GetGraphicsManager();
    ASSERT_NE(gm, nullptr);
    // Text is measured on a device context, as while painting.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    gm->BindDC(&dc, FALSE);
    const CKTSize on = gm->GetTextSize("Switched on", sw->GetTextFormat());
    const CKTSize off = gm->GetTextSize("O\nff", sw->GetTextFormat());
    ASSERT_GT(on.cx, off.cx);
    ASSERT_GT(off.cy, on.cy);
    EXPECT_EQ(sw->GetDefaultSize(), CKTSize(1.5 * on.cx, 1.25 * off.cy));
}
