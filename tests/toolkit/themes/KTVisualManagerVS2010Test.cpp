// The 2010 studio look's colours, its environment background and the
// operations that do not depend on a window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

#include "FakeTabWindow.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace kt_visual_manager_vs2010_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

// A mid grey laid under the painted canvases, so a pixel the look leaves alone stays apart from
// the band, dot and square colours expected here. The drawing tests all work alike: paint into a
// small canvas through a device context held in its own block, let that context go, then read
// pixels back and compare them with colours worked out here, not with a stored picture.
constexpr uint32_t kBackground = 0xFF808080u;
// Shown wherever the pattern has a clear bit. Band 29 comes closest to it with RGB(54, 74, 107),
// so an exact comparison still tells a dot from a band.
constexpr COLORREF kDots = RGB(54, 73, 105);

// Adds nothing to the shared fixture but a suite name of its own. Tests that need windows make
// their own headless desktop.
class KTVisualManagerVS2010Test : public themetest::ModernColorsTest {};

// One step of the environment gradient, for bands 0 (bottom) to 63 (top). The numerators are the
// bottom colour times 64, as in 73 * 64 = 4672, less a whole step per band.
COLORREF BandColor(int band)
{
    // The division comes last, since a step such as 41 / 64 would be zero in integers. Fractions
    // are cut off, not rounded: band 63 has red (4672 - 2583) / 64 = 2089 / 64 = 32.6, which gives
    // 32.
    return RGB((4672 - 41 * band) / 64, (6400 - 56 * band) / 64, (9152 - 78 * band) / 64);
}

// The band of a row of a span from top to bottom.
COLORREF BandAt(int y, int top, int bottom)
{
    // The top may be negative when the span begins above the window being painted; only the
    // distance from the bottom counts.
    const int height = bottom - top;
    for (int band = 0; band < 64; ++band) {
        // Multiplying before dividing spreads the remainder over the bands: a span of 480 rows
        // gives 7.5 rows a band, so band 0 takes rows 473 to 479 and band 1 rows 465 to 472. Each
        // band's upper edge is the next one's lower edge by the same expression, which leaves no
        // gap and no overlap.
        if (y >= bottom - (band + 1) * height / 64 && y < bottom - band * height / 64) return BandColor(band);
    }
    // A row outside the span matches no band. The value has its top byte set, which RGB never
    // does, so it cannot pass for a real colour.
    return COLORREF(-1);
}

}  // namespace

// Every colour the look sets in normal colour mode, derived ones included.
TEST_F(KTVisualManagerVS2010Test, TheColourTableAfterTheUpdate)
{
    // The look must be built before the table, because the rows copy its colours when they are
    // initialised.
    CKTVisualManagerVS2010 look(TRUE);
    struct Row {
        const char* name;
        COLORREF actual, expected;
    };
    // Brushes and pens are read back through their GDI objects, apart from the colour members
    // beside them: a colour changed without rebuilding its brush would fail in one row and pass in
    // the other.
    const Row rows[] = {
        {"m_clrDockCaptionActive", look.m_clrDockCaptionActive, RGB(255, 243, 207)},
        {"m_clrDockCaptionActiveLight", look.m_clrDockCaptionActiveLight, RGB(255, 251, 240)},
        {"m_clrDockCaptionActiveBorder", look.m_clrDockCaptionActiveBorder, RGB(255, 236, 181)},
        {"m_clrMenuBkgnd", look.m_clrMenuBkgnd, RGB(233, 236, 238)},
        {"m_brMenuBkgnd", themetest::BrushColorOf(look.m_brMenuBkgnd), RGB(233, 236, 238)},
        {"m_brFrameBkgnd", themetest::BrushColorOf(look.m_brFrameBkgnd), RGB(41, 57, 85)},
        {"m_clrMenuBarGradientDark", look.m_clrMenuBarGradientDark, RGB(174, 185, 205)},
        {"m_clrMenuBarGradientLight", look.m_clrMenuBarGradientLight, RGB(202, 211, 226)},
        {"m_clrTabGradientDark", look.m_clrTabGradientDark, RGB(76, 92, 116)},
        {"m_clrTabGradientLight", look.m_clrTabGradientLight, RGB(107, 117, 121)},
        {"m_clrEditBorder", look.m_clrEditBorder, RGB(133, 145, 162)},
        {"m_clrEditBorderDisabled", look.m_clrEditBorderDisabled, RGB(164, 173, 186)},
        {"m_clrEditBkgnd", look.m_clrEditBkgnd, RGB(241, 243, 248)},
        {"m_clrEditBkgndDisabled", look.m_clrEditBkgndDisabled, RGB(213, 220, 232)},
        {"m_brEditBkgndDisabled", themetest::BrushColorOf(look.m_brEditBkgndDisabled), RGB(213, 220, 232)},
        {"m_brWhite", themetest::BrushColorOf(look.m_brWhite), RGB(255, 255, 255)},
        {"m_clrMiniFrameCaption", look.m_clrMiniFrameCaption, RGB(62, 83, 120)},
        {"m_clrMiniFrameCaptionLight", look.m_clrMiniFrameCaptionLight, RGB(77, 96, 130)},
        {"m_brDialogBkgnd", themetest::BrushColorOf(look.m_brDialogBkgnd), RGB(188, 199, 216)},
        {"m_brGridSelected", themetest::BrushColorOf(look.m_brGridSelected), RGB(173, 195, 232)},
        {"m_clrGridSelectedText", look.m_clrGridSelectedText, RGB(0, 0, 0)},
        {"m_brGridSelectedInactive", themetest::BrushColorOf(look.m_brGridSelectedInactive), RGB(202, 213, 242)},
        {"m_clrGridSelectedInactiveText", look.m_clrGridSelectedInactiveText, RGB(0, 0, 0)},
        {"m_brAutoHideButton", themetest::BrushColorOf(look.m_brAutoHideButton), RGB(75, 94, 129)},
        {"m_clrMenuBkgndCopy", look.m_clrMenuBkgndCopy, RGB(233, 236, 238)},
        // inherited colours the look overwrites
        {"highlight", look.m_clrHighlight, RGB(255, 239, 187)},
        {"highlight brush", themetest::BrushColorOf(look.m_brHighlight), RGB(255, 239, 187)},
        {"pressed highlight", look.m_clrHighlightPressed, RGB(255, 232, 166)},
        {"checked highlight", themetest::BrushColorOf(look.m_brHighlightChecked), RGB(255, 232, 166)},
        {"highlight gradient dark", look.m_clrHighlightGradientDark, RGB(255, 232, 166)},
        {"highlight gradient light", look.m_clrHighlightGradientLight, RGB(255, 250, 235)},
        {"pressed gradient dark", look.m_clrHighlightDnGradientDark, RGB(255, 236, 181)},
        {"pressed gradient light", look.m_clrHighlightDnGradientLight, RGB(255, 250, 235)},
        {"checked gradient dark", look.m_clrHighlightCheckedGradientDark, RGB(255, 250, 235)},
        {"menu light", look.m_clrMenuFace, RGB(208, 215, 236)},
        {"menu item border", look.m_clrHighlightBorder, RGB(229, 195, 101)},
        {"menu item border pen", themetest::PenColorOf(look.m_penHighlightBorder), RGB(229, 195, 101)},
        {"pressed button border", look.m_clrPressedBorder, RGB(229, 195, 101)},
        {"toolbar gradient dark", look.m_clrToolbarGradientDark, RGB(188, 199, 216)},
        {"toolbar gradient light", look.m_clrToolbarGradientLight, RGB(188, 199, 216)},
        {"bar gradient dark", look.m_clrDockAreaDark, RGB(156, 170, 193)},
        {"bar gradient light", look.m_clrDockAreaLight, RGB(156, 170, 193)},
        {"vertical toolbar gradient", look.m_clrToolbarGradientVertDark, RGB(188, 199, 216)},
        {"customise button", look.m_clrCustomizeButtonDark, RGB(213, 220, 232)},
        {"toolbar separator pen", themetest::PenColorOf(look.m_penSeparator), RGB(213, 220, 232)},
        {"rarely used menu items", look.m_clrMenuRarelyUsed, RGB(188, 199, 216)},
        {"tab area brush", themetest::BrushColorOf(look.m_brTabArea), RGB(188, 199, 216)},
        {"grid background brush", themetest::BrushColorOf(look.m_brToolbarGradientLight), RGB(188, 199, 216)},
        {"toolbar bottom line",
         look.m_clrToolbarBottomLine,
         CKTDrawManager::MixColorsHsv(RGB(188, 199, 216), RGB(188, 199, 216), 0.92, 1, 1)},
        {"active tab brush", themetest::BrushColorOf(look.m_brTabBkgndActive), RGB(255, 252, 244)},
        {"separator dark", look.m_clrSeparatorDark, RGB(133, 145, 162)},
        {"separator dark pen", themetest::PenColorOf(look.m_penSeparatorDark), RGB(133, 145, 162)},
        {"menu border", look.m_clrMenuBorder, RGB(149, 149, 149)},
        {"menu side", themetest::BrushColorOf(look.m_brMenuSide), RGB(233, 236, 238)},
        {"gripper dots", look.m_clrGripper, RGB(96, 114, 140)},
        {"separator", look.m_clrSeparator, RGB(190, 195, 203)},
        {"caption bar dark", look.m_clrCaptionBarGradientDark, RGB(62, 83, 120)},
        {"caption bar light", look.m_clrCaptionBarGradientLight, RGB(77, 96, 130)},
        {"selection", look.m_clrSelectedBkgnd, RGB(173, 195, 232)},
        {"inactive selection", look.m_clrSelectedInactiveBkgnd, RGB(202, 213, 242)},
        {"grid accent", look.m_clrGridAccent, RGB(62, 83, 120)},
        {"dark bar brush", themetest::BrushColorOf(look.m_brBarBkgndDark), RGB(54, 73, 105)},
        {"ribbon accent", look.m_clrRibbonAccent, RGB(77, 96, 130)},
    };
    // A plain expectation, not an assertion, so one run names every entry that differs.
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
    EXPECT_TRUE(look.m_bConnectMenuToButton);
    EXPECT_TRUE(look.m_bFlatLook);
    EXPECT_FALSE(look.m_bEmbossedGripper);
}

// The five bar colours are the look's; the bar text stays the system's, and
// the bar-face brush follows the new face.
TEST_F(KTVisualManagerVS2010Test, TheBarColoursKeepTheSystemsBarText)
{
    // An arbitrary colour, put in place before the look is built, so that it survives only if the
    // look's update leaves the bar text alone.
    const COLORREF text = RGB(12, 34, 56);
    globalData.clrBarText = text;
    CKTVisualManagerVS2010 look(TRUE);
    EXPECT_EQ(globalData.clrBarFace, RGB(240, 240, 240));
    EXPECT_EQ(globalData.clrBarShadow, RGB(160, 160, 160));
    EXPECT_EQ(globalData.clrBarHilite, RGB(255, 255, 255));
    EXPECT_EQ(globalData.clrBarDkShadow, RGB(120, 120, 120));
    EXPECT_EQ(globalData.clrBarLight, RGB(245, 245, 245));
    EXPECT_EQ(globalData.clrBarText, text);
    // The brush is a GDI object of its own and would go on painting the old face if only the
    // colour value were replaced.
    EXPECT_EQ(themetest::BrushColorOf(globalData.brBarFace), RGB(240, 240, 240));
}

// The environment brush: an 8 x 8 pattern whose rows read DD DD 77 77 DD DD
// 77 77; its clear bits take the dots' colour, its set bits the band's.
TEST_F(KTVisualManagerVS2010Test, TheEnvironmentPatternsEightByEightBits)
{
    CKTVisualManagerVS2010 look(TRUE);
    // With 64 rows for 64 bands each band is exactly one row high, so row y must show band 63 - y.
    PixelCanvas canvas(8, -64, kBackground);
    {
        DcOf dc(canvas.dc());
        look.FillEnvironmentBackground(dc.get(), CRect(0, 0, 8, 64), nullptr);
    }
    const unsigned rows[8] = {0xDD, 0xDD, 0x77, 0x77, 0xDD, 0xDD, 0x77, 0x77};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The highest bit is the leftmost pixel. 0xDD is 11011101, so its rows have dots at x
            // = 2 and 6; 0x77 is 01110111, with dots at x = 0 and 4.
            const bool set = (rows[y] >> (7 - x)) & 1;
            const COLORREF expected = set ? BandColor(63 - y) : kDots;
            EXPECT_EQ(ColorAt(canvas, x, y), expected) << x << "," << y;
        }
    }
}

// 64 bands from RGB(73,100,143) at the bottom to RGB(32,44,66) at the top,
// over the rectangle alone when no window (or no frame) is given.
TEST_F(KTVisualManagerVS2010Test, TheBandsRunFromBottomToTopOverTheRectangle)
{
    // The helper is checked at both ends first, as the expectations below rest on it.
    EXPECT_EQ(BandColor(0), RGB(73, 100, 143));
    EXPECT_EQ(BandColor(63), RGB(32, 44, 66));
    CKTVisualManagerVS2010 look(TRUE);
    // Twice as many rows as bands: each band is two rows high, band 63 on rows 0 and 1, band 0 on
    // rows 126 and 127.
    PixelCanvas canvas(8, -128, kBackground);
    {
        DcOf dc(canvas.dc());
        look.FillEnvironmentBackground(dc.get(), CRect(0, 0, 8, 128), nullptr);
    }
    // x = 0 of rows 0, 1, 4, 5 (mod 8) is a set bit: the band colour shows.
    for (int y = 0; y < 128; ++y) {
        // The remaining rows carry 0x77, whose first bit is clear, so column 0 shows a dot there
        // and says nothing about the band.
        if (y % 4 < 2) EXPECT_EQ(ColorAt(canvas, 0, y), BandAt(y, 0, 128)) << y;
    }
    EXPECT_EQ(ColorAt(canvas, 0, 0), BandColor(63));
    // Row 127 is a 0x77 row (127 mod 8 is 7), so the band is read at x = 1, its first set bit.
    EXPECT_EQ(ColorAt(canvas, 1, 127), BandColor(0)) << "the bottom band";
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CWnd loose;
    // A popup without a parent has no frame above it from which a longer span could be taken.
    ASSERT_TRUE(loose.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    PixelCanvas alone(8, -128, kBackground);
    {
        DcOf dc(alone.dc());
        look.FillEnvironmentBackground(dc.get(), CRect(0, 0, 8, 128), &loose);
    }
    EXPECT_EQ(ColorAt(alone, 0, 0), BandColor(63)) << "a window without a frame: the rectangle alone";
    loose.DestroyWindow();
}

// Two child windows of one frame paint one gradient: where the upper one
// ends, the lower one goes on.
TEST_F(KTVisualManagerVS2010Test, TwoWindowsOfOneFrameContinueOneGradient)
{
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    // Sets the length of the span: 470 rows plus 10 make 480, or 7.5 rows a band. It has to be in
    // place before either window is painted.
    globalData.rectVirtualWork = RECT{0, 0, 640, 470};
    // On the heap and without a delete, because an MFC frame window deletes itself when its window
    // is destroyed.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 480)));
    CWnd upper, lower;
    ASSERT_TRUE(upper.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 16, 100), frame, 1));
    // Starts 100 pixels down the frame's client area, exactly where the upper window ends.
    ASSERT_TRUE(lower.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 16, 200), frame, 2));
    CKTVisualManagerVS2010 look(TRUE);
    PixelCanvas top(16, -100, kBackground), bottom(16, -100, kBackground);
    {
        DcOf dc(top.dc());
        look.FillEnvironmentBackground(dc.get(), CRect(0, 0, 16, 100), &upper);
    }
    {
        DcOf dc(bottom.dc());
        // The same local rectangle as for the upper window. Only the window passed along tells the
        // look that this piece lies 100 rows further down the gradient.
        look.FillEnvironmentBackground(dc.get(), CRect(0, 0, 16, 100), &lower);
    }
    // The span runs from the frame's client top over the virtual screen's
    // height plus 10 (480 here); rows whose first pattern bit is set show the band.
    for (int y = 0; y < 100; ++y) {
        if (y % 4 >= 2) continue;
        EXPECT_EQ(ColorAt(top, 0, y), BandAt(y, 0, 480)) << "upper row " << y;
        // In the lower window's coordinates the span starts 100 rows above its top edge. Its row 0
        // is 380 rows from the bottom, as row 100 of the upper window would be, and falls in band
        // 50, RGB(40, 56, 82).
        EXPECT_EQ(ColorAt(bottom, 0, y), BandAt(y, -100, 380)) << "lower row " << y;
    }
    frame->DestroyWindow();
}

// The area round a tab window's tabs continues the environment's gradient;
// a flat tab window keeps the 2008 look's area.
TEST_F(KTVisualManagerVS2010Test, TheTabAreaFrameIsTheEnvironment)
{
    CKTVisualManagerVS2010 look(TRUE);
    themetest::FakeTabWindow tabs;
    const CRect rect(0, 0, 16, 64);
    // Paints on a fresh canvas each time and hands back the whole picture, so two ways of drawing
    // are compared pixel by pixel.
    auto paint = [&](const std::function<void(CDC*)>& draw) {
        PixelCanvas canvas(16, -64, kBackground);
        {
            DcOf dc(canvas.dc());
            draw(dc.get());
        }
        // Copied out, because the canvas and its pixels are gone once the lambda returns.
        return std::vector<uint32_t>(canvas.bits(), canvas.bits() + 16 * 64);
    };
    for (const int style : {0, 1, 3}) {
        SCOPED_TRACE(style);
        tabs.style = style;
        const auto area = paint([&](CDC* dc) { look.DrawTabsAreaFrame(dc, &tabs, rect, nullptr, nullptr, TRUE); });
        const auto environment = paint([&](CDC* dc) { look.FillEnvironmentBackground(dc, rect, &tabs); });
        // The qualified name bypasses the override, so the 2008 drawing runs on this same look
        // with its 2010 colours. A separate 2008 look could differ in colours as well as in
        // drawing.
        const auto earlier = paint(
            [&](CDC* dc) { look.CKTVisualManagerVS2008::DrawTabsAreaFrame(dc, &tabs, rect, nullptr, nullptr, TRUE); });
        EXPECT_EQ(area, style == 1 ? earlier : environment);
        // Guards the comparison above: if both pictures were equal, it would pass whichever branch
        // the look took.
        EXPECT_NE(environment, earlier);
    }
}

// The close-button frame: a column of squares as wide as the rectangle; a
// rectangle without width or height draws nothing and returns at once.
TEST_F(KTVisualManagerVS2010Test, TheCloseButtonFrameColumn)
{
    CKTVisualManagerVS2010 look(TRUE);
    struct Case {
        CRect rect;
        int squares;
    };
    // The first rectangle is 10 wide and 35 high: three squares of 10 fit and the last 5 rows stay
    // empty. The others have a zero or negative width or height, which CRect keeps as given.
    const Case cases[] = {{CRect(2, 0, 12, 35), 3}, {CRect(2, 0, 2, 35), 0}, {CRect(2, 0, -3, 35), 0},
                          {CRect(2, 10, 12, 10), 0}, {CRect(2, 10, 12, 5), 0}};
    for (const Case& c : cases) {
        PixelCanvas canvas(20, -40, kBackground);
        {
            DcOf dc(canvas.dc());
            look.DrawTabsCloseButtonFrame(dc.get(), c.rect);
        }
        // Each square is filled three pixels short of the width both ways: 7 * 7 = 49 pixels, or
        // 147 for the three.
        const int perSquare = c.squares == 0 ? 0 : (c.rect.Width() - 3) * (c.rect.Width() - 3);
        // Counting over the whole canvas also catches squares painted outside the rectangle. The
        // grey has equal channels, so the order of red and blue in a pixel does not matter.
        EXPECT_EQ(canvas.count(RGB(120, 120, 120) & 0xFFFFFF), c.squares * perSquare) << c.rect.Width();
    }
    PixelCanvas one(20, -40, kBackground);
    {
        DcOf dc(one.dc());
        look.DrawTabsCloseButtonFrame(dc.get(), CRect(2, 0, 12, 35));
    }
    EXPECT_EQ(ColorAt(one, 3, 2), RGB(120, 120, 120)) << "inset one pixel left, two at the top";
    // The pixel at 19, 39 lies outside the rectangle and serves as the untouched background, here
    // for the column left of the first square and below for the row above it.
    EXPECT_EQ(ColorAt(one, 2, 2), themetest::ColorAt(one, 19, 39));
    EXPECT_EQ(ColorAt(one, 3, 1), themetest::ColorAt(one, 19, 39));
}

// The light glyph variant while the look lives; its own colour once it is gone.
TEST_F(KTVisualManagerVS2010Test, TheLightGlyphVariantFollowsTheLook)
{
    {
        CKTVisualManagerVS2010 look(TRUE);
        // Read inside the block while the look exists; the check after the block needs its
        // destructor to have run.
        EXPECT_EQ(CMenuGlyphs::VariantColor(3), RGB(206, 212, 221));
    }
    EXPECT_EQ(CMenuGlyphs::VariantColor(3), RGB(255, 255, 255));
}

// At 8 bits per pixel and with either high-contrast flag the look's own
// colours are off: no dialog brush, and the answers are the 2008 look's.
TEST_F(KTVisualManagerVS2010Test, OutsideNormalColourModeItIsThe2008Look)
{
    // The lambdas capture nothing, so they convert to plain function pointers, and each profile is
    // applied only when its round begins.
    const std::vector<void (*)()> profiles = {[] { themetest::UseScreen(96, 8); },
                                              [] { themetest::UseHighContrast(); },
                                              [] { themetest::UseBlackHighContrast(); }};
    for (size_t i = 0; i < profiles.size(); ++i) {
        profiles[i]();
        // Built after the profile is applied, so both looks take their colours under the same
        // screen settings.
        CKTVisualManagerVS2010 look(TRUE);
        CKTVisualManagerVS2008 base(TRUE);
        EXPECT_FALSE(CKTVisualManagerVS2010::IsNormalColorMode()) << i;
        // A null handle shows that the brush was never created, which is stronger than finding it
        // in another colour.
        EXPECT_EQ(look.m_brDialogBkgnd.GetSafeHandle(), nullptr) << i;
        EXPECT_EQ(look.GetDisabledTextColor(), base.GetDisabledTextColor()) << i;
        EXPECT_EQ(look.GetAutoHideButtonTextColor(nullptr), base.GetAutoHideButtonTextColor(nullptr)) << i;
        EXPECT_EQ(look.GetStatusBarPaneTextColor(0, COLORREF(-1), COLORREF(-1)),
                  base.GetStatusBarPaneTextColor(0, COLORREF(-1), COLORREF(-1)))
            << i;
        // Compares addresses, not colours: both looks must hand out the very same brush object, so
        // it cannot be a member of either one.
        EXPECT_EQ(&look.GetDialogBackgroundBrush(nullptr), &base.GetDialogBackgroundBrush(nullptr)) << i;
        // Ends every round, so that one profile's settings do not carry over into the next.
        themetest::RestoreSystem();
    }
}

}  // namespace kt_visual_manager_vs2010_test
