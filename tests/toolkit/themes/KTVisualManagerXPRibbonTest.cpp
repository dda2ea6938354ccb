/*
 * Checks the colours CKTVisualManagerXP returns or paints for ribbon parts. The tests set the
 * state flags and rects of ribbon elements directly, with no ribbon bar or layout pass, then call
 * drawing or colour methods of the look and sample pixels on edges, inside and just outside. The
 * fixture puts a fixed set of colours in force before each test and restores the system ones
 * afterwards. Those colours and the right-to-left flag live in the shared globalData, so a test
 * that changes them affects whatever runs next unless they are put back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/afxgdi/Dc.h"

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonRecentFilesList.h"
#include "toolkit/themes/KTVisualManagerXP.h"

namespace kt_visual_manager_xp_ribbon_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

// Compared with canvas.pixel() to show that a spot was left alone.
constexpr uint32_t kBackground = 0xFF808080u;
// In the case tables this marks a spot with no fill or frame, or a check to skip; as a return
// value it means that the look names no colour.
constexpr COLORREF kNone = COLORREF(-1);
// The line a colour box shows at rest, used only by ColourBoxFramesAndStates.
constexpr COLORREF kBoxLine = RGB(197, 197, 197);

class KTVisualManagerXPRibbonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
    }
    // Runs after a failed ASSERT as well, so neither the colours of SetUp nor the high-contrast
    // ones one test switches to reach the next test.
    void TearDown() override { themetest::RestoreSystem(); }
};

}  // namespace

TEST_F(KTVisualManagerXPRibbonTest, SliderColoursByState)
{
    CKTVisualManagerXP look(TRUE);
    // Computed from the look's border instead of written out, so the expectation follows whatever
    // border colour the look has.
    const COLORREF hotFrame = CKTDrawManager::DarkenColor(look.m_clrHighlightBorder, 0.2, FALSE);
    // Frame and fill are chosen separately. Disabled decides the frame, which is clrBarShadow even
    // on a hot slider, but does not change the fill. Pressed without hot takes the hot frame yet
    // keeps the resting fill, so the pressed fill needs both flags.
    const struct {
        BOOL hot, pressed, disabled;
        COLORREF frame, fill;
    } cases[] = {
        {FALSE, FALSE, FALSE, globalData.clrBarDkShadow, globalData.clrBarFace},
        {TRUE, FALSE, FALSE, hotFrame, look.m_clrHighlight},
        {TRUE, TRUE, FALSE, hotFrame, look.m_clrHighlightPressed},
        {FALSE, TRUE, FALSE, hotFrame, globalData.clrBarFace},
        {FALSE, FALSE, TRUE, globalData.clrBarShadow, globalData.clrBarFace},
        {TRUE, FALSE, TRUE, globalData.clrBarShadow, look.m_clrHighlight},
    };
    for (const auto& c : cases) {
        // Both start as kNone so that an output the call leaves unset shows up as a mismatch.
        COLORREF frame = kNone, fill = kNone;
        look.GetRibbonSliderColors(nullptr, c.hot, c.pressed, c.disabled, frame, fill);
        EXPECT_EQ(frame, c.frame) << c.hot << c.pressed << c.disabled;
        EXPECT_EQ(fill, c.fill) << c.hot << c.pressed << c.disabled;
    }
}

// A ribbon combo box's enabled drop button at rest takes the menu face for
// its face and frame, where a bar's combo takes the bar face framed in the
// bar's window colour; disabled, both are the bar face, unframed. Lit, a
// combo box control's button is framed whole and a bar's has only its
// parting line.
TEST_F(KTVisualManagerXPRibbonTest, ComboDropButtonsOfTheRibbonAndOfAComboBoxControl)
{
    CKTVisualManagerXP look(TRUE);
    // Unlike any of the four colours SetUp passes, so a button painted in the bar face cannot pass
    // for one painted in the menu face.
    look.m_clrMenuFace = RGB(250, 240, 200);
    CKTRibbonComboBox combo;
    const CRect rect(10, 10, 26, 30);
    // Paints on a fresh canvas and returns it. The DcOf ends with the lambda, before any pixel is
    // read, and the canvas is on the heap, so it stays in place while its pointer is handed out.
    auto draw = [&](const std::function<void(CDC*)>& paint) {
        auto canvas = std::make_unique<PixelCanvas>(40, -40, kBackground);
        DcOf dc(canvas->dc());
        paint(dc.get());
        return canvas;
    };
    // The rect covers x 10 to 25 and y 10 to 29, so (10, 10) is the corner of the frame and (12,
    // 12) lies inside it.
    const auto ribbon = draw([&](CDC* dc) { look.DrawRibbonComboDropButton(dc, &combo, rect, FALSE, FALSE, FALSE); });
    EXPECT_EQ(ColorAt(*ribbon, 10, 10), look.m_clrMenuFace) << "frame";
    EXPECT_EQ(ColorAt(*ribbon, 12, 12), look.m_clrMenuFace) << "face";
    const auto bar = draw([&](CDC* dc) { look.DrawComboDropButton(dc, rect, FALSE, FALSE, FALSE, nullptr); });
    EXPECT_EQ(ColorAt(*bar, 10, 10), globalData.clrBarWindow);
    EXPECT_EQ(ColorAt(*bar, 12, 12), globalData.clrBarFace);
    const auto disabled = draw([&](CDC* dc) { look.DrawRibbonComboDropButton(dc, &combo, rect, TRUE, FALSE, FALSE); });
    EXPECT_EQ(ColorAt(*disabled, 12, 12), globalData.clrBarFace);

    CKTComboBox control;
    // The last argument tells a combo box control from a bar's combo, for which nullptr is passed;
    // all else is equal in the two calls.
    const auto litControl = draw([&](CDC* dc) { look.DrawComboDropButton(dc, rect, FALSE, FALSE, TRUE, &control); });
    const auto litBar = draw([&](CDC* dc) { look.DrawComboDropButton(dc, rect, FALSE, FALSE, TRUE, nullptr); });
    EXPECT_EQ(ColorAt(*litControl, 10, 10), look.m_clrHighlightBorder) << "the left edge, in both";
    EXPECT_EQ(ColorAt(*litBar, 10, 10), look.m_clrHighlightBorder);
    EXPECT_EQ(ColorAt(*litControl, 20, 10), look.m_clrHighlightBorder) << "the control's top edge";
    EXPECT_NE(ColorAt(*litBar, 20, 10), look.m_clrHighlightBorder) << "the bar's has none";
    // A CRect excludes its right side, so the last column of a rect that ends at 26 is 25.
    EXPECT_EQ(ColorAt(*litControl, 25, 20), look.m_clrHighlightBorder) << "the control's right edge";
}

TEST_F(KTVisualManagerXPRibbonTest, SeparatorIsOneLineInTheMiddle)
{
    CKTVisualManagerXP look(TRUE);
    PixelCanvas canvas(12, -30, kBackground);
    DcOf dc(canvas.dc());
    look.DrawRibbonSeparator(dc.get(), nullptr, CRect(1, 4, 10, 28));
    // The rect spans x 1 to 10, and (1 + 10) / 2 is 5 in whole numbers. Its last row is 27, but
    // the line ends one row earlier, at 26. The bare columns 4 and 6 show that the line is one
    // pixel wide.
    EXPECT_EQ(ColorAt(canvas, 5, 4), look.m_clrSeparator);
    EXPECT_EQ(ColorAt(canvas, 5, 26), look.m_clrSeparator);
    EXPECT_EQ(canvas.pixel(5, 27), kBackground);
    EXPECT_EQ(canvas.pixel(5, 3), kBackground);
    EXPECT_EQ(canvas.pixel(4, 15), kBackground);
    EXPECT_EQ(canvas.pixel(6, 15), kBackground);
}

TEST_F(KTVisualManagerXPRibbonTest, StatusBarPaneHighlightedOnly)
{
    CKTVisualManagerXP look(TRUE);
    const struct {
        BOOL highlighted, pressed;
        COLORREF fill;
    } cases[] = {{FALSE, FALSE, kNone}, {TRUE, FALSE, look.m_clrHighlight}, {TRUE, TRUE, look.m_clrHighlightPressed}};
    for (const auto& c : cases) {
        CKTRibbonButton pane;
        pane.m_rect = CRect(2, 2, 30, 20);
        pane.m_bIsHighlighted = c.highlighted;
        pane.m_bIsPressed = c.pressed;
        PixelCanvas canvas(32, -22, kBackground);
        DcOf dc(canvas.dc());
        // Outside high contrast the pane names no text colour, whatever its state;
        // StatusBarPaneTextInHighContrast covers the other case.
        EXPECT_EQ(look.DrawRibbonStatusBarPane(dc.get(), nullptr, &pane), kNone);
        // A pane that is not highlighted must leave the canvas alone, so there is no fill or frame
        // to check.
        if (c.fill == kNone) {
            EXPECT_EQ(canvas.pixel(15, 10), kBackground);
            continue;
        }
        EXPECT_EQ(ColorAt(canvas, 15, 10), c.fill);
        // The pane starts at x 2 and its frame one pixel further in, at x 3, which leaves column 2
        // as background.
        EXPECT_EQ(ColorAt(canvas, 3, 10), look.m_clrHighlightBorder) << "frame inside the pane";
        EXPECT_EQ(canvas.pixel(2, 10), kBackground);
    }
}

TEST_F(KTVisualManagerXPRibbonTest, StatusBarPaneTextInHighContrast)
{
    // Replaces the colours of SetUp for this test; the expectations read globalData after the
    // switch and so see the new ones.
    themetest::UseBlackHighContrast();
    CKTVisualManagerXP look(TRUE);
    CKTRibbonButton pane;
    pane.m_rect = CRect(2, 2, 30, 20);
    PixelCanvas canvas(32, -22, kBackground);
    DcOf dc(canvas.dc());
    EXPECT_EQ(look.DrawRibbonStatusBarPane(dc.get(), nullptr, &pane), globalData.clrWindowText);
    // In high contrast the returned text colour follows the highlight: clrWindowText at rest,
    // clrTextHilite when lit. The frame of the lit pane is then clrBarText.
    pane.m_bIsHighlighted = TRUE;
    EXPECT_EQ(look.DrawRibbonStatusBarPane(dc.get(), nullptr, &pane), globalData.clrTextHilite);
    EXPECT_EQ(ColorAt(canvas, 3, 10), globalData.clrBarText);
}

TEST_F(KTVisualManagerXPRibbonTest, ColourBoxFramesAndStates)
{
    CKTVisualManagerXP look(TRUE);
    const COLORREF colour = RGB(200, 30, 30);
    // The outer colour is sampled in column 2 and topLine in row 2, both on the box's rim. With
    // kNone, outer expects bare background, while topLine is simply not checked. Without a top
    // edge the box's own colour reaches row 2.
    const struct {
        const char* name;
        BOOL top, bottom, hot, pressed;
        COLORREF outer, topLine;
    } cases[] = {
        {"both edges", TRUE, TRUE, FALSE, FALSE, kNone, kBoxLine},
        {"no top edge", FALSE, TRUE, FALSE, FALSE, kNone, colour},
        {"hot", TRUE, TRUE, TRUE, FALSE, look.m_clrHighlightBorder, kNone},
        {"pressed without a pressed colour", TRUE, TRUE, FALSE, TRUE, look.m_clrHighlightBorder, kNone},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        look.DrawRibbonColorBox(dc.get(), nullptr, colour, CRect(2, 2, 18, 18), c.top, c.bottom, c.hot, c.pressed);
        EXPECT_EQ(ColorAt(canvas, 10, 10), colour) << c.name;
        // One pixel inside the rim, a lit box has a ring of the highlight colour around its own
        // colour, where a resting box has its side line.
        EXPECT_EQ(ColorAt(canvas, 3, 10), c.hot || c.pressed ? look.m_clrHighlight : kBoxLine) << c.name;
        if (c.outer != kNone) {
            EXPECT_EQ(ColorAt(canvas, 2, 10), c.outer) << c.name;
        } else {
            EXPECT_EQ(canvas.pixel(2, 10), kBackground) << c.name;
        }
        if (c.topLine != kNone) {
            EXPECT_EQ(ColorAt(canvas, 10, 2), c.topLine) << c.name;
        }
    }
    // The table ran without a pressed border colour, so its pressed row fell back to
    // m_clrHighlightBorder. Once this one is set, a hot and pressed box takes it instead.
    look.m_clrPressedBorder = RGB(10, 20, 30);
    PixelCanvas canvas(20, -20, kBackground);
    DcOf dc(canvas.dc());
    look.DrawRibbonColorBoxBorder(dc.get(), nullptr, CRect(2, 2, 18, 18), TRUE, TRUE);
    EXPECT_EQ(ColorAt(canvas, 2, 10), RGB(10, 20, 30));
}

TEST_F(KTVisualManagerXPRibbonTest, DocumentTabColoursByState)
{
    CKTVisualManagerXP look(TRUE);
    // Checked outranks hot: the active tab keeps clrBarFace under the pointer. A resting tab has
    // no back colour at all.
    const struct {
        BOOL checked, hot, pressed;
        COLORREF back;
    } cases[] = {
        {FALSE, FALSE, FALSE, kNone},
        {FALSE, TRUE, FALSE, look.m_clrHighlight},
        {FALSE, TRUE, TRUE, look.m_clrHighlightPressed},
        {TRUE, TRUE, FALSE, globalData.clrBarFace},
    };
    for (const auto& c : cases) {
        CKTRibbonCaptionMDITabsButton tab;
        tab.m_bIsChecked = c.checked;
        tab.m_bIsHighlighted = c.hot;
        tab.m_bIsPressed = c.pressed;
        EXPECT_EQ(look.GetRibbonMDITabBackColor(&tab), c.back);
        // The expected text goes with the back: bar text on the active tab, a contrast grey worked
        // out from the back colour on a hot one, and no colour on a resting one.
        COLORREF text = kNone;
        if (c.checked) text = globalData.clrBarText;
        else if (c.hot) text = CKTDrawManager::ContrastGray(c.back, kNone, 0.0);
        EXPECT_EQ(look.GetRibbonMDITabTextColor(&tab), text);
    }
}

TEST_F(KTVisualManagerXPRibbonTest, AHotDocumentTabWithItsOwnLineTakesTheHighlightFrameColour)
{
    CKTVisualManagerXP look(TRUE);
    // The highlight frame colour needs three things at once: the tab is not checked, it has its
    // own line, and it is hot. Each later row breaks exactly one of them and falls back to the
    // separator colour.
    const struct {
        BOOL checked, ownLine, hot;
        COLORREF line;
        const char* why;
    } cases[] = {
        {FALSE, TRUE, TRUE, look.m_clrHighlightBorder, "hot, its own line shown"},
        {FALSE, TRUE, FALSE, look.m_clrSeparator, "its own line, resting"},
        {FALSE, FALSE, TRUE, look.m_clrSeparator, "hot but no line drawn"},
        {TRUE, TRUE, TRUE, look.m_clrSeparator, "the active tab"},
    };
    for (const auto& c : cases) {
        CKTRibbonCaptionMDITabsButton tab;
        tab.m_bIsChecked = c.checked;
        tab.m_bOwnLine = c.ownLine;
        tab.m_bIsHighlighted = c.hot;
        EXPECT_EQ(look.GetRibbonMDITabsLineColor(&tab), c.line) << c.why;
    }
    // Without a tab there is no state to ask for, and the separator colour is the answer.
    EXPECT_EQ(look.GetRibbonMDITabsLineColor(nullptr), look.m_clrSeparator);
}

TEST_F(KTVisualManagerXPRibbonTest, ApplicationMenuPanes)
{
    CKTVisualManagerXP look(TRUE);
    PixelCanvas canvas(40, -20, kBackground);
    DcOf dc(canvas.dc());
    look.FillRibbonMainPanelArea(dc.get(), nullptr, CRect(0, 0, 20, 20));
    // The two panes share one canvas and meet at x 20, so the first covers columns 0 to 19 and the
    // second starts right after it.
    look.FillRibbonMainPanelBackground(dc.get(), nullptr, CRect(20, 0, 40, 20));
    EXPECT_EQ(ColorAt(canvas, 10, 10), themetest::BrushColorOf(look.m_brMenuFace));
    EXPECT_EQ(ColorAt(canvas, 30, 10), themetest::BrushColorOf(look.m_brToolbarFace));
    // The second pane opens with a two-pixel etched line on its left side, the shadow in its first
    // column and the light colour in the next.
    EXPECT_EQ(ColorAt(canvas, 20, 10), globalData.clrBarShadow);
    EXPECT_EQ(ColorAt(canvas, 21, 10), globalData.clrBarHilite);
}

TEST_F(KTVisualManagerXPRibbonTest, RecentFileHighlightOnTheButtonOrItsPin)
{
    CKTVisualManagerXP look(TRUE);
    // Pointer and focus each light the whole button, pin included. A hot pin lights only its own
    // rect, columns 40 to 59.
    const struct {
        const char* name;
        BOOL onButton, focused, pinHot;
        bool body, pin;
    } cases[] = {
        {"at rest", FALSE, FALSE, FALSE, false, false},
        {"pointer on it", TRUE, FALSE, FALSE, true, true},
        {"focused", FALSE, TRUE, FALSE, true, true},
        {"pin only", FALSE, FALSE, TRUE, false, true},
    };
    for (const auto& c : cases) {
        CKTRecentFileButton item;
        item.m_rect = CRect(0, 0, 60, 20);
        item.m_rectPin = CRect(40, 0, 60, 20);
        item.m_bOnButton = c.onButton;
        item.m_bIsFocused = c.focused;
        item.m_bPinHot = c.pinHot;
        PixelCanvas canvas(60, -20, kBackground);
        DcOf dc(canvas.dc());
        // Starts as FALSE so that the call itself has to set it, which it does in each state,
        // resting included.
        BOOL light = FALSE;
        EXPECT_EQ(look.DrawRibbonRecentFileButton(dc.get(), &item, light), kNone) << c.name;
        EXPECT_TRUE(light) << c.name;
        // Fill and border are two calls, made in this order on one canvas; the checks below need
        // the result of both.
        look.DrawRibbonRecentFileButtonBorder(dc.get(), &item);
        // A lit spot is read as a colour and an unlit one as the raw pixel, cast to COLORREF so
        // that both arms have the same type.
        EXPECT_EQ(c.body ? ColorAt(canvas, 20, 10) : COLORREF(canvas.pixel(20, 10)),
                  c.body ? look.m_clrHighlight : COLORREF(kBackground)) << c.name;
        EXPECT_EQ(c.pin ? ColorAt(canvas, 50, 10) : COLORREF(canvas.pixel(50, 10)),
                  c.pin ? look.m_clrHighlight : COLORREF(kBackground)) << c.name;
        if (c.pin) {
            EXPECT_EQ(ColorAt(canvas, 50, 0), look.m_clrHighlightBorder) << c.name;
            // The frame goes round the part that is lit, so its left edge is at x 0 for the whole
            // button and at x 40 for the pin alone.
            EXPECT_EQ(ColorAt(canvas, c.body ? 0 : 40, 10), look.m_clrHighlightBorder) << c.name;
        }
    }
}

TEST_F(KTVisualManagerXPRibbonTest, CategoryScrollFillFrameAndDirection)
{
    CKTVisualManagerXP look(TRUE);
    // Paints one scroll button on the caller's canvas. The direction is a flag in globalData and
    // not a property of the button, so the lambda sets it back to FALSE before it returns;
    // otherwise later draws would be mirrored too.
    auto draw = [&look](BOOL left, BOOL hot, BOOL rtl, PixelCanvas& canvas) {
        globalData.bIsRTL = rtl;
        CKTRibbonCategoryScroll scroll;
        scroll.m_rect = CRect(0, 0, 16, 25);
        scroll.m_bIsLeft = left;
        scroll.m_bIsHighlighted = hot;
        DcOf dc(canvas.dc());
        look.DrawRibbonCategoryScroll(dc.get(), &scroll);
        globalData.bIsRTL = FALSE;
    };
    PixelCanvas resting(16, -25, kBackground), hot(16, -25, kBackground);
    draw(TRUE, FALSE, FALSE, resting);
    draw(TRUE, TRUE, FALSE, hot);
    EXPECT_EQ(ColorAt(resting, 2, 2), globalData.clrBarFace);
    EXPECT_EQ(ColorAt(hot, 2, 2), look.m_clrHighlight);
    EXPECT_EQ(ColorAt(resting, 0, 10), look.m_clrHighlightBorder);
    EXPECT_EQ(ColorAt(resting, 8, 23), look.m_clrHighlightBorder) << "the bottom is raised by one";
    // The rect ends at 25, so row 24 is its last row; it stays bare because the frame closes in
    // row 23.
    EXPECT_EQ(resting.pixel(8, 24), kBackground);

    // Right to left swaps the arrows of the two buttons.
    PixelCanvas leftRtl(16, -25, kBackground), right(16, -25, kBackground), left(16, -25, kBackground);
    draw(TRUE, FALSE, TRUE, leftRtl);
    draw(FALSE, FALSE, FALSE, right);
    draw(TRUE, FALSE, FALSE, left);
    // Backs up the equality check: if the arrows were missing or alike, the mirrored left button
    // would match the right one and prove nothing.
    bool differs = false;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(leftRtl.pixel(x, y), right.pixel(x, y)) << x << "," << y;
            differs = differs || left.pixel(x, y) != right.pixel(x, y);
        }
    }
    EXPECT_TRUE(differs) << "the two buttons point different ways";
}

TEST_F(KTVisualManagerXPRibbonTest, CollapsedPanelWithFocusedButtonPicksTextForTheHighlight)
{
    CKTVisualManagerXP look(TRUE);
    // The rows sit on both sides of a limit: channels that add up to 100 + 200 + 200 = 500 give
    // white text, and 501 gives black. The last row reaches 500 with another mix, and with the
    // button dropped down.
    const struct {
        COLORREF highlight;
        BOOL dropped;
        COLORREF text;
    } cases[] = {
        {RGB(100, 200, 200), FALSE, RGB(255, 255, 255)},
        {RGB(101, 200, 200), FALSE, RGB(0, 0, 0)},
        {RGB(200, 200, 100), TRUE, RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        // The choice of text reads this colour, also when the button is dropped down. The fill
        // comes from the look's brushes, which this assignment does not touch, so the two are
        // checked against different members.
        look.m_clrHighlight = c.highlight;
        CKTRibbonPanel panel;
        // A reference into the panel, which has to outlive it. The panel takes its focused look
        // from this button's flags.
        CKTRibbonDefaultPanelButton& button = *panel.GetDefaultButton();
        button.m_bIsFocused = TRUE;
        button.m_bIsDroppedDown = c.dropped;
        button.m_rect = CRect(2, 2, 38, 28);  // a collapsed panel shows its default button
        PixelCanvas canvas(40, -30, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(2, 2, 38, 28);
        EXPECT_EQ(look.DrawRibbonPanel(dc.get(), &panel, rect), c.text);
        EXPECT_EQ(rect, CRect(1, 1, 37, 27)) << "the etched frame moves the rect up and left";
        const COLORREF fill = c.dropped ? themetest::BrushColorOf(look.m_brHighlightPressed)
                                        : themetest::BrushColorOf(look.m_brHighlight);
        EXPECT_EQ(ColorAt(canvas, 20, 15), fill);
        EXPECT_EQ(ColorAt(canvas, 1, 15), globalData.clrBarShadow);
        // Column 37 is the last one of the original rect and column 1 the first of the moved one,
        // so the frame spans both positions.
        EXPECT_EQ(ColorAt(canvas, 37, 15), globalData.clrBarHilite);
    }
    // Here the default button is left without focus or a rect. The text is then plain bar text and
    // the interior is not filled.
    CKTRibbonPanel plain;
    PixelCanvas canvas(40, -30, kBackground);
    DcOf dc(canvas.dc());
    CRect rect(2, 2, 38, 28);
    EXPECT_EQ(look.DrawRibbonPanel(dc.get(), &plain, rect), globalData.clrBarText);
    EXPECT_EQ(canvas.pixel(20, 15), kBackground);
}

TEST_F(KTVisualManagerXPRibbonTest, ButtonBorderByState)
{
    CKTVisualManagerXP look(TRUE);
    // Gives the pressed border a colour of its own, so the table can tell it from the highlight
    // border.
    look.m_clrPressedBorder = RGB(10, 20, 30);
    const COLORREF border = look.m_clrHighlightBorder;
    // On a menu panel a pressed button keeps the plain highlight border and a checked one has
    // none. Disabled takes the border away from a hot button but not from one with focus.
    const struct {
        const char* name;
        BOOL hot, checked, disabled, focused, pressed, menuMode, large;
        COLORREF frame;
    } cases[] = {
        {"at rest", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, kNone},
        {"hot", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, border},
        {"hot and pressed", TRUE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, RGB(10, 20, 30)},
        {"pressed on a menu panel", TRUE, FALSE, FALSE, FALSE, TRUE, TRUE, FALSE, border},
        {"checked", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, border},
        {"checked on a menu panel", FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, FALSE, kNone},
        {"hot but disabled", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, kNone},
        {"disabled with focus", FALSE, FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, border},
        {"large and hot", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, border},
    };
    for (const auto& c : cases) {
        CKTRibbonButton button;
        button.m_rect = CRect(2, 2, 30, 30);
        button.m_bIsHighlighted = c.hot;
        button.m_bIsChecked = c.checked;
        button.m_bIsDisabled = c.disabled;
        button.m_bIsFocused = c.focused;
        button.m_bIsPressed = c.pressed;
        button.m_bOnMenuModePanel = c.menuMode;
        button.m_bIsLarge = c.large;
        PixelCanvas canvas(32, -32, kBackground);
        DcOf dc(canvas.dc());
        look.DrawRibbonButtonBorder(dc.get(), &button);
        // An ordinary button is framed one pixel inside its rect, at x 3; a large one on the
        // rect's own edge, at x 2.
        const int edge = c.large ? 2 : 3;
        if (c.frame == kNone) {
            // Both columns are tested because a frame could sit in either, depending on the
            // button's size.
            EXPECT_EQ(canvas.pixel(3, 15), kBackground) << c.name;
            EXPECT_EQ(canvas.pixel(2, 15), kBackground) << c.name;
        } else {
            EXPECT_EQ(ColorAt(canvas, edge, 15), c.frame) << c.name;
            if (!c.large) {
                EXPECT_EQ(canvas.pixel(2, 15), kBackground) << c.name;
            }
        }
    }

    // A split button's menu part is divided from its command part; an edit never gets a border.
    CKTRibbonButton split;
    split.m_rect = CRect(2, 2, 30, 30);
    // The menu part starts at x 20, so the dividing line is due in column 20 and column 21 must be
    // bare again.
    split.m_rectMenu = CRect(20, 2, 30, 30);
    split.m_bIsHighlighted = TRUE;
    CKTRibbonEdit edit;
    edit.m_rect = CRect(2, 2, 30, 30);
    edit.m_bIsHighlighted = TRUE;
    PixelCanvas canvas(32, -32, kBackground), editCanvas(32, -32, kBackground);
    {
        DcOf dc(canvas.dc());
        look.DrawRibbonButtonBorder(dc.get(), &split);
    }
    {
        DcOf dc(editCanvas.dc());
        look.DrawRibbonButtonBorder(dc.get(), &edit);
    }
    EXPECT_EQ(ColorAt(canvas, 20, 15), border);
    EXPECT_EQ(canvas.pixel(21, 15), kBackground);
    // Scans the whole canvas, as a few sample points could miss a border drawn in an unexpected
    // place.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) ASSERT_EQ(editCanvas.pixel(x, y), kBackground);
    }
}

TEST_F(KTVisualManagerXPRibbonTest, SplitAndCheckedButtonFills)
{
    CKTVisualManagerXP look(TRUE);
    const COLORREF hotColour = themetest::BrushColorOf(look.m_brHighlight);
    // On a hot split button only the part under the pointer gets the full highlight;
    // m_bMenuAreaHighlighted says which part that is. The other part gets a lighter tint of it.
    for (BOOL onMenu : {FALSE, TRUE}) {
        CKTRibbonButton split;
        split.m_rect = CRect(0, 0, 40, 24);
        split.m_rectCommand = CRect(0, 0, 28, 24);
        split.m_rectMenu = CRect(28, 0, 40, 24);
        split.m_bIsHighlighted = TRUE;
        split.m_bMenuAreaHighlighted = onMenu;
        PixelCanvas canvas(40, -24, kBackground);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.FillRibbonButton(dc.get(), &split), kNone);
        const COLORREF command = ColorAt(canvas, 10, 12), menu = ColorAt(canvas, 34, 12);
        EXPECT_EQ(onMenu ? menu : command, hotColour) << onMenu;
        const COLORREF lightened = onMenu ? command : menu;
        EXPECT_NE(lightened, hotColour) << onMenu;
        // The exact tint is left open. It has to differ from the highlight and be no darker,
        // measured by the sum of its three channels.
        EXPECT_GE(GetRValue(lightened) + GetGValue(lightened) + GetBValue(lightened),
                  GetRValue(hotColour) + GetGValue(hotColour) + GetBValue(hotColour)) << onMenu;
    }
    for (BOOL hot : {FALSE, TRUE}) {
        CKTRibbonButton checked;
        checked.m_rect = CRect(0, 0, 40, 24);
        checked.m_bIsChecked = TRUE;
        checked.m_bIsHighlighted = hot;
        PixelCanvas canvas(40, -24, kBackground);
        DcOf dc(canvas.dc());
        look.FillRibbonButton(dc.get(), &checked);
        // A checked button under the pointer takes the pressed brush, not the plain highlight, so
        // it still differs from a button that is merely hot.
        EXPECT_EQ(ColorAt(canvas, 20, 12), themetest::BrushColorOf(hot ? look.m_brHighlightPressed
                                                                         : look.m_brHighlightChecked)) << hot;
        EXPECT_EQ(canvas.pixel(0, 12), kBackground) << "framed buttons are filled inside their frame";
    }
    CKTRibbonEdit edit;
    edit.m_rect = CRect(0, 0, 40, 24);
    edit.m_rectEdit = CRect(10, 4, 30, 20);
    edit.m_bIsHighlighted = TRUE;
    PixelCanvas canvas(40, -24, kBackground);
    DcOf dc(canvas.dc());
    EXPECT_EQ(look.FillRibbonButton(dc.get(), &edit), kNone);
    // An edit is filled in m_rectEdit and not across its whole rect: the field starts at x 10, the
    // frame is drawn on the outer rect at x 0, and column 5 between them stays bare.
    EXPECT_EQ(ColorAt(canvas, 20, 12), globalData.clrWindow);
    EXPECT_EQ(ColorAt(canvas, 0, 12), globalData.clrBarShadow);
    EXPECT_EQ(canvas.pixel(5, 12), kBackground);
}

}  // namespace kt_visual_manager_xp_ribbon_test
