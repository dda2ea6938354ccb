/*
 * Paints panes and small controls of the 2003 look into in-memory canvases filled with mid grey,
 * then checks single pixels, returned colours or whole images. Expected values come from the
 * look's own colour fields, from globalData, from the flat look or from a reference painted
 * alongside. Where a test needs a scripted theme or high contrast, it sets that up first, then
 * constructs the look, then the canvas and its DC, and reads pixels after the drawing call.
 * globalData and the static status bar flag are shared state, so the order of cases matters where
 * a test changes them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"

#include "PixelDiff.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/visual/KTToolTipParams.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace kt_visual_manager_2003_panes_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

// The same grey in two notations: canvas.pixel() is compared with the 32-bit value, ColorAt() with
// the COLORREF below. Change both together. Since 0x80 = 128 in all three channels, the differing
// byte order of the two notations plays no part.
constexpr uint32_t kBackground = 0xFF808080u;
constexpr COLORREF kBackgroundColor = RGB(128, 128, 128);

// Left edges of the runs of a colour along one row.
std::vector<int> RunStarts(const PixelCanvas& canvas, int y, int width, COLORREF color)
{
    // Filled from left to right, so the result is ascending and can be compared directly with a
    // table of expected columns. It is empty when the colour does not occur in the row.
    std::vector<int> starts;
    for (int x = 0; x < width; ++x) {
        // A pixel starts a run when its left neighbour has another colour. The x == 0 test comes
        // first so that column -1 is never read. A dot over columns 30 to 36 yields just 30; two
        // dots that touched would count as one.
        if (ColorAt(canvas, x, y) == color && (x == 0 || ColorAt(canvas, x - 1, y) != color)) starts.push_back(x);
    }
    return starts;
}

using KTVisualManager2003PanesTest = themetest::ModernColorsTest;

}  // namespace

// Reads the row of dots back as a list of left edges. For width 200 the centre is 100 and the row
// starts at 100 - 10 * 7 = 30, with a step of 14, twice the dot size. Width 60 would start at 30 -
// 70 = -40: the dots at -40, -26 and -12 fall off the left, and the one at 58 would end past the
// right edge, so four remain.
TEST_F(KTVisualManager2003PanesTest, OutlookPageButtonShowsAtMostTenDotsInsideItself)
{
    CKTVisualManager2003 look(TRUE);
    // Dot size (16 - 3) / 2 rounded up = 7; the row starts 10 dots left of the centre.
    const struct {
        // The button is as wide as the canvas, so the column numbers in the list are also button
        // coordinates.
        int width;
        std::vector<int> dots;
    } cases[] = {
        {200, {30, 44, 58, 72, 86, 100, 114, 128, 142, 156}},
        {1000, {430, 444, 458, 472, 486, 500, 514, 528, 542, 556}},
        {60, {2, 16, 30, 44}},  // dots left of the button are skipped
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(c.width, -16, kBackground);
        DcOf dc(canvas.dc());
        look.FillOutlookPageButton(dc.get(), CRect(0, 0, c.width, 16));
        // The dots' top is 8 + 3 - 7 = 4, with 8 the middle of the 16 pixel button. Two rows
        // further down, at 6, the dot reaches its full left edge, so the run starts equal the
        // computed positions.
        const int y = 8 + 3 - 7 + 2;
        EXPECT_EQ(RunStarts(canvas, y, c.width, look.m_clrGripper), c.dots) << c.width;
        // One pixel beyond the dot both to the right and downwards: for width 200 that is (37,
        // 11), while the dot covers columns 30 to 36. The highlight colour there shows the copy
        // shifted by one pixel that gives the raised effect.
        EXPECT_EQ(ColorAt(canvas, c.dots.front() + 7, 8 + 3 - 7 + 7), globalData.clrBtnHilite) << "embossed";
    }
}

// The box starts one pixel inside the rectangle and its side is made even. Sides of 9 and 10
// therefore both end at column 10, and a side of 11 grows to 12 and ends at column 12. For the 10
// and 12 pixel rectangles that is one column past the rectangle's own last one.
TEST_F(KTVisualManager2003PanesTest, GridExpandBoxOfOddSizeIsWidened)
{
    CKTVisualManager2003 look(TRUE);
    // The box is drawn with a pen, so the expected colour is read from the pen itself instead of
    // from a colour field.
    const COLORREF dark = themetest::PenColorOf(look.m_penExpandBoxDark);
    const struct {
        CRect rect;
        // Inclusive coordinates of the last dark column and row, unlike the right and bottom of a
        // CRect.
        int rightEdge, bottomEdge;
    } cases[] = {
        {CRect(0, 0, 10, 10), 10, 10},  // box 9 x 9 becomes 10 x 10
        {CRect(0, 0, 11, 11), 10, 10},  // already even
        {CRect(0, 0, 12, 12), 12, 12},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(16, -16, kBackground);
        DcOf dc(canvas.dc());
        look.DrawGridExpandBox(dc.get(), c.rect, FALSE, RGB(0, 0, 0));
        const std::string where = std::to_string(c.rect.Width());
        EXPECT_EQ(ColorAt(canvas, c.rightEdge, 4), dark) << where;
        EXPECT_EQ(ColorAt(canvas, 4, c.bottomEdge), dark) << where;
        EXPECT_EQ(ColorAt(canvas, c.rightEdge + 1, 4), kBackgroundColor) << where;
        // The plus: the minus bar and the vertical bar through the centre.
        const int centre = (1 + c.rightEdge + 1) / 2;
        // Both probes lie one pixel off the centre, because at the centre itself the two bars
        // cross and one of them alone would satisfy the check. For a right edge of 10 the centre
        // is (1 + 10 + 1) / 2 = 6, so the probes are (5, 6) for the horizontal bar and (6, 5) for
        // the vertical one.
        EXPECT_EQ(ColorAt(canvas, centre - 1, centre), dark) << where;
        EXPECT_EQ(ColorAt(canvas, centre, centre - 1), dark) << where;
    }
    PixelCanvas canvas(16, -16, kBackground);
    DcOf dc(canvas.dc());
    look.DrawGridExpandBox(dc.get(), CRect(0, 0, 12, 12), TRUE, RGB(0, 0, 0));
    EXPECT_NE(ColorAt(canvas, 6, 5), dark) << "no vertical bar when expanded";
}

// Three stages, each with a look of its own: no scheme, the scripted blue scheme, then black high
// contrast. The first two sit in blocks so that their look and theme are gone before the next
// stage begins. High contrast comes last because nothing in the body switches it off again.
TEST_F(KTVisualManager2003PanesTest, CalendarSelectionFollowsTheScheme)
{
    {
        CKTVisualManager2003 look(TRUE);
        // COLORREF(-1) marks a missing accent. The assertion makes sure the next check really
        // exercises the fallback to the plain highlight.
        ASSERT_EQ(look.m_clrHighlightAccent, COLORREF(-1));
        CKTCalendarColors colors;
        look.GetCalendarColors(nullptr, colors);
        EXPECT_EQ(colors.clrSelected, look.m_clrHighlight) << "no scheme: the flat highlight";
        EXPECT_EQ(colors.clrBackground, look.m_clrDockAreaDark);
        EXPECT_EQ(colors.clrTodayBorder, RGB(187, 85, 3));
        EXPECT_EQ(colors.clrSeparator, look.m_clrSeparator);
    }
    {
        ScriptedUxTheme theme;
        ScriptBlueScheme(theme);
        CKTVisualManager2003 look(TRUE);
        ASSERT_TRUE(look.m_bStandardColorScheme);
        CKTCalendarColors colors;
        look.GetCalendarColors(nullptr, colors);
        // A fixed colour of the look under a standard scheme; it is neither the accent nor the
        // highlight field that is compared here.
        EXPECT_EQ(colors.clrSelected, RGB(251, 230, 148));
        EXPECT_EQ(colors.clrSelectedText, globalData.clrBarText);
    }
    themetest::UseBlackHighContrast();
    CKTVisualManager2003 look(TRUE);
    CKTCalendarColors colors, flat;
    look.GetCalendarColors(nullptr, colors);
    // The flat look is built after the switch to high contrast too, so both records are made under
    // the same system colours.
    CKTVisualManagerXP(TRUE).GetCalendarColors(nullptr, flat);
    EXPECT_EQ(colors.clrSelected, flat.clrSelected) << "basic colours: the flat look's";
    EXPECT_EQ(colors.clrBackground, flat.clrBackground);
}

// A special group's separator continues its caption's colours, any other the
// separator gradient.
TEST_F(KTVisualManager2003PanesTest, TasksPaneSeparatorOfASpecialGroupTakesItsCaptionColours)
{
    ScriptedUxTheme theme;
    ScriptBlueScheme(theme);
    CKTVisualManager2003 look(TRUE);
    // With equal colours the two rows of the table could not be told apart, and a look ignoring
    // the special flag would pass.
    ASSERT_NE(look.m_clrTaskPaneGroupCaptionSpecDark, look.m_clrTaskPaneSeparatorDark);
    const struct {
        BOOL special;
        COLORREF dark, light;
    } cases[] = {
        {TRUE, look.m_clrTaskPaneGroupCaptionSpecDark, look.m_clrTaskPaneGroupCaptionSpecLight},
        {FALSE, look.m_clrTaskPaneSeparatorDark, look.m_clrTaskPaneSeparatorLight},
    };
    // Leaves rows 0 and 1 above and rows 8 and 9 below the separator, so painting outside the
    // rectangle shows up.
    const CRect rect(0, 2, 40, 8);
    for (const auto& c : cases) {
        PixelCanvas actual(40, -10, kBackground), expected(40, -10, kBackground);
        {
            DcOf dc(actual.dc());
            look.DrawTasksPaneSeparator(dc.get(), rect, c.special);
        }
        {
            DcOf dc(expected.dc());
            // The reference uses the draw manager's own gradient routine, so the comparison covers
            // every row, the direction of the gradient and its end colours, with no tolerance
            // needed for rounding.
            CKTDrawManager(*dc.get()).PaintLinearGradient(rect, c.dark, c.light, TRUE);
        }
        EXPECT_EQ(themetest::DifferingPixels(actual, expected), 0) << c.special;
        EXPECT_EQ(ColorAt(actual, 20, 0), kBackgroundColor) << "nothing outside the rectangle";
    }
}

// The fill has an order of precedence: the window colour in high contrast, otherwise the accent if
// a scheme supplies one, otherwise the plain highlight. The high contrast case stands last in the
// table because the loop never turns it off, and it would spoil any case after it.
TEST_F(KTVisualManager2003PanesTest, HotTasksPaneScrollButtonFill)
{
    const struct {
        const char* name;
        bool highContrast;
        bool scheme;
    } cases[] = {{"no scheme", false, false}, {"blue scheme", false, true}, {"high contrast", true, false}};
    for (const auto& c : cases) {
        if (c.highContrast) themetest::UseBlackHighContrast();
        // Declared before the look, so the look is destroyed first and the theme outlives it. It
        // goes at the end of each pass, which leaves the next case without a scheme unless it
        // scripts one itself.
        std::unique_ptr<ScriptedUxTheme> theme;
        if (c.scheme) {
            theme = std::make_unique<ScriptedUxTheme>();
            ScriptBlueScheme(*theme);
        }
        CKTVisualManager2003 look(TRUE);
        const COLORREF expected = c.highContrast ? globalData.clrWindow
                                  : c.scheme     ? look.m_clrHighlightAccent
                                                 : look.m_clrHighlight;
        PixelCanvas canvas(20, -24, kBackground);
        DcOf dc(canvas.dc());
        look.DrawTasksPaneScrollButton(dc.get(), CRect(0, 4, 20, 24), 4, -1, TRUE);
        // Row 1 lies above the button's rectangle, which starts at row 4. The method paints that
        // strip as well, in the bar face colour.
        EXPECT_EQ(ColorAt(canvas, 10, 1), globalData.clrBarFace) << c.name << ": the strip above";
        EXPECT_EQ(ColorAt(canvas, 0, 4), look.m_clrHighlightBorder) << c.name;
        // Taken left of the middle, at column 3 of 20, and inside the border at column 0, so the
        // pixel shows the fill alone.
        EXPECT_EQ(ColorAt(canvas, 3, 10), expected) << c.name;
    }
}

// The mark is a triangle in the lower right part of the cell. A caller's clip 14 pixels wide cuts
// through it, which shows both that painting respects the clip and that the same clip is in force
// afterwards.
TEST_F(KTVisualManager2003PanesTest, SelectAllMarkKeepsTheCallersClip)
{
    CKTVisualManager2003 look(TRUE);
    for (BOOL pressed : {FALSE, TRUE}) {
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        CRgn left;
        left.CreateRectRgn(0, 0, 14, 20);
        // GDI selects a copy of the region, so the DC does not depend on the lifetime of the local
        // object.
        dc->SelectClipRgn(&left);
        look.DrawGridSelectAllTriangle(dc.get(), nullptr, CRect(0, 0, 20, 20), pressed);
        const COLORREF fill = pressed ? look.m_clrGridSelectAllMarkPressed : look.m_clrSeparator;
        EXPECT_EQ(ColorAt(canvas, 12, 17), fill) << pressed;
        EXPECT_EQ(ColorAt(canvas, 2, 2), kBackgroundColor) << "outside the triangle";
        EXPECT_EQ(ColorAt(canvas, 17, 17), kBackgroundColor) << "outside the caller's clip";
        CRect box;
        dc->GetClipBox(&box);
        // A clip that had been dropped would give a box as wide as the canvas, and one left
        // narrowed to the triangle a smaller box; either differs from 14 by 20.
        EXPECT_EQ(box, CRect(0, 0, 14, 20)) << "the caller's clip is given back";
    }
}

// Without a theme the outer border is the bar's dark shadow. With one, both outer colours come
// from the theme's combo box entry, while the inner colour stays the window colour. The first look
// is queried before the theme object exists.
TEST_F(KTVisualManager2003PanesTest, ControlBorderTakesTheComboBorderColour)
{
    CKTVisualManager2003 plain(TRUE);
    COLORREF outer1 = 0, outer2 = 0, inner = 0;
    plain.GetControlBorderColors(nullptr, outer1, outer2, inner);
    EXPECT_EQ(outer1, globalData.clrBarDkShadow);
    ScriptedUxTheme theme;
    // Scripted entries are keyed by class name and three numbers, and all four must match what the
    // look asks for. The odd colour is easy to recognise in a failure message.
    theme.colors[{"COMBOBOX", 5, 0, 3801}] = RGB(1, 2, 3);
    CKTVisualManager2003 look(TRUE);
    look.GetControlBorderColors(nullptr, outer1, outer2, inner);
    EXPECT_EQ(outer1, RGB(1, 2, 3));
    EXPECT_EQ(outer2, RGB(1, 2, 3));
    EXPECT_EQ(inner, globalData.clrWindow);
}

// Without a header style the whole record must equal the flat look's. A scripted theme with no
// colour scheme then provides the header style but no accent, which is the combination where the
// selection colour has to fall back to the highlight.
TEST_F(KTVisualManager2003PanesTest, GridDefaultColoursUnderTheHeaderStyle)
{
    CKTGridColorData flat, plain;
    CKTVisualManagerXP(TRUE).GetGridDefaultColors(flat);
    CKTVisualManager2003(TRUE).GetGridDefaultColors(plain);
    EXPECT_EQ(plain, flat) << "no header style: the flat look's record";

    ScriptedUxTheme theme;
    CKTVisualManager2003 look(TRUE);
    // Guards the fallback case: with an accent present, the selection check below would test
    // something else.
    ASSERT_EQ(look.m_clrHighlightAccent, COLORREF(-1));
    CKTGridColorData colors;
    EXPECT_TRUE(look.GetGridDefaultColors(colors));
    EXPECT_EQ(colors.evenColors.fillColor, look.m_clrToolbarGradientLight);
    EXPECT_EQ(colors.groupColors.gradientColor, look.m_clrToolbarGradientLight);
    EXPECT_EQ(colors.groupSelColors.fillColor, look.m_clrHighlightGradientLight);
    EXPECT_EQ(colors.selColors.fillColor, look.m_clrHighlight) << "no accent: the highlight, never -1";
    EXPECT_EQ(colors.leftOffsetColors.borderColor, look.m_clrToolbarGradientDark);
    EXPECT_EQ(colors.horzLineColor, look.m_clrToolbarGradientDark);
    EXPECT_EQ(look.GetGridGroupLineColor(nullptr), look.m_clrHighlight);
}

// The time bar's colour is the caller's own one if given, otherwise a pale yellow, and outside
// working hours whichever of the two applies is darkened. The appointment frame is checked after
// that on a canvas of its own.
TEST_F(KTVisualManager2003PanesTest, PlannerTimeBarAndAppointment)
{
    CKTVisualManager2003 look(TRUE);
    const struct {
        BOOL working;
        // Both COLORREF(-1) and 0xFF000000 stand for no own colour; neither may reach the canvas
        // as a colour.
        COLORREF own, expected;
    } cases[] = {
        {TRUE, COLORREF(-1), RGB(255, 255, 213)},
        {TRUE, 0xFF000000, RGB(255, 255, 213)},
        {TRUE, RGB(10, 200, 30), RGB(10, 200, 30)},
        {FALSE, 0xFF000000, look.GetDarkerColor(RGB(255, 255, 213))},
        {FALSE, RGB(10, 200, 30), look.GetDarkerColor(RGB(10, 200, 30))},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(10, -10, kBackground);
        DcOf dc(canvas.dc());
        look.FillPlannerTimeBar(nullptr, dc.get(), CRect(0, 0, 10, 10), c.working, 0, c.own);
        EXPECT_EQ(ColorAt(canvas, 5, 5), c.expected) << c.working << " " << c.own;
    }
    PixelCanvas canvas(20, -20, kBackground);
    DcOf dc(canvas.dc());
    CRect rect(0, 0, 20, 20);
    EXPECT_EQ(look.DrawPlannerAppointmentFrame(dc.get(), nullptr, rect, TRUE, FALSE, FALSE, FALSE), globalData.clrBtnText);
    // The rectangle is handed back one pixel smaller on each side, leaving the caller the area for
    // the content.
    EXPECT_EQ(rect, CRect(1, 1, 19, 19));
    // Row 18 is the last row of the reduced rectangle, whose bottom of 19 is exclusive. The frame
    // thus lies inside it, and the outermost pixels of the original rectangle stay untouched.
    EXPECT_EQ(ColorAt(canvas, 5, 18), look.m_clrPlannerTodayBorder);
    EXPECT_EQ(ColorAt(canvas, 0, 0), kBackgroundColor);
}

// Without a theme the look paints the item itself, a shadow edge around the toolbar face. With one
// it makes a single theme call, which the scripted theme records instead of any pixels being
// compared.
TEST_F(KTVisualManager2003PanesTest, HeaderItemThemedOrFlat)
{
    {
        CKTVisualManager2003 look(TRUE);
        PixelCanvas canvas(30, -16, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 30, 16);
        look.DrawHeaderItem(nullptr, dc.get(), rect, FALSE, FALSE, FALSE);
        EXPECT_EQ(ColorAt(canvas, 0, 0), globalData.clrBarShadow);
        EXPECT_EQ(ColorAt(canvas, 10, 8), look.m_clrToolbarFace);
    }
    ScriptedUxTheme theme;
    CKTVisualManager2003 look(TRUE);
    for (BOOL pressed : {FALSE, TRUE}) {
        // Empties the record of the previous pass, so the count of one below refers to this call
        // alone.
        theme.draws.clear();
        PixelCanvas canvas(30, -16, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 30, 16);
        look.DrawHeaderItem(nullptr, dc.get(), rect, pressed, pressed, FALSE);
        ASSERT_EQ(theme.draws.size(), 1u);
        EXPECT_EQ(theme.draws[0].className, "HEADER");
        EXPECT_EQ(theme.draws[0].part, 1);
        // Both flags are passed as the same value, so the second pass also shows that pressed
        // decides the state when they are set together.
        EXPECT_EQ(theme.draws[0].state, pressed ? 3 : 1);
    }
}

// Four shapes and states, each with and without the blue scheme, give eight reference images. The
// theme lives for all four cases of a pass and is released after the look.
TEST_F(KTVisualManager2003PanesTest, CustomizeButtonMatchesItsGoldens)
{
    const struct {
        const char* name;
        CSize size;
        BOOL horizontal;
        int state;
    } cases[] = {
        {"horz_normal", CSize(13, 24), TRUE, 0},
        {"horz_hot", CSize(13, 24), TRUE, 2},
        {"vert_normal", CSize(24, 13), FALSE, 0},
        {"vert_pressed", CSize(24, 13), FALSE, 1},
    };
    for (bool scheme : {false, true}) {
        std::unique_ptr<ScriptedUxTheme> theme;
        if (scheme) {
            theme = std::make_unique<ScriptedUxTheme>();
            ScriptBlueScheme(*theme);
        }
        CKTVisualManager2003 look(TRUE);
        for (const auto& c : cases) {
            PixelCanvas canvas(c.size.cx, -c.size.cy, kBackground);
            DcOf dc(canvas.dc());
            look.DrawCustomizeButton(dc.get(), CRect(CPoint(0, 0), c.size), c.horizontal, c.state, TRUE, TRUE);
            // The name selects the image file and labels the result, for example
            // o2003_blue96_customize_horz_hot. A renamed case therefore needs its image renamed as
            // well.
            const std::string name = std::string("o2003_") + (scheme ? "blue96" : "none96") + "_customize_" + c.name;
            const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
            EXPECT_TRUE(marlevo::testkit::MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, 0, name));
        }
    }
}

// The button has slanted ends, so its shape has to be cut out without losing the clip set by the
// caller. The clip is 30 high while the button is only 24, so a clip left intersected with the
// button would show in the final box.
TEST_F(KTVisualManager2003PanesTest, CustomizeButtonKeepsTheCallersClip)
{
    CKTVisualManager2003 look(TRUE);
    PixelCanvas canvas(30, -30, kBackground);
    DcOf dc(canvas.dc());
    CRgn clip;
    clip.CreateRectRgn(0, 0, 20, 30);
    dc->SelectClipRgn(&clip);
    look.DrawCustomizeButton(dc.get(), CRect(0, 0, 30, 24), TRUE, 0, FALSE, FALSE);
    EXPECT_NE(ColorAt(canvas, 10, 12), kBackgroundColor);
    EXPECT_EQ(ColorAt(canvas, 0, 20), kBackgroundColor) << "the slanted inner end";
    // Column 25 is inside the 30 pixel wide button and stays grey only because the caller's clip
    // ends at 20.
    EXPECT_EQ(ColorAt(canvas, 25, 12), kBackgroundColor) << "outside the caller's clip";
    CRect box;
    dc->GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 20, 30));
}

// The first block counts theme calls for the status bar border: none for a pane without borders,
// one normally, none with the option switched off. The tooltip and menu height answers are then
// taken from a look built after that theme is gone.
TEST_F(KTVisualManager2003PanesTest, StatusBarAndTooltipAnswers)
{
    {
        ScriptedUxTheme theme;
        CKTVisualManager2003 look(TRUE);
        PixelCanvas canvas(40, -20, kBackground);
        DcOf dc(canvas.dc());
        look.DrawStatusBarPaneBorder(dc.get(), nullptr, CRect(0, 0, 40, 20), 1, 0x100);
        EXPECT_TRUE(theme.draws.empty()) << "a pane without borders";
        look.DrawStatusBarPaneBorder(dc.get(), nullptr, CRect(0, 0, 40, 20), 1, 0);
        ASSERT_EQ(theme.draws.size(), 1u);
        EXPECT_EQ(theme.draws[0].className, "STATUS");
        EXPECT_EQ(theme.draws[0].part, 1);
        // A static flag shared by all looks, so it must be set back. It is changed only after the
        // last ASSERT of the block, since a failing ASSERT leaves the test at once and would skip
        // the line that restores it.
        CKTVisualManager2003::m_bThemedStatusBar = FALSE;
        theme.draws.clear();
        look.DrawStatusBarPaneBorder(dc.get(), nullptr, CRect(0, 0, 40, 20), 1, 0);
        CKTVisualManager2003::m_bThemedStatusBar = TRUE;
        EXPECT_TRUE(theme.draws.empty()) << "the option off: the flat look's border";
    }
    CKTVisualManager2003 look(TRUE);
    CKTToolTipParams params;
    EXPECT_TRUE(look.GetTooltipParams(params, 0));
    EXPECT_TRUE(params.roundedCorners);
    EXPECT_FALSE(params.drawSeparator);
    EXPECT_EQ(params.fillColor, globalData.clrBarHilite);
    EXPECT_EQ(params.fillGradientColor, globalData.clrBarFace);
    EXPECT_EQ(params.borderColor, globalData.clrBarShadow);
    EXPECT_EQ(look.GetShowAllButtonHeight(16), CKTVisualManagerXP(TRUE).GetShowAllButtonHeight(16) + 4);
}

// The colour follows the pair of theme file and colour name, one fixed value for each of the three
// names. Without a theme the answer is that of the base look CKTVisualManager.
TEST_F(KTVisualManager2003PanesTest, SmartDockingHighlightByStandardTheme)
{
    const struct {
        const char16_t* color;
        COLORREF expected;
    } cases[] = {
        {u"NormalColor", RGB(61, 123, 241)}, {u"HomeStead", RGB(190, 146, 109)}, {u"Metallic", RGB(134, 130, 169)}};
    for (const auto& c : cases) {
        // A fresh theme for each pass, so no entry of the previous colour name carries over.
        ScriptedUxTheme theme;
        theme.themeFile = u"C:\\Themes\\Luna\\Luna.msstyles";
        theme.colorName = c.color;
        theme.colors[{"WINDOW", 1, 0, 3823}] = 0;
        CKTVisualManager2003 look(TRUE);
        EXPECT_EQ(look.GetSmartDockingHighlightColor(), c.expected);
    }
    CKTVisualManager2003 plain(TRUE);
    EXPECT_EQ(plain.GetSmartDockingHighlightColor(), CKTVisualManager(TRUE).GetSmartDockingHighlightColor());
}

// Caption text and caption-button glyphs both take the bar text; buttons are
// framed in the highlight border only while hot, pressed or focused, whatever
// their window.
TEST_F(KTVisualManager2003PanesTest, PopupCaptionTextAndButtonFrames)
{
    themetest::UseDistinctColors();
    CKTVisualManager2003 look(TRUE);
    // Only with distinct palette entries does a match with the bar text rule out the caption text.
    ASSERT_NE(globalData.clrBarText, globalData.clrCaptionText);
    EXPECT_EQ(look.GetPopupWindowCaptionTextColor(nullptr, FALSE), globalData.clrBarText);
    EXPECT_EQ(look.GetPopupWindowCaptionTextColor(nullptr, TRUE), globalData.clrBarText);
    CWnd popup, button;
    ASSERT_TRUE(popup.CreateEx(0, "Static", "", WS_POPUP, CRect(100, 100, 300, 200), nullptr, 0));
    ASSERT_TRUE(button.CreateEx(0, "Button", "", WS_CHILD | BS_AUTOCHECKBOX, CRect(20, 30, 60, 50), &popup, 1));
    // Checks the box so that a look which consulted the button's own state would frame it even in
    // the first case, where all three flags are off.
    button.SendMessage(BM_SETCHECK, BST_CHECKED, 0);
    const struct {
        BOOL pushed, highlighted, focused;
        bool framed;
    } cases[] = {
        {FALSE, FALSE, FALSE, false}, {TRUE, FALSE, FALSE, true}, {FALSE, TRUE, FALSE, true}, {FALSE, FALSE, TRUE, true},
    };
    for (const auto& c : cases) {
        // A null window and a real, checked button must give the same frame.
        for (CWnd* window : {static_cast<CWnd*>(nullptr), &button}) {
            PixelCanvas canvas(24, -20, kBackground);
            DcOf dc(canvas.dc());
            CRect rect(2, 2, 22, 18);
            look.DrawPopupWindowButtonBorder(dc.get(), rect, window, c.pushed, c.highlighted, c.focused);
            const COLORREF edge = c.framed ? look.m_clrHighlightBorder : kBackgroundColor;
            EXPECT_EQ(ColorAt(canvas, 2, 10), edge) << c.pushed << c.highlighted << c.focused;
            // Column 21 is the last one inside the rectangle, whose right of 22 is exclusive. The
            // two checks after it show that the frame is hollow and does not spill over.
            EXPECT_EQ(ColorAt(canvas, 21, 10), edge) << c.pushed << c.highlighted << c.focused;
            EXPECT_EQ(canvas.pixel(12, 10), kBackground);
            EXPECT_EQ(canvas.pixel(1, 10), kBackground);
        }
    }
    // Child before parent, because destroying the popup would destroy the button's window along
    // with it.
    button.DestroyWindow();
    popup.DestroyWindow();
}

// A combo box asking for its drop button draws its field flat: lit, the
// button is framed all round; at rest it has no window-coloured frame. The
// edit's own drop button (no combo) keeps the line at its left edge and the
// frame.
TEST_F(KTVisualManager2003PanesTest, ComboDropButtonOfAFlatComboIsFramedAllRoundOnlyWhenLit)
{
    CKTVisualManager2003 look(TRUE);
    // The object is never given a window; passing its address is what tells the flat cases from
    // the plain ones, which pass null.
    CWnd combo;  // stands for the combo box that asks
    const CRect rect(2, 2, 18, 18);
    const struct Case {
        const char* name;
        CWnd* button;
        BOOL hot;
        COLORREF left, right, top;  // the edge pixels; -1: anything but the frame colours
    } cases[] = {
        {"plain at rest", nullptr, FALSE, globalData.clrWindow, globalData.clrWindow, globalData.clrWindow},
        {"plain lit", nullptr, TRUE, look.m_clrHighlightBorder, COLORREF(-1), COLORREF(-1)},
        {"flat at rest", &combo, FALSE, COLORREF(-1), COLORREF(-1), COLORREF(-1)},
        {"flat lit", &combo, TRUE, look.m_clrHighlightBorder, look.m_clrHighlightBorder, look.m_clrHighlightBorder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        look.DrawComboDropButton(dc.get(), rect, FALSE, FALSE, c.hot, c.button);
        // Right is exclusive, so the last column is rect.right - 1 = 17. The bottom edge is not
        // probed.
        const std::pair<CPoint, COLORREF> edges[] = {
            {CPoint(rect.left, 10), c.left}, {CPoint(rect.right - 1, 10), c.right}, {CPoint(10, rect.top), c.top}};
        for (const auto& [point, expected] : edges) {
            const COLORREF seen = ColorAt(canvas, point.x, point.y);
            if (expected != COLORREF(-1)) {
                EXPECT_EQ(seen, expected) << point.x << "," << point.y;
            } else {
                // The three negative checks belong together: the last one is needed because a
                // button that painted nothing would pass the first two.
                EXPECT_NE(seen, globalData.clrWindow) << point.x << "," << point.y;
                EXPECT_NE(seen, look.m_clrHighlightBorder) << point.x << "," << point.y;
                EXPECT_NE(seen, kBackgroundColor) << "painted: " << point.x << "," << point.y;
            }
        }
    }
}
}  // namespace kt_visual_manager_2003_panes_test
