// The 2012 studio look's smaller ribbon parts on real ribbon elements: the
// caption title's colour, category scroll buttons, caption buttons drawn as
// the frame's, edit and combo colours, the status-bar slider's colours,
// flat zoom signs and channel, the caption MDI tabs' colours, and the base
// answers outside normal colour mode.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_ribbon_parts_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr COLORREF kAccent = themetest::kStudio2012Accent;
// SliderColours is the test that chooses this second accent, so that the look's answers are asked
// under two accents and not just the studio one.
constexpr COLORREF kLightAccent = RGB(255, 255, 0);
// All 32 bits are set here, while RGB() leaves the top byte zero, so this value cannot be mistaken
// for a real colour. The MDI tab table uses it for "no fill" and "no colour".
constexpr COLORREF kNone = COLORREF(-1);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Tests that compare whole pictures draw twice on fresh canvases of one size: once through the
// look's method, once through a lambda that composes the expected picture from the same look and
// globalData. The expected pixels thus follow the chosen style, with no stored images to keep up
// to date.
class KTVisualManagerVS2012RibbonPartsTest : public themetest::Studio2012ControlsTest {
protected:
    // The canvas must be read after painting, so it is returned by unique_ptr and outlives the DC
    // wrapper, which ends with this call. The CDC passed to the lambda is therefore valid only
    // while paint runs.
    static std::unique_ptr<PixelCanvas> Draw(const std::function<void(CDC*)>& paint, int width, int height)
    {
        auto canvas = Canvas(width, height);
        DcOf dc(canvas->dc());
        paint(dc.get());
        return canvas;
    }
    // Compares only the top left width by height pixels, so both canvases must be at least that
    // large. Zero means the two pictures are equal there.
    static int Differing(const PixelCanvas& a, const PixelCanvas& b, int width, int height)
    {
        // Each comparison adds 0 or 1, so the sum is the number of unequal pixels and a failure
        // shows how far apart the pictures are.
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) differing += a.rgb(x, y) != b.rgb(x, y);
        return differing;
    }
};

}  // namespace

// The ribbon's own caption writes the title as the look's frame caption
// does: dark on the light styles' caption, light on the dark one.
TEST_F(KTVisualManagerVS2012RibbonPartsTest, CaptionTitleReadsOnTheLooksCaption)
{
    // The light column is stated by hand. The comparison with the dialog text colour alone would
    // also pass if both methods gave the same unreadable colour.
    const struct {
        Look::VS2012Style style;
        BOOL active;
        bool light;
    } rows[] = {{Look::VS2012_Light, TRUE, false}, {Look::VS2012_Light, FALSE, false},
                {Look::VS2012_Blue, TRUE, false},  {Look::VS2012_Dark, TRUE, true}};
    CKTRibbonBar bar;
    bar.m_bReplaceFrameCaption = TRUE;
    for (const auto& row : rows) {
        // The style is chosen before the look is built, and each row gets a new look, so no object
        // lives through an earlier row's style.
        Choose(row.style);
        Look look(TRUE);
        const COLORREF text = look.GetRibbonCaptionTextColor(&bar, row.active, FALSE);
        EXPECT_EQ(text, look.GetDialogTextColorFor(row.active)) << row.style << row.active;
        // The comparison with FALSE turns the BOOL into a bool first. A nonzero BOOL such as 2
        // would otherwise not equal true, which promotes to 1.
        EXPECT_EQ(CKTDrawManager::IsLightColor(text) != FALSE, row.light) << row.style << row.active;
    }
}

// Category scroll buttons: the highlight or bar face, the arrow by
// direction (swapped right to left), the frame in the accent's light
// shade when hot, else the menu border.
TEST_F(KTVisualManagerVS2012RibbonPartsTest, CategoryScrollButtons)
{
    struct Case {
        const char* name;
        BOOL left, vertical, hot, rightToLeft;
        int glyph;
    };
    // From the table: left is glyph 17, right 14, up 24 and down 13. Right to left, the left
    // button takes 14 and the right one 17; the swap is tried on horizontal buttons only.
    const Case cases[] = {
        {"left", TRUE, FALSE, FALSE, FALSE, 17},       {"right, hot", FALSE, FALSE, TRUE, FALSE, 14},
        {"up", TRUE, TRUE, FALSE, FALSE, 24},          {"down, hot", FALSE, TRUE, TRUE, FALSE, 13},
        {"left, right to left", TRUE, FALSE, FALSE, TRUE, 14}, {"right, right to left", FALSE, FALSE, TRUE, TRUE, 17},
    };
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        Choose(style);
        Look look(TRUE);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CKTRibbonCategoryScroll scroll;
            // The button fills the 16 by 40 canvas exactly, so its frame lies on the canvas's
            // outermost pixels.
            scroll.m_rect = CRect(0, 0, 16, 40);
            scroll.m_bIsLeft = c.left;
            scroll.m_bVertical = c.vertical;
            scroll.m_bIsHighlighted = c.hot;
            // globalData is shared by all the tests, so the flag is changed only around the one
            // draw call. It is put back before the reference is drawn, whose glyph number already
            // includes the swap.
            const BOOL savedRtl = globalData.bIsRTL;
            globalData.bIsRTL = c.rightToLeft;
            auto canvas = Draw([&](CDC* dc) { look.DrawRibbonCategoryScroll(dc, &scroll); }, 16, 40);
            globalData.bIsRTL = savedRtl;
            const COLORREF fill = c.hot ? look.m_clrHighlight : globalData.clrBarFace;
            // The reference has the face and the arrow but no frame, so it can be compared with
            // the button only inside the frame.
            auto reference = Draw(
                [&](CDC* dc) {
                    dc->FillSolidRect(CRect(0, 0, 16, 40), fill);
                    CMenuGlyphs::DrawCentered(dc, c.glyph, CRect(0, 0, 16, 40), CMenuGlyphs::kBlack);
                },
                16, 40);
            // The frame is sampled at two opposite corners. A CRect excludes its right and bottom
            // edges, so the last pixel of a 16 by 40 button is (15, 39).
            EXPECT_EQ(ColorAt(*canvas, 0, 0), c.hot ? look.m_clrAccentLight : look.m_clrMenuBorder);
            EXPECT_EQ(ColorAt(*canvas, 15, 39), c.hot ? look.m_clrAccentLight : look.m_clrMenuBorder);
            EXPECT_EQ(ColorAt(*canvas, 3, 3), fill);
            // Counted here and not with Differing, which starts at (0, 0) and would include the
            // frame. Leaving out one pixel on each side compares 14 by 38 pixels.
            int differing = 0;
            for (int y = 1; y < 39; ++y)
                for (int x = 1; x < 15; ++x) differing += canvas->rgb(x, y) != reference->rgb(x, y);
            EXPECT_EQ(differing, 0) << "the arrow";
        }
    }
}

// A caption button of a bar that draws its own caption is the frame's
// caption button in its state; on another bar the base drawing stays.
TEST_F(KTVisualManagerVS2012RibbonPartsTest, CaptionButtonsAsTheFrames)
{
    // The state column is what DrawFrameCaptionButton should receive: 2 for hot or focused, 1 for
    // pressed while hot, else 0. Pressed without hot counts as resting, and disabled keeps state 0
    // because it travels in its own argument.
    struct Case {
        const char* name;
        UINT command;
        BOOL hot, pressed, focused, disabled;
        int state;
    };
    const Case cases[] = {
        {"close, resting", SC_CLOSE, FALSE, FALSE, FALSE, FALSE, 0},
        {"minimise, hot", SC_MINIMIZE, TRUE, FALSE, FALSE, FALSE, 2},
        {"maximise, focused", SC_MAXIMIZE, FALSE, FALSE, TRUE, FALSE, 2},
        {"restore, pressed", SC_RESTORE, TRUE, TRUE, FALSE, FALSE, 1},
        {"pressed but not hot", SC_CLOSE, FALSE, TRUE, FALSE, FALSE, 0},
        {"close, disabled", SC_CLOSE, FALSE, FALSE, FALSE, TRUE, 0},
    };
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    // Both bars are declared outside the loops because the buttons hold plain pointers to them.
    // Only own gets the caption flag, so the same button state is tried on both drawing paths.
    CKTRibbonBar own, plain;
    own.m_bReplaceFrameCaption = TRUE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (CKTRibbonBar* bar : {&own, &plain}) {
            CKTRibbonCaptionButton button(c.command);
            // The button is never added to the bar; this pointer is its only link to it, and
            // through it the look can tell the two bars apart.
            button.m_pParentWnd = bar;
            button.m_rect = CRect(0, 0, 30, 22);
            button.m_bIsHighlighted = c.hot;
            button.m_bIsPressed = c.pressed;
            button.m_bIsFocused = c.focused;
            button.m_bIsDisabled = c.disabled;
            auto canvas = Draw([&](CDC* dc) { look.DrawRibbonCaptionButton(dc, &button); }, 30, 22);
            auto reference = Draw(
                [&](CDC* dc) {
                    if (bar == &own)
                        look.DrawFrameCaptionButton(dc, CRect(0, 0, 30, 22), c.command, c.state, TRUE, c.disabled);
                    else
                        look.CKTVisualManagerVS2010::DrawRibbonCaptionButton(dc, &button);
                },
                30, 22);
            EXPECT_EQ(Differing(*canvas, *reference, 30, 22), 0) << (bar == &own ? "own caption" : "other bar");
        }
    }
    // A hot button on the bar with its own caption is filled as the frame's.
    CKTRibbonCaptionButton hot(SC_CLOSE);
    // The comparisons above would also hold if both methods painted nothing. This button is
    // therefore checked against a definite colour, at a pixel near the corner and away from the
    // middle.
    hot.m_pParentWnd = &own;
    hot.m_rect = CRect(0, 0, 30, 22);
    hot.m_bIsHighlighted = TRUE;
    auto canvas = Draw([&](CDC* dc) { look.DrawRibbonCaptionButton(dc, &hot); }, 30, 22);
    EXPECT_EQ(ColorAt(*canvas, 2, 2), look.m_clrHighlightLight);
}

// Edit backgrounds by state and read-only style; the grey text; the combo
// text in Dark or disabled, else the base answer.
TEST_F(KTVisualManagerVS2012RibbonPartsTest, EditAndComboColours)
{
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        CKTEdit readOnly;
        // Read-only is a window style, so the edit needs a real window before the look can be
        // asked about it. The ASSERT stops the test here if there is none.
        ASSERT_TRUE(readOnly.Create(WS_CHILD | ES_READONLY, CRect(0, 0, 50, 20), &m_parent, 1));
        EXPECT_EQ(look.GetRibbonEditBackColor(nullptr, FALSE, FALSE, TRUE), look.m_clrEditBkgndDisabled);
        // Disabled wins over read-only: this edit gives the disabled background here, and the
        // ribbon background on the next line, where the last argument is FALSE.
        EXPECT_EQ(look.GetRibbonEditBackColor(&readOnly, TRUE, TRUE, TRUE), look.m_clrEditBkgndDisabled);
        EXPECT_EQ(look.GetRibbonEditBackColor(&readOnly, TRUE, FALSE, FALSE), look.m_clrRibbonBkgnd);
        // A null edit is a valid argument for this look and counts as not read-only.
        EXPECT_EQ(look.GetRibbonEditBackColor(nullptr, FALSE, TRUE, FALSE), look.m_clrEditBkgnd);
        // Every round creates a new child with id 1 on the same parent, so this one is removed
        // before the next style.
        readOnly.DestroyWindow();

        EXPECT_EQ(look.GetRibbonEditGrayTextColor(nullptr, TRUE), look.m_clrTextDisabled);
        EXPECT_EQ(look.GetRibbonEditGrayTextColor(nullptr, FALSE),
                  style == Look::VS2012_Dark ? globalData.clrBarText
                                             : look.CKTVisualManagerVS2010::GetRibbonEditGrayTextColor(nullptr, FALSE));

        EXPECT_EQ(look.GetRibbonComboTextColor(nullptr, TRUE, FALSE), look.m_clrTextDisabled);
        EXPECT_EQ(look.GetRibbonComboTextColor(nullptr, FALSE, FALSE),
                  style == Look::VS2012_Dark ? globalData.clrBarText
                                             : look.CKTVisualManagerVS2010::GetRibbonComboTextColor(nullptr, FALSE,
                                                                                                    FALSE));
        // With the last argument TRUE even Dark gives the base answer. The bar text colour
        // expected just above for Dark holds only while that argument is FALSE.
        EXPECT_EQ(look.GetRibbonComboTextColor(nullptr, FALSE, TRUE),
                  look.CKTVisualManagerVS2010::GetRibbonComboTextColor(nullptr, FALSE, TRUE));
    }
}

// The slider's line and fill: at rest white on the status bar while the
// accent is dark, else the bar text; hot or pressed the accent text off the
// status bar; disabled the 2010 colours.
TEST_F(KTVisualManagerVS2012RibbonPartsTest, SliderColours)
{
    struct Case {
        const char* name;
        COLORREF accent;
        bool onStatusBar;
        BOOL hot, pressed, disabled;
    };
    const Case cases[] = {
        {"status bar, resting, dark accent", kAccent, true, FALSE, FALSE, FALSE},
        {"status bar, resting, light accent", kLightAccent, true, FALSE, FALSE, FALSE},
        {"panel, resting", kAccent, false, FALSE, FALSE, FALSE},
        {"status bar, hot, dark accent", kAccent, true, TRUE, FALSE, FALSE},
        {"status bar, hot, light accent", kLightAccent, true, TRUE, FALSE, FALSE},
        {"panel, pressed", kAccent, false, TRUE, TRUE, FALSE},
        {"panel, disabled", kAccent, false, FALSE, FALSE, TRUE},
    };
    CKTRibbonStatusBar statusBar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(Look::VS2012_Light, c.accent);
        Look look(TRUE);
        CKTRibbonSlider slider(1);
        // The status bar is never created as a window; its address as the slider's parent is
        // enough to select the status-bar colours. With nullptr the slider counts as lying on a
        // panel.
        slider.m_pParentWnd = c.onStatusBar ? &statusBar : nullptr;
        // Whether the accent is dark is asked of the look, so the expectation follows the look's
        // own decision and not the name of the row.
        const bool accentCase = c.onStatusBar && look.IsRibbonAccentDark();
        COLORREF line = 1, fill = 1;
        look.GetRibbonSliderColors(&slider, c.hot, c.pressed, c.disabled, line, fill);
        COLORREF baseLine = 1, baseFill = 1;
        // The base colours are taken for every row, but used only for a slider that is hot,
        // pressed or disabled. A resting slider is checked against fixed colours.
        look.CKTVisualManagerVS2010::GetRibbonSliderColors(&slider, c.hot, c.pressed, c.disabled, baseLine, baseFill);
        if (!c.hot && !c.pressed && !c.disabled) {
            EXPECT_EQ(line, accentCase ? kWhite : globalData.clrBarText);
            EXPECT_EQ(fill, globalData.clrBarFace);
        } else {
            // A hot slider on the status bar with a dark accent keeps the base line colour; with a
            // light accent, or on a panel, it takes the accent text. A disabled one is neither hot
            // nor pressed in the table and so falls to the base colour.
            EXPECT_EQ(line, (c.hot || c.pressed) && !accentCase ? look.m_clrAccentText : baseLine);
            EXPECT_EQ(fill, baseFill);
        }
    }
}

// Zoom buttons: a flat plus or minus 7 pixels long and 2 thick in the
// slider's line colour, no circle; 11 pixels at 144 DPI.
TEST_F(KTVisualManagerVS2012RibbonPartsTest, ZoomButtonsPlusAndMinus)
{
    for (const int dpi : {96, 144}) {
        // The screen is set before the style is chosen and the look is built, so that both see the
        // DPI under test.
        themetest::UseScreen(dpi, 32);
        Choose(Look::VS2012_Dark);
        Look look(TRUE);
        // Scaling 7 by 144 / 96 gives 10.5, expected here as 11. The thickness is not scaled: the
        // checks below want 2 pixels at both DPI values.
        const int length = dpi == 96 ? 7 : 11;
        for (const BOOL minus : {TRUE, FALSE}) {
            SCOPED_TRACE(minus ? "minus" : "plus");
            CKTRibbonSlider slider(1);
            auto canvas = Draw([&](CDC* dc) { look.DrawRibbonZoomButton(dc, &slider, CRect(0, 0, 20, 20), minus,
                                                                        FALSE, FALSE, FALSE); },
                               20, 20);
            const COLORREF line = globalData.clrBarText;
            // The horizontal bar through the centre (10, 10): rows 9 and 10.
            const int left = 10 - length / 2;
            // At 96 DPI left is 10 - 3 = 7 and the bar covers columns 7 to 13; at 144 DPI it is 10
            // - 5 = 5, covering 5 to 15. The pixels just beyond both ends must keep the
            // background.
            EXPECT_EQ(ColorAt(*canvas, left, 9), line);
            EXPECT_EQ(ColorAt(*canvas, left + length - 1, 10), line);
            EXPECT_EQ(ColorAt(*canvas, left - 1, 10), kBackColor);
            EXPECT_EQ(ColorAt(*canvas, left + length, 10), kBackColor);
            EXPECT_EQ(ColorAt(*canvas, left, 11), kBackColor) << "two pixels thick";
            // The vertical bar only for the plus.
            EXPECT_EQ(ColorAt(*canvas, 10, 10 - length / 2), minus ? kBackColor : line);
            // The vertical bar covers columns 9 and 10. This check takes the bottom of one and the
            // check before it the top of the other, so both columns and both ends are covered.
            EXPECT_EQ(ColorAt(*canvas, 9, 10 + length / 2), minus ? kBackColor : line);
            // COLORREF keeps red in the low byte, while the canvas counts pixels with red in the
            // high one, so the channels are swapped.
            const uint32_t rgb = (GetRValue(line) << 16) | (GetGValue(line) << 8) | GetBValue(line);
            // A minus has 2 * 7 = 14 pixels. A plus has two such bars sharing a 2 by 2 square at
            // the centre, so 28 - 4 = 24; at 144 DPI the counts are 22 and 40.
            EXPECT_EQ(canvas->count(rgb), minus ? 2 * length : 4 * length - 4) << "nothing else";
            EXPECT_EQ(ColorAt(*canvas, 10, 1), kBackColor) << "no circle";
        }
    }
}

// A ribbon slider's channel: the look's flat channel; with a progress colour
// the base channel in that colour first and the flat channel over it. At 8
// bits per pixel the base channel alone.
TEST_F(KTVisualManagerVS2012RibbonPartsTest, SliderChannel)
{
    Choose(Look::VS2012_Light);
    // The channel is smaller than the 60 by 20 canvas on every side, so paint that strays outside
    // it is compared too.
    const CRect rect(2, 8, 58, 12);
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own colour" : "plain");
        Look look(TRUE);
        CKTRibbonSlider slider(1);
        if (own) slider.SetProgressColor(TRUE, RGB(200, 0, 0));
        auto drawn = Draw([&](CDC* dc) { look.DrawRibbonSliderChannel(dc, &slider, rect); }, 60, 20);
        auto flat = Draw([&](CDC* dc) { look.DrawSliderChannel(dc, nullptr, FALSE, rect, FALSE); }, 60, 20);
        auto base = Draw([&](CDC* dc) { look.CKTVisualManager::DrawRibbonSliderChannel(dc, &slider, rect); }, 60, 20);
        // The order matters: the base channel goes first and the flat one over it. Drawn the other
        // way round, the base channel would cover the flat one where they overlap.
        auto both = Draw(
            [&](CDC* dc) {
                look.CKTVisualManager::DrawRibbonSliderChannel(dc, &slider, rect);
                look.DrawSliderChannel(dc, nullptr, FALSE, rect, FALSE);
            },
            60, 20);
        EXPECT_EQ(Differing(*drawn, own ? *both : *flat, 60, 20), 0);
        // Equality with the layered picture says little if one layer hides the other completely.
        // These two checks make sure that each layer leaves visible pixels of its own.
        if (own) {
            EXPECT_GT(Differing(*drawn, *flat, 60, 20), 0) << "the base channel is under it";
            EXPECT_GT(Differing(*drawn, *base, 60, 20), 0) << "the flat channel is over it";
        }
    }
    themetest::UseScreen(96, 8);
    // The looks above belonged to the loop, so a new one is built after the change to 8 bits per
    // pixel. The expected picture now comes from the 2010 class, whereas the layers above came
    // from CKTVisualManager.
    Look look(TRUE);
    CKTRibbonSlider slider(1);
    slider.SetProgressColor(TRUE, RGB(200, 0, 0));
    auto low = Draw([&](CDC* dc) { look.DrawRibbonSliderChannel(dc, &slider, rect); }, 60, 20);
    auto base = Draw([&](CDC* dc) { look.CKTVisualManagerVS2010::DrawRibbonSliderChannel(dc, &slider, rect); }, 60, 20);
    EXPECT_EQ(Differing(*low, *base, 60, 20), 0);
}

// The caption MDI tabs: the active tab on the bar face with the accent
// text; a hot one in the highlight (pressed: the pressed copy) with its
// contrasting grey; a resting one neither filled nor coloured.
TEST_F(KTVisualManagerVS2012RibbonPartsTest, MDITabColours)
{
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        Choose(style);
        Look look(TRUE);
        struct Case {
            const char* name;
            BOOL active, hot, pressed;
            COLORREF back, text;
        };
        // The table is built inside the style loop because its colours are read from the current
        // look and globalData. Active wins over hot, and pressed changes the answer only together
        // with hot, so a pressed tab that is not hot still gives kNone.
        const Case cases[] = {
            {"active", TRUE, FALSE, FALSE, globalData.clrBarFace, look.m_clrAccentText},
            {"active and hot", TRUE, TRUE, FALSE, globalData.clrBarFace, look.m_clrAccentText},
            {"resting", FALSE, FALSE, FALSE, kNone, kNone},
            {"resting, pressed", FALSE, FALSE, TRUE, kNone, kNone},
            {"hot", FALSE, TRUE, FALSE, look.m_clrHighlightLight,
             CKTDrawManager::ContrastGray(look.m_clrHighlightLight, kNone, 0.0)},
            {"hot and pressed", FALSE, TRUE, TRUE, look.m_clrHighlightDnCopy,
             CKTDrawManager::ContrastGray(look.m_clrHighlightDnCopy, kNone, 0.0)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CKTRibbonCaptionMDITabsButton tab;
            tab.m_bIsChecked = c.active;
            tab.m_bIsHighlighted = c.hot;
            tab.m_bIsPressed = c.pressed;
            EXPECT_EQ(look.GetRibbonMDITabBackColor(&tab), c.back);
            EXPECT_EQ(look.GetRibbonMDITabTextColor(&tab), c.text);
        }
    }
}

// Outside normal colour mode every one of these answers as the 2010 look.
TEST_F(KTVisualManagerVS2012RibbonPartsTest, OutsideNormalColourMode)
{
    themetest::UseScreen(96, 8);
    // Dark is the style for which EditAndComboColours expects the bar text in place of the base
    // combo colour, so it tests the fallback harder than a style that already gives the base
    // answer.
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    CKTRibbonBar bar;
    bar.m_bReplaceFrameCaption = TRUE;
    EXPECT_EQ(look.GetRibbonCaptionTextColor(&bar, TRUE, FALSE),
              look.CKTVisualManagerVS2010::GetRibbonCaptionTextColor(&bar, TRUE, FALSE));
    EXPECT_EQ(look.GetRibbonEditBackColor(nullptr, FALSE, FALSE, FALSE),
              look.CKTVisualManagerVS2010::GetRibbonEditBackColor(nullptr, FALSE, FALSE, FALSE));
    EXPECT_EQ(look.GetRibbonComboTextColor(nullptr, FALSE, FALSE),
              look.CKTVisualManagerVS2010::GetRibbonComboTextColor(nullptr, FALSE, FALSE));
    CKTRibbonCaptionMDITabsButton tab;
    // A hot tab is used because in normal mode it gets a highlight fill; a resting one would give
    // kNone.
    tab.m_bIsHighlighted = TRUE;
    EXPECT_EQ(look.GetRibbonMDITabBackColor(&tab), look.CKTVisualManagerVS2010::GetRibbonMDITabBackColor(&tab));
    CKTRibbonSlider slider(1);
    // The two pairs start from different values, so the comparison fails if neither call writes
    // its outputs.
    COLORREF line = 1, fill = 1, baseLine = 2, baseFill = 2;
    look.GetRibbonSliderColors(&slider, FALSE, FALSE, FALSE, line, fill);
    look.CKTVisualManagerVS2010::GetRibbonSliderColors(&slider, FALSE, FALSE, FALSE, baseLine, baseFill);
    EXPECT_EQ(line, baseLine);
    EXPECT_EQ(fill, baseFill);
    // Only the rectangle is set; the direction and highlight flags keep their constructed values,
    // which is enough because both drawings use the same object.
    CKTRibbonCategoryScroll scroll;
    scroll.m_rect = CRect(0, 0, 16, 40);
    auto own = Draw([&](CDC* dc) { look.DrawRibbonCategoryScroll(dc, &scroll); }, 16, 40);
    auto base = Draw([&](CDC* dc) { look.CKTVisualManagerVS2010::DrawRibbonCategoryScroll(dc, &scroll); }, 16, 40);
    EXPECT_EQ(Differing(*own, *base, 16, 40), 0);
}

}  // namespace kt_visual_manager_vs2012_ribbon_parts_test
