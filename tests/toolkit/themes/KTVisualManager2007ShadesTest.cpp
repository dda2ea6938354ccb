// The skinned look's planner shades and view colours, smart-docking theme,
// caption strip, owner-drawn status bar, frames of controls it draws and
// the progress control's background, with the program's generated styles,
// and the style values they read (planner work colour, tasks pane group
// areas, the pane caption buttons' resting colours).
#include <gtest/gtest.h>

#include <cstdlib>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/afxwin/CWnd.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager2007.h"

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace shades2007test {

// Allows one step per channel for rounding in computed colours. The channels widen to int before
// the subtraction, so a negative difference is handled by abs; the top byte of the COLORREF is not
// compared.
bool Near(COLORREF actual, COLORREF expected)
{
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= 1 &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= 1 &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= 1;
}

// Whether two paints of the same size give the same pixels.
template <typename First, typename Second>
bool SamePixels(int width, int height, First first, Second second)
{
    // Both canvases start from the same grey, so pixels that neither paint touches compare equal.
    // Two paints that draw nothing therefore count as the same, and a test that relies on a match
    // may need a second check that something was drawn.
    PixelCanvas a(width, -height, 0xFF808080u), b(width, -height, 0xFF808080u);
    DcOf dcA(a.dc()), dcB(b.dc());
    first(dcA.get());
    second(dcB.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.rgb(x, y) != b.rgb(x, y)) return false;
    return true;
}

// The tests get their look from Load(style), and each checks the result for null before using it.
class KTVisualManager2007ShadesTest : public look2007test::Look2007AppStylesTest {};

// Stands for a function the system offers.
INT_PTR StandInFunction() { return 0; }

// The spin of a tab window.
class TabSpin : public CKTSpinButtonCtrl {
public:
    // This answer is all that sets the class apart from a plain spin button, so a difference
    // between the two in the drawing test comes from it.
    BOOL IsTabSpin() const override { return TRUE; }
};

}  // namespace shades2007test
using namespace shades2007test;

// The expected numbers follow from scaling value and saturation. For the light pastel the value
// goes from 200 to 228, a factor of 1.14, and 182 / 228 leaves a saturation of about 0.2. Deep and
// medium deep keep the saturation and scale the value by 0.56 and 0.85.
TEST(KTVisualManager2007Shades, ScaleSaturationAndValueInHsv)
{
    // A red of saturation 1 and value 200/255; white stays white (value capped).
    const COLORREF red = RGB(200, 0, 0);
    // The second argument of GetPastelColor asks for light and the third for soft. White has
    // saturation 0, and its value would pass 255 when scaled, so it must come back as it was.
    const struct {
        const char* name;
        COLORREF actual, expected;
    } cases[] = {
        {"pastel, soft", CKTVisualManager2007::GetPastelColor(red, FALSE, TRUE), RGB(206, 47, 47)},
        {"pastel, soft beats light", CKTVisualManager2007::GetPastelColor(red, TRUE, TRUE), RGB(206, 47, 47)},
        {"pastel, light", CKTVisualManager2007::GetPastelColor(red, TRUE, FALSE), RGB(228, 182, 182)},
        {"pastel, neither", CKTVisualManager2007::GetPastelColor(red, FALSE, FALSE), RGB(224, 148, 148)},
        {"deep", CKTVisualManager2007::GetDeepColor(red), RGB(112, 0, 0)},
        {"medium deep", CKTVisualManager2007::GetMediumDeepColor(red), RGB(170, 0, 0)},
        {"white, light", CKTVisualManager2007::GetPastelColor(RGB(255, 255, 255), TRUE, FALSE), RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A COLORREF holds red in its low byte, so the hexadecimal message reads blue, green, red:
        // RGB(206, 47, 47) prints as 2f2fce.
        EXPECT_TRUE(Near(c.actual, c.expected)) << std::hex << c.actual;
    }
}

// Checks the three colour answers with the style loaded, then again with the flag cleared, where
// they must equal those of the gradient look.
TEST_F(KTVisualManager2007ShadesTest, PlannerViewColoursComeFromTheStyle)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    const COLORREF work = RGB(176, 182, 190);  // the black style's PLANNER WorkColor
    ASSERT_EQ(look->m_clrPlannerWork, work);
    // The brush is a separate object made from the colour, so it has to be checked as well as the
    // member.
    EXPECT_EQ(themetest::BrushColorOf(look->m_brPlannerWork), work);
    const COLORREF own = RGB(40, 120, 200);
    const COLORREF none = CKTVisualManager2007::kDefaultColor;
    // A colour of the caller's own passes through unchanged; only kDefaultColor is replaced by the
    // style's work colour.
    EXPECT_EQ(look->GetPlannerViewColor(own), own);
    EXPECT_EQ(look->GetPlannerViewColor(none), work);
    // White is the answer here although the caller passes a colour of its own.
    EXPECT_EQ(look->GetPlannerViewColorUnchanged(own), RGB(255, 255, 255));
    // The view type is state kept in the look and steers the mixed colour: type 0 gives the light
    // pastel, type 1 below the soft one.
    look->SetPlannerViewType(0);  // a day view
    EXPECT_EQ(look->GetPlannerViewColorMixed(own), CKTVisualManager2007::GetPastelColor(own, TRUE, FALSE));
    look->SetPlannerViewType(1);
    // The default colour is first replaced by the work colour and only then softened.
    EXPECT_EQ(look->GetPlannerViewColorMixed(none), CKTVisualManager2007::GetPastelColor(work, FALSE, TRUE));
    // Without skins: the gradient look's answers.
    look->m_bStyleLoaded = FALSE;
    // The qualified call skips virtual dispatch and asks the gradient look's version on the same
    // object, so both sides see the same state, including view type 1 set above.
    EXPECT_EQ(look->GetPlannerViewColor(none), look->CKTVisualManager2003::GetPlannerViewColor(none));
    EXPECT_EQ(look->GetPlannerViewColorUnchanged(own), look->CKTVisualManager2003::GetPlannerViewColorUnchanged(own));
    EXPECT_EQ(look->GetPlannerViewColorMixed(own), look->CKTVisualManager2003::GetPlannerViewColorMixed(own));
}

// Loads the blue style and checks values that it sets directly as well as some derived from other
// colours.
TEST_F(KTVisualManager2007ShadesTest, TheStyleGivesTaskAreasAndCaptionButtonColours)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlue);
    ASSERT_NE(look, nullptr);
    // kNoColor marks a value the style did not supply, so all four area colours must have been
    // read.
    for (COLORREF color : {look->m_clrTaskPaneGroupAreaLight, look->m_clrTaskPaneGroupAreaDark,
                           look->m_clrTaskPaneGroupAreaSpecialLight, look->m_clrTaskPaneGroupAreaSpecialDark}) {
        EXPECT_NE(color, CKTVisualManager2007::kNoColor);
    }
    // The special group must not simply repeat the ordinary group's light colour.
    EXPECT_NE(look->m_clrTaskPaneGroupAreaLight, look->m_clrTaskPaneGroupAreaSpecialLight);
    // After SLIDER: the inactive caption colour and the toolbar's bottom line.
    EXPECT_EQ(look->m_clrCaptionButtonFace, globalData.clrInactiveCaption);
    // The frame colour is compared with another member of the look, not with a number, so the
    // check holds if the style's line colour is changed.
    EXPECT_EQ(look->m_clrCaptionButtonFrame, look->m_clrToolbarBottomLine);
    // The slider thumbs and calculator keys have their skins.
    for (const CKTControlRenderer& thumb : look->m_ctrlSliderThumb) EXPECT_TRUE(thumb.IsValid());
    // IsValid shows that the renderer received an image, not merely that its tag was read.
    EXPECT_TRUE(look->m_ctrlCalculatorBtn.IsValid());
}

// Varies the system facts in globalData one by one to see when the look offers theme 2.
TEST_F(KTVisualManager2007ShadesTest, SmartDockingThemeAndStatusBarAnswers)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    // The plain base manager gives the answers the look departs from: theme 1 and no owner-drawn
    // status bar.
    CKTVisualManager base(TRUE);
    EXPECT_EQ(base.GetSmartDockingTheme(), 1);
    EXPECT_FALSE(base.IsOwnerDrawnStatusBar());
    // globalData is shared with other tests, so the values overwritten in the loop are kept here
    // and put back after it.
    const FARPROC layered = globalData.pfnSetLayeredWindowAttributes;
    const BOOL vista = globalData.bIsWindowsVista;
    const int depth = globalData.nBitsPerPixel;
    // Theme 2 needs four things together: a colour depth above 8 bits, no high contrast, the
    // layered window function and Vista. The first row has them all; each later row takes one away
    // and falls back to theme 1.
    const struct {
        const char* name;
        int bits;
        BOOL highContrast, hasLayered, isVista;
        int theme;
    } cases[] = {
        {"colour screen, layered windows, Vista", 32, FALSE, TRUE, TRUE, 2},
        {"8 bits per pixel", 8, FALSE, TRUE, TRUE, 1},
        {"high contrast", 32, TRUE, TRUE, TRUE, 1},
        {"no layered windows", 32, FALSE, FALSE, TRUE, 1},
        {"before Vista", 32, FALSE, TRUE, FALSE, 1},
    };
    // Only the presence of a pointer is varied. The function does no layering and merely gives a
    // non-null address.
    const FARPROC someFunction = &StandInFunction;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        globalData.nBitsPerPixel = c.bits;
        globalData.bIsWhiteHighContrast = c.highContrast;
        // A null pointer is how a system without the function appears.
        globalData.pfnSetLayeredWindowAttributes = c.hasLayered ? someFunction : nullptr;
        globalData.bIsWindowsVista = c.isVista;
        EXPECT_EQ(look->GetSmartDockingTheme(), c.theme);
    }
    globalData.pfnSetLayeredWindowAttributes = layered;
    globalData.bIsWindowsVista = vista;
    globalData.nBitsPerPixel = depth;
    globalData.bIsWhiteHighContrast = FALSE;
    // The status bar is the frame's own while the look paints frames.
    EXPECT_EQ(look->IsOwnerDrawnStatusBar(), !globalData.IsDwmCompositionEnabled());
    // With the flag cleared the answer is FALSE whatever the state of desktop composition, which
    // the check before had to take into account.
    look->m_bStyleLoaded = FALSE;
    EXPECT_FALSE(look->IsOwnerDrawnStatusBar());
}

// Samples one row of the strip at its ends and middle, first with the style loaded and then
// without.
TEST_F(KTVisualManager2007ShadesTest, CaptionStripGradientByStyle)
{
    const CRect strip(0, 0, 100, 10);
    for (int style : {CKTVisualManager2007::ColorStyleBlue, CKTVisualManager2007::ColorStyleBlack}) {
        SCOPED_TRACE(style);
        CKTVisualManager2007* look = Load(style);
        ASSERT_NE(look, nullptr);
        const bool blue = style == CKTVisualManager2007::ColorStyleBlue;
        // Blue uses the active caption's start and finish colours. Black takes both ends of the
        // gradient from the shared bar colours instead.
        const COLORREF first = blue ? look->m_clrCaptionActiveStart : globalData.clrBarHilite;
        const COLORREF second = blue ? look->m_clrCaptionActiveFinish : globalData.clrBarLight;
        PixelCanvas canvas(100, -10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look->FillCaptionStrip(dc.get(), strip);
        // The first colour at both ends, the second at the middle.
        EXPECT_TRUE(Near(ColorAt(canvas, 0, 5), first));
        EXPECT_TRUE(Near(ColorAt(canvas, 99, 5), first));
        // A strip 100 wide has no single middle column, so the second colour may land on 49 or on
        // 50.
        EXPECT_TRUE(Near(ColorAt(canvas, 49, 5), second) || Near(ColorAt(canvas, 50, 5), second));
        look->m_bStyleLoaded = FALSE;
        // The second fill goes over the first on the same canvas. The middle pixel then shows that
        // the gradient was replaced by one solid colour, which needs no rounding allowance.
        look->FillCaptionStrip(dc.get(), strip);
        EXPECT_EQ(ColorAt(canvas, 50, 5), globalData.clrBarFace) << "without skins: the bar face";
    }
}

// Builds each expected picture by calling the renderer or the gradient look directly, then
// compares it with what the look draws for a real window.
TEST_F(KTVisualManager2007ShadesTest, ControlFramesOfControlsTheLookDraws)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    CKTWnd control;
    // EnableWindow further down needs a window handle, so the control is really created. It is a
    // popup without a parent.
    ASSERT_TRUE(control.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 40, 20), nullptr, 0));
    const CRect rect(0, 0, 40, 20);
    // Makes a paint function for one state. The state is captured by value because the returned
    // function is used after this call has ended; look, control and rect are references to locals
    // that live as long as the test.
    const auto frame = [&](int state) {
        return [&, state](CDC* dc) { look->DrawThemedControlFrame(dc, &control, rect, state); };
    };
    const auto skin = [&](int image) { return [&, image](CDC* dc) { look->m_ctrlToolBarBtn.Draw(dc, rect, image); }; };
    const auto gradient = [&](int state) {
        return [&, state](CDC* dc) { look->CKTVisualManager2003::DrawThemedControlFrame(dc, &control, rect, state); };
    };
    // Leaves the canvas at its fill, which is how the cases that must draw nothing are expressed.
    const auto nothing = [](CDC*) {};
    // Not drawn by the look: the gradient look's frame.
    control.SetVisualManagerStyle(FALSE);
    EXPECT_TRUE(SamePixels(40, 20, frame(1), gradient(1)));
    // From here on the control is in the look's own style, so its states map to images of the
    // toolbar button skin.
    control.SetVisualManagerStyle(TRUE);
    const struct {
        int state, image;
    } cases[] = {{1, 2}, {0x800, 1}, {0x40, 3}};
    // The states pick the images out of numeric order: 1 gives image 2, 0x800 gives image 1 and
    // 0x40 gives image 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_TRUE(SamePixels(40, 20, frame(c.state), skin(c.image)));
    }
    // A state outside the three above leaves the control unframed; it does not fall back to the
    // gradient look's frame.
    EXPECT_TRUE(SamePixels(40, 20, frame(2), nothing)) << "another state";
    control.EnableWindow(FALSE);
    // The same state 1 gave image 2 while the control was enabled, so the missing frame is due to
    // the window being disabled.
    EXPECT_TRUE(SamePixels(40, 20, frame(1), nothing)) << "a disabled control";
    control.DestroyWindow();
}

TEST_F(KTVisualManager2007ShadesTest, AProgressControlIsDrawnInTheProgressSkins)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    CWnd progress;
    ASSERT_TRUE(progress.CreateEx(0, "msctls_progress32", "", WS_POPUP, CRect(0, 0, 120, 16), nullptr, 0));
    // The range runs from 0 to 200, so that a position is not the same number as a percentage and
    // a mix-up of the two would show.
    progress.SendMessage(PBM_SETRANGE32, 0, 200);
    progress.SendMessage(PBM_SETPOS, 50, 0);
    // Position 50 of 200 is a quarter, and a quarter of the 120 pixel bar is the 30 pixels filled
    // here.
    const CRect bar(0, 0, 120, 16), filled(0, 0, 30, 16);
    // The background call receives only the window, so it has to ask the control for position and
    // range itself. The direct call spells them out as 50, 0 and 200, and the pictures must agree.
    EXPECT_TRUE(SamePixels(
        120, 16, [&](CDC* dc) { look->DrawProgressBarBackground(dc, &progress, bar, filled); },
        [&](CDC* dc) { look->DrawThemedProgressBar(dc, bar, filled, FALSE, FALSE, 50, 0, 200); }));
    // And the skins made a difference: not the plain background.
    EXPECT_FALSE(SamePixels(
        120, 16, [&](CDC* dc) { look->DrawProgressBarBackground(dc, &progress, bar, filled); }, [](CDC*) {}));
    progress.DestroyWindow();
}

// Draws the same button for a tab window's spin and for an ordinary one, then compares a few
// chosen pixels with the tab frame colour.
TEST_F(KTVisualManager2007ShadesTest, TheSpinOfATabWindowIsFramedInTheTabsColour)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    const COLORREF frame = look->GetTabFrameColor(nullptr);
    const CRect rect(0, 0, 16, 22);
    for (BOOL horizontal : {FALSE, TRUE}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        // The horizontal shape swaps the sides, 22 by 16 instead of 16 by 22, and the canvas of 22
        // by 22 below holds either.
        const CRect shape = horizontal ? CRect(0, 0, 22, 16) : rect;
        // The pixels on the outer frame and on the second half's edge at the split.
        const CPoint probes[] = {CPoint(0, 0), CPoint(shape.right - 1, shape.bottom - 1),
                                 horizontal ? CPoint(shape.right - shape.Width() / 2 - 1, 5)
                                            : CPoint(5, shape.bottom - shape.Height() / 2)};
        TabSpin tabSpin;
        CKTSpinButtonCtrl plainSpin;
        PixelCanvas framed(22, -22, 0xFF000000u), plain(22, -22, 0xFF000000u);
        DcOf framedDc(framed.dc()), plainDc(plain.dc());
        look->DrawSpinButton(framedDc.get(), shape, 0, horizontal, &tabSpin);
        look->DrawSpinButton(plainDc.get(), shape, 0, horizontal, &plainSpin);
        int differing = 0;
        // For the vertical shape the probes are (0, 0), (15, 21) and (5, 22 - 11 = 11). For the
        // horizontal one the last two are (21, 15) and (22 - 11 - 1 = 10, 5).
        for (const CPoint& probe : probes) {
            EXPECT_EQ(ColorAt(framed, probe.x, probe.y), frame) << probe.x << "," << probe.y;
            // One differing probe is enough, since an ordinary spin may happen to have the frame
            // colour at some of these places.
            if (ColorAt(plain, probe.x, probe.y) != frame) ++differing;
        }
        EXPECT_GT(differing, 0) << "another spin is not framed";
    }
}

// Compares the fill and line colours for each state with members of the loaded style, or with the
// gradient look where the style steps aside.
TEST_F(KTVisualManager2007ShadesTest, SliderThumbColoursByState)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    // These windows are never created; only their style flag matters to the colour choice.
    CKTWnd styled, plain;
    styled.SetVisualManagerStyle(TRUE);
    plain.SetVisualManagerStyle(FALSE);
    // Pressed wins over hot, and disabled wins over both by handing the question to the gradient
    // look. A null slider is answered from the look's own colours, while a slider outside the
    // look's style is not.
    const struct {
        const char* name;
        CWnd* slider;
        BOOL hot, pressed, disabled;
        COLORREF fill, line;  // -1: the gradient look's answer
    } cases[] = {
        {"no slider, at rest", nullptr, FALSE, FALSE, FALSE, look->m_clrMenuBarGradientDark, globalData.clrBarDkShadow},
        {"hot", &styled, TRUE, FALSE, FALSE, look->m_clrComboBtnGradientFinishHighlighted,
         look->m_clrComboBorderHighlighted},
        {"pressed beats hot", &styled, TRUE, TRUE, FALSE, look->m_clrComboBtnGradientFinishPressed,
         look->m_clrComboBorderPressed},
        {"disabled", &styled, TRUE, TRUE, TRUE, COLORREF(-1), COLORREF(-1)},
        {"a slider not in the look's style", &plain, TRUE, FALSE, FALSE, COLORREF(-1), COLORREF(-1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fallback is asked for with the same arguments as the call under test, so both
        // answers are for the same state.
        const COLORREF fill = c.fill != COLORREF(-1)
                                  ? c.fill
                                  : look->CKTVisualManager2003::GetSliderChannelColor(c.slider, c.hot, c.pressed,
                                                                                      c.disabled);
        const COLORREF line = c.line != COLORREF(-1)
                                  ? c.line
                                  : look->CKTVisualManager2003::GetSliderTickColor(c.slider, c.hot, c.pressed,
                                                                                   c.disabled);
        EXPECT_EQ(look->GetSliderChannelColor(c.slider, c.hot, c.pressed, c.disabled), fill);
        EXPECT_EQ(look->GetSliderTickColor(c.slider, c.hot, c.pressed, c.disabled), line);
    }
    // If these two colours were equal, the pressed row could pass even with the wrong state
    // chosen.
    EXPECT_NE(look->m_clrComboBtnGradientFinishPressed, look->m_clrMenuBarGradientDark) << "the states differ";
}
