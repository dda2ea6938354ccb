/*
 * Checks the colours and pixels with which CKTVisualManager paints ribbon parts, from tabs,
 * buttons and sliders to panels, category pages, caption document tabs and zoom buttons. The
 * drawing tests set public fields of ribbon objects directly, draw through a DcOf onto a
 * PixelCanvas filled with kBlank and read pixels back, so a pixel still equal to kBlank counts as
 * unpainted. Many expected colours come from globalData, state that the tests and the look share;
 * screen depth, contrast and accent are switched before the call that should notice them. The zoom
 * tests share two helpers and also watch the sprite that the look keeps between draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ThemeTestSupport.h"
#include "platform/base/SystemProfile.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_visual_manager_ribbon_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

// Must differ from every colour a test expects to be painted; otherwise a painted pixel would pass
// for an untouched one and the count() checks would be off.
constexpr uint32_t kBlank = 0x123456u;
// RGB() leaves the top byte zero, so this all-ones value can't collide with a real colour. The
// look returns it for "no colour of my own", and a caller can pass it for "paint no fill".
constexpr COLORREF kNoColor = COLORREF(-1);

// The pixel checks can tell face, shadow, highlight and window apart only while those globalData
// colours differ from one another, so tests here lean on the base fixture for them.
class KTVisualManagerRibbonTest : public themetest::DistinctColorsTest {};

// Reads the colour back out of the shared brush, so the expected fill follows whatever colours are
// set when a test calls this instead of a copied constant.
COLORREF LightBrushColor()
{
    LOGBRUSH log{};
    globalData.brLight.GetLogBrush(&log);
    return log.lbColor;
}

}  // namespace

// Indexes 1 to 7 name a colour; 0, 8 and -1 lie outside and give kNoColor. One look serves for the
// whole test although depth and contrast change under it, so the colour has to be chosen at each
// call and not when the look is made.
TEST_F(KTVisualManagerRibbonTest, ContextCategoryColorsFollowTheColourDepthAndContrast)
{
    CKTVisualManager look(TRUE);
    EXPECT_EQ(look.GetRibbonContextCategoryColor(0), kNoColor);
    EXPECT_EQ(look.GetRibbonContextCategoryColor(8), kNoColor);
    EXPECT_EQ(look.GetRibbonContextCategoryColor(-1), kNoColor);
    EXPECT_EQ(look.GetRibbonContextCategoryColor(1), RGB(255, 160, 160));
    EXPECT_EQ(look.GetRibbonContextCategoryColor(7), RGB(214, 178, 209));
    themetest::UseScreen(96, 8);
    EXPECT_EQ(look.GetRibbonContextCategoryColor(1), RGB(255, 0, 0)) << "plain colours at 8 bits";
    EXPECT_EQ(look.GetRibbonContextCategoryColor(6), RGB(0, 0, 128));
    // Goes back to the fixture's colours between the two settings, so that the last check speaks
    // for high contrast and not for the 8-bit screen set above.
    themetest::UseDistinctColors();
    themetest::UseHighContrast();
    EXPECT_EQ(look.GetRibbonContextCategoryColor(5), RGB(0, 0, 255)) << "plain colours in high contrast";
}

// Focus decides first, then the context colour, then the plain face or, when hot, the window
// colour. The text colour is clrBarText in all five cases, even on the lit tab. The last case
// draws a tab with a null m_pCategory, so the look has to cope with that.
TEST_F(KTVisualManagerRibbonTest, ActiveTabFillFollowsFocusContextAndHover)
{
    CKTRibbonCategory category;
    category.m_nContextColor = 2;
    const COLORREF context = CKTVisualManager(TRUE).GetRibbonContextCategoryColor(2);
    const struct {
        bool focused, hot, useContext;
        int option2;
        COLORREF fill;
        const char* why;
    } cases[] = {
        {true, false, true, 0, globalData.clrBarHilite, "a focused tab is lit"},
        {false, false, true, 0, context, "the context colour when context colours are let in"},
        {false, false, true, 1, globalData.clrBarFace, "context colours kept out: the bar face"},
        {false, true, true, 1, globalData.clrWindow, "context colours kept out, hot: the window colour"},
        {false, false, false, 0, globalData.clrBarFace, "no context colour: the bar face"},
    };
    for (const auto& c : cases) {
        CKTVisualManager look(TRUE);
        look.m_nRibbonTabOption2 = c.option2;
        CKTRibbonTab tab;
        // Puts the tab at x 2 to 42 and y 0 to 20. Pixel (20, 12) then lies well inside the fill,
        // while (20, 1) lies in the strip above it that stays unpainted.
        tab.m_rect = CRect(2, 0, 42, 20);
        tab.m_bIsFocused = c.focused;
        tab.m_bIsHighlighted = c.hot;
        tab.m_pCategory = c.useContext ? &category : nullptr;
        PixelCanvas canvas(50, 24, kBlank);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.DrawRibbonTab(dc.get(), &tab, TRUE), globalData.clrBarText) << c.why;
        EXPECT_EQ(canvas.rgb(20, 12), PixelOf(c.fill)) << c.why;
        EXPECT_EQ(canvas.rgb(20, 1), kBlank) << c.why << ": the tab starts 3 pixels down";
    }
}

// The separator's strength sits on the bar, so the test links tab, category and bar through
// m_pCategory and m_pParentWnd. A strength of 40 is expected to give 80 % of the bar face colour.
TEST_F(KTVisualManagerRibbonTest, InactiveTabPaintsOnlyItsSeparatorAndRoundedOutlineClipsTheFill)
{
    CKTVisualManager look(TRUE);
    CKTRibbonBar bar;
    bar.m_nTabSeparatorStrength = 40;
    CKTRibbonCategory category;
    category.m_pParentWnd = &bar;
    CKTRibbonTab tab;
    tab.m_rect = CRect(0, 0, 30, 20);
    tab.m_pCategory = &category;
    {
        PixelCanvas canvas(40, 24, kBlank);
        DcOf dc(canvas.dc());
        look.DrawRibbonTab(dc.get(), &tab, FALSE);
        const COLORREF separator = CKTDrawManager::ScaleColorPercent(globalData.clrBarFace, 80);
        EXPECT_EQ(canvas.rgb(29, 10), PixelOf(separator));
        // The separator is one pixel wide at x 29, the tab's last column, and runs from y 3 up to
        // but not including 18. That makes 15 painted pixels, so 960 - 15 = 945 stay blank.
        EXPECT_EQ(canvas.count(kBlank), 40 * 24 - 15) << "only the separator from top + 3 to bottom - 2";
    }
    PixelCanvas canvas(40, 24, kBlank);
    DcOf dc(canvas.dc());
    look.DrawRibbonTab(dc.get(), &tab, TRUE);
    EXPECT_EQ(canvas.rgb(1, 3), kBlank) << "the rounded corner stays outside the fill";
    EXPECT_EQ(canvas.rgb(3, 3), PixelOf(globalData.clrBarShadow)) << "the outline's top";
    // The option is read at each draw, so the same look can switch outlines. The canvas is
    // refilled first, or pixels of the rounded outline would remain under the plain one.
    look.m_nRibbonTabOption1 = 1;
    canvas.fill(kBlank);
    look.DrawRibbonTab(dc.get(), &tab, TRUE);
    EXPECT_EQ(canvas.rgb(1, 2), PixelOf(globalData.clrBarShadow)) << "a plain outline one pixel above";
}

// A rounded tab limits its fill by clipping, which could replace the caller's clip region or leave
// it changed. The test therefore checks pixels on both sides of the caller's clip and then the
// clip box itself.
TEST_F(KTVisualManagerRibbonTest, TabFillKeepsTheCallersClip)
{
    CKTVisualManager look(TRUE);
    CKTRibbonTab tab;
    tab.m_rect = CRect(0, 0, 40, 20);
    PixelCanvas canvas(40, 20, kBlank);
    DcOf dc(canvas.dc());
    // Only the left half of the 40-pixel tab may be painted: x 10 is inside the clip and x 30 is
    // inside the tab but outside the clip.
    dc->IntersectClipRect(CRect(0, 0, 20, 20));
    look.DrawRibbonTab(dc.get(), &tab, TRUE);
    EXPECT_EQ(canvas.rgb(30, 10), kBlank) << "the caller's clip holds while the tab fills";
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(globalData.clrBarFace));
    CRect clip;
    dc->GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 20, 20)) << "and is given back";
}

// Pins which state wins when several are set. A disabled menu item gets no fill even when checked,
// and a highlighted copy in menu mode is not treated as a menu item. The look returns the text
// colour and paints the fill, so both are checked.
TEST_F(KTVisualManagerRibbonTest, ButtonFillByState)
{
    const struct {
        bool menuItem, copy, highlighted, disabled, checked, onMenuPanel;
        COLORREF fill;  // kNoColor: nothing painted
        // Here kNoColor means that FillRibbonButton returns no text colour, which leaves the
        // choice to its caller.
        COLORREF text;
        const char* why;
    } cases[] = {
        {true, false, true, false, false, false, globalData.clrHilite, globalData.clrTextHilite, "menu item, hot"},
        {true, false, false, true, true, false, kNoColor, globalData.clrGrayText, "checked menu item, disabled"},
        {true, false, false, false, false, false, kNoColor, globalData.clrBarText, "menu item, unchecked"},
        {true, false, false, false, true, false, LightBrushColor(), kNoColor, "menu item, checked"},
        {true, true, true, false, false, false, kNoColor, kNoColor, "a copy is no menu item"},
        {false, false, false, false, true, false, LightBrushColor(), kNoColor, "checked, not hot"},
        {false, false, true, false, false, true, globalData.clrHilite, globalData.clrTextHilite, "hot on a menu panel"},
        {false, false, false, false, false, false, kNoColor, kNoColor, "plain"},
    };
    for (const auto& c : cases) {
        CKTVisualManager look(TRUE);
        CKTRibbonButton button;
        button.m_rect = CRect(4, 4, 24, 24);
        button.m_bMenuItemMode = c.menuItem;
        button.m_bIsCopy = c.copy;
        button.m_bIsHighlighted = c.highlighted;
        button.m_bIsDisabled = c.disabled;
        button.m_bIsChecked = c.checked;
        button.m_bOnMenuModePanel = c.onMenuPanel;
        PixelCanvas canvas(30, 30, kBlank);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.FillRibbonButton(dc.get(), &button), c.text) << c.why;
        EXPECT_EQ(canvas.rgb(14, 14), c.fill == kNoColor ? kBlank : PixelOf(c.fill)) << c.why;
    }
}

// One button goes from resting to raised to sunken, gathering flags on the way: it is still
// highlighted when it is pressed. The 900 blank pixels are the whole 30 by 30 canvas.
TEST_F(KTVisualManagerRibbonTest, ButtonBorderByStateWithTheSplitLine)
{
    CKTVisualManager look(TRUE);
    CKTRibbonButton button;
    button.m_rect = CRect(0, 0, 30, 30);
    PixelCanvas canvas(30, 30, kBlank);
    DcOf dc(canvas.dc());
    look.DrawRibbonButtonBorder(dc.get(), &button);
    EXPECT_EQ(canvas.count(kBlank), 900) << "nothing for a resting button";

    button.m_bIsHighlighted = TRUE;
    look.DrawRibbonButtonBorder(dc.get(), &button);
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarHilite)) << "raised";
    EXPECT_EQ(canvas.rgb(29, 29), PixelOf(globalData.clrBarShadow));

    button.m_bIsPressed = TRUE;
    // Splits the button at y 20 with the menu part below. The pressed border then has a line along
    // that edge, which pixel (15, 20) samples far from the outer frame.
    button.m_rectMenu = CRect(0, 20, 30, 30);
    button.m_bMenuOnBottom = TRUE;
    canvas.fill(kBlank);
    look.DrawRibbonButtonBorder(dc.get(), &button);
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarShadow)) << "sunken";
    EXPECT_EQ(canvas.rgb(15, 20), PixelOf(globalData.clrBarShadow)) << "the menu part's top edge";

    CKTRibbonEdit edit;
    edit.m_rect = CRect(0, 0, 30, 30);
    edit.m_bIsHighlighted = TRUE;
    canvas.fill(kBlank);
    look.DrawRibbonButtonBorder(dc.get(), &edit);
    EXPECT_EQ(canvas.count(kBlank), 900) << "an edit is framed only in high contrast";
}

// A null slider and one on the status bar take the bar colours, any other slider here the button
// colours. Disabled beats hot and pressed: frame and fill both become the bar shadow.
TEST_F(KTVisualManagerRibbonTest, SliderColorsByStateAndStyle)
{
    CKTVisualManager look(TRUE);
    CKTRibbonSlider own;
    CKTRibbonSlider status;
    status.m_bOnStatusBar = TRUE;
    const struct {
        CKTRibbonSlider* slider;
        bool hot, pressed, disabled;
        COLORREF frame, fill;
        const char* why;
    } cases[] = {
        {nullptr, false, false, false, globalData.clrBarDkShadow, globalData.clrBarFace, "no slider: bar colours"},
        {&status, true, false, false, globalData.clrBarDkShadow, globalData.clrBarHilite, "status style, hot"},
        {&status, true, true, true, globalData.clrBarShadow, globalData.clrBarShadow, "hot, pressed, disabled"},
        {&own, false, false, false, globalData.clrBtnDkShadow, globalData.clrBtnFace, "a slider: button colours"},
        {&own, true, false, false, globalData.clrBtnDkShadow, globalData.clrBtnHilite, "a slider, hot"},
    };
    for (const auto& c : cases) {
        // Both are output arguments and start from 0 on each pass, so a colour left from the case
        // before can't satisfy a check.
        COLORREF frame = 0, fill = 0;
        look.GetRibbonSliderColors(c.slider, c.hot, c.pressed, c.disabled, frame, fill);
        EXPECT_EQ(frame, c.frame) << c.why;
        EXPECT_EQ(fill, c.fill) << c.why;
    }
}

// The thumb's size decides its shape once m_clrOwn is set: 10 - 2 = 8 pixels gives a filled
// rectangle, 22 - 2 = 20 a circle. The size at which the shape changes is not pinned here. The
// circle's centre has the channel colour that the look gives for no slider.
TEST_F(KTVisualManagerRibbonTest, SmallOwnColoredThumbIsARectangleLargerOnesRound)
{
    CKTVisualManager look(TRUE);
    CKTRibbonSlider slider;
    slider.m_clrOwn = RGB(10, 200, 30);
    PixelCanvas canvas(30, 30, kBlank);
    DcOf dc(canvas.dc());
    look.DrawRibbonSliderThumb(dc.get(), &slider, CRect(2, 2, 10, 10), FALSE, FALSE, FALSE);
    EXPECT_TRUE(canvas.rectIs(CRect(2, 2, 10, 10), PixelOf(globalData.clrHilite))) << "8 pixels: a rectangle";
    canvas.fill(kBlank);
    look.DrawRibbonSliderThumb(dc.get(), &slider, CRect(2, 2, 22, 22), FALSE, FALSE, FALSE);
    EXPECT_EQ(canvas.rgb(2, 2), kBlank) << "20 pixels: a circle leaves the corners";
    EXPECT_EQ(canvas.rgb(12, 12), PixelOf(look.GetSliderChannelColor(nullptr, FALSE, FALSE, FALSE)));
}

TEST_F(KTVisualManagerRibbonTest, ColorBoxWithoutColourPaintsOnlyItsFrameLines)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(20, 20, kBlank);
    DcOf dc(canvas.dc());
    // With kNoColor the inside stays untouched, while the side lines still appear one pixel in, at
    // x 1 and x 18 of a 20-pixel box.
    look.DrawRibbonColorBox(dc.get(), nullptr, kNoColor, CRect(0, 0, 20, 20), FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(canvas.rgb(10, 10), kBlank);
    EXPECT_EQ(canvas.rgb(1, 10), PixelOf(globalData.clrBtnShadow)) << "left edge, one pixel in";
    EXPECT_EQ(canvas.rgb(18, 10), PixelOf(globalData.clrBtnShadow)) << "right edge";
    EXPECT_EQ(canvas.rgb(10, 0), kBlank) << "no top edge for a middle box";
    // Drawn over the first box without clearing. That is sound because pixel (10, 0) was just seen
    // blank, so a top edge found there must come from this call.
    look.DrawRibbonColorBox(dc.get(), nullptr, RGB(1, 2, 3), CRect(0, 0, 20, 20), TRUE, FALSE, FALSE, FALSE);
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(RGB(1, 2, 3)));
    EXPECT_EQ(canvas.rgb(10, 0), PixelOf(globalData.clrBtnShadow)) << "the column's first box has its top";
}

// Each step adds one more condition and keeps the earlier ones: 2 without a panel, 4 in a panel, 2
// again under the scenic look, 0 once the panel is collapsed. The last step shows that collapsed
// wins over scenic.
TEST_F(KTVisualManagerRibbonTest, PanelCaptionHeight)
{
    CKTVisualManager look(TRUE);
    CKTRibbonPanel panel;
    CKTRibbonButton element;
    EXPECT_EQ(look.GetRibbonPanelCaptionHeight(nullptr), 2);
    EXPECT_EQ(look.GetRibbonPanelCaptionHeight(&element), 2) << "no parent panel";
    element.m_pParentPanel = &panel;
    EXPECT_EQ(look.GetRibbonPanelCaptionHeight(&element), 4);
    CKTRibbonBar scenicBar;
    scenicBar.SetScenicLook(TRUE);
    CKTRibbonCategory scenicCategory(&scenicBar);
    panel.m_pParentCategory = &scenicCategory;
    EXPECT_EQ(look.GetRibbonPanelCaptionHeight(&element), 2);
    panel.GetDefaultButton()->m_rect = CRect(0, 0, 40, 60);  // a collapsed panel shows its default button
    EXPECT_EQ(look.GetRibbonPanelCaptionHeight(&element), 0);
}

// The rect is passed by reference and comes back one pixel up and left. The light line at x 24 is
// the last column of the original rect, 25 - 1, and so lies just outside the moved one.
TEST_F(KTVisualManagerRibbonTest, PanelFrameIsEtchedAndMovesTheRect)
{
    CKTVisualManager look(TRUE);
    CKTRibbonPanel panel;
    PixelCanvas canvas(30, 30, kBlank);
    DcOf dc(canvas.dc());
    CRect rect(5, 5, 25, 25);
    EXPECT_EQ(look.DrawRibbonPanel(dc.get(), &panel, rect), globalData.clrBarText);
    EXPECT_EQ(rect, CRect(4, 4, 24, 24));
    EXPECT_EQ(canvas.rgb(4, 10), PixelOf(globalData.clrBarShadow));
    EXPECT_EQ(canvas.rgb(24, 10), PixelOf(globalData.clrBarHilite));
}

// The tab spans x 10 to 30 directly above the page. The top edge is therefore shadow at x 5 but
// bar face at x 20, where tab and page join.
TEST_F(KTVisualManagerRibbonTest, CategoryPageLeavesAGapUnderItsTabAndDropsAShadowUnlessTurnedOff)
{
    CKTRibbonCategory category;
    category.m_rectTab = CRect(10, -20, 30, 0);
    for (int option1 : {0, 1}) {
        CKTVisualManager look(TRUE);
        look.m_nRibbonTabOption1 = option1;
        PixelCanvas canvas(60, 40, kBlank);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 60, 40);
        look.FillRibbonCategoryBackground(dc.get(), &category, rect);
        // The page gives up two pixels at the right and bottom with either option. Option 1 leaves
        // that strip unpainted, which (58, 20) shows; option 0 fills it with the shadow.
        EXPECT_EQ(rect, CRect(0, 0, 58, 38));
        EXPECT_EQ(canvas.rgb(5, 0), PixelOf(globalData.clrBarShadow));
        EXPECT_EQ(canvas.rgb(20, 0), PixelOf(globalData.clrBarFace)) << "open under the tab";
        EXPECT_EQ(canvas.rgb(58, 20) == kBlank, option1 != 0) << "shadow strip, option " << option1;
    }
}

// Either m_bOwnLine or being checked is enough for the line. An unchecked tab off glass has
// neither a back nor a text colour, so both getters answer kNoColor.
TEST_F(KTVisualManagerRibbonTest, MDITabLineAndColors)
{
    CKTVisualManager look(TRUE);
    CKTRibbonCaptionMDITabsButton tab;
    EXPECT_FALSE(look.IsRibbonMDITabsLineDrawn(&tab));
    tab.m_bOwnLine = TRUE;
    EXPECT_TRUE(look.IsRibbonMDITabsLineDrawn(&tab)) << "its own line off glass";
    tab.m_bOwnLine = FALSE;
    tab.m_bIsChecked = TRUE;
    EXPECT_TRUE(look.IsRibbonMDITabsLineDrawn(&tab));
    EXPECT_EQ(look.GetRibbonMDITabBackColor(&tab), globalData.clrBarFace);
    EXPECT_EQ(look.GetRibbonMDITabTextColor(&tab), globalData.clrBarText);
    tab.m_bIsChecked = FALSE;
    EXPECT_EQ(look.GetRibbonMDITabBackColor(&tab), kNoColor);
    EXPECT_EQ(look.GetRibbonMDITabTextColor(&tab), kNoColor);
}

TEST_F(KTVisualManagerRibbonTest, AnInactiveDocumentTabOnGlassTakesTheAccentSelectionColour)
{
    CKTVisualManager look(TRUE);
    CKTRibbonCaptionMDITabsButton tab;
    globalData.bIsWindows10 = TRUE;
    globalData.clrAccent = RGB(0, 90, 160);  // dark: raised to 124 %, then lighter when hot
    const COLORREF resting = CKTDrawManager::ScaleColorPercent(RGB(0, 90, 160), 124);
    const struct {
        BOOL hot, glass;
        COLORREF back;
        const char* why;
    } cases[] = {
        {FALSE, TRUE, resting, "resting on glass"},
        {TRUE, TRUE, CKTDrawManager::LightenColor(resting, 0.1, FALSE), "hot on glass"},
        {TRUE, FALSE, kNoColor, "off glass the tab keeps its own colour"},
    };
    for (const auto& c : cases) {
        tab.m_bIsHighlighted = c.hot;
        // The object has a name so that it lives to the end of the pass; an unnamed temporary
        // would be gone before the next line asks for the colour.
        CKTDrawOnGlass glass(c.glass);
        EXPECT_EQ(look.GetRibbonMDITabBackColor(&tab), c.back) << c.why;
    }
}

// The button is neither hot nor pressed, so it has no border and whatever is painted on the 400
// pixels has to be the glyph.
TEST_F(KTVisualManagerRibbonTest, CaptionButtonsDrawTheirGlyphOnlyForWindowCommands)
{
    CKTVisualManager look(TRUE);
    CKTRibbonCaptionButton button;
    button.m_rect = CRect(0, 0, 20, 20);
    button.m_nID = SC_CLOSE;
    PixelCanvas canvas(20, 20, kBlank);
    DcOf dc(canvas.dc());
    look.DrawRibbonCaptionButton(dc.get(), &button);
    EXPECT_LT(canvas.count(kBlank), 400) << "the close cross";
    button.m_nID = 0x1234;
    canvas.fill(kBlank);
    look.DrawRibbonCaptionButton(dc.get(), &button);
    EXPECT_EQ(canvas.count(kBlank), 400) << "another command: only the border, none when resting";
}

// Each dot is 3 pixels wide with 3 between them. On a width of 40 they start at 19, 25 and 31, so
// the bounds run from 19 to 34. Pixel 32 is in the middle of the last dot and 29 in the gap before
// it.
TEST_F(KTVisualManagerRibbonTest, DotsMarkPutsThreeDotsAtTheRight)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(40, 9, kBlank);
    DcOf dc(canvas.dc());
    look.DrawRibbonDotsMark(dc.get(), CRect(0, 0, 40, 9), FALSE, 0, RGB(200, 0, 0));
    const RECT bounds = canvas.boundsExcept(kBlank);
    EXPECT_EQ(bounds.left, 40 - 7 * 3);
    EXPECT_EQ(bounds.right, 40 - 3 * 3 + 3);
    EXPECT_EQ(canvas.rgb(40 - 8, 4), PixelOf(RGB(200, 0, 0)));
    EXPECT_EQ(canvas.rgb(40 - 11, 4), kBlank) << "a gap between dots";
}

// Whether a zoom button drawn now is the drawn circle: round, the minus bar
// and, on a plus button, the plus bar in the frame colour; and no sprite.
bool DrawsTheFallbackCircle()
{
    // Answers with a bool instead of using expectations, because one caller runs in a child
    // process and can hand the result back only as an exit code.
    CKTVisualManager look(TRUE);
    COLORREF frame = 0, fill = 0;
    look.GetRibbonSliderColors(nullptr, FALSE, FALSE, FALSE, frame, fill);
    PixelCanvas canvas(21, 21, kBlank);
    DcOf dc(canvas.dc());
    look.DrawRibbonZoomButton(dc.get(), nullptr, CRect(0, 0, 21, 21), TRUE, FALSE, FALSE, FALSE);
    // The minus button is judged before the plus button is drawn over it on the same canvas. The
    // blank corner shows the round shape, (10, 11) lies on the minus bar, and (10, 7) above it
    // must still be plain fill.
    bool drawn = look.m_pZoomButtonSprite == nullptr && canvas.rgb(0, 0) == kBlank &&
                 canvas.rgb(10, 11) == PixelOf(frame) && canvas.rgb(10, 7) == PixelOf(fill);
    look.DrawRibbonZoomButton(dc.get(), nullptr, CRect(0, 0, 21, 21), FALSE, FALSE, FALSE, FALSE);
    return drawn && canvas.rgb(10, 8) == PixelOf(frame) && look.m_pZoomButtonSprite == nullptr;
}

TEST_F(KTVisualManagerRibbonTest, ZoomButtonFallsBackToADrawnCircleWithoutItsSprite)
{
    globalData.bIsBlackHighContrast = TRUE;
    EXPECT_TRUE(DrawsTheFallbackCircle()) << "high contrast";
    // Needed between the checks: with high contrast still on, the 8-bit case would prove nothing
    // of its own.
    themetest::UseDistinctColors();
    globalData.nBitsPerPixel = 8;
    EXPECT_TRUE(DrawsTheFallbackCircle()) << "256 colours";
    // Returns to normal colours so that only the loss of Direct2D can cause the fallback. The
    // child first drops the factories it has and then withholds the export, so that ones made
    // earlier can't serve the draw. Exit code 0 means the circle was drawn.
    themetest::UseDistinctColors();
    // Losing Direct2D lasts for the process: checked in a child process.
    EXPECT_EXIT(
        {
            CKTGraphicsManagerD2D::ReleaseFactories();
            WithholdExport("D2D1.dll", nullptr);
            std::exit(DrawsTheFallbackCircle() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The six states of the zoom buttons side by side: minus and plus, each
// normal, hot and pressed.
void DrawZoomStates(CKTVisualManager& look, PixelCanvas& canvas, int cell, BOOL disabled)
{
    DcOf dc(canvas.dc());
    // Cells 0 to 2 are minus and 3 to 5 plus; the remainder by 3 gives the state. Cell 4, for
    // example, is a hot plus button.
    for (int i = 0; i < 6; ++i)
        look.DrawRibbonZoomButton(dc.get(), nullptr, CRect(i * cell, 0, (i + 1) * cell, cell), i < 3, i % 3 == 1,
                                  i % 3 == 2, disabled);
}

// Runs at two DPI values with a new look for each, since a look keeps the sprite it has built. The
// enabled row is compared exactly with a golden image, and the disabled row is then worked out
// from it.
TEST_F(KTVisualManagerRibbonTest, ZoomButtonsDrawFromTheirSpriteBuiltOnce)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
        themetest::UseScreen(dpi, 32);
        CKTVisualManager look(TRUE);
        const int cell = dpi == 96 ? 19 : 27;
        PixelCanvas canvas(6 * cell, cell, 0xFFFFFFu);
        DrawZoomStates(look, canvas, cell, FALSE);
        // An assertion rather than an expectation, as the pointer is dereferenced just below.
        ASSERT_NE(look.m_pZoomButtonSprite, nullptr);
        const CKTToolBarImages* sprite = look.m_pZoomButtonSprite;
        EXPECT_EQ(sprite->GetCount(), 6);
        const std::string name = "zoom_buttons_" + std::to_string(dpi);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png", 0, name));
        EXPECT_EQ(canvas.rgb(0, 0), 0xFFFFFFu) << "round, on a transparent sprite";
        // Samples above the centre, where only the upright bar of a plus passes. With a cell of 19
        // that is (9, 5) on the first minus button and (66, 5) on the first plus button.
        EXPECT_NE(canvas.rgb(cell / 2, cell / 2 - cell / 4), canvas.rgb(3 * cell + cell / 2, cell / 2 - cell / 4))
            << "a plus bar only on the plus buttons";

        // Disabled: the same images at half strength.
        PixelCanvas faded(6 * cell, cell, 0xFFFFFFu);
        DrawZoomStates(look, faded, cell, TRUE);
        EXPECT_EQ(look.m_pZoomButtonSprite, sprite) << "built once";
        const uint32_t full = canvas.rgb(cell / 2, cell / 2), half = faded.rgb(cell / 2, cell / 2);
        for (int shift : {0, 8, 16}) {
            // Half strength on white is the mean of the channel and 255: a channel of 64 becomes
            // (64 + 255) / 2 = 159. Two steps of slack allow for rounding in the blend.
            const int expected = (int((full >> shift) & 0xFF) + 0xFF) / 2;
            EXPECT_NEAR(int((half >> shift) & 0xFF), expected, 2) << shift;
        }
    }
}

TEST_F(KTVisualManagerRibbonTest, RibbonGlyphStripDrawsAndInvertsOnLightText)
{
    CKTVisualManager look(TRUE);
    CKTRibbonButton button;
    PixelCanvas canvas(20, 20, kBlank);
    DcOf dc(canvas.dc());
    look.DrawRibbonMDITabsNewButton(dc.get(), &button, CRect(0, 0, 20, 20), RGB(0, 0, 0));
    ASSERT_NE(look.m_pRibbonGlyphs, nullptr);
    // Holds the number of pixels left blank, not of dark ones. The light-text drawing has to leave
    // just as many, while its centre pixel has to differ in colour.
    const int dark = canvas.count(kBlank);
    EXPECT_LT(dark, 400) << "the plus sign";
    PixelCanvas light(20, 20, kBlank);
    DcOf lightDc(light.dc());
    look.DrawRibbonMDITabsNewButton(lightDc.get(), &button, CRect(0, 0, 20, 20), RGB(255, 255, 255));
    EXPECT_EQ(light.count(kBlank), dark) << "the same shape";
    EXPECT_NE(light.rgb(10, 10), canvas.rgb(10, 10)) << "in the inverted colours";
}

}  // namespace kt_visual_manager_ribbon_test
