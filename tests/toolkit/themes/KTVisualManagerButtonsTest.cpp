/*
 * Checks how the visual manager draws and colours buttons: caption button frames, text and grid
 * line colours, checked faces, caption bars, customise list items and the split line of menu
 * buttons. Most cases draw on a canvas of one known blank colour and then sample corners or count
 * the pixels left blank. The split line test adds a stub button that records what it was asked,
 * which shows whether the manager consulted it before drawing its own frame. Some tests change
 * static or global state, so the order of steps inside them matters.
 */
#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTMenuButtonLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_visual_manager_buttons_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

constexpr uint32_t kBlank = 0x123456u;
// All 32 bits are set, while RGB() leaves the top byte zero, so this cannot equal a real colour.
// The tables use it for an unpainted pixel, and the manager takes it as no colour given.
constexpr COLORREF kNoColor = COLORREF(-1);

class KTVisualManagerButtonsTest : public themetest::DistinctColorsTest {};

// A split menu button that draws its own line in one colour, or declines.
class SplitLineButton : public CKTMenuButtonLookQueries {
public:
    static constexpr COLORREF kOwnLine = RGB(9, 8, 7);
    explicit SplitLineButton(BOOL draws) : m_draws(draws) {}
    // Records the call before deciding, so a button that declines still shows it was asked. The
    // return value tells the caller whether the line has been drawn or the usual frame is still
    // needed.
    BOOL DrawOwnSplitLine(CDC* dc, const CRect& strip, int state, BOOL vertical) override
    {
        ++asked;
        askedStrip = strip;
        askedState = state;
        askedVertical = vertical;
        if (m_draws) dc->FillSolidRect(strip, kOwnLine);
        return m_draws;
    }
    // The state starts at -1, which the test does not pass, so a call that never came cannot look
    // like a recorded one.
    int asked = 0, askedState = -1;
    CRect askedStrip;
    BOOL askedVertical = FALSE;

private:
    BOOL m_draws;
};

}  // namespace

TEST_F(KTVisualManagerButtonsTest, CaptionButtonFramesByStateWithLook2000OnAndOff)
{
    // A button looks sunken when it is both pushed and hot; pushed alone keeps the raised frame.
    // With Look2000 the outer frame is dropped, and the inner one appears when the button is hot.
    const struct {
        bool pushed, hot, look2000;
        COLORREF outerTopLeft, innerTopLeft, innerBottomRight;  // kNoColor: the face shows
        const char* why;
    } cases[] = {
        {false, false, false, globalData.clrBarLight, globalData.clrBarHilite, globalData.clrBarShadow, "raised"},
        {true, true, false, globalData.clrBarDkShadow, globalData.clrBarDkShadow, globalData.clrBarHilite,
         "pushed and hot: sunken"},
        {true, false, false, globalData.clrBarLight, globalData.clrBarHilite, globalData.clrBarShadow,
         "pushed without the pointer: raised"},
        {false, false, true, kNoColor, globalData.clrBarFace, globalData.clrBarFace, "Look2000 at rest: flat"},
        {false, true, true, kNoColor, globalData.clrBarHilite, globalData.clrBarShadow, "Look2000, hot: inner frame"},
    };
    for (const auto& c : cases) {
        CKTVisualManager look(TRUE);
        look.m_bLook2000 = c.look2000;
        CKTLookCaptionButtonState button;
        button.rect = CRect(0, 0, 16, 16);
        button.pushed = c.pushed;
        button.highlighted = c.hot;
        PixelCanvas canvas(16, 16, kBlank);
        DcOf dc(canvas.dc());
        look.DrawCaptionButton(dc.get(), button, TRUE, FALSE, -1);
        // With kNoColor the corner must still have the canvas's blank colour, so in those cases
        // the outermost pixel is not painted at all.
        EXPECT_EQ(canvas.rgb(0, 0), c.outerTopLeft == kNoColor ? kBlank : PixelOf(c.outerTopLeft)) << c.why;
        EXPECT_EQ(canvas.rgb(1, 1), PixelOf(c.innerTopLeft)) << c.why;
        EXPECT_EQ(canvas.rgb(14, 14), PixelOf(c.innerBottomRight)) << c.why;
        EXPECT_EQ(canvas.rgb(8, 8), PixelOf(globalData.clrBarFace)) << c.why;
    }
}

TEST_F(KTVisualManagerButtonsTest, DisabledCaptionButtonGetsOnlyItsGreyGlyph)
{
    CKTVisualManager look(TRUE);
    // Neither pushed nor highlighted is set; the enabled button in this state has a raised frame,
    // so the missing frame below comes from being disabled.
    CKTLookCaptionButtonState button;
    button.rect = CRect(0, 0, 16, 16);
    PixelCanvas canvas(16, 16, kBlank);
    DcOf dc(canvas.dc());
    look.DrawCaptionButton(dc.get(), button, TRUE, TRUE, 5);
    EXPECT_EQ(canvas.rgb(0, 0), kBlank) << "no frame";
    EXPECT_GT(canvas.count(0x808080u), 0) << "the close glyph in grey";
}

TEST_F(KTVisualManagerButtonsTest, ButtonAnswers)
{
    CKTVisualManager look(TRUE);
    CKTLookButtonState button;
    EXPECT_EQ(look.GetToolbarButtonTextColor(button, 2), globalData.clrBarText);
    // This colour is a static member shared by all managers. It overrides the bar text colour for
    // state 2 and leaves state 1 alone.
    CKTVisualManager::s_clrToolbarHighlightText = RGB(1, 2, 3);
    EXPECT_EQ(look.GetToolbarButtonTextColor(button, 2), RGB(1, 2, 3)) << "the toolbars' hot text colour";
    EXPECT_EQ(look.GetToolbarButtonTextColor(button, 1), globalData.clrBarText);
    // Put back to no colour, because a static value would otherwise carry over into later checks
    // and tests.
    CKTVisualManager::s_clrToolbarHighlightText = kNoColor;
    button.style = CKTLookButtonState::kDisabled;
    EXPECT_EQ(look.GetToolbarButtonTextColor(button, 2), globalData.clrGrayText);

    EXPECT_TRUE(look.IsButtonImageBackgroundDrawn(0, 0));
    EXPECT_FALSE(look.IsButtonImageBackgroundDrawn(CKTLookButtonState::kChecked, 0));
    EXPECT_FALSE(look.IsButtonImageBackgroundDrawn(CKTLookButtonState::kIndeterminate, 0));
    EXPECT_EQ(look.GetMenuItemTextColor(TRUE), globalData.clrGrayText);
    EXPECT_EQ(look.GetMenuItemTextColor(FALSE), globalData.clrTextHilite);

    // TRUE derives the line from the bar face and FALSE from the button face, each scaled to 94
    // percent.
    EXPECT_EQ(look.GetGridLineColor(TRUE), CKTDrawManager::ScaleColorPercent(globalData.clrBarFace, 94));
    EXPECT_EQ(look.GetGridLineColor(FALSE), CKTDrawManager::ScaleColorPercent(globalData.clrBtnFace, 94));
    // The same manager is asked again after the screen changes and must now answer with the plain
    // shadow colours, so the earlier answer must not be kept.
    themetest::UseScreen(96, 8);
    EXPECT_EQ(look.GetGridLineColor(TRUE), globalData.clrBarShadow);
    EXPECT_EQ(look.GetGridLineColor(FALSE), globalData.clrBtnShadow);
}

TEST_F(KTVisualManagerButtonsTest, CheckedButtonFaceOutsideCustomisation)
{
    // The face is filled for a checked or indeterminate button, unless the button is hot (state 2)
    // or being customised.
    const struct {
        UINT style;
        int state;
        bool customizing, filled;
        const char* why;
    } cases[] = {
        {CKTLookButtonState::kChecked, 1, false, true, "checked"},
        {CKTLookButtonState::kIndeterminate, 0, false, true, "indeterminate"},
        {CKTLookButtonState::kChecked, 2, false, false, "hot: the border's business"},
        {CKTLookButtonState::kChecked, 1, true, false, "customising"},
        {0, 1, false, false, "plain"},
    };
    for (const auto& c : cases) {
        CKTVisualManager look(TRUE);
        CKTLookButtonState button;
        button.style = c.style;
        button.customizing = c.customizing;
        PixelCanvas canvas(10, 10, kBlank);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 10, 10);
        look.FillButtonInterior(dc.get(), button, rect, c.state);
        // One changed pixel out of 100 is enough to count as filled, so the test does not fix the
        // pattern or colour of the face.
        EXPECT_EQ(canvas.count(kBlank) == 100, !c.filled) << c.why;
    }
}

TEST_F(KTVisualManagerButtonsTest, CaptionBarFillAndCustomizeListItems)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(20, 20, kBlank);
    DcOf dc(canvas.dc());
    // With a colour given, the middle has that colour and the left edge a version scaled to 80
    // percent.
    look.FillCaptionBar(dc.get(), RGB(100, 150, 200), CRect(0, 0, 20, 20));
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(RGB(100, 150, 200)));
    EXPECT_EQ(canvas.rgb(0, 10), PixelOf(CKTDrawManager::ScaleColorPercent(RGB(100, 150, 200), 80)));
    // Without a colour the bar falls back to the system's info background inside a two-pixel
    // frame. The canvas is reused, so this fill must also cover the previous one.
    look.FillCaptionBar(dc.get(), kNoColor, CRect(0, 0, 20, 20));
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(::GetSysColor(COLOR_INFOBK)));
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarShadow));
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(globalData.clrBarHilite));

    EXPECT_EQ(look.FillCustomizeListItem(dc.get(), CRect(0, 0, 20, 20), TRUE), globalData.clrTextHilite);
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(globalData.clrHilite));
    // The XOR flips all 24 colour bits, so 0x102030 would become 0xEFDFCF. The sample at x = 1
    // sits one pixel inside the item's left edge.
    EXPECT_EQ(canvas.rgb(1, 10), PixelOf(globalData.clrHilite) ^ 0xFFFFFFu) << "the inverted outline";
    // Turned off after the selected item is checked; the plain window colours below are expected
    // with dialog theming off.
    globalData.bDialogsThemed = FALSE;
    EXPECT_EQ(look.FillCustomizeListItem(dc.get(), CRect(0, 0, 20, 20), FALSE), globalData.clrWindowText);
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(globalData.clrWindow));
}

TEST_F(KTVisualManagerButtonsTest, TheFlatLookOffersTheSplitLineToTheButtonFirst)
{
    enum Button { kNone, kDeclines, kDraws };
    // The button is asked just when the look is flat and a button is passed. If it declines, the
    // manager still has to draw the pressed frame itself.
    const struct {
        BOOL flat;
        Button button;
        bool asked, ownLine;  // else the strip's pressed 3-D frame
    } cases[] = {
        {FALSE, kNone, false, false}, {FALSE, kDraws, false, false}, {TRUE, kNone, false, false},
        {TRUE, kDeclines, true, false}, {TRUE, kDraws, true, true},
    };
    const CRect strip(10, 1, 12, 19);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flat " << c.flat << ", button " << c.button);
        CKTVisualManager look(TRUE);
        look.m_bFlatLook = c.flat;
        // Created even for kNone, where a null pointer is passed instead, so that its call count
        // can be checked for zero in that case too.
        SplitLineButton button(c.button == kDraws);
        // The negative height still gives 20 rows, as the final count of 24 * 20 pixels expects.
        PixelCanvas canvas(24, -20, kBlank);
        DcOf dc(canvas.dc());
        look.DrawMenuButtonSplitLine(dc.get(), c.button == kNone ? nullptr : &button, strip, 1, TRUE);
        EXPECT_EQ(button.asked, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(button.askedStrip, strip);
            EXPECT_EQ(button.askedState, 1);
            EXPECT_TRUE(button.askedVertical);
        }
        // State 1 is pressed, so the usual frame is sunken: shadow at the top left, highlight at
        // the bottom right. A line drawn by the button has one colour at both corners.
        const uint32_t topLeft = PixelOf(c.ownLine ? SplitLineButton::kOwnLine : globalData.clrBarShadow);
        const uint32_t bottomRight = PixelOf(c.ownLine ? SplitLineButton::kOwnLine : globalData.clrBarHilite);
        EXPECT_EQ(canvas.rgb(10, 1), topLeft);
        // The strip's right edge 12 and bottom edge 19 are exclusive, which makes (11, 18) its
        // last pixel.
        EXPECT_EQ(canvas.rgb(11, 18), bottomRight);
        // The strip covers 2 * 18 = 36 pixels, so 480 - 36 = 444 must stay blank. The exact count
        // also fails if part of the strip is left unpainted.
        EXPECT_EQ(canvas.count(kBlank), 24 * 20 - strip.Width() * strip.Height()) << "nothing outside the strip";
    }
}

}  // namespace kt_visual_manager_buttons_test
