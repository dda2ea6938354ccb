// The derived looks' answers for rebars, grids, tiles and property lists.
#include <cstdlib>

#include <gtest/gtest.h>

#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/controls/KTPropertyListCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

// Fills a canvas before a look draws on it; count(kBlank) then says how many pixels were left
// alone.
constexpr uint32_t kBlank = 0x123456u;

// The base fixture gives the system colours distinct values, so a look that picks the wrong one is
// caught by a plain comparison.
class KTDerivedLooksNeighboursTest : public themetest::DistinctColorsTest {};

// Reduces a brush to the single colour GetColor returns. A gradient's other end is not covered by
// this, so the tiles test checks the gradient type separately.
COLORREF ColorOf(const CKTBrush& brush) { return brush.GetColor().ToColorRef(); }

}  // namespace

// The XP look follows the bar's plain option: plain gives a solid face, otherwise one theme call.
// The native look makes its theme call either way. Both looks share one bar and one theme, so the
// option is set and the recorded calls are cleared for each case.
TEST_F(KTDerivedLooksNeighboursTest, PlainRebarIsTheBarFaceInTheXpLookOnly)
{
    ScriptedUxTheme theme;
    CWnd frame;
    CKTReBar bar;
    // Fatal, because the cases below need a real bar window inside a real parent.
    ASSERT_TRUE(frame.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 40), nullptr, 0));
    ASSERT_TRUE(bar.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 100, 20), &frame, 1));
    CKTVisualManagerXP xp(TRUE);
    CKTWinXPVisualManager native(TRUE);
    const struct {
        const char* name;
        CKTVisualManager* look;
        bool plain;
        bool themed;
    } cases[] = {
        {"XP, plain", &xp, true, false},
        {"XP, themed", &xp, false, true},
        {"native, plain option ignored", &native, true, true},
        {"native, themed", &native, false, true},
    };
    for (const auto& c : cases) {
        bar.m_bPlainBackground = c.plain ? TRUE : FALSE;
        theme.draws.clear();
        PixelCanvas canvas(20, 10, kBlank);
        DcOf dc(canvas.dc());
        EXPECT_TRUE(c.look->FillThemedRebarBackground(dc.get(), &bar, CRect(0, 0, 20, 10))) << c.name;
        EXPECT_EQ(theme.draws.size(), c.themed ? 1u : 0u) << c.name;
        if (!c.themed) {
            // 200 is the whole 20 by 10 canvas, so the plain fill may not leave out a single
            // pixel.
            EXPECT_EQ(canvas.count(PixelOf(globalData.clrBarFace)), 200) << c.name;
        }
    }
    // The child goes before its parent, while both objects still exist.
    bar.DestroyWindow();
    frame.DestroyWindow();
}

// Expected shades are computed with the same ScaleColorPercent, so this pins the percentages, 85
// for even and 95 for odd rows, and not the rounding.
TEST_F(KTDerivedLooksNeighboursTest, GradientLookGridRowsAreShadesOfTheBaseInTrueColour)
{
    CKTVisualManager2003 look(TRUE);
    const COLORREF base = RGB(200, 160, 120);
    CKTGridColorSet colors;
    look.GetGridAlternateColors(nullptr, colors, base);
    EXPECT_EQ(colors.evenRowColor, CKTDrawManager::ScaleColorPercent(base, 85));
    EXPECT_EQ(colors.oddRowColor, CKTDrawManager::ScaleColorPercent(base, 95));
    EXPECT_NE(colors.evenRowColor, colors.oddRowColor);
    EXPECT_EQ(colors.selColor, globalData.clrHilite);
    EXPECT_EQ(colors.selBorderColor, globalData.clrHilite);
    EXPECT_EQ(colors.selTextColor, globalData.clrWindowFrame);
    EXPECT_EQ(colors.borderColor, globalData.clrBarShadow) << "the rest as the base look";

    CKTGridColorSet defaulted;
    // 0xFF000000 is the "default" marker. Scaled as if it were a colour, it would give black rows,
    // so the look has to replace it with the window colour first.
    look.GetGridAlternateColors(nullptr, defaulted, 0xFF000000);
    EXPECT_EQ(defaulted.evenRowColor, CKTDrawManager::ScaleColorPercent(globalData.clrWindow, 85))
        << "the default base is the window colour, never the marker";

    // Mode 0 is an 8-bit screen, mode 1 high contrast. The same look object is asked again without
    // being remade, so it must judge the screen at the time of the call.
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 0) themetest::UseScreen(96, 8);
        else themetest::UseHighContrast();
        CKTGridColorSet basic;
        look.GetGridAlternateColors(nullptr, basic, base);
        EXPECT_EQ(basic.evenRowColor, globalData.clrWindow) << "basic colours: the base look's rows " << mode;
        EXPECT_EQ(basic.oddRowColor, globalData.clrWindow) << mode;
        EXPECT_EQ(basic.selTextColor, COLORREF(-1)) << mode;
        // Undoes the mode and brings back the fixture's colours, so the second mode does not run
        // on top of the first.
        themetest::RestoreSystem();
        themetest::UseDistinctColors();
    }
}

TEST_F(KTDerivedLooksNeighboursTest, GradientLookTilesInTheBarGreysWithAGradientHotTile)
{
    CKTVisualManager2003 look(TRUE);
    // Brings the look's own colours in line with the fixture's palette before they are read.
    look.UpdateColors();
    CKTTilesColors colors;
    look.GetTilesColors(colors);
    // The dialog brush is a GDI object, so its colour has to be read back through a LOGBRUSH.
    LOGBRUSH dialog{};
    look.GetDialogBackgroundBrush(nullptr).GetLogBrush(&dialog);
    EXPECT_EQ(ColorOf(colors.m_brBackground), dialog.lbColor);
    EXPECT_EQ(ColorOf(colors.m_brBorder), globalData.clrBarShadow);
    EXPECT_EQ(ColorOf(colors.m_brTileFace), globalData.clrBarFace);
    EXPECT_EQ(colors.m_clrText.ToColorRef(), globalData.clrBarText);
    EXPECT_EQ(colors.m_clrBorder.ToColorRef(), globalData.clrBarShadow);
    // The alpha is checked apart from the colour, since ToColorRef has no room for it: a
    // transparent text would pass the line above.
    EXPECT_EQ(colors.m_clrText.a, 1.0);
    EXPECT_FALSE(colors.m_clrFocus.IsEmpty());
    EXPECT_EQ(colors.m_clrFocusInner.ToColorRef(), colors.m_clrFocus.ToColorRef());
    EXPECT_EQ(colors.m_clrFocusOuter.ToColorRef(), colors.m_clrFocus.ToColorRef());
    EXPECT_EQ(colors.m_clrLink.ToColorRef(), look.GetHotLinkColor(nullptr));
    EXPECT_EQ(colors.m_brHighlight.GetGradientType(), CKTBrush::kTopToBottom);
}

// Compares the look's box with one painted directly by the list control, once in true colour and
// once at 8 bits per pixel, where the gradient flag must be off.
TEST_F(KTDerivedLooksNeighboursTest, GradientLookPropertyListBoxIsTheListsGradientBoxInTrueColour)
{
    CKTVisualManager2003 look(TRUE);
    CKTPropertyListCtrl list;
    for (int bits : {32, 8}) {
        themetest::UseScreen(96, bits);
        // Both canvases are made after the screen switch and start out equal, so a difference can
        // come only from the drawing.
        PixelCanvas drawn(20, 20, kBlank), expected(20, 20, kBlank);
        DcOf dc(drawn.dc()), expectedDc(expected.dc());
        look.DrawPropertyListExpandBox(dc.get(), &list, CRect(2, 2, 13, 13));
        list.DrawExpandBoxBackground(expectedDc.get(), CRect(2, 2, 13, 13), bits > 8);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(drawn.rgb(x, y), expected.rgb(x, y)) << bits << ": " << x << "," << y;
    }
    PixelCanvas untouched(20, 20, kBlank);
    DcOf otherDc(untouched.dc());
    // Without a property list there is nothing to ask for the box, so the look must leave all 20
    // by 20 = 400 pixels alone.
    look.DrawPropertyListExpandBox(otherDc.get(), nullptr, CRect(2, 2, 13, 13));
    EXPECT_EQ(untouched.count(kBlank), 400) << "not a property list";
}

TEST_F(KTDerivedLooksNeighboursTest, NativeLookPropertyListBoxIsTheThemedButtonOrTheXpBox)
{
    CKTPropertyListCtrl list;
    const CRect box(2, 2, 13, 13);
    {
        // The inner block limits the styles to this half of the test. After it the theme is gone,
        // and the look made below has to fall back to the XP box.
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        PixelCanvas canvas(20, 20, kBlank);
        DcOf dc(canvas.dc());
        look.DrawPropertyListExpandBox(dc.get(), &list, box);
        ASSERT_EQ(theme.draws.size(), 1u);
        EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"BUTTON", 1, 2, RECT{2, 2, 13, 13}, 0}));
    }
    CKTWinXPVisualManager look(TRUE);
    CKTVisualManagerXP xp(TRUE);
    PixelCanvas drawn(20, 20, kBlank), expected(20, 20, kBlank);
    DcOf dc(drawn.dc()), expectedDc(expected.dc());
    look.DrawPropertyListExpandBox(dc.get(), &list, box);
    xp.DrawPropertyListExpandBox(expectedDc.get(), &list, box);
    // Guards the comparison that follows: two untouched canvases would be equal as well.
    EXPECT_NE(drawn.count(kBlank), 400) << "drawn";
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(drawn.rgb(x, y), expected.rgb(x, y)) << x << "," << y;
}

// The caption flag and the gripper flag choose the fill: no small caption gives the toolbar
// gradient, a movable caption the Outlook gradient with gripper dots, a fixed caption a solid
// colour. The second case shows that the gripper flag counts only together with a caption.
TEST_F(KTDerivedLooksNeighboursTest, GradientLookPopupLinkByCaptionKind)
{
    CKTVisualManager2003 look(TRUE);
    look.UpdateColors();
    // Equal ends would make a flat fill, and the gradient checks below would say nothing about the
    // look.
    ASSERT_NE(look.m_clrToolbarGradientDark, look.m_clrToolbarGradientLight);
    enum Fill { kToolbar, kOutlook, kSolid };
    const struct {
        int beak;
        BOOL caption, movable;
        // The rectangle after the call, which changes it in place to cover the beak. With beak 1
        // and size 10 the left edge goes from 10 to 0, so 70 by 30 = 2100 pixels are painted and
        // 4000 - 2100 = 1900 stay blank.
        CRect grown;
        Fill fill;
    } cases[] = {
        {0, FALSE, FALSE, CRect(10, 10, 70, 40), kToolbar},
        {1, FALSE, TRUE, CRect(0, 10, 70, 40), kToolbar},
        {4, TRUE, TRUE, CRect(10, 0, 70, 40), kOutlook},
        {3, TRUE, FALSE, CRect(10, 0, 70, 40), kSolid},
        {2, TRUE, FALSE, CRect(10, 10, 70, 40), kSolid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beak);
        CKTPopupWindow popup;
        popup.m_nBeakLocation = c.beak;
        popup.m_nBeakSize = 10;
        popup.m_bSmallCaption = c.caption;
        popup.m_bCaptionGripper = c.movable;
        PixelCanvas canvas(80, 50, kBlank);
        DcOf dc(canvas.dc());
        CRect rect(10, 10, 70, 40);
        EXPECT_EQ(look.DrawPopupWindowLink(dc.get(), rect, &popup), globalData.clrBarText);
        EXPECT_EQ(rect, c.grown);
        const int area = c.grown.Width() * c.grown.Height();
        EXPECT_EQ(canvas.count(kBlank), 80 * 50 - area) << "only the grown rectangle is painted";
        if (c.fill == kSolid) {
            EXPECT_EQ(canvas.count(PixelOf(look.m_clrDockAreaLight)), area);
            continue;
        }
        const COLORREF start = c.fill == kToolbar ? look.m_clrToolbarGradientDark : look.m_clrOutlookGradientDark;
        const uint32_t top = canvas.rgb(c.grown.left, c.grown.top), bottom = canvas.rgb(c.grown.left, c.grown.bottom - 1);
        EXPECT_NE(top, bottom) << "a vertical gradient";
        // Sums the differences of the three 8-bit channels: 0x102030 against 0x112233 gives 1 + 2
        // + 3 = 6. Asking which end is nearer to the dark colour avoids relying on the exact value
        // of the last gradient row.
        auto distance = [](uint32_t a, uint32_t b) {
            int sum = 0;
            for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
            return sum;
        };
        EXPECT_LT(distance(bottom, PixelOf(start)), distance(top, PixelOf(start))) << "the dark colour at the bottom";
        EXPECT_EQ(canvas.rgb(c.grown.left, c.grown.top), canvas.rgb(c.grown.right - 1, c.grown.top)) << "same colour along a row";
        const CPoint centre = c.grown.CenterPoint();
        // The area where dots may appear, around the centre of the grown rectangle. For (10, 0,
        // 70, 40) the centre is (40, 20) and the area (20, 16, 60, 22); PtInRect leaves out its
        // right and bottom edges.
        const CRect gripper(centre.x - 20, centre.y - 4, centre.x + 20, centre.y + 2);
        int dotsInside = 0, dotsOutside = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 80; ++x)
                if (canvas.rgb(x, y) == PixelOf(look.m_clrGripper)) (gripper.PtInRect(CPoint(x, y)) ? dotsInside : dotsOutside)++;
        EXPECT_EQ(dotsOutside, 0);
        if (c.fill == kOutlook) {
            EXPECT_GT(dotsInside, 8) << "a row of gripper dots";
        } else {
            EXPECT_EQ(dotsInside, 0);
        }
    }
}

// First without a theme, where the native look must give the XP tiles, then with a scripted theme
// that knows only some of the colours.
TEST_F(KTDerivedLooksNeighboursTest, NativeLookTilesTakeTheThemesColoursItGives)
{
    CKTTilesColors plain, themed;
    CKTWinXPVisualManager(TRUE).GetTilesColors(plain);
    CKTTilesColors xp;
    CKTVisualManagerXP(TRUE).GetTilesColors(xp);
    EXPECT_EQ(ColorOf(plain.m_brBackground), ColorOf(xp.m_brBackground)) << "no theme: the XP tiles";
    EXPECT_EQ(ColorOf(plain.m_brHighlight), ColorOf(xp.m_brHighlight));

    ScriptedUxTheme theme;
    // Each key gets a colour of its own, so a lookup with the wrong class, part, state or property
    // number ends in a visibly wrong result.
    theme.colors[{"COMBOBOX", 2, 0, 3802}] = RGB(11, 12, 13);
    theme.colors[{"COMBOBOX", 4, 0, 3801}] = RGB(21, 22, 23);
    theme.colors[{"TOOLBAR", 1, 1, 3821}] = RGB(31, 32, 33);
    theme.colors[{"TOOLBAR", 1, 1, 3803}] = RGB(41, 42, 43);
    CKTWinXPVisualManager look(TRUE);
    look.GetTilesColors(themed);
    EXPECT_EQ(ColorOf(themed.m_brBackground), RGB(11, 12, 13));
    EXPECT_EQ(ColorOf(themed.m_brBorder), RGB(21, 22, 23));
    EXPECT_EQ(ColorOf(themed.m_brTileFace), RGB(31, 32, 33));
    EXPECT_EQ(themed.m_clrText.ToColorRef(), RGB(41, 42, 43));
    EXPECT_EQ(themed.m_clrText.a, 1.0);
    EXPECT_EQ(themed.m_clrBorder.ToColorRef(), globalData.clrBarShadow);
    EXPECT_FALSE(themed.m_clrFocus.IsEmpty());
    EXPECT_TRUE(themed.m_clrFocusInner.IsEmpty()) << "a colour the theme lacks is never -1";
    EXPECT_EQ(themed.m_clrLink.ToColorRef(), look.GetHotLinkColor(nullptr));

    // Adds the entry that was lacking and asks the same look again: the inner focus colour, empty
    // before, now has to appear, so the answer may not be kept from the first call.
    theme.colors[{"TOOLBAR", 1, 5, 3822}] = RGB(51, 52, 53);
    CKTTilesColors hinted;
    look.GetTilesColors(hinted);
    EXPECT_EQ(hinted.m_clrFocusInner.ToColorRef(), RGB(51, 52, 53));
}
