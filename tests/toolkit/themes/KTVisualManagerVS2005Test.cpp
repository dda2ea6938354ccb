/*
 * Checks the colours, fills, outlines and process-wide docking switches of CKTVisualManagerVS2005.
 * Desktop state is put in place first, since the look reads the theme, screen depth and scheme
 * switch as it is built; the tests then compare its members, or what it paints on a test canvas.
 * Expected colours are mostly worked out from globalData or from a gradient look built under the
 * same conditions. Those tests use secondary looks, made with TRUE, while the last two make looks
 * current through CKTVisualManager. Theme, screen, scheme switch and docking statics are shared by
 * the whole process, so the fixtures put them back around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"

#include "FakeTabWindow.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTAutoHideButton.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::RecordingCanvas;
using themetest::DcOf;

namespace {

// The same grey twice: as a canvas pixel with full alpha, and as the COLORREF that ColorAt results
// are compared with. A pixel still equal to it counts as unpainted, so the two values must change
// together.
constexpr uint32_t kBackground = 0xFF808080u;
constexpr COLORREF kBackgroundColor = RGB(0x80, 0x80, 0x80);
// Indexes handed to GetThemeSysColor.
constexpr int kSysHighlight = 13, kSysWindow = 5;

// Expected values use the toolkit's own colour arithmetic, so the tests pin which source colour
// and percentage the look picks, not how the scaling itself rounds.
COLORREF Scale(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }
COLORREF Mix(COLORREF a, COLORREF b, double factor, int weightA, int weightB)
{
    return CKTDrawManager::MixColorsHsv(a, b, factor, weightA, weightB);
}

void UseModern() { themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215)); }

// A desktop scheme picked by theme file and colour name; the window class
// answers that the theme is a standard one.
void ScriptScheme(ScriptedUxTheme& theme, const char16_t* file, const char16_t* color)
{
    theme.themeFile = file;
    theme.colorName = color;
    theme.colors[{"WINDOW", 1, 0, 3823}] = 0;
}

// One desktop to imitate, with the value m_nWinXPColorScheme must have under it.
struct SchemeCase {
    int scheme;
    const char16_t* file;  // null: no visual styles at all
    const char16_t* color;
};

// Rows are in scheme order starting at -1, so scheme n sits at index n + 1. The menu fill test
// picks rows 2 to 4 by index to get schemes 1 to 3, so a row inserted earlier would shift it.
const SchemeCase kSchemes[] = {
    {-1, nullptr, nullptr},
    {0, u"C:\\Themes\\Royale\\Royale.msstyles", u"NormalColor"},
    {1, u"C:\\Themes\\Luna\\Luna.msstyles", u"NormalColor"},
    {2, u"C:\\Themes\\Luna\\Luna.msstyles", u"HomeStead"},
    {3, u"C:\\Themes\\Luna\\Luna.msstyles", u"Metallic"},
};

class KTVisualManagerVS2005Test : public ::testing::Test {
protected:
    void SetUp() override { UseModern(); }
    void TearDown() override
    {
        // The switch is a static member and one test leaves it FALSE. Without this line, looks
        // built by later tests would stop their colour update early.
        CKTVisualManager2003::m_bUseSchemeColors = TRUE;
        themetest::RestoreSystem();
    }
};

// The gradient look as the studio look starts from: the scheme colours only for silver.
std::unique_ptr<CKTVisualManager2003> ReferenceFor(int scheme)
{
    // The gradient look takes its colours while it is being built, so the switch has to be set
    // before the constructor runs: TRUE for scheme 3, FALSE for -1, 0, 1 and 2.
    CKTVisualManager2003::m_bUseSchemeColors = scheme == 3;
    auto look = std::make_unique<CKTVisualManager2003>(TRUE);
    // Back on before the caller builds the studio look, which would otherwise skip the adjustments
    // being tested.
    CKTVisualManager2003::m_bUseSchemeColors = TRUE;
    return look;
}

}  // namespace

// Per scheme: which members the colour update changes and how, against the
// gradient look it starts from; the scheme switch is back on afterwards.
TEST_F(KTVisualManagerVS2005Test, ColourUpdateAdjustsTheGradientLookPerScheme)
{
    for (const SchemeCase& c : kSchemes) {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme));
        // Stays null for scheme -1, so no scripted theme exists then. It is declared ahead of both
        // looks, so it outlives them.
        std::unique_ptr<ScriptedUxTheme> theme;
        if (c.file != nullptr) {
            theme = std::make_unique<ScriptedUxTheme>();
            ScriptScheme(*theme, c.file, c.color);
        }
        // Built after the theme is scripted, so that reference and tested look start from the same
        // desktop.
        const std::unique_ptr<CKTVisualManager2003> ref = ReferenceFor(c.scheme);
        CKTVisualManagerVS2005 look(TRUE);
        EXPECT_EQ(look.m_nWinXPColorScheme, c.scheme);
        EXPECT_TRUE(CKTVisualManager2003::m_bUseSchemeColors);
        EXPECT_EQ(look.m_bStandardColorScheme, c.scheme == 3);
        // The common starting value of the light customise colour. Scheme 1 brings it to 115
        // percent, scheme 2 to 120 percent, and schemes -1 and 0 keep it as it is.
        const COLORREF customizeLight = Mix(ref->m_clrCustomizeButtonDark, globalData.clrBarFace, 1.5, 1, 1);
        switch (c.scheme) {
        case 1:
            EXPECT_EQ(look.m_clrToolbarGradientDark, Scale(ref->m_clrToolbarGradientDark, 83));
            // The light end is not scaled from the reference like the dark one; it is mixed anew
            // from the scheme's base colour and the window colour, weighted 3 to 2.
            EXPECT_EQ(look.m_clrToolbarGradientLight,
                      Mix(look.GetSchemeBaseColor(), look.GetThemeSysColor(kSysWindow), 1.0, 3, 2));
            EXPECT_EQ(look.m_clrCustomizeButtonDark, Scale(ref->m_clrCustomizeButtonDark, 90));
            EXPECT_EQ(look.m_clrCustomizeButtonLight, Scale(customizeLight, 115));
            EXPECT_EQ(look.m_clrToolbarBottomLine, Scale(ref->m_clrToolbarBottomLine, 85));
            // Taken from the look's new light end, not from the reference, so the gradient has to
            // be settled before the dock area is derived from it.
            EXPECT_EQ(look.m_clrDockAreaLight, Scale(look.m_clrToolbarGradientLight, 95));
            EXPECT_EQ(look.m_clrDockAreaDark, Scale(ref->m_clrDockAreaDark, 97));
            EXPECT_EQ(look.m_clrHighlight, ref->m_clrHighlight);
            break;
        case 2:
            EXPECT_EQ(look.m_clrToolbarBottomLine, Scale(ref->m_clrToolbarBottomLine, 110));
            // Follows the bottom line after that was raised to 110 percent; copying it earlier
            // would give the unscaled colour.
            EXPECT_EQ(look.m_clrCustomizeButtonDark, look.m_clrToolbarBottomLine);
            EXPECT_EQ(look.m_clrCustomizeButtonLight, Scale(customizeLight, 120));
            EXPECT_EQ(look.m_clrHighlightPressed, globalData.clrHilite);
            EXPECT_EQ(look.m_clrHighlight, Scale(globalData.clrHilite, 124));
            // Colours and brushes are separate members. A brush made before its colour was
            // replaced would go on painting the old one, so each highlight brush is compared with
            // its colour.
            EXPECT_EQ(themetest::BrushColorOf(look.m_brHighlight), look.m_clrHighlight);
            EXPECT_EQ(themetest::BrushColorOf(look.m_brHighlightPressed), look.m_clrHighlightPressed);
            EXPECT_EQ(themetest::BrushColorOf(look.m_brHighlightChecked), look.m_clrHighlightChecked);
            EXPECT_EQ(look.m_clrHighlightGradientDark, look.m_clrHighlightChecked);
            EXPECT_EQ(look.m_clrHighlightGradientLight, Scale(look.m_clrHighlightChecked, 120));
            break;
        case 3:
            // The reference for this scheme was built with scheme colours on, and these four
            // values must come through the update unchanged.
            EXPECT_EQ(look.m_clrToolbarGradientDark, ref->m_clrToolbarGradientDark);
            EXPECT_EQ(look.m_clrCustomizeButtonDark, ref->m_clrCustomizeButtonDark);
            EXPECT_EQ(look.m_clrToolbarBottomLine, ref->m_clrToolbarBottomLine);
            EXPECT_EQ(look.m_clrDockAreaDark, ref->m_clrDockAreaDark);
            break;
        // Schemes -1 and 0 share one path: no visual styles and the Royale file give the same
        // adjustments.
        default:
            EXPECT_EQ(look.m_clrToolbarGradientLight, Mix(ref->m_clrToolbarGradientLight, globalData.clrBarHilite, 1.05, 1, 1));
            EXPECT_EQ(look.m_clrToolbarBottomLine, look.m_clrToolbarGradientDark);
            EXPECT_EQ(look.m_clrCustomizeButtonDark, ref->m_clrCustomizeButtonDark);
            EXPECT_EQ(look.m_clrCustomizeButtonLight, customizeLight);
            break;
        }
        // Compared with the look's final gradient ends, so the tint must be worked out after the
        // changes made per scheme. The checks from here on hold for all five rows.
        EXPECT_EQ(look.m_clrDisabledImageTint, Mix(look.m_clrToolbarGradientDark, look.m_clrToolbarGradientLight, 0.92, 1, 2));
        EXPECT_EQ(look.m_clrPressedBorder, Mix(ref->m_clrHighlightBorder, globalData.clrBarDkShadow, 0.8, 1, 2));
        EXPECT_EQ(themetest::BrushColorOf(look.m_brMenuButtonDroppedDown), Scale(ref->m_clrToolbarFace, 107));
        EXPECT_EQ(themetest::BrushColorOf(look.m_brMenuItemCheckedFill), look.GetThemeSysColor(kSysHighlight));
        EXPECT_EQ(themetest::PenColorOf(look.m_penSeparator), Scale(globalData.clrBarFace, 84));
        EXPECT_EQ(look.m_clrInactiveTabText, globalData.clrBtnDkShadow);
    }
}

// Without the drawing gate the fills keep the bar and pressed colours; with
// the scheme switch off the update stops after the gradient look's and the
// switch stays off.
TEST_F(KTVisualManagerVS2005Test, GateAndSchemeSwitchLimitTheUpdate)
{
    // At 8 bits per pixel the gate is closed. The look is still built, but its fills fall back to
    // colours it already has.
    themetest::UseScreen(96, 8);
    {
        CKTVisualManagerVS2005 look(TRUE);
        EXPECT_EQ(themetest::BrushColorOf(look.m_brMenuButtonDroppedDown), look.m_clrToolbarFace);
        EXPECT_EQ(themetest::BrushColorOf(look.m_brMenuItemCheckedFill), look.m_clrHighlightPressed);
        // COLORREF(-1) is the mark for a colour that was not set; with the gate closed no pressed
        // border is mixed.
        EXPECT_EQ(look.m_clrPressedBorder, COLORREF(-1));
    }
    // The gate is opened again so that the second half depends on the scheme switch alone.
    themetest::UseScreen(96, 32);
    CKTVisualManager2003::m_bUseSchemeColors = FALSE;
    CKTVisualManagerVS2005 look(TRUE);
    EXPECT_FALSE(CKTVisualManager2003::m_bUseSchemeColors);
    // A null handle shows that the brush was not created at all, unlike the closed gate, where it
    // exists with a fallback colour.
    EXPECT_EQ(look.m_brMenuButtonDroppedDown.GetSafeHandle(), nullptr);
    EXPECT_EQ(look.m_brMenuItemCheckedFill.GetSafeHandle(), nullptr);
}

// The compact slanted tabs' edge colour is the combo box style's border, or -1 without it.
TEST_F(KTVisualManagerVS2005Test, ThemeTabBorderComesFromTheComboBoxStyle)
{
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"C:\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
    {
        // Built while the script has no combo box colour. The value is read during construction,
        // so the look gets a scope of its own and a second one is built once the colour is there.
        CKTVisualManagerVS2005 look(TRUE);
        EXPECT_EQ(look.m_clrThemeTabBorder, COLORREF(-1));
        EXPECT_EQ(look.m_penThemeTabBorder.GetSafeHandle(), nullptr);
    }
    theme.colors[{"COMBOBOX", 5, 0, 3801}] = RGB(12, 34, 56);
    CKTVisualManagerVS2005 look(TRUE);
    EXPECT_EQ(look.m_clrThemeTabBorder, RGB(12, 34, 56));
    EXPECT_EQ(themetest::PenColorOf(look.m_penThemeTabBorder), RGB(12, 34, 56));
    themetest::FakeTabWindow tabs;
    tabs.style = 5;
    COLORREF face = 0, dark = 0, black = 0, highlight = 0, darkShadow = 0, light = 0;
    CBrush* faceBrush = nullptr;
    CBrush* blackBrush = nullptr;
    look.GetTabColors(&tabs, TRUE, face, dark, black, highlight, darkShadow, light, faceBrush, blackBrush);
    // For this tab style the edge colour is handed back through the highlight parameter. The
    // remaining colours and the two brushes are passed because the call takes them, and are not
    // checked.
    EXPECT_EQ(highlight, RGB(12, 34, 56));
    EXPECT_EQ(black, globalData.clrBarDkShadow);
}

// Active and inactive docking captions by scheme; the inactive text by the fill's channels.
TEST_F(KTVisualManagerVS2005Test, DockingCaptionsFollowTheScheme)
{
    // Rows 0 to 9 belong to the rectangle. The canvas has 12 rows, so row 10 shows the extra row
    // and row 11 shows that painting stops there.
    const CRect caption(0, 0, 40, 10);
    for (const SchemeCase& c : kSchemes) {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme));
        std::unique_ptr<ScriptedUxTheme> theme;
        if (c.file != nullptr) {
            theme = std::make_unique<ScriptedUxTheme>();
            ScriptScheme(*theme, c.file, c.color);
        }
        CKTVisualManagerVS2005 look(TRUE);
        // True for schemes 1 to 3, which use the look's own caption colours; -1 and 0 take the
        // system's caption colours as a flat fill.
        const bool scheme = c.scheme >= 1;
        PixelCanvas active(40, -12, kBackground);
        {
            DcOf dc(active.dc());
            const COLORREF text = look.FillDockingCaption(dc.get(), nullptr, TRUE, caption);
            EXPECT_EQ(text, scheme ? globalData.clrTextHilite : globalData.clrCaptionText);
        }
        // The caption grows by one row at the bottom.
        EXPECT_NE(themetest::ColorAt(active, 20, 10), kBackgroundColor);
        EXPECT_EQ(themetest::ColorAt(active, 20, 11), kBackgroundColor);
        if (scheme) {
            // Different colours in the first and last row show a vertical gradient without fixing
            // its steps.
            EXPECT_NE(themetest::ColorAt(active, 20, 0), themetest::ColorAt(active, 20, 10));
        } else {
            EXPECT_EQ(themetest::ColorAt(active, 20, 5), globalData.clrActiveCaption);
        }
        PixelCanvas inactive(40, -12, kBackground);
        COLORREF text = 0;
        {
            DcOf dc(inactive.dc());
            text = look.FillDockingCaption(dc.get(), nullptr, FALSE, caption);
        }
        if (scheme) {
            // The inside is one flat colour with a bar shadow frame. Row 10, the added one, must
            // carry the frame's lower edge. The text colour is left to the next test, as it
            // depends on this fill.
            EXPECT_EQ(themetest::ColorAt(inactive, 20, 5), Scale(look.m_clrDockAreaDark, 87));
            EXPECT_EQ(themetest::ColorAt(inactive, 0, 5), globalData.clrBarShadow);
            EXPECT_EQ(themetest::ColorAt(inactive, 20, 10), globalData.clrBarShadow);
        } else {
            EXPECT_EQ(themetest::ColorAt(inactive, 20, 5), globalData.clrInactiveCaption);
            EXPECT_EQ(text, globalData.clrInactiveCaptionText);
        }
    }
}

// Black text needs just one channel of the fill above 192; otherwise the text is white. The row
// with 221 tests the limit: 221 * 87 / 100 is 192.27, which becomes 192 and still gives white,
// while 230 gives 200 and black.
TEST_F(KTVisualManagerVS2005Test, InactiveCaptionTextReadsTheFillsChannels)
{
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"C:\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
    CKTVisualManagerVS2005 look(TRUE);
    struct Case {
        COLORREF dockAreaDark;  // the fill is this at 87 %
        COLORREF text;
    };
    const Case cases[] = {
        {RGB(230, 100, 100), RGB(0, 0, 0)},        // fill (200, 87, 87): red above 192
        {RGB(100, 230, 100), RGB(0, 0, 0)},        // fill (87, 200, 87): green above 192
        {RGB(100, 100, 221), RGB(255, 255, 255)},  // fill (87, 87, 192): blue at most 192
        {RGB(100, 100, 100), RGB(255, 255, 255)},  // fill (87, 87, 87)
        {RGB(100, 100, 230), RGB(0, 0, 0)},        // fill (87, 87, 200): blue above 192
    };
    for (const Case& c : cases) {
        // The fill is derived from this member at each call, so changing it on a finished look is
        // enough. No DC is passed, so the text colour has to be worked out without one.
        look.m_clrDockAreaDark = c.dockAreaDark;
        EXPECT_EQ(look.FillDockingCaption(nullptr, nullptr, FALSE, CRect(0, 0, 10, 10)), c.text)
            << std::hex << c.dockAreaDark;
    }
}

// Buttons of an inactive docking-pane caption: the bar face and a dark frame
// when busy; floating-frame buttons and active captions as the flat look.
TEST_F(KTVisualManagerVS2005Test, InactivePaneCaptionButtonsAreFlat)
{
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"C:\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
    CKTVisualManagerVS2005 look(TRUE);
    // The look treats the button by the kind of window that owns it, so the two windows differ
    // only in the class name they are given.
    themetest::WindowOfKind pane("CKTDockingControlBar");
    themetest::WindowOfKind frame("CKTMiniFrameWnd");
    CKTLookCaptionButtonState button;
    // Leaves two canvas pixels free on each side: x = 1 is outside, x = 2 is the frame and x = 3
    // is the first pixel of the fill.
    button.rect = CRect(2, 2, 18, 18);
    button.highlighted = TRUE;
    button.glyph = 5;
    button.owner = &pane;
    PixelCanvas canvas(20, -20, kBackground);
    {
        DcOf dc(canvas.dc());
        look.DrawCaptionButton(dc.get(), button, FALSE, FALSE, -1);
    }
    EXPECT_EQ(themetest::ColorAt(canvas, 3, 3), globalData.clrBarFace);
    EXPECT_EQ(themetest::ColorAt(canvas, 2, 10), globalData.clrBarDkShadow);
    EXPECT_EQ(themetest::ColorAt(canvas, 1, 10), kBackgroundColor);
    // The close glyph sits in the middle.
    int glyphPixels = 0;
    // Looks at pixels 4 to 15 both ways, clear of the frame at 2 and 17, and counts what differs
    // from the face. A lower bound is used so that the glyph's exact shape is not pinned.
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x) glyphPixels += themetest::ColorAt(canvas, x, y) != globalData.clrBarFace ? 1 : 0;
    EXPECT_GT(glyphPixels, 4);

    button.owner = &frame;
    PixelCanvas floating(20, -20, kBackground);
    {
        DcOf dc(floating.dc());
        look.DrawCaptionButton(dc.get(), button, FALSE, FALSE, -1);
    }
    // Same button state with another owner: the flat look's highlight replaces the bar face.
    EXPECT_EQ(themetest::ColorAt(floating, 3, 3), look.m_clrHighlight);
    // A disabled button is never filled.
    button.owner = &pane;
    PixelCanvas disabled(20, -20, kBackground);
    {
        DcOf dc(disabled.dc());
        // The button is still marked highlighted and belongs to the pane again, so this shows that
        // being disabled wins over the hot state.
        look.DrawCaptionButton(dc.get(), button, FALSE, TRUE, -1);
    }
    EXPECT_EQ(themetest::ColorAt(disabled, 3, 3), kBackgroundColor);
}

// A toolbar's separator loses a fifth of its length at each end; a popup menu's keeps it.
TEST_F(KTVisualManagerVS2005Test, ToolbarSeparatorsAreShortened)
{
    CKTVisualManagerVS2005 look(TRUE);
    themetest::WindowOfKind toolbar("CKTToolBar");
    struct Case {
        const char* kind;
        BOOL horizontal;
        int expected;
    };
    // Measures how far the separator reaches along its own length, as the distance from the first
    // to the last line with a painted pixel. Returns 0 when nothing was painted.
    auto paintedSpan = [&](CWnd* bar, BOOL horizontal) {
        PixelCanvas canvas(20, -20, kBackground);
        {
            DcOf dc(canvas.dc());
            // A horizontal bar has an upright separator, so the rectangle is turned with the flag
            // and its long side is 10 pixels in both cases.
            const CRect rect = horizontal ? CRect(5, 5, 11, 15) : CRect(5, 5, 15, 11);
            look.DrawSeparator(dc.get(), bar, rect, horizontal);
        }
        int first = -1, last = -1;
        for (int i = 0; i < 20; ++i) {
            bool painted = false;
            for (int j = 0; j < 20; ++j) {
                // i runs along the separator and j across it, so the coordinates swap with the
                // direction.
                const COLORREF c = horizontal ? themetest::ColorAt(canvas, j, i) : themetest::ColorAt(canvas, i, j);
                painted = painted || c != kBackgroundColor;
            }
            if (painted && first < 0) first = i;
            if (painted) last = i;
        }
        return first < 0 ? 0 : last - first + 1;
    };
    // Spans without a bar are the measure for the rest, so the test does not depend on how the
    // gradient look insets its line. A fifth of 10 is 2, taken at both ends, hence 4 less. Had
    // nothing been painted here, the expected -4 could not be met.
    const int horizontalPlain = paintedSpan(nullptr, TRUE);
    const int verticalPlain = paintedSpan(nullptr, FALSE);
    EXPECT_EQ(paintedSpan(&toolbar, TRUE), horizontalPlain - 4);
    EXPECT_EQ(paintedSpan(&toolbar, FALSE), verticalPlain - 4);
    themetest::WindowOfKind popup("CKTPopupMenuBar");
    EXPECT_EQ(paintedSpan(&popup, TRUE), horizontalPlain);
}

// The outline of an auto-hide button for each docking side: six points, the
// free edge's corners cut (at the top for the bottom side, at the right for the left).
TEST_F(KTVisualManagerVS2005Test, AutoHideButtonOutlineForEachSide)
{
    CKTVisualManagerVS2005 look(TRUE);
    const CRect rect(10, 20, 40, 30);
    struct Case {
        DWORD side;
        std::vector<POINT> points;
    };
    // With right 40 and bottom 30 the last inner pixels are 39 and 29, and each cut moves 2 pixels
    // in, as from (10, 27) to (12, 29). The first and last points lie on the attached edge, which
    // stays open when the points are joined in order. For 0x8000 and 0x4000 that edge is at 30 and
    // 40, the rectangle's own limits.
    const Case cases[] = {
        {0x2000, {{10, 20}, {10, 27}, {12, 29}, {37, 29}, {39, 27}, {39, 20}}},
        {0x8000, {{10, 30}, {10, 22}, {12, 20}, {37, 20}, {39, 22}, {39, 30}}},
        {0x1000, {{10, 20}, {37, 20}, {39, 22}, {39, 27}, {37, 29}, {10, 29}}},
        {0x4000, {{40, 20}, {12, 20}, {10, 22}, {10, 27}, {12, 29}, {40, 29}}},
    };
    for (const Case& c : cases) {
        // The extra low bits show that the side is picked out of a full style value and the other
        // bits are ignored.
        const std::vector<POINT> points = look.CreateAutoHideButtonPolygon(rect, c.side | 0x0F);
        // Stops on a wrong count, as the loop below indexes both lists by the same number.
        ASSERT_EQ(points.size(), c.points.size()) << std::hex << c.side;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x, c.points[i].x) << std::hex << c.side << " point " << i;
            EXPECT_EQ(points[i].y, c.points[i].y) << std::hex << c.side << " point " << i;
        }
    }
}

// The border is one polyline through those points in the auto-hide border colour; no fill.
TEST_F(KTVisualManagerVS2005Test, AutoHideButtonIsOutlinedNotFilled)
{
    CKTVisualManagerVS2005 look(TRUE);
    RecordingCanvas canvas(60, 40);
    {
        DcOf dc(canvas.dc());
        // The fill call goes to the same canvas as the border, so the search for fill calls at the
        // end covers both methods.
        look.FillAutoHideButton(dc.get(), CRect(10, 20, 40, 30), nullptr);
        look.DrawAutoHideButtonBorder(dc.get(), CRect(10, 20, 40, 30), CRect(1, 0, 1, 1), nullptr);
    }
    const auto lines = canvas.named("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].penColor, look.GetAutoHideButtonBorderColor(nullptr));
    // These are the points of the 0x2000 row in the previous test: with no button given, the
    // outline is the one for that side.
    const std::vector<int> expected = {10, 20, 10, 27, 12, 29, 37, 29, 39, 27, 39, 20};
    std::vector<int> args = lines[0].args;
    // The point count may lead the coordinates.
    if (args.size() == expected.size() + 1) args.erase(args.begin());
    EXPECT_EQ(args, expected);
    for (const auto& call : canvas.calls()) {
        EXPECT_NE(call.name, "PatBlt");
        EXPECT_NE(call.name, "FillRect");
    }
}

// The active tab of a curved-style window without its own colour is drawn
// in the window colours, its colour and the text colour given back after.
TEST_F(KTVisualManagerVS2005Test, ActiveCurvedTabTakesTheWindowColours)
{
    CKTVisualManagerVS2005 look(TRUE);
    themetest::FakeTabWindow tabs;
    tabs.style = 6;
    tabs.active = 1;
    PixelCanvas canvas(60, -24, kBackground);
    DcOf dc(canvas.dc());
    // An unlikely colour, so that finding it again after DrawTab means it was put back and not
    // merely left at a default.
    dc->SetTextColor(RGB(1, 2, 3));
    CRect rect(10, 2, 50, 20);
    look.DrawTab(dc.get(), rect, 1, TRUE, &tabs);
    // Exactly two changes to tab 1, in this order: the window colour for the time of drawing, then
    // -1 to return it to having no colour of its own.
    const std::vector<std::pair<int, COLORREF>> expected = {{1, globalData.clrWindow}, {1, COLORREF(-1)}};
    EXPECT_EQ(tabs.colourLog, expected);
    EXPECT_EQ(dc->GetTextColor(), RGB(1, 2, 3));
    EXPECT_TRUE(tabs.givenColours.empty());
    // An inactive tab, or one with a colour of its own, is left alone.
    tabs.colourLog.clear();
    CRect other(50, 2, 58, 20);
    look.DrawTab(dc.get(), other, 0, FALSE, &tabs);
    tabs.ownColor = RGB(200, 10, 10);
    // Tab 2 is active here, so its own colour is the only reason left for the look not to step in.
    tabs.active = 2;
    look.DrawTab(dc.get(), rect, 2, TRUE, &tabs);
    EXPECT_TRUE(tabs.colourLog.empty());
}

// Tab-area backgrounds by style and host.
TEST_F(KTVisualManagerVS2005Test, TabAreaBackgroundsByStyleAndHost)
{
    CKTVisualManagerVS2005 look(TRUE);
    themetest::FakeTabWindow tabs;
    struct Case {
        int style;
        BOOL dialog;
        COLORREF fill;
    };
    // Style 5 appears with both hosts because the host decides there: bar face normally, button
    // face in a dialog.
    const Case cases[] = {
        {4, FALSE, globalData.clrBarFace},
        {5, FALSE, globalData.clrBarFace},
        {5, TRUE, globalData.clrBtnFace},
        {0, FALSE, globalData.clrBtnFace},  // no control bar for a parent
        {6, FALSE, globalData.clrBtnFace},
    };
    for (const Case& c : cases) {
        tabs.style = c.style;
        tabs.buttonFace = c.dialog;
        PixelCanvas canvas(30, -10, kBackground);
        {
            DcOf dc(canvas.dc());
            look.FillTabsBackground(dc.get(), &tabs, CRect(0, 0, 30, 10));
        }
        EXPECT_EQ(themetest::ColorAt(canvas, 15, 5), c.fill) << "style " << c.style << " dialog " << c.dialog;
    }
}

// The blue and olive schemes fill a checked popup item and a dropped-down menu button their own way.
TEST_F(KTVisualManagerVS2005Test, MenuButtonFillsOfTheBlueAndOliveSchemes)
{
    // Scheme 3 is included as the contrast: it must paint something, but its colour is left open.
    for (const SchemeCase& c : {kSchemes[2], kSchemes[3], kSchemes[4]}) {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme));
        ScriptedUxTheme theme;
        ScriptScheme(theme, c.file, c.color);
        CKTVisualManagerVS2005 look(TRUE);
        const bool own = c.scheme == 1 || c.scheme == 2;
        CKTLookButtonState item;
        item.kind = CKTLookButtonState::kMenuItem;
        item.style = CKTLookButtonState::kChecked;
        CKTLookButtonState menuButton;
        menuButton.kind = CKTLookButtonState::kToolbarMenuButton;
        menuButton.dropped = TRUE;
        struct Fill {
            CKTLookButtonState* button;
            CBrush* brush;
            COLORREF expected;
        };
        // Each brush handed in differs from the one expected on the canvas. The look has to swap
        // it by the button's kind and state; painting with the brush it was given would fail for
        // schemes 1 and 2.
        const Fill fills[] = {
            {&item, &look.m_brHighlightPressed, themetest::BrushColorOf(look.m_brMenuItemCheckedFill)},
            {&menuButton, &look.m_brToolbarFace, themetest::BrushColorOf(look.m_brMenuButtonDroppedDown)},
        };
        for (const Fill& f : fills) {
            PixelCanvas canvas(20, -10, kBackground);
            {
                DcOf dc(canvas.dc());
                look.FillWithBrushColor(dc.get(), CRect(0, 0, 20, 10), f.brush, f.button);
            }
            if (own) {
                EXPECT_EQ(themetest::ColorAt(canvas, 10, 5), f.expected);
            } else {
                EXPECT_NE(themetest::ColorAt(canvas, 10, 5), kBackgroundColor);
            }
        }
        // On glass the alpha-keeping path paints the bar background.
        {
            PixelCanvas canvas(20, -10, kBackground);
            DcOf dc(canvas.dc());
            // Glass drawing is on while this object lives. It has to end with the block, because
            // the next scheme expects its ordinary fills again.
            CKTDrawOnGlass glass(TRUE);
            look.FillWithBrushColor(dc.get(), CRect(0, 0, 20, 10), &look.m_brHighlightPressed, &item);
            if (own) {
                EXPECT_EQ(themetest::ColorAt(canvas, 10, 5), look.m_clrToolbarFace);
            }
        }
    }
}

// Simple answers of the look.
TEST_F(KTVisualManagerVS2005Test, AnswersOfTheLook)
{
    CKTVisualManagerVS2005 look(TRUE);
    EXPECT_EQ(look.GetDockingCaptionExtraHeight(), -2);
    EXPECT_FALSE(look.IsOutlookCaptionBordered());
    EXPECT_EQ(look.GetMDITabsStyle(), 1);
    EXPECT_FALSE(look.HasSlantedAutoHideButtons());
    EXPECT_TRUE(look.m_bTabsOption1);
    EXPECT_FALSE(look.m_bTabsOption2);
    EXPECT_FALSE(look.m_bDrawLastTabLine);
    EXPECT_TRUE(look.m_bFrameCheckedMenuItems);
    // The gradient look has this flag off, so the studio look must turn it on itself.
    EXPECT_FALSE(CKTVisualManager2003(TRUE).m_bFrameCheckedMenuItems);
    // The tab style is static and shared by all tabbed bars, so it is kept here and put back once
    // the border sizes have been read.
    const int style = CKTTabbedControlBar::s_tabStyle;
    CKTTabbedControlBar::s_tabStyle = 6;
    EXPECT_EQ(look.GetDockingTabsBorderSize(), 0);
    CKTTabbedControlBar::s_tabStyle = 0;
    EXPECT_EQ(look.GetDockingTabsBorderSize(), 3);
    themetest::UseBlackHighContrast();
    // High contrast goes before the tab style: style 0 gave 3 just above. The look was built
    // earlier, so the answer is worked out at the time of the call.
    EXPECT_EQ(look.GetDockingTabsBorderSize(), -1);
    CKTTabbedControlBar::s_tabStyle = style;
    PixelCanvas canvas(20, -10, kBackground);
    {
        DcOf dc(canvas.dc());
        look.DrawTasksPaneFrame(dc.get(), nullptr, CRect(0, 0, 20, 10));
    }
    EXPECT_EQ(themetest::ColorAt(canvas, 0, 5), globalData.clrBarShadow);
    EXPECT_EQ(themetest::ColorAt(canvas, 10, 5), kBackgroundColor);
}

namespace {

// A snapshot of the process-wide docking switches, so that a change of look can be checked with
// one comparison.
struct DockingStatics {
    BOOL captionMenuButton;
    int iconOnlyWhenInactive;
    DWORD dockingMode;
    int smartTheme;

    static DockingStatics Now()
    {
        // Filled by position, so the order here must match the fields; swapping two of the
        // integers would still compile.
        return {CKTDockingControlBar::s_positionMenuEnabled, CKTAutoHideButton::IconOnlyWhenInactive,
                CKTDockManager::GetDockingMode(), CKTDockManager::GetSmartTheme()};
    }
    // Compares all fields, so a new one is taken into account by itself, but it has to be added to
    // Now and PrintTo by hand.
    bool operator==(const DockingStatics&) const = default;
};

// Found by GoogleTest through the argument's type. Without it a failed comparison would print the
// struct as raw bytes.
void PrintTo(const DockingStatics& s, std::ostream* out)
{
    *out << "{menu " << s.captionMenuButton << ", icons " << s.iconOnlyWhenInactive << ", mode " << s.dockingMode
         << ", theme " << s.smartTheme << "}";
}

// Starts and ends each test without a current look or a default class, so the first look made has
// no predecessor whose switches it could inherit.
class KTVisualManagerVS2005SwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::RestoreSystem();
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
    void TearDown() override
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        // The look goes before the system settings are restored, so none is current while those
        // change.
        CKTVisualManager::DestroyCurrent(FALSE);
        themetest::RestoreSystem();
    }
    static DockingStatics After(CRuntimeClass* look)
    {
        CKTVisualManager::SetDefaultManager(look);
        // Called for its effect: the look of the new default class has to be in place before the
        // switches are read.
        CKTVisualManager::Current();
        return DockingStatics::Now();
    }
};

}  // namespace

// The studio looks turn on the caption menu button, drop the auto-hide
// buttons' icon space and dock smartly; leaving them for another look gives
// that look the switches of a fresh start, a switch between them keeps them.
TEST_F(KTVisualManagerVS2005SwitchTest, DockingSwitchesFollowTheCurrentLook)
{
    // Taken first, while no studio look has been current in this test, and used as the measure
    // instead of fixed values.
    const DockingStatics fresh2007 = After(RUNTIME_CLASS(CKTVisualManager2007));
    // Smart docking is kept with immediate docking.
    const DockingStatics studio{TRUE, 0, kDockModeSmart | kDockModeImmediate, 0};
    EXPECT_EQ(After(RUNTIME_CLASS(CKTVisualManagerVS2005)), studio);
    EXPECT_EQ(After(RUNTIME_CLASS(CKTVisualManager2007)), fresh2007);
    EXPECT_EQ(After(RUNTIME_CLASS(CKTVisualManagerVS2005)), studio);
    // Goes straight from one studio look to the other, so leaving the first must not reset what
    // the second needs.
    EXPECT_EQ(After(RUNTIME_CLASS(CKTVisualManagerVS2008)), studio);
    // For the 2003 look only the menu button and the icon switch are compared with the fresh
    // values; docking mode and theme are not.
    EXPECT_EQ(After(RUNTIME_CLASS(CKTVisualManager2003)).captionMenuButton, fresh2007.captionMenuButton);
    EXPECT_EQ(DockingStatics::Now().iconOnlyWhenInactive, fresh2007.iconOnlyWhenInactive);
    // A secondary studio look answers and draws but changes no switch.
    const DockingStatics before = DockingStatics::Now();
    { CKTVisualManagerVS2005 secondary(TRUE); }
    EXPECT_EQ(DockingStatics::Now(), before);
}

// Fifty rounds through the gradient, the two studio and the skinned looks
// leave no GDI object behind.
TEST_F(KTVisualManagerVS2005SwitchTest, SwitchingRoundsLeakNoGdiObject)
{
    CRuntimeClass* const looks[] = {RUNTIME_CLASS(CKTVisualManager2003), RUNTIME_CLASS(CKTVisualManagerVS2005),
                                    RUNTIME_CLASS(CKTVisualManagerVS2008), RUNTIME_CLASS(CKTVisualManager2007)};
    auto switchThrough = [&](int round) {
        for (CRuntimeClass* look : looks) {
            CKTVisualManager::SetDefaultManager(look);
            // Inside the lambda a failed assertion leaves only that round; the rounds after it
            // still run.
            ASSERT_EQ(CKTVisualManager::Current()->GetRuntimeClass(), look) << "round " << round;
        }
    };
    // Caches the toolkit keeps for the process are made once, whichever test ran before.
    switchThrough(-1);
    // Both counts are taken with the same look current. Otherwise the objects that different looks
    // hold while alive would count as a difference.
    CKTVisualManager::SetDefaultManager(looks[0]);
    CKTVisualManager::Current();
    const size_t live = marlevo::gdi::ObjectTable::instance().liveCount();
    for (int round = 0; round < 50; ++round) switchThrough(round);
    CKTVisualManager::SetDefaultManager(looks[0]);
    CKTVisualManager::Current();
    // An exact match is asked for: a single object left behind per round would show as 50 more.
    EXPECT_EQ(marlevo::gdi::ObjectTable::instance().liveCount(), live);
}
