// The 2012 studio look's notification popups and floating and docking
// parts: the popup's face, border and caption, the link area's growth over
// the beak and its seven dots, its buttons; floating frames' captions;
// auto-hide strips by alignment; the smart-docking style number.
#include <gtest/gtest.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"

#include "LookTestBars.h"
#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_popups_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using marlevo::testkit::RecordingCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

// Magenta in the two forms the tests need: a raw canvas pixel with an opaque top byte, and a
// COLORREF. Red and blue are equal in magenta, so the two byte orders agree. A pixel still in this
// colour was not painted.
constexpr uint32_t kBack = 0xFFFF00FFu;
constexpr COLORREF kBackColor = RGB(255, 0, 255);

class KTVisualManagerVS2012PopupsTest : public themetest::Studio2012LookTest {};

// A popup window with its beak and caption gripper as chosen.
class Popup : public CKTPopupWindow {
public:
    // The beak size is fixed at 10, which is where the offsets of -10 in the growth table come
    // from. The gripper flag decides whether the link area shows its dots.
    Popup(int beak, BOOL gripper)
    {
        SetBeakLocation(beak, 10);
        SetCaptionGripper(gripper);
    }
};

}  // namespace

// Face, border, caption outline and the colours of text and links.
TEST_F(KTVisualManagerVS2012PopupsTest, FaceBorderCaptionAndColours)
{
    // The style is chosen before the look is built, an order each test here keeps. A new style is
    // followed by a new look.
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    const COLORREF accent = themetest::kStudio2012Accent;
    PixelCanvas canvas(40, -30, kBack);
    {
        DcOf dc(canvas.dc());
        // The fill covers the whole rectangle, so the border has to come second or it would be
        // painted over. Right and bottom are exclusive, which makes (39, 29) the last pixel of the
        // 40 by 30 frame.
        look.FillPopupWindow(dc.get(), nullptr, CRect(0, 0, 40, 30));
        look.DrawPopupWindowBorder(dc.get(), nullptr, CRect(0, 0, 40, 30));
    }
    EXPECT_EQ(ColorAt(canvas, 20, 15), BrushColorOf(look.m_brDialogBkgnd));
    EXPECT_EQ(ColorAt(canvas, 0, 15), accent);
    EXPECT_EQ(ColorAt(canvas, 39, 29), accent);
    EXPECT_EQ(look.GetPopupWindowTextColor(nullptr), accent);
    EXPECT_EQ(look.GetPopupWindowHyperlinkColor(nullptr, FALSE), accent);
    EXPECT_EQ(look.GetPopupWindowHyperlinkColor(nullptr, TRUE), look.m_clrAccentText);

    // The caption outline is checked from the recorded GDI call, because pixels would not show the
    // corner size directly. The null brush means that only the outline is drawn and the face
    // inside stays.
    RecordingCanvas recorded(40, 30);
    {
        DcOf dc(recorded.dc());
        CRect caption(2, 2, 38, 20);
        look.DrawPopupWindowCaption(dc.get(), caption, 4);
    }
    const auto rounds = recorded.named("RoundRect");
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].penColor, accent);
    EXPECT_EQ(rounds[0].brushStyle, UINT(BS_NULL));
    EXPECT_EQ(rounds[0].args[4], 5) << "the corner size + 1";
}

// The link area grows over a left or top beak; seven dots at the centre
// plus k times its height, in the accent (its highlight in the dark
// style); none for zero height or without a movable caption.
TEST_F(KTVisualManagerVS2012PopupsTest, LinkAreaGrowthAndDots)
{
    // Offsets added to the rectangle's left and top edges; a negative one moves the edge outwards.
    // With a left beak, left goes from 100 to 90 and top stays at 20; right and bottom never move.
    struct Growth {
        int beak;
        int left, top;
    };
    const Growth growths[] = {
        {CKTPopupWindow::kBeakLeft, -10, 0},        {CKTPopupWindow::kBeakRight, 0, 0},
        {CKTPopupWindow::kBeakTopLeft, 0, -10},     {CKTPopupWindow::kBeakTopCentre, 0, -10},
        {CKTPopupWindow::kBeakTopRight, 0, -10},    {CKTPopupWindow::kBeakBottomCentre, 0, 0},
    };
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    for (const Growth& g : growths) {
        SCOPED_TRACE(g.beak);
        Popup popup(g.beak, FALSE);
        // The rectangle is made afresh for each beak because the call changes it in place. Only
        // that change is checked, so there is no canvas and the DC is null.
        CRect rect(100, 20, 200, 29);
        look.DrawPopupWindowLink(nullptr, rect, &popup);
        EXPECT_EQ(rect, CRect(100 + g.left, 20 + g.top, 200, 29));
    }

    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look styled(TRUE);
        const COLORREF dot = style == Look::VS2012_Dark ? styled.m_clrAccentHilight : styled.m_clrAccent;
        const COLORREF face = BrushColorOf(styled.m_brDialogBkgnd);
        Popup popup(CKTPopupWindow::kNoBeak, TRUE);
        PixelCanvas canvas(300, -40, kBack);
        // Without a beak the rectangle does not grow, so the centre used below holds: (0 + 300) /
        // 2 = 150 and (10 + 19) / 2 = 14 in whole numbers.
        CRect rect(0, 10, 300, 19);  // h = 9, d = 3, the centre at (150, 14)
        {
            DcOf dc(canvas.dc());
            EXPECT_EQ(styled.DrawPopupWindowLink(dc.get(), rect, &popup), globalData.clrBarText);
        }
        // The dots are one height, 9 pixels, apart. For k = -3 the dot is sampled at 150 - 27 + 2
        // = 125 and the gap after it at 129; for k = 3 the samples are 179 and 183. An eighth dot
        // would show at 188, which is tested after the loop.
        for (int k = -3; k <= 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(ColorAt(canvas, 150 + k * 9 + 2, 14), dot);
            EXPECT_EQ(ColorAt(canvas, 150 + k * 9 + 6, 14), face) << "between the dots";
        }
        EXPECT_EQ(ColorAt(canvas, 150 + 4 * 9 + 2, 14), face) << "seven dots only";
    }
    // The dark style is still chosen from the last pass of the loop above. Each case removes one
    // condition for the dots: the first has height 9 but no gripper, the second a gripper but
    // height 10 - 10 = 0. Both possible dot colours are counted over the whole canvas.
    Look look2(TRUE);
    for (const bool gripper : {false, true}) {
        Popup popup(CKTPopupWindow::kNoBeak, gripper);
        PixelCanvas canvas(300, -40, kBack);
        CRect rect(0, 10, 300, gripper ? 10 : 19);
        {
            DcOf dc(canvas.dc());
            look2.DrawPopupWindowLink(dc.get(), rect, &popup);
        }
        EXPECT_EQ(canvas.count(PixelOf(look2.m_clrAccentHilight)), 0) << (gripper ? "zero height" : "not movable");
        EXPECT_EQ(canvas.count(PixelOf(look2.m_clrAccent)), 0) << (gripper ? "zero height" : "not movable");
    }
}

// The popup's buttons: fills by state, the accent frame when pressed,
// highlighted or focused.
TEST_F(KTVisualManagerVS2012PopupsTest, Buttons)
{
    struct Case {
        Look::VS2012Style style;
        BOOL pushed, highlighted, focused;
        int fill;  // 0 checked, 1 pressed, 2 highlight, 3 the popup's face
        bool frame;
    };
    // The first two rows set pushed and highlighted together, so they also show that pushed wins.
    // Focus alone adds the frame and leaves the face as the fill.
    const Case cases[] = {
        {Look::VS2012_Light, TRUE, TRUE, FALSE, 0, true},  {Look::VS2012_Dark, TRUE, TRUE, FALSE, 1, true},
        {Look::VS2012_Light, FALSE, TRUE, FALSE, 2, true}, {Look::VS2012_Light, FALSE, FALSE, TRUE, 3, true},
        {Look::VS2012_Dark, FALSE, FALSE, FALSE, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << c.pushed << c.highlighted << c.focused);
        Choose(c.style);
        Look look(TRUE);
        PixelCanvas canvas(40, -30, kBack);
        CRect rect(5, 5, 35, 25);
        {
            DcOf dc(canvas.dc());
            // Background first, then border, on the same rectangle, as the frame lies on the
            // rectangle's own edge pixels. The pixel at x = 4, just outside, must keep the canvas
            // colour.
            look.DrawPopupWindowButtonBackground(dc.get(), rect, nullptr, nullptr, c.pushed, c.highlighted);
            look.DrawPopupWindowButtonBorder(dc.get(), rect, nullptr, c.pushed, c.highlighted, c.focused);
        }
        const COLORREF fills[] = {look.m_clrHighlightChecked, look.m_clrHighlightPressed, look.m_clrHighlight,
                                  BrushColorOf(look.m_brDialogBkgnd)};
        EXPECT_EQ(ColorAt(canvas, 20, 15), fills[c.fill]);
        EXPECT_EQ(ColorAt(canvas, 5, 15), c.frame ? look.m_clrAccent : fills[c.fill]);
        EXPECT_EQ(ColorAt(canvas, 4, 15), kBackColor);
    }
}

// Floating frames' captions, auto-hide strips and the smart-docking style.
TEST_F(KTVisualManagerVS2012PopupsTest, FloatingAndDockingParts)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    struct Caption {
        BOOL active, toolBar;
        bool accent;
    };
    // The accent needs both an active frame and one that is not a tool bar; the second and third
    // rows each break one of these.
    for (const Caption& c : {Caption{TRUE, FALSE, true}, Caption{FALSE, FALSE, false}, Caption{TRUE, TRUE, false}}) {
        SCOPED_TRACE(testing::Message() << c.active << c.toolBar);
        PixelCanvas canvas(40, -30, kBack);
        COLORREF text = 0;
        {
            DcOf dc(canvas.dc());
            text = look.FillMiniFrameCaption(dc.get(), nullptr, CRect(0, 0, 40, 30), c.active, c.toolBar);
        }
        EXPECT_EQ(ColorAt(canvas, 20, 15), c.accent ? look.m_clrAccent : globalData.clrBarFace);
        EXPECT_EQ(text, c.accent ? look.TextOnAccent() : globalData.clrBarText);
    }

    // The 6-pixel strip on the docked edge, 3 pixels in from both ends.
    struct Strip {
        DWORD alignment;
        CRect expected;
    };
    // Worked from this button: 0x1000 gives the left edge, x from 10 to 16 and y from 13 to 27.
    // With alignment 0 there is no strip and the whole button is filled.
    const CRect button(10, 10, 50, 30);
    const Strip strips[] = {
        {0x1000, CRect(10, 13, 16, 27)}, {0x2000, CRect(13, 10, 47, 16)}, {0x4000, CRect(44, 13, 50, 27)},
        {0x8000, CRect(13, 24, 47, 30)}, {0, button},
    };
    themetest::FlaggedBar<CKTControlBar> bar(FALSE, FALSE);
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.alignment);
        bar.SetBarStyle(s.alignment);
        PixelCanvas canvas(60, -40, kBack);
        {
            DcOf dc(canvas.dc());
            look.DrawAutoHideButtonBorder(dc.get(), button, CRect(), &bar);
        }
        // Counts the unpainted pixels, with the top byte of the colour cleared. For 0x1000 that is
        // 2400 - 6 * 14 = 2316. The count fixes the painted area but not its place, so two
        // opposite corners are checked as well.
        EXPECT_EQ(canvas.count(kBack & 0x00FFFFFFu), 60 * 40 - s.expected.Width() * s.expected.Height());
        EXPECT_EQ(ColorAt(canvas, s.expected.left, s.expected.top), look.m_clrAutoHideButton);
        EXPECT_EQ(ColorAt(canvas, s.expected.right - 1, s.expected.bottom - 1), look.m_clrAutoHideButton);
    }
    EXPECT_EQ(look.GetAutoHideButtonTextColor(&bar), globalData.clrBarText);

    // This pointer is shared global state, so it is saved here and put back at the end of the
    // test. The checks in between are EXPECTs, which let the test run on to the restore when one
    // fails.
    const FARPROC layered = globalData.pfnUpdateLayeredWindow;
    // The tests need a non-null pointer here, and the address of any function will do for that.
    // With null the look gives the 2010 look's answer instead.
    globalData.pfnUpdateLayeredWindow = reinterpret_cast<FARPROC>(&::GetActiveWindow);
    EXPECT_EQ(look.IsSmartDockingThemed(), 4);
    globalData.pfnUpdateLayeredWindow = nullptr;
    EXPECT_EQ(look.IsSmartDockingThemed(), look.CKTVisualManagerVS2010::IsSmartDockingThemed());

    // Blue: the 2010 look's floating caption, style 3 with layered windows.
    Choose(Look::VS2012_Blue);
    Look blue(TRUE);
    // The qualified call bypasses the override and reaches the 2010 look's own code on the same
    // object. Only the returned text colours are compared, so both calls get a null DC.
    EXPECT_EQ(blue.FillMiniFrameCaption(nullptr, nullptr, CRect(0, 0, 40, 30), TRUE, FALSE),
              blue.CKTVisualManagerVS2010::FillMiniFrameCaption(nullptr, nullptr, CRect(0, 0, 40, 30), TRUE, FALSE));
    // Set again because the dark style's last check left it null.
    globalData.pfnUpdateLayeredWindow = reinterpret_cast<FARPROC>(&::GetActiveWindow);
    EXPECT_EQ(blue.IsSmartDockingThemed(), 3);
    globalData.pfnUpdateLayeredWindow = layered;
}

}  // namespace kt_visual_manager_vs2012_popups_test
