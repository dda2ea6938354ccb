/*
 * Checks which colours CKTVisualManager2003 derives from the system colours or a scripted theme,
 * and what it paints with them. The colour tests prepare their source before constructing the
 * look, because the values they assert are already computed when the constructor returns. Those
 * values land in two places, the look's own members and the shared globalData, so a look must be
 * judged against the globalData of its own moment. The painting tests draw into a PixelCanvas and
 * read back single pixels, or read the draw calls the scripted theme recorded. The fixture's
 * teardown undoes the shared state between tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"

#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace kt_visual_manager_2003_test {

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace {

// Mid grey, the same value as RGB(128, 128, 128) in either byte order. The separator test relies
// on this to recognise a pixel nobody painted, so changing it means changing that expectation too.
constexpr uint32_t kBackground = 0xFF808080u;


// Hands on the window colour the system reports at the moment of the call, so callers vary just
// the other three.
void UseColors(COLORREF face, COLORREF shadow, COLORREF hilite)
{
    themetest::UseLookColors(GetSysColor(COLOR_WINDOW), face, shadow, hilite);
}



// The global data's brushes and pens show the colours it holds.
void ExpectGlobalBrushesMatchColours(const std::string& where)
{
    // The brushes and pens are GDI objects apart from the COLORREF fields, so a colour can change
    // while its brush still paints the old one. Reading the colour back out of each object catches
    // that. These are EXPECTs, so one stale object does not hide the others, and the caller's text
    // names the loop pass.
    EXPECT_EQ(themetest::BrushColorOf(globalData.brBarFace), globalData.clrBarFace) << where;
    EXPECT_EQ(themetest::BrushColorOf(globalData.brBtnFace), globalData.clrBtnFace) << where;
    EXPECT_EQ(themetest::PenColorOf(globalData.penBarFace), globalData.clrBarFace) << where;
    EXPECT_EQ(themetest::PenColorOf(globalData.penBarShadow), globalData.clrBarShadow) << where;
    EXPECT_EQ(themetest::BrushColorOf(globalData.brBtnDkShadow), globalData.clrBtnDkShadow) << where;
}

// A standard scheme: the theme file and colour name pick it, and the window
// class answers that the theme is a standard one.
void ScriptScheme(ScriptedUxTheme& theme, const char16_t* file, const char16_t* color)
{
    // A look picks its scheme while it is being constructed, so callers script these answers
    // first.
    theme.themeFile = file;
    theme.colorName = color;
    theme.colors[{"WINDOW", 1, 0, 3823}] = 0;
}

// Puts shared state back after each test, including one that an ASSERT ended early, since gtest
// still runs TearDown then.
class KTVisualManager2003Test : public ::testing::Test {
protected:
    void TearDown() override
    {
        // This flag is a static member and outlives every look. Left at FALSE by the test that
        // switches it off, it would turn the expected schemes 1 to 3 of later tests into 0.
        CKTVisualManager2003::m_bUseSchemeColors = TRUE;
        themetest::RestoreSystem();
    }
};

}  // namespace

TEST_F(KTVisualManager2003Test, WithoutAThemeTheBarsTakeTheSystemColours)
{
    // Two different sets, built one after the other, show that the second look follows the new
    // colours and not those the first pass left in globalData.
    const COLORREF faces[] = {RGB(240, 240, 240), RGB(212, 208, 200)};
    const COLORREF shadows[] = {RGB(160, 160, 160), RGB(128, 128, 128)};
    for (int set = 0; set < 2; ++set) {
        UseColors(faces[set], shadows[set], RGB(0, 120, 215));
        CKTVisualManager2003 look(TRUE);
        // With no theme the scheme is -1, which is distinct from the 0 expected further down for a
        // theme whose scheme colours are not used.
        EXPECT_EQ(look.m_nWindowsColorScheme, -1);
        EXPECT_FALSE(look.m_bStandardColorScheme);
        EXPECT_EQ(globalData.clrBarFace, faces[set]);
        EXPECT_EQ(globalData.clrBarShadow, shadows[set]);
        // The gradients run from the face toward the window colour and back.
        EXPECT_EQ(look.m_clrToolbarGradientDark, CKTDrawManager::MixColorsHsv(faces[set], faces[set], 0.93, 2, 1));
        EXPECT_EQ(look.m_clrToolbarGradientLight,
                  CKTDrawManager::MixColorsHsv(faces[set], globalData.clrWindow, 1.0, 1, 4));
        // Derived from the finished dark colour, not from the face, so it has to be computed after
        // it.
        EXPECT_EQ(look.m_clrToolbarGradientVertDark, CKTDrawManager::ScaleColorPercent(look.m_clrToolbarGradientDark, 98));
        // The hot and pressed gradients are the flat look's tints.
        EXPECT_EQ(look.m_clrHighlightGradientDark, look.m_clrHighlight);
        EXPECT_EQ(look.m_clrHighlightGradientLight, look.m_clrHighlightPressed);
        // COLORREF(-1) marks a colour that was not set. RGB() leaves the top byte zero, so no real
        // colour can equal it.
        EXPECT_EQ(look.m_clrHighlightAccent, COLORREF(-1));
        EXPECT_EQ(look.m_clrGripper, globalData.clrBarShadow);
        EXPECT_EQ(look.m_clrPlannerTodayBorder, look.m_clrHighlightBorder);
        // 0xFF000000 also has its top byte set, so it cannot be a colour from RGB(). The look
        // answers it with its own pale yellow, while a real colour such as RGB(1, 2, 3) comes back
        // unchanged.
        EXPECT_EQ(look.GetPlannerViewColor(0xFF000000), RGB(255, 255, 213));
        EXPECT_EQ(look.GetPlannerViewColor(RGB(1, 2, 3)), RGB(1, 2, 3));
        EXPECT_EQ(themetest::BrushColorOf(look.m_brTabArea), look.m_clrToolbarGradientLight);
        ExpectGlobalBrushesMatchColours("set " + std::to_string(set));
    }
}

TEST_F(KTVisualManager2003Test, BasicColourModesStopBeforeTheGradients)
{
    // Both modes must end in the same plain colours, so one set of checks serves them and the mode
    // number in the message tells which failed.
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 0) {
            themetest::RestoreSystem();
            themetest::UseScreen(96, 8);
        } else {
            themetest::UseBlackHighContrast();
        }
        CKTVisualManager2003 look(TRUE);
        // The gradient members still get values here: each takes a single colour from globalData
        // instead of a mix, so painting code finds no unset member.
        EXPECT_EQ(look.m_clrToolbarGradientLight, globalData.clrBarLight) << mode;
        EXPECT_EQ(look.m_clrDockAreaLight, globalData.clrBarLight) << mode;
        EXPECT_EQ(look.m_clrTaskPaneGradientDark, globalData.clrWindow) << mode;
        EXPECT_EQ(look.m_clrTaskPaneGroupBorder, globalData.clrBtnShadow) << mode;
        EXPECT_EQ(look.GetDisabledImageTintColor(), globalData.clrBtnHilite) << mode;
        ExpectGlobalBrushesMatchColours("mode " + std::to_string(mode));
    }
}

TEST_F(KTVisualManager2003Test, SchemesFromTheThemeSetTheBarColours)
{
    // The colour name decides between schemes 1, 2 and 3 within one theme file, and the last row
    // shows that a second file with the same colour name also gives 1.
    const struct {
        const char16_t* file;
        const char16_t* color;
        int scheme;
    } cases[] = {
        {u"C:\\Themes\\Luna\\Luna.msstyles", u"NormalColor", 1},
        {u"C:\\Themes\\Luna\\Luna.msstyles", u"HomeStead", 2},
        {u"C:\\Themes\\Luna\\Luna.msstyles", u"Metallic", 3},
        {u"C:\\Themes\\Aero\\Aero.msstyles", u"NormalColor", 1},
    };
    for (const auto& c : cases) {
        themetest::RestoreSystem();
        // Declared inside the loop so that no answer carries over to the next case, and before the
        // look so that it is destroyed after it.
        ScriptedUxTheme theme;
        ScriptScheme(theme, c.file, c.color);
        // The first two BUTTON colours are the ones the highlight accent is mixed from, as the
        // next test shows with exact numbers.
        theme.colors[{"BUTTON", 1, 0, 3823}] = RGB(240, 180, 80);
        theme.colors[{"BUTTON", 2, 0, 3823}] = RGB(250, 220, 140);
        theme.colors[{"BUTTON", 1, 5, 3823}] = RGB(90, 120, 200);
        theme.colors[{"BUTTON", 2, 0, 3822}] = RGB(0, 60, 160);
        theme.colors[{"WINDOW", 18, 0, 3821}] = RGB(230, 100, 60);
        CKTVisualManager2003 look(TRUE);
        const std::string where = "scheme " + std::to_string(c.scheme);
        // An ASSERT, because the checks below depend on the scheme. Failing here leaves the whole
        // test, so the remaining cases do not run.
        ASSERT_EQ(look.m_nWindowsColorScheme, c.scheme) << where;
        EXPECT_TRUE(look.m_bStandardColorScheme) << where;
        // Read after the look is built, since its construction sets this face and the hilite and
        // light colours are percentages of it.
        const COLORREF face = globalData.clrBarFace;
        EXPECT_EQ(globalData.clrBarHilite, CKTDrawManager::ScaleColorPercent(face, 130)) << where;
        EXPECT_EQ(globalData.clrBarLight, CKTDrawManager::ScaleColorPercent(face, 110)) << where;
        EXPECT_EQ(globalData.clrBarDkShadow, look.m_clrCustomizeButtonDark) << where;
        // In schemes 1 and 2 the shadow ends up as something other than 70 percent of the face;
        // scheme 3 leaves that value in place.
        if (c.scheme == 3) {
            EXPECT_EQ(globalData.clrBarShadow, CKTDrawManager::ScaleColorPercent(face, 70)) << "silver keeps the shadow";
        } else {
            EXPECT_NE(globalData.clrBarShadow, CKTDrawManager::ScaleColorPercent(face, 70)) << where;
        }
        EXPECT_NE(look.m_clrHighlightAccent, COLORREF(-1)) << where;
        EXPECT_EQ(look.m_clrHighlightBorder, look.m_clrGripper) << where;
        // The same fixed colour in every case, whatever the theme answers.
        EXPECT_EQ(look.m_clrPlannerTodayFill, RGB(249, 203, 95)) << where;
        ExpectGlobalBrushesMatchColours(where);
    }
}

TEST_F(KTVisualManager2003Test, BlueSchemeFromVistaOnUsesFixedAccents)
{
    themetest::RestoreSystem();
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"C:\\Themes\\Aero\\Aero.msstyles", u"NormalColor");
    // Nearly black on purpose: an accent mixed from 10 and 20 cannot be mistaken for one mixed
    // from the fixed RGB(250, 196, 88).
    theme.colors[{"BUTTON", 1, 0, 3823}] = RGB(10, 10, 10);
    theme.colors[{"BUTTON", 2, 0, 3823}] = RGB(20, 20, 20);
    globalData.bIsWindowsVista = FALSE;
    CKTVisualManager2003 look(TRUE);
    const COLORREF before = look.m_clrHighlightAccent;
    EXPECT_EQ(before, CKTDrawManager::MixColorsHsv(RGB(10, 10, 10), RGB(20, 20, 20), 1.3, 1, 1));
    globalData.bIsWindowsVista = TRUE;
    // Setting the flag does not alter a look that already exists; its colours change when they are
    // recomputed. The theme's answers stay the same, so the flag alone accounts for the
    // difference.
    look.UpdateColors();
    EXPECT_EQ(look.m_clrHighlightAccent, CKTDrawManager::MixColorsHsv(RGB(250, 196, 88), RGB(250, 196, 88), 1.3, 1, 1));
    EXPECT_EQ(look.m_clrCustomizeButtonDark, RGB(7, 57, 142));
    ExpectGlobalBrushesMatchColours("vista");
}

TEST_F(KTVisualManager2003Test, SchemeColoursSwitchedOffCountAsAnotherTheme)
{
    themetest::RestoreSystem();
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"C:\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
    // Must precede the construction, where the scheme is chosen. The theme is otherwise the one
    // that gives scheme 1 above.
    CKTVisualManager2003::m_bUseSchemeColors = FALSE;
    CKTVisualManager2003 look(TRUE);
    EXPECT_EQ(look.m_nWindowsColorScheme, 0);
    EXPECT_FALSE(look.m_bStandardColorScheme);
    EXPECT_EQ(look.m_clrHighlightAccent, COLORREF(-1));
}

TEST_F(KTVisualManager2003Test, DarkerColour)
{
    themetest::RestoreSystem();
    CKTVisualManager2003 look(TRUE);
    // White is a special case: it gives the button face, not white at reduced lightness.
    EXPECT_EQ(look.GetDarkerColor(RGB(255, 255, 255)), globalData.clrBtnFace);
    double hue = 0, saturation = 0, lightness = 0, darkerLightness = 0;
    CKTDrawManager::RgbToHls(RGB(120, 160, 200), hue, saturation, lightness);
    CKTDrawManager::RgbToHls(look.GetDarkerColor(RGB(120, 160, 200)), hue, saturation, darkerLightness);
    // Lightness is the mean of the strongest and weakest channel. For RGB(120, 160, 200) that is
    // 160, so the darker colour should come to about 134 on the same scale. The tolerance absorbs
    // rounding to whole bytes.
    EXPECT_NEAR(darkerLightness, lightness * 0.84, 0.01);
    // The marker value is first resolved to the pale yellow and then darkened like any other
    // colour.
    EXPECT_EQ(look.GetPlannerViewColorMixed(0xFF000000), look.GetDarkerColor(RGB(255, 255, 213)));
}

// Gradients run from their first colour at the bottom to the second at the
// top; the end rows come within a step of those colours.
void ExpectNear(COLORREF actual, COLORREF expected, const std::string& where)
{
    // A COLORREF holds red in the low byte, then green, then blue. Channels are compared one by
    // one because whole values mislead: 0x0000FF and 0x000100 differ by 1 as numbers, yet one is
    // full red and the other almost black.
    for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), 3) << where;
    }
}

// Which fill each flat-look brush becomes: probes at the bottom and top rows.
TEST_F(KTVisualManager2003Test, FlatBrushesBecomeGradients)
{
    themetest::RestoreSystem();
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"C:\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
    theme.colors[{"BUTTON", 1, 0, 3823}] = RGB(240, 180, 80);
    theme.colors[{"BUTTON", 2, 0, 3823}] = RGB(250, 220, 140);
    theme.colors[{"WINDOW", 18, 0, 3821}] = RGB(230, 100, 60);
    CKTVisualManager2003 look(TRUE);
    // Without a standard scheme the accent would be COLORREF(-1), and the menu item row below
    // would expect a colour that cannot be painted.
    ASSERT_TRUE(look.m_bStandardColorScheme);
    using B = CKTLookButtonState;
    B menuItem;
    menuItem.kind = B::kMenuItem;
    B dropped;
    dropped.kind = B::kToolbarMenuButton;
    dropped.dropped = TRUE;
    // Both the brush and the button decide the fill: the hot brush gives a gradient with no button
    // but the solid accent with a menu item. Rows with equal first and second colours expect a
    // solid fill.
    const struct {
        const char* name;
        CBrush* brush;
        const B* button;
        COLORREF first, second;
    } cases[] = {
        {"hot", &look.m_brHighlight, nullptr, look.m_clrHighlightGradientLight, look.m_clrHighlightGradientDark},
        {"pressed", &look.m_brHighlightPressed, nullptr, look.m_clrHighlightDnGradientLight,
         look.m_clrHighlightDnGradientDark},
        {"checked", &look.m_brHighlightChecked, nullptr, look.m_clrHighlightCheckedGradientLight,
         look.m_clrHighlightCheckedGradientDark},
        {"menu item hot", &look.m_brHighlight, &menuItem, look.m_clrHighlightAccent, look.m_clrHighlightAccent},
        {"menu item pressed", &look.m_brHighlightPressed, &menuItem, look.m_clrHighlightDnGradientDark,
         look.m_clrHighlightDnGradientDark},
        {"dropped menu button", &look.m_brToolbarFace, &dropped,
         CKTDrawManager::ScaleColorPercent(look.m_clrToolbarGradientDark, 101),
         CKTDrawManager::ScaleColorPercent(look.m_clrToolbarGradientLight, 110)},
        {"other brush", &look.m_brMenuFace, nullptr, look.m_clrMenuFace, look.m_clrMenuFace},
    };
    for (const auto& c : cases) {
        // The negative height follows the convention for top-down bitmaps: y 0 is the top row and
        // y 39 the bottom one.
        PixelCanvas canvas(10, -40, kBackground);
        DcOf dc(canvas.dc());
        // The cast is needed because the table holds const pointers; the buttons themselves were
        // declared non-const.
        look.FillWithBrushColor(dc.get(), CRect(0, 0, 10, 40), c.brush, const_cast<B*>(c.button));
        ExpectNear(themetest::ColorAt(canvas, 5, 39), c.first, c.name);
        ExpectNear(themetest::ColorAt(canvas, 5, 0), c.second, c.name);
    }
}

TEST_F(KTVisualManager2003Test, IsCreatableByName)
{
    CRuntimeClass* kind = CRuntimeClass::FromName("CKTVisualManager2003");
    // FromName returns null when no class of that name is registered, so this has to stop the test
    // before kind is dereferenced.
    ASSERT_EQ(kind, RUNTIME_CLASS(CKTVisualManager2003));
    EXPECT_TRUE(kind->IsDerivedFrom(RUNTIME_CLASS(CKTVisualManagerXP)));
}

// ---- bars ----

namespace {

// Dots of the gripper column: where the gripper colour lands along y.
std::vector<int> DotRows(const PixelCanvas& canvas, int x, int height, COLORREF gripper)
{
    // Matches the exact colour, so a blended pixel does not count. Rows come out in ascending
    // order, as the expected lists are written.
    std::vector<int> rows;
    for (int y = 0; y < height; ++y) {
        if (themetest::ColorAt(canvas, x, y) == gripper) rows.push_back(y);
    }
    return rows;
}

}  // namespace

TEST_F(KTVisualManager2003Test, GripperDotsAreSpacedAndEmbossed)
{
    themetest::RestoreSystem();
    CKTVisualManager2003 look(TRUE);
    // Each dot covers two rows and a new one starts every four, from row 2. The lists fit a dot
    // being drawn only if its start plus 6 is within the height: 2 + 6 fits 8 but not 7, and at
    // height 20 the dot at 14 fits while one at 18 does not.
    const struct {
        int height;
        std::vector<int> rows;  // rows of the dots' upper pixel
    } cases[] = {
        {7, {}},
        {8, {2, 3}},
        {20, {2, 3, 6, 7, 10, 11, 14, 15}},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(12, -c.height, kBackground);
        DcOf dc(canvas.dc());
        look.DrawBarGripper(dc.get(), CRect(0, 0, 12, c.height), TRUE, nullptr);
        EXPECT_EQ(DotRows(canvas, 8, c.height, look.m_clrGripper), c.rows) << c.height;
        // The height 7 case has no dots, and front() on an empty vector is undefined. For a dot
        // starting at row 2 the light pixel is looked for at row 4, two columns to the right.
        if (!c.rows.empty()) {
            EXPECT_EQ(themetest::ColorAt(canvas, 10, c.rows.front() + 2), globalData.clrBtnHilite) << "the light dot below and right";
        }
    }
}

// A separator on the ribbon status bar is the status style's pane edge, a
// little taller and wider than the line it was given; without the status
// style it is the flat look's line.
TEST_F(KTVisualManager2003Test, RibbonStatusBarSeparatorIsTheStatusPaneEdge)
{
    themetest::WindowOfKind statusBar("CKTRibbonStatusBar"), other("CKTRibbonBar");
    const struct {
        CWnd* bar;
        bool statusStyle;
        bool themed;
        const char* why;
    } cases[] = {
        {&statusBar, true, true, "the ribbon status bar"},
        {&statusBar, false, false, "no status style"},
        {&other, true, false, "another bar"},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        // Leaving STATUS out of the list is what takes the status style away; this too happens
        // before the look is built.
        if (!c.statusStyle) theme.openClasses = {"WINDOW", "TOOLBAR", "BUTTON", "REBAR"};
        CKTVisualManager2003 look(TRUE);
        PixelCanvas canvas(40, -40, kBackground);
        DcOf dc(canvas.dc());
        look.DrawSeparator(dc.get(), c.bar, CRect(20, 10, 21, 30), FALSE);
        // This pixel lies outside the given rectangle but inside the enlarged one, which grows by
        // 1 at each side and by 5 above and below. It therefore tells the two outcomes apart.
        const COLORREF corner = themetest::ColorAt(canvas, 19, 6);
        if (c.themed) {
            // Stops the test before draws[0] is read from an empty list.
            ASSERT_EQ(theme.draws.size(), 1u) << c.why;
            EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"STATUS", 1, 0, CRect(19, 5, 22, 35), 0})) << c.why;
            EXPECT_EQ(corner, ScriptedUxTheme::FillFor("STATUS", 1, 0)) << c.why;
            continue;
        }
        EXPECT_TRUE(theme.draws.empty()) << c.why;
        // The canvas background still shows here, so nothing was painted beyond the line.
        EXPECT_EQ(corner, RGB(128, 128, 128)) << c.why << ": only the line";
    }
}

TEST_F(KTVisualManager2003Test, DockingCaptionsAndCalculatorUseTheToolbarGradient)
{
    themetest::RestoreSystem();
    CKTVisualManager2003 look(TRUE);
    PixelCanvas canvas(30, -20, kBackground);
    DcOf dc(canvas.dc());
    EXPECT_EQ(look.FillDockingCaption(dc.get(), nullptr, FALSE, CRect(0, 0, 30, 20)), globalData.clrBarText);
    ExpectNear(themetest::ColorAt(canvas, 5, 19), look.m_clrToolbarGradientDark, "inactive caption, bottom");
    ExpectNear(themetest::ColorAt(canvas, 5, 0), look.m_clrToolbarGradientLight, "inactive caption, top");
    // Paints over the caption on the same canvas, so the next two checks also show that the old
    // gradient is gone: the corner has the border colour and the inside the window colour.
    EXPECT_TRUE(look.FillCalculatorDisplay(dc.get(), CRect(0, 0, 30, 20)));
    EXPECT_EQ(themetest::ColorAt(canvas, 0, 0), look.m_clrToolbarGradientDark);
    EXPECT_EQ(themetest::ColorAt(canvas, 5, 5), globalData.clrWindow);
    COLORREF face = 0, shadow = 0;
    look.GetSmartDockingCentralGroupColors(face, shadow);
    EXPECT_EQ(face, RGB(228, 228, 228));
    EXPECT_EQ(shadow, RGB(181, 181, 181));
}

// Customise list items take the gradient look only in the toolkit's own
// dialogs drawn in the look; otherwise they are the flat look's.
TEST_F(KTVisualManager2003Test, CustomizeListItemsFollowTheThemedDialogsFlag)
{
    UseColors(RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
    CKTVisualManager2003 look(TRUE);
    // Draws the same item as the reference for the unthemed pass, so no flat colours need to be
    // written out here.
    CKTVisualManagerXP flat(TRUE);
    for (BOOL themed : {FALSE, TRUE}) {
        // Set after both looks exist: the flag is consulted when an item is drawn, not when a look
        // is built.
        globalData.bDialogsThemed = themed;
        PixelCanvas canvas(60, -20, kBackground);
        PixelCanvas flatCanvas(60, -20, kBackground);
        COLORREF text = 0, flatText = 0;
        {
            DcOf dc(canvas.dc());
            text = look.FillCustomizeListItem(dc.get(), CRect(0, 0, 60, 20), FALSE);
        }
        {
            DcOf dc(flatCanvas.dc());
            flatText = flat.FillCustomizeListItem(dc.get(), CRect(0, 0, 60, 20), FALSE);
        }
        if (themed) {
            // The image column's gradient starts in the light toolbar colour.
            const COLORREF start = themetest::ColorAt(canvas, 0, 10), light = look.m_clrToolbarGradientLight;
            // Adds the red and blue differences and allows 4 in total, since the first column may
            // already be a step into the gradient.
            EXPECT_LE(std::abs(GetRValue(start) - GetRValue(light)) + std::abs(GetBValue(start) - GetBValue(light)), 4);
            EXPECT_NE(themetest::ColorAt(canvas, 0, 10), themetest::ColorAt(canvas, 50, 10));
            // Column 50 lies past the image column, where the plain menu face is expected.
            EXPECT_EQ(themetest::ColorAt(canvas, 50, 10), look.m_clrMenuFace);
            EXPECT_EQ(text, globalData.clrBarText);
        } else {
            EXPECT_EQ(text, flatText);
            for (int x : {0, 10, 50}) EXPECT_EQ(themetest::ColorAt(canvas, x, 10), themetest::ColorAt(flatCanvas, x, 10));
        }
    }
    // The flag lives in the shared globalData, so it is put back instead of staying at the TRUE of
    // the last pass.
    globalData.bDialogsThemed = FALSE;
}

}  // namespace kt_visual_manager_2003_test
