// Bar backgrounds in the base, flat, gradient and native looks, drawn on real
// bars: glass, dialog-control bars, status and caption bars, the Outlook
// pane, the window-coloured popup menu bar, and the popup menu's image column.
// Fills are compared exactly (tolerance 0).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/afxgdi/Dc.h"

#include "LookTestBars.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTWinXPVisualManager.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;
using themetest::FlaggedBar;
using themetest::GutterMenuBar;
using themetest::NamedControlBar;

namespace {

// FillOf uses this size unless told otherwise and DrawnGradient always does, which is what lets
// their canvases be compared pixel by pixel.
constexpr int kFillWidth = 48, kFillHeight = 30;
constexpr uint32_t kFillUntouched = 0xFF123456u;

enum class BarLook { Base, XP, Gradient, Native };
// The glass test walks this array. A new look needs an entry here and a case in both switches
// below.
const BarLook kBarLooks[] = {BarLook::Base, BarLook::XP, BarLook::Gradient, BarLook::Native};

const char* BarLookName(BarLook look)
{
    switch (look) {
    case BarLook::Base: return "base";
    case BarLook::XP: return "flat";
    case BarLook::Gradient: return "gradient";
    case BarLook::Native: return "native";
    }
    // Reached only by a value that has no case above.
    return "";
}

std::unique_ptr<CKTVisualManager> MakeBarLook(BarLook look)
{
    switch (look) {
    case BarLook::Base: return std::make_unique<CKTVisualManager>(TRUE);
    case BarLook::XP: return std::make_unique<CKTVisualManagerXP>(TRUE);
    case BarLook::Gradient: return std::make_unique<CKTVisualManager2003>(TRUE);
    case BarLook::Native: return std::make_unique<CKTWinXPVisualManager>(TRUE);
    }
    // The glass test dereferences the result without a check, so each look listed in kBarLooks
    // needs a case here.
    return nullptr;
}

// The bar's background over the whole canvas.
std::unique_ptr<PixelCanvas> FillOf(CKTVisualManager& look, CWnd* bar, int width = kFillWidth, int height = kFillHeight)
{
    // The canvas starts in the untouched colour, so pixels the look leaves alone can be found
    // afterwards. It is returned by pointer and the caller owns it.
    auto canvas = std::make_unique<PixelCanvas>(width, height, kFillUntouched);
    DcOf dc(canvas->dc());
    look.FillBarBackground(dc.get(), bar, CRect(0, 0, width, height), CRect());
    return canvas;
}

// True only when the matching pixels equal the area, 48 * 30 = 1440 at the default size, so a
// single unpainted or differing pixel is enough to fail.
bool AllPixelsAre(const PixelCanvas& canvas, COLORREF color)
{
    return canvas.count(PixelOf(color)) == canvas.width() * canvas.height();
}

// A gradient as the draw manager paints it over the whole canvas.
std::unique_ptr<PixelCanvas> DrawnGradient(COLORREF start, COLORREF finish, BOOL vertical, int startBand = 0)
{
    // Serves as the expected picture for the gradient tests: the look must choose the right
    // colours, direction and start band, while the gradient arithmetic itself is the draw
    // manager's on both sides.
    auto canvas = std::make_unique<PixelCanvas>(kFillWidth, kFillHeight, kFillUntouched);
    DcOf dc(canvas->dc());
    CKTDrawManager draw(*dc.get());
    draw.PaintLinearGradient(CRect(0, 0, kFillWidth, kFillHeight), start, finish, vertical, startBand, 0);
    return canvas;
}

// Walks the size of the first canvas only, so both must have the same size.
bool SamePixelsAs(const PixelCanvas& a, const PixelCanvas& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.rgb(x, y) != b.rgb(x, y)) return false;
    return true;
}

// Rectangles are compared as text so that a failed expectation prints the four edges.
std::string RectText(const CRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The smallest rectangle of pixels that differ from the colour; empty when none do.
CRect ExtentOfOtherThan(const PixelCanvas& canvas, COLORREF color)
{
    // The empty start rectangle means that nothing has been found yet. The first differing pixel
    // replaces it with a 1 by 1 rectangle, and later ones widen it. Right and bottom are
    // exclusive: differing pixels from (0, 1) to (19, 28) give (0, 1, 20, 29).
    CRect extent(0, 0, 0, 0);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.rgb(x, y) == PixelOf(color)) continue;
            extent = extent.IsRectEmpty() ? CRect(x, y, x + 1, y + 1)
                                          : CRect(std::min<int>(extent.left, x), std::min<int>(extent.top, y),
                                                  std::max<int>(extent.right, x + 1),
                                                  std::max<int>(extent.bottom, y + 1));
        }
    }
    return extent;
}

// Tests may switch to high contrast or another DPI while they run. TearDown restores the system,
// so those changes do not reach the next test.
class KTLookBarFillsTest : public ::testing::Test {
protected:
    void SetUp() override { themetest::UseDistinctColors(); }
    void TearDown() override { themetest::RestoreSystem(); }
};

}  // namespace

TEST_F(KTLookBarFillsTest, ABarOnGlassIsFilledBlackInEveryLook)
{
    ScriptedUxTheme theme;  // every class open: the native look would otherwise fill with the rebar part
    // Factories rather than bars, because each look needs a new bar with the flag on and another
    // with it off. Their order must match kindNames, and the loop below counts to 4.
    const std::function<std::unique_ptr<CWnd>(BOOL)> kinds[] = {
        [](BOOL glass) { return std::make_unique<FlaggedBar<CKTToolBar>>(glass, FALSE); },
        [](BOOL glass) { return std::make_unique<FlaggedBar<CKTMenuBar>>(glass, FALSE); },
        [](BOOL glass) { return std::make_unique<FlaggedBar<CKTDockingControlBar>>(glass, FALSE); },
        [](BOOL glass) { return std::make_unique<NamedControlBar>("CKTStatusBar", glass); },
    };
    const char* kindNames[] = {"toolbar", "menu bar", "docking pane", "status bar"};
    for (BarLook kind : kBarLooks) {
        auto look = MakeBarLook(kind);
        for (int k = 0; k < 4; ++k) {
            const std::string where = std::string(BarLookName(kind)) + ", " + kindNames[k];
            auto glass = kinds[k](TRUE);
            EXPECT_TRUE(AllPixelsAre(*FillOf(*look, glass.get()), RGB(0, 0, 0))) << where;
            auto plain = kinds[k](FALSE);
            const auto canvas = FillOf(*look, plain.get());
            // The counterpart without glass shows that black comes from the flag. It relies on the
            // test palette giving these bars no black of their own.
            EXPECT_EQ(canvas->count(PixelOf(RGB(0, 0, 0))), 0) << where << ": without the flag no black";
            // The mask drops the alpha byte, since canvas pixels are compared as colour only.
            EXPECT_EQ(canvas->count(kFillUntouched & 0xFFFFFFu), 0) << where << ": the whole bar is filled";
        }
    }
}

TEST_F(KTLookBarFillsTest, BaseLookFillsByBarKind)
{
    CKTVisualManager look(TRUE);
    NamedControlBar pane("CKTOutlookBarPane"), flatCaption("CKTCaptionBar"), caption("CKTCaptionBar"),
        ownCaption("CKTCaptionBar");
    // This bar has a colour of its own as well, yet the table expects the bar face: being flat
    // wins over the colour.
    flatCaption.flat = TRUE;
    flatCaption.background = RGB(10, 200, 30);
    ownCaption.background = RGB(10, 200, 30);
    FlaggedBar<CKTToolBar> dialogBar(FALSE, TRUE), toolbar(FALSE, FALSE);
    // The arguments are the gutter width, whether there is an image column, whether it runs the
    // full height, and whether the bar takes the window colour.
    GutterMenuBar windowMenu(24, TRUE, FALSE, TRUE), menu(24);
    const struct {
        const char* name;
        CWnd* bar;
        bool highContrast;
        // A function rather than a stored colour, because the palette changes inside the loop. A
        // value copied while the table is built would be out of date for the high contrast cases.
        COLORREF (*color)();
    } cases[] = {
        {"dialog-control bar: button face", &dialogBar, false, [] { return globalData.clrBtnFace; }},
        {"toolbar: bar face", &toolbar, false, [] { return globalData.clrBarFace; }},
        {"Outlook pane: button shadow", &pane, false, [] { return globalData.clrBtnShadow; }},
        {"Outlook pane in high contrast: bar face", &pane, true, [] { return globalData.clrBarFace; }},
        {"flat caption bar: bar face", &flatCaption, false, [] { return globalData.clrBarFace; }},
        {"caption bar without a colour: bar shadow", &caption, false, [] { return globalData.clrBarShadow; }},
        {"caption bar with its colour", &ownCaption, false, [] { return RGB(10, 200, 30); }},
        {"caption bar in high contrast: bar face", &ownCaption, true, [] { return globalData.clrBarFace; }},
        {"window-coloured popup menu bar", &windowMenu, false, [] { return globalData.clrWindow; }},
        {"popup menu bar: bar face", &menu, false, [] { return globalData.clrBarFace; }},
    };
    for (const auto& c : cases) {
        // The palette is set for each case in both directions, before the fill and before the
        // expected colour is read, so a high contrast case does not affect the one after it.
        if (c.highContrast) themetest::UseHighContrast();
        else themetest::UseDistinctColors();
        EXPECT_TRUE(AllPixelsAre(*FillOf(look, c.bar), c.color())) << c.name;
    }
}

TEST_F(KTLookBarFillsTest, GradientLookFillsByBarKind)
{
    ScriptedUxTheme theme;
    theme.openClasses = {"WINDOW"};  // no STATUS class
    CKTVisualManager2003 look(TRUE);
    FlaggedBar<CKTToolBar> dialogBar(FALSE, TRUE), toolbar(FALSE, FALSE);
    // A dialog-control bar keeps the classic face the flat look gives it (the
    // button face); other toolbars take the gradient, its first quarter solid.
    EXPECT_TRUE(AllPixelsAre(*FillOf(look, &dialogBar), globalData.clrBtnFace));
    // The 25 is the start band, the solid first quarter. With the default of 0 the expected
    // picture would be a gradient from the very first row.
    EXPECT_TRUE(SamePixelsAs(*FillOf(look, &toolbar),
                           *DrawnGradient(look.m_clrToolbarGradientDark, look.m_clrToolbarGradientLight, TRUE, 25)));

    // All three report the same class name and differ only in flag and colour. The message bar
    // also has a background set, but the dock area colours are expected, so its flag comes before
    // its colour.
    NamedControlBar message("CKTCaptionBar"), plain("CKTCaptionBar"), own("CKTCaptionBar");
    message.messageBar = TRUE;
    message.background = RGB(10, 200, 30);
    own.background = RGB(10, 100, 30);
    const struct {
        const char* name;
        CWnd* bar;
        COLORREF start, finish;
        BOOL vertical;
    } captions[] = {
        {"message bar: dock area, across", &message, look.m_clrDockAreaDark, look.m_clrDockAreaLight, FALSE},
        {"default: Outlook gradient, down", &plain, look.m_clrOutlookGradientDark, look.m_clrOutlookGradientLight,
         TRUE},
        {"own colour to its 150 %", &own, RGB(10, 100, 30), CKTDrawManager::ScaleColorPercent(RGB(10, 100, 30), 150),
         TRUE},
    };
    // No start band is passed here, so caption gradients begin at the edge, unlike the toolbar's.
    for (const auto& c : captions) {
        EXPECT_TRUE(SamePixelsAs(*FillOf(look, c.bar), *DrawnGradient(c.start, c.finish, c.vertical))) << c.name;
    }
}

// A plain status bar needs both the open class and the themed status bar switch. A ribbon status
// bar needs only the open class, so it is still drawn with the switch off.
TEST_F(KTLookBarFillsTest, StatusBarsTakeTheStatusClassInTheGradientLook)
{
    themetest::WindowOfKind ribbonStatus("CKTRibbonStatusBar");
    NamedControlBar status("CKTStatusBar");
    const struct {
        const char* name;
        CWnd* bar;
        bool statusOpen;
        BOOL themedStatusBar;
        bool drawn;
    } cases[] = {
        {"status bar, class open", &status, true, TRUE, true},
        {"status bar, class open, themed status bars off", &status, true, FALSE, false},
        {"status bar, class closed", &status, false, TRUE, false},
        {"ribbon status bar, class open, themed status bars off", &ribbonStatus, true, FALSE, true},
        {"ribbon status bar, class closed", &ribbonStatus, false, TRUE, false},
    };
    for (const auto& c : cases) {
        // The theme is made anew for each case, so its list of draws starts empty, and its open
        // classes are set before the look is constructed.
        ScriptedUxTheme theme;
        theme.openClasses = {"WINDOW"};
        if (c.statusOpen) theme.openClasses.insert("STATUS");
        CKTVisualManager2003 look(TRUE);
        // This switch is static and shared by every gradient look, so it is put back to TRUE
        // straight after the fill, before anything is checked.
        CKTVisualManager2003::m_bThemedStatusBar = c.themedStatusBar;
        // The returned canvas is dropped, as only the draws recorded by the theme matter here.
        FillOf(look, c.bar);
        CKTVisualManager2003::m_bThemedStatusBar = TRUE;
        // The emptiness test comes first because a closed class may leave no draw to index.
        const bool statusDrawn = !theme.draws.empty() && theme.draws[0].className == "STATUS";
        EXPECT_EQ(statusDrawn, c.drawn) << c.name;
        if (statusDrawn) {
            EXPECT_EQ(theme.draws[0].part, 0) << c.name;
            EXPECT_EQ(theme.draws[0].state, 0) << c.name;
            EXPECT_EQ(CRect(theme.draws[0].rect), CRect(0, 0, kFillWidth, kFillHeight)) << c.name;
        }
    }
}

TEST_F(KTLookBarFillsTest, NativeLookLeavesTheRebarClassToBarsOutsideDialogs)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    FlaggedBar<CKTToolBar> dialogBar(FALSE, TRUE), toolbar(FALSE, FALSE);
    // The toolbar outside a dialog goes first and shows that the rebar class is in use. Without
    // that, an empty list for the dialog bar would prove little.
    FillOf(look, &toolbar);
    // An assertion rather than an expectation, since the next line reads the first element.
    ASSERT_EQ(theme.draws.size(), 1u);
    EXPECT_EQ(theme.draws[0].className, "REBAR");
    // Cleared so that the list checked below holds only what the dialog bar's fill adds.
    theme.draws.clear();
    const auto canvas = FillOf(look, &dialogBar);
    EXPECT_TRUE(theme.draws.empty());
    EXPECT_TRUE(AllPixelsAre(*canvas, globalData.clrBtnFace)) << "the classic button face the flat look leaves it";
}

TEST_F(KTLookBarFillsTest, PopupMenuImageColumnFollowsTheBar)
{
    struct Case {
        int width;
        BOOL imageColumn, fullHeight;
    };
    // Three widths, with and without the column, at partial and full height make 12 cases, each
    // run at both DPI values.
    std::vector<Case> cases;
    for (int width : {20, 28, 40}) {
        for (BOOL column : {TRUE, FALSE}) {
            for (BOOL full : {FALSE, TRUE}) cases.push_back({width, column, full});
        }
    }
    CKTVisualManager::Current();  // the bars' gutter reads its margins; made before the scripted styles
    for (int dpi : {96, 144}) {
        // Colours and screen are set before the looks are built, and all of them are built again
        // for each DPI. The native look comes after the scripted theme, while the flat and
        // gradient looks come before it.
        themetest::UseDistinctColors();
        themetest::UseScreen(dpi);
        CKTVisualManagerXP flat(TRUE);
        CKTVisualManager2003 gradient(TRUE);
        ScriptedUxTheme theme;
        CKTWinXPVisualManager native(TRUE);
        for (const Case& c : cases) {
            GutterMenuBar bar(c.width, c.imageColumn, c.fullHeight);
            const std::string where = std::to_string(dpi) + " DPI, width " + std::to_string(c.width) +
                                      (c.imageColumn ? "" : ", palette") + (c.fullHeight ? ", full height" : "");
            // Checks the bar itself first: if its gutter were not the width asked for, the
            // rectangles expected below would be wrong for each look. A palette has no column to
            // measure.
            if (c.imageColumn) {
                ASSERT_EQ(bar.GutterWidth(), c.width) << where;
            }
            // On the 30 pixel high canvas a width of 28 gives (0, 1, 28, 29), or (0, 0, 28, 30) at
            // full height. Without a column the expected rectangle is empty, as is the extent of a
            // canvas filled with one colour.
            const int inset = c.fullHeight ? 0 : 1;
            const CRect column = c.imageColumn ? CRect(0, inset, c.width, kFillHeight - inset) : CRect(0, 0, 0, 0);
            // The column is found as whatever differs from the look's own menu face brush, so its
            // colours are not pinned, only its place.
            EXPECT_EQ(RectText(ExtentOfOtherThan(*FillOf(flat, &bar), themetest::BrushColorOf(flat.m_brMenuFace))),
                      RectText(column))
                << "flat, " << where;
            EXPECT_EQ(
                RectText(ExtentOfOtherThan(*FillOf(gradient, &bar), themetest::BrushColorOf(gradient.m_brMenuFace))),
                RectText(column))
                << "gradient, " << where;
            // The scripted theme is already in place during the flat and gradient fills, so
            // anything recorded there is dropped before the native look draws.
            theme.draws.clear();
            FillOf(native, &bar);
            // The native gutter part is two pixels wider unless it runs the full height.
            CRect part = column;
            // For a width of 28 the part becomes (0, 1, 30, 29), while at full height it stays (0,
            // 0, 28, 30).
            if (c.imageColumn && !c.fullHeight) part.right += 2;
            // Looks at the last draw, so other parts may be drawn before the gutter. For a palette
            // the last draw, if there is one, must not be from the MENU class.
            const bool drawn = !theme.draws.empty() && theme.draws.back().className == "MENU";
            EXPECT_EQ(drawn, c.imageColumn != FALSE) << "native, " << where;
            if (drawn) {
                EXPECT_EQ(theme.draws.back().part, 13) << "native, " << where;
                EXPECT_EQ(RectText(theme.draws.back().rect), RectText(part)) << "native, " << where;
            }
        }
    }
}
