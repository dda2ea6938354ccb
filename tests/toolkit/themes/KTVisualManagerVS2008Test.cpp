#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "FakeTabWindow.h"
#include "LookTestBars.h"
#include "PixelDiff.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"

namespace kt_visual_manager_vs2008_test {

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace {

constexpr uint32_t kBackground = 0xFF808080u;
constexpr COLORREF kBackgroundColor = RGB(0x80, 0x80, 0x80);

COLORREF Scale(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }
COLORREF Mix(COLORREF a, COLORREF b, double factor, int weightA, int weightB)
{
    return CKTDrawManager::MixColorsHsv(a, b, factor, weightA, weightB);
}

void ScriptScheme(ScriptedUxTheme& theme, const char16_t* color)
{
    theme.themeFile = u"C:\\Themes\\Luna\\Luna.msstyles";
    theme.colorName = color;
    theme.colors[{"WINDOW", 1, 0, 3823}] = 0;
}

class KTVisualManagerVS2008Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
    }
    void TearDown() override
    {
        globalData.bIsWindowsVista = m_vista;
        themetest::RestoreSystem();
    }
    BOOL m_vista = globalData.bIsWindowsVista;
};

}  // namespace

// The explorer bar's colours are used on newer systems with that class open and the gate.
TEST_F(KTVisualManagerVS2008Test, VistaColoursNeedVersionClassAndGate)
{
    struct Case {
        BOOL vista;
        bool explorerBar;
        int bitsPerPixel;
        BOOL expected;
    };
    const Case cases[] = {
        {TRUE, true, 32, TRUE}, {FALSE, true, 32, FALSE}, {TRUE, false, 32, FALSE}, {TRUE, true, 8, FALSE}};
    for (const Case& c : cases) {
        themetest::UseScreen(96, c.bitsPerPixel);
        ScriptedUxTheme theme;
        ScriptScheme(theme, u"NormalColor");
        if (!c.explorerBar) theme.openClasses = {"WINDOW", "BUTTON", "TAB", "COMBOBOX"};
        globalData.bIsWindowsVista = c.vista;
        CKTVisualManagerVS2008 look(TRUE);
        EXPECT_EQ(look.m_bVistaThemeColors, c.expected)
            << "vista " << c.vista << " explorer bar " << c.explorerBar << " bpp " << c.bitsPerPixel;
    }
}

// The explorer bar's two gradient colours give the bars' colours; a colour the style lacks stays as it was.
TEST_F(KTVisualManagerVS2008Test, ExplorerBarColoursGiveTheBarGradients)
{
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"NormalColor");
    globalData.bIsWindowsVista = TRUE;
    const COLORREF light = RGB(250, 240, 230), dark = RGB(120, 130, 140);
    theme.colors[{"EXPLORERBAR", 0, 0, 3805}] = light;
    theme.colors[{"EXPLORERBAR", 0, 0, 3811}] = dark;
    CKTVisualManagerVS2008 look(TRUE);
    ASSERT_TRUE(look.m_bVistaThemeColors);
    EXPECT_EQ(look.m_clrToolbarGradientLight, light);
    EXPECT_EQ(look.m_clrToolbarGradientDark, dark);
    EXPECT_EQ(look.m_clrDockAreaDark, Mix(dark, light, 1.0, 2, 1));
    EXPECT_EQ(look.m_clrDockAreaLight, light);
    EXPECT_EQ(look.m_clrToolbarGradientVertDark, Scale(dark, 98));
    EXPECT_EQ(look.m_clrCustomizeButtonDark, look.m_clrDockAreaDark);
    EXPECT_EQ(look.m_clrCustomizeButtonLight, dark);
    EXPECT_EQ(look.m_clrToolbarBottomLine, Scale(dark, 85));
    EXPECT_EQ(themetest::PenColorOf(look.m_penToolbarBottomLine), Scale(dark, 85));
    EXPECT_EQ(themetest::BrushColorOf(look.m_brTabArea), light);
    EXPECT_EQ(themetest::BrushColorOf(look.GetGridCaptionBrush(nullptr)), light);
    EXPECT_EQ(look.m_clrDisabledImageTint, Mix(dark, light, 0.92, 1, 1));
    EXPECT_EQ(themetest::PenColorOf(look.m_penExpandBoxLight), Scale(Scale(dark, 85), 210));
    EXPECT_EQ(look.m_clrMenuFace, ::GetSysColor(COLOR_MENU));

    theme.colors.erase({"EXPLORERBAR", 0, 0, 3805});
    CKTVisualManagerVS2005 before(TRUE);
    CKTVisualManagerVS2008 partial(TRUE);
    EXPECT_EQ(partial.m_clrToolbarGradientLight, before.m_clrToolbarGradientLight);
    EXPECT_EQ(partial.m_clrToolbarGradientDark, dark);
}

// Without visual styles the look paints as the 2005 one: no Vista colours,
// the 2005 docking captions.
TEST_F(KTVisualManagerVS2008Test, WithoutStylesItDrawsAsThe2005Look)
{
    CKTVisualManagerVS2008 look(TRUE);
    CKTVisualManagerVS2005 earlier(TRUE);
    EXPECT_FALSE(look.m_bVistaThemeColors);
    EXPECT_EQ(look.m_nWinXPColorScheme, -1);
    EXPECT_FALSE(look.m_bConnectMenuToButton);
    EXPECT_FALSE(look.m_bShadowDroppedButton);
    EXPECT_EQ(look.FillDockingCaption(nullptr, nullptr, TRUE, CRect(0, 0, 10, 10)),
              earlier.FillDockingCaption(nullptr, nullptr, TRUE, CRect(0, 0, 10, 10)));
    EXPECT_EQ(look.GetMDITabsStyle(), 4);
    EXPECT_FALSE(look.IsTabsAreaBorderDrawn(nullptr));
}

// Popup item highlights: colours by scheme and Vista colours, 2 pixels in at
// both sides (not for customise-menu buttons), corners outside the rounded rectangle untouched.
TEST_F(KTVisualManagerVS2008Test, PopupItemHighlightIsARoundedGradient)
{
    struct Case {
        const char16_t* scheme;
        BOOL vista;
        COLORREF frame;  // -1: the look's gradient dark colour
    };
    const Case cases[] = {
        {u"NormalColor", FALSE, RGB(0x98, 0xB5, 0xE2)},
        {u"HomeStead", FALSE, COLORREF(-1)},
        {u"NormalColor", TRUE, COLORREF(-2)},
    };
    for (const Case& c : cases) {
        ScriptedUxTheme theme;
        ScriptScheme(theme, c.scheme);
        globalData.bIsWindowsVista = c.vista;
        CKTVisualManagerVS2008 look(TRUE);
        const COLORREF frame = c.frame == COLORREF(-1)   ? look.m_clrHighlightGradientDark
                               : c.frame == COLORREF(-2) ? look.m_clrHighlightPressed
                                                         : c.frame;
        CKTLookButtonState item;
        item.kind = CKTLookButtonState::kMenuItem;
        PixelCanvas canvas(40, -20, kBackground);
        {
            DcOf dc(canvas.dc());
            CRect rect(0, 0, 40, 20);
            look.FillButtonInterior(dc.get(), item, rect, 2);
            look.DrawButtonBorder(dc.get(), item, rect, 2);
        }
        EXPECT_EQ(themetest::ColorAt(canvas, 1, 10), kBackgroundColor);
        EXPECT_EQ(themetest::ColorAt(canvas, 2, 10), frame);
        EXPECT_EQ(themetest::ColorAt(canvas, 37, 10), frame);
        EXPECT_NE(themetest::ColorAt(canvas, 2, 0), frame);  // the frame's corner is rounded
        EXPECT_EQ(themetest::ColorAt(canvas, 20, 0), frame);
        const COLORREF inside = themetest::ColorAt(canvas, 20, 10);
        EXPECT_NE(inside, kBackgroundColor);
        EXPECT_NE(inside, frame);
        // A customise-menu button's highlight keeps its full width.
        PixelCanvas customize(40, -20, kBackground);
        {
            DcOf dc(customize.dc());
            look.FillMenuButtonInterior(dc.get(), CRect(0, 0, 40, 20));
        }
        EXPECT_EQ(themetest::ColorAt(customize, 0, 10), frame);
    }
}

// The blue scheme's popup menus: light background, grey image column with its line; image column of a run 0xE1E1E1.
TEST_F(KTVisualManagerVS2008Test, BlueSchemePopupMenusAreLight)
{
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"NormalColor");
    CKTVisualManagerVS2008 look(TRUE);
    CRect column(10, 0, 12, 20);
    PixelCanvas canvas(60, -20, kBackground);
    {
        DcOf dc(canvas.dc());
        look.FillMenuImageColumn(dc.get(), column);
    }
    EXPECT_EQ(column.left, 9);
    EXPECT_EQ(column.right, 9 + 2 * look.GetSeparatorWidth() + 16 + 2);
    EXPECT_EQ(themetest::ColorAt(canvas, 9, 10), RGB(0xE1, 0xE1, 0xE1));
    EXPECT_EQ(themetest::ColorAt(canvas, column.right, 10), kBackgroundColor);

    globalData.bDialogsThemed = TRUE;
    PixelCanvas list(80, -20, kBackground);
    COLORREF text = 0;
    {
        DcOf dc(list.dc());
        text = look.FillCustomizeListItem(dc.get(), CRect(5, 0, 80, 20), FALSE);
    }
    globalData.bDialogsThemed = FALSE;
    EXPECT_EQ(text, globalData.clrBarText);
    EXPECT_EQ(themetest::ColorAt(list, 0, 10), RGB(0xF1, 0xF1, 0xF1));  // the item starts at the left edge
    EXPECT_EQ(themetest::ColorAt(list, 70, 10), look.m_clrMenuFace);
}

// Grid colours: rows, lines and the selection; the selection text is white
// when a channel of the highlight is at most 100.
TEST_F(KTVisualManagerVS2008Test, GridColoursAndTheSelectionTextRule)
{
    CKTVisualManagerVS2008 look(TRUE);
    struct Case {
        COLORREF highlight;
        COLORREF text;
    };
    const Case cases[] = {{RGB(100, 200, 200), RGB(255, 255, 255)},
                          {RGB(101, 200, 200), RGB(0, 0, 0)},
                          {RGB(200, 200, 90), RGB(255, 255, 255)}};
    for (const Case& c : cases) {
        look.m_clrHighlight = c.highlight;
        CKTGridColorData colors;
        EXPECT_TRUE(look.GetGridDefaultColors(colors));
        EXPECT_EQ(colors.selColors.textColor, c.text) << std::hex << c.highlight;
        EXPECT_EQ(colors.selColors.fillColor, c.highlight);
        EXPECT_EQ(colors.evenColors.fillColor, globalData.clrWindow);
        EXPECT_EQ(colors.evenColors.textColor, globalData.clrWindowText);
        EXPECT_EQ(colors.oddColors.fillColor, look.m_clrMenuFace);
        EXPECT_EQ(colors.horzLineColor, look.GetGridLineColor(FALSE));
        EXPECT_EQ(colors.vertLineColor, colors.horzLineColor);
        EXPECT_EQ(colors.groupColors.fillColor, colors.horzLineColor);
        EXPECT_EQ(colors.selColors.borderColor, look.m_clrHighlightBorder);
        EXPECT_EQ(colors.backgroundColor, COLORREF(-1));
    }
}

// Visual-style tabs: active ones grown two pixels right; below 26 pixels no
// background; tabs at the bottom drawn flipped; the text in the style's colour.
TEST_F(KTVisualManagerVS2008Test, VisualStyleTabsAndTheirWidthLimit)
{
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"NormalColor");
    CKTVisualManagerVS2008 look(TRUE);
    themetest::FakeTabWindow tabs;
    tabs.style = 0;
    struct Case {
        CRect rect;
        BOOL active;
        BOOL onTop;
        std::vector<RECT> drawn;
    };
    const Case cases[] = {
        {CRect(10, 2, 50, 20), TRUE, TRUE, {{10, 2, 52, 20}}},
        {CRect(10, 2, 50, 20), FALSE, TRUE, {{10, 2, 52, 19}}},
        {CRect(10, 2, 33, 20), FALSE, TRUE, {}},            // 25 wide once grown
        {CRect(10, 2, 34, 20), FALSE, TRUE, {{10, 2, 36, 19}}},
        {CRect(10, 2, 50, 20), TRUE, FALSE, {{10, 1, 52, 22}}},
    };
    for (const Case& c : cases) {
        tabs.onTop = c.onTop;
        theme.draws.clear();
        PixelCanvas canvas(60, -24, kBackground);
        {
            DcOf dc(canvas.dc());
            CRect rect = c.rect;
            look.DrawTab(dc.get(), rect, c.active ? 1 : 0, c.active, &tabs);
        }
        std::vector<RECT> drawn;
        for (const ThemeDrawCall& call : theme.draws) {
            EXPECT_EQ(call.className, "TAB");
            EXPECT_EQ(call.part, 1);
            EXPECT_EQ(call.state, c.active ? 3 : 1);
            drawn.push_back(call.rect);
        }
        ASSERT_EQ(drawn.size(), c.drawn.size()) << c.rect.left << "-" << c.rect.right;
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(EqualRect(&drawn[i], &c.drawn[i]));
    }
}

// Auto-hide buttons as tabs: turned for the side bars (drawn on their side
// and copied a quarter turn, mirrored for the left), flipped for the top,
// as drawn for the bottom.
TEST_F(KTVisualManagerVS2008Test, AutoHideButtonsAreTurnedTabs)
{
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"NormalColor");
    CKTVisualManagerVS2008 look(TRUE);
    const CRect rect(10, 5, 30, 35);
    struct Case {
        DWORD side;
        RECT drawn;
    };
    const Case cases[] = {{kBarAlignLeft, {0, 0, 30, 20}},
                          {kBarAlignRight, {0, 0, 30, 20}},
                          {kBarAlignTop, {10, 5, 30, 35}},
                          {kBarAlignBottom, {10, 5, 30, 35}}};
    for (const Case& c : cases) {
        CKTBaseControlBar bar;
        bar.SetBarStyle(c.side);
        theme.draws.clear();
        PixelCanvas canvas(60, -40, kBackground);
        {
            DcOf dc(canvas.dc());
            look.DrawAutoHideButtonBorder(dc.get(), rect, CRect(), &bar);
        }
        ASSERT_EQ(theme.draws.size(), 1u) << std::hex << c.side;
        EXPECT_EQ(theme.draws[0].className, "TAB");
        EXPECT_EQ(theme.draws[0].part, 1);
        EXPECT_EQ(theme.draws[0].state, 1);
        EXPECT_TRUE(EqualRect(&theme.draws[0].rect, &c.drawn)) << std::hex << c.side;
        // The button's whole rectangle shows the part.
        EXPECT_EQ(themetest::ColorAt(canvas, 15, 10), ScriptedUxTheme::FillFor("TAB", 1, 1)) << std::hex << c.side;
        EXPECT_EQ(themetest::ColorAt(canvas, 9, 10), kBackgroundColor);
    }
    // Without the style's tab part the 2005 outline stays.
    theme.openClasses = {"WINDOW"};
    CKTVisualManagerVS2008 plain(TRUE);
    theme.draws.clear();
    PixelCanvas canvas(60, -40, kBackground);
    {
        DcOf dc(canvas.dc());
        CKTBaseControlBar bar;
        bar.SetBarStyle(kBarAlignBottom);
        plain.DrawAutoHideButtonBorder(dc.get(), rect, CRect(), &bar);
    }
    EXPECT_TRUE(theme.draws.empty());
    EXPECT_EQ(themetest::ColorAt(canvas, 10, 30), plain.GetAutoHideButtonBorderColor(nullptr));
}

// Two tab windows side by side in one frame show one continuous gradient:
// where their spans of the frame overlap, their pixels agree.
TEST_F(KTVisualManagerVS2008Test, TabAreasShareOneFrameWideGradient)
{
    CKTVisualManagerVS2008 look(TRUE);
    // The frame deletes itself when its window goes.
    auto* owned = new CFrameWnd;
    CFrameWnd& frame = *owned;
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200)));
    themetest::FakeTabWindow left, right;
    ASSERT_TRUE(left.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 120), &frame, 1));
    ASSERT_TRUE(right.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(100, 150, 300, 170), &frame, 2));
    left.style = right.style = 5;
    PixelCanvas a(200, -20, kBackground), b(200, -20, kBackground);
    {
        DcOf dc(a.dc());
        look.FillTabsBackground(dc.get(), &left, CRect(0, 0, 200, 20));
    }
    {
        DcOf dc(b.dc());
        look.FillTabsBackground(dc.get(), &right, CRect(0, 0, 200, 20));
    }
    for (int x = 100; x < 200; ++x) ASSERT_EQ(themetest::ColorAt(a, x, 10), themetest::ColorAt(b, x - 100, 10)) << x;
    // The gradient runs from the dark colour at the frame's left edge toward the light one.
    EXPECT_EQ(themetest::ColorAt(a, 0, 10), look.m_clrDockAreaDark);
    EXPECT_NE(themetest::ColorAt(b, 199, 10), look.m_clrDockAreaDark);
    // The frame around the right strip's area (while it paints) and its resting buttons continue it.
    PixelCanvas c(200, -20, kBackground);
    {
        DcOf dc(c.dc());
        look.DrawTabsAreaFrame(dc.get(), &right, CRect(0, 0, 50, 20), nullptr, nullptr, TRUE);
        look.FillTabButton(dc.get(), &right, CRect(50, 0, 100, 20), FALSE, FALSE);
    }
    for (int x = 0; x < 100; ++x) ASSERT_EQ(themetest::ColorAt(c, x, 10), themetest::ColorAt(b, x, 10)) << x;
    // A hot button keeps the gradient look's fill.
    PixelCanvas d(200, -20, kBackground);
    {
        DcOf dc(d.dc());
        look.FillTabButton(dc.get(), &right, CRect(50, 0, 100, 20), FALSE, TRUE);
    }
    EXPECT_NE(themetest::ColorAt(d, 75, 10), themetest::ColorAt(b, 75, 10));
    left.DestroyWindow();
    right.DestroyWindow();
    frame.DestroyWindow();
}

// On the blue scheme (without the explorer bar's colours) a popup menu bar is
// the menu colour with a 0xF1F1F1 image column and a separator line along it;
// a palette popup has no column, and the Vista colours give the gradient look's fill.
TEST_F(KTVisualManagerVS2008Test, BlueSchemePopupMenuBarHasALightImageColumn)
{
    CKTVisualManager::Current();  // the gutter reads the current look's margins, made before the script
    themetest::GutterMenuBar bar(24);
    themetest::GutterMenuBar palette(24, FALSE);
    ScriptedUxTheme theme;
    ScriptScheme(theme, u"NormalColor");
    globalData.bIsWindowsVista = FALSE;
    CKTVisualManagerVS2008 look(TRUE);
    ASSERT_EQ(look.m_nWinXPColorScheme, 1);
    const CRect client(0, 0, 80, 30);
    PixelCanvas canvas(80, -30, kBackground);
    {
        DcOf dc(canvas.dc());
        look.FillBarBackground(dc.get(), &bar, client, CRect());
    }
    EXPECT_EQ(themetest::ColorAt(canvas, 0, 15), RGB(0xF1, 0xF1, 0xF1));
    EXPECT_EQ(themetest::ColorAt(canvas, 23, 15), RGB(0xF1, 0xF1, 0xF1));
    EXPECT_EQ(themetest::ColorAt(canvas, 24, 15), Scale(globalData.clrBarFace, 84));
    EXPECT_EQ(themetest::ColorAt(canvas, 50, 15), look.m_clrMenuFace);
    // One pixel shorter at top and bottom.
    EXPECT_EQ(themetest::ColorAt(canvas, 5, 0), look.m_clrMenuFace);
    EXPECT_EQ(themetest::ColorAt(canvas, 5, 29), look.m_clrMenuFace);

    PixelCanvas plain(80, -30, kBackground);
    {
        DcOf dc(plain.dc());
        look.FillBarBackground(dc.get(), &palette, client, CRect());
    }
    EXPECT_EQ(themetest::ColorAt(plain, 0, 15), look.m_clrMenuFace);
    EXPECT_EQ(themetest::ColorAt(plain, 24, 15), look.m_clrMenuFace);

    globalData.bIsWindowsVista = TRUE;
    CKTVisualManagerVS2008 vista(TRUE);
    ASSERT_TRUE(vista.m_bVistaThemeColors);
    PixelCanvas a(80, -30, kBackground);
    {
        DcOf dc(a.dc());
        vista.FillBarBackground(dc.get(), &bar, client, CRect());
    }
    EXPECT_NE(themetest::ColorAt(a, 0, 15), RGB(0xF1, 0xF1, 0xF1));
    EXPECT_NE(themetest::ColorAt(a, 50, 15), kBackgroundColor);
}

// Tab windows always follow the mouse in this look; the 2005 look leaves it to the tab style.
TEST_F(KTVisualManagerVS2008Test, TabWindowsAlwaysFollowTheMouse)
{
    EXPECT_TRUE(CKTVisualManagerVS2008(TRUE).IsTabHotTrackingWanted());
    EXPECT_FALSE(CKTVisualManagerVS2005(TRUE).IsTabHotTrackingWanted());
}

// Popup menu items' image area keeps 4, 2, 0, 2 pixels (2, 1, 0, 2 in the
// earlier looks), scaled with the screen.
TEST_F(KTVisualManagerVS2008Test, MenuImageAreaMarginsScaleWithTheScreen)
{
    const struct {
        int dpi;
        CRect studio, earlier;
    } cases[] = {{96, CRect(4, 2, 0, 2), CRect(2, 1, 0, 2)}, {144, CRect(6, 3, 0, 3), CRect(3, 2, 0, 3)}};
    for (const auto& c : cases) {
        themetest::UseScreen(c.dpi);
        CRect studio, earlier;
        CKTVisualManagerVS2008(TRUE).GetMenuImageAreaMargins(studio);
        CKTVisualManagerVS2005(TRUE).GetMenuImageAreaMargins(earlier);
        EXPECT_EQ(studio, c.studio) << c.dpi;
        EXPECT_EQ(earlier, c.earlier) << c.dpi;
        // The menu margin the popup rows are laid out by stays the earlier looks'.
        CRect menu;
        CKTVisualManagerVS2008(TRUE).GetMenuItemMargins(menu);
        EXPECT_EQ(menu, c.earlier) << c.dpi;
    }
}

// A notification popup's caption area: grown over the beak's side and filled
// with the pressed highlight's vertical gradient; a popup showing only its
// thin strip, or a screen of 256 colours, is drawn as the 2005 look draws it.
TEST_F(KTVisualManagerVS2008Test, PopupCaptionAreaGradientOverTheBeaksSide)
{
    const struct {
        int beak;
        BOOL smallCaption;
        int bitsPerPixel;
        CRect grown;  // empty: drawn as the 2005 look
    } cases[] = {
        {CKTPopupWindow::kNoBeak, FALSE, 32, CRect(20, 10, 60, 30)},
        {CKTPopupWindow::kBeakLeft, FALSE, 32, CRect(5, 10, 60, 30)},
        {CKTPopupWindow::kBeakRight, FALSE, 32, CRect(20, 10, 60, 30)},
        {CKTPopupWindow::kBeakTopLeft, FALSE, 32, CRect(20, -5, 60, 30)},
        {CKTPopupWindow::kBeakTopRight, FALSE, 32, CRect(20, -5, 60, 30)},
        {CKTPopupWindow::kBeakBottomLeft, FALSE, 32, CRect(20, 10, 60, 30)},
        {CKTPopupWindow::kBeakLeft, TRUE, 32, CRect()},
        {CKTPopupWindow::kBeakLeft, FALSE, 8, CRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "beak " << c.beak << " small " << c.smallCaption << " bpp "
                                          << c.bitsPerPixel);
        themetest::UseScreen(96, c.bitsPerPixel);
        CKTVisualManagerVS2008 look(TRUE);
        CKTVisualManagerVS2005 earlier(TRUE);
        look.m_clrHighlightDnGradientDark = RGB(200, 100, 0);
        look.m_clrHighlightDnGradientLight = RGB(250, 240, 230);
        CKTPopupWindow popup;
        popup.m_nBeakLocation = c.beak;
        popup.m_bSmallCaption = c.smallCaption;
        PixelCanvas actual(80, -40, kBackground), expected(80, -40, kBackground);
        CRect rect(20, 10, 60, 30), reference(20, 10, 60, 30);
        COLORREF text = 0, referenceText = 0;
        {
            DcOf dc(actual.dc());
            text = look.DrawPopupWindowLink(dc.get(), rect, &popup);
        }
        {
            DcOf dc(expected.dc());
            if (c.grown.IsRectEmpty()) {
                referenceText = earlier.DrawPopupWindowLink(dc.get(), reference, &popup);
            } else {
                CKTDrawManager(*dc.get()).PaintLinearGradient(c.grown, RGB(200, 100, 0), RGB(250, 240, 230), TRUE);
                reference = c.grown;
                referenceText = globalData.clrBarText;
            }
        }
        EXPECT_EQ(rect, reference);
        EXPECT_EQ(text, referenceText);
        EXPECT_EQ(themetest::DifferingPixels(expected, actual), 0);
    }
}

}  // namespace kt_visual_manager_vs2008_test
